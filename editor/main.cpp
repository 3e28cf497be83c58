// Program entry of Quorlin Studio Menu Editor.
#include "menudoc/VantrelUtils.h"
#include "platform/Application.h"

#include <QDir>

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    VantrelUtils::AppTitle = QStringLiteral("Quorlin Studio Menu Editor");
    VantrelUtils::AppPath = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator();
    QGuiApplication::setApplicationDisplayName(VantrelUtils::AppTitle);
    return 0;
}
