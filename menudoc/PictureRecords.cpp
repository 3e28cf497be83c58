// Picture records on MenuStream. The record head and payload are assembled in
// memory and appended with one WriteRaw, so a failed write is seen by the
// record layer like any other.
#include "menudoc/PictureRecords.h"

#include "menudoc/SafeFile.h"
#include "menudoc/UsableCpus.h"

#include "menudoc/RecordStream.h"
#include "menudoc/Utils.h"

#include <QBuffer>
#include <QtEndian>

namespace RecordStream {

namespace {

void readyWorkArray() {
    if (PicWorkArrayReady) return;
    BmpArrays::InitBmpArray(PicWorkArray);
    PicWorkArrayReady = true;
}

QByteArray recordHead(quint8 picType, quint8 number, quint8 state, qint32 frame) {
    unsigned char head[8] = {rkPicture, picType, number, state, 0, 0, 0, 0};
    qToLittleEndian(frame, head + 4);
    return QByteArray(reinterpret_cast<const char*>(head), 8);
}

void traceSetRecordPic(quint8 picType, quint8 number, quint8 state, qint32 frame) {
    Utils::DebugMsg(QStringLiteral("SetRecordPic Called for type %1, number %2, bState %3, intFrame %4")
                        .arg(picType)
                        .arg(number)
                        .arg(state)
                        .arg(frame));
}

} // namespace

void SetRecordPic(quint8 picType, quint8 number, quint8 state, qint32 frame, const QImage& bitmap,
                  const QString& fileName, bool raw) {
    traceSetRecordPic(picType, number, state, frame);
    // No link records are written, whatever fileName says: a link would make
    // the reader load a file named by the menu file itself.
    Q_UNUSED(fileName);
    readyWorkArray();
    PicWorkArray.Bitmap = bitmap;
    BmpArrays::BitmapToBmpArray(PicWorkArray);
    QByteArray record = recordHead(picType, number, state, frame);
    QBuffer buffer(&record);
    buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    if (raw) {
        BmpArrays::BitmapBinaryWrite(buffer, PicWorkArray);
    } else {
        BmpArrays::BitmapZipBinaryWrite(buffer, PicWorkArray);
    }
    buffer.close();
    WriteRaw(record.constData(), record.size());
}

void SetRecordPicPayload(quint8 picType, quint8 number, quint8 state, qint32 frame, const QImage& bitmap,
                         const QByteArray& payload) {
    using Utils::DebugMsg;
    traceSetRecordPic(picType, number, state, frame);
    DebugMsg(QStringLiteral("BitmapZipBinaryWrite Called, Reading Width and Height"));
    DebugMsg(QStringLiteral("LWidth: ") + QString::number(bitmap.width()));
    DebugMsg(QStringLiteral("LHeight: ") + QString::number(bitmap.height()));
    const QByteArray head = recordHead(picType, number, state, frame);
    WriteRaw(head.constData(), head.size());
    WriteRaw(payload.constData(), payload.size());
}

bool GetRecordPic(QImage& bitmap, bool raw) {
    unsigned char kind = 0;
    if (!ReadRaw(&kind, 1)) return false;
    if (kind != rkPicture) {
        SetBinError();
        return false;
    }
    // Type, number, state (not used: the file's order says which picture this
    // is) and the frame. Short data is judged by the reads themselves, never
    // by BinError: the flag may already stand from an earlier record, and the
    // pictures behind it must still be read.
    unsigned char head[7];
    if (!ReadRaw(head, 7)) return false;
    const qint32 frame = qFromLittleEndian<qint32>(head + 3);
    if (frame == kLinkFrame) {
        // A link record: three 32-bit values, then the picture file's name as a
        // length word and its bytes. Skipped; the picture stays as it was, as
        // for a link whose picture file is missing.
        unsigned char link[16];
        if (!ReadRaw(link, 16)) return false;
        const qint32 nameLength = qFromLittleEndian<qint32>(link + 12);
        QByteArray name;
        if (!MenuStream || !SafeFile::ReadClaimed(*MenuStream, nameLength, name)) {
            SetBinError();
            return false;
        }
        return true;
    }
    if (!MenuStream) {
        SetBinError();
        return false;
    }
    if (!raw) {
        // Compressed pictures inflate straight into the picture.
        QImage picture;
        if (!BmpArrays::BitmapZipBinaryReadImage(*MenuStream, picture, PictureAreaLeft)) {
            SetBinError();
            return false;
        }
        PictureAreaLeft -= qint64(picture.width()) * picture.height();
        bitmap = picture;
        return true;
    }
    readyWorkArray();
    if (!BmpArrays::BitmapBinaryRead(*MenuStream, PicWorkArray, PictureAreaLeft)) {
        SetBinError();
        return false;
    }
    PictureAreaLeft -= qint64(PicWorkArray.Width) * PicWorkArray.Height;
    // The picture takes the read words over: no second copy of a large picture.
    bitmap = BmpArrays::TakeBitmap(PicWorkArray);
    return true;
}

void ReleasePictureWork() {
    BmpArrays::ReleaseWorkBuffers();
    PicWorkArray = BmpArrays::BmpArray();
    PicWorkArrayReady = false;
}

namespace {

// The side-by-side reading of GetRecordPics: every record read in order,
// the first (the background, the largest) inflated by a helper while the
// others are read, the others side by side once all are read. False as soon
// as anything is not a plain good picture record; nothing is stored then.
bool getRecordPicsTogether(const std::vector<QImage*>& bitmaps) {
    BmpArrays::PayloadInflater inflater(bitmaps.size());
    qint64 area = PictureAreaLeft;
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        unsigned char head[8];
        if (!ReadRaw(head, 8) || head[0] != rkPicture) return false;
        if (qFromLittleEndian<qint32>(head + 4) == kLinkFrame) return false; // the one by one path skips it
        qint64 used = 0;
        if (!inflater.ReadNext(*MenuStream, area, &used)) return false;
        area -= used;
    }
    if (!inflater.Finish()) return false;
    PictureAreaLeft = area;
    BmpArrays::LastPayloadError.clear();
    for (size_t i = 0; i < bitmaps.size(); ++i) *bitmaps[i] = inflater[i].Picture;
    return true;
}

} // namespace

void GetRecordPics(const std::vector<QImage*>& bitmaps) {
    // Good records, the usual case, are read together where more than one
    // CPU can inflate them; anything else is read again one record at a time
    // from the same place, so a damaged menu gives exactly the pictures,
    // flags and reasons it always gave. On one CPU the pictures are read one
    // by one: holding every compressed block first would gain nothing there.
    if (Cpus::Usable() > 1 && MenuStream && !MenuStream->isSequential()) {
        const qint64 start = MenuStream->pos();
        const quint8 error = BinError;
        if (getRecordPicsTogether(bitmaps)) return;
        BinError = error;
        if (!MenuStream->seek(start)) {
            SetBinError();
            return;
        }
    }
    for (QImage* bitmap : bitmaps) GetRecordPic(*bitmap, false);
}

} // namespace RecordStream
