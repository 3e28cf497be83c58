// The main road, end to end: the editor (in this process) makes a new menu,
// saves it through Save As, and builds an autorun program through its Create
// Autorun EXE command and the wizard, around the real built editor file that
// carries the real player. That program then runs as a separate process under
// Xvfb, and the screen, read back through xcb, must show the editor's
// rendered background with its button and box pictures exactly. Skipped,
// saying why, where Xvfb, the xcb headers or the built editor are missing.
#include "editor/dialogs/AutorunWizard.h"
#include "editor/render/CoreGraphics.h"
#include "editor/window/MainWindow.h"
#include "menudoc/MenuFile.h"
#include "menudoc/Package.h"
#include "platform/FileDialog.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/system/XvfbSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace XvfbTest;

namespace {

class EditorToPlayerOnX : public EditorTest::EditorWindowTest {
protected:
    void TearDown() override {
        stopProcesses({&program, &xserver});
        EditorWindowTest::TearDown();
        RecordStream::PackageMenuList.fill(QString());
        Utils::AppPath = savedAppPath;
    }

    // The editor window with its deferred start-up run to its end.
    MainWindow& StartEditor() {
        form = std::make_unique<MainWindow>();
        EXPECT_TRUE(EditorTest::StartUp(*form, false)) << "the editor's start-up did not finish";
        return *form;
    }

    // Walks the modal wizard once it shows: the program's path on page 1,
    // the ticked open menu on page 2, the default on page 3 (which builds),
    // Close on page 4. The watch ends with the returned timer.
    std::unique_ptr<QTimer> DriveWizard(const QString& program, bool* finished) {
        auto timer = std::make_unique<QTimer>();
        auto busy = std::make_shared<bool>(false);
        QObject::connect(timer.get(), &QTimer::timeout, [program, finished, busy] {
            if (*busy) return;
            AutorunWizard* wiz = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<AutorunWizard*>(w); d && d->isVisible()) wiz = d;
            if (!wiz || wiz->Building) return;
            *busy = true;
            switch (wiz->WizardPage) {
            case AutorunWizard::pgProgram:
                wiz->Text11->setText(program);
                QTest::mouseClick(wiz->Command3001, Qt::LeftButton);
                break;
            case AutorunWizard::pgMenus:
            case AutorunWizard::pgDefault: QTest::mouseClick(wiz->Command3001, Qt::LeftButton); break;
            case AutorunWizard::pgDone:
                *finished = true;
                QTest::mouseClick(wiz->Command1, Qt::LeftButton);
                break;
            }
            *busy = false;
        });
        timer->start(10);
        return timer;
    }

    Platform::ScriptedFileDialog dialogs;
    QProcess program, xserver;
    QString savedAppPath = Utils::AppPath;
};

TEST_F(EditorToPlayerOnX, AutorunProgramShowsTheEditorsMenu) {
#ifndef QS_HAVE_XCB
    GTEST_SKIP() << kNoXcb;
#else
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) GTEST_SKIP() << kNoXvfb;
    const QString editorFile = QStringLiteral(QS_BIN_DIR) + QDir::separator() + RecordStream::EditorExeName;
    ASSERT_TRUE(QFileInfo::exists(editorFile)) << "the built editor is missing: " << editorFile.toStdString();

    // The editor: a new menu with a title, no accessory text (the player
    // draws that text itself) and no entrance animation, two buttons.
    MainWindow& f = StartEditor();
    QTest::mouseClick(f.ToolButton1, Qt::LeftButton); // New
    f.Edit1->setText(QStringLiteral("End To End"));
    f.Memo1->setPlainText(QString());
    f.ToolButton35Click();
    f.Doc.Buttons[2].Caption = QStringLiteral("&Read Me");
    f.Doc.Buttons[2].Command = QStringLiteral("readme.txt");
    f.ComboBox3->setCurrentIndex(0);
    f.CreateSkin();

    // Saved through Save As.
    dialogs.answer(path("Start"));
    f.SaveAs1->trigger();
    ASSERT_TRUE(QFileInfo::exists(path("Start.qmf")));
    ASSERT_EQ(f.Modified, 0);

    // The autorun program, built by the wizard from the built editor file
    // onto a disc: a tmpfs folder with a blank in its name (/dev/shm where
    // there is one).
    QTemporaryDir disc(QFileInfo(QStringLiteral("/dev/shm")).isDir()
                           ? QStringLiteral("/dev/shm/Quorlin Disc XXXXXX")
                           : path(QStringLiteral("Quorlin Disc XXXXXX")));
    ASSERT_TRUE(disc.isValid());
    const QString root = disc.path() + QDir::separator();
    Utils::AppPath = QStringLiteral(QS_BIN_DIR) + QDir::separator();
    bool finished = false;
    {
        const auto drive = DriveWizard(root + "Disc", &finished);
        QTest::mouseClick(f.ToolButton23, Qt::LeftButton);
    }
    ASSERT_TRUE(finished) << "the wizard did not reach its last page";
    ASSERT_TRUE(QFileInfo(root + "Disc").isExecutable());
    ASSERT_TRUE(QFileInfo(root + "autorun.sh").isExecutable());
    EXPECT_EQ(TestSupport::ReadFile(root + "Autorun.inf"),
              QByteArray("[autorun]\r\nopen=Disc\r\nicon=Disc\r\n"));

    // What the editor rendered: the background, each button's normal picture
    // at its place, and the left 17 x 9 of the box picture where the editor
    // shows the box.
    QImage expected = f.MenuPicture.convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull());
    for (int i = 1; i <= f.Doc.ButtonCount; ++i) {
        const MenuButton& b = f.Doc.Buttons[i];
        paintAt(expected, b.Pics[0].convertToFormat(QImage::Format_RGB32), QPoint(b.Left, b.Top));
    }
    if (f.imgMinEx->isVisibleTo(f.pnlMenuBack))
        paintAt(expected, f.Doc.Buttons[kBoxSlot].Pics[0], f.imgMinEx->pos(), QSize(17, 9));

    // The X server, with the pointer in a corner so no button is hovered.
    const int display = freeDisplay();
    ASSERT_GT(display, 0);
    const QString name = QStringLiteral(":%1").arg(display);
    startServer(xserver, xvfb, name, QStringLiteral("1024x768x24"));
    ASSERT_TRUE(xserver.waitForStarted(TestSupport::kHangMs));
    xcb_connection_t* c = connectWhenUp(name.toLatin1(), TestSupport::kHangMs);
    ASSERT_NE(c, nullptr) << "Xvfb did not come up on " << name.toStdString();
    const Disconnect disconnect{c};
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_warp_pointer(c, XCB_NONE, screen->root, 0, 0, 0, 0, 0, 0);
    xcb_flush(c);

    // The disc's autorun script, started as the desktop would from another
    // working folder, runs the autorun program as a separate process on that
    // server with the disc's root as its working folder.
    program.setWorkingDirectory(tmp.path());
    startOnDisplay(program, root + "autorun.sh", name, tmp.path());
    ASSERT_TRUE(program.waitForStarted(TestSupport::kHangMs));

    // Its window, once it is mapped, and the pixels inside it.
    int differing = -1;
    QRect where;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < TestSupport::kHangMs && program.state() == QProcess::Running) {
        if (const xcb_window_t w = findWindow(c, screen->root, "End To End"))
            if (const std::optional<QRect> g = geometry(c, w)) where = *g;
        if (where.size() == expected.size()) {
            const QImage shot = grabScreen(c, screen);
            ASSERT_FALSE(shot.isNull()) << "the screen could not be read";
            differing = differingPixels(shot.copy(where), expected);
            if (differing == 0) break;
        }
        QThread::msleep(100);
    }
    ASSERT_EQ(program.state(), QProcess::Running)
        << "the autorun program ended with code " << program.exitCode();
    ASSERT_EQ(where.size(), expected.size()) << "no window of the menu's size titled \"End To End\"";
    EXPECT_EQ(differing, 0) << "pixels of the shown menu differ from the editor's rendered pictures";
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/cwd").arg(program.processId())).canonicalFilePath(),
              QDir(disc.path()).canonicalPath());
    // Placed at the middle of the screen, as the new menu asks.
    EXPECT_EQ(where.topLeft(), QPoint((1024 - where.width()) / 2, (768 - where.height()) / 2));
#endif
}

} // namespace
