// Document routines of the main window that its start-up and its style
// application stand on: the new-menu template and Open Photo. The palette
// frame is in Palettes.cpp; the selection, the button list and the property
// fields are in ButtonEditing.cpp.
#include "editor/window/MainWindow.h"

#include "editor/render/CoreGraphics.h"
#include "menudoc/BmpArray.h"
#include "menudoc/FlagGuard.h"
#include "menudoc/JpegDecode.h"
#include "menudoc/PictureReader.h"
#include "menudoc/SafeFile.h"
#include "menudoc/Utils.h"
#include "platform/FileDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <optional>

using Utils::AppTitle;
using namespace Editor;

namespace {
// Menu Style list positions used by Open Photo.
constexpr int kFirstPhotoPosition = 11;
constexpr int kMyPhotoSharpPosition = 12;
} // namespace

// ============================================================================
// New-menu template

void MainWindow::NewMenu() {
    fitted_.known = false; // the size refusal starts again from this menu
    // One undo step, taken before anything of the old menu is reset (the
    // style applied below takes none of its own).
    UndoMake();
    FlagGuard<quint8> oneStep(StepTaken, 1);
    // Cleared again once the template is applied.
    Updating = 1;
    pnlMenuBack->hide();
    pnlMenuShd->hide();
    EditorBusy = 1;

    // Every button control out of sight.
    for (int i = 1; i <= kMaxButtons; ++i) {
        QWidget* ctl = Doc.Buttons[i].ImageControl;
        if (!ctl) continue;
        ctl->hide();
        ctl->move(-400, -400);
    }

    // A new menu has no saved state to come back to.
    Doc.HasFile = 0;
    SavedState.clear();
    setWindowTitle(AppTitle);

    // The default text and title.
    SetMemoText(Memo1, QStringLiteral("Welcome to my menu, here you can access the contents of my disc."));
    Edit1->setText(QStringLiteral("My Disc Menu"));

    // A new document with no file, placed in the default position.
    Doc.FileName = QStringLiteral("New Menu");
    Doc.Folder.clear();
    Doc.Placement = 0;
    UsingCustomButtons = 0;

    // One exit button.
    MenuButton& b = Doc.Buttons[1];
    b.Caption = QStringLiteral("&Close Menu");
    b.Command.clear();
    b.Argument.clear();
    b.Shortcut.clear();
    b.Description.clear();
    b.MinimizeMenu = 0;
    b.MaximizeTarget = 0;
    b.ExitMenu = -1;
    Doc.ButtonCount = 1;

    // "XP Style", automatic sizes, photo aspect, middle of the screen, gap 8.
    ComboBox1->setCurrentIndex(5);
    CheckBox5->setChecked(true);
    CheckBox6->setChecked(true);
    CheckBox2->setChecked(true);
    PositionOptions[0]->setChecked(true);
    ScrollBar3->setValue(8);

    // The style and its own buttons.
    Updating = 0;
    ComboBox1Select();
    ComboBox2->setCurrentIndex(0);
    ComboBox2Select();

    // The menu colour from the preset.
    Panel5->SetColor(Panel6->Color());

    // Button 1 selected; the field handlers run (Updating clear).
    Doc.Selection = 1;
    ShowButtonProps();

    // The template is applied: rendering may run again.
    Updating = 0;
    RedrawCountdown = -1;
    EditorBusy = 0;
    Loading = 0;
    AspectSync = 0;

    // Recolour and render with the template's fonts.
    ColorSkin(true);
    CreateSkin();

    // The menu and its shadow are shown.
    pnlMenuBack->show();
    pnlMenuShd->show();
    RedrawCountdown = -1;
}

// ============================================================================
// Open Photo

bool MainWindow::LoadPhotoPicture(const QString& path, QImage& picture) {
    // The format follows the file's extension, as the dialog offers them:
    // JPEG through libjpeg, BMP through Qt, both within the decoding limits
    // and only when read whole. Only a regular file is opened: a named pipe
    // would block here for ever.
    if (!QFileInfo(path).isFile()) return false;
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        // No menu is wider or higher than the player shows, so the photo is
        // never needed larger than that.
        return JpegDecode::DecodeJpegFile(path, picture, JpegDecode::kMaxDecodePixels,
                                          QSize(BmpArrays::kMaxSide, BmpArrays::kMaxSide)) ==
               JpegDecode::JpegStatus::Ok;
    if (ext != QLatin1String("bmp")) return false;
    QFile file;
    return SafeFile::OpenForReading(file, path) &&
           PictureReader::ReadWhole(file, picture, QByteArrayLiteral("bmp")) == PictureReader::Status::Ok;
}

std::optional<PictureChoice::Picture> MainWindow::ChoosePhoto() {
    Platform::FileDialogRequest request;
    request.kind = Platform::FileDialogRequest::Open;
    request.title = QStringLiteral("Open Photo...");
    request.filter = QStringLiteral("Photo or Image (*.jpg;*.jpeg;*.bmp)|*.JPG;*.JPEG;*.BMP");
    return PictureChoice::Choose(
        this, request,
        [this](const QString& path, QImage& picture, QString&) { return LoadPhotoPicture(path, picture); },
        [](const QString& path, const QString&) {
            Utils::ShowMessageDlg(QStringLiteral("The picture \"") + path +
                                      QStringLiteral("\" could not be loaded."),
                                  Utils::mtError, Utils::mbOK, AppTitle);
        });
}

void MainWindow::SetPhoto(const QString& path, const QImage& photo) {
    Doc.PhotoPath = path;
    Image1->SetPicture(photo);
    PhotoBitmap = photo;
    KeptPhotos.insert(path, photo);
    CoreGraphics::ResizeCacheDirty = 1;
}

bool MainWindow::KeptPhoto(const QString& path, QImage& photo) const {
    const auto kept = KeptPhotos.constFind(path);
    if (kept == KeptPhotos.cend() || kept->isNull()) return false;
    photo = *kept;
    return true;
}

void MainWindow::KeepOnlyPhotoInUse() {
    KeptPhotos.clear();
    if (!PhotoBitmap.isNull() && !Doc.PhotoPath.isEmpty()) KeptPhotos.insert(Doc.PhotoPath, PhotoBitmap);
}

void MainWindow::Button1Click() {
    // Events already queued run first.
    ProcessMessages();

    // Cancelled, or a picture that cannot be decoded, or not whole
    // (reported): nothing of the menu changes, its style and the photo in
    // use included (a style application that asked for the photo falls back
    // by itself). The photo in use is held until the new one is decoded:
    // its file may no longer be where the menu names it.
    const std::optional<PictureChoice::Picture> chosen = ChoosePhoto();
    if (!chosen) return;
    // A photo and the style it brings are one change: one undo step.
    UndoMake();
    FlagGuard<quint8> oneStep(StepTaken, 1);
    SetPhoto(chosen->path, chosen->picture);

    // A built-in style without photo gives way to "MyPhoto Sharp".
    if (ComboBox1->currentIndex() < kFirstPhotoPosition) {
        ComboBox1->setCurrentIndex(kMyPhotoSharpPosition);
        ComboBox1Select();
    }

    if (!Updating) CreateSkin();
}
