// The setup's places and the checks of the user's input. The Windows special
// folders become their freedesktop places: the programs folder is
// $XDG_DATA_HOME (default ~/.local/share), the Start menu's program groups are
// the sub-folders of $XDG_DATA_HOME/applications, the desktop is the user's
// desktop folder.
#pragma once

#include <QString>

namespace Payload {
struct Directory;
}

namespace Setup {

// The application title, caption of every message box of the setup.
inline QString DialogTitle;
// Folder of the running program file, ending with the separator.
inline QString SetupFolder;

// Special folders, numbered as the setup asks for them.
enum SpecialFolder {
    sfPrograms = 2,          // where program groups live: $XDG_DATA_HOME/applications
    sfStartMenu = 11,        // the same folder (the groups are its sub-folders)
    sfDesktopDirectory = 16, // the user's desktop folder
    sfProgramFiles = 38,     // where programs are installed: $XDG_DATA_HOME
};

// The folder's path without a trailing separator; empty when there is none
// (an unknown number, or no home folder to derive it from).
QString GetSpecialFolder(int folder);

// The path without one trailing "/" (or "\"), then ending with "/".
QString NormalizeFolderPath(const QString& path);

// The major part of the file's version as a decimal number; empty when the
// file carries no version block.
QString GetFileVersionText(const QString& fileName);

// Checks an install path; shows the first refusal that applies (error, OK)
// and returns false: empty, 256 characters or more, a control character (a
// pasted line end or tab), or one of * ? " ' < > |.
bool ValidateInstallPath(const QString& path);

// Checks, when stage 1 is left forward, that the install folder is one the
// install may fill and the uninstall may empty again; shows the first refusal
// that applies (error, OK) and returns false: a path that is not a full path
// ("relative", "~", "//server"), a path with "%" (which desktop menus cannot
// start programs from), the folder the setup program runs from
// (setupFolder), or a folder that holds the user's or the system's other
// files: "/", the home folder or a folder above it, the desktop, or an XDG
// base folder (data, config, state, cache, runtime and their search lists).
//
// Also refused here, before anything is written: control characters (a
// pasted line end), a folder name longer than its file system takes, a path
// through a file, a folder the user cannot write in (or make folders in),
// with the system's reason, and a disc with less than neededBytes free (0:
// not checked).
bool CheckInstallFolder(const QString& path, const QString& setupFolder, qint64 neededBytes = 0);

// The room an install takes in its folder: the installed copy of the setup
// program, every packed file and the install log, each rounded up to whole
// blocks of the disc (4 KiB).
qint64 InstallRoomNeeded(const Payload::Directory& payload);

// Checks an Applications Menu Group name against the groups folder's path length
// (254 minus it is the longest name accepted, both counted in bytes of the
// file name as written, so "é" counts two); shows the first refusal that
// applies and returns false: empty (warning), too long, or one of
// \ / : * ? " ' < > | (error), a control character, ";" or a blank at
// either end (which break its entries' desktop IDs), or "." or ".." (error).
bool ValidateGroupName(const QString& name);
bool ValidateGroupName(const QString& name, const QString& groupsFolder);

} // namespace Setup
