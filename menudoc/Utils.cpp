/*
 * Puts the shared dialogs and the trace on top of the replaceable Platform services, and parses
 * integers typed as text. Box and trace calls touch the version block first, then build a request
 * or a line and pass it to whichever implementation is installed at that moment. ParseInt32 holds
 * the whole number grammar; IsNumeric runs it and discards the value. Output parameters are
 * written only on success.
 */
#include "menudoc/Utils.h"

#include "menudoc/VersionInfo.h"
#include "platform/DebugOutput.h"
#include "platform/FolderBrowser.h"

#include <QDir>

namespace Utils {

int ShowMessageDlg(const QString& text, int type, unsigned buttons, const QString& caption, int defaultIndex,
                   int helpContext) {
    VersionInfo::KeepVersionBlock();
    // Calling an empty std::function throws, so each hook is tested before use.
    if (BeforeMessageBox) BeforeMessageBox();
    Platform::MessageRequest r;
    r.text = text;
    r.type = type;
    r.buttons = buttons;
    r.caption = caption.isEmpty() ? Platform::defaultCaption(type) : caption;
    r.defaultIndex = defaultIndex;
    r.helpContext = helpContext;
    const int result = Platform::messageBox().show(r);
    if (AfterMessageBox) AfterMessageBox();
    return result;
}

void DebugMsg(const QString& text, qint32 number) {
    VersionInfo::KeepVersionBlock();
    const QString t = text.isEmpty() ? QString::number(number) : text;
    Platform::debugOutput().write(QStringLiteral("**** ") + t + QStringLiteral(" **** "));
}

bool ParseInt32(const QString& text, qint32& value) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' ')) ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && text.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text.at(i) == QLatin1Char('0') &&
               (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digit after it, such as "-" or "$", fails here, as does empty or
    // all-blank text.
    if (i >= n) return false;
    quint64 acc = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        int d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            return false;
        acc = acc * base + quint64(d);
        // Checking after each digit keeps acc far below 64-bit overflow, however long the text is.
        if (acc > 0xFFFFFFFFull) return false;
    }
    qint64 v;
    if (base == 16) {
        // Hexadecimal covers the whole 32-bit pattern ($FFFFFFFF is -1).
        v = qint32(quint32(acc));
        // Negating in 64 bits cannot overflow: "-$FFFFFFFF" gives 1, while "-$80000000" gives
        // 2147483648 and is refused below.
        if (negative) v = -v;
        if (v < INT32_MIN || v > INT32_MAX) return false;
    } else {
        v = negative ? -qint64(acc) : qint64(acc);
        if (v < INT32_MIN || v > INT32_MAX) return false;
    }
    value = qint32(v);
    return true;
}

bool IsNumeric(const QString& text) {
    qint32 ignored = 0;
    return ParseInt32(text, ignored);
}

bool BrowseForFolder(QWidget* owner, const QString& title, QString& folder) {
    std::optional<QString> chosen = Platform::folderBrowser().browse(owner, title, folder);
    if (!chosen || chosen->isEmpty()) return false;
    QString path = QDir::toNativeSeparators(*chosen);
    while (path.size() > 1 && path.endsWith(QDir::separator())) path.chop(1);
    folder = path;
    return true;
}

} // namespace Utils
