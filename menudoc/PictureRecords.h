// Picture records: the typed record of kind 5 that stores one bitmap in a
// record file (menu files, style files, button style files). Layout: kind 5,
// type 1, number, state, frame (32-bit), then the pixel payload of BmpArrays
// (compressed unless the raw flag is set). One shared work array serves every
// picture record of the program. Link records (frame -1) are never written;
// one met on reading is skipped as a link whose picture file is missing.
#pragma once

#include "menudoc/BmpArray.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

namespace RecordStream {

// The one work array of the picture record routines (set up on first use).
inline BmpArrays::BmpArray PicWorkArray;
inline bool PicWorkArrayReady = false;

// Pixels the pictures still to be read from the open file may hold together;
// every opening of a file through BinFileOpenPath and every menu read by
// ReadMenuFile starts it at BmpArrays::kMaxFileArea, and each picture read
// takes its own pixels off it. A picture that would go beyond it is refused
// like a damaged one.
inline qint64 PictureAreaLeft = BmpArrays::kMaxFileArea;
inline void ResetPictureArea() {
    PictureAreaLeft = BmpArrays::kMaxFileArea;
}

// Frame value of a link record.
inline constexpr qint32 kLinkFrame = -1;

// Appends one picture record to MenuStream: sends the trace "SetRecordPic
// Called for type T, number N, bState S, intFrame F", copies bitmap through
// PicWorkArray and writes kind 5, type, number, state, frame and the payload
// (raw when raw is set, otherwise compressed). fileName is the file being
// written; it would select a link record, which this system never writes. A
// failed write sets BinError.
void SetRecordPic(quint8 picType, quint8 number, quint8 state, qint32 frame, const QImage& bitmap,
                  const QString& fileName, bool raw);

// The same record from a payload that ZipPayload or ZipPayloads computed
// beforehand (compressed, frame as given); sends the same traces as
// SetRecordPic and BitmapZipBinaryWrite. Used by the side-by-side save.
void SetRecordPicPayload(quint8 picType, quint8 number, quint8 state, qint32 frame, const QImage& bitmap,
                         const QByteArray& payload);

// Reads one picture record from MenuStream into bitmap, which takes the
// stored size, 32 bits per pixel and the stored pixels. A kind other than 5
// consumes only the kind byte. A wrong kind, short data or a damaged payload
// sets BinError, leaves bitmap unchanged and returns false (the payload
// reader's reason stays in BmpArrays::LastPayloadError). A link record (frame
// -1: three 32-bit values, a 32-bit name length and the name's bytes) is
// skipped and leaves bitmap unchanged; a link with a negative or oversized
// name length is damage. A picture with a side above BmpArrays::kMaxSide or
// more pixels than PictureAreaLeft is refused as damaged (its block skipped
// when its length fits in the file).
bool GetRecordPic(QImage& bitmap, bool raw);
// Reads one compressed picture record after the other into the pictures
// named, with the outcome of calling GetRecordPic(*bitmap, false) for each in
// turn (pictures, BinError, PictureAreaLeft, the reason of the last payload
// and the stream position alike). The payloads of good records are inflated
// side by side.
void GetRecordPics(const std::vector<QImage*>& bitmaps);

// Frees the work memory of the picture record readers (the work array and
// the payload buffers), which otherwise stays at the size of the largest
// picture read. The next read sets it up again.
void ReleasePictureWork();

} // namespace RecordStream
