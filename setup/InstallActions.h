// The seam between the setup wizard and the work it starts: the wizard collects
// the user's choices on stages 1 to 4 and hands them to `install` when it enters
// stage 5; in uninstall mode it calls `uninstall` after the user confirmed. The
// wizard owns the window and its controls, the actions own files, shortcuts,
// the association and the install log. The default actions (nothing installed)
// refuse both with a message, so the wizard still walks its stages.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace Setup {

// One row of the shortcut table: a shortcut in the program group (and, when
// ticked on stage 3, its copy on the desktop). Its caption is the shortcut's
// name and description and the text of its desktop check box.
struct ShortcutSpec {
    const char* caption;   // check box caption, shortcut name and description
    const char* target;    // file name in the install folder
    const char* arguments; // command-line arguments, empty for none
    bool desktopByDefault; // desktop box ticked at start-up
    bool desktopAllowed;   // false: box hidden and disabled, never copied
    const char* comment;   // the entry's longer description (its Comment)
};

inline constexpr int ShortcutCount = 5;
// Index 1 to 5 as the check boxes Check1001 to Check1005; index 0 is unused.
inline constexpr std::array<ShortcutSpec, ShortcutCount + 1> Shortcuts = {{
    {"", "", "", false, false, ""},
    {"Quorlin Studio Menu Editor", "Quorlin Studio Menu Editor", "", true, true,
     "Design picture menus for discs and build their autorun programs"},
    {"Quorlin Studio Help", "Quorlin Studio Help.html", "", true, true,
     "Read how to design menus and build autorun programs"},
    {"Sample Menu", "Sample Menu", "", false, true, "Open the sample menu made with Quorlin Studio"},
    {"Quorlin Studio Software Uninstall", "Quorlin Studio Software Setup", "/U", false, false,
     "Remove Quorlin Studio from this computer"},
    {"Quorlin Studio Online", "Quorlin Studio Online.desktop", "", false, true,
     "Visit the Quorlin Studio web site"},
}};

// File names of what the install puts into the install folder.
inline constexpr char SetupProgramName[] = "Quorlin Studio Software Setup";
inline constexpr char EditorProgramName[] = "Quorlin Studio Menu Editor";
inline constexpr char SampleMenuName[] = "Sample Menu";
inline constexpr char HelpFileName[] = "Quorlin Studio Help.html";
inline constexpr char WebLinkName[] = "Quorlin Studio Online.desktop";
inline constexpr char InstallLogName[] = "setup.log";
// Icons packed after the programs (Linux programs carry none of their own).
inline constexpr char EditorIconName[] = "Quorlin Studio Menu Editor.png";
inline constexpr char PlayerIconName[] = "Quorlin Studio.png";
inline constexpr char MenuFileIconName[] = "Quorlin Studio Menu.png";

// What stages 1 to 4 collected, read from the controls when stage 5 is entered.
struct InstallChoices {
    QString installPath; // Text1 as entered (checked by ValidateInstallPath: absolute)
    QString groupName;   // Text2 (checked by ValidateGroupName)
    std::array<bool, ShortcutCount + 1> desktopCopies{}; // Check1001..Check1005 ticked, index 1 to 5
    bool associateMenus = true; // Check2: associate ".qmf" menu files with the editor
    QString setupProgram;       // the running setup program's file (carries the payload)
    QString setupFolder;        // SetupFolder: its folder, ending with the separator
    // Files standing under names the install writes that Setup did not make,
    // which the user agreed to have replaced (the wizard asked before stage 5).
    // Any other such file stops the install before it writes anything.
    QStringList replaceApproved;
};

// How the install reports while it runs; the wizard owns the progress bar.
class InstallProgress {
public:
    virtual ~InstallProgress() = default;
    // Progress bar := the rounded percentage (0 to 100), then pending messages
    // (paint, timer, posted) run.
    virtual void setProgress(double percent) = 0;
    // A short line of what is being done, shown under the progress bar.
    virtual void setStatus(const QString& text) = 0;
    // Lets pending events run; while the install runs this includes the
    // user's input, so that Cancel can be clicked.
    virtual void processMessages() = 0;
    // True once the user asked to cancel: the install stops after the file
    // it is writing, and its log lets the installed copy remove what was made.
    virtual bool cancelRequested() { return false; }
};

struct InstallResult {
    bool ok = false;
    // When !ok: the text of the error box the wizard shows; the wizard then
    // stays at stage 5 with only Cancel usable.
    QString error;
    // The installed sample menu (install folder + SampleMenuName), opened by
    // Launch Sample on the done page.
    QString samplePath;
    // The install stopped because the user cancelled it; error then says
    // how to remove what was made.
    bool cancelled = false;
    // When ok: what the user asked for that could not be made (a desktop copy
    // where there is no desktop folder, or one that cannot be written).
    QStringList notMade = {};
};

// The uninstall page's three rows and its list of what could not be removed.
class UninstallPage {
public:
    virtual ~UninstallPage() = default;
    // Row 0 files, 1 folders, 2 associations: its status mark shows the tick.
    virtual void markRowDone(int row) = 0;
    // One line of the "Unremoved items" memo (shown with its heading once any
    // line was added), without the line end.
    virtual void addError(const QString& line) = 0;
    virtual void processMessages() = 0;
};

struct UninstallResult {
    bool ok = false;
    // When !ok: an error that stopped the uninstall before anything was
    // removed (for example a missing install log), shown in an error box.
    QString error;
};

class InstallActions {
public:
    virtual ~InstallActions() = default;
    // Runs the install inside the Next click that enters stage 5. Must not
    // throw; an exception that escapes anyway is shown like a refusal.
    virtual InstallResult install(const InstallChoices& choices, InstallProgress& progress) = 0;
    // Runs the uninstall of the installed copy whose folder is setupFolder
    // (ending with the separator), after the user confirmed.
    virtual UninstallResult uninstall(const QString& setupFolder, UninstallPage& page) = 0;
    // The files the install with these choices would replace that Setup did
    // not make (the user's or another program's): the wizard asks about them
    // before it starts the install.
    virtual QStringList othersFiles(const InstallChoices&) { return {}; }
    // The programs still running from the install folder (setupFolder), other
    // than this one: the wizard asks the user to close them before the
    // uninstall, since they write their settings when they close.
    virtual QStringList runningPrograms(const QString& /*setupFolder*/) { return {}; }
};

// The actions in use: the installed ones, or the default that says install and
// uninstall are not available.
InstallActions& installActions();
// Installs actions (not owned); nullptr restores the default.
void setInstallActions(InstallActions* actions);

} // namespace Setup
