// Whether a picture shows something: a help picture that is almost one
// colour (a black surface caught while it was not drawn) shows nothing of
// what its caption says. make_help refuses to write such a picture, and the
// help's tests check the written file with the same rule.
#pragma once

#include <QHash>
#include <QImage>
#include <algorithm>

namespace HelpPictures {

// The share of the picture's pixels (0..1) taken by its most frequent colour.
inline double CommonestColourShare(const QImage& picture) {
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    if (img.isNull() || img.width() * img.height() == 0) return 1.0;
    QHash<QRgb, int> counts;
    int most = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) most = std::max(most, ++counts[row[x] & 0xFFFFFF]);
    }
    return double(most) / (double(img.width()) * img.height());
}

// Almost one colour: nine tenths of it or more in the commonest colour.
inline bool AlmostOneColour(const QImage& picture) {
    return CommonestColourShare(picture) >= 0.9;
}

} // namespace HelpPictures
