// The button style designer window; see ButtonStyleDesigner.h. The window
// is laid out by client pixel positions as the editor's other windows are;
// every handler reads its controls, calls the routine under its name and
// writes back. Picture loads go through the same decoders and limits as the
// main window's photo (JPEG through libjpeg, other formats through Qt's
// readers, at most 64 megapixels), and the style file through
// ButtonStyleFile.
#include "editor/designer/ButtonStyleDesigner.h"

#include "editor/shared/EditorState.h"
#include "editor/shared/Icons.h"
#include "editor/shared/WidgetMakers.h"
#include "menudoc/ButtonAnimation.h"

#include "editor/dialogs/ColorPicker.h"
#include "editor/dialogs/FontList.h"
#include "editor/dialogs/PictureChoice.h"
#include "editor/dialogs/SaveFlow.h"
#include "editor/dialogs/ShadowDepthPicker.h"
#include "editor/dialogs/StatusToast.h"
#include "editor/files/ButtonStyleFile.h"
#include "editor/render/CoreGraphics.h"
#include "menudoc/AnsiCodePage.h"
#include "menudoc/FlagGuard.h"
#include "menudoc/JpegDecode.h"
#include "menudoc/PictureReader.h"
#include "menudoc/SafeFile.h"
#include "menudoc/Utils.h"
#include "platform/FileDialog.h"
#include "platform/WindowKinds.h"

#include <QActionGroup>
#include <QBuffer>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using Editor::MakeAction;
using Editor::MakeToolButton;
using Editor::PictureControl;
using Utils::AppTitle;
using Utils::DebugMsg;
using Utils::ShowMessageDlg;

namespace {

// Runs the modal window in which a button style is put together from three frame pictures, three
// masks and a caption format. The controls and a few members hold the style; handlers change them,
// raise Modified and ask for a redraw, which Timer1 counts down to. A redraw joins the cells into
// two strips and renders the sample pictures from them. Starting a new style, opening one and
// closing all pass through AskToSave first. Saving gathers the style from the controls for
// ButtonStyleFile, and opening spreads it back over them.
constexpr int kClientWidth = 521;
constexpr int kClientHeight = 389;

// BuildMenus walks FontItems and SizeItems and indexes these two tables with the same counter, so
// neither array may be longer than its table: 13 fonts here, 6 sizes below. Arial1Click repeats
// the 13 as its search limit.
const char* const kFormatFonts[] = {
    "Arial",     "Times New Roman", "Arial Black", "Courier New",  "Verdana", "Comic Sans MS", "Courier",
    "Monospace", "Sans-Serif",      "Serif",       "Trebuchet MS", "Georgia", "Impact"};
const char* const kFormatSizes[] = {"8", "10", "12", "14", "16", "18"};

// Null pictures and those already in RGB32 come back as they are, sharing their pixels with the
// argument. Others are converted, which drops any alpha channel. Callers still have to expect a
// null result for a null input.
QImage Rgb32(const QImage& image) {
    if (image.isNull() || image.format() == QImage::Format_RGB32) return image;
    return image.convertToFormat(QImage::Format_RGB32);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(x, y);
    l->adjustSize();
    return l;
}

// The file name part's first "." and what follows are replaced by `ext`,
// unless the path already ends in exactly `ext`; a dot in a folder name stays.
QString WithExtension(const QString& chosen, const QString& ext) {
    // The comparison is exact in case. With ".bmp" as the extension, "C:/a.b/pic.old.png" becomes
    // "C:/a.b/pic.bmp", and "pic.BMP" becomes "pic.bmp", so the result can name another file than
    // the one chosen.
    if (chosen.endsWith(ext)) return chosen;
    const qsizetype slash =
        std::max(chosen.lastIndexOf(QLatin1Char('/')), chosen.lastIndexOf(QLatin1Char('\\')));
    // Without a folder part slash is -1, so the search starts at 0. Starting after the last
    // separator is what protects dots in folder names.
    const qsizetype dot = chosen.indexOf(QLatin1Char('.'), slash + 1);
    return (dot >= 0 ? chosen.left(dot) : chosen) + ext;
}

// Why a picture was refused, in the words of the designer's messages; empty
// when it was read.
QString PictureRefusal(PictureReader::Status status) {
    // ReadPicture takes an empty text for success, so a refusal must give some text; the default
    // branch sees to that for statuses not listed. The texts have no full stop because the
    // messages they are put into add one.
    switch (status) {
    case PictureReader::Status::Ok: return {};
    case PictureReader::Status::TooLarge:
        return QStringLiteral("it has more than 64 megapixels, or as a progressive JPEG needs more memory "
                              "than that to decode");
    case PictureReader::Status::Truncated: return QStringLiteral("its data ends before the whole picture");
    default: return QStringLiteral("it is not a picture that can be read");
    }
}

// The bytes of the picture file another program offers on the clipboard, in
// the order Qt itself would take them (PNG first), or empty when the picture
// is only there as a picture (one this program put there).
QByteArray PictureFileBytes(const QMimeData& data) {
    QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    readable.append(QByteArrayLiteral("image/jpeg")); // read through libjpeg in any case
    QStringList offered = data.formats();
    // Offers that are not picture files Qt or libjpeg can read, such as text, are dropped. If
    // nothing is left, the loop below does not run and the empty result sends PasteImage to the
    // picture object instead.
    offered.removeIf([&](const QString& type) { return !readable.contains(type.toLatin1()); });
    const qsizetype png = offered.indexOf(QStringLiteral("image/png"));
    // The test skips both -1 (no PNG) and 0 (already first). The move keeps the order of the rest:
    // bmp, jpeg, png becomes png, bmp, jpeg.
    if (png > 0) offered.move(png, 0);
    for (const QString& type : offered) {
        const QByteArray bytes = data.data(type);
        // A type can be announced and still deliver no bytes; the next one is tried then.
        if (!bytes.isEmpty()) return bytes;
    }
    return {};
}

// Reads a picture file for a frame or mask. JPEG (by content) through
// libjpeg, everything else through Qt's readers; at most 64 megapixels, and
// only a picture read whole. On failure `why` says what went wrong and
// `picture` is untouched.
bool ReadPicture(const QString& path, QImage& picture, QString& why) {
    QFile file;
    if (!SafeFile::OpenForReading(file, path)) {
        why = QStringLiteral("the file cannot be opened");
        return false;
    }
    // The status becomes text and the empty text means success, so `why` is also emptied by a good
    // read and can be reused by the caller.
    why = PictureRefusal(
        PictureReader::ReadWhole(file, picture, {}, QSize(SampleButton::kCell, SampleButton::kCell)));
    return why.isEmpty();
}

} // namespace

// ============================================================================
// Creation

ButtonStyleDesigner::ButtonStyleDesigner(QWidget* owner, const Editor::DesignerHooks& hooks)
    : QDialog(owner), owner_(owner), hooks_(hooks) {
    // The order of the steps below matters. The controls must exist before the arrays can point at
    // them, the default pictures can be taken only once all cells are filled, and the timers start
    // last so that the first redraw finds everything in place.
    setObjectName(QStringLiteral("ButtonStyleDesigner"));
    setWindowTitle(QStringLiteral("Custom Button Style"));
    setModal(true);

    setFont(QFont(QStringLiteral("Tahoma"), 8));
    TextEngine = std::make_unique<SkinText::QtTextEngine>();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    layout->setMenuBar(MainMenu1);
    Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("Client"));
    Client->setFixedSize(kClientWidth, kClientHeight);
    layout->addWidget(Client);
    // A fixed dialog: no resizing, no minimise or maximise box.
    Platform::MakeFixedWindow(*this, false);

    BuildToolBars();
    BuildClient();
    BuildMenus();
    // With this constraint the layout holds the dialog at its size hint, here the fixed client
    // area plus the menu bar.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Centred on the screen.
    adjustSize();
    // Subtracting the dialog's own centre turns the screen's centre into a top left corner, so
    // adjustSize has to come first. For a screen centre of (960, 520) and a dialog of 521 x 409
    // this gives (960 - 260, 520 - 204) = (700, 316).
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());

    // The sample's text place, shadow and colours of a new style.
    NudgeLeft = 14;
    NudgeTop = -1;
    ShadowDepth = 1;
    // 65535 is 0x00FFFF, full red and green with red in the lowest byte, the yellow that
    // NewButtonStyle sets too.
    lblButtonShd->SetColor(65535);
    lblBtn->SetAlignmentCode(2);
    RedrawDelay = 2;

    // The frame controls in order; the first frame chosen, its mask shared.
    FrameImages = {nullptr, BtnImg01, BtnImg02, BtnImg03, MskImg01, MskImg02, MskImg03, Image1};
    // Slot 0 is null in both arrays so that the index equals the frame number. In FrameImages
    // slots 1 to 3 are the frames, 4 to 6 their masks and 7 the hidden Image1. SelectedCell and
    // OpenButtonFile rely on a mask lying three slots after its frame.
    FrameLabels = {nullptr, lblbtn01, lblbtn02, lblbtn03};
    // This recolours the row captions through FrameLabels, so the array must be filled by now.
    BtnImg01Click(1);
    // BuildClient gives a picture to the first mask alone; the other two rows start with the same
    // one.
    MskImg02->SetPicture(MskImg01->Picture());
    MskImg03->SetPicture(MskImg01->Picture());

    // The pictures a new style starts from.
    for (int i = 1; i <= 7; ++i) DefaultFrames[size_t(i)] = Rgb32(FrameImages[size_t(i)]->Picture());
    // DefaultFrames has now been filled, before any redraw has put a sample picture into Image1,
    // so slot 7 keeps Image1 as it was at the start. PhotoBackground is the picture each rendering
    // gets as its backdrop.
    PhotoBackground = Rgb32(Image7->Picture());

    // The mask controls follow their switch.
    ToolButton32Click();

    // Most popular fonts first; sizes 4 to 72 with "9" chosen.
    {
        // Signals of both boxes are blocked until the end of this block, so filling them is not
        // taken for a choice by whatever is connected to them.
        const QSignalBlocker b0(cmbTB000), b1(cmbTB001);
        FontList::FillFontNameBox(cmbTB000);
        // An empty box would have no entry 0 to choose here or in NewButtonStyle, which reads the
        // font name back from the current entry.
        if (cmbTB000->count() == 0) cmbTB000->addItem(QStringLiteral("Arial"));
        cmbTB000->setCurrentIndex(0);
        cmbTB001->clear();
        for (int s = 4; s <= 72; ++s) cmbTB001->addItem(QString::number(s));
        // The list starts at 4, so index 5 is 4 + 5 = 9. NewButtonStyle uses the same index and
        // depends on the same starting size.
        cmbTB001->setCurrentIndex(5);
    }

    // The folder the designer saves into exists from here on.
    (void)ButtonsFolder();

    // No file yet; the redraw and sample timers start.
    FileName.clear();
    // With a countdown of 2 and a tick every 10 ms, the first sample is drawn on the second tick,
    // once events are being processed.
    RedrawCountdown = RedrawDelay;
    Timer2->start(2);
    Timer1->start(10);
}

ButtonStyleDesigner::~ButtonStyleDesigner() {
    // Freeing the children moves the focus out of a font box, which would
    // commit its text into a window already half gone.
    TextBoxes->Detach();
}

// The folder is made on each call, so one removed while the designer is open is created again
// before the next file dialog. mkpath also creates missing parent folders and accepts a folder
// that is already there.
QString ButtonStyleDesigner::ButtonsFolder() {
    QString folder = ButtonStyleFile::SaveFolder();
    QDir().mkpath(folder);
    return folder;
}

// Creates the two bars one below the other (0 to 24 and 24 to 50 pixels), then the font boxes,
// then the connections. It runs before BuildClient, so lblBtn does not exist yet; the lambdas may
// use it because they look it up when they are called, not while the bars are being built.
void ButtonStyleDesigner::BuildToolBars() {
    QStyle* st = style();
    ToolBar2 = new QToolBar(Client);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setGeometry(0, 0, kClientWidth, 24);
    ToolBar2->setIconSize(QSize(16, 16));
    ToolButton16 = MakeToolButton(ToolBar2, "ToolButton16", QStringLiteral("New Custom Button"),
                                  Icons::EditorIcon("new", "document-new"));
    ToolButton13 = MakeToolButton(ToolBar2, "ToolButton13", QStringLiteral("Open Custom Button"),
                                  Icons::EditorIcon("open", "document-open"));
    ToolButton14 = MakeToolButton(ToolBar2, "ToolButton14", QStringLiteral("Save Custom Button"),
                                  Icons::EditorIcon("save", "document-save"));
    ToolBar2->addSeparator();
    Panel5 = new QLabel(QStringLiteral("   Button"), ToolBar2);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setToolTip(QStringLiteral("Button Image Options"));
    ToolBar2->addWidget(Panel5);
    ToolButton29 = MakeToolButton(ToolBar2, "ToolButton29", QStringLiteral("Load Button Image"),
                                  Icons::EditorIcon("open", "document-open"));
    ToolButton30 = MakeToolButton(ToolBar2, "ToolButton30", QStringLiteral("Save Button Image"),
                                  Icons::EditorIcon("save", "document-save"));
    ToolButton7 = MakeToolButton(ToolBar2, "ToolButton7", QStringLiteral("Copy Button Image"),
                                 Icons::EditorIcon("copy", "edit-copy"));
    ToolButton12 = MakeToolButton(ToolBar2, "ToolButton12", QStringLiteral("Paste Button Image"),
                                  Icons::EditorIcon("paste", "edit-paste"));
    ToolButton32 = MakeToolButton(ToolBar2, "ToolButton32", QStringLiteral("Photo Button Style"),
                                  st->standardIcon(QStyle::SP_DesktopIcon));
    ToolButton32->setCheckable(true);
    // The photo switch starts on. The constructor calls ToolButton32Click later to bring the mask
    // controls in line, as setChecked does not emit clicked and those controls are made after the
    // bars.
    ToolButton32->setChecked(true);
    ToolBar2->addSeparator();
    Panel12 = new QLabel(QStringLiteral("   Mask"), ToolBar2);
    Panel12->setObjectName(QStringLiteral("Panel12"));
    Panel12->setToolTip(QStringLiteral("Button Transparency Mask Options"));
    ToolBar2->addWidget(Panel12);
    ToolButton9 = MakeToolButton(ToolBar2, "ToolButton9", QStringLiteral("Open Mask Image"),
                                 Icons::EditorIcon("open", "document-open"));
    ToolButton10 = MakeToolButton(ToolBar2, "ToolButton10", QStringLiteral("Save Mask Image"),
                                  Icons::EditorIcon("save", "document-save"));
    ToolButton11 = MakeToolButton(ToolBar2, "ToolButton11", QStringLiteral("Copy Mask Image"),
                                  Icons::EditorIcon("copy", "edit-copy"));
    ToolButton2 = MakeToolButton(ToolBar2, "ToolButton2", QStringLiteral("Paste Mask Image"),
                                 Icons::EditorIcon("paste", "edit-paste"));
    ToolBar2->addSeparator();
    ToolButton5 = MakeToolButton(ToolBar2, "ToolButton5", QStringLiteral("Nudge Text Left"),
                                 Icons::EditorIcon("previous"));
    ToolButton6 = MakeToolButton(ToolBar2, "ToolButton6", QStringLiteral("Nudge Text Right"),
                                 Icons::EditorIcon("next"));
    ToolButton33 = MakeToolButton(ToolBar2, "ToolButton33", QStringLiteral("Nudge Text Up"),
                                  Icons::EditorIcon("move-up"));
    ToolButton4 = MakeToolButton(ToolBar2, "ToolButton4", QStringLiteral("Nudge Text Down"),
                                 Icons::EditorIcon("move-down"));

    ToolBar3 = new QToolBar(Client);
    ToolBar3->setObjectName(QStringLiteral("ToolBar3"));
    ToolBar3->setGeometry(0, 24, kClientWidth, 26);
    ToolBar3->setIconSize(QSize(16, 16));
    // The font name and size boxes and their commit rules, shared with the
    // main window's text bar; what they change is the caption's font.
    {
        Editor::FontBoxes::Element caption;
        caption.font = [this] { return lblBtn->StoredFont(); };
        // Both setters share this. It copies the stored font, changes one field and puts the copy
        // back, so a new size keeps the name and styles. The redraw and the Modified mark follow
        // in one place.
        const auto change = [this](const std::function<void(FontInfo&)>& edit) {
            FontInfo f = lblBtn->StoredFont();
            edit(f);
            lblBtn->SetFontFace(f);
            Restart();
            Modified = 1;
        };
        caption.setName = [change](const QString& name) { change([&name](FontInfo& f) { f.Name = name; }); };
        caption.setSize = [change](qint32 size) { change([size](FontInfo& f) { f.Size = size; }); };
        // The arg calls bind to the last literal alone, before the strings are joined, so a "%1"
        // in the typed text is shown as typed and not replaced by a number.
        caption.sizeRefused = [](const QString& typed) {
            ShowMessageDlg(QStringLiteral("'") + typed +
                               QStringLiteral("' is not a font size: sizes are whole points from %1 to %2.")
                                   .arg(kMinFontSize)
                                   .arg(kMaxFontSize),
                           Utils::mtError, Utils::mbOK, AppTitle);
        };
        TextBoxes = new Editor::FontBoxes(ToolBar3, {QStringLiteral("Button Font"), 145, 49, true},
                                          std::move(caption));
        // These pointers serve the code that fills the boxes or picks an entry; committing what
        // they show goes through TextBoxes.
        cmbTB000 = TextBoxes->nameBox();
        cmbTB001 = TextBoxes->sizeBox();
    }
    ToolButton51 =
        MakeToolButton(ToolBar3, "ToolButton51", QStringLiteral("Font Color"), QIcon(), QStringLiteral("A"));
    ToolButton53 =
        MakeToolButton(ToolBar3, "ToolButton53", QStringLiteral("Bold"), QIcon(), QStringLiteral("B"));
    ToolButton54 =
        MakeToolButton(ToolBar3, "ToolButton54", QStringLiteral("Italic"), QIcon(), QStringLiteral("I"));
    ToolButton55 =
        MakeToolButton(ToolBar3, "ToolButton55", QStringLiteral("Underline"), QIcon(), QStringLiteral("U"));
    QFont bold = ToolButton53->font();
    bold.setBold(true);
    ToolButton53->setFont(bold);
    QFont italic = ToolButton54->font();
    italic.setItalic(true);
    ToolButton54->setFont(italic);
    QFont underline = ToolButton55->font();
    underline.setUnderline(true);
    ToolButton55->setFont(underline);
    for (QToolButton* b : {ToolButton53, ToolButton54, ToolButton55}) b->setCheckable(true);
    // Bold starts checked because BuildClient gives the caption a bold font. StyleButtonClick
    // reads all three buttons at once, so a button that disagreed with the font would change it on
    // a click on another button.
    ToolButton53->setChecked(true);
    ToolBar3->addSeparator();
    ToolButton57 =
        MakeToolButton(ToolBar3, "ToolButton57", QStringLiteral("Align Left"), QIcon(), QStringLiteral("L"));
    ToolButton58 =
        MakeToolButton(ToolBar3, "ToolButton58", QStringLiteral("Center"), QIcon(), QStringLiteral("C"));
    ToolButton59 =
        MakeToolButton(ToolBar3, "ToolButton59", QStringLiteral("Align Right"), QIcon(), QStringLiteral("R"));
    auto* alignGroup = new QButtonGroup(this);
    for (QToolButton* b : {ToolButton57, ToolButton58, ToolButton59}) {
        b->setCheckable(true);
        alignGroup->addButton(b);
    }
    // The group unchecks the previous button by itself. SetTextAlignment and OpenButtonFile rely
    // on this and check just the new one.
    alignGroup->setExclusive(true);
    ToolButton58->setChecked(true);
    ToolBar3->addSeparator();
    ToolButton61 = MakeToolButton(ToolBar3, "ToolButton61", QStringLiteral("Shadow Color"), QIcon(),
                                  QStringLiteral("S"));
    ToolButton62 = MakeToolButton(ToolBar3, "ToolButton62", QStringLiteral("Shadow Depth"), QIcon(),
                                  QStringLiteral("D"));
    ToolBar3->addSeparator();
    ToolButton15 = MakeToolButton(ToolBar3, "ToolButton15", QStringLiteral("Copy Image Map (See Help)"),
                                  QIcon(), QStringLiteral("Map"));
    // The main window's glyphs where it has them (the letters stay otherwise).
    if (hooks_.Glyph) {
        // Pairs of button and glyph number as hooks_.Glyph takes it. ApplyTextColor asks for 43
        // and 44 again after a colour change, so those two numbers must stay the same in both
        // places.
        const std::pair<QToolButton*, int> glyphs[] = {
            {ToolButton51, 43}, {ToolButton53, 11}, {ToolButton54, 12},
            {ToolButton55, 13}, {ToolButton57, 14}, {ToolButton58, 15},
            {ToolButton59, 16}, {ToolButton61, 44}, {ToolButton62, 36}};
        for (const auto& [button, index] : glyphs) {
            const QImage glyph = hooks_.Glyph(index);
            if (glyph.isNull()) continue;
            button->setIcon(QPixmap::fromImage(glyph));
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    }

    connect(ToolButton16, &QToolButton::clicked, this, &ButtonStyleDesigner::ToolButton16Click);
    connect(ToolButton13, &QToolButton::clicked, this, &ButtonStyleDesigner::ToolButton13Click);
    connect(ToolButton14, &QToolButton::clicked, this, &ButtonStyleDesigner::ToolButton14Click);
    // The flag in this group is IsMask: false acts on the chosen row's frame picture, true on its
    // mask. The tool bar and the Edit menu share the same routines this way.
    connect(ToolButton29, &QToolButton::clicked, this, [this] { LoadButtonImage(false); });
    connect(ToolButton9, &QToolButton::clicked, this, [this] { LoadButtonImage(true); });
    connect(ToolButton30, &QToolButton::clicked, this, [this] { SaveImage(false); });
    connect(ToolButton10, &QToolButton::clicked, this, [this] { SaveImage(true); });
    connect(ToolButton7, &QToolButton::clicked, this, [this] { CopyImage(false); });
    connect(ToolButton11, &QToolButton::clicked, this, [this] { CopyImage(true); });
    connect(ToolButton12, &QToolButton::clicked, this, [this] { PasteImage(false); });
    connect(ToolButton2, &QToolButton::clicked, this, [this] { PasteImage(true); });
    // The photo toggle is stored in the file: the author's click is a change.
    connect(ToolButton32, &QToolButton::clicked, this, [this] {
        // The mark is set here and not in ToolButton32Click, because the constructor calls that
        // routine too. Calling setChecked in code does not emit clicked and so does not come
        // through here.
        ToolButton32Click();
        Modified = 1;
    });
    connect(ToolButton5, &QToolButton::clicked, this, [this] { Nudge(-1, 0); });
    connect(ToolButton6, &QToolButton::clicked, this, [this] { Nudge(1, 0); });
    connect(ToolButton33, &QToolButton::clicked, this, [this] { Nudge(0, -1); });
    connect(ToolButton4, &QToolButton::clicked, this, [this] { Nudge(0, 1); });
    connect(ToolButton51, &QToolButton::clicked, this, &ButtonStyleDesigner::ToolButton51Click);
    connect(ToolButton61, &QToolButton::clicked, this, &ButtonStyleDesigner::ToolButton61Click);
    connect(ToolButton62, &QToolButton::clicked, this, &ButtonStyleDesigner::ToolButton62Click);
    for (QToolButton* b : {ToolButton53, ToolButton54, ToolButton55})
        connect(b, &QToolButton::clicked, this, &ButtonStyleDesigner::StyleButtonClick);
    connect(ToolButton57, &QToolButton::clicked, this, [this] {
        // SetTextAlignment leaves Modified alone, as NewButtonStyle also calls it; the click is
        // what marks the style. The same holds for the other two alignment buttons.
        SetTextAlignment(0);
        Modified = 1;
    });
    connect(ToolButton58, &QToolButton::clicked, this, [this] {
        SetTextAlignment(2);
        Modified = 1;
    });
    connect(ToolButton59, &QToolButton::clicked, this, [this] {
        SetTextAlignment(1);
        Modified = 1;
    });
    connect(ToolButton15, &QToolButton::clicked, this, &ButtonStyleDesigner::ToolButton15Click);
}

// Builds the three picture rows in a loop over local arrays and then hands the controls to the
// named members that the other methods use. It also creates both timers without starting them; the
// constructor does that at its end.
void ButtonStyleDesigner::BuildClient() {
    Label4 = new QLabel(
        QStringLiteral("To add your own button style to Quorlin Studio, create your 32 X 32 source "
                       "images and load them up below. You may then format the default text style "
                       "for the button."),
        Client);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    Label4->setGeometry(4, 60, 497, 29);

    Panel1 = new QFrame(Client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(12, 108, 293, 197);
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);

    Shape1 = new QFrame(Panel1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    QPalette bar = Shape1->palette();
    bar.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    Shape1->setPalette(bar);
    Shape1->resize(277, 40);

    Label7 = MakeLabel(Panel1, "Label7", QStringLiteral("Button Style Name"), 12, 12);
    Edit1 = new QLineEdit(QStringLiteral("MyStyle"), Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFrame(false);
    Edit1->setGeometry(12, 28, 185, 17);
    Label8 = MakeLabel(Panel1, "Label8", QStringLiteral("Button"), 12, 52);
    Label9 = MakeLabel(Panel1, "Label9", QStringLiteral("Mask"), 53, 52);

    const int rows[3] = {72, 113, 153};
    const char* const captions[3] = {"Default Up Image", "Selected/Active Image", "Down/Pushed Image"};
    const char* const frameNames[3] = {"BtnImg01", "BtnImg02", "BtnImg03"};
    const char* const maskNames[3] = {"MskImg01", "MskImg02", "MskImg03"};
    const char* const labelNames[3] = {"lblbtn01", "lblbtn02", "lblbtn03"};
    const char* const outlineNames[3] = {"Shape2", "Shape5", "Shape7"};
    const char* const maskOutlineNames[3] = {"Shape3", "Shape4", "Shape6"};
    const QString framePictures[3] = {QStringLiteral(":/designer/frame1.png"),
                                      QStringLiteral(":/designer/frame2.png"),
                                      QStringLiteral(":/designer/frame3.png")};
    PictureControl* frames[3];
    PictureControl* masks[3];
    QLabel* labels[3];
    QFrame* maskOutlines[3];
    for (int i = 0; i < 3; ++i) {
        auto outline = [&](const char* name, int x) {
            auto* f = new QFrame(Panel1);
            f->setObjectName(QString::fromLatin1(name));
            f->setFrameStyle(QFrame::Box | QFrame::Plain);
            // The outline starts one pixel outside the cell and is two pixels larger, so its line
            // runs around the 32-pixel picture. For the first frame at (12, 72) it covers 34 x 34
            // pixels from (11, 71).
            f->setGeometry(x - 1, rows[i] - 1, 34, 34);
            return f;
        };
        FrameOutlines[size_t(i) + 1] = outline(outlineNames[i], 12);
        maskOutlines[i] = outline(maskOutlineNames[i], 53);
        frames[i] = new PictureControl(Panel1, QString::fromLatin1(frameNames[i]));
        frames[i]->setGeometry(12, rows[i], 32, 32);
        frames[i]->SetPicture(QImage(framePictures[i]));
        masks[i] = new PictureControl(Panel1, QString::fromLatin1(maskNames[i]));
        masks[i]->setGeometry(53, rows[i], 32, 32);
        labels[i] = MakeLabel(Panel1, labelNames[i], QString::fromLatin1(captions[i]), 100, rows[i] + 8);
        // A QLabel has no clicked signal, so clicks on the caption are picked up in eventFilter.
        labels[i]->installEventFilter(this);
        // Each row's lambdas take their own copy of the row number. A click on the frame and one
        // on the mask choose the same row; which of the two pictures a command acts on is decided
        // by its IsMask flag.
        const int n = i + 1;
        connect(frames[i], &PictureControl::clicked, this, [this, n] { BtnImg01Click(n); });
        connect(masks[i], &PictureControl::clicked, this, [this, n] { BtnImg01Click(n); });
    }
    BtnImg01 = frames[0];
    BtnImg02 = frames[1];
    BtnImg03 = frames[2];
    MskImg01 = masks[0];
    MskImg02 = masks[1];
    MskImg03 = masks[2];
    MskImg01->SetPicture(QImage(QStringLiteral(":/designer/mask.png")));
    lblbtn01 = labels[0];
    lblbtn02 = labels[1];
    lblbtn03 = labels[2];
    Shape3 = maskOutlines[0];
    Shape4 = maskOutlines[1];
    Shape6 = maskOutlines[2];
    Shape1->lower();

    Label18 = MakeLabel(Client, "Label18", QStringLiteral("Default Button Animation"), 318, 112);
    ComboBox3 = new QComboBox(Client);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->setGeometry(318, 128, 179, 21);
    ComboBox3->setMaxVisibleItems(18);
    // SaveButtonFile passes the index of the chosen entry on as the animation, and OpenButtonFile
    // selects by it. The entries must therefore stay in the order of kModeNames.
    for (const char* a : ButtonAnimation::kModeNames) ComboBox3->addItem(QString::fromLatin1(a));
    ComboBox3->setCurrentIndex(0);
    // The name and the animation are stored in the file: the author's edits
    // are changes (the opening of a file fills them without being one).
    connect(Edit1, &QLineEdit::textEdited, this, [this] { Modified = 1; });
    // textEdited and activated report the user's own actions; setText and setCurrentIndex do not
    // emit them. Signals such as textChanged would mark a style while it is being opened.
    connect(ComboBox3, &QComboBox::activated, this, [this] { Modified = 1; });

    Panel4 = new QFrame(Client);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel4->setGeometry(312, 160, 197, 145);
    Image7 = new PictureControl(Panel4, QStringLiteral("Image7"));
    Image7->setGeometry(4, 4, SampleButton::kPhotoWidth, SampleButton::kPhotoHeight);
    Image7->SetPicture(QImage(QStringLiteral(":/designer/photo.png")));
    Image8 = new PictureControl(Panel4, QStringLiteral("Image8"));
    Image8->setGeometry(SampleButton::kSampleLeft, SampleButton::kSampleTop, SampleButton::kWidth,
                        SampleButton::kHeight);
    Image8->setAttribute(Qt::WA_Hover, true);
    Image8->installEventFilter(this);
    // Pressing shows picture 5. Releasing shows 4, the picture for a pointer over the button,
    // since the pointer is normally still there; leaving the control then brings back 3 through
    // eventFilter.
    connect(Image8, &PictureControl::mouseDown, this, [this](Qt::MouseButton, QPoint) { ShowSample(5); });
    connect(Image8, &PictureControl::mouseUp, this, [this](Qt::MouseButton, QPoint) { ShowSample(4); });
    Label1 = MakeLabel(Panel4, "Label1", QStringLiteral("Sample Button (test with mouse)"), 8, 124);
    QPalette whiteText = Label1->palette();
    whiteText.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(whiteText);
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);

    Label6 = MakeLabel(Client, "Label6",
                       QStringLiteral("For more information on creating your own custom buttons, see Help."),
                       16, 320);
    Button1 = new QPushButton(QStringLiteral("He&lp"), Client);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(16, 348, 77, 25);
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in the name box
    // could press Help or Close.
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, [this] { ShowHelp(QStringLiteral("cstbtn")); });
    Command3001 = new QPushButton(QStringLiteral("&Close"), Client);
    Command3001->setObjectName(QStringLiteral("Command3001"));
    Command3001->setGeometry(420, 351, 89, 25);
    Command3001->setAutoDefault(false);
    connect(Command3001, &QPushButton::clicked, this, [this] { close(); });

    // Hidden carriers.
    auto hidden = [this](const char* name) {
        auto* p = new PictureControl(Client, QString::fromLatin1(name));
        p->AutoSize = true;
        p->hide();
        return p;
    };
    // SknImg and SknMsk hold the joined strips between compiling, rendering and saving. Image1
    // takes the pressed sample, Image2 the last picture loaded from a file, and Image9 the button
    // map that ToolButton15Click copies.
    SknImg = hidden("SknImg");
    SknMsk = hidden("SknMsk");
    Image1 = hidden("Image1");
    Image2 = hidden("Image2");
    Image9 = hidden("Image9");
    Image9->SetPicture(QImage(QStringLiteral(":/designer/buttonmap.png")));
    lblBtn = new Editor::FontLabel(Client, QStringLiteral("lblBtn"));
    lblBtn->hide();
    FontInfo caption;
    // Size, bold and alignment have to agree with what the bars show at the start: entry "9" in
    // the size box and the checked Bold and Center buttons.
    caption.Name = QStringLiteral("Arial");
    caption.Size = 9;
    caption.Bold = true;
    caption.Alignment = 2;
    caption.Color = 0xFF000008u; // the system's window-text colour
    lblBtn->SetFontInfo(caption);
    lblButtonShd = new Editor::FontLabel(Client, QStringLiteral("lblButtonShd"));
    lblButtonShd->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &ButtonStyleDesigner::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    // One shot is enough, as Timer2 does a single job after the window has opened.
    Timer2->setSingleShot(true);
    connect(Timer2, &QTimer::timeout, this, &ButtonStyleDesigner::Timer2Timer);
}

// Runs after BuildToolBars because the alignment entries are connected straight to tool buttons,
// which must exist at that moment. The entries reuse the tool bar's handlers, so a command behaves
// the same from either place.
void ButtonStyleDesigner::BuildMenus() {
    QMenu* file = MainMenu1->addMenu(QStringLiteral("&File"));
    NewMenu1 = MakeAction(this, file, "NewMenu1", QStringLiteral("&New Menu"),
                          QKeySequence(QStringLiteral("Ctrl+N")));
    OpenMenu1 = MakeAction(this, file, "OpenMenu1", QStringLiteral("&Open Menu..."),
                           QKeySequence(QStringLiteral("Ctrl+O")));
    CloseMenu1 = MakeAction(this, file, "CloseMenu1", QStringLiteral("&Close Menu"));
    file->addSeparator();
    SaveButton1 = MakeAction(this, file, "SaveButton1", QStringLiteral("&Save Button"),
                             QKeySequence(QStringLiteral("Ctrl+S")));
    SaveButtonAs1 = MakeAction(this, file, "SaveButtonAs1", QStringLiteral("Save Button &As..."));
    file->addSeparator();
    Exit1 = MakeAction(this, file, "Exit1", QStringLiteral("E&xit"));
    // "New Menu" and "Exit" do what their tool and window equivalents do.
    connect(NewMenu1, &QAction::triggered, this, &ButtonStyleDesigner::ToolButton16Click);
    connect(OpenMenu1, &QAction::triggered, this, &ButtonStyleDesigner::ToolButton13Click);
    connect(CloseMenu1, &QAction::triggered, this, &ButtonStyleDesigner::CloseMenu1Click);
    connect(SaveButton1, &QAction::triggered, this, &ButtonStyleDesigner::ToolButton14Click);
    connect(SaveButtonAs1, &QAction::triggered, this, &ButtonStyleDesigner::SaveAs1Click);
    connect(Exit1, &QAction::triggered, this, [this] { close(); });

    QMenu* edit = MainMenu1->addMenu(QStringLiteral("&Edit"));
    CopyButtonImage1 = MakeAction(this, edit, "CopyButtonImage1", QStringLiteral("&Copy Button Image"),
                                  QKeySequence(QStringLiteral("Ctrl+C")));
    PasteButtonImage1 = MakeAction(this, edit, "PasteButtonImage1", QStringLiteral("&Paste Button Image"),
                                   QKeySequence(QStringLiteral("Ctrl+V")));
    CopyMask1 = MakeAction(this, edit, "CopyMask1", QStringLiteral("Copy Mask"),
                           QKeySequence(QStringLiteral("Ctrl+M")));
    // Ctrl+N is File > "New Menu"'s; the entry shows no shortcut of its own.
    PasteMask1 = MakeAction(this, edit, "PasteMask1", QStringLiteral("Paste Mask"));
    connect(CopyButtonImage1, &QAction::triggered, this, [this] { CopyImage(false); });
    connect(PasteButtonImage1, &QAction::triggered, this, [this] { PasteImage(false); });
    connect(CopyMask1, &QAction::triggered, this, [this] { CopyImage(true); });
    connect(PasteMask1, &QAction::triggered, this, [this] { PasteImage(true); });

    QMenu* format = MainMenu1->addMenu(QStringLiteral("F&ormat"));
    QMenu* fonts = format->addMenu(QStringLiteral("Font"));
    for (size_t i = 0; i < FontItems.size(); ++i) {
        FontItems[i] = fonts->addAction(QString::fromLatin1(kFormatFonts[i]));
        FontItems[i]->setObjectName(QStringLiteral("FontItem%1").arg(i));
        // The index is captured by value, and the action is looked up when the entry is chosen.
        // One handler serves the whole submenu and reads the font from the entry's text.
        connect(FontItems[i], &QAction::triggered, this, [this, i] { Arial1Click(FontItems[i]); });
    }
    QMenu* sizes = format->addMenu(QStringLiteral("Size"));
    for (size_t i = 0; i < SizeItems.size(); ++i) {
        SizeItems[i] = sizes->addAction(QString::fromLatin1(kFormatSizes[i]));
        SizeItems[i]->setObjectName(QStringLiteral("SizeItem%1").arg(i));
        connect(SizeItems[i], &QAction::triggered, this, [this, i] { N81Click(SizeItems[i]); });
    }
    format->addSeparator();
    Bold1 = MakeAction(this, format, "Bold1", QStringLiteral("Bold"));
    Italic1 = MakeAction(this, format, "Italic1", QStringLiteral("Italic"));
    Underline1 = MakeAction(this, format, "Underline1", QStringLiteral("Underline"));
    format->addSeparator();
    AlignLeft1 = MakeAction(this, format, "AlignLeft1", QStringLiteral("Align Left"));
    AlignCenter1 = MakeAction(this, format, "AlignCenter1", QStringLiteral("Align Center"));
    AlignRight1 = MakeAction(this, format, "AlignRight1", QStringLiteral("Align Right"));
    // setChecked does not emit clicked, so the handler is called by hand after the button is
    // flipped. The buttons stay the one place StyleButtonClick reads the styles from. The lambda
    // is copied into each connection below because this local ends with BuildMenus.
    auto toggle = [this](QToolButton* b) {
        b->setChecked(!b->isChecked());
        StyleButtonClick();
    };
    connect(Bold1, &QAction::triggered, this, [this, toggle] { toggle(ToolButton53); });
    connect(Italic1, &QAction::triggered, this, [this, toggle] { toggle(ToolButton54); });
    connect(Underline1, &QAction::triggered, this, [this, toggle] { toggle(ToolButton55); });
    // click() emits clicked, so the entry runs the button's own lambda, including the Modified
    // mark, and the exclusive group updates the other two buttons.
    connect(AlignLeft1, &QAction::triggered, ToolButton57, &QToolButton::click);
    connect(AlignCenter1, &QAction::triggered, ToolButton58, &QToolButton::click);
    connect(AlignRight1, &QAction::triggered, ToolButton59, &QToolButton::click);

    QMenu* help = MainMenu1->addMenu(QStringLiteral("&Help"));
    CreatingButtons1 = MakeAction(this, help, "CreatingButtons1", QStringLiteral("Creating Buttons"));
    ContentsandIndex1 = MakeAction(this, help, "ContentsandIndex1", QStringLiteral("Contents and Index"),
                                   QKeySequence(Qt::Key_F1));
    connect(CreatingButtons1, &QAction::triggered, this, [this] { ShowHelp(QStringLiteral("cstbtn")); });
    connect(ContentsandIndex1, &QAction::triggered, this, [this] { ShowHelp(QStringLiteral("sorv6vxq")); });
}

// ============================================================================
// Timers, selection, photo toggle

void ButtonStyleDesigner::Timer1Timer() {
    // RedrawCountdown holds the ticks left until a redraw, with -1 for none due. From 2, the first
    // tick makes it 1 and the second makes it 0, which renders. Setting it again before then
    // postpones the redraw, so a burst of edits is drawn once. A 0 put in from elsewhere would
    // step to -1 without drawing, so a request needs at least 1.
    if (RedrawCountdown > -1) {
        --RedrawCountdown;
        if (RedrawCountdown == 0) {
            // Clearing it first means that a tick arriving during the rendering finds nothing due.
            // Clearing it again afterwards drops any countdown started while the rendering ran.
            RedrawCountdown = -1;
            RenderSampleButton();
            RedrawCountdown = -1;
        }
    }
}

// Puts the cursor behind the style name and removes any selection, so that the first key typed
// adds to the name instead of replacing it.
void ButtonStyleDesigner::Timer2Timer() {
    Edit1->setCursorPosition(int(Edit1->text().size()));
    Edit1->deselect();
    Timer2->stop();
}

// Serves all three rows. SelectedFrame, set here, decides which cell loading, pasting, copying and
// saving act on. Numbers outside 1 to 3 are ignored, so a caption name without a usable number
// leaves the choice as it was.
void ButtonStyleDesigner::BtnImg01Click(int n) {
    if (n < 1 || n > 3) return;
    SelectedFrame = n;
    PictureControl* const frames[3] = {BtnImg01, BtnImg02, BtnImg03};
    PictureControl* frame = frames[n - 1];
    // setParent hides a widget in any case, so the show() at the end is required even when the
    // parent does not change.
    Shape1->hide();
    Shape1->setParent(frame->parentWidget());
    // The bar is 40 pixels high and starts 4 above the cell, which leaves an even border around
    // the 32-pixel picture: 4 + 32 + 4 = 40.
    Shape1->move(frame->x() - 4, frame->y() - 4);
    // The bar is filled, so it has to lie behind the pictures and captions of its row or it would
    // cover them.
    Shape1->lower();
    Shape1->show();
    const QColor highlightText = palette().color(QPalette::HighlightedText);
    const QColor windowText = palette().color(QPalette::WindowText);
    for (int i = 1; i <= 3; ++i) {
        if (!FrameLabels[size_t(i)]) continue;
        QPalette p = FrameLabels[size_t(i)]->palette();
        p.setColor(QPalette::WindowText, i == n ? highlightText : windowText);
        FrameLabels[size_t(i)]->setPalette(p);
    }
}

void ButtonStyleDesigner::ToolButton32Click() {
    const bool d = ToolButton32->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label9, Shape3, Shape4, Shape6, MskImg01, MskImg02, MskImg03})
        w->setVisible(d);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Panel12, ToolButton9, ToolButton10, ToolButton11, ToolButton2})
        w->setEnabled(d);
    QPalette p = Panel12->palette();
    p.setColor(QPalette::WindowText, d ? palette().color(QPalette::ButtonText)
                                       : palette().color(QPalette::Disabled, QPalette::WindowText));
    Panel12->setPalette(p);
    // With the masks hidden, the captions move left from x = 100 to x = 60, over the column the
    // masks used. The height of each row stays as it is.
    for (QLabel* l : {lblbtn01, lblbtn02, lblbtn03}) l->move(d ? 100 : 60, l->y());
    Restart();
}

// Handles the two kinds of control BuildClient installed it on: the sample, for the pointer
// entering and leaving, and the row captions, for clicks. For "lblbtn02" the last two characters
// "02" become row 2, so renaming a caption breaks its click.
bool ButtonStyleDesigner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image8) {
        if (event->type() == QEvent::Enter) ShowSample(4);
        if (event->type() == QEvent::Leave) ShowSample(3);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // A row caption: its number is the last two characters of its name.
        for (QLabel* l : {lblbtn01, lblbtn02, lblbtn03})
            if (watched == l) BtnImg01Click(l->objectName().right(2).toInt());
    }
    // Nothing is swallowed above; the event goes on to QDialog's filter whether or not it was
    // used.
    return QDialog::eventFilter(watched, event);
}

// The callers use 3 for the button at rest, 4 with the pointer over it and 5 pressed. Before the
// first rendering the pictures are still null; the number is recorded then, and Image8 keeps what
// it shows.
void ButtonStyleDesigner::ShowSample(int index) {
    ShownSample = index;
    if (!Samples[size_t(index)].isNull()) Image8->SetPicture(Samples[size_t(index)]);
}

// Lets repaints and other waiting events run but leaves mouse and keyboard input in the queue, so
// a click cannot start a second command in the middle of the first. Timers do fire, so a redraw
// that is due can happen inside this call.
void ButtonStyleDesigner::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ============================================================================
// The sample

void ButtonStyleDesigner::CompileBtnSkn() {
    // Frames and masks are passed in row order, default, active, pressed, and OpenButtonFile cuts
    // the strips in the same order. The strips follow the cells only when this runs, so it has to
    // come before any reading of SknImg or SknMsk.
    const SampleButton::Strips strips =
        SampleButton::CompileBtnSkn({BtnImg01->Picture(), BtnImg02->Picture(), BtnImg03->Picture()},
                                    {MskImg01->Picture(), MskImg02->Picture(), MskImg03->Picture()});
    SknImg->SetPicture(strips.Art);
    SknMsk->SetPicture(strips.Mask);
}

// Collects the strips, the photo switch and the text settings into one input and renders the whole
// set of sample pictures at once, so that pointer movement afterwards only swaps finished
// pictures. The strips are rebuilt first, so edits to the cells are in them.
void ButtonStyleDesigner::RenderSampleButton() {
    CompileBtnSkn();
    SampleButton::SampleInputs in;
    in.Art = SknImg->Picture();
    in.Mask = SknMsk->Picture();
    in.Photo = ToolButton32->isChecked();
    in.PhotoBackground = PhotoBackground;
    in.Font = lblBtn->StoredFont();
    in.ShadowColor = lblButtonShd->Color();
    in.ShadowDepth = ShadowDepth;
    in.NudgeLeft = NudgeLeft;
    in.NudgeTop = NudgeTop;
    Samples = SampleButton::RenderSampleButton(in, *TextEngine);
    Image1->SetPicture(Samples[5]);
    Image8->setGeometry(SampleButton::kSampleLeft, SampleButton::kSampleTop, SampleButton::kWidth,
                        SampleButton::kHeight);
    // Each rendering goes back to the picture at rest, even when the pointer is over the sample;
    // the next pointer event changes it.
    ShowSample(3);
}

// ============================================================================
// Text settings

void ButtonStyleDesigner::SetTextAlignment(qint32 Align) {
    // The codes are 0 for left, 1 for right and 2 for centre, which is not the order of the
    // buttons on the bar. Checking a button here does not emit clicked, so this does not call
    // itself through the button.
    lblBtn->SetAlignmentCode(Align);
    if (Align == 0) ToolButton57->setChecked(true);
    if (Align == 1) ToolButton59->setChecked(true);
    if (Align == 2) ToolButton58->setChecked(true);
    Restart();
}

// Which is 1 for the caption and 2 for its shadow; other values just restart the sample. The
// colour comes from the shared Editor::PickedColor, so a caller has to set that first, as
// NewButtonStyle does before each of its two calls.
void ButtonStyleDesigner::ApplyTextColor(qint32 Which) {
    if (Which == 1) {
        lblBtn->SetColor(Editor::PickedColor);
        // Both hooks are needed, one to set the colour in the glyph and one to fetch the glyph
        // afterwards. Without them the button keeps its present face and the colour is still
        // applied.
        if (hooks_.SetBoxColor && hooks_.Glyph) {
            hooks_.SetBoxColor(Editor::PickedColor, 3);
            ToolButton51->setIcon(QPixmap::fromImage(hooks_.Glyph(43)));
        }
    } else if (Which == 2) {
        // Applying a shadow colour raises a depth of 0 to 1; a larger depth, such as 3, is kept.
        if (ShadowDepth == 0) ShadowDepth = 1;
        lblButtonShd->SetColor(Editor::PickedColor);
        if (hooks_.SetBoxColor && hooks_.Glyph) {
            hooks_.SetBoxColor(Editor::PickedColor, 4);
            ToolButton61->setIcon(QPixmap::fromImage(hooks_.Glyph(44)));
        }
    }
    Restart();
}

void ButtonStyleDesigner::cmbTB000Change() {
    TextBoxes->CommitName();
}

void ButtonStyleDesigner::cmbTB001Change() {
    TextBoxes->CommitSize();
}

// Brings a name or size that is still being typed into the caption's font. Saving and the question
// about unsaved changes call it first, since otherwise they would work with the font from before
// the typing.
void ButtonStyleDesigner::CommitTypedFormats() {
    TextBoxes->CommitTyped();
}

// Serves all three style buttons and reads each of them, so it needs no sender. Starting from a
// copy of the stored font keeps the name and size.
void ButtonStyleDesigner::StyleButtonClick() {
    FontInfo f = lblBtn->StoredFont();
    f.Bold = ToolButton53->isChecked();
    f.Italic = ToolButton54->isChecked();
    f.Underline = ToolButton55->isChecked();
    lblBtn->SetFontFace(f);
    Restart();
    Modified = 1;
}

// The four buttons call it with one pixel at a time, negative to the left and up. From the start
// values 14 and -1, one click on Nudge Text Left gives 13 and -1.
void ButtonStyleDesigner::Nudge(int dx, int dy) {
    NudgeLeft += dx;
    NudgeTop += dy;
    Restart();
    Modified = 1;
}

// The font comes from the entry's text, so the texts in kFormatFonts have to match those in the
// name box. Any "&" that marks a shortcut letter is removed before the comparison.
void ButtonStyleDesigner::Arial1Click(QAction* item) {
    QString name = item->text();
    name.remove(QLatin1Char('&'));
    for (int i = 0; i < 13 && i < cmbTB000->count(); ++i) {
        if (cmbTB000->itemText(i) == name) {
            cmbTB000->setCurrentIndex(i);
            break;
        }
    }
    // Choosing an entry in code does not emit activated, so the commit is called here directly.
    cmbTB000Change();
}

void ButtonStyleDesigner::N81Click(QAction* item) {
    QString size = item->text();
    size.remove(QLatin1Char('&'));
    // Going through a number leaves plain digits: "&12" is first stripped to "12", becomes 12 and
    // is written back as "12". The menu's sizes, 8 to 18, all lie inside the box's list of 4 to
    // 72.
    cmbTB001->setCurrentText(QString::number(size.toInt()));
    cmbTB001Change();
}

// ============================================================================
// Colours and shadow depth

void ButtonStyleDesigner::ToolButton51Click() {
    Editor::PickerTarget target;
    target.GuardWith(this);
    target.SetTextColor = [this](quint32 c) {
        // The comparison has to come before SetColor, or the two would always be equal. Picking
        // the colour the text already has does not mark the style as changed. The sample is drawn
        // at once here, without the countdown.
        if (lblBtn->Color() != c) Modified = 1;
        lblBtn->SetColor(c);
        RenderSampleButton();
    };
    // The three openers pass different target codes: -2 for the text colour, -3 for the shadow
    // colour and -4 for the shadow depth.
    Editor::OpenColorPicker(ToolButton51, -2, lblBtn->Color(), target);
}

void ButtonStyleDesigner::ToolButton61Click() {
    Editor::PickerTarget target;
    target.GuardWith(this);
    target.SetShadowColor = [this](quint32 c) {
        // As with the text colour, the old value is compared before it is replaced, so choosing
        // the same shadow colour again is no change.
        if (lblButtonShd->Color() != c) Modified = 1;
        lblButtonShd->SetColor(c);
        RenderSampleButton();
    };
    Editor::OpenColorPicker(ToolButton61, -3, lblButtonShd->Color(), target);
}

void ButtonStyleDesigner::ToolButton62Click() {
    Editor::PickerTarget target;
    target.GuardWith(this);
    // The depth is handed over as a function, so a call gets the value of that moment and not the
    // one from when the picker was opened.
    target.ShadowDepth = [this] { return ShadowDepth; };
    target.SetShadowDepth = [this](qint32 depth) {
        if (ShadowDepth != depth) Modified = 1;
        ShadowDepth = depth;
        // Waits five ticks of 10 ms, about 50 ms, instead of drawing at once. Each further change
        // sets it back to 5, so running quickly through several depths ends in one redraw.
        RedrawCountdown = 5;
    };
    Editor::OpenShadowDepthPicker(ToolButton62, -4, target);
}

// ============================================================================
// Pictures of the frames and masks

PictureControl* ButtonStyleDesigner::SelectedCell(bool IsMask) const {
    // A mask lies three slots after its frame: with row 2 chosen, slot 2 is the frame and slot 5
    // the mask. The clamp keeps the result within slots 1 to 6, so the null slot 0 and Image1 in
    // slot 7 cannot be returned.
    const int n = std::clamp(SelectedFrame, 1, 3);
    return FrameImages[size_t(n + (IsMask ? 3 : 0))];
}

bool ButtonStyleDesigner::HasImage(const QImage& Picture) {
    return !Picture.isNull() && Picture.width() > 0 && Picture.height() > 0;
}

// The common end of loading and pasting. The picture is brought to RGB32, scaled to the cell size
// and put into the cell chosen by SelectedFrame and IsMask. It expects a picture that was read
// successfully; both callers return earlier when there is none.
void ButtonStyleDesigner::PutPicture(const QImage& picture, bool IsMask) {
    const QImage B = Rgb32(picture);
    QImage R;
    if (Editor::FastScaling)
        CoreGraphics::ResizeBitmap(B, R, SampleButton::kCell, SampleButton::kCell, true);
    else
        CoreGraphics::SmoothResize(B, R, SampleButton::kCell, SampleButton::kCell, true);
    // Masks lose their colour here. Doing it after the scaling means that just the small cell
    // picture has to be converted.
    if (IsMask) CoreGraphics::GrayscaleBitmap(R);
    SelectedCell(IsMask)->SetPicture(R);
    // The cell is repainted before the sample is scheduled, so the new picture appears first.
    ProcessMessages();
    Restart();
    Modified = 1;
}

// PictureChoice::Choose gets the dialog request and two functions, one that reads the chosen file
// and one that explains a refusal. The cell is touched only after a picture has come back, so each
// other way out leaves the style as it was.
void ButtonStyleDesigner::LoadButtonImage(bool IsMask) {
    Platform::FileDialogRequest request;
    request.kind = Platform::FileDialogRequest::Open;
    request.title = QStringLiteral("Open Image...");
    request.filter = QStringLiteral("All Images (*.bmp;*.jpg;*.jpeg)|*.bmp;*.jpg;*.jpeg");
    request.initialDir = LastImageDir;
    request.pathMustExist = true;
    // Cancelled, not found or refused: the cell keeps its picture and the
    // style is not marked.
    const std::optional<PictureChoice::Picture> chosen = PictureChoice::Choose(
        this, request,
        [this](const QString& path, QImage& picture, QString& why) {
            // A missing file returns false without a reason. The second function looks for the
            // file again and, when it is not there, shows the message for that case instead of
            // quoting `why`.
            const QFileInfo info(path);
            if (!info.exists()) return false;
            // The folder is remembered before the picture is read, so the next dialog starts there
            // even if this file is refused.
            LastImageDir = QDir::toNativeSeparators(info.absolutePath());
            return ReadPicture(path, picture, why);
        },
        [](const QString& path, const QString& why) {
            if (!QFileInfo::exists(path))
                ShowMessageDlg(QStringLiteral("The image \"") + path +
                                   QStringLiteral("\" could no be found."),
                               Utils::mtInformation, Utils::mbOK, AppTitle);
            else
                ShowMessageDlg(QStringLiteral("The image \"") + path + QStringLiteral("\" was not loaded: ") +
                                   why + QStringLiteral("."),
                               Utils::mtWarning, Utils::mbOK, AppTitle);
        });
    if (!chosen) return;
    // Image2 keeps the picture as it was read, while the cell gets the scaled copy.
    Image2->SetPicture(chosen->picture);
    PutPicture(chosen->picture, IsMask);
}

// Takes one of two ways: encoded file bytes are decoded like a file, and without such bytes the
// clipboard's picture object is used. Both end in the same status, so the size limit holds for
// either. A clipboard without a picture is left alone without a message.
void ButtonStyleDesigner::PasteImage(bool IsMask) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasImage()) return;
    QImage picture;
    PictureReader::Status status = PictureReader::Status::Ok;
    const QByteArray bytes = PictureFileBytes(*data);
    if (!bytes.isEmpty()) {
        // Another program's picture: read as a file is, so that one cut short is refused.
        QBuffer buffer;
        // QBuffer accepts new data only while it is closed, so setData has to come before open.
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        status =
            PictureReader::ReadWhole(buffer, picture, {}, QSize(SampleButton::kCell, SampleButton::kCell));
    } else {
        picture = qvariant_cast<QImage>(data->imageData());
        if (picture.isNull()) return;
        // The width is widened to 64 bits before the multiplication: 50000 x 50000 is
        // 2,500,000,000, more than a 32-bit int can hold, and an overflowed product could slip
        // under the limit.
        if (qint64(picture.width()) * picture.height() > JpegDecode::kMaxDecodePixels)
            status = PictureReader::Status::TooLarge;
    }
    if (status == PictureReader::Status::TooLarge) {
        ShowMessageDlg(
            QStringLiteral(
                "The picture on the clipboard has more than 64 megapixels, or as a progressive JPEG "
                "needs more memory than that to decode, and was not pasted."),
            Utils::mtWarning, Utils::mbOK, AppTitle);
        return;
    }
    if (status != PictureReader::Status::Ok) {
        ShowMessageDlg(QStringLiteral("The picture on the clipboard was not pasted: ") +
                           PictureRefusal(status) + QStringLiteral("."),
                       Utils::mtWarning, Utils::mbOK, AppTitle);
        return;
    }
    PutPicture(picture, IsMask);
}

void ButtonStyleDesigner::CopyImage(bool IsMask) {
    const QImage& picture = SelectedCell(IsMask)->Picture();
    // This is checked before the clipboard is cleared, so a copy with nothing to copy does not
    // cost the user what was there.
    if (!HasImage(picture)) {
        ShowMessageDlg(QStringLiteral("No image to copy."), Utils::mtInformation, Utils::mbOK, AppTitle);
        return;
    }
    QGuiApplication::clipboard()->clear();
    // The deep copy gives the clipboard pixels of its own, independent of the cell, which may be
    // repainted or replaced later.
    QGuiApplication::clipboard()->setImage(picture.copy());
}

void ButtonStyleDesigner::ToolButton15Click() {
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setImage(Image9->Picture().copy());
    ShowMessageDlg(
        QStringLiteral("The button map, showing the cut points, has been placed in the clipboard."),
        Utils::mtInformation, Utils::mbOK, AppTitle);
}

void ButtonStyleDesigner::SaveImage(bool IsMask) {
    // Copied before the dialog opens, so what is saved is the cell as it was when the command was
    // given.
    const QImage picture = SelectedCell(IsMask)->Picture().copy();
    Platform::FileDialogRequest request;
    request.kind = Platform::FileDialogRequest::Save;
    request.title = QStringLiteral("Save Image As...");
    request.filter = QStringLiteral("Bitmaps (*.bmp)|*.bmp");
    request.overwritePrompt = true;
    request.pathMustExist = true;
    request.noReadOnly = true;
    const std::optional<QString> chosen = Platform::fileDialog().show(this, request);
    if (!chosen || chosen->isEmpty()) return;
    const QString name = WithExtension(*chosen, QStringLiteral(".bmp"));
    // This asks about the final name, which can differ from the one the dialog knew: "logo.png"
    // chosen in the dialog is written as "logo.bmp". No and Cancel both end the save without a
    // message.
    if (QFileInfo::exists(name)) {
        const int answer = ShowMessageDlg(QStringLiteral("Are you sure you wish to overwrite the existing ") +
                                              name + QStringLiteral(" image?"),
                                          Utils::mtWarning, Utils::mbYesNoCancel, AppTitle);
        if (answer != Utils::mrYes) return;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QString why;
    // The bitmap is encoded in memory first, so an encoding error is found before the file is
    // touched. The tests stop at the first failure, which leaves `why` empty when the encoding
    // failed; the message then goes out without a reason.
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "BMP") ||
        !SafeFile::WriteWhole(name, bytes, &why))
        ShowMessageDlg(QStringLiteral("The image could not be saved to ") + name + QStringLiteral(".") +
                           (why.isEmpty() ? QString() : QStringLiteral("\r\r") + why),
                       Utils::mtError, Utils::mbOK, AppTitle);
}

// ============================================================================
// New, open, save

void ButtonStyleDesigner::NewButtonStyle() {
    // The default frames.
    for (int i = 1; i <= 7; ++i) FrameImages[size_t(i)]->SetPicture(DefaultFrames[size_t(i)]);
    // No file.
    HasFile = 0;
    // An empty FileName is what makes SaveStyle ask for a name. Without this, saving the new style
    // would go to the file of the previous one.
    FileName.clear();
    Folder.clear();
    // The first font, size 9.
    FontInfo f = lblBtn->StoredFont();
    // The boxes are set first and the font is read back from them, so the bar and the caption
    // agree. All changes gather in the copy `f` and reach the caption in one SetFontFace call
    // below.
    cmbTB000->setCurrentIndex(0);
    f.Name = cmbTB000->currentText();
    cmbTB001->setCurrentIndex(5);
    f.Size = cmbTB001->currentText().toInt();
    // Text place and style of a new style.
    NudgeLeft = 14;
    NudgeTop = -1;
    f.Bold = true;
    f.Italic = false;
    f.Underline = false;
    lblBtn->SetFontFace(f);
    SetTextAlignment(2);
    ToolButton53->setChecked(true);
    ToolButton54->setChecked(false);
    ToolButton55->setChecked(false);
    // Black text, yellow shadow one pixel deep.
    Editor::PickedColor = 0;
    // ApplyTextColor reads PickedColor, so the variable is set before each of the two calls.
    // Afterwards it still holds the shadow's colour.
    ApplyTextColor(1);
    ShadowDepth = 1;
    Editor::PickedColor = 65535;
    ApplyTextColor(2);
    // Cleared last, so that nothing called above can leave a new style marked as changed.
    Modified = 0;
}

// False tells the caller to stop: new, open and close all return at once and leave the style as it
// is. The commit comes first because it can itself raise Modified, which the next line reads.
bool ButtonStyleDesigner::AskToSave() {
    // A name or size still being typed counts as what the author sees.
    CommitTypedFormats();
    return SaveFlow::MayDiscardChanges(Modified != 0, FileName, [this] { return SaveStyle(); });
}

SaveFlow::Result ButtonStyleDesigner::SaveStyle() {
    // A style with a name of its own is saved to it; a new one asks for one.
    if (FileName.isEmpty()) return SaveAs1Click();
    return SaveButtonFile(FileName, Folder);
}

void ButtonStyleDesigner::ToolButton16Click() {
    if (!AskToSave()) return;
    NewButtonStyle();
}

// Closing a style means starting a new one, with the same question about unsaved changes.
void ButtonStyleDesigner::CloseMenu1Click() {
    ToolButton16Click();
}

void ButtonStyleDesigner::ToolButton13Click() {
    // Unsaved changes are asked about first.
    if (!AskToSave()) return;
    // The open dialog, in the designer's folder.
    Platform::FileDialogRequest request;
    request.kind = Platform::FileDialogRequest::Open;
    request.title = QStringLiteral("Open Button File...");
    request.filter = QStringLiteral("Quorlin Studio Button (*.qstbtn)|*.QSTBTN");
    request.initialDir = ButtonsFolder();
    request.pathMustExist = true;
    const std::optional<QString> chosen = Platform::fileDialog().show(this, request);
    if (!chosen || chosen->isEmpty()) return;
    // The "Loading Button..." note.
    QPointer<StatusToast> toast = new StatusToast(this);
    toast->SetText(QStringLiteral("Loading Button..."));
    toast->show();
    // Gives the note a chance to be painted before the file is read, which keeps this thread busy.
    ProcessMessages();
    // An existing file is opened.
    const QFileInfo info(*chosen);
    if (info.exists()) {
        // The name and folder are passed apart, the folder with a closing separator. On Windows
        // "C:/Buttons/blue.qstbtn" becomes "blue.qstbtn" and "C:\Buttons\".
        OpenButtonFile(info.fileName(), QDir::toNativeSeparators(info.absolutePath()) + QDir::separator());
        // Opening the file processes events, during which the note may be deleted. The QPointer is
        // null then, and the text change is skipped.
        if (toast) {
            toast->SetText(QStringLiteral("Button Loaded."));
            toast->SetInterval(600);
        }
        Restart();
    } else {
        ShowMessageDlg(QStringLiteral("The button \"") + *chosen + QStringLiteral("\" could no be found."),
                       Utils::mtInformation, Utils::mbOK, AppTitle);
    }
}

void ButtonStyleDesigner::ToolButton14Click() {
    SaveStyle();
}

// Asks for a name, points the style at it and saves. The result tells SaveStyle and the save
// question whether the style is on disk; leaving the dialog counts as Cancelled, not as Failed.
SaveFlow::Result ButtonStyleDesigner::SaveAs1Click() {
    CommitTypedFormats();
    // The save dialog, in the designer's folder.
    Platform::FileDialogRequest request;
    request.kind = Platform::FileDialogRequest::Save;
    request.title = QStringLiteral("Save Button File...");
    request.filter = QStringLiteral("Quorlin Buttons (*.qstbtn)|*.QSTBTN");
    request.initialDir = ButtonsFolder();
    request.overwritePrompt = true;
    request.pathMustExist = true;
    request.noReadOnly = true;
    const std::optional<QString> chosen = Platform::fileDialog().show(this, request);
    if (!chosen || chosen->isEmpty()) return SaveFlow::Result::Cancelled;
    // The name gets the style file's extension.
    DebugMsg(*chosen);
    DebugMsg(chosen->right(7));
    // "blue" becomes "blue.qstbtn", and so does "blue.QSTBTN", because the ending is compared
    // exactly. The path can therefore name a file the dialog did not ask about.
    const QString path = WithExtension(*chosen, QStringLiteral(".qstbtn"));
    // The dialog asked about the name it was given, not about this one.
    if (!SaveFlow::MayReplace(*chosen, path)) return SaveFlow::Result::Cancelled;
    // A save that fails leaves the style named after the file it came from.
    const QString oldName = FileName, oldFolder = Folder, oldMenuDir = Editor::LastMenuDir;
    const QFileInfo info(path);
    // The new name, folder and last directory are set before the save and put back below if it
    // does not succeed.
    FileName = info.fileName();
    Folder = QDir::toNativeSeparators(info.absolutePath());
    // A root such as "C:\" already ends in a separator and must not get a second one. The
    // separator is needed because SaveButtonFile joins folder and name directly in its message.
    if (!Folder.endsWith(QDir::separator())) Folder += QDir::separator();
    Editor::LastMenuDir = Folder;
    // A failed save names the style as before.
    const SaveFlow::Result result = SaveButtonFile(FileName, Folder);
    // Covers both a cancelled and a failed save, so a later plain save goes to the earlier file,
    // or asks for a name if there was none.
    if (result != SaveFlow::Result::Saved) {
        FileName = oldName;
        Folder = oldFolder;
        Editor::LastMenuDir = oldMenuDir;
    }
    return result;
}

// Both ways of saving end here. The parameters hide the members of the same name, so the members
// are written through `this->`. Modified and the file name change only after the file has been
// written; the other ways out leave them alone.
SaveFlow::Result ButtonStyleDesigner::SaveButtonFile(const QString& FileName, const QString& Folder) {
    CommitTypedFormats();
    // A name the file cannot hold is named before anything is written.
    if (!AnsiCodePage::CanHold(Edit1->text()) &&
        !SaveFlow::MaySaveLossy({QStringLiteral("the button style's name")}))
        return SaveFlow::Result::Cancelled;
    // Saving outside the designer's folder shows a tip when there is an owner and a tip routine;
    // the save goes on in either case.
    if (!ButtonStyleFile::IsSaveFolder(Folder) && owner_ && Editor::ShowTip) Editor::ShowTip(17);
    // The sample's strips match the cells after a redraw; build them now so
    // that what is saved is what the cells hold.
    CompileBtnSkn();
    ButtonStyleFile::ButtonStyle style;
    // The style is gathered from the controls at this moment. A new setting has to be added here
    // and in both halves of OpenButtonFile, or it will not survive saving and opening again.
    style.StyleName = Edit1->text();
    style.Animation = ComboBox3->currentIndex();
    style.Font = lblBtn->StoredFont();
    style.ShadowDepth = ShadowDepth;
    style.ShadowColor = lblButtonShd->Color();
    style.PhotoStyle = ToolButton32->isChecked() ? 1 : 0;
    style.SkinPic = SknImg->Picture();
    style.MaskPic = SknMsk->Picture();
    switch (ButtonStyleFile::SaveButtonFile(FileName, Folder, style)) {
    case ButtonStyleFile::SaveResult::Saved:
        // The style now has this file: the next save and the save question
        // write to it without asking for a name.
        this->FileName = FileName;
        // When SaveAs1Click or SaveStyle calls, the parameters refer to these very members. Each
        // is then assigned to itself, which QString allows.
        this->Folder = Folder;
        HasFile = 1;
        Modified = 0;
        return SaveFlow::Result::Saved;
    case ButtonStyleFile::SaveResult::Cancelled: {
        // The note belongs to the dialog, so it is freed with the dialog at the latest.
        auto* toast = new StatusToast(this);
        toast->SetText(QStringLiteral("Save cancelled..."));
        toast->SetInterval(600);
        toast->show();
        return SaveFlow::Result::Cancelled;
    }
    case ButtonStyleFile::SaveResult::Failed:
        ShowMessageDlg(QStringLiteral("The button style could not be saved to ") + Folder + FileName +
                           QStringLiteral("."),
                       Utils::mtError, Utils::mbOK, AppTitle);
        return SaveFlow::Result::Failed;
    }
    // Reached only for a value outside the three cases, which counts as a failure so that no
    // caller takes the style for saved.
    return SaveFlow::Result::Failed;
}

// Fills a style with the window's present settings, lets ButtonStyleFile change it and then
// spreads the result over the controls. A field the reader does not touch thus keeps its current
// setting.
void ButtonStyleDesigner::OpenButtonFile(const QString& FileName, const QString& Folder) {
    ButtonStyleFile::ButtonStyle style;
    style.StyleName = Edit1->text();
    style.Animation = ComboBox3->currentIndex();
    style.Font = lblBtn->StoredFont();
    style.ShadowDepth = ShadowDepth;
    style.ShadowColor = lblButtonShd->Color();
    style.PhotoStyle = ToolButton32->isChecked() ? 1 : 0;
    const ButtonStyleFile::OpenResult result = ButtonStyleFile::OpenButtonFile(FileName, Folder, style);
    // No control has been changed up to here, so a file that cannot be opened leaves the style,
    // its file name and Modified as they were.
    if (result == ButtonStyleFile::OpenResult::NotOpened) return;

    // Name and animation.
    Edit1->setText(style.StyleName);
    // An animation number outside the list selects no entry. With N entries, 0 to N - 1 are taken
    // as they are, and N or a negative number gives -1.
    ComboBox3->setCurrentIndex(style.Animation >= 0 && style.Animation < ComboBox3->count() ? style.Animation
                                                                                            : -1);
    // Font, alignment, shadow and the photo switch.
    TextBoxes->Show(style.Font.Name, style.Font.Size);
    lblBtn->SetFontInfo(style.Font);
    // Setting the buttons in code does not emit clicked, so StyleButtonClick does not run halfway
    // through and write a partly updated font back.
    ToolButton53->setChecked(style.Font.Bold);
    ToolButton54->setChecked(style.Font.Italic);
    ToolButton55->setChecked(style.Font.Underline);
    if (style.Font.Alignment == 0) ToolButton57->setChecked(true);
    if (style.Font.Alignment == 1) ToolButton59->setChecked(true);
    if (style.Font.Alignment == 2) ToolButton58->setChecked(true);
    ShadowDepth = style.ShadowDepth;
    lblButtonShd->SetColor(style.ShadowColor);
    ToolButton32->setChecked(style.PhotoStyle != 0);
    // The strips cut into the six cells; a strip that could not be read
    // leaves its cells as they were.
    auto cut = [](const QImage& strip, PictureControl* cell, int s) {
        if (strip.isNull()) return;
        QImage piece(SampleButton::kCell, SampleButton::kCell, QImage::Format_RGB32);
        // A new QImage has undefined pixels. Filling it first gives any part that the copy does
        // not reach a defined value.
        piece.fill(0);
        // Cell s is the 32-pixel square that starts at x = 32 * s, so the three come from 0 to 32,
        // 32 to 64 and 64 to 96. The rectangle takes left, top, right and bottom, not a width.
        CoreGraphics::StretchCopy(piece, CoreGraphics::Rect(0, 0, 32, 32), strip,
                                  CoreGraphics::Rect(32 * s, 0, 32 * s + 32, 32));
        cell->SetPicture(piece);
    };
    if (!style.SkinPic.isNull()) SknImg->SetPicture(style.SkinPic);
    if (!style.MaskPic.isNull()) SknMsk->SetPicture(style.MaskPic);
    for (int s = 0; s < 3; ++s) {
        // For s = 0 to 2 the frames go to slots 1 to 3 and the masks to slots 4 to 6 of
        // FrameImages.
        cut(style.SkinPic, FrameImages[size_t(s) + 1], s);
        cut(style.MaskPic, FrameImages[size_t(s) + 4], s);
    }
    // An opened file names the style, unchanged.
    if (result == ButtonStyleFile::OpenResult::Opened) {
        // Only a result of Opened ties the style to the file. Any other result that gets this far
        // has filled the controls, while the file name, folder and Modified keep their earlier
        // values.
        this->FileName = FileName;
        this->Folder = Folder;
        HasFile = 1;
        Modified = 0;
    }
    // Events queued meanwhile run; the sample starts again.
    ProcessMessages();
    // Comes after the waiting events, so a redraw that was already due does not use up this one.
    Restart();
}

// ============================================================================
// Help and closing

void ButtonStyleDesigner::ShowHelp(const QString& topic) {
    // Without a help routine the request does nothing.
    if (Editor::ShowHelpTopic) Editor::ShowHelpTopic(this, topic);
}

// QDialog calls this for Esc and when a visible dialog is closed, which makes it the one place for
// the question about unsaved changes. Returning without the base call keeps the window open.
void ButtonStyleDesigner::reject() {
    // "&Close", the close box and Esc all end here; the save prompt may keep
    // the window open.
    if (!AskToSave()) return;
    // Stopped only after the user has agreed to close; a window that stays open needs the timer
    // for its redraws.
    Timer1->stop();
    QDialog::reject();
}

// Blocks until the designer is closed, because exec runs its own event loop. The window is a local
// object and is destroyed on return, so nothing may keep a pointer to it.
void Editor::OpenButtonStyleDesigner(QWidget& owner, const DesignerHooks& hooks, const QString& fileToOpen) {
    ButtonStyleDesigner designer(&owner, hooks);
    if (!fileToOpen.isEmpty()) {
        const QFileInfo info(fileToOpen);
        // The file is loaded before exec, so the window comes up with the style already in its
        // controls. A file that cannot be opened still leaves the designer usable with a new
        // style.
        designer.OpenButtonFile(info.fileName(),
                                QDir::toNativeSeparators(info.absolutePath()) + QDir::separator());
    }
    designer.exec();
}
