// The real wizard with the real install and uninstall in a scratch home, the
// whole home compared before and after: the setup touches only what it made,
// asks before it replaces anything else, and says what it could not do.
#include "setup/FileAssociation.h"
#include "setup/InstallLog.h"
#include "setup/SetupPaths.h"
#include "setup/SetupWizard.h"
#include "tests/setup/PrivateHome.h"
#include "tests/support/HangDeadline.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace TestSupport;
using namespace Setup;
using SetupTest::PrivateHome;

namespace {

// While it lives, a test run by root acts as an ordinary user ("nobody"),
// whom file modes bind.
class OrdinaryUser {
public:
    explicit OrdinaryUser(bool wanted) : active_(wanted && ::geteuid() == 0) {
        if (active_) {
            EXPECT_EQ(::setegid(65534), 0);
            EXPECT_EQ(::seteuid(65534), 0);
        }
    }
    ~OrdinaryUser() {
        if (active_) {
            EXPECT_EQ(::seteuid(0), 0);
            EXPECT_EQ(::setegid(0), 0);
        }
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

private:
    bool active_;
};

// Answers the question that starts with `words` as Enter would (through
// `enter`), every other box from the scripted box, which records them all.
class EnterAtQuestion final : public Platform::MessageBox {
public:
    using Answer = std::function<int(const Platform::MessageRequest&)>;
    EnterAtQuestion(Platform::ScriptedMessageBox& scripted, Answer enter, QString words)
        : scripted_(scripted), enter_(std::move(enter)), words_(std::move(words)) {}
    int show(const Platform::MessageRequest& q) override {
        const int answer = scripted_.show(q);
        return q.text.startsWith(words_) ? enter_(q) : answer;
    }

private:
    Platform::ScriptedMessageBox& scripted_;
    Answer enter_;
    QString words_;
};

class WizardInHome : public PrivateHome {
protected:
    void SetUp() override {
        PrivateHome::SetUp();
        setInstallActions(&actions);
    }
    void TearDown() override {
        setInstallActions(nullptr);
        PrivateHome::TearDown();
    }

    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    // Walks the wizard of the setup program through stages 1 to 5 with the
    // folder and group given, the other choices at their defaults. Returns
    // the stage it ends on (6 when the install completed).
    int installThroughWizard(const QString& folder, const QString& group = "Quorlin Studio",
                             const QString& program = {}) {
        SetupWizard w(program.isEmpty() ? setupProgram : program);
        w.show();
        click(w.Command2000);
        w.Text1->setText(folder);
        click(w.Command2000);
        if (w.CurrentStage != 2) return w.CurrentStage;
        // An existing group is picked from the list, as the user does.
        if (QListWidgetItem* item = w.List1->findItems(group, Qt::MatchExactly).value(0)) {
            w.List1->scrollToItem(item);
            QTest::mouseClick(w.List1->viewport(), Qt::LeftButton, {},
                              w.List1->visualItemRect(item).center());
        } else {
            w.Text2->setText(group);
        }
        EXPECT_EQ(w.Text2->text(), group);
        for (int stage = 3; stage <= 5; ++stage) {
            click(w.Command2000);
            if (w.CurrentStage != stage) break;
        }
        if (w.CurrentStage == 6) {
            // The done page closes with its button (and with Esc: the wizard test).
            EXPECT_TRUE(w.Command1->isEnabled());
            click(w.Command1);
            EXPECT_FALSE(w.isVisible());
        }
        return w.CurrentStage;
    }

    // The installed copy in folder, confirmed; returns its list of what it
    // could not remove.
    QString uninstallThroughWizard(const QString& folder) {
        SetupWizard u(folder + "Quorlin Studio Software Setup");
        EXPECT_TRUE(u.UninstallMode);
        u.show();
        click(u.Command2000); // unscripted: Yes
        EXPECT_EQ(u.CurrentStage, 7);
        EXPECT_EQ(u.Command1->text(), "&Close");
        EXPECT_NE(u.lblUninstallTasks->text(), "Setup is performing the requested tasks...");
        return u.Memo1->toPlainText();
    }

    QString folderA() const { return dataHome() + "/Quorlin Studio 9/"; }
    QString folderB() const { return home + "/Programs/Quorlin Studio Copy/"; }

    InstalledActions actions;
};

// Another program's group, picked from the wizard's list: its entry, merged
// menu and directory entry are never replaced or removed.
TEST_F(WizardInHome, AnotherProgramsGroupStaysByteForByte) {
    makeUsualHome();
    const QStringList foos{dataHome() + "/applications/Foo/foo-tool.desktop",
                           configHome() + "/menus/applications-merged/Foo.menu",
                           dataHome() + "/desktop-directories/Foo.directory"};
    WriteFile(foos[0], "[Desktop Entry]\nType=Application\nName=Foo Tool\nExec=/opt/foo/tool\n");
    WriteFile((QDir().mkpath(configHome() + "/menus/applications-merged"), foos[1]),
              "<Menu><Name>Applications</Name><Menu><Name>Foo</Name></Menu></Menu>\n");
    WriteFile((QDir().mkpath(dataHome() + "/desktop-directories"), foos[2]),
              "[Desktop Entry]\nType=Directory\nName=Foo\n");
    const QStringList before = Snapshot(home);
    QStringList theirs;
    for (const QString& f : foos) theirs << ReadFile(f).toHex();

    ASSERT_EQ(installThroughWizard(folderA(), "Foo"), 6) << box.lastText().toStdString();
    for (int i = 0; i < foos.size(); ++i)
        EXPECT_EQ(ReadFile(foos[i]).toHex(), theirs[i]) << foos[i].toStdString();
    EXPECT_TRUE(QFileInfo::exists(dataHome() + "/applications/Foo/Quorlin Studio Menu Editor.desktop"));
    EXPECT_EQ(uninstallThroughWizard(folderA()), "");
    EXPECT_EQ(Snapshot(home), before);
}

// Files of the user's under names the setup writes: the setup's own folder
// is only read, and the install asks before it replaces anything in the
// chosen folder.
TEST_F(WizardInHome, TheUsersOwnFilesAreAskedAboutAndNeverReplacedSilently) {
    makeUsualHome();
    // Another installer's log beside the setup program.
    WriteFile(disc + "setup.log", "another installer's log\r\n");
    const QStringList discBefore = Snapshot(disc);
    const QStringList before = Snapshot(home);
    ASSERT_EQ(installThroughWizard(folderA()), 6);
    EXPECT_EQ(Snapshot(disc), discBefore);
    EXPECT_EQ(uninstallThroughWizard(folderA()), "");
    EXPECT_EQ(Snapshot(home), before);
    EXPECT_EQ(Snapshot(disc), discBefore);

    // The user's own "setup.log" and "Sample Menu" in the folder chosen.
    WriteFile((QDir().mkpath(folderB()), folderB() + "setup.log"), "my notes\n");
    WriteFile(folderB() + "Sample Menu", "my menu\n");
    const QStringList mine = Snapshot(home);
    box.asked.clear();
    box.answer(Platform::mrNo);
    EXPECT_EQ(installThroughWizard(folderB()), 4) << "No goes back to the choices";
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].text,
              "These files are in the way of the install, and Setup did not make them:\n\n" + folderB() +
                  "setup.log\n" + folderB() +
                  "Sample Menu\n\nReplace them? Choose No to go back and change your choices.");
    EXPECT_EQ(Snapshot(home), mine);
    // Yes replaces them, and only then.
    box.answer(Platform::mrYes);
    ASSERT_EQ(installThroughWizard(folderB()), 6);
    EXPECT_EQ(ReadFile(folderB() + "Sample Menu"), "#!/bin/sh\nexit 0\n");
}

// Both questions about the user's files have No as their default button:
// Enter, which is Next on every stage, answers them by keeping the files.
TEST_F(WizardInHome, EnterAtTheQuestionsAboutTheUsersFilesKeepsThem) {
    makeUsualHome();
    WriteFile((QDir().mkpath(folderB()), folderB() + "Sample Menu"), "my menu\n");
    WriteFile(disc + "Sample Menu", "my menu beside the setup\n");
    const QStringList homeBefore = Snapshot(home);
    // The answer Enter gives: the default button among those shown in the
    // order OK, Yes, No, Cancel (the Qt box's own default, Yes, when none).
    const auto enter = [](const Platform::MessageRequest& r) {
        std::vector<int> shown;
        for (const auto& [flag, result] :
             {std::pair{Platform::mbOK, Platform::mrOk}, std::pair{Platform::mbYes, Platform::mrYes},
              std::pair{Platform::mbNo, Platform::mrNo}, std::pair{Platform::mbCancel, Platform::mrCancel}})
            if (r.buttons & flag) shown.push_back(result);
        return r.defaultIndex >= 0 && r.defaultIndex < int(shown.size()) ? shown[size_t(r.defaultIndex)]
                                                                         : Platform::mrYes;
    };
    const struct {
        const char* question;
        std::function<void()> ask; // asks it, answering the question with Enter
        QString words;
    } rows[] = {
        {"files in the way of the install",
         [&] {
             box.answer(Platform::mrNo); // replaced below by Enter's answer
             EXPECT_EQ(installThroughWizard(folderB()), 4) << "No goes back to the choices";
         },
         "These files are in the way of the install"},
        {"files already beside the setup (Extract Only)",
         [&] {
             SetupWizard w(setupProgram);
             w.show();
             w.Timer1Timer();
             box.answer(Platform::mrYes); // "extract without installing?"
             box.answer(Platform::mrNo);  // replaced below by Enter's answer
             click(w.Button2);
         },
         "These files are already in"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.question);
        box.asked.clear();
        box.script.clear();
        EnterAtQuestion enterBox(box, enter, r.words);
        Platform::setMessageBox(&enterBox);
        r.ask();
        Platform::setMessageBox(&box);
        const auto question = std::find_if(box.asked.begin(), box.asked.end(),
                                           [&](const auto& q) { return q.text.startsWith(r.words); });
        ASSERT_NE(question, box.asked.end());
        EXPECT_EQ(question->buttons, Platform::mbYesNoCancel);
        EXPECT_EQ(enter(*question), Platform::mrNo);
        EXPECT_EQ(Snapshot(home), homeBefore);
        EXPECT_EQ(ReadFile(disc + "Sample Menu"), "my menu beside the setup\n");
    }
    EXPECT_EQ(ReadFile(folderB() + "Sample Menu"), "my menu\n");
}

TEST_F(WizardInHome, ExtractOnlyListsTheFilesThereAndAsksOnce) {
    const struct {
        const char* label;
        int answer;
        QByteArray sampleMenu;
        bool othersWritten;
    } rows[] = {
        {"Cancel writes nothing", Platform::mrCancel, "my menu\n", false},
        {"No keeps them", Platform::mrNo, "my menu\n", true},
        {"Yes replaces them", Platform::mrYes, "#!/bin/sh\nexit 0\n", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        for (const QString& f : Tree(disc))
            if (disc + f != setupProgram) QFile::remove(disc + f);
        WriteFile(disc + "Sample Menu", "my menu\n");
        WriteFile(disc + "Quorlin Studio Help.html", "my help\n");
        SetupWizard w(setupProgram);
        w.Timer1Timer();
        box.asked.clear();
        box.answer(Platform::mrYes); // "extract without installing?"
        box.answer(r.answer);
        click(w.Button2);
        ASSERT_GE(box.asked.size(), 2u);
        EXPECT_EQ(box.asked[1].text,
                  "These files are already in " + disc +
                      ":\n\nSample Menu\nQuorlin Studio Help.html\n\nReplace them? Choose No "
                      "to keep them and extract the other files.");
        EXPECT_EQ(ReadFile(disc + "Sample Menu"), r.sampleMenu);
        EXPECT_EQ(QFileInfo::exists(disc + "Quorlin Studio Menu Editor"), r.othersWritten);
        if (r.answer == Platform::mrNo) {
            EXPECT_TRUE(box.lastText().endsWith("Kept as they were:\nSample Menu\nQuorlin Studio Help.html"))
                << box.lastText().toStdString();
        }
    }
}

// A named pipe where the old setup wrote its log: the setup never opens it.
TEST_F(WizardInHome, APipeNamedSetupLogBesideTheSetupNeverStopsIt) {
    makeUsualHome();
    ASSERT_EQ(::mkfifo(QFile::encodeName(disc + "setup.log").constData(), 0644), 0);
    const QStringList before = Snapshot(home);
    ASSERT_EQ(installThroughWizard(folderA()), 6);
    EXPECT_EQ(uninstallThroughWizard(folderA()), "");
    EXPECT_EQ(Snapshot(home), before);
    EXPECT_EQ(Tree(disc), (QStringList{"Quorlin Studio Software Setup", "setup.log"}));
}

// Configuration kept elsewhere by a dotfile manager: mimeapps.list as a link
// stays a link, its target takes our line and loses it again.
TEST_F(WizardInHome, MimeappsListAsALinkStaysALinkAndItsTargetIsCleaned) {
    makeUsualHome();
    const QString target = home + "/dotfiles/mimeapps.list";
    const QByteArray theirs = "[Added Associations]\ntext/plain=ed.desktop;\n";
    WriteFile((QDir().mkpath(home + "/dotfiles"), target), theirs);
    ASSERT_TRUE(QFile::link(target, configHome() + "/mimeapps.list"));
    const QStringList before = Snapshot(home);
    ASSERT_EQ(installThroughWizard(folderA()), 6);
    EXPECT_TRUE(QFileInfo(configHome() + "/mimeapps.list").isSymLink());
    EXPECT_TRUE(ReadFile(target).contains(
        "application/x-quorlin-studio-menu=Quorlin Studio-Quorlin Studio Menu Editor.desktop;"));
    EXPECT_EQ(uninstallThroughWizard(folderA()), "");
    EXPECT_EQ(Snapshot(home), before);
    EXPECT_EQ(ReadFile(target), theirs);
}

// The MIME package's name as a link: the setup asks, and replaces the link,
// never its target.
TEST_F(WizardInHome, TheMimePackageAsALinkIsAskedAboutAndItsTargetKept) {
    makeUsualHome();
    const QString target = home + "/dotfiles/types.xml";
    WriteFile((QDir().mkpath(home + "/dotfiles"), target), "<mime-info/>\n");
    QDir().mkpath(dataHome() + "/mime/packages");
    const QString package = dataHome() + "/mime/packages/quorlin-studio-menu.xml";
    ASSERT_TRUE(QFile::link(target, package));
    box.answer(Platform::mrYes);
    ASSERT_EQ(installThroughWizard(folderA()), 6);
    EXPECT_TRUE(box.asked[0].text.contains(package)) << box.asked[0].text.toStdString();
    EXPECT_EQ(ReadFile(target), "<mime-info/>\n");
    EXPECT_FALSE(QFileInfo(package).isSymLink());
    EXPECT_TRUE(ReadFile(package).contains("application/x-quorlin-studio-menu"));
}

// Two installs in the same group: uninstalling one leaves the other's
// entries, menu files and ".qmf" type as they are; uninstalling both leaves
// the home as it was.
TEST_F(WizardInHome, TwoInstallsUninstallingOneKeepsTheOthers) {
    makeUsualHome();
    const QStringList before = Snapshot(home);
    ASSERT_EQ(installThroughWizard(folderA()), 6);
    box.asked.clear();
    ASSERT_EQ(installThroughWizard(folderB()), 6);
    EXPECT_EQ(box.asked.size(), 0u) << "the first install's files are Setup's own: "
                                    << box.lastText().toStdString();
    const QStringList withB = Snapshot(home);

    EXPECT_EQ(uninstallThroughWizard(folderA()), "");
    // Only folder A's files went; every entry, menu file and the type stay.
    // B's log now holds the folders A made that B still uses, so that B's
    // uninstall removes them.
    const auto withoutLogs = [&](QStringList lines) {
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [&](const QString& line) {
                                       return (home + '/' + line).startsWith(folderA().chopped(1)) ||
                                              line.contains("/setup.log ");
                                   }),
                    lines.end());
        return lines;
    };
    EXPECT_EQ(withoutLogs(Snapshot(home)).join('\n').toStdString(),
              withoutLogs(withB).join('\n').toStdString());
    EXPECT_FALSE(QFileInfo::exists(folderA()));
    EXPECT_TRUE(ReadFile(folderB() + "setup.log").contains(("): " + groupFolder()).toUtf8()));
    EXPECT_TRUE(ReadFile(groupFolder() + "Quorlin Studio Menu Editor.desktop").contains(folderB().toUtf8()));
    EXPECT_TRUE(QFileInfo::exists(dataHome() + "/mime/packages/quorlin-studio-menu.xml"));
    if (!QStandardPaths::findExecutable("xdg-mime").isEmpty()) {
        QProcess p;
        p.start("xdg-mime", {"query", "default", "application/x-quorlin-studio-menu"});
        ASSERT_TRUE(p.waitForFinished(TestSupport::kHangMs));
        EXPECT_EQ(p.readAllStandardOutput().trimmed(), "Quorlin Studio-Quorlin Studio Menu Editor.desktop");
    }

    EXPECT_EQ(uninstallThroughWizard(folderB()), "");
    EXPECT_EQ(Snapshot(home), before);
}

// A copy of the uninstaller that Extract Only wrote beside the setup
// program is no install: it removes nothing of the real one.
TEST_F(WizardInHome, AnExtractedUninstallerRemovesNothingOfAnInstall) {
    makeUsualHome();
    ASSERT_EQ(installThroughWizard(folderA()), 6);
    const QString downloads = home + "/Downloads/";
    QDir().mkpath(downloads);
    WriteFile(downloads + "setup.log",
              "Setup start: another installer\r\nInstallation Path: /opt/other/\r\n");
    const QString program = downloads + "setup-quorlin";
    ASSERT_TRUE(QFile::copy(setupProgram, program));
    {
        SetupWizard w(program);
        w.Timer1Timer();
        click(w.Button2); // unscripted: Yes
    }
    const QStringList installed = Snapshot(home);
    {
        SetupWizard u(downloads + "Quorlin Studio Software Setup");
        ASSERT_TRUE(u.UninstallMode);
        click(u.Command2000);
        EXPECT_EQ(box.lastText(), "No install of Quorlin Studio is recorded in \"" + downloads +
                                      "setup.log\". Nothing was removed.");
    }
    EXPECT_EQ(Snapshot(home), installed);
}

// Two setups at once over one folder: the second says so and does nothing.
TEST_F(WizardInHome, ASecondSetupOverTheSameFolderWaitsItsTurn) {
    makeUsualHome();
    const QStringList before = Snapshot(home);
    {
        const FolderLock first(folderA());
        ASSERT_TRUE(first.held());
        EXPECT_EQ(installThroughWizard(folderA()), 5);
        EXPECT_EQ(box.lastText(), "Another setup is installing into or removing \"" + folderA() +
                                      "\". Wait until it has finished, then try again.");
        EXPECT_EQ(Snapshot(home), before);
    }
    EXPECT_EQ(installThroughWizard(folderA()), 6);
}

// A fresh account: xdg-user-dir names ~/Desktop, which does not exist. The
// desktop copies are never logged as made, and the user is told.
TEST_F(WizardInHome, NoDesktopFolderIsSaidAndNeverLoggedAsMade) {
    for (const QString& f : {dataHome() + "/applications", configHome()}) QDir().mkpath(f);
    const QStringList before = Snapshot(home);
    box.asked.clear();
    ASSERT_EQ(installThroughWizard(folderA()), 6);
    ASSERT_FALSE(box.asked.empty());
    EXPECT_EQ(box.asked.back().text,
              "Setup could not make these desktop launchers:\n\n" + home +
                  "/Desktop/Quorlin Studio Menu Editor.desktop\n" + home +
                  "/Desktop/Quorlin Studio Help.desktop\n\nThe folder they belong in is "
                  "missing or cannot be written.");
    EXPECT_EQ(box.asked.back().type, Platform::mtWarning);
    EXPECT_FALSE(ReadFile(folderA() + "setup.log").contains("/Desktop/Quorlin")) << "no false log line";
    EXPECT_EQ(uninstallThroughWizard(folderA()), "");
    EXPECT_EQ(Snapshot(home), before);
}

// What would fail at stage 5 is refused at its stage, before anything is made.
TEST_F(WizardInHome, WhatWouldFailLaterIsRefusedAtItsStage) {
    makeUsualHome();
    WriteFile(home + "/a file", "mine");
    // A folder the user may read but not write; the test's own folder lets
    // an ordinary user through to it.
    const QString locked = home + "/locked";
    QDir().mkpath(locked);
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    ASSERT_TRUE(QFile::setPermissions(dir(), QFile::permissions(dir()) | QFile::ExeOther | QFile::ReadOther));
    const QString blank = "The path cannot start or end with a blank.";
    const QStringList before = Snapshot(home);
    const struct {
        const char* label;
        QString folder;
        QString group;
        int stage;
        QString message;
        bool asUser = false; // run by an ordinary user (root may write anywhere)
    } rows[] = {
        {"a blank at the end", dataHome() + "/Quorlin Studio 9 ", "Quorlin Studio", 1, blank},
        {"a blank before the last slash", dataHome() + "/Quorlin Studio 9 /", "Quorlin Studio", 1, blank},
        {"a blank at the start", " " + dataHome() + "/Quorlin Studio 9", "Quorlin Studio", 1, blank},
        {"a folder the user cannot write in", locked + "/Quorlin Studio 9", "Quorlin Studio", 1,
         "Setup cannot write in \"" + locked +
             "\": Permission denied. Please choose a folder you may write in.",
         true},
        {"a pasted line end", dataHome() + "/QS\n", "Quorlin Studio", 1,
         "The path cannot contain line breaks, tabs or other control characters."},
        {"a path through a file", home + "/a file/Quorlin Studio 9", "Quorlin Studio", 1,
         "\"" + home + "/a file\" is a file, not a folder. Please choose another folder."},
        {"a folder name too long", dataHome() + "/" + QString(130, QChar(0xE9)), "Quorlin Studio", 1,
         "The folder name \"" + QString(130, QChar(0xE9)) +
             "\" is longer than this disc allows (255 bytes; letters such as \"\u00e9\" take two bytes or "
             "more)."},
        {"a group with a semicolon", folderA(), "Games;Fun", 2,
         "An Applications Menu Group name cannot contain \";\" nor start or end with a blank."},
        {"a group with a leading blank", folderA(), " Games", 2,
         "An Applications Menu Group name cannot contain \";\" nor start or end with a blank."},
        {"a group with a line end", folderA(), "Games\n", 2,
         "An Applications Menu Group name cannot contain line breaks, tabs or other control characters."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        box.asked.clear();
        {
            const OrdinaryUser user(r.asUser);
            EXPECT_EQ(installThroughWizard(r.folder, r.group), r.stage);
        }
        EXPECT_EQ(box.lastText().toStdString(), r.message.toStdString());
        EXPECT_EQ(Snapshot(home), before);
    }
}

// A disc without room for the payload is refused on stage 1, not at 5 %.
TEST_F(WizardInHome, ADiscWithoutRoomIsRefusedAtStageOne) {
    makeUsualHome();
    box.asked.clear();
    EXPECT_FALSE(CheckInstallFolder(folderA(), disc, qint64(1) << 60));
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_TRUE(box.asked[0].text.startsWith("There is not enough room for Quorlin Studio on the disc of \"" +
                                             folderA().chopped(1) + "\": it needs "))
        << box.asked[0].text.toStdString();
    EXPECT_TRUE(CheckInstallFolder(folderA(), disc, 1));

    // The room asked for covers all that the install puts in its folder:
    // the installed copy of the setup program, the packed files and the
    // log, each in whole blocks of the disc.
    const std::optional<Payload::Directory> payload = Payload::ReadDirectoryOf(setupProgram);
    ASSERT_TRUE(payload);
    ASSERT_EQ(installThroughWizard(folderA()), 6) << box.lastText().toStdString();
    qint64 used = 0;
    QStringList names;
    for (const QFileInfo& f : QDir(folderA()).entryInfoList(QDir::Files | QDir::Hidden)) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(f.filePath()).constData(), &st), 0);
        used += qint64(st.st_blocks) * 512;
        names << f.fileName();
    }
    EXPECT_TRUE(names.contains("Quorlin Studio Software Setup")) << names.join(", ").toStdString();
    EXPECT_TRUE(names.contains(QString::fromLatin1(InstallLogName))) << names.join(", ").toStdString();
    EXPECT_GE(InstallRoomNeeded(*payload), used);
}

// Extract Only that stops at a file says which files it wrote before.
TEST_F(WizardInHome, ExtractOnlyThatStopsSaysWhatItWrote) {
    QDir().mkpath(disc + "Sample Menu");
    WriteFile(disc + "Sample Menu/mine", "mine");
    SetupWizard w(setupProgram);
    w.Timer1Timer();
    click(w.Button2); // unscripted: Yes, and Yes to replacing
    EXPECT_EQ(box.lastText(), "Cannot write \"" + disc +
                                  "Sample Menu\": a folder of that name holds files.\n\nWritten before it "
                                  "stopped:\nQuorlin Studio Menu Editor");
    EXPECT_EQ(ReadFile(disc + "Sample Menu/mine"), "mine");
}

// A setup killed in the middle of a file leaves its temporary file and a log
// without its end; the next run over that folder removes the one and takes
// the other over, and its uninstall leaves the home as it was.
TEST_F(WizardInHome, ARunAfterAKilledInstallTakesItOverAndCleansUp) {
    makeUsualHome();
    const QStringList before = Snapshot(home);
    QProcess killed;
    killed.start(QS_KILLED_INSTALL, {setupProgram, folderA()});
    ASSERT_TRUE(killed.waitForFinished(TestSupport::kHangMs));
    ASSERT_EQ(killed.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(Tree(folderA()).filter(QRegularExpression("^\\.qs-[0-9a-f]{16}\\.tmp$")).size(), 1)
        << Tree(folderA()).join(' ').toStdString();
    const QStringList log = LoadInstallLog(folderA() + "setup.log");
    EXPECT_TRUE(IsOurLog(log, folderA()));
    EXPECT_FALSE(log.join('\n').contains("Setup End"));

    ASSERT_EQ(installThroughWizard(folderA()), 6);
    EXPECT_EQ(Tree(folderA()).filter(".tmp"), QStringList());
    EXPECT_EQ(uninstallThroughWizard(folderA()), "");
    EXPECT_EQ(Snapshot(home), before);
}

// The uninstall asks for the programs still running from the install folder
// to be closed first (they write their settings when they close).
TEST_F(WizardInHome, ProgramsRunningFromTheFolderAreFound) {
    const QString folder = dir() + "running/";
    QDir().mkpath(folder);
    const QString cat = QStandardPaths::findExecutable("cat");
    ASSERT_FALSE(cat.isEmpty());
    ASSERT_TRUE(QFile::copy(cat, folder + "Quorlin Studio Menu Editor"));
    QFile::setPermissions(folder + "Quorlin Studio Menu Editor", QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(ProgramsRunningFrom(folder), QStringList());
    QProcess editor;
    editor.start(folder + "Quorlin Studio Menu Editor", {}); // waits for its input
    ASSERT_TRUE(editor.waitForStarted(TestSupport::kHangMs));
    EXPECT_EQ(ProgramsRunningFrom(folder), QStringList{"Quorlin Studio Menu Editor"});
    editor.closeWriteChannel();
    ASSERT_TRUE(editor.waitForFinished(TestSupport::kHangMs));
    EXPECT_EQ(ProgramsRunningFrom(folder), QStringList());
}

} // namespace
