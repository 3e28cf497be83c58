// The contact sheet: every delivered picture at twice its size, and each
// built-in style composed into a small sample menu the way the editor cuts,
// stretches and recolours its template (menu colour = the style's first
// preset), so that the art can be judged by eye.
#pragma once

#include "StyleArt.h"

#include <QImage>
#include <array>

namespace Preview {

// A sample menu of the style at list position p.
QImage SampleMenu(int position, const StyleArt::Pictures& pictures);

// The whole sheet.
QImage ContactSheet(const std::array<StyleArt::Pictures, 18>& styles, const StyleArt::Pictures& canvas);

} // namespace Preview
