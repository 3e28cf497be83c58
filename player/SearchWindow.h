// The search for a button's missing file target. Menus are often made on one
// machine and run from a disc mounted elsewhere, so a target that is not
// where its command says is looked for by name in five passes: the player's
// folder, the command's folders moved onto the player's drive, the command's
// own folder and those above it up to the drive's root (never above the
// disc), a walk of the player's folder, and a walk of
// the player's whole drive, which shows a small window with a Cancel button
// from its 21st folder on. On Linux the player's "drive" is the file system
// that holds the player: its mount point stands where a drive root would.
// Names match without regard to letter case; the walks never follow symbolic
// links, never leave the file system they started on, and never enter or
// match entries whose names begin with "." (hidden).
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;

// The window shown while the drive is searched.
class SearchWindow : public QWidget {
    Q_OBJECT
public:
    explicit SearchWindow(QWidget* parent = nullptr);

    QLabel* lblDir;
    QPushButton* Command1;

    // Disables the Cancel button, shows "Wait..." on it and sets SearchCancelled.
    void Command1_Click();

    // Set by the walk when it ends and closes the window itself.
    bool Finished = false;

protected:
    // The close box cancels the search like the Cancel button; the window
    // stays until the walk has stopped, unless the program is ending.
    void closeEvent(QCloseEvent* event) override;
};

namespace Search {

// Set by the Cancel button; cleared at the start of every tree search.
inline quint8 SearchCancelled = 0;

// The highest 1-based position p with 1 <= p < start at which `sub` occurs in
// `s`, comparing A to Z without regard to case; 0 when there is none or `sub`
// is empty. A start of -1 stands for the length of `s`.
int LastPos(int start, const QString& s, const QString& sub);

// The candidates of passes 1 to 3 for the missing `path`, in the order they
// are tried (candidates holding "//" are already left out, and so is every
// candidate above the drive's root: the folders above the target stop at the
// disc). `drive` as ButtonCommand::PlayerDrive gives it (no trailing
// separator); `appPath` with one, also the folder relative candidates are in.
QStringList CandidatePaths(const QString& path, const QString& appPath, const QString& drive);

// Breadth-first walk from `root` (with a trailing separator) for an entry
// whose lower-cased name equals `name` (lower case): its full path as listed,
// "-1" when there is none, or `name` alone when the user cancelled. With
// `showWindow`, the search window appears from the 21st folder on and is
// closed and freed when the walk ends. Pending window messages run before
// each folder.
QString SearchTree(const QString& name, bool showWindow, const QString& root);

// The path of a file found for the missing `path`, or `path` unchanged when
// none is found or the user cancelled the drive search (so nothing is run and
// the caller reports the missing file). Uses Utils::AppPath and
// ButtonCommand::PlayerDrive.
QString FindMissingTarget(const QString& path);
// The same with the player's folder and drive given.
QString FindMissingTarget(const QString& path, const QString& appPath, const QString& drive);

} // namespace Search
