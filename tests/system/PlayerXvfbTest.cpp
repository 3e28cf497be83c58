// The real player in a real X server: an autorun program made by the builder
// from the built editor (which carries the built player) starts under Xvfb
// as a separate process; the screen is read back through xcb and the menu
// must sit borderless at the centre placement with exactly the stored
// pictures. Skipped, saying why, where Xvfb or the xcb headers are missing.
#include "menudoc/Package.h"
#include "tests/player/PlayerTestSupport.h"
#include "tests/system/XvfbSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <cstdlib>
#include <unistd.h>

using namespace RecordStream;
using namespace XvfbTest;

namespace {

class PlayerOnX : public TestSupport::QsTest {
protected:
    void TearDown() override {
        stopProcesses({&player, &xserver});
        QsTest::TearDown();
    }
    QProcess player, xserver;
};

TEST_F(PlayerOnX, MenuShowsBorderlessAtTheCentreWithItsStoredPictures) {
#ifndef QS_HAVE_XCB
    GTEST_SKIP() << kNoXcb;
#else
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) GTEST_SKIP() << kNoXvfb;

    // An autorun program from the real editor: its player, one menu.
    auto f = PlayerTest::MakeMenu(2, 240, 160, 11);
    f.Title = QStringLiteral("Xvfb Menu");
    f.DefaultText.clear();
    f.Placement = 0;
    f.Animation = 0;
    ASSERT_TRUE(SaveMenuFile(path("Start.qmf"), f, false));
    const QString saved = Utils::AppPath;
    Utils::AppPath = QStringLiteral(QS_BIN_DIR) + QDir::separator();
    PackageMenuList.fill(QString());
    PackageMenuList[1] = path("Start.qmf");
    BuildAutorunExe(dir(), QStringLiteral("Disc"));
    BinFileClose();
    PackageMenuList.fill(QString());
    Utils::AppPath = saved;
    ASSERT_EQ(BinError, 0) << "the builder could not make the autorun program";

    // The X server.
    const int display = freeDisplay();
    ASSERT_GT(display, 0);
    const QString name = QStringLiteral(":%1").arg(display);
    startServer(xserver, xvfb, name, QStringLiteral("640x480x24"));
    ASSERT_TRUE(xserver.waitForStarted(TestSupport::kHangMs));
    xcb_connection_t* c = connectWhenUp(name.toLatin1(), TestSupport::kHangMs);
    ASSERT_NE(c, nullptr) << "Xvfb did not come up on " << name.toStdString();
    const Disconnect disconnect{c};
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;

    // The player, as a separate process on that server.
    startOnDisplay(player, path("Disc"), name, tmp.path());
    ASSERT_TRUE(player.waitForStarted(TestSupport::kHangMs));

    // What the menu must look like: the background, the buttons' normal
    // pictures at their places and the left 17 x 9 of the box picture.
    QImage expected = f.Buttons[0].Pics[0].convertToFormat(QImage::Format_RGB32);
    for (int i = 1; i <= 2; ++i) {
        const auto& b = f.Buttons[size_t(i)];
        paintAt(expected, b.Pics[0], QPoint(b.Left, b.Top));
    }
    paintAt(expected, f.Buttons[kBoxSlot].Pics[0], QPoint(240 - 22, 5), QSize(17, 9));
    const QRect at((640 - 240) / 2, (480 - 160) / 2, 240, 160);

    // The menu appears once the player has started; wait for it.
    int differing = -1;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < TestSupport::kHangMs && player.state() == QProcess::Running) {
        const QImage shot = grabScreen(c, screen);
        ASSERT_FALSE(shot.isNull()) << "the screen could not be read";
        differing = differingPixels(shot.copy(at), expected);
        if (differing == 0) break;
        QThread::msleep(100);
    }
    ASSERT_EQ(player.state(), QProcess::Running) << "the player ended with code " << player.exitCode();
    EXPECT_EQ(differing, 0) << "pixels of the menu at the centre placement differ from the stored pictures";

    // Borderless: no decorations asked of a window manager.
    const xcb_window_t w = findWindow(c, screen->root, "Xvfb Menu");
    ASSERT_NE(w, 0u) << "no top-level window with the menu's title";
    const QByteArray hints = property(c, w, atom(c, "_MOTIF_WM_HINTS"));
    ASSERT_GE(hints.size(), 12);
    const auto* v = reinterpret_cast<const quint32*>(hints.constData());
    EXPECT_TRUE(v[0] & 2) << "decorations are not set by the hints";
    EXPECT_EQ(v[2], 0u) << "the window asks for decorations";
    const std::optional<QRect> g = geometry(c, w);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(*g, at);
#endif
}

} // namespace
