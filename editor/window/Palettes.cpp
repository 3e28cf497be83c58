// The property palettes' frame: the five collapsible palettes in their
// scrolling column, opened and closed by their title-bar glyphs, the View
// items or the editor itself; "One Palette Visible at a Time"; the column's
// width, which keeps the palettes 217 pixels wide whether or not the column
// shows its scroll bar; the wheel, which moves the column 30 pixels a step;
// and the frame art with the tint of the shading strip.
#include "editor/window/Palettes.h"

#include "editor/window/MainWindow.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <cmath>

using namespace Editor;

namespace {

constexpr int kClosedPaletteHeight = 21;
constexpr int kWheelNotch = 120;
constexpr int kWheelStep = 30;

// Gives the wheel over the column and over the main window to the column, 30
// pixels a notch. The window system gives a wheel to the control under the
// pointer; in the column that control does not take it (a combo box, bar or
// edit would change the menu): the column moves and the event ends there. Only
// a control that takes wheels and that the author is editing keeps its wheel:
// one the author gave the keyboard focus (a click, Tab or its shortcut) and
// that still has it. The focus a window hands out on its own (at start-up,
// when it is activated) makes no control the author's. A wheel that reaches
// the window itself is a notice only. Watches the whole application, since
// the wheel and the focus reach the column's controls before their parents.
class WheelForwarder : public QObject {
public:
    WheelForwarder(MainWindow* form, QObject* parent) : QObject(parent), form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel && event->type() != QEvent::FocusIn) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        QScrollArea* column = form_->ScrollBox2;
        const bool inColumn = widget == column || column->isAncestorOf(widget);
        if (event->type() == QEvent::FocusIn) {
            NoteFocus(widget, static_cast<QFocusEvent*>(event)->reason());
            return false;
        }
        if (!inColumn && widget != form_) return false;
        if (inColumn && EditedWithTheWheel(widget, column)) return false;
        auto* we = static_cast<QWheelEvent*>(event);
        accumulated_ += we->angleDelta().y();
        while (std::abs(accumulated_) >= kWheelNotch) {
            if (accumulated_ < 0) {
                accumulated_ += kWheelNotch;
                form_->FormMouseWheelDown();
            } else {
                accumulated_ -= kWheelNotch;
                form_->FormMouseWheelUp();
            }
        }
        return inColumn;
    }

private:
    // The author gives the focus by a click, Tab or a shortcut; the window
    // handing it back (after a pop-up, a tip or another window) keeps the
    // author's choice; code giving it elsewhere ends it. Focus inside another
    // window changes nothing: a list box's own list takes it while it is
    // shown, right after the click that gave the box the focus.
    void NoteFocus(QWidget* widget, Qt::FocusReason reason) {
        if (widget->window() != form_->window()) return;
        switch (reason) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason: authorFocus_ = widget; break;
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason: break;
        default: authorFocus_ = nullptr; break;
        }
    }

    // Whether `widget` is (part of) a control below the column that takes
    // wheels and that the author is editing.
    bool EditedWithTheWheel(QWidget* widget, const QWidget* column) const {
        const QWidget* focus = QApplication::focusWidget();
        if (!focus || focus != authorFocus_) return false;
        for (QWidget* w = widget; w && w != column; w = w->parentWidget()) {
            const bool takesWheels = qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSlider*>(w) ||
                                     qobject_cast<QAbstractSpinBox*>(w) ||
                                     qobject_cast<QAbstractScrollArea*>(w);
            if (takesWheels && (w == focus || w->isAncestorOf(focus))) return true;
        }
        return false;
    }

    MainWindow* form_;
    QPointer<QWidget> authorFocus_; // the widget the author last gave the focus
    int accumulated_ = 0;           // wheel turns below one notch, kept for the next event
};

// Runs the column's width fit when the column changes size (the window's
// height changes whether the scroll bar is needed).
class ColumnResizeWatcher : public QObject {
public:
    explicit ColumnResizeWatcher(MainWindow* form) : QObject(form), form_(form) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) form_->ScrollBox2Resize();
        return false;
    }

private:
    MainWindow* form_;
};

double RoundEven(double v) {
    return std::nearbyint(v); // the default rounding mode: halves to even
}

} // namespace

namespace Palettes {

double ColorLuminance(int R, int G, int B) {
    return (0.212671 * R + 0.715160 * G + 0.072169 * B) / 255;
}

void ClampChannel(double& Value) {
    if (Value > 255) Value = 255;
    if (Value < 0) Value = 0;
}

QImage TintPaletteImage(const QImage& art, int Percent, const QColor& face, const QColor& caption) {
    // The tint percentage as a fraction, and the face and caption colours.
    const double f = Percent / 100.0;
    const double Face[3] = {double(face.red()), double(face.green()), double(face.blue())};
    const double Cap[3] = {double(caption.red()), double(caption.green()), double(caption.blue())};
    // The caption colour at a fixed luminance (unchanged when black).
    const double lum = ColorLuminance(caption.red(), caption.green(), caption.blue());
    double C[3];
    for (int i = 0; i < 3; ++i) {
        C[i] = lum > 0 ? Cap[i] * (0.55 / lum) : Cap[i];
        ClampChannel(C[i]);
        C[i] = RoundEven(C[i]);
    }
    // Tinted toward white.
    double T[3];
    for (int i = 0; i < 3; ++i) T[i] = RoundEven(C[i] * f + (1 - f) * 255);
    // Each pixel of the art picks its colour: red below half is the face colour
    // shaded by blue (white where green is high); otherwise the tinted caption
    // colour, lightened by green.
    QImage out = art.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]);
            const double a = b / 255.0;
            double o[3];
            if (r < 128) {
                for (int i = 0; i < 3; ++i) o[i] = Face[i] * a;
                if (g > 200) o[0] = o[1] = o[2] = 255;
            } else {
                const double w = g / 255.0;
                for (int i = 0; i < 3; ++i) {
                    o[i] = C[i] * a + (1 - a) * T[i];
                    o[i] = (1 - w) * o[i] + 255 * w;
                }
            }
            row[x] = qRgb(int(RoundEven(o[0])), int(RoundEven(o[1])), int(RoundEven(o[2])));
        }
    }
    return out;
}

QImage TitleBarArt() {
    QImage img(QStringLiteral(":/palettes/palette-title.png"));
    return img.isNull() ? QImage(215, 19, QImage::Format_RGB32) : img.convertToFormat(QImage::Format_RGB32);
}

QImage ShadingStripArt() {
    QImage img(QStringLiteral(":/palettes/palette-shade.png"));
    return img.isNull() ? QImage(215, 5, QImage::Format_RGB32) : img.convertToFormat(QImage::Format_RGB32);
}

QImage GlyphSpriteArt() {
    QImage img(QStringLiteral(":/palettes/palette-glyphs.png"));
    return img.isNull() ? QImage(68, 13, QImage::Format_RGB32) : img.convertToFormat(QImage::Format_RGB32);
}

} // namespace Palettes

// ============================================================================
// Handlers

void MainWindow::ConnectPaletteCommands() {
    // Glyph: the pressed cell on mouse down; the click (delivered before the
    // mouse up) pumps messages and toggles; the mouse up, also one outside
    // the glyph that made no click, draws the released cell of the state.
    for (int n = 1; n <= 5; ++n) {
        PictureControl* glyph = PalButtons[n];
        connect(glyph, &PictureControl::mouseDown, this, [this, n](Qt::MouseButton button, QPoint) {
            if (button == Qt::LeftButton) CopyPalBtn(n, 1);
        });
        connect(glyph, &PictureControl::clicked, this, [this, n] {
            ProcessMessages();
            TogglePalState(n);
        });
        connect(glyph, &PictureControl::mouseUp, this, [this, n](Qt::MouseButton button, QPoint) {
            if (button == Qt::LeftButton) CopyPalBtn(n, 0);
        });
        connect(ViewItems[n], &QAction::triggered, this, [this, n] {
            ProcessMessages();
            TogglePalState(n);
            CopyPalBtn(n, 0);
        });
    }
    connect(OnePaletteVisibleataTime1, &QAction::triggered, this,
            &MainWindow::OnePaletteVisibleataTime1Click);
    qApp->installEventFilter(new WheelForwarder(this, this));
    // A wheel over a control that takes the focus by the wheel gives it the
    // focus before anything sees the wheel, as if the author had clicked it.
    // In the column a wheel moves the column, so it gives no control focus.
    for (QWidget* control : ScrollBox2->findChildren<QWidget*>())
        if (control->focusPolicy() == Qt::WheelFocus) control->setFocusPolicy(Qt::StrongFocus);
    ScrollBox2->installEventFilter(new ColumnResizeWatcher(this));
    ScrollBox2->viewport()->setBackgroundRole(QPalette::Midlight);
}

void MainWindow::TintPalettes() {
    const QPalette pal = QApplication::palette();
    Image8->SetPicture(Palettes::TintPaletteImage(Image8->Picture(), 50, pal.color(QPalette::Button),
                                                  pal.color(QPalette::Highlight)));
}

void MainWindow::OpenPalette(int N) {
    if (N < 1 || N > 5 || PalState[N] != 0) return;
    TogglePalState(N);
    CopyPalBtn(N, 0);
}

void MainWindow::OnePaletteVisibleataTime1Click() {
    // The item ticks itself when triggered; the option follows its tick.
    OnePaletteAtATime = OnePaletteVisibleataTime1->isChecked() ? 1 : 0;
    if (!OnePaletteAtATime) return;
    for (int i = 1; i <= 5; ++i) {
        if (PalState[i] != 1) continue;
        PalState[i] = 0;
        TogglePalState(i); // opens it again and closes the others
        CopyPalBtn(i, 0);
        break;
    }
}

void MainWindow::FormMouseWheelDown() {
    QScrollBar* bar = ScrollBox2->verticalScrollBar();
    bar->setValue(bar->value() + kWheelStep);
}

void MainWindow::FormMouseWheelUp() {
    QScrollBar* bar = ScrollBox2->verticalScrollBar();
    bar->setValue(bar->value() - kWheelStep);
}

// ============================================================================
// Opening, closing and stacking

void MainWindow::TogglePalState(int N) {
    if (N < 1 || N > 5) return;
    PalState[N] = 1 - PalState[N];
    if (OnePaletteAtATime) {
        for (int i = 1; i <= 5; ++i) {
            if (i == N || PalState[i] != 1) continue;
            PalState[i] = 0;
            PalContainers[i]->resize(PaletteWidth, kClosedPaletteHeight);
            PalBodies[i]->hide();
            CopyPalBtn(i, 0);
            ViewItems[i]->setChecked(false);
        }
    }
    PalBodies[N]->setVisible(PalState[N] == 1);
    PalContainers[N]->resize(PaletteWidth, PalState[N] == 1 ? PalHeight[N] : kClosedPaletteHeight);
    StackPalettes(N);
    ViewItems[N]->setChecked(PalState[N] == 1);
}

void MainWindow::StackPalettes(int N) {
    for (int i = 2; i <= 5; ++i)
        PalContainers[i]->move(0, PalContainers[i - 1]->y() + PalContainers[i - 1]->height() + 1);
    // The column's own height follows the stack; resizing it updates the
    // scroll bar's range at once (its showing or hiding follows later).
    if (QWidget* column = ScrollBox2->widget())
        column->resize(PaletteWidth, PalContainers[5]->y() + PalContainers[5]->height() + 1);
    ScrollBox2Resize();
    if (N > 0 && N <= 5) ScrollBox2->ensureWidgetVisible(PalContainers[N], 0, 0);
}

void MainWindow::CopyPalBtn(int N, int Pressed) {
    if (N < 1 || N > 5) return;
    const int x = (PalState[N] != 0 ? 34 : 0) + (Pressed != 0 ? 17 : 0);
    PalButtons[N]->SetPicture(Image4->Picture().copy(x, 0, 17, 13));
}

void MainWindow::ScrollBox2Resize() {
    // The scroll area shows or hides its bar only once its queued update has
    // run, so the bar's visibility is still the old one right after a palette
    // opens or closes, or the window's height changes. Whether the bar is
    // needed is worked out from the column's height and the room the area
    // has for it instead; the width then leaves the palettes their width
    // (PaletteWidth), with the bar beside them or without a strip where it was.
    // Setting the width resizes the column, which runs this again; that run
    // finds the width it would set and has nothing to do, but it is not let
    // in at all, so no sequence of resizes can feed itself.
    static bool fitting = false;
    if (fitting) return;
    const QScopedValueRollback<bool> guard(fitting, true);
    const QWidget* column = ScrollBox2->widget();
    const int room = ScrollBox2->maximumViewportSize().height();
    const bool barNeeded = column && column->height() > room;
    const int frame = 2 * ScrollBox2->frameWidth();
    const int bar = barNeeded ? ScrollBox2->verticalScrollBar()->sizeHint().width() : 0;
    ScrollBox2->setFixedWidth(PaletteWidth + frame + bar);
}
