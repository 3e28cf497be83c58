// The property palettes' frame art: the 215 x 19 title bar, the 215 x 5
// shading strip under it (coded for the tint: red 128 and above marks the
// caption colour's part, blue is the intensity, green lightens toward white)
// and the 68 x 13 sprite of the open/close glyph in its four cells (closed,
// closed pressed, open, open pressed). Written to resources/palettes/.
#include "ArtRegistry.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QImage TitleBar() {
    QImage img(215, 19, QImage::Format_RGB32);
    for (int y = 0; y < 19; ++y) {
        // A deep blue that lightens toward the top, a bright first line and
        // a dark last one.
        const double t = y / 18.0;
        int r = int(74 - 40 * t), g = int(110 - 52 * t), b = int(178 - 62 * t);
        if (y == 0) r = 128, g = 160, b = 214;
        if (y == 18) r = 22, g = 40, b = 92;
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < 215; ++x) {
            // A soft sheen over the left half.
            const double sheen = x < 120 ? (120 - x) / 120.0 * (y < 9 ? 18 : 6) : 0;
            row[x] = qRgb(qMin(255, int(r + sheen)), qMin(255, int(g + sheen)), qMin(255, int(b + sheen)));
        }
    }
    return img;
}

QImage ShadingStrip() {
    QImage img(215, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < 215; ++x) {
            if (y == 0) {
                // A line of the caption colour, lighter at its ends.
                const int edge = qMin(x, 214 - x);
                const int green = edge < 24 ? (24 - edge) * 6 : 0;
                row[x] = qRgb(200, green, 255);
            } else {
                // The face colour, shaded under the bar and fading out.
                const int intensity = 255 - (5 - y) * 9;
                row[x] = qRgb(0, 0, intensity);
            }
        }
    }
    return img;
}

QImage GlyphSprite() {
    QImage img(68, 13, QImage::Format_RGB32);
    img.fill(qRgb(60, 96, 160));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int cell = 0; cell < 4; ++cell) {
        const bool open = cell >= 2;
        const bool pressed = cell % 2 == 1;
        const double x0 = cell * 17, d = pressed ? 1 : 0;
        // A rounded button on the title bar.
        QPainterPath button;
        button.addRoundedRect(QRectF(x0 + 0.5, 0.5, 16, 12), 3, 3);
        QLinearGradient fill(0, 0, 0, 13);
        fill.setColorAt(0, pressed ? QColor(40, 66, 120) : QColor(150, 182, 232));
        fill.setColorAt(1, pressed ? QColor(90, 120, 180) : QColor(54, 88, 150));
        p.fillPath(button, fill);
        p.setPen(QPen(QColor(20, 36, 80), 1));
        p.drawPath(button);
        // A chevron: down while closed (opens), up while open (closes).
        QPainterPath chevron;
        const double cx = x0 + 8.5 + d, cy = 6.5 + d;
        if (open) {
            chevron.moveTo(cx - 4, cy + 2);
            chevron.lineTo(cx, cy - 2);
            chevron.lineTo(cx + 4, cy + 2);
        } else {
            chevron.moveTo(cx - 4, cy - 2);
            chevron.lineTo(cx, cy + 2);
            chevron.lineTo(cx + 4, cy - 2);
        }
        p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(chevron);
    }
    p.end();
    return img;
}

bool Draw(const QDir& root) {
    const QString dir = root.filePath(QStringLiteral("resources/palettes/"));
    bool ok = MakeArt::SavePng(TitleBar(), dir + QStringLiteral("palette-title.png"));
    ok &= MakeArt::SavePng(ShadingStrip(), dir + QStringLiteral("palette-shade.png"));
    ok &= MakeArt::SavePng(GlyphSprite(), dir + QStringLiteral("palette-glyphs.png"));
    return ok;
}

const MakeArt::ArtRegistrar registrar(QStringLiteral("palettes"), Draw);

} // namespace
