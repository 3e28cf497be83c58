// The player's menu sounds: the five built-in WAVE sounds compiled into the
// program, and the sound files beside the program that a disc author can put
// there to replace them for all menus, for one menu or for one button. Each
// routine takes the folder to look in (the player's AppPath), the menu and
// button it is for and the menu's SoundsOn, so the menu window and the
// command code call them with what they hold. File names are matched without
// regard to letter case, since discs are often made on other systems.
// Everything plays through Platform::sound(), one sound at a time.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

namespace Sounds {

// Kinds of PlayMenuSound; any other number plays the select sound.
enum Kind { kStart = 1, kSelect = 2, kClick = 3, kChange = 4, kExit = 5 };

// The built-in sounds as LoadMenuSounds keeps them: start, select, click,
// change, exit.
inline std::array<QByteArray, 5> MenuSounds;

// The compiled-in resource `name` of type `type` (both without regard to
// case; "start_wav", "wave"), as bytes that point into the program's own
// image. Throws std::runtime_error when it is missing or empty.
QByteArray LoadResourceData(const QString& name, const QString& type);

// Keeps the five built-in sounds; throws (from LoadResourceData) when one is missing.
void LoadMenuSounds();

// Plays a built-in sound from memory, asynchronously (also where the table
// of sounds says synchronous). Nothing plays before LoadMenuSounds.
void PlayMenuSound(int kind);

// The menu's part of per-menu sound file names: the menu's package name up to
// its first "." ("intro.qmf" gives "intro"; a name without "." gives "").
QString MenuBase(const QString& menuName);

// The first of `names` that exists as a file in `folder` (with a trailing
// separator), matched without regard to case; "" when none does. When
// `hiddenCounts` is false, hidden files (names beginning with ".") do not count.
QString FindSoundFile(const QString& folder, const QStringList& names, bool hiddenCounts);

// Plays a sound file: read whole through the one reader check (a regular
// file of at most Platform::kMaxWaveBytes; a pipe or device is never waited
// on or read), then played from memory. False when it cannot be read; a file
// that cannot be played is not reported.
bool PlayFile(const QString& path, bool synchronous);

// The files tried for each sound, in order.
QStringList SelectSoundFiles(const QString& menuName, int n);
QStringList ClickSoundFiles(const QString& menuName, int n);
QStringList ChangeSoundFiles(const QString& menuName);

// The start sound: "start.wav" or the built-in one; asynchronous; only with soundsOn.
void PlayStartSound(const QString& folder, bool soundsOn);

// The select sound of button n of the menu menuName; asynchronous; only with soundsOn.
void PlaySelectSound(const QString& folder, const QString& menuName, int n, bool soundsOn);

// The click sound of button n: nothing when soundsOn is off or clickPlayed
// is set; otherwise sets clickPlayed, plays the sound (a file synchronously
// when asked; the built-in one always asynchronously) and lets pending
// window messages run 100 times in a row. clickPlayed is the command's
// ClickPlayed flag, which the command clears when it starts, so that each
// command plays at most one click sound.
void PlayClickSound(const QString& folder, const QString& menuName, int n, bool synchronous, bool soundsOn,
                    quint8& clickPlayed);

// The change sound after a switch to menuName; synchronous; played whatever
// the menu's SoundsOn.
void PlayChangeSound(const QString& folder, const QString& menuName);

// The sound of the no-action command: "noaction.wav" when present (a hidden
// one does not count), synchronously; there is no built-in one. True when a
// file was played.
bool PlayNoActionSound(const QString& folder);

// The exit sound: "exit.wav" synchronously, or the built-in one; only with soundsOn.
void PlayExitSound(const QString& folder, bool soundsOn);

} // namespace Sounds
