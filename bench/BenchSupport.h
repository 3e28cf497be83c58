// Small helpers the benches share: the median of measured values, the
// process's own memory as /proc reports it, and the editor's main window
// started as the program starts it.
#pragma once

#include "editor/render/CoreGraphics.h"
#include "editor/window/MainWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace Bench {

// The median of the values; -1 when there are none.
inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

// A "/proc/self/status" value in MB (VmRSS:, VmHWM:, ...); -1 when absent.
inline double StatusMb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024;
    }
    return -1;
}

// The editor-wide state as a fresh program has it, before a main window is made.
inline void ResetEditor() {
    Editor::ResetEditorGlobals();
    CoreGraphics::ResetResizeCache();
}

// Shows the main window and lets its start-up run until its first render is
// due; that render is left to the caller.
inline void ShowStarted(MainWindow& f) {
    f.show();
    QElapsedTimer t;
    t.start();
    while (!f.Timer1->isActive() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    f.Timer1->stop();
}

} // namespace Bench
