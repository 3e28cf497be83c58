// Every window of the three programs by keyboard: within one window no two
// controls that can be reached at the same time share an Alt letter. A
// window's pages (wizard steps, setup stages) are shown one at a time, so a
// control on one page may share its letter with a control on another, never
// with one on its own page or with the controls around the pages (the
// window's buttons, its menu bar).
#include "editor/designer/ButtonStyleDesigner.h"
#include "editor/dialogs/AutorunWizard.h"
#include "editor/dialogs/CommandWizard.h"
#include "editor/dialogs/CopyButtonStyleDialog.h"
#include "editor/dialogs/HelpViewer.h"
#include "editor/dialogs/SplashWindow.h"
#include "editor/dialogs/TipWindow.h"
#include "editor/window/MainWindow.h"
#include "player/AboutBox.h"
#include "player/SearchWindow.h"
#include "setup/InstallActions.h"
#include "setup/Payload.h"
#include "setup/SetupWizard.h"
#include "tests/editor/EditorTestSupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QTabBar>
#include <functional>
#include <map>
#include <memory>

namespace {

const QString kBuiltSetup = QStringLiteral(QS_BIN_DIR "/Quorlin Studio Software Setup");

// The letter that Alt presses in `text` ("&Next >" gives N), 0 for none.
QChar MnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&') continue;
        if (text.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return text.at(i + 1).toUpper();
    }
    return QChar();
}

// The controls of `window` that answer an Alt letter, each with its text:
// buttons, check boxes and radio buttons, labels with a buddy, group boxes,
// tabs and the menu bar's menus.
std::vector<std::pair<QObject*, QString>> MnemonicControls(QWidget& window) {
    std::vector<std::pair<QObject*, QString>> out;
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) out.emplace_back(b, b->text());
    for (QLabel* l : window.findChildren<QLabel*>())
        if (l->buddy()) out.emplace_back(l, l->text());
    for (QGroupBox* g : window.findChildren<QGroupBox*>()) out.emplace_back(g, g->title());
    for (QTabBar* t : window.findChildren<QTabBar*>())
        for (int i = 0; i < t->count(); ++i) out.emplace_back(t, t->tabText(i));
    for (QMenuBar* m : window.findChildren<QMenuBar*>())
        for (QAction* a : m->actions()) out.emplace_back(m, a->text());
    return out;
}

// The page of `pages` that holds `o`, or null for a control around the pages.
QObject* PageOf(QObject* o, const std::vector<QWidget*>& pages) {
    for (QObject* p = o; p; p = p->parent())
        for (QWidget* page : pages)
            if (p == page) return page;
    return nullptr;
}

// Names every pair of controls of `window` that share a letter and can be
// reached together; empty when there is none.
QStringList Clashes(QWidget& window, const std::vector<QWidget*>& pages) {
    QStringList out;
    const auto controls = MnemonicControls(window);
    for (size_t i = 0; i < controls.size(); ++i) {
        const QChar a = MnemonicOf(controls[i].second);
        if (a.isNull()) continue;
        for (size_t j = i + 1; j < controls.size(); ++j) {
            if (MnemonicOf(controls[j].second) != a) continue;
            QObject* pi = PageOf(controls[i].first, pages);
            QObject* pj = PageOf(controls[j].first, pages);
            if (pi && pj && pi != pj) continue; // on two pages, never shown together
            out << QStringLiteral("Alt+%1: \"%2\" and \"%3\"").arg(a, controls[i].second, controls[j].second);
        }
    }
    return out;
}

class Mnemonics : public EditorTest::EditorWindowTest {};

TEST_F(Mnemonics, NoTwoControlsOfAWindowShareALetter) {
    if (!QFile::exists(kBuiltSetup)) GTEST_FAIL() << "the built setup is missing: " << kBuiltSetup.toStdString();
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QDir::cleanPath(path("data")).toLocal8Bit());
    TestSupport::WriteFile(path("Installed Setup"), QByteArray("program") + Payload::InstalledMarker);
    auto main = std::make_unique<MainWindow>();
    MainWindow& f = *main;

    using Pages = std::vector<QWidget*>;
    const struct {
        const char* window;
        std::function<std::unique_ptr<QWidget>()> make;
        std::function<Pages(QWidget&)> pages;
    } windows[] = {
        {"editor main window", [] { return std::unique_ptr<QWidget>(); }, nullptr},
        {"first-use tip", [&f] { return std::unique_ptr<QWidget>(new TipWindow(&f)); }, nullptr},
        {"About box (editor)",
         [&f] {
             auto* about = new SplashWindow(&f);
             about->setAttribute(Qt::WA_DeleteOnClose, false);
             about->MakeAboutBox();
             return std::unique_ptr<QWidget>(about);
         },
         nullptr},
        {"help viewer", [] { return std::unique_ptr<QWidget>(new HelpViewer); }, nullptr},
        {"button style designer", [&f] { return std::unique_ptr<QWidget>(new ButtonStyleDesigner(&f)); }, nullptr},
        {"Copy Button Style", [&f] { return std::unique_ptr<QWidget>(new CopyButtonStyleDialog(f, nullptr)); }, nullptr},
        {"command wizard", [&f] { return std::unique_ptr<QWidget>(new CommandWizard(f, f.ButtonCommandFields())); },
         [](QWidget& w) {
             auto& c = static_cast<CommandWizard&>(w);
             return Pages{c.Frame1, c.Frame2, c.Frame3, c.Frame4, c.Frame5};
         }},
        {"autorun wizard",
         [&f, this] { return std::unique_ptr<QWidget>(new AutorunWizard(&f, QStringLiteral("menu.qmf"), dir())); },
         [](QWidget& w) {
             auto& a = static_cast<AutorunWizard&>(w);
             return Pages(a.PagePanels.begin() + 1, a.PagePanels.end());
         }},
        {"player About box", [] { return std::unique_ptr<QWidget>(new AboutBox(QPixmap())); }, nullptr},
        {"player search window", [] { return std::unique_ptr<QWidget>(new SearchWindow); }, nullptr},
        {"setup, install", [] { return std::unique_ptr<QWidget>(new Setup::SetupWizard(kBuiltSetup)); },
         [](QWidget& w) {
             auto& s = static_cast<Setup::SetupWizard&>(w);
             return Pages(s.StagePanels.begin(), s.StagePanels.end());
         }},
        {"setup, uninstall", [this] { return std::unique_ptr<QWidget>(new Setup::SetupWizard(path("Installed Setup"))); },
         [](QWidget& w) {
             auto& s = static_cast<Setup::SetupWizard&>(w);
             return Pages(s.StagePanels.begin(), s.StagePanels.end());
         }},
    };
    for (const auto& w : windows) {
        std::unique_ptr<QWidget> made = w.make();
        QWidget& window = made ? *made : static_cast<QWidget&>(f);
        const Pages pages = w.pages ? w.pages(window) : Pages{};
        const QStringList clashes = Clashes(window, pages);
        EXPECT_TRUE(clashes.isEmpty()) << w.window << ": " << clashes.join(QStringLiteral("; ")).toStdString();
    }
    main.reset();
    qputenv("XDG_DATA_HOME", savedData);
}

} // namespace
