// The real player under a real window manager (openbox on Xvfb), driven the
// way a disc user drives it: the window manager's close while the buttons
// still move in, and a menu that is minimised with its box, restored through
// the window manager and then switched to a sub-menu. Input goes through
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

using namespace RecordStream;
using namespace XvfbTest;

namespace {

class PlayerUnderWindowManager : public TestSupport::QsTest {
protected:
    void TearDown() override {
        stopProcesses({&player, &wm, &xserver});
        QsTest::TearDown();
    }

    // Writes the autorun program "Disc" from the built editor's player with
    // these menus (the first is the start menu).
    void buildDisc(const QList<QPair<QString, MenuFileFields>>& menus) {
        PackageMenuList.fill(QString());
        for (int i = 0; i < menus.size(); ++i) {
            MenuFileFields f = menus[i].second;
            ASSERT_TRUE(SaveMenuFile(path(menus[i].first), f, false));
            PackageMenuList[size_t(i + 1)] = path(menus[i].first);
        }
        const QString saved = Utils::AppPath;
        Utils::AppPath = QStringLiteral(QS_BIN_DIR) + QDir::separator();
        BuildAutorunExe(dir(), QStringLiteral("Disc"));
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
        return xserver.waitForStarted(60000);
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
        return p.waitForFinished(60000) && p.exitCode() == 0;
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
            60000);
    }

    // Starts Xvfb and openbox, then the player on "Disc", and waits until its
    // window titled `title` is on screen (c, root and menu are set). Skips
    // when a tool is missing; callers return on IsSkipped or a fatal failure.
    void startPlayer(const QByteArray& title) {
        QString skip;
        if (!startDesktop(skip)) {
            if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
            FAIL() << "Xvfb did not start";
        }
        c = connectWhenUp(name.toLatin1(), 60000);
        ASSERT_NE(c, nullptr) << "Xvfb did not come up on " << name.toStdString();
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        // Only a server that is up takes the window manager: one started
        // before would find no display and end at once.
        startWindowManager();
        ASSERT_TRUE(waitUntilManaging(c, root, name, xdotool, 60000))
            << "openbox did not start: " << wm.readAllStandardError().toStdString();
        startOnDisplay(player, path("Disc"), name, tmp.path());
        ASSERT_TRUE(player.waitForStarted(60000));
        ASSERT_TRUE(waitFor(
            [&] {
                menu = findClient(c, root, title);
                return menu && viewable(c, menu);
            },
            60000))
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

// The window manager's close during the entrance animation, while the
// buttons still glide in: a task bar's _NET_CLOSE_WINDOW, and Alt+F4 (the
// window manager's key, which asks the focused window with
// WM_DELETE_WINDOW). Each is sent once the window manager manages the window
// (it has set WM_STATE; before that it drops such a request). The process
// must end, or it would hold the disc with no window left to close.
TEST_F(PlayerUnderWindowManager, CloseDuringTheEntranceAnimationEndsTheProgram) {
#ifndef QS_HAVE_XCB
    GTEST_SKIP() << kNoXcb;
#else
    const struct {
        const char* label;
        bool altF4;
    } rows[] = {{"_NET_CLOSE_WINDOW", false}, {"Alt+F4", true}};
    auto f = PlayerTest::MakeMenu(12, 700, 500, 5);
    f.Title = QStringLiteral("Closing Menu");
    f.Animation = 3; // glide in from the bottom, one after another: several seconds
    buildDisc({{"Start.qmf", f}});
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        startPlayer("Closing Menu");
        if (IsSkipped() || HasFatalFailure()) return;
        // Alt+F4 closes the window that has the focus.
        ASSERT_TRUE(waitManaged(r.altF4)) << "the window manager never managed the menu";
        if (r.altF4) {
            ASSERT_TRUE(xdo({"key", "alt+F4"}));
        } else {
            askWindowManager(c, root, menu, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME);
        }
        EXPECT_TRUE(player.waitForFinished(60000))
            << "the player still runs after the window manager's close";
        stopProcesses({&player, &wm, &xserver});
        xcb_disconnect(c);
        c = nullptr;
    }
#endif
}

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
    ASSERT_TRUE(waitFor([&] { return !viewable(c, menu); }, 60000)) << "the box did not minimise the menu";

    askWindowManager(c, root, menu, "_NET_ACTIVE_WINDOW");
    ASSERT_TRUE(waitFor([&] { return viewable(c, menu); }, 60000))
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
        60000))
        << "the sub-menu's window is not on screen";
    EXPECT_EQ(player.state(), QProcess::Running);
#endif
}

// A close while a button's missing target is searched for ends the search
// and the program at once: the close box or the window manager's close
// during the walk of the player's folder, and while the drive search shows
// its window. The target exists nowhere, so a search that went on would walk
// the whole file system and keep the process (and the disc) busy.
enum class SearchClose { WindowManagerAtOnce, BoxWithTheWindow, WindowManagerWithTheWindow };

class PlayerSearchClose : public PlayerUnderWindowManager {
public:
    void run(SearchClose how) {
#ifndef QS_HAVE_XCB
        Q_UNUSED(how);
        GTEST_SKIP() << kNoXcb;
#else
        // Folders beside the player for the walk of its own folder.
        for (int i = 0; i < 40; ++i)
            for (int j = 0; j < 25; ++j) QDir().mkpath(path(QStringLiteral("f%1/g%2").arg(i).arg(j)));
        auto f = PlayerTest::MakeMenu(1, 300, 200, 8);
        f.Title = QStringLiteral("Search Menu");
        f.Animation = 0;
        f.Buttons[1].Command = QStringLiteral("\\nowhere\\qs-missing-target-38.sh");
        buildDisc({{"main.qmf", f}});
        startPlayer("Search Menu");
        if (IsSkipped() || HasFatalFailure()) return;
        const QPoint menuAt((1280 - 300) / 2, (800 - 200) / 2);
        const QPoint onButton = menuAt + QPoint(10 + 20, 10 + 10);
        ASSERT_TRUE(xdo({"mousemove", QString::number(onButton.x()), QString::number(onButton.y())}));
        ASSERT_TRUE(xdo({"click", "1"}));
        if (how != SearchClose::WindowManagerAtOnce) {
            ASSERT_TRUE(waitFor(
                [&] {
                    const xcb_window_t w = findClient(c, root, " Target not found... searching:");
                    return w && viewable(c, w);
                },
                20000))
                << "the drive search's window never showed";
        }
        if (how == SearchClose::BoxWithTheWindow) {
            const QPoint onClose = menuAt + QPoint(300 - 22 + 12, 5 + 4);
            ASSERT_TRUE(xdo({"mousemove", QString::number(onClose.x()), QString::number(onClose.y())}));
            ASSERT_TRUE(xdo({"click", "1"}));
        } else {
            askWindowManager(c, root, menu, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME);
        }
        EXPECT_TRUE(player.waitForFinished(TestSupport::kHangMs)) << "the player still runs after the close";
#endif
    }
};

TEST_F(PlayerSearchClose, WindowManagersCloseDuringTheWalkOfThePlayersFolder) {
    run(SearchClose::WindowManagerAtOnce);
}

TEST_F(PlayerSearchClose, CloseBoxWhileTheSearchWindowShows) {
    run(SearchClose::BoxWithTheWindow);
}

TEST_F(PlayerSearchClose, WindowManagersCloseWhileTheSearchWindowShows) {
    run(SearchClose::WindowManagerWithTheWindow);
}

} // namespace
