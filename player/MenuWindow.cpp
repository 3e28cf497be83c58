// The menu window: its controls, start-up, menu loading and placement (see
// MenuWindow.h). The menu is read through the shared menu file description
// (menudoc/MenuFile.h); this file only decides what the player does with each
// value. Pictures are shown as stored; the player renders nothing itself.
#include "player/MenuWindow.h"

#include "menudoc/FlagGuard.h"
#include "menudoc/FontMap.h"
#include "menudoc/MenuFile.h"
#include "menudoc/PictureRecords.h"
#include "menudoc/SafeFile.h"
#include "menudoc/Utils.h"
#include "platform/WindowState.h"
#include "player/ButtonCommand.h"
#include "player/PackageReader.h"
#include "player/DiscRoot.h"
#include "player/Sounds.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cmath>
#include <malloc.h>
#include <optional>
#include <stdexcept>

using Utils::AppPath;
using Utils::AppTitle;
using Utils::ShowMessageDlg;

namespace Player {

QPoint PlacementPosition(qint32 placement, int W, int H, int w, int h) {
    // Integer division truncates toward zero, as the placements are defined.
    int left, top;
    switch (placement) {
    case 1:
        left = 0;
        top = 0;
        break;
    case 2:
        left = W - w;
        top = 0;
        break;
    case 3:
        left = 0;
        top = H - h;
        break;
    case 4:
        left = W - w;
        top = H - h;
        break;
    case 5:
        left = (W / 2 - w) / 2;
        top = (H / 2 - h) / 2;
        break;
    case 6:
        left = W / 2 + (W / 2 - w) / 2;
        top = (H / 2 - h) / 2;
        break;
    case 7:
        left = (W / 2 - w) / 2;
        top = H / 2 + (H / 2 - h) / 2;
        break;
    case 8:
        left = W / 2 + (W / 2 - w) / 2;
        top = H / 2 + (H / 2 - h) / 2;
        break;
    case 9:
        left = (W - w) / 3;
        top = (H / 2 - h) / 2;
        break;
    case 10:
        left = int(std::trunc(double(W - w) / 1.66));
        top = (H / 2 - h) / 2;
        break;
    default:
        left = (W - w) / 2;
        top = (H - h) / 2;
        break;
    }
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (left + w > W) left = W - w;
    if (top + h > H) top = H - h;
    return {left, top};
}

int SlotOf(const QObject* control) {
    if (!control) return 0;
    return control->objectName().right(3).toInt();
}

} // namespace Player

namespace {

// A picture control sizes itself to its picture.
void showPicture(QLabel* label, const QImage& image) {
    label->setPixmap(QPixmap::fromImage(image));
    label->resize(image.size());
}

QColor colorOf(quint32 colorValue) {
    return QColor(int(colorValue & 0xFF), int((colorValue >> 8) & 0xFF), int((colorValue >> 16) & 0xFF));
}

void setTextColor(QLabel* label, quint32 colorValue) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colorOf(colorValue));
    label->setPalette(p);
}

// 0 left, 1 right, 2 centre; anything else leaves the alignment as it is.
void setTextAlignment(QLabel* label, qint32 alignment) {
    const Qt::Alignment v = alignment == 0   ? Qt::AlignLeft
                            : alignment == 1 ? Qt::AlignRight
                            : alignment == 2 ? Qt::AlignHCenter
                                             : Qt::Alignment();
    if (v) label->setAlignment(v | Qt::AlignTop);
}

qint32 alignmentCode(const QLabel* label) {
    const Qt::Alignment a = label->alignment();
    if (a & Qt::AlignRight) return 1;
    if (a & Qt::AlignHCenter) return 2;
    return 0;
}

QLabel* makeTextLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setAutoFillBackground(false);
    return l;
}

void endApplication() {
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
}

} // namespace

MenuWindow::MenuWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmMenu"));
    if (!Player::frmMenu) Player::frmMenu = this;
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);

    // Creation order is the stacking order: background, shadow, text, box.
    imgMenuBack = new QLabel(this);
    imgMenuBack->setObjectName(QStringLiteral("imgMenuBack"));
    imgMenuBack->move(0, 0);
    imgMenuBack->setMouseTracking(true);
    lblMenuTxtShd = makeTextLabel(this, "lblMenuTxtShd");
    setTextColor(lblMenuTxtShd, 0x000000);
    lblMenuText = makeTextLabel(this, "lblMenuText");
    setTextColor(lblMenuText, 0xFFFFFF);
    imgMinEx = new QLabel(this);
    imgMinEx->setObjectName(QStringLiteral("imgMinEx"));
    imgMinEx->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgMinEx->hide();
    imgAboutIcon = new QLabel(this);
    imgAboutIcon->setObjectName(QStringLiteral("imgAboutIcon"));
    imgAboutIcon->resize(32, 32);
    imgAboutIcon->hide();

    Timer4 = new QTimer(this);
    Timer4->setObjectName(QStringLiteral("Timer4"));
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    About1 = PopupMenu1->addAction(QStringLiteral("About"));
    About1->setObjectName(QStringLiteral("About1"));

    ImgState.fill(-1);
}

MenuWindow::~MenuWindow() {
    if (loadRan_) Form_Unload();
    if (fontDatabaseReader_.joinable()) fontDatabaseReader_.join();
    if (Player::frmMenu == this) Player::frmMenu = nullptr;
}

QLabel* MenuWindow::ImageControl(int n) const {
    return n >= 1 && n <= kBoxSlot ? static_cast<QLabel*>(Menu.Buttons[n].ImageControl) : nullptr;
}

QPushButton* MenuWindow::KeyControl(int n) const {
    return n >= 1 && n <= kBoxSlot ? static_cast<QPushButton*>(Menu.Buttons[n].KeyControl) : nullptr;
}

void MenuWindow::SetAccessoryText(const QString& text) {
    AccessoryText = text;
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    lblMenuText->setText(shown);
    lblMenuTxtShd->setText(shown);
}

void MenuWindow::CreateButtonControls() {
    if (controlsCreated_) return;
    controlsCreated_ = true;
    Menu.Buttons[0].Pics[0] = QImage();
    for (int n = 1; n <= kBoxSlot; ++n) {
        MenuButton& b = Menu.Buttons[n];
        const QString digits = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));

        auto* img = new QLabel(this);
        img->setObjectName(QStringLiteral("ImgBtn") + digits);
        img->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        img->setMouseTracking(true);
        img->hide();
        b.ImageControl = img;

        // Off-screen, but a tab stop that takes the focus and the accelerator.
        auto* key = new QPushButton(this);
        key->setObjectName(QStringLiteral("KeyBtn") + digits);
        key->setFocusPolicy(Qt::StrongFocus);
        key->setAutoDefault(false);
        key->setGeometry(-40, -40, 20, 20);
        key->raise();
        key->show();
        b.KeyControl = key;

        for (QImage& pic : b.Pics) pic = QImage();
        b.Shortcut.clear();
    }
    InstallInputHandlers();
}

void MenuWindow::ResetSlot(int n) {
    MenuButton& b = Menu.Buttons[n];
    b.Caption.clear();
    b.Command.clear();
    b.Argument.clear();
    b.Description.clear();
    b.Shortcut.clear();
    b.MinimizeMenu = 0;
    b.ExitMenu = 0;
    b.MaximizeTarget = 0;
    b.Left = 0;
    b.Top = 0;
    if (QPushButton* key = KeyControl(n)) key->setText(QString());
}

// An icon file holds a few small pictures; anything larger is not one.
constexpr qint64 kMaxIconBytes = 16 * 1024 * 1024;
// The size from which the C library hands a block out by mapping it (its
// own starting value, kept fixed).
constexpr int kSystemBlockBytes = 128 * 1024;

void MenuWindow::Form_Load(const QString& programFile) {
    if (loadRan_) return;
    loadRan_ = true;
    // Blocks of kSystemBlockBytes or more (pictures, compressed blocks, the
    // readers' buffers) come straight from the system and go back to it when
    // freed. Left alone, the C library raises this threshold to the largest
    // block freed so far, after which such blocks stay in the heap of the
    // helper thread that made them: every switch between large menus then
    // left freed pictures behind in each helper's heap.
    mallopt(M_MMAP_THRESHOLD, kSystemBlockBytes);
    // The menu's text font is looked up in the font database, which the
    // platform reads in full on first use; a helper thread reads it meanwhile
    // (the database is shared and guarded), so the start menu's pictures and
    // the fonts are read side by side.
    fontDatabaseReader_ = std::thread([] { (void)QFontDatabase::families(); });

    const QFileInfo program(programFile);
    AppPath = QDir::toNativeSeparators(program.absolutePath());
    if (!AppPath.endsWith(QDir::separator())) AppPath += QDir::separator();
    // The disc is fixed here once; a disc ejected later stays gone.
    DiscRoot::FixFor(AppPath);
    AppTitle = QGuiApplication::applicationDisplayName();
    RecordStream::ExeName = program.fileName();

    // The icon file is named after the program ("Disc" or "Disc.exe" -> "Disc.ico").
    QString base = RecordStream::ExeName;
    if (base.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) base.chop(4);
    const QString iconPath = AppPath + base + QStringLiteral(".ico");
    if (QFileInfo::exists(iconPath) || QFileInfo(iconPath).isSymLink()) {
        QString why;
        const std::optional<QByteArray> bytes = SafeFile::ReadWhole(iconPath, kMaxIconBytes, &why);
        if (!bytes) throw std::runtime_error(why.toLocal8Bit().constData());
        // Every size the file holds, read from the bytes already in memory.
        QIcon icon;
        {
            QBuffer buffer;
            buffer.setData(*bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            QImage picture;
            do {
                if (reader.read(&picture)) icon.addPixmap(QPixmap::fromImage(picture));
            } while (reader.jumpToNextImage());
            if (icon.isNull()) why = reader.errorString();
        }
        if (icon.isNull())
            throw std::runtime_error(
                QStringLiteral("Cannot load icon \"%1\". %2").arg(iconPath, why).toLocal8Bit().constData());
        QApplication::setWindowIcon(icon);
        setWindowIcon(icon);
    }

    SetAccessoryText(QString());
    CreateButtonControls();
    MarqueeText.clear();
    RecordStream::LoadMenuSounds();

    RecordStream::OpenPackage(RecordStream::ExeName);
    if (RecordStream::BinError) {
        ShowMessageDlg(QStringLiteral("Error in loading internal menu."), Utils::mtError, Utils::mbOK,
                       AppTitle, -1, 0);
        StartupFailed = true;
        Form_Unload();
        endApplication();
        return;
    }
    ButtonCommand::ReadErrorSwitches();

    // A start menu that cannot be shown would leave a window without any way
    // to close it: the program ends after the messages instead.
    const bool shown = LoadMenu(RecordStream::PackageNames[0]);
    fontDatabaseReader_.join();
    if (!shown) {
        StartupFailed = true;
        Form_Unload();
        endApplication();
        return;
    }
    QCoreApplication::processEvents();
    Sounds::PlayStartSound(AppPath, Menu.SoundsOn != 0);
}

void MenuWindow::Form_Unload() {
    if (unloadRan_) return;
    unloadRan_ = true;
    Sounds::PlayExitSound(AppPath, Menu.SoundsOn != 0);
}

bool MenuWindow::LoadMenu(const QString& name) {
    using namespace RecordStream;
    const QString previousName = CurrentMenuName;

    // Input is dropped until the new menu (or the one shown before) is on
    // screen again; see SwitchingMenu.
    FlagGuard<quint8> switching(SwitchingMenu, 1);

    // A new menu load: nothing highlighted, the pending timer stopped.
    ++MenuLoads;
    HighlightedButton = 0;
    CurrentMenuName = name;
    Timer4->stop();
    Timer4->setInterval(0);

    // The program file, at the packaged menu.
    BinError = 0;
    // The program file is on the disc: once the disc is gone, a file of its
    // name elsewhere is not read in its place.
    const bool opened = DiscRoot::Holds(AppPath + ExeName) && BinFileOpen(ExeName, AppPath, 0, false);
    hide();
    QString seekName = name;
    if (opened) SeekPackageFile(seekName);

    MenuFileFields f;
    f.TextFont.Alignment = alignmentCode(lblMenuText); // an alignment outside 0-2 keeps this
    bool readable = opened && !BinError;
    MenuReadResult result;
    if (readable) {
        result = ReadMenuFile(f, false);
        readable = result.Status != MenuReadStatus::Refused;
    }
    // The pictures of the menu shown go before the new ones are read (the
    // window is hidden): the old menu, its pictures on screen and the new
    // menu side by side would hold twice the memory of a large menu. The
    // readers' work memory goes once the pictures are read.
    bool oldPicturesDropped = false;
    if (readable) {
        DropPictures();
        oldPicturesDropped = MenuReady != 0;
        ReadMenuPictures(f);
        if (BinError) result.Status = MenuReadStatus::Damaged;
        ReleasePictureWork();
    }
    // A menu without a background to show (none stored, 0 x 0, or refused
    // as damaged) would be an invisible window that holds the disc and
    // cannot be closed: it is refused like a menu that cannot be read.
    if (readable && !PlayerShowsMenu(f, result)) {
        if (BinError || result.Status == MenuReadStatus::Damaged)
            ShowMessageDlg(QStringLiteral("Error loading binary menu data."), Utils::mtWarning, Utils::mbOK,
                           QString(), -1, 0);
        readable = false;
    }
    if (!readable) {
        ShowMessageDlg(QStringLiteral("Menu could not be read."), Utils::mtError, Utils::mbOK, AppTitle, -1,
                       0);
        BinFileClose();
        // A menu shown before comes back rather than leaving a hidden program;
        // one whose pictures were already let go is read again.
        CurrentMenuName = previousName;
        if (oldPicturesDropped && !restoringMenu_) {
            FlagGuard<bool> restoring(restoringMenu_, true);
            LoadMenu(previousName);
            return false;
        }
        if (MenuReady) {
            if (Menu.AnimateTitle) Timer4->start(160);
            showRestored();
        }
        return false;
    }
    // Whether the read found damage (reported once the pictures are shown).
    const bool damaged = BinError || result.Status == MenuReadStatus::Damaged;
    BinFileClose();

    // Button controls out of sight; slots above the new count emptied.
    Menu.ButtonCount = f.ButtonCount;
    for (int n = 1; n <= kMaxButtons; ++n) {
        QLabel* img = ImageControl(n);
        img->hide();
        img->move(-400, -400);
        if (n > Menu.ButtonCount) ResetSlot(n);
    }

    // What the player keeps of the fixed records.
    Menu.Title = f.Title;
    // The caption is the application title as well: on this platform the
    // task bar shows the window's caption. Qt's display name stays untouched,
    // since the platform would append it to every other window's caption.
    setWindowTitle(f.Title);
    MarqueeText.clear();
    Menu.AnimateTitle = f.AnimateTitle != 0 ? 1 : 0;
    Menu.DefaultText = f.DefaultText;
    Menu.Placement = f.Placement;
    Menu.Animation = f.Animation;
    Menu.PhotoPath = f.PhotoPath;
    Menu.ButtonGap = f.ButtonGap;
    Menu.FirstButtonLeft = f.FirstButtonLeft;
    Menu.FirstButtonTop = f.FirstButtonTop;

    // The editor's font for the stored name, at its pixel size: the text
    // breaks its lines where it did in the editor's preview.
    const QFont textFont = FontMap::PixelFont(f.TextFont);
    lblMenuText->setFont(textFont);
    lblMenuTxtShd->setFont(textFont);
    setTextAlignment(lblMenuText, f.TextFont.Alignment);
    setTextAlignment(lblMenuTxtShd, f.TextFont.Alignment);
    setTextColor(lblMenuText, f.TextFont.Color);

    const qint32 d = f.TextShadowDepth;
    Menu.TextShadowDepth = d;
    setTextColor(lblMenuTxtShd, f.TextShadowColor);
    lblMenuText->setGeometry(f.TextBoundsLeft, f.TextBoundsTop, std::max(0, f.TextBoundsWidth),
                             std::max(0, f.TextBoundsHeight));
    lblMenuText->show();
    lblMenuTxtShd->setGeometry(lblMenuText->geometry().translated(d, d));
    lblMenuTxtShd->setVisible(d > 0);

    const bool photoStyle = f.PhotoStyleFlag != 0;
    Menu.SoundsOn = HeaderMajor > 8 ? (f.DisableSounds == 0 ? 1 : 0) : 1;

    // Buttons: the ten records and (8.) the pictures.
    ButtonsToMenu(f, Menu, true);
    for (int n = 1; n <= Menu.ButtonCount; ++n)
        KeyControl(n)->setText(QStringLiteral("&") + Menu.Buttons[n].Shortcut);
    // Only the menu's own buttons take the focus.
    for (int n = 1; n <= kBoxSlot; ++n)
        KeyControl(n)->setFocusPolicy(n <= Menu.ButtonCount ? Qt::StrongFocus : Qt::NoFocus);

    // Background and box pictures.
    const QImage& back = Menu.Buttons[0].Pics[0];
    showPicture(imgMenuBack, back);
    if (!photoStyle) {
        imgMinEx->setPixmap(QPixmap::fromImage(Menu.Buttons[kBoxSlot].Pics[0]));
        imgMinEx->setGeometry(back.width() - 22, 5, 17, 9);
        imgMinEx->show();
        imgMinEx->raise();
    } else {
        imgMinEx->hide();
    }

    if (damaged)
        ShowMessageDlg(QStringLiteral("Error loading binary menu data."), Utils::mtWarning, Utils::mbOK,
                       QString(), -1, 0);

    // The window placed and each button showing its normal picture.
    PositionWindow(Menu.Placement);
    for (int n = 1; n <= Menu.ButtonCount; ++n) {
        QLabel* img = ImageControl(n);
        showPicture(img, Menu.Buttons[n].Pics[0]);
        ImgState[n] = 0;
        img->show();
    }

    // What arrived before the window came back is let through these
    // two rounds of messages and dropped; from the animation on, the new
    // menu takes input.
    showRestored();
    QCoreApplication::processEvents();
    MenuReady = 1;
    QCoreApplication::processEvents();
    SwitchingMenu = 0;
    ShowAccessoryText(-1);
    AnimateButtonsIn();
    if (Menu.AnimateTitle) Timer4->start(160);
    return true;
}

void MenuWindow::DropPictures() {
    for (int n = 0; n <= kBoxSlot; ++n)
        for (QImage& pic : Menu.Buttons[n].Pics) pic = QImage();
    imgMenuBack->clear();
    imgMinEx->clear();
    for (int n = 1; n <= kBoxSlot; ++n) {
        ImageControl(n)->clear();
        ImgState[n] = -1;
    }
}

void MenuWindow::showRestored() {
    // A window restored by the window manager after a minimise would
    // otherwise come back iconified and unmapped: nothing on screen.
    Platform::PrepareNormalShow(this);
    show();
}

void MenuWindow::PositionWindow(qint32 placement) {
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize size = Menu.Buttons[0].Pics[0].size();
    QRect origin(0, 0, 1024, 768);
    QRect work = origin;
    if (s) {
        origin = s->geometry();
        work = s->availableGeometry();
    }
    // The work area measured from the screen's top-left corner.
    const int W = work.right() + 1 - origin.left();
    const int H = work.bottom() + 1 - origin.top();
    const QPoint pos = Player::PlacementPosition(placement, W, H, size.width(), size.height());
    setGeometry(QRect(origin.topLeft() + pos, size));
}
