// JPEG decoding for the pictures an author loads (photos, button art,
// backgrounds): libjpeg(-turbo) called directly, the result a 32-bit picture
// (QImage::Format_RGB32, every pixel opaque). Baseline and progressive files
// in grey, YCbCr/RGB and CMYK/YCCK are read; EXIF orientation and colour
// profiles are ignored (the picture is taken as stored). A file larger than
// kMaxJpegFileBytes or a picture of more than kMaxDecodePixels pixels (or wider
// or higher than kMaxDecodeSide) is refused before anything large is
// allocated. A damaged stream never ends the program: libjpeg's fatal errors
// come back here as a failed decode, and so does a stream cut short (libjpeg
// would fill the missing part with grey); its other warnings are accepted as
// most viewers do. A caller that needs only a smaller picture has it decoded
// at that size. QtGui only.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace JpegDecode {

// Limits of what is decoded. 64 megapixels (256 MB at 32 bits) is above any
// photo a menu needs; a file larger than 128 MB is not read at all.
inline constexpr qint64 kMaxDecodePixels = 64LL * 1024 * 1024;
inline constexpr int kMaxDecodeSide = 32768;
inline constexpr qint64 kMaxJpegFileBytes = 128LL * 1024 * 1024;

enum class JpegStatus : quint8 {
    Ok,
    Unreadable, // the file could not be opened or read, or is larger than kMaxJpegFileBytes
    NotJpeg,    // the data is no JPEG stream, or libjpeg gave up on it
    TooLarge,   // the picture's size is above the limits
    Truncated,  // the stream ends before the whole picture (or its end marker) was read
};

// A progressive (or other multi-scan) JPEG keeps every coefficient of the
// picture while it is decoded, two bytes a sample whatever size it is decoded
// at: one that would need more than this is refused as TooLarge (a 64
// megapixel photo in the usual colour subsampling needs 192 MB; the same in
// CMYK 512 MB).
inline constexpr qint64 kMaxCoefficientBytes = 192LL * 1024 * 1024;

// Decodes the JPEG stream in data into picture (Format_RGB32). On any failure
// picture is left untouched and the status says why; maxPixels lowers the
// pixel limit (it is never raised above kMaxDecodePixels). With `needed`, a
// caller that scales the result down to that size gets it decoded at the
// smallest of 1/8, 1/4, 1/2 or the full size that is still at least `needed`
// (or the whole picture, where that is smaller) in each direction, so a large
// picture for a small result never exists at full size.
JpegStatus DecodeJpeg(const QByteArray& data, QImage& picture, qint64 maxPixels = kMaxDecodePixels,
                      QSize needed = {});

// Reads the file at path and decodes it as DecodeJpeg does.
JpegStatus DecodeJpegFile(const QString& path, QImage& picture, qint64 maxPixels = kMaxDecodePixels,
                          QSize needed = {});

} // namespace JpegDecode
