// The art of the eighteen built-in menu styles, the seven photo masks and the
// custom-button canvas. Every picture is drawn to the template layout: the
// frame in miniature (title band, text panel, button column, each cut into
// fixed corners and stretchable middles, so stretchable parts carry no detail
// along their stretched axis), three button cells drawn as 23 x 23 nine-patch
// designs whose middle row and column are repeated (the renderer stretches
// rows 11..20 and columns 11..20 of a cell), the minimise/close box cells
// drawn over the title band behind them, and the key pixels with exactly the
// colours of the style table. Art that follows the menu colour is drawn in
// hue 120 (green strictly the largest channel); greys, whites, blacks and
// warm colours stay as drawn.
#include "StyleArt.h"

#include "Paint.h"
#include "editor/render/StyleTemplate.h"
#include "editor/render/Styles.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>

namespace StyleArt {
namespace {

using namespace Paint;
namespace ST = StyleTemplate;

constexpr int kW = ST::kWidth, kH = ST::kHeight;

QColor A(const QColor& c, int alpha) {
    QColor r = c;
    r.setAlpha(alpha);
    return r;
}
QColor White(int alpha = 255) {
    return QColor(255, 255, 255, alpha);
}
QColor Black(int alpha = 255) {
    return QColor(0, 0, 0, alpha);
}

QImage NewPicture(const QColor& fill) {
    QImage img(kW, kH, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

// ---- Key pixels ----------------------------------------------------------------

// The legend in the free part of the bottom band: a 3 x 3 swatch centred on
// every key pixel, so the pixel itself carries exactly the table's colour.
void DrawKeys(QImage& t, const Styles::KeyColors& k) {
    QPainter p(&t);
    p.fillRect(QRect(113, 162, 23, 32), Grey(200));
    p.fillRect(QRect(96, 189, 17, 5), Grey(200));
    p.fillRect(QRect(113, 162, 1, 32), Grey(170));
    auto swatch = [&](ST::Pixel at, quint32 rgb) {
        p.fillRect(QRect(at.X - 1, at.Y - 1, 3, 3), QColor(QRgb(0xFF000000u | rgb)));
    };
    const quint32 on = 0xE02828, off = 0x404040;
    swatch(ST::kTitleColorKey, k.Title);
    swatch(ST::kTextColorKey, k.Text);
    swatch(ST::kButtonColorKey, k.Button);
    swatch(ST::kTitleShadowColorKey, k.TitleShadow);
    swatch(ST::kTextShadowColorKey, k.TextShadow);
    swatch(ST::kButtonShadowColorKey, k.ButtonShadow);
    swatch(ST::kTitleShadowSwitch, k.TitleShadowOn ? on : off);
    swatch(ST::kTextShadowSwitch, k.TextShadowOn ? on : off);
    swatch(ST::kButtonShadowSwitch, k.ButtonShadowOn ? on : off);
    swatch(ST::kPhotoSwitch, k.Photo ? on : off);
    for (int i = 0; i < ST::kPresetCount; ++i) swatch(ST::kPresets[i], k.Presets[i]);
}

// ---- Button cells ----------------------------------------------------------------

using CellPainter = std::function<void(QPainter&, int state)>;

// Draws the three cells as 23 x 23 designs on the lane colour (what lies
// behind the buttons on the menu) and expands each to 32 x 32.
void DrawCells(QImage& t, const QColor& lane, const CellPainter& draw) {
    for (int s = 0; s < 3; ++s) {
        QImage small(23, 23, QImage::Format_RGB32);
        small.fill(lane);
        QPainter p;
        Begin(p, small);
        draw(p, s);
        p.end();
        const QImage cell = ExpandCentre(small, 11, 11, 32, 32);
        QPainter q(&t);
        q.drawImage(32 * s, 162, cell);
    }
}

// Cells of a mask: the same, from a grey design.
void DrawMaskCells(QImage& m, const CellPainter& draw) {
    DrawCells(m, Black(), draw);
}

// ---- Box cells ----------------------------------------------------------------

// The three 17 x 9 box cells; each starts as a copy of the title band where
// the box stands on the menu (columns 114..130, rows 5..13 of the template).
void DrawBoxCells(QImage& t, const std::function<void(QPainter&, int state)>& draw) {
    const QImage behind = t.copy(114, 5, 17, 9);
    for (int s = 0; s < 3; ++s) {
        QPainter p;
        Begin(p, t);
        p.setClipRect(QRect(96, 162 + 9 * s, 17, 9));
        p.drawImage(96, 162 + 9 * s, behind);
        p.translate(96, 162 + 9 * s);
        draw(p, s);
        p.end();
    }
}

// The glyphs of the box: a bar for minimise in the left half, a cross for
// close in the right half.
void BoxGlyphs(QPainter& p, const QColor& c, int s) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const int d1 = s == 1 ? 1 : 0, d2 = s == 2 ? 1 : 0;
    p.fillRect(QRect(2 + d1, 5 + d1, 4, 2), c);
    p.setPen(QPen(c, 1));
    for (int i = 0; i < 4; ++i) {
        p.drawPoint(11 + i + d2, 2 + i + d2);
        p.drawPoint(12 + i + d2, 2 + i + d2);
        p.drawPoint(14 - i + d2, 2 + i + d2);
        p.drawPoint(15 - i + d2, 2 + i + d2);
    }
    p.restore();
}

// Two rounded buttons in a box cell, the pressed one darker.
void BoxButtons(QPainter& p, int s, const QColor& fill, const QColor& pressed, const QColor& border,
                const QColor& glyph, const QColor& closeFill = QColor()) {
    for (int b = 0; b < 2; ++b) {
        const QRectF r(b == 0 ? 0.5 : 9.5, 0.5, 7, 8);
        const bool down = (s == 1 && b == 0) || (s == 2 && b == 1);
        QColor f = (b == 1 && closeFill.isValid()) ? closeFill : fill;
        if (down) f = (b == 1 && closeFill.isValid()) ? closeFill.darker(140) : pressed;
        p.setPen(QPen(border, 1));
        p.setBrush(VGrad(r, {{0, f.lighter(down ? 100 : 135)}, {0.5, f}, {1, f.darker(down ? 105 : 120)}}));
        p.drawRoundedRect(r, 1.5, 1.5);
    }
    BoxGlyphs(p, glyph, s);
}

// ---- Shapes ----------------------------------------------------------------

QPainterPath Rounded(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// An octagon-like panel with cut corners.
QPainterPath Chamfered(const QRectF& r, double c) {
    QPainterPath path;
    path.moveTo(r.left() + c, r.top());
    path.lineTo(r.right() - c, r.top());
    path.lineTo(r.right(), r.top() + c);
    path.lineTo(r.right(), r.bottom() - c);
    path.lineTo(r.right() - c, r.bottom());
    path.lineTo(r.left() + c, r.bottom());
    path.lineTo(r.left(), r.bottom() - c);
    path.lineTo(r.left(), r.top() + c);
    path.closeSubpath();
    return path;
}

// A glossy sphere (orb, rivet, gem).
void Orb(QPainter& p, QPointF c, double r, const QColor& base) {
    QRadialGradient g(c + QPointF(-r * 0.3, -r * 0.35), r * 1.25);
    g.setColorAt(0, base.lighter(170));
    g.setColorAt(0.5, base);
    g.setColorAt(1, base.darker(220));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    QRadialGradient hl(c + QPointF(0, -r * 0.45), r * 0.6);
    hl.setColorAt(0, White(190));
    hl.setColorAt(1, White(0));
    p.setBrush(hl);
    p.drawEllipse(QRectF(c.x() - r * 0.6, c.y() - r * 0.9, r * 1.2, r * 0.8));
}

// Diagonal stripes inside a clip rectangle.
void Stripes(QPainter& p, const QRect& r, const QColor& a, const QColor& b, int width) {
    p.save();
    p.setClipRect(r, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    p.fillRect(r, a);
    p.setPen(Qt::NoPen);
    p.setBrush(b);
    for (int x = r.left() - r.height() - 2 * width; x < r.right() + r.height(); x += 2 * width) {
        QPolygonF poly;
        poly << QPointF(x, r.bottom() + 1) << QPointF(x + width, r.bottom() + 1)
             << QPointF(x + width + r.height() + 1, r.top()) << QPointF(x + r.height() + 1, r.top());
        p.drawPolygon(poly);
    }
    p.restore();
}

// ---- Whole-frame helpers ------------------------------------------------------

constexpr QRect kTitle(0, 0, 136, 76);
constexpr QRect kFrame(0, 0, 136, 162);
constexpr QRect kBody(0, 76, 136, 86);

// A glass-like gloss on the upper part of a rectangle.
void Gloss(QPainter& p, const QRectF& r, int top, int bottom) {
    p.fillRect(r, VGrad(r, {{0, White(top)}, {1, White(bottom)}}));
}

// ================================================================================
// 0  Professional: a deep glossy title band with a light swoosh, a white text
//    card with an accent bar, a neutral body and glossy buttons.
// ================================================================================
Pictures Professional() {
    QImage t = NewPicture(Grey(242));
    QPainter p;
    Begin(p, t);
    // Title band.
    FillV(p, QRectF(0, 0, 136, 74), {{0, Green(112, 200)}, {0.55, Green(70, 230)}, {1, Green(52, 235)}});
    Gloss(p, QRectF(0, 0, 136, 34), 70, 18);
    p.fillRect(QRect(0, 34, 136, 1), White(25));
    // Swoosh in the right corner, fading out before the stretchable middle.
    p.save();
    p.setClipRect(QRect(72, 0, 64, 74));
    QLinearGradient fade(74, 0, 104, 0);
    fade.setColorAt(0, White(0));
    fade.setColorAt(1, White(60));
    p.setPen(QPen(QBrush(fade), 7));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(170, 112), 84, 84);
    fade.setColorAt(1, White(30));
    p.setPen(QPen(QBrush(fade), 3));
    p.drawEllipse(QPointF(170, 112), 72, 72);
    p.restore();
    // Left glow behind the title.
    QRadialGradient glow(QPointF(22, 34), 40);
    glow.setColorAt(0, White(35));
    glow.setColorAt(1, White(0));
    p.fillRect(QRect(0, 0, 64, 74), glow);
    // Chrome edge under the band.
    p.fillRect(QRect(0, 74, 136, 1), Green(160, 160));
    p.fillRect(QRect(0, 75, 136, 1), Green(30, 200));
    // Body edges.
    p.fillRect(QRect(0, 76, 1, 80), Grey(190));
    p.fillRect(QRect(135, 76, 1, 80), Grey(190));
    p.fillRect(QRect(1, 76, 134, 3), QBrush(VGrad(QRect(1, 76, 134, 3), {{0, Grey(205)}, {1, Grey(242)}})));
    // Text card with accent bar and a soft shadow.
    p.setPen(Qt::NoPen);
    p.setBrush(Grey(226));
    p.drawPath(Rounded(QRectF(12, 90, 58, 62), 6));
    p.setBrush(Grey(233));
    p.drawPath(Rounded(QRectF(11, 89, 58, 62), 6));
    p.setPen(QPen(Grey(204), 1));
    p.setBrush(White());
    p.drawPath(Rounded(QRectF(10.5, 88.5, 57, 61), 6));
    p.save();
    p.setClipPath(Rounded(QRectF(10.5, 88.5, 57, 61), 6));
    FillV(p, QRectF(10, 88, 58, 4), {{0, Green(120, 210)}, {1, Green(80, 230)}});
    p.restore();
    // Separator of the button column.
    p.fillRect(QRect(84, 86, 1, 64), Grey(214));
    p.fillRect(QRect(85, 86, 1, 64), White());
    // Bottom bar.
    FillV(p, QRectF(0, 155, 136, 7), {{0, Green(150, 170)}, {0.2, Green(84, 220)}, {1, Green(48, 230)}});
    p.end();

    DrawCells(t, Grey(242), [](QPainter& p, int s) {
        const QRectF r(0.5, 0.5, 22, 22);
        p.setPen(QPen(s == 1 ? Green(45, 230) : Green(30, 210), 1));
        if (s == 2)
            p.setBrush(VGrad(r, {{0, Green(40, 230)}, {0.5, Green(58, 230)}, {1, Green(74, 230)}}));
        else {
            // The highlight shows in its ring and a deeper gloss, not in a
            // lighter face, so the white caption keeps its contrast.
            const int l = s == 1 ? -12 : 0;
            p.setBrush(VGrad(r, {{0, Green(128 + l, 210)},
                                 {0.47, Green(96 + l, 225)},
                                 {0.49, Green(72 + l, 235)},
                                 {1, Green(58 + l, 235)}}));
        }
        p.drawPath(Rounded(r, 5));
        p.setPen(Qt::NoPen);
        if (s != 2) {
            p.setBrush(
                VGrad(QRectF(1, 1, 21, 10), {{0, White(s == 1 ? 70 : 80)}, {1, White(s == 1 ? 10 : 20)}}));
            p.drawPath(Rounded(QRectF(1.5, 1.5, 20, 9.5), 4));
        } else {
            p.fillRect(QRectF(2, 1.5, 19, 1), Black(60));
        }
        if (s == 1) {
            p.setPen(QPen(Green(190, 200), 1));
            p.setBrush(Qt::NoBrush);
            p.drawPath(Rounded(QRectF(1.5, 1.5, 20, 20), 4));
        }
    });
    DrawBoxCells(
        t, [](QPainter& p, int s) { BoxButtons(p, s, A(White(), 60), Black(60), White(160), White()); });
    return {t, {}};
}

// ================================================================================
// 1  Classic Gamer: a dark arcade console with neon chamfered frames, scan
//    lines, corner brackets and glowing buttons.
// ================================================================================
Pictures ClassicGamer() {
    QImage t = NewPicture(QColor(18, 22, 18));
    QPainter p;
    Begin(p, t);
    // Dark console body with a faint green cast; the top strip a shade lighter.
    p.fillRect(kFrame, Green(16, 60));
    FillV(p, QRectF(0, 0, 136, 16), {{0, Green(34, 70)}, {1, Green(20, 60)}});
    p.fillRect(QRect(0, 15, 136, 1), Green(50, 120));
    // Title: a neon-lined HUD plate below the box.
    const QRectF plate(4, 17, 128, 53);
    p.setPen(Qt::NoPen);
    p.setBrush(VGrad(plate, {{0, Green(40, 120)}, {1, Green(20, 100)}}));
    p.drawPath(Chamfered(plate, 9));
    // Scan lines over the title plate (horizontal only: they stretch cleanly).
    p.save();
    p.setClipPath(Chamfered(plate, 9));
    for (int y = 17; y < 70; y += 2) p.fillRect(QRect(0, y, 136, 1), Black(55));
    Gloss(p, QRectF(4, 17, 128, 20), 30, 0);
    p.restore();
    // Neon outline with glow.
    for (int w = 5; w >= 1; w -= 2) {
        p.setPen(QPen(Green(110, 255), w));
        p.setOpacity(w == 1 ? 1.0 : 0.18);
        p.setBrush(Qt::NoBrush);
        p.drawPath(Chamfered(plate.adjusted(0.5, 0.5, -0.5, -0.5), 9));
    }
    p.setOpacity(1);
    p.setPen(QPen(Green(200, 255), 1));
    p.drawPath(Chamfered(plate.adjusted(0.5, 0.5, -0.5, -0.5), 9));
    // Tick marks of a HUD on the left corner, power lights on the top strip.
    p.setPen(QPen(Green(150, 255), 1));
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(9, 27 + 9 * i), QPointF(12, 27 + 9 * i));
    Orb(p, QPointF(8, 8), 2.5, Green(120, 255));
    Orb(p, QPointF(16, 8), 2.5, Green(60, 200));
    Orb(p, QPointF(123, 62), 2.5, Green(120, 255));
    // Text panel: a neon screen.
    const QRectF screen(8.5, 84.5, 62, 68);
    p.setPen(Qt::NoPen);
    p.setBrush(Green(10, 80));
    p.drawPath(Chamfered(screen, 7));
    for (int w = 5; w >= 1; w -= 2) {
        p.setOpacity(w == 1 ? 1.0 : 0.18);
        p.setPen(QPen(Green(110, 255), w));
        p.setBrush(Qt::NoBrush);
        p.drawPath(Chamfered(screen, 7));
    }
    p.setOpacity(1);
    p.setPen(QPen(Green(190, 255), 1));
    p.drawPath(Chamfered(screen, 7));
    // Corner brackets.
    p.setPen(QPen(Green(170, 255), 2));
    p.drawLine(QPointF(13, 92), QPointF(19, 92));
    p.drawLine(QPointF(13, 92), QPointF(13, 98));
    p.drawLine(QPointF(66, 145), QPointF(60, 145));
    p.drawLine(QPointF(66, 145), QPointF(66, 139));
    // Button column rail.
    p.fillRect(QRect(84, 84, 2, 70), Green(60, 200));
    p.fillRect(QRect(132, 84, 2, 70), Green(60, 200));
    p.fillRect(QRect(84, 84, 50, 2), Green(60, 200));
    p.fillRect(QRect(84, 152, 50, 2), Green(60, 200));
    // Arrow markers beside each button.
    p.setPen(Qt::NoPen);
    p.setBrush(Green(150, 255));
    QPolygonF arrow;
    arrow << QPointF(89, 102) << QPointF(94, 107.5) << QPointF(89, 113);
    p.drawPolygon(arrow);
    p.end();

    DrawCells(t, Green(19, 60), [](QPainter& p, int s) {
        const QRectF r(0.5, 0.5, 22, 22);
        QPainterPath shape = Chamfered(r, 4);
        if (s == 0) p.setBrush(VGrad(r, {{0, Green(48, 110)}, {0.5, Green(28, 110)}, {1, Green(22, 110)}}));
        if (s == 1) p.setBrush(VGrad(r, {{0, Green(80, 200)}, {0.5, Green(48, 200)}, {1, Green(36, 200)}}));
        if (s == 2) p.setBrush(VGrad(r, {{0, Green(14, 110)}, {1, Green(34, 140)}}));
        p.setPen(QPen(s == 1 ? Green(200, 255) : Green(120, 255), 1));
        p.drawPath(shape);
        p.save();
        p.setClipPath(shape);
        for (int y = 1; y < 23; y += 2) p.fillRect(QRect(0, y, 23, 1), Black(40));
        p.restore();
        if (s == 1) {
            p.setPen(QPen(Green(150, 255), 1));
            p.setOpacity(0.5);
            p.drawPath(Chamfered(QRectF(1.5, 1.5, 20, 20), 3));
            p.setOpacity(1);
        }
    });
    DrawBoxCells(t, [](QPainter& p, int s) {
        BoxButtons(p, s, Green(30, 120), Green(90, 220), Green(170, 255), Green(200, 255));
    });
    return {t, {}};
}

// ================================================================================
// 2  Neo-Tribal: warm parchment with dark tribal thorns sweeping from the
//    title's corners and the text panel, thin tribal rules, stone buttons.
// ================================================================================
// A tribal blade along a cubic curve: its width follows sin(pi t) (pointed at
// both ends) or, for a flame, starts wide and runs out to a point.
QPainterPath Blade(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double width, bool flame) {
    auto at = [&](double t) {
        const double u = 1 - t;
        return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
    };
    const int n = 48;
    QPolygonF left, right;
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        const QPointF a = at(std::max(0.0, t - 0.01)), b = at(std::min(1.0, t + 0.01));
        QPointF d = b - a;
        const double len = std::hypot(d.x(), d.y());
        if (len > 0) d /= len;
        const QPointF nrm(-d.y(), d.x());
        const double w = flame ? width * std::pow(1 - t, 0.9) * std::min(1.0, 0.35 + 4 * t)
                               : width * std::pow(std::sin(M_PI * t), 0.8);
        left << at(t) + nrm * (w / 2);
        right.prepend(at(t) - nrm * (w / 2));
    }
    QPainterPath path;
    path.addPolygon(left + right);
    path.closeSubpath();
    return path;
}

// The tribal wing of the title band's left corner (mirrored on the right):
// a long sweep with flames branching off it and a hooked spiral at its root.
void TribalWing(QPainter& p, const QColor& ink) {
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // Main sweep from the outer edge towards the title.
    p.drawPath(Blade({-6, 42}, {14, 64}, {40, 46}, {63, 36}, 13, false));
    // Upper flames leaning the same way.
    p.drawPath(Blade({8, 44}, {8, 26}, {24, 14}, {54, 10}, 10, true));
    p.drawPath(Blade({22, 46}, {28, 32}, {40, 26}, {60, 24}, 7, true));
    p.drawPath(Blade({3, 40}, {-4, 24}, {2, 8}, {20, 0}, 8, true));
    p.drawPath(Blade({16, 40}, {16, 28}, {22, 22}, {30, 20}, 5, true));
    // Lower flame hooking under the sweep.
    p.drawPath(Blade({26, 54}, {36, 64}, {52, 62}, {62, 52}, 7, true));
    // Spiral root: a ring with a hooked tail.
    QPainterPath ring;
    ring.addEllipse(QPointF(7, 47), 8, 8);
    QPainterPath eye;
    eye.addEllipse(QPointF(8.5, 46), 3.2, 3.2);
    p.drawPath(ring.subtracted(eye));
}

Pictures NeoTribal() {
    QImage t = NewPicture(Green(232, 70));
    QPainter p;
    Begin(p, t);
    const QColor ink = Green(24, 170);
    const QColor paper = Green(234, 76);
    p.fillRect(kFrame, paper);
    // Warm shading in the corners of the title band only (fixed pieces).
    QRadialGradient warm(QPointF(0, 0), 70);
    warm.setColorAt(0, Green(214, 80));
    warm.setColorAt(1, A(paper, 0));
    p.fillRect(QRect(0, 0, 64, 66), warm);
    QRadialGradient warm2(QPointF(136, 0), 70);
    warm2.setColorAt(0, Green(214, 80));
    warm2.setColorAt(1, A(paper, 0));
    p.fillRect(QRect(72, 0, 64, 66), warm2);
    // Title band rules.
    p.fillRect(QRect(0, 0, 136, 3), ink);
    p.fillRect(QRect(0, 5, 136, 1), Green(110, 150));
    p.fillRect(QRect(0, 66, 136, 3), ink);
    p.fillRect(QRect(0, 71, 136, 1), ink);
    // Tribal wings in both corners of the title band, mirrored.
    p.save();
    p.setClipRect(QRect(0, 6, 64, 60));
    p.translate(0, 6);
    TribalWing(p, ink);
    p.restore();
    p.save();
    p.setClipRect(QRect(72, 6, 64, 60));
    p.translate(136, 6);
    p.scale(-1, 1);
    TribalWing(p, ink);
    p.restore();
    // Text panel: white in a double frame with tribal hooks at two corners;
    // the text's colour reads on white whatever the menu colour.
    p.setPen(QPen(ink, 2));
    p.setBrush(White());
    p.drawPath(Rounded(QRectF(9, 86, 60, 66), 3));
    p.setPen(QPen(Green(110, 150), 1));
    p.drawPath(Rounded(QRectF(12.5, 89.5, 53, 59), 2));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(Blade({8, 96}, {2, 86}, {8, 78}, {26, 79}, 5, true));
    p.drawPath(Blade({70, 142}, {76, 152}, {70, 160}, {52, 159}, 5, true));
    // Button column: a tribal spine on the right (plain, since the column is
    // stretched and repeated along the buttons).
    p.fillRect(QRect(128, 80, 3, 78), ink);
    p.fillRect(QRect(0, 157, 136, 3), ink);
    p.end();

    DrawCells(t, paper, [ink](QPainter& p, int s) {
        // White stones in an ink rim: white is the face on which the
        // caption's colour reads best over all of the style's menu colours.
        // The highlight gilds the inner rim, the press sinks the face.
        const QRectF r(1, 1, 21, 21);
        QPainterPath stone = Chamfered(r, 5);
        p.setBrush(White());
        p.setPen(QPen(ink, 1.6));
        p.drawPath(stone);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(s == 1 ? Green(120, 200) : Green(170, 110), s == 1 ? 1.6 : 1));
        p.drawPath(Chamfered(r.adjusted(1.5, 1.5, -1.5, -1.5), 4));
        if (s == 2) {
            p.setPen(QPen(Grey(150), 1));
            p.drawLine(QPointF(4, 3.5), QPointF(19, 3.5));
        }
    });
    DrawBoxCells(t,
                 [ink](QPainter& p, int s) { BoxButtons(p, s, Green(236, 80), Green(190, 100), ink, ink); });
    return {t, {}};
}

// ================================================================================
// 3  Underground: grimy riveted steel, hazard stripes, a glowing strip light
//    and dark metal plate buttons.
// ================================================================================
void Rivet(QPainter& p, QPointF c) {
    p.setPen(Qt::NoPen);
    p.setBrush(Black(120));
    p.drawEllipse(c + QPointF(0.6, 0.8), 2.2, 2.2);
    Orb(p, c, 2, Grey(120));
}

Pictures Underground() {
    QImage t = NewPicture(Grey(40));
    QPainter p;
    Begin(p, t);
    p.fillRect(kFrame, Grey(40));
    // Title plate: brushed steel.
    FillV(p, QRectF(0, 0, 136, 62), {{0, Grey(88)}, {0.1, Grey(70)}, {0.8, Grey(52)}, {1, Grey(40)}});
    p.end();
    // Brushed grain across the plate, a little grit in its fixed corners.
    AddRowNoise(t, QRect(0, 0, 136, 62), 6, 404);
    AddNoise(t, QRect(0, 0, 64, 62), 3, 405);
    AddNoise(t, QRect(72, 0, 64, 62), 3, 406);
    // The body stays flat: its middles are stretched both ways, where noise
    // would turn into blocks.
    Begin(p, t);
    Bevel(p, QRect(0, 0, 136, 62), Grey(120), Grey(22));
    // Hazard stripes in both corners of the band's foot.
    Stripes(p, QRect(0, 62, 60, 10), Grey(24), Green(150, 255), 5);
    Stripes(p, QRect(76, 62, 60, 10), Grey(24), Green(150, 255), 5);
    p.fillRect(QRect(60, 62, 16, 10), Grey(24));
    p.fillRect(QRect(0, 72, 136, 4), QBrush(VGrad(QRect(0, 72, 136, 4), {{0, Grey(16)}, {1, Grey(30)}})));
    // Glowing strip light under the stripes.
    p.fillRect(QRect(0, 73, 136, 1), Green(130, 255));
    // Rivets.
    for (QPointF c : {QPointF(6, 6), QPointF(6, 55), QPointF(130, 22), QPointF(130, 55), QPointF(56, 6),
                      QPointF(56, 55), QPointF(80, 6), QPointF(80, 55)})
        Rivet(p, c);
    // Text panel: a recessed dark plate with a glowing edge.
    const QRectF well(8.5, 84.5, 62, 68);
    p.setPen(QPen(Grey(18), 1));
    p.setBrush(Grey(22));
    p.drawPath(Rounded(well, 3));
    p.setPen(QPen(Green(90, 255), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(Rounded(well.adjusted(2, 2, -2, -2), 2));
    p.setPen(QPen(Grey(75), 1));
    p.drawLine(QPointF(8.5, 153.5), QPointF(70.5, 153.5));
    for (QPointF c : {QPointF(4, 80), QPointF(4, 157), QPointF(75, 80), QPointF(75, 157)}) Rivet(p, c);
    // Button column: a vertical conduit on the right.
    FillH(p, QRectF(124, 76, 8, 86), {{0, Grey(30)}, {0.4, Grey(85)}, {1, Grey(25)}});
    p.fillRect(QRect(127, 76, 1, 86), Green(100, 255));
    p.fillRect(QRect(0, 158, 136, 4), Grey(20));
    p.end();

    DrawCells(t, Grey(43), [](QPainter& p, int s) {
        const QRectF r(0.5, 0.5, 22, 22);
        p.setPen(QPen(Grey(12), 1));
        if (s == 0) p.setBrush(VGrad(r, {{0, Grey(74)}, {0.5, Grey(50)}, {1, Grey(40)}}));
        if (s == 1) p.setBrush(VGrad(r, {{0, Green(84, 110)}, {0.5, Green(56, 120)}, {1, Green(42, 120)}}));
        if (s == 2) p.setBrush(VGrad(r, {{0, Grey(34)}, {1, Grey(58)}}));
        p.drawPath(Rounded(r, 2));
        if (s != 2) Bevel(p, QRect(1, 1, 21, 21), Grey(140), Grey(30));
        p.setPen(QPen(s == 1 ? Green(150, 255) : Green(70, 200), 1));
        p.drawLine(QPointF(3, 21.5), QPointF(20, 21.5));
        Rivet(p, QPointF(4, 4));
        Rivet(p, QPointF(19, 4));
    });
    DrawBoxCells(t,
                 [](QPainter& p, int s) { BoxButtons(p, s, Grey(80), Grey(40), Grey(14), Green(170, 255)); });
    return {t, {}};
}

// ================================================================================
// 4  Panel Tablet: a dark glossy tablet bezel holding raised coloured panels:
//    the title plate, a deep text screen and tile buttons.
// ================================================================================
Pictures PanelTablet() {
    QImage t = NewPicture(Green(30, 90));
    QPainter p;
    Begin(p, t);
    p.fillRect(kFrame, Green(30, 100));
    FillV(p, QRectF(0, 0, 136, 76), {{0, Green(46, 100)}, {1, Green(30, 100)}});
    Bevel(p, QRect(0, 0, 136, 162), Green(90, 110), Green(12, 100));
    Bevel(p, QRect(1, 1, 134, 160), Green(60, 110), Green(20, 100));
    // Title plate.
    const QRectF plate(6, 6, 124, 62);
    p.setPen(Qt::NoPen);
    p.setBrush(Black(70));
    p.drawPath(Rounded(plate.translated(1, 2), 7));
    p.setBrush(VGrad(plate, {{0, Green(120, 150)}, {0.5, Green(92, 160)}, {1, Green(72, 170)}}));
    p.setPen(QPen(Green(150, 140), 1));
    p.drawPath(Rounded(plate, 7));
    p.save();
    p.setClipPath(Rounded(plate, 7));
    Gloss(p, QRectF(6, 6, 124, 26), 60, 12);
    p.restore();
    // Camera dot and speaker slot of a tablet on the plate's corners.
    Orb(p, QPointF(122, 60), 2, Grey(40));
    // Text screen: deep and inset.
    const QRectF screen(8, 82, 63, 72);
    p.setPen(Qt::NoPen);
    p.setBrush(VGrad(screen, {{0, Green(26, 130)}, {0.25, Green(44, 150)}, {1, Green(44, 150)}}));
    p.drawPath(Rounded(screen, 5));
    p.setPen(QPen(Black(90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(Rounded(screen.adjusted(0.5, 0.5, -0.5, -0.5), 5));
    // Glass reflection across the screen's top-left corner.
    p.save();
    p.setClipPath(Rounded(screen, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(White(22));
    QPolygonF glare;
    glare << QPointF(8, 82) << QPointF(40, 82) << QPointF(8, 110);
    p.drawPolygon(glare);
    p.restore();
    p.setPen(QPen(Green(80, 110), 1));
    p.drawLine(QPointF(12, 155.5), QPointF(67, 155.5));
    p.end();

    DrawCells(t, Green(30, 100), [](QPainter& p, int s) {
        const QRectF r(0.5, 0.5, 22, 22);
        p.setPen(Qt::NoPen);
        p.setBrush(Black(80));
        p.drawPath(Rounded(QRectF(1, 1.5, 22, 21.5), 5));
        // The highlight lightens the tile a little and its rim a lot.
        const int l = s == 1 ? 8 : 0;
        if (s == 2)
            p.setBrush(VGrad(r, {{0, Green(54, 160)}, {1, Green(76, 160)}}));
        else
            p.setBrush(
                VGrad(r, {{0, Green(118 + l, 160)}, {0.5, Green(94 + l, 170)}, {1, Green(78 + l, 170)}}));
        p.setPen(QPen(s == 1 ? Green(190, 160) : Green(140, 120), 1));
        p.drawPath(Rounded(QRectF(0.5, 0.5, 21, 21), 5));
        if (s != 2) {
            p.setPen(Qt::NoPen);
            p.setBrush(VGrad(QRectF(1, 1, 20, 10), {{0, White(70)}, {1, White(8)}}));
            p.drawPath(Rounded(QRectF(1.5, 1.5, 19, 9.5), 4));
        }
    });
    DrawBoxCells(t, [](QPainter& p, int s) {
        BoxButtons(p, s, Green(70, 150), Green(40, 150), Green(30, 120), Grey(230));
    });
    return {t, {}};
}

// ================================================================================
// 5  XP Style: a rounded glossy title bar with a window icon, thick window
//    borders, a beige window body, a white task card and soft push buttons
//    with an orange hover rim.
// ================================================================================
Pictures XPStyle() {
    const QColor beige(236, 233, 216);
    QImage t = NewPicture(beige);
    QPainter p;
    Begin(p, t);
    // Window frame: blue (menu colour) borders around the body.
    p.fillRect(QRect(0, 0, 136, 162), QColor(200, 200, 200));
    QPainterPath window = Rounded(QRectF(0, 0, 136, 180), 8);
    p.setPen(Qt::NoPen);
    p.setBrush(Green(80, 230));
    p.drawPath(window);
    // Title bar gradient (the "Luna" profile).
    p.save();
    p.setClipPath(window);
    FillV(p, QRectF(0, 0, 136, 58),
          {{0, Green(150, 255)},
           {0.06, Green(120, 255)},
           {0.14, Green(104, 240)},
           {0.45, Green(92, 230)},
           {0.8, Green(84, 240)},
           {0.93, Green(96, 230)},
           {1, Green(60, 240)}});
    p.fillRect(QRect(0, 1, 136, 1), White(120));
    p.restore();
    // Window side borders (4 px) and bottom border.
    FillH(p, QRectF(0, 58, 5, 104), {{0, Green(60, 240)}, {0.5, Green(96, 230)}, {1, Green(70, 240)}});
    FillH(p, QRectF(131, 58, 5, 104), {{0, Green(70, 240)}, {0.5, Green(96, 230)}, {1, Green(60, 240)}});
    FillV(p, QRectF(0, 157, 136, 5), {{0, Green(70, 240)}, {0.5, Green(92, 230)}, {1, Green(55, 240)}});
    // Body.
    p.fillRect(QRect(5, 58, 126, 99), beige);
    // Menu strip under the title bar.
    FillV(p, QRectF(5, 58, 126, 18), {{0, QColor(246, 245, 238)}, {1, beige}});
    p.fillRect(QRect(5, 75, 126, 1), QColor(210, 206, 188));
    // Window icon: a glossy round emblem with a swoosh.
    Orb(p, QPointF(30, 30), 17, Green(90, 200));
    p.setPen(QPen(White(230), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath swoosh;
    swoosh.moveTo(19, 36);
    swoosh.cubicTo(24, 22, 34, 20, 42, 24);
    p.drawPath(swoosh);
    p.setPen(QPen(QColor(255, 200, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
    QPainterPath swoosh2;
    swoosh2.moveTo(20, 41);
    swoosh2.cubicTo(27, 31, 35, 30, 41, 32);
    p.drawPath(swoosh2);
    // Task card: a white group box with a gradient header.
    const QRectF card(12.5, 84.5, 56, 64);
    p.setPen(QPen(QColor(208, 208, 191), 1));
    p.setBrush(White());
    p.drawPath(Rounded(card, 3));
    p.save();
    p.setClipPath(Rounded(card, 3));
    FillH(p, QRectF(12, 84, 57, 8), {{0, White()}, {1, Green(200, 180)}});
    p.restore();
    p.end();

    DrawCells(t, beige, [](QPainter& p, int s) {
        const QRectF r(0.5, 0.5, 22, 22);
        p.setPen(QPen(Green(30, 255).darker(120), 1));
        if (s == 2)
            p.setBrush(VGrad(
                r, {{0, QColor(226, 225, 218)}, {0.5, QColor(234, 233, 226)}, {1, QColor(242, 241, 236)}}));
        else
            p.setBrush(VGrad(r, {{0, White()},
                                 {0.5, QColor(246, 246, 243)},
                                 {0.85, QColor(236, 235, 230)},
                                 {1, QColor(214, 208, 197)}}));
        p.drawPath(Rounded(r, 3));
        if (s == 1) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(248, 179, 48), 1));
            p.drawPath(Rounded(QRectF(1.5, 1.5, 20, 20), 2));
            p.setPen(QPen(QColor(255, 220, 140), 1));
            p.drawPath(Rounded(QRectF(2.5, 2.5, 18, 18), 1.5));
        }
        if (s == 0) {
            p.setPen(QPen(QColor(206, 231, 255), 1));
            p.setBrush(Qt::NoBrush);
            p.drawLine(QPointF(2, 20.5), QPointF(21, 20.5));
        }
    });
    DrawBoxCells(t, [](QPainter& p, int s) {
        BoxButtons(p, s, Green(120, 240), Green(70, 240), White(220), White(), QColor(226, 92, 52));
    });
    return {t, {}};
}

// ================================================================================
// 6  Blue Ribbon: a satin ribbon across the title band with a forked tail and
//    a prize rosette, a ribbon running down the right edge, white paper.
// ================================================================================
void Satin(QPainter& p, const QRectF& r) {
    FillV(p, r,
          {{0, Green(70, 230)},
           {0.18, Green(125, 220)},
           {0.32, Green(100, 230)},
           {0.7, Green(66, 235)},
           {1, Green(44, 235)}});
}

Pictures BlueRibbon() {
    QImage t = NewPicture(Grey(252));
    QPainter p;
    Begin(p, t);
    // Ribbon band across the title band.
    p.setPen(Qt::NoPen);
    p.setBrush(Black(30));
    p.drawRect(QRectF(0, 14, 136, 44));
    Satin(p, QRectF(0, 10, 136, 44));
    p.fillRect(QRect(0, 10, 136, 1), Green(40, 230));
    p.fillRect(QRect(0, 53, 136, 1), Green(30, 230));
    // Stitch lines along the ribbon's edges (solid so they stretch).
    p.fillRect(QRect(0, 13, 136, 1), White(90));
    p.fillRect(QRect(0, 50, 136, 1), White(70));
    // Rosette on the right corner.
    p.save();
    p.translate(106, 36);
    // Tails.
    QPolygonF tail1;
    tail1 << QPointF(-8, 8) << QPointF(-15, 37) << QPointF(-10, 33) << QPointF(-4, 37) << QPointF(2, 12);
    QPolygonF tail2;
    tail2 << QPointF(2, 10) << QPointF(9, 37) << QPointF(13, 32) << QPointF(18, 35) << QPointF(12, 8);
    p.setBrush(Green(56, 235));
    p.drawPolygon(tail1);
    p.setBrush(Green(80, 230));
    p.drawPolygon(tail2);
    // Pleated disc.
    QPainterPath pleats;
    for (int i = 0; i < 24; ++i) {
        const double a = i * M_PI / 12, r = (i % 2) ? 19 : 22;
        const QPointF q(std::cos(a) * r, std::sin(a) * r);
        if (i == 0)
            pleats.moveTo(q);
        else
            pleats.lineTo(q);
    }
    pleats.closeSubpath();
    p.setBrush(Green(150, 200));
    p.setPen(QPen(Green(60, 230), 1));
    p.drawPath(pleats);
    QRadialGradient disc(QPointF(-4, -5), 18);
    disc.setColorAt(0, Green(170, 230));
    disc.setColorAt(1, Green(70, 235));
    p.setBrush(disc);
    p.setPen(QPen(QColor(240, 200, 90), 1.5));
    p.drawEllipse(QPointF(0, 0), 13, 13);
    p.setPen(QPen(White(200), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 0), 9, 9);
    // A star in the middle.
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5, r = (i % 2) ? 2.6 : 6;
        star << QPointF(std::cos(a) * r, std::sin(a) * r);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 226, 120));
    p.drawPolygon(star);
    p.restore();
    // Ribbon down the right edge with a forked end at the bottom.
    FillH(p, QRectF(122, 76, 10, 76), {{0, Green(50, 235)}, {0.3, Green(120, 220)}, {1, Green(56, 235)}});
    QPolygonF fork;
    fork << QPointF(122, 150) << QPointF(132, 150) << QPointF(132, 161) << QPointF(127, 156)
         << QPointF(122, 161);
    p.setBrush(Green(70, 235));
    p.drawPolygon(fork);
    // Text panel: paper card with a ribbon bookmark.
    p.setPen(QPen(Grey(220), 1));
    p.setBrush(White());
    p.drawPath(Rounded(QRectF(10.5, 86.5, 58, 64), 2));
    p.setPen(Qt::NoPen);
    p.fillRect(QRect(16, 86, 6, 12), Green(70, 235));
    QPolygonF notch;
    notch << QPointF(16, 98) << QPointF(19, 95) << QPointF(22, 98);
    p.setBrush(White());
    p.drawPolygon(notch);
    p.end();

    DrawCells(t, Grey(250), [](QPainter& p, int s) {
        const QRectF r(0.5, 0.5, 22, 22);
        p.setPen(QPen(s == 1 ? Green(80, 220) : Grey(190), 1));
        if (s == 0) p.setBrush(VGrad(r, {{0, White()}, {0.5, Grey(246)}, {1, Grey(232)}}));
        if (s == 1)
            p.setBrush(VGrad(r, {{0, Green(250, 200)}, {0.5, Green(236, 180)}, {1, Green(222, 170)}}));
        if (s == 2) p.setBrush(VGrad(r, {{0, Green(210, 120)}, {1, Green(232, 120)}}));
        p.drawPath(Rounded(r, 2));
        // Ribbon tab on the left.
        p.setPen(Qt::NoPen);
        p.fillRect(QRectF(1, 1, 4, 21), s == 2 ? Green(50, 235) : Green(76, 235));
        p.fillRect(QRectF(2, 1, 1, 21), White(60));
    });
    DrawBoxCells(
        t, [](QPainter& p, int s) { BoxButtons(p, s, Green(90, 220), Green(40, 230), White(200), White()); });
    return {t, {}};
}

// ================================================================================
// 7  Headlines: a newspaper masthead (bold band, double rules, dateline with
//    small print), newsprint body with column rules, tab buttons.
// ================================================================================
Pictures Headlines() {
    const QColor paper(246, 243, 236);
    QImage t = NewPicture(paper);
    QPainter p;
    Begin(p, t);
    // Masthead band.
    FillV(p, QRectF(0, 0, 136, 48), {{0, Green(84, 200)}, {0.8, Green(56, 220)}, {1, Green(44, 220)}});
    p.fillRect(QRect(0, 0, 136, 2), Green(30, 220));
    Gloss(p, QRectF(0, 2, 136, 18), 30, 0);
    p.fillRect(QRect(0, 45, 136, 1), White(70));
    // Double rule and dateline.
    p.fillRect(QRect(0, 50, 136, 2), Grey(30));
    p.fillRect(QRect(0, 53, 136, 1), Grey(30));
    p.fillRect(QRect(0, 70, 136, 1), Grey(30));
    p.fillRect(QRect(0, 72, 136, 2), Grey(30));
    // Small print in the dateline corners.
    p.setPen(Qt::NoPen);
    Rng rng(77);
    for (int row = 0; row < 3; ++row) {
        for (int side = 0; side < 2; ++side) {
            int x = side == 0 ? 6 : 80;
            const int end = side == 0 ? 58 : 130;
            while (x < end) {
                const int w = 2 + int(rng.Next() % 7);
                if (x + w > end) break;
                p.fillRect(QRect(x, 57 + row * 4, w, 2), Grey(side == 0 && row == 0 ? 60 : 120));
                x += w + 2;
            }
        }
    }
    // Text panel: a column with a heavy rule on top and a column rule right.
    p.fillRect(QRect(10, 84, 60, 3), Grey(30));
    p.fillRect(QRect(10, 88, 60, 1), Grey(30));
    p.fillRect(QRect(74, 84, 1, 70), Grey(150));
    p.fillRect(QRect(10, 150, 60, 1), Grey(150));
    // Button column: a kicker rule.
    p.fillRect(QRect(84, 84, 46, 3), Green(60, 220));
    p.fillRect(QRect(84, 88, 46, 1), Grey(30));
    p.fillRect(QRect(0, 158, 136, 1), Grey(30));
    p.fillRect(QRect(0, 160, 136, 2), Grey(30));
    p.end();
    AddRowNoise(t, QRect(0, 2, 136, 43), 2, 808);

    DrawCells(t, paper, [](QPainter& p, int s) {
        // A white column under the caption in every state: the caption colours
        // of all presets stay readable on it. The state shows in the bar and
        // the rules around it.
        const QRectF r(0, 0, 23, 23);
        p.fillRect(r, White());
        // Heavy left bar and a hairline under the caption.
        p.fillRect(QRectF(0, 2, s == 0 ? 3 : 5, 19), s == 0 ? Grey(30) : Green(50, 220));
        p.fillRect(QRectF(0, 21, 23, s == 0 ? 1 : 2), s == 0 ? Grey(140) : Green(50, 220));
        p.fillRect(QRectF(0, 1, 23, 1), Grey(s == 2 ? 30 : 210));
    });
    DrawBoxCells(
        t, [](QPainter& p, int s) { BoxButtons(p, s, Green(90, 200), Green(30, 220), White(170), White()); });
    return {t, {}};
}

// ================================================================================
// 8  Forum: a web forum page: header bar with a pattern strip, breadcrumb
//    bar, a post card with its header and avatar, pill buttons.
// ================================================================================
Pictures Forum() {
    QImage t = NewPicture(Green(238, 40));
    QPainter p;
    Begin(p, t);
    p.fillRect(kBody, Green(238, 45));
    // Header.
    FillV(p, QRectF(0, 0, 136, 54), {{0, Green(100, 200)}, {0.5, Green(76, 220)}, {1, Green(56, 230)}});
    Gloss(p, QRectF(0, 0, 136, 26), 55, 10);
    // Breadcrumb bar.
    FillV(p, QRectF(0, 54, 136, 22), {{0, Green(200, 120)}, {1, Green(182, 110)}});
    p.fillRect(QRect(0, 54, 136, 1), Green(40, 230));
    p.fillRect(QRect(0, 75, 136, 1), Green(140, 100));
    // Breadcrumb chevrons in the left corner.
    p.setPen(QPen(Green(80, 160), 1.5));
    for (int i = 0; i < 3; ++i) {
        const double x = 10 + i * 16;
        p.fillRect(QRectF(x - 7, 63, 8, 3), Green(120, 120));
        p.drawLine(QPointF(x + 3, 61), QPointF(x + 6, 64.5));
        p.drawLine(QPointF(x + 6, 64.5), QPointF(x + 3, 68));
    }
    // Speech bubble logo in the header's right corner.
    p.setPen(Qt::NoPen);
    p.setBrush(White(200));
    p.drawPath(Rounded(QRectF(96, 20, 22, 15), 5));
    QPolygonF tail;
    tail << QPointF(100, 34) << QPointF(99, 41) << QPointF(106, 34);
    p.drawPolygon(tail);
    p.setBrush(White(120));
    p.drawPath(Rounded(QRectF(108, 28, 18, 12), 4));
    for (int i = 0; i < 3; ++i) {
        p.setBrush(Green(70, 220));
        p.drawEllipse(QPointF(101 + i * 6, 27.5), 1.5, 1.5);
    }
    // Post card.
    const QRectF card(8.5, 84.5, 62, 68);
    p.setPen(QPen(Green(150, 90), 1));
    p.setBrush(White());
    p.drawPath(Rounded(card, 4));
    p.save();
    p.setClipPath(Rounded(card, 4));
    FillV(p, QRectF(8, 84, 63, 14), {{0, Green(120, 190)}, {1, Green(88, 210)}});
    p.restore();
    // Avatar square in the card's header.
    p.setPen(QPen(White(), 1));
    p.setBrush(Green(200, 100));
    p.drawRect(QRectF(12.5, 87.5, 8, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(Green(90, 160));
    p.drawEllipse(QPointF(16.5, 90.5), 1.8, 1.8);
    p.drawPath(Rounded(QRectF(13.5, 92.5, 6, 3), 1.5));
    // Sidebar frame of the buttons.
    p.setPen(QPen(Green(170, 80), 1));
    p.setBrush(Green(246, 40));
    p.drawPath(Rounded(QRectF(82.5, 84.5, 48, 68), 4));
    p.end();

    DrawCells(t, Green(246, 40), [](QPainter& p, int s) {
        const QRectF r(0.5, 0.5, 22, 22);
        p.setPen(QPen(Green(40, 220), 1));
        if (s == 2)
            p.setBrush(VGrad(r, {{0, Green(42, 230)}, {1, Green(70, 220)}}));
        else {
            // The highlight deepens the pill's glow only; its face stays dark
            // enough for the white caption.
            const int l = s == 1 ? -10 : 0;
            p.setBrush(VGrad(r, {{0, Green(120 + l, 200)},
                                 {0.48, Green(88 + l, 220)},
                                 {0.5, Green(74 + l, 230)},
                                 {1, Green(66 + l, 230)}}));
        }
        p.drawPath(Rounded(r, 7));
        if (s != 2) {
            p.setPen(QPen(White(90), 1));
            p.setBrush(Qt::NoBrush);
            p.drawLine(QPointF(5, 1.5), QPointF(18, 1.5));
        }
    });
    DrawBoxCells(
        t, [](QPainter& p, int s) { BoxButtons(p, s, A(White(), 70), Black(70), White(170), White()); });
    return {t, {}};
}

// ================================================================================
// 9  Vista Style: a glass window caption with reflections and an orb, a thin
//    glass frame, a light body with a navigation pane and glossy buttons.
// ================================================================================
Pictures VistaStyle() {
    QImage t = NewPicture(Grey(250));
    QPainter p;
    Begin(p, t);
    // Glass everywhere first (the frame), then the body inside it.
    p.fillRect(kFrame, Green(164, 115));
    // Glass caption: bright upper half, a darker sheen below it.
    FillV(p, QRectF(0, 0, 136, 76),
          {{0, Green(226, 100)},
           {0.4, Green(192, 110)},
           {0.52, Green(156, 120)},
           {0.88, Green(172, 115)},
           {1, Green(182, 110)}});
    p.fillRect(QRect(0, 0, 136, 1), Grey(60));
    p.fillRect(QRect(0, 1, 136, 1), White(160));
    // The bright glass band behind the title, as a glow.
    FillV(p, QRectF(0, 26, 136, 40), {{0, White(0)}, {0.5, White(70)}, {1, White(0)}});
    // Reflection streaks in the corners (not in the stretchable middle).
    p.save();
    p.setClipRect(QRect(0, 2, 64, 72));
    p.setPen(Qt::NoPen);
    p.setBrush(White(40));
    QPolygonF streak;
    streak << QPointF(36, 2) << QPointF(50, 2) << QPointF(22, 74) << QPointF(8, 74);
    p.drawPolygon(streak);
    p.restore();
    p.save();
    p.setClipRect(QRect(72, 2, 64, 72));
    p.setPen(Qt::NoPen);
    p.setBrush(White(45));
    QPolygonF s2;
    s2 << QPointF(96, 2) << QPointF(106, 2) << QPointF(84, 74) << QPointF(74, 74);
    p.drawPolygon(s2);
    p.setBrush(White(25));
    QPolygonF s3;
    s3 << QPointF(110, 2) << QPointF(128, 2) << QPointF(106, 74) << QPointF(88, 74);
    p.drawPolygon(s3);
    p.restore();
    // Orb.
    Orb(p, QPointF(28, 44), 16, Green(90, 180));
    p.setPen(QPen(White(120), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(28, 44), 16, 16);
    // Body inside a 6 px glass frame, with an inner dark line.
    p.setPen(QPen(Grey(100), 1));
    p.setBrush(Grey(252));
    p.drawRect(QRectF(5.5, 75.5, 125, 80));
    p.setPen(QPen(White(150), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4.5, 74.5, 127, 82));
    p.fillRect(QRect(0, 161, 136, 1), Grey(60));
    p.fillRect(QRect(0, 0, 1, 162), Grey(60));
    p.fillRect(QRect(135, 0, 1, 162), Grey(60));
    // Navigation pane: a pale gradient column with a white card.
    FillH(p, QRectF(6, 76, 70, 80), {{0, Green(242, 60)}, {1, Green(250, 50)}});
    p.fillRect(QRect(76, 76, 1, 80), Grey(215));
    p.setPen(QPen(Grey(210), 1));
    p.setBrush(White());
    p.drawPath(Rounded(QRectF(12.5, 86.5, 57, 62), 3));
    p.end();

    DrawCells(t, Grey(252), [](QPainter& p, int s) {
        const QRectF r(0.5, 0.5, 22, 22);
        p.setPen(QPen(s == 0 ? Grey(112) : Green(70, 100), 1));
        if (s == 0)
            p.setBrush(VGrad(r, {{0, Grey(242)}, {0.48, Grey(234)}, {0.5, Grey(221)}, {1, Grey(207)}}));
        if (s == 1)
            p.setBrush(VGrad(r, {{0, Green(244, 150)},
                                 {0.48, Green(230, 150)},
                                 {0.5, Green(206, 150)},
                                 {1, Green(190, 150)}}));
        if (s == 2)
            p.setBrush(VGrad(r, {{0, Green(220, 130)},
                                 {0.48, Green(206, 130)},
                                 {0.5, Green(180, 130)},
                                 {1, Green(160, 130)}}));
        p.drawPath(Rounded(r, 3));
        p.setPen(QPen(White(s == 2 ? 60 : 200), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(Rounded(QRectF(1.5, 1.5, 20, 20), 2));
    });
    DrawBoxCells(t, [](QPainter& p, int s) {
        BoxButtons(p, s, Green(200, 90), Green(140, 100), Grey(70), Grey(30), QColor(210, 70, 50));
    });
    return {t, {}};
}

// ================================================================================
// 10 Cushion: soft padded cushions with seams: a light title cushion, a
//    coloured text cushion and puffy pillow buttons.
// ================================================================================
// A padded shape: base fill, darker rim, inner highlight and a seam.
void Cushion(QPainter& p, const QRectF& r, double radius, const QColor& base, bool seam) {
    p.setPen(Qt::NoPen);
    p.setBrush(Black(45));
    p.drawPath(Rounded(r.translated(1, 2), radius));
    p.setBrush(base.darker(125));
    p.drawPath(Rounded(r, radius));
    p.setBrush(base);
    p.drawPath(Rounded(r.adjusted(2, 2, -2, -2), radius - 1));
    p.setBrush(base.lighter(112));
    p.drawPath(Rounded(r.adjusted(4, 3.5, -4, -5), radius - 2));
    p.setBrush(VGrad(r, {{0, White(70)}, {0.4, White(0)}}));
    p.drawPath(Rounded(r.adjusted(2, 2, -2, -2), radius - 1));
    if (seam) {
        const QRectF s = r.adjusted(5.5, 5.5, -5.5, -5.5);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(base.darker(150), 1));
        p.drawPath(Rounded(s, radius - 4));
        p.setPen(QPen(base.lighter(135), 1));
        p.drawPath(Rounded(s.translated(0.8, 0.8), radius - 4));
    }
}

Pictures CushionStyle() {
    QImage t = NewPicture(Grey(224));
    QPainter p;
    Begin(p, t);
    p.fillRect(kFrame, Grey(222));
    FillV(p, QRectF(0, 0, 136, 76), {{0, Grey(236)}, {1, Grey(222)}});
    Cushion(p, QRectF(3, 3, 130, 68), 16, Green(226, 110), true);
    // Tufting buttons in the title cushion's corners.
    for (QPointF c : {QPointF(14, 14), QPointF(14, 58), QPointF(122, 14), QPointF(122, 58)}) {
        p.setPen(Qt::NoPen);
        p.setBrush(Green(160, 110));
        p.drawEllipse(c, 2.2, 2.2);
        p.setBrush(White(120));
        p.drawEllipse(c - QPointF(0.6, 0.6), 0.9, 0.9);
    }
    // The text cushion is deep enough for the white text with every menu colour.
    Cushion(p, QRectF(6, 80, 67, 76), 14, Green(52, 170), true);
    p.end();

    DrawCells(t, Grey(222), [](QPainter& p, int s) {
        const QRectF r(0.5, 0.5, 22, 21);
        // Deep cushions, so that the white captions read on them; the
        // highlight is a little lighter and glossier, the press deeper.
        const QColor base = s == 0 ? Green(58, 170) : (s == 1 ? Green(62, 190) : Green(46, 170));
        p.setPen(Qt::NoPen);
        p.setBrush(Black(s == 2 ? 25 : 50));
        p.drawPath(Rounded(QRectF(1, 2, 22, 21), 9));
        p.setBrush(base.darker(125));
        p.drawPath(Rounded(r, 9));
        if (s == 2) {
            p.setBrush(VGrad(r, {{0, base.darker(115)}, {1, base.lighter(110)}}));
            p.drawPath(Rounded(r.adjusted(1.5, 1.5, -1.5, -1.5), 8));
        } else {
            p.setBrush(base);
            p.drawPath(Rounded(r.adjusted(1.5, 1.5, -1.5, -1.5), 8));
            p.setBrush(VGrad(r, {{0, White(s == 1 ? 80 : 70)}, {0.4, White(0)}}));
            p.drawPath(Rounded(QRectF(3, 2, 17, 9), 4.5));
        }
    });
    DrawBoxCells(t, [](QPainter& p, int s) {
        BoxButtons(p, s, Green(200, 110), Green(150, 110), Green(120, 110), Green(40, 150));
    });
    return {t, {}};
}

// ================================================================================
// Photo styles. Their frame is drawn twice: the art (template) and its grey
// mask (white covers the photo, black shows it). Where the mask is black the
// template is painted mid grey, which nobody sees.
// ================================================================================
struct PhotoPair {
    QImage t = NewPicture(Grey(128));
    QImage m = NewPicture(Black());
};

// Mask grey.
QColor M(int v) {
    return Grey(v);
}

// Soft-edged mask panel: the value v inside, fading to 0 over `feather`
// pixels outside the rounded rectangle.
void SoftPanel(QPainter& p, const QRectF& r, double radius, int v, double feather) {
    p.setPen(Qt::NoPen);
    const int steps = int(feather);
    for (int i = steps; i >= 1; --i) {
        p.setBrush(M(v * (steps - i + 1) / (steps + 2)));
        p.drawPath(Rounded(r.adjusted(-i, -i, i, i), radius + i));
    }
    p.setBrush(M(v));
    p.drawPath(Rounded(r, radius));
}

// Glossy rounded photo button in both pictures.
void PhotoButtonCells(PhotoPair& pp, double radius, const std::function<QColor(int)>& base, int maskValue,
                      bool gloss = true) {
    DrawCells(pp.t, Grey(128), [&](QPainter& p, int s) {
        const QRectF r(0.5, 0.5, 22, 22);
        const QColor b = base(s);
        p.setPen(QPen(b.darker(s == 2 ? 170 : 150), 1));
        if (s == 2)
            p.setBrush(VGrad(r, {{0, b.darker(115)}, {1, b.lighter(108)}}));
        else
            p.setBrush(VGrad(r, {{0, b.lighter(112)}, {0.48, b}, {0.5, b.darker(106)}, {1, b.darker(118)}}));
        p.drawPath(Rounded(r, radius));
        if (gloss && s != 2) {
            p.setPen(Qt::NoPen);
            p.setBrush(VGrad(QRectF(1, 1, 21, 10), {{0, White(150)}, {1, White(30)}}));
            p.drawPath(Rounded(QRectF(2, 1.5, 19, 9.5), std::max(1.0, radius - 1.5)));
        }
    });
    DrawMaskCells(pp.m, [&](QPainter& p, int) {
        p.setPen(Qt::NoPen);
        p.setBrush(M(maskValue / 3));
        p.drawPath(Rounded(QRectF(0, 0, 23, 23), radius + 0.5));
        p.setBrush(M(maskValue));
        p.drawPath(Rounded(QRectF(0.5, 0.5, 22, 22), radius));
    });
}

// Box cells of photo styles are never shown (the box is hidden); they carry
// a plain neutral box so the template stays complete.
void PhotoBoxCells(QImage& t) {
    DrawBoxCells(t, [](QPainter& p, int s) {
        p.fillRect(QRect(0, 0, 17, 9), Grey(128));
        BoxButtons(p, s, Grey(210), Grey(150), Grey(90), Grey(40));
    });
}

// 11 MyPhoto Smooth: feathered, rounded translucent panels: a dark title
// panel, a light text panel, soft glossy pills, and a soft vignette.
Pictures PhotoSmooth() {
    PhotoPair pp;
    QPainter p, q;
    Begin(p, pp.t);
    Begin(q, pp.m);
    // Vignette around the edges: dark art, mask rising towards the edge.
    p.fillRect(kFrame, Green(30, 120));
    for (int i = 0; i < 8; ++i) {
        q.setPen(QPen(M(110 - i * 14), 1));
        q.setBrush(Qt::NoBrush);
        q.drawRect(QRectF(i + 0.5, i + 0.5, 135 - 2 * i, 161 - 2 * i));
    }
    // Title panel.
    const QRectF title(14, 12, 108, 54);
    p.setPen(Qt::NoPen);
    p.setBrush(VGrad(title, {{0, Green(84, 170)}, {1, Green(44, 190)}}));
    p.drawPath(Rounded(title.adjusted(-6, -6, 6, 6), 16));
    p.setBrush(VGrad(QRectF(14, 12, 108, 20), {{0, Green(150, 120)}, {1, Green(84, 170)}}));
    p.drawPath(Rounded(QRectF(16, 13, 104, 20), 10));
    SoftPanel(q, title, 12, 205, 6);
    // Text panel.
    const QRectF text(14, 88, 52, 58);
    p.setBrush(Green(238, 90));
    p.drawPath(Rounded(text.adjusted(-6, -6, 6, 6), 14));
    SoftPanel(q, text, 10, 215, 6);
    p.end();
    q.end();
    PhotoButtonCells(
        pp, 9, [](int s) { return s == 1 ? Green(226, 170) : Green(240, 80); }, 230);
    PhotoBoxCells(pp.t);
    return {pp.t, pp.m};
}

// 12 MyPhoto Sharp: a white print border, crisp rectangular panels with a
// hairline rule, square buttons.
Pictures PhotoSharp() {
    PhotoPair pp;
    QPainter p, q;
    Begin(p, pp.t);
    Begin(q, pp.m);
    p.setRenderHint(QPainter::Antialiasing, false);
    q.setRenderHint(QPainter::Antialiasing, false);
    // Print border: white, with a thin dark line inside.
    p.fillRect(kFrame, Grey(250));
    q.fillRect(kFrame, M(255));
    q.fillRect(QRect(5, 5, 126, 152), M(0));
    p.fillRect(QRect(5, 5, 126, 1), Grey(40));
    p.fillRect(QRect(5, 156, 126, 1), Grey(40));
    p.fillRect(QRect(5, 5, 1, 152), Grey(40));
    p.fillRect(QRect(130, 5, 1, 152), Grey(40));
    q.fillRect(QRect(5, 5, 126, 1), M(255));
    q.fillRect(QRect(5, 156, 126, 1), M(255));
    q.fillRect(QRect(5, 5, 1, 152), M(255));
    q.fillRect(QRect(130, 5, 1, 152), M(255));
    // Title panel: light, crisp, with a coloured foot rule.
    p.fillRect(QRect(12, 14, 112, 50), Green(246, 90));
    p.fillRect(QRect(12, 60, 112, 4), Green(70, 230));
    q.fillRect(QRect(12, 14, 112, 46), M(215));
    q.fillRect(QRect(12, 60, 112, 4), M(255));
    // Text panel.
    p.fillRect(QRect(12, 86, 56, 62), Green(246, 90));
    p.fillRect(QRect(12, 86, 3, 62), Green(70, 230));
    q.fillRect(QRect(12, 86, 56, 62), M(205));
    q.fillRect(QRect(12, 86, 3, 62), M(255));
    // Hairline outlines make the panels crisp.
    for (const QRect& r : {QRect(12, 14, 112, 50), QRect(12, 86, 56, 62)}) {
        p.setPen(QPen(Grey(30), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(-1, -1, 0, 0));
        q.setPen(QPen(M(255), 1));
        q.setBrush(Qt::NoBrush);
        q.drawRect(r.adjusted(-1, -1, 0, 0));
    }
    p.end();
    q.end();
    DrawCells(pp.t, Grey(128), [](QPainter& p, int s) {
        p.setRenderHint(QPainter::Antialiasing, false);
        const QColor fill = s == 0 ? Green(248, 60) : (s == 1 ? Green(180, 200) : Green(150, 200));
        p.fillRect(QRect(0, 0, 23, 23), Grey(30));
        p.fillRect(QRect(1, 1, 21, 21), fill);
        p.fillRect(QRect(1, 1, 21, 1), s == 2 ? Grey(90) : White());
        if (s == 1) p.fillRect(QRect(1, 21, 21, 1), Green(70, 230));
    });
    DrawMaskCells(pp.m, [](QPainter& p, int) { p.fillRect(QRect(0, 0, 23, 23), M(240)); });
    PhotoBoxCells(pp.t);
    return {pp.t, pp.m};
}

// 13 MyPhoto Bevelled: a raised bevelled frame all round, bevelled dark
// translucent panels and bevelled light buttons.
// A bevelled border of width w inside r: four mitred facets lit from the top
// left (raised) or from the bottom right (sunken).
void Facets(QPainter& p, const QRectF& r, double w, const QColor& face, bool raised) {
    const QPointF o1 = r.topLeft(), o2 = r.topRight(), o3 = r.bottomRight(), o4 = r.bottomLeft();
    const QPointF i1 = o1 + QPointF(w, w), i2 = o2 + QPointF(-w, w), i3 = o3 + QPointF(-w, -w),
                  i4 = o4 + QPointF(w, -w);
    const QColor top = raised ? face.lighter(155) : face.darker(175);
    const QColor left = raised ? face.lighter(125) : face.darker(145);
    const QColor bottom = raised ? face.darker(175) : face.lighter(155);
    const QColor right = raised ? face.darker(145) : face.lighter(125);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(top);
    p.drawPolygon(QPolygonF{{o1, o2, i2, i1}});
    p.setBrush(left);
    p.drawPolygon(QPolygonF{{o1, i1, i4, o4}});
    p.setBrush(bottom);
    p.drawPolygon(QPolygonF{{o4, i4, i3, o3}});
    p.setBrush(right);
    p.drawPolygon(QPolygonF{{o2, o3, i3, i2}});
    p.restore();
}

Pictures PhotoBevelled() {
    PhotoPair pp;
    QPainter p, q;
    Begin(p, pp.t);
    Begin(q, pp.m);
    q.setRenderHint(QPainter::Antialiasing, false);
    const QColor face = Green(104, 130);
    // Frame: a raised bevel, a narrow flat, and a sunken lip around the photo.
    p.fillRect(kFrame, face);
    Facets(p, QRectF(0, 0, 136, 162), 5, face, true);
    Facets(p, QRectF(7, 7, 122, 148), 2, face, false);
    q.fillRect(kFrame, M(255));
    q.fillRect(QRect(9, 9, 118, 144), M(0));
    // Title panel: a dark, translucent plate with a raised bevel.
    const QColor plate = Green(36, 140);
    p.fillRect(QRect(14, 12, 108, 52), plate);
    Facets(p, QRectF(14, 12, 108, 52), 4, Green(70, 130), true);
    q.fillRect(QRect(14, 12, 108, 52), M(255));
    q.fillRect(QRect(18, 16, 100, 44), M(195));
    // Text panel.
    p.fillRect(QRect(14, 86, 54, 62), plate);
    Facets(p, QRectF(14, 86, 54, 62), 4, Green(70, 130), true);
    q.fillRect(QRect(14, 86, 54, 62), M(255));
    q.fillRect(QRect(18, 90, 46, 54), M(185));
    p.end();
    q.end();
    DrawCells(pp.t, Grey(128), [](QPainter& p, int s) {
        const QColor f = s == 0 ? Green(222, 90) : (s == 1 ? Green(204, 170) : Green(196, 90));
        p.fillRect(QRect(0, 0, 23, 23), f);
        Facets(p, QRectF(0, 0, 23, 23), 3, f.darker(112), s != 2);
    });
    DrawMaskCells(pp.m, [](QPainter& p, int) { p.fillRect(QRect(0, 0, 23, 23), M(255)); });
    PhotoBoxCells(pp.t);
    return {pp.t, pp.m};
}

// 14 MyPhoto Light: airy white veils with a soft glow, white frosted pills.
Pictures PhotoLight() {
    PhotoPair pp;
    QPainter p, q;
    Begin(p, pp.t);
    Begin(q, pp.m);
    p.fillRect(kFrame, White());
    // Light leak along the edges.
    for (int i = 0; i < 10; ++i) {
        q.setPen(QPen(M(150 - i * 15), 1));
        q.setBrush(Qt::NoBrush);
        q.drawRect(QRectF(i + 0.5, i + 0.5, 135 - 2 * i, 161 - 2 * i));
    }
    // Title veil and text veil.
    p.setPen(Qt::NoPen);
    p.setBrush(Green(250, 120));
    p.drawRect(QRectF(12, 12, 112, 52));
    SoftPanel(q, QRectF(14, 14, 108, 48), 8, 165, 5);
    q.setPen(QPen(M(230), 1));
    q.setBrush(Qt::NoBrush);
    q.drawPath(Rounded(QRectF(14.5, 14.5, 107, 47), 8));
    q.drawLine(QPointF(20, 55.5), QPointF(116, 55.5));
    SoftPanel(q, QRectF(14, 88, 52, 58), 8, 155, 5);
    q.setPen(QPen(M(220), 1));
    q.setBrush(Qt::NoBrush);
    q.drawPath(Rounded(QRectF(14.5, 88.5, 51, 57), 8));
    p.end();
    q.end();
    DrawCells(pp.t, Grey(128), [](QPainter& p, int s) {
        p.fillRect(QRect(0, 0, 23, 23), s == 1 ? Green(238, 200) : (s == 2 ? Green(220, 120) : White()));
        p.setPen(QPen(s == 1 ? Green(160, 200) : White(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(Rounded(QRectF(0.5, 0.5, 22, 22), 10));
    });
    DrawMaskCells(pp.m, [](QPainter& p, int s) {
        p.setPen(Qt::NoPen);
        p.setBrush(M(s == 0 ? 170 : 215));
        p.drawPath(Rounded(QRectF(0.5, 0.5, 22, 22), 10));
        p.setPen(QPen(M(250), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(Rounded(QRectF(0.5, 0.5, 22, 22), 10));
    });
    PhotoBoxCells(pp.t);
    return {pp.t, pp.m};
}

// 15 MyPhoto Fashion: a magazine cover: a full-width title strip with a bold
// colour block, diagonal accent stripes, slim white cards with colour bars.
Pictures PhotoFashion() {
    PhotoPair pp;
    QPainter p, q;
    Begin(p, pp.t);
    Begin(q, pp.m);
    // Title strip across the whole width.
    p.fillRect(QRect(0, 16, 136, 44), Green(250, 60));
    q.fillRect(QRect(0, 16, 136, 44), M(215));
    // Colour block at the left edge, under the title start.
    p.fillRect(QRect(0, 16, 14, 44), Green(70, 230));
    q.fillRect(QRect(0, 16, 14, 44), M(255));
    // Thin rules above and below.
    p.fillRect(QRect(0, 12, 136, 2), Green(70, 230));
    q.fillRect(QRect(0, 12, 136, 2), M(255));
    p.fillRect(QRect(0, 62, 136, 1), Grey(20));
    q.fillRect(QRect(0, 62, 136, 1), M(255));
    // Diagonal accent stripes in the top-right corner.
    p.save();
    q.save();
    QPainterPath wedge;
    wedge.moveTo(92, 0);
    wedge.lineTo(136, 0);
    wedge.lineTo(136, 44);
    wedge.closeSubpath();
    p.setClipPath(wedge);
    q.setClipPath(wedge);
    Stripes(p, QRect(86, 0, 50, 62), Green(70, 230), Grey(20), 4);
    q.fillRect(QRect(86, 0, 50, 62), M(235));
    p.restore();
    q.restore();
    // Text card with a colour bar.
    p.fillRect(QRect(12, 86, 56, 62), Green(250, 60));
    q.fillRect(QRect(12, 86, 56, 62), M(205));
    p.fillRect(QRect(12, 86, 4, 62), Grey(20));
    q.fillRect(QRect(12, 86, 4, 62), M(255));
    p.fillRect(QRect(16, 86, 52, 2), Green(70, 230));
    q.fillRect(QRect(16, 86, 52, 2), M(255));
    // Slim vertical line down the button column.
    p.fillRect(QRect(90, 80, 1, 76), White());
    q.fillRect(QRect(90, 80, 1, 76), M(200));
    p.end();
    q.end();
    DrawCells(pp.t, Grey(128), [](QPainter& p, int s) {
        p.setRenderHint(QPainter::Antialiasing, false);
        // Light tints in every state, so the dark caption reads; the state
        // shows in the depth of the tint and in the bar at the left.
        p.fillRect(QRect(0, 0, 23, 23),
                   s == 1 ? Green(222, 200) : (s == 2 ? Green(200, 200) : Green(250, 60)));
        p.fillRect(QRect(0, 0, 4, 23), s == 0 ? Green(70, 230) : Grey(20));
        p.fillRect(QRect(4, 22, 19, 1), Grey(20));
    });
    DrawMaskCells(pp.m, [](QPainter& p, int s) { p.fillRect(QRect(0, 0, 23, 23), M(s == 0 ? 225 : 245)); });
    PhotoBoxCells(pp.t);
    return {pp.t, pp.m};
}

// 16 MyPhoto Frames: a moulded picture frame with a gilt bead, a light mat
// around the title with photo corners, a framed window for the photo.
void Moulding(QPainter& p, const QRect& r, int width) {
    // Profile across the moulding from the outside in.
    const QColor prof[] = {Green(40, 160), Green(90, 170), Green(130, 160), Green(100, 170), Green(70, 170),
                           Green(56, 170), Green(80, 170), Green(120, 160), Green(60, 170),  Green(30, 160)};
    const int n = int(std::size(prof));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < width; ++i) {
        QColor c = prof[i * n / width];
        const QRect k = r.adjusted(i, i, -i, -i);
        // Light falls from the top left: top and left sides lighter.
        p.fillRect(QRect(k.left(), k.top(), k.width(), 1), c.lighter(118));
        p.fillRect(QRect(k.left(), k.top(), 1, k.height()), c.lighter(110));
        p.fillRect(QRect(k.left(), k.bottom(), k.width(), 1), c.darker(115));
        p.fillRect(QRect(k.right(), k.top() + 1, 1, k.height() - 1), c.darker(108));
    }
    p.restore();
    // Gilt bead on the inner edge.
    const QRect bead = r.adjusted(width, width, -width, -width);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(214, 178, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(bead.adjusted(0, 0, -1, -1));
    p.restore();
}

Pictures PhotoFrames() {
    PhotoPair pp;
    QPainter p, q;
    Begin(p, pp.t);
    Begin(q, pp.m);
    // Mat over the title band.
    p.fillRect(QRect(0, 0, 136, 76), Green(240, 50));
    q.fillRect(QRect(0, 0, 136, 76), M(255));
    q.fillRect(kFrame.adjusted(0, 76, 0, 0), M(0));
    // Outer moulding all round.
    Moulding(p, QRect(0, 0, 136, 162), 9);
    q.setRenderHint(QPainter::Antialiasing, false);
    q.fillRect(QRect(0, 0, 136, 10), M(255));
    q.fillRect(QRect(0, 152, 136, 10), M(255));
    q.fillRect(QRect(0, 0, 10, 162), M(255));
    q.fillRect(QRect(126, 0, 10, 162), M(255));
    // Inner slip frame around the photo window.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(10, 70, 116, 6), Green(240, 50));
    q.fillRect(QRect(10, 70, 116, 6), M(255));
    Moulding(p, QRect(10, 72, 116, 80), 3);
    q.fillRect(QRect(10, 72, 116, 3), M(255));
    q.fillRect(QRect(10, 149, 116, 3), M(255));
    q.fillRect(QRect(10, 72, 3, 80), M(255));
    q.fillRect(QRect(123, 72, 3, 80), M(255));
    // A small framed picture in the mat's left corner (the title starts at 72).
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(QRect(22, 18, 40, 40), Green(200, 60));
    Moulding(p, QRect(22, 18, 40, 40), 4);
    FillV(p, QRectF(26, 22, 32, 32), {{0, Green(220, 120)}, {1, Green(160, 120)}});
    p.setPen(Qt::NoPen);
    p.setBrush(Green(90, 140));
    QPolygonF hills;
    hills << QPointF(26, 54) << QPointF(26, 44) << QPointF(36, 36) << QPointF(44, 44) << QPointF(50, 40)
          << QPointF(58, 47) << QPointF(58, 54);
    p.drawPolygon(hills);
    p.setBrush(QColor(255, 232, 150));
    p.drawEllipse(QPointF(50, 30), 3, 3);
    // Text panel: a translucent light card inside the window.
    p.setBrush(Green(246, 60));
    p.drawRect(QRectF(18, 86, 50, 58));
    q.setRenderHint(QPainter::Antialiasing, true);
    SoftPanel(q, QRectF(18, 86, 50, 58), 2, 200, 2);
    p.end();
    q.end();
    DrawCells(pp.t, Grey(128), [](QPainter& p, int s) {
        const QColor mat = s == 1 ? Green(220, 130) : Green(240, 50);
        p.fillRect(QRect(0, 0, 23, 23), mat);
        Moulding(p, QRect(0, 0, 23, 23), 3);
        if (s == 2) p.fillRect(QRect(3, 3, 17, 17), Green(210, 80));
    });
    DrawMaskCells(pp.m, [](QPainter& p, int) { p.fillRect(QRect(0, 0, 23, 23), M(255)); });
    PhotoBoxCells(pp.t);
    return {pp.t, pp.m};
}

// 17 My Background: the author's own picture is the whole menu; only the
// buttons cover it (clear glossy buttons).
Pictures PhotoMyBackground() {
    PhotoPair pp;
    {
        // Where the author's picture shows: a neutral picture placeholder.
        QPainter p;
        Begin(p, pp.t);
        FillV(p, QRectF(kFrame), {{0, Grey(176)}, {1, Grey(150)}});
        p.setPen(Qt::NoPen);
        p.setBrush(Grey(214));
        p.drawEllipse(QPointF(96, 44), 13, 13);
        p.setBrush(Grey(112));
        p.drawPolygon(QPolygonF{{QPointF(0, 130), QPointF(40, 84), QPointF(70, 116), QPointF(96, 96),
                                 QPointF(136, 128), QPointF(136, 162), QPointF(0, 162)}});
    }
    PhotoButtonCells(
        pp, 7, [](int s) { return s == 1 ? Green(200, 200) : (s == 2 ? Green(190, 120) : Green(236, 120)); },
        225);
    PhotoBoxCells(pp.t);
    return {pp.t, pp.m};
}

} // namespace

Pictures Draw(int position) {
    Pictures pics;
    switch (position) {
    case 0: pics = Professional(); break;
    case 1: pics = ClassicGamer(); break;
    case 2: pics = NeoTribal(); break;
    case 3: pics = Underground(); break;
    case 4: pics = PanelTablet(); break;
    case 5: pics = XPStyle(); break;
    case 6: pics = BlueRibbon(); break;
    case 7: pics = Headlines(); break;
    case 8: pics = Forum(); break;
    case 9: pics = VistaStyle(); break;
    case 10: pics = CushionStyle(); break;
    case 11: pics = PhotoSmooth(); break;
    case 12: pics = PhotoSharp(); break;
    case 13: pics = PhotoBevelled(); break;
    case 14: pics = PhotoLight(); break;
    case 15: pics = PhotoFashion(); break;
    case 16: pics = PhotoFrames(); break;
    case 17: pics = PhotoMyBackground(); break;
    default: return {};
    }
    DrawKeys(pics.Template, Styles::kBuiltIn[position].Keys);
    if (!pics.Mask.isNull()) {
        // The mask's bottom band outside the cells carries nothing: black.
        QPainter q(&pics.Mask);
        q.fillRect(QRect(96, 162, 40, 32), Black());
    }
    return pics;
}

Pictures DrawCanvas() {
    // The canvas only lends its button band to applied custom button styles;
    // it starts as a neutral template with plain outlined cells.
    QImage t = NewPicture(Grey(236));
    {
        QPainter p(&t);
        p.fillRect(QRect(0, 0, 136, 76), Grey(212));
        p.fillRect(QRect(0, 75, 136, 1), Grey(180));
        p.fillRect(QRect(78, 76, 1, 86), Grey(210));
    }
    DrawCells(t, Grey(236), [](QPainter& p, int s) {
        p.setPen(QPen(Grey(150), 1, Qt::DashLine));
        p.setBrush(Grey(s == 1 ? 250 : (s == 2 ? 220 : 244)));
        p.drawRect(QRectF(0.5, 0.5, 22, 22));
    });
    DrawBoxCells(t, [](QPainter& p, int s) { BoxButtons(p, s, Grey(210), Grey(160), Grey(120), Grey(60)); });
    QImage m = NewPicture(White());
    return {t, m};
}

} // namespace StyleArt
