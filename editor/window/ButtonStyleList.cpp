// The Button Style list of the main window: the custom button styles of the
// "buttons" folder in thirty slots (LoadCustomButtons, OpenButton), applying
// an item (ComboBox2Select), the way into the button style designer
// (AddButtonStyle1Click) and the copy of another style's buttons into
// "My Background" (CopyButtonStyle1Click with CopyButtonStyleDialog).
//
// A custom style never changes a style's template: its strips are copied into
// the button band of the custom-button canvas (StyleImages/StyleMasks 31),
// which the recolouring lays over the working template while
// UsingCustomButtons is set.
#include "editor/files/ButtonStyleFile.h"
#include "editor/dialogs/CopyButtonStyleDialog.h"
#include "editor/render/CoreGraphics.h"
#include "editor/files/DataFolders.h"
#include "editor/window/MainWindow.h"
#include "editor/render/StyleTemplate.h"
#include "editor/render/Styles.h"
#include "menudoc/FlagGuard.h"
#include "menudoc/Utils.h"

#include <QAction>
#include <QComboBox>
#include <QScopeGuard>
#include <QDir>

using namespace Editor;

namespace {

// The button band of a template: three 32 x 32 cells at the bottom left.
constexpr CoreGraphics::Rect kButtonBand{0, 162, 96, 194};
constexpr CoreGraphics::Rect kStrip{0, 0, 96, 32};

// Copies one strip into the band of a canvas picture. A strip that could not
// be read (null) leaves the band filled with `blank`, never the art of the
// style applied before.
void CopyStripToBand(QImage& canvas, const QImage& strip, QRgb blank) {
    if (canvas.isNull()) return;
    if (canvas.format() != QImage::Format_RGB32) canvas = canvas.convertToFormat(QImage::Format_RGB32);
    for (int y = kButtonBand.Top; y < kButtonBand.Bottom && y < canvas.height(); ++y)
        for (int x = kButtonBand.Left; x < kButtonBand.Right && x < canvas.width(); ++x)
            canvas.setPixel(x, y, blank);
    if (!strip.isNull()) CoreGraphics::StretchCopy(canvas, kButtonBand, strip, kStrip);
}

} // namespace

// ============================================================================
// Loading the slots

void MainWindow::LoadCustomButtons() {
    // All custom style slots emptied.
    for (int i = 1; i <= ButtonStyleFile::kSlotCount; ++i) CustomButtons[size_t(i)] = CustomButtonStyle();
    // The list starts with the style's own buttons.
    ComboBox2->clear();
    ComboBox2->addItem(QStringLiteral("[Style Default]"));
    // In the order the file system lists them; nothing sorts them.
    int k = 0;
    for (const QString& folder : ButtonStyleFile::ReadFolders()) {
        const QStringList names = DataFolders::RegularFiles(folder, ButtonStyleFile::kPattern);
        for (const QString& name : names) {
            if (k >= ButtonStyleFile::kSlotCount) break;
            if (OpenButton(name, folder, k + 1)) ++k;
        }
    }
    // "Add New..." closes the list; the style's own buttons are chosen.
    ComboBox2->addItem(QStringLiteral("Add New..."));
    ComboBox2->setCurrentIndex(0);
}

bool MainWindow::OpenButton(const QString& FileName, const QString& Folder, qint32 Slot) {
    if (Slot < 1 || Slot > ButtonStyleFile::kSlotCount) return false;
    const QString path = Folder + FileName;
    ButtonStyleFile::ButtonStyle style; // a new carrier: left-aligned, not bold
    switch (ButtonStyleFile::ReadButtonStyle(path, style)) {
    case ButtonStyleFile::ReadStatus::Missing:
        Utils::ShowMessageDlg(QStringLiteral("Button not found: ") + Folder + QStringLiteral(" | ") +
                                  FileName,
                              Utils::mtInformation, Utils::mbOK, Utils::AppTitle);
        return false;
    case ButtonStyleFile::ReadStatus::WrongSignature: return false; // another version: skipped silently
    case ButtonStyleFile::ReadStatus::Unopenable:
        // Locked or no access: skipped; the next file takes the slot.
        Utils::DebugMsg(QStringLiteral("Button style file could not be opened: ") + path);
        return false;
    case ButtonStyleFile::ReadStatus::DamagedPictures:
        // The box's own caption; the slot is filled and listed all the same.
        Utils::ShowMessageDlg(QStringLiteral("Error loading binary button data: ") + FileName,
                              Utils::mtWarning, Utils::mbOK, QString());
        break;
    case ButtonStyleFile::ReadStatus::Read: break;
    }
    CustomButtons[size_t(Slot)] = ButtonStyleFile::ToSlot(style, path);
    ComboBox2->addItem(style.StyleName);
    ProcessMessages();
    return true;
}

// ============================================================================
// Applying an item

void MainWindow::ConnectButtonStyleCommands() {
    connect(ComboBox2, &QComboBox::activated, this, [this](int) { ButtonStyleChosen(); });
    connect(AddButtonStyle1, &QAction::triggered, this, [this] { AddButtonStyle1Click(); });
    connect(CopyButtonStyle1, &QAction::triggered, this, [this] { CopyButtonStyle1Click(); });
}

void MainWindow::ButtonStyleChosen() {
    // The author's choice is one undo step, taken before any of it is
    // applied: the list has already moved, so the snapshot is taken with the
    // list at the style the menu still holds (signals blocked). "Add New..."
    // opens the designer, which changes nothing of the menu.
    const int chosen = ComboBox2->currentIndex();
    const int last = ComboBox2->count() - 1;
    if (chosen == AppliedButtonStyle) return;
    if (!(chosen == last && chosen > 0) && AppliedButtonStyle >= 0 && AppliedButtonStyle < last) {
        {
            const QSignalBlocker quiet(ComboBox2);
            ComboBox2->setCurrentIndex(AppliedButtonStyle);
        }
        auto back = qScopeGuard([this, chosen] {
            const QSignalBlocker quiet(ComboBox2);
            ComboBox2->setCurrentIndex(chosen);
        });
        UndoMake();
    }
    FlagGuard<quint8> oneStep(StepTaken, 1);
    ComboBox2Select();
}

void MainWindow::ComboBox2Select() {
    const int k = ComboBox2->currentIndex();
    // The list shows what the menu holds from here, on every way out.
    auto applied = qScopeGuard([this] { AppliedButtonStyle = ComboBox2->currentIndex(); });
    const int last = ComboBox2->count() - 1;
    int p = ComboBox1->currentIndex();
    if (p < 0 || p >= Styles::kMaxStyles) p = 0;

    if (k == last && k > 0) {
        // "Add New..."
        AddButtonStyle1Click();
        return;
    }
    if (k >= 1 && k <= ButtonStyleFile::kSlotCount) {
        // A custom style: its strips go to the canvas's button band.
        const CustomButtonStyle& c = CustomButtons[size_t(k)];
        UsingCustomButtons = 1;
        CopyStripToBand(StyleImages[Styles::kCanvasSlot], c.Pic, qRgb(0, 0, 0));
        CopyStripToBand(StyleMasks[Styles::kCanvasSlot], c.Mask, qRgb(255, 255, 255));
        if (Loading) return;
        // Its shadow, font, colours and animation.
        Doc.ButtonShadowDepth = c.ShadowDepth;
        lblBtn->SetFontInfo(c.FontLabel);
        lblButtonShd->SetColor(c.ShadowLabel.Color);
        // An animation outside the list keeps the current one.
        if (c.Animation >= 0 && c.Animation < ComboBox3->count()) ComboBox3->setCurrentIndex(c.Animation);
    } else {
        // The style's own buttons.
        UsingCustomButtons = 0;
        if (Loading) return;
        // Shadow from the style's switch.
        Doc.ButtonShadowDepth =
            StyleTemplate::SwitchOn(StyleImages[size_t(p)], StyleTemplate::kButtonShadowSwitch) ? 1 : 0;
        // Font, alignment and colours from the style's labels and key pixels.
        lblBtn->SetFontFace(StyleButtonLabels[size_t(p)].Font);
        lblBtn->SetAlignmentCode(StyleButtonLabels[size_t(p)].Font.Alignment);
        if (auto c = StyleTemplate::ReadKeyPixel(TemplateArray.Bitmap, StyleTemplate::kButtonColorKey))
            lblBtn->SetColor(StyleTemplate::ColorValueOf(*c));
        if (auto c = StyleTemplate::ReadKeyPixel(TemplateArray.Bitmap, StyleTemplate::kButtonShadowColorKey))
            lblButtonShd->SetColor(StyleTemplate::ColorValueOf(*c));
        // The style's animation.
        const int animation = StyleAnimLabels[size_t(p)].Caption.toInt();
        if (animation >= 0 && animation < ComboBox3->count()) ComboBox3->setCurrentIndex(animation);
    }
    // The menu text is selected; the menu counts as changed.
    Doc.Selection = 0;
    ShowButtonProps();
    SetToolbarFormats(lblAcc);
    Modified = 1;
    ColorSkin(false);
}

// ============================================================================
// The designer

void MainWindow::AddButtonStyle1Click() {
    // Opening the designer changes nothing of the menu: its title, text and
    // button colours and its button style stay as they are. The list is
    // read again afterwards (styles saved in the designer join it) and shows
    // the style the menu holds.
    const int k = AppliedButtonStyle;
    const QString inUse = UsingCustomButtons && k >= 1 && k <= ButtonStyleFile::kSlotCount
                              ? CustomButtons[size_t(k)].FilePath
                              : QString();
    {
        const QSignalBlocker quiet(ComboBox2);
        ComboBox2->setCurrentIndex(std::max(0, k));
    }
    ProcessMessages();
    // Modal; returns when the designer closes.
    if (ShowButtonDesigner) ShowButtonDesigner(*this, QString());
    // Styles saved in the designer join the list.
    LoadCustomButtons();
    int shown = 0;
    for (int i = 1; !inUse.isEmpty() && i <= ComboBox2->count() - 2 && i <= ButtonStyleFile::kSlotCount; ++i) {
        if (CustomButtons[size_t(i)].FilePath == inUse) {
            shown = i;
            break;
        }
    }
    {
        const QSignalBlocker quiet(ComboBox2);
        ComboBox2->setCurrentIndex(shown);
    }
    AppliedButtonStyle = shown;
    ShowFirstUseTip(18);
}

// ============================================================================
// Copy to "My Background"

void MainWindow::CopyButtonStyle1Click() {
    // Cancel changes nothing of the menu. The copy itself takes the one undo
    // step of the command (CopyButtonStyleToMyBackground); the style applied
    // again with it takes none of its own.
    int result = 0;
    {
        CopyButtonStyleDialog dialog(*this, [this](int id) { return CopyButtonStyleToMyBackground(id); });
        result = dialog.exec();
    }
    if (result != QDialog::Accepted) return;
    FlagGuard<quint8> oneStep(StepTaken, 1);
    ComboBox1Select();
}

bool MainWindow::CopyButtonStyleToMyBackground(int builtInId) {
    // "My Background" as a photo style needs a photo: one is chosen before
    // anything changes, and none chosen ends the command with the menu as
    // it was.
    const int M = Styles::MyBackgroundPosition(StyleIdToIndex);
    std::optional<PictureChoice::Picture> chosenPhoto;
    if (M >= 0 && M < Styles::kMaxStyles && ComboBox1->currentIndex() != M && PhotoBitmap.isNull() &&
        StyleTemplate::IsPhotoStyle(StyleImages[size_t(M)])) {
        chosenPhoto = ChoosePhoto();
        if (!chosenPhoto) return false;
    }
    // One undo step for the whole copy, taken while the menu is as it was.
    UndoMake();
    FlagGuard<quint8> oneStep(StepTaken, 1);
    if (chosenPhoto) SetPhoto(chosenPhoto->path, chosenPhoto->picture);
    // Apply "My Background" when it is not the style in use.
    if (M < 0 || M >= Styles::kMaxStyles) return true;
    if (ComboBox1->currentIndex() != M) {
        ComboBox1->setCurrentIndex(M);
        ComboBox1Select();
    }
    // The built-in style whose buttons are copied.
    if (builtInId < 0 || builtInId >= Styles::kStyleIdCount) return true;
    const int q = StyleIdToIndex[size_t(builtInId)];
    if (q < 0 || q >= Styles::kMaxStyles) return true;
    // A photo source brings its mask band; any other covers the photo
    // completely (a white mask band).
    const bool photo = StyleTemplate::IsPhotoStyle(StyleImages[size_t(q)]);
    const QImage sourceArt = StyleImages[size_t(q)];
    CoreGraphics::StretchCopy(StyleImages[size_t(M)], kButtonBand, sourceArt, kButtonBand);
    QImage& mask = StyleMasks[size_t(M)];
    if (photo) {
        const QImage sourceMask = StyleMasks[size_t(q)];
        CoreGraphics::StretchCopy(mask, kButtonBand, sourceMask, kButtonBand);
    } else {
        CopyStripToBand(mask, QImage(), qRgb(255, 255, 255));
    }
    return true;
}
