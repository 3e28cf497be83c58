// The menu style file (".qststy"): what a built-in style carries, in a file
// of the "styles" folder. The editor reads style files and never writes them.
// QtCore/QtGui only.
//
// Layout: the 11-byte menu file header (kind 3, major version 8 or higher;
// its button and picture counts mean nothing here), then typed records:
//   1 string   signature "QSTMENUSTYLEFILE VERSION " + major.minor
//   2 string   style name (the Menu Style list's text)
//   3 string   note shown once when the style is imported by opening it
//   4 integer  proposed entrance animation 0..14
//   5..11      font block of the accessory text
//  12..18      font block of the button captions
//  19..25      font block of the title
//  26 integer  title left, 27 integer title top (menu pixels)
//  28 picture  the 136 x 194 template
//  29 picture  the mask, same size, only when the template's photo switch is set
#pragma once

#include "menudoc/MenuModel.h"

#include <QImage>
#include <QString>

namespace StyleFile {

inline const QString kPattern = QStringLiteral("*.qststy");
inline const QString kExtension = QStringLiteral(".qststy");

// Where a style may place its title (in menu pixels, left-aligned titles at
// TitleLeft, titles of the style's own size at TitleTop): within the width
// of the style picture and the height of the title band. Positions read from
// a file are held to these ranges.
inline constexpr qint32 kMaxTitleLeft = 136;
inline constexpr qint32 kMaxTitleTop = 76;

struct Style {
    QString Signature;
    QString StyleName;
    QString Note;
    qint32 DefaultAnimation = 0;
    FontInfo TextFont;   // an alignment outside 0..2 leaves these left-aligned
    FontInfo ButtonFont; // (their colours are read but the template's key
    FontInfo TitleFont;  // pixels give the text colours)
    qint32 TitleLeft = 0;
    qint32 TitleTop = 0;
    QImage TemplatePic; // 136 x 194, 32 bits per pixel
    QImage MaskPic;     // photo styles only, else null
};

// Reads records 1 to 29 from MenuStream, which stands just behind a header
// that BinReadHeader accepted; leaves the stream open. False when any record
// is missing, cut short or of the wrong kind, or a picture is not a 136 x 194
// picture that can be read (its size is checked before anything is
// allocated): such a file would fill a style slot with empty parts. A mask
// record behind a template without the photo switch is not read.
bool ReadStyleRecords(Style& style);

} // namespace StyleFile
