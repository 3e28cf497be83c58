// Linux behaviour of the file dialogs: Qt's QFileDialog, given the request's
// title, filter, initial folder and name, and its overwrite option; a choice
// the request's options refuse is named in a message and the dialog stays.
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace Platform {
namespace {

class QtFileDialog final : public FileDialog {
public:
    std::optional<QString> show(QWidget* owner, const FileDialogRequest& r) override {
        if (!owner) owner = QApplication::activeWindow();
        QFileDialog dialog(owner, r.title);
        dialog.setAcceptMode(r.kind == FileDialogRequest::Save ? QFileDialog::AcceptSave
                                                               : QFileDialog::AcceptOpen);
        // The file chosen to open need not exist (the caller checks), as the
        // editor's open dialogs do not demand it.
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!r.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        const QStringList filters = QtNameFilters(r.filter);
        if (!filters.isEmpty()) dialog.setNameFilters(filters);
        if (!r.initialDir.isEmpty()) dialog.setDirectory(r.initialDir);
        if (!r.fileName.isEmpty()) dialog.selectFile(r.fileName);
        while (dialog.exec() == QDialog::Accepted) {
            const QStringList chosen = dialog.selectedFiles();
            if (chosen.isEmpty()) return std::nullopt;
            const QString path = QDir::toNativeSeparators(QFileInfo(chosen.first()).absoluteFilePath());
            if (TakeChoice(r, path)) return path;
        }
        return std::nullopt;
    }
};

FileDialog* g_dialog = nullptr;

} // namespace

QString RefusalOf(const FileDialogRequest& r, const QString& chosen) {
    const QFileInfo info(chosen);
    if (r.pathMustExist && !info.absoluteDir().exists())
        return QStringLiteral("%1\nPath does not exist.\nCheck the path and try again.").arg(chosen);
    // Read-only as the file's own attributes say (root may write it anyway),
    // or as far as this user may write it (another's file, a read-only disc).
    if (r.noReadOnly && info.exists() && (!(info.permissions() & QFileDevice::WriteOwner) || !info.isWritable()))
        return QStringLiteral("%1\nThis file is set to read-only.\nTry again with a different file name.")
            .arg(chosen);
    return QString();
}

bool TakeChoice(const FileDialogRequest& r, const QString& chosen) {
    const QString refusal = RefusalOf(r, chosen);
    if (refusal.isEmpty()) return true;
    messageBox().show({refusal, mtWarning, mbOK, r.title.isEmpty() ? defaultCaption(mtWarning) : r.title});
    return false;
}

QStringList QtNameFilters(const QString& filter) {
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            if (!patterns.contains(t)) patterns << t;
            if (!patterns.contains(t.toLower())) patterns << t.toLower();
        }
        // Qt reads the patterns from the text in brackets, so the description
        // drops any bracket of its own.
        QString description = parts[i];
        const int bracket = description.indexOf(QLatin1Char('('));
        if (bracket > 0) description = description.left(bracket).trimmed();
        out << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

FileDialog& fileDialog() {
    static QtFileDialog qtDialog;
    return g_dialog ? *g_dialog : qtDialog;
}

void setFileDialog(FileDialog* dialog) {
    g_dialog = dialog;
}

} // namespace Platform
