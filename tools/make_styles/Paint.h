// Drawing toolkit of the style art generator: green-dominant colours (the art
// that follows the menu colour), gradients, bevels, nine-patch expansion of
// button designs, deterministic noise, and the few pixel operations the
// contact sheet's previews need (stretching copy, recolouring, mask blend).
// Everything is deterministic so that the generated pictures are the same on
// every run.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <initializer_list>
#include <utility>

namespace Paint {

// A colour of hue 120 (green strictly the largest channel when saturation > 0):
// art in this colour follows the menu colour. Lightness and saturation 0..255.
QColor Green(int lightness, int saturation = 255);
// A neutral grey (red = green = blue): keeps its colour under recolouring.
QColor Grey(int v);
// Linear mix of two colours, t = 0 gives a, 1 gives b.
QColor Mix(const QColor& a, const QColor& b, double t);

using Stops = std::initializer_list<std::pair<double, QColor>>;
QLinearGradient VGrad(const QRectF& r, Stops stops);
QLinearGradient HGrad(const QRectF& r, Stops stops);
void FillV(QPainter& p, const QRectF& r, Stops stops);
void FillH(QPainter& p, const QRectF& r, Stops stops);

// A painter on the image with antialiasing on.
void Begin(QPainter& p, QImage& img);

// 1-pixel bevel lines around a rectangle: light on top and left, dark on
// bottom and right (swap for a sunken look).
void Bevel(QPainter& p, const QRect& r, const QColor& light, const QColor& dark);

// Expands a small nine-patch design: the corners (cw x ch) are kept, the one
// centre row and column between them are repeated up to outW x outH.
QImage ExpandCentre(const QImage& small, int cw, int ch, int outW, int outH);

// A small deterministic generator (xorshift), seeded per picture.
class Rng {
public:
    explicit Rng(quint32 seed) : s_(seed ? seed : 0x9E3779B9u) {}
    quint32 Next();
    double Uniform(); // [0, 1)
private:
    quint32 s_;
};

// Adds the same random offset (-amp..amp) to the three channels of every
// pixel of the rectangle; green-dominant pixels stay green-dominant unless
// they clip at 255.
void AddNoise(QImage& img, const QRect& r, int amp, quint32 seed);

// Adds one random offset (-amp..amp) per row of the rectangle: brushed
// horizontal grain that survives horizontal stretching.
void AddRowNoise(QImage& img, const QRect& r, int amp, quint32 seed);

// Copies the source rectangle (left, top, right, bottom, right/bottom
// exclusive) stretched onto the destination rectangle by nearest neighbour;
// reversed destination rectangles mirror, as the renderer's copies do.
void StretchCopy(const QImage& src, int sl, int st, int sr, int sb, QImage& dst, int dl, int dt, int dr,
                 int db);

// The Auto Adjust recolouring of the editor (single precision, truncation):
// every green-dominant pixel takes the hue of the menu colour.
void Recolour(QImage& img, QRgb menuColour);

// dst = background blended with foreground through the mask's blue byte.
QImage Blend(const QImage& background, const QImage& foreground, const QImage& mask, int x, int y);

// Greyscale copy of an RGB32 picture (for masks drawn in colour).
QImage ToGrey(const QImage& img);

} // namespace Paint
