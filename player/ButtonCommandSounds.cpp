// The menu sounds as the menu window and the commands ask for them: each
// routine hands the player's folder, the menu and button, and the menu's
// SoundsOn to the sound rules (player/Sounds.h), which decide between a sound
// file beside the player and a built-in sound.
#include "menudoc/Utils.h"
#include "platform/Sound.h"
#include "player/ButtonCommand.h"
#include "player/MenuWindow.h"
#include "player/PackageReader.h"
#include "player/Sounds.h"

using Utils::AppPath;

namespace RecordStream {

void LoadMenuSounds() {
    Sounds::LoadMenuSounds();
}

} // namespace RecordStream

namespace ButtonCommand {

namespace {

// The menu shown decides whether its sounds play; no window, no sound.
bool soundsOn() {
    return Player::frmMenu && Player::frmMenu->Menu.SoundsOn != 0;
}

} // namespace

void PlayMenuSound(int kind) {
    Sounds::PlayMenuSound(kind);
}

void PlayClickSound(const QString& menuName, int n, bool synchronous) {
    Sounds::PlayClickSound(AppPath, menuName, n, synchronous, soundsOn(), ClickPlayed);
}

void PlayChangeSound(const QString& menuName) {
    Sounds::PlayChangeSound(AppPath, menuName);
}

void PlaySoundFile(const QString& path, bool synchronous) {
    Sounds::PlayFile(path, synchronous);
}

} // namespace ButtonCommand
