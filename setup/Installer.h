// The install and the uninstall of the product on a freedesktop.org desktop.
//
// RunInstall makes the install folder, unpacks the payload into it, makes
// the program group (a folder of desktop entries below
// $XDG_DATA_HOME/applications, with a ".directory" entry and a merged ".menu"
// file so that menus show it as a group), the chosen desktop copies and the
// ".qmf" association, and records everything in "setup.log". The log is
// written beside the setup program; where that folder cannot be written (a
// disc), in a private temporary folder. Either way it is copied into the
// install folder at the end, where the uninstaller finds it.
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
};

} // namespace Setup
