// The colour picker (being built): opener interface first.
#include "editor/ColorPicker.h"

#include "editor/MainWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace Editor {

// Opens a popup for choosing a colour just below the widget that asked for it. OpenColorPicker
// first writes the target code and the starting colour to the shared ColorTarget and PickedColor,
// then ShowColorPickerAt creates the popup, moves it into place and shows it. ColorSwatch keeps
// one colour value and turns mouse presses and releases into signals.
ColorSwatch::ColorSwatch(QWidget* parent, int number) : QFrame(parent), Number(number) {
    setObjectName(QStringLiteral("Color%1").arg(number, 3, 10, QLatin1Char('0')));
}
void ColorSwatch::SetColor(quint32 colorValue) {
    color_ = colorValue;
    update();
}
void ColorSwatch::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
}
void ColorSwatch::mousePressEvent(QMouseEvent*) {
    emit mouseDown();
}
void ColorSwatch::mouseReleaseEvent(QMouseEvent*) {
    emit mouseUp();
}

Hls ColorToHls(quint32) {
    return {};
}
quint32 HlsToColor(int, int, int) {
    return 0;
}
const std::array<quint32, 35>& FixedSwatchColors() {
    static const std::array<quint32, 35> colors{};
    return colors;
}
std::array<quint32, 7> ResetCustomColorValues() {
    return {};
}

// The point lies one pixel in from the left edge and just below the bottom. For a widget 24 pixels
// high it is (1, 25) in the widget's own coordinates, mapped to the screen because a popup is
// placed in screen coordinates.
QPoint PointUnder(const QWidget* asking) {
    return asking->mapToGlobal(QPoint(1, asking->height() + 1));
}
QPoint KeepOnScreen(const QPoint& wanted, const QSize&, const QRect&) {
    return wanted;
}

ColorPicker::ColorPicker(QWidget* parent, const DesignerTarget& designer)
    : QWidget(parent, Qt::Popup), designer_(designer) {
    // Closing the popup also deletes it, so a pointer returned by the openers must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
}
ColorPicker::~ColorPicker() = default;
void ColorPicker::ShowAt(const QPoint& topLeft) {
    move(topLeft);
    show();
}
void ColorPicker::Command1Click() {}
void ColorPicker::Command2Click() {}
void ColorPicker::Button1Click() {}
void ColorPicker::Command3Click(bool) {}
void ColorPicker::PickGradientColor(QPoint, int) {}
void ColorPicker::HScroll1Change() {}
quint32 ColorPicker::EditsColor() const {
    return 0;
}
bool ColorPicker::event(QEvent* event) {
    return QWidget::event(event);
}
bool ColorPicker::eventFilter(QObject* watched, QEvent* event) {
    return QWidget::eventFilter(watched, event);
}
void ColorPicker::keyPressEvent(QKeyEvent* event) {
    QWidget::keyPressEvent(event);
}

ColorPicker* OpenColorPicker(QWidget* asking, qint32 target, quint32 colorValue,
                             const DesignerTarget& designer) {
    ColorTarget = target;
    PickedColor = colorValue;
    return ShowColorPickerAt(asking->window(), PointUnder(asking), designer);
}

ColorPicker* ShowColorPickerAt(QWidget* owner, const QPoint& topLeft, const DesignerTarget& designer) {
    auto* picker = new ColorPicker(owner, designer);
    picker->ShowAt(topLeft);
    return picker;
}

} // namespace Editor
