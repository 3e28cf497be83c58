// The text tool bar of the main window: loading it from the selected title,
// text or buttons (no undo step), each control changing exactly its element
// with one undo step and a render, the colour pickers' openers and targets,
// applying text, shadow and menu colours (a missing shadow switched on at
// depth 1), the colour bars of the glyphs (lime on a fuchsia key), and the
// font availability button's hint, icon and message.
#include "menudoc/FontMap.h"
#include "editor/dialogs/ColorPicker.h"
#include "editor/dialogs/FontList.h"
#include "editor/window/MainWindow.h"
#include "menudoc/BmpArray.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/WheelInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace Editor;

namespace {

enum class Element { Title = -1, Text = 0, Buttons = 1 };

class TextToolbarTest : public EditorTest::EditorWindowTest {
protected:
    MainWindow& Start() {
        form = std::make_unique<MainWindow>();
        EXPECT_TRUE(EditorTest::StartUp(*form)) << "start-up did not finish";
        MainWindow& f = *form;
        // Distinct formats on the three elements.
        f.lblTitle->SetFontInfo(FontInfo{QStringLiteral("Verdana"), 20, true, false, true, 2, 0x00102030});
        f.lblTitleShd->SetColor(0x00405060);
        FontInfo text{QStringLiteral("Tahoma"), 9, false, true, false, 1, 0x00708090};
        f.lblAcc->SetFontInfo(text);
        f.lblMenuText->SetFontInfo(text);
        f.lblMenuTxtShd->SetFontFace(text);
        f.lblMenuTxtShd->SetColor(0x00A0B0C0);
        f.lblBtn->SetFontInfo(FontInfo{QStringLiteral("Georgia"), 14, false, false, false, 0, 0x00D0E0F0});
        f.lblButtonShd->SetColor(0x00010203);
        return f;
    }
    void Select(Element e) {
        MainWindow& f = *form;
        switch (e) {
        case Element::Title: QTest::mouseClick(f.imgTitleSel, Qt::LeftButton, {}, QPoint(2, 2)); break;
        case Element::Text: QTest::mouseClick(f.lblMenuText, Qt::LeftButton, {}, QPoint(2, 2)); break;
        case Element::Buttons: {
            QWidget* b = f.Doc.Buttons[1].ImageControl;
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
            break;
        }
        }
        ASSERT_EQ(f.Doc.Selection, int(e));
    }
    // Snapshot of every carrier's font and colour.
    struct Carriers {
        FontInfo title, acc, text, textShd, btn;
        quint32 titleShd, btnShd;
        bool operator==(const Carriers& o) const {
            const auto same = [](const FontInfo& a, const FontInfo& b) {
                return a.Name == b.Name && a.Size == b.Size && a.Bold == b.Bold && a.Italic == b.Italic &&
                       a.Underline == b.Underline && a.Alignment == b.Alignment && a.Color == b.Color;
            };
            return same(title, o.title) && same(acc, o.acc) && same(text, o.text) &&
                   same(textShd, o.textShd) && same(btn, o.btn) && titleShd == o.titleShd &&
                   btnShd == o.btnShd;
        }
    };
    Carriers Snapshot() const {
        const MainWindow& f = *form;
        return {f.lblTitle->StoredFont(),      f.lblAcc->StoredFont(), f.lblMenuText->StoredFont(),
                f.lblMenuTxtShd->StoredFont(), f.lblBtn->StoredFont(), f.lblTitleShd->Color(),
                f.lblButtonShd->Color()};
    }
    // Chooses the item `text` from the box's list as the author does: the
    // list opened, the item clicked.
    static void ChooseFromList(QComboBox* box, const QString& text) {
        const int idx = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(idx, 0) << text.toStdString();
        box->showPopup();
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        const QModelIndex item = box->model()->index(idx, box->modelColumn());
        list->scrollTo(item);
        const QPoint at = list->visualRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(!list->isVisible());
    }
    // Focuses the box's edit, replaces its text by typing, then commits it.
    enum class Commit { Enter, Leave };
    void TypeInto(QComboBox* box, const QString& text, Commit commit) {
        box->lineEdit()->setFocus(Qt::MouseFocusReason);
        box->lineEdit()->selectAll();
        QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(box->lineEdit(), text);
        if (commit == Commit::Enter)
            QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        else
            form->Edit2->setFocus(Qt::MouseFocusReason); // another field of the window
        QCoreApplication::processEvents();
    }
    // Colour of the glyph's bar (bottom rows) as a colour value.
    static quint32 BarOf(const QImage& glyph) {
        const QRgb p = glyph.pixel(8, 14);
        return quint32(qRed(p)) | (quint32(qGreen(p)) << 8) | (quint32(qBlue(p)) << 16);
    }
};

TEST_F(TextToolbarTest, SelectingLoadsTheBarWithoutUndoStep) {
    MainWindow& f = Start();
    struct Case {
        Element element;
        const char* font;
        const char* size;
        bool bold, italic, underline;
        QToolButton* MainWindow::*align;
        quint32 colour, shadow;
    };
    for (const Case& c : {Case{Element::Title, "Verdana", "20", true, false, true, &MainWindow::ToolButton58,
                               0x00102030, 0x00405060},
                          Case{Element::Text, "Tahoma", "9", false, true, false, &MainWindow::ToolButton59,
                               0x00708090, 0x00A0B0C0},
                          Case{Element::Buttons, "Georgia", "14", false, false, false,
                               &MainWindow::ToolButton57, 0x00D0E0F0, 0x00010203}}) {
        Select(c.element);
        // Filling the Button Properties fields settles first; the bar adds nothing.
        const int depth = f.Doc.UndoDepth;
        const int renders = f.RenderCount;
        f.SetToolbarFormats(c.element == Element::Title ? f.lblTitle
                                                        : (c.element == Element::Text ? f.lblAcc : f.lblBtn));
        EXPECT_EQ(f.Doc.UndoDepth, depth);
        EXPECT_EQ(f.RenderCount, renders);
        EXPECT_EQ(f.Updating, 0);
        EXPECT_EQ(f.cmbTB000->currentText(), QString::fromLatin1(c.font)) << c.font;
        EXPECT_EQ(f.cmbTB001->currentText(), QString::fromLatin1(c.size)) << c.font;
        EXPECT_EQ(f.ToolButton53->isChecked(), c.bold) << c.font;
        EXPECT_EQ(f.ToolButton54->isChecked(), c.italic) << c.font;
        EXPECT_EQ(f.ToolButton55->isChecked(), c.underline) << c.font;
        EXPECT_TRUE((f.*(c.align))->isChecked()) << c.font;
        EXPECT_EQ(BarOf(f.ImageList1[10]), c.colour) << c.font;
        EXPECT_EQ(BarOf(f.ImageList1[35]), c.shadow) << c.font;
        EXPECT_EQ(PickedColor, c.shadow);
    }
    // A name that is no item (a font this machine lacks) is shown as it is.
    f.lblBtn->SetFontInfo(FontInfo{QStringLiteral("No Such Face"), 8, false, false, false, 0, 0});
    f.SetToolbarFormats(f.lblBtn);
    EXPECT_EQ(f.cmbTB000->currentText(), QStringLiteral("No Such Face"));
}

TEST_F(TextToolbarTest, EachControlChangesOnlyItsElementWithOneStep) {
    MainWindow& f = Start();
    enum class Control { Bold, Italic, Underline, Centre, Right, FontName, FontSize };
    for (Element e : {Element::Title, Element::Text, Element::Buttons}) {
        for (Control c : {Control::Bold, Control::Italic, Control::Underline, Control::Centre, Control::Right,
                          Control::FontName, Control::FontSize}) {
            Select(e);
            f.SetToolbarFormats(e == Element::Title ? f.lblTitle
                                                    : (e == Element::Text ? f.lblAcc : f.lblBtn));
            const Carriers before = Snapshot();
            const int depth = f.Doc.UndoDepth;
            const int renders = f.RenderCount;
            switch (c) {
            case Control::Bold: QTest::mouseClick(f.ToolButton53, Qt::LeftButton); break;
            case Control::Italic: QTest::mouseClick(f.ToolButton54, Qt::LeftButton); break;
            case Control::Underline: QTest::mouseClick(f.ToolButton55, Qt::LeftButton); break;
            case Control::Centre: QTest::mouseClick(f.ToolButton58, Qt::LeftButton); break;
            case Control::Right: QTest::mouseClick(f.ToolButton59, Qt::LeftButton); break;
            case Control::FontName: ChooseFromList(f.cmbTB000, QStringLiteral("Courier New")); break;
            case Control::FontSize: ChooseFromList(f.cmbTB001, QStringLiteral("31")); break;
            }
            const Carriers after = Snapshot();
            const std::string what = std::to_string(int(e)) + "/" + std::to_string(int(c));
            EXPECT_GT(f.RenderCount, renders) << what;
            EXPECT_EQ(f.Doc.UndoDepth, depth + 1) << what;
            // Only the chosen element's carriers changed.
            Carriers expectOthers = after;
            if (e == Element::Title) expectOthers.title = before.title;
            if (e == Element::Text) {
                expectOthers.acc = before.acc;
                expectOthers.text = before.text;
                expectOthers.textShd = before.textShd;
            }
            if (e == Element::Buttons) expectOthers.btn = before.btn;
            EXPECT_TRUE(expectOthers == before) << what;
            const FontInfo& changed =
                e == Element::Title ? after.title : (e == Element::Text ? after.text : after.btn);
            const FontInfo& was =
                e == Element::Title ? before.title : (e == Element::Text ? before.text : before.btn);
            switch (c) {
            case Control::Bold: EXPECT_NE(changed.Bold, was.Bold) << what; break;
            case Control::Italic: EXPECT_NE(changed.Italic, was.Italic) << what; break;
            case Control::Underline: EXPECT_NE(changed.Underline, was.Underline) << what; break;
            case Control::Centre: EXPECT_EQ(changed.Alignment, 2) << what; break;
            case Control::Right: EXPECT_EQ(changed.Alignment, 1) << what; break;
            case Control::FontName: EXPECT_EQ(changed.Name, QStringLiteral("Courier New")) << what; break;
            case Control::FontSize: EXPECT_EQ(changed.Size, 31) << what; break;
            }
            if (e == Element::Text) {
                // The three accessory text labels agree, except the shadow's colour.
                EXPECT_EQ(after.acc.Name, after.text.Name) << what;
                EXPECT_EQ(after.textShd.Size, after.text.Size) << what;
                EXPECT_EQ(after.acc.Bold, after.text.Bold) << what;
                EXPECT_EQ(after.textShd.Italic, after.text.Italic) << what;
                EXPECT_EQ(after.acc.Alignment, after.text.Alignment) << what;
                EXPECT_EQ(after.textShd.Color, before.textShd.Color) << what;
            }
        }
    }
}

TEST_F(TextToolbarTest, SizeBoxIgnoresTextThatIsNoSize) {
    MainWindow& f = Start();
    Select(Element::Buttons);
    const int depth = f.Doc.UndoDepth;
    // A refused size is not left showing: the box shows the element's size.
    for (const char* typed : {"", "x", "abc", "0", "-3", "12pt", "1000"}) {
        TypeInto(f.cmbTB001, QString::fromLatin1(typed), Commit::Enter);
        EXPECT_EQ(f.lblBtn->StoredFont().Size, 14) << typed;
        EXPECT_EQ(f.cmbTB001->currentText(), QStringLiteral("14")) << typed;
    }
    EXPECT_EQ(f.Doc.UndoDepth, depth);
    EXPECT_TRUE(box.asked.empty());
    // Enter in a box does not add the typed text to its list.
    const int sizes = f.cmbTB001->count();
    TypeInto(f.cmbTB001, QStringLiteral("17"), Commit::Enter);
    EXPECT_EQ(f.lblBtn->StoredFont().Size, 17);
    EXPECT_EQ(f.cmbTB001->count(), sizes);
    // Choosing the separator of the font box changes nothing; the box shows
    // the element's font again.
    ChooseFromList(f.cmbTB000, FontList::Separator());
    EXPECT_EQ(f.lblBtn->StoredFont().Name, QStringLiteral("Georgia"));
    EXPECT_EQ(f.cmbTB000->currentText(), QStringLiteral("Georgia"));
    EXPECT_EQ(f.Doc.UndoDepth, depth + 1);
}

// The player reads no picture over 4096 pixels a side: a change that would
// make one is refused with a message and the menu stays as it was, whether
// the change was a step (a 500 pt title) or typing (512 characters of text at
// 60 pt, rendered after the countdown).
TEST_F(TextToolbarTest, AChangeGrowingTheMenuPastThePlayersLimitIsRefused) {
    MainWindow& f = Start();
    f.CreateSkin();
    const auto fits = [&] {
        return f.MenuPicture.width() <= BmpArrays::kMaxSide &&
               f.MenuPicture.height() <= BmpArrays::kMaxSide &&
               f.Doc.Buttons[1].Pics[0].width() <= BmpArrays::kMaxSide;
    };
    const auto refused = [&] {
        return box.asked.size() == 1 &&
               box.asked[0].text.startsWith(QStringLiteral("This change would make the menu larger"));
    };

    // A step: the title's size typed as 500.
    Select(Element::Title);
    const QSize before = f.MenuPicture.size();
    const int depth = f.Doc.UndoDepth;
    box.asked.clear();
    f.cmbTB001->lineEdit()->setText(QStringLiteral("500"));
    QTest::keyClick(f.cmbTB001->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(refused()) << Messages().join('\n').toStdString();
    EXPECT_EQ(f.lblTitle->StoredFont().Size, 20);
    EXPECT_EQ(f.Doc.Selection, -1);
    EXPECT_EQ(f.cmbTB001->currentText(), QStringLiteral("20")); // the size the title has
    EXPECT_EQ(f.MenuPicture.size(), before);
    EXPECT_EQ(f.Doc.UndoDepth, depth);
    EXPECT_EQ(f.Doc.RedoDepth, 0);

    // Typing: 60 pt fits with the text as it is, 512 characters do not.
    Select(Element::Text);
    f.cmbTB001->lineEdit()->setText(QStringLiteral("60"));
    QTest::keyClick(f.cmbTB001->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(f.lblAcc->StoredFont().Size, 60);
    ASSERT_TRUE(fits());
    const QString text = f.Memo1->toPlainText();
    const QSize fitted = f.MenuPicture.size();
    box.asked.clear();
    QString words;
    while (words.size() < 512) words += QStringLiteral("Menu text ");
    f.Memo1->setPlainText(words.left(512));
    f.FlushRedraw();
    EXPECT_TRUE(refused()) << Messages().join('\n').toStdString();
    EXPECT_EQ(f.Memo1->toPlainText(), text);
    EXPECT_EQ(f.MenuPicture.size(), fitted);
    EXPECT_TRUE(fits());

    // A change that fits goes through without a word.
    box.asked.clear();
    f.cmbTB001->lineEdit()->setText(QStringLiteral("24"));
    QTest::keyClick(f.cmbTB001->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(f.lblAcc->StoredFont().Size, 24);
    EXPECT_TRUE(box.asked.empty());
}

// A name or size typed and not yet committed when the author saves or closes
// (the Save button and the window's close take no focus from the box) is
// applied first: what the box shows is what is saved, and the close asks.
TEST_F(TextToolbarTest, ATypedValueIsAppliedBeforeSaveAndClose) {
    MainWindow& f = Start();
    const auto type = [&](QComboBox* target, const char* text) {
        target->lineEdit()->setFocus(Qt::MouseFocusReason);
        target->lineEdit()->selectAll();
        QTest::keyClick(target->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(target->lineEdit(), QString::fromLatin1(text));
    };
    // Save: the typed name is in the saved menu, and nothing is left unsaved.
    f.Doc.FileName = QStringLiteral("typed.qmf");
    f.Doc.Folder = dir();
    f.Doc.HasFile = 1;
    Select(Element::Text);
    type(f.cmbTB000, "Verdana");
    ASSERT_NE(f.lblAcc->StoredFont().Name, QStringLiteral("Verdana"));
    QTest::mouseClick(f.ToolButton3, Qt::LeftButton);
    EXPECT_EQ(f.lblAcc->StoredFont().Name, QStringLiteral("Verdana"));
    EXPECT_TRUE(TestSupport::ReadFile(path(QStringLiteral("typed.qmf"))).contains("Verdana"));
    ASSERT_EQ(f.Modified, 0);
    // Close of the saved menu: the typed size is taken, so the close asks
    // (Cancel keeps the window open with it).
    box.asked.clear();
    Select(Element::Title);
    type(f.cmbTB001, "30");
    ASSERT_NE(f.lblTitle->StoredFont().Size, 30);
    box.answer(Platform::mrCancel);
    EXPECT_FALSE(f.close());
    EXPECT_EQ(box.asked.size(), 1u) << Messages().join('\n').toStdString();
    EXPECT_EQ(f.lblTitle->StoredFont().Size, 30);
}

// A keystroke in the font and size boxes takes no undo step and no render,
// and the box's completion does not replace what was typed ("Courier" stays
// "Courier", "DejaVu Sans" is one step). A typed name or size is applied as
// typed, once, when the author commits it: Enter, leaving the box, choosing
// from the list, a wheel step on the focused box.
TEST_F(TextToolbarTest, TypedFontAndSizeApplyOnceWhenCommitted) {
    MainWindow& f = Start();
    enum class How { TypeEnter, TypeLeave, Wheel };
    struct Row {
        const char* label;
        Element element;
        bool size; // the size box, else the name box
        How how;
        const char* typed;
        const char* expected; // the element's name or size afterwards
    };
    const Row rows[] = {
        {"name not completed", Element::Title, false, How::TypeEnter, "Courier", "Courier"},
        {"other name not completed", Element::Text, false, How::TypeEnter, "Times", "Times"},
        {"long name, one step", Element::Buttons, false, How::TypeEnter, "DejaVu Sans", "DejaVu Sans"},
        {"name committed by leaving", Element::Text, false, How::TypeLeave, "Verdana", "Verdana"},
        {"size by Enter", Element::Title, true, How::TypeEnter, "26", "26"},
        {"size by leaving", Element::Buttons, true, How::TypeLeave, "11", "11"},
        {"size above the list", Element::Text, true, How::TypeEnter, "96", "96"},
        {"wheel on the focused size box", Element::Buttons, true, How::Wheel, "", "10"},
    };
    for (const Row& r : rows) {
        Select(r.element);
        QComboBox* box = r.size ? f.cmbTB001 : f.cmbTB000;
        const int depth = f.Doc.UndoDepth;
        const int renders = f.RenderCount;
        FontLabel* carrier =
            r.element == Element::Title ? f.lblTitle : (r.element == Element::Text ? f.lblAcc : f.lblBtn);
        const auto value = [&] {
            return r.size ? QString::number(carrier->StoredFont().Size) : carrier->StoredFont().Name;
        };
        if (r.how == How::Wheel) {
            ChooseFromList(f.cmbTB001, QStringLiteral("11")); // a listed size to step from
            box->setFocus(Qt::MouseFocusReason);
            const int before = f.Doc.UndoDepth;
            QWheelEvent e(QPointF(5, 5), QPointF(box->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(box, &e);
            EXPECT_EQ(f.Doc.UndoDepth, before + 1) << r.label;
        } else {
            // Typing alone changes nothing and takes no step.
            box->lineEdit()->setFocus(Qt::MouseFocusReason);
            box->lineEdit()->selectAll();
            QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
            QTest::keyClicks(box->lineEdit(), QString::fromLatin1(r.typed));
            EXPECT_EQ(box->currentText(), QString::fromLatin1(r.typed)) << r.label;
            EXPECT_EQ(f.Doc.UndoDepth, depth) << r.label;
            EXPECT_EQ(f.RenderCount, renders) << r.label;
            EXPECT_NE(value(), QString::fromLatin1(r.expected)) << r.label;
            if (r.how == How::TypeEnter) {
                QTest::keyClick(box->lineEdit(), Qt::Key_Return);
            } else {
                f.Edit2->setFocus(Qt::MouseFocusReason);
            }
            QCoreApplication::processEvents();
            EXPECT_EQ(f.Doc.UndoDepth, depth + 1) << r.label;
            EXPECT_GT(f.RenderCount, renders) << r.label;
        }
        EXPECT_EQ(value(), QString::fromLatin1(r.expected)) << r.label;
        EXPECT_EQ(box->currentText(), QString::fromLatin1(r.expected)) << r.label;
        // Committing again (Enter, then leaving) changes nothing more.
        const int after = f.Doc.UndoDepth;
        box->lineEdit()->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        f.Edit2->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(f.Doc.UndoDepth, after) << r.label;
    }
    // A wheel over a box without the focus changes nothing (nor focuses it).
    Select(Element::Buttons);
    f.Edit2->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    const int depth = f.Doc.UndoDepth;
    for (QComboBox* box : {f.cmbTB000, f.cmbTB001}) {
        const QString before = box->currentText();
        EXPECT_TRUE(EditorTest::WheelAt(box, -120));
        EXPECT_EQ(box->currentText(), before);
        EXPECT_FALSE(box->hasFocus());
    }
    EXPECT_EQ(f.Doc.UndoDepth, depth);
    // The accessory text's three labels take the typed name and size.
    EXPECT_EQ(f.lblMenuText->StoredFont().Name, QStringLiteral("Verdana"));
    EXPECT_EQ(f.lblMenuTxtShd->StoredFont().Size, 96);
}

TEST_F(TextToolbarTest, ColourButtonsOpenThePickerBelowThemWithTheElementsColour) {
    MainWindow& f = Start();
    std::vector<std::tuple<QPoint, qint32, quint32>> opened;
    ShowColorPicker = [&](MainWindow* owner, const QPoint& at) {
        EXPECT_EQ(owner, &f);
        opened.emplace_back(at, ColorTarget, PickedColor);
    };
    Select(Element::Title);
    QTest::mouseClick(f.ToolButton51, Qt::LeftButton, {}, QPoint(3, 3));
    Select(Element::Text);
    QTest::mouseClick(f.ToolButton61, Qt::LeftButton, {}, QPoint(3, 3));
    Select(Element::Buttons);
    // The right mouse button does the same.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(3, 3), f.ToolButton51->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(f.ToolButton51, &menu);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], std::make_tuple(PointUnder(f.ToolButton51), 1, 0x00102030u));
    EXPECT_EQ(opened[1], std::make_tuple(PointUnder(f.ToolButton61), 2, 0x00A0B0C0u)); // the shadow's colour
    EXPECT_EQ(opened[2], std::make_tuple(PointUnder(f.ToolButton51), 1, 0x00D0E0F0u));
    EXPECT_EQ(PointUnder(f.ToolButton51),
              f.ToolButton51->mapToGlobal(QPoint(1, f.ToolButton51->height() + 1)));
}

TEST_F(TextToolbarTest, ApplyingColoursToEachElement) {
    MainWindow& f = Start();
    struct Case {
        Element element;
        qint32 target;
        bool renders;
    };
    for (const Case& c :
         {Case{Element::Title, 1, true}, Case{Element::Text, 1, true}, Case{Element::Buttons, 1, true},
          Case{Element::Title, 2, true}, Case{Element::Text, 2, false}, Case{Element::Buttons, 2, true}}) {
        Select(c.element);
        f.Doc.TitleShadowDepth = f.Doc.TextShadowDepth = f.Doc.ButtonShadowDepth = 0;
        f.lblMenuTxtShd->hide();
        f.Modified = 0;
        const int depth = f.Doc.UndoDepth;
        const int renders = f.RenderCount;
        PickedColor = 0x0000FF00; // lime: the key switches to fuchsia, the bar stays lime
        f.ApplyPickedColorToMenu(c.target, true);
        const std::string what = std::to_string(int(c.element)) + "/" + std::to_string(c.target);
        EXPECT_EQ(f.Doc.UndoDepth, depth + 1) << what;
        EXPECT_EQ(f.Modified, 1) << what;
        EXPECT_EQ(f.RenderCount > renders, c.renders) << what;
        EXPECT_EQ(BarOf(f.ImageList1[c.target == 1 ? 10 : 35]), 0x0000FF00u) << what;
        EXPECT_EQ(qAlpha(f.ImageList1[c.target == 1 ? 10 : 35].pixel(8, 14)), 255) << what;
        if (c.target == 1) {
            const quint32 got = c.element == Element::Title
                                    ? f.lblTitle->Color()
                                    : (c.element == Element::Text ? f.lblAcc->Color() : f.lblBtn->Color());
            EXPECT_EQ(got, 0x0000FF00u) << what;
            if (c.element == Element::Text) {
                EXPECT_EQ(f.lblMenuText->Color(), 0x0000FF00u);
            }
        } else {
            // A missing shadow comes on at depth 1.
            if (c.element == Element::Title) {
                EXPECT_EQ(f.Doc.TitleShadowDepth, 1);
                EXPECT_EQ(f.lblTitleShd->Color(), 0x0000FF00u);
            } else if (c.element == Element::Text) {
                EXPECT_EQ(f.Doc.TextShadowDepth, 1);
                EXPECT_EQ(f.lblMenuTxtShd->Color(), 0x0000FF00u);
                EXPECT_TRUE(f.lblMenuTxtShd->isVisibleTo(f.pnlMenuBack));
                EXPECT_EQ(f.lblMenuTxtShd->geometry(), f.lblMenuText->geometry().translated(1, 1));
            } else {
                EXPECT_EQ(f.Doc.ButtonShadowDepth, 1);
                EXPECT_EQ(f.lblButtonShd->Color(), 0x0000FF00u);
            }
        }
    }
    // An existing shadow keeps its depth.
    Select(Element::Buttons);
    f.Doc.ButtonShadowDepth = 4;
    PickedColor = 0x00333333;
    f.ApplyPickedColorToMenu(2, true);
    EXPECT_EQ(f.Doc.ButtonShadowDepth, 4);
    // The glyph's upper part keeps its transparent background.
    EXPECT_EQ(qAlpha(f.ImageList1[35].pixel(15, 0)), 0);

    // The menu colour recolours the style; other targets change nothing.
    const int renders = f.RenderCount;
    PickedColor = 0x00205080;
    f.ApplyPickedColorToMenu(3, true);
    EXPECT_EQ(f.Panel5->Color(), 0x00205080u);
    EXPECT_GT(f.RenderCount, renders);
    f.Modified = 0;
    const int depth = f.Doc.UndoDepth;
    f.ApplyPickedColorToMenu(7, false);
    EXPECT_EQ(f.Modified, 0);
    EXPECT_EQ(f.Doc.UndoDepth, depth);
}

TEST_F(TextToolbarTest, FontAvailabilityHintIconAndMessage) {
    MainWindow& f = Start();
    // Where the font is found here, never a share of other computers.
    const QString substitute = QStringLiteral("\r\rIf the user does not have the font you select their "
                                              "system will\rsubstitute the font for one they do have.");
    const auto whereabouts = [&substitute](const char* font) {
        const QString name = QString::fromLatin1(font);
        if (QFontDatabase::hasFamily(name)) return "\"" + name + "\" is installed on this computer." + substitute;
        const QString standIn = FontMap::InstalledFamily(name);
        if (standIn != name && QFontDatabase::hasFamily(standIn))
            return "\"" + name + "\" is not installed on this computer; \"" + standIn + "\" is shown in its place." +
                   substitute;
        return "\"" + name + "\" is not installed on this computer." + substitute;
    };
    const QString rendered = QStringLiteral(
        "Title and Button text will be rendered into images, therefore the user does not need this font on "
        "their system.");
    struct Case {
        Element element;
        const char* font; // chosen in the box (typed when not listed)
        int tag;
        QString hint, message;
    };
    for (const Case& c :
         {Case{Element::Text, "Tahoma", 88, QStringLiteral("88% popularity"),
               whereabouts("Tahoma")},
          Case{Element::Text, "Arial", 99, QStringLiteral("99% popularity"),
               whereabouts("Arial")},
          Case{Element::Text, "Quite Unknown Face", 0, QStringLiteral("Less than 10% popularity"),
               QStringLiteral("\"Quite Unknown Face\" is not installed on this computer.") + substitute},
          Case{Element::Title, "Tahoma", -1, QStringLiteral("Font Safe: text will be rendered into menu"),
               rendered},
          Case{Element::Buttons, "Tahoma", -1, QStringLiteral("Font Safe: text will be rendered into menu"),
               rendered}}) {
        Select(c.element);
        const int idx = f.cmbTB000->findText(QString::fromLatin1(c.font));
        if (idx >= 0)
            f.cmbTB000->setCurrentIndex(idx);
        else
            f.cmbTB000->lineEdit()->setText(QString::fromLatin1(c.font));
        f.CheckFontBox();
        EXPECT_EQ(f.FontAvailabilityTag, c.tag) << c.font;
        EXPECT_EQ(f.ToolButton37->toolTip(), c.hint) << c.font;
        box.asked.clear();
        QTest::mouseClick(f.ToolButton37, Qt::LeftButton);
        ASSERT_EQ(box.asked.size(), 1u);
        EXPECT_EQ(box.asked[0].text, c.message);
        EXPECT_FALSE(box.asked[0].text.contains(u'%')) << c.font;
        EXPECT_EQ(box.asked[0].type, Platform::mtInformation);
        EXPECT_EQ(box.asked[0].buttons, unsigned(Platform::mbOK));
        EXPECT_EQ(box.asked[0].caption, Utils::AppTitle);
    }
    // Tahoma's icon: the template coloured (61, 192, 0) in rows 2..15 (h 13)
    // where its blue is full.
    Select(Element::Text);
    TypeInto(f.cmbTB000, QStringLiteral("Tahoma"), Commit::Enter); // installed or not
    EXPECT_EQ(f.FontAvailabilityTag, 88);
    const QImage& icon = f.ImageList1[27];
    EXPECT_EQ(icon.pixel(7, 14) & 0xFFFFFF, QColor(61, 192, 0).rgb() & 0xFFFFFF);
    EXPECT_EQ(icon.pixel(7, 2) & 0xFFFFFF, QColor(61, 192, 0).rgb() & 0xFFFFFF);
    EXPECT_NE(icon.pixel(7, 1) & 0xFFFFFF, QColor(61, 192, 0).rgb() & 0xFFFFFF);
    EXPECT_EQ(qAlpha(icon.pixel(0, 8)), 0); // fuchsia background made transparent
    // The table the check reads is the window's hidden list.
    EXPECT_EQ(f.ListBox1->count(), 631);
}

} // namespace
