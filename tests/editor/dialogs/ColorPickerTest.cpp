// The colour picker: the hue/luminance/saturation model on the 0..240 scale,
// opening (the preset framed and in the edits), a swatch click that applies
// and closes, OK and Cancel with the custom colours, "Add" and "Reset", the
// edits' refusals, the colour field and its slider, the markers, a click
// outside, and keeping the pop-up on the screen. The main window is the
// target for ColorTarget 0 and up; designer hooks for -2 and -3.
#include "editor/dialogs/ColorPicker.h"
#include "editor/window/MainWindow.h"
#include "tests/editor/EditorTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace Editor;

namespace {

int Red(quint32 v) {
    return int(v & 0xFF);
}
int Green(quint32 v) {
    return int((v >> 8) & 0xFF);
}
int Blue(quint32 v) {
    return int((v >> 16) & 0xFF);
}

TEST(ColorModelTest, KnownColoursOnThe240Scale) {
    struct Case {
        quint32 colour;
        Hls hls;
    };
    for (const Case& c : {Case{0x000000FF, {0, 120, 240}},   // red
                          Case{0x0000FF00, {80, 120, 240}},  // lime
                          Case{0x00FF0000, {160, 120, 240}}, // blue
                          Case{0x00FFFFFF, {160, 240, 0}},   // white: achromatic
                          Case{0x00000000, {160, 0, 0}},     // black
                          Case{0x00808080, {160, 120, 0}},   // grey
                          Case{0x0000FFFF, {40, 120, 240}}}) // yellow
    {
        EXPECT_EQ(ColorToHls(c.colour), c.hls) << std::hex << c.colour;
        EXPECT_EQ(HlsToColor(c.hls.H, c.hls.L, c.hls.S), c.colour) << std::hex << c.colour;
    }
    // Out-of-range arguments are clamped.
    EXPECT_EQ(HlsToColor(-5, 999, -1), 0x00FFFFFFu);
}

TEST(ColorModelTest, SwatchesRoundTripWithinOneStepOfTheScale) {
    const auto& swatches = FixedSwatchColors();
    EXPECT_EQ(swatches[0], 0x00000099u);  // 153, 0, 0
    EXPECT_EQ(swatches[2], 0x004B79FFu);  // 255, 121, 75
    EXPECT_EQ(swatches[34], 0x00000000u); // black
    EXPECT_EQ(swatches[31], 0x00FFFFFFu); // white
    for (int i = 0; i < 35; ++i) {
        const quint32 c = swatches[i];
        const Hls h = ColorToHls(c);
        const quint32 back = HlsToColor(h.H, h.L, h.S);
        // 256 levels on a 241-step scale: a round trip may miss by a level or two.
        EXPECT_LE(std::abs(Red(back) - Red(c)), 2) << "swatch " << i + 1;
        EXPECT_LE(std::abs(Green(back) - Green(c)), 2) << "swatch " << i + 1;
        EXPECT_LE(std::abs(Blue(back) - Blue(c)), 2) << "swatch " << i + 1;
        // And the numbers themselves are stable after one trip.
        EXPECT_EQ(ColorToHls(back).L, h.L) << "swatch " << i + 1;
    }
}

TEST(ColorModelTest, KeepOnScreenMovesInsideTheScreen) {
    const QRect screen(0, 0, 1280, 800);
    struct Case {
        QPoint wanted, expected;
    };
    for (const Case& c :
         {Case{{100, 100}, {100, 100}}, Case{{1200, 100}, {870, 100}}, Case{{100, 700}, {100, 555}},
          Case{{1279, 799}, {870, 555}}, Case{{-20, -30}, {0, 0}}})
        EXPECT_EQ(KeepOnScreen(c.wanted, QSize(410, 245), screen), c.expected)
            << c.wanted.x() << "," << c.wanted.y();
    // A pop-up larger than the screen keeps its top-left on the screen.
    EXPECT_EQ(KeepOnScreen(QPoint(50, 50), QSize(2000, 2000), screen), QPoint(0, 0));
    EXPECT_EQ(KeepOnScreen(QPoint(50, 50), QSize(10, 10), QRect(100, 100, 500, 500)), QPoint(100, 100));
}

class ColorPickerTest : public EditorTest::EditorWindowTest {
protected:
    MainWindow& Start() {
        form = std::make_unique<MainWindow>();
        EXPECT_TRUE(EditorTest::StartUp(*form)) << "start-up did not finish";
        return *form;
    }
    // Opens a picker for the main window's title text colour.
    ColorPicker* OpenForTitle(quint32 colour) {
        MainWindow& f = *form;
        f.Doc.Selection = -1;
        f.lblTitle->SetColor(colour);
        return OpenColorPicker(f.ToolButton51, 1, colour, f.MenuPickerTarget());
    }
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // Focuses the edit (its text is then selected), then types.
    static void Type(QLineEdit* e, const QString& text) {
        e->setFocus();
        QCoreApplication::processEvents();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
};

TEST_F(ColorPickerTest, OpensWithThePresetFramedAndInTheEdits) {
    MainWindow& f = Start();
    // Equal to fixed swatch 13 (102, 204, 51): framed, not selected.
    QPointer<ColorPicker> p = OpenForTitle(FixedSwatchColors()[12]);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->objectName(), QStringLiteral("ColorPicker"));
    EXPECT_EQ(p->size(), QSize(158, 154));
    EXPECT_FALSE(p->Expanded);
    EXPECT_EQ(p->SelectedSwatch, -1);
    const QRect s13 = p->shpArray[13]->geometry();
    EXPECT_EQ(p->shpArray[13]->objectName(), QStringLiteral("Color013"));
    EXPECT_EQ(s13, QRect(3 + 22 * 2, 3 + 19 * 2, 19, 16));
    EXPECT_EQ(p->Shape1->geometry(), s13.adjusted(-2, -2, 2, 2));
    // The RGB edits and the preview show the preset exactly; the hue,
    // saturation and luminance edits and the markers its numbers.
    EXPECT_EQ(p->Text1002->text(), QStringLiteral("102"));
    EXPECT_EQ(p->Text1001->text(), QStringLiteral("204"));
    EXPECT_EQ(p->Text1000->text(), QStringLiteral("51"));
    EXPECT_EQ(p->PreviewColor(), FixedSwatchColors()[12]);
    const Hls hls = ColorToHls(FixedSwatchColors()[12]);
    EXPECT_EQ(p->Edit2->text(), QString::number(hls.S));
    EXPECT_EQ(p->Edit3->text(), QString::number(hls.L));
    EXPECT_EQ(p->Edit1->text(), QString::number(hls.H));
    EXPECT_EQ(p->Image1->x(), int(hls.S / 4.8));
    EXPECT_EQ(p->Image2->y(), 50 - int(hls.L / 4.8));
    // Opened one pixel right of and below the tool button.
    EXPECT_EQ(p->pos(), PointUnder(f.ToolButton51));
    p->Command3Click(false);
    Settle();
    EXPECT_FALSE(p);

    // Equal only to the seventh custom colour: swatch 42 framed.
    CustomColors = {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00123456};
    p = OpenForTitle(0x00123456);
    EXPECT_EQ(p->shpArray[42]->Color(), 0x00123456u);
    EXPECT_EQ(p->Shape1->geometry(), p->shpArray[42]->geometry().adjusted(-2, -2, 2, 2));
    p->Command3Click(false);
    Settle();
}

TEST_F(ColorPickerTest, SwatchClickInCollapsedPickerAppliesAndCloses) {
    MainWindow& f = Start();
    const int depth = f.Doc.UndoDepth;
    const int renders = f.RenderCount;
    QPointer<ColorPicker> p = OpenForTitle(0x00000000);
    Click(p->shpArray[8]); // 255, 255, 0
    Settle();
    EXPECT_FALSE(p);
    EXPECT_EQ(f.lblTitle->Color(), FixedSwatchColors()[7]);
    EXPECT_EQ(PickedColor, FixedSwatchColors()[7]);
    EXPECT_EQ(f.Doc.UndoDepth, depth + 1);
    EXPECT_GT(f.RenderCount, renders);
    EXPECT_EQ(f.Modified, 1);

    // For the designer (-2 and -3) the hooks take the colour.
    std::vector<std::pair<char, quint32>> got;
    PickerTarget d;
    d.SetTextColor = [&](quint32 c) { got.push_back({'t', c}); };
    d.SetShadowColor = [&](quint32 c) { got.push_back({'s', c}); };
    p = OpenColorPicker(f.ToolButton51, -2, 0, d);
    Click(p->shpArray[1]);
    Settle();
    p = OpenColorPicker(f.ToolButton51, -3, 0, d);
    Click(p->shpArray[35]);
    Settle();
    // Other negative targets change nothing.
    p = OpenColorPicker(f.ToolButton51, -4, 0, d);
    Click(p->shpArray[2]);
    Settle();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::make_pair('t', FixedSwatchColors()[0]));
    EXPECT_EQ(got[1], std::make_pair('s', FixedSwatchColors()[34]));
    EXPECT_EQ(f.Doc.UndoDepth, depth + 1);
}

// OK without a change keeps the colour exactly, without a trip through hue,
// luminance and saturation (which would turn (0, 131, 215) into (0, 129, 215)
// and move 11 of the 35 swatches), and changes nothing: no undo step, no
// render, no modification, for the text, shadow and menu colours alike (the
// menu colour would also reset the text colours). A shadow that is off still
// comes on, with its step: that is a change.
TEST_F(ColorPickerTest, OkOnAnUnchangedColourKeepsItExactly) {
    MainWindow& f = Start();
    f.Doc.Selection = -1;
    f.lblTitle->SetColor(0x00123456);
    struct Target {
        const char* label;
        qint32 target;
        QWidget* opener;
        int shadowDepth; // the title's shadow depth when the picker opens
        bool changes;    // OK changes the menu
    };
    for (const Target& t :
         {Target{"text colour", 1, f.ToolButton51, 2, false},
          Target{"shadow colour", 2, f.ToolButton61, 2, false}, Target{"menu colour", 3, f.BitBtn9, 2, false},
          Target{"shadow colour of no shadow", 2, f.ToolButton61, 0, true}}) {
        // (A few swatches where each takes a step: the history holds 30.)
        for (int i = 0; i < (t.changes ? 5 : 35); ++i) {
            const quint32 colour = FixedSwatchColors()[size_t(i)];
            const std::string what = std::string(t.label) + " swatch " + std::to_string(i + 1);
            switch (t.target) {
            case 1: f.lblTitle->SetColor(colour); break;
            case 2: f.lblTitleShd->SetColor(colour); break;
            default: f.Panel5->SetColor(colour); break;
            }
            f.Doc.TitleShadowDepth = t.shadowDepth;
            f.Modified = 0;
            const int depth = f.Doc.UndoDepth;
            const int renders = f.RenderCount;
            const quint32 title = f.lblTitle->Color();
            QPointer<ColorPicker> p = OpenColorPicker(t.opener, t.target, colour, f.MenuPickerTarget());
            Click(p->Command1);
            EXPECT_EQ(p->EditsColor(), colour) << what;
            Click(p->Command3000);
            Settle();
            ASSERT_FALSE(p) << what;
            EXPECT_EQ(PickedColor, colour) << what;
            switch (t.target) {
            case 1: EXPECT_EQ(f.lblTitle->Color(), colour) << what; break;
            case 2: EXPECT_EQ(f.lblTitleShd->Color(), colour) << what; break;
            default:
                EXPECT_EQ(f.Panel5->Color(), colour) << what;
                EXPECT_EQ(f.lblTitle->Color(), title) << what;
                break;
            }
            EXPECT_EQ(f.Doc.UndoDepth, depth + (t.changes ? 1 : 0)) << what;
            EXPECT_EQ(f.Modified, t.changes ? 1 : 0) << what;
            EXPECT_EQ(f.RenderCount > renders, t.changes) << what;
            if (t.changes) {
                EXPECT_EQ(f.Doc.TitleShadowDepth, 1) << what;
            }
        }
    }
    // Choosing, in the collapsed picker, the swatch of the colour it opened
    // with changes nothing either.
    f.lblTitle->SetColor(FixedSwatchColors()[7]);
    f.Modified = 0;
    const int depth = f.Doc.UndoDepth;
    QPointer<ColorPicker> p = OpenColorPicker(f.ToolButton51, 1, FixedSwatchColors()[7], f.MenuPickerTarget());
    Click(p->shpArray[8]);
    Settle();
    EXPECT_FALSE(p);
    EXPECT_EQ(f.Doc.UndoDepth, depth);
    EXPECT_EQ(f.Modified, 0);
}

TEST_F(ColorPickerTest, TargetThatFreesThePickerWhileApplying) {
    MainWindow& f = Start();
    GradientSaturation = 100;
    quint32 got = 0;
    QPointer<ColorPicker> p;
    PickerTarget d;
    // The target opens something that ends the picker before the apply returns.
    d.SetTextColor = [&](quint32 c) {
        got = c;
        delete p.data();
    };
    p = OpenColorPicker(f.ToolButton51, -2, 0, d);
    Click(p->Command1);
    p->HScroll1->setValue(30);
    Type(p->Text1002, QStringLiteral("9"));
    Click(p->Command3000);
    Settle();
    EXPECT_FALSE(p);
    EXPECT_EQ(got, 9u);
    EXPECT_EQ(GradientSaturation, 30);
}

TEST_F(ColorPickerTest, CancelChangesNothingButResetStays) {
    MainWindow& f = Start();
    CustomColors = {1, 2, 3, 4, 5, 6, 7};
    GradientSaturation = 60;
    const int depth = f.Doc.UndoDepth;
    QPointer<ColorPicker> p = OpenForTitle(0x00112233);
    Click(p->Command1);
    EXPECT_TRUE(p->Expanded);
    EXPECT_EQ(p->size(), QSize(410, 245));
    EXPECT_TRUE(p->Picture1->isVisible());
    QTest::mouseClick(p->Picture1, Qt::LeftButton, {}, QPoint(10, 70));
    Click(p->Command2); // custom swatch 36 takes the picked colour
    p->HScroll1->setValue(20);
    Click(p->Command3001);
    Settle();
    EXPECT_FALSE(p);
    EXPECT_EQ(f.lblTitle->Color(), 0x00112233u);
    EXPECT_EQ(PickedColor, 0x00112233u);
    EXPECT_EQ((CustomColors), (std::array<quint32, 7>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(GradientSaturation, 60);
    EXPECT_EQ(f.Doc.UndoDepth, depth);

    // "Reset Custom Colors" acts at once, whatever closes the picker.
    p = OpenForTitle(0x00112233);
    Click(p->Command1);
    Click(p->Button1);
    Click(p->Command3001);
    Settle();
    EXPECT_EQ(CustomColors, ResetCustomColorValues());
    EXPECT_EQ(ResetCustomColorValues()[1], 0x00D4D4D4u); // 212
    EXPECT_EQ(ResetCustomColorValues()[6], 0u);
}

TEST_F(ColorPickerTest, OkAppliesTheEditsAndKeepsCustomColoursAndSlider) {
    MainWindow& f = Start();
    QPointer<ColorPicker> p = OpenForTitle(0);
    Click(p->Command1);
    Type(p->Text1002, QStringLiteral("10"));
    Type(p->Text1001, QStringLiteral("20"));
    Type(p->Text1000, QStringLiteral("30"));
    EXPECT_EQ(p->PreviewColor(), 0x001E140Au);
    Click(p->Command2);
    p->HScroll1->setValue(40);
    QTest::keyClick(p->Text1000, Qt::Key_Return); // Enter presses OK
    Settle();
    EXPECT_FALSE(p);
    EXPECT_EQ(f.lblTitle->Color(), 0x001E140Au);
    EXPECT_EQ(CustomColors[0], 0x001E140Au);
    EXPECT_EQ(GradientSaturation, 40);
}

TEST_F(ColorPickerTest, AddsFillCustomSwatchesInTurnAndWrap) {
    Start();
    QPointer<ColorPicker> p = OpenForTitle(0);
    Click(p->Command1);
    for (int i = 1; i <= 8; ++i) {
        Type(p->Text1002, QString::number(i));
        Click(p->Command2);
        EXPECT_EQ(p->SelectedSwatch, i <= 7 ? 35 + i : 36) << i;
    }
    EXPECT_EQ(p->shpArray[36]->Color(), 8u);
    EXPECT_EQ(p->shpArray[37]->Color(), 2u);
    EXPECT_EQ(p->shpArray[42]->Color(), 7u);
    // After a click on a custom swatch the next add replaces it.
    QTest::mousePress(p->shpArray[39], Qt::LeftButton);
    QTest::mouseRelease(p->shpArray[39], Qt::LeftButton);
    Type(p->Text1002, QStringLiteral("99"));
    Click(p->Command2);
    EXPECT_EQ(p->shpArray[39]->Color(), 99u);
    EXPECT_TRUE(p); // the expanded picker stays open after a swatch click
    Click(p->Command3001);
    Settle();
}

TEST_F(ColorPickerTest, EditsRefuseBadNumbers) {
    Start();
    QPointer<ColorPicker> p = OpenForTitle(0x00000040);
    Click(p->Command1);
    struct Case {
        QLineEdit* ColorPicker::*edit;
        const char* typed;
        const char* shown;
    };
    for (const Case& c : {Case{&ColorPicker::Text1002, "300", "255"}, Case{&ColorPicker::Text1001, "-9", "0"},
                          Case{&ColorPicker::Edit1, "x", "120"}, Case{&ColorPicker::Edit2, "250", "240"},
                          Case{&ColorPicker::Edit3, "-9", "0"}}) {
        QLineEdit* e = p->*(c.edit);
        const int beeps = p->BeepCount;
        e->setFocus();
        e->selectAll();
        e->insert(QString::fromLatin1(c.typed)); // as pasted: one change
        EXPECT_EQ(e->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_GT(p->BeepCount, beeps) << c.typed;
    }
    // Focusing an RGB edit selects its number, so typing replaces it.
    p->Text1001->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(p->Text1001->selectedText(), p->Text1001->text());
    // A non-number in an RGB edit brings back the last accepted value.
    Type(p->Text1000, QStringLiteral("77"));
    const quint32 before = p->EditsColor();
    Type(p->Text1000, QStringLiteral("q"));
    EXPECT_EQ(p->Text1000->text(), QStringLiteral("77"));
    EXPECT_EQ(p->EditsColor(), before);
    // Typed RGB values move the numbers but not the markers.
    const QPoint m1 = p->Image1->pos(), m2 = p->Image2->pos();
    Type(p->Text1002, QStringLiteral("200"));
    EXPECT_EQ(p->Edit2->text(), QString::number(ColorToHls(p->EditsColor()).S));
    EXPECT_EQ(p->Image1->pos(), m1);
    EXPECT_EQ(p->Image2->pos(), m2);
    Click(p->Command3001);
    Settle();
}

TEST_F(ColorPickerTest, FieldSliderAndMarkers) {
    Start();
    QPointer<ColorPicker> p = OpenForTitle(0x00808080);
    Click(p->Command1);
    // Slider at 0: the grey ramp, 253 in the first row, 0 in the last.
    p->HScroll1->setValue(0);
    EXPECT_EQ(p->Picture1->Picture().pixel(100, 0) & 0xFFFFFF, 0xFDFDFDu);
    EXPECT_EQ(p->Picture1->Picture().pixel(100, 139) & 0xFFFFFF, 0u);
    // At 100 the pure hues in row 71: column 40 is yellow, 80 lime.
    p->HScroll1->setValue(100);
    EXPECT_EQ(p->Picture1->Picture().pixel(39, 70) & 0xFFFFFF, 0xFFFF00u);
    EXPECT_EQ(p->Picture1->Picture().pixel(79, 70) & 0xFFFFFF, 0x00FF00u);
    // Dragging below and left of the field picks from its edge.
    QWidget* field = p->Picture1;
    QTest::mousePress(field, Qt::LeftButton, {}, QPoint(100, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(-30, 400), field->mapToGlobal(QPointF(-30, 400)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &move);
    const QRgb edge = p->Picture1->Picture().pixel(0, 139);
    EXPECT_EQ(p->EditsColor(), quint32(qRed(edge) | (qGreen(edge) << 8) | (qBlue(edge) << 16)));
    QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(p->GradientDrag);
    // A press on the saturation track puts the marker 7 pixels before it.
    QTest::mousePress(p->Panel2, Qt::LeftButton, {}, QPoint(30, 5));
    EXPECT_EQ(p->Image1->x(), 23);
    EXPECT_EQ(p->Edit2->text(), QString::number(int(23 * 4.8)));
    QTest::mousePress(p->Panel3, Qt::LeftButton, {}, QPoint(5, 100));
    EXPECT_EQ(p->Image2->y(), 50);
    EXPECT_EQ(p->Edit3->text(), QStringLiteral("0"));
    EXPECT_EQ(p->EditsColor(), 0u);
    Click(p->Command3001);
    Settle();
}

TEST_F(ColorPickerTest, StaysOnTheScreenNearItsEdgeAlsoWhenExpanded) {
    MainWindow& f = Start();
    const QRect screen = f.screen()->availableGeometry();
    QPointer<ColorPicker> p = ShowColorPickerAt(&f, screen.bottomRight() - QPoint(5, 5));
    EXPECT_TRUE(screen.contains(p->frameGeometry())) << p->x() << "," << p->y();
    EXPECT_EQ(p->geometry().bottomRight(), screen.bottomRight());
    Click(p->Command1);
    EXPECT_TRUE(screen.contains(p->frameGeometry())) << p->x() << "," << p->y();
    Click(p->Command3001);
    Settle();
}

TEST_F(ColorPickerTest, ClickOutsideClosesAndChangesNothing) {
    MainWindow& f = Start();
    const int depth = f.Doc.UndoDepth;
    QPointer<ColorPicker> p = OpenForTitle(0x00445566);
    ASSERT_TRUE(p->isVisible());
    // The pop-up holds the mouse: a click elsewhere reaches it outside its rectangle.
    QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(-40, 300));
    Settle();
    EXPECT_FALSE(p);
    EXPECT_EQ(f.lblTitle->Color(), 0x00445566u);
    EXPECT_EQ(f.Doc.UndoDepth, depth);
}

} // namespace
