// The setup's places and input checks (see SetupPaths.h).
#include "setup/SetupPaths.h"

#include "menudoc/Utils.h"
#include "menudoc/VersionInfo.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

namespace {

// The folder as entered and, when it exists, as it is on disk.
QStringList FolderForms(const QString& folder) {
    QStringList forms{QDir::cleanPath(folder)};
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (!canonical.isEmpty() && canonical != forms[0]) forms << canonical;
    return forms;
}

bool SameFolder(const QString& a, const QString& b) {
    const QStringList bs = FolderForms(b);
    for (const QString& f : FolderForms(a))
        if (bs.contains(f)) return true;
    return false;
}

// An XDG base folder from its variable, else its default below home; a
// relative value counts as unset.
QString BaseFolder(const char* variable, const QString& home, const char* fallback) {
    const QString v = qEnvironmentVariable(variable);
    if (QDir::isAbsolutePath(v)) return QDir::cleanPath(v);
    return fallback ? home + QLatin1Char('/') + QLatin1String(fallback) : QString();
}

} // namespace

bool CheckInstallFolder(const QString& path, const QString& setupFolder) {
    using namespace Utils;
    QString text;
    if (!path.startsWith(u'/') || path.startsWith(QStringLiteral("//"))) {
        text = QStringLiteral("The path must be a full path, starting with \"/\".");
    } else if (path.contains(u'%')) {
        // Desktop entries write it "%%", which GLib does not undo before it
        // looks the program up, so the menus could not start the programs.
        text = QStringLiteral("The path cannot contain \"%\": programs in such a folder cannot be started "
                              "from the desktop's menus.");
    } else if (!setupFolder.isEmpty() && SameFolder(path, setupFolder)) {
        text = QStringLiteral("Quorlin Studio cannot be installed into the folder the setup program runs "
                              "from. Please choose another folder.");
    } else {
        const QString home = QDir::cleanPath(QDir::homePath());
        const Platform::XdgDirs xdg = Platform::XdgDirs::fromEnvironment();
        QStringList shared{QStringLiteral("/"),
                           GetSpecialFolder(sfDesktopDirectory),
                           xdg.dataHome,
                           xdg.configHome,
                           BaseFolder("XDG_STATE_HOME", home, ".local/state"),
                           BaseFolder("XDG_CACHE_HOME", home, ".cache"),
                           BaseFolder("XDG_RUNTIME_DIR", home, nullptr)};
        shared << xdg.dataDirs << xdg.configDirs;
        // The home folder and every folder above it.
        for (QString f = home; !f.isEmpty(); f = QFileInfo(f).path()) {
            shared << f;
            if (f == QFileInfo(f).path()) break;
        }
        for (const QString& f : shared) {
            if (f.isEmpty() || !SameFolder(path, f)) continue;
            text = QStringLiteral("Quorlin Studio cannot be installed directly into \"") +
                   QDir::cleanPath(path) +
                   QStringLiteral("\", which holds other files of yours or of your system. Please choose a "
                                  "folder of its own.");
            break;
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
    // Counted as the file system counts them: bytes of the names as written.
    const qsizetype n = 254 - QFile::encodeName(groupsFolder).size();
    if (name.size() > n) {
        ShowMessageDlg(QStringLiteral("A program group name must be less than ") + QString::number(n) +
                           QStringLiteral(" characters long."),
                       mtError, mbOK, DialogTitle);
        return false;
    }
    if (QFile::encodeName(name).size() > n) {
        ShowMessageDlg(QStringLiteral("A program group name must be less than ") + QString::number(n) +
                           QStringLiteral(" bytes long (letters such as \"é\" take two bytes or more)."),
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
