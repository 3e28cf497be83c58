// High quality photo scaling of camera photos: a 12 MP and a 24 MP photo
// scaled to the sizes a menu takes while it is being resized, by the area
// average (computed anew, as after every change of the menu's size) and by
// nearest neighbour, in paired rounds, after one first call as when the photo
// is set. Prints the median time of each and
// their ratio; the machine is shared, so the ratio and the median say more
// than one time. Goal: the area average of the 24 MP photo at most 100 ms.
//
//   bench_photoscaling [rounds]
#include "bench/BenchSupport.h"
#include "editor/render/CoreGraphics.h"

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

using namespace CoreGraphics;

namespace {

using Clock = std::chrono::steady_clock;

// A smooth scene with grain, like a camera photo.
QImage Photo(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    std::mt19937 rng(7);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int g = int(rng() % 17) - 8;
            auto c = [&](double v) { return quint32(std::clamp(int(v) + g, 0, 255)); };
            row[x] = (c(128 + 90 * std::sin(x * 0.002) * std::cos(y * 0.003)) << 16) |
                     (c(110 + 70 * std::sin((x + y) * 0.001)) << 8) | c(90 + 60 * std::cos(x * 0.004));
        }
    }
    return image;
}

double Ms(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    std::printf("%u hardware threads, %d paired rounds, medians\n", std::thread::hardware_concurrency(),
                rounds);
    const struct {
        const char* Name;
        int W, H;
    } photos[] = {{"12 MP", 4000, 3000}, {"24 MP", 6000, 4000}};
    double area24 = -1;
    // Menu sizes an author drags through.
    const QSize sizes[] = {{1024, 768}, {800, 600}, {640, 480}, {1017, 713}};
    for (const auto& p : photos) {
        const QImage photo = Photo(p.W, p.H);
        QImage area, nearest;
        std::vector<double> areaMs, nearestMs;
        // The first call after the photo is set (Reload true), then resizes.
        auto t0 = Clock::now();
        SmoothResize(photo, area, 1000, 700, true);
        const double firstMs = Ms(t0);
        for (int r = 0; r < rounds; ++r) {
            const QSize s = sizes[size_t(r) % std::size(sizes)];
            t0 = Clock::now();
            SmoothResize(photo, area, s.width(), s.height(), false);
            areaMs.push_back(Ms(t0));
            t0 = Clock::now();
            ResizeBitmap(photo, nearest, s.width(), s.height(), false);
            nearestMs.push_back(Ms(t0));
        }
        const double a = Bench::Median(areaMs), n = Bench::Median(nearestMs);
        if (p.W == 6000) area24 = a;
        std::printf(
            "%s %dx%d: photo set %8.1f ms; resized: area average %8.1f ms, nearest %6.1f ms, ratio %.1f\n",
            p.Name, p.W, p.H, firstMs, a, n, a / n);
    }
    std::printf("24 MP area average after a size change: %.1f ms (goal <= 100 ms) %s\n", area24,
                area24 <= 100 ? "met" : "NOT MET");
    return area24 <= 100 ? 0 : 2;
}
