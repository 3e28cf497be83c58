// The programs' version "resource": a small block compiled into every program
// that links this library, found again in a file by GetFileVersionStr.
// Layout: 16 magic bytes, four 16-bit words (major, minor, release, build),
// a 32-bit check word; all little-endian.
#pragma once

#include <QString>
#include <array>
#include <optional>

namespace VersionInfo {

struct Version {
    quint16 Major = 0, Minor = 0, Release = 0, Build = 0;
};

// Searches the file for a valid version block; nothing when there is none or
// the file cannot be read.
std::optional<Version> ReadFileVersion(const QString& path);

// Referenced from routines every program calls, so the linker keeps the block.
void KeepVersionBlock();

} // namespace VersionInfo
