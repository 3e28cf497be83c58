// Helpers of the tests that run a real program under Xvfb and read the screen
// back through xcb: a display number no server uses, starting the server and
// a program on it, stopping both, the screen as a 32-bit picture, window
// properties and geometry, finding a top-level window by its title, and
// comparing what is shown with the expected picture. The xcb parts exist only
// where the xcb headers do (QS_HAVE_XCB).
#pragma once

#include "tests/support/HangDeadline.h"

#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

#ifdef QS_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace XvfbTest {

// Why an X server test skips, in the words the tests give.
inline constexpr const char* kNoXcb =
    "built without the xcb headers (libxcb1-dev): the X server test cannot read the screen";
inline constexpr const char* kNoXvfb =
    "Xvfb is not installed (scripts/install-deps.sh installs the xvfb package): the X server test is skipped";

#ifdef QS_HAVE_XCB

// Disconnects from the X server when the test leaves its scope, on every way out.
struct Disconnect {
    xcb_connection_t* c;
    ~Disconnect() { xcb_disconnect(c); }
};

// The screen as Format_RGB32 (xcb gives B, G, R, pad at 32 bits per pixel
// for depth 24), or a null image.
inline QImage grabScreen(xcb_connection_t* c, xcb_screen_t* screen) {
    xcb_get_image_cookie_t cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                                  screen->width_in_pixels, screen->height_in_pixels, ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookie, nullptr);
    if (!reply) return {};
    QImage img;
    const int w = screen->width_in_pixels, h = screen->height_in_pixels;
    if (reply->depth == 24 && xcb_get_image_data_length(reply) >= w * h * 4) {
        img = QImage(w, h, QImage::Format_RGB32);
        const uchar* data = xcb_get_image_data(reply);
        for (int y = 0; y < h; ++y) memcpy(img.scanLine(y), data + size_t(y) * w * 4, size_t(w) * 4);
    }
    free(reply);
    return img;
}

inline xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

inline QByteArray property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, prop, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    if (!r) return {};
    // The value's length in bytes.
    QByteArray v(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    free(r);
    return v;
}

// The top-level window whose WM_NAME is title (0 when none).
inline xcb_window_t findWindow(xcb_connection_t* c, xcb_window_t root, const QByteArray& title) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree) return 0;
    xcb_window_t found = 0;
    const xcb_window_t* kids = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i)
        if (property(c, kids[i], XCB_ATOM_WM_NAME) == title) found = kids[i];
    free(tree);
    return found;
}

// The client window whose WM_NAME is title among those a window manager lists
// in _NET_CLIENT_LIST (a managed window is reparented into the manager's
// frame, so it is no child of the root); 0 when none.
inline xcb_window_t findClient(xcb_connection_t* c, xcb_window_t root, const QByteArray& title) {
    const QByteArray list = property(c, root, atom(c, "_NET_CLIENT_LIST"));
    const auto* ids = reinterpret_cast<const quint32*>(list.constData());
    for (qsizetype i = 0; i < list.size() / 4; ++i)
        if (property(c, ids[i], XCB_ATOM_WM_NAME) == title) return ids[i];
    return 0;
}

// Sends a window manager request about window w to the root window, as a
// pager or task bar does (_NET_CLOSE_WINDOW, _NET_ACTIVE_WINDOW,
// WM_CHANGE_STATE): 32-bit data, source indication 2 (a user's tool).
inline void askWindowManager(xcb_connection_t* c, xcb_window_t root, xcb_window_t w, const char* request,
                             quint32 first = 2) {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = atom(c, request);
    e.data.data32[0] = first;
    e.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}

// True when window w is mapped and all its ancestors are (it can be seen).
inline bool viewable(xcb_connection_t* c, xcb_window_t w) {
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool v = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    free(a);
    return v;
}

// Where window w stands and how large it is; nothing when the server does not say.
inline std::optional<QRect> geometry(xcb_connection_t* c, xcb_window_t w) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!g) return std::nullopt;
    const QRect r(g->x, g->y, g->width, g->height);
    free(g);
    return r;
}

// Waits until the window manager on `display` takes new windows in and its
// key bindings hold: it names itself on the root window
// (_NET_SUPPORTING_WM_CHECK) before the end of its start-up, and a window
// mapped in between can be lost for good (never mapped, never managed); and
// the first key sent through the server's test keyboard (xdotool) switches
// the core keyboard to that device, upon which the manager drops and takes
// again its key bindings, so a binding sent then (Alt+F4) reaches the focused
// window instead. So first one Shift goes through the test keyboard (with
// `xdotool`, when given), then a small probe window is mapped, asked again
// while it stays unmanaged, and destroyed once the manager has set its
// WM_STATE: the manager handles events in order, so it has taken its
// bindings again by then. False when that does not happen within `ms`
// milliseconds, or as soon as `running` (when given) says the window
// manager has ended.
inline bool waitUntilManaging(xcb_connection_t* c, xcb_window_t root, const QString& display,
                              const QString& xdotool, int ms, const std::function<bool()>& running = {}) {
    if (!xdotool.isEmpty()) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        p.setProcessEnvironment(env);
        p.start(xdotool, {"key", "shift"});
        if (!p.waitForFinished(ms) || p.exitCode() != 0) return false;
    }
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK"), wmState = atom(c, "WM_STATE");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    bool managed = false;
    for (int waited = 0; waited < ms && !managed && (!running || running()); waited += 50) {
        if (waited % 500 == 0 && !property(c, root, check).isEmpty()) xcb_map_window(c, probe);
        xcb_flush(c);
        usleep(50 * 1000);
        managed = !property(c, probe, wmState).isEmpty();
    }
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    return managed;
}

// Connects to the display once its server accepts connections; nullptr when
// it does not within `ms` milliseconds, or as soon as `running` (when given)
// says the server has ended.
inline xcb_connection_t* connectWhenUp(const QByteArray& display, int ms,
                                       const std::function<bool()>& running = {}) {
    for (int waited = 0; waited < ms && (!running || running()); waited += 50) {
        xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
        if (!xcb_connection_has_error(c)) return c;
        xcb_disconnect(c);
        usleep(50 * 1000);
    }
    return nullptr;
}

#endif

// A display number no running server uses. Test programs running at once
// (ctest --parallel) each reserve the number they take, by a lock on a file
// of their own held for the rest of the process: between this check and the
// new server's own lock file another test could otherwise take the same
// number, and its programs would open their windows on the other test's server.
inline int freeDisplay() {
    for (int n = 90 + int(getpid() % 100); n < 400; ++n) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
            QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            continue;
        const QByteArray reservation = "/tmp/qs-test-display-" + QByteArray::number(n) + ".lock";
        const int fd = ::open(reservation.constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        return n; // the descriptor stays open: the reservation lasts as long as this process
    }
    return -1;
}

// Starts the X server `xvfb` on display `name` (":N") with one screen of
// `screen` ("WxHxDepth"), no TCP listener and no reset when the last client
// leaves. The caller waits for the start.
inline void startServer(QProcess& server, const QString& xvfb, const QString& name, const QString& screen) {
    server.start(xvfb, {name, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
}

// Starts `program` (no arguments) as a separate process on display `name`:
// Qt's xcb platform, no Wayland, its runtime folder `runtimeDir`; its error
// output goes to the test's. The caller waits for the start.
inline void startOnDisplay(QProcess& p, const QString& program, const QString& name,
                           const QString& runtimeDir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", name);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("WAYLAND_DISPLAY");
    env.insert("XDG_RUNTIME_DIR", runtimeDir);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, {});
}

// Ends each process still running. A terminated server removes its lock and
// socket, so each is asked to end first; only a stuck one is killed.
inline void stopProcesses(std::initializer_list<QProcess*> processes) {
    for (QProcess* p : processes) {
        if (p->state() == QProcess::NotRunning) continue;
        p->terminate();
        if (!p->waitForFinished(3000)) {
            p->kill();
            p->waitForFinished(3000);
        }
    }
}

// Copies the top-left `size` of pic (all of it when size is empty) into
// `into` with its top-left corner at `at`, pixel by pixel.
inline void paintAt(QImage& into, const QImage& pic, QPoint at, QSize size = {}) {
    if (size.isEmpty()) size = pic.size();
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) into.setPixel(at.x() + x, at.y() + y, pic.pixel(x, y));
}

// How many pixels of `got` differ in colour from those of `want` (the
// pad byte of each 32-bit word is not compared); `want` is at least as
// large as `got`, both Format_RGB32.
inline int differingPixels(const QImage& got, const QImage& want) {
    int differing = 0;
    for (int y = 0; y < got.height(); ++y) {
        const auto* g = reinterpret_cast<const quint32*>(got.constScanLine(y));
        const auto* w = reinterpret_cast<const quint32*>(want.constScanLine(y));
        for (int x = 0; x < got.width(); ++x) differing += (g[x] & 0xFFFFFF) != (w[x] & 0xFFFFFF);
    }
    return differing;
}

} // namespace XvfbTest
