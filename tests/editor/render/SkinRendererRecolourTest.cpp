// Recolouring of style templates toward the menu colour: both formulas on
// single pixels (values worked out in single precision by hand, truncated),
// pixels that are not green-dominant, the custom button band and the font
// colour keys.
#include "editor/render/Recolour.h"
#include "editor/render/StyleTemplate.h"

#include <gtest/gtest.h>

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Colour value as Panel5 holds it: red in the low byte.
quint32 Value(Rgb c) {
    return quint32(c.r) | (quint32(c.g) << 8) | (quint32(c.b) << 16);
}

Rgb Apply(Rgb pixel, Rgb menu, bool autoAdjust) {
    QImage img(1, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(pixel.r, pixel.g, pixel.b));
    if (autoAdjust)
        Recolour::ColorSkin(img, Value(menu));
    else
        Recolour::NewColorSkin(img, Value(menu));
    const QRgb w = reinterpret_cast<const QRgb*>(img.constScanLine(0))[0];
    EXPECT_EQ(w >> 24, 0u);
    return Rgb{qRed(w), qGreen(w), qBlue(w)};
}

} // namespace

TEST(Recolour, AutoAdjustVectors) {
    struct Row {
        const char* label;
        Rgb pixel, menu, expect;
    };
    const Row rows[] = {
        {"pure green to pure red: m' 382.5, n' -191.25", {0, 255, 0}, {255, 0, 0}, {255, 0, 0}},
        {"grey menu colour: mid grey 127.5", {0, 255, 0}, {128, 128, 128}, {127, 127, 127}},
        {"black menu colour: grey at n' 63.75", {0, 255, 0}, {0, 0, 0}, {63, 63, 63}},
        {"mixed shares", {40, 200, 90}, {0x33, 0x66, 0x99}, {54, 119, 184}},
        {"dark art stays dark", {10, 20, 5}, {0x33, 0x66, 0x99}, {6, 12, 18}},
        {"negative n' clamps to 0", {0, 128, 0}, {200, 100, 50}, {139, 38, 0}},
        {"above 255 clamps", {100, 255, 100}, {200, 100, 50}, {255, 146, 85}},
        {"low contrast art", {90, 91, 90}, {10, 250, 30}, {89, 91, 89}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(Apply(row.pixel, row.menu, true), row.expect);
    }
}

TEST(Recolour, WithoutAutoAdjustVectors) {
    struct Row {
        const char* label;
        Rgb pixel, menu, expect;
    };
    const Row rows[] = {
        {"dark green mixes with black, t 0.665", {0, 128, 0}, {255, 0, 0}, {85, 0, 0}},
        {"dark green, other colour", {0, 128, 0}, {200, 100, 50}, {66, 33, 16}},
        {"light green mixes with white, t 0.19", {100, 255, 100}, {200, 100, 50}, {210, 129, 88}},
        {"medium art gives the menu colour itself", {40, 200, 90}, {0x33, 0x66, 0x99}, {44, 88, 132}},
        // 13.999999 in single precision: truncated to 13, where exact arithmetic gives 14.
        {"single precision truncation", {10, 20, 5}, {0x33, 0x66, 0x99}, {4, 9, 13}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(Apply(row.pixel, row.menu, false), row.expect);
    }
}

TEST(Recolour, PixelsThatAreNotGreenDominantKeepTheirColour) {
    const Rgb keep[] = {{255, 255, 0}, {0, 255, 255}, {255, 255, 255}, {128, 128, 128},
                        {0, 0, 0},     {200, 10, 10}, {10, 10, 200},   {100, 100, 50}};
    for (const Rgb& c : keep) {
        SCOPED_TRACE(testing::Message() << c);
        EXPECT_EQ(Apply(c, {255, 0, 0}, true), c);
        EXPECT_EQ(Apply(c, {255, 0, 0}, false), c);
    }
}

// Switching Auto Adjust off and on again gives back exactly the previous
// picture: the template is rebuilt from the style's own picture every time.
TEST(Recolour, AutoAdjustOffAndOnGivesTheSamePicture) {
    QImage style(136, 194, QImage::Format_RGB32);
    for (int y = 0; y < 194; ++y)
        for (int x = 0; x < 136; ++x)
            style.setPixel(x, y, qRgb((x * 7) & 0xFF, (x + y * 3) & 0xFF, (y * 5) & 0xFF));
    const QImage before = style.copy();
    const quint32 menu = Value({0x99, 0x33, 0xCC});
    const QImage on = Recolour::RecolouredTemplate(style, nullptr, menu, true);
    const QImage off = Recolour::RecolouredTemplate(style, nullptr, menu, false);
    const QImage onAgain = Recolour::RecolouredTemplate(style, nullptr, menu, true);
    EXPECT_NE(on, off);
    EXPECT_EQ(on, onAgain);
    EXPECT_EQ(style, before); // the style's own picture is never changed
}

TEST(Recolour, CustomButtonBandReplacesTheStyleCells) {
    QImage style(136, 194, QImage::Format_RGB32);
    style.fill(qRgb(10, 20, 30));
    QImage canvas(136, 194, QImage::Format_RGB32);
    canvas.fill(qRgb(40, 50, 60));
    const QImage t = Recolour::PrepareTemplate(style, &canvas);
    EXPECT_EQ(t.pixel(0, 162), qRgb(40, 50, 60));
    EXPECT_EQ(t.pixel(95, 193), qRgb(40, 50, 60));
    EXPECT_EQ(t.pixel(96, 193), qRgb(10, 20, 30));
    EXPECT_EQ(t.pixel(0, 161), qRgb(10, 20, 30));
    // A short canvas gives what it has.
    const QImage shortCanvas = canvas.copy(0, 0, 136, 170);
    const QImage t2 = Recolour::PrepareTemplate(style, &shortCanvas);
    EXPECT_EQ(t2.pixel(0, 169), qRgb(40, 50, 60));
    EXPECT_EQ(t2.pixel(0, 170), qRgb(10, 20, 30));
}

TEST(Recolour, FontColoursFollowRecolouredKeys) {
    QImage style(136, 194, QImage::Format_RGB32);
    style.fill(qRgb(128, 128, 128));
    style.setPixel(115, 164, qRgb(0, 255, 0));     // title: green, follows the menu colour
    style.setPixel(115, 168, qRgb(255, 255, 255)); // text: white, fixed
    style.setPixel(119, 172, qRgb(0, 0, 0));       // button shadow: black, fixed
    const QImage t = Recolour::RecolouredTemplate(style, nullptr, Value({255, 0, 0}), true);
    const auto c = Recolour::KeyFontColours(t);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->Title, Value({255, 0, 0}));
    EXPECT_EQ(c->Text, Value({255, 255, 255}));
    EXPECT_EQ(c->ButtonShadow, Value({0, 0, 0}));
    EXPECT_EQ(c->Button, Value({128, 128, 128}));
    EXPECT_FALSE(Recolour::KeyFontColours(style.copy(0, 0, 136, 100)).has_value());
}
