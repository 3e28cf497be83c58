/*
 * Writes and reads typed records on one current stream, MenuStream: a kind byte, a 32-bit
 * little-endian size word, then the value. Opening a file puts a writer or a reader there, the
 * record functions pass their bytes through WriteRaw and ReadRaw, and closing ends the stream.
 * Failures set BinError, which nothing here clears, so a caller can handle a run of records and
 * look at the flag afterwards. A failed write is also remembered until the close, which then
 * discards the new file instead of committing it.
 */
#include "menudoc/RecordStream.h"

#include "menudoc/AnsiCodePage.h"
#include "menudoc/PictureRecords.h"
#include "menudoc/SafeFile.h"
#include "menudoc/Utils.h"
#include "menudoc/VersionInfo.h"

#include <QFile>
#include <QFileInfo>
#ifdef Q_OS_LINUX
#include <algorithm>
#include <fcntl.h>
#endif
#include <QtEndian>
#include <sys/stat.h>

namespace RecordStream {

using Utils::AppTitle;
using Utils::ShowMessageDlg;

namespace {

// Set when a write into the current stream failed; the close then discards.
bool g_writeFailed = false;

// What a GatheredWrites collects (see there).
constexpr qint64 kGatherBytes = 64 * 1024;
bool g_gathering = false;
// Bytes WriteRaw has accepted but the stream has not yet received; they must be flushed before a
// commit, or the file would lose its end.
QByteArray g_gathered;

// The caller must have checked MenuStream. A short write counts as a failure just like a refused
// one.
void writeThrough(const void* data, qint64 size) {
    if (MenuStream->write(static_cast<const char*>(data), size) != size) {
        g_writeFailed = true;
        SetBinError();
    }
}

// Writes what was collected so far.
void flushGathered() {
    if (g_gathered.isEmpty()) return;
    if (MenuStream) {
        writeThrough(g_gathered.constData(), g_gathered.size());
    } else {
        SetBinError();
    }
    g_gathered.resize(0);
}

} // namespace

// Only the outermost object switches gathering on and off. A nested one does nothing, so its end
// neither flushes early nor stops the gathering of the outer one.
GatheredWrites::GatheredWrites() : outermost_(!g_gathering) {
    if (!outermost_) return;
    g_gathering = true;
    g_gathered.reserve(kGatherBytes);
}

GatheredWrites::~GatheredWrites() {
    if (!outermost_) return;
    flushGathered();
    g_gathering = false;
    g_gathered = QByteArray();
}

void SetBinError() {
    BinError = 1;
}

// Mode 1 writes, any other mode reads. MenuStream is replaced only once the new file is open, so
// after false it still holds whatever it held before.
bool BinFileOpenPath(const QString& path, quint8 mode, bool confirm) {
    ResetPictureArea();
    g_gathered.resize(0); // nothing collected for an earlier file goes into this one
    LastFileError.clear();
    if (mode == 1) {
        QFileInfo info(path);
        auto file = std::make_unique<SafeFile::Writer>(path);
        if (info.exists() && !info.isDir()) {
            if (confirm && ShowMessageDlg(QStringLiteral("File exists, do you wish to overwrite it?"),
                                          Utils::mtConfirmation, Utils::mbYesNoCancel, AppTitle, -1,
                                          0) != Utils::mrYes) {
                // A declined question sets BinError but leaves LastFileError empty; a failing
                // begin() fills both.
                SetBinError();
                return false;
            }
            // Read-only as the file's own attributes say (root may write it anyway).
            if (!(QFile::permissions(path) & QFile::WriteOwner)) {
                // Asked even when confirm is false: that flag silences only the overwrite
                // question.
                if (ShowMessageDlg(
                        QStringLiteral(
                            "The menu file is marked as Read Only, would you like to save to it anyway?"),
                        Utils::mtConfirmation, Utils::mbYesNoCancel, AppTitle, -1, 0) != Utils::mrYes) {
                    SetBinError();
                    return false;
                }
                // Only the new file loses the mark: a save that fails leaves
                // the old one read-only as it was.
                file->addFinalMode(S_IRUSR | S_IWUSR);
            }
        }
        if (!file->begin()) {
            LastFileError = file->failure();
            SetBinError();
            return false;
        }
        // CancelWriting can leave this set with no stream open; left standing, it would make the
        // next close throw away a good file.
        g_writeFailed = false;
        MenuStream = std::move(file);
        return true;
    }
    auto file = std::make_unique<QFile>();
    if (!SafeFile::OpenForReading(*file, path, &LastFileError)) {
        SetBinError();
        return false;
    }
    g_writeFailed = false;
    MenuStream = std::move(file);
    return true;
}

bool BinFileOpen(const QString& fileName, const QString& folder, quint8 mode, bool confirm) {
    return BinFileOpenPath(folder + fileName, mode, confirm);
}

// A second call does nothing, since the first one empties MenuStream.
void BinFileClose() {
    if (!MenuStream) return;
    // The flush can itself fail and set g_writeFailed, so it has to come before the choice between
    // cancel and commit.
    if (!g_writeFailed) flushGathered();
    g_gathered.resize(0);
    if (auto* save = dynamic_cast<SafeFile::Writer*>(MenuStream.get())) {
        if (g_writeFailed) {
            save->cancel();
            SetBinError();
        } else if (!save->commit()) {
            SetBinError();
        }
        // The reason must be fetched before the reset below destroys the writer.
        if (save->failed()) LastFileError = save->failure();
    } else {
        MenuStream->close();
    }
    MenuStream.reset();
    g_writeFailed = false;
}

// The stream stays in place until BinFileClose, where the failure mark set here rules out a
// commit.
void CancelWriting() {
    g_gathered.resize(0);
    if (auto* save = dynamic_cast<SafeFile::Writer*>(MenuStream.get())) save->cancel();
    g_writeFailed = true;
}

void StartWriteback() {
    auto* save = dynamic_cast<SafeFile::Writer*>(MenuStream.get());
    if (!save || g_writeFailed) return;
    flushGathered();
#ifdef Q_OS_LINUX
    // Offset 0 with length 0 covers the whole file. The call starts the writing without waiting
    // for it, and its result is ignored because nothing later depends on it.
    const int fd = save->handle();
    // Unbuffered: everything written is already with the system.
    if (fd >= 0) (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

void WriteRaw(const void* data, qint64 size) {
    if (!MenuStream || size <= 0) {
        if (!MenuStream) SetBinError();
        return;
    }
    if (g_gathering) {
        // Flushing first keeps the bytes in order. With 65,000 bytes held, 1,000 more would pass
        // 65,536, so the 65,000 go out and the 1,000 start a new batch. A block of 65,536 bytes or
        // more is not collected but written directly, behind what was held.
        if (g_gathered.size() + size > kGatherBytes) flushGathered();
        if (size < kGatherBytes) {
            g_gathered.append(static_cast<const char*>(data), size);
            return;
        }
    }
    writeThrough(data, size);
}

void WriteLE32(qint32 value) {
    const qint32 le = qToLittleEndian(value);
    WriteRaw(&le, 4);
}

// After a short read the bytes that were there are consumed and the buffer may be partly filled,
// so callers must not use it on false.
bool ReadRaw(void* data, qint64 size) {
    if (size < 0 || !MenuStream) {
        SetBinError();
        return false;
    }
    if (size == 0) return true;
    if (MenuStream->read(static_cast<char*>(data), size) != size) {
        SetBinError();
        return false;
    }
    return true;
}

qint32 ReadLE32() {
    unsigned char b[4];
    // A failed read also gives 0; only BinError tells it from a stored 0.
    if (!ReadRaw(b, 4)) return 0;
    return qint32(quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24));
}

qint64 BytesLeft() {
    return MenuStream ? SafeFile::BytesLeft(*MenuStream) : 0;
}

void BinWriteRecord(quint8 kind, qint32 value, const QString& text) {
    switch (kind) {
    case rkByte: {
        // Only the low eight bits are kept: 300 is stored as 44, and -1 as 255.
        const unsigned char b[6] = {rkByte, 1, 0, 0, 0, static_cast<unsigned char>(value & 0xFF)};
        WriteRaw(b, 6);
        break;
    }
    case rkInteger:
    case rkLong: {
        const unsigned char k = kind;
        WriteRaw(&k, 1);
        WriteLE32(kind == rkInteger ? 2 : 4); // the integer's size word is 2, not 4
        WriteLE32(value);
        break;
    }
    case rkString: {
        // The length word counts the converted bytes, not the characters of text, so the
        // conversion comes first.
        const QByteArray bytes = AnsiCodePage::FromUnicode(text);
        const unsigned char k = rkString;
        WriteRaw(&k, 1);
        WriteLE32(qint32(bytes.size()));
        WriteRaw(bytes.constData(), bytes.size());
        break;
    }
    default: SetBinError(); break;
    }
}

// The end mark is a lone zero byte with no size word or value.
void BinWriteEnd() {
    const unsigned char end = 0;
    WriteRaw(&end, 1);
}

namespace {

// Reads the kind byte; on a mismatch (or the end of the stream) sets BinError.
bool expectKind(quint8 kind) {
    // The kind byte stays consumed on a mismatch, so the next read starts one byte further on.
    unsigned char k = 0;
    if (!ReadRaw(&k, 1)) return false;
    if (k != kind) {
        SetBinError();
        return false;
    }
    return true;
}

// The size word is skipped unchecked because it can't be relied on: an integer record says 2 yet
// carries a four-byte value, just as a long does.
qint32 readNumber(quint8 kind) {
    if (!expectKind(kind)) return 0;
    unsigned char b[8];
    if (!ReadRaw(b, 8)) return 0; // size word (unused) and value
    return qint32(quint32(b[4]) | (quint32(b[5]) << 8) | (quint32(b[6]) << 16) | (quint32(b[7]) << 24));
}

} // namespace

qint32 BinReadInteger() {
    return readNumber(rkInteger);
}
qint32 BinReadLong() {
    return readNumber(rkLong);
}

quint8 BinReadByte() {
    if (!expectKind(rkByte)) return 0;
    unsigned char b[5];
    if (!ReadRaw(b, 5)) return 0;
    return b[4];
}

QString BinReadString() {
    if (!expectKind(rkString)) return QString();
    unsigned char b[4];
    if (!ReadRaw(b, 4)) return QString();
    const qint32 n =
        qint32(quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24));
    // An empty string is a valid record, so this returns without setting BinError.
    if (n <= 0) return QString();
    // A damaged length never reads past the end, and memory grows only with
    // the bytes really read.
    QByteArray bytes;
    if (!MenuStream || !SafeFile::ReadClaimed(*MenuStream, n, bytes)) {
        SetBinError();
        return QString();
    }
    return AnsiCodePage::ToUnicode(bytes);
}

// BinReadFont reads these seven records in the same order and takes only -1 as true; both must
// change together.
void BinWriteFont(const FontInfo& font) {
    BinWriteRecord(rkString, 0, font.Name);
    BinWriteRecord(rkLong, font.Size);
    BinWriteRecord(rkInteger, font.Bold ? -1 : 0);
    BinWriteRecord(rkInteger, font.Italic ? -1 : 0);
    BinWriteRecord(rkInteger, font.Underline ? -1 : 0);
    BinWriteRecord(rkInteger, font.Alignment);
    BinWriteRecord(rkLong, qint32(font.Color));
}

void BinReadFont(FontInfo& font) {
    font.Name = BinReadString();
    font.Size = std::clamp(BinReadLong(), kMinFontSize, kMaxFontSize);
    font.Bold = BinReadInteger() == -1;
    font.Italic = BinReadInteger() == -1;
    font.Underline = BinReadInteger() == -1;
    const qint32 alignment = BinReadInteger();
    // A value outside 0 to 2 keeps the alignment the font came with, while a failed read arrives
    // as 0 and is stored.
    if (alignment >= 0 && alignment <= 2) font.Alignment = alignment;
    font.Color = quint32(BinReadLong());
}

void GetFileVersionStr(const QString& path, qint32 mode, QString& s) {
    s.clear();
    const std::optional<VersionInfo::Version> v = VersionInfo::ReadFileVersion(path);
    if (!v) return;
    FileVersionMajor = v->Major;
    FileVersionMinor = v->Minor;
    FileVersionRelease = v->Release;
    FileVersionBuild = v->Build;
    switch (mode) {
    case 1:
        s = QStringLiteral("%1.%2.%3.%4").arg(v->Major).arg(v->Minor).arg(v->Release).arg(v->Build);
        break;
    case 2: s = QString::number(v->Major); break;
    case 3: s = QStringLiteral("%1.%2").arg(v->Major).arg(v->Minor); break;
    case 4: s = QString::number(v->Minor); break;
    default: break;
    }
}

} // namespace RecordStream
