// The font name and size boxes of the main window's text bar and of the
// button style designer's bar are one kind of control with one set of commit
// rules: the same typed inputs, driven through the bar of each window, give
// the same outcome. A row added here runs in both windows, so a copy of the
// boxes that drifts in one window fails here.
#include "editor/designer/ButtonStyleDesigner.h"
#include "editor/dialogs/FontList.h"
#include "editor/window/MainWindow.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/WheelInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

namespace {

class FontBoxesInBothWindowsTest : public EditorTest::EditorWindowTest {
protected:
    // One window's bar as the table drives it.
    struct Bar {
        const char* window;
        QWidget* top;
        QComboBox* name;
        QComboBox* size;
        QWidget* elsewhere;              // another field of the window, to leave a box for
        std::function<FontInfo()> font;  // what the boxes format
        std::function<int()> changes;    // applied changes so far (undo steps, or the designer's mark)
        std::function<void()> markSaved; // nothing left unsaved
        std::function<bool()> modified;
    };

    void TearDown() override {
        if (designer) designer->Modified = 0;
        designer.reset();
        if (form) {
            form->Modified = 0;
            form->MarkSaved();
        }
        Utils::AppPath.clear();
        EditorWindowTest::TearDown();
    }

    Bar MainWindowBar() {
        form = std::make_unique<MainWindow>();
        EXPECT_TRUE(EditorTest::StartUp(*form)) << "start-up did not finish";
        MainWindow& f = *form;
        // The buttons selected: their font is what the bar formats.
        QWidget* button = f.Doc.Buttons[1].ImageControl;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        EXPECT_EQ(f.Doc.Selection, 1);
        return {"main window",
                &f,
                f.cmbTB000,
                f.cmbTB001,
                f.Edit2,
                [&f] { return f.lblBtn->StoredFont(); },
                [&f] { return f.Doc.UndoDepth; },
                [&f] {
                    f.Modified = 0;
                    f.MarkSaved();
                },
                [&f] { return f.Modified == 1; }};
    }

    Bar DesignerBar() {
        Utils::AppPath = dir(); // its "buttons" folder
        designer = std::make_unique<ButtonStyleDesigner>();
        ButtonStyleDesigner& d = *designer;
        d.Timer1->stop();
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        return {"designer",
                &d,
                d.cmbTB000,
                d.cmbTB001,
                d.Edit1,
                [&d] { return d.lblBtn->StoredFont(); },
                [&d] { return int(d.Modified); },
                [&d] { d.Modified = 0; },
                [&d] { return d.Modified != 0; }};
    }

    std::unique_ptr<ButtonStyleDesigner> designer;
};

// Replaces the box's text by typing, as the author does.
void Type(QComboBox* control, const QString& text) {
    control->lineEdit()->setFocus(Qt::MouseFocusReason);
    control->lineEdit()->selectAll();
    QTest::keyClick(control->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(control->lineEdit(), text);
}

// Chooses the item `text` from the box's list as the author does: the list
// opened, the item clicked.
void Pick(QComboBox* control, const QString& text) {
    const int idx = control->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(idx, 0) << text.toStdString();
    control->showPopup();
    QAbstractItemView* list = control->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QModelIndex item = control->model()->index(idx, control->modelColumn());
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    QTRY_VERIFY(!list->isVisible());
}

TEST_F(FontBoxesInBothWindowsTest, TheSameInputsGiveTheSameOutcomeInBothBars) {
    enum class How { Enter, Leave, Pick, ThenSaveQuestion, WheelFocused, WheelUnfocused };
    struct Row {
        const char* label;
        bool size; // the size box, else the name box
        How how;
        const char* typed;    // typed or picked (null: the name list's separator)
        const char* expected; // the element's name or size afterwards; null: as it was
    };
    const Row rows[] = {
        {"font name typed, Enter", false, How::Enter, "Courier", "Courier"},
        {"font name typed, box left", false, How::Leave, "Verdana", "Verdana"},
        {"empty name", false, How::Enter, "", nullptr},
        {"font name picked from the list", false, How::Pick, "Courier New", "Courier New"},
        {"the list's separator picked", false, How::Pick, nullptr, nullptr},
        {"size picked from the list", true, How::Pick, "20", "20"},
        {"size 0", true, How::Enter, "0", nullptr},
        {"size -5", true, How::Enter, "-5", nullptr},
        {"size 30000", true, How::Enter, "30000", nullptr},
        {"size that is no number", true, How::Leave, "12pt", nullptr},
        {"size above the list", true, How::Enter, "96", "96"},
        {"size 31 without Enter, then the save question", true, How::ThenSaveQuestion, "31", "31"},
        {"wheel on the focused size box", true, How::WheelFocused, "11", "10"},
        {"wheel over the size box without the focus", true, How::WheelUnfocused, "11", nullptr},
    };
    for (int window = 0; window < 2; ++window) {
        const Bar bar = window == 0 ? MainWindowBar() : DesignerBar();
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(bar.window) + ": " + r.label);
            QComboBox* control = r.size ? bar.size : bar.name;
            const auto value = [&] {
                const FontInfo f = bar.font();
                return r.size ? QString::number(f.Size) : f.Name;
            };
            if (r.how == How::WheelFocused || r.how == How::WheelUnfocused) {
                // A listed size to step from, committed first.
                Type(control, QString::fromLatin1(r.typed));
                QTest::keyClick(control->lineEdit(), Qt::Key_Return);
                ASSERT_EQ(value(), QString::fromLatin1(r.typed));
            }
            bar.markSaved();
            const QString before = value();
            const int changes = bar.changes();
            const size_t askedBefore = box.asked.size();
            switch (r.how) {
            case How::Enter:
            case How::Leave:
                Type(control, QString::fromLatin1(r.typed));
                // Typing alone applies nothing.
                EXPECT_EQ(value(), before);
                if (r.how == How::Enter)
                    QTest::keyClick(control->lineEdit(), Qt::Key_Return);
                else
                    bar.elsewhere->setFocus(Qt::MouseFocusReason);
                QCoreApplication::processEvents();
                break;
            case How::Pick:
                Pick(control, r.typed ? QString::fromLatin1(r.typed) : FontList::Separator());
                break;
            case How::ThenSaveQuestion:
                Type(control, QString::fromLatin1(r.typed));
                EXPECT_EQ(value(), before);
                box.answer(Platform::mrCancel);
                EXPECT_FALSE(bar.top->close()) << "Cancel keeps the window";
                ASSERT_GT(box.asked.size(), askedBefore) << "the close asked nothing";
                EXPECT_TRUE(
                    box.asked.back().text.startsWith(QStringLiteral("Do you want to save the changes")));
                EXPECT_TRUE(bar.top->isVisible());
                break;
            case How::WheelFocused: {
                control->setFocus(Qt::MouseFocusReason);
                QWheelEvent e(QPointF(5, 5), QPointF(control->mapToGlobal(QPoint(5, 5))), QPoint(),
                              QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(control, &e);
                break;
            }
            case How::WheelUnfocused:
                bar.elsewhere->setFocus(Qt::MouseFocusReason);
                QCoreApplication::processEvents();
                EXPECT_TRUE(EditorTest::WheelAt(control, -120));
                EXPECT_FALSE(control->hasFocus());
                break;
            }
            const QString expected = r.expected ? QString::fromLatin1(r.expected) : before;
            EXPECT_EQ(value(), expected);
            // The box shows what the element has: a refused value is not left showing.
            EXPECT_EQ(control->currentText(), expected);
            EXPECT_EQ(bar.changes() - changes, r.expected ? 1 : 0) << "applied once, or not at all";
            EXPECT_EQ(bar.modified(), r.expected != nullptr);
            // Committing again (Enter, then leaving) changes nothing more.
            const int after = bar.changes();
            control->lineEdit()->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(control->lineEdit(), Qt::Key_Return);
            bar.elsewhere->setFocus(Qt::MouseFocusReason);
            QCoreApplication::processEvents();
            EXPECT_EQ(bar.changes(), after);
            EXPECT_EQ(value(), expected);
        }
        if (window == 0) {
            bar.markSaved();
            form.reset();
        }
    }
}

} // namespace
