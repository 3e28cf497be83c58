// Desktop entry, directory entry and merged menu texts.
#include "setup/DesktopEntries.h"

#include <QDir>

namespace Setup::DesktopEntries {

QString QuoteExecArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument has to be written as a pair of quotes, or it would vanish from the command
    // line.
    bool quote = argument.isEmpty();
    for (QChar c : argument)
        if (reserved.contains(c)) quote = true;
    QString out;
    if (quote) out += '"';
    for (QChar c : argument) {
        // Doubling does not depend on quoting, since a single "%" would be read as a field code.
        // The argument 50% $x comes out as "50%% \$x", with the quotes.
        if (c == '%') {
            out += QStringLiteral("%%");
            continue;
        }
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        out += c;
    }
    if (quote) out += '"';
    return out;
}

QString ExecLine(const QStringList& programAndArguments, const QString& fieldCode) {
    QStringList parts;
    for (const QString& a : programAndArguments) parts << QuoteExecArgument(a);
    // The field code skips QuoteExecArgument, which would turn %f into %%f and so into plain text.
    if (!fieldCode.isEmpty()) parts << fieldCode;
    return parts.join(' ');
}

// For Exec this is a second layer over the quoting: the argument a$b is first quoted as "a\$b" and
// then stored as "a\\$b". Only the first blank needs "\s", because it keeps the blanks after it
// from being trimmed as leading space.
QString EscapeValue(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == '\\')
            out += QStringLiteral("\\\\");
        else if (c == '\n')
            out += QStringLiteral("\\n");
        else if (c == '\t')
            out += QStringLiteral("\\t");
        else if (c == '\r')
            out += QStringLiteral("\\r");
        else if (c == ' ' && i == 0)
            out += QStringLiteral("\\s");
        else
            out += c;
    }
    return out;
}

QString EntryValue(const QByteArray& entryText, const QString& key) {
    bool inGroup = false;
    for (const QString& raw : QString::fromUtf8(entryText).split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith('[')) {
            // Any other header switches matching off, so a Name in a later group is not mistaken
            // for the entry's own.
            inGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // The whole key must match: "Name[de]" or "#Name" is not taken for "Name". The first match
        // is returned.
        if (!inGroup || eq < 0 || line.left(eq).trimmed() != key) continue;
        // Trimming comes before the escapes are undone, so a blank written as "\s" survives.
        const QString v = line.mid(eq + 1).trimmed();
        QString out;
        for (qsizetype i = 0; i < v.size(); ++i) {
            // A backslash at the very end has nothing to escape and is kept as it is.
            if (v[i] != '\\' || i + 1 == v.size()) {
                out += v[i];
                continue;
            }
            // Taking both characters at once keeps an escaped backslash from joining the next
            // letter: \\n gives a backslash and an n, not a line break. An unknown escape loses
            // its backslash.
            const QChar e = v[++i];
            out += e == 's'   ? QChar(' ')
                   : e == 'n' ? QChar('\n')
                   : e == 't' ? QChar('\t')
                   : e == 'r' ? QChar('\r')
                              : e;
        }
        return out;
    }
    return {};
}

QByteArray ApplicationEntryText(const ApplicationEntry& entry) {
    QString t = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.4\n");
    t += "Name=" + EscapeValue(entry.name) + '\n';
    if (!entry.comment.isEmpty()) t += "Comment=" + EscapeValue(entry.comment) + '\n';
    t += "Exec=" + EscapeValue(entry.exec) + '\n';
    if (!entry.icon.isEmpty()) t += "Icon=" + EscapeValue(entry.icon) + '\n';
    t += QStringLiteral("Terminal=false\n");
    // The closing ";" is added here, so a list passed in must not end with one.
    if (!entry.mimeType.isEmpty()) t += "MimeType=" + EscapeValue(entry.mimeType) + ";\n";
    return t.toUtf8();
}

QByteArray DirectoryEntryText(const QString& name, const QString& icon) {
    QString t = QStringLiteral("[Desktop Entry]\nType=Directory\nVersion=1.4\n");
    t += "Name=" + EscapeValue(name) + '\n';
    if (!icon.isEmpty()) t += "Icon=" + EscapeValue(icon) + '\n';
    return t.toUtf8();
}

QByteArray MergedMenuText(const QString& name, const QString& directoryFile, const QStringList& desktopIds) {
    QString t = QStringLiteral("<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                               " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
                               "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n");
    // Names and file names go in as XML text, so "&" or "<" in a group's name cannot break the
    // markup.
    t += "    <Name>" + name.toHtmlEscaped() + "</Name>\n";
    t += "    <Directory>" + directoryFile.toHtmlEscaped() + "</Directory>\n    <Include>\n";
    for (const QString& id : desktopIds) t += "      <Filename>" + id.toHtmlEscaped() + "</Filename>\n";
    t += QStringLiteral("    </Include>\n  </Menu>\n</Menu>\n");
    return t.toUtf8();
}

QString DesktopFileId(const QString& applicationsFolder, const QString& entryPath) {
    const QString rel = QDir(applicationsFolder).relativeFilePath(entryPath);
    // A path that climbs out of the folder, or that cannot be made relative to it, has no ID.
    // Below it, sub/app.desktop becomes sub-app.desktop.
    if (rel.isEmpty() || rel.startsWith(QStringLiteral("..")) || QDir::isAbsolutePath(rel)) return {};
    return QString(rel).replace('/', '-');
}

} // namespace Setup::DesktopEntries
