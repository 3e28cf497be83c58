// Button states, selection, the menu window's input handlers, the entrance
// animation and the timer handlers. This is a plain first form: the pictures
// follow hover and press, a release inside a picture or a keyboard button's
// click carries out the command, the background drags the window, the box
// minimises or closes, and the buttons are placed without animation. The
// full behaviour (sounds, wheel, arrows, digits, marquee, the animations)
// replaces the bodies here without touching the window's other files.
#include "player/frmmenu.h"

#include "player/launch.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

void TfrmMenuCls::InstallInputHandlers() {
    // The background, the two text labels and the box picture have no button number here;
    // eventFilter tells the box apart by its pointer and treats the others as places to drag from.
    for (QWidget* w : {static_cast<QWidget*>(imgMenuBack), static_cast<QWidget*>(lblMenuText),
                       static_cast<QWidget*>(lblMenuTxtShd), static_cast<QWidget*>(imgMinEx)})
        w->installEventFilter(this);
    for (int n = 1; n <= kBoxSlot; ++n) {
        ImageControl(n)->installEventFilter(this);
        QPushButton* key = KeyControl(n);
        // n is captured by value because the handler runs long after the loop has ended.
        // ActiveButton is set here rather than left to SelectButton, which returns early when n is
        // already highlighted, and LaunchButton is given ActiveButton.
        connect(key, &QPushButton::clicked, this, [this, n] {
            ActiveButton = n;
            SelectButton(n);
            launch::LaunchButton(ActiveButton, *this);
        });
    }
    connect(Timer2, &QTimer::timeout, this, &TfrmMenuCls::Timer2Timer);
    connect(Timer4, &QTimer::timeout, this, &TfrmMenuCls::Timer4_Timer);
    connect(About1, &QAction::triggered, this, &TfrmMenuCls::About1Click);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });
}

// Only moves, presses and releases are handled here. Returning true ends the event, as for the box
// and the button pictures; the background path returns false, so the widget still gets it.
bool TfrmMenuCls::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseMove && t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto* me = static_cast<QMouseEvent*>(event);
    const QPoint p = me->position().toPoint();

    if (watched == imgMinEx) {
        if (t == QEvent::MouseButtonPress) {
            // The half that was pressed is remembered, and the same number picks the pressed
            // picture. A release acts only in that half: a press at x = 4 gives 1, and letting go
            // at x = 12 then does nothing.
            BoxState = p.x() < 9 ? 1 : 2;
            imgMinEx->setPixmap(QPixmap::fromImage(Menu.Buttons[kBoxSlot].Pics[BoxState]));
        } else if (t == QEvent::MouseButtonRelease) {
            imgMinEx->setPixmap(QPixmap::fromImage(Menu.Buttons[kBoxSlot].Pics[0]));
            if (p.x() >= 1 && p.x() <= 17 && p.y() >= 1 && p.y() <= 9) {
                if (p.x() < 9 && BoxState == 1) showMinimized();
                else if (p.x() >= 9 && BoxState == 2) Timer2->start(200);
            }
        }
        return true;
    }

    const int n = frmmenu::SlotOf(watched);
    // The box has its own branch above, so only the picture of a menu button passes; another
    // widget that has a slot number goes on to the background code.
    if (n >= 1 && n <= kMaxButtons && watched == ImageControl(n)) {
        if (t == QEvent::MouseMove) {
            if (MenuReady) {
                ActiveButton = n;
                SelectButton(n);
            }
        } else if (t == QEvent::MouseButtonPress) {
            SetButtonState(n, 2, false);
        } else {
            SetButtonState(n, 1, false);
            const QSize s = ImageControl(n)->size();
            // Qt sends the release to the widget that was pressed even when the pointer has left
            // it, so dragging off a button cancels the command. Both edges are exclusive: a width
            // of 100 accepts x from 1 to 99.
            if (p.x() > 0 && p.x() < s.width() && p.y() > 0 && p.y() < s.height()) {
                try {
                    launch::LaunchButton(ActiveButton, *this);
                } catch (...) {
                    // A failing command leaves the menu as it is.
                }
            }
        }
        return true;
    }

    // The background and the accessory text: highlight off, drag the window.
    if (t == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) {
        const QPoint b = imgMenuBack->mapFrom(static_cast<QWidget*>(watched), p);
        DragX = b.x();
        DragY = b.y();
        Dragging = true;
        setCursor(Qt::SizeAllCursor);
    } else if (t == QEvent::MouseButtonRelease) {
        Dragging = false;
        unsetCursor();
    } else if (t == QEvent::MouseMove) {
        SelectButton(-1);
        ShowAccessoryText(-1);
        const QPoint b = imgMenuBack->mapFrom(static_cast<QWidget*>(watched), p);
        // The grab point stays fixed because the window follows the pointer. Grabbed at (40, 30)
        // with the pointer now at (45, 28), the window moves by (5, -2), which brings the pointer
        // back over (40, 30).
        if (Dragging) move(pos() + QPoint(b.x() - DragX, b.y() - DragY));
    }
    return false;
}

void TfrmMenuCls::SetButtonState(int n, int state, bool updateText) {
    // SelectButton relies on this range check: it passes HighlightedButton even when that is -1
    // for no highlight.
    if (!MenuReady || n < 1 || n > kMaxButtons || state < 0 || state > 2) return;
    if (ImgState[n] != state) {
        ImageControl(n)->setPixmap(QPixmap::fromImage(Menu.Buttons[n].Pics[state]));
        ImgState[n] = state;
    }
    if (updateText) {
        // Lets the new picture appear before the text changes. Handlers can run inside this call,
        // including a mouse move that calls SelectButton again.
        QCoreApplication::processEvents();
        ShowAccessoryText(n);
    }
}

void TfrmMenuCls::SelectButton(int n) {
    if (!MenuReady || n == HighlightedButton || InSelectButton) return;
    // Held while SetButtonState runs pending events, so a nested call returns at once and cannot
    // change HighlightedButton halfway through. With n = -1 only the old button is reset.
    InSelectButton = 1;
    SetButtonState(HighlightedButton, 0, false);
    if (n > 0) SetButtonState(n, 1, true);
    HighlightedButton = n;
    InSelectButton = 0;
}

void TfrmMenuCls::ShowAccessoryText(int n) {
    QString text;
    if (n < 0) {
        // Without a default text a negative n leaves the current text standing, whereas a button
        // without a description clears it.
        if (Menu.DefaultText.isEmpty()) return;
        text = Menu.DefaultText;
    } else {
        text = n <= kMaxButtons ? Menu.Buttons[n].Description : QString();
        if (text.isEmpty()) text = Menu.DefaultText;
    }
    if (text != AccessoryText) SetAccessoryText(text);
}

void TfrmMenuCls::AnimateButtonsIn() {
    for (int n = 1; n <= Menu.ButtonCount; ++n) ImageControl(n)->move(Menu.Buttons[n].Left, Menu.Buttons[n].Top);
}

void TfrmMenuCls::Timer2Timer() {
    // Runs once the delay started by the close box is over; events still waiting are handled
    // before the loop is told to end.
    QCoreApplication::processEvents();
    QCoreApplication::quit();
}

void TfrmMenuCls::Timer4_Timer() {}

void TfrmMenuCls::About1Click() {}
