// Fuzzes the pixel payload readers directly: the first byte picks the
// compressed or the raw payload reader or DecompressStream, the rest is the
// data. A payload that is accepted must describe exactly the grid it filled;
// anything else must be refused with a reason.
#include "menudoc/BmpArray.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    using namespace BmpArrays;
    static BmpArray a; // reused like the programs' work array
    switch (data[0] % 3) {
    case 0:
    case 1: {
        const bool ok = data[0] % 3 == 0 ? BitmapZipBinaryRead(in, a) : BitmapBinaryRead(in, a);
        if (ok) {
            if (a.Width < 0 || a.Height < 0 || a.Width > kMaxSide || a.Height > kMaxSide) __builtin_trap();
            if (a.Pixels.Cols() != a.Width || a.Pixels.Rows() != a.Height) __builtin_trap();
            BmpArrayToBitmap(a);
            if (!a.Bitmap.isNull() && a.Bitmap.depth() != 32) __builtin_trap();
            // Writing it back must give a payload that reads again (small
            // pictures only, to keep the executions fast).
            if (qint64(a.Width) * a.Height > 65536) break;
            BitmapToBmpArray(a);
            QBuffer out;
            out.open(QIODevice::ReadWrite);
            if (!BitmapZipBinaryWrite(out, a)) __builtin_trap();
            out.seek(0);
            BmpArray b;
            if (!BitmapZipBinaryRead(out, b) || b.Width != a.Width || b.Height != a.Height) __builtin_trap();
        } else if (LastPayloadError.isEmpty()) {
            __builtin_trap();
        }
        break;
    }
    default: {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        if (!DecompressStream(in, out) && !out.data().isEmpty()) __builtin_trap();
        break;
    }
    }
    return 0;
}
