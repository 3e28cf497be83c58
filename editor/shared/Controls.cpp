// Control kinds of the editor's windows; see Controls.h.
#include "editor/shared/Controls.h"

#include "editor/render/SkinText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>

namespace Editor {

// Red sits in the low byte, the reverse of Qt's own 0xRRGGBB order: 0xFF8000 gives red 0, green
// 128, blue 255. Bits above the low 24 are ignored.
QColor QColorOfValue(quint32 v) {
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Alpha is dropped, so the top byte stays 0 and QColorOfValue turns the result back into the same
// opaque colour.
quint32 ValueOfQColor(const QColor& c) {
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

// ---- PictureControl -----------------------------------------------------

PictureControl::PictureControl(QWidget* parent, const QString& name) : QWidget(parent) {
    if (!name.isEmpty()) setObjectName(name);
    // Qt then erases nothing before paintEvent, so the parent shows through wherever no picture is
    // drawn.
    setAttribute(Qt::WA_NoSystemBackground);
}

void PictureControl::SetPicture(const QImage& picture) {
    // The fixed format gives code that draws through PictureRef four bytes per pixel and no alpha.
    // A null picture clears the control.
    picture_ = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    Changed();
}

void PictureControl::Changed() {
    // A null picture keeps the old size. The update below is still needed, because resizing to an
    // equal size repaints nothing.
    if (AutoSize && !picture_.isNull()) resize(picture_.size());
    update();
}

void PictureControl::paintEvent(QPaintEvent*) {
    if (Transparent || picture_.isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

void PictureControl::mousePressEvent(QMouseEvent* e) {
    // Holds for the latest press only: pressing another button while the left one is down cancels
    // the click.
    pressed_ = e->button() == Qt::LeftButton;
    emit mouseDown(e->button(), e->position().toPoint());
}

void PictureControl::mouseReleaseEvent(QMouseEvent* e) {
    // Qt sends the release here even when the pointer has left the control, so dragging off before
    // letting go cancels the click.
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    // Cleared before the signals go out, so a handler that runs its own event loop meets no stale
    // press.
    pressed_ = false;
    if (click) emit clicked();
    emit mouseUp(e->button(), e->position().toPoint());
}

void PictureControl::mouseMoveEvent(QMouseEvent* e) {
    // Without mouse tracking, which is off by default, moves arrive only while a button is held.
    emit mouseMove(e->position().toPoint());
}

// ---- FontLabel ------------------------------------------------------------

FontLabel::FontLabel(QWidget* parent, const QString& name) : QLabel(parent) {
    if (!name.isEmpty()) setObjectName(name);
    setAutoFillBackground(false); // transparent over the menu picture
    // The author's text as written, never read as markup: the player shows
    // it the same way.
    setTextFormat(Qt::PlainText);
    // The text colour is the font's, whatever surface the label sits on.
    setForegroundRole(QPalette::WindowText);
    apply();
}

void FontLabel::SetFontInfo(const FontInfo& font) {
    font_ = font;
    apply();
}

void FontLabel::SetFontFace(const FontInfo& font) {
    font_.Name = font.Name;
    font_.Size = font.Size;
    font_.Bold = font.Bold;
    font_.Italic = font.Italic;
    font_.Underline = font.Underline;
    apply();
}

void FontLabel::SetColor(quint32 colorValue) {
    font_.Color = colorValue;
    apply();
}

void FontLabel::SetAlignmentCode(qint32 code) {
    font_.Alignment = code;
    apply();
}

// Each setter ends here, so the label's font, colour and alignment follow font_.
void FontLabel::apply() {
    setFont(SkinText::QtFont(font_));
    // Starts from the current palette so that only the text colour changes.
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColorOfValue(font_.Color));
    setPalette(pal);
    // Any code other than 1 or 2 counts as left.
    Qt::Alignment h = font_.Alignment == 1   ? Qt::AlignRight
                      : font_.Alignment == 2 ? Qt::AlignHCenter
                                             : Qt::AlignLeft;
    setAlignment(h | Qt::AlignTop);
}

void FontLabel::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
    QLabel::mousePressEvent(e);
}

void FontLabel::mouseReleaseEvent(QMouseEvent* e) {
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(e);
    if (click) emit clicked();
}

void FontLabel::mouseMoveEvent(QMouseEvent* e) {
    QLabel::mouseMoveEvent(e);
    emit mouseMove(e->position().toPoint());
}

// ---- ColorPanel -------------------------------------------------------------

ColorPanel::ColorPanel(QWidget* parent, const QString& name) : QFrame(parent) {
    if (!name.isEmpty()) setObjectName(name);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

void ColorPanel::SetColor(quint32 colorValue) {
    // Keeps 24 bits, so Color() may differ from what was passed: 0x12345678 is held as 0x345678.
    color_ = colorValue & 0xFFFFFF;
    update();
}

void ColorPanel::paintEvent(QPaintEvent* e) {
    {
        // This painter must end before QFrame::paintEvent opens its own on the same widget. The
        // fill covers the whole rectangle, so the frame has to be drawn after it.
        QPainter p(this);
        p.fillRect(rect(), QColorOfValue(color_));
    }
    QFrame::paintEvent(e);
}

void ColorPanel::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
    emit mouseDown(e->button());
}

void ColorPanel::mouseReleaseEvent(QMouseEvent* e) {
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    if (click) emit clicked();
}

// ---- SelectionShape ---------------------------------------------------------

SelectionShape::SelectionShape(QWidget* parent, const QString& name) : QWidget(parent) {
    if (!name.isEmpty()) setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void SelectionShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Inverts the pixels already there, so the pen's black has no effect on the result; the pen
    // only picks which dots are touched.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    QPen pen(Qt::black, 1, Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so a 100 x 20
    // control draws 99 x 19 to keep its right and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

QString MemoText(const QPlainTextEdit* memo) {
    return memo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void SetMemoText(QPlainTextEdit* memo, const QString& text) {
    QString t = text;
    // Folding CR LF first lets MemoText restore it without doubling the CR. A text with bare LF
    // comes back with CR LF instead.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo->setPlainText(t);
}

} // namespace Editor
