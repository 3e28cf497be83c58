// The command wizard's promise, through both programs: each row gives one
// button of an editor menu its command with the modal wizard (typed, or
// browsed in the disc folder through the scripted dialogs), the editor saves
// the menu, the menu is packed behind a player stand-in, and the player's
// menu window carries out that button with LaunchButton against the
// scripted shell. The player sits at the disc folder's root, so "\" paths
// land on its drive (its file system's root here) as they would on a disc.
#include "editor/dialogs/CommandWizard.h"
#include "editor/window/MainWindow.h"
#include "platform/FileDialog.h"
#include "platform/FolderBrowser.h"
#include "platform/ShellScripted.h"
#include "player/ButtonCommand.h"
#include "player/MenuWindow.h"
#include "player/PackageReader.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/player/PlayerTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

using namespace WizardCommand;

namespace {

const QString S = QDir::separator();

// What the wizard is told for one button.
struct Choice {
    int action;
    int menuAction; // 0 remain, 1 minimise, 2 close
    // Ignored for the exit and sub-menu actions, whose path through the wizard skips the page with
    // this box.
    bool maximize;
    QString typed;   // Text1, Text2 or Text3, as the action's page has it
    QString browsed; // below the disc folder ("" for none): chosen with Browse
    QString subject;
    bool hidden;
};

// What the player then does.
struct Outcome {
    QString command; // as stored
    // Without a value the shell must get no request at all; with one, it must get exactly one,
    // compared field by field.
    std::optional<Platform::ShellRequest> started;
    QString message; // the player's message box, empty for none
    QString menu;    // the menu shown afterwards
    // Does not simply follow menuAction == 2. The exit row has menuAction 0 and still exits, while
    // the no-action sound row has 2 and the menu stays open; the message row has 2 and exits.
    bool exits;      // the exit timer runs
    bool minimized;
};

struct Row {
    const char* label;
    Choice choice;
    Outcome outcome;
};

Platform::ShellRequest Request(const QString& verb, const QString& file, const QStringList& arguments,
                               const QString& directory, int show) {
    Platform::ShellRequest r;
    r.verb = verb;
    r.file = file;
    r.arguments = arguments;
    r.directory = directory;
    r.show = show;
    return r;
}

class WizardToPlayer : public EditorTest::EditorWindowTest {
protected:
    // A failed ASSERT leaves the test before the loop stops Timer2, so the timer is stopped here
    // first, before it can end the test program. The hook, the package, the disc folder and
    // AppPath are globals that would otherwise carry over into the next test.
    void TearDown() override {
        if (win) win->Timer2->stop();
        win.reset();
        ButtonCommand::FindMissingTargetHook = nullptr;
        RecordStream::ClearPackage();
        if (form) form->Modified = 0;
        WizardCommand::ChosenDiscFolder.clear();
        Utils::AppPath = savedAppPath;
        EditorWindowTest::TearDown();
    }

    // Fills in the command of the selected button through the modal wizard.
    void RunWizard(const Choice& c) {
        // The click on Button2 below returns only when the modal wizard has closed, so the wizard
        // is worked from a timer that fires inside its event loop. The flag keeps later ticks from
        // filling it in twice and tells at the end whether it opened at all.
        bool seen = false;
        QTimer watch;
        // Clicks near the left edge, at half height. A radio button may react only over its circle
        // and label, and the default click point, the centre of the widget, can lie to the right
        // of both when the button is wide.
        const auto click = [](QAbstractButton* b) {
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
        };
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (seen) return;
            CommandWizard* w = nullptr;
            // A tick that comes before the wizard is visible does nothing, and the next one looks
            // again.
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<CommandWizard*>(t); d && d->isVisible()) w = d;
            if (!w) return;
            seen = true;
            click(w->ActionOptions[size_t(c.action)]);
            // The number of clicks on Command2001 depends on the action: one for the exit button,
            // two for a sub-menu (no page for what the menu does next) and for the two no-action
            // choices (no page for a target), three for the others. A new page in the wizard
            // changes these counts.
            if (c.action == ExitButton) {
                click(w->Command2001);
                return;
            }
            click(w->Command2001);
            if (c.action != GoToMenu) {
                click(c.menuAction == 0 ? w->Option2000 : c.menuAction == 1 ? w->Option2001 : w->Option2002);
                w->Check1->setChecked(c.maximize);
                click(w->Command2001);
            }
            if (c.action == PlayNoActionSound || c.action == NoAction) return;
            switch (c.action) {
            case GoToWebSite:
            case SendEmail:
                w->Text2->setText(c.typed);
                w->Text4->setText(c.subject);
                break;
            case ShowMessage: w->Text3->setPlainText(c.typed); break;
            // Documents, applications, folders and sub-menus all take their target from Text1,
            // typed or filled in by Browse.
            default:
                w->Check2->setChecked(c.hidden);
                if (c.browsed.isEmpty()) {
                    w->Text1->setText(c.typed);
                } else if (c.action == OpenFolder) {
                    // The scripted answer has to be in place before the click on Button1, which
                    // asks for it. Folders are chosen through the folder browser, everything else
                    // through the file dialog.
                    folders.result = disc + S + c.browsed;
                    click(w->Button1);
                } else {
                    dialogs.answer(disc + S + c.browsed);
                    click(w->Button1);
                }
            }
            click(w->Command2001);
        });
        watch.start(5);
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        watch.stop();
        // Leaves only this helper when it fails: the caller carries on, and its check of the
        // stored command runs all the same.
        ASSERT_TRUE(seen) << "the wizard did not open";
    }

    Platform::ScriptedFileDialog dialogs;
    Platform::ScriptedFolderBrowser folders;
    Platform::ScriptedShell shell;
    QString disc;
    std::unique_ptr<MenuWindow> win;
    // Taken while the fixture is built, before the editor's start-up and the test set their own
    // paths.
    QString savedAppPath = Utils::AppPath;
};

// Runs in three stages that share the table. The wizard gives button i the command of rows[i - 1];
// the editor saves all the buttons in one menu, which is packed; then the player loads that menu
// afresh for each row and launches button i. A label in the trace tells which row failed, in
// either program.
TEST_F(WizardToPlayer, EveryCommandFormDoesWhatTheWizardSaid) {
    disc = path("disc");
    // The folders and files have to exist because the last stage looks up each file or folder the
    // player starts below the disc folder.
    QDir().mkpath(disc + S + "docs");
    QDir().mkpath(disc + S + "tools");
    QDir().mkpath(disc + S + "Data");
    TestSupport::WriteFile(disc + S + "docs" + S + "manual.pdf", "%PDF");
    TestSupport::WriteFile(disc + S + "docs" + S + "readme.txt", "read me");
    TestSupport::WriteFile(disc + S + "tools" + S + "setup", "#!/bin/sh\n");
    TestSupport::WriteFile(disc + S + "tools" + S + "argv.sh", "#!/bin/sh\n");
    WizardCommand::ChosenDiscFolder = disc;

    // The player runs from the disc's root; its drive is the root of the
    // file system that holds it.
    const QString A = disc + S;
    // PlayerDrive answers for the current AppPath, so the player's folder is set just for this
    // call and the old path put back before the editor starts. The result is used without a
    // trailing separator: the rows write D + S + "docs".
    const QString D = [&] {
        const QString saved = Utils::AppPath;
        Utils::AppPath = A;
        const QString drive = ButtonCommand::PlayerDrive();
        Utils::AppPath = saved;
        return drive;
    }();
    // Stands for a line break in a stored message: "Welcome\nto the disc" is typed, the command
    // holds the sign between the two lines, and the player's message box shows "\r" there.
    const QString pilcrow(QChar(0x00B6));
    using Platform::shHide;
    using Platform::shMaximized;
    using Platform::shNormal;

    // Each row holds the label, then the fields of Choice and of Outcome in their declared order.
    // A stored target that starts with "\" lies on the player's drive, one with "%" beside the
    // player, and "%NOPROC%" starts it hidden. So "tools/setup" browsed with hidden set is stored
    // as "%NOPROC%%CD%:\tools\setup" and must reach the shell as D/tools/setup, with D/tools/ as
    // its directory and shHide. "Products" is stored as "Products.qmf" yet opens "products.qmf",
    // as the packed name is found whatever its case.
    const Row rows[] = {
        {"document browsed on the disc",
         {OpenDocument, 0, false, "", "docs" + S + "manual.pdf", "", false},
         {"\\docs\\manual.pdf",
          Request("open", D + S + "docs" + S + "manual.pdf", {}, D + S + "docs" + S, shNormal), "",
          "main.qmf", false, false}},
        {"document beside the player, maximised",
         {OpenDocument, 0, true, "%docs\\readme.txt", "", "", false},
         {"%docs\\readme.txt",
          Request("open", A + "docs" + S + "readme.txt", {}, A + "docs" + S, shMaximized), "", "main.qmf",
          false, false}},
        {"application browsed, menu minimised after",
         {StartApplication, 1, false, "", "tools" + S + "setup", "", false},
         {"\\tools\\setup", Request("open", D + S + "tools" + S + "setup", {}, D + S + "tools" + S, shNormal),
          "", "main.qmf", false, true}},
        {"application started without a window",
         {StartApplication, 0, false, "", "tools" + S + "setup", "", true},
         {"%NOPROC%%CD%:\\tools\\setup",
          Request("open", D + S + "tools" + S + "setup", {}, D + S + "tools" + S, shHide), "", "main.qmf",
          false, false}},
        {"folder browsed is explored",
         {OpenFolder, 0, false, "", "Data", "", false},
         {"\\Data\\", Request("explore", D + S + "Data" + S, {}, D + S + "Data" + S, shNormal), "",
          "main.qmf", false, false}},
        {"web site goes to the browser",
         {GoToWebSite, 0, false, "http://www.example.com/index.html", "", "", false},
         {"http://www.example.com/index.html",
          Request("open", "/usr/bin/browser", {"http://www.example.com/index.html"}, "", shNormal), "",
          "main.qmf", false, false}},
        {"sub-menu typed by name",
         {GoToMenu, 0, false, "Products", "", "", false},
         {"Products.qmf", std::nullopt, "", "products.qmf", false, false}},
        {"message, then the menu closes",
         {ShowMessage, 2, false, "Welcome\nto the disc", "", "", false},
         {"$Welcome" + pilcrow + "to the disc", std::nullopt, "Welcome\rto the disc", "main.qmf", true,
          false}},
        {"no-action sound",
         {PlayNoActionSound, 2, false, "", "", "", false},
         {"*", std::nullopt, "", "main.qmf", false, false}},
        {"no action but minimise",
         {NoAction, 1, false, "", "", "", false},
         {"", std::nullopt, "", "main.qmf", false, true}},
        {"e-mail with a subject",
         {SendEmail, 0, false, "someone@example.com", "", "Hi there", false},
         {"mailto:someone@example.com?Subject=Hi%20there",
          Request("open", "mailto:someone@example.com?Subject=Hi%20there", {}, "", shNormal), "", "main.qmf",
          false, false}},
        {"exit button",
         {ExitButton, 0, false, "", "", "", false},
         {"", std::nullopt, "", "main.qmf", true, false}},
        // Targets typed in each form the author may use; each is stored in a
        // form the player carries out.
        {"hidden start typed beside the player",
         {StartApplication, 0, false, "%tools/argv.sh", "", "", true},
         {"%NOPROC%%CD%:\\tools\\argv.sh",
          Request("open", D + S + "tools" + S + "argv.sh", {}, D + S + "tools" + S, shHide), "", "main.qmf",
          false, false}},
        {"hidden start typed without a root",
         {StartApplication, 0, false, "tools/argv.sh", "", "", true},
         {"%NOPROC%%CD%:\\tools\\argv.sh",
          Request("open", D + S + "tools" + S + "argv.sh", {}, D + S + "tools" + S, shHide), "", "main.qmf",
          false, false}},
        {"hidden start typed in full",
         {StartApplication, 0, false, "%NOPROC%%CD%:\\tools\\argv.sh", "", "", false},
         {"%NOPROC%%CD%:\\tools\\argv.sh",
          Request("open", D + S + "tools" + S + "argv.sh", {}, D + S + "tools" + S, shHide), "", "main.qmf",
          false, false}},
        {"hidden start from the disc's root",
         {StartApplication, 0, false, "\\tools\\argv.sh", "", "", true},
         {"%NOPROC%%CD%:\\tools\\argv.sh",
          Request("open", D + S + "tools" + S + "argv.sh", {}, D + S + "tools" + S, shHide), "", "main.qmf",
          false, false}},
        {"application typed beside the player",
         {StartApplication, 0, false, "%tools/setup", "", "", false},
         {"%tools/setup", Request("open", A + "tools" + S + "setup", {}, A + "tools" + S, shNormal), "",
          "main.qmf", false, false}},
        {"document typed without a root",
         {OpenDocument, 0, false, "docs/readme.txt", "", "", false},
         {"\\docs\\readme.txt",
          Request("open", D + S + "docs" + S + "readme.txt", {}, D + S + "docs" + S, shNormal), "",
          "main.qmf", false, false}},
        {"document typed on the player's drive",
         {OpenDocument, 0, false, "%CD%:\\docs\\manual.pdf", "", "", false},
         {"\\docs\\manual.pdf",
          Request("open", D + S + "docs" + S + "manual.pdf", {}, D + S + "docs" + S, shNormal), "",
          "main.qmf", false, false}},
        {"document typed behind a drive letter",
         {OpenDocument, 0, false, "E:\\docs\\manual.pdf", "", "", false},
         {"\\docs\\manual.pdf",
          Request("open", D + S + "docs" + S + "manual.pdf", {}, D + S + "docs" + S, shNormal), "",
          "main.qmf", false, false}},
        {"folder typed without a root",
         {OpenFolder, 0, false, "Data", "", "", false},
         {"\\Data\\", Request("explore", D + S + "Data" + S, {}, D + S + "Data" + S, shNormal), "",
          "main.qmf", false, false}},
        {"folder typed beside the player",
         {OpenFolder, 0, false, "%Data", "", "", false},
         {"%Data\\", Request("explore", A + "Data" + S, {}, A + "Data" + S, shNormal), "", "main.qmf", false,
          false}},
        {"web site typed from www",
         {GoToWebSite, 0, false, "www.example.com", "", "", false},
         {"www.example.com", Request("open", "/usr/bin/browser", {"www.example.com"}, "", shNormal), "",
          "main.qmf", false, false}},
        {"web site typed without http",
         {GoToWebSite, 0, false, "example.com/a.htm", "", "", false},
         {"http://example.com/a.htm",
          Request("open", "/usr/bin/browser", {"http://example.com/a.htm"}, "", shNormal), "", "main.qmf",
          false, false}},
        {"sub-menu named with its folder",
         {GoToMenu, 0, false, "menus\\products", "", "", false},
         {"products.qmf", std::nullopt, "", "products.qmf", false, false}},
        {"e-mail without a subject",
         {SendEmail, 0, false, "someone@example.com", "", "", false},
         {"mailto:someone@example.com", Request("open", "mailto:someone@example.com", {}, "", shNormal), "",
          "main.qmf", false, false}},
    };
    // Also sets how many buttons the editor adds, so a new row gets its button without further
    // changes.
    const int count = int(std::size(rows));

    // The editor: one button per row, each given its command by the wizard.
    form = std::make_unique<MainWindow>();
    ASSERT_TRUE(EditorTest::StartUp(*form)) << "the editor's start-up did not finish";
    MainWindow& f = *form;
    while (f.Doc.ButtonCount < count) f.ToolButton35Click();
    for (int i = 1; i <= count; ++i) {
        SCOPED_TRACE(rows[i - 1].label);
        // The wizard works on the selected button, so the selection and its shown properties must
        // be in place before it opens. Updating is raised only while the properties are filled in
        // and is 0 again when the wizard runs.
        f.Doc.Selection = i;
        f.Updating = 1;
        f.ShowButtonProps();
        f.Updating = 0;
        RunWizard(rows[i - 1].choice);
        // Only an EXPECT, so one wrong row does not keep the others from being tried. The same
        // command is checked again after saving and loading.
        EXPECT_EQ(f.Doc.Buttons[i].Command, rows[i - 1].outcome.command);
    }
    f.CreateSkin();
    const QString menus = path("menus") + S;
    QDir().mkpath(menus);
    ASSERT_TRUE(f.BinMenuSave(1, false, "main.qmf", menus, false, false));
    const QByteArray mainMenu = TestSupport::ReadFile(menus + "main.qmf");
    // ReadFile gives no error of its own; an empty result is the only sign that the menu could not
    // be read.
    ASSERT_FALSE(mainMenu.isEmpty());

    // The player with that menu and a sub-menu, on the disc.
    TestSupport::WriteFile(
        A + "Disc",
        PlayerTest::Autorun(QByteArray(32, 'P'), {{"main.qmf", mainMenu}, {"products.qmf", mainMenu}}));
    Utils::AppPath = A; // the editor's start-up set its own
    RecordStream::ExeName = "Disc";
    RecordStream::OpenPackage("Disc");
    ASSERT_EQ(RecordStream::BinError, 0);
    ButtonCommand::ShowNotFoundMessage = ButtonCommand::ShowNoViewerMessage = true;
    ButtonCommand::LaunchBusy = 0;
    // Paths on D, such as D/docs/manual.pdf, name nothing real, since the files lie below the disc
    // folder. Handing each path back unchanged lets it reach the scripted shell, where the row can
    // be compared.
    ButtonCommand::FindMissingTargetHook = [](const QString& p) { return p; }; // the disc is not mounted here
    shell.associations[".htm"] = "/usr/bin/browser";
    win = std::make_unique<MenuWindow>();
    win->CreateButtonControls();

    for (int i = 1; i <= count; ++i) {
        const Outcome& o = rows[i - 1].outcome;
        SCOPED_TRACE(rows[i - 1].label);
        // The row before may have left a sub-menu showing or the window minimised, so both are set
        // back before each launch. Otherwise button i could come from the wrong menu, or the check
        // for minimising could pass by itself.
        ASSERT_TRUE(win->LoadMenu("main.qmf"));
        win->showNormal();
        ASSERT_EQ(win->Menu.Buttons[i].Command, o.command);
        // Emptied for each row, so the requests and messages checked below come from this launch
        // alone.
        shell.requests.clear();
        box.asked.clear();
        ButtonCommand::LaunchButton(i, *win);
        if (o.started) {
            // Has to stop the test on failure, as the next line reads the first request.
            ASSERT_EQ(shell.requests.size(), 1u);
            const Platform::ShellRequest& q = shell.requests[0];
            EXPECT_EQ(q.verb, o.started->verb);
            EXPECT_EQ(q.file, o.started->file);
            EXPECT_EQ(q.arguments, o.started->arguments);
            EXPECT_EQ(q.directory, o.started->directory);
            EXPECT_EQ(q.show, o.started->show);
            // A file or folder the player names is one the disc holds: its
            // drive's root and its own folder are the disc folder here.
            if (!q.file.startsWith("mailto:") && q.file != "/usr/bin/browser") {
                // A is tried first because it begins with D + S too. With D as "/mnt" and A as
                // "/mnt/t/disc/", "/mnt/t/disc/docs/readme.txt" loses A and "/mnt/docs/manual.pdf"
                // loses "/mnt/"; both then lie below the disc folder. Tried the other way round,
                // the first would become disc/t/disc/docs/readme.txt, which does not exist. A path
                // under neither gives an empty string and fails the check.
                const QString onDisc = q.file.startsWith(A)       ? disc + S + q.file.mid(A.size())
                                       : q.file.startsWith(D + S) ? disc + S + q.file.mid(D.size() + 1)
                                                                  : QString();
                EXPECT_TRUE(!onDisc.isEmpty() && QFileInfo::exists(onDisc)) << q.file.toStdString();
            }
        } else {
            EXPECT_TRUE(shell.requests.empty());
        }
        EXPECT_EQ(box.lastText(), o.message);
        EXPECT_EQ(win->CurrentMenuName, o.menu);
        EXPECT_EQ(win->Timer2->isActive(), o.exits);
        EXPECT_EQ(win->isMinimized(), o.minimized);
        win->Timer2->stop(); // the exit would end the test program
        // Each launch must leave the busy count at 0, whether it started something, showed a
        // message or did nothing.
        EXPECT_EQ(ButtonCommand::LaunchBusy, 0);
    }
}

} // namespace
