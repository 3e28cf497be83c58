// The glyphs of the editor's text tool bar, 16 x 16 with a transparent
// background, drawn from character maps so every run gives the same bytes:
//   glyph10 text colour (the bottom four rows are left for the colour bar),
//   glyph11..16 bold, italic, underline, align left, centre, align right,
//   glyph28 the font availability bar template (its blue channel gives the
//   shading of the coloured bar), glyph29 the "less than 10 percent" sign,
//   glyph35 shadow colour, glyph36 shadow depth, glyph39 the sign for text
//   rendered into pictures, glyph43/44 the designer's text and shadow colour.
// Written to resources/toolbar/glyphNN.png.
#include "ArtRegistry.h"

#include <QColor>
#include <QImage>
#include <map>
#include <vector>

namespace {

using Map = std::vector<const char*>; // 16 rows of 16 characters

// Keys are case sensitive: 'g' is grey but 'G' is green. Every ink is opaque, so glyph edges are
// hard, without smoothing. The bar template depends on the blue values here: 'B' has 255 and 'd'
// has 128, so changing either changes how the coloured bar is shaded. The table is built on the
// first call and then shared.
const std::map<char, QRgb>& Inks() {
    static const std::map<char, QRgb> inks = {
        {'#', qRgba(0, 0, 0, 255)},       {'g', qRgba(128, 128, 128, 255)}, {'l', qRgba(192, 192, 192, 255)},
        {'b', qRgba(176, 176, 255, 255)}, {'B', qRgba(200, 200, 255, 255)}, {'d', qRgba(64, 64, 128, 255)},
        {'r', qRgba(204, 0, 0, 255)},     {'w', qRgba(255, 255, 255, 255)}, {'n', qRgba(0, 0, 128, 255)},
        {'G', qRgba(0, 160, 0, 255)},
    };
    return inks;
}

// A map with fewer than 16 rows, or a row with fewer than 16 characters, leaves the rest of the
// canvas as it was; anything beyond 16 is ignored.
QImage Draw(const Map& rows) {
    QImage img = MakeArt::Canvas(16, 16);
    for (int y = 0; y < 16 && y < int(rows.size()); ++y) {
        // The width is tested before the character is read, and the loop stops at the string's
        // closing zero, so a short row is not read past its end.
        for (int x = 0; x < 16 && rows[y][x]; ++x) {
            const auto it = Inks().find(rows[y][x]);
            // A character without an ink, such as '.', leaves the canvas pixel untouched; a
            // mistyped letter therefore shows up as a hole, not as an error.
            if (it != Inks().end()) img.setPixel(x, y, it->second);
        }
    }
    return img;
}

// The letter fills rows 0 to 9 and must not grow into rows 12 to 15, where the colour bar goes.
// This map is saved twice, as 10 and 43, so an edit changes both.
const Map kTextColor = {"......###.......", ".....#.##.......", ".....#.##.......", "....#...##......",
                        "....#...##......", "...#######......", "...#.....##.....", "..#......##.....",
                        "..#.......##....", ".###.....####...", "................", "................",
                        "................", "................", "................", "................"};
// The stems are three pixels wide, against two in the italic and underline maps, which is what
// makes the letter look bold at this size.
const Map kBold = {"................", "................", "..#########.....", "...###...###....",
                   "...###...###....", "...###...###....", "...########.....", "...###...####...",
                   "...###....###...", "...###....###...", "...###...####...", "..##########....",
                   "................", "................", "................", "................"};
// The slant comes from moving the two-pixel stem one column left every second row: column 8 in
// rows 3 and 4, down to column 5 in rows 9 and 10.
const Map kItalic = {"................", "................", "......######....", "........##......",
                     "........##......", ".......##.......", ".......##.......", "......##........",
                     "......##........", ".....##.........", ".....##.........", "...######.......",
                     "................", "................", "................", "................"};
// The letter ends at row 10, one row earlier than the bold one, so that an empty row separates it
// from the line in row 12.
const Map kUnderline = {"................", "................", "..####..####....", "...##....##.....",
                        "...##....##.....", "...##....##.....", "...##....##.....", "...##....##.....",
                        "...##....##.....", "....##..##......", ".....####.......", "................",
                        "..##########....", "................", "................", "................"};
// The three alignment maps share their full lines in rows 2, 6 and 10. The eight-pixel lines in
// rows 4, 8 and 12 differ: they start at column 2 here, 4 when centred and 6 when aligned right.
// Keep the rows in step so the buttons look like one set.
const Map kAlignLeft = {"................", "................", "..############..", "................",
                        "..########......", "................", "..############..", "................",
                        "..########......", "................", "..############..", "................",
                        "..########......", "................", "................", "................"};
const Map kCentre = {"................", "................", "..############..", "................",
                     "....########....", "................", "..############..", "................",
                     "....########....", "................", "..############..", "................",
                     "....########....", "................", "................", "................"};
const Map kAlignRight = {"................", "................", "..############..", "................",
                         "......########..", "................", "..############..", "................",
                         "......########..", "................", "..############..", "................",
                         "......########..", "................", "................", "................"};
// The bar template: a column whose inside is full blue (shaded toward its
// edges) so the coloured bar takes its colour at full strength in the middle.
const Map kBarTemplate = {"...dddddddddd...", "...dBBBBBBBBd...", "...dBBBBBBBBd...", "...dBBBBBBBBd...",
                          "...dBBBBBBBBd...", "...dBBBBBBBBd...", "...dBBBBBBBBd...", "...dBBBBBBBBd...",
                          "...dBBBBBBBBd...", "...dBBBBBBBBd...", "...dBBBBBBBBd...", "...dBBBBBBBBd...",
                          "...dBBBBBBBBd...", "...dBBBBBBBBd...", "...dBBBBBBBBd...", "...dddddddddd..."};
// The frame has the same outline as the bar template, columns 3 to 12 over all 16 rows, so the two
// match in size. Inside it a red cross stands above a red fill of two rows out of the fourteen.
const Map kLessThanTen = {"...gggggggggg...", "...gwwwwwwwwg...", "...gwrwwwwrwg...", "...gwwrwwrwwg...",
                          "...gwwwrrwwwg...", "...gwwwrrwwwg...", "...gwwrwwrwwg...", "...gwrwwwwrwg...",
                          "...gwwwwwwwwg...", "...gwwwwwwwwg...", "...gwwwwwwwwg...", "...gwwwwwwwwg...",
                          "...gwwwwwwwwg...", "...grrrrrrrrg...", "...grrrrrrrrg...", "...gggggggggg..."};
// The black pixels are those of kTextColor, with grey added to the right and below. Each cell
// holds one character, so black wins where the two would overlap, and a change to one letter has
// to be repeated in the other by hand. The shadow reaches row 10, which still keeps the bottom
// four rows free.
const Map kShadowColor = {"......###.......", ".....#.##g......", ".....#.##g......", "....#.g.##g.....",
                          "....#.g.##g.....", "...#######g.....", "...#ggggg##g....", "..#g.....##g....",
                          "..#g......##g...", ".###g....####g..", "..ggg.....gggg..", "................",
                          "................", "................", "................", "................"};
// The light grey grows by one pixel per row from row 2 to row 4 and then stays three wide, with
// matching steps below the box, so the shadow seems to run off diagonally.
const Map kShadowDepth = {"................", "..########......", "..#wwwwww#l.....", "..#wwwwww#ll....",
                          "..#wwwwww#lll...", "..#wwwwww#lll...", "..########lll...", "...llllllllll...",
                          "....lllllllll...", ".....llllllll...", "................", "..#.#.#.#.#.#...",
                          "................", "..############..", "................", "................"};
// The green tick is written with capital 'G'; a small 'g' would turn it grey. Everything within
// the dark blue frame is painted, so no background shows through the picture.
const Map kRendered = {"................", ".nnnnnnnnnnnnnn.", ".nwwwwwwwwwwwwn.", ".nwBBBBBBBBBBwn.",
                       ".nwBBBBBBBBGBwn.", ".nwBBBBBBBGGBwn.", ".nwBBBBBBGGBBwn.", ".nwBGBBBGGBBBwn.",
                       ".nwBGGBGGBBBBwn.", ".nwBBGGGBBBBBwn.", ".nwBBBGBBBBBBwn.", ".nwBBBBBBBBBBwn.",
                       ".nwwwwwwwwwwwwn.", ".nnnnnnnnnnnnnn.", "................", "................"};

bool DrawTextToolbar(const QDir& root) {
    // The numbers go straight into the file names, so the gaps between them matter and they must
    // not be renumbered. Fourteen files come from twelve maps, because two maps are listed twice.
    // The entries point at the maps above and copy nothing.
    const std::vector<std::pair<int, const Map*>> glyphs = {
        {10, &kTextColor},   {11, &kBold},        {12, &kItalic},      {13, &kUnderline},
        {14, &kAlignLeft},   {15, &kCentre},      {16, &kAlignRight},  {28, &kBarTemplate},
        {29, &kLessThanTen}, {35, &kShadowColor}, {36, &kShadowDepth}, {39, &kRendered},
        {43, &kTextColor},   {44, &kShadowColor},
    };
    bool ok = true;
    // Every glyph is attempted even after a failed save, and a single failure makes the result
    // false. For index 10 the path ends in glyph10.png; a one-digit index would get no leading
    // zero.
    for (const auto& [index, map] : glyphs)
        ok &= MakeArt::SavePng(Draw(*map),
                               root.filePath(QStringLiteral("resources/toolbar/glyph%1.png").arg(index)));
    return ok;
}

// This stands below the maps on purpose: objects in one file are constructed in order, so the maps
// are filled before DrawTextToolbar is handed over.
const MakeArt::ArtRegistrar kRegistrar(QStringLiteral("TextToolbar"), DrawTextToolbar);

} // namespace
