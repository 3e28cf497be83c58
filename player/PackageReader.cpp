// Package reader of the player (see PackageReader.h). Every field is
// checked against the file's size before it is used: the trailer, the magic,
// the entry count (at most 100, the size of the tables) and each entry's
// offset, so a damaged program file ends in a message, never in a wild read.
#include "player/PackageReader.h"

#include "menudoc/SafeFile.h"

#include "menudoc/AnsiCodePage.h"
#include "menudoc/Package.h"
#include "menudoc/Utils.h"

#include <QFile>
#include <stdexcept>

namespace RecordStream {

using Utils::AppPath;
using Utils::AppTitle;
using Utils::ShowMessageDlg;

namespace {

constexpr int kNameBytes = 256;
constexpr int kEntryBytes = kNameBytes + 4;

// Only A to Z change, as the stored names and the commands compare them.
QString asciiLower(const QString& s) {
    QString out = s;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return out;
}

void failPackage(const QString& message) {
    ShowMessageDlg(message, Utils::mtError, Utils::mbOK, AppTitle, -1, 0);
    BinFileClose();
    SetBinError();
}

} // namespace

void ClearPackage() {
    PackageNames.fill(QString());
    PackageOffsets.fill(0);
}

void OpenPackage(const QString& fileName) {
    BinError = 0;
    ClearPackage();
    const QString path = AppPath + fileName;
    auto file = std::make_unique<QFile>();
    QString why;
    if (!SafeFile::OpenForReading(*file, path, &why))
        throw std::runtime_error(
            QStringLiteral("Cannot open file \"%1\". %2").arg(path, why).toLocal8Bit().constData());
    BinFileClose();
    MenuStream = std::move(file);
    const qint64 size = MenuStream->size();

    // Trailer: the 1-based offset of the package.
    if (size < 4 || !MenuStream->seek(size - 4)) return failPackage(QStringLiteral("Invalid menu address."));
    const qint64 start = qint64(ReadLE32()) - 1;
    if (BinError || start == 0 || start > size - 4)
        return failPackage(QStringLiteral("Invalid menu address."));

    // Magic, exactly.
    char magic[4] = {};
    if (start < 0 || !MenuStream->seek(start) || !ReadRaw(magic, 4) || QByteArray(magic, 4) != "FPAK")
        return failPackage(QStringLiteral("Could not retrieve packed files"));

    // Version bytes, the two reserved records (values unused), the count.
    char version[3];
    ReadRaw(version, 3);
    BinReadString();
    BinReadByte();
    quint8 count = 0;
    ReadRaw(&count, 1);
    if (BinError || count > kPackageEntries || qint64(count) * kEntryBytes > BytesLeft())
        return failPackage(QStringLiteral("Could not retrieve packed files"));

    // The directory, in file order.
    for (int i = 0; i < count; ++i) {
        char name[kNameBytes];
        ReadRaw(name, kNameBytes);
        const qint64 offset = qint64(ReadLE32()) - 1;
        if (BinError || offset < 0 || offset > size) {
            ClearPackage();
            return failPackage(QStringLiteral("Could not retrieve packed files"));
        }
        PackageNames[i] = PackageNameKey(AnsiCodePage::ToUnicode(QByteArray(name, kNameBytes)));
        PackageOffsets[i] = qint32(offset);
    }
    BinFileClose();
}

bool PackageHasFile(QString& name) {
    name = asciiLower(name);
    for (const QString& entry : PackageNames)
        if (entry == name) return true;
    return false;
}

void SeekPackageFile(QString& name) {
    name = asciiLower(name);
    for (int i = 0; i < kPackageEntries; ++i) {
        if (PackageNames[i] != name) continue;
        if (!MenuStream || !MenuStream->seek(PackageOffsets[i])) SetBinError();
        return;
    }
    ShowMessageDlg(QStringLiteral("Could not locate specified package:\r\r") + name, Utils::mtWarning,
                   Utils::mbOK, AppTitle, -1, 0);
    SetBinError();
}

} // namespace RecordStream
