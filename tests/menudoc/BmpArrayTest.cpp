// Bitmap arrays and pixel payloads: grid and bitmap conversions, the payload
// bytes (checked against system zlib), the split deflate of large pictures,
// and a table of damaged payloads that must each fail cleanly.
#include "menudoc/BmpArray.h"
#include "tests/menudoc/MenuDocTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QRunnable>
#include <QtEndian>
#include <functional>
#include <zlib.h>

#include <random>

using namespace BmpArrays;
using MenuDocTest::wordsOf;
using TestSupport::Hex;

namespace {

// A picture with gradients and noise, so deflate has real work to do.
QImage photoLike(int w, int h, unsigned seed) {
    // The generator is seeded by the caller, so the same size and seed give the same picture each
    // time; tests rely on this when they build a picture twice or compare separately encoded
    // payloads.
    QImage img(w, h, QImage::Format_RGB32);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Only the low four bits are random. They fill the low half of blue, while x ^ y fills
            // its high half, so neighbouring words differ and do not collapse into long repeats.
            const quint32 noise = rng() & 0x0F;
            // The divisor is held at 1 or more, so a picture one pixel wide or high does not
            // divide by zero. With w = 5, x = 2 gives red 510 / 4 = 127 and x = 4 gives 255. The
            // top byte of the word stays 0.
            line[x] = (quint32(x * 255 / std::max(1, w - 1)) << 16) |
                      (quint32(y * 255 / std::max(1, h - 1)) << 8) | ((x ^ y) & 0xF0) | noise;
        }
    }
    return img;
}

// Reads four bytes without a bounds check, so the caller must make sure that at + 3 still lies
// inside the array.
quint32 le32(const QByteArray& b, int at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// Inflates a zlib stream with system zlib, as an independent check.
QByteArray zlibInflate(const QByteArray& stream, qsizetype size) {
    QByteArray out(size, Qt::Uninitialized);
    // uncompress reads this as the room available and overwrites it with the number of bytes
    // produced. A stream that holds more than size bytes therefore fails instead of running past
    // the buffer.
    uLongf outLen = uLongf(size);
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &outLen,
                   reinterpret_cast<const Bytef*>(stream.constData()), uLong(stream.size())) != Z_OK) {
        // The text stands in for the pixel bytes, so a failed inflate shows up as a mismatch in
        // the caller's comparison.
        return QByteArray("inflate failed");
    }
    // Cut to what really came out, so a stream that is too short differs in length and leftover
    // uninitialized bytes are never compared.
    out.resize(qsizetype(outLen));
    return out;
}

// Encodes by way of the grid, which BitmapToBmpArray makes one column and one row larger than the
// picture. The writer must leave those spare words out for the result to equal ZipPayload.
QByteArray zipPayloadOf(const QImage& img) {
    BmpArray a;
    a.Bitmap = img;
    BitmapToBmpArray(a);
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    // An EXPECT and not an ASSERT, because ASSERT macros return without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(BitmapZipBinaryWrite(buf, a));
    return buf.data();
}

class BmpArrayTest : public TestSupport::QsTest {};

// Pins the byte layout on the smallest useful picture: width at offset 0, height at 4, block
// length at 8, and from 12 the block, which is the unpacked size followed by a zlib stream.
TEST_F(BmpArrayTest, TwoPixelPictureRoundTripAndBlockBytes) {
    QImage img(2, 1, QImage::Format_RGB32);
    reinterpret_cast<quint32*>(img.scanLine(0))[0] = 0x000000FF;
    reinterpret_cast<quint32*>(img.scanLine(0))[1] = 0x0000FF00;
    const QByteArray payload = zipPayloadOf(img);
    EXPECT_EQ(payload.left(8).toHex(), Hex("02000000 01000000").toHex());
    // The block length counts everything behind the three header words, including the four bytes
    // of the unpacked size.
    EXPECT_EQ(qsizetype(le32(payload, 8)), payload.size() - 12);
    // 2 x 1 pixels of 4 bytes make the 8; 78 DA is the zlib header that goes with compression
    // level 9.
    EXPECT_EQ(payload.mid(12, 6).toHex(), Hex("08000000 78DA").toHex());
    // The whole list is compared, so a further trace line from the writer fails here, as does a
    // change in wording or spacing. The check comes before the read, so it covers writing alone.
    EXPECT_EQ(trace.lines, QStringList({"**** BitmapZipBinaryWrite Called, Reading Width and Height **** ",
                                        "**** LWidth: 2 **** ", "**** LHeight: 1 **** "}));

    QBuffer in;
    in.setData(payload);
    in.open(QIODevice::ReadOnly);
    BmpArray b;
    ASSERT_TRUE(BitmapZipBinaryRead(in, b)) << LastPayloadError.toStdString();
    // Grid indexes are column first, then row, both from zero.
    EXPECT_EQ(b.Pixels(0, 0), 0x000000FFu);
    EXPECT_EQ(b.Pixels(1, 0), 0x0000FF00u);
    BmpArrayToBitmap(b);
    EXPECT_EQ(b.Bitmap.size(), QSize(2, 1));
    // The fourth byte is not interpreted, so it is carried through as stored.
    EXPECT_EQ(reinterpret_cast<const quint32*>(b.Bitmap.constScanLine(0))[0], 0x000000FFu);
}

// The source has three bytes per pixel, so the grid can only be right if the depth is converted
// first. The one odd pixel at (2, 1) would expose swapped axes or swapped colour channels.
TEST_F(BmpArrayTest, BitmapToArrayAddsSpareColumnAndRowAndConvertsDepth) {
    QImage rgb24(3, 2, QImage::Format_RGB888);
    rgb24.fill(QColor(0x11, 0x22, 0x33));
    rgb24.setPixelColor(2, 1, QColor(0xAA, 0xBB, 0xCC));
    BmpArray a;
    a.Bitmap = rgb24;
    BitmapToBmpArray(a);
    EXPECT_EQ(a.Width, 3);
    EXPECT_EQ(a.Height, 2);
    EXPECT_EQ(a.Pixels.Cols(), 4);
    EXPECT_EQ(a.Pixels.Rows(), 3);
    // Pixel words: blue in the low byte.
    EXPECT_EQ(a.Pixels(0, 0) & 0xFFFFFF, 0x112233u);
    EXPECT_EQ(a.Pixels(2, 1) & 0xFFFFFF, 0xAABBCCu);
    EXPECT_EQ(a.Pixels(3, 2), 0u); // spare words carry nothing

    // Changes the grid after the conversion, so the bitmap below must be rebuilt from the words
    // and not be the one kept from before. Its size has to follow Width and Height (3 x 2), not
    // the 4 x 3 grid.
    a.Pixels(1, 0) = 0x00010203;
    BmpArrayToBitmap(a);
    EXPECT_EQ(a.Bitmap.format(), QImage::Format_RGB32);
    EXPECT_EQ(a.Bitmap.size(), QSize(3, 2));
    EXPECT_EQ(reinterpret_cast<const quint32*>(a.Bitmap.constScanLine(0))[1], 0x00010203u);
}

// Without a size there is no bitmap. With one, the grid has exactly Width x Height words, unlike
// the grid from BitmapToBmpArray with its spare column and row.
TEST_F(BmpArrayTest, InitGivesGreyBitmapOrNone) {
    BmpArray a;
    InitBmpArray(a);
    EXPECT_TRUE(a.Bitmap.isNull());
    BmpArray b;
    b.Width = 3;
    b.Height = 2;
    InitBmpArray(b);
    EXPECT_EQ(b.Bitmap.size(), QSize(3, 2));
    EXPECT_EQ(b.Bitmap.pixel(2, 1) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(b.Pixels.Cols(), 3);
    EXPECT_EQ(b.Pixels.Rows(), 2);
}

TEST_F(BmpArrayTest, ZipReadSizesGridExactlyAndStopsBehindPayload) {
    const QImage img = photoLike(443, 310, 7);
    const QByteArray payload = zipPayloadOf(img);
    QBuffer in;
    // Foreign bytes on both sides show that the reader starts at the current position and takes no
    // more than its own payload.
    in.setData(QByteArray("ab") + payload + QByteArray("tail"));
    in.open(QIODevice::ReadOnly);
    in.seek(2);
    BmpArray a;
    ASSERT_TRUE(BitmapZipBinaryRead(in, a)) << LastPayloadError.toStdString();
    EXPECT_EQ(a.Pixels.Cols(), 443);
    EXPECT_EQ(a.Pixels.Rows(), 310);
    // 2 bytes in front, 12 of header, then the block length stored at offset 8. A record reader
    // that goes on from here depends on this position.
    EXPECT_EQ(in.pos(), 2 + 12 + qint64(le32(payload, 8)));
    BmpArrayToBitmap(a);
    EXPECT_EQ(wordsOf(a.Bitmap), wordsOf(img));
}

// TakeBitmap gives the very pixels BmpArrayToBitmap gives (the fourth byte
// included), for a grid read from a payload (taken over without a copy) and a
// grid with its spare column and row (copied), and leaves no picture behind.
TEST_F(BmpArrayTest, TakeBitmapGivesTheSamePixelsAndKeepsNoGrid) {
    const QImage img = photoLike(97, 41, 3);
    const struct {
        const char* label;
        std::function<void(BmpArray&)> fill;
    } rows[] = {
        {"read from a payload",
         [&](BmpArray& a) {
             QBuffer in;
             in.setData(zipPayloadOf(img));
             in.open(QIODevice::ReadOnly);
             // ASSERT leaves only this lambda, not the test. A failed read then shows again in the
             // comparisons below.
             ASSERT_TRUE(BitmapZipBinaryRead(in, a));
         }},
        {"made from a bitmap (spare column and row)",
         [&](BmpArray& a) {
             a.Bitmap = img;
             BitmapToBmpArray(a);
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        // Two arrays are filled the same way because TakeBitmap empties the one it is given, so
        // one array could not serve both routes.
        BmpArray copied, taken;
        r.fill(copied);
        r.fill(taken);
        BmpArrayToBitmap(copied);
        const QImage got = TakeBitmap(taken);
        EXPECT_EQ(got.format(), QImage::Format_RGB32);
        EXPECT_EQ(got.size(), img.size());
        EXPECT_EQ(wordsOf(got), wordsOf(copied.Bitmap));
        EXPECT_EQ(taken.Pixels.Cols(), 0);
        EXPECT_TRUE(taken.Bitmap.isNull());
    }
}

// Small pictures are one deflate run: the exact bytes of compress2 at level 9.
// Large ones are split into runs; system zlib must still inflate the block as
// one stream to the same words.
TEST_F(BmpArrayTest, PayloadIsOneLevel9ZlibStreamCheckedBySystemZlib) {
    struct Case {
        const char* label;
        int w, h;
    };
    // At 4 bytes per pixel the cases are 115200, 3145728, 1333332 and 560000 bytes. A line of the
    // last one has 280000 bytes, more than 256 * 1024, so a run boundary has to fall inside a
    // line. That picture is also wider than the reader's limit in the damage table, so it is
    // inflated by system zlib and not read back.
    for (const Case c : {Case{"one run", 240, 120}, Case{"many runs", 1024, 768},
                         Case{"odd width", 1001, 333}, Case{"line above run size", 70000, 2}}) {
        SCOPED_TRACE(c.label);
        const QImage img = photoLike(c.w, c.h, unsigned(c.w));
        const QByteArray payload = ZipPayload(img);
        // Skips width, height and block length. Inside the block the unpacked size is at 0 and the
        // zlib stream at 4.
        const QByteArray block = payload.mid(12);
        ASSERT_EQ(qsizetype(le32(payload, 8)), block.size());
        ASSERT_EQ(le32(block, 0), quint32(c.w * c.h * 4));
        EXPECT_EQ(block.mid(4, 2).toHex(), QByteArray("78da"));
        // uncompress also verifies the checksum at the end of the stream, so the joined runs must
        // carry one that is right for the whole picture.
        EXPECT_EQ(zlibInflate(block.mid(4), c.w * c.h * 4), wordsOf(img));
        EXPECT_EQ(payload, zipPayloadOf(img)) << "the record writer and the batch encoder must agree";
        // Only the 240 x 120 case is this small. Larger pictures are cut into runs, so their bytes
        // need not match a single compress2 call.
        if (c.w * c.h * 4 <= 256 * 1024) {
            // compressBound gives the worst-case size, so compress2 cannot run out of room. It
            // then lowers refLen to the length really used.
            QByteArray ref(qsizetype(compressBound(uLong(c.w * c.h * 4))), Qt::Uninitialized);
            uLongf refLen = uLongf(ref.size());
            const QByteArray words = wordsOf(img);
            compress2(reinterpret_cast<Bytef*>(ref.data()), &refLen,
                      reinterpret_cast<const Bytef*>(words.constData()), uLong(words.size()), 9);
            // Equal bytes, not just equal content: this holds only while the encoder under test
            // makes the same deflate choices as the zlib linked into the test.
            EXPECT_EQ(block.mid(4), ref.left(qsizetype(refLen)));
        }
    }
}

TEST_F(BmpArrayTest, SideBySidePayloadsEqualOneByOne) {
    // Large, empty and small pictures are mixed so that the work finishes at uneven times. Result
    // i must still belong to picture i.
    std::vector<QImage> pics = {photoLike(1024, 768, 1), QImage(), photoLike(21, 9, 2),
                                photoLike(240, 120, 3)};
    const std::vector<QByteArray> batch = ZipPayloads(pics);
    // ASSERT, because the loop below indexes batch by the positions in pics.
    ASSERT_EQ(batch.size(), pics.size());
    for (size_t i = 0; i < pics.size(); ++i) EXPECT_EQ(batch[i], ZipPayload(pics[i])) << i;
    // An empty picture is W = H = 0 with an empty zlib stream, and reads back empty.
    EXPECT_EQ(batch[1].toHex(), Hex("00000000 00000000 0C000000 00000000 78DA 0300 00000001").toHex());
    QBuffer in;
    in.setData(batch[1]);
    in.open(QIODevice::ReadOnly);
    BmpArray a;
    // Zero width and height are valid input to the reader, not damage, as long as the block is
    // complete.
    ASSERT_TRUE(BitmapZipBinaryRead(in, a)) << LastPayloadError.toStdString();
    BmpArrayToBitmap(a);
    EXPECT_TRUE(a.Bitmap.isNull());
}

// Work handed to helper threads is done whatever the pool does with it: a
// helper the pool takes and never runs (no thread could be created), one it
// refuses, or one it runs. Pictures of several runs each, saved and read back.
std::vector<QRunnable*> g_withheld;

TEST_F(BmpArrayTest, HelpersThePoolNeverRunsLeaveNoWorkUndone) {
    struct Row {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything; withheld
        // tasks therefore go into a global list.
        bool (*start)(QThreadPool&, QRunnable*);
    };
    const Row rows[] = {
        {"taken, never run", [](QThreadPool&, QRunnable* task) {
             // Returning true claims that the helper was taken, so the code under test cannot
             // count on it failing to start and has to finish the work itself without waiting for
             // it.
             g_withheld.push_back(task);
             return true;
         }},
        {"refused", [](QThreadPool&, QRunnable*) { return false; }},
        {"run by the pool", nullptr},
    };
    const std::vector<QImage> pics = {photoLike(1024, 768, 4), photoLike(700, 500, 5), photoLike(40, 30, 6)};
    // Encoded before a starter is replaced, so the reference does not depend on the row being
    // tested.
    std::vector<QByteArray> expected;
    for (const QImage& p : pics) expected.push_back(ZipPayload(p));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The last row passes nullptr, which puts the normal pool start back in use.
        SetHelperStarterForTesting(row.start);
        EXPECT_EQ(ZipPayloads(pics), expected);
        std::vector<PendingPayload> pending(pics.size());
        for (size_t i = 0; i < pics.size(); ++i) {
            // This buffer is gone before InflatePendingPayloads runs, so a pending entry must hold
            // what it needs from the stream.
            QBuffer in;
            in.setData(expected[i]);
            in.open(QIODevice::ReadOnly);
            ASSERT_TRUE(ReadPendingPayload(in, pending[i])) << LastPayloadError.toStdString();
        }
        EXPECT_TRUE(InflatePendingPayloads(pending));
        for (size_t i = 0; i < pics.size(); ++i)
            EXPECT_EQ(pending[i].Picture.convertToFormat(QImage::Format_RGB32), pics[i]) << i;
        // Put back before the late tasks run, so the replacement does not reach beyond this row.
        SetHelperStarterForTesting(nullptr);
        // A helper the pool runs late, after its work is done, does nothing.
        for (QRunnable* task : g_withheld) {
            // The test claimed these tasks, so it must run and delete them itself. By now the
            // calls that queued them have returned, so a late run must not touch their data.
            task->run();
            delete task;
        }
        // The pointers are deleted; left in the list, they would be run again in the next row.
        g_withheld.clear();
    }
}

TEST_F(BmpArrayTest, RawPayloadRoundTripAndShortData) {
    const QImage img = photoLike(5, 3, 4);
    BmpArray a;
    a.Bitmap = img;
    BitmapToBmpArray(a);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(BitmapBinaryWrite(out, a));
    const QByteArray raw = out.data();
    // Width and height take 8 bytes and the words 5 * 3 * 4 = 60, so the spare column and row are
    // not written. There is no block length and no compression here.
    EXPECT_EQ(raw.size(), 8 + 5 * 3 * 4);
    EXPECT_EQ(raw.mid(8), wordsOf(img));

    QBuffer in;
    in.setData(raw);
    in.open(QIODevice::ReadOnly);
    BmpArray b;
    ASSERT_TRUE(BitmapBinaryRead(in, b));
    EXPECT_EQ(b.Pixels.Cols(), 5);
    BmpArrayToBitmap(b);
    EXPECT_EQ(wordsOf(b.Bitmap), wordsOf(img));

    QBuffer cut;
    // One byte short, 67 of 68, is the tightest cut: the header is whole and only the last word is
    // incomplete.
    cut.setData(raw.left(raw.size() - 1));
    cut.open(QIODevice::ReadOnly);
    EXPECT_FALSE(BitmapBinaryRead(cut, b));
    EXPECT_FALSE(LastPayloadError.isEmpty());
}

TEST_F(BmpArrayTest, CompressAndDecompressStream) {
    QByteArray data = wordsOf(photoLike(50, 40, 5));
    QBuffer src(&data);
    src.open(QIODevice::ReadOnly);
    // Compressing from here would store 7900 as the size instead of the full 50 * 40 * 4 = 8000,
    // which the size check below would catch.
    src.seek(100); // compresses from the start whatever the position
    QBuffer packed;
    packed.open(QIODevice::ReadWrite);
    ASSERT_TRUE(CompressStream(src, packed));
    EXPECT_EQ(le32(packed.data(), 0), quint32(data.size()));
    EXPECT_EQ(packed.data().mid(4, 2).toHex(), QByteArray("78da"));
    QBuffer unpacked;
    unpacked.open(QIODevice::WriteOnly);
    // Nothing moves packed back to its start in between, so the two calls must work together
    // without a seek by the caller.
    ASSERT_TRUE(DecompressStream(packed, unpacked));
    EXPECT_EQ(unpacked.data(), data);

    QByteArray damaged = packed.data();
    // Offset 20 lies behind the 4 size bytes and the 2 header bytes, so the damage hits the
    // compressed data and is not caught by a header check.
    damaged[20] = char(damaged[20] ^ 0x55);
    QBuffer bad(&damaged);
    bad.open(QIODevice::ReadOnly);
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    EXPECT_FALSE(DecompressStream(bad, sink));
    // Output may be written only once the whole stream has proved good; a reader that wrote as it
    // inflated would leave bytes here.
    EXPECT_TRUE(sink.data().isEmpty());
}

// A valid payload with one field or byte changed.
struct DamageCase {
    const char* label;
    std::function<void(QByteArray&)> damage;
};

TEST_F(BmpArrayTest, DamagedPayloadsFailCleanly) {
    const QByteArray good = ZipPayload(photoLike(16, 8, 9));
    // The true block length, from which a case makes one that is a single byte too long.
    const qint32 l = qint32(le32(good, 8));
    auto put = [](QByteArray& p, int at, quint32 v) { qToLittleEndian(v, p.data() + at); };
    auto zlibOf = [](const QByteArray& data) {
        QByteArray z(qsizetype(compressBound(uLong(data.size()))), Qt::Uninitialized);
        uLongf n = uLongf(z.size());
        compress2(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(data.constData()),
                  uLong(data.size()), 9);
        return z.left(qsizetype(n));
    };
    // W x H = 1 x 1 with a block of the given content.
    auto oneByOne = [&](quint32 u, const QByteArray& stream) {
        // The header is filled in so that the block length always fits the stream given. Only the
        // stored size and the stream can then disagree, and the refusal has to come from
        // inflating.
        QByteArray p(16, 0);
        put(p, 0, 1);
        put(p, 4, 1);
        put(p, 8, quint32(4 + stream.size()));
        put(p, 12, u);
        return p + stream;
    };
    // Offsets in the payload: 0 width, 4 height, 8 block length, 12 unpacked size (16 * 8 * 4 =
    // 512), 16 zlib header, 18 deflate data, and the checksum in the last four bytes. A case that
    // changes one field leaves the others valid, so each is caught by its own rule.
    const DamageCase cases[] = {
        {"truncated block", [](QByteArray& p) { p.chop(5); }},
        {"block length past the data", [&](QByteArray& p) { put(p, 8, quint32(l + 1)); }},
        {"negative block length", [&](QByteArray& p) { put(p, 8, 0xFFFFFFF0u); }},
        {"block length below 4", [&](QByteArray& p) { put(p, 8, 3); }},
        {"wrong stored size", [&](QByteArray& p) { put(p, 12, le32(p, 12) - 4); }},
        {"huge width", [&](QByteArray& p) { put(p, 0, 0x40000000u); }},
        {"width just above the limit", [&](QByteArray& p) { put(p, 0, 16385); }},
        {"negative height", [&](QByteArray& p) { put(p, 4, 0xFFFFFFFFu); }},
        {"16384 x 16384 from a few bytes",
         [&](QByteArray& p) {
             // Width, height and unpacked size agree here (16384 * 16384 * 4 = 1073741824), so
             // comparing the fields with each other does not reveal the damage; the short stream
             // must.
             put(p, 0, 16384);
             put(p, 4, 16384);
             put(p, 12, 16384u * 16384u * 4u);
         }},
        {"damaged zlib header", [](QByteArray& p) { p[17] = char(0xFF); }},
        {"damaged deflate data", [](QByteArray& p) { p[30] = char(p[30] ^ 0xA5); }},
        {"wrong checksum", [](QByteArray& p) { p[p.size() - 1] = char(p[p.size() - 1] ^ 1); }},
        {"stream holds more than U", [&](QByteArray& p) { p = oneByOne(4, zlibOf(QByteArray(8, 'x'))); }},
        {"stream holds fewer than U", [&](QByteArray& p) { p = oneByOne(4, zlibOf(QByteArray(2, 'x'))); }},
        {"stream cut inside the block",
         [&](QByteArray& p) { p = oneByOne(4, zlibOf(QByteArray(4, 'x')).left(6)); }},
        {"header only", [](QByteArray& p) { p = p.left(11); }},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.label);
        QByteArray p = good;
        c.damage(p);
        QBuffer in(&p);
        in.open(QIODevice::ReadOnly);
        BmpArray a;
        // Known contents that differ from the payload's 16 x 8, so a reader that resized or filled
        // the array before it was sure of the data would be noticed.
        a.Pixels.SetSize(2, 2);
        a.Pixels(1, 1) = 42;
        a.Width = 2;
        a.Height = 2;
        EXPECT_FALSE(BitmapZipBinaryRead(in, a));
        EXPECT_FALSE(LastPayloadError.isEmpty());
        EXPECT_EQ(a.Width, 2);
        EXPECT_EQ(a.Pixels(1, 1), 42u) << "a refused payload leaves the array as it was";
        // The reader into a picture refuses the same payloads, stops at the
        // same place and leaves the picture as it was.
        const QString why = LastPayloadError;
        QBuffer again(&p);
        again.open(QIODevice::ReadOnly);
        QImage picture = photoLike(3, 2, 1);
        // QImage gives a changed picture a new cache key, so an equal key shows that it was
        // neither written to nor replaced.
        const qint64 key = picture.cacheKey();
        EXPECT_FALSE(BitmapZipBinaryReadImage(again, picture));
        EXPECT_EQ(LastPayloadError, why);
        EXPECT_EQ(again.pos(), in.pos());
        EXPECT_EQ(picture.cacheKey(), key);
    }
}

TEST_F(BmpArrayTest, PayloadCutAtEveryByteFails) {
    const QByteArray good = ZipPayload(photoLike(6, 5, 11));
    // Runs from no bytes at all to one byte short; the full length is left out because it is
    // valid. The cuts fall in each header field, the stream and its checksum.
    for (qsizetype n = 0; n < good.size(); ++n) {
        QByteArray p = good.left(n);
        QBuffer in(&p);
        in.open(QIODevice::ReadOnly);
        BmpArray a;
        EXPECT_FALSE(BitmapZipBinaryRead(in, a)) << "cut at " << n;
        QBuffer again(&p);
        again.open(QIODevice::ReadOnly);
        QImage picture;
        EXPECT_FALSE(BitmapZipBinaryReadImage(again, picture)) << "cut at " << n;
    }
}

// Inflated straight into a picture, a payload gives the picture the grid and
// BmpArrayToBitmap give, and the stream stands behind it: one-run and
// many-run pictures, odd widths, one row, one column, and an empty picture.
TEST_F(BmpArrayTest, PayloadReadIntoAPictureEqualsTheGridRoute) {
    const QImage pictures[] = {photoLike(1, 1, 1),    photoLike(21, 9, 2),   photoLike(1023, 767, 3),
                               photoLike(4093, 1, 4), photoLike(1, 3001, 5), QImage()};
    // The payloads lie back to back, so a reader that stops one byte early or late spoils the next
    // picture as well.
    QByteArray stream;
    for (const QImage& picture : pictures) stream += ZipPayload(picture);
    stream += "behind";
    // Both buffers read the same bytes but keep their own positions, which lets the two routes be
    // compared after each picture.
    QBuffer grid(&stream), direct(&stream);
    grid.open(QIODevice::ReadOnly);
    direct.open(QIODevice::ReadOnly);
    for (const QImage& picture : pictures) {
        SCOPED_TRACE(testing::Message() << picture.width() << " x " << picture.height());
        BmpArray a;
        ASSERT_TRUE(BitmapZipBinaryRead(grid, a)) << LastPayloadError.toStdString();
        BmpArrayToBitmap(a);
        // Starts as a 2 x 2 picture, so a successful read must replace old contents, even when the
        // payload is the empty picture.
        QImage got = photoLike(2, 2, 9);
        ASSERT_TRUE(BitmapZipBinaryReadImage(direct, got)) << LastPayloadError.toStdString();
        EXPECT_EQ(direct.pos(), grid.pos());
        EXPECT_EQ(got.isNull(), picture.isNull());
        EXPECT_EQ(got.format(), a.Bitmap.format());
        EXPECT_EQ(got.size(), picture.size());
        // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of pixel words.
        EXPECT_TRUE(wordsOf(got) == wordsOf(a.Bitmap) && wordsOf(got) == wordsOf(picture));
    }
    EXPECT_EQ(direct.readAll(), QByteArray("behind"));
}

} // namespace
