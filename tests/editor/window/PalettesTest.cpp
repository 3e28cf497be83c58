// The property palettes' frame: "One Palette Visible at a Time", the View
// items and the glyphs agreeing, the column's width with and without its
// scroll bar (fitted at once, not one toggle late), the wheel, and the tint
// of the shading strip.
#include "editor/window/Palettes.h"
#include "editor/window/MainWindow.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/WheelInput.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace Editor;

namespace {

class PalettesTest : public EditorTest::EditorWindowTest {
protected:
    MainWindow& Start() {
        form = std::make_unique<MainWindow>();
        EXPECT_TRUE(EditorTest::StartUp(*form, false)) << "start-up did not finish";
        return *form;
    }
    // Brings the palettes to the given states through the View items.
    void SetStates(const std::array<int, 6>& want) {
        for (int n = 1; n <= 5; ++n)
            if (PalState[n] != want[n]) form->ViewItems[n]->trigger();
    }
    std::array<qint32, 6> States() const { return PalState; }
    QImage Cell(int x) const { return form->Image4->Picture().copy(x, 0, 17, 13); }
    // The View items, the bodies, the heights and the glyphs all say the state.
    void ExpectConsistent(const char* label) {
        for (int n = 1; n <= 5; ++n) {
            const bool open = PalState[n] == 1;
            EXPECT_EQ(form->ViewItems[n]->isChecked(), open) << label << " " << n;
            EXPECT_EQ(form->PalBodies[n]->isVisibleTo(form.get()), open) << label << " " << n;
            EXPECT_EQ(form->PalContainers[n]->height(), open ? PalHeight[n] : 21) << label << " " << n;
            EXPECT_EQ(form->PalButtons[n]->Picture(), Cell(open ? 34 : 0)) << label << " " << n;
            if (n > 1) {
                EXPECT_EQ(form->PalContainers[n]->y(),
                          form->PalContainers[n - 1]->y() + form->PalContainers[n - 1]->height() + 1)
                    << label << " " << n;
            }
        }
    }
    void Wheel(QWidget* target, int delta) {
        const QPointF local(10, 10);
        QWheelEvent e(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    }
};

TEST_F(PalettesTest, OnePaletteAtATimeKeepsOneOpen) {
    MainWindow& f = Start();
    struct Step {
        const char* label;
        std::array<int, 6> before; // states when the step starts
        bool optionOn;             // the option is ticked first
        int toggle;                // palette toggled by its View item (0 none)
        std::array<int, 6> after;
    };
    const Step steps[] = {
        {"OpeningClosesTheOthers", {0, 1, 0, 1, 0, 1}, true, 4, {0, 0, 0, 0, 1, 0}},
        {"ClosingLeavesAllClosed", {0, 0, 0, 0, 1, 0}, true, 4, {0, 0, 0, 0, 0, 0}},
        {"TurningOnKeepsTheFirstOpen", {0, 0, 1, 0, 1, 0}, true, 0, {0, 0, 1, 0, 0, 0}},
        {"OffChangesNothing", {0, 1, 1, 0, 1, 0}, false, 3, {0, 1, 1, 1, 1, 0}},
    };
    for (const Step& s : steps) {
        if (f.OnePaletteVisibleataTime1->isChecked()) f.OnePaletteVisibleataTime1->trigger();
        ASSERT_EQ(f.OnePaletteAtATime, 0);
        SetStates(s.before);
        if (s.optionOn) f.OnePaletteVisibleataTime1->trigger();
        EXPECT_EQ(f.OnePaletteAtATime, s.optionOn ? 1 : 0) << s.label;
        if (s.toggle) f.ViewItems[s.toggle]->trigger();
        std::array<qint32, 6> want{};
        std::copy(s.after.begin(), s.after.end(), want.begin());
        EXPECT_EQ(States(), want) << s.label;
        ExpectConsistent(s.label);
    }
}

// Glyph clicks and View items toggle the same state, and each shows it.
TEST_F(PalettesTest, ViewItemsAndGlyphsAgree) {
    MainWindow& f = Start();
    for (int n = 1; n <= 5; ++n) {
        const int before = PalState[n];
        QTest::mouseClick(f.PalButtons[n], Qt::LeftButton, {}, QPoint(8, 6));
        EXPECT_EQ(PalState[n], 1 - before) << n;
        ExpectConsistent("glyph");
        f.ViewItems[n]->trigger();
        EXPECT_EQ(PalState[n], before) << n;
        ExpectConsistent("view");
    }
}

// The palettes keep their width whether the column shows its scroll bar or
// not, right after each toggle: no edge cut when the bar comes, no strip
// left when it goes.
TEST_F(PalettesTest, ColumnFitsItsWidthAtEachToggle) {
    MainWindow& f = Start();
    QScrollArea* column = f.ScrollBox2;
    const std::array<int, 6> steps[] = {
        {0, 0, 0, 0, 0, 0}, {0, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 1}, {0, 0, 0, 0, 0, 1}};
    for (const auto& states : steps) {
        for (int n = 1; n <= 5; ++n) {
            if (PalState[n] == states[n]) continue;
            f.ViewItems[n]->trigger();
            // At once, before the scroll area's own update has run.
            const bool barNeeded = column->widget()->height() > column->maximumViewportSize().height();
            const int bar = barNeeded ? column->verticalScrollBar()->sizeHint().width() : 0;
            EXPECT_EQ(column->width(), f.PaletteWidth + 2 * column->frameWidth() + bar) << n;
            // And once it has: the bar shown exactly when needed, the palettes at their width.
            QCoreApplication::processEvents();
            EXPECT_EQ(column->verticalScrollBar()->isVisible(), barNeeded) << n;
            EXPECT_EQ(column->viewport()->width(), f.PaletteWidth) << n;
        }
    }
    // With every palette closed there is room for them all: no bar.
    SetStates({0, 0, 0, 0, 0, 0});
    QCoreApplication::processEvents();
    EXPECT_FALSE(column->verticalScrollBar()->isVisible());
    if (column->frameWidth() == 2) {
        EXPECT_EQ(column->width(), f.PaletteWidth + 4);
    }
}

// Every caption in the palettes shows whole: labels, check boxes and options
// are as wide as their text needs and lie inside their palette, which grows
// where the desktop's font needs more than 217 pixels.
TEST_F(PalettesTest, CaptionsShowWhole) {
    MainWindow& f = Start();
    EXPECT_GE(f.PaletteWidth, 217);
    for (int n = 1; n <= 5; ++n) {
        QWidget* body = f.PalBodies[n];
        EXPECT_EQ(f.PalContainers[n]->width(), f.PaletteWidth) << n;
        for (QWidget* w : body->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLabel*>(w)) continue;
            const std::string name = w->objectName().toStdString();
            if (auto* push = qobject_cast<QPushButton*>(w)) {
                EXPECT_GE(push->width(), push->fontMetrics().horizontalAdvance(push->text()) + 8) << name;
            } else if (!qobject_cast<QToolButton*>(w)) {
                EXPECT_GE(w->width(), w->sizeHint().width()) << name;
            }
            EXPECT_LE(w->geometry().right(), body->width() - 1) << name;
        }
    }
    EXPECT_EQ(f.CheckBox4->text(), QStringLiteral("Minimize menu when this button clicked"));
}

// A change of the window's height refits the column as well.
TEST_F(PalettesTest, ColumnRefitsWhenTheWindowHeightChanges) {
    MainWindow& f = Start();
    SetStates({0, 0, 0, 1, 0, 0}); // about 460 pixels of palettes
    f.setWindowState(Qt::WindowNoState);
    QScrollArea* column = f.ScrollBox2;
    for (int height : {400, 900, 400}) {
        f.resize(900, height);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const bool barNeeded = column->widget()->height() > column->maximumViewportSize().height();
        EXPECT_EQ(barNeeded, height == 400) << height;
        EXPECT_EQ(column->verticalScrollBar()->isVisible(), barNeeded) << height;
        EXPECT_EQ(column->viewport()->width(), f.PaletteWidth) << height;
    }
}

// A wheel notch over the column or the window moves the column 30 pixels,
// and stops at the ends of its range.
TEST_F(PalettesTest, WheelMovesTheColumnThirtyPixels) {
    MainWindow& f = Start();
    SetStates({0, 1, 1, 1, 1, 1});
    QCoreApplication::processEvents();
    QScrollBar* bar = f.ScrollBox2->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 90);
    bar->setValue(0);
    Wheel(f.ScrollBox2->viewport(), -120);
    EXPECT_EQ(bar->value(), 30) << "down over the column";
    Wheel(&f, -120);
    EXPECT_EQ(bar->value(), 60) << "down over the window";
    Wheel(f.ScrollBox2->viewport(), 120);
    EXPECT_EQ(bar->value(), 30) << "up";
    Wheel(f.ScrollBox2->viewport(), -60);
    EXPECT_EQ(bar->value(), 30) << "half a notch waits";
    Wheel(f.ScrollBox2->viewport(), -60);
    EXPECT_EQ(bar->value(), 60) << "the second half makes the notch";
    bar->setValue(bar->maximum() - 10);
    Wheel(f.ScrollBox2->viewport(), -120);
    EXPECT_EQ(bar->value(), bar->maximum()) << "held at the end";
    bar->setValue(10);
    Wheel(&f, 120);
    EXPECT_EQ(bar->value(), 0) << "held at the start";
}

// A notch over "Menu Style" or "Button Gap" moves the column, not the
// control's value. The window system gives the wheel to the control under
// the pointer; over the column each kind of control lets the column move 30
// pixels and keeps its value, and the menu is neither changed nor marked
// modified.
TEST_F(PalettesTest, WheelOverAControlInTheColumnMovesTheColumn) {
    MainWindow& f = Start();
    SetStates({0, 1, 1, 1, 1, 1});
    f.CheckBox6->setChecked(false); // the button size bars are enabled
    SetMemoText(f.Memo2, QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10"));
    QCoreApplication::processEvents();
    f.Modified = 0;
    const int depth = f.Doc.UndoDepth;
    QScrollBar* bar = f.ScrollBox2->verticalScrollBar();
    // What each control shows; unchanged by the wheel.
    const auto valueOf = [](QWidget* w) -> std::string {
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText().toStdString();
        if (auto* s = qobject_cast<QAbstractSlider*>(w)) return std::to_string(s->value());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isChecked() ? "on" : "off";
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
        if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            return std::to_string(m->verticalScrollBar()->value());
        return std::string();
    };
    for (QWidget* control : std::initializer_list<QWidget*>{
             f.ComboBox1, f.ComboBox3, f.ComboBox2, f.ScrollBar3, f.ScrollBar4, f.ScrollBar1, f.CheckBox1,
             f.CheckBox5, f.PositionOptions[3], f.Edit2, f.Memo2}) {
        const std::string name = control->objectName().toStdString();
        for (int delta : {-120, 120}) {
            // The control in the middle of the column's view, so the pointer
            // stays over it (at the ends of the range the column stays put).
            const int middle = control->mapTo(f.ScrollBox2->widget(), control->rect().center()).y();
            bar->setValue(middle - f.ScrollBox2->viewport()->height() / 2);
            QCoreApplication::processEvents();
            const std::string before = valueOf(control);
            const int position = bar->value();
            EXPECT_TRUE(EditorTest::WheelAt(control, delta)) << name;
            EXPECT_EQ(bar->value(), std::clamp(position - delta / 4, 0, bar->maximum()))
                << name << " " << delta;
            EXPECT_EQ(valueOf(control), before) << name << " " << delta;
        }
    }
    EXPECT_EQ(f.Modified, 0);
    EXPECT_EQ(f.Doc.UndoDepth, depth);
}

// A control that the author gave the keyboard focus and that takes the
// wheel is the author's to edit: the wheel changes it and the column stays.
// A focused check box takes no wheel, so the column moves; and the focus the
// window hands out on its own ("Menu Style" had it after start-up) makes no
// control the author's.
TEST_F(PalettesTest, WheelOverTheFocusedControlEditsIt) {
    form = std::make_unique<MainWindow>();
    ASSERT_TRUE(EditorTest::StartUp(*form, true)) << "start-up did not finish";
    MainWindow& f = *form;
    SetStates({0, 1, 1, 1, 1, 1});
    QScrollBar* bar = f.ScrollBox2->verticalScrollBar();
    struct Row {
        QWidget* control;
        Qt::FocusReason given;
        bool edits; // the wheel changes the control, not the column
    };
    for (const Row& r :
         {Row{f.ComboBox3, Qt::TabFocusReason, true}, Row{f.ScrollBar3, Qt::MouseFocusReason, true},
          Row{f.CheckBox1, Qt::TabFocusReason, false}, Row{f.ComboBox1, Qt::ActiveWindowFocusReason, false},
          Row{f.ComboBox2, Qt::OtherFocusReason, false}}) {
        const std::string name = r.control->objectName().toStdString();
        f.ScrollBox2->ensureWidgetVisible(r.control, 0, 0);
        if (bar->value() > bar->maximum() - 30) bar->setValue(bar->maximum() - 30);
        r.control->setFocus(r.given);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), r.control) << name;
        const int position = bar->value();
        const auto* combo = qobject_cast<QComboBox*>(r.control);
        const auto* slider = qobject_cast<QAbstractSlider*>(r.control);
        const int value = combo ? combo->currentIndex() : (slider ? slider->value() : 0);
        EditorTest::WheelAt(r.control, -120);
        EXPECT_EQ(bar->value(), r.edits ? position : position + 30) << name;
        if (combo) {
            EXPECT_EQ(combo->currentIndex(), r.edits ? value + 1 : value) << name;
        }
        if (slider) {
            EXPECT_GT(slider->value(), value) << name;
        }
    }
}

// A list box takes the focus by the author's click, which also opens its
// list; the list takes the focus while it is shown and hands it back when it
// closes. The box stays the author's: the next notch over it edits it and
// the column stays. The change is one undo step (the list takes it as the
// author enters it) and marks the menu; Undo gives back the former choice.
TEST_F(PalettesTest, TheWheelEditsAListBoxAfterItsListWasOpenedByAClick) {
    form = std::make_unique<MainWindow>();
    ASSERT_TRUE(EditorTest::StartUp(*form, true)) << "start-up did not finish";
    MainWindow& f = *form;
    SetStates({0, 1, 1, 1, 1, 1});
    QScrollBar* bar = f.ScrollBox2->verticalScrollBar();
    QComboBox* combo = f.ComboBox3;
    for (const int closeKey : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(closeKey == Qt::Key_Escape ? "list closed by Escape" : "shown item chosen by Enter");
        combo->setCurrentIndex(0);
        f.Edit1->setFocus(Qt::TabFocusReason); // the author comes to the list from elsewhere
        f.ScrollBox2->ensureWidgetVisible(combo, 0, 0);
        if (bar->value() > bar->maximum() - 30) bar->setValue(bar->maximum() - 30);
        QCoreApplication::processEvents();
        f.Modified = 0;
        const int depth = f.Doc.UndoDepth;
        // The click as the window system gives it.
        QWidget* window = combo->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          combo->mapTo(window, combo->rect().center()));
        QCoreApplication::processEvents();
        QWidget* list = QApplication::activePopupWidget();
        ASSERT_NE(list, nullptr) << "the click opened the list";
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : list, Qt::Key(closeKey));
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        ASSERT_EQ(QApplication::focusWidget(), combo);
        const int position = bar->value();
        EditorTest::WheelAt(combo, -120);
        EXPECT_EQ(combo->currentIndex(), 1);
        EXPECT_EQ(bar->value(), position);
        EXPECT_EQ(f.Doc.UndoDepth, depth + 1);
        EXPECT_EQ(f.Modified, 1);
        f.Undo1Click();
        EXPECT_EQ(combo->currentIndex(), 0);
        EXPECT_EQ(f.Doc.UndoDepth, depth);
    }
}

// Selecting a button opens Button Properties and scrolls it into view.
TEST_F(PalettesTest, SelectingAButtonBringsItsPaletteIntoView) {
    MainWindow& f = Start();
    SetStates({0, 1, 1, 1, 1, 0});
    f.ScrollBox2->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    QWidget* button = f.Doc.Buttons[1].ImageControl;
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QCoreApplication::processEvents();
    ASSERT_EQ(PalState[5], 1);
    EXPECT_EQ(f.PalButtons[5]->Picture(), Cell(34));
    const QRect shown(QPoint(0, f.ScrollBox2->verticalScrollBar()->value()),
                      f.ScrollBox2->viewport()->size());
    EXPECT_TRUE(shown.intersects(f.PalContainers[5]->geometry())) << "Button Properties is in view";
    EXPECT_GT(f.ScrollBox2->verticalScrollBar()->value(), 0);
}

// ---- Tint of the shading strip ------------------------------------------------

TEST(PaletteTint, PixelsOfEachArea) {
    struct Case {
        const char* label;
        QRgb art;
        QColor caption;
        QRgb expected;
    };
    const QColor face(212, 208, 200);
    const QColor navy(0, 0, 128); // brightened to (0, 0, 255); T = (128, 128, 255) at 50 percent
    const Case cases[] = {
        {"FaceFull", qRgb(0, 0, 255), navy, qRgb(212, 208, 200)},
        {"FaceHalfIntensity", qRgb(0, 0, 128), navy, qRgb(106, 104, 100)},
        {"FaceHighlightIsWhite", qRgb(0, 201, 10), navy, qRgb(255, 255, 255)},
        {"FaceGreen200StaysFace", qRgb(0, 200, 255), navy, qRgb(212, 208, 200)},
        {"CaptionFull", qRgb(128, 0, 255), navy, qRgb(0, 0, 255)},
        {"CaptionNoIntensityIsTint", qRgb(255, 0, 0), navy, qRgb(128, 128, 255)},
        {"CaptionGreenLightens", qRgb(200, 255, 0), navy, qRgb(255, 255, 255)},
        {"CaptionHalfGreen", qRgb(200, 51, 255), navy, qRgb(51, 51, 255)},
        {"BlackCaptionUnchanged", qRgb(200, 0, 255), QColor(0, 0, 0), qRgb(0, 0, 0)},
        {"BlackCaptionTint", qRgb(200, 0, 0), QColor(0, 0, 0), qRgb(128, 128, 128)},
    };
    for (const Case& c : cases) {
        QImage art(1, 1, QImage::Format_RGB32);
        art.setPixel(0, 0, c.art);
        const QImage out = Palettes::TintPaletteImage(art, 50, face, c.caption);
        EXPECT_EQ(QColor(out.pixel(0, 0)), QColor(c.expected)) << c.label;
    }
    EXPECT_DOUBLE_EQ(Palettes::ColorLuminance(255, 255, 255), 1.0);
    EXPECT_DOUBLE_EQ(Palettes::ColorLuminance(0, 0, 0), 0.0);
    for (auto [in, out] :
         {std::pair{-3.5, 0.0}, {0.0, 0.0}, {128.25, 128.25}, {255.0, 255.0}, {300.0, 255.0}}) {
        double v = in;
        Palettes::ClampChannel(v);
        EXPECT_EQ(v, out) << in;
    }
}

// The shipped art has the sizes the frame copies from it.
TEST(PaletteTint, FrameArtSizes) {
    EXPECT_EQ(Palettes::TitleBarArt().size(), QSize(215, 19));
    EXPECT_EQ(Palettes::ShadingStripArt().size(), QSize(215, 5));
    EXPECT_EQ(Palettes::GlyphSpriteArt().size(), QSize(68, 13));
    // The four glyph cells differ from one another.
    const QImage sprite = Palettes::GlyphSpriteArt();
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            EXPECT_NE(sprite.copy(a * 17, 0, 17, 13), sprite.copy(b * 17, 0, 17, 13)) << a << " " << b;
}

} // namespace
