// The autorun program wizard, driven through its own buttons with real clicks:
// the bytes of "Autorun.inf", the order of the menus on page 2 (the open menu
// first), the package order (the default menu first, swapped with the former
// first), the checks of pages 1 and 2 with their messages, Browse, the folder
// browser, and builds that fail (the old program stays, no "Autorun.inf").
// The editor file with its player overlay is faked in a scratch folder.
#include "editor/dialogs/AutorunWizard.h"
#include "menudoc/BmpArray.h"
#include "menudoc/MenuFile.h"
#include "menudoc/Package.h"
#include "platform/FileDialog.h"
#include "platform/FolderBrowser.h"
#include "tests/support/TestSupport.h"
#include "tests/support/HangDeadline.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace {

const QString S = QDir::separator();

QByteArray le32(qint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

class ExeWizard : public TestSupport::QsTest {
protected:
    void SetUp() override {
        QsTest::SetUp();
        savedAppPath = Utils::AppPath;
        Utils::AppPath = dir() + "app" + S;
        ASSERT_TRUE(QDir().mkpath(Utils::AppPath));
        ASSERT_TRUE(QDir().mkpath(menus()));
        ASSERT_TRUE(QDir().mkpath(out()));
        // The editor file: its own bytes, "MnEX", the player, the marker offset.
        player = QByteArray("PLAYER-BYTES-") + QByteArray(500, 'p');
        WriteFile(Utils::AppPath + RecordStream::EditorExeName,
                  QByteArray(40, 'e') + "MnEX" + player + le32(40));
    }
    void TearDown() override {
        wiz.reset();
        RecordStream::PackageMenuList.fill(QString());
        Utils::AppPath = savedAppPath;
        QsTest::TearDown();
    }

    QString menus() const { return dir() + "menus" + S; }
    QString out() const { return dir() + "out" + S; }
    // A menu file the player can read: one button, pictures of a few pixels.
    void menu(const QString& name, QSize background = QSize(8, 6)) {
        RecordStream::MenuFileFields f;
        f.Title = name;
        f.ButtonCount = 1;
        f.Buttons[0].Pics[0] = QImage(background, QImage::Format_RGB32);
        f.Buttons[0].Pics[0].fill(Qt::white);
        for (QImage& pic : f.Buttons[1].Pics) pic = QImage(4, 2, QImage::Format_RGB32);
        ASSERT_TRUE(RecordStream::SaveMenuFile(menus() + name, f, false));
    }

    AutorunWizard& Open(const QString& fileName, const QString& folder) {
        wiz = std::make_unique<AutorunWizard>(nullptr, fileName, folder);
        wiz->show();
        return *wiz;
    }
    void Next() { QTest::mouseClick(wiz->Command3001, Qt::LeftButton); }
    // Opens the wizard on a.qmf, building out/Autorun from every listed menu,
    // and goes on to page 3 with no box asked.
    void AllMenusToPage3() {
        box.asked.clear();
        Open("a.qmf", menus());
        wiz->Text11->setText(out() + "Autorun");
        Next();
        QTest::mouseClick(wiz->Button1, Qt::LeftButton);
        Next();
        ASSERT_EQ(wiz->WizardPage, AutorunWizard::pgDefault);
    }
    void Back() { QTest::mouseClick(wiz->Command3000, Qt::LeftButton); }
    void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }
    QList<QCheckBox*> Checks() const { return wiz->pnlChkCon->findChildren<QCheckBox*>(); }
    QList<QRadioButton*> Radios() const { return wiz->pnlOptnCon->findChildren<QRadioButton*>(); }
    QStringList Texts(const auto& buttons) const {
        QStringList t;
        for (auto* b : buttons) t << b->text();
        return t;
    }
    // The names of the package directory of a built program, in order.
    QStringList PackageNames(const QByteArray& exe) const {
        const qint64 p = player.size();
        QStringList names;
        if (exe.mid(p, 4) != "FPAK") return names;
        for (int k = 0; k < quint8(exe[p + 18]); ++k)
            names << QString::fromLatin1(exe.mid(p + 19 + 260 * k, 256)).trimmed();
        return names;
    }

    std::unique_ptr<AutorunWizard> wiz;
    Platform::ScriptedFolderBrowser browser;
    Platform::ScriptedFileDialog files;
    QByteArray player;
    QString savedAppPath;
};

TEST_F(ExeWizard, AutorunInfIsThreeCrLfLinesInWindows1252) {
    EXPECT_EQ(Autorun::AutorunInfBytes("Autorun"),
              QByteArray("[autorun]\r\nopen=Autorun\r\nicon=Autorun\r\n"));
    EXPECT_EQ(Autorun::AutorunInfBytes(QString::fromUtf8("Men\u00FC\u20AC")),
              QByteArray("[autorun]\r\nopen=Men\xFC\x80\r\nicon=Men\xFC\x80\r\n"));
}

// The script the desktop offers to run: started from another working folder
// with arguments and input of its own, it starts the program beside it, with
// the script's folder as working folder and nothing passed on. The names
// carry what a shell would otherwise read: blanks, quotes, "$", "`", a
// leading "-". Each script is started by its full path, and through "sh" by
// a relative path with CDPATH naming a folder that holds a decoy disc of the
// same relative name: cd must not go there.
TEST_F(ExeWizard, AutorunScriptStartsTheProgramBesideIt) {
    const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
    if (sh.isEmpty()) GTEST_SKIP() << "no POSIX shell to run the script with";
    const char* names[] = {"Autorun", "My Menu", "it's $HOME `id` \"q\"", "-n", "Men\u00FC"};
    const QString discName = "Disc With Blank";
    const QString disc = dir() + discName + S;
    const QString decoy = dir() + "cdpath" + S + discName + S;
    const QString elsewhere = dir() + "elsewhere" + S;
    ASSERT_TRUE(QDir().mkpath(disc));
    ASSERT_TRUE(QDir().mkpath(decoy));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QByteArray standIn = "#!/bin/sh\n{ pwd; echo \"args=$#\"; echo \"input=$(cat)\"; } > ran.txt\n";
    const auto runnable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const struct {
        const char* how;
        bool relative;
    } starts[] = {{"by its full path", false}, {"by sh with a relative path and CDPATH", true}};
    for (const char* n : names) {
        for (const auto& start : starts) {
            SCOPED_TRACE(std::string(n) + " " + start.how);
            const QString name = QString::fromUtf8(n);
            // A stand-in program: writes where it runs, its arguments and its input.
            for (const QString& folder : {disc, decoy}) {
                WriteFile(folder + name, standIn);
                ASSERT_TRUE(QFile::setPermissions(folder + name, runnable));
                WriteFile(folder + Autorun::AutorunScriptName, Autorun::AutorunScriptBytes(name));
                ASSERT_TRUE(QFile::setPermissions(folder + Autorun::AutorunScriptName, runnable));
                QFile::remove(folder + "ran.txt");
            }
            QProcess script;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            if (start.relative) {
                env.insert("CDPATH", dir() + "cdpath");
                script.setProcessEnvironment(env);
                script.setWorkingDirectory(dir());
                script.start(sh, {discName + S + Autorun::AutorunScriptName, "--extra", "arg"});
            } else {
                script.setWorkingDirectory(elsewhere);
                script.start(disc + Autorun::AutorunScriptName, {"--extra", "arg"});
            }
            ASSERT_TRUE(script.waitForStarted(TestSupport::kHangMs));
            script.write("typed input\n");
            script.closeWriteChannel();
            ASSERT_TRUE(script.waitForFinished(TestSupport::kHangMs));
            EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
            EXPECT_EQ(ReadFile(disc + "ran.txt"),
                      QFile::encodeName(QDir(disc).canonicalPath()) + "\nargs=0\ninput=\n");
            EXPECT_FALSE(QFile::exists(elsewhere + "ran.txt"));
            EXPECT_FALSE(QFile::exists(decoy + "ran.txt"));
            EXPECT_FALSE(QFile::exists(dir() + "ran.txt"));
            QFile::remove(disc + name);
            QFile::remove(decoy + name);
        }
    }
}

// The whole road: c is open, all three ticked, a chosen as default. The
// package holds a first, then b, then c (a swapped with the former first).
TEST_F(ExeWizard, BuildsDefaultMenuFirstAndWritesAutorunInf) {
    for (const char* n : {"a.qmf", "b.qmf", "c.qmf"}) menu(n);
    Open("c.qmf", menus());
    EXPECT_EQ(wiz->Text11->text(), menus() + "Autorun");
    EXPECT_TRUE(wiz->pnlEXE01->isVisible());
    EXPECT_FALSE(wiz->Command3000->isVisible());
    EXPECT_EQ(wiz->Command3001->text(), "&Create Autorun >");
    wiz->Text11->setText(out() + "Autorun");

    Next();
    ASSERT_EQ(wiz->WizardPage, AutorunWizard::pgMenus);
    EXPECT_TRUE(wiz->pnlEXE02->isVisible());
    EXPECT_TRUE(wiz->Command3000->isVisible());
    EXPECT_EQ(wiz->Command3001->text(), "N&ext >");
    EXPECT_EQ(Texts(Checks()), QStringList({"c", "b", "a"}));
    EXPECT_EQ(Checks()[0]->objectName(), "ChkOptn1");
    EXPECT_TRUE(Checks()[0]->isChecked());
    EXPECT_FALSE(Checks()[1]->isChecked());
    EXPECT_EQ(wiz->pnlChkCon->height(), 20 * 3 + 16);
    QTest::mouseClick(wiz->Button1, Qt::LeftButton); // Select All

    Next();
    ASSERT_EQ(wiz->WizardPage, AutorunWizard::pgDefault);
    EXPECT_EQ(Texts(Radios()), QStringList({"c", "b", "a"}));
    EXPECT_EQ(wiz->TickedMenus, QStringList({"c", "b", "a"}));
    EXPECT_TRUE(Radios()[0]->isChecked());
    Click(Radios()[2]);
    ASSERT_TRUE(Radios()[2]->isChecked());

    Next();
    ASSERT_EQ(wiz->WizardPage, AutorunWizard::pgDone) << Messages().join("\n").toStdString();
    EXPECT_TRUE(box.asked.empty()) << Messages().join("\n").toStdString();
    EXPECT_TRUE(wiz->pnlEXE04->isVisible());
    EXPECT_FALSE(wiz->Command3001->isEnabled());
    EXPECT_TRUE(wiz->Command1->isDefault()) << "Enter closes the last page";
    EXPECT_FALSE(wiz->Command3001->isDefault());
    EXPECT_EQ(wiz->Label4->text(), "Autorun");
    EXPECT_EQ(wiz->prgBuild->value(), 100);
    EXPECT_FALSE(wiz->prgBuild->isVisible());

    const QByteArray exe = ReadFile(out() + "Autorun");
    EXPECT_TRUE(exe.startsWith(player));
    EXPECT_EQ(PackageNames(exe), QStringList({"a.qmf", "b.qmf", "c.qmf"}));
    EXPECT_TRUE(QFileInfo(out() + "Autorun").isExecutable());
    EXPECT_EQ(RecordStream::PackageMenuList[1], menus() + "a.qmf");
    EXPECT_EQ(RecordStream::PackageMenuList[3], menus() + "c.qmf");
    EXPECT_TRUE(RecordStream::PackageMenuList[4].isEmpty());
    EXPECT_EQ(ReadFile(out() + "Autorun.inf"), QByteArray("[autorun]\r\nopen=Autorun\r\nicon=Autorun\r\n"));
    // Beside it, the script Linux desktops offer to run, runnable by all.
    EXPECT_EQ(ReadFile(out() + "autorun.sh"), Autorun::AutorunScriptBytes("Autorun"));
    EXPECT_EQ(QFile::permissions(out() + "autorun.sh") &
                  (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther),
              QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    EXPECT_FALSE(RecordStream::MenuStream);

    // Back from page 4 rebuilds page 3 from the ticks.
    Back();
    EXPECT_EQ(wiz->WizardPage, AutorunWizard::pgDefault);
    EXPECT_TRUE(wiz->Command3001->isEnabled());
    EXPECT_EQ(Texts(Radios()), QStringList({"c", "b", "a"}));

    // Close ends the wizard.
    QTest::mouseClick(wiz->Command1, Qt::LeftButton);
    EXPECT_FALSE(wiz->isVisible());
}

// Page 2's order: the open menu first and ticked, the list's first file in
// its place; an open menu that is not among the files still comes first and
// ticked, ahead of every listed file.
TEST_F(ExeWizard, MenuListPutsTheOpenMenuFirst) {
    struct Row {
        const char* label;
        QStringList files;
        QString open;
        QStringList expected;
    } rows[] = {
        {"last file open", {"a.qmf", "b.qmf", "c.qmf"}, "c.qmf", {"c", "b", "a"}},
        {"middle file open", {"a.qmf", "b.qmf", "c.qmf"}, "b.qmf", {"b", "a", "c"}},
        {"first file open", {"a.qmf", "b.qmf", "c.qmf"}, "a.qmf", {"a", "b", "c"}},
        {"never saved", {"a.qmf", "b.qmf"}, "New Menu", {"a", "b"}},
        {"open menu not in the folder", {"a.qmf", "b.qmf"}, "gone.qmf", {"gone", "a", "b"}},
        {"capital extension, mixed-case order", {"B.QMF", "a.qmf", "notes.txt"}, "B.QMF", {"B", "a"}},
        {"ampersand shown as itself", {"Tom & Jerry.qmf", "z.qmf"}, "z.qmf", {"z", "Tom && Jerry"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        QDir(menus()).removeRecursively();
        QDir().mkpath(menus());
        for (const QString& f : r.files) menu(f);
        box.asked.clear();
        Open(r.open, menus());
        wiz->Text11->setText(out() + "Autorun");
        Next();
        ASSERT_EQ(wiz->WizardPage, AutorunWizard::pgMenus) << Messages().join("\n").toStdString();
        EXPECT_EQ(Texts(Checks()), r.expected);
        ASSERT_FALSE(Checks().isEmpty());
        EXPECT_TRUE(Checks()[0]->isChecked());
        for (int k = 1; k < Checks().size(); ++k) EXPECT_FALSE(Checks()[k]->isChecked()) << k;
        if (r.open == "gone.qmf") continue; // nothing to pack: its file has gone
        // The ticked menu is packed under its real file name.
        Next();
        Next();
        ASSERT_EQ(wiz->WizardPage, AutorunWizard::pgDone) << Messages().join("\n").toStdString();
        EXPECT_EQ(PackageNames(ReadFile(out() + "Autorun")).value(0),
                  QString(r.expected[0]).replace("&&", "&") + (r.open == "B.QMF" ? ".QMF" : ".qmf"));
    }
}

// The checks of page 1, each with its message and the answers given.
TEST_F(ExeWizard, ProgramPageChecks) {
    menu("a.qmf");
    const QString advice = QStringLiteral(
        "So that any system reading the disc, also one that keeps only short file names, finds the "
        "program under its name, we recommend\r");
    const QString tooLong = advice + "the application name is no longer than eight characters.\r\r"
                                     "Would you like to continue?";
    const QString blank =
        advice + "the application name does not contain spaces.\r\rWould you like to continue?";
    const QString noName = "You must specify a filename.";
    struct Row {
        const char* label;
        QString text;
        std::vector<int> answers;
        QStringList messages;
        bool passes;
    } rows[] = {
        {"empty path", "", {}, {noName}, false},
        {"folder without a name", out(), {}, {noName}, false},
        {"eight characters", out() + "Autorun8", {}, {}, true},
        {"eight characters and a typed .exe", out() + "Autorun8.EXE", {}, {}, true},
        {"nine characters and a typed .exe, No", out() + "Autorun89.exe", {Platform::mrNo}, {tooLong}, false},
        {"nine characters, No", out() + "Autorun89", {Platform::mrNo}, {tooLong}, false},
        {"nine characters, Cancel", out() + "Autorun89", {Platform::mrCancel}, {tooLong}, false},
        {"thirteen characters, Yes", out() + "MyMenuProgram", {Platform::mrYes}, {tooLong}, true},
        {"blank, No", out() + "My Menu", {Platform::mrNo}, {blank}, false},
        {"blank, Yes", out() + "My Menu", {Platform::mrYes}, {blank}, true},
        {"long with a blank, Yes then No",
         out() + "My Menu Program",
         {Platform::mrYes, Platform::mrNo},
         {tooLong, blank},
         false},
        {"blank only in the folder", dir() + "my cd" + S + "Autorun", {}, {}, true},
        {"control character",
         out() + "Auto\trun",
         {},
         {"The application name must not contain control characters."},
         false},
        // Autorun.inf stores the name in Windows-1252, the script as it is:
        // both must name the program that is written.
        // Autorun.inf and autorun.sh are written after the program and would
        // replace it (the script would then start itself for ever).
        {"the script's name",
         out() + "autorun.sh",
         {},
         {"\"autorun.sh\" is the name of a file written beside the autorun application; choose another "
          "name."},
         false},
        {"Autorun.inf in other case",
         out() + "AUTORUN.INF",
         {},
         {"\"AUTORUN.INF\" is the name of a file written beside the autorun application; choose another "
          "name."},
         false},
        {"the script's name without its extension", out() + "autorun", {}, {}, true},
        {"name Windows-1252 can hold", out() + QString::fromUtf8("Men\u00FC\u20AC"), {}, {}, true},
        {"name Windows-1252 cannot hold",
         out() + QString::fromUtf8("\u041C\u0435\u043D\u044E"),
         {},
         {QString::fromUtf8(
             "The application name \"\u041C\u0435\u043D\u044E\" holds characters "
             "Autorun.inf cannot store (it stores names in Windows-1252); choose another name.")},
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        box.asked.clear();
        for (int a : r.answers) box.answer(a);
        Open("a.qmf", menus());
        wiz->Text11->setText(r.text);
        Next();
        EXPECT_EQ(Messages(), r.messages);
        for (const auto& m : box.asked) EXPECT_EQ(m.caption, "Test Title");
        if (!box.asked.empty()) {
            const bool question = box.asked[0].buttons == Platform::mbYesNoCancel;
            EXPECT_EQ(box.asked[0].type, question ? Platform::mtConfirmation : Platform::mtWarning);
        }
        EXPECT_EQ(wiz->WizardPage, r.passes ? AutorunWizard::pgMenus : AutorunWizard::pgProgram);
        EXPECT_TRUE(box.script.empty());
        if (r.passes) {
            EXPECT_EQ(wiz->Label4->text(), r.text.mid(r.text.lastIndexOf(S) + 1));
        }
    }
}

TEST_F(ExeWizard, NoSavedMenusAndNeverSavedMenu) {
    Open("a.qmf", menus()); // the folder holds no menu
    Next();
    EXPECT_EQ(Messages(),
              QStringList({"No saved menus could be found.\r\r"
                           "Please open or save the menu you wish to use to create your autorun program"}));
    EXPECT_EQ(wiz->WizardPage, AutorunWizard::pgProgram);

    box.asked.clear();
    Open("New Menu", "");
    EXPECT_TRUE(wiz->Text11->text().isEmpty());
    Next();
    EXPECT_EQ(Messages(), QStringList({"You must specify a filename."}));
}

// A name without a folder asks for the folder; a cancelled browser stays.
TEST_F(ExeWizard, NameWithoutFolderOpensTheFolderBrowser) {
    menu("a.qmf");
    Open("a.qmf", menus());
    wiz->Text11->setText("Autorun");
    Next();
    EXPECT_EQ(browser.lastTitle, "Create Autorun Program in...");
    EXPECT_EQ(wiz->WizardPage, AutorunWizard::pgProgram);
    EXPECT_EQ(wiz->Text11->text(), "Autorun");

    browser.result = dir() + "out";
    Next();
    EXPECT_EQ(wiz->WizardPage, AutorunWizard::pgMenus);
    EXPECT_EQ(wiz->Text11->text(), out() + "Autorun");
    EXPECT_TRUE(box.asked.empty());
}

TEST_F(ExeWizard, BrowseSetsThePathWithoutMenuExtension) {
    menu("a.qmf");
    Open("a.qmf", menus());
    wiz->Text11->setText("Sample.qmf");
    QTest::mouseClick(wiz->Button3, Qt::LeftButton); // cancelled
    EXPECT_EQ(wiz->Text11->text(), "Sample");
    ASSERT_EQ(files.asked.size(), 1u);
    const Platform::FileDialogRequest& r = files.asked[0];
    EXPECT_EQ(r.kind, Platform::FileDialogRequest::Save);
    EXPECT_EQ(r.title, "Create Autorun Application");
    EXPECT_EQ(r.filter, "Autorun Application (*)|*");
    EXPECT_TRUE(r.overwritePrompt && r.pathMustExist && r.noReadOnly);

    // Only the chosen file name's own extension goes; ".qmf" elsewhere in
    // the path, or in the name but not at its end, stays.
    const struct {
        QString chosen, expected;
    } cases[] = {
        {out() + "menu.qmf", out() + "menu"},
        {out() + "old.qmf.backups" + S + "Autorun", out() + "old.qmf.backups" + S + "Autorun"},
        {out() + "old.qmf.backups" + S + "disc.qmf", out() + "old.qmf.backups" + S + "disc"},
        {out() + "a.qmf.b", out() + "a.qmf.b"},
        {out() + "Menu.QMF", out() + "Menu.QMF"},
    };
    ASSERT_TRUE(QDir().mkpath(out() + "old.qmf.backups")); // the dialog takes only a folder that exists
    for (const auto& c : cases) {
        files.answer(c.chosen);
        QTest::mouseClick(wiz->Button3, Qt::LeftButton);
        EXPECT_EQ(wiz->Text11->text(), c.expected) << c.chosen.toStdString();
    }
}

// Page 2: nothing ticked, more than 99 ticked, a control character in a
// ticked name; going back from page 3 resets the ticks.
TEST_F(ExeWizard, MenuPageChecks) {
    for (int i = 0; i < 100; ++i) menu(QString("m%1.qmf").arg(i, 3, 10, QLatin1Char('0')));
    menu(QString("bad\x01name.qmf"));
    Open("m000.qmf", menus());
    wiz->Text11->setText(out() + "Autorun");
    Next();
    ASSERT_EQ(Checks().size(), 101);

    Click(Checks()[0]); // untick the only ticked box
    Next();
    EXPECT_EQ(Messages(), QStringList({"You must select your saved settings file."}));
    EXPECT_EQ(box.asked.back().type, Platform::mtError);
    EXPECT_EQ(wiz->WizardPage, AutorunWizard::pgMenus);

    box.asked.clear();
    QTest::mouseClick(wiz->Button1, Qt::LeftButton);
    Next();
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_TRUE(box.lastText().contains("no more than 99 menus")) << box.lastText().toStdString();
    EXPECT_EQ(wiz->WizardPage, AutorunWizard::pgMenus);

    // The list sorts "bad\x01name" first, so it takes box 2 (the open menu's
    // place); box 1 is m000.
    ASSERT_EQ(Checks()[1]->text(), QString("bad\x01name"));
    box.asked.clear();
    Click(Checks()[2]);
    Click(Checks()[3]); // 99 ticked, one of them the name with a control character
    Next();
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_TRUE(box.lastText().contains("control characters"));
    EXPECT_EQ(wiz->WizardPage, AutorunWizard::pgMenus);

    box.asked.clear();
    Click(Checks()[1]);
    Click(Checks()[2]); // still 99, all plain names
    Next();
    EXPECT_TRUE(box.asked.empty()) << box.lastText().toStdString();
    ASSERT_EQ(wiz->WizardPage, AutorunWizard::pgDefault);
    EXPECT_EQ(Radios().size(), 99);

    Back();
    EXPECT_EQ(wiz->WizardPage, AutorunWizard::pgMenus);
    int ticked = 0;
    for (QCheckBox* c : Checks()) ticked += c->isChecked();
    EXPECT_EQ(ticked, 1);
    EXPECT_TRUE(Checks()[0]->isChecked());
    EXPECT_EQ(wiz->MenuCheckCount, 101);
}

// Builds that fail stay on page 3, write no "Autorun.inf" and leave an earlier
// program as it was; a successful rebuild replaces it without a question.
TEST_F(ExeWizard, FailedBuildsKeepTheOldProgram) {
    menu("a.qmf");
    menu("b.qmf");
    const QByteArray old = "old autorun program";
    WriteFile(out() + "Autorun", old);

    // A listed menu deleted after the wizard listed it.
    AllMenusToPage3();
    QFile::remove(menus() + "b.qmf");
    Next();
    EXPECT_EQ(Messages(), QStringList({"Could not find all files.", "Error, application compile failed"}));
    EXPECT_EQ(box.asked[1].type, Platform::mtError);
    EXPECT_EQ(wiz->WizardPage, AutorunWizard::pgDefault);
    EXPECT_TRUE(wiz->pnlEXE03->isVisible());
    EXPECT_TRUE(wiz->Command3001->isEnabled());
    EXPECT_EQ(ReadFile(out() + "Autorun"), old);
    EXPECT_FALSE(QFile::exists(out() + "Autorun.inf"));
    menu("b.qmf");

    // The editor file is missing.
    AllMenusToPage3();
    QFile::rename(Utils::AppPath + RecordStream::EditorExeName, dir() + "moved");
    Next();
    ASSERT_EQ(box.asked.size(), 2u);
    EXPECT_TRUE(box.asked[0].text.startsWith("The wizard cannot locate the Menu Editor"));
    EXPECT_EQ(box.asked[1].text, "Error, application compile failed");
    EXPECT_EQ(ReadFile(out() + "Autorun"), old);
    QFile::rename(dir() + "moved", Utils::AppPath + RecordStream::EditorExeName);

    // "Autorun.inf" cannot be written: the application's error box, the
    // program stays built, the wizard stays on page 3.
    ASSERT_TRUE(QDir().mkpath(out() + "Autorun.inf"));
    AllMenusToPage3();
    Next();
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].type, Platform::mtError);
    EXPECT_TRUE(box.asked[0].text.contains("Autorun.inf"));
    EXPECT_EQ(wiz->WizardPage, AutorunWizard::pgDefault);
    EXPECT_EQ(PackageNames(ReadFile(out() + "Autorun")), QStringList({"a.qmf", "b.qmf"}));
    QDir(out() + "Autorun.inf").removeRecursively();

    // A successful rebuild over the existing program asks nothing.
    WriteFile(out() + "Autorun", old);
    AllMenusToPage3();
    Next();
    EXPECT_TRUE(box.asked.empty()) << Messages().join("\n").toStdString();
    EXPECT_EQ(wiz->WizardPage, AutorunWizard::pgDone);
    EXPECT_EQ(PackageNames(ReadFile(out() + "Autorun")), QStringList({"a.qmf", "b.qmf"}));
    EXPECT_TRUE(QFile::exists(out() + "Autorun.inf"));
    EXPECT_EQ(QDir(out()).entryList(QDir::Files | QDir::Hidden).size(),
              3); // program, Autorun.inf, autorun.sh: no temporary leftovers

    // Something at the program's path that cannot be replaced.
    QFile::remove(out() + "Autorun");
    ASSERT_TRUE(QDir().mkpath(out() + "Autorun"));
    AllMenusToPage3();
    Next();
    // The words stay; the file and the system's reason come with them.
    EXPECT_EQ(Messages(), QStringList({"Test Title could not create the destination program.\r\r" + out() +
                                       "Autorun: " + QString::fromLocal8Bit(std::strerror(EISDIR)) +
                                       "\r\r"
                                       "Check that you do not have the autorun exe currently open and\r"
                                       "try again."}));
    EXPECT_EQ(wiz->WizardPage, AutorunWizard::pgDefault);
    EXPECT_EQ(RecordStream::BinError, 1);
}

// Every file the wizard writes (the program, "Autorun.inf", "autorun.sh"):
// a link at its name is replaced and its target elsewhere stays as it was; a
// pipe at its name is replaced without waiting; a full disc keeps all three
// old files and says so.
TEST_F(ExeWizard, EveryFileItWritesIsReplacedAsANameAndKeptOnAFullDisc) {
    menu("a.qmf");
    const QString outside = dir() + "outside";
    for (const char* name : {"Autorun", "Autorun.inf", "autorun.sh"}) {
        for (const bool link : {true, false}) {
            SCOPED_TRACE(std::string(name) + (link ? " as a link" : " as a pipe"));
            for (const char* n : {"Autorun", "Autorun.inf", "autorun.sh"}) QFile::remove(out() + n);
            WriteFile(outside, "outside stays");
            QFile::setPermissions(outside, QFile::ReadOwner | QFile::WriteOwner);
            const QByteArray target = QFile::encodeName(out() + name);
            if (link)
                ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), target.constData()), 0);
            else
                ASSERT_EQ(::mkfifo(target.constData(), 0600), 0);
            AllMenusToPage3();
            Next();
            EXPECT_EQ(wiz->WizardPage, AutorunWizard::pgDone) << Messages().join("\n").toStdString();
            EXPECT_EQ(ReadFile(outside), QByteArray("outside stays"));
            EXPECT_FALSE(QFile::permissions(outside) & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
            const QFileInfo written(out() + name);
            EXPECT_TRUE(written.isFile() && !written.isSymLink());
            EXPECT_EQ(PackageNames(ReadFile(out() + "Autorun")), QStringList({"a.qmf"}));
            EXPECT_EQ(ReadFile(out() + "Autorun.inf"),
                      QByteArray("[autorun]\r\nopen=Autorun\r\nicon=Autorun\r\n"));
            EXPECT_EQ(ReadFile(out() + "autorun.sh"), Autorun::AutorunScriptBytes("Autorun"));
        }
    }

    SCOPED_TRACE("a full disc");
    for (const char* n : {"Autorun", "Autorun.inf", "autorun.sh"}) {
        QFile::remove(out() + n);
        WriteFile(out() + n, QByteArray("old ") + n);
    }
    AllMenusToPage3();
    {
        TestSupport::FullDisc full(16);
        Next();
    }
    EXPECT_EQ(wiz->WizardPage, AutorunWizard::pgDefault);
    EXPECT_FALSE(box.asked.empty());
    for (const char* n : {"Autorun", "Autorun.inf", "autorun.sh"})
        EXPECT_EQ(ReadFile(out() + n), QByteArray("old ") + n) << n;
    EXPECT_EQ(QDir(out()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3)
        << "no temporary leftovers";
}

// A menu the player would refuse (a picture wider than it reads) is named
// before anything is written; the old program stays. The editor refuses to
// make such a menu, but a menu file can come from elsewhere.
TEST_F(ExeWizard, AMenuThePlayerRefusesIsRefusedByName) {
    const struct {
        const char* name;
        QSize background;
    } refused[] = {{"wide.qmf", QSize(BmpArrays::kMaxSide + 1, 2)}, {"empty.qmf", QSize(0, 0)}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        QDir(menus()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(menus()));
        menu("a.qmf");
        menu(c.name, c.background);
        const QByteArray old = "old autorun program";
        WriteFile(out() + "Autorun", old);
        AllMenusToPage3();
        Next();
        ASSERT_EQ(box.asked.size(), 1u);
        EXPECT_TRUE(box.asked[0].text.startsWith(
            QStringLiteral("The menu \"%1\" cannot be packed").arg(QString(c.name).chopped(4))))
            << Messages()[0].toStdString();
        EXPECT_TRUE(box.asked[0].text.contains("4096 pixels"));
        EXPECT_EQ(box.asked[0].type, Platform::mtError);
        EXPECT_EQ(wiz->WizardPage, AutorunWizard::pgDefault);
        EXPECT_EQ(ReadFile(out() + "Autorun"), old);
        EXPECT_FALSE(QFile::exists(out() + "Autorun.inf"));
        EXPECT_FALSE(RecordStream::MenuStream);
        // What the wizard refuses, the player refuses by the same rule.
        RecordStream::MenuFileFields f;
        const RecordStream::MenuReadResult r = RecordStream::LoadMenuFile(menus() + c.name, f, true);
        EXPECT_FALSE(RecordStream::PlayerShowsMenu(f, r));
    }
}

// A button that opens a menu the package will not hold is named before
// anything is written: No stays on page 3 with nothing built, Yes builds.
// Menus named in another letter case are found as the player finds them.
TEST_F(ExeWizard, AButtonOpeningAMenuNotPackedIsNamedFirst) {
    RecordStream::MenuFileFields f;
    f.ButtonCount = 4;
    f.Buttons[0].Pics[0] = QImage(8, 6, QImage::Format_RGB32);
    f.Buttons[0].Pics[0].fill(Qt::white);
    const char* commands[][2] = {
        {"&Tools", "Tools.qmf"}, {"Other", "B.QMF"}, {"Web", "http://x/y.qmf"}, {"Sub", "sub/y.qmf"}};
    for (int n = 1; n <= 4; ++n) {
        f.Buttons[size_t(n)].Caption = commands[n - 1][0];
        f.Buttons[size_t(n)].Command = commands[n - 1][1];
        for (QImage& pic : f.Buttons[size_t(n)].Pics) pic = QImage(4, 2, QImage::Format_RGB32);
    }
    ASSERT_TRUE(RecordStream::SaveMenuFile(menus() + "a.qmf", f, false));
    menu("b.qmf");
    menu("tools.qmf");
    const auto toPage3 = [&](bool withTools) {
        wiz.reset();
        box.asked.clear();
        Open("a.qmf", menus());
        wiz->Text11->setText(out() + "Autorun");
        Next();
        for (QCheckBox* c : Checks()) c->setChecked(c->text() != "tools" || withTools);
        Next();
        ASSERT_EQ(wiz->WizardPage, AutorunWizard::pgDefault);
    };

    toPage3(false);
    box.answer(Platform::mrNo);
    Next();
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].type, Platform::mtWarning);
    EXPECT_TRUE(box.asked[0].text.contains("\"Tools\" in the menu \"a\" opens \"Tools.qmf\""))
        << Messages()[0].toStdString();
    EXPECT_FALSE(box.asked[0].text.contains("B.QMF"));
    EXPECT_FALSE(box.asked[0].text.contains("y.qmf"));
    EXPECT_EQ(wiz->WizardPage, AutorunWizard::pgDefault);
    EXPECT_FALSE(QFile::exists(out() + "Autorun"));

    box.asked.clear();
    box.answer(Platform::mrYes);
    Next();
    EXPECT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(wiz->WizardPage, AutorunWizard::pgDone);
    EXPECT_EQ(PackageNames(ReadFile(out() + "Autorun")), QStringList({"a.qmf", "b.qmf"}));

    toPage3(true);
    Next();
    EXPECT_TRUE(box.asked.empty()) << Messages().join('|').toStdString();
    EXPECT_EQ(wiz->WizardPage, AutorunWizard::pgDone);
}

// The one call the main window makes: a fresh modal wizard, deleted on close.
TEST_F(ExeWizard, ShowAutorunWizardRunsModallyAndDeletes) {
    menu("a.qmf");
    QPointer<AutorunWizard> seen;
    QTimer::singleShot(0, [&] {
        seen = qobject_cast<AutorunWizard*>(QApplication::activeModalWidget());
        if (!seen) { // never leave the test hanging in exec()
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<AutorunWizard*>(w)) d->close();
            FAIL() << "the wizard is not the active modal window";
        }
        EXPECT_EQ(seen->WizardPage, AutorunWizard::pgProgram);
        EXPECT_EQ(seen->Text11->text(), menus() + "Autorun");
        QTest::mouseClick(seen->Command1, Qt::LeftButton);
    });
    Autorun::ShowAutorunWizard(nullptr, "a.qmf", menus());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.asked.empty());
    EXPECT_TRUE(seen.isNull());
}

} // namespace
