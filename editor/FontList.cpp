// The font list and the font popularity table (being built).
#include "editor/FontList.h"

#include <QComboBox>
#include <QListWidget>

namespace FontList {

// Fills a list widget with the popularity rows and supplies the separator text, a run of twelve em
// dashes. FillPopularityList clears the widget before it adds the rows, so filling it again does
// not double them.
const QStringList& PopularityRows() {
    static const QStringList rows;
    return rows;
}
void FillPopularityList(QListWidget* list) {
    list->clear();
    list->addItems(PopularityRows());
}
QString Separator() {
    return QString(12, QChar(0x2014));
}
void FillFontNameBox(QComboBox*) {}
void FillFontSizeBox(QComboBox*) {}
int Popularity(const QString& name) {
    return Popularity(PopularityRows(), name);
}
int Popularity(const QStringList&, const QString&) {
    return 0;
}
QColor BarColor(int) {
    return {};
}
int BarHeight(int) {
    return 0;
}
QImage AvailabilityIcon(int, const QImage& barTemplate) {
    return barTemplate;
}

} // namespace FontList
