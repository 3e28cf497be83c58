// Fuzzes the button style file reader as the main window and the designer
// use it: the 13 records and the two strips from any bytes. Whatever the
// input, the reader ends with a status; every strip it returns is a 96 x 32
// picture of 32 bits per pixel, and a mask is only ever read behind an art
// strip.
#include "editor/files/ButtonStyleFile.h"
#include "tools/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!FuzzSupport::openInput(data, size)) return 0;
    using namespace ButtonStyleFile;
    ButtonStyle style;
    const ReadStatus status = ReadButtonStyleRecords(style, Signature());
    RecordStream::BinFileClose();
    for (const QImage* strip : {&style.SkinPic, &style.MaskPic}) {
        if (strip->isNull()) continue;
        if (strip->size() != QSize(kStripWidth, kStripHeight) || strip->depth() != 32) __builtin_trap();
    }
    if (!style.MaskPic.isNull() && style.SkinPic.isNull()) __builtin_trap();
    if (status == ReadStatus::Read && (style.SkinPic.isNull() || style.MaskPic.isNull())) __builtin_trap();
    if (status == ReadStatus::WrongSignature && !style.StyleName.isEmpty()) __builtin_trap();
    return 0;
}
