// The shadow depth picker (being built): opener interface first.
#include "editor/ShadowDepthPicker.h"

#include "editor/ColorPicker.h"
#include "editor/MainWindow.h"

namespace Editor {

// Opens a popup for the shadow depth below the asking widget. OpenShadowDepthPicker first writes
// the target code to ColorTarget, the variable the colour picker's opener also uses, then makes
// the popup a child of the asking widget's window and places it with PointUnder. Closing the popup
// deletes it, so the returned pointer ends with it.
ShadowDepthPicker::ShadowDepthPicker(QWidget* parent, const DesignerTarget& designer)
    : QWidget(parent, Qt::Popup), designer_(designer) {
    setAttribute(Qt::WA_DeleteOnClose);
}
ShadowDepthPicker::~ShadowDepthPicker() = default;
void ShadowDepthPicker::ShowAt(const QPoint& topLeft) {
    move(topLeft);
    show();
}
void ShadowDepthPicker::SetSelBox(QLabel*) {}
int ShadowDepthPicker::DepthOfLabel(const QLabel*) {
    return 0;
}
void ShadowDepthPicker::ApplyDepth(QLabel*) {}
bool ShadowDepthPicker::event(QEvent* event) {
    return QWidget::event(event);
}
bool ShadowDepthPicker::eventFilter(QObject* watched, QEvent* event) {
    return QWidget::eventFilter(watched, event);
}

ShadowDepthPicker* OpenShadowDepthPicker(QWidget* asking, qint32 target, const DesignerTarget& designer) {
    ColorTarget = target;
    auto* picker = new ShadowDepthPicker(asking->window(), designer);
    picker->ShowAt(PointUnder(asking));
    return picker;
}

} // namespace Editor
