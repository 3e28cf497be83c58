// The setup program's one window: a wizard of eight stages that installs the
// product from the payload appended to the program file, or, when the program
// is the installed copy (its marker is "INSTSTAT"), removes it again. The
// window collects the choices and checks them; the install and the uninstall
// themselves run through Setup::installActions() (InstallActions.h).
#pragma once

#include "setup/InstallActions.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeView;

namespace Setup {

// A 32-bit picture filled line by line: line y of h has start + (end - start)
// * y / h per channel, red rounded, green and blue cut to whole numbers.
QImage GradientPicture(int width, int height, QRgb top, QRgb bottom);

class SetupWizard : public QWidget {
    Q_OBJECT
public:
    // programFile: the running program file, whose marker picks the mode and
    // whose payload Extract Only and the install unpack.
    explicit SetupWizard(const QString& programFile, QWidget* parent = nullptr);

    QString PayloadMarker;
    bool UninstallMode = false;
    // The program file ends in neither marker: the user was told to download
    // it again, and the wizard is not shown.
    bool DamagedFile = false;
    int CurrentStage = 0;
    std::array<QFrame*, 8> StagePanels{};
    std::array<QLabel*, 8> StageTitles{};
    std::array<QLabel*, 3> StatusMarks{};
    std::array<QCheckBox*, ShortcutCount + 1> ShortcutChecks{};
    QString SamplePath;

    // Controls, named as the handlers know them.
    QFrame* pnlBanner;
    QLabel* imgBanner;
    QLabel* Label1;
    QFrame* pnlSideBar;
    QLabel* imgSideBar;
    QLabel* imgStage0;
    QLabel* Label3;
    QPushButton* Button2;
    QLineEdit* Text1;
    QTreeView* DirectoryListBox1;
    QComboBox* DriveComboBox1;
    QLabel* labGen003;
    QLineEdit* Text2;
    QListWidget* List1;
    QCheckBox* Check2;
    QProgressBar* ProgressBar1;
    QLabel* lblProgressStatus;
    QPushButton* Command3;
    QLabel* lblUninstallTasks; // "Setup is performing the requested tasks..." until it is done
    QLabel* Label7;
    QLabel* labGen017;
    QPlainTextEdit* Memo1;
    QPushButton* Command2000;
    QPushButton* Command2001;
    QPushButton* Command1;
    QTimer* Timer1;

    void InitInstallDefaults();
    void PrepareUninstall();
    void PaintSideBar();
    void PaintWelcomeBackground();
    void PaintBanner();

    // The folder the directory list shows (Text1 follows it).
    QString directoryListFolder() const { return dirFolder_; }
    void setDirectoryListFolder(const QString& folder);
    // What stages 1 to 4 collected.
    InstallChoices choices() const;
    // Lets pending paint, timer and posted events run (never user input).
    void ProcessMessages();
    // The user asked to stop the running install (Cancel, Esc or the close box).
    bool cancelRequested() const { return cancelRequested_; }

public slots:
    void Command2_Click();
    void Command1_Click();
    void Command3_Click();
    void DirectoryListBox1Change();
    void DriveComboBox1Change();
    void List1_Click();
    void Timer1Timer();
    void Button2Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildWindow();
    void showStage(int stage);
    void runInstall();
    void runUninstall();

    bool askAboutOthersFiles();

    QString programFile_;
    QString dirFolder_;
    qint64 payloadBytes_ = 0;     // room the install needs
    QStringList replaceApproved_; // others' files the user agreed to replace
    QFileSystemModel* dirModel_ = nullptr;
    bool installing_ = false;
    bool cancelRequested_ = false;
};

} // namespace Setup
