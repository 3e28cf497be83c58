// Showing a top-level window again in its normal state. On X11 a window that
// was minimised by the program keeps "start iconic" in its WM_HINTS after the
// window manager restores it (Qt sets the hint when it minimises and resets it
// only when it restores the window itself), so hiding and showing it again
// would map it iconified: nothing on screen, the process alive. Other
// platforms need nothing here.
#pragma once

class QWidget;

namespace Platform {

// Before `window` (a hidden top-level widget) is shown: its minimised state is
// dropped and, on X11, its initial state hint is set to normal, so that the
// next show puts it on screen. Does nothing for a widget without a native
// window yet.
void PrepareNormalShow(QWidget* window);

} // namespace Platform
