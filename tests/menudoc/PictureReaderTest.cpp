// Pictures an author brings in are used only when read whole: every cut of a
// valid BMP (each pixel depth Qt writes, rows stored bottom up and top down,
// run-length codes) is refused before Qt's reader leaves rows unwritten, and
// the picture passed in stays as it was; whole files read to their pixels.
#include "menudoc/PictureReader.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QtEndian>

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

TEST_F(PictureReaderTest, EveryCutOfABmpIsRefused) {
    const QImage pattern = Pattern(5, 3); // odd width: rows carry padding
    const struct {
        const char* label;
        QByteArray bytes;
    } cases[] = {
        {"24-bit", Saved(pattern, "BMP")},
        {"8-bit palette", Saved(pattern.convertToFormat(QImage::Format_Indexed8), "BMP")},
        {"1-bit", Saved(pattern.convertToFormat(QImage::Format_Mono), "BMP")},
        {"32-bit", Saved(pattern.convertToFormat(QImage::Format_ARGB32), "BMP")},
        {"run-length", Rle8()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QImage whole;
        ASSERT_EQ(Read(c.bytes, whole), Status::Ok);
        for (qsizetype n = 0; n < c.bytes.size(); ++n) {
            QImage picture = Sentinel();
            const Status status = Read(c.bytes.left(n), picture);
            ASSERT_TRUE(status == Status::Truncated || status == Status::NotPicture) << n;
            EXPECT_EQ(picture, Sentinel()) << n;
        }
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
    // A named format is the only one tried.
    QImage picture = Sentinel();
    EXPECT_EQ(Read(Saved(pattern, "PNG"), picture, "bmp"), Status::NotPicture);
    EXPECT_EQ(picture, Sentinel());
}

} // namespace
