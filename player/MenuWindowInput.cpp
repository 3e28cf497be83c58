// Button states, selection and every input of the menu window: hover, press
// and release on the button pictures, the off-screen keyboard buttons (focus,
// click, arrows, digits, accelerator letters), the mouse wheel, dragging the
// borderless window by its background, the minimise/close box, the delayed
// exit, the title marquee, the About item and the entrance animation. Qt
// events reach the handlers through eventFilter, which only translates them;
// the handlers keep the names and the order of steps of the menu window's
// design. Message pumping inside a handler can re-enter the handlers, so the
// selection and the background's mouse-move handler ignore calls that arrive
// while they run.
#include "player/MenuWindow.h"

#include "menudoc/ButtonAnimation.h"
#include "menudoc/FlagGuard.h"
#include "menudoc/Utils.h"
#include "player/AboutBox.h"
#include "player/ButtonCommand.h"
#include "player/Sounds.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleHints>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <cstdlib>

using Utils::AppPath;

namespace {

void pumpMessages() {
    QCoreApplication::processEvents();
}

// One wheel notch, as the platform counts it.
constexpr int kWheelNotch = 120;

// Counts the entrance animations started. An animation that lets messages
// run can see a command load another menu, whose own animation then runs to
// its end inside it; the outer one stops rather than move the new menu's
// pictures to the old menu's places.
int animationRuns = 0;

// Focus arriving because the window became active again, or because a popup
// closed, is no choice of the user's and selects nothing.
bool isUserFocus(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

void MenuWindow::InstallInputHandlers() {
    // The accessory text passes mouse moves on to the background's handler,
    // also while no button is held.
    lblMenuText->setMouseTracking(true);
    lblMenuTxtShd->setMouseTracking(true);
    for (QWidget* w :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(imgMenuBack), static_cast<QWidget*>(lblMenuText),
          static_cast<QWidget*>(lblMenuTxtShd), static_cast<QWidget*>(imgMinEx)})
        w->installEventFilter(this);
    for (int n = 1; n <= kBoxSlot; ++n) {
        ImageControl(n)->installEventFilter(this);
        QPushButton* key = KeyControl(n);
        key->installEventFilter(this);
        // Space while focused and Alt + the accelerator letter arrive here.
        connect(key, &QPushButton::clicked, this, [this, n] { btnShortcut_Click(n); });
    }
    connect(Timer2, &QTimer::timeout, this, &MenuWindow::Timer2Timer);
    connect(Timer4, &QTimer::timeout, this, &MenuWindow::Timer4_Timer);
    connect(About1, &QAction::triggered, this, &MenuWindow::About1Click);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });
}

namespace {

// What the user does to a window: pointer, wheel, keys and accelerators.
bool isUserInput(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}

} // namespace

bool MenuWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    // Input that arrived while a menu was being switched was aimed at what
    // the user saw before: dropped, so a double tap on a sub-menu button never
    // runs the button that the new menu has in its place.
    if (SwitchingMenu && isUserInput(t)) return true;
    const int slot = Player::SlotOf(watched);
    const bool isPicture = slot >= 1 && slot <= kMaxButtons && watched == ImageControl(slot);
    const bool isKey = slot >= 1 && slot <= kBoxSlot && watched == KeyControl(slot);

    switch (t) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: // the second press of a double click is a press too
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = me->position().toPoint();
        const bool press = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick;
        // The box owns its place: a press there, and the release of a press
        // the box took, are the box's whichever control Qt hands them to. A
        // press that comes while a handler lets messages run (a command's
        // search inside the click that started it) can reach the control of
        // an earlier press instead, and the close would be lost.
        const QPoint inBox = me->scenePosition().toPoint() - imgMinEx->pos();
        const bool onBox = imgMinEx->isVisible() && imgMinEx->rect().contains(inBox);
        if (watched != imgMinEx && ((press && onBox) || (t == QEvent::MouseButtonRelease && BoxState != 0))) {
            if (press)
                imgMinExMouseDown(inBox.x());
            else
                imgMinExMouseUp(inBox.x(), inBox.y());
            return true;
        }
        if (isPicture) {
            if (t == QEvent::MouseMove) {
                picButton_MouseMove(slot);
            } else if (press) {
                PressTime = me->timestamp();
                picButton_MouseDown(slot);
            } else
                picButton_MouseUp(slot, p.x(), p.y());
            return true;
        }
        if (watched == imgMinEx) {
            if (press)
                imgMinExMouseDown(p.x());
            else if (t == QEvent::MouseButtonRelease)
                imgMinExMouseUp(p.x(), p.y());
            return true;
        }
        if (watched == imgMenuBack) {
            // Measured from where the window is now: a window manager may
            // not have applied the last move yet when the next event comes.
            const QPoint b = me->globalPosition().toPoint() - pos();
            if (t == QEvent::MouseMove)
                MenBckMouseMove(b.x(), b.y());
            else if (press && me->button() == Qt::LeftButton)
                MenBckMouseDown(b.x(), b.y());
            else if (t == QEvent::MouseButtonRelease)
                MenBckMouseUp();
            return true;
        }
        if ((watched == lblMenuText || watched == lblMenuTxtShd) && t == QEvent::MouseMove) {
            lblMenuTextMouseMove(p.x(), p.y());
            return true;
        }
        break;
    }
    case QEvent::ContextMenu:
        // Button pictures and the box press and release with any mouse
        // button; the pop-up menu belongs to the background.
        if (isPicture || watched == imgMinEx) return true;
        break;
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(event);
        WheelAccumulator += we->angleDelta().y();
        while (std::abs(WheelAccumulator) >= kWheelNotch) {
            if (WheelAccumulator < 0) {
                WheelAccumulator += kWheelNotch;
                FormMouseWheelDown();
            } else {
                WheelAccumulator -= kWheelNotch;
                FormMouseWheelUp();
            }
        }
        we->accept();
        return true;
    }
    case QEvent::KeyRelease:
        // The space bar's release would click the focused control: handled on the press.
        if (isKey && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) return true;
        break;
    case QEvent::FocusIn:
        if (isKey && isUserFocus(static_cast<QFocusEvent*>(event)->reason())) btnShortcut_GotFocus(slot);
        break;
    case QEvent::KeyPress:
        if (isKey || watched == this) {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (btnShortcutKeyDown(ke->key())) return true;
            const Qt::KeyboardModifiers mods = ke->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
            // Tab and Shift+Tab walk the menu's own buttons like the arrows;
            // the unused keyboard controls are never reached.
            if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) {
                if ((mods & ~Qt::ShiftModifier) == Qt::NoModifier)
                    btnShortcutKeyDown(ke->key() == Qt::Key_Backtab || (ke->modifiers() & Qt::ShiftModifier)
                                           ? Qt::Key_Up
                                           : Qt::Key_Down);
                return true;
            }
            // Enter and the space bar click the highlighted button, which is
            // the focused one whenever the keyboard chose it; with nothing
            // highlighted (right after start-up) they do nothing.
            if (isKey && mods == Qt::NoModifier &&
                (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter || ke->key() == Qt::Key_Space)) {
                if (!ke->isAutoRepeat() && HighlightedButton >= 1 && HighlightedButton <= Menu.ButtonCount)
                    btnShortcut_Click(HighlightedButton);
                return true;
            }
            // Alt + a letter is an accelerator the platform has already
            // matched; what reaches here with Alt, Ctrl or Meta is no typing.
            if (mods == Qt::NoModifier && ke->text().size() == 1 && ke->text()[0].isPrint() &&
                btnShortcutKeyPress(ke->text()[0]))
                return true;
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- states and selection ----

void MenuWindow::SetButtonState(int n, int state, bool updateText) {
    if (!MenuReady || n < 1 || n > kMaxButtons || state < 0 || state > 2) return;
    if (ImgState[n] != state) {
        // Each state picture at its own size: one larger than the normal
        // picture is not cut off.
        const QImage& picture = Menu.Buttons[n].Pics[state];
        QLabel* img = ImageControl(n);
        img->setPixmap(QPixmap::fromImage(picture));
        img->resize(picture.size());
        ImgState[n] = state;
    }
    if (updateText) {
        const quint32 loads = MenuLoads;
        pumpMessages();
        // A menu loaded meanwhile shows its own default text.
        if (MenuLoads == loads) ShowAccessoryText(n);
    }
}

void MenuWindow::SelectButton(int n) {
    if (!MenuReady || n == HighlightedButton || InSelectButton) return;
    FlagGuard<quint8> busy(InSelectButton, 1);
    const quint32 loads = MenuLoads;
    if (n >= 0) Sounds::PlaySelectSound(AppPath, CurrentMenuName, n, Menu.SoundsOn != 0);
    SetButtonState(HighlightedButton, 0, false);
    if (n > 0) SetButtonState(n, 1, true);
    // The messages run while the highlight is drawn may have carried out a
    // click that loaded another menu: its selection (none) stands, and n,
    // a button of the old menu, is not put back.
    if (MenuLoads != loads) return;
    HighlightedButton = n;
    pumpMessages();
}

void MenuWindow::ShowAccessoryText(int n) {
    QString text;
    if (n < 0) {
        if (Menu.DefaultText.isEmpty()) return;
        text = Menu.DefaultText;
    } else {
        text = n <= kMaxButtons ? Menu.Buttons[n].Description : QString();
        if (text.isEmpty()) text = Menu.DefaultText;
    }
    if (text != AccessoryText) SetAccessoryText(text);
}

namespace {

// Shows a state whatever the picture control remembers.
void drawAfresh(MenuWindow& form, int n, int state) {
    if (!form.MenuReady || n < 1 || n > kMaxButtons) return;
    form.ImgState[n] = -1;
    form.SetButtonState(n, state, false);
}

// Gives button n's keyboard control the focus, which selects the button. A
// control that has the focus already, or a window that is not active (where
// the focus only arrives on activation), gets the focus handler at once.
void focusButton(MenuWindow& form, int n) {
    QPushButton* key = form.KeyControl(n);
    if (!key) return;
    const bool noEvent = key->hasFocus() || !form.isActiveWindow();
    key->setFocus(Qt::OtherFocusReason);
    if (noEvent) form.btnShortcut_GotFocus(n);
}

// The next and the previous button, wrapping; a button outside 1 to count
// goes to the first (next) or the last (previous).
int nextButton(int active, int count) {
    return active < 1 || active >= count ? 1 : active + 1;
}
int previousButton(int active, int count) {
    return active <= 1 || active > count ? count : active - 1;
}

} // namespace

// ---- button pictures ----

void MenuWindow::picButton_MouseMove(int n) {
    if (!MenuReady) return;
    ActiveButton = n;
    SelectButton(n);
}

void MenuWindow::picButton_MouseDown(int n) {
    // The button pressed is the one acted on, whatever the wheel or the
    // keyboard chose before while the pointer rested here. It counts as held
    // from here on: a quick click's release can arrive while the selection
    // lets messages run.
    const quint32 loads = MenuLoads;
    PressedButton = n;
    PressLoads = loads;
    if (MenuReady && n >= 1 && n <= Menu.ButtonCount) {
        ActiveButton = n;
        SelectButton(n);
    }
    // A menu loaded while the selection let messages run has other buttons
    // in these controls: this press was on the old menu's.
    if (MenuLoads != loads) return;
    if (PressedButton == n) pumpMessages();
    // A quick click's release can arrive while messages run here; it drew
    // its own state and carried out the command, and the button is no longer
    // held, so the pressed picture would stay on after the command.
    if (PressedButton != n) return;
    SetButtonState(n, 2, false);
}

void MenuWindow::picButton_MouseUp(int n, int x, int y) {
    // Only a click whose press was on this button of the menu shown counts:
    // a press dropped during a switch, or made on the menu before it, runs
    // nothing here.
    const bool pressedHere = PressedButton == n && PressLoads == MenuLoads;
    PressedButton = 0;
    SetButtonState(n, 1, false);
    const QLabel* img = ImageControl(n);
    // Strictly inside: a release on the picture's first column or row counts
    // as outside; its last column and row are inside (0 < x < width).
    if (pressedHere && x > 0 && x < img->width() && y > 0 && y < img->height()) {
        // The second click of a double click starts nothing, also when the
        // first one switched to a menu with another button in that place.
        if (SecondPressOfLaunch(PressTime)) return;
        LaunchClickTime = PressTime;
        ActiveButton = n;
        try {
            ButtonCommand::LaunchButton(n, *this);
        } catch (...) {
            // A command that fails leaves the menu as it is, without a message.
        }
    }
}

// ---- keyboard controls ----

void MenuWindow::btnShortcut_GotFocus(int n) {
    // Slots above the button count hold no button (Tab can reach them).
    if (n < 1 || n > Menu.ButtonCount) return;
    const quint32 loads = MenuLoads;
    ActiveButton = n;
    SelectButton(n);
    pumpMessages();
    if (MenuLoads != loads) return; // the new menu highlights nothing
    drawAfresh(*this, n, 1);
}

void MenuWindow::btnShortcut_Click(int n) {
    if (n < 1 || n > Menu.ButtonCount) return;
    const quint32 loads = MenuLoads;
    ActiveButton = n;
    SelectButton(n);
    pumpMessages();
    // A menu loaded meanwhile: button n of the new menu was never chosen.
    if (MenuLoads != loads) return;
    drawAfresh(*this, n, 2);
    pumpMessages();
    if (MenuLoads != loads) return;
    ButtonCommand::LaunchButton(ActiveButton, *this);
    pumpMessages();
    // Back to highlighted only while the button is still the selection, else
    // normal: a command that loaded another menu (which selects nothing) or
    // a mouse that moved to another button meanwhile would otherwise leave a
    // second highlighted button.
    drawAfresh(*this, n, HighlightedButton == n ? 1 : 0);
}

bool MenuWindow::btnShortcutKeyDown(int key) {
    const bool back = key == Qt::Key_Left || key == Qt::Key_Up;
    const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
    if (!back && !forward) return false;
    // A menu always has a button (the reader refuses none), so slot 0 is
    // never focused; before the first menu there is nothing to move to.
    if (!MenuReady || Menu.ButtonCount < 1) return true;
    ActiveButton =
        back ? previousButton(ActiveButton, Menu.ButtonCount) : nextButton(ActiveButton, Menu.ButtonCount);
    focusButton(*this, ActiveButton);
    return true;
}

bool MenuWindow::btnShortcutKeyPress(QChar c) {
    if (!MenuReady || Menu.ButtonCount < 1) return false;
    // An accelerator letter comes first: a digit that is some button's
    // letter clicks that button.
    QVector<int> matches;
    for (int n = 1; n <= Menu.ButtonCount; ++n) {
        const QString& s = Menu.Buttons[n].Shortcut;
        if (!s.isEmpty() && s[0].toLower() == c.toLower()) matches << n;
    }
    if (matches.size() == 1) {
        // As with Alt + the letter, the button is clicked where the focus is.
        btnShortcut_Click(matches[0]);
        return true;
    }
    if (matches.size() > 1) {
        // One letter for several buttons only moves the focus to the next of
        // them, as Alt + the letter does.
        const int current = Player::SlotOf(QApplication::focusWidget());
        int target = matches[0];
        for (int m : matches)
            if (m > current) {
                target = m;
                break;
            }
        focusButton(*this, target);
        return true;
    }
    if (c >= QLatin1Char('1') && c <= QLatin1Char('8')) {
        const int n = c.digitValue();
        // A digit above the button count names no button and does nothing.
        if (n <= Menu.ButtonCount) focusButton(*this, n);
        return true;
    }
    return false;
}

// ---- wheel ----

void MenuWindow::FormMouseWheelDown() {
    if (!MenuReady || Menu.ButtonCount < 1) return;
    ActiveButton = nextButton(ActiveButton, Menu.ButtonCount);
    focusButton(*this, ActiveButton);
}

void MenuWindow::FormMouseWheelUp() {
    if (!MenuReady || Menu.ButtonCount < 1) return;
    ActiveButton = previousButton(ActiveButton, Menu.ButtonCount);
    focusButton(*this, ActiveButton);
}

// ---- background and accessory text ----

void MenuWindow::MenBckMouseMove(int x, int y) {
    if (InBackMouseMove) return;
    FlagGuard<quint8> busy(InBackMouseMove, 1);
    try {
        SelectButton(-1);
    } catch (...) {
        // Moving over the background never reports anything.
    }
    ShowAccessoryText(-1);
    if (x != LastMouseX || y != LastMouseY) {
        if (Dragging) move(pos() + QPoint(x - DragX, y - DragY));
        LastMouseX = x;
        LastMouseY = y;
    }
}

void MenuWindow::lblMenuTextMouseMove(int x, int y) {
    MenBckMouseMove(x, y);
}

void MenuWindow::MenBckMouseDown(int x, int y) {
    DragX = x;
    DragY = y;
    Dragging = true;
    setCursor(Qt::SizeAllCursor);
}

void MenuWindow::MenBckMouseUp() {
    Dragging = false;
    unsetCursor();
}

bool MenuWindow::SecondPressOfLaunch(quint64 pressTime) const {
    // The press times are the events' own (0 where a sender gave none).
    if (pressTime == 0 || LaunchClickTime == 0 || pressTime < LaunchClickTime) return false;
    const quint64 interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    return pressTime - LaunchClickTime < interval;
}

// ---- minimise/close box ----

void MenuWindow::imgMinExMouseDown(int x) {
    BoxState = x < 9 ? 1 : 2;
    imgMinEx->setPixmap(QPixmap::fromImage(Menu.Buttons[kBoxSlot].Pics[BoxState]));
}

void MenuWindow::imgMinExMouseUp(int x, int y) {
    imgMinEx->setPixmap(QPixmap::fromImage(Menu.Buttons[kBoxSlot].Pics[0]));
    const qint32 pressed = BoxState;
    BoxState = 0; // nothing held on the box any more
    if (x < 1 || x > 17 || y < 1 || y > 9) return;
    // A close always wins, also as the second click of a double click that
    // started a command: it starts nothing.
    if (x < 9 && pressed == 1) {
        showMinimized();
    } else if (x >= 9 && pressed == 2) {
        pumpMessages();
        RequestExit();
    }
}

// ---- timers and the pop-up menu ----

bool MenuWindow::ExitAsked() const {
    return ExitRequested || Timer2->isActive();
}

void MenuWindow::RequestExit() {
    if (!ExitAsked()) Timer2->start(200);
}

void MenuWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // A closed window before the message loop runs would leave a process
    // without a window that holds the disc: the close is an exit request.
    RequestExit();
}

void MenuWindow::Timer2Timer() {
    Timer2->stop();
    pumpMessages();
    ExitRequested = true; // the program entry ends the program if no loop runs yet
    // The quit asks every window of the player to close first; each one
    // gives way once the exit is asked (see SearchWindow::closeEvent).
    QCoreApplication::quit();
}

void MenuWindow::Timer4_Timer() {
    if (MarqueeText.isEmpty()) MarqueeText = Menu.Title + QStringLiteral("     ");
    const int length = int(MarqueeText.size());
    ++MarqueePos;
    if (MarqueePos > length) MarqueePos = 1;
    // From MarqueePos to the end, then the first MarqueePos characters: the
    // character at MarqueePos shows twice.
    const QString shown = MarqueeText.mid(MarqueePos - 1) + MarqueeText.left(MarqueePos);
    // The caption is also the task-bar text (see LoadMenu).
    setWindowTitle(shown);
    update();
    pumpMessages();
}

void MenuWindow::About1Click() {
    // The About box shows the program's icon: the icon file beside the
    // player when there is one, else the product's own picture.
    if (imgAboutIcon->pixmap().isNull())
        imgAboutIcon->setPixmap(windowIcon().isNull() ? QPixmap::fromImage(About::IconPicture())
                                                      : windowIcon().pixmap(32, 32));
    auto* about = new AboutBox(imgAboutIcon->pixmap());
    about->show();
}

// ---- entrance animation ----

void MenuWindow::AnimateButtonsIn() {
    ButtonAnimation::Scene scene;
    scene.Mode = Menu.Animation;
    scene.StartLeft = width();
    scene.BackWidth = Menu.Buttons[0].Pics[0].width();
    scene.BackHeight = Menu.Buttons[0].Pics[0].height();
    for (int n = 1; n <= Menu.ButtonCount && n <= kMaxButtons; ++n) {
        const MenuButton& b = Menu.Buttons[n];
        scene.Buttons.push_back({b.Left, b.Top, b.Pics[0].width(), b.Pics[0].height()});
    }
    const int run = ++animationRuns;
    // The close box or a command's exit flag ends the program: the buttons
    // stop where they are rather than finish moving in first.
    auto exitAsked = [this] { return ExitAsked(); };
    // In the spill modes each button slides out from under its neighbour top
    // down, and over it bottom up; sibling pictures otherwise stack in the order
    // they were created, which is the opposite in both directions.
    const int mode = Menu.Animation;
    const bool spills = mode == 6 || mode == 7 || mode == 13 || mode == 14;
    QLabel* previous = nullptr; // the picture that moved last
    ButtonAnimation::Generator generator(std::move(scene));
    ButtonAnimation::Step step;
    while (generator.Next(step)) {
        QLabel* img = ImageControl(step.Button);
        if (step.Kind != ButtonAnimation::StepKind::Start && img != previous) {
            // A button begins its motion.
            if (spills && previous) {
                if (mode < 8)
                    img->stackUnder(previous);
                else
                    previous->stackUnder(img);
            }
            previous = img;
        }
        switch (step.Kind) {
        case ButtonAnimation::StepKind::Start:
            pumpMessages();
            if (run != animationRuns || exitAsked()) return;
            img->move(step.Pos);
            img->show();
            break;
        case ButtonAnimation::StepKind::Frame:
            img->move(step.Pos);
            QThread::msleep(ButtonAnimation::kFrameMs);
            pumpMessages();
            if (run != animationRuns || exitAsked()) return;
            break;
        case ButtonAnimation::StepKind::Place: img->move(step.Pos); break;
        }
    }
}
