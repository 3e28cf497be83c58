// The eighteen built-in menu styles: list names, style ids, template and mask
// resource names, proposed entrance animations, the three fonts with the
// title position, and the key colours that the delivered art carries; the
// mapping StyleIdToIndex between the style id a menu file stores and the
// position in the Menu Style list; and the loading of the delivered pictures
// (templates, masks and the custom-button canvas) from the editor's
// resources. QtGui only: the main window builds its style arrays from this,
// and the art generator draws the key pixels from the same table.
//
// The editor itself never reads the key colours from this table: it reads
// them from the pictures (StyleTemplate), which is what style files need too.
// The copy here is the contract between the art and the list.
#pragma once

#include "editor/render/StyleTemplate.h"
#include "menudoc/MenuModel.h"

#include <QImage>
#include <QString>
#include <array>

namespace Styles {

inline constexpr int kBuiltInCount = 18;  // positions 0..17
inline constexpr int kMaxStyles = 31;     // list positions 0..30
inline constexpr int kFirstFileSlot = 18; // first style file position
inline constexpr int kCanvasSlot = 31;    // StyleImages/StyleMasks element of the custom-button canvas
inline constexpr int kStyleIdCount = 51;  // StyleIdToIndex covers ids 0..50
inline constexpr int kProfessionalPosition = 0;
inline constexpr int kMyBackgroundId = 15; // StyleIdToIndex[15] is the position of "My Background"

// Alignment as font blocks store it.
enum Alignment { alLeft = 0, alRight = 1, alCenter = 2 };

// One font of a style: family name as stored (see FontMap for the installed
// stand-in), point size, bold, italic, alignment.
struct FontSpec {
    const char* Name;
    int Size;
    bool Bold;
    bool Italic;
    int Alignment;
};

// Key colours as 0xRRGGBB (red in the high byte, as written in the tables),
// shadow switches and photo switch, and the five preset menu colours.
struct KeyColors {
    quint32 Title, Text, Button;
    quint32 TitleShadow, TextShadow, ButtonShadow;
    bool TitleShadowOn, TextShadowOn, ButtonShadowOn;
    bool Photo;
    std::array<quint32, StyleTemplate::kPresetCount> Presets;
};

struct BuiltInStyle {
    int Id;                   // stored in menu files
    const char* Name;         // text of the Menu Style list
    const char* TemplateName; // resource picture, e.g. "sknImg001"
    const char* MaskName;     // photo styles only, else nullptr
    int Animation;            // proposed entrance animation 0..14
    FontSpec TitleFont;
    int TitleLeft, TitleTop; // title position in menu pixels
    FontSpec TextFont;       // always left-aligned
    FontSpec ButtonFont;
    KeyColors Keys;
};

namespace Detail {
inline constexpr std::array<quint32, 5> kPhotoPresets{0x0099FF, 0xCC9933, 0x8555BF, 0x65CE65, 0xCE6565};
}

// The built-in table, indexed by list position.
// clang-format off
inline constexpr std::array<BuiltInStyle, kBuiltInCount> kBuiltIn{{
    {0, "Professional", "sknImg001", nullptr, 3,
     {"Arial", 22, false, true, alLeft}, 18, 23, {"Arial", 10, false, false, alLeft}, {"Arial", 10, false, false, alLeft},
     {0xFFFFFF, 0x008000, 0xFFFFFF, 0x59BF00, 0xFFFFFF, 0x59BF00, true, false, false, false,
      {0x0099FF, 0xCC9933, 0x8555BF, 0x65CE65, 0xCE6565}}},
    {1, "Classic Gamer", "sknImg002", nullptr, 2,
     {"Verdana", 18, false, false, alLeft}, 22, 22, {"Arial", 10, true, false, alLeft}, {"Arial", 10, true, false, alLeft},
     {0xA8FF50, 0xD4FFA8, 0xA8FF50, 0xE8FF90, 0x1A3004, 0x101010, false, false, false, false,
      {0xFFA850, 0xC7C769, 0xBCB586, 0x94B5AE, 0x7CB5C6}}},
    {2, "Neo-Tribal", "sknImg003", nullptr, 2,
     {"Times New Roman", 20, true, false, alCenter}, 46, 26, {"Times New Roman", 12, false, false, alLeft},
     {"Times New Roman", 11, true, false, alLeft},
     {0x00C000, 0x008C00, 0x00A400, 0xFAFCF1, 0x7DC479, 0x7CD076, false, false, false, false,
      {0xA8942B, 0x84A53E, 0x3592A8, 0x838361, 0x95775B}}},
    {3, "Underground", "sknImg004", nullptr, 2,
     {"Arial Black", 18, false, true, alLeft}, 18, 21, {"Arial", 10, true, false, alLeft}, {"Arial", 10, false, false, alCenter},
     {0x98CC00, 0xCBFF33, 0xBEFF00, 0xD8FF40, 0x000400, 0x3E5400, false, false, false, false,
      {0xFFCB3A, 0xD2BE3A, 0x65D0FF, 0xC6FF45, 0xB40CFF}}},
    {4, "Panel Tablet", "sknImg005", nullptr, 0,
     {"Arial", 24, false, false, alLeft}, 18, 18, {"Arial", 10, false, false, alLeft}, {"Arial", 10, false, false, alCenter},
     {0xE0E0E0, 0xFFFFFF, 0xFFFFFF, 0x1F681F, 0x095209, 0x095209, true, false, true, false,
      {0x924949, 0x553996, 0x547B55, 0x75753A, 0x0075AF}}},
    {5, "XP Style", "sknImg006", nullptr, 0,
     {"Verdana", 24, false, false, alLeft}, 70, 16, {"Verdana", 10, false, false, alLeft}, {"Verdana", 10, false, false, alCenter},
     {0xFFFFFF, 0x000000, 0x000000, 0x07A000, 0xFFFFFF, 0xFFFFFF, true, false, false, false,
      {0x0054AD, 0x447A43, 0x966B00, 0x4C3C79, 0x833F3F}}},
    {6, "Blue Ribbon", "sknImg007", nullptr, 3,
     {"Verdana", 24, false, false, alLeft}, 18, 16, {"Verdana", 10, false, false, alLeft}, {"Verdana", 10, true, false, alLeft},
     {0xFFFFFF, 0x008000, 0x004000, 0x71A31F, 0xA2BF74, 0xFFFFFF, false, false, false, false,
      {0x52A4D6, 0x4BB39A, 0x4C3C79, 0xE8893A, 0x874359}}},
    {7, "Headlines", "sknImg008", nullptr, 0,
     {"Arial", 24, false, false, alLeft}, 32, 10, {"Arial", 10, false, false, alLeft}, {"Arial", 10, true, false, alLeft},
     {0xFFFFFF, 0x008000, 0x00C000, 0xC5E390, 0xE5E7E5, 0xCECECE, true, true, true, false,
      {0x90C5E3, 0x6666CC, 0x6DCA7E, 0x6B6F3E, 0x833F3F}}},
    {8, "Forum", "sknImg009", nullptr, 6,
     {"Arial", 24, false, false, alLeft}, 32, 10, {"Arial", 10, false, false, alLeft}, {"Arial", 9, true, false, alLeft},
     {0xFFFFFF, 0x003000, 0xFFFFFF, 0x106000, 0xFFFFFF, 0x106000, true, true, true, false,
      {0xFF794B, 0x833F3F, 0x207DC0, 0x43CABC, 0x009900}}},
    {16, "Vista Style", "sknImg017", nullptr, 6,
     {"Segoe UI", 16, false, false, alLeft}, 54, 34, {"Segoe UI", 10, false, false, alLeft}, {"Segoe UI", 9, false, false, alLeft},
     {0x000000, 0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, false, false, false, false,
      {0x95E0FF, 0x000000, 0x098F9A, 0xFFC0FF, 0xFFCC00}}},
    {17, "Cushion", "sknImg018", nullptr, 6,
     {"Segoe UI", 16, false, false, alLeft}, 26, 22, {"Segoe UI", 10, false, false, alLeft}, {"Segoe UI", 9, false, false, alLeft},
     {0x034606, 0xFFFFFF, 0xFFFFFF, 0xEFEFEF, 0xA7A7A7, 0x001000, true, true, true, false,
      {0xE2DD31, 0x84759F, 0x779978, 0x5C91C3, 0xDA803E}}},
    {9, "MyPhoto Smooth", "sknImg010", "sknMsk010", 0,
     {"Arial", 22, false, false, alLeft}, 30, 23, {"Arial", 10, true, false, alLeft}, {"Arial", 10, true, false, alCenter},
     {0xF0FFF0, 0x005500, 0x002000, 0x005500, 0x9FBA9F, 0xDFFADF, true, false, false, true, Detail::kPhotoPresets}},
    {10, "MyPhoto Sharp", "sknImg011", "sknMsk011", 0,
     {"Arial", 22, false, false, alLeft}, 26, 23, {"Arial", 10, true, false, alLeft}, {"Arial", 10, true, false, alCenter},
     {0x002E00, 0x002000, 0x002000, 0xF0FFF0, 0xF0FFF0, 0xF0FFF0, true, false, false, true, Detail::kPhotoPresets}},
    {11, "MyPhoto Bevelled", "sknImg012", "sknMsk012", 0,
     {"Arial", 22, false, false, alLeft}, 26, 15, {"Arial", 10, true, false, alLeft}, {"Arial", 10, true, false, alLeft},
     {0xF0FFF0, 0xF5FFF5, 0x002000, 0x324632, 0x001000, 0xF0FFF0, true, true, false, true, Detail::kPhotoPresets}},
    {12, "MyPhoto Light", "sknImg013", "sknMsk013", 0,
     {"Verdana", 20, false, false, alLeft}, 26, 23, {"Arial", 10, true, false, alLeft}, {"Arial", 10, true, false, alCenter},
     {0x002E00, 0x002000, 0x002000, 0xF0FFF0, 0xF0FFF0, 0xF0FFF0, false, false, false, true, Detail::kPhotoPresets}},
    {13, "MyPhoto Fashion", "sknImg014", "sknMsk014", 0,
     {"Arial", 22, false, false, alLeft}, 26, 23, {"Arial", 10, true, false, alLeft}, {"Arial", 10, true, false, alLeft},
     {0x002E00, 0x002000, 0x002000, 0x707F70, 0xF0FFF0, 0xF0FFF0, false, false, false, true, Detail::kPhotoPresets}},
    {14, "MyPhoto Frames", "sknImg015", "sknMsk015", 0,
     {"Trebuchet MS", 22, false, false, alLeft}, 72, 21, {"Trebuchet MS", 10, true, false, alLeft},
     {"Trebuchet MS", 10, true, false, alLeft},
     {0x00A050, 0x005028, 0x005028, 0x001000, 0xDCFFDC, 0x9CBF9C, true, false, false, true, Detail::kPhotoPresets}},
    {15, "My Background", "sknImg016", "sknMsk016", 0,
     {"Arial", 22, false, false, alLeft}, 26, 23, {"Arial", 10, true, false, alLeft}, {"Arial", 10, true, false, alCenter},
     {0x002E00, 0x002000, 0x002000, 0x404040, 0x404040, 0x404040, false, false, false, true, Detail::kPhotoPresets}},
}};
// clang-format on

// Resource names of the custom-button canvas and its mask.
inline constexpr const char* kCanvasName = "sknImg999";
inline constexpr const char* kCanvasMaskName = "sknMsk999";

// ---- StyleIdToIndex -----------------------------------------------------------

// Style id (0..50) to list position. Ids no style has set hold 0.
using StyleIdTable = std::array<qint32, kStyleIdCount>;

// The table as the main window starts it: the ids of the built-in styles map
// to their positions (0..8 to 0..8, 9..14 to 11..16, 15 to 17, 16 to 9, 17 to
// 10), every other id to 0 until a style file claims it.
StyleIdTable BuiltInStyleIdTable();

// The list position a stored id selects: the table's entry for ids 0..50
// (an unset id gives 0, "Professional"); -1 for an id outside 0..50, which
// leaves the selection as it was.
int PositionOfId(const StyleIdTable& table, int id);

// The id a menu file stores for a list position: the first id whose entry
// equals the position; -1 when no id maps to it.
int IdOfPosition(const StyleIdTable& table, int position);

// The list position of "My Background" (entry 15 of the table).
inline int MyBackgroundPosition(const StyleIdTable& table) {
    return table[kMyBackgroundId];
}

// ---- Values derived from a template ---------------------------------------------

// Document shadow depths that a style's shadow switches give: title 2 or 0,
// text 1 or 0, buttons 1 or 0. A picture that is not of the template size
// gives 0, 0, 0.
struct ShadowDepths {
    int Title = 0, Text = 0, Button = 0;
};
ShadowDepths ShadowDepthsOf(const QImage& templatePicture);

// The font record of a font of the table (colour 0: text colours come from
// the key pixels).
FontInfo FontInfoOf(const FontSpec& spec);

// ---- Delivered pictures ---------------------------------------------------------

// Resource path of a delivered picture by its name, e.g. ":/styles/sknImg001.png".
QString ResourcePath(const char* name);

// The template of built-in position 0..17, 136 x 194 in 32-bit format; a null
// picture for any other position or if the resource is missing.
QImage LoadBuiltInTemplate(int position);
// The mask of a built-in photo style (positions 11..17); a null picture for
// styles without a mask and for positions outside 0..17.
QImage LoadBuiltInMask(int position);
// The custom-button canvas and its mask, 136 x 194 each.
QImage LoadCanvas();
QImage LoadCanvasMask();

} // namespace Styles
