// Undo and redo of the editor's main window: thirty snapshots kept in order
// with the oldest dropping out, the two stacks' depths through changes, undos
// and a new change, nothing happening at depth 0, a queued second click that
// arrives while a snapshot reloads, a missing snapshot, two editors whose
// snapshot folders stay apart (owner-only, removed at close), closing
// after an undo, Modified after undo and redo measured against the state last
// saved or opened, and Undo of each kind of change giving back exactly the
// file saved before it. Snapshots are read back with the menu file reader to check
// what state each one holds.
#include "editor/dialogs/AnimationPreview.h"
#include "editor/dialogs/CopyButtonStyleDialog.h"
#include "editor/window/MainWindow.h"
#include "menudoc/FlagGuard.h"
#include "editor/dialogs/ShadowDepthPicker.h"
#include "menudoc/MenuFile.h"
#include "platform/FileDialog.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace Editor;

namespace {

class UndoTest : public TestSupport::QsTest {
protected:
    void SetUp() override {
        QsTest::SetUp();
        ResetEditorGlobals();
        ProgramFile = path(QStringLiteral("Quorlin Studio Menu Editor"));
    }
    void TearDown() override {
        second.reset();
        form.reset();
        ResetEditorGlobals();
        ProgramFile.clear();
        QsTest::TearDown();
    }

    // Creates a window, shows it and lets the deferred start-up finish.
    static std::unique_ptr<MainWindow> Start() {
        auto f = std::make_unique<MainWindow>();
        // Timer1 stopped: no countdown render in between.
        EXPECT_TRUE(EditorTest::StartUp(*f)) << "start-up did not finish";
        return f;
    }

    // One change of the title, with its undo step first, as every editing
    // command does.
    static void Change(MainWindow& f, const QString& title) {
        f.UndoMake();
        f.Edit1->setText(title);
    }

    // The menu file fields a snapshot holds (no pictures).
    static RecordStream::MenuFileFields Snapshot(const QString& path) {
        RecordStream::MenuFileFields fields;
        const RecordStream::MenuReadResult r = RecordStream::LoadMenuFile(path, fields, false);
        EXPECT_TRUE(r.ok()) << path.toStdString();
        EXPECT_EQ(RecordStream::HeaderPicCount, -1) << path.toStdString(); // written without pictures
        return fields;
    }

    static QString Name(const char* prefix, int step) {
        return QString::fromLatin1(prefix) + QStringLiteral("%1.und").arg(step, 3, 10, QLatin1Char('0'));
    }

    // Saves the menu as the author does (with pictures) under `name` in the
    // scratch folder and returns the file's bytes.
    QByteArray Saved(MainWindow& f, const QString& name) {
        EXPECT_TRUE(f.BinMenuSave(1, false, name, dir(), false, false)) << name.toStdString();
        return TestSupport::ReadFile(path(name));
    }
    // The same copy of the menu, which leaves the saved state and Modified
    // as they were (a copy for comparing, not the author's save).
    QByteArray Copied(MainWindow& f, const QString& name) {
        const QByteArray state = f.SavedState;
        const quint8 modified = f.Modified;
        const QByteArray bytes = Saved(f, name);
        f.SavedState = state;
        f.Modified = modified;
        return bytes;
    }

    Platform::ScriptedFileDialog dialogs; // any dialog cancels
    std::unique_ptr<MainWindow> form;
    std::unique_ptr<MainWindow> second;
};

TEST_F(UndoTest, ThirtyOneChangesKeepTheNewestThirtyInOrder) {
    form = Start();
    MainWindow& f = *form;
    for (int k = 1; k <= 31; ++k) Change(f, QStringLiteral("T%1").arg(k));
    EXPECT_EQ(f.Doc.UndoDepth, 30);
    EXPECT_EQ(f.Doc.RedoDepth, 0);
    EXPECT_EQ(f.Modified, 1);

    // UD001..UD030 hold the states before changes 2..31; the state before
    // change 1 ("My Disc Menu") is gone.
    const QString folder = f.UndoFolder();
    for (int i = 1; i <= 30; ++i)
        EXPECT_EQ(Snapshot(folder + Name("UD", i)).Title, QStringLiteral("T%1").arg(i)) << i;
    EXPECT_FALSE(QFile::exists(folder + Name("UD", 31)));

    // Undo walks back thirty times, then has nothing left.
    for (int i = 30; i >= 1; --i) {
        f.UndoUndo();
        ASSERT_EQ(f.Edit1->text(), QStringLiteral("T%1").arg(i));
    }
    EXPECT_EQ(f.Doc.UndoDepth, 0);
    EXPECT_EQ(f.Doc.RedoDepth, 30);
    f.UndoUndo();
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("T1"));
    EXPECT_EQ(f.Doc.RedoDepth, 30);
    EXPECT_TRUE(box.asked.empty());
}

TEST_F(UndoTest, ThreeChangesTwoUndosThenANewChangeForgetsRedo) {
    form = Start();
    MainWindow& f = *form;
    f.OpenPalette(2);
    f.OpenPalette(3);
    QCoreApplication::processEvents();
    // Three edits through the controls, each taking its own undo step.
    QTest::mouseClick(f.PositionOptions[4], Qt::LeftButton); // display position
    ASSERT_EQ(f.Doc.Placement, 4);
    QTest::mouseClick(f.CheckBox1, Qt::LeftButton); // Auto Adjust off
    ASSERT_FALSE(f.CheckBox1->isChecked());
    const quint32 colour = f.Panel5->Color();
    f.Panel8->SetColor(colour ^ 0x00FFFFFF); // a preset that surely differs
    QTest::mouseClick(f.Panel8, Qt::LeftButton);
    ASSERT_NE(f.Panel5->Color(), colour);
    EXPECT_EQ(f.Doc.UndoDepth, 3);

    f.Doc.Selection = 1;
    QTest::mouseClick(f.ToolButton9, Qt::LeftButton); // Undo: the colour comes back
    EXPECT_EQ(f.Panel5->Color(), colour);
    EXPECT_FALSE(f.CheckBox1->isChecked());
    f.Undo1->trigger(); // Undo: Auto Adjust comes back
    EXPECT_TRUE(f.CheckBox1->isChecked());
    EXPECT_EQ(f.Doc.Placement, 4);
    EXPECT_TRUE(f.PositionOptions[4]->isChecked());
    EXPECT_EQ(f.Doc.UndoDepth, 1);
    EXPECT_EQ(f.Doc.RedoDepth, 2);
    EXPECT_EQ(f.Doc.Selection, -1);
    EXPECT_EQ(f.Modified, 1); // one change of the start-up menu is still there

    // A new change: the redo stack is forgotten and UD002 holds the state
    // before it.
    QTest::mouseClick(f.PositionOptions[7], Qt::LeftButton);
    EXPECT_EQ(f.Doc.Placement, 7);
    EXPECT_EQ(f.Doc.UndoDepth, 2);
    EXPECT_EQ(f.Doc.RedoDepth, 0);
    EXPECT_EQ(Snapshot(f.UndoFolder() + Name("UD", 2)).Placement, 4);
    QTest::mouseClick(f.ToolButton10, Qt::LeftButton); // Redo: nothing to redo
    EXPECT_EQ(f.Doc.Placement, 7);
    EXPECT_TRUE(f.CheckBox1->isChecked());

    // Undo and Redo undo each other.
    f.UndoUndo();
    EXPECT_EQ(f.Doc.Placement, 4);
    f.Redo1->trigger();
    EXPECT_EQ(f.Doc.Placement, 7);
    EXPECT_EQ(f.Doc.UndoDepth, 2);
    EXPECT_EQ(f.Doc.RedoDepth, 0);
}

TEST_F(UndoTest, EmptyStacksChangeNothing) {
    form = Start();
    MainWindow& f = *form;
    f.Doc.Selection = 1;
    const int renders = f.RenderCount;
    f.UndoUndo();
    f.UndoRedo();
    QTest::mouseClick(f.ToolButton9, Qt::LeftButton);
    QTest::mouseClick(f.ToolButton10, Qt::LeftButton);
    EXPECT_EQ(f.Doc.Selection, 1);
    EXPECT_EQ(f.Doc.UndoDepth, 0);
    EXPECT_EQ(f.Doc.RedoDepth, 0);
    EXPECT_EQ(f.RenderCount, renders);
    EXPECT_EQ(f.Modified, 0);
    EXPECT_TRUE(box.asked.empty());
}

TEST_F(UndoTest, ClickQueuedDuringAnUndoIsIgnoredAndSkipsNoState) {
    form = Start();
    MainWindow& f = *form;
    Change(f, QStringLiteral("A"));
    Change(f, QStringLiteral("B"));
    Change(f, QStringLiteral("C"));
    // A second Undo click waits in the queue; the first undo's message pumps
    // deliver it while the snapshot reloads.
    QMetaObject::invokeMethod(f.ToolButton9, "click", Qt::QueuedConnection);
    f.UndoUndo();
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("B"));
    EXPECT_EQ(f.Doc.UndoDepth, 2);
    EXPECT_EQ(f.Doc.RedoDepth, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Doc.UndoDepth, 2);
    EXPECT_EQ(f.InUndo, 0);
    // The steps are all still there, one by one.
    f.UndoUndo();
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("A"));
    f.UndoRedo();
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("B"));
}

TEST_F(UndoTest, MissingSnapshotIsReportedAndTheDepthsStillMove) {
    form = Start();
    MainWindow& f = *form;
    Change(f, QStringLiteral("A"));
    Change(f, QStringLiteral("B"));
    ASSERT_TRUE(QFile::remove(f.UndoFolder() + Name("UD", 2)));
    f.UndoUndo();
    EXPECT_EQ(box.lastText(), QStringLiteral("Menu not found."));
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("B"));
    EXPECT_EQ(f.Doc.UndoDepth, 1);
    EXPECT_EQ(f.Doc.RedoDepth, 1);
    EXPECT_EQ(f.InUndo, 0);
    EXPECT_EQ(f.Loading, 0);
}

TEST_F(UndoTest, TwoEditorsKeepTheirSnapshotsApart) {
    form = Start();
    second = Start();
    MainWindow& a = *form;
    MainWindow& b = *second;
    Change(a, QStringLiteral("first editor"));
    {
        // Filled as a menu being read fills it: no step of its own.
        FlagGuard<quint8> filling(b.Updating, 1);
        b.Edit1->setText(QStringLiteral("second editor"));
    }
    Change(b, QStringLiteral("second, changed"));

    const QString folderA = a.UndoFolder();
    const QString folderB = b.UndoFolder();
    ASSERT_FALSE(folderA.isEmpty());
    ASSERT_NE(folderA, folderB);
    EXPECT_EQ(Snapshot(folderA + Name("UD", 1)).Title, QStringLiteral("My Disc Menu"));
    EXPECT_EQ(Snapshot(folderB + Name("UD", 1)).Title, QStringLiteral("second editor"));
    // Private folders: only the owner may list, read or write them.
    for (const QString& folder : {folderA, folderB}) {
        const QFileDevice::Permissions p = QFileInfo(folder).permissions();
        EXPECT_EQ(p & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                       QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
                  QFileDevice::Permissions())
            << folder.toStdString();
    }
    // Nothing is written beside the program.
    EXPECT_TRUE(QDir(Utils::AppPath).entryList({QStringLiteral("?D*.und")}, QDir::Files).isEmpty());

    // One editor's clean-up leaves the other's history alone.
    a.UndoKill();
    EXPECT_FALSE(QFileInfo::exists(folderA));
    EXPECT_EQ(a.Doc.UndoDepth, 0);
    EXPECT_EQ(Snapshot(folderB + Name("UD", 1)).Title, QStringLiteral("second editor"));
    b.UndoUndo();
    EXPECT_EQ(b.Edit1->text(), QStringLiteral("second editor"));
}

TEST_F(UndoTest, ClosingAfterAnUndoAsksAndRemovesEverySnapshot) {
    form = Start();
    MainWindow& f = *form;
    Change(f, QStringLiteral("A"));
    Change(f, QStringLiteral("B"));
    f.UndoUndo(); // leaves a redo snapshot; change A is still unsaved
    const QString folder = f.UndoFolder();
    ASSERT_TRUE(QFile::exists(folder + Name("RD", 1)));
    EXPECT_EQ(f.Modified, 1);
    box.answer(Platform::mrNo);
    EXPECT_TRUE(f.close());
    EXPECT_EQ(box.asked.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(f.Doc.UndoDepth, 0);
    EXPECT_EQ(f.Doc.RedoDepth, 0);
}

// Modified after Undo and Redo: set unless the menu is back at exactly the
// state last saved or opened.
TEST_F(UndoTest, ModifiedAfterUndoAndRedoFollowsTheSavedState) {
    enum Op { Edit, Save, Undo, Redo };
    const struct {
        const char* label;
        std::vector<Op> ops;
        bool modified;
    } rows[] = {
        {"edit, undo: back at the start", {Edit, Undo}, false},
        {"edit, undo, edit", {Edit, Undo, Edit}, true},
        {"three edits, one undo", {Edit, Edit, Edit, Undo}, true},
        {"edit, save, edit, undo: back at the saved state", {Edit, Save, Edit, Undo}, false},
        {"edit, save, undo: before the saved state", {Edit, Save, Undo}, true},
        {"edit, save, undo, redo: the saved state again", {Edit, Save, Undo, Redo}, false},
        {"edit, edit, undo, undo, redo", {Edit, Edit, Undo, Undo, Redo}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        form = Start();
        MainWindow& f = *form;
        int n = 0;
        for (const Op op : row.ops) {
            switch (op) {
            case Edit: Change(f, QStringLiteral("Title %1").arg(++n)); break;
            case Save: Saved(f, QStringLiteral("kept.qmf")); break;
            case Undo: f.Undo1->trigger(); break;
            case Redo: f.Redo1->trigger(); break;
            }
        }
        EXPECT_EQ(f.Modified, row.modified ? 1 : 0);
        // Closing asks exactly when changes would be lost.
        box.asked.clear();
        box.answer(Platform::mrCancel);
        EXPECT_EQ(f.close(), !row.modified);
        EXPECT_EQ(box.asked.size(), row.modified ? 1u : 0u);
        f.Modified = 0;
        form.reset();
    }
}

// Every change that takes an undo step: Undo gives back exactly the file
// saved before the change, and Redo the file saved after it. The changes run
// one after another on the same menu.
TEST_F(UndoTest, UndoGivesBackTheFileSavedBeforeEachChange) {
    form = Start();
    MainWindow& f = *form;
    for (int n = 1; n <= 5; ++n) f.OpenPalette(n);
    QCoreApplication::processEvents();
    QImage photo(80, 60, QImage::Format_RGB32);
    photo.fill(qRgb(30, 120, 200));
    ASSERT_TRUE(photo.save(path(QStringLiteral("photo.bmp")), "BMP"));
    // A photo at hand for the photo styles ("My Background" below).
    f.Doc.PhotoPath = path(QStringLiteral("photo.bmp"));
    f.PhotoBitmap = photo;
    // The window active again (a picker or a toast may have taken it), so
    // that the focus moves into it.
    // The author enters a control (Tab): the control's focus event, as the
    // window system sends it.
    const auto enter = [](QWidget* control) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(control, &in);
    };
    const struct {
        const char* label;
        std::function<void()> change;
    } rows[] = {
        {"Menu Style XP Style to Professional",
         [&] {
             ASSERT_EQ(f.ComboBox1->currentText(), QStringLiteral("XP Style"));
             f.ComboBox1->setFocus();
             QTest::keyClick(f.ComboBox1, Qt::Key_Home); // the first style, chosen as by the author
             ASSERT_EQ(f.ComboBox1->currentText(), QStringLiteral("Professional"));
         }},
        {"display position", [&] { QTest::mouseClick(f.PositionOptions[4], Qt::LeftButton); }},
        {"Auto Adjust", [&] { QTest::mouseClick(f.CheckBox1, Qt::LeftButton); }},
        {"Auto Size Menu", [&] { QTest::mouseClick(f.CheckBox5, Qt::LeftButton); }},
        {"preset colour",
         [&] {
             f.Panel8->SetColor(f.Panel5->Color() ^ 0x00FFFFFF);
             QTest::mouseClick(f.Panel8, Qt::LeftButton);
         }},
        {"button gap bar",
         [&] {
             enter(f.ScrollBar3);
             QTest::keyClick(f.ScrollBar3, Qt::Key_PageDown);
         }},
        {"text shadow depth", [&] { EditorTest::PickShadowDepth(f, 0, 4); }},
        {"button shadow depth", [&] { EditorTest::PickShadowDepth(f, 1, 3); }},
        {"bold text",
         [&] {
             f.lblMenuTextClick();
             QTest::mouseClick(f.ToolButton53, Qt::LeftButton);
         }},
        {"right-aligned title",
         [&] {
             f.imgTitleSelClick();
             QTest::mouseClick(f.ToolButton59, Qt::LeftButton);
         }},
        {"animation",
         [&] {
             enter(f.ComboBox3);
             QTest::keyClick(f.ComboBox3, Qt::Key_Down);
             f.Preview->Stop(); // the preview would move the buttons while the file is saved
         }},
        {"add button", [&] { f.ToolButton35->click(); }},
        {"move up",
         [&] {
             f.ToolButton30Click(); // Next: button 1
             f.ToolButton30Click(); // button 2
             f.ToolButton32->click();
         }},
        {"paste",
         [&] {
             f.ToolButton30Click(); // button 1
             f.ToolButton6Click();  // copied
             QTest::mouseClick(f.ToolButton7, Qt::LeftButton);
         }},
        {"delete",
         [&] {
             f.ToolButton30Click(); // button 1
             f.ToolButton36->click();
         }},
        {"New", [&] { f.New1->trigger(); }},
        {"copy button style into My Background",
         [&] {
             EditorTest::WhileCopyDialogShows([](CopyButtonStyleDialog& d) {
                 d.ComboBox1->setCurrentIndex(8);
                 QTest::mouseClick(d.Command3000, Qt::LeftButton);
             });
             f.CopyButtonStyle1->trigger();
         }},
        {"photo",
         [&] {
             f.ComboBox1->setFocus();
             QTest::keyClick(f.ComboBox1, Qt::Key_Home);
             Saved(f, QStringLiteral("professional.qmf")); // the state before the photo
             dialogs.answer(path(QStringLiteral("photo.bmp")));
             QTest::mouseClick(f.Button1, Qt::LeftButton);
         }},
    };
    int k = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const QString prefix = QStringLiteral("%1-").arg(++k);
        const QByteArray before = Saved(f, prefix + QStringLiteral("before.qmf"));
        const qint32 depth = f.Doc.UndoDepth;
        row.change();
        const QByteArray beforeStep = row.label == std::string("photo")
                                          ? TestSupport::ReadFile(path(QStringLiteral("professional.qmf")))
                                          : before;
        const qint32 firstDepth = row.label == std::string("photo") ? depth + 1 : depth;
        EXPECT_EQ(f.Doc.UndoDepth, firstDepth + 1) << "one undo step";
        const QByteArray after = Saved(f, prefix + QStringLiteral("after.qmf"));
        ASSERT_NE(after, beforeStep) << "the change changed nothing";
        f.Undo1->trigger();
        EXPECT_TRUE(Saved(f, prefix + QStringLiteral("undone.qmf")) == beforeStep) << "undo";
        f.Redo1->trigger();
        EXPECT_TRUE(Saved(f, prefix + QStringLiteral("redone.qmf")) == after) << "redo";
    }
    EXPECT_TRUE(box.asked.empty()) << Messages().join('\n').toStdString();
}

// A change that would make the menu larger than the player reads is refused
// and leaves everything as it was: the menu (the file saved afterwards equals
// the one saved before), both stacks (a redo step kept and still usable), and
// Modified, so closing asks only when something was changed before. Each row
// runs on a saved menu and on one with an unsaved change.
TEST_F(UndoTest, ARefusedChangeLeavesTheMenuTheStacksAndModifiedAsTheyWere) {
    // The menu text at 60 pt, and 512 characters of it typed (rendered after
    // the countdown).
    const auto sixtyPoint = [](MainWindow& f) {
        f.lblMenuTextClick();
        f.cmbTB001->lineEdit()->setText(QStringLiteral("60"));
        QTest::keyClick(f.cmbTB001->lineEdit(), Qt::Key_Return); // typed sizes apply when committed
    };
    const auto type512 = [](MainWindow& f) {
        QString words;
        while (words.size() < 512) words += QStringLiteral("Menu text ");
        f.Memo1->setPlainText(words.left(512));
    };
    const struct {
        const char* label;
        std::function<void(MainWindow&)> prepare; // before the save: what the change needs
        std::function<void(MainWindow&)> change;
    } rows[] = {
        {"500 pt title from the text bar", [](MainWindow&) {},
         [](MainWindow& f) {
             f.imgTitleSelClick();
             f.cmbTB001->lineEdit()->setText(QStringLiteral("500"));
             QTest::keyClick(f.cmbTB001->lineEdit(), Qt::Key_Return); // typed sizes apply when committed
         }},
        {"512 characters typed into a 60 pt text", sixtyPoint,
         [&](MainWindow& f) {
             type512(f);
             f.FlushRedraw();
         }},
        {"a bold title while 512 typed characters of a 60 pt text wait for their render", sixtyPoint,
         [&](MainWindow& f) {
             type512(f);
             f.imgTitleSelClick();
             QTest::mouseClick(f.ToolButton53, Qt::LeftButton);
             f.FlushRedraw();
         }},
    };
    for (const bool unsaved : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.label) + (unsaved ? ", with an unsaved change" : ", saved"));
            form = Start();
            MainWindow& f = *form;
            row.prepare(f);
            Saved(f, QStringLiteral("saved.qmf"));
            // A redo step to keep, and the state back at the saved one.
            Change(f, QStringLiteral("Redone"));
            f.Undo1->trigger();
            if (unsaved) Change(f, f.Edit1->text() + QStringLiteral(" (draft)"));
            ASSERT_EQ(f.Modified, unsaved ? 1 : 0);
            ASSERT_EQ(f.Doc.RedoDepth, unsaved ? 0 : 1);
            const QByteArray before = Copied(f, QStringLiteral("before.qmf"));
            const qint32 undoDepth = f.Doc.UndoDepth, redoDepth = f.Doc.RedoDepth;
            box.asked.clear();
            row.change(f);
            EXPECT_EQ(Messages().filter(QStringLiteral("This change would make the menu larger")).size(), 1)
                << Messages().join('\n').toStdString();
            EXPECT_EQ(f.Doc.UndoDepth, undoDepth);
            EXPECT_EQ(f.Doc.RedoDepth, redoDepth);
            EXPECT_EQ(f.Modified, unsaved ? 1 : 0);
            EXPECT_TRUE(Copied(f, QStringLiteral("after.qmf")) == before) << "the menu changed";
            if (redoDepth > 0) {
                // The kept redo step still gives its state, and Undo the saved one.
                f.Redo1->trigger();
                EXPECT_EQ(f.Edit1->text(), QStringLiteral("Redone"));
                f.Undo1->trigger();
            }
            box.asked.clear();
            box.answer(Platform::mrCancel);
            EXPECT_EQ(f.close(), !unsaved);
            EXPECT_EQ(box.asked.size(), unsaved ? 1u : 0u);
            f.Modified = 0;
            form.reset();
        }
    }
}

// After Undo and Redo the title is selected and the text bar shows it, so the
// next change of the bar hits the element the bar describes.
TEST_F(UndoTest, TextBarShowsTheSelectedTitleAfterUndoAndRedo) {
    form = Start();
    MainWindow& f = *form;
    // Title and text of different sizes, the text selected.
    f.Doc.Selection = -1;
    f.SetToolbarFormats(f.lblTitle);
    const qint32 titleSize = f.lblTitle->StoredFont().Size;
    FontInfo text = f.lblMenuText->StoredFont();
    text.Size = titleSize + 7;
    for (Editor::FontLabel* l : {f.lblMenuText, f.lblAcc, f.lblMenuTxtShd}) l->SetFontFace(text);
    for (QAction* step : {f.Undo1, f.Redo1}) {
        SCOPED_TRACE(step->objectName().toStdString());
        f.lblMenuTextClick();
        ASSERT_EQ(f.cmbTB001->currentText(), QString::number(text.Size));
        QTest::mouseClick(f.ToolButton57, Qt::LeftButton); // a change of the text: one step
        step->trigger(); // Undo, then (second round) Redo of a fresh step below
        if (step == f.Redo1) {
            f.lblMenuTextClick();
            QTest::mouseClick(f.ToolButton58, Qt::LeftButton);
            f.Undo1->trigger();
            f.lblMenuTextClick();
            f.Redo1->trigger();
        }
        EXPECT_EQ(f.Doc.Selection, -1);
        EXPECT_EQ(f.cmbTB001->currentText(), QString::number(titleSize));
        // Bold from the bar: the title takes it, the text keeps its style.
        const bool textBold = f.lblMenuText->StoredFont().Bold;
        ASSERT_EQ(f.ToolButton53->isChecked(), f.lblTitle->StoredFont().Bold);
        QTest::mouseClick(f.ToolButton53, Qt::LeftButton);
        EXPECT_EQ(f.lblTitle->StoredFont().Bold, f.ToolButton53->isChecked());
        EXPECT_EQ(f.lblMenuText->StoredFont().Bold, textBold);
    }
}

} // namespace

namespace {

// The undo folders of killed editors go when the next editor starts; those
// of a running editor (held while it runs) stay with their snapshots, and so
// does whatever else the runtime folder holds.
TEST_F(UndoTest, TheNextStartRemovesTheUndoFoldersOfKilledEditors) {
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QString runtime = path(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_TRUE(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    form = Start();
    Change(*form, QStringLiteral("running"));
    const QString running = form->UndoFolder();
    ASSERT_TRUE(running.startsWith(runtime)) << running.toStdString();
    for (const char* name : {"Quorlin Studio Undo-k1LLed", "Quorlin Studio Undo-Zz9zz9", "Other Undo-k1LLed"}) {
        ASSERT_TRUE(QDir().mkpath(runtime + "/" + name));
        TestSupport::WriteFile(runtime + "/" + name + "/UD001.und", "snapshot");
    }

    MainWindow::RemoveLeftoverUndoFolders();
    QStringList left = QDir(runtime).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, QStringList({QStringLiteral("Other Undo-k1LLed"), QFileInfo(QDir::cleanPath(running)).fileName()}));
    EXPECT_TRUE(QFileInfo::exists(running + Name("UD", 1)));
    form->UndoUndo();
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("My Disc Menu")) << "the running editor's history is whole";
    form.reset();
    if (savedRuntime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
}

} // namespace
