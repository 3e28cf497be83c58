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

using namespace mdlfilebin;
using namespace xvfbtest;

namespace {

class PlayerOnX : public testsupport::QsTest {
protected:
    void TearDown() override {
        for (QProcess* p : {&player, &xserver}) {
            if (p->state() == QProcess::NotRunning) continue;
            // A terminated server removes its lock and socket; kill only a stuck one.
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
        QsTest::TearDown();
    }
    QProcess player, xserver;
};

TEST_F(PlayerOnX, MenuShowsBorderlessAtTheCentreWithItsStoredPictures) {
#ifndef QS_HAVE_XCB
    GTEST_SKIP() << "built without the xcb headers (libxcb1-dev): the X server test cannot read the screen";
#else
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs the xvfb package): "
                        "the X server test is skipped";

    // An autorun program from the real editor: its player, one menu.
    auto f = playertest::MakeMenu(2, 240, 160, 11);
    f.Title = QStringLiteral("Xvfb Menu");
    f.DefaultText.clear();
    f.Placement = 0;
    f.Animation = 0;
    ASSERT_TRUE(SaveMenuFile(path("Start.qmf"), f, false));
    const QString saved = VantrelUtils::AppPath;
    VantrelUtils::AppPath = QStringLiteral(QS_BIN_DIR) + QDir::separator();
    PackageMenuList.fill(QString());
    PackageMenuList[1] = path("Start.qmf");
    BuildAutorunExe(dir(), QStringLiteral("Disc"));
    BinFileClose();
    PackageMenuList.fill(QString());
    VantrelUtils::AppPath = saved;
    ASSERT_EQ(BinError, 0) << "the builder could not make the autorun program";

    // The X server.
    const int display = freeDisplay();
    ASSERT_GT(display, 0);
    const QString name = QStringLiteral(":%1").arg(display);
    xserver.start(xvfb, {name, "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset"});
    ASSERT_TRUE(xserver.waitForStarted(5000));
    const QByteArray nameBytes = name.toLatin1();
    xcb_connection_t* c = nullptr;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        c = xcb_connect(nameBytes.constData(), nullptr);
        if (!xcb_connection_has_error(c)) break;
        xcb_disconnect(c);
        c = nullptr;
        QThread::msleep(50);
    }
    ASSERT_NE(c, nullptr) << "Xvfb did not come up on " << name.toStdString();
    struct Disconnect {
        xcb_connection_t* c;
        ~Disconnect() { xcb_disconnect(c); }
    } disconnect{c};
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;

    // The player, as a separate process on that server.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", name);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("WAYLAND_DISPLAY");
    env.insert("XDG_RUNTIME_DIR", tmp.path());
    player.setProcessEnvironment(env);
    player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    player.start(path("Disc"), {});
    ASSERT_TRUE(player.waitForStarted(5000));

    // What the menu must look like: the background, the buttons' normal
    // pictures at their places and the left 17 x 9 of the box picture.
    QImage expected = f.Buttons[0].Pics[0].convertToFormat(QImage::Format_RGB32);
    for (int i = 1; i <= 2; ++i) {
        const auto& b = f.Buttons[size_t(i)];
        for (int y = 0; y < b.Pics[0].height(); ++y)
            for (int x = 0; x < b.Pics[0].width(); ++x) expected.setPixel(b.Left + x, b.Top + y, b.Pics[0].pixel(x, y));
    }
    const QImage& boxPic = f.Buttons[kBoxSlot].Pics[0];
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 17; ++x) expected.setPixel(240 - 22 + x, 5 + y, boxPic.pixel(x, y));
    const QRect at((640 - 240) / 2, (480 - 160) / 2, 240, 160);

    // The menu appears once the player has started; wait for it.
    int differing = -1;
    t.restart();
    while (t.elapsed() < 20000 && player.state() == QProcess::Running) {
        const QImage shot = grabScreen(c, screen);
        ASSERT_FALSE(shot.isNull()) << "the screen could not be read";
        const QImage region = shot.copy(at);
        differing = 0;
        for (int y = 0; y < region.height(); ++y) {
            const auto* got = reinterpret_cast<const quint32*>(region.constScanLine(y));
            const auto* want = reinterpret_cast<const quint32*>(expected.constScanLine(y));
            for (int x = 0; x < region.width(); ++x) differing += (got[x] & 0xFFFFFF) != (want[x] & 0xFFFFFF);
        }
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
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(QRect(g->x, g->y, g->width, g->height), at);
    free(g);
#endif
}

} // namespace
