// Every number read from a menu file, a style file or a button style file is
// held to the range the editor offers (or that the menu's largest size
// allows), so a file from elsewhere cannot bring a 30000-point font, a shadow
// 2^31 pixels deep or a title two billion pixels off the menu. One table:
// each numeric field of the three formats with the range this test expects,
// written with values inside, at and beyond its ends, and read back.
// Colours are not in it: every 32-bit colour value is one the programs take.
#include "editor/files/ButtonStyleFile.h"
#include "editor/files/StyleFile.h"
#include "menudoc/MenuFile.h"
#include "menudoc/RecordStream.h"
#include "tests/editor/StyleFileBytes.h"
#include "tests/support/TestSupport.h"

#include <QMap>
#include <functional>
#include <limits>

using namespace StyleFileBytes;

namespace {

constexpr qint32 kMin = std::numeric_limits<qint32>::min();
constexpr qint32 kMax = std::numeric_limits<qint32>::max();
const qint32 kValues[] = {kMin, -30000, -1, 0, 1, 3, 64, 120, 30000, kMax};

struct Range {
    qint32 lo = kMin, hi = kMax;
};

// The menu file's numbers and where each must land. A field missing here
// fails the test, so a new record gets its range decided.
const QMap<QString, Range> kMenuRanges = {
    {"AnimateTitle", {}},      // a flag: not 0 is set
    {"Placement", {}},         // unknown placements centre the menu
    {"StyleId", {}},           // an unknown id keeps the style shown
    {"AutoAdjust", {}},        // flag
    {"Animation", {}},         // unknown modes move nothing
    {"AutoSizeMenu", {}},      // flag
    {"MenuWidth", {0, 4096}},  // the player's largest menu
    {"MenuHeight", {0, 4096}}, //
    {"PhotoAspect", {}},       // flag
    {"AutoSizeButtons", {}},   // flag
    {"ButtonWidth", {10, 240}},
    {"ButtonHeight", {10, 120}},
    {"ButtonGap", {0, 32}},
    {"TextShadowDepth", {0, 5}},
    {"TitleShadowDepth", {0, 5}},
    {"ButtonShadowDepth", {0, 5}},
    {"FirstButtonLeft", {0, 4096}},
    {"FirstButtonTop", {0, 4096}},
    {"TextBoundsLeft", {0, 4096}},
    {"TextBoundsTop", {0, 4096}},
    {"TextBoundsWidth", {0, 4096}},
    {"TextBoundsHeight", {0, 4096}},
    {"PhotoStyleFlag", {}},
    {"DisableSounds", {}},
    {"TitleBoxVisibility", {0, 100}},
    {"TextBoxVisibility", {0, 100}},
    {"TextFont.Size", {1, 999}},
    {"ButtonFont.Size", {1, 999}},
    {"TitleFont.Size", {1, 999}},
    {"Button.MinimizeMenu", {}},
    {"Button.ExitMenu", {}},
    {"Button.MaximizeTarget", {}},
    {"Button.Left", {0, 4096}},
    {"Button.Top", {0, 4096}},
};

// One numeric field: writes a file holding `value` there and reads it back.
struct Field {
    QString name;
    Range range;
    std::function<qint32(const QString& path, qint32 value)> roundTrip;
    bool flag = false; // written -1 for any value but 0
};

// ---- Menu file: every integer record of the record tables --------------------

qint32 MenuRoundTrip(const QString& path, const std::function<void(RecordStream::MenuFileFields&)>& set,
                     const std::function<qint32(const RecordStream::MenuFileFields&)>& get) {
    RecordStream::MenuFileFields f;
    f.ButtonCount = 1;
    set(f);
    EXPECT_TRUE(RecordStream::SaveMenuFile(path, f, true));
    RecordStream::MenuFileFields g;
    EXPECT_TRUE(RecordStream::LoadMenuFile(path, g, false).ok());
    return get(g);
}

std::vector<Field> MenuFields() {
    using namespace RecordStream;
    std::vector<Field> out;
    for (const FixedRecord& r : FixedRecords) {
        const QString name = QString::fromLatin1(r.Name);
        if (r.Int) {
            const auto member = r.Int;
            out.push_back({name, kMenuRanges.value(name, {1, 0}),
                           [member](const QString& p, qint32 v) {
                               return MenuRoundTrip(
                                   p, [&](MenuFileFields& f) { f.*member = v; },
                                   [&](const MenuFileFields& f) { return f.*member; });
                           },
                           r.Type == FieldType::Flag});
        } else if (r.Font) {
            const auto member = r.Font;
            out.push_back({name + ".Size", kMenuRanges.value(name + ".Size", {1, 0}),
                           [member](const QString& p, qint32 v) {
                               return MenuRoundTrip(
                                   p, [&](MenuFileFields& f) { (f.*member).Size = v; },
                                   [&](const MenuFileFields& f) { return (f.*member).Size; });
                           }});
        }
    }
    for (const ButtonRecord& r : ButtonRecords) {
        if (!r.Int) continue;
        const QString name = QStringLiteral("Button.") + QString::fromLatin1(r.Name);
        const auto member = r.Int;
        out.push_back({name, kMenuRanges.value(name, {1, 0}), [member](const QString& p, qint32 v) {
                           return MenuRoundTrip(
                               p, [&](MenuFileFields& f) { f.Buttons[1].*member = v; },
                               [&](const MenuFileFields& f) { return f.Buttons[1].*member; });
                       }});
    }
    return out;
}

// ---- Style file: records 4 to 26 ---------------------------------------------

struct StyleNumbers {
    qint32 animation = 5, textSize = 12, buttonSize = 9, titleSize = 20, left = 44, top = 17;
};

qint32 StyleRoundTrip(const QString& path, const StyleNumbers& n,
                      const std::function<qint32(const StyleFile::Style&)>& get) {
    const QImage templatePicture = Pattern(136, 194, [](int x, int y) { return quint32(x + (y << 8)); });
    TestSupport::WriteFile(path, Header() + String("QSTMENUSTYLEFILE") + String("Sunset") + String("a note") +
                                     Integer(n.animation) +
                                     Font("Georgia", n.textSize, -1, 0, 0, 1, 0x0000FF) +
                                     Font("Tahoma", n.buttonSize, 0, -1, -1, 2, 0x00FF00) +
                                     Font("Impact", n.titleSize, 0, 0, 0, 0, 0xFF0000) + Integer(n.left) +
                                     Integer(n.top) + Picture(templatePicture) + QByteArray(1, '\0'));
    StyleFile::Style style;
    EXPECT_TRUE(RecordStream::BinFileOpenPath(path, 0, false));
    EXPECT_TRUE(RecordStream::BinReadHeader(false));
    EXPECT_TRUE(StyleFile::ReadStyleRecords(style));
    RecordStream::BinFileClose();
    return get(style);
}

std::vector<Field> StyleFields() {
    using S = StyleFile::Style;
    const auto field = [](const char* name, Range range, qint32 StyleNumbers::*number,
                          std::function<qint32(const S&)> get) {
        return Field{QString::fromLatin1(name), range, [=](const QString& p, qint32 v) {
                         StyleNumbers n;
                         n.*number = v;
                         return StyleRoundTrip(p, n, get);
                     }};
    };
    return {
        field("Style.DefaultAnimation", {0, 14}, &StyleNumbers::animation,
              [](const S& s) { return s.DefaultAnimation; }),
        field("Style.TextFont.Size", {1, 999}, &StyleNumbers::textSize,
              [](const S& s) { return s.TextFont.Size; }),
        field("Style.ButtonFont.Size", {1, 999}, &StyleNumbers::buttonSize,
              [](const S& s) { return s.ButtonFont.Size; }),
        field("Style.TitleFont.Size", {1, 999}, &StyleNumbers::titleSize,
              [](const S& s) { return s.TitleFont.Size; }),
        // Within the style picture's width and the title band's height.
        field("Style.TitleLeft", {0, 136}, &StyleNumbers::left, [](const S& s) { return s.TitleLeft; }),
        field("Style.TitleTop", {0, 76}, &StyleNumbers::top, [](const S& s) { return s.TitleTop; }),
    };
}

// ---- Button style file: records 3 to 13 --------------------------------------

std::vector<Field> ButtonStyleFields() {
    using B = ButtonStyleFile::ButtonStyle;
    const auto field = [](const char* name, Range range, std::function<void(B&, qint32)> set,
                          std::function<qint32(const B&)> get) {
        return Field{
            QString::fromLatin1(name), range, [=](const QString& p, qint32 v) {
                B style;
                style.SkinPic = QImage(96, 32, QImage::Format_RGB32);
                style.SkinPic.fill(Qt::gray);
                style.MaskPic = style.SkinPic;
                set(style, v);
                EXPECT_TRUE(ButtonStyleFile::WriteButtonStyle(p, style, ButtonStyleFile::Signature()));
                B read;
                EXPECT_EQ(ButtonStyleFile::ReadButtonStyle(p, read), ButtonStyleFile::ReadStatus::Read);
                return get(read);
            }};
    };
    return {
        field(
            "ButtonStyle.Animation", {0, 14}, [](B& b, qint32 v) { b.Animation = v; },
            [](const B& b) { return b.Animation; }),
        field(
            "ButtonStyle.Font.Size", {1, 999}, [](B& b, qint32 v) { b.Font.Size = v; },
            [](const B& b) { return b.Font.Size; }),
        field(
            "ButtonStyle.ShadowDepth", {0, 5}, [](B& b, qint32 v) { b.ShadowDepth = v; },
            [](const B& b) { return b.ShadowDepth; }),
    };
}

class NumericFields : public TestSupport::QsTest {};

TEST_F(NumericFields, EveryNumberReadFromAFileIsHeldToItsRange) {
    std::vector<Field> fields = MenuFields();
    for (auto more : {StyleFields(), ButtonStyleFields()})
        fields.insert(fields.end(), more.begin(), more.end());
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name.toStdString());
        ASSERT_LE(f.range.lo, f.range.hi) << "no range decided for this field";
        for (const qint32 v : kValues) {
            RecordStream::BinError = 0;
            const qint32 expected = f.flag ? (v != 0 ? -1 : 0) : std::clamp(v, f.range.lo, f.range.hi);
            EXPECT_EQ(f.roundTrip(path("f.bin"), v), expected) << "written " << v;
        }
    }
}

} // namespace
