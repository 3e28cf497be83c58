// The editor's memory with a large photo, and how long "High Quality Photo
// Scaling" holds up the window when it is switched. Starts the main window as
// the program does (offscreen unless a platform is set), opens an 8192 x 8192
// camera-like JPEG as the background photo through the "Set Background Image"
// button, then switches the option on and off a few times and drags the menu
// size with it on. Prints the resident memory (and its peak) against the
// photo's own pixel bytes, and the median and longest time one switch or one
// resize takes. Last it replaces the photo by another of the same size
// through the same button and prints the peak of the replacement alone.
// Goals: memory, also at the peak of a replacement, at most the pixel bytes +
// 100 MiB, no switch longer than 200 ms; the renders after a size change are
// figures only.
//
//   bench_photomemory [side] [switches]
#include "bench/BenchSupport.h"
#include "editor/render/CoreGraphics.h"
#include "editor/window/MainWindow.h"
#include "platform/FileDialog.h"
#include "platform/MessageBoxScripted.h"
#include "platform/ModalDialogScripted.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

void WritePhoto(const QString& file, int side, unsigned seed = 5) {
    QImage photo(side, side, QImage::Format_RGB32);
    std::mt19937 rng(seed);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<quint32*>(photo.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const int g = int(rng() % 9) - 4;
            auto c = [&](double v) { return quint32(std::clamp(int(v) + g, 0, 255)); };
            row[x] = (c(128 + 90 * std::sin(x * 0.001) * std::cos(y * 0.0015)) << 16) |
                     (c(110 + 70 * std::sin((x + y) * 0.0007)) << 8) | c(90 + 60 * std::cos(x * 0.002));
        }
    }
    photo.save(file, "JPG", 90);
}

void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int side = argc > 1 ? std::max(64, atoi(argv[1])) : 8192;
    const int switches = argc > 2 ? std::max(2, atoi(argv[2])) : 6;
    QTemporaryDir tmp;
    Editor::ProgramFile = tmp.filePath(QStringLiteral("Quorlin Studio Menu Editor"));
    const QString photoFile = tmp.filePath(QStringLiteral("photo.jpg"));
    WritePhoto(photoFile, side);
    const double pixelMb = double(side) * side * 4 / (1024 * 1024);

    // Tips and messages are answered as their default buttons would.
    Platform::ScriptedFileDialog dialogs;
    Platform::ScriptedMessageBox box;
    Platform::ScriptedModalDialogs modals;
    Bench::ResetEditor();
    MainWindow f;
    Bench::ShowStarted(f); // renders only when asked below
    Settle();
    const double startMb = Bench::StatusMb("VmRSS:");

    dialogs.answer(photoFile);
    QElapsedTimer t;
    t.start();
    f.Button1->click();
    const double openMs = double(t.nsecsElapsed()) / 1e6;
    if (f.CheckBox5->isChecked()) f.CheckBox5->click(); // the size bars set the menu's size
    Settle();
    const double fastMb = Bench::StatusMb("VmRSS:");

    std::vector<double> onMs, offMs, resizeMs;
    double hqMb = 0;
    for (int i = 0; i < switches; ++i) {
        t.restart();
        f.HighQualityPhotoScaling1->trigger();
        (f.HighQualityPhotoScaling1->isChecked() ? onMs : offMs).push_back(double(t.nsecsElapsed()) / 1e6);
        Settle();
        if (f.HighQualityPhotoScaling1->isChecked()) {
            hqMb = std::max(hqMb, Bench::StatusMb("VmRSS:"));
            // Drag the menu's size with the option on: each step renders.
            for (int step = 0; step < 3; ++step) {
                f.ScrollBar1->setValue(f.ScrollBar1->value() - 7);
                t.restart();
                f.CreateSkin();
                resizeMs.push_back(double(t.nsecsElapsed()) / 1e6);
            }
            hqMb = std::max(hqMb, Bench::StatusMb("VmRSS:"));
        }
    }
    const double peakMb = Bench::StatusMb("VmHWM:");

    // A replacement: the peak counted anew from here (writing 5 to
    // clear_refs resets it).
    const QString secondFile = tmp.filePath(QStringLiteral("second.jpg"));
    WritePhoto(secondFile, side, 11);
    Settle();
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    const bool peakReset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
    clear.close();
    dialogs.answer(secondFile);
    t.restart();
    f.Button1->click();
    const double replaceMs = double(t.nsecsElapsed()) / 1e6;
    Settle();
    const double replacePeakMb = Bench::StatusMb("VmHWM:");
    const bool replaced = f.Doc.PhotoPath == secondFile;
    std::printf("photo %d x %d: %.0f MiB of pixels; window at start %.0f MiB; photo opened in %.0f ms\n",
                side, side, pixelMb, startMb, openMs);
    std::printf(
        "resident: fast scaling %.0f MiB (%+.0f MiB over the pixels), high quality %.0f MiB (%+.0f MiB), "
        "peak %.0f MiB (%+.0f MiB)\n",
        fastMb, fastMb - pixelMb, hqMb, hqMb - pixelMb, peakMb, peakMb - pixelMb);
    std::printf("switch on: median %.0f ms, longest %.0f ms; switch off: median %.0f ms, longest %.0f ms\n",
                Bench::Median(onMs), *std::max_element(onMs.begin(), onMs.end()), Bench::Median(offMs),
                *std::max_element(offMs.begin(), offMs.end()));
    std::printf("render with high quality after a size change: median %.0f ms, longest %.0f ms\n",
                Bench::Median(resizeMs), *std::max_element(resizeMs.begin(), resizeMs.end()));
    std::printf(
        "replacement by another %d x %d photo (%s, %.0f ms): peak %.0f MiB (%+.0f MiB over one photo's "
        "pixels)%s\n",
        side, side, replaced ? "done" : "NOT DONE", replaceMs, replacePeakMb, replacePeakMb - pixelMb,
        peakReset ? "" : " [peak not reset: figure is the run's]");
    const double overMb = std::max(peakMb, replacePeakMb) - pixelMb;
    const double longestMs = std::max(*std::max_element(onMs.begin(), onMs.end()),
                                      *std::max_element(offMs.begin(), offMs.end()));
    const bool memoryMet = replaced && overMb <= 100, switchMet = longestMs <= 200;
    std::printf("memory: highest peak %+.0f MiB over the pixels (goal <= +100) %s\n", overMb,
                memoryMet ? "met" : "NOT MET");
    std::printf("longest switch: %.0f ms (goal <= 200 ms) %s\n", longestMs, switchMet ? "met" : "NOT MET");
    return !replaced ? 1 : memoryMet && switchMet ? 0 : 2;
}
