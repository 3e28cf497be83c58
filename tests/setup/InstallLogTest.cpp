// The install log: entries on disk at once with CR LF, separate numbering of
// files and folders, and the lookup the uninstaller relies on.
#include "setup/InstallLog.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestSupport;
using namespace Setup;

namespace {

class InstallLogTest : public QsTest {};

TEST_F(InstallLogTest, EntriesAreOnDiskAtOnceWithCrLfAndSeparateNumbering) {
    InstallLogWriter log;
    log.open(path("setup.log"));
    log.write("Setup start: x");
    EXPECT_EQ(ReadFile(path("setup.log")), QByteArray("Setup start: x\r\n")) << "written before close";
    log.LogCreatedFolder("/a/b");
    log.LogCreatedFile("/a/b/c d");
    log.LogCreatedFile("/a/b/é");
    log.LogCreatedFolder("/a/g/");
    EXPECT_EQ(ReadFile(path("setup.log")),
              QByteArray("Setup start: x\r\nCreated folder (1): /a/b\r\n"
                         "Created file (1): /a/b/c d\r\nCreated file (2): /a/b/\xC3\xA9\r\n"
                         "Created folder (2): /a/g/\r\n"));
    EXPECT_EQ(log.FileLogCount, 2);
    EXPECT_EQ(log.FolderLogCount, 2);
    log.close();

    // Opening again replaces the old log and counts from 1.
    InstallLogWriter again;
    again.open(path("setup.log"));
    again.LogCreatedFile("/x");
    EXPECT_EQ(ReadFile(path("setup.log")), QByteArray("Created file (1): /x\r\n"));
}

TEST_F(InstallLogTest, WriterAndReaderRefuseWhatTheyCannotReach) {
    InstallLogWriter log;
    EXPECT_THROW(log.open(path("missing/setup.log")), InstallLogError);
    EXPECT_THROW(log.write("x"), InstallLogError);
    EXPECT_THROW(LoadInstallLog(path("none.log")), InstallLogError);
}

// A log as it may stand where the uninstaller looks: a pipe, a device, a
// folder or a sparse file is refused with a message naming it, never waited
// on or read whole; a cut log gives the lines it holds.
TEST_F(InstallLogTest, TheLogIsReadOnlyAsAFile) {
    for (const auto& kind : TestSupport::NotWholeFiles("File1=x\r\n", "File1=/a\r\nFil")) {
        SCOPED_TRACE(kind.Label);
        const QString log = path(QString::fromLatin1(kind.Label) + ".log");
        kind.Make(QFile::encodeName(log));
        if (std::string(kind.Label) == "cut short") { // the only one read
            EXPECT_EQ(LoadInstallLog(log), QStringList({"File1=/a", "Fil"}));
            continue;
        }
        try {
            LoadInstallLog(log);
            ADD_FAILURE() << "read";
        } catch (const InstallLogError& e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).contains(log)) << e.what();
        }
    }
}

TEST_F(InstallLogTest, ReadLogValueFindsTheFirstLineStartingWithTheKey) {
    WriteFile(path("setup.log"), "Setup start: 1/1/2027 10:00:00\r\n"
                                 "Installation Path: /opt/Quorlin Studio 9/ \r\n"
                                 "Created file (1): /i/one\r\n"
                                 "CREATED FILE (3):\t/i/three\t\r\n"
                                 "Created file (10): /i/ten\r\n"
                                 "created folder (1): /i\r\n"
                                 "Created file (1): /i/second one\r\n"
                                 "Created file (4):\r\n"
                                 "Created file (5):/i/no-blank\n"
                                 "Created file (6): /i/é\r\n");
    const QStringList lines = LoadInstallLog(path("setup.log"));
    const struct {
        const char* key;
        QString expected;
    } rows[] = {
        {"Installation Path:", "/opt/Quorlin Studio 9/"}, // trailing blank removed
        {"installation path:", "/opt/Quorlin Studio 9/"}, // case does not matter
        {"Created file (1):", "/i/one"},                  // the first line wins
        {"Created file (3):", "/i/three"},                // key written in capitals, tabs trimmed
        {"Created file (10):", "/i/ten"},                 // 10 is not 1
        {"Created file (2):", ""},                        // missing
        {"Created file (4):", ""},                        // present but empty
        {"Created file (5):", "i/no-blank"},              // one character is always skipped
        {"Created file (6):", "/i/é"},
        {"Created Folder (1):", "/i"},
        {"Setup start:", "1/1/2027 10:00:00"},
        {"Setup End:", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(ReadLogValue(lines, r.key), r.expected) << r.key;
}

} // namespace
