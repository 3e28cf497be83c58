// The Help menu of the main window: the help topics (Help menu, F1, the Help
// tool button's drop-down), the three pages of the product's web site on the
// build's web host, and About (the splash as an About box).
#include "editor/dialogs/HelpViewer.h"
#include "editor/window/MainWindow.h"
#include "menudoc/Utils.h"
#include "platform/Shell.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

using namespace Editor;

namespace {

// The product's web pages, on the host set when the program is built.
QString WebPage(const char* path) {
    return QStringLiteral("https://" QS_WEB_HOST) + QString::fromLatin1(path);
}

} // namespace

void MainWindow::ConnectHelpCommands() {
    connect(QuorlinStudioHelp1, &QAction::triggered, this, [this] { QuorlinStudioHelp1Click(); });
    const struct {
        QAction* item;
        const char* page;
    } topics[] = {{mnuMainHelp005, "sorv6vxq"}, {mnuMainHelp000, "sorv2bjj"}, {mnuMainHelp001, "sorv8h7r"},
                  {mnuMainHelp002, "sorv7c32"}, {mnuMainHelp003, "sorv4351"}, {mnuMainHelp004, "sorv4704"},
                  {mnuMainHelp006, "sorv4jms"}};
    for (const auto& t : topics) {
        const QString page = QString::fromLatin1(t.page);
        connect(t.item, &QAction::triggered, this, [this, page] { ShowHelpTopic(page); });
    }
    connect(mnuOnline, &QAction::triggered, this, [this] { OpenWebPage("/autorun/faq/index.html"); });
    connect(QuorlinStudioontheWeb1, &QAction::triggered, this,
            [this] { OpenWebPage("/autorun/quorstud.html"); });
    connect(SubmitOnlieFeedback1, &QAction::triggered, this,
            [this] { OpenWebPage("/autorun/feedback.html"); });
    connect(AboutQuorlinStudio1, &QAction::triggered, this, &MainWindow::AboutQuorlinStudio1Click);
    connect(ResetFirstUseTips1, &QAction::triggered, this, &MainWindow::ResetFirstUseTips1Click);
    connect(ToolButton28, &QToolButton::clicked, this, &MainWindow::ToolButton28Click);
}

void MainWindow::QuorlinStudioHelp1Click() {
    ShowHelpTopic(QStringLiteral("sorv6vxq"));
}

void MainWindow::ShowHelpTopic(const QString& page) {
    Help::ShowHelpTopic(page);
}

void MainWindow::OpenWebPage(const char* path) {
    Platform::ShellRequest request;
    request.verb = QStringLiteral("open");
    request.file = WebPage(path);
    request.show = Platform::shNormal;
    const int result = Platform::shell().execute(request);
    // With no web browser set up, the address is shown so it can be copied.
    if (result == Platform::seFileNotFound || result == Platform::seNoAssociation)
        Utils::ShowMessageDlg(
            QStringLiteral("No web browser is set up on this computer. Please start your web "
                           "browser and point it to:\r\r") +
                request.file,
            Utils::mtInformation, Utils::mbOK, Utils::AppTitle);
}

void MainWindow::ToolButton28Click() {
    // At the button's left edge, just below it.
    PopupMenu3->popup(ToolButton28->mapToGlobal(QPoint(0, ToolButton28->height() + 1)));
}
