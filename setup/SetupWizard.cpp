// The setup wizard's window, its stages and their moves (see SetupWizard.h).
#include "setup/SetupWizard.h"

#include "menudoc/Utils.h"
#include "platform/Shell.h"
#include "setup/Payload.h"
#include "setup/SetupPaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>
#include <cmath>

namespace Setup {

using namespace Utils;

namespace {

// The folder list; it knows whether a change of its selection comes from the
// user's own click or key, since the file model also moves the selection
// while it fills in folders in the background.
class FolderList : public QTreeView {
public:
    using QTreeView::QTreeView;
    bool picking() const { return picking_; }

protected:
    // The tree changes its selection inside the base class's handler and the signal is delivered
    // at once, so picking() is true while the selectionChanged handler runs. The guard puts the
    // old value back on every way out. The other three handlers work the same way.
    void mousePressEvent(QMouseEvent* e) override {
        const QScopedValueRollback guard(picking_, true);
        QTreeView::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QScopedValueRollback guard(picking_, true);
        QTreeView::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const QScopedValueRollback guard(picking_, true);
        QTreeView::mouseReleaseEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        const QScopedValueRollback guard(picking_, true);
        QTreeView::keyPressEvent(e);
    }

private:
    bool picking_ = false;
};

// The layout is in fixed pixels. The banner takes 60 and a page 253, which together end at 313;
// the rule lies at 314 and the buttons run from 322 to 345 of the 353. A change of one number has
// to be carried through the others.
constexpr int kWidth = 497;
constexpr int kHeight = 353;
constexpr int kSideBarWidth = 169;

// Indexed by stage number. buildWindow copies each text into a hidden label, and showStage reads
// it from there into the banner. Stage 0 has none because the banner is hidden on it.
const char* const kStageTitles[8] = {
    "",
    "Where would you like Quorlin Studio installed?",
    "Where would you like Quorlin Studio to appear on the applications menu?",
    "Would you like Setup to place launchers on your desktop?",
    "Would you like Setup to associate files with Quorlin Studio?",
    "Setup is installing Quorlin Studio... please wait.",
    "Setup is complete!",
    "Uninstalling Software",
};

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w, int h, bool wrap = false) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    l->setWordWrap(wrap);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// Without a colour the panel keeps the palette of its parent. With one, the background must also
// be set to fill itself, since a child widget does not paint its Window colour by default.
QFrame* panel(QWidget* parent, const char* name, const QRect& r, const QColor* colour) {
    auto* p = new QFrame(parent);
    p->setObjectName(QLatin1String(name));
    p->setGeometry(r);
    if (colour) {
        p->setAutoFillBackground(true);
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, *colour);
        p->setPalette(pal);
    }
    return p;
}

QImage logo(const char* name) {
    return QImage(QStringLiteral(":/setup/%1.png").arg(QLatin1String(name)));
}

// The mount point whose file system holds the folder (or its nearest existing
// parent); "/" when none is found.
QString mountOf(const QString& folder) {
    // The folder to install into often does not exist yet, and QStorageInfo needs an existing
    // path. So the loop climbs: for /data/apps/new with just /data there, it asks about /data. The
    // test for an unchanged parent ends the climb at the root.
    QString probe = QDir::cleanPath(folder);
    while (!probe.isEmpty() && !QFileInfo::exists(probe)) {
        const QString parent = QFileInfo(probe).path();
        if (parent == probe) break;
        probe = parent;
    }
    const QStorageInfo info(probe.isEmpty() ? QStringLiteral("/") : probe);
    return info.isValid() ? info.rootPath() : QStringLiteral("/");
}

// Asks whether files of the user's may be replaced (Yes, No, Cancel). No is
// the default button: Enter, which moves the wizard on at every stage, must
// never be what replaces them.
int AskToReplace(const QString& text) {
    // Counted from 0 in the order of the buttons, so 1 is No.
    constexpr int noButton = 1; // among Yes, No, Cancel
    return ShowMessageDlg(text, mtConfirmation, mbYesNoCancel, DialogTitle, noButton);
}

// The pages the install reports to and the uninstall ticks off. While the
// install runs, the user's input is let through too: Back and Next are
// disabled, and Cancel (or Esc, or the window's close box) asks it to stop.
class WizardProgress final : public InstallProgress {
public:
    explicit WizardProgress(SetupWizard& w) : w_(w) {}
    void setProgress(double percent) override {
        // Clamped before rounding, so the value stays within the bar's range of 0 to 100: 99.6
        // shows as 100, and 103 does too.
        w_.ProgressBar1->setValue(int(std::lround(std::clamp(percent, 0.0, 100.0))));
        // Each progress report also runs the event loop once. That is when the bar repaints and
        // when a click on Cancel reaches Command1_Click, whose flag cancelRequested() then
        // returns.
        processMessages();
    }
    void setStatus(const QString& text) override { w_.lblProgressStatus->setText(text); }
    void processMessages() override { QCoreApplication::processEvents(); }
    bool cancelRequested() override { return w_.cancelRequested(); }

private:
    SetupWizard& w_;
};

class WizardUninstallPage final : public UninstallPage {
public:
    explicit WizardUninstallPage(SetupWizard& w) : w_(w) {}
    void markRowDone(int row) override {
        // A row number without a mark is ignored, so the caller can report any number without
        // reading past the array.
        if (row >= 0 && row < int(w_.StatusMarks.size()))
            w_.StatusMarks[row]->setText(QString(QChar(0x2714)));
    }
    void addError(const QString& line) override {
        // Memo1 is still hidden at this point. The lines gather in it, and runUninstall shows it
        // with its captions afterwards if errors was set.
        w_.Memo1->appendPlainText(line);
        errors = true;
    }
    void processMessages() override { QCoreApplication::processEvents(); }
    bool errors = false;

private:
    SetupWizard& w_;
};

} // namespace

// Fills the picture row by row with a blend of the two colours. The share t runs from 0 to (h - 1)
// / h, so the last row comes close to bottom without reaching it. Red is rounded and green and
// blue are cut off: row 100 of 311 between (0, 102, 204) and (0, 51, 153) gives green 85.6 and
// blue 187.6, stored as 85 and 187.
QImage GradientPicture(int width, int height, QRgb top, QRgb bottom) {
    // A width or height of 0 or less becomes 1, since a QImage of such a size would be null and
    // have no rows to write to.
    QImage img(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    const int h = img.height();
    for (int y = 0; y < h; ++y) {
        const double t = double(y) / h;
        const int r = int(std::nearbyint(qRed(top) + (qRed(bottom) - qRed(top)) * t));
        const int g = int(qGreen(top) + (qGreen(bottom) - qGreen(top)) * t);
        const int b = int(qBlue(top) + (qBlue(bottom) - qBlue(top)) * t);
        // Format_RGB32 stores one 32-bit value per pixel, which is what makes it right to treat
        // the row as an array of QRgb.
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        std::fill(line, line + img.width(), qRgb(r, g, b));
    }
    return img;
}

// Builds the window, then lets the marker read from the end of the program file choose what it
// acts as: the installer, the uninstaller, or neither. The order counts: the widgets must exist
// before they are painted or filled, and DialogTitle and SetupFolder must be set before the first
// message box and before InitInstallDefaults, which use them.
SetupWizard::SetupWizard(const QString& programFile, QWidget* parent)
    : QWidget(parent), programFile_(programFile) {
    // Form_Load.
    PayloadMarker = Payload::ReadTrailerMarker(programFile);
    buildWindow();
    DialogTitle = AppTitle.isEmpty() ? QStringLiteral("Quorlin Studio Software Setup") : AppTitle;
    // NormalizeFolderPath ends the folder with "/", which lets Button2Click append file names to
    // it directly.
    SetupFolder = NormalizeFolderPath(QFileInfo(programFile).absolutePath());
    PaintSideBar();
    PaintWelcomeBackground();
    PaintBanner();
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        // A third of the spare room goes to the left and above, so the window sits up and left of
        // the centre. On a free area of 1920 x 1080 at the origin that is (474, 242).
        move(g.x() + (g.width() - width()) / 3, g.y() + (g.height() - height()) / 3);
    }
    // Must come before the uninstall and damaged-file branches, whose changes apply to the welcome
    // page shown here.
    showStage(0);
    if (PayloadMarker == QLatin1String(Payload::InstallMarker)) {
        InitInstallDefaults();
    } else if (PayloadMarker == QLatin1String(Payload::InstalledMarker)) {
        Label3->setText(QStringLiteral("This wizard will uninstall Quorlin Studio from your system"));
        UninstallMode = true;
        PrepareUninstall();
    } else {
        // Neither the setup nor its installed copy: a download cut short or
        // otherwise broken. It must not act as either.
        DamagedFile = true;
        // With Next off, Enter does nothing either, since keyPressEvent checks the same state. The
        // return below skips the timer as well, so the Extract Only button stays hidden and
        // closing is what remains.
        Command2000->setEnabled(false);
        ShowMessageDlg(QStringLiteral("The setup file is damaged and must be downloaded again:\n\n") +
                           QDir::toNativeSeparators(programFile),
                       mtError, mbOK, DialogTitle);
        return;
    }
    // Started for the installer and the uninstaller alike; Button2Click has an answer for both.
    Timer1->start();
}

// Makes every widget once and leaves the pages hidden; showStage brings one forward. Each widget
// has a parent below this window, so Qt deletes them with it. Some object names carry meaning:
// Command2_Click tells Back from Next by the last three characters of the button's name.
void SetupWizard::buildWindow() {
    setWindowTitle(QStringLiteral("Quorlin Studio Software Setup"));
    // A fixed-size wizard: no maximise box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(kWidth, kHeight);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    const QColor white(Qt::white);
    const QColor blue(0, 102, 204);

    // Banner.
    pnlBanner = panel(this, "pnlBanner", QRect(0, 0, kWidth, 60), &white);
    imgBanner = new QLabel(pnlBanner);
    imgBanner->setObjectName(QStringLiteral("imgBanner"));
    imgBanner->setGeometry(1, 1, kWidth - 2, 58);
    Label1 = label(pnlBanner, QString(), 16, 10, 412, 40, true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = f;
    bold.setBold(true);
    Label1->setFont(bold);

    for (int i = 0; i < 8; ++i) {
        // Padded to three digits, so stage 1 gives "pnlStage001".
        const QString name = QStringLiteral("pnlStage%1").arg(i, 3, 10, QLatin1Char('0'));
        const bool isWhite = i == 0 || i == 7;
        // The welcome page starts at the top and also covers the banner's strip, while the others
        // start below it at 60. Both end at 313.
        StagePanels[i] =
            panel(this, qPrintable(name), i == 0 ? QRect(0, 0, kWidth, 313) : QRect(0, 60, kWidth, 253),
                  isWhite ? &white : nullptr);
        StageTitles[i] = new QLabel(QLatin1String(kStageTitles[i]), StagePanels[i]);
        StageTitles[i]->setObjectName(QStringLiteral("lblStageTitle%1").arg(i, 3, 10, QLatin1Char('0')));
        // These labels are never shown; they just hold the titles for showStage.
        StageTitles[i]->hide();
        StagePanels[i]->hide();
    }

    // Stage 0: welcome.
    QWidget* p = StagePanels[0];
    pnlSideBar = panel(p, "pnlSideBar", QRect(0, 0, kSideBarWidth, 313), &blue);
    imgSideBar = new QLabel(pnlSideBar);
    imgSideBar->setObjectName(QStringLiteral("imgSideBar"));
    imgSideBar->setGeometry(1, 1, kSideBarWidth - 2, 311);
    imgStage0 = new QLabel(p);
    imgStage0->setObjectName(QStringLiteral("imgStage0"));
    imgStage0->setGeometry(kSideBarWidth + 1, 1, kWidth - kSideBarWidth - 2, 311);
    QLabel* welcome = label(p, QStringLiteral("Welcome to the Quorlin Studio Software Setup Wizard"), 185, 20,
                            295, 60, true);
    QFont verdana = f;
    verdana.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    verdana.setPixelSize(16);
    verdana.setBold(true);
    welcome->setFont(verdana);
    Label3 = label(
        p,
        QStringLiteral("This wizard will help you to install Quorlin Studio on your system, including "
                       "creating a directory, extracting the software, creating menu entries and "
                       "launchers and associating files."),
        185, 96, 295, 80, true);
    Label3->setObjectName(QStringLiteral("Label3"));
    label(p, QStringLiteral("To continue, click Next."), 185, 280, 295, 16);
    Button2 = new QPushButton(QStringLiteral("&Extract Only"), p);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(185, 240, 100, 23);
    // Timer1Timer shows it once the window has been open for the timer's interval.
    Button2->hide();
    connect(Button2, &QPushButton::clicked, this, &SetupWizard::Button2Click);

    // Stage 1: install folder.
    p = StagePanels[1];
    label(p, QStringLiteral("Enter or select the destination directory"), 24, 14, 449, 16);
    Text1 = new QLineEdit(p);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(24, 32, 449, 22);
    label(p, QStringLiteral("Directory"), 24, 66, 200, 16);
    dirModel_ = new QFileSystemModel(this);
    dirModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    auto* folderList = new FolderList(p);
    DirectoryListBox1 = folderList;
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setGeometry(24, 84, 300, 156);
    DirectoryListBox1->setModel(dirModel_);
    // Column 0 is the name; the size, type and date columns after it are hidden.
    for (int c = 1; c < dirModel_->columnCount(); ++c) DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->header()->hide();
    // Only a pick (a click or a move of the selection) changes the folder: the
    // row the list makes current when it takes the focus is not a choice.
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, folderList] {
                // Selection changes made by setDirectoryListFolder or by the model while it loads
                // end here, so they cannot overwrite a path the user has typed.
                if (!folderList->picking()) return;
                const QModelIndexList picked = DirectoryListBox1->selectionModel()->selectedRows();
                if (picked.isEmpty()) return;
                // A pick replaces the whole text of Text1: the folder is stored first, because
                // DirectoryListBox1Change takes it from dirFolder_.
                dirFolder_ = dirModel_->filePath(picked.first());
                DirectoryListBox1Change();
            });
    label(p, QStringLiteral("Disk"), 340, 66, 133, 16);
    DriveComboBox1 = new QComboBox(p);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->setGeometry(340, 84, 133, 22);
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString root = v.rootPath();
        if (!v.isValid() || !v.isReady()) continue;
        // Mounts of the kernel and the running system are no place for an install. Below /run just
        // /run/media stays, where desktops mount removable discs: /run/user/1000 is left out,
        // /run/media/u/stick is listed.
        if (root.startsWith(QLatin1String("/proc")) || root.startsWith(QLatin1String("/sys")) ||
            root.startsWith(QLatin1String("/dev")) ||
            (root.startsWith(QLatin1String("/run")) && !root.startsWith(QLatin1String("/run/media"))))
            continue;
        // One mount point can be reported more than once, when file systems are mounted over each
        // other; it gets one line.
        if (DriveComboBox1->findText(root) < 0) DriveComboBox1->addItem(root);
    }
    // mountOf falls back to "/", so the list must have it even when the system did not report it.
    if (DriveComboBox1->findText(QStringLiteral("/")) < 0) DriveComboBox1->insertItem(0, QStringLiteral("/"));
    // activated comes from the user's choice and not from setCurrentIndex. That lets
    // setDirectoryListFolder set this box without being called again by it.
    connect(DriveComboBox1, &QComboBox::activated, this, &SetupWizard::DriveComboBox1Change);

    // Stage 2: program group.
    p = StagePanels[2];
    labGen003 = label(
        p, QStringLiteral("Setup will add menu entries in the group shown in the Applications Menu Group box."),
        24, 12, 449, 32, true);
    labGen003->setObjectName(QStringLiteral("labGen003"));
    label(p, QStringLiteral("Applications Menu Group"), 24, 50, 449, 16);
    Text2 = new QLineEdit(p);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(24, 68, 449, 22);
    label(p, QStringLiteral("Existing Groups"), 24, 100, 449, 16);
    List1 = new QListWidget(p);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(24, 118, 449, 122);
    connect(List1, &QListWidget::itemClicked, this, &SetupWizard::List1_Click);

    // Stage 3: desktop shortcuts.
    p = StagePanels[3];
    label(p, QStringLiteral("Tick the launchers you would like Setup to create on your desktop."), 24, 14,
          449, 16);
    // Shortcuts and ShortcutChecks are both used from 1 to ShortcutCount, and the same number goes
    // into the object name and into choices().
    for (int i = 1; i <= ShortcutCount; ++i) {
        const ShortcutSpec& s = Shortcuts[i];
        auto* c = new QCheckBox(QString::fromUtf8(s.caption), p);
        c->setObjectName(QStringLiteral("Check100%1").arg(i));
        c->setGeometry(40, 40 + 26 * (i - 1), 400, 20);
        c->setChecked(s.desktopByDefault);
        // A launcher that may not go on the desktop still gets its box, because choices() and
        // showStage use the pointers without a null check. It is unticked after the default was
        // applied, so the default cannot win.
        if (!s.desktopAllowed) {
            c->setEnabled(false);
            c->setVisible(false);
            c->setChecked(false);
        }
        ShortcutChecks[i] = c;
    }
    // The hidden shortcut is left out of the column.
    int y = 40;
    // Second pass over the boxes, which closes the gaps. If box 2 is hidden, box 1 stays at 40 and
    // box 3 moves up to 66.
    for (int i = 1; i <= ShortcutCount; ++i) {
        if (!Shortcuts[i].desktopAllowed) continue;
        ShortcutChecks[i]->move(40, y);
        y += 26;
    }

    // Stage 4: association.
    p = StagePanels[4];
    label(p,
          QStringLiteral(
              "Setup will create file associations for the files marked below. This will allow you to "
              "double-click these files in your file manager to view and edit them."),
          24, 14, 449, 32, true);
    Check2 = new QCheckBox(QStringLiteral("Quorlin Studio menus (.QMF)"), p);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setGeometry(40, 60, 400, 20);
    Check2->setChecked(true);
    label(p, QStringLiteral("Click Next to begin installation."), 24, 220, 449, 16);

    // Stage 5: progress.
    p = StagePanels[5];
    label(p, QStringLiteral("Setup is performing the requested tasks..."), 24, 14, 449, 16);
    label(p, QStringLiteral("Progress"), 24, 96, 449, 16);
    ProgressBar1 = new QProgressBar(p);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(24, 114, 449, 20);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    lblProgressStatus = label(p, QString(), 24, 142, 449, 16);
    lblProgressStatus->setObjectName(QStringLiteral("lblProgressStatus"));

    // Stage 6: done.
    p = StagePanels[6];
    QLabel* congrats =
        label(p, QStringLiteral("Congratulations, Quorlin Studio is now set up on your computer."), 24, 14,
              449, 16);
    congrats->setFont(bold);
    label(p, QStringLiteral("Some desktops show the new menu entries only after you log in again."), 24, 36,
          449, 16);
    label(p, QStringLiteral("Would you like to launch the sample menu now?"), 24, 84, 449, 16);
    label(p,
          QStringLiteral(
              "The sample menu not only demonstrates Quorlin Studio, it also provides you with easy buttons "
              "to start the Menu Editor, Help and Website."),
          24, 106, 449, 32, true);
    Command3 = new QPushButton(QStringLiteral("&Launch Sample"), p);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(24, 150, 110, 25);
    connect(Command3, &QPushButton::clicked, this, &SetupWizard::Command3_Click);

    // Stage 7: uninstall.
    p = StagePanels[7];
    lblUninstallTasks =
        label(p, QStringLiteral("Setup is performing the requested tasks..."), 24, 12, 449, 16);
    lblUninstallTasks->setObjectName(QStringLiteral("lblUninstallTasks"));
    const char* rows[3] = {"Remove Application Files", "Remove Application Folders",
                           "Remove Application Associations"};
    QFont mark = f;
    mark.setPixelSize(21);
    // Row i here is the row that markRowDone(i) ticks, so the order of the texts must match the
    // order in which the uninstall counts its steps.
    for (int i = 0; i < 3; ++i) {
        StatusMarks[i] = label(p, QString(), 40, 36 + 28 * i, 26, 26);
        StatusMarks[i]->setObjectName(QStringLiteral("lblStat%1").arg(i, 3, 10, QLatin1Char('0')));
        StatusMarks[i]->setFont(mark);
        QPalette pal = StatusMarks[i]->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
        StatusMarks[i]->setPalette(pal);
        label(p, QLatin1String(rows[i]), 72, 42 + 28 * i, 380, 16);
    }
    Label7 = label(p, QStringLiteral("Some items could not be removed, these items may be removed manually."),
                   24, 122, 449, 30, true);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setFont(bold);
    // This label, its caption and the memo stay hidden unless the uninstall reports an error; see
    // runUninstall.
    Label7->hide();
    labGen017 = label(p, QStringLiteral("Unremoved items"), 24, 154, 449, 16);
    labGen017->setObjectName(QStringLiteral("labGen017"));
    labGen017->hide();
    Memo1 = new QPlainTextEdit(p);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(24, 172, 449, 74);
    Memo1->setReadOnly(true);
    Memo1->hide();

    // Buttons below the pages.
    auto* rule = new QFrame(this);
    rule->setGeometry(8, 314, kWidth - 16, 2);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    Command2001 = new QPushButton(QStringLiteral("< &Back"), this);
    Command2001->setObjectName(QStringLiteral("Command2001"));
    Command2001->setGeometry(246, 322, 75, 23);
    // The wizard opens on stage 0, which has nothing before it. Command2_Click sets the state on
    // each later move.
    Command2001->setEnabled(false);
    Command2000 = new QPushButton(QStringLiteral("&Next >"), this);
    Command2000->setObjectName(QStringLiteral("Command2000"));
    Command2000->setGeometry(321, 322, 75, 23);
    Command2000->setDefault(true);
    Command1 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(410, 322, 75, 23);
    connect(Command2000, &QPushButton::clicked, this, &SetupWizard::Command2_Click);
    connect(Command2001, &QPushButton::clicked, this, &SetupWizard::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &SetupWizard::Command1_Click);
    // Enter is the default button on every stage (keyPressEvent); a button
    // that has the focus takes Enter itself. Esc anywhere is Cancel.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(true);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Goes through click(), which does nothing on a disabled button. So once a running install has
    // been asked to stop, Esc has no further effect.
    connect(escape, &QShortcut::activated, Command1, &QPushButton::click);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // In milliseconds, so half a minute.
    Timer1->setInterval(30000);
    connect(Timer1, &QTimer::timeout, this, &SetupWizard::Timer1Timer);
}

// The window is a plain QWidget, which does not pass Enter to a default button the way QDialog
// does, so that is done here. The keypad's Enter carries KeypadModifier, which is masked out
// before the test; Enter with Ctrl, Alt or Shift goes on to the base class.
void SetupWizard::keyPressEvent(QKeyEvent* e) {
    // Enter that the field with the focus leaves unused (a check box, the
    // folder list, the path and group boxes) presses the default button.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // When Next is off or hidden the key is swallowed, so Enter cannot start anything on the
        // stages that have no way on.
        if (Command2000->isVisible() && Command2000->isEnabled()) Command2000->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Draws the blue gradient and both logos into one image that is 2 pixels smaller each way than its
// panel, which leaves a border of one pixel. It reads the panel's size, so buildWindow must have
// run.
void SetupWizard::PaintSideBar() {
    QImage img = GradientPicture(pnlSideBar->width() - 2, pnlSideBar->height() - 2, qRgb(0, 102, 204),
                                 qRgb(0, 51, 153));
    QPainter painter(&img);
    // The large logo is scaled to 350 x 350 and reaches from -129 to 220 across and from 99 to 448
    // down. The image is 167 x 311, so a part of the logo shows and the rest is clipped.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture sits at (1, 1) in the panel: panel places shift by one.
    painter.drawImage(QRect(QPoint(-128 - 1, 100 - 1), QPoint(222 - 1, 450 - 1) - QPoint(1, 1)),
                      logo("logo_large"));
    painter.drawImage(QPoint(pnlSideBar->width() - 63 - 1, 12 - 1), logo("logo_small"));
    // The painter has to be finished with the image before it is turned into a pixmap.
    painter.end();
    imgSideBar->setPixmap(QPixmap::fromImage(img));
}

void SetupWizard::PaintWelcomeBackground() {
    // Comes to 326 x 311, the same size buildWindow gave imgStage0, so the pixmap fills the label
    // without scaling.
    const QImage img =
        GradientPicture(StagePanels[0]->width() - pnlSideBar->width() - 2, StagePanels[0]->height() - 2,
                        qRgb(252, 252, 254), qRgb(244, 243, 238));
    imgStage0->setPixmap(QPixmap::fromImage(img));
}

void SetupWizard::PaintBanner() {
    QImage img = GradientPicture(pnlBanner->width() - 2, pnlBanner->height() - 2, qRgb(252, 252, 254),
                                 qRgb(244, 243, 238));
    QPainter painter(&img);
    // Lands at panel position 434, to the right of Label1, which ends at 428, so a long title does
    // not run into the logo.
    painter.drawImage(QPoint(pnlBanner->width() - 63 - 1, 4 - 1), logo("logo_small"));
    painter.end();
    imgBanner->setPixmap(QPixmap::fromImage(img));
}

// Puts the disk box, the folder list and the path field on one folder. The start-up defaults and
// the disk box come through here; a pick in the list does not, as the list is already there.
void SetupWizard::setDirectoryListFolder(const QString& folder) {
    // Moves the list from code, which is no pick: its selection handler
    // leaves the path alone, and the path is set once below.
    dirFolder_ = QDir::cleanPath(folder);
    const QString root = mountOf(dirFolder_);
    // findText gives -1 for a mount point the box does not list; the box then keeps its old choice
    // while the list still moves.
    const int drive = DriveComboBox1->findText(root);
    if (drive >= 0) DriveComboBox1->setCurrentIndex(drive);
    dirModel_->setRootPath(root);
    // The list shows one file system at a time, with its mount point as the invisible top. Another
    // is reached through the disk box.
    DirectoryListBox1->setRootIndex(dirModel_->index(root));
    const QModelIndex at = dirModel_->index(dirFolder_);
    // The index is invalid for a folder that does not exist. The old selection is then cleared, so
    // the list does not mark a folder other than the one in the path field.
    if (at.isValid()) {
        DirectoryListBox1->setCurrentIndex(at);
        DirectoryListBox1->scrollTo(at);
    } else {
        DirectoryListBox1->clearSelection();
    }
    DirectoryListBox1Change();
}

// Fills stages 1 and 2 with their defaults. The steps build on each other: setDirectoryListFolder
// first writes the parent folder into Text1, and the program's name and version are then appended
// to that text. With /home/u/.local/share and version 3 the field ends up as
// /home/u/.local/share/Quorlin Studio 3.
void SetupWizard::InitInstallDefaults() {
    // The programs folder where there is one, else the setup program's own file system.
    const QString programs = GetSpecialFolder(sfProgramFiles);
    setDirectoryListFolder(programs.isEmpty() ? mountOf(SetupFolder) : programs);
    // Pending events run, so the folder list paints.
    ProcessMessages();
    // The install folder is named after the program and its version.
    Text1->setText(Text1->text() + QDir::separator() + QStringLiteral("Quorlin Studio ") +
                   GetFileVersionText(programFile_));
    // Existing groups, in the order the system lists them.
    labGen003->setText(
        labGen003->text() +
        QStringLiteral(" You can enter a new group name or select one from the Existing Groups list."));
    const QString groups = NormalizeFolderPath(GetSpecialFolder(sfPrograms));
    // The Hidden flag also lists groups whose folder name starts with a dot.
    const QStringList names =
        QDir(groups).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    List1->addItems(names);
    // The default group name.
    Text2->setText(QStringLiteral("Quorlin Studio"));
    // The room the install takes, checked when stage 1 is left.
    // A damaged file: the install says what is wrong with it.
    if (const std::optional<Payload::Directory> dir = Payload::ReadDirectoryOf(programFile_))
        payloadBytes_ = InstallRoomNeeded(*dir);
}

void SetupWizard::PrepareUninstall() {
    showStage(0);
    show();
}

// Lets paints and timers run but leaves clicks and keys in the queue, so no button handler can
// start inside the method that called this. WizardProgress and WizardUninstallPage run the loop
// without that limit.
void SetupWizard::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Shows one page, from 0 to 7, and hides the others. It does not touch Back and Next: whoever
// calls it sets them afterwards to suit the new stage.
void SetupWizard::showStage(int stage) {
    for (int i = 0; i < 8; ++i)
        if (i != stage) StagePanels[i]->hide();
    CurrentStage = stage;
    // Stage 0 covers the banner's place with its own page.
    pnlBanner->setVisible(stage != 0);
    StagePanels[stage]->show();
    StagePanels[stage]->raise();
    Label1->setText(StageTitles[stage]->text());
    // Each stage starts in its first field.
    QWidget* const first[8] = {Command2000, Text1,    Text2,    ShortcutChecks[1],
                               Check2,      Command1, Command3, Command1};
    // The table has one entry per stage, so a new stage needs one too. Stages 5 and 7 start on
    // Command1, because Back and Next are off there.
    first[stage]->setFocus();
}

// Reads the fields anew at each call, so the check for files in the way and the install itself
// both see what is on the screen at that moment.
InstallChoices SetupWizard::choices() const {
    InstallChoices c;
    c.installPath = Text1->text();
    c.groupName = Text2->text();
    // Asks desktopAllowed again, so a hidden box can never request a launcher, whatever its tick
    // says.
    for (int i = 1; i <= ShortcutCount; ++i)
        c.desktopCopies[i] = Shortcuts[i].desktopAllowed && ShortcutChecks[i]->isChecked();
    c.associateMenus = Check2->isChecked();
    c.setupProgram = programFile_;
    c.setupFolder = SetupFolder;
    // Empty until the user has agreed to a list in askAboutOthersFiles.
    c.replaceApproved = replaceApproved_;
    return c;
}

// Serves both Back and Next. In uninstall mode it asks, checks and runs the uninstall, and never
// reaches the stage logic. Otherwise it validates the stage being left, moves by one, sets the
// buttons and starts the install on arrival at stage 5. Each refused check returns before anything
// has changed, so the user stays on the stage.
void SetupWizard::Command2_Click() {
    const QObject* from = sender();
    // "Command2001" ends in "001", which reads as 1 and means back; "Command2000" gives 0 and
    // means on. A call without a sender counts as on.
    const bool back = from && from->objectName().right(3).toInt() == 1;
    if (UninstallMode) {
        if (ShowMessageDlg(QStringLiteral("Are you sure you wish to remove Quorlin Studio from your system?"),
                           mtConfirmation, mbYesNoCancel, DialogTitle) != mrYes)
            return;
        // A program of the install still running would write its settings
        // into the home when it closes, after the uninstall.
        const QStringList running = installActions().runningPrograms(SetupFolder);
        if (!running.isEmpty()) {
            ShowMessageDlg(
                QStringLiteral("Please close these programs of Quorlin Studio first, then click Next "
                               "again:\n\n") +
                    running.join(u'\n'),
                mtWarning, mbOK, DialogTitle);
            return;
        }
        // Switched off before the uninstall, which lets clicks through while it works; a second
        // click could otherwise start it again from inside itself. It is not switched on again.
        Command2000->setEnabled(false);
        runUninstall();
        return;
    }
    // Leaving stages 1 and 2 needs valid input, in either direction.
    if (CurrentStage == 1 && !ValidateInstallPath(Text1->text())) return;
    // Asked on the way forward only, so a folder that cannot take the install does not keep the
    // user from going back. It comes second because it expects a path that has passed the check
    // above.
    if (CurrentStage == 1 && !back && !CheckInstallFolder(Text1->text(), SetupFolder, payloadBytes_)) return;
    if (CurrentStage == 2 && !ValidateGroupName(Text2->text())) return;
    // Stage 4 is the last stop before files are written, and by then the folder, the group and the
    // launchers are chosen, so the files in the way can be named.
    if (CurrentStage == 4 && !back && !askAboutOthersFiles()) return;
    // One stage on or back.
    const int next = std::clamp(CurrentStage + (back ? -1 : 1), 0, 6);
    // The clamp keeps next within 0 to 6. Stage 7 belongs to the uninstall and is reached through
    // runUninstall.
    showStage(next);
    Command2001->setEnabled(next != 0);
    // Next is off on the last stage.
    Command2000->setEnabled(next != 6);
    if (next == 6) Command3->setFocus();
    // No way back or on while installing and after it.
    if (next >= 5) {
        // This must happen before runInstall. The install handles clicks while it works, and a
        // click on Next would enter this method a second time.
        Command2001->setEnabled(false);
        Command2000->setEnabled(false);
    }
    // Stage 5 installs.
    if (next == 5) runInstall();
}

// Returns true when nothing is in the way or the user said Yes. No and Cancel both give false,
// which leaves the wizard on stage 4.
bool SetupWizard::askAboutOthersFiles() {
    // Cleared first, so that an approval given for earlier choices does not carry over to new
    // ones, and so that choices() below passes an empty list.
    replaceApproved_.clear();
    const QStringList others = installActions().othersFiles(choices());
    if (others.isEmpty()) return true;
    if (AskToReplace(QStringLiteral("These files are in the way of the install, and Setup did not make "
                                    "them:\n\n") +
                     others.join(u'\n') +
                     QStringLiteral("\n\nReplace them? Choose No to go back and change your choices.")) !=
        mrYes)
        return false;
    // The approval covers exactly the files that were shown, and reaches the install through
    // choices().
    replaceApproved_ = others;
    return true;
}

// Runs the whole install inside this call; the window stays alive because WizardProgress runs the
// event loop between steps. Afterwards there are three ways out: cancelled closes the window,
// failed stays on stage 5, and done moves to stage 6.
void SetupWizard::runInstall() {
    ProgressBar1->setValue(0);
    ProcessMessages();
    WizardProgress progress(*this);
    InstallResult result;
    {
        // The block ends the flag before the result is handled. If installing_ were still true at
        // close() below, closeEvent would take it for another request to cancel and keep the
        // window open.
        const QScopedValueRollback<bool> running(installing_, true);
        try {
            result = installActions().install(choices(), progress);
        } catch (const std::exception& e) {
            // An exception becomes an ordinary failed result, so it takes the same way out as an
            // error the install reports itself, and does not escape into Qt's event loop.
            result = {false, QString::fromLocal8Bit(e.what()), {}};
        }
    }
    if (result.cancelled) {
        // Cancel closes the window once the install has stopped.
        ShowMessageDlg(result.error, mtInformation, mbOK, DialogTitle);
        close();
        return;
    }
    // Cancel asked for now is answered below; the button is Cancel again.
    Command1->setEnabled(true);
    if (!result.ok) {
        // The wizard stays at stage 5 with only Cancel.
        cancelRequested_ = false;
        // Removes a leftover "Cancelling after the current file..." or the last file's status.
        lblProgressStatus->clear();
        ShowMessageDlg(result.error.isEmpty() ? QStringLiteral("The installation could not be completed.")
                                              : result.error,
                       mtError, mbOK, DialogTitle);
        return;
    }
    // Kept for the Launch Sample button, which is first reachable on the stage shown next.
    SamplePath = result.samplePath;
    showStage(6);
    Command2001->setEnabled(false);
    Command2000->setEnabled(false);
    Command3->setFocus();
    Command1->setText(QStringLiteral("&Close"));
    // True here when the request arrived after the install last looked at the flag: the result is
    // a success, yet the user expects a cancel and has to be told.
    if (cancelRequested_) {
        cancelRequested_ = false;
        ShowMessageDlg(
            QStringLiteral("Cancel came too late: Setup had already finished, and Quorlin Studio is "
                           "installed. To remove it, use \"Quorlin Studio Software Uninstall\" in "
                           "the applications menu."),
            mtInformation, mbOK, DialogTitle);
    }
    // Launchers that could not be made do not undo the install; they are reported as a warning on
    // the finished stage.
    if (!result.notMade.isEmpty())
        ShowMessageDlg(QStringLiteral("Setup could not make these desktop launchers:\n\n") +
                           result.notMade.join(u'\n') +
                           QStringLiteral("\n\nThe folder they belong in is missing or cannot be written."),
                       mtWarning, mbOK, DialogTitle);
}

// Runs the uninstall on the folder the program was started from and shows its steps on stage 7. As
// in runInstall, an exception is turned into a failed result.
void SetupWizard::runUninstall() {
    StagePanels[0]->hide();
    StagePanels[1]->hide();
    showStage(7);
    // Gets the new page painted before the work begins.
    ProcessMessages();
    WizardUninstallPage page(*this);
    UninstallResult result;
    try {
        result = installActions().uninstall(SetupFolder, page);
    } catch (const std::exception& e) {
        result = {false, QString::fromLocal8Bit(e.what())};
    }
    // Done before the result is looked at, so the list of items left is visible behind the error
    // message too.
    if (page.errors) {
        Label7->show();
        labGen017->show();
        Memo1->show();
    }
    if (!result.ok) {
        ShowMessageDlg(result.error.isEmpty() ? QStringLiteral("The uninstall could not be completed.")
                                              : result.error,
                       mtError, mbOK, DialogTitle);
        return;
    }
    lblUninstallTasks->setText(page.errors ? QStringLiteral("Setup has finished; some items are left.")
                                           : QStringLiteral("Setup has finished."));
    Command1->setText(QStringLiteral("&Close"));
}

// The button, Esc and the window's close box all arrive here. During an install it just sets a
// flag, which the install reads through WizardProgress::cancelRequested(), and runInstall closes
// the window later. At other times it closes at once.
void SetupWizard::Command1_Click() {
    if (installing_) {
        // The install stops after the file it is writing, then closes the window.
        cancelRequested_ = true;
        // Shows that the request was taken; runInstall switches the button on again if the window
        // stays open.
        Command1->setEnabled(false);
        lblProgressStatus->setText(QStringLiteral("Cancelling after the current file..."));
        return;
    }
    close();
}

void SetupWizard::closeEvent(QCloseEvent* event) {
    if (installing_) {
        Command1_Click();
        // runInstall is still on the call stack below this event and uses the window's widgets, so
        // the window may not go away yet.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void SetupWizard::Command3_Click() {
    // Lets pending paints finish before the launch. User input is held back, so a double click
    // does not run this method inside itself.
    for (int i = 0; i < 21; ++i) ProcessMessages();
    DebugMsg(QStringLiteral("SamplePath: ") + SamplePath);
    Platform::ShellRequest r;
    r.verb = QStringLiteral("open");
    r.file = SamplePath;
    r.show = Platform::shNormal;
    Platform::shell().execute(r);
}

// The one place where the folder chosen in the list or by code gets into the path field, which is
// what choices() reads later.
void SetupWizard::DirectoryListBox1Change() {
    Text1->setText(QDir::toNativeSeparators(dirFolder_));
}

void SetupWizard::DriveComboBox1Change() {
    setDirectoryListFolder(DriveComboBox1->currentText());
}

void SetupWizard::List1_Click() {
    const QListWidgetItem* item = List1->currentItem();
    // A Ctrl-click can leave the current item unselected; the group name then stays as it is.
    if (item && item->isSelected()) Text2->setText(item->text());
}

void SetupWizard::Timer1Timer() {
    // Fires once: the button stays for good.
    Timer1->stop();
    // The timer is already stopped, and a new interval does not start it again.
    Timer1->setInterval(0);
    Button2->setVisible(true);
}

// Unpacks the files beside the setup program without installing. It first collects the names
// already present and asks once about them all, then extracts with that answer, and at the end
// lists what was written, skipped and kept.
void SetupWizard::Button2Click() {
    if (UninstallMode) {
        ShowMessageDlg(
            QStringLiteral("There is nothing to extract: this copy of the setup program carries no files."),
            mtInformation, mbOK, DialogTitle);
        return;
    }
    if (ShowMessageDlg(QStringLiteral("Are you sure you wish to extract the software without installing?"),
                       mtConfirmation, mbYesNoCancel, DialogTitle) != mrYes)
        return;
    // Files of the same names already there are the user's: listed, and
    // asked about once (this very program is never replaced).
    QStringList present;
    // A damaged file: the extraction below says what is wrong with it.
    if (const std::optional<Payload::Directory> dir = Payload::ReadDirectoryOf(programFile_)) {
        // The directory holds name0 apart from its entries, so it is added by hand to have all
        // names checked.
        QStringList names{dir->name0};
        for (const Payload::Entry& e : dir->entries) names << e.name;
        const QFileInfo self(programFile_);
        for (const QString& name : names) {
            const QFileInfo there(SetupFolder + name);
            // exists() follows links and is false for one whose target is gone, so isSymLink() is
            // asked too; such a link also occupies the name. The running program is left out
            // because it is not up for replacement.
            if ((there.exists() || there.isSymLink()) && there.absoluteFilePath() != self.absoluteFilePath())
                present << name;
        }
    }
    bool replace = true;
    if (!present.isEmpty()) {
        const int answer = AskToReplace(
            QStringLiteral("These files are already in ") + SetupFolder + QStringLiteral(":\n\n") +
            present.join(u'\n') +
            QStringLiteral("\n\nReplace them? Choose No to keep them and extract the other files."));
        // No still extracts the files that are not there yet. Cancel, or any other answer, ends it
        // before anything is written.
        if (answer != mrYes && answer != mrNo) return;
        replace = answer == mrYes;
    }
    std::vector<QString> written;
    std::vector<QString> skipped; // this very program, which is never replaced
    QStringList kept;
    // Filled by the callback as each file is reported. written gets its value when ExtractPayload
    // returns, so after an exception this list is what tells which files were made.
    QStringList done;
    try {
        written = Payload::ExtractPayload(
            programFile_, SetupFolder, [&](const QString& path) { done << QFileInfo(path).fileName(); },
            &skipped,
            [&](const QString& path) {
                // Applies the one answer given above to each file on the list. Returning false
                // keeps the file on the disc, and its name is noted for the closing message.
                if (replace || !present.contains(QFileInfo(path).fileName())) return true;
                kept << QFileInfo(path).fileName();
                return false;
            });
    } catch (const Payload::PayloadError& e) {
        // Say which files it wrote before it stopped.
        ShowMessageDlg(QString::fromStdString(e.what()) + QStringLiteral("\n\n") +
                           (done.isEmpty()
                                ? QStringLiteral("No file was written.")
                                : QStringLiteral("Written before it stopped:\n") + done.join(u'\n')),
                       mtError, mbOK, DialogTitle);
        return;
    }
    // Names the user chose to keep are taken out of skipped, so they are not listed as the file
    // the setup program runs from.
    std::erase_if(skipped, [&](const QString& p) { return kept.contains(QFileInfo(p).fileName()); });
    const auto names = [](const std::vector<QString>& paths) {
        QStringList list;
        for (const QString& p : paths) list << QFileInfo(p).fileName();
        return list.join(u'\n');
    };
    QString text = QStringLiteral("Files extracted to:") + QStringLiteral("\n\n") + SetupFolder;
    // Each heading appears only when it has names below it.
    if (!written.empty()) text += QStringLiteral("\n\nWritten:\n") + names(written);
    if (!skipped.empty())
        text += QStringLiteral("\n\nNot written, because this setup program runs from that file:\n") +
                names(skipped);
    if (!kept.isEmpty()) text += QStringLiteral("\n\nKept as they were:\n") + kept.join(u'\n');
    ShowMessageDlg(text, mtInformation, mbOK, DialogTitle);
}

} // namespace Setup
