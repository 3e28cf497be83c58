// The application-wide error handler: an exception escaping an event handler
// is shown in one error box and the program goes on.
#include "tests/support/TestSupport.h"

#include <QGuiApplication>
#include <QTimer>
#include <stdexcept>

namespace {

class AppErrors : public TestSupport::QsTest {};

TEST_F(AppErrors, EscapedExceptionReachesTheErrorBox) {
    QGuiApplication::setApplicationDisplayName("Quorlin Studio");
    QObject target;
    bool ranAfter = false;
    QTimer::singleShot(0, &target, [] { throw std::runtime_error("Disk is full."); });
    QTimer::singleShot(0, &target, [&] { ranAfter = true; });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].text, "Disk is full.");
    EXPECT_EQ(box.asked[0].type, Platform::mtError);
    EXPECT_EQ(box.asked[0].caption, "Quorlin Studio");
    EXPECT_TRUE(ranAfter);
}

} // namespace
