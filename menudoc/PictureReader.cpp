#include "menudoc/PictureReader.h"

#include "menudoc/JpegDecode.h"
#include "menudoc/SafeFile.h"

#include <QImageReader>
#include <QtEndian>

namespace PictureReader {

namespace {

// Compression codes of a BMP info header that Qt's reader handles.
constexpr quint32 kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6;

// Whether run-length codes from the device's position reach the end-of-picture
// code or complete `rows` rows before the data ends. Each code is two bytes:
// a count and a value; a count of 0 escapes to end of line (0), end of picture
// (1), a move (2, two more bytes) or a literal run of `value` pixels, padded
// to an even number of bytes.
bool RunsComplete(QIODevice& device, qint64 rows, bool fourBits) {
    // Read in steps: a code cut at a step's end waits for the next step.
    constexpr qint64 kStep = 256 * 1024;
    QByteArray data;
    qsizetype at = 0;
    qint64 row = 0;
    for (;;) {
        const QByteArray more = device.read(kStep);
        const bool last = more.size() < kStep;
        data = data.mid(at) + more;
        at = 0;
        const qsizetype size = data.size();
        const auto* p = reinterpret_cast<const uchar*>(data.constData());
        for (;;) {
            if (at + 2 > size) break;
            const uchar count = p[at], value = p[at + 1];
            if (count != 0) { // a run of one value
                at += 2;
                continue;
            }
            if (value == 0) { // end of line
                at += 2;
                if (++row >= rows) return true;
            } else if (value == 1) { // end of picture
                return true;
            } else if (value == 2) { // move right and down
                if (at + 4 > size) break;
                row += p[at + 3];
                at += 4;
                if (row >= rows) return true;
            } else { // literal pixels
                const qsizetype bytes = fourBits ? (value + 1) / 2 : value;
                if (at + 2 + bytes + (bytes & 1) > size) break;
                at += 2 + bytes + (bytes & 1);
            }
        }
        if (last) return false;
    }
}

} // namespace

// Whether the BMP in `device` (at its first byte) stores run-length codes,
// which may leave pixels unwritten: an end of line or of the picture before
// the row or the picture is full, or a move over pixels. The device's
// position is restored.
bool BmpRunLength(QIODevice& device) {
    const QByteArray head = device.peek(14 + 40);
    if (head.size() < 14 + 40 || !head.startsWith("BM")) return false;
    const auto* h = reinterpret_cast<const uchar*>(head.constData());
    if (qFromLittleEndian<quint32>(h + 14) < 40) return false; // a core header has no compression
    const quint32 compression = qFromLittleEndian<quint32>(h + 30);
    return compression == kBiRle8 || compression == kBiRle4;
}

bool BmpComplete(QIODevice& device) {
    const qint64 start = device.pos();
    const qint64 fileSize = SafeFile::BytesLeft(device);
    const QByteArray head = device.read(14 + 40);
    bool complete = false;
    if (head.size() >= 14 + 12 && head.startsWith("BM")) {
        const auto* h = reinterpret_cast<const uchar*>(head.constData());
        const quint32 offBits = qFromLittleEndian<quint32>(h + 10); // start of the pixel data
        const quint32 infoSize = qFromLittleEndian<quint32>(h + 14);
        qint64 width = 0, height = 0;
        quint32 bitCount = 0, compression = kBiRgb;
        bool known = true;
        if (infoSize == 12) { // core header: 16-bit sizes, no compression
            width = qFromLittleEndian<quint16>(h + 18);
            height = qFromLittleEndian<quint16>(h + 20);
            bitCount = qFromLittleEndian<quint16>(h + 24);
        } else if (infoSize >= 40 && head.size() >= 14 + 40) {
            width = qFromLittleEndian<qint32>(h + 18);
            height = qFromLittleEndian<qint32>(h + 22); // negative: rows stored top down
            bitCount = qFromLittleEndian<quint16>(h + 28);
            compression = qFromLittleEndian<quint32>(h + 30);
        } else {
            known = false;
        }
        height = height < 0 ? -height : height;
        const qint64 dataStart = std::max<qint64>(offBits, 14 + qint64(infoSize));
        if (known && width > 0 && height > 0 && dataStart <= fileSize) {
            if (compression == kBiRgb || compression == kBiBitfields || compression == kBiAlphaBitfields) {
                // Rows are padded to whole 32-bit words; sizes fit 64 bits.
                const qint64 stride = (width * bitCount + 31) / 32 * 4;
                complete = height <= (fileSize - dataStart) / std::max<qint64>(stride, 1);
            } else if ((compression == kBiRle8 && bitCount == 8) ||
                       (compression == kBiRle4 && bitCount == 4)) {
                complete =
                    device.seek(start + dataStart) && RunsComplete(device, height, compression == kBiRle4);
            } else {
                complete = true; // a kind Qt's reader refuses by itself
            }
        }
    }
    device.seek(start);
    return complete;
}

Status ReadWhole(QIODevice& device, QImage& picture, const QByteArray& format, QSize needed) {
    const qint64 start = device.pos();
    if (format.isEmpty()) {
        const QByteArray magic = device.peek(3);
        if (magic.size() == 3 && quint8(magic[0]) == 0xFF && quint8(magic[1]) == 0xD8 &&
            quint8(magic[2]) == 0xFF) {
            const qint64 length = SafeFile::BytesLeft(device);
            if (length > JpegDecode::kMaxJpegFileBytes) return Status::TooLarge;
            switch (JpegDecode::DecodeJpeg(device.read(length), picture, JpegDecode::kMaxDecodePixels, needed)) {
            case JpegDecode::JpegStatus::Ok: return Status::Ok;
            case JpegDecode::JpegStatus::TooLarge: return Status::TooLarge;
            case JpegDecode::JpegStatus::Truncated: return Status::Truncated;
            default: return Status::NotPicture;
            }
        }
    }
    QImageReader reader(&device, format);
    if (!format.isEmpty()) reader.setDecideFormatFromContent(false);
    // By content only the formats whose readers refuse a file cut short are
    // taken: BMP (checked below) and PNG. Qt's GIF reader, for one, gives a
    // GIF cut in half with its missing part black.
    if (format.isEmpty() && reader.format() != "bmp" && reader.format() != "png") return Status::NotPicture;
    QSize size = reader.size();
    if (size.height() < 0) size.setHeight(-size.height()); // Qt's size of a BMP stored top down
    if (!size.isValid()) return Status::NotPicture;
    if (size.width() > JpegDecode::kMaxDecodeSide || size.height() > JpegDecode::kMaxDecodeSide ||
        qint64(size.width()) * size.height() > JpegDecode::kMaxDecodePixels)
        return Status::TooLarge;
    if (reader.format() == "bmp") {
        device.seek(start);
        if (!BmpComplete(device)) return Status::Truncated;
        reader.setDevice(&device); // the check moved the device under the reader
    }
    QImage image;
    const uchar* filled = nullptr;
    if (reader.format() == "bmp" && BmpRunLength(device)) {
        // Qt's reader decodes run-length codes into the picture it is given
        // when that has the size and format it would make (8-bit indexed), and
        // writes only the pixels the codes name. The others keep this fill:
        // colour 0 of the file's palette, never memory the file did not write.
        image = QImage(size, QImage::Format_Indexed8);
        if (image.isNull()) return Status::TooLarge;
        image.fill(0);
        filled = image.constBits();
    }
    if (!reader.read(&image) || image.isNull()) return Status::NotPicture;
    // A reader that made a picture of its own instead could have left pixels
    // unwritten: refused.
    if (filled && image.constBits() != filled) return Status::NotPicture;
    picture = image.convertToFormat(QImage::Format_RGB32);
    return Status::Ok;
}

} // namespace PictureReader
