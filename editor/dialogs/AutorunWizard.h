// The autorun program wizard: a modal four-page dialog that turns the saved
// menus of one folder into an autorun program (the player with a package of
// menu files, made by RecordStream::BuildAutorunExe) and writes "Autorun.inf"
// beside it. Page 1 asks for the program's path, page 2 for the menus to pack
// (the open menu first and ticked), page 3 for the default menu, page 4 reports
// the files made. The menu folder is listed once, when the wizard opens; every
// run starts afresh. Programs carry the platform's executable naming: on Linux
// the program has no ".exe" and "Autorun.inf" names it as it is. At most 99
// menus can be packed (the package list ends with an empty entry).
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QWidget;

namespace Autorun {

// What the platform's program files end with ("" on Linux).
#ifdef Q_OS_WIN
inline const QString ExeSuffix = QStringLiteral(".exe");
#else
inline const QString ExeSuffix;
#endif
// Most menus one autorun program can carry.
inline constexpr int MaxMenus = 99;

// The file that names the program for Windows, written beside it.
inline const QString AutorunInfName = QStringLiteral("Autorun.inf");
// The bytes of "Autorun.inf" for a program file name (no folder): three lines
// "[autorun]", "open=" + name, "icon=" + name, each ending with CR LF, in
// Windows-1252.
QByteArray AutorunInfBytes(const QString& programName);

// The name of the script that Linux desktops offer to run when the disc is
// mounted, written beside "Autorun.inf".
inline const QString AutorunScriptName = QStringLiteral("autorun.sh");
// Its bytes for a program file name (no folder): a POSIX shell script that
// moves into its own folder (the disc's root) and starts the program there by
// its path relative to the script, passing on neither its own arguments nor
// its input.
QByteArray AutorunScriptBytes(const QString& programName);

// Opens the wizard modally over `owner` for the open menu: its file name
// without folder ("New Menu" for a menu never saved) and its folder (ending
// with a separator, empty for a menu never saved). The wizard is created anew
// and deleted when closed. If the wizard cannot be opened, shows "Please open
// a menu you wish to create an application from first." instead; nothing is
// thrown.
void ShowAutorunWizard(QWidget* owner, const QString& menuFileName, const QString& menuFolder);

} // namespace Autorun

class AutorunWizard : public QDialog {
    Q_OBJECT
public:
    enum Page { pgProgram = 1, pgMenus = 2, pgDefault = 3, pgDone = 4 };

    // Builds the form and runs Form_Load for the open menu (see
    // ShowAutorunWizard for the arguments). Shows nothing by itself.
    AutorunWizard(QWidget* owner, const QString& menuFileName, const QString& menuFolder);
    ~AutorunWizard() override;

    // ---- State ----------------------------------------------------------------
    Page WizardPage = pgProgram;
    std::array<QWidget*, 5> PagePanels{}; // [1..4] pnlEXE01..04
    qint32 MenuCheckCount = 0;
    std::vector<QCheckBox*> MenuChecks; // ChkOptn1..n, list order
    qint32 DefaultRadioCount = 0;
    std::vector<QRadioButton*> DefaultRadios; // RadOptn1..n
    QStringList TickedMenus;                  // names (no extension) ticked on page 2, list order
    // File3, the hidden file list: the menu files of the menu folder in name
    // order, read once when the wizard opens, and the folder itself.
    QStringList File3;
    QString File3Folder;

    // ---- Controls -------------------------------------------------------------
    QWidget *pnlEXE01 = nullptr, *pnlEXE02 = nullptr, *pnlEXE03 = nullptr, *pnlEXE04 = nullptr;
    QLineEdit* Text11 = nullptr;
    QPushButton* Button3 = nullptr; // Browse
    QScrollArea* ScrollBox2 = nullptr;
    QWidget* pnlChkCon = nullptr;
    QPushButton* Button1 = nullptr; // Select All
    QScrollArea* ScrollBox1 = nullptr;
    QWidget* pnlOptnCon = nullptr;
    QLabel* Label4 = nullptr;         // the program's file name on page 4
    QProgressBar* prgBuild = nullptr; // shown on page 3 while the program is written
    QPushButton *Command3000 = nullptr, *Command3001 = nullptr, *Command1 = nullptr;

    // True while CreateAutorun runs; the wizard then ignores its buttons and
    // refuses to close.
    bool Building = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private slots:
    void Command3_Click();
    void Command11_Click();
    void Button1Click();
    void Command1_Click();

private:
    void Form_Load(const QString& menuFileName, const QString& menuFolder);
    // Checks of a forward move; each shows its message and returns false to
    // leave everything unchanged.
    bool LeaveProgramPage();
    bool LeaveMenusPage();
    void EnterMenusPage();
    void EnterDefaultPage();
    // Runs CreateAutorun; false keeps the wizard on page 3.
    bool EnterDonePage();
    void ShowPage();
    void CreateAutorun();
    void ReportProgress(qint64 done, qint64 total);

    QString MenuFileName; // the open menu's file name, "New Menu" when never saved
    // The file behind each check box and radio button (captions show names
    // without the extension, and "&" is doubled for display).
    QStringList CheckFiles, RadioFiles;
    int ProgressShown = -1;
};
