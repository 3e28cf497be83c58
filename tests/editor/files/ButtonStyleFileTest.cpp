// The button style file: its records as the format table gives them, the
// round trip through the designer's writer and reader, the version binding
// and the handling of damaged strips.
#include "editor/files/ButtonStyleFile.h"
#include "menudoc/RecordStream.h"
#include "tests/editor/StyleFileBytes.h"
#include "tests/support/TestSupport.h"

#include <QFile>

using namespace StyleFileBytes;
using ButtonStyleFile::ButtonStyle;
using ButtonStyleFile::OpenResult;
using ButtonStyleFile::ReadStatus;

namespace {

// Builds button style files byte by byte and checks what the reader and the designer's writer make
// of them. Fields holds one value for each leading record, Head turns them into bytes, and
// WholeFile adds the art strip, the mask strip and a closing zero byte; a test alters one field or
// one picture and writes the result to its own folder. ReadButtonStyle is tested as the silent
// reader that returns a status, OpenButtonFile as the designer's way in, which also shows a
// message. Both strips are 96 x 32, and their pixels vary so that shifted or swapped pictures do
// not compare equal.
QImage ArtStrip() {
    // Each channel stays within its byte and cannot spill into the next: 95 * 2 is 190, 31 * 7 is
    // 217, and x ^ y is at most 127.
    return Pattern(96, 32,
                   [](int x, int y) { return quint32(x * 2) << 16 | quint32(y * 7) << 8 | quint32(x ^ y); });
}
QImage MaskStrip() {
    // A grey ramp, unlike the art, so a reader that mixed up the two strips would fail. It peaks
    // at 95 + 31 * 3 = 188, so the 0xFF mask never wraps it.
    return Pattern(96, 32, [](int x, int y) {
        const quint32 g = quint32((x + y * 3) & 0xFF);
        return g << 16 | g << 8 | g;
    });
}

// Values as they stand in the file, not as the reader returns them. The defaults make a valid
// file, so a test sets just the field it is about.
struct Fields {
    QString signature = ButtonStyleFile::Signature();
    QString name = QStringLiteral("Glass Pill");
    qint32 animation = 7;
    // Flags are stored as -1 for true and 0 for false; a 1 here would read as not bold.
    qint32 bold = -1, italic = 0, underline = -1, alignment = 2;
    qint32 shadowDepth = 3;
    // The shadow colour has its top bit set, so it goes through the signed cast in Head as a
    // negative number and must come back as the same unsigned value.
    quint32 colour = 0x00123456, shadowColour = 0xFF000008;
    qint32 photo = 1;
};

// Records 1..13 of a button style file.
QByteArray Head(const Fields& f) {
    // The font accounts for seven of the thirteen records: name, size, bold, italic, underline,
    // alignment and colour, in that order. Fields are read by position, so the order here matters.
    return String(f.signature) + String(f.name) + Integer(f.animation) +
           Font(QStringLiteral("Verdana"), 11, f.bold, f.italic, f.underline, f.alignment, f.colour) +
           Integer(f.shadowDepth) + Long(qint32(f.shadowColour)) + Integer(f.photo);
}
// The art strip has to come before the mask. The damaged-strip test builds its files from Head
// instead and leaves out the closing byte.
QByteArray WholeFile(const Fields& f = Fields()) {
    return Head(f) + Picture(ArtStrip(), 0) + Picture(MaskStrip(), 1) + QByteArray(1, '\0');
}

class ButtonStyleFileTest : public TestSupport::QsTest {
protected:
    // Matches a part of the joined trace, so the text may stand anywhere within a line.
    bool Traced(const QString& text) const { return trace.lines.join(QLatin1Char('\n')).contains(text); }
};

// Only major and minor enter the signature. A new release or build number keeps existing style
// files readable, while a new minor version makes the reader refuse them.
TEST_F(ButtonStyleFileTest, SignatureIsThePrefixAndTheRunningMajorMinor) {
    const QString s = ButtonStyleFile::Signature();
    EXPECT_TRUE(s.startsWith(QStringLiteral("QSTBUTTONSTYLEFILE VERSION ")));
    EXPECT_EQ(s,
              QStringLiteral("QSTBUTTONSTYLEFILE VERSION %1.%2").arg(QS_VERSION_MAJOR).arg(QS_VERSION_MINOR));
}

// The bytes come from the test's own helpers rather than from SaveButtonFile, so a mistake made
// alike in writer and reader cannot cancel itself out here.
TEST_F(ButtonStyleFileTest, ReadsEveryFieldOfAFileBuiltFromTheFormatTable) {
    TestSupport::WriteFile(path("a.qstbtn"), WholeFile());
    ButtonStyle s;
    ASSERT_EQ(ButtonStyleFile::ReadButtonStyle(path("a.qstbtn"), s), ReadStatus::Read);
    EXPECT_EQ(s.StyleName, QStringLiteral("Glass Pill"));
    EXPECT_EQ(s.Animation, 7);
    EXPECT_EQ(s.Font.Name, QStringLiteral("Verdana"));
    EXPECT_EQ(s.Font.Size, 11);
    EXPECT_TRUE(s.Font.Bold);
    EXPECT_FALSE(s.Font.Italic);
    EXPECT_TRUE(s.Font.Underline);
    EXPECT_EQ(s.Font.Alignment, 2);
    EXPECT_EQ(s.Font.Color, 0x00123456u);
    EXPECT_EQ(s.ShadowDepth, 3);
    EXPECT_EQ(s.ShadowColor, 0xFF000008u);
    EXPECT_EQ(s.PhotoStyle, 1);
    EXPECT_TRUE(SameColours(s.SkinPic, ArtStrip()));
    EXPECT_TRUE(SameColours(s.MaskPic, MaskStrip()));
    // The strips must arrive with 32 bits per pixel, whatever the colour comparison above would
    // accept.
    EXPECT_EQ(s.SkinPic.depth(), 32);
}

TEST_F(ButtonStyleFileTest, SavedAndOpenedAgainKeepsEveryFieldAndBothStripsPixelForPixel) {
    ButtonStyle out;
    // The accented letters take one byte each in the file, which the hand-built name record below
    // relies on.
    out.StyleName = QStringLiteral("Round \u00e9t\u00e9"); // Windows-1252 text
    out.Animation = 14;
    // The values differ from those in Fields and turn the flags round: italic is now the one that
    // is set, so a writer that swapped flags would show.
    out.Font = FontInfo{QStringLiteral("Times New Roman"), 13, false, true, false, 1, 0xFF000008};
    out.ShadowDepth = 5;
    out.ShadowColor = 0x00A0B0C0;
    out.PhotoStyle = 1;
    out.SkinPic = ArtStrip();
    out.MaskPic = MaskStrip();
    ASSERT_EQ(ButtonStyleFile::SaveButtonFile(QStringLiteral("r.qstbtn"), dir(), out),
              ButtonStyleFile::SaveResult::Saved);
    EXPECT_TRUE(Traced(QStringLiteral("sData: ") + ButtonStyleFile::Signature()));

    // Records 1 to 13 are exactly the table's bytes; the closing byte ends the file.
    Fields f;
    f.name = out.StyleName;
    const QByteArray bytes = TestSupport::ReadFile(path("r.qstbtn"));
    QByteArray head = String(f.signature);
    // The name record is spelled out by hand to pin its encoding: the byte 4, the length 9, then
    // nine bytes with 0xE9 for each accented letter. In UTF-8 the same text would take eleven. The
    // t after \xe9 is no hex digit, so it ends the escape; a letter from a to f there would be
    // swallowed by it.
    head += QByteArray(1, char(4));
    le32(head, 9);
    head += QByteArray("Round \xe9t\xe9");
    head += Integer(14) + Font(QStringLiteral("Times New Roman"), 13, 0, -1, 0, 1, 0xFF000008) + Integer(5) +
            Long(0x00A0B0C0) + Integer(1);
    // Hex strings keep a failure message readable. The pictures are left out of the byte
    // comparison and checked by their colours after reading.
    EXPECT_EQ(bytes.left(head.size()).toHex().toStdString(), head.toHex().toStdString());
    EXPECT_EQ(bytes.back(), '\0');

    ButtonStyle in;
    // Goes through the designer's reader, which must open a file just saved without asking or
    // reporting anything.
    ASSERT_EQ(ButtonStyleFile::OpenButtonFile(QStringLiteral("r.qstbtn"), dir(), in), OpenResult::Opened);
    EXPECT_TRUE(box.asked.empty());
    EXPECT_EQ(in.StyleName, out.StyleName);
    EXPECT_EQ(in.Animation, out.Animation);
    EXPECT_EQ(in.Font.Name, out.Font.Name);
    EXPECT_EQ(in.Font.Size, out.Font.Size);
    EXPECT_EQ(in.Font.Bold, out.Font.Bold);
    EXPECT_EQ(in.Font.Italic, out.Font.Italic);
    EXPECT_EQ(in.Font.Underline, out.Font.Underline);
    EXPECT_EQ(in.Font.Alignment, out.Font.Alignment);
    EXPECT_EQ(in.Font.Color, out.Font.Color);
    EXPECT_EQ(in.ShadowDepth, out.ShadowDepth);
    EXPECT_EQ(in.ShadowColor, out.ShadowColor);
    EXPECT_EQ(in.PhotoStyle, out.PhotoStyle);
    EXPECT_TRUE(SameColours(in.SkinPic, out.SkinPic));
    EXPECT_TRUE(SameColours(in.MaskPic, out.MaskPic));
    EXPECT_TRUE(Traced(QStringLiteral("Opening Button: ") + dir() + QStringLiteral(" | r.qstbtn")));
}

// Values of the flag records and what they read as.
TEST_F(ButtonStyleFileTest, FlagRecordsReadAsTheFormatSays) {
    // Bold is set by -1 and not by 1, whereas a photo value of 2 is brought down to 1. An
    // alignment outside 0 to 2 is ignored, not clamped: 3 leaves the 1 that was there before.
    struct Case {
        const char* what;
        qint32 bold, photo, alignment;
        bool expectBold;
        quint8 expectPhoto;
        qint32 expectAlignment; // the reader started from alignment 1
    } cases[] = {
        {"bold -1, photo 1, centre", -1, 1, 2, true, 1, 2},
        {"bold 1 is not bold", 1, 0, 0, false, 0, 0},
        {"photo 2 is a photo style", 0, 2, 1, false, 1, 1},
        {"alignment 3 keeps the alignment", 0, 0, 3, false, 0, 1},
        {"alignment -1 keeps the alignment", 0, 0, -1, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fields f;
        f.bold = c.bold;
        f.photo = c.photo;
        f.alignment = c.alignment;
        TestSupport::WriteFile(path("f.qstbtn"), WholeFile(f));
        ButtonStyle s;
        // Both presets differ from a new file's likely result on purpose: a kept alignment shows
        // as 1, and a bold that ends up false must have been written by the reader.
        s.Font.Alignment = 1;
        s.Font.Bold = true;
        ASSERT_EQ(ButtonStyleFile::ReadButtonStyle(path("f.qstbtn"), s), ReadStatus::Read);
        EXPECT_EQ(s.Font.Bold, c.expectBold);
        EXPECT_EQ(s.PhotoStyle, c.expectPhoto);
        EXPECT_EQ(s.Font.Alignment, c.expectAlignment);
    }
}

TEST_F(ButtonStyleFileTest, AFileOfAnotherVersionIsRefusedAndChangesNothing) {
    // Older, newer and missing version numbers are all refused. The list holds as long as the
    // running version is none of these; once it is, that entry would be accepted and has to be
    // replaced.
    for (const char* version : {"8.5", "9.1", "10.0", ""}) {
        SCOPED_TRACE(version);
        box.asked.clear();
        Fields f;
        f.signature = QStringLiteral("QSTBUTTONSTYLEFILE VERSION ") + QLatin1String(version);
        TestSupport::WriteFile(path("old.qstbtn"), WholeFile(f));
        ButtonStyle s;
        // A marker value: a reader that stored fields before checking the signature would
        // overwrite it.
        s.StyleName = QStringLiteral("designer's own");
        EXPECT_EQ(ButtonStyleFile::ReadButtonStyle(path("old.qstbtn"), s), ReadStatus::WrongSignature);
        EXPECT_EQ(s.StyleName, QStringLiteral("designer's own"));
        EXPECT_TRUE(box.asked.empty()); // the plain reader is silent

        EXPECT_EQ(ButtonStyleFile::OpenButtonFile(QStringLiteral("old.qstbtn"), dir(), s),
                  OpenResult::NotOpened);
        EXPECT_EQ(s.StyleName, QStringLiteral("designer's own"));
        ASSERT_EQ(box.asked.size(), 1u);
        EXPECT_EQ(box.asked[0].text,
                  QStringLiteral("The opened file contained a button style in an unrecognized format."));
        EXPECT_EQ(box.asked[0].type, Utils::mtWarning);
        EXPECT_EQ(box.asked[0].caption, Utils::AppTitle);
        // The stream is shared, so a refused file must not stay open in it for the next reader or
        // writer.
        EXPECT_FALSE(RecordStream::MenuStream);
    }
}

// The designer returns NotOpened both here and for a wrong version. The two differ in the message:
// plain information for a missing file, a warning for an unknown format.
TEST_F(ButtonStyleFileTest, AMissingFileIsReportedByTheDesignerOnly) {
    ButtonStyle s;
    EXPECT_EQ(ButtonStyleFile::ReadButtonStyle(path("none.qstbtn"), s), ReadStatus::Missing);
    EXPECT_TRUE(box.asked.empty());
    EXPECT_EQ(ButtonStyleFile::OpenButtonFile(QStringLiteral("none.qstbtn"), dir(), s),
              OpenResult::NotOpened);
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].text, QStringLiteral("Button not found."));
    EXPECT_EQ(box.asked[0].type, Utils::mtInformation);
}

// Damaged strips: the fields before them stand, the strip is left null, and a
// stated size other than 96 x 32 is refused before anything is allocated.
TEST_F(ButtonStyleFileTest, DamagedStripsKeepTheFieldsAndStopTheReading) {
    const QByteArray art = Picture(ArtStrip(), 0);
    const QByteArray mask = Picture(MaskStrip(), 1);
    QByteArray huge = art;
    // The eight bytes are two little-endian numbers, width and height: 00 10 00 00 is 0x1000,
    // which is 4096. The pixel data behind them stays as it was.
    huge.replace(8, 8, QByteArray::fromHex("0010000000100000")); // 4096 x 4096
    QByteArray truncatedMask = mask.left(mask.size() - 10);
    QByteArray corrupt = art;
    // XOR with a value other than zero is sure to change the byte, and the record keeps its
    // length, so the damage lies in the content alone.
    corrupt[corrupt.size() - 6] = char(corrupt[corrupt.size() - 6] ^ 0x5A);
    struct Case {
        const char* what;
        QByteArray pictures;
        // Once the art fails, the mask is not read even if its bytes are intact. That is why no
        // case has maskRead true, and why a cut mask still leaves the art readable.
        bool artRead, maskRead;
    } cases[] = {
        {"art stated 4096 x 4096", huge + mask, false, false},
        {"art 32 x 32", Picture(ArtStrip().copy(0, 0, 32, 32), 0) + mask, false, false},
        {"art damaged", corrupt + mask, false, false},
        {"mask cut short", art + truncatedMask, true, false},
        {"no pictures at all", QByteArray(), false, false},
        {"a long record where the art belongs", Long(5) + mask, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box.asked.clear();
        TestSupport::WriteFile(path("d.qstbtn"), Head(Fields()) + c.pictures);
        ButtonStyle s;
        // One status covers every kind of damage; which strip is missing can be told from the null
        // images.
        ASSERT_EQ(ButtonStyleFile::ReadButtonStyle(path("d.qstbtn"), s), ReadStatus::DamagedPictures);
        EXPECT_EQ(s.StyleName, QStringLiteral("Glass Pill"));
        EXPECT_EQ(s.ShadowDepth, 3);
        EXPECT_EQ(!s.SkinPic.isNull(), c.artRead);
        EXPECT_EQ(!s.MaskPic.isNull(), c.maskRead);
        if (c.artRead) {
            EXPECT_TRUE(SameColours(s.SkinPic, ArtStrip()));
        }

        // A fresh style for the designer's reader, so the name checked below cannot be left over
        // from the first read. OpenedDamaged differs from NotOpened in that the fields have been
        // taken over.
        ButtonStyle d;
        EXPECT_EQ(ButtonStyleFile::OpenButtonFile(QStringLiteral("d.qstbtn"), dir(), d),
                  OpenResult::OpenedDamaged);
        EXPECT_EQ(d.StyleName, QStringLiteral("Glass Pill"));
        ASSERT_EQ(box.asked.size(), 1u);
        EXPECT_EQ(box.asked[0].text, QStringLiteral("Error loading binary button data."));
        EXPECT_EQ(box.asked[0].type, Utils::mtWarning);
        // Unlike the wrong-version warning, which carries the application's title.
        EXPECT_NE(box.asked[0].caption, Utils::AppTitle); // the box's own caption
        // The stream has to be closed on this path too, where reading stops in the middle of the
        // file.
        EXPECT_FALSE(RecordStream::MenuStream);
    }
}

TEST_F(ButtonStyleFileTest, SavingThatCannotOpenTheFileSaysWhetherTheAuthorDeclined) {
    ButtonStyle s;
    s.SkinPic = ArtStrip();
    s.MaskPic = MaskStrip();
    // A read-only file: the stream's question, declined, is a cancel; the file stays.
    TestSupport::WriteFile(path("ro.qstbtn"), QByteArray("old"));
    QFile::setPermissions(path("ro.qstbtn"), QFile::ReadOwner);
    // The answer is queued before the call because the question comes up inside SaveButtonFile.
    box.answer(Utils::mrNo);
    EXPECT_EQ(ButtonStyleFile::SaveButtonFile(QStringLiteral("ro.qstbtn"), dir(), s),
              ButtonStyleFile::SaveResult::Cancelled);
    // Declining must leave the old bytes in place, so the file may not be emptied before the
    // answer is known.
    EXPECT_EQ(TestSupport::ReadFile(path("ro.qstbtn")), QByteArray("old"));
    // A folder that does not exist: a failure, not a cancel.
    EXPECT_EQ(ButtonStyleFile::SaveButtonFile(QStringLiteral("x.qstbtn"), path("no-such-folder/"), s),
              ButtonStyleFile::SaveResult::Failed);
}

} // namespace
