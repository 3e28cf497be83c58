// The install in a private home: the log's entries and order, the program
// group and its menu files, the desktop copies, the association as the
// desktop's own tools see it, refused paths, a read-only setup folder and
// missing helper programs.
#include "platform/Shell.h"
#include "setup/DesktopEntries.h"
#include "setup/InstallLog.h"
#include "tests/setup/PrivateHome.h"
#include "tests/support/HangDeadline.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestSupport;
using namespace Setup;
using SetupTest::PrivateHome;

namespace {

// Gives the log's lines without their ends. The checks use EXPECT, so a bad line end is reported
// and the caller still gets its list. The text after the last CR LF is an empty piece and is
// dropped: "a\r\nb\r\n" splits into "a", "b" and "", and gives two lines.
QStringList LogLines(const QString& path) {
    QString text = QString::fromUtf8(ReadFile(path));
    EXPECT_TRUE(text.endsWith("\r\n"));
    // remove() changes text itself, so once the CR LF pairs are gone a "\n" still found is one
    // without its CR. That is also why the file is read a second time for the split.
    EXPECT_FALSE(text.remove("\r\n").contains('\n')) << "every line ends with CR LF";
    QStringList lines = QString::fromUtf8(ReadFile(path)).split("\r\n");
    lines.removeLast();
    return lines;
}

// Output of a helper program run in the test's environment, empty on failure.
QString RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess p;
    p.start(program, args);
    // False both when the program cannot start and when it runs past the deadline. exitCode is
    // then left as the caller set it, so callers that start it at -1 can tell this from a tool
    // that ran and printed nothing.
    if (!p.waitForFinished(TestSupport::kHangMs)) return {};
    if (exitCode) *exitCode = p.exitCode();
    // Errors follow the normal output in one string, so a caller that expects "" also rules out
    // warnings.
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

// Adds nothing to the fixture; it gives the tests here their suite name, while install(),
// choices(), home and the folder helpers come from the base.
class Installer : public PrivateHome {};

TEST_F(Installer, DefaultInstallLogsEveryEntryInItsOrder) {
    makeUsualHome();
    const InstallResult r = install(choices());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QString path = installFolder();
    EXPECT_EQ(r.samplePath, path + "Sample Menu");
    // The whole sequence is compared, so a step that reports twice, out of turn or not at all
    // fails here even when the last value is 100.
    EXPECT_EQ(progress.values, (std::vector<int>{5, 20, 40, 60, 70, 75, 80, 85, 90, 100}));

    // The log is where the install is; the setup's own folder is only read.
    const QStringList log = LogLines(path + "setup.log");
    EXPECT_EQ(Tree(disc), QStringList{"Quorlin Studio Software Setup"});
    EXPECT_EQ(Tree(tempFolder()).filter(".log"), QStringList());
    // ASSERT, because log[0], last() and the mid() further down need these lines to be there.
    ASSERT_GT(log.size(), 3);
    EXPECT_TRUE(log[0].startsWith("Setup start: ")) << log[0].toStdString();
    EXPECT_TRUE(log.last().startsWith("Setup End: ")) << log.last().toStdString();

    // The first and last lines hold times and are checked by their beginnings only; everything
    // between them is built here and must match word for word. The spelling "Beggining" is part of
    // the expected text.
    QStringList expected{"Desktop directory detected as: " + home + "/Desktop/", "Installation Path: " + path,
                         "Beggining folder creation"};
    // One pass per "/" of the path after the root, and one that finds none.
    for (qsizetype k = path.indexOf('/', 1); k >= 0; k = path.indexOf('/', k + 1)) {
        // The log counts characters from 1, indexOf from 0. For "/h/Q/" the passes find k = 2 and
        // k = 4, logged as locations 3 and 5, with the folders "/h" and "/h/Q". The search starts
        // at 1 to pass over the root's own slash.
        expected << "Looking for Next Backslash in " + path << "BackSlash Location: " + QString::number(k + 1)
                 << "Looking at folder: " + path.left(k);
        // True only for the slash that ends the path (5 == 5 in the example above), so just the
        // last folder is expected to be created; those above it must already exist.
        if (k + 1 == path.size())
            expected << "Creating folder: " + path.left(k) << "Created folder (1): " + path.left(k);
    }
    // The pass that finds nothing: indexOf gives -1, and one more is 0.
    expected << "Looking for Next Backslash in " + path << "BackSlash Location: 0"
             << "Beginning File Extraction, please wait..."
             << "Created file (1): " + path + "Quorlin Studio Software Setup";
    // Number 1 went to the installed copy of the setup program, so the count goes up before each
    // use and the first payload file is 2.
    int file = 1;
    for (const auto& f : payloadFiles())
        expected << QString("Created file (%1): ").arg(++file) + path + f.name;
    expected << "File extraction complete."
             << "Created folder (2): " + groupFolder();
    // Shares the counter with the loop above, so files keep one running number through payload,
    // shortcuts and menu files. Each call takes the next number, so the calls must run in the
    // order of the log; from C++17 on, the operands of a << chain are evaluated from left to
    // right.
    const auto fileEntry = [&](const QString& p) { return QString("Created file (%1): ").arg(++file) + p; };
    expected << fileEntry(groupFolder() + "Quorlin Studio Menu Editor.desktop")
             << fileEntry(home + "/Desktop/Quorlin Studio Menu Editor.desktop")
             << fileEntry(groupFolder() + "Quorlin Studio Help.desktop")
             << fileEntry(home + "/Desktop/Quorlin Studio Help.desktop")
             << fileEntry(groupFolder() + "Sample Menu.desktop")
             << fileEntry(groupFolder() + "Quorlin Studio Software Uninstall.desktop")
             << fileEntry(groupFolder() + "Quorlin Studio Online.desktop")
             << "Created folder (3): " + dataHome() + "/desktop-directories"
             << "Created folder (4): " + configHome() + "/menus"
             << "Created folder (5): " + configHome() + "/menus/applications-merged"
             << fileEntry(dataHome() + "/desktop-directories/quorlin-studio-Quorlin Studio.directory")
             << fileEntry(configHome() + "/menus/applications-merged/quorlin-studio-Quorlin Studio.menu")
             << "Created folder (6): " + dataHome() + "/mime"
             << "Created folder (7): " + dataHome() + "/mime/packages"
             // as soon as the type's package is in place
             << "Created association: .qmf"
             << "Created folder (8): " + dataHome() + "/icons"
             << "Created folder (9): " + dataHome() + "/icons/hicolor"
             << "Created folder (10): " + dataHome() + "/icons/hicolor/48x48"
             << "Created folder (11): " + dataHome() + "/icons/hicolor/48x48/mimetypes";
    // mid() leaves out the two lines with times. Joining the lists into one string lets a failure
    // show the differing lines side by side.
    EXPECT_EQ(log.mid(1, log.size() - 2).join('\n').toStdString(), expected.join('\n').toStdString());

    // The installed copy starts as the uninstaller; the programs can run.
    EXPECT_TRUE(ReadFile(path + "Quorlin Studio Software Setup").endsWith("INSTSTAT"));
    EXPECT_TRUE(QFileInfo(path + "Quorlin Studio Menu Editor").isExecutable());
}

TEST_F(Installer, EntriesStartTheInstalledFilesAndPassTheValidator) {
    makeUsualHome();
    ASSERT_TRUE(install(choices()).ok);
    const QString path = installFolder();
    // Checks what every entry has in common, then returns the argument list a start would use.
    // Comparing parsed arguments instead of the raw Exec text leaves the quoting free, as long as
    // it reads back to the same list.
    const auto exec = [&](const QString& caption, const QStringList& files = {}) {
        const QByteArray text = ReadFile(groupFolder() + caption + ".desktop");
        EXPECT_EQ(DesktopEntries::EntryValue(text, "Name"), caption);
        const QString comment = DesktopEntries::EntryValue(text, "Comment");
        // The comment has to be longer than the caption, so an empty one or a repeat of the name
        // fails.
        EXPECT_TRUE(comment.size() > caption.size() && comment != caption) << comment.toStdString();
        EXPECT_EQ(DesktopEntries::EntryValue(text, "Type"), "Application");
        return Platform::XdgShell::execArguments(DesktopEntries::EntryValue(text, "Exec"), files, "", "", "");
    };
    // The menu file's name holds a blank and must still arrive as one argument.
    EXPECT_EQ(exec("Quorlin Studio Menu Editor", {"/m/a b.qmf"}),
              (QStringList{path + "Quorlin Studio Menu Editor", "/m/a b.qmf"}));
    EXPECT_EQ(exec("Quorlin Studio Help"), (QStringList{"xdg-open", path + "Quorlin Studio Help.html"}));
    EXPECT_EQ(exec("Sample Menu"), (QStringList{path + "Sample Menu"}));
    // The uninstaller is no program of its own: the entry starts the installed copy of Setup with
    // "/U".
    EXPECT_EQ(exec("Quorlin Studio Software Uninstall"),
              (QStringList{path + "Quorlin Studio Software Setup", "/U"}));
    EXPECT_EQ(exec("Quorlin Studio Online"),
              (QStringList{"xdg-open", "https://www.example.com/quorlin-studio"}));
    const QByteArray editor = ReadFile(groupFolder() + "Quorlin Studio Menu Editor.desktop");
    // A list value in a desktop entry ends each item with a semicolon, even a single one.
    EXPECT_EQ(DesktopEntries::EntryValue(editor, "MimeType"), "application/x-quorlin-studio-menu;");
    EXPECT_EQ(DesktopEntries::EntryValue(editor, "Icon"), path + "Quorlin Studio Menu Editor.png");
    EXPECT_EQ(DesktopEntries::EntryValue(ReadFile(groupFolder() + "Sample Menu.desktop"), "Icon"),
              path + "Quorlin Studio.png");
    EXPECT_EQ(ReadFile(home + "/Desktop/Quorlin Studio Help.desktop"),
              ReadFile(groupFolder() + "Quorlin Studio Help.desktop"));
    // Many desktops start an entry lying on the desktop only if it is marked executable.
    EXPECT_TRUE(QFileInfo(home + "/Desktop/Quorlin Studio Help.desktop").isExecutable());

    const QString menu = QString::fromUtf8(
        ReadFile(configHome() + "/menus/applications-merged/quorlin-studio-Quorlin Studio.menu"));
    // The menu refers to the .directory file by its bare name, so the two names must stay in step.
    // Programs are named by desktop file ID, in which the "/" between the group folder and the
    // file becomes "-": "Quorlin Studio/X.desktop" is "Quorlin Studio-X.desktop".
    EXPECT_TRUE(menu.contains("<Directory>quorlin-studio-Quorlin Studio.directory</Directory>"));
    EXPECT_TRUE(
        menu.contains("<Filename>Quorlin Studio-Quorlin Studio Software Uninstall.desktop</Filename>"));

    // Looked up only now, so the checks above have run even where the validator is missing and the
    // rest is skipped.
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed";
    QStringList entries;
    for (const QString& f : Tree(groupFolder())) entries << groupFolder() + f;
    entries << dataHome() + "/desktop-directories/quorlin-studio-Quorlin Studio.directory";
    // Five entries of the group and the .directory file. Without this count an empty group folder
    // would let the loop below pass with nearly nothing checked.
    ASSERT_EQ(entries.size(), 6);
    for (const QString& e : entries) {
        int rc = -1;
        const QString out = RunTool(validator, {e}, &rc);
        // Both checks are needed: a warning may come with exit code 0, and a validator that never
        // ran gives no output but leaves rc at -1.
        EXPECT_EQ(rc, 0) << e.toStdString() << out.toStdString();
        EXPECT_EQ(out.toStdString(), "") << "no errors and no warnings";
    }
}

// A folder whose name holds the characters that Exec lines quote and escape:
// GLib (gio launch) starts the programs with the right arguments, and the
// validator has nothing to say. ("%" is refused on stage 1.)
TEST_F(Installer, EntriesOfAFolderWithReservedCharactersStartThroughGLib) {
    const QString gio = QStandardPaths::findExecutable("gio");
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (gio.isEmpty() || validator.isEmpty()) GTEST_SKIP() << "gio or desktop-file-validate is missing";
    makeUsualHome();
    InstallChoices c = choices();
    // In the real path the doubled backslash is a single one, which on Linux is an ordinary
    // character of a name and not a separator.
    c.installPath = dataHome() + "/Q & $x #1 (b) ~;`y\\z/";
    ASSERT_TRUE(install(c).ok);
    // cleanPath drops the slash at the end and WithSlash puts it back, so file names can be added
    // directly.
    const QString path = WithSlash(QDir::cleanPath(c.installPath));
    for (const QString& e : Tree(groupFolder())) {
        int rc = -1;
        EXPECT_EQ(RunTool(validator, {groupFolder() + e}, &rc).toStdString(), "") << e.toStdString();
        EXPECT_EQ(rc, 0) << e.toStdString();
    }
    const QString menuFile = home + "/My Menu.qmf";
    WriteFile(menuFile, "menu");
    const struct {
        const char* entry;
        const char* program;
        QStringList files;
    } rows[] = {
        {"Quorlin Studio Menu Editor", "Quorlin Studio Menu Editor", {menuFile}},
        {"Sample Menu", "Sample Menu", {}},
    };
    // One entry is started with a file and one without, so both the filled and the empty file
    // argument are seen. The Sample Menu row must give one line only, with no empty argument after
    // it.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.entry);
        // The note goes to the scratch folder, not beside the program, because its path stands in
        // single quotes in the shell script and must not bring the reserved characters along.
        const QString ran = dir() + "ran";
        // Otherwise the second row could pass on what the first one left.
        QFile::remove(ran);
        // The installed program, replaced by one that notes how it was started.
        WriteFile(path + r.program, ("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + ran + "'\n").toUtf8());
        QFile::setPermissions(path + r.program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        int rc = -1;
        const QString out =
            RunTool(gio, QStringList{"launch", groupFolder() + r.entry + ".desktop"} + r.files, &rc);
        EXPECT_EQ(rc, 0) << out.toStdString();
        // With no program started, the wait below would only run out its ten seconds.
        if (rc != 0) continue;
        // gio returns without waiting for the program it started. The size is tested, not the
        // existence, because the shell creates the file empty before printf writes to it. A new
        // QFileInfo on each try avoids a remembered size.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(ran).size() > 0, 10000);
        // The script writes its own path and then each argument on a line of its own, so a path
        // split at a blank would show as extra lines.
        EXPECT_EQ(QString::fromUtf8(ReadFile(ran)),
                  (QStringList{path + r.program} + r.files).join('\n') + '\n');
    }
}

TEST_F(Installer, TheDesktopsToolsSeeTheAssociation) {
    makeUsualHome();
    ASSERT_TRUE(install(choices()).ok);
    // The ending is in capitals, so the type has to be found whatever its case.
    const QString menuFile = home + "/My Menu.QMF";
    // The length is given by hand: two control bytes and the twelve characters of " binary menu"
    // make 14. The control bytes keep the content from passing for plain text.
    WriteFile(menuFile, QByteArray("\x01\x02 binary menu", 14));
    if (QStandardPaths::findExecutable("xdg-mime").isEmpty()) GTEST_SKIP() << "xdg-utils are not installed";
    // xdg-mime asks GLib's gio for a file's type on this desktop.
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    EXPECT_EQ(RunTool("xdg-mime", {"query", "filetype", menuFile}), "application/x-quorlin-studio-menu");
    // xdg-mime answers with the desktop file ID, group folder and file name joined by "-", where
    // our own shell layer below gives the full path.
    EXPECT_EQ(RunTool("xdg-mime", {"query", "default", "application/x-quorlin-studio-menu"}),
              "Quorlin Studio-Quorlin Studio Menu Editor.desktop");
    // The same question with no desktop named must get the same answer, so the association does
    // not hang on one desktop's tools.
    qunsetenv("XDG_CURRENT_DESKTOP");
    EXPECT_EQ(RunTool("xdg-mime", {"query", "default", "application/x-quorlin-studio-menu"}),
              "Quorlin Studio-Quorlin Studio Menu Editor.desktop");
    // And our own shell layer opens such a file with the installed editor.
    Platform::XdgShell shell;
    EXPECT_EQ(shell.defaultEntryFor("application/x-quorlin-studio-menu"),
              groupFolder() + "Quorlin Studio Menu Editor.desktop");
}

// Looks at each place the association would leave a trace: type package, icons, the user's
// defaults, the type cache, the editor's entry and the log. The editor's entry itself is still
// installed, only without a MimeType.
TEST_F(Installer, AnUntickedAssociationTouchesNothingOfIt) {
    makeUsualHome();
    InstallChoices c = choices();
    c.associateMenus = false;
    ASSERT_TRUE(install(c).ok);
    EXPECT_FALSE(QFileInfo::exists(dataHome() + "/mime"));
    EXPECT_FALSE(QFileInfo::exists(dataHome() + "/icons"));
    EXPECT_FALSE(QFileInfo::exists(configHome() + "/mimeapps.list"));
    EXPECT_FALSE(QFileInfo::exists(dataHome() + "/applications/mimeinfo.cache"));
    EXPECT_EQ(DesktopEntries::EntryValue(ReadFile(groupFolder() + "Quorlin Studio Menu Editor.desktop"),
                                         "MimeType"),
              "");
    // The lower-case word is enough, since the line it would find reads "Created association:
    // .qmf".
    EXPECT_FALSE(ReadFile(installFolder() + "setup.log").contains("association"));
}

TEST_F(Installer, DesktopCopiesFollowTheTicksAndTheDesktopFolder) {
    const struct {
        const char* label;
        bool tickAll;
        const char* userDirs; // user-dirs.dirs, empty for none
        QString desktop;
        QStringList copies;
    } rows[] = {
        {"defaults",
         false,
         "",
         "Desktop",
         {"Quorlin Studio Help.desktop", "Quorlin Studio Menu Editor.desktop"}},
        {"all ticked: never the uninstaller",
         true,
         "",
         "Desktop",
         {"Quorlin Studio Help.desktop", "Quorlin Studio Menu Editor.desktop",
          "Quorlin Studio Online.desktop", "Sample Menu.desktop"}},
        {"the user's own desktop folder",
         false,
         "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n",
         "Schreibtisch",
         {"Quorlin Studio Help.desktop", "Quorlin Studio Menu Editor.desktop"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        // Copies left by the row before would otherwise be counted in this one.
        QDir(home).removeRecursively();
        makeUsualHome();
        QDir().mkpath(home + "/" + r.desktop);
        // Tests the first character, so the empty string means no user-dirs.dirs is written and
        // the desktop folder has to come from the default.
        if (*r.userDirs) WriteFile(configHome() + "/user-dirs.dirs", r.userDirs);
        InstallChoices c = choices();
        // Shortcuts are numbered from 1. With tickAll false each keeps the default from choices(),
        // so the first and third rows test those defaults.
        for (int i = 1; i <= ShortcutCount; ++i) c.desktopCopies[i] = r.tickAll || c.desktopCopies[i];
        c.desktopCopies[4] = r.tickAll; // the wizard never ticks it; the install must not copy it anyway
        ASSERT_TRUE(install(c).ok);
        // The full listing is compared, so one copy too many fails like a missing one. The
        // expected names stand in alphabetical order, not in the order the install makes them.
        EXPECT_EQ(Tree(home + "/" + r.desktop), r.copies);
        for (const QString& f : r.copies)
            EXPECT_TRUE(QFileInfo(home + "/" + r.desktop + "/" + f).isExecutable());
    }
}

TEST_F(Installer, PathsThatAreNotAbsoluteAreRefusedAndTheLogEndsThere) {
    // One path with no leading slash, one with two, in the form of a network share, and one with
    // "~", which only a shell would expand; here it is just a relative name. All three get the
    // same message.
    for (const char* entered : {"relative/Quorlin Studio", "//server/share/Quorlin Studio", "~/Quorlin"}) {
        SCOPED_TRACE(entered);
        InstallChoices c = choices();
        c.installPath = entered;
        // makeUsualHome() is not called in this test, so the home must be empty after the refusal.
        const InstallResult r = install(c);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, "Invalid installation path entered.");
        // Nothing was made, so no log is left either.
        EXPECT_EQ(Tree(home), QStringList());
        EXPECT_EQ(Tree(disc), QStringList{"Quorlin Studio Software Setup"});
        EXPECT_EQ(Tree(tempFolder()).filter(".log"), QStringList());
    }
}

TEST_F(Installer, AFailedStepEndsTheInstallWithTheLogSoFar) {
    makeUsualHome();
    // A plain file in the middle of the path makes creating the folder fail for every user. A
    // folder without write rights would not stop root.
    WriteFile(dataHome() + "/blocker", "a file where a folder should go");
    InstallChoices c = choices();
    c.installPath = dataHome() + "/blocker/Quorlin Studio 9";
    // Taken after the blocker is written, so it belongs to the state that must come back
    // unchanged.
    const QStringList before = Snapshot(home);
    const InstallResult r = install(c);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(
        r.error.toStdString(),
        ("The folder \"" + dataHome() + "/blocker/Quorlin Studio 9\" could not be created.").toStdString());
    // Nothing was made: the log, still private, goes too.
    EXPECT_EQ(Snapshot(home), before);
    EXPECT_EQ(Tree(tempFolder()).filter(".log"), QStringList());
}

// A small file system of its own, mounted in the scratch folder (root only).
class SmallDisc {
public:
    // A mount that fails is not an error here: the result is kept, and the caller asks mounted()
    // and skips its test.
    explicit SmallDisc(const QString& folder, const char* size) : folder_(folder) {
        QDir().mkpath(folder);
        QProcess p;
        p.start("mount", {"-t", "tmpfs", "-o", QString("size=") + size, "tmpfs", folder});
        // waitForFinished is also false when mount cannot be started. The exit code counts only
        // after a normal exit, so that is asked first.
        mounted_ = p.waitForFinished(TestSupport::kHangMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    // Unmounts only what this object mounted. Files opened on the disc must be closed by then, or
    // umount finds it busy.
    ~SmallDisc() {
        if (!mounted_) return;
        QProcess p;
        p.start("umount", {folder_});
        p.waitForFinished(TestSupport::kHangMs);
    }
    bool mounted() const { return mounted_; }

private:
    QString folder_;
    bool mounted_ = false;
};

// Fills the disc at two points: during extraction, where the second payload file does not fit, and
// at the first menu entry, when the program files are already on another disc. Both messages name
// the file that failed and tell how to remove what was installed.
TEST_F(Installer, AFullDiscSaysSo) {
    const QString advice = "Free some space or choose another folder, then run Setup again.";
    // The installed copy was written before the disc filled up: its log goes
    // beside it (the failed file's room is free again), so it can undo the rest.
    const auto removal = [](const QString& folder) {
        return "\n\nTo remove what it installed so far, run \"" + folder + "Quorlin Studio Software Setup\".";
    };
    // The first row's message lists the files written before the failure. The setup copy is among
    // them on a 256k disc, so that copy cannot be carrying the 600 KB payload file.
    const struct {
        const char* label;
        QString mountAt;
        QString message;
    } rows[] = {
        {"the install folder's disc", dir() + "small",
         "The disc is full: \"" + dir() + "small/Quorlin Studio 9/Big Data\" could not be written. " +
             advice + "\n\nWritten before it stopped:\n" + dir() +
             "small/Quorlin Studio 9/Quorlin Studio Software Setup\n" + dir() +
             "small/Quorlin Studio 9/Quorlin Studio Menu Editor" +
             removal(dir() + "small/Quorlin Studio 9/")},
        {"the menu's disc", dataHome() + "/applications",
         "The disc is full: \"" + groupFolder() +
             "Quorlin Studio Menu Editor.desktop\" could not be written. " + advice +
             removal(installFolder())},
    };
    // A payload file larger than the small disc, that does not compress.
    QByteArray big(600 * 1024, '\0');
    // A fixed start value gives the same bytes on every run. The unsigned product wraps at 32
    // bits, and the top eight bits are taken because the low ones repeat after a short cycle. The
    // first step gives 3554416254, whose top byte is 211.
    quint32 x = 12345;
    for (char& c : big) c = char((x = x * 1103515245u + 12345u) >> 24);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        QDir(home).removeRecursively();
        makeUsualHome();
        // Made after the home is rebuilt, since the second row mounts inside it. It is unmounted
        // at the end of the pass, before the next pass clears the home; a mount point still in use
        // could not be removed.
        SmallDisc small(r.mountAt, "256k");
        if (!small.mounted()) GTEST_SKIP() << "no small file system can be mounted here";
        auto files = payloadFiles();
        // Placed second, so one payload file is written before the disc runs out. That is the Menu
        // Editor named in the first row's message.
        files.insert(files.begin() + 1, {"Big Data", big});
        WriteFile(setupProgram, Payload::BuildSetupFile(program, "Quorlin Studio Software Setup", files));
        // Whatever else is on the small disc, it is full.
        QFile filler(r.mountAt + "/filler");
        // Unbuffered, so each write reports what the disc really took. With a buffer, the loop
        // below could count bytes that never arrived.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Only the menu's disc is filled up beforehand, until a write no longer takes its 512
        // bytes. In the first row the filler stays empty and "Big Data", 614400 bytes against
        // 262144, does the filling.
        if (r.mountAt != dir() + "small")
            while (filler.write(QByteArray(512, 'f')) == 512) {
            }
        filler.close();
        InstallChoices c = choices();
        // In the second row the install folder stays where it was, off the small disc, so
        // extraction succeeds and the menu entry is the first thing to fail.
        if (r.mountAt == dir() + "small") c.installPath = dir() + "small/Quorlin Studio 9";
        const InstallResult result = install(c);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error.toStdString(), r.message.toStdString());
    }
}

TEST_F(Installer, ASetupFolderThatCannotTakeTheLogStillInstallsWithItsLog) {
    makeUsualHome();
    InstallChoices c = choices();
    c.setupFolder = dir() + "read-only disc/"; // no such folder: the log cannot be made there
    const InstallResult r = install(c);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QStringList log = LogLines(installFolder() + "setup.log");
    EXPECT_TRUE(log.first().startsWith("Setup start: "));
    EXPECT_TRUE(log.last().startsWith("Setup End: "));
    // The missing folder must not be created just to hold a log.
    EXPECT_FALSE(QFileInfo::exists(dir() + "read-only disc"));
}

// The desktop's associations file as a user may have it: a link to a file
// kept elsewhere (as dotfile managers keep it) stays a link and its target gets
// our line beside the user's; a pipe is never waited on: the install says it
// could not read it.
TEST_F(Installer, TheAssociationsFileKeepsItsLinkAndIsNeverWaitedOn) {
    const QString list = configHome() + "/mimeapps.list";
    const QString outside = dir() + "kept-elsewhere.list";
    // The home is rebuilt for each pass, but the outside file lies beside it and is written
    // afresh, so both passes start from the same user line.
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link" : "a pipe");
        QDir(home).removeRecursively();
        makeUsualHome();
        WriteFile(outside, "[Default Applications]\ntext/plain=ed.desktop;\n");
        const QByteArray name = QFile::encodeName(list);
        if (link)
            ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), name.constData()), 0);
        else
            ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
        const InstallResult r = install(choices());
        if (link) {
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            // Writing a new file and renaming it over this name would replace the link and leave
            // the user's kept file without the new line.
            EXPECT_TRUE(QFileInfo(list).isSymLink());
            EXPECT_TRUE(ReadFile(outside).contains("text/plain=ed.desktop;"));
            EXPECT_TRUE(ReadFile(outside).contains("application/x-quorlin-studio-menu="));
        } else {
            // Nothing points at the outside file in this pass, so it must hold just what was
            // written above.
            EXPECT_EQ(ReadFile(outside), "[Default Applications]\ntext/plain=ed.desktop;\n");
            // Unlike a missing helper program, an associations file that cannot be read fails the
            // install, and the message names the file.
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.error.contains(list)) << r.error.toStdString();
        }
    }
}

TEST_F(Installer, MissingHelperProgramsNeverFailTheInstall) {
    makeUsualHome();
    // Changes this process's own PATH, which Setup searches for its helpers and hands on to the
    // programs it starts.
    qputenv("PATH", (dir() + "empty-bin").toLocal8Bit()); // no xdg-user-dir, no update-* programs
    const InstallResult r = install(choices());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(home + "/Desktop/Quorlin Studio Menu Editor.desktop"))
        << "~/Desktop by default";
    EXPECT_TRUE(QFileInfo::exists(dataHome() + "/mime/packages/quorlin-studio-menu.xml"));
    // The default is set although no xdg-mime can be found, so the install has to write this line
    // itself.
    EXPECT_TRUE(
        ReadFile(configHome() + "/mimeapps.list")
            .contains(
                "application/x-quorlin-studio-menu=Quorlin Studio-Quorlin Studio Menu Editor.desktop;"));
    EXPECT_TRUE(ReadFile(installFolder() + "setup.log").contains("Created association: .qmf"));
}

} // namespace

namespace {

TEST_F(Installer, AGroupNameThatIsNotOneFolderNeverPlacesEntriesElsewhere) {
    // Taken as paths below "applications", ".." and "a/../../b" lead out of it, to the data folder
    // and to "b" inside that, while "." and the empty name mean "applications" itself.
    for (const char* group : {"..", ".", "a/../../b", ""}) {
        SCOPED_TRACE(group);
        QDir(home).removeRecursively();
        makeUsualHome();
        InstallChoices c = choices();
        c.groupName = group;
        EXPECT_FALSE(install(c).ok);
        // Catches entries put straight into "applications" by "." or the empty name; the next
        // check catches the editor's entry one level up, where ".." would put it.
        EXPECT_EQ(Tree(dataHome() + "/applications"), QStringList());
        EXPECT_FALSE(QFileInfo::exists(dataHome() + "/Quorlin Studio Menu Editor.desktop"));
    }
}

} // namespace

namespace {

TEST_F(Installer, LinksUnderTheNamesItWritesAreReplacedNeverWrittenThrough) {
    // A link under each kind of name the install writes (install folder, group
    // folder, desktop, menu files) points at a scratch file of the user's.
    makeUsualHome();
    const QString scratch = dir() + "scratch.txt";
    WriteFile(scratch, "the user's file");
    // No execute right to begin with, so setting one through a link would show in the check of the
    // rights at the end.
    QFile::setPermissions(scratch, QFile::ReadOwner | QFile::WriteOwner);
    // These folders are made by the install otherwise; here they must exist first so the links can
    // be placed in them.
    QDir().mkpath(installFolder());
    QDir().mkpath(groupFolder());
    QDir().mkpath(dataHome() + "/desktop-directories");
    QDir().mkpath(configHome() + "/menus/applications-merged");
    const QStringList links{installFolder() + "Sample Menu",
                            installFolder() + "Quorlin Studio Software Setup",
                            groupFolder() + "Sample Menu.desktop",
                            home + "/Desktop/Quorlin Studio Help.desktop",
                            dataHome() + "/desktop-directories/quorlin-studio-Quorlin Studio.directory",
                            configHome() + "/menus/applications-merged/quorlin-studio-Quorlin Studio.menu"};
    for (const QString& l : links) ASSERT_TRUE(QFile::link(scratch, l)) << l.toStdString();

    // Links are not Setup's: it asks about them, and without the user's word
    // the install stops before it writes anything.
    QStringList expected = links;
    // Both lists are sorted because the order in which the files are found does not matter.
    // Comparing them whole also shows a file reported without need.
    expected.sort();
    QStringList others = OthersFiles(choices(), SetupPlaces::fromEnvironment());
    others.sort();
    EXPECT_EQ(others, expected);
    // Taken with the links in place, so the refused install must leave them as links too.
    const QStringList before = Snapshot(home);
    const InstallResult refused = install(choices());
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.startsWith("Setup did not replace these files, which it did not make:"))
        << refused.error.toStdString();
    EXPECT_EQ(Snapshot(home), before);

    InstallChoices agreed = choices();
    // The approval names each path, and all six are given; the choices are otherwise the same as
    // in the refused install.
    agreed.replaceApproved = links;
    const InstallResult r = install(agreed);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(ReadFile(scratch), "the user's file");
    // The mask keeps the owner, group and other bits and drops Qt's 0x0700 group, which tells what
    // the current user may do and would make a plain comparison fail.
    EXPECT_EQ(QFileInfo(scratch).permissions() & QFile::Permissions(0x7077),
              QFile::ReadOwner | QFile::WriteOwner);
    for (const QString& l : links) {
        // isFile() follows links and would be true for a link to the scratch file, so the link
        // check has to come with it.
        EXPECT_FALSE(QFileInfo(l).isSymLink()) << l.toStdString();
        EXPECT_TRUE(QFileInfo(l).isFile()) << l.toStdString();
    }
    // The file that took the link's place still gets its execute right, as in an install that
    // finds nothing in the way.
    EXPECT_TRUE(QFileInfo(installFolder() + "Sample Menu").isExecutable());
    EXPECT_EQ(ReadFile(home + "/Desktop/Quorlin Studio Help.desktop"),
              ReadFile(groupFolder() + "Quorlin Studio Help.desktop"));
}

} // namespace
