// The desktop tests' view of the window system (see DesktopSupport.h).
#include "tests/desktop/DesktopSupport.h"

#include "tests/system/XvfbSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

namespace DesktopTest {

// The condition is tested before the clock on every pass, so one that already holds returns true
// even with `ms` at 0, and one met during the last round of events still counts. Each round
// handles events for up to 20 ms, which is how replies from the window system reach the
// application's own state.
bool WaitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Blocks without running the application's event loop, so true means only that xdotool exited with
// 0; callers follow it with WaitUntil to see the effect on a window.
bool Xdo(const QStringList& arguments) {
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty()) return false;
    QProcess p;
    p.start(xdotool, arguments);
    return p.waitForFinished(TestSupport::kHangMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

#ifdef QS_HAVE_XCB

namespace {

// A connection of the tests' own, beside the application's.
xcb_connection_t* Conn() {
    // A null display name makes xcb read DISPLAY, so the first call must come after Desktop::Start
    // has set it. The connection is then shared by all helpers here and must not be closed by a
    // caller.
    static xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    return c;
}

xcb_window_t Root() {
    return xcb_setup_roots_iterator(xcb_get_setup(Conn())).data->root;
}

QByteArray Property(xcb_window_t w, const char* name) {
    return XvfbTest::property(Conn(), w, XvfbTest::atom(Conn(), name));
}

QList<quint32> Cardinals(xcb_window_t w, const char* name) {
    const QByteArray v = Property(w, name);
    QList<quint32> out;
    // Atoms, window ids and cardinals are all read this way, as 32-bit values; a tail shorter than
    // four bytes is dropped.
    for (qsizetype i = 0; i + 4 <= v.size(); i += 4)
        out += *reinterpret_cast<const quint32*>(v.constData() + i);
    return out;
}

xcb_window_t Id(QWidget* window) {
    return xcb_window_t(window->winId());
}

} // namespace

QStringList AtomNames(QWidget* window, const char* property) {
    QStringList names;
    for (quint32 a : Cardinals(Id(window), property)) {
        xcb_get_atom_name_reply_t* r = xcb_get_atom_name_reply(Conn(), xcb_get_atom_name(Conn(), a), nullptr);
        // An atom without a reply is left out, so the list can be shorter than the property.
        if (!r) continue;
        // The name in the reply is not null-terminated, hence the explicit length.
        names += QString::fromLatin1(xcb_get_atom_name_name(r), xcb_get_atom_name_name_length(r));
        free(r);
    }
    return names;
}

bool Managed(QWidget* window) {
    // Waiting for both properties lets a test read the allowed actions as soon as this holds.
    return Cardinals(Id(window), "_NET_FRAME_EXTENTS").size() == 4 &&
           !Property(Id(window), "_NET_WM_ALLOWED_ACTIONS").isEmpty();
}

QRect SizeHints(QWidget* window) {
    // WM_SIZE_HINTS: flags, x, y, width, height, min w/h, max w/h, ...
    const QList<quint32> h = Cardinals(Id(window), "WM_NORMAL_HINTS");
    if (h.size() < 9) return {};
    // Bits 16 and 32 say whether the minimum and maximum are set. Flags of 48 with 300, 200, 300,
    // 200 give QRect(300, 200, 300, 200), whose top-left equals its size: a window of one size.
    const bool min = h[0] & 16, max = h[0] & 32;
    return QRect(min ? int(h[5]) : 0, min ? int(h[6]) : 0, max ? int(h[7]) : 0, max ? int(h[8]) : 0);
}

int StackingPlace(QWidget* window) {
    const QList<quint32> list = Cardinals(Root(), "_NET_CLIENT_LIST_STACKING");
    return int(list.indexOf(quint32(Id(window))));
}

QRect Frame(QWidget* window) {
    const QList<quint32> e = Cardinals(Id(window), "_NET_FRAME_EXTENTS"); // left, right, top, bottom
    const std::optional<QRect> g = XvfbTest::geometry(Conn(), Id(window));
    // The client's origin is translated to the root because its own geometry is relative to its
    // parent, which may be the manager's frame. A 400x300 client at (101, 120) with extents 1, 1,
    // 20, 5 gives a frame at (100, 100) of 402x325.
    xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
        Conn(), xcb_translate_coordinates(Conn(), Id(window), Root(), 0, 0), nullptr);
    if (e.size() != 4 || !g || !t) {
        free(t);
        return {};
    }
    const QRect client(t->dst_x, t->dst_y, g->width(), g->height());
    free(t);
    return client.adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
}

QRect WorkArea() {
    const QList<quint32> a = Cardinals(Root(), "_NET_WORKAREA");
    // The property holds four values for each desktop; the first desktop's are used.
    return a.size() >= 4 ? QRect(int(a[0]), int(a[1]), int(a[2]), int(a[3])) : QRect();
}

void Unmaximise(QWidget* window) {
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = Id(window);
    ev.type = XvfbTest::atom(Conn(), "_NET_WM_STATE");
    ev.data.data32[0] = 0; // remove
    ev.data.data32[1] = XvfbTest::atom(Conn(), "_NET_WM_STATE_MAXIMIZED_VERT");
    ev.data.data32[2] = XvfbTest::atom(Conn(), "_NET_WM_STATE_MAXIMIZED_HORZ");
    ev.data.data32[3] = 2; // asked for by a pager or the user
    // Window managers listen for such requests on the root window through these two masks. Nothing
    // here waits for the outcome, so callers poll _NET_WM_STATE.
    xcb_send_event(Conn(), 0, Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(Conn());
}

namespace {

// Where the X server has the top-left corner of the window `w` (root coordinates).
std::optional<QPoint> ServerOrigin(const QWidget* w) {
    xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
        Conn(), xcb_translate_coordinates(Conn(), xcb_window_t(w->winId()), Root(), 0, 0), nullptr);
    if (!t) return std::nullopt;
    const QPoint origin(t->dst_x, t->dst_y);
    free(t);
    return origin;
}

// Where the X server has the pointer (root coordinates).
std::optional<QPoint> Pointer() {
    xcb_query_pointer_reply_t* p = xcb_query_pointer_reply(Conn(), xcb_query_pointer(Conn(), Root()), nullptr);
    if (!p) return std::nullopt;
    const QPoint at(p->root_x, p->root_y);
    free(p);
    return at;
}

} // namespace

bool ClickOn(const QWidget* widget, int button) {
    // The window manager places a window after it has taken it in; the
    // application learns of it a little later.
    const QWidget* window = widget->window();
    // Until server and application agree on the origin, mapToGlobal could give a point outside the
    // widget. A missing reply compares unequal, so the wait goes on.
    if (!WaitUntil([&] {
            return XvfbTest::viewable(Conn(), xcb_window_t(window->winId())) &&
                   ServerOrigin(window) == window->mapToGlobal(QPoint(0, 0));
        }))
        return false;
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    if (!Xdo({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())})) return false;
    return WaitUntil([&] { return Pointer() == at; }) && Xdo({QStringLiteral("click"), QString::number(button)});
}

#else

bool ClickOn(const QWidget*, int) {
    return false;
}
QStringList AtomNames(QWidget*, const char*) {
    return {};
}
bool Managed(QWidget*) {
    return false;
}
QRect SizeHints(QWidget*) {
    return {};
}
int StackingPlace(QWidget*) {
    return -1;
}
QRect Frame(QWidget*) {
    return {};
}
QRect WorkArea() {
    return {};
}
void Unmaximise(QWidget*) {}

#endif

} // namespace DesktopTest
