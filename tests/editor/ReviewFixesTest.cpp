// Faults found by using the editor as an author does, one test each: the
// main window that stayed at its minimum size where no window manager
// maximises it, the text tool bar's font box that began with whatever font
// the machine lists first instead of the common fonts with "Arial" chosen,
// and the palettes that nothing but a selection could open (their glyphs and
// View items did nothing, so "Menu Style", "Display Position" and "Custom
// Properties" were out of the author's reach). Widgets are driven with real
// mouse events and menu actions.
#include "editor/Unit1.h"
#include "tests/editor/EditorTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QScreen>
#include <QTest>

using namespace Unit1;

namespace {

class ReviewFixesTest : public editortest::EditorWindowTest {
protected:
    TForm1& Start() {
        form = std::make_unique<TForm1>();
        EXPECT_TRUE(editortest::StartUp(*form)) << "start-up did not finish";
        return *form;
    }

    // The glyph cell of the palette sprite: closed 0, closed pressed 17, open
    // 34, open pressed 51.
    QImage SpriteCell(const TForm1& f, int x) const { return f.Image4->Picture().copy(x, 0, 17, 13); }
};

// The window asks to be maximised and, before it is shown, already covers the
// work area of its screen: without a window manager that honours the
// maximised state it used to open at its 600 x 400 minimum.
TEST_F(ReviewFixesTest, MainWindowCoversScreenWithoutWindowManager) {
    form = std::make_unique<TForm1>();
    const QScreen* screen = form->screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(form->geometry(), screen->availableGeometry());
    EXPECT_EQ(form->minimumSize(), QSize(600, 400));
}

// The font box lists the twelve most common fonts, a separator of twelve em
// dashes, "Impact", then every installed font; "Arial" is chosen.
TEST_F(ReviewFixesTest, FontBoxListsCommonFontsFirstWithArialChosen) {
    form = std::make_unique<TForm1>();
    const QComboBox* box = form->cmbTB000;
    const char* const common[12] = {"Arial",      "Times New Roman", "Arial Black",  "Courier New",
                                    "Verdana",    "Comic Sans MS",   "Courier",      "Monospace",
                                    "Sans-Serif", "Serif",           "Trebuchet MS", "Georgia"};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(box->itemText(i), QString::fromLatin1(common[i])) << "item " << i;
    EXPECT_EQ(box->itemText(12), QString(12, QChar(0x2014)));
    EXPECT_EQ(box->itemText(13), QStringLiteral("Impact"));
    const QStringList installed = QFontDatabase::families();
    ASSERT_EQ(box->count(), 14 + installed.size());
    for (int i = 0; i < installed.size(); ++i) EXPECT_EQ(box->itemText(14 + i), installed[i]);
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(box->currentText(), QStringLiteral("Arial"));
}

// A palette's glyph opens and closes it: pressed cell while the button is
// down, the palettes below pushed down or pulled up, the View item's tick
// following; a release outside the glyph toggles nothing.
TEST_F(ReviewFixesTest, PaletteGlyphOpensAndClosesItsPalette) {
    TForm1& f = Start();
    PictureControl* glyph = f.PalButtons[3];
    ASSERT_EQ(PalState[3], 0) << "the Menu Style palette starts closed";
    const QPoint inside(8, 6);

    QTest::mousePress(glyph, Qt::LeftButton, {}, inside);
    EXPECT_EQ(glyph->Picture(), SpriteCell(f, 17)) << "closed, pressed";
    QTest::mouseRelease(glyph, Qt::LeftButton, {}, inside);
    EXPECT_EQ(PalState[3], 1);
    EXPECT_TRUE(f.PalBodies[3]->isVisible());
    EXPECT_EQ(f.PalContainers[3]->height(), PalHeight[3]);
    EXPECT_EQ(f.PalContainers[4]->y(), f.PalContainers[3]->y() + PalHeight[3] + 1);
    EXPECT_TRUE(f.ViewItems[3]->isChecked());
    EXPECT_EQ(glyph->Picture(), SpriteCell(f, 34)) << "open, released";
    EXPECT_TRUE(f.ComboBox1->isVisible()) << "the style list is now within reach";

    // Pressed, then released outside: no click, the palette stays open.
    QTest::mousePress(glyph, Qt::LeftButton, {}, inside);
    EXPECT_EQ(glyph->Picture(), SpriteCell(f, 51));
    QTest::mouseRelease(glyph, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(PalState[3], 1);
    EXPECT_EQ(glyph->Picture(), SpriteCell(f, 34));

    QTest::mouseClick(glyph, Qt::LeftButton, {}, inside);
    EXPECT_EQ(PalState[3], 0);
    EXPECT_FALSE(f.PalBodies[3]->isVisible());
    EXPECT_EQ(f.PalContainers[3]->height(), 21);
    EXPECT_EQ(f.PalContainers[4]->y(), f.PalContainers[3]->y() + 21 + 1);
    EXPECT_FALSE(f.ViewItems[3]->isChecked());
    EXPECT_EQ(glyph->Picture(), SpriteCell(f, 0));
}

// The View items open and close their palettes the same way.
TEST_F(ReviewFixesTest, ViewItemOpensAndClosesItsPalette) {
    TForm1& f = Start();
    for (int n : {2, 4}) {
        ASSERT_EQ(PalState[n], 0) << n;
        f.ViewItems[n]->trigger();
        EXPECT_EQ(PalState[n], 1) << n;
        EXPECT_TRUE(f.PalBodies[n]->isVisible()) << n;
        EXPECT_TRUE(f.ViewItems[n]->isChecked()) << n;
        EXPECT_EQ(f.PalButtons[n]->Picture(), SpriteCell(f, 34)) << n;
        f.ViewItems[n]->trigger();
        EXPECT_EQ(PalState[n], 0) << n;
        EXPECT_FALSE(f.ViewItems[n]->isChecked()) << n;
        EXPECT_EQ(f.PalButtons[n]->Picture(), SpriteCell(f, 0)) << n;
    }
}

} // namespace
