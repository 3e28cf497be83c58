// A real left click (press and release at the widget's centre) delivered
// through the application, for tests that drive the player's own windows.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace PlayerTest {

inline void LeftClick(QWidget* w, QPoint at = QPoint(-1, -1)) {
    if (at == QPoint(-1, -1)) at = w->rect().center();
    const QPointF local(at);
    const QPointF global(w->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

} // namespace PlayerTest
