// The entrance animations' frame rules: one row per mode and edge, written as
// the steps a button takes after every picture was put at its starting place.
#include "menudoc/ButtonAnimation.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace ButtonAnimation;

namespace {

// "F2(5,-31)" is a frame of button 2 at (5, -31); "P" a placement without frame.
QString Describe(const QVector<Step>& steps, bool withStarts) {
    QStringList out;
    for (const Step& s : steps) {
        // Start steps are the same for each mode, so the mode table leaves them out and one
        // separate test checks them.
        if (s.Kind == StepKind::Start && !withStarts) continue;
        const char* kind = s.Kind == StepKind::Start ? "S" : s.Kind == StepKind::Frame ? "F" : "P";
        // Buttons are numbered from 1 in the steps, although they are indexed from 0 in the scene.
        out << QStringLiteral("%1%2(%3,%4)").arg(kind).arg(s.Button).arg(s.Pos.x()).arg(s.Pos.y());
    }
    return out.join(' ');
}

Scene MakeScene(int mode, QVector<ButtonBox> buttons) {
    Scene s;
    s.Mode = mode;
    // The starting x of waiting pictures. It is well beyond the background's 200 x 100, so a Start
    // position cannot be mistaken for a glide's first frame.
    s.StartLeft = 400; // window width
    s.BackWidth = 200;
    s.BackHeight = 100;
    s.Buttons = std::move(buttons);
    return s;
}

struct Row {
    const char* label;
    int mode;
    QVector<ButtonBox> buttons; // Left, Top, Width, Height
    // An empty string means that no button gets a frame or a placement.
    const char* expected;       // steps after the Start steps
};

} // namespace

TEST(ButtonAnimation, FrameRulesPerMode) {
    const ButtonBox one{5, 10, 40, 31};
    // Glides move 12 pixels a frame and show the starting place first: from -31 to 10 the tops are
    // -31, -19, -7, 5, and 17 would overshoot, so the button is placed. Spills move 6 pixels and
    // leave out the start: from 10 to 30 they show 16, 22, 28. A fly adds a seventh of the
    // remaining distance plus one: from -10 to 0 that is 10 / 7 + 1 = 2, so the first frame is at
    // -8. A frame exactly on the place is still followed by its placement.
    const Row rows[] = {
        {"no animation places in number order", 0, {{5, 10, 40, 31}, {5, 50, 40, 31}}, "P1(5,10) P2(5,50)"},
        {"glide from top: tops -31,-19,-7,5 then 10",
         1,
         {one},
         "F1(5,-31) F1(5,-19) F1(5,-7) F1(5,5) P1(5,10)"},
        {"glide from top lands exactly", 1, {{0, 5, 10, 7}}, "F1(0,-7) F1(0,5) P1(0,5)"},
        {"glide from right starts at BW+2-12",
         2,
         {{150, 20, 40, 31}},
         "F1(190,20) F1(178,20) F1(166,20) F1(154,20) P1(150,20)"},
        {"glide from right, place beyond its start: no frame", 2, {{195, 20, 40, 31}}, "P1(195,20)"},
        {"glide from bottom starts at BH", 3, {{5, 70, 40, 31}}, "F1(5,100) F1(5,88) F1(5,76) P1(5,70)"},
        {"glide from left starts at -w", 4, {{10, 20, 20, 31}}, "F1(-20,20) F1(-8,20) F1(4,20) P1(10,20)"},
        {"fly to (0,0): a seventh plus one pixel",
         5,
         {{0, 0, 10, 10}},
         "F1(-8,-8) F1(-6,-6) F1(-5,-5) F1(-4,-4) F1(-3,-3) F1(-2,-2) F1(-1,-1) F1(0,0) P1(0,0)"},
        {"fly: a finished axis stays while the other goes on",
         5,
         {{0, 3, 2, 2}},
         "F1(-1,-1) F1(0,0) F1(0,1) F1(0,2) F1(0,3) P1(0,3)"},
        {"spill top down starts from the previous button",
         6,
         {{5, 10, 40, 31}, {5, 30, 40, 31}},
         "P1(5,10) F2(5,16) F2(5,22) F2(5,28) P2(5,30)"},
        {"spill bottom up starts from the previous button",
         13,
         {{5, 10, 40, 31}, {5, 30, 40, 31}},
         "P2(5,30) F1(5,24) F1(5,18) F1(5,12) P1(5,10)"},
        {"spill step landing exactly on the place",
         6,
         {{5, 10, 40, 31}, {5, 22, 40, 31}},
         "P1(5,10) F2(5,16) F2(5,22) P2(5,22)"},
        {"spill from a button below: no frame", 6, {{5, 50, 40, 31}, {5, 10, 40, 31}}, "P1(5,50) P2(5,10)"},
        {"glide and spill, one button: glides from the right",
         7,
         {{180, 20, 40, 31}},
         "F1(190,20) P1(180,20)"},
        {"glide and spill: the rest spill",
         7,
         {{180, 10, 40, 31}, {180, 20, 40, 31}},
         "F1(190,10) P1(180,10) F2(180,16) P2(180,20)"},
        {"bottom up with one button animates it", 8, {one}, "F1(5,-31) F1(5,-19) F1(5,-7) F1(5,5) P1(5,10)"},
        {"bottom up runs from the last button",
         10,
         {{5, 90, 40, 31}, {5, 95, 40, 31}},
         "F2(5,100) P2(5,95) F1(5,100) P1(5,90)"},
        {"glide and spill bottom up",
         14,
         {{180, 10, 40, 31}, {180, 20, 40, 31}},
         "F2(190,20) P2(180,20) F1(180,14) P1(180,10)"},
        {"mode 15 moves nothing", 15, {one}, ""},
        {"mode 99 moves nothing", 99, {one}, ""},
        {"a negative mode moves nothing", -1, {one}, ""},
    };
    for (const Row& row : rows) {
        const QVector<Step> steps = Steps(MakeScene(row.mode, row.buttons));
        // Compared as text, so a failure shows both step sequences in full, with the label naming
        // the rule.
        EXPECT_EQ(Describe(steps, false).toStdString(), row.expected) << row.label;
    }
}

TEST(ButtonAnimation, EveryPictureWaitsAboveTheRightEdgeFirst) {
    // Start steps come first, in number order even for a bottom-up mode.
    const QVector<Step> steps = Steps(MakeScene(9, {{5, 10, 40, 31}, {5, 50, 40, 20}}));
    // ASSERT, because the next checks take the first two steps. Each picture waits at x = 400 with
    // its top at minus its own height, so heights 31 and 20 give -31 and -20.
    ASSERT_GE(steps.size(), 2);
    EXPECT_EQ(Describe(steps.mid(0, 2), true).toStdString(), "S1(400,-31) S2(400,-20)");
    for (int i = 2; i < steps.size(); ++i) EXPECT_NE(steps[i].Kind, StepKind::Start);
    // Out-of-range modes leave exactly these.
    EXPECT_EQ(Describe(Steps(MakeScene(20, {{5, 10, 40, 31}})), true).toStdString(), "S1(400,-31)");
    // With no buttons there is nothing to start or place, and the result must be empty.
    EXPECT_TRUE(Steps(MakeScene(1, {})).isEmpty());
}

TEST(ButtonAnimation, FlyCoversAPixelPerAxisPerFrameUntilDone) {
    const ButtonBox places[] = {{0, 0, 10, 10}, {300, 7, 90, 30}, {12, 250, 60, 60}, {1000, 1000, 1, 1}};
    for (const ButtonBox& b : places) {
        const QVector<Step> steps = Steps(MakeScene(5, {b}));
        // A fly begins with the button just outside the top left corner. This point gets no frame
        // of its own, so it serves as the position before the first one.
        QPoint prev(-b.Width, -b.Height);
        int frames = 0;
        for (const Step& s : steps) {
            if (s.Kind != StepKind::Frame) continue;
            ++frames;
            // An axis must gain at least one pixel or already be at its goal. Without that a small
            // remainder, where a seventh rounds down to 0, would never be finished.
            EXPECT_TRUE(s.Pos.x() >= prev.x() + 1 || s.Pos.x() == b.Left) << b.Left << "," << b.Top;
            EXPECT_TRUE(s.Pos.y() >= prev.y() + 1 || s.Pos.y() == b.Top) << b.Left << "," << b.Top;
            // Together with the check above, this keeps the button from passing its place and
            // having to come back.
            EXPECT_LE(s.Pos.x(), b.Left);
            EXPECT_LE(s.Pos.y(), b.Top);
            prev = s.Pos;
        }
        // Staying below the limit shows that the fly ended by arriving and was not cut off.
        EXPECT_LT(frames, kFlyMaxFrames);
        EXPECT_EQ(steps.last().Kind, StepKind::Place);
        EXPECT_EQ(steps.last().Pos, QPoint(b.Left, b.Top));
    }
}

TEST(ButtonAnimation, FarPlacesFromADamagedFileDoNotOverflow) {
    // A glide towards the far end of the 32-bit range is walked step by step.
    Generator gen(MakeScene(1, {{0, 2147483647, 10, 10}}));
    Step step;
    // The full glide would take about 179 million frames, so steps are drawn one at a time and the
    // walk is stopped early. Roughly 1000 frames of 12 pixels from -10 reach nearly 12000, hence
    // the bound of 10000 below.
    for (int i = 0; i < 1000 && gen.Next(step); ++i) {
    }
    EXPECT_EQ(step.Kind, StepKind::Frame);
    EXPECT_GT(step.Pos.y(), 10000);
    // A fly from there reaches its place within the frame limit.
    const QVector<Step> fly = Steps(MakeScene(5, {{2147483647, -2147483647 + 20, 10, 10}}));
    // The x distance, 2147483647 + 10, does not fit in a signed 32-bit number, so it must be
    // computed in a wider type. The y goal lies far above the start, where there is nothing to fly
    // down to.
    EXPECT_EQ(fly.last().Pos, QPoint(2147483647, -2147483647 + 20));
}

TEST(ButtonAnimation, ModeNamesAndMotions) {
    EXPECT_STREQ(kModeNames[0], "Do Not Animate Buttons");
    EXPECT_STREQ(kModeNames[14], "Glide In & Spill Out, Bottom Up");
    // Modes 1 to 7 run top down, and adding 7 gives the same motion bottom up; mode 10, for
    // example, is mode 3 starting from the last button.
    for (int mode = 1; mode <= 7; ++mode) {
        EXPECT_EQ(Motion(mode), Motion(mode + 7));
        EXPECT_FALSE(BottomUp(mode));
        EXPECT_TRUE(BottomUp(mode + 7));
    }
}
