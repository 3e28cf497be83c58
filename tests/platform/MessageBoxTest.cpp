// The Qt message box as the programs show it.
#include "platform/MessageBox.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

class QtMessageBoxTest : public TestSupport::QsTest {
protected:
    void SetUp() override {
        QsTest::SetUp();
        Platform::setMessageBox(nullptr); // the Qt box itself
    }
    void TearDown() override {
        Platform::setMessageBox(&box);
        QsTest::TearDown();
    }
    // Shows the box and hands it to inspect before it is answered.
    static void ShowAndInspect(const Platform::MessageRequest& r,
                               const std::function<void(QMessageBox&)>& inspect) {
        QTimer::singleShot(0, [&] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!shown) return;
            inspect(*shown);
            shown->accept();
        });
        Platform::messageBox().show(r);
    }
};

// A short text still makes the box wide enough for its whole caption, which
// the window manager would cut otherwise.
TEST_F(QtMessageBoxTest, TheBoxIsWideEnoughForItsCaption) {
    const QString captions[] = {QStringLiteral("Quorlin Studio Software Setup"),
                                QStringLiteral("Quorlin Studio Menu Editor - a rather long caption")};
    for (const QString& caption : captions) {
        int width = 0;
        QString title;
        Platform::MessageRequest r;
        r.text = QStringLiteral("You must enter a path.");
        r.type = Platform::mtError;
        r.caption = caption;
        ShowAndInspect(r, [&](QMessageBox& shown) {
            width = shown.width();
            title = shown.windowTitle();
        });
        EXPECT_EQ(title, caption);
        QFont bold = QApplication::font();
        bold.setBold(true);
        // The caption, the window icon and three title bar buttons.
        EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(caption) + 100) << caption.toStdString();
    }
}

// The box belongs to the window that asks, so the window manager keeps it
// above that window instead of opening it underneath.
TEST_F(QtMessageBoxTest, TheBoxIsTransientForTheActiveWindow) {
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget* parent = nullptr;
    bool modal = false;
    Platform::MessageRequest r;
    r.text = QStringLiteral("You must enter a group name.");
    r.caption = QStringLiteral("Quorlin Studio Software Setup");
    ShowAndInspect(r, [&](QMessageBox& shown) {
        parent = shown.parentWidget();
        modal = shown.isModal();
    });
    EXPECT_EQ(parent, &window);
    EXPECT_TRUE(modal);
}

// Enter answers with the default button the caller chose; the setup's
// questions about the user's files rely on it to keep them.
TEST_F(QtMessageBoxTest, EnterAnswersWithTheChosenDefaultButton) {
    const struct {
        unsigned buttons;
        int defaultIndex;
        int expected;
    } rows[] = {
        {Platform::mbYesNoCancel, 1, Platform::mrNo},
        {Platform::mbYesNoCancel, 0, Platform::mrYes},
        {Platform::mbOK | Platform::mbCancel, 1, Platform::mrCancel},
    };
    for (const auto& r : rows) {
        Platform::MessageRequest q;
        q.text = QStringLiteral("Replace them?");
        q.type = Platform::mtConfirmation;
        q.buttons = r.buttons;
        q.caption = QStringLiteral("Quorlin Studio Software Setup");
        q.defaultIndex = r.defaultIndex;
        QTimer::singleShot(0, [] {
            QWidget* shown = QApplication::activeModalWidget();
            if (!shown) return;
            QTest::keyClick(shown, Qt::Key_Return);
            // Whatever Enter did, the box does not stay open.
            if (auto* b = qobject_cast<QMessageBox*>(shown); b && b->isVisible()) b->reject();
        });
        EXPECT_EQ(Platform::messageBox().show(q), r.expected) << r.defaultIndex;
    }
}

} // namespace
