// Program entry of Quorlin Studio Menu Editor: the application object (the
// one error handler), the title and program folder, and the main window with
// the menu file named on the command line, if any; the undo folders killed
// editors left are removed first.
#include "editor/window/MainWindow.h"
#include "menudoc/Utils.h"
#include "platform/Application.h"

#include <QDir>

int main(int argc, char** argv) {
    Platform::Application app(argc, argv);
    Utils::AppTitle = QStringLiteral("Quorlin Studio Menu Editor");
    Utils::AppPath = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator();
    // The name, not a display name: a display name would be appended to every
    // dialog's own caption ("Create Autorun Application — ..."). The error box
    // takes its caption from it all the same.
    QCoreApplication::setApplicationName(Utils::AppTitle);
    MainWindow::RemoveLeftoverUndoFolders();
    const QStringList args = QCoreApplication::arguments();
    MainWindow form(args.size() > 1 ? args.at(1) : QString());
    form.show();
    return app.exec();
}
