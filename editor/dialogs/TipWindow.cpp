// The first-use tip window (see TipWindow.h); the main window shows it
// (DialogCommands.cpp).
#include "editor/dialogs/TipWindow.h"

#include "editor/dialogs/HelpViewer.h"
#include "editor/shared/EditorState.h"
#include "menudoc/Utils.h"
#include "platform/ModalDialog.h"
#include "platform/WindowKinds.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <cmath>

using namespace Editor;

namespace Tips {

// Texts of the tips as the editor shows them; "¶" separates paragraphs.
const char* const kTipItems[19] = {
    "0|Creating your menu is easy, you just add your buttons and enter your menu description. You can then "
    "select your style and create your autorun program.\xc2\xb6"
    "For detailed help on getting started you can get to Help at any time by pressing F1.",
    "1|You can expand and collapse the tool palettes by clicking on the small arrow in the upper right of "
    "each "
    "palette's title bar. You can also click View (menu) and the name of the tool palette.",
    "1|Selecting your style is just the first part. Remember your menu can be any color you wish, just set "
    "the "
    "Menu Color. Remember to check Auto Adjust for best results.\xc2\xb6"
    "You can also format the text on your menu by clicking on it and using the formatting toolbar.",
    "1|The My Photo styles allow you to create menus based on your own photo.\xc2\xb6"
    "Remember you can still choose a color to change the accents on your menu, and you can still format the "
    "text by clicking on it and using the formatting toolbar.",
    "1|By default Quorlin Studio resizes your image using common resize methods, however if you want high "
    "quality results, make sure Tools (menu), High Quality Photo Scaling is checked",
    "1|The menu will be displayed in the chosen location when the autorun application is started.",
    "0|By default Quorlin Studio will format your menu in the chosen color, but remember you can click on "
    "the "
    "text on your menu and format the text in your title, buttons and menu text in any color you "
    "choose.\xc2\xb6You can format the text by clicking on it and using the formatting toolbar.",
    "0|It is recommended to use the Auto Adjust setting for best effect. Auto Adjust allows Quorlin Studio "
    "to "
    "dynamically adjust the brightness and saturation of the chosen color for the best results.",
    "0|The My Background option allows you to create a menu using your own background without any style "
    "accents applied to it.\xc2\xb6If you wish to use a button style other than the default style, click "
    "Tools (menu), Copy Button Style. This will allow you to use any other menu style's buttons.",
    "1|The Auto Size Menu setting allows Quorlin Studio to dynamically size your menu so all the buttons and "
    "text will fit. If you choose to size the menu yourself you should make sure the menu contains enough "
    "room for these elements.",
    "1|Unckecking the Use Photo Aspect Ratio allows your photo based menu to be sized freely, however the "
    "photo may become vertically or horizontally compressed.\xc2\xb6"
    "Auto Size will still ensure your menu elements fit on your menu with Use Photo Aspect Ratio unchecked.",
    "0|The Command Wizard allows you full access to the many command options available. It will fill out all "
    "the command settings for you based on simple step-by-step choices.",
    "1|Remember you can click Wizard in the Button Properties tool palette to launch the Command Wizard. It "
    "allows you full access to the command options available through an easy to use wizard.",
    "0|You can set a keyboard shortcut for the user by preceding the character of your choice with an "
    "ampersand (&&) in your button caption.\xc2\xb6"
    "The end user of your menu can then press ALT+[the character] to click the button.",
    "0|Normally you should always leave the Commandline Argument field blank.\xc2\xb6"
    "Commandline Arguments are only for advanced users who wish to directly launch an application while "
    "passing an argument to that application. Commandline arguments are not needed to open a document, start "
    "an application etc. ",
    "0|The Menu Title will be shown on your menu and will be the title of your autorun application when you "
    "create it. The title of the application is the text shown in the task bar.",
    "1|The small arrows adjacent to the color box allow you to change the brightness (vertical) and "
    "saturation (horizontal) quickly and easily. Just click an arrow and slide it for immediate results.",
    "0|To make your button available to Quorlin Studio you MUST place it in the \"Buttons\" folder under the "
    "Quorlin Studio installation folder.\xc2\xb6"
    "The save folder has been changed from this, so this button will not show in Quorlin Studio or be "
    "available to the menus you create.",
    "1|To use a custom button style, select the button in the Button Style dropdown list in the Menu Style "
    "tool palette.",
};

} // namespace Tips

namespace {

// 2.5 gives 2 and 3.5 gives 4, where std::round would give 3 and 4; DrawHiLite's colour values
// depend on this.
double RoundEven(double v) {
    return std::nearbyint(v); // the default rounding mode: halves to even
}

} // namespace

// Builds the controls and the list of tips, then has FormCreate paint the pictures. No tip is
// chosen here: the text stays empty until LoadTip is called.
TipWindow::TipWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFUTipCls"));
    setWindowTitle(QStringLiteral(" Tip"));
    // A tool window: a small title with a close box only.
    Platform::MakeFixedWindow(*this, true, QSize(349, 169));
    setModal(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(4, 4, 341, 125);
    Panel1->setAutoFillBackground(true);
    Panel1->setBackgroundRole(QPalette::Base);
    // The three labels overlap and are stacked in the order they are made: the background, the
    // icon over it, the text on top. The background leaves one pixel free on each side for the
    // panel's frame.
    Image2 = new QLabel(Panel1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(1, 1, 339, 123);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(2, 2, 36, 54);
    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(44, 8, 285, 105);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The tips are shown as typed, with no character taken as markup; TipText supplies the line
    // breaks.
    Label1->setTextFormat(Qt::PlainText);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSize(8);
    Label1->setFont(verdana);
    QPalette text = Label1->palette();
    // The background grade runs towards the tooltip colour, so the text takes the tooltip text
    // colour that belongs with it.
    text.setColor(QPalette::WindowText, palette().color(QPalette::ToolTipText));
    Label1->setPalette(text);

    CheckBox1 = new QCheckBox(QStringLiteral("Do not show this message again."), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->move(12, 139);
    // The box is sized to its caption, which may need more or less room with another font or
    // style.
    CheckBox1->resize(CheckBox1->sizeHint());
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(256, 136, 81, 25);
    Command1->setDefault(true);
    Command1->setAutoDefault(true);
    connect(Command1, &QPushButton::clicked, this, &TipWindow::accept);

    lstTips = new QListWidget(this);
    lstTips->setObjectName(QStringLiteral("lstTips"));
    // The list is never shown; it only stores the raw items. An item's row is the tip number that
    // LoadTip takes and the index accept uses in TipDismissed, so the order of kTipItems must not
    // change without the callers.
    lstTips->hide();
    for (const char* item : Tips::kTipItems) lstTips->addItem(QString::fromUtf8(item));

    Help2 = new QAction(QStringLiteral("Help"), this);
    Help2->setObjectName(QStringLiteral("Help2"));
    Help2->setShortcut(QKeySequence(Qt::Key_F1));
    // F1 works whichever control of this window has the focus, but not while another window is
    // active.
    Help2->setShortcutContext(Qt::WindowShortcut);
    addAction(Help2);
    connect(Help2, &QAction::triggered, this, &TipWindow::Help2Click);

    // Needs Image1 and Image2 in place: the background is made in exactly the size Image2 has now.
    FormCreate();

    // Centred on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

// Makes a W x H picture that fades from `a` in the top row towards `b` at the bottom, one colour
// to a row, with a darker upright line in column 38 between the icon and the text.
QImage TipWindow::BackgroundGrade(int W, int H, const QColor& a, const QColor& b) {
    QImage img(W, H, QImage::Format_RGB32);
    const double A[3] = {double(a.red()), double(a.green()), double(a.blue())};
    const double B[3] = {double(b.red()), double(b.green()), double(b.blue())};
    for (int y = 0; y < H; ++y) {
        // t stays below 1, so the last row comes close to `b` without reaching it. With H = 4, a
        // channel going from 200 to 100 gets 200, 175, 150 and 125.
        const double t = double(y) / H;
        int c[3];
        // The cast drops the fraction, so a channel is never rounded up.
        for (int i = 0; i < 3; ++i) c[i] = int(A[i] * (1 - t) + B[i] * t);
        // The cast to QRgb relies on the 32-bit pixels of Format_RGB32.
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        std::fill(row, row + W, qRgb(c[0], c[1], c[2]));
        // The line starts in row 7, and the width test keeps the write inside the row of a narrow
        // picture.
        if (y > 6 && W > 38) {
            const double u = 1 - t;
            int s[3];
            // This equals c * (1 - 0.2 * u): nearly a fifth darker at the top, fading to almost
            // nothing at the bottom. With H = 123 and a channel of 250, row 7 has u = 0.943 and
            // gives 202, while row 61 has u = 0.504 and gives 224.
            for (int i = 0; i < 3; ++i) s[i] = int(0.8 * c[i] * u + (1 - u) * c[i]);
            row[38] = qRgb(s[0], s[1], s[2]);
        }
    }
    return img;
}

// Treats the icon's bluish pixels as a stencil: each is replaced by the background beneath it,
// darkened by how blue the pixel was. Other pixels stay as they are, so the icon seems to be drawn
// straight on the grade.
QImage TipWindow::DrawHiLite(const QImage& icon, const QImage& background) {
    // Both pictures are brought to 32-bit pixels first, because the rows are read and written as
    // QRgb below.
    QImage out = icon.convertToFormat(QImage::Format_RGB32);
    const QImage back = background.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        // The icon label sits one pixel lower in the panel than the background label, so icon row
        // y lies over background row y + 1. Columns need no such shift, as a row of the grade has
        // one colour left of column 38. Past the last background row there is nothing to blend
        // with.
        const bool backRow = y + 1 < back.height();
        const QRgb* under = backRow ? reinterpret_cast<const QRgb*>(back.constScanLine(y + 1)) : nullptr;
        for (int x = 0; x < out.width(); ++x) {
            const int r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]);
            // Blue must be strictly the largest channel, which leaves black, grey and white pixels
            // alone. Pixels beyond the background's edge are kept as well.
            if (b <= r || b <= g || !under || x >= back.width()) continue;
            // An icon pixel (0, 0, 128) over a background of (255, 240, 200) has k = 0.502 and
            // becomes (128, 120, 100); full blue, 255, lets the background through unchanged.
            const double k = b / 255.0;
            row[x] = qRgb(int(RoundEven(qRed(under[x]) * k)), int(RoundEven(qGreen(under[x]) * k)),
                          int(RoundEven(qBlue(under[x]) * k)));
        }
    }
    return out;
}

// Turns a stored item into the text on the label: "1|Save && go¶Next" becomes "Save & go", an
// empty line, then "Next".
QString TipWindow::TipText(const QString& item) {
    // Drops the flag digit and the bar; an item of two characters or fewer gives an empty text.
    const QString text = item.mid(2);
    QString out;
    // Every paragraph mark grows from one character to two, so a little spare room avoids a
    // reallocation; a longer result would still fit, as the string grows by itself.
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QChar(0x00B6)) {
            out += QStringLiteral("\n\n");
        } else if (c == u'&') {
            // "&&" shows one "&"; a lone "&" would mark a shortcut letter.
            if (i + 1 < text.size() && text.at(i + 1) == u'&') {
                out += u'&';
                // Steps over the second "&" of the pair, so that "&&&&" gives "&&". A lone "&" is
                // left out of the text.
                ++i;
            }
        } else {
            out += c;
        }
    }
    return out;
}

void TipWindow::FormCreate() {
    // The background grade from the window colour to the info colour.
    const QPalette pal = QApplication::palette();
    // Kept in a variable because DrawHiLite needs the same pixels to blend the icon into.
    const QImage back = BackgroundGrade(Image2->width(), Image2->height(), pal.color(QPalette::Base),
                                        pal.color(QPalette::ToolTipBase));
    Image2->setPixmap(QPixmap::fromImage(back));
    // The icon over it.
    const QImage icon(QStringLiteral(":/dialogs/tip-icon.png"));
    // Without the icon resource the label stays empty and the background shows in its place.
    if (!icon.isNull()) Image1->setPixmap(QPixmap::fromImage(DrawHiLite(icon, back)));
}

void TipWindow::LoadTip(int n) {
    // A number outside the list changes nothing: the text, the check box and CurrentTip keep what
    // an earlier call set.
    if (n < 0 || n >= lstTips->count()) return;
    CurrentTip = n;
    const QString item = lstTips->item(n)->text();
    // A leading "1" ticks the box in advance, so closing the window dismisses this tip unless the
    // user clears the box. A "0" leaves the box as it is.
    if (item.startsWith(u'1')) CheckBox1->setChecked(true);
    Label1->setText(TipText(item));
}

void TipWindow::accept() {
    // TipDismissed is shared by the editor and sized apart from the list here, so the index is
    // tested against it before the write. A cleared box writes nothing and does not undo an
    // earlier dismissal.
    if (CheckBox1->isChecked() && CurrentTip >= 0 && CurrentTip < int(TipDismissed.size()))
        TipDismissed[CurrentTip] = 1;
    QDialog::accept();
}

// Esc and the title bar's close box arrive here, so the check box counts however the window is
// closed, and the dialog's result is Accepted in each case.
void TipWindow::reject() {
    accept();
}

void TipWindow::Help2Click() {
    Help::ShowHelpTopic(QStringLiteral("sorv6vxq"), this);
}
