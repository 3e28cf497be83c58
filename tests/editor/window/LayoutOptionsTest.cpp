// Layout, display position and photo options of the editor's main window:
// the aspect arithmetic (the 640 x 480 and 1000 x 333 examples, clamping),
// the coupled size bars with their labels and the single countdown, the undo
// step a bar takes when it gains the focus (of the value before the move),
// the four check boxes (enabling the manual bars, rendering or not, undo
// restoring the tick), the eleven display positions, the quality switch, the
// colour picker seam and the presets, and Open Photo with a JPEG, a BMP that
// claims a huge size and an undecodable file. Controls are driven with mouse
// events; the countdown timer is stopped so nothing depends on timing.
#include "editor/render/CoreGraphics.h"
#include "editor/window/MainWindow.h"
#include "menudoc/BmpArray.h"
#include "menudoc/MenuFile.h"
#include "platform/FileDialog.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace Editor;

namespace {

class LayoutTest : public EditorTest::EditorWindowTest {
protected:
    MainWindow& Start() {
        form = std::make_unique<MainWindow>();
        EXPECT_TRUE(EditorTest::StartUp(*form)) << "start-up did not finish";
        for (int n = 1; n <= 5; ++n) form->OpenPalette(n);
        QCoreApplication::processEvents();
        return *form;
    }

    // A photo of the given size, saved in the scratch folder.
    QString WritePhoto(int w, int h, const char* format = "BMP", const QString& name = QString()) {
        QImage photo(w, h, QImage::Format_RGB32);
        photo.fill(qRgb(30, 120, 200));
        const QString file =
            path(name.isEmpty() ? QStringLiteral("photo%1x%2.%3").arg(w).arg(h).arg(format).toLower() : name);
        EXPECT_TRUE(photo.save(file, format));
        return file;
    }

    // Loads a photo through "Set Background Image..." (which switches to
    // "MyPhoto Sharp") and turns "Auto Size Menu" off, so the size bars are
    // the author's and "Use Photo Aspect Ratio" is enabled and ticked.
    void UsePhoto(int w, int h) {
        MainWindow& f = *form;
        dialogs.answer(WritePhoto(w, h));
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        ASSERT_EQ(f.Image1->size(), QSize(w, h));
        ASSERT_TRUE(f.CheckBox2->isEnabled());
        ASSERT_TRUE(f.CheckBox2->isChecked());
        if (f.CheckBox5->isChecked()) QTest::mouseClick(f.CheckBox5, Qt::LeftButton);
        ASSERT_TRUE(f.ScrollBar1->isEnabled());
    }

    // Where the style draws a part of the bar.
    static QRect PartOf(QScrollBar* bar, QStyle::SubControl part) {
        QStyleOptionSlider opt;
        opt.initFrom(bar);
        opt.orientation = bar->orientation();
        opt.minimum = bar->minimum();
        opt.maximum = bar->maximum();
        opt.sliderPosition = bar->sliderPosition();
        opt.sliderValue = bar->value();
        opt.singleStep = bar->singleStep();
        opt.pageStep = bar->pageStep();
        opt.upsideDown = bar->invertedAppearance();
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
    }
    // A click on the bar's page area right of its handle (one large step up).
    static void ClickPageRight(QScrollBar* bar) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, PartOf(bar, QStyle::SC_ScrollBarAddPage).center());
    }
    // The thumb's left edge on the bar.
    static int ThumbLeft(QScrollBar* bar) { return PartOf(bar, QStyle::SC_ScrollBarSlider).left(); }

    Platform::ScriptedFileDialog dialogs;
};

// ---- Aspect coupling ---------------------------------------------------------

TEST(LayoutArithmetic, AspectPositionTruncatesTheExactProduct) {
    struct Row {
        const char* label;
        int position, num, den, expected;
    };
    const Row rows[] = {
        {"HeightFromWidth640x480", 480, 480, 640, 360},
        {"WidthFromHeight640x480", 360, 640, 480, 479}, // 640/480 as a double is just below 4/3
        {"HeightFromWidth1000x333", 480, 333, 1000, 159},
        {"Square", 300, 500, 500, 300},
    };
    for (const Row& r : rows)
        EXPECT_EQ(MainWindow::AspectPosition(r.position, r.num, r.den), r.expected) << r.label;
}

TEST_F(LayoutTest, SizeBarsFollowThePhotoProportionsOnce) {
    MainWindow& f = Start();
    UsePhoto(640, 480);

    f.ScrollBar1->setValue(481); // away first: the render may have left 480
    f.RedrawCountdown = -1;
    f.ScrollBar1->setValue(480);
    EXPECT_EQ(f.ScrollBar2->value(), 360);
    EXPECT_EQ(f.Label11->text(), QStringLiteral("480"));
    EXPECT_EQ(f.Label13->text(), QStringLiteral("360"));
    EXPECT_EQ(f.RedrawCountdown, f.RedrawDelay);
    EXPECT_EQ(f.AspectSync, 0);

    f.ScrollBar2->setValue(300); // away, then to the example
    f.ScrollBar2->setValue(360);
    EXPECT_EQ(f.ScrollBar1->value(), 479);
    EXPECT_EQ(f.Label11->text(), QStringLiteral("479"));

    // Without the aspect tick the bars move on their own.
    QTest::mouseClick(f.CheckBox2, Qt::LeftButton);
    ASSERT_FALSE(f.CheckBox2->isChecked());
    const int height = f.ScrollBar2->value();
    f.ScrollBar1->setValue(f.ScrollBar1->value() == 600 ? 601 : 600);
    EXPECT_EQ(f.ScrollBar2->value(), height);

    // While code fills the controls no countdown starts.
    f.RedrawCountdown = -1;
    f.Updating = 1;
    f.ScrollBar3->setValue(20);
    f.Updating = 0;
    EXPECT_EQ(f.Label16->text(), QStringLiteral("20"));
    EXPECT_EQ(f.RedrawCountdown, -1);
}

TEST_F(LayoutTest, NarrowPhotoHeightFollowsAndAVeryWideOneIsClamped) {
    MainWindow& f = Start();
    UsePhoto(1000, 333);
    f.ScrollBar1->setValue(481);
    f.ScrollBar1->setValue(480);
    EXPECT_EQ(f.ScrollBar2->value(), 159);
    UsePhoto(4000, 100);
    f.ScrollBar1->setValue(500);
    EXPECT_EQ(f.ScrollBar2->value(), f.ScrollBar2->minimum()); // Trunc(12.5) clamped to 60
    EXPECT_EQ(f.ScrollBar2->minimum(), 60);
}

TEST_F(LayoutTest, EnteringABarTakesAnUndoStepOfTheValueBeforeItMoves) {
    MainWindow& f = Start();
    ASSERT_EQ(f.ScrollBar3->value(), 8);
    ClickPageRight(f.ScrollBar3);
    EXPECT_EQ(f.ScrollBar3->value(), 12); // one large step
    EXPECT_EQ(f.Label16->text(), QStringLiteral("12"));
    EXPECT_EQ(f.RedrawCountdown, f.RedrawDelay);
    ASSERT_EQ(f.Doc.UndoDepth, 1);
    RecordStream::MenuFileFields snapshot;
    ASSERT_TRUE(
        RecordStream::LoadMenuFile(f.UndoFolder() + QStringLiteral("UD001.und"), snapshot, false).ok());
    EXPECT_EQ(snapshot.ButtonGap, 8);
    // Further clicks on the focused bar take no further steps.
    ClickPageRight(f.ScrollBar3);
    EXPECT_EQ(f.ScrollBar3->value(), 16);
    EXPECT_EQ(f.Doc.UndoDepth, 1);
    // The visibility bars share the gap bar's handler.
    f.ScrollBar7->setEnabled(true);
    ClickPageRight(f.ScrollBar7);
    EXPECT_EQ(f.Doc.UndoDepth, 2);
    f.UndoUndo();
    f.UndoUndo();
    EXPECT_EQ(f.ScrollBar3->value(), 8);
}

// Each arrow key moves the value and the thumb the way it points (Right
// raises the value and moves the thumb right), on every size, gap and
// visibility bar.
TEST_F(LayoutTest, ArrowKeysMoveABarTheWayTheyPoint) {
    MainWindow& f = Start();
    QTest::mouseClick(f.CheckBox5, Qt::LeftButton); // the menu size bars are the author's
    QTest::mouseClick(f.CheckBox6, Qt::LeftButton); // and the button size bars
    for (QScrollBar* bar :
         {f.ScrollBar1, f.ScrollBar2, f.ScrollBar3, f.ScrollBar4, f.ScrollBar5, f.ScrollBar6, f.ScrollBar7}) {
        const std::string name = bar->objectName().toStdString();
        bar->setEnabled(true);
        bar->setValue((bar->minimum() + bar->maximum()) / 2);
        bar->setFocus(Qt::TabFocusReason);
        struct Press {
            Qt::Key key;
            int step; // expected change of the value
        };
        for (const Press& p : {Press{Qt::Key_Right, 1}, Press{Qt::Key_Left, -1}}) {
            // Several presses so the thumb moves by at least a pixel.
            const int value = bar->value();
            const int thumb = ThumbLeft(bar);
            for (int i = 0; i < 10; ++i) QTest::keyClick(bar, p.key);
            EXPECT_EQ(bar->value(), value + 10 * p.step) << name;
            if (p.step > 0)
                EXPECT_GT(ThumbLeft(bar), thumb) << name;
            else
                EXPECT_LT(ThumbLeft(bar), thumb) << name;
        }
    }
}

// Entering a bar or the animation list takes the undo step for the changes
// that follow. The control keeps the focus through Undo, Redo and the tool
// bar's changes; a change after one of them is a change of its own: one
// step, and Undo takes back that change alone.
TEST_F(LayoutTest, AChangeOfAFocusedControlAfterAnotherStepIsItsOwnStep) {
    struct Between {
        const char* label; // what the author does while the control keeps the focus
        std::function<void(MainWindow&)> act;
    };
    const Between betweens[] = {
        {"Undo", [](MainWindow& f) { QTest::mouseClick(f.ToolButton9, Qt::LeftButton); }},
        {"Redo after Undo",
         [](MainWindow& f) {
             QTest::mouseClick(f.ToolButton9, Qt::LeftButton);
             QTest::mouseClick(f.ToolButton10, Qt::LeftButton);
         }},
        {"Bold from the tool bar", [](MainWindow& f) { QTest::mouseClick(f.ToolButton53, Qt::LeftButton); }},
    };
    struct Control {
        const char* label;
        QWidget* (*of)(MainWindow&);
        Qt::Key key; // moves the value one up
    };
    const Control controls[] = {
        {"gap bar", [](MainWindow& f) -> QWidget* { return f.ScrollBar3; }, Qt::Key_Right},
        {"animation list", [](MainWindow& f) -> QWidget* { return f.ComboBox3; }, Qt::Key_Down},
    };
    for (const Control& c : controls) {
        for (const Between& b : betweens) {
            SCOPED_TRACE(std::string(c.label) + ", " + b.label);
            form.reset();
            MainWindow& f = Start();
            QWidget* control = c.of(f);
            const auto value = [control] {
                if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentIndex();
                return static_cast<QScrollBar*>(control)->value();
            };
            control->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            const int start = value();
            QTest::keyClick(control, c.key);
            QTest::keyClick(control, c.key);
            ASSERT_EQ(value(), start + 2);
            ASSERT_EQ(f.Doc.UndoDepth, 1) << "entering the control took the step";
            b.act(f);
            ASSERT_EQ(QApplication::focusWidget(), control);
            const int before = value();
            const int depth = f.Doc.UndoDepth;
            QTest::keyClick(control, c.key);
            EXPECT_EQ(value(), before + 1);
            EXPECT_EQ(f.Doc.UndoDepth, depth + 1);
            QTest::keyClick(control, c.key); // the same step goes on while nothing else is done
            EXPECT_EQ(f.Doc.UndoDepth, depth + 1);
            f.UndoUndo();
            EXPECT_EQ(value(), before);
            EXPECT_EQ(f.Doc.UndoDepth, depth);
        }
    }
}

// ---- Check boxes ---------------------------------------------------------------

TEST_F(LayoutTest, AutoSizeMenuEnablesTheSizeBarsAndRenders) {
    MainWindow& f = Start();
    const int renders = f.RenderCount;
    QTest::mouseClick(f.CheckBox5, Qt::LeftButton);
    for (QWidget* w : std::initializer_list<QWidget*>{f.Label10, f.Label11, f.ScrollBar1, f.Label12,
                                                      f.Label13, f.ScrollBar2})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_GT(f.RenderCount, renders);
    EXPECT_EQ(f.Doc.UndoDepth, 1);
    QTest::mouseClick(f.CheckBox5, Qt::LeftButton);
    EXPECT_FALSE(f.ScrollBar1->isEnabled());
    EXPECT_FALSE(f.Label13->isEnabled());
    // Undo brings back the tick the box had before.
    f.UndoUndo();
    EXPECT_FALSE(f.CheckBox5->isChecked());
    EXPECT_TRUE(f.ScrollBar1->isEnabled());
}

TEST_F(LayoutTest, AutoSizeButtonsRendersOnlyWhenTicked) {
    MainWindow& f = Start();
    int renders = f.RenderCount;
    QTest::mouseClick(f.CheckBox6, Qt::LeftButton); // off: the manual bars wait
    for (QWidget* w :
         std::initializer_list<QWidget*>{f.Label1, f.Label8, f.ScrollBar4, f.Label9, f.Label17, f.ScrollBar5})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(f.RenderCount, renders);
    EXPECT_EQ(f.Doc.UndoDepth, 1);
    // Moving an enabled button bar starts the countdown.
    f.RedrawCountdown = -1;
    f.ScrollBar4->setValue(f.ScrollBar4->value() + 10);
    EXPECT_EQ(f.RedrawCountdown, f.RedrawDelay);
    QTest::mouseClick(f.CheckBox6, Qt::LeftButton); // on again: renders
    EXPECT_GT(f.RenderCount, renders);
    EXPECT_FALSE(f.ScrollBar5->isEnabled());
    // The renderer moving the disabled bars starts nothing.
    f.RedrawCountdown = -1;
    f.ScrollBar5->setValue(f.ScrollBar5->value() + 3);
    EXPECT_EQ(f.RedrawCountdown, -1);
}

TEST_F(LayoutTest, UseAspectRatioFitsTheShownMenuToThePhoto) {
    MainWindow& f = Start();
    UsePhoto(640, 480);
    QTest::mouseClick(f.CheckBox2, Qt::LeftButton); // off
    f.ScrollBar1->setValue(400);
    f.ScrollBar2->setValue(500);
    f.CreateSkin();
    const QSize shown = f.imgMenuBack->size();
    ASSERT_EQ(shown, QSize(400, 500)); // narrower in proportion than the photo
    const int depth = f.Doc.UndoDepth;
    QTest::mouseClick(f.CheckBox2, Qt::LeftButton); // on: the height is kept, the width follows
    EXPECT_EQ(f.ScrollBar2->value(), 500);
    EXPECT_EQ(f.ScrollBar1->value(), MainWindow::AspectPosition(500, 640, 480));
    EXPECT_EQ(f.Doc.UndoDepth, depth + 1);
}

TEST_F(LayoutTest, ReadingAMenuKeepsItsStoredSizesWhenItTicksTheAspectBox) {
    MainWindow& f = Start();
    UsePhoto(640, 480);
    f.ScrollBar1->setValue(520);
    f.CreateSkin();
    const int width = f.ScrollBar1->value(), height = f.ScrollBar2->value();
    QTest::mouseClick(f.CheckBox2, Qt::LeftButton); // off; the snapshot has it on
    f.ScrollBar1->setValue(300);                    // the shown menu changes shape
    f.ScrollBar2->setValue(600);
    f.CreateSkin();
    ASSERT_EQ(f.imgMenuBack->size(), QSize(300, 600));
    f.UndoUndo(); // ticks the box again while reading
    EXPECT_TRUE(f.CheckBox2->isChecked());
    EXPECT_EQ(f.ScrollBar1->value(), width);
    EXPECT_EQ(f.ScrollBar2->value(), height);
}

TEST_F(LayoutTest, AutoAdjustRecoloursAndUndoRestoresIt) {
    MainWindow& f = Start();
    const int renders = f.RenderCount;
    QTest::mouseClick(f.CheckBox1, Qt::LeftButton);
    EXPECT_FALSE(f.CheckBox1->isChecked());
    EXPECT_GT(f.RenderCount, renders);
    EXPECT_EQ(f.Doc.UndoDepth, 1);
    f.UndoUndo();
    EXPECT_TRUE(f.CheckBox1->isChecked());
}

// ---- Display position ----------------------------------------------------------

TEST_F(LayoutTest, EachPositionButtonSetsPlacementAndItsName) {
    MainWindow& f = Start();
    const char* names[11] = {"Middle of Screen",   "Top Left Corner",     "Top Right Corner",
                             "Bottom Left Corner", "Bottom Right Corner", "Middle Top Left",
                             "Middle Top Right",   "Middle Bottom Left",  "Middle Bottom Right",
                             "Upper Middle Left",  "Upper Middle Right"};
    const int renders = f.RenderCount;
    int steps = 0;
    for (int i : {4, 1, 2, 3, 5, 6, 7, 8, 9, 10, 0}) {
        QRadioButton* option = f.PositionOptions[i];
        EXPECT_EQ(option->objectName(), QStringLiteral("Option1%1").arg(i, 3, 10, QLatin1Char('0')));
        QTest::mouseClick(option, Qt::LeftButton);
        EXPECT_EQ(f.Doc.Placement, i);
        EXPECT_EQ(f.PosiLabel->text(), QString::fromLatin1(names[i])) << i;
        EXPECT_EQ(f.Doc.UndoDepth, ++steps);
    }
    EXPECT_EQ(f.RenderCount, renders); // the position matters to the player only
}

// ---- Quality switch, colour picker, presets --------------------------------------

TEST_F(LayoutTest, HighQualityScalingIsCheckedWhenFastScalingIsOff) {
    MainWindow& f = Start();
    ASSERT_TRUE(FastScaling);
    const int renders = f.RenderCount;
    CoreGraphics::ResizeCacheDirty = 0;
    f.HighQualityPhotoScaling1->trigger();
    EXPECT_FALSE(FastScaling);
    EXPECT_TRUE(f.HighQualityPhotoScaling1->isChecked());
    EXPECT_NE(CoreGraphics::ResizeCacheDirty, 0);
    EXPECT_GT(f.RenderCount, renders);
    f.HighQualityPhotoScaling1->trigger();
    EXPECT_TRUE(FastScaling);
    EXPECT_FALSE(f.HighQualityPhotoScaling1->isChecked());
}

TEST_F(LayoutTest, ColourPickerOpensBelowTheMenuColourPanel) {
    MainWindow& f = Start();
    ShowColorPicker = nullptr;
    QTest::mouseClick(f.BitBtn9, Qt::LeftButton); // no picker installed: nothing opens
    std::vector<QPoint> opened;
    ShowColorPicker = [&](MainWindow* owner, const QPoint& at) {
        EXPECT_EQ(owner, &f);
        opened.push_back(at);
    };
    f.Panel5->SetColor(0x00336699);
    QTest::mouseClick(f.BitBtn9, Qt::LeftButton);
    QTest::mousePress(f.Panel5, Qt::RightButton); // any button on the panel
    ASSERT_EQ(opened.size(), 2u);
    const QPoint below = f.Panel5->mapToGlobal(QPoint(1, f.Panel5->height() + 1));
    EXPECT_EQ(opened[0], below);
    EXPECT_EQ(opened[1], below);
    EXPECT_EQ(ColorTarget, 3);
    EXPECT_EQ(PickedColor, 0x00336699u);
    EXPECT_EQ(f.Doc.UndoDepth, 0); // the picker takes its own step when it applies
}

TEST_F(LayoutTest, PresetBecomesTheMenuColourWithTextColoursReset) {
    MainWindow& f = Start();
    f.lblAcc->SetColor(0x00010203); // an author's text colour, reset by the preset
    const quint32 preset = f.Panel8->Color();
    const int renders = f.RenderCount;
    QTest::mouseClick(f.Panel8, Qt::LeftButton);
    EXPECT_EQ(f.Panel5->Color(), preset);
    EXPECT_NE(f.lblAcc->Color(), 0x00010203u);
    EXPECT_GT(f.RenderCount, renders);
    EXPECT_EQ(f.Doc.UndoDepth, 1);
}

// ---- Open Photo -------------------------------------------------------------------

TEST_F(LayoutTest, OpenPhotoDecodesJpegAndRefusesWhatItCannotDecode) {
    MainWindow& f = Start();
    // Refused while the style has no photo: Open Photo ends at its message,
    // the style stays and no second dialog asks for a photo.
    const QString style = f.ComboBox1->currentText();
    TestSupport::WriteFile(path(QStringLiteral("first.bmp")), EditorTest::CutPictureFile("BMP"));
    dialogs.answer(path(QStringLiteral("first.bmp")));
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(f.ComboBox1->currentText(), style);
    EXPECT_TRUE(f.PhotoBitmap.isNull());
    box.asked.clear();

    // A JPEG through libjpeg.
    const QString jpeg = WritePhoto(120, 90, "JPG", QStringLiteral("photo.JPEG"));
    dialogs.answer(jpeg);
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    EXPECT_EQ(f.Doc.PhotoPath, jpeg);
    EXPECT_EQ(f.PhotoBitmap.size(), QSize(120, 90));
    EXPECT_EQ(f.Image1->size(), QSize(120, 90));
    EXPECT_LE(std::abs(qBlue(f.PhotoBitmap.pixel(60, 45)) - 200), 4);
    EXPECT_EQ(f.ComboBox1->currentText(), QStringLiteral("MyPhoto Sharp"));
    const int depth = f.Doc.UndoDepth;
    ASSERT_TRUE(box.asked.empty());

    // A BMP whose header claims 40000 x 40000 pixels, and a JPEG that is
    // none: each is reported and changes nothing.
    QByteArray huge = TestSupport::ReadFile(WritePhoto(4, 4, "BMP", QStringLiteral("huge.bmp")));
    ASSERT_GE(huge.size(), 26);
    for (int at : {18, 22}) { // BITMAPINFOHEADER width and height
        huge[at] = char(0x40), huge[at + 1] = char(0x9C), huge[at + 2] = 0, huge[at + 3] = 0;
    }
    TestSupport::WriteFile(path(QStringLiteral("huge.bmp")), huge);
    const QString text = path(QStringLiteral("text.jpg"));
    TestSupport::WriteFile(text, QByteArray("this is no jpeg"));
    // Pictures cut short: their headers are whole, their pixels are not.
    const QString cutBmp = path(QStringLiteral("cut.bmp")), cutJpeg = path(QStringLiteral("cut.jpg")),
                  cutPng = path(QStringLiteral("cut-png.bmp"));
    TestSupport::WriteFile(cutBmp, EditorTest::CutPictureFile("BMP"));
    TestSupport::WriteFile(cutJpeg, EditorTest::CutPictureFile("JPG"));
    TestSupport::WriteFile(cutPng, EditorTest::CutPictureFile("PNG"));
    for (const QString& bad : {path(QStringLiteral("huge.bmp")), text, cutBmp, cutJpeg, cutPng}) {
        box.asked.clear();
        dialogs.answer(bad);
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        ASSERT_EQ(box.asked.size(), 1u) << bad.toStdString();
        EXPECT_TRUE(box.lastText().contains(bad));
        EXPECT_EQ(f.Doc.PhotoPath, jpeg);
        EXPECT_EQ(f.PhotoBitmap.size(), QSize(120, 90));
        EXPECT_EQ(f.Image1->size(), QSize(120, 90));
        EXPECT_EQ(f.Doc.UndoDepth, depth);
    }
    // A named pipe chosen in the dialog is refused unread: reading one waits
    // for a writer for ever.
    for (const char* name : {"pipe.jpg", "pipe.bmp"}) {
        const QString pipePath = path(QString::fromLatin1(name));
        EditorTest::WatchedPipe pipe(pipePath);
        ASSERT_TRUE(pipe.Made());
        box.asked.clear();
        dialogs.answer(pipePath);
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        EXPECT_EQ(box.asked.size(), 1u) << name;
        EXPECT_FALSE(pipe.OpenedByReader()) << name;
        EXPECT_EQ(f.Doc.PhotoPath, jpeg);
        EXPECT_EQ(f.Doc.UndoDepth, depth);
    }
}

// A photo whose shape, kept by "Keep Photo Aspect", would make the menu taller
// than the player reads: Open Photo is refused, for a menu already in a photo
// style and for one that the photo would switch to "MyPhoto Sharp". The
// photo, its path, the style, the undo depth and Modified stay, and the menu
// saves as it did before.
TEST_F(LayoutTest, APhotoGrowingTheMenuPastThePlayersLimitIsRefused) {
    for (const bool photoStyle : {true, false}) {
        SCOPED_TRACE(photoStyle ? "in a photo style" : "switching to a photo style");
        MainWindow& f = Start();
        const QString first = WritePhoto(120, 90);
        if (photoStyle) {
            dialogs.answer(first);
            QTest::mouseClick(f.Button1, Qt::LeftButton);
            ASSERT_EQ(f.ComboBox1->currentText(), QStringLiteral("MyPhoto Sharp"));
        }
        f.CheckBox2->setChecked(true); // Keep Photo Aspect
        ASSERT_TRUE(f.BinMenuSave(1, false, QStringLiteral("saved.qmf"), dir(), false, false));
        const QString style = f.ComboBox1->currentText();
        const QString photoPath = f.Doc.PhotoPath;
        const QSize photo = f.PhotoBitmap.size();
        const int depth = f.Doc.UndoDepth;
        box.asked.clear();
        dialogs.answer(WritePhoto(20, 3000));
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        EXPECT_EQ(Messages().filter(QStringLiteral("This change would make the menu larger")).size(), 1)
            << Messages().join('\n').toStdString();
        EXPECT_LE(f.MenuPicture.height(), BmpArrays::kMaxSide);
        EXPECT_EQ(f.ComboBox1->currentText(), style);
        EXPECT_EQ(f.Doc.PhotoPath, photoPath);
        EXPECT_EQ(f.PhotoBitmap.size(), photo);
        EXPECT_EQ(f.Image1->size(), photoStyle ? photo : f.Image1->size());
        EXPECT_EQ(f.Doc.UndoDepth, depth);
        EXPECT_EQ(f.Modified, 0);
        ASSERT_TRUE(f.BinMenuSave(1, false, QStringLiteral("after.qmf"), dir(), false, false));
        EXPECT_TRUE(TestSupport::ReadFile(path("after.qmf")) == TestSupport::ReadFile(path("saved.qmf")));
        f.Modified = 0;
        form.reset();
    }
}

} // namespace
