// Reading the key pixels of a style template. Every routine checks the
// picture's size first: only a 136 x 194 picture is read, so a short or
// damaged picture from a style file yields nothing instead of a read outside
// its bounds.
#include "editor/render/StyleTemplate.h"

namespace StyleTemplate {

bool HasTemplateSize(const QImage& picture) {
    return !picture.isNull() && picture.width() == kWidth && picture.height() == kHeight;
}

std::optional<QRgb> ReadKeyPixel(const QImage& picture, Pixel at) {
    if (!HasTemplateSize(picture)) return std::nullopt;
    return picture.pixel(at.X, at.Y) | 0xFF000000u;
}

bool SwitchOn(const QImage& picture, Pixel at) {
    const auto pixel = ReadKeyPixel(picture, at);
    return pixel && qRed(*pixel) > kSwitchThreshold;
}

bool IsPhotoStyle(const QImage& picture) {
    return SwitchOn(picture, kPhotoSwitch);
}

std::optional<KeyValues> ReadKeys(const QImage& picture) {
    if (!HasTemplateSize(picture)) return std::nullopt;
    const auto at = [&](Pixel p) { return picture.pixel(p.X, p.Y) | 0xFF000000u; };
    const auto on = [&](Pixel p) { return qRed(at(p)) > kSwitchThreshold; };
    KeyValues k;
    k.TitleColor = at(kTitleColorKey);
    k.TextColor = at(kTextColorKey);
    k.ButtonColor = at(kButtonColorKey);
    k.TitleShadowColor = at(kTitleShadowColorKey);
    k.TextShadowColor = at(kTextShadowColorKey);
    k.ButtonShadowColor = at(kButtonShadowColorKey);
    k.TitleShadow = on(kTitleShadowSwitch);
    k.TextShadow = on(kTextShadowSwitch);
    k.ButtonShadow = on(kButtonShadowSwitch);
    k.Photo = on(kPhotoSwitch);
    for (int i = 0; i < kPresetCount; ++i) k.Presets[i] = at(kPresets[i]);
    return k;
}

QImage ToTemplateFormat(const QImage& picture) {
    if (picture.isNull()) return QImage();
    if (picture.format() == QImage::Format_RGB32) return picture.copy();
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace StyleTemplate
