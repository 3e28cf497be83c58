// Entry of the desktop tests: before the application starts, its own X server
// (Xvfb, 1280 x 800 at 96 dpi) and a window manager (openbox) are started on a
// display no other server uses, and the application runs on them through Qt's
// xcb platform. Where either program or the xcb headers are missing, every
// test skips and says why; where one is there but does not come up, every
// test fails and names it. Listing the tests starts nothing.
#include "platform/Application.h"
#include "tests/desktop/DesktopSupport.h"
#include "tests/system/XvfbSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace DesktopTest {

QString g_skipReason = QStringLiteral("the desktop was not started");
QString g_startFailure;

QString SkipReason() {
    return g_skipReason;
}

QString StartFailure() {
    return g_startFailure;
}

} // namespace DesktopTest

namespace {

// Starts a program with an argument list; 0 when it could not be started.
// It ends with the test program (however that ends) and writes nowhere the
// test runner reads: a server left behind by a crashed test would otherwise
// hold the runner's output open, and the runner would wait for it.
pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) return 0;
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);
        const int quiet = open("/dev/null", O_RDWR);
        if (quiet >= 0) {
            dup2(quiet, STDIN_FILENO);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

#ifdef QS_HAVE_XCB
// Whether the program `pid` still runs; once it has ended, says how in
// `ended` and clears `pid` (the process is gone, its number may be reused).
bool Running(pid_t& pid, QString& ended) {
    int status = 0;
    if (pid <= 0) return false;
    if (waitpid(pid, &status, WNOHANG) != pid) return true;
    ended = WIFEXITED(status) ? QStringLiteral("it ended with status %1").arg(WEXITSTATUS(status))
                              : QStringLiteral("it was ended by signal %1").arg(WTERMSIG(status));
    pid = 0;
    return false;
}
#endif

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 60; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        usleep(50 * 1000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// The X server and the window manager of one test run.
class Desktop {
public:
    ~Desktop() {
        Stop(wm_);
        Stop(server_);
        if (!scratch_.isEmpty()) QDir(scratch_).removeRecursively();
    }

    // Starts both and points the application at them. Where a program is
    // missing, leaves the reason for the tests to skip with; where one does
    // not come up, what did not start for the tests to fail with.
    void Start() {
#ifndef QS_HAVE_XCB
        DesktopTest::g_skipReason = QString::fromLatin1(XvfbTest::kNoXcb);
        return;
#else
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (xvfb.isEmpty()) {
            DesktopTest::g_skipReason = QString::fromLatin1(XvfbTest::kNoXvfb);
            return;
        }
        if (openbox.isEmpty()) {
            DesktopTest::g_skipReason = QStringLiteral("openbox is not installed (scripts/install-deps.sh "
                                                       "installs it): the window manager tests are "
                                                       "skipped");
            return;
        }
        const int n = XvfbTest::freeDisplay();
        if (n < 0) {
            Fail(QStringLiteral("no free X display number for Xvfb"));
            return;
        }
        const std::string display = ":" + std::to_string(n);
        server_ = Spawn({xvfb.toStdString(), display, "-screen", "0", "1280x800x24", "-dpi", "96",
                         "-nolisten", "tcp", "-noreset"});
        QString ended;
        xcb_connection_t* c =
            server_ ? XvfbTest::connectWhenUp(QByteArray::fromStdString(display), TestSupport::kHangMs,
                                              [&] { return Running(server_, ended); })
                    : nullptr;
        if (!c) {
            Fail(QStringLiteral("the X server %1 did not come up on %2%3")
                     .arg(xvfb, QString::fromStdString(display), ended.isEmpty() ? QString() : ": " + ended));
            return;
        }
        const XvfbTest::Disconnect disconnect{c};
        // The window manager and the application keep their files in a
        // scratch folder of their own.
        char folder[] = "/tmp/qs-desktop-XXXXXX";
        if (!mkdtemp(folder)) {
            Fail(QStringLiteral("no scratch folder for the window manager could be made in /tmp"));
            return;
        }
        scratch_ = QString::fromLocal8Bit(folder);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("HOME", folder, 1);
        setenv("XDG_CONFIG_HOME", (std::string(folder) + "/config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (std::string(folder) + "/cache").c_str(), 1);
        setenv("XDG_DATA_HOME", (std::string(folder) + "/data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", folder, 1);
        unsetenv("WAYLAND_DISPLAY");
        wm_ = Spawn({openbox.toStdString(), "--sm-disable"});
        // The window manager is up once it takes new windows in.
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const bool up =
            wm_ && XvfbTest::waitUntilManaging(c, screen->root, QString::fromStdString(display),
                                               QStandardPaths::findExecutable(QStringLiteral("xdotool")),
                                               TestSupport::kHangMs, [&] { return Running(wm_, ended); });
        if (!up) {
            Fail(QStringLiteral("the window manager %1 did not come up on %2%3")
                     .arg(openbox, QString::fromStdString(display), ended.isEmpty() ? QString() : ": " + ended));
            return;
        }
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        DesktopTest::g_skipReason.clear();
#endif
    }

private:
    static void Fail(const QString& what) {
        DesktopTest::g_startFailure = what;
        DesktopTest::g_skipReason.clear();
    }

    pid_t server_ = 0;
    pid_t wm_ = 0;
    QString scratch_;
};

} // namespace

int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i) listing = listing || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    Desktop desktop;
    if (!listing) desktop.Start();
    const bool up = DesktopTest::SkipReason().isEmpty() && DesktopTest::StartFailure().isEmpty();
    if (!up) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int rc = 0;
    {
        Platform::Application app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        rc = RUN_ALL_TESTS();
    }
    // The tests fail on it too; this holds where none was selected.
    if (!DesktopTest::StartFailure().isEmpty()) {
        std::fprintf(stderr, "The desktop did not start: %s\n", qPrintable(DesktopTest::StartFailure()));
        rc = 1;
    }
    return rc;
}
