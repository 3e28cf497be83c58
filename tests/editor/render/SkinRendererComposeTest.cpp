// Background composition, box cells, photo blend, title and mask fades of the
// skin renderer. The test template is a "coordinate" picture: each pixel
// word holds its own column in the green byte and its row in the blue byte
// (red 0x40), so every composed pixel tells which template pixel it came
// from.
#include "editor/render/CoreGraphics.h"
#include "editor/render/SkinRenderer.h"

#include <gtest/gtest.h>

using SkinRenderer::SkinInputs;
using SkinRenderer::SkinOutputs;

namespace {

constexpr QRgb kWhite = 0x00FFFFFFu;

QImage CoordinateTemplate(int w = 136, int h = 194) {
    QImage t(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.setPixel(x, y, 0x400000u | (quint32(x) << 8) | quint32(y));
    return t;
}

QImage Flat(int w, int h, QRgb word) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(word);
    return img;
}

// Source column / row a composed pixel came from; -1 when not from the
// template.
int SrcX(const QImage& img, int x, int y) {
    const QRgb p = img.pixel(x, y) & 0xFFFFFFu;
    return (p >> 16) == 0x40 ? int((p >> 8) & 0xFF) : -1;
}
int SrcY(const QImage& img, int x, int y) {
    const QRgb p = img.pixel(x, y) & 0xFFFFFFu;
    return (p >> 16) == 0x40 ? int(p & 0xFF) : -1;
}

FontInfo Font(int size) {
    FontInfo f;
    f.Size = size;
    return f;
}

SkinInputs Inputs(int n, int gap) {
    SkinInputs in;
    for (int i = 1; i <= n; ++i) {
        in.Captions << QStringLiteral("B%1").arg(i);
        in.Descriptions << QString();
    }
    in.Gap = gap;
    in.TitleFont = Font(10);
    in.TextFont = Font(10);
    in.ButtonFont = Font(10);
    in.AutoSizeButtons = false;
    in.ManualButtonWidth = 100;
    in.ManualButtonHeight = 27;
    in.Template = CoordinateTemplate();
    in.MyBackground = true; // no title unless a test wants one
    return in;
}

SkinOutputs Render(const SkinInputs& in) {
    SkinText::FakeTextEngine fake;
    SkinOutputs out;
    SkinRenderer::RenderSkin(in, fake, out);
    return out;
}

} // namespace

TEST(SkinCompose, CornersAreCopiedOneToOne) {
    const SkinOutputs out = Render(Inputs(3, 8));
    const QImage& m = out.MenuPicture;
    const int W = out.Layout.Width, H = out.Layout.Height, T = out.Layout.TextWidth;
    ASSERT_EQ(m.size(), QSize(W, H));
    for (int y = 0; y < 76; ++y) {
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(SrcX(m, x, y), x) << x << "," << y; // title left corner
            ASSERT_EQ(SrcY(m, x, y), y);
            ASSERT_EQ(SrcX(m, W - 64 + x, y), 72 + x); // title right corner
            ASSERT_EQ(SrcY(m, W - 64 + x, y), y);
        }
    }
    for (int y = 0; y < 33; ++y) {
        for (int x = 0; x < 33; ++x) {
            ASSERT_EQ(SrcX(m, x, H - 33 + y), x); // text panel bottom-left
            ASSERT_EQ(SrcY(m, x, H - 33 + y), 129 + y);
            ASSERT_EQ(SrcX(m, T + x, H - 33 + y), 46 + x); // text panel bottom-right
            ASSERT_EQ(SrcY(m, T + x, H - 33 + y), 129 + y);
        }
    }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            ASSERT_EQ(SrcX(m, W - 24 + x, H - 16 + y), 112 + x); // button column bottom-right
            ASSERT_EQ(SrcY(m, W - 24 + x, H - 16 + y), 146 + y);
        }
}

// Down the button column's middle strip: the top band, a button row per
// button, a gap row only between two buttons, the filler under the last
// button and the bottom.
TEST(SkinCompose, ButtonColumnBands) {
    for (int gap : {0, 8}) {
        for (int n : {1, 4}) {
            SCOPED_TRACE(testing::Message() << "gap " << gap << " buttons " << n);
            const SkinOutputs out = Render(Inputs(n, gap));
            const QImage& m = out.MenuPicture;
            const int H = out.Layout.Height, x = out.Layout.TextWidth + 60, BH = 27;
            const int e = 92 + n * (BH + gap) - gap;
            for (int y = 76; y < H; ++y) {
                const int sy = SrcY(m, x, y);
                int lo, hi; // expected source rows [lo, hi)
                if (y < 92) {
                    lo = y;
                    hi = y + 1;
                } else if (y >= H - 16) {
                    lo = 146 + (y - (H - 16));
                    hi = lo + 1;
                } else if (y >= e) {
                    lo = 140;
                    hi = 146;
                } else {
                    const int inStep = (y - 92) % (BH + gap);
                    if (inStep < BH) {
                        lo = 92;
                        hi = 124;
                    } else {
                        lo = 124;
                        hi = 140;
                    }
                }
                ASSERT_GE(sy, lo) << "row " << y;
                ASSERT_LT(sy, hi) << "row " << y;
                ASSERT_GE(SrcX(m, x, y), 103);
                ASSERT_LT(SrcX(m, x, y), 112);
            }
        }
    }
}

TEST(SkinCompose, ButtonsAndLabelsArePlacedByTheLayout) {
    SkinInputs in = Inputs(3, 8);
    in.TextShadowDepth = 2;
    const SkinOutputs out = Render(in);
    const int T = out.Layout.TextWidth, W = out.Layout.Width, H = out.Layout.Height;
    EXPECT_EQ(out.Layout.ButtonPos[2], QPoint(T + 52, 92 + 2 * 35));
    EXPECT_EQ(out.TextLabelBounds, QRect(24, 109, T - 15, H - 135));
    EXPECT_EQ(out.TextShadowBounds, QRect(26, 111, T - 15, H - 135));
    EXPECT_EQ(out.MenuBackBounds, QRect(4, 4, W, H));
    EXPECT_EQ(out.MenuShadowBounds, QRect(8, 8, W, H));
    EXPECT_EQ(out.BoxBounds, QRect(W - 22, 5, 17, 9));
    ASSERT_EQ(out.ButtonPics.size(), 3u);
    for (const auto& pics : out.ButtonPics)
        for (const QImage& p : pics) EXPECT_EQ(p.size(), QSize(100, 27));
}

TEST(SkinCompose, BoxCellsComeFromTheTemplateUnlessPhotoStyle) {
    SkinOutputs out = Render(Inputs(1, 8));
    ASSERT_TRUE(out.BoxShown);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(out.BoxCells[i].size(), QSize(17, 9));
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 17; ++x) {
                ASSERT_EQ(SrcX(out.BoxCells[i], x, y), 96 + x);
                ASSERT_EQ(SrcY(out.BoxCells[i], x, y), 162 + 9 * i + y);
            }
    }
    // PutCell fills the top-left corner of slot 31's 21 x 9 pictures only.
    QImage slot = Flat(21, 9, 0x123456);
    SkinRenderer::PutCell(slot, out.BoxCells[2]);
    EXPECT_EQ(SrcX(slot, 16, 8), 112);
    EXPECT_EQ(slot.pixel(17, 0) & 0xFFFFFFu, 0x123456u);

    SkinInputs photo = Inputs(1, 8);
    photo.PhotoStyle = true;
    photo.Photo = Flat(50, 50, 0x000000);
    photo.Mask = Flat(136, 194, 0);
    photo.ButtonMask = Flat(136, 194, 0);
    out = Render(photo);
    EXPECT_FALSE(out.BoxShown);
    for (const QImage& cell : out.BoxCells) EXPECT_TRUE(cell.isNull());
}

TEST(SkinCompose, PhotoStyleBlendsFrameOverPhotoThroughMask) {
    SkinInputs in = Inputs(2, 8);
    in.PhotoStyle = true;
    in.FastScaling = true;
    in.Photo = Flat(40, 30, 0x00336699);
    in.ButtonMask = Flat(136, 194, 0x00FFFFFF);

    // A black mask shows the photo everywhere, a white one the frame.
    in.Mask = Flat(136, 194, 0);
    SkinOutputs out = Render(in);
    ASSERT_EQ(out.ScaledPhoto.size(), QSize(out.Layout.Width, out.Layout.Height));
    for (int y = 0; y < out.MenuPicture.height(); y += 7)
        for (int x = 0; x < out.MenuPicture.width(); x += 5)
            ASSERT_EQ(out.MenuPicture.pixel(x, y) & 0xFFFFFFu, 0x336699u);

    in.Mask = Flat(136, 194, 0x00FFFFFF);
    out = Render(in);
    const SkinOutputs plain = Render(Inputs(2, 8));
    ASSERT_EQ(out.MenuPicture, plain.MenuPicture);

    // A mask picture of the template layout: white in the title band, black
    // below. The band is the frame, the rest the photo.
    QImage mask = Flat(136, 194, 0);
    for (int y = 0; y < 76; ++y)
        for (int x = 0; x < 136; ++x) mask.setPixel(x, y, 0xFFFFFFu);
    in.Mask = mask;
    out = Render(in);
    EXPECT_EQ(SrcX(out.MenuPicture, 10, 10), 10);
    EXPECT_EQ(out.MenuPicture.pixel(10, 100) & 0xFFFFFFu, 0x336699u);
}

TEST(SkinCompose, PhotoButtonsShowTheirOwnPartOfThePhoto) {
    SkinInputs in = Inputs(2, 8);
    in.PhotoStyle = true;
    in.FastScaling = true;
    // A photo that changes from row to row, at the size the menu will have.
    const SkinOutputs probe = Render(Inputs(2, 8));
    QImage photo(probe.Layout.Width, probe.Layout.Height, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, quint32(y & 0xFF));
    in.Photo = photo;
    in.Mask = Flat(136, 194, 0);
    in.ButtonMask = Flat(136, 194, 0); // black cells: the photo shows through the whole button
    const SkinOutputs out = Render(in);
    const QImage& b1 = out.ButtonPics[0][0];
    const QImage& b2 = out.ButtonPics[1][0];
    EXPECT_NE(b1, b2);
    // Away from the caption cell (fake text fills it), pixel (90, 20) of
    // button i is photo pixel (Left + 90, Top + 20).
    for (int i = 0; i < 2; ++i) {
        const QPoint pos = out.Layout.ButtonPos[i];
        EXPECT_EQ(out.ButtonPics[i][0].pixel(90, 20) & 0xFFFFFFu,
                  photo.pixel(pos.x() + 90, pos.y() + 20) & 0xFFFFFFu);
    }
}

TEST(SkinCompose, ReversedAndClippedPiecesStayInBounds) {
    // A manual menu narrower than the text panel corners and lower than the
    // buttons: reversed destination rectangles, buttons below the picture.
    SkinInputs in = Inputs(5, 8);
    in.AutoSizeMenu = false;
    in.ManualMenuWidth = 80;
    in.ManualMenuHeight = 60;
    SkinOutputs out = Render(in);
    EXPECT_EQ(out.MenuPicture.size(), QSize(80, 60));
    EXPECT_EQ(out.TextLabelBounds.width(), 80 - 100 - 72 - 15);
    // The right title corner, drawn last, covers the left corner's right part.
    EXPECT_EQ(SrcX(out.MenuPicture, 79, 0), 135);
    EXPECT_EQ(SrcX(out.MenuPicture, 16, 0), 72);

    // The same with a photo: the buttons' blends start left of the photo and
    // reach below it; the missing photo counts as black.
    {
        SkinInputs photo = in;
        photo.PhotoStyle = true;
        photo.Photo = Flat(30, 30, 0x00FFFFFF);
        photo.Mask = Flat(136, 194, 0);
        photo.ButtonMask = Flat(136, 194, 0);
        const SkinOutputs p = Render(photo);
        ASSERT_EQ(p.Layout.ButtonPos[4], QPoint(-40, 92 + 4 * 35));
        EXPECT_EQ(p.ButtonPics[4][0].pixel(60, 20) & 0xFFFFFFu, 0u);
        EXPECT_EQ(p.ButtonPics[0][0].pixel(0, 0) & 0xFFFFFFu, 0u);
    }

    // T below 33: the text panel middle runs from 33 back to T, mirrored.
    in.ManualMenuWidth = 200; // T = 28
    in.ManualMenuHeight = 300;
    out = Render(in);
    ASSERT_EQ(out.Layout.TextWidth, 28);

    // A short style picture: pieces read nothing outside it and stay white.
    in.Template = CoordinateTemplate(136, 100);
    in.AutoSizeMenu = true;
    out = Render(in);
    const int H = out.Layout.Height;
    EXPECT_EQ(out.MenuPicture.pixel(5, H - 5) & 0xFFFFFFu, kWhite); // from rows 129..161: missing
    EXPECT_EQ(SrcY(out.MenuPicture, 5, 5), 5);                      // title band is there
    EXPECT_EQ(out.BoxCells[0].pixel(0, 0) & 0xFFFFFFu, kWhite);
}

TEST(SkinCompose, TitleByAlignmentAndSize) {
    struct Row {
        const char* label;
        int alignment;
        int size;
        QPoint expect; // W is 302: T 128, BW 102
    };
    // Title "Menu" in 10-point fake metrics: 40 x 13.
    const Row rows[] = {
        {"left at the style's place", 0, 10, QPoint(18, 23)},
        {"centred", 2, 10, QPoint((302 - 40) / 2, 23)},
        {"right", 1, 10, QPoint(302 - 40 - 36, 23)},
        {"other size: centred in the band", 0, 12, QPoint(18, (76 - 15) / 2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        SkinInputs in = Inputs(1, 8);
        in.ManualButtonWidth = 102;
        in.MyBackground = false;
        in.Title = QStringLiteral("Menu");
        in.TitleFont.Alignment = row.alignment;
        in.TitleFont.Size = row.size;
        in.TitleFont.Color = 0x0000FF; // red
        in.TitleShadowColor = 0x000000;
        in.TitleShadowDepth = 2;
        in.StyleTitleLeft = 18;
        in.StyleTitleTop = 23;
        in.StyleTitleSize = 10;
        SkinText::FakeTextEngine fake;
        SkinOutputs out;
        SkinRenderer::RenderSkin(in, fake, out);
        ASSERT_EQ(out.Layout.Width, 302);
        ASSERT_TRUE(out.TitleDrawn);
        const int tw = 4 * row.size, th = row.size + 3;
        EXPECT_EQ(out.TitleSelBounds, QRect(row.expect.x() - 4, row.expect.y() - 2, tw + 8, th + 4));
        // Shadow first, then the title over it.
        EXPECT_EQ(out.MenuPicture.pixel(row.expect) & 0xFFFFFFu, 0xFF0000u);
        EXPECT_EQ(out.MenuPicture.pixel(row.expect + QPoint(tw + 1, th + 1)) & 0xFFFFFFu, 0u);
    }
    SkinInputs in = Inputs(1, 8);
    in.Title = QStringLiteral("Menu");
    in.MyBackground = true;
    in.TitleShadowDepth = 0;
    const SkinOutputs out = Render(in);
    EXPECT_FALSE(out.TitleDrawn);
}

TEST(SkinCompose, TitleDrawnOverPhotoBlend) {
    SkinInputs in = Inputs(1, 8);
    in.PhotoStyle = true;
    in.Photo = Flat(30, 30, 0x00336699);
    in.Mask = Flat(136, 194, 0);
    in.ButtonMask = Flat(136, 194, 0);
    in.MyBackground = false;
    in.Title = QStringLiteral("Hi");
    in.TitleFont.Color = 0x00FF00;
    in.StyleTitleLeft = 20;
    in.StyleTitleTop = 20;
    in.StyleTitleSize = 10;
    const SkinOutputs out = Render(in);
    EXPECT_EQ(out.MenuPicture.pixel(21, 21) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(out.MenuPicture.pixel(5, 5) & 0xFFFFFFu, 0x336699u);
}

TEST(SkinCompose, RendersAreRepeatable) {
    SkinInputs in = Inputs(4, 8);
    in.MyBackground = false;
    in.Title = QStringLiteral("Title");
    const SkinOutputs a = Render(in);
    const SkinOutputs b = Render(in);
    EXPECT_EQ(a.MenuPicture, b.MenuPicture);
    for (size_t i = 0; i < a.ButtonPics.size(); ++i)
        for (int s = 0; s < 3; ++s) EXPECT_EQ(a.ButtonPics[i][s], b.ButtonPics[i][s]);
    // Nothing the renderer leaves carries a fourth byte.
    for (int y = 0; y < a.MenuPicture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(a.MenuPicture.constScanLine(y));
        for (int x = 0; x < a.MenuPicture.width(); ++x) ASSERT_EQ(line[x] >> 24, 0u);
    }
}

TEST(FadeMask, VisibilityScalesTheTwoBoxes) {
    const QImage mask = Flat(136, 194, 0x00FFFFFF);
    EXPECT_EQ(SkinRenderer::FadeMask(mask, 100, 100), mask);

    const QImage none = SkinRenderer::FadeMask(mask, 0, 0);
    EXPECT_EQ(none.pixel(12, 76) & 0xFFFFFFu, 0u); // text box corner
    EXPECT_EQ(none.pixel(78, 149) & 0xFFFFFFu, 0u);
    EXPECT_EQ(none.pixel(79, 149) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(none.pixel(12, 150) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(none.pixel(123, 12) & 0xFFFFFFu, 0u); // title box corner
    EXPECT_EQ(none.pixel(124, 12) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(none.pixel(11, 12) & 0xFFFFFFu, 0xFFFFFFu);

    const QImage half = SkinRenderer::FadeMask(mask, 50, 100);
    EXPECT_EQ(half.pixel(40, 100) & 0xFFFFFFu, 0x7F7F7Fu); // 255 x 0.5 = 127.5 -> 127
    EXPECT_EQ(half.pixel(40, 40) & 0xFFFFFFu, 0xFFFFFFu);

    // A short mask is faded where it exists.
    EXPECT_EQ(SkinRenderer::FadeMask(Flat(20, 20, 0x00FFFFFF), 0, 0).pixel(15, 15) & 0xFFFFFFu, 0u);
}
