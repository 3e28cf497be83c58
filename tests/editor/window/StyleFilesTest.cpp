// Style files in the main window: the "styles" folder loaded into positions
// 18 to 30 with ids equal to positions, photo templates with their masks,
// and files that are refused as a whole. The files are built byte by byte
// from the format table.
#include "editor/files/DataFolders.h"
#include "editor/render/StyleTemplate.h"
#include "editor/render/Styles.h"
#include "menudoc/MenuFile.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/StyleFileBytes.h"

#include <QComboBox>
#include <QDir>
#include <optional>

using namespace StyleFileBytes;

namespace {

QImage Template(bool photo, quint32 tint) {
    return Pattern(136, 194, [=](int x, int y) {
        if (x == 115 && y == 176) return photo ? 0xF00000u : 0x100000u; // photo switch
        return (tint + quint32(x) + (quint32(y) << 8)) & 0xFFFFFF;
    });
}

struct StyleBytes {
    QString signature =
        QStringLiteral("QSTMENUSTYLEFILE VERSION %1.%2").arg(QS_VERSION_MAJOR).arg(QS_VERSION_MINOR);
    QString name = QStringLiteral("Sunset");
    qint32 animation = 5;
    std::optional<qint32> fontSize; // one size for all three font blocks
    qint32 buttonAlignment = 2;
    bool photo = false;
    bool withMask = false;
    quint32 tint = 0x102030;

    QByteArray Records() const {
        return String(signature) + String(name) + String(QStringLiteral("a note")) + Integer(animation) +
               Font(QStringLiteral("Georgia"), fontSize.value_or(12), -1, 0, 0, 1, 0x0000FF) +
               Font(QStringLiteral("Tahoma"), fontSize.value_or(9), 0, -1, -1, buttonAlignment, 0x00FF00) +
               Font(QStringLiteral("Impact"), fontSize.value_or(20), 0, 0, 0, 0, 0xFF0000) + Integer(44) +
               Integer(17);
    }
    QImage Mask() const {
        return Pattern(136, 194, [](int x, int y) { return quint32((x + y) & 0xFF) * 0x010101u; });
    }
    QByteArray File() const {
        QByteArray b = Header() + Records() + Picture(Template(photo, tint));
        if (withMask) b += Picture(Mask(), 1);
        return b;
    }
};

class StyleFilesTest : public EditorTest::EditorWindowTest {
protected:
    MainWindow& Start() {
        form = std::make_unique<MainWindow>();
        EXPECT_TRUE(EditorTest::StartUp(*form, false)) << "start-up did not finish";
        Utils::AppPath = dir();
        box.asked.clear();
        return *form;
    }
    QString StylesFolder() {
        QDir().mkpath(dir() + "styles");
        return dir() + "styles" + QDir::separator();
    }
};

TEST_F(StyleFilesTest, TwoFilesTakePositionsAndIds18And19InListingOrder) {
    MainWindow& f = Start();
    const QString folder = StylesFolder();
    StyleBytes a, b;
    a.name = QStringLiteral("Alpha");
    b.name = QStringLiteral("Beta");
    b.tint = 0x405060;
    TestSupport::WriteFile(folder + "alpha.qststy", a.File());
    TestSupport::WriteFile(folder + "beta.qststy", b.File());
    TestSupport::WriteFile(folder + "readme.txt", QByteArray("not a style"));
    const QStringList listed = QDir(folder).entryList({"*.qststy"}, QDir::Files, QDir::Unsorted);
    ASSERT_EQ(listed.size(), 2);

    f.GetStyles();
    EXPECT_TRUE(box.asked.empty()) << Messages().join('\n').toStdString();
    ASSERT_EQ(f.ComboBox1->count(), 20);
    for (int i = 0; i < 2; ++i) {
        const QString expected =
            listed[i] == "alpha.qststy" ? QStringLiteral("Alpha") : QStringLiteral("Beta");
        EXPECT_EQ(f.ComboBox1->itemText(18 + i), expected);
        EXPECT_EQ(f.StyleIdToIndex[size_t(18 + i)], 18 + i);
    }
    // What the slot holds.
    const int beta = f.ComboBox1->findText(QStringLiteral("Beta"));
    EXPECT_TRUE(SameColours(f.StyleImages[size_t(beta)], Template(false, 0x405060)));
    EXPECT_TRUE(f.StyleMasks[size_t(beta)].isNull());
    EXPECT_EQ(f.StyleAnimLabels[size_t(beta)].Caption, QStringLiteral("5"));
    EXPECT_EQ(f.StyleTextLabels[size_t(beta)].Font.Name, QStringLiteral("Georgia"));
    EXPECT_TRUE(f.StyleTextLabels[size_t(beta)].Font.Bold);
    EXPECT_EQ(f.StyleButtonLabels[size_t(beta)].Font.Name, QStringLiteral("Tahoma"));
    EXPECT_EQ(f.StyleButtonLabels[size_t(beta)].Font.Alignment, 2);
    EXPECT_TRUE(f.StyleButtonLabels[size_t(beta)].Font.Underline);
    EXPECT_EQ(f.StyleTitleLabels[size_t(beta)].Font.Name, QStringLiteral("Impact"));
    EXPECT_EQ(f.StyleTitleLabels[size_t(beta)].Left, 44);
    EXPECT_EQ(f.StyleTitleLabels[size_t(beta)].Top, 17);

    // A menu saved with the second one stores id 19.
    f.ComboBox1->setCurrentIndex(19);
    f.ComboBox1Select();
    ASSERT_TRUE(f.BinMenuSave(1, false, QStringLiteral("m.und"), dir(), true, true));
    RecordStream::MenuFileFields saved;
    ASSERT_TRUE(RecordStream::LoadMenuFile(path("m.und"), saved, false).ok());
    EXPECT_EQ(saved.StyleId, 19);
}

// Photo switch and mask record: the mask is read exactly for a photo template.
TEST_F(StyleFilesTest, APhotoTemplateLoadsItsMaskAndAnotherIgnoresAMaskRecord) {
    MainWindow& f = Start();
    struct Case {
        const char* what;
        bool photo, withMask;
    } cases[] = {{"photo with mask", true, true},
                 {"no photo, mask record behind", false, true},
                 {"no photo, no mask", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StyleBytes s;
        s.photo = c.photo;
        s.withMask = c.withMask;
        TestSupport::WriteFile(path("p.qststy"), s.File());
        const int n = f.ComboBox1->count();
        ASSERT_TRUE(f.OpenStyle(path("p.qststy")));
        EXPECT_TRUE(box.asked.empty());
        EXPECT_EQ(StyleTemplate::IsPhotoStyle(f.StyleImages[size_t(n)]), c.photo);
        if (c.photo) {
            EXPECT_TRUE(SameColours(f.StyleMasks[size_t(n)], s.Mask()));
        } else {
            EXPECT_TRUE(f.StyleMasks[size_t(n)].isNull());
        }
        EXPECT_FALSE(RecordStream::MenuStream);
    }
}

TEST_F(StyleFilesTest, FontBlocksAndSignaturesAreTakenAsTheFormatSays) {
    MainWindow& f = Start();
    StyleBytes s;
    s.buttonAlignment = 7;                                        // stays left
    s.signature = QStringLiteral("QSTMENUSTYLEFILE VERSION 8.5"); // still loads at start-up
    TestSupport::WriteFile(StylesFolder() + "odd.qststy", s.File());
    f.GetStyles();
    ASSERT_EQ(f.ComboBox1->count(), 19);
    EXPECT_EQ(f.StyleButtonLabels[18].Font.Alignment, 0);
    EXPECT_TRUE(box.asked.empty());
}

// A file refused as a whole: "Style file could not be read.", no position
// used, the stream closed, and the next file still loads.
TEST_F(StyleFilesTest, DamagedFilesAreRefusedAndTakeNoPosition) {
    MainWindow& f = Start();
    StyleBytes good;
    StyleBytes photo;
    photo.photo = true;
    const QByteArray whole = good.File();
    const int recordsEnd = int(Header().size() + good.Records().size());
    QByteArray huge = whole;
    huge.replace(recordsEnd + 8, 8, QByteArray::fromHex("0010000000100000")); // 4096 x 4096 template
    QByteArray oldHeader = whole;
    oldHeader[5] = 7; // major version 7
    QByteArray notStyle = whole;
    notStyle[4] = 2; // file kind
    QByteArray wrongKind = Header() + good.Records();
    wrongKind.replace(Header().size(), 1, QByteArray(1, char(3))); // signature as a long
    const struct Case {
        const char* what;
        QByteArray bytes;
        int boxes; // one, naming the file (no unnamed header message before it)
    } cases[] = {
        {"empty file", QByteArray(), 1},
        {"header only", Header(), 1},
        {"records break off in the fonts", whole.left(Header().size() + 60), 1},
        {"records break off before the template", whole.left(recordsEnd), 1},
        {"template cut short", whole.left(whole.size() - 5), 1},
        {"template of another size",
         Header() + good.Records() + Picture(QImage(64, 64, QImage::Format_RGB32)), 1},
        {"template stated 4096 x 4096", huge, 1},
        {"photo template without its mask", photo.File(), 1},
        {"a record of the wrong kind", wrongKind + Picture(Template(false, 0)), 1},
        {"major version 7", oldHeader, 1},
        {"not a menu file kind", notStyle, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box.asked.clear();
        TestSupport::WriteFile(path("bad.qststy"), c.bytes);
        const int n = f.ComboBox1->count();
        EXPECT_FALSE(f.OpenStyle(path("bad.qststy")));
        EXPECT_EQ(f.ComboBox1->count(), n);
        ASSERT_EQ(int(box.asked.size()), c.boxes) << Messages().join('\n').toStdString();
        EXPECT_EQ(box.asked.back().text,
                  QStringLiteral("Style file could not be read.\r\r") + path("bad.qststy"));
        EXPECT_EQ(box.asked.back().type, Utils::mtError);
        EXPECT_EQ(box.asked.back().caption, Utils::AppTitle);
        EXPECT_FALSE(RecordStream::MenuStream);
    }
    box.asked.clear();
    TestSupport::WriteFile(path("good.qststy"), whole);
    EXPECT_TRUE(f.OpenStyle(path("good.qststy")));
    EXPECT_EQ(f.ComboBox1->count(), 19);
    EXPECT_EQ(f.StyleIdToIndex[18], 18);
}

// Several refused files at start-up: each box names its own file.
TEST_F(StyleFilesTest, EachRefusedFileIsNamed) {
    MainWindow& f = Start();
    const QString folder = StylesFolder();
    for (const char* name : {"one.qststy", "two.qststy"}) TestSupport::WriteFile(folder + name, Header());
    // A header that is no header at all: one box for it too, the named one.
    TestSupport::WriteFile(folder + "three.qststy", QByteArray("not a style file"));
    f.GetStyles();
    QStringList named = Messages();
    named.sort();
    EXPECT_EQ(named,
              QStringList({QStringLiteral("Style file could not be read.\r\r") + folder + "one.qststy",
                           QStringLiteral("Style file could not be read.\r\r") + folder + "three.qststy",
                           QStringLiteral("Style file could not be read.\r\r") + folder + "two.qststy"}));
}

// A named pipe is skipped without being opened (opening one waits for a
// writer for ever); the files beside it still load.
TEST_F(StyleFilesTest, APipeInTheFolderIsSkipped) {
    MainWindow& f = Start();
    const QString folder = StylesFolder();
    TestSupport::WriteFile(folder + "good.qststy", StyleBytes().File());
    EditorTest::WatchedPipe pipe(folder + "x.qststy");
    ASSERT_TRUE(pipe.Made());
    f.GetStyles();
    EXPECT_FALSE(pipe.OpenedByReader());
    EXPECT_TRUE(box.asked.empty()) << Messages().join('\n').toStdString();
    EXPECT_EQ(f.ComboBox1->count(), 19);
    // Opened by name (a style file opened as a menu), it is refused unread.
    EXPECT_FALSE(f.OpenStyle(folder + "x.qststy"));
    EXPECT_FALSE(pipe.OpenedByReader());
}

// Sizes and animations from elsewhere are held to what the editor offers:
// fonts of 1 to 999 points, animations 0 to 14.
TEST_F(StyleFilesTest, AbsurdFontSizesAndAnimationsAreHeldInRange) {
    MainWindow& f = Start();
    const struct {
        qint32 size, animation;
        qint32 heldSize, heldAnimation;
    } cases[] = {{30000, 99, 999, 14}, {-5, -1, 1, 0}, {0, 15, 1, 14}, {12, 7, 12, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        StyleBytes s;
        s.fontSize = c.size;
        s.animation = c.animation;
        TestSupport::WriteFile(path("big.qststy"), s.File());
        const int n = f.ComboBox1->count();
        ASSERT_TRUE(f.OpenStyle(path("big.qststy")));
        EXPECT_EQ(f.StyleAnimLabels[size_t(n)].Caption, QString::number(c.heldAnimation));
        for (const auto* labels : {&f.StyleTextLabels, &f.StyleButtonLabels, &f.StyleTitleLabels})
            EXPECT_EQ((*labels)[size_t(n)].Font.Size, c.heldSize);
    }
}

// A style whose fonts are held at 999 pt still gives a menu larger than the
// player reads: choosing it is refused and the menu keeps its style.
TEST_F(StyleFilesTest, AStyleThatWouldGrowTheMenuPastThePlayersLimitIsRefused) {
    MainWindow& f = Start();
    StyleBytes s;
    s.name = QStringLiteral("Huge");
    s.fontSize = 30000;
    TestSupport::WriteFile(path("huge.qststy"), s.File());
    ASSERT_TRUE(f.OpenStyle(path("huge.qststy")));
    const int before = f.ComboBox1->currentIndex();
    const QImage picture = f.MenuPicture;
    const int depth = f.Doc.UndoDepth;
    ASSERT_TRUE(f.BinMenuSave(1, false, QStringLiteral("saved.qmf"), dir(), false, false));
    box.asked.clear();
    f.ComboBox1->setCurrentIndex(18);
    f.ComboBox1Select();
    QStringList refusals = Messages().filter(QStringLiteral("This change would make the menu larger"));
    EXPECT_EQ(refusals.size(), 1) << Messages().join('\n').toStdString();
    EXPECT_EQ(f.ComboBox1->currentIndex(), before);
    EXPECT_EQ(f.MenuPicture, picture);
    EXPECT_EQ(f.Doc.UndoDepth, depth);
    // Nothing changed: no question at close, and the menu saves as it was.
    EXPECT_EQ(f.Modified, 0);
    ASSERT_TRUE(f.BinMenuSave(1, false, QStringLiteral("after.qmf"), dir(), false, false));
    EXPECT_TRUE(TestSupport::ReadFile(path("after.qmf")) == TestSupport::ReadFile(path("saved.qmf")));
}

// Thirteen files fill positions 18 to 30; the fourteenth is skipped
// silently, so the custom-button canvas (31) is never touched.
TEST_F(StyleFilesTest, AFolderOfFourteenFilesFillsThirteenPositions) {
    MainWindow& f = Start();
    const QImage canvas = f.StyleImages[Styles::kCanvasSlot];
    const QString folder = StylesFolder();
    for (int i = 0; i < 14; ++i) {
        StyleBytes s;
        s.name = QStringLiteral("S%1").arg(i);
        TestSupport::WriteFile(folder + QStringLiteral("s%1.qststy").arg(i), s.File());
    }
    f.GetStyles();
    EXPECT_EQ(f.ComboBox1->count(), 31);
    EXPECT_TRUE(box.asked.empty());
    EXPECT_EQ(f.StyleImages[Styles::kCanvasSlot], canvas);
    for (int p = 18; p <= 30; ++p) EXPECT_EQ(f.StyleIdToIndex[size_t(p)], p);
}

// The folders beside the program and the user's: read in that order, the
// user's only when the program's cannot be written; saved into the writable one.
TEST(DataFoldersTest, ReadAndSaveFoldersFollowWhetherTheProgramsFolderIsWritable) {
    const QString program = QStringLiteral("/opt/qs/buttons/");
    const QString user = QStringLiteral("/home/a/.local/share/Quorlin Studio/buttons/");
    EXPECT_EQ(DataFolders::FoldersForReading(program, user, true), QStringList({program}));
    EXPECT_EQ(DataFolders::FoldersForReading(program, user, false), QStringList({program, user}));
    EXPECT_EQ(DataFolders::FolderForSaving(program, user, true), program);
    EXPECT_EQ(DataFolders::FolderForSaving(program, user, false), user);
}

} // namespace
