// Recolouring of a style template toward the menu colour. Style art is drawn
// green; every pixel whose green is strictly the largest of its three
// channels is recoloured, every other pixel (white, black, greys, other hues)
// keeps its colour. Two formulas: Auto Adjust lays the menu colour's hue over
// the art, keeping its light and dark and scaling its contrast by the menu
// colour's saturation (ColorSkin); without Auto Adjust the menu colour is
// mixed with white or black by the art's lightness (NewColorSkin). All
// arithmetic is single precision, every result truncated, so a template and
// a menu colour always give the same pixels.
//
// These are the pixel halves of the main window's ColorSkin and NewColorSkin:
// the window checks its flags, calls RecolouredTemplate, resets its font
// colours from KeyFontColours when asked to, and renders.
#pragma once

#include <QImage>
#include <optional>

namespace Recolour {

// The template as the recolouring starts from it: a 32-bit copy of the
// style's picture (StyleImages[p]) with, when customCanvas is given (a custom
// button style is applied: the picture of StyleImages[31]), the canvas's
// button band (0, 162, 96, 194) copied over the same rectangle (clipped to
// both pictures).
QImage PrepareTemplate(const QImage& stylePicture, const QImage* customCanvas);

// Auto Adjust, in place on a prepared template. menuColour is a colour value
// (red in the low byte: the colour of Panel5).
void ColorSkin(QImage& grid, quint32 menuColour);

// Without Auto Adjust, in place on a prepared template.
void NewColorSkin(QImage& grid, quint32 menuColour);

// PrepareTemplate followed by the formula Auto Adjust (CheckBox1) selects:
// the picture TemplateArray takes. Depends only on its arguments.
QImage RecolouredTemplate(const QImage& stylePicture, const QImage* customCanvas, quint32 menuColour,
                          bool autoAdjust);

// The six text colours of the font reset, as colour values (red low), read
// from the key pixels of a recoloured template; nothing for a picture that is
// not 136 x 194 (a short style file resets no colour).
struct FontColours {
    quint32 Title = 0;        // lblTitle
    quint32 Text = 0;         // lblAcc
    quint32 Button = 0;       // lblBtn
    quint32 TitleShadow = 0;  // lblTitleShd
    quint32 TextShadow = 0;   // lblMenuTxtShd
    quint32 ButtonShadow = 0; // lblButtonShd
};
std::optional<FontColours> KeyFontColours(const QImage& recolouredTemplate);

} // namespace Recolour
