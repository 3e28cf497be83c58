// The install: folders, payload, program group, desktop copies, association
// and the install log.
#include "setup/Installer.h"

#include "menudoc/SafeFile.h"
#include "menudoc/Utils.h"
#include "platform/Shell.h"
#include "setup/DesktopEntries.h"
#include "setup/FileAssociation.h"
#include "setup/InstallLog.h"
#include "setup/Payload.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <optional>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Setup {

namespace {

namespace DE = DesktopEntries;

// Install failures that are not the log's, the payload's or the association's.
class InstallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The user cancelled; thrown between two files.
struct InstallCancelled {};

std::string Quoted(const QString& path) {
    return ("\"" + path + "\"").toStdString();
}

// The web address a web-link entry opens: a URL key, else the address among
// its Exec arguments.
QString WebAddressOf(const QString& entryFile) {
    QFile f;
    if (!SafeFile::OpenForReading(f, entryFile)) return {};
    const QByteArray text = f.read(64 * 1024);
    const QString url = DE::EntryValue(text, QStringLiteral("URL"));
    if (url.contains(QStringLiteral("://"))) return url;
    const QStringList args = Platform::XdgShell::execArguments(DE::EntryValue(text, QStringLiteral("Exec")),
                                                               {}, entryFile, {}, {});
    for (qsizetype i = args.size() - 1; i > 0; --i)
        if (args[i].contains(QStringLiteral("://"))) return args[i];
    return {};
}

// The message of a failed step; a write that failed because the disc is full
// says so (the file classes report that case as "Unknown error").
QString FailureText(const QString& message, int error) {
    if (error != ENOSPC && error != EDQUOT) return message;
    const QString advice = QStringLiteral("Free some space or choose another folder, then run Setup again.");
    const QRegularExpressionMatch quoted = QRegularExpression(QStringLiteral("\"([^\"]*)\"")).match(message);
    if (!quoted.hasMatch()) return QStringLiteral("The disc is full. ") + advice;
    return QStringLiteral("The disc is full: \"") + quoted.captured(1) +
           QStringLiteral("\" could not be written. ") + advice;
}

// Writes a whole file in one go, replacing whatever has its name (a link is
// replaced, never written through); throws InstallError with message, the
// file and the reason when it cannot. Desktop entries are marked runnable, as
// desktops want them.
void WriteWhole(const QString& path, const QByteArray& bytes, const char* message, bool runnable = false) {
    try {
        Payload::PlaceFile(path, bytes, runnable);
    } catch (const Payload::PayloadError& e) {
        throw InstallError(std::string(message) + ". " + e.what());
    }
}

// The desktop copy of a group entry; false when it cannot be made (no
// desktop folder, or one that cannot be written).
bool CopyToDesktop(const QString& entry, const QString& copy) {
    // A desktop entry is a few lines (this one of our own making).
    const std::optional<QByteArray> bytes = SafeFile::ReadWhole(entry, 1024 * 1024);
    if (!bytes) return false;
    try {
        Payload::PlaceFile(copy, *bytes, true);
    } catch (const Payload::PayloadError& e) {
        Utils::DebugMsg(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

// The install folder as entered: a full path ("/" at its start, not "//",
// which some systems read as a network path), cleaned, ending with "/";
// empty when it is not one.
QString InstallFolderOf(const QString& entered) {
    if (!entered.startsWith('/') || entered.startsWith(QStringLiteral("//"))) return {};
    return WithSlash(QDir::cleanPath(entered));
}

// The lines of the install folder's log when it is ours, else none.
QStringList EarlierLogOf(const QString& folder) {
    const QString earlier = folder + InstallLogName;
    if (!QFileInfo(earlier).isFile() || QFileInfo(earlier).isSymLink()) return {};
    try {
        const QStringList lines = LoadInstallLog(earlier);
        if (IsOurLog(lines, folder)) return lines;
    } catch (const InstallLogError& e) {
        Utils::DebugMsg(QString::fromUtf8(e.what()));
    }
    return {};
}

QStringList LoggedFiles(const QStringList& lines) {
    QStringList files;
    for (int n = 1;; ++n) {
        const QString file = ReadLogValue(lines, CreatedFileKey(n));
        if (file.isEmpty()) break;
        files << file;
    }
    return files;
}

// Every path the install writes, for the question about others' files.
QStringList PlannedFiles(const InstallChoices& choices, const SetupPlaces& places, const QString& path) {
    QStringList planned{path + InstallLogName};
    bool hasTypeIcon = false;
    // A damaged file: the extraction says what is wrong with it.
    if (const std::optional<Payload::Directory> dir = Payload::ReadDirectoryOf(choices.setupProgram)) {
        planned << path + dir->name0;
        for (const Payload::Entry& e : dir->entries) {
            planned << path + e.name;
            hasTypeIcon = hasTypeIcon || e.name == QLatin1String(MenuFileIconName);
        }
    }
    const QString group = WithSlash(places.applications() + '/' + choices.groupName);
    for (int i = 1; i <= ShortcutCount; ++i) {
        const QString entry = QString::fromUtf8(Shortcuts[i].caption) + QStringLiteral(".desktop");
        planned << group + entry;
        if (Shortcuts[i].desktopAllowed && choices.desktopCopies[i])
            planned << WithSlash(places.desktop) + entry;
    }
    planned << places.desktopDirectories() + '/' + GroupFilesName(choices.groupName) +
                   QStringLiteral(".directory")
            << places.mergedMenus() + '/' + GroupFilesName(choices.groupName) + QStringLiteral(".menu");
    if (choices.associateMenus) {
        planned << places.mimePackages() + '/' + FileAssociation::PackageFileName;
        if (hasTypeIcon)
            planned << places.mimeIcons() + '/' + FileAssociation::MenuIconName + QStringLiteral(".png");
    }
    return planned;
}

// Names that are Setup's alone: a plain file under one of them is ours.
bool CarriesOurOwnName(const QString& path, const SetupPlaces& places) {
    const QFileInfo info(path);
    const QString folder = info.path();
    const QString name = info.fileName();
    if ((folder == places.desktopDirectories() || folder == places.mergedMenus()) &&
        name.startsWith(GroupFilesName(QString())))
        return true;
    return path == places.mimePackages() + '/' + FileAssociation::PackageFileName ||
           path == places.mimeIcons() + '/' + FileAssociation::MenuIconName + QStringLiteral(".png");
}

bool EntryOfAnInstall(const QString& path) {
    return EntryOfAnotherInstall(path, QString());
}

class Install {
public:
    Install(const InstallChoices& c, InstallProgress& p, const SetupPlaces& pl, const PayloadExtractor& x)
        : choices(c), progress(p), places(pl), extract(x) {}

    InstallResult run();
    // Ends a cancelled install: the log closed with its cancel entry and
    // copied into the install folder beside the installed copy.
    InstallResult cancelled();
    // Ends a failed install the same way once its installed copy exists, so
    // that the copy can remove what was made and a second run takes it over.
    // Returns the words that say so, or nothing when the log could not go there.
    QString keepLogAfterFailure();

private:
    void createFolders(const QString& path);
    void refuseOthersFiles();
    QString iconFile(const char* name) const;
    DE::ApplicationEntry shortcutEntry(int i) const;
    void CreateShortcut(const DE::ApplicationEntry& entry, const QString& link);
    void carryEarlierLog();
    bool installedCopyMade() const {
        return !path.isEmpty() && loggedFiles.contains(path + SetupProgramName);
    }
    QString removalAdvice() const {
        return QStringLiteral("To remove what it installed so far, run \"") + path + SetupProgramName +
               QStringLiteral("\".");
    }
    // Stops here when the user cancelled, once the installed copy that can
    // undo the install exists.
    void stopIfCancelled() {
        if (installedCopyMade() && progress.cancelRequested()) throw InstallCancelled{};
    }
    // Numbered entries, each path once: an install over an earlier one has
    // carried that one's entries already.
    void logFolder(const QString& folder) {
        if (!loggedFolders.contains(folder)) log.LogCreatedFolder(folder);
        loggedFolders << folder;
    }
    void logFile(const QString& file) {
        if (!loggedFiles.contains(file)) log.LogCreatedFile(file);
        loggedFiles << file;
    }

    const InstallChoices& choices;
    InstallProgress& progress;
    const SetupPlaces& places;
    const PayloadExtractor& extract;

    InstallLogWriter log;
    std::unique_ptr<FolderLock> lock; // held from the start to the end
    bool logInPlace = false;          // the log has moved into the install folder
    bool extracting = false;          // the payload is being unpacked
    QStringList extracted;            // what this run unpacked, in order
    QString path;                     // the install folder, ending with "/"
    QString groupFolder;              // the program group folder, ending with "/"
    QSet<QString> loggedFiles;
    QSet<QString> loggedFolders;
    QStringList earlierLog;
    bool associationLogged = false;

public:
    QStringList notMade;
    // Says what the extraction wrote before it stopped.
    QString extractedSoFar() const {
        if (!extracting) return {};
        if (extracted.isEmpty()) return QStringLiteral("No file was written.");
        return QStringLiteral("Written before it stopped:\n") + extracted.join('\n');
    }
};

// Makes the missing folders along the path one level at a time, logging the
// search for each next "/" as the log's readers expect it.
void Install::createFolders(const QString& target) {
    qsizetype k = 1; // 1-based position of the root "/"
    for (;;) {
        log.write(LogText::LookingForNext + target);
        const qsizetype next = target.indexOf('/', k); // searches after position k
        k = next < 0 ? 0 : next + 1;
        log.write(LogText::BackslashLocation + QString::number(k));
        if (k == 0) break;
        const QString folder = target.left(k - 1);
        log.write(LogText::LookingAtFolder + folder);
        if (QFileInfo::exists(folder) || QFileInfo(folder).isSymLink()) continue;
        log.write(LogText::CreatingFolder + folder);
        if (!QDir().mkdir(folder))
            throw InstallError("The folder " + Quoted(folder) + " could not be created.");
        logFolder(folder);
    }
}

QString Install::iconFile(const char* name) const {
    const QString file = path + QString::fromUtf8(name);
    return QFileInfo(file).isFile() ? file : QString();
}

DE::ApplicationEntry Install::shortcutEntry(int i) const {
    const ShortcutSpec& s = Shortcuts[i];
    const QString target = path + QString::fromUtf8(s.target);
    DE::ApplicationEntry e;
    e.name = QString::fromUtf8(s.caption);
    e.comment = QString::fromUtf8(s.comment);
    e.icon = iconFile(EditorIconName);
    QStringList command{target};
    if (*s.arguments) command << QString::fromUtf8(s.arguments);
    if (target.endsWith(QStringLiteral(".desktop"))) {
        // A web link: the address its entry opens, handed to the default browser.
        const QString address = WebAddressOf(target);
        if (address.isEmpty())
            throw InstallError("The web link " + Quoted(target) + " names no web address.");
        e.exec = DE::ExecLine({QStringLiteral("xdg-open"), address});
    } else if (target.endsWith(QStringLiteral(".html"))) {
        e.exec = DE::ExecLine({QStringLiteral("xdg-open"), target});
    } else if (i == 1) {
        // The editor opens the menu file it is given.
        e.exec = DE::ExecLine(command, QStringLiteral("%f"));
        if (choices.associateMenus) e.mimeType = QString::fromLatin1(FileAssociation::MenuMimeType);
    } else {
        e.exec = DE::ExecLine(command);
    }
    if (QString::fromUtf8(s.target) == QString::fromUtf8(SampleMenuName)) e.icon = iconFile(PlayerIconName);
    return e;
}

void Install::CreateShortcut(const DE::ApplicationEntry& entry, const QString& link) {
    WriteWhole(link, DE::ApplicationEntryText(entry), "Unable to save link", true);
}

// An install over an earlier one takes over what that one made, so that the
// uninstall removes both: the earlier log's numbered entries and its
// association entry go into the new log before anything else is made.
void Install::carryEarlierLog() {
    earlierLog = EarlierLogOf(path);
    if (earlierLog.isEmpty()) return;
    const QStringList& lines = earlierLog;
    log.write(LogText::EarlierLog + path + InstallLogName);
    for (int n = 1;; ++n) {
        const QString folder = ReadLogValue(lines, CreatedFolderKey(n));
        if (folder.isEmpty()) break;
        logFolder(folder);
    }
    for (const QString& file : LoggedFiles(lines)) logFile(file);
    if (lines.contains(QString::fromLatin1(LogText::AssociationCreated), Qt::CaseInsensitive)) {
        log.write(LogText::AssociationCreated);
        associationLogged = true;
    }
}

// Before anything is written: a file of someone else's under a name the
// install writes stops it, unless the user agreed to replace it.
void Install::refuseOthersFiles() {
    QStringList refused;
    for (const QString& f : OthersFiles(choices, places))
        if (!choices.replaceApproved.contains(f)) refused << f;
    if (refused.isEmpty()) return;
    throw InstallError("Setup did not replace these files, which it did not make:\n" +
                       refused.join('\n').toStdString());
}

InstallResult Install::run() {
    progress.processMessages();
    // The log stays private until the install folder exists.
    log.openPrivate();
    log.write(LogText::SetupStart + LogTimestamp());
    log.write(LogText::Desktop + WithSlash(places.desktop));

    const QString& entered = choices.installPath;
    path = InstallFolderOf(entered);
    log.write(QString::fromLatin1(LogText::InstallPath) + ' ' + (path.isEmpty() ? WithSlash(entered) : path));
    if (path.isEmpty()) {
        log.write(LogText::InvalidPath);
        log.discard();
        return {false, QString::fromLatin1(LogText::InvalidPath), {}};
    }
    lock = std::make_unique<FolderLock>(path);
    if (!lock->held()) {
        log.discard();
        path.clear();
        return {false,
                QStringLiteral("Another setup is installing into or removing \"") + InstallFolderOf(entered) +
                    QStringLiteral("\". Wait until it has finished, then try again."),
                {}};
    }
    carryEarlierLog();
    refuseOthersFiles();
    // What a setup that was killed half way left: its temporary files go,
    // its log's entries were taken over above.
    RemoveOwnTemporaries(path);
    log.write(LogText::FoldersBegin);
    progress.setProgress(5);

    createFolders(path);
    log.moveTo(path + InstallLogName);
    logInPlace = true;
    progress.setProgress(20);
    InstallResult result;
    result.samplePath = path + SampleMenuName;

    log.write(LogText::ExtractionBegin);
    extracting = true;
    extract(path, [this](const QString& file) {
        logFile(file);
        extracted << file;
        progress.processMessages();
        stopIfCancelled();
    });
    extracting = false;
    log.write(LogText::ExtractionEnd);
    progress.setProgress(40);

    // The program group: a folder of entries in the menu's applications folder.
    // The wizard has checked the name; a name that is not one folder would
    // put the entries elsewhere.
    const QString& group = choices.groupName;
    if (group.isEmpty() || group.contains('/') || group == QStringLiteral(".") ||
        group == QStringLiteral(".."))
        throw InstallError("The program group name \"" + group.toStdString() + "\" is not a folder name.");
    groupFolder = WithSlash(places.applications() + '/' + choices.groupName);
    Utils::DebugMsg("FolderLoc: " + groupFolder);
    // Only a group folder it makes is the install's (another program's group
    // that the user picked stays theirs).
    const QString groupPath = WithoutSlash(groupFolder);
    if (!MakeFolders(groupPath, [&](const QString& f) { logFolder(f == groupPath ? groupFolder : f); }))
        throw InstallError("The folder " + Quoted(groupPath) + " could not be created.");
    RemoveOwnTemporaries(groupPath);
    progress.setProgress(60);
    stopIfCancelled();

    QStringList ids;
    for (int i = 1; i <= ShortcutCount; ++i) {
        const ShortcutSpec& s = Shortcuts[i];
        const QString caption = QString::fromUtf8(s.caption);
        const QString link = groupFolder + caption + QStringLiteral(".desktop");
        CreateShortcut(shortcutEntry(i), link);
        if (QFileInfo::exists(link)) {
            logFile(link);
            ids << DE::DesktopFileId(places.applications(), link);
            if (s.desktopAllowed && choices.desktopCopies[i]) {
                const QString copy = WithSlash(places.desktop) + caption + QStringLiteral(".desktop");
                if (CopyToDesktop(link, copy))
                    logFile(copy);
                else
                    notMade << copy;
            }
        }
        progress.setProgress(65 + 5 * i);
        stopIfCancelled();
    }

    // So that menus show the entries as one group.
    const QString menuIcon = iconFile(EditorIconName);
    const QString directoryFile = GroupFilesName(choices.groupName) + QStringLiteral(".directory");
    const auto logNewFolder = [this](const QString& f) { logFolder(f); };
    if (!MakeFolders(places.desktopDirectories(), logNewFolder) ||
        !MakeFolders(places.mergedMenus(), logNewFolder))
        throw InstallError("The menu folders could not be created.");
    const QString directoryPath = places.desktopDirectories() + '/' + directoryFile;
    WriteWhole(directoryPath, DE::DirectoryEntryText(choices.groupName, menuIcon), "Unable to save link");
    logFile(directoryPath);
    const QString menuPath =
        places.mergedMenus() + '/' + GroupFilesName(choices.groupName) + QStringLiteral(".menu");
    WriteWhole(menuPath, DE::MergedMenuText(choices.groupName, directoryFile, ids), "Unable to save link");
    logFile(menuPath);

    stopIfCancelled();
    if (choices.associateMenus) {
        const QString editorEntry =
            groupFolder + QString::fromUtf8(Shortcuts[1].caption) + QStringLiteral(".desktop");
        // Logged as soon as its first file exists, so that an install that
        // fails later in this step is still removed whole.
        FileAssociation::RegisterFileAssociation(
            places, QString::fromLatin1(FileAssociation::MenuExtension),
            DE::DesktopFileId(places.applications(), editorEntry),
            QString::fromLatin1(FileAssociation::MenuTypeComment), iconFile(MenuFileIconName), logNewFolder,
            [this] {
                if (!associationLogged) log.write(LogText::AssociationCreated);
                associationLogged = true;
            });
    }

    progress.setProgress(100);
    log.write(LogText::SetupEnd + LogTimestamp());
    log.close();
    result.ok = true;
    result.notMade = notMade;
    return result;
}

InstallResult Install::cancelled() {
    log.write(LogText::SetupCancelled + LogTimestamp());
    log.close();
    InstallResult result;
    result.cancelled = true;
    result.error = QStringLiteral("Setup was cancelled. ") + removalAdvice();
    return result;
}

QString Install::keepLogAfterFailure() {
    if (!logInPlace) {
        // Nothing was made that the user must undo: the private log goes.
        log.discard();
        return {};
    }
    try {
        if (log.isOpen()) log.write(LogText::SetupFailed + LogTimestamp());
    } catch (const InstallLogError&) {
        // The entries before it are on disk; the copy still lets them be undone.
    }
    log.close();
    if (!installedCopyMade() || !QFileInfo(path + SetupProgramName).isFile()) return {};
    return removalAdvice();
}

} // namespace

InstallResult RunInstall(const InstallChoices& choices, InstallProgress& progress, const SetupPlaces& places,
                         const PayloadExtractor& extract) {
    Install install(choices, progress, places, extract);
    try {
        try {
            return install.run();
        } catch (const InstallCancelled&) {
            return install.cancelled();
        }
    } catch (const std::exception& e) {
        const int error = errno; // what the failed write left
        QString message = FailureText(QString::fromUtf8(e.what()), error);
        const QString written = install.extractedSoFar();
        if (!written.isEmpty()) message += QStringLiteral("\n\n") + written;
        const QString advice = install.keepLogAfterFailure();
        if (!advice.isEmpty()) message += QStringLiteral("\n\n") + advice;
        return {false, message, {}};
    }
}

QString GroupFilesName(const QString& group) {
    return QStringLiteral("quorlin-studio-") + group;
}

QStringList EntryFiles(const QString& entry) {
    QFile f;
    if (QFileInfo(entry).isSymLink() || !SafeFile::OpenForReading(f, entry)) return {};
    const QByteArray text = f.read(64 * 1024);
    QStringList files;
    const QString exec = DE::EntryValue(text, QStringLiteral("Exec"));
    for (const QString& arg : Platform::XdgShell::execArguments(exec, {}, entry, {}, {}))
        if (QDir::isAbsolutePath(arg)) files << arg;
    const QString icon = DE::EntryValue(text, QStringLiteral("Icon"));
    if (QDir::isAbsolutePath(icon)) files << icon;
    return files;
}

QString InstallOfEntry(const QString& path, const QString& installFolder) {
    const QString own = installFolder.isEmpty() ? QString() : OnDisk(installFolder);
    const QString entry = OnDisk(path);
    for (const QString& arg : EntryFiles(path)) {
        const QString folder = WithSlash(QFileInfo(arg).path());
        if (OnDisk(folder) == own) continue;
        const QStringList lines = EarlierLogOf(folder);
        if (lines.isEmpty()) continue;
        for (const QString& file : LoggedFiles(lines))
            if (OnDisk(file) == entry) return folder;
    }
    return {};
}

QStringList InstallLogIn(const QString& installFolder) {
    return EarlierLogOf(WithSlash(installFolder));
}

QStringList LoggedFilesOf(const QStringList& lines) {
    return LoggedFiles(lines);
}

bool EntryOfAnotherInstall(const QString& path, const QString& installFolder) {
    return !InstallOfEntry(path, installFolder).isEmpty();
}

bool HandOverFolders(const QString& installFolder, const QStringList& folders) {
    const QString folder = WithSlash(installFolder);
    QStringList lines = EarlierLogOf(folder);
    if (lines.isEmpty()) return false;
    const FolderLock lock(folder);
    if (!lock.held()) return false;
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    QStringList known;
    int n = 1;
    for (;; ++n) {
        const QString f = ReadLogValue(lines, CreatedFolderKey(n));
        if (f.isEmpty()) break;
        known << WithoutSlash(f);
    }
    for (const QString& f : folders) {
        if (known.contains(WithoutSlash(f))) continue;
        lines << CreatedFolderKey(n++) + ' ' + f;
        known << WithoutSlash(f);
    }
    try {
        Payload::PlaceFile(folder + InstallLogName, (lines.join(QStringLiteral("\r\n")) + "\r\n").toUtf8());
    } catch (const Payload::PayloadError& e) {
        Utils::DebugMsg(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

QStringList OthersFiles(const InstallChoices& choices, const SetupPlaces& places) {
    const QString path = InstallFolderOf(choices.installPath);
    if (path.isEmpty()) return {};
    const QStringList earlier = EarlierLogOf(path);
    const QStringList ours = LoggedFiles(earlier);
    QStringList others;
    for (const QString& f : PlannedFiles(choices, places, path)) {
        const QFileInfo info(f);
        if (!info.exists() && !info.isSymLink()) continue;
        if (info.isFile() && !info.isSymLink()) {
            if (ours.contains(f) || CarriesOurOwnName(f, places)) continue;
            if (f == path + InstallLogName && !earlier.isEmpty()) continue;
            if (f.endsWith(QStringLiteral(".desktop")) && EntryOfAnInstall(f)) continue;
        }
        others << f;
    }
    return others;
}

void RemoveOwnTemporaries(const QString& folder) {
    SafeFile::RemoveUnheldTemporaries(folder);
}

FolderLock::FolderLock(const QString& folder) {
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!QDir::isAbsolutePath(runtime) || !QFileInfo(runtime).isDir()) runtime = QDir::tempPath();
    const QByteArray key =
        QCryptographicHash::hash(QFile::encodeName(OnDisk(folder)), QCryptographicHash::Sha1)
            .toHex();
    const QString name =
        runtime + QStringLiteral("/quorlin-setup-") + QString::fromLatin1(key) + QStringLiteral(".lock");
    fd_ = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        // A lock that cannot be made never stops the install.
        Utils::DebugMsg("Setup lock not made: " + name);
        held_ = true;
        return;
    }
    held_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

QStringList ProgramsRunningFrom(const QString& folder) {
    QStringList running;
    const QString inside = WithSlash(QFileInfo(folder).canonicalFilePath());
    if (inside == QStringLiteral("/")) return running;
    const QString self = QString::number(::getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid == self || pid.toLongLong() <= 0) continue;
        const QString exe =
            QFileInfo(QStringLiteral("/proc/") + pid + QStringLiteral("/exe")).symLinkTarget();
        if (exe.startsWith(inside)) {
            const QString name = QFileInfo(exe).fileName().remove(QStringLiteral(" (deleted)"));
            if (!running.contains(name)) running << name;
        }
    }
    return running;
}

InstallResult InstalledActions::install(const InstallChoices& choices, InstallProgress& progress) {
    const QString program = choices.setupProgram;
    return RunInstall(choices, progress, SetupPlaces::fromEnvironment(),
                      [program](const QString& folder, const std::function<void(const QString&)>& logFile) {
                          Payload::ExtractPayload(program, folder, logFile);
                      });
}

UninstallResult InstalledActions::uninstall(const QString& setupFolder, UninstallPage& page) {
    return RunUninstall(setupFolder, page, SetupPlaces::fromEnvironment());
}

QStringList InstalledActions::othersFiles(const InstallChoices& choices) {
    return OthersFiles(choices, SetupPlaces::fromEnvironment());
}

QStringList InstalledActions::runningPrograms(const QString& setupFolder) {
    return ProgramsRunningFrom(setupFolder);
}

} // namespace Setup
