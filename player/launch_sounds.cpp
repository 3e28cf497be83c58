// The menu sounds: a silent first form that keeps the bookkeeping the
// commands rely on (ClickPlayed, the menu's SoundsOn). The built-in sounds,
// the sound files beside the player and the sound layer come in here.
#include "player/frmmenu.h"
#include "player/launch.h"
#include "player/mdlfilebin_player.h"

namespace mdlfilebin {

void LoadMenuSounds() {}

} // namespace mdlfilebin

namespace launch {

void PlayMenuSound(int) {}

void PlayClickSound(const QString&, int, bool) {
    if (!frmmenu::frmMenu || !frmmenu::frmMenu->Menu.SoundsOn || ClickPlayed) return;
    ClickPlayed = 1;
}

void PlayChangeSound(const QString&) {}

void PlaySoundFile(const QString&, bool) {}

} // namespace launch
