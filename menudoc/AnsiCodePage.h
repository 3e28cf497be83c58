// Windows-1252, the code page every stored string uses. Our own table: bytes
// 0x00-0x7F and 0xA0-0xFF are Latin-1, 0x80-0x9F the table below. A character
// with no code becomes "?"; the five unassigned bytes decode to U+0081 etc.
#pragma once

#include <QByteArray>
#include <QString>

namespace AnsiCodePage {

QByteArray FromUnicode(const QString& text);
QString ToUnicode(const QByteArray& bytes);
// True when every character of text has a code, so FromUnicode keeps it.
bool CanHold(const QString& text);

} // namespace AnsiCodePage
