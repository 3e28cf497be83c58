// Opening documents, folders, programs and web addresses: the stand-in for the
// shell's execute and association calls. The Linux behaviour (XdgShell) works
// the freedesktop way: the MIME type of a file (shared-mime-info through
// QMimeDatabase), of a URL scheme (x-scheme-handler/<scheme>) or of a folder
// (inode/directory) picks the default desktop entry from the mimeapps.list
// files, and the entry's Exec line is started with an argument list, never
// through a shell. It checks for itself what xdg-open would only report late:
// a missing target is error 2, a type without a usable handler error 31.
// A handler whose entry says Terminal=true runs in the user's terminal
// (x-terminal-emulator -e ...); with no terminal it is not usable and the
// next handler of the type is taken.
// Window states: Linux has no way to ask another program for a maximised
// window, so a maximised start is started like a normal one and the program
// opens its window as it chooses. A hidden start gets no display: DISPLAY and
// WAYLAND_DISPLAY are removed from its environment, so a script or tool runs
// unseen and a program that needs a window cannot open one (it ends). Tests
// install ScriptedShell (ShellScripted.h).
#pragma once

#include <QString>
#include <QStringList>

namespace Platform {

// Window state of a started target, numbered as the callers store it.
enum ShellShow { shHide = 0, shNormal = 1, shMaximized = 3 };

// Result codes of execute: 0 started, the rest failures. seCannotRun: a
// hidden start of a file or folder that is no program; its type's handler
// would get no display and end unseen.
enum ShellError { seOk = 0, seFileNotFound = 2, seCannotRun = 5, seStartFailed = 8, seNoAssociation = 31 };

struct ShellRequest {
    QString verb = QStringLiteral("open"); // "open" or "explore"
    QString file;                          // path, folder or address
    QStringList arguments; // a started program's arguments, one entry each, passed as they stand
    QString directory;     // a program's working folder; empty for the home folder. Handlers (browser,
                           // mail, viewer, file manager) ignore it and run in their entry's folder or home.
    int show = shNormal;   // ShellShow
};

class Shell {
public:
    virtual ~Shell() = default;
    // Starts the request without waiting for it. Returns seOk when something
    // was started; seFileNotFound when the file or folder does not exist;
    // seNoAssociation when its type has no usable handler; seCannotRun for a
    // hidden start of anything but a program; seStartFailed when the handler
    // or program could not be started.
    virtual int execute(const ShellRequest& request) = 0;
    // The program that opens files of this kind ("x.htm", ".htm" or a path),
    // empty when there is none. The result is something execute can start with
    // the file as its parameter: an executable or an installed desktop entry.
    virtual QString associatedProgram(const QString& fileOrExtension) = 0;
};

// The shell in use: the XdgShell unless a test installed another.
Shell& shell();
void setShell(Shell* shell); // not owned; nullptr restores the XdgShell

// Where the freedesktop lookups look; fromEnvironment applies the defaults of
// the XDG base directory rules (relative entries ignored).
struct XdgDirs {
    QString configHome;     // $XDG_CONFIG_HOME
    QStringList configDirs; // $XDG_CONFIG_DIRS
    QString dataHome;       // $XDG_DATA_HOME
    QStringList dataDirs;   // $XDG_DATA_DIRS
    QStringList desktops;   // $XDG_CURRENT_DESKTOP, lower case
    static XdgDirs fromEnvironment();
};

// What execute would start: program, arguments and working folder.
struct LaunchPlan {
    QString program;
    QStringList arguments;
    QString directory;           // never empty: nothing started inherits the player's folder (the disc)
    bool withoutDisplay = false; // a hidden start: no DISPLAY or WAYLAND_DISPLAY
};

class XdgShell final : public Shell {
public:
    XdgShell() : dirs_(XdgDirs::fromEnvironment()) {}
    explicit XdgShell(XdgDirs dirs) : dirs_(std::move(dirs)) {}

    int execute(const ShellRequest& request) override;
    QString associatedProgram(const QString& fileOrExtension) override;

    // Works out what execute starts without starting it; same result codes.
    int plan(const ShellRequest& request, LaunchPlan& out) const;
    // The MIME type that picks the handler of a file, folder or address.
    static QString mimeTypeOf(const QString& target);
    // Path of the installed desktop entry that handles the type (its parents
    // tried after it), empty when none.
    QString defaultEntryFor(const QString& mimeType) const;
    // Arguments of an Exec line for one target (field codes replaced; the
    // target appended when the line has none); empty when the line is unusable.
    static QStringList execArguments(const QString& exec, const QStringList& targets,
                                     const QString& entryPath, const QString& name, const QString& icon);

private:
    // plan without the window state.
    int planTarget(const ShellRequest& request, LaunchPlan& out) const;

    XdgDirs dirs_;
};

} // namespace Platform
