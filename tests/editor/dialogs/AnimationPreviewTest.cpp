// The animation preview on the design surface of a started editor window:
// started from the Button Animation list, "Animate buttons now" and the
// surface's "Animate Buttons" item; a pending redraw rendered first; the
// editor held busy while it runs; the buttons back at their places at the
// end and when any edit interrupts it; the choice of animation undoable.
#include "editor/dialogs/AnimationPreview.h"
#include "editor/window/MainWindow.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/HangDeadline.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace Editor;

namespace {

class PreviewTest : public EditorTest::EditorWindowTest {
public:
    void SetUp() override {
        EditorWindowTest::SetUp();
        form = std::make_unique<MainWindow>();
        ASSERT_TRUE(EditorTest::StartUp(*form)) << "start-up did not finish";
        while (f().Doc.ButtonCount < 3) f().ToolButton35Click();
        f().RedrawCountdown = -1;
        f().Modified = 0;
        box.asked.clear();
    }
    void TearDown() override {
        form->Modified = 0; // no save question at close
        EditorWindowTest::TearDown();
    }

    MainWindow& f() { return *form; }
    QWidget* Picture(int n) { return f().Doc.Buttons[n].ImageControl; }
    QPoint Place(int n) { return {f().Doc.Buttons[n].Left, f().Doc.Buttons[n].Top}; }
    void ExpectAtPlaces() {
        for (int n = 1; n <= f().Doc.ButtonCount; ++n) {
            EXPECT_EQ(Picture(n)->pos(), Place(n)) << n;
            EXPECT_TRUE(Picture(n)->isVisible()) << n;
        }
        EXPECT_EQ(EditorBusy, 0);
        EXPECT_EQ(f().ToolButton15->toolTip(), "Animate buttons now");
    }
    // Lets the preview run until it ends.
    bool RunToEnd() {
        QElapsedTimer t;
        t.start();
        while (f().Preview->Running() && t.elapsed() < TestSupport::kHangMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return !f().Preview->Running();
    }
    // Lets the preview play until button n has left its place.
    bool RunUntilMoved(int n) {
        QElapsedTimer t;
        t.start();
        do QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        while (f().Preview->Running() && Picture(n)->pos() == Place(n) && t.elapsed() < TestSupport::kHangMs);
        return f().Preview->Running() && Picture(n)->pos() != Place(n);
    }
    // The author picks an animation in the list with the keyboard.
    void ChooseAnimation(int index) {
        f().ComboBox3->setFocus(Qt::TabFocusReason);
        f().ComboBox3->setCurrentIndex(index - 1);
        QTest::keyClick(f().ComboBox3, Qt::Key_Down);
        ASSERT_EQ(f().ComboBox3->currentIndex(), index);
    }
};

TEST_F(PreviewTest, EveryTriggerPlaysTheListsAnimationAndEndsAtThePlaces) {
    const struct {
        const char* label;
        std::function<void(PreviewTest&)> trigger;
    } rows[] = {
        {"list choice", [](PreviewTest& t) { t.ChooseAnimation(3); }},
        {"Animate buttons now",
         [](PreviewTest& t) { QTest::mouseClick(t.f().ToolButton15, Qt::LeftButton); }},
        {"surface item", [](PreviewTest& t) { t.f().AnimateButtons1->trigger(); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        f().ComboBox3->setCurrentIndex(3); // glide in from the bottom
        r.trigger(*this);
        ASSERT_TRUE(f().Preview->Running());
        EXPECT_EQ(EditorBusy, 1);
        EXPECT_EQ(f().ToolButton15->toolTip(), "");
        // Button 1 glides first; the others wait outside the window meanwhile.
        ASSERT_TRUE(RunUntilMoved(1));
        for (int n = 2; n <= 3; ++n)
            EXPECT_EQ(Picture(n)->pos(), QPoint(f().width(), -Picture(n)->height())) << n;
        ASSERT_TRUE(RunToEnd());
        ExpectAtPlaces();
    }
}

TEST_F(PreviewTest, NoAnimationPutsTheButtonsBackAtOnce) {
    for (int n = 1; n <= 3; ++n) Picture(n)->move(500, 500);
    ChooseAnimation(1);
    ASSERT_TRUE(RunToEnd());
    f().ComboBox3->setCurrentIndex(0);
    for (int n = 1; n <= 3; ++n) Picture(n)->move(500, 500);
    QTest::mouseClick(f().ToolButton15, Qt::LeftButton);
    EXPECT_FALSE(f().Preview->Running());
    ExpectAtPlaces();
}

TEST_F(PreviewTest, PendingRedrawIsRenderedFirst) {
    f().Edit2->setText("A much longer caption than before");
    ASSERT_GT(f().RedrawCountdown, 0);
    const int renders = f().RenderCount;
    ChooseAnimation(1);
    EXPECT_EQ(f().RenderCount, renders + 1);
    EXPECT_EQ(f().RedrawCountdown, -1);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(f().Doc.Buttons[f().Doc.Selection].Caption, "A much longer caption than before");
    ExpectAtPlaces();
}

TEST_F(PreviewTest, AnyEditStopsItWithTheButtonsInPlace) {
    const struct {
        const char* label;
        std::function<void(MainWindow&)> edit;
        std::function<void(MainWindow&)> check;
    } rows[] = {
        {"typing a caption", [](MainWindow& w) { QTest::keyClicks(w.Edit2, "x"); },
         [](MainWindow& w) { EXPECT_TRUE(w.Doc.Buttons[w.Doc.Selection].Caption.endsWith('x')); }},
        {"clicking a button picture",
         [](MainWindow& w) {
             QWidget* p = w.Doc.Buttons[2].ImageControl;
             QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(2, 2));
         },
         [](MainWindow& w) { EXPECT_EQ(w.Doc.Selection, 2); }},
        {"adding a button", [](MainWindow& w) { QTest::mouseClick(w.ToolButton35, Qt::LeftButton); },
         [](MainWindow& w) { EXPECT_EQ(w.Doc.ButtonCount, 4); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        f().ComboBox3->setCurrentIndex(10); // glide in from the bottom, bottom up
        QTest::mouseClick(f().ToolButton15, Qt::LeftButton);
        ASSERT_TRUE(RunUntilMoved(f().Doc.ButtonCount));
        // Button 2 waits outside while the last one glides.
        ASSERT_NE(Picture(2)->pos(), Place(2));
        const int renders = f().RenderCount;
        r.edit(f());
        EXPECT_FALSE(f().Preview->Running());
        ExpectAtPlaces();
        r.check(f());
        f().Timer1Timer();
        for (int i = 0; i < 12; ++i) f().Timer1Timer(); // a countdown the edit began runs out
        EXPECT_GE(f().RenderCount, renders);
        ExpectAtPlaces();
    }
}

TEST_F(PreviewTest, ChoiceOfAnimationCanBeUndone) {
    ASSERT_EQ(f().ComboBox3->currentIndex(), 0);
    const int depth = f().Doc.UndoDepth;
    ChooseAnimation(5);
    EXPECT_EQ(f().Doc.UndoDepth, depth + 1);
    EXPECT_EQ(f().Modified, 1);
    ASSERT_TRUE(RunToEnd());
    QTest::mouseClick(f().ToolButton9, Qt::LeftButton); // Undo
    EXPECT_EQ(f().ComboBox3->currentIndex(), 0);
    ExpectAtPlaces();
}

TEST_F(PreviewTest, NothingWhileTheEditorIsBusy) {
    EditorBusy = 1; // a load under way
    for (int n = 1; n <= 3; ++n) Picture(n)->move(500, 500);
    f().ComboBox3->setCurrentIndex(4);
    f().ButtAni();
    EXPECT_FALSE(f().Preview->Running());
    EXPECT_EQ(Picture(1)->pos(), QPoint(500, 500));
    EXPECT_EQ(EditorBusy, 1);
    EditorBusy = 0;
    // Filling the list from a file or a style selects silently.
    f().Updating = 1;
    f().ComboBox3Select();
    EXPECT_FALSE(f().Preview->Running());
    f().Updating = 0;
}

// The key that picks an item in the open drop-down list passes several
// widgets after the list has started the preview; it must not stop it.
TEST_F(PreviewTest, ChoiceInTheOpenListIsNotStoppedByItsOwnKey) {
    f().ComboBox3->setFocus(Qt::TabFocusReason);
    f().ComboBox3->showPopup();
    QAbstractItemView* list = f().ComboBox3->view();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(f().ComboBox3->currentIndex(), 1);
    ASSERT_TRUE(RunUntilMoved(1));
    EXPECT_TRUE(f().Preview->Running());
    ASSERT_TRUE(RunToEnd());
    ExpectAtPlaces();
}

} // namespace
