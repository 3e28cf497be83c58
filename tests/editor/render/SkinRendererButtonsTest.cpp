// Button state pictures: nine-slicing of the template cells, captions with
// the shortcut letter, alignment, pressed offset and shadow (fake metrics:
// a 10-point character is 10 pixels wide, its cell 13 high), and the Qt text
// engine's placement of the text cell.
#include "editor/render/CoreGraphics.h"
#include "editor/render/SkinRenderer.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using SkinRenderer::SkinInputs;
using SkinRenderer::SkinLayout;
using SkinText::FakeTextEngine;

namespace {

// Each pixel carries its own position, x in green and y in blue, so a rendered pixel tells where
// it was copied from. Both sides stay below 256 and fit a byte: (64, 162) becomes 0x4040A2. The
// constant 0x40 in red keeps the art from ever being white, the caption colour.
QImage CoordinateTemplate() {
    QImage t(136, 194, QImage::Format_RGB32);
    for (int y = 0; y < 194; ++y)
        for (int x = 0; x < 136; ++x) t.setPixel(x, y, 0x400000u | (quint32(x) << 8) | quint32(y));
    return t;
}

// Reads back the template column. This works only for copied pixels: a blended one would name a
// place between its sources.
int SrcX(const QImage& img, int x, int y) {
    return int((img.pixel(x, y) >> 8) & 0xFF);
}
int SrcY(const QImage& img, int x, int y) {
    return int(img.pixel(x, y) & 0xFF);
}

struct Drawn {
    QString text;
    int x, y;
    bool underline;
    quint32 colour;
    // Compares all fields in order, so expected call lists can be checked with one vector
    // comparison.
    bool operator==(const Drawn&) const = default;
};

// Lets a failed comparison print readable calls. std::hex stays set on a stream, hence the
// std::dec at the end.
std::ostream& operator<<(std::ostream& os, const Drawn& d) {
    return os << "\"" << d.text.toStdString() << "\" at (" << d.x << ", " << d.y << ")"
              << (d.underline ? " underlined" : "") << " colour " << std::hex << d.colour << std::dec;
}

// Non-empty draw calls, in order.
std::vector<Drawn> Calls(const FakeTextEngine& fake) {
    std::vector<Drawn> out;
    for (const auto& c : fake.Calls)
        if (!c.Text.isEmpty()) out.push_back(Drawn{c.Text, c.X, c.Y, c.Font.Underline, c.Colour});
    return out;
}

// White and black read the same with red and blue swapped, so these serve both as colour values
// and as pixel words.
constexpr quint32 kCaption = 0xFFFFFF;
constexpr quint32 kShadow = 0x000000;

SkinInputs Inputs(const QString& caption, int alignment) {
    SkinInputs in;
    in.Captions << caption;
    // Keeps the descriptions as long as the captions; a test that adds a button appends to both.
    in.Descriptions << QString();
    in.ButtonFont.Size = 10;
    in.ButtonFont.Alignment = alignment;
    in.ButtonFont.Color = kCaption;
    in.ButtonShadowColor = kShadow;
    in.AutoSizeButtons = true; // text top 7
    in.Template = CoordinateTemplate();
    return in;
}

// n must match the number of captions in the inputs. The 8 in the position repeats Gap, so change
// them together: with a height of 27 the second button sits at 92 + 35 = 127.
SkinLayout Layout(int bw, int bh, int n = 1) {
    SkinLayout lay;
    lay.N = n;
    lay.ButtonWidth = bw;
    lay.ButtonHeight = bh;
    lay.Gap = 8;
    lay.TextWidth = 128;
    for (int i = 0; i < n; ++i) lay.ButtonPos.emplace_back(180, 92 + i * (bh + 8));
    return lay;
}

// Draw calls for one state of a one-button render.
std::vector<Drawn> StateCalls(const SkinInputs& in, const SkinLayout& lay, int state) {
    FakeTextEngine fake;
    fake.FillCells = false;
    SkinRenderer::CreateSkinBtns(in, lay, QImage(), fake);
    // Calls come state by state; split them by the number per state.
    const size_t perState = fake.Calls.size() / 3;
    // Just a holder for the slice, so that Calls can filter and convert it.
    FakeTextEngine one;
    one.Calls.assign(fake.Calls.begin() + long(perState * state),
                     fake.Calls.begin() + long(perState * (state + 1)));
    return Calls(one);
}

} // namespace

// With 10 pixels a character, the rest of the caption starts at 11 + 10 = 21. The second state
// draws exactly like the first; the third shifts both pieces by one.
TEST(SkinButtons, ShortcutLetterIsUnderlinedAndPressedMovesOneDown) {
    const SkinInputs in = Inputs(QStringLiteral("&Close Menu"), 0);
    const SkinLayout lay = Layout(132, 27);
    EXPECT_EQ(StateCalls(in, lay, 0),
              (std::vector<Drawn>{{"C", 11, 7, true, kCaption}, {"lose Menu", 21, 7, false, kCaption}}));
    EXPECT_EQ(StateCalls(in, lay, 1), StateCalls(in, lay, 0));
    EXPECT_EQ(StateCalls(in, lay, 2),
              (std::vector<Drawn>{{"C", 12, 8, true, kCaption}, {"lose Menu", 22, 8, false, kCaption}}));
}

TEST(SkinButtons, CaptionTable) {
    struct Row {
        const char* label;
        QString caption;
        // 0 is left, 1 right and 2 centred.
        int alignment;
        int shadow;
        bool autoSize; // false: text top = (BH - 13) div 2 with BH 40
        std::vector<Drawn> expect;
    };
    // For "A&&B" the centred width counts just A and B: (150 - 20) / 2 = 65, although three
    // characters are drawn from there. Right aligned text keeps 11 pixels from the edge: 150 - 40
    // - 11 = 99. The manual top is 27 / 2, cut to 13.
    const Row rows[] = {
        {"no ampersand", "Go", 0, 0, true, {{"Go", 11, 7, false, kCaption}}},
        {"double ampersand: the second is the underlined letter; centring leaves both out",
         "A&&B",
         2,
         0,
         true,
         {{"A", 65, 7, false, kCaption}, {"&", 75, 7, true, kCaption}, {"B", 85, 7, false, kCaption}}},
        {"trailing ampersand: only the text before it",
         "Exit&",
         0,
         0,
         true,
         {{"Exit", 11, 7, false, kCaption}}},
        {"later ampersand drawn as a character",
         "a&b&c",
         0,
         0,
         true,
         {{"a", 11, 7, false, kCaption}, {"b", 21, 7, true, kCaption}, {"&c", 31, 7, false, kCaption}}},
        {"right aligned", "Quit", 1, 0, true, {{"Quit", 150 - 40 - 11, 7, false, kCaption}}},
        {"centred wider than the button: negative x",
         QString(30, QLatin1Char('w')),
         2,
         0,
         true,
         {{QString(30, QLatin1Char('w')), (150 - 300) / 2, 7, false, kCaption}}},
        {"manual size centres the text vertically",
         "Go",
         0,
         0,
         false,
         {{"Go", 11, (40 - 13) / 2, false, kCaption}}},
        {"shadow first, d pixels right and down",
         "&Go",
         0,
         2,
         true,
         {{"G", 13, 9, true, kShadow},
          {"o", 23, 9, false, kShadow},
          {"G", 11, 7, true, kCaption},
          {"o", 21, 7, false, kCaption}}},
        {"shadow without shortcut",
         "Go",
         0,
         1,
         true,
         {{"Go", 12, 8, false, kShadow}, {"Go", 11, 7, false, kCaption}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        SkinInputs in = Inputs(row.caption, row.alignment);
        in.ButtonShadowDepth = row.shadow;
        in.AutoSizeButtons = row.autoSize;
        // Height 40 goes with manual sizing, where the text top depends on it; with automatic
        // sizing the top stays 7.
        EXPECT_EQ(StateCalls(in, Layout(150, row.autoSize ? 27 : 40), 0), row.expect);
    }
}

TEST(SkinButtons, CaptionPixelsLandInTheStatePictures) {
    SkinInputs in = Inputs(QStringLiteral("Go"), 0);
    FakeTextEngine fake; // fills each text cell with its colour
    const auto pics = SkinRenderer::CreateSkinBtns(in, Layout(100, 27), QImage(), fake);
    // Checked before pics[0] is used; the first index is the button, the second the state.
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics[0][0].pixel(11, 7) & 0xFFFFFFu, 0xFFFFFFu);
    // The last pixel of the cell: two characters of 10 from x 11 end at 30, and 13 rows from y 7
    // end at 19.
    EXPECT_EQ(pics[0][0].pixel(30, 19) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_NE(pics[0][2].pixel(11, 7) & 0xFFFFFFu, 0xFFFFFFu); // pressed: one right and down
    EXPECT_EQ(pics[0][2].pixel(12, 8) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST(SkinButtons, NineSliceKeepsCornersAndStretchesTheRest) {
    const QImage t = CoordinateTemplate();
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        const int c = 32 * s;
        // The cell of state s starts at column 32 * s and row 162 and reaches the template's last
        // row, 193.
        const QImage art = SkinRenderer::NineSlice(t, c, 162, 120, 40);
        ASSERT_EQ(art.size(), QSize(120, 40));
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 11; ++x) {
                ASSERT_EQ(SrcX(art, x, y), c + x); // top-left
                ASSERT_EQ(SrcY(art, x, y), 162 + y);
                // The far corner starts at 120 - 11 = 109 and 40 - 11 = 29, and comes from 21
                // pixels into the cell, row 162 + 21 = 183.
                ASSERT_EQ(SrcX(art, 109 + x, 29 + y), c + 21 + x); // bottom-right
                ASSERT_EQ(SrcY(art, 109 + x, 29 + y), 183 + y);
            }
        // Middle and edges come from their parts of the cell.
        EXPECT_GE(SrcX(art, 60, 20), c + 11);
        EXPECT_LT(SrcX(art, 60, 20), c + 21);
        EXPECT_GE(SrcY(art, 60, 20), 173);
        EXPECT_LT(SrcY(art, 60, 20), 183);
        EXPECT_GE(SrcY(art, 60, 3), 162); // top edge
        EXPECT_LT(SrcY(art, 60, 3), 173);
        EXPECT_EQ(SrcX(art, 3, 20), c + 3); // left edge keeps its columns
    }
    // Smaller than the cell: corners overlap and the bottom-right one wins.
    const QImage small = SkinRenderer::NineSlice(t, 0, 162, 12, 12);
    EXPECT_EQ(SrcX(small, 1, 1), 21);
    EXPECT_EQ(SrcY(small, 1, 1), 183);
}

TEST(SkinButtons, StylesWithoutPhotoShareTheArtAcrossButtons) {
    SkinInputs in = Inputs(QStringLiteral("A"), 0);
    in.Captions << QStringLiteral("B");
    in.Descriptions << QString();
    FakeTextEngine fake;
    // The captions differ, so their text must stay out of the pixels for the buttons to compare
    // equal.
    fake.FillCells = false;
    const auto pics = SkinRenderer::CreateSkinBtns(in, Layout(100, 27, 2), QImage(), fake);
    ASSERT_EQ(pics.size(), 2u);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(pics[0][s], pics[1][s]);
    // Guards against the comparison above passing on identical cells: the states take different
    // template columns.
    EXPECT_NE(pics[0][0], pics[0][1]);
}

// The Qt engine places the text cell's top-left corner, not the baseline.
TEST(SkinText, QtEnginePlacesTheCellTopLeft) {
    SkinText::QtTextEngine qt;
    FontInfo font;
    font.Name = QStringLiteral("Arial");
    font.Size = 10;
    const SkinText::TextExtent e = qt.Measure(font, QStringLiteral("X"));
    // Loose bounds, because the font found for this name and its exact metrics vary between
    // machines.
    EXPECT_GT(e.Height, 8);
    EXPECT_LT(e.Height, 24);
    EXPECT_EQ(qt.Measure(font, QString()).Width, 0);
    // Empty text has no width but keeps the full line height.
    EXPECT_EQ(qt.Measure(font, QString()).Height, e.Height);
    EXPECT_GT(qt.Measure(font, QStringLiteral("XX")).Width, e.Width);

    QImage img(60, 60, QImage::Format_RGB32);
    img.fill(0x00FFFFFFu);
    qt.Draw(img, 20, 20, font, 0x000000, QStringLiteral("X"));
    // Starts as an inverted box; if no dark pixel is found bottom stays -1, which the assertion
    // below catches. The threshold of 128 leaves out faint smoothed edge pixels.
    int top = 60, bottom = -1, left = 60, right = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if ((img.pixel(x, y) & 0xFF) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(bottom, 0) << "nothing drawn";
    // An X stands on the baseline, so an engine taking y as the baseline would draw it above row
    // 20.
    EXPECT_GE(top, 20);
    EXPECT_LT(bottom, 20 + e.Height);
    // Allows one pixel on either side, as a glyph's edge may reach slightly past its advance
    // width.
    EXPECT_GE(left, 19);
    EXPECT_LT(right, 20 + e.Width + 1);
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFFu, 0xFFFFFFu); // clear brush: background untouched

    QImage again(60, 60, QImage::Format_RGB32);
    again.fill(0x00FFFFFFu);
    qt.Draw(again, 20, 20, font, 0x000000, QStringLiteral("X"));
    // A second draw with the same engine must give the same pixels, so no state may carry over
    // from one call to the next.
    EXPECT_EQ(img, again);
}
