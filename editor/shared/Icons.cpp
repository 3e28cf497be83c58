// The editor's glyphs (see Icons.h).
#include "editor/shared/Icons.h"

#include <QFile>

namespace Icons {

QIcon EditorIcon(const QString& name, const char* themeName) {
    QIcon drawn;
    for (int size : {16, 32}) {
        const QString file = QStringLiteral(":/glyphs/%1/%2.png").arg(size).arg(name);
        // Sizes without a file are skipped, so one drawn size is enough for an icon and none
        // leaves it null.
        if (QFile::exists(file)) drawn.addFile(file, QSize(size, size));
    }
    // A null themeName skips the theme, and a theme lacking the name falls through to the drawn
    // icon.
    if (themeName && QIcon::hasThemeIcon(QString::fromLatin1(themeName)))
        return QIcon::fromTheme(QString::fromLatin1(themeName), drawn);
    return drawn;
}

QImage Glyph16(const QString& name) {
    return QImage(QStringLiteral(":/glyphs/16/%1.png").arg(name));
}

} // namespace Icons
