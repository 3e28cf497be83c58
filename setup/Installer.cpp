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

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <optional>

#include <cerrno>
#include <cstdlib>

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
// replaced, never written through); throws InstallError with message when it
// cannot. Desktop entries are marked runnable, as desktops want them.
void WriteWhole(const QString& path, const QByteArray& bytes, const char* message, bool runnable = false) {
    try {
        Payload::PlaceFile(path, bytes, runnable);
    } catch (const Payload::PayloadError&) {
        throw InstallError(message);
    }
}

// The desktop copy of a group entry; one that cannot be made (no desktop
// folder) is passed over.
void CopyToDesktop(const QString& entry, const QString& copy) {
    // A desktop entry is a few lines (this one of our own making).
    const std::optional<QByteArray> bytes = SafeFile::ReadWhole(entry, 1024 * 1024);
    if (!bytes) return;
    try {
        Payload::PlaceFile(copy, *bytes, true);
    } catch (const Payload::PayloadError&) {
    }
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
    void openLog();
    void createFolders(const QString& path);
    QString iconFile(const char* name) const;
    DE::ApplicationEntry shortcutEntry(int i) const;
    void CreateShortcut(const DE::ApplicationEntry& entry, const QString& link);
    void copyLog();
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
    QString privateLogFolder; // set when the setup's own folder cannot take the log
    QString path;             // the install folder, ending with "/"
    QString groupFolder;      // the program group folder, ending with "/"
    QSet<QString> loggedFiles;
    QSet<QString> loggedFolders;
    bool associationLogged = false;
};

void Install::openLog() {
    const QString beside = WithSlash(choices.setupFolder) + InstallLogName;
    try {
        log.open(beside);
        return;
    } catch (const InstallLogError&) {
        // A setup started from a disc or another read-only folder: keep the
        // log in a folder of our own until it is copied into the install folder.
    }
    QByteArray tmpl = (WithSlash(QDir::tempPath()) + QStringLiteral("quorlin-setup-XXXXXX")).toLocal8Bit();
    if (!::mkdtemp(tmpl.data()))
        throw InstallLogError("The install log could not be created in \"" +
                              choices.setupFolder.toStdString() + "\" nor in a temporary folder.");
    privateLogFolder = QString::fromLocal8Bit(tmpl);
    log.open(privateLogFolder + '/' + InstallLogName);
}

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
    const QString earlier = path + InstallLogName;
    if (!QFileInfo(earlier).isFile()) return;
    QStringList lines;
    try {
        lines = LoadInstallLog(earlier);
    } catch (const InstallLogError& e) {
        Utils::DebugMsg(QString::fromUtf8(e.what()));
        return;
    }
    log.write(LogText::EarlierLog + earlier);
    for (int n = 1;; ++n) {
        const QString folder = ReadLogValue(lines, CreatedFolderKey(n));
        if (folder.isEmpty()) break;
        logFolder(folder);
    }
    for (int n = 1;; ++n) {
        const QString file = ReadLogValue(lines, CreatedFileKey(n));
        if (file.isEmpty()) break;
        logFile(file);
    }
    if (lines.contains(QString::fromLatin1(LogText::AssociationCreated), Qt::CaseInsensitive)) {
        log.write(LogText::AssociationCreated);
        associationLogged = true;
    }
}

void Install::copyLog() {
    const QString target = path + InstallLogName;
    if (QFileInfo::exists(target) && !QFile::remove(target))
        throw InstallError("The install log could not be copied to " + Quoted(target) + ".");
    if (!QFile::copy(log.path(), target))
        throw InstallError("The install log could not be copied to " + Quoted(target) + ".");
    if (!privateLogFolder.isEmpty()) {
        QFile::remove(log.path());
        QDir().rmdir(privateLogFolder);
    }
}

InstallResult Install::run() {
    progress.processMessages();
    openLog();
    log.write(LogText::SetupStart + LogTimestamp());
    log.write(LogText::Desktop + WithSlash(places.desktop));

    // An install path is absolute: one "/" at its start (not "//", which
    // some systems read as a network path).
    const QString& entered = choices.installPath;
    const bool valid = entered.startsWith('/') && !entered.startsWith(QStringLiteral("//"));
    path = valid ? WithSlash(QDir::cleanPath(entered)) : WithSlash(entered);
    log.write(QString::fromLatin1(LogText::InstallPath) + ' ' + path);
    if (!valid) {
        log.write(LogText::InvalidPath);
        log.close();
        return {false, QString::fromLatin1(LogText::InvalidPath), {}};
    }
    carryEarlierLog();
    log.write(LogText::FoldersBegin);
    progress.setProgress(5);

    createFolders(path);
    progress.setProgress(20);
    InstallResult result;
    result.samplePath = path + SampleMenuName;

    log.write(LogText::ExtractionBegin);
    extract(path, [this](const QString& file) {
        logFile(file);
        progress.processMessages();
        stopIfCancelled();
    });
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
    logFolder(groupFolder);
    Utils::DebugMsg("FolderLoc: " + groupFolder);
    const QString groupPath = WithoutSlash(groupFolder);
    MakeFolders(groupPath, [&](const QString& f) {
        if (f != groupPath) logFolder(f);
    });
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
                CopyToDesktop(link, copy);
                logFile(copy);
            }
        }
        progress.setProgress(65 + 5 * i);
        stopIfCancelled();
    }

    // So that menus show the entries as one group.
    const QString menuIcon = iconFile(EditorIconName);
    const QString directoryFile = choices.groupName + QStringLiteral(".directory");
    const auto logNewFolder = [this](const QString& f) { logFolder(f); };
    if (!MakeFolders(places.desktopDirectories(), logNewFolder) ||
        !MakeFolders(places.mergedMenus(), logNewFolder))
        throw InstallError("The menu folders could not be created.");
    const QString directoryPath = places.desktopDirectories() + '/' + directoryFile;
    WriteWhole(directoryPath, DE::DirectoryEntryText(choices.groupName, menuIcon), "Unable to save link");
    logFile(directoryPath);
    const QString menuPath = places.mergedMenus() + '/' + choices.groupName + QStringLiteral(".menu");
    WriteWhole(menuPath, DE::MergedMenuText(choices.groupName, directoryFile, ids), "Unable to save link");
    logFile(menuPath);

    stopIfCancelled();
    if (choices.associateMenus) {
        const QString editorEntry =
            groupFolder + QString::fromUtf8(Shortcuts[1].caption) + QStringLiteral(".desktop");
        FileAssociation::RegisterFileAssociation(places, QString::fromLatin1(FileAssociation::MenuExtension),
                                                 DE::DesktopFileId(places.applications(), editorEntry),
                                                 QString::fromLatin1(FileAssociation::MenuTypeComment),
                                                 iconFile(MenuFileIconName), logNewFolder);
        if (!associationLogged) log.write(LogText::AssociationCreated);
    }

    progress.setProgress(100);
    log.write(LogText::SetupEnd + LogTimestamp());
    log.close();
    copyLog();
    result.ok = true;
    return result;
}

InstallResult Install::cancelled() {
    log.write(LogText::SetupCancelled + LogTimestamp());
    log.close();
    copyLog();
    InstallResult result;
    result.cancelled = true;
    result.error = QStringLiteral("Setup was cancelled. ") + removalAdvice();
    return result;
}

QString Install::keepLogAfterFailure() {
    if (!installedCopyMade() || !QFileInfo(path + SetupProgramName).isFile()) return {};
    try {
        if (log.isOpen()) log.write(LogText::SetupFailed + LogTimestamp());
    } catch (const InstallLogError&) {
        // The entries before it are on disk; the copy still lets them be undone.
    }
    log.close();
    try {
        copyLog();
    } catch (const std::exception& e) {
        Utils::DebugMsg(QString::fromUtf8(e.what()));
        return {};
    }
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
        const QString advice = install.keepLogAfterFailure();
        if (!advice.isEmpty()) message += QStringLiteral("\n\n") + advice;
        return {false, message, {}};
    }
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

} // namespace Setup
