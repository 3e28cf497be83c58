// The editor-wide state of namespace Editor that the main window, its smaller
// windows and the button style designer share: what the pickers apply to and
// the colour passed to and from them, the first-use tips dismissed, the folder
// whose menus are listed, the values the settings file carries. The main
// window's own globals (the window itself, its seams) are in
// editor/window/MainWindow.h; ResetEditorGlobals there gives every one of
// them its start value.
#pragma once

#include <QString>
#include <array>
#include <functional>

namespace Editor {

inline std::array<qint32, 6> PalHeight{}; // [1..5] open height of each palette
inline std::array<qint32, 6> PalState{};  // [1..5] 1 palette open, 0 closed
inline QString LastMenuDir;               // folder whose menus are listed; Open/Save As go there
inline std::array<QString, 20> MenuPaths; // full paths behind the menu-list items
inline bool FastScaling = true;           // low-quality (nearest neighbour) photo scaling
inline qint32 EditorBusy = 0;             // 1 while starting, resetting or reading a menu

// Shared by the editor's dialogs.
inline qint32 ColorTarget = 0;                // what the colour/shadow pickers apply to
inline quint32 PickedColor = 0;               // colour passed to and from the picker (colour value)
inline std::array<qint32, 21> TipDismissed{}; // [0..20] 1 = first-use tip dismissed
inline qint32 GradientSaturation = 100;       // colour picker gradient position
inline std::array<quint32, 7> CustomColors{}; // colour picker custom colours
inline QString MenuFileName;                  // name of the menu being opened or saved
inline bool SplashDone = false;               // the start-up splash has closed
inline qint32 CopyStyleIndex = 0;             // last choice of the button style copy dialog
inline qint32 DlgResult = 0;                  // result passed back by the editor's dialogs
inline QString SecondFolder;                  // settings-file values carried but not used
inline bool StoredFlag = true;
inline qint32 BoxLeft = 0;
inline qint32 BoxTop = 0;
inline qint32 BoxWidth = 640;
inline qint32 BoxHeight = 360;
inline qint32 CurrentTip = 0; // the first-use tip being shown
// Shows first-use tip n over the main window unless it was dismissed (the
// window's ShowFirstUseTip); installed by the main window when it is made,
// while none is installed nothing shows.
inline std::function<void(int n)> ShowTip;

} // namespace Editor
