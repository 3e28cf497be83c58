// The main window's style side: applying a Menu Style list entry
// (ComboBox1Select), the title click target, and the window halves of the
// renderer: CreateSkin gathers the renderer's inputs from the document and
// the controls, runs the core and puts its outputs back; ColorSkin and
// NewColorSkin rebuild the working template through the recolouring core and
// reset the text colours; FadeMask rebuilds the photo mask. The pixel work
// itself is in SkinRenderer, Recolour and CoreGraphics.
#include "editor/render/CoreGraphics.h"
#include "editor/window/MainWindow.h"

#include "editor/render/Recolour.h"
#include "editor/render/SkinRenderer.h"
#include "editor/render/StyleTemplate.h"
#include "menudoc/BmpArray.h"
#include "menudoc/FlagGuard.h"
#include "menudoc/Utils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

using namespace Editor;

namespace {

// Qt refuses negative sizes; a label the layout makes negative is empty.
QRect NonNegative(const QRect& r) {
    return QRect(r.x(), r.y(), std::max(0, r.width()), std::max(0, r.height()));
}

} // namespace

// ============================================================================
// Applying a style

void MainWindow::ComboBox1Select() {
    // The one undo step of the change, taken before any of it is applied.
    // The list has already moved to the new style when its handler runs, so
    // the snapshot is taken with the style the document still holds, shown
    // again only for the moment of the save (signals blocked). What the
    // change does on its way (Auto Adjust ticked, a photo chosen) takes no
    // step of its own.
    const int chosen = ComboBox1->currentIndex();
    const quint64 stepsBefore = UndoSnapshotsTaken;
    if (AppliedStyle >= 0 && AppliedStyle < ComboBox1->count() && AppliedStyle != chosen && !StepTaken &&
        !InUndo && !Loading) {
        {
            const QSignalBlocker quiet(ComboBox1);
            ComboBox1->setCurrentIndex(AppliedStyle);
        }
        auto back = qScopeGuard([this, chosen] {
            const QSignalBlocker quiet(ComboBox1);
            ComboBox1->setCurrentIndex(chosen);
        });
        UndoMake();
    } else {
        UndoMake();
    }
    FlagGuard<quint8> oneStep(StepTaken, 1);
    // On every way out the first-use tips show and ApplyingStyle clears.
    ApplyingStyle = 1;
    int p = ComboBox1->currentIndex();
    auto finish = qScopeGuard([this, &p] {
        AppliedStyle = ComboBox1->currentIndex();
        // The first-use tips of the style applied, once it is applied.
        Updating = 0;
        ShowFirstUseTip(2);
        if (PhotoStyle) ShowFirstUseTip(TipDismissed[3] == 0 ? 3 : 4);
        if (p >= 0 && p == Styles::MyBackgroundPosition(StyleIdToIndex)) ShowFirstUseTip(8);
        ApplyingStyle = 0;
    });
    if (p < 0 || p >= Styles::kMaxStyles) return;

    for (;;) {
        Updating = 1;
        const QImage& picture = StyleImages[p];
        const std::optional<StyleTemplate::KeyValues> keys = StyleTemplate::ReadKeys(picture);

        // Presets and the menu colour, from the style's own picture. A
        // picture that is not of the template size has no keys to read.
        if (keys) {
            ColorPanel* presets[5] = {Panel6, Panel7, Panel8, Panel9, Panel10};
            for (int i = 0; i < 5; ++i) presets[i]->SetColor(StyleTemplate::ColorValueOf(keys->Presets[i]));
            Panel5->SetColor(Panel6->Color());
        }

        // The photo switch from the style's keys; a photo style fades the mask.
        PhotoStyle = keys && keys->Photo ? 1 : 0;
        if (PhotoStyle) FadeMask();

        // The photo controls follow the photo switch.
        for (QWidget* w : std::initializer_list<QWidget*>{CheckBox2, ScrollBar6, Label23, Label24, ScrollBar7,
                                                          Label25, Label26})
            w->setEnabled(PhotoStyle != 0);

        // A menu file being read sets the rest itself.
        if (Loading) {
            ApplyingStyle = 0;
            return;
        }

        // The style's own buttons.
        ComboBox2->setCurrentIndex(0);
        ComboBox2Select();

        // Auto Adjust on; a change of state runs the box's click handler
        // (connected to toggled), whose recolouring waits for ApplyingStyle.
        CheckBox1->setChecked(true);

        // Shadow depths from the shadow switches.
        const Styles::ShadowDepths depths = Styles::ShadowDepthsOf(picture);
        Doc.TitleShadowDepth = depths.Title;
        Doc.TextShadowDepth = depths.Text;
        Doc.ButtonShadowDepth = depths.Button;

        // Fonts (their colours are set by the recolouring below).
        lblTitle->SetFontFace(StyleTitleLabels[p].Font);
        lblTitle->SetAlignmentCode(StyleTitleLabels[p].Font.Alignment);
        lblAcc->SetFontFace(StyleTextLabels[p].Font);
        lblAcc->SetAlignmentCode(StyleTextLabels[p].Font.Alignment);
        lblMenuText->SetAlignmentCode(StyleTextLabels[p].Font.Alignment);
        lblMenuTxtShd->SetAlignmentCode(StyleTextLabels[p].Font.Alignment);
        lblBtn->SetFontFace(StyleButtonLabels[p].Font);
        lblBtn->SetAlignmentCode(StyleButtonLabels[p].Font.Alignment);

        // Animation.
        ComboBox3->setCurrentIndex(StyleAnimLabels[p].Caption.toInt());

        // The menu text is selected.
        Doc.Selection = 0;
        ShowButtonProps();
        SetToolbarFormats(lblAcc);
        Updating = 1;

        // A photo style needs a photo.
        if (PhotoStyle && PhotoBitmap.isNull()) Button1Click();
        ProcessMessages();

        // None chosen: the menu goes back to the style it had, as it was,
        // when this change took its own step; otherwise (a new menu, a copy)
        // "Professional" instead, under the step taken above, no further undo step.
        if (PhotoStyle && PhotoBitmap.isNull() && UndoSnapshotsTaken > stepsBefore && !Loading && !InUndo) {
            ApplyingStyle = 0;
            Updating = 0;
            if (UndoRevert()) {
                CompareWithSaved();
                return;
            }
        }
        if (PhotoStyle && PhotoBitmap.isNull()) {
            ComboBox1->setCurrentIndex(Styles::kProfessionalPosition);
            ApplyingStyle = 1;
            p = ComboBox1->currentIndex();
            continue;
        }

        // Recolour with the text colours reset, which renders.
        ApplyingStyle = 0;
        ColorSkin(true);

        // A photo style with automatic menu size takes the photo's proportions.
        if (PhotoStyle && CheckBox5->isChecked()) CheckBox2Click();
        return;
    }
}

void MainWindow::imgTitleSelClick() {
    // "My Background" has no title to select.
    if (ComboBox1->currentIndex() == Styles::MyBackgroundPosition(StyleIdToIndex)) return;
    Doc.Selection = -1;
    ShowButtonProps();
    SetSelectionBox();
    SetToolbarFormats(lblTitle);
    OpenPalette(1);
    Edit1->setFocus();
}

// ============================================================================
// Renderer side

void MainWindow::CreateSkin() {
    if (EditorBusy > 0) return;
    if (rendering_) {
        // Asked for from a message pumped inside a render: run again after it.
        renderAgain_ = true;
        return;
    }
    FlagGuard<bool> running(rendering_, true);
    int refusals = 0; // a put-back state that still does not fit is shown as it is
    do {
        FlagGuard<quint8> updating(Updating, 1);
        ProcessMessages();
        if (EditorBusy > 0) return; // a reset or a load began meanwhile; it renders itself
        renderAgain_ = false;

        shpSelection->hide();
        int S = ComboBox1->currentIndex();
        if (S < 0 || S >= Styles::kMaxStyles) S = 0;

        // lblMenuText and its shadow take the text font's face.
        lblMenuText->SetFontFace(lblAcc->StoredFont());
        lblMenuTxtShd->SetFontFace(lblAcc->StoredFont());

        SkinRenderer::SkinInputs in;
        const int n = std::clamp<int>(Doc.ButtonCount, 0, kMaxButtons);
        for (int i = 1; i <= n; ++i) {
            in.Captions << Doc.Buttons[i].Caption;
            in.Descriptions << Doc.Buttons[i].Description;
        }
        in.DefaultText = MemoText(Memo1);
        in.Title = Edit1->text();
        in.TitleShadowDepth = Doc.TitleShadowDepth;
        in.TextShadowDepth = Doc.TextShadowDepth;
        in.ButtonShadowDepth = Doc.ButtonShadowDepth;
        in.AutoSizeButtons = CheckBox6->isChecked();
        in.ManualButtonWidth = ScrollBar4->value();
        in.ManualButtonHeight = ScrollBar5->value();
        in.Gap = ScrollBar3->value();
        in.AutoSizeMenu = CheckBox5->isChecked();
        in.ManualMenuWidth = ScrollBar1->value();
        in.ManualMenuHeight = ScrollBar2->value();
        in.PhotoAspect = CheckBox2->isChecked() && CheckBox2->isEnabled();
        in.TitleFont = lblTitle->StoredFont();
        in.TitleShadowColor = lblTitleShd->Color();
        in.TextFont = lblAcc->StoredFont();
        in.ButtonFont = lblBtn->StoredFont();
        in.ButtonShadowColor = lblButtonShd->Color();
        in.StylePosition = S;
        in.PhotoStyle = PhotoStyle != 0;
        in.MyBackground = S == Styles::MyBackgroundPosition(StyleIdToIndex);
        in.StyleTitleLeft = StyleTitleLabels[S].Left;
        in.StyleTitleTop = StyleTitleLabels[S].Top;
        in.StyleTitleSize = StyleTitleLabels[S].Font.Size;
        in.Template = TemplateArray.Bitmap;
        in.Mask = MaskArray.Bitmap;
        in.ButtonMask = UsingCustomButtons ? StyleMasks[Styles::kCanvasSlot] : StyleMasks[S];
        in.Photo = PhotoBitmap;
        in.FastScaling = FastScaling;

        // A menu the player could not read is never made: the change that
        // grew it is taken back and the loop renders what was put back.
        const SkinRenderer::SkinLayout planned = SkinRenderer::ComputeLayout(in, *TextEngine);
        const bool fits = SkinRenderer::FitsPlayer(planned);
        lastRenderFits_ = fits;
        if (!fits && refusals < 2 && RefuseOversizedChange(refusals == 0)) {
            ++refusals;
            renderAgain_ = true;
            continue;
        }
        if (fits) {
            fitted_.known = true;
            fitted_.snapshots = UndoSnapshotsTaken;
            fitted_.style = S;
            fitted_.title = Edit1->text();
            fitted_.text = Memo1->toPlainText();
            fitted_.captions = in.Captions;
            fitted_.descriptions = in.Descriptions;
            fitted_.fonts = {in.TitleFont, in.TextFont, in.ButtonFont};
            fitted_.shadowDepths = {in.TitleShadowDepth, in.TextShadowDepth, in.ButtonShadowDepth};
            fitted_.buttonStyle = ComboBox2->currentIndex();
            fitted_.buttonShadowColour = in.ButtonShadowColor;
            fitted_.animation = ComboBox3->currentIndex();
            fitted_.photo = in.Photo;
        }

        SkinRenderer::SkinOutputs out;
        SkinRenderer::RenderSkin(in, *TextEngine, out, &planned);
        const SkinRenderer::SkinLayout& lay = out.Layout;

        // The text colour follows the text font.
        lblMenuText->SetColor(lblAcc->Color());

        // Size bars show what the layout used (they clamp to their ranges).
        if (in.AutoSizeButtons) {
            ScrollBar4->setValue(lay.ButtonWidth);
            ScrollBar5->setValue(lay.ButtonHeight);
        }
        if (ScrollBar1->isEnabled()) ScrollBar1->setValue(lay.Width);
        if (ScrollBar2->isEnabled()) ScrollBar2->setValue(lay.Height);

        lblMenuText->setGeometry(NonNegative(out.TextLabelBounds));
        lblMenuTxtShd->setGeometry(NonNegative(out.TextShadowBounds));

        // Buttons: positions, state pictures, controls.
        for (int i = 1; i <= lay.N && i <= n; ++i) {
            MenuButton& b = Doc.Buttons[i];
            b.Left = lay.ButtonPos[i - 1].x();
            b.Top = lay.ButtonPos[i - 1].y();
            if (size_t(i - 1) < out.ButtonPics.size())
                for (int s = 0; s < 3; ++s) b.Pics[s] = out.ButtonPics[i - 1][s];
            auto* ctl = static_cast<PictureControl*>(b.ImageControl);
            if (!ctl) continue;
            ctl->SetPicture(b.Pics[0]);
            ctl->move(b.Left, b.Top);
            ctl->show();
        }

        MenuPicture = out.MenuPicture;
        ScaledPhoto = out.ScaledPhoto;

        // Minimise/close box.
        imgMinEx->hide();
        if (out.BoxShown) {
            for (int s = 0; s < 3; ++s) SkinRenderer::PutCell(Doc.Buttons[kBoxSlot].Pics[s], out.BoxCells[s]);
            SkinRenderer::PutCell(imgMinEx->PictureRef(), out.BoxCells[0]);
            imgMinEx->Changed();
            imgMinEx->setGeometry(out.BoxBounds);
            imgMinEx->show();
        }

        if (out.TitleDrawn) imgTitleSel->setGeometry(out.TitleSelBounds);

        // Show the result.
        imgMenuBack->SetPicture(MenuPicture);
        imgMenuBack->setGeometry(0, 0, lay.Width, lay.Height);
        auto placePanels = [&] {
            pnlMenuBack->setGeometry(out.MenuBackBounds);
            pnlMenuShd->setGeometry(out.MenuShadowBounds);
            if (QWidget* surface = ScrollBox1->widget())
                surface->resize(std::max(lay.Width + 16, 100), std::max(lay.Height + 16, 100));
        };
        placePanels();
        ProcessMessages();
        placePanels();

        if (Doc.Selection > 0) SetSelectionBox();
        ++RenderCount;
    } while (renderAgain_ && EditorBusy == 0);
}

bool MainWindow::RefuseOversizedChange(bool tell) {
    if (!fitted_.known || Loading || InUndo) return false;
    if (tell)
        Utils::ShowMessageDlg(
        QStringLiteral(
            "This change would make the menu larger than the autorun application can show: at most "
            "%1 pixels wide and high for the menu and for each button, %2 megapixels in all. The "
            "change was not made.")
            .arg(BmpArrays::kMaxSide)
            .arg(BmpArrays::kMaxFileArea / (1024 * 1024)),
        Utils::mtWarning, Utils::mbOK, Utils::AppTitle);
    // A step taken since the last fitting render (a font, a style, a button,
    // typing) is taken back whole. Without one, the texts, fonts and shadow
    // depths of that render are put back.
    // Typing takes its step at its first keystroke: typing that goes on in a
    // step taken before the last fitting render is put back to that render.
    const bool stepBack = UndoSnapshotsTaken > fitted_.snapshots && Doc.UndoDepth > 0;
    const qint32 selection = Doc.Selection;
    if (stepBack) {
        // The last fitting render stays what a further refusal goes back to
        // (reading the snapshot forgets it); the step taken back no longer
        // counts, so a second refusal takes back the step before it only
        // when that one, too, came after the render.
        const FittedRender kept = fitted_;
        if (!UndoRevert()) return false;
        fitted_ = kept;
        ++fitted_.snapshots;
        // Where the list does not show the style of the last fitting render,
        // it goes back too, with the style's pictures and switches applied as
        // a file being read applies them, and the menu colour the snapshot
        // restored.
        if (ComboBox1->currentIndex() != fitted_.style) {
            const quint32 colour = Panel5->Color();
            ComboBox1->setCurrentIndex(fitted_.style);
            {
                FlagGuard<quint8> loading(Loading, 1);
                ComboBox1Select();
            }
            Panel5->SetColor(colour);
            PrepareTemplate();
        }
    }
    // A photo refused with its style switch is dropped: a snapshot of a
    // style without photo does not read one.
    if (PhotoBitmap.cacheKey() != fitted_.photo.cacheKey()) {
        PhotoBitmap = fitted_.photo;
        Image1->SetPicture(fitted_.photo);
        CoreGraphics::ResizeCacheDirty = 1;
    }
    // The step taken back holds the menu as it was before the change,
    // typing that fitted included: nothing more is put back.
    if (stepBack) {
        if (selection <= Doc.ButtonCount) Doc.Selection = selection;
        ShowButtonProps();
        SetToolbarFormats(Doc.Selection == -1 ? lblTitle : Doc.Selection == 0 ? lblAcc : lblBtn);
        RedrawCountdown = -1;
        CompareWithSaved();
        return true;
    }
    // The Button Style list goes back with its art, as a file being read
    // applies it.
    if (ComboBox2->currentIndex() != fitted_.buttonStyle) {
        {
            const QSignalBlocker quiet(ComboBox2);
            ComboBox2->setCurrentIndex(fitted_.buttonStyle);
        }
        {
            FlagGuard<quint8> loading(Loading, 1);
            ComboBox2Select();
        }
        PrepareTemplate();
    }
    lblButtonShd->SetColor(fitted_.buttonShadowColour);
    if (ComboBox3->currentIndex() != fitted_.animation) {
        const QSignalBlocker quiet(ComboBox3);
        ComboBox3->setCurrentIndex(fitted_.animation);
    }
    Edit1->setText(fitted_.title);
    if (Memo1->toPlainText() != fitted_.text) Memo1->setPlainText(fitted_.text);
    lblTitle->SetFontInfo(fitted_.fonts[0]);
    lblAcc->SetFontInfo(fitted_.fonts[1]);
    lblBtn->SetFontInfo(fitted_.fonts[2]);
    Doc.TitleShadowDepth = fitted_.shadowDepths[0];
    Doc.TextShadowDepth = fitted_.shadowDepths[1];
    Doc.ButtonShadowDepth = fitted_.shadowDepths[2];
    const int n = std::min<int>({Doc.ButtonCount, kMaxButtons, int(fitted_.captions.size())});
    for (int i = 1; i <= n; ++i) {
        Doc.Buttons[i].Caption = fitted_.captions[i - 1];
        Doc.Buttons[i].Description = fitted_.descriptions.value(i - 1);
    }
    if (stepBack) {
        // The element being edited stays selected, its format in the text bar.
        if (selection <= Doc.ButtonCount) Doc.Selection = selection;
        ShowButtonProps();
        SetToolbarFormats(Doc.Selection == -1 ? lblTitle : Doc.Selection == 0 ? lblAcc : lblBtn);
    } else {
        ShowButtonProps();
    }
    RedrawCountdown = -1;
    // Back at the last fitting render: modified only if that one was.
    CompareWithSaved();
    return true;
}

void MainWindow::PrepareTemplate() {
    // The working template is rebuilt from the style's own picture each time,
    // so recolourings never add up.
    const int p = ComboBox1->currentIndex();
    const QImage& style = (p >= 0 && p < Styles::kMaxStyles) ? StyleImages[p] : StyleImages[0];
    const QImage* canvas = UsingCustomButtons ? &StyleImages[Styles::kCanvasSlot] : nullptr;
    TemplateArray.Bitmap =
        Recolour::RecolouredTemplate(style, canvas, Panel5->Color(), CheckBox1->isChecked());
    BmpArrays::BitmapToBmpArray(TemplateArray);
}

void MainWindow::ColorSkin(bool ResetFonts) {
    if (ApplyingStyle) return; // the style application calls again when done
    if (!CheckBox1->isChecked()) {
        NewColorSkin(ResetFonts);
        return;
    }
    if (EditorBusy > 0) return;
    PrepareTemplate();
    if (ResetFonts) ResetFontColours();
    CreateSkin();
}

void MainWindow::NewColorSkin(bool ResetFonts) {
    if (EditorBusy > 0) return;
    PrepareTemplate();
    if (ResetFonts) ResetFontColours();
    CreateSkin();
}

void MainWindow::ResetFontColours() {
    if (UsingCustomButtons) {
        // The applied custom button style supplies the captions; title and
        // text colours stay.
        const int k = ComboBox2->currentIndex();
        if (k < 1 || k > kMaxButtons) return;
        const CustomButtonStyle& c = CustomButtons[k];
        Doc.ButtonShadowDepth = c.ShadowDepth;
        lblBtn->SetFontInfo(c.FontLabel);
        lblButtonShd->SetColor(c.ShadowLabel.Color);
        return;
    }
    const std::optional<Recolour::FontColours> colours = Recolour::KeyFontColours(TemplateArray.Bitmap);
    if (!colours) return;
    lblTitle->SetColor(colours->Title);
    lblAcc->SetColor(colours->Text);
    lblBtn->SetColor(colours->Button);
    lblTitleShd->SetColor(colours->TitleShadow);
    lblMenuTxtShd->SetColor(colours->TextShadow);
    lblButtonShd->SetColor(colours->ButtonShadow);
}

void MainWindow::FadeMask() {
    LastTextBoxVisibility = ScrollBar6->value();
    LastTitleBoxVisibility = ScrollBar7->value();
    int S = ComboBox1->currentIndex();
    if (S < 0 || S >= Styles::kMaxStyles) S = 0;
    MaskArray.Bitmap = SkinRenderer::FadeMask(StyleMasks[S], LastTextBoxVisibility, LastTitleBoxVisibility);
    BmpArrays::BitmapToBmpArray(MaskArray);
}
