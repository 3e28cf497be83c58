// The drawings of the built-in menu styles: one routine per style draws its
// 136 x 194 template (and, for photo styles, its grey mask) to the layout of
// editor/render/StyleTemplate.h, with the key pixels of the style table.
#pragma once

#include <QImage>

namespace StyleArt {

struct Pictures {
    QImage Template; // 136 x 194, RGB32
    QImage Mask;     // photo styles: 136 x 194 grey; else null
};

// The pictures of built-in list position 0..17.
Pictures Draw(int position);
// The custom-button canvas and its mask.
Pictures DrawCanvas();

} // namespace StyleArt
