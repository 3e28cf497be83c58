// The disc the player runs from: the root of the file system that holds the
// player's folder (its mount point stands where a drive root would), fixed
// once, when the player starts, and never worked out again. Every path the
// player names on its disc (a command's target and its folder, the path behind
// "%CD%", the program file read for a menu switch, a sound file, every
// candidate and folder of the missing-target search) is checked with Holds
// before it is looked at, so nothing outside that root is read or started.
//
// A disc that is ejected while the menu runs is usually unmounted lazily: the
// mount point's path then names a folder of the file system below it, while
// the root's open descriptor still reaches the detached disc. The root is
// therefore held open from the start, and the disc counts as present only
// while its path still names that same folder (device and inode). A disc that
// is gone stays gone for the paths: they are not found.
#pragma once

#include <QString>
#include <sys/types.h>

namespace DiscRoot {

// Fixes the root: the mount point of the file system holding `folder`
// (start-up does this once, with the player's folder).
void FixFor(const QString& folder);
// Fixes `root` itself (no trailing separator; "" for the root of the whole
// tree) as the disc's root. Tests stand a folder in for a mount point with it.
void FixAt(const QString& root);
// Forgets the root, so the next use fixes it again (tests only).
void Clear();

// The fixed root, without a trailing separator ("" when it is the root of the
// whole tree). Fixed from Utils::AppPath on first use when start-up did not.
QString Root();
// The device of the disc's file system as fixed.
dev_t Device();
// The root's path still names the folder fixed at start.
bool Present();
// `path` (absolute, "." and ".." already resolved) lies at or below the root,
// and the disc is present.
bool Holds(const QString& path);

} // namespace DiscRoot
