// The player's About window: product name, the menu window's icon, a logo, a
// notice, a link to the product's web page and a Close button, over a soft
// vertical gradient. Each choice of "About" makes a new window that is shown
// without blocking the menu and frees itself when closed. The web page lies
// on the host set at build time (QS_WEB_HOST) and is opened through the
// shell layer.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

class AboutBox : public QWidget {
    Q_OBJECT
public:
    // `icon` is the picture of the menu window's hidden imgAboutIcon.
    explicit AboutBox(const QPixmap& icon, QWidget* parent = nullptr);

    QLabel* Picture2;  // background gradient
    QFrame* Bevel1;    // raised frame around it
    QLabel* Image1;    // the icon
    QLabel* Label1;    // "Quorlin Studio"
    QLabel* Label2;    // "Autorun Software"
    QLabel* Picture3;  // logo
    QFrame* Bevel2;    // separator line
    QLabel* Label3002; // notice
    QLabel* Label5;    // web address, opens the page when clicked
    QPushButton* Command1;

    // Closes (and so frees) the window.
    void Command1_Click();
    // Asks the shell to open the web page, maximised. When the shell finds no
    // browser (file not found, or no program for web addresses) it tells the
    // user where to point a browser; any other result is ignored.
    void Label5_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The create handler: icon, gradient, notice.
    void Form_Load(const QPixmap& icon);
};

namespace About {

// Address of the product's web page.
QString WebPageAddress();

// The background of the About window, W x H: each whole row one colour, from
// red 252, green 252, blue 254 at the top towards 244, 243, 238 at the bottom
// (red rounded, green and blue with the fraction dropped).
QImage PaintGradient(int W, int H);

// The logo picture, 97 x 45.
QImage LogoPicture();

// The product's icon picture, 32 x 32: what the menu window's hidden
// imgAboutIcon holds when no icon file lies beside the player.
QImage IconPicture();

} // namespace About
