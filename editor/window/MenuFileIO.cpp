// Saving and opening menu files in the editor's main window, and the document
// commands around them: BinMenuSave and BinMenuOpen move the document between
// the window (its controls and Doc) and a menu file, record by record through
// the one record description of MenuFile.h, so the editor's writer and reader
// cannot drift from the player's; New, Open, Save, Save As with their name
// rules and the save question; the twenty-item menu list of the File menu;
// the import of a style file opened as a menu; Create Autorun Program's entry
// and Exit. The undo steps use BinMenuSave's quiet, picture-free mode and
// BinMenuOpen's from-undo mode. Every way out of BinMenuOpen, errors
// included, leaves its flags clear and the design surface shown.
#include "editor/window/MainWindow.h"

#include "editor/dialogs/AutorunWizard.h"
#include "editor/dialogs/StatusToast.h"
#include "editor/files/DataFolders.h"
#include "editor/render/CoreGraphics.h"
#include "editor/render/StyleTemplate.h"
#include "menudoc/AnsiCodePage.h"
#include "menudoc/BmpArray.h"
#include "menudoc/FlagGuard.h"
#include "menudoc/MenuFile.h"
#include "menudoc/PictureRecords.h"
#include "menudoc/RecordStream.h"
#include "menudoc/SafeFile.h"
#include "menudoc/Utils.h"
#include "platform/Application.h"
#include "platform/FileDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QToolButton>
#include <exception>
#include <new>

using namespace Editor;
using namespace RecordStream;
using Utils::AppPath;
using Utils::AppTitle;
using Utils::ShowMessageDlg;

namespace {

// The texts of a saved menu that hold characters Windows-1252, the code page
// of every stored string, cannot hold, named as the author knows them. The
// file's own name counts: the autorun program stores it, and commands that
// switch menus name it.
QStringList TextsOutsideCodePage(const MenuFileFields& f, const QString& fileName) {
    QStringList named;
    const auto check = [&](const QString& text, const QString& what) {
        if (!AnsiCodePage::CanHold(text)) named << what;
    };
    check(fileName, QStringLiteral("the file name \"%1\"").arg(fileName));
    check(f.Title, QStringLiteral("the title"));
    check(f.DefaultText, QStringLiteral("the menu text"));
    check(f.PhotoPath, QStringLiteral("the photo's path"));
    check(f.TitleFont.Name, QStringLiteral("the title font's name"));
    check(f.TextFont.Name, QStringLiteral("the text font's name"));
    check(f.ButtonFont.Name, QStringLiteral("the button font's name"));
    check(f.ButtonStyle, QStringLiteral("the button style's name"));
    for (int i = 1; i <= std::min<int>(f.ButtonCount, kMaxButtons); ++i) {
        const MenuFileButton& b = f.Buttons[size_t(i)];
        check(b.Caption, QStringLiteral("the caption of button %1").arg(i));
        check(b.Command, QStringLiteral("the command of button %1").arg(i));
        check(b.Argument, QStringLiteral("the arguments of button %1").arg(i));
        check(b.Description, QStringLiteral("the description of button %1").arg(i));
    }
    return named;
}

const QString kSaveProblem = QStringLiteral("A problem occured when saving the menu.");
// A style file is a few pictures of at most a few megabytes.
constexpr qint64 kMaxKeptStyleBytes = 64 * 1024 * 1024;

// The one message that names what an opened menu uses and this editor cannot
// find.
QString NotFoundText(const QStringList& parts) {
    return QStringLiteral("This menu uses what could not be found here:\r\r") + parts.join(QStringLiteral("\r")) +
           QStringLiteral("\r\rSaving the menu now stores what it shows instead.");
}
const QString kStyleSignature = QStringLiteral("QSTMENUSTYLEFILE");
constexpr int kToastShort = 600;

// Check-box flags are stored as 1 and 0.
qint32 Flag(const QAbstractButton* box) {
    return box->isChecked() ? 1 : 0;
}

// "name (title) - application title", the caption of a window with a file.
QString FileCaption(const QString& fileName, const QString& title) {
    return fileName + QStringLiteral(" (") + title + QStringLiteral(") - ") + AppTitle;
}

// Position of the last folder separator of a path, either kind ("\" as the
// stored paths have it, "/" as Linux has it); -1 when there is none.
qsizetype LastSeparator(const QString& path) {
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

QString WithSeparator(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QDir::separator();
    return folder;
}

// "QSTMENUSTYLEFILE VERSION 9.0": the running editor's major and minor
// version, read once from its own file (the build's version when the file
// carries none).
const QString& StyleSignature() {
    static const QString s = [] {
        QString v;
        if (QCoreApplication::instance()) GetFileVersionStr(QCoreApplication::applicationFilePath(), 3, v);
        if (v.isEmpty()) v = QStringLiteral("%1.%2").arg(QS_VERSION_MAJOR).arg(QS_VERSION_MINOR);
        return QStringLiteral("QSTMENUSTYLEFILE VERSION ") + v;
    }();
    return s;
}

// The failed save's message, with what the file system said when it said
// anything.
QString SaveProblem() {
    return LastFileError.isEmpty() ? kSaveProblem : kSaveProblem + QStringLiteral("\r\r") + LastFileError;
}

// Drops what was written since BinFileOpen: the old file stays as it was.
void DiscardAndClose() {
    CancelWriting();
    BinFileClose();
    SetBinError();
}

// Runs a handler and shows what escapes it the way the application's handler
// does, so no exception leaves a Qt slot.
template <class F> void Guarded(F&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        Platform::showUnhandledError(QString::fromLocal8Bit(e.what()));
    }
}

// The status toast: created anew, shown without waiting, painted.
StatusToast* ShowToast(QWidget* owner, const QString& text) {
    auto* toast = new StatusToast(owner);
    toast->SetText(text);
    toast->show();
    MainWindow::ProcessMessages();
    return toast;
}

} // namespace

namespace Editor {

// The Save As name rule: a name that does not end in exactly ".qmf" loses
// everything from the first "." of its file name part (a dot in a folder name
// stays) and gets ".qmf".
QString SaveAsFileName(const QString& chosen) {
    if (chosen.endsWith(QStringLiteral(".qmf"))) return chosen;
    QString name = chosen;
    const qsizetype sep = LastSeparator(name);
    const qsizetype dot = name.indexOf(QLatin1Char('.'), sep + 1);
    if (dot >= 0) name.truncate(dot);
    return name + QStringLiteral(".qmf");
}

} // namespace Editor

// ============================================================================
// Between the window and the file's fields

namespace {

// The style id a menu stores for the selected Menu Style position (0 when
// no id names it).
int StyleIdOf(const MainWindow& w) {
    return std::max(0, Styles::IdOfPosition(w.StyleIdToIndex, w.ComboBox1->currentIndex()));
}

// Every stored value of the menu from the window: the controls that carry
// the menu-wide properties, the document's buttons and, with pictures, what
// the last render left (background, state pictures, box pictures).
MenuFileFields FieldsFromWindow(const MainWindow& w, bool pictures) {
    MenuFileFields f;
    f.Title = w.StoredTitle;                       // record 1
    f.AnimateTitle = Flag(w.CheckBox7);            // record 2
    f.DefaultText = w.StoredText;                  // record 3
    f.Placement = w.Doc.Placement;                 // record 4
    f.StyleId = StyleIdOf(w);                      // record 5
    f.MenuColor = w.Panel5->Color();               // record 6
    f.AutoAdjust = Flag(w.CheckBox1);              // record 7
    f.Animation = w.ComboBox3->currentIndex();     // record 8
    f.PhotoPath = w.Doc.PhotoPath;                 // record 9
    f.AutoSizeMenu = Flag(w.CheckBox5);            // record 10
    f.MenuWidth = w.ScrollBar1->value();           // record 11
    f.MenuHeight = w.ScrollBar2->value();          // record 12
    f.PhotoAspect = Flag(w.CheckBox2);             // record 13
    f.AutoSizeButtons = Flag(w.CheckBox6);         // record 14
    f.ButtonWidth = w.ScrollBar4->value();         // record 15
    f.ButtonHeight = w.ScrollBar5->value();        // record 16
    f.ButtonGap = w.ScrollBar3->value();           // record 17
    f.TextFont = w.lblMenuText->StoredFont();      // record 18-24
    f.ButtonFont = w.lblBtn->StoredFont();         // record 25-31
    f.TitleFont = w.lblTitle->StoredFont();        // record 32-38
    f.TextShadowDepth = w.Doc.TextShadowDepth;     // record 39
    f.TextShadowColor = w.lblMenuTxtShd->Color();  // record 40
    f.TitleShadowDepth = w.Doc.TitleShadowDepth;   // record 41
    f.TitleShadowColor = w.lblTitleShd->Color();   // record 42
    f.ButtonShadowDepth = w.Doc.ButtonShadowDepth; // record 43
    f.ButtonShadowColor = w.lblButtonShd->Color(); // record 44
    if (const QWidget* first = w.Doc.Buttons[1].ImageControl) {
        f.FirstButtonLeft = first->x(); // record 45
        f.FirstButtonTop = first->y();  // record 46
    }
    const QRect text = w.lblMenuText->geometry();
    f.TextBoundsLeft = text.x();                                     // record 47
    f.TextBoundsTop = text.y();                                      // record 48
    f.TextBoundsWidth = text.width();                                // record 49
    f.TextBoundsHeight = text.height();                              // record 50
    f.PhotoStyleFlag = w.PhotoStyle ? -1 : 0;                        // record 51
    f.DisableSounds = w.DisableBuiltinSounds1->isChecked() ? -1 : 0; // record 52
    f.TitleBoxVisibility = w.ScrollBar7->value();                    // record 53
    f.TextBoxVisibility = w.ScrollBar6->value();                     // record 54
    const int k = w.ComboBox2->currentIndex();                       // record 55
    f.ButtonStyle = (w.UsingCustomButtons && k >= 1 && k <= kMaxButtons) ? w.CustomButtons[size_t(k)].FilePath
                                                                         : DefaultButtonStyle;
    ButtonsFromMenu(w.Doc, f, pictures);
    if (pictures) f.Buttons[0].Pics[0] = w.MenuPicture;
    return f;
}

} // namespace

// ============================================================================
// The stored state, for telling whether the menu differs from its file

QByteArray MainWindow::StoredState() const {
    const MenuFileFields f = FieldsFromWindow(*this, false);
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    for (const FixedRecord& r : FixedRecords) {
        // Where the renderer put the first button and the text, and the photo
        // flag of the style, follow from the other values.
        if (r.Number >= 45 && r.Number <= 51) continue;
        switch (r.Type) {
        case FieldType::Integer: s << f.*r.Int; break;
        case FieldType::Flag: s << (f.*r.Int != 0); break; // written -1 or 0
        case FieldType::Color: s << f.*r.Color; break;
        case FieldType::String: s << f.*r.Text; break;
        case FieldType::Font: {
            const FontInfo& font = f.*r.Font;
            s << font.Name << font.Size << font.Bold << font.Italic << font.Underline << font.Alignment
              << font.Color;
            break;
        }
        }
    }
    s << f.ButtonCount;
    for (int i = 1; i <= f.ButtonCount && i < kFileSlots; ++i) {
        for (const ButtonRecord& r : ButtonRecords) {
            // The shortcut comes from the caption; the place from the render.
            if (r.Number == 7 || r.Number >= 9) continue;
            if (r.Int)
                s << f.Buttons[size_t(i)].*r.Int;
            else
                s << f.Buttons[size_t(i)].*r.Text;
        }
    }
    return out;
}

void MainWindow::MarkSaved() {
    SavedState = StoredState();
}

void MainWindow::CompareWithSaved() {
    Modified = !SavedState.isEmpty() && StoredState() == SavedState ? 0 : 1;
}

// ============================================================================
// BinMenuSave

bool MainWindow::BinMenuSave(quint8 mode, bool askOverwrite, const QString& fileName, const QString& folder,
                             bool quiet, bool noPictures) {
    // Half-read texts and the previous menu's pictures must never reach a
    // file: a save asked for while a menu or snapshot is read does nothing.
    if (ReadingMenu) return false;
    if (quiet) noPictures = true;
    // The stored pictures must show what the texts say now.
    if (!quiet) FlushRedraw();

    // Texts the file cannot hold are named before anything is written; the
    // author may go back and change them.
    SaveDeclined = 0;
    if (!quiet && !SaveFlow::MaySaveLossy(TextsOutsideCodePage(FieldsFromWindow(*this, false), fileName))) {
        SaveDeclined = 1;
        return false;
    }

    // The "Saving..." note, unless the save is quiet.
    QPointer<StatusToast> toast;
    if (!quiet) toast = ShowToast(this, QStringLiteral("Saving..."));

    // A file that cannot be opened for writing ends the save.
    BinError = 0;
    if (!BinFileOpen(fileName, folder, mode, askOverwrite)) {
        BinFileClose();
        if (toast) {
            toast->SetText(QStringLiteral("Save cancelled..."));
            toast->SetInterval(kToastShort);
        }
        return false;
    }

    // The stream is closed on every way out; what was written of a
    // failed save is dropped, so the old file stays whole.
    MenuFileFields f;
    try {
        f = FieldsFromWindow(*this, !noPictures);
        WriteMenuFile(f, noPictures, fileName);
    } catch (...) {
        DiscardAndClose();
        if (toast) toast->close();
        throw;
    }
    if (BinError)
        DiscardAndClose();
    else
        BinFileClose();

    // The writer recomputed the shortcuts; the document keeps them.
    bool exitFound = false;
    for (int i = 1; i <= std::min<int>(Doc.ButtonCount, kMaxButtons); ++i) {
        const MenuFileButton& b = f.Buttons[size_t(i)];
        Doc.Buttons[i].Shortcut = b.Shortcut;
        if (b.Command.isEmpty() && b.ExitMenu != 0) exitFound = true;
    }

    // A write that failed is a failed save, whatever the stream said at first.
    if (BinError) {
        if (toast) toast->close();
        return false;
    }

    // Only a file that was written names the window; a failed save
    // leaves it named after the file it came from.
    if (!quiet) {
        setWindowTitle(FileCaption(fileName, Edit1->text()));
        Doc.HasFile = 1;
    }

    // A menu without an exit button is pointed out; the note says "Saved!".
    if (!quiet) {
        if (!exitFound)
            // The check box named as it is labelled in the palette.
            ShowMessageDlg(QStringLiteral("An exit button was not found on this menu.\r\r"
                                          "Remember to add a button with no command and \"") +
                               CheckBox3->text() +
                               QStringLiteral("\" ticked to allow\r"
                                              "your users to close the menu without executing a command.\r"),
                           Utils::mtInformation, Utils::mbOK, AppTitle);
        if (toast) {
            toast->SetText(QStringLiteral("Saved!"));
            toast->SetInterval(kToastShort);
        }
        Modified = 0;
        MarkSaved();
    }
    return true;
}

// ============================================================================
// Opening a menu

bool MainWindow::OpenMenu(const QString& fileName, const QString& folder) {
    // What the author has now, put back whole when the open fails part way
    // (a photo too large for the memory left, say): the stored values as a
    // snapshot, the photos from memory (KeptPhotos), and what names and
    // marks the document. The snapshot's name is one UndoKill removes.
    const QString snapshotFolder = UndoFolder();
    const QString snapshot = QStringLiteral("OD000.und");
    const bool snapshotWritten =
        !snapshotFolder.isEmpty() && BinMenuSave(1, false, snapshot, snapshotFolder, true, true);
    const quint8 hasFileBefore = Doc.HasFile;
    const QString folderBefore = Doc.Folder, fileNameBefore = Doc.FileName;
    const qint32 undoDepthBefore = Doc.UndoDepth, redoDepthBefore = Doc.RedoDepth;
    const quint8 modifiedBefore = Modified;
    const QByteArray savedBefore = SavedState;
    const QString titleBefore = windowTitle();
    const QString photoPathBefore = Doc.PhotoPath;
    const QImage photoBefore = PhotoBitmap;
    const QHash<QString, QImage> keptBefore = KeptPhotos;
    auto dropSnapshot = qScopeGuard([&] {
        if (snapshotWritten) QFile::remove(snapshotFolder + snapshot);
    });

    QString why;
    try {
        const bool opened = BinMenuOpen(fileName, folder, false);
        if (opened) KeepOnlyPhotoInUse();
        return opened;
    } catch (const std::bad_alloc&) {
        why = QStringLiteral("there is not enough memory left to open it");
    } catch (const std::exception& e) {
        why = QString::fromLocal8Bit(e.what());
    }

    // The menu as it was: its values from the snapshot, read with the
    // photos it showed, then its name, marks and history.
    KeptPhotos = keptBefore;
    if (!photoBefore.isNull()) KeptPhotos.insert(photoPathBefore, photoBefore);
    if (snapshotWritten) {
        try {
            BinMenuOpen(snapshot, snapshotFolder, true);
        } catch (const std::exception&) {
            // Whatever could be put back stays; the message below still says
            // that the open failed.
        }
    }
    Doc.HasFile = hasFileBefore;
    Doc.Folder = folderBefore;
    Doc.FileName = fileNameBefore;
    Doc.UndoDepth = undoDepthBefore;
    Doc.RedoDepth = redoDepthBefore;
    Doc.Selection = -1;
    Modified = modifiedBefore;
    SavedState = savedBefore;
    setWindowTitle(titleBefore);
    ShowMessageDlg(QStringLiteral("The menu \"") + QDir::toNativeSeparators(QDir(folder).filePath(fileName)) +
                       QStringLiteral("\" could not be opened: ") + why +
                       QStringLiteral(".\r\rThe menu you had stays as it was."),
                   Utils::mtError, Utils::mbOK, AppTitle);
    return false;
}

// ============================================================================
// BinMenuOpen

bool MainWindow::BinMenuOpen(const QString& fileName, const QString& folder, bool fromUndo) {
    // No nested opening (a menu-list click delivered during a pump).
    if (Loading) return false;
    FlagGuard<quint8> reading(ReadingMenu, 1);
    fitted_.known = false; // the size refusal starts again from this menu

    // Cleared again once the values are applied and when loading ends; on any
    // other way out the guard clears them, closes the file and shows the
    // design surface again.
    Loading = 1;
    Updating = 1;
    AspectSync = 1;
    BinError = 0;
    EditorBusy = 1;
    bool streamOpen = false;
    bool surfaceHidden = false;
    auto restore = qScopeGuard([&] {
        if (streamOpen) BinFileClose();
        Loading = 0;
        Updating = 0;
        AspectSync = 0;
        EditorBusy = 0;
        if (surfaceHidden) {
            pnlMenuBack->show();
            pnlMenuShd->show();
        }
    });

    // A file that is not there is reported.
    if (!QFileInfo(folder + fileName).isFile()) {
        // A menu file is named; an undo snapshot's name would say nothing.
        ShowMessageDlg(fromUndo ? QStringLiteral("Menu not found.")
                                : QStringLiteral("Menu not found.\r\r") +
                                      QDir::toNativeSeparators(QDir(folder).filePath(fileName)),
                       Utils::mtInformation, Utils::mbOK, AppTitle);
        return false;
    }

    // A style file shares the menu header, but its button count means
    // nothing: the count is checked only once record 1 (read here)
    // shows that this is a menu.
    streamOpen = BinFileOpen(fileName, folder, 0, false);
    bool headerOk = streamOpen && BinReadHeader(false);
    QString record1;
    bool styleFile = false;
    if (headerOk) {
        record1 = BinReadString();
        styleFile = record1.left(16) == kStyleSignature;
        headerOk = styleFile || CheckHeaderButtonCount();
    }
    if (!headerOk) {
        BinFileClose();
        streamOpen = false;
        // Named, so that the refused file can be found.
        ShowMessageDlg(QStringLiteral("Menu file could not be read.\r\r") +
                           QDir::toNativeSeparators(QDir(folder).filePath(fileName)),
                       Utils::mtError, Utils::mbOK, AppTitle);
        return false;
    }

    // The menu is hidden while it is rebuilt.
    pnlMenuBack->hide();
    pnlMenuShd->hide();
    surfaceHidden = true;

    // An opened file names the document; an undo snapshot does not.
    if (!fromUndo) {
        Doc.HasFile = 1;
        Doc.Folder = folder;
        Doc.FileName = fileName;
    }

    // Every button control out of sight.
    for (int i = 1; i <= kMaxButtons; ++i) {
        if (QWidget* ctl = Doc.Buttons[i].ImageControl) {
            ctl->hide();
            ctl->move(-400, -400);
        }
    }

    // (A style file's count is not taken: it means nothing.)
    if (!styleFile) Doc.ButtonCount = HeaderButtonCount;

    // A style file opened as a menu is imported instead.
    if (styleFile) {
        streamOpen = false; // the import closes the file itself
        ImportStyleFile(record1, fileName, folder);
        return true;
    }

    // The button style list shows the style's own buttons until record 55
    // says otherwise; a custom style left from the previous menu is dropped
    // with it (a version 8 file has no record 55).
    Edit1->setText(record1);
    ComboBox2->setCurrentIndex(0);
    AppliedButtonStyle = 0;
    UsingCustomButtons = 0;

    // Read through the shared description. The font blocks start from
    // the labels' fonts, since a stored alignment outside 0..2 keeps the one
    // there.
    MenuFileFields f;
    f.TextFont = lblMenuText->StoredFont();
    f.ButtonFont = lblBtn->StoredFont();
    f.TitleFont = lblTitle->StoredFont();
    const bool extended = HeaderMajor >= kFirstExtendedMajor;
    ReadFixedRecords(f, HeaderMajor, 2);
    f.ButtonCount = Doc.ButtonCount;
    for (int i = 1; i <= Doc.ButtonCount; ++i) ReadButtonRecords(f.Buttons[size_t(i)]);
    // What was read stands, with zeros and empty texts for the rest; a
    // body that could not be read whole is reported once the menu shows, so
    // that the author knows before saving over the file.
    const bool damaged = BinError != 0;
    BinFileClose();
    streamOpen = false;

    CheckBox7->setChecked(f.AnimateTitle != 0); // record 2
    SetMemoText(Memo1, f.DefaultText);          // record 3
    Doc.Placement = f.Placement;                // record 4
    if (f.Placement >= 0 && f.Placement <= 10) PositionOptions[size_t(f.Placement)]->setChecked(true);
    const int position = Styles::PositionOfId(StyleIdToIndex, f.StyleId); // record 5
    if (position >= 0 && position < ComboBox1->count()) ComboBox1->setCurrentIndex(position);
    // What the menu names and this editor cannot find is said once the
    // menu is read, all in one message.
    QStringList notFound;
    if (position < 0 || position >= ComboBox1->count() ||
        Styles::IdOfPosition(StyleIdToIndex, position) != f.StyleId)
        notFound << QStringLiteral("the menu style it was made with (style number %1), shown in \"%2\" instead")
                        .arg(f.StyleId)
                        .arg(ComboBox1->currentText());
    CheckBox1->setChecked(f.AutoAdjust != 0);      // record 7
    Doc.PhotoPath = f.PhotoPath;                   // record 9
    CheckBox5->setChecked(f.AutoSizeMenu != 0);    // record 10
    ScrollBar1->setValue(f.MenuWidth);             // record 11
    ScrollBar2->setValue(f.MenuHeight);            // record 12
    CheckBox2->setChecked(f.PhotoAspect != 0);     // record 13
    CheckBox6->setChecked(f.AutoSizeButtons != 0); // record 14
    ScrollBar4->setValue(f.ButtonWidth);           // record 15
    ScrollBar5->setValue(f.ButtonHeight);          // record 16
    ScrollBar3->setValue(f.ButtonGap);             // record 17
    // Records 18-24: the text font; its face and alignment go to the accessory text
    // carriers, its colour to lblAcc only.
    lblMenuText->SetFontInfo(f.TextFont);
    lblAcc->SetFontFace(f.TextFont);
    lblMenuTxtShd->SetFontFace(f.TextFont);
    lblAcc->SetAlignmentCode(f.TextFont.Alignment);
    lblMenuTxtShd->SetAlignmentCode(f.TextFont.Alignment);
    lblAcc->SetColor(f.TextFont.Color);
    lblBtn->SetFontInfo(f.ButtonFont);       // record 25-31
    lblTitle->SetFontInfo(f.TitleFont);      // record 32-38
    Doc.TextShadowDepth = f.TextShadowDepth; // record 39
    lblMenuTxtShd->setGeometry(lblMenuText->geometry().translated(f.TextShadowDepth, f.TextShadowDepth));
    lblMenuTxtShd->setVisible(f.TextShadowDepth > 0);
    lblMenuTxtShd->SetColor(f.TextShadowColor);  // record 40
    Doc.TitleShadowDepth = f.TitleShadowDepth;   // record 41
    lblTitleShd->SetColor(f.TitleShadowColor);   // record 42
    Doc.ButtonShadowDepth = f.ButtonShadowDepth; // record 43
    lblButtonShd->SetColor(f.ButtonShadowColor); // record 44
    // 45-51 are recomputed by the renderer and the style picture.
    if (extended) {
        DisableBuiltinSounds1->setChecked(f.DisableSounds != 0); // record 52
        ScrollBar7->setValue(f.TitleBoxVisibility);              // record 53
        ScrollBar6->setValue(f.TextBoxVisibility);               // record 54
        // An empty name is a record that could not be read (reported as damage).
        bool buttonStyleFound = f.ButtonStyle == DefaultButtonStyle || f.ButtonStyle.isEmpty();
        for (int k = 1; k <= ComboBox2->count() - 2 && k <= kMaxButtons; ++k) {
            if (CustomButtons[size_t(k)].FilePath == f.ButtonStyle) { // record 55
                ComboBox2->setCurrentIndex(k);
                buttonStyleFound = true;
                break;
            }
        }
        if (!buttonStyleFound)
            notFound << QStringLiteral("the button style \"%1\", shown with the style's own buttons instead")
                            .arg(f.ButtonStyle);
        ComboBox2Select();
    }
    // The stored shortcut is kept as it is; the next save recomputes it.
    ButtonsToMenu(f, Doc, false);

    // The photo of a photo style; without one, the photo command, and
    // finally the first style of the list.
    bool missingParts = !notFound.isEmpty();
    // A menu opened shows its own photo or none, never the one of the menu
    // before it.
    if (!fromUndo) {
        PhotoBitmap = QImage();
        Image1->SetPicture(QImage());
    }
    for (;;) {
        const int p = std::clamp(ComboBox1->currentIndex(), 0, Styles::kMaxStyles - 1);
        const std::optional<StyleTemplate::KeyValues> keys = StyleTemplate::ReadKeys(StyleImages[size_t(p)]);
        PhotoStyle = keys && keys->Photo ? 1 : 0;
        if (keys) {
            ColorPanel* presets[5] = {Panel6, Panel7, Panel8, Panel9, Panel10};
            for (int i = 0; i < 5; ++i)
                presets[i]->SetColor(StyleTemplate::ColorValueOf(keys->Presets[size_t(i)]));
        }
        Doc.Selection = 0;
        if (!PhotoStyle) break;

        CheckBox2->setEnabled(true);
        QImage photo;
        // A step of the history brings back the photo as the menu showed it.
        if ((fromUndo && KeptPhoto(Doc.PhotoPath, photo)) || LoadPhotoPicture(Doc.PhotoPath, photo)) {
            SetPhoto(Doc.PhotoPath, photo.convertToFormat(QImage::Format_RGB32));
            break;
        }
        // The one message names the photo with whatever else is missing.
        notFound << QStringLiteral("the photo \"%1\"").arg(Doc.PhotoPath);
        ShowMessageDlg(NotFoundText(notFound), Utils::mtInformation, Utils::mbOK, AppTitle);
        notFound.clear();
        missingParts = true;
        if (PhotoBitmap.isNull()) {
            // A photo picked at its new place is a change of the menu (it
            // counts as modified below).
            Button1Click();
            ProcessMessages();
        }
        if (!PhotoBitmap.isNull()) break;
        ComboBox1->setCurrentIndex(0);
    }

    if (!fromUndo) setWindowTitle(FileCaption(Doc.FileName, Edit1->text()));

    // With Loading set the style applies only its pictures and switches;
    // Updating stays set until the values are applied.
    ComboBox1Select();
    Updating = 1;
    ShowButtonProps();
    SetToolbarFormats(lblAcc);

    // The values are applied: rendering may run again.
    Updating = 0;
    AspectSync = 0;
    RedrawCountdown = -1;
    EditorBusy = 0;

    // The animation and the menu colour as the file stores them.
    if (f.Animation >= 0 && f.Animation < ComboBox3->count()) ComboBox3->setCurrentIndex(f.Animation);
    Panel5->SetColor(f.MenuColor);

    // Recolour and render.
    ColorSkin(false);
    CreateSkin();

    // An undo or redo step compares the state it loaded with the saved
    // one afterwards (CompareWithSaved). A menu shown without a part its
    // file names differs from that file: the next save would drop the part,
    // so closing asks first.
    Modified = 0;
    if (!fromUndo) {
        Doc.UndoDepth = 0;
        Doc.RedoDepth = 0;
        MarkSaved();
        if (missingParts) {
            SavedState.clear();
            Modified = 1;
        }
    }

    // Loading ends; the menu is shown, and parts that were not found are named.
    Loading = 0;
    ProcessMessages();
    pnlMenuBack->show();
    pnlMenuShd->show();
    if (!notFound.isEmpty() && !fromUndo)
        ShowMessageDlg(NotFoundText(notFound), Utils::mtInformation, Utils::mbOK, AppTitle);
    if (damaged && !fromUndo)
        ShowMessageDlg(
            QStringLiteral("Parts of this menu file are damaged and could not be read; they are left "
                           "empty. Save the menu under a new name to keep the original file as it is."),
            Utils::mtWarning, Utils::mbOK, AppTitle);
    // A menu from elsewhere may be larger than the player shows: the design
    // surface cannot show it either, and an autorun application could not
    // carry it. Said now, not first when the wizard refuses it.
    if (!lastRenderFits_ && !fromUndo)
        ShowMessageDlg(
            QStringLiteral("This menu is larger than the autorun application can show: at most %1 pixels "
                           "wide and high for the menu and for each button, %2 megapixels in all. Make its "
                           "texts or fonts smaller before you save it.")
                .arg(BmpArrays::kMaxSide)
                .arg(BmpArrays::kMaxFileArea / (1024 * 1024)),
            Utils::mtWarning, Utils::mbOK, AppTitle);
    return true;
}

// ============================================================================
// Style file opened as a menu

void MainWindow::ImportStyleFile(const QString& signature, const QString& fileName, const QString& folder) {
    // Whatever happens, the window ends in a new menu with its flags clear.
    auto endInNewMenu = [this] {
        BinFileClose();
        Loading = 0;
        Updating = 0;
        AspectSync = 0;
        EditorBusy = 0;
        NewMenu();
    };

    // Record 1 tells a style file in this format from any other.
    if (signature != StyleSignature()) {
        ShowMessageDlg(QStringLiteral("The opened file contained a new menu style in an unrecognized format"),
                       Utils::mtWarning, Utils::mbOK, AppTitle);
        endInNewMenu();
        return;
    }

    // The style's name and its note.
    const QString styleName = BinReadString();
    const QString note = BinReadString();
    BinFileClose();

    // Slots exist up to position 30 only.
    const QString full = folder + fileName;
    bool added = false;
    if (ComboBox1->count() >= Styles::kMaxStyles) {
        ShowMessageDlg(QStringLiteral("The menu style (") + styleName +
                           QStringLiteral(") could not be added: the Menu Style list is full."),
                       Utils::mtWarning, Utils::mbOK, AppTitle);
    } else {
        try {
            added = OpenStyle(full);
        } catch (...) {
            endInNewMenu();
            throw;
        }
    }

    if (added) {
        // The author decides whether the added style is kept.
        const int answer = ShowMessageDlg(
            QStringLiteral("The opened file contained a new menu style (") + styleName +
                QStringLiteral("), which has been added to the Menu Style list. Do you wish to "
                               "keep this style for use in other menus?"),
            Utils::mtConfirmation, Utils::mbYesNoCancel, AppTitle);
        if (answer == Utils::mrYes) {
            const QString styles = DataFolders::FolderForSaving(DataFolders::kStyles);
            QDir().mkpath(styles);
            const QString target = styles + QFileInfo(full).completeBaseName() + QStringLiteral(".qststy");
            // A style file of that name already there is replaced only when
            // the author says so.
            if (QFileInfo(target).absoluteFilePath() != QFileInfo(full).absoluteFilePath() &&
                SaveFlow::MayReplace(full, target)) {
                // Written beside the kept one and put in its place only when
                // whole: a full disc keeps the style already there.
                QString why;
                const std::optional<QByteArray> bytes = SafeFile::ReadWhole(full, kMaxKeptStyleBytes, &why);
                if (!bytes || !SafeFile::WriteWhole(target, *bytes, &why))
                    ShowMessageDlg(QStringLiteral("The menu style could not be kept.\r\r") + why,
                                   Utils::mtWarning, Utils::mbOK, AppTitle);
            }
        }
        // The style's note, when it has one.
        if (!note.isEmpty()) ShowMessageDlg(note, Utils::mtInformation, Utils::mbOK, AppTitle);
    }

    // The import ends in a new menu, with the added style chosen.
    endInNewMenu();
    ProcessMessages();
    if (added) {
        ComboBox1->setCurrentIndex(ComboBox1->count() - 1);
        ComboBox1Select();
    }
}

// ============================================================================
// Document commands

void MainWindow::FlushRedraw() {
    if (RedrawCountdown <= 0) return;
    // The countdown's own last tick: the mask when a bar moved, then the render.
    RedrawCountdown = 1;
    Timer1Timer();
}

bool MainWindow::AskToSaveChanges() {
    // What the boxes show is what is asked about.
    CommitTypedFormats();
    SaveCancelled = 0;
    return SaveFlow::MayDiscardChanges(Modified == 1, Doc.FileName,
                                       [this] { return Doc.HasFile == 0 ? SaveMenuAs() : SaveMenu(); });
}

void MainWindow::ToolButton1Click() {
    if (!AskToSaveChanges()) return;
    // The new menu counts as modified (start-up alone clears that); the step
    // New took stays, so Undo brings the earlier menu back.
    NewMenu();
}

void MainWindow::ToolButton2Click() {
    // A cancelled or failed save keeps the menu: nothing is replaced.
    if (!AskToSaveChanges()) return;

    // The open dialog, in the last folder a menu came from.
    Platform::FileDialogRequest request;
    request.kind = Platform::FileDialogRequest::Open;
    request.title = QStringLiteral("Open Menu...");
    request.filter = QStringLiteral("Quorlin Studio Menu (*.qmf)|*.QMF");
    request.initialDir = LastMenuDir;
    request.overwritePrompt = true;
    request.pathMustExist = true;
    request.noReadOnly = true;
    const std::optional<QString> chosen = Platform::fileDialog().show(this, request);
    if (!chosen) return;

    QPointer<StatusToast> toast = ShowToast(this, QStringLiteral("Loading Menu..."));

    // An existing file is opened and its folder remembered.
    const QFileInfo info(*chosen);
    if (!chosen->isEmpty() && info.isFile()) {
        const QString path = QDir::toNativeSeparators(info.absoluteFilePath());
        const qsizetype sep = LastSeparator(path);
        LastMenuDir = path.left(sep + 1);
        const bool opened = OpenMenu(path.mid(sep + 1), LastMenuDir);
        GetMenus();
        if (toast) {
            if (opened) {
                toast->SetText(QStringLiteral("Menu Loaded."));
                toast->SetInterval(kToastShort);
            } else {
                toast->close();
            }
        }
    } else {
        if (toast) toast->close();
        ShowMessageDlg(QStringLiteral("The menu \"") + *chosen + QStringLiteral("\" could no be found."),
                       Utils::mtInformation, Utils::mbOK, AppTitle);
    }
}

MainWindow::SaveResult MainWindow::SaveMenu() {
    CommitTypedFormats();
    if (Doc.FileName.right(4).toLower() != QStringLiteral(".qmf")) return SaveMenuAs();
    if (!BinMenuSave(1, false, Doc.FileName, Doc.Folder, false, false)) {
        if (SaveDeclined) return SaveResult::Cancelled;
        ShowMessageDlg(SaveProblem(), Utils::mtInformation, Utils::mbOK, AppTitle);
        return SaveResult::Failed;
    }
    return SaveResult::Saved;
}

MainWindow::SaveResult MainWindow::SaveMenuAs() {
    CommitTypedFormats();
    // The name is kept so a cancelled dialog can put it back.
    SaveCancelled = 0;
    MenuFileName = Doc.FileName;

    // The save dialog, in the last folder a menu came from.
    Platform::FileDialogRequest request;
    request.kind = Platform::FileDialogRequest::Save;
    request.title = QStringLiteral("Save Menu As...");
    request.filter = QStringLiteral("Quorlin Menus (*.qmf)|*.QMF");
    request.initialDir = LastMenuDir;
    request.overwritePrompt = true;
    request.pathMustExist = true;
    request.noReadOnly = true;
    const std::optional<QString> chosen = Platform::fileDialog().show(this, request);
    if (!chosen || chosen->isEmpty()) {
        SaveCancelled = 1;
        return SaveResult::Cancelled;
    }

    // The dialog asked about the name it was given; a name the rule
    // changed into that of an existing file is asked about here.
    MenuFileName = SaveAsFileName(*chosen);
    if (!SaveFlow::MayReplace(*chosen, MenuFileName)) {
        SaveCancelled = 1;
        return SaveResult::Cancelled;
    }

    // A save that fails leaves the document named after the file it came
    // from, not after the one that was never written.
    const QString oldName = Doc.FileName, oldFolder = Doc.Folder, oldMenuDir = LastMenuDir;
    const qsizetype sep = LastSeparator(MenuFileName);
    Doc.FileName = MenuFileName.mid(sep + 1);
    Doc.Folder = WithSeparator(MenuFileName.left(sep + 1));
    LastMenuDir = Doc.Folder;

    // A failed save names the document as before.
    SaveResult result = SaveResult::Saved;
    if (!BinMenuSave(1, false, Doc.FileName, Doc.Folder, false, false)) {
        Doc.FileName = oldName;
        Doc.Folder = oldFolder;
        LastMenuDir = oldMenuDir;
        if (SaveDeclined) {
            SaveCancelled = 1;
            result = SaveResult::Cancelled;
        } else {
            ShowMessageDlg(SaveProblem(), Utils::mtInformation, Utils::mbOK, AppTitle);
            result = SaveResult::Failed;
        }
    }

    // The menu list shows the saved menu.
    ProcessMessages();
    GetMenus();
    return result;
}

void MainWindow::ToolButton3Click() {
    SaveMenu();
}

void MainWindow::SaveAs1Click() {
    SaveMenuAs();
}

void MainWindow::GetMenus() {
    // The menus of the folder, "*.qmf" in any letter case, in name order.
    // The list keeps the order given here (names ignoring letter case), the
    // order of the menu items; its own sorting would put capitals first.
    FileListBox1->setSortingEnabled(false);
    FileListBox1->clear();
    QStringList names;
    if (!LastMenuDir.isEmpty())
        names = QDir(LastMenuDir)
                    .entryList({QStringLiteral("*.qmf")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    FileListBox1->addItems(names);

    // With no menu in the folder the first entry reads "No menus found".
    QAction* first = MenuNameItems[0];
    first->setEnabled(true);
    first->setVisible(true);
    if (names.isEmpty()) {
        first->setEnabled(false);
        first->setText(QStringLiteral("No menus found"));
        MenuPaths[0].clear();
        for (int i = 1; i < 20; ++i) {
            MenuNameItems[size_t(i)]->setVisible(false);
            MenuPaths[size_t(i)].clear();
        }
        return;
    }

    // Files after the twentieth are not offered.
    for (int i = 0; i < 20; ++i) {
        QAction* item = MenuNameItems[size_t(i)];
        if (i < names.size()) {
            MenuPaths[size_t(i)] = WithSeparator(LastMenuDir) + names[i];
            QString caption = names[i];
            item->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
            item->setVisible(true);
        } else {
            MenuPaths[size_t(i)].clear();
            item->setVisible(false);
        }
    }
}

void MainWindow::mnuMenuName000Click(QAction* item) {
    const int n = item->objectName().right(3).toInt();
    if (n < 0 || n >= 20) return;
    const QString path = MenuPaths[size_t(n)];
    const qsizetype sep = LastSeparator(path);
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        // The same question as Open asks; Cancel keeps the document and its
        // undo history as they are.
        if (!AskToSaveChanges()) return;
        MenuFileName = path.mid(sep + 1);
        OpenMenu(MenuFileName, path.left(sep + 1));
    } else {
        MenuFileName = path.mid(sep + 1);
        ShowMessageDlg(QStringLiteral("The following menu could no be found:\r\r") + path,
                       Utils::mtInformation, Utils::mbOK, AppTitle);
    }
}

void MainWindow::ToolButton23Click() {
    // The program is built from the saved file: what is saved first must show
    // the texts as typed.
    FlushRedraw();
    try {
        if (Modified == 1) {
            const int answer = ShowMessageDlg(
                QStringLiteral("Your autorun application will be created using the last saved\r"
                               "copy of your menu, do you want to save your menu now?"),
                Utils::mtConfirmation, Utils::mbYesNoCancel, AppTitle);
            if (answer == Utils::mrCancel) return;
            // A save that failed has said so; the wizard would build from an
            // older copy than the author asked for.
            if (answer == Utils::mrYes && SaveMenu() == SaveResult::Failed) return;
        }
    } catch (const std::exception&) {
        ShowMessageDlg(QStringLiteral("Please open a menu you wish to create an application from first."),
                       Utils::mtInformation, Utils::mbOK, AppTitle);
        return;
    }
    Autorun::ShowAutorunWizard(this, Doc.FileName, Doc.Folder);
}

void MainWindow::Exit1Click() {
    ProcessMessages();
    close();
}

void MainWindow::ConnectFileCommands() {
    const auto on = [this](auto* sender, auto signal, void (MainWindow::*handler)()) {
        connect(sender, signal, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
    };
    on(New1, &QAction::triggered, &MainWindow::ToolButton1Click);
    on(ToolButton1, &QToolButton::clicked, &MainWindow::ToolButton1Click);
    on(Open1, &QAction::triggered, &MainWindow::ToolButton2Click);
    on(ToolButton2, &QToolButton::clicked, &MainWindow::ToolButton2Click);
    on(Save1, &QAction::triggered, &MainWindow::ToolButton3Click);
    on(ToolButton3, &QToolButton::clicked, &MainWindow::ToolButton3Click);
    on(SaveMenu1, &QAction::triggered, &MainWindow::ToolButton3Click);
    on(SaveAs1, &QAction::triggered, &MainWindow::SaveAs1Click);
    on(CreateAutorunEXE1, &QAction::triggered, &MainWindow::ToolButton23Click);
    on(CreateAutorunEXE2, &QAction::triggered, &MainWindow::ToolButton23Click);
    on(ToolButton23, &QToolButton::clicked, &MainWindow::ToolButton23Click);
    on(Exit1, &QAction::triggered, &MainWindow::Exit1Click);
    for (QAction* item : MenuNameItems)
        connect(item, &QAction::triggered, this,
                [this, item] { Guarded([&] { mnuMenuName000Click(item); }); });
}
