// The menu file (".qmf"): an 11-byte header, 55 fixed records of menu-wide
// settings, ten records per button, the picture records and a closing byte.
// This header is the one description of that record order. The writer and
// both readers (the editor's save and open, the player's menu loading) walk
// the same tables below, so they cannot drift apart:
//   - FixedRecords: records 1 to 55, each bound to a field of MenuFileFields;
//     records 52 to 55 are always written and read only when the header's
//     major version is above 8.
//   - ButtonRecords: the ten records of one button, bound to MenuFileButton.
//   - MenuPictureOrder: which picture record comes next (background, three
//     states per button, then the three box pictures).
// Programs map MenuFileFields to and from their own controls or window; the
// routines here never touch widgets. Everything goes through MenuStream and
// reports failure through BinError (the header reader also shows its one
// message). The same layout without pictures is the editor's undo snapshot.
#pragma once

#include "menudoc/BmpArray.h"
#include "menudoc/MenuModel.h"

#include <QImage>
#include <QString>
#include <array>
#include <limits>
#include <vector>

namespace RecordStream {

// ---- Header ---------------------------------------------------------------

inline constexpr quint8 kMenuFileKind = 3;       // kind byte of a menu file
inline constexpr qint16 kNoPictures = -1;        // picture count of a no-picture file
inline constexpr quint8 kFirstExtendedMajor = 9; // records 52-55 need a major above 8

// Shown (information box, OK, caption AppTitle) by BinReadHeader when it
// refuses a file.
inline const QString NotVersion8Message = QStringLiteral(
    "This is not a Quorlin Studio Version 8 or above file. If you have created the menu in a previous "
    "version of Quorlin Studio, you will need to manually recreate the menu in this new version.");

// Record 55 when the style's own buttons are in use.
inline const QString DefaultButtonStyle = QStringLiteral("[DefBtnSeld]");

// What the last successful BinReadHeader found. HeaderMajor decides whether
// records 52-55 are present; HeaderButtonCount (1 to 30) is the button count;
// the others are kept and not used.
inline quint8 HeaderMajor = 0;
inline quint8 HeaderMinor = 0;
inline quint8 HeaderRelease = 0;
inline quint8 HeaderButtonCount = 0;
inline qint32 HeaderPicCount = 0; // 16-bit signed in the file, widened; -1 in no-picture mode

// Writes the 11 header bytes at the stream's position: "MENU", kind 3, the
// running program's major, minor and release version, the button count and
// the picture count (little-endian 16-bit). A failed write sets BinError.
void BinWriteHeader(quint8 buttonCount, qint16 picCount);

// Reads the header. A kind other than 3, a major version below 8, a header
// cut short or, with checkButtonCount, a button count of 0 or above 30 shows
// NotVersion8Message, sets BinError and returns false (the header variables
// are then not trusted). Otherwise fills the Header* variables and returns
// true. The magic bytes are not compared. Style files share this header but
// their button count means nothing: their readers pass checkButtonCount
// false, and a reader that learns only from record 1 whether it reads a menu
// checks the count afterwards with CheckHeaderButtonCount. With quiet, the
// refusal shows no message: for a caller that names the file in its own.
bool BinReadHeader(bool checkButtonCount = true, bool quiet = false);
// After a BinReadHeader(false): true when HeaderButtonCount is 1 to 30;
// otherwise the refusal of BinReadHeader (NotVersion8Message, BinError) and
// false.
bool CheckHeaderButtonCount();

// ---- The stored values ------------------------------------------------------

// One button's ten records, and the three state pictures of its slot. Slot 0
// uses Pics[0] for the background and slot 31 Pics[0..2] for the box, like
// the slots of Menu.
struct MenuFileButton {
    QString Caption;            // 1  S  "&" before the shortcut letter
    QString Command;            // 2  S  button command string
    QString Argument;           // 3  S  command-line arguments
    QString Description;        // 4  S  accessory text while hovered
    qint32 MinimizeMenu = 0;    // 5  I
    qint32 ExitMenu = 0;        // 6  I
    QString Shortcut;           // 7  S  recomputed by the writer from Caption
    qint32 MaximizeTarget = 0;  // 8 I
    qint32 Left = 0;            // 9  I
    qint32 Top = 0;             // 10 I
    std::array<QImage, 3> Pics; // picture records: normal, highlighted, pressed
};

inline constexpr int kFileSlots = 32; // slots 0 (background) to 31 (box)

// Every value a menu file stores. Numbers are the record numbers; colours are
// colour values (red in the low byte). A reader leaves a field it does not
// read (records 52-55 of a version 8 file) as the caller set it, and font
// blocks keep an alignment outside 0 to 2, so callers fill the struct with
// their current values first where that matters.
struct MenuFileFields {
    QString Title;                                        // 1  S
    qint32 AnimateTitle = 0;                              // 2  I  0 or 1
    QString DefaultText;                                  // 3  S  line breaks as CR LF
    qint32 Placement = 0;                                 // 4  I  0 to 10
    qint32 StyleId = 0;                                   // 5  I
    quint32 MenuColor = 0;                                // 6  L
    qint32 AutoAdjust = 0;                                // 7  I
    qint32 Animation = 0;                                 // 8  I  0 to 14
    QString PhotoPath;                                    // 9  S
    qint32 AutoSizeMenu = 0;                              // 10 I
    qint32 MenuWidth = 0;                                 // 11 I
    qint32 MenuHeight = 0;                                // 12 I
    qint32 PhotoAspect = 0;                               // 13 I
    qint32 AutoSizeButtons = 0;                           // 14 I
    qint32 ButtonWidth = 0;                               // 15 I
    qint32 ButtonHeight = 0;                              // 16 I
    qint32 ButtonGap = 0;                                 // 17 I
    FontInfo TextFont;                                    // 18-24 font block
    FontInfo ButtonFont;                                  // 25-31 font block
    FontInfo TitleFont;                                   // 32-38 font block
    qint32 TextShadowDepth = 0;                           // 39 I
    quint32 TextShadowColor = 0;                          // 40 L
    qint32 TitleShadowDepth = 0;                          // 41 I
    quint32 TitleShadowColor = 0;                         // 42 L
    qint32 ButtonShadowDepth = 0;                         // 43 I
    quint32 ButtonShadowColor = 0;                        // 44 L
    qint32 FirstButtonLeft = 0;                           // 45 I
    qint32 FirstButtonTop = 0;                            // 46 I
    qint32 TextBoundsLeft = 0;                            // 47 I  TextBounds
    qint32 TextBoundsTop = 0;                             // 48 I
    qint32 TextBoundsWidth = 0;                           // 49 I
    qint32 TextBoundsHeight = 0;                          // 50 I
    qint32 PhotoStyleFlag = 0;                            // 51 I  written -1 or 0; not 0 counts as set
    qint32 DisableSounds = 0;                             // 52 I  written -1 or 0; only major > 8
    qint32 TitleBoxVisibility = 0;                        // 53 I  0 to 100; only major > 8
    qint32 TextBoxVisibility = 0;                         // 54 I  0 to 100; only major > 8
    QString ButtonStyle = QStringLiteral("[DefBtnSeld]"); // 55 S  only major > 8

    qint32 ButtonCount = 0; // header: 1 to 30
    // Slot 0: background picture (Pics[0]); 1..ButtonCount: buttons;
    // 31: box pictures. Slots above ButtonCount are neither written nor read.
    std::array<MenuFileButton, kFileSlots> Buttons;
};

// ---- The record description ---------------------------------------------

// How one entry of a table is stored.
enum class FieldType : quint8 {
    Integer, // one integer record (kind 2)
    Flag,    // one integer record written -1 when the value is not 0, else 0; read as stored
    Color,   // one long record (kind 3) holding a colour value
    String,  // one string record (kind 4)
    Font,    // a font block: seven records (name, size, bold, italic, underline, alignment, colour)
};

inline constexpr qint32 kAnyValue = std::numeric_limits<qint32>::min();
inline constexpr qint32 kAnyValueMax = std::numeric_limits<qint32>::max();

// One entry of the fixed part. Exactly one member pointer is set, matching
// Type (Int for Integer and Flag). An Integer is held to Min..Max when read
// (the range the editor offers, or the menu's largest size for a position);
// a value every program takes as it stands (a flag, a style id, a placement
// or animation number whose unknown values mean the default) has the whole
// range. Font blocks are held by BinReadFont.
struct FixedRecord {
    quint8 Number; // record number; for a font block its first record
    FieldType Type;
    bool NeedsMajor9; // written always, read only when HeaderMajor > 8
    const char* Name;
    qint32 MenuFileFields::*Int = nullptr;
    quint32 MenuFileFields::*Color = nullptr;
    QString MenuFileFields::*Text = nullptr;
    FontInfo MenuFileFields::*Font = nullptr;
    qint32 Min = kAnyValue;
    qint32 Max = kAnyValueMax;
};

// Records 1 to 55 in file order (a font block is one entry of seven records).
inline constexpr FixedRecord FixedRecords[] = {
    {1, FieldType::String, false, "Title", nullptr, nullptr, &MenuFileFields::Title},
    {2, FieldType::Integer, false, "AnimateTitle", &MenuFileFields::AnimateTitle},
    {3, FieldType::String, false, "DefaultText", nullptr, nullptr, &MenuFileFields::DefaultText},
    {4, FieldType::Integer, false, "Placement", &MenuFileFields::Placement},
    {5, FieldType::Integer, false, "StyleId", &MenuFileFields::StyleId},
    {6, FieldType::Color, false, "MenuColor", nullptr, &MenuFileFields::MenuColor},
    {7, FieldType::Integer, false, "AutoAdjust", &MenuFileFields::AutoAdjust},
    {8, FieldType::Integer, false, "Animation", &MenuFileFields::Animation},
    {9, FieldType::String, false, "PhotoPath", nullptr, nullptr, &MenuFileFields::PhotoPath},
    {10, FieldType::Integer, false, "AutoSizeMenu", &MenuFileFields::AutoSizeMenu},
    {11, FieldType::Integer, false, "MenuWidth", &MenuFileFields::MenuWidth, nullptr, nullptr, nullptr, 0,
     BmpArrays::kMaxSide},
    {12, FieldType::Integer, false, "MenuHeight", &MenuFileFields::MenuHeight, nullptr, nullptr, nullptr, 0,
     BmpArrays::kMaxSide},
    {13, FieldType::Integer, false, "PhotoAspect", &MenuFileFields::PhotoAspect},
    {14, FieldType::Integer, false, "AutoSizeButtons", &MenuFileFields::AutoSizeButtons},
    {15, FieldType::Integer, false, "ButtonWidth", &MenuFileFields::ButtonWidth, nullptr, nullptr, nullptr,
     10, 240},
    {16, FieldType::Integer, false, "ButtonHeight", &MenuFileFields::ButtonHeight, nullptr, nullptr, nullptr,
     10, 120},
    {17, FieldType::Integer, false, "ButtonGap", &MenuFileFields::ButtonGap, nullptr, nullptr, nullptr, 0,
     32},
    {18, FieldType::Font, false, "TextFont", nullptr, nullptr, nullptr, &MenuFileFields::TextFont},
    {25, FieldType::Font, false, "ButtonFont", nullptr, nullptr, nullptr, &MenuFileFields::ButtonFont},
    {32, FieldType::Font, false, "TitleFont", nullptr, nullptr, nullptr, &MenuFileFields::TitleFont},
    {39, FieldType::Integer, false, "TextShadowDepth", &MenuFileFields::TextShadowDepth, nullptr, nullptr,
     nullptr, 0, kMaxShadowDepth},
    {40, FieldType::Color, false, "TextShadowColor", nullptr, &MenuFileFields::TextShadowColor},
    {41, FieldType::Integer, false, "TitleShadowDepth", &MenuFileFields::TitleShadowDepth, nullptr, nullptr,
     nullptr, 0, kMaxShadowDepth},
    {42, FieldType::Color, false, "TitleShadowColor", nullptr, &MenuFileFields::TitleShadowColor},
    {43, FieldType::Integer, false, "ButtonShadowDepth", &MenuFileFields::ButtonShadowDepth, nullptr, nullptr,
     nullptr, 0, kMaxShadowDepth},
    {44, FieldType::Color, false, "ButtonShadowColor", nullptr, &MenuFileFields::ButtonShadowColor},
    {45, FieldType::Integer, false, "FirstButtonLeft", &MenuFileFields::FirstButtonLeft, nullptr, nullptr,
     nullptr, 0, BmpArrays::kMaxSide},
    {46, FieldType::Integer, false, "FirstButtonTop", &MenuFileFields::FirstButtonTop, nullptr, nullptr,
     nullptr, 0, BmpArrays::kMaxSide},
    {47, FieldType::Integer, false, "TextBoundsLeft", &MenuFileFields::TextBoundsLeft, nullptr, nullptr,
     nullptr, 0, BmpArrays::kMaxSide},
    {48, FieldType::Integer, false, "TextBoundsTop", &MenuFileFields::TextBoundsTop, nullptr, nullptr,
     nullptr, 0, BmpArrays::kMaxSide},
    {49, FieldType::Integer, false, "TextBoundsWidth", &MenuFileFields::TextBoundsWidth, nullptr, nullptr,
     nullptr, 0, BmpArrays::kMaxSide},
    {50, FieldType::Integer, false, "TextBoundsHeight", &MenuFileFields::TextBoundsHeight, nullptr, nullptr,
     nullptr, 0, BmpArrays::kMaxSide},
    {51, FieldType::Flag, false, "PhotoStyleFlag", &MenuFileFields::PhotoStyleFlag},
    {52, FieldType::Flag, true, "DisableSounds", &MenuFileFields::DisableSounds},
    {53, FieldType::Integer, true, "TitleBoxVisibility", &MenuFileFields::TitleBoxVisibility, nullptr,
     nullptr, nullptr, 0, 100},
    {54, FieldType::Integer, true, "TextBoxVisibility", &MenuFileFields::TextBoxVisibility, nullptr, nullptr,
     nullptr, 0, 100},
    {55, FieldType::String, true, "ButtonStyle", nullptr, nullptr, &MenuFileFields::ButtonStyle},
};

// One of a button's ten records; Int is set for Integer, Text for String. An
// Integer is held to Min..Max when read, as in FixedRecord.
struct ButtonRecord {
    quint8 Number;
    FieldType Type;
    const char* Name;
    qint32 MenuFileButton::*Int = nullptr;
    QString MenuFileButton::*Text = nullptr;
    qint32 Min = kAnyValue;
    qint32 Max = kAnyValueMax;
};

// A button's records 1 to 10 in file order.
inline constexpr ButtonRecord ButtonRecords[] = {
    {1, FieldType::String, "Caption", nullptr, &MenuFileButton::Caption},
    {2, FieldType::String, "Command", nullptr, &MenuFileButton::Command},
    {3, FieldType::String, "Argument", nullptr, &MenuFileButton::Argument},
    {4, FieldType::String, "Description", nullptr, &MenuFileButton::Description},
    {5, FieldType::Integer, "MinimizeMenu", &MenuFileButton::MinimizeMenu},
    {6, FieldType::Integer, "ExitMenu", &MenuFileButton::ExitMenu},
    {7, FieldType::String, "Shortcut", nullptr, &MenuFileButton::Shortcut},
    {8, FieldType::Integer, "MaximizeTarget", &MenuFileButton::MaximizeTarget},
    {9, FieldType::Integer, "Left", &MenuFileButton::Left, nullptr, 0, BmpArrays::kMaxSide},
    {10, FieldType::Integer, "Top", &MenuFileButton::Top, nullptr, 0, BmpArrays::kMaxSide},
};

// One picture record of a menu file: its number and state in the record, and
// the slot of MenuFileFields::Buttons (and of Menu::Buttons) it belongs to.
struct PictureSlot {
    quint8 Number; // 0 background, 1..N the buttons, 21 the box
    quint8 State;  // 0, 1, 2
    int Slot;      // 0, 1..N, 31
};

// The picture records of a file with pictures, in file order: the background,
// three states for each button 1..buttonCount, then (when withBox) the three
// box pictures. Writers always pass withBox = true; the readers pass
// PhotoStyleFlag == 0, because a photo-style menu's box pictures are never
// read back. 3 x N + 4 records for a full file, though the header says 3N + 1.
std::vector<PictureSlot> MenuPictureOrder(int buttonCount, bool withBox);

// ---- Walking the description ---------------------------------------------

// The character after the first "&" of the caption; empty when there is no
// "&" or it is the last character ("E&xit" gives "x").
QString ShortcutOf(const QString& caption);

// Writes fixed records 1 to 55 from the fields.
void WriteFixedRecords(const MenuFileFields& f);
// Reads the fixed records from record fromRecord on (2 when the caller read
// record 1 itself, as the editor does to spot a style file); records 52-55
// only when major > 8. Wrong kinds and short data set BinError and leave 0 or
// "" in that field; reading goes on to the end of the sequence.
void ReadFixedRecords(MenuFileFields& f, quint8 major, int fromRecord = 1);

// Writes one button's ten records, first storing ShortcutOf(Caption) in
// b.Shortcut (the writer recomputes it; the stored value goes back to the
// document through b).
void WriteButtonRecords(MenuFileButton& b);
// Reads one button's ten records into b (not its pictures).
void ReadButtonRecords(MenuFileButton& b);

// Writes the picture records of MenuPictureOrder(f.ButtonCount, true), each as
// type 1, frame 0, compressed. The pictures are compressed side by side on
// worker threads and written in order, byte-valid as SetRecordPic would write
// them (one level-9 zlib stream each). fileName is the menu file's name (the
// picture record writer's file-name argument).
void WriteMenuPictures(const MenuFileFields& f, const QString& fileName);
// Reads the picture records into the slots' Pics; the box pictures only when
// f.PhotoStyleFlag is 0. A wrong kind or a damaged picture sets BinError and
// leaves that picture as it was; reading goes on.
void ReadMenuPictures(MenuFileFields& f);

// ---- Whole files -------------------------------------------------------------

// Writes a whole menu file at the stream's position: header (picture count
// -1 when noPictures, else 3 x N + 1), fixed records, button records of
// buttons 1..ButtonCount, the pictures unless noPictures, the closing byte.
// Stores the recomputed shortcuts in f. A ButtonCount outside 1 to 30 writes
// nothing and sets BinError. Write failures set BinError.
void WriteMenuFile(MenuFileFields& f, bool noPictures, const QString& fileName);

enum class MenuReadStatus : quint8 {
    Ok,        // every record read
    NotOpened, // the file could not be opened (path routine only)
    Refused,   // BinReadHeader refused the header and showed its message
    Damaged,   // a wrong kind, short data or a damaged picture: BinError is set;
               // the fields hold what was read, 0 or "" for the rest
};

struct MenuReadResult {
    MenuReadStatus Status = MenuReadStatus::Ok;
    bool HasExtendedRecords = false; // records 52-55 were in the file (major > 8)
    bool BoxPicturesRead = false;    // the box pictures were read (withPictures, PhotoStyleFlag 0)
    bool ok() const { return Status == MenuReadStatus::Ok; }
};

// Reads a whole menu file from the stream's position: clears BinError, reads
// the header (refusal: Refused, nothing else read), fixed records, button
// records 1..HeaderButtonCount (f.ButtonCount takes the header's count), and
// the pictures when withPictures. The closing byte is not read. Messages
// other than the header's are the caller's.
MenuReadResult ReadMenuFile(MenuFileFields& f, bool withPictures);

// Opens path for writing (no overwrite question; the read-only question still
// comes), writes the whole file and closes it. True when the file was
// committed without error.
bool SaveMenuFile(const QString& path, MenuFileFields& f, bool noPictures);
// Whether the player shows a menu it has read into f (header, records and
// pictures) with result r: the header was taken and a background of at least
// 1 x 1 pixels was read. The player refuses any other menu with "Menu could
// not be read."; the autorun wizard refuses to pack it.
bool PlayerShowsMenu(const MenuFileFields& f, const MenuReadResult& r);

// Opens path for reading, ReadMenuFile, closes. NotOpened when the file
// cannot be opened.
MenuReadResult LoadMenuFile(const QString& path, MenuFileFields& f, bool withPictures);

// ---- Between the file's fields and a Menu -------------------------------

// Copies ButtonCount, the ten record values of buttons 1..ButtonCount and,
// when pictures is set, the pictures of slot 0 (Pics[0]), the buttons and
// slot 31 from the menu into f.
void ButtonsFromMenu(const MenuDocument& menu, MenuFileFields& f, bool pictures);
// The reverse: fills menu slots 1..f.ButtonCount with the ten record values
// and, when pictures is set, slot 0, the buttons' and slot 31's pictures.
// Controls, reserved picture 3 and the slots above the count are untouched.
void ButtonsToMenu(const MenuFileFields& f, MenuDocument& menu, bool pictures);

} // namespace RecordStream
