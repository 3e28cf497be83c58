// Layout of a menu style's template picture (136 x 194) and of its grey mask:
// where the frame pieces, the three button cells, the minimise/close box
// cells, the key pixels and the five preset colours lie, as named constants,
// plus the few routines that read the key pixels. Every reader first checks
// that the picture has the template size, because style files can bring short
// or damaged pictures; a picture of another size yields "no value", never a
// read outside its bounds. QtGui only, so the renderer and the art generator
// share it without widgets.
//
// Rectangles are (left, top, right, bottom) with right and bottom exclusive;
// a pixel is (column, row). Key colours are handed out as QRgb (the pixel as
// a 32-bit scan line holds it, blue in the low byte); ColorValueOf turns one
// into the colour value that menu files and fonts store (red in the low byte).
#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>
#include <array>
#include <optional>

namespace StyleTemplate {

// Size of every template, mask and of the custom-button canvas.
inline constexpr int kWidth = 136;
inline constexpr int kHeight = 194;

// A rectangle as the layout writes it, right and bottom exclusive.
struct Rect {
    int Left, Top, Right, Bottom;
    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    constexpr bool operator==(const Rect&) const = default;
};

// One pixel, (column, row).
struct Pixel {
    int X, Y;
    constexpr bool operator==(const Pixel&) const = default;
};

// ---- Frame (rows 0..161): the menu's frame in miniature ------------------
inline constexpr int kFrameBottom = 162; // rows 0..161

// Title band, rows 0..75: left corner, stretchable middle, right corner.
inline constexpr int kTitleBandBottom = 76;
inline constexpr Rect kTitleBand{0, 0, 136, 76};
inline constexpr Rect kTitleLeft{0, 0, 64, 76};
inline constexpr Rect kTitleMiddle{64, 0, 72, 76};
inline constexpr Rect kTitleRight{72, 0, 136, 76};

// Text panel, columns 0..78 and rows 76..161: column and row boundaries of
// its nine pieces (left 0..32, stretchable 33..45, right 46..78; top 76..116,
// stretchable 117..128, bottom 129..161).
inline constexpr int kTextCol0 = 0;
inline constexpr int kTextCol1 = 33;
inline constexpr int kTextCol2 = 46;
inline constexpr int kTextColEnd = 79;
inline constexpr int kTextRow0 = 76;
inline constexpr int kTextRow1 = 117;
inline constexpr int kTextRow2 = 129;
inline constexpr int kTextRowEnd = 162;
inline constexpr Rect kTextPanel{0, 76, 79, 162};
inline constexpr Rect kTextTopLeft{0, 76, 33, 117};
inline constexpr Rect kTextTop{33, 76, 46, 117};
inline constexpr Rect kTextTopRight{46, 76, 79, 117};
inline constexpr Rect kTextLeft{0, 117, 33, 129};
inline constexpr Rect kTextMiddle{33, 117, 46, 129};
inline constexpr Rect kTextRight{46, 117, 79, 129};
inline constexpr Rect kTextBottomLeft{0, 129, 33, 162};
inline constexpr Rect kTextBottom{33, 129, 46, 162};
inline constexpr Rect kTextBottomRight{46, 129, 79, 162};

// Button column, columns 79..135 and rows 76..161: left strip 79..102,
// stretchable 103..111, right strip 112..135; rows: top 76..91, button row
// 92..123, gap row 124..139, filler 140..145, bottom 146..161.
inline constexpr int kBtnColLeft = 79;
inline constexpr int kBtnColMiddle = 103;
inline constexpr int kBtnColRight = 112;
inline constexpr int kBtnColEnd = 136;
inline constexpr int kBtnRowTop = 76;
inline constexpr int kBtnRowButton = 92;
inline constexpr int kBtnRowGap = 124;
inline constexpr int kBtnRowFiller = 140;
inline constexpr int kBtnRowBottom = 146;
inline constexpr int kBtnRowEnd = 162;
inline constexpr Rect kButtonColumn{79, 76, 136, 162};

// The five bands of the button column, top to bottom.
enum class ColumnBand { Top = 0, Button = 1, Gap = 2, Filler = 3, Bottom = 4 };
// The three strips of the button column, left to right.
enum class ColumnStrip { Left = 0, Middle = 1, Right = 2 };

// Source rectangle of one piece of the button column.
constexpr Rect ButtonColumnPiece(ColumnBand band, ColumnStrip strip) {
    constexpr int rows[6] = {kBtnRowTop, kBtnRowButton, kBtnRowGap, kBtnRowFiller, kBtnRowBottom, kBtnRowEnd};
    constexpr int cols[4] = {kBtnColLeft, kBtnColMiddle, kBtnColRight, kBtnColEnd};
    const int b = static_cast<int>(band);
    const int s = static_cast<int>(strip);
    return Rect{cols[s], rows[b], cols[s + 1], rows[b + 1]};
}

// ---- Button cells (rows 162..193) -----------------------------------------
// Three 32 x 32 cells: normal (0..31), highlighted (32..63), pressed (64..95).
// Each is cut in nine: corners 11 x 11, edges 10 long and 11 thick, middle
// 10 x 10 (rows 173..182 and columns c + 11..c + 20 are the stretched parts).
inline constexpr int kButtonBandTop = 162;
inline constexpr int kButtonBandBottom = 194;
inline constexpr int kCellSize = 32;
inline constexpr int kCellCorner = 11;
inline constexpr int kCellStateCount = 3;
inline constexpr Rect kButtonBand{0, 162, 96, 194}; // replaced by custom button styles

enum CellState { csNormal = 0, csHighlighted = 1, csPressed = 2 };

// The whole 32 x 32 cell of a state (0 normal, 1 highlighted, 2 pressed).
constexpr Rect ButtonCell(int state) {
    return Rect{kCellSize * state, kButtonBandTop, kCellSize * state + kCellSize, kButtonBandBottom};
}

// The nine pieces of a cell, in the order the button renderer stretches them.
enum class CellPiece {
    Middle = 0,
    TopEdge,
    BottomEdge,
    LeftEdge,
    RightEdge,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight
};

// Source rectangle of one of the nine pieces of the cell of a state.
constexpr Rect ButtonCellPiece(int state, CellPiece piece) {
    const int c = kCellSize * state;
    switch (piece) {
    case CellPiece::Middle: return Rect{c + 11, 173, c + 21, 183};
    case CellPiece::TopEdge: return Rect{c + 11, 162, c + 21, 173};
    case CellPiece::BottomEdge: return Rect{c + 11, 183, c + 21, 194};
    case CellPiece::LeftEdge: return Rect{c, 173, c + 11, 183};
    case CellPiece::RightEdge: return Rect{c + 21, 173, c + 32, 183};
    case CellPiece::TopLeft: return Rect{c, 162, c + 11, 173};
    case CellPiece::TopRight: return Rect{c + 21, 162, c + 32, 173};
    case CellPiece::BottomLeft: return Rect{c, 183, c + 11, 194};
    case CellPiece::BottomRight: return Rect{c + 21, 183, c + 32, 194};
    }
    return Rect{c, 162, c + 32, 194};
}

// ---- Minimise/close box cells (columns 96..112) ---------------------------
inline constexpr int kBoxWidth = 17;
inline constexpr int kBoxHeight = 9;
inline constexpr Rect kBoxNormal{96, 162, 113, 171};
inline constexpr Rect kBoxMinimisePressed{96, 171, 113, 180};
inline constexpr Rect kBoxClosePressed{96, 180, 113, 189};

// Box cell i: 0 normal, 1 minimise pressed, 2 close pressed.
constexpr Rect BoxCell(int i) {
    return Rect{96, 162 + 9 * i, 113, 171 + 9 * i};
}

// ---- Key pixels -------------------------------------------------------------
// Colour keys: title, accessory text, button caption colour.
inline constexpr Pixel kTitleColorKey{115, 164};
inline constexpr Pixel kTextColorKey{115, 168};
inline constexpr Pixel kButtonColorKey{115, 172};
// Shadow colour keys: title, text, button caption shadow colour.
inline constexpr Pixel kTitleShadowColorKey{119, 164};
inline constexpr Pixel kTextShadowColorKey{119, 168};
inline constexpr Pixel kButtonShadowColorKey{119, 172};
// Shadow switches (red byte above 128: the style shows that shadow).
inline constexpr Pixel kTitleShadowSwitch{123, 164};
inline constexpr Pixel kTextShadowSwitch{123, 168};
inline constexpr Pixel kButtonShadowSwitch{123, 172};
// Photo switch (red byte above 128: a photo style).
inline constexpr Pixel kPhotoSwitch{115, 176};
// The five suggested menu colours; the first becomes the menu colour.
inline constexpr int kPresetCount = 5;
inline constexpr std::array<Pixel, kPresetCount> kPresets{
    {{98, 191}, {102, 191}, {106, 191}, {110, 191}, {114, 191}}};
// A switch is on when the red byte of its pixel is above this.
inline constexpr int kSwitchThreshold = 128;

// Every single pixel that is read, for art that must keep them free.
inline constexpr std::array<Pixel, 15> kAllKeyPixels{
    {kTitleColorKey, kTextColorKey, kButtonColorKey, kTitleShadowColorKey, kTextShadowColorKey,
     kButtonShadowColorKey, kTitleShadowSwitch, kTextShadowSwitch, kButtonShadowSwitch, kPhotoSwitch,
     kPresets[0], kPresets[1], kPresets[2], kPresets[3], kPresets[4]}};

// ---- Reading ----------------------------------------------------------------

// True when the picture is exactly 136 x 194 (and not null): the only pictures
// whose key pixels and fixed regions may be read.
bool HasTemplateSize(const QImage& picture);

// The colour of one key pixel (alpha forced to 255), or nothing when the
// picture is not of the template size.
std::optional<QRgb> ReadKeyPixel(const QImage& picture, Pixel at);

// True when the red byte of the pixel is above 128; false also for a picture
// that is not of the template size (a short picture switches nothing on).
bool SwitchOn(const QImage& picture, Pixel at);

// The photo switch of a template: red byte of (115, 176) above 128.
bool IsPhotoStyle(const QImage& picture);

// Everything the key pixels of one template say.
struct KeyValues {
    QRgb TitleColor = 0, TextColor = 0, ButtonColor = 0;
    QRgb TitleShadowColor = 0, TextShadowColor = 0, ButtonShadowColor = 0;
    bool TitleShadow = false, TextShadow = false, ButtonShadow = false;
    bool Photo = false;
    std::array<QRgb, kPresetCount> Presets{};
};

// Reads all key pixels of a template; nothing when the picture is not of the
// template size.
std::optional<KeyValues> ReadKeys(const QImage& picture);

// The colour value (red in the low byte, then green, then blue) of a pixel
// colour; the top byte is 0.
constexpr quint32 ColorValueOf(QRgb pixel) {
    return quint32(qRed(pixel)) | (quint32(qGreen(pixel)) << 8) | (quint32(qBlue(pixel)) << 16);
}

// A copy of the picture in 32-bit format (Format_RGB32), the form every style
// picture is held in; a null picture stays null.
QImage ToTemplateFormat(const QImage& picture);

} // namespace StyleTemplate
