// Reading and writing the setup program's payload (layout in Payload.h).
#include "setup/Payload.h"

#include "menudoc/AnsiCodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <zlib.h>

namespace Payload {
namespace {

[[noreturn]] void fail(const QString& text) {
    throw PayloadError(text.toStdString());
}

quint32 le32(const QByteArray& bytes, qint64 at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

void putLe32(QByteArray& out, quint32 v) {
    const char b[4] = {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
    out.append(b, 4);
}

QByteArray readWhole(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot open \"%1\": %2").arg(fileName, f.errorString()));
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        fail(QStringLiteral("Cannot read \"%1\": %2").arg(fileName, f.errorString()));
    return bytes;
}

const QString damaged = QStringLiteral("The setup file is damaged: %1.");

} // namespace

bool IsPlainFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    }
    return true;
}

QString ReadTrailerMarker(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly) || f.size() < MarkerSize || !f.seek(f.size() - MarkerSize)) return {};
    const QByteArray tail = f.read(MarkerSize);
    if (tail.size() != MarkerSize) return {};
    return QString::fromLatin1(tail);
}

Directory ReadDirectory(const QByteArray& file) {
    const qint64 size = file.size();
    if (size < TrailerSize || file.mid(size - MarkerSize) != QByteArray(InstallMarker))
        fail(QStringLiteral("The file carries no setup payload."));
    const qint64 end = size - TrailerSize; // where the last entry must end
    Directory dir;
    dir.programSize = le32(file, end);
    qint64 pos = dir.programSize;
    // Name0Length and Name0 and at least one entry header must fit.
    if (pos > end - 4) fail(damaged.arg(QStringLiteral("the payload offset is out of range")));
    const quint32 name0Length = le32(file, pos);
    pos += 4;
    if (name0Length > quint64(end - pos))
        fail(damaged.arg(QStringLiteral("the setup program's name runs past the end")));
    dir.name0 = AnsiCodePage::ToUnicode(file.mid(pos, name0Length));
    pos += name0Length;
    if (!IsPlainFileName(dir.name0))
        fail(damaged.arg(QStringLiteral("the setup program's name is not a plain file name")));
    QSet<QString> seen;
    do {
        if (end - pos < 8) fail(damaged.arg(QStringLiteral("an entry header runs past the end")));
        Entry e;
        e.blockSize = le32(file, pos);
        const quint32 nameLength = le32(file, pos + 4);
        pos += 8;
        if (nameLength > quint64(end - pos))
            fail(damaged.arg(QStringLiteral("a file name runs past the end")));
        e.name = AnsiCodePage::ToUnicode(file.mid(pos, nameLength));
        pos += nameLength;
        if (!IsPlainFileName(e.name))
            fail(damaged.arg(QStringLiteral("the entry name \"%1\" is not a plain file name").arg(e.name)));
        if (e.blockSize < 4 || e.blockSize > quint64(end - pos))
            fail(damaged.arg(QStringLiteral("the block of \"%1\" runs past the end").arg(e.name)));
        e.blockOffset = pos;
        e.uncompressedSize = le32(file, pos);
        if (e.uncompressedSize > MaxUncompressedSize)
            fail(damaged.arg(QStringLiteral("\"%1\" is larger than a setup file can hold").arg(e.name)));
        if (e.name == dir.name0 || seen.contains(e.name))
            fail(damaged.arg(QStringLiteral("\"%1\" is packed twice").arg(e.name)));
        seen.insert(e.name);
        pos += e.blockSize;
        dir.entries.push_back(e);
    } while (pos < end);
    return dir;
}

QByteArray DecompressBlock(const QByteArray& block) {
    if (block.size() < 4) fail(damaged.arg(QStringLiteral("a packed file is cut short")));
    const quint32 expected = le32(block, 0);
    if (expected > MaxUncompressedSize) fail(damaged.arg(QStringLiteral("a packed file is too large")));
    // Deflate cannot expand by more than about 1032:1; a larger claim is damage
    // (and would only make us allocate for nothing).
    if (quint64(expected) > quint64(block.size() - 4) * 1040 + 64)
        fail(damaged.arg(QStringLiteral("a packed file's size does not match its data")));
    QByteArray out;
    out.resize(qsizetype(expected));
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) fail(QStringLiteral("The decompressor could not be started."));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.constData() + 4));
    zs.avail_in = uInt(block.size() - 4);
    // One spare byte: a stream that holds more than announced is caught.
    char spare = 0;
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(expected);
    int rc = inflate(&zs, Z_FINISH);
    if (rc == Z_BUF_ERROR && zs.avail_out == 0) {
        zs.next_out = reinterpret_cast<Bytef*>(&spare);
        zs.avail_out = 1;
        rc = inflate(&zs, Z_FINISH);
        if (rc == Z_STREAM_END || zs.avail_out == 0) {
            inflateEnd(&zs);
            fail(damaged.arg(QStringLiteral("a packed file holds more than its size")));
        }
    }
    const uLong produced = zs.total_out;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END || produced != expected)
        fail(damaged.arg(QStringLiteral("a packed file's compressed data is damaged or cut short")));
    return out;
}

QByteArray InstalledCopy(const QByteArray& setupFile) {
    const Directory dir = ReadDirectory(setupFile);
    return setupFile.left(dir.programSize) + QByteArray(InstalledMarker);
}

namespace {

void placeFile(const QString& path, const QByteArray& data) {
    QSaveFile out(path);
    // Renaming over the target also works for the running program's own file.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        fail(QStringLiteral("Cannot create \"%1\": %2").arg(path, out.errorString()));
    if (out.write(data) != data.size()) {
        const QString why = out.errorString();
        out.cancelWriting();
        fail(QStringLiteral("Cannot write \"%1\": %2").arg(path, why));
    }
    if (!out.commit()) fail(QStringLiteral("Cannot write \"%1\": %2").arg(path, out.errorString()));
}

} // namespace

std::vector<QString> ExtractPayload(const QString& exeFile, const QString& folder,
                                    const FileCreated& onFile) {
    const QByteArray file = readWhole(exeFile);
    const Directory dir = ReadDirectory(file);
    const QString base = QDir::cleanPath(folder) + QLatin1Char('/');
    std::vector<QString> written;

    const QString copyPath = base + dir.name0;
    placeFile(copyPath, file.left(dir.programSize) + QByteArray(InstalledMarker));
    QFile::setPermissions(copyPath, QFile::permissions(copyPath) | QFile::ExeOwner | QFile::ExeGroup |
                                        QFile::ExeOther | QFile::ReadGroup | QFile::ReadOther);
    written.push_back(copyPath);
    if (onFile) onFile(copyPath);

    for (const Entry& e : dir.entries) {
        const QByteArray data = DecompressBlock(file.mid(e.blockOffset, e.blockSize));
        const QString path = base + e.name;
        placeFile(path, data);
        // Programs (ELF files and scripts) stay runnable.
        if (data.startsWith("\x7F"
                            "ELF") ||
            data.startsWith("#!"))
            QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup |
                                            QFile::ExeOther);
        written.push_back(path);
        if (onFile) onFile(path);
    }
    return written;
}

QByteArray BuildSetupFile(const QByteArray& program, const QString& name0,
                          const std::vector<PackedFile>& files) {
    if (!IsPlainFileName(name0)) fail(QStringLiteral("\"%1\" is not a plain file name.").arg(name0));
    if (files.empty()) fail(QStringLiteral("A setup payload holds at least one file."));
    QByteArray out = program;
    const QByteArray n0 = AnsiCodePage::FromUnicode(name0);
    if (AnsiCodePage::ToUnicode(n0) != name0)
        fail(QStringLiteral("\"%1\" cannot be written in the setup's code page.").arg(name0));
    putLe32(out, quint32(n0.size()));
    out.append(n0);
    for (const PackedFile& f : files) {
        if (!IsPlainFileName(f.name)) fail(QStringLiteral("\"%1\" is not a plain file name.").arg(f.name));
        if (quint64(f.data.size()) > MaxUncompressedSize)
            fail(QStringLiteral("\"%1\" is too large.").arg(f.name));
        uLongf bound = compressBound(uLong(f.data.size()));
        QByteArray z;
        z.resize(qsizetype(bound));
        if (compress2(reinterpret_cast<Bytef*>(z.data()), &bound,
                      reinterpret_cast<const Bytef*>(f.data.constData()), uLong(f.data.size()),
                      Z_BEST_COMPRESSION) != Z_OK)
            fail(QStringLiteral("\"%1\" could not be compressed.").arg(f.name));
        z.resize(qsizetype(bound));
        const QByteArray name = AnsiCodePage::FromUnicode(f.name);
        if (AnsiCodePage::ToUnicode(name) != f.name)
            fail(QStringLiteral("\"%1\" cannot be written in the setup's code page.").arg(f.name));
        putLe32(out, quint32(4 + z.size()));
        putLe32(out, quint32(name.size()));
        out.append(name);
        putLe32(out, quint32(f.data.size()));
        out.append(z);
    }
    if (quint64(program.size()) > 0xFFFFFFFFu || quint64(out.size()) > 0xFFFFFFF0u)
        fail(QStringLiteral("The setup file is too large for 32-bit offsets."));
    putLe32(out, quint32(program.size()));
    out.append(InstallMarker, MarkerSize);
    return out;
}

} // namespace Payload
