// Carrying out a button's command (ButtonCommand.cpp), with the routines it leans
// on: the menu sounds (ButtonCommandSounds.cpp) and the search for a missing file
// target (ButtonCommandSearch.cpp). A command string takes one of six forms, tested
// in this order: "%NOPROC%" + target (start it without a window), "*" (no
// action, "noaction.wav"), "$" + text (a message), a bare "<name>.qmf" (switch
// to a packaged menu), "" (nothing but the click sound and the menu flags),
// and anything else: a file, folder, program, web or mail address opened
// through the shell layer (platform/Shell.h), never through a command shell.
//
// On this platform the "drive" of a stored command is the root of the file
// system that holds the player (a disc's mount point): "\docs\a.pdf" and
// "%CD%:\docs\a.pdf" both name <mount point>/docs/a.pdf, and stored
// backslashes become the platform separator. A started program gets the
// button's argument as a list (ArgumentList), never as a command line that
// is split again, so blanks and double quotes arrive as the author meant.
#pragma once

#include <QString>
#include <functional>

class MenuWindow;

namespace ButtonCommand {

// A command is under way; further clicks are ignored until it ends.
inline quint8 LaunchBusy = 0;
// The click sound of the command under way has played.
inline quint8 ClickPlayed = 0;
// "err.txt" switches: report missing targets (line 1), report targets
// without a viewer (line 2).
inline bool ShowNotFoundMessage = true;
inline bool ShowNoViewerMessage = true;

// Sets both switches, then reads AppPath + "err.txt" when it exists: line 1
// and line 2 replace the switches, line 3 is read and dropped. Each line must
// be "True" or "False" in any letter case or a number (0 false); anything
// else, an empty or a missing line throws std::runtime_error ("'x' is not a
// valid boolean value") after the lines before it took effect.
void ReadErrorSwitches();

// Each "¶" becomes a carriage return; nothing else changes.
QString DecodeMessageBreaks(const QString& text);
// Each "/" and "\" becomes the platform separator.
QString SlashesToBackslashes(const QString& path);
// The player's drive: the disc's root as fixed when the player started
// (DiscRoot::Root), without a trailing separator ("" when that is the root of
// the whole tree).
QString PlayerDrive();
// text with each "%CD%:" and then each "%CD%" replaced by PlayerDrive().
QString ReplaceDrive(const QString& text);
// A path on the disc as the platform names it: a relative path is taken from
// `folder` (the player's folder, where a disc starts it), "." and ".." are
// resolved, and ".." at `drive` (the disc's root, no trailing separator; ""
// for the root of the whole tree) stays there, as it does at a drive's root:
// "<drive>/../x.sh" is <drive>/x.sh, never the x.sh beside the mount point.
// Empty parts ("//") are dropped; a trailing separator stays. Nothing in
// `folder` or `drive` is converted. Every path a command, an argument or a
// sound names on the disc goes through it.
QString DiscPath(const QString& path, const QString& folder, const QString& drive);
// The same from AppPath on PlayerDrive().
QString DiscPath(const QString& path);
// One argument as the author wrote it, with each "%CD%" (or "%CD%:") replaced
// by PlayerDrive() and, behind the first of them, each "\" and "/" made the
// platform separator: "%CD%:\docs\read me.txt" names <drive>/docs/read me.txt.
// The path behind each "%CD%" goes through DiscPath, so ".." never climbs
// above the disc. Separators are converted in the author's text only, never
// in the mount point. A text without "%CD%" stays as it is.
QString ExpandArgument(const QString& text);
// The arguments a button's Argument gives a program, one list entry each. A
// text that begins with "\", "/", a blank or "-" holds switches: it is split
// at blanks, a pair of double quotes keeping what lies between them together
// (the quotes dropped; a quote without its pair stays). Any other text is one
// argument. Each entry goes through ExpandArgument.
QStringList ArgumentList(const QString& argument);
// The program that opens ".htm" files, empty when none (the shell layer's
// association lookup).
QString GetBrowserExe();
// The program that opens this file's type, empty when none.
QString GetAssociatedExe(const QString& file);

// Carries out the command of button n of the menu shown in form; the menu
// flags (exit, minimise) follow where the command form asks for them. Never
// runs twice at once: LaunchBusy is cleared on every way out, exceptions
// included.
void LaunchButton(int n, MenuWindow& form);

// ---- Missing-target search (ButtonCommandSearch.cpp) ----

// The path of a file found for a missing target, or path unchanged.
QString FindMissingTarget(const QString& path);
// Tests replace the search; when empty LaunchButton calls FindMissingTarget.
inline std::function<QString(const QString&)> FindMissingTargetHook;

// ---- Menu sounds (ButtonCommandSounds.cpp) ----

// Built-in sound by kind: 1 start, 3 click, 4 change, 5 exit, else select.
void PlayMenuSound(int kind);
// The click sound of button n of menuName, at most once per command
// (ClickPlayed), only when the menu's sounds are on; synchronous waits.
void PlayClickSound(const QString& menuName, int n, bool synchronous);
// The change sound after switching to menuName; always played.
void PlayChangeSound(const QString& menuName);
// Plays a sound file from beside the player (the no-action sound).
void PlaySoundFile(const QString& path, bool synchronous);

} // namespace ButtonCommand
