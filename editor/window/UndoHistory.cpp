// Undo and redo of the editor's main window. Every editing command calls
// UndoMake before it changes the menu; the snapshot is the whole menu written
// as a menu file without pictures (BinMenuSave, quiet) and read back by
// BinMenuOpen in its from-undo mode, which renders the pictures again. Up to
// 30 undo snapshots UD001.und..UD030.und and the matching redo snapshots
// RD001.und.. are kept. They live in a private folder of this editor (created
// with owner-only rights on first use under the session's runtime folder, else
// the temporary folder, held by a lock while the editor runs, and removed by
// UndoKill at close or with the window), so two editors running at once never
// overwrite or delete each other's history; the folders of killed editors go
// at the next start. Undo and Redo ignore calls that arrive while a snapshot is being
// reloaded (InUndo), so a click queued behind a slow reload cannot skip a state.
// After a step the menu counts as modified unless what it would store is what
// was last saved or opened.
#include "editor/window/MainWindow.h"

#include "menudoc/FlagGuard.h"
#include "menudoc/SafeFile.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace {

// Number of undo steps kept.
constexpr int kUndoSteps = 30;

// "UD" or "RD", the step as three digits, ".und": UD001.und.
QString SnapshotName(const char* prefix, int step) {
    return QString::fromLatin1(prefix) + QStringLiteral("%1.und").arg(step, 3, 10, QLatin1Char('0'));
}

} // namespace

void MainWindow::ConnectUndoCommands() {
    // The items and buttons stay enabled at all times; an empty stack does nothing.
    connect(Undo1, &QAction::triggered, this, &MainWindow::Undo1Click);
    connect(Redo1, &QAction::triggered, this, &MainWindow::Redo1Click);
    connect(ToolButton9, &QToolButton::clicked, this, &MainWindow::ToolButton9Click);
    connect(ToolButton10, &QToolButton::clicked, this, &MainWindow::ToolButton10Click);
}

void MainWindow::Undo1Click() {
    UndoUndo();
}

void MainWindow::Redo1Click() {
    UndoRedo();
}

void MainWindow::ToolButton9Click() {
    UndoUndo();
}

void MainWindow::ToolButton10Click() {
    UndoRedo();
}

namespace {

// Where the undo folders are made: the session's runtime folder (private, and
// emptied at logout), else the temporary folder.
QString UndoBase() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty() || !QFileInfo(base).isDir()) base = QDir::tempPath();
    return base;
}

} // namespace

void MainWindow::RemoveLeftoverUndoFolders() {
    // Each running editor holds its own folder; the others are a killed one's.
    SafeFile::RemoveUnheld(UndoBase(), QStringLiteral("Quorlin Studio Undo-[A-Za-z0-9]{6}"));
}

QString MainWindow::UndoFolder() {
    for (int attempt = 0; !UndoDir && attempt < 10; ++attempt) {
        auto dir = std::make_unique<QTemporaryDir>(UndoBase() + QStringLiteral("/Quorlin Studio Undo-XXXXXX"));
        if (!dir->isValid()) return QString();
        // mkdtemp already gives 0700; say so explicitly whatever the platform.
        QFile::setPermissions(dir->path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        dir->setAutoRemove(true);
        // Held while this editor runs, so the start of another editor never
        // takes it for a killed one's; gone before it was held: made again.
        SafeFile::Hold hold(dir->path());
        if (!QFileInfo(dir->path()).isDir()) continue;
        UndoHold = std::move(hold);
        UndoDir = std::move(dir);
    }
    if (!UndoDir) return QString();
    return QDir::toNativeSeparators(UndoDir->path()) + QDir::separator();
}

void MainWindow::UndoMake() {
    // Loading a file or a snapshot takes no snapshot of its own; nor does
    // a part of a command that has taken its one step already.
    if (InUndo || Loading) return;
    if (StepTaken) {
        Modified = 1;
        return;
    }

    // A step is taken and the menu counts as changed.
    ++UndoSnapshotsTaken;
    ++UndoHistoryMoves;
    Modified = 1;
    // The redo snapshots stay on disc until a later Undo writes over them:
    // a step taken back unused (UndoRevert) gives the stack back.
    RedoDepthBeforeStep = Doc.RedoDepth;
    Doc.RedoDepth = 0;
    Doc.UndoDepth += 1;
    const QString folder = UndoFolder();

    // Full: the oldest snapshot drops out and the other 29 move down one
    // place (UD002 becomes UD001, ..., UD030 becomes UD029).
    if (Doc.UndoDepth > kUndoSteps) {
        Doc.UndoDepth = kUndoSteps;
        std::move(RedoClearedBy.begin() + 2, RedoClearedBy.end(), RedoClearedBy.begin() + 1);
        if (!folder.isEmpty()) {
            for (int i = 1; i < kUndoSteps; ++i) {
                const QString to = folder + SnapshotName("UD", i);
                QFile::remove(to);
                QFile::rename(folder + SnapshotName("UD", i + 1), to);
            }
        }
    }

    // The result is not tested: a snapshot that cannot be written still
    // counts as a step, and undoing it reports the missing file. Without a
    // folder nothing is written at all (never beside the current folder).
    if (!folder.isEmpty()) BinMenuSave(1, false, SnapshotName("UD", Doc.UndoDepth), folder, true, true);
    RedoClearedBy[size_t(Doc.UndoDepth)] = RedoDepthBeforeStep;
    NewestStepState = StoredState();
    NewestStepAt = UndoHistoryMoves;

    // Events queued meanwhile run.
    ProcessMessages();
}

void MainWindow::StepForTyping(const QObject* field) {
    if (InUndo || Loading || Updating) return;
    if (TypingField == field && TypingAt == UndoHistoryMoves) return;
    // A command that took its step just before it set the field (nothing
    // stored changed since) has the step this change needs already.
    if (!(NewestStepAt == UndoHistoryMoves && StoredState() == NewestStepState)) UndoMake();
    TypingField = field;
    TypingAt = UndoHistoryMoves;
}

void MainWindow::EndTypingStep() {
    TypingField = nullptr;
}

void MainWindow::NoteEntered(const QObject* control) {
    EnteredControl = control;
    EnteredControlAt = UndoHistoryMoves;
}

void MainWindow::StepUnlessEntered(const QObject* control) {
    if (EnteredControl == control && EnteredControlAt == UndoHistoryMoves) return;
    UndoMake();
    NoteEntered(control);
}

// One move between the two stacks, the same for Undo and Redo: the newest
// snapshot of the "from" stack is loaded after the current state was saved
// as the newest snapshot of the "to" stack. Nothing happens while the "from"
// stack is empty, while a file loads, or while another step is reloading a
// snapshot (a click queued during its reload). A missing snapshot shows
// "Menu not found." and changes nothing; the depths still move by one.
static void StepBetweenStacks(MainWindow& f, qint32& fromDepth, const char* fromPrefix, qint32& toDepth,
                              const char* toPrefix) {
    // Nothing to step back to, or a file or step being loaded.
    if (fromDepth < 1 || f.Loading || f.InUndo) return;
    // Without a snapshot folder no snapshot was ever written.
    const QString folder = f.UndoFolder();
    if (folder.isEmpty()) return;

    // Cleared on every way out.
    FlagGuard<quint8> stepping(f.InUndo, 1);
    MainWindow::ProcessMessages();
    f.Doc.Selection = -1;
    f.RedoDepthBeforeStep = 0; // the stacks move: no step to take back any more
    f.RedoClearedBy.fill(0);
    ++f.UndoHistoryMoves;

    // The current menu is saved onto the other stack.
    toDepth += 1;
    f.BinMenuSave(1, false, SnapshotName(toPrefix, toDepth), folder, true, false);

    // The step's snapshot is loaded.
    f.BinMenuOpen(SnapshotName(fromPrefix, fromDepth), folder, true);

    // The title is selected, and the text bar shows it.
    fromDepth -= 1;
    f.Doc.Selection = -1;
    f.SetToolbarFormats(f.lblTitle);
    // The loaded state counts as unchanged only when it is the one last saved
    // or opened; any other leaves changes the author has not saved.
    f.CompareWithSaved();
}

void MainWindow::UndoUndo() {
    // The current state goes onto the redo stack.
    StepBetweenStacks(*this, Doc.UndoDepth, "UD", Doc.RedoDepth, "RD");
}

void MainWindow::UndoRedo() {
    // The current state goes onto the undo stack.
    StepBetweenStacks(*this, Doc.RedoDepth, "RD", Doc.UndoDepth, "UD");
}

bool MainWindow::UndoRevert() {
    if (Doc.UndoDepth < 1 || Loading || InUndo) return false;
    const QString folder = UndoFolder();
    if (folder.isEmpty()) return false;
    FlagGuard<quint8> stepping(InUndo, 1);
    ++UndoHistoryMoves;
    const QString snapshot = SnapshotName("UD", Doc.UndoDepth);
    const bool read = BinMenuOpen(snapshot, folder, true);
    QFile::remove(folder + snapshot);
    // The redo stack this step cleared comes back with it.
    Doc.RedoDepth = std::exchange(RedoClearedBy[size_t(Doc.UndoDepth)], 0);
    RedoDepthBeforeStep = 0;
    Doc.UndoDepth -= 1;
    Doc.Selection = -1;
    return read;
}

void MainWindow::UndoKill() {
    if (UndoDir) {
        // The snapshots, then the folder itself (it holds nothing else).
        QDir folder(UndoDir->path());
        const QStringList names =
            folder.entryList({QStringLiteral("?D*.und")}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : names) folder.remove(name);
        UndoDir.reset();
        UndoHold = SafeFile::Hold();
    }
    Doc.UndoDepth = 0;
    Doc.RedoDepth = 0;
}
