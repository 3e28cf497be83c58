// A wheel notch as the window system gives it, for the tests of the editor's
// windows: a spontaneous event to the top-level window, which hands it to the
// widget under the point (and, like a real wheel, gives the focus to a
// control that takes the focus by the wheel). test_editor only: it needs
// Qt's platform interface.
#pragma once

#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace EditorTest {

// One wheel event of `delta` (120 a notch, negative down) at the middle of
// `control`, delivered before returning. Returns whether the widget under
// that point is `control` or a part of it.
inline bool WheelAt(QWidget* control, int delta) {
    QWidget* window = control->window();
    const QPoint at = control->mapTo(window, control->rect().center());
    QWidget* under = window->childAt(at);
    while (under && under != control) under = under->parentWidget();
    QWindowSystemInterface::handleWheelEvent(window->windowHandle(), QPointF(at),
                                             QPointF(window->mapToGlobal(at)), QPoint(), QPoint(0, delta));
    QWindowSystemInterface::flushWindowSystemEvents();
    return under == control;
}

} // namespace EditorTest
