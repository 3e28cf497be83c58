// The About window of the player. The gradient fills every row of the
// background across its whole width, one colour per row; the logo is drawn
// here rather than stored, so the program carries no extra picture.
#include "player/AboutBox.h"

#include "menudoc/Utils.h"
#include "platform/Shell.h"
#include "platform/WindowKinds.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace About {

QString WebPageAddress() {
    // The host is pasted between two string literals at compile time, so QS_WEB_HOST has to be a
    // string literal itself; a run-time value would not compile here.
    return QStringLiteral("https://" QS_WEB_HOST "/autorun/sorvane.html");
}

QImage PaintGradient(int W, int H) {
    QImage img(W, H, QImage::Format_RGB32);
    for (int i = 0; i < H; ++i) {
        // The share runs from 0 in the first row to (H - 1) / H in the last, so the end colour is
        // approached but not fully reached. With H = 234, row 117 gives 0.5: red 248, green 247.5
        // cut to 247, blue 246. A height of 0 skips the loop.
        const double a = double(i) / H;
        const int red = int(std::lround(244 * a + 252 * (1 - a)));
        const int green = int(243 * a + 252 * (1 - a));
        const int blue = int(238 * a + 254 * (1 - a));
        // RGB32 stores one 32-bit QRgb per pixel, which makes this cast valid; another image
        // format would need other row code.
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(i));
        std::fill(row, row + W, qRgb(red, green, blue));
    }
    return img;
}

QImage LogoPicture() {
    QImage img(97, 45, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this the corners outside the rounded frame
    // would show garbage.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 45);
    fill.setColorAt(0, QColor(70, 110, 190));
    fill.setColorAt(1, QColor(30, 60, 130));
    QPainterPath frame;
    // The half-pixel inset leaves room for the smoothed edge: 0.5 + 96 ends at 96.5 within the 97
    // columns, and 0.5 + 44 at 44.5 within the 45 rows.
    frame.addRoundedRect(QRectF(0.5, 0.5, 96, 44), 8, 8);
    p.fillPath(frame, fill);
    p.setPen(QColor(255, 255, 255));
    QFont big(QStringLiteral("Arial"));
    big.setPixelSize(20);
    big.setBold(true);
    p.setFont(big);
    p.drawText(QRect(0, 3, 97, 26), Qt::AlignCenter, QStringLiteral("Quorlin"));
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(10);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(small);
    p.drawText(QRect(0, 27, 97, 14), Qt::AlignCenter, QStringLiteral("STUDIO"));
    return img;
}

QImage IconPicture() {
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 32);
    fill.setColorAt(0, QColor(70, 110, 190));
    fill.setColorAt(1, QColor(30, 60, 130));
    QPainterPath frame;
    // The inset is 1.5 pixels on each side here: 1.5 + 29 = 30.5 of 32.
    frame.addRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
    p.fillPath(frame, fill);
    p.setPen(QColor(255, 255, 255));
    QFont big(QStringLiteral("Arial"));
    big.setPixelSize(22);
    big.setBold(true);
    p.setFont(big);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("Q"));
    return img;
}

} // namespace About

namespace {

// The parent owns the label. Its size fits the font in force at this moment, so a caller that sets
// another font afterwards has to call adjustSize() again.
QLabel* TransparentLabel(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->move(x, y);
    label->adjustSize();
    return label;
}

QFont ArialPixels(int pixels) {
    QFont f(QStringLiteral("Arial"));
    // Pixels rather than points keep the text in step with the fixed pixel coordinates of the
    // window, whatever the screen's resolution.
    f.setPixelSize(pixels);
    return f;
}

} // namespace

AboutBox::AboutBox(const QPixmap& icon, QWidget* parent) : QWidget(parent, Qt::Dialog) {
    // Closing deletes the object, so it must be created with new and not be used after it has
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    Platform::MakeFixedWindow(*this, false, QSize(441, 289));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    // Children inherit this font unless they set their own, and the link below starts from a copy
    // of it.
    setFont(tahoma);

    // Created back to front: the gradient, its frame, then what lies on it.
    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    // The picture lies inside Bevel1's rectangle, one pixel in at the left and top and two at the
    // right and bottom, which leaves the raised edge visible.
    Picture2->setGeometry(9, 9, 422, 234);
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Bevel1->setGeometry(8, 8, 425, 237);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(14, 16, 32, 32);
    Label1 = TransparentLabel(this, QStringLiteral("Quorlin Studio"), 60, 16);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(ArialPixels(21));
    Label1->adjustSize();
    Label2 = TransparentLabel(this, QStringLiteral("Autorun Software"), 60, 40);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(ArialPixels(13));
    Label2->adjustSize();
    Picture3 = new QLabel(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setPixmap(QPixmap::fromImage(About::LogoPicture()));
    Picture3->setGeometry(328, 11, 97, 45);
    Bevel2 = new QFrame(this);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel2->setGeometry(14, 66, 410, 2);
    Label3002 = new QLabel(this);
    Label3002->setObjectName(QStringLiteral("Label3002"));
    Label3002->setAttribute(Qt::WA_TranslucentBackground);
    Label3002->setWordWrap(true);
    Label3002->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3002->setGeometry(20, 173, 404, 62);
    Label5 = TransparentLabel(this, QStringLiteral(QS_WEB_HOST), 304, 222);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont link = font();
    link.setUnderline(true);
    Label5->setFont(link);
    QPalette blue = Label5->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label5->setPalette(blue);
    Label5->adjustSize();
    // QLabel has no clicked signal, so eventFilter() watches the label's mouse events instead.
    Label5->installEventFilter(this);
    Command1 = new QPushButton(QStringLiteral("&Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(352, 256, 81, 25);
    // Qt lets a default button answer Enter by itself only in a QDialog; in this plain QWidget
    // keyPressEvent() does that.
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &AboutBox::Command1_Click);

    // This needs the widgets created and Picture2 sized, and has to come before the link is
    // placed, because the notice's height depends on its text.
    Form_Load(icon);

    // The link lies inside the frame, right-aligned and below the text,
    // whatever the fonts' widths and heights.
    const QRect inside = Bevel1->geometry().adjusted(12, 2, -9, -3);
    // A long host name is cut to the inner width, 404 pixels, the same as the notice's.
    Label5->setFixedWidth(std::min(Label5->width(), inside.width()));
    // The height the wrapped text really needs counts here, not the 62 pixels the label was given.
    const int below = Label3002->y() + Label3002->heightForWidth(Label3002->width());
    // The QRect's right() and bottom() are the last pixels inside, hence the + 1. The link moves
    // down for a tall notice, but staying in the frame wins: for a link 13 high the limit is 242 -
    // 13 = 229, so a notice ending at 225 puts it at 225, and one ending at 238 at 229.
    Label5->move(inside.right() + 1 - Label5->width(),
                 std::min(inside.bottom() + 1 - Label5->height(), std::max(Label5->y(), below)));
}

void AboutBox::Form_Load(const QPixmap& icon) {
    Image1->setPixmap(icon);
    // The gradient takes its size from the label, so changing Picture2's geometry needs no change
    // here.
    Picture2->setPixmap(QPixmap::fromImage(About::PaintGradient(Picture2->width(), Picture2->height())));
    Label3002->setText(QStringLiteral(
        "This menu was made with Quorlin Studio, which turns a picture-based start-up menu into a "
        "small program that runs from a CD or any other disc. The programs, documents and web pages "
        "the menu opens belong to the maker of this disc."));
}

void AboutBox::Command1_Click() {
    // Qt defers the deletion to the event loop, so the button whose click led here still exists
    // when this returns.
    close();
}

void AboutBox::keyPressEvent(QKeyEvent* event) {
    // Esc and Enter close the box as its Close button does.
    const int key = event->key();
    // The Enter key of the number pad carries KeypadModifier, which is masked out; with Shift,
    // Ctrl or Alt held the key goes to the base class.
    if ((key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        Command1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AboutBox::Label5_Click() {
    const QString address = About::WebPageAddress();
    Platform::ShellRequest request;
    request.verb = QStringLiteral("open");
    request.file = address;
    request.show = Platform::shMaximized;
    const int result = Platform::shell().execute(request);
    if (result == Platform::seFileNotFound || result == Platform::seNoAssociation)
        Utils::ShowMessageDlg(
            QStringLiteral(
                "Could not launch Web Browser. Please start your web browser and point it to:\r\r") +
                address,
            Utils::mtInformation, Utils::mbOK, Utils::AppTitle);
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    // The link acts like a button: on release of the left button over it.
    if (watched == Label5 && event->type() == QEvent::MouseButtonRelease) {
        const auto* me = static_cast<QMouseEvent*>(event);
        // Qt sends the release to the label that was pressed even when the pointer has since left
        // it, so the position, relative to the label, decides whether it counts.
        if (me->button() == Qt::LeftButton && Label5->rect().contains(me->position().toPoint())) {
            Label5_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
