// The editor's main window: its controls, its creation (FormCreate with every
// default), the deferred start-up, the redraw countdown and the closing. The
// renderer side (CreateSkin, ColorSkin, FadeMask) and the style application
// live in StyleSelection.cpp, the document routines in DocumentCommands.cpp; each
// other area of the window has a file of its own (see docs/architecture.md).
#include "editor/window/MainWindow.h"

#include "editor/designer/ButtonStyleDesigner.h"
#include "editor/files/ButtonStyleFile.h"

#include "menudoc/ButtonAnimation.h"

#include "editor/render/CoreGraphics.h"
#include "editor/dialogs/FontList.h"
#include "editor/dialogs/HelpViewer.h"
#include "editor/shared/Icons.h"
#include "editor/window/Palettes.h"
#include "editor/shared/WidgetMakers.h"
#include "menudoc/FontMap.h"
#include "menudoc/Utils.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindowStateChangeEvent>
#include <algorithm>

using Utils::AppPath;
using Utils::AppTitle;
using namespace Editor;

namespace Editor {

void ResetEditorGlobals() {
    Form1 = nullptr;
    PalHeight = {};
    PalState = {};
    LastMenuDir.clear();
    for (QString& s : MenuPaths) s.clear();
    FastScaling = true;
    EditorBusy = 0;
    ColorTarget = 0;
    PickedColor = 0;
    TipDismissed = {};
    GradientSaturation = 100;
    CustomColors = {};
    MenuFileName.clear();
    SplashDone = false;
    CopyStyleIndex = 0;
    DlgResult = 0;
    SecondFolder.clear();
    StoredFlag = true;
    BoxLeft = 0;
    BoxTop = 0;
    BoxWidth = 640;
    BoxHeight = 360;
    CurrentTip = 0;
    ShowColorPicker = nullptr;
    ShowTip = nullptr;
}

} // namespace Editor

namespace {

// Open heights of the five palettes (container height with the title bar).
constexpr int kPaletteHeights[6] = {0, 253, 260, 373, 333, 381};
constexpr int kPaletteWidth = 217;
constexpr int kClosedPaletteHeight = 21;

const char* const kPaletteCaptions[6] = {"",           "Menu Description",  "Display Position",
                                         "Menu Style", "Custom Properties", "Button Properties"};
const char* const kViewCaptions[6] = {
    "", "Menu &Description", "Display &Position", "Menu &Style", "&Custom Properties", "&Button Properties"};

// The eleven display positions: place within the palette and name.
struct PositionOption {
    int Left, Top;
    const char* Name;
};
constexpr PositionOption kPositions[11] = {
    {101, 108, "Middle of Screen"},  {22, 54, "Top Left Corner"},       {178, 54, "Top Right Corner"},
    {22, 160, "Bottom Left Corner"}, {178, 160, "Bottom Right Corner"}, {58, 77, "Middle Top Left"},
    {140, 77, "Middle Top Right"},   {58, 132, "Middle Bottom Left"},   {140, 132, "Middle Bottom Right"},
    {87, 77, "Upper Middle Left"},   {114, 77, "Upper Middle Right"}};

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w = 0) {
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(QString::fromLatin1(name));
    l->move(x, y);
    if (w > 0)
        l->resize(w, l->sizeHint().height());
    else
        l->adjustSize();
    return l;
}

// Left and Right on a value bar. A horizontal scroll bar takes them as a
// scrolled view's bar does (Right shows more of the right side by lowering
// the value), so the thumb would move against the arrow; here each arrow
// moves the value and the thumb the way it points.
class ArrowsAlongTheBar final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Left && key != Qt::Key_Right) return false;
        auto* bar = static_cast<QScrollBar*>(watched);
        const bool up = (key == Qt::Key_Right) != bar->isRightToLeft();
        bar->triggerAction(up ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
        return true;
    }
};

QScrollBar* MakeBar(QWidget* parent, const char* name, int min, int max, int largeStep, int value, int x,
                    int y) {
    auto* s = new QScrollBar(Qt::Horizontal, parent);
    s->installEventFilter(new ArrowsAlongTheBar(s));
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(min, max);
    s->setPageStep(largeStep);
    s->setSingleStep(1);
    s->setValue(value);
    s->setGeometry(x, y, 160, 16);
    return s;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& text, int x, int y, bool checked) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(checked);
    c->move(x, y);
    c->adjustSize();
    return c;
}

// The screen picture of the Display Position palette.
QImage ScreenArt() {
    QImage img(196, 150, QImage::Format_RGB32);
    img.fill(qRgb(212, 208, 200));
    QPainter p(&img);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(QColor(58, 110, 165));
    p.drawRoundedRect(0, 0, 195, 135, 4, 4);
    p.setBrush(QColor(128, 128, 128));
    p.drawRect(80, 136, 36, 8);
    p.drawRect(60, 144, 76, 5);
    p.end();
    return img;
}

} // namespace

// ============================================================================
// Construction

MainWindow::MainWindow(const QString& menuArgument, QWidget* parent)
    : QMainWindow(parent), MenuArgument(menuArgument) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quorlin Studio Menu Editor"));
    setMinimumSize(600, 400);
    // Maximised. Its normal size fills the screen's work area but for room for
    // a window manager's frame and title bar, so the window restored from
    // maximised keeps its title bar on the screen, and it is nearly as large
    // where no window manager honours the maximised state.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const int side = fontMetrics().height() / 2 + 4;
        const int title = 2 * fontMetrics().height() + 8;
        setGeometry(s->availableGeometry().adjusted(side, title, -side, -side));
    }
    setWindowState(Qt::WindowMaximized);
    TextEngine = std::make_unique<SkinText::QtTextEngine>();

    BuildMenus();
    BuildToolBars();

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlCentral"));
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildPalettes();
    BuildSurface();
    layout->addWidget(ScrollBox2);
    layout->addWidget(ScrollBox1, 1);
    setCentralWidget(central);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &MainWindow::Timer1Timer);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setSingleShot(true);
    connect(Timer3, &QTimer::timeout, this, &MainWindow::Timer3Timer);

    // Handlers of this window's own parts. Check box handlers of other parts
    // are to be connected to toggled(), which fires on programmatic changes
    // as well, so that code checking a box runs its handler as a click would.
    connect(ComboBox1, &QComboBox::activated, this, [this](int) { ComboBox1Select(); });
    connect(imgTitleSel, &PictureControl::clicked, this, &MainWindow::imgTitleSelClick);
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString&) { Edit1Change(); });
    connect(Memo1, &QPlainTextEdit::textChanged, this, &MainWindow::Memo1Change);
    connect(Button1, &QPushButton::clicked, this, &MainWindow::Button1Click);
    StoredTitle = Edit1->text();
    StoredText = MemoText(Memo1);
    // Leaving a text field closes its typing step.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (old && old == TypingField) EndTypingStep();
    });

    FormCreate();
}

MainWindow::~MainWindow() {
    if (Form1 == this) Form1 = nullptr;
    // Freeing the children moves the focus, and the application's focus
    // signal would reach a window already half gone.
    disconnect(qApp, nullptr, this, nullptr);
    // Freeing the children moves the focus out of a font box, which would
    // commit its text into a window already half gone.
    if (TextBoxes) TextBoxes->Detach();
}

void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    New1 = MakeAction(this, file, "New1", QStringLiteral("New"), QKeySequence(QStringLiteral("Ctrl+N")));
    Open1 =
        MakeAction(this, file, "Open1", QStringLiteral("&Open..."), QKeySequence(QStringLiteral("Ctrl+O")));
    Save1 = MakeAction(this, file, "Save1", QStringLiteral("&Save"), QKeySequence(QStringLiteral("Ctrl+S")));
    SaveAs1 = MakeAction(this, file, "SaveAs1", QStringLiteral("Save &As..."),
                         QKeySequence(QStringLiteral("Ctrl+A")));
    file->addSeparator();
    CreateAutorunEXE1 = MakeAction(this, file, "CreateAutorunEXE1", QStringLiteral("Create Autorun Program..."),
                                   QKeySequence(QStringLiteral("Ctrl+E")));
    file->addSeparator();
    for (int i = 0; i < 20; ++i) {
        const QByteArray name = QStringLiteral("mnuMenuName%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1();
        MenuNameItems[i] =
            MakeAction(this, file, name.constData(), i == 0 ? QStringLiteral("No menus found") : QString());
        // As for a folder without menus until the list is filled.
        if (i == 0)
            MenuNameItems[i]->setEnabled(false);
        else
            MenuNameItems[i]->setVisible(false);
    }
    file->addSeparator();
    Exit1 = MakeAction(this, file, "Exit1", QStringLiteral("E&xit"));

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit5"));
    Undo1 = MakeAction(this, edit, "Undo1", QStringLiteral("&Undo"));
    Redo1 = MakeAction(this, edit, "Redo1", QStringLiteral("&Redo"));
    edit->addSeparator();
    Cut1 = MakeAction(this, edit, "Cut1", QStringLiteral("Cu&t"), QKeySequence(QStringLiteral("Ctrl+X")));
    Copy1 = MakeAction(this, edit, "Copy1", QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+C")));
    Paste1 =
        MakeAction(this, edit, "Paste1", QStringLiteral("&Paste"), QKeySequence(QStringLiteral("Ctrl+V")));
    edit->addSeparator();
    AddButton1 = MakeAction(this, edit, "AddButton1", QStringLiteral("&Add Button"),
                            QKeySequence(QStringLiteral("Ctrl+B")));
    Delete1 = MakeAction(this, edit, "Delete1", QStringLiteral("&Delete Button"),
                         QKeySequence(QStringLiteral("Ctrl+Del")));

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("View1"));
    for (int n = 1; n <= 5; ++n) {
        const QByteArray name = QStringLiteral("View%1").arg(n, 3, 10, QLatin1Char('0')).toLatin1();
        ViewItems[n] = MakeAction(this, view, name.constData(), QString::fromLatin1(kViewCaptions[n]),
                                  QKeySequence(QStringLiteral("Ctrl+F%1").arg(n)));
        ViewItems[n]->setCheckable(true);
    }

    QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("Tools1"));
    HighQualityPhotoScaling1 =
        MakeAction(this, tools, "HighQualityPhotoScaling1", QStringLiteral("High Quality Photo Scaling"));
    HighQualityPhotoScaling1->setCheckable(true);
    tools->addSeparator();
    CopyButtonStyle1 = MakeAction(this, tools, "CopyButtonStyle1", QStringLiteral("Copy Button Style..."));
    AddButtonStyle1 = MakeAction(this, tools, "AddButtonStyle1", QStringLiteral("Custom Button Style..."));
    tools->addSeparator();
    DisableBuiltinSounds1 =
        MakeAction(this, tools, "DisableBuiltinSounds1", QStringLiteral("Disable Menu Sounds"));
    DisableBuiltinSounds1->setCheckable(true); // ticks and unticks itself
    OnePaletteVisibleataTime1 =
        MakeAction(this, tools, "OnePaletteVisibleataTime1", QStringLiteral("One Palette Visible at a Time"));
    OnePaletteVisibleataTime1->setCheckable(true);
    ResetFirstUseTips1 =
        MakeAction(this, tools, "ResetFirstUseTips1", QStringLiteral("Reset First Use Tips"));

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    QuorlinStudioHelp1 = MakeAction(this, help, "QuorlinStudioHelp1", QStringLiteral("&Contents and Index"),
                                    QKeySequence(Qt::Key_F1));
    QuorlinStudioontheWeb1 =
        MakeAction(this, help, "QuorlinStudioontheWeb1", QStringLiteral("Quorlin Studio on the &Web"));
    SubmitOnlieFeedback1 =
        MakeAction(this, help, "SubmitOnlieFeedback1", QStringLiteral("Submit Online &Feedback"));
    help->addSeparator();
    AboutQuorlinStudio1 =
        MakeAction(this, help, "AboutQuorlinStudio1", QStringLiteral("&About Quorlin Studio"));

    // The menu items that share a tool button's action show its glyph.
    const std::pair<QAction*, QIcon> itemIcons[] = {
        {New1, Icons::EditorIcon("new", "document-new")},
        {Open1, Icons::EditorIcon("open", "document-open")},
        {Save1, Icons::EditorIcon("save", "document-save")},
        {SaveAs1, Icons::EditorIcon("save", "document-save-as")},
        {CreateAutorunEXE1, Icons::EditorIcon("autorun")},
        {Exit1, Icons::EditorIcon("exit", "application-exit")},
        {Undo1, Icons::EditorIcon("undo", "edit-undo")},
        {Redo1, Icons::EditorIcon("redo", "edit-redo")},
        {Cut1, Icons::EditorIcon("cut", "edit-cut")},
        {Copy1, Icons::EditorIcon("copy", "edit-copy")},
        {Paste1, Icons::EditorIcon("paste", "edit-paste")},
        {AddButton1, Icons::EditorIcon("button-add")},
        {Delete1, Icons::EditorIcon("button-delete")},
        {QuorlinStudioHelp1, Icons::EditorIcon("help", "help-contents")},
    };
    for (const auto& [item, icon] : itemIcons) item->setIcon(icon);

    // Pop-up menus.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PopupMenu4 = new QMenu(this);
    PopupMenu4->setObjectName(QStringLiteral("PopupMenu4"));
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    mnuMainHelp005 = MakeAction(this, PopupMenu3, "mnuMainHelp005", QStringLiteral("Contents"));
    PopupMenu3->addSeparator();
    mnuMainHelp000 = MakeAction(this, PopupMenu3, "mnuMainHelp000", QStringLiteral("Introduction"));
    mnuMainHelp001 = MakeAction(this, PopupMenu3, "mnuMainHelp001", QStringLiteral("Getting Started"));
    mnuMainHelp002 = MakeAction(this, PopupMenu3, "mnuMainHelp002", QStringLiteral("Working with Buttons"));
    mnuMainHelp003 =
        MakeAction(this, PopupMenu3, "mnuMainHelp003", QStringLiteral("Creating your Autorun Application"));
    mnuMainHelp004 =
        MakeAction(this, PopupMenu3, "mnuMainHelp004", QStringLiteral("Menu Enhancement Options"));
    mnuMainHelp006 =
        MakeAction(this, PopupMenu3, "mnuMainHelp006", QStringLiteral("Setting Up Custom Sounds"));
    PopupMenu3->addSeparator();
    mnuOnline = MakeAction(this, PopupMenu3, "mnuOnline", QStringLiteral("Online Troubleshooter..."));
    PopupMenu5 = new QMenu(this);
    PopupMenu5->setObjectName(QStringLiteral("PopupMenu5"));
    AddButton2 = MakeAction(this, PopupMenu5, "AddButton2", QStringLiteral("Add Button"));
    SaveMenu1 = MakeAction(this, PopupMenu5, "SaveMenu1", QStringLiteral("Save Menu"));
    CreateAutorunEXE2 =
        MakeAction(this, PopupMenu5, "CreateAutorunEXE2", QStringLiteral("Create Autorun Program"));
    AnimateButtons1 = MakeAction(this, PopupMenu5, "AnimateButtons1", QStringLiteral("Animate Buttons"));
    PopupMenu6 = new QMenu(this);
    PopupMenu6->setObjectName(QStringLiteral("PopupMenu6"));
    AddButton3 = MakeAction(this, PopupMenu6, "AddButton3", QStringLiteral("Add Button"));
    DeleteButton1 = MakeAction(this, PopupMenu6, "DeleteButton1", QStringLiteral("Delete Button"));
    MoveUp1 = MakeAction(this, PopupMenu6, "MoveUp1", QStringLiteral("Move Up"));
    MoveDown1 = MakeAction(this, PopupMenu6, "MoveDown1", QStringLiteral("Move Down"));
    PopupMenu6->addSeparator();
    LaunchCommandWizard1 =
        MakeAction(this, PopupMenu6, "LaunchCommandWizard1", QStringLiteral("Launch Command Wizard"));
}

void MainWindow::BuildToolBars() {
    ToolBar1 = new QToolBar(QStringLiteral("Main"), this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    ToolButton1 = MakeToolButton(ToolBar1, "ToolButton1", QStringLiteral("New"),
                                 Icons::EditorIcon("new", "document-new"));
    ToolButton2 = MakeToolButton(ToolBar1, "ToolButton2", QStringLiteral("Open"),
                                 Icons::EditorIcon("open", "document-open"));
    ToolButton3 = MakeToolButton(ToolBar1, "ToolButton3", QStringLiteral("Save"),
                                 Icons::EditorIcon("save", "document-save"));
    ToolBar1->addSeparator();
    ToolButton23 = MakeToolButton(ToolBar1, "ToolButton23", QStringLiteral("Create Autorun Program"),
                                  Icons::EditorIcon("autorun"));
    ToolBar1->addSeparator();
    ToolButton5 = MakeToolButton(ToolBar1, "ToolButton5", QStringLiteral("Cut (Button)"),
                                 Icons::EditorIcon("cut", "edit-cut"));
    ToolButton6 = MakeToolButton(ToolBar1, "ToolButton6", QStringLiteral("Copy (Button)"),
                                 Icons::EditorIcon("copy", "edit-copy"));
    ToolButton7 = MakeToolButton(ToolBar1, "ToolButton7", QStringLiteral("Paste (Button)"),
                                 Icons::EditorIcon("paste", "edit-paste"));
    ToolBar1->addSeparator();
    ToolButton9 = MakeToolButton(ToolBar1, "ToolButton9", QStringLiteral("Undo"),
                                 Icons::EditorIcon("undo", "edit-undo"));
    ToolButton10 = MakeToolButton(ToolBar1, "ToolButton10", QStringLiteral("Redo"),
                                  Icons::EditorIcon("redo", "edit-redo"));
    ToolBar1->addSeparator();
    ToolButton28 = MakeToolButton(ToolBar1, "ToolButton28", QStringLiteral("Help"),
                                  Icons::EditorIcon("help", "help-contents"));
    ToolButton28->setMenu(PopupMenu3);
    ToolButton28->setPopupMode(QToolButton::MenuButtonPopup);

    addToolBarBreak(Qt::TopToolBarArea);
    ToolBar3 = new QToolBar(QStringLiteral("Text"), this);
    ToolBar3->setObjectName(QStringLiteral("ToolBar3"));
    ToolBar3->setMovable(false);
    addToolBar(Qt::TopToolBarArea, ToolBar3);
    ToolButton37 = MakeToolButton(ToolBar3, "ToolButton37", QStringLiteral("Font Availability"), QIcon());
    // The font name and size boxes and their commit rules, shared with the
    // button style designer's bar; what they change is the selected element.
    TextBoxes = MakeTextBoxes();
    cmbTB000 = TextBoxes->nameBox();
    cmbTB001 = TextBoxes->sizeBox();
    ToolBar3->addSeparator();
    ToolButton51 = MakeToolButton(ToolBar3, "ToolButton51", QStringLiteral("Font Color"), QIcon());
    ToolButton51->setMenu(PopupMenu4);
    ToolButton51->setPopupMode(QToolButton::MenuButtonPopup);
    ToolBar3->addSeparator();
    ToolButton53 = MakeToolButton(ToolBar3, "ToolButton53", QStringLiteral("Bold"), QIcon());
    ToolButton54 = MakeToolButton(ToolBar3, "ToolButton54", QStringLiteral("Italic"), QIcon());
    ToolButton55 = MakeToolButton(ToolBar3, "ToolButton55", QStringLiteral("Underline"), QIcon());
    for (QToolButton* b : {ToolButton53, ToolButton54, ToolButton55}) b->setCheckable(true);
    ToolBar3->addSeparator();
    ToolButton57 = MakeToolButton(ToolBar3, "ToolButton57", QStringLiteral("Align Left"), QIcon());
    ToolButton58 = MakeToolButton(ToolBar3, "ToolButton58", QStringLiteral("Center"), QIcon());
    ToolButton59 = MakeToolButton(ToolBar3, "ToolButton59", QStringLiteral("Align Right"), QIcon());
    auto* align = new QButtonGroup(this);
    align->setObjectName(QStringLiteral("AlignGroup"));
    for (QToolButton* b : {ToolButton57, ToolButton58, ToolButton59}) {
        b->setCheckable(true);
        align->addButton(b);
    }
    ToolButton57->setChecked(true);
    ToolBar3->addSeparator();
    ToolButton61 = MakeToolButton(ToolBar3, "ToolButton61", QStringLiteral("Shadow Color"), QIcon());
    ToolButton61->setMenu(PopupMenu1);
    ToolButton61->setPopupMode(QToolButton::MenuButtonPopup);
    ToolButton62 = MakeToolButton(ToolBar3, "ToolButton62", QStringLiteral("Shadow Depth"), QIcon());
    ToolButton62->setMenu(PopupMenu2);
    ToolButton62->setPopupMode(QToolButton::MenuButtonPopup);
}

void MainWindow::BuildPalettes() {
    ScrollBox2 = new QScrollArea(this);
    ScrollBox2->setObjectName(QStringLiteral("ScrollBox2"));
    ScrollBox2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox2->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBox2->setWidgetResizable(false);
    ScrollBox2->setFixedWidth(229);
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("pnlPalColumn"));
    column->setFont(FontMap::MakeFont(QStringLiteral("Tahoma"), 8, false, false, false));
    column->resize(kPaletteWidth, 100);
    ScrollBox2->setWidget(column);

    int top = 0;
    for (int n = 1; n <= 5; ++n) {
        const QString nnn = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        auto* con = new QFrame(column);
        con->setObjectName(QStringLiteral("pnlPalCon") + nnn);
        con->setFrameStyle(QFrame::Box | QFrame::Plain);
        con->setGeometry(0, top, kPaletteWidth, kPaletteHeights[n]);
        top += kPaletteHeights[n] + 1;
        PalContainers[n] = con;

        PalBars[n] = new PictureControl(con, QStringLiteral("imgPalBar") + nnn);
        PalBars[n]->setGeometry(1, 1, 215, 19);
        PalCaptionShadows[n] = new QLabel(QString::fromLatin1(kPaletteCaptions[n]), con);
        PalCaptionShadows[n]->setObjectName(QStringLiteral("lblPalShd") + nnn);
        PalCaptions[n] = new QLabel(QString::fromLatin1(kPaletteCaptions[n]), con);
        PalCaptions[n]->setObjectName(QStringLiteral("lblPalCap") + nnn);
        QFont capFont = FontMap::MakeFont(QStringLiteral("Tahoma"), 8, true, false, false);
        for (QLabel* l : {PalCaptionShadows[n], PalCaptions[n]}) {
            l->setFont(capFont);
            l->setAttribute(Qt::WA_TranslucentBackground);
            l->adjustSize();
        }
        PalCaptionShadows[n]->setStyleSheet(QStringLiteral("color: navy; background: transparent;"));
        PalCaptions[n]->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        PalCaptionShadows[n]->move(7, 3);
        PalCaptions[n]->move(6, 2);
        PalButtons[n] = new PictureControl(con, QStringLiteral("imgPalBtn") + nnn);
        PalButtons[n]->setGeometry(196, 4, 17, 13);

        auto* body = new QWidget(con);
        body->setObjectName(QStringLiteral("pnlPalBck") + nnn);
        body->setGeometry(1, 20, 215, kPaletteHeights[n] - 21);
        PalBodies[n] = body;
        PalShades[n] = new PictureControl(body, QStringLiteral("imgPalShd") + nnn);
        PalShades[n]->setGeometry(0, 0, 215, 5);
        switch (n) {
        case 1: BuildPalette1(body); break;
        case 2: BuildPalette2(body); break;
        case 3: BuildPalette3(body); break;
        case 4: BuildPalette4(body); break;
        default: BuildPalette5(body); break;
        }
    }
    column->resize(kPaletteWidth, top);
    FitPalettesToTheirCaptions();
}

// Every caption of the palettes readable at the desktop's font and dots per
// inch: the palettes grow wider than their 217 pixels when a label, check box
// or option needs it, and their title bars and shading strips stretch along.
void MainWindow::FitPalettesToTheirCaptions() {
    int need = kPaletteWidth;
    for (int n = 1; n <= 5; ++n)
        for (QWidget* w : PalBodies[n]->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!qobject_cast<PictureControl*>(w)) need = std::max(need, w->geometry().right() + 1 + 8 + 2);
    PaletteWidth = need;
    for (int n = 1; n <= 5; ++n) {
        PalContainers[n]->resize(PaletteWidth, PalContainers[n]->height());
        PalBars[n]->resize(PaletteWidth - 2, PalBars[n]->height());
        PalButtons[n]->move(PaletteWidth - 21, PalButtons[n]->y());
        PalBodies[n]->resize(PaletteWidth - 2, PalBodies[n]->height());
        PalShades[n]->resize(PaletteWidth - 2, PalShades[n]->height());
    }
    ScrollBox2->widget()->resize(PaletteWidth, ScrollBox2->widget()->height());
}

void MainWindow::BuildPalette1(QWidget* body) {
    MakeLabel(body, "Label2", QStringLiteral("Menu Title"), 8, 10);
    Edit1 = new QLineEdit(body);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(8, 26, 199, 22);
    CheckBox7 = MakeCheck(body, "CheckBox7", QStringLiteral("Animate title in taskbar"), 8, 54, false);
    MakeLabel(body, "Label3", QStringLiteral("Menu Text"), 8, 80);
    Memo1 = new QPlainTextEdit(body);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 96, 199, 130);
    Memo1->setTabChangesFocus(true); // as in every other field: the menu takes no tab characters
}

void MainWindow::BuildPalette2(QWidget* body) {
    QLabel* heading =
        MakeLabel(body, "Label4", QStringLiteral("Where would you like the menu to appear?"), 8, 8, 199);
    heading->setWordWrap(true);
    heading->resize(199, heading->heightForWidth(199));
    auto* screen = new PictureControl(body, QStringLiteral("imgScreen"));
    screen->setGeometry(14, 44, 196, 150);
    screen->SetPicture(ScreenArt());
    for (int i = 0; i <= 10; ++i) {
        auto* r = new QRadioButton(body);
        r->setObjectName(QStringLiteral("Option1%1").arg(i, 3, 10, QLatin1Char('0')));
        r->setToolTip(QString::fromLatin1(kPositions[i].Name));
        r->move(kPositions[i].Left, kPositions[i].Top);
        r->resize(r->sizeHint());
        r->raise();
        PositionOptions[i] = r;
    }
    PositionOptions[0]->setChecked(true);
    PosiLabel = new QLabel(QStringLiteral("Middle of Screen"), body);
    PosiLabel->setObjectName(QStringLiteral("PosiLabel"));
    PosiLabel->setAlignment(Qt::AlignHCenter);
    PosiLabel->setGeometry(8, 206, 199, 18);
    PosiLabel->setStyleSheet(QStringLiteral("color: silver;"));
}

void MainWindow::BuildPalette3(QWidget* body) {
    MakeLabel(body, "Label5", QStringLiteral("Menu Style"), 8, 10);
    ComboBox1 = new QComboBox(body);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(8, 26, 199, 22);
    ComboBox1->setMaxVisibleItems(31);

    MakeLabel(body, "Label6", QStringLiteral("Menu Color"), 8, 54);
    Panel5 = new ColorPanel(body, QStringLiteral("Panel5"));
    Panel5->setGeometry(8, 70, 50, 22);
    BitBtn9 = new QToolButton(body);
    BitBtn9->setObjectName(QStringLiteral("BitBtn9"));
    BitBtn9->setArrowType(Qt::DownArrow);
    BitBtn9->setGeometry(58, 70, 16, 22);
    ColorPanel** presets[5] = {&Panel6, &Panel7, &Panel8, &Panel9, &Panel10};
    for (int i = 0; i < 5; ++i) {
        *presets[i] = new ColorPanel(body, QStringLiteral("Panel%1").arg(6 + i));
        (*presets[i])->setGeometry(88 + i * 24, 73, 20, 16);
    }
    CheckBox1 = MakeCheck(body, "CheckBox1", QStringLiteral("Auto Adjust"), 8, 98, true);

    MakeLabel(body, "Label7", QStringLiteral("Button Animation"), 8, 124);
    ComboBox3 = new QComboBox(body);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->setGeometry(8, 140, 170, 22);
    ComboBox3->setMaxVisibleItems(18);
    for (const char* a : ButtonAnimation::kModeNames) ComboBox3->addItem(QString::fromLatin1(a));
    ComboBox3->setCurrentIndex(0);
    ToolButton15 = new QToolButton(body);
    ToolButton15->setObjectName(QStringLiteral("ToolButton15"));
    ToolButton15->setToolTip(QStringLiteral("Animate buttons now"));
    ToolButton15->setIcon(Icons::EditorIcon("animate"));
    ToolButton15->setGeometry(182, 140, 25, 22);

    MakeLabel(body, "Label14", QStringLiteral("Button Style"), 8, 168);
    ComboBox2 = new QComboBox(body);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setGeometry(8, 184, 199, 22);
    ComboBox2->addItem(QStringLiteral("[Style Default]"));
    ComboBox2->addItem(QStringLiteral("Add New..."));
    ComboBox2->setCurrentIndex(0);

    Label25 = MakeLabel(body, "Label25", QStringLiteral("Title Box Visibility (Photo Skins)"), 8, 214);
    ScrollBar7 = MakeBar(body, "ScrollBar7", 0, 100, 4, 100, 8, 230);
    Label26 = MakeLabel(body, "Label26", QStringLiteral("100"), 176, 230, 32);
    Label23 = MakeLabel(body, "Label23", QStringLiteral("Text Box Visibility (Photo Skins)"), 8, 254);
    ScrollBar6 = MakeBar(body, "ScrollBar6", 0, 100, 4, 100, 8, 270);
    Label24 = MakeLabel(body, "Label24", QStringLiteral("100"), 176, 270, 32);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ScrollBar6, ScrollBar7, Label23, Label24, Label25, Label26})
        w->setEnabled(false);
}

void MainWindow::BuildPalette4(QWidget* body) {
    Button1 = new QPushButton(QStringLiteral("Set Background Image..."), body);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 10, 199, 25);
    CheckBox5 = MakeCheck(body, "CheckBox5", QStringLiteral("Auto Size Menu"), 8, 42, true);
    Label10 = MakeLabel(body, "Label10", QStringLiteral("Menu Width"), 8, 64);
    ScrollBar1 = MakeBar(body, "ScrollBar1", 80, 1024, 40, 480, 8, 80);
    Label11 = MakeLabel(body, "Label11", QStringLiteral("480"), 176, 80, 32);
    Label12 = MakeLabel(body, "Label12", QStringLiteral("Menu Height"), 8, 100);
    ScrollBar2 = MakeBar(body, "ScrollBar2", 60, 768, 40, 320, 8, 116);
    Label13 = MakeLabel(body, "Label13", QStringLiteral("320"), 176, 116, 32);
    CheckBox2 = MakeCheck(body, "CheckBox2", QStringLiteral("Use Photo Aspect Ratio"), 8, 138, true);
    CheckBox2->setEnabled(false);
    CheckBox6 = MakeCheck(body, "CheckBox6", QStringLiteral("Auto Size Buttons"), 8, 164, true);
    Label1 = MakeLabel(body, "Label1", QStringLiteral("Button Width"), 8, 186);
    ScrollBar4 = MakeBar(body, "ScrollBar4", 10, 240, 10, 100, 8, 202);
    Label8 = MakeLabel(body, "Label8", QStringLiteral("100"), 176, 202, 32);
    Label9 = MakeLabel(body, "Label9", QStringLiteral("Button Height"), 8, 222);
    ScrollBar5 = MakeBar(body, "ScrollBar5", 10, 120, 10, 28, 8, 238);
    Label17 = MakeLabel(body, "Label17", QStringLiteral("28"), 176, 238, 32);
    Label15 = MakeLabel(body, "Label15", QStringLiteral("Button Gap"), 8, 260);
    ScrollBar3 = MakeBar(body, "ScrollBar3", 0, 32, 4, 8, 8, 276);
    Label16 = MakeLabel(body, "Label16", QStringLiteral("8"), 176, 276, 32);
    // Automatic sizes: their manual bars wait until the boxes are cleared.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label10, Label11, ScrollBar1, Label12, Label13, ScrollBar2, Label1,
                                         Label8, ScrollBar4, Label9, Label17, ScrollBar5})
        w->setEnabled(false);
}

void MainWindow::BuildPalette5(QWidget* body) {
    ToolBar2 = new QToolBar(body);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setGeometry(4, 8, 207, 26);
    ToolBar2->setIconSize(QSize(16, 16));
    ToolButton29 =
        MakeToolButton(ToolBar2, "ToolButton29", QStringLiteral("Previous"), Icons::EditorIcon("previous"));
    ToolButton30 =
        MakeToolButton(ToolBar2, "ToolButton30", QStringLiteral("Next"), Icons::EditorIcon("next"));
    ToolButton32 =
        MakeToolButton(ToolBar2, "ToolButton32", QStringLiteral("Move Up"), Icons::EditorIcon("move-up"));
    ToolButton33 =
        MakeToolButton(ToolBar2, "ToolButton33", QStringLiteral("Move Down"), Icons::EditorIcon("move-down"));
    ToolButton35 = MakeToolButton(ToolBar2, "ToolButton35", QStringLiteral("Add New Button"),
                                  Icons::EditorIcon("button-add"));
    ToolButton36 = MakeToolButton(ToolBar2, "ToolButton36", QStringLiteral("Delete Button"),
                                  Icons::EditorIcon("button-delete"));

    MakeLabel(body, "Label18", QStringLiteral("Caption"), 8, 40);
    Edit2 = new QLineEdit(body);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(8, 56, 199, 22);
    MakeLabel(body, "Label19", QStringLiteral("Command"), 8, 84);
    Edit4 = new QLineEdit(body);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->setGeometry(8, 100, 136, 22);
    Button2 = new QPushButton(QStringLiteral("Wizard >"), body);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(148, 99, 59, 24);
    MakeLabel(body, "Label20", QStringLiteral("Commandline Argument"), 8, 128);
    Label27 = MakeLabel(body, "Label27", QStringLiteral("Quick Info"), 150, 128);
    Label27->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    Edit3 = new QLineEdit(body);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setGeometry(8, 144, 199, 22);
    MakeLabel(body, "Label21", QStringLiteral("Description"), 8, 172);
    Memo2 = new QPlainTextEdit(body);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setGeometry(8, 188, 199, 80);
    Memo2->setTabChangesFocus(true);
    CheckBox4 =
        MakeCheck(body, "CheckBox4", QStringLiteral("Minimize menu when this button clicked"), 8, 276, false);
    CheckBox3 =
        MakeCheck(body, "CheckBox3", QStringLiteral("Exit menu when this button clicked"), 8, 300, false);
    CheckBox8 = MakeCheck(body, "CheckBox8", QStringLiteral("Maximize the opened window"), 8, 324, false);
}

void MainWindow::BuildSurface() {
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    auto* surface = new QWidget;
    surface->setObjectName(QStringLiteral("pnlSurface"));
    surface->resize(640, 480);
    ScrollBox1->setWidget(surface);

    pnlMenuShd = new QFrame(surface);
    pnlMenuShd->setObjectName(QStringLiteral("pnlMenuShd"));
    pnlMenuShd->setAutoFillBackground(true);
    pnlMenuShd->setBackgroundRole(QPalette::Window);
    QPalette shd = pnlMenuShd->palette();
    shd.setColor(QPalette::Window, shd.color(QPalette::Midlight));
    pnlMenuShd->setPalette(shd);
    pnlMenuShd->setGeometry(8, 8, 480, 320);

    pnlMenuBack = new QWidget(surface);
    pnlMenuBack->setObjectName(QStringLiteral("pnlMenuBack"));
    pnlMenuBack->setGeometry(4, 4, 480, 320);
    pnlMenuBack->setContextMenuPolicy(Qt::NoContextMenu);

    // Back to front: background, selection frame, text shadow, text, title
    // target, box, the 34 button pictures (made in FormCreate).
    imgMenuBack = new PictureControl(pnlMenuBack, QStringLiteral("imgMenuBack"));
    imgMenuBack->setGeometry(0, 0, 480, 320);
    shpSelection = new SelectionShape(pnlMenuBack, QStringLiteral("shpSelection"));
    shpSelection->hide();
    lblMenuTxtShd = new FontLabel(pnlMenuBack, QStringLiteral("lblMenuTxtShd"));
    lblMenuTxtShd->setWordWrap(true);
    lblMenuText = new FontLabel(pnlMenuBack, QStringLiteral("lblMenuText"));
    lblMenuText->setWordWrap(true);
    lblMenuText->Tag = 2;
    imgTitleSel = new PictureControl(pnlMenuBack, QStringLiteral("imgTitleSel"));
    imgTitleSel->Transparent = true;
    imgTitleSel->setGeometry(14, 21, 200, 40);
    imgMinEx = new PictureControl(pnlMenuBack, QStringLiteral("imgMinEx"));
    imgMinEx->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{imgMenuBack, lblMenuText, imgTitleSel, imgMinEx}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& pos) { PopupMenu5->popup(w->mapToGlobal(pos)); });
    }

    // Hidden data carriers.
    Image1 = new PictureControl(surface, QStringLiteral("Image1"));
    Image1->AutoSize = true;
    Image1->hide();
    Image3 = new PictureControl(surface, QStringLiteral("Image3"));
    Image3->SetPicture(Palettes::TitleBarArt());
    Image3->hide();
    Image4 = new PictureControl(surface, QStringLiteral("Image4"));
    Image4->SetPicture(Palettes::GlyphSpriteArt());
    Image4->hide();
    Image8 = new PictureControl(surface, QStringLiteral("Image8"));
    Image8->SetPicture(Palettes::ShadingStripArt());
    Image8->hide();
    FileListBox1 = new QListWidget(surface);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setSortingEnabled(true);
    FileListBox1->hide();
    ListBox1 = new QListWidget(surface);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->hide();
    pnlStyleSamples = new QWidget(surface);
    pnlStyleSamples->setObjectName(QStringLiteral("pnlStyleSamples"));
    pnlStyleSamples->hide();
    lblTitle = new FontLabel(pnlStyleSamples, QStringLiteral("lblTitle"));
    lblTitle->Tag = 1;
    lblAcc = new FontLabel(pnlStyleSamples, QStringLiteral("lblAcc"));
    lblAcc->Tag = 2;
    lblBtn = new FontLabel(pnlStyleSamples, QStringLiteral("lblBtn"));
    lblBtn->Tag = 3;
    lblTitleShd = new FontLabel(pnlStyleSamples, QStringLiteral("lblTitleShd"));
    lblButtonShd = new FontLabel(pnlStyleSamples, QStringLiteral("lblButtonShd"));
}

// ============================================================================
// FormCreate

void MainWindow::FormCreate() {
    // Nothing renders and no tip shows until the deferred start-up clears it.
    EditorBusy = 1;
    Form1 = this;
    // Button style designer: what "Add New..." and Tools > "Custom Button Style..." open.
    Editor::ShowButtonDesigner = [](MainWindow& owner, const QString& fileToOpen) {
        Editor::DesignerHooks hooks;
        hooks.Glyph = [&owner](int index) { return owner.ImageList1[size_t(index)]; };
        hooks.SetBoxColor = [&owner](quint32 colour, qint32 which) { owner.SetBoxColor(colour, which); };
        Editor::OpenButtonStyleDesigner(owner, hooks, fileToOpen);
    };
    // The first-use tips the smaller windows show (the colour lab, the designer).
    Editor::ShowTip = [](int n) {
        if (Form1) Form1->ShowFirstUseTip(n);
    };
    Editor::ShowHelpTopic = [](QWidget* owner, const QString& topic) { Help::ShowHelpTopic(topic, owner); };

    // Control arrays (MenuNameItems, PositionOptions and the palette arrays
    // were filled as the controls were made).

    // Program folder and title.
    AppPath = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    if (!AppPath.endsWith(QDir::separator())) AppPath += QDir::separator();
    AppTitle = QStringLiteral("Quorlin Studio Menu Editor");

    // Redraws wait ten ticks; no change is under way.
    RedrawDelay = 10;
    Updating = 0;
    AspectSync = 0;

    // Help file.
    HelpFile = AppPath + QStringLiteral("Quorlin Studio Help.html");

    // Font and size boxes of the text tool bar: the installed fonts with the
    // most common names on top, a separator after the twelfth, "Arial" chosen.
    FontList::FillFontNameBox(cmbTB000);
    FontList::FillFontSizeBox(cmbTB001);

    // Palettes: frame art (the shading strip tinted), heights, all closed
    // with their glyphs released.
    TintPalettes();
    for (int n = 1; n <= 5; ++n) {
        PalContainers[n]->move(0, PalContainers[n]->y());
        PalBars[n]->SetPicture(
            Image3->Picture().scaled(PalBars[n]->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        PalShades[n]->SetPicture(
            Image8->Picture().scaled(PalShades[n]->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        PalHeight[n] = PalContainers[n]->height();
        PalState[n] = 1;
    }
    for (int n = 1; n <= 5; ++n) {
        TogglePalState(n);
        CopyPalBtn(n, 0);
    }

    FastScaling = true;

    // The box control starts with a 32-bit copy of the palette glyph sprite.
    imgMinEx->SetPicture(Image4->Picture().convertToFormat(QImage::Format_RGB32));
    imgMinEx->resize(17, 9);

    // The 34 slots: a picture control each and three state pictures.
    for (int i = 0; i < kSlotCount; ++i) {
        auto* ctl =
            new PictureControl(pnlMenuBack, QStringLiteral("ImgBtn%1").arg(i, 3, 10, QLatin1Char('0')));
        ctl->AutoSize = true;
        ctl->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(ctl, &QWidget::customContextMenuRequested, this,
                [this, ctl](const QPoint& pos) { PopupMenu6->popup(ctl->mapToGlobal(pos)); });
        ctl->hide();
        MenuButton& slot = Doc.Buttons[i];
        slot.ImageControl = ctl;
        for (int s = 0; s < 3; ++s) slot.Pics[s] = QImage();
    }

    // The minimise/close box pictures are 21 x 9.
    for (int s = 0; s < 3; ++s) {
        Doc.Buttons[kBoxSlot].Pics[s] = QImage(21, 9, QImage::Format_RGB32);
        Doc.Buttons[kBoxSlot].Pics[s].fill(0);
    }

    // Handlers of the button list, the selection and the property fields.
    ConnectButtonCommands();
    // Undo and redo; layout, display position and photo options.
    ConnectUndoCommands();
    ConnectLayoutControls();
    // New, Open, Save, Save As, the menu list, Create Autorun Program, Exit.
    ConnectFileCommands();
    ConnectButtonStyleCommands(); // Button Style list
    // The palettes' open/close glyphs and View items.
    ConnectPaletteCommands();
    // The button animation list and its preview.
    ConnectAnimationPreview();
    // The text tool bar, its glyphs and the font popularity table.
    ConnectTextToolbar();
    // Help menu, web links, About, the tips' reset.
    ConnectHelpCommands();

    // Photo, template and mask arrays, background, resize cache.
    PhotoBitmap = QImage();
    TemplateArray = BmpArrays::BmpArray();
    BmpArrays::InitBmpArray(TemplateArray);
    MaskArray = BmpArrays::BmpArray();
    BmpArrays::InitBmpArray(MaskArray);
    MenuPicture = QImage();
    ScaledPhoto = QImage();
    CoreGraphics::ResetResizeCache();

    // The built-in style table.
    BuildStyleTable();

    // View items of the open palettes (none is open here).
    for (int n = 1; n <= 5; ++n) ViewItems[n]->setChecked(PalState[n] == 1);

    // No style copied yet; both boxes fully visible.
    CopyStyleIndex = 0;
    LastTextBoxVisibility = 100;
    LastTitleBoxVisibility = 100;

    // Font availability icon, settings file, custom button styles.
    CheckFontBox();
    INILoad();
    LoadCustomButtons();

    // The deferred start-up.
    Timer3->start(10);
}

void MainWindow::BuildStyleTable() {
    ComboBox1->clear();
    for (int p = 0; p < Styles::kBuiltInCount; ++p) {
        const Styles::BuiltInStyle& s = Styles::kBuiltIn[p];
        ComboBox1->addItem(QString::fromLatin1(s.Name));
        StyleImages[p] = Styles::LoadBuiltInTemplate(p);
        StyleMasks[p] = Styles::LoadBuiltInMask(p);
        StyleTitleLabels[p].Font = Styles::FontInfoOf(s.TitleFont);
        StyleTitleLabels[p].Left = s.TitleLeft;
        StyleTitleLabels[p].Top = s.TitleTop;
        StyleTextLabels[p].Font = Styles::FontInfoOf(s.TextFont);
        StyleButtonLabels[p].Font = Styles::FontInfoOf(s.ButtonFont);
        StyleAnimLabels[p].Caption = QString::number(s.Animation);
    }
    StyleIdToIndex = Styles::BuiltInStyleIdTable();
    StyleImages[Styles::kCanvasSlot] = Styles::LoadCanvas();
    StyleMasks[Styles::kCanvasSlot] = Styles::LoadCanvasMask();
    ComboBox1->setCurrentIndex(0);
}

// ============================================================================
// Deferred start-up

void MainWindow::Timer3Timer() {
    // The start-up runs once.
    Timer3->stop();

    // The splash, painted before the long steps.
    ShowSplash();
    ProcessMessages();
    ProcessMessages();

    // Style files.
    GetStyles();

    // Background rearmost, the selection frame directly above it.
    shpSelection->lower();
    imgMenuBack->lower();

    // A first button (renders nothing while EditorBusy is 1).
    ToolButton35Click();
    ProcessMessages();
    ScrollBox2Resize();

    // The menu named on the command line, or a new menu. A file that cannot
    // be read leaves no usable document, so a new menu is made then as well.
    const QString& arg = MenuArgument;
    const bool fileNamed = !arg.isEmpty() && arg != QStringLiteral("\"\"");
    bool opened = false;
    if (fileNamed) {
        SetSplashInterval(400);
        const QFileInfo info(arg);
        MenuFileName = info.fileName();
        LastMenuDir = QDir::toNativeSeparators(info.absolutePath());
        if (!LastMenuDir.endsWith(QDir::separator())) LastMenuDir += QDir::separator();
        opened = OpenMenu(MenuFileName, LastMenuDir);
        EditorBusy = 0;
    } else {
        SetSplashInterval(1400);
    }
    if (!opened) {
        NewMenu();
        Panel5->SetColor(Panel6->Color());
        EditorBusy = 0;
        ColorSkin(true);
        CreateSkin();
    }

    // The menu list.
    ProcessMessages();
    GetMenus();

    // The redraw countdown runs from here until the program ends.
    RedrawCountdown = -1;
    Timer1->start(100);

    // What start-up did is not an edit of the author's: the new menu as it
    // stands now counts as the saved one. A menu opened has its state from
    // the open, as by every other way of opening it (one missing a part
    // differs from its file).
    if (!opened) {
        Modified = 0;
        Doc.RedoDepth = 0;
        Doc.UndoDepth = 0;
        MarkSaved();
    }

    // First-use tip after the splash, only for a start without a file.
    // The wait ends as well when the splash goes away by any other way than
    // its timer (closed, destroyed, never made) or the window is closing.
    if (!fileNamed) {
        QTimer wake;
        wake.start(50);
        while (!SplashDone && Splash && Splash->isVisible() && !closing_)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        wake.stop();
        if (closing_) return;
        ShowFirstUseTip(TipDismissed[0] == 0 ? 0 : 1);
    }
}

// ============================================================================
// Redraw countdown

void MainWindow::Timer1Timer() {
    if (RedrawCountdown > -1) --RedrawCountdown;
    if (RedrawCountdown == 0) {
        RedrawCountdown = -1;
        if (PhotoStyle &&
            (ScrollBar6->value() != LastTextBoxVisibility || ScrollBar7->value() != LastTitleBoxVisibility))
            FadeMask();
        CreateSkin();
        // The render may have pumped messages that restarted the countdown
        // for edits it has already drawn.
        RedrawCountdown = -1;
    }
}

// ============================================================================
// Closing

bool MainWindow::FormCloseQuery() {
    // Yes closes once the save has been made; a save that failed (a declined
    // read-only question, a full disc) or whose name dialog was cancelled
    // keeps the window open with its changes.
    return AskToSaveChanges();
}

void MainWindow::FormClose() {
    INISave();
    // The help viewer goes with the editor.
    if (QWidget* help = Help::OpenViewer()) help->close();
    Timer1->stop();
    Timer3->stop();
    for (int i = 0; i < kSlotCount; ++i) {
        MenuButton& slot = Doc.Buttons[i];
        for (QImage& pic : slot.Pics) pic = QImage();
        delete slot.ImageControl;
        slot.ImageControl = nullptr;
    }
    PhotoBitmap = QImage();
    TemplateArray = BmpArrays::BmpArray();
    MaskArray = BmpArrays::BmpArray();
    MenuPicture = QImage();
    ScaledPhoto = QImage();
    CoreGraphics::ResetResizeCache();
    UndoKill();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Restored from maximised: once the window manager has placed the frame,
    // it is brought inside the work area where it lies partly outside.
    if (event->type() == QEvent::WindowStateChange &&
        (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMaximized) &&
        !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        QTimer::singleShot(100, this, &MainWindow::FitFrameIntoWorkArea);
}

void MainWindow::FitFrameIntoWorkArea() {
    if (windowState() != Qt::WindowNoState || !isVisible()) return;
    const QScreen* s = screen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    const QRect frame = frameGeometry();
    if (area.contains(frame)) return;
    // The frame's widths on each side, as the window manager drew them.
    const QMargins edges(geometry().left() - frame.left(), geometry().top() - frame.top(),
                         frame.right() - geometry().right(), frame.bottom() - geometry().bottom());
    QRect fit = frame;
    fit.setWidth(std::min(fit.width(), area.width()));
    fit.setHeight(std::min(fit.height(), area.height()));
    fit.moveLeft(std::clamp(fit.left(), area.left(), area.right() + 1 - fit.width()));
    fit.moveTop(std::clamp(fit.top(), area.top(), area.bottom() + 1 - fit.height()));
    setGeometry(fit.marginsRemoved(edges));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    closing_ = true;
    FormClose();
    event->accept();
}

// Lets paint, timer and posted events run inside a handler. The author's
// clicks and keys wait in the queue until the handler has returned, so no
// input re-enters a half-done handler (a save inside an opening, a slider's
// release before its press).
void MainWindow::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
