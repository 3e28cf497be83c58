// The splash: it closes itself at start-up when its timer runs out, while the
// same window as the About box stays until "[Close]" is clicked; its version
// label and its shape (lime is see-through).
#include "editor/dialogs/SplashWindow.h"
#include "editor/window/MainWindow.h"
#include "tests/editor/EditorTestSupport.h"

#include <QAction>
#include <QBitmap>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <memory>

using namespace Editor;

namespace {

class SplashTest : public EditorTest::EditorWindowTest {};

TEST_F(SplashTest, StartUpSplashClosesItself) {
    form = std::make_unique<MainWindow>();
    form->Timer3->stop(); // no start-up of its own meanwhile
    form->ShowSplash();
    QPointer<QWidget> splash = form->Splash;
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(SplashDone);
    form->SetSplashInterval(50);
    QElapsedTimer t;
    t.start();
    while (splash && t.elapsed() < TestSupport::kHangMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(SplashDone);
    EXPECT_FALSE(splash) << "closed and freed";
    EXPECT_FALSE(form->Splash);
}

TEST_F(SplashTest, AboutBoxStaysUntilCloseIsClicked) {
    form = std::make_unique<MainWindow>();
    form->Timer3->stop(); // no start-up (and no start-up tip) meanwhile
    QPointer<SplashWindow> about;
    bool stayed = false;
    modals.answer([&](QDialog& d) {
        about = qobject_cast<SplashWindow*>(&d);
        ASSERT_TRUE(about);
        EXPECT_FALSE(about->Label2->isVisibleTo(about)) << "short notice hidden";
        EXPECT_TRUE(about->Label3->isVisibleTo(about)) << "full notice shown";
        EXPECT_TRUE(about->Label1->isVisibleTo(about)) << "[Close] shown";
        EXPECT_EQ(about->Label1->text(), QStringLiteral("[Close]"));
        // Nothing is set to close it: its own timer, which closes the
        // start-up splash, is stopped.
        QCoreApplication::processEvents();
        stayed = about->isVisible() && !about->Timer1->isActive();
        QTest::mouseClick(about->Label1, Qt::LeftButton);
        EXPECT_FALSE(about->isVisible());
        EXPECT_EQ(about->result(), QDialog::Accepted);
    });
    form->AboutQuorlinStudio1->trigger();
    EXPECT_TRUE(stayed) << "the About box does not close by itself";
    EXPECT_EQ(modals.shown, std::vector<QString>{QStringLiteral("frmSplashCls")});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(about) << "freed once closed";
}

// The About box closes with Enter (either key) as with Esc; the start-up
// splash takes no key.
TEST_F(SplashTest, AboutBoxClosesWithEnterAndEsc) {
    form = std::make_unique<MainWindow>();
    form->Timer3->stop();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        bool closed = false;
        modals.answer([&](QDialog& d) {
            QTest::keyClick(&d, key);
            closed = !d.isVisible() && d.result() == (key == Qt::Key_Escape ? QDialog::Rejected : QDialog::Accepted);
        });
        form->AboutQuorlinStudio1->trigger();
        EXPECT_TRUE(closed);
    }
    SplashWindow splash(form.get());
    splash.show();
    QTest::keyClick(&splash, Qt::Key_Return);
    EXPECT_TRUE(splash.isVisible()) << "the splash closes by its timer alone";
}

TEST_F(SplashTest, VersionLabelAndShape) {
    SplashWindow* s = new SplashWindow;
    EXPECT_EQ(s->lblVer->text(), QStringLiteral("VERSION: %1.%2.%3.%4")
                                     .arg(QS_VERSION_MAJOR)
                                     .arg(QS_VERSION_MINOR)
                                     .arg(QS_VERSION_RELEASE)
                                     .arg(QS_VERSION_BUILD));
    EXPECT_EQ(SplashWindow::VersionText(path(QStringLiteral("none"))), QStringLiteral("VERSION: "));
    EXPECT_EQ(s->size(), QSize(392, 212));
    const QRegion shape = s->mask();
    EXPECT_FALSE(shape.contains(QPoint(0, 0))) << "a lime corner shows the desktop";
    EXPECT_TRUE(shape.contains(QPoint(196, 106)));
    // The picture shows no lime, so a shape scaled apart from it by a pixel
    // (at 120 dpi) leaves no lime along the rounded corners.
    const QImage shown = s->Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    int lime = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) lime += (shown.pixel(x, y) & 0xFFFFFF) == 0x00FF00;
    EXPECT_EQ(lime, 0) << "lime pixels in the shown picture";
    EXPECT_FALSE(s->Timer1->isActive()) << "not running until the start-up sets it";
    delete s;
}

// Both notices are shown whole, inside the window's shape and clear of the
// version line and "[Close]"; the short one points to a section the help has.
TEST_F(SplashTest, NoticesShowWhole) {
    std::unique_ptr<SplashWindow> s(new SplashWindow);
    s->setAttribute(Qt::WA_DeleteOnClose, false);
    for (QLabel* notice : {s->Label2, s->Label3}) {
        const QString name = notice->objectName();
        EXPECT_LE(notice->heightForWidth(notice->width()), notice->height())
            << name.toStdString() << " is cut";
        EXPECT_TRUE(s->mask().contains(notice->geometry().topLeft())) << name.toStdString();
        EXPECT_TRUE(s->mask().contains(notice->geometry().bottomRight())) << name.toStdString();
        EXPECT_FALSE(notice->geometry().intersects(s->lblVer->geometry())) << name.toStdString();
        EXPECT_FALSE(notice->geometry().intersects(s->Label1->geometry())) << name.toStdString();
    }
    EXPECT_TRUE(s->Label2->text().endsWith(QStringLiteral("See About in the help for details.")));
    const QByteArray help = TestSupport::ReadFile(
        QStringLiteral(QS_TEST_DATA_DIR "/../../resources/help/Quorlin Studio Help.html"));
    EXPECT_TRUE(help.contains("<a name=\"about\">About Quorlin Studio</a>"));
}

} // namespace
