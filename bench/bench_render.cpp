// Speed of the skin renderer, and the contact sheet of the built-in styles.
//
// Renders the largest menu (30 buttons on a 1024 x 768 manual menu, and the
// same 30 buttons sized automatically) for a photo style with a large photo
// and for a style without photo, with the renderer's core (RenderSkin) and
// with a straightforward version of the same steps written here: every piece
// copied pixel by pixel with a bounds check per pixel, and every blend
// filling its planes from the whole background, as the steps are written.
// Goal: both leave identical pixels; the times are figures only (no speed
// goal). The program says whether the goal is met and prints the median
// times. The photo scaling is the same call in both (the scaler's own
// speed is not the renderer's).
//
//   bench_render [--runs N] [--contact-sheet OUT.png]
//
// With --contact-sheet it also renders every built-in style as a new menu
// (title, text and one "&Close Menu" button as a new menu has them, the
// style's first preset as menu colour, a generated landscape as photo) and
// writes them side by side, with the labels and the box the design surface
// would show, to OUT.png.
#include "editor/render/CoreGraphics.h"
#include "editor/render/Recolour.h"
#include "editor/render/SkinRenderer.h"
#include "editor/render/Styles.h"
#include "menudoc/FontMap.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

using SkinRenderer::SkinInputs;
using SkinRenderer::SkinLayout;
using SkinRenderer::SkinOutputs;

namespace {

// ---------------------------------------------------------------------------
// The straightforward version.
namespace Plain {

using CoreGraphics::Rect;

// There is no bounds check here: Stretch and Blend test the position first. The cast reads whole
// 32-bit pixels, so the image must have 32 bits per pixel.
quint32 Word(const QImage& img, int x, int y) {
    return reinterpret_cast<const quint32*>(img.constScanLine(y))[x];
}
// The non-const scanLine detaches a shared QImage before the write, so other QImages holding the
// same data keep their pixels. The caller must have checked x and y.
void SetWord(QImage& img, int x, int y, quint32 w) {
    reinterpret_cast<quint32*>(img.scanLine(y))[x] = w;
}

// Source position of destination step k of n over m source pixels.
int Step(int k, int n, int m) {
    // Samples at the middle of step k and rounds down: with n = 4 and m = 10, steps 0 to 3 give 1,
    // 3, 6 and 8. As 2k + 1 is at most 2n - 1, the result stays below m. The 64-bit product keeps
    // large sizes from overflowing.
    return int((qint64(2 * k + 1) * m) / (2 * qint64(n)));
}

// Copies the nearest source pixel without mixing neighbours. Right and Bottom lie one past the
// last pixel, so a piece from 0 to 11 covers 11 pixels.
void Stretch(QImage& dest, Rect d, const QImage& src, Rect s) {
    const int nx = std::abs(d.Right - d.Left), ny = std::abs(d.Bottom - d.Top);
    const int mx = std::abs(s.Right - s.Left), my = std::abs(s.Bottom - s.Top);
    // Empty pieces are normal, not an error: with a gap of 0, Compose asks for gap strips of
    // height 0. Returning here also keeps Step from dividing by zero.
    if (nx == 0 || ny == 0 || mx == 0 || my == 0) return;
    const int dxs = d.Right >= d.Left ? 1 : -1, dys = d.Bottom >= d.Top ? 1 : -1;
    const int sxs = s.Right >= s.Left ? 1 : -1, sys = s.Bottom >= s.Top ? 1 : -1;
    // A reversed rectangle is walked from its left (top) edge down to right + 1.
    const int dx0 = d.Left, dy0 = d.Top, sx0 = s.Left, sy0 = s.Top;
    for (int ky = 0; ky < ny; ++ky) {
        for (int kx = 0; kx < nx; ++kx) {
            const int x = dx0 + kx * dxs, y = dy0 + ky * dys;
            const int sx = sx0 + Step(kx, nx, mx) * sxs, sy = sy0 + Step(ky, ny, my) * sys;
            // Positions outside are skipped one by one, while Step still uses the full, unclipped
            // sizes. The visible part of a piece that sticks out is therefore sampled just as if
            // the whole piece fitted.
            if (x < 0 || y < 0 || x >= dest.width() || y >= dest.height()) continue;
            if (sx < 0 || sy < 0 || sx >= src.width() || sy >= src.height()) continue;
            SetWord(dest, x, y, Word(src, sx, sy));
        }
    }
}

// One byte per colour channel, stored column by column: pixel (x, y) is at x * H + y, so with H =
// 22 pixel (3, 5) is at 71. Blend computes the same index itself, so the two must change together.
struct Planes {
    int W = 0, H = 0;
    std::vector<quint8> R, G, B;
    // Takes the size from the image each time, so planes can be refilled from images of different
    // sizes. The fourth byte of a pixel is dropped.
    void Fill(const QImage& img) {
        W = img.width();
        H = img.height();
        R.assign(size_t(W) * H, 0);
        G.assign(size_t(W) * H, 0);
        B.assign(size_t(W) * H, 0);
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) {
                const quint32 w = Word(img, x, y);
                R[size_t(x) * H + y] = quint8(w >> 16);
                G[size_t(x) * H + y] = quint8(w >> 8);
                B[size_t(x) * H + y] = quint8(w);
            }
    }
};
// Kept between calls so the vectors can reuse their memory. Blend refills all three before
// reading, so no pixels carry over, but two blends must not run at the same time.
Planes BackPlanes, ForePlanes, MaskPlanes;

// Mixes in long double, rounds to double, then cuts off the fraction. That order shows in the
// pixels: back 200, fore 100 and a = 51 / 255 give a hair under 180 where long double is wider
// than double; rounding to double first gives 180, while cutting off directly would give 179.
quint32 Channel(long double back, long double fore, double a) {
    double v = double((1.0L - a) * back + fore * a);
    v = std::clamp(v, 0.0, 255.0);
    return quint32(v);
}

// The blend as written: the whole background into planes for every call.
void Blend(const QImage& back, const QImage& fore, const QImage& mask, QImage& target, int X, int Y) {
    // All inputs are in planes before the first pixel of the target is written, so writing the
    // target cannot change what later pixels read.
    BackPlanes.Fill(back);
    ForePlanes.Fill(fore);
    MaskPlanes.Fill(mask);
    for (int x = 0; x < fore.width(); ++x)
        for (int y = 0; y < fore.height(); ++y) {
            const size_t f = size_t(x) * fore.height() + y;
            const int bx = X + x, by = Y + y;
            // X and Y place the foreground on the background. Foreground pixels that fall outside
            // the background are still blended, with black as their background.
            const bool in = bx >= 0 && by >= 0 && bx < BackPlanes.W && by < BackPlanes.H;
            const size_t b = in ? size_t(bx) * BackPlanes.H + by : 0;
            // Only the blue channel of the mask counts. 255 shows the foreground, 0 the
            // background, and a foreground pixel beyond the mask's edge counts as 0.
            const int m =
                (x < MaskPlanes.W && y < MaskPlanes.H) ? MaskPlanes.B[size_t(x) * MaskPlanes.H + y] : 0;
            const double a = double(m) / 255.0;
            const quint32 r = Channel(in ? BackPlanes.R[b] : 0, ForePlanes.R[f], a);
            const quint32 g = Channel(in ? BackPlanes.G[b] : 0, ForePlanes.G[f], a);
            const quint32 bl = Channel(in ? BackPlanes.B[b] : 0, ForePlanes.B[f], a);
            if (x < target.width() && y < target.height()) SetWord(target, x, y, (r << 16) | (g << 8) | bl);
        }
}

// Gives the pieces a defined ground: whatever no Stretch call covers stays white.
QImage White(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(0x00FFFFFFu);
    return img;
}

// Builds a w x h picture from the 32 x 32 cell at (c, r): corners of 11 pixels keep their size,
// and the 10 pixels between them are stretched. The order matters because pieces overlap. The top
// edge runs to w - 10, one column into the right corner, and the corners drawn last cover it. At h
// = 22 the corners and the top and bottom edges hide the centre and sides completely.
QImage NineSlice(const QImage& t, int c, int r, int w, int h) {
    QImage pic = White(w, h);
    Stretch(pic, {11, 5, w - 11, h - 4}, t, {c + 11, r + 11, c + 21, r + 21});
    Stretch(pic, {11, 0, w - 10, 11}, t, {c + 11, r, c + 21, r + 11});
    Stretch(pic, {11, h - 11, w - 10, h}, t, {c + 11, r + 21, c + 21, r + 32});
    Stretch(pic, {0, 10, 11, h - 10}, t, {c, r + 11, c + 11, r + 21});
    Stretch(pic, {w - 11, 10, w, h - 10}, t, {c + 21, r + 11, c + 32, r + 21});
    Stretch(pic, {0, 0, 11, 11}, t, {c, r, c + 11, r + 11});
    Stretch(pic, {w - 11, 0, w, 11}, t, {c + 21, r, c + 32, r + 11});
    Stretch(pic, {0, h - 11, 11, h}, t, {c, r + 21, c + 11, r + 32});
    Stretch(pic, {w - 11, h - 11, w, h}, t, {c + 21, r + 21, c + 32, r + 32});
    return pic;
}

// Puts the menu together from fixed areas of the template: a title strip of 76 rows, a text panel
// from 0 to T + 33, and a button panel from there to W. Later pieces win where they overlap, so
// the order of the calls is part of the result.
QImage Compose(const QImage& s, const SkinLayout& l) {
    const int W = l.Width, H = l.Height, T = l.TextWidth, BH = l.ButtonHeight, G = l.Gap, N = l.N;
    QImage p = White(W, H);
    // The stretched strip starts under both end pieces, which are 64 wide and drawn over it next.
    Stretch(p, {8, 0, W - 8, 76}, s, {64, 0, 72, 76});
    Stretch(p, {0, 0, 64, 76}, s, {0, 0, 64, 76});
    Stretch(p, {W - 64, 0, W, 76}, s, {72, 0, 136, 76});
    Stretch(p, {33, 76, T, 117}, s, {33, 76, 46, 117});
    Stretch(p, {33, H - 33, T, H}, s, {33, 129, 46, 162});
    Stretch(p, {0, 117, 33, H - 33}, s, {0, 117, 33, 129});
    Stretch(p, {T, 117, T + 33, H - 33}, s, {46, 117, 79, 129});
    Stretch(p, {33, 117, T, H - 33}, s, {33, 117, 46, 129});
    Stretch(p, {0, 76, 33, 117}, s, {0, 76, 33, 117});
    Stretch(p, {0, H - 33, 33, H}, s, {0, 129, 33, 162});
    Stretch(p, {T, 76, T + 33, 117}, s, {46, 76, 79, 117});
    Stretch(p, {T, H - 33, T + 33, H}, s, {46, 129, 79, 162});
    Stretch(p, {T + 57, 76, W - 24, 92}, s, {103, 76, 112, 92});
    Stretch(p, {T + 33, 76, T + 57, 92}, s, {79, 76, 103, 92});
    Stretch(p, {W - 24, 76, W, 92}, s, {112, 76, 136, 92});
    // Each button gets a row of three pieces as high as the button. With BH = 22 and G = 0, button
    // 1 starts at 92 and button 30 at 92 + 29 * 22 = 730.
    for (int i = 1; i <= N; ++i) {
        const int y = 92 + (i - 1) * (BH + G);
        Stretch(p, {T + 57, y, W - 24, y + BH}, s, {103, 92, 112, 124});
        Stretch(p, {T + 33, y, T + 57, y + BH}, s, {79, 92, 103, 124});
        Stretch(p, {W - 24, y, W, y + BH}, s, {112, 92, 136, 124});
        // A gap strip follows every button but the last; the space below that one is filled from e
        // on.
        if (i < N) {
            Stretch(p, {T + 57, y + BH, W - 24, y + BH + G}, s, {103, 124, 112, 140});
            Stretch(p, {T + 33, y + BH, T + 57, y + BH + G}, s, {79, 124, 103, 140});
            Stretch(p, {W - 24, y + BH, W, y + BH + G}, s, {112, 124, 136, 140});
        }
    }
    // The end of the last button, without a gap after it. For 30 buttons with BH = 22 and G = 0
    // this is 752; in a menu 768 high that equals H - 16, so the three filler pieces are empty and
    // the bottom edge follows directly.
    const int e = 92 + N * (BH + G) - G;
    Stretch(p, {T + 57, e, W - 24, H - 16}, s, {103, 140, 112, 146});
    Stretch(p, {T + 33, e, T + 57, H - 16}, s, {79, 140, 103, 146});
    Stretch(p, {W - 24, e, W, H - 16}, s, {112, 140, 136, 146});
    Stretch(p, {T + 57, H - 16, W - 24, H}, s, {103, 146, 112, 162});
    Stretch(p, {T + 33, H - 16, T + 57, H}, s, {79, 146, 103, 162});
    Stretch(p, {W - 24, H - 16, W, H}, s, {112, 146, 136, 162});
    return p;
}

// Render calls this after the last text is drawn on a picture, so nothing drawn later can set the
// fourth byte again.
void ClearFourth(QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) SetWord(img, x, y, Word(img, x, y) & 0x00FFFFFFu);
}

// Draws the caption in up to three parts around its first '&', which is not drawn itself; the
// character after it is underlined. "&Close Menu" becomes an empty part, an underlined "C" and
// "lose Menu".
void Caption(QImage& pic, int x, int y, const QString& c, const FontInfo& f, quint32 colour,
             SkinText::TextEngine& text) {
    const qsizetype k = c.indexOf(QLatin1Char('&'));
    if (k < 0) {
        text.Draw(pic, x, y, f, colour, c);
        return;
    }
    FontInfo u = f;
    u.Underline = true;
    text.Draw(pic, x, y, f, colour, c.left(k));
    // Each part starts where the measured width of the one before ends, so every part has to be
    // measured with the same font it was drawn with.
    x += text.Measure(f, c.left(k)).Width;
    text.Draw(pic, x, y, u, colour, c.mid(k + 1, 1));
    x += text.Measure(u, c.mid(k + 1, 1)).Width;
    text.Draw(pic, x, y, f, colour, c.mid(k + 2));
}

// The render, step by step as the steps are written.
void Render(const SkinInputs& in, SkinText::TextEngine& text, SkinOutputs& out) {
    // Comes first because the photo size, the button pictures and the menu picture all take their
    // sizes and positions from the layout.
    out.Layout = SkinRenderer::ComputeLayout(in, text);
    const SkinLayout& l = out.Layout;
    const int W = l.Width, H = l.Height, BW = l.ButtonWidth, BH = l.ButtonHeight;
    // The same outputs are reused from run to run; the reset keeps a style without photo from
    // holding on to an earlier one.
    out.ScaledPhoto = QImage();
    if (in.PhotoStyle) {
        if (in.FastScaling)
            CoreGraphics::ResizeBitmap(in.Photo, out.ScaledPhoto, W, H, CoreGraphics::ResizeCacheDirty != 0);
        else
            CoreGraphics::SmoothResize(in.Photo, out.ScaledPhoto, W, H, CoreGraphics::ResizeCacheDirty != 0);
    }
    out.ButtonPics.assign(size_t(l.N), {});
    const FontInfo& f = in.ButtonFont;
    // Automatic buttons have a fixed top margin of 7. Manual ones centre the height of "X",
    // rounded down while it fits: height 22 with text 15 high gives 3.
    const int top = in.AutoSizeButtons ? 7 : (BH - text.Measure(f, QStringLiteral("X")).Height) / 2;
    // Three pictures per button, taken from three cells side by side at row 162 of the template,
    // 32 pixels apart.
    for (int s = 0; s < 3; ++s) {
        const QImage art = NineSlice(in.Template, 32 * s, 162, BW, BH);
        QImage mask;
        if (in.PhotoStyle) mask = NineSlice(in.ButtonMask, 32 * s, 162, BW, BH);
        for (int i = 0; i < l.N; ++i) {
            // The art is shared by all buttons of this state, so each button draws on its own
            // copy. The blend has to be done per button, because each covers a different part of
            // the photo.
            QImage pic = art.copy();
            if (in.PhotoStyle)
                Blend(out.ScaledPhoto, art, mask, pic, l.ButtonPos[size_t(i)].x(),
                      l.ButtonPos[size_t(i)].y());
            QString plain = in.Captions[i];
            plain.remove(QLatin1Char('&'));
            const int mw = text.Measure(f, plain).Width;
            // Alignment 1 is right, 2 is centred, anything else left, with a margin of 11 at the
            // sides. For BW = 240 and text 100 wide, x is 129, 70 or 11.
            int x = f.Alignment == 1 ? BW - mw - 11 : f.Alignment == 2 ? (BW - mw) / 2 : 11;
            int y = top;
            // In the third picture the caption moves one pixel right and down. This happens before
            // the shadow is placed, so the shadow moves with it.
            if (s == 2) {
                ++x;
                ++y;
            }
            // The shadow goes first so that the caption is drawn over it.
            if (in.ButtonShadowDepth > 0)
                Caption(pic, x + in.ButtonShadowDepth, y + in.ButtonShadowDepth, in.Captions[i], f,
                        in.ButtonShadowColor, text);
            Caption(pic, x, y, in.Captions[i], f, f.Color, text);
            ClearFourth(pic);
            out.ButtonPics[size_t(i)][size_t(s)] = pic;
        }
    }
    QImage skin = Compose(in.Template, l);
    if (in.PhotoStyle) {
        const QImage maskLayer = Compose(in.Mask, l);
        // Starts without defined pixels. That is fine only because the skin has the same size, so
        // Blend writes every one of them.
        QImage blended(W, H, QImage::Format_RGB32);
        Blend(out.ScaledPhoto, skin, maskLayer, blended, 0, 0);
        skin = blended;
    }
    // Drawn after the blend, so the mask does not fade the title into the photo.
    if (!in.MyBackground) SkinRenderer::DrawTitle(skin, in, text);
    ClearFourth(skin);
    out.MenuPicture = skin;
}

} // namespace Plain

// ---------------------------------------------------------------------------

// A generated landscape: sky, hills, a sun, some texture; deterministic.
QImage Landscape(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    // The sequence runs on from pixel to pixel with 32-bit wrap-around. A fixed start and a fixed
    // loop order make the picture the same in every run.
    quint32 seed = 12345;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<quint32*>(img.scanLine(y));
        const double fy = double(y) / h;
        for (int x = 0; x < w; ++x) {
            const double fx = double(x) / w;
            seed = seed * 1664525u + 1013904223u;
            // Four bits give 0 to 15, so the noise is -8 to 7. The same value is added to all
            // three channels, which changes brightness more than hue.
            const int noise = int((seed >> 24) & 15) - 8;
            // The skyline as a fraction of the height, between 0.42 and 0.68. Rows count
            // downwards, so a smaller fy is sky.
            const double hill = 0.55 + 0.08 * std::sin(fx * 9.0) + 0.05 * std::sin(fx * 23.0 + 1.0);
            int r, g, b;
            if (fy < hill) {
                r = int(90 + 120 * fy);
                g = int(150 + 80 * fy);
                b = int(235 - 30 * fy);
                const double dx = fx - 0.75, dy = fy - 0.2;
                // The weight 1.8 flattens the disc in relative coordinates: at 800 x 600 it
                // reaches about 51 pixels sideways and 28 up and down.
                if (dx * dx + dy * dy * 1.8 < 0.004) {
                    r = 255;
                    g = 236;
                    b = 160;
                }
            } else {
                r = int(60 + 60 * (1 - fy));
                g = int(110 + 70 * (1 - fy));
                b = int(40 + 20 * fy);
            }
            // Without the clamp, the sun's red of 255 plus noise of 7 would be 262 and spill into
            // the next byte of the pixel.
            r = std::clamp(r + noise, 0, 255);
            g = std::clamp(g + noise, 0, 255);
            b = std::clamp(b + noise, 0, 255);
            line[x] = (quint32(r) << 16) | (quint32(g) << 8) | quint32(b);
        }
    }
    return img;
}

FontInfo WithColour(FontInfo f, quint32 colour) {
    f.Color = colour;
    return f;
}

// Inputs for a built-in style as a new menu has them: fonts, shadow depths
// and text colours of the style, the first preset as menu colour, Auto Adjust.
SkinInputs StyleInputs(int position, const QImage& photo) {
    const Styles::BuiltInStyle& st = Styles::kBuiltIn[size_t(position)];
    SkinInputs in;
    const QImage style = Styles::LoadBuiltInTemplate(position);
    const auto keys = StyleTemplate::ReadKeys(style);
    // The fixed colour is used only when the style's keys cannot be read.
    const quint32 menuColour = keys ? StyleTemplate::ColorValueOf(keys->Presets[0]) : 0x00FF9900u;
    // Recolouring has to come before the font colours, because those are read from the recoloured
    // template. The photo test and the shadow depths use the style as loaded.
    in.Template = Recolour::RecolouredTemplate(style, nullptr, menuColour, true);
    const auto colours = Recolour::KeyFontColours(in.Template).value_or(Recolour::FontColours{});
    in.PhotoStyle = StyleTemplate::IsPhotoStyle(style);
    if (in.PhotoStyle) {
        in.ButtonMask = Styles::LoadBuiltInMask(position);
        in.Mask = SkinRenderer::FadeMask(in.ButtonMask, 100, 100);
        in.Photo = photo;
        in.PhotoAspect = true;
    }
    // Style 17 is the one treated as the user's own background; Plain::Render draws no title for
    // it.
    in.MyBackground = position == 17;
    in.StylePosition = position;
    in.TitleFont = WithColour(Styles::FontInfoOf(st.TitleFont), colours.Title);
    in.TextFont = WithColour(Styles::FontInfoOf(st.TextFont), colours.Text);
    in.ButtonFont = WithColour(Styles::FontInfoOf(st.ButtonFont), colours.Button);
    in.TitleShadowColor = colours.TitleShadow;
    in.ButtonShadowColor = colours.ButtonShadow;
    const Styles::ShadowDepths depths = Styles::ShadowDepthsOf(style);
    in.TitleShadowDepth = depths.Title;
    in.TextShadowDepth = depths.Text;
    in.ButtonShadowDepth = depths.Button;
    in.StyleTitleLeft = st.TitleLeft;
    in.StyleTitleTop = st.TitleTop;
    in.StyleTitleSize = st.TitleFont.Size;
    in.Title = QStringLiteral("My Disc Menu");
    in.DefaultText = QStringLiteral("Welcome to my menu, here you can access the contents of my disc.");
    in.Captions << QStringLiteral("&Close Menu");
    in.Descriptions << QString();
    in.Gap = 8;
    // Selects ResizeBitmap rather than SmoothResize in Plain::Render, so the straightforward side
    // never takes the smooth path here.
    in.FastScaling = true;
    return in;
}

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Needs at least one run, since an empty list has no middle. For an even count it takes the upper
// of the two middle times: 6 runs give the fourth smallest.
template <class F> double Median(int runs, F f) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const auto a = std::chrono::steady_clock::now();
        f();
        t.push_back(Ms(std::chrono::steady_clock::now() - a));
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

bool Same(const SkinOutputs& a, const SkinOutputs& b) {
    // The button counts must match before the loop, which uses the same index for both sides.
    // Layout and scaled photo are not compared.
    if (a.MenuPicture != b.MenuPicture || a.ButtonPics.size() != b.ButtonPics.size()) return false;
    for (size_t i = 0; i < a.ButtonPics.size(); ++i)
        for (size_t s = 0; s < 3; ++s)
            if (a.ButtonPics[i][s] != b.ButtonPics[i][s]) return false;
    return true;
}

// The largest menu: 30 buttons, manual 1024 x 768 (the bars' maximum) with
// buttons that fit, or everything automatic.
SkinInputs Largest(SkinInputs in, bool manual) {
    in.Captions.clear();
    in.Descriptions.clear();
    for (int i = 1; i <= 30; ++i) {
        in.Captions << QStringLiteral("&Button number %1").arg(i);
        in.Descriptions
            << QStringLiteral("Opens item %1 of the disc, with a description long enough to wrap.").arg(i);
    }
    if (manual) {
        in.AutoSizeMenu = false;
        in.ManualMenuWidth = 1024;
        in.ManualMenuHeight = 768;
        in.AutoSizeButtons = false;
        in.ManualButtonWidth = 240;
        // Chosen to fill the height exactly: 92 rows above the buttons, 30 * 22 = 660 for the
        // buttons without gaps, and 16 below make 768.
        in.ManualButtonHeight = 22;
        in.Gap = 0;
    }
    return in;
}

// Returns whether the renderer left the straightforward version's pixels
// (true when not compared).
bool Measure(const char* label, const SkinInputs& in, int runs, bool compare) {
    SkinText::QtTextEngine text;
    SkinOutputs fast, plain;
    CoreGraphics::ResizeCacheDirty = 1;
    SkinRenderer::RenderSkin(in, text, fast); // warm up fonts and planes
    const double tFast = Median(runs, [&] { SkinRenderer::RenderSkin(in, text, fast); });
    std::printf("%-44s %4d x %-4d  RenderSkin %8.2f ms", label, fast.Layout.Width, fast.Layout.Height, tFast);
    bool same = true;
    if (compare) {
        // An untimed first run here too, so that both sides are measured warm. The ratio printed
        // below is under 1 when RenderSkin is the faster one.
        Plain::Render(in, text, plain);
        const double tPlain = Median(runs, [&] { Plain::Render(in, text, plain); });
        same = Same(fast, plain);
        std::printf("   straightforward %8.2f ms   ratio %.2f   pixels %s", tPlain, tFast / tPlain,
                    same ? "identical" : "DIFFER");
    }
    std::printf("\n");
    return same;
}

void ContactSheet(const QString& path) {
    const QImage photo = Landscape(800, 600);
    SkinText::QtTextEngine text;
    std::vector<QImage> menus;
    for (int p = 0; p < Styles::kBuiltInCount; ++p) {
        const SkinInputs in = StyleInputs(p, photo);
        SkinOutputs out;
        SkinRenderer::RenderSkin(in, text, out);
        // The design surface: background, text label and its shadow, box, buttons.
        QImage menu = out.MenuPicture.convertToFormat(QImage::Format_RGB32);
        QPainter painter(&menu);
        const QFont textFont = SkinText::QtFont(in.TextFont);
        painter.setFont(textFont);
        // Font colours hold red in the lowest byte, unlike the pixel words above, which hold blue
        // there. 0x00FF9900 becomes red 0, green 153, blue 255.
        auto colour = [](quint32 c) {
            return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        };
        if (in.TextShadowDepth > 0) {
            const auto keys = Recolour::KeyFontColours(in.Template);
            painter.setPen(colour(keys ? keys->TextShadow : 0));
            painter.drawText(out.TextShadowBounds, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                             in.DefaultText);
        }
        painter.setPen(colour(in.TextFont.Color));
        painter.drawText(out.TextLabelBounds, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                         in.DefaultText);
        if (out.BoxShown) painter.drawImage(out.BoxBounds.topLeft(), out.BoxCells[0]);
        for (size_t i = 0; i < out.ButtonPics.size(); ++i)
            painter.drawImage(out.Layout.ButtonPos[i], out.ButtonPics[i][0]);
        // Drawing has to be finished before the image is copied into the list.
        painter.end();
        menus.push_back(menu);
    }
    // Columns as wide as the widest menu, each row as high as its highest.
    const int cols = 6, pad = 16, labelH = 22;
    // Rounds up, so a partly filled last row counts: 20 menus need 4 rows.
    const int rows = (int(menus.size()) + cols - 1) / cols;
    int cellW = 0;
    // One entry more than there are rows: the last one is where the next row would start, and so
    // the height of the sheet.
    std::vector<int> rowTop(size_t(rows) + 1, pad);
    for (size_t i = 0; i < menus.size(); ++i) cellW = std::max(cellW, menus[i].width());
    for (int r = 0; r < rows; ++r) {
        int h = 0;
        for (int c = 0; c < cols && r * cols + c < int(menus.size()); ++c)
            h = std::max(h, menus[size_t(r * cols + c)].height());
        rowTop[size_t(r) + 1] = rowTop[size_t(r)] + labelH + h + pad;
    }
    QImage sheet(cols * (cellW + pad) + pad, rowTop.back(), QImage::Format_RGB32);
    sheet.fill(QColor(236, 236, 236));
    QPainter painter(&sheet);
    FontInfo labelFont;
    labelFont.Name = QStringLiteral("Arial");
    labelFont.Size = 10;
    labelFont.Bold = true;
    painter.setFont(SkinText::QtFont(labelFont));
    for (size_t i = 0; i < menus.size(); ++i) {
        const int x = pad + int(i % cols) * (cellW + pad), y = rowTop[i / cols];
        painter.setPen(Qt::black);
        painter.drawText(QRect(x, y, cellW, labelH), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromLatin1(Styles::kBuiltIn[i].Name));
        // A grey shadow 4 pixels to the right and below, painted before the menu so that only its
        // edge shows. It fits into the padding of 16.
        painter.fillRect(QRect(x + 4, y + labelH + 4, menus[i].width(), menus[i].height()),
                         QColor(160, 160, 160));
        painter.drawImage(QPoint(x, y + labelH), menus[i]);
    }
    painter.end();
    if (sheet.save(path))
        std::printf("contact sheet written to %s (%d x %d)\n", qPrintable(path), sheet.width(),
                    sheet.height());
    else
        std::printf("could not write %s\n", qPrintable(path));
}

} // namespace

int main(int argc, char** argv) {
    // Must be set before the application object is created, which picks the platform. A platform
    // already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int runs = 7;
    QString sheet;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        // An option without a value after it is ignored. Text that is not a number converts to 0
        // and is raised to 1, which Median needs.
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--contact-sheet") && i + 1 < args.size())
            sheet = args[++i];
    }
    // Tries one style picture before the long work starts and ends with exit code 1 when it cannot
    // be loaded.
    if (Styles::LoadBuiltInTemplate(0).isNull()) {
        std::printf("the built-in style pictures are missing\n");
        return 1;
    }
    const QImage bigPhoto = Landscape(3264, 2448);
    const SkinInputs photo = StyleInputs(11, bigPhoto); // "MyPhoto Smooth"
    const SkinInputs plain = StyleInputs(5, QImage());  // "XP Style"
    std::printf("median of %d runs; times are figures only (no speed goal)\n", runs);
    bool same = Measure("photo style, 30 buttons, 1024 x 768", Largest(photo, true), runs, true);
    // Measure stands before "&& same" so that it still runs, and prints its times, after an
    // earlier case has differed.
    same = Measure("photo style, 30 buttons, automatic size", Largest(photo, false), runs, true) && same;
    same = Measure("no photo, 30 buttons, 1024 x 768", Largest(plain, true), runs, true) && same;
    same = Measure("no photo, 30 buttons, automatic size", Largest(plain, false), runs, true) && same;
    // Timed only: without a comparison the result is always true, so it is not used.
    Measure("no photo, new menu (1 button)", plain, runs, false);
    std::printf("goal: the renderer's pixels identical to the straightforward version's: %s\n",
                same ? "met" : "NOT MET");
    // Written even when the goal is not met, and a failed save leaves the exit code alone: 0 for
    // identical pixels, 2 for a difference.
    if (!sheet.isEmpty()) ContactSheet(sheet);
    return same ? 0 : 2;
}
