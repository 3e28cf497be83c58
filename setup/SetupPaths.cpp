// The setup's places and input checks (see SetupPaths.h).
#include "setup/SetupPaths.h"

#include "menudoc/Utils.h"
#include "menudoc/VersionInfo.h"
#include "platform/Shell.h"
#include "setup/Payload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Setup {

namespace {

bool HasControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) ||
               c.category() == QChar::Other_Format || c.unicode() == 0x2028 || c.unicode() == 0x2029;
    });
}

// The nearest folder along path that exists (path itself when it does).
QString NearestExisting(const QString& path) {
    QString p = QDir::cleanPath(path);
    while (!QFileInfo::exists(p) && !QFileInfo(p).isSymLink()) {
        const QString parent = QFileInfo(p).path();
        if (parent == p) break;
        p = parent;
    }
    return p;
}

// A name that starts or ends with a blank, which readers that trim their
// lines or values would take for another.
bool EndsInBlank(const QString& name) {
    return !name.isEmpty() && (name.front().isSpace() || name.back().isSpace());
}

} // namespace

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
        text = QStringLiteral("The path must be at most 255 characters long.");
    } else if (HasControlCharacter(path)) {
        // A pasted line end or tab would become part of the folder's name.
        text = QStringLiteral("The path cannot contain line breaks, tabs or other control characters.");
    } else if (EndsInBlank(path) || EndsInBlank(QDir::cleanPath(path))) {
        // The install log's reader trims its lines, so the uninstall would
        // look for a folder of another name and leave this one behind.
        text = QStringLiteral("The path cannot start or end with a blank.");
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

bool CheckInstallFolder(const QString& path, const QString& setupFolder, qint64 neededBytes) {
    using namespace Utils;
    QString text;
    const QString clean = QDir::cleanPath(path);
    const QString existing = NearestExisting(clean);
    // The longest name one folder may have there, in bytes as written.
    long nameMax = ::pathconf(
        QFile::encodeName(QFileInfo(existing).isDir() ? existing : QFileInfo(existing).path()).constData(),
        _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = 255;
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    const auto tooLong = std::find_if(parts.begin(), parts.end(), [&](const QString& part) {
        return QFile::encodeName(part).size() > nameMax;
    });
    if (!path.startsWith(u'/') || path.startsWith(QStringLiteral("//"))) {
        text = QStringLiteral("The path must be a full path, starting with \"/\".");
    } else if (path.contains(u'%')) {
        // Desktop entries write it "%%", which GLib does not undo before it
        // looks the program up, so the menus could not start the programs.
        text = QStringLiteral("The path cannot contain \"%\": programs in such a folder cannot be started "
                              "from the desktop's menus.");
    } else if (HasControlCharacter(path)) {
        text = QStringLiteral("The path cannot contain line breaks, tabs or other control characters.");
    } else if (tooLong != parts.end()) {
        text = QStringLiteral("The folder name \"") + *tooLong +
               QStringLiteral("\" is longer than this disc allows (%1 bytes; letters such as \"\u00e9\" take "
                              "two bytes or more).")
                   .arg(nameMax);
    } else if (!QFileInfo(existing).isDir()) {
        text = QStringLiteral("\"") + existing +
               QStringLiteral("\" is a file, not a folder. Please choose another folder.");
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
    if (text.isEmpty() &&
        ::faccessat(AT_FDCWD, QFile::encodeName(existing).constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        // The install makes the missing folders below this one, or fills it.
        text = QStringLiteral("Setup cannot write in \"") + existing + QStringLiteral("\": ") +
               QString::fromLocal8Bit(std::strerror(errno)) +
               QStringLiteral(". Please choose a folder you may write in.");
    }
    if (text.isEmpty() && neededBytes > 0) {
        const QStorageInfo disc(existing);
        if (disc.isValid() && disc.bytesAvailable() >= 0 && disc.bytesAvailable() < neededBytes) {
            // The need rounded up and the room down, so the two never read
            // the same.
            const qint64 mb = 1048576;
            text = QStringLiteral("There is not enough room for Quorlin Studio on the disc of \"") + clean +
                   QStringLiteral("\": it needs %1 MB, %2 MB are free. Free some space or choose another "
                                  "folder.")
                       .arg(QString::number((neededBytes + mb - 1) / mb),
                            QString::number(disc.bytesAvailable() / mb));
        }
    }
    if (text.isEmpty()) return true;
    ShowMessageDlg(text, mtError, mbOK, DialogTitle);
    return false;
}

qint64 InstallRoomNeeded(const Payload::Directory& payload) {
    constexpr qint64 block = 4096;
    // The log of an install names each file and folder it made once or
    // twice; a few kilobytes, well below this.
    constexpr qint64 logBytes = 64 * 1024;
    const auto onDisc = [](qint64 bytes) { return (bytes + block - 1) / block * block; };
    qint64 room = onDisc(qint64(payload.programSize) + Payload::MarkerSize) + onDisc(logBytes);
    for (const Payload::Entry& e : payload.entries) room += onDisc(e.uncompressedSize);
    return room;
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
        ShowMessageDlg(QStringLiteral("An Applications Menu Group name must be at most ") +
                           QString::number(n) + QStringLiteral(" characters long."),
                       mtError, mbOK, DialogTitle);
        return false;
    }
    if (QFile::encodeName(name).size() > n) {
        ShowMessageDlg(QStringLiteral("An Applications Menu Group name must be at most ") +
                           QString::number(n) +
                           QStringLiteral(" bytes long (letters such as \"é\" take two bytes or more)."),
                       mtError, mbOK, DialogTitle);
        return false;
    }
    const QString refuse = QStringLiteral("\\/:*?\"'<>|");
    for (const QChar c : refuse) {
        if (name.contains(c)) {
            ShowMessageDlg(
                QStringLiteral(
                    "An Applications Menu Group name cannot contain any of the following characters: ") +
                    refuse + QLatin1Char('.'),
                mtError, mbOK, DialogTitle);
            return false;
        }
    }
    if (HasControlCharacter(name)) {
        ShowMessageDlg(QStringLiteral("An Applications Menu Group name cannot contain line breaks, tabs or "
                                      "other control characters."),
                       mtError, mbOK, DialogTitle);
        return false;
    }
    // The group is part of its entries' desktop IDs, which lists of IDs
    // separate with ";", and which the desktop's tools trim.
    if (name.contains(u';') || EndsInBlank(name)) {
        ShowMessageDlg(
            QStringLiteral("An Applications Menu Group name cannot contain \";\" nor start or end with a "
                           "blank."),
            mtError, mbOK, DialogTitle);
        return false;
    }
    // "." and ".." would name the groups folder itself or its parent.
    if (name == QLatin1String(".") || name == QLatin1String("..")) {
        ShowMessageDlg(QStringLiteral("An Applications Menu Group name cannot be \".\" or \"..\"."), mtError,
                       mbOK, DialogTitle);
        return false;
    }
    return true;
}

bool ValidateGroupName(const QString& name) {
    return ValidateGroupName(name, GetSpecialFolder(sfPrograms));
}

} // namespace Setup
