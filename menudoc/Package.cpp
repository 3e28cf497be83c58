// The autorun program builder. Everything that can refuse a build is checked
// before the first byte is written; the output then goes to a temporary file
// beside the target, so a refused or failed build never touches an earlier
// autorun program and a rebuild never leaves a stale tail.
#include "menudoc/Package.h"

#include "menudoc/SafeFile.h"

#include "menudoc/AnsiCodePage.h"
#include "menudoc/PlayerOverlay.h"
#include "menudoc/Utils.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

namespace RecordStream {

using Utils::AppPath;
using Utils::AppTitle;
using Utils::ShowMessageDlg;

namespace {

constexpr qint64 kHeadSize = 19;   // "FPAK", version, two reserved records, count
constexpr qint64 kEntrySize = 260; // name field and offset
constexpr qint64 kNameField = 256;
constexpr qint64 kCopyChunk = 8 << 20; // listed files are copied through one buffer of this size

void errorBox(const QString& text) {
    ShowMessageDlg(text, Utils::mtError, Utils::mbOK, AppTitle, -1, 0);
}

[[noreturn]] void raise(const QString& text) {
    SetBinError();
    throw std::runtime_error(text.toStdString());
}

// The directory name of a listed path: the part after its last separator.
QString entryName(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// True when both paths name one existing file, also through links or another
// spelling of the folder. A path that does not exist names no existing file.
bool sameFile(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0) return false;
    if (::stat(QFile::encodeName(b).constData(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void putLE32(char* p, qint32 value) {
    qToLittleEndian(value, p);
}

const QString tooLarge =
    QStringLiteral("The autorun application would be larger than 2 GB, which it cannot hold. "
                   "Please include fewer or smaller files.");

struct Entry {
    QString path;
    QByteArray name; // Windows-1252, at most 255 bytes
    qint64 size = 0;
};

// Writes player, package and trailer into file (already MenuStream). Returns
// false when a listed file grew so far since it was measured that the offsets
// would pass 32 bits; throws on read and write errors. `player` is released
// once written.
bool writeAutorun(SafeFile::Writer& file, const QString& outPath, QByteArray& player,
                  const std::vector<Entry>& entries, qint64 total, const BuildProgress& progress) {
    const qint64 playerSize = player.size();
    const int count = int(entries.size());
    qint64 done = 0;
    const auto put = [&](const char* data, qint64 size) {
        if (file.write(data, size) != size) raise(file.failure());
        done += size;
        if (progress) progress(done, std::max(total, done));
    };

    put(player.constData(), playerSize);
    player = QByteArray(); // held once, written in one piece, then released

    // Package head and directory; the offsets are placeholders until the
    // files have been copied, so each file is read once.
    QByteArray head(kHeadSize + kEntrySize * count, ' ');
    char* h = head.data();
    std::memcpy(h, "FPAK", 4);                          // magic
    std::memcpy(h + 4, "\x02\x00\x00", 3);              // package version
    std::memcpy(h + 7, "\x04\x00\x00\x00\x00", 5);      // reserved string record, empty
    std::memcpy(h + 12, "\x01\x01\x00\x00\x00\x00", 6); // reserved byte record, 0
    h[18] = char(count);                                // entry count
    for (int k = 0; k < count; ++k) {
        char* entry = h + kHeadSize + kEntrySize * k;
        std::memcpy(entry, entries[k].name.constData(), entries[k].name.size()); // the rest stays blank
        putLE32(entry + kNameField, 99999);
    }
    put(head.constData(), head.size());

    QByteArray buffer(std::min<qint64>(kCopyChunk, std::max<qint64>(total - done, 1)), Qt::Uninitialized);
    for (int k = 0; k < count; ++k) {
        putLE32(h + kHeadSize + kEntrySize * k + kNameField, qint32(done + 1));
        QFile in;
        QString why;
        if (!SafeFile::OpenForReading(in, entries[k].path, &why)) raise(why);
        for (;;) {
            const qint64 n = in.read(buffer.data(), buffer.size());
            if (n < 0) raise(QStringLiteral("Cannot read %1: %2").arg(entries[k].path, in.errorString()));
            if (n == 0) break;
            if (done + n + 4 > PackageSizeLimit) return false;
            put(buffer.constData(), n);
        }
    }

    // The real offsets over the placeholders, then the trailer at the end.
    const qint64 end = done;
    if (!file.seek(playerSize) || file.write(head) != head.size() || !file.seek(end))
        raise(file.failed() ? file.failure()
                            : QStringLiteral("Cannot write %1: %2").arg(outPath, file.errorString()));
    char trailer[4];
    putLE32(trailer, PackageStart);
    put(trailer, 4);
    return true;
}

} // namespace

bool ReadPlayerOverlay(const QString& path, QByteArray& player) {
    player.clear();
    QFile f;
    QString why;
    if (!SafeFile::OpenForReading(f, path, &why)) raise(why);
    const qint64 size = f.size();
    if (size < 8) return false;
    unsigned char tail[4];
    if (!f.seek(size - 4) || f.read(reinterpret_cast<char*>(tail), 4) != 4)
        raise(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
    const qint32 m = qFromLittleEndian<qint32>(tail);
    std::int64_t offset = 0, count = 0;
    if (!PlayerOverlay::Locate(size, m, offset, count)) return false;
    char marker[4];
    if (!f.seek(m) || f.read(marker, 4) != 4)
        raise(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
    if (std::memcmp(marker, PlayerOverlay::Marker, 4) != 0) return false;
    QByteArray bytes(count, Qt::Uninitialized);
    if (f.read(bytes.data(), count) != count)
        raise(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
    player = std::move(bytes);
    return true;
}

void BuildAutorunExe(const QString& folder, const QString& fileName, const BuildProgress& progress,
                     bool confirmOverwrite) {
    // The editor's own file carries the player.
    const QString editorPath = AppPath + EditorExeName;
    if (!QFileInfo::exists(editorPath)) {
        errorBox(QStringLiteral("The wizard cannot locate the Menu Editor (") + EditorExeName +
                 QStringLiteral(") which is required to create the autorun application."));
        SetBinError();
        return;
    }
    QByteArray player;
    if (!ReadPlayerOverlay(editorPath, player)) {
        errorBox(QStringLiteral("Could not retrieve menu executable"));
        SetBinError();
        return;
    }
    const qint64 playerSize = player.size();

    // The list ends at its first empty entry.
    int count = 0;
    while (count < PackageListSize && !PackageMenuList[count + 1].isEmpty()) ++count;
    std::vector<Entry> entries(count);
    for (int k = 0; k < count; ++k) {
        const QFileInfo info(PackageMenuList[k + 1]);
        if (!info.isFile()) {
            errorBox(QStringLiteral("Could not find all files."));
            SetBinError();
            return;
        }
        entries[k].path = PackageMenuList[k + 1];
        entries[k].size = info.size();
    }
    // A 256-byte name would run into the offset field and lose the blank
    // readers trim at.
    // The player finds a file by its stored name, so every name must be
    // stored as it is and differ from the others as the player compares them.
    QStringList keys;
    for (Entry& e : entries) {
        const QString name = entryName(e.path);
        e.name = AnsiCodePage::FromUnicode(name);
        if (e.name.size() >= kNameField) {
            errorBox(QStringLiteral("The file name \"%1\" is too long for the autorun application; "
                                    "names of up to 255 characters can be packed.")
                         .arg(name));
            SetBinError();
            return;
        }
        if (!AnsiCodePage::CanHold(name)) {
            errorBox(QStringLiteral("The file name \"%1\" holds characters the autorun application cannot "
                                    "store (it stores names in Windows-1252); rename the file.")
                         .arg(name));
            SetBinError();
            return;
        }
        const QString key = PackageNameKey(AnsiCodePage::ToUnicode(e.name));
        const qsizetype same = keys.indexOf(key);
        if (same >= 0) {
            errorBox(QStringLiteral("The file names \"%1\" and \"%2\" would be one name in the autorun "
                                    "application; rename one of them.")
                         .arg(entryName(entries[size_t(same)].path), name));
            SetBinError();
            return;
        }
        keys << key;
    }

    const QString outPath = folder + fileName;
    if (sameFile(outPath, editorPath)) {
        errorBox(QStringLiteral("The autorun application cannot be saved over the Menu Editor (") +
                 EditorExeName + QStringLiteral(")."));
        SetBinError();
        return;
    }
    for (const Entry& e : entries) {
        if (sameFile(outPath, e.path)) {
            errorBox(QStringLiteral("The autorun application cannot be saved over \"%1\", which it includes.")
                         .arg(entryName(e.path)));
            SetBinError();
            return;
        }
    }

    qint64 total = playerSize + kHeadSize + kEntrySize * count + 4;
    for (const Entry& e : entries) total += e.size;
    if (total > PackageSizeLimit) {
        errorBox(tooLarge);
        SetBinError();
        return;
    }
    PackageStart = qint32(playerSize + 1);

    if (confirmOverwrite && QFileInfo::exists(outPath) &&
        ShowMessageDlg(QStringLiteral("File exists, do you wish to overwrite it?"), Utils::mtConfirmation,
                       Utils::mbYesNoCancel, AppTitle, -1, 0) != Utils::mrYes) {
        SetBinError();
        return;
    }

    BinFileClose();
    auto out = std::make_unique<SafeFile::Writer>(outPath);
    out->setFinalMode(0755);
    if (!out->begin()) raise(out->failure());
    SafeFile::Writer& file = *out;
    MenuStream = std::move(out);
    // From here every way out but success drops the unfinished temporary file,
    // so the caller's close can never put a partial program in place.
    bool fits = false;
    try {
        fits = writeAutorun(file, outPath, player, entries, total, progress);
    } catch (...) {
        MenuStream.reset();
        SetBinError();
        throw;
    }
    if (!fits) {
        MenuStream.reset();
        errorBox(tooLarge);
        SetBinError();
    }
}

} // namespace RecordStream
