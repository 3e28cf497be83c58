// Carrying out button commands, through the shell layer's test double: what
// each command form gives the shell (file, arguments, folder, verb, window
// state), the messages of the two shell errors, the sub-menu forms and the
// menu flags.
#include "player/ButtonCommand.h"
#include "platform/Sound.h"
#include "player/DiscRoot.h"
#include "platform/ShellScripted.h"
#include "player/MenuWindow.h"
#include "player/PackageReader.h"
#include "player/Sounds.h"
#include "tests/player/PlayerTestSupport.h"
#include "tests/player/PlayerWindowTest.h"

#include <QDir>
#include <QGuiApplication>
#include <QTimer>
#include <memory>
#include <stdexcept>

using namespace RecordStream;
using PlayerTest::Autorun;
using PlayerTest::MakeMenu;
using PlayerTest::MenuBytes;
using TestSupport::WriteFile;

namespace {

const QString S = QDir::separator();

class Launch : public PlayerTest::PlayerWindowTest {
protected:
    void SetUp() override {
        QsTest::SetUp();
        Utils::AppPath = dir();
        ExeName = "Disc";
        ButtonCommand::ShowNotFoundMessage = ButtonCommand::ShowNoViewerMessage = true;
        ButtonCommand::LaunchBusy = 0;
        ButtonCommand::FindMissingTargetHook = [this](const QString& p) {
            searched << p;
            return found.isEmpty() ? p : found;
        };
        auto menu = MakeMenu(1);
        WriteFile(path("Disc"),
                  Autorun(QByteArray(32, 'P'), {{"main.qmf", MenuBytes(menu)},
                                                {"products.qmf", MenuBytes(MakeMenu(2, 200, 150, 2))},
                                                {"xyz.qmf", MenuBytes(MakeMenu(3, 200, 150, 3))}}));
        OpenPackage("Disc");
        ASSERT_EQ(BinError, 0);
        win = std::make_unique<MenuWindow>();
        win->CreateButtonControls();
        ASSERT_TRUE(win->LoadMenu("main.qmf"));
        drive = ButtonCommand::PlayerDrive();
    }
    // Button 1 gets the command, the argument and the flags, then is clicked.
    void run(const QString& command, const QString& argument = {}, qint32 maximize = 0, qint32 exitMenu = 0,
             qint32 minimize = 0) {
        MenuButton& b = win->Menu.Buttons[1];
        b.Command = command;
        b.Argument = argument;
        b.MaximizeTarget = maximize;
        b.ExitMenu = exitMenu;
        b.MinimizeMenu = minimize;
        ButtonCommand::LaunchButton(1, *win);
    }

    Platform::ScriptedShell shell;
    QStringList searched;
    QString found;
    QString drive;
};

struct ShellRow {
    const char* label;
    QString command, argument;
    qint32 maximize;
    QString file;
    QStringList arguments;
    QString folder, verb;
    int show;
};

TEST_F(Launch, CommandTable) {
    WriteFile(path("readme.txt"), "x");
    const QString A = dir();
    const QString D = drive;
    shell.associations[".htm"] = "/usr/bin/browser";
    shell.associations[".pdx"] = "/opt/viewer/pdxview";
    const ShellRow rows[] = {
        {"hidden start on the player's drive",
         "%NOPROC%%CD%:\\tools\\setup.exe",
         "",
         0,
         D + S + "tools" + S + "setup.exe",
         {},
         D + S + "tools" + S,
         "open",
         Platform::shHide},
        {"hidden start: the rest is the file name as a whole, beside the player",
         "%NOPROC%setup.exe -s",
         "-x",
         0,
         A + "setup.exe -s",
         {},
         A,
         "open",
         Platform::shHide},
        {"%noproc% is not the prefix",
         "%noproc%setup.exe",
         "",
         0,
         A + "noproc%setup.exe",
         {},
         A,
         "open",
         Platform::shNormal},
        {"% is the player's folder",
         "%docs\\manual.pdf",
         "",
         0,
         A + "docs" + S + "manual.pdf",
         {},
         A + "docs" + S,
         "open",
         Platform::shNormal},
        {"\\ is the player's drive, / stands for \\",
         "\\docs/manual.pdf",
         "",
         0,
         D + S + "docs" + S + "manual.pdf",
         {},
         D + S + "docs" + S,
         "open",
         Platform::shNormal},
        {"a folder is explored",
         "\\Data\\",
         "",
         0,
         D + S + "Data" + S,
         {},
         D + S + "Data" + S,
         "explore",
         Platform::shNormal},
        {"existing file, switch argument unquoted",
         "%readme.txt",
         "-silent",
         1,
         A + "readme.txt",
         {"-silent"},
         A,
         "open",
         Platform::shMaximized},
        {"argument with a blank is quoted",
         "%readme.txt",
         "My File.txt",
         -1,
         A + "readme.txt",
         {"My File.txt"},
         A,
         "open",
         Platform::shMaximized},
        {"%CD% in the argument, also at its end",
         "%readme.txt",
         "x=%CD%:\\setup.ini %CD%",
         2,
         A + "readme.txt",
         {"x=" + D + S + "setup.ini " + D},
         A,
         "open",
         Platform::shHide},
        {"slash and blank start keep the argument bare",
         "%readme.txt",
         "/q",
         0,
         A + "readme.txt",
         {"/q"},
         A,
         "open",
         Platform::shNormal},
        {"web address to the registered browser",
         "www.example.com",
         "ignored",
         0,
         "/usr/bin/browser",
         {"www.example.com"},
         "",
         "open",
         Platform::shNormal},
        {"http and ftp too, in any case",
         "HTTP://example.com/a b",
         "",
         0,
         "/usr/bin/browser",
         {"HTTP://example.com/a b"},
         "",
         "open",
         Platform::shNormal},
        {"mail address to the shell as it is",
         "mailto:someone@example.com",
         "",
         0,
         "mailto:someone@example.com",
         {},
         "",
         "open",
         Platform::shNormal},
        {"pdx goes to its associated program",
         "%readme.pdx",
         "",
         0,
         "/opt/viewer/pdxview",
         {A + "readme.pdx"},
         "/opt/viewer/",
         "open",
         Platform::shNormal},
        {"a path with a folder is no sub-menu; it is beside the player",
         "menus\\Products.qmf",
         "",
         0,
         A + "menus" + S + "Products.qmf",
         {},
         A + "menus" + S,
         "open",
         Platform::shNormal},
        // A disc mounted at a folder whose name holds a blank: "%CD%" names its
        // root, and the path behind it gets the platform's separators.
        {"%CD% argument names a file at the disc's root",
         "%readme.txt",
         "%CD%:\\setup.ini",
         0,
         A + "readme.txt",
         {D + S + "setup.ini"},
         A,
         "open",
         Platform::shNormal},
        // The Quick Info's example, in the form a Linux user writes.
        {"%CD% argument with forward slashes",
         "%readme.txt",
         "%CD%:/dir/doc.ext",
         0,
         A + "readme.txt",
         {D + S + "dir" + S + "doc.ext"},
         A,
         "open",
         Platform::shNormal},
        {"%CD% argument with a blank stays one argument",
         "%readme.txt",
         "%CD%:\\docs\\read me.txt",
         0,
         A + "readme.txt",
         {D + S + "docs" + S + "read me.txt"},
         A,
         "open",
         Platform::shNormal},
        {"a double quote inside an argument stays",
         "%readme.txt",
         "x\"y",
         0,
         A + "readme.txt",
         {"x\"y"},
         A,
         "open",
         Platform::shNormal},
        {"switches split at blanks, quotes group",
         "%readme.txt",
         "-o \"My File.txt\" -v %CD%:\\a.ini",
         0,
         A + "readme.txt",
         {"-o", "My File.txt", "-v", D + S + "a.ini"},
         A,
         "open",
         Platform::shNormal},
        {"arguments without %CD% keep their backslashes",
         "%readme.txt",
         "-d \\x\\y",
         0,
         A + "readme.txt",
         {"-d", "\\x\\y"},
         A,
         "open",
         Platform::shNormal},
        {"a double quote inside an address stays",
         "http://example.com/?q=\"a b\"",
         "",
         0,
         "/usr/bin/browser",
         {"http://example.com/?q=\"a b\""},
         "",
         "open",
         Platform::shNormal},
        {"hidden start: a leading \\ is on the player's drive",
         "%NOPROC%\\tools\\t.sh",
         "",
         0,
         D + S + "tools" + S + "t.sh",
         {},
         D + S + "tools" + S,
         "open",
         Platform::shHide},
    };
    for (const ShellRow& r : rows) {
        SCOPED_TRACE(r.label);
        shell.requests.clear();
        run(r.command, r.argument, r.maximize);
        ASSERT_EQ(shell.requests.size(), 1u);
        const Platform::ShellRequest& q = shell.requests[0];
        EXPECT_EQ(q.file, r.file);
        EXPECT_EQ(q.arguments, r.arguments);
        EXPECT_EQ(q.directory, r.folder);
        EXPECT_EQ(q.verb, r.verb);
        EXPECT_EQ(q.show, r.show);
        EXPECT_TRUE(box.asked.empty()) << Messages().join("|").toStdString();
        EXPECT_EQ(ButtonCommand::LaunchBusy, 0);
    }
}

// Every path a command, an argument or a sound names on the disc stays on
// it: "." and ".." are resolved and ".." at the disc's root stays there, as at
// a drive's root; a target named without a folder starts beside the player,
// in its own folder; and a mount point whose name holds a "\\" keeps it. The
// disc is a folder standing in for a mount point, with an install.sh beside
// it that must never run.
TEST_F(Launch, EveryDiscPathStaysOnTheDisc) {
    const struct {
        const char* label;
        QString command, argument;
        QString file; // below the disc's root
        QStringList arguments;
        QString folder; // below the disc's root
    } rows[] = {
        {"\\..\\install.sh stops at the disc's root", "\\..\\install.sh", "", "/install.sh", {}, "/"},
        {"a hidden start climbing from the root", "%NOPROC%\\..\\..\\install.sh", "", "/install.sh", {}, "/"},
        {"a hidden start through %CD%",
         "%NOPROC%%CD%:\\tools\\..\\..\\install.sh",
         "",
         "/install.sh",
         {},
         "/"},
        {"% and .. beside the player", "%..\\install.sh", "", "/install.sh", {}, "/"},
        {"a relative path climbing", "docs\\..\\..\\..\\install.sh", "", "/install.sh", {}, "/"},
        {"a . stays where it is", "\\tools\\.\\run.sh", "", "/tools/run.sh", {}, "/tools/"},
        {"a program without a folder starts beside the player", "rootrun.sh", "", "/rootrun.sh", {}, "/"},
        {"a hidden start without a folder too", "%NOPROC%rootrun.sh", "", "/rootrun.sh", {}, "/"},
        {"an argument from %CD% climbing",
         "rootrun.sh",
         "%CD%:\\..\\..\\setup.ini",
         "/rootrun.sh",
         {"<disc>/setup.ini"},
         "/"},
        {"switches from %CD%, each resolved",
         "rootrun.sh",
         "-a %CD%:\\x\\..\\a.ini -b %CD%:\\..\\b.ini",
         "/rootrun.sh",
         {"-a", "<disc>/a.ini", "-b", "<disc>/b.ini"},
         "/"},
        {"a blank in the command's folder and name",
         "%NOPROC%%CD%:\\my docs\\run me.sh",
         "",
         "/my docs/run me.sh",
         {},
         "/my docs/"},
    };
    // A mount point with a blank, and one whose name holds a backslash.
    for (const QString& mount : {dir() + "my disc", dir() + "my\\disc"}) {
        ASSERT_TRUE(QDir().mkpath(mount));
        WriteFile(dir() + "install.sh", "#!/bin/sh\n");
        Utils::AppPath = mount + S;
        DiscRoot::FixAt(mount);
        for (const auto& r : rows) {
            SCOPED_TRACE(QString(r.label + QStringLiteral(" on ") + mount).toStdString());
            shell.requests.clear();
            run(r.command, r.argument);
            ASSERT_EQ(shell.requests.size(), 1u);
            const Platform::ShellRequest& q = shell.requests[0];
            EXPECT_EQ(q.file, mount + r.file);
            QStringList expected = r.arguments;
            expected.replaceInStrings(QStringLiteral("<disc>"), mount);
            EXPECT_EQ(q.arguments, expected);
            EXPECT_EQ(q.directory, mount + r.folder);
        }
        // Sound files lie in the player's folder: a name never leads above it.
        WriteFile(dir() + "click.wav", "RIFF");
        EXPECT_EQ(Sounds::FindSoundFile(Utils::AppPath, {"../click.wav"}, true), QString());
        WriteFile(mount + "/click.wav", "RIFF");
        EXPECT_EQ(Sounds::FindSoundFile(Utils::AppPath, {"x/../click.wav"}, true), mount + "/click.wav");
    }
}

// A disc ejected while the menu runs (unmounted lazily, so its mount point's
// path then names a folder elsewhere) is stood in for by a folder fixed as the
// disc's root and renamed away after start, with a folder of the same name
// put in its place that holds a same-named file for every path. Each disc path
// form starts, reads and plays nothing there: a command is not found (said or
// not, as the first "err.txt" switch says), a sound falls back to the built-in
// one, a menu switch is refused; the menu stays usable.
TEST_F(Launch, AGoneDiscStaysGone) {
    const QString mount = dir() + "My Disc";
    const QByteArray program =
        Autorun(QByteArray(32, 'P'), {{"main.qmf", MenuBytes(MakeMenu(1))},
                                      {"products.qmf", MenuBytes(MakeMenu(2, 200, 150, 2))}});
    const QByteArray planted = Autorun(QByteArray(32, 'Q'), {{"main.qmf", MenuBytes(MakeMenu(1))},
                                                             {"products.qmf", MenuBytes(MakeMenu(5, 200, 150, 5))}});
    const auto fill = [&](const QByteArray& mark, const QByteArray& exe) {
        ASSERT_TRUE(QDir().mkpath(mount + "/tools"));
        for (const char* f : {"/tools/run.sh", "/setup.ini", "/found.sh", "/click.wav", "/click1.wav",
                              "/noaction.wav", "/products.wav", "/change.wav"})
            WriteFile(mount + f, mark);
        WriteFile(mount + "/Disc", exe);
    };
    fill("disc", program);
    Utils::AppPath = mount + S;
    DiscRoot::FixAt(mount);
    ButtonCommand::FindMissingTargetHook = nullptr; // the real search
    Platform::RecordingSound sound;
    LoadMenuSounds();

    const struct {
        const char* label;
        QString command, argument, started;
    } rows[] = {
        {"from the disc's root", "\\tools\\run.sh", "", "/tools/run.sh"},
        {"rootless", "tools\\run.sh", "", "/tools/run.sh"},
        {"beside the player", "%tools/run.sh", "", "/tools/run.sh"},
        {"hidden start through %CD%", "%NOPROC%%CD%:\\tools\\run.sh", "", "/tools/run.sh"},
        {"hidden start from the root", "%NOPROC%\\tools\\run.sh", "", "/tools/run.sh"},
        {"an argument through %CD%", "\\tools\\run.sh", "%CD%:\\setup.ini", "/tools/run.sh"},
        {"a missing target searched for", "\\apps\\found.sh", "", "/found.sh"},
    };
    // With the disc in place every form reaches the shell on the disc.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        shell.requests.clear();
        run(r.command, r.argument);
        ASSERT_EQ(shell.requests.size(), 1u);
        EXPECT_EQ(shell.requests[0].file, mount + r.started);
    }
    EXPECT_TRUE(box.asked.empty()) << Messages().join("|").toStdString();

    // The disc goes; the same names appear where its mount point was.
    ASSERT_TRUE(QDir().rename(mount, dir() + "ejected"));
    fill("planted", planted);
    const auto plantedPlayed = [&] {
        for (const auto& c : sound.calls)
            if (c.Data == "planted") return true;
        return false;
    };
    for (const auto& r : rows)
        for (bool say : {true, false}) {
            SCOPED_TRACE(r.label);
            SCOPED_TRACE(say);
            shell.requests.clear();
            box.asked.clear();
            sound.calls.clear();
            ButtonCommand::ShowNotFoundMessage = say;
            run(r.command, r.argument);
            EXPECT_TRUE(shell.requests.empty()) << shell.requests[0].file.toStdString();
            EXPECT_EQ(Messages(), say ? QStringList{"Test Title cannot find the specified file:\r\r" + r.command}
                                      : QStringList());
            ASSERT_FALSE(sound.calls.empty());
            EXPECT_EQ(sound.calls.back().Data, Sounds::MenuSounds[2]); // the built-in click
        }

    // No sound file of the gone disc plays, and no menu is read in its place.
    sound.calls.clear();
    box.asked.clear();
    run("*");
    run("Products.qmf");
    EXPECT_FALSE(plantedPlayed());
    EXPECT_EQ(Messages(), QStringList{"Menu could not be read."});
    EXPECT_EQ(win->CurrentMenuName, "main.qmf");
    EXPECT_EQ(win->Menu.ButtonCount, 1);
    EXPECT_TRUE(shell.requests.empty());

    // The menu stays usable: its exit button ends it.
    run("", "", 0, -1);
    EXPECT_EQ(ButtonCommand::LaunchBusy, 0);
    EXPECT_TRUE(win->Timer2->isActive());
}

TEST(LaunchHelpers, DiscPathResolvesDotsWithoutLeavingTheDisc) {
    const struct {
        const char* path;
        const char* folder;
        const char* drive;
        const char* expected;
    } rows[] = {
        {"/d/../x", "/d/p/", "/d", "/d/x"},
        {"/d/a/./b/../c", "/d/p/", "/d", "/d/a/c"},
        {"x/../../../y", "/d/p/", "/d", "/d/y"},
        {"x", "/d/p/", "/d", "/d/p/x"},
        {"/d/folder/", "/d/", "/d", "/d/folder/"},
        {"/d//a//b", "/d/", "/d", "/d/a/b"},
        {"/d/..", "/d/", "/d", "/d/"},
        {"/dx/../y", "/d/", "/d", "/y"},              // another folder that only begins like the drive
        {"/../etc/x", "/p/", "", "/etc/x"},           // the whole tree: its root stops ".."
        {"/m\\n/../x", "/m\\n/", "/m\\n", "/m\\n/x"}, // a backslash in the mount point stays
    };
    for (const auto& r : rows)
        EXPECT_EQ(ButtonCommand::DiscPath(r.path, r.folder, r.drive), QString::fromUtf8(r.expected))
            << r.path;
}

TEST_F(Launch, WebAddressWithoutBrowserGoesToTheShellBare) {
    run("www.example.com", "-x");
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].file, "www.example.com");
    EXPECT_TRUE(shell.requests[0].arguments.isEmpty());
    EXPECT_EQ(shell.requests[0].directory, "");
}

TEST_F(Launch, MissingFileIsSearchedForFoldersNever) {
    found = path("found.pdf");
    run("%missing.pdf");
    EXPECT_EQ(searched, QStringList{dir() + "missing.pdf"});
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].file, found);
    EXPECT_EQ(shell.requests[0].directory, dir());
    EXPECT_EQ(ButtonCommand::ClickPlayed, 1); // the click played before the search, once

    searched.clear();
    run("\\Data\\");
    run("www.example.com");
    EXPECT_TRUE(searched.isEmpty());
}

// A missing file and a hidden start that cannot run are both said, unless
// the first switch of "err.txt" is off; no menu flags follow either.
TEST_F(Launch, NotFoundMessageObeysItsSwitch) {
    const struct {
        int code;
        const char* command;
        const char* message;
    } rows[] = {
        {Platform::seFileNotFound, "%docs/Missing.pdf",
         "Test Title cannot find the specified file:\r\r%docs/Missing.pdf"},
        {Platform::seCannotRun, "%NOPROC%notes.sh",
         "Test Title cannot run the specified file:\r\r%NOPROC%notes.sh"},
    };
    for (const auto& r : rows)
        for (bool on : {true, false}) {
            SCOPED_TRACE(r.command);
            SCOPED_TRACE(on);
            box.asked.clear();
            ButtonCommand::ShowNotFoundMessage = on;
            shell.answer(r.code);
            run(r.command, "", 0, -1);
            if (on) {
                ASSERT_EQ(Messages(), QStringList{r.message});
                EXPECT_EQ(box.asked[0].type, Platform::mtInformation);
                EXPECT_EQ(box.asked[0].caption, "Test Title");
            } else {
                EXPECT_TRUE(box.asked.empty());
            }
            // No menu flags after a failure: the exit flag did nothing.
            EXPECT_TRUE(win->isVisible());
            EXPECT_FALSE(win->Timer2->isActive());
        }
}

TEST_F(Launch, NoViewerFallsBackToAPackagedMenu) {
    WriteFile(path("data.xyz"), "x");
    shell.answer(Platform::seNoAssociation);
    run("%data.XYZ");
    EXPECT_EQ(win->CurrentMenuName, "xyz.qmf");
    EXPECT_EQ(win->Menu.ButtonCount, 3);
    EXPECT_TRUE(box.asked.empty());

    // No such menu: the message, unless switched off.
    WriteFile(path("data.abc"), "x");
    for (bool on : {true, false}) {
        box.asked.clear();
        ButtonCommand::ShowNoViewerMessage = on;
        shell.answer(Platform::seNoAssociation);
        run("%data.abc", "", 0, -1);
        if (on) {
            ASSERT_EQ(Messages(),
                      QStringList{"You do not appear to have a suitable viewer (or version) able to open "
                                  "the file:\r\n\r\n%data.abc"});
            EXPECT_EQ(box.asked[0].type, Platform::mtWarning);
        } else {
            EXPECT_TRUE(box.asked.empty());
        }
        EXPECT_EQ(win->CurrentMenuName, "xyz.qmf");
        EXPECT_FALSE(win->Timer2->isActive());
    }
}

TEST_F(Launch, OtherShellFailuresGoOnLikeAStart) {
    shell.answer(Platform::seStartFailed);
    run("%readme", "", 0, 0, -1);
    EXPECT_TRUE(box.asked.empty());
    EXPECT_TRUE(win->windowState() & Qt::WindowMinimized);
}

TEST_F(Launch, MessageCommandThenTheExitFlag) {
    run(QStringLiteral("$Welcome\u00B6to the disc"), "", 0, -1);
    ASSERT_EQ(Messages(), QStringList{"Welcome\rto the disc"});
    EXPECT_EQ(box.asked[0].type, Platform::mtInformation);
    EXPECT_EQ(box.asked[0].caption, "Test Title");
    EXPECT_TRUE(shell.requests.empty());
    EXPECT_FALSE(win->isVisible());
    EXPECT_TRUE(win->Timer2->isActive());
    EXPECT_EQ(win->Timer2->interval(), 200);
}

TEST_F(Launch, SubMenuForms) {
    run("Products.QMF", "", 0, -1);
    EXPECT_EQ(win->CurrentMenuName, "products.qmf");
    EXPECT_EQ(win->Menu.ButtonCount, 2);
    EXPECT_TRUE(win->isVisible()); // no menu flags after a switch
    EXPECT_TRUE(shell.requests.empty());

    run("Missing.qmf");
    EXPECT_EQ(Messages(), QStringList{"Could not find menu:\rmissing.qmf"});
    EXPECT_EQ(box.asked[0].type, Platform::mtWarning);
    EXPECT_EQ(win->CurrentMenuName, "products.qmf");
}

TEST_F(Launch, NoActionAndEmptyCommands) {
    run("*", "", 0, -1);
    EXPECT_TRUE(shell.requests.empty());
    EXPECT_TRUE(win->isVisible()); // "*" applies no flags
    EXPECT_FALSE(win->Timer2->isActive());

    run("", "", 0, 0, 1);
    EXPECT_TRUE(shell.requests.empty());
    EXPECT_TRUE(win->windowState() & Qt::WindowMinimized);

    run("", "", 0, 1);
    EXPECT_FALSE(win->isVisible());
    EXPECT_TRUE(win->Timer2->isActive());
}

TEST_F(Launch, CommandUnderWayIgnoresFurtherClicks) {
    // The search lets messages run; a click arriving then is ignored.
    ButtonCommand::FindMissingTargetHook = [this](const QString& p) {
        ButtonCommand::LaunchButton(1, *win);
        return p;
    };
    run("%missing.pdf");
    EXPECT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(ButtonCommand::LaunchBusy, 0);

    // An error escaping the command still ends it.
    ButtonCommand::FindMissingTargetHook = [](const QString&) -> QString {
        throw std::runtime_error("search failed");
    };
    EXPECT_THROW(run("%missing.pdf"), std::runtime_error);
    EXPECT_EQ(ButtonCommand::LaunchBusy, 0);
}

TEST(LaunchHelpers, TextAndPathHelpers) {
    EXPECT_EQ(ButtonCommand::DecodeMessageBreaks(QStringLiteral("a\u00B6b\u00B6")), "a\rb\r");
    EXPECT_EQ(ButtonCommand::SlashesToBackslashes("a/b\\c"), "a" + S + "b" + S + "c");
}

} // namespace
