// Frame rules of the button entrance animations. Positions are computed in
// 64 bits so that places near the ends of the 32-bit range (only a damaged
// menu file holds them) cannot overflow the loop counters.
#include "menudoc/ButtonAnimation.h"

#include <utility>

namespace ButtonAnimation {

const std::array<const char*, kModeCount> kModeNames = {
    "Do Not Animate Buttons",
    "Glide In from Top, Top Down",
    "Glide In from Right, Top Down",
    "Glide In from Bottom, Top Down",
    "Glide In from Left, Top Down",
    "Fly In from Corner, Top Down",
    "Spill Out, Top Down",
    "Glide In & Spill Out, Top Down",
    "Glide In from Top, Bottom Up",
    "Glide In from Right, Bottom Up",
    "Glide In from Bottom, Bottom Up",
    "Glide In from Left, Bottom Up",
    "Fly In from Corner, Bottom Up",
    "Spill Out, Bottom Up",
    "Glide In & Spill Out, Bottom Up",
};

int Motion(int mode) {
    return mode > 7 ? mode - 7 : mode;
}

bool BottomUp(int mode) {
    return mode > 7;
}

Generator::Generator(Scene scene)
    : scene_(std::move(scene)), motion_(Motion(scene_.Mode)), bottomUp_(BottomUp(scene_.Mode)) {}

int Generator::ButtonAt(int orderPos) const {
    return bottomUp_ ? int(scene_.Buttons.size()) - orderPos : orderPos + 1;
}

bool Generator::Next(Step& step) {
    const int count = int(scene_.Buttons.size());
    if (started_ < count) {
        const ButtonBox& b = scene_.Buttons[started_];
        ++started_;
        step = {StepKind::Start, started_, QPoint(scene_.StartLeft, -b.Height)};
        return true;
    }
    // Modes outside 0 to 14 (negative ones, or a motion of 8 or more) move nothing.
    if (motion_ < 0 || motion_ > 7) return false;

    while (orderPos_ < count) {
        const int n = ButtonAt(orderPos_);
        const ButtonBox& b = scene_.Buttons[n - 1];
        switch (stage_) {
        case Stage::Begin:
            current_ = motion_;
            // Glide-and-spill: the first button glides in from the right, the rest spill.
            if (current_ == 7) current_ = orderPos_ == 0 ? 2 : 6;
            stage_ = Stage::Moving;
            switch (current_) {
            case 0: stage_ = Stage::Finish; break;
            case 1: y_ = -qint64(b.Height); break;
            case 2: x_ = qint64(scene_.BackWidth) + 2 - kGlideStep; break;
            case 3: y_ = scene_.BackHeight; break;
            case 4: x_ = -qint64(b.Width); break;
            case 5:
                x_ = -qint64(b.Width);
                y_ = -qint64(b.Height);
                frames_ = 0;
                break;
            case 6:
                // The first button of a spill stands in its place at once.
                if (orderPos_ == 0) stage_ = Stage::Finish;
                y_ = prevTop_;
                break;
            }
            break;
        case Stage::Moving:
            if (Advance(b, step)) {
                step.Button = n;
                return true;
            }
            stage_ = Stage::Finish;
            break;
        case Stage::Finish:
            step = {StepKind::Place, n, QPoint(b.Left, b.Top)};
            prevTop_ = b.Top;
            ++orderPos_;
            stage_ = Stage::Begin;
            return true;
        }
    }
    return false;
}

bool Generator::Advance(const ButtonBox& b, Step& step) {
    const qint64 L = b.Left, T = b.Top;
    step.Kind = StepKind::Frame;
    switch (current_) {
    case 1: // from the top
        if (y_ > T) return false;
        step.Pos = QPoint(int(L), int(y_));
        y_ += kGlideStep;
        return true;
    case 2: // from the right
        if (x_ < L) return false;
        step.Pos = QPoint(int(x_), int(T));
        x_ -= kGlideStep;
        return true;
    case 3: // from the bottom
        if (y_ < T) return false;
        step.Pos = QPoint(int(L), int(y_));
        y_ -= kGlideStep;
        return true;
    case 4: // from the left
        if (x_ > L) return false;
        step.Pos = QPoint(int(x_), int(T));
        x_ += kGlideStep;
        return true;
    case 5: { // from the corner: a seventh of the way plus one pixel per frame
        if (frames_ >= kFlyMaxFrames) return false;
        ++frames_;
        qint64 nx = (L - x_) / 7 + x_ + 1;
        qint64 ny = (T - y_) / 7 + y_ + 1;
        const bool xDone = nx > L;
        const bool yDone = ny > T;
        if (xDone) nx = L;
        if (yDone) ny = T;
        if (xDone && yDone) return false;
        x_ = nx;
        y_ = ny;
        step.Pos = QPoint(int(x_), int(y_));
        return true;
    }
    case 6: { // spill out from under (top down) or over (bottom up) the previous button
        const qint64 y = bottomUp_ ? y_ - kSpillStep : y_ + kSpillStep;
        if (bottomUp_ ? y < T : y > T) return false;
        y_ = y;
        step.Pos = QPoint(int(L), int(y_));
        return true;
    }
    default: return false;
    }
}

QVector<Step> Steps(const Scene& scene) {
    QVector<Step> steps;
    Generator gen(scene);
    Step step;
    while (gen.Next(step)) steps.push_back(step);
    return steps;
}

} // namespace ButtonAnimation
