// The freedesktop shell layer on a scratch set of XDG folders: which desktop
// entry handles a type, how an Exec line becomes an argument list, what a
// request would start, and one real detached start.
#include "platform/Shell.h"
#include "tests/support/TestSupport.h"
#include "tests/support/HangDeadline.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

using Platform::LaunchPlan;
using Platform::ShellRequest;
using Platform::XdgDirs;
using Platform::XdgShell;
using TestSupport::WriteFile;

namespace {

TEST(ShellExec, ExecLinesBecomeArgumentLists) {
    const QStringList file{"/d/a b.txt"};
    const struct {
        const char* exec;
        QStringList targets;
        QStringList expected;
    } rows[] = {
        {"viewer %f", file, {"viewer", "/d/a b.txt"}},
        {"viewer", file, {"viewer", "/d/a b.txt"}}, // no field code: the target is appended
        {"viewer --new-window %U", {"u1", "u2"}, {"viewer", "--new-window", "u1", "u2"}},
        {"viewer %u", {}, {"viewer"}},
        {"\"/opt/my app/run\" --x %f", file, {"/opt/my app/run", "--x", "/d/a b.txt"}},
        {"sh -c \"echo \\\"q\\\" \\$HOME\" %f", file, {"sh", "-c", "echo \"q\" $HOME", "/d/a b.txt"}},
        {"viewer 100%% %f", file, {"viewer", "100%", "/d/a b.txt"}},
        {"viewer %i %c %k %f", file, {"viewer", "--icon", "ic", "Name", "/apps/v.desktop", "/d/a b.txt"}},
        {"viewer --file=%f", file, {"viewer", "--file=/d/a b.txt"}},
        {"viewer %d %D %n %N %v %m %f", file, {"viewer", "/d/a b.txt"}}, // deprecated codes vanish
        {"viewer \"%f\"", file, {"viewer", "%f", "/d/a b.txt"}},         // no codes inside quotes
        {"viewer \"unterminated", file, {}},
        {"", file, {}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(XdgShell::execArguments(r.exec, r.targets, "/apps/v.desktop", "Name", "ic"), r.expected)
            << r.exec;
    }
}

class Shell : public TestSupport::QsTest {
protected:
    void SetUp() override {
        QsTest::SetUp();
        for (const char* d : {"config", "etc", "home/applications", "share/applications", "bin", "docs"})
            QDir().mkpath(path(d));
        dirs.configHome = path("config");
        dirs.configDirs = {path("etc")};
        dirs.dataHome = path("home");
        dirs.dataDirs = {path("share")};
        // Two handler programs.
        viewer = program("viewer");
        other = program("other");
    }
    QString program(const QString& name) {
        const QString p = path("bin/" + name);
        WriteFile(p, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.part\" && mv \"$0.part\" \"$0.out\"\n");
        QFile::setPermissions(p, QFile::permissions(p) | QFile::ExeOwner | QFile::ExeUser);
        return p;
    }
    void entry(const QString& relPath, const QString& body) {
        const QString p = path(relPath);
        QDir().mkpath(QFileInfo(p).path());
        WriteFile(p, ("[Desktop Entry]\nType=Application\nName=Test\n" + body).toUtf8());
    }
    void list(const QString& relPath, const QString& body) { WriteFile(path(relPath), body.toUtf8()); }
    // What a started handler wrote: its scripts write under another name and
    // rename, so the file appears whole. Waits for it; only a hang reaches
    // the deadline.
    static QByteArray Output(const QString& file) {
        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(file) && t.elapsed() < TestSupport::kHangMs) QThread::msleep(10);
        return TestSupport::ReadFile(file);
    }
    XdgShell shell() const { return XdgShell(dirs); }

    XdgDirs dirs;
    QString viewer, other;
};

TEST_F(Shell, DefaultApplicationLookupOrder) {
    entry("home/applications/viewer.desktop", "Exec=" + viewer + " %f\n");
    entry("share/applications/other.desktop", "Exec=" + other + " %f\n");
    entry("share/applications/vendor/app.desktop", "Exec=" + other + " %u\n");
    entry("share/applications/hidden.desktop", "Exec=" + other + "\nHidden=true\n");
    entry("share/applications/gone.desktop", "Exec=" + other + "\nTryExec=/no/such/program\n");
    entry("share/applications/broken.desktop", "Exec=/no/such/program %f\n");
    const QString v = path("home/applications/viewer.desktop");
    const QString o = path("share/applications/other.desktop");

    // The first installed id of the first list that names the type wins.
    list("config/mimeapps.list",
         "[Default Applications]\ntext/plain=missing.desktop;hidden.desktop;gone.desktop;"
         "broken.desktop;viewer.desktop;other.desktop\n");
    list("share/applications/mimeapps.list", "[Default Applications]\ntext/plain=other.desktop\n"
                                             "image/png=vendor-app.desktop\n");
    EXPECT_EQ(shell().defaultEntryFor("text/plain"), v);
    // A later list answers for types the earlier ones leave out; ids map to sub-folders.
    EXPECT_EQ(shell().defaultEntryFor("image/png"), path("share/applications/vendor/app.desktop"));
    // The desktop's own list comes before the plain one in the same folder.
    dirs.desktops = {"xfce"};
    list("config/xfce-mimeapps.list", "[Default Applications]\ntext/plain=other.desktop\n");
    EXPECT_EQ(shell().defaultEntryFor("text/plain"), o);
    // A parent type's default serves a type without one (C source is plain text).
    EXPECT_EQ(shell().defaultEntryFor("text/x-csrc"), o);
    // No default at all: added associations, then the desktop database cache,
    // less the removed ones.
    EXPECT_EQ(shell().defaultEntryFor("application/x-test-a"), "");
    list("share/applications/mimeinfo.cache",
         "[MIME Cache]\napplication/x-test-a=other.desktop;viewer.desktop;\n");
    EXPECT_EQ(shell().defaultEntryFor("application/x-test-a"), o);
    list("etc/mimeapps.list", "[Removed Associations]\napplication/x-test-a=other.desktop;\n");
    EXPECT_EQ(shell().defaultEntryFor("application/x-test-a"), v);
    list("etc/mimeapps.list", "[Added Associations]\napplication/x-test-a=vendor-app.desktop;\n");
    EXPECT_EQ(shell().defaultEntryFor("application/x-test-a"), path("share/applications/vendor/app.desktop"));
}

TEST_F(Shell, PlansForEachKindOfTarget) {
    entry("home/applications/viewer.desktop", "Exec=" + viewer + " --open %f\nPath=" + path("docs") + "\n");
    entry("home/applications/browser.desktop", "Exec=" + other + " %u\n");
    entry("home/applications/files.desktop", "Exec=" + other + " --folder %u\n");
    list("config/mimeapps.list",
         "[Default Applications]\ntext/plain=viewer.desktop\n"
         "x-scheme-handler/http=browser.desktop\nx-scheme-handler/mailto=browser.desktop\n"
         "inode/directory=files.desktop\ntext/html=browser.desktop\n");
    WriteFile(path("docs/read me.txt"), "hello");
    WriteFile(path("docs/page.html"), "<html><body>hello</body></html>");
    WriteFile(path("docs/data.qstbtn"), QByteArray("\x01\x02\x03\x00binary", 10));
    const QString tool = program("tool");

    const struct {
        const char* label;
        ShellRequest request;
        int rc;
        QString program;
        QStringList arguments;
        QString directory;
    } rows[] = {
        {"document to its handler, arguments dropped",
         {"open", path("docs/read me.txt"), {"-p"}, "", 1},
         Platform::seOk,
         viewer,
         {"--open", path("docs/read me.txt")},
         path("docs")},
        {"a handler keeps its entry's folder, never the request's (the disc's)",
         {"open", path("docs/read me.txt"), {}, path("bin"), 1},
         Platform::seOk,
         viewer,
         {"--open", path("docs/read me.txt")},
         path("docs")},
        {"a viewer without a folder of its own: home, not the document's",
         {"open", path("docs/page.html"), {}, path("docs"), 1},
         Platform::seOk,
         other,
         {path("docs/page.html")},
         QDir::homePath()},
        {"missing file", {"open", path("docs/none.txt"), {}, "", 1}, Platform::seFileNotFound, "", {}, ""},
        {"type without handler",
         {"open", path("docs/data.qstbtn"), {}, "", 1},
         Platform::seNoAssociation,
         "",
         {},
         ""},
        {"program with a quoted argument",
         {"open", tool, {"a b", "-c"}, path("docs"), 1},
         Platform::seOk,
         tool,
         {"a b", "-c"},
         path("docs")},
        {"program arguments pass as they stand, quotes and blanks kept; no folder: home",
         {"open", tool, {"x\"y", "read me.txt", "-c"}, "", 1},
         Platform::seOk,
         tool,
         {"x\"y", "read me.txt", "-c"},
         QDir::homePath()},
        {"a folder on the disc opened: its file manager runs in the home folder",
         {"open", path("docs"), {}, path("docs"), 1},
         Platform::seOk,
         other,
         {"--folder", path("docs")},
         QDir::homePath()},
        {"folder explored",
         {"explore", path("docs") + "/", {}, "", 1},
         Platform::seOk,
         other,
         {"--folder", path("docs")},
         QDir::homePath()},
        {"explore of a file",
         {"explore", path("docs/read me.txt"), {}, "", 1},
         Platform::seFileNotFound,
         "",
         {},
         ""},
        // Browsers, mail programs and file managers start in the home folder:
        // a working folder on the disc would keep it from being ejected.
        {"www address",
         {"open", "www.example.com", {}, "", 1},
         Platform::seOk,
         other,
         {"http://www.example.com"},
         QDir::homePath()},
        {"mail address",
         {"open", "mailto:a@example.com", {}, "", 1},
         Platform::seOk,
         other,
         {"mailto:a@example.com"},
         QDir::homePath()},
        {"scheme without handler",
         {"open", "gopher://example.com", {}, "", 1},
         Platform::seNoAssociation,
         "",
         {},
         ""},
        {"installed entry started like a program",
         {"open", path("home/applications/browser.desktop"), {"http://example.com/a b"}, "", 1},
         Platform::seOk,
         other,
         {"http://example.com/a b"},
         QDir::homePath()},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        LaunchPlan plan;
        EXPECT_EQ(shell().plan(r.request, plan), r.rc);
        EXPECT_EQ(plan.program, r.program);
        EXPECT_EQ(plan.arguments, r.arguments);
        EXPECT_EQ(plan.directory, r.directory);
    }

    // A document that is executable but no program stays a document.
    QFile::setPermissions(path("docs/read me.txt"),
                          QFile::permissions(path("docs/read me.txt")) | QFile::ExeOwner);
    LaunchPlan plan;
    EXPECT_EQ(shell().plan({"open", path("docs/read me.txt"), {}, "", 1}, plan), Platform::seOk);
    EXPECT_EQ(plan.program, viewer);

    // The program for a type, as something execute can start.
    XdgShell s = shell();
    EXPECT_EQ(s.associatedProgram(".htm"), path("home/applications/browser.desktop"));
    EXPECT_EQ(s.associatedProgram(path("docs/read me.txt")), path("home/applications/viewer.desktop"));
    EXPECT_EQ(s.associatedProgram(".qstbtn"), "");
}

TEST_F(Shell, ExecuteStartsTheHandlerDetached) {
    entry("home/applications/viewer.desktop", "Exec=" + viewer + " --open %f\n");
    list("config/mimeapps.list", "[Default Applications]\ntext/plain=viewer.desktop\n");
    WriteFile(path("docs/note.txt"), "hello");
    XdgShell s = shell();
    ASSERT_EQ(s.execute({"open", path("docs/note.txt"), {}, path("docs"), 1}), Platform::seOk);
    // The handler writes its arguments beside itself.
    EXPECT_EQ(Output(viewer + ".out"), ("--open\n" + path("docs/note.txt") + "\n").toUtf8());

    // A browser started for an address runs in the home folder, whatever
    // folder the player itself runs in (the disc).
    const QString browser = path("bin/browser");
    WriteFile(browser, "#!/bin/sh\npwd > \"$0.part\" && mv \"$0.part\" \"$0.out\"\n");
    QFile::setPermissions(browser, QFile::permissions(browser) | QFile::ExeOwner | QFile::ExeUser);
    entry("home/applications/browser.desktop", "Exec=" + browser + " %u\n");
    list("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=browser.desktop\n");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(path("docs")));
    const int rc = shell().execute({"open", "http://example.com/", {}, "", 1});
    QDir::setCurrent(before);
    ASSERT_EQ(rc, Platform::seOk);
    EXPECT_EQ(Output(browser + ".out").trimmed(),
              QFileInfo(QDir::homePath()).canonicalFilePath().toUtf8());
}

// A hidden start runs programs only: a script without its execute bit, a
// document or a folder would go to its type's handler, which gets no display
// and ends unseen. That is a failure of its own, not a start; the same files
// started normally still go to their handler.
TEST_F(Shell, HiddenStartOfNoProgramCannotRun) {
    entry("home/applications/viewer.desktop", "Exec=" + viewer + " %f\n");
    list("config/mimeapps.list",
         "[Default Applications]\ntext/plain=viewer.desktop\napplication/x-shellscript=viewer.desktop\n"
         "inode/directory=viewer.desktop\n");
    QDir().mkpath(path("disc/folder"));
    WriteFile(path("disc/noexec.sh"), "#!/bin/sh\necho ran\n");
    WriteFile(path("disc/notes.txt"), "notes");
    const QString tool = program("tool");
    const struct {
        const char* label;
        QString file;
        int hidden, normal;
    } rows[] = {
        {"script without its execute bit", path("disc/noexec.sh"), Platform::seCannotRun, Platform::seOk},
        {"document", path("disc/notes.txt"), Platform::seCannotRun, Platform::seOk},
        {"folder", path("disc/folder"), Platform::seCannotRun, Platform::seOk},
        {"program", tool, Platform::seOk, Platform::seOk},
    };
    XdgShell s = shell();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        LaunchPlan plan;
        EXPECT_EQ(s.plan({"open", r.file, {}, path("disc"), Platform::shHide}, plan), r.hidden);
        EXPECT_EQ(s.plan({"open", r.file, {}, path("disc"), Platform::shNormal}, plan), r.normal);
    }
}

// The window state of a start: a hidden one gets no display, so nothing it
// starts can show a window; normal and maximised ones keep the display (a
// maximised window cannot be asked of another program, so nothing is passed).
TEST_F(Shell, HiddenStartsGetNoDisplay) {
    const QString tool = path("bin/tool");
    WriteFile(tool, "#!/bin/sh\necho \"${DISPLAY-none} ${WAYLAND_DISPLAY-none}\" > \"$0.part.$1\" && "
                    "mv \"$0.part.$1\" \"$0.$1\"\n");
    QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner | QFile::ExeUser);
    const QByteArray saved[] = {qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY")};
    qputenv("DISPLAY", ":987");
    qputenv("WAYLAND_DISPLAY", "wayland-987");
    const struct {
        int show;
        const char* label;
        const char* environment;
    } rows[] = {
        {Platform::shHide, "hidden", "none none"},
        {Platform::shNormal, "normal", ":987 wayland-987"},
        {Platform::shMaximized, "maximised", ":987 wayland-987"},
    };
    XdgShell s = shell();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        const ShellRequest request{"open", tool, {r.label}, path("bin"), r.show};
        LaunchPlan plan;
        ASSERT_EQ(s.plan(request, plan), Platform::seOk);
        EXPECT_EQ(plan.withoutDisplay, r.show == Platform::shHide);
        ASSERT_EQ(s.execute(request), Platform::seOk);
        EXPECT_EQ(Output(tool + "." + r.label).trimmed(), QByteArray(r.environment));
    }
    for (int i = 0; i < 2; ++i) {
        const char* name = i ? "WAYLAND_DISPLAY" : "DISPLAY";
        if (saved[i].isNull())
            qunsetenv(name);
        else
            qputenv(name, saved[i]);
    }
}

// A handler whose entry says Terminal=true (a console editor for web pages,
// say) runs in the user's terminal on every way a target reaches a handler:
// a document, an address, an installed entry started as a program and the
// program asked for a type. With no terminal it is unusable: the next
// handler serves, and with none left the type has no handler (the callers'
// "no suitable viewer" message).
TEST_F(Shell, TerminalHandlersRunInTheUsersTerminal) {
    // PATH is restored on every way out.
    const struct SavedPath {
        QByteArray value = qgetenv("PATH");
        ~SavedPath() { qputenv("PATH", value); }
    } savedPath;
    const QString console = program("console");
    // A stand-in terminal: notes that it ran, then runs what follows "-e".
    QDir().mkpath(path("term"));
    QDir().mkpath(path("noterm"));
    const QString terminal = path("term/x-terminal-emulator");
    WriteFile(terminal, "#!/bin/sh\necho terminal > \"$0.out\"\n[ \"$1\" = -e ] || exit 1\nshift\nexec \"$@\"\n");
    QFile::setPermissions(terminal, QFile::permissions(terminal) | QFile::ExeOwner | QFile::ExeUser);
    entry("home/applications/console.desktop", "Exec=" + console + " %u\nTerminal=true\n");
    entry("home/applications/viewer.desktop", "Exec=" + viewer + " %f\n");
    const QString consoleEntry = path("home/applications/console.desktop");
    WriteFile(path("docs/page.html"), "<html><body>hello</body></html>");
    const QString page = path("docs/page.html");

    const struct {
        const char* way;
        ShellRequest request;
        QString handlerTarget; // what the handler is given
    } ways[] = {
        {"document", {"open", page, {}, "", 1}, page},
        {"address", {"open", "http://example.com/", {}, "", 1}, "http://example.com/"},
        {"installed entry as a program", {"open", consoleEntry, {page}, "", 1}, page},
    };
    for (const bool withTerminal : {true, false}) {
        qputenv("PATH", (withTerminal ? path("term") : path("noterm")).toLocal8Bit());
        for (const bool otherHandler : {false, true}) {
            // The console handler is the only one, or comes before the viewer.
            list("config/mimeapps.list",
                 QString("[Default Applications]\ntext/html=console.desktop%1\n"
                         "x-scheme-handler/http=console.desktop%1\n")
                     .arg(otherHandler ? ";viewer.desktop" : ""));
            XdgShell s = shell();
            for (const auto& w : ways) {
                SCOPED_TRACE(std::string(w.way) + (withTerminal ? ", a terminal" : ", no terminal") +
                             (otherHandler ? ", a second handler" : ", the only handler"));
                LaunchPlan plan;
                const int rc = s.plan(w.request, plan);
                if (withTerminal) {
                    ASSERT_EQ(rc, Platform::seOk);
                    EXPECT_EQ(plan.program, terminal);
                    EXPECT_EQ(plan.arguments, QStringList({"-e", console, w.handlerTarget}));
                } else if (otherHandler && QString(w.way) != "installed entry as a program") {
                    ASSERT_EQ(rc, Platform::seOk);
                    EXPECT_EQ(plan.program, viewer);
                } else {
                    EXPECT_EQ(rc, Platform::seNoAssociation);
                }
            }
            // The program asked for the type: one that can be started, or none.
            EXPECT_EQ(s.associatedProgram(".htm"),
                      withTerminal ? consoleEntry : otherHandler ? path("home/applications/viewer.desktop") : "");
        }
    }

    // A real start: the terminal runs and starts the handler with the file.
    // The stub terminal comes first; the handlers' scripts use the system's tools.
    qputenv("PATH", (path("term") + ":/usr/bin:/bin").toLocal8Bit());
    list("config/mimeapps.list", "[Default Applications]\ntext/html=console.desktop\n");
    ASSERT_EQ(shell().execute({"open", page, {}, "", 1}), Platform::seOk);
    EXPECT_EQ(Output(console + ".out"), (page + "\n").toUtf8());
    EXPECT_EQ(Output(terminal + ".out"), QByteArray("terminal\n"));
}

TEST(ShellDirs, EnvironmentDefaultsAndRelativeEntries) {
    const QByteArray saved[] = {qgetenv("XDG_CONFIG_HOME"), qgetenv("XDG_DATA_DIRS"),
                                qgetenv("XDG_CURRENT_DESKTOP")};
    qputenv("XDG_CONFIG_HOME", "relative/config");
    qputenv("XDG_DATA_DIRS", "/a:relative:/b/");
    qputenv("XDG_CURRENT_DESKTOP", "GNOME:Unity");
    const XdgDirs d = XdgDirs::fromEnvironment();
    EXPECT_EQ(d.configHome, QDir::homePath() + "/.config");
    EXPECT_EQ(d.dataDirs, (QStringList{"/a", "/b"}));
    EXPECT_EQ(d.desktops, (QStringList{"gnome", "unity"}));
    qputenv("XDG_CONFIG_HOME", saved[0]);
    qputenv("XDG_DATA_DIRS", saved[1]);
    qputenv("XDG_CURRENT_DESKTOP", saved[2]);
}

} // namespace
