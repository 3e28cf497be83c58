// An independent writer of record files for the style file and button style
// file tests: the bytes come from the format tables (kind byte, size word,
// payload; pictures as W, H, L and a zlib block of 32-bit words), not from
// the code under test.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <zlib.h>

namespace StyleFileBytes {

inline void le32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}

// Typed records: integer (size word 2, then four bytes), long, string (Latin-1 here).
inline QByteArray Integer(qint32 v) {
    QByteArray b(1, char(2));
    le32(b, 2);
    le32(b, quint32(v));
    return b;
}
inline QByteArray Long(qint32 v) {
    QByteArray b(1, char(3));
    le32(b, 4);
    le32(b, quint32(v));
    return b;
}
inline QByteArray String(const QString& s) {
    const QByteArray text = s.toLatin1();
    QByteArray b(1, char(4));
    le32(b, quint32(text.size()));
    return b + text;
}
// Font block: name, size, bold, italic, underline, alignment, colour.
inline QByteArray Font(const QString& name, qint32 size, qint32 bold, qint32 italic, qint32 underline,
                       qint32 alignment, quint32 colour) {
    return String(name) + Long(size) + Integer(bold) + Integer(italic) + Integer(underline) +
           Integer(alignment) + Long(qint32(colour));
}

// The 32-bit words of a picture, rows from the top, as the payload stores them.
inline QByteArray Words(const QImage& picture) {
    const QImage p = picture.convertToFormat(QImage::Format_RGB32);
    QByteArray w;
    for (int y = 0; y < p.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(p.constScanLine(y));
        for (int x = 0; x < p.width(); ++x) le32(w, line[x] & 0xFFFFFF);
    }
    return w;
}

// Picture record: kind 5, type, number, state, frame 0, then W, H, L and the
// block (uncompressed size, zlib stream). `statedW`/`statedH` override the
// stated size (damage).
inline QByteArray Picture(const QImage& picture, quint8 number = 0, int statedW = -1, int statedH = -1) {
    const QByteArray words = Words(picture);
    uLongf len = compressBound(uLong(words.size()));
    QByteArray z(int(len), '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &len, reinterpret_cast<const Bytef*>(words.constData()),
              uLong(words.size()), 9);
    z.resize(int(len));
    QByteArray block;
    le32(block, quint32(words.size()));
    block += z;
    QByteArray b;
    b.append(char(5));
    b.append(char(1));
    b.append(char(number));
    b.append(char(0));
    le32(b, 0);
    le32(b, quint32(statedW >= 0 ? statedW : picture.width()));
    le32(b, quint32(statedH >= 0 ? statedH : picture.height()));
    le32(b, quint32(block.size()));
    return b + block;
}

// Menu file header: "MENU", kind 3, version, button count, picture count.
inline QByteArray Header(quint8 major = 9, quint8 minor = 0) {
    QByteArray b("MENU");
    b.append(char(3));
    b.append(char(major));
    b.append(char(minor));
    b.append(char(0));
    b.append(char(1));
    b.append(char(0));
    b.append(char(0));
    return b;
}

// A picture whose pixel (x, y) is colour(x, y) (0xRRGGBB).
template <class F> QImage Pattern(int w, int h, F colour) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, 0xFF000000u | (colour(x, y) & 0xFFFFFF));
    return img;
}

// Whether two pictures have the same size and colours.
inline bool SameColours(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) return false;
    return true;
}

} // namespace StyleFileBytes
