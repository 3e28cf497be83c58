// Strips and sample pictures of the button style designer; see SampleButton.h.
// Every piece copy goes through CoreGraphics::StretchCopy (by way of the
// renderer's NineSlice) and the photo blend through AlphaBlendImage, so the
// sample shows the pixels that the same strips give on a menu.
#include "editor/render/SampleButton.h"

#include "editor/render/CoreGraphics.h"
#include "editor/render/SkinRenderer.h"
#include "menudoc/Utils.h"

#include <QGuiApplication>
#include <QPalette>
#include <cstring>

namespace SampleButton {

namespace {

// A black 32-bit picture (top bytes 0).
QImage BlackPicture(int w, int h) {
    // QImage leaves new pixels uninitialised, so the rows are zeroed explicitly; callers depend on
    // uncovered areas being black.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) std::memset(image.scanLine(y), 0, size_t(w) * 4);
    return image;
}

// Packs red into the low byte, unlike QRgb, and drops alpha so the top byte is 0.
quint32 ValueOf(const QColor& c) {
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

} // namespace

Strips CompileBtnSkn(const std::array<QImage, 3>& frames, const std::array<QImage, 3>& masks) {
    Strips out{BlackPicture(kStripWidth, kCell), BlackPicture(kStripWidth, kCell)};
    for (int s = 0; s < 3; ++s) {
        // Source and destination are both 32 x 32, so pieces are copied at their own size; state 2
        // lands in columns 64 to 95.
        const CoreGraphics::Rect cell(kCell * s, 0, kCell * s + kCell, kCell);
        const CoreGraphics::Rect source(0, 0, kCell, kCell);
        if (!frames[size_t(s)].isNull()) CoreGraphics::StretchCopy(out.Art, cell, frames[size_t(s)], source);
        if (!masks[size_t(s)].isNull()) CoreGraphics::StretchCopy(out.Mask, cell, masks[size_t(s)], source);
    }
    return out;
}

QPoint CaptionPlace(const SampleInputs& in, SkinText::TextEngine& text, int state) {
    FontInfo font = in.Font;
    font.Color = PlainColorValue(font.Color);
    // The height of "X" sets the line. A height of 13 gives (32 - 13) / 2 = 9, then 8 with the
    // default nudge of -1.
    int y = (kHeight - text.Measure(font, QStringLiteral("X")).Height) / 2 + in.NudgeTop;
    const int width = text.Measure(font, kCaption).Width;
    int x;
    // For a caption 80 wide and a nudge of 14, x is 30 centred, 46 right and 14 left. Centring
    // ignores NudgeLeft, and nothing clamps x: a width of 150 would centre at -5.
    if (font.Alignment == 2)
        x = (kWidth - width) / 2;
    else if (font.Alignment == 1)
        x = kWidth - width - in.NudgeLeft;
    else
        x = in.NudgeLeft;
    // The shift comes after alignment, so it applies equally to all three alignments.
    if (state == 2) {
        ++x;
        ++y;
    }
    return QPoint(x, y);
}

SamplePictures RenderSampleButton(const SampleInputs& in, SkinText::TextEngine& text) {
    using Utils::DebugMsg;
    DebugMsg(QStringLiteral("NudgeTop ") + QString::number(in.NudgeTop));
    DebugMsg(QStringLiteral("NudgeLeft ") + QString::number(in.NudgeLeft));

    // Colours are resolved once, ahead of the loop, so the three states draw with the same values.
    // CaptionPlace gets the unresolved inputs and resolves its own copy of the font.
    FontInfo font = in.Font;
    font.Color = PlainColorValue(font.Color);
    const quint32 shadow = PlainColorValue(in.ShadowColor);

    SamplePictures samples;
    for (int s = 0; s < 3; ++s) {
        // Nine-slice the state's cell of the art strip (and, for a photo
        // style, of the mask strip as a second pass).
        QImage artSlice = SkinRenderer::NineSlice(in.Art, kCell * s, 0, kWidth, kHeight);
        QImage picture = artSlice;
        if (in.Photo) {
            DebugMsg(QStringLiteral("Using Mask ") + QString::number(1));
            const QImage maskSlice = SkinRenderer::NineSlice(in.Mask, kCell * s, 0, kWidth, kHeight);
            DebugMsg(QStringLiteral("Using Mask ") + QString::number(2));
            DebugMsg(QStringLiteral("Basic images done"));
            DebugMsg(QStringLiteral("AlphaBlendImage"));
            // The blend needs a destination separate from artSlice, which it reads as the art
            // layer.
            picture = BlackPicture(kWidth, kHeight);
            // The 140 x 32 sample starts at photo pixel (22, 50) and ends before (162, 82), inside
            // the 189 x 137 photo.
            CoreGraphics::AlphaBlendImage(in.PhotoBackground, artSlice, maskSlice, picture, kPhotoX, kPhotoY);
            DebugMsg(QStringLiteral("AlphaBlendImage Done"));
        } else {
            DebugMsg(QStringLiteral("Basic images done"));
        }
        samples[size_t(s)] = picture;

        DebugMsg(QStringLiteral("Assigning to BtnImg"));
        // A deep copy keeps the text out of the picture just stored in slots 0 to 2.
        QImage captioned = picture.copy();
        DebugMsg(QStringLiteral("Overlaying Text"));
        const QPoint at = CaptionPlace(in, text, s);
        // The shadow is drawn first so that the caption covers it where they overlap.
        if (in.ShadowDepth > 0)
            text.Draw(captioned, at.x() + in.ShadowDepth, at.y() + in.ShadowDepth, font, shadow, kCaption);
        text.Draw(captioned, at.x(), at.y(), font, font.Color, kCaption);
        // State 1, for example, fills slot 1 without the caption and slot 4 with it.
        samples[size_t(s) + 3] = captioned;
    }
    return samples;
}

quint32 PlainColorValue(quint32 value) {
    if ((value >> 24) == 0) return value;
    // Other top bytes are simply masked off: 0x02112233 becomes 0x00112233.
    if ((value >> 24) != 0xFF) return value & 0x00FFFFFFu;
    // The palette is fetched on each call, so a later render picks up a changed application
    // palette.
    const QPalette palette = QGuiApplication::palette();
    // Only the low byte selects the entry; 0xFF000008 takes case 8, the WindowText colour.
    switch (value & 0xFF) {
    case 5: return ValueOf(palette.color(QPalette::Active, QPalette::Base));             // window
    case 7:                                                                              // menu text
    case 8: return ValueOf(palette.color(QPalette::Active, QPalette::WindowText));       // window text
    case 13: return ValueOf(palette.color(QPalette::Active, QPalette::Highlight));       // highlight
    case 14: return ValueOf(palette.color(QPalette::Active, QPalette::HighlightedText)); // highlight text
    case 15: return ValueOf(palette.color(QPalette::Active, QPalette::Button));          // button face
    // Grey text uses the same role as window text but from the Disabled group.
    case 17: return ValueOf(palette.color(QPalette::Disabled, QPalette::WindowText));    // grey text
    case 18: return ValueOf(palette.color(QPalette::Active, QPalette::ButtonText));      // button text
    default: return 0;
    }
}

} // namespace SampleButton
