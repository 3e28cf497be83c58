#include "platform/Application.h"

#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>

namespace Platform {

ProgramFolderOutOfPluginPaths::ProgramFolderOutOfPluginPaths() {
    // The folder as Qt will name it: the running program's folder, canonical.
    const QString folder =
        QDir(QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath()).canonicalPath();
    if (folder.isEmpty() || QCoreApplication::instance()) return;
    // Before the application object exists Qt does not know the program's
    // folder, so the list computed now lacks it; the constructor computes
    // the list again with it and then replays only the removals made to the
    // list computed before. So the folder is put into this first list through
    // QT_PLUGIN_PATH, removed, and the variable is put back as it was.
    const bool hadPluginPath = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
    const QByteArray pluginPath = qgetenv("QT_PLUGIN_PATH");
    QByteArray withFolder = QFile::encodeName(folder);
    if (!pluginPath.isEmpty()) withFolder += QDir::listSeparator().toLatin1() + pluginPath;
    qputenv("QT_PLUGIN_PATH", withFolder);
    QCoreApplication::removeLibraryPath(folder);
    if (hadPluginPath)
        qputenv("QT_PLUGIN_PATH", pluginPath);
    else
        qunsetenv("QT_PLUGIN_PATH");
}

void showUnhandledError(const QString& message) {
    MessageRequest r;
    r.text = message;
    r.type = mtError;
    r.buttons = mbOK;
    r.caption = QGuiApplication::applicationDisplayName();
    if (r.caption.isEmpty()) r.caption = defaultCaption(mtError);
    messageBox().show(r);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showUnhandledError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showUnhandledError(QStringLiteral("An unexpected error occurred."));
    }
    return false;
}

} // namespace Platform
