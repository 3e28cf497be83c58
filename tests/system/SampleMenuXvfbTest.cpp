// The sample menu the setup installs runs as a program under Xvfb and shows
// its menu: a borderless window titled "Quorlin Studio Sample Menu" whose
// pixels are the rendered menu, not an empty window. Skipped, saying why,
// where Xvfb or the xcb headers are missing.
#include "setup/InstallActions.h"
#include "setup/Payload.h"
#include "tests/support/TestSupport.h"
#include "tests/system/XvfbSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <QStandardPaths>
#include <QThread>

using namespace XvfbTest;

namespace {

class SampleMenuOnX : public TestSupport::QsTest {
protected:
    void TearDown() override {
        stopProcesses({&sample, &xserver});
        QsTest::TearDown();
    }
    QProcess sample, xserver;
};

TEST_F(SampleMenuOnX, TheInstalledSampleMenuShowsItsMenu) {
#ifndef QS_HAVE_XCB
    GTEST_SKIP() << kNoXcb;
#else
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) GTEST_SKIP() << kNoXvfb;
    const QString setupFile = QStringLiteral(QS_BIN_DIR "/") + Setup::SetupProgramName;
    ASSERT_TRUE(QFileInfo::exists(setupFile)) << "the built setup is missing";
    Payload::ExtractPayload(setupFile, dir());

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

    startOnDisplay(sample, path(Setup::SampleMenuName), name, tmp.path());
    ASSERT_TRUE(sample.waitForStarted(TestSupport::kHangMs));

    // Wait for the window, then for its pixels to settle into a picture.
    xcb_window_t w = 0;
    std::optional<QRect> g;
    int colours = 0;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < TestSupport::kHangMs && sample.state() == QProcess::Running) {
        if (!w) w = findWindow(c, screen->root, "Quorlin Studio Sample Menu");
        if (w) g = geometry(c, w);
        if (g && !g->isEmpty()) {
            const QImage shot = grabScreen(c, screen).copy(*g);
            QSet<quint32> seen;
            for (int y = 0; y < shot.height(); y += 3)
                for (int x = 0; x < shot.width(); x += 3) seen.insert(shot.pixel(x, y) & 0xFFFFFF);
            colours = int(seen.size());
            if (colours > 200) break;
        }
        QThread::msleep(100);
    }
    ASSERT_EQ(sample.state(), QProcess::Running) << "the sample menu ended with code " << sample.exitCode();
    ASSERT_NE(w, 0u) << "no window titled \"Quorlin Studio Sample Menu\"";
    ASSERT_TRUE(g.has_value());
    EXPECT_GE(g->width(), 300);
    EXPECT_GE(g->height(), 150);
    EXPECT_GT(colours, 200) << "the window does not show the rendered menu";
#endif
}

} // namespace
