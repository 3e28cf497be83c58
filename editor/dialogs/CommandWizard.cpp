// The button command wizard (CommandWizard) and the rules that turn its pages
// into a command string (WizardCommand). Page moves go through
// Command2_Click; the finish writes into the editor's fields, whose change
// handlers store the values in the selected button.
#include "editor/dialogs/CommandWizard.h"
#include "editor/dialogs/HelpViewer.h"

#include "editor/dialogs/AutorunWizard.h"
#include "editor/shared/Controls.h"
#include "editor/shared/EditorState.h"
#include "menudoc/FontMap.h"
#include "menudoc/Utils.h"
#include "platform/FileDialog.h"
#include "platform/WindowKinds.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStorageInfo>
#include <QUrl>
#include <algorithm>
#include <optional>

using Utils::AppTitle;

namespace WizardCommand {

namespace {

// Either slash counts, since a target may be typed in either style. An empty string gives false.
bool startsWithSeparator(const QString& s) {
    return s.startsWith(u'\\') || s.startsWith(u'/');
}

// A path as the file system names it: symbolic links resolved where it exists.
QString realPath(const QString& path) {
    // canonicalFilePath gives an empty string for a path that does not exist. Such a path is only
    // cleaned, so its ".." parts go but its links stay unresolved.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return QDir::cleanPath(QDir::fromNativeSeparators(canonical.isEmpty() ? path : canonical));
}

// The part of `path` below `folder` (both cleaned, "/" separated), without a
// leading "/"; nothing when path does not lie in folder.
std::optional<QString> below(const QString& path, const QString& folder) {
    // An empty folder would turn into the prefix "/" below and claim every absolute path.
    if (folder.isEmpty()) return std::nullopt;
    if (path == folder) return QString();
    // The closing "/" keeps "/disc2/a" from counting as below "/disc". A root such as "/" already
    // ends with one, and a second would match nothing.
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    if (!path.startsWith(prefix)) return std::nullopt;
    return path.mid(prefix.size());
}

// "docs/a.pdf" becomes "\docs\a.pdf", and an empty path, the folder itself, becomes "\" alone. The
// caller passes no leading separator, or the result would begin with two.
QString storedForm(const QString& relative) {
    QString out = QStringLiteral("\\") + relative;
    out.replace(u'/', u'\\');
    return out;
}

bool startsWithCi(const QString& s, const char* prefix) {
    return s.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// An address the player hands to the browser or the mail program.
bool isAddress(const QString& s) {
    return startsWithCi(s, "http:") || startsWithCi(s, "https:") || startsWithCi(s, "ftp:") ||
           startsWithCi(s, "www.") || startsWithCi(s, "mailto:");
}

// "\" + a path below the disc's root, whatever separators led it.
QString fromDiscRoot(QString path) {
    while (startsWithSeparator(path)) path.remove(0, 1);
    // All leading separators are gone by now, so "//docs/a" and "docs/a" both give "\docs\a" with
    // exactly one in front.
    return storedForm(path);
}

// A command the player reads as one of its packaged menus: a bare
// "<name>.qmf" with no folder.
bool readAsMenu(const QString& command) {
    // A leading "%" does not disturb the test: "%intro.qmf" passes, while "%sub\intro.qmf" fails
    // because of its folder.
    return command.right(4).compare(QLatin1String(".qmf"), Qt::CaseInsensitive) == 0 &&
           !command.contains(u'/') && !command.contains(u'\\');
}

const QLatin1String kHiddenStart("%NOPROC%");

// The target of a document or application without "%NOPROC%", and whether it
// is started without a window (ticked, or typed with the prefix).
QString hiddenStartTarget(const Choices& c, bool& hidden) {
    // Trimming comes first, so that blanks in front cannot keep the prefix from being found.
    const QString t = c.Target.trimmed();
    // The tick counts for an application only. Check2 keeps its state while it is out of sight, so
    // a document chosen later must not inherit it.
    hidden = c.Action == StartApplication && c.Hidden;
    // The prefix is matched in capitals only; in any other letter case it stays part of the
    // target.
    if (!t.startsWith(kHiddenStart)) return t;
    // A typed prefix asks for the hidden start even with the box clear, and for a document as well
    // as an application.
    hidden = true;
    return t.mid(kHiddenStart.size());
}

} // namespace

// The order of the tests matters: "%CD%" has to be recognised before the general "%" case, which
// would return it unchanged. What no test claims is taken as a path from the disc's root.
QString DiscTarget(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty() || isAddress(t) || startsWithSeparator(t)) return t;
    if (startsWithCi(t, "%CD%")) {
        // "%CD%:\docs\a.pdf" leaves ":\docs\a.pdf". The colon is dropped here and fromDiscRoot
        // settles the separator, giving "\docs\a.pdf".
        const QString rest = t.mid(4);
        return fromDiscRoot(rest.startsWith(u':') ? rest.mid(1) : rest);
    }
    // "%tools\a.exe" stays as typed, while "%intro.qmf" becomes "\intro.qmf" so that it is not
    // read as a packaged menu.
    if (t.startsWith(u'%')) return readAsMenu(t) ? fromDiscRoot(t.mid(1)) : t;
    // The drive is dropped whether or not a separator follows it: "D:\docs\a.pdf" gives
    // "\docs\a.pdf" and "D:a.pdf" gives "\a.pdf".
    if (t.size() >= 2 && t.at(0).isLetter() && t.at(1) == u':') return fromDiscRoot(t.mid(2));
    return fromDiscRoot(t);
}

// Builds the string from the fields its action uses and ignores the others, which may still hold
// text from an action chosen earlier. It reports no errors: Command2_Click runs MissingInput and
// Refusal before the last page may finish.
QString CommandString(const Choices& c) {
    switch (c.Action) {
    case OpenDocument:
    case StartApplication: {
        bool hidden = false;
        // hiddenStartTarget sets hidden while the argument is worked out, so the flag is valid
        // from the next line on. DiscTarget must get the target without the prefix, or its "%"
        // test would keep the whole text as typed.
        QString target = DiscTarget(hiddenStartTarget(c, hidden));
        if (!hidden || isAddress(target)) return target; // an address is refused before
        // Beside the player is the disc's root, which the hidden start names.
        if (target.startsWith(u'%')) target = fromDiscRoot(target.mid(1));
        // The target begins with "\" here, so "tools\a.exe" ends as "%NOPROC%%CD%:\tools\a.exe",
        // and "%tools\a.exe" gives the same string.
        return kHiddenStart + QStringLiteral("%CD%:") + target;
    }
    case OpenFolder: {
        // "docs" becomes "\docs\". The disc's root is already "\" and gets no second separator.
        const QString target = DiscTarget(c.Target);
        return target.endsWith(u'\\') || target.endsWith(u'/') ? target : target + u'\\';
    }
    case GoToWebSite: {
        const QString address = c.Address.trimmed();
        if (isAddress(address)) return address;
        // A page on the disc is opened as a file.
        if (startsWithSeparator(address) || address.startsWith(u'%')) return DiscTarget(address);
        return QStringLiteral("http://") + address;
    }
    case GoToMenu: {
        QString name = c.Target.trimmed();
        // lastIndexOf gives -1 where a separator is absent, so a bare name is kept from position
        // 0. Taking the larger index handles mixed slashes: "menus/sub\intro" leaves "intro".
        name = name.mid(std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/')) + 1);
        if (name.right(4).compare(QLatin1String(".qmf"), Qt::CaseInsensitive) != 0)
            name += QStringLiteral(".qmf");
        // An empty name, or a folder with nothing behind it such as "menus\", comes out as ".qmf"
        // alone. MissingInput relies on that length of four.
        return name;
    }
    case ShowMessage: {
        QString text = c.Message;
        // The CR of each pair carries the line break and the LF is surplus: "Hi", CR, LF, "there"
        // becomes "$Hi¶there". A text whose lines were parted by LF alone would run together, so
        // the message must arrive with CRs.
        text.replace(u'\r', QChar(0x00B6));
        text.remove(u'\n');
        return u'$' + text;
    }
    case PlayNoActionSound: return QStringLiteral("*");
    case SendEmail: {
        const QString address = c.Address.trimmed();
        // An address typed with "mailto:" in any letter case is kept, so the scheme is never
        // doubled.
        QString out = startsWithCi(address, "mailto:") ? address : QStringLiteral("mailto:") + address;
        // The subject is one field of the address: "&", "#" or a blank in it
        // would otherwise end it early or start another field.
        if (!c.Subject.isEmpty())
            out += QStringLiteral("?Subject=") + QString::fromLatin1(QUrl::toPercentEncoding(c.Subject));
        // The encoded subject holds ASCII characters only, so the Latin-1 conversion loses
        // nothing. "Q&A 1", for example, is added as "Q%26A%201".
        return out;
    }
    default: return QString(); // no action, exit button
    }
}

// Tries the disc folder first, then the root of the file system that holds the target. It gives a
// stored path in both cases; the caller learns from outside whether the first attempt failed.
QString DiscPath(const QString& chosen, const QString& discFolder, bool& outside) {
    outside = false;
    // The target and the disc folder both go through realPath, so a link on the way to either one
    // does not make a file look as if it lay elsewhere.
    const QString path = realPath(chosen);
    if (!discFolder.isEmpty()) {
        // With the folder "/work/disc", "/work/disc/docs/a.pdf" is stored as "\docs\a.pdf" and the
        // folder itself as "\".
        if (const auto rel = below(path, realPath(discFolder))) return storedForm(*rel);
        outside = true;
    }
    // Without a disc folder, the root of the target's own file system stands
    // for its drive.
    QString existing = path;
    // A path that does not exist is followed upwards to its nearest existing folder, so that there
    // is something to ask the file system about.
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).path();
        // The root is its own parent, so without this test the loop could run forever.
        if (parent == existing) break;
        existing = parent;
    }
    const QStorageInfo storage(existing);
    const QString root = QDir::cleanPath(storage.isValid() ? storage.rootPath() : QDir::rootPath());
    // With a volume mounted at "/media/usb", "/media/usb/docs/a.pdf" becomes "\docs\a.pdf", just
    // as a drive letter would be dropped.
    if (const auto rel = below(path, root)) return storedForm(*rel);
    // Reached when the path does not begin with that root. One leading "/" is removed because
    // storedForm puts its own separator in front.
    return storedForm(path.startsWith(u'/') ? path.mid(1) : path);
}

bool MissingInput(const Choices& c) {
    switch (c.Action) {
    case OpenDocument:
    case StartApplication: {
        bool hidden = false;
        // A target of "%NOPROC%" alone counts as empty, because the prefix is taken off before the
        // test.
        return hiddenStartTarget(c, hidden).isEmpty();
    }
    case OpenFolder: return c.Target.trimmed().isEmpty();
    // CommandString makes every menu name end in ".qmf", so four characters mean that nothing
    // stands before it.
    case GoToMenu: return CommandString(c).size() <= 4; // ".qmf" alone: no name
    case GoToWebSite:
    case SendEmail: return c.Address.trimmed().isEmpty();
    case ShowMessage: return c.Message.trimmed().isEmpty();
    default: return false;
    }
}

QString Refusal(const Choices& c) {
    bool hidden = false;
    const QString target = hiddenStartTarget(c, hidden);
    if ((c.Action == OpenDocument || c.Action == StartApplication) && hidden && isAddress(target))
        return QStringLiteral("An Internet or email address cannot be started without a window.\r\r"
                              "Please enter a program on the disc, or clear \"Start it without showing a "
                              "window\".");
    if (c.Action == OpenFolder && isAddress(c.Target.trimmed()))
        return QStringLiteral("An Internet or email address is no folder.\r\r"
                              "Please enter a folder on the disc, or choose \"Go to an Internet site.\".");
    return QString();
}

} // namespace WizardCommand

using namespace WizardCommand;

namespace {

// The position in this list is the action's number. The constructor names the buttons Option1000
// to Option1009 by it, so the order must match the Action enum.
const char* const kActionCaptions[10] = {
    "Open a document (or file).",
    "Start an application.",
    "Open a folder in the file manager.",
    "Go to an Internet site.",
    "Go to another Quorlin Studio menu (a sub-menu).",
    "Show a message to the user.",
    "No action, but play the 'noaction.wav' sound.",
    "No action (except for any specified menu action)",
    "Send an email.",
    "Exit button (no action, except for exiting menu).",
};

const QString NextCaption = QStringLiteral("&Next >>");
const QString FinishCaption = QStringLiteral("&Finish");

int box(const QString& text, int type) {
    return Utils::ShowMessageDlg(text, type, Utils::mbOK, AppTitle, -1, 0);
}

// The parent owns the label and deletes it. Wrapping and top alignment let texts of differing
// length start at the same place in their fixed rectangles.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& rect) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(rect);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// All pages share one rectangle and start hidden. ShowStep then shows a single one at a time.
QGroupBox* makeFrame(QWidget* parent, const char* name, const QString& caption) {
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setGeometry(8, 8, 323, 275);
    g->hide();
    return g;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& rect) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(rect);
    // A dialog's push buttons are auto-default unless told otherwise, and one with the focus would
    // take over the Enter key. With this off, Enter stays with the button marked as default,
    // Command2001.
    b->setAutoDefault(false);
    return b;
}

// The number in the last three characters of a control's name.
int numberOf(const QObject* control) {
    // "Option1003" gives 3, "Command2000" gives 0 and "Command2001" gives 1. The handlers depend
    // on these object names, so renaming a control changes what it does. Null gives -1.
    return control ? control->objectName().right(3).toInt() : -1;
}

} // namespace

// The field pointers are copied and used directly by Command2_Click and Finish, so all five must
// be set and must outlive the wizard.
CommandWizard::CommandWizard(QWidget& editor, const CommandFields& fields)
    : QDialog(&editor), fields_(fields) {
    setObjectName(QStringLiteral("CommandWizard"));
    setWindowTitle(QStringLiteral("Button Command Wizard"));
    setFont(FontMap::MakeFont(QStringLiteral("Tahoma"), 8, false, false, false));
    Platform::MakeFixedWindow(*this, false, QSize(337, 322));
    setModal(true);
    Help::AddHelpKey(*this, QStringLiteral("sorv7c32"));

    // Step 0: the button's action.
    Frame1 = makeFrame(this, "Frame1", QStringLiteral("Step 1 - Button Action"));
    Label1 = makeLabel(Frame1, "Label1", QStringLiteral("What would you like your button to do?"),
                       {12, 24, 300, 16});
    for (int i = 0; i < 10; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(kActionCaptions[i]), Frame1);
        r->setObjectName(QStringLiteral("Option%1").arg(1000 + i));
        r->setGeometry(16, 46 + 22 * i, 300, 20);
        // clicked is emitted for the user's clicks but not by setChecked. This is why the
        // constructor calls Option1_Click itself for the first action.
        connect(r, &QRadioButton::clicked, this, [this, r] { Option1_Click(r); });
        ActionOptions[size_t(i)] = r;
    }
    ActionOptions[0]->setChecked(true);

    // Step 1: what the menu does afterwards.
    Frame3 = makeFrame(this, "Frame3", QStringLiteral("Step 2 - Menu Action"));
    Label2 = makeLabel(Frame3, "Label2",
                       QStringLiteral("When the user clicks this button, I would like Quorlin Studio to:"),
                       {12, 24, 300, 30});
    const auto menuOption = [this](const char* name, const QString& caption, int top) {
        // Radio buttons with the same parent exclude each other. With Frame3 as parent, these
        // three form a group of their own, apart from the actions in Frame1.
        auto* r = new QRadioButton(caption, Frame3);
        r->setObjectName(QString::fromLatin1(name));
        r->setGeometry(24, top, 280, 20);
        return r;
    };
    Option2000 = menuOption("Option2000", QStringLiteral("Remain on screen"), 54);
    Option2001 = menuOption("Option2001", QStringLiteral("Minimize into the TaskBar"), 76);
    Option2002 = menuOption("Option2002", QStringLiteral("Close (exit)"), 98);
    Option2000->setChecked(true);
    Label4006 = makeLabel(Frame3, "Label4006",
                          QStringLiteral("When Quorlin Studio launches your target, would you like the new "
                                         "window to be maximized?"),
                          {12, 136, 300, 30});
    Check1 = new QCheckBox(QStringLiteral("Maximize window"), Frame3);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(24, 170, 280, 20);
    Label4005 = makeLabel(Frame3, "Label4005",
                          QStringLiteral("Note: Some applications will refuse to have their window state set "
                                         "by another application."),
                          {12, 204, 300, 44});

    // Step 2 of actions 0, 1, 2 and 4: the target.
    Frame2 = makeFrame(this, "Frame2", QStringLiteral("Step 3 - Button Target"));
    Label3 = makeLabel(Frame2, "Label3", QString(), {12, 24, 300, 30});
    Text1 = new QLineEdit(Frame2);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(12, 56, 216, 22);
    Button1 = makeButton(Frame2, "Button1", QStringLiteral("Browse..."), {234, 55, 77, 24});
    Check2 = new QCheckBox(QStringLiteral("Start it without showing a window"), Frame2);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setGeometry(12, 82, 300, 20);
    Label4007 = makeLabel(Frame2, "Label4007", QString(), {12, 110, 300, 30});
    Button2 = makeButton(Frame2, "Button2", QStringLiteral("&Disc Folder..."), {12, 142, 100, 24});
    Label4008 = makeLabel(Frame2, "Label4008", QString(), {12, 176, 300, 90});
    Label4008->hide();
    connect(Button1, &QPushButton::clicked, this, &CommandWizard::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &CommandWizard::Button2Click);
    // A typed target is the author's own: the note on a browsed one no longer applies.
    connect(Text1, &QLineEdit::textEdited, Label4008, &QLabel::hide);

    // Step 2 of actions 3 and 8: an address.
    Frame4 = makeFrame(this, "Frame4", QStringLiteral("Step 3 - Internet Address"));
    Label4000 = makeLabel(Frame4, "Label4000",
                          QStringLiteral("Enter the Internet address you would like the user to be taken to "
                                         "when they click this button:"),
                          {12, 24, 300, 44});
    // Label4003 lies on the same rectangle as Label4000, and Label4004 on that of Label4001.
    // Option1_Click shows one of each pair, so a change there must never leave both visible.
    Label4003 =
        makeLabel(Frame4, "Label4003", QStringLiteral("Enter the email address you want the email sent to:"),
                  {12, 24, 300, 44});
    Text2 = new QLineEdit(Frame4);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(12, 68, 299, 22);
    Label4001 = makeLabel(Frame4, "Label4001", QString(), {12, 100, 300, 44});
    Label4004 =
        makeLabel(Frame4, "Label4004",
                  QStringLiteral("If you would like the subject line already filled out for the user, "
                                 "enter the subject below:"),
                  {12, 100, 300, 44});
    Text4 = new QLineEdit(Frame4);
    Text4->setObjectName(QStringLiteral("Text4"));
    Text4->setGeometry(12, 148, 299, 22);

    // Step 2 of action 5: the message.
    Frame5 = makeFrame(this, "Frame5", QStringLiteral("Step 3 - Message Content"));
    Label4002 =
        makeLabel(Frame5, "Label4002", QStringLiteral("Enter the message that you wish to pass to the user:"),
                  {12, 24, 300, 30});
    Text3 = new QPlainTextEdit(Frame5);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setGeometry(12, 56, 299, 204);
    // Tab moves on to the buttons instead of putting a tab character into the message.
    Text3->setTabChangesFocus(true);

    Command2000 = makeButton(this, "Command2000", QStringLiteral("<< &Back"), {94, 292, 75, 24});
    Command2001 = makeButton(this, "Command2001", NextCaption, {174, 292, 75, 24});
    Command1 = makeButton(this, "Command1", QStringLiteral("&Cancel"), {254, 292, 75, 24});
    Command2000->setEnabled(false);
    Command2001->setDefault(true);
    connect(Command2000, &QPushButton::clicked, this, [this] { Command2_Click(Command2000); });
    connect(Command2001, &QPushButton::clicked, this, [this] { Command2_Click(Command2001); });
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);

    // The disc folder: an earlier choice of this run, else where the menu and
    // its autorun program live.
    DiscFolder = !ChosenDiscFolder.isEmpty()    ? ChosenDiscFolder
                 : !fields.MenuFolder.isEmpty() ? fields.MenuFolder
                                                : Editor::LastMenuDir;
    // The last character is kept, so that "/" does not shrink to an empty string, which stands for
    // no known disc folder.
    while (DiscFolder.size() > 1 && (DiscFolder.endsWith(u'/') || DiscFolder.endsWith(QDir::separator())))
        DiscFolder.chop(1);
    ShowDiscFolder();

    // Sets up the texts and visible controls for action 0 before ShowStep shows the first page.
    Option1_Click(ActionOptions[0]);
    ShowStep();

    // Centred on the screen.
    if (const QScreen* screen = editor.screen() ? editor.screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Reads every page, including those the chosen action never showed. The rules in WizardCommand
// pick the fields that matter for the action.
Choices CommandWizard::CurrentChoices() const {
    Choices c;
    c.Action = WizardAction;
    c.Target = Text1->text();
    c.Hidden = Check2->isChecked();
    c.Address = Text2->text();
    c.Subject = Text4->text();
    c.Message = Editor::MemoText(Text3);
    return c;
}

// Puts the address and message pages back to their usual state first, then adjusts them for the
// new action. Without the reset, going back from the email action to a web site would keep the
// email labels and the subject field.
void CommandWizard::Option1_Click(QObject* Sender) {
    const int n = numberOf(Sender); // Option1000..1009 end in 000..009
    if (n < 0 || n > 9) return;
    WizardAction = n;
    // The exit button finishes straight from the first page, so its caption changes here and not
    // only on a page move.
    Command2001->setText(WizardAction == ExitButton ? FinishCaption : NextCaption);
    Label4000->show();
    Label4001->show();
    Label4002->show();
    Label4003->hide();
    Label4004->hide();
    Text4->hide();
    switch (WizardAction) {
    case OpenDocument:
        Label3->setText(QStringLiteral("Locate the file you would like Quorlin Studio to open below:"));
        break;
    case StartApplication:
        Label3->setText(
            QStringLiteral("Locate the application you would like Quorlin Studio to start below:"));
        break;
    case OpenFolder:
        Label3->setText(QStringLiteral("Locate the directory you would like Quorlin Studio to open below:"));
        break;
    case GoToMenu:
        Label3->setText(QStringLiteral("Locate the menu you would like Quorlin Studio to open below:"));
        break;
    case GoToWebSite:
        Label4001->setText(QStringLiteral("Include the full path to the page you wish to be opened,\n"
                                          "e.g. http://www.example.com/products/index.html"));
        Label4001->show();
        Frame4->setTitle(QStringLiteral("Step 3 - Internet Address"));
        break;
    case SendEmail:
        Label4000->hide();
        Label4001->hide();
        Label4003->show();
        Label4004->show();
        Text4->show();
        Frame4->setTitle(QStringLiteral("Step 3 - Email Details"));
        break;
    default: break;
    }
    // The hidden start is a way of starting a program; the disc folder
    // matters for files and folders only (menus travel in the package).
    Check2->setVisible(WizardAction == StartApplication);
    const bool onDisc =
        WizardAction == OpenDocument || WizardAction == StartApplication || WizardAction == OpenFolder;
    Label4007->setVisible(onDisc);
    Button2->setVisible(onDisc);
    // A note from an earlier browse belonged to the previous action's target.
    Label4008->hide();
}

// Runs in a fixed order: the exit shortcut, the checks of the last page, the move with its skips,
// then the captions. A refused page returns before WizardStep changes, so the user stays where the
// input is.
void CommandWizard::Command2_Click(QObject* Sender) {
    const int d = numberOf(Sender) == 0 ? -1 : 1;

    // The exit button needs nothing more.
    if (WizardAction == ExitButton) {
        // This shortcut does not pass through Finish. It is the one place that empties the
        // argument field, and it leaves the maximise field as it was.
        fields_.Command->setText(QString());
        fields_.Argument->setText(QString());
        fields_.Minimise->setChecked(false);
        fields_.Exit->setChecked(true);
        accept();
        return;
    }

    // The last page asks for what the command cannot do without.
    if (WizardStep == 2 && d > 0 && MissingInput(CurrentChoices())) {
        box(WizardAction == ShowMessage   ? QStringLiteral("Please enter the message for the user.")
            : WizardAction == GoToWebSite ? QStringLiteral("Please enter the Internet address.")
            : WizardAction == SendEmail   ? QStringLiteral("Please enter the email address.")
                                          : QStringLiteral("Please enter or browse for the button's target."),
            Utils::mtWarning);
        return;
    }
    // Nor a command the player could not carry out.
    if (WizardStep == 2 && d > 0) {
        // Runs after the test for missing input and, like it, only on the way forward, so Back
        // works from a page that is still empty or wrong.
        if (const QString why = Refusal(CurrentChoices()); !why.isEmpty()) {
            box(why, Utils::mtWarning);
            return;
        }
    }

    // The skips below add d once more, so they work both ways. For action 6, Next on page 1 goes
    // to 2 and on to 3, which finishes. For action 4, Next leads from 0 over 1 to 2, and Back from
    // 2 over 1 to 0.
    WizardStep = std::clamp(WizardStep + d, 0, 3);
    // Actions 6 and 7 have no target page, action 4 no menu action page.
    if ((WizardAction == PlayNoActionSound || WizardAction == NoAction) && WizardStep == 2) WizardStep += d;
    if (WizardAction == GoToMenu && WizardStep == 1) WizardStep += d;
    // After the skips, so that Back never leads before the first page.
    Command2000->setEnabled(WizardStep != 0);
    Command2001->setText(WizardStep == 2 ? FinishCaption : NextCaption);

    if (WizardStep == 3) {
        Finish();
        return;
    }
    ShowStep();
}

void CommandWizard::ShowStep() {
    // Hiding all the frames first means the page being left need not be known.
    for (QGroupBox* g : {Frame1, Frame2, Frame3, Frame4, Frame5}) g->hide();
    switch (WizardStep) {
    case 0: Frame1->show(); break;
    case 1: Frame3->show(); break;
    case 2:
        switch (WizardAction) {
        case GoToWebSite:
        case SendEmail:
            Frame4->show();
            Text2->setFocus();
            break;
        case ShowMessage:
            Frame5->show();
            Text3->setFocus();
            break;
        default:
            // Serves actions 0, 1, 2 and 4. Actions 6, 7 and 9 never get this far: Command2_Click
            // skips the page for the first two and finishes at once for the last.
            Frame2->show();
            Text1->setFocus();
            break;
        }
        break;
    default: break;
    }
}

void CommandWizard::Finish() {
    // The choices have passed MissingInput and Refusal by now, except for actions 6 and 7, which
    // skip the last page and need no input.
    fields_.Command->setText(CommandString(CurrentChoices()));
    // The menu action; the editor's handlers store each change.
    fields_.Minimise->setChecked(Option2001->isChecked());
    fields_.Exit->setChecked(Option2002->isChecked());
    fields_.Maximise->setChecked(Check1->isChecked());
    // Let the editor show its fields before the note.
    QPointer<CommandWizard> self(this);
    // Handles waiting events such as repaints but holds back mouse and keyboard input, so no
    // button can be pressed in between.
    for (int i = 0; i < 2; ++i) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // An event handled above may have deleted the wizard. The QPointer is null then, and touching
    // any member, even for accept, would be invalid.
    if (!self) return;
    if (WizardAction == OpenDocument || WizardAction == StartApplication || WizardAction == OpenFolder)
        box(QStringLiteral("The Command Wizard has now filled out the command parameters for you.\r\r"
                           "If you plan to move the files when you write the CD, you should adjust any\r"
                           "paths in the command now."),
            Utils::mtInformation);
    accept();
}

void CommandWizard::ShowDiscFolder() {
    if (DiscFolder.isEmpty()) {
        Label4007->setText(
            QStringLiteral("Disc folder: none chosen. Paths are kept from the root of their drive."));
        Label4007->setToolTip(QString());
        return;
    }
    const QString prefix = QStringLiteral("Disc folder: ");
    // The path gets the width the prefix leaves over and is shortened in the middle, which keeps
    // its beginning and its last folder readable. The tool tip holds it in full.
    const QString shown = Label4007->fontMetrics().elidedText(
        QDir::toNativeSeparators(DiscFolder), Qt::ElideMiddle,
        Label4007->width() - Label4007->fontMetrics().horizontalAdvance(prefix));
    Label4007->setText(prefix + shown);
    Label4007->setToolTip(QDir::toNativeSeparators(DiscFolder));
}

void CommandWizard::SetTarget(const QString& chosen) {
    bool outside = false;
    // setText does not emit textEdited, so filling the field does not hide the note decided below.
    // The stored form begins with "\", which DiscTarget later passes through unchanged.
    Text1->setText(DiscPath(chosen, DiscFolder, outside));
    Label4008->setText(QStringLiteral("Note: this target lies outside the disc folder, so it will not be on "
                                      "the disc. Copy it into the disc folder and browse for it there, or "
                                      "the button will not find it."));
    Label4008->setVisible(outside);
}

void CommandWizard::Button1Click() {
    Label4008->hide();
    if (WizardAction == OpenFolder) {
        // The dialog gets a copy as its starting folder, so browsing for a target does not change
        // the disc folder.
        QString folder = DiscFolder;
        if (!Utils::BrowseForFolder(this, QStringLiteral("Open Target Folder"), folder)) return;
        SetTarget(folder);
        return;
    }

    Platform::FileDialogRequest request;
    request.kind = Platform::FileDialogRequest::Open;
    request.pathMustExist = true;
    // Where programs have no suffix, "*" is used, because "*.*" would leave out names without a
    // dot.
    const QString any = Autorun::ExeSuffix.isEmpty() ? QStringLiteral("*") : QStringLiteral("*.*");
    if (WizardAction == GoToMenu) {
        request.filter = QStringLiteral("Quorlin Studio Menu (*.qmf)|*.QMF");
        request.title = QStringLiteral("Open Target Menu");
        request.initialDir = fields_.MenuFolder.isEmpty() ? Editor::LastMenuDir : fields_.MenuFolder;
    } else if (WizardAction == StartApplication) {
        // Programs here carry no suffix of their own.
        request.filter = Autorun::ExeSuffix.isEmpty() ? QStringLiteral("Applications (*)|*")
                                                      : QStringLiteral("Applications (*.exe)|*.EXE");
        request.title = QStringLiteral("Open Target Application");
        request.initialDir = DiscFolder;
    } else {
        request.filter = QStringLiteral("All Files (") + any + QStringLiteral(")|") + any;
        request.title = QStringLiteral("Open Target File");
        request.initialDir = DiscFolder;
    }
    const std::optional<QString> chosen = Platform::fileDialog().show(this, request);
    // An empty result means the dialog was cancelled; the target already in Text1 stays.
    if (!chosen) return;
    // isFile is false for a folder as well as for a missing name, so neither reaches Text1.
    if (!QFileInfo(*chosen).isFile()) {
        box(QStringLiteral("The file could not be found:\r") + *chosen, Utils::mtWarning);
        return;
    }
    if (WizardAction == GoToMenu) {
        // A sub-menu is named without its folder, as the package names it;
        // the autorun program packs the menus of the open menu's folder.
        const QFileInfo info(*chosen);
        Text1->setText(info.fileName());
        const QString menuFolder = fields_.MenuFolder;
        // Resolves links on both sides of the comparison, so the open menu's folder reached by
        // another route still counts as the same folder.
        const auto real = [](const QString& f) {
            const QString c = QFileInfo(f).canonicalFilePath();
            return QDir::cleanPath(c.isEmpty() ? f : c);
        };
        // A menu that was never saved has no folder to compare with, so no note appears for it.
        const bool elsewhere = !menuFolder.isEmpty() && real(info.absolutePath()) != real(menuFolder);
        Label4008->setText(
            QStringLiteral("Note: this menu is not in the folder of the open menu. The autorun "
                           "program carries the menus of one folder only, so copy it there."));
        Label4008->setVisible(elsewhere);
        return;
    }
    SetTarget(*chosen);
}

void CommandWizard::Button2Click() {
    // Works on a copy, so cancelling leaves the current disc folder as it was.
    QString folder = DiscFolder;
    if (!Utils::BrowseForFolder(this, QStringLiteral("Choose the Disc Folder"), folder)) return;
    DiscFolder = folder;
    // DiscFolder serves this wizard, while ChosenDiscFolder makes the choice the starting folder
    // of wizards opened later in the run. It stays set even if this wizard is cancelled.
    ChosenDiscFolder = folder;
    ShowDiscFolder();
    // The note was worked out against the previous folder. The next browse decides it anew in
    // SetTarget.
    Label4008->hide();
}
