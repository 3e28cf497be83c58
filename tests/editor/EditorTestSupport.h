// Helpers of the tests that run the editor's main window: starting a window
// the way the program starts it (shown, its deferred start-up run to its end,
// the redraw countdown then ticked by hand), and a fixture that gives each
// test fresh editor globals, an empty resize cache and a settings file in its
// own folder, and closes the window before they are reset again.
#pragma once

#include "editor/CopyButtonStyleDialog.h"
#include "editor/CoreGraphics.h"
#include "editor/MainWindow.h"
#include "editor/ShadowDepthPicker.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace EditorTest {

// Shows the window (and, with `activate`, makes it the active window so keys
// reach it) and processes events until its deferred start-up has ended:
// Timer1 running is the start-up's last step, waited for 10 s at most.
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
    while (!f.Timer1->isActive() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const bool started = f.Timer1->isActive();
    f.Timer1->stop(); // ticked by hand from here
    return started;
}

// Runs `act` while the copy dialog is shown, once it appears. Another modal
// window in its place is closed after 5 s (the test then fails on what it
// expected) rather than left hanging.
inline void WhileCopyDialogShows(const std::function<void(CopyButtonStyleDialog&)>& act) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* d = qobject_cast<CopyButtonStyleDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(*d);
        }
    });
    QTimer::singleShot(5000, timer, [timer] {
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
    QPointer<Editor::ShadowDepthPicker> p = Editor::OpenShadowDepthPicker(f.ToolButton62, 2);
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
