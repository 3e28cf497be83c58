// The fifteen entrance animations of a menu's buttons as a pure frame
// generator: given the mode, the buttons' final places and picture sizes, the
// starting left edge and the background's size, it yields every placement of
// every button in the order they happen, each marked with whether a frame
// (an 8 ms pause followed by a round of pending window messages) follows it.
// The player plays these steps on its button pictures; the editor's preview
// plays the same steps on its design surface. No widgets in here.
#pragma once

#include <QPoint>
#include <QString>
#include <QVector>
#include <array>

namespace ButtonAnimation {

inline constexpr int kFrameMs = 8;        // pause of one frame
inline constexpr int kGlideStep = 12;     // pixels per frame of a glide
inline constexpr int kSpillStep = 6;      // pixels per frame of a spill
inline constexpr int kFlyMaxFrames = 401; // the fly gives up after this many passes
inline constexpr int kModeCount = 15;     // modes 0 to 14; others move nothing

// The names under which the editor offers the modes, in mode order.
extern const std::array<const char*, kModeCount> kModeNames;

// One button: its final place (Left, Top from the menu file) and the size of
// its picture.
struct ButtonBox {
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Width = 0;
    qint32 Height = 0;
};

// What one animation needs. Buttons[0] is button 1.
struct Scene {
    qint32 Mode = 0;
    qint32 StartLeft = 0; // where every picture waits first: the window's width
    qint32 BackWidth = 0; // background picture (BW, BH)
    qint32 BackHeight = 0;
    QVector<ButtonBox> Buttons;
};

enum class StepKind {
    Start, // let pending messages run, place the picture, make it visible
    Frame, // place the picture, then one frame (pause and pending messages)
    Place, // place the picture; no frame follows
};

struct Step {
    StepKind Kind = StepKind::Place;
    int Button = 0; // 1-based button number
    QPoint Pos;     // new left and top of the button's picture
};

// The motion of a mode (0 none, 1 to 4 glides from top, right, bottom, left,
// 5 fly from the corner, 6 spill, 7 glide then spill); the mode itself up to
// 7 and the mode minus 7 above. Modes of 15 or more give 8 or more, which
// moves nothing.
int Motion(int mode);

// True for the bottom-up modes (above 7): buttons run from the last to 1.
bool BottomUp(int mode);

// Walks the animation one step at a time, so that even far-flung places from
// a damaged menu file cost time, never memory. The order of the steps: first
// a Start step for each button in number order (at StartLeft, minus its
// height), then the steps of each button in the mode's order, each button
// ending with a Place at its own place before the next one starts. A mode
// outside 0 to 14 yields the Start steps only, so every picture stays outside
// the window. An empty button list yields nothing.
class Generator {
public:
    explicit Generator(Scene scene);
    // Writes the next step and returns true, or returns false at the end.
    bool Next(Step& step);

private:
    enum class Stage { Begin, Moving, Finish };
    bool Advance(const ButtonBox& b, Step& step);
    int ButtonAt(int orderPos) const;

    Scene scene_;
    int motion_ = 0;
    bool bottomUp_ = false;
    int started_ = 0;  // Start steps given so far
    int orderPos_ = 0; // how many buttons of the order have finished
    Stage stage_ = Stage::Begin;
    int current_ = 0; // motion of the button under way
    qint64 x_ = 0, y_ = 0;
    int frames_ = 0;
    qint64 prevTop_ = 0; // top of the button animated before this one
};

// All steps at once: for tests and for animations of ordinary menus.
QVector<Step> Steps(const Scene& scene);

} // namespace ButtonAnimation
