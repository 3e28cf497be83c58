// Picture records: record bytes and traces, reading into a bitmap of another
// size, wrong kinds, link records, and damaged payloads inside a record.
#include "menudoc/PictureRecords.h"
#include "tests/menudoc/MenuDocTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QtEndian>

using namespace RecordStream;
using TestSupport::Hex;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace {

using MenuDocTest::sameWords;

// The word at (x, y) depends only on the seed and the position, so a test can rebuild a picture
// instead of keeping it. The multiplier is odd, so two different seeds already give different
// words at (0, 0).
QImage filled(int w, int h, quint32 seed) {
    return MenuDocTest::wordPicture(
        w, h, [seed](int x, int y) { return (seed * 2654435761u) ^ quint32(x * 977 + y * 131); });
}

class PictureRecord : public MenuDocTest::RecordFileTest {
protected:
    // Every call uses the name p.bin, so keep the returned bytes, not the file, when a test writes
    // more than once.
    QByteArray write(const std::function<void()>& body) { return writeRecords(body, "p.bin"); }
};

TEST_F(PictureRecord, BoxPictureRecordBytesAndTraces) {
    const QImage box = filled(21, 9, 3);
    const QByteArray bytes = write([&] { SetRecordPic(1, 21, 2, 0, box, "menu.qmf", false); });
    // In order: kind 05, type 1, number 0x15 = 21, state 2, then the frame, width 21 and height 9
    // as little-endian 32-bit words. The tests below patch these offsets: width at 8, height at
    // 12.
    EXPECT_EQ(bytes.left(16).toHex(), Hex("05 01 15 02 00000000 15000000 09000000").toHex());
    // The word at offset 16 counts the block behind it, so the whole record is 16 + 4 + l bytes
    // long.
    const qint32 l = qFromLittleEndian<qint32>(bytes.constData() + 16);
    EXPECT_EQ(bytes.size(), 20 + l);
    // The block opens with its unpacked byte count, 0x02F4 = 756, and the zlib stream follows; 78
    // DA is the zlib header for best compression.
    EXPECT_EQ(bytes.mid(20, 6).toHex(), Hex("F4020000 78DA").toHex()); // U = 21 * 9 * 4 = 756
    EXPECT_EQ(trace.lines,
              QStringList({"**** SetRecordPic Called for type 1, number 21, bState 2, intFrame 0 **** ",
                           "**** BitmapZipBinaryWrite Called, Reading Width and Height **** ",
                           "**** LWidth: 21 **** ", "**** LHeight: 9 **** "}));
}

TEST_F(PictureRecord, PrecomputedPayloadWritesTheSameRecord) {
    // The second size gives 1024 * 768 * 4 = 3145728 bytes before packing, so the match is also
    // checked on a payload far larger than the box picture's 756 bytes.
    for (const QSize size : {QSize(21, 9), QSize(1024, 768)}) {
        const QImage img = filled(size.width(), size.height(), 8);
        const QByteArray one = write([&] { SetRecordPic(1, 4, 1, 0, img, "m.qmf", false); });
        const QStringList traceOne = trace.lines;
        // The trace keeps growing across writes; without this clear the second list would hold the
        // lines of both.
        trace.lines.clear();
        const QByteArray two =
            write([&] { SetRecordPicPayload(1, 4, 1, 0, img, BmpArrays::ZipPayload(img)); });
        EXPECT_EQ(one, two);
        EXPECT_EQ(traceOne, trace.lines);
        trace.lines.clear();
    }
}

TEST_F(PictureRecord, ReadingTakesTheStoredSizeAndPixels) {
    const QImage stored = filled(134, 31, 5);
    openForReading(write([&] {
        SetRecordPic(1, 0, 0, 0, stored, "m.qmf", false);
        // The reader has to be told the same raw flag as the writer: false and true here, false
        // and true again in the two GetRecordPic calls below.
        SetRecordPic(1, 1, 0, 0, stored.copy(0, 0, 3, 2), "m.qmf", true); // raw payload
    }));
    // Starts with another size and a solid colour, so a read that kept the old dimensions or left
    // pixels unwritten would show.
    QImage bitmap(16, 16, QImage::Format_ARGB32);
    bitmap.fill(Qt::red);
    EXPECT_TRUE(GetRecordPic(bitmap, false));
    EXPECT_EQ(bitmap.size(), QSize(134, 31));
    EXPECT_EQ(bitmap.depth(), 32);
    EXPECT_TRUE(sameWords(bitmap, stored));
    QImage small;
    EXPECT_TRUE(GetRecordPic(small, true));
    EXPECT_TRUE(sameWords(small, stored.copy(0, 0, 3, 2)));
    EXPECT_EQ(BinError, 0);
    // Nothing left over means that both records, packed and raw, were consumed to their exact
    // ends.
    EXPECT_EQ(BytesLeft(), 0);
}

TEST_F(PictureRecord, WrongKindLeavesBitmapAndConsumesOneByte) {
    openForReading(write([] { BinWriteRecord(rkString, 0, "picture?"); }));
    const QImage before = filled(4, 4, 1);
    QImage bitmap = before;
    EXPECT_FALSE(GetRecordPic(bitmap, false));
    EXPECT_EQ(BinError, 1);
    EXPECT_TRUE(sameWords(bitmap, before));
    // Only the kind byte has gone. The rest of the string record is still ahead, so the stream
    // does not stand at the start of a record after this failure.
    EXPECT_EQ(MenuStream->pos(), 1);
}

// Link records are never written; one met on reading is stepped over with
// its name (a length word and the bytes), leaving the picture as it was.
TEST_F(PictureRecord, LinkRecordIsSkippedInStep) {
    const QImage next = filled(3, 3, 2);
    // The frame word is -1 and both sides are 0. The word 4 at offset 16 reaches just past the
    // name length 7, so the seven name bytes must be skipped as well before the next record starts
    // at offset 31.
    QByteArray bytes =
        Hex("05 01 15 00 FFFFFFFF 00000000 00000000 04000000 07000000") + QByteArray("pic.bmp");
    bytes += write([&] { SetRecordPic(1, 21, 1, 0, next, "m.qmf", false); });
    openForReading(bytes);
    const QImage before = filled(2, 2, 9);
    QImage bitmap = before;
    // Stepping over a link counts as success, so a true result does not prove that the bitmap was
    // replaced.
    EXPECT_TRUE(GetRecordPic(bitmap, false));
    EXPECT_TRUE(sameWords(bitmap, before));
    EXPECT_TRUE(GetRecordPic(bitmap, false));
    EXPECT_TRUE(sameWords(bitmap, next));
    EXPECT_EQ(BinError, 0);
}

TEST_F(PictureRecord, DamagedRecordsSetBinErrorAndKeepBitmap) {
    const QByteArray good = write([&] { SetRecordPic(1, 1, 0, 0, filled(8, 4, 3), "m.qmf", false); });
    struct Case {
        const char* label;
        QByteArray bytes;
    };
    QByteArray wrongU = good;
    // Offset 20 is the unpacked size: 132 is stored where 8 x 4 pixels need 128, while the packed
    // data stays intact.
    qToLittleEndian<quint32>(8 * 4 * 4 + 4, wrongU.data() + 20);
    QByteArray hugeW = good;
    qToLittleEndian<quint32>(0x7FFFFFFF, hugeW.data() + 8);
    QByteArray negativeL = good;
    qToLittleEndian<qint32>(-1, negativeL.data() + 16);
    // The last two rows are link heads: one gives its name length as -1, the other claims 16 bytes
    // with a single one present.
    const Case cases[] = {
        {"truncated block", good.left(good.size() - 3)},
        {"wrong U", wrongU},
        {"huge W", hugeW},
        {"negative L", negativeL},
        {"cut inside the head", good.left(6)},
        {"link with negative name length", Hex("05 01 15 00 FFFFFFFF 00000000 00000000 04000000 FFFFFFFF")},
        {"link name past the end", Hex("05 01 15 00 FFFFFFFF 00000000 00000000 04000000 10000000 41")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BinFileClose();
        // Cleared by hand for each case, so the 1 expected below can only come from this case's
        // own read.
        BinError = 0;
        openForReading(c.bytes);
        const QImage before = filled(2, 2, 4);
        QImage bitmap = before;
        EXPECT_FALSE(GetRecordPic(bitmap, false));
        EXPECT_EQ(BinError, 1);
        EXPECT_TRUE(sameWords(bitmap, before));
    }
}

} // namespace

namespace {

// A picture record whose head claims w x h, with a block of blockLength
// bytes (zeros behind U = 4 x w x h) that no reader gets to inflate.
QByteArray oversizedRecord(qint32 w, qint32 h, qint32 blockLength) {
    QByteArray r = Hex("05 01 00 00 00000000");
    QByteArray head(12, 0);
    qToLittleEndian<qint32>(w, head.data());
    qToLittleEndian<qint32>(h, head.data() + 4);
    qToLittleEndian<qint32>(blockLength, head.data() + 8);
    QByteArray block(blockLength, 0);
    // The product is taken in 64 bits and then cut to 32, so -3 x 10 stores -120 as 4294967176
    // without signed overflow. The word overwrites the first four block bytes, so blockLength must
    // be at least 4.
    qToLittleEndian<quint32>(quint32(quint64(qint64(w) * h * 4)), block.data());
    return r + head + block;
}

// A picture refused for its size alone is stepped over: the pictures behind
// it are read as stored (the later button and box pictures of a menu).
TEST_F(PictureRecord, OversizedPictureIsRefusedAndSkippedInStep) {
    const QImage next = filled(5, 3, 6);
    const QByteArray after = write([&] { SetRecordPic(1, 2, 0, 0, next, "m.qmf", false); });
    struct Case {
        const char* label;
        qint32 w, h;
    };
    // 8 x 4097 is a mere 32776 pixels: it is the side that is refused, one past the 4096 that
    // LargestSideIsAccepted reads.
    const Case cases[] = {
        {"negative width", -3, 10},
        {"width 20000", 20000, 10},
        {"height just above the side limit", 8, 4097},
        {"16384 x 16384", 16384, 16384},
        {"negative height", 10, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BinFileClose();
        BinError = 0;
        // The block length of 64 is true even though the size is not, and that lets the reader
        // find the record behind it.
        openForReading(oversizedRecord(c.w, c.h, 64) + after);
        const QImage before = filled(2, 2, 4);
        QImage bitmap = before;
        EXPECT_FALSE(GetRecordPic(bitmap, false));
        EXPECT_EQ(BinError, 1);
        EXPECT_TRUE(sameWords(bitmap, before));
        // BinError has not been cleared since the refusal, so this also shows that an error
        // already set does not stop later reads.
        EXPECT_TRUE(GetRecordPic(bitmap, false)) << "the next record is read in step";
        EXPECT_TRUE(sameWords(bitmap, next));
        EXPECT_EQ(BytesLeft(), 0);
    }
}

TEST_F(PictureRecord, LargestSideIsAccepted) {
    const QImage wide = filled(4096, 1, 3);
    openForReading(write([&] { SetRecordPic(1, 0, 0, 0, wide, "m.qmf", false); }));
    QImage bitmap;
    EXPECT_TRUE(GetRecordPic(bitmap, false));
    EXPECT_TRUE(sameWords(bitmap, wide));
}

// The pictures of one file share one allowance of pixels: a picture that
// would go beyond it is refused (and skipped), and opening a file starts a
// new allowance.
TEST_F(PictureRecord, PicturesOfOneFileShareOnePixelAllowance) {
    // The areas are 64, 64 and 4 pixels, which the allowance of 100 set below is chosen to fit.
    const QImage a = filled(8, 8, 1), b = filled(8, 8, 2), c = filled(2, 2, 3);
    const QByteArray bytes = write([&] {
        SetRecordPic(1, 0, 0, 0, a, "m.qmf", false);
        SetRecordPic(1, 1, 0, 0, b, "m.qmf", false);
        SetRecordPic(1, 1, 1, 0, c, "m.qmf", false);
    });
    openForReading(bytes);
    EXPECT_EQ(PictureAreaLeft, BmpArrays::kMaxFileArea) << "opening a file starts a new allowance";
    PictureAreaLeft = 100;
    QImage bitmap;
    EXPECT_TRUE(GetRecordPic(bitmap, false));
    // 100 - 64 = 36, too little for the second picture's 64. The refusal takes nothing off, so the
    // third leaves 36 - 4 = 32.
    EXPECT_EQ(PictureAreaLeft, 36);
    EXPECT_FALSE(GetRecordPic(bitmap, false)) << "64 more pixels than are left";
    EXPECT_EQ(BinError, 1);
    EXPECT_TRUE(sameWords(bitmap, a));
    EXPECT_TRUE(GetRecordPic(bitmap, false)) << "a small one behind it still fits";
    EXPECT_TRUE(sameWords(bitmap, c));
    EXPECT_EQ(PictureAreaLeft, 32);
    BinFileClose();
    // The allowance stood at 32 before this second opening, so the full value can only come from
    // opening the file.
    openForReading(bytes);
    EXPECT_EQ(PictureAreaLeft, BmpArrays::kMaxFileArea);
}

} // namespace
