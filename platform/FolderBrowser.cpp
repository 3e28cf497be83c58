/*
 * Hands out one folder chooser: the installed one, or a static wrapper of Qt's dialog while
 * g_browser is null.
 */
#include "platform/FolderBrowser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace Platform {
namespace {

class QtFolderBrowser final : public FolderBrowser {
public:
    std::optional<QString> browse(QWidget* owner, const QString& title, const QString& initial) override {
        // Without an owner, the active window becomes the dialog's parent.
        if (!owner) owner = QApplication::activeWindow();
        QString dir = QFileDialog::getExistingDirectory(owner, title, initial, QFileDialog::ShowDirsOnly);
        // Qt reports a cancelled dialog as an empty string.
        if (dir.isEmpty()) return std::nullopt;
        return QDir::toNativeSeparators(dir);
    }
};

FolderBrowser* g_browser = nullptr;

} // namespace

FolderBrowser& folderBrowser() {
    static QtFolderBrowser qtBrowser;
    return g_browser ? *g_browser : qtBrowser;
}

void setFolderBrowser(FolderBrowser* browser) {
    g_browser = browser;
}

} // namespace Platform
