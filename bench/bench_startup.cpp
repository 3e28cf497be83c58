// Start-up of the editor and the player on a real X display, against a
// minimal Qt Widgets window on the same display: the time from starting the
// process until the X server maps its window (the editor's main window, the
// player's menu window, the minimal program's only window). The player runs
// as an autorun program made by the builder with the largest menu the editor
// makes. Each round starts all three one after the other (paired rounds, on a
// shared machine); the medians of the rounds' ratios are printed. Goals: the
// editor at most 3x the minimal window, the player at most 2x.
//
// Needs DISPLAY (an Xvfb, with or without a window manager: under a
// reparenting one the client windows are found inside its frames) and the
// built programs in the output folder.
//
//   bench_startup [rounds [folder]]  (the autorun program is made in folder,
//                                     and kept there, when one is named)
//   bench_startup --minimal           (the reference window)
#include "bench/BenchSupport.h"
#include "bench/LargestMenu.h"
#include "menudoc/MenuFile.h"
#include "menudoc/Package.h"
#include "menudoc/RecordStream.h"
#include "menudoc/Utils.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace {

QByteArray Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
    QByteArray value;
    if (xcb_get_property_reply_t* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr)) {
        if (r->type != XCB_NONE)
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(r)),
                               xcb_get_property_value_length(r));
        free(r);
    }
    return value;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_atom_t atom = XCB_NONE;
    if (xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr)) {
        atom = r->atom;
        free(r);
    }
    return atom;
}

// The client window named `title`, at least `minWidth` wide, that the
// top-level window `top` (just mapped) is or holds; 0 when none: without a
// window manager the client itself is the root's child; a reparenting window
// manager maps its frame there, with the client (which it gives WM_STATE)
// inside.
xcb_window_t ShowsClient(xcb_connection_t* c, xcb_window_t top, const QByteArray& title, int minWidth,
                         xcb_atom_t wmState) {
    std::vector<xcb_window_t> todo{top};
    while (!todo.empty()) {
        const xcb_window_t w = todo.back();
        todo.pop_back();
        if ((w == top || !Property(c, w, wmState).isEmpty()) && Property(c, w, XCB_ATOM_WM_NAME) == title) {
            bool wide = false;
            if (xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr)) {
                wide = g->width >= minWidth;
                free(g);
            }
            if (wide) return w;
        }
        if (xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr)) {
            const xcb_window_t* children = xcb_query_tree_children(t);
            todo.insert(todo.end(), children, children + xcb_query_tree_children_length(t));
            free(t);
        }
    }
    return 0;
}

// Whether a window manager runs that names itself on the root window, as
// managers that list their clients (_NET_CLIENT_LIST) do.
bool ManagerRuns(xcb_connection_t* c) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    return !Property(c, root, Atom(c, "_NET_SUPPORTING_WM_CHECK")).isEmpty();
}

// Whether the window manager (if any) lists window w among its clients.
bool Listed(xcb_connection_t* c, xcb_window_t w) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const QByteArray list = Property(c, root, Atom(c, "_NET_CLIENT_LIST"));
    const auto* ids = reinterpret_cast<const quint32*>(list.constData());
    return std::find(ids, ids + list.size() / 4, quint32(w)) != ids + list.size() / 4;
}

// Waits up to 20 s for `done`.
template <class Done> void WaitUntil(const Done& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 20000) QThread::usleep(500);
}

// Milliseconds from starting `program` until the server maps a top-level
// window that is or holds its client window named `title`, at least
// `minWidth` wide (the editor's splash has the main window's title); -1 when
// none came within 20 s. The process is ended afterwards.
double MapMs(xcb_connection_t* c, const QString& program, const QStringList& args, const QByteArray& title,
             int minWidth, const QString& home) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) free(e); // earlier rounds' events
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    double ms = -1;
    xcb_window_t client = 0;
    const xcb_atom_t wmState = Atom(c, "WM_STATE");
    // Top-level windows mapped that did not yet show the client, with the
    // time of their mapping: a window manager may name its client (WM_STATE)
    // only after it has mapped the frame, so they are looked at again.
    std::vector<std::pair<xcb_window_t, double>> mapped;
    while (ms < 0 && t.elapsed() < 20000) {
        xcb_generic_event_t* e = xcb_poll_for_event(c);
        if (!e) {
            for (const auto& [top, at] : mapped) {
                client = ShowsClient(c, top, title, minWidth, wmState);
                if (client) {
                    ms = at;
                    break;
                }
            }
            if (ms < 0) QThread::usleep(200);
            continue;
        }
        if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            const double at = double(t.nsecsElapsed()) / 1e6;
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(e);
            client = ShowsClient(c, map->window, title, minWidth, wmState);
            if (client)
                ms = at;
            else
                mapped.emplace_back(map->window, at);
        }
        free(e);
    }
    // Under a window manager the program ends once the manager lists its
    // window, and the next round starts once the manager has let it go: a
    // program ended while the manager still took its window in could leave
    // the manager without the next round's window. Without one nothing lists
    // the window, so nothing is waited for.
    const bool managed =
        client && ManagerRuns(c) && (WaitUntil([&] { return Listed(c, client); }), Listed(c, client));
    p.kill();
    p.waitForFinished(5000);
    if (managed) WaitUntil([&] { return !Listed(c, client); });
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--minimal") {
        QApplication app(argc, argv);
        QWidget w;
        w.setWindowTitle(QStringLiteral("Minimal"));
        w.resize(400, 300);
        w.show();
        return app.exec();
    }
    QApplication app(argc, argv); // for the builder's pictures and paths
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display (set DISPLAY)\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    // The programs beside each other in the output folder.
    const QString bin =
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).absolutePath();
    const QString editor = bin + QStringLiteral("/Quorlin Studio Menu Editor");
    QTemporaryDir tmp;
    const QString made = argc > 2 ? QDir(QString::fromLocal8Bit(argv[2])).absolutePath() : tmp.path();
    // The player with the largest menu, as the builder makes it.
    RecordStream::MenuFileFields f = LargestMenu::Fields();
    f.Title = QStringLiteral("Largest menu");
    for (int i = 1; i <= 30; ++i) {
        f.Buttons[size_t(i)].Left = 8 + ((i - 1) % 4) * 250;
        f.Buttons[size_t(i)].Top = 8 + ((i - 1) / 4) * 95;
    }
    if (!RecordStream::SaveMenuFile(tmp.filePath(QStringLiteral("Start.qmf")), f, false)) return 1;
    Utils::AppPath = bin + QDir::separator();
    RecordStream::PackageMenuList.fill(QString());
    RecordStream::PackageMenuList[1] = tmp.filePath(QStringLiteral("Start.qmf"));
    QFile::remove(made + QStringLiteral("/Disc")); // made anew, without the builder's question
    RecordStream::BuildAutorunExe(made + QDir::separator(), QStringLiteral("Disc"));
    RecordStream::BinFileClose();
    if (RecordStream::BinError) {
        std::fprintf(stderr, "the builder could not make the autorun program\n");
        return 1;
    }
    const QString player = made + QStringLiteral("/Disc");

    std::vector<double> minimal, editorMs, playerMs, editorRatio, playerRatio;
    for (int r = 0; r < rounds; ++r) {
        const double m = MapMs(c, QCoreApplication::applicationFilePath(), {QStringLiteral("--minimal")},
                               "Minimal", 1, tmp.path());
        const double e = MapMs(c, editor, {}, "Quorlin Studio Menu Editor", 500, tmp.path());
        const double p = MapMs(c, player, {}, "Largest menu", 1, tmp.path());
        if (m <= 0 || e <= 0 || p <= 0) {
            std::fprintf(stderr, "round %d: a window did not map (%.0f, %.0f, %.0f)\n", r, m, e, p);
            continue;
        }
        minimal.push_back(m);
        editorMs.push_back(e);
        playerMs.push_back(p);
        editorRatio.push_back(e / m);
        playerRatio.push_back(p / m);
    }
    const double er = Bench::Median(editorRatio), pr = Bench::Median(playerRatio);
    const bool measured = !minimal.empty();
    const auto verdict = [&](bool met) { return !measured ? "not measured" : met ? "met" : "NOT MET"; };
    std::printf("%zu paired rounds (%s), medians: minimal window %.0f ms\n", minimal.size(),
                ManagerRuns(c) ? "under a window manager" : "without a window manager", Bench::Median(minimal));
    std::printf("editor main window %.0f ms, ratio %.2f (goal <= 3) %s\n", Bench::Median(editorMs), er,
                verdict(er <= 3));
    std::printf("player menu %.0f ms, ratio %.2f (goal <= 2) %s\n", Bench::Median(playerMs), pr,
                verdict(pr <= 2));
    xcb_disconnect(c);
    return !measured ? 1 : er <= 3 && pr <= 2 ? 0 : 2;
}
