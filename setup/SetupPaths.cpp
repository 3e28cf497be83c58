// The setup's places and input checks (see SetupPaths.h).
#include "setup/SetupPaths.h"

#include "menudoc/Utils.h"
#include "menudoc/VersionInfo.h"
#include "platform/Shell.h"

#include <QDir>
#include <QStandardPaths>

namespace Setup {

QString GetSpecialFolder(int folder) {
    const QString dataHome = QDir::cleanPath(Platform::XdgDirs::fromEnvironment().dataHome);
    switch (folder) {
    case sfProgramFiles: return dataHome;
    case sfPrograms:
    case sfStartMenu: return dataHome.isEmpty() ? QString() : dataHome + QStringLiteral("/applications");
    case sfDesktopDirectory:
        return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    default: return {};
    }
}

QString NormalizeFolderPath(const QString& path) {
    QString p = path;
    if (p.endsWith(u'/') || p.endsWith(u'\\')) p.chop(1);
    return p + QLatin1Char('/');
}

QString GetFileVersionText(const QString& fileName) {
    const auto v = VersionInfo::ReadFileVersion(fileName);
    return v ? QString::number(v->Major) : QString();
}

bool ValidateInstallPath(const QString& path) {
    using namespace Utils;
    const QString refuse = QStringLiteral("*?\"'<>|");
    QString text;
    if (path.isEmpty()) {
        text = QStringLiteral("You must enter a path.");
    } else if (path.size() >= 256) {
        text = QStringLiteral("The path must be less than 255 characters long.");
    } else {
        for (const QChar c : refuse) {
            if (path.contains(c)) {
                text = QStringLiteral("The path cannot contain any of the following characters: ") + refuse +
                       QLatin1Char('.');
                break;
            }
        }
    }
    if (text.isEmpty()) return true;
    ShowMessageDlg(text, mtError, mbOK, DialogTitle);
    return false;
}

bool ValidateGroupName(const QString& name, const QString& groupsFolder) {
    using namespace Utils;
    if (name.isEmpty()) {
        ShowMessageDlg(QStringLiteral("You must enter a group name."), mtWarning, mbOK, DialogTitle);
        return false;
    }
    const qsizetype n = 254 - groupsFolder.size();
    if (name.size() > n) {
        ShowMessageDlg(QStringLiteral("A program group name must be less than ") + QString::number(n) +
                           QStringLiteral(" characters long."),
                       mtError, mbOK, DialogTitle);
        return false;
    }
    const QString refuse = QStringLiteral("\\/:*?\"'<>|");
    for (const QChar c : refuse) {
        if (name.contains(c)) {
            ShowMessageDlg(
                QStringLiteral("A program group name cannot contain any of the following characters: ") +
                    refuse + QLatin1Char('.'),
                mtError, mbOK, DialogTitle);
            return false;
        }
    }
    // "." and ".." would name the groups folder itself or its parent.
    if (name == QLatin1String(".") || name == QLatin1String("..")) {
        ShowMessageDlg(QStringLiteral("A program group name cannot be \".\" or \"..\"."), mtError, mbOK,
                       DialogTitle);
        return false;
    }
    return true;
}

bool ValidateGroupName(const QString& name) {
    return ValidateGroupName(name, GetSpecialFolder(sfPrograms));
}

} // namespace Setup
