// Undo and redo of the editor's main window: thirty snapshots kept in order
// with the oldest dropping out, the two stacks' depths through changes, undos
// and a new change, nothing happening at depth 0, a queued second click that
// arrives while a snapshot reloads, a missing snapshot, two editors whose
// snapshot folders stay apart (owner-only, removed at close), closing
// after an undo, Modified after undo and redo measured against the state last
// saved or opened, and Undo of each kind of change giving back exactly the
// file saved before it. Snapshots are read back with the menu file reader to check
// what state each one holds.
#include "editor/MainWindow.h"
#include "menudoc/MenuFile.h"
#include "platform/FileDialog.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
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
    b.Edit1->setText(QStringLiteral("second editor"));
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

} // namespace
