// Typed record stream: byte layout of each kind, wrong kinds, short data,
// the font block, and the safe overwrite of an existing file.
#include "menudoc/AnsiCodePage.h"
#include "tests/menudoc/MenuDocTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <csignal>
#include <sys/resource.h>

using namespace RecordStream;
using TestSupport::Hex;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace {

// writeRecords() writes into "r.bin", which some tests reopen by name.
class RecordStreamTest : public MenuDocTest::RecordFileTest {};

// The number kinds take value and the string kind takes text, which is UTF-8; bytes is the
// expected record in hex, where spaces only group the digits.
struct RecordCase {
    const char* label;
    quint8 kind;
    qint32 value;
    const char* text;
    const char* bytes;
};

TEST_F(RecordStreamTest, RecordBytesByKind) {
    // A record is a kind byte, a little-endian 32-bit size and the value. The integer kind states
    // size 2 but carries four value bytes, so its size word cannot be used to step over it. For
    // strings the size counts code page bytes: the 1252 row is nine bytes in UTF-8 but six in the
    // record.
    const RecordCase cases[] = {
        {"integer -1", rkInteger, -1, "", "02 02000000 FFFFFFFF"},
        {"long 10", rkLong, 10, "", "03 04000000 0A000000"},
        {"empty string", rkString, 0, "", "04 00000000"},
        {"byte 0", rkByte, 0, "", "01 01000000 00"},
        {"byte keeps low byte", rkByte, 0x1FF, "", "01 01000000 FF"},
        {"string in 1252", rkString, 0, "caf\xC3\xA9 \xE2\x82\xAC", "04 06000000 636166E92080"},
        {"no code becomes ?", rkString, 0, "\xE4\xB8\xAD", "04 01000000 3F"},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.label);
        const QByteArray got =
            writeRecords([&] { BinWriteRecord(c.kind, c.value, QString::fromUtf8(c.text)); });
        EXPECT_EQ(got.toHex(), Hex(c.bytes).toHex());
        EXPECT_EQ(BinError, 0);
    }
}

TEST_F(RecordStreamTest, ReadsBackEveryKind) {
    writeRecords([] {
        // This value does not fit in 16 bits, so it comes back whole only if all four value bytes
        // are written and read, whatever the size word 2 suggests.
        BinWriteRecord(rkInteger, -123456);
        BinWriteRecord(rkLong, 0x00FF8040);
        // The literal is split before the A because a hex escape takes in every hex digit that
        // follows; joined, \x9CA would be one escape too large for a char.
        BinWriteRecord(rkString, 0,
                       QString::fromUtf8("Men\xC3\xBC \xE2\x80\x9C"
                                         "A\xE2\x80\x9D\xC2\xB6x"));
        BinWriteRecord(rkByte, 7);
        BinWriteEnd();
    });
    // Mode 0 opens for reading and mode 1 for writing. The reads below must follow the order of
    // the writes, since each one accepts just its own kind.
    ASSERT_TRUE(BinFileOpen("r.bin", dir(), 0, false));
    EXPECT_EQ(BinReadInteger(), -123456);
    EXPECT_EQ(BinReadLong(), 0x00FF8040);
    EXPECT_EQ(BinReadString(), QString::fromUtf8("Men\xC3\xBC \xE2\x80\x9C"
                                                 "A\xE2\x80\x9D\xC2\xB6x"));
    EXPECT_EQ(BinReadByte(), 7);
    EXPECT_EQ(BinError, 0);
}

TEST_F(RecordStreamTest, WrongKindConsumesOneByteAndSetsError) {
    openForReading(Hex("04 03000000 414243"));
    EXPECT_EQ(BinReadInteger(), 0);
    EXPECT_EQ(BinError, 1);
    // The size and the text are not skipped, so the stream is out of step with the records after a
    // wrong kind.
    EXPECT_EQ(MenuStream->pos(), 1);
    // Kind 2 where a long stands is refused too: the kinds are not interchangeable.
    BinError = 0;
    openForReading(Hex("02 02000000 05000000"));
    EXPECT_EQ(BinReadLong(), 0);
    EXPECT_EQ(BinError, 1);
}

TEST_F(RecordStreamTest, ShortAndDamagedRecordsGiveEmptyValues) {
    struct Case {
        const char* label;
        const char* bytes;
        bool asString;
    };
    // The first row claims 16 bytes and holds two; the second claims 0x7FFFFFFF and holds one. A
    // length of -1 is the exception: it reads as an empty string and sets no error.
    const Case cases[] = {
        {"string length past end", "04 10000000 4142", true},
        {"huge string length", "04 FFFFFF7F 41", true},
        {"negative length is empty, no error", "04 FFFFFFFF", true},
        {"integer cut in value", "02 02000000 FF", false},
        {"integer cut in size word", "02 02", false},
        {"nothing at all", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BinError = 0;
        openForReading(Hex(c.bytes));
        if (c.asString) {
            EXPECT_EQ(BinReadString(), QString());
        } else {
            EXPECT_EQ(BinReadInteger(), 0);
        }
        // The expected error hangs on the wording of the label: a row whose label starts with
        // "negative" expects none, so renaming a row can change what is tested.
        const bool expectError = QByteArray(c.label).startsWith("negative") ? false : true;
        EXPECT_EQ(BinError, expectError ? 1 : 0);
        BinFileClose();
    }
}

TEST_F(RecordStreamTest, FontBlockRoundTripAndAlignmentRule) {
    FontInfo written;
    written.Name = "Verdana";
    written.Size = 14;
    written.Bold = true;
    written.Underline = true;
    written.Alignment = 1;
    written.Color = 0x00336699;
    writeRecords([&] { BinWriteFont(written); });
    ASSERT_TRUE(BinFileOpen("r.bin", dir(), 0, false));
    FontInfo read;
    read.Italic = true; // cleared by the block's 0
    BinReadFont(read);
    EXPECT_EQ(BinError, 0);
    EXPECT_EQ(read.Name, "Verdana");
    EXPECT_EQ(read.Size, 14);
    EXPECT_TRUE(read.Bold);
    EXPECT_FALSE(read.Italic);
    EXPECT_TRUE(read.Underline);
    EXPECT_EQ(read.Alignment, 1);
    EXPECT_EQ(read.Color, 0x00336699u);
    BinFileClose();

    // Only -1 sets a style; alignment 7 leaves the alignment as it was.
    writeRecords([] {
        // Written out by hand in the block's order: name, size, bold, italic, underline,
        // alignment, colour. Bold gets 1 and italic -1, to show that a nonzero value other than -1
        // does not turn a style on.
        BinWriteRecord(rkString, 0, "Arial");
        BinWriteRecord(rkLong, 9);
        BinWriteRecord(rkInteger, 1);
        BinWriteRecord(rkInteger, -1);
        BinWriteRecord(rkInteger, 0);
        BinWriteRecord(rkInteger, 7);
        BinWriteRecord(rkLong, 0);
    });
    ASSERT_TRUE(BinFileOpen("r.bin", dir(), 0, false));
    FontInfo other;
    // Set beforehand so that the refused 7 can be seen to leave this 2 alone, not to store a value
    // of its own.
    other.Alignment = 2;
    BinReadFont(other);
    EXPECT_FALSE(other.Bold);
    EXPECT_TRUE(other.Italic);
    EXPECT_EQ(other.Alignment, 2);
}

TEST_F(RecordStreamTest, OverwriteQuestions) {
    const QByteArray old = "old content";
    struct Case {
        const char* label;
        bool readOnly;
        bool confirm;
        // The replies for the dialogs in the order they are asked; questions says how many dialogs
        // must appear, so a superfluous one fails the row too.
        std::vector<int> answers;
        bool opens;
        size_t questions;
    };
    const Case cases[] = {
        {"confirm, Yes", false, true, {Utils::mrYes}, true, 1},
        {"confirm, No", false, true, {Utils::mrNo}, false, 1},
        {"confirm, Cancel", false, true, {Utils::mrCancel}, false, 1},
        {"no confirm, writable", false, false, {}, true, 0},
        {"no confirm, read-only asks anyway, No", true, false, {Utils::mrNo}, false, 1},
        {"no confirm, read-only, Yes", true, false, {Utils::mrYes}, true, 1},
        {"confirm and read-only, Yes Yes", true, true, {Utils::mrYes, Utils::mrYes}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        box.asked.clear();
        BinError = 0;
        const QString p = path("m.qmf");
        QFile::remove(p);
        WriteFile(p, old);
        if (c.readOnly) QFile::setPermissions(p, QFile::ReadOwner);
        // The replies are queued before the open, because the dialogs are asked and answered
        // inside BinFileOpen.
        for (int a : c.answers) box.answer(a);
        const bool opened = BinFileOpen("m.qmf", dir(), 1, c.confirm);
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(box.asked.size(), c.questions);
        if (opened) {
            BinWriteRecord(rkInteger, 1);
            BinFileClose();
            // The nine bytes are the whole file: the old content, which was longer, leaves no tail
            // behind.
            EXPECT_EQ(ReadFile(p).toHex(), Hex("02 02000000 01000000").toHex());
            EXPECT_EQ(BinError, 0);
        } else {
            EXPECT_EQ(BinError, 1);
            EXPECT_EQ(ReadFile(p), old);
            EXPECT_FALSE(MenuStream);
        }
        // Gives the owner write permission back, so a row that left the file read-only does not
        // hinder the next one or the clean-up.
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
    }
    ASSERT_GE(box.asked.size(), 1u);
    EXPECT_EQ(box.asked.back().caption, "Test Title");
}

TEST_F(RecordStreamTest, QuestionsUseTheExactTexts) {
    const QString p = path("m.qmf");
    WriteFile(p, "x");
    QFile::setPermissions(p, QFile::ReadOwner);
    // The order matters: Yes goes to the overwrite question and No to the read-only one, which is
    // asked only after the first is accepted. The No alone makes the open fail.
    box.answer(Utils::mrYes);
    box.answer(Utils::mrNo);
    EXPECT_FALSE(BinFileOpen("m.qmf", dir(), 1, true));
    ASSERT_EQ(box.asked.size(), 2u);
    EXPECT_EQ(box.asked[0].text, "File exists, do you wish to overwrite it?");
    EXPECT_EQ(box.asked[0].type, Utils::mtConfirmation);
    EXPECT_EQ(box.asked[0].buttons, Utils::mbYesNoCancel);
    EXPECT_EQ(box.asked[1].text,
              "The menu file is marked as Read Only, would you like to save to it anyway?");
    QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(RecordStreamTest, FailedSaveLeavesTheOldFileWhole) {
    const QString p = path("m.qmf");
    const QByteArray old = QByteArray(5000, 'k');
    WriteFile(p, old);
    ASSERT_TRUE(BinFileOpen("m.qmf", dir(), 1, false));
    // The disc fills up midway: the process may not grow a file past 8000 bytes.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Passing the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that the stream can report.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard limit stays, so the saved value can be put back
    // without special rights.
    small.rlim_cur = 8000;
    setrlimit(RLIMIT_FSIZE, &small);
    // Each record takes 1 + 4 + 100 = 105 bytes, so a hundred make 10500 and cross the limit of
    // 8000 on the way.
    for (int i = 0; i < 100; ++i) BinWriteRecord(rkString, 0, QString(100, 'w'));
    // Closed while the limit still holds, so that whatever the close has yet to write meets the
    // full disc too.
    BinFileClose();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(BinError, 1);
    EXPECT_EQ(ReadFile(p), old);
    // Hidden names are counted as well, so a temporary file left beside m.qmf would make this 2.
    EXPECT_EQ(QDir(dir()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Records gathered in memory reach the file in the order written, small
// ones around a write larger than what is gathered at once included; a disc
// that fills up while they are gathered still fails the save and keeps the
// old file.
TEST_F(RecordStreamTest, GatheredWritesKeepOrderAndFailures) {
    const QByteArray large(100 * 1024, 'L');
    const auto writeAll = [&] {
        for (int i = 0; i < 300; ++i) BinWriteRecord(rkLong, i);
        // Raw bytes go out with no kind or size in front. The 102400 bytes stand between 2700
        // bytes of long records and the short strings, so any write that overtook another would
        // change the file.
        WriteRaw(large.constData(), large.size());
        for (int i = 0; i < 300; ++i) BinWriteRecord(rkString, 0, QString::number(i));
        BinWriteEnd();
    };
    ASSERT_TRUE(BinFileOpen("plain.bin", dir(), 1, false));
    writeAll();
    BinFileClose();
    ASSERT_TRUE(BinFileOpen("gathered.bin", dir(), 1, false));
    {
        // The inner block ends the gathering before BinFileClose runs; with both in one scope the
        // guard would outlive the open file.
        const GatheredWrites gathered;
        writeAll();
    }
    BinFileClose();
    EXPECT_EQ(BinError, 0);
    const QByteArray plain = ReadFile(path("plain.bin"));
    // Guards the comparison below, which two empty or cut-off files would also pass.
    ASSERT_GT(plain.size(), large.size());
    EXPECT_TRUE(ReadFile(path("gathered.bin")) == plain);

    const QByteArray old(5000, 'k');
    WriteFile(path("full.bin"), old);
    ASSERT_TRUE(BinFileOpen("full.bin", dir(), 1, false));
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 8000;
    setrlimit(RLIMIT_FSIZE, &small);
    {
        const GatheredWrites gathered;
        for (int i = 0; i < 100; ++i) BinWriteRecord(rkString, 0, QString(100, 'w'));
    }
    // Taken before the close, to show that the failure is already known when the gathering ends
    // and not first reported by BinFileClose.
    const quint8 afterGathering = BinError;
    BinFileClose();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(afterGathering, 1);
    EXPECT_EQ(BinError, 1);
    EXPECT_EQ(ReadFile(path("full.bin")), old);
}

TEST_F(RecordStreamTest, WriteStreamSeeksBackForPatching) {
    ASSERT_TRUE(BinFileOpen("p.bin", dir(), 1, false));
    BinWriteRecord(rkLong, 0);
    BinWriteRecord(rkLong, 2);
    // The first record has its kind at 0, its size at 1 to 4 and its value at 5, so the four bytes
    // written here turn 0 into 77 (4D) and leave the rest alone.
    ASSERT_TRUE(MenuStream->seek(5));
    WriteLE32(77);
    // Back to the end, at 18; otherwise the closing 00 would land at offset 9, on the kind byte of
    // the second record.
    ASSERT_TRUE(MenuStream->seek(MenuStream->size()));
    BinWriteEnd();
    BinFileClose();
    EXPECT_EQ(ReadFile(path("p.bin")).toHex(), Hex("03 04000000 4D000000 03 04000000 02000000 00").toHex());
}

TEST_F(RecordStreamTest, CloseTwiceAndMissingFile) {
    // No file has been opened yet, so both calls show that closing without a stream does nothing
    // and sets no error.
    BinFileClose();
    BinFileClose();
    EXPECT_EQ(BinError, 0);
    EXPECT_FALSE(BinFileOpen("absent.qmf", dir(), 0, false));
    EXPECT_EQ(BinError, 1);
}

TEST(AnsiCodePage, TableCorners) {
    struct Case {
        const char* utf8;
        const char* hex;
    };
    // The last character takes two UTF-16 units in a QString but must give a single ?, so the
    // conversion has to treat a surrogate pair as one character.
    const Case cases[] = {
        {"A\xC2\xA0\xC3\xBF", "41A0FF"},                 // Latin-1 range kept
        {"\xE2\x82\xAC\xE2\x80\xA6\xC5\xB8", "8085 9F"}, // euro, ellipsis, Y diaeresis
        {"\xC2\xB6", "B6"},                              // line-break marker
        {"\xF0\x9F\x98\x80", "3F"},                      // outside the basic plane: one ?
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(AnsiCodePage::FromUnicode(QString::fromUtf8(c.utf8)).toHex(), Hex(c.hex).toHex());
    }
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    // Holds only if each of the 256 bytes maps to a character of its own, including the five codes
    // that Windows-1252 leaves undefined. Text read from a file can then be written back with the
    // same bytes.
    EXPECT_EQ(AnsiCodePage::FromUnicode(AnsiCodePage::ToUnicode(all)), all);
}

} // namespace
