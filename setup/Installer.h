// The install and the uninstall of the product on a freedesktop.org desktop.
//
// RunInstall makes the install folder, unpacks the payload into it, makes
// the program group (a folder of desktop entries below
// $XDG_DATA_HOME/applications, with a ".directory" entry and a merged ".menu"
// file so that menus show it as a group), the chosen desktop copies and the
// ".qmf" association, and records everything in "setup.log". The log starts
// in a private temporary file and moves into the install folder as soon as
// that folder exists, where the uninstaller finds it; the folder the setup
// runs from is only ever read. It never replaces a file it did not make
// without the user's word, and says what it could not make.
//
// RunUninstall removes what the log beside the installed copy records, and
// only what the install could have made: files inside the install folder,
// our entries in a program group folder, on the desktop and in the menu
// folders, and our association. Any other logged path is left alone and
// listed, so a damaged or edited log never costs the user a file. Folders go
// children first, and only when empty.
#pragma once

#include "setup/InstallActions.h"
#include "setup/SetupPlaces.h"

#include <functional>

namespace Setup {

// Unpacks the payload into folder, calling logFile with each file's path.
using PayloadExtractor =
    std::function<void(const QString& folder, const std::function<void(const QString&)>& logFile)>;

// The install: choices from the wizard, the places of the desktop, and the
// payload. Never throws: a failure comes back in the result's error, with the
// log holding every entry written up to then.
InstallResult RunInstall(const InstallChoices& choices, InstallProgress& progress, const SetupPlaces& places,
                         const PayloadExtractor& extract);

// The uninstall of the installed copy in setupFolder (ending with "/"). A
// missing or unreadable log stops it before anything is removed (the result's
// error says so).
UninstallResult RunUninstall(const QString& setupFolder, UninstallPage& page, const SetupPlaces& places);

// The files the install with these choices would write over that Setup did
// not make: anything under one of its names that is a link, a folder, or a
// file that neither this folder's earlier install log nor the log of the
// install its entry starts records, and that does not carry one of Setup's
// own names. The install replaces none of them unless the user agreed
// (InstallChoices::replaceApproved).
QStringList OthersFiles(const InstallChoices& choices, const SetupPlaces& places);

// The group's merged menu and directory entry carry this name (plus ".menu"
// or ".directory"): names of our own, so another program's group files of the
// same group name are never met.
QString GroupFilesName(const QString& group);

// The files a desktop entry names: the absolute arguments of its command and
// its icon when that is a path. Empty for a link or an unreadable file.
QStringList EntryFiles(const QString& entry);

// True when the desktop entry at path starts a file of another install of
// ours than the one in installFolder: it names a file (EntryFiles) in a
// folder whose install log records the entry. Such an entry is shared with that
// install, which still needs it.
bool EntryOfAnotherInstall(const QString& path, const QString& installFolder);
// That other install's folder (ending with "/"), empty when there is none.
QString InstallOfEntry(const QString& path, const QString& installFolder);

// The lines of the install log in installFolder when it is a log of ours for
// that folder, else none.
QStringList InstallLogIn(const QString& installFolder);
// The paths of a log's file entries, in order, up to the first gap.
QStringList LoggedFilesOf(const QStringList& lines);

// Adds folder entries to the install log in installFolder, numbered after
// its last one, so that the install it records removes those folders when
// it goes (an uninstall hands over the folders another install still uses).
// False when the log cannot be read or written.
bool HandOverFolders(const QString& installFolder, const QStringList& folders);

// Removes the temporary files a placed-file write left in folder when the
// setup was killed (the one writer's temporaries that no running writer
// holds; a temporary another program is writing there stays).
void RemoveOwnTemporaries(const QString& folder);

// Only one setup at a time installs into or removes one install folder: the
// lock is a file in the user's runtime (or temporary) folder named after the
// folder, held with flock for the lock's life.
class FolderLock {
public:
    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // False when another setup holds it.
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

// The programs running from files inside folder (other than this process),
// by file name, from /proc.
QStringList ProgramsRunningFrom(const QString& folder);

// The settings file the editor writes later, beside itself or in its config
// folder fallback; the log does not hold it.
inline constexpr char EditorSettingsName[] = "Quorlin Studio Menu Editor.ini";
inline constexpr char EditorConfigFolder[] = "Quorlin Studio";

// The actions the setup program installs: the session's places and the
// payload of the running program file.
class InstalledActions final : public InstallActions {
public:
    InstallResult install(const InstallChoices& choices, InstallProgress& progress) override;
    UninstallResult uninstall(const QString& setupFolder, UninstallPage& page) override;
    QStringList othersFiles(const InstallChoices& choices) override;
    QStringList runningPrograms(const QString& setupFolder) override;
};

} // namespace Setup
