// Reading a picture record whose picture has one fixed size (the template of a
// style file, the strips of a button style file). The record's stated width
// and height are checked before anything is allocated or inflated, so a
// damaged or hostile file can never make the reader build a huge picture.
// QtGui only.
#pragma once

#include <QImage>

namespace SizedPictureRecord {

// Reads the next picture record of MenuStream into bitmap when it holds a
// compressed picture of exactly width x height pixels; bitmap then has 32 bits
// per pixel. Anything else (another record kind, a link record, another
// size, short or damaged data) sets BinError, leaves bitmap unchanged and
// returns false; the stream is then out of step and its caller reads no
// further record.
bool Read(QImage& bitmap, int width, int height);

} // namespace SizedPictureRecord
