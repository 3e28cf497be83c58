// The author's clicks and keys that arrive while a handler lets pending
// messages run wait until that handler has returned. The input is queued the
// way the window system queues it (not sent at once, as QTest does), before
// the handler starts: a Ctrl+S behind an opening, and a scroll bar arrow's
// press and release given in one quick click.
#include "editor/window/MainWindow.h"
#include "menudoc/MenuFile.h"
#include "platform/FileDialog.h"
#include "tests/editor/EditorTestSupport.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

using namespace Editor;

namespace {

class QueuedInputTest : public EditorTest::EditorWindowTest {
protected:
    MainWindow& Start() {
        form = std::make_unique<MainWindow>();
        EXPECT_TRUE(EditorTest::StartUp(*form)) << "start-up did not finish";
        return *form;
    }
    QString SaveAs(MainWindow& f, const QString& name) {
        dialogs.answer(path(name));
        f.SaveAs1->trigger();
        return path(name);
    }
    static QByteArray Bytes(const QString& file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // A key press and release as the window system queues them.
    static void QueueKey(QWindow* window, Qt::Key key, Qt::KeyboardModifiers mods) {
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, QEvent::KeyPress, key, mods);
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, QEvent::KeyRelease, key, mods);
    }

    Platform::ScriptedFileDialog dialogs;
};

// A Ctrl+S queued behind an opening runs after it, so the saved file holds
// the opened menu's texts with its own pictures, not the previous menu's.
TEST_F(QueuedInputTest, SaveQueuedBehindAnOpeningRunsAfterIt) {
    MainWindow& f = Start();
    f.Edit1->setText(QStringLiteral("First"));
    f.CreateSkin();
    SaveAs(f, QStringLiteral("first.qmf"));
    f.Edit1->setText(QStringLiteral("Second menu with a longer title"));
    f.ComboBox1->setCurrentIndex(5);
    f.ComboBox1Select();
    f.CreateSkin();
    const QString second = SaveAs(f, QStringLiteral("second.qmf"));
    const QByteArray secondBytes = Bytes(second);
    ASSERT_TRUE(f.BinMenuOpen(QStringLiteral("first.qmf"), dir(), false));
    ASSERT_EQ(f.Edit1->text(), QStringLiteral("First"));

    QueueKey(f.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(f.BinMenuOpen(QStringLiteral("second.qmf"), dir(), false));
    EXPECT_EQ(Bytes(second), secondBytes) << "the queued save ran inside the opening";

    // Once the opening has returned, the save runs on the whole new menu.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Modified, 0);
    RecordStream::MenuFileFields saved;
    ASSERT_TRUE(RecordStream::LoadMenuFile(second, saved, true).ok());
    EXPECT_EQ(saved.Title, QStringLiteral("Second menu with a longer title"));
    EXPECT_EQ(saved.Buttons[0].Pics[0], f.MenuPicture) << "the stored background is another menu's";
}

// A save asked for while a menu is being read does nothing.
TEST_F(QueuedInputTest, SaveRefusedWhileAMenuIsRead) {
    MainWindow& f = Start();
    const QString file = SaveAs(f, QStringLiteral("menu.qmf"));
    const QByteArray before = Bytes(file);
    f.ReadingMenu = 1;
    EXPECT_FALSE(f.BinMenuSave(1, false, QStringLiteral("menu.qmf"), dir(), false, false));
    EXPECT_FALSE(f.BinMenuSave(1, false, QStringLiteral("other.und"), dir(), true, true));
    f.ReadingMenu = 0;
    EXPECT_EQ(Bytes(file), before);
    EXPECT_FALSE(QFile::exists(path("other.und")));
}

// One quick click on a size bar's arrow moves it one step. The bar's undo
// step lets messages run during the press; the release queued behind the
// press must not reach the bar first, or the bar repeats to its end.
TEST_F(QueuedInputTest, QuickClickOnASizeBarArrowMovesOneStep) {
    MainWindow& f = Start();
    QScrollBar* bar = f.ScrollBar3; // the button gap
    f.OpenPalette(4);
    QCoreApplication::processEvents();
    ASSERT_TRUE(bar->isVisible() && bar->isEnabled()) << "the gap bar cannot be clicked";
    const int start = bar->value();
    const QPoint arrow(bar->width() - 4, bar->height() / 2);
    const QPointF local = bar->mapTo(bar->window(), arrow);
    const QPointF global = bar->mapToGlobal(arrow);
    QWindow* window = bar->window()->windowHandle();
    QTest::mouseMove(window, local.toPoint());
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    QCoreApplication::processEvents();
    // The release ended the arrow's press: nothing is left for the bar's
    // auto-repeat to step on with.
    struct Slider : QAbstractSlider {
        using QAbstractSlider::repeatAction;
    };
    EXPECT_EQ((bar->*&Slider::repeatAction)(), QAbstractSlider::SliderNoAction);
    EXPECT_EQ(bar->value(), start + bar->singleStep()) << "from " << start << " step " << bar->singleStep();
    EXPECT_FALSE(bar->isSliderDown());
}

} // namespace
