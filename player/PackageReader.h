// The player's part of RecordStream: the reader of the package that follows the
// player's program bytes in an autorun program. The package directory (up to
// 100 names with their absolute offsets) is read once at start-up; afterwards
// the menu loader opens the program file as MenuStream and seeks to one
// packaged file by name. Layout, from the end of the file: a 4-byte trailer V
// (the package starts at V - 1), "FPAK", three version bytes, a string record
// and a byte record (both ignored), the entry count, then 260-byte entries
// (name padded with blanks, 1-based absolute offset).
#pragma once

#include "menudoc/RecordStream.h"

#include <QString>
#include <array>

namespace RecordStream {

inline constexpr int kPackageEntries = 100;

// File name of the running program without its folder; the package is read
// from Utils::AppPath + ExeName.
inline QString ExeName;
// Directory of the package: trimmed, lower-cased names (entry 0 is the start
// menu; entries never filled are empty) and 0-based absolute offsets.
inline std::array<QString, kPackageEntries> PackageNames;
inline std::array<qint32, kPackageEntries> PackageOffsets{};

// Reads the package directory of AppPath + fileName into PackageNames and
// PackageOffsets. Failures show their message (error box, caption AppTitle)
// and set BinError: a file shorter than its trailer or a trailer pointing at 0
// or past the last four bytes ("Invalid menu address."), no "FPAK" at the
// package start ("Could not retrieve packed files"), and a directory that
// holds more than 100 entries, ends early or names an offset outside the file
// ("Could not retrieve packed files"). A program file that cannot be opened
// throws std::runtime_error. The stream is released on every way out; the
// tables are cleared first, so a failed read leaves them empty.
void OpenPackage(const QString& fileName);

// Lower-cases name (the caller's variable changes with it) and tells whether
// it equals one of the directory's names.
bool PackageHasFile(QString& name);

// Lower-cases name and positions MenuStream (opened by the caller on the
// program file) at the first entry of that name. None: warning box "Could not
// locate specified package:" + CR CR + name, BinError set, stream unmoved.
void SeekPackageFile(QString& name);

// Empties the directory tables (tests and a fresh start-up).
void ClearPackage();

// Keeps the five built-in sounds in memory for the whole run (defined with
// the menu sounds, ButtonCommandSounds.cpp).
void LoadMenuSounds();

} // namespace RecordStream
