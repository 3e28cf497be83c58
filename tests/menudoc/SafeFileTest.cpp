// The one writer and the one reader check: whatever stands under a name is
// replaced as a name and never written through, a folder is refused by name,
// a full disc keeps the old file with its mode; only regular files are read,
// without waiting on a pipe, and a length is never trusted past the file's
// end; the temporaries of killed saves go at the next save into the folder,
// never those of a writer at work.
#include "menudoc/SafeFile.h"
#include "menudoc/RecordStream.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace {

class SafeFileTest : public TestSupport::QsTest {
protected:
    // Names in the scratch folder other than `except`: temporary files left
    // behind show here.
    QStringList Others(const QStringList& except) const {
        QStringList rest =
            QDir(dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& e : except) rest.removeAll(e);
        return rest;
    }
    static mode_t Mode(const QString& p) {
        struct stat st {};
        ::lstat(QFile::encodeName(p).constData(), &st);
        return st.st_mode;
    }
    static void MakeLink(const QString& target, const QString& link) {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    }
    static void MakePipe(const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }
    // A sparse file: `data` at its start, then a hole up to `size` bytes.
    static void MakeSparse(const QString& p, const QByteArray& data, qint64 size) {
        WriteFile(p, data);
        ASSERT_EQ(::truncate(QFile::encodeName(p).constData(), off_t(size)), 0);
    }
};


TEST_F(SafeFileTest, WhateverStandsAtTheNameIsReplacedAsANameNeverWrittenThrough) {
    const QString outside = path("outside");
    struct Row {
        const char* label;
        std::function<void(const QString&)> make;
    } rows[] = {
        {"nothing", [](const QString&) {}},
        {"a file", [](const QString& p) { WriteFile(p, "old"); }},
        {"a link to a file elsewhere", [&](const QString& p) { MakeLink(outside, p); }},
        {"a dangling link", [&](const QString& p) { MakeLink(path("nowhere"), p); }},
        {"a named pipe", [&](const QString& p) { MakePipe(p); }},
        {"a link to a device", [&](const QString& p) { MakeLink(QStringLiteral("/dev/null"), p); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        QDir(dir()).removeRecursively();
        QDir().mkpath(dir());
        WriteFile(outside, "outside stays");
        const QString target = path("target");
        row.make(target);
        QString why;
        EXPECT_TRUE(SafeFile::WriteWhole(target, "new content", &why)) << why.toStdString();
        EXPECT_TRUE(S_ISREG(Mode(target)));
        EXPECT_EQ(ReadFile(target), QByteArray("new content"));
        EXPECT_EQ(ReadFile(outside), QByteArray("outside stays"));
        EXPECT_EQ(Others({"target", "outside"}), QStringList()) << "no temporary file left";
    }
}

TEST_F(SafeFileTest, AFolderAtTheNameIsRefusedByName) {
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty folder" : "folder with a file");
        QDir(dir()).removeRecursively();
        const QString target = path("target");
        QDir().mkpath(target);
        if (!empty) WriteFile(target + "/kept", "kept");
        QString why;
        EXPECT_FALSE(SafeFile::WriteWhole(target, "new", &why));
        EXPECT_TRUE(why.contains(target)) << why.toStdString();
        EXPECT_TRUE(why.contains("folder")) << why.toStdString();
        EXPECT_TRUE(QFileInfo(target).isDir());
        if (!empty) {
            EXPECT_EQ(ReadFile(target + "/kept"), QByteArray("kept"));
        }
        EXPECT_EQ(Others({"target"}), QStringList());
    }
}

// A write the disc refuses, at its first byte or further on: the old file
// with its bytes and mode, a message naming it, nothing left beside it.
TEST_F(SafeFileTest, AFullDiscKeepsTheOldFileAndItsMode) {
    const QString target = path("target");
    struct Row {
        const char* label;
        qint64 room;
        mode_t mode;
        bool writableAnyway;
    } rows[] = {
        {"no room at all", 0, 0644, false},
        {"room for part of it", 1000, 0640, false},
        {"read-only file saved anyway", 1000, 0444, true},
    };
    const QByteArray content(64 * 1024, 'n');
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        QFile::remove(target);
        WriteFile(target, "old");
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), row.mode), 0);
        SafeFile::Writer out(target);
        if (row.writableAnyway) out.addFinalMode(S_IRUSR | S_IWUSR);
        bool committed = true;
        {
            TestSupport::FullDisc full(row.room);
            ASSERT_TRUE(out.begin());
            out.write(content);
            committed = out.commit();
        }
        EXPECT_FALSE(committed);
        EXPECT_TRUE(out.failure().contains(target)) << out.failure().toStdString();
        EXPECT_EQ(ReadFile(target), QByteArray("old"));
        EXPECT_EQ(Mode(target) & 07777, row.mode);
        EXPECT_EQ(Others({"target"}), QStringList());
    }
}

TEST_F(SafeFileTest, TheFinishedFileGetsTheModeItsWriterAsks) {
    const QString target = path("target");
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct Row {
        const char* label;
        mode_t before; // 0: no file
        SafeFile::Writer::Permissions permissions;
        mode_t finalMode; // 0: none set
        mode_t added;
        mode_t expected;
    } rows[] = {
        {"a new file", 0, SafeFile::Writer::Permissions::KeepReplaced, 0, 0, 0666 & ~mask},
        {"a replaced file keeps its mode", 0640, SafeFile::Writer::Permissions::KeepReplaced, 0, 0, 0640},
        {"a file replaced as new", 0600, SafeFile::Writer::Permissions::AsNewFile, 0, 0, 0666 & ~mask},
        {"an exact mode", 0600, SafeFile::Writer::Permissions::KeepReplaced, 0755, 0, 0755},
        {"read-only saved anyway", 0444, SafeFile::Writer::Permissions::KeepReplaced, 0, 0600, 0644},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        QFile::remove(target);
        if (row.before) {
            WriteFile(target, "old");
            ::chmod(QFile::encodeName(target).constData(), row.before);
        }
        SafeFile::Writer out(target, row.permissions);
        if (row.finalMode) out.setFinalMode(row.finalMode);
        if (row.added) out.addFinalMode(row.added);
        ASSERT_TRUE(out.begin());
        out.write("new");
        ASSERT_TRUE(out.commit()) << out.failure().toStdString();
        EXPECT_EQ(Mode(target) & 07777, row.expected);
    }
    // Dropped without a commit: nothing changes.
    WriteFile(target, "old");
    {
        SafeFile::Writer out(target);
        ASSERT_TRUE(out.begin());
        out.write("half");
    }
    EXPECT_EQ(ReadFile(target), QByteArray("old"));
    EXPECT_EQ(Others({"target"}), QStringList());
}

// Only a regular file is read; a pipe with no writer is refused at once
// (before, opening one waited for ever), a device is never read from.
TEST_F(SafeFileTest, OnlyRegularFilesAreRead) {
    WriteFile(path("file"), "content");
    MakePipe(path("pipe"));
    MakeLink(QStringLiteral("/dev/zero"), path("zero"));
    MakeLink(path("pipe"), path("link to pipe"));
    QDir().mkpath(path("folder"));
    MakeLink(path("file"), path("link to file"));
    struct Row {
        const char* name;
        bool readable;
    } rows[] = {
        {"file", true},  {"link to file", true}, {"pipe", false},    {"link to pipe", false},
        {"zero", false}, {"folder", false},      {"missing", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QFile f;
        QString why;
        EXPECT_EQ(SafeFile::OpenForReading(f, path(row.name), &why), row.readable);
        EXPECT_EQ(f.isOpen(), row.readable);
        if (row.readable) {
            EXPECT_EQ(f.readAll(), QByteArray("content"));
        } else {
            EXPECT_TRUE(why.contains(path(row.name))) << why.toStdString();
        }
        const std::optional<QByteArray> whole = SafeFile::ReadWhole(path(row.name), 1024);
        EXPECT_EQ(whole.has_value(), row.readable);
    }
    EXPECT_FALSE(SafeFile::ReadWhole(path("file"), 3)) << "larger than the caller takes";
}

// A file is judged by its length: a string record that claims more than the
// file holds is refused before anything is read, and the holes of a sparse
// file are bytes like any other (they read as zeros).
TEST_F(SafeFileTest, ClaimedLengthsAreCheckedAgainstTheFileLength) {
    // A string record that claims nearly 2 GiB in a 4 KB file.
    QByteArray head = TestSupport::Hex("04 F0 FF FF 7F");
    head += QByteArray(4096 - head.size(), 'x');
    WriteFile(path("short"), head);
    RecordStream::BinError = 0;
    ASSERT_TRUE(RecordStream::BinFileOpenPath(path("short"), 0, false));
    EXPECT_EQ(RecordStream::BytesLeft(), 4096);
    EXPECT_EQ(RecordStream::BinReadString(), QString());
    EXPECT_EQ(RecordStream::BinError, 1);
    RecordStream::BinFileClose();

    // A string of 100000 bytes whose middle is a hole reads whole.
    const qint64 length = 100000;
    QByteArray record = TestSupport::Hex("04 A0 86 01 00") + QByteArray(8, 's');
    MakeSparse(path("sparse"), record, 5 + length);
    QFile f;
    ASSERT_TRUE(SafeFile::OpenForReading(f, path("sparse")));
    ASSERT_TRUE(f.seek(5));
    EXPECT_EQ(SafeFile::BytesLeft(f), length) << "the hole counts";
    EXPECT_EQ(f.pos(), 5);
    QByteArray bytes;
    ASSERT_TRUE(SafeFile::ReadClaimed(f, length, bytes));
    EXPECT_EQ(bytes, QByteArray(8, 's') + QByteArray(length - 8, '\0'));
    ASSERT_TRUE(f.seek(5));
    EXPECT_FALSE(SafeFile::ReadClaimed(f, length + 1, bytes)) << "past the end";
    EXPECT_TRUE(bytes.isEmpty());

    RecordStream::BinError = 0;
    ASSERT_TRUE(RecordStream::BinFileOpenPath(path("sparse"), 0, false));
    EXPECT_EQ(RecordStream::BinReadString().size(), length);
    EXPECT_EQ(RecordStream::BinError, 0);
    RecordStream::BinFileClose();
}

// The record stream opens through the gate: a pipe, a folder or a device is
// refused with a message naming it, and the read-only mark of a menu saved
// anyway goes only with a save that succeeds.
TEST_F(SafeFileTest, RecordFilesGoThroughTheGate) {
    MakePipe(path("pipe.qmf"));
    QDir().mkpath(path("folder.qmf"));
    MakeLink(QStringLiteral("/dev/zero"), path("zero.qmf"));
    for (const char* name : {"pipe.qmf", "folder.qmf", "zero.qmf"}) {
        SCOPED_TRACE(name);
        RecordStream::BinError = 0;
        EXPECT_FALSE(RecordStream::BinFileOpenPath(path(name), 0, false));
        EXPECT_EQ(RecordStream::BinError, 1);
        EXPECT_TRUE(RecordStream::LastFileError.contains(path(name)));
        RecordStream::BinFileClose();
    }
    RecordStream::BinError = 0;
    EXPECT_FALSE(RecordStream::BinFileOpenPath(path("folder.qmf"), 1, false));
    EXPECT_TRUE(RecordStream::LastFileError.contains(path("folder.qmf")));

    const QString menu = path("readonly.qmf");
    WriteFile(menu, "old");
    ::chmod(QFile::encodeName(menu).constData(), 0444);
    for (const bool fullDisc : {true, false}) {
        SCOPED_TRACE(fullDisc ? "full disc" : "room");
        box.answer(Utils::mrYes); // save it anyway
        RecordStream::BinError = 0;
        {
            std::unique_ptr<TestSupport::FullDisc> full;
            if (fullDisc) full = std::make_unique<TestSupport::FullDisc>(0);
            ASSERT_TRUE(RecordStream::BinFileOpenPath(menu, 1, false));
            RecordStream::BinWriteRecord(RecordStream::rkString, 0, QStringLiteral("new"));
            RecordStream::BinFileClose();
        }
        EXPECT_EQ(RecordStream::BinError, fullDisc ? 1 : 0);
        EXPECT_EQ(Mode(menu) & 07777, fullDisc ? 0444u : 0644u);
        EXPECT_EQ(ReadFile(menu) == "old", fullDisc);
        if (fullDisc) {
            EXPECT_TRUE(RecordStream::LastFileError.contains(menu));
        }
    }
}

} // namespace

namespace {

// A child process in the middle of a save into `target`: its temporary is
// written in part when this returns. Killed or left running by the caller.
pid_t ChildInTheMiddleOfASave(const QString& target) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        SafeFile::Writer out(target);
        if (out.begin() && out.write(QByteArray(64 * 1024, 'k')) == 64 * 1024) (void)!::write(ready[1], "r", 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char r = 0;
    const bool started = child > 0 && ::read(ready[0], &r, 1) == 1;
    ::close(ready[0]);
    if (!started && child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return -1;
    }
    return child;
}

void Kill(pid_t child) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

} // namespace

// Saves killed in the middle leave their temporaries; the next save into the
// folder removes them, and only those: a writer at work in this process or in
// another keeps its own, and names not of the writer's pattern stay.
TEST_F(SafeFileTest, TheNextSaveRemovesTheTemporariesOfKilledSaves) {
    const QString target = path("menu.qmf");
    WriteFile(target, "old");
    for (int i = 0; i < 20; ++i) {
        const pid_t child = ChildInTheMiddleOfASave(target);
        ASSERT_GT(child, 0);
        Kill(child);
    }
    // Each save begun removed the temporary of the one killed before it.
    ASSERT_EQ(Others({"menu.qmf"}).size(), 1u) << "the last killed save left its temporary";
    // Under a name no writer here makes (children forked from one process
    // draw the same random names).
    const QString killed = QStringLiteral(".qs-00000000000000ff.tmp");
    ASSERT_TRUE(QFile::rename(path(Others({"menu.qmf"}).front()), path(killed)));
    // Not the writer's: other names, a folder and a link of its pattern.
    const QStringList foreign = {".qs-12345.tmp", "qs-0123456789abcdef.tmp", ".qs-0123456789ABCDEF.tmp",
                                 ".qs-0123456789abcdef.tmp.keep", ".qs-aaaaaaaaaaaaaaaa.tmp"};
    for (int i = 0; i < 4; ++i) WriteFile(path(foreign[i]), "x");
    ASSERT_EQ(::symlink("menu.qmf", QFile::encodeName(path(foreign[4])).constData()), 0);

    // A save of another process in the middle, and one of this process.
    const pid_t running = ChildInTheMiddleOfASave(path("other.qmf"));
    ASSERT_GT(running, 0);
    SafeFile::Writer side(path("side.qmf"));
    ASSERT_TRUE(side.begin());
    side.write("side");
    EXPECT_FALSE(QFileInfo::exists(path(killed))) << "a save begun removes the killed one's";
    WriteFile(path(killed), "left by a killed save");

    ASSERT_TRUE(SafeFile::WriteWhole(target, "new"));
    EXPECT_EQ(ReadFile(target), QByteArray("new"));
    QStringList left = Others({"menu.qmf"});
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left.size(), foreign.size() + 2) << "the two at work kept theirs: "
                                               << left.join(QLatin1Char(' ')).toStdString();
    for (const QString& name : foreign) EXPECT_TRUE(left.contains(name)) << name.toStdString();

    // Both writers at work finish their saves.
    ASSERT_TRUE(side.commit()) << side.failure().toStdString();
    EXPECT_EQ(ReadFile(path("side.qmf")), QByteArray("side"));
    Kill(running);
    ASSERT_TRUE(SafeFile::WriteWhole(target, "newer"));
    left = Others({"menu.qmf", "side.qmf"});
    std::sort(left.begin(), left.end());
    QStringList foreignSorted = foreign;
    std::sort(foreignSorted.begin(), foreignSorted.end());
    EXPECT_EQ(left, foreignSorted) << "the killed writer's temporary went at the next save";
}

// Folders held by a running process stay; the others of the pattern go.
TEST_F(SafeFileTest, RemoveUnheldKeepsWhatARunningProcessHolds) {
    for (const char* name : {"Undo-aaaaaa", "Undo-bbbbbb", "Undo-cccccc"}) {
        ASSERT_TRUE(QDir().mkpath(path(name)));
        WriteFile(path(QString::fromLatin1(name) + "/UD001.und"), "x");
    }
    const SafeFile::Hold held(path("Undo-aaaaaa"));
    ASSERT_TRUE(held.held());
    SafeFile::RemoveUnheld(dir(), QStringLiteral("Undo-[a-z]{6}"));
    EXPECT_TRUE(QFileInfo(path("Undo-aaaaaa/UD001.und")).isFile());
    EXPECT_FALSE(QFileInfo::exists(path("Undo-bbbbbb")));
    EXPECT_FALSE(QFileInfo::exists(path("Undo-cccccc")));
}
