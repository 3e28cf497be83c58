// The sample button of the button style designer, as plain pixel work: joining
// the three frames and the three masks into the 96 x 32 art and mask strips
// that a button style file stores, and drawing the 140 x 32 sample in its three
// states from those strips (nine-sliced at columns and rows 11 and 21, like the
// main window's buttons), blended over the designer's sample photo for a photo
// style, with the caption "Sample Button" and its shadow on top.
//
// QtGui only (no widget): the designer gathers the inputs from its controls
// and shows what comes back. Every picture made here is Format_RGB32.
#pragma once

#include "editor/render/SkinText.h"
#include "menudoc/MenuModel.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <array>

namespace SampleButton {

inline constexpr int kCell = 32;        // a frame or mask cell is 32 x 32
inline constexpr int kStripWidth = 96;  // three cells side by side
inline constexpr int kWidth = 140;      // the sample, W
inline constexpr int kHeight = 32;      // the sample, H
inline constexpr int kPhotoWidth = 189; // the sample photo
inline constexpr int kPhotoHeight = 137;
// Where the sample lies over the photo: photo pixel (x + kPhotoX, y + kPhotoY)
// is under sample pixel (x, y).
inline constexpr int kPhotoX = (kPhotoWidth - kWidth - 4) / 2;   // 22
inline constexpr int kPhotoY = (kPhotoHeight - kHeight - 4) / 2; // 50
// Where the sample control is placed in the sample panel (the photo control
// sits at (4, 4) in it).
inline constexpr int kSampleLeft = (kPhotoWidth - kWidth + 4) / 2;  // 26
inline constexpr int kSampleTop = (kPhotoHeight - kHeight + 4) / 2; // 54

inline const QString kCaption = QStringLiteral("Sample Button");

// The art and the mask strip, 96 x 32 each.
struct Strips {
    QImage Art;
    QImage Mask;
};

// CompileBtnSkn's pixel work: the area (0, 0)-(32, 32) of frames[s] and of
// masks[s] goes to x 32 s of the art and the mask strip (s = 0 normal,
// 1 highlighted, 2 pressed). A smaller or missing picture leaves the rest of
// its cell black; a larger one is cut at 32 x 32.
Strips CompileBtnSkn(const std::array<QImage, 3>& frames, const std::array<QImage, 3>& masks);

// Everything a sample render reads.
struct SampleInputs {
    QImage Art;             // the art strip (96 x 32)
    QImage Mask;            // the mask strip (96 x 32); read only when Photo
    bool Photo = false;     // the photo toggle is down
    QImage PhotoBackground; // the 189 x 137 sample photo
    FontInfo Font;          // caption font, alignment (0 left, 1 right, 2 centre) and colour value
    quint32 ShadowColor = 0;
    int ShadowDepth = 0; // 0 draws no shadow
    int NudgeLeft = 14;  // caption inset of left and right alignment
    int NudgeTop = -1;   // caption offset from the centred top
};

// The six sample pictures: 0..2 the nine-sliced (and for a photo style
// blended) state pictures, 3..5 the same with the caption.
using SamplePictures = std::array<QImage, 6>;

// Caption place of state s: x by the alignment (centre (W - width) div 2,
// right W - width - NudgeLeft, left NudgeLeft), y = (H - height of "X") div 2
// + NudgeTop; the pressed state one pixel right and down.
QPoint CaptionPlace(const SampleInputs& in, SkinText::TextEngine& text, int state);

// RenderSampleButton's pixel work (traces included). Colour values whose top
// byte is 0xFF are system colours and are drawn as PlainColorValue gives them.
SamplePictures RenderSampleButton(const SampleInputs& in, SkinText::TextEngine& text);

// A colour value to draw with: a plain value (top byte 0) as it is; a system
// colour (top byte 0xFF, index in the low byte) by the application palette
// where one applies (window text, button text, window, button face,
// highlight, highlighted text, grey text), else black. Top byte of the result 0.
quint32 PlainColorValue(quint32 value);

} // namespace SampleButton
