// The shadow depth picker: a small borderless pop-up offering the text
// shadow depths "None" and 1 to 5, each drawn with its own shadow. It opens
// one pixel right of and below the asking tool button, frames the current
// depth, applies the depth the author clicks and closes itself; it also
// closes, changing nothing, when it loses the focus.
//
// Target: the hooks its opener hands it (PickerTarget.h) give the depth it
// marks and take the depth chosen: the button style designer's (ColorTarget
// -4) or the main window's selected element (title, accessory text or the
// button captions). The picker itself takes no undo step and does not mark
// anything modified.
#pragma once

#include "editor/dialogs/PickerTarget.h"

#include <QFrame>
#include <QLabel>
#include <QWidget>
#include <array>

namespace Editor {

class ShadowDepthPicker : public QWidget {
    Q_OBJECT
public:
    // FormCreate: builds the window and frames the current depth. `parent`
    // is the window it belongs to. Not shown yet.
    explicit ShadowDepthPicker(QWidget* parent, const PickerTarget& hooks = {});
    ~ShadowDepthPicker() override;

    // Places the top-left corner at the screen point (kept on the screen)
    // and shows the picker without waiting.
    void ShowAt(const QPoint& topLeft);

    // Moves the selection box around a depth label.
    void SetSelBox(QLabel* label);
    // The depth a label stands for: lbl001..lbl005 give 1..5, lbl006 gives 0.
    static int DepthOfLabel(const QLabel* label);
    // Applies the depth of `label` to the target and closes the picker.
    void ApplyDepth(QLabel* label);

    QWidget* pnlBack = nullptr;
    std::array<QLabel*, 7> Labels{}; // [1..6] lbl001..lbl006
    QFrame* Shape1 = nullptr;        // selection box fill
    QFrame* Bevel2 = nullptr;        // selection box frame

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CloseAndFree();
    PickerTarget hooks_;
    QLabel* pressed_ = nullptr;
    bool closing_ = false;
};

// Opens a new depth picker for `target` (-4 the designer, else the main
// window): sets ColorTarget, creates the picker as a pop-up of asking's
// window and shows it at PointUnder(asking) (ColorPicker.h). Returns it (it
// frees itself).
ShadowDepthPicker* OpenShadowDepthPicker(QWidget* asking, qint32 target, const PickerTarget& hooks = {});

} // namespace Editor
