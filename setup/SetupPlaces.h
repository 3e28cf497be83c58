// Where the install puts what is not in the install folder, the freedesktop
// way: the program group below $XDG_DATA_HOME/applications, the menu's group
// files, the MIME package, the default-application list and the desktop
// folder. Also the runner of the desktop's helper programs
// (update-mime-database and the like), which may be missing: a missing or
// failing helper is traced and reported as false, never thrown.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace Setup {

struct SetupPlaces {
    QString home;       // $HOME
    QString dataHome;   // $XDG_DATA_HOME, default ~/.local/share
    QString configHome; // $XDG_CONFIG_HOME, default ~/.config
    QString desktop;    // the desktop folder, without a trailing "/"

    // All without a trailing "/".
    QString applications() const { return dataHome + QStringLiteral("/applications"); }
    QString desktopDirectories() const { return dataHome + QStringLiteral("/desktop-directories"); }
    QString mergedMenus() const { return configHome + QStringLiteral("/menus/applications-merged"); }
    QString mimeDatabase() const { return dataHome + QStringLiteral("/mime"); }
    QString mimePackages() const { return dataHome + QStringLiteral("/mime/packages"); }
    QString mimeIcons() const { return dataHome + QStringLiteral("/icons/hicolor/48x48/mimetypes"); }
    QString mimeAppsList() const { return configHome + QStringLiteral("/mimeapps.list"); }

    // The places of the running session: the XDG base directories (their
    // defaults when unset, empty or relative) and DesktopFolder().
    static SetupPlaces fromEnvironment();
};

// The desktop folder: what `xdg-user-dir DESKTOP` answers, else ~/Desktop
// (also when that program is missing or answers nothing absolute).
QString DesktopFolder();

// Runs a helper program with an argument list (no shell) and waits up to
// timeoutMs. True when it ran and exited with 0; false when it is missing,
// failed or took too long (then it is killed). Its output is discarded,
// except that standard output is returned in `output` when given.
bool RunHelper(const QString& program, const QStringList& arguments, QString* output = nullptr,
               int timeoutMs = 60000);

// The one way the setup names a path when it compares two: as it is on disk,
// the canonical form where it exists, else the canonical form of its nearest
// existing parent with the rest appended (so a home, an applications folder
// or a group folder reached through a link names the same files either way).
QString OnDisk(const QString& path);

// "/" appended when missing.
QString WithSlash(const QString& folder);
// The path without trailing "/" (the root stays "/").
QString WithoutSlash(const QString& path);

// Called with each folder that was made, parents before children.
using FolderCreated = std::function<void(const QString& folder)>;

// Makes folder and every missing parent, one at a time, reporting each one it
// made. False when one cannot be made (folders made before stay and were
// reported) or a file stands in the way.
bool MakeFolders(const QString& folder, const FolderCreated& created);

} // namespace Setup
