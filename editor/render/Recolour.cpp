// The two recolouring formulas (see Recolour.h). Each stored intermediate is
// a float and every operation is done in single precision (the build does not
// contract multiply-adds), so the results are fixed to the bit.
#include "editor/render/Recolour.h"

#include "editor/render/StyleTemplate.h"

#include <algorithm>

namespace Recolour {

namespace {

// A channel value turned into a byte: held to 0..255 and truncated.
inline quint32 ToByte(float v) {
    // Clamping has to come before the cast: converting a float outside int's range is undefined,
    // and a negative or over-255 result would spill into the neighbouring channels when Word
    // shifts it. Truncation means 254.9 gives 254.
    if (v < 0.0f) v = 0.0f;
    if (v > 255.0f) v = 255.0f;
    return quint32(int(v));
}

// Packs in QRgb order, red in bits 16 to 23, the reverse of menuColour, which has red in its low
// byte. The fourth byte stays 0.
inline QRgb Word(float red, float green, float blue) {
    return (ToByte(red) << 16) | (ToByte(green) << 8) | ToByte(blue);
}

// Runs f(b, g, r) on every green-dominant pixel and writes its word back.
template <class F> void ForGreenPixels(QImage& grid, F f) {
    if (grid.isNull()) return;
    // The casts below read each pixel as one 32-bit word, so any other format is converted first,
    // replacing the caller's image.
    if (grid.format() != QImage::Format_RGB32) grid = grid.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < grid.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grid.scanLine(y));
        for (int x = 0; x < grid.width(); ++x) {
            const int b = int(line[x] & 0xFF), g = int((line[x] >> 8) & 0xFF),
                      r = int((line[x] >> 16) & 0xFF);
            // Both tests are strict, so a tie is left alone: yellow with g = r = 200 keeps its
            // colour. A pixel that passes has g as its maximum, which ColorSkin relies on.
            if (g > b && g > r)
                line[x] = f(b, g, r);
            else
                line[x] &= 0x00FFFFFFu; // the fourth byte carries nothing
        }
    }
}

} // namespace

QImage PrepareTemplate(const QImage& stylePicture, const QImage* customCanvas) {
    if (stylePicture.isNull()) return QImage();
    QImage grid = stylePicture.convertToFormat(QImage::Format_RGB32);
    // convertToFormat may return shared data when the format already matches; detaching keeps the
    // writes below out of the style's picture.
    grid.detach();
    if (customCanvas && !customCanvas->isNull()) {
        const QImage canvas = customCanvas->convertToFormat(QImage::Format_RGB32);
        const StyleTemplate::Rect band = StyleTemplate::kButtonBand;
        // Right and Bottom are exclusive. The canvas is read at the grid's own coordinates, so one
        // that ends above the band's top copies nothing.
        const int x1 = std::min({band.Right, grid.width(), canvas.width()});
        const int y1 = std::min({band.Bottom, grid.height(), canvas.height()});
        for (int y = band.Top; y < y1; ++y) {
            const auto* s = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
            auto* d = reinterpret_cast<QRgb*>(grid.scanLine(y));
            for (int x = band.Left; x < x1; ++x) d[x] = s[x];
        }
    }
    return grid;
}

void ColorSkin(QImage& grid, quint32 menuColour) {
    const float R = float(menuColour & 0xFF), G = float((menuColour >> 8) & 0xFF),
                B = float((menuColour >> 16) & 0xFF);
    float mx = std::max({R, G, B});
    const float mn = std::min({R, G, B});
    if (mx == 0.0f) mx = 0.0001f;
    // 0.5 for a grey menu colour down to -0.5 for a fully saturated one.
    const float k = 1.0f - (mx - mn) / 255.0f - 0.5f;
    // Testing for the maximum first matters for a grey colour, where mx equals mn: each share is 1
    // and 0 / 0 is never reached. For black, mx was raised to 0.0001, so each channel matches mn
    // and gets 0.
    auto share = [mx, mn](float c) -> float {
        if (c == mx) return 1.0f;
        if (c == mn) return 0.0f;
        return (c - mn) / (mx - mn);
    };
    const float fR = share(R), fG = share(G), fB = share(B);
    ForGreenPixels(grid, [&](int b, int g, int r) {
        const float m = float(g);
        const float n = float(std::min({b, g, r}));
        // Example with g = 200 and b = r = 50: a pure red menu colour has k = -0.5, so m2 = 275
        // and n2 = -62.5, and the clamp yields red 255, green and blue 0. A mid grey has k = 0.5,
        // so m2 = 125 and every channel becomes 125.
        float m2 = m - (m - n) * k;
        const float n2 = (m2 - n) * k + n;
        if (m2 == 0.0f) m2 = 0.0001f;
        const float d = m2 - n2;
        return Word(fR * d + n2, fG * d + n2, fB * d + n2);
    });
}

void NewColorSkin(QImage& grid, quint32 menuColour) {
    const float R = float(menuColour & 0xFF), G = float((menuColour >> 8) & 0xFF),
                B = float((menuColour >> 16) & 0xFF);
    ForGreenPixels(grid, [&](int b, int g, int r) {
        // -1 for black art, 1 for white art.
        float t = float(b + g + r) / 382.5f - 1.0f;
        float target = 255.0f;
        if (!(t > 0.0f)) {
            t = -t;
            target = 0.0f;
        }
        // Pure green art sums to 255, so t is about -0.33 before the sign flip: two thirds of the
        // menu colour remains, mixed with black. At t = 0 the menu colour comes through unchanged.
        const float keep = 1.0f - t;
        const float toward = target * t;
        return Word(keep * R + toward, keep * G + toward, keep * B + toward);
    });
}

QImage RecolouredTemplate(const QImage& stylePicture, const QImage* customCanvas, quint32 menuColour,
                          bool autoAdjust) {
    // The custom band goes in before the formula runs, so its green pixels are recoloured too. A
    // null picture passes through both formulas untouched.
    QImage grid = PrepareTemplate(stylePicture, customCanvas);
    if (autoAdjust)
        ColorSkin(grid, menuColour);
    else
        NewColorSkin(grid, menuColour);
    return grid;
}

std::optional<FontColours> KeyFontColours(const QImage& t) {
    // The size test must come first, because value dereferences ReadKeyPixel's result without
    // checking it.
    if (!StyleTemplate::HasTemplateSize(t)) return std::nullopt;
    auto value = [&t](StyleTemplate::Pixel p) {
        return StyleTemplate::ColorValueOf(*StyleTemplate::ReadKeyPixel(t, p));
    };
    FontColours c;
    c.Title = value(StyleTemplate::kTitleColorKey);
    c.Text = value(StyleTemplate::kTextColorKey);
    c.Button = value(StyleTemplate::kButtonColorKey);
    c.TitleShadow = value(StyleTemplate::kTitleShadowColorKey);
    c.TextShadow = value(StyleTemplate::kTextShadowColorKey);
    c.ButtonShadow = value(StyleTemplate::kButtonShadowColorKey);
    return c;
}

} // namespace Recolour
