// What the colour picker and the shadow depth picker apply their choice to.
// The opener states the target in Editor::ColorTarget (0 and up the main
// window, see ColorPicker.h; -2 text colour, -3 shadow colour, -4 shadow depth
// of the designed style) and hands the picker these hooks, the main window
// its own (MainWindow::MenuPickerTarget) and the designer its own; the picker
// keeps its own copy and calls them when the author confirms a choice.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

namespace Editor {

struct PickerTarget {
    // 0 and up: the main window applies PickedColor to that target (1 the
    // selected element's text colour, 2 its shadow colour, 3 the menu colour)
    // with one undo step.
    std::function<void(qint32 target)> ApplyColor;
    // -2: the designer's text label lblBtn takes the colour value; the
    // designer then redraws its sample.
    std::function<void(quint32 colorValue)> SetTextColor;
    // -3: the same for the designer's shadow label lblButtonShd.
    std::function<void(quint32 colorValue)> SetShadowColor;
    // The depth the shadow depth picker marks when it opens: the designed
    // style's (-4), else the main window's selected element's.
    std::function<qint32()> ShadowDepth;
    // The depth the author chose (the designer redraws its sample a little
    // later: RedrawCountdown 5; the main window takes an undo step first).
    std::function<void(qint32 depth)> SetShadowDepth;
    // When set, the hooks are called only while this object lives (the
    // window that opened the picker), so a picker that outlives it does nothing.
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
