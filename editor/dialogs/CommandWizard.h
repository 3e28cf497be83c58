// The button command wizard: a modal three-page dialog that fills in the
// command of the selected button. Page 0 asks what the button does (one of
// ten actions), page 1 what the menu does afterwards (stay, minimise, close;
// maximise the opened window), page 2 the target, address or message. The
// finish writes the command string into the editor's command field Edit4 and
// the flags into CheckBox3 (exit), CheckBox4 (minimise) and CheckBox8
// (maximise); the editor's own field handlers then store them in the button.
// Cancel changes nothing. The argument field is only ever emptied (by the
// exit-button action).
//
// Targets are stored the way the player resolves them: a path that begins
// with "\" is on the player's own drive, which on a disc is the disc's root.
// So a file or folder chosen with Browse under the disc folder (the folder
// whose contents become the disc; by default the open menu's folder, where
// the autorun program is built) is stored as "\" + its path below that
// folder. A target outside it is stored without the root of its own drive,
// as if its drive were the disc, and the page says it will not be on the disc.
#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace WizardCommand {

// The actions of page 0, by the number of their radio button.
enum Action {
    OpenDocument = 0,
    StartApplication = 1,
    OpenFolder = 2,
    GoToWebSite = 3,
    GoToMenu = 4,
    ShowMessage = 5,
    PlayNoActionSound = 6,
    NoAction = 7,
    SendEmail = 8,
    ExitButton = 9,
};

// What the pages hold when the wizard finishes.
struct Choices {
    int Action = OpenDocument;
    QString Target;      // Text1: file, application, folder or menu
    bool Hidden = false; // application started without showing a window
    QString Address;     // Text2: web or e-mail address
    QString Subject;     // Text4: e-mail subject
    QString Message;     // Text3, lines joined by CR LF
};

// A typed file or folder target in a form the player carries out. A path
// from the disc's root ("\" or "/" first), a path beside the player ("%"
// first) and an Internet or e-mail address stay as typed (without blanks
// around them). Other paths become "\" + the path below the disc's root:
// "%CD%" + path (the player's "%" would take it for its own folder), a path
// behind a drive letter ("D:\docs\a.pdf"), a path with no root ("docs\a.pdf",
// which the player would look for in whatever folder it was started from),
// and a "%" path that the player would read as one of its packaged menus
// ("%intro.qmf"). The autorun program sits at the disc's root, so its folder
// and the root are one.
QString DiscTarget(const QString& typed);

// The command string of the choices:
//   document, application: DiscTarget of the target; an application started
//     hidden (or a target typed with "%NOPROC%" first) gets "%NOPROC%%CD%:"
//     + its path from the disc's root, the one form of a hidden start the
//     player carries out (it neither searches for it nor reads "%" there);
//   folder: DiscTarget of the target with "\" appended unless it ends with
//     "\" or "/";
//   web site: the address as typed; one that begins as no address or path
//     does ("www.example.com" does, "example.com" does not) gets "http://";
//   menu: the target's name (a folder in front is dropped: the player finds
//     sub-menus in its package by name only) with ".qmf" appended unless its
//     last four characters are ".qmf" in any letter case;
//   message: "$" + the text, each CR replaced by "¶" and each LF removed;
//   no-action sound: "*"; no action and exit button: "";
//   e-mail: "mailto:" + the address (unless it already begins with "mailto:"),
//     then "?Subject=" + the subject percent-encoded when there is one.
QString CommandString(const Choices& choices);

// The stored form of a chosen file or folder (an absolute path): "\" + its
// path below discFolder with "\" between the parts ("\" alone for the disc
// folder itself). When it does not lie under discFolder, or discFolder is
// empty, the path below the root of the file system that holds it; outside
// is then set when discFolder was given.
QString DiscPath(const QString& chosen, const QString& discFolder, bool& outside);

// True when the command field holds nothing the player would run: an empty
// target, address or message for the actions that need one (a menu named by
// a folder alone has no name).
bool MissingInput(const Choices& choices);

// Why the choices cannot become a command the player carries out, or "" when
// they can: an Internet or e-mail address given as a program to start
// without a window, or as a folder to open.
QString Refusal(const Choices& choices);

// The disc folder the wizard starts with: the one chosen in an earlier
// wizard of this run, else the open menu's folder, else the folder whose
// menus the editor lists. Kept for the rest of the run once chosen.
inline QString ChosenDiscFolder;

} // namespace WizardCommand

// What the wizard fills in: the open menu's folder (empty for a menu never
// saved) and the Button Properties fields of the main window, whose change
// handlers store what it puts there.
struct CommandFields {
    QString MenuFolder;
    QLineEdit* Command = nullptr;  // Edit4
    QLineEdit* Argument = nullptr; // Edit3
    QCheckBox* Exit = nullptr;     // CheckBox3, exit the menu
    QCheckBox* Minimise = nullptr; // CheckBox4, minimise the menu
    QCheckBox* Maximise = nullptr; // CheckBox8, maximise the opened window
};

class CommandWizard : public QDialog {
    Q_OBJECT
public:
    // Builds the wizard over the editor window on page 0 with action 0.
    CommandWizard(QWidget& editor, const CommandFields& fields);

    // ---- State --------------------------------------------------------------
    qint32 WizardAction = 0; // 0..9, the chosen action
    qint32 WizardStep = 0;   // 0..3; 3 finishes
    QString DiscFolder;      // root of the disc's contents; empty when unknown

    // ---- Controls -------------------------------------------------------------
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr, *Frame5 = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QRadioButton*, 10> ActionOptions{}; // Option1000..Option1009
    QLabel *Label2 = nullptr, *Label4006 = nullptr, *Label4005 = nullptr;
    QRadioButton *Option2000 = nullptr, *Option2001 = nullptr, *Option2002 = nullptr;
    QCheckBox* Check1 = nullptr; // Maximize window
    QLabel* Label3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Button1 = nullptr; // Browse...
    QCheckBox* Check2 = nullptr;    // start the application without a window
    QLabel* Label4007 = nullptr;    // the disc folder
    QPushButton* Button2 = nullptr; // Disc Folder...
    QLabel* Label4008 = nullptr;    // the note on a target outside the disc
    QLabel *Label4000 = nullptr, *Label4001 = nullptr, *Label4003 = nullptr, *Label4004 = nullptr;
    QLineEdit *Text2 = nullptr, *Text4 = nullptr;
    QLabel* Label4002 = nullptr;
    QPlainTextEdit* Text3 = nullptr;
    QPushButton *Command2000 = nullptr, *Command2001 = nullptr, *Command1 = nullptr;

    // ---- Handlers -------------------------------------------------------------
    // An action radio button (Option1000..Option1009) was chosen.
    void Option1_Click(QObject* Sender);
    // Back (Command2000) or Next (Command2001).
    void Command2_Click(QObject* Sender);
    // Browse for the target of the chosen action.
    void Button1Click();
    // Choose the disc folder.
    void Button2Click();

    // The choices as the pages hold them now.
    WizardCommand::Choices CurrentChoices() const;

private:
    void ShowStep();
    void Finish();
    void ShowDiscFolder();
    void SetTarget(const QString& chosen);

    CommandFields fields_;
};
