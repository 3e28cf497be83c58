/*
 * Fills a Style from the shared record stream in file order, so the reads cannot be reordered;
 * BinError is cleared first and tested before the values are clamped.
 */
#include "editor/files/StyleFile.h"

#include "editor/files/SizedPictureRecord.h"
#include "editor/render/StyleTemplate.h"
#include "menudoc/ButtonAnimation.h"
#include "menudoc/RecordStream.h"

#include <algorithm>

namespace StyleFile {

using namespace RecordStream;

// On false, style has lost its old contents and may be partly filled, so use it only after true.
bool ReadStyleRecords(Style& style) {
    BinError = 0;
    style = Style();
    style.Signature = BinReadString();
    style.StyleName = BinReadString();
    style.Note = BinReadString();
    style.DefaultAnimation = BinReadInteger();
    BinReadFont(style.TextFont);
    BinReadFont(style.ButtonFont);
    BinReadFont(style.TitleFont);
    style.TitleLeft = BinReadInteger();
    style.TitleTop = BinReadInteger();
    if (BinError) return false;
    // Values from elsewhere are held to what the editor offers itself.
    style.DefaultAnimation = std::clamp(style.DefaultAnimation, 0, ButtonAnimation::kModeCount - 1);
    for (FontInfo* font : {&style.TextFont, &style.ButtonFont, &style.TitleFont})
        font->Size = std::clamp(font->Size, kMinFontSize, kMaxFontSize);
    // A stored left of 500 becomes 136 and -5 becomes 0, without rejecting the file.
    style.TitleLeft = std::clamp(style.TitleLeft, 0, kMaxTitleLeft);
    style.TitleTop = std::clamp(style.TitleTop, 0, kMaxTitleTop);
    if (!SizedPictureRecord::Read(style.TemplatePic, StyleTemplate::kWidth, StyleTemplate::kHeight))
        return false;
    // The switch is taken from the template, which must therefore be read first; without it
    // MaskPic stays null.
    if (StyleTemplate::IsPhotoStyle(style.TemplatePic) &&
        !SizedPictureRecord::Read(style.MaskPic, StyleTemplate::kWidth, StyleTemplate::kHeight))
        return false;
    return BinError == 0;
}

} // namespace StyleFile
