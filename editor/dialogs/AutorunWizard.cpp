// The autorun program wizard (AutorunWizard). Page moves go through
// Command3_Click: a forward move first checks the page it leaves, then the page
// entered is rebuilt (page 2 the menu check boxes, page 3 the default-menu
// radio buttons) or, for page 4, the program is built. The build writes into a
// temporary file that replaces an earlier program only when complete, so a
// failed build leaves the old program as it was.
#include "editor/dialogs/AutorunWizard.h"
#include "editor/dialogs/HelpViewer.h"

#include "menudoc/AnsiCodePage.h"
#include "menudoc/BmpArray.h"
#include "menudoc/FlagGuard.h"
#include "menudoc/FontMap.h"
#include "menudoc/MenuFile.h"
#include "menudoc/Package.h"
#include "menudoc/RecordStream.h"
#include "menudoc/SafeFile.h"
#include "menudoc/Utils.h"
#include "platform/Application.h"
#include "platform/FileDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

using Utils::AppTitle;
using Utils::ShowMessageDlg;

namespace {

const QString NewMenuName = QStringLiteral("New Menu");
const QChar Sep = QDir::separator();

int box(const QString& text, int type, unsigned buttons) {
    return ShowMessageDlg(text, type, buttons, AppTitle, -1, 0);
}

// Checks whether the text ends with the platform's program suffix (any case).
bool hasExeSuffix(const QString& text) {
    return Autorun::ExeSuffix.isEmpty() || text.toLower().endsWith(Autorun::ExeSuffix);
}

// Control characters in a name would break the line structure of
// "Autorun.inf" and the check boxes that show it.
bool hasControlChar(const QString& text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control) return true;
    return false;
}

// Folder part (with its trailing separator, empty when there is none) and file
// part of a path.
QString folderPart(const QString& path) {
    return path.left(path.lastIndexOf(Sep) + 1);
}
QString namePart(const QString& path) {
    return path.mid(path.lastIndexOf(Sep) + 1);
}

QString withSeparator(const QString& folder) {
    return folder.endsWith(Sep) ? folder : folder + Sep;
}

// A name as a check box or radio button shows it ("&" would be a mnemonic).
QString caption(const QString& name) {
    QString text = name;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The run-time controls of one kind, in creation order, found by the first
// seven characters of their names.
template <class T> QList<T*> namedChildren(const QObject* form, const QString& prefix) {
    QList<T*> out;
    for (T* c : form->findChildren<T*>())
        if (c->objectName().left(7) == prefix) out << c;
    return out;
}

QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& rect, bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(rect);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QScrollArea* makeScrollBox(QWidget* parent, const QString& name, const QRect& rect, QWidget*& content,
                           const QString& contentName) {
    auto* s = new QScrollArea(parent);
    s->setObjectName(name);
    s->setGeometry(rect);
    s->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content = new QWidget;
    content->setObjectName(contentName);
    content->setFixedSize(rect.width() - 20, 16);
    s->setWidget(content);
    return s;
}

} // namespace

namespace Autorun {

QByteArray AutorunInfBytes(const QString& programName) {
    const QString crlf = QStringLiteral("\r\n");
    return AnsiCodePage::FromUnicode(QStringLiteral("[autorun]") + crlf + QStringLiteral("open=") +
                                     programName + crlf + QStringLiteral("icon=") + programName + crlf);
}

QByteArray AutorunScriptBytes(const QString& programName) {
    // The name in single quotes, each quote in it written as '\''.
    QByteArray quoted = QFile::encodeName(QStringLiteral("./") + programName);
    quoted.replace('\'', "'\\''");
    return QByteArrayLiteral("#!/bin/sh\n"
                             "# Starts this disc's menu. Desktops offer to run this file when the disc is\n"
                             "# mounted; the menu runs with the disc's root as its working folder.\n"
                             "# A relative folder gets \"./\" and CDPATH is emptied, so that cd never\n"
                             "# looks the folder up elsewhere.\n"
                             "case $0 in\n"
                             "/*) dir=$(dirname -- \"$0\") ;;\n"
                             "*) dir=./$(dirname -- \"$0\") ;;\n"
                             "esac\n"
                             "CDPATH= cd -P -- \"$dir\" || exit 1\n"
                             "exec '") +
           quoted + QByteArrayLiteral("' </dev/null\n");
}

void ShowAutorunWizard(QWidget* owner, const QString& menuFileName, const QString& menuFolder) {
    AutorunWizard* wizard = nullptr;
    try {
        wizard = new AutorunWizard(owner, menuFileName, menuFolder);
    } catch (const std::exception&) {
        box(QStringLiteral("Please open a menu you wish to create an application from first."),
            Utils::mtInformation, Utils::mbOK);
        return;
    }
    wizard->setAttribute(Qt::WA_DeleteOnClose); // exec() deletes it on the way out
    wizard->exec();
}

} // namespace Autorun

AutorunWizard::AutorunWizard(QWidget* owner, const QString& menuFileName, const QString& menuFolder)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmEXEWiz"));
    setWindowTitle(QStringLiteral("Create Autorun Application"));
    setFont(FontMap::MakeFont(QStringLiteral("Tahoma"), 8, false, false, false));
    setFixedSize(284, 244);
    setModal(true);
    Help::AddHelpKey(*this, QStringLiteral("sorv4351"));

    const QRect pageRect(0, 0, 284, 204);
    const auto makePage = [&](const QString& name) {
        auto* p = new QWidget(this);
        p->setObjectName(name);
        p->setGeometry(pageRect);
        p->hide();
        return p;
    };

    // Page 1: the program's path.
    pnlEXE01 = makePage(QStringLiteral("pnlEXE01"));
    makeLabel(pnlEXE01, QStringLiteral("Would you like to create your Autorun application now?"),
              {8, 8, 268, 30});
    makeLabel(pnlEXE01, QStringLiteral("Autorun Application:"), {8, 44, 268, 16});
    Text11 = new QLineEdit(pnlEXE01);
    Text11->setObjectName(QStringLiteral("Text11"));
    Text11->setGeometry(8, 62, 196, 22);
    Button3 = new QPushButton(QStringLiteral("&Browse"), pnlEXE01);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(208, 61, 68, 24);
    Button3->setAutoDefault(false);
    makeLabel(pnlEXE01,
              QStringLiteral(
                  "If you are gathering the files for your CD in a particular directory, you should save "
                  "the autorun application in the base directory, such that when you create your CD it "
                  "is copied to the root (base) directory of the CD."),
              {8, 96, 268, 100});

    // Page 2: the menus to pack.
    pnlEXE02 = makePage(QStringLiteral("pnlEXE02"));
    makeLabel(pnlEXE02, QStringLiteral("Which menus would you like to include?"), {8, 8, 268, 20});
    ScrollBox2 = makeScrollBox(pnlEXE02, QStringLiteral("ScrollBox2"), {8, 30, 268, 110}, pnlChkCon,
                               QStringLiteral("pnlChkCon"));
    Button1 = new QPushButton(QStringLiteral("Select All"), pnlEXE02);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 144, 80, 24);
    Button1->setAutoDefault(false);
    makeLabel(pnlEXE02,
              QStringLiteral(
                  "This should include your main menu, plus any sub-menus and viewer installation menus."),
              {8, 172, 268, 30});

    // Page 3: the default menu.
    pnlEXE03 = makePage(QStringLiteral("pnlEXE03"));
    makeLabel(pnlEXE03, QStringLiteral("Which menu would you like to be the default menu?"), {8, 8, 268, 30});
    ScrollBox1 = makeScrollBox(pnlEXE03, QStringLiteral("ScrollBox1"), {8, 40, 268, 110}, pnlOptnCon,
                               QStringLiteral("pnlOptnCon"));
    makeLabel(pnlEXE03, QStringLiteral("This will be the menu which displays first when the CD autoruns"),
              {8, 154, 268, 28});
    prgBuild = new QProgressBar(pnlEXE03);
    prgBuild->setObjectName(QStringLiteral("prgBuild"));
    prgBuild->setGeometry(8, 186, 268, 14);
    prgBuild->setRange(0, 100);
    prgBuild->setTextVisible(false);
    prgBuild->hide();

    // Page 4: done.
    pnlEXE04 = makePage(QStringLiteral("pnlEXE04"));
    makeLabel(pnlEXE04,
              QStringLiteral(
                  "Congratulations your autorun system has now been created for you! The following files "
                  "were created:"),
              {8, 8, 268, 44});
    Label4 = makeLabel(pnlEXE04, QStringLiteral("Autorun") + Autorun::ExeSuffix, {24, 60, 244, 16}, true);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(false);
    makeLabel(pnlEXE04, QStringLiteral("Autorun.inf"), {24, 80, 244, 16}, true);
    makeLabel(pnlEXE04, Autorun::AutorunScriptName, {24, 100, 244, 16}, true);
    makeLabel(
        pnlEXE04,
        QStringLiteral("Just copy these files to the base (root) directory of your CD. They should not be "
                       "placed in a sub-directory or folder."),
        {8, 124, 268, 60});

    // The button row.
    const auto makeButton = [&](const QString& name, const QString& text, const QRect& rect) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(rect);
        b->setAutoDefault(false);
        return b;
    };
    Command3000 = makeButton(QStringLiteral("Command3000"), QStringLiteral("< B&ack"), {8, 212, 72, 25});
    Command3001 =
        makeButton(QStringLiteral("Command3001"), QStringLiteral("&Create Autorun >"), {84, 212, 114, 25});
    Command1 = makeButton(QStringLiteral("Command1"), QStringLiteral("C&lose"), {206, 212, 70, 25});
    Command3000->hide();

    connect(Command3000, &QPushButton::clicked, this, &AutorunWizard::Command3_Click);
    connect(Command3001, &QPushButton::clicked, this, &AutorunWizard::Command3_Click);
    connect(Button3, &QPushButton::clicked, this, &AutorunWizard::Command11_Click);
    connect(Button1, &QPushButton::clicked, this, &AutorunWizard::Button1Click);
    connect(Command1, &QPushButton::clicked, this, &AutorunWizard::Command1_Click);

    Form_Load(menuFileName, menuFolder);
}

AutorunWizard::~AutorunWizard() = default;

void AutorunWizard::Form_Load(const QString& menuFileName, const QString& menuFolder) {
    PagePanels = {nullptr, pnlEXE01, pnlEXE02, pnlEXE03, pnlEXE04};
    MenuFileName = menuFileName;

    // The menu files are listed here once; a menu never saved lists the
    // program's current folder.
    File3Folder = QDir::currentPath();
    if (!menuFolder.isEmpty()) {
        Text11->setText(menuFolder + QStringLiteral("Autorun") + Autorun::ExeSuffix);
        File3Folder = menuFolder;
    }
    File3Folder = withSeparator(QDir::toNativeSeparators(File3Folder));
    // Any letter case of the extension, as the menu list of the File menu
    // shows them; each check box remembers its real file name.
    File3 = QDir(File3Folder)
                .entryList({QStringLiteral("*.qmf")}, QDir::Files | QDir::Readable,
                           QDir::Name | QDir::IgnoreCase);
    for (QString& f : File3)
        if (!f.endsWith(QStringLiteral(".qmf"), Qt::CaseInsensitive)) f.clear();
    File3.removeAll(QString());

    RecordStream::BinFileClose();
    MenuCheckCount = 0;
    DefaultRadioCount = 0;
    WizardPage = pgProgram;
    ShowPage();
}

void AutorunWizard::ShowPage() {
    Command3000->setVisible(WizardPage >= pgMenus);
    Command3001->setText(WizardPage == pgProgram ? QStringLiteral("&Create Autorun >")
                                                 : QStringLiteral("N&ext >"));
    Command3001->setEnabled(WizardPage != pgDone);
    // Enter goes forward, and on the last page, where there is no forward, closes.
    Command3001->setDefault(WizardPage != pgDone);
    Command1->setDefault(WizardPage == pgDone);
    for (int p = 1; p <= 4; ++p) PagePanels[p]->setVisible(p == WizardPage);
}

void AutorunWizard::Command3_Click() {
    if (Building) return;
    const bool forward = sender() && sender()->objectName().right(3).toInt() == 1;
    try {
        Page next = WizardPage;
        if (forward) {
            switch (WizardPage) {
            case pgProgram:
                if (!LeaveProgramPage()) return;
                break;
            case pgMenus:
                if (!LeaveMenusPage()) return;
                break;
            case pgDefault: break;
            case pgDone: return; // no way forward
            }
            next = Page(WizardPage + 1);
        } else {
            next = Page(std::max<int>(pgProgram, WizardPage - 1));
        }
        switch (next) {
        case pgProgram: break;
        case pgMenus: EnterMenusPage(); break;
        case pgDefault: EnterDefaultPage(); break;
        case pgDone:
            if (!EnterDonePage()) next = pgDefault;
            break;
        }
        WizardPage = next;
        ShowPage();
    } catch (const std::exception& e) {
        // A build that raised, or "Autorun.inf" that could not be written,
        // keeps the wizard where it was (page 3 when building).
        ShowPage();
        Platform::showUnhandledError(QString::fromLocal8Bit(e.what()));
    }
}

bool AutorunWizard::LeaveProgramPage() {
    const auto warn = [](const QString& text) { box(text, Utils::mtWarning, Utils::mbOK); };
    if (Text11->text().isEmpty()) {
        warn(QStringLiteral("You must specify a filename."));
        return false;
    }
    if (File3.isEmpty()) {
        warn(QStringLiteral("No saved menus could be found.") + QStringLiteral("\r\r") +
             QStringLiteral("Please open or save the menu you wish to use to create your autorun program"));
        return false;
    }
    if (!hasExeSuffix(Text11->text())) Text11->setText(Text11->text() + Autorun::ExeSuffix);

    const QString name = namePart(Text11->text());
    // A path that ends in a separator names no program file.
    if (name.isEmpty() || name == Autorun::ExeSuffix) {
        warn(QStringLiteral("You must specify a filename."));
        return false;
    }
    if (hasControlChar(Text11->text())) {
        warn(QStringLiteral("The application name must not contain control characters."));
        return false;
    }
    // "Autorun.inf" names the program in Windows-1252; a name it cannot hold
    // would send that file to a program that is not on the disc.
    if (!AnsiCodePage::CanHold(name)) {
        warn(QStringLiteral("The application name \"%1\" holds characters Autorun.inf cannot store (it "
                            "stores names in Windows-1252); choose another name.")
                 .arg(name));
        return false;
    }
    // Written after the program, either file would take its place on the disc;
    // a disc may be read by a system that ignores case.
    for (const QString& written : {Autorun::AutorunInfName, Autorun::AutorunScriptName}) {
        if (name.compare(written, Qt::CaseInsensitive) == 0) {
            warn(QStringLiteral("\"%1\" is the name of a file written beside the autorun application; "
                                "choose another name.")
                     .arg(name));
            return false;
        }
    }
    const QString advice = QStringLiteral(
        "So that any system reading the disc, also one that keeps only short file names, finds the "
        "program under its name, we recommend\r");
    const auto confirm = [](const QString& text) {
        return box(text, Utils::mtConfirmation, Utils::mbYesNoCancel) == Utils::mrYes;
    };
    // The eight characters are meant for the name alone, without a typed ".exe".
    QString bareName = name;
    if (bareName.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) bareName.chop(4);
    if (bareName.size() > 8 &&
        !confirm(advice + QStringLiteral("the application name is no longer than eight characters.\r\r"
                                         "Would you like to continue?")))
        return false;
    if (name.contains(QLatin1Char(' ')) &&
        !confirm(advice + QStringLiteral("the application name does not contain spaces.\r\r"
                                         "Would you like to continue?")))
        return false;
    Label4->setText(name);

    if (folderPart(Text11->text()).isEmpty()) {
        // A cancelled browser keeps the wizard on this page rather than
        // building into a folder nobody chose.
        QString folder = File3Folder;
        if (!Utils::BrowseForFolder(this, QStringLiteral("Create Autorun Program in..."), folder)) return false;
        Text11->setText(withSeparator(folder) + name);
    }
    return true;
}

bool AutorunWizard::LeaveMenusPage() {
    int ticked = 0;
    bool control = false;
    const QList<QCheckBox*> boxes = namedChildren<QCheckBox>(this, QStringLiteral("ChkOptn"));
    for (int k = 0; k < boxes.size(); ++k) {
        if (!boxes[k]->isChecked()) continue;
        ++ticked;
        if (hasControlChar(CheckFiles.value(k))) control = true;
    }
    if (ticked == 0) {
        box(QStringLiteral("You must select your saved settings file."), Utils::mtError, Utils::mbOK);
        return false;
    }
    // The package list holds 100 entries and one of them ends the list.
    if (ticked > Autorun::MaxMenus) {
        box(QStringLiteral(
                "An autorun application can include no more than %1 menus. Please untick %2 of them.")
                .arg(Autorun::MaxMenus)
                .arg(ticked - Autorun::MaxMenus),
            Utils::mtWarning, Utils::mbOK);
        return false;
    }
    if (control) {
        box(QStringLiteral("Menu names must not contain control characters. Please rename those menus or "
                           "leave them out."),
            Utils::mtWarning, Utils::mbOK);
        return false;
    }
    return true;
}

void AutorunWizard::EnterMenusPage() {
    // The open menu comes first and ticked; the list's first file takes its
    // place. An open menu that the folder's list does not hold (its name
    // differs in case from the list's pattern) still comes first and ticked,
    // ahead of every listed file, so neither it nor a listed menu is lost. A
    // menu never saved makes the list's first file the current one.
    QStringList files = File3;
    QString current = File3.value(0);
    if (MenuFileName != NewMenuName) {
        current = MenuFileName;
        if (!files.contains(current)) files.prepend(current);
    }

    for (QCheckBox* c : MenuChecks) delete c;
    MenuChecks.assign(files.size(), nullptr);
    CheckFiles.clear();
    for (int i = 0; i < files.size(); ++i) {
        const int k = i + 1;
        const QString file = k == 1 ? current : (files[i] == current ? files[0] : files[i]);
        auto* c = new QCheckBox(caption(file.chopped(4)), pnlChkCon);
        c->setObjectName(QStringLiteral("ChkOptn") + QString::number(k));
        c->setGeometry(8, 20 * k - 10, pnlChkCon->width() - 12, 18);
        c->setChecked(k == 1);
        c->show();
        MenuChecks[i] = c;
        CheckFiles << file;
    }
    MenuCheckCount = int(MenuChecks.size());
    pnlChkCon->setFixedHeight(20 * MenuCheckCount + 16);
}

void AutorunWizard::EnterDefaultPage() {
    for (QRadioButton* r : DefaultRadios) delete r;
    DefaultRadios.clear();
    TickedMenus.clear();
    RadioFiles.clear();
    const QList<QCheckBox*> boxes = namedChildren<QCheckBox>(this, QStringLiteral("ChkOptn"));
    for (int k = 0; k < boxes.size(); ++k) {
        if (!boxes[k]->isChecked()) continue;
        RadioFiles << CheckFiles.value(k);
        TickedMenus << CheckFiles.value(k).chopped(4);
    }
    DefaultRadioCount = int(TickedMenus.size());
    for (int k = 1; k <= DefaultRadioCount; ++k) {
        auto* r = new QRadioButton(caption(TickedMenus[k - 1]), pnlOptnCon);
        r->setObjectName(QStringLiteral("RadOptn") + QString::number(k));
        r->setGeometry(8, 20 * k - 10, pnlOptnCon->width() - 12, 18);
        r->setChecked(k == 1);
        r->show();
        DefaultRadios.push_back(r);
    }
    pnlOptnCon->setFixedHeight(20 * DefaultRadioCount + 16);
}

bool AutorunWizard::EnterDonePage() {
    {
        FlagGuard<bool> building(Building, true);
        Command3000->setEnabled(false);
        Command3001->setEnabled(false);
        Command1->setEnabled(false);
        ProgressShown = -1;
        prgBuild->setValue(0);
        prgBuild->show();
        struct Restore {
            AutorunWizard* w;
            ~Restore() {
                w->prgBuild->hide();
                w->Command3000->setEnabled(true);
                w->Command3001->setEnabled(true);
                w->Command1->setEnabled(true);
            }
        } restore{this};
        CreateAutorun();
    }
    return RecordStream::BinError != 1;
}

void AutorunWizard::ReportProgress(qint64 done, qint64 total) {
    const int percent = total > 0 ? int(done * 100 / total) : 100;
    if (percent == ProgressShown) return;
    ProgressShown = percent;
    prgBuild->setValue(percent);
    // Keeps the window painted during a long build; the author's clicks wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void AutorunWizard::CreateAutorun() {
    using namespace RecordStream;
    const QString menuFolder = withSeparator(File3Folder);

    BinError = 0;
    QStringList entries;
    const QList<QCheckBox*> boxes = namedChildren<QCheckBox>(this, QStringLiteral("ChkOptn"));
    for (int k = 0; k < boxes.size(); ++k)
        if (boxes[k]->isChecked()) entries << CheckFiles.value(k);
    QString defaultMenu;
    const QList<QRadioButton*> radios = namedChildren<QRadioButton>(this, QStringLiteral("RadOptn"));
    for (int k = 0; k < radios.size(); ++k)
        if (radios[k]->isChecked()) defaultMenu = RadioFiles.value(k);

    // The default menu goes first; the former first entry takes its place.
    if (!entries.isEmpty() && !defaultMenu.isEmpty() && entries[0] != defaultMenu) {
        const int at = entries.indexOf(defaultMenu, 1);
        if (at > 0) entries.swapItemsAt(0, at);
    }
    // LeaveMenusPage refuses more; the list must keep room for its empty end.
    if (entries.size() >= PackageListSize) entries = entries.mid(0, PackageListSize - 1);
    PackageMenuList.fill(QString());
    for (int k = 0; k < entries.size(); ++k) PackageMenuList[k + 1] = menuFolder + entries[k];

    // Each menu is read as the player reads it, its pictures and their limits
    // included: a menu the player would refuse is named, and nothing is written.
    // A file gone since the listing is the builder's to report. A button that
    // opens a menu the package will not hold is named before anything is
    // written, and the author decides.
    QSet<QString> packed;
    for (const QString& entry : entries) packed.insert(PackageNameKey(entry));
    QStringList missing;
    for (const QString& entry : entries) {
        if (!QFileInfo(menuFolder + entry).isFile()) continue;
        MenuFileFields fields;
        const MenuReadResult read = LoadMenuFile(menuFolder + entry, fields, true);
        if (!read.ok() || !PlayerShowsMenu(fields, read)) {
            BinFileClose();
            box(QStringLiteral("The menu \"%1\" cannot be packed: the autorun application could not show it. "
                               "It shows menu files that can be read whole, with a background picture and "
                               "pictures at most %2 pixels wide and high (%3 megapixels in all); open the "
                               "menu in the editor, save it and try again.")
                    .arg(entry.chopped(4))
                    .arg(BmpArrays::kMaxSide)
                    .arg(BmpArrays::kMaxFileArea / (1024 * 1024)),
                Utils::mtError, Utils::mbOK);
            BinError = 1;
            return;
        }
        for (int n = 1; n <= fields.ButtonCount && n <= kMaxButtons; ++n) {
            const QString opens = fields.Buttons[size_t(n)].Command;
            if (!CommandMenuKey(opens).isEmpty() && !packed.contains(CommandMenuKey(opens)))
                missing << QStringLiteral("\"%1\" in the menu \"%2\" opens \"%3\"")
                               .arg(fields.Buttons[size_t(n)].Caption.remove(QLatin1Char('&')),
                                    entry.chopped(4), opens);
        }
    }
    if (!missing.isEmpty() &&
        box(QStringLiteral("These buttons open menus that are not included, so the autorun application "
                           "would say \"Could not find menu\":\r\r") +
                missing.join(QLatin1Char('\r')) +
                QStringLiteral("\r\rTick those menus on the previous page to include them. Create the "
                               "autorun application anyway?"),
            Utils::mtWarning, Utils::mbYesNo) != Utils::mrYes) {
        BinError = 1;
        return;
    }
    BinError = 0;

    const QString folder = withSeparator(folderPart(Text11->text()));
    const QString name = namePart(Text11->text());

    // The earlier program is replaced only once the new one is complete, so it
    // is not deleted here; a file that could not be replaced is refused now.
    const QFileInfo old(folder + name);
    if (old.exists() && (old.isDir() || !old.isWritable() || !QFileInfo(folder).isWritable())) {
        // The system's own reason: what stands at the name, or the rights
        // the file or its folder lacks.
        int why = EISDIR;
        if (!old.isDir()) {
            why = EACCES;
            if (::access(QFile::encodeName(old.filePath()).constData(), W_OK) != 0 ||
                ::access(QFile::encodeName(folder).constData(), W_OK) != 0)
                why = errno;
        }
        box(AppTitle + QStringLiteral(" could not create the destination program.") + QStringLiteral("\r\r") +
                QDir::toNativeSeparators(old.filePath()) + QStringLiteral(": ") +
                QString::fromLocal8Bit(std::strerror(why)) + QStringLiteral("\r\r") +
                QStringLiteral("Check that you do not have the autorun exe currently open and") +
                QStringLiteral("\r") + QStringLiteral("try again."),
            Utils::mtError, Utils::mbOK);
        BinError = 1;
        return;
    }

    try {
        BuildAutorunExe(
            folder, name, [this](qint64 done, qint64 total) { ReportProgress(done, total); }, false);
    } catch (...) {
        BinFileClose();
        throw;
    }
    BinFileClose();
    if (BinError == 1) {
        box(QStringLiteral("Error, application compile failed"), Utils::mtError, Utils::mbOK);
        return;
    }

    // "Autorun.inf" for Windows, and beside it the script Linux desktops
    // offer to run (readable and runnable by everyone).
    const struct {
        QString file;
        QByteArray bytes;
        bool runnable;
    } files[] = {{Autorun::AutorunInfName, Autorun::AutorunInfBytes(name), false},
                 {Autorun::AutorunScriptName, Autorun::AutorunScriptBytes(name), true}};
    for (const auto& f : files) {
        SafeFile::Writer out(folder + f.file);
        if (f.runnable) out.setFinalMode(0755);
        if (!out.begin() || out.write(f.bytes) != f.bytes.size() || !out.commit())
            throw std::runtime_error(out.failure().toStdString());
    }
}

void AutorunWizard::Command11_Click() {
    Platform::FileDialogRequest request;
    request.kind = Platform::FileDialogRequest::Save;
    request.title = QStringLiteral("Create Autorun Application");
    request.filter = QStringLiteral("Autorun Application (*") + Autorun::ExeSuffix + QStringLiteral(")|*") +
                     Autorun::ExeSuffix.toUpper();
    request.overwritePrompt = true;
    request.pathMustExist = true;
    request.noReadOnly = true;
    if (const std::optional<QString> chosen = Platform::fileDialog().show(this, request))
        Text11->setText(*chosen);
    QString text = Text11->text();
    if (!hasExeSuffix(text)) text += Autorun::ExeSuffix;
    // A menu's name chosen in the dialog loses its own ".qmf"; one in a
    // folder's name (a "menu.qmf.backups" folder) belongs to that folder.
    const QString menuExtension = QStringLiteral(".qmf") + Autorun::ExeSuffix;
    if (namePart(text).endsWith(menuExtension, Qt::CaseSensitive))
        text.remove(text.size() - menuExtension.size(), 4);
    Text11->setText(text);
}

void AutorunWizard::Button1Click() {
    for (QCheckBox* c : namedChildren<QCheckBox>(this, QStringLiteral("ChkOptn"))) c->setChecked(true);
}

void AutorunWizard::Command1_Click() {
    close();
}

void AutorunWizard::closeEvent(QCloseEvent* event) {
    if (Building) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void AutorunWizard::reject() {
    if (!Building) QDialog::reject();
}
