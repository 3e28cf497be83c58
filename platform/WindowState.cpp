// Linux behaviour of PrepareNormalShow: the WM_HINTS property is read and, when
// it asks for an iconic start, written back asking for a normal one (ICCCM
// 4.1.2.4: flags, input, initial_state, ...; StateHint is flag bit 1,
// NormalState 1, IconicState 3). Built without the xcb headers, only Qt's own
// state is reset.
#include "platform/WindowState.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#ifdef QS_PLATFORM_XCB
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

namespace Platform {

void PrepareNormalShow(QWidget* window) {
    if (!window) return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
#ifdef QS_PLATFORM_XCB
    if (!window->windowHandle() || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    const auto id = xcb_window_t(window->winId());
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr);
    if (!r) return;
    constexpr quint32 kStateHint = 1u << 1, kNormalState = 1, kIconicState = 3;
    if (r->format == 32 && xcb_get_property_value_length(r) >= 12) {
        quint32 hints[9] = {};
        const int words = std::min(9, xcb_get_property_value_length(r) / 4);
        std::memcpy(hints, xcb_get_property_value(r), size_t(words) * 4);
        if ((hints[0] & kStateHint) && hints[2] == kIconicState) {
            hints[2] = kNormalState;
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                                quint32(words), hints);
            xcb_flush(c);
        }
    }
    free(r);
#endif
}

} // namespace Platform
