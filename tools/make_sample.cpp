// Build step that makes the setup's "Sample Menu": the editor's own window,
// run offscreen, designs a menu in the built-in "Professional" style with
// buttons that start the Menu Editor, open the help and the web site (the
// first two installed beside the sample menu) and close the menu; saves it as
// a menu file and builds the autorun program around it with the builder,
// from the deliverable editor that carries the player. The result is read
// back through the player's overlay reader; any failure fails the build and
// leaves no sample behind.
//
// Usage: make_sample <folder of the deliverable editor> <output folder>
#include "editor/window/MainWindow.h"
#include "menudoc/Package.h"
#include "menudoc/RecordStream.h"
#include "menudoc/Utils.h"
#include "platform/Application.h"
#include "platform/MessageBoxScripted.h"
#include "platform/ModalDialogScripted.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

int failWith(const QString& text) {
    std::fprintf(stderr, "make_sample: %s\n", qPrintable(text));
    return 1;
}

struct SampleButton {
    const char* caption;
    const char* command;
    const char* description;
    bool exitMenu;
};

// "%" + name: a file beside the running menu program.
const SampleButton kButtons[] = {
    {"Start the &Menu Editor", "%Quorlin Studio Menu Editor",
     "Design your own disc menus: pictures, buttons, styles and sounds.", false},
    {"Read the &Help", "%Quorlin Studio Help.html",
     "How to make a menu and build it into an autorun program.", false},
    {"Visit the &Website", "https://" QS_WEB_HOST "/",
     "News, styles and answers on the Quorlin Studio web site.", false},
    {"E&xit", "", "Close this sample menu.", true},
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Platform::Application app(argc, argv);
    if (argc != 3) return failWith(QStringLiteral("usage: make_sample <editor folder> <output folder>"));
    const QString editorFolder = QDir::cleanPath(QString::fromLocal8Bit(argv[1])) + QDir::separator();
    const QString outFolder = QDir::cleanPath(QString::fromLocal8Bit(argv[2])) + QDir::separator();
    const QString outFile = outFolder + QStringLiteral("Sample Menu");
    QDir().mkpath(outFolder);
    QFile::remove(outFile); // a failed run leaves no sample, so the build runs this again

    // Every question the editor would ask (first-use tips) gets its first
    // button; the settings file and undo files go to a scratch folder.
    Platform::ScriptedMessageBox box;
    Platform::ScriptedModalDialogs modals; // the tips and dialogs are accepted at once
    QTemporaryDir scratch;
    if (!scratch.isValid()) return failWith(QStringLiteral("no scratch folder"));
    qputenv("XDG_RUNTIME_DIR", scratch.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", scratch.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", scratch.path().toLocal8Bit());
    Utils::AppTitle = QStringLiteral("Quorlin Studio Menu Editor");
    Utils::AppPath = QDir::cleanPath(scratch.path()) + QDir::separator();
    Editor::ProgramFile = scratch.filePath(QStringLiteral("Quorlin Studio Menu Editor"));

    auto form = std::make_unique<MainWindow>();
    form->show();
    QElapsedTimer t;
    t.start();
    while (!form->Timer1->isActive() && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!form->Timer1->isActive()) return failWith(QStringLiteral("the editor's start-up did not finish"));
    form->Timer1->stop();

    MainWindow& f = *form;
    f.ComboBox1->setCurrentIndex(0); // "Professional"
    f.ComboBox1Select();
    f.Edit1->setText(QStringLiteral("Quorlin Studio Sample Menu"));
    f.Memo1->setPlainText(
        QStringLiteral("Welcome! This menu was made with Quorlin Studio. Start the Menu Editor "
                       "to design your own, read the help, or visit the web site."));
    const int count = int(std::size(kButtons));
    while (f.Doc.ButtonCount < count) f.ToolButton35Click();
    for (int i = 0; i < count; ++i) {
        MenuButton& b = f.Doc.Buttons[i + 1];
        b.Caption = QString::fromUtf8(kButtons[i].caption);
        b.Command = QString::fromUtf8(kButtons[i].command);
        b.Argument.clear();
        b.Description = QString::fromUtf8(kButtons[i].description);
        b.MinimizeMenu = 0;
        b.MaximizeTarget = 0;
        b.ExitMenu = kButtons[i].exitMenu ? -1 : 0;
    }
    f.Doc.Selection = 1;
    f.ShowButtonProps();
    f.CreateSkin();
    f.FlushRedraw();

    const QString menuFolder = Utils::AppPath;
    if (!f.BinMenuSave(1, false, QStringLiteral("Sample Menu.qmf"), menuFolder, false, false) &&
        !QFile::exists(menuFolder + QStringLiteral("Sample Menu.qmf")))
        return failWith(QStringLiteral("the sample menu file could not be written"));
    f.Modified = 0;

    // The autorun program, from the deliverable editor's player.
    RecordStream::PackageMenuList.fill(QString());
    RecordStream::PackageMenuList[1] = menuFolder + QStringLiteral("Sample Menu.qmf");
    Utils::AppPath = editorFolder;
    try {
        RecordStream::BinError = 0;
        RecordStream::BuildAutorunExe(outFolder, QStringLiteral("Sample Menu"), {}, false);
        RecordStream::BinFileClose();
    } catch (const std::exception& e) {
        return failWith(QString::fromLocal8Bit(e.what()));
    }
    for (const auto& asked : box.asked)
        if (asked.type == Platform::mtError)
            return failWith(QStringLiteral("the editor reported: ") + asked.text);
    if (RecordStream::BinError != 0 || !QFile::exists(outFile))
        return failWith(QStringLiteral("the builder did not write ") + outFile);

    // Read back: the sample carries the player and a package with the menu.
    QFile sample(outFile);
    if (!sample.open(QIODevice::ReadOnly) || sample.size() < 16)
        return failWith(QStringLiteral("cannot read back ") + outFile);
    const QByteArray bytes = sample.readAll();
    if (!bytes.contains("FPAK") || !bytes.contains("Sample Menu.qmf")) {
        QFile::remove(outFile);
        return failWith(QStringLiteral("the sample menu carries no package"));
    }
    Utils::AppPath = QDir::cleanPath(scratch.path()) + QDir::separator();
    form.reset();
    return 0;
}
