// Bitmap operations and the stretching copy: the worked examples of the
// operations as one table, then seeded pictures biased to 0 and 255 checked
// against plain per-pixel versions of the same rules (pixel by pixel, whole
// background read, no spans or fast paths), the resize cache, and the
// stretching copy with mirrored, clipped and overlapping rectangles.
#include "editor/render/CoreGraphics.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace CoreGraphics;

namespace {

// Filled through the scan lines: QImage::fill would force the top byte.
QImage Picture(int w, int h, quint32 fill = 0) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) std::fill_n(reinterpret_cast<quint32*>(image.scanLine(y)), w, fill);
    return image;
}

// Returns the raw 32-bit word with its top byte, which QImage::pixel would replace by 0xFF in this
// format. Nothing checks x and y, so callers must stay inside the picture.
quint32 Word(const QImage& image, int x, int y) {
    return reinterpret_cast<const quint32*>(image.constScanLine(y))[x];
}
// scanLine detaches a shared picture before it hands out the pointer, so writing here leaves other
// QImage copies as they were. Like Word, it does no bounds check.
void SetWord(QImage& image, int x, int y, quint32 v) {
    reinterpret_cast<quint32*>(image.scanLine(y))[x] = v;
}

// One row of words.
QImage RowPicture(const std::vector<quint32>& words) {
    QImage image = Picture(int(words.size()), 1);
    for (size_t x = 0; x < words.size(); ++x) SetWord(image, int(x), 0, words[x]);
    return image;
}

// Channel values biased to the extremes, where the blends and averages have
// their exact cases; the top byte random, since nothing may read it as colour.
struct Seeded {
    // The state moves on with each draw, so a picture depends on the seed and on the draws made
    // before it. Adding or reordering a draw in a test changes the pictures that follow it.
    std::mt19937 rng;
    explicit Seeded(unsigned seed) : rng(seed) {}
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // Of the ten equally likely values, 0 to 2 give 0, 3 to 5 give 255, and 6 to 9 draw again over
    // the full range. About six channels in ten therefore sit at an extreme.
    quint32 Channel() {
        const int r = Int(0, 9);
        return r < 3 ? 0u : r < 6 ? 255u : quint32(Int(0, 255));
    }
    // The language does not fix which operand of the bitwise or is evaluated first, so another
    // compiler may hand the same draws to different channels.
    quint32 PixelWord() {
        return (quint32(Int(0, 255)) << 24) | (Channel() << 16) | (Channel() << 8) | Channel();
    }
    QImage Image(int w, int h) {
        QImage image = Picture(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) SetWord(image, x, y, PixelWord());
        return image;
    }
};

// Compares whole words, top byte included. The size check comes first because Word would otherwise
// read outside the smaller picture. A failed ASSERT returns from this helper alone: the calling
// test goes on to its next check.
void ExpectSameWords(const QImage& got, const QImage& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            ASSERT_EQ(Word(got, x, y), Word(want, x, y)) << what << " at (" << x << ", " << y << ")";
}

class CoreGraphicsTest : public ::testing::Test {
protected:
    // The resize cache is global state that outlives a test, so it is emptied before and after
    // each one. Without this, results would depend on the order in which tests run.
    void SetUp() override { ResetResizeCache(); }
    void TearDown() override { ResetResizeCache(); }
};

// ---- Plain versions of the rules, pixel by pixel --------------------------

double Factor(int newSize, int sourceSize) {
    // Source pixels per target pixel, taken as the reciprocal of the enlargement and rounded to
    // double at the end. The rounding shows in the results: for 100 to 300 the factor lies just
    // below 1/3. Both sizes must be positive.
    return double(1.0L / ((long double)newSize / (long double)sourceSize));
}

// Nearest-neighbour rule: target pixel x reads source pixel trunc(x * factor), with no half-pixel
// offset. The top byte of the result is cleared, whatever the source held there.
QImage PlainNearest(const QImage& src, int nw, int nh) {
    QImage out = Picture(nw, nh);
    const double fx = Factor(nw, src.width()), fy = Factor(nh, src.height());
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x) {
            // The product stays in long double until it is truncated. Where that type is wider
            // than double, 3 times the factor for 100 to 300 stays just below 1 and gives column
            // 0; rounded to double it would become 1.
            const int sx = int(std::trunc((long double)x * fx)), sy = int(std::trunc((long double)y * fy));
            SetWord(out, x, y, Word(src, sx, sy) & 0xFFFFFFu);
        }
    return out;
}

// Area average in which target pixel x covers the source from (x - 1) * fx to x * fx. Partly
// covered pixels count by their share, and the sum is divided by the total weight. For 4 to 2
// columns fx is 2: target 0 shrinks to source column 0, and target 1 spans 0 to 2 and averages
// three columns.
QImage PlainAreaAverage(const QImage& src, int nw, int nh) {
    const int sw = src.width(), sh = src.height();
    const double fx = Factor(nw, sw), fy = Factor(nh, sh);
    QImage out = Picture(nw, nh);
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x) {
            // The window ends at x * fx instead of starting there, so target column 0 begins left
            // of the picture. The clamps below cut that part off and keep the far end on the last
            // source pixel.
            double x0 = (x - 1) * fx, x1 = x * fx, y0 = (y - 1) * fy, y1 = y * fy;
            if (x0 < 0) x0 = 0;
            if (y0 < 0) y0 = 0;
            if (x1 > sw - 1) x1 = sw - 1;
            if (y1 > sh - 1) y1 = sh - 1;
            double sum[3] = {0, 0, 0}, total = 0;
            for (int i = int(x0); i < sw; ++i) {
                // A pixel before the window's start or past its end loses weight by its distance
                // from that edge. For 2 to 4 columns, target 1 spans 0 to 0.5: source 0 weighs 1
                // and source 1 weighs 1 - 0.5 = 0.5, which gives (p + q/2) / 1.5.
                double wx = 1;
                if (i < x0) wx = 1 - (x0 - i);
                if (i > x1) wx = 1 - (i - x1);
                for (int j = int(y0); j < sh; ++j) {
                    double wy = 1;
                    if (j < y0) wy = 1 - (y0 - j);
                    if (j > y1) wy = 1 - (j - y1);
                    const double w = wx * wy;
                    total += w;
                    const quint32 p = Word(src, i, j);
                    sum[0] += double((p >> 16) & 255) * w;
                    sum[1] += double((p >> 8) & 255) * w;
                    sum[2] += double(p & 255) * w;
                    // The test stands after the pixel has been added, so the first pixel at or
                    // beyond the window's end still counts with its weight. It also means a window
                    // of zero width takes in one pixel. The column loop ends the same way.
                    if (!(j < y1)) break;
                }
                if (!(i < x1)) break;
            }
            quint32 word = 0;
            for (int c = 0; c < 3; ++c) {
                // The weights need not add up to 1, hence the division by their total. The result
                // is truncated below, not rounded: a mean of 20.33 is stored as 20, and 166.67 as
                // 166.
                double v = total > 0 ? sum[c] / total : 0;
                v = std::clamp(v, 0.0, 255.0);
                word |= quint32(v) << (16 - 8 * c);
            }
            SetWord(out, x, y, word);
        }
    return out;
}

// The whole background read for every call, as the rule is written; outside
// the background counts as black.
QImage PlainBlend(const QImage& back, const QImage& fore, const QImage& mask, const QImage& target, int X,
                  int Y) {
    // A deep copy, so the caller's target stays untouched and pixels beyond the foreground keep
    // their words. The loop writes without a bounds check, so the target must be at least as large
    // as the foreground.
    QImage out = target.copy();
    for (int y = 0; y < fore.height(); ++y)
        for (int x = 0; x < fore.width(); ++x) {
            const int bx = X + x, by = Y + y;
            // A pixel outside the background still goes through the blend, with black behind it.
            // With mask 0 it therefore becomes black and does not keep the target's old value.
            const quint32 b =
                (bx >= 0 && by >= 0 && bx < back.width() && by < back.height()) ? Word(back, bx, by) : 0;
            const quint32 f = Word(fore, x, y);
            const double a = double(Word(mask, x, y) & 255) / 255;
            quint32 word = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                // The order and precision of these operations decide the result where the exact
                // value is a whole number. Mask 132 over background 85 and foreground 0 is exactly
                // 41 on paper, but comes out just below it here and truncates to 40.
                double v = double((1 - (long double)a) * ((b >> shift) & 255) +
                                  (long double)((f >> shift) & 255) * a);
                v = std::clamp(v, 0.0, 255.0);
                word |= quint32(v) << shift;
            }
            SetWord(out, x, y, word);
        }
    return out;
}

// Destination step k of n walks from the rectangle's first edge; it reads
// source step (2k + 1) m div 2n.
QImage PlainStretch(const QImage& dest, Rect d, const QImage& src, Rect s) {
    QImage out = dest.copy();
    // Gives an edge pair's length and walking direction. The first edge is included and the second
    // is not: 4 to 0 visits 4, 3, 2, 1. The difference is taken in int, so this plain version
    // suits small rectangles and not those near the ends of the int range.
    auto axis = [](int from, int to) {
        return std::pair<int, int>(std::abs(to - from), to >= from ? 1 : -1);
    };
    const auto [nx, dxs] = axis(d.Left, d.Right);
    const auto [ny, dys] = axis(d.Top, d.Bottom);
    const auto [mx, sxs] = axis(s.Left, s.Right);
    const auto [my, sys] = axis(s.Top, s.Bottom);
    // An empty rectangle on either side copies nothing. Without the test on the source, a zero
    // source length would make each step read the pixel at the source's first edge.
    if (!nx || !ny || !mx || !my) return out;
    for (int ky = 0; ky < ny; ++ky)
        for (int kx = 0; kx < nx; ++kx) {
            const int dx = d.Left + kx * dxs, dy = d.Top + ky * dys;
            // Samples the middle of each destination step. Shrinking 4 to 2, step 0 reads 1 * 4 /
            // 4 = 1 and step 1 reads 3 * 4 / 4 = 3, hence columns 1 and 3. The 2LL factors carry
            // the products in 64 bits.
            const int sx = s.Left + int((2LL * kx + 1) * mx / (2LL * nx)) * sxs;
            const int sy = s.Top + int((2LL * ky + 1) * my / (2LL * ny)) * sys;
            // Clipping skips single pixels after the scale has been worked out from the full
            // rectangles. A part that hangs over an edge therefore does not change which source
            // pixels the visible part reads.
            if (dx < 0 || dy < 0 || dx >= dest.width() || dy >= dest.height()) continue;
            if (sx < 0 || sy < 0 || sx >= src.width() || sy >= src.height()) continue;
            SetWord(out, dx, dy, Word(src, sx, sy));
        }
    return out;
}

} // namespace

// ---- The worked examples --------------------------------------------------

TEST_F(CoreGraphicsTest, WorkedExamples) {
    struct Case {
        const char* label;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"grey: blue 76, green 153, red 25, white and greys unchanged, top byte ignored",
         [] {
             QImage p =
                 RowPicture({0x000000FF, 0x0000FF00, 0x00FF0000, 0x00FFFFFF, 0x00808080, 0xFF3A3A3A, 0});
             GrayscaleBitmap(p);
             // Multiplying by 65793, which is 0x010101, puts one grey level into all three colour
             // bytes. The levels are tenths, truncated: blue 3 * 255 / 10 = 76, green 6 * 255 / 10
             // = 153, red 255 / 10 = 25.
             const quint32 want[] = {
                 76 * 65793u, 153 * 65793u, 25 * 65793u, 0x00FFFFFF, 0x00808080, 0x003A3A3A, 0};
             for (int x = 0; x < 7; ++x) EXPECT_EQ(Word(p, x, 0), want[x]) << x;
         }},
        {"nearest 2 x 2 to 4 x 4: each source pixel fills a 2 x 2 block",
         [] {
             QImage src = Picture(2, 2);
             SetWord(src, 0, 0, 0x11), SetWord(src, 1, 0, 0x22), SetWord(src, 0, 1, 0x33),
                 SetWord(src, 1, 1, 0x44);
             QImage t;
             ResizeBitmap(src, t, 4, 4, false);
             for (int y = 0; y < 4; ++y)
                 for (int x = 0; x < 4; ++x)
                     EXPECT_EQ(Word(t, x, y), Word(src, x / 2, y / 2)) << x << "," << y;
         }},
        {"nearest 100 to 300 columns: every third column one source column early",
         [] {
             std::vector<quint32> words(100);
             for (int i = 0; i < 100; ++i) words[i] = quint32(i);
             QImage t;
             ResizeBitmap(RowPicture(words), t, 300, 1, true);
             for (int x = 0; x < 300; ++x) {
                 // Multiples of 3 land just below a whole source column and truncate to the one
                 // before: 3 reads column 0 and 6 reads column 1. Column 0 is exempt because 0
                 // times the factor is exactly 0.
                 const int want = (x % 3 == 0 && x > 0) ? x / 3 - 1 : x / 3;
                 ASSERT_EQ(Word(t, x, 0), quint32(want)) << x;
             }
             EXPECT_EQ(Word(t, 3, 0), 0u);
             EXPECT_EQ(Word(t, 4, 0), 1u);
             EXPECT_EQ(Word(t, 7, 0), 2u);
         }},
        {"area 4 to 2 columns: column 0 kept, column 1 the mean of 0..2, column 3 unused",
         [] {
             QImage t;
             SmoothResize(RowPicture({0x000A0A0A, 0x00141414, 0x001F1F1F, 0x00FFFFFF}), t, 2, 1, true);
             EXPECT_EQ(Word(t, 0, 0), 0x000A0A0Au);
             EXPECT_EQ(Word(t, 1, 0), 0x00141414u); // (10 + 20 + 31) / 3 = 20.33
         }},
        {"area 2 to 4 columns: p, (p + q/2) / 1.5, (p/2 + q) / 1.5, q",
         [] {
             const quint32 p = 0x00FF6400, q = 0x0000C801; // channels 255/100/0 and 0/200/1
             QImage t;
             SmoothResize(RowPicture({p, q}), t, 4, 1, true);
             // The heavier neighbour weighs 1 and the lighter 0.5, and the conversion to quint32
             // truncates as the scaler must: (100 + 100) / 1.5 = 133.33 becomes 133.
             auto mix = [](int a, int b, bool firstHeavy) {
                 return quint32(firstHeavy ? (a + 0.5 * b) / 1.5 : (0.5 * a + b) / 1.5);
             };
             auto word = [&](bool heavy) {
                 return (mix(255, 0, heavy) << 16) | (mix(100, 200, heavy) << 8) | mix(0, 1, heavy);
             };
             EXPECT_EQ(Word(t, 0, 0), p);
             EXPECT_EQ(Word(t, 1, 0), word(true));  // 170, 133, 0
             EXPECT_EQ(Word(t, 2, 0), word(false)); // 85, 166, 0
             EXPECT_EQ(Word(t, 3, 0), q);
             // Checks the expectation itself against a literal, so a slip in the two lambdas
             // cannot pass as the rule: 170 is 0xAA and 133 is 0x85.
             EXPECT_EQ(word(true), 0x00AA8500u);
         }},
        {"area to the source's own size: a copy, the flag not cleared, nothing cached",
         [] {
             // Set to 1 so that a call which cleared the flag would show. The cache checks below
             // rely on the reset that the loop makes before each case.
             ResizeCacheDirty = 1;
             QImage src = RowPicture({0xAB123456, 0x00654321});
             QImage t;
             SmoothResize(src, t, 2, 1, false);
             // A copy keeps the top byte 0xAB, where a scaled result has it cleared.
             EXPECT_EQ(Word(t, 0, 0), 0xAB123456u);
             EXPECT_EQ(Word(t, 1, 0), 0x00654321u);
             EXPECT_EQ(ResizeCacheDirty, 1);
             EXPECT_TRUE(ResizeCache.isNull());
             EXPECT_EQ(ResizeCacheWidth, 0);
         }},
        {"blend: mask 0 the background, 255 the foreground, 128 black/white 128, 132 over 85/0 gives 40",
         [] {
             QImage back = RowPicture({0x00123456, 0x00123456, 0x00000000, 0x00555555});
             QImage fore = RowPicture({0x00ABCDEF, 0x00ABCDEF, 0x00FFFFFF, 0x00000000});
             QImage mask = RowPicture({0x00000000, 0x00FFFFFF, 0x00808080, 0x00848484});
             // The target starts with its top bytes at 0xFF, so the expected words also prove that
             // the blend writes 0 there.
             QImage t = Picture(4, 1, 0xFFFFFFFF);
             AlphaBlendImage(back, fore, mask, t, 0, 0);
             EXPECT_EQ(Word(t, 0, 0), 0x00123456u);
             EXPECT_EQ(Word(t, 1, 0), 0x00ABCDEFu);
             EXPECT_EQ(Word(t, 2, 0), 0x00808080u);
             EXPECT_EQ(Word(t, 3, 0), 0x00282828u);
             // The floating value for 132 lies just below 41.
             const double a = 132.0 / 255;
             // Records why the fourth pixel is 0x28, which is 40: whole-number arithmetic would
             // give 123 * 85 / 255 = 41, so an integer shortcut in the blend would be one level
             // off here.
             EXPECT_LT(double((1 - (long double)a) * 85 + 0 * (long double)a), 41.0);
         }},
        {"blend: the mask is read by its blue byte alone",
         [] {
             QImage t = Picture(2, 1);
             AlphaBlendImage(RowPicture({0, 0}), RowPicture({0x00FFFFFF, 0x00FFFFFF}),
                             RowPicture({0xFFFF0000, 0x0000FFFF}), t, 0, 0);
             // The first mask word has red and the top byte at 255 but blue at 0, so the
             // background must show. The second has red 0 and blue 255, so the foreground must
             // show in full.
             EXPECT_EQ(Word(t, 0, 0), 0u);
             EXPECT_EQ(Word(t, 1, 0), 0x00FFFFFFu);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Cases share the global cache, so each starts from an empty one and does not depend on
        // those before it.
        ResetResizeCache();
        c.check();
    }
}

// ---- Seeded pictures against the plain rules ------------------------------

TEST_F(CoreGraphicsTest, SeededScalersFollowThePlainRules) {
    Seeded seeded(20240613);
    const struct {
        // An axis that keeps its length is not simply copied when the other one changes. In 64 x
        // 48 to 64 x 17 the column factor is 1, so target column x averages source columns x - 1
        // and x.
        int sw, sh, nw, nh;
    } sizes[] = {{1, 1, 5, 3},     {3, 2, 1, 1},     {7, 5, 16, 11}, {16, 11, 7, 5},   {100, 3, 300, 2},
                 {37, 29, 13, 41}, {64, 48, 64, 17}, {5, 9, 23, 9},  {120, 90, 33, 25}};
    for (const auto& s : sizes) {
        const std::string what = std::to_string(s.sw) + "x" + std::to_string(s.sh) + " to " +
                                 std::to_string(s.nw) + "x" + std::to_string(s.nh);
        const QImage src = seeded.Image(s.sw, s.sh);
        // The outputs start as filled pictures of another size, so a scaler that kept the old size
        // or left old pixels standing would fail the comparison.
        QImage nearest = seeded.Image(3, 3), area = seeded.Image(2, 2);
        ResizeBitmap(src, nearest, s.nw, s.nh, false);
        ExpectSameWords(nearest, PlainNearest(src, s.nw, s.nh), "nearest " + what);
        SmoothResize(src, area, s.nw, s.nh, true);
        if (s.sw == s.nw && s.sh == s.nh)
            ExpectSameWords(area, src, "area copy " + what);
        else
            ExpectSameWords(area, PlainAreaAverage(src, s.nw, s.nh), "area " + what);
        // The copy shares the source's pixels until GrayscaleBitmap writes to it. The source must
        // come through unchanged, since the expected greys below are computed from it.
        QImage grey = src;
        GrayscaleBitmap(grey);
        for (int y = 0; y < s.sh; ++y)
            for (int x = 0; x < s.sw; ++x) {
                const quint32 p = Word(src, x, y);
                // The weights 3, 6 and 1 add up to 10, so equal channels keep their level: 58
                // gives 580 / 10 = 58. The division truncates.
                const quint32 g = (3 * (p & 255) + 6 * ((p >> 8) & 255) + ((p >> 16) & 255)) / 10;
                ASSERT_EQ(Word(grey, x, y), g * 0x010101u) << what;
            }
    }
}

// Large enough that the average splits its rows across threads: odd sizes,
// shrinking and enlarging, a source whose scan lines are longer than its
// width, and the same photo again at other sizes (nothing of the previous
// size may leak into the next).
TEST_F(CoreGraphicsTest, SeededLargePhotosSplitAcrossThreadsFollowThePlainRule) {
    Seeded seeded(31);
    const QImage photo = seeded.Image(1531, 1023);
    // 701 x 409 pixels inside scan lines of 720 words.
    std::vector<uchar> padded(size_t(720) * 4 * 409);
    // The image uses the vector's memory without owning it, so the vector is declared first and
    // outlives it. A scaler that stepped 701 words a row instead of 720 would drift by 19 words
    // with each line.
    QImage wide(padded.data(), 701, 409, 720 * 4, QImage::Format_ARGB32);
    const QImage wideWords = seeded.Image(701, 409);
    for (int y = 0; y < 409; ++y)
        for (int x = 0; x < 701; ++x) SetWord(wide, x, y, Word(wideWords, x, y));
    const struct {
        const char* what;
        const QImage& src;
        int nw, nh;
    } cases[] = {{"shrunk to odd sizes", photo, 401, 299},
                 {"same photo, another size", photo, 997, 3},
                 {"one column", photo, 1, 777},
                 {"enlarged on one axis", photo, 1999, 511},
                 {"padded scan lines", wide, 333, 211},
                 {"padded, enlarged", wide, 1201, 613}};
    for (const auto& c : cases) {
        QImage area;
        // Reload is false throughout, so the repeated photo may reuse what was kept from its
        // previous call, yet each new size has to be averaged afresh.
        SmoothResize(c.src, area, c.nw, c.nh, false);
        ExpectSameWords(area, PlainAreaAverage(c.src, c.nw, c.nh), c.what);
    }
}

TEST_F(CoreGraphicsTest, SeededBlendFollowsThePlainRuleAtEveryOffset) {
    Seeded seeded(777);
    const QImage back = seeded.Image(23, 17);
    for (int round = 0; round < 40; ++round) {
        const int fw = seeded.Int(1, 12), fh = seeded.Int(1, 9);
        const QImage fore = seeded.Image(fw, fh);
        const QImage mask = seeded.Image(fw, fh);
        // Offsets inside, across every edge and wholly outside the background.
        const int X = seeded.Int(-14, 30), Y = seeded.Int(-11, 24);
        // Never smaller than the foreground, because PlainBlend writes a word for each foreground
        // pixel unchecked. The up to 3 extra columns and rows show that pixels beyond the
        // foreground are kept.
        QImage target = seeded.Image(fw + seeded.Int(0, 3), fh + seeded.Int(0, 3));
        // Worked out before the real call, which overwrites the target that this result starts
        // from.
        const QImage want = PlainBlend(back, fore, mask, target, X, Y);
        AlphaBlendImage(back, fore, mask, target, X, Y);
        ExpectSameWords(target, want, "offset " + std::to_string(X) + "," + std::to_string(Y));
    }
}

TEST_F(CoreGraphicsTest, BlendIntoOneOfItsOwnInputs) {
    Seeded seeded(5);
    const QImage back = seeded.Image(8, 6), mask = seeded.Image(5, 4);
    QImage fore = seeded.Image(5, 4);
    // The expected picture has to be taken first: the next call overwrites the foreground it is
    // computed from. Each foreground pixel must be read before its result is stored over it.
    const QImage want = PlainBlend(back, fore, mask, fore, 2, 1);
    AlphaBlendImage(back, fore, mask, fore, 2, 1);
    ExpectSameWords(fore, want, "target is the foreground");
    // A target sharing the background's pixels: the background stays as it was.
    const QImage backBefore = back.copy();
    // Copying a QImage shares the pixels until one side writes, so the blend has to detach its
    // target while it still reads the background.
    QImage shared = back;
    AlphaBlendImage(back, mask, mask, shared, 0, 0);
    ExpectSameWords(back, backBefore, "background after blending into a shared copy");
    ExpectSameWords(shared, PlainBlend(backBefore, mask, mask, backBefore, 0, 0), "shared target");
}

TEST_F(CoreGraphicsTest, BlendKeepsTargetPixelsBeyondTheForeground) {
    QImage target = Picture(4, 3, 0x00777777);
    AlphaBlendImage(Picture(4, 3, 0), Picture(2, 2, 0x00FFFFFF), Picture(2, 2, 0x00FFFFFF), target, 0, 0);
    // The pixel at (1, 1) is the last one covered by the 2 x 2 foreground. The other two lie
    // directly beyond it, one to the right and one below.
    EXPECT_EQ(Word(target, 1, 1), 0x00FFFFFFu);
    EXPECT_EQ(Word(target, 2, 0), 0x00777777u);
    EXPECT_EQ(Word(target, 0, 2), 0x00777777u);
    // A target smaller than the foreground is written where it exists only.
    QImage small = Picture(1, 1);
    AlphaBlendImage(Picture(4, 3, 0), Picture(3, 3, 0x00FFFFFF), Picture(3, 3, 0x00FFFFFF), small, 0, 0);
    EXPECT_EQ(Word(small, 0, 0), 0x00FFFFFFu);
}

// ---- The resize cache -----------------------------------------------------

TEST_F(CoreGraphicsTest, ResizeCacheAnswersOnlyForTheSamePhotoAndSize) {
    Seeded seeded(42);
    const QImage photo = seeded.Image(40, 30);
    const QImage averaged = PlainAreaAverage(photo, 17, 13);
    QImage t;
    // Raised beforehand so that the check after the call proves a computed scaling lowers the
    // flag, along with storing the size.
    ResizeCacheDirty = 1;
    SmoothResize(photo, t, 17, 13, true);
    ExpectSameWords(t, averaged, "first scaling");
    EXPECT_EQ(ResizeCacheDirty, 0);
    EXPECT_EQ(ResizeCacheWidth, 17);
    EXPECT_EQ(ResizeCacheHeight, 13);

    // Mark the cached picture so an answer from the cache shows.
    const QImage marked = Picture(17, 13, 0x00FF00FF);
    struct Row {
        const char* label;
        std::function<void(QImage&)> call;
        bool fromCache;
    };
    QImage other = seeded.Image(40, 30);
    // The row with another photo stands last on purpose. The loop restores the cached picture, its
    // size and the flag, but not which photo was scaled last, so a row after it that expects a
    // cached answer for the first photo would fail.
    const Row rows[] = {
        {"same photo, size, flag 0, Reload false: cached",
         [&](QImage& out) { SmoothResize(photo, out, 17, 13, false); }, true},
        {"a shared copy of the photo is the same photo",
         [&](QImage& out) {
             QImage copy = photo;
             SmoothResize(copy, out, 17, 13, false);
         },
         true},
        {"Reload true: computed", [&](QImage& out) { SmoothResize(photo, out, 17, 13, true); }, false},
        {"flag 1: computed",
         [&](QImage& out) {
             // The flag has to be raised inside the call, since the loop sets it to 0 just before
             // running the row.
             ResizeCacheDirty = 1;
             SmoothResize(photo, out, 17, 13, false);
         },
         false},
        {"another size: computed", [&](QImage& out) { SmoothResize(photo, out, 17, 12, false); }, false},
        {"another photo with Reload false: computed from that photo",
         [&](QImage& out) { SmoothResize(other, out, 17, 13, false); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A computed row replaces the cached picture and its size, so the marked picture is put
        // back before each row. It has the cached size 17 x 13, so its colour in the output can
        // come only from the cache.
        ResizeCache = marked;
        ResizeCacheWidth = 17;
        ResizeCacheHeight = 13;
        ResizeCacheDirty = 0;
        QImage out;
        row.call(out);
        if (row.fromCache)
            ExpectSameWords(out, marked, row.label);
        else
            EXPECT_NE(Word(out, 0, 0), 0x00FF00FFu);
    }
    // The cache now belongs to the other photo: the first one is computed again.
    QImage again;
    SmoothResize(photo, again, 17, 13, false);
    ExpectSameWords(again, averaged, "cache follows the last photo");
    // The nearest-neighbour scaler neither reads nor changes the cache.
    const qint64 cached = ResizeCache.cacheKey();
    ResizeCacheDirty = 1;
    ResizeBitmap(photo, again, 17, 13, false);
    EXPECT_EQ(ResizeCache.cacheKey(), cached);
    EXPECT_EQ(ResizeCacheDirty, 1);
}

TEST_F(CoreGraphicsTest, APhotoChangedInPlaceIsNotAnsweredFromOldPlanes) {
    Seeded seeded(9);
    QImage photo = seeded.Image(20, 10);
    QImage t;
    SmoothResize(photo, t, 7, 4, true);
    photo.fill(Qt::darkCyan); // non-const access: a new picture as far as the cache goes
    SmoothResize(photo, t, 7, 4, false);
    ExpectSameWords(t, PlainAreaAverage(photo, 7, 4), "recomputed from the changed photo");
    // The designer's 32 x 32 call in between does not leave its planes for the photo.
    const QImage small = seeded.Image(50, 50);
    SmoothResize(small, t, 32, 32, true);
    // The size 9 x 5 was not asked for before, so no finished picture can answer. The call has to
    // average the photo's own pixels and not those of the small picture scaled just before.
    SmoothResize(photo, t, 9, 5, false);
    ExpectSameWords(t, PlainAreaAverage(photo, 9, 5), "photo after the designer's call");
}

TEST_F(CoreGraphicsTest, DegenerateSizesStayInBounds) {
    QImage t = Picture(3, 3);
    // A zero or negative size leaves a null target. The 3 x 3 picture it held is dropped, so stale
    // pixels cannot be taken for a result.
    ResizeBitmap(Picture(4, 4), t, 0, 5, false);
    EXPECT_TRUE(t.isNull());
    SmoothResize(Picture(4, 4), t, 5, -1, true);
    EXPECT_TRUE(t.isNull());
    // An empty source with a valid size is a different case from an empty size: the target gets
    // the requested size and is filled with black.
    SmoothResize(QImage(), t, 2, 2, true);
    ExpectSameWords(t, Picture(2, 2, 0), "empty source");
    ResizeBitmap(QImage(), t, 2, 3, true);
    ExpectSameWords(t, Picture(2, 3, 0), "empty source, nearest");
    // A picture of another format is read as its colours.
    QImage rgb888(2, 1, QImage::Format_RGB888);
    rgb888.setPixel(0, 0, qRgb(1, 2, 3));
    rgb888.setPixel(1, 0, qRgb(250, 128, 0));
    ResizeBitmap(rgb888, t, 4, 1, false);
    EXPECT_EQ(t.format(), QImage::Format_RGB32);
    EXPECT_EQ(Word(t, 1, 0), 0x00010203u);
    EXPECT_EQ(Word(t, 3, 0), 0x00FA8000u);
}

// ---- The stretching copy --------------------------------------------------

TEST_F(CoreGraphicsTest, StretchCopyCases) {
    // Source 4 x 2 with distinct words: row r, column c -> 0x10 * r + c + 1.
    QImage src = Picture(4, 2);
    // The words run 1 to 4 in the first row and 0x11 to 0x14 in the second, so a wrong pixel in a
    // failure message tells which source pixel it came from. The background 0xEE is none of them.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) SetWord(src, x, y, quint32(0x10 * y + x + 1));
    const quint32 bg = 0xEE;
    struct Case {
        const char* label;
        // The first edge is included and the second is not, in either direction. A destination
        // from 4 to 0 fills columns 4, 3, 2 and 1 and leaves column 0 alone, and a reversed walk
        // that ends at column 0 needs -1 as its second edge.
        Rect dest, source;
        std::vector<std::vector<quint32>> want; // 6 x 3 destination, rows
    };
    const Case cases[] = {
        {"1:1 copy to another place",
         {1, 1, 5, 3},
         {0, 0, 4, 2},
         {{bg, bg, bg, bg, bg, bg}, {bg, 1, 2, 3, 4, bg}, {bg, 0x11, 0x12, 0x13, 0x14, bg}}},
        {"double width repeats each column",
         {0, 0, 6, 1},
         {1, 0, 4, 1},
         {{2, 2, 3, 3, 4, 4}, {bg, bg, bg, bg, bg, bg}, {bg, bg, bg, bg, bg, bg}}},
        {"shrink 4 to 2 keeps columns 1 and 3",
         {0, 0, 2, 1},
         {0, 0, 4, 1},
         {{2, 4, bg, bg, bg, bg}, {bg, bg, bg, bg, bg, bg}, {bg, bg, bg, bg, bg, bg}}},
        {"reversed destination mirrors: columns 4 down to 1",
         {4, 0, 0, 1},
         {0, 0, 4, 1},
         {{bg, 4, 3, 2, 1, bg}, {bg, bg, bg, bg, bg, bg}, {bg, bg, bg, bg, bg, bg}}},
        {"reversed source mirrors",
         {0, 0, 4, 1},
         {3, 0, -1, 1},
         {{4, 3, 2, 1, bg, bg}, {bg, bg, bg, bg, bg, bg}, {bg, bg, bg, bg, bg, bg}}},
        {"both reversed: no mirror",
         {3, 0, -1, 1},
         {3, 0, -1, 1},
         {{1, 2, 3, 4, bg, bg}, {bg, bg, bg, bg, bg, bg}, {bg, bg, bg, bg, bg, bg}}},
        {"upside down rows",
         {0, 2, 2, 0},
         {0, 0, 2, 2},
         {{bg, bg, bg, bg, bg, bg}, {0x11, 0x12, bg, bg, bg, bg}, {1, 2, bg, bg, bg, bg}}},
        {"source partly outside: those pixels untouched",
         {0, 0, 6, 1},
         {-1, 0, 5, 1},
         {{bg, 1, 2, 3, 4, bg}, {bg, bg, bg, bg, bg, bg}, {bg, bg, bg, bg, bg, bg}}},
        {"destination partly outside: the rest drawn",
         {-2, 1, 2, 4},
         {0, 0, 4, 3},
         {{bg, bg, bg, bg, bg, bg}, {3, 4, bg, bg, bg, bg}, {0x13, 0x14, bg, bg, bg, bg}}},
        {"source wholly outside",
         {0, 0, 6, 3},
         {4, 0, 8, 2},
         {{bg, bg, bg, bg, bg, bg}, {bg, bg, bg, bg, bg, bg}, {bg, bg, bg, bg, bg, bg}}},
        {"empty destination",
         {2, 0, 2, 3},
         {0, 0, 4, 2},
         {{bg, bg, bg, bg, bg, bg}, {bg, bg, bg, bg, bg, bg}, {bg, bg, bg, bg, bg, bg}}},
        {"empty source",
         {0, 0, 6, 3},
         {1, 0, 1, 2},
         {{bg, bg, bg, bg, bg, bg}, {bg, bg, bg, bg, bg, bg}, {bg, bg, bg, bg, bg, bg}}},
    };
    for (const Case& c : cases) {
        QImage dest = Picture(6, 3, bg);
        StretchCopy(dest, c.dest, src, c.source);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(Word(dest, x, y), c.want[y][x]) << c.label << " at (" << x << ", " << y << ")";
    }
}

TEST_F(CoreGraphicsTest, StretchCopyWithinOnePictureReadsTheOriginal) {
    QImage p = RowPicture({1, 2, 3, 4, 5, 6});
    const QImage before = p;
    // Source and destination overlap by four pixels. Copying from left to right in place would
    // read pixels it had just written and spread the 1 over the whole row.
    StretchCopy(p, Rect{1, 0, 6, 1}, p, Rect{0, 0, 5, 1});
    ExpectSameWords(p, RowPicture({1, 1, 2, 3, 4, 5}), "overlapping shift right");
    ExpectSameWords(before, RowPicture({1, 2, 3, 4, 5, 6}), "a shared copy keeps its pixels");
}

TEST_F(CoreGraphicsTest, SeededStretchCopiesMatchThePlainRule) {
    Seeded seeded(1234);
    for (int round = 0; round < 300; ++round) {
        const QImage src = seeded.Image(seeded.Int(1, 14), seeded.Int(1, 10));
        QImage dest = seeded.Image(seeded.Int(1, 16), seeded.Int(1, 12));
        auto rect = [&](int w, int h) {
            // Braces fix the order of the four draws from left to right. The edges are drawn
            // independently, up to 6 beyond the picture, so reversed, empty and partly or wholly
            // outside rectangles can come up.
            return Rect{seeded.Int(-6, w + 6), seeded.Int(-6, h + 6), seeded.Int(-6, w + 6),
                        seeded.Int(-6, h + 6)};
        };
        const Rect d = rect(dest.width(), dest.height()), s = rect(src.width(), src.height());
        const QImage want = PlainStretch(dest, d, src, s);
        StretchCopy(dest, d, src, s);
        ExpectSameWords(dest, want,
                        "round " + std::to_string(round) + " dest (" + std::to_string(d.Left) + "," +
                            std::to_string(d.Top) + "," + std::to_string(d.Right) + "," +
                            std::to_string(d.Bottom) + ") source (" + std::to_string(s.Left) + "," +
                            std::to_string(s.Top) + "," + std::to_string(s.Right) + "," +
                            std::to_string(s.Bottom) + ")");
    }
}

TEST_F(CoreGraphicsTest, StretchCopyFarOutsideRectanglesStayInBounds) {
    const QImage src = RowPicture({1, 2, 3});
    // A huge stretch: the visible middle reads the source's middle column.
    QImage dest = Picture(5, 1, 7);
    // The destination is 4000000000 columns wide, more than a 32-bit int can hold, so the length
    // needs 64 bits. Visible column 0 is step 2000000000 and reads 1.5, truncated to source column
    // 1, which holds the word 2.
    StretchCopy(dest, Rect{-2000000000, 0, 2000000000, 1}, src, Rect{0, 0, 3, 1});
    ExpectSameWords(dest, RowPicture({2, 2, 2, 2, 2}), "huge destination");
    // A huge reversed source: only the second of the five pixels reads inside (column 0).
    dest = Picture(5, 1, 7);
    // The source length is 4294966000. Step 2 of 5 lies 5 * 4294966000 / 10 = 2147483000 from the
    // first edge, which is exactly column 0. Its neighbours read some 859 million columns to
    // either side, so those pixels keep their 7.
    StretchCopy(dest, Rect{0, 0, 5, 1}, src, Rect{2147483000, 0, -2147483000, 1});
    ExpectSameWords(dest, RowPicture({7, 7, 1, 7, 7}), "huge reversed source");
}
