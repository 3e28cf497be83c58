// Times the bitmap operations at the sizes a large photo menu gives them: a
// 3000 x 2000 photo scaled to 1024 x 768 by both scalers (the area average
// computed, then answered from its cache), the full-menu blend through a mask
// with grey fades, and the piece copies of one composition pass. Prints the
// median of several runs in milliseconds; seeded inputs, so runs compare.
// No goal: figures only.
#include "editor/render/CoreGraphics.h"

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

using namespace CoreGraphics;

namespace {

QImage Seeded(int w, int h, unsigned seed, bool grey) {
    std::mt19937 rng(seed);
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const quint32 v = rng();
            // Masks: mostly black or white, a grey band like a faded box.
            row[x] =
                grey ? ((x > w / 3 && x < w / 2) ? 0x7F7F7Fu : (v & 1 ? 0xFFFFFFu : 0u)) : (v & 0xFFFFFFu);
        }
    }
    return image;
}

double MedianMs(int runs, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main() {
    const QImage photo = Seeded(3000, 2000, 1, false);
    const QImage skin = Seeded(1024, 768, 2, false);
    const QImage mask = Seeded(1024, 768, 3, true);
    const QImage templ = Seeded(136, 194, 4, false);
    QImage scaled, target(1024, 768, QImage::Format_RGB32);

    std::printf("no goal: figures only (median of several runs)\n");
    std::printf("ResizeBitmap 3000x2000 -> 1024x768:        %8.2f ms\n",
                MedianMs(5, [&] { ResizeBitmap(photo, scaled, 1024, 768, true); }));
    std::printf("SmoothResize 3000x2000 -> 1024x768 (load): %8.2f ms\n",
                MedianMs(3, [&] { SmoothResize(photo, scaled, 1024, 768, true); }));
    std::printf("SmoothResize same photo and size (cache):  %8.4f ms\n",
                MedianMs(9, [&] { SmoothResize(photo, scaled, 1024, 768, false); }));
    std::printf("AlphaBlendImage 1024x768:                  %8.2f ms\n",
                MedianMs(5, [&] { AlphaBlendImage(scaled, skin, mask, target, 0, 0); }));
    QImage button(200, 32, QImage::Format_RGB32);
    std::printf("AlphaBlendImage 30 buttons 200x32:         %8.2f ms\n", MedianMs(5, [&] {
                    for (int i = 0; i < 30; ++i)
                        AlphaBlendImage(scaled, skin.copy(0, 0, 200, 32), mask.copy(0, 0, 200, 32), button,
                                        700, 92 + i * 22);
                }));
    std::printf(
        "StretchCopy 27 + 6 x 30 pieces to 1024x768:%8.2f ms\n", MedianMs(9, [&] {
            for (int i = 0; i < 27 + 6 * 30; ++i)
                StretchCopy(target, Rect{i % 900, 0, i % 900 + 124, 768}, templ, Rect{0, 0, 136, 162});
        }));
    return 0;
}
