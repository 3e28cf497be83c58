// Fuzzes the player's start-up path on its own program file: the package
// directory (OpenPackage), then for every packaged name the seek to it
// (SeekPackageFile) and the whole menu reader with pictures, as loading a
// menu does. The input is the program file; it is read through a path to an
// in-memory file, as the player reads itself. Whatever the input, the
// directory holds trimmed names without capitals A to Z and offsets inside
// the file, every listed name is found again, and every menu read ends with
// a status and fills no slot beyond its buttons.
#include "menudoc/MenuFile.h"
#include "menudoc/Utils.h"
#include "player/PackageReader.h"
#include "tools/fuzz/FuzzSupport.h"

#include <QByteArray>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace RecordStream;
    if (!FuzzSupport::openInput(data, size)) return 0;
    BinFileClose();
    static const QString folder = QStringLiteral("/proc/self/fd/");
    static const QString name = QString::number(FuzzSupport::memoryFile());
    Utils::AppPath = folder;
    ExeName = name;
    try {
        OpenPackage(ExeName);
    } catch (const std::runtime_error&) {
        return 0; // the program file could not be opened: the default error box
    }
    if (BinError) {
        for (const QString& n : PackageNames)
            if (!n.isEmpty()) __builtin_trap(); // a failed read leaves the tables empty
        return 0;
    }
    for (int i = 0; i < kPackageEntries; ++i) {
        const QString& n = PackageNames[size_t(i)];
        if (n.isEmpty()) continue;
        // Blanks and control characters are gone from both ends, A to Z lowered.
        if (n.front().unicode() <= 0x20 || n.back().unicode() <= 0x20) __builtin_trap();
        for (const QChar c : n)
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) __builtin_trap();
        if (PackageOffsets[size_t(i)] < 0 || qint64(PackageOffsets[size_t(i)]) > qint64(size))
            __builtin_trap();
        BinError = 0;
        if (!BinFileOpen(ExeName, Utils::AppPath, 0, false)) continue;
        QString seekName = n;
        SeekPackageFile(seekName);
        if (BinError) __builtin_trap(); // every listed name is found
        MenuFileFields f;
        const MenuReadResult r = ReadMenuFile(f, true);
        BinFileClose();
        if (r.Status != MenuReadStatus::Refused && (f.ButtonCount < 1 || f.ButtonCount > kMaxButtons))
            __builtin_trap();
        for (size_t slot = size_t(std::max(0, f.ButtonCount)) + 1; slot < size_t(kBoxSlot); ++slot)
            for (const QImage& pic : f.Buttons[slot].Pics)
                if (!pic.isNull()) __builtin_trap();
    }
    ClearPackage();
    return 0;
}
