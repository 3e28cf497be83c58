// make_help: builds the editor's one-file help, "Quorlin Studio Help.html".
// The text is tools/make_help/help-source.html; each "{{shot:NAME}}" in it
// becomes a picture of the real editor, taken here (offscreen, so the run is
// the same on every machine) and put inside the file as a data: address, so
// the help is one self-contained file. Run it from the build folder after the
// editor's code has changed what the pictures show:
//   make_help <repo root>
// It writes <repo root>/resources/help/Quorlin Studio Help.html.
#include "editor/dialogs/AnimationPreview.h"
#include "editor/dialogs/AutorunWizard.h"
#include "editor/window/MainWindow.h"
#include "editor/dialogs/TipWindow.h"
#include "menudoc/Utils.h"
#include "platform/ModalDialog.h"
#include "tools/make_help/PictureSpread.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPixmap>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Dialogs the start-up or the pictures bring up are answered at once.
class AcceptAll final : public Platform::ModalDialogs {
public:
    int run(QDialog& dialog) override {
        dialog.accept();
        return dialog.result();
    }
};

void Wait(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QString DataUrl(const QPixmap& shot) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    shot.toImage().convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG", 0);
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// Takes every picture the help shows.
QMap<QString, QPixmap> TakeShots(const QString& scratch) {
    QMap<QString, QPixmap> shots;
    Editor::ProgramFile = scratch + QStringLiteral("/Quorlin Studio Menu Editor");
    MainWindow f;
    f.setWindowState(Qt::WindowNoState);
    f.resize(1000, 700);
    f.show();
    QElapsedTimer t;
    t.start();
    while (!f.Timer1->isActive() && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    Wait(200);
    f.setWindowState(Qt::WindowNoState);
    f.resize(1000, 700);
    Wait(200);

    // The main window with a new menu: the palettes on the left, the menu.
    f.Edit1->setText(QStringLiteral("My Disc Menu"));
    f.Timer1Timer();
    f.CreateSkin();
    Wait(100);
    shots[QStringLiteral("main-window")] = f.grab();

    // Each palette on its own, open.
    for (int n = 1; n <= 5; ++n) {
        f.OpenPalette(n);
        Wait(50);
        shots[QStringLiteral("palette-%1").arg(n)] = f.PalContainers[n]->grab();
    }
    // The menu itself in a second style.
    const int glass = f.ComboBox1->findText(QStringLiteral("Professional"));
    if (glass >= 0) {
        f.ComboBox1->setCurrentIndex(glass);
        f.ComboBox1Select();
        f.CreateSkin();
        // The style's entrance animation plays in the preview first: the
        // picture is of the menu once its buttons stand still.
        Wait(200);
        QElapsedTimer animation;
        animation.start();
        while (f.Preview && f.Preview->Running() && animation.elapsed() < 20000) Wait(20);
        Wait(100);
    }
    // Taken from the window, as the author sees it.
    shots[QStringLiteral("menu")] =
        f.grab(QRect(f.pnlMenuBack->mapTo(&f, QPoint(0, 0)), f.pnlMenuBack->size()));

    // A first-use tip.
    TipWindow tip;
    tip.LoadTip(1);
    tip.show();
    Wait(50);
    shots[QStringLiteral("tip")] = tip.grab();
    tip.hide();

    // The autorun wizard's first page.
    // A fixed folder, so the picture does not show the scratch folder's name.
    AutorunWizard wizard(&f, QStringLiteral("mymenu.qmf"), QStringLiteral("/home/author/My Disc/"));
    wizard.show();
    Wait(100);
    shots[QStringLiteral("autorun-wizard")] = wizard.grab();
    wizard.hide();

    f.Modified = 0;
    f.close();
    return shots;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A text cursor that does not blink, so every run takes the same pictures.
    QApplication::setCursorFlashTime(0);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_help <repository root>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    QFile source(root.filePath(QStringLiteral("tools/make_help/help-source.html")));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(source.fileName()));
        return 1;
    }
    QString html = QString::fromUtf8(source.readAll());

    AcceptAll accept;
    Platform::setModalDialogs(&accept);
    QTemporaryDir scratch;
    Utils::AppTitle = QStringLiteral("Quorlin Studio Menu Editor");
    const QMap<QString, QPixmap> shots = TakeShots(scratch.path());
    Platform::setModalDialogs(nullptr);

    // The version the help describes: the one being built.
    html.replace(QStringLiteral("{{version}}"), QStringLiteral("%1.%2.%3.%4")
                                                    .arg(QS_VERSION_MAJOR)
                                                    .arg(QS_VERSION_MINOR)
                                                    .arg(QS_VERSION_RELEASE)
                                                    .arg(QS_VERSION_BUILD));
    static const QRegularExpression shot(QStringLiteral("\\{\\{shot:([a-z0-9-]+)\\}\\}"));
    QString out;
    qsizetype last = 0;
    bool ok = true;
    for (auto it = shot.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += html.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        if (!shots.contains(name)) {
            std::fprintf(stderr, "no picture named %s\n", qPrintable(name));
            ok = false;
        } else if (HelpPictures::AlmostOneColour(shots[name].toImage())) {
            std::fprintf(stderr, "the picture %s is almost one colour (%.0f%%): it shows nothing\n",
                         qPrintable(name), 100 * HelpPictures::CommonestColourShare(shots[name].toImage()));
            ok = false;
        } else {
            out += DataUrl(shots[name]);
        }
        last = m.capturedEnd();
    }
    out += html.mid(last);
    // A help with a missing or empty picture is not written.
    if (!ok) return 1;

    const QString target = root.filePath(QStringLiteral("resources/help/Quorlin Studio Help.html"));
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(out.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
        return 1;
    }
    return 0;
}
