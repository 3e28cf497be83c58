// Menu file: header bytes and refusals, the record order checked against a
// hand-written list of kinds, pictures, no-picture mode, version 8 files, the
// shortcut rule, and reading every truncation of a file without a crash.
#include "menudoc/MenuFile.h"
#include "menudoc/PictureRecords.h"
#include "tests/menudoc/MenuDocTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QtEndian>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

using namespace RecordStream;
using TestSupport::Hex;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace {

// The fixed part's kinds, record 1 to 55, as the file format lists them
// (fb = font block S L I I I I L).
const char kFixedKinds[] = "SISIILIISIIIIIIII"
                           "SLIIIIL"
                           "SLIIIIL"
                           "SLIIIIL"
                           "ILILILIIIIIIIIIIS";
// The ten records of one button, in file order: caption, command, argument and description, then
// the minimize and exit numbers, the shortcut text, and the maximize target, left and top numbers.
const char kButtonKinds[] = "SSSSIISIII";

using MenuDocTest::sameWords;

// Makes a picture whose words depend on the seed and the position, so a swapped picture, row or
// column fails a word comparison. The top byte is not held at 255: picture(64, 48, 1) has 0x9E
// there throughout, so losing that byte shows as well.
QImage picture(int w, int h, quint32 seed) {
    return MenuDocTest::wordPicture(
        w, h, [seed](int x, int y) { return (seed * 0x9E3779B9u) ^ quint32(x * 0x10101 + y * 0x30201); });
}

// A picture's words as one level-9 zlib stream (with its size U first) made
// by other means than the save: one deflate whose window runs on through
// sync flushes after the given bytes.
QByteArray blockWithSyncEndsAt(const QImage& img, const std::vector<qsizetype>& flushAfter) {
    // A named copy, because z.next_in points into this buffer until the last deflate call.
    QByteArray words = MenuDocTest::wordsOf(img);
    z_stream z{};
    deflateInit(&z, 9);
    // Room for the four size bytes, the bound for a single finishing deflate, and 64 spare bytes
    // per piece for what the sync flushes add. The result of deflate is not looked at, so the
    // buffer has to be large enough from the start.
    QByteArray out(4 + qsizetype(deflateBound(&z, uLong(words.size()))) +
                       64 * qsizetype(flushAfter.size() + 1),
                   Qt::Uninitialized);
    qToLittleEndian(quint32(words.size()), out.data());
    z.next_out = reinterpret_cast<Bytef*>(out.data() + 4);
    z.avail_out = uInt(out.size() - 4);
    qsizetype from = 0;
    // Runs once more than there are flush offsets; the extra round compresses from the last offset
    // to the end and finishes the stream. The offsets must ascend and lie within the words. With
    // one offset 261452 and 482804 bytes of words, the pieces are 0 to 261452 and 261452 to
    // 482804.
    for (size_t i = 0; i <= flushAfter.size(); ++i) {
        const qsizetype to = i < flushAfter.size() ? flushAfter[i] : words.size();
        z.next_in = reinterpret_cast<Bytef*>(words.data() + from);
        z.avail_in = uInt(to - from);
        // A sync flush ends on a byte boundary but keeps the 32 KB window, unlike a full flush.
        // The next piece may therefore refer back to words before the flush and cannot be inflated
        // on its own.
        deflate(&z, i < flushAfter.size() ? Z_SYNC_FLUSH : Z_FINISH);
        from = to;
    }
    // avail_out is what deflate left unused, so this cuts the array to the size field plus the
    // stream.
    out.truncate(out.size() - qsizetype(z.avail_out));
    deflateEnd(&z);
    return out;
}

// Every field gets a value that names its record: integers 100 + n, colours
// 0xC000 + n, texts "rN"; a font block starting at b: name "fB", size b + 1,
// bold and underline on, italic off, alignment 2, colour b + 6.
MenuFileFields numberedFields(int buttons) {
    MenuFileFields f;
    f.Title = "r1";
    f.AnimateTitle = 102;
    f.DefaultText = "r3";
    f.Placement = 104;
    f.StyleId = 105;
    f.MenuColor = 0xC006;
    f.AutoAdjust = 107;
    f.Animation = 108;
    f.PhotoPath = "r9";
    f.AutoSizeMenu = 110;
    f.MenuWidth = 111;
    f.MenuHeight = 112;
    f.PhotoAspect = 113;
    f.AutoSizeButtons = 114;
    f.ButtonWidth = 115;
    f.ButtonHeight = 116;
    f.ButtonGap = 117;
    // Order within a font: name, size, bold, italic, underline, alignment, colour. The block takes
    // records 18 to 24, so the name is f18, the size 19 and the colour 24; the next two blocks
    // start at 25 and 32.
    f.TextFont = {"f18", 19, true, false, true, 2, 24};
    f.ButtonFont = {"f25", 26, true, false, true, 2, 31};
    f.TitleFont = {"f32", 33, true, false, true, 2, 38};
    f.TextShadowDepth = 139;
    // Record 40 is 0x28 in hexadecimal, hence 0xC028; the other shadow colours, records 42 and 44,
    // follow the same way.
    f.TextShadowColor = 0xC028;
    f.TitleShadowDepth = 141;
    f.TitleShadowColor = 0xC02A;
    f.ButtonShadowDepth = 143;
    f.ButtonShadowColor = 0xC02C;
    f.FirstButtonLeft = 145;
    f.FirstButtonTop = 146;
    f.TextBoundsLeft = 147;
    f.TextBoundsTop = 148;
    f.TextBoundsWidth = 149;
    f.TextBoundsHeight = 150;
    // Stays 0 instead of 151: a value other than 0 would make the reader skip the three box
    // pictures, which the round trip tests compare.
    f.PhotoStyleFlag = 0;
    f.DisableSounds = 5; // any set value is stored as -1
    f.TitleBoxVisibility = 153;
    f.TextBoxVisibility = 154;
    f.ButtonStyle = "r55";
    f.ButtonCount = buttons;
    // Slot 0 is no button; its first picture is the background, the first picture record in the
    // file.
    f.Buttons[0].Pics[0] = picture(64, 48, 1);
    for (int i = 1; i <= buttons; ++i) {
        MenuFileButton& b = f.Buttons[size_t(i)];
        b.Caption = QStringLiteral("b%1 &cap").arg(i);
        b.Command = QStringLiteral("b%1c").arg(i);
        b.Argument = QStringLiteral("b%1a").arg(i);
        b.Description = QStringLiteral("b%1d").arg(i);
        b.MinimizeMenu = 1000 * i + 5;
        b.ExitMenu = 1000 * i + 6;
        // Must never reach the file: saving derives the shortcut from the caption, so "b1 &cap" is
        // stored with "c".
        b.Shortcut = "stale";
        // With four digits, the numbers tell the button as well as the field: 2009 is the left
        // edge of button 2.
        b.MaximizeTarget = 1000 * i + 8;
        b.Left = 1000 * i + 9;
        b.Top = 1000 * i + 10;
        // The seeds are 10, 11, 12 for button 1, 20, 21, 22 for button 2 and so on, so no two
        // pictures of a file are alike and one read into the wrong place is noticed.
        for (int s = 0; s < 3; ++s) b.Pics[size_t(s)] = picture(24, 12, quint32(10 * i + s));
    }
    for (int s = 0; s < 3; ++s) f.Buttons[kBoxSlot].Pics[size_t(s)] = picture(21, 9, quint32(900 + s));
    return f;
}

// A record as text: "I:5", "L:7", "S:text".
QStringList parseRecords(const QByteArray& bytes, qsizetype& at, int count) {
    // Reads up to count records from position at and leaves at behind the last one, so that calls
    // can follow each other. It decodes the bytes itself instead of using the reader under test,
    // and expects whole records.
    QStringList out;
    for (int i = 0; i < count && at < bytes.size(); ++i) {
        const char kind = bytes[at];
        // A record starts with its kind byte and a four-byte little-endian size; the payload
        // follows at offset 5.
        const qint32 size = qFromLittleEndian<qint32>(bytes.constData() + at + 1);
        if (kind == 2 || kind == 3) {
            out << QStringLiteral("%1:%2")
                       .arg(kind == 2 ? 'I' : 'L')
                       .arg(qFromLittleEndian<qint32>(bytes.constData() + at + 5));
            // One kind byte, four size bytes and a four-byte value.
            at += 9;
        } else if (kind == 4) {
            out << QStringLiteral("S:") + QString::fromLatin1(bytes.mid(at + 5, size));
            at += 5 + size;
        } else {
            // An unknown kind ends the list with at still on it, so a comparison shows the odd
            // kind in place of the expected record.
            out << QStringLiteral("?%1").arg(int(kind));
            return out;
        }
    }
    return out;
}

// The expected fixed records of numberedFields, built from kFixedKinds.
QStringList expectedFixed() {
    QStringList out;
    // Record numbers start at 1 and the kinds string at 0, hence n - 1 below.
    for (int n = 1; n <= 55; ++n) {
        const char k = kFixedKinds[n - 1];
        const bool inFont = (n >= 18 && n <= 38);
        // First record of the font block that holds n; it is used for records 18 to 38. For n = 27
        // it is 25, so n - first is 2 and the bold flag is expected as I:-1.
        const int first = n <= 24 ? 18 : n <= 31 ? 25 : 32;
        if (inFont) {
            switch (n - first) {
            case 0: out << QStringLiteral("S:f%1").arg(first); break;
            case 1: out << QStringLiteral("L:%1").arg(first + 1); break;
            case 2: out << "I:-1"; break;
            case 3: out << "I:0"; break;
            case 4: out << "I:-1"; break;
            case 5: out << "I:2"; break;
            case 6: out << QStringLiteral("L:%1").arg(first + 6); break;
            }
        } else if (n == 51) {
            // Record 51 is PhotoStyleFlag, which numberedFields leaves at 0.
            out << "I:0";
        } else if (n == 52) {
            // Record 52 is DisableSounds: set to 5 in the fields, written as -1.
            out << "I:-1";
        } else if (k == 'I') {
            out << QStringLiteral("I:%1").arg(100 + n);
        } else if (k == 'L') {
            out << QStringLiteral("L:%1").arg(0xC000 + n);
        } else {
            out << QStringLiteral("S:r%1").arg(n);
        }
    }
    return out;
}

// Fixture that moves menu fields through real files in the scratch folder: save gives back the
// bytes written, load puts given bytes in a file and reads them.
class MenuFile : public TestSupport::QsTest {
protected:
    // The fields come by value because writing stores the recomputed shortcuts back into them; the
    // caller's own fields keep "stale".
    QByteArray save(MenuFileFields f, bool noPictures, const QString& name = "m.qmf") {
        EXPECT_TRUE(SaveMenuFile(path(name), f, noPictures));
        return ReadFile(path(name));
    }
    // Leaves judging the result to the test, since several tests expect a damaged file. Whatever f
    // held before stays visible where the reader does not touch it.
    MenuReadResult load(const QByteArray& bytes, MenuFileFields& f, bool pictures) {
        WriteFile(path("in.qmf"), bytes);
        return LoadMenuFile(path("in.qmf"), f, pictures);
    }
};

TEST_F(MenuFile, HeaderBytesForFiveButtons) {
    ASSERT_TRUE(BinFileOpen("h.bin", dir(), 1, false));
    // Eleven bytes: four of magic, the kind 3, major 9, minor 0, release 0, the button count 5,
    // and the picture count 16 as the little-endian pair 10 00. Tests that walk the records
    // therefore start at offset 11.
    BinWriteHeader(5, 16);
    BinFileClose();
    EXPECT_EQ(ReadFile(path("h.bin")).toHex(), Hex("4D 45 4E 55 03 09 00 00 05 10 00").toHex());
}

TEST_F(MenuFile, HeaderRefusalsShowTheMessage) {
    struct Case {
        const char* label;
        const char* bytes;
        bool ok;
    };
    // The accepted cases show what is let through: major 8 as well as 9, up to 30 buttons, and any
    // magic. The refused ones each break one rule, among them the counts just outside 1 to 30.
    const Case cases[] = {
        {"version 9, 30 buttons, no pictures", "4D454E55 03 09 01 02 1E FFFF", true},
        {"version 8", "4D454E55 03 08 00 00 01 0400", true},
        {"magic not compared", "00000000 03 09 00 00 01 0400", true},
        {"kind 2 even at major 9", "4D454E55 02 09 00 00 05 1000", false},
        {"major 7", "4D454E55 03 07 00 00 05 1000", false},
        {"no buttons", "4D454E55 03 09 00 00 00 0100", false},
        {"31 buttons", "4D454E55 03 09 00 00 1F 5E00", false},
        {"cut short", "4D454E55 03 09 00", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BinFileClose();
        // The error flag and the recorded message boxes outlast a case, so both are cleared;
        // otherwise a refusal would spoil the accepted cases and the count of one message below.
        BinError = 0;
        box.asked.clear();
        WriteFile(path("h.bin"), Hex(c.bytes));
        ASSERT_TRUE(BinFileOpen("h.bin", dir(), 0, false));
        EXPECT_EQ(BinReadHeader(), c.ok);
        EXPECT_EQ(BinError, c.ok ? 0 : 1);
        if (c.ok) {
            EXPECT_TRUE(box.asked.empty());
        } else {
            ASSERT_EQ(box.asked.size(), 1u);
            EXPECT_EQ(box.asked[0].text, NotVersion8Message);
            EXPECT_EQ(box.asked[0].type, Utils::mtInformation);
            EXPECT_EQ(box.asked[0].buttons, unsigned(Utils::mbOK));
            EXPECT_EQ(box.asked[0].caption, "Test Title");
        }
    }
    // Distinct values in each field, so that two fields read in the wrong order would show.
    WriteFile(path("h.bin"), Hex("4D454E55 03 09 01 02 1E FFFF"));
    BinFileClose();
    ASSERT_TRUE(BinFileOpen("h.bin", dir(), 0, false));
    ASSERT_TRUE(BinReadHeader());
    EXPECT_EQ(HeaderMajor, 9);
    EXPECT_EQ(HeaderMinor, 1);
    EXPECT_EQ(HeaderRelease, 2);
    EXPECT_EQ(HeaderButtonCount, 30);
    // FF FF is taken as a signed 16-bit number, giving -1, the count that no-picture files carry.
    EXPECT_EQ(HeaderPicCount, -1);
}

// Style files share the header, but their button count means nothing: read
// without the count check, any count passes and is kept; the check made
// afterwards refuses it as the header reader would.
TEST_F(MenuFile, HeaderButtonCountCheckIsLeftToMenuReaders) {
    // The two ends of the byte, 0 and 255, both outside what a menu may have, one with major 9 and
    // one with major 8.
    for (const char* bytes : {"4D454E55 03 09 00 00 00 0000", "4D454E55 03 08 00 00 FF 0000"}) {
        SCOPED_TRACE(bytes);
        BinFileClose();
        BinError = 0;
        box.asked.clear();
        WriteFile(path("h.bin"), Hex(bytes));
        ASSERT_TRUE(BinFileOpen("h.bin", dir(), 0, false));
        ASSERT_TRUE(BinReadHeader(false));
        // The cast matters: where char is signed, the byte FF would compare as -1 and not as the
        // 255 that the header reader keeps.
        EXPECT_EQ(HeaderButtonCount, quint8(Hex(bytes).at(8)));
        EXPECT_TRUE(box.asked.empty());
        // Works on the count kept from the header, and reports like the reader: error flag set and
        // the same message shown once.
        EXPECT_FALSE(CheckHeaderButtonCount());
        EXPECT_EQ(BinError, 1);
        ASSERT_EQ(box.asked.size(), 1u);
        EXPECT_EQ(box.asked[0].text, NotVersion8Message);
    }
    BinFileClose();
    BinError = 0;
    box.asked.clear();
    WriteFile(path("h.bin"), Hex("4D454E55 02 09 00 00 00 0000"));
    ASSERT_TRUE(BinFileOpen("h.bin", dir(), 0, false));
    EXPECT_FALSE(BinReadHeader(false)) << "the kind is still checked";
    EXPECT_EQ(box.asked.size(), 1u);
}

TEST_F(MenuFile, RecordOrderAndKindsFollowTheFormat) {
    // sizeof counts the closing zero of the string, hence the minus one. This guards the
    // hand-written list itself before the other checks rely on it.
    ASSERT_EQ(sizeof kFixedKinds - 1, 55u);
    const QByteArray bytes = save(numberedFields(2), true);
    // Behind the eleven header bytes; at then runs on through the fixed part and both buttons.
    qsizetype at = 11;
    EXPECT_EQ(parseRecords(bytes, at, 55), expectedFixed());
    for (int i = 1; i <= 2; ++i) {
        // The seventh entry is "S:c", not the "stale" of the fields, because the caption "b1 &cap"
        // has its ampersand before the c.
        const QStringList expected = {QStringLiteral("S:b%1 &cap").arg(i),
                                      QStringLiteral("S:b%1c").arg(i),
                                      QStringLiteral("S:b%1a").arg(i),
                                      QStringLiteral("S:b%1d").arg(i),
                                      QStringLiteral("I:%1").arg(1000 * i + 5),
                                      QStringLiteral("I:%1").arg(1000 * i + 6),
                                      "S:c",
                                      QStringLiteral("I:%1").arg(1000 * i + 8),
                                      QStringLiteral("I:%1").arg(1000 * i + 9),
                                      QStringLiteral("I:%1").arg(1000 * i + 10)};
        EXPECT_EQ(parseRecords(bytes, at, 10), expected) << "button " << i;
    }
    EXPECT_EQ(at, bytes.size() - 1) << "only the closing byte follows the buttons in no-picture mode";
    // The description tables agree with the format's list of kinds.
    QString kinds;
    // A font is one entry in this table but seven records in the file, so it adds seven letters to
    // the string.
    for (const FixedRecord& r : FixedRecords) {
        kinds += r.Type == FieldType::Font     ? QStringLiteral("SLIIIIL")
                 : r.Type == FieldType::Color  ? QStringLiteral("L")
                 : r.Type == FieldType::String ? QStringLiteral("S")
                                               : QStringLiteral("I");
        // Records 52 to 55 exist from major version 9 on; a version 8 file ends its fixed part at
        // record 51.
        EXPECT_EQ(r.NeedsMajor9, r.Number >= 52) << r.Name;
    }
    EXPECT_EQ(kinds, QString::fromLatin1(kFixedKinds));
    QString buttonKinds;
    for (const ButtonRecord& r : ButtonRecords) buttonKinds += r.Type == FieldType::String ? 'S' : 'I';
    EXPECT_EQ(buttonKinds, QString::fromLatin1(kButtonKinds));
}

TEST_F(MenuFile, FiveButtonFileHoldsNineteenPictureRecords) {
    const MenuFileFields f = numberedFields(5);
    const QByteArray bytes = save(f, false);
    // The header counts the background and three pictures per button, 1 + 3 x 5 = 16, which is 10
    // 00 in little-endian order. The three box pictures are in the file but not in this number.
    EXPECT_EQ(bytes.mid(8, 3).toHex(), QByteArray("051000")); // 5 buttons, "16 pictures"
    WriteFile(path("in.qmf"), bytes);
    ASSERT_TRUE(BinFileOpen("in.qmf", dir(), 0, false));
    MenuFileFields g;
    // Reading without pictures stops at the first picture record, so the stream stands where the
    // counting begins.
    ASSERT_TRUE(ReadMenuFile(g, false).ok());
    int pictures = 0;
    QImage pic;
    while (BytesLeft() > 1 && GetRecordPic(pic, false)) ++pictures;
    // One background, fifteen button pictures and three box pictures.
    EXPECT_EQ(pictures, 19);
    EXPECT_EQ(BytesLeft(), 1) << "then the closing byte";
    EXPECT_EQ(BinError, 0);
}

TEST_F(MenuFile, FullFileRoundTrip) {
    // Numbers within the ranges the reader holds them to, so what was read
    // is what was written.
    MenuFileFields f = numberedFields(5);
    // numberedFields would give 117 here, and values over 1000 for the button positions below; the
    // smaller numbers come back unchanged.
    f.ButtonGap = 17;
    f.TextShadowDepth = 3;
    f.TitleShadowDepth = 4;
    f.ButtonShadowDepth = 5;
    f.TitleBoxVisibility = 53;
    f.TextBoxVisibility = 54;
    for (int i = 1; i <= 5; ++i) {
        f.Buttons[size_t(i)].Left = 100 * i + 9;
        f.Buttons[size_t(i)].Top = 100 * i + 10;
    }
    const QByteArray bytes = save(f, false);
    MenuFileFields g;
    // Preset to something other than the 2 in the file, so the check below proves that the
    // alignment was read.
    g.TextFont.Alignment = 1;
    const MenuReadResult r = load(bytes, g, true);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.HasExtendedRecords);
    // The box pictures are read because PhotoStyleFlag is 0 in these fields.
    EXPECT_TRUE(r.BoxPicturesRead);
    EXPECT_EQ(g.ButtonCount, 5);
    EXPECT_EQ(g.Title, "r1");
    // The 5 in the fields was written as -1, so this one value differs from what was saved. Saving
    // it again gives -1 once more, which keeps the second file identical.
    EXPECT_EQ(g.DisableSounds, -1);
    EXPECT_EQ(g.ButtonStyle, "r55");
    EXPECT_EQ(g.TextFont.Name, "f18");
    EXPECT_EQ(g.TextFont.Alignment, 2);
    EXPECT_TRUE(g.TitleFont.Underline);
    EXPECT_EQ(g.Buttons[3].Top, 310);
    EXPECT_EQ(g.Buttons[3].Shortcut, "c");
    EXPECT_TRUE(sameWords(g.Buttons[0].Pics[0], f.Buttons[0].Pics[0]));
    for (int i = 1; i <= 5; ++i) {
        for (int s = 0; s < 3; ++s) {
            EXPECT_TRUE(
                sameWords(g.Buttons[size_t(i)].Pics[size_t(s)], f.Buttons[size_t(i)].Pics[size_t(s)]));
        }
    }
    for (int s = 0; s < 3; ++s)
        EXPECT_TRUE(sameWords(g.Buttons[kBoxSlot].Pics[size_t(s)], f.Buttons[kBoxSlot].Pics[size_t(s)]));
    // What was read writes the same file again.
    EXPECT_EQ(save(g, false, "again.qmf"), bytes);
}

TEST_F(MenuFile, NoPictureModeReadsLikeTheFullFile) {
    const MenuFileFields f = numberedFields(3);
    const QByteArray full = save(f, false, "full.qmf");
    const QByteArray bare = save(f, true, "bare.qmf");
    EXPECT_EQ(bare.mid(9, 2).toHex(), QByteArray("ffff"));
    // 0A 00 is 10: the background and three pictures for each of three buttons.
    EXPECT_EQ(full.mid(9, 2).toHex(), QByteArray("0a00"));
    // Compares from behind the header, which differs in the picture count, up to but not including
    // the closing byte of the bare file: 11 + 1 = 12 bytes fewer than its size.
    EXPECT_EQ(bare.mid(11, bare.size() - 12), full.mid(11, bare.size() - 12))
        << "same records up to the pictures";
    MenuFileFields a, b;
    ASSERT_TRUE(load(full, a, false).ok());
    ASSERT_TRUE(load(bare, b, false).ok());
    // The two results are compared with each other and not with f, because some of f's numbers lie
    // outside the ranges the reader allows. Saving both without pictures turns them into bytes
    // that can be compared whole.
    EXPECT_EQ(save(a, true, "a.qmf"), save(b, true, "b.qmf"));
}

// Records 52 to 55 cut out and the major version set to 8.
TEST_F(MenuFile, VersionEightFileEndsFixedPartAtRecord51) {
    const MenuFileFields f = numberedFields(2);
    QByteArray bytes = save(f, false);
    WriteFile(path("v9.qmf"), bytes);
    ASSERT_TRUE(BinFileOpen("v9.qmf", dir(), 0, false));
    ASSERT_TRUE(BinReadHeader());
    MenuFileFields scratch;
    // Told that the version is 8, the reader stops behind record 51 although this file goes on,
    // which leaves the stream at the first byte to cut.
    ReadFixedRecords(scratch, 8);
    const qint64 from = MenuStream->pos();
    // Steps over records 52 to 55, three integers and a string, so that to lands on the first
    // button record whatever the length of the style name.
    BinReadInteger();
    BinReadInteger();
    BinReadInteger();
    BinReadString();
    const qint64 to = MenuStream->pos();
    BinFileClose();
    ASSERT_EQ(BinError, 0);
    bytes.remove(from, to - from);
    // The major version stands behind four magic bytes and the kind byte. Without this change the
    // reader would look for records 52 to 55 where the buttons now begin.
    bytes[5] = 8;

    MenuFileFields g;
    // Values that do not come from the file, so that the checks below can tell a field left alone
    // from one that was read.
    g.DisableSounds = 0;
    g.TitleBoxVisibility = 77;
    g.TextBoxVisibility = 66;
    const MenuReadResult r = load(bytes, g, true);
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.HasExtendedRecords);
    EXPECT_EQ(g.TextBoundsHeight, 150);
    EXPECT_EQ(g.DisableSounds, 0) << "left as the caller set it";
    EXPECT_EQ(g.TitleBoxVisibility, 77);
    EXPECT_EQ(g.TextBoxVisibility, 66);
    // Unlike the three numbers, the style of a version 8 menu gets the default name.
    EXPECT_EQ(g.ButtonStyle, DefaultButtonStyle);
    EXPECT_EQ(g.Buttons[2].Caption, "b2 &cap");
    // The last picture in the file; it matches only if the reader stayed in step through
    // everything before it.
    EXPECT_TRUE(sameWords(g.Buttons[kBoxSlot].Pics[2], f.Buttons[kBoxSlot].Pics[2]));
}

TEST_F(MenuFile, ShortcutIsRecomputedOnWritingOnly) {
    // The shortcut is the character behind the first ampersand, with its case kept. "a&b&c" gives
    // b, an ampersand at the end gives nothing, and a doubled one is not treated as an escape, so
    // "&&x" gives the ampersand.
    const struct {
        const char* caption;
        const char* shortcut;
    } cases[] = {{"E&xit", "x"}, {"Exit&", ""}, {"Exit", ""}, {"&Go", "G"}, {"a&b&c", "b"}, {"&&x", "&"}};
    for (const auto& c : cases) EXPECT_EQ(ShortcutOf(c.caption), QString(c.shortcut)) << c.caption;

    MenuFileFields f = numberedFields(1);
    f.Buttons[1].Caption = "&Go";
    f.Buttons[1].Shortcut = "x";
    ASSERT_TRUE(BinFileOpen("s.qmf", dir(), 1, false));
    WriteMenuFile(f, true, "s.qmf");
    BinFileClose();
    EXPECT_EQ(f.Buttons[1].Shortcut, "G") << "stored back into the caller's fields";

    // A file whose stored shortcut disagrees with its caption reads as stored.
    ASSERT_TRUE(BinFileOpen("x.qmf", dir(), 1, false));
    // Writes the file by hand, piece by piece, because saving would replace the shortcut with the
    // one from the caption.
    BinWriteHeader(1, kNoPictures);
    WriteFixedRecords(f);
    // One button's ten records in the order of kButtonKinds; a null entry stands for an integer
    // record of 0. The shortcut "x" contradicts the caption "&Go" on purpose.
    const char* const records[] = {"&Go", "cmd", "", "", nullptr, nullptr, "x", nullptr, nullptr, nullptr};
    for (const char* s : records) {
        if (s) {
            BinWriteRecord(rkString, 0, s);
        } else {
            BinWriteRecord(rkInteger, 0);
        }
    }
    BinWriteEnd();
    BinFileClose();
    MenuFileFields g;
    ASSERT_TRUE(LoadMenuFile(path("x.qmf"), g, false).ok());
    EXPECT_EQ(g.Buttons[1].Shortcut, "x");
}

TEST_F(MenuFile, PhotoStyleFlagIsMinusOneAndSkipsBoxPictures) {
    MenuFileFields f = numberedFields(1);
    // Saved as -1, like the other flags that are on.
    f.PhotoStyleFlag = 1;
    const QByteArray bytes = save(f, false);
    qsizetype at = 11;
    const QStringList records = parseRecords(bytes, at, 55);
    // List index 50 is record 51. value() gives an empty text if the list came out short, so the
    // test fails without reading past its end.
    EXPECT_EQ(records.value(50), "I:-1");

    MenuFileFields g;
    const QImage keep = picture(5, 5, 5);
    // Put in the box slot beforehand: if the reader touched the slot, this picture would be gone.
    g.Buttons[kBoxSlot].Pics[0] = keep;
    const MenuReadResult r = load(bytes, g, true);
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.BoxPicturesRead);
    EXPECT_EQ(g.PhotoStyleFlag, -1);
    EXPECT_TRUE(sameWords(g.Buttons[kBoxSlot].Pics[0], keep));
    EXPECT_TRUE(sameWords(g.Buttons[1].Pics[2], f.Buttons[1].Pics[2]));

    // Readers take any value other than 0 as set.
    QByteArray one = bytes;
    qsizetype pos = 11;
    // Steps over 50 records and leaves pos on the kind byte of record 51; its value begins five
    // bytes further on.
    parseRecords(one, pos = 11, 50);
    qToLittleEndian<qint32>(1, one.data() + pos + 5);
    MenuFileFields h;
    ASSERT_TRUE(load(one, h, true).ok());
    // Read as stored, not turned into -1: writing settles the form of the flag, reading does not.
    EXPECT_EQ(h.PhotoStyleFlag, 1);
}

TEST_F(MenuFile, EveryTruncationFailsCleanly) {
    MenuFileFields f = numberedFields(1);
    // Tiny pictures keep the file short, since it is read once for each of its lengths.
    f.Buttons[0].Pics[0] = picture(8, 6, 3);
    for (int s = 0; s < 3; ++s) f.Buttons[1].Pics[size_t(s)] = picture(4, 3, quint32(s));
    const QByteArray bytes = save(f, false);
    WriteFile(path("cut.qmf"), bytes);
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        QFile file(path("cut.qmf"));
        ASSERT_TRUE(file.resize(n));
        MenuFileFields g;
        const MenuReadResult r = LoadMenuFile(path("cut.qmf"), g, true);
        // Below 11 bytes the header is incomplete and the file is refused. From there on a cut
        // counts as damage, except when just the closing byte is missing: then all content is
        // there and the read succeeds.
        const MenuReadStatus expected = n == bytes.size() - 1 ? MenuReadStatus::Ok
                                        : n < 11              ? MenuReadStatus::Refused
                                                              : MenuReadStatus::Damaged;
        EXPECT_EQ(int(r.Status), int(expected)) << "cut at " << n;
        // Messages add up over the loop, as they are not cleared, so the count of one is checked
        // at the first cut alone.
        if (n == 0) {
            EXPECT_EQ(box.asked.size(), 1u);
        }
        // Restores the full file, because the next round gets its length by shrinking it.
        WriteFile(path("cut.qmf"), bytes);
    }
}

// A damaged picture payload whose block length is intact leaves the stream
// behind it: BinError stands from then on, yet every later picture record is
// still read (the error flag must not stop the picture reader).
TEST_F(MenuFile, DamagedPictureDoesNotStopTheLaterPictures) {
    const MenuFileFields f = numberedFields(2);
    const QByteArray bare = save(f, true, "bare.qmf");
    const QByteArray full = save(f, false, "full.qmf");
    // Both files hold the same bytes from the header's end to here, so this is also where the
    // background's record starts in the full file. The next line confirms it by the picture kind,
    // 5.
    const qsizetype background = bare.size() - 1; // where the closing byte of the bare file stands
    ASSERT_EQ(full.at(background), 5);
    struct Case {
        const char* label;
        qsizetype offset; // from the background record's kind byte
    };
    // The parts of the offsets: 8 bytes of record head, 12 for width, height and block length, 4
    // for the stored size U, 2 of zlib header, then 20 into the compressed data. The second case
    // hits the low byte of U, 12288 for 64 x 48, which becomes 12378.
    const Case cases[] = {
        {"damaged zlib data", 8 + 12 + 4 + 2 + 20},
        {"stored size U not 4 x W x H", 8 + 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QByteArray damaged = full;
        // Exclusive or with a value other than 0 changes the byte whatever it was, so the damage
        // never comes out as the original.
        damaged[background + c.offset] = char(damaged[background + c.offset] ^ 0x5A);
        MenuFileFields g;
        const MenuReadResult r = load(damaged, g, true);
        EXPECT_EQ(int(r.Status), int(MenuReadStatus::Damaged));
        EXPECT_TRUE(g.Buttons[0].Pics[0].isNull()) << "the damaged picture is left as it was";
        for (int i = 1; i <= 2; ++i) {
            for (int s = 0; s < 3; ++s) {
                EXPECT_TRUE(
                    sameWords(g.Buttons[size_t(i)].Pics[size_t(s)], f.Buttons[size_t(i)].Pics[size_t(s)]))
                    << "button " << i << " state " << s;
            }
        }
        for (int s = 0; s < 3; ++s)
            EXPECT_TRUE(sameWords(g.Buttons[kBoxSlot].Pics[size_t(s)], f.Buttons[kBoxSlot].Pics[size_t(s)]));
    }
}

// The pictures of a menu read together give exactly what reading them one
// record at a time gives: the pictures (a refused one left as it was), the
// error flag, the pixels still allowed, the last payload's reason and where
// the stream stands, for good files and for every kind of damage.
TEST_F(MenuFile, PicturesReadTogetherMatchOneByOne) {
    // Three buttons give 1 + 3 x 3 + 3 = 13 picture records, the 13 used throughout this test.
    MenuFileFields f = numberedFields(3);
    f.Buttons[0].Pics[0] = picture(401, 301, 7); // deflated as several runs
    const QByteArray full = save(f, false);
    ASSERT_TRUE(BinFileOpen("m.qmf", dir(), 0, false));
    MenuFileFields g;
    ASSERT_TRUE(ReadMenuFile(g, false).ok());
    const qsizetype picturesAt = MenuStream->pos();
    std::vector<qsizetype> recordAt; // every picture record, and the end
    for (int i = 0; i < 13; ++i) {
        recordAt.push_back(MenuStream->pos());
        QImage skip;
        ASSERT_TRUE(GetRecordPic(skip, false));
    }
    // With the end added, recordAt[i + 1] is the end of record i, also for the last one.
    recordAt.push_back(MenuStream->pos());
    BinFileClose();
    const qint64 backgroundArea = 401 * 301;
    // A run holds whole lines within 262144 bytes: 163 lines of 1604 bytes, 261452 in all. The
    // background has 482804 bytes and so takes two runs.
    const qsizetype runBytes = 262144 / (401 * 4) * (401 * 4); // the save's first run of scan lines
    // Swaps the block behind the background's 8 + 12 bytes of head for one compressed differently,
    // then writes the new block length into the head. Without the new length the reader would look
    // for the next record in the wrong place.
    auto replaceBackgroundBlock = [&](QByteArray& b, const std::vector<qsizetype>& flushAfter) {
        const QByteArray block = blockWithSyncEndsAt(f.Buttons[0].Pics[0], flushAfter);
        const qsizetype at = recordAt[0] + 8 + 12;
        b.replace(at, recordAt[1] - at, block);
        qToLittleEndian(quint32(block.size()), b.data() + recordAt[0] + 8 + 8);
    };
    QByteArray link = Hex("05 01 02 00 FFFFFFFF 00000000 00000000 00000000 05000000") + "a.bmp";

    struct Case {
        const char* label;
        std::function<void(QByteArray&)> damage;
        // Pixels the reader may still spend, put into PictureAreaLeft before reading. Good marks
        // the cases that must also give the right background, not merely agree.
        qint64 area = BmpArrays::kMaxFileArea;
        bool good = false;
    };
    // Some numbers behind the cases: the last picture's stored size is 21 x 9 x 4 = 756 and
    // becomes 752. The background covers 120701 pixels, so 300 more leave room for one 24 x 12
    // picture (288) and no second. A zlib stream ends in its four-byte Adler-32, so offsets
    // counted back from recordAt[1] reach the checksum or the data just before it.
    const Case cases[] = {
        {"good", [](QByteArray&) {}, BmpArrays::kMaxFileArea, true},
        {"damaged zlib data in the fourth picture",
         [&](QByteArray& b) { b[recordAt[3] + 8 + 12 + 4 + 2 + 9] ^= char(0x5A); }},
        {"damaged zlib data in the background",
         [&](QByteArray& b) { b[recordAt[0] + 8 + 12 + 4 + 900] ^= 1; }},
        {"stored size wrong in the last picture", [&](QByteArray& b) { b[recordAt[12] + 8 + 12] ^= 4; }},
        {"another kind in the sixth record", [&](QByteArray& b) { b[recordAt[5]] = 4; }},
        {"a link record in place of the second", [&](QByteArray& b) { b.insert(recordAt[1], link); }},
        {"cut inside the last picture", [&](QByteArray& b) { b.truncate(recordAt[12] + 30); }},
        {"cut inside the background", [&](QByteArray& b) { b.truncate(recordAt[0] + 5000); }},
        {"no room for the pictures behind the background", [](QByteArray&) {}, backgroundArea + 300},
        {"no room for the background", [](QByteArray&) {}, backgroundArea - 1},
        {"damaged zlib data in the background's last run",
         [&](QByteArray& b) { b[recordAt[1] - 4 - 40] ^= char(0x21); }},
        {"the background's stored Adler-32 changed", [&](QByteArray& b) { b[recordAt[1] - 1] ^= 1; }},
        // Good streams made otherwise, whose sync ends do not start runs that
        // stand alone: read as one stream, to the same picture.
        {"the background's runs refer to the words before them (one window)",
         [&](QByteArray& b) { replaceBackgroundBlock(b, {runBytes}); }, BmpArrays::kMaxFileArea, true},
        {"the background has as many sync ends, after other lines",
         [&](QByteArray& b) { replaceBackgroundBlock(b, {100 * 401 * 4}); }, BmpArrays::kMaxFileArea, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QByteArray bytes = full;
        c.damage(bytes);
        WriteFile(path("in.qmf"), bytes);
        // What a read leaves behind, both in the targets and in the shared state, gathered so that
        // the two ways can be compared after the stream is closed.
        struct Outcome {
            std::vector<QImage> pictures;
            quint8 error = 0;
            qint64 area = 0, at = 0;
            QString reason;
        };
        auto read = [&](bool together) {
            Outcome o;
            o.pictures.assign(13, picture(3, 2, 99)); // what a refused picture leaves
            EXPECT_TRUE(BinFileOpen("in.qmf", dir(), 0, false));
            MenuStream->seek(picturesAt);
            // The error flag, the pixel allowance and the payload reason are shared by all reads,
            // so each way starts from the same values. The text "before" shows whether the reason
            // was touched at all.
            BinError = 0;
            PictureAreaLeft = c.area;
            BmpArrays::LastPayloadError = QStringLiteral("before");
            if (together) {
                // Pointers into o.pictures; the vector has its final size by now, so they stay
                // valid during the read.
                std::vector<QImage*> targets;
                for (QImage& p : o.pictures) targets.push_back(&p);
                GetRecordPics(targets);
            } else {
                for (QImage& p : o.pictures) GetRecordPic(p, false);
            }
            // Taken before closing, as the position belongs to the open stream.
            o.error = BinError;
            o.area = PictureAreaLeft;
            o.at = MenuStream->pos();
            o.reason = BmpArrays::LastPayloadError;
            BinFileClose();
            return o;
        };
        // The two reads run one after the other on the same file, and each resets the shared state
        // for itself.
        const Outcome together = read(true), oneByOne = read(false);
        EXPECT_EQ(together.error, oneByOne.error);
        EXPECT_EQ(together.area, oneByOne.area);
        EXPECT_EQ(together.at, oneByOne.at);
        EXPECT_EQ(together.reason, oneByOne.reason);
        for (size_t i = 0; i < 13; ++i) {
            EXPECT_EQ(together.pictures[i].size(), oneByOne.pictures[i].size()) << "picture " << i;
            EXPECT_TRUE(sameWords(together.pictures[i], oneByOne.pictures[i])) << "picture " << i;
        }
        // Agreement alone would also hold if both ways failed alike, so good files are checked
        // against the picture that was saved.
        if (c.good) {
            EXPECT_EQ(together.error, 0);
            EXPECT_TRUE(sameWords(together.pictures[0], f.Buttons[0].Pics[0]));
        }
    }
}

TEST_F(MenuFile, SaveRefusesAButtonCountOutsideTheFormat) {
    WriteFile(path("old.qmf"), "old");
    // The nearest counts on either side of the allowed 1 to 30. The refusal has to come before the
    // target is touched: the old content must survive.
    for (int count : {0, 31}) {
        MenuFileFields f = numberedFields(1);
        f.ButtonCount = count;
        EXPECT_FALSE(SaveMenuFile(path("old.qmf"), f, true));
        EXPECT_EQ(BinError, 1);
        EXPECT_EQ(ReadFile(path("old.qmf")), "old");
    }
}

TEST_F(MenuFile, ButtonsMoveBetweenFieldsAndMenu) {
    const MenuFileFields f = numberedFields(4);
    MenuDocument menu;
    ButtonsToMenu(f, menu, true);
    EXPECT_EQ(menu.ButtonCount, 4);
    EXPECT_EQ(menu.Buttons[4].Argument, "b4a");
    EXPECT_EQ(menu.Buttons[2].Left, 2009);
    EXPECT_TRUE(sameWords(menu.Buttons[kBoxSlot].Pics[1], f.Buttons[kBoxSlot].Pics[1]));
    // The slot behind the last button in use stays empty.
    EXPECT_TRUE(menu.Buttons[5].Caption.isEmpty());
    MenuFileFields g;
    ButtonsFromMenu(menu, g, true);
    g.Title = f.Title;
    EXPECT_EQ(g.ButtonCount, 4);
    EXPECT_EQ(g.Buttons[3].Description, "b3d");
    // The background travels with the buttons, through slot 0, in both directions.
    EXPECT_TRUE(sameWords(g.Buttons[0].Pics[0], f.Buttons[0].Pics[0]));
}

} // namespace

namespace {

// Peak memory (kilobytes of resident set) that reading the menu file at path
// adds, measured in a child process so that earlier tests do not count.
long peakKilobytesOfReading(const QString& path, bool& damaged) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // ru_maxrss is a high-water mark that does not fall, so the difference taken below is how
        // far reading the file raised it.
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        MenuFileFields f;
        const MenuReadResult r = LoadMenuFile(path, f, true);
        getrusage(RUSAGE_SELF, &after);
        // The second number is 1 when the file was reported as damaged and the last picture of
        // button 1 was read all the same.
        const long result[2] = {after.ru_maxrss - before.ru_maxrss,
                                long(r.Status == MenuReadStatus::Damaged && !f.Buttons[1].Pics[2].isNull())};
        (void)!write(fds[1], result, sizeof result);
        // Leaves at once, without exit handlers or flushing inherited buffers, so the child does
        // not go on as a second test run.
        _exit(0);
    }
    // The parent has to close its own writing end, or the read below would wait forever if the
    // child died without writing. As it is, the read then meets the end of the pipe and result
    // keeps -1, which the caller takes as failure.
    close(fds[1]);
    long result[2] = {-1, 0};
    (void)!read(fds[0], result, sizeof result);
    close(fds[0]);
    // Collects the child, so that no finished process is left behind.
    waitpid(child, nullptr, 0);
    damaged = result[1] != 0;
    return result[0];
}

// A small file cannot make a reader hold gigabytes: a background that claims
// 16384 x 16384 (1 GB of pixels) behind a 1 MB block is refused from its
// head, and the button pictures behind it are still read.
TEST_F(MenuFile, OversizedBackgroundCostsNoMoreThanTheFile) {
    MenuFileFields f = numberedFields(1);
    const QByteArray saved = save(f, false);
    // Where the pictures begin: behind the records.
    ASSERT_TRUE(BinFileOpen("m.qmf", dir(), 0, false));
    MenuFileFields g;
    ASSERT_TRUE(ReadMenuFile(g, false).ok());
    const qint64 picturesAt = MenuStream->pos();
    QImage background;
    // Read just to find where its record ends; the made-up background takes exactly this stretch
    // of the file.
    ASSERT_TRUE(GetRecordPic(background, false));
    const qint64 firstButtonAt = MenuStream->pos();
    BinFileClose();

    constexpr qint32 kBlock = 1 << 20;
    // The first eight bytes of a picture record; width, height and block length follow in head.
    QByteArray huge = Hex("05 01 00 00 00000000");
    QByteArray head(12, 0);
    qToLittleEndian<qint32>(16384, head.data());
    qToLittleEndian<qint32>(16384, head.data() + 4);
    qToLittleEndian<qint32>(kBlock, head.data() + 8);
    QByteArray block(kBlock, 0);
    // The stored size agrees with the claimed width and height, 16384 x 16384 x 4 = 1073741824
    // bytes, so a mismatch between them cannot be the reason for the refusal.
    qToLittleEndian<quint32>(16384u * 16384u * 4u, block.data());
    // The records stay as saved, the false background takes the place of the real one, and the
    // button and box pictures follow unchanged.
    const QByteArray bytes = saved.left(picturesAt) + huge + head + block + saved.mid(firstButtonAt);
    WriteFile(path("big.qmf"), bytes);

    bool damagedButRead = false;
    const long kb = peakKilobytesOfReading(path("big.qmf"), damagedButRead);
    ASSERT_GE(kb, 0);
    // 24 MB leaves room for the file and ordinary overhead, yet is far below the 1 GB the picture
    // claims, so allocating and filling it would fail here.
    EXPECT_LT(kb, 24 * 1024) << "a 1 MB file may not cost much more than itself";
    EXPECT_TRUE(damagedButRead) << "reported as damaged, the button pictures behind it read";
}

} // namespace
