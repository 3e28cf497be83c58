// The autorun program builder: writes the player carried by the editor's own
// program file, then a package of the listed files ("FPAK", version bytes, two
// reserved typed records, the entry count, a directory of 260-byte entries, the
// files back to back) and a trailer pointing at the package. The player reads
// that package back from its own file. All offsets are 32-bit, so an autorun
// program is limited to 2 GiB - 1 bytes.
#pragma once

#include "menudoc/RecordStream.h"

#include <QString>
#include <array>
#include <functional>

namespace RecordStream {

// Full paths of what is to be packed, entries 1 to 100 (index 0 is not used),
// default menu first; the first empty entry ends the list. Filled by the
// autorun program wizard.
inline constexpr int PackageListSize = 100;
inline std::array<QString, PackageListSize + 1> PackageMenuList;
// P + 1 of the build in progress: the 1-based offset of "FPAK", written as the
// trailer.
inline qint32 PackageStart = 0;

// The editor's own program file in AppPath, which carries the player.
inline const QString EditorExeName = QStringLiteral("Quorlin Studio Menu Editor");
// Largest autorun program the 32-bit offsets can describe.
inline constexpr qint64 PackageSizeLimit = 0x7FFFFFFF;

// The name the player looks a packaged file up by: the stored name with
// blanks and control characters gone at both ends and A to Z in lower case.
// Inline, so the player's reader shares it without the builder.
inline QString PackageNameKey(const QString& storedName) {
    qsizetype b = 0, e = storedName.size();
    while (b < e && storedName.at(b).unicode() <= 0x20) ++b;
    while (e > b && storedName.at(e - 1).unicode() <= 0x20) --e;
    QString key = storedName.mid(b, e - b);
    for (QChar& c : key)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return key;
}

// The packaged menu a button command opens, as the player takes it: a command
// that ends in ".qmf" (any letter case) and holds no "/" or "\\", with A to Z
// in lower case; empty for any other command. The player opens the package
// entry whose PackageNameKey equals it, and says "Could not find menu"
// without one.
inline QString CommandMenuKey(const QString& command) {
    if (command.right(4).compare(QLatin1String(".qmf"), Qt::CaseInsensitive) != 0 || command.contains(u'/') ||
        command.contains(u'\\'))
        return {};
    QString key = command;
    for (QChar& c : key)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return key;
}

// Called as the output grows: bytes written so far and the expected total.
using BuildProgress = std::function<void(qint64 done, qint64 total)>;

// Builds folder + fileName (the folder carries its trailing separator) from the
// player in AppPath + EditorExeName and the files of PackageMenuList.
// Refusals show their error box (caption AppTitle), set BinError and write
// nothing: the editor file missing, its player overlay missing or damaged, a
// listed file missing, a file name over 255 bytes in Windows-1252 or with a
// character Windows-1252 cannot hold, two file names the player would take
// for one (the same PackageNameKey once stored), the output
// being the editor file or one of the listed files, a result over 2 GiB, or a
// declined overwrite question (the old file stays as it was). With
// confirmOverwrite false an existing file is replaced without that question
// (the autorun wizard, which would otherwise delete it beforehand).
// On success the finished program is left open as MenuStream, written to a
// temporary file beside the target with mode 0755; the caller's BinFileClose
// puts it in place of any earlier file and sets BinError if that fails.
// Platform read and write errors (the editor file unreadable, a listed file
// that cannot be opened, a full disc) discard the output, set BinError and
// throw std::runtime_error for the application's error box.
void BuildAutorunExe(const QString& folder, const QString& fileName, const BuildProgress& progress = {},
                     bool confirmOverwrite = true);

// Reads the player carried at the end of the program file at path into
// `player`. Returns false, with `player` empty, when the file has no valid
// overlay (marker offset out of range or not pointing at "MnEX"); throws
// std::runtime_error when the file cannot be read.
bool ReadPlayerOverlay(const QString& path, QByteArray& player);

} // namespace RecordStream
