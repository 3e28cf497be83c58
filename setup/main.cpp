// Program entry of Quorlin Studio Software Setup.
#include "menudoc/Utils.h"
#include "menudoc/VersionInfo.h"
#include "platform/Application.h"
#include "setup/Installer.h"
#include "setup/SetupWizard.h"

#include <QDir>

int main(int argc, char** argv) {
    Platform::Application app(argc, argv);
    VersionInfo::KeepVersionBlock();
    Utils::AppTitle = QStringLiteral("Quorlin Studio Software Setup");
    Utils::AppPath = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator();
    QGuiApplication::setApplicationDisplayName(Utils::AppTitle);
    Setup::InstalledActions installer; // install and uninstall for the wizard's stage 5 and stage 7
    Setup::setInstallActions(&installer);
    Setup::SetupWizard wizard(QCoreApplication::applicationFilePath());
    if (wizard.DamagedFile) return 1; // the user has been told to download it again
    wizard.show();
    return app.exec();
}
