// Reading a picture an author brings in (a photo, button art, a pasted
// picture) so that only a picture its decoder read whole is ever used. Qt's
// BMP reader accepts a file whose pixel data stops short and leaves the
// missing rows as whatever memory held before, and libjpeg makes up the end of
// a cut stream: both are refused here. JPEG goes through JpegDecode, every
// other format through Qt's readers; Qt's PNG reader already fails on a cut
// stream. The limits are JpegDecode's. QtGui only.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImage>

namespace PictureReader {

enum class Status : quint8 {
    Ok,
    NotPicture, // no format could decode it
    TooLarge,   // above JpegDecode's size limits
    Truncated,  // the data stops before the whole picture
};

// Whether the BMP in `device` (random access, at the file's first byte) holds
// every byte of pixel data its header promises: for uncompressed data the rows
// the header describes, for run-length data the codes up to the end-of-picture
// code or the last row. A file that is no BMP, or a header that cannot be
// read whole, is incomplete. The device's position is restored.
bool BmpComplete(QIODevice& device);

// Reads the picture in `device` (random access, open for reading) into
// `picture` as Format_RGB32. Without `format` the format follows the content
// (JPEG through libjpeg, BMP and PNG through Qt; no other); with one (Qt's
// name, such as "bmp") only that reader is used. A caller that scales the
// result down to `needed` may get a JPEG decoded at a smaller size that still
// covers it (JpegDecode::DecodeJpeg). On any failure `picture` is untouched.
Status ReadWhole(QIODevice& device, QImage& picture, const QByteArray& format = {}, QSize needed = {});

} // namespace PictureReader
