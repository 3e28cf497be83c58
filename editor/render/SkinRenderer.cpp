// The skin renderer's core (see SkinRenderer.h): layout arithmetic, the frame
// composition, the button pictures with their captions, the box cells, the
// title and the photo mask fades. Every piece copy goes through
// CoreGraphics::StretchCopy and every photo blend through
// CoreGraphics::AlphaBlendImage, so the renderer, the button designer's
// sample and the tests agree on the pixels.
//
// Work that the straightforward order of steps would repeat is done once: a
// style without photo cuts each state's art once for all buttons, the mask
// cells are cut once per state, and a photo blend reads only the part of the
// photo behind the button.
#include "editor/render/SkinRenderer.h"

#include "editor/render/CoreGraphics.h"
#include "editor/render/StyleTemplate.h"
#include "menudoc/BmpArray.h"

#include <algorithm>

namespace SkinRenderer {

namespace {

using CoreGraphics::Rect;
using SkinText::TextEngine;

// White as the composition starts from it; the fourth byte carries nothing
// and is 0 in every word the renderer leaves.
constexpr QRgb kWhite = 0x00FFFFFFu;

// Most lines the accessory text is counted to.
constexpr int kLineCap = 200;

QImage NewPicture(int w, int h) {
    if (w < 1 || h < 1) return QImage();
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kWhite);
    return img;
}

// Clears the fourth byte of every word: text drawn by Qt and pieces copied
// from pictures loaded by Qt carry 0xFF there, blends carry 0; what is stored
// must not depend on which step wrote a pixel.
void ClearFourthByte(QImage& img) {
    if (img.isNull()) return;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) line[x] &= 0x00FFFFFFu;
    }
}

int Width(TextEngine& text, const FontInfo& font, const QString& s) {
    return text.Measure(font, s).Width;
}
int Height(TextEngine& text, const FontInfo& font, const QString& s) {
    return text.Measure(font, s).Height;
}

// The line count of the widest accessory text: one line plus one per CR (to
// the cap), then word wrapping into `width` pixels while the count is below
// the cap. CR and LF are ordinary characters for the wrapping.
int CountTextLines(const QString& x, int width, TextEngine& text, const FontInfo& font) {
    int count = 1;
    for (QChar c : x) {
        if (count >= kLineCap) break;
        if (c == QLatin1Char('\r')) ++count;
    }
    QString rest = x;
    QString line;
    int words = 0;
    while (count < kLineCap) {
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        QString word;
        if (blank < 0) {
            if (rest.isEmpty() || line.isEmpty()) break;
            line += rest;
            rest.clear();
        } else {
            word = rest.left(blank);
        }
        if (Width(text, font, line + word) > width && words > 0) {
            ++count;
            line.clear();
            words = 0;
            continue; // the word stays and is tried on the new line
        }
        if (blank >= 0) {
            line += word + QLatin1Char(' ');
            rest.remove(0, blank + 1);
        }
        ++words;
    }
    return count;
}

} // namespace

SkinLayout ComputeLayout(const SkinInputs& in, TextEngine& text) {
    SkinLayout lay;
    lay.N = int(in.Captions.size());
    lay.Gap = in.Gap;
    const int n = lay.N;
    const int g = in.Gap;

    // Button size.
    if (in.AutoSizeButtons) {
        int widest = 0;
        for (const QString& caption : in.Captions) {
            const int w = Width(text, in.ButtonFont, caption);
            if (w > widest) widest = w;
        }
        const int c = Height(text, in.ButtonFont, n > 0 ? in.Captions.front() : QString());
        lay.ButtonWidth = widest + 22;
        lay.ButtonHeight = c + 14;
    } else {
        lay.ButtonWidth = in.ManualButtonWidth;
        lay.ButtonHeight = in.ManualButtonHeight;
    }
    const int bw = lay.ButtonWidth;
    const int bh = lay.ButtonHeight;

    // Menu size.
    if (in.AutoSizeMenu) {
        const int wt = Width(text, in.TitleFont, in.Title);
        int t = wt + 128 - (bw + 104);
        if (t <= 128) t = 128;

        QString widestText = in.DefaultText;
        int l = Width(text, in.TextFont, in.DefaultText);
        for (const QString& d : in.Descriptions) {
            const int w = Width(text, in.TextFont, d);
            if (w > l) {
                l = w;
                widestText = d;
            }
        }
        const int a = std::max(1, Height(text, in.TextFont, QStringLiteral("A")));
        // Not even one line beside the buttons would make k 0; count it as 1.
        const int k = std::max(1, ((bh + g) * n) / a);
        const double r = double(l) / double(k);
        if (r > t) t = 256;
        if (r > t) t = 384;

        int w = t + bw + 72;
        lay.TextLines = CountTextLines(widestText, t - 15, text, in.TextFont);
        const int f = Height(text, in.TextFont, QStringLiteral("X"));
        const int need = f * (lay.TextLines + 1) + 40;
        int h = std::max((bh + g) * n, need) + 109;

        if (in.PhotoAspect && in.Photo.width() > 0 && in.Photo.height() > 0) {
            const long double pw = in.Photo.width();
            const long double ph = in.Photo.height();
            if (static_cast<long double>(w) / h > pw / ph) {
                h = int(static_cast<long double>(qint64(w) * in.Photo.height()) / pw);
            } else {
                w = int(static_cast<long double>(qint64(h) * in.Photo.width()) / ph);
                t = w - bw - 72;
            }
        }
        lay.TextWidth = t;
        lay.Width = w;
        lay.Height = h;
    } else {
        lay.Width = in.ManualMenuWidth;
        lay.Height = in.ManualMenuHeight;
        lay.TextWidth = lay.Width - bw - 72;
    }

    lay.ButtonPos.reserve(size_t(n));
    for (int i = 0; i < n; ++i) lay.ButtonPos.emplace_back(lay.TextWidth + 52, 92 + i * (bh + g));
    return lay;
}

QImage ComposePass(const QImage& source, const SkinLayout& lay) {
    QImage pic = NewPicture(lay.Width, lay.Height);
    if (pic.isNull()) return pic;
    const int W = lay.Width, H = lay.Height, T = lay.TextWidth;
    const int BH = lay.ButtonHeight, G = lay.Gap, N = lay.N;
    auto copy = [&](Rect dest, Rect src) { CoreGraphics::StretchCopy(pic, dest, source, src); };

    // Title band.
    copy({8, 0, W - 8, 76}, {64, 0, 72, 76});
    copy({0, 0, 64, 76}, {0, 0, 64, 76});
    copy({W - 64, 0, W, 76}, {72, 0, 136, 76});
    // Text panel.
    copy({33, 76, T, 117}, {33, 76, 46, 117});
    copy({33, H - 33, T, H}, {33, 129, 46, 162});
    copy({0, 117, 33, H - 33}, {0, 117, 33, 129});
    copy({T, 117, T + 33, H - 33}, {46, 117, 79, 129});
    copy({33, 117, T, H - 33}, {33, 117, 46, 129});
    copy({0, 76, 33, 117}, {0, 76, 33, 117});
    copy({0, H - 33, 33, H}, {0, 129, 33, 162});
    copy({T, 76, T + 33, 117}, {46, 76, 79, 117});
    copy({T, H - 33, T + 33, H}, {46, 129, 79, 162});
    // Button column, top.
    copy({T + 57, 76, W - 24, 92}, {103, 76, 112, 92});
    copy({T + 33, 76, T + 57, 92}, {79, 76, 103, 92});
    copy({W - 24, 76, W, 92}, {112, 76, 136, 92});
    // One row per button, a gap row between two buttons.
    for (int i = 1; i <= N; ++i) {
        const int y = 92 + (i - 1) * (BH + G);
        copy({T + 57, y, W - 24, y + BH}, {103, 92, 112, 124});
        copy({T + 33, y, T + 57, y + BH}, {79, 92, 103, 124});
        copy({W - 24, y, W, y + BH}, {112, 92, 136, 124});
        if (i < N) {
            copy({T + 57, y + BH, W - 24, y + BH + G}, {103, 124, 112, 140});
            copy({T + 33, y + BH, T + 57, y + BH + G}, {79, 124, 103, 140});
            copy({W - 24, y + BH, W, y + BH + G}, {112, 124, 136, 140});
        }
    }
    // Filler under the last button, then the bottom.
    const int e = 92 + N * (BH + G) - G;
    copy({T + 57, e, W - 24, H - 16}, {103, 140, 112, 146});
    copy({T + 33, e, T + 57, H - 16}, {79, 140, 103, 146});
    copy({W - 24, e, W, H - 16}, {112, 140, 136, 146});
    copy({T + 57, H - 16, W - 24, H}, {103, 146, 112, 162});
    copy({T + 33, H - 16, T + 57, H}, {79, 146, 103, 162});
    copy({W - 24, H - 16, W, H}, {112, 146, 136, 162});
    return pic;
}

QImage NineSlice(const QImage& source, int cellLeft, int cellTop, int w, int h) {
    QImage pic = NewPicture(w, h);
    if (pic.isNull()) return pic;
    const int c = cellLeft, r = cellTop;
    auto copy = [&](Rect src, Rect dest) { CoreGraphics::StretchCopy(pic, dest, source, src); };
    copy({c + 11, r + 11, c + 21, r + 21}, {11, 5, w - 11, h - 4});  // middle
    copy({c + 11, r, c + 21, r + 11}, {11, 0, w - 10, 11});          // top edge
    copy({c + 11, r + 21, c + 21, r + 32}, {11, h - 11, w - 10, h}); // bottom edge
    copy({c, r + 11, c + 11, r + 21}, {0, 10, 11, h - 10});          // left edge
    copy({c + 21, r + 11, c + 32, r + 21}, {w - 11, 10, w, h - 10}); // right edge
    copy({c, r, c + 11, r + 11}, {0, 0, 11, 11});                    // top-left corner
    copy({c + 21, r, c + 32, r + 11}, {w - 11, 0, w, 11});           // top-right corner
    copy({c, r + 21, c + 11, r + 32}, {0, h - 11, 11, h});           // bottom-left corner
    copy({c + 21, r + 21, c + 32, r + 32}, {w - 11, h - 11, w, h});  // bottom-right corner
    return pic;
}

namespace {

// Draws a caption with its shortcut letter at (x, y): the text before the
// first "&", the letter after it underlined, then the rest; each piece starts
// where the previous one's width ends.
void DrawCaption(QImage& pic, int x, int y, const QString& caption, const FontInfo& font, quint32 colour,
                 TextEngine& text) {
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    if (amp < 0) {
        text.Draw(pic, x, y, font, colour, caption);
        return;
    }
    const QString before = caption.left(amp);
    const QString letter = caption.mid(amp + 1, 1);
    const QString after = caption.mid(amp + 2);
    FontInfo underlined = font;
    underlined.Underline = true;
    text.Draw(pic, x, y, font, colour, before);
    x += Width(text, font, before);
    text.Draw(pic, x, y, underlined, colour, letter);
    x += Width(text, underlined, letter);
    text.Draw(pic, x, y, font, colour, after);
}

} // namespace

std::vector<std::array<QImage, 3>> CreateSkinBtns(const SkinInputs& in, const SkinLayout& lay,
                                                  const QImage& scaledPhoto, TextEngine& text) {
    const int n = lay.N;
    const int bw = lay.ButtonWidth, bh = lay.ButtonHeight;
    std::vector<std::array<QImage, 3>> pics(size_t(std::max(0, n)));
    if (bw < 1 || bh < 1) return pics;

    const FontInfo& font = in.ButtonFont;
    const int d = in.ButtonShadowDepth;
    const int textTop = in.AutoSizeButtons ? 7 : (bh - Height(text, font, QStringLiteral("X"))) / 2;

    // Alignment widths leave out every "&".
    std::vector<int> alignWidth(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        QString plain = in.Captions[i];
        plain.remove(QLatin1Char('&'));
        alignWidth[size_t(i)] = Width(text, font, plain);
    }

    for (int s = 0; s < 3; ++s) {
        const QImage art = NineSlice(in.Template, 32 * s, StyleTemplate::kButtonBandTop, bw, bh);
        QImage mask;
        if (in.PhotoStyle) mask = NineSlice(in.ButtonMask, 32 * s, StyleTemplate::kButtonBandTop, bw, bh);
        for (int i = 0; i < n; ++i) {
            QImage pic;
            if (in.PhotoStyle) {
                pic = QImage(bw, bh, QImage::Format_RGB32);
                CoreGraphics::AlphaBlendImage(scaledPhoto, art, mask, pic, lay.ButtonPos[size_t(i)].x(),
                                              lay.ButtonPos[size_t(i)].y());
            } else {
                pic = art.copy();
            }
            int x = 11;
            if (font.Alignment == 1)
                x = bw - alignWidth[size_t(i)] - 11;
            else if (font.Alignment == 2)
                x = (bw - alignWidth[size_t(i)]) / 2;
            int y = textTop;
            if (s == 2) {
                ++x;
                ++y;
            }
            const QString& caption = in.Captions[i];
            if (d > 0) DrawCaption(pic, x + d, y + d, caption, font, in.ButtonShadowColor, text);
            DrawCaption(pic, x, y, caption, font, font.Color, text);
            ClearFourthByte(pic);
            pics[size_t(i)][size_t(s)] = pic;
        }
    }
    return pics;
}

QRect DrawTitle(QImage& picture, const SkinInputs& in, TextEngine& text) {
    const SkinText::TextExtent e = text.Measure(in.TitleFont, in.Title);
    const int w = picture.width();
    int x;
    if (in.TitleFont.Alignment == 2)
        x = (w - e.Width) / 2;
    else if (in.TitleFont.Alignment == 1)
        x = w - e.Width - 36;
    else
        x = in.StyleTitleLeft;
    const int y = in.TitleFont.Size != in.StyleTitleSize ? (76 - e.Height) / 2 : in.StyleTitleTop;
    const int d = in.TitleShadowDepth;
    if (d > 0) text.Draw(picture, x + d, y + d, in.TitleFont, in.TitleShadowColor, in.Title);
    text.Draw(picture, x, y, in.TitleFont, in.TitleFont.Color, in.Title);
    return QRect(x - 4, y - 2, e.Width + 8, e.Height + 4);
}

QImage FadeMask(const QImage& styleMask, int textVisibility, int titleVisibility) {
    if (styleMask.isNull()) return QImage();
    QImage out = styleMask.convertToFormat(QImage::Format_RGB32);
    auto fade = [&out](int left, int top, int right, int bottom, int visibility) {
        const float f = float(visibility) / 100.0f;
        quint8 table[256];
        for (int b = 0; b < 256; ++b) {
            const float v = float(b) * f;
            table[b] = quint8(std::clamp(int(v), 0, 255));
        }
        const int x0 = std::max(0, left), x1 = std::min(out.width(), right);
        const int y0 = std::max(0, top), y1 = std::min(out.height(), bottom);
        for (int y = y0; y < y1; ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = x0; x < x1; ++x) {
                const QRgb p = line[x];
                line[x] = QRgb(table[p & 0xFF]) | (QRgb(table[(p >> 8) & 0xFF]) << 8) |
                          (QRgb(table[(p >> 16) & 0xFF]) << 16);
            }
        }
    };
    fade(12, 76, 79, 150, textVisibility);
    fade(12, 12, 124, 76, titleVisibility);
    return out;
}

void PutCell(QImage& target, const QImage& cell) {
    if (target.isNull() || cell.isNull()) return;
    if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32)
        target = target.convertToFormat(QImage::Format_RGB32);
    const QImage src = cell.convertToFormat(target.format());
    const int w = std::min(target.width(), src.width());
    const int h = std::min(target.height(), src.height());
    for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(src.constScanLine(y)), w,
                    reinterpret_cast<QRgb*>(target.scanLine(y)));
}

bool FitsPlayer(const SkinLayout& layout) {
    const auto fits = [](qint64 w, qint64 h) { return w <= BmpArrays::kMaxSide && h <= BmpArrays::kMaxSide; };
    if (!fits(layout.Width, layout.Height) || !fits(layout.ButtonWidth, layout.ButtonHeight)) return false;
    const qint64 area = qint64(std::max(layout.Width, 0)) * std::max(layout.Height, 0) +
                        3 * qint64(std::max(layout.N, 0)) * std::max(layout.ButtonWidth, 0) *
                            std::max(layout.ButtonHeight, 0) +
                        3 * qint64(StyleTemplate::kBoxWidth) * StyleTemplate::kBoxHeight;
    return area <= BmpArrays::kMaxFileArea;
}

void RenderSkin(const SkinInputs& in, TextEngine& text, SkinOutputs& out, const SkinLayout* layout) {
    out.Layout = layout ? *layout : ComputeLayout(in, text);
    const SkinLayout& lay = out.Layout;
    const int W = lay.Width, H = lay.Height, T = lay.TextWidth;

    out.TextLabelBounds = QRect(24, 109, T - 15, H - 135);
    out.TextShadowBounds = out.TextLabelBounds.translated(in.TextShadowDepth, in.TextShadowDepth);
    out.MenuBackBounds = QRect(4, 4, W, H);
    out.MenuShadowBounds = QRect(8, 8, W, H);

    // The photo at the menu size, shared by the background and the buttons.
    out.ScaledPhoto = QImage();
    if (in.PhotoStyle && W > 0 && H > 0) {
        if (in.FastScaling)
            CoreGraphics::ResizeBitmap(in.Photo, out.ScaledPhoto, W, H, CoreGraphics::ResizeCacheDirty != 0);
        else
            CoreGraphics::SmoothResize(in.Photo, out.ScaledPhoto, W, H, CoreGraphics::ResizeCacheDirty != 0);
    }

    out.ButtonPics = CreateSkinBtns(in, lay, out.ScaledPhoto, text);

    // Minimise/close box: photo styles show none and keep slot 31 as it is.
    out.BoxShown = !in.PhotoStyle;
    out.BoxBounds = QRect(W - 22, 5, StyleTemplate::kBoxWidth, StyleTemplate::kBoxHeight);
    for (int i = 0; i < 3; ++i) {
        out.BoxCells[size_t(i)] = QImage();
        if (!out.BoxShown) continue;
        QImage cell = NewPicture(StyleTemplate::kBoxWidth, StyleTemplate::kBoxHeight);
        const StyleTemplate::Rect src = StyleTemplate::BoxCell(i);
        CoreGraphics::StretchCopy(cell, Rect(0, 0, cell.width(), cell.height()), in.Template, src);
        ClearFourthByte(cell);
        out.BoxCells[size_t(i)] = cell;
    }

    // Background: one pass, or for a photo style the frame and its mask
    // blended over the photo.
    QImage skin = ComposePass(in.Template, lay);
    if (in.PhotoStyle && !skin.isNull()) {
        const QImage maskLayer = ComposePass(in.Mask, lay);
        QImage blended(W, H, QImage::Format_RGB32);
        CoreGraphics::AlphaBlendImage(out.ScaledPhoto, skin, maskLayer, blended, 0, 0);
        skin = blended;
    }
    out.TitleDrawn = false;
    if (!in.MyBackground && !skin.isNull()) {
        out.TitleSelBounds = DrawTitle(skin, in, text);
        out.TitleDrawn = true;
    }
    ClearFourthByte(skin);
    out.MenuPicture = skin;
}

} // namespace SkinRenderer
