// Faults found by using a real autorun program under an X server, each kept
// fixed by a test named after it: the menu title leaking into every other
// window's caption, a quick click leaving its button drawn pressed, a
// keyboard click leaving a second highlighted button behind, an exit asked
// for during start-up being lost, and an About box without its icon. The
// menu window runs on a hand-built package, as the player tests do; commands
// go to the scripted shell, sounds to the recording double.
#include "menudoc/VantrelUtils.h"
#include "platform/MessageBoxScripted.h"
#include "platform/ShellScripted.h"
#include "platform/Sound.h"
#include "player/frmabout.h"
#include "player/frmmenu.h"
#include "player/launch.h"
#include "player/mdlfilebin_player.h"
#include "tests/player/PlayerTestSupport.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

using playertest::Autorun;
using playertest::MakeMenu;
using playertest::MenuBytes;
using playertest::PackedFile;

namespace {

const QByteArray kPlayer(32, 'P');

// A message box that runs a step of the test while it is "open", as a user
// acting during a command would.
class ActingMessageBox final : public platform::MessageBox {
public:
    explicit ActingMessageBox(std::function<void()> act) : act_(std::move(act)) {
        platform::setMessageBox(this);
    }
    ~ActingMessageBox() override { platform::setMessageBox(nullptr); }
    int show(const platform::MessageRequest& request) override {
        asked.push_back(request.text);
        if (act_) act_();
        return platform::mrOk;
    }
    QStringList asked;

private:
    std::function<void()> act_;
};

class ReviewFixes : public testsupport::QsTest {
protected:
    void SetUp() override {
        QsTest::SetUp();
        QGuiApplication::setApplicationDisplayName("Quorlin Studio");
        QApplication::setWindowIcon(QIcon()); // an icon file of an earlier test is no concern here
        mdlfilebin::ClearPackage();
        launch::LaunchBusy = 0;
        launch::ShowNotFoundMessage = launch::ShowNoViewerMessage = true;
        launch::FindMissingTargetHook = [](const QString& p) { return p; };
        win = std::make_unique<TfrmMenuCls>();
    }
    void TearDown() override {
        win.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmAboutCls*>(w)) delete w;
        launch::FindMissingTargetHook = nullptr;
        mdlfilebin::ClearPackage();
        QsTest::TearDown();
    }

    void start(const QVector<PackedFile>& files) {
        testsupport::WriteFile(path("Disc"), Autorun(kPlayer, files));
        win->Form_Load(path("Disc"));
        ASSERT_FALSE(win->StartupFailed) << box.lastText().toStdString();
        win->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
        QTest::mouseMove(win->windowHandle(), {-50, -50});
    }

    // A mouse event of the given type, at `at` in the picture of button n.
    QMouseEvent* mouseEvent(QEvent::Type type, int n, QPoint at) const {
        QLabel* img = win->ImageControl(n);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        return new QMouseEvent(type, QPointF(at), QPointF(img->mapToGlobal(at)), button, held,
                               Qt::NoModifier);
    }
    void send(QEvent::Type type, int n, QPoint at = {20, 10}) {
        std::unique_ptr<QMouseEvent> e(mouseEvent(type, n, at));
        QApplication::sendEvent(win->ImageControl(n), e.get());
    }

    // The buttons drawn highlighted.
    QList<int> highlighted() const {
        QList<int> out;
        for (int n = 1; n <= win->Menu.ButtonCount; ++n)
            if (win->ImgState[size_t(n)] == 1) out << n;
        return out;
    }

    platform::RecordingSound rec;
    platform::ScriptedShell shell;
    std::unique_ptr<TfrmMenuCls> win;
};

// The menu title and the title marquee stay out of Qt's display name, which
// the platform appends to the caption of every other window: message boxes
// read "Quorlin Studio", not "Quorlin Studio — Menu     M", and a menu
// switched to after a scrolling one keeps its own caption.
TEST_F(ReviewFixes, MenuTitleStaysOutOfOtherWindowsCaptions) {
    auto scrolling = MakeMenu(2);
    scrolling.Title = "Menu";
    scrolling.AnimateTitle = -1;
    scrolling.Buttons[1].Command = "plain.qmf";
    auto plain = MakeMenu(2, 200, 150, 2);
    plain.Title = "Products";
    start({{"main.qmf", MenuBytes(scrolling)}, {"plain.qmf", MenuBytes(plain)}});
    ASSERT_TRUE(win->Timer4->isActive());
    win->Timer4->stop();
    win->Timer4_Timer();
    EXPECT_EQ(win->windowTitle(), "Menu     M");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Quorlin Studio");

    win->btnShortcut_Click(1);
    EXPECT_EQ(win->CurrentMenuName, "plain.qmf");
    EXPECT_EQ(win->windowTitle(), "Products");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Quorlin Studio");
    EXPECT_EQ(VantrelUtils::AppTitle, "Quorlin Studio");
}

// A quick click: its release is already queued when the press lets messages
// run, so the release (and the command) is handled inside the press. The
// press must not then draw the pressed picture over the finished command.
TEST_F(ReviewFixes, QuickClickDoesNotLeaveItsButtonPressed) {
    auto menu = MakeMenu(2);
    menu.Buttons[1].Command = "$Hello";
    start({{"main.qmf", MenuBytes(menu)}});
    send(QEvent::MouseMove, 1);
    ASSERT_EQ(win->HighlightedButton, 1);

    QCoreApplication::postEvent(win->ImageControl(1), mouseEvent(QEvent::MouseButtonRelease, 1, {20, 10}));
    send(QEvent::MouseButtonPress, 1);
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.lastText(), "Hello");
    EXPECT_EQ(win->ImgState[1], 1);
    EXPECT_EQ(win->ImageControl(1)->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              win->Menu.Buttons[1].Pics[1]);

    // A press held while messages run still shows the pressed picture.
    send(QEvent::MouseButtonPress, 1);
    EXPECT_EQ(win->ImgState[1], 2);
    send(QEvent::MouseButtonRelease, 1);
    EXPECT_EQ(win->ImgState[1], 1);
    EXPECT_EQ(box.asked.size(), 2u);
}

// A keyboard click ends by drawing its button highlighted again, but only
// while that button is still the selection; otherwise two buttons would show
// highlighted at once.
TEST_F(ReviewFixes, KeyboardClickLeavesNoSecondHighlightedButton) {
    auto main = MakeMenu(3);
    main.Buttons[2].Command = "sub.qmf";
    main.Buttons[3].Command = "$Moving on";
    start({{"main.qmf", MenuBytes(main)}, {"sub.qmf", MenuBytes(MakeMenu(3, 200, 150, 2))}});

    // Button 2's letter switches menus: the new menu selects nothing, so its
    // button 2 (in the same slot) stays normal.
    QTest::keyClick(win->windowHandle(), 'b');
    ASSERT_EQ(win->CurrentMenuName, "sub.qmf");
    EXPECT_EQ(win->HighlightedButton, 0);
    EXPECT_TRUE(highlighted().isEmpty()) << highlighted().size();
    send(QEvent::MouseMove, 1);
    EXPECT_EQ(highlighted(), QList<int>{1});

    // The mouse moves onto another button while the command's message is up.
    ASSERT_TRUE(win->LoadMenu("main.qmf"));
    {
        ActingMessageBox acting([this] { send(QEvent::MouseMove, 1); });
        win->btnShortcut_Click(3);
        EXPECT_EQ(acting.asked, QStringList{"Moving on"});
    }
    platform::setMessageBox(&box);
    EXPECT_EQ(win->HighlightedButton, 1);
    EXPECT_EQ(highlighted(), QList<int>{1});
    EXPECT_EQ(win->ImgState[3], 0);

    // Without such a move the clicked button ends highlighted, as before.
    win->btnShortcut_Click(3);
    EXPECT_EQ(highlighted(), QList<int>{3});
}

// Exit and the close box end the program through the delayed exit. During
// start-up (the start menu's animation lets clicks in) no message loop runs
// yet, and a quit finds nothing to end: the request must stay visible to the
// program entry, or the program would run on without a menu (Exit) or ignore
// the close box.
TEST_F(ReviewFixes, ExitAskedForBeforeTheMessageLoopIsKept) {
    auto menu = MakeMenu(2);
    menu.Buttons[2].Command = "";
    menu.Buttons[2].ExitMenu = -1;
    start({{"main.qmf", MenuBytes(menu)}});
    EXPECT_FALSE(win->ExitRequested);

    // The close box: pressed and released on its close half.
    QLabel* boxPicture = win->imgMinEx;
    QTest::mousePress(win->windowHandle(), Qt::LeftButton, {}, boxPicture->pos() + QPoint(12, 4));
    QTest::mouseRelease(win->windowHandle(), Qt::LeftButton, {}, boxPicture->pos() + QPoint(12, 4));
    ASSERT_TRUE(win->Timer2->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return win->ExitRequested; }, 5000));
    EXPECT_FALSE(win->Timer2->isActive());

    // The Exit button, on a fresh window.
    win.reset();
    win = std::make_unique<TfrmMenuCls>();
    start({{"main.qmf", MenuBytes(menu)}});
    win->btnShortcut_Click(2);
    EXPECT_FALSE(win->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return win->ExitRequested; }, 5000));
}

// The About box copies the menu window's icon picture; without an icon file
// beside the player that picture is the product's own, never an empty square.
TEST_F(ReviewFixes, AboutBoxShowsAnIconWithoutAnIconFile) {
    start({{"main.qmf", MenuBytes(MakeMenu(1))}});
    win->About1Click();
    TfrmAboutCls* about = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<TfrmAboutCls*>(w); a && a->isVisible()) about = a;
    ASSERT_NE(about, nullptr);
    const QImage icon = about->Image1->pixmap().toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.convertToFormat(QImage::Format_ARGB32),
              frmabout::IconPicture().convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(about->windowTitle(), "About");
}

// Spill out: top down each button slides out from under the one before it,
// bottom up over it. The stacking it leaves behind shows which way it went.
TEST_F(ReviewFixes, SpillOutSlidesFromUnderTopDownAndOverBottomUp) {
    QVector<PackedFile> files;
    for (int mode : {6, 13}) {
        auto f = MakeMenu(3);
        f.Animation = mode;
        files.push_back({QStringLiteral("m%1.qmf").arg(mode), MenuBytes(f)});
    }
    start(files);
    const auto stackIndex = [&](int n) {
        return win->ImageControl(n)->parentWidget()->children().indexOf(win->ImageControl(n));
    };
    ASSERT_TRUE(win->LoadMenu("m6.qmf"));
    EXPECT_LT(stackIndex(2), stackIndex(1));
    EXPECT_LT(stackIndex(3), stackIndex(2));
    ASSERT_TRUE(win->LoadMenu("m13.qmf"));
    EXPECT_GT(stackIndex(2), stackIndex(3));
    EXPECT_GT(stackIndex(1), stackIndex(2));
}

} // namespace
