// The skin renderer's core: everything CreateSkin computes and paints, from
// plain inputs to plain outputs, with no widget in sight. The main window's
// CreateSkin gathers SkinInputs from its document and controls (each field
// below names its source), calls RenderSkin, and writes SkinOutputs back into
// the document, the controls and the design surface. What RenderSkin leaves
// (the background, the button state pictures, the box cells, the button
// positions) is exactly what the menu file stores and the player shows, so the
// run depends on nothing but its inputs and the text engine's fonts.
//
// All pictures are QImage::Format_RGB32. Template and mask reads are clipped
// to the pictures they come from: a short style picture or a negative text
// column leaves the unreadable part of a piece white instead of reading out of
// bounds.
#pragma once

#include "editor/render/SkinText.h"
#include "menudoc/MenuModel.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace SkinRenderer {

// Everything a render reads. "MainWindow" sources are the main window's controls
// and state; Doc is its document.
struct SkinInputs {
    // --- document ---
    QStringList Captions;      // Doc.Buttons[1..Doc.ButtonCount].Caption, in order ("&" marks kept); N = size
    QStringList Descriptions;  // Doc.Buttons[1..Doc.ButtonCount].Description, in order (same size)
    QString DefaultText;       // Memo1 text with its lines joined by "\r\n" (as the memo's Text holds it)
    QString Title;             // Edit1 text
    int TitleShadowDepth = 0;  // Doc.TitleShadowDepth
    int TextShadowDepth = 0;   // Doc.TextShadowDepth (moves the text shadow label only)
    int ButtonShadowDepth = 0; // Doc.ButtonShadowDepth

    // --- layout controls ---
    bool AutoSizeButtons = true; // CheckBox6 ("Auto Size Buttons") checked
    int ManualButtonWidth = 0;   // ScrollBar4 position (used when AutoSizeButtons is false)
    int ManualButtonHeight = 0;  // ScrollBar5 position
    int Gap = 0;                 // ScrollBar3 position (G)
    bool AutoSizeMenu = true;    // CheckBox5 ("Auto Size Menu") checked
    int ManualMenuWidth = 0;     // ScrollBar1 position (used when AutoSizeMenu is false)
    int ManualMenuHeight = 0;    // ScrollBar2 position
    bool PhotoAspect = false;    // CheckBox2 ("Use Photo Aspect Ratio") checked AND enabled

    // --- fonts (name, size, bold, italic, underline, alignment, colour) ---
    FontInfo TitleFont;            // lblTitle font + alignment (Alignment 0 left, 1 right, 2 centre)
    quint32 TitleShadowColor = 0;  // lblTitleShd font colour
    FontInfo TextFont;             // lblAcc font (name, size, style; measures the accessory texts)
    FontInfo ButtonFont;           // lblBtn font + alignment + colour (the caption colour)
    quint32 ButtonShadowColor = 0; // lblButtonShd font colour

    // --- style ---
    int StylePosition = 0;     // ComboBox1 item index (S); informational
    bool PhotoStyle = false;   // MainWindow::PhotoStyle
    bool MyBackground = false; // S == StyleIdToIndex[15]: no title is drawn
    int StyleTitleLeft = 0;    // StyleTitleLabels[S]->x()   (title x when the title is left-aligned)
    int StyleTitleTop = 0;     // StyleTitleLabels[S]->y()   (title y when the title size is the style's)
    int StyleTitleSize = 0;    // StyleTitleLabels[S] font size in points
    QImage Template;           // TemplateArray's bitmap: the recoloured style template, 136 x 194
    QImage Mask;               // MaskArray's bitmap: the style mask after FadeMask (photo styles)
    QImage ButtonMask; // StyleMasks[31] picture when UsingCustomButtons, else StyleMasks[S] (photo styles)
    QImage Photo;      // PhotoBitmap (photo styles); its size is the photo size of the aspect rule
    bool FastScaling = true; // global FastScaling: nearest neighbour instead of area averaging
};

// The sizes and places a run computes (Left/Top of buttons included).
struct SkinLayout {
    int N = 0;            // buttons
    int ButtonWidth = 0;  // BW
    int ButtonHeight = 0; // BH
    int Gap = 0;          // G
    int TextWidth = 0;    // T, the text column (may be small or negative with a manual size)
    int Width = 0;        // W
    int Height = 0;       // H
    int TextLines = 0;    // lines counted for the widest accessory text (1..200); automatic size only
    std::vector<QPoint> ButtonPos; // Left, Top of buttons 1..N (index 0 is button 1)
};

// What a run leaves; CreateSkin copies each field to the place named.
struct SkinOutputs {
    SkinLayout Layout;
    // ScrollBar4/ScrollBar5 := ButtonWidth/ButtonHeight when AutoSizeButtons (the bars clamp);
    // ScrollBar1/ScrollBar2 := Width/Height when the bar is enabled.
    // Doc.Buttons[i].Left/Top := Layout.ButtonPos[i-1]; ImageControl moved there and shown.

    // Pics 0, 1, 2 (normal, highlighted, pressed) of Doc.Buttons[i] := ButtonPics[i-1][s];
    // ImageControl of button i shows ButtonPics[i-1][0].
    std::vector<std::array<QImage, 3>> ButtonPics;

    QImage MenuPicture; // MainWindow::MenuPicture (W x H); imgMenuBack shows a copy
    QImage ScaledPhoto; // MainWindow::ScaledPhoto: the photo at W x H (photo styles), else null

    // Minimise/close box. BoxShown false (photo styles): imgMinEx hidden, slot 31 untouched.
    // BoxShown true: PutCell(BoxCells[s]) into Doc.Buttons[31].Pics[s] for s = 0..2 and
    // PutCell(BoxCells[0]) into imgMinEx's picture; imgMinEx gets BoxBounds and is shown.
    bool BoxShown = false;
    std::array<QImage, 3> BoxCells; // 17 x 9 each
    QRect BoxBounds;                // (W - 22, 5, 17 x 9)

    QRect TextLabelBounds;  // lblMenuText: (24, 109, T - 15 wide, H - 135 high); may be negative-sized
    QRect TextShadowBounds; // lblMenuTxtShd: the same moved by TextShadowDepth right and down

    // imgTitleSel: set its bounds only when TitleDrawn (My Background keeps the old place).
    bool TitleDrawn = false;
    QRect TitleSelBounds; // (X - 4, Y - 2, tw + 8, th + 4)

    QRect MenuBackBounds;   // pnlMenuBack: (4, 4, W x H)
    QRect MenuShadowBounds; // pnlMenuShd: (8, 8, W x H)
};

// One full render: layout, photo scaling (CoreGraphics, honouring its resize
// cache), button pictures, box cells, background composition (two passes and
// a blend for photo styles) and the title. Never fails; sizes below 1 give
// empty pictures.
// With `layout` the run takes that layout (ComputeLayout of the same inputs)
// instead of computing it again.
void RenderSkin(const SkinInputs& in, SkinText::TextEngine& text, SkinOutputs& out,
                const SkinLayout* layout = nullptr);

// True when every picture a menu file stores for this layout (the W x H
// background, three pictures of each button, the three box pictures) is
// within what the player reads: BmpArrays::kMaxSide a side and
// BmpArrays::kMaxFileArea pixels together.
bool FitsPlayer(const SkinLayout& layout);

// Button and menu sizes, T, the line count and the button positions; no
// pixels. Measures captions in ButtonFont, accessory texts in TextFont and the
// title in TitleFont.
SkinLayout ComputeLayout(const SkinInputs& in, SkinText::TextEngine& text);

// One composition pass: the frame pieces of source (a template or a mask of
// the template layout) stretched to the layout, over a white W x H picture.
QImage ComposePass(const QImage& source, const SkinLayout& layout);

// The nine pieces of the 32 x 32 cell whose top-left corner is (cellLeft,
// cellTop) in source, stretched into a new w x h picture (later pieces cover
// earlier ones). Empty for w or h below 1.
QImage NineSlice(const QImage& source, int cellLeft, int cellTop, int w, int h);

// The three state pictures of every button (the button picture rendering of
// CreateSkinBtns): nine-sliced template cells, for photo styles blended over
// scaledPhoto through the nine-sliced ButtonMask cells at each button's place,
// then the caption with its underlined shortcut letter and shadow.
std::vector<std::array<QImage, 3>> CreateSkinBtns(const SkinInputs& in, const SkinLayout& layout,
                                                  const QImage& scaledPhoto, SkinText::TextEngine& text);

// Draws the title into picture (X by alignment, Y by size, shadow first) and
// returns its selection bounds (X - 4, Y - 2, tw + 8, th + 4).
QRect DrawTitle(QImage& picture, const SkinInputs& in, SkinText::TextEngine& text);

// FadeMask's pixels: a copy of styleMask with the text box region (columns
// 12..78, rows 76..149) scaled by textVisibility / 100 and the title box
// region (columns 12..123, rows 12..75) by titleVisibility / 100, in single
// precision and truncated. Regions are clipped to the picture.
QImage FadeMask(const QImage& styleMask, int textVisibility, int titleVisibility);

// Copies cell into the top-left corner of target (clipped), leaving the rest
// of target as it was; target keeps its size.
void PutCell(QImage& target, const QImage& cell);

} // namespace SkinRenderer
