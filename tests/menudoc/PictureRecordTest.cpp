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

QImage filled(int w, int h, quint32 seed) {
    return MenuDocTest::wordPicture(
        w, h, [seed](int x, int y) { return (seed * 2654435761u) ^ quint32(x * 977 + y * 131); });
}

class PictureRecord : public MenuDocTest::RecordFileTest {
protected:
    QByteArray write(const std::function<void()>& body) { return writeRecords(body, "p.bin"); }
};

TEST_F(PictureRecord, BoxPictureRecordBytesAndTraces) {
    const QImage box = filled(21, 9, 3);
    const QByteArray bytes = write([&] { SetRecordPic(1, 21, 2, 0, box, "menu.qmf", false); });
    EXPECT_EQ(bytes.left(16).toHex(), Hex("05 01 15 02 00000000 15000000 09000000").toHex());
    const qint32 l = qFromLittleEndian<qint32>(bytes.constData() + 16);
    EXPECT_EQ(bytes.size(), 20 + l);
    EXPECT_EQ(bytes.mid(20, 6).toHex(), Hex("F4020000 78DA").toHex()); // U = 21 * 9 * 4 = 756
    EXPECT_EQ(trace.lines,
              QStringList({"**** SetRecordPic Called for type 1, number 21, bState 2, intFrame 0 **** ",
                           "**** BitmapZipBinaryWrite Called, Reading Width and Height **** ",
                           "**** LWidth: 21 **** ", "**** LHeight: 9 **** "}));
}

TEST_F(PictureRecord, PrecomputedPayloadWritesTheSameRecord) {
    for (const QSize size : {QSize(21, 9), QSize(1024, 768)}) {
        const QImage img = filled(size.width(), size.height(), 8);
        const QByteArray one = write([&] { SetRecordPic(1, 4, 1, 0, img, "m.qmf", false); });
        const QStringList traceOne = trace.lines;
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
        SetRecordPic(1, 1, 0, 0, stored.copy(0, 0, 3, 2), "m.qmf", true); // raw payload
    }));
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
    EXPECT_EQ(BytesLeft(), 0);
}

TEST_F(PictureRecord, WrongKindLeavesBitmapAndConsumesOneByte) {
    openForReading(write([] { BinWriteRecord(rkString, 0, "picture?"); }));
    const QImage before = filled(4, 4, 1);
    QImage bitmap = before;
    EXPECT_FALSE(GetRecordPic(bitmap, false));
    EXPECT_EQ(BinError, 1);
    EXPECT_TRUE(sameWords(bitmap, before));
    EXPECT_EQ(MenuStream->pos(), 1);
}

// Link records are never written; one met on reading is stepped over with
// its name (a length word and the bytes), leaving the picture as it was.
TEST_F(PictureRecord, LinkRecordIsSkippedInStep) {
    const QImage next = filled(3, 3, 2);
    QByteArray bytes =
        Hex("05 01 15 00 FFFFFFFF 00000000 00000000 04000000 07000000") + QByteArray("pic.bmp");
    bytes += write([&] { SetRecordPic(1, 21, 1, 0, next, "m.qmf", false); });
    openForReading(bytes);
    const QImage before = filled(2, 2, 9);
    QImage bitmap = before;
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
    qToLittleEndian<quint32>(8 * 4 * 4 + 4, wrongU.data() + 20);
    QByteArray hugeW = good;
    qToLittleEndian<quint32>(0x7FFFFFFF, hugeW.data() + 8);
    QByteArray negativeL = good;
    qToLittleEndian<qint32>(-1, negativeL.data() + 16);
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
