// Implementation of the generator's drawing toolkit.
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace Paint {

// Hue 120 is pure green, so with some saturation at a middle lightness the colour passes the green
// test in Recolour and later turns into the menu's colour; with saturation 0 it is a grey that
// Recolour leaves alone. The clamps matter because QColor is invalid outside 0..255.
QColor Green(int lightness, int saturation) {
    return QColor::fromHsl(120, std::clamp(saturation, 0, 255), std::clamp(lightness, 0, 255));
}

QColor Grey(int v) {
    v = std::clamp(v, 0, 255);
    return QColor(v, v, v);
}

QColor Mix(const QColor& a, const QColor& b, double t) {
    // Rounds to nearest: 10 to 21 at t = 0.5 gives 16. Nothing clamps t, so it must stay within
    // 0..1 or a channel can leave 0..255.
    auto m = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()),
                  m(a.alpha(), b.alpha()));
}

// The gradient is fixed to r's own coordinates, so stops 0 and 1 fall on the edges only when the
// same r is filled.
QLinearGradient VGrad(const QRectF& r, Stops stops) {
    QLinearGradient g(r.left(), r.top(), r.left(), r.bottom());
    for (const auto& s : stops) g.setColorAt(s.first, s.second);
    return g;
}

QLinearGradient HGrad(const QRectF& r, Stops stops) {
    QLinearGradient g(r.left(), r.top(), r.right(), r.top());
    for (const auto& s : stops) g.setColorAt(s.first, s.second);
    return g;
}

void FillV(QPainter& p, const QRectF& r, Stops stops) {
    p.fillRect(r, VGrad(r, stops));
}
void FillH(QPainter& p, const QRectF& r, Stops stops) {
    p.fillRect(r, HGrad(r, stops));
}

void Begin(QPainter& p, QImage& img) {
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
}

// The order settles the corners: the dark bottom row covers the light column's last pixel, while
// the dark right column starts one row down and leaves the top right corner light.
void Bevel(QPainter& p, const QRect& r, const QColor& light, const QColor& dark) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), light);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), light);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), dark);
    p.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 1), dark);
    p.restore();
}

// Column cw and row ch of the small picture are repeated to fill the middle; the borders are
// copied unscaled. With a width of 7, cw = 3 and outW = 10, columns 0..2 are copied, 3..6 all take
// column 3, and 7..9 take 4..6.
QImage ExpandCentre(const QImage& small, int cw, int ch, int outW, int outH) {
    QImage out(outW, outH, QImage::Format_RGB32);
    const int sw = small.width(), sh = small.height();
    for (int y = 0; y < outH; ++y) {
        int sy = y < ch ? y : (y >= outH - (sh - ch - 1) ? y - (outH - sh) : ch);
        for (int x = 0; x < outW; ++x) {
            int sx = x < cw ? x : (x >= outW - (sw - cw - 1) ? x - (outW - sw) : cw);
            out.setPixel(x, y, small.pixel(sx, sy));
        }
    }
    return out;
}

// Xorshift: the same seed repeats the same sequence. A state of zero would stay zero for good.
quint32 Rng::Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
}

double Rng::Uniform() {
    // The upper 24 bits over 2^24 give 0 up to, but not including, 1.
    return (Next() >> 8) / double(1u << 24);
}

void AddNoise(QImage& img, const QRect& r, int amp, quint32 seed) {
    Rng rng(seed);
    const QRect box = r.intersected(img.rect());
    for (int y = box.top(); y <= box.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = box.left(); x <= box.right(); ++x) {
            // amp = 3 gives -3..3; amp must not be negative. One shift for all three channels
            // changes brightness and adds no tint.
            const int d = int(rng.Next() % quint32(2 * amp + 1)) - amp;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + d, 0, 255), std::clamp(qGreen(c) + d, 0, 255),
                           std::clamp(qBlue(c) + d, 0, 255));
        }
    }
}

void AddRowNoise(QImage& img, const QRect& r, int amp, quint32 seed) {
    Rng rng(seed);
    const QRect box = r.intersected(img.rect());
    for (int y = box.top(); y <= box.bottom(); ++y) {
        // Drawn once per row, so the noise forms horizontal streaks.
        const int d = int(rng.Next() % quint32(2 * amp + 1)) - amp;
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + d, 0, 255), std::clamp(qGreen(c) + d, 0, 255),
                           std::clamp(qBlue(c) + d, 0, 255));
        }
    }
}

// Right and bottom edges are exclusive. A destination with dr below dl is filled from dl - 1 down
// to dr, which mirrors the picture. Pixels outside either image are skipped without changing the
// scale.
void StretchCopy(const QImage& src, int sl, int st, int sr, int sb, QImage& dst, int dl, int dt, int dr,
                 int db) {
    const int sw = sr - sl, sh = sb - st, dw = dr - dl, dh = db - dt;
    if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return;
    const int adw = std::abs(dw), adh = std::abs(dh);
    for (int j = 0; j < adh; ++j) {
        const int y = dh > 0 ? dt + j : dt - 1 - j;
        if (y < 0 || y >= dst.height()) continue;
        const int sy = st + int((long long)j * sh / adh);
        if (sy < 0 || sy >= src.height()) continue;
        for (int i = 0; i < adw; ++i) {
            const int x = dw > 0 ? dl + i : dl - 1 - i;
            if (x < 0 || x >= dst.width()) continue;
            // Nearest pixel, rounded towards sl: 2 columns stretched to 5 read 0, 0, 0, 1, 1.
            const int sx = sl + int((long long)i * sw / adw);
            if (sx < 0 || sx >= src.width()) continue;
            dst.setPixel(x, y, src.pixel(sx, sy));
        }
    }
}

void Recolour(QImage& img, QRgb menuColour) {
    const float R = qRed(menuColour), G = qGreen(menuColour), B = qBlue(menuColour);
    float mx = std::max({R, G, B}), mn = std::min({R, G, B});
    if (mx == 0) mx = 0.0001f;
    // k runs from 0.5 for a grey menu colour to -0.5 for a fully saturated one. Pixel (40,200,40)
    // becomes (120,120,120) under mid grey and (255,0,0) under pure red.
    const float k = 1.0f - (mx - mn) / 255.0f - 0.5f;
    // Testing c == mx first keeps a grey menu colour, where mx equals mn, from dividing by zero.
    auto share = [&](float c) { return c == mx ? 1.0f : (c == mn ? 0.0f : (c - mn) / (mx - mn)); };
    const float fR = share(R), fG = share(G), fB = share(B);
    auto clampTrunc = [](float v) { return int(std::clamp(v, 0.0f, 255.0f)); };
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            // Only pixels with green strictly strongest are recoloured; greys and other hues stay.
            if (!(g > r && g > b)) continue;
            const float m = g, n = std::min({r, g, b});
            float m2 = m - (m - n) * k;
            const float n2 = (m2 - n) * k + n;
            if (m2 == 0) m2 = 0.0001f;
            const float d = m2 - n2;
            line[x] = qRgb(clampTrunc(fR * d + n2), clampTrunc(fG * d + n2), clampTrunc(fB * d + n2));
        }
    }
}

// The mask's blue channel is the weight: 255 keeps the foreground, 0 shows the background. The
// mask must cover the foreground's size.
QImage Blend(const QImage& background, const QImage& foreground, const QImage& mask, int x0, int y0) {
    QImage out = foreground.copy();
    for (int y = 0; y < foreground.height(); ++y)
        for (int x = 0; x < foreground.width(); ++x) {
            const int bx = x0 + x, by = y0 + y;
            const QRgb f = foreground.pixel(x, y);
            // Beyond the background's edge the foreground is mixed with itself, so no outside
            // pixel is read.
            const QRgb b = (bx >= 0 && by >= 0 && bx < background.width() && by < background.height())
                               ? background.pixel(bx, by)
                               : f;
            const double a = qBlue(mask.pixel(x, y)) / 255.0;
            auto ch = [a](int bc, int fc) { return int(std::clamp((1 - a) * bc + fc * a, 0.0, 255.0)); };
            out.setPixel(x, y, qRgb(ch(qRed(b), qRed(f)), ch(qGreen(b), qGreen(f)), ch(qBlue(b), qBlue(f))));
        }
    return out;
}

QImage ToGrey(const QImage& img) {
    QImage out(img.size(), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // qGray weights green most, so pure green gives 127, not 85.
            const int v = qGray(img.pixel(x, y));
            out.setPixel(x, y, qRgb(v, v, v));
        }
    return out;
}

} // namespace Paint
