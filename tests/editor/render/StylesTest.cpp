// Built-in menu styles: the id/position mapping with its unset and
// out-of-range ids, the list table against the style catalogue, the delivered
// pictures (sizes, masks, every key pixel against the catalogue's colours),
// the refusal to read key pixels from pictures that are not 136 x 194, and the
// font stand-ins. The expected values below are written out independently of
// editor/render/Styles.h, so a slip in either the table or the art shows up here.
#include "editor/render/Styles.h"
#include "menudoc/FontMap.h"
#include "editor/render/StyleTemplate.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

using StyleTemplate::Pixel;

TEST(StyleIdToIndex, BuiltInIdsMapToTheirListPositions) {
    const Styles::StyleIdTable table = Styles::BuiltInStyleIdTable();
    // id -> position, as the catalogue lists them.
    const int expected[18] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 9, 10};
    for (int id = 0; id < 18; ++id) EXPECT_EQ(Styles::PositionOfId(table, id), expected[id]) << "id " << id;
    EXPECT_EQ(Styles::MyBackgroundPosition(table), 17);
}

TEST(StyleIdToIndex, UnsetAndOutOfRangeIds) {
    Styles::StyleIdTable table = Styles::BuiltInStyleIdTable();
    // Ids no style has set lead to "Professional".
    for (int id = 18; id <= 50; ++id) EXPECT_EQ(Styles::PositionOfId(table, id), 0) << "id " << id;
    // Ids outside 0..50 select nothing (the caller keeps its selection).
    for (int id : {-1, 51, 1000, INT32_MIN}) EXPECT_EQ(Styles::PositionOfId(table, id), -1) << "id " << id;
    // A style file loaded at position 18 claims id 18.
    table[18] = 18;
    EXPECT_EQ(Styles::PositionOfId(table, 18), 18);
    EXPECT_EQ(Styles::PositionOfId(table, 19), 0);
}

TEST(StyleIdToIndex, WriterStoresTheFirstIdOfAPosition) {
    Styles::StyleIdTable table = Styles::BuiltInStyleIdTable();
    const struct {
        int position, id;
    } rows[] = {{0, 0}, {8, 8}, {9, 16}, {10, 17}, {11, 9}, {16, 14}, {17, 15}, {18, -1}, {30, -1}};
    for (const auto& r : rows)
        EXPECT_EQ(Styles::IdOfPosition(table, r.position), r.id) << "position " << r.position;
    table[18] = 18;
    EXPECT_EQ(Styles::IdOfPosition(table, 18), 18);
}

// Name, id, animation and the three fonts of each list position, written as
// "family size[b][i][c]" with the title position.
TEST(BuiltInStyles, TableMatchesTheCatalogue) {
    auto font = [](const Styles::FontSpec& f) {
        QString s = QString("%1 %2").arg(f.Name).arg(f.Size);
        if (f.Bold) s += "b";
        if (f.Italic) s += "i";
        if (f.Alignment == Styles::alCenter) s += "c";
        if (f.Alignment == Styles::alRight) s += "r";
        return s;
    };
    const char* expected[18] = {
        "Professional|0|3|Arial 22i@18,23|Arial 10|Arial 10",
        "Classic Gamer|1|2|Verdana 18@22,22|Arial 10b|Arial 10b",
        "Neo-Tribal|2|2|Times New Roman 20bc@46,26|Times New Roman 12|Times New Roman 11b",
        "Underground|3|2|Arial Black 18i@18,21|Arial 10b|Arial 10c",
        "Panel Tablet|4|0|Arial 24@18,18|Arial 10|Arial 10c",
        "XP Style|5|0|Verdana 24@70,16|Verdana 10|Verdana 10c",
        "Blue Ribbon|6|3|Verdana 24@18,16|Verdana 10|Verdana 10b",
        "Headlines|7|0|Arial 24@32,10|Arial 10|Arial 10b",
        "Forum|8|6|Arial 24@32,10|Arial 10|Arial 9b",
        "Vista Style|16|6|Segoe UI 16@54,34|Segoe UI 10|Segoe UI 9",
        "Cushion|17|6|Segoe UI 16@26,22|Segoe UI 10|Segoe UI 9",
        "MyPhoto Smooth|9|0|Arial 22@30,23|Arial 10b|Arial 10bc",
        "MyPhoto Sharp|10|0|Arial 22@26,23|Arial 10b|Arial 10bc",
        "MyPhoto Bevelled|11|0|Arial 22@26,15|Arial 10b|Arial 10b",
        "MyPhoto Light|12|0|Verdana 20@26,23|Arial 10b|Arial 10bc",
        "MyPhoto Fashion|13|0|Arial 22@26,23|Arial 10b|Arial 10b",
        "MyPhoto Frames|14|0|Trebuchet MS 22@72,21|Trebuchet MS 10b|Trebuchet MS 10b",
        "My Background|15|0|Arial 22@26,23|Arial 10b|Arial 10bc",
    };
    for (int p = 0; p < 18; ++p) {
        const auto& s = Styles::kBuiltIn[p];
        const QString row = QString("%1|%2|%3|%4@%5,%6|%7|%8")
                                .arg(s.Name)
                                .arg(s.Id)
                                .arg(s.Animation)
                                .arg(font(s.TitleFont))
                                .arg(s.TitleLeft)
                                .arg(s.TitleTop)
                                .arg(font(s.TextFont), font(s.ButtonFont));
        EXPECT_EQ(row.toStdString(), expected[p]) << "position " << p;
        EXPECT_EQ(s.TextFont.Alignment, Styles::alLeft);
        EXPECT_EQ(QString(s.TemplateName), QString("sknImg%1").arg(s.Id + 1, 3, 10, QChar('0')));
        EXPECT_EQ(s.MaskName != nullptr, s.Id >= 9 && s.Id <= 15) << "position " << p;
    }
}

// The key pixels of every delivered template, as the catalogue gives them:
// title/text/button colour, their shadow colours, the three shadow switches,
// the photo switch and the five presets (red, green, blue in hexadecimal).
struct KeyRow {
    quint32 colors[3];
    quint32 shadows[3];
    bool switches[3];
    bool photo;
    quint32 presets[5];
};
constexpr quint32 kPhotoPresets[5] = {0x0099FF, 0xCC9933, 0x8555BF, 0x65CE65, 0xCE6565};
#define PHOTO_PRESETS kPhotoPresets[0], kPhotoPresets[1], kPhotoPresets[2], kPhotoPresets[3], kPhotoPresets[4]
const KeyRow kKeys[18] = {
    {{0xFFFFFF, 0x008000, 0xFFFFFF},
     {0x59BF00, 0xFFFFFF, 0x59BF00},
     {1, 0, 0},
     0,
     {0x0099FF, 0xCC9933, 0x8555BF, 0x65CE65, 0xCE6565}},
    {{0xA8FF50, 0xD4FFA8, 0xA8FF50},
     {0xE8FF90, 0x1A3004, 0x101010},
     {0, 0, 0},
     0,
     {0xFFA850, 0xC7C769, 0xBCB586, 0x94B5AE, 0x7CB5C6}},
    {{0x00C000, 0x008C00, 0x00A400},
     {0xFAFCF1, 0x7DC479, 0x7CD076},
     {0, 0, 0},
     0,
     {0xA8942B, 0x84A53E, 0x3592A8, 0x838361, 0x95775B}},
    {{0x98CC00, 0xCBFF33, 0xBEFF00},
     {0xD8FF40, 0x000400, 0x3E5400},
     {0, 0, 0},
     0,
     {0xFFCB3A, 0xD2BE3A, 0x65D0FF, 0xC6FF45, 0xB40CFF}},
    {{0xE0E0E0, 0xFFFFFF, 0xFFFFFF},
     {0x1F681F, 0x095209, 0x095209},
     {1, 0, 1},
     0,
     {0x924949, 0x553996, 0x547B55, 0x75753A, 0x0075AF}},
    {{0xFFFFFF, 0x000000, 0x000000},
     {0x07A000, 0xFFFFFF, 0xFFFFFF},
     {1, 0, 0},
     0,
     {0x0054AD, 0x447A43, 0x966B00, 0x4C3C79, 0x833F3F}},
    {{0xFFFFFF, 0x008000, 0x004000},
     {0x71A31F, 0xA2BF74, 0xFFFFFF},
     {0, 0, 0},
     0,
     {0x52A4D6, 0x4BB39A, 0x4C3C79, 0xE8893A, 0x874359}},
    {{0xFFFFFF, 0x008000, 0x00C000},
     {0xC5E390, 0xE5E7E5, 0xCECECE},
     {1, 1, 1},
     0,
     {0x90C5E3, 0x6666CC, 0x6DCA7E, 0x6B6F3E, 0x833F3F}},
    {{0xFFFFFF, 0x003000, 0xFFFFFF},
     {0x106000, 0xFFFFFF, 0x106000},
     {1, 1, 1},
     0,
     {0xFF794B, 0x833F3F, 0x207DC0, 0x43CABC, 0x009900}},
    {{0x000000, 0x000000, 0x000000},
     {0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
     {0, 0, 0},
     0,
     {0x95E0FF, 0x000000, 0x098F9A, 0xFFC0FF, 0xFFCC00}},
    {{0x034606, 0xFFFFFF, 0xFFFFFF},
     {0xEFEFEF, 0xA7A7A7, 0x001000},
     {1, 1, 1},
     0,
     {0xE2DD31, 0x84759F, 0x779978, 0x5C91C3, 0xDA803E}},
    {{0xF0FFF0, 0x005500, 0x002000}, {0x005500, 0x9FBA9F, 0xDFFADF}, {1, 0, 0}, 1, {PHOTO_PRESETS}},
    {{0x002E00, 0x002000, 0x002000}, {0xF0FFF0, 0xF0FFF0, 0xF0FFF0}, {1, 0, 0}, 1, {PHOTO_PRESETS}},
    {{0xF0FFF0, 0xF5FFF5, 0x002000}, {0x324632, 0x001000, 0xF0FFF0}, {1, 1, 0}, 1, {PHOTO_PRESETS}},
    {{0x002E00, 0x002000, 0x002000}, {0xF0FFF0, 0xF0FFF0, 0xF0FFF0}, {0, 0, 0}, 1, {PHOTO_PRESETS}},
    {{0x002E00, 0x002000, 0x002000}, {0x707F70, 0xF0FFF0, 0xF0FFF0}, {0, 0, 0}, 1, {PHOTO_PRESETS}},
    {{0x00A050, 0x005028, 0x005028}, {0x001000, 0xDCFFDC, 0x9CBF9C}, {1, 0, 0}, 1, {PHOTO_PRESETS}},
    {{0x002E00, 0x002000, 0x002000}, {0x404040, 0x404040, 0x404040}, {0, 0, 0}, 1, {PHOTO_PRESETS}},
};

// The pixel colour of a table entry written RRGGBB.
QRgb Rgb(quint32 rrggbb) {
    return 0xFF000000u | rrggbb;
}

TEST(BuiltInTemplates, EveryKeyPixelEqualsTheCatalogue) {
    const Pixel colorKeys[3] = {{115, 164}, {115, 168}, {115, 172}};
    const Pixel shadowKeys[3] = {{119, 164}, {119, 168}, {119, 172}};
    const Pixel switches[3] = {{123, 164}, {123, 168}, {123, 172}};
    const Pixel presets[5] = {{98, 191}, {102, 191}, {106, 191}, {110, 191}, {114, 191}};
    for (int p = 0; p < 18; ++p) {
        SCOPED_TRACE(Styles::kBuiltIn[p].Name);
        const QImage t = Styles::LoadBuiltInTemplate(p);
        ASSERT_EQ(t.size(), QSize(136, 194));
        const KeyRow& k = kKeys[p];
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(t.pixel(colorKeys[i].X, colorKeys[i].Y), Rgb(k.colors[i])) << "colour key " << i;
            EXPECT_EQ(t.pixel(shadowKeys[i].X, shadowKeys[i].Y), Rgb(k.shadows[i])) << "shadow key " << i;
            EXPECT_EQ(qRed(t.pixel(switches[i].X, switches[i].Y)) > 128, k.switches[i]) << "switch " << i;
        }
        EXPECT_EQ(qRed(t.pixel(115, 176)) > 128, k.photo);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(t.pixel(presets[i].X, presets[i].Y), Rgb(k.presets[i])) << "preset " << i;
        // The readers agree with the raw pixels.
        const auto keys = StyleTemplate::ReadKeys(t);
        ASSERT_TRUE(keys.has_value());
        EXPECT_EQ(keys->Photo, k.photo);
        EXPECT_EQ(StyleTemplate::ColorValueOf(keys->Presets[0]),
                  ((k.presets[0] >> 16) & 0xFF) | (k.presets[0] & 0xFF00) | ((k.presets[0] & 0xFF) << 16));
    }
}

TEST(BuiltInTemplates, MasksAndCanvasAreDeliveredAtTemplateSize) {
    for (int p = 0; p < 18; ++p) {
        SCOPED_TRACE(Styles::kBuiltIn[p].Name);
        const QImage mask = Styles::LoadBuiltInMask(p);
        if (!kKeys[p].photo) {
            EXPECT_TRUE(mask.isNull());
            continue;
        }
        ASSERT_EQ(mask.size(), QSize(136, 194));
        EXPECT_EQ(mask.format(), QImage::Format_RGB32);
        // Grey: the blend reads the blue byte for all three channels.
        bool grey = true;
        for (int y = 0; y < 194 && grey; ++y)
            for (int x = 0; x < 136 && grey; ++x) {
                const QRgb c = mask.pixel(x, y);
                grey = qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
            }
        EXPECT_TRUE(grey);
        // Every button cell shows some art over the photo.
        for (int s = 0; s < 3; ++s) EXPECT_GT(qBlue(mask.pixel(32 * s + 16, 178)), 128) << "cell " << s;
    }
    EXPECT_EQ(Styles::LoadCanvas().size(), QSize(136, 194));
    EXPECT_EQ(Styles::LoadCanvasMask().size(), QSize(136, 194));
    EXPECT_TRUE(Styles::LoadBuiltInTemplate(18).isNull());
    EXPECT_TRUE(Styles::LoadBuiltInTemplate(-1).isNull());
    EXPECT_TRUE(Styles::LoadBuiltInMask(31).isNull());
}

TEST(BuiltInTemplates, ShadowSwitchesGiveTheDocumentDepths) {
    const struct {
        int position, title, text, button;
    } rows[] = {{7, 2, 1, 1} /* Headlines */,
                {6, 0, 0, 0} /* Blue Ribbon */,
                {0, 2, 0, 0} /* Professional */,
                {4, 2, 0, 1} /* Panel Tablet */,
                {13, 2, 1, 0} /* MyPhoto Bevelled */};
    for (const auto& r : rows) {
        const auto d = Styles::ShadowDepthsOf(Styles::LoadBuiltInTemplate(r.position));
        EXPECT_EQ(d.Title, r.title) << r.position;
        EXPECT_EQ(d.Text, r.text) << r.position;
        EXPECT_EQ(d.Button, r.button) << r.position;
    }
}

// Pictures of any other size are never read: every switch off, no colour,
// depths 0 — even when the picture is large enough to hold the key pixel.
TEST(StyleTemplateReading, PicturesOfOtherSizesAreNotRead) {
    const QSize sizes[] = {{0, 0}, {1, 1}, {135, 194}, {136, 193}, {116, 177}, {124, 192}, {200, 300}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        QImage picture;
        if (!size.isEmpty()) {
            picture = QImage(size, QImage::Format_RGB32);
            picture.fill(QColor(255, 255, 255)); // every switch would read "on"
        }
        EXPECT_FALSE(StyleTemplate::HasTemplateSize(picture));
        EXPECT_FALSE(StyleTemplate::ReadKeyPixel(picture, StyleTemplate::kTitleColorKey).has_value());
        EXPECT_FALSE(StyleTemplate::SwitchOn(picture, StyleTemplate::kTitleShadowSwitch));
        EXPECT_FALSE(StyleTemplate::IsPhotoStyle(picture));
        EXPECT_FALSE(StyleTemplate::ReadKeys(picture).has_value());
        const auto d = Styles::ShadowDepthsOf(picture);
        EXPECT_EQ(d.Title + d.Text + d.Button, 0);
    }
    // The same white picture at the template size switches everything on.
    QImage full(136, 194, QImage::Format_RGB32);
    full.fill(QColor(255, 255, 255));
    EXPECT_TRUE(StyleTemplate::IsPhotoStyle(full));
    EXPECT_EQ(Styles::ShadowDepthsOf(full).Title, 2);
    // A switch needs a red byte above 128, not 128 itself.
    full.setPixel(115, 176, qRgb(128, 255, 255));
    EXPECT_FALSE(StyleTemplate::IsPhotoStyle(full));
    full.setPixel(115, 176, qRgb(129, 0, 0));
    EXPECT_TRUE(StyleTemplate::IsPhotoStyle(full));
}

TEST(StyleTemplateLayout, PiecesTileTheTemplate) {
    using namespace StyleTemplate;
    // The nine pieces of a cell cover it exactly once.
    for (int s = 0; s < 3; ++s) {
        int area = 0;
        for (int k = 0; k < 9; ++k) {
            const Rect r = ButtonCellPiece(s, CellPiece(k));
            EXPECT_TRUE(ButtonCell(s).ToQRect().contains(r.ToQRect())) << s << "/" << k;
            area += r.Width() * r.Height();
        }
        EXPECT_EQ(area, 32 * 32);
    }
    // The fifteen pieces of the button column cover it exactly once.
    int area = 0;
    for (int b = 0; b < 5; ++b)
        for (int c = 0; c < 3; ++c) {
            const Rect r = ButtonColumnPiece(ColumnBand(b), ColumnStrip(c));
            area += r.Width() * r.Height();
        }
    EXPECT_EQ(area, kButtonColumn.Width() * kButtonColumn.Height());
    EXPECT_EQ(ButtonColumnPiece(ColumnBand::Gap, ColumnStrip::Middle), (Rect{103, 124, 112, 140}));
    EXPECT_EQ(BoxCell(2), kBoxClosePressed);
    // Key pixels lie outside the button and box cells.
    for (const Pixel& k : kAllKeyPixels) {
        EXPECT_FALSE(kButtonBand.ToQRect().contains(k.X, k.Y));
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(BoxCell(i).ToQRect().contains(k.X, k.Y));
    }
}

TEST(FontMap, StyleFontsMapToInstalledFamilies) {
    const QStringList installed = QFontDatabase::families();
    const struct {
        const char* name;
        const char* family; // expected when the project's fonts are installed
    } rows[] = {{"Arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"},
                {"Verdana", "DejaVu Sans"},   {"Arial Black", "Liberation Sans"},
                {"Tahoma", "DejaVu Sans"},    {"Trebuchet MS", "DejaVu Sans"},
                {"Segoe UI", nullptr},        {"arial", "Liberation Sans"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString family = FontMap::InstalledFamily(r.name);
        EXPECT_TRUE(installed.contains(family, Qt::CaseInsensitive)) << family.toStdString();
        if (r.family && installed.contains(r.family)) {
            EXPECT_EQ(family, QString(r.family));
        }
    }
    // Names without a stand-in are used as written.
    EXPECT_EQ(FontMap::InstalledFamily("Some Unknown Face"), QString("Some Unknown Face"));
}

TEST(FontMap, MakeFontKeepsSizeAndStylesAndThickensArialBlack) {
    FontInfo info;
    info.Name = "Times New Roman";
    info.Size = 20;
    info.Bold = true;
    info.Italic = true;
    info.Underline = true;
    const QFont f = FontMap::MakeFont(info);
    EXPECT_EQ(f.pointSize(), 20);
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    EXPECT_EQ(info.Name, QString("Times New Roman")); // the stored name stays
    EXPECT_GE(FontMap::MakeFont("Arial Black", 18, false, true, false).weight(), QFont::Bold);
    EXPECT_EQ(FontMap::MakeFont("Arial", 10, false, false, false).weight(), QFont::Normal);
}

} // namespace
