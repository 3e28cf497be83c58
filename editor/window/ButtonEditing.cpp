// The button list of the open menu and its property fields: what is selected
// (the title -1, the accessory text 0 or a button 1..ButtonCount, held only in
// Doc.Selection), the selection frame, filling the Button Properties fields,
// the list commands (Add, Delete, Move Up and Move Down through the swap slot
// 32, Cut, Copy and Paste through the button clipboard slot 33) with their
// messages and beeps, the field handlers that store edits back into the
// selected button, and the accessory text that follows the mouse over the
// design surface. Code that fills the fields sets Updating (through a guard,
// so a nested handler restores rather than clears it) and the field handlers
// then stay silent. Only slots 1..Doc.ButtonCount react to the mouse: the
// other picture controls (the background slot, the box, swap and clipboard
// slots, and slots freed by Delete) are never a selection.
#include "editor/window/MainWindow.h"

#include "menudoc/FlagGuard.h"
#include "menudoc/Utils.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>
#include <functional>

using Utils::AppTitle;
using namespace Editor;

namespace {

// Runs a routine when its target receives one kind of event (focus in, a
// left-button release), for the few handlers Qt has no signal for. The
// event goes on to the target as usual.
// Keys that edit text go to the text field that has the focus, before the
// window's shortcuts see them: Delete and Ctrl+Delete ("Delete Button"),
// Ctrl+Backspace, Ctrl+A ("Save As"), Ctrl+Z and Ctrl+Y (the menu's Undo and
// Redo), cut, copy and paste act on the field's text.
class TextKeysFirst : public QObject {
public:
    explicit TextKeysFirst(QObject* parent) : QObject(parent) {}

    static bool EditsText(const QKeyEvent& key) {
        const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
        if (mods & ~(Qt::ControlModifier | Qt::ShiftModifier)) return false;
        switch (key.key()) {
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Insert: return true;
        case Qt::Key_A:
        case Qt::Key_Z:
        case Qt::Key_Y:
        case Qt::Key_X:
        case Qt::Key_C:
        case Qt::Key_V: return mods & Qt::ControlModifier;
        default: return false;
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && EditsText(*static_cast<QKeyEvent*>(event)))
            event->accept();
        return false;
    }
};

class EventHook : public QObject {
public:
    EventHook(QObject* target, QEvent::Type type, std::function<void()> routine)
        : QObject(target), type_(type), routine_(std::move(routine)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) {
            if (type_ == QEvent::MouseButtonRelease &&
                static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                return false;
            // Entering a field means moving the focus within the window, not
            // the window getting the focus back or a pop-up closing.
            if (type_ == QEvent::FocusIn) {
                const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
                if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason) return false;
            }
            routine_();
        }
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> routine_;
};

// All messages of the button list: information, OK, the application title.
void Info(const QString& text) {
    Utils::ShowMessageDlg(text, Utils::mtInformation, Utils::mbOK, AppTitle);
}

// The menu keeps line breaks as CR LF; the on-screen labels break at LF.
QString LabelCaption(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// Slot number of a button picture control: the last three characters of its
// name ("ImgBtn" + nnn); -1 for any other control.
int SlotOf(const QWidget* control) {
    if (!control) return -1;
    const QString name = control->objectName();
    if (name.size() != 9 || !name.startsWith(QLatin1String("ImgBtn"))) return -1;
    bool ok = false;
    const int n = name.right(3).toInt(&ok);
    return ok ? n : -1;
}

} // namespace

// ============================================================================
// Connections

void MainWindow::ConnectButtonCommands() {
    // Design surface: the slot picture controls (made in FormCreate), the
    // background and the accessory text. Hover needs moves without a button
    // pressed.
    for (int i = 0; i < kSlotCount; ++i) {
        auto* ctl = static_cast<PictureControl*>(Doc.Buttons[i].ImageControl);
        if (!ctl) continue;
        ctl->setMouseTracking(true);
        connect(ctl, &PictureControl::mouseDown, this,
                [this, ctl](Qt::MouseButton, QPoint) { imgBtn2MouseDown(ctl); });
        connect(ctl, &PictureControl::clicked, this, [this, ctl] { imgBtn2Click(ctl); });
        connect(ctl, &PictureControl::mouseMove, this, [this, ctl](QPoint) { imgBtn2MouseMove(ctl); });
    }
    imgMenuBack->setMouseTracking(true);
    lblMenuText->setMouseTracking(true);
    connect(imgMenuBack, &PictureControl::clicked, this, &MainWindow::imgMenuBackClick);
    connect(imgMenuBack, &PictureControl::mouseMove, this, [this](QPoint) { imgMenuBackMouseMove(); });
    connect(lblMenuText, &FontLabel::clicked, this, &MainWindow::lblMenuTextClick);
    connect(lblMenuText, &FontLabel::mouseMove, this, [this](QPoint) { lblMenuTextMouseMove(); });

    // List commands: tool bars, Edit menu and the two pop-up menus.
    auto onClick = [this](QToolButton* b, void (MainWindow::*handler)()) {
        connect(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    auto onTrigger = [this](QAction* a, void (MainWindow::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    onClick(ToolButton29, &MainWindow::ToolButton29Click);
    onClick(ToolButton30, &MainWindow::ToolButton30Click);
    onClick(ToolButton32, &MainWindow::ToolButton32Click);
    onClick(ToolButton33, &MainWindow::ToolButton33Click);
    onClick(ToolButton35, &MainWindow::ToolButton35Click);
    onClick(ToolButton36, &MainWindow::ToolButton36Click);
    onClick(ToolButton5, &MainWindow::ToolButton5Click);
    onClick(ToolButton6, &MainWindow::ToolButton6Click);
    onClick(ToolButton7, &MainWindow::ToolButton7Click);
    onTrigger(Cut1, &MainWindow::ToolButton5Click);
    onTrigger(Copy1, &MainWindow::ToolButton6Click);
    onTrigger(Paste1, &MainWindow::ToolButton7Click);
    onTrigger(AddButton1, &MainWindow::ToolButton35Click);
    onTrigger(AddButton2, &MainWindow::ToolButton35Click);
    onTrigger(AddButton3, &MainWindow::ToolButton35Click);
    onTrigger(Delete1, &MainWindow::ToolButton36Click);
    onTrigger(DeleteButton1, &MainWindow::ToolButton36Click);
    onTrigger(MoveUp1, &MainWindow::ToolButton32Click);
    onTrigger(MoveDown1, &MainWindow::ToolButton33Click);
    onTrigger(LaunchCommandWizard1, &MainWindow::Button2Click);
    onTrigger(DisableBuiltinSounds1, &MainWindow::DisableBuiltinSounds1Click);
    connect(Button2, &QAbstractButton::clicked, this, &MainWindow::Button2Click);
    new EventHook(Label27, QEvent::MouseButtonRelease, [this] { Label27Click(); });

    // Property fields. Check boxes use toggled(), which also fires when code
    // changes the tick, as the fields' fill-in relies on.
    connect(Edit2, &QLineEdit::textChanged, this, [this](const QString&) { Edit2Change(); });
    connect(Edit3, &QLineEdit::textChanged, this, [this](const QString&) { Edit3Change(); });
    connect(Edit4, &QLineEdit::textChanged, this, [this](const QString&) { Edit4Change(); });
    connect(Memo2, &QPlainTextEdit::textChanged, this, &MainWindow::Memo2Change);
    connect(CheckBox3, &QCheckBox::toggled, this, [this](bool) { CheckBox3Click(); });
    connect(CheckBox4, &QCheckBox::toggled, this, [this](bool) { CheckBox4Click(); });
    connect(CheckBox7, &QCheckBox::toggled, this, [this](bool) {
        FlagGuard<QCheckBox*> ticked(TickedBox, CheckBox7);
        CheckBox7Click();
    });
    connect(CheckBox8, &QCheckBox::toggled, this, [this](bool) { CheckBox8Click(); });
    auto* textKeys = new TextKeysFirst(this);
    for (QWidget* field : std::initializer_list<QWidget*>{Edit1, Edit2, Edit3, Edit4, Memo1, Memo2})
        field->installEventFilter(textKeys);
    new EventHook(Edit1, QEvent::FocusIn, [this] { Edit1Enter(); });
    new EventHook(Edit3, QEvent::FocusIn, [this] { Edit3Enter(); });
    new EventHook(Edit4, QEvent::FocusIn, [this] { Edit4Enter(); });
}

void MainWindow::Beep() {
    ++BeepCount;
    QApplication::beep();
}

// ============================================================================
// Selection

void MainWindow::ShowButtonProps() {
    // A field is only written when its content differs, so its handler runs
    // exactly when the text or tick changes.
    auto setMemo = [](QPlainTextEdit* memo, const QString& text) {
        if (memo->toPlainText() != LabelCaption(text)) SetMemoText(memo, text);
    };
    if (Doc.Selection < 1 || Doc.Selection > Doc.ButtonCount) {
        Edit2->clear();
        Edit4->clear();
        Edit3->clear();
        setMemo(Memo2, QString());
        CheckBox4->setChecked(false);
        CheckBox3->setChecked(false);
        return;
    }
    const MenuButton& b = Doc.Buttons[Doc.Selection];
    // Copies: each setter below may run a handler that writes into b.
    const QString caption = b.Caption, command = b.Command, argument = b.Argument,
                  description = b.Description;
    const bool minimize = b.MinimizeMenu != 0, exitMenu = b.ExitMenu != 0, maximize = b.MaximizeTarget != 0;
    Edit2->setText(caption);
    Edit4->setText(command);
    Edit3->setText(argument);
    setMemo(Memo2, description);
    CheckBox4->setChecked(minimize);
    CheckBox3->setChecked(exitMenu);
    CheckBox8->setChecked(maximize);
    SetSelectionBox();
    SetToolbarFormats(lblBtn);
}

void MainWindow::SetSelectionBox() {
    QWidget* target = nullptr;
    if (Doc.Selection == -1)
        target = imgTitleSel;
    else if (Doc.Selection == 0)
        target = lblMenuText;
    else if (Doc.Selection <= Doc.ButtonCount && Doc.Selection < kSlotCount)
        target = Doc.Buttons[Doc.Selection].ImageControl;
    if (!target) return;
    shpSelection->setGeometry(target->geometry().adjusted(-2, -2, 2, 2));
    shpSelection->show();
}

void MainWindow::imgBtn2MouseDown(QWidget* Sender) {
    const int n = SlotOf(Sender);
    if (n < 1 || n > Doc.ButtonCount) return;
    FlagGuard<quint8> updating(Updating, 1);
    Doc.Selection = n;
    ShowButtonProps();
}

void MainWindow::imgBtn2Click(QWidget* Sender) {
    const int n = SlotOf(Sender);
    if (n < 1 || n > Doc.ButtonCount) return;
    OpenPalette(5);
    Edit2->setFocus();
}

void MainWindow::lblMenuTextClick() {
    Doc.Selection = 0;
    ShowButtonProps();
    SetSelectionBox();
    shpSelection->show();
    SetToolbarFormats(lblAcc);
    OpenPalette(1);
    Memo1->setFocus();
    QTextCursor caret = Memo1->textCursor();
    caret.movePosition(QTextCursor::End);
    Memo1->setTextCursor(caret);
}

void MainWindow::imgMenuBackClick() {
    Doc.Selection = 0;
    ShowButtonProps();
    shpSelection->hide();
}

void MainWindow::ToolButton29Click() {
    FlagGuard<quint8> updating(Updating, 1);
    Doc.Selection = Doc.Selection - 1;
    if (Doc.Selection < 1) Doc.Selection = Doc.ButtonCount;
    ShowButtonProps();
}

void MainWindow::ToolButton30Click() {
    FlagGuard<quint8> updating(Updating, 1);
    Doc.Selection = Doc.Selection + 1;
    if (Doc.Selection > Doc.ButtonCount) Doc.Selection = 1;
    if (Doc.Selection < 1) Doc.Selection = 1;
    ShowButtonProps();
}

// ============================================================================
// List commands

void MainWindow::ToolButton35Click() {
    if (Doc.ButtonCount >= kMaxButtons) {
        Beep();
        return;
    }
    UndoMake();
    const int n = ++Doc.ButtonCount;
    MenuButton& b = Doc.Buttons[n];
    b.Caption = QStringLiteral("Button %1").arg(n);
    b.Command.clear();
    b.Argument.clear();
    b.Description.clear();
    b.MinimizeMenu = 0;
    b.ExitMenu = 0;
    b.MaximizeTarget = 0;
    Doc.Selection = n;
    OpenPalette(5);
    // Updating stays clear: the fields that change run their handlers.
    ShowButtonProps();
    CreateSkin();
    ShowFirstUseTip(13);
}

void MainWindow::ToolButton36Click() {
    if (Doc.Selection < 1) {
        Info(QStringLiteral("You must first select a button to delete."));
        return;
    }
    if (Doc.ButtonCount <= 1) {
        Info(QStringLiteral("You must have at least one button on your menu."));
        return;
    }
    UndoMake();
    for (int i = Doc.Selection; i <= Doc.ButtonCount - 1; ++i)
        MenuModel::CopyButton(Doc.Buttons[i + 1], Doc.Buttons[i]);
    // The freed slot keeps its data until Add or Paste reuses it.
    if (QWidget* freed = Doc.Buttons[Doc.ButtonCount].ImageControl) freed->hide();
    --Doc.ButtonCount;
    ToolButton29Click(); // the button before the deleted one (the last for button 1)
    CreateSkin();
    Modified = 1;
}

void MainWindow::ToolButton32Click() {
    if (Doc.Selection < 1) {
        Info(QStringLiteral("You must first select a button to move."));
        return;
    }
    if (Doc.Selection == 1) {
        Beep();
        return;
    }
    UndoMake();
    const int s = Doc.Selection;
    MenuModel::CopyButton(Doc.Buttons[s], Doc.Buttons[kSwapSlot]);
    MenuModel::CopyButton(Doc.Buttons[s - 1], Doc.Buttons[s]);
    MenuModel::CopyButton(Doc.Buttons[kSwapSlot], Doc.Buttons[s - 1]);
    ToolButton29Click(); // the selection follows the moved button
    SetSelectionBox();
    CreateSkin();
}

void MainWindow::ToolButton33Click() {
    if (Doc.Selection < 1) {
        Info(QStringLiteral("You must first select a button to move."));
        return;
    }
    if (Doc.Selection >= Doc.ButtonCount) {
        Beep();
        return;
    }
    UndoMake();
    const int s = Doc.Selection;
    MenuModel::CopyButton(Doc.Buttons[s], Doc.Buttons[kSwapSlot]);
    MenuModel::CopyButton(Doc.Buttons[s + 1], Doc.Buttons[s]);
    MenuModel::CopyButton(Doc.Buttons[kSwapSlot], Doc.Buttons[s + 1]);
    ToolButton30Click();
    SetSelectionBox();
    CreateSkin();
}

void MainWindow::ToolButton6Click() {
    if (Doc.Selection < 1) {
        Info(QStringLiteral("You must first select a button."));
        return;
    }
    MenuModel::CopyButton(Doc.Buttons[Doc.Selection], Doc.Buttons[kClipboardSlot]);
}

void MainWindow::ToolButton5Click() {
    if (Doc.Selection < 1) {
        Info(QStringLiteral("You must first select a button."));
        return;
    }
    if (Doc.ButtonCount <= 1) {
        Info(QStringLiteral("You must have at least one button on your menu."));
        return;
    }
    MenuModel::CopyButton(Doc.Buttons[Doc.Selection], Doc.Buttons[kClipboardSlot]);
    ToolButton36Click();
}

void MainWindow::ToolButton7Click() {
    if (Doc.ButtonCount >= kMaxButtons) {
        Beep();
        return;
    }
    UndoMake();
    {
        FlagGuard<quint8> updating(Updating, 1);
        const int n = ++Doc.ButtonCount;
        MenuModel::CopyButton(Doc.Buttons[kClipboardSlot], Doc.Buttons[n]);
        Doc.Selection = n;
        ProcessMessages();
        ShowButtonProps();
    }
    CreateSkin();
    Modified = 1;
}

// ============================================================================
// Field edits

// Every field and box below holds a stored value: a change by the author
// takes its own undo step before it is applied (typing in one field is one
// step, StepForTyping), and marks the menu modified. Filling them (a new
// menu, a file or snapshot being read, a selection shown) sets Updating or
// writes what is already stored, and is no change.
void MainWindow::Edit1Change() {
    RedrawCountdown = RedrawDelay;
    const QString text = Edit1->text();
    if (text != StoredTitle && !Updating && !Loading) {
        StepForTyping(Edit1);
        Modified = 1;
    }
    StoredTitle = text;
}

void MainWindow::Memo1Change() {
    const QString text = Memo1->toPlainText();
    lblMenuText->setText(text);
    lblMenuTxtShd->setText(text);
    RedrawCountdown = RedrawDelay;
    const QString stored = MemoText(Memo1);
    if (stored != StoredText && !Updating && !Loading) {
        StepForTyping(Memo1);
        Modified = 1;
    }
    StoredText = stored;
}

namespace {
// The selected button, or null when no button is selected.
MenuButton* SelectedButton(MainWindow& w) {
    if (w.Doc.Selection < 1 || w.Doc.Selection > w.Doc.ButtonCount) return nullptr;
    return &w.Doc.Buttons[w.Doc.Selection];
}
} // namespace

void MainWindow::Edit2Change() {
    if (Updating) return;
    RedrawCountdown = RedrawDelay;
    MenuButton* b = SelectedButton(*this);
    if (!b || b->Caption == Edit2->text()) return;
    StepForTyping(Edit2);
    b->Caption = Edit2->text();
    Modified = 1;
}

void MainWindow::Edit4Change() {
    if (Updating) return;
    MenuButton* b = SelectedButton(*this);
    if (!b || b->Command == Edit4->text()) return;
    StepForTyping(Edit4);
    b->Command = Edit4->text();
    Modified = 1;
}

void MainWindow::Edit3Change() {
    if (Updating) return;
    MenuButton* b = SelectedButton(*this);
    if (!b || b->Argument == Edit3->text()) return;
    StepForTyping(Edit3);
    b->Argument = Edit3->text();
    Modified = 1;
}

void MainWindow::Memo2Change() {
    if (Updating) return;
    MenuButton* b = SelectedButton(*this);
    const QString text = MemoText(Memo2);
    if (!b || b->Description == text) return;
    StepForTyping(Memo2);
    b->Description = text;
    Modified = 1;
}

namespace {
// A button's flag from a box: the step before it, then the value.
void SetButtonFlag(MainWindow& w, qint32 MenuButton::*flag, const QCheckBox* box) {
    if (w.Updating) return;
    MenuButton* b = SelectedButton(w);
    const qint32 value = box->isChecked() ? 1 : 0;
    if (!b || (b->*flag != 0) == (value != 0)) return;
    w.UndoMake();
    b->*flag = value;
    w.Modified = 1;
}
} // namespace

void MainWindow::CheckBox4Click() {
    SetButtonFlag(*this, &MenuButton::MinimizeMenu, CheckBox4);
}

void MainWindow::CheckBox3Click() {
    SetButtonFlag(*this, &MenuButton::ExitMenu, CheckBox3);
}

void MainWindow::CheckBox8Click() {
    SetButtonFlag(*this, &MenuButton::MaximizeTarget, CheckBox8);
}

void MainWindow::CheckBox7Click() {
    // The tick itself is the stored value; it is read when the menu is saved.
    if (Updating) return;
    UndoMakeBeforeTick(CheckBox7);
    Modified = 1;
}

void MainWindow::DisableBuiltinSounds1Click() {
    // The item has ticked or unticked itself; the step is taken with the
    // tick it had, shown again only for the moment of the snapshot.
    const bool now = DisableBuiltinSounds1->isChecked();
    {
        const QSignalBlocker quiet(DisableBuiltinSounds1);
        DisableBuiltinSounds1->setChecked(!now);
    }
    UndoMake();
    {
        const QSignalBlocker quiet(DisableBuiltinSounds1);
        DisableBuiltinSounds1->setChecked(now);
    }
    Modified = 1;
}

void MainWindow::Edit1Enter() {
    ShowFirstUseTip(15);
}

void MainWindow::Edit4Enter() {
    if (Updating) return;
    ShowFirstUseTip(12);
}

void MainWindow::Edit3Enter() {
    if (Updating) return;
    ShowFirstUseTip(14);
}

// ============================================================================
// Accessory text under the mouse

void MainWindow::imgBtn2MouseMove(QWidget* Sender) {
    const int n = SlotOf(Sender);
    if (n < 1 || n > Doc.ButtonCount) return;
    // Restores rather than clears: a hover may arrive inside a render.
    FlagGuard<quint8> updating(Updating, 1);
    Doc.DefaultText = MemoText(Memo1);
    const QString description = LabelCaption(Doc.Buttons[n].Description);
    QString shown;
    if (!description.isEmpty()) {
        if (description == lblMenuText->text()) return;
        shown = description;
    } else {
        shown = LabelCaption(Doc.DefaultText);
        if (shown == lblMenuText->text()) return;
    }
    lblMenuText->setText(shown);
    lblMenuTxtShd->setText(shown);
}

void MainWindow::imgMenuBackMouseMove() {
    Doc.DefaultText = MemoText(Memo1);
    const QString text = LabelCaption(Doc.DefaultText);
    if (lblMenuText->text() == text) return;
    lblMenuText->setText(text);
    lblMenuTxtShd->setText(text);
}

void MainWindow::lblMenuTextMouseMove() {
    imgMenuBackMouseMove();
}

// ============================================================================
// Command wizard and Quick Info

void MainWindow::Button2Click() {
    if (Doc.Selection < 1) {
        Info(QStringLiteral("You must first select a button to add the command for."));
        return;
    }
    ShowFirstUseTip(11);
    ShowCommandWizard();
}

void MainWindow::Label27Click() {
    Info(QStringLiteral("Typical use DOES NOT require any use of Commandline Arguments.\r\r"
                        "Use %CD% to indicate the CD drive, such that /media/cdrom/dir/doc.ext would be "
                        "%CD%:/dir/doc.ext\r"
                        " Please note the retention of the colon sign (:) in the argument above.\r\r"
                        "See Help for full instructions (Press F1 after you click OK below)"));
}
