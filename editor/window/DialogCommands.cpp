// The main window's commands that open its smaller windows: the command
// wizard, the splash and About box, the first-use tips.
#include "editor/dialogs/CommandWizard.h"
#include "editor/dialogs/SplashWindow.h"
#include "editor/dialogs/TipWindow.h"
#include "editor/window/MainWindow.h"
#include "menudoc/Utils.h"
#include "platform/ModalDialog.h"

#include <QPointer>

#include <iterator>

using namespace Editor;

CommandFields MainWindow::ButtonCommandFields() {
    return CommandFields{Doc.Folder, Edit4, Edit3, CheckBox3, CheckBox4, CheckBox8};
}

void MainWindow::ShowCommandWizard() {
    auto* wizard = new CommandWizard(*this, ButtonCommandFields());
    wizard->setAttribute(Qt::WA_DeleteOnClose); // exec() deletes it on the way out
    wizard->exec();
}

void MainWindow::ShowSplash() {
    auto* splash = new SplashWindow(this);
    // It does not take the keyboard from the window starting under it.
    splash->setAttribute(Qt::WA_ShowWithoutActivating);
    Splash = splash;
    splash->show();
}

void MainWindow::SetSplashInterval(int ms) {
    if (auto* splash = qobject_cast<SplashWindow*>(Splash.data())) splash->SetInterval(ms);
}

void MainWindow::AboutQuorlinStudio1Click() {
    QPointer<SplashWindow> about = new SplashWindow(this);
    about->MakeAboutBox();
    Platform::modalDialogs().run(*about);
    // Closed by "[Close]", it frees itself; a box the runner left open closes too.
    if (about && about->isVisible()) about->close();
}

void MainWindow::ShowFirstUseTip(int n) {
    if (EditorBusy == 1 || n < 0 || n >= int(std::size(Tips::kTipItems)) || TipDismissed[n] != 0) return;
    TipWindow tip(this);
    tip.LoadTip(n);
    Platform::modalDialogs().run(tip);
}

void MainWindow::ResetFirstUseTips1Click() {
    TipDismissed = {};
    // No caption of its own: the platform's caption for information boxes.
    Utils::ShowMessageDlg(QStringLiteral("Tips have now been reset."), Utils::mtInformation, Utils::mbOK,
                          QString());
}
