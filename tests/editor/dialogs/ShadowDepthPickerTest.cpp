// The shadow depth picker: the box framing the current depth (title, text,
// buttons, designer; an unknown depth leaves it at its start), applying a
// pressed and released label (text shadow label placed or hidden without a
// render, title and buttons rendered, no undo step, nothing marked modified),
// the designer's hooks, the tool bar's opener, and a click outside.
#include "editor/dialogs/ShadowDepthPicker.h"
#include "editor/dialogs/ColorPicker.h"
#include "editor/window/MainWindow.h"
#include "tests/editor/EditorTestSupport.h"

#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace Editor;

namespace {

class ShadowDepthPickerTest : public EditorTest::EditorWindowTest {
protected:
    MainWindow& Start() {
        form = std::make_unique<MainWindow>();
        EXPECT_TRUE(EditorTest::StartUp(*form)) << "start-up did not finish";
        return *form;
    }
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    // Press on one label and release on it, as the author does.
    static void Choose(ShadowDepthPicker* p, int labelNumber) {
        QLabel* l = p->Labels[labelNumber];
        QTest::mouseClick(l, Qt::LeftButton, {}, l->rect().center());
    }
    static qint32& DepthField(MainWindow& f, int selection) {
        return selection == -1 ? f.Doc.TitleShadowDepth
                               : (selection == 0 ? f.Doc.TextShadowDepth : f.Doc.ButtonShadowDepth);
    }
};

TEST_F(ShadowDepthPickerTest, FramesTheCurrentDepth) {
    MainWindow& f = Start();
    struct Case {
        int selection;
        int depth;
        QRect box; // Shape1
    };
    const QRect start(8, 8, 137, 17);
    for (const Case& c : {Case{0, 2, QRect(33, 35, 28, 25)}, Case{-1, 0, QRect(4, 6, 141, 18)},
                          Case{1, 1, QRect(4, 35, 28, 25)}, Case{1, 5, QRect(117, 35, 28, 25)},
                          Case{1, 7, start}, Case{-1, -1, start}}) {
        f.Doc.Selection = c.selection;
        DepthField(f, c.selection) = c.depth;
        QPointer<ShadowDepthPicker> p = OpenShadowDepthPicker(f.ToolButton62, 2, f.MenuPickerTarget());
        EXPECT_EQ(p->Shape1->geometry(), c.box) << c.selection << " " << c.depth;
        EXPECT_EQ(p->Bevel2->geometry(), c.box == start ? QRect(4, 4, 141, 21) : c.box.adjusted(-1, -1, 1, 1))
            << c.selection << " " << c.depth;
        p->close();
        Settle();
        EXPECT_FALSE(p);
    }
}

// A new depth takes one undo step and marks the menu modified, like the
// other changes of the text bar; Undo brings the depth before it back. The
// depth the element has already changes nothing.
TEST_F(ShadowDepthPickerTest, AppliesTheChosenDepthAsAnUndoableChange) {
    MainWindow& f = Start();
    struct Case {
        int selection;
        int from;
        int label; // 1..5, 6 "None"
        int depth;
        bool renders;
    };
    for (const Case& c : {Case{0, 2, 6, 0, false}, Case{0, 0, 3, 3, false}, Case{1, 4, 3, 3, true},
                          Case{-1, 0, 5, 5, true}, Case{-1, 4, 6, 0, true}, Case{1, 3, 3, 3, false}}) {
        const bool changes = c.from != c.depth;
        f.Doc.Selection = c.selection;
        DepthField(f, c.selection) = c.from;
        f.Modified = 0;
        const int undo = f.Doc.UndoDepth;
        const int renders = f.RenderCount;
        QPointer<ShadowDepthPicker> p = OpenShadowDepthPicker(f.ToolButton62, 2, f.MenuPickerTarget());
        Choose(p, c.label);
        Settle();
        EXPECT_FALSE(p) << "closes itself";
        EXPECT_EQ(DepthField(f, c.selection), c.depth);
        EXPECT_EQ(f.RenderCount > renders, c.renders) << c.selection << " " << c.label;
        EXPECT_EQ(f.Doc.UndoDepth, undo + (changes ? 1 : 0));
        EXPECT_EQ(f.Modified, changes ? 1 : 0);
        if (c.selection == 0) {
            EXPECT_EQ(f.lblMenuTxtShd->isVisibleTo(f.pnlMenuBack), c.depth > 0);
            if (c.depth > 0) {
                EXPECT_EQ(f.lblMenuTxtShd->geometry(),
                          f.lblMenuText->geometry().translated(c.depth, c.depth));
            }
        }
        if (changes) {
            f.UndoUndo();
            EXPECT_EQ(DepthField(f, c.selection), c.from) << "undone";
        }
    }
}

TEST_F(ShadowDepthPickerTest, ServesTheDesignerThenTheMainWindowAgain) {
    MainWindow& f = Start();
    qint32 designerDepth = 1;
    PickerTarget d;
    d.ShadowDepth = [&] { return designerDepth; };
    d.SetShadowDepth = [&](qint32 v) { designerDepth = v; };
    f.Doc.Selection = 1;
    f.Doc.ButtonShadowDepth = 2;
    QPointer<ShadowDepthPicker> p = OpenShadowDepthPicker(f.ToolButton62, -4, d);
    EXPECT_EQ(p->Shape1->geometry(), QRect(4, 35, 28, 25)); // around "1"
    Choose(p, 4);
    Settle();
    EXPECT_EQ(designerDepth, 4);
    EXPECT_EQ(f.Doc.ButtonShadowDepth, 2);

    // The tool bar's button sets its own target, one pixel right and below.
    QTest::mouseClick(f.ToolButton62, Qt::LeftButton);
    EXPECT_EQ(ColorTarget, 2);
    auto* opened = f.findChild<ShadowDepthPicker*>();
    ASSERT_NE(opened, nullptr);
    p = opened;
    EXPECT_EQ(p->pos(), PointUnder(f.ToolButton62));
    EXPECT_EQ(p->size(), QSize(148, 69));
    Choose(p, 1);
    Settle();
    EXPECT_EQ(f.Doc.ButtonShadowDepth, 1);
    EXPECT_EQ(designerDepth, 4);

    // A designer that is gone is left alone.
    auto owner = std::make_unique<QObject>();
    d.GuardWith(owner.get());
    p = OpenShadowDepthPicker(f.ToolButton62, -4, d);
    owner.reset();
    Choose(p, 2);
    Settle();
    EXPECT_EQ(designerDepth, 4);
}

TEST_F(ShadowDepthPickerTest, ClickOutsideClosesAndChangesNothing) {
    MainWindow& f = Start();
    f.Doc.Selection = 1;
    f.Doc.ButtonShadowDepth = 3;
    QPointer<ShadowDepthPicker> p = OpenShadowDepthPicker(f.ToolButton62, 2, f.MenuPickerTarget());
    QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(300, -20));
    Settle();
    EXPECT_FALSE(p);
    EXPECT_EQ(f.Doc.ButtonShadowDepth, 3);
}

} // namespace
