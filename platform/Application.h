// The programs' application object. It is the one application-wide error
// handler: an exception that escapes an event handler is shown in an error box
// (caption: the application's display name) and the program carries on.
#pragma once

#include <QApplication>

namespace Platform {

// Qt looks for plugins of every kind in the program's own folder too, and the
// application object loads some of them (platform themes, input contexts,
// styles) inside its constructor. That folder holds the author's data, and
// beside the player it is a disc someone else made: it is taken out of
// Qt's plugin search paths before the application object is built. A base
// class of Application, so it runs before QApplication's constructor.
class ProgramFolderOutOfPluginPaths {
protected:
    ProgramFolderOutOfPluginPaths();
};

class Application : private ProgramFolderOutOfPluginPaths, public QApplication {
public:
    Application(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows an escaped error the way the application's handler does.
void showUnhandledError(const QString& message);

} // namespace Platform
