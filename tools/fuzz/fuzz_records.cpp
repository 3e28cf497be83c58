// Fuzzes the typed record readers and the picture record reader on one
// stream. The first eight input bytes are a program: each picks the next
// reader (integer, long, string, byte, font block, picture record; the top
// bit of a picture step selects the raw payload); the rest of the input is
// the stream. Readers must never read past the data, hand back more than the
// stream delivered, or crash.
#include "menudoc/PictureRecords.h"
#include "tools/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kProgram = 8;
    if (size < kProgram) return 0;
    if (!FuzzSupport::openInput(data + kProgram, size - kProgram)) return 0;
    using namespace RecordStream;
    FontInfo font;
    QImage picture;
    // The program runs up to four times: a reader that fails must leave the
    // stream where the next one can go on.
    for (int round = 0; round < 4 && BytesLeft() > 0; ++round) {
        for (size_t i = 0; i < kProgram; ++i) {
            switch (data[i] % 6) {
            case 0: (void)BinReadInteger(); break;
            case 1: (void)BinReadLong(); break;
            case 2: {
                const QString s = BinReadString();
                if (size_t(s.size()) > size) __builtin_trap(); // more text than input bytes
                break;
            }
            case 3: (void)BinReadByte(); break;
            case 4: BinReadFont(font); break;
            case 5: {
                const bool ok = GetRecordPic(picture, (data[i] & 0x80) != 0);
                if (ok && !picture.isNull() && picture.depth() != 32) __builtin_trap();
                break;
            }
            }
        }
    }
    BinFileClose();
    return 0;
}
