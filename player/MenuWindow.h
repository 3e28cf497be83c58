// The player's one window: a borderless menu window that shows one packaged
// menu at a time. It is created once with its design-time controls (the
// background picture, the accessory text and its shadow, the minimise/close
// box, the hidden About icon, two timers and the pop-up menu) and, at start-up,
// the run-time controls of slots 1 to 31 (a picture control "ImgBtn" + three
// digits and an off-screen keyboard button "KeyBtn" + three digits each),
// which every later menu reuses. Start-up and menu loading live in MenuWindow.cpp;
// button states, selection, input handlers, the entrance animation and the
// timers' handlers live in MenuWindowInput.cpp, which installs itself through
// InstallInputHandlers and eventFilter.
#pragma once

#include "menudoc/MenuModel.h"

#include <QPoint>
#include <QString>
#include <QWidget>
#include <array>
#include <thread>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

class MenuWindow : public QWidget {
    Q_OBJECT
public:
    explicit MenuWindow(QWidget* parent = nullptr);
    ~MenuWindow() override;

    // ---- design-time controls ----
    QLabel* imgMenuBack = nullptr;   // background picture at (0, 0)
    QLabel* lblMenuTxtShd = nullptr; // accessory text's shadow (below the text)
    QLabel* lblMenuText = nullptr;   // accessory text
    QLabel* imgMinEx = nullptr;      // minimise/close box
    QLabel* imgAboutIcon = nullptr;  // hidden 32 x 32 icon for the About box
    QTimer* Timer4 = nullptr;        // title marquee (interval 0 = stopped)
    QTimer* Timer2 = nullptr;        // delayed exit
    QMenu* PopupMenu1 = nullptr;
    QAction* About1 = nullptr; // "About"

    // ---- menu state ----
    MenuDocument Menu;            // slots 0 to 31 used
    QString CurrentMenuName;      // package name of the menu shown
    quint8 MenuReady = 0;         // set when the first menu is shown, stays set
    qint32 HighlightedButton = 0; // 0 none, -1 background; reset by each load
    qint32 ActiveButton = 0;      // not reset by a load
    // Counts the calls of LoadMenu. A handler that lets messages run compares
    // it before and after: a load that ran meanwhile (a quick tap's click
    // inside a hover) owns the selection, and the handler leaves it alone.
    quint32 MenuLoads = 0;
    // State each button picture shows (-1 none, forcing the next drawing).
    std::array<qint32, kBoxSlot + 1> ImgState{};
    qint32 BoxState = 0; // box half held down: 1 minimise, 2 close; 0 once released

    // ---- input state (MenuWindowInput.cpp) ----
    qint32 DragX = 0, DragY = 0; // drag origin on the background
    qint32 PressedButton = 0;    // picture held down; 0 once its release was handled
    bool Dragging = false;
    qint32 LastMouseX = -1, LastMouseY = -1;
    QString MarqueeText;       // emptied by every load
    qint32 MarqueePos = 0;     // not reset by a load
    quint8 InSelectButton = 0; // re-entry flags
    quint8 InBackMouseMove = 0;
    qint32 WheelAccumulator = 0; // wheel turns below one notch, kept for the next event

    // Input to this window is dropped while a menu is being switched, from the
    // start of LoadMenu until the new menu is shown: a click or key that
    // arrived meanwhile was aimed at a menu the user no longer sees.
    quint8 SwitchingMenu = 0;
    // The press time of the last click that carried out a command (which may
    // have switched the menu), on the event's clock in ms; 0 when none.
    quint64 LaunchClickTime = 0;
    // Press time of the click under way on a button picture (the event's
    // clock; 0 when unknown) and the menu load its press was on.
    quint64 PressTime = 0;
    // True when a press at pressTime came within the platform's double-click
    // interval of the press that carried out the last command: it is the
    // second half of that gesture and starts nothing, whatever menu is shown
    // now and whatever button it lands on. A close (the box) is no command
    // and always wins.
    bool SecondPressOfLaunch(quint64 pressTime) const;
    quint32 PressLoads = 0;

    // True when start-up ended in a message and the program is ending.
    bool StartupFailed = false;
    // True once the delayed exit ran: the program is ending. Kept because an
    // exit asked for during start-up (the start menu's animation lets clicks
    // in) comes before the message loop runs, and a quit ends only a running
    // loop; the program entry looks at it.
    bool ExitRequested = false;
    // A close was asked for (the close box, the window manager's close,
    // Alt+F4, a button's exit flag): the delayed exit is running or ran.
    // Work that lets messages run (the missing-target search, a command)
    // stops when it sees it and starts nothing more.
    bool ExitAsked() const;
    // Every close request comes here: starts the delayed exit once.
    void RequestExit();

    // Start-up (runs once): program folder and name from programFile, the icon
    // file beside it, the run-time controls, the built-in sounds, the package
    // directory and "err.txt", then the start menu and the start sound. A
    // package that cannot be read shows its messages, runs Form_Unload and
    // ends the application; so does a start menu that cannot be loaded. Other
    // failures (an "err.txt" line that is no boolean, an unreadable icon or
    // program file) throw std::runtime_error for the default error box.
    void Form_Load(const QString& programFile);
    // The exit handler: plays the exit sound, once.
    void Form_Unload();

    // Creates ImgBtn001..031 and KeyBtn001..031 with empty pictures; once.
    void CreateButtonControls();

    // Loads the packaged menu `name` into the window and shows it. False when
    // it could not be read (not in the package, a refused header): the
    // messages are shown, the stream is closed and, when a menu was shown
    // before, that menu comes back as it was. A damaged record or picture
    // shows "Error loading binary menu data." once and the menu is shown with
    // what was read (true).
    bool LoadMenu(const QString& name);

    // Places the window by one of the eleven placements on the work area of
    // its screen and sizes it to the background picture.
    void PositionWindow(qint32 placement);

    // ---- button states and input (MenuWindowInput.cpp) ----
    void SetButtonState(int n, int state, bool updateText);
    void SelectButton(int n);
    void ShowAccessoryText(int n);
    void AnimateButtonsIn();
    void Timer2Timer();
    void Timer4_Timer();
    void About1Click();

    // Input handlers (n is the slot of the control; x, y are coordinates in
    // the control that reported them). eventFilter routes the events here.
    void picButton_MouseMove(int n);
    void picButton_MouseDown(int n);
    void picButton_MouseUp(int n, int x, int y);
    void btnShortcut_GotFocus(int n);
    void btnShortcut_Click(int n);
    // Arrow keys; true when the key was one of them.
    bool btnShortcutKeyDown(int key);
    // A typed character: a button's accelerator letter clicks it, a digit 1
    // to 8 focuses that button; true when it did either.
    bool btnShortcutKeyPress(QChar c);
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    void MenBckMouseMove(int x, int y);
    void lblMenuTextMouseMove(int x, int y);
    void MenBckMouseDown(int x, int y);
    void MenBckMouseUp();
    void imgMinExMouseDown(int x);
    void imgMinExMouseUp(int x, int y);

    // Writes a text to the accessory label and its shadow (CR LF and CR shown
    // as line breaks); AccessoryText keeps it as written.
    void SetAccessoryText(const QString& text);
    QString AccessoryText;

    QLabel* ImageControl(int n) const;
    QPushButton* KeyControl(int n) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override; // MenuWindowInput.cpp
    // Any close request (the window manager's close, Alt+F4) ends the program
    // through the delayed exit, like the close box; also during start-up and
    // the entrance animation, whose loop it stops. MenuWindowInput.cpp.
    void closeEvent(QCloseEvent* event) override;

private:
    // Connects the controls to the handlers; called once by CreateButtonControls.
    void InstallInputHandlers(); // MenuWindowInput.cpp
    void ResetSlot(int n);
    // Shows the window in its normal state, never minimised.
    void showRestored();
    // Lets go of every picture of the menu shown: the slots' pictures and
    // what the picture controls show (the window is hidden meanwhile).
    void DropPictures();

    bool loadRan_ = false;
    bool unloadRan_ = false;
    bool controlsCreated_ = false;
    bool restoringMenu_ = false; // LoadMenu reads the menu shown before again
    // Reads the font database while start-up reads the package and its
    // pictures; joined at the end of Form_Load (or by the destructor).
    std::thread fontDatabaseReader_;
};

namespace Player {

// The running menu window (the first one created), for the units that act on
// it (sounds, commands).
inline MenuWindow* frmMenu = nullptr;

// Left and top of a w x h window on a work area W x H by placement (0 and
// anything outside 1 to 10 centre it), then clamped: a negative left or top
// becomes 0, then a left with left + w > W becomes W - w and a top with
// top + h > H becomes H - h (which may be negative again).
QPoint PlacementPosition(qint32 placement, int W, int H, int w, int h);

// The slot number in the last three characters of a control's name ("ImgBtn007" gives 7).
int SlotOf(const QObject* control);

} // namespace Player
