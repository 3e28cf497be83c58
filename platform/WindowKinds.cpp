// Window types and owners for the window manager (see WindowKinds.h).
#include "platform/WindowKinds.h"

#include <QApplication>
#include <QLayout>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow_p.h>

namespace Platform {

void MakeFixedWindow(QWidget& window, bool tool, QSize size) {
    window.setWindowFlags((tool ? Qt::Tool : Qt::Dialog) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    if (size.isValid())
        window.setFixedSize(size);
    else if (QLayout* layout = window.layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
    // Some window managers (openbox) give a utility window a minimise box
    // whatever its hints say; a tool bar window gets neither a minimise nor a
    // maximise box there. It is announced first, the utility type after it
    // for the managers that know no tool bars.
    if (tool) {
        using XcbWindow = QNativeInterface::Private::QXcbWindow;
        window.winId();
        if (QWindow* own = window.windowHandle())
            if (auto* xcb = own->nativeInterface<XcbWindow>()) xcb->setWindowType(XcbWindow::Toolbar);
    }
}

QWidget* WindowToStandAbove() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) return w;
    return QApplication::activeWindow();
}

void StandAbove(QWidget& window, QWidget* above) {
    if (!above) return;
    above = above->window();
    // A window that stays on top keeps the new window in its layer.
    if (above->windowFlags() & Qt::WindowStaysOnTopHint) window.setWindowFlag(Qt::WindowStaysOnTopHint);
    window.winId();
    if (QWindow* own = window.windowHandle()) own->setTransientParent(above->windowHandle());
}

} // namespace Platform
