// The editor's main window: the deferred start-up in its four ways (no
// argument, an empty argument, a file that cannot be read, a missing file),
// the redraw countdown collapsing a burst of edits into one render, the close
// question, the style application (shadow depths, the photo fallback), the
// title click under "My Background", the splash wait, and the controls the
// window is built from. Widgets are driven with real events; the countdown
// timer is stopped and ticked by hand so nothing depends on timing.
#include "editor/window/MainWindow.h"
#include "editor/render/CoreGraphics.h"
#include "editor/dialogs/FontList.h"
#include "platform/FileDialog.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/HangDeadline.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

using namespace Editor;

namespace {

class MainWindowTest : public EditorTest::EditorWindowTest {
protected:
    // Creates the window with a command-line argument, shows it and lets the
    // deferred start-up run to its end (Timer1 running starts its redraw countdown; the rest
    // follows in the same handler).
    MainWindow& Start(const QString& argument = QString()) {
        form = std::make_unique<MainWindow>(argument);
        EXPECT_TRUE(EditorTest::StartUp(*form)) << "start-up did not finish";
        return *form;
    }

    // Picks a Menu Style list entry the way the author does: open the list
    // and click the item. (The list may end elsewhere: a photo style without
    // a photo falls back.)
    void SelectStyle(const QString& name) {
        QComboBox* list = form->ComboBox1;
        const int index = list->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        list->showPopup();
        QAbstractItemView* view = list->view();
        const QModelIndex item = view->model()->index(index, 0);
        view->scrollTo(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
        QCoreApplication::processEvents();
    }

    // A small photo as a BMP file in the scratch folder.
    QString WritePhoto() {
        QImage photo(80, 60, QImage::Format_RGB32);
        photo.fill(qRgb(30, 120, 200));
        const QString file = path(QStringLiteral("photo.bmp"));
        EXPECT_TRUE(photo.save(file, "BMP"));
        return file;
    }

    void Tick(int n) {
        for (int i = 0; i < n; ++i) form->Timer1Timer();
    }

    // The glyph cell of the palette sprite: closed 0, closed pressed 17, open
    // 34, open pressed 51.
    QImage SpriteCell(const MainWindow& f, int x) const { return f.Image4->Picture().copy(x, 0, 17, 13); }

    Platform::ScriptedFileDialog dialogs;
};

// ---- Start-up -------------------------------------------------------------

struct StartCase {
    const char* label;
    enum { None, EmptyQuotes, Unreadable, Missing } kind;
};

class StartupTest : public MainWindowTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartupTest, EndsWithRenderedUnmodifiedNewMenu) {
    QString argument;
    QString file;
    switch (GetParam().kind) {
    case StartCase::None: break;
    case StartCase::EmptyQuotes: argument = QStringLiteral("\"\""); break;
    case StartCase::Unreadable:
        file = path(QStringLiteral("broken.qmf"));
        TestSupport::WriteFile(file, QByteArray("not a menu file"));
        argument = file;
        break;
    case StartCase::Missing: file = argument = path(QStringLiteral("gone.qmf")); break;
    }
    MainWindow& f = Start(argument);

    EXPECT_EQ(EditorBusy, 0);
    EXPECT_GE(f.RenderCount, 1);
    EXPECT_FALSE(f.MenuPicture.isNull());
    EXPECT_EQ(f.imgMenuBack->Picture().size(), f.MenuPicture.size());
    EXPECT_TRUE(f.pnlMenuBack->isVisible());
    EXPECT_EQ(f.Modified, 0);
    EXPECT_EQ(f.Doc.UndoDepth, 0);
    EXPECT_EQ(f.Doc.RedoDepth, 0);
    EXPECT_EQ(f.RedrawCountdown, -1);
    // The new-menu template: one exit button on "XP Style".
    EXPECT_EQ(f.Doc.ButtonCount, 1);
    EXPECT_EQ(f.Doc.Buttons[1].Caption, QStringLiteral("&Close Menu"));
    EXPECT_EQ(f.ComboBox1->currentText(), QStringLiteral("XP Style"));
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("My Disc Menu"));
    const QImage& normal = f.Doc.Buttons[1].Pics[0];
    EXPECT_FALSE(normal.isNull());
    EXPECT_TRUE(f.Doc.Buttons[1].ImageControl->isVisible());
    EXPECT_EQ(f.Doc.Buttons[1].ImageControl->pos(), QPoint(f.Doc.Buttons[1].Left, f.Doc.Buttons[1].Top));
    if (!file.isEmpty()) {
        // The named file still sets the menu folder and name.
        EXPECT_EQ(MenuFileName, QFileInfo(file).fileName());
        EXPECT_EQ(LastMenuDir, dir());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StartupTest,
                         ::testing::Values(StartCase{"NoArgument", StartCase::None},
                                           StartCase{"EmptyQuotes", StartCase::EmptyQuotes},
                                           StartCase{"UnreadableFile", StartCase::Unreadable},
                                           StartCase{"MissingFile", StartCase::Missing}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(MainWindowTest, SplashClosedWithoutItsTimerDoesNotHoldStartup) {
    form = std::make_unique<MainWindow>();
    // The splash is closed another way before its timer fires.
    SplashDone = false;
    QPointer<QWidget> seen;
    QTimer::singleShot(100, form.get(), [this, &seen] {
        seen = form->Splash;
        if (seen) seen->close();
    });
    QElapsedTimer t;
    t.start();
    while (!form->Timer1->isActive() && t.elapsed() < TestSupport::kHangMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(form->Timer1->isActive());
    // The start-up handler has run to its end: processEvents returned out of it.
    EXPECT_FALSE(SplashDone);
    EXPECT_EQ(modals.shown, std::vector<QString>{QStringLiteral("frmFUTipCls")})
        << "the start-up went on past its wait to the first-use tip";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(seen) << "the start-up splash frees itself once closed";
}

TEST_F(MainWindowTest, WindowStructure) {
    MainWindow& f = Start();
    // Every slot has its named, self-sizing picture control.
    for (int i = 0; i < kSlotCount; ++i) {
        const QString name = QStringLiteral("ImgBtn%1").arg(i, 3, 10, QLatin1Char('0'));
        QWidget* w = f.findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        EXPECT_EQ(w, f.Doc.Buttons[i].ImageControl);
        EXPECT_EQ(w->parentWidget(), f.pnlMenuBack);
    }
    for (int s = 0; s < 3; ++s) EXPECT_EQ(f.Doc.Buttons[kBoxSlot].Pics[s].size(), QSize(21, 9));
    // Back to front: background, selection frame, text shadow, text, title
    // target, box, buttons.
    const QObjectList& order = f.pnlMenuBack->children();
    ASSERT_GE(order.size(), 6 + kSlotCount);
    EXPECT_EQ(order[0], f.imgMenuBack);
    EXPECT_EQ(order[1], f.shpSelection);
    EXPECT_EQ(order[2], f.lblMenuTxtShd);
    EXPECT_EQ(order[3], f.lblMenuText);
    EXPECT_EQ(order[4], f.imgTitleSel);
    EXPECT_EQ(order[5], f.imgMinEx);
    EXPECT_EQ(order[6], f.Doc.Buttons[0].ImageControl);
    // The built-in style table and its defaults.
    EXPECT_EQ(f.ComboBox1->count(), Styles::kBuiltInCount);
    EXPECT_EQ(f.StyleIdToIndex[16], 9);
    EXPECT_EQ(f.StyleIdToIndex[30], 0);
    EXPECT_EQ(f.StyleImages[Styles::kCanvasSlot].size(), QSize(136, 194));
    EXPECT_EQ(f.RedrawDelay, 10);
    EXPECT_EQ(f.LastTextBoxVisibility, 100);
    EXPECT_EQ(f.LastTitleBoxVisibility, 100);
    EXPECT_TRUE(FastScaling);
    // The text tool bar shows the selected buttons' caption size.
    EXPECT_EQ(f.cmbTB001->currentText(), QString::number(f.lblBtn->StoredFont().Size));
    EXPECT_EQ(f.windowTitle(), Utils::AppTitle);
    for (const char* name :
         {"ToolBar1",    "ToolBar3",     "ScrollBox1",    "ScrollBox2",  "pnlMenuShd",   "pnlMenuBack",
          "imgMenuBack", "lblMenuText",  "lblMenuTxtShd", "imgTitleSel", "imgMinEx",     "shpSelection",
          "StatusBar1",  "Edit1",        "Memo1",         "ComboBox1",   "ComboBox2",    "ComboBox3",
          "Panel5",      "Option1010",   "ScrollBar7",    "lblTitle",    "lblButtonShd", "FileListBox1",
          "ListBox1",    "pnlPalCon005", "imgPalBtn001"})
        EXPECT_NE(f.findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
    for (const char* name :
         {"New1", "mnuMenuName019", "View005", "DisableBuiltinSounds1", "AboutQuorlinStudio1"})
        EXPECT_NE(f.findChild<QAction*>(QString::fromLatin1(name)), nullptr) << name;
    // Start-up added a first button, which opened the Button Properties palette.
    EXPECT_EQ(PalState[5], 1);
    EXPECT_TRUE(f.PalBodies[5]->isVisibleTo(&f));
    EXPECT_EQ(PalState[1], 0);
}

// ---- Redraw countdown ----------------------------------------------------------

TEST_F(MainWindowTest, FiveEditsWithinASecondGiveOneRender) {
    MainWindow& f = Start();
    const int before = f.RenderCount;
    f.Edit1->setFocus();
    QTest::mouseClick(f.Edit1, Qt::LeftButton);
    QTest::keyClick(f.Edit1, Qt::Key_End);
    // Five keystrokes, each 300 ms (3 ticks) after the previous one.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(f.Edit1, char('A' + i));
        EXPECT_EQ(f.RedrawCountdown, f.RedrawDelay);
        Tick(3);
    }
    EXPECT_EQ(f.RenderCount, before);
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("My Disc MenuABCDE"));
    Tick(6); // 900 ms after the last edit
    EXPECT_EQ(f.RenderCount, before);
    Tick(1); // one second
    EXPECT_EQ(f.RenderCount, before + 1);
    EXPECT_EQ(f.RedrawCountdown, -1);
    Tick(30);
    EXPECT_EQ(f.RenderCount, before + 1);
}

TEST_F(MainWindowTest, CountdownRebuildsPhotoMaskOnlyWhenVisibilityMoved) {
    dialogs.answer(WritePhoto());
    Start();
    SelectStyle(QStringLiteral("MyPhoto Smooth"));
    MainWindow& f = *form;
    ASSERT_EQ(f.ComboBox1->currentText(), QStringLiteral("MyPhoto Smooth"));
    ASSERT_EQ(f.PhotoStyle, 1);
    const QImage maskBefore = f.MaskArray.Bitmap;

    f.RedrawCountdown = 1; // a pending render, bars unmoved
    Tick(1);
    EXPECT_EQ(f.MaskArray.Bitmap.cacheKey(), maskBefore.cacheKey());

    f.ScrollBar6->setValue(50);
    f.RedrawCountdown = 1;
    Tick(1);
    EXPECT_EQ(f.LastTextBoxVisibility, 50);
    EXPECT_NE(f.MaskArray.Bitmap.cacheKey(), maskBefore.cacheKey());
}

// ---- Closing --------------------------------------------------------------------

struct CloseCase {
    const char* label;
    int answer;
    const char* saveAs; // the name given to the Save As dialog after Yes; null cancels it
    bool closes;
};

class CloseTest : public MainWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, AsksAboutModifiedDocument) {
    MainWindow& f = Start();
    f.Modified = 1;
    box.answer(GetParam().answer);
    if (GetParam().saveAs) dialogs.answer(path(QString::fromLatin1(GetParam().saveAs)));
    const bool closed = f.close();
    EXPECT_EQ(closed, GetParam().closes);
    EXPECT_EQ(f.isVisible(), !GetParam().closes);
    if (GetParam().saveAs) {
        EXPECT_TRUE(QFile::exists(path(QString::fromLatin1(GetParam().saveAs))));
    }
    // A close refused after Yes keeps the changes.
    if (!GetParam().closes) {
        EXPECT_EQ(f.Modified, 1);
    }
    ASSERT_GE(box.asked.size(), 1u);
    const Platform::MessageRequest& q = box.asked.front();
    EXPECT_EQ(q.text, QStringLiteral("Do you want to save the changes you made to New Menu"));
    EXPECT_EQ(q.type, Platform::mtWarning);
    EXPECT_EQ(q.buttons, unsigned(Platform::mbYesNoCancel));
    EXPECT_EQ(q.caption, Utils::AppTitle);
    EXPECT_EQ(q.defaultIndex, -1);
    if (GetParam().closes) {
        EXPECT_EQ(f.Doc.Buttons[1].ImageControl, nullptr); // pictures released
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CloseTest,
                         ::testing::Values(CloseCase{"No", Platform::mrNo, nullptr, true},
                                           CloseCase{"Cancel", Platform::mrCancel, nullptr, false},
                                           CloseCase{"YesSaved", Platform::mrYes, "closing.qmf", true},
                                           CloseCase{"YesNameCancelled", Platform::mrYes, nullptr, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// Yes, then a save that fails: the window stays open with its changes.
TEST_F(MainWindowTest, FailedSaveAfterYesKeepsTheWindowOpen) {
    MainWindow& f = Start();
    dialogs.answer(path(QStringLiteral("kept.qmf")));
    f.SaveAs1->trigger();
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("kept.qmf"))));
    QFile::setPermissions(path(QStringLiteral("kept.qmf")), QFile::ReadOwner | QFile::ReadGroup);
    f.Modified = 1;
    box.asked.clear();
    box.answer(Platform::mrYes); // save the changes?
    box.answer(Platform::mrNo);  // the file is read-only: overwrite it?
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Modified, 1);
    EXPECT_NE(f.Doc.Buttons[1].ImageControl, nullptr);
    ASSERT_GE(box.asked.size(), 2u);
    EXPECT_TRUE(box.asked[0].text.startsWith(QStringLiteral("Do you want to save the changes")));
    f.Modified = 0;
}

// Close, Yes, and the save does not reach the disc (a read-only file the
// author will not replace, a full disc): the window stays open with its
// changes. A Save As that fails the same way leaves the document and the
// window named after the file they came from.
TEST_F(MainWindowTest, FailedSaveKeepsTheWindowTheChangesAndTheName) {
    MainWindow& f = Start();
    const QString opened = path(QStringLiteral("opened.qmf"));
    dialogs.answer(opened);
    f.SaveAs1->trigger();
    ASSERT_EQ(f.Doc.FileName, QStringLiteral("opened.qmf"));
    const QString caption = f.windowTitle();
    const QByteArray saved = TestSupport::ReadFile(opened);
    const QString target = path(QStringLiteral("target.qmf"));
    for (const bool fullDisc : {false, true}) {
        SCOPED_TRACE(fullDisc ? "full disc" : "read-only file");
        QFile::remove(target);
        TestSupport::WriteFile(target, "old");
        QFile::setPermissions(target, fullDisc ? QFile::ReadOwner | QFile::WriteOwner : QFile::ReadOwner);
        f.Edit1->setText(QStringLiteral("Changed"));
        f.Modified = 1;
        box.asked.clear();
        box.answer(Platform::mrNo); // read-only: replace it anyway? (unused on a full disc)
        dialogs.answer(target);
        {
            std::unique_ptr<TestSupport::FullDisc> full;
            if (fullDisc) full = std::make_unique<TestSupport::FullDisc>(64);
            f.SaveAs1->trigger();
        }
        EXPECT_EQ(TestSupport::ReadFile(target), QByteArray("old"));
        EXPECT_EQ(f.Doc.FileName, QStringLiteral("opened.qmf"));
        EXPECT_EQ(f.Doc.Folder, dir());
        EXPECT_EQ(f.windowTitle(), caption);
        EXPECT_EQ(f.Modified, 1);

        QFile::setPermissions(opened, fullDisc ? QFile::ReadOwner | QFile::WriteOwner : QFile::ReadOwner);
        box.asked.clear();
        box.answer(Platform::mrYes); // save the changes?
        box.answer(Platform::mrNo);  // read-only: replace it anyway? (unused on a full disc)
        bool closed = true;
        {
            std::unique_ptr<TestSupport::FullDisc> full;
            if (fullDisc) full = std::make_unique<TestSupport::FullDisc>(64);
            closed = f.close();
        }
        QFile::setPermissions(opened, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_FALSE(closed);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Modified, 1);
        EXPECT_EQ(TestSupport::ReadFile(opened), saved);
        ASSERT_FALSE(box.asked.empty());
        EXPECT_EQ(box.asked[0].text,
                  QStringLiteral("Do you want to save the changes you made to opened.qmf"));
    }
    f.Modified = 0;
}

TEST_F(MainWindowTest, UnmodifiedDocumentClosesWithoutQuestion) {
    MainWindow& f = Start();
    EXPECT_TRUE(f.close());
    EXPECT_TRUE(box.asked.empty());
}

// ---- Style application ----------------------------------------------------------

struct StyleCase {
    const char* name;
    int title, text, button; // shadow depths
    int animation;
    const char* titleFont;
    int titleSize;
};

class StyleDepthTest : public MainWindowTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(StyleDepthTest, SetsDepthsFontsAndAnimation) {
    const StyleCase& c = GetParam();
    MainWindow& f = Start();
    const int before = f.RenderCount;
    f.CheckBox1->setChecked(false);
    SelectStyle(QString::fromLatin1(c.name));
    ASSERT_EQ(f.ComboBox1->currentText(), QString::fromLatin1(c.name));
    EXPECT_EQ(f.Doc.TitleShadowDepth, c.title);
    EXPECT_EQ(f.Doc.TextShadowDepth, c.text);
    EXPECT_EQ(f.Doc.ButtonShadowDepth, c.button);
    EXPECT_EQ(f.ComboBox3->currentIndex(), c.animation);
    EXPECT_EQ(f.lblTitle->StoredFont().Name, QString::fromLatin1(c.titleFont));
    EXPECT_EQ(f.lblTitle->StoredFont().Size, c.titleSize);
    EXPECT_TRUE(f.CheckBox1->isChecked()); // Auto Adjust back on
    EXPECT_EQ(f.Doc.Selection, 0);
    EXPECT_EQ(f.PhotoStyle, 0);
    EXPECT_EQ(f.ApplyingStyle, 0);
    EXPECT_EQ(f.Updating, 0);
    EXPECT_GT(f.RenderCount, before);
    EXPECT_EQ(f.Panel5->Color(), f.Panel6->Color()); // the first preset
}

INSTANTIATE_TEST_SUITE_P(Table, StyleDepthTest,
                         ::testing::Values(StyleCase{"Headlines", 2, 1, 1, 0, "Arial", 24},
                                           StyleCase{"Blue Ribbon", 0, 0, 0, 3, "Verdana", 24}),
                         [](const auto& info) {
                             std::string s = info.param.name;
                             s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
                             return s;
                         });

// A photo style chosen and its photo dialog cancelled: the menu stays in the
// style it had, as it was, with no undo step left behind.
TEST_F(MainWindowTest, PhotoStyleWithDialogCancelledKeepsTheStyleItHad) {
    MainWindow& f = Start();
    const QString had = f.ComboBox1->currentText();
    const QByteArray state = f.StoredState();
    const qint32 depth = f.Doc.UndoDepth;
    const quint32 colour = f.Panel5->Color();
    SelectStyle(QStringLiteral("MyPhoto Sharp")); // the scripted dialog cancels
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].title, QStringLiteral("Open Photo..."));
    EXPECT_EQ(dialogs.asked[0].filter,
              QStringLiteral("Photo or Image (*.jpg;*.jpeg;*.bmp)|*.JPG;*.JPEG;*.BMP"));
    EXPECT_EQ(f.ComboBox1->currentText(), had);
    EXPECT_EQ(f.Panel5->Color(), colour);
    EXPECT_EQ(f.StoredState(), state);
    EXPECT_EQ(f.Doc.UndoDepth, depth);
    EXPECT_EQ(f.Modified, 0);
    EXPECT_EQ(f.PhotoStyle, 0);
    EXPECT_FALSE(f.CheckBox2->isEnabled());
    EXPECT_TRUE(f.imgMinEx->isVisible());
    EXPECT_EQ(f.ApplyingStyle, 0);
    EXPECT_EQ(f.Updating, 0);
}

TEST_F(MainWindowTest, PhotoStyleWithPhotoChosenKeepsIt) {
    const QString photo = WritePhoto();
    dialogs.answer(photo);
    MainWindow& f = Start();
    SelectStyle(QStringLiteral("MyPhoto Sharp"));
    EXPECT_EQ(f.ComboBox1->currentText(), QStringLiteral("MyPhoto Sharp"));
    EXPECT_EQ(f.PhotoStyle, 1);
    EXPECT_EQ(f.Doc.PhotoPath, photo);
    EXPECT_EQ(f.PhotoBitmap.size(), QSize(80, 60));
    EXPECT_TRUE(f.CheckBox2->isEnabled());
    EXPECT_FALSE(f.imgMinEx->isVisible()); // photo styles show no box
    EXPECT_FALSE(f.ScaledPhoto.isNull());
}

TEST_F(MainWindowTest, UndecodablePhotoIsReportedAndChangesNothing) {
    const QString bad = path(QStringLiteral("bad.jpg"));
    TestSupport::WriteFile(bad, QByteArray("this is no jpeg"));
    dialogs.answer(bad);
    MainWindow& f = Start();
    const QString had = f.ComboBox1->currentText();
    const QByteArray state = f.StoredState();
    SelectStyle(QStringLiteral("MyPhoto Light"));
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].type, Platform::mtError);
    EXPECT_TRUE(f.Doc.PhotoPath.isEmpty());
    EXPECT_TRUE(f.PhotoBitmap.isNull());
    EXPECT_EQ(f.ComboBox1->currentText(), had);
    EXPECT_EQ(f.StoredState(), state);
}

// ---- Title click ----------------------------------------------------------------

struct TitleCase {
    const char* style;
    int selection; // after the click
};

class TitleClickTest : public MainWindowTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleClickTest, SelectsTitleUnlessMyBackground) {
    dialogs.answer(WritePhoto());
    MainWindow& f = Start();
    SelectStyle(QString::fromLatin1(GetParam().style));
    ASSERT_EQ(f.ComboBox1->currentText(), QString::fromLatin1(GetParam().style));
    ASSERT_EQ(f.Doc.Selection, 0);
    f.shpSelection->hide();
    ASSERT_TRUE(f.imgTitleSel->isVisible());
    QTest::mouseClick(f.imgTitleSel, Qt::LeftButton, {}, f.imgTitleSel->rect().center());
    EXPECT_EQ(f.Doc.Selection, GetParam().selection);
    const bool selected = GetParam().selection == -1;
    EXPECT_EQ(f.shpSelection->isVisible(), selected);
    EXPECT_EQ(PalState[1], selected ? 1 : 0); // Menu Description opened for the title
    if (selected) {
        EXPECT_EQ(f.shpSelection->geometry(), f.imgTitleSel->geometry().adjusted(-2, -2, 2, 2));
        EXPECT_EQ(f.focusWidget(), f.Edit1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TitleClickTest,
                         ::testing::Values(TitleCase{"Professional", -1}, TitleCase{"My Background", 0}),
                         [](const auto& info) {
                             std::string s = info.param.style;
                             s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
                             return s;
                         });

// The window asks to be maximised and, before it is shown, already nearly
// covers the work area of its screen: without a window manager that honours
// the maximised state it does not open at its 600 x 400 minimum. Its normal
// size leaves room for a window manager's frame and title bar, so restored it
// does not put its title bar above the screen.
TEST_F(MainWindowTest, MainWindowCoversScreenWithoutWindowManager) {
    form = std::make_unique<MainWindow>();
    const QScreen* screen = form->screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    const QRect area = screen->availableGeometry();
    const QRect normal = form->geometry();
    EXPECT_TRUE(area.contains(normal));
    EXPECT_GE(normal.top() - area.top(), 2 * form->fontMetrics().height()) << "no room for a title bar";
    EXPECT_GE(normal.width(), area.width() - 4 * form->fontMetrics().height());
    EXPECT_GE(normal.height(), area.height() - 6 * form->fontMetrics().height());
    EXPECT_EQ(form->minimumSize(), QSize(600, 400));
}

// The font box lists the twelve most common fonts, a separator of twelve em
// dashes, "Impact", then every installed font; "Arial" is chosen.
TEST_F(MainWindowTest, FontBoxListsCommonFontsFirstWithArialChosen) {
    form = std::make_unique<MainWindow>();
    const QComboBox* box = form->cmbTB000;
    const char* const common[12] = {"Arial",      "Times New Roman", "Arial Black",  "Courier New",
                                    "Verdana",    "Comic Sans MS",   "Courier",      "Monospace",
                                    "Sans-Serif", "Serif",           "Trebuchet MS", "Georgia"};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(box->itemText(i), QString::fromLatin1(common[i])) << "item " << i;
    EXPECT_EQ(box->itemText(12), QString(12, QChar(0x2014)));
    EXPECT_EQ(box->itemText(13), QStringLiteral("Impact"));
    const QStringList installed = FontList::FamiliesOnce(QFontDatabase::families());
    ASSERT_EQ(box->count(), 14 + installed.size());
    for (int i = 0; i < installed.size(); ++i) EXPECT_EQ(box->itemText(14 + i), installed[i]);
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(box->currentText(), QStringLiteral("Arial"));
}

// A palette's glyph opens and closes it: pressed cell while the button is
// down, the palettes below pushed down or pulled up, the View item's tick
// following; a release outside the glyph toggles nothing.
TEST_F(MainWindowTest, PaletteGlyphOpensAndClosesItsPalette) {
    MainWindow& f = Start();
    PictureControl* glyph = f.PalButtons[3];
    f.ViewItems[3]->trigger(); // open by default: closed for this test
    ASSERT_EQ(PalState[3], 0);
    const QPoint inside(8, 6);

    QTest::mousePress(glyph, Qt::LeftButton, {}, inside);
    EXPECT_EQ(glyph->Picture(), SpriteCell(f, 17)) << "closed, pressed";
    QTest::mouseRelease(glyph, Qt::LeftButton, {}, inside);
    EXPECT_EQ(PalState[3], 1);
    EXPECT_TRUE(f.PalBodies[3]->isVisible());
    EXPECT_EQ(f.PalContainers[3]->height(), PalHeight[3]);
    EXPECT_EQ(f.PalContainers[4]->y(), f.PalContainers[3]->y() + PalHeight[3] + 1);
    EXPECT_TRUE(f.ViewItems[3]->isChecked());
    EXPECT_EQ(glyph->Picture(), SpriteCell(f, 34)) << "open, released";
    EXPECT_TRUE(f.ComboBox1->isVisible()) << "the style list is now within reach";

    // Pressed, then released outside: no click, the palette stays open.
    QTest::mousePress(glyph, Qt::LeftButton, {}, inside);
    EXPECT_EQ(glyph->Picture(), SpriteCell(f, 51));
    QTest::mouseRelease(glyph, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(PalState[3], 1);
    EXPECT_EQ(glyph->Picture(), SpriteCell(f, 34));

    QTest::mouseClick(glyph, Qt::LeftButton, {}, inside);
    EXPECT_EQ(PalState[3], 0);
    EXPECT_FALSE(f.PalBodies[3]->isVisible());
    EXPECT_EQ(f.PalContainers[3]->height(), 21);
    EXPECT_EQ(f.PalContainers[4]->y(), f.PalContainers[3]->y() + 21 + 1);
    EXPECT_FALSE(f.ViewItems[3]->isChecked());
    EXPECT_EQ(glyph->Picture(), SpriteCell(f, 0));
}

// The View items open and close their palettes the same way.
TEST_F(MainWindowTest, ViewItemOpensAndClosesItsPalette) {
    MainWindow& f = Start();
    for (int n : {2, 4}) {
        ASSERT_EQ(PalState[n], 0) << n;
        f.ViewItems[n]->trigger();
        EXPECT_EQ(PalState[n], 1) << n;
        EXPECT_TRUE(f.PalBodies[n]->isVisible()) << n;
        EXPECT_TRUE(f.ViewItems[n]->isChecked()) << n;
        EXPECT_EQ(f.PalButtons[n]->Picture(), SpriteCell(f, 34)) << n;
        f.ViewItems[n]->trigger();
        EXPECT_EQ(PalState[n], 0) << n;
        EXPECT_FALSE(f.ViewItems[n]->isChecked()) << n;
        EXPECT_EQ(f.PalButtons[n]->Picture(), SpriteCell(f, 0)) << n;
    }
}

} // namespace
