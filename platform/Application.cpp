#include "platform/Application.h"

#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <exception>

namespace Platform {

namespace {

// Qt also looks for plugins in the program's own folder, so "styles" beside a
// program would double as Qt's folder of style plugins and every file there
// would be taken for a possible shared library. That folder holds style files
// traded between authors, and the player's folder is a disc someone else made:
// it is taken out of the search paths while the application object is still
// being built, before any widget style is asked for (a style named by the
// desktop or by QT_STYLE_OVERRIDE is loaded within that constructor).
void KeepPluginsOutOfProgramFolder() {
    QCoreApplication::removeLibraryPath(QCoreApplication::applicationDirPath());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(KeepPluginsOutOfProgramFolder)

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
