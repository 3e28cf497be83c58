// The status toast (see StatusToast.h).
#include "editor/dialogs/StatusToast.h"
#include "menudoc/Utils.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>

StatusToast::StatusToast(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmSaveCls"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(153, 49);
    // The hooks are static functions, so each new toast sets the same two values again, and they
    // stay valid after a toast is deleted.
    Utils::BeforeMessageBox = &StatusToast::HideAllForMessageBox;
    Utils::AfterMessageBox = &StatusToast::ShowAllAfterMessageBox;

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(0, 0, 153, 49);
    auto* icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("Image1"));
    icon->setGeometry(10, 10, 32, 32);
    const QPixmap art(QStringLiteral(":/dialogs/toast-icon.png"));
    // The style's save icon stands in when the picture resource can't be loaded.
    icon->setPixmap(art.isNull() ? style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(32, 32) : art);
    Label1 = new QLabel(QStringLiteral("Saving..."), panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(52, 17, 98, 16);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    // Only the interval is set here; the wait begins in showEvent, so time spent before the toast
    // is shown doesn't count.
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, &StatusToast::Timer1_Timer);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->availableGeometry();
        move(desk.center() - QPoint(width() / 2, height() / 2));
    }
}

void StatusToast::SetText(const QString& text) {
    Label1->setText(text);
}

QString StatusToast::Text() const {
    return Label1->text();
}

void StatusToast::SetInterval(int ms) {
    Timer1->setInterval(ms);
    // A toast hidden for a message box counts as shown, so its wait restarts at once too. One not
    // shown yet only keeps the new interval for showEvent.
    if (isVisible() || hiddenForBox_) Timer1->start();
}

void StatusToast::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A toast that returns after a message box still has its timer running and keeps the time it
    // had left, instead of starting a full wait again.
    if (!Timer1->isActive()) Timer1->start();
}

void StatusToast::Timer1_Timer() {
    close();
}

void StatusToast::HideAllForMessageBox() {
    // A toast with an owner is still a window of its own, so the application's list of top-level
    // widgets finds it and no separate list is needed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* toast = qobject_cast<StatusToast*>(w); toast && toast->isVisible()) {
            // Marks only toasts that were visible, so one that was created but not yet shown isn't
            // brought up by ShowAllAfterMessageBox. Hiding leaves the timer running.
            toast->hiddenForBox_ = true;
            toast->hide();
        }
}

void StatusToast::ShowAllAfterMessageBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* toast = qobject_cast<StatusToast*>(w); toast && toast->hiddenForBox_) {
            toast->hiddenForBox_ = false;
            toast->show();
        }
}
