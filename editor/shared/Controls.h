// The small control kinds the editor's windows are built from where Qt has
// no direct equal: a picture control that holds a 32-bit picture and reports
// clicks, presses and moves; a label that carries a menu font (name, size,
// styles, colour value, alignment) as the renderer and the menu file read it;
// a colour panel whose colour is a colour value; the dotted, inverting
// selection frame; and the text of a multi-line field as the menu keeps it.
// They hold state and draw it; what a click means is left to the handlers of
// the window that uses them.
#pragma once

#include "menudoc/MenuModel.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QWidget>

class QPlainTextEdit;

namespace Editor {

// A picture control. With AutoSize the control takes the size of every
// picture it is given; otherwise the picture is drawn at the top-left corner
// and cut at the control's edges. A Transparent control draws nothing (it
// only takes clicks, as the title's click target does).
class PictureControl : public QWidget {
    Q_OBJECT
public:
    explicit PictureControl(QWidget* parent = nullptr, const QString& name = QString());

    const QImage& Picture() const { return picture_; }
    // Replaces the picture (a copy, made 32 bits per pixel) and repaints.
    void SetPicture(const QImage& picture);
    // Lets code draw into the held picture; call Changed() afterwards.
    QImage& PictureRef() { return picture_; }
    void Changed();

    bool AutoSize = false;
    bool Transparent = false;

signals:
    void clicked();
    void mouseDown(Qt::MouseButton button, QPoint pos);
    // Every release, inside or outside the control, after any click it makes.
    void mouseUp(Qt::MouseButton button, QPoint pos);
    void mouseMove(QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    bool pressed_ = false;
};

// A label whose font is a menu font description. The on-screen font is the
// description's font at 96 dots per inch (the renderer's rule), its text
// colour the description's colour value, its alignment the stored code
// (0 left, 1 right, 2 centre). Tag identifies the carrier (1 title, 2 text,
// 3 buttons) for the text tool bar.
class FontLabel : public QLabel {
    Q_OBJECT
public:
    explicit FontLabel(QWidget* parent = nullptr, const QString& name = QString());

    const FontInfo& StoredFont() const { return font_; }
    // Takes name, size, styles, alignment and colour.
    void SetFontInfo(const FontInfo& font);
    // Takes name, size and styles only (colour and alignment stay).
    void SetFontFace(const FontInfo& font);
    quint32 Color() const { return font_.Color; }
    void SetColor(quint32 colorValue);
    qint32 AlignmentCode() const { return font_.Alignment; }
    void SetAlignmentCode(qint32 code);

    int Tag = 0;

signals:
    void clicked();
    void mouseMove(QPoint pos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void apply();
    FontInfo font_;
    bool pressed_ = false;
};

// A lowered panel showing one colour, given as a colour value (red in the
// low byte).
class ColorPanel : public QFrame {
    Q_OBJECT
public:
    explicit ColorPanel(QWidget* parent = nullptr, const QString& name = QString());
    quint32 Color() const { return color_; }
    void SetColor(quint32 colorValue);

signals:
    void clicked();
    void mouseDown(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    quint32 color_ = 0;
    bool pressed_ = false;
};

// The selection frame: a dotted outline drawn by inverting what lies under
// it, no fill; it lets every mouse event through to the controls beneath.
class SelectionShape : public QWidget {
    Q_OBJECT
public:
    explicit SelectionShape(QWidget* parent = nullptr, const QString& name = QString());

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Qt colour of a colour value (red in the low byte).
QColor QColorOfValue(quint32 colorValue);
// Colour value of a Qt colour.
quint32 ValueOfQColor(const QColor& color);

// Text of a memo with its lines joined by CR LF, as the menu keeps it.
QString MemoText(const QPlainTextEdit* memo);
// Fills a memo from a text whose lines are separated by CR LF (or LF).
void SetMemoText(QPlainTextEdit* memo, const QString& text);

} // namespace Editor
