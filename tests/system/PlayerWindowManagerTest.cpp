// The real player under a real window manager (openbox on Xvfb), driven the
// way a disc user drives it: every way of closing the menu at every moment
// (idle, buttons moving in, a missing target's search, a menu switch), and a
// menu that is minimised with its box, restored through the window manager
// and then switched to a sub-menu. Input goes through
// xdotool, window manager requests through client messages to the root
// window, as a task bar sends them, each once the window manager manages
// the window. Skipped, saying why, where Xvfb, openbox,
// xdotool or the xcb headers are missing.
#include "menudoc/Package.h"
#include "tests/player/PlayerTestSupport.h"
#include "tests/system/XvfbSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <functional>
#include <string>
#include <utility>

using namespace RecordStream;
using namespace XvfbTest;

namespace {

class PlayerUnderWindowManager : public TestSupport::QsTest {
protected:
    void TearDown() override {
        stopProcesses({&player, &wm, &xserver});
        QsTest::TearDown();
    }

    // Writes the autorun program `disc` from the built editor's player with
    // these menus (the first is the start menu).
    void buildDisc(const QList<QPair<QString, MenuFileFields>>& menus,
                   const QString& disc = QStringLiteral("Disc")) {
        PackageMenuList.fill(QString());
        for (int i = 0; i < menus.size(); ++i) {
            MenuFileFields f = menus[i].second;
            ASSERT_TRUE(SaveMenuFile(path(menus[i].first), f, false));
            PackageMenuList[size_t(i + 1)] = path(menus[i].first);
        }
        const QString saved = Utils::AppPath;
        Utils::AppPath = QStringLiteral(QS_BIN_DIR) + QDir::separator();
        BuildAutorunExe(dir(), disc);
        BinFileClose();
        PackageMenuList.fill(QString());
        Utils::AppPath = saved;
        ASSERT_EQ(BinError, 0) << "the builder could not make the autorun program";
    }

    // Xvfb with openbox; false (and a skip reason) when a tool is missing.
    bool startDesktop(QString& skip) {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xvfb.isEmpty()) skip = kNoXvfb;
        if (openbox.isEmpty() || xdotool.isEmpty())
            skip = "openbox or xdotool is not installed (scripts/install-deps.sh installs them)";
        if (!skip.isEmpty()) return false;
        const int display = freeDisplay();
        if (display < 0) {
            skip = "no free display number";
            return false;
        }
        name = QStringLiteral(":%1").arg(display);
        startServer(xserver, xvfb, name, QStringLiteral("1280x800x24"));
        return xserver.waitForStarted(TestSupport::kHangMs);
    }

    void startWindowManager() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", name);
        wm.setProcessEnvironment(env);
        wm.start(QStandardPaths::findExecutable(QStringLiteral("openbox")), {});
    }

    // Runs xdotool with these arguments on the test's display.
    bool xdo(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", name);
        p.setProcessEnvironment(env);
        p.start(xdotool, args);
        return p.waitForFinished(TestSupport::kHangMs) && p.exitCode() == 0;
    }

    static bool waitFor(const std::function<bool()>& done, int ms) {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms) return false;
            QThread::msleep(10);
        }
        return true;
    }

#ifdef QS_HAVE_XCB
    // Waits until the window manager manages the menu (it has set WM_STATE)
    // and, when `focused`, has given it the focus; only a hang reaches the
    // deadline.
    bool waitManaged(bool focused) {
        const xcb_atom_t wmState = atom(c, "WM_STATE"), active = atom(c, "_NET_ACTIVE_WINDOW");
        return waitFor(
            [&] {
                if (property(c, menu, wmState).isEmpty()) return false;
                if (!focused) return true;
                const QByteArray v = property(c, root, active);
                return v.size() >= 4 && *reinterpret_cast<const quint32*>(v.constData()) == menu;
            },
            TestSupport::kHangMs);
    }

    // Starts Xvfb and openbox, then the player `disc`, and waits until its
    // window titled `title` is on screen (c, root and menu are set). Skips
    // when a tool is missing; callers return on IsSkipped or a fatal failure.
    void startPlayer(const QByteArray& title, const QString& disc = QStringLiteral("Disc")) {
        QString skip;
        if (!startDesktop(skip)) {
            if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
            FAIL() << "Xvfb did not start";
        }
        c = connectWhenUp(name.toLatin1(), TestSupport::kHangMs);
        ASSERT_NE(c, nullptr) << "Xvfb did not come up on " << name.toStdString();
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        // Only a server that is up takes the window manager: one started
        // before would find no display and end at once.
        startWindowManager();
        ASSERT_TRUE(waitUntilManaging(c, root, name, xdotool, TestSupport::kHangMs))
            << "openbox did not start: " << wm.readAllStandardError().toStdString();
        startOnDisplay(player, path(disc), name, tmp.path());
        ASSERT_TRUE(player.waitForStarted(TestSupport::kHangMs));
        ASSERT_TRUE(waitFor(
            [&] {
                menu = findClient(c, root, title);
                return menu && viewable(c, menu);
            },
            TestSupport::kHangMs))
            << "the menu window was never mapped";
    }
    ~PlayerUnderWindowManager() override {
        if (c) xcb_disconnect(c);
    }
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0, menu = 0;
#endif

    QProcess player, wm, xserver;
    QString name, xdotool;
};

// Minimise with the menu's own box, restore through the window manager (as a
// task bar does), then switch to a sub-menu: the new menu is on screen.
TEST_F(PlayerUnderWindowManager, SubMenuAfterMinimiseAndRestoreIsShown) {
#ifndef QS_HAVE_XCB
    GTEST_SKIP() << kNoXcb;
#else
    auto main = PlayerTest::MakeMenu(2, 300, 200, 6);
    main.Title = QStringLiteral("Main Menu");
    main.Animation = 0;
    main.Buttons[1].Command = QStringLiteral("sub.qmf"); // caption "Button &a": the letter a
    auto sub = PlayerTest::MakeMenu(2, 300, 200, 7);
    sub.Title = QStringLiteral("Sub Menu");
    sub.Animation = 0;
    buildDisc({{"main.qmf", main}, {"sub.qmf", sub}});
    startPlayer("Main Menu");
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(waitManaged(true)) << "the window manager never managed the menu";

    // The minimise half of the box: (width - 22, 5) plus a point inside it.
    const QPoint menuAt((1280 - 300) / 2, (800 - 200) / 2);
    const QPoint onMinimise = menuAt + QPoint(300 - 22 + 4, 5 + 4);
    ASSERT_TRUE(xdo({"mousemove", QString::number(onMinimise.x()), QString::number(onMinimise.y())}));
    ASSERT_TRUE(xdo({"click", "1"}));
    ASSERT_TRUE(waitFor([&] { return !viewable(c, menu); }, TestSupport::kHangMs)) << "the box did not minimise the menu";

    askWindowManager(c, root, menu, "_NET_ACTIVE_WINDOW");
    ASSERT_TRUE(waitFor([&] { return viewable(c, menu); }, TestSupport::kHangMs))
        << "the window manager did not restore the menu";
    ASSERT_TRUE(waitManaged(true)) << "the restored menu never had the focus";

    // Button 1's letter switches to the sub-menu.
    ASSERT_TRUE(xdo({"mousemove", "5", "5"}));
    ASSERT_TRUE(xdo({"key", "a"}));
    xcb_window_t shown = 0;
    EXPECT_TRUE(waitFor(
        [&] {
            shown = findClient(c, root, "Sub Menu");
            return shown && viewable(c, shown);
        },
        TestSupport::kHangMs))
        << "the sub-menu's window is not on screen";
    EXPECT_EQ(player.state(), QProcess::Running);
#endif
}

// Every way a close reaches the player, at every moment it can come: the
// menu's close box, Alt+F4 (the window manager asks the focused window with
// WM_DELETE_WINDOW), a task bar's _NET_CLOSE_WINDOW, and WM_DELETE_WINDOW
// sent straight to the menu window; while the menu sits idle, while the start
// menu's buttons glide in, while the walk of the player's folder runs (before
// the search window shows), while the drive search shows its window, and
// while a sub-menu's buttons glide in right after the switch. The searched
// target exists nowhere, so a close that was lost leaves the walk going and
// then a "cannot find" message up: the process never ends by itself. Each
// request comes from a connection that stays open, as a task bar's does: the
// X server drops a request whose sender hangs up before the server has read
// it, so a sender that disconnects at once would lose it before any program
// sees it.
enum class CloseWay { Box, AltF4, NetCloseWindow, DeleteWindow };
enum class Moment { Idle, EntranceAnimation, WalkOfThePlayersFolder, SearchWindowShows, MenuSwitch };

class PlayerCloseTable : public PlayerUnderWindowManager {
protected:
#ifdef QS_HAVE_XCB
    // The menu window is centred on the 1280 x 800 screen (placement 0).
    static QPoint menuAt(QSize menuSize) {
        return QPoint((1280 - menuSize.width()) / 2, (800 - menuSize.height()) / 2);
    }

    bool clickAt(QPoint p) {
        return xdo({"mousemove", QString::number(p.x()), QString::number(p.y())}) && xdo({"click", "1"});
    }

    // The window manager's protocol message, sent to the menu window itself
    // (it goes to the program that made the window).
    void sendDeleteWindow() {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = menu;
        e.type = atom(c, "WM_PROTOCOLS");
        e.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
        e.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c, 0, menu, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
        xcb_flush(c);
    }

    // Moves the pointer onto button 1 and waits until it shows its hover
    // picture: from then on the menu takes clicks and keys (a menu that is
    // being shown drops what comes before).
    bool hoverButtonOne(const MenuFileFields& f) {
        const auto& b = f.Buttons[1];
        const QPoint at = menuAt(f.Buttons[0].Pics[0].size()) + QPoint(b.Left + 20, b.Top + 10);
        if (!xdo({"mousemove", QString::number(at.x()), QString::number(at.y())})) return false;
        const QRgb hover = b.Pics[1].pixel(20, 10) & 0xFFFFFF;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        return waitFor(
            [&] {
                const QImage shown = grabScreen(c, screen);
                return !shown.isNull() && (shown.pixel(at) & 0xFFFFFF) == hover;
            },
            TestSupport::kHangMs);
    }

    void close(CloseWay way, QSize menuSize) {
        switch (way) {
        case CloseWay::Box:
            ASSERT_TRUE(clickAt(menuAt(menuSize) + QPoint(menuSize.width() - 22 + 12, 5 + 4)));
            break;
        case CloseWay::AltF4:
            // Alt+F4 goes to the window that has the focus: the menu's.
            askWindowManager(c, root, menu, "_NET_ACTIVE_WINDOW");
            ASSERT_TRUE(waitManaged(true)) << "the menu never had the focus";
            ASSERT_TRUE(xdo({"key", "alt+F4"}));
            break;
        case CloseWay::NetCloseWindow:
            askWindowManager(c, root, menu, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME);
            break;
        case CloseWay::DeleteWindow: sendDeleteWindow(); break;
        }
    }
#endif
};

TEST_F(PlayerCloseTable, EveryCloseAtEveryMomentEndsTheProgram) {
#ifndef QS_HAVE_XCB
    GTEST_SKIP() << kNoXcb;
#else
    // Folders beside the player for the walk of its own folder.
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 25; ++j) QDir().mkpath(path(QStringLiteral("f%1/g%2").arg(i).arg(j)));
    const QSize stillSize(300, 200), movingSize(700, 500);
    auto still = PlayerTest::MakeMenu(2, stillSize.width(), stillSize.height(), 8);
    still.Title = QStringLiteral("Still Menu");
    still.Animation = 0;
    still.Buttons[1].Command = QStringLiteral("\\nowhere\\qs-missing-target.sh");
    still.Buttons[2].Command = QStringLiteral("moving.qmf"); // caption "Button &b": the letter b
    auto moving = PlayerTest::MakeMenu(12, movingSize.width(), movingSize.height(), 5);
    moving.Title = QStringLiteral("Moving Menu");
    moving.Animation = 3; // glide in from the bottom, one after another: several seconds
    buildDisc({{"still.qmf", still}, {"moving.qmf", moving}}, QStringLiteral("Still"));
    buildDisc({{"moving.qmf", moving}}, QStringLiteral("Moving"));

    const std::pair<CloseWay, const char*> ways[] = {{CloseWay::Box, "close box"},
                                                     {CloseWay::AltF4, "Alt+F4"},
                                                     {CloseWay::NetCloseWindow, "_NET_CLOSE_WINDOW"},
                                                     {CloseWay::DeleteWindow, "WM_DELETE_WINDOW"}};
    const std::pair<Moment, const char*> moments[] = {
        {Moment::Idle, "idle"},
        {Moment::EntranceAnimation, "entrance animation"},
        {Moment::WalkOfThePlayersFolder, "walk of the player's folder"},
        {Moment::SearchWindowShows, "search window shows"},
        {Moment::MenuSwitch, "menu switch"}};
    for (const auto& [moment, when] : moments) {
        for (const auto& [way, how] : ways) {
            SCOPED_TRACE(std::string(how) + " during " + when);
            const bool animated = moment == Moment::EntranceAnimation;
            startPlayer(animated ? "Moving Menu" : "Still Menu", animated ? "Moving" : "Still");
            if (IsSkipped() || HasFatalFailure()) return;
            ASSERT_TRUE(waitManaged(true)) << "the window manager never managed the menu";
            QSize shown = animated ? movingSize : stillSize;
            if (moment != Moment::Idle && moment != Moment::EntranceAnimation) {
                ASSERT_TRUE(hoverButtonOne(still)) << "the menu never showed button 1's hover picture";
            }
            switch (moment) {
            case Moment::Idle:
            case Moment::EntranceAnimation: break;
            case Moment::WalkOfThePlayersFolder:
                ASSERT_TRUE(clickAt(menuAt(stillSize) + QPoint(10 + 20, 10 + 10)));
                break;
            case Moment::SearchWindowShows:
                ASSERT_TRUE(clickAt(menuAt(stillSize) + QPoint(10 + 20, 10 + 10)));
                ASSERT_TRUE(waitFor(
                    [&] {
                        const xcb_window_t s = findClient(c, root, " Target not found... searching:");
                        return s && viewable(c, s);
                    },
                    TestSupport::kHangMs))
                    << "the drive search's window never showed";
                break;
            case Moment::MenuSwitch:
                ASSERT_TRUE(xdo({"key", "b"}));
                ASSERT_TRUE(waitFor(
                    [&] {
                        const xcb_window_t s = findClient(c, root, "Moving Menu");
                        if (s && viewable(c, s)) menu = s;
                        return s && viewable(c, s);
                    },
                    TestSupport::kHangMs))
                    << "the sub-menu never showed";
                shown = movingSize;
                break;
            }
            close(way, shown);
            if (HasFatalFailure()) return;
            EXPECT_TRUE(player.waitForFinished(TestSupport::kHangMs)) << "the player still runs after the close";
            stopProcesses({&player, &wm, &xserver});
            xcb_disconnect(c);
            c = nullptr;
        }
    }
#endif
}

} // namespace
