// Reading and writing the setup program's payload (layout in Payload.h).
#include "setup/Payload.h"

#include "menudoc/AnsiCodePage.h"
#include "menudoc/SafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace Payload {
namespace {

// Throws the one exception type that ReadDirectoryOf catches. Being [[noreturn]], it ends its
// caller's path, so the code after a failed check may rely on that check having held.
[[noreturn]] void fail(const QString& text) {
    throw PayloadError(text.toStdString());
}

// Each byte is widened as unsigned before its shift, so a byte of 0x80 or more cannot spread sign
// bits into the rest. The bytes 10 02 00 00 give 16 + 512 = 528. Nothing is checked here: four
// bytes must exist from at.
quint32 le32(const QByteArray& bytes, qint64 at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

void putLe32(QByteArray& out, quint32 v) {
    const char b[4] = {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
    out.append(b, 4);
}

const QString damaged = QStringLiteral("The setup file is damaged: %1.");

// Pieces read from and inflated into: big enough to keep the disc busy,
// small enough that no payload can make the setup hold much.
constexpr qint64 InputPiece = 256 * 1024;
constexpr qint64 OutputPiece = 1024 * 1024;

// Exactly n bytes at offset at of the setup file (checked against its size by
// the caller); a short read is a file that cannot be read.
QByteArray readAt(QIODevice& file, qint64 at, qint64 n) {
    // A failed seek leaves bytes empty, so the one size test catches it as well as a short read. A
    // length of 0 passes and returns an empty array.
    QByteArray bytes;
    if (file.seek(at)) bytes = file.read(n);
    if (bytes.size() != n) fail(QStringLiteral("The setup file cannot be read: %1").arg(file.errorString()));
    return bytes;
}

quint32 le32At(QIODevice& file, qint64 at) {
    return le32(readAt(file, at, 4), 0);
}

// Reads errno, so it must run right after the failed call, before anything else can change it;
// PlacedFile::commit takes the text before it cancels the writer.
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

// The reader and BuildSetupFile share this test, so the builder cannot pack a name that the reader
// would refuse on these grounds. Names such as ".hidden" or "a b" pass.
bool IsPlainFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    }
    return true;
}

QString ReadTrailerMarker(const QString& fileName) {
    QFile f;
    // The size is tested before the seek, so the offset f.size() - MarkerSize is not negative.
    if (!SafeFile::OpenForReading(f, fileName) || f.size() < MarkerSize || !f.seek(f.size() - MarkerSize))
        return {};
    const QByteArray tail = f.read(MarkerSize);
    if (tail.size() != MarkerSize) return {};
    return QString::fromLatin1(tail);
}

Directory ReadDirectory(const QByteArray& file) {
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    return ReadDirectory(buffer);
}

// Only PayloadError becomes an empty result; another exception, such as one for lack of memory,
// still reaches the caller.
std::optional<Directory> ReadDirectoryOf(const QString& fileName) {
    QFile file;
    if (!SafeFile::OpenForReading(file, fileName)) return std::nullopt;
    try {
        return ReadDirectory(file);
    } catch (const PayloadError&) {
        return std::nullopt;
    }
}

Directory ReadDirectory(QIODevice& file) {
    const qint64 size = file.size();
    // The size test comes first because it keeps the marker's offset from going negative. A file
    // under 12 bytes is thus reported as carrying no payload, not as damaged.
    if (size < TrailerSize || readAt(file, size - MarkerSize, MarkerSize) != QByteArray(InstallMarker))
        fail(QStringLiteral("The file carries no setup payload."));
    const qint64 end = size - TrailerSize; // where the last entry must end
    Directory dir;
    dir.programSize = le32At(file, end);
    // Offsets are kept in 64 bits, so adding 32-bit lengths from the file cannot wrap. In a file
    // of 1100 bytes, end is 1088 and P may be at most 1084, which leaves room for the length read
    // next.
    qint64 pos = dir.programSize;
    // Name0Length and Name0 and at least one entry header must fit.
    if (pos > end - 4) fail(damaged.arg(QStringLiteral("the payload offset is out of range")));
    const quint32 name0Length = le32At(file, pos);
    pos += 4;
    // The length is compared with the room left rather than added to pos first. The check before
    // it keeps end - pos at zero or more, so the unsigned cast cannot turn a negative room into a
    // huge one.
    if (name0Length > quint64(end - pos))
        fail(damaged.arg(QStringLiteral("the setup program's name runs past the end")));
    if (name0Length > MaxNameLength)
        fail(damaged.arg(QStringLiteral("the setup program's name is not a plain file name")));
    dir.name0 = AnsiCodePage::ToUnicode(readAt(file, pos, name0Length));
    pos += name0Length;
    if (!IsPlainFileName(dir.name0))
        fail(damaged.arg(QStringLiteral("the setup program's name is not a plain file name")));
    QSet<QString> seen;
    // The body runs at least once, so a payload without entries fails at the header check. Each
    // pass moves pos on by at least 12 bytes (header 8, block 4) and never past end, so the loop
    // stops exactly at end.
    do {
        if (end - pos < 8) fail(damaged.arg(QStringLiteral("an entry header runs past the end")));
        Entry e;
        const QByteArray header = readAt(file, pos, 8);
        e.blockSize = le32(header, 0);
        const quint32 nameLength = le32(header, 4);
        pos += 8;
        if (nameLength > quint64(end - pos))
            fail(damaged.arg(QStringLiteral("a file name runs past the end")));
        if (nameLength > MaxNameLength) fail(damaged.arg(QStringLiteral("a file name is too long")));
        e.name = AnsiCodePage::ToUnicode(readAt(file, pos, nameLength));
        pos += nameLength;
        if (!IsPlainFileName(e.name))
            fail(damaged.arg(QStringLiteral("the entry name \"%1\" is not a plain file name").arg(e.name)));
        // BlockSize includes the four bytes of UncompressedSize, so anything smaller is refused
        // before that number is read from the block.
        if (e.blockSize < 4 || e.blockSize > quint64(end - pos))
            fail(damaged.arg(QStringLiteral("the block of \"%1\" runs past the end").arg(e.name)));
        e.blockOffset = pos;
        e.uncompressedSize = le32At(file, pos);
        if (e.uncompressedSize > MaxUncompressedSize)
            fail(damaged.arg(QStringLiteral("\"%1\" is larger than a setup file can hold").arg(e.name)));
        // All entries and the installed copy go into one folder, where a second file of the same
        // name would replace the first. The comparison is exact: "A.txt" and "a.txt" count as two
        // names.
        if (e.name == dir.name0 || seen.contains(e.name))
            fail(damaged.arg(QStringLiteral("\"%1\" is packed twice").arg(e.name)));
        seen.insert(e.name);
        pos += e.blockSize;
        dir.entries.push_back(e);
    } while (pos < end);
    return dir;
}

// Checks the block's range itself rather than relying on ReadDirectory, since DecompressBlock
// comes here without a directory. Input is read and output handed on in pieces, while produced
// keeps the total to hold against the claimed size.
void InflateBlock(QIODevice& file, qint64 blockOffset, quint32 blockSize, const InflatedPiece& piece) {
    if (blockSize < 4 || blockOffset < 0 || blockOffset + qint64(blockSize) > file.size())
        fail(damaged.arg(QStringLiteral("a packed file is cut short")));
    // The claimed size is only compared, and no buffer is sized by it. With blockSize 104 there
    // are 100 bytes of stream, so a claim up to 100 * 1040 + 64 = 104064 goes on and 104065 is
    // refused.
    const quint32 expected = le32At(file, blockOffset);
    if (expected > MaxUncompressedSize) fail(damaged.arg(QStringLiteral("a packed file is too large")));
    // Deflate cannot expand by more than about 1032:1; a larger claim is damage.
    if (quint64(expected) > quint64(blockSize - 4) * 1040 + 64)
        fail(damaged.arg(QStringLiteral("a packed file's size does not match its data")));
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) fail(QStringLiteral("The decompressor could not be started."));
    // Frees zlib's state on every way out from here, including a throw from readAt, from fail or
    // from the caller's piece.
    const auto end = qScopeGuard([&] { inflateEnd(&zs); });
    std::vector<char> out(OutputPiece);
    qint64 next = blockOffset + 4;
    const qint64 stop = blockOffset + blockSize;
    QByteArray in;
    quint64 produced = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        // Refilled only once zlib has used everything up, because next_in points into in and the
        // new read replaces that buffer. Input left over when out fills up is carried into the
        // next pass.
        if (zs.avail_in == 0) {
            if (next == stop) break; // the stream ends before its end
            in = readAt(file, next, std::min(InputPiece, stop - next));
            next += in.size();
            zs.next_in = reinterpret_cast<Bytef*>(in.data());
            zs.avail_in = uInt(in.size());
        }
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = uInt(out.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        // Z_BUF_ERROR only means that this call could make no progress; the next pass brings fresh
        // input or ends the loop. Other codes leave the loop and are reported by the check after
        // it.
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) break;
        const qint64 n = qint64(out.size()) - zs.avail_out;
        produced += quint64(n);
        // Tested before the piece is handed over, so the caller never receives more than the
        // claimed number of bytes.
        if (produced > expected) fail(damaged.arg(QStringLiteral("a packed file holds more than its size")));
        if (n > 0) piece(out.data(), n);
    }
    // Both halves are needed: a stream can end properly with too few bytes, or yield the right
    // number and break off before its closing checksum.
    if (rc != Z_STREAM_END || produced != expected)
        fail(damaged.arg(QStringLiteral("a packed file's compressed data is damaged or cut short")));
}

QByteArray DecompressBlock(const QByteArray& block) {
    if (block.size() < 4) fail(damaged.arg(QStringLiteral("a packed file is cut short")));
    QBuffer buffer;
    buffer.setData(block);
    buffer.open(QIODevice::ReadOnly);
    QByteArray out;
    // The cap keeps the cast to 32 bits from wrapping: an array of 4 GiB + 10 bytes would
    // otherwise be passed on as 10 bytes.
    InflateBlock(buffer, 0, quint32(std::min<qint64>(block.size(), 0xFFFFFFFF)),
                 [&](const char* data, qint64 size) { out.append(data, size); });
    return out;
}

// ReadDirectory throws on a damaged file first, so programSize lies within setupFile when left()
// uses it. The result ends in the other marker, so ReadDirectory refuses it as having no payload.
QByteArray InstalledCopy(const QByteArray& setupFile) {
    const Directory dir = ReadDirectory(setupFile);
    return setupFile.left(dir.programSize) + QByteArray(InstalledMarker);
}

PlacedFile::PlacedFile(const QString& path)
    : path_(path), out_(std::make_unique<SafeFile::Writer>(path, SafeFile::Writer::Permissions::AsNewFile)) {
    // A folder under the name cannot be renamed over; an empty one goes first
    // (before anything is created beside it, so a refusal leaves nothing).
    const QByteArray target = QFile::encodeName(path_);
    // lstat looks at the name itself, so a link to a folder does not count as a folder here. rmdir
    // serves as both test and removal, as it refuses a folder that is not empty.
    struct stat st {};
    if (::lstat(target.constData(), &st) == 0 && S_ISDIR(st.st_mode) && ::rmdir(target.constData()) != 0)
        fail(QStringLiteral("Cannot write \"%1\": a folder of that name holds files.").arg(path_));
    if (!out_->begin()) fail(out_->failure());
}

// Defined here, where SafeFile::Writer is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
PlacedFile::~PlacedFile() = default;

// A short write counts as a failure. The writer is cancelled before the throw, so the object is of
// no further use to the caller.
void PlacedFile::write(const char* data, qint64 size) {
    if (out_->write(data, size) != size) {
        const QString why = out_->failure();
        out_->cancel();
        fail(why.isEmpty() ? QStringLiteral("Cannot write \"%1\".").arg(path_) : why);
    }
}

// makeProgram only sets a flag; the mode is worked out here and given to the writer before its own
// commit.
void PlacedFile::commit() {
    if (program_) {
        // Whoever may read it may run it (0644 becomes 0755).
        struct stat st {};
        if (::fstat(out_->handle(), &st) != 0) {
            const QString why = systemError();
            out_->cancel();
            fail(QStringLiteral("Cannot write \"%1\": %2").arg(path_, why));
        }
        // Shifting the read bits right by two lands them on the execute bits of the same owner,
        // group or others: 0640 gives 0440 >> 2 = 0110, so the file becomes 0750. The mask 07777
        // drops the file type bits.
        out_->setFinalMode((st.st_mode & 07777) | (st.st_mode & 0444) >> 2);
    }
    if (!out_->commit()) fail(out_->failure());
}

void PlaceFile(const QString& path, const QByteArray& bytes, bool program) {
    PlacedFile f(path);
    f.write(bytes);
    if (program) f.makeProgram();
    f.commit();
}

// Places the installed copy first, then the entries, all read from the one open file. When a later
// file fails, the exception loses the list of paths written, so a caller that must know them has
// to collect them through onFile.
std::vector<QString> ExtractPayload(const QString& exeFile, const QString& folder, const FileCreated& onFile,
                                    std::vector<QString>* skipped, const MayWrite& mayWrite) {
    QFile in;
    QString why;
    if (!SafeFile::OpenForReading(in, exeFile, &why)) fail(why);
    const Directory dir = ReadDirectory(in);
    struct stat self {};
    // Taken from the open file, not its name, so it identifies the file really being read.
    if (::fstat(in.handle(), &self) != 0)
        fail(QStringLiteral("Cannot read \"%1\": %2").arg(exeFile, systemError()));
    const QString base = QDir::cleanPath(folder) + QLatin1Char('/');
    std::vector<QString> written;

    // The name is the setup file being read (not a link to it, which is
    // replaced as a name like any other).
    const auto isSetupFile = [&](const QString& path) {
        // A path where nothing stands gives false and may be written. Device and inode are
        // compared, so a hard link to the setup file under another name counts as the setup file
        // too.
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
               st.st_dev == self.st_dev && st.st_ino == self.st_ino;
    };
    const auto placed = [&](const QString& path) {
        written.push_back(path);
        if (onFile) onFile(path);
    };

    const QString copyPath = base + dir.name0;
    // isSetupFile is asked first, so mayWrite is not called for the setup file's own path.
    if (isSetupFile(copyPath) || (mayWrite && !mayWrite(copyPath))) {
        if (skipped) skipped->push_back(copyPath);
    } else {
        PlacedFile copy(copyPath);
        // A program of 2.5 MiB is copied as 1, 1 and 0.5 MiB; the marker then follows directly
        // behind its last byte.
        for (qint64 at = 0; at < qint64(dir.programSize); at += OutputPiece)
            copy.write(readAt(in, at, std::min<qint64>(OutputPiece, dir.programSize - at)));
        copy.write(QByteArray(InstalledMarker));
        copy.makeProgram();
        copy.commit();
        placed(copyPath);
    }

    for (const Entry& e : dir.entries) {
        const QString path = base + e.name;
        if (isSetupFile(path) || (mayWrite && !mayWrite(path))) {
            if (skipped) skipped->push_back(path);
            continue;
        }
        PlacedFile out(path);
        // Filled across pieces, as the first may be shorter than four bytes: pieces of 3 and 1000
        // bytes add 3 and then 1. The ELF mark below is split into two literals because the E
        // would otherwise be read as part of the \x7F escape.
        QByteArray head; // the first bytes, which tell a program
        InflateBlock(in, e.blockOffset, e.blockSize, [&](const char* data, qint64 size) {
            if (head.size() < 4) head.append(data, std::min<qint64>(size, 4 - head.size()));
            out.write(data, size);
        });
        // Programs (ELF files and scripts) stay runnable.
        if (head.startsWith("\x7F"
                            "ELF") ||
            head.startsWith("#!"))
            out.makeProgram();
        // Reached only after InflateBlock has checked the whole stream; if it throws, out is
        // destroyed uncommitted and the old file under that name stays.
        out.commit();
        placed(path);
    }
    return written;
}

// Writes the fields in the order ReadDirectory reads them, with the trailer last because the
// reader starts from the end.
QByteArray BuildSetupFile(const QByteArray& program, const QString& name0,
                          const std::vector<PackedFile>& files) {
    if (!IsPlainFileName(name0)) fail(QStringLiteral("\"%1\" is not a plain file name.").arg(name0));
    if (files.empty()) fail(QStringLiteral("A setup payload holds at least one file."));
    QByteArray out = program;
    const QByteArray n0 = AnsiCodePage::FromUnicode(name0);
    // Converting there and back shows whether the code page holds every character; otherwise the
    // file would be installed under a different name.
    if (AnsiCodePage::ToUnicode(n0) != name0)
        fail(QStringLiteral("\"%1\" cannot be written in the setup's code page.").arg(name0));
    putLe32(out, quint32(n0.size()));
    out.append(n0);
    for (const PackedFile& f : files) {
        if (!IsPlainFileName(f.name)) fail(QStringLiteral("\"%1\" is not a plain file name.").arg(f.name));
        if (quint64(f.data.size()) > MaxUncompressedSize)
            fail(QStringLiteral("\"%1\" is too large.").arg(f.name));
        // bound goes in as the buffer's capacity and comes back as the length of the compressed
        // data, to which the second resize cuts z.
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
        // Counts the UncompressedSize field as well: a stream of 100 bytes gives a BlockSize of
        // 104.
        putLe32(out, quint32(4 + z.size()));
        putLe32(out, quint32(name.size()));
        out.append(name);
        putLe32(out, quint32(f.data.size()));
        out.append(z);
    }
    // Checked before the trailer is added. The limit leaves room for its 12 bytes: 0xFFFFFFF0 + 12
    // = 0xFFFFFFFC still fits in 32 bits.
    if (quint64(program.size()) > 0xFFFFFFFFu || quint64(out.size()) > 0xFFFFFFF0u)
        fail(QStringLiteral("The setup file is too large for 32-bit offsets."));
    putLe32(out, quint32(program.size()));
    out.append(InstallMarker, MarkerSize);
    return out;
}

} // namespace Payload
