// The JPEG decoder: colour kinds (RGB baseline and progressive, grey, CMYK
// with the Adobe marker) decode to opaque 32-bit pixels near the encoded
// colours; damaged input (garbage, empty, every cut of a valid stream, an
// unsupported sample precision) fails cleanly, never crashes, and leaves the
// picture untouched; the size limits refuse a picture
// before it is allocated, including a header that claims a huge size.
// Fixtures are encoded with libjpeg itself, apart from Qt's image plugins.
#include "menudoc/JpegDecode.h"
#include "tests/support/TestSupport.h"

#include <QFile>

#include <cstdio>
#include <functional>
#include <vector>

#include <jpeglib.h>

using JpegDecode::JpegStatus;

namespace {

// Encodes width x height pixels given as one function of (x, y) returning
// the components in the order of the colour space (3 for RGB, 1 for grey, 4
// for CMYK as stored).
QByteArray Encode(int width, int height, J_COLOR_SPACE space, int components,
                  const std::function<void(int, int, JSAMPLE*)>& pixel, bool progressive = false,
                  int quality = 100) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * size_t(components));
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) pixel(x, y, &row[size_t(x) * size_t(components)]);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(outSize));
    free(out);
    return bytes;
}

// Left half one colour, right half another, so a swapped channel order or a
// mirrored row shows.
QByteArray TwoColourRgb(int width, int height, QRgb left, QRgb right, bool progressive = false) {
    return Encode(
        width, height, JCS_RGB, 3,
        [&](int x, int, JSAMPLE* p) {
            const QRgb c = x < width / 2 ? left : right;
            p[0] = JSAMPLE(qRed(c));
            p[1] = JSAMPLE(qGreen(c));
            p[2] = JSAMPLE(qBlue(c));
        },
        progressive);
}

// Channel-wise distance, for comparing decoded colours with what was encoded.
int Distance(QRgb a, QRgb b) {
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// A picture that must survive a failed decode unchanged.
QImage Sentinel() {
    QImage img(3, 3, QImage::Format_RGB32);
    img.fill(qRgb(1, 2, 3));
    return img;
}

bool AllOpaque(const QImage& img) {
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(row[x]) != 255) return false;
    }
    return true;
}

class JpegDecodeTest : public TestSupport::QsTest {};

struct KindCase {
    const char* label;
    QByteArray (*make)();
    QRgb left, right; // expected colour at the middle of each half
};

const KindCase kKinds[] = {
    {"RgbBaseline", [] { return TwoColourRgb(64, 32, qRgb(220, 30, 40), qRgb(20, 60, 230)); },
     qRgb(220, 30, 40), qRgb(20, 60, 230)},
    {"RgbProgressive", [] { return TwoColourRgb(64, 32, qRgb(250, 250, 0), qRgb(0, 128, 0), true); },
     qRgb(250, 250, 0), qRgb(0, 128, 0)},
    {"Grey",
     [] {
         return Encode(64, 32, JCS_GRAYSCALE, 1, [](int x, int, JSAMPLE* p) { p[0] = x < 32 ? 40 : 200; });
     },
     qRgb(40, 40, 40), qRgb(200, 200, 200)},
    // Adobe CMYK stores the inks inverted: 255 means no ink. Left pure red
    // (no cyan, full magenta and yellow), right a 50 % grey through black ink.
    {"CmykAdobe",
     [] {
         return Encode(64, 32, JCS_CMYK, 4, [](int x, int, JSAMPLE* p) {
             if (x < 32) {
                 p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;
             } else {
                 p[0] = 255, p[1] = 255, p[2] = 255, p[3] = 128;
             }
         });
     },
     qRgb(255, 0, 0), qRgb(128, 128, 128)},
};

class JpegKindTest : public JpegDecodeTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(JpegKindTest, DecodesToOpaquePixelWordsNearTheEncodedColours) {
    const KindCase& c = GetParam();
    QImage picture;
    ASSERT_EQ(JpegDecode::DecodeJpeg(c.make(), picture), JpegStatus::Ok);
    EXPECT_EQ(picture.size(), QSize(64, 32));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    EXPECT_TRUE(AllOpaque(picture));
    EXPECT_LE(Distance(picture.pixel(12, 16), c.left), 4) << std::hex << picture.pixel(12, 16);
    EXPECT_LE(Distance(picture.pixel(52, 16), c.right), 4) << std::hex << picture.pixel(52, 16);
}

INSTANTIATE_TEST_SUITE_P(Table, JpegKindTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(JpegDecodeTest, OddSizeKeepsEveryRowAndColumn) {
    // Sizes that are no multiple of the 8 x 8 blocks or of the 2 x 2 chroma cells.
    QImage picture;
    ASSERT_EQ(JpegDecode::DecodeJpeg(TwoColourRgb(17, 9, qRgb(0, 0, 0), qRgb(255, 255, 255)), picture),
              JpegStatus::Ok);
    EXPECT_EQ(picture.size(), QSize(17, 9));
    EXPECT_LE(Distance(picture.pixel(16, 8), qRgb(255, 255, 255)), 8);
}

struct BadCase {
    const char* label;
    QByteArray data;
    JpegStatus expected;
};

TEST_F(JpegDecodeTest, GarbageIsRefusedAndLeavesThePictureAlone) {
    const QByteArray good = TwoColourRgb(16, 16, qRgb(10, 20, 30), qRgb(40, 50, 60));
    QByteArray badPrecision = good; // the frame header claims 7-bit samples
    badPrecision[good.indexOf(QByteArray("\xFF\xC0", 2)) + 4] = char(7);
    QByteArray onlyTables = good.left(2) + QByteArray("\xFF\xD9", 2); // SOI EOI, no image
    const BadCase cases[] = {
        {"Empty", QByteArray(), JpegStatus::NotJpeg},
        {"Text", QByteArray("this is no jpeg"), JpegStatus::NotJpeg},
        {"SoiOnly", QByteArray("\xFF\xD8", 2), JpegStatus::NotJpeg},
        {"SoiEoi", onlyTables, JpegStatus::NotJpeg},
        {"BadPrecision", badPrecision, JpegStatus::NotJpeg},
    };
    for (const BadCase& c : cases) {
        QImage picture = Sentinel();
        EXPECT_EQ(JpegDecode::DecodeJpeg(c.data, picture), c.expected) << c.label;
        EXPECT_EQ(picture, Sentinel()) << c.label;
    }
}

TEST_F(JpegDecodeTest, EveryCutOfAValidStreamIsRefused) {
    // Baseline and progressive: a cut inside the scan data would otherwise
    // decode with made-up grey rows.
    for (const bool progressive : {false, true}) {
        const QByteArray good = TwoColourRgb(40, 24, qRgb(200, 10, 10), qRgb(10, 10, 200), progressive);
        for (qsizetype n = 0; n < good.size(); ++n) {
            QImage picture = Sentinel();
            const JpegStatus status = JpegDecode::DecodeJpeg(good.left(n), picture);
            ASSERT_TRUE(status == JpegStatus::Truncated || status == JpegStatus::NotJpeg)
                << n << " progressive " << progressive;
            EXPECT_EQ(picture, Sentinel()) << n;
        }
        QImage picture;
        EXPECT_EQ(JpegDecode::DecodeJpeg(good, picture), JpegStatus::Ok);
    }
}

TEST_F(JpegDecodeTest, SizeLimitRefusesBeforeDecoding) {
    const QByteArray small = TwoColourRgb(300, 200, qRgb(1, 1, 1), qRgb(2, 2, 2));
    QImage picture = Sentinel();
    EXPECT_EQ(JpegDecode::DecodeJpeg(small, picture, 300 * 200 - 1), JpegStatus::TooLarge);
    EXPECT_EQ(picture, Sentinel());
    EXPECT_EQ(JpegDecode::DecodeJpeg(small, picture, 300 * 200), JpegStatus::Ok);
    EXPECT_EQ(picture.size(), QSize(300, 200));

    // A header claiming 60000 x 60000 (far above the limit): patch the frame
    // header (SOFn: marker, length, precision, height, width).
    QByteArray huge = small;
    const qsizetype sof = huge.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    for (qsizetype at : {sof + 5, sof + 7}) {
        huge[at] = char(0xEA); // 0xEA60 = 60000
        huge[at + 1] = char(0x60);
    }
    picture = Sentinel();
    EXPECT_EQ(JpegDecode::DecodeJpeg(huge, picture), JpegStatus::TooLarge);
    EXPECT_EQ(picture, Sentinel());
    // Within the side limit but above the pixel limit: 9000 x 9000.
    for (qsizetype at : {sof + 5, sof + 7}) {
        huge[at] = char(0x23); // 0x2328 = 9000
        huge[at + 1] = char(0x28);
    }
    EXPECT_EQ(JpegDecode::DecodeJpeg(huge, picture), JpegStatus::TooLarge);
    EXPECT_EQ(picture, Sentinel());
}

// A progressive CMYK stream keeps two bytes for every sample of its four
// inks while it is decoded: at 5200 x 5200 that is 206 MiB, refused before
// anything is allocated; the same stream at its own small size is read.
TEST_F(JpegDecodeTest, ProgressiveStreamsNeedingTooMuchMemoryAreRefused) {
    const QByteArray small = Encode(
        64, 32, JCS_CMYK, 4, [](int, int, JSAMPLE* p) { p[0] = p[1] = p[2] = p[3] = 200; }, true);
    QImage picture = Sentinel();
    ASSERT_EQ(JpegDecode::DecodeJpeg(small, picture), JpegStatus::Ok);
    QByteArray large = small;
    const qsizetype sof = large.indexOf(QByteArray("\xFF\xC2", 2));
    ASSERT_GT(sof, 0);
    for (qsizetype at : {sof + 5, sof + 7}) {
        large[at] = char(0x14); // 0x1450 = 5200
        large[at + 1] = char(0x50);
    }
    picture = Sentinel();
    EXPECT_EQ(JpegDecode::DecodeJpeg(large, picture), JpegStatus::TooLarge);
    EXPECT_EQ(picture, Sentinel());
}

// A caller that needs a smaller picture gets the smallest of 1/8, 1/4, 1/2 or
// the full size that still covers what it needs in both directions, with the
// colours where they were.
TEST_F(JpegDecodeTest, DecodesAtTheSizeNeeded) {
    const struct {
        QSize stored, needed, decoded;
    } cases[] = {
        {{256, 256}, {32, 32}, {32, 32}},  // 1/8
        {{200, 120}, {32, 32}, {100, 60}}, // 1/4 leaves 30 rows: not enough
        {{200, 120}, {32, 30}, {50, 30}},  // ... unless 30 are needed
        {{200, 130}, {32, 32}, {50, 33}},  // sizes round up
        {{20, 20}, {32, 32}, {20, 20}},    // smaller than needed: whole
        {{300, 200}, {}, {300, 200}},      // nothing said: whole
        {{300, 200}, {4096, 4096}, {300, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 for %3x%4")
                         .arg(c.stored.width())
                         .arg(c.stored.height())
                         .arg(c.needed.width())
                         .arg(c.needed.height())
                         .toStdString());
        for (const bool progressive : {false, true}) {
            const QByteArray bytes = TwoColourRgb(c.stored.width(), c.stored.height(), qRgb(200, 10, 10),
                                                  qRgb(10, 10, 200), progressive);
            QImage picture;
            ASSERT_EQ(JpegDecode::DecodeJpeg(bytes, picture, JpegDecode::kMaxDecodePixels, c.needed),
                      JpegStatus::Ok);
            EXPECT_EQ(picture.size(), c.decoded);
            EXPECT_LE(Distance(picture.pixel(1, 1), qRgb(200, 10, 10)), 12);
            EXPECT_LE(Distance(picture.pixel(picture.width() - 2, picture.height() - 2), qRgb(10, 10, 200)),
                      12);
        }
    }
}

TEST_F(JpegDecodeTest, FilesAreReadOrReportedUnreadable) {
    const QString good = path(QStringLiteral("photo.jpg"));
    TestSupport::WriteFile(good, TwoColourRgb(20, 10, qRgb(0, 255, 0), qRgb(255, 0, 255)));
    QImage picture;
    EXPECT_EQ(JpegDecode::DecodeJpegFile(good, picture), JpegStatus::Ok);
    EXPECT_EQ(picture.size(), QSize(20, 10));

    picture = Sentinel();
    EXPECT_EQ(JpegDecode::DecodeJpegFile(path(QStringLiteral("missing.jpg")), picture),
              JpegStatus::Unreadable);
    EXPECT_EQ(JpegDecode::DecodeJpegFile(dir(), picture), JpegStatus::Unreadable); // a folder
    const QString text = path(QStringLiteral("text.jpg"));
    TestSupport::WriteFile(text, QByteArray("this is no jpeg"));
    EXPECT_EQ(JpegDecode::DecodeJpegFile(text, picture), JpegStatus::NotJpeg);
    EXPECT_EQ(picture, Sentinel());
}

} // namespace
