// Program entry of Quorlin Studio, the menu player: sets the title, creates
// the menu window and runs its start-up, then the message loop. Under a
// Wayland session the player asks Qt for its X11 platform (XWayland) first,
// because Wayland does not let a program place its own window and the menu's
// placement is part of its design; Wayland stays the fallback.
#include "menudoc/Utils.h"
#include "platform/Application.h"
#include "player/MenuWindow.h"

#include <QDir>
#include <exception>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");

    Platform::Application app(argc, argv);
    // The title goes in as the application's name, not as Qt's display name:
    // the platform appends a display name to the caption of every window
    // (message boxes, About, search), which must show their own captions.
    QCoreApplication::setApplicationName(QStringLiteral("Quorlin Studio"));
    // Relative targets of commands are beside the player, as when a disc starts
    // it; set before start-up, since a click may come during the entrance animation.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    MenuWindow frmMenu;
    try {
        frmMenu.Form_Load(QCoreApplication::applicationFilePath());
    } catch (const std::exception& e) {
        // A start-up step failed: its error is shown and the program ends,
        // since a borderless window without a menu could not be closed.
        Platform::showUnhandledError(QString::fromLocal8Bit(e.what()));
        frmMenu.Form_Unload();
        return 1;
    }
    if (frmMenu.StartupFailed) return 1;
    // The menu closed during start-up (Exit or the close box while the start
    // menu's buttons moved in): a quit then finds no loop to end.
    if (frmMenu.ExitRequested) return 0;
    return app.exec();
}
