// Stand-ins for the font names the menu styles use. Styles, menu files and
// button style files name Windows fonts (Arial, Times New Roman, Verdana,
// Arial Black, Segoe UI, Trebuchet MS, Tahoma); on Debian the metric-
// compatible Liberation fonts and the DejaVu fonts stand in for them. The
// stored names never change: only the QFont used for measuring and drawing
// gets the installed family. QtGui only; needs a QGuiApplication (the font
// database). A name with no stand-in installed is used as written, so the
// system's own font matching still has its say. The editor measures and
// draws with these fonts and the player shows the accessory text with them,
// so a text that fits its box in the editor fits it on the disc.
#pragma once

#include "menudoc/MenuModel.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace FontMap {

// How a style font name is represented here: the installed families to try,
// in order of likeness, and the weight and width that make the stand-in
// closer (Arial Black is Liberation Sans at its heaviest; Tahoma is a
// narrower Verdana).
struct StandIn {
    QStringList Families;
    int Weight = 0;  // QFont::Weight to force, 0 for the weight asked for
    int Stretch = 0; // QFont::Stretch to use, 0 for normal width
};

// The stand-in for a font name (case-insensitive); an empty Families list
// for names that have none (they are used as written).
StandIn StandInFor(const QString& name);

// The installed family that draws a font name: the first installed family of
// its stand-in, else the name itself.
QString InstalledFamily(const QString& name);

// A font for a stored font name with the given size (points) and styles,
// drawn with the installed stand-in. Arial Black is made bold at least.
QFont MakeFont(const QString& name, int pointSize, bool bold, bool italic, bool underline);
// The same for a font record (its colour and alignment are not part of a font).
QFont MakeFont(const FontInfo& info);

// The font that draws a font record on the menu: MakeFont with the point
// size turned into pixels at 96 dots per inch (10 points are 13 pixels; a
// size below 1 counts as 1) and grey-level antialiasing only. A fixed pixel
// size measures and draws the same on every screen, whatever its resolution,
// so the editor's preview and the player lay out a text alike.
QFont PixelFont(const FontInfo& info);

} // namespace FontMap
