// Routines of the main window that belong to parts of the editor not built
// yet: the settings file, custom button styles, style files, the splash and
// first-use tips, the button style list and the text tool bar.
// The start-up, the style application and the close call them under their
// names; until each part lands it does nothing here (and claims nothing):
// the window then starts with the built-in styles, no splash and no tips.
#include "editor/Unit1.h"

// Settings file: nothing is read, so FormCreate's defaults stand.
void TForm1::INILoad() {}
// Settings file: nothing is written.
void TForm1::INISave() {}
// Custom button styles: the Button Style list keeps its two fixed items.
void TForm1::LoadCustomButtons() {}
// Style files: only the eighteen built-in styles are listed.
void TForm1::GetStyles() {}
// Splash: none is made, so Splash stays null and the start-up does not wait.
void TForm1::ShowSplash() {}
void TForm1::SetSplashInterval(int) {}
// First-use tips: none is shown.
void TForm1::ShowFirstUseTip(int) {}
// Button Style list: the style's own buttons are the only ones offered.
void TForm1::ComboBox2Select() {}
// Text tool bar: its display is not loaded from the carrier.
void TForm1::SetToolbarFormats(Unit1::FontLabel*) {}
// Font availability icon: not drawn.
void TForm1::CheckFontBox() {}
// Button command wizard: none opens; the command field stays as it is.
void TForm1::ShowCommandWizard() {}
