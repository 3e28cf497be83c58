// Fuzzes the style file reader as the editor's style list uses it: header,
// the 27 records and the template (and mask) pictures from any bytes.
// Whatever the input, the reader ends; an accepted file has a 136 x 194
// template, a mask exactly when the template is a photo template, and left no
// error standing.
#include "editor/files/StyleFile.h"
#include "editor/render/StyleTemplate.h"
#include "menudoc/MenuFile.h"
#include "tools/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!FuzzSupport::openInput(data, size)) return 0;
    using namespace RecordStream;
    StyleFile::Style style;
    const bool read = BinReadHeader(false) && StyleFile::ReadStyleRecords(style);
    BinFileClose();
    if (read) {
        if (BinError) __builtin_trap();
        if (style.TemplatePic.size() != QSize(StyleTemplate::kWidth, StyleTemplate::kHeight))
            __builtin_trap();
        if (style.TemplatePic.depth() != 32) __builtin_trap();
        if (StyleTemplate::IsPhotoStyle(style.TemplatePic) != !style.MaskPic.isNull()) __builtin_trap();
        if (!style.MaskPic.isNull() && style.MaskPic.size() != style.TemplatePic.size()) __builtin_trap();
    }
    return 0;
}
