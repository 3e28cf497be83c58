// The About window: its gradient, the link to the web page through the shell
// layer and the message when no browser can be started, and Close.
#include "player/AboutBox.h"
#include "platform/ShellScripted.h"
#include "tests/player/MouseClick.h"
#include "tests/support/TestSupport.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QPushButton>

using TestSupport::QsTest;

namespace {

QRgb Rgb(int r, int g, int b) {
    return qRgb(r, g, b);
}

class AboutBoxTest : public QsTest {
protected:
    // GoogleTest builds a new fixture for each test, so the scripted answer and the recorded
    // requests never carry over from one test to another.
    Platform::ScriptedShell shell;
};

} // namespace

TEST(AboutGradient, WholeRowsFromTopToBottom) {
    const QImage img = ::About::PaintGradient(422, 234);
    ASSERT_EQ(img.size(), QSize(422, 234));
    // Each pixel is compared with column 0 of its row, which is why the checks further down can
    // sample that column alone.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 1; x < img.width(); ++x) ASSERT_EQ(img.pixel(x, y), img.pixel(0, y)) << "row " << y;
    EXPECT_EQ(img.pixel(0, 0), Rgb(252, 252, 254));
    EXPECT_EQ(img.pixel(421, 0), Rgb(252, 252, 254));
    EXPECT_EQ(img.pixel(421, 233), Rgb(244, 243, 238));
    // Equal neighbours are allowed because the colour range is small: blue falls only from 254 to
    // 238, 16 steps over 233 row changes, so many rows must repeat the one above.
    for (int y = 1; y < img.height(); ++y) {
        const QRgb above = img.pixel(0, y - 1), here = img.pixel(0, y);
        EXPECT_LE(qRed(here), qRed(above));
        EXPECT_LE(qGreen(here), qGreen(above));
        EXPECT_LE(qBlue(here), qBlue(above));
    }
}

TEST_F(AboutBoxTest, WindowShowsGradientIconAndLogo) {
    QPixmap icon(32, 32);
    icon.fill(Qt::red);
    AboutBox about(icon);
    about.setAttribute(Qt::WA_DeleteOnClose, false); // lives on the stack here
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(about.size(), QSize(441, 289));
    // QImage equality also compares the pixel format, so the pixmap's image is converted before
    // the comparison.
    EXPECT_EQ(about.Picture2->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              ::About::PaintGradient(422, 234));
    EXPECT_EQ(about.Image1->pixmap().toImage(), icon.toImage());
    EXPECT_EQ(about.Picture3->pixmap().size(), QSize(97, 45));
    EXPECT_EQ(about.Label5->text(), QStringLiteral(QS_WEB_HOST));
    // The link lies inside the frame, below the text, with its whole address.
    about.show();
    // The frame is shrunk by 2 pixels on each side. Widget geometry is relative to the parent, so
    // these comparisons hold only while the frame and both labels share one.
    const QRect frame = about.Bevel1->geometry().adjusted(2, 2, -2, -2);
    EXPECT_TRUE(frame.contains(about.Label5->geometry()))
        << about.Label5->geometry().x() << "+" << about.Label5->geometry().width();
    EXPECT_GE(about.Label5->width(), about.Label5->fontMetrics().horizontalAdvance(about.Label5->text()));
    const QRect text = about.Label3002->geometry();
    // The bottom of the text is worked out from the height it needs when wrapped at this width, so
    // text overflowing its label would count too.
    EXPECT_GE(about.Label5->y(), text.y() + about.Label3002->heightForWidth(text.width()));
}

TEST_F(AboutBoxTest, LinkOpensThePageAndReportsAMissingBrowser) {
    const QString address = ::About::WebPageAddress();
    EXPECT_EQ(address, QStringLiteral("https://" QS_WEB_HOST "/autorun/sorvane.html"));
    // Only two of the failure codes bring up the message; seStartFailed is expected to stay silent
    // like a success.
    const struct {
        int shellResult;
        bool message;
    } rows[] = {{Platform::seOk, false},
                {Platform::seFileNotFound, true},
                {Platform::seNoAssociation, true},
                {Platform::seStartFailed, false}};
    for (const auto& row : rows) {
        // The shell and the message box recorder outlast a round, so both are emptied for the
        // counts below to cover this click alone.
        shell.requests.clear();
        box.asked.clear();
        shell.answer(row.shellResult);
        auto* about = new AboutBox(QPixmap());
        about->show();
        PlayerTest::LeftClick(about->Label5);
        ASSERT_EQ(shell.requests.size(), 1u) << row.shellResult;
        const auto& req = shell.requests[0];
        EXPECT_EQ(req.verb, QStringLiteral("open"));
        EXPECT_EQ(req.file, address);
        EXPECT_TRUE(req.arguments.isEmpty());
        EXPECT_TRUE(req.directory.isEmpty());
        EXPECT_EQ(req.show, Platform::shMaximized);
        if (row.message) {
            ASSERT_EQ(box.asked.size(), 1u) << row.shellResult;
            EXPECT_EQ(box.asked[0].text,
                      QStringLiteral("Could not launch Web Browser. Please start your web browser "
                                     "and point it to:\r\r") +
                          address);
            EXPECT_EQ(box.asked[0].type, Platform::mtInformation);
            EXPECT_EQ(box.asked[0].buttons, unsigned(Platform::mbOK));
            EXPECT_EQ(box.asked[0].caption, QStringLiteral("Test Title"));
        } else {
            EXPECT_TRUE(box.asked.empty()) << row.shellResult;
        }
        about->close();
        // Closing only posts the deletion, and no event loop runs here to carry it out, so it is
        // delivered by hand before the next round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AboutBoxTest, CloseFreesTheWindow) {
    // A QPointer turns null when its object is destroyed, so the deletion can be checked without
    // touching freed memory.
    QPointer<AboutBox> first = new AboutBox(QPixmap());
    QPointer<AboutBox> second = new AboutBox(QPixmap());
    first->show();
    second->show();
    PlayerTest::LeftClick(first->Command1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull()) << "each About window is its own";
    EXPECT_TRUE(second->isVisible());
    // This window was never closed, so the test has to free it.
    delete second;
}

// Esc and Enter close the box as its Close button does, whatever has the focus.
TEST_F(AboutBoxTest, EscAndEnterClose) {
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        for (const bool onButton : {false, true}) {
            QPointer<AboutBox> about = new AboutBox(QPixmap());
            about->show();
            // The cast gives both branches of the conditional a common type.
            QWidget* target = onButton ? static_cast<QWidget*>(about->Command1) : about.data();
            QTest::keyClick(target, key);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(about.isNull()) << "key " << key << (onButton ? " on Close" : " on the box");
            // Does nothing once the window has gone; if the check above failed, it frees the one
            // left over.
            delete about;
        }
    }
}
