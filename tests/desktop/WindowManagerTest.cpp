// The programs' windows under a window manager, as an author and a disc user
// meet them: help asked for in a modal window (a first-use tip, the button
// style designer) stands above it and takes the wheel; a message shown while
// the splash is up stands above the splash and is answered with the mouse;
// the fixed windows announce their kind and fixed size, and a message box is
// as wide as its caption; the editor restored from maximised keeps its frame
// inside the work area. What the window manager did is read from the X
// server; input goes through the X server (xdotool).
#include "editor/designer/ButtonStyleDesigner.h"
#include "editor/dialogs/AutorunWizard.h"
#include "editor/dialogs/CommandWizard.h"
#include "editor/dialogs/CopyButtonStyleDialog.h"
#include "editor/dialogs/HelpViewer.h"
#include "editor/window/MainWindow.h"
#include "editor/dialogs/SplashWindow.h"
#include "editor/dialogs/TipWindow.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "player/AboutBox.h"
#include "player/SearchWindow.h"
#include "tests/desktop/DesktopSupport.h"
#include "tests/editor/EditorTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTimer>
#include <functional>
#include <memory>

using namespace DesktopTest;

namespace {

const QString kHelpSource = QStringLiteral(QS_TEST_DATA_DIR "/../../resources/help/Quorlin Studio Help.html");

// The message box the program shows, once the window manager has taken it
// (null when none comes up).
QMessageBox* WaitForMessageBox() {
    QMessageBox* shown = nullptr;
    WaitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible() && Managed(m)) shown = m;
        return shown != nullptr;
    });
    return shown;
}

class WindowManager : public EditorTest::EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        ASSERT_TRUE(StartFailure().isEmpty()) << StartFailure().toStdString();
        if (!SkipReason().isEmpty()) GTEST_SKIP() << SkipReason().toStdString();
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh installs it)";
        savedAppPath = Utils::AppPath;
        Utils::AppPath = dir();
        ASSERT_TRUE(QFile::copy(kHelpSource, dir() + QStringLiteral("Quorlin Studio Help.html")));
    }
    void TearDown() override {
        delete Help::OpenViewer();
        Platform::setModalDialogs(&modals);
        Platform::setMessageBox(&box);
        Utils::AppPath = savedAppPath;
        EditorWindowTest::TearDown();
    }

    // The editor, started as the program starts it (its start-up's tip and
    // messages answered by the script), not maximised.
    MainWindow& StartEditor() {
        form = std::make_unique<MainWindow>();
        EXPECT_TRUE(EditorTest::StartUp(*form, false));
        form->setWindowState(Qt::WindowNoState);
        Utils::AppPath = dir(); // the help file lies in the scratch folder
        return *form;
    }

    // Runs `modal` as the program does (exec), and `script` inside its loop
    // once the window manager shows it; the modal window is closed after.
    void RunModal(QDialog& modal, const std::function<void()>& script) {
        Platform::setModalDialogs(nullptr);
        QTimer::singleShot(0, &modal, [&modal, script] {
            EXPECT_TRUE(WaitUntil([&] { return modal.isVisible() && Managed(&modal); }))
                << "the window manager did not take the modal window";
            script();
            modal.reject();
        });
        modal.exec();
    }

    QString savedAppPath;
};

// F1 in each modal window of the editor: the help viewer stands above the
// modal window, takes a wheel step through the X server and stays usable
// while the modal window is open.
TEST_F(WindowManager, HelpStandsAboveTheModalWindowThatAskedForIt) {
    MainWindow& f = StartEditor();
    const struct {
        const char* window;
        std::function<std::unique_ptr<QDialog>()> make;
    } cases[] = {
        {"first-use tip",
         [&f] {
             auto tip = std::make_unique<TipWindow>(&f);
             tip->LoadTip(0);
             return std::unique_ptr<QDialog>(std::move(tip));
         }},
        {"button style designer", [&f] { return std::unique_ptr<QDialog>(new ButtonStyleDesigner(&f)); }},
        {"command wizard", [&f] { return std::unique_ptr<QDialog>(new CommandWizard(f, f.ButtonCommandFields())); }},
        {"autorun wizard",
         [&f, this] { return std::unique_ptr<QDialog>(new AutorunWizard(&f, QStringLiteral("menu.qmf"), dir())); }},
        {"Copy Button Style", [&f] { return std::unique_ptr<QDialog>(new CopyButtonStyleDialog(f, nullptr)); }},
        {"About box",
         [&f] {
             auto about = std::make_unique<SplashWindow>(&f);
             about->setAttribute(Qt::WA_DeleteOnClose, false); // the test owns it
             about->MakeAboutBox();
             return std::unique_ptr<QDialog>(std::move(about));
         }},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QDialog> modal = c.make();
        RunModal(*modal, [&] {
            ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == modal.get(); })) << c.window;
            ASSERT_TRUE(Xdo({QStringLiteral("key"), QStringLiteral("F1")}));
            HelpViewer* v = nullptr;
            ASSERT_TRUE(WaitUntil([&] {
                v = Help::OpenViewer();
                return v && v->isVisible() && Managed(v);
            })) << c.window << ": no help viewer" << (v ? (v->isVisible() ? " (not managed)" : " (hidden)") : "");
            EXPECT_TRUE(WaitUntil([&] { return StackingPlace(v) > StackingPlace(modal.get()); }))
                << c.window << ": the help viewer lies under it";
            // A wheel step over the page scrolls it.
            v->ShowTopic(v->CurrentFile(), QStringLiteral("sorv6vxq"));
            QScrollBar* bar = v->Browser->verticalScrollBar();
            const int before = bar->value();
            ASSERT_TRUE(ClickOn(v->Browser->viewport(), 5));
            EXPECT_TRUE(WaitUntil([&] { return bar->value() > before; }))
                << c.window << ": the help viewer took no wheel step";
            v->close();
        });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Help opened from the main window, then a modal window (the command
// wizard): the viewer, activated through the window manager (a click on it,
// the task bar), comes above the modal window and the editor and the wheel
// scrolls it, while the modal window stays open.
TEST_F(WindowManager, HelpOpenedBeforeAModalWindowStaysUsable) {
    MainWindow& f = StartEditor();
    f.activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &f; }));
    ASSERT_TRUE(Xdo({QStringLiteral("key"), QStringLiteral("F1")}));
    HelpViewer* v = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        v = Help::OpenViewer();
        return v && v->isVisible() && Managed(v);
    })) << "no help viewer";
    CommandWizard wizard(f, f.ButtonCommandFields());
    RunModal(wizard, [&] {
        ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &wizard; }));
        ASSERT_TRUE(Xdo({QStringLiteral("windowactivate"), QString::number(v->winId())}));
        EXPECT_TRUE(WaitUntil([&] {
            return StackingPlace(v) > StackingPlace(&wizard) && StackingPlace(v) > StackingPlace(&f);
        })) << "the help viewer lies under the modal window or the editor";
        EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == v; }))
            << "the modal window took the focus back";
        v->ShowTopic(v->CurrentFile(), QStringLiteral("sorv6vxq"));
        QScrollBar* bar = v->Browser->verticalScrollBar();
        const int before = bar->value();
        ASSERT_TRUE(ClickOn(v->Browser->viewport(), 5));
        EXPECT_TRUE(WaitUntil([&] { return bar->value() > before; })) << "the help viewer took no wheel step";
        EXPECT_TRUE(wizard.isVisible());
    });
}

// A message shown while the splash is up (a damaged style file at start-up)
// stands above the always-on-top splash, and a mouse click answers it.
TEST_F(WindowManager, MessageStandsAboveTheSplashAndTakesTheMouse) {
    MainWindow& f = StartEditor();
    f.ShowSplash();
    QPointer<QWidget> splash = f.Splash;
    ASSERT_TRUE(splash);
    ASSERT_TRUE(WaitUntil([&] { return StackingPlace(splash) >= 0; })) << "the splash is not shown";

    Platform::setMessageBox(nullptr);
    bool above = false, clicked = false;
    QTimer::singleShot(0, [&] {
        QMessageBox* shown = WaitForMessageBox();
        if (!shown) return;
        above = WaitUntil([&] { return StackingPlace(shown) > StackingPlace(splash); });
        QAbstractButton* ok = shown->buttons().value(0);
        if (ok) clicked = ClickOn(ok);
        // Whatever the click did, the box does not stay open past a hang.
        QTimer::singleShot(TestSupport::kHangMs, shown, [shown] { shown->reject(); });
    });
    Platform::MessageRequest r;
    r.text = QStringLiteral("Style file could not be read.");
    r.type = Platform::mtError;
    r.buttons = Platform::mbOK | Platform::mbCancel;
    r.caption = QStringLiteral("Quorlin Studio Menu Editor");
    r.defaultIndex = 1;
    const int result = Platform::messageBox().show(r);
    EXPECT_TRUE(above) << "the message lies under the splash";
    EXPECT_TRUE(clicked);
    EXPECT_EQ(result, Platform::mrOk) << "the click on OK did not reach the message";
    if (splash) splash->close();
}

// The fixed windows tell the window manager what they are: a dialog or a
// tool window of one size, which can be neither resized nor maximised (a tool
// window, first a tool bar and then a utility window, cannot be minimised
// either: the manager draws no box for it); a message box is as wide as its
// caption needs.
TEST_F(WindowManager, FixedWindowsAnnounceTheirKind) {
    MainWindow& f = StartEditor();
    const struct {
        const char* window;
        const char* type;
        std::function<QWidget*()> make;
    } cases[] = {
        {"button style designer", "_NET_WM_WINDOW_TYPE_DIALOG", [&f] { return new ButtonStyleDesigner(&f); }},
        {"command wizard", "_NET_WM_WINDOW_TYPE_DIALOG", [&f] { return new CommandWizard(f, f.ButtonCommandFields()); }},
        {"first-use tip", "_NET_WM_WINDOW_TYPE_TOOLBAR", [&f] { return new TipWindow(&f); }},
        {"player's About box", "_NET_WM_WINDOW_TYPE_DIALOG", [] { return new AboutBox(QPixmap()); }},
        {"player's search window", "_NET_WM_WINDOW_TYPE_TOOLBAR", [] { return new SearchWindow(); }},
    };
    const auto check = [](QWidget* w, const char* window, const char* type) {
        ASSERT_TRUE(WaitUntil([&] { return Managed(w); })) << window;
        const QStringList types = AtomNames(w, "_NET_WM_WINDOW_TYPE");
        EXPECT_EQ(types.value(0), QString::fromLatin1(type)) << window;
        const bool tool = types.value(0) == QLatin1String("_NET_WM_WINDOW_TYPE_TOOLBAR");
        if (tool) EXPECT_EQ(types.value(1), QStringLiteral("_NET_WM_WINDOW_TYPE_UTILITY")) << window;
        const QStringList actions = AtomNames(w, "_NET_WM_ALLOWED_ACTIONS");
        if (tool) EXPECT_FALSE(actions.contains(QStringLiteral("_NET_WM_ACTION_MINIMIZE"))) << window;
        for (const char* action :
             {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
            EXPECT_FALSE(actions.contains(QString::fromLatin1(action))) << window << " allows " << action;
        EXPECT_TRUE(actions.contains(QStringLiteral("_NET_WM_ACTION_CLOSE"))) << window;
        const QRect hints = SizeHints(w);
        EXPECT_FALSE(hints.size().isEmpty()) << window << ": no maximum size";
        EXPECT_EQ(hints.topLeft(), QPoint(hints.width(), hints.height())) << window << ": not of one size";
    };
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> w(c.make());
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        check(w.get(), c.window, c.type);
    }

    // A message box with a short text and the editor's caption.
    Platform::setMessageBox(nullptr);
    QTimer::singleShot(0, [&] {
        QMessageBox* shown = WaitForMessageBox();
        if (!shown) return;
        check(shown, "message box", "_NET_WM_WINDOW_TYPE_DIALOG");
        QFont bold = QApplication::font();
        bold.setBold(true);
        const QFontMetrics title(bold);
        // The caption with the window's icon and three title bar buttons.
        EXPECT_GE(shown->width(), title.horizontalAdvance(shown->windowTitle()) + 4 * title.height())
            << "the box is too narrow for its caption";
        shown->reject();
    });
    Platform::MessageRequest r;
    r.text = QStringLiteral("Done.");
    r.caption = QStringLiteral("Quorlin Studio Menu Editor");
    Platform::messageBox().show(r);
}

// The editor starts maximised; restored by the window manager, its frame with
// the title bar lies inside the work area.
TEST_F(WindowManager, RestoredEditorKeepsItsFrameInTheWorkArea) {
    form = std::make_unique<MainWindow>();
    ASSERT_TRUE(EditorTest::StartUp(*form, false));
    ASSERT_TRUE(WaitUntil([&] {
        return Managed(form.get()) && AtomNames(form.get(), "_NET_WM_STATE")
                                          .contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT"));
    })) << "the editor did not start maximised";
    Unmaximise(form.get());
    ASSERT_TRUE(WaitUntil([&] {
        return !AtomNames(form.get(), "_NET_WM_STATE")
                    .contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT"));
    }));
    // The window settles where it stays.
    QRect frame;
    WaitUntil(
        [&] {
            const QRect now = Frame(form.get());
            const bool same = now == frame && WorkArea().contains(now);
            frame = now;
            return same;
        },
        3000);
    const QRect area = WorkArea();
    ASSERT_FALSE(area.isEmpty());
    EXPECT_TRUE(area.contains(frame))
        << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
        << " outside the work area " << area.width() << "x" << area.height();
}

} // namespace
