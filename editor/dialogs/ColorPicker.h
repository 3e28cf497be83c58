// The editor's colour chooser: a borderless pop-up window that opens right
// under the control that asked for it. Collapsed it shows 35 fixed swatches
// and the 7 custom colours (a click on one chooses it and closes the window);
// "Define Custom Colors" enlarges it to the colour lab: a 240 x 140 colour
// field with a grey-mix slider, hue/saturation/luminance edits on the scale
// 0..240, red/green/blue edits, a preview, two markers, "Add to Custom
// Colors", "Reset Custom Colors", OK and Cancel.
//
// Protocol: the opener sets Editor::ColorTarget (what the colour is for) and
// Editor::PickedColor (the colour to start with) and shows a new picker; the
// picker returns nothing. When the author confirms, it writes PickedColor and
// applies it itself through the hooks its opener hands it (PickerTarget.h):
// ColorTarget 0 and up the main window's (1 text colour, 2 shadow colour,
// 3 menu colour), -2 and -3 the designer's; other negative
// targets change nothing. The picker closes and frees itself after a choice,
// OK, Cancel, or when it loses the focus (then nothing is applied).
#pragma once

#include "editor/dialogs/PickerTarget.h"
#include "menudoc/BmpArray.h"

#include <QFrame>
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <array>

class QLineEdit;
class QPushButton;
class QScrollBar;

namespace Editor {

class PictureControl;
class ColorPicker;

// One colour swatch of the picker: a framed colour cell that reports presses
// and releases. Its object name is "Color" + its number in three digits.
class ColorSwatch : public QFrame {
    Q_OBJECT
public:
    ColorSwatch(QWidget* parent, int number);
    int Number = 0;
    quint32 Color() const { return color_; }
    void SetColor(quint32 colorValue);

signals:
    void mouseDown();
    void mouseUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    quint32 color_ = 0x00FFFFFF;
};

// Hue, luminance and saturation on the scale 0..240 (an achromatic colour has
// hue 160 and saturation 0).
struct Hls {
    int H = 0;
    int L = 0;
    int S = 0;
    bool operator==(const Hls&) const = default;
};
// The conversions between a colour value (red in the low byte) and Hls,
// rounded to whole numbers. HlsToColor clamps its arguments to 0..240.
Hls ColorToHls(quint32 colorValue);
quint32 HlsToColor(int h, int l, int s);

// The 35 fixed swatch colours (colour values), by swatch number - 1.
const std::array<quint32, 35>& FixedSwatchColors();
// The custom colours of "Reset Custom Colors": greys 255, 212, ... 0.
std::array<quint32, 7> ResetCustomColorValues();

// The screen point under a control where its pop-up opens: one pixel right
// of its left edge and one pixel below its bottom edge.
QPoint PointUnder(const QWidget* asking);
// The top-left corner that keeps a pop-up of `size` whose wanted corner is
// `wanted` inside `screen` (moved left/up as needed, never past the screen's
// left/top edge).
QPoint KeepOnScreen(const QPoint& wanted, const QSize& size, const QRect& screen);

class ColorPicker : public QWidget {
    Q_OBJECT
public:
    // Builds the picker (Form_Load) from PickedColor, CustomColors and
    // GradientSaturation; `parent` is the window it belongs to (the main
    // window or the designer). Not shown yet.
    explicit ColorPicker(QWidget* parent, const PickerTarget& hooks = {});
    ~ColorPicker() override;

    // Places the top-left corner at the screen point (kept on the screen)
    // and shows the picker without waiting.
    void ShowAt(const QPoint& topLeft);

    // ---- Handlers (also driven by tests) ----
    void Command1Click();                          // "Define Custom Colors": expand / collapse
    void Command2Click();                          // "Add to Custom Colors"
    void Button1Click();                           // "Reset Custom Colors"
    void Command3Click(bool ok);                   // OK (true) or Cancel (false)
    void PickGradientColor(QPoint pos, int phase); // phase 0 down, 1 move, 2 up
    void HScroll1Change();

    // ---- State ----
    int SelectedSwatch = -1;
    quint32 WorkingColor = 0;
    bool Expanded = false;
    bool AddedLast = false;
    int LastGoodValue = 0;
    bool Changing = false;
    int MarkerDrag = -1;
    bool GradientDrag = false;
    int BeepCount = 0; // refusals signalled (bad or out-of-range numbers)
    BmpArrays::BmpArray HueArray, GreyArray, MixArray;

    // ---- Controls (object names are the field names) ----
    QWidget* pnlBack = nullptr;
    std::array<ColorSwatch*, 43> shpArray{}; // [1..42]
    QFrame* Shape1 = nullptr;                // selection frame
    QFrame* Bevel1 = nullptr;
    QPushButton* Command1 = nullptr;
    PictureControl* Picture1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QFrame* Panel1 = nullptr;                                                // preview
    QFrame* Panel2 = nullptr;                                                // saturation track
    QFrame* Panel3 = nullptr;                                                // luminance track
    QWidget* Image1 = nullptr;                                               // saturation marker
    QWidget* Image2 = nullptr;                                               // luminance marker
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;          // Hue, Sat, Lum
    QLineEdit *Text1002 = nullptr, *Text1001 = nullptr, *Text1000 = nullptr; // Red, Green, Blue
    QPushButton *Command2 = nullptr, *Button1 = nullptr, *Command3000 = nullptr, *Command3001 = nullptr;

    // The colour of the RGB edits (each read as a whole number, 0 otherwise).
    quint32 EditsColor() const;
    // The preview's colour.
    quint32 PreviewColor() const { return previewColor_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildColorGradient();
    void PaintColorGradient();
    void ApplyPickedColor();
    void CloseAndFree();
    void SwatchDown(ColorSwatch* swatch);
    void SwatchUp(ColorSwatch* swatch);
    void Text1Change(QLineEdit* edit);
    void Text1GotFocus(QLineEdit* edit);
    void HlsEditChange(QLineEdit* edit);
    // The edit's number, or, with a beep, the fallback for a non-number and
    // the nearest end of 0..max for one outside it (written back into the edit).
    qint32 CorrectedValue(QLineEdit* edit, qint32 max, qint32 fallback);
    void MarkerMove(bool saturation, QPoint pos);
    void TrackDown(bool saturation, QPoint pos);
    void SetRgbEdits(quint32 colorValue);
    void ShowPreview(quint32 colorValue);
    void FrameSwatch(int number);
    void ParkFrame();
    void SizeToPanel();
    void ProcessMessages();

    PickerTarget hooks_;
    quint32 previewColor_ = 0;
    bool closing_ = false;
    bool applied_ = false;
};

// Opens a new picker for `target` starting with `colorValue`: sets
// ColorTarget and PickedColor, creates the picker as a pop-up of asking's
// window and shows it at PointUnder(asking). Returns it (it frees itself).
ColorPicker* OpenColorPicker(QWidget* asking, qint32 target, quint32 colorValue,
                             const PickerTarget& hooks = {});
// Shows a new picker for the ColorTarget and PickedColor already set, its
// top-left corner at the screen point topLeft; what Editor::ShowColorPicker
// holds in a running editor.
ColorPicker* ShowColorPickerAt(QWidget* owner, const QPoint& topLeft, const PickerTarget& hooks = {});

} // namespace Editor
