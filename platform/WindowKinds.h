// How the programs' fixed windows present themselves to the window manager.
// A fixed dialog announces the dialog window type, a title with a close box
// and no minimise or maximise box, and equal minimum and maximum sizes; a
// tool window does the same with the tool bar window type, then the utility
// type. Window managers that honour these hints draw only the title and the
// close box.
#pragma once

#include <QSize>

class QWidget;

namespace Platform {

// Makes `window` a fixed dialog (`tool` false) or a tool window (`tool`
// true) of `size`; an empty size keeps the window at the size its layout
// asks for. Call before the window is first shown.
void MakeFixedWindow(QWidget& window, bool tool, QSize size = {});

// The window a new window of the program is to stand above: the modal window
// in use, else a shown window that stays on top of others (the editor's
// splash), else the active window; null when there is none.
QWidget* WindowToStandAbove();

// Gives `window` (before it is shown) the window system's owner `above`, so
// the window manager keeps it above that window and a modal `above` does not
// block it. Nothing happens when `above` is null.
void StandAbove(QWidget& window, QWidget* above);

} // namespace Platform
