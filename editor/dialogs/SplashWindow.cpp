// The splash and About box of the editor (see SplashWindow.h); the main
// window shows them (DialogCommands.cpp).
#include "editor/dialogs/SplashWindow.h"
#include "editor/dialogs/HelpViewer.h"

#include "editor/shared/EditorState.h"
#include "menudoc/RecordStream.h"
#include "platform/ModalDialog.h"

#include <QApplication>
#include <QBitmap>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>

using namespace Editor;
#include <algorithm>

namespace {

const QColor kTransparentColour(0, 255, 0); // lime

// `picture` with each lime pixel coloured as the nearest other pixel of its
// row (black in a row of lime alone).
QImage WithoutKeyColour(const QImage& picture) {
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb key = kTransparentColour.rgb();
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const int w = out.width();
        int first = 0;
        while (first < w && row[first] == key) ++first;
        if (first == w) {
            std::fill(row, row + w, qRgb(0, 0, 0));
            continue;
        }
        for (int x = 0; x < first; ++x) row[x] = row[first];
        for (int x = first + 1; x < w; ++x)
            if (row[x] == key) row[x] = row[x - 1];
    }
    return out;
}

} // namespace

SplashWindow::SplashWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmSplashCls"));
    setWindowTitle(QStringLiteral("Quorlin Studio Menu Editor"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(392, 212);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    const QImage picture(QStringLiteral(":/dialogs/splash.png"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 392, 212);
    if (!picture.isNull()) {
        // Lime shows what lies behind the window: the window takes the shape
        // of the rest of the picture.
        setMask(QBitmap::fromImage(picture.createMaskFromColor(kTransparentColour.rgb(), Qt::MaskInColor)));
        // Scaled for a screen of more than 96 dpi, the shape and the picture
        // round their edges apart by a pixel: the lime outside the shape takes
        // the colour of the picture's edge in its row, so no lime pixel shows
        // along the rounded corners.
        Image1->setPixmap(QPixmap::fromImage(WithoutKeyColour(picture)));
    }

    QPalette ink = palette();
    ink.setColor(QPalette::WindowText, QColor(40, 48, 72));
    lblVer = new QLabel(this);
    lblVer->setObjectName(QStringLiteral("lblVer"));
    lblVer->setGeometry(228, 177, 133, 16);
    lblVer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSize(8);
    lblVer->setFont(verdana);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(9);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(16, 136, 265, 41);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setFont(arial);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(16, 124, 361, 53);
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3->setFont(arial);
    Label3->hide();
    Label1 = new QLabel(QStringLiteral("[Close]"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = verdana;
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setGeometry(301, 192, 60, 16);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->installEventFilter(this);
    Label1->hide();
    for (QLabel* l : {lblVer, Label2, Label3, Label1}) {
        l->setPalette(ink);
        l->setAttribute(Qt::WA_TranslucentBackground);
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &SplashWindow::Timer1_Timer);

    Form_Load();

    // The notices are shown whole: where their font needs more lines than the
    // picture's room, they take the width of the full notice and grow upwards,
    // ending where they end in the picture.
    for (QLabel* notice : {Label2, Label3}) {
        const int bottom = notice->geometry().bottom();
        if (notice->heightForWidth(notice->width()) > notice->height())
            notice->resize(Label3->width(), notice->height());
        const int needed = notice->heightForWidth(notice->width());
        if (needed > notice->height())
            notice->setGeometry(notice->x(), bottom + 1 - needed, notice->width(), needed);
    }

    // Centred on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
}

QString SplashWindow::VersionText(const QString& programFile) {
    QString version;
    RecordStream::GetFileVersionStr(programFile, 1, version);
    return QStringLiteral("VERSION: ") + version;
}

void SplashWindow::Form_Load() {
    SplashDone = false;
    lblVer->setText(VersionText(QCoreApplication::applicationFilePath()));
    Label2->setText(QStringLiteral("Copyright \u00a9 Quorlin Studio. All rights reserved.\n"
                                   "This program is protected by copyright law and international treaties.\n"
                                   "See About in the help for details."));
    Label3->setText(QStringLiteral(
        "Copyright \u00a9 Quorlin Studio. All rights reserved. This program is protected by copyright law "
        "and "
        "international treaties. Unauthorised reproduction or distribution of this program, or of any part "
        "of it, may result in severe civil and criminal penalties and will be prosecuted to the maximum "
        "extent possible under the law."));
}

void SplashWindow::SetInterval(int ms) {
    Timer1->start(ms);
}

void SplashWindow::MakeAboutBox() {
    Timer1->stop();
    Label2->hide();
    Label3->show();
    Label1->show();
    Help::AddHelpKey(*this, QStringLiteral("about"));
}

void SplashWindow::Timer1_Timer() {
    SplashDone = true;
    close();
    Timer1->stop();
    // The keyboard goes back to the window that started under the splash
    // where nothing else took it.
    if (QWidget* owner = parentWidget(); owner && owner->isVisible() && !QApplication::activeWindow())
        owner->activateWindow();
}

void SplashWindow::Label1Click() {
    accept();
}

void SplashWindow::keyPressEvent(QKeyEvent* event) {
    // The About box alone shows "[Close]"; the splash closes by its timer.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && Label1->isVisibleTo(this)) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        Label1->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        Label1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
