// Program entry of Quorlin Studio Software Setup.
#include "menudoc/Utils.h"
#include "platform/Application.h"

#include <QDir>

int main(int argc, char** argv) {
    Platform::Application app(argc, argv);
    Utils::AppTitle = QStringLiteral("Quorlin Studio Software Setup");
    Utils::AppPath = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator();
    QGuiApplication::setApplicationDisplayName(Utils::AppTitle);
    return 0;
}
