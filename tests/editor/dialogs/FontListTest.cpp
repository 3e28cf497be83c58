// The font popularity table (631 rows, the fixed top rows, percents falling
// from 46 to 10 below them), the exact-name lookup, the font name and size
// boxes, and the availability bar icon's colour and height arithmetic.
#include "editor/dialogs/FontList.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QListWidget>
#include <QSet>

namespace {

// Checks FontList through its static calls, with literal expectations wherever the data is fixed.
// Popularity rows are "name|percent" strings, and the table, the lookup and the list widget are
// all checked against that form. Installed fonts differ between machines, so the name box is
// compared with QFontDatabase passed through FamiliesOnce, which has its own test on made-up
// names. The bar tests take a percent to a colour and a height, then check the same numbers in the
// pixels of an icon. The tests share no data of their own and can run in any order.
class FontListTest : public TestSupport::QsTest {};

TEST_F(FontListTest, TableHasFixedTopRowsAndFallingTwoDigitPercents) {
    const QStringList& rows = FontList::PopularityRows();
    ASSERT_EQ(rows.size(), 631);
    const char* const fixed[32] = {"Arial|99",
                                   "Times New Roman|99",
                                   "Arial Black|98",
                                   "Courier New|98",
                                   "Verdana|98",
                                   "Comic Sans MS|97",
                                   "Courier|97",
                                   "Monospace|97",
                                   "Sans-Serif|97",
                                   "Serif|97",
                                   "Trebuchet MS|96",
                                   "Georgia|95",
                                   "Impact|95",
                                   "Arial Narrow|88",
                                   "Helvetica|88",
                                   "Tahoma|88",
                                   "Times|87",
                                   "Century Gothic|79",
                                   "MS Sans Serif|78",
                                   "Lucida Console|76",
                                   "Garamond|75",
                                   "Lucida Sans Unicode|74",
                                   "Bookman Old Style|72",
                                   "Book Antiqua|71",
                                   "Microsoft Sans Serif|69",
                                   "Palatino Linotype|69",
                                   "Monotype Corsiva|64",
                                   "Terminal|64",
                                   "Haettenschweiler|63",
                                   "Modern|53",
                                   "Franklin Gothic Medium|52",
                                   "Script|52"};
    for (int i = 0; i < 32; ++i) EXPECT_EQ(rows[i], QString::fromLatin1(fixed[i])) << "row " << i + 1;

    // One pass checks three rules of the whole table: no name comes twice, the percents have two
    // digits, and they never rise from one row to the next. Starting from 99 also caps the first
    // row.
    QSet<QString> names;
    int previous = 99;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList parts = rows[i].split(QLatin1Char('|'));
        ASSERT_EQ(parts.size(), 2) << rows[i].toStdString();
        EXPECT_FALSE(parts[0].isEmpty());
        EXPECT_FALSE(names.contains(parts[0])) << "twice: " << parts[0].toStdString();
        names.insert(parts[0]);
        // Two characters alone would let "x9" through. toInt gives 0 for that, and the lower bound
        // of 10 then catches it.
        ASSERT_EQ(parts[1].size(), 2) << rows[i].toStdString();
        const int p = parts[1].toInt();
        EXPECT_GE(p, 10);
        EXPECT_LE(p, previous) << "row " << i + 1;
        // Index 32 is the first row below the fixed ones. The cap here and the check after the
        // loop that this row is exactly 46 leave a gap under the last fixed percent, 52.
        if (i >= 32) {
            EXPECT_LE(p, 46) << "row " << i + 1;
        }
        previous = p;
    }
    EXPECT_EQ(rows[32].section(QLatin1Char('|'), 1), QStringLiteral("46"));
    // Exactly the last 27 rows have 10 percent.
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].endsWith(QStringLiteral("|10")), i >= 631 - 27) << "row " << i + 1;
}

// A result of 0 stands for "not found", which no real row can give because the table starts at 10
// percent. The first row with the name decides: "Odd|x9" gives 0 although a good "Odd|50" follows
// it, so the search does not go on past a damaged row.
TEST_F(FontListTest, LookupIsExactAndCaseSensitive) {
    struct Case {
        const char* name;
        int percent;
    };
    // The misses each differ from a real row in one way: case, a trailing space, a mere prefix.
    // The empty name must not match as a prefix of everything either.
    for (const Case& c : {Case{"Tahoma", 88}, Case{"Arial", 99}, Case{"Modern", 53}, Case{"tahoma", 0},
                          Case{"Tahoma ", 0}, Case{"Taho", 0}, Case{"", 0}, Case{"No Such Font", 0}})
        EXPECT_EQ(FontList::Popularity(QString::fromLatin1(c.name)), c.percent) << c.name;
    // A damaged row counts as no row.
    EXPECT_EQ(
        FontList::Popularity({QStringLiteral("Odd|x9"), QStringLiteral("Odd|50")}, QStringLiteral("Odd")), 0);
    // The list shows the raw rows in table order, percent included, so index 15 is the sixteenth
    // fixed row.
    QListWidget list;
    FontList::FillPopularityList(&list);
    ASSERT_EQ(list.count(), 631);
    EXPECT_EQ(list.item(15)->text(), QStringLiteral("Tahoma|88"));
}

TEST_F(FontListTest, BoxesListCommonFontsThenSeparatorThenInstalledAndSizes) {
    QComboBox names, sizes;
    // An entry put in beforehand shows that filling replaces the contents; if it stayed, every
    // index below would be off by one.
    names.addItem(QStringLiteral("left over"));
    FontList::FillFontNameBox(&names);
    const QStringList installed = FontList::FamiliesOnce(QFontDatabase::families());
    // Twelve common fonts (0 to 11), the separator (12) and "Impact" (13) make the 14 entries in
    // front of the installed families.
    ASSERT_EQ(names.count(), 14 + installed.size());
    EXPECT_EQ(names.itemText(11), QStringLiteral("Georgia"));
    // The literal pins what the separator looks like, twelve em dashes; the next line ties the box
    // to the value Separator() gives to other code.
    EXPECT_EQ(names.itemText(12), QString(12, QChar(0x2014)));
    EXPECT_EQ(names.itemText(12), FontList::Separator());
    EXPECT_EQ(names.itemText(13), QStringLiteral("Impact"));
    for (int i = 0; i < installed.size(); ++i) EXPECT_EQ(names.itemText(14 + i), installed[i]);
    EXPECT_EQ(names.currentText(), QStringLiteral("Arial"));

    // Sizes run from 4 to 72 in steps of one, which makes 69 entries. Size n sits at index n - 4,
    // so the preselected 12 is at index 8.
    FontList::FillFontSizeBox(&sizes);
    ASSERT_EQ(sizes.count(), 69);
    EXPECT_EQ(sizes.itemText(0), QStringLiteral("4"));
    EXPECT_EQ(sizes.itemText(68), QStringLiteral("72"));
    EXPECT_EQ(sizes.currentIndex(), 8);
    EXPECT_EQ(sizes.currentText(), QStringLiteral("12"));
}

// Each family once: the foundry the font database adds where a family comes
// from several is dropped, and the family keeps its first place.
TEST_F(FontListTest, EachFamilyOnce) {
    const struct {
        QStringList given, listed;
    } cases[] = {
        {{"C059 [UKWN]", "Arial", "C059 [urw]", "DejaVu Sans"}, {"C059", "Arial", "DejaVu Sans"}},
        {{"Nimbus Sans [urw]", "Nimbus Sans"}, {"Nimbus Sans"}},
        // Brackets that are part of a name stay.
        {{"[Bracketed]", "Odd [name] font", "Foundry []"}, {"[Bracketed]", "Odd [name] font", "Foundry"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FontList::FamiliesOnce(c.given), c.listed) << c.given.join(", ").toStdString();
    // The installed fonts as the box lists them: no family twice, no foundry.
    QComboBox names;
    FontList::FillFontNameBox(&names);
    QStringList families;
    // Counting starts behind the common fonts, since one of them may well be installed too and
    // would then look like a repeat.
    for (int i = 14; i < names.count(); ++i) families += names.itemText(i);
    EXPECT_EQ(families.removeDuplicates(), 0);
    for (const QString& f : QFontDatabase::families())
        if (f.endsWith(QLatin1Char(']'))) {
            EXPECT_FALSE(families.contains(f)) << f.toStdString();
        }
}

// The expected colours fit two ramps that meet at 50 percent, with fractions cut off: red is (100
// - p) * 5.1 up to 255, green is p * 3.84 up to 192. For 53 that gives 239.7, so 239, and 203.5,
// held at 192. The pairs 51 and 53, and 95 and 96, lie on either side of a step in height.
TEST_F(FontListTest, BarColourAndHeightFollowThePercent) {
    struct Case {
        int percent, red, green, height;
    };
    for (const Case& c :
         {Case{10, 255, 38, 1}, Case{50, 255, 192, 7}, Case{51, 249, 192, 7}, Case{53, 239, 192, 8},
          Case{88, 61, 192, 13}, Case{95, 25, 192, 14}, Case{96, 20, 192, 15}, Case{99, 5, 192, 15}}) {
        const QColor colour = FontList::BarColor(c.percent);
        EXPECT_EQ(colour.red(), c.red) << c.percent;
        EXPECT_EQ(colour.green(), c.green) << c.percent;
        EXPECT_EQ(colour.blue(), 0) << c.percent;
        EXPECT_EQ(FontList::BarHeight(c.percent), c.height) << c.percent;
    }
}

TEST_F(FontListTest, IconColoursTheTemplateUpToTheBarHeightShadedByBlue) {
    // Template: full blue in columns 3..12, half blue in column 7, transparent
    // elsewhere.
    QImage tpl(16, 16, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the area outside the columns has to be cleared before
    // it can count as transparent.
    tpl.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y)
        for (int x = 3; x <= 12; ++x) tpl.setPixel(x, y, x == 7 ? qRgb(10, 10, 128) : qRgb(200, 200, 255));
    const QImage icon = FontList::AvailabilityIcon(53, tpl); // h 8: rows 7..15
    // Transparent template pixels come out in this colour, even in rows the bar reaches.
    const QRgb fuchsia = qRgb(255, 0, 255);
    EXPECT_EQ(icon.pixel(4, 15), qRgb(239, 192, 0));
    EXPECT_EQ(icon.pixel(4, 7), qRgb(239, 192, 0));
    // The template's blue scales the bar colour: 128 / 255 is about 0.502, so 239 becomes 119 and
    // 192 becomes 96, fractions cut off. The template's red and green play no part here.
    EXPECT_EQ(icon.pixel(7, 10), qRgb(int(239 * (128 / 255.0)), int(192 * (128 / 255.0)), 0));
    EXPECT_EQ(icon.pixel(4, 6), qRgb(200, 200, 255)); // above the bar: the template
    EXPECT_EQ(icon.pixel(0, 15), fuchsia);            // outside the template
    EXPECT_EQ(icon.pixel(13, 15), fuchsia);
}

} // namespace
