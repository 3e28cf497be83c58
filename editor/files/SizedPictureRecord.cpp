/*
 * Reads one picture record and accepts it only at the exact size the caller names. The record's
 * head is examined without consuming it, then GetRecordPic does the real reading, and the result
 * is checked again. Each refusal returns false and leaves the caller's bitmap untouched.
 */
#include "editor/files/SizedPictureRecord.h"

#include "menudoc/BmpArray.h"
#include "menudoc/PictureRecords.h"
#include "menudoc/RecordStream.h"

#include <QtEndian>

namespace SizedPictureRecord {

bool Read(QImage& bitmap, int width, int height) {
    using namespace RecordStream;
    if (!MenuStream) {
        SetBinError();
        return false;
    }
    // Kind, type, number, state, frame, then the payload's width and height.
    constexpr int kHead = 16;
    // Peeking leaves the position at the record's start for GetRecordPic. Four single bytes come
    // first, then three little-endian 32-bit numbers at offsets 4, 8 and 12, which makes 16.
    const QByteArray head = MenuStream->peek(kHead);
    if (head.size() == kHead && quint8(head[0]) == rkPicture) {
        const auto* p = reinterpret_cast<const uchar*>(head.constData());
        const qint32 frame = qFromLittleEndian<qint32>(p + 4);
        const qint32 w = qFromLittleEndian<qint32>(p + 8);
        const qint32 h = qFromLittleEndian<qint32>(p + 12);
        // Refusing here avoids decoding an unwanted payload: a 64 x 32 head where 96 x 32 belongs
        // fails with the record still unread.
        if (frame == kLinkFrame || w != width || h != height) {
            BmpArrays::LastPayloadError = frame == kLinkFrame
                                              ? QStringLiteral("a link record where a picture belongs")
                                              : QStringLiteral("a picture of %1 x %2 where %3 x %4 belongs")
                                                    .arg(w)
                                                    .arg(h)
                                                    .arg(width)
                                                    .arg(height);
            SetBinError();
            return false;
        }
    }
    // Short data and other kinds are judged (and consumed) by the reader.
    QImage picture;
    if (!GetRecordPic(picture, false)) return false;
    // The decoded picture is measured too, since the head is only what the record claims.
    if (picture.width() != width || picture.height() != height) {
        SetBinError();
        return false;
    }
    bitmap = picture.convertToFormat(QImage::Format_RGB32);
    return true;
}

} // namespace SizedPictureRecord
