// Helpers of the tests that run the editor's main window: starting a window
// the way the program starts it (shown, its deferred start-up run to its end,
// the redraw countdown then ticked by hand), and a fixture that gives each
// test fresh editor globals, an empty resize cache and a settings file in its
// own folder, and closes the window before they are reset again.
#pragma once

#include "editor/dialogs/CopyButtonStyleDialog.h"
#include "editor/render/CoreGraphics.h"
#include "editor/window/MainWindow.h"
#include "editor/dialogs/ShadowDepthPicker.h"
#include "tests/support/TestSupport.h"
#include "tests/support/HangDeadline.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace EditorTest {

// A named pipe for the tests that the editor never opens one it finds in its
// folders. A reader that opens it would wait for a writer for ever; a watcher
// thread comes as that writer at once and leaves again, so such a reader sees
// an empty file and the test fails instead of hanging.
class WatchedPipe {
public:
    explicit WatchedPipe(const QString& path) {
        const QByteArray name = QFile::encodeName(path);
        made_ = ::mkfifo(name.constData(), 0600) == 0;
        watcher_ = std::thread([this, name] {
            while (!stop_) {
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK); // fails while no reader
                if (fd >= 0) {
                    opened_ = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~WatchedPipe() {
        stop_ = true;
        watcher_.join();
    }
    bool Made() const { return made_; }
    bool OpenedByReader() const { return opened_; }

private:
    bool made_ = false;
    std::atomic<bool> stop_{false}, opened_{false};
    std::thread watcher_;
};

// A 32 x 32 picture file of `format` ("BMP", "PNG", "JPG") cut to its first
// seven eighths: its header is whole, its pixel data stops short.
inline QByteArray CutPictureFile(const char* format) {
    QImage picture(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) picture.setPixel(x, y, qRgb(x * 8, y * 8, (x ^ y) * 8));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes.left(bytes.size() - bytes.size() / 8);
}

// Shows the window (and, with `activate`, makes it the active window so keys
// reach it) and processes events until its deferred start-up has ended:
// Timer1 running is the start-up's last step, waited for until a hang.
// Timer1 is then stopped, so nothing renders unless a test ticks it. Returns
// whether the start-up ended; the caller states what that failure means.
inline bool StartUp(MainWindow& f, bool activate = true) {
    f.show();
    if (activate) {
        f.activateWindow();
        (void)QTest::qWaitForWindowActive(&f, 2000);
    }
    QElapsedTimer t;
    t.start();
    while (!f.Timer1->isActive() && t.elapsed() < TestSupport::kHangMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const bool started = f.Timer1->isActive();
    f.Timer1->stop(); // ticked by hand from here
    return started;
}

// Runs `act` while the copy dialog is shown, once it appears. Another modal
// window in its place is closed once only a hang would keep it (the test
// then fails on what it expected) rather than left hanging.
inline void WhileCopyDialogShows(const std::function<void(CopyButtonStyleDialog&)>& act) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* d = qobject_cast<CopyButtonStyleDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(*d);
        }
    });
    QTimer::singleShot(TestSupport::kHangMs, timer, [timer] {
        ADD_FAILURE() << "the copy dialog did not show";
        timer->stop();
        timer->deleteLater();
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    timer->start(10);
}

// The author picks a shadow depth for the element `selection` of the main
// window from the text bar's picker: `label` 1..5, or 6 for "None". The
// picker is gone when this returns.
inline void PickShadowDepth(MainWindow& f, int selection, int label) {
    f.Doc.Selection = selection;
    QPointer<Editor::ShadowDepthPicker> p = Editor::OpenShadowDepthPicker(f.ToolButton62, 2, f.MenuPickerTarget());
    QLabel* l = p->Labels[size_t(label)];
    QTest::mouseClick(l, Qt::LeftButton, {}, l->rect().center());
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Resets the editor's globals and the resize cache before each test; after
// it, closes `form` (if any) before the globals are reset again, so the
// window's close handling still sees the test's state.
class EditorWindowTest : public TestSupport::QsTest {
protected:
    void SetUp() override {
        QsTest::SetUp();
        Editor::ResetEditorGlobals();
        CoreGraphics::ResetResizeCache();
        // The settings file lives in the test's own folder.
        Editor::ProgramFile = path(QStringLiteral("Quorlin Studio Menu Editor"));
    }
    void TearDown() override {
        form.reset();
        Editor::ResetEditorGlobals();
        Editor::ProgramFile.clear();
        QsTest::TearDown();
    }

    std::unique_ptr<MainWindow> form;
};

} // namespace EditorTest
