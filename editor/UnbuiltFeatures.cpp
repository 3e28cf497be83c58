// Routines of the main window that belong to parts of the editor not built
// yet: the settings file, custom button styles, style files, the splash and
// first-use tips and the button style list.
// The start-up, the style application and the close call them under their
// names; until each part lands it does nothing here (and claims nothing):
// the window then starts with the built-in styles, no splash and no tips.
#include "editor/MainWindow.h"

// Settings file: nothing is read, so FormCreate's defaults stand.
void MainWindow::INILoad() {}
// Settings file: nothing is written.
void MainWindow::INISave() {}
// Splash: none is made, so Splash stays null and the start-up does not wait.
void MainWindow::ShowSplash() {}
void MainWindow::SetSplashInterval(int) {}
// First-use tips: none is shown.
void MainWindow::ShowFirstUseTip(int) {}
// Button command wizard: none opens; the command field stays as it is.
void MainWindow::ShowCommandWizard() {}
