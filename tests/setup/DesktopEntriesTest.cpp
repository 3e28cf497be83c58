// Desktop entries: Exec quoting that survives the desktop's own parsing, the
// string escapes, desktop-file IDs and the menu group files.
#include "setup/DesktopEntries.h"
#include "platform/Shell.h"
#include "tests/support/TestSupport.h"
#include "tests/support/HangDeadline.h"

#include <QProcess>
#include <QStandardPaths>

using namespace TestSupport;
using namespace Setup::DesktopEntries;

namespace {

// QuoteExecArgument leaves an argument bare unless it is empty or holds a character the Exec rules
// reserve, such as a space, quote, dollar, semicolon or tilde. Inside the quotes a double quote,
// backtick, dollar or backslash gets a backslash before it. A percent sign is doubled with or
// without quotes, since a single one starts a field code: 100% becomes 100%% and stays bare. The
// empty argument must become a pair of quotes, or it would vanish when the line is split.
TEST(DesktopEntries, ExecArgumentsAreQuotedByTheRules) {
    const struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"/usr/bin/plain", "/usr/bin/plain"},
        {"/a b/c", "\"/a b/c\""},
        {"/U", "/U"},
        {"", "\"\""},
        {"it's", "\"it's\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"$HOME", "\"\\$HOME\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"tick`x`", "\"tick\\`x\\`\""},
        {"100%", "100%%"},
        {"a %f b", "\"a %%f b\""},
        {"semi;colon", "\"semi;colon\""},
        {"~/x", "\"~/x\""},
        {"https://example.com/a?b=c#d", "\"https://example.com/a?b=c#d\""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(QuoteExecArgument(QString::fromUtf8(r.in)), QString::fromUtf8(r.out)) << r.in;
}

// What a desktop starts from an entry we wrote: the Exec value read back with
// its string escapes undone, then split by the Exec rules. ("%" inside quotes
// is left out: desktops differ on "%%" there.)
TEST(DesktopEntries, ExecLinesReachTheProgramAsWritten) {
    // The paths mix both layers of escaping. One backslash in a name is doubled by the Exec
    // quoting and each of those doubled again by the string escapes, so four stand in the file.
    // The tab in the last path is a real one.
    const QStringList programs = {"/opt/Quorlin Studio 9/Quorlin Studio Menu Editor",
                                  "/home/u/it's \"quoted\"/$dollar/back\\slash/run",
                                  "/tmp/tab\there/(paren) & | ; < > * ? # ~/x"};
    for (const QString& program : programs) {
        ApplicationEntry e;
        e.name = "Editor";
        // The field code is passed apart from the arguments because quoting would double its
        // percent sign. The desktop puts the file in its place, and a path with a space must still
        // arrive as one argument.
        e.exec = ExecLine({program, "/U"}, "%f");
        const QByteArray text = ApplicationEntryText(e);
        const QString exec = EntryValue(text, "Exec");
        EXPECT_EQ(
            Platform::XdgShell::execArguments(exec, {"/m/a b.qmf"}, "/x.desktop", "Editor", "").join('|'),
            program + "|/U|/m/a b.qmf")
            << text.constData();
    }
}

// Each value is checked twice: its escaped form alone, then a round trip through a whole entry. A
// leading space needs \s because readers drop blanks after the equals sign.
TEST(DesktopEntries, ValuesEscapeAndReadBack) {
    const struct {
        QString value;
        QString escaped;
    } rows[] = {
        {"plain", "plain"}, {" lead", "\\slead"},
        {"a\\b", "a\\\\b"}, {"line\nbreak\ttab\rcr", "line\\nbreak\\ttab\\rcr"},
        {"Grüße", "Grüße"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(EscapeValue(r.value), r.escaped) << r.value.toStdString();
        ApplicationEntry e;
        e.name = r.value;
        e.exec = "x";
        EXPECT_EQ(EntryValue(ApplicationEntryText(e), "Name"), r.value);
    }
    // Only the [Desktop Entry] group is read, so the same key in an earlier group is passed over,
    // and blanks around the equals sign are dropped. A missing key reads as empty.
    EXPECT_EQ(EntryValue("[Other]\nName=no\n[Desktop Entry]\nName = yes\n", "Name"), "yes");
    EXPECT_EQ(EntryValue("[Desktop Entry]\nName=x\n", "Exec"), "");
}

// The ID is the path relative to the applications folder with each slash turned into a dash,
// whether or not the folder is given with a trailing slash. A file outside that folder has no ID
// and yields an empty string.
TEST(DesktopEntries, DesktopFileIdsFollowThePathBelowApplications) {
    EXPECT_EQ(DesktopFileId("/h/applications", "/h/applications/My Group/Editor.desktop"),
              "My Group-Editor.desktop");
    EXPECT_EQ(DesktopFileId("/h/applications/", "/h/applications/a.desktop"), "a.desktop");
    EXPECT_EQ(DesktopFileId("/h/applications", "/h/other/a.desktop"), "");
}

// The group name holds &, < and > so that every place it lands in the XML must escape it: the menu
// name, the directory file and the entry IDs.
TEST(DesktopEntries, MergedMenuNamesTheGroupAndItsEntries) {
    const QString text = QString::fromUtf8(MergedMenuText(
        "R&D <Tools>", "R&D <Tools>.directory", {"R&D <Tools>-Editor.desktop", "R&D <Tools>-Help.desktop"}));
    EXPECT_TRUE(text.startsWith("<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\""));
    EXPECT_TRUE(text.contains("<Name>Applications</Name>"));
    EXPECT_TRUE(text.contains("<Name>R&amp;D &lt;Tools&gt;</Name>"));
    EXPECT_TRUE(text.contains("<Directory>R&amp;D &lt;Tools&gt;.directory</Directory>"));
    EXPECT_TRUE(text.contains("<Filename>R&amp;D &lt;Tools&gt;-Editor.desktop</Filename>"));
    EXPECT_TRUE(text.contains("<Filename>R&amp;D &lt;Tools&gt;-Help.desktop</Filename>"));
    const QString dir = QString::fromUtf8(DirectoryEntryText("Quorlin Studio", "/i/e.png"));
    // Compared whole, so key order and the final newline count too.
    EXPECT_EQ(dir, "[Desktop Entry]\nType=Directory\nVersion=1.4\nName=Quorlin Studio\nIcon=/i/e.png\n");
}

// A suite of its own, since GoogleTest does not allow TEST and TEST_F to share one suite name.
class DesktopEntriesValidate : public QsTest {};

TEST_F(DesktopEntriesValidate, TheDesktopsValidatorAcceptsOurEntries) {
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed";
    // Members are set by position, so a change to their order in ApplicationEntry must be followed
    // here.
    ApplicationEntry app{"Quorlin Studio Menu Editor", "Quorlin Studio Menu Editor",
                         ExecLine({"/o/it's $x/Quorlin Studio Menu Editor"}, "%f"), "/o/e.png",
                         "application/x-quorlin-studio-menu"};
    WriteFile(path("app.desktop"), ApplicationEntryText(app));
    // The leading space and the backslash put escaped values before the validator.
    WriteFile(path("group.directory"), DirectoryEntryText(" Quorlin\\Studio", "/o/e.png"));
    for (const char* name : {"app.desktop", "group.directory"}) {
        QProcess p;
        p.start(validator, {path(name)});
        // Fails as well when the program cannot start, and ends the test before the exit code of
        // an unfinished process is read.
        ASSERT_TRUE(p.waitForFinished(TestSupport::kHangMs));
        const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 0) << name << out.toStdString();
        EXPECT_FALSE(out.contains("error:")) << name << out.toStdString();
    }
}

} // namespace
