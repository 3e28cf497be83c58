// The running menu window under real input: mouse events through its
// platform window (so Qt picks the child under the pointer and keeps the
// pressed control's grab), keys through the focus, wheel events on the
// control under the pointer. The sounds go to the recording double, commands
// to the scripted shell, message boxes to the scripted responder.
#include "menudoc/ButtonAnimation.h"
#include "menudoc/PictureRecords.h"
#include "menudoc/Utils.h"
#include "platform/MessageBoxScripted.h"
#include "platform/ShellScripted.h"
#include "platform/Sound.h"
#include "player/AboutBox.h"
#include "player/ButtonCommand.h"
#include "player/MenuWindow.h"
#include "player/PackageReader.h"
#include "player/SearchWindow.h"
#include "player/Sounds.h"
#include "tests/player/PlayerTestSupport.h"
#include "tests/player/PlayerWindowTest.h"
#include "tests/support/HangDeadline.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <functional>
#include <memory>

using namespace RecordStream;
using PlayerTest::Autorun;
using PlayerTest::MakeMenu;
using PlayerTest::MenuBytes;
using PlayerTest::PackedFile;
using TestSupport::WriteFile;

namespace {

const QByteArray kPlayer(48, 'P');
const QString S = QDir::separator();

// Watches the events of an object and runs a step of the test on them.
class EventSpy final : public QObject {
public:
    explicit EventSpy(std::function<void(QObject*, QEvent*)> seen) : seen_(std::move(seen)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        seen_(watched, event);
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> seen_;
};

// A message box that runs a step of the test while it is "open", as a user
// acting during a command would.
class ActingMessageBox final : public Platform::MessageBox {
public:
    explicit ActingMessageBox(std::function<void()> act) : act_(std::move(act)) {
        Platform::setMessageBox(this);
    }
    ~ActingMessageBox() override { Platform::setMessageBox(nullptr); }
    int show(const Platform::MessageRequest& request) override {
        asked.push_back(request.text);
        if (act_) act_();
        return Platform::mrOk;
    }
    QStringList asked;

private:
    std::function<void()> act_;
};

class Input : public PlayerTest::PlayerWindowTest {
protected:
    void SetUp() override {
        QsTest::SetUp();
        QGuiApplication::setApplicationDisplayName("Quorlin Studio");
        ClearPackage();
        ButtonCommand::LaunchBusy = 0;
        ButtonCommand::ShowNotFoundMessage = ButtonCommand::ShowNoViewerMessage = true;
        // Commands name files that do not exist; none is searched for unless a test says so.
        ButtonCommand::FindMissingTargetHook = [](const QString& p) { return p; };
        QDir().mkpath(playerDir());
        win = std::make_unique<MenuWindow>();
    }
    void TearDown() override {
        win.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<AboutBox*>(w)) delete w;
        PlayerWindowTest::TearDown();
    }
    QString playerDir() const { return dir() + "player" + S; }

    // Starts the player on a package of these menus and makes its window active.
    void start(const QVector<PackedFile>& files) {
        WriteFile(playerDir() + "Disc", Autorun(kPlayer, files));
        win->Form_Load(playerDir() + "Disc");
        ASSERT_FALSE(win->StartupFailed) << box.lastText().toStdString();
        win->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
        // Qt drops a move to where the pointer already is, and an earlier
        // test may have left it on the point the next move goes to.
        moveTo({-50, -50});
        rec.calls.clear();
    }

    QWindow* window() const { return win->windowHandle(); }
    // A point of button n's picture in window coordinates.
    QPoint onButton(int n, QPoint offset = {20, 10}) const { return win->ImageControl(n)->pos() + offset; }
    QPoint onBox(int x, int y) const { return win->imgMinEx->pos() + QPoint(x, y); }
    static QPoint background() { return {150, 60}; }

    void moveTo(QPoint p) { QTest::mouseMove(window(), p); }
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(window(), b, {}, p); }
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseRelease(window(), b, {}, p); }
    void click(QPoint p) {
        moveTo(p);
        press(p);
        release(p);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(window(), k, m); }
    void type(char c) { QTest::keyClick(window(), c); }
    // One wheel event of `delta` (120 a notch, negative turned down) on the control under p.
    void wheel(QPoint p, int delta) {
        QWidget* target = win->childAt(p);
        if (!target) target = win.get();
        const QPoint local = target->mapFrom(win.get(), p);
        QWheelEvent e(local, win->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    }

    QImage pic(int n, int state) const { return win->Menu.Buttons[size_t(n)].Pics[size_t(state)]; }
    // How many times the built-in sound of kind (Sounds::Kind) was played.
    int builtIn(int kind) const {
        const int index[] = {0, 0, 1, 2, 3, 4};
        int count = 0;
        for (const auto& c : rec.calls)
            if (c.Data == Sounds::MenuSounds[size_t(index[kind])]) ++count;
        return count;
    }
    // The files started; a command named without a folder starts beside the
    // player, and is listed by its name.
    QStringList launched() const {
        QStringList files;
        for (const auto& r : shell.requests)
            files << (r.file.startsWith(Utils::AppPath) ? r.file.mid(Utils::AppPath.size()) : r.file);
        return files;
    }

    // A mouse event of the given type, at `at` in the control.
    static QMouseEvent* mouseEventIn(const QWidget* control, QEvent::Type type, QPoint at) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        return new QMouseEvent(type, QPointF(at), QPointF(control->mapToGlobal(at)), button, held,
                               Qt::NoModifier);
    }
    // The same at `at` in the picture of button n.
    QMouseEvent* mouseEvent(QEvent::Type type, int n, QPoint at) const {
        return mouseEventIn(win->ImageControl(n), type, at);
    }
    void send(QEvent::Type type, int n, QPoint at = {20, 10}) {
        std::unique_ptr<QMouseEvent> e(mouseEvent(type, n, at));
        QApplication::sendEvent(win->ImageControl(n), e.get());
    }

    // The buttons drawn highlighted.
    QList<int> highlighted() const {
        QList<int> out;
        for (int n = 1; n <= win->Menu.ButtonCount; ++n)
            if (win->ImgState[size_t(n)] == 1) out << n;
        return out;
    }

    Platform::RecordingSound rec;
    Platform::ScriptedShell shell;
};

// A menu of `buttons` buttons whose captions carry the given accelerator letters.
RecordStream::MenuFileFields MenuWithLetters(const QStringList& captions) {
    auto f = MakeMenu(int(captions.size()));
    for (int i = 0; i < captions.size(); ++i) f.Buttons[size_t(i + 1)].Caption = captions[i];
    return f;
}

TEST_F(Input, HoverHighlightsSelectsAndFollowsTheMouse) {
    auto main = MakeMenu(3);
    main.Buttons[2].Command = "sub.qmf";
    main.Buttons[3].Description = ""; // shows the default text while hovered
    start({{"main.qmf", MenuBytes(main)}, {"sub.qmf", MenuBytes(MakeMenu(3, 200, 150, 2))}});
    ASSERT_EQ(win->lblMenuText->text(), "Welcome");

    moveTo(onButton(2));
    EXPECT_EQ(win->HighlightedButton, 2);
    EXPECT_EQ(win->ActiveButton, 2);
    EXPECT_EQ(win->ImgState[2], 1);
    EXPECT_EQ(shown(win->ImageControl(2)), pic(2, 1));
    EXPECT_EQ(win->lblMenuText->text(), "Button 2");
    EXPECT_EQ(builtIn(Sounds::kSelect), 1);

    // Moving within the same button does nothing more.
    moveTo(onButton(2, {30, 12}));
    EXPECT_EQ(builtIn(Sounds::kSelect), 1);

    moveTo(background());
    EXPECT_EQ(win->HighlightedButton, -1);
    EXPECT_EQ(win->ImgState[2], 0);
    EXPECT_EQ(shown(win->ImageControl(2)), pic(2, 0));
    EXPECT_EQ(win->lblMenuText->text(), "Welcome");
    EXPECT_EQ(builtIn(Sounds::kSelect), 1); // the background plays nothing

    moveTo(onButton(3));
    EXPECT_EQ(win->ImgState[3], 1);
    EXPECT_EQ(win->lblMenuText->text(), "Welcome");
    EXPECT_EQ(builtIn(Sounds::kSelect), 2);

    // The accessory text counts as background.
    moveTo(win->lblMenuText->geometry().center());
    EXPECT_EQ(win->HighlightedButton, -1);
    EXPECT_EQ(win->ImgState[3], 0);

    // Button 2 opens a sub-menu; hovering button 2 of the new menu highlights it.
    click(onButton(2));
    ASSERT_EQ(win->CurrentMenuName, "sub.qmf");
    EXPECT_EQ(builtIn(Sounds::kChange), 1);
    moveTo(onButton(2, {22, 11}));
    EXPECT_EQ(win->HighlightedButton, 2);
    EXPECT_EQ(win->ImgState[2], 1);
    EXPECT_EQ(shown(win->ImageControl(2)), pic(2, 1));
}

TEST_F(Input, ReleaseLaunchesOnlyStrictlyInsideThePicture) {
    start({{"main.qmf", MenuBytes(MakeMenu(2))}});
    const QSize size = win->ImageControl(1)->size();
    ASSERT_EQ(size, QSize(40, 20));
    const struct {
        QPoint release; // in button 1's picture
        Qt::MouseButton button;
        bool launches;
    } rows[] = {
        {{20, 10}, Qt::LeftButton, true},  {{1, 1}, Qt::LeftButton, true},
        {{38, 18}, Qt::LeftButton, true},  {{0, 10}, Qt::LeftButton, false},
        {{39, 10}, Qt::LeftButton, true},                                     // the last column
        {{20, 19}, Qt::LeftButton, true},                                     // the last row
        {{39, 19}, Qt::LeftButton, true},                                     // the last corner
        {{40, 10}, Qt::LeftButton, false},                                    // just past it
        {{20, 0}, Qt::LeftButton, false},  {{60, 10}, Qt::LeftButton, false}, // over the background
        {{20, 30}, Qt::LeftButton, false},                                    // over button 2
        {{20, 10}, Qt::RightButton, true},                                    // any mouse button
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.release.x() << "," << r.release.y() << " button " << r.button);
        shell.requests.clear();
        moveTo(onButton(1));
        press(onButton(1), r.button);
        EXPECT_EQ(win->ImgState[1], 2);
        EXPECT_EQ(shown(win->ImageControl(1)), pic(1, 2));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        release(onButton(1, r.release), r.button);
        EXPECT_EQ(win->ImgState[1], 1);
        EXPECT_EQ(launched(), r.launches ? QStringList{"cmd1"} : QStringList{});
    }
}

TEST_F(Input, ArrowsAndWheelWrapAround) {
    start({{"main.qmf", MenuBytes(MakeMenu(3))}});
    enum Action { Left, Right, Up, Down, WheelDown, WheelUp };
    const struct {
        int active;
        Action action;
        int expected;
    } rows[] = {
        {0, Down, 1},      {1, Right, 2},     {3, Right, 1},     {1, Left, 3},       {2, Up, 1},
        {0, Left, 3},      {5, Left, 3},      {5, Right, 1}, // out of range after a larger menu
        {1, WheelDown, 2}, {3, WheelDown, 1}, {7, WheelDown, 1}, {-1, WheelDown, 1}, {2, WheelUp, 1},
        {1, WheelUp, 3},   {0, WheelUp, 3},   {9, WheelUp, 3},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "from " << r.active << " action " << r.action);
        win->ActiveButton = r.active;
        switch (r.action) {
        case Left: key(Qt::Key_Left); break;
        case Right: key(Qt::Key_Right); break;
        case Up: key(Qt::Key_Up); break;
        case Down: key(Qt::Key_Down); break;
        case WheelDown: wheel(onButton(2), -120); break;
        case WheelUp: wheel(background(), 120); break;
        }
        EXPECT_EQ(win->ActiveButton, r.expected);
        EXPECT_EQ(QApplication::focusWidget(), win->KeyControl(r.expected));
        EXPECT_EQ(win->HighlightedButton, r.expected);
        EXPECT_EQ(win->ImgState[r.expected], 1);
        EXPECT_EQ(win->lblMenuText->text(), QStringLiteral("Button %1").arg(r.expected));
    }
    // Half a notch at a time: the second half moves on.
    win->ActiveButton = 1;
    wheel(background(), -60);
    EXPECT_EQ(win->ActiveButton, 1);
    wheel(background(), -60);
    EXPECT_EQ(win->ActiveButton, 2);
    EXPECT_TRUE(shell.requests.empty());
}

TEST_F(Input, BoxHalvesMinimiseAndClose) {
    start({{"main.qmf", MenuBytes(MakeMenu(1))}});
    const struct {
        int pressX, releaseX, releaseY;
        int pressedPicture;
        bool minimises, closes;
    } rows[] = {
        {4, 4, 4, 1, true, false},   {8, 8, 9, 1, true, false},    {12, 12, 4, 2, false, true},
        {9, 17, 1, 2, false, true},  {12, 4, 4, 2, false, false},  // close half pressed, released on minimise
        {4, 12, 4, 1, false, false}, {12, 12, 0, 2, false, false}, // above the box
        {4, 4, 10, 1, false, false}, {12, 18, 4, 2, false, false}, // beside it
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.pressX << " -> " << r.releaseX << "," << r.releaseY);
        press(onBox(r.pressX, 4));
        EXPECT_EQ(win->BoxState, r.pressedPicture);
        EXPECT_EQ(shown(win->imgMinEx), win->Menu.Buttons[kBoxSlot].Pics[size_t(r.pressedPicture)]);
        release(onBox(r.releaseX, r.releaseY));
        EXPECT_EQ(shown(win->imgMinEx), win->Menu.Buttons[kBoxSlot].Pics[0]);
        EXPECT_EQ(win->isMinimized(), r.minimises);
        EXPECT_EQ(win->Timer2->isActive(), r.closes);
        if (r.closes) {
            EXPECT_EQ(win->Timer2->interval(), 200);
        }
        win->Timer2->stop();
        if (win->isMinimized()) win->showNormal();
    }
}

// A press on the box's place is the box's whichever control it is handed
// to (a press that comes while a handler lets messages run can reach the
// control of an earlier press): sent straight to the background picture, a
// click on the close half still closes. A drag of the background that ends
// over the box closes nothing and ends the drag.
TEST_F(Input, BoxOwnsItsPlaceWhicheverControlGetsTheClick) {
    start({{"main.qmf", MenuBytes(MakeMenu(1))}});
    auto send = [&](QEvent::Type type, QPoint at) {
        QMouseEvent e(type, at, at, win->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(win->imgMenuBack, &e);
    };
    const struct {
        const char* label;
        QPoint pressAt;
        bool closes;
    } rows[] = {{"click on the close half", onBox(12, 4), true},
                {"drag from the background released on the close half", background(), false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        send(QEvent::MouseButtonPress, r.pressAt);
        send(QEvent::MouseButtonRelease, onBox(12, 4));
        EXPECT_EQ(win->Timer2->isActive(), r.closes);
        EXPECT_FALSE(win->Dragging);
        EXPECT_EQ(win->BoxState, 0);
        win->Timer2->stop();
    }
}

TEST_F(Input, TitleMarqueeScrollsInCaptionAndTaskBar) {
    auto menu = MakeMenu(1);
    menu.Title = "Menu";
    menu.AnimateTitle = -1;
    auto other = MakeMenu(1, 200, 150, 2);
    other.Title = "Ab";
    other.AnimateTitle = -1;
    auto still = MakeMenu(1, 200, 150, 3);
    start({{"main.qmf", MenuBytes(menu)}, {"other.qmf", MenuBytes(other)}, {"still.qmf", MenuBytes(still)}});
    ASSERT_TRUE(win->Timer4->isActive());
    EXPECT_EQ(win->Timer4->interval(), 160);

    // The first tick comes from the window's own timer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return win->windowTitle() != "Menu"; }, TestSupport::kHangMs));
    win->Timer4->stop();
    QStringList seen{win->windowTitle()};
    // The caption is the task-bar text here; Qt's display name, which would
    // be appended to every other window's caption, stays as it was.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Quorlin Studio");
    for (int i = 0; i < 9; ++i) {
        win->Timer4_Timer();
        seen << win->windowTitle();
    }
    EXPECT_EQ(seen[0], "Menu     M");
    EXPECT_EQ(seen[1], "enu     Me");
    EXPECT_EQ(seen[2], "nu     Men");
    EXPECT_EQ(seen[8], " Menu     "); // position 9, the last blank, shows twice
    EXPECT_EQ(seen[9], "Menu     M"); // and round again
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Quorlin Studio");

    // A load starts the text afresh but keeps the position.
    ASSERT_TRUE(win->LoadMenu("other.qmf"));
    EXPECT_TRUE(win->Timer4->isActive());
    win->Timer4->stop();
    win->Timer4_Timer();
    EXPECT_EQ(win->windowTitle(), "b     Ab");
    ASSERT_TRUE(win->LoadMenu("still.qmf"));
    EXPECT_FALSE(win->Timer4->isActive());
}

TEST_F(Input, DigitsFocusAndAcceleratorLettersClick) {
    // Button 2's accelerator is the digit 2; buttons 3 and 4 share the letter x.
    start({{"main.qmf", MenuBytes(MenuWithLetters({"&Start", "Button &2", "&Xtra", "Mi&x"}))}});
    struct Row {
        const char* label;
        std::function<void()> input;
        int active;         // ActiveButton and the highlighted button afterwards
        int focused;        // keyboard control with the focus afterwards
        QStringList clicks; // commands started
    };
    const Row rows[] = {
        {"digit 1 focuses button 1", [&] { type('1'); }, 1, 1, {}},
        {"digit 2 is button 2's letter: a click", [&] { type('2'); }, 2, 1, {"cmd2"}},
        {"digit 3 focuses button 3", [&] { type('3'); }, 3, 3, {}},
        {"digit 7 names no button", [&] { type('7'); }, 3, 3, {}},
        {"Enter clicks the focused button", [&] { key(Qt::Key_Return); }, 3, 3, {"cmd3"}},
        {"the space bar too", [&] { key(Qt::Key_Space); }, 3, 3, {"cmd3"}},
        {"a bare letter clicks", [&] { type('s'); }, 1, 3, {"cmd1"}},
        {"in either case", [&] { key(Qt::Key_S, Qt::ShiftModifier); }, 1, 3, {"cmd1"}},
        {"a shared letter moves the focus on", [&] { type('x'); }, 4, 4, {}},
        {"to the next button that has it", [&] { type('x'); }, 3, 3, {}},
        {"Alt and the letter click",
         [&] {
             key(Qt::Key_S, Qt::AltModifier);
             EXPECT_TRUE(QTest::qWaitFor([&] { return !shell.requests.empty(); }, TestSupport::kHangMs));
         },
         1,
         3,
         {"cmd1"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        shell.requests.clear();
        r.input();
        EXPECT_EQ(QApplication::focusWidget(), win->KeyControl(r.focused));
        EXPECT_EQ(win->ActiveButton, r.active);
        EXPECT_EQ(win->HighlightedButton, r.active);
        EXPECT_EQ(win->ImgState[r.active], 1);
        EXPECT_EQ(launched(), r.clicks);
    }
}

// One click sound per command, also when the target is searched for; a
// cancelled search runs nothing and reports the file as not found.
TEST_F(Input, OneClickSoundAroundTheSearch) {
    const QString disc = dir() + "disc" + S;
    for (int i = 0; i < 30; ++i)
        QDir().mkpath(disc + QStringLiteral("folder%1").arg(i, 2, 10, QLatin1Char('0')));
    QDir().mkpath(playerDir() + "docs" + S + "deep");
    WriteFile(playerDir() + "tool.bin", "x");
    WriteFile(playerDir() + "docs" + S + "deep" + S + "manual.pdf", "x");
    auto menu = MakeMenu(1);
    start({{"main.qmf", MenuBytes(menu)}});
    const QString drive = ButtonCommand::PlayerDrive();

    // Cancels the drive search as soon as its window shows.
    bool cancelled = false;
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<SearchWindow*>(w); s && s->isVisible() && s->Command1->isEnabled()) {
                QTest::mouseClick(s->Command1, Qt::LeftButton);
                cancelled = true;
            }
    });

    const struct {
        const char* label;
        QString command;
        bool searchDrive; // the search walks `disc` as the player's drive
        int shellAnswer;
        QString started;
        QString message;
    } rows[] = {
        {"found beside the player", "C:\\Elsewhere\\Tool.BIN", false, Platform::seOk,
         playerDir() + "tool.bin", ""},
        {"found under the player's folder", "\\manuals\\Manual.pdf", true, Platform::seOk,
         playerDir() + "docs" + S + "deep" + S + "manual.pdf", ""},
        {"cancelled", "\\gone\\missing-target.bin", true, Platform::seFileNotFound,
         drive + S + "gone" + S + "missing-target.bin",
         "Quorlin Studio cannot find the specified file:\r\r\\gone\\missing-target.bin"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        rec.calls.clear();
        shell.requests.clear();
        box.asked.clear();
        if (r.searchDrive)
            ButtonCommand::FindMissingTargetHook = [&](const QString& p) {
                return Search::FindMissingTarget(p, Utils::AppPath, disc.chopped(1));
            };
        else
            ButtonCommand::FindMissingTargetHook = nullptr; // the player's own search
        shell.answer(r.shellAnswer);
        win->Menu.Buttons[1].Command = r.command;
        canceller.start(0);
        click(onButton(1));
        canceller.stop();
        EXPECT_EQ(builtIn(Sounds::kClick), 1);
        ASSERT_EQ(shell.requests.size(), 1u);
        EXPECT_EQ(shell.requests[0].file, r.started);
        EXPECT_EQ(box.lastText(), r.message);
    }
    EXPECT_TRUE(cancelled);
}

// A close while a missing target is searched for ends the search at once
// and starts nothing, whichever pass runs and whichever way the menu is
// closed: its own close box or the window manager's close (Alt+F4). The
// target exists at the far end of each walk, so a search that went on would
// find and start it.
TEST_F(Input, CloseDuringTheSearchEndsItAndStartsNothing) {
    const QString disc = dir() + "disc" + S;
    for (int i = 0; i < 40; ++i) {
        QDir().mkpath(playerDir() + QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')));
        QDir().mkpath(disc + QStringLiteral("d%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    const auto menu = MakeMenu(1);
    enum Pass { WalkOfThePlayersFolder, WalkOfTheDrive };
    enum Close { CloseBox, WindowManager };
    const struct {
        const char* label;
        Pass pass;
        Close close;
    } rows[] = {
        {"close box during the walk of the player's folder", WalkOfThePlayersFolder, CloseBox},
        {"window manager's close during the walk of the player's folder", WalkOfThePlayersFolder,
         WindowManager},
        {"close box while the search window shows", WalkOfTheDrive, CloseBox},
        {"window manager's close while the search window shows", WalkOfTheDrive, WindowManager},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        // The target: in the last folder of the walk the close interrupts.
        const QString target = r.pass == WalkOfThePlayersFolder ? playerDir() + "p39" + S + "target.sh"
                                                                : disc + "d39" + S + "target.sh";
        WriteFile(target, "#!/bin/sh\n");
        win.reset(); // each row closes its menu: a fresh player
        win = std::make_unique<MenuWindow>();
        start({{"main.qmf", MenuBytes(menu)}});
        shell.requests.clear();
        box.asked.clear();
        int pumps = -1; // messages run since the search began
        ButtonCommand::FindMissingTargetHook = [&](const QString& p) {
            pumps = 0;
            return Search::FindMissingTarget(p, Utils::AppPath, disc.chopped(1));
        };
        bool closed = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (closed || pumps < 0) return;
            ++pumps;
            bool now = r.pass == WalkOfThePlayersFolder && pumps == 4; // a few folders into the walk
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<SearchWindow*>(w) && w->isVisible()) now = r.pass == WalkOfTheDrive;
            if (!now) return;
            closed = true;
            if (r.close == CloseBox) {
                press(onBox(12, 5));
                release(onBox(12, 5));
            } else {
                win->close();
            }
        });
        win->Menu.Buttons[1].Command = "\\gone\\target.sh";
        closer.start(0);
        click(onButton(1));
        closer.stop();
        EXPECT_TRUE(closed);
        EXPECT_TRUE(shell.requests.empty()) << shell.requests.size();
        EXPECT_TRUE(box.asked.empty()) << Messages().join("|").toStdString();
        // The search window is gone and the delayed exit ends the program.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<SearchWindow*>(w)) {
                EXPECT_FALSE(w->isVisible());
            }
        }
        EXPECT_TRUE(win->ExitAsked());
        EXPECT_TRUE(QTest::qWaitFor([&] { return win->ExitRequested; }, TestSupport::kHangMs));
        QFile::remove(target);
    }
}

// A close that is waiting to be handled when the search finds the target
// (it arrived while the last folder was listed) wins: the found target is
// not started.
TEST_F(Input, CloseWaitingWhenTheSearchFindsTheTargetStartsNothing) {
    const QString found = playerDir() + "found" + S + "target.sh";
    QDir().mkpath(playerDir() + "found");
    WriteFile(found, "#!/bin/sh\n");
    win.reset();
    win = std::make_unique<MenuWindow>();
    start({{"main.qmf", MenuBytes(MakeMenu(1))}});
    shell.requests.clear();
    ButtonCommand::FindMissingTargetHook = [&](const QString&) {
        QCoreApplication::postEvent(win.get(), new QCloseEvent);
        return found;
    };
    win->Menu.Buttons[1].Command = "\\gone\\target.sh";
    click(onButton(1));
    EXPECT_TRUE(shell.requests.empty()) << shell.requests.size();
    EXPECT_TRUE(win->ExitAsked());
    QFile::remove(found);
}

// A tap runs only what the user saw: the second press of a double click
// whose first click carried out a command or switched the menu starts
// nothing, whatever button it lands on (the same one, another one, one of the
// sub-menu the first click opened); a press after the double-click interval
// does. The close box is no command: a close always wins. A press that arrived while the menu was
// being switched is dropped, so its release on the new menu runs nothing.
// The clicks carry their own times, as the window system gives them.
TEST_F(Input, ATapRunsOnlyWhatTheUserSaw) {
    const qulonglong interval = qulonglong(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    auto main = MakeMenu(2);
    main.Buttons[1].Command = "sub.qmf";
    auto sub = MakeMenu(2, 200, 150, 2);
    sub.Buttons[1].Command = "cmd-sub"; // in the place of the main menu's button 1
    sub.Buttons[2].Command = "cmd-sub2";
    constexpr int kCloseBox = 0;
    struct Click {
        int button;    // kCloseBox: the close half of the box
        qulonglong at; // time of the press; the release follows 10 ms later
    };
    const struct {
        const char* label;
        QList<Click> clicks;
        bool pressDuringTheSwitch; // a press arrives while the first click's switch runs
        QStringList launched;
        QString menu;
        bool closes;
    } rows[] = {
        {"double click on a program button", {{2, 1000}, {2, 1000 + 80}}, false, {"cmd2"}, "main.qmf", false},
        {"two clicks further apart than a double click",
         {{2, 1000}, {2, 1000 + interval + 10}},
         false,
         {"cmd2", "cmd2"},
         "main.qmf",
         false},
        {"second press on another button number",
         {{2, 1000}, {1, 1000 + 80}},
         false,
         {"cmd2"},
         "main.qmf",
         false},
        {"double tap on a sub-menu button over a sub-menu button",
         {{1, 1000}, {1, 1000 + 50}},
         false,
         {},
         "sub.qmf",
         false},
        {"second press on another button of the sub-menu",
         {{1, 1000}, {2, 1000 + 30}},
         false,
         {},
         "sub.qmf",
         false},
        {"second press late in the interval",
         {{1, 1000}, {2, 1000 + interval - 1}},
         false,
         {},
         "sub.qmf",
         false},
        {"second press on the close box starts nothing but closes",
         {{1, 1000}, {kCloseBox, 1000 + 80}},
         false,
         {},
         "sub.qmf",
         true},
        {"press during the switch, released on the new menu", {{1, 1000}}, true, {}, "sub.qmf", false},
        {"a later click on the new menu runs its button",
         {{1, 1000}, {1, 1000 + interval + 10}},
         false,
         {"cmd-sub"},
         "sub.qmf",
         false},
        {"a later click on another button of the new menu",
         {{1, 1000}, {2, 1000 + interval + 200}},
         false,
         {"cmd-sub2"},
         "sub.qmf",
         false},
        {"a later click on the close box closes",
         {{1, 1000}, {kCloseBox, 1000 + interval + 10}},
         false,
         {},
         "sub.qmf",
         true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        win.reset();
        win = std::make_unique<MenuWindow>();
        start({{"main.qmf", MenuBytes(main)}, {"sub.qmf", MenuBytes(sub)}});
        shell.requests.clear();
        auto timed = [&](QEvent::Type type, int n, qulonglong at) {
            QMouseEvent* e =
                n == kCloseBox ? mouseEventIn(win->imgMinEx, type, {12, 5}) : mouseEvent(type, n, {20, 10});
            e->setTimestamp(at);
            return e;
        };
        // The window hides while it reads the next menu: a press arriving then.
        bool armed = r.pressDuringTheSwitch;
        EventSpy spy([&](QObject*, QEvent* e) {
            if (armed && e->type() == QEvent::Hide) {
                armed = false;
                QCoreApplication::postEvent(win->ImageControl(1),
                                            timed(QEvent::MouseButtonPress, 1, 1000 + 10 * interval));
            }
        });
        win->installEventFilter(&spy);
        for (const Click& c : r.clicks) {
            QWidget* target = c.button == kCloseBox ? static_cast<QWidget*>(win->imgMinEx)
                                                    : static_cast<QWidget*>(win->ImageControl(c.button));
            moveTo(c.button == kCloseBox ? onBox(12, 5) : onButton(c.button));
            for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                std::unique_ptr<QMouseEvent> e(
                    timed(t, c.button, c.at + (t == QEvent::MouseButtonRelease ? 10 : 0)));
                QApplication::sendEvent(target, e.get());
            }
        }
        if (r.pressDuringTheSwitch) {
            std::unique_ptr<QMouseEvent> e(timed(QEvent::MouseButtonRelease, 1, 1000 + 10 * interval + 10));
            QApplication::sendEvent(win->ImageControl(1), e.get());
        }
        win->removeEventFilter(&spy);
        EXPECT_EQ(launched(), r.launched);
        EXPECT_EQ(win->CurrentMenuName, r.menu);
        EXPECT_EQ(win->ExitAsked(), r.closes);
    }
}

TEST_F(Input, AnimationsEndAtTheButtonsPlaces) {
    const int modes[] = {0, 1, 5, 13, 14, 15};
    QVector<PackedFile> files;
    for (int mode : modes) {
        auto f = MakeMenu(3);
        f.Animation = mode;
        // Button 1 is 31 pixels high at top 10.
        for (int s = 0; s < 3; ++s)
            f.Buttons[1].Pics[size_t(s)] = PlayerTest::Picture(40, 31, 90 + quint32(s));
        files.push_back({QStringLiteral("m%1.qmf").arg(mode), MenuBytes(f)});
    }
    start(files);

    // The window plays the glide from the top frame by frame.
    struct MoveRecorder : QObject {
        QVector<QPoint> seen;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Move) seen << static_cast<QWidget*>(o)->pos();
            return false;
        }
    } recorder;
    win->ImageControl(1)->installEventFilter(&recorder);
    ASSERT_TRUE(win->LoadMenu("m1.qmf"));
    win->ImageControl(1)->removeEventFilter(&recorder);
    const qsizetype first = recorder.seen.indexOf(QPoint(200, -31));
    ASSERT_GE(first, 0);
    EXPECT_EQ(recorder.seen.mid(first),
              (QVector<QPoint>{{200, -31}, {10, -31}, {10, -19}, {10, -7}, {10, 5}, {10, 10}}));

    for (int mode : modes) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(win->LoadMenu(QStringLiteral("m%1.qmf").arg(mode)));
        for (int n = 1; n <= 3; ++n) {
            QLabel* img = win->ImageControl(n);
            EXPECT_TRUE(img->isVisible()) << n;
            const QPoint place(win->Menu.Buttons[size_t(n)].Left, win->Menu.Buttons[size_t(n)].Top);
            // A mode the editor never writes leaves every picture where it waited.
            EXPECT_EQ(img->pos(), mode < 15 ? place : QPoint(win->width(), -img->height())) << n;
        }
    }
}

// A command carried out while the buttons still glide in loads another menu;
// the first animation stops instead of moving the new menu's pictures.
TEST_F(Input, MenuLoadedDuringAnAnimationKeepsItsPlaces) {
    auto gliding = MakeMenu(3);
    gliding.Animation = 1;
    gliding.Buttons[1].Command = "other.qmf";
    auto other = MakeMenu(3, 200, 150, 2);
    for (int n = 1; n <= 3; ++n) other.Buttons[size_t(n)].Left = 100;
    start({{"still.qmf", MenuBytes(MakeMenu(1))},
           {"gliding.qmf", MenuBytes(gliding)},
           {"other.qmf", MenuBytes(other)}});

    // Button 1 has arrived when button 2 takes its first frame: click button 1 then.
    struct ClickDuringFrame : QObject {
        MenuWindow* win = nullptr;
        bool clicked = false;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Move && !clicked && static_cast<QWidget*>(o)->x() == 10) {
                clicked = true;
                ButtonCommand::LaunchButton(1, *win);
            }
            return false;
        }
    } clicker;
    clicker.win = win.get();
    win->ImageControl(2)->installEventFilter(&clicker);
    ASSERT_TRUE(win->LoadMenu("gliding.qmf"));
    win->ImageControl(2)->removeEventFilter(&clicker);
    ASSERT_TRUE(clicker.clicked);
    EXPECT_EQ(win->CurrentMenuName, "other.qmf");
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(win->ImageControl(n)->pos(), QPoint(100, 10 + (n - 1) * 22)) << n;
}

TEST_F(Input, StartSelectAndExitSoundsFollowTheMenu) {
    WriteFile(playerDir() + "start.wav", "RIFF start.wav");
    for (int disable : {0, -1}) {
        SCOPED_TRACE(disable);
        win.reset();
        win = std::make_unique<MenuWindow>();
        auto f = MakeMenu(2);
        f.DisableSounds = disable;
        WriteFile(playerDir() + "Disc", Autorun(kPlayer, {{"main.qmf", MenuBytes(f)}}));
        rec.calls.clear();
        win->Form_Load(playerDir() + "Disc");
        ASSERT_FALSE(win->StartupFailed);
        const bool on = disable == 0;
        moveTo(background()); // the pointer may already stand where the next move goes
        ASSERT_EQ(rec.calls.size(), on ? 1u : 0u);
        if (on) {
            EXPECT_EQ(rec.calls[0].Data, QByteArray("RIFF start.wav"));
        }
        moveTo(onButton(1));
        EXPECT_EQ(win->HighlightedButton, 1);
        EXPECT_EQ(builtIn(Sounds::kSelect), on ? 1 : 0);
        win.reset(); // the window is destroyed: the exit sound
        EXPECT_EQ(builtIn(Sounds::kExit), on ? 1 : 0);
    }
}

TEST_F(Input, BackgroundDragsTheWindow) {
    start({{"main.qmf", MenuBytes(MakeMenu(1))}});
    const QPoint origin = win->pos();
    press(background());
    EXPECT_TRUE(win->Dragging);
    EXPECT_EQ(win->cursor().shape(), Qt::SizeAllCursor);
    // The pointer 30 right and 15 down: the window follows.
    moveTo(background() + QPoint(30, 15));
    EXPECT_EQ(win->pos(), origin + QPoint(30, 15));
    // The same place on the screen, now measured in the moved window.
    const QPoint screenPoint = origin + background() + QPoint(50, 40);
    moveTo(screenPoint - win->pos());
    EXPECT_EQ(win->pos(), origin + QPoint(50, 40));
    release(screenPoint - win->pos());
    EXPECT_FALSE(win->Dragging);
    EXPECT_EQ(win->cursor().shape(), Qt::ArrowCursor);
    moveTo(screenPoint - win->pos() + QPoint(5, 5));
    EXPECT_EQ(win->pos(), origin + QPoint(50, 40));
}

TEST_F(Input, PopupMenuOpensAboutWindows) {
    start({{"main.qmf", MenuBytes(MakeMenu(2))}});
    const auto aboutWindows = [] {
        QList<AboutBox*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* a = qobject_cast<AboutBox*>(w); a && a->isVisible()) found << a;
        return found;
    };
    // The right mouse button on the background opens the pop-up menu.
    press(background(), Qt::RightButton);
    release(background(), Qt::RightButton);
    ASSERT_EQ(QApplication::activePopupWidget(), win->PopupMenu1);
    EXPECT_EQ(win->PopupMenu1->actions().value(0)->text(), "About");
    win->PopupMenu1->close();

    win->About1->trigger();
    win->About1->trigger();
    ASSERT_EQ(aboutWindows().size(), 2);
    aboutWindows().first()->Command1_Click();
    QTest::qWait(0);
    EXPECT_EQ(aboutWindows().size(), 1);
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->CurrentMenuName, "main.qmf");
}

// The menu title and the title marquee stay out of Qt's display name, which
// the platform appends to the caption of every other window: message boxes
// read "Quorlin Studio", not "Quorlin Studio — Menu     M", and a menu
// switched to after a scrolling one keeps its own caption.
TEST_F(Input, MenuTitleStaysOutOfOtherWindowsCaptions) {
    auto scrolling = MakeMenu(2);
    scrolling.Title = "Menu";
    scrolling.AnimateTitle = -1;
    scrolling.Buttons[1].Command = "plain.qmf";
    auto plain = MakeMenu(2, 200, 150, 2);
    plain.Title = "Products";
    start({{"main.qmf", MenuBytes(scrolling)}, {"plain.qmf", MenuBytes(plain)}});
    ASSERT_TRUE(win->Timer4->isActive());
    win->Timer4->stop();
    win->Timer4_Timer();
    EXPECT_EQ(win->windowTitle(), "Menu     M");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Quorlin Studio");

    win->btnShortcut_Click(1);
    EXPECT_EQ(win->CurrentMenuName, "plain.qmf");
    EXPECT_EQ(win->windowTitle(), "Products");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Quorlin Studio");
    EXPECT_EQ(Utils::AppTitle, "Quorlin Studio");
}

// A quick click: its release is already queued when the press lets messages
// run, so the release (and the command) is handled inside the press. The
// press must not then draw the pressed picture over the finished command.
TEST_F(Input, QuickClickDoesNotLeaveItsButtonPressed) {
    auto menu = MakeMenu(2);
    menu.Buttons[1].Command = "$Hello";
    start({{"main.qmf", MenuBytes(menu)}});
    send(QEvent::MouseMove, 1);
    ASSERT_EQ(win->HighlightedButton, 1);

    QCoreApplication::postEvent(win->ImageControl(1), mouseEvent(QEvent::MouseButtonRelease, 1, {20, 10}));
    send(QEvent::MouseButtonPress, 1);
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.lastText(), "Hello");
    EXPECT_EQ(win->ImgState[1], 1);
    EXPECT_EQ(win->ImageControl(1)->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              win->Menu.Buttons[1].Pics[1]);

    // A press held while messages run still shows the pressed picture.
    send(QEvent::MouseButtonPress, 1);
    EXPECT_EQ(win->ImgState[1], 2);
    send(QEvent::MouseButtonRelease, 1);
    EXPECT_EQ(win->ImgState[1], 1);
    EXPECT_EQ(box.asked.size(), 2u);
}

// A quick tap: the pointer jumps onto a sub-menu button and clicks at once,
// so the click is already queued when the hover lets messages run, and it
// loads the new menu inside the hover. The new menu's selection (none) must
// stand: no description of a button nobody chose, nothing for Enter to run.
TEST_F(Input, QuickTapOnASubMenuButtonLeavesTheNewMenuUnselected) {
    auto main = MakeMenu(3);
    main.Buttons[2].Command = "sub.qmf";
    auto sub = MakeMenu(3, 200, 150, 2);
    sub.Buttons[2].Description = "Sub button 2";
    start({{"main.qmf", MenuBytes(main)}, {"sub.qmf", MenuBytes(sub)}});

    QCoreApplication::postEvent(win->ImageControl(2), mouseEvent(QEvent::MouseButtonPress, 2, {20, 10}));
    QCoreApplication::postEvent(win->ImageControl(2), mouseEvent(QEvent::MouseButtonRelease, 2, {20, 10}));
    send(QEvent::MouseMove, 2);
    ASSERT_EQ(win->CurrentMenuName, "sub.qmf");
    EXPECT_EQ(win->HighlightedButton, 0);
    EXPECT_TRUE(highlighted().isEmpty()) << highlighted().size();
    EXPECT_EQ(win->lblMenuText->text(), "Welcome");

    shell.requests.clear();
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) key(k);
    EXPECT_TRUE(shell.requests.empty()) << launched().join(", ").toStdString();
    EXPECT_EQ(win->CurrentMenuName, "sub.qmf");
}

// Memory of a menu switch: the pictures of the menu shown are let go before
// the new menu's pictures are read (a large menu would otherwise be held
// twice, beside the pictures on screen), and the readers' work memory is
// freed once a menu is read. A new menu whose background turns out damaged
// brings the old menu back by reading it again.
TEST_F(Input, SwitchLetsGoOfTheOldPicturesBeforeReadingTheNewOnes) {
    auto main = MakeMenu(2);
    main.Buttons[1].Command = "bad.qmf";
    const QByteArray good = MenuBytes(main);
    auto bad = MakeMenu(2, 200, 150, 3);
    QByteArray badBytes = MenuBytes(bad);
    RecordStream::MenuFileFields noPictures = bad;
    ASSERT_TRUE(SaveMenuFile(dir() + "records.qmf", noPictures, true));
    const qsizetype firstPicture = TestSupport::ReadFile(dir() + "records.qmf").size() - 1;
    badBytes[firstPicture + 8 + 12 + 6] ^= 0x5A; // inside the background's compressed block
    start({{"main.qmf", good}, {"bad.qmf", badBytes}, {"other.qmf", MenuBytes(MakeMenu(3, 220, 160, 4))}});
    EXPECT_EQ(RecordStream::PicWorkArray.Pixels.Cols(), 0) << "the reader's work grid outlives the load";
    EXPECT_TRUE(RecordStream::PicWorkArray.Bitmap.isNull());
    const QImage mainBack = win->Menu.Buttons[0].Pics[0];

    int oldPicturesHeld = -1;
    {
        ActingMessageBox acting([&] {
            if (oldPicturesHeld >= 0) return;
            oldPicturesHeld = 0;
            for (int n = 0; n <= kBoxSlot; ++n)
                for (const QImage& pic : win->Menu.Buttons[size_t(n)].Pics) oldPicturesHeld += !pic.isNull();
            oldPicturesHeld += !win->imgMenuBack->pixmap().isNull();
            for (int n = 1; n <= kBoxSlot; ++n) oldPicturesHeld += !win->ImageControl(n)->pixmap().isNull();
        });
        EXPECT_FALSE(win->LoadMenu("bad.qmf"));
        EXPECT_EQ(acting.asked, (QStringList{"Error loading binary menu data.", "Menu could not be read."}));
    }
    Platform::setMessageBox(&box);
    EXPECT_EQ(oldPicturesHeld, 0) << "pictures of the menu shown were still held while the new menu was read";
    // The menu shown before is back, with its own pictures.
    EXPECT_EQ(win->CurrentMenuName, "main.qmf");
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(shown(win->imgMenuBack), mainBack);
    EXPECT_EQ(shown(win->ImageControl(2)), pic(2, 0));

    ASSERT_TRUE(win->LoadMenu("other.qmf"));
    EXPECT_EQ(RecordStream::PicWorkArray.Pixels.Cols(), 0);
    EXPECT_EQ(shown(win->ImageControl(3)), pic(3, 0));
}

// A keyboard click ends by drawing its button highlighted again, but only
// while that button is still the selection; otherwise two buttons would show
// highlighted at once.
TEST_F(Input, KeyboardClickLeavesNoSecondHighlightedButton) {
    auto main = MakeMenu(3);
    main.Buttons[2].Command = "sub.qmf";
    main.Buttons[3].Command = "$Moving on";
    start({{"main.qmf", MenuBytes(main)}, {"sub.qmf", MenuBytes(MakeMenu(3, 200, 150, 2))}});

    // Button 2's letter switches menus: the new menu selects nothing, so its
    // button 2 (in the same slot) stays normal.
    QTest::keyClick(win->windowHandle(), 'b');
    ASSERT_EQ(win->CurrentMenuName, "sub.qmf");
    EXPECT_EQ(win->HighlightedButton, 0);
    EXPECT_TRUE(highlighted().isEmpty()) << highlighted().size();
    send(QEvent::MouseMove, 1);
    EXPECT_EQ(highlighted(), QList<int>{1});

    // The mouse moves onto another button while the command's message is up.
    ASSERT_TRUE(win->LoadMenu("main.qmf"));
    {
        ActingMessageBox acting([this] { send(QEvent::MouseMove, 1); });
        win->btnShortcut_Click(3);
        EXPECT_EQ(acting.asked, QStringList{"Moving on"});
    }
    Platform::setMessageBox(&box);
    EXPECT_EQ(win->HighlightedButton, 1);
    EXPECT_EQ(highlighted(), QList<int>{1});
    EXPECT_EQ(win->ImgState[3], 0);

    // Without such a move the clicked button ends highlighted, as before.
    win->btnShortcut_Click(3);
    EXPECT_EQ(highlighted(), QList<int>{3});
}

// Exit and the close box end the program through the delayed exit. During
// start-up (the start menu's animation lets clicks in) no message loop runs
// yet, and a quit finds nothing to end: the request must stay visible to the
// program entry, or the program would run on without a menu (Exit) or ignore
// the close box.
TEST_F(Input, ExitAskedForBeforeTheMessageLoopIsKept) {
    auto menu = MakeMenu(2);
    menu.Buttons[2].Command = "";
    menu.Buttons[2].ExitMenu = -1;
    start({{"main.qmf", MenuBytes(menu)}});
    EXPECT_FALSE(win->ExitRequested);

    // The close box: pressed and released on its close half.
    QLabel* boxPicture = win->imgMinEx;
    QTest::mousePress(win->windowHandle(), Qt::LeftButton, {}, boxPicture->pos() + QPoint(12, 4));
    QTest::mouseRelease(win->windowHandle(), Qt::LeftButton, {}, boxPicture->pos() + QPoint(12, 4));
    ASSERT_TRUE(win->Timer2->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return win->ExitRequested; }, TestSupport::kHangMs));
    EXPECT_FALSE(win->Timer2->isActive());

    // The Exit button, on a fresh window.
    win.reset();
    win = std::make_unique<MenuWindow>();
    start({{"main.qmf", MenuBytes(menu)}});
    win->btnShortcut_Click(2);
    EXPECT_FALSE(win->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return win->ExitRequested; }, TestSupport::kHangMs));
}

// Spill out: top down each button slides out from under the one before it,
// bottom up over it. The stacking it leaves behind shows which way it went.
TEST_F(Input, SpillOutSlidesFromUnderTopDownAndOverBottomUp) {
    QVector<PackedFile> files;
    for (int mode : {6, 13}) {
        auto f = MakeMenu(3);
        f.Animation = mode;
        files.push_back({QStringLiteral("m%1.qmf").arg(mode), MenuBytes(f)});
    }
    start(files);
    const auto stackIndex = [&](int n) {
        return win->ImageControl(n)->parentWidget()->children().indexOf(win->ImageControl(n));
    };
    ASSERT_TRUE(win->LoadMenu("m6.qmf"));
    EXPECT_LT(stackIndex(2), stackIndex(1));
    EXPECT_LT(stackIndex(3), stackIndex(2));
    ASSERT_TRUE(win->LoadMenu("m13.qmf"));
    EXPECT_GT(stackIndex(2), stackIndex(3));
    EXPECT_GT(stackIndex(1), stackIndex(2));
}

// The About box copies the menu window's icon picture; without an icon file
// beside the player that picture is the product's own, never an empty square.
TEST_F(Input, AboutBoxShowsAnIconWithoutAnIconFile) {
    start({{"main.qmf", MenuBytes(MakeMenu(1))}});
    win->About1Click();
    AboutBox* about = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<AboutBox*>(w); a && a->isVisible()) about = a;
    ASSERT_NE(about, nullptr);
    const QImage icon = about->Image1->pixmap().toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.convertToFormat(QImage::Format_ARGB32),
              About::IconPicture().convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(about->windowTitle(), "About");
}

} // namespace

namespace {

// The close box, a command's exit flag and the window manager's close
// (Alt+F4, a close event on the platform window) act at once, also while the
// buttons of a large menu are still moving in: the animation stops and the
// program ends, rather than after the whole entrance or never.
TEST_F(Input, CloseDuringTheEntranceAnimationStopsItAtOnce) {
    auto menu = MakeMenu(12, 900, 700);
    menu.Animation = 3; // glide in from the bottom, one button after another: several seconds
    menu.Buttons[1].Command = "";
    menu.Buttons[1].ExitMenu = -1;
    WriteFile(playerDir() + "Disc", Autorun(kPlayer, {{"main.qmf", MenuBytes(menu)}}));
    enum Close { CloseBox, ExitButton, WindowManager };
    for (const Close how : {CloseBox, ExitButton, WindowManager}) {
        SCOPED_TRACE(how);
        win = std::make_unique<MenuWindow>();
        bool acted = false;
        QTimer::singleShot(300, win.get(), [&] {
            acted = true;
            if (how == ExitButton) {
                win->btnShortcut_Click(1);
            } else if (how == CloseBox) {
                win->imgMinExMouseDown(12);
                win->imgMinExMouseUp(12, 4);
            } else {
                QCloseEvent close;
                QApplication::sendEvent(win->windowHandle(), &close);
            }
        });
        win->Form_Load(playerDir() + "Disc");
        EXPECT_TRUE(acted);
        // The close came a fraction of a second into an entrance of several
        // seconds: had the entrance gone on, the last button would stand in
        // its place.
        const auto& last = win->Menu.Buttons[12];
        EXPECT_NE(win->ImageControl(12)->pos(), QPoint(last.Left, last.Top))
            << "the entrance went on after the close";
        EXPECT_TRUE(QTest::qWaitFor([&] { return win->ExitRequested; }, TestSupport::kHangMs));
    }
}

} // namespace

namespace {

// Right after start-up the focus rests on a keyboard control without any
// button being highlighted: Enter and the space bar then do nothing; once a
// button is highlighted they click that one.
TEST_F(Input, EnterClicksOnlyAHighlightedButton) {
    start({{"main.qmf", MenuBytes(MakeMenu(3))}});
    ASSERT_EQ(win->HighlightedButton, 0);
    key(Qt::Key_Return);
    key(Qt::Key_Enter);
    key(Qt::Key_Space);
    EXPECT_TRUE(shell.requests.empty());
    EXPECT_TRUE(highlighted().isEmpty());

    key(Qt::Key_Down);
    ASSERT_EQ(win->HighlightedButton, 1);
    EXPECT_EQ(QApplication::focusWidget(), win->KeyControl(1));
    key(Qt::Key_Return);
    EXPECT_EQ(launched(), QStringList{"cmd1"});
    // The mouse highlights button 3: Enter clicks what is highlighted.
    shell.requests.clear();
    moveTo(onButton(3));
    key(Qt::Key_Space);
    EXPECT_EQ(launched(), QStringList{"cmd3"});
}

// Tab and Shift+Tab cycle through the menu's own buttons only, never through
// the keyboard controls of unused slots.
TEST_F(Input, TabCyclesThroughTheMenusButtons) {
    start({{"small.qmf", MenuBytes(MakeMenu(3, 200, 150, 2))}, {"large.qmf", MenuBytes(MakeMenu(5))}});
    QList<int> forward, back;
    for (int i = 0; i < 7; ++i) {
        key(Qt::Key_Tab);
        forward << Player::SlotOf(QApplication::focusWidget());
        EXPECT_EQ(win->HighlightedButton, forward.last());
    }
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        back << Player::SlotOf(QApplication::focusWidget());
    }
    EXPECT_EQ(forward, (QList<int>{1, 2, 3, 1, 2, 3, 1}));
    EXPECT_EQ(back, (QList<int>{3, 2, 1, 3}));
    for (int n = 4; n <= kBoxSlot; ++n) EXPECT_EQ(win->KeyControl(n)->focusPolicy(), Qt::NoFocus) << n;
    EXPECT_TRUE(shell.requests.empty());
    // A larger menu makes its own buttons reachable, and only those.
    ASSERT_TRUE(win->LoadMenu("large.qmf"));
    for (int n = 1; n <= kBoxSlot; ++n)
        EXPECT_EQ(win->KeyControl(n)->focusPolicy(), n <= 5 ? Qt::StrongFocus : Qt::NoFocus) << n;
}

// A click launches the button under the pointer, also when the wheel moved
// the highlight elsewhere while the pointer rested on it.
TEST_F(Input, ClickAfterTheWheelLaunchesTheClickedButton) {
    start({{"main.qmf", MenuBytes(MakeMenu(3))}});
    moveTo(onButton(1));
    ASSERT_EQ(win->HighlightedButton, 1);
    wheel(onButton(1), -120);
    wheel(onButton(1), -120);
    ASSERT_EQ(win->HighlightedButton, 3);
    press(onButton(1));
    EXPECT_EQ(win->HighlightedButton, 1);
    release(onButton(1));
    EXPECT_EQ(launched(), QStringList{"cmd1"});
    EXPECT_EQ(highlighted(), QList<int>{1});
}

// State pictures of another size than the normal one are shown whole.
TEST_F(Input, EachStatePictureTakesItsOwnSize) {
    auto menu = MakeMenu(2);
    menu.Buttons[1].Pics[1] = PlayerTest::Picture(56, 28, 7); // highlighted: larger
    menu.Buttons[1].Pics[2] = PlayerTest::Picture(30, 16, 8); // pressed: smaller
    start({{"main.qmf", MenuBytes(menu)}});
    QLabel* img = win->ImageControl(1);
    EXPECT_EQ(img->size(), QSize(40, 20));
    moveTo(onButton(1, {5, 5}));
    EXPECT_EQ(img->size(), QSize(56, 28));
    EXPECT_EQ(shown(img), pic(1, 1));
    press(onButton(1, {5, 5}));
    EXPECT_EQ(img->size(), QSize(30, 16));
    EXPECT_EQ(shown(img), pic(1, 2));
    release(onButton(1, {5, 5}));
    moveTo(background());
    EXPECT_EQ(img->size(), QSize(40, 20));
    EXPECT_EQ(shown(img), pic(1, 0));
}

} // namespace
