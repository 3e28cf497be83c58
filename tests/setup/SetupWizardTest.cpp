// The setup wizard: mode from the marker, defaults, stage moves with their
// checks, the install and uninstall calls through the seam, Launch Sample,
// Extract Only, and the painted gradients.
#include "setup/SetupWizard.h"
#include "platform/ShellScripted.h"
#include "setup/InstallActions.h"
#include "setup/Payload.h"
#include "setup/SetupPaths.h"
#include "tests/setup/PrivateHome.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>
#include <qpa/qwindowsysteminterface.h>
#include <set>

using namespace TestSupport;
using namespace Setup;

namespace {

// The real setup program from the build, at a path that is joined at compile time from QS_BIN_DIR,
// which the build has to define as a string literal. Install mode needs the marker at the end of
// that file. A made-up file without it would open the uninstaller or be reported as damaged.
const QString kBuiltSetup = QStringLiteral(QS_BIN_DIR "/Quorlin Studio Software Setup");

// Records what the wizard asks of the install and uninstall.
class RecordingActions final : public InstallActions {
public:
    InstallResult install(const InstallChoices& c, InstallProgress& progress) override {
        installs.push_back(c);
        // Without queueInput the run goes straight on to the progress steps. With it, the run
        // first posts the input and then pumps events until the wizard has noted a cancel.
        if (queueInput) {
            // The user's input arrives while the install runs; it stops at its
            // next question after that.
            queueInput();
            // The posted event only reaches the wizard through processMessages, so each pass pumps
            // once and then notes whether the window is still up. The last pass therefore records
            // the visibility after the cancel arrived. The bound of 50 passes lets a cancel that
            // never arrives end in a failed expectation instead of a hang.
            for (int i = 0; i < 50 && !progress.cancelRequested(); ++i) {
                progress.processMessages();
                visibleWhileCancelling = wizard->isVisible();
            }
            // The last member marks the result as a cancel rather than a failure; the tests expect
            // an information box for it and an error box for a failure that leaves it out. With
            // finishDespiteCancel set, the run carries on below and returns installResult although
            // a cancel was requested.
            if (progress.cancelRequested() && !finishDespiteCancel)
                return {false, QStringLiteral("Setup was cancelled."), {}, true};
        }
        // The bar is read right after each call, so setProgress must update it at once. The two
        // fractions check rounding to the nearest whole number: 40.4 has to show as 40, and 60.6
        // as 61, where cutting would give 60.
        for (double p : {5.0, 20.0, 40.4, 60.6, 100.0}) {
            progress.setProgress(p);
            seenProgress.push_back(wizard->ProgressBar1->value());
        }
        progress.setStatus(QStringLiteral("Copying"));
        // Stage and buttons have to be sampled here, before the return: after a successful run the
        // wizard moves on to stage 6, and the value of stage 5 would be gone.
        stageDuringInstall = wizard->CurrentStage;
        backDuring = wizard->Command2001->isEnabled();
        nextDuring = wizard->Command2000->isEnabled();
        return installResult;
    }
    QStringList runningPrograms(const QString&) override { return running; }
    // Plays an uninstall against the page: it notes the folder, ticks rows 0 to 2, then adds the
    // scripted errors in their order. The stage goes into the same field that install uses, so a
    // test should read it after the run it is interested in.
    UninstallResult uninstall(const QString& folder, UninstallPage& page) override {
        uninstallFolders << folder;
        stageDuringInstall = wizard->CurrentStage;
        for (int row = 0; row < 3; ++row) page.markRowDone(row);
        for (const QString& e : uninstallErrors) page.addError(e);
        return uninstallResult;
    }
    // Not owned. The fixture sets it once the wizard has been constructed, and install and
    // uninstall dereference it without a check, so it must point to a live wizard before a click
    // can start either of them.
    SetupWizard* wizard = nullptr;
    // Stays set from one install to the next. The tests store lambdas that hold a reference to the
    // current wizard, so a test that opens another one has to assign it again before the next
    // install.
    std::function<void()> queueInput;
    bool finishDespiteCancel = false; // the cancel comes during the last step
    QStringList running;              // programs running from the install folder
    bool visibleWhileCancelling = false;
    std::vector<InstallChoices> installs;
    std::vector<int> seenProgress;
    // Minus one is no stage of the wizard, so a comparison with 5 or 7 also proves that a run took
    // place.
    int stageDuringInstall = -1;
    // Both start as true, because the tests expect false: a run that never sampled the buttons
    // would fail the check instead of passing by default.
    bool backDuring = true, nextDuring = true;
    // Success by default, with the path of the sample program as third member. The wizard takes
    // that path over as SamplePath, and Launch Sample opens it.
    InstallResult installResult{true, {}, QStringLiteral("/opt/x/Sample Menu")};
    QStringList uninstallFolders;
    QStringList uninstallErrors;
    UninstallResult uninstallResult{true, {}};
};

// Notes every stage panel that was ever shown.
class ShowWatch : public QObject {
public:
    // Returning false lets the event go on to the panel, so watching changes nothing in the
    // wizard. The panels are told apart by their object names, which the uninstall test builds
    // again from their numbers.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show) shown.insert(o->objectName());
        return false;
    }
    std::set<QString> shown;
};

// Gives each test its own data folder, recorded install actions and a scripted shell, so that no
// click installs, removes or starts anything real. A test opens its wizard through open,
// openInstaller or openUninstaller, drives it with clicks, and then compares the widgets with what
// the actions, the shell and the message box recorded. The environment and the actions have to be
// in place before a wizard is constructed, as its defaults come from them.
class SetupWizardTest : public QsTest {
protected:
    void SetUp() override {
        QsTest::SetUp();
        savedData = qgetenv("XDG_DATA_HOME");
        // The wizard derives both its default install folder and the list of existing groups from
        // this variable, so it must be set before a wizard is opened.
        qputenv("XDG_DATA_HOME", QDir::cleanPath(path("data")).toLocal8Bit());
        QDir().mkpath(path("data/applications/Accessories"));
        QDir().mkpath(path("data/applications/Games"));
        // A plain file between the two group folders. The test of the defaults expects exactly
        // Accessories and Games, so a list that took files as well as folders would fail there.
        WriteFile(path("data/applications/not-a-group.desktop"), "[Desktop Entry]\n");
        actions.wizard = nullptr;
        setInstallActions(&actions);
    }
    void TearDown() override {
        // The wizard goes first, while the actions it may call are still registered. The
        // registration is then withdrawn, because it points to a member of this fixture and would
        // dangle once the fixture is destroyed.
        w.reset();
        setInstallActions(nullptr);
        qputenv("XDG_DATA_HOME", savedData);
        QsTest::TearDown();
    }
    SetupWizard& open(const QString& programFile) {
        // The new wizard is constructed before the assignment destroys the old one, so for a
        // moment both exist. Tests that want the old one gone first call w.reset() themselves. A
        // reference returned earlier is invalid after this line.
        w = std::make_unique<SetupWizard>(programFile);
        actions.wizard = w.get();
        return *w;
    }
    // A program file without the payload marker: the installed copy.
    SetupWizard& openUninstaller() {
        // The bytes before the marker are arbitrary; the mode depends on how the file ends. The
        // folder matters too, since the uninstall is later called with the folder of this program
        // file.
        WriteFile(path("Quorlin Studio Software Setup"), QByteArray("program") + Payload::InstalledMarker);
        return open(path("Quorlin Studio Software Setup"));
    }
    SetupWizard& openInstaller() {
        // A fatal ASSERT cannot be used here, because it returns without a value and this function
        // returns a reference. ADD_FAILURE marks the test as failed and lets it go on.
        if (!QFile::exists(kBuiltSetup))
            ADD_FAILURE() << "the built setup is missing: " << kBuiltSetup.toStdString();
        return open(kBuiltSetup);
    }
    // Press and release are delivered before this returns, so the stage move, and even a whole
    // install, is finished on the next line of the test. A disabled button ignores the click,
    // which some tests rely on.
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    // Declared before the wizard on purpose: members are destroyed in reverse order, so the
    // actions and the shell outlive a wizard that is still open.
    RecordingActions actions;
    Platform::ScriptedShell shell;
    std::unique_ptr<SetupWizard> w;
    QByteArray savedData;
};

} // namespace

// What a Linux user reads names nothing of Windows: every stage's title and
// texts (no shortcuts, drives or restarts).
TEST_F(SetupWizardTest, TextsNameNoWindowsPlaces) {
    SetupWizard& wiz = openInstaller();
    QStringList texts;
    // The search goes through the whole widget tree and finds hidden panels as well, so one wizard
    // on its first page gives the texts of the later stages too.
    for (QLabel* l : wiz.findChildren<QLabel*>()) texts += l->text();
    for (QAbstractButton* b : wiz.findChildren<QAbstractButton*>()) texts += b->text();
    // Guards the loop below, which would pass without checking anything if no texts had been
    // collected.
    EXPECT_TRUE(texts.contains(QStringLiteral("Applications Menu Group")));
    // The comparison is case-sensitive. Leaving out the first letter in "hortcut" catches the word
    // both with a capital and without.
    for (const QString& text : texts)
        for (const char* word : {"Windows", "Explorer", "Start Menu", "hortcut", "Drive", "restart", "affect"})
            EXPECT_FALSE(text.contains(QLatin1String(word))) << text.toStdString();
}

// Each row is one path with the message it must give, and an accepted path must give none. The
// rows also fix which message wins: a line end at the end of the path counts as a control
// character, not as a blank. A blank before the final slash is still found, and a no-break space
// counts as a blank.
TEST_F(SetupWizardTest, InstallPathChecks) {
    DialogTitle = QStringLiteral("Setup Title");
    const QString chars =
        QStringLiteral("The path cannot contain any of the following characters: *?\"'<>|.");
    const QString controls =
        QStringLiteral("The path cannot contain line breaks, tabs or other control characters.");
    const QString blank = QStringLiteral("The path cannot start or end with a blank.");
    // The limit of 255 includes the leading slash: "/" with 254 letters makes 255 characters and
    // passes, one letter more makes 256 and is refused.
    struct Row {
        const char* label;
        QString path;
        QString message; // empty: accepted
    } rows[] = {
        {"empty", "", "You must enter a path."},
        {"255 characters", "/" + QString(254, 'a'), ""},
        {"256 characters", "/" + QString(255, 'a'), "The path must be at most 255 characters long."},
        {"a pasted line end", "/opt/QS\n", controls},
        {"a tab", "/opt/Q\tS", controls},
        {"a delete character", QString("/opt/QS") + QChar(0x7F), controls},
        {"question mark", "/opt/what?", chars},
        {"asterisk", "/opt/*", chars},
        {"double quote", "/opt/\"q\"", chars},
        {"apostrophe", "/opt/it's", chars},
        {"less-than", "/opt/<", chars},
        {"greater-than", "/opt/>", chars},
        {"bar", "/opt/a|b", chars},
        {"a blank at the end", "/opt/Quorlin Studio 9 ", blank},
        {"a blank before the last slash", "/opt/Quorlin Studio 9 /", blank},
        {"a blank at the start", " /opt/Quorlin Studio 9", blank},
        {"a no-break space at the end", "/opt/Quorlin Studio 9" + QString(QChar(0xA0)), blank},
        {"blanks inside", "/media/My Disc/Quorlin Studio 9/", ""},
        {"plain", "/home/me/.local/share/Quorlin Studio 9", ""},
    };
    for (const Row& r : rows) {
        // Cleared for each row, so that the size of 1 below counts the boxes of this row alone.
        box.asked.clear();
        EXPECT_EQ(ValidateInstallPath(r.path), r.message.isEmpty()) << r.label;
        if (r.message.isEmpty()) {
            EXPECT_TRUE(box.asked.empty()) << r.label;
        } else {
            // Fatal on purpose: the next lines read the first entry, which does not exist if no
            // box was shown.
            ASSERT_EQ(box.asked.size(), 1u) << r.label;
            EXPECT_EQ(box.asked[0].text, r.message) << r.label;
            EXPECT_EQ(box.asked[0].type, Platform::mtError) << r.label;
            EXPECT_EQ(box.asked[0].caption, "Setup Title") << r.label;
        }
    }
}

// The room for a name depends on the folder that will hold it. With the 10 characters of folder10,
// 254 - 10 leaves 244; together with the slash between them that makes a path of 255. The same
// number is then checked in bytes: 130 times "é" is only 130 characters but 260 bytes, so it is
// refused with the message about bytes.
TEST_F(SetupWizardTest, GroupNameChecks) {
    DialogTitle = QStringLiteral("Setup Title");
    const QString folder10 = QStringLiteral("/home/abcd"); // 10 characters: the limit is 244
    const QString chars = QStringLiteral(
        "An Applications Menu Group name cannot contain any of the following characters: \\/:*?\"'<>|.");
    const QString controls = QStringLiteral(
        "An Applications Menu Group name cannot contain line breaks, tabs or other control characters.");
    const QString desktopId =
        QStringLiteral("An Applications Menu Group name cannot contain \";\" nor start or end with a blank.");
    // An empty name is the one row that expects a warning instead of an error. For accepted names
    // the type is 0 and is not read.
    struct Row {
        const char* label;
        QString name;
        QString message;
        int type;
    } rows[] = {
        {"empty", "", "You must enter a group name.", Platform::mtWarning},
        {"244 characters", QString(244, 'g'), "", 0},
        {"245 characters", QString(245, 'g'),
         "An Applications Menu Group name must be at most 244 characters long.", Platform::mtError},
        {"a line end", "Games\n", controls, Platform::mtError},
        {"a tab", "Ga\tmes", controls, Platform::mtError},
        {"a semicolon", "Games;More", desktopId, Platform::mtError},
        {"a leading blank", " Games", desktopId, Platform::mtError},
        {"a trailing blank", "Games ", desktopId, Platform::mtError},
        {"slash", "My/Group", chars, Platform::mtError},
        {"backslash", "My\\Group", chars, Platform::mtError},
        {"colon", "My:Group", chars, Platform::mtError},
        {"question mark", "Group?", chars, Platform::mtError},
        // The limit counts bytes of the file name: "é" is two.
        {"122 x e-acute: 244 bytes", QString(122, QChar(0xE9)), "", 0},
        {"130 x e-acute: 260 bytes", QString(130, QChar(0xE9)),
         "An Applications Menu Group name must be at most 244 bytes long (letters such as \"\u00e9\" take "
         "two bytes or more).",
         Platform::mtError},
        {"dot-dot", "..", "An Applications Menu Group name cannot be \".\" or \"..\".", Platform::mtError},
        {"dot", ".", "An Applications Menu Group name cannot be \".\" or \"..\".", Platform::mtError},
        {"plain", "Quorlin Studio", "", 0},
    };
    for (const Row& r : rows) {
        box.asked.clear();
        EXPECT_EQ(ValidateGroupName(r.name, folder10), r.message.isEmpty()) << r.label;
        if (!r.message.isEmpty()) {
            ASSERT_EQ(box.asked.size(), 1u) << r.label;
            EXPECT_EQ(box.asked[0].text, r.message) << r.label;
            EXPECT_EQ(box.asked[0].type, r.type) << r.label;
        }
    }
    // Without a folder given, the limit follows the real groups folder.
    const int n = 254 - int(GetSpecialFolder(sfPrograms).size());
    EXPECT_TRUE(ValidateGroupName(QString(n, 'g')));
    EXPECT_FALSE(ValidateGroupName(QString(n + 1, 'g')));
}

// The special folders must follow the XDG_DATA_HOME set by the fixture, and an unknown id gives an
// empty string rather than a fallback folder.
TEST_F(SetupWizardTest, PlacesAndPaths) {
    EXPECT_EQ(GetSpecialFolder(sfProgramFiles), QDir::cleanPath(path("data")));
    EXPECT_EQ(GetSpecialFolder(sfPrograms), QDir::cleanPath(path("data")) + "/applications");
    EXPECT_EQ(GetSpecialFolder(12345), QString());
    struct Row {
        // A slash is added only where the path does not end in one. Doubled slashes are left as
        // they are, and an empty path becomes "/", so a caller that passes an empty path gets the
        // root.
        const char* in;
        const char* out;
    } rows[] = {{"/a/b", "/a/b/"}, {"/a/b/", "/a/b/"}, {"/a/b//", "/a/b//"}, {"/", "/"}, {"", "/"}};
    for (const Row& r : rows) EXPECT_EQ(NormalizeFolderPath(r.in), r.out) << r.in;
    // A missing file gives an empty version text, with no other error to handle.
    EXPECT_EQ(GetFileVersionText(path("none")), QString());
}

// The wizard is never shown here, so visibility is asked with isVisibleTo, which tells whether a
// widget would appear if the window did. A plain isVisible would be false for each widget and
// prove nothing.
TEST_F(SetupWizardTest, InstallModeOpensOnTheWelcomePageWithItsDefaults) {
    SetupWizard& f = openInstaller();
    EXPECT_EQ(f.windowTitle(), "Quorlin Studio Software Setup");
    EXPECT_EQ(f.size(), QSize(497, 353));
    EXPECT_FALSE(f.UninstallMode);
    EXPECT_EQ(f.PayloadMarker, "INSREADY");
    EXPECT_EQ(f.CurrentStage, 0);
    EXPECT_FALSE(f.pnlBanner->isVisibleTo(&f));
    EXPECT_FALSE(f.Command2001->isEnabled());
    EXPECT_TRUE(f.Label3->text().startsWith("This wizard will help you to install"));
    // The default folder: the programs folder + "/Quorlin Studio " + the major version.
    EXPECT_EQ(f.Text1->text(), QDir::cleanPath(path("data")) + "/Quorlin Studio 9");
    EXPECT_EQ(f.Text2->text(), "Quorlin Studio");
    QStringList groups;
    for (int i = 0; i < f.List1->count(); ++i) groups << f.List1->item(i)->text();
    // Sorted before comparing, so the test depends on which groups are listed and not on their
    // order.
    groups.sort();
    EXPECT_EQ(groups, (QStringList{"Accessories", "Games"}));
    EXPECT_TRUE(f.labGen003->text().endsWith(
        " You can enter a new group name or select one from the Existing Groups list."));
    // Opening the wizard also sets this global to the folder of the program file, with a slash at
    // the end. The install later receives it as setupFolder.
    EXPECT_EQ(SetupFolder, QStringLiteral(QS_BIN_DIR "/"));
    // Desktop boxes: editor and help ticked, the uninstall box hidden.
    const bool ticked[] = {false, true, true, false, false, false};
    for (int i = 1; i <= ShortcutCount; ++i) EXPECT_EQ(f.ShortcutChecks[i]->isChecked(), ticked[i]) << i;
    EXPECT_FALSE(f.ShortcutChecks[4]->isEnabled());
    EXPECT_FALSE(f.ShortcutChecks[4]->isVisibleTo(&f));
    EXPECT_TRUE(f.Check2->isChecked());
}

// Walks the whole install by clicks, with choices that differ from the defaults, so that the
// recorded InstallChoices can only come from the widgets. Each stage is left only after its own
// check has passed.
TEST_F(SetupWizardTest, StagesMoveWithTheirChecksAndTheInstallRunsAtStageFive) {
    SetupWizard& f = openInstaller();
    f.show();
    click(f.Command2000);
    EXPECT_EQ(f.CurrentStage, 1);
    EXPECT_TRUE(f.pnlBanner->isVisible());
    EXPECT_TRUE(f.Command2001->isEnabled());
    EXPECT_EQ(f.Label1->text(), "Where would you like Quorlin Studio installed?");

    // Leaving stage 1 needs a valid path, in either direction.
    f.Text1->setText("/opt/bad?");
    // Back and Next are both refused and each shows its own message, hence two messages while the
    // stage stays at 1.
    click(f.Command2001);
    click(f.Command2000);
    EXPECT_EQ(f.CurrentStage, 1);
    EXPECT_EQ(Messages().size(), 2);
    f.Text1->setText(path("Install Here"));
    click(f.Command2000);
    EXPECT_EQ(f.CurrentStage, 2);

    // Back from stage 2 with an empty group is refused.
    f.Text2->clear();
    click(f.Command2001);
    EXPECT_EQ(f.CurrentStage, 2);
    EXPECT_EQ(box.lastText(), "You must enter a group name.");
    // Choosing an existing group copies its name; the box stays editable.
    QListWidgetItem* games = f.List1->findItems("Games", Qt::MatchExactly).value(0);
    ASSERT_NE(games, nullptr);
    // The click goes to the viewport, because that is the widget which receives mouse events in a
    // Qt item view, and visualItemRect is given in its coordinates.
    QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, f.List1->visualItemRect(games).center());
    EXPECT_EQ(f.Text2->text(), "Games");
    f.Text2->setText("Games and More");
    click(f.Command2000);
    EXPECT_EQ(f.CurrentStage, 3);
    // Box 3 goes on and box 2 goes off, while box 1 keeps its default tick. The install must then
    // see true, false, true, a pattern that the defaults (true, true, false) cannot produce.
    f.ShortcutChecks[3]->setChecked(true);
    f.ShortcutChecks[2]->setChecked(false);
    click(f.Command2000);
    EXPECT_EQ(f.CurrentStage, 4);
    EXPECT_EQ(f.Label1->text(), "Would you like Setup to associate files with Quorlin Studio?");
    f.Check2->setChecked(false);

    click(f.Command2000); // stage 5: the install runs inside this click
    ASSERT_EQ(actions.installs.size(), 1u);
    const InstallChoices& c = actions.installs[0];
    EXPECT_EQ(c.installPath, path("Install Here"));
    EXPECT_EQ(c.groupName, "Games and More");
    EXPECT_TRUE(c.desktopCopies[1]);
    EXPECT_FALSE(c.desktopCopies[2]);
    EXPECT_TRUE(c.desktopCopies[3]);
    EXPECT_FALSE(c.desktopCopies[4]);
    EXPECT_FALSE(c.associateMenus);
    EXPECT_EQ(c.setupProgram, kBuiltSetup);
    EXPECT_EQ(c.setupFolder, SetupFolder);
    EXPECT_EQ(actions.stageDuringInstall, 5);
    EXPECT_FALSE(actions.backDuring);
    EXPECT_FALSE(actions.nextDuring);
    EXPECT_EQ(actions.seenProgress, (std::vector<int>{5, 20, 40, 61, 100}));

    // Done page.
    EXPECT_EQ(f.CurrentStage, 6);
    EXPECT_EQ(f.Label1->text(), "Setup is complete!");
    EXPECT_FALSE(f.Command2000->isEnabled());
    EXPECT_FALSE(f.Command2001->isEnabled());
    EXPECT_EQ(f.Command1->text(), "&Close");
    EXPECT_EQ(f.SamplePath, "/opt/x/Sample Menu");

    // The scripted shell only records the request, so no program starts. The path is the one that
    // the install result handed back.
    click(f.Command3); // Launch Sample
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].verb, "open");
    EXPECT_EQ(shell.requests[0].file, "/opt/x/Sample Menu");
    EXPECT_TRUE(shell.requests[0].arguments.isEmpty());
    EXPECT_TRUE(shell.requests[0].directory.isEmpty());
    EXPECT_TRUE(trace.lines.contains("**** SamplePath: /opt/x/Sample Menu **** "));

    click(f.Command1);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(SetupWizardTest, AFailedInstallStaysAtStageFiveWithOnlyCancel) {
    // The fourth member is left out and so is false: this is a failure, not a cancel, and the box
    // has to be an error.
    actions.installResult = {false, QStringLiteral("Cannot create folder \"/x\"."), {}};
    SetupWizard& f = openInstaller();
    f.show();
    // Four clicks lead from stage 0 to stage 4 and the fifth starts the install. This works
    // without typing anything because the default folder and group pass their checks.
    for (int i = 0; i < 5; ++i) click(f.Command2000);
    EXPECT_EQ(f.CurrentStage, 5);
    EXPECT_EQ(box.lastText(), "Cannot create folder \"/x\".");
    EXPECT_EQ(box.asked.back().type, Platform::mtError);
    EXPECT_FALSE(f.Command2000->isEnabled());
    EXPECT_FALSE(f.Command2001->isEnabled());
    EXPECT_TRUE(f.Command1->isEnabled());
    EXPECT_EQ(f.Command1->text(), "&Cancel");
    // Without installed actions the default refuses with a message.
    setInstallActions(nullptr);
    w.reset();
    SetupWizard& g = openInstaller();
    for (int i = 0; i < 5; ++i) click(g.Command2000);
    EXPECT_EQ(g.CurrentStage, 5);
    EXPECT_EQ(box.lastText(), "Installing is not available in this build of the setup program.");
}

// The click that starts the install does not return until the install has stopped, so the user's
// input has to arrive from inside the run. Each row queues one kind of input through queueInput,
// and RecordingActions pumps events until the wizard reports the cancel. The window must stay
// until then, as the install is still using it, and close afterwards.
TEST_F(SetupWizardTest, CancelDuringTheInstallStopsItAndThenClosesTheWindow) {
    const struct {
        const char* label;
        std::function<void(SetupWizard&)> input;
    } rows[] = {
        {"Cancel clicked",
         [](SetupWizard& f) {
             // The native window exists only once the wizard has been shown, so this input must
             // not be built earlier.
             QWindow* window = f.windowHandle();
             const QPointF local = f.Command1->mapTo(&f, f.Command1->rect().center());
             const QPointF global = f.mapToGlobal(local);
             // Asynchronous delivery only puts the event into the window system queue, where it
             // waits for processMessages. The press names the left button both as held and as
             // changed; the release that follows names it as changed with no button held any more.
             QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                 window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
             QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                 window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
         }},
        {"window closed",
         [](SetupWizard& f) {
             QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                 f.windowHandle());
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        w.reset();
        SetupWizard& f = openInstaller();
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        // Holds references to this round's row and wizard, so it must not be called after the
        // round. It is called once, by the install that the fifth click below starts.
        actions.queueInput = [&] { r.input(f); };
        actions.visibleWhileCancelling = false;
        for (int i = 0; i < 5; ++i) click(f.Command2000);
        EXPECT_TRUE(f.cancelRequested());
        EXPECT_TRUE(actions.visibleWhileCancelling) << "the window stays until the install has stopped";
        EXPECT_EQ(box.lastText(), "Setup was cancelled.");
        EXPECT_EQ(box.asked.back().type, Platform::mtInformation);
        EXPECT_FALSE(f.isVisible());
    }
}

// Goes through the stages with the keyboard alone and checks after each move where the focus has
// landed. Return and the Enter key of the keypad are used in turn, because Qt reports them as two
// different keys and both have to mean Next.
TEST_F(SetupWizardTest, EachStageStartsInItsFirstFieldEnterIsNextAndEscIsCancel) {
    SetupWizard& f = openInstaller();
    f.show();
    QApplication::setActiveWindow(&f);
    // Qt reports a focus widget only for an active window, so without this wait the focus checks
    // below would find none.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(QApplication::focusWidget(), f.Command2000);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(f.CurrentStage, 1);
    EXPECT_EQ(QApplication::focusWidget(), f.Text1);
    // Enter in the path box is Next, with Next's checks.
    f.Text1->setText("~");
    QTest::keyClick(f.Text1, Qt::Key_Return);
    EXPECT_EQ(f.CurrentStage, 1);
    EXPECT_EQ(box.lastText(), "The path must be a full path, starting with \"/\".");
    f.Text1->setText(path("Install Here"));
    QTest::keyClick(f.Text1, Qt::Key_Return);
    ASSERT_EQ(f.CurrentStage, 2);
    EXPECT_EQ(QApplication::focusWidget(), f.Text2);
    f.Text2->clear();
    QTest::keyClick(f.Text2, Qt::Key_Enter);
    EXPECT_EQ(f.CurrentStage, 2);
    EXPECT_EQ(box.lastText(), "You must enter a group name.");
    f.Text2->setText("Games");
    QTest::keyClick(f.Text2, Qt::Key_Enter);
    ASSERT_EQ(f.CurrentStage, 3);
    EXPECT_EQ(QApplication::focusWidget(), f.ShortcutChecks[1]);
    // Enter on a check box is Next too; Space still ticks it.
    QTest::keyClick(f.ShortcutChecks[1], Qt::Key_Return);
    ASSERT_EQ(f.CurrentStage, 4);
    EXPECT_EQ(QApplication::focusWidget(), f.Check2);
    // A button with the focus takes Enter itself: Back.
    f.Command2001->setFocus();
    QTest::keyClick(f.Command2001, Qt::Key_Return);
    ASSERT_EQ(f.CurrentStage, 3);
    EXPECT_EQ(QApplication::focusWidget(), f.ShortcutChecks[1]);
    QTest::keyClick(f.ShortcutChecks[1], Qt::Key_Enter);
    ASSERT_EQ(f.CurrentStage, 4);
    // After a mouse click on Back the focus must also be in the first field of the stage, not on
    // the button that was clicked.
    click(f.Command2001);
    EXPECT_EQ(QApplication::focusWidget(), f.ShortcutChecks[1]);
    // Esc is Cancel: the window closes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(actions.installs.empty());
}

// Opens the installed copy and follows the uninstall from the question to the error list. The
// panels are watched for show events, because looking only at the end would miss an install stage
// that flashed up in between.
TEST_F(SetupWizardTest, UninstallModeNeverShowsTheInstallStages) {
    actions.uninstallErrors = {QStringLiteral("Error Deleting File: \"/a\"")};
    ShowWatch watch;
    WriteFile(path("Quorlin Studio Software Setup"), QByteArray("program") + Payload::InstalledMarker);
    w = std::make_unique<SetupWizard>(path("Quorlin Studio Software Setup"));
    SetupWizard& f = *w;
    actions.wizard = &f;
    for (QFrame* p : f.StagePanels) p->installEventFilter(&watch);
    EXPECT_TRUE(f.UninstallMode);
    EXPECT_EQ(f.Label3->text(), "This wizard will uninstall Quorlin Studio from your system");
    EXPECT_TRUE(f.isVisible()); // PrepareUninstall shows the window

    // Anything but Yes leaves everything as it was.
    box.answer(Platform::mrNo);
    click(f.Command2000);
    EXPECT_EQ(box.lastText(), "Are you sure you wish to remove Quorlin Studio from your system?");
    EXPECT_EQ(box.asked.back().buttons, unsigned(Platform::mbYesNoCancel));
    EXPECT_TRUE(actions.uninstallFolders.isEmpty());
    EXPECT_EQ(f.CurrentStage, 0);

    box.answer(Platform::mrYes);
    click(f.Command2000);
    // The uninstall gets the folder of the program file, written with forward slashes. One entry
    // also proves that the refused question before did not start a run.
    ASSERT_EQ(actions.uninstallFolders, QStringList{dir().replace('\\', '/')});
    EXPECT_EQ(actions.stageDuringInstall, 7);
    EXPECT_EQ(f.CurrentStage, 7);
    EXPECT_EQ(f.Label1->text(), "Uninstalling Software");
    EXPECT_TRUE(f.pnlBanner->isVisible());
    EXPECT_FALSE(f.Command2000->isEnabled());
    // The recorded uninstall ticked rows 0 to 2, and each tick has to appear as text in its mark.
    for (QLabel* m : f.StatusMarks) EXPECT_FALSE(m->text().isEmpty());
    EXPECT_TRUE(f.Label7->isVisible());
    EXPECT_TRUE(f.Memo1->isVisible());
    EXPECT_EQ(f.Memo1->toPlainText(), "Error Deleting File: \"/a\"");
    EXPECT_EQ(f.Command1->text(), "&Close");
    // The number is padded to three digits, so 1 becomes pnlStage001. Stages 1 to 6 belong to the
    // install, and none of their panels may have had a show event.
    for (int i = 1; i <= 6; ++i)
        EXPECT_FALSE(watch.shown.count(QStringLiteral("pnlStage%1").arg(i, 3, 10, QLatin1Char('0')))) << i;
}

TEST_F(SetupWizardTest, ADamagedSetupFileSaysSoAndDoesNothingElse) {
    // Beside the log of an earlier install, as a download cut short would be.
    WriteFile(path("setup.log"), "Installation Path: " + path("installed/").toUtf8() + "\r\n");
    const QByteArray built = ReadFile(kBuiltSetup);
    ASSERT_FALSE(built.isEmpty());
    // Each row spoils the end of the file in another way. Cutting a single byte already breaks the
    // marker. For the lower-case row the last 8 bytes, the length of INSREADY, are replaced, so
    // the comparison has to be case-sensitive. An empty file has no marker at all and counts as
    // damaged too.
    const struct {
        const char* label;
        QByteArray bytes;
    } rows[] = {
        {"cut by 1,000 bytes", built.left(built.size() - 1000)},
        {"cut by one byte", built.chopped(1)},
        {"marker in lower case", built.chopped(8) + "insready"},
        {"installed marker cut", QByteArray("program") + QByteArray(Payload::InstalledMarker).chopped(1)},
        {"empty", QByteArray()},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        WriteFile(path("Quorlin Studio Software Setup"), r.bytes);
        // Cleared before the wizard is opened, because the message is shown while it is being
        // constructed.
        box.asked.clear();
        SetupWizard& f = open(path("Quorlin Studio Software Setup"));
        EXPECT_TRUE(f.DamagedFile);
        EXPECT_FALSE(f.UninstallMode);
        EXPECT_FALSE(f.isVisible());
        ASSERT_EQ(box.asked.size(), 1u);
        EXPECT_EQ(box.asked[0].type, Platform::mtError);
        EXPECT_EQ(box.lastText(), "The setup file is damaged and must be downloaded again:\n\n" +
                                      path("Quorlin Studio Software Setup"));
        // Nothing starts from it, whatever is clicked.
        EXPECT_FALSE(f.Command2000->isEnabled());
        // This timer would reveal Extract Only later on, so it must not run for a damaged file
        // either.
        EXPECT_FALSE(f.Timer1->isActive());
        click(f.Command2000);
        EXPECT_TRUE(actions.uninstallFolders.isEmpty());
        EXPECT_EQ(f.CurrentStage, 0);
    }
}

TEST_F(SetupWizardTest, UninstallWithoutErrorsKeepsTheListHidden) {
    SetupWizard& f = openUninstaller();
    click(f.Command2000); // unscripted: Yes
    EXPECT_EQ(f.CurrentStage, 7);
    // The uninstaller has already shown its window, so isVisible really speaks about these widgets
    // here.
    EXPECT_FALSE(f.Label7->isVisible());
    EXPECT_FALSE(f.labGen017->isVisible());
    EXPECT_FALSE(f.Memo1->isVisible());
    // A refused uninstall reports and keeps Cancel.
    actions.uninstallResult = {false, QStringLiteral("No install log.")};
    w.reset();
    SetupWizard& g = openUninstaller();
    click(g.Command2000);
    EXPECT_EQ(box.lastText(), "No install log.");
    EXPECT_EQ(g.Command1->text(), "&Cancel");
}

// One folder serves three starts in a row, and each depends on the files the one before left
// behind: first the setup under its usual name, then the same file renamed, then the installed
// copy which that second start wrote.
TEST_F(SetupWizardTest, ExtractOnlyAppearsAfterItsTimerAndUnpacksBesideTheProgram) {
    // Works on a copy, because extracting writes beside the program and would otherwise write into
    // the build folder.
    ASSERT_TRUE(QFile::copy(kBuiltSetup, path("Quorlin Studio Software Setup")));
    SetupWizard& f = open(path("Quorlin Studio Software Setup"));
    f.show();
    EXPECT_EQ(f.Timer1->interval(), 30000);
    EXPECT_TRUE(f.Timer1->isActive());
    EXPECT_FALSE(f.Button2->isVisible());
    // Calls the timer's handler directly instead of waiting the 30,000 milliseconds. The handler
    // stops the timer, so the button is revealed once.
    f.Timer1Timer();
    EXPECT_FALSE(f.Timer1->isActive());
    EXPECT_TRUE(f.Button2->isVisible());

    // Both ways of declining are tried, since the question must write files only after a Yes. The
    // sample program stands for the rest of the files here.
    for (int answer : {int(Platform::mrNo), int(Platform::mrCancel)}) {
        box.answer(answer);
        click(f.Button2);
        EXPECT_EQ(box.lastText(), "Are you sure you wish to extract the software without installing?");
        EXPECT_FALSE(QFile::exists(path("Sample Menu")));
    }
    box.answer(Platform::mrYes);
    click(f.Button2);
    // The running program keeps its file; the message says what was written
    // and what was passed over.
    EXPECT_EQ(box.lastText(),
              "Files extracted to:\n\n" + dir() +
                  "\n\nWritten:\nQuorlin Studio Menu Editor\nSample Menu\n"
                  "Quorlin Studio Help.html\nQuorlin Studio Online.desktop\n"
                  "Quorlin Studio Menu Editor.png\nQuorlin Studio.png\nQuorlin Studio Menu.png"
                  "\n\nNot written, because this setup program runs from that file:\n"
                  "Quorlin Studio Software Setup");
    // The running setup must still hold its full payload afterwards. Had the installed copy been
    // written over it, the two files would differ.
    EXPECT_EQ(ReadFile(path("Quorlin Studio Software Setup")), ReadFile(kBuiltSetup));
    EXPECT_EQ(ReadFile(path("Quorlin Studio Menu Editor")),
              ReadFile(QS_BIN_DIR "/Quorlin Studio Menu Editor"));
    EXPECT_TRUE(QFile::exists(path("Sample Menu")));

    // Started under another name, it writes the installed copy too.
    ASSERT_TRUE(QFile::rename(path("Quorlin Studio Software Setup"), path("setup (1)")));
    w.reset();
    SetupWizard& s = open(path("setup (1)"));
    s.Timer1Timer();
    box.answer(Platform::mrYes);
    click(s.Button2);
    EXPECT_TRUE(box.lastText().contains("Written:\nQuorlin Studio Software Setup\n"))
        << box.lastText().toStdString();
    EXPECT_FALSE(box.lastText().contains("Not written"));
    EXPECT_EQ(ReadFile(path("setup (1)")), ReadFile(kBuiltSetup));

    // Run again from the installed copy, Extract Only says there is nothing to extract.
    w.reset();
    SetupWizard& g = open(path("Quorlin Studio Software Setup"));
    g.Timer1Timer();
    // Exactly one box is expected from here on: the wizard says there is nothing to extract
    // instead of first asking for confirmation.
    box.asked.clear();
    click(g.Button2);
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].type, Platform::mtInformation);
    EXPECT_TRUE(box.lastText().startsWith("There is nothing to extract"));
}

TEST_F(SetupWizardTest, GradientsFollowTheLineRule) {
    // Red is rounded, green and blue are cut: (252,252,254) -> (244,243,238) over 3 lines.
    const QImage img = GradientPicture(4, 3, qRgb(252, 252, 254), qRgb(244, 243, 238));
    ASSERT_EQ(img.format(), QImage::Format_RGB32);
    const QRgb want[3] = {qRgb(252, 252, 254), qRgb(249, 249, 248), qRgb(247, 246, 243)};
    // The mask removes the alpha byte, so only red, green and blue are compared.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(img.pixel(x, y) & 0xFFFFFF, want[y] & 0xFFFFFF) << x << "," << y;
}

TEST_F(SetupWizardTest, PathEditFollowsTheDirectoryListAndTheDriveBox) {
    SetupWizard& f = openInstaller();
    // Created after the wizard was opened, so the file model has to find a folder that was not
    // there when it started.
    QDir().mkpath(path("data/Sub Folder"));
    // A folder picked in the list becomes the path.
    auto* model = qobject_cast<QFileSystemModel*>(f.DirectoryListBox1->model());
    ASSERT_NE(model, nullptr);
    const QModelIndex sub = model->index(QDir::cleanPath(path("data/Sub Folder")));
    ASSERT_TRUE(sub.isValid());
    // Moving the list's current row from code (as the file model does while it
    // fills in folders) is not a pick.
    const QString before = f.Text1->text();
    f.DirectoryListBox1->setCurrentIndex(sub);
    EXPECT_EQ(f.Text1->text(), before);
    // A click on the folder is.
    f.show();
    click(f.Command2000);
    ASSERT_EQ(f.CurrentStage, 1);
    f.DirectoryListBox1->scrollTo(sub);
    // The file model reads folders in the background, so the row may have no place in the list
    // yet. This keeps trying until it has one; clicking earlier would miss it.
    QTRY_VERIFY(f.DirectoryListBox1->visualRect(sub).isValid());
    // The row was selected from code above. Without this the click would land on a row that is
    // selected already, instead of making a new pick.
    f.DirectoryListBox1->clearSelection();
    QTest::mouseClick(f.DirectoryListBox1->viewport(), Qt::LeftButton, {},
                      f.DirectoryListBox1->visualRect(sub).center());
    EXPECT_EQ(f.Text1->text(), QDir::cleanPath(path("data/Sub Folder")));
    EXPECT_EQ(f.directoryListFolder(), QDir::cleanPath(path("data/Sub Folder")));
    // The path edit can still be typed in; the list does not follow it.
    f.Text1->setText("/somewhere/else");
    EXPECT_EQ(f.directoryListFolder(), QDir::cleanPath(path("data/Sub Folder")));
    // A drive chosen in the drive box: the list shows its root, the path follows.
    const int root = f.DriveComboBox1->findText("/");
    ASSERT_GE(root, 0);
    // Qt emits activated only when the user chooses an entry, not when the index is set from code.
    // The test therefore sets the index and then emits the signal itself.
    f.DriveComboBox1->setCurrentIndex(root);
    emit f.DriveComboBox1->activated(root);
    EXPECT_EQ(f.Text1->text(), "/");
    EXPECT_EQ(model->filePath(f.DirectoryListBox1->rootIndex()), "/");
}

namespace {

// Stage 1's checks of the folder itself, in a private home.
class InstallFolderChecks : public SetupTest::PrivateHome {};

// Uses a private home with its own XDG folders, so the refused places are known paths and not
// those of the user who runs the tests. The rows come in pairs that mark the border: the data home
// is refused but a folder inside it is fine, and the folder above home is refused while a new
// folder in it is accepted.
TEST_F(InstallFolderChecks, FoldersTheInstallMayNotFillAreRefused) {
    DialogTitle = QStringLiteral("Setup Title");
    makeUsualHome();
    // Two data folders joined by a colon. The row for the system's data folder uses the second
    // one, so a check that looked only at the first would fail.
    qputenv("XDG_DATA_DIRS", (dir() + "sys/share:" + dir() + "sys/local").toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", (dir() + "sys/xdg").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (dir() + "run").toLocal8Bit());
    QDir().mkpath(dir() + "run");
    ASSERT_TRUE(QFile::link(home, dir() + "home-link"));
    const QString full = QStringLiteral("The path must be a full path, starting with \"/\".");
    const QString own = QStringLiteral(
        "Quorlin Studio cannot be installed into the folder the setup program runs from. Please choose "
        "another folder.");
    // The message names the folder as the user wrote it, without a slash at the end. For the link
    // to home that is the link's own path, although the folder is refused because of where the
    // link leads.
    const auto shared = [](const QString& folder) {
        return "Quorlin Studio cannot be installed directly into \"" + folder +
               "\", which holds other files of yours or of your system. Please choose a folder of its own.";
    };
    const QString parentOfHome = QDir::cleanPath(dir());
    struct Row {
        const char* label;
        QString path;
        QString message; // empty: accepted
    } rows[] = {
        {"relative", "Quorlin Studio 9", full},
        {"tilde", "~", full},
        {"tilde folder", "~/Quorlin Studio 9", full},
        {"leading blank", " /opt/Quorlin Studio 9", full},
        {"network form", "//server/Quorlin Studio 9", full},
        {"percent sign", home + "/100% Quorlin",
         "The path cannot contain \"%\": programs in such a folder cannot be started from the desktop's "
         "menus."},
        {"the setup's own folder", disc, own},
        {"the setup's own folder, spelt otherwise", disc + "../disc/.", own},
        {"root", "/", shared("/")},
        {"home", home, shared(home)},
        {"home with a slash", home + "/", shared(home)},
        {"home through a link", dir() + "home-link", shared(dir() + "home-link")},
        {"above home", parentOfHome, shared(parentOfHome)},
        {"desktop", home + "/Desktop", shared(home + "/Desktop")},
        {"data home", dataHome(), shared(dataHome())},
        {"config home", configHome(), shared(configHome())},
        {"state home", home + "/.local/state", shared(home + "/.local/state")},
        {"cache home", home + "/.cache", shared(home + "/.cache")},
        {"runtime folder", dir() + "run", shared(dir() + "run")},
        {"a data folder of the system", dir() + "sys/local", shared(dir() + "sys/local")},
        {"a config folder of the system", dir() + "sys/xdg/", shared(dir() + "sys/xdg")},
        {"the default", dataHome() + "/Quorlin Studio 9", ""},
        {"a new folder in home", home + "/Quorlin", ""},
        {"a folder beside the setup", dir() + "Quorlin Studio 9", ""},
    };
    for (const Row& r : rows) {
        box.asked.clear();
        EXPECT_EQ(CheckInstallFolder(r.path, disc), r.message.isEmpty()) << r.label;
        if (r.message.isEmpty()) {
            EXPECT_TRUE(box.asked.empty()) << r.label;
            continue;
        }
        // Not fatal, and guarded by the test of the size below: an ASSERT would leave the function
        // here and skip the qunsetenv calls at its end, so later tests would inherit these
        // variables.
        EXPECT_EQ(box.asked.size(), 1u) << r.label;
        if (box.asked.size() == 1) {
            EXPECT_EQ(box.asked[0].text, r.message) << r.label;
            EXPECT_EQ(box.asked[0].type, Platform::mtError) << r.label;
            EXPECT_EQ(box.asked[0].caption, "Setup Title") << r.label;
        }
    }
    qunsetenv("XDG_DATA_DIRS");
    qunsetenv("XDG_CONFIG_DIRS");
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST_F(InstallFolderChecks, StageOneRefusesOnNextAndTheListChangesThePathOnlyWhenPicked) {
    // No data folder yet: the default folder does not exist, so the list
    // shows its file system with no row picked.
    QDir(home).removeRecursively();
    QDir().mkpath(home);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QS_BIN_DIR "/Quorlin Studio Software Setup"),
                            dir() + "Quorlin Studio Software Setup"));
    SetupWizard f(dir() + "Quorlin Studio Software Setup");
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::mouseClick(f.Command2000, Qt::LeftButton);
    ASSERT_EQ(f.CurrentStage, 1);
    const QString defaultPath = dataHome() + "/Quorlin Studio 9";
    EXPECT_EQ(f.Text1->text(), defaultPath);
    auto* model = qobject_cast<QFileSystemModel*>(f.DirectoryListBox1->model());
    ASSERT_NE(model, nullptr);
    // Waits until the file model has filled the list. With more than one row there is also room
    // for the Down key used below to move.
    QTRY_VERIFY(model->rowCount(f.DirectoryListBox1->rootIndex()) > 1);

    // Tab into the list: the list takes a current row, the path stays.
    f.Text1->setFocus();
    QTest::keyClick(f.Text1, Qt::Key_Tab);
    ASSERT_TRUE(f.DirectoryListBox1->hasFocus());
    // Lets events still waiting in the queue run before the path is compared, so that a late
    // change from the list would be noticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Text1->text(), defaultPath);
    // A pick does change it.
    QTest::keyClick(f.DirectoryListBox1, Qt::Key_Down);
    const QModelIndexList picked = f.DirectoryListBox1->selectionModel()->selectedRows();
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(f.Text1->text(), model->filePath(picked.first()));

    // Next refuses the folders the install may not fill; Back still goes.
    for (const QString& p : {QStringLiteral("~"), QStringLiteral("relative"), home, dir()}) {
        f.Text1->setText(p);
        box.asked.clear();
        QTest::mouseClick(f.Command2000, Qt::LeftButton);
        EXPECT_EQ(f.CurrentStage, 1) << p.toStdString();
        EXPECT_EQ(box.asked.size(), 1u) << p.toStdString();
    }
    // The box still holds the folder above home, which Next has just refused. Back accepts it,
    // because on the way back only the spelling of the path is checked, not whether the folder may
    // be filled.
    QTest::mouseClick(f.Command2001, Qt::LeftButton);
    EXPECT_EQ(f.CurrentStage, 0);
}

} // namespace

namespace {

// Cancel during the last step comes too late: the user is told that the
// install is complete, and the done page closes with its button and with Esc.
TEST_F(SetupWizardTest, CancelTooLateIsSaidAndTheDonePageClosesWithCloseAndEsc) {
    // The finished page is closed by its button in one round and by Esc in the other. Each round
    // needs a new wizard, because the install can be run only once in each.
    for (const bool byEsc : {false, true}) {
        SCOPED_TRACE(byEsc ? "Esc" : "Close");
        w.reset();
        SetupWizard& f = openInstaller();
        f.show();
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        // The close request is queued and noticed as in the cancel test, but the recorded install
        // goes on and reports success. The wizard must then go to the done page and stay open,
        // although a cancel was requested.
        actions.finishDespiteCancel = true;
        actions.queueInput = [&] {
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                f.windowHandle());
        };
        // The one box counted below must be the notice that the cancel came too late; a message
        // that Setup was cancelled would make it two.
        box.asked.clear();
        for (int i = 0; i < 5; ++i) click(f.Command2000);
        EXPECT_EQ(f.CurrentStage, 6);
        ASSERT_EQ(box.asked.size(), 1u);
        EXPECT_TRUE(box.asked[0].text.startsWith("Cancel came too late: Setup had already finished"))
            << box.asked[0].text.toStdString();
        EXPECT_TRUE(f.Command1->isEnabled());
        EXPECT_EQ(f.Command1->text(), "&Close");
        if (byEsc)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            click(f.Command1);
        EXPECT_FALSE(f.isVisible());
    }
}

// A program of the install still running is named, and the uninstall waits
// until the user has closed it; the finished page says it is finished.
TEST_F(SetupWizardTest, UninstallWaitsForRunningProgramsAndSaysWhenItIsDone) {
    actions.running = {"Quorlin Studio Menu Editor"};
    SetupWizard& f = openUninstaller();
    click(f.Command2000); // unscripted: Yes
    EXPECT_EQ(box.lastText(),
              "Please close these programs of Quorlin Studio first, then click Next again:\n\n"
              "Quorlin Studio Menu Editor");
    EXPECT_TRUE(actions.uninstallFolders.isEmpty());
    // The refusal comes before the stage changes, so the wizard is still on its first page with
    // Next enabled and the user can simply try again.
    EXPECT_EQ(f.CurrentStage, 0);
    EXPECT_TRUE(f.Command2000->isEnabled());
    // Stands for the user closing the program. The next click asks for the list of running
    // programs again, so an answer remembered from the first click would fail here.
    actions.running.clear();
    click(f.Command2000);
    EXPECT_EQ(actions.uninstallFolders.size(), 1);
    EXPECT_EQ(f.lblUninstallTasks->text(), "Setup has finished.");
}

} // namespace
