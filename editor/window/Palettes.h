// Pixel work of the property palettes' frame art: the tint that brings the
// shading strip under each title bar toward the desktop's colours. Plain
// QtGui, so it is tested without a window.
#pragma once

#include <QColor>
#include <QImage>

namespace Palettes {

// Relative luminance of a colour from its 0..255 channels, 0..1.
double ColorLuminance(int R, int G, int B);
// Keeps a channel value within 0..255.
void ClampChannel(double& Value);

// The shading strip tinted toward the desktop: `face` is the colour of button
// faces, `caption` that of the active caption (highlight). The art's red
// channel marks caption areas (128 and above), its blue channel gives the
// intensity and its green channel lightens toward white. The caption colour
// is first brought to a fixed luminance and then tinted Percent percent
// toward white; a black caption colour (no luminance) is used unchanged.
// Every rounding goes to the nearest whole number, halves to the even one.
QImage TintPaletteImage(const QImage& art, int Percent, const QColor& face, const QColor& caption);

// The frame art compiled into the editor: the 215 x 19 title bar, the
// 215 x 5 shading strip and the 68 x 13 sprite of the open/close glyph
// (17 x 13 cells: closed, closed pressed, open, open pressed).
QImage TitleBarArt();
QImage ShadingStripArt();
QImage GlyphSpriteArt();

} // namespace Palettes
