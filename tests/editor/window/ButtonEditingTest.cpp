// The button list of the editor's main window: selection by real mouse
// presses and clicks on the design surface (and only of slots in use), the
// Previous/Next wrap, Add, Delete, Move Up/Down, Cut, Copy and Paste at the
// ends of the list and at 30 buttons with their messages and beeps, the
// field handlers storing into the selected button and feeding the redraw
// countdown, the undo step each list command takes first, the accessory
// text following the mouse, and Quick Info. The window is started as the
// program starts it; the countdown timer is ticked by hand, message boxes
// are answered by the scripted box.
#include "editor/render/CoreGraphics.h"
#include "editor/window/MainWindow.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <vector>

using namespace Editor;

namespace {

// Shared fixture: the tests act through the window's own widgets and then read the result from
// f().Doc, the fields and the counters. RenderCount and UndoDepth are never reset here, so a test
// notes their value first and compares against it.
class ButtonEditTest : public EditorTest::EditorWindowTest {
protected:
    // The base fixture is set up first, then the window. Requests recorded during start-up are
    // dropped, because later checks count the entries in box.asked. If start-up fails, the fatal
    // assertion in SetUp keeps the test body from running.
    void SetUp() override {
        EditorWindowTest::SetUp();
        form = std::make_unique<MainWindow>();
        ASSERT_TRUE(EditorTest::StartUp(*form)) << "start-up did not finish";
        box.asked.clear();
    }
    // Modified has to be cleared before the base class tears down, since many tests leave the menu
    // changed.
    void TearDown() override {
        form->Modified = 0; // no save question at close
        EditorWindowTest::TearDown();
    }

    MainWindow& f() { return *form; }
    // Takes any slot number, including ones above ButtonCount, which the test for unused slots
    // relies on. It does not check that the control is on screen.
    QWidget* Control(int slot) { return f().Doc.Buttons[slot].ImageControl; }

    // Gives the menu `count` buttons named "B1".."Bn" with distinct texts and
    // flags (built by the Add command, then edited through the fields), ends
    // with nothing modified and the countdown idle.
    void MakeButtons(int count) {
        while (f().Doc.ButtonCount < count) Click(f().ToolButton35);
        // Each button is selected before its fields are set, because the field handlers store into
        // the selected button. The loop above only adds, so a menu that already has more than
        // count buttons keeps the extra ones.
        for (int i = 1; i <= count; ++i) {
            Select(i);
            f().Edit2->setText(QStringLiteral("B%1").arg(i));
            f().Edit4->setText(QStringLiteral("cmd%1").arg(i));
            f().Edit3->setText(QStringLiteral("arg%1").arg(i));
            // Odd buttons get a description and even ones an empty text. The hover test needs both
            // kinds: button 1 shows "desc 1", button 2 falls back to the default text.
            SetMemoText(f().Memo2, i % 2 ? QStringLiteral("desc %1").arg(i) : QString());
            // The divisors 2, 3 and 5 give the buttons different flag patterns, so a flag left
            // behind by a move or delete can be noticed. Button 1 has none set, button 6 has the
            // first two, and button 30 has all three.
            f().CheckBox4->setChecked(i % 2 == 0);
            f().CheckBox3->setChecked(i % 3 == 0);
            f().CheckBox8->setChecked(i % 5 == 0);
        }
        // Rendering now brings the pictures in line with the new captions. The resets come after
        // it and after all edits, because setting the captions marks the menu modified and starts
        // the countdown.
        f().CreateSkin();
        f().Modified = 0;
        f().RedrawCountdown = -1;
        box.asked.clear();
        f().BeepCount = 0;
    }

    void Click(QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // A real left click on a button picture (press selects, release opens the palette).
    void Select(int slot) {
        // The assertion leaves only this helper, not the calling test. When the control is hidden
        // the test goes on with the old selection, so failures that follow may stem from this one.
        QWidget* c = Control(slot);
        ASSERT_TRUE(c->isVisible()) << slot;
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
    }
    void MoveOver(QWidget* w) {
        // The event goes straight to the widget and is handled before sendEvent returns, so the
        // label can be read at once. No button is held, which makes it a plain hover rather than a
        // drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(w->rect().center()), w->mapToGlobal(w->rect().center()),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    // Covers slots 1 to ButtonCount only. Text still sitting in a freed slot therefore does not
    // show up in the list.
    QStringList Captions() {
        QStringList out;
        for (int i = 1; i <= f().Doc.ButtonCount; ++i) out << f().Doc.Buttons[i].Caption;
        return out;
    }
    // Text of the latest message box, or an empty string when none was asked since the last clear.
    QString Msg() const { return box.asked.empty() ? QString() : box.asked.back().text; }
    // Checks every box recorded since the last clear. With none recorded the loop passes silently,
    // so callers check the number of boxes beforehand.
    void ExpectInfoBoxes() {
        for (const Platform::MessageRequest& r : box.asked) {
            EXPECT_EQ(r.type, Platform::mtInformation);
            EXPECT_EQ(r.buttons, unsigned(Platform::mbOK));
            EXPECT_EQ(r.caption, Utils::AppTitle);
        }
    }
};

// Expected captions from the original button numbers: {1, 3, 2} becomes B1, B3, B2, to be compared
// with Captions().
QStringList Names(const std::vector<int>& numbers) {
    QStringList out;
    for (int n : numbers) out << QStringLiteral("B%1").arg(n);
    return out;
}

// ---- Selection ----------------------------------------------------------------

TEST_F(ButtonEditTest, MouseClickOnButtonSelectsFillsFieldsSilently) {
    MakeButtons(3);
    // Focus is put on another field and the palette is closed first. MakeButtons has already
    // clicked buttons, so without this the later checks for an open palette and focus in Edit2
    // could pass without the click doing anything.
    f().Edit1->setFocus();
    if (PalState[5] == 1) f().TogglePalState(5); // Button Properties closed
    ASSERT_EQ(PalState[5], 0);

    QWidget* c = Control(2);
    QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
    EXPECT_EQ(f().Doc.Selection, 2);
    EXPECT_EQ(f().Edit2->text(), QStringLiteral("B2"));
    EXPECT_EQ(f().Edit4->text(), QStringLiteral("cmd2"));
    EXPECT_EQ(f().Edit3->text(), QStringLiteral("arg2"));
    // These values follow from MakeButtons: 2 is even, so the description is empty and CheckBox4
    // is ticked, while 2 % 3 is not 0, so CheckBox3 is clear.
    EXPECT_TRUE(f().Memo2->toPlainText().isEmpty());
    EXPECT_TRUE(f().CheckBox4->isChecked());
    EXPECT_FALSE(f().CheckBox3->isChecked());
    // The frame lies two pixels outside the control on each side, so a 100 x 20 control gets a 104
    // x 24 frame.
    EXPECT_EQ(f().shpSelection->geometry(), c->geometry().adjusted(-2, -2, 2, 2));
    EXPECT_TRUE(f().shpSelection->isVisible());
    EXPECT_EQ(PalState[5], 1);
    EXPECT_EQ(f().focusWidget(), f().Edit2);
    // Filled under Updating: nothing stored back, nothing modified.
    EXPECT_EQ(f().Updating, 0);
    EXPECT_EQ(f().Modified, 0);
    EXPECT_EQ(f().RedrawCountdown, -1);

    // A right press selects before the pop-up opens, so its items act on it.
    QWidget* c3 = Control(3);
    // Press and release are sent separately so that the selection can be checked between them. The
    // pop-up is then hidden and its Move Up action triggered directly, which must swap slots 3 and
    // 2.
    QTest::mousePress(c3, Qt::RightButton, {}, c3->rect().center());
    EXPECT_EQ(f().Doc.Selection, 3);
    QTest::mouseRelease(c3, Qt::RightButton, {}, c3->rect().center());
    f().PopupMenu6->hide();
    f().MoveUp1->trigger();
    EXPECT_EQ(Captions(), Names({1, 3, 2}));
}

// A picture control alone is not enough to be selectable: its slot must lie within 1 to
// ButtonCount.
TEST_F(ButtonEditTest, OnlySlotsInUseReactToMouse) {
    MakeButtons(3);
    Select(1);
    // A picture control beyond the button count, left on screen.
    QWidget* stale = Control(5);
    // The leftover control gets a size, a place below button 3 and a description of its own. If
    // slot 5 were accepted, the click would change the selection and the hover would show "stale
    // text".
    stale->move(Control(3)->pos() + QPoint(0, 60));
    stale->resize(40, 20);
    stale->show();
    f().Doc.Buttons[5].Description = QStringLiteral("stale text");
    const QString before = f().lblMenuText->text();
    QTest::mouseClick(stale, Qt::LeftButton, {}, stale->rect().center());
    MoveOver(stale);
    EXPECT_EQ(f().Doc.Selection, 1);
    EXPECT_EQ(f().Edit2->text(), QStringLiteral("B1"));
    EXPECT_EQ(f().lblMenuText->text(), before);
    // Nor the background slot, the box slot, the swap or the clipboard slot.
    for (int slot : {0, kBoxSlot, kSwapSlot, kClipboardSlot}) {
        // The handler is called directly, so the check does not depend on whether these controls
        // are shown or can be clicked.
        f().imgBtn2MouseDown(Control(slot));
        EXPECT_EQ(f().Doc.Selection, 1) << slot;
    }
}

TEST_F(ButtonEditTest, TextAndBackgroundClicks) {
    MakeButtons(2);
    Select(1);
    f().Modified = 0;
    // The accessory text: frame around it, Menu Description open, caret at the end.
    QTest::mouseClick(f().lblMenuText, Qt::LeftButton, {}, QPoint(2, 2));
    // Selection 0 stands for the accessory text. A click on the background gives the same value,
    // and only the visibility of the frame tells the two apart.
    EXPECT_EQ(f().Doc.Selection, 0);
    EXPECT_TRUE(f().shpSelection->isVisible());
    EXPECT_EQ(f().shpSelection->geometry(), f().lblMenuText->geometry().adjusted(-2, -2, 2, 2));
    EXPECT_EQ(PalState[1], 1);
    EXPECT_EQ(f().focusWidget(), f().Memo1);
    EXPECT_TRUE(f().Memo1->textCursor().atEnd());
    EXPECT_TRUE(f().Edit2->text().isEmpty());
    EXPECT_FALSE(f().CheckBox4->isChecked());
    // Emptying the fields of button 1 ran their handlers, which stored
    // nothing: the menu is not modified by a selection.
    EXPECT_EQ(f().Modified, 0);
    // Clearing Edit2 for the new selection must not reach the button that was selected before, so
    // B1 keeps its caption.
    EXPECT_EQ(f().Doc.Buttons[1].Caption, QStringLiteral("B1"));

    // The background: text selected, frame hidden.
    Select(2);
    f().Modified = 0;
    QWidget* back = f().imgMenuBack;
    QTest::mouseClick(back, Qt::LeftButton, {}, QPoint(back->width() - 3, back->height() - 3));
    EXPECT_EQ(f().Doc.Selection, 0);
    EXPECT_FALSE(f().shpSelection->isVisible());
    EXPECT_TRUE(f().Edit2->text().isEmpty());
    EXPECT_EQ(f().Modified, 0);
    EXPECT_EQ(f().Doc.Buttons[2].Caption, QStringLiteral("B2"));

    // Clicking it again changes no field, so nothing is marked.
    f().Modified = 0;
    QTest::mouseClick(back, Qt::LeftButton, {}, QPoint(back->width() - 3, back->height() - 3));
    EXPECT_EQ(f().Modified, 0);
}

// One row of the Previous/Next table, run on a menu of four buttons. From the title or the text,
// Previous goes to the last button and Next to the first, just as at the ends of the list.
struct StepCase {
    const char* label;
    int from; // -1 title, 0 text, else a button
    bool next;
    int expected;
};

// GoogleTest finds this overload by argument type and prints the label in its messages instead of
// the raw bytes of the struct.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.label;
}

class PrevNextTest : public ButtonEditTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PrevNextTest, Wraps) {
    MakeButtons(4);
    // The selection is written directly because -1 and 0 are start points as well. The fields
    // still show B4 from MakeButtons, so the check on Edit2 proves that the step refilled them,
    // for example with B1 for Next from 4.
    f().Doc.Selection = GetParam().from;
    Click(GetParam().next ? f().ToolButton30 : f().ToolButton29);
    EXPECT_EQ(f().Doc.Selection, GetParam().expected);
    EXPECT_EQ(f().Edit2->text(), QStringLiteral("B%1").arg(GetParam().expected));
    EXPECT_EQ(f().Modified, 0);
    EXPECT_EQ(f().Updating, 0);
}

// The last argument names each case after its label. GoogleTest requires these names to be unique
// and free of spaces and punctuation, so new labels have to keep to that.
INSTANTIATE_TEST_SUITE_P(
    Table, PrevNextTest,
    ::testing::Values(StepCase{"PreviousFromTitle", -1, false, 4}, StepCase{"PreviousFromText", 0, false, 4},
                      StepCase{"PreviousFromFirst", 1, false, 4}, StepCase{"PreviousFromThird", 3, false, 2},
                      StepCase{"NextFromText", 0, true, 1}, StepCase{"NextFromTitle", -1, true, 1},
                      StepCase{"NextFromLast", 4, true, 1}, StepCase{"NextFromSecond", 2, true, 3}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- Add ----------------------------------------------------------------------

TEST_F(ButtonEditTest, AddAppendsFreshButtonUpToThirty) {
    // Slot 3 is used and freed first, so that Add has old contents to clear. B3 had ExitMenu set,
    // since 3 % 3 is 0, and a slot reused as it was would fail the checks below.
    MakeButtons(3);
    Select(3);
    Click(f().ToolButton36); // slot 3 now freed, keeps B3's texts
    ASSERT_EQ(f().Doc.ButtonCount, 2);
    const int renders = f().RenderCount;
    f().AddButton1->trigger();
    ASSERT_EQ(f().Doc.ButtonCount, 3);
    const MenuButton& b = f().Doc.Buttons[3];
    EXPECT_EQ(b.Caption, QStringLiteral("Button 3"));
    EXPECT_TRUE(b.Command.isEmpty());
    EXPECT_TRUE(b.Argument.isEmpty());
    EXPECT_TRUE(b.Description.isEmpty());
    EXPECT_EQ(b.MinimizeMenu, 0);
    EXPECT_EQ(b.ExitMenu, 0);
    EXPECT_EQ(b.MaximizeTarget, 0);
    EXPECT_EQ(f().Doc.Selection, 3);
    EXPECT_EQ(f().Edit2->text(), QStringLiteral("Button 3"));
    EXPECT_TRUE(Control(3)->isVisible());
    EXPECT_GT(f().RenderCount, renders);
    EXPECT_EQ(f().Modified, 1);

    while (f().Doc.ButtonCount < kMaxButtons) Click(f().ToolButton35);
    EXPECT_EQ(f().Doc.Buttons[30].Caption, QStringLiteral("Button 30"));
    // Filling the menu up to kMaxButtons must not beep; only the attempt after that does.
    EXPECT_EQ(f().BeepCount, 0);
    f().Modified = 0;
    // Depth and selection are noted just before the refused Add. A refusal may beep, but it must
    // take no undo step, mark nothing modified and open no message box.
    const int depth = f().Doc.UndoDepth;
    const int selection = f().Doc.Selection;
    f().AddButton3->trigger();
    EXPECT_EQ(f().BeepCount, 1);
    EXPECT_EQ(f().Doc.ButtonCount, kMaxButtons);
    EXPECT_EQ(f().Doc.Selection, selection);
    EXPECT_EQ(f().Modified, 0);
    EXPECT_EQ(f().Doc.UndoDepth, depth);
    EXPECT_TRUE(box.asked.empty());
}

// ---- Delete -------------------------------------------------------------------

struct DeleteCase {
    const char* label;
    int count;
    int selected;
    std::vector<int> remaining; // original numbers, in order
    // The selection goes to the button before the deleted one and wraps at the start. Deleting 2
    // of 3 selects 1, while deleting 1 of 3 selects 2, the last one left, which holds B3.
    int selectionAfter;
};

void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << c.label;
}

class DeleteTest : public ButtonEditTest, public ::testing::WithParamInterface<DeleteCase> {};

// Runs one table row: delete the selected button, then check the order, the selection, the fields
// and the contents of every remaining slot.
TEST_P(DeleteTest, ShiftsAndSelectsPrevious) {
    const DeleteCase& c = GetParam();
    MakeButtons(c.count);
    Select(c.selected);
    const int renders = f().RenderCount;
    const int depth = f().Doc.UndoDepth;
    Click(f().ToolButton36);
    // The undo history holds at most 30 steps. From a depth of 5 the delete gives 6, but when
    // building a long menu has already filled the history, min(31, 30) keeps it at 30.
    EXPECT_EQ(f().Doc.UndoDepth, std::min(depth + 1, 30));
    EXPECT_EQ(Captions(), Names(c.remaining));
    EXPECT_EQ(f().Doc.ButtonCount, c.count - 1);
    EXPECT_EQ(f().Doc.Selection, c.selectionAfter);
    EXPECT_EQ(f().Edit2->text(), f().Doc.Buttons[c.selectionAfter].Caption);
    // The control that disappears is that of the last slot, not of the deleted one, because the
    // later buttons move down by one.
    EXPECT_FALSE(Control(c.count)->isVisible());
    EXPECT_EQ(f().Modified, 1);
    EXPECT_GT(f().RenderCount, renders);
    EXPECT_TRUE(box.asked.empty());
    // Texts and flags moved with the buttons.
    for (int i = 1; i <= f().Doc.ButtonCount; ++i) {
        // The number in the caption tells which button this was: "B3" gives 3, so the command must
        // be "cmd3" and MinimizeMenu 0, whatever slot it is in now.
        const int orig = f().Doc.Buttons[i].Caption.mid(1).toInt();
        EXPECT_EQ(f().Doc.Buttons[i].Command, QStringLiteral("cmd%1").arg(orig));
        EXPECT_EQ(f().Doc.Buttons[i].MinimizeMenu, orig % 2 == 0 ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeleteTest,
    ::testing::Values(DeleteCase{"FirstOfThree", 3, 1, {2, 3}, 2}, DeleteCase{"LastOfThree", 3, 3, {1, 2}, 2},
                      DeleteCase{"MiddleOfThree", 3, 2, {1, 3}, 1},
                      DeleteCase{"LastOfThirty",
                                 30,
                                 30,
                                 {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                  16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29},
                                 29}),
    [](const auto& info) { return std::string(info.param.label); });

// Each refused command must show exactly one information box and leave the list, selection, undo
// depth, Modified flag and clipboard as they were, without a beep.
TEST_F(ButtonEditTest, DeleteAndCutRefusals) {
    struct Case {
        const char* label;
        int count;
        int selection;
        // A member pointer names the tool button to click. It is null in the wizard row, where
        // Button2 is clicked instead because it is not a QToolButton.
        QToolButton* MainWindow::*button;
        const char* message;
    } cases[] = {
        {"DeleteNothingSelected", 2, 0, &MainWindow::ToolButton36,
         "You must first select a button to delete."},
        {"DeleteTitleSelected", 2, -1, &MainWindow::ToolButton36,
         "You must first select a button to delete."},
        {"DeleteOnlyButton", 1, 1, &MainWindow::ToolButton36,
         "You must have at least one button on your menu."},
        {"CutNothingSelected", 2, 0, &MainWindow::ToolButton5, "You must first select a button."},
        {"CutOnlyButton", 1, 1, &MainWindow::ToolButton5, "You must have at least one button on your menu."},
        {"CopyNothingSelected", 2, 0, &MainWindow::ToolButton6, "You must first select a button."},
        {"MoveUpNothingSelected", 2, 0, &MainWindow::ToolButton32, "You must first select a button to move."},
        {"MoveDownNothingSelected", 2, -1, &MainWindow::ToolButton33,
         "You must first select a button to move."},
        {"WizardNothingSelected", 2, 0, nullptr, "You must first select a button to add the command for."},
    };
    MakeButtons(2);
    // A clipboard content the refusals must leave alone.
    Select(2);
    Click(f().ToolButton6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Rows need one or two buttons, so the count is adjusted in both directions between them.
        // Delete needs a selection, hence the last button is chosen first. A button added back is
        // called "Button 2", which is why the captions are noted only afterwards.
        while (f().Doc.ButtonCount > c.count) {
            f().Doc.Selection = f().Doc.ButtonCount;
            Click(f().ToolButton36);
        }
        while (f().Doc.ButtonCount < c.count) Click(f().ToolButton35);
        // Set directly, since the rows also need 0 and -1. This and the resets must follow the
        // count adjustment, which itself changes the selection and marks the menu modified.
        f().Doc.Selection = c.selection;
        f().Modified = 0;
        box.asked.clear();
        const QStringList before = Captions();
        const int depth = f().Doc.UndoDepth;
        if (c.button)
            Click(f().*(c.button));
        else
            QTest::mouseClick(f().Button2, Qt::LeftButton);
        // Fatal on purpose: without exactly one box, the message checks below would be
        // meaningless.
        ASSERT_EQ(box.asked.size(), 1u);
        EXPECT_EQ(Msg(), QString::fromLatin1(c.message));
        ExpectInfoBoxes();
        EXPECT_EQ(Captions(), before);
        EXPECT_EQ(f().Doc.Selection, c.selection);
        EXPECT_EQ(f().Modified, 0);
        EXPECT_EQ(f().Doc.UndoDepth, depth);
        EXPECT_EQ(f().Doc.Buttons[kClipboardSlot].Caption, QStringLiteral("B2"));
        EXPECT_EQ(f().BeepCount, 0);
    }
}

// ---- Move ---------------------------------------------------------------------

TEST_F(ButtonEditTest, MoveSwapsWholeButtonsAndFollowsSelection) {
    MakeButtons(3);
    Select(2);
    const QImage pic1 = f().Doc.Buttons[1].Pics[0];
    const QImage pic2 = f().Doc.Buttons[2].Pics[0];
    // The place of slot 1 is noted before the move. Contents are swapped but Left and Top are not,
    // so B2 must turn up at this same point.
    const QPoint pos1(f().Doc.Buttons[1].Left, f().Doc.Buttons[1].Top);
    const int depth = f().Doc.UndoDepth;
    Click(f().ToolButton32);
    EXPECT_EQ(f().Doc.UndoDepth, depth + 1);
    EXPECT_EQ(Captions(), Names({2, 1, 3}));
    EXPECT_EQ(f().Doc.Selection, 1);
    EXPECT_EQ(f().Edit2->text(), QStringLiteral("B2"));
    const MenuButton& top = f().Doc.Buttons[1];
    EXPECT_EQ(top.Command, QStringLiteral("cmd2"));
    EXPECT_EQ(top.Argument, QStringLiteral("arg2"));
    EXPECT_EQ(top.MinimizeMenu, 1);
    EXPECT_EQ(f().Doc.Buttons[2].Description, QStringLiteral("desc 1"));
    // Positions stay with the slots; the render redrew the swapped captions.
    EXPECT_EQ(QPoint(top.Left, top.Top), pos1);
    EXPECT_EQ(f().shpSelection->geometry(), Control(1)->geometry().adjusted(-2, -2, 2, 2));
    // Images of different sizes are unequal in any case, so the comparison says something only
    // when both pictures had the same size.
    if (pic1.size() == pic2.size()) {
        EXPECT_NE(f().Doc.Buttons[1].Pics[0], pic1);
    }
    EXPECT_EQ(f().BeepCount, 0);

    // Move Up on button 1 beeps and changes nothing.
    Click(f().ToolButton32);
    EXPECT_EQ(f().BeepCount, 1);
    EXPECT_EQ(f().Doc.UndoDepth, depth + 1);
    EXPECT_EQ(Captions(), Names({2, 1, 3}));
    EXPECT_EQ(f().Doc.Selection, 1);

    // Move Down twice carries it to the end, then beeps.
    f().MoveDown1->trigger();
    Click(f().ToolButton33);
    EXPECT_EQ(Captions(), Names({1, 3, 2}));
    EXPECT_EQ(f().Doc.Selection, 3);
    EXPECT_EQ(f().Doc.Buttons[3].Command, QStringLiteral("cmd2"));
    Click(f().ToolButton33);
    EXPECT_EQ(f().BeepCount, 2);
    EXPECT_EQ(Captions(), Names({1, 3, 2}));
    EXPECT_TRUE(box.asked.empty());
}

TEST_F(ButtonEditTest, MoveAtThirtyButtons) {
    MakeButtons(30);
    // Starting from slot 29 tests the last swap that is possible. The next Move Down, from slot
    // 30, has to beep instead of reaching into the slots behind the list.
    f().Doc.Selection = 29;
    Click(f().ToolButton33);
    EXPECT_EQ(f().Doc.Buttons[30].Caption, QStringLiteral("B29"));
    EXPECT_EQ(f().Doc.Buttons[29].Caption, QStringLiteral("B30"));
    EXPECT_EQ(f().Doc.Selection, 30);
    Click(f().ToolButton33);
    EXPECT_EQ(f().BeepCount, 1);
    Click(f().ToolButton32);
    EXPECT_EQ(f().Doc.Buttons[29].Caption, QStringLiteral("B29"));
    EXPECT_EQ(f().Doc.Selection, 29);
    EXPECT_EQ(f().Doc.ButtonCount, 30);
}

// ---- Clipboard ------------------------------------------------------------------

TEST_F(ButtonEditTest, CopyPasteAppendsAtEnd) {
    MakeButtons(3);
    Select(1);
    const int renders = f().RenderCount;
    const int depth = f().Doc.UndoDepth;
    // Copy is not a list change: it takes no undo step and renders nothing. The single extra step
    // expected further down comes from Paste alone.
    Click(f().ToolButton6);
    EXPECT_EQ(f().Modified, 0); // copying changes nothing
    EXPECT_EQ(f().Doc.UndoDepth, depth);
    EXPECT_EQ(f().RenderCount, renders);
    Select(2); // paste ignores the selection
    f().Paste1->trigger();
    EXPECT_EQ(Captions(), Names({1, 2, 3, 1}));
    const MenuButton& b = f().Doc.Buttons[4];
    EXPECT_EQ(b.Command, QStringLiteral("cmd1"));
    EXPECT_EQ(b.Argument, QStringLiteral("arg1"));
    EXPECT_EQ(b.Description, QStringLiteral("desc 1"));
    EXPECT_EQ(f().Doc.Selection, 4);
    EXPECT_EQ(f().Doc.UndoDepth, depth + 1);
    EXPECT_EQ(f().Edit2->text(), QStringLiteral("B1"));
    EXPECT_EQ(f().Memo2->toPlainText(), QStringLiteral("desc 1"));
    EXPECT_TRUE(Control(4)->isVisible());
    EXPECT_GT(f().RenderCount, renders);
    EXPECT_EQ(f().Modified, 1);
    EXPECT_EQ(f().Updating, 0);
    // The fields were filled silently: no countdown from the caption.
    EXPECT_EQ(f().RedrawCountdown, -1);
    // The clipboard stays for further pastes.
    Click(f().ToolButton7);
    EXPECT_EQ(Captions(), Names({1, 2, 3, 1, 1}));
}

// One Undo must bring back the whole list as it was before the command, both for a delete, which
// shifts slots, and for a move, which swaps them.
TEST_F(ButtonEditTest, UndoAfterListCommandsRestoresTheListBeforeThem) {
    MakeButtons(3);
    Select(2);
    Click(f().ToolButton36); // delete B2
    ASSERT_EQ(Captions(), Names({1, 3}));
    Click(f().ToolButton9);
    EXPECT_EQ(Captions(), Names({1, 2, 3}));
    Select(3);
    Click(f().ToolButton32); // move B3 up
    ASSERT_EQ(Captions(), Names({1, 3, 2}));
    Click(f().ToolButton9);
    EXPECT_EQ(Captions(), Names({1, 2, 3}));
}

TEST_F(ButtonEditTest, CutMovesButtonToClipboard) {
    MakeButtons(3);
    Select(2);
    f().Cut1->trigger();
    EXPECT_EQ(Captions(), Names({1, 3}));
    // Cut selects the previous button just as Delete does, so slot 1 is selected after slot 2 is
    // cut.
    EXPECT_EQ(f().Doc.Selection, 1);
    EXPECT_EQ(f().Doc.Buttons[kClipboardSlot].Caption, QStringLiteral("B2"));
    EXPECT_EQ(f().Doc.Buttons[kClipboardSlot].Command, QStringLiteral("cmd2"));
    EXPECT_EQ(f().Modified, 1);
    // Paste appends at the end and does not fill the gap: B2 comes back behind B3.
    Click(f().ToolButton7);
    EXPECT_EQ(Captions(), Names({1, 3, 2}));
}

TEST_F(ButtonEditTest, PasteBeforeAnyCopyGivesEmptyButton) {
    // The window starts with one button and an empty clipboard slot. Paste still adds a button,
    // but a blank one, unlike Add, which would call it "Button 2".
    Click(f().ToolButton7);
    ASSERT_EQ(f().Doc.ButtonCount, 2);
    const MenuButton& b = f().Doc.Buttons[2];
    EXPECT_TRUE(b.Caption.isEmpty());
    EXPECT_TRUE(b.Command.isEmpty());
    EXPECT_TRUE(b.Argument.isEmpty());
    EXPECT_TRUE(b.Description.isEmpty());
    EXPECT_EQ(b.MinimizeMenu, 0);
    EXPECT_EQ(b.ExitMenu, 0);
    EXPECT_EQ(b.MaximizeTarget, 0);
}

TEST_F(ButtonEditTest, PasteAtThirtyBeepsAndClipboardSurvivesNewMenu) {
    // With 29 buttons the first Paste fills the last free slot and the second is refused. As with
    // Add, the refusal is a beep without a message box or an undo step.
    MakeButtons(29);
    Select(7);
    Click(f().ToolButton6);
    Click(f().ToolButton7);
    ASSERT_EQ(f().Doc.ButtonCount, 30);
    EXPECT_EQ(f().Doc.Buttons[30].Caption, QStringLiteral("B7"));
    f().Modified = 0;
    const int depth = f().Doc.UndoDepth;
    Click(f().ToolButton7);
    EXPECT_EQ(f().BeepCount, 1);
    EXPECT_EQ(f().Doc.ButtonCount, 30);
    EXPECT_EQ(f().Doc.Selection, 30);
    EXPECT_EQ(f().Modified, 0);
    EXPECT_EQ(f().Doc.UndoDepth, depth);
    EXPECT_TRUE(box.asked.empty());

    // New keeps the clipboard: the copied button lands on the new menu.
    f().NewMenu();
    ASSERT_EQ(f().Doc.ButtonCount, 1);
    Click(f().ToolButton7);
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("&Close Menu"), QStringLiteral("B7")}));
    EXPECT_EQ(f().Doc.Buttons[2].Command, QStringLiteral("cmd7"));
}

// ---- Field edits ----------------------------------------------------------------

TEST_F(ButtonEditTest, TypedCaptionReachesButtonAndRendersAfterCountdown) {
    MakeButtons(2);
    Select(2);
    const QImage before = f().Doc.Buttons[2].Pics[0];
    const int renders = f().RenderCount;
    // The caret is moved to the end so that the typed text extends "B2" instead of replacing or
    // preceding it.
    QTest::keyClick(f().Edit2, Qt::Key_End);
    QTest::keyClicks(f().Edit2, QStringLiteral(" longer caption"));
    EXPECT_EQ(f().Doc.Buttons[2].Caption, QStringLiteral("B2 longer caption"));
    EXPECT_EQ(f().Modified, 1);
    EXPECT_EQ(f().RedrawCountdown, f().RedrawDelay);
    EXPECT_EQ(f().RenderCount, renders);
    // Fifteen typed characters lead to a single render, and only after RedrawDelay ticks. Typing
    // alone must leave RenderCount unchanged.
    for (int i = 0; i < f().RedrawDelay; ++i) f().Timer1Timer();
    EXPECT_EQ(f().RenderCount, renders + 1);
    EXPECT_NE(f().Doc.Buttons[2].Pics[0], before);
}

TEST_F(ButtonEditTest, FieldsStoreIntoSelectedButton) {
    MakeButtons(2);
    Select(1);
    f().Edit4->setFocus();
    // Selecting everything first lets the typed text replace the old value, so "readme.txt" is not
    // joined to "cmd1".
    f().Edit4->selectAll();
    QTest::keyClicks(f().Edit4, QStringLiteral("readme.txt"));
    f().Edit3->setFocus();
    f().Edit3->selectAll();
    QTest::keyClicks(f().Edit3, QStringLiteral("/x"));
    f().Memo2->setFocus();
    f().Memo2->selectAll();
    QTest::keyClicks(f().Memo2, QStringLiteral("one"));
    QTest::keyClick(f().Memo2, Qt::Key_Return);
    QTest::keyClicks(f().Memo2, QStringLiteral("two"));
    EXPECT_EQ(f().RedrawCountdown, -1);               // only the caption feeds the countdown
    QTest::mouseClick(f().CheckBox4, Qt::LeftButton); // was clear for button 1
    QTest::mouseClick(f().CheckBox3, Qt::LeftButton);
    QTest::mouseClick(f().CheckBox8, Qt::LeftButton);
    const MenuButton& b = f().Doc.Buttons[1];
    EXPECT_EQ(b.Command, QStringLiteral("readme.txt"));
    EXPECT_EQ(b.Argument, QStringLiteral("/x"));
    // The Return key is stored as a carriage return and line feed pair, whereas the memo's own
    // plain text has a bare line feed.
    EXPECT_EQ(b.Description, QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(b.MinimizeMenu, 1);
    EXPECT_EQ(b.ExitMenu, 1);
    EXPECT_EQ(b.MaximizeTarget, 1);
    EXPECT_EQ(f().Modified, 1);
    // A second click must clear the flag again. The reference b points into the document, so it
    // shows the new value without being read again.
    QTest::mouseClick(f().CheckBox4, Qt::LeftButton);
    EXPECT_EQ(b.MinimizeMenu, 0);
    // Button 2 untouched.
    EXPECT_EQ(f().Doc.Buttons[2].Command, QStringLiteral("cmd2"));
}

TEST_F(ButtonEditTest, CaptionTypedWithTextSelectedChangesNoButton) {
    MakeButtons(2);
    // With the accessory text selected there is no button to store into, so what is typed in Edit2
    // must not land in button 1 or 2.
    QTest::mouseClick(f().lblMenuText, Qt::LeftButton, {}, QPoint(2, 2));
    f().Modified = 0;
    f().RedrawCountdown = -1;
    const qint32 depth = f().Doc.UndoDepth;
    f().Edit2->setFocus();
    QTest::keyClicks(f().Edit2, QStringLiteral("stray"));
    EXPECT_EQ(Captions(), Names({1, 2}));
    // Nothing stored changed: no undo step, not modified.
    EXPECT_EQ(f().Modified, 0);
    EXPECT_EQ(f().Doc.UndoDepth, depth);
}

TEST_F(ButtonEditTest, MenuWideFields) {
    MakeButtons(1);
    // Title and default text: countdown, and the menu is modified (both are
    // stored in the file).
    f().Edit1->setFocus();
    QTest::keyClicks(f().Edit1, QStringLiteral("X"));
    EXPECT_EQ(f().Modified, 1);
    // Modified is cleared between the edits, so that each field has to set it by itself.
    f().Modified = 0;
    f().Memo1->setFocus();
    QTest::keyClicks(f().Memo1, QStringLiteral("Y"));
    EXPECT_EQ(f().Modified, 1);
    f().Modified = 0;
    EXPECT_EQ(f().RedrawCountdown, f().RedrawDelay);
    EXPECT_EQ(f().lblMenuText->text(), f().Memo1->toPlainText());
    EXPECT_EQ(f().lblMenuTxtShd->text(), f().Memo1->toPlainText());
    // Animate title: marks modified, but not while Updating.
    f().Updating = 1;
    f().CheckBox7->setChecked(true);
    EXPECT_EQ(f().Modified, 0);
    f().Updating = 0;
    QTest::mouseClick(f().CheckBox7, Qt::LeftButton);
    EXPECT_FALSE(f().CheckBox7->isChecked());
    EXPECT_EQ(f().Modified, 1);
    // Disable Menu Sounds ticks itself and marks modified.
    f().Modified = 0;
    // The start state is noted and not assumed; the action only has to flip it.
    const bool ticked = f().DisableBuiltinSounds1->isChecked();
    f().DisableBuiltinSounds1->trigger();
    EXPECT_NE(f().DisableBuiltinSounds1->isChecked(), ticked);
    EXPECT_EQ(f().Modified, 1);
}

TEST_F(ButtonEditTest, FieldHandlersSilentWhileUpdating) {
    MakeButtons(1);
    Select(1);
    // Updating is what lets the program fill fields without storing them back. The fields now show
    // "ignored" while the document keeps B1's values, and no countdown starts.
    f().Updating = 1;
    f().Edit2->setText(QStringLiteral("ignored"));
    f().Edit4->setText(QStringLiteral("ignored"));
    f().CheckBox8->setChecked(true);
    SetMemoText(f().Memo2, QStringLiteral("ignored"));
    f().Updating = 0;
    EXPECT_EQ(f().Doc.Buttons[1].Caption, QStringLiteral("B1"));
    EXPECT_EQ(f().Doc.Buttons[1].Command, QStringLiteral("cmd1"));
    EXPECT_EQ(f().Doc.Buttons[1].MaximizeTarget, 0);
    EXPECT_EQ(f().Doc.Buttons[1].Description, QStringLiteral("desc 1"));
    EXPECT_EQ(f().Modified, 0);
    EXPECT_EQ(f().RedrawCountdown, -1);
}

// ---- Hover text -----------------------------------------------------------------

TEST_F(ButtonEditTest, AccessoryTextFollowsMouse) {
    MakeButtons(2); // button 1 has a description, button 2 none
    SetMemoText(f().Memo1, QStringLiteral("line one\r\nline two"));
    f().Modified = 0;
    MoveOver(Control(1));
    EXPECT_EQ(f().lblMenuText->text(), QStringLiteral("desc 1"));
    EXPECT_EQ(f().lblMenuTxtShd->text(), QStringLiteral("desc 1"));
    // The document keeps the line break as a carriage return and line feed, while the label shows
    // the same text with a bare line feed.
    EXPECT_EQ(f().Doc.DefaultText, QStringLiteral("line one\r\nline two"));
    MoveOver(Control(2));
    EXPECT_EQ(f().lblMenuText->text(), QStringLiteral("line one\nline two"));
    // The default text changed meanwhile: the background restores the current one.
    SetMemoText(f().Memo1, QStringLiteral("new default"));
    f().Modified = 0; // that edit is not what this test watches
    MoveOver(Control(1));
    EXPECT_EQ(f().lblMenuText->text(), QStringLiteral("desc 1"));
    MoveOver(f().imgMenuBack);
    EXPECT_EQ(f().lblMenuText->text(), QStringLiteral("new default"));
    EXPECT_EQ(f().lblMenuTxtShd->text(), QStringLiteral("new default"));
    // The label already shows the default text, so a dummy is written first. Otherwise the check
    // after the hover would pass even if hovering over the label did nothing.
    f().lblMenuText->setText(QStringLiteral("x"));
    MoveOver(f().lblMenuText);
    EXPECT_EQ(f().lblMenuText->text(), QStringLiteral("new default"));
    // Nothing renders, nothing is modified.
    EXPECT_EQ(f().Modified, 0);
}

// The hover handler must put Updating back to the value it found instead of to 0. Clearing it in
// the middle of a fill would let the remaining field changes be stored and mark the menu modified.
TEST_F(ButtonEditTest, HoverInsideFillKeepsUpdatingSet) {
    MakeButtons(1);
    f().Updating = 1; // as inside a render or a fill
    MoveOver(Control(1));
    EXPECT_EQ(f().lblMenuText->text(), QStringLiteral("desc 1"));
    EXPECT_EQ(f().Updating, 1);
    f().Updating = 0;
}

// ---- Quick Info -----------------------------------------------------------------

TEST_F(ButtonEditTest, QuickInfo) {
    QTest::mouseClick(f().Label27, Qt::LeftButton);
    ASSERT_EQ(box.asked.size(), 1u);
    // The full wording is compared, including the single carriage returns used as line breaks, so
    // any change to the message has to be made here as well.
    EXPECT_EQ(Msg(),
              QStringLiteral("Typical use DOES NOT require any use of Commandline Arguments.\r\r"
                             "Use %CD% to indicate the CD drive, such that /media/cdrom/dir/doc.ext would be "
                             "%CD%:/dir/doc.ext\r"
                             " Please note the retention of the colon sign (:) in the argument above."
                             "\r\rSee Help for full instructions (Press F1 after you click OK below)"));
    ExpectInfoBoxes();
}

} // namespace
