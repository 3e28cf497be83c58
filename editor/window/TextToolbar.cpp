// The text tool bar of the main window (ToolBar3): the selected element's
// font name and size, bold, italic, underline, alignment, text colour, shadow
// colour and shadow depth; loading the bar from a carrier label; applying a
// colour chosen in the colour picker (text, shadow or menu colour); the
// colour bars of the colour glyphs; and the font availability button.
//
// The element is chosen by Doc.Selection: -1 the title (lblTitle, shadow
// colour in lblTitleShd), 0 the accessory text (lblAcc kept equal to the
// visible lblMenuText, shadow label lblMenuTxtShd), 1 and up the buttons,
// which share lblBtn and lblButtonShd.
#include "editor/window/MainWindow.h"

#include "editor/dialogs/ColorPicker.h"
#include "editor/dialogs/FontList.h"
#include "editor/dialogs/ShadowDepthPicker.h"
#include "menudoc/FlagGuard.h"
#include "menudoc/FontMap.h"
#include "menudoc/Utils.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

using namespace Editor;

namespace {

constexpr quint32 kLime = 0x0000FF00;    // colour value of pure lime
constexpr quint32 kFuchsia = 0x00FF00FF; // colour value of fuchsia

QRgb RgbOfValue(quint32 v) {
    return qRgb(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// The glyph drawn over a key colour, then that colour made transparent.
QImage OverKey(const QImage& glyph, quint32 key) {
    QImage scratch(16, 16, QImage::Format_RGB32);
    scratch.fill(RgbOfValue(key));
    {
        QPainter p(&scratch);
        p.drawImage(0, 0, glyph);
    }
    return scratch;
}

QImage KeyedTransparent(const QImage& scratch, quint32 key) {
    QImage out = scratch.convertToFormat(QImage::Format_ARGB32);
    const QRgb k = RgbOfValue(key) & 0x00FFFFFFu;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == k) line[x] = 0;
    }
    return out;
}

// The carrier label whose font the bar shows for the selected element.
FontLabel* SelectedCarrier(const MainWindow& w) {
    return w.Doc.Selection == -1 ? w.lblTitle : (w.Doc.Selection == 0 ? w.lblAcc : w.lblBtn);
}

} // namespace

// ============================================================================
// Connections and glyphs

void MainWindow::ConnectTextToolbar() {
    // Glyphs of the image list; 27 is drawn by every font availability check.
    for (int i = 0; i < int(ImageList1.size()); ++i) {
        QImage g(QStringLiteral(":/toolbar/glyph%1.png").arg(i));
        ImageList1[i] = g.isNull() ? QImage() : g.convertToFormat(QImage::Format_ARGB32);
    }
    for (int i : {10, 11, 12, 13, 14, 15, 16, 35, 36}) RefreshToolbarGlyph(i);

    FontList::FillPopularityList(ListBox1);
    // The colour picker that the tool bar and the menu colour controls open.
    ShowColorPicker = [](MainWindow* owner, const QPoint& topLeft) {
        ShowColorPickerAt(owner, topLeft, owner->MenuPickerTarget());
    };

    connect(ToolButton37, &QToolButton::clicked, this, [this] { ToolButton37Click(); });
    connect(ToolButton53, &QToolButton::clicked, this, [this] { ToolButton53Click(); });
    connect(ToolButton54, &QToolButton::clicked, this, [this] { ToolButton54Click(); });
    connect(ToolButton55, &QToolButton::clicked, this, [this] { ToolButton55Click(); });
    connect(ToolButton57, &QToolButton::clicked, this, [this] { ToolButton57Click(); });
    connect(ToolButton58, &QToolButton::clicked, this, [this] { ToolButton58Click(); });
    connect(ToolButton59, &QToolButton::clicked, this, [this] { ToolButton59Click(); });

    // The colour and depth buttons: a click, the drop-down arrow (its pop-up
    // menu has no items) and the right mouse button all run the same action.
    // The action is queued so the empty menu is gone before a picker opens.
    const auto wire = [this](QToolButton* button, QMenu* menu, void (MainWindow::*action)()) {
        connect(button, &QToolButton::clicked, this, [this, action] { (this->*action)(); });
        connect(menu, &QMenu::aboutToShow, this, [this, menu, action] {
            QTimer::singleShot(0, menu, &QMenu::close);
            QTimer::singleShot(0, this, [this, action] { (this->*action)(); });
        });
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this, [this, action] { (this->*action)(); });
    };
    wire(ToolButton51, PopupMenu4, &MainWindow::ToolButton51Click);
    wire(ToolButton61, PopupMenu1, &MainWindow::ToolButton61Click);
    wire(ToolButton62, PopupMenu2, &MainWindow::ToolButton62Click);
}

void MainWindow::RefreshToolbarGlyph(int index) {
    QToolButton* button = nullptr;
    switch (index) {
    case 10: button = ToolButton51; break;
    case 11: button = ToolButton53; break;
    case 12: button = ToolButton54; break;
    case 13: button = ToolButton55; break;
    case 14: button = ToolButton57; break;
    case 15: button = ToolButton58; break;
    case 16: button = ToolButton59; break;
    case 27: button = ToolButton37; break;
    case 35: button = ToolButton61; break;
    case 36: button = ToolButton62; break;
    default: return;
    }
    if (!button || ImageList1[index].isNull()) return;
    button->setIcon(QIcon(QPixmap::fromImage(ImageList1[index])));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void MainWindow::SetBoxColor(quint32 Colour, qint32 Which) {
    static constexpr int kGlyph[5] = {0, 10, 35, 43, 44};
    if (Which < 1 || Which > 4) return;
    const int index = kGlyph[Which];
    const quint32 key = (Colour & 0x00FFFFFFu) == kLime ? kFuchsia : kLime;
    QImage scratch = OverKey(ImageList1[index], key);
    {
        QPainter p(&scratch);
        p.fillRect(QRect(0, 12, 16, 4), QColor(RgbOfValue(Colour)));
    }
    ImageList1[index] = KeyedTransparent(scratch, key);
    RefreshToolbarGlyph(index);
}

// ============================================================================
// Loading the bar

void MainWindow::SetToolbarFormats(Editor::FontLabel* source) {
    if (!source) return;
    FlagGuard<quint8> updating(Updating, 1);
    const FontInfo& font = source->StoredFont();
    {
        // Filling the boxes is not an edit: their change handlers stay quiet.
        TextBoxes->ShowName(font.Name);
        CheckFontBox();
        TextBoxes->ShowSize(font.Size);
    }
    PickedColor = font.Color;
    SetBoxColor(PickedColor, 1);
    ToolButton53->setChecked(font.Bold);
    ToolButton54->setChecked(font.Italic);
    ToolButton55->setChecked(font.Underline);
    switch (font.Alignment) {
    case 1: ToolButton59->setChecked(true); break;
    case 2: ToolButton58->setChecked(true); break;
    default: ToolButton57->setChecked(true); break;
    }
    switch (source->Tag) {
    case 1: PickedColor = lblTitleShd->Color(); break;
    case 2: PickedColor = lblMenuTxtShd->Color(); break;
    case 3: PickedColor = lblButtonShd->Color(); break;
    default: break;
    }
    SetBoxColor(PickedColor, 2);
}

// ============================================================================
// Font name and size

Editor::FontBoxes* MainWindow::MakeTextBoxes() {
    FontBoxes::Element element;
    element.font = [this] { return SelectedCarrier(*this)->StoredFont(); };
    element.filling = [this] { return Updating != 0; };
    element.nameShown = [this] { CheckFontBox(); };
    // One undo step, then the element's labels (the accessory text's three).
    const auto change = [this](const std::function<void(FontInfo&)>& edit) {
        UndoMake();
        const auto apply = [&edit](FontLabel* label) {
            FontInfo f = label->StoredFont();
            edit(f);
            label->SetFontFace(f);
        };
        if (Doc.Selection == -1) {
            apply(lblTitle);
        } else if (Doc.Selection == 0) {
            apply(lblAcc);
            apply(lblMenuText);
            apply(lblMenuTxtShd);
        } else {
            apply(lblBtn);
        }
        CreateSkin();
    };
    element.setName = [change](const QString& name) { change([&name](FontInfo& f) { f.Name = name; }); };
    element.setSize = [change](qint32 size) { change([size](FontInfo& f) { f.Size = size; }); };
    // A refused size is not said: the box shows the element's size again.
    return new FontBoxes(ToolBar3, {QStringLiteral("Font"), 180, 56, false}, std::move(element));
}

void MainWindow::CommitTypedFormats() {
    if (TextBoxes) TextBoxes->CommitTyped();
}

void MainWindow::cmbTB000Change() {
    TextBoxes->CommitName();
}

void MainWindow::cmbTB001Change() {
    TextBoxes->CommitSize();
}

// ============================================================================
// Bold, italic, underline

namespace {
enum class StyleBit { Bold, Italic, Underline };
void SetStyleBit(FontInfo& f, StyleBit bit, bool on) {
    switch (bit) {
    case StyleBit::Bold: f.Bold = on; break;
    case StyleBit::Italic: f.Italic = on; break;
    case StyleBit::Underline: f.Underline = on; break;
    }
}
} // namespace

static void ApplyStyleBit(MainWindow& w, StyleBit bit, bool on) {
    w.UndoMake();
    const auto apply = [bit, on](FontLabel* label) {
        FontInfo f = label->StoredFont();
        SetStyleBit(f, bit, on);
        label->SetFontFace(f);
    };
    if (w.Doc.Selection == -1) {
        apply(w.lblTitle);
    } else if (w.Doc.Selection == 0) {
        apply(w.lblMenuText);
        // lblAcc and the shadow take lblMenuText's whole style.
        for (FontLabel* l : {w.lblAcc, w.lblMenuTxtShd}) {
            FontInfo f = l->StoredFont();
            f.Bold = w.lblMenuText->StoredFont().Bold;
            f.Italic = w.lblMenuText->StoredFont().Italic;
            f.Underline = w.lblMenuText->StoredFont().Underline;
            l->SetFontFace(f);
        }
    } else {
        apply(w.lblBtn);
    }
    w.CreateSkin();
}

void MainWindow::ToolButton53Click() {
    ApplyStyleBit(*this, StyleBit::Bold, ToolButton53->isChecked());
}
void MainWindow::ToolButton54Click() {
    ApplyStyleBit(*this, StyleBit::Italic, ToolButton54->isChecked());
}
void MainWindow::ToolButton55Click() {
    ApplyStyleBit(*this, StyleBit::Underline, ToolButton55->isChecked());
}

// ============================================================================
// Alignment

void MainWindow::ToolButton57Click() {
    if (!Updating) SetAccAlignment(0);
}
void MainWindow::ToolButton58Click() {
    if (!Updating) SetAccAlignment(2);
}
void MainWindow::ToolButton59Click() {
    if (!Updating) SetAccAlignment(1);
}

void MainWindow::SetAccAlignment(quint8 Align) {
    UndoMake();
    if (Doc.Selection == -1) {
        lblTitle->SetAlignmentCode(Align);
    } else if (Doc.Selection == 0) {
        lblMenuText->SetAlignmentCode(Align);
        lblAcc->SetAlignmentCode(Align);
        lblMenuTxtShd->SetAlignmentCode(Align);
    } else {
        lblBtn->SetAlignmentCode(Align);
    }
    if (!Updating) CreateSkin();
    switch (Align) {
    case 1: ToolButton59->setChecked(true); break;
    case 2: ToolButton58->setChecked(true); break;
    default: ToolButton57->setChecked(true); break;
    }
}

// ============================================================================
// Colour and depth pickers

void MainWindow::ToolButton51Click() {
    const QPoint topLeft = PointUnder(ToolButton51);
    ColorTarget = 1;
    if (Doc.Selection == -1)
        PickedColor = lblTitle->Color();
    else if (Doc.Selection == 0)
        PickedColor = lblMenuText->Color();
    else
        PickedColor = lblBtn->Color();
    if (ShowColorPicker) ShowColorPicker(this, topLeft);
}

void MainWindow::ToolButton61Click() {
    const QPoint topLeft = PointUnder(ToolButton61);
    ColorTarget = 2;
    if (Doc.Selection == -1)
        PickedColor = lblTitleShd->Color();
    else if (Doc.Selection == 0)
        PickedColor = lblMenuTxtShd->Color();
    else
        PickedColor = lblButtonShd->Color();
    if (ShowColorPicker) ShowColorPicker(this, topLeft);
}

void MainWindow::ToolButton62Click() {
    OpenShadowDepthPicker(ToolButton62, 2, MenuPickerTarget());
}

Editor::PickerTarget MainWindow::MenuPickerTarget() {
    Editor::PickerTarget target;
    target.ApplyColor = [this](qint32 which) { ApplyPickedColorToMenu(which, true); };
    target.ShadowDepth = [this] {
        const qint32 sel = Doc.Selection;
        return sel == -1 ? Doc.TitleShadowDepth : (sel == 0 ? Doc.TextShadowDepth : Doc.ButtonShadowDepth);
    };
    target.SetShadowDepth = [this](qint32 depth) { SetSelectionShadowDepth(depth); };
    target.GuardWith(this);
    return target;
}

void MainWindow::SetSelectionShadowDepth(qint32 D) {
    const qint32 sel = Doc.Selection;
    qint32& depth = sel == -1 ? Doc.TitleShadowDepth : sel == 0 ? Doc.TextShadowDepth : Doc.ButtonShadowDepth;
    // A new depth is a change of the menu like any other of the text bar:
    // one undo step before it, which marks the menu modified. The depth
    // it had is chosen again without either.
    if (depth == D) return;
    UndoMake();
    if (sel == -1) {
        Doc.TitleShadowDepth = D;
    } else if (sel == 0) {
        Doc.TextShadowDepth = D;
        if (D == 0) {
            lblMenuTxtShd->hide();
        } else {
            lblMenuTxtShd->setGeometry(lblMenuText->geometry().translated(D, D));
            lblMenuTxtShd->show();
            lblMenuTxtShd->stackUnder(lblMenuText);
        }
    } else {
        Doc.ButtonShadowDepth = D;
    }
    // The accessory text's shadow is a live label: no render for it.
    if (sel != 0) CreateSkin();
}

void MainWindow::ApplyPickedColorToMenu(qint32 Target, bool MakeUndo) {
    // A colour confirmed as it was changes nothing: no undo step, no render,
    // the menu not modified (the menu colour would also reset the text
    // colours). A shadow that is off still comes on with its colour.
    const quint32 picked = PickedColor & 0x00FFFFFFu;
    const auto same = [picked](quint32 colour) { return (colour & 0x00FFFFFFu) == picked; };
    switch (Target) {
    case 1:
        if (same(SelectedCarrier(*this)->Color())) return;
        break;
    case 2: {
        const bool shadowOn = Doc.Selection == -1  ? Doc.TitleShadowDepth != 0
                              : Doc.Selection == 0 ? Doc.TextShadowDepth != 0
                                                   : Doc.ButtonShadowDepth != 0;
        if (shadowOn && same(Doc.Selection == -1  ? lblTitleShd->Color()
                             : Doc.Selection == 0 ? lblMenuTxtShd->Color()
                                                  : lblButtonShd->Color()))
            return;
        break;
    }
    case 3:
        if (same(Panel5->Color())) return;
        break;
    default: return; // nothing to change
    }
    if (MakeUndo) UndoMake();
    switch (Target) {
    case 1:
        if (Doc.Selection == -1) {
            lblTitle->SetColor(PickedColor);
        } else if (Doc.Selection == 0) {
            lblAcc->SetColor(PickedColor);
            lblMenuText->SetColor(PickedColor);
        } else {
            lblBtn->SetColor(PickedColor);
        }
        CreateSkin();
        SetBoxColor(PickedColor, 1);
        break;
    case 2:
        if (Doc.Selection == -1) {
            if (Doc.TitleShadowDepth == 0) Doc.TitleShadowDepth = 1;
            lblTitleShd->SetColor(PickedColor);
        } else if (Doc.Selection == 0) {
            if (Doc.TextShadowDepth == 0) {
                Doc.TextShadowDepth = 1;
                lblMenuTxtShd->setGeometry(lblMenuText->geometry().translated(1, 1));
                lblMenuTxtShd->show();
                lblMenuTxtShd->stackUnder(lblMenuText);
            }
            lblMenuTxtShd->SetColor(PickedColor);
        } else {
            if (Doc.ButtonShadowDepth == 0) Doc.ButtonShadowDepth = 1;
            lblButtonShd->SetColor(PickedColor);
        }
        SetBoxColor(PickedColor, 2);
        if (Doc.Selection != 0) CreateSkin();
        break;
    default: // 3
        Panel5->SetColor(PickedColor);
        ColorSkin(true);
        ShowFirstUseTip(6);
        break;
    }
    Modified = 1;
}

// ============================================================================
// Font availability

void MainWindow::CheckFontBox() {
    const auto glyphOnFuchsia = [this](int from) {
        if (ImageList1[from].isNull()) return;
        ImageList1[27] = KeyedTransparent(OverKey(ImageList1[from], kFuchsia), kFuchsia);
        RefreshToolbarGlyph(27);
    };
    if (Doc.Selection != 0) {
        ToolButton37->setToolTip(QStringLiteral("Font Safe: text will be rendered into menu"));
        FontAvailabilityTag = -1;
        glyphOnFuchsia(39);
        return;
    }
    // The box's name when it is one of its items or a name of the table (a
    // table font need not be installed here to be common elsewhere); a
    // partly typed or unknown name counts as not listed.
    QStringList rows;
    rows.reserve(ListBox1->count());
    for (int i = 0; i < ListBox1->count(); ++i) rows << ListBox1->item(i)->text();
    const QString typed = cmbTB000->currentText();
    const int idx = cmbTB000->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
    const QString name = idx >= 0 ? cmbTB000->itemText(idx) : typed;
    const int p = FontList::Popularity(rows, name);
    FontAvailabilityTag = p;
    if (p < 10) {
        ToolButton37->setToolTip(QStringLiteral("Less than 10% popularity"));
        glyphOnFuchsia(29);
        return;
    }
    ToolButton37->setToolTip(QString::number(p) + QStringLiteral("% popularity"));
    if (ImageList1[28].isNull()) return;
    ImageList1[27] = KeyedTransparent(FontList::AvailabilityIcon(p, ImageList1[28]), kFuchsia);
    RefreshToolbarGlyph(27);
}

namespace {

// Where the font of a name is found on this computer: installed under its
// own name, drawn here by an installed stand-in, or not installed at all.
QString FontWhereabouts(const QString& name) {
    const QString quoted = u'"' + name + u'"';
    if (QFontDatabase::hasFamily(name)) return quoted + QStringLiteral(" is installed on this computer.");
    const QString standIn = FontMap::InstalledFamily(name);
    if (standIn.compare(name, Qt::CaseInsensitive) != 0 && QFontDatabase::hasFamily(standIn))
        return quoted + QStringLiteral(" is not installed on this computer; \"") + standIn +
               QStringLiteral("\" is shown in its place.");
    return quoted + QStringLiteral(" is not installed on this computer.");
}

} // namespace

void MainWindow::ToolButton37Click() {
    QString text;
    if (FontAvailabilityTag >= 0)
        text = FontWhereabouts(cmbTB000->currentText().trimmed()) +
               QStringLiteral("\r\rIf the user does not have the font you select their system will\r"
                              "substitute the font for one they do have.");
    else
        text =
            QStringLiteral("Title and Button text will be rendered into images, therefore the user does not "
                           "need this font on their system.");
    Utils::ShowMessageDlg(text, Utils::mtInformation, Utils::mbOK, Utils::AppTitle);
}
