// The player overlay: the complete player program carried at the end of the
// editor's own program file, so the editor can write autorun programs without a
// separate player file. Layout of a file of S bytes (integers little-endian):
// "MnEX" at M, the P = S - M - 8 player bytes after it, and M as a 32-bit value
// in the last four bytes. The build tool that appends the player and the
// package builder both read it through this header, which uses the standard
// library only so that the build tool needs no Qt.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace PlayerOverlay {

inline constexpr char Marker[4] = {'M', 'n', 'E', 'X'};

// Where the player bytes lie in a file of fileSize bytes whose last four bytes
// hold markerOffset. False when the offset is negative or leaves no room for
// the marker and the trailer: such a value must never be used to seek.
inline bool Locate(std::int64_t fileSize, std::int64_t markerOffset, std::int64_t& playerOffset,
                   std::int64_t& playerSize) {
    if (fileSize < 8 || markerOffset < 0 || markerOffset > fileSize - 8) return false;
    playerOffset = markerOffset + 4;
    playerSize = fileSize - markerOffset - 8;
    return true;
}

enum class Status {
    Ok,
    CannotRead, // the file could not be opened or read to the end
    NoOverlay,  // the marker offset is out of range or does not point at "MnEX"
};

// Reads the player bytes out of the file at path (a native path in the local
// 8-bit encoding). On Ok `player` holds exactly the P bytes; on any other
// status it is empty. A short read gives CannotRead, never a partial player.
inline Status Read(const std::string& path, std::vector<char>& player) {
    player.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return Status::CannotRead;
    struct Closer {
        std::FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{f};
    if (fseeko(f, 0, SEEK_END) != 0) return Status::CannotRead;
    const std::int64_t size = ftello(f);
    if (size < 0) return Status::CannotRead;
    if (size < 8) return Status::NoOverlay;
    unsigned char tail[4];
    if (fseeko(f, size - 4, SEEK_SET) != 0 || std::fread(tail, 1, 4, f) != 4) return Status::CannotRead;
    const std::int32_t m = std::int32_t(std::uint32_t(tail[0]) | (std::uint32_t(tail[1]) << 8) |
                                        (std::uint32_t(tail[2]) << 16) | (std::uint32_t(tail[3]) << 24));
    std::int64_t offset = 0, count = 0;
    if (!Locate(size, m, offset, count)) return Status::NoOverlay;
    char marker[4];
    if (fseeko(f, m, SEEK_SET) != 0 || std::fread(marker, 1, 4, f) != 4) return Status::CannotRead;
    if (std::memcmp(marker, Marker, 4) != 0) return Status::NoOverlay;
    std::vector<char> bytes(static_cast<std::size_t>(count));
    if (count > 0 && std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) return Status::CannotRead;
    player = std::move(bytes);
    return Status::Ok;
}

} // namespace PlayerOverlay
