// Build step that makes the editor carry the player: copies the freshly linked
// editor to the deliverable's path and appends "MnEX", the player's bytes and
// the marker's 32-bit offset. The deliverable is always made from the fresh
// link, so running the step again never appends twice. The result is read back
// through the same reader the package builder uses and compared with the
// player file; any mismatch fails the build and leaves no deliverable behind,
// so the next build runs the step again. Nothing may strip the result later:
// stripping drops appended bytes.
//
// Usage: append_player <linked editor> <player> <output>
#include "menudoc/PlayerOverlay.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct Failure {
    std::string text;
};

[[noreturn]] void fail(const std::string& what, const std::string& path) {
    throw Failure{what + " " + path + ": " + std::strerror(errno)};
}

std::vector<char> readAll(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) fail("cannot open", path);
    std::vector<char> bytes;
    bool ok = fseeko(f, 0, SEEK_END) == 0;
    const off_t size = ok ? ftello(f) : -1;
    ok = size >= 0 && fseeko(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(std::size_t(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    if (!ok) fail("cannot read", path);
    return bytes;
}

void writeAll(std::FILE* f, const char* data, std::size_t size, const std::string& path) {
    if (size > 0 && std::fwrite(data, 1, size, f) != size) fail("cannot write", path);
}

void appendPlayer(const std::string& editorPath, const std::string& playerPath, const std::string& outPath) {
    if (editorPath == outPath) throw Failure{"the output must not be the linked editor itself"};
    // A failed run must leave no deliverable, so the build runs this step again.
    std::remove(outPath.c_str());

    const std::vector<char> editor = readAll(editorPath);
    const std::vector<char> player = readAll(playerPath);
    if (player.empty()) throw Failure{"the player file " + playerPath + " is empty"};
    // The marker offset is stored as a signed 32-bit value.
    if (editor.size() > 0x7FFFFFFFu) throw Failure{"the editor is too large for a 32-bit marker offset"};
    const std::uint32_t m = std::uint32_t(editor.size());
    const unsigned char offset[4] = {static_cast<unsigned char>(m), static_cast<unsigned char>(m >> 8),
                                     static_cast<unsigned char>(m >> 16),
                                     static_cast<unsigned char>(m >> 24)};

    const std::string tmpPath = outPath + ".tmp";
    std::FILE* out = std::fopen(tmpPath.c_str(), "wb");
    if (!out) fail("cannot create", tmpPath);
    try {
        writeAll(out, editor.data(), editor.size(), tmpPath);
        writeAll(out, PlayerOverlay::Marker, 4, tmpPath);
        writeAll(out, player.data(), player.size(), tmpPath);
        writeAll(out, reinterpret_cast<const char*>(offset), 4, tmpPath);
    } catch (...) {
        std::fclose(out);
        std::remove(tmpPath.c_str());
        throw;
    }
    if (std::fclose(out) != 0) {
        std::remove(tmpPath.c_str());
        fail("cannot write", tmpPath);
    }

    // Read back as the editor will: the last four bytes point at "MnEX" and
    // the bytes after it are the player file.
    std::vector<char> carried;
    if (PlayerOverlay::Read(tmpPath, carried) != PlayerOverlay::Status::Ok || carried != player) {
        std::remove(tmpPath.c_str());
        throw Failure{"the player does not read back from " + tmpPath};
    }

    struct stat st {};
    const mode_t mode = ::stat(editorPath.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0755;
    if (::chmod(tmpPath.c_str(), mode) != 0 || std::rename(tmpPath.c_str(), outPath.c_str()) != 0) {
        const int saved = errno;
        std::remove(tmpPath.c_str());
        errno = saved;
        fail("cannot put in place", outPath);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <linked editor> <player> <output>\n", argv[0]);
        return 2;
    }
    try {
        appendPlayer(argv[1], argv[2], argv[3]);
    } catch (const Failure& f) {
        std::fprintf(stderr, "append_player: %s\n", f.text.c_str());
        return 1;
    }
    return 0;
}
