// The button style file (".qstbtn"): one custom button style, written and read
// by the button style designer and read by the main window into its thirty
// custom button slots. QtCore/QtGui only.
//
// Layout: no header; typed records from byte 0, then the closing byte.
//   1 string  signature "QSTBUTTONSTYLEFILE VERSION " + the editor's major.minor
//   2 string  style name (the Button Style list's text)
//   3 integer proposed entrance animation 0..14
//   4..10     font block of the caption: name, size (long), bold, italic,
//             underline (-1 on), alignment (0 left, 1 right, 2 centre), colour (long)
//  11 integer caption shadow depth in pixels (0 none)
//  12 long    caption shadow colour
//  13 integer photo style: 1 the art is blended with the menu photo through the mask
//  14 picture type 1, number 0, state 0: the 96 x 32 art strip
//  15 picture type 1, number 1, state 0: the 96 x 32 mask strip
// Each strip holds three 32 x 32 cells side by side: normal (x 0), highlighted
// (x 32), pressed (x 64). The mask is grey: its blue byte is the weight of the
// art over the photo (255 art only, 0 photo only).
// A file whose signature differs from the one the running editor writes (a
// file of another major.minor version) is refused whatever its content.
#pragma once

#include "menudoc/MenuModel.h"

#include <QImage>
#include <QString>
#include <functional>

class MainWindow;

namespace ButtonStyleFile {

inline constexpr int kStripWidth = 96;
inline constexpr int kStripHeight = 32;
inline constexpr int kCellSize = 32;
inline constexpr int kSlotCount = 30; // custom button slots of the main window
inline const QString kExtension = QStringLiteral(".qstbtn");
inline const QString kPattern = QStringLiteral("*.qstbtn");

// One custom button style, field by field as its file holds it.
struct ButtonStyle {
    QString StyleName;
    qint32 Animation = 0; // index of the entrance animation list, 0..14
    // Caption font: name, size, bold, italic, underline, alignment, colour.
    // The designer starts with the system window-text colour 0xFF000008.
    FontInfo Font;
    qint32 ShadowDepth = 0;  // caption shadow offset in pixels, 0 = no shadow
    quint32 ShadowColor = 0; // caption shadow colour value
    quint8 PhotoStyle = 0;   // 1 when the file's record is not 0
    QImage SkinPic;          // art strip, 96 x 32, 32 bits per pixel
    QImage MaskPic;          // mask strip, 96 x 32, 32 bits per pixel
};

// Record 1 as the running editor writes it and as readers expect it:
// "QSTBUTTONSTYLEFILE VERSION " + major.minor of the program's own version.
QString Signature();

// ---- Plain reading and writing (no message, no trace) -----------------------

// Writes style to path (replacing a file there; a read-only one brings the
// stream's read-only question). Record 1 is `signature`. The strips are
// written as given; one that is not 96 x 32 is written at that size.
// Returns false when the file could not be opened (BinError set, nothing
// written) or a write failed (the old file stays as it was).
bool WriteButtonStyle(const QString& path, const ButtonStyle& style, const QString& signature = Signature());

enum class ReadStatus {
    Read,            // every record read
    Missing,         // no such file
    Unopenable,      // the file exists but cannot be opened for reading
    WrongSignature,  // record 1 differs from `signature`; style unchanged
    DamagedPictures, // records 2..13 read into style; a strip could not be read
};
// Reads path into style. Fields start from what style holds: an alignment
// record other than 0, 1 and 2 keeps style.Font.Alignment; the bold, italic
// and underline flags are set exactly when their record holds -1. A wrong
// kind among records 2..13 reads as an empty text or 0 without a complaint.
// The strips must be 96 x 32 pictures; a strip that cannot be read (wrong
// kind, another size, damaged payload) is left null, and after it nothing
// more is read (the mask strip then stays null too). The stream is closed on
// every way out.
ReadStatus ReadButtonStyle(const QString& path, ButtonStyle& style, const QString& signature = Signature());
// The same from the records of the already open MenuStream (which it leaves
// open); Missing and Unopenable are never returned.
ReadStatus ReadButtonStyleRecords(ButtonStyle& style, const QString& signature);

// ---- The designer's two routines -------------------------------------------

enum class SaveResult {
    Saved,     // the file was written
    Cancelled, // the file could not be opened for writing (a declined question):
               // the caller shows the status toast "Save cancelled..." for 600 ms
    Failed,    // the file could not be created or a write failed; the old file
               // stays as it was (the caller reports it)
};
// Writes style to Folder + FileName (Folder ends with a separator) with
// record 1 Signature(), tracing "sData: " + the signature. The caller shows
// first-use tip 17 beforehand when IsSaveFolder(Folder) is false.
SaveResult SaveButtonFile(const QString& FileName, const QString& Folder, const ButtonStyle& style);

enum class OpenResult {
    Opened,        // style holds the file; the designer takes FileName, Folder,
                   // HasFile 1, Modified 0
    OpenedDamaged, // records 2..13 and whatever strip could be read are in
                   // style ("Error loading binary button data." shown); the
                   // designer keeps its file name, HasFile and Modified
    NotOpened,     // missing or of another version (its message shown); style
                   // unchanged
};
// Reads Folder + FileName into style for the designer, with the designer's
// messages and traces: a missing file shows "Button not found.", another
// signature "The opened file contained a button style in an unrecognized
// format.", a damaged strip "Error loading binary button data." (the box's own
// caption). style starts from the designer's current values (see
// ReadButtonStyle). A file that exists but cannot be opened for reading raises
// std::runtime_error, which reaches the application's error box.
OpenResult OpenButtonFile(const QString& FileName, const QString& Folder, ButtonStyle& style);

// ---- Folders -----------------------------------------------------------------

// The "buttons" folders the main window lists, in reading order (each ends
// with a separator): beside the program, then the user's data folder when the
// program's cannot be written.
QStringList ReadFolders();
// The folder the designer saves into and creates when it opens.
QString SaveFolder();
// True when Folder (exact text) is SaveFolder(): only styles there reach the
// Button Style list (first-use tip 17 otherwise).
bool IsSaveFolder(const QString& Folder);

// ---- Conversion to and from the main window's slot record --------------------

// The slot record of a style read from filePath (name aside, which the list holds).
CustomButtonStyle ToSlot(const ButtonStyle& style, const QString& filePath);

} // namespace ButtonStyleFile

namespace Editor {

// Opens the button style designer modally for the main window, with
// fileToOpen loaded when it is not empty, and returns when it closes.
// Installed by the designer's unit; while none is installed nothing opens and
// the callers go on as if the designer had been closed at once.
inline std::function<void(MainWindow&, const QString& fileToOpen)> ShowButtonDesigner;

} // namespace Editor
