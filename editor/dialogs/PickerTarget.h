// What the colour picker and the shadow depth picker apply their choice to
// when they serve the button style designer rather than the main window.
// The opener states the target in Editor::ColorTarget (-2 text colour,
// -3 shadow colour, -4 shadow depth of the designed style; 0 and up the main
// window, see ColorPicker.h) and hands the picker these hooks; the picker
// keeps its own copy and calls them when the author confirms a choice.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

namespace Editor {

struct DesignerTarget {
    // -2: the designer's text label lblBtn takes the colour value; the
    // designer then redraws its sample.
    std::function<void(quint32 colorValue)> SetTextColor;
    // -3: the same for the designer's shadow label lblButtonShd.
    std::function<void(quint32 colorValue)> SetShadowColor;
    // -4: the depth the shadow depth picker marks when it opens.
    std::function<qint32()> ShadowDepth;
    // -4: the depth the author chose (the designer redraws its sample a
    // little later: RedrawCountdown 5).
    std::function<void(qint32 depth)> SetShadowDepth;
    // When set, the hooks are called only while this object lives (the
    // designer window), so a picker that outlives its designer does nothing.
    QPointer<QObject> Guard;
    bool Guarded = false; // Guard was given (a null Guard then means "gone")

    // The hooks may run: no guard was given, or the guarded object lives.
    bool Alive() const { return !Guarded || !Guard.isNull(); }
    // Sets Guard and Guarded together.
    void GuardWith(QObject* owner) {
        Guard = owner;
        Guarded = true;
    }
};

} // namespace Editor
