// make_art family "designer": the built-in pictures of the button style
// designer, written to resources/designer/:
//   frame1.png    32 x 32 normal frame: a pale green raised button
//   frame2.png    32 x 32 highlighted frame: the same with a green inner ring
//   frame3.png    32 x 32 pressed frame: sunken, with the ring
//   mask.png      32 x 32 grey mask: a light bevelled border round a mid-grey
//                 middle (the blue byte weighs the art over the photo)
//   photo.png     189 x 137 sample photo: a small landscape
//   buttonmap.png 32 x 32 map of the nine cut areas in flat colours
// Everything is computed from integer arithmetic, so the files come out the
// same on every run.
#include "ArtRegistry.h"

#include <QColor>
#include <algorithm>
#include <cmath>

namespace {

QImage Blank(int w, int h, QRgb fill) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// Distance of (x, y) from the nearest edge of a size x size square.
int EdgeDistance(int x, int y, int size) {
    return std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
}

// A 32 x 32 button: a face with a two-pixel bevel (light top and left, dark
// bottom and right, swapped when sunken), a dark outline, and optionally a
// green ring two pixels inside the bevel.
QImage Button(bool sunken, bool ring) {
    const int n = 32;
    const QColor face = sunken ? QColor(178, 222, 178) : QColor(200, 240, 200);
    const QColor light(240, 255, 240), lighter(255, 255, 255);
    const QColor dark(96, 150, 96), darker(48, 96, 48);
    QImage image = Blank(n, n, face.rgb());
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const int d = EdgeDistance(x, y, n);
            QColor c = face;
            if (d == 0) {
                c = darker;
            } else if (d <= 2) {
                // Top-left half of the bevel versus bottom-right half.
                const bool topLeft = (x == d || y == d) && x < n - 1 - d && y < n - 1 - d;
                const bool lit = sunken ? !topLeft : topLeft;
                c = lit ? (d == 1 ? lighter : light) : (d == 1 ? darker : dark);
            } else if (ring && (d == 4 || d == 5)) {
                c = QColor(0, 160, 0);
            } else {
                // A soft vertical shade over the face.
                const int shade = sunken ? (y - 16) / 4 : (16 - y) / 4;
                c = QColor(std::clamp(face.red() + shade, 0, 255), std::clamp(face.green() + shade, 0, 255),
                           std::clamp(face.blue() + shade, 0, 255));
            }
            image.setPixel(x, y, c.rgb());
        }
    }
    return image;
}

QImage Mask() {
    const int n = 32;
    // Border rings from the outside in, then the middle.
    const int levels[] = {255, 240, 224, 200};
    const int middle = 160;
    QImage image = Blank(n, n, qRgb(middle, middle, middle));
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const int d = EdgeDistance(x, y, n);
            if (d < 4) image.setPixel(x, y, qRgb(levels[d], levels[d], levels[d]));
        }
    }
    return image;
}

// Sky, sun, two hill lines and a lake.
QImage Photo() {
    const int w = 189, h = 137;
    QImage image = Blank(w, h, qRgb(0, 0, 0));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Sky: deep blue at the top to pale at the horizon.
            int r = 70 + y, g = 130 + y * 3 / 4, b = 220 - y / 8;
            const int dx = x - 140, dy = y - 30;
            const int sun = dx * dx + dy * dy;
            if (sun < 14 * 14) {
                r = 255;
                g = 236;
                b = 150;
            } else if (sun < 22 * 22) {
                r = (r + 255) / 2;
                g = (g + 236) / 2;
                b = (b + 170) / 2;
            }
            // Far hills: a slow wave.
            const int far = 74 + int(std::lround(8.0 * std::sin(x / 17.0)));
            const int near = 92 + int(std::lround(10.0 * std::sin(x / 29.0 + 1.7)));
            if (y >= far) {
                r = 70 + (y - far);
                g = 120 + (y - far) / 2;
                b = 90;
            }
            if (y >= near) {
                r = 40 + (x * 7 + y * 3) % 23;
                g = 110 + (x * 5 + y * 11) % 31;
                b = 40 + (x + y) % 17;
            }
            if (y >= 118) {
                // Lake with ripples.
                const int ripple = ((x / 6 + y) % 5 == 0) ? 30 : 0;
                r = 40 + ripple;
                g = 90 + ripple + (y - 118);
                b = 160 + ripple;
            }
            image.setPixel(x, y, qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255)));
        }
    }
    return image;
}

QImage ButtonMap() {
    // Columns 0-10, 11-20, 21-31 by rows 0-10, 11-20, 21-31.
    const QRgb colours[3][3] = {
        {qRgb(255, 255, 0), qRgb(255, 0, 0), qRgb(255, 0, 255)},
        {qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(0, 255, 255)},
        {qRgb(128, 0, 255), qRgb(255, 128, 0), qRgb(0, 128, 128)},
    };
    auto band = [](int v) { return v < 11 ? 0 : v < 21 ? 1 : 2; };
    QImage image = Blank(32, 32, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) image.setPixel(x, y, colours[band(y)][band(x)]);
    return image;
}

bool DrawDesigner(const QDir& root) {
    const QString folder = root.filePath(QStringLiteral("resources/designer/"));
    bool ok = true;
    ok &= MakeArt::SavePng(Button(false, false), folder + QStringLiteral("frame1.png"));
    ok &= MakeArt::SavePng(Button(false, true), folder + QStringLiteral("frame2.png"));
    ok &= MakeArt::SavePng(Button(true, true), folder + QStringLiteral("frame3.png"));
    ok &= MakeArt::SavePng(Mask(), folder + QStringLiteral("mask.png"));
    ok &= MakeArt::SavePng(Photo(), folder + QStringLiteral("photo.png"));
    ok &= MakeArt::SavePng(ButtonMap(), folder + QStringLiteral("buttonmap.png"));
    return ok;
}

const MakeArt::ArtRegistrar registrar(QStringLiteral("designer"), DrawDesigner);

} // namespace
