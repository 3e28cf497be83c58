// The uninstall: what the install log records, within the places the install
// could have used.
#include "menudoc/SafeFile.h"
#include "platform/Shell.h"
#include "setup/DesktopEntries.h"
#include "setup/FileAssociation.h"
#include "setup/InstallLog.h"
#include "setup/Installer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Setup {

namespace {

// A path as it is on disk: the canonical form where it exists, else the
// canonical form of its nearest existing parent with the rest appended.
QString Resolved(const QString& path) {
    QString p = QDir::cleanPath(path);
    QString rest;
    while (!QFileInfo::exists(p)) {
        const QString parent = QFileInfo(p).path();
        if (parent == p) return QDir::cleanPath(path);
        rest = '/' + QFileInfo(p).fileName() + rest;
        p = parent;
    }
    const QString canonical = QFileInfo(p).canonicalFilePath();
    return QDir::cleanPath((canonical.isEmpty() ? p : canonical) + rest);
}

bool IsInside(const QString& path, const QString& folder) {
    return path.startsWith(WithSlash(folder));
}

// The places a logged path may be in to be removed.
class RemovalScope {
public:
    // Worked out from the session and the files as they are now; the log only
    // says which paths to try, never where they may be.
    RemovalScope(const QString& setupFolder, const SetupPlaces& places) {
        home_ = Resolved(places.home);
        installFolder_ = Resolved(setupFolder);
        for (int i = 1; i <= ShortcutCount; ++i)
            entryNames_ << QString::fromUtf8(Shortcuts[i].caption) + QStringLiteral(".desktop");
        const QString applications = Resolved(places.applications());
        applications_ = applications;
        // Our groups: the folders of the applications folder that hold one of
        // our entries starting a file of this install folder.
        for (const QString& sub :
             QDir(applications).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const QString group = applications + '/' + sub;
            if (!QFileInfo(group).isSymLink() && holdsOurEntry(group)) groups_ << group;
        }
        // Files inside the install folder may go, unless it is a folder that
        // holds the user's own files as well.
        const QStringList shared{QStringLiteral("/"), home_, Resolved(places.dataHome),
                                 Resolved(places.configHome), Resolved(places.desktop)};
        if (shared.contains(installFolder_) || IsInside(home_, installFolder_)) installFolder_.clear();
        desktops_ << Resolved(places.desktop);
        for (const QString& g : groups_) {
            const QString name = QFileInfo(g).fileName();
            menuFiles_ << Resolved(places.desktopDirectories() + '/' + name + QStringLiteral(".directory"))
                       << Resolved(places.mergedMenus() + '/' + name + QStringLiteral(".menu"));
        }
        anchors_ = groups_;
        if (!installFolder_.isEmpty()) anchors_ << installFolder_;
        for (const QString& a : {places.desktopDirectories(), places.mergedMenus(), places.mimePackages(),
                                 places.mimeIcons(), places.applications()})
            anchors_ << Resolved(a);
        for (const QString& sub : QDir(places.mimeDatabase()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            anchors_ << Resolved(places.mimeDatabase() + '/' + sub);
    }

    // Files inside the install folder, our entries in a logged group folder
    // and on the desktop, and the group's menu files.
    bool allowsFile(const QString& path) const {
        const QString r = Resolved(path);
        if (!installFolder_.isEmpty() && IsInside(r, installFolder_)) return true;
        const QString parent = QFileInfo(r).path();
        const QString name = QFileInfo(r).fileName();
        if (entryNames_.contains(name) && (groups_.contains(parent) || desktops_.contains(parent)))
            return true;
        return menuFiles_.contains(r);
    }

    // Folders on the way to one of the places the install fills (only empty
    // ones are ever removed), never the root or the home folder.
    bool allowsFolder(const QString& path) const {
        const QString r = Resolved(path);
        if (r == QStringLiteral("/") || r == home_ || IsInside(home_, r)) return false;
        // A logged group folder that a cancelled install left without entries:
        // it goes only if it is empty, so no other program loses anything.
        if (QFileInfo(r).path() == applications_) return true;
        return std::any_of(anchors_.begin(), anchors_.end(),
                           [&](const QString& a) { return a == r || IsInside(a, r); });
    }

    QStringList groups() const { return groups_; }

private:
    QString applications_;
    // One of our entry names in group, a desktop entry whose command names a
    // file inside the install folder (the program, or the page it opens).
    bool holdsOurEntry(const QString& group) const {
        for (const QString& name : entryNames_) {
            const QString entry = group + '/' + name;
            if (!QFileInfo(entry).isFile()) continue;
            QFile f;
            if (!SafeFile::OpenForReading(f, entry)) continue;
            const QString exec = DesktopEntries::EntryValue(f.read(64 * 1024), QStringLiteral("Exec"));
            for (const QString& arg : Platform::XdgShell::execArguments(exec, {}, entry, {}, {}))
                if (QDir::isAbsolutePath(arg) && IsInside(Resolved(arg), installFolder_)) return true;
        }
        return false;
    }

    QString home_;
    QString installFolder_;
    QStringList groups_;
    QStringList desktops_;
    QStringList entryNames_;
    QStringList menuFiles_;
    QStringList anchors_;
};

// Tries an action once and up to 100 more times, letting the page repaint
// between tries.
template <typename Action> bool WithRetries(UninstallPage& page, Action action) {
    for (int attempt = 0; attempt <= 100; ++attempt) {
        if (action()) return true;
        page.processMessages();
    }
    return false;
}

bool Exists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool DeleteFile(const QString& path) {
    if (!QFileInfo(path).isSymLink())
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::WriteUser);
    return QFile::remove(path);
}

QStringList NumberedValues(const QStringList& lines, QString (*key)(int)) {
    QStringList values;
    for (int n = 1;; ++n) {
        const QString v = ReadLogValue(lines, key(n));
        if (v.isEmpty()) break;
        values << v;
    }
    return values;
}

int Depth(const QString& path) {
    return QDir::cleanPath(path).count('/');
}

} // namespace

UninstallResult RunUninstall(const QString& setupFolder, UninstallPage& page, const SetupPlaces& places) {
    page.processMessages();
    const QString logPath = WithSlash(setupFolder) + InstallLogName;
    QStringList lines;
    try {
        lines = LoadInstallLog(logPath);
    } catch (const InstallLogError& e) {
        return {false, QString::fromUtf8(e.what())};
    }
    const QStringList files = NumberedValues(lines, CreatedFileKey);
    const QStringList folders = NumberedValues(lines, CreatedFolderKey);
    const QString installPath = ReadLogValue(lines, QString::fromLatin1(LogText::InstallPath));
    const RemovalScope scope(setupFolder, places);

    for (const QString& path : files) {
        if (!Exists(path)) continue;
        if (!scope.allowsFile(path) || !WithRetries(page, [&] { return DeleteFile(path); })) {
            page.addError("Error Deleting File: \"" + path + '"');
        }
    }

    // Settings the editor wrote after the install: beside it, or in its
    // config folder when its own folder could not be written.
    const QString besideEditor = WithSlash(installPath) + EditorSettingsName;
    if (Exists(besideEditor) && scope.allowsFile(besideEditor))
        WithRetries(page, [&] { return DeleteFile(besideEditor); });
    const QString configFolder = places.configHome + '/' + EditorConfigFolder;
    const QString inConfig = configFolder + '/' + EditorSettingsName;
    if (Exists(inConfig)) {
        WithRetries(page, [&] { return DeleteFile(inConfig); });
        QDir().rmdir(configFolder); // only when the settings were all it held
    }
    page.markRowDone(0);
    page.processMessages();

    // The association goes before the folders, so that the folders the
    // install made for it are empty when their turn comes.
    QStringList editorIds;
    for (const QString& g : scope.groups())
        editorIds << DesktopEntries::DesktopFileId(places.applications(),
                                                   g + '/' + QString::fromUtf8(Shortcuts[1].caption) +
                                                       QStringLiteral(".desktop"));
    // Only an association the install made is removed: without one there is
    // nothing to remove and nothing to report.
    const bool associated =
        lines.contains(QString::fromLatin1(LogText::AssociationCreated), Qt::CaseInsensitive);
    const bool assocError = associated && FileAssociation::DeleteFileAssociation(places, editorIds);

    // The install folder can only go once its log has.
    QFile::remove(logPath);

    // Children before their parents, whatever order the install made them in.
    QStringList ordered = folders;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const QString& a, const QString& b) { return Depth(a) > Depth(b); });
    for (const QString& path : ordered) {
        if (!QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) continue; // already gone
        const QString target = WithoutSlash(path);
        if (!scope.allowsFolder(target) || QFileInfo(target).isSymLink() ||
            !WithRetries(page, [&] { return QDir().rmdir(target); })) {
            page.addError("Error Removing Folder: \"" + path + '"');
        }
    }
    page.markRowDone(1);
    page.processMessages();

    page.markRowDone(2);
    if (assocError) page.addError(QStringLiteral("Error removing file association"));
    page.processMessages();
    return {true, {}};
}

} // namespace Setup
