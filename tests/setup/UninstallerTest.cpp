// The uninstall in a private home: a whole install removed without a trace,
// folders the user added to kept and listed, the association line, and logs
// that are damaged or edited never costing the user a file.
#include "setup/DesktopEntries.h"
#include "setup/InstallLog.h"
#include "tests/setup/PrivateHome.h"
#include "tests/support/HangDeadline.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

using namespace TestSupport;
using namespace Setup;
using SetupTest::PrivateHome;

namespace {

QString EntryNameOf(int i) {
    return QString::fromUtf8(Shortcuts[i].caption) + ".desktop";
}

class Uninstaller : public PrivateHome {
protected:
    // A log beside a hand-made install folder.
    void writeLog(const QString& folder, const QStringList& lines) {
        QDir().mkpath(folder);
        const QStringList log =
            lines.value(0).startsWith("Setup start: ") ? lines : QStringList{"Setup start: today"} + lines;
        WriteFile(folder + "setup.log", (log.join("\r\n") + "\r\n").toUtf8());
    }
    // The installed copy's uninstall, without a line of errors, leaves the
    // home holding what it held before.
    void uninstallLeavesHomeAs(const QStringList& before) {
        page = {};
        const UninstallResult u = uninstall(installFolder());
        ASSERT_TRUE(u.ok) << u.error.toStdString();
        EXPECT_EQ(page.errors.join('\n').toStdString(), "");
        EXPECT_EQ(Tree(home).join('\n').toStdString(), before.join('\n').toStdString());
    }
    // The uninstall of the install in `installed` leaves nothing on the page
    // and everything below root exactly as Snapshot saw it before.
    void uninstallRestores(const QString& installed, const QString& root, const QStringList& before) {
        page = {};
        const UninstallResult u = uninstall(installed);
        ASSERT_TRUE(u.ok) << u.error.toStdString();
        EXPECT_EQ(page.errors.join('\n').toStdString(), "");
        EXPECT_EQ(Snapshot(root).join('\n').toStdString(), before.join('\n').toStdString());
    }
};

TEST_F(Uninstaller, TheInstalledCopyLeavesTheHomeAsItWas) {
    const struct {
        const char* label;
        bool usualHome;
        bool associate;
        bool allDesktopCopies;
    } rows[] = {
        {"usual home", true, true, false},
        {"empty home: the install made every folder", false, true, true},
        {"no association", true, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        QDir(home).removeRecursively();
        QDir().mkpath(home);
        if (r.usualHome) {
            makeUsualHome();
            WriteFile(configHome() + "/mimeapps.list", "[Default Applications]\ntext/plain=ed.desktop;\n");
        }
        const QStringList before = Tree(home);
        InstallChoices c = choices();
        c.associateMenus = r.associate;
        for (int i = 1; i <= ShortcutCount; ++i)
            c.desktopCopies[i] = r.allDesktopCopies ? Shortcuts[i].desktopAllowed : c.desktopCopies[i];
        ASSERT_TRUE(install(c).ok);
        // Settings the editor wrote later, beside itself and in its config folder.
        WriteFile(installFolder() + "Quorlin Studio Menu Editor.ini", "1\r\n");
        QDir().mkpath(configHome() + "/Quorlin Studio");
        WriteFile(configHome() + "/Quorlin Studio/Quorlin Studio Menu Editor.ini", "1\r\n");

        page = {};
        const UninstallResult u = uninstall(installFolder());
        ASSERT_TRUE(u.ok) << u.error.toStdString();
        // Without an association made, none is removed and none is reported.
        EXPECT_EQ(page.errors.join('\n').toStdString(), "");
        EXPECT_EQ(page.marks, (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(Tree(home).join('\n').toStdString(), before.join('\n').toStdString());
        if (r.usualHome) {
            EXPECT_EQ(ReadFile(configHome() + "/mimeapps.list"),
                      QByteArray("[Default Applications]\ntext/plain=ed.desktop;\n"));
        }
    }
}

TEST_F(Uninstaller, AnInstallOverAnEarlierOneRemovesBoth) {
    const struct {
        const char* label;
        bool emptyHome;
        QString secondGroup;
        bool firstAssociates, secondAssociates;
    } rows[] = {
        {"the same choices, in an empty home", true, "Quorlin Studio", true, true},
        {"another group the second time", false, "Menus", true, true},
        {"only the first associates", false, "Quorlin Studio", true, false},
        {"only the second associates", false, "Menus", false, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        QDir(home).removeRecursively();
        QDir().mkpath(home);
        if (!r.emptyHome) makeUsualHome();
        const QStringList before = Tree(home);
        InstallChoices first = choices();
        first.associateMenus = r.firstAssociates;
        for (int i = 1; i <= ShortcutCount; ++i) first.desktopCopies[i] = Shortcuts[i].desktopAllowed;
        ASSERT_TRUE(install(first).ok);
        InstallChoices second = choices();
        second.groupName = r.secondGroup;
        second.associateMenus = r.secondAssociates;
        const InstallResult again = install(second);
        ASSERT_TRUE(again.ok) << again.error.toStdString();
        // Each path is logged once.
        const QStringList log = QString::fromUtf8(ReadFile(installFolder() + "setup.log")).split("\r\n");
        QStringList paths;
        for (const QString& line : log)
            if (line.startsWith("Created ") && line.contains("): "))
                paths << line.mid(line.indexOf("): ") + 3);
        EXPECT_EQ(paths.size(), QSet<QString>(paths.begin(), paths.end()).size());

        uninstallLeavesHomeAs(before);
    }
}

TEST_F(Uninstaller, ACancelledInstallStopsAfterTheCurrentFileAndItsCopyRemovesWhatWasMade) {
    // The install asks after each file once its installed copy exists: files
    // 1 to 8, then before the entries, after each of the five entries and
    // before the association.
    const struct {
        const char* label;
        int cancelAfter;
        int filesLogged;
    } rows[] = {
        {"after the installed copy", 0, 1},
        {"after the fourth file", 3, 4},
        {"before the group's entries", 8, 8},
        {"after the second entry", 10, 8 + 4}, // with its desktop copy
        {"before the association", 14, 8 + 7 + 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        QDir(home).removeRecursively();
        QDir().mkpath(home);
        makeUsualHome();
        const QStringList before = Tree(home);
        progress = {};
        progress.cancelAfter = r.cancelAfter;
        const InstallResult result = install(choices());
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.cancelled);
        EXPECT_EQ(result.error, "Setup was cancelled. To remove what it installed so far, run \"" +
                                    installFolder() + "Quorlin Studio Software Setup\".");
        const QStringList log = QString::fromUtf8(ReadFile(installFolder() + "setup.log")).split("\r\n");
        ASSERT_GE(log.size(), 2);
        EXPECT_TRUE(log[log.size() - 2].startsWith("Setup cancelled: ")) << log[log.size() - 2].toStdString();
        EXPECT_EQ(log.filter(QRegularExpression("^Created file \\(\\d+\\): ")).size(), r.filesLogged);
        EXPECT_FALSE(log.join('\n').contains("Created association"));
        EXPECT_TRUE(ReadFile(installFolder() + "Quorlin Studio Software Setup").endsWith("INSTSTAT"));

        uninstallLeavesHomeAs(before);
    }
}

TEST_F(Uninstaller, AFailedInstallLeavesItsLogBesideItsCopySoSetupCanRunAgainAndRemoveAll) {
    // A folder holding a file of the user's, under a name the install writes,
    // stops the install there (a full disc stops it the same way).
    const struct {
        const char* label;
        QString blocker;
        QString message;
        bool logBesideCopy; // else the message cannot point at the copy
    } rows[] = {
        {"a packed file", installFolder() + "Quorlin Studio.png",
         "Cannot write \"" + installFolder() +
             "Quorlin Studio.png\": a folder of that name holds files.\n\nWritten before it stopped:\n" +
             QStringList{"Quorlin Studio Software Setup", "Quorlin Studio Menu Editor", "Sample Menu",
                         "Quorlin Studio Help.html", "Quorlin Studio Online.desktop",
                         "Quorlin Studio Menu Editor.png"}
                 .replaceInStrings(QRegularExpression("^"), installFolder())
                 .join('\n'),
         true},
        {"the group's menu", configHome() + "/menus/applications-merged/quorlin-studio-Quorlin Studio.menu",
         "Unable to save link. Cannot write \"" + configHome() +
             "/menus/applications-merged/quorlin-studio-Quorlin Studio.menu\": a folder of that name holds "
             "files.",
         true},
        {"the log's own name", installFolder() + "setup.log",
         "The install log could not be moved: Cannot write \"" + installFolder() +
             "setup.log\": a folder of that name holds files.",
         false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        QDir(home).removeRecursively();
        QDir().mkpath(home);
        makeUsualHome();
        QDir().mkpath(QFileInfo(r.blocker).path());
        const QStringList before = Tree(home);
        QDir().mkpath(r.blocker);
        WriteFile(r.blocker + "/mine", "mine");

        // The user agreed to replace it; a folder that holds files cannot be.
        InstallChoices agreed = choices();
        agreed.replaceApproved = {r.blocker};
        EXPECT_EQ(OthersFiles(agreed, SetupPlaces::fromEnvironment()), QStringList{r.blocker});
        const InstallResult failed = install(agreed);
        EXPECT_FALSE(failed.ok);
        EXPECT_FALSE(failed.cancelled);
        if (!r.logBesideCopy) {
            EXPECT_EQ(failed.error.toStdString(), r.message.toStdString());
            EXPECT_EQ(Tree(r.blocker), QStringList{"mine"});
            continue;
        }
        EXPECT_EQ(failed.error.toStdString(), (r.message + "\n\nTo remove what it installed so far, run \"" +
                                               installFolder() + "Quorlin Studio Software Setup\".")
                                                  .toStdString());
        const QStringList log = QString::fromUtf8(ReadFile(installFolder() + "setup.log")).split("\r\n");
        ASSERT_GE(log.size(), 2) << "no log beside the installed copy";
        EXPECT_TRUE(log[log.size() - 2].startsWith("Setup failed: ")) << log[log.size() - 2].toStdString();

        // The user clears the way and runs Setup again; its uninstall then
        // removes what both runs made.
        QDir(r.blocker).removeRecursively();
        const InstallResult again = install(choices());
        ASSERT_TRUE(again.ok) << again.error.toStdString();
        uninstallLeavesHomeAs(before);
    }
}

TEST_F(Uninstaller, FoldersTheUserAddedToStayAndAreListed) {
    makeUsualHome();
    ASSERT_TRUE(install(choices()).ok);
    WriteFile(groupFolder() + "Other Program.desktop", "[Desktop Entry]\n");
    QDir().mkpath(installFolder() + "buttons");
    WriteFile(installFolder() + "buttons/My Style.qstbtn", "mine");
    const UninstallResult u = uninstall(installFolder());
    ASSERT_TRUE(u.ok);
    // Deeper folders are tried first.
    EXPECT_EQ(page.errors, (QStringList{"Error Removing Folder: \"" + groupFolder() + "\"",
                                        "Error Removing Folder: \"" + dataHome() + "/Quorlin Studio 9\""}));
    EXPECT_EQ(Tree(groupFolder()), QStringList{"Other Program.desktop"});
    EXPECT_EQ(Tree(installFolder()), (QStringList{"buttons/", "buttons/My Style.qstbtn"}));
    EXPECT_EQ(page.marks, (std::vector<int>{0, 1, 2}));
}

TEST_F(Uninstaller, NestedFoldersGoChildrenFirstWhateverTheLogOrder) {
    const QString folder = dir() + "apps/Quorlin Studio 9/";
    QDir().mkpath(folder);
    writeLog(folder, {"Installation Path: " + folder, "Created folder (1): " + dir() + "apps",
                      "Created folder (2): " + folder.chopped(1)});
    ASSERT_TRUE(uninstall(folder).ok);
    EXPECT_EQ(page.errors.join('\n').toStdString(), "") << "the log records no association";
    EXPECT_FALSE(QFileInfo::exists(dir() + "apps"));
}

TEST_F(Uninstaller, ALogNamingOtherPlacesNeverCostsTheUserAFile) {
    makeUsualHome();
    ASSERT_TRUE(install(choices()).ok);
    // The user's own files, and an edited log that names them.
    const QString thesis = home + "/thesis.odt";
    WriteFile(thesis, "years of work");
    QDir().mkpath(home + "/Documents");
    QDir().mkpath(dataHome() + "/applications/Other Group");
    const QString otherEntry = dataHome() + "/applications/Other Group/Other.desktop";
    WriteFile(otherEntry, "[Desktop Entry]\n");
    const QString desktopNote = home + "/Desktop/notes.desktop";
    WriteFile(desktopNote, "[Desktop Entry]\n");
    QFile::link(home + "/Documents", installFolder() + "docs-link"); // a way out of the install folder
    WriteFile(home + "/Documents/letter.txt", "dear");
    // A file of no user's home: the test's own, never a system file (the
    // tests run as root).
    const QString foreign = dir() + "elsewhere/system.conf";
    WriteFile((QDir().mkpath(dir() + "elsewhere"), foreign), "not ours");
    const QString ours = installFolder() + "Quorlin Studio Help.html";
    const QStringList hostile = {thesis,
                                 installFolder() + "../../../thesis.odt",
                                 installFolder() + "docs-link/letter.txt",
                                 otherEntry,
                                 desktopNote,
                                 foreign,
                                 ours};
    QStringList log = {"Installation Path: " + installFolder(),
                       "Desktop directory detected as: " + home + "/"};
    for (int i = 0; i < hostile.size(); ++i) log << QString("Created file (%1): ").arg(i + 1) + hostile[i];
    log << "Created folder (1): " + home + "/Documents/"
        << "Created folder (2): " + dataHome() + "/applications/Other Group/"
        << "Created folder (3): /"
        << "Created folder (4): " + home;
    writeLog(installFolder(), log);

    ASSERT_TRUE(uninstall(installFolder()).ok);
    for (const QString& f : {thesis, home + "/Documents/letter.txt", otherEntry, desktopNote, foreign})
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ours)) << "what is ours still goes";
    for (int i = 0; i < hostile.size() - 1; ++i)
        EXPECT_TRUE(page.errors.contains("Error Deleting File: \"" + hostile[i] + '"'))
            << hostile[i].toStdString();
    EXPECT_TRUE(page.errors.contains("Error Removing Folder: \"" + home + "/Documents/\""));
    EXPECT_TRUE(QFileInfo(home + "/Documents").isDir());
    EXPECT_TRUE(QFileInfo(home).isDir());
}

TEST_F(Uninstaller, ThePlacesItMayTouchAreWorkedOutNotReadFromTheLog) {
    // An edited log names a scratch "desktop" folder and another program's
    // group with its merged menu and directory entry, each holding files
    // named like ours.
    makeUsualHome();
    ASSERT_TRUE(install(choices()).ok);
    const QString fakeDesktop = dir() + "desktop/";
    QDir().mkpath(fakeDesktop);
    const QString other = dataHome() + "/applications/Other Program/";
    QDir().mkpath(other);
    const QStringList theirs{fakeDesktop + "Sample Menu.desktop", fakeDesktop + "Quorlin Studio Help.desktop",
                             other + "Quorlin Studio Help.desktop",
                             configHome() + "/menus/applications-merged/Other Program.menu",
                             dataHome() + "/desktop-directories/Other Program.directory"};
    // Their entry starts their own program, not one of this install folder.
    for (const QString& f : theirs)
        WriteFile(f, "[Desktop Entry]\nType=Application\nExec=" + dir().toUtf8() + "other\n");
    QStringList log = LoadInstallLog(installFolder() + "setup.log");
    for (QString& line : log)
        if (line.startsWith("Desktop directory detected as:"))
            line = "Desktop directory detected as: " + fakeDesktop;
    const int files = int(std::count_if(log.begin(), log.end(),
                                        [](const QString& l) { return l.startsWith("Created file ("); }));
    const int folders = int(std::count_if(log.begin(), log.end(),
                                          [](const QString& l) { return l.startsWith("Created folder ("); }));
    for (int i = 0; i < theirs.size(); ++i) log << CreatedFileKey(files + 1 + i) + ' ' + theirs[i];
    log << CreatedFolderKey(folders + 1) + ' ' + other;
    writeLog(installFolder(), log);

    ASSERT_TRUE(uninstall(installFolder()).ok);
    for (const QString& f : theirs) {
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
        EXPECT_TRUE(page.errors.contains("Error Deleting File: \"" + f + '"')) << f.toStdString();
    }
    // What is ours still goes: the group, its menu files, the real desktop's copies.
    EXPECT_FALSE(QFileInfo::exists(groupFolder()));
    EXPECT_FALSE(QFileInfo::exists(configHome() + "/menus/applications-merged/Quorlin Studio.menu"));
    EXPECT_FALSE(QFileInfo::exists(dataHome() + "/desktop-directories/Quorlin Studio.directory"));
    EXPECT_FALSE(QFileInfo::exists(home + "/Desktop/Quorlin Studio Help.desktop"));
}

TEST_F(Uninstaller, NumberedEntriesStopAtTheFirstGapAndMatchInAnyCase) {
    const QString folder = dir() + "nine/";
    QStringList log{"Installation Path: " + folder};
    for (int n = 1; n <= 11; ++n) {
        WriteFile((QDir().mkpath(folder), folder + QString("file%1").arg(n)), "x");
        if (n == 10) continue; // no entry 10: entry 11 is never reached
        const QString key = n == 3 ? QString("CREATED FILE (3):") : CreatedFileKey(n);
        log << key + ' ' + folder + QString("file%1").arg(n);
    }
    writeLog(folder, log);
    ASSERT_TRUE(uninstall(folder).ok);
    EXPECT_EQ(Tree(folder), (QStringList{"file10", "file11"}));
}

TEST_F(Uninstaller, AMissingLogStopsBeforeAnythingIsRemoved) {
    makeUsualHome();
    ASSERT_TRUE(install(choices()).ok);
    QFile::remove(installFolder() + "setup.log");
    const QStringList before = Tree(home);
    const UninstallResult u = uninstall(installFolder());
    EXPECT_FALSE(u.ok);
    EXPECT_TRUE(u.error.contains("setup.log")) << u.error.toStdString();
    EXPECT_TRUE(page.marks.empty());
    EXPECT_EQ(Tree(home), before);
}

// Homes as users have them, links at every name the install goes through:
// the uninstall leaves everything (names, modes, link targets, contents) as
// it was, with nothing on the page.
TEST_F(Uninstaller, EveryHomeLayoutComesBackAsItWas) {
    const QString userList = "[Default Applications]\ntext/plain=ed.desktop;\n";
    enum class List { Usual, ReadOnly, LinkToNothingYet };
    const struct {
        const char* label;
        bool homeThroughLink;
        QString linkAt;     // this name under the home is a link to a folder elsewhere
        bool deleteEntries; // the user deletes the group's entries first
        List list;
    } rows[] = {
        {"plain home", false, {}, false, List::Usual},
        {"home reached through a link", true, {}, false, List::Usual},
        {"applications folder a link", false, ".local/share/applications", false, List::Usual},
        {"group folder a link", false, ".local/share/applications/Quorlin Studio", false, List::Usual},
        {"desktop a link", false, "Desktop", false, List::Usual},
        {"entries deleted before the uninstall", false, {}, true, List::Usual},
        {"home through a link, applications a link, entries deleted", true, ".local/share/applications", true,
         List::Usual},
        {"read-only associations list", false, {}, false, List::ReadOnly},
        {"associations list a link to a file not made yet", false, {}, false, List::LinkToNothingYet},
    };
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        const QString world = dir() + QString("world%1/").arg(++n);
        home = world + "home";
        if (r.homeThroughLink) {
            QDir().mkpath(world + "real-home");
            QFile::link(world + "real-home", home);
        }
        QDir().mkpath(home + "/.config");
        if (!r.linkAt.isEmpty()) {
            QDir().mkpath(world + "elsewhere/folder");
            QDir().mkpath(QFileInfo(home + '/' + r.linkAt).path());
            QFile::link(world + "elsewhere/folder", home + '/' + r.linkAt);
        }
        const QString list = home + "/.config/mimeapps.list";
        if (r.list == List::ReadOnly) {
            WriteFile(list, userList.toUtf8());
            QFile::setPermissions(list, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        } else if (r.list == List::LinkToNothingYet) {
            QDir().mkpath(world + "dotfiles");
            QFile::link(world + "dotfiles/mimeapps.list", list);
        }
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", configHome().toLocal8Bit());
        makeUsualHome();
        const QStringList before = Snapshot(world);
        const bool listWasLink = QFileInfo(list).isSymLink();
        const QFile::Permissions listMode = QFileInfo(list).permissions();

        const InstallResult installed = install(choices());
        ASSERT_TRUE(installed.ok) << installed.error.toStdString();
        EXPECT_TRUE(ReadFile(list).contains("application/x-quorlin-studio-menu=Quorlin Studio-Quorlin Studio "
                                            "Menu Editor.desktop;"));
        EXPECT_EQ(QFileInfo(list).isSymLink(), listWasLink);
        if (listMode) {
            EXPECT_EQ(QFileInfo(list).permissions(), listMode) << "the list keeps the mode it had";
        }
        if (r.deleteEntries) {
            for (int i = 1; i <= ShortcutCount; ++i) QFile::remove(groupFolder() + EntryNameOf(i));
        }

        uninstallRestores(installFolder(), world, before);
    }
}

// Two installs of ours with their own groups and folders: the type and the
// folders both use go with the last of them, in either order.
TEST_F(Uninstaller, TwoInstallsShareTheTypeAndFoldersUntilTheLastGoes) {
    for (const bool newerFirst : {true, false}) {
        SCOPED_TRACE(newerFirst ? "newer removed first" : "older removed first");
        QDir(home).removeRecursively();
        QDir().mkpath(home);
        const QStringList before = Snapshot(home);
        InstallChoices older = choices();
        InstallChoices newer = choices();
        newer.groupName = "Menus";
        newer.installPath = dataHome() + "/Menus 9/";
        ASSERT_TRUE(install(older).ok);
        ASSERT_TRUE(install(newer).ok);
        const QString package = dataHome() + "/mime/packages/quorlin-studio-menu.xml";

        page = {};
        ASSERT_TRUE(uninstall(newerFirst ? newer.installPath : older.installPath).ok);
        EXPECT_EQ(page.errors.join('\n').toStdString(), "");
        EXPECT_TRUE(QFileInfo::exists(package)) << "the other install still declares the type";
        EXPECT_TRUE(QFileInfo::exists(dataHome() + "/icons/hicolor/48x48/mimetypes/"
                                                   "application-x-quorlin-studio-menu.png"));

        uninstallRestores(newerFirst ? older.installPath : newer.installPath, home, before);
    }
}

// An install stopped at any step by a name it cannot write: its installed
// copy then restores the home exactly (the user's file that stopped it stays).
TEST_F(Uninstaller, AnInstallStoppedAtAnyStepIsRemovedWhole) {
    const QString apps = dataHome() + "/applications/Quorlin Studio/";
    const struct {
        const char* label;
        QString blocker;   // a folder holding a file of the user's under this name
        QString danglingTo; // else the associations list is a link to this path
    } rows[] = {
        {"an entry", apps + "Sample Menu.desktop", {}},
        {"the group's directory file",
         dataHome() + "/desktop-directories/quorlin-studio-Quorlin Studio.directory", {}},
        {"the group's menu", configHome() + "/menus/applications-merged/quorlin-studio-Quorlin Studio.menu", {}},
        {"the type's package", dataHome() + "/mime/packages/quorlin-studio-menu.xml", {}},
        {"the associations list", configHome() + "/mimeapps.list", {}},
        {"the associations list a link into a missing folder", {}, dir() + "gone/mimeapps.list"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        QDir(home).removeRecursively();
        QDir().mkpath(home);
        makeUsualHome();
        if (!r.blocker.isEmpty()) {
            QDir().mkpath(r.blocker);
            WriteFile(r.blocker + "/mine", "mine");
        } else {
            QFile::link(r.danglingTo, configHome() + "/mimeapps.list");
        }
        const QStringList before = Snapshot(home);
        InstallChoices c = choices();
        c.replaceApproved = {r.blocker};
        const InstallResult failed = install(c);
        ASSERT_FALSE(failed.ok);
        EXPECT_TRUE(failed.error.endsWith("Quorlin Studio Software Setup\".")) << failed.error.toStdString();

        uninstallRestores(installFolder(), home, before);
    }
}

// What a setup stopped before its log reached the install folder left: the
// next run clears its private log and the empty folders it records, so that
// run's uninstall leaves nothing; a log a running setup holds is never taken.
TEST_F(Uninstaller, WhatAStoppedSetupLeftIsClearedByTheNextRun) {
    makeUsualHome();
    const QStringList before = Snapshot(home);
    // Stopped just after it made the install folder.
    QDir().mkpath(installFolder());
    WriteFile(tempFolder() + "/quorlin-setup-AbC123.log",
              ("Setup start: today\r\nInstallation Path: " + installFolder() +
               "\r\nCreating folder: " + WithoutSlash(installFolder()) + "\r\n")
                  .toUtf8());
    // A file of that name that is not a log of ours stays.
    WriteFile(tempFolder() + "/quorlin-setup-zzzzzz.log", "not a log\r\n");
    // A running setup's private log stays while it is held.
    InstallLogWriter running;
    running.openPrivate();
    running.write("Setup start: now");
    running.write(QString("Creating folder: ") + dir() + "held");
    QDir().mkpath(dir() + "held");

    ASSERT_TRUE(install(choices()).ok);
    uninstallRestores(installFolder(), home, before);
    EXPECT_EQ(Tree(tempFolder()).filter(QRegularExpression("^quorlin-setup-.*\\.log$")),
              (QStringList{QFileInfo(running.path()).fileName(), "quorlin-setup-zzzzzz.log"}));
    EXPECT_TRUE(QFileInfo(dir() + "held").isDir());
    running.discard();
}

// Runs a setup step in a child process that ends right after its n-th log
// entry is on disk, as kill -9 ends it (nothing cleaned up). True when it
// was stopped there, false when it finished first.
bool StoppedAfterEntry(int n, const std::function<void()>& step) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int seen = 0;
        InstallLogWriter::entryWritten = [&] {
            if (++seen == n) ::_exit(9);
        };
        step();
        ::_exit(0);
    }
    QDeadlineTimer deadline(TestSupport::kHangMs);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (deadline.hasExpired()) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "the stopped setup hung";
            return false;
        }
        QThread::msleep(5); // polls a child process; no condition to wait on
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 9;
}

// A setup killed at any log entry of its install or its uninstall: a
// second run and its uninstall leave nothing of ours anywhere (home,
// temporary folder) and the user's files as they were.
TEST_F(Uninstaller, ASetupKilledAtAnyEntryIsClearedByTheNextRunAndItsUninstall) {
    const auto leavesNothing = [&](const QStringList& before) {
        const InstallResult again = install(choices());
        ASSERT_TRUE(again.ok) << again.error.toStdString();
        uninstallRestores(installFolder(), home, before);
        EXPECT_EQ(Tree(dir()).filter(QRegularExpression("(^|/)(quorlin-setup-[^/]*\\.log|\\.qs-[^/]*\\.tmp)$")),
                  QStringList());
    };
    const auto freshHome = [&] {
        QDir(home).removeRecursively();
        QDir().mkpath(home);
        WriteFile(home + "/notes.txt", "the user's");
        return Snapshot(home);
    };
    int installStops = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(QString("install killed after entry %1").arg(n).toStdString());
        const QStringList before = freshHome();
        if (!StoppedAfterEntry(n, [&] { install(choices()); })) break;
        ++installStops;
        leavesNothing(before);
    }
    EXPECT_GT(installStops, 40);
    for (int n = 1;; ++n) {
        SCOPED_TRACE(QString("uninstall killed after entry %1").arg(n).toStdString());
        const QStringList before = freshHome();
        ASSERT_TRUE(install(choices()).ok);
        if (!StoppedAfterEntry(n, [&] { uninstall(installFolder()); })) break;
        leavesNothing(before);
    }
}

TEST_F(Uninstaller, AnAssociationAlreadyGoneIsListedAndOnlyThen) {
    makeUsualHome();
    ASSERT_TRUE(install(choices()).ok);
    QFile::remove(dataHome() + "/mime/packages/quorlin-studio-menu.xml");
    QFile::remove(configHome() + "/mimeapps.list");
    QFile::remove(dataHome() + "/icons/hicolor/48x48/mimetypes/application-x-quorlin-studio-menu.png");
    ASSERT_TRUE(uninstall(installFolder()).ok);
    EXPECT_EQ(page.errors, QStringList{"Error removing file association"});
}

} // namespace

namespace {

// The deliverable setup program as the build packs it: its real payload
// installs, every entry passes the desktop's validator, and the installed
// copy's uninstall leaves the home as it was.
TEST_F(Uninstaller, TheBuiltSetupInstallsAndItsInstalledCopyRemovesAll) {
    const QString built = QStringLiteral(QS_BIN_DIR "/Quorlin Studio Software Setup");
    // The build makes it before this test (test_setup depends on it).
    ASSERT_TRUE(QFileInfo::exists(built)) << "the setup deliverable was not built";
    makeUsualHome();
    const QStringList before = Tree(home);
    InstallChoices c = choices();
    c.setupProgram = built;
    const InstallResult r = install(c);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(QFileInfo(r.samplePath).isExecutable());
    const QStringList entries = Tree(groupFolder());
    EXPECT_EQ(entries.size(), ShortcutCount);
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    for (const QString& e : entries) {
        const QByteArray text = ReadFile(groupFolder() + e);
        EXPECT_FALSE(DesktopEntries::EntryValue(text, "Icon").isEmpty()) << e.toStdString();
        if (validator.isEmpty()) continue;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(validator, {groupFolder() + e});
        ASSERT_TRUE(p.waitForFinished(TestSupport::kHangMs));
        EXPECT_EQ(p.exitCode(), 0) << e.toStdString();
        EXPECT_EQ(p.readAll().toStdString(), "") << e.toStdString() << ": no errors and no warnings";
    }
    const QString online =
        DesktopEntries::EntryValue(ReadFile(groupFolder() + "Quorlin Studio Online.desktop"), "Exec");
    EXPECT_TRUE(online.startsWith("xdg-open http")) << online.toStdString();

    const UninstallResult u = uninstall(installFolder());
    ASSERT_TRUE(u.ok) << u.error.toStdString();
    EXPECT_EQ(page.errors, QStringList());
    EXPECT_EQ(Tree(home), before);
}

} // namespace
