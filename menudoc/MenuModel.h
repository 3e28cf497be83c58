// The in-memory menu: one button slot, the whole menu, and one custom button
// style. Plain value records shared by the editor and the player; each field
// notes which program uses it, and a program leaves the others at their
// initial value. Pictures are held by value (32 bits per pixel): every slot
// owns its own, and CopyButton copies content only.
#pragma once

#include <QImage>
#include <QString>
#include <array>

class QWidget;

// Font description carried by a font block (name, size, styles, alignment of
// the text that uses it, colour value with red in the low byte).
// Point sizes the editor takes for a font: those the text bar accepts. A font
// block read from any file (menu, style, button style) holding another size
// is held to this range.
inline constexpr qint32 kMinFontSize = 1;
inline constexpr qint32 kMaxFontSize = 999;
// Text shadow offsets the shadow depth picker offers: none and 1 to 5 pixels.
// Depths read from files are held to this range.
inline constexpr qint32 kMaxShadowDepth = 5;

struct FontInfo {
    QString Name = QStringLiteral("Arial");
    qint32 Size = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    qint32 Alignment = 0; // 0 left, 1 right, 2 centre
    quint32 Color = 0;
};

struct MenuButton {
    std::array<QImage, 4> Pics;      // both: 0 normal, 1 highlighted, 2 pressed, 3 reserved
    QWidget* ImageControl = nullptr; // both: "ImgBtn" + slot in three digits
    QWidget* KeyControl = nullptr;   // player: off-screen "KeyBtn" + three digits
    QString Caption;                 // both: the letter after the first "&" is the shortcut
    QString Command;                 // both: button command string
    QString Argument;                // both: command-line arguments
    QString Shortcut;                // both: recomputed when the menu file is written
    qint32 MinimizeMenu = 0;         // both: not 0 minimises the menu after the command
    QString Description;             // both: accessory text while hovered or focused
    qint32 MaximizeTarget = 0;       // both: 1 (or -1) opens the target maximised
    qint32 ExitMenu = 0;             // both: not 0 closes the menu after the command
    qint32 Left = 0;                 // both: position on the menu surface
    qint32 Top = 0;
};

inline constexpr int kMaxButtons = 30;
inline constexpr int kBoxSlot = 31;       // minimise/close box pictures
inline constexpr int kSwapSlot = 32;      // editor: move up/down
inline constexpr int kClipboardSlot = 33; // editor: cut/copy/paste
inline constexpr int kSlotCount = 34;

struct MenuDocument {
    std::array<MenuButton, kSlotCount> Buttons; // 0 background, 1..30 buttons, 31 box, 32 swap, 33 clipboard
    qint32 ButtonCount = 0;                     // both: 1 to 30
    qint32 Selection = 0;                       // editor: -1 title, 0 text, 1.. a button
    quint8 AnimateTitle = 0;                    // player
    QString DefaultText;                        // both
    qint32 Placement = 0;                       // both: 0 to 10
    QString Title;                              // player
    QString FileName;                           // editor: without folder
    QString Folder;                             // editor: ends with a separator
    qint32 TextShadowDepth = 0;                 // both
    qint32 TitleShadowDepth = 0;                // editor
    qint32 Animation = 0;                       // player: 0 to 14
    qint32 ButtonShadowDepth = 0;               // editor
    QString PhotoPath;                          // both (player keeps it unused)
    qint32 ButtonGap = 0;                       // player, unused
    qint32 FirstButtonLeft = 0;                 // player, unused
    qint32 FirstButtonTop = 0;                  // player, unused
    qint32 UndoDepth = 0;                       // editor
    qint32 RedoDepth = 0;                       // editor
    quint8 HasFile = 0;                         // editor
    quint8 SoundsOn = 0;                        // player
};

struct CustomButtonStyle {
    QImage Pic;           // 96 x 32: three 32 x 32 state cells
    QImage Mask;          // 96 x 32 grey mask of the same cells
    FontInfo FontLabel;   // caption font, alignment and colour
    FontInfo ShadowLabel; // its Color is the caption shadow colour
    qint32 Animation = 0;
    qint32 ShadowDepth = 0;
    quint8 PhotoStyle = 0;
    QString FilePath;
};

namespace MenuModel {

// Copies the content of one slot into another: the three state pictures
// (size, format, pixels) and the texts and flags. The destination keeps its
// own controls, reserved picture, Left and Top.
void CopyButton(const MenuButton& source, MenuButton& dest);

} // namespace MenuModel
