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
        desktopDirectories_ = places.desktopDirectories();
        mergedMenus_ = places.mergedMenus();
        for (const QString& sub :
             QDir(applications).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const QString group = applications + '/' + sub;
            if (QFileInfo(group).isSymLink()) continue;
            allGroups_ << group;
            if (holdsOurEntry(group)) groups_ << group;
        }
        // Files inside the install folder may go, unless it is a folder that
        // holds the user's own files as well.
        const QStringList shared{QStringLiteral("/"), home_, Resolved(places.dataHome),
                                 Resolved(places.configHome), Resolved(places.desktop)};
        if (shared.contains(installFolder_) || IsInside(home_, installFolder_)) installFolder_.clear();
        desktops_ << Resolved(places.desktop);
        for (const QString& g : groups_) {
            const QString name = QFileInfo(g).fileName();
            menuFiles_ << Resolved(places.desktopDirectories() + '/' + GroupFilesName(name) +
                                   QStringLiteral(".directory"))
                       << Resolved(places.mergedMenus() + '/' + GroupFilesName(name) +
                                   QStringLiteral(".menu"));
        }
        anchors_ = groups_;
        if (!installFolder_.isEmpty()) anchors_ << installFolder_;
        for (const QString& a : {places.desktopDirectories(), places.mergedMenus(), places.mimePackages(),
                                 places.mimeIcons(), places.applications()})
            anchors_ << Resolved(a);
        for (const QString& sub : QDir(places.mimeDatabase()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            anchors_ << Resolved(places.mimeDatabase() + '/' + sub);
    }

    // Files inside the install folder, our entries in a group folder and on
    // the desktop that start a file of this install folder, and the menu
    // files of the groups that hold such entries.
    bool allowsFile(const QString& path) const {
        const QString r = Resolved(path);
        if (!installFolder_.isEmpty() && IsInside(r, installFolder_)) return true;
        const QString parent = QFileInfo(r).path();
        const QString name = QFileInfo(r).fileName();
        if (entryNames_.contains(name) && (groups_.contains(parent) || desktops_.contains(parent)))
            return startsOurFile(r);
        return menuFiles_.contains(r);
    }

    // An entry or a group menu file that another install of ours, in another
    // folder, still uses (the same group chosen twice): it stays, and it is
    // no failure of this uninstall. Returns that install's folder, else empty.
    QString sharedWithAnotherInstall(const QString& path) const {
        const QString r = Resolved(path);
        if (QFileInfo(r).fileName().endsWith(QStringLiteral(".desktop")))
            return InstallOfEntry(r, installFolder_);
        for (const QString& g : allGroups_) {
            const QString name = QFileInfo(g).fileName();
            if (!QStringList{
                    Resolved(desktopDirectories_ + '/' + GroupFilesName(name) + QStringLiteral(".directory")),
                    Resolved(mergedMenus_ + '/' + GroupFilesName(name) + QStringLiteral(".menu"))}
                     .contains(r))
                continue;
            for (const QString& entry : entryNames_) {
                const QString other = InstallOfEntry(g + '/' + entry, installFolder_);
                if (!other.isEmpty()) return other;
            }
        }
        return {};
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

    QString installFolder() const { return installFolder_; }

private:
    QString applications_;
    QString desktopDirectories_;
    QString mergedMenus_;
    QStringList allGroups_;
    // A desktop entry whose command or icon names a file inside the install
    // folder (the program, the page it opens, the web link's icon); a link is
    // never one.
    bool startsOurFile(const QString& entry) const {
        if (installFolder_.isEmpty() || !QFileInfo(entry).isFile() || QFileInfo(entry).isSymLink())
            return false;
        for (const QString& file : EntryFiles(entry))
            if (IsInside(Resolved(file), installFolder_)) return true;
        return false;
    }
    // One of our entry names in group that starts a file of the install folder.
    bool holdsOurEntry(const QString& group) const {
        for (const QString& name : entryNames_)
            if (startsOurFile(group + '/' + name)) return true;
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
    // Another program's "setup.log", or a log of an install into another
    // folder (a copy of the setup program extracted elsewhere), is not this
    // folder's install.
    if (!IsOurLog(lines, setupFolder))
        return {false, QStringLiteral("No install of Quorlin Studio is recorded in \"") + logPath +
                           QStringLiteral("\". Nothing was removed.")};
    const FolderLock lock(setupFolder);
    if (!lock.held())
        return {false, QStringLiteral("Another setup is installing into or removing \"") + setupFolder +
                           QStringLiteral("\". Wait until it has finished, then try again.")};
    const QStringList files = NumberedValues(lines, CreatedFileKey);
    const QStringList folders = NumberedValues(lines, CreatedFolderKey);
    const QString installPath = ReadLogValue(lines, QString::fromLatin1(LogText::InstallPath));
    const RemovalScope scope(setupFolder, places);

    // What a setup that was killed half way left in the folders it writes.
    if (!scope.installFolder().isEmpty()) RemoveOwnTemporaries(scope.installFolder());
    for (const QString& g : scope.groups()) RemoveOwnTemporaries(g);

    // What stays because another install of ours still uses it; the folders
    // that hold it stay too, and neither is a failure.
    QStringList keptForOthers;
    QStringList heirs; // the installs that use them
    for (const QString& path : files) {
        if (!Exists(path)) continue;
        const bool ours = scope.allowsFile(path);
        const QString other = ours ? QString() : scope.sharedWithAnotherInstall(path);
        if (!other.isEmpty()) {
            keptForOthers << path;
            if (!heirs.contains(other)) heirs << other;
            continue;
        }
        if (!ours || !WithRetries(page, [&] { return DeleteFile(path); })) {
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
    bool anotherAssociation = false;
    const bool assocError =
        associated && FileAssociation::DeleteFileAssociation(places, editorIds, &anotherAssociation);
    if (anotherAssociation) keptForOthers << places.mimePackages() + '/' << places.mimeIcons() + '/';

    // The install folder can only go once its log has.
    QFile::remove(logPath);

    QStringList handedOver;
    // Children before their parents, whatever order the install made them in.
    QStringList ordered = folders;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const QString& a, const QString& b) { return Depth(a) > Depth(b); });
    for (const QString& path : ordered) {
        if (!QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) continue; // already gone
        const QString target = WithoutSlash(path);
        if (!scope.allowsFolder(target) || QFileInfo(target).isSymLink() ||
            !WithRetries(page, [&] { return QDir().rmdir(target); })) {
            const bool holdsShared = std::any_of(keptForOthers.begin(), keptForOthers.end(),
                                                 [&](const QString& k) { return IsInside(k, target); });
            if (!holdsShared) {
                page.addError("Error Removing Folder: \"" + path + '"');
            } else {
                handedOver << path;
                keptForOthers << WithSlash(target); // its parents stay as well
            }
        }
    }
    // The install that still uses them removes them when it goes.
    if (!handedOver.isEmpty() && !heirs.isEmpty() && !HandOverFolders(heirs.first(), handedOver))
        for (const QString& f : handedOver) page.addError("Error Removing Folder: \"" + f + '"');
    page.markRowDone(1);
    page.processMessages();

    page.markRowDone(2);
    if (assocError) page.addError(QStringLiteral("Error removing file association"));
    page.processMessages();
    return {true, {}};
}

} // namespace Setup
