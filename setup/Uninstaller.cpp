// The uninstall: what the install log records, within the places the install
// could have used.
#include "menudoc/SafeFile.h"
#include "menudoc/Utils.h"
#include "platform/Shell.h"
#include "setup/DesktopEntries.h"
#include "setup/FileAssociation.h"
#include "setup/InstallLog.h"
#include "setup/Installer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>

namespace Setup {

namespace {

bool IsInside(const QString& path, const QString& folder) {
    return path.startsWith(WithSlash(folder));
}

QString EntryName(int i) {
    return QString::fromUtf8(Shortcuts[i].caption) + QStringLiteral(".desktop");
}

// The places a logged path may be in to be removed, and the other installs
// of ours that still use some of them. Every path is compared as OnDisk
// names it.
class RemovalScope {
public:
    // Worked out from the session and the files as they are now; the log only
    // says which paths to try, never where they may be.
    RemovalScope(const QString& setupFolder, const SetupPlaces& places, const QStringList& loggedFiles)
        : places_(places) {
        home_ = OnDisk(places.home);
        installFolder_ = OnDisk(setupFolder);
        self_ = installFolder_;
        for (int i = 1; i <= ShortcutCount; ++i) entryNames_ << EntryName(i);
        applications_ = OnDisk(places.applications());
        // Files inside the install folder may go, unless it is a folder that
        // holds the user's own files as well.
        const QStringList shared{QStringLiteral("/"), home_, OnDisk(places.dataHome), OnDisk(places.configHome),
                                 OnDisk(places.desktop)};
        if (shared.contains(installFolder_) || IsInside(home_, installFolder_)) installFolder_.clear();

        // Our groups: the folders of the applications folder (or links to
        // folders) that hold one of our entries starting a file of this
        // install folder; the other installs of ours: those whose entries
        // are in a group.
        for (const QString& sub :
             QDir(applications_).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const Group g{sub, OnDisk(applications_ + '/' + sub)};
            if (holdsOurEntry(g.folder)) addGroup(g);
            for (const QString& name : entryNames_) addOtherInstall(InstallOfEntry(g.folder + '/' + name, self_));
        }
        // A group whose entries were deleted before the uninstall is still
        // ours when our log names entries in it and no other install's
        // entries are there now.
        for (const QString& file : loggedFiles) {
            const QFileInfo entry(file);
            if (!entryNames_.contains(entry.fileName())) continue;
            const QFileInfo group(entry.path());
            if (OnDisk(group.path()) != applications_) continue;
            const Group g{group.fileName(), OnDisk(group.filePath())};
            const bool another = std::any_of(entryNames_.begin(), entryNames_.end(), [&](const QString& name) {
                return !InstallOfEntry(g.folder + '/' + name, self_).isEmpty();
            });
            if (!another) addGroup(g);
        }

        desktops_ << OnDisk(places.desktop);
        for (const Group& g : groups_) menuFiles_ << menuFilesOf(g.name);
        for (const Group& g : groups_) anchors_ << g.folder;
        if (!installFolder_.isEmpty()) anchors_ << installFolder_;
        for (const QString& a : {places.desktopDirectories(), places.mergedMenus(), places.mimePackages(),
                                 places.mimeIcons(), places.applications()})
            anchors_ << OnDisk(a);
        for (const QString& sub : QDir(places.mimeDatabase()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            anchors_ << OnDisk(places.mimeDatabase() + '/' + sub);
    }

    // Files inside the install folder, our entries in a group folder and on
    // the desktop that start a file of this install folder, and the menu
    // files of our groups.
    bool allowsFile(const QString& path) const {
        const QString r = OnDisk(path);
        if (!installFolder_.isEmpty() && IsInside(r, installFolder_)) return true;
        const QString parent = QFileInfo(r).path();
        const QString name = QFileInfo(r).fileName();
        const bool inGroup = std::any_of(groups_.begin(), groups_.end(),
                                         [&](const Group& g) { return g.folder == parent; });
        if (entryNames_.contains(name) && (inGroup || desktops_.contains(parent))) return startsOurFile(r);
        return menuFiles_.contains(r);
    }

    // The one answer to "does another install of ours still use this": the
    // folder of an install whose log records the file (or, for a folder, a
    // file inside it), or which declares the type whose files it holds.
    // Empty when none does.
    QString usedByAnother(const QString& path) const {
        const QString r = OnDisk(path);
        const QStringList typeFiles{OnDisk(places_.mimePackages() + '/' + FileAssociation::PackageFileName),
                                    OnDisk(places_.mimeIcons() + '/' + FileAssociation::MenuIconName +
                                           QStringLiteral(".png"))};
        for (const OtherInstall& o : others_) {
            for (const QString& f : o.files)
                if (f == r || IsInside(f, r)) return o.folder;
            if (o.associated)
                for (const QString& f : typeFiles)
                    if (f == r || IsInside(f, r)) return o.folder;
        }
        return {};
    }

    // Another install of ours that declares the ".qmf" type, else empty.
    QString typeUser() const {
        for (const OtherInstall& o : others_)
            if (o.associated) return o.folder;
        return {};
    }

    // Folders on the way to one of the places the install fills (only empty
    // ones are ever removed), never the root or the home folder.
    bool allowsFolder(const QString& path) const {
        const QString r = OnDisk(path);
        if (r == QStringLiteral("/") || r == home_ || IsInside(home_, r)) return false;
        // A logged group folder that a cancelled install left without entries:
        // it goes only if it is empty, so no other program loses anything.
        if (QFileInfo(r).path() == applications_) return true;
        return std::any_of(anchors_.begin(), anchors_.end(),
                           [&](const QString& a) { return a == r || IsInside(a, r); });
    }

    // The groups' folders as they are on disk.
    QStringList groupFolders() const {
        QStringList out;
        for (const Group& g : groups_) out << g.folder;
        return out;
    }

    // The desktop IDs our install gave the editor's entry: named after the
    // group's name under the applications folder, as the install named them.
    QStringList editorIds() const {
        QStringList ids;
        for (const Group& g : groups_)
            ids << DesktopEntries::DesktopFileId(places_.applications(),
                                                 places_.applications() + '/' + g.name + '/' + EntryName(1));
        return ids;
    }

    QString installFolder() const { return installFolder_; }

private:
    struct Group {
        QString name;   // its name under the applications folder
        QString folder; // the folder on disk
    };
    struct OtherInstall {
        QString folder;
        QStringList files; // its logged files, on disk
        bool associated = false;
    };

    void addGroup(const Group& g) {
        if (std::none_of(groups_.begin(), groups_.end(), [&](const Group& h) { return h.folder == g.folder; }))
            groups_ << g;
    }
    void addOtherInstall(const QString& folder) {
        if (folder.isEmpty() || std::any_of(others_.begin(), others_.end(),
                                            [&](const OtherInstall& o) { return o.folder == folder; }))
            return;
        const QStringList lines = InstallLogIn(folder);
        OtherInstall o;
        o.folder = folder;
        for (const QString& f : LoggedFilesOf(lines)) o.files << OnDisk(f);
        o.associated = lines.contains(QString::fromLatin1(LogText::AssociationCreated), Qt::CaseInsensitive);
        others_ << o;
    }
    QStringList menuFilesOf(const QString& group) const {
        return {OnDisk(places_.desktopDirectories() + '/' + GroupFilesName(group) + QStringLiteral(".directory")),
                OnDisk(places_.mergedMenus() + '/' + GroupFilesName(group) + QStringLiteral(".menu"))};
    }
    // A desktop entry whose command or icon names a file inside the install
    // folder (the program, the page it opens, the web link's icon); a link is
    // never one.
    bool startsOurFile(const QString& entry) const {
        if (installFolder_.isEmpty() || !QFileInfo(entry).isFile() || QFileInfo(entry).isSymLink())
            return false;
        for (const QString& file : EntryFiles(entry))
            if (IsInside(OnDisk(file), installFolder_)) return true;
        return false;
    }
    // One of our entry names in group that starts a file of the install folder.
    bool holdsOurEntry(const QString& group) const {
        for (const QString& name : entryNames_)
            if (startsOurFile(group + '/' + name)) return true;
        return false;
    }

    SetupPlaces places_;
    QString home_;
    QString installFolder_;
    QString self_; // the install folder, also when its files are not all ours
    QString applications_;
    QList<Group> groups_;
    QList<OtherInstall> others_;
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
    const RemovalScope scope(setupFolder, places, files);

    // What a setup that was killed half way left in the folders it writes.
    if (!scope.installFolder().isEmpty()) RemoveOwnTemporaries(scope.installFolder());
    for (const QString& g : scope.groupFolders()) RemoveOwnTemporaries(g);

    // What another install of ours still uses stays, and so do the folders
    // that hold it; neither is a failure: they go over to that install.
    for (const QString& path : files) {
        if (!Exists(path) || !scope.usedByAnother(path).isEmpty()) continue;
        if (!scope.allowsFile(path) || !WithRetries(page, [&] { return DeleteFile(path); }))
            page.addError("Error Deleting File: \"" + path + '"');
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
    // install made for it are empty when their turn comes. Only an
    // association the install made is removed: without one there is nothing
    // to remove and nothing to report.
    const bool associated =
        lines.contains(QString::fromLatin1(LogText::AssociationCreated), Qt::CaseInsensitive);
    QStringList notRemoved;
    const bool assocError = associated && FileAssociation::DeleteFileAssociation(
                                              places, scope.editorIds(), !scope.typeUser().isEmpty(), &notRemoved);
    for (const QString& path : notRemoved) page.addError("Error Deleting File: \"" + path + '"');

    std::map<QString, QStringList> handedOver; // by the install that takes them
    const auto removeFolder = [&](const QString& path) {
        if (!QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) return; // already gone
        const QString target = WithoutSlash(path);
        if (scope.allowsFolder(target) && !QFileInfo(target).isSymLink() &&
            WithRetries(page, [&] { return QDir().rmdir(target); }))
            return;
        const QString heir = scope.usedByAnother(target);
        if (heir.isEmpty())
            page.addError("Error Removing Folder: \"" + path + '"');
        else
            handedOver[heir] << path;
    };
    // Children before their parents, whatever order the install made them in;
    // the folders that hold the log go after it, so that the log is the last
    // thing removed that records them.
    QStringList ordered = folders;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const QString& a, const QString& b) { return Depth(a) > Depth(b); });
    const QString logOnDisk = OnDisk(logPath);
    QStringList holdingLog;
    for (const QString& path : ordered) {
        if (IsInside(logOnDisk, OnDisk(path)))
            holdingLog << path;
        else
            removeFolder(path);
    }
    // Until they are gone a private log records them, which the next setup
    // run clears should this one be stopped in between.
    InstallLogWriter last;
    try {
        last.openPrivate();
        last.write(LogText::SetupStart + LogTimestamp());
        for (const QString& path : holdingLog) last.LogCreatedFolder(path);
    } catch (const InstallLogError& e) {
        Utils::DebugMsg(QString::fromUtf8(e.what()));
    }
    QFile::remove(logPath);
    try {
        if (last.isOpen()) last.write(QStringLiteral("Install log removed: ") + logPath);
    } catch (const InstallLogError& e) {
        Utils::DebugMsg(QString::fromUtf8(e.what()));
    }
    for (const QString& path : holdingLog) removeFolder(path);
    last.discard();

    // The install that still uses them removes them when it goes.
    for (const auto& [heir, kept] : handedOver)
        if (!HandOverFolders(heir, kept))
            for (const QString& f : kept) page.addError("Error Removing Folder: \"" + f + '"');
    page.markRowDone(1);
    page.processMessages();

    page.markRowDone(2);
    if (assocError) page.addError(QStringLiteral("Error removing file association"));
    page.processMessages();
    return {true, {}};
}

} // namespace Setup
