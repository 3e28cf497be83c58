// The menu window: start-up, loading packaged menus into the reused
// controls, and placing the window.
#include "player/MenuWindow.h"
#include "platform/ShellScripted.h"
#include "player/ButtonCommand.h"
#include "player/PackageReader.h"
#include "tests/player/PlayerTestSupport.h"
#include "tests/support/HangDeadline.h"
#include "tests/player/PlayerWindowTest.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using namespace RecordStream;
using PlayerTest::Autorun;
using PlayerTest::MakeMenu;
using PlayerTest::MenuBytes;
using PlayerTest::PackedFile;
using TestSupport::WriteFile;

namespace {

const QByteArray kPlayer(64, 'P');

class MenuWindowTest : public PlayerTest::PlayerWindowTest {
protected:
    void SetUp() override {
        QsTest::SetUp();
        QGuiApplication::setApplicationDisplayName("Quorlin Studio");
        Utils::AppPath = dir();
        ExeName = "Disc";
        ClearPackage();
        ButtonCommand::FindMissingTargetHook = [](const QString& p) { return p; };
        win = std::make_unique<MenuWindow>();
    }
    // Writes the autorun program "Disc" and reads its directory.
    void pack(const QVector<PackedFile>& files) {
        WriteFile(path("Disc"), Autorun(kPlayer, files));
        OpenPackage("Disc");
        ASSERT_EQ(BinError, 0);
        win->CreateButtonControls();
    }
};

// The menu bytes as a version-8 file: major 8 in the header and no records
// 52 to 55 (DisableSounds, the two visibilities and ButtonStyle, 44 bytes
// that end with the "[DefBtnSeld]" text), so button 1 follows record 51.
QByteArray AsVersion8(QByteArray bytes) {
    const qsizetype style = bytes.indexOf("[DefBtnSeld]");
    EXPECT_GT(style, 0);
    bytes.remove(style + 12 - 44, 44);
    bytes[5] = 8;
    return bytes;
}

TEST_F(MenuWindowTest, StartUpShowsDirectoryEntryZero) {
    auto first = MakeMenu(2, 180, 120, 7);
    WriteFile(path("Disc"),
              Autorun(kPlayer, {{"Zeta.qmf", MenuBytes(first)}, {"alpha.qmf", MenuBytes(MakeMenu(1))}}));
    win->Form_Load(path("Disc"));
    EXPECT_FALSE(win->StartupFailed);
    EXPECT_TRUE(box.asked.empty()) << Messages().join("|").toStdString();
    EXPECT_EQ(Utils::AppPath, dir());
    EXPECT_EQ(Utils::AppTitle, "Quorlin Studio");
    EXPECT_EQ(ExeName, "Disc");
    EXPECT_EQ(win->CurrentMenuName, "zeta.qmf");
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->MenuReady, 1);
    EXPECT_EQ(win->windowTitle(), "Menu 7");
    EXPECT_EQ(win->size(), QSize(180, 120));
    EXPECT_EQ(shown(win->imgMenuBack), first.Buttons[0].Pics[0]);
    EXPECT_EQ(win->lblMenuText->text(), "Welcome");
    // Buttons show their normal picture and sit where the menu file put them.
    EXPECT_EQ(shown(win->ImageControl(2)), first.Buttons[2].Pics[0]);
    EXPECT_EQ(win->ImageControl(2)->pos(), QPoint(10, 32));
    EXPECT_EQ(win->KeyControl(2)->text(), "&b");
    EXPECT_EQ(win->KeyControl(1)->geometry(), QRect(-40, -40, 20, 20));
}

TEST_F(MenuWindowTest, RunTimeControlsAreCreatedOnceWithTheirNames) {
    win->CreateButtonControls();
    QLabel* first = win->ImageControl(1);
    win->CreateButtonControls();
    EXPECT_EQ(win->ImageControl(1), first);
    EXPECT_EQ(win->findChildren<QPushButton*>().size(), 31);
    EXPECT_EQ(win->ImageControl(1)->objectName(), "ImgBtn001");
    EXPECT_EQ(win->KeyControl(31)->objectName(), "KeyBtn031");
    EXPECT_EQ(Player::SlotOf(win->KeyControl(17)), 17);
    EXPECT_FALSE(win->ImageControl(5)->isVisibleTo(win.get()));
}

TEST_F(MenuWindowTest, DamagedPackageEndsStartUpAfterTheMessages) {
    QByteArray bytes = Autorun(kPlayer, {{"a.qmf", MenuBytes(MakeMenu(1))}});
    qToLittleEndian<qint32>(1, bytes.data() + bytes.size() - 4);
    WriteFile(path("Disc"), bytes);
    win->Form_Load(path("Disc"));
    EXPECT_TRUE(win->StartupFailed);
    EXPECT_FALSE(win->isVisible());
    EXPECT_EQ(Messages(), (QStringList{"Invalid menu address.", "Error in loading internal menu."}));
    EXPECT_EQ(box.asked[1].type, Platform::mtError);
    EXPECT_EQ(box.asked[1].caption, "Quorlin Studio");
}

TEST_F(MenuWindowTest, StartMenuThatCannotBeReadEndsStartUp) {
    QByteArray menu = MenuBytes(MakeMenu(1));
    menu[4] = 2; // kind 2: not a menu file
    WriteFile(path("Disc"), Autorun(kPlayer, {{"a.qmf", menu}}));
    win->Form_Load(path("Disc"));
    EXPECT_TRUE(win->StartupFailed);
    EXPECT_FALSE(win->isVisible());
    EXPECT_EQ(Messages(), (QStringList{NotVersion8Message, "Menu could not be read."}));
}

TEST_F(MenuWindowTest, IconFileNamedAfterTheProgram) {
    WriteFile(path("My Disc"), Autorun(kPlayer, {{"a.qmf", MenuBytes(MakeMenu(1))}}));
    // "My Disc.exe.ico" belongs to another name and is never looked at.
    WriteFile(path("My Disc.exe.ico"), "not an icon");
    ASSERT_TRUE(PlayerTest::Picture(32, 32, 3).save(path("My Disc.ico"), "ICO"));
    win->Form_Load(path("My Disc"));
    EXPECT_FALSE(win->StartupFailed);
    EXPECT_FALSE(win->windowIcon().isNull());
}

TEST_F(MenuWindowTest, UnreadableIconFileIsAnError) {
    WriteFile(path("Disc"), Autorun(kPlayer, {{"a.qmf", MenuBytes(MakeMenu(1))}}));
    WriteFile(path("Disc.ico"), "not an icon");
    EXPECT_THROW(win->Form_Load(path("Disc")), std::runtime_error);
}

// The icon file and "err.txt" beside the player, as they may stand on a disc:
// a pipe, a device, a folder or a sparse file of 2 GiB is never waited on or
// read whole; each is reported with its name and the start-up goes no further.
TEST_F(MenuWindowTest, IconAndErrorSwitchFilesAreReadOnlyAsFiles) {
    const auto kinds = TestSupport::NotWholeFiles("true\r\n", "tr");
    for (const char* name : {"Disc.ico", "err.txt"}) {
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string(name) + ": " + kind.Label);
            QDir(path(name)).removeRecursively();
            QFile::remove(path(name));
            kind.Make(QFile::encodeName(path(name)));
            WriteFile(path("Disc"), Autorun(kPlayer, {{"a.qmf", MenuBytes(MakeMenu(1))}}));
            win = std::make_unique<MenuWindow>();
            try {
                win->Form_Load(path("Disc"));
                ADD_FAILURE() << "no error reported";
            } catch (const std::runtime_error& e) {
                if (QString(kind.Label) != "cut short" && QString(kind.Label) != "a sparse file of 2 GiB") {
                    EXPECT_TRUE(QString::fromLocal8Bit(e.what()).contains(path(name))) << e.what();
                }
            }
            EXPECT_FALSE(win->isVisible());
            QDir(path(name)).removeRecursively();
            QFile::remove(path(name));
        }
    }
}

TEST_F(MenuWindowTest, PlacementTable) {
    const struct {
        qint32 placement;
        int W, H, w, h;
        QPoint expected;
    } rows[] = {
        {0, 1024, 768, 400, 300, {312, 234}},
        {1, 1024, 768, 400, 300, {0, 0}},
        {2, 1024, 768, 400, 300, {624, 0}},
        {3, 1024, 768, 400, 300, {0, 468}},
        {4, 1024, 768, 400, 300, {624, 468}},
        {5, 1024, 768, 400, 300, {56, 42}},
        {6, 1024, 768, 400, 300, {568, 42}},
        {7, 1024, 768, 400, 300, {56, 426}},
        {8, 1024, 768, 400, 300, {568, 426}},
        {9, 1024, 768, 400, 300, {208, 42}},
        {10, 1024, 768, 400, 300, {375, 42}},  // 624 / 1.66 = 375.9, fraction dropped
        {11, 1024, 768, 400, 300, {312, 234}}, // outside 1 to 10: the middle
        {-1, 1024, 768, 400, 300, {312, 234}},
        // A quarter too small for the menu: negative places are clamped to 0.
        {5, 1024, 768, 600, 500, {0, 0}},
        {8, 1024, 768, 600, 500, {424, 268}}, // 512 + (-44) = 468, 468 + 600 > 1024
        // A background larger than the work area ends at W - w and H - h.
        {0, 800, 600, 1000, 700, {-200, -100}},
        {1, 800, 600, 1000, 700, {-200, -100}},
        {4, 800, 600, 1000, 700, {-200, -100}},
        // Odd sizes: integer division toward zero.
        {5, 1023, 767, 401, 301, {55, 41}},
        {10, 1000, 700, 996, 100, {2, 125}}, // 4 / 1.66 = 2.4
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Player::PlacementPosition(r.placement, r.W, r.H, r.w, r.h), r.expected)
            << "placement " << r.placement << " on " << r.W << "x" << r.H << " for " << r.w << "x" << r.h;
    }
}

TEST_F(MenuWindowTest, WindowTakesThePlacementOnItsScreen) {
    auto f = MakeMenu(1, 300, 200);
    f.Placement = 4;
    pack({{"a.qmf", MenuBytes(f)}});
    ASSERT_TRUE(win->LoadMenu("a.qmf"));
    const QRect work = win->screen()->availableGeometry();
    EXPECT_EQ(win->geometry(), QRect(work.right() + 1 - 300, work.bottom() + 1 - 200, 300, 200));
    win->PositionWindow(0);
    EXPECT_EQ(win->geometry().topLeft(), QPoint((work.right() + 1 - 300) / 2, (work.bottom() + 1 - 200) / 2));
}

// Version 8 files end their fixed part at record 51 and have sounds on;
// version 9 files carry DisableSounds.
TEST_F(MenuWindowTest, MajorVersionDecidesSoundsAndRecords) {
    auto quiet = MakeMenu(2, 200, 150, 2);
    quiet.DisableSounds = -1;
    auto loud = MakeMenu(2, 200, 150, 3);
    auto old = MakeMenu(2, 200, 150, 4);
    old.DisableSounds = -1; // dropped with records 52 to 55
    pack({{"quiet.qmf", MenuBytes(quiet)},
          {"loud.qmf", MenuBytes(loud)},
          {"old.qmf", AsVersion8(MenuBytes(old))}});
    const struct {
        const char* name;
        quint8 sounds;
        quint32 seed;
    } rows[] = {{"quiet.qmf", 0, 2}, {"loud.qmf", 1, 3}, {"old.qmf", 1, 4}, {"quiet.qmf", 0, 2}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(win->LoadMenu(r.name));
        EXPECT_TRUE(box.asked.empty()) << Messages().join("|").toStdString();
        EXPECT_EQ(win->Menu.SoundsOn, r.sounds);
        EXPECT_EQ(win->Menu.Buttons[2].Command, "cmd2");
        EXPECT_EQ(win->Menu.Buttons[2].Top, 32);
        EXPECT_EQ(shown(win->ImageControl(2)), PlayerTest::Picture(40, 20, r.seed * 100 + 6));
        EXPECT_EQ(win->windowTitle(), QStringLiteral("Menu %1").arg(r.seed));
    }
}

TEST_F(MenuWindowTest, PhotoMenuReadsNoBoxPictures) {
    auto photo = MakeMenu(1, 200, 150, 5);
    photo.PhotoStyleFlag = -1;
    auto plain = MakeMenu(1, 200, 150, 6);
    pack({{"plain.qmf", MenuBytes(plain)}, {"photo.qmf", MenuBytes(photo)}});

    ASSERT_TRUE(win->LoadMenu("plain.qmf"));
    EXPECT_TRUE(win->imgMinEx->isVisible());
    EXPECT_EQ(win->imgMinEx->geometry(), QRect(200 - 22, 5, 17, 9));
    EXPECT_EQ(win->Menu.Buttons[kBoxSlot].Pics[0], plain.Buttons[kBoxSlot].Pics[0]);

    ASSERT_TRUE(win->LoadMenu("photo.qmf"));
    EXPECT_TRUE(box.asked.empty()) << Messages().join("|").toStdString();
    EXPECT_FALSE(win->imgMinEx->isVisible());
    EXPECT_TRUE(win->Menu.Buttons[kBoxSlot].Pics[0].isNull()); // nothing read into slot 31
}

TEST_F(MenuWindowTest, FewerButtonsClearTheSlotsAbove) {
    Platform::ScriptedShell shell;
    pack({{"five.qmf", MenuBytes(MakeMenu(5))}, {"three.qmf", MenuBytes(MakeMenu(3, 200, 150, 9))}});
    ASSERT_TRUE(win->LoadMenu("five.qmf"));
    EXPECT_EQ(win->KeyControl(4)->text(), "&d");
    // Button 4's accelerator acts while it is in use.
    win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
    QTest::keyClick(win.get(), Qt::Key_D, Qt::AltModifier);
    // An accelerator clicks its button after the button's short press animation.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shell.requests.empty(); }, TestSupport::kHangMs));
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].file, Utils::AppPath + "cmd4"); // beside the player
    shell.requests.clear();
    win->ActiveButton = 5;

    ASSERT_TRUE(win->LoadMenu("three.qmf"));
    EXPECT_EQ(win->Menu.ButtonCount, 3);
    EXPECT_EQ(win->ActiveButton, 5); // not reset by a load
    EXPECT_EQ(win->HighlightedButton, 0);
    for (int n : {4, 5}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(win->ImageControl(n)->isVisible());
        EXPECT_EQ(win->ImageControl(n)->pos(), QPoint(-400, -400));
        EXPECT_EQ(win->KeyControl(n)->text(), "");
        EXPECT_EQ(win->Menu.Buttons[n].Command, "");
        EXPECT_EQ(win->Menu.Buttons[n].Shortcut, "");
        EXPECT_EQ(win->Menu.Buttons[n].ExitMenu, 0);
    }
    for (int n : {1, 2, 3}) EXPECT_TRUE(win->ImageControl(n)->isVisible()) << n;
    // Button 4's old accelerator and a click on its keyboard control do nothing.
    QTest::keyClick(win.get(), Qt::Key_D, Qt::AltModifier);
    // An accelerator that matched would hold its button down for the click
    // to come.
    for (int n = 1; n <= kBoxSlot; ++n) EXPECT_FALSE(win->KeyControl(n)->isDown()) << n;
    ButtonCommand::LaunchButton(4, *win);
    EXPECT_TRUE(shell.requests.empty());
}

TEST_F(MenuWindowTest, DamagedRecordsAreReportedOnceAndTheMenuShown) {
    auto f = MakeMenu(2, 160, 100, 8);
    QByteArray full = MenuBytes(f);
    RecordStream::MenuFileFields copy = f;
    // The picture records start where a no-picture file has its closing byte.
    const QString noPicPath = path("nopic.qmf");
    ASSERT_TRUE(SaveMenuFile(noPicPath, copy, true));
    const qsizetype firstPicture = TestSupport::ReadFile(noPicPath).size() - 1;
    ASSERT_EQ(full.at(firstPicture), 5);

    QByteArray wrongKind = full;
    wrongKind[firstPicture] = 4; // the background is no picture record
    QByteArray badPayload = full;
    badPayload[firstPicture + 8 + 12 + 6] ^= 0x5A; // inside the background's compressed block
    QByteArray badButton = full;
    const qint32 backLength = qFromLittleEndian<qint32>(full.constData() + firstPicture + 16);
    badButton[firstPicture + 20 + backLength + 8 + 12 + 6] ^= 0x5A; // inside button 1's normal picture
    QByteArray badBox = full;
    badBox[full.size() - 2] ^= 0x01; // the checksum of the last box picture, before the closing byte
    pack({{"button.qmf", badButton}, {"box.qmf", badBox}});
    for (const char* name : {"button.qmf", "box.qmf"}) {
        SCOPED_TRACE(name);
        box.asked.clear();
        win->hide();
        ASSERT_TRUE(win->LoadMenu(name));
        EXPECT_EQ(Messages(), QStringList{"Error loading binary menu data."});
        EXPECT_EQ(box.asked[0].type, Platform::mtWarning);
        EXPECT_EQ(box.asked[0].caption, Platform::defaultCaption(Platform::mtWarning));
        EXPECT_TRUE(win->isVisible());
        EXPECT_FALSE(MenuStream);
    }
    // The pictures behind the damaged one are still shown.
    EXPECT_EQ(shown(win->ImageControl(2)), f.Buttons[2].Pics[0]);
}

// A menu whose background cannot be shown (damaged, refused for its size,
// cut short, or 0 x 0) would be a window that is never mapped and cannot be
// closed: at start-up it ends the program after the messages, and a switch
// to it brings the previous menu back.
TEST_F(MenuWindowTest, MenuWithoutABackgroundIsRefused) {
    auto f = MakeMenu(2, 160, 100, 8);
    const QByteArray full = MenuBytes(f);
    RecordStream::MenuFileFields copy = f;
    ASSERT_TRUE(SaveMenuFile(path("nopic.qmf"), copy, true));
    const qsizetype firstPicture = TestSupport::ReadFile(path("nopic.qmf")).size() - 1;

    QByteArray wrongKind = full;
    wrongKind[firstPicture] = 4; // the background is no picture record
    QByteArray badPayload = full;
    badPayload[firstPicture + 8 + 12 + 6] ^= 0x5A; // inside the background's compressed block
    QByteArray tooWide = full;
    qToLittleEndian<qint32>(20000, tooWide.data() + firstPicture + 8);
    const QByteArray truncated = full.left(firstPicture + 30);
    QByteArray wrongRecord = full;
    wrongRecord[11] = 2; // record 1 (Title) is no string record: nothing after it is in step
    auto empty = f;
    empty.Buttons[0].Pics[0] = QImage();
    const QStringList damagedMessages{"Error loading binary menu data.", "Menu could not be read."};
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList messages;
    } rows[] = {
        {"kind.qmf", wrongKind, damagedMessages},
        {"payload.qmf", badPayload, damagedMessages},
        {"wide.qmf", tooWide, damagedMessages},
        {"cut.qmf", truncated, damagedMessages},
        {"record.qmf", wrongRecord, damagedMessages},
        {"empty.qmf", MenuBytes(empty), {"Menu could not be read."}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // At start-up: the program ends.
        box.asked.clear();
        win = std::make_unique<MenuWindow>();
        ClearPackage();
        WriteFile(path("Disc"), Autorun(kPlayer, {{r.name, r.bytes}}));
        win->Form_Load(path("Disc"));
        EXPECT_TRUE(win->StartupFailed);
        EXPECT_FALSE(win->isVisible());
        EXPECT_EQ(Messages(), r.messages);
        EXPECT_FALSE(MenuStream);

        // After a switch: the previous menu comes back.
        box.asked.clear();
        win = std::make_unique<MenuWindow>();
        pack({{"a.qmf", MenuBytes(MakeMenu(3, 200, 150, 4))}, {r.name, r.bytes}});
        ASSERT_TRUE(win->LoadMenu("a.qmf"));
        EXPECT_FALSE(win->LoadMenu(r.name));
        EXPECT_EQ(Messages(), r.messages);
        EXPECT_TRUE(win->isVisible());
        EXPECT_EQ(win->CurrentMenuName, "a.qmf");
        EXPECT_EQ(win->Menu.ButtonCount, 3);
        EXPECT_EQ(win->size(), QSize(200, 150));
    }
}

// A menu that cannot be read leaves the menu shown before on the screen.
TEST_F(MenuWindowTest, FailedSwitchKeepsThePreviousMenu) {
    QByteArray noButtons = MenuBytes(MakeMenu(1));
    noButtons[8] = 0;
    QByteArray tooMany = MenuBytes(MakeMenu(1));
    tooMany[8] = 31;
    QByteArray oldKind = MenuBytes(MakeMenu(1));
    oldKind[5] = 7;
    pack({{"a.qmf", MenuBytes(MakeMenu(2, 200, 150, 4))},
          {"zero.qmf", noButtons},
          {"many.qmf", tooMany},
          {"old.qmf", oldKind}});
    ASSERT_TRUE(win->LoadMenu("a.qmf"));
    const QRect placed = win->geometry();
    const struct {
        const char* name;
        QStringList messages;
    } rows[] = {
        {"zero.qmf", {NotVersion8Message, "Menu could not be read."}},
        {"many.qmf", {NotVersion8Message, "Menu could not be read."}},
        {"old.qmf", {NotVersion8Message, "Menu could not be read."}},
        {"none.qmf", {"Could not locate specified package:\r\rnone.qmf", "Menu could not be read."}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        box.asked.clear();
        EXPECT_FALSE(win->LoadMenu(r.name));
        EXPECT_EQ(Messages(), r.messages);
        EXPECT_EQ(box.asked.back().type, Platform::mtError);
        EXPECT_FALSE(MenuStream);
        EXPECT_TRUE(win->isVisible());
        EXPECT_EQ(win->CurrentMenuName, "a.qmf");
        EXPECT_EQ(win->Menu.ButtonCount, 2);
        EXPECT_EQ(win->geometry(), placed);
    }
}

TEST_F(MenuWindowTest, AccessoryTextTakesFontBoundsAndShadow) {
    auto f = MakeMenu(1, 200, 150);
    f.DefaultText = "Line one\r\nLine two";
    f.TextFont.Bold = true;
    f.TextFont.Alignment = 2;
    f.TextFont.Color = 0x0000FF; // red
    f.TextShadowDepth = 3;
    f.TextShadowColor = 0xFF0000; // blue
    f.TextBoundsLeft = 12;
    f.TextBoundsTop = 90;
    f.TextBoundsWidth = 150;
    f.TextBoundsHeight = 40;
    auto flat = MakeMenu(1, 200, 150, 2);
    flat.TextFont.Alignment = 7; // not an alignment: the last one stays
    pack({{"a.qmf", MenuBytes(f)}, {"b.qmf", MenuBytes(flat)}});

    ASSERT_TRUE(win->LoadMenu("a.qmf"));
    EXPECT_EQ(win->lblMenuText->geometry(), QRect(12, 90, 150, 40));
    EXPECT_EQ(win->lblMenuTxtShd->geometry(), QRect(15, 93, 150, 40));
    EXPECT_TRUE(win->lblMenuTxtShd->isVisible());
    EXPECT_TRUE(win->lblMenuText->font().bold());
    EXPECT_TRUE(win->lblMenuText->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(win->lblMenuText->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(win->lblMenuTxtShd->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(win->lblMenuText->text(), "Line one\nLine two");

    ASSERT_TRUE(win->LoadMenu("b.qmf"));
    EXPECT_FALSE(win->lblMenuTxtShd->isVisible()); // depth 0: no shadow
    EXPECT_FALSE(win->lblMenuText->font().bold());
    EXPECT_TRUE(win->lblMenuText->alignment() & Qt::AlignHCenter);
}

} // namespace
