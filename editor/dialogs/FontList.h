// The font list and the font popularity table. Title and button captions are
// rendered into pictures, but the accessory text is drawn live by the player
// with the fonts of the machine it runs on, so the editor carries a table of
// font names with the share of computers that have each font ("Arial|99":
// name, "|", two-digit percent 10..99, rows by falling percent). The font
// name boxes of the text tool bar and of the button style designer list the
// thirteen most common fonts first.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;

namespace FontList {

// The 631 rows of the popularity table, "name|percent".
const QStringList& PopularityRows();
// Puts the table's rows into a (hidden) list box, replacing its items.
void FillPopularityList(QListWidget* list);

// The separator item of the font name box: twelve em dashes.
QString Separator();

// The families of a font database list, each once and without the foundry
// the database adds where a family comes from several ("C059 [urw]" and
// "C059 [UKWN]" are "C059"), in their first order.
QStringList FamiliesOnce(const QStringList& families);
// Fills a font name box: every installed family once, in fontconfig's order, with
// the table's first thirteen names inserted on top and the separator after
// the twelfth of them; item 0 ("Arial") chosen.
void FillFontNameBox(QComboBox* box);
// Fills a font size box with "4".."72" and chooses "12".
void FillFontSizeBox(QComboBox* box);

// The percent of the first row whose name equals `name` exactly
// (case-sensitive), 0 when no row does. `rows` defaults to the table.
int Popularity(const QString& name);
int Popularity(const QStringList& rows, const QString& name);

// The font availability bar icon for a percent of 10 or more: the colour of
// the bar (red at 10 %, yellow-orange at 50 %, toward green above), its
// height h (rows 15 - h .. 15 are coloured), and the 16 x 16 icon drawn from
// the bar template (a shape whose blue channel gives the shading) on a
// fuchsia background.
QColor BarColor(int percent);
int BarHeight(int percent);
QImage AvailabilityIcon(int percent, const QImage& barTemplate);

} // namespace FontList
