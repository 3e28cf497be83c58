// The Button Style list of the main window: the thirty custom button slots
// loaded from the "buttons" folder, applying an item, the way into the
// designer, the copy of a built-in style's buttons into "My Background" and
// record 55 of an opened menu. Button style files are built byte by byte from
// the format table.
#include "editor/files/ButtonStyleFile.h"
#include "editor/dialogs/CopyButtonStyleDialog.h"
#include "editor/render/StyleTemplate.h"
#include "editor/render/Styles.h"
#include "menudoc/BmpArray.h"
#include "platform/FileDialog.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/StyleFileBytes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>

using namespace StyleFileBytes;

namespace {

QString Signature() {
    return QStringLiteral("QSTBUTTONSTYLEFILE VERSION %1.%2").arg(QS_VERSION_MAJOR).arg(QS_VERSION_MINOR);
}

// Art whose cells differ from every built-in style's: a gradient keyed by tint.
QImage Art(quint32 tint) {
    return Pattern(96, 32, [=](int x, int y) { return (tint ^ quint32(x * 5 + y * 3)) & 0xFFFFFF; });
}
QImage Mask(quint32 grey) {
    return Pattern(96, 32, [=](int x, int) { return ((grey + quint32(x)) & 0xFF) * 0x010101u; });
}

struct ButtonBytes {
    QString signature = Signature();
    QString name = QStringLiteral("Pill");
    qint32 animation = 9;
    QString font = QStringLiteral("Courier New");
    qint32 size = 14;
    quint32 colour = 0x0000C0FF;
    qint32 shadowDepth = 4;
    quint32 shadowColour = 0x00402010;
    qint32 photo = 0;
    quint32 tint = 0x336699;
    QByteArray File() const {
        return String(signature) + String(name) + Integer(animation) + Font(font, size, -1, 0, 0, 2, colour) +
               Integer(shadowDepth) + Long(qint32(shadowColour)) + Integer(photo) + Picture(Art(tint), 0) +
               Picture(Mask(tint & 0xFF), 1) + QByteArray(1, '\0');
    }
};

QImage Band(const QImage& picture) {
    return picture.copy(0, 162, 96, 32);
}

class ButtonStyleListTest : public EditorTest::EditorWindowTest {
protected:
    void TearDown() override {
        Editor::ShowButtonDesigner = nullptr;
        EditorWindowTest::TearDown();
    }
    MainWindow& Start() {
        form = std::make_unique<MainWindow>();
        EXPECT_TRUE(EditorTest::StartUp(*form, false)) << "start-up did not finish";
        Utils::AppPath = dir();
        box.asked.clear();
        return *form;
    }
    QString Buttons() {
        QDir().mkpath(dir() + "buttons");
        return dir() + "buttons" + QDir::separator();
    }
    // Writes styles "Pill 0".."Pill n-1" into the buttons folder and loads the list.
    void LoadStyles(MainWindow& f, int n) {
        for (int i = 0; i < n; ++i) {
            ButtonBytes b;
            b.name = QStringLiteral("Pill %1").arg(i);
            b.tint = 0x336699 + quint32(i) * 0x10101;
            TestSupport::WriteFile(Buttons() + QStringLiteral("p%1.qstbtn").arg(i), b.File());
        }
        f.LoadCustomButtons();
    }
    // Photo styles ask for a photo only when none is loaded; Cancel otherwise.
    Platform::ScriptedFileDialog dialogs;

    static QStringList Items(const QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
        return l;
    }
    // Chooses item k of the Button Style list as the author does.
    static void Choose(MainWindow& f, int k) {
        f.ComboBox2->setCurrentIndex(k);
        emit f.ComboBox2->activated(k);
    }
};

TEST_F(ButtonStyleListTest, AnEmptyOrMissingFolderGivesTheTwoFixedItems) {
    MainWindow& f = Start();
    for (const bool folderExists : {false, true}) {
        SCOPED_TRACE(folderExists);
        if (folderExists) Buttons();
        f.LoadCustomButtons();
        EXPECT_EQ(Items(f.ComboBox2), QStringList({"[Style Default]", "Add New..."}));
        EXPECT_EQ(f.ComboBox2->currentIndex(), 0);
        for (int i = 1; i <= 30; ++i) {
            EXPECT_TRUE(f.CustomButtons[size_t(i)].Pic.isNull());
            EXPECT_TRUE(f.CustomButtons[size_t(i)].FilePath.isEmpty());
        }
    }
    EXPECT_TRUE(box.asked.empty());
}

// Thirty-one accepted files and one of another version: the other version is
// skipped silently and the first thirty accepted files in listing order take
// slots 1..30 and list items 1..30.
TEST_F(ButtonStyleListTest, ThirtyOneFilesFillThirtySlots) {
    MainWindow& f = Start();
    ButtonBytes old;
    old.signature = QStringLiteral("QSTBUTTONSTYLEFILE VERSION 8.5");
    old.name = QStringLiteral("Old");
    TestSupport::WriteFile(Buttons() + "old.qstbtn", old.File());
    LoadStyles(f, 31);
    EXPECT_TRUE(box.asked.empty()) << Messages().join('\n').toStdString();

    QStringList expected{"[Style Default]"};
    for (const QString& name : QDir(Buttons()).entryList({"*.qstbtn"}, QDir::Files, QDir::Unsorted)) {
        if (name == "old.qstbtn") continue;
        if (expected.size() == 31) break;
        expected << QStringLiteral("Pill ") + name.mid(1, name.size() - 8);
    }
    expected << "Add New...";
    EXPECT_EQ(Items(f.ComboBox2), expected);
    for (int i = 1; i <= 30; ++i) {
        const CustomButtonStyle& s = f.CustomButtons[size_t(i)];
        EXPECT_TRUE(s.FilePath.startsWith(Buttons())) << i;
        EXPECT_FALSE(s.FilePath.endsWith("old.qstbtn"));
        EXPECT_EQ(s.Pic.size(), QSize(96, 32));
    }
}

TEST_F(ButtonStyleListTest, ADamagedFileIsReportedAndStillListed) {
    MainWindow& f = Start();
    ButtonBytes b;
    QByteArray bytes = b.File();
    bytes.chop(40); // the mask strip cut short
    TestSupport::WriteFile(Buttons() + "cut.qstbtn", bytes);
    f.LoadCustomButtons();
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].text, QStringLiteral("Error loading binary button data: cut.qstbtn"));
    EXPECT_EQ(box.asked[0].type, Utils::mtWarning);
    EXPECT_NE(box.asked[0].caption, Utils::AppTitle);
    EXPECT_EQ(Items(f.ComboBox2), QStringList({"[Style Default]", "Pill", "Add New..."}));
    EXPECT_TRUE(SameColours(f.CustomButtons[1].Pic, Art(b.tint)));
    EXPECT_TRUE(f.CustomButtons[1].Mask.isNull());
    // Applying it gives a white mask band rather than the last style's.
    Choose(f, 1);
    EXPECT_EQ(Band(f.StyleMasks[Styles::kCanvasSlot]).pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
}

// A named pipe in the folder is neither opened nor reported; the files
// beside it still fill the list.
TEST_F(ButtonStyleListTest, APipeInTheFolderIsSkipped) {
    MainWindow& f = Start();
    EditorTest::WatchedPipe pipe(Buttons() + "x.qstbtn");
    ASSERT_TRUE(pipe.Made());
    LoadStyles(f, 1);
    EXPECT_FALSE(pipe.OpenedByReader());
    EXPECT_TRUE(box.asked.empty()) << Messages().join('\n').toStdString();
    EXPECT_EQ(Items(f.ComboBox2), QStringList({"[Style Default]", "Pill 0", "Add New..."}));
}

// A caption font and an animation from elsewhere are held to what the
// designer offers (1 to 999 points, animations 0 to 14): the list of
// animations keeps its item and the slot keeps a size the editor can draw.
TEST_F(ButtonStyleListTest, AbsurdFontSizesAndAnimationsAreHeldInRange) {
    MainWindow& f = Start();
    const struct {
        qint32 size, animation;
        qint32 heldSize, heldAnimation;
    } cases[] = {{30000, 99, 999, 14}, {0, -1, 1, 0}, {14, 9, 14, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        ButtonBytes b;
        b.size = c.size;
        b.animation = c.animation;
        TestSupport::WriteFile(Buttons() + "big.qstbtn", b.File());
        f.LoadCustomButtons();
        EXPECT_EQ(f.CustomButtons[1].Animation, c.heldAnimation);
        EXPECT_EQ(f.CustomButtons[1].FontLabel.Size, c.heldSize);
    }
}

// A custom style whose caption font (held at 999 pt) would make buttons
// larger than the player reads: applying it is refused once and the menu
// stays as it was: the list back at the style's own buttons, the captions'
// font, shadow and the animation kept, the file saved afterwards the same,
// and nothing to ask about at close.
TEST_F(ButtonStyleListTest, AStyleGrowingTheButtonsPastThePlayersLimitIsRefused) {
    MainWindow& f = Start();
    ButtonBytes b;
    b.size = 30000;
    TestSupport::WriteFile(Buttons() + "big.qstbtn", b.File());
    f.LoadCustomButtons();
    f.CreateSkin();
    ASSERT_TRUE(f.BinMenuSave(1, false, QStringLiteral("saved.qmf"), dir(), false, false));
    const FontInfo font = f.lblBtn->StoredFont();
    const quint32 shadow = f.lblButtonShd->Color();
    const int animation = f.ComboBox3->currentIndex();
    ASSERT_NE(animation, b.animation);
    const QSize size = f.MenuPicture.size();
    box.asked.clear();
    Choose(f, 1);
    EXPECT_EQ(Messages().filter("This change would make the menu larger").size(), 1)
        << Messages().join('\n').toStdString();
    EXPECT_EQ(f.lblBtn->StoredFont().Size, font.Size);
    EXPECT_EQ(f.MenuPicture.size(), size);
    EXPECT_LE(f.Doc.Buttons[1].Pics[0].width(), BmpArrays::kMaxSide);
    EXPECT_EQ(f.ComboBox2->currentIndex(), 0);
    EXPECT_EQ(f.UsingCustomButtons, 0);
    EXPECT_EQ(f.lblButtonShd->Color(), shadow);
    EXPECT_EQ(f.ComboBox3->currentIndex(), animation);
    EXPECT_EQ(f.Modified, 0);
    ASSERT_TRUE(f.BinMenuSave(1, false, QStringLiteral("after.qmf"), dir(), false, false));
    EXPECT_TRUE(TestSupport::ReadFile(path("after.qmf")) == TestSupport::ReadFile(path("saved.qmf")));
}

// Applying a custom style fills the canvas band and takes the caption font,
// colours, shadow and animation; a new menu colour recolours the custom
// buttons and keeps the custom caption; item 0 returns to the style's own.
TEST_F(ButtonStyleListTest, ACustomStyleSurvivesAMenuColourChange) {
    MainWindow& f = Start();
    LoadStyles(f, 1);
    const ButtonBytes b;
    const QImage before = f.Doc.Buttons[1].Pics[0];
    Choose(f, 1);
    EXPECT_EQ(f.UsingCustomButtons, 1);
    EXPECT_TRUE(SameColours(Band(f.StyleImages[Styles::kCanvasSlot]), Art(b.tint)));
    EXPECT_TRUE(SameColours(Band(f.StyleMasks[Styles::kCanvasSlot]), Mask(b.tint & 0xFF)));
    EXPECT_EQ(f.lblBtn->StoredFont().Name, QStringLiteral("Courier New"));
    EXPECT_EQ(f.lblBtn->StoredFont().Size, 14);
    EXPECT_TRUE(f.lblBtn->StoredFont().Bold);
    EXPECT_EQ(f.lblBtn->AlignmentCode(), 2);
    EXPECT_EQ(f.lblBtn->Color(), 0x0000C0FFu);
    EXPECT_EQ(f.lblButtonShd->Color(), 0x00402010u);
    EXPECT_EQ(f.Doc.ButtonShadowDepth, 4);
    EXPECT_EQ(f.ComboBox3->currentIndex(), 9);
    EXPECT_EQ(f.Modified, 1);
    EXPECT_EQ(f.Doc.Selection, 0);
    const QImage custom = f.Doc.Buttons[1].Pics[0];
    EXPECT_NE(custom, before);

    // A new menu colour: the working template's button band is the custom
    // art recoloured (it changes with the colour), the caption stays custom.
    const QImage bandBefore = Band(f.TemplateArray.Bitmap);
    f.Panel6Click(f.Panel8);
    EXPECT_EQ(f.UsingCustomButtons, 1);
    EXPECT_NE(Band(f.TemplateArray.Bitmap), bandBefore);
    EXPECT_NE(f.Doc.Buttons[1].Pics[0], custom);
    EXPECT_EQ(f.lblBtn->StoredFont().Name, QStringLiteral("Courier New"));
    EXPECT_EQ(f.lblBtn->Color(), 0x0000C0FFu);
    EXPECT_EQ(f.lblButtonShd->Color(), 0x00402010u);
    EXPECT_EQ(f.Doc.ButtonShadowDepth, 4);

    // Item 0: the style's own caption font and key colours.
    Choose(f, 0);
    const int p = f.ComboBox1->currentIndex();
    EXPECT_EQ(f.UsingCustomButtons, 0);
    EXPECT_EQ(f.lblBtn->StoredFont().Name, f.StyleButtonLabels[size_t(p)].Font.Name);
    EXPECT_EQ(f.lblBtn->Color(), StyleTemplate::ColorValueOf(*StyleTemplate::ReadKeyPixel(
                                     f.TemplateArray.Bitmap, StyleTemplate::kButtonColorKey)));
    EXPECT_EQ(f.ComboBox3->currentIndex(), f.StyleAnimLabels[size_t(p)].Caption.toInt());
}

// "Add New..." and Tools > "Custom Button Style...": the designer opens
// with the menu as it is (its button style, colours and fonts untouched, no
// undo step), and what it saved is listed after it closes, the list still on
// the style the menu uses. Without a designer the list is reloaded all the same.
TEST_F(ButtonStyleListTest, TheDesignerOpensFromTheListAndTheToolsMenu) {
    MainWindow& f = Start();
    LoadStyles(f, 1);
    Choose(f, 1);
    ASSERT_EQ(f.UsingCustomButtons, 1);
    const QString inUse = f.CustomButtons[1].FilePath;
    const QByteArray state = f.StoredState();
    const qint32 depth = f.Doc.UndoDepth;

    int opened = 0;
    Editor::ShowButtonDesigner = [&](MainWindow& w, const QString& file) {
        ++opened;
        EXPECT_EQ(&w, &f);
        EXPECT_TRUE(file.isEmpty());
        EXPECT_EQ(w.ComboBox2->currentIndex(), 1);
        EXPECT_EQ(w.UsingCustomButtons, 1);
        EXPECT_EQ(w.StoredState(), state);
        ButtonBytes saved;
        saved.name = QStringLiteral("Saved %1").arg(opened);
        TestSupport::WriteFile(Buttons() + QStringLiteral("saved%1.qstbtn").arg(opened), saved.File());
    };
    Choose(f, f.ComboBox2->count() - 1); // "Add New..."
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(Items(f.ComboBox2).contains("Saved 1"));
    EXPECT_EQ(f.ComboBox2->count(), 4);
    EXPECT_EQ(f.ComboBox2->itemText(3), QStringLiteral("Add New..."));

    f.AddButtonStyle1->trigger();
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(Items(f.ComboBox2).contains("Saved 2"));

    Editor::ShowButtonDesigner = nullptr;
    QFile::remove(Buttons() + "saved1.qstbtn");
    f.AddButtonStyle1->trigger();
    EXPECT_FALSE(Items(f.ComboBox2).contains("Saved 1"));
    EXPECT_EQ(f.CustomButtons[size_t(f.ComboBox2->currentIndex())].FilePath, inUse);
    EXPECT_EQ(f.StoredState(), state);
    EXPECT_EQ(f.Doc.UndoDepth, depth);
}

// Record 55: an opened menu selects its saved custom style, which while the
// file is read only fills the canvas; the caption comes from the file.
TEST_F(ButtonStyleListTest, AnOpenedMenuAppliesItsSavedCustomStyle) {
    MainWindow& f = Start();
    LoadStyles(f, 3);
    Choose(f, 2);
    const QString chosen = f.CustomButtons[2].FilePath;
    FontInfo caption = f.lblBtn->StoredFont();
    caption.Size = 17; // differs from the style's 14
    f.lblBtn->SetFontInfo(caption);
    f.Doc.ButtonShadowDepth = 1;
    ASSERT_TRUE(f.BinMenuSave(1, false, QStringLiteral("m.qmf"), dir(), false, false));

    Choose(f, 0);
    f.ComboBox1->setCurrentIndex(0);
    f.ComboBox1Select();
    ASSERT_EQ(f.UsingCustomButtons, 0);
    ASSERT_TRUE(f.BinMenuOpen(QStringLiteral("m.qmf"), dir(), false));
    EXPECT_TRUE(box.asked.empty()) << Messages().join('\n').toStdString();
    EXPECT_EQ(f.ComboBox2->currentIndex(), 2);
    EXPECT_EQ(f.CustomButtons[2].FilePath, chosen);
    EXPECT_EQ(f.UsingCustomButtons, 1);
    EXPECT_TRUE(SameColours(Band(f.StyleImages[Styles::kCanvasSlot]), f.CustomButtons[2].Pic));
    EXPECT_EQ(f.lblBtn->StoredFont().Size, 17);
    EXPECT_EQ(f.Doc.ButtonShadowDepth, 1);
}

// The copy dialog: "Forum" while "XP Style" is applied switches to "My
// Background" (two undo steps), copies Forum's button band and whitens the
// mask band; a photo source brings its mask band; Cancel copies nothing but
// applies the style again; the dialog opens on the last choice.
TEST_F(ButtonStyleListTest, TheCopyDialogCopiesButtonsIntoMyBackground) {
    MainWindow& f = Start();
    const int xp = Styles::PositionOfId(f.StyleIdToIndex, 5);
    const int M = Styles::MyBackgroundPosition(f.StyleIdToIndex);
    const int forum = Styles::PositionOfId(f.StyleIdToIndex, 8);
    const int sharp = Styles::PositionOfId(f.StyleIdToIndex, 10);
    ASSERT_EQ(sharp, 12);
    f.PhotoBitmap = QImage(80, 60, QImage::Format_RGB32); // "My Background" finds its photo
    f.PhotoBitmap.fill(qRgb(30, 120, 200));
    // The undo steps one application of "My Background" takes (a photo style's
    // application also records its photo options).
    f.ComboBox1->setCurrentIndex(M);
    qint32 depth = f.Doc.UndoDepth;
    f.ComboBox1Select();
    const qint32 stepsOfM = f.Doc.UndoDepth - depth;
    ASSERT_GE(stepsOfM, 1);
    f.ComboBox1->setCurrentIndex(xp);
    f.ComboBox1Select();
    depth = f.Doc.UndoDepth;
    int firstIndex = -1;
    EditorTest::WhileCopyDialogShows([&](CopyButtonStyleDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Custom Button Style"));
        EXPECT_EQ(d.ComboBox1->count(), 15);
        EXPECT_EQ(d.ComboBox1->itemText(8), QStringLiteral("Forum"));
        firstIndex = d.ComboBox1->currentIndex();
        d.ComboBox1->setCurrentIndex(8);
        QTest::mouseClick(d.Command3000, Qt::LeftButton);
    });
    f.CopyButtonStyle1->trigger();
    EXPECT_EQ(firstIndex, 0); // "Professional" the first time
    EXPECT_EQ(f.ComboBox1->currentIndex(), M);
    EXPECT_EQ(f.Doc.UndoDepth, depth + 1); // one step for the whole command
    EXPECT_EQ(Band(f.StyleImages[size_t(M)]), Band(f.StyleImages[size_t(forum)]));
    const QImage maskBand = Band(f.StyleMasks[size_t(M)]);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 96; ++x) ASSERT_EQ(maskBand.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
    EXPECT_EQ(Editor::CopyStyleIndex, 8);

    // A photo style: its mask band comes along.
    EditorTest::WhileCopyDialogShows([&](CopyButtonStyleDialog& d) {
        firstIndex = d.ComboBox1->currentIndex();
        d.ComboBox1->setCurrentIndex(10);
        QTest::mouseClick(d.Command3000, Qt::LeftButton);
    });
    f.CopyButtonStyle1->trigger();
    EXPECT_EQ(firstIndex, 8);
    EXPECT_EQ(Band(f.StyleImages[size_t(M)]), Band(f.StyleImages[size_t(sharp)]));
    EXPECT_EQ(Band(f.StyleMasks[size_t(M)]), Band(f.StyleMasks[size_t(sharp)]));

    // Cancel: nothing copied, nothing of the menu changed, no undo step.
    const QImage art = f.StyleImages[size_t(M)];
    const qint32 before = f.Doc.UndoDepth;
    EditorTest::WhileCopyDialogShows([&](CopyButtonStyleDialog& d) {
        d.ComboBox1->setCurrentIndex(2);
        QTest::mouseClick(d.Command3001, Qt::LeftButton);
    });
    const QByteArray state = f.StoredState();
    f.CopyButtonStyle1->trigger();
    EXPECT_EQ(f.StyleImages[size_t(M)], art);
    EXPECT_EQ(f.Doc.UndoDepth, before);
    EXPECT_EQ(f.StoredState(), state);
    EXPECT_EQ(Editor::CopyStyleIndex, 10);
}

} // namespace
