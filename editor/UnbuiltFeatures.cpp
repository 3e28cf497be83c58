// Routines of the main window that belong to parts of the editor not built
// yet: custom button styles, style files, the button style list and the text tool bar.
// The start-up, the style application and the close call them under their
// names; until each part lands it does nothing here (and claims nothing):
// the window then starts with the built-in styles, no splash and no tips.
#include "editor/MainWindow.h"

// Custom button styles: the Button Style list keeps its two fixed items.
void MainWindow::LoadCustomButtons() {}
// Style files: only the eighteen built-in styles are listed.
void MainWindow::GetStyles() {}
// Button Style list: the style's own buttons are the only ones offered.
void MainWindow::ComboBox2Select() {}
// Text tool bar: its display is not loaded from the carrier.
void MainWindow::SetToolbarFormats(Editor::FontLabel*) {}
// Font availability icon: not drawn.
void MainWindow::CheckFontBox() {}
// Button command wizard: none opens; the command field stays as it is.
void MainWindow::ShowCommandWizard() {}
