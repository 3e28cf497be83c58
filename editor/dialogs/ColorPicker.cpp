// The colour picker pop-up. See ColorPicker.h for the protocol with its
// openers. Layout in pixels of the back panel pnlBack; collapsed 158 x 154,
// expanded (the colour lab) 410 x 245.
#include "editor/dialogs/ColorPicker.h"

#include "editor/shared/Controls.h"
#include "editor/shared/EditorState.h"
#include "menudoc/FlagGuard.h"
#include "menudoc/FontMap.h"
#include "menudoc/Utils.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace Editor {

namespace {

// Shows a pop-up that lets the user click a swatch or mix a colour, then hands the result to the
// opener through the hooks. The opener puts the target and the preset in the shared ColorTarget
// and PickedColor before construction, because the constructor reads the preset. While the picker
// is open, the six edits hold the mix: RGB changes recompute HLS and the reverse, with Changing
// stopping the echo. Confirming writes PickedColor, calls ApplyPickedColor and then closes, which
// frees the object. Code that runs events or hooks therefore checks a QPointer before touching
// members again.
constexpr int kCollapsedWidth = 158, kCollapsedHeight = 154;
constexpr int kExpandedWidth = 410, kExpandedHeight = 245;
constexpr int kFieldWidth = 240, kFieldHeight = 140;
constexpr int kHlsMax = 240, kRgbMax = 255;
constexpr int kUndefinedHue = kHlsMax * 2 / 3; // 160: the hue of greys

// The fixed swatches as kept: red, green and blue in three decimal digits each.
constexpr const char* kSwatchCodes[35] = {
    "153000000", "255051000", "255121075", "255153051", "255204102", // column 0
    "153102000", "204153000", "255204000", "255255000", "255219157", // column 1
    "000102000", "000153000", "102204051", "153255102", "204255204", // column 2
    "051051102", "000051153", "000102204", "000131215", "000153255", // column 3
    "062154222", "153204255", "180226255", "222255255", "236233216", // column 4
    "102102204", "153153255", "204204255", "102102153", "153153204", // column 5
    "255204255", "255255255", "192192192", "128128128", "000000000", // column 6
};

// Packs red into the lowest byte, then green, then blue, the layout of every quint32 colour here.
// "255051000" gives red 255, green 51 and blue 0, which is 0x0033FF.
quint32 DecodeSwatch(const char* code) {
    const QByteArray c(code);
    const int r = c.mid(0, 3).toInt(), g = c.mid(3, 3).toInt(), b = c.mid(6, 3).toInt();
    return quint32(r) | (quint32(g) << 8) | (quint32(b) << 16);
}

int Red(quint32 v) {
    return int(v & 0xFF);
}
int Green(quint32 v) {
    return int((v >> 8) & 0xFF);
}
int Blue(quint32 v) {
    return int((v >> 16) & 0xFF);
}
quint32 ColorValue(int r, int g, int b) {
    return quint32(r & 0xFF) | (quint32(g & 0xFF) << 8) | (quint32(b & 0xFF) << 16);
}

// One channel of the hue wheel for the classic integer conversion.
int HueToChannel(int n1, int n2, int hue) {
    // One wrap is enough because HlsToColor passes a hue of 0 to 240 shifted by at most 80, so the
    // input lies between -80 and 320.
    if (hue < 0) hue += kHlsMax;
    if (hue > kHlsMax) hue -= kHlsMax;
    // Rising sixth of the wheel: 40 hue steps lead from n1 to n2, and adding 20 before dividing by
    // 40 rounds to nearest. With n1 = 60, n2 = 180 and hue = 10 this is 60 + 1220 / 40 = 90.
    if (hue < kHlsMax / 6) return n1 + (((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6));
    if (hue < kHlsMax / 2) return n2;
    // Falling sixth, the mirror of the rising one: the distance to 160 shrinks to nothing, so the
    // channel runs from n2 back to n1.
    if (hue < kHlsMax * 2 / 3)
        return n1 + (((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6));
    return n1;
}

// Marker pictures: small pointers.
class Marker : public QWidget {
public:
    Marker(QWidget* parent, const QString& name, bool pointsUp) : QWidget(parent), up_(pointsUp) {
        setObjectName(name);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::black);
        p.setBrush(Qt::black);
        QPolygon tri;
        if (up_) // points up at the saturation track (13 x 8)
            tri << QPoint(6, 0) << QPoint(12, 7) << QPoint(0, 7);
        else // points left at the luminance track (8 x 13)
            tri << QPoint(0, 6) << QPoint(7, 0) << QPoint(7, 12);
        p.drawPolygon(tri);
    }

private:
    bool up_;
};

// A frame that paints one solid colour inside a sunken edge.
class ColorFrame : public QFrame {
public:
    ColorFrame(QWidget* parent, const QString& name) : QFrame(parent) {
        setObjectName(name);
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
    }
    // Plain data: setting it repaints nothing, so ShowPreview calls update() afterwards.
    quint32 Value = 0;

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.fillRect(contentsRect(), QColorOfValue(Value));
        // The painter must end before the base class opens its own on the same widget. The frame
        // is drawn last, so the sunken edge stays on top of the fill.
        p.end();
        QFrame::paintEvent(e);
    }
};

// The dotted selection frame around a swatch; lets the mouse through.
class DottedFrame : public QFrame {
public:
    DottedFrame(QWidget* parent, const QString& name) : QFrame(parent) {
        setObjectName(name);
        // The frame lies over the swatch it marks, so without this a click on the selected swatch
        // would land on the frame.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QPen pen(Qt::black);
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        // An outline drawn with a one-pixel pen extends one pixel past the rectangle's width and
        // height. Shrinking by one keeps the right and bottom edges inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

QLineEdit* MakeEdit(QWidget* parent, const char* name, int left, int top) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(left, top, 29, 21);
    // Four characters leave room for a digit too many or a minus sign; CorrectedValue then brings
    // the number back into range.
    e->setMaxLength(4);
    return e;
}

QLabel* MakeCaption(QWidget* parent, const QString& text, int left, int top, QWidget* buddy) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(left, top + 3, 34, 16);
    // The buddy makes the caption's "&" shortcut move the focus into the edit.
    l->setBuddy(buddy);
    return l;
}

// Reads an edit as a whole number (0 when it is none).
int EditValue(const QLineEdit* e) {
    qint32 v = 0;
    return Utils::ParseInt32(e->text().trimmed(), v) ? v : 0;
}

} // namespace

// ============================================================================
// Swatch

ColorSwatch::ColorSwatch(QWidget* parent, int number) : QFrame(parent), Number(number) {
    setObjectName(QStringLiteral("Color%1").arg(number, 3, 10, QLatin1Char('0')));
    setToolTip(QString::number(number));
}

void ColorSwatch::SetColor(quint32 colorValue) {
    // The top byte is dropped so that the constructor can compare swatches with WorkingColor,
    // which is masked the same way.
    color_ = colorValue & 0x00FFFFFFu;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColorOfValue(color_));
    p.setPen(QColor(128, 128, 128));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColorSwatch::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit mouseDown();
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent* e) {
    // Qt sends the release to the widget that took the press, so this fires for the pressed swatch
    // even when the pointer has left it.
    if (e->button() == Qt::LeftButton) emit mouseUp();
}

// ============================================================================
// Colour model

Hls ColorToHls(quint32 colorValue) {
    const int r = Red(colorValue), g = Green(colorValue), b = Blue(colorValue);
    const int cMax = std::max({r, g, b}), cMin = std::min({r, g, b});
    Hls out;
    // Luminance is the mean of the largest and smallest channel, scaled from 0..255 to 0..240 and
    // rounded. Pure red gives (255 * 240 + 255) / 510 = 120.
    out.L = ((cMax + cMin) * kHlsMax + kRgbMax) / (2 * kRgbMax);
    // Greys must leave here: diff is 0 for them and is a divisor below. Black and white leave too,
    // so neither saturation divisor can be 0.
    if (cMax == cMin) {
        out.S = 0;
        out.H = kUndefinedHue;
        return out;
    }
    const int sum = cMax + cMin, diff = cMax - cMin;
    // The spread is measured against the largest spread possible at this luminance, which narrows
    // towards black and towards white. Pure red takes the first branch: (255 * 240 + 127) / 255 =
    // 240.
    if (out.L <= kHlsMax / 2)
        out.S = (diff * kHlsMax + sum / 2) / sum;
    else
        out.S = (diff * kHlsMax + (2 * kRgbMax - sum) / 2) / (2 * kRgbMax - sum);
    // Each value tells how far a channel lies below the largest one, on a scale of 0 to 40, one
    // sixth of the hue circle.
    const int rd = ((cMax - r) * (kHlsMax / 6) + diff / 2) / diff;
    const int gd = ((cMax - g) * (kHlsMax / 6) + diff / 2) / diff;
    const int bd = ((cMax - b) * (kHlsMax / 6) + diff / 2) / diff;
    // The largest channel picks the base hue (red 0, green 80, blue 160) and the other two shift
    // it by up to 40. On a tie the earlier branch wins with the same result: yellow gives 40 - 0
    // through red and 80 + 0 - 40 through green.
    if (r == cMax)
        out.H = bd - gd;
    else if (g == cMax)
        out.H = kHlsMax / 3 + rd - bd;
    else
        out.H = 2 * kHlsMax / 3 + gd - rd;
    // Reds leaning to blue come out negative: 255, 0, 128 gives 20 - 40 = -20, which becomes 220.
    // The result always lies in 0..239.
    if (out.H < 0) out.H += kHlsMax;
    if (out.H >= kHlsMax) out.H -= kHlsMax;
    return out;
}

// The order is hue, luminance, saturation, while the edits on screen run hue, saturation,
// luminance. Callers therefore pass Edit1, Edit3, Edit2.
quint32 HlsToColor(int h, int l, int s) {
    h = std::clamp(h, 0, kHlsMax);
    l = std::clamp(l, 0, kHlsMax);
    s = std::clamp(s, 0, kHlsMax);
    // Without saturation the hue has no influence. Luminance 120 gives (120 * 255 + 120) / 240 =
    // 128 for all three channels.
    if (s == 0) {
        const int g = (l * kRgbMax + kHlsMax / 2) / kHlsMax;
        return ColorValue(g, g, g);
    }
    // m2 is the level of the strongest channel and m1 that of the weakest, placed evenly around
    // the luminance. Hue 0, luminance 120, saturation 240 gives m2 = 240 and m1 = 0.
    const int m2 = l <= kHlsMax / 2 ? (l * (kHlsMax + s) + kHlsMax / 2) / kHlsMax
                                    : l + s - ((l * s) + kHlsMax / 2) / kHlsMax;
    const int m1 = 2 * l - m2;
    const auto channel = [&](int hue) {
        return std::clamp((HueToChannel(m1, m2, hue) * kRgbMax + kHlsMax / 2) / kHlsMax, 0, kRgbMax);
    };
    // The three channels read the same curve a third of the circle apart. For hue 0 red reads at
    // 80 and gets m2, green at 0 and blue at 160 get m1: 255, 0, 0.
    return ColorValue(channel(h + kHlsMax / 3), channel(h), channel(h - kHlsMax / 3));
}

const std::array<quint32, 35>& FixedSwatchColors() {
    // Decoded once, on the first call; later calls return a reference to the same array.
    static const std::array<quint32, 35> colors = [] {
        std::array<quint32, 35> c{};
        for (int i = 0; i < 35; ++i) c[i] = DecodeSwatch(kSwatchCodes[i]);
        return c;
    }();
    return colors;
}

std::array<quint32, 7> ResetCustomColorValues() {
    std::array<quint32, 7> c{};
    for (int i = 0; i < 7; ++i) {
        // Seven greys from white to black in steps of 42.5, cut to whole numbers: 255, 212, 170,
        // 127, 85, 42, 0.
        const int g = int((6 - i) * 42.5);
        c[i] = ColorValue(g, g, g);
    }
    return c;
}

QPoint PointUnder(const QWidget* asking) {
    return asking->mapToGlobal(QPoint(1, asking->height() + 1));
}

QPoint KeepOnScreen(const QPoint& wanted, const QSize& size, const QRect& screen) {
    // ShowAt passes an empty rectangle when it finds no screen; the wanted point is then used as
    // it is.
    if (!screen.isValid()) return wanted;
    int x = wanted.x(), y = wanted.y();
    // QRect::right() is the last column inside, hence the + 1. On a screen 1920 wide, a window 158
    // wide wanted at 1900 moves to 1762.
    if (x + size.width() > screen.right() + 1) x = screen.right() + 1 - size.width();
    if (y + size.height() > screen.bottom() + 1) y = screen.bottom() + 1 - size.height();
    // The left and top limits are applied last, so a window larger than the screen keeps its top
    // left corner visible.
    return QPoint(std::max(x, screen.left()), std::max(y, screen.top()));
}

// ============================================================================
// Creation (Form_Load)

ColorPicker::ColorPicker(QWidget* parent, const PickerTarget& hooks)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), hooks_(hooks) {
    setObjectName(QStringLiteral("ColorPicker"));
    setWindowTitle(QStringLiteral("Colors"));
    // Closing deletes the object, so a picker must be created with new, and a plain pointer to it
    // is invalid after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(FontMap::MakeFont(QStringLiteral("Tahoma"), 8, false, false, false));

    pnlBack = new QFrame(this);
    pnlBack->setObjectName(QStringLiteral("pnlBack"));
    static_cast<QFrame*>(pnlBack)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlBack->setAutoFillBackground(true);

    // Starts from the preset colour, no swatch chosen.
    Changing = false;
    WorkingColor = PickedColor & 0x00FFFFFFu;
    SelectedSwatch = -1;

    // Swatches 1..35 column by column, then the custom row 36..42.
    const auto& fixed = FixedSwatchColors();
    for (int c = 0; c < 7; ++c) {
        for (int r = 0; r < 5; ++r) {
            // Numbers start at 1 and run down each column, so column 2, row 3 is swatch 14. Slot 0
            // of shpArray stays unused.
            const int i = 5 * c + r + 1;
            auto* s = new ColorSwatch(pnlBack, i);
            s->setGeometry(3 + 22 * c, 3 + 19 * r, 19, 16);
            s->SetColor(fixed[i - 1]);
            shpArray[i] = s;
        }
    }
    for (int c = 0; c < 7; ++c) {
        auto* s = new ColorSwatch(pnlBack, 36 + c);
        s->setGeometry(3 + 22 * c, 103, 19, 16);
        s->SetColor(0x00FFFFFF);
        shpArray[36 + c] = s;
    }
    // Runs after both loops, since it needs all 42 entries filled. Each lambda captures its own
    // swatch pointer.
    for (int i = 1; i <= 42; ++i) {
        ColorSwatch* s = shpArray[i];
        connect(s, &ColorSwatch::mouseDown, this, [this, s] { SwatchDown(s); });
        connect(s, &ColorSwatch::mouseUp, this, [this, s] { SwatchUp(s); });
    }
    Shape1 = new DottedFrame(pnlBack, QStringLiteral("Shape1"));
    // Two pixels more than a 19 x 16 swatch on every side, the same margin FrameSwatch uses.
    Shape1->resize(23, 20);
    Bevel1 = new QFrame(pnlBack);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel1->setGeometry(3, 99, 151, 2);

    Command1 = new QPushButton(QStringLiteral("&Define Custom Colors"), pnlBack);
    Command1->setObjectName(QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1Click(); });

    // The colour lab.
    auto* fieldBevel = new QFrame(pnlBack);
    fieldBevel->setObjectName(QStringLiteral("Bevel2"));
    fieldBevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    fieldBevel->setGeometry(163, 3, kFieldWidth + 2, kFieldHeight + 2);
    Picture1 = new PictureControl(pnlBack, QStringLiteral("Picture1"));
    Picture1->setGeometry(164, 4, kFieldWidth, kFieldHeight);
    Picture1->setCursor(Qt::CrossCursor);
    // The last argument is the phase PickGradientColor expects: 0 for press, 1 for move, 2 for
    // release.
    connect(Picture1, &PictureControl::mouseDown, this,
            [this](Qt::MouseButton, QPoint p) { PickGradientColor(p, 0); });
    connect(Picture1, &PictureControl::mouseMove, this, [this](QPoint p) { PickGradientColor(p, 1); });
    connect(Picture1, &PictureControl::mouseUp, this,
            [this](Qt::MouseButton, QPoint p) { PickGradientColor(p, 2); });
    HScroll1 = new QScrollBar(Qt::Horizontal, pnlBack);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setGeometry(164, 146, 241, 12);
    // Percent of hue against grey; PaintColorGradient divides the value by 100.
    HScroll1->setRange(0, 100);

    Panel1 = new ColorFrame(pnlBack, QStringLiteral("Panel1"));
    Panel1->setGeometry(208, 168, 61, 61);
    Panel2 = new QFrame(pnlBack);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(207, 229, 63, 10);
    Panel2->setToolTip(QStringLiteral("Saturation"));
    Panel3 = new QFrame(pnlBack);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setGeometry(269, 167, 10, 63);
    Panel3->setToolTip(QStringLiteral("Luminosity"));
    Image1 = new Marker(Panel2, QStringLiteral("Image1"), true);
    // The marker is 13 wide in a panel of 63, which leaves the 50 pixels of travel that TrackDown
    // and HlsEditChange count on. Image2 has the same travel in height.
    Image1->setGeometry(0, 1, 13, 8);
    Image1->setToolTip(QStringLiteral("Saturation"));
    Image2 = new Marker(Panel3, QStringLiteral("Image2"), false);
    Image2->setGeometry(1, 0, 8, 13);
    Image2->setToolTip(QStringLiteral("Luminosity"));
    for (QWidget* w : {static_cast<QWidget*>(Panel2), static_cast<QWidget*>(Panel3), Image1, Image2})
        w->installEventFilter(this);

    Edit1 = MakeEdit(pnlBack, "Edit1", 308, 168);
    Edit2 = MakeEdit(pnlBack, "Edit2", 308, 192);
    Edit3 = MakeEdit(pnlBack, "Edit3", 308, 216);
    Text1002 = MakeEdit(pnlBack, "Text1002", 376, 168);
    Text1001 = MakeEdit(pnlBack, "Text1001", 376, 192);
    Text1000 = MakeEdit(pnlBack, "Text1000", 376, 216);
    MakeCaption(pnlBack, QStringLiteral("H&ue:"), 282, 168, Edit1);
    MakeCaption(pnlBack, QStringLiteral("&Sat:"), 282, 192, Edit2);
    MakeCaption(pnlBack, QStringLiteral("&Lum:"), 282, 216, Edit3);
    MakeCaption(pnlBack, QStringLiteral("&Red:"), 342, 168, Text1002);
    MakeCaption(pnlBack, QStringLiteral("&Green:"), 342, 192, Text1001);
    MakeCaption(pnlBack, QStringLiteral("&Blue:"), 342, 216, Text1000);
    for (QLineEdit* e : {Edit1, Edit2, Edit3})
        connect(e, &QLineEdit::textChanged, this, [this, e] { HlsEditChange(e); });
    for (QLineEdit* e : {Text1002, Text1001, Text1000}) {
        connect(e, &QLineEdit::textChanged, this, [this, e] { Text1Change(e); });
        // Only the RGB edits are watched for focus, because only their handler falls back on
        // LastGoodValue.
        e->installEventFilter(this);
    }

    Command2 = new QPushButton(QStringLiteral("&Add to Custom Colors"), pnlBack);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(12, 164, 185, 21);
    connect(Command2, &QPushButton::clicked, this, [this] { Command2Click(); });
    Button1 = new QPushButton(QStringLiteral("Reset Custom Colors"), pnlBack);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(12, 188, 185, 21);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Command3000 = new QPushButton(QStringLiteral("&OK"), pnlBack);
    Command3000->setObjectName(QStringLiteral("Command3000"));
    Command3000->setGeometry(12, 212, 89, 25);
    Command3000->setDefault(true);
    connect(Command3000, &QPushButton::clicked, this, [this] { Command3Click(true); });
    Command3001 = new QPushButton(QStringLiteral("&Cancel"), pnlBack);
    Command3001->setObjectName(QStringLiteral("Command3001"));
    Command3001->setGeometry(108, 212, 89, 25);
    connect(Command3001, &QPushButton::clicked, this, [this] { Command3Click(false); });

    // Collapsed; "Define Custom Colors" in place; the frame parked.
    pnlBack->setGeometry(0, 0, kCollapsedWidth, kCollapsedHeight);
    Command1->setGeometry(2, 129, 154, 23);
    // Must follow the panel's resize and the creation of the controls: it takes the window size
    // from the panel and hides the existing children that lie outside it.
    SizeToPanel();
    ParkFrame();

    // The preset's blue, green and red parts, each running the RGB handler.
    Text1000->setText(QString::number(Blue(WorkingColor)));
    // An edit not filled yet counts as 0, so only the third of these calls sees the whole preset
    // colour.
    Text1001->setText(QString::number(Green(WorkingColor)));
    Text1002->setText(QString::number(Red(WorkingColor)));
    // The saturation and luminance handlers once: the markers move, and the
    // preview and RGB edits come back from hue, luminance and saturation.
    HlsEditChange(Edit2);
    // HlsEditChange moves just the marker of the edit it is given, so each needs its own call. The
    // texts set by the RGB handler moved none, because Changing was true.
    HlsEditChange(Edit3);
    // That trip may miss the preset by a level or two (256 levels on a scale
    // of 241): the RGB edits and the preview take the preset again, so that
    // OK without a change confirms the colour the picker opened with. The
    // markers stay where the trip put them.
    SetRgbEdits(WorkingColor);

    // The custom colours.
    for (int i = 0; i < 7; ++i) shpArray[36 + i]->SetColor(CustomColors[i]);

    // Frame the first swatch showing the preset colour (none selected).
    for (int i = 1; i <= 42; ++i) {
        // The search stops at the first match, so a fixed swatch wins over a custom one of the
        // same colour. SelectedSwatch stays -1, and adding a colour then begins at the first
        // custom slot.
        if (shpArray[i]->Color() == WorkingColor) {
            FrameSwatch(i);
            break;
        }
    }

    // The colour field, the slider and the first painting.
    BuildColorGradient();
    {
        const QSignalBlocker quiet(HScroll1);
        HScroll1->setValue(std::clamp<int>(GradientSaturation, 0, 100));
    }
    // Needs the arrays from BuildColorGradient and the slider's restored value, so it comes after
    // both. The slider is connected only afterwards, which leaves a single painting during
    // creation.
    PaintColorGradient();
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1Change(); });
}

ColorPicker::~ColorPicker() = default;

// Call it after each resize of pnlBack: the panel's width alone decides whether the lab counts as
// open.
void ColorPicker::SizeToPanel() {
    setFixedSize(pnlBack->size());
    const bool lab = pnlBack->width() > kCollapsedWidth;
    for (QObject* o : pnlBack->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) continue;
        // Controls beyond the collapsed panel belong to the lab.
        const QRect g = w->geometry();
        // Membership goes by position, so a new lab control must start at x 158 or y 154 or beyond
        // to be hidden with the rest. The parked frame has a negative x and is left alone.
        if (g.left() >= kCollapsedWidth || g.top() >= kCollapsedHeight) w->setVisible(lab);
    }
}

void ColorPicker::ShowAt(const QPoint& topLeft) {
    // The point may lie on no screen, for instance below the lower edge; the parent's screen and
    // then the primary one stand in.
    const QScreen* screen = QGuiApplication::screenAt(topLeft);
    if (!screen && parentWidget()) screen = parentWidget()->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // Kept inside the screen as if expanded, so the lab opens in place too.
    move(KeepOnScreen(topLeft, size(), area));
    show();
    raise();
    activateWindow();
}

// ============================================================================
// The colour field

void ColorPicker::BuildColorGradient() {
    HueArray.Width = GreyArray.Width = MixArray.Width = kFieldWidth;
    HueArray.Height = GreyArray.Height = MixArray.Height = kFieldHeight;
    HueArray.Pixels.SetSize(kFieldWidth, kFieldHeight);
    GreyArray.Pixels.SetSize(kFieldWidth, kFieldHeight);
    MixArray.Pixels.SetSize(kFieldWidth, kFieldHeight);
    // The middle row, 71 of 140, where the hue is unmixed. Rows above blend towards white, rows
    // below towards black.
    const int M = kFieldHeight / 2 + 1;
    for (int x = 1; x <= kFieldWidth; ++x) {
        // Six bands of 40 columns go once round the colour circle. Column 50 is band 1 with k =
        // 10, so q = 255 * 30 / 40 = 191 and the colour is 191, 255, 0, between yellow and green.
        const int band = (x - 1) / 40, k = (x - 1) % 40 + 1;
        const int p = 255 * k / 40, q = 255 * (40 - k) / 40;
        int r = 0, g = 0, b = 0;
        switch (band) {
        case 0: r = 255, g = p, b = 0; break;
        case 1: r = q, g = 255, b = 0; break;
        case 2: r = 0, g = 255, b = p; break;
        case 3: r = 0, g = q, b = 255; break;
        case 4: r = p, g = 0, b = 255; break;
        default: r = 255, g = 0, b = q; break;
        }
        for (int y = 1; y <= kFieldHeight; ++y) {
            const double t = double(M - y) / M;
            // The share of white or black grows with the distance from the middle row. In row 1 it
            // is 70 / 71, so a channel of 0 becomes 251 and the top edge stays just short of
            // white.
            const double a = std::fabs(t);
            const double target = t > 0 ? 255.0 : 0.0;
            const auto blend = [&](int c) { return int((1 - a) * c + a * target); };
            // The loops count from 1 and the pixel arrays from 0. A pixel word holds blue in the
            // lowest byte, the reverse of the colour values used elsewhere.
            HueArray.Pixels(x - 1, y - 1) =
                BmpArrays::PixelWord(blend(b) | (blend(g) << 8) | (blend(r) << 16));
            // The grey depends on the row only: 253 in row 1, 127 in row 70, 0 in row 140.
            const int grey = int((1 - double(y) / kFieldHeight) * 255);
            GreyArray.Pixels(x - 1, y - 1) = BmpArrays::PixelWord(grey | (grey << 8) | (grey << 16));
        }
    }
}

void ColorPicker::PaintColorGradient() {
    // At 100 percent the hue field shows, at 0 the grey one, in between a mix of each channel. At
    // 50 percent a hue channel of 255 over a grey of 127 gives 191.
    const double s = HScroll1->value() / 100.0;
    for (int y = 0; y < kFieldHeight; ++y) {
        for (int x = 0; x < kFieldWidth; ++x) {
            const BmpArrays::PixelWord h = HueArray.Pixels(x, y), g = GreyArray.Pixels(x, y);
            BmpArrays::PixelWord out = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const int hc = int((h >> shift) & 0xFF), gc = int((g >> shift) & 0xFF);
                out |= BmpArrays::PixelWord(int(s * hc + (1 - s) * gc) & 0xFF) << shift;
            }
            MixArray.Pixels(x, y) = out;
        }
    }
    // The bitmap is made from MixArray, and PickGradientColor reads the same array, so a pick
    // returns the colour displayed.
    BmpArrays::BmpArrayToBitmap(MixArray);
    Picture1->SetPicture(MixArray.Bitmap);
}

void ColorPicker::HScroll1Change() {
    // Only the field changes; the working colour and the edits wait until a point is picked.
    PaintColorGradient();
}

void ColorPicker::PickGradientColor(QPoint pos, int phase) {
    if (phase == 0) {
        GradientDrag = true;
        // A selected custom slot keeps its selection, so the colour picked next can be added to
        // that slot. A fixed swatch loses its frame because it no longer shows the working colour.
        if (SelectedSwatch < 36) {
            SelectedSwatch = -1;
            ParkFrame();
        }
    } else if (phase == 1 && !GradientDrag) {
        return;
    }
    // A drag may run past the edges of the field; clamping takes the nearest edge pixel and keeps
    // the array index valid.
    const int x = std::clamp(pos.x(), 0, kFieldWidth - 1);
    const int y = std::clamp(pos.y(), 0, kFieldHeight - 1);
    const BmpArrays::PixelWord w = MixArray.Pixels(x, y);
    // Swaps the byte order: red sits in bits 16 to 23 of a pixel word but in the lowest byte of a
    // colour value.
    WorkingColor = ColorValue(int((w >> 16) & 0xFF), int((w >> 8) & 0xFF), int(w & 0xFF));
    SetRgbEdits(WorkingColor);
    if (phase == 2) GradientDrag = false;
}

// ============================================================================
// Swatches and the selection frame

void ColorPicker::FrameSwatch(int number) {
    if (number < 1 || number > 42) return;
    const QRect g = shpArray[number]->geometry();
    Shape1->setGeometry(g.left() - 2, g.top() - 2, g.width() + 4, g.height() + 4);
    Shape1->show();
    // Raised above its sibling swatches, since the frame overlaps its surroundings by two pixels.
    Shape1->raise();
}

void ColorPicker::ParkFrame() {
    // Moved out to the left of the panel instead of hidden, so SizeToPanel does not count it as a
    // lab control and show it again.
    Shape1->move(-Shape1->width() - 10, Shape1->y());
}

void ColorPicker::SwatchDown(ColorSwatch* swatch) {
    SelectedSwatch = swatch->Number;
    FrameSwatch(swatch->Number);
    WorkingColor = swatch->Color();
    SetRgbEdits(WorkingColor);
    // A custom slot chosen by hand is the one the next "Add to Custom Colors" overwrites; with the
    // flag still set, Command2Click would step on to the following slot.
    AddedLast = false;
}

void ColorPicker::SwatchUp(ColorSwatch* swatch) {
    Q_UNUSED(swatch);
    if (closing_) return;
    // Handling events and applying the colour can both delete the picker, so the pointer is tested
    // after each before any member is used.
    QPointer<ColorPicker> self(this);
    ProcessMessages();
    // With the lab open a click only selects the swatch and loads the edits, and OK confirms.
    // Collapsed, the release itself confirms and closes.
    if (!self || closing_ || Expanded) return;
    PickedColor = WorkingColor;
    // Blocks further input to the picker while the target applies the colour.
    setEnabled(false);
    ApplyPickedColor();
    if (!self) return;
    ProcessMessages();
    if (self) CloseAndFree();
}

// ============================================================================
// Edits

void ColorPicker::SetRgbEdits(quint32 colorValue) {
    // Each runs the RGB handler, which refreshes the preview and the HLS edits.
    Text1000->setText(QString::number(Blue(colorValue)));
    // Qt signals a text change only when the text differs. Going from 0, 0, 0 to 255, 128, 0, blue
    // triggers nothing, green passes through 0, 128, 0 and red completes the colour.
    Text1001->setText(QString::number(Green(colorValue)));
    Text1002->setText(QString::number(Red(colorValue)));
}

void ColorPicker::ShowPreview(quint32 colorValue) {
    previewColor_ = colorValue & 0x00FFFFFFu;
    static_cast<ColorFrame*>(Panel1)->Value = previewColor_;
    Panel1->update();
}

quint32 ColorPicker::EditsColor() const {
    // Out-of-range numbers are clamped and unreadable ones count as 0, so this yields a valid
    // colour even while some edits are still empty.
    return ColorValue(std::clamp(EditValue(Text1002), 0, 255), std::clamp(EditValue(Text1001), 0, 255),
                      std::clamp(EditValue(Text1000), 0, 255));
}

// Returns the edit's number, or beeps, rewrites the edit and returns the replacement. With max
// 255, "300" becomes 255, "-5" becomes 0, and text that is no number becomes the fallback.
qint32 ColorPicker::CorrectedValue(QLineEdit* edit, qint32 max, qint32 fallback) {
    qint32 v = 0;
    qint32 corrected = 0;
    if (!Utils::ParseInt32(edit->text().trimmed(), v))
        corrected = fallback;
    else if (v > max)
        corrected = max;
    else if (v < 0)
        corrected = 0;
    else
        return v;
    ++BeepCount;
    QApplication::beep();
    // This fires textChanged again from inside the handler. Callers must have set Changing first,
    // or the handler would run a second time.
    edit->setText(QString::number(corrected));
    return corrected;
}

void ColorPicker::Text1Change(QLineEdit* edit) {
    if (Changing) return;
    FlagGuard<bool> changing(Changing, true);
    // Correction comes before EditsColor, which reads the edits as they stand. The three RGB edits
    // share LastGoodValue as their fallback.
    const qint32 v = CorrectedValue(edit, 255, LastGoodValue);
    const quint32 colour = EditsColor();
    ShowPreview(colour);
    LastGoodValue = v;
    // Lets the new preview be painted before the HLS edits are refreshed. Changing is still true,
    // so a handler reached from here returns at once.
    ProcessMessages();
    const Hls hls = ColorToHls(colour);
    // The guard keeps these texts from converting back to RGB, where rounding could alter the
    // number just typed. The markers do not follow here.
    Edit1->setText(QString::number(hls.H));
    Edit3->setText(QString::number(hls.L));
    Edit2->setText(QString::number(hls.S));
}

void ColorPicker::Text1GotFocus(QLineEdit* edit) {
    // Selected once the focusing click has placed the caret, so typing
    // replaces the whole number.
    QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    // Loads the fallback with this edit's own number; clearing the edit then restores it instead
    // of a value from another channel.
    LastGoodValue = EditValue(edit);
}

void ColorPicker::HlsEditChange(QLineEdit* edit) {
    if (Changing) return;
    FlagGuard<bool> changing(Changing, true);
    // All three scales end at 240; text that is no number becomes 120, the middle.
    const qint32 v = CorrectedValue(edit, 240, 120);
    // 240 levels spread over 50 pixels make 4.8 levels a pixel, so 120 puts the marker at 25.
    // Luminance is turned round because its largest value belongs at the top.
    if (edit == Edit2) Image1->move(int(v / 4.8), Image1->y());
    if (edit == Edit3) Image2->move(Image2->x(), 50 - int(v / 4.8));
    const quint32 colour = HlsToColor(EditValue(Edit1), EditValue(Edit3), EditValue(Edit2));
    ShowPreview(colour);
    // The RGB edits follow without running their own handler, so hue, luminance and saturation
    // stay exactly as entered.
    Text1002->setText(QString::number(Red(colour)));
    Text1001->setText(QString::number(Green(colour)));
    Text1000->setText(QString::number(Blue(colour)));
    ProcessMessages();
}

// ============================================================================
// Markers

void ColorPicker::MarkerMove(bool saturation, QPoint pos) {
    if (MarkerDrag != 1 || Changing) return;
    QWidget* marker = saturation ? Image1 : Image2;
    // The mouse position is relative to the marker; adding the marker's own position turns it into
    // the panel coordinates TrackDown expects.
    TrackDown(saturation, saturation ? QPoint(marker->x() + pos.x(), 0) : QPoint(0, marker->y() + pos.y()));
}

void ColorPicker::TrackDown(bool saturation, QPoint pos) {
    if (Changing) return;
    FlagGuard<bool> changing(Changing, true);
    if (saturation) {
        // Subtracting 7, about half the marker, centres it on the pointer, and clamping keeps it
        // in the panel. A press at 32 gives 25 and a saturation of 120.
        const int left = std::clamp(pos.x() - 7, 0, 50);
        Image1->move(left, Image1->y());
        Edit2->setText(QString::number(int(left * 4.8)));
    } else {
        const int top = std::clamp(pos.y() - 7, 0, 50);
        Image2->move(Image2->x(), top);
        // Counted from the bottom: top 0 stands for 240 and top 50 for 0, matching the placing in
        // HlsEditChange.
        Edit3->setText(QString::number(int((50 - top) * 4.8)));
    }
    const quint32 colour = HlsToColor(EditValue(Edit1), EditValue(Edit3), EditValue(Edit2));
    ShowPreview(colour);
    Text1002->setText(QString::number(Red(colour)));
    Text1001->setText(QString::number(Green(colour)));
    Text1000->setText(QString::number(Blue(colour)));
    ProcessMessages();
}

bool ColorPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1002 || watched == Text1001 || watched == Text1000) {
        // Only observed: returning false lets the edit handle the focus event itself.
        if (event->type() == QEvent::FocusIn) Text1GotFocus(static_cast<QLineEdit*>(watched));
        return false;
    }
    // The RGB edits have already returned, so whatever is neither Image1 nor Panel2 belongs to
    // luminance.
    const bool sat = watched == Image1 || watched == Panel2;
    const bool marker = watched == Image1 || watched == Image2;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto* me = static_cast<const QMouseEvent*>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (me->button() != Qt::LeftButton) return false;
        // Pressing a marker only starts a drag, and the value stays until the mouse moves.
        // Pressing the track beside it makes the marker jump there.
        if (marker) {
            MarkerDrag = 1;
        } else {
            TrackDown(sat, me->position().toPoint());
        }
        return true;
    case QEvent::MouseMove:
        if (marker) MarkerMove(sat, me->position().toPoint());
        return marker;
    case QEvent::MouseButtonRelease:
        // Any value but 1 means no drag, so MarkerMove ignores later moves.
        if (marker) MarkerDrag = -1;
        return true;
    default: return false;
    }
}

// ============================================================================
// Buttons

void ColorPicker::Command1Click() {
    if (!Expanded) {
        // The panel is resized first because SizeToPanel derives the window size and the visible
        // controls from it.
        pnlBack->resize(kExpandedWidth, kExpandedHeight);
        Expanded = true;
        SizeToPanel();
        // The lab is larger: keep it on the screen.
        const QScreen* screen = this->screen();
        if (screen) move(KeepOnScreen(pos(), size(), screen->availableGeometry()));
        if (ShowTip) ShowTip(16);
    } else {
        pnlBack->resize(kCollapsedWidth, kCollapsedHeight);
        Expanded = false;
        SizeToPanel();
    }
}

void ColorPicker::Command2Click() {
    // Repeated adding fills 36, 37 and so on to 42, then starts again at 36. A custom slot clicked
    // just before is overwritten in place, because SwatchDown cleared AddedLast.
    if (SelectedSwatch < 36)
        SelectedSwatch = 36;
    else if (AddedLast)
        ++SelectedSwatch;
    if (SelectedSwatch > 42) SelectedSwatch = 36;
    // Changes the swatch only; CustomColors takes it over when OK is pressed, so Cancel drops the
    // addition.
    shpArray[SelectedSwatch]->SetColor(EditsColor());
    FrameSwatch(SelectedSwatch);
    AddedLast = true;
}

void ColorPicker::Button1Click() {
    const auto greys = ResetCustomColorValues();
    for (int i = 0; i < 7; ++i) {
        // Written to the shared colours at once, unlike an added colour, so the greys remain after
        // Cancel.
        CustomColors[i] = greys[i];
        shpArray[36 + i]->SetColor(greys[i]);
    }
}

void ColorPicker::Command3Click(bool ok) {
    if (closing_) return;
    // The edits decide the colour confirmed, whichever control last set them.
    WorkingColor = EditsColor();
    QPointer<ColorPicker> self(this);
    if (ok) {
        // Custom colours are stored before the target is called, since the picker may be gone
        // afterwards. Cancel skips this whole block and leaves PickedColor as it was.
        for (int i = 0; i < 7; ++i) CustomColors[i] = shpArray[36 + i]->Color();
        PickedColor = WorkingColor;
        Expanded = false;
        setEnabled(false);
        ApplyPickedColor();
    }
    if (self) CloseAndFree();
}

void ColorPicker::ApplyPickedColor() {
    applied_ = true;
    // Everything of this window is read first: what the target does (a
    // render, a first-use tip) may close and free the picker meanwhile.
    GradientSaturation = HScroll1->value();
    // A local copy, because hooks_ disappears with the picker if the target closes it during the
    // call.
    const PickerTarget hooks = hooks_;
    // Zero and above is passed on to ApplyColor, while -2 and -3 choose the text and shadow hooks;
    // other negative targets apply nothing. An action hook may be unset, but Alive is called
    // untested, so it must come with any action.
    if (ColorTarget >= 0) {
        if (hooks.ApplyColor && hooks.Alive()) hooks.ApplyColor(ColorTarget);
    } else if (ColorTarget == -2) {
        if (hooks.SetTextColor && hooks.Alive()) hooks.SetTextColor(PickedColor);
    } else if (ColorTarget == -3) {
        if (hooks.SetShadowColor && hooks.Alive()) hooks.SetShadowColor(PickedColor);
    }
}

void ColorPicker::CloseAndFree() {
    if (closing_) return;
    // Set before close(), because closing can deactivate the window and event() would otherwise
    // start a second close.
    closing_ = true;
    close(); // WA_DeleteOnClose: freed once pending events are handled
}

void ColorPicker::ProcessMessages() {
    // Clicks and keys stay queued for later, so no button handler can start in the middle of the
    // one now running.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ColorPicker::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter confirms only with the lab open; collapsed it goes on to the base class. Escape
        // cancels in both states.
        if (Expanded) {
            Command3Click(true);
            return;
        }
        break;
    case Qt::Key_Escape: Command3Click(false); return;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

// A picker not yet shown or already closing ignores the deactivation, so closing starts only once.
// PickedColor keeps the value it had.
bool ColorPicker::event(QEvent* event) {
    // Losing the focus to another window closes the picker, applying nothing.
    if (event->type() == QEvent::WindowDeactivate && isVisible() && !closing_) {
        CloseAndFree();
        return true;
    }
    return QWidget::event(event);
}

// ============================================================================
// Openers

ColorPicker* OpenColorPicker(QWidget* asking, qint32 target, quint32 colorValue, const PickerTarget& hooks) {
    // Both shared values must be in place before the picker is built, because the constructor
    // starts from PickedColor and ApplyPickedColor reads ColorTarget.
    ColorTarget = target;
    PickedColor = colorValue;
    return ShowColorPickerAt(asking->window(), PointUnder(asking), hooks);
}

ColorPicker* ShowColorPickerAt(QWidget* owner, const QPoint& topLeft, const PickerTarget& hooks) {
    // Works with whatever ColorTarget and PickedColor hold, so a direct caller sets them first.
    // The picker deletes itself on closing; the returned pointer must not be deleted by the caller
    // or kept beyond that.
    auto* picker = new ColorPicker(owner, hooks);
    picker->ShowAt(topLeft);
    return picker;
}

} // namespace Editor
