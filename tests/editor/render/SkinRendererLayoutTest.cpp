// Layout of the skin renderer with fixed fake metrics: every character is
// font-size pixels wide (one more when bold) and every text cell font-size + 3
// pixels high, so a 10-point caption is 13 high and BH = 27.
#include "editor/render/SkinRenderer.h"

#include <gtest/gtest.h>

using SkinRenderer::ComputeLayout;
using SkinRenderer::SkinInputs;
using SkinRenderer::SkinLayout;

namespace {

FontInfo Font(int size) {
    FontInfo f;
    f.Size = size;
    return f;
}

// N buttons captioned "Button 1".."Button N" (80 pixels wide), no
// descriptions, empty title and text, gap 8, everything automatic.
SkinInputs Inputs(int n) {
    SkinInputs in;
    for (int i = 1; i <= n; ++i) {
        in.Captions << QStringLiteral("Button %1").arg(i % 10);
        in.Descriptions << QString();
    }
    in.Gap = 8;
    in.TitleFont = Font(10);
    in.TextFont = Font(10);
    in.ButtonFont = Font(10);
    return in;
}

SkinLayout Layout(const SkinInputs& in) {
    SkinText::FakeTextEngine fake;
    return ComputeLayout(in, fake);
}

} // namespace

TEST(SkinLayout, ThirtyButtonsGrowPastTheManualLimit) {
    const SkinLayout lay = Layout(Inputs(30));
    EXPECT_EQ(lay.ButtonWidth, 80 + 22);
    EXPECT_EQ(lay.ButtonHeight, 27);
    EXPECT_EQ(lay.Height, 30 * 35 + 109); // 1159: the 768 limit is the manual bar's only
    EXPECT_EQ(lay.TextWidth, 128);
    EXPECT_EQ(lay.Width, 128 + 102 + 72);
    ASSERT_EQ(lay.ButtonPos.size(), 30u);
    EXPECT_EQ(lay.ButtonPos[0], QPoint(128 + 52, 92));
    EXPECT_EQ(lay.ButtonPos[29], QPoint(128 + 52, 92 + 29 * 35));
}

TEST(SkinLayout, AutoButtonSizeUsesWidestCaptionWithAmpersands) {
    SkinInputs in = Inputs(3);
    in.Captions =
        QStringList{QStringLiteral("&Close Menu"), QStringLiteral("Short"), QStringLiteral("&Open It!!")};
    in.ButtonFont.Size = 12; // 15 high
    const SkinLayout lay = Layout(in);
    EXPECT_EQ(lay.ButtonWidth, 11 * 12 + 22); // "&" counted; the later equal width does not replace
    EXPECT_EQ(lay.ButtonHeight, 15 + 14);

    in.AutoSizeButtons = false;
    in.ManualButtonWidth = 300; // beyond what ScrollBar4 shows: used as given
    in.ManualButtonHeight = 40;
    const SkinLayout manual = Layout(in);
    EXPECT_EQ(manual.ButtonWidth, 300);
    EXPECT_EQ(manual.ButtonHeight, 40);
}

TEST(SkinLayout, LongTitleWidensTheTextColumn) {
    SkinInputs in = Inputs(1);
    in.AutoSizeButtons = false;
    in.ManualButtonWidth = 100;
    in.ManualButtonHeight = 27;
    in.Title = QString(30, QLatin1Char('T')); // Wt = 300
    const SkinLayout lay = Layout(in);
    EXPECT_EQ(lay.TextWidth, 224);
    EXPECT_EQ(lay.Width, 396); // Wt + 96
}

// The widening of the text column by the widest accessory text: with one
// button of height 27 and gap 0, k = 27 div 13 = 2 lines fit, so r = L / 2.
TEST(SkinLayout, WideningTable) {
    struct Row {
        const char* label;
        int titleChars; // title font 8: 8 pixels a character
        int textChars;  // text font as below
        int textSize;
        int buttonHeight;
        int expectT;
    };
    const Row rows[] = {
        {"T 128, r 300: 256 then 384", 0, 60, 10, 27, 384},
        {"T 300 from the title, r 280: stays", 47, 56, 10, 27, 300},
        {"T 500 from the title, r 600: 256 then 384", 72, 120, 10, 27, 384},
        {"r equal to T: no widening", 0, 32, 8, 27, 128},   // A = 11, k = 2, r = 128
        {"r between 128 and 256: 256", 0, 40, 10, 27, 256}, // r = 200
        // A = 23 > BH: k would be 0; counted as 1 so r = L = 200.
        {"k 0 counts as 1", 0, 10, 20, 10, 256},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        SkinInputs in = Inputs(1);
        in.Gap = 0;
        in.AutoSizeButtons = false;
        in.ManualButtonWidth = 100;
        in.ManualButtonHeight = row.buttonHeight;
        in.TitleFont = Font(8);
        in.TextFont = Font(row.textSize);
        in.Title = QString(row.titleChars, QLatin1Char('T'));
        in.DefaultText = QString(row.textChars, QLatin1Char('x'));
        const SkinLayout lay = Layout(in);
        EXPECT_EQ(lay.TextWidth, row.expectT);
        EXPECT_EQ(lay.Width, row.expectT + 100 + 72);
    }
}

TEST(SkinLayout, WidestTextIsTakenFromDescriptionsWhenStrictlyWider) {
    SkinInputs in = Inputs(2);
    in.Gap = 0;
    in.DefaultText = QString(40, QLatin1Char('d')); // 400 / k
    in.Descriptions = QStringList{QString(40, QLatin1Char('e')), QString(80, QLatin1Char('f'))};
    // k = 54 div 13 = 4: r = 800 / 4 = 200 from the second description.
    EXPECT_EQ(Layout(in).TextWidth, 256);
    in.Descriptions[1] = QString(40, QLatin1Char('f'));
    EXPECT_EQ(Layout(in).TextWidth, 128); // r = 100
}

TEST(SkinLayout, EmptyTextsCountOneLine) {
    SkinInputs in = Inputs(1);
    in.Gap = 0;
    const SkinLayout lay = Layout(in);
    EXPECT_EQ(lay.TextWidth, 128);
    EXPECT_EQ(lay.TextLines, 1);
    EXPECT_EQ(lay.Height, 2 * 13 + 40 + 109); // the text's need beats one 27-pixel button
}

TEST(SkinLayout, LineCountAndWrapping) {
    struct Row {
        const char* label;
        QString text;
        int expectLines;
    };
    const QString cr = QStringLiteral("\r\n");
    // T = 128 throughout (texts stay narrow per line); the wrap width is 113.
    const Row rows[] = {
        {"one short line", QStringLiteral("a b"), 1},
        {"three lines", QStringLiteral("a") + cr + QStringLiteral("b") + cr + QStringLiteral("c"), 3},
        {"wrap before the third word", QStringLiteral("aaaa aaaa aaaa"), 2},
        {"last word without blank overflows", QStringLiteral("aaaa aaaa aaaaaaa"), 2},
        {"one word wider than the line stays", QStringLiteral("aaaaaaaaaaaaaaaaaaaa"), 1},
        {"199 breaks count 200", (QStringLiteral("a") + cr).repeated(199) + QStringLiteral("aaaa aaaa aaaa"),
         200},
        {"250 breaks are capped", (QStringLiteral("a") + cr).repeated(250), 200},
        {"198 breaks leave room for one wrap",
         (QStringLiteral("a") + cr).repeated(198) + QStringLiteral("aaaa aaaa aaaa aaaa aaaa aaaa"), 200},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        SkinInputs in = Inputs(30); // k = 80: no widening for these texts
        in.DefaultText = row.text;
        const SkinLayout lay = Layout(in);
        ASSERT_EQ(lay.TextWidth, 128);
        EXPECT_EQ(lay.TextLines, row.expectLines);
        EXPECT_EQ(lay.Height, std::max(30 * 35, 13 * (row.expectLines + 1) + 40) + 109);
    }
}

TEST(SkinLayout, PhotoAspectOnlyGrowsTheMenu) {
    // BW 200 and T 128 make W 400; three 97-pixel buttons make H 400.
    SkinInputs in = Inputs(3);
    in.Gap = 0;
    in.AutoSizeButtons = false;
    in.ManualButtonWidth = 200;
    in.ManualButtonHeight = 97;
    {
        const SkinLayout lay = Layout(in);
        ASSERT_EQ(lay.Width, 400);
        ASSERT_EQ(lay.Height, 400);
    }
    in.PhotoAspect = true;
    in.Photo = QImage(800, 600, QImage::Format_RGB32);
    SkinLayout lay = Layout(in);
    EXPECT_EQ(lay.Width, 533);
    EXPECT_EQ(lay.Height, 400);
    EXPECT_EQ(lay.TextWidth, 533 - 200 - 72);
    EXPECT_EQ(lay.ButtonPos[0].x(), 533 - 200 - 72 + 52);

    in.Photo = QImage(600, 800, QImage::Format_RGB32);
    lay = Layout(in);
    EXPECT_EQ(lay.Width, 400);
    EXPECT_EQ(lay.Height, 533);
    EXPECT_EQ(lay.TextWidth, 128);

    in.PhotoAspect = false; // unchecked or disabled box
    lay = Layout(in);
    EXPECT_EQ(lay.Width, 400);
    EXPECT_EQ(lay.Height, 400);
}

TEST(SkinLayout, ManualSizeGivesUnclampedTextColumn) {
    SkinInputs in = Inputs(2);
    in.AutoSizeMenu = false;
    in.ManualMenuWidth = 80;
    in.ManualMenuHeight = 60;
    in.AutoSizeButtons = false;
    in.ManualButtonWidth = 100;
    in.ManualButtonHeight = 30;
    in.PhotoAspect = true; // not applied to a manual size
    in.Photo = QImage(800, 600, QImage::Format_RGB32);
    const SkinLayout lay = Layout(in);
    EXPECT_EQ(lay.Width, 80);
    EXPECT_EQ(lay.Height, 60);
    EXPECT_EQ(lay.TextWidth, 80 - 100 - 72);
    EXPECT_EQ(lay.ButtonPos[0], QPoint(-92 + 52, 92));
    EXPECT_EQ(lay.ButtonPos[1], QPoint(-92 + 52, 92 + 38));
}
