// The shadow depth picker pop-up (client area 148 x 69).
#include "editor/dialogs/ShadowDepthPicker.h"

#include "editor/dialogs/ColorPicker.h"
#include "editor/shared/EditorState.h"
#include "menudoc/FontMap.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

namespace Editor {

namespace {

// A filled rectangle of one palette role, optionally outlined.
QFrame* MakeShape(QWidget* parent, const QString& name, const QRect& bounds, QPalette::ColorRole fill,
                  bool outline) {
    // The parent owns the frame, and a later sibling is drawn over an earlier one, so the order of
    // the MakeShape calls decides what covers what.
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setGeometry(bounds);
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    // The automatic background is painted with the Window role, so the wanted role's colour is
    // copied into it.
    pal.setColor(QPalette::Window, pal.color(fill));
    f->setPalette(pal);
    if (outline) f->setFrameStyle(QFrame::Box | QFrame::Plain);
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    return f;
}

} // namespace

ShadowDepthPicker::ShadowDepthPicker(QWidget* parent, const PickerTarget& hooks)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), hooks_(hooks) {
    setObjectName(QStringLiteral("ShadowDepthPicker"));
    setWindowTitle(QStringLiteral("Shadow Depth"));
    // Closing deletes the picker, so whoever holds the pointer from OpenShadowDepthPicker must not
    // use it after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(FontMap::MakeFont(QStringLiteral("Tahoma"), 8, false, false, false));
    setFixedSize(148, 69);

    pnlBack = new QFrame(this);
    pnlBack->setObjectName(QStringLiteral("pnlBack"));
    static_cast<QFrame*>(pnlBack)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlBack->setGeometry(0, 0, 148, 69);
    pnlBack->setAutoFillBackground(true);

    // Back to front: the selection box, the shadows, the boxes, the numbers.
    Shape1 = MakeShape(pnlBack, QStringLiteral("Shape1"), QRect(8, 8, 137, 17), QPalette::Light, false);
    Bevel2 = new QFrame(pnlBack);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel2->setGeometry(4, 4, 141, 21);
    Bevel2->setAttribute(Qt::WA_TransparentForMouseEvents);
    MakeShape(pnlBack, QStringLiteral("Shape2"), QRect(6, 8, 136, 16), QPalette::Button, false);
    auto* divider = new QFrame(pnlBack);
    divider->setObjectName(QStringLiteral("Bevel1"));
    divider->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    divider->setGeometry(4, 28, 141, 6);

    static constexpr int kLefts[5] = {6, 35, 63, 91, 119};
    static constexpr const char* kBoxNames[5] = {"Shape3", "Shape7", "Shape5", "Shape9", "Shape11"};
    static constexpr const char* kShadowNames[5] = {"Shape4", "Shape8", "Shape6", "Shape10", "Shape12"};
    // All shadows are made before the boxes so that they lie beneath them. Each is one pixel
    // larger than its box and moved by its depth: for d = 3 the box starts at (63, 36) and is 19
    // wide, the shadow starts at (66, 39) and is 20 wide, so 4 pixels show at the right and below.
    for (int d = 1; d <= 5; ++d) {
        const int left = kLefts[d - 1];
        MakeShape(pnlBack, QString::fromLatin1(kShadowNames[d - 1]), QRect(left + d, 36 + d, 20, 17),
                  QPalette::Shadow, false);
    }
    for (int d = 1; d <= 5; ++d)
        MakeShape(pnlBack, QString::fromLatin1(kBoxNames[d - 1]), QRect(kLefts[d - 1], 36, 19, 16),
                  QPalette::Base, true);

    QFont numberFont = FontMap::MakeFont(QStringLiteral("MS Sans Serif"), 8, true, false, false);
    for (int n = 1; n <= 6; ++n) {
        auto* l = new QLabel(pnlBack);
        // The two last digits of this name are the label's number; DepthOfLabel and SetSelBox read
        // them back, so the name format must stay in step with them.
        l->setObjectName(QStringLiteral("lbl%1").arg(n, 3, 10, QLatin1Char('0')));
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TranslucentBackground);
        if (n == 6) {
            l->setText(QStringLiteral("None"));
            l->setGeometry(6, 8, 136, 13);
        } else {
            l->setText(QString::number(n));
            l->setFont(numberFont);
            l->setGeometry(kLefts[n - 1], 37, 19, 16);
        }
        // Labels have no click signal of their own, so their mouse events are taken in
        // eventFilter.
        l->installEventFilter(this);
        Labels[n] = l;
    }

    // FormCreate: frame the current depth.
    qint32 d = -1;
    // With no hook, or with the guarded window gone, d stays -1 and no label is framed; the box
    // then keeps the place it was built at, by the "None" row. The labels must exist by now, as
    // SetSelBox measures them.
    if (hooks_.ShadowDepth && hooks_.Alive()) d = hooks_.ShadowDepth();
    if (d == 0)
        SetSelBox(Labels[6]);
    else if (d >= 1 && d <= 5)
        SetSelBox(Labels[d]);
}

ShadowDepthPicker::~ShadowDepthPicker() = default;

void ShadowDepthPicker::ShowAt(const QPoint& topLeft) {
    // A point that lies on no screen gives null here; the parent's screen and then the primary one
    // stand in for it.
    const QScreen* screen = QGuiApplication::screenAt(topLeft);
    if (!screen && parentWidget()) screen = parentWidget()->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    move(KeepOnScreen(topLeft, size(), screen ? screen->availableGeometry() : QRect()));
    show();
    raise();
    activateWindow();
}

int ShadowDepthPicker::DepthOfLabel(const QLabel* label) {
    const int n = label->objectName().right(2).toInt();
    // "None" is the sixth label but means depth 0; the others carry their depth as their number.
    return n == 6 ? 0 : n;
}

void ShadowDepthPicker::SetSelBox(QLabel* label) {
    if (!label) return;
    const int n = label->objectName().right(2).toInt();
    // The fill starts 2 pixels outside the label and the frame one pixel outside the fill. Label 3
    // at (63, 37), 19 x 16, gives a fill at (61, 35) of 28 x 25 and a frame at (60, 34) of 30 x
    // 27. "None" adds 5 instead of 9, since its label already spans the row.
    const int L = label->x() - 2, T = label->y() - 2;
    const int W = label->width() + (n == 6 ? 5 : 9);
    const int H = label->height() + (n == 6 ? 5 : 9);
    Bevel2->setGeometry(L - 1, T - 1, W + 2, H + 2);
    Shape1->setGeometry(L, T, W, H);
}

void ShadowDepthPicker::ApplyDepth(QLabel* label) {
    if (closing_ || !label) return;
    // The render below lets pending events run, which may close and free
    // the picker: nothing of it is used after the apply unless it lives.
    QPointer<ShadowDepthPicker> self(this);
    const int D = DepthOfLabel(label);
    // The hook is called from a local copy, so the function being run stays alive even if it
    // causes the picker, and hooks_ with it, to be freed.
    const PickerTarget hooks = hooks_;
    if (hooks.SetShadowDepth && hooks.Alive()) hooks.SetShadowDepth(D);
    if (!self) return;
    // Lets pending repaints and other events run before the picker closes; user input is held
    // back, so no second click can come in here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (self) CloseAndFree();
}

bool ShadowDepthPicker::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    // Labels[0] is never filled, so the search starts at 1. Events of other objects go on to the
    // base class.
    if (!label || std::find(Labels.begin() + 1, Labels.end(), label) == Labels.end())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        pressed_ = label;
        SetSelBox(label);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The release goes to the label that took the press.
        QLabel* chosen = pressed_ ? pressed_ : label;
        // Cleared before ApplyDepth, because the picker may no longer exist when that returns.
        pressed_ = nullptr;
        ApplyDepth(chosen);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool ShadowDepthPicker::event(QEvent* event) {
    // closing_ keeps a deactivation that arises from the closing itself from starting a second
    // close.
    if (event->type() == QEvent::WindowDeactivate && isVisible() && !closing_) {
        CloseAndFree();
        return true;
    }
    return QWidget::event(event);
}

void ShadowDepthPicker::CloseAndFree() {
    if (closing_) return;
    // Set before close(), which can send events back into this object; ApplyDepth also tests it,
    // so no depth is applied once closing has begun.
    closing_ = true;
    close();
}

ShadowDepthPicker* OpenShadowDepthPicker(QWidget* asking, qint32 target, const PickerTarget& hooks) {
    // Set before the picker is built, because its constructor already calls the ShadowDepth hook,
    // which may depend on the target.
    ColorTarget = target;
    auto* picker = new ShadowDepthPicker(asking->window(), hooks);
    picker->ShowAt(PointUnder(asking));
    return picker;
}

} // namespace Editor
