// The button command wizard over a started editor window: the command string
// and flags each action's pages give (through real clicks on the pages'
// controls, stored by the editor's field handlers), the page flow with its
// skipped pages, the finish refused for a missing target, Browse through the
// scripted file dialog and folder browser with paths made relative to the
// disc folder, Cancel, and the wizard refused when no button is selected.
#include "editor/dialogs/CommandWizard.h"
#include "editor/window/MainWindow.h"
#include "platform/FileDialog.h"
#include "platform/FolderBrowser.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace WizardCommand;

namespace {

// Built from the code point, so the expected text does not depend on how this source file is
// encoded.
const QString Pilcrow = QString(QChar(0x00B6));

// Tests share one editor window, `form`, and hold one wizard at a time in `wiz`. Messages the
// program shows are recorded in `box.asked`, so a test clears that list before the step whose
// messages it counts. Expected results are read twice over: from the editor's own field (Edit4)
// and from the stored button, Doc.Buttons[1].
class CommandWizardTest : public EditorTest::EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        // This variable lives outside the window and the wizard, so a folder chosen in one test
        // would otherwise still be there in the next and change its relative paths.
        WizardCommand::ChosenDiscFolder.clear();
        form = std::make_unique<MainWindow>();
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, which
        // uses `form`; that is why the window is created before this check.
        ASSERT_TRUE(EditorTest::StartUp(*form)) << "start-up did not finish";
        // One button, selected, with a command and flags the wizard must replace.
        f().Doc.Selection = 1;
        // Comes after the selection is set, so that the field edits below are stored in button 1.
        f().ShowButtonProps();
        f().Edit4->setText("old command");
        f().Edit3->setText("old argument");
        // Two flags start on and one off. The first row of the command table expects neither
        // minimise, close nor maximise, so a wizard that left the old flags alone would be noticed
        // there.
        f().CheckBox3->setChecked(true);
        f().CheckBox4->setChecked(true);
        f().CheckBox8->setChecked(false);
        // The edits above belong to the preparation. Modified and the message list go back to
        // their resting state so that tests can compare them with exact values.
        f().Modified = 0;
        box.asked.clear();
    }
    void TearDown() override {
        // The wizard was built with references to the window and its fields, so it goes before
        // anything of the window does.
        wiz.reset();
        form->Modified = 0; // no save question at close
        WizardCommand::ChosenDiscFolder.clear();
        EditorWindowTest::TearDown();
    }

    MainWindow& f() { return *form; }
    // A wizard shown without waiting, as the modal one behaves.
    CommandWizard& Open() {
        // The new wizard is constructed before the assignment destroys the old one. Tests that
        // open several therefore reset `wiz` first, so that two never exist together. Because
        // show() returns at once, the test can go on clicking, and can still read result() after
        // the wizard has closed.
        wiz = std::make_unique<CommandWizard>(f(), f().ButtonCommandFields());
        wiz->show();
        return *wiz;
    }
    // A click near the left end, where a radio button's or check box's mark is.
    void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }
    void Next() { Click(wiz->Command2001); }
    void Back() { Click(wiz->Command2000); }
    // Relies on one page being visible at a time. isVisible() is also false for a child of a
    // hidden window, so the result is null once the wizard has closed; check it before use.
    QGroupBox* Shown() {
        for (QGroupBox* g : {wiz->Frame1, wiz->Frame2, wiz->Frame3, wiz->Frame4, wiz->Frame5})
            if (g->isVisible()) return g;
        return nullptr;
    }

    // Runs `open` and, once the modal wizard shows, `drive` on it; true when
    // a wizard showed.
    bool WithModalWizard(const std::function<void()>& open,
                         const std::function<void(CommandWizard&)>& drive) {
        // `open` does not return while the modal wizard runs, so `drive` has to be called from
        // inside the wizard's own event loop, by a timer. `drive` must close the wizard, or `open`
        // never returns and the test hangs.
        bool seen = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (seen) return;
            // The editor window is a top-level widget too; the cast picks out the wizard, and the
            // visibility check leaves out one that is not on screen yet.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<CommandWizard*>(w); d && d->isVisible()) {
                    // Set before `drive` runs, so that a timer tick arriving during it, or after
                    // it while the wizard is closing, does not drive a second time.
                    seen = true;
                    drive(*d);
                    return;
                }
        });
        // Started before `open`, since nothing after that call runs until the wizard is gone. If
        // `open` returns without showing a wizard, `drive` is not called and the result is false.
        watch.start(5);
        open();
        watch.stop();
        return seen;
    }

    std::unique_ptr<CommandWizard> wiz;
};

// ---- Command strings ------------------------------------------------------------

struct CommandRow {
    const char* label;
    // Index into ActionOptions: 0 document, 1 application, 2 folder, 3 web site, 4 menu, 5
    // message, 6 no-action sound, 7 no action, 8 mail. The exit button has a test of its own
    // because it finishes on the first page.
    int action;
    int menuAction; // 0 remain, 1 minimise, 2 close
    bool maximize;
    // Typed into Text1, Text2, Text4 and Text3 in this order. The four are filled whatever the
    // action, including fields on pages that are not shown.
    QString target, address, subject, message;
    // Ticks Check2, the start without a window. The prefix can also be typed into the target by
    // hand, so a row may expect %NOPROC% with this false.
    bool hidden;
    // The finished command after normalising. For example, a hidden start of "setup" first needs a
    // root, "\setup", and then the prefix, giving "%NOPROC%%CD%:\setup".
    QString command;
};

// Takes every row through a complete wizard, from the action to Finish, on the same window. Flags
// written by one row are still there when the next begins; the command text and Modified are put
// back at the end of the loop.
TEST_F(CommandWizardTest, EachActionWritesItsCommandAndFlags) {
    const CommandRow rows[] = {
        {"document as typed", 0, 0, false, "\\docs\\manual.pdf", "", "", "", false, "\\docs\\manual.pdf"},
        {"document beside the player, maximised", 0, 0, true, "%docs\\readme.txt", "", "", "", false,
         "%docs\\readme.txt"},
        {"application, minimise after", 1, 1, false, "\\tools\\setup", "", "", "", false, "\\tools\\setup"},
        {"application started hidden from the disc", 1, 2, false, "\\tools\\setup", "", "", "", true,
         "%NOPROC%%CD%:\\tools\\setup"},
        // A hidden start is carried out only from the disc's root: the player
        // neither searches for its program nor reads "%" there.
        {"application started hidden, relative", 1, 0, false, "setup", "", "", "", true,
         "%NOPROC%%CD%:\\setup"},
        {"application started hidden beside the player", 1, 0, false, "%tools/argv.sh", "", "", "", true,
         "%NOPROC%%CD%:\\tools\\argv.sh"},
        {"hidden start typed in full stays", 1, 0, false, "%NOPROC%%CD%:\\a", "", "", "", true,
         "%NOPROC%%CD%:\\a"},
        {"hidden start typed in full beside the player", 1, 0, false, "%NOPROC%%tools\\a", "", "", "", false,
         "%NOPROC%%CD%:\\tools\\a"},
        // Paths the player would not find become paths from the disc's root.
        {"document without a root", 0, 0, false, "docs/readme.txt", "", "", "", false, "\\docs\\readme.txt"},
        {"document on the player's drive by %CD%", 0, 0, false, "%CD%:\\docs\\a.pdf", "", "", "", false,
         "\\docs\\a.pdf"},
        {"document behind a drive letter", 0, 0, false, "D:\\docs\\a.pdf", "", "", "", false,
         "\\docs\\a.pdf"},
        {"menu file beside the player opened as a file", 0, 0, false, "%intro.qmf", "", "", "", false,
         "\\intro.qmf"},
        {"blanks around a target dropped", 0, 0, false, "  \\docs\\a.pdf ", "", "", "", false,
         "\\docs\\a.pdf"},
        {"document address stays", 0, 0, false, "http://example.com/a.pdf", "", "", "", false,
         "http://example.com/a.pdf"},
        {"folder gets its backslash", 2, 0, false, "\\Data", "", "", "", false, "\\Data\\"},
        {"folder without a root", 2, 0, false, "Data", "", "", "", false, "\\Data\\"},
        {"folder beside the player", 2, 0, false, "%Data", "", "", "", false, "%Data\\"},
        {"web site without http", 3, 0, false, "", "example.com/a.htm", "", "", false,
         "http://example.com/a.htm"},
        {"web site from www stays", 3, 0, false, "", "www.example.com", "", "", false, "www.example.com"},
        {"web page on the disc", 3, 0, false, "", "\\site\\index.html", "", "", false, "\\site\\index.html"},
        {"folder typed with it keeps one", 2, 0, false, "\\Data\\", "", "", "", false, "\\Data\\"},
        {"folder typed with a slash keeps it", 2, 0, false, "\\Data/", "", "", "", false, "\\Data/"},
        {"web site as typed", 3, 0, false, "", "http://www.example.com/a.htm", "", "", false,
         "http://www.example.com/a.htm"},
        {"menu gets .qmf", 4, 0, false, "Products", "", "", "", false, "Products.qmf"},
        {"menu with .QMF stays", 4, 0, false, "PRODUCTS.QMF", "", "", "", false, "PRODUCTS.QMF"},
        {"menu named with a folder loses it", 4, 0, false, "menus\\Products", "", "", "", false,
         "Products.qmf"},
        {"message lines joined by the pilcrow", 5, 2, false, "", "", "", "Welcome\nto the disc", false,
         "$Welcome" + Pilcrow + "to the disc"},
        {"no-action sound", 6, 0, false, "", "", "", "", false, "*"},
        {"no action, minimise", 7, 1, false, "", "", "", "", false, ""},
        {"mail without subject", 8, 0, false, "", "someone@example.com", "", "", false,
         "mailto:someone@example.com"},
        {"mail with subject", 8, 0, false, "", "someone@example.com", "Hi", "", false,
         "mailto:someone@example.com?Subject=Hi"},
        {"mail subject encoded", 8, 0, false, "", "a@b.org", "Q&A #1", "", false,
         "mailto:a@b.org?Subject=Q%26A%20%231"},
        {"mail address typed with mailto", 8, 0, false, "", "mailto:a@b.org", "", "", false,
         "mailto:a@b.org"},
    };
    for (const CommandRow& r : rows) {
        SCOPED_TRACE(r.label);
        box.asked.clear();
        Open();
        Click(wiz->ActionOptions[size_t(r.action)]);
        Next();
        // Going to a menu skips the menu action page, so this action has no flags to choose here
        // and none to compare further down.
        if (r.action != GoToMenu) {
            ASSERT_EQ(Shown(), wiz->Frame3);
            Click(r.menuAction == 0   ? wiz->Option2000
                  : r.menuAction == 1 ? wiz->Option2001
                                      : wiz->Option2002);
            wiz->Check1->setChecked(r.maximize);
            Next();
        }
        // These two actions have no target to ask for: the Next on the menu action page has
        // already finished the wizard.
        if (r.action != PlayNoActionSound && r.action != NoAction) {
            ASSERT_EQ(wiz->WizardStep, 2);
            ASSERT_EQ(wiz->Command2001->text(), "&Finish");
            // setText and setChecked work on hidden controls too, so one block serves the target,
            // address and message pages alike.
            wiz->Text1->setText(r.target);
            wiz->Check2->setChecked(r.hidden);
            wiz->Text2->setText(r.address);
            wiz->Text4->setText(r.subject);
            wiz->Text3->setPlainText(r.message);
            Next();
        }
        // A dialog that has just been shown has the result 0, which is Rejected, so Accepted
        // proves that the last click finished the wizard.
        EXPECT_EQ(wiz->result(), QDialog::Accepted);
        EXPECT_EQ(f().Edit4->text(), r.command);
        const MenuButton& b = f().Doc.Buttons[1];
        // The wizard fills the editor's field and the field's handler stores the text in the
        // button; comparing both shows that the handler ran.
        EXPECT_EQ(b.Command, r.command);
        EXPECT_EQ(b.Argument, "old argument"); // never filled
        if (r.action != GoToMenu) {
            EXPECT_EQ(b.MinimizeMenu, r.menuAction == 1 ? 1 : 0);
            EXPECT_EQ(b.ExitMenu, r.menuAction == 2 ? 1 : 0);
            EXPECT_EQ(b.MaximizeTarget, r.maximize ? 1 : 0);
        }
        EXPECT_EQ(f().Modified, 1);
        // The note on paths after the actions with file targets.
        const bool note = r.action <= OpenFolder;
        // Stops the test on a wrong count, because the lines below read the first message.
        ASSERT_EQ(box.asked.size(), note ? 1u : 0u);
        if (note) {
            EXPECT_EQ(box.asked[0].text,
                      "The Command Wizard has now filled out the command parameters for you.\r\r"
                      "If you plan to move the files when you write the CD, you should adjust "
                      "any\rpaths in the command now.");
            EXPECT_EQ(box.asked[0].type, Platform::mtInformation);
        }
        wiz.reset();
        // Several rows in succession expect the same command, such as "\docs\a.pdf". QLineEdit
        // reports a change only when the text differs, so without this reset a later row could
        // pass on the text left by the one before. Modified is cleared afterwards because this
        // edit is a change too.
        f().Edit4->setText("old command");
        f().Modified = 0;
    }
}

// No further page is needed, so choosing this action turns Next into Finish and one click accepts.
// Unlike the actions in the table above, it empties the argument as well as the command.
TEST_F(CommandWizardTest, ExitButtonFinishesAtOnce) {
    f().CheckBox8->setChecked(true);
    Open();
    Click(wiz->ActionOptions[ExitButton]);
    EXPECT_EQ(wiz->Command2001->text(), "&Finish");
    Next();
    EXPECT_EQ(wiz->result(), QDialog::Accepted);
    const MenuButton& b = f().Doc.Buttons[1];
    EXPECT_EQ(b.Command, "");
    EXPECT_EQ(b.Argument, "");
    EXPECT_EQ(b.MinimizeMenu, 0);
    EXPECT_NE(b.ExitMenu, 0); // an exit button (a new menu's stores -1, kept as it is)
    EXPECT_EQ(b.MaximizeTarget, 1); // untouched
    EXPECT_TRUE(box.asked.empty());

    // Choosing another action again makes it a Next button.
    wiz.reset();
    Open();
    // The button's text follows the selection straight away, without a page change, so it has to
    // switch back when a longer action is chosen.
    Click(wiz->ActionOptions[ExitButton]);
    Click(wiz->ActionOptions[OpenDocument]);
    EXPECT_EQ(wiz->Command2001->text(), "&Next >>");
}

TEST_F(CommandWizardTest, PagesFollowTheAction) {
    // One click on Next or Back and the state expected after it.
    struct Move {
        bool next;
        // 0 is the action page, 1 the menu action page and 2 the target page. The frames are
        // numbered differently: step 1 shows Frame3, and step 2 shows Frame2, Frame4 or Frame5
        // depending on the action.
        int step;
        const char* page; // the group box shown
        // False only on the first page, which has nothing before it.
        bool backEnabled;
        const char* nextText;
    };
    struct Row {
        const char* label;
        int action;
        std::vector<Move> moves;
    } rows[] = {
        {"file: three pages, and back",
         OpenDocument,
         {{true, 1, "Frame3", true, "&Next >>"},
          {true, 2, "Frame2", true, "&Finish"},
          {false, 1, "Frame3", true, "&Next >>"},
          {false, 0, "Frame1", false, "&Next >>"}}},
        {"menu has no menu action page",
         GoToMenu,
         {{true, 2, "Frame2", true, "&Finish"}, {false, 0, "Frame1", false, "&Next >>"}}},
        {"web address page",
         GoToWebSite,
         {{true, 1, "Frame3", true, "&Next >>"}, {true, 2, "Frame4", true, "&Finish"}}},
        {"message page",
         ShowMessage,
         {{true, 1, "Frame3", true, "&Next >>"}, {true, 2, "Frame5", true, "&Finish"}}},
        {"mail page",
         SendEmail,
         {{true, 1, "Frame3", true, "&Next >>"}, {true, 2, "Frame4", true, "&Finish"}}},
    };
    // A skipped page is skipped in both directions: for a menu, Next goes from step 0 to 2 and
    // Back from 2 to 0.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        Open();
        EXPECT_EQ(Shown(), wiz->Frame1);
        EXPECT_FALSE(wiz->Command2000->isEnabled());
        Click(wiz->ActionOptions[size_t(r.action)]);
        for (const Move& m : r.moves) {
            m.next ? Next() : Back();
            EXPECT_EQ(wiz->WizardStep, m.step);
            // Must stop here when no page is visible, since the next line dereferences the result.
            ASSERT_NE(Shown(), nullptr);
            EXPECT_EQ(Shown()->objectName(), m.page);
            EXPECT_EQ(wiz->Command2000->isEnabled(), m.backEnabled);
            EXPECT_EQ(wiz->Command2001->text(), m.nextText);
            // Each button shown has a letter of its own.
            QList<QChar> letters;
            // Looks through the buttons of all pages, radio buttons and check boxes included, but
            // compares the visible ones only: two pages may use the same letter because they are
            // not shown together.
            for (const QAbstractButton* b : wiz->findChildren<QAbstractButton*>()) {
                const qsizetype amp = b->text().indexOf(QLatin1Char('&'));
                // Leaves out texts without "&" and texts ending in it, where there is no letter to
                // read at amp + 1.
                if (!b->isVisible() || amp < 0 || amp + 1 >= b->text().size()) continue;
                // Access keys ignore case, so "N" and "n" would clash.
                const QChar letter = b->text().at(amp + 1).toLower();
                EXPECT_FALSE(letters.contains(letter)) << b->text().toStdString();
                letters << letter;
            }
        }
        // The moves stop short of clicking Finish, so the wizard must still be open.
        EXPECT_TRUE(wiz->isVisible());
        wiz.reset();
    }

    // The address page's texts follow the action.
    Open();
    // Mail and web site share Frame4. One wizard visits it for mail, goes back and visits it again
    // for a web site, which shows that titles and labels are set anew on each visit and not left
    // from the first.
    Click(wiz->ActionOptions[SendEmail]);
    Next();
    Next();
    EXPECT_EQ(wiz->Frame4->title(), "Step 3 - Email Details");
    EXPECT_TRUE(wiz->Label4003->isVisible());
    EXPECT_TRUE(wiz->Text4->isVisible());
    EXPECT_FALSE(wiz->Label4000->isVisible());
    Back();
    Back();
    Click(wiz->ActionOptions[GoToWebSite]);
    Next();
    Next();
    EXPECT_EQ(wiz->Frame4->title(), "Step 3 - Internet Address");
    EXPECT_TRUE(wiz->Label4000->isVisible());
    EXPECT_TRUE(wiz->Label4001->isVisible());
    EXPECT_FALSE(wiz->Text4->isVisible());
    // focusWidget() gives the child that last received focus within the wizard, so this holds even
    // when the test window is not the active one.
    EXPECT_EQ(wiz->focusWidget(), wiz->Text2);
}

// Covers the seven actions that need a target, message or address. A refused Finish shows one
// warning, stays on step 2 and leaves the editor's command alone, so the loop has no command to
// restore.
TEST_F(CommandWizardTest, MissingTargetKeepsTheLastPage) {
    const int actions[] = {OpenDocument, StartApplication, OpenFolder, GoToWebSite,
                           GoToMenu,     ShowMessage,      SendEmail};
    for (int action : actions) {
        SCOPED_TRACE(action);
        box.asked.clear();
        Open();
        Click(wiz->ActionOptions[size_t(action)]);
        Next();
        // A menu reaches the last page with one click fewer.
        if (action != GoToMenu) Next();
        // A message of blanks and line breaks counts as missing. This matters for the message
        // action only; for the others the field is on a page that is not shown.
        wiz->Text3->setPlainText("  \n ");
        Next();
        ASSERT_EQ(box.asked.size(), 1u);
        EXPECT_EQ(box.asked[0].type, Platform::mtWarning);
        EXPECT_EQ(wiz->WizardStep, 2);
        EXPECT_TRUE(wiz->isVisible());
        EXPECT_EQ(f().Edit4->text(), "old command");
        wiz.reset();
    }
}

// An address where the player runs no address (a program started without a
// window, a folder) is refused on the last page with a warning.
TEST_F(CommandWizardTest, AddressWhereNoAddressRunsKeepsTheLastPage) {
    const struct {
        const char* label;
        int action;
        QString target;
        bool hidden;
    } rows[] = {
        {"hidden start of a web page", StartApplication, "http://www.example.com", true},
        {"hidden start typed in full", OpenDocument, "%NOPROC%www.example.com", false},
        {"folder", OpenFolder, "mailto:a@b.org", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        box.asked.clear();
        Open();
        Click(wiz->ActionOptions[size_t(r.action)]);
        Next();
        Next();
        wiz->Text1->setText(r.target);
        wiz->Check2->setChecked(r.hidden);
        Next();
        ASSERT_EQ(box.asked.size(), 1u);
        EXPECT_EQ(box.asked[0].type, Platform::mtWarning);
        // The missing-target refusal is a warning as well, so the type alone would not tell the
        // two apart.
        EXPECT_TRUE(box.asked[0].text.startsWith("An Internet or email address"))
            << box.lastText().toStdString();
        EXPECT_EQ(wiz->WizardStep, 2);
        EXPECT_TRUE(wiz->isVisible());
        EXPECT_EQ(f().Edit4->text(), "old command");
        wiz.reset();
    }
}

// ---- Browse ---------------------------------------------------------------------

TEST_F(CommandWizardTest, DiscPathRules) {
    const QString disc = QDir::fromNativeSeparators(path("disc"));
    // QStorageInfo can only find the volume of a path that exists, so the folder is made before it
    // is asked.
    QDir().mkpath(disc + "/docs");
    const QString rootOfTmp = QDir::cleanPath(QStorageInfo(disc).rootPath());
    // The expected path below the drive's root depends on where the temporary folder is mounted,
    // so it is worked out here. With the root "/", "/tmp/t/disc" is cut to "tmp/t/disc" and needs
    // its slash back; with a volume mounted at "/tmp", the rest is "/t/disc" and already has one.
    QString belowRoot = QDir::cleanPath(disc).mid(rootOfTmp.size());
    if (!belowRoot.startsWith('/')) belowRoot.prepend('/');
    belowRoot.replace('/', '\\');
    const struct {
        const char* label;
        QString chosen, discFolder;
        QString stored;
        // True only when a disc folder is given and the chosen path is not in it. The comparison
        // has to end at a separator: "disc2/x.pdf" begins with "disc" but is outside, and is
        // stored from the root of its drive. With no disc folder there is nothing to be outside
        // of.
        bool outside;
    } rows[] = {
        {"file under the disc folder", disc + "/docs/manual.pdf", disc, "\\docs\\manual.pdf", false},
        {"disc folder given with a separator", disc + "/docs/manual.pdf", disc + "/", "\\docs\\manual.pdf",
         false},
        {"the disc folder itself", disc, disc, "\\", false},
        {"a sibling with the same beginning is outside", disc + "2/x.pdf", disc, belowRoot + "2\\x.pdf",
         true},
        {"no disc folder: below the root of its drive", disc + "/docs/a.pdf", "", belowRoot + "\\docs\\a.pdf",
         false},
        {"disc folder at the root", "/usr/share/x", "/", "\\usr\\share\\x", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        // Starts as the opposite of the expected value, so the check fails if DiscPath leaves the
        // flag unwritten.
        bool outside = !r.outside;
        EXPECT_EQ(DiscPath(r.chosen, r.discFolder, outside), r.stored);
        EXPECT_EQ(outside, r.outside);
    }
}

// Walks through Browse for each kind of target in one window. The order matters: answers are
// scripted before the click that uses them, `dialogs.asked` keeps growing, and the later parts
// change the open menu's folder and the chosen disc folder.
TEST_F(CommandWizardTest, BrowseStoresPathsOnTheDisc) {
    const QString disc = path("disc");
    const QString S = QDir::separator();
    QDir().mkpath(disc + S + "docs");
    QDir().mkpath(disc + S + "Data");
    QDir().mkpath(path("other"));
    // Real files are needed because Browse refuses a chosen file that does not exist.
    TestSupport::WriteFile(disc + S + "docs" + S + "manual.pdf", "x");
    TestSupport::WriteFile(path("other") + S + "x.pdf", "x");
    TestSupport::WriteFile(path("Products.qmf"), "x");
    f().Doc.Folder = dir(); // the open menu's folder
    // Set before a wizard opens, since a new wizard takes its disc folder from here.
    WizardCommand::ChosenDiscFolder = disc;

    Platform::ScriptedFileDialog dialogs;
    Platform::ScriptedFolderBrowser folders;
    // Opens a wizard and brings it to the target page for the action, where the Browse button is.
    const auto toTarget = [&](int action) {
        Open();
        Click(wiz->ActionOptions[size_t(action)]);
        Next();
        if (action != GoToMenu) Next();
        EXPECT_EQ(wiz->Frame2->isVisible(), true);
    };

    // A file on the disc: relative to the disc's root, no note.
    toTarget(OpenDocument);
    EXPECT_TRUE(wiz->Label4007->text().startsWith("Disc folder: "));
    dialogs.answer(disc + S + "docs" + S + "manual.pdf");
    Click(wiz->Button1);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].title, "Open Target File");
    EXPECT_EQ(dialogs.asked[0].initialDir, disc);
    EXPECT_EQ(wiz->Text1->text(), "\\docs\\manual.pdf");
    EXPECT_FALSE(wiz->Label4008->isVisible());
    // Cancel keeps it; a file that does not exist is refused.
    dialogs.answer(std::nullopt);
    Click(wiz->Button1);
    dialogs.answer(disc + S + "missing.pdf");
    Click(wiz->Button1);
    // Checked after both the cancelled dialog and the missing file. The single message below
    // belongs to the missing file; cancelling says nothing.
    EXPECT_EQ(wiz->Text1->text(), "\\docs\\manual.pdf");
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].text, "The file could not be found:\r" + disc + S + "missing.pdf");
    // Outside the disc folder: said so on the page.
    dialogs.answer(path("other") + S + "x.pdf");
    Click(wiz->Button1);
    // The path is still stored, but from the root of its drive. Its beginning depends on the
    // temporary folder, so only the end is compared.
    EXPECT_TRUE(wiz->Text1->text().endsWith("\\other\\x.pdf"));
    EXPECT_TRUE(wiz->Label4008->isVisible());
    EXPECT_TRUE(wiz->Label4008->text().contains("will not be on the disc"));
    // Typing over it is the author's own choice.
    QTest::keyClicks(wiz->Text1, "y");
    // The key press is sent to the field as real input, which emits textEdited; a path set by
    // setText does not.
    EXPECT_FALSE(wiz->Label4008->isVisible());
    wiz.reset();

    // A folder through the folder browser; the command gets its backslash.
    toTarget(OpenFolder);
    folders.result = disc + S + "Data";
    Click(wiz->Button1);
    EXPECT_EQ(folders.lastTitle, "Open Target Folder");
    // Browse stores the folder without a closing backslash; Finish adds it, giving "\Data\" below.
    EXPECT_EQ(wiz->Text1->text(), "\\Data");
    Next();
    EXPECT_EQ(f().Doc.Buttons[1].Command, "\\Data\\");
    wiz.reset();
    // The disc's root itself.
    toTarget(OpenFolder);
    folders.result = disc;
    Click(wiz->Button1);
    Next();
    // The disc's root is already a single backslash, and Finish must not add a second.
    EXPECT_EQ(f().Doc.Buttons[1].Command, "\\");
    wiz.reset();

    // An application: its own dialog.
    toTarget(StartApplication);
    EXPECT_TRUE(wiz->Check2->isVisible());
    // Only the dialog's title is of interest here, so an existing file of another kind will do.
    dialogs.answer(disc + S + "docs" + S + "manual.pdf");
    Click(wiz->Button1);
    EXPECT_EQ(dialogs.asked.back().title, "Open Target Application");
    wiz.reset();

    // A menu: its name only; one from another folder than the open menu's is noted.
    toTarget(GoToMenu);
    EXPECT_FALSE(wiz->Check2->isVisible());
    // This Button2 chooses the disc folder. A menu is stored by name alone, so no disc folder is
    // needed to shorten its path.
    EXPECT_FALSE(wiz->Button2->isVisible());
    dialogs.answer(path("Products.qmf"));
    Click(wiz->Button1);
    EXPECT_EQ(dialogs.asked.back().title, "Open Target Menu");
    EXPECT_EQ(dialogs.asked.back().filter, "Quorlin Studio Menu (*.qmf)|*.QMF");
    EXPECT_EQ(wiz->Text1->text(), "Products.qmf");
    EXPECT_FALSE(wiz->Label4008->isVisible());
    wiz.reset();
    // The same menu file is chosen again, but the open menu's folder is now another one, so the
    // note appears.
    f().Doc.Folder = disc + S;
    toTarget(GoToMenu);
    dialogs.answer(path("Products.qmf"));
    Click(wiz->Button1);
    EXPECT_TRUE(wiz->Label4008->isVisible());
    wiz.reset();

    // Choosing the disc folder: kept for the next wizard.
    WizardCommand::ChosenDiscFolder.clear();
    toTarget(OpenDocument);
    // The wizard keeps its disc folder without the closing separator that the menu's folder has
    // here.
    EXPECT_EQ(wiz->DiscFolder + S, f().Doc.Folder); // the open menu's folder at first
    folders.result = path("other");
    Click(wiz->Button2);
    EXPECT_EQ(wiz->DiscFolder, path("other"));
    dialogs.answer(path("other") + S + "x.pdf");
    Click(wiz->Button1);
    // The file that was outside the disc folder earlier now lies at its root, so the new choice is
    // already used by the wizard in which it was made.
    EXPECT_EQ(wiz->Text1->text(), "\\x.pdf");
    wiz.reset();
    toTarget(OpenDocument);
    // A new wizard prefers the folder chosen earlier to the open menu's folder, which was its
    // default above.
    EXPECT_EQ(wiz->DiscFolder, path("other"));
}

// ---- Opening and Cancel -----------------------------------------------------------

TEST_F(CommandWizardTest, CancelChangesNothing) {
    // A copy, not a reference, because the same button is compared with it after the wizard has
    // closed.
    const MenuButton before = f().Doc.Buttons[1];
    // The editor's own Button2 opens the wizard; the wizard has a different control of the same
    // name.
    const bool opened = WithModalWizard([&] { Click(f().Button2); },
                                        [&](CommandWizard& w) {
                                            EXPECT_EQ(w.windowTitle(), "Button Command Wizard");
                                            EXPECT_TRUE(w.isModal());
                                            // Fills the pages up to the last one before
                                            // cancelling, which shows that choices stay in the
                                            // wizard until Finish and are not written page by
                                            // page.
                                            Click(w.ActionOptions[SendEmail]);
                                            Click(w.Command2001);
                                            Click(w.Option2002);
                                            w.Check1->setChecked(true);
                                            Click(w.Command2001);
                                            w.Text2->setText("a@b.org");
                                            // Cancel also closes the wizard, which lets
                                            // WithModalWizard return.
                                            Click(w.Command1);
                                        });
    ASSERT_TRUE(opened);
    const MenuButton& b = f().Doc.Buttons[1];
    EXPECT_EQ(b.Command, before.Command);
    EXPECT_EQ(b.Argument, before.Argument);
    EXPECT_EQ(b.MinimizeMenu, before.MinimizeMenu);
    EXPECT_EQ(b.ExitMenu, before.ExitMenu);
    EXPECT_EQ(b.MaximizeTarget, before.MaximizeTarget);
    EXPECT_EQ(f().Edit4->text(), "old command");
    EXPECT_EQ(f().Modified, 0);
    EXPECT_TRUE(box.asked.empty());
}

TEST_F(CommandWizardTest, ModalWizardFromThePaletteAndThePopupMenu) {
    for (bool fromPopup : {false, true}) {
        SCOPED_TRACE(fromPopup);
        const bool opened =
            WithModalWizard([&] { fromPopup ? f().LaunchCommandWizard1->trigger() : Click(f().Button2); },
                            [&](CommandWizard& w) {
                                Click(w.ActionOptions[PlayNoActionSound]);
                                Click(w.Command2001);
                                Click(w.Option2001);
                                // This second Next finishes the wizard, since the no-action sound
                                // has no target page.
                                Click(w.Command2001);
                            });
        ASSERT_TRUE(opened);
        EXPECT_EQ(f().Doc.Buttons[1].Command, "*");
        EXPECT_EQ(f().Doc.Buttons[1].MinimizeMenu, 1);
        // Puts the old text back so that the second way of opening has to write "*" itself.
        f().Edit4->setText("old command");
    }
}

TEST_F(CommandWizardTest, NoButtonSelectedOpensNothing) {
    // Both 0 and -1 mean that no button is selected.
    for (int selection : {0, -1}) {
        SCOPED_TRACE(selection);
        box.asked.clear();
        f().Doc.Selection = selection;
        // `drive` is here for the failing case: should a wizard open after all, rejecting it lets
        // the test report the failure and not hang.
        const bool opened =
            WithModalWizard([&] { Click(f().Button2); }, [&](CommandWizard& w) { w.reject(); });
        EXPECT_FALSE(opened);
        ASSERT_EQ(box.asked.size(), 1u);
        EXPECT_EQ(box.asked[0].text, "You must first select a button to add the command for.");
    }
}

} // namespace
