// Layout, display position and photo options of the editor's main window:
// the handlers of the "Custom Properties", "Menu Style" and "Display
// Position" palettes that shape a menu beyond its texts and buttons. The
// seven bars (menu width and height, button width, height and gap, title and
// text box visibility) show their value and restart the redraw countdown;
// the menu width and height follow each other in the photo's proportions
// while "Use Photo Aspect Ratio" is on; each bar takes one undo step when it
// gains the focus, before it moves. The check boxes, the presets and the
// quality switch render at once; the eleven position buttons only set the
// document's Placement (it matters to the player alone). The colour picker
// for the menu colour is opened through the Editor::ShowColorPicker seam.
// Open Photo itself (Button1Click) is with the document routines.
#include "editor/window/MainWindow.h"

#include "editor/render/CoreGraphics.h"
#include "menudoc/FlagGuard.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>

#include <cmath>
#include <functional>

using namespace Editor;

namespace {

// Runs a handler when the watched control takes the keyboard focus from
// another control (a click or Tab), as an OnEnter event does; the window
// itself becoming active again is no entering.
class EnterWatcher final : public QObject {
public:
    EnterWatcher(QObject* parent, std::function<void()> onEnter)
        : QObject(parent), onEnter_(std::move(onEnter)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) onEnter_();
        }
        return false;
    }

private:
    std::function<void()> onEnter_;
};

// Sets a bar and runs its change handler once even when the position does
// not change (an OnChange would not fire then, but the caller asks for it).
void SetBarAndRun(QScrollBar* bar, int value, const std::function<void()>& change) {
    const int before = bar->value();
    bar->setValue(value); // clamps to the range; fires the handler when it moves
    if (bar->value() == before) change();
}

} // namespace

void MainWindow::ConnectLayoutControls() {
    // Bars: value shown, coupling, countdown.
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int) { ScrollBar1Change(); });
    connect(ScrollBar2, &QScrollBar::valueChanged, this, [this](int) { ScrollBar2Change(); });
    connect(ScrollBar3, &QScrollBar::valueChanged, this, [this](int) { ScrollBar3Change(); });
    connect(ScrollBar4, &QScrollBar::valueChanged, this, [this](int) { ScrollBar4Change(); });
    connect(ScrollBar5, &QScrollBar::valueChanged, this, [this](int) { ScrollBar5Change(); });
    connect(ScrollBar6, &QScrollBar::valueChanged, this, [this](int) { ScrollBar6Change(); });
    connect(ScrollBar7, &QScrollBar::valueChanged, this, [this](int) { ScrollBar7Change(); });

    // Bars take the focus on a click or Tab, so that entering one can take
    // its undo step before the press moves it. A bar keeps the focus through
    // Undo, Redo and the tool bar's changes; its next move after one of them
    // takes a step of its own, before the value changes.
    const std::pair<QScrollBar*, void (MainWindow::*)()> enters[] = {
        {ScrollBar1, &MainWindow::ScrollBar1Enter}, {ScrollBar2, &MainWindow::ScrollBar2Enter},
        {ScrollBar3, &MainWindow::ScrollBar3Enter}, {ScrollBar6, &MainWindow::ScrollBar3Enter},
        {ScrollBar7, &MainWindow::ScrollBar3Enter}, {ScrollBar4, &MainWindow::ScrollBar4Enter},
        {ScrollBar5, &MainWindow::ScrollBar5Enter}};
    for (const auto& [bar, handler] : enters) {
        bar->setFocusPolicy(Qt::StrongFocus);
        bar->installEventFilter(new EnterWatcher(bar, [this, bar = bar, handler = handler] {
            (this->*handler)();
            NoteEntered(bar);
        }));
        // Every move of the author's (mouse, keys, wheel) changes a stored
        // value, also one made after a save while the bar kept the focus;
        // the renderer's and the coupling's moves are no such action.
        connect(bar, &QScrollBar::actionTriggered, this, [this, bar = bar](int) {
            StepUnlessEntered(bar);
            Modified = 1;
        });
    }

    // Check boxes run on every change of state, by the author or by code.
    const std::pair<QCheckBox*, void (MainWindow::*)()> boxes[] = {{CheckBox1, &MainWindow::CheckBox1Click},
                                                                   {CheckBox2, &MainWindow::CheckBox2Click},
                                                                   {CheckBox5, &MainWindow::CheckBox5Click},
                                                                   {CheckBox6, &MainWindow::CheckBox6Click}};
    for (const auto& [box, handler] : boxes)
        connect(box, &QCheckBox::toggled, this, [this, box = box, handler = handler](bool) {
            FlagGuard<QCheckBox*> ticked(TickedBox, box);
            (this->*handler)();
        });

    // The position button that becomes ticked.
    for (QRadioButton* option : PositionOptions)
        connect(option, &QRadioButton::toggled, this, [this, option](bool on) {
            if (on) Option1Click(option);
        });

    connect(HighQualityPhotoScaling1, &QAction::triggered, this, &MainWindow::HighQualityPhotoScaling1Click);
    connect(BitBtn9, &QToolButton::clicked, this, &MainWindow::BitBtn9Click);
    connect(Panel5, &ColorPanel::mouseDown, this, [this](Qt::MouseButton) { Panel5MouseDown(); });
    for (ColorPanel* preset : {Panel6, Panel7, Panel8, Panel9, Panel10})
        connect(preset, &ColorPanel::clicked, this, [this, preset] { Panel6Click(preset); });
}

// ============================================================================
// Size, gap and visibility bars

int MainWindow::AspectPosition(int position, int num, int den) {
    // The ratio is held as a double; the product is taken in extended
    // precision, where it is exact, and truncated: 360 x (640 / 480) is just
    // below 480 and gives 479 (in double it would round up to 480).
    const double ratio = double(num) / double(den);
    const long double product = static_cast<long double>(position) * static_cast<long double>(ratio);
    return int(std::trunc(product));
}

void MainWindow::ScrollBar1Change() {
    Label11->setText(QString::number(ScrollBar1->value()));
    // The bar moved by the coupling starts no second coupling or countdown.
    if (AspectSync) return;
    if (CheckBox2->isEnabled() && CheckBox2->isChecked() && Image1->width() > 0 && Image1->height() > 0) {
        FlagGuard<quint8> sync(AspectSync, 1);
        ScrollBar2->setValue(AspectPosition(ScrollBar1->value(), Image1->height(), Image1->width()));
    }
    if (!Updating) RedrawCountdown = RedrawDelay;
}

void MainWindow::ScrollBar2Change() {
    Label13->setText(QString::number(ScrollBar2->value()));
    if (AspectSync) return;
    if (CheckBox2->isEnabled() && CheckBox2->isChecked() && Image1->width() > 0 && Image1->height() > 0) {
        FlagGuard<quint8> sync(AspectSync, 1);
        ScrollBar1->setValue(AspectPosition(ScrollBar2->value(), Image1->width(), Image1->height()));
    }
    if (!Updating) RedrawCountdown = RedrawDelay;
}

void MainWindow::ScrollBar3Change() {
    Label16->setText(QString::number(ScrollBar3->value()));
    if (!Updating) RedrawCountdown = RedrawDelay;
}

void MainWindow::ScrollBar4Change() {
    Label8->setText(QString::number(ScrollBar4->value()));
    // With "Auto Size Buttons" on, the renderer moves the disabled bar itself.
    if (ScrollBar4->isEnabled() && !Updating) RedrawCountdown = RedrawDelay;
}

void MainWindow::ScrollBar5Change() {
    Label17->setText(QString::number(ScrollBar5->value()));
    if (ScrollBar5->isEnabled() && !Updating) RedrawCountdown = RedrawDelay;
}

void MainWindow::ScrollBar6Change() {
    Label24->setText(QString::number(ScrollBar6->value()));
    if (!Updating) RedrawCountdown = RedrawDelay;
}

void MainWindow::ScrollBar7Change() {
    Label26->setText(QString::number(ScrollBar7->value()));
    if (!Updating) RedrawCountdown = RedrawDelay;
}

void MainWindow::ScrollBar1Enter() {
    UndoMake();
}

void MainWindow::ScrollBar2Enter() {
    UndoMake();
}

void MainWindow::ScrollBar3Enter() {
    UndoMake();
}

void MainWindow::ScrollBar4Enter() {
    UndoMake();
}

void MainWindow::ScrollBar5Enter() {
    UndoMake();
}

// ============================================================================
// Check boxes

void MainWindow::UndoMakeBeforeTick(QCheckBox* box) {
    // The box has already changed when its handler runs; the snapshot is of
    // the menu before the change, so it is taken with the earlier tick, shown
    // again only for the moment of the save (signals blocked).
    if (box != TickedBox || InUndo || Loading) {
        UndoMake();
        return;
    }
    const bool now = box->isChecked();
    {
        const QSignalBlocker quiet(box);
        box->setChecked(!now);
    }
    auto restore = qScopeGuard([box, now] {
        const QSignalBlocker quiet(box);
        box->setChecked(now);
    });
    TickedBox = nullptr; // code the snapshot runs sees no pending tick
    UndoMake();
}

void MainWindow::CheckBox1Click() {
    UndoMakeBeforeTick(CheckBox1);
    // The recolouring formula follows the box (it waits while a style is applied).
    ColorSkin(false);
    if (!CheckBox1->isChecked()) ShowFirstUseTip(7);
}

void MainWindow::CheckBox2Click() {
    // A menu file being read sets both sizes itself; adjusting them to the
    // previous menu's shown size would overwrite what the file stores.
    if (Loading) return;
    UndoMakeBeforeTick(CheckBox2);
    if (CheckBox2->isChecked()) {
        const qint64 menuW = imgMenuBack->width(), menuH = imgMenuBack->height();
        const qint64 photoW = Image1->width(), photoH = Image1->height();
        if (menuW > 0 && menuH > 0 && photoW > 0 && photoH > 0) {
            // Wider in proportion than the photo: keep the width, the height
            // follows; otherwise keep the height and the width follows.
            if (menuW * photoH > photoW * menuH)
                SetBarAndRun(ScrollBar1, int(menuW), [this] { ScrollBar1Change(); });
            else
                SetBarAndRun(ScrollBar2, int(menuH), [this] { ScrollBar2Change(); });
        }
    } else {
        ShowFirstUseTip(10);
    }
    CreateSkin();
}

void MainWindow::CheckBox5Click() {
    UndoMakeBeforeTick(CheckBox5);
    const bool manual = !CheckBox5->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(Label10), static_cast<QWidget*>(Label11), static_cast<QWidget*>(ScrollBar1),
          static_cast<QWidget*>(Label12), static_cast<QWidget*>(Label13), static_cast<QWidget*>(ScrollBar2)})
        w->setEnabled(manual);
    if (!Updating) CreateSkin();
    ShowFirstUseTip(9);
}

void MainWindow::CheckBox6Click() {
    UndoMakeBeforeTick(CheckBox6);
    ProcessMessages();
    const bool manual = !CheckBox6->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label8), static_cast<QWidget*>(ScrollBar4),
          static_cast<QWidget*>(Label9), static_cast<QWidget*>(Label17), static_cast<QWidget*>(ScrollBar5)})
        w->setEnabled(manual);
    // Unchecking renders nothing: the manual size takes effect with the next render.
    if (!Updating && CheckBox6->isChecked()) CreateSkin();
}

// ============================================================================
// Display position

void MainWindow::Option1Click(QObject* Sender) {
    if (!Sender) return;
    // The number is in the last three characters of the name: Option1007 is 7.
    bool ok = false;
    const int n = Sender->objectName().right(3).toInt(&ok);
    if (!ok || n < 0 || n >= int(PositionOptions.size())) return;
    UndoMake();
    Doc.Placement = n;
    // Each button carries its position's name as its hint.
    PosiLabel->setText(PositionOptions[n]->toolTip());
    ShowFirstUseTip(5);
}

// ============================================================================
// Photo quality and menu colour

void MainWindow::HighQualityPhotoScaling1Click() {
    // Checked exactly when the area-averaging scaling is in use.
    HighQualityPhotoScaling1->setChecked(FastScaling);
    FastScaling = !FastScaling;
    CoreGraphics::ResizeCacheDirty = 1;
    CreateSkin();
}

void MainWindow::BitBtn9Click() {
    ColorTarget = 3; // the menu colour
    PickedColor = Panel5->Color();
    // Just below the panel: its client point (1, height + 1) on the screen.
    const QPoint topLeft = Panel5->mapToGlobal(QPoint(1, Panel5->height() + 1));
    if (ShowColorPicker) ShowColorPicker(this, topLeft);
}

void MainWindow::Panel5MouseDown() {
    BitBtn9Click();
}

void MainWindow::Panel6Click(QObject* Sender) {
    auto* preset = qobject_cast<ColorPanel*>(Sender);
    if (!preset) return;
    UndoMake();
    Panel5->SetColor(preset->Color());
    ColorSkin(true);
}
