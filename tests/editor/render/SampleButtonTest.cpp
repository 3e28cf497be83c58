// The designer's strips and sample pictures: the strips take the cells at
// their places, the nine-slice of a 140 x 32 sample follows the button map's
// areas pixel for pixel, the photo blend weighs art and photo by the mask,
// a non-photo style ignores the masks, and the caption goes where the
// alignment, the nudges, the state and the shadow depth put it.
#include "editor/render/SampleButton.h"

#include "tests/support/TestSupport.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

#include <random>

using namespace SampleButton;

namespace {

// Drops the top byte, so two pixels compare equal whatever their unused alpha bits hold. The image
// must be in a 32-bit format and x, y inside it: nothing is checked here, which is why the tests
// assert sizes first.
quint32 Word(const QImage& image, int x, int y) {
    return reinterpret_cast<const quint32*>(image.constScanLine(y))[x] & 0x00FFFFFFu;
}

// Fills row by row, taking each row's address from scanLine. The word goes in as given, top byte
// included.
QImage Flat(int w, int h, quint32 word) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) std::fill_n(reinterpret_cast<quint32*>(image.scanLine(y)), w, word);
    return image;
}

// The C++ standard fixes the output of mt19937, so a seed gives the same noise on each run and
// platform. Different seeds give pictures that differ nearly everywhere, so a mixed-up cell, row
// or column shows as a mismatch.
QImage Seeded(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) reinterpret_cast<quint32*>(image.scanLine(y))[x] = rng() & 0x00FFFFFFu;
    return image;
}

// The button map as the designer describes it: nine flat areas, columns and
// rows 0-10, 11-20, 21-31, colours as pixel words.
const quint32 kMapColours[3][3] = {
    {0xFFFF00, 0xFF0000, 0xFF00FF},
    {0x0000FF, 0x00FF00, 0x00FFFF},
    {0x8000FF, 0xFF8000, 0x008080},
};
// Maps a cell coordinate to its area: 10 gives 0, 11 and 20 give 1, 21 gives 2. The middle area is
// thus 10 pixels wide, the outer ones 11.
int Band(int v) {
    return v < 11 ? 0 : v < 21 ? 1 : 2;
}
// The first index of kMapColours is the row and the second the column, hence Band(y) before
// Band(x).
QImage MapCell() {
    QImage image = Flat(32, 32, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            reinterpret_cast<quint32*>(image.scanLine(y))[x] = kMapColours[Band(y)][Band(x)];
    return image;
}

// Inputs with nothing drawn by the caption (the fake engine records only).
struct Fixture {
    // Records the draw calls; with FillCells off it leaves the pixels alone, so art can be
    // compared over the whole sample.
    SkinText::FakeTextEngine text;
    SampleInputs in;
    Fixture() {
        text.FillCells = false;
        in.Font.Name = QStringLiteral("Arial");
        in.Font.Size = 9;
        in.Font.Bold = true;
        // 2 centres the caption; the placement table below also uses 0 for left and 1 for right.
        in.Font.Alignment = 2;
        // Set here although the photo toggle is left at its default, so a test only has to switch
        // Photo on to blend.
        in.PhotoBackground = Seeded(kPhotoWidth, kPhotoHeight, 7);
    }
};

// Adds nothing to the base. The inputs live in Fixture instead, so a table test can build a fresh
// set for each row.
class SampleButtonTest : public TestSupport::QsTest {};

TEST_F(SampleButtonTest, StripsTakeEachCellAtItsPlaceAndCutOrPadOtherSizes) {
    // The second frame is too large and loses what lies beyond its top-left 32 x 32; the third is
    // too small and gets black to the right and below. Its column 20, strip column 2 * 32 + 20 =
    // 84, is already padding.
    const std::array<QImage, 3> frames = {Seeded(32, 32, 1), Seeded(40, 36, 2), Seeded(20, 10, 3)};
    // The null mask in the middle must give a black cell and leave the third mask at column 64.
    const std::array<QImage, 3> masks = {Seeded(32, 32, 4), QImage(), Seeded(32, 32, 6)};
    const Strips strips = CompileBtnSkn(frames, masks);
    ASSERT_EQ(strips.Art.size(), QSize(96, 32));
    ASSERT_EQ(strips.Mask.size(), QSize(96, 32));
    for (int s = 0; s < 3; ++s) {
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QImage& f = frames[size_t(s)];
                const quint32 art = x < f.width() && y < f.height() ? Word(f, x, y) : 0u;
                ASSERT_EQ(Word(strips.Art, 32 * s + x, y), art) << s << " " << x << "," << y;
                const QImage& m = masks[size_t(s)];
                // The masks that are not null are exactly 32 x 32, so unlike the frames they need
                // no bounds test before Word.
                const quint32 mask = m.isNull() ? 0u : Word(m, x, y);
                ASSERT_EQ(Word(strips.Mask, 32 * s + x, y), mask) << s << " " << x << "," << y;
            }
        }
    }
}

// Flat areas make the result independent of how the middle pieces are stretched or tiled: just the
// cuts are tested. Across 140 pixels the left piece covers 0-10, the middle 11-128 and the right
// 129-139.
TEST_F(SampleButtonTest, NineSliceOfTheSampleFollowsTheButtonMapAreas) {
    Fixture f;
    const QImage cell = MapCell();
    const Strips strips = CompileBtnSkn({cell, cell, cell}, {cell, cell, cell});
    f.in.Art = strips.Art;
    f.in.Mask = strips.Mask;
    const SamplePictures samples = RenderSampleButton(f.in, f.text);
    // The sample's own cuts: corners 11 wide and high, the right and bottom
    // pieces start 11 from the far edge.
    auto bandX = [](int x) { return x < 11 ? 0 : x < kWidth - 11 ? 1 : 2; };
    // At a height of 32 the bottom cut falls at 32 - 11 = 21, the same as in the cell, so
    // vertically nothing is stretched.
    auto bandY = [](int y) { return y < 11 ? 0 : y < kHeight - 11 ? 1 : 2; };
    for (int s = 0; s < 3; ++s) {
        ASSERT_EQ(samples[size_t(s)].size(), QSize(kWidth, kHeight));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(Word(samples[size_t(s)], x, y), kMapColours[bandY(y)][bandX(x)])
                    << "state " << s << " at " << x << "," << y;
    }
}

TEST_F(SampleButtonTest, BuiltInButtonMapHasTheNineAreas) {
    const QImage map(QStringLiteral(":/designer/buttonmap.png"));
    // A resource that fails to load gives a null image of size 0 x 0, so this stops the test
    // before any pixel is read.
    ASSERT_EQ(map.size(), QSize(32, 32));
    // A PNG may load as palette, RGB or ARGB data, while Word reads 32-bit words.
    const QImage words = map.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(Word(words, x, y), kMapColours[Band(y)][Band(x)]) << x << "," << y;
    // The other built-in pictures have the sizes the designer relies on.
    const struct {
        const char* name;
        QSize size;
    } pictures[] = {{":/designer/frame1.png", {32, 32}},
                    {":/designer/frame2.png", {32, 32}},
                    {":/designer/frame3.png", {32, 32}},
                    {":/designer/mask.png", {32, 32}},
                    {":/designer/photo.png", {189, 137}}};
    for (const auto& p : pictures) EXPECT_EQ(QImage(QString::fromLatin1(p.name)).size(), p.size) << p.name;
}

TEST_F(SampleButtonTest, PhotoBlendWeighsArtOverPhotoByTheMask) {
    // Art 200 in every channel; the photo varies per pixel; the mask is flat.
    const struct {
        int mask;
        const char* label;
    } rows[] = {{0, "mask 0 shows the photo"}, {128, "mask 128 mixes"}, {255, "mask 255 shows the art"}};
    for (const auto& row : rows) {
        Fixture f;
        const QImage art = Flat(32, 32, 0xC8C8C8);
        const quint32 m = quint32(row.mask);
        // Repeats the mask value in all three channels, so the weight is the same whichever
        // channel it is taken from.
        const QImage mask = Flat(32, 32, (m << 16) | (m << 8) | m);
        const Strips strips = CompileBtnSkn({art, art, art}, {mask, mask, mask});
        f.in.Art = strips.Art;
        f.in.Mask = strips.Mask;
        f.in.Photo = true;
        const SamplePictures samples = RenderSampleButton(f.in, f.text);
        const double a = row.mask / 255.0;
        for (int s = 0; s < 3; ++s) {
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    // The sample lies over the photo at (kPhotoX, kPhotoY), so its pixel (0, 0) is
                    // weighed against that photo pixel and not against the photo's corner.
                    const quint32 bg = Word(f.in.PhotoBackground, x + kPhotoX, y + kPhotoY);
                    quint32 expected = 0;
                    for (int shift = 0; shift < 24; shift += 8) {
                        const int b = int((bg >> shift) & 0xFF);
                        // Extended-precision sum rounded to a double, truncated.
                        const long double sum = (1.0L - static_cast<long double>(a)) * b + 200.0L * a;
                        // With mask 128 and a photo value of 100, a is about 0.502 and the sum
                        // about 150.196, giving 150. The step through double matters where long
                        // double is wider: a sum a hair below a whole number can round up to it,
                        // while truncating directly would give one less.
                        const int c = int(static_cast<double>(sum));
                        expected |= quint32(c) << shift;
                    }
                    ASSERT_EQ(Word(samples[size_t(s)], x, y), expected)
                        << row.label << " state " << s << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(SampleButtonTest, NonPhotoStyleIgnoresTheMasksAndThePhoto) {
    Fixture f;
    const QImage art = Seeded(32, 32, 11);
    const Strips strips = CompileBtnSkn({art, art, art}, {Flat(32, 32, 0), Flat(32, 32, 0), Flat(32, 32, 0)});
    f.in.Art = strips.Art;
    f.in.Mask = strips.Mask;
    const SamplePictures plain = RenderSampleButton(f.in, f.text);
    // Mask and photo change together, so an influence of either would show in the comparison of
    // all six pictures.
    f.in.Mask = Seeded(96, 32, 12);
    f.in.PhotoBackground = Seeded(kPhotoWidth, kPhotoHeight, 13);
    const SamplePictures otherMask = RenderSampleButton(f.in, f.text);
    for (int s = 0; s < 6; ++s) EXPECT_EQ(plain[size_t(s)], otherMask[size_t(s)]) << s;
    // A black mask with the photo toggle down would show the photo instead.
    f.in.Mask = strips.Mask;
    // Proves the inputs above could have made a difference: with the black mask back and Photo on,
    // the art weighs nothing and the pixel is exactly that of the seed 13 photo.
    f.in.Photo = true;
    const SamplePictures photo = RenderSampleButton(f.in, f.text);
    EXPECT_EQ(Word(photo[0], 70, 16), Word(f.in.PhotoBackground, 70 + kPhotoX, 16 + kPhotoY));
}

TEST_F(SampleButtonTest, NewPressedFrameChangesOnlyThePressedPictures) {
    Fixture f;
    const QImage a = Seeded(32, 32, 21), b = Seeded(32, 32, 22), c = Seeded(32, 32, 23);
    // The empty braces stand for three null masks. They compile to black cells, which do not
    // matter while Photo is off.
    f.in.Art = CompileBtnSkn({a, b, c}, {}).Art;
    const SamplePictures before = RenderSampleButton(f.in, f.text);
    f.in.Art = CompileBtnSkn({a, b, Seeded(32, 32, 24)}, {}).Art;
    const SamplePictures after = RenderSampleButton(f.in, f.text);
    // Pictures 0-2 are the states without caption and 3-5 the same states with it, so the third
    // frame feeds 2 and 5.
    for (int s : {0, 1, 3, 4}) EXPECT_EQ(before[size_t(s)], after[size_t(s)]) << s;
    for (int s : {2, 5}) EXPECT_NE(before[size_t(s)], after[size_t(s)]) << s;
}

TEST_F(SampleButtonTest, CaptionPlaceFollowsAlignmentNudgesAndState) {
    // Fake metrics: every character 8 wide ("Sample Button" 104), cell 12 high.
    const struct {
        // nudgeLeft is an inset from the edge the text is aligned to, not a signed shift: at the
        // right end x = 140 - 104 - 14 = 22. nudgeTop is added to the centred top, so 2 gives 10 +
        // 2 = 12.
        int align, nudgeLeft, nudgeTop, state;
        int x, y;
        const char* label;
    } rows[] = {
        {2, 14, -1, 0, 18, 9, "centred, top (32 - 12) div 2 - 1"},
        {2, 3, -1, 0, 18, 9, "centred ignores the horizontal nudge"},
        {1, 14, -1, 0, 22, 9, "right end 14 from the right edge"},
        {1, 13, -1, 0, 23, 9, "nudge left lowers the inset: one pixel right"},
        {0, 14, -1, 0, 14, 9, "left at the inset"},
        {0, 14, 2, 0, 14, 12, "nudge down"},
        {2, 14, -1, 2, 19, 10, "pressed one right and down"},
        {2, 14, -30, 0, 18, -20, "negative top is kept (clipped when drawn)"},
    };
    for (const auto& row : rows) {
        Fixture f;
        f.text.AdvanceOverride = 8;
        f.text.HeightOverride = 12;
        f.in.Font.Alignment = row.align;
        f.in.NudgeLeft = row.nudgeLeft;
        f.in.NudgeTop = row.nudgeTop;
        // Asks for the place without rendering, so a top above the picture can be checked as a
        // plain number.
        EXPECT_EQ(CaptionPlace(f.in, f.text, row.state), QPoint(row.x, row.y)) << row.label;
    }
}

TEST_F(SampleButtonTest, CaptionAndShadowAreDrawnInEachStateWithTheirColours) {
    const struct {
        int depth;
        const char* label;
    } rows[] = {{0, "no shadow"}, {1, "depth 1"}, {5, "depth 5"}};
    for (const auto& row : rows) {
        Fixture f;
        f.text.AdvanceOverride = 8;
        f.text.HeightOverride = 12;
        // Already a finished strip of three 32-pixel cells, so CompileBtnSkn is not needed.
        f.in.Art = Flat(96, 32, 0x808080);
        f.in.Font.Color = 0x0000FF; // red as a colour value
        f.in.ShadowColor = 0x00FFFF;
        f.in.ShadowDepth = row.depth;
        RenderSampleButton(f.in, f.text);
        // The shadow is drawn before its caption, so that the caption ends up on top. At depth 1
        // the pressed state owns calls 4 and 5: shadow at (20, 11), then caption at (19, 10).
        const size_t perState = row.depth > 0 ? 2 : 1;
        // Must stop the test on a mismatch, since the loop below indexes Calls by this count.
        // Three captions, not six, also shows that the plain pictures get no text.
        ASSERT_EQ(f.text.Calls.size(), 3 * perState) << row.label;
        for (int s = 0; s < 3; ++s) {
            // Relies on the default NudgeTop being -1: (140 - 104) / 2 = 18 and (32 - 12) / 2 - 1
            // = 9, each one more when pressed.
            const int x = 18 + (s == 2 ? 1 : 0), y = 9 + (s == 2 ? 1 : 0);
            const auto& caption = f.text.Calls[size_t(s) * perState + perState - 1];
            EXPECT_EQ(QPoint(caption.X, caption.Y), QPoint(x, y)) << row.label << " state " << s;
            EXPECT_EQ(caption.Colour, 0x0000FFu);
            EXPECT_EQ(caption.Text, kCaption);
            if (row.depth > 0) {
                const auto& shadow = f.text.Calls[size_t(s) * perState];
                EXPECT_EQ(QPoint(shadow.X, shadow.Y), QPoint(x + row.depth, y + row.depth)) << row.label;
                EXPECT_EQ(shadow.Colour, 0x00FFFFu);
            }
        }
    }
}

TEST_F(SampleButtonTest, CaptionPixelsLandOnlyOnTheCaptionedPictures) {
    Fixture f;
    // Now the fake paints the whole text cell, here x 18-121 and y 9-20, so (20, 12) lies inside
    // it and (10, 12) outside.
    f.text.FillCells = true;
    f.text.AdvanceOverride = 8;
    f.text.HeightOverride = 12;
    f.in.Art = Flat(96, 32, 0x808080);
    f.in.Font.Color = 0x0000FF;
    f.in.ShadowDepth = 0;
    const SamplePictures samples = RenderSampleButton(f.in, f.text);
    EXPECT_EQ(Word(samples[0], 20, 12), 0x808080u);
    EXPECT_EQ(Word(samples[3], 20, 12), 0xFF0000u); // red as a pixel word
    EXPECT_EQ(Word(samples[3], 10, 12), 0x808080u); // left of the caption
}

TEST_F(SampleButtonTest, SystemColourValuesResolveThroughThePalette) {
    const QPalette palette = QGuiApplication::palette();
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    // A colour value keeps red in its lowest byte, the reverse of a pixel word, so it is put
    // together by hand; QColor::rgb() would swap red and blue.
    const quint32 windowText =
        quint32(text.red()) | (quint32(text.green()) << 8) | (quint32(text.blue()) << 16);
    // A top byte of 0xFF marks a palette index in the low byte; with a top byte of 0 the value
    // passes through unchanged.
    EXPECT_EQ(PlainColorValue(0xFF000008u), windowText);
    EXPECT_EQ(PlainColorValue(0x00123456u), 0x00123456u);
    EXPECT_EQ(PlainColorValue(0xFF0000FEu), 0u); // an index nothing maps: black
}

} // namespace
