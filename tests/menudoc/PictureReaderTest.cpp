// Pictures an author brings in are used only when read whole: every cut of a
// valid BMP (each pixel depth Qt writes, rows stored bottom up and top down,
// run-length codes) or PNG is refused before Qt's reader leaves rows
// unwritten, and the picture passed in stays as it was; whole files read to
// their pixels. Pixels that run-length codes leave unwritten take colour 0 of
// the palette: no pixel depends on memory the file did not write. Formats
// whose readers make up a missing part (GIF) are not read.
#include "menudoc/PictureReader.h"
#include "menudoc/SafeFile.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

using PictureReader::Status;

namespace {

class PictureReaderTest : public TestSupport::QsTest {};

QImage Sentinel() {
    QImage s(3, 3, QImage::Format_RGB32);
    s.fill(qRgb(1, 2, 3));
    return s;
}

Status Read(const QByteArray& bytes, QImage& picture, const QByteArray& format = {}) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return PictureReader::ReadWhole(buffer, picture, format);
}

QImage Pattern(int w, int h) {
    QImage p(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.setPixel(x, y, qRgb(x * 40, y * 50, (x + y) % 2 ? 255 : 0));
    return p;
}

QByteArray Saved(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// A 4 x 2 picture in 8-bit run-length codes: a file header, an info header
// (compression 1), two palette entries (black, white), then per row a run of
// four pixels and the end-of-line or end-of-picture code.
QByteArray Rle8() {
    return TestSupport::Hex("42 4D 46 00 00 00 00 00 00 00 3E 00 00 00"       // "BM", size 70, pixels at 62
                            "28 00 00 00 04 00 00 00 02 00 00 00 01 00 08 00" // 40 bytes, 4 x 2, 8 bits
                            "01 00 00 00 08 00 00 00 00 00 00 00 00 00 00 00" // RLE8, 8 bytes of codes
                            "02 00 00 00 00 00 00 00"                         // two colours
                            "00 00 00 00 FF FF FF 00"                         // black, white
                            "04 01 00 00"                                     // bottom row white, end of line
                            "04 00 00 01");                                   // top row black, end of picture
}

TEST_F(PictureReaderTest, EveryCutOfABmpOrPngIsRefused) {
    const QImage pattern = Pattern(5, 3); // odd width: rows carry padding
    const struct {
        const char* label;
        QByteArray bytes;
        qsizetype endMarker = 0; // bytes at the end a reader need not see
    } cases[] = {
        {"24-bit", Saved(pattern, "BMP")},
        {"8-bit palette", Saved(pattern.convertToFormat(QImage::Format_Indexed8), "BMP")},
        {"1-bit", Saved(pattern.convertToFormat(QImage::Format_Mono), "BMP")},
        {"32-bit", Saved(pattern.convertToFormat(QImage::Format_ARGB32), "BMP")},
        {"run-length", Rle8()},
        {"png", Saved(pattern, "PNG"), 12}, // the closing "IEND" chunk
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QImage whole;
        ASSERT_EQ(Read(c.bytes, whole), Status::Ok);
        for (qsizetype n = 0; n < c.bytes.size(); ++n) {
            QImage picture = Sentinel();
            const Status status = Read(c.bytes.left(n), picture);
            if (n >= c.bytes.size() - c.endMarker && status == Status::Ok) {
                EXPECT_EQ(picture, whole) << n;
                continue;
            }
            ASSERT_TRUE(status == Status::Truncated || status == Status::NotPicture) << n;
            EXPECT_EQ(picture, Sentinel()) << n;
        }
    }
}

// A BMP of run-length codes, 40 x 40 pixels (larger than the blocks the
// heap hands out without filling them), palette red, green, blue, white;
// `codes` are the codes from the bottom row up. Eight bits a pixel, or four
// (two pixels a byte).
constexpr int kRleSide = 40;
QByteArray RleBmp(const QByteArray& codes, bool fourBits) {
    QByteArray b = TestSupport::Hex("42 4D 00 00 00 00 00 00 00 00 46 00 00 00" // "BM", pixels at 70
                                    "28 00 00 00 28 00 00 00 28 00 00 00 01 00 08 00"
                                    "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                    "04 00 00 00 00 00 00 00"
                                    "00 00 FF 00 00 FF 00 00 FF 00 00 00 FF FF FF 00");
    if (fourBits) {
        b[28] = 4; // bits a pixel
        b[30] = 2; // four-bit codes
    }
    b += codes;
    qToLittleEndian<quint32>(quint32(b.size()), b.data() + 2);
    qToLittleEndian<quint32>(quint32(codes.size()), b.data() + 34);
    return b;
}

// Codes that leave pixels unwritten: a short run then the end of its line, a
// literal run, a move right and down, and the end of the picture a row early.
QByteArray GappyCodes(bool fourBits) {
    return fourBits ? TestSupport::Hex("03 11 00 00"             // bottom row: 3 x green, end of line
                                       "00 04 23 12 00 02 01 01" // literal 4 (blue white green blue), move
                                       "01 33 00 00"             // 1 x white, end of line
                                       "00 01")                  // end of picture: the top row stays
                    : TestSupport::Hex("03 01 00 00"
                                       "00 04 02 03 01 02 00 02 01 01"
                                       "01 03 00 00"
                                       "00 01");
}

#ifdef __GLIBC__
// Reads `bytes` with new heap memory filled with the byte `fill`: a result
// that differs between fills took pixels from memory the file did not write.
// (glibc fills with the complement of the byte it is given.)
Status ReadWithHeapFill(const QByteArray& bytes, QImage& picture, int fill) {
    mallopt(M_PERTURB, fill ^ 0xFF);
    const Status status = Read(bytes, picture);
    mallopt(M_PERTURB, 0);
    return status;
}
#endif

TEST_F(PictureReaderTest, RunLengthPixelsNotWrittenTakePaletteColourZero) {
    for (const bool fourBits : {false, true}) {
        SCOPED_TRACE(fourBits ? "four bits" : "eight bits");
        const QByteArray codes = GappyCodes(fourBits);
        QImage whole;
        ASSERT_EQ(Read(RleBmp(codes, fourBits), whole), Status::Ok);
        const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255),
                   white = qRgb(255, 255, 255);
        QImage expected(kRleSide, kRleSide, QImage::Format_RGB32);
        expected.fill(red);
        const int bottom = kRleSide - 1;
        for (int x = 0; x < 3; ++x) expected.setPixel(x, bottom, green);
        const QRgb literal[] = {blue, white, green, blue};
        for (int x = 0; x < 4; ++x) expected.setPixel(x, bottom - 1, literal[x]);
        expected.setPixel(5, bottom - 2, white); // after the move
        EXPECT_EQ(whole.convertToFormat(QImage::Format_RGB32), expected);
#ifdef __GLIBC__
        // Cut at every point, also with the end of the picture put after the
        // cut: read twice over differently filled memory, the same picture.
        for (qsizetype n = 0; n <= codes.size(); ++n) {
            for (const QByteArray& cut : {codes.left(n), codes.left(n) + TestSupport::Hex("00 01")}) {
                const QByteArray file = RleBmp(cut, fourBits);
                QImage a = Sentinel(), b = Sentinel();
                // Palette entries 1 and 2 as fills: unwritten pixels show.
                const Status first = ReadWithHeapFill(file, a, 1);
                ASSERT_EQ(ReadWithHeapFill(file, b, 2), first) << n;
                EXPECT_EQ(a, b) << n << " " << cut.toHex().toStdString();
            }
        }
#endif
    }
}

TEST_F(PictureReaderTest, WholeFilesReadToTheirPixels) {
    const QImage pattern = Pattern(5, 3);
    QByteArray topDown = Saved(pattern, "BMP");
    // The same rows stored top down: negative height, rows reversed.
    const int stride = 16, offset = qFromLittleEndian<qint32>(topDown.constData() + 10);
    QByteArray rows = topDown.mid(offset);
    for (int y = 0; y < 3; ++y)
        topDown.replace(offset + y * stride, stride, rows.mid((2 - y) * stride, stride));
    qToLittleEndian<qint32>(-3, topDown.data() + 22);
    // A file that keeps bytes after its pixels is still whole.
    const QByteArray trailing = Saved(pattern, "BMP") + QByteArray(7, 'x');
    const struct {
        const char* label;
        QByteArray bytes;
    } cases[] = {
        {"bottom up", Saved(pattern, "BMP")}, {"top down", topDown}, {"bytes after the pixels", trailing}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QImage picture;
        ASSERT_EQ(Read(c.bytes, picture), Status::Ok);
        EXPECT_EQ(picture, pattern);
    }
    QImage rle;
    ASSERT_EQ(Read(Rle8(), rle, "bmp"), Status::Ok);
    EXPECT_EQ(rle.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(rle.pixel(3, 1), qRgb(255, 255, 255));
    // By content, only BMP, PNG and JPEG: a GIF is not read (Qt's reader
    // makes up the part of one that is cut off).
    QImage gif = Sentinel();
    EXPECT_EQ(Read(TestSupport::Hex("47 49 46 38 39 61 01 00 01 00 80 00 00 00 00 00 FF FF FF 21 F9 04 01 00 "
                                    "00 00 00 2C 00 00 00 00 01 00 01 00 00 02 02 44 01 00 3B"),
                   gif),
              Status::NotPicture);
    EXPECT_EQ(gif, Sentinel());
    // A named format is the only one tried.
    QImage picture = Sentinel();
    EXPECT_EQ(Read(Saved(pattern, "PNG"), picture, "bmp"), Status::NotPicture);
    EXPECT_EQ(picture, Sentinel());
}

// Writes `bytes` at `path` as `cp --sparse=always` does: every 4 KiB block
// of zeros becomes a hole.
void WriteSparse(const QString& path, const QByteArray& bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    constexpr qsizetype kBlock = 4096;
    for (qsizetype at = 0; at < bytes.size(); at += kBlock) {
        const QByteArray block = bytes.mid(at, kBlock);
        if (block.count('\0') == block.size()) {
            ASSERT_GE(::lseek(fd, off_t(at + block.size()), SEEK_SET), 0);
        } else {
            ASSERT_EQ(::pwrite(fd, block.constData(), size_t(block.size()), off_t(at)), block.size());
        }
    }
    ASSERT_EQ(::ftruncate(fd, off_t(bytes.size())), 0);
    ::close(fd);
}

// A PNG chunk of `type` holding `data`, with its CRC.
QByteArray PngChunk(const char* type, const QByteArray& data) {
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    const QByteArray body = QByteArray(type) + data;
    chunk += body;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(quint32(::crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))),
                          crc.data());
    return chunk + crc;
}

// A picture stored with holes reads as the same file stored whole: every kind
// the editor reads, each with a run of zeros the copy turns into holes.
TEST_F(PictureReaderTest, SparseCopiesReadAsTheirPixels) {
    const QByteArray zeros(64 * 1024, '\0');
    const QImage black = [] {
        QImage p(256, 128, QImage::Format_RGB32);
        p.fill(Qt::black);
        return p;
    }();
    // A BMP whose pixels start after a gap of zeros (its offset says where).
    const auto withGap = [&](QByteArray bmp) {
        const quint32 offset = qFromLittleEndian<quint32>(bmp.constData() + 10);
        bmp.insert(offset, zeros);
        qToLittleEndian<quint32>(offset + quint32(zeros.size()), bmp.data() + 10);
        qToLittleEndian<quint32>(quint32(bmp.size()), bmp.data() + 2);
        return bmp;
    };
    QByteArray png = Saved(Pattern(5, 3), "PNG");
    png.insert(8 + 25, PngChunk("zzZz", zeros)); // a private chunk after the header chunk
    QByteArray jpeg = Saved(Pattern(16, 16), "JPG");
    QByteArray comment = TestSupport::Hex("FF FE 80 02") + QByteArray(0x8000, '\0');
    jpeg.insert(2, comment);
    QImage jpegPixels;
    ASSERT_EQ(Read(Saved(Pattern(16, 16), "JPG"), jpegPixels), Status::Ok);
    const struct {
        const char* kind;
        QByteArray bytes;
        QImage pixels;
    } cases[] = {
        {"BMP of black pixels", Saved(black, "BMP"), black},
        {"BMP with a gap", withGap(Saved(Pattern(5, 3), "BMP")), Pattern(5, 3)},
        {"run-length BMP with a gap", withGap(Rle8()), {}},
        {"PNG", png, Pattern(5, 3)},
        {"JPEG", jpeg, jpegPixels},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        QImage whole;
        ASSERT_EQ(Read(c.bytes, whole), Status::Ok);
        if (!c.pixels.isNull()) {
            EXPECT_EQ(whole, c.pixels);
        }
        const QString name = path(QStringLiteral("sparse"));
        WriteSparse(name, c.bytes);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &st), 0);
        EXPECT_LT(qint64(st.st_blocks) * 512, c.bytes.size()) << "stored with holes";
        QFile file;
        ASSERT_TRUE(SafeFile::OpenForReading(file, name));
        QImage picture;
        EXPECT_EQ(PictureReader::ReadWhole(file, picture), Status::Ok);
        EXPECT_EQ(picture, whole);
    }
}

} // namespace
