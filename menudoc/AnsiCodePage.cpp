/*
 * Converts between UTF-16 text and single bytes through one table read in both directions, so
 * bytes survive decoding and re-encoding unchanged; text may lose characters, which CanHold
 * detects by making the round trip.
 */
#include "menudoc/AnsiCodePage.h"

#include <array>

namespace AnsiCodePage {
namespace {

// Code points of bytes 0x80 to 0x9F; 0 marks an unassigned byte.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 98-9F
};

char encodeOne(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return char(u);
    // U+20AC matches at i = 0 and gives 0x80; U+0081 matches the unassigned slot at i = 1 and
    // gives 0x81; U+0080 matches nothing and becomes "?".
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u || (kHigh[i] == 0 && u == 0x80 + i)) return char(0x80 + i);
    return '?';
}

} // namespace

QByteArray FromUnicode(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // one character outside the basic plane: one "?"
            out.append('?');
            continue;
        }
        out.append(encodeOne(c.unicode()));
    }
    return out;
}

QString ToUnicode(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // Where plain char is signed, bytes from 0x80 up are negative and would fail the range
        // test.
        auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0)
            out.append(QChar(kHigh[b - 0x80]));
        else
            out.append(QChar(char16_t(b)));
    }
    return out;
}

bool CanHold(const QString& text) {
    // A genuine "?" compares equal; a replaced character does not.
    return ToUnicode(FromUnicode(text)) == text;
}

} // namespace AnsiCodePage
