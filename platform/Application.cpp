#include "platform/Application.h"

#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>

#include <QtCore/private/qlibraryinfo_p.h>

namespace Platform {

namespace {
// What Qt reads in place of a "qt.conf" beside the program: a configuration
// that keeps Qt's built-in paths.
const QString kBuiltInPaths = QStringLiteral(":/platform/qt-builtin-paths.conf");
} // namespace

ProgramFolderOutOfPluginPaths::ProgramFolderOutOfPluginPaths() {
    // A "qt.conf" (or "qt6.conf") beside the program would name the folders
    // Qt loads plugins from, a folder on the disc among them. Qt reads its
    // configuration once, on first use: it is pointed at ours before that.
    QLibraryInfoPrivate::qtconfManualPath = &kBuiltInPaths;

    // The folder as Qt will name it: the running program's folder, canonical.
    const QString folder =
        QDir(QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath())
            .canonicalPath();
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
