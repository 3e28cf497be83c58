// The main window's side of the animation preview: the Button Animation list,
// the "Animate buttons" tool button and menu command.
#include "editor/dialogs/AnimationPreview.h"
#include "editor/window/MainWindow.h"
#include "menudoc/ButtonAnimation.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace {

// Runs a routine when the list takes the focus from another control (a click
// or Tab); the window becoming active again or a drop-down closing is no
// entering.
// Also runs `beforeChange` before the input that can change the list while
// it has the focus reaches it: a wheel, a press that opens its list, or a key
// that chooses an item.
class FocusEntry final : public QObject {
public:
    FocusEntry(QObject* target, std::function<void()> routine, std::function<void()> beforeChange)
        : QObject(target), routine_(std::move(routine)), beforeChange_(std::move(beforeChange)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) routine_();
            break;
        }
        case QEvent::Wheel:
        case QEvent::MouseButtonPress:
            if (static_cast<QWidget*>(parent())->hasFocus()) beforeChange_();
            break;
        case QEvent::KeyPress:
            if (Chooses(*static_cast<QKeyEvent*>(event))) beforeChange_();
            break;
        default: break;
        }
        return false;
    }

private:
    static bool Chooses(const QKeyEvent& key) {
        switch (key.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_F4:
        case Qt::Key_Space: return true;
        default: return !key.text().trimmed().isEmpty() && !(key.modifiers() & Qt::ControlModifier);
        }
    }

    std::function<void()> routine_;
    std::function<void()> beforeChange_;
};

const QString AnimateHint = QStringLiteral("Animate buttons now");

} // namespace

void MainWindow::ConnectAnimationPreview() {
    Preview = new AnimationPreview(this);
    connect(Preview, &AnimationPreview::finished, this, &MainWindow::ButtAniEnd);
    new FocusEntry(
        ComboBox3,
        [this] {
            ComboBox3Enter();
            NoteEntered(ComboBox3);
        },
        [this] { StepUnlessEntered(ComboBox3); });
    connect(ComboBox3, &QComboBox::activated, this, [this](int) { ComboBox3Select(); });
    connect(ToolButton15, &QToolButton::clicked, this, &MainWindow::ToolButton15Click);
    connect(AnimateButtons1, &QAction::triggered, this, &MainWindow::AnimateButtons1Click);
}

void MainWindow::ButtAni() {
    Preview->Stop();
    // A start-up, reset or load under way renders and places the buttons itself.
    if (Editor::EditorBusy > 0) return;
    // Texts still waiting for their redraw: render now, so the buttons fly to
    // the places the author will see.
    if (RedrawCountdown > 0) {
        RedrawCountdown = -1;
        CreateSkin();
    }
    Editor::EditorBusy = 1; // cleared in ButtAniEnd
    ToolButton15->setToolTip(QString());

    ButtonAnimation::Scene scene;
    scene.Mode = ComboBox3->currentIndex();
    scene.StartLeft = width();
    scene.BackWidth = imgMenuBack->width();
    scene.BackHeight = imgMenuBack->height();
    const int count = std::clamp<int>(Doc.ButtonCount, 0, kMaxButtons);
    for (int n = 1; n <= count; ++n) {
        const MenuButton& b = Doc.Buttons[n];
        scene.Buttons.push_back({b.Left, b.Top, b.Pics[0].width(), b.Pics[0].height()});
    }
    Preview->Start(std::move(scene), [this, count](int n) -> QWidget* {
        return n >= 1 && n <= count && n <= Doc.ButtonCount ? Doc.Buttons[n].ImageControl : nullptr;
    });
}

void MainWindow::ButtAniEnd() {
    // Finished or stopped by an edit: every button stands at its place.
    const int count = std::clamp<int>(Doc.ButtonCount, 0, kMaxButtons);
    for (int n = 1; n <= count; ++n) {
        const MenuButton& b = Doc.Buttons[n];
        if (!b.ImageControl) continue;
        b.ImageControl->move(b.Left, b.Top);
        b.ImageControl->show();
    }
    Editor::EditorBusy = 0;
    ToolButton15->setToolTip(AnimateHint);
}

void MainWindow::ComboBox3Enter() {
    // Before the choice changes, so that it can be undone.
    UndoMake();
}

void MainWindow::ComboBox3Select() {
    if (Updating) return;
    // The animation is stored in the menu file.
    Modified = 1;
    ButtAni();
}

void MainWindow::ToolButton15Click() {
    ButtAni();
}

void MainWindow::AnimateButtons1Click() {
    ToolButton15Click();
}
