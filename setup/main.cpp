// Program entry of Quorlin Studio Software Setup.
#include "menudoc/VantrelUtils.h"
#include "platform/Application.h"

#include <QDir>

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    VantrelUtils::AppTitle = QStringLiteral("Quorlin Studio Software Setup");
    VantrelUtils::AppPath =
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator();
    QGuiApplication::setApplicationDisplayName(VantrelUtils::AppTitle);
    return 0;
}
