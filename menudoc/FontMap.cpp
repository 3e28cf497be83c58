// Font stand-ins: a small table from the Windows font names the styles use to
// the families Debian installs (scripts/install-deps.sh installs
// fonts-liberation, fonts-dejavu-core and fonts-dejavu-extra). Liberation Sans
// and Serif have the metrics of Arial and Times New Roman; DejaVu Sans grew
// out of the same design brief as Verdana and is as wide; its condensed face
// is close to Tahoma and Trebuchet MS; Segoe UI's widths are nearest to
// Liberation Sans among the installed families.
#include "menudoc/FontMap.h"

#include <QFontDatabase>
#include <algorithm>
#include <cmath>

namespace FontMap {

StandIn StandInFor(const QString& name) {
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("arial")) return {{"Liberation Sans", "Arimo", "DejaVu Sans"}, 0, 0};
    if (key == QLatin1String("arial black"))
        return {{"Liberation Sans", "Arimo", "DejaVu Sans"}, QFont::Black, 0};
    if (key == QLatin1String("times new roman")) return {{"Liberation Serif", "Tinos", "DejaVu Serif"}, 0, 0};
    if (key == QLatin1String("verdana")) return {{"DejaVu Sans", "Liberation Sans"}, 0, 0};
    if (key == QLatin1String("tahoma")) return {{"DejaVu Sans", "Liberation Sans"}, 0, QFont::SemiCondensed};
    if (key == QLatin1String("trebuchet ms"))
        return {{"DejaVu Sans", "Liberation Sans"}, 0, QFont::SemiCondensed};
    if (key == QLatin1String("segoe ui"))
        return {{"Noto Sans", "Open Sans", "Liberation Sans", "DejaVu Sans"}, 0, 0};
    return {};
}

QString InstalledFamily(const QString& name) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : StandInFor(name).Families)
        if (installed.contains(family, Qt::CaseInsensitive)) return family;
    return name;
}

QFont MakeFont(const QString& name, int pointSize, bool bold, bool italic, bool underline) {
    const StandIn standIn = StandInFor(name);
    QFont font(InstalledFamily(name));
    if (pointSize > 0) font.setPointSize(pointSize);
    font.setBold(bold);
    if (standIn.Weight > 0 && standIn.Weight > font.weight()) font.setWeight(QFont::Weight(standIn.Weight));
    if (standIn.Stretch > 0) font.setStretch(standIn.Stretch);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

QFont MakeFont(const FontInfo& info) {
    return MakeFont(info.Name, info.Size, info.Bold, info.Italic, info.Underline);
}

QFont PixelFont(const FontInfo& info) {
    QFont f = MakeFont(info);
    const int size = std::max(1, info.Size);
    f.setPixelSize(std::max(1, int(std::lround(size * 96.0 / 72.0))));
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return f;
}

} // namespace FontMap
