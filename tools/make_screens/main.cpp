// make_screens: renders every built-in menu style with the editor's own code
// (its main window, offscreen) as the player will show it, and writes
//   <repo>/docs/styles/<NN> <style name>.png   one sample menu per style
//   <repo>/docs/contact-sheet-menus.png        all of them on one sheet
// Run it from the build folder: make_screens <repo>. Rerun it whenever the
// style art (tools/make_styles) or the renderer changes.
#include "editor/window/MainWindow.h"
#include "editor/render/Styles.h"
#include "menudoc/Utils.h"
#include "platform/Application.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialogScripted.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Answers every question with its first button; nothing is asked here that matters.
class QuietMessageBox final : public Platform::MessageBox {
public:
    int show(const Platform::MessageRequest& request) override {
        if (request.buttons & Platform::mbOK) return Platform::mrOk;
        if (request.buttons & Platform::mbYes) return Platform::mrYes;
        return Platform::mrNo;
    }
};

// Hands the photo styles the sample photo.
class PhotoDialog final : public Platform::FileDialog {
public:
    explicit PhotoDialog(QString photo) : photo_(std::move(photo)) {}
    std::optional<QString> show(QWidget*, const Platform::FileDialogRequest&) override { return photo_; }

private:
    QString photo_;
};

// A landscape at dusk: the photo that the photo styles frame.
QImage SamplePhoto() {
    QImage img(480, 360, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, 220);
    sky.setColorAt(0, QColor(40, 70, 150));
    sky.setColorAt(0.6, QColor(230, 150, 90));
    sky.setColorAt(1, QColor(250, 210, 140));
    p.fillRect(img.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 190));
    p.drawEllipse(QPointF(330, 200), 34, 34);
    p.setBrush(QColor(46, 84, 52));
    QPolygonF hills;
    hills << QPointF(0, 250) << QPointF(120, 200) << QPointF(260, 240) << QPointF(400, 210)
          << QPointF(480, 230) << QPointF(480, 360) << QPointF(0, 360);
    p.drawPolygon(hills);
    p.setBrush(QColor(70, 110, 160));
    p.drawEllipse(QPointF(160, 320), 120, 22);
    return img;
}

// The menu as the player shows it: the background, every button's normal
// picture at its place, the minimise/close box where the style has one, and
// the accessory text with its shadow, drawn by the same labels the editor
// shows on its design surface.
QImage ComposedMenu(const MainWindow& w) {
    QImage menu = w.MenuPicture.convertToFormat(QImage::Format_RGB32);
    QPainter p(&menu);
    for (int i = 1; i <= w.Doc.ButtonCount; ++i)
        p.drawImage(QPoint(w.Doc.Buttons[i].Left, w.Doc.Buttons[i].Top), w.Doc.Buttons[i].Pics[0]);
    if (w.imgMinEx && w.imgMinEx->isVisibleTo(w.imgMinEx->parentWidget()))
        p.drawImage(w.imgMinEx->pos(), w.imgMinEx->Picture());
    for (QWidget* label : {static_cast<QWidget*>(w.lblMenuTxtShd), static_cast<QWidget*>(w.lblMenuText)})
        if (label->isVisibleTo(label->parentWidget()))
            label->render(&p, label->pos(), QRegion(), QWidget::DrawChildren);
    return menu;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Platform::Application app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_screens <repository root>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir scratch;
    Utils::AppTitle = QStringLiteral("Quorlin Studio Menu Editor");
    Utils::AppPath = scratch.path() + QDir::separator();
    QuietMessageBox box;
    Platform::setMessageBox(&box);
    Platform::ScriptedModalDialogs modals; // the first-use tips are accepted at once
    Editor::ProgramFile = scratch.filePath(QStringLiteral("Quorlin Studio Menu Editor"));
    const QString photo = scratch.filePath(QStringLiteral("photo.bmp"));
    SamplePhoto().save(photo, "BMP");
    PhotoDialog dialogs(photo);
    Platform::setFileDialog(&dialogs);

    MainWindow w;
    w.show();
    QElapsedTimer t;
    t.start();
    while (!w.Timer1->isActive() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    w.Timer1->stop();

    // A sample menu: a title, a greeting and four buttons.
    w.Edit1->setText(QStringLiteral("Sample Disc"));
    w.Memo1->setPlainText(QStringLiteral("Welcome to the sample disc. Choose one of the buttons to begin."));
    while (w.Doc.ButtonCount < 4) w.ToolButton35Click();
    const QString captions[] = {QStringLiteral("&Install Software"), QStringLiteral("&Browse This CD"),
                                QStringLiteral("&Read Me"), QStringLiteral("E&xit")};
    for (int i = 1; i <= 4; ++i) w.Doc.Buttons[i].Caption = captions[i - 1];

    QDir().mkpath(root.filePath(QStringLiteral("docs/styles")));
    std::vector<QImage> menus;
    bool ok = true;
    for (int p = 0; p < Styles::kBuiltInCount; ++p) {
        w.ComboBox1->setCurrentIndex(p);
        w.ComboBox1Select();
        w.CreateSkin();
        const QImage menu = ComposedMenu(w);
        menus.push_back(menu);
        const QString name = QStringLiteral("docs/styles/%1 %2.png")
                                 .arg(p + 1, 2, 10, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(Styles::kBuiltIn[size_t(p)].Name));
        ok &= menu.save(root.filePath(name), "PNG", 0);
    }

    // The sheet: three columns, each menu scaled to fit a 360 x 300 cell with its name below.
    const int cols = 3, cellW = 360, cellH = 300, labelH = 22, pad = 12;
    const int rows = (int(menus.size()) + cols - 1) / cols;
    QImage sheet(cols * (cellW + pad) + pad, rows * (cellH + labelH + pad) + pad, QImage::Format_RGB32);
    sheet.fill(QColor(214, 218, 224));
    QPainter s(&sheet);
    s.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < int(menus.size()); ++i) {
        const QRect cell(pad + (i % cols) * (cellW + pad), pad + (i / cols) * (cellH + labelH + pad), cellW,
                         cellH);
        const QSize fit = menus[size_t(i)]
                              .size()
                              .scaled(cell.size(), Qt::KeepAspectRatio)
                              .boundedTo(menus[size_t(i)].size());
        s.drawImage(
            QRect(cell.topLeft() + QPoint((cellW - fit.width()) / 2, (cellH - fit.height()) / 2), fit),
            menus[size_t(i)]);
        s.setPen(QColor(40, 44, 52));
        s.drawText(QRect(cell.left(), cell.bottom() + 2, cellW, labelH), Qt::AlignCenter,
                   QString::fromLatin1(Styles::kBuiltIn[size_t(i)].Name));
    }
    s.end();
    ok &= sheet.save(root.filePath(QStringLiteral("docs/contact-sheet-menus.png")), "PNG", 0);
    w.Modified = 0;
    w.close();
    Platform::setFileDialog(nullptr);
    Platform::setMessageBox(nullptr);
    return ok ? 0 : 1;
}
