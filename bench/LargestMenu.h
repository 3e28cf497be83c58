// The largest menu the editor makes, for the benches: 30 buttons, a 1024 x
// 768 background, 240 x 120 button pictures in three states and the box
// pictures, with gradients and photo-like areas (seeded, so runs compare).
#pragma once

#include "menudoc/MenuFile.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <random>

namespace LargestMenu {

// Each channel is clamped before it is shifted, so a sum outside 0 to 255 cannot spill into its
// neighbour; the top byte stays zero.
inline quint32 rgb(int r, int g, int b) {
    auto c = [](int v) { return quint32(std::clamp(v, 0, 255)); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

// Smooth "scene" plus film grain: compresses like a photograph.
inline int photoValue(int x, int y, int channel, std::mt19937& rng) {
    const double v = 128 + 60 * std::sin(x * 0.013 + channel) * std::cos(y * 0.021 - channel) +
                     40 * std::sin((x + y) * 0.047 + channel * 2) +
                     20 * std::sin(x * 0.11) * std::sin(y * 0.09);
    // The waves keep v within 8 to 248 and the grain adds -4 to 4, so the result stays inside a
    // byte. Each call draws one number from rng, so adding or dropping a call changes all later
    // grain.
    return int(v) + int(rng() % 9) - 4;
}

inline QImage background(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    std::mt19937 rng(1);
    // At 1024 x 768 this covers x 472 to 983 and y 80 to 563; the rest is gradient.
    const QRect photo(w / 2 - 40, 80, w / 2, h / 2 + 100);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (photo.contains(x, y)) {
                line[x] = rgb(photoValue(x, y, 0, rng), photoValue(x, y, 1, rng), photoValue(x, y, 2, rng));
            } else {
                // Multiplying before dividing keeps the integer ramps smooth: red runs from 20 to
                // 219 across 1024 columns.
                line[x] = rgb(20 + x * 200 / w, 40 + y * 150 / h, 180 - (x + y) * 120 / (w + h));
            }
        }
    }
    return img;
}

inline QImage button(int w, int h, int index, int state) {
    QImage img(w, h, QImage::Format_RGB32);
    // With states 0 to 2 no two pictures share a seed: index 1, state 2 gives 105 and index 2,
    // state 0 gives 106.
    std::mt19937 rng(quint32(100 + index * 3 + state));
    const bool photoBlend = index % 2 == 0; // photo styles blend the photo into the buttons
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int shade = state * 25;
            int r = 60 + shade + y * 120 / h, g = 90 + shade + y * 100 / h, b = 200 - y * 80 / h;
            // A highlight band and rounded edges.
            if (y < h / 3) {
                r += 30;
                g += 30;
                b += 30;
            }
            const int dx = std::min(x, w - 1 - x), dy = std::min(y, h - 1 - y);
            // Blackens what lies outside a circle of radius 6 at each corner: dx = dy = 1 gives 50
            // > 36, while 2 gives 32 and stays. It runs before the blend, so even indexes get
            // half-bright photo there.
            if (dx < 6 && dy < 6 && (6 - dx) * (6 - dx) + (6 - dy) * (6 - dy) > 36) r = g = b = 0;
            if (photoBlend) {
                r = (r + photoValue(x + index * 17, y + index * 11, 0, rng)) / 2;
                g = (g + photoValue(x + index * 17, y + index * 11, 1, rng)) / 2;
                b = (b + photoValue(x + index * 17, y + index * 11, 2, rng)) / 2;
            }
            // Caption-like strokes.
            if (y > h / 2 - 8 && y < h / 2 + 8 && x > 30 && x < w - 30 && ((x / 3 + index) % 5 < 2))
                r = g = b = 255;
            line[x] = rgb(r, g, b);
        }
    }
    return img;
}

inline RecordStream::MenuFileFields Fields() {
    RecordStream::MenuFileFields f;
    f.Title = "Largest menu";
    // Must match the loop below, which fills slots 1 to 30; slot 0 holds the background.
    f.ButtonCount = 30;
    f.PhotoStyleFlag = 0;
    f.Buttons[0].Pics[0] = background(1024, 768);
    for (int i = 1; i <= 30; ++i) {
        f.Buttons[size_t(i)].Caption = QStringLiteral("Button &%1").arg(i);
        for (int s = 0; s < 3; ++s) f.Buttons[size_t(i)].Pics[size_t(s)] = button(240, 120, i, s);
    }
    // Index 99 is odd, so no photo is blended in, and a width of 21 leaves no room for caption
    // strokes.
    for (int s = 0; s < 3; ++s) f.Buttons[kBoxSlot].Pics[size_t(s)] = button(21, 9, 99, s);
    return f;
}

} // namespace LargestMenu
