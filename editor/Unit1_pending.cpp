// Routines of the main window that belong to parts of the editor not built
// yet: the settings file, custom button styles, style files, the menu list,
// the splash and first-use tips, undo snapshots, the button style list, the
// text tool bar, saving and opening menu files, and the photo aspect handler.
// The start-up, the style application and the close call them under their
// names; until each part lands it does nothing here (and claims nothing):
// the window then starts with the built-in styles, no splash, no tips, no
// undo history, and cannot save or read menu files.
#include "editor/Unit1.h"

// Settings file: nothing is read, so FormCreate's defaults stand.
void TForm1::INILoad() {}
// Settings file: nothing is written.
void TForm1::INISave() {}
// Custom button styles: the Button Style list keeps its two fixed items.
void TForm1::LoadCustomButtons() {}
// Style files: only the eighteen built-in styles are listed.
void TForm1::GetStyles() {}
// Menu list of the File menu: left as built.
void TForm1::GetMenus() {}
// Splash: none is made, so Splash stays null and the start-up does not wait.
void TForm1::ShowSplash() {}
void TForm1::SetSplashInterval(int) {}
// First-use tips: none is shown.
void TForm1::ShowFirstUseTip(int) {}
// Undo: no snapshot is taken; the depths stay as they are.
void TForm1::UndoMake() {}
// Undo: there are no snapshot files to delete.
void TForm1::UndoKill() {}
// Button Style list: the style's own buttons are the only ones offered.
void TForm1::ComboBox2Select() {}
// Text tool bar: its display is not loaded from the carrier.
void TForm1::SetToolbarFormats(Unit1::FontLabel*) {}
// Font availability icon: not drawn.
void TForm1::CheckFontBox() {}
// Save and Save As: nothing is written.
void TForm1::ToolButton3Click() {}
void TForm1::SaveAs1Click() {}
// Photo aspect handler: the menu keeps the size the render gave it.
void TForm1::CheckBox2Click() {}
// Menu file reader: nothing is read; the caller makes a new menu instead.
bool TForm1::BinMenuOpen(const QString&, const QString&, bool) {
    return false;
}
