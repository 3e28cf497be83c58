// Fuzzes the whole menu file reader as the player uses it (with pictures):
// header, fixed records, button records and picture records from any bytes.
// Whatever the input, the reader ends with a status, fills no slot beyond 30
// and leaves every picture it took at 32 bits per pixel.
#include "menudoc/MenuFile.h"
#include "tools/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!FuzzSupport::openInput(data, size)) return 0;
    using namespace RecordStream;
    MenuFileFields f;
    const MenuReadResult r = ReadMenuFile(f, true);
    BinFileClose();
    if (r.Status == MenuReadStatus::Ok && BinError) __builtin_trap();
    if (r.Status != MenuReadStatus::Refused && (f.ButtonCount < 1 || f.ButtonCount > kMaxButtons))
        __builtin_trap();
    for (size_t slot = size_t(f.ButtonCount) + 1; slot < size_t(kBoxSlot); ++slot) {
        for (const QImage& pic : f.Buttons[slot].Pics) {
            if (!pic.isNull()) __builtin_trap(); // never filled beyond the button count
        }
    }
    for (const MenuFileButton& b : f.Buttons) {
        for (const QImage& pic : b.Pics) {
            if (!pic.isNull() && pic.depth() != 32) __builtin_trap();
        }
    }
    return 0;
}
