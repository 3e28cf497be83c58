// The package reader at the end of the player's own file, the "err.txt"
// switches, and a package made by the real builder read back.
#include "player/PackageReader.h"
#include "menudoc/Package.h"
#include "player/ButtonCommand.h"
#include "tests/player/PlayerTestSupport.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

using namespace RecordStream;
using PlayerTest::Autorun;
using PlayerTest::PackedFile;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace {

// Thousand filler bytes stand for the player program; with this length the package's "FPAK" starts
// at offset 1000, and the offsets expected below build on that.
const QByteArray kPlayer(1000, '\x90');

// The package directory and BinError are globals, so the fixture empties the directory on both
// sides of a test; names left by one test would otherwise be found by the next.
class PackageReader : public TestSupport::QsTest {
protected:
    void SetUp() override {
        QsTest::SetUp();
        // OpenPackage is given a bare program name, so AppPath has to point at the scratch folder
        // the tests write to.
        Utils::AppPath = dir();
        ClearPackage();
    }
    void TearDown() override {
        ClearPackage();
        QsTest::TearDown();
    }
};

TEST_F(PackageReader, DirectoryNamesAreTrimmedAndLowerCased) {
    const QVector<PackedFile> files{
        {"Start Menu.QMF", "first"}, {"Sample.qmf", "second file"}, {"data.bin", "x"}};
    WriteFile(path("Disc"), Autorun(kPlayer, files));
    OpenPackage("Disc");
    ASSERT_EQ(BinError, 0);
    // OpenPackage keeps the directory but not the stream; whoever wants a packed file's bytes
    // opens the program again with BinFileOpen, as the next test does.
    EXPECT_FALSE(MenuStream);
    EXPECT_EQ(PackageNames[0], "start menu.qmf"); // entry 0, the start menu, whatever its name
    EXPECT_EQ(PackageNames[1], "sample.qmf");
    EXPECT_EQ(PackageNames[2], "data.bin");
    // An empty name marks an unused slot after the last entry.
    EXPECT_EQ(PackageNames[3], "");
    // 0-based offsets of each file's first byte.
    const qint32 data = kPlayer.size() + 19 + 3 * 260;
    // The header takes 19 bytes and each entry 260, so the data starts at 1000 + 19 + 780 = 1799.
    // The directory stores 1800, being 1-based, and the reader takes off the one. "first" is 5
    // bytes and "second file" 11, which gives 1804 and 1815 for the other two.
    EXPECT_EQ(PackageOffsets[0], data);
    EXPECT_EQ(PackageOffsets[1], data + 5);
    EXPECT_EQ(PackageOffsets[2], data + 16);

    QString asked = "SAMPLE.Qmf";
    EXPECT_TRUE(PackageHasFile(asked));
    EXPECT_EQ(asked, "sample.qmf"); // the caller's name is lower-cased too
    QString missing = "Other.qmf";
    EXPECT_FALSE(PackageHasFile(missing));
    // A failed PackageHasFile is only an answer: no message box, unlike SeekPackageFile on an
    // unknown name.
    EXPECT_TRUE(box.asked.empty());
}

TEST_F(PackageReader, SeekPositionsTheStreamAtTheNamedFile) {
    WriteFile(path("Disc"), Autorun(kPlayer, {{"a.qmf", "AAAA"}, {"b.qmf", "BBBB"}}));
    OpenPackage("Disc");
    ASSERT_TRUE(BinFileOpen("Disc", dir(), 0, false));
    QString name = "B.QMF";
    SeekPackageFile(name);
    EXPECT_EQ(BinError, 0);
    EXPECT_EQ(name, "b.qmf");
    EXPECT_EQ(MenuStream->read(4), "BBBB");

    // An unknown name: the warning, BinError, and the stream stays put.
    const qint64 before = MenuStream->pos();
    QString unknown = "Gone.QMF";
    SeekPackageFile(unknown);
    EXPECT_EQ(BinError, 1);
    EXPECT_EQ(MenuStream->pos(), before);
    // Fatal on purpose, since the lines below index the first request.
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].text, "Could not locate specified package:\r\rgone.qmf");
    EXPECT_EQ(box.asked[0].type, Platform::mtWarning);
    EXPECT_EQ(box.asked[0].caption, "Test Title");
}

// Damaged program files: each gives its message and BinError, releases the
// stream and leaves the directory empty.
TEST_F(PackageReader, DamagedPackagesAreRefusedWithTheirMessage) {
    // The undamaged file is 1000 + 19 + 260 + 10 + 4 = 1293 bytes long and its trailer holds 1001.
    // Each row below changes a copy of it in one place, or replaces it.
    const QByteArray good = Autorun(kPlayer, {{"start.qmf", "menu bytes"}});
    const qint32 size = good.size();
    auto withTrailer = [&](qint32 v) {
        QByteArray b = good;
        qToLittleEndian(v, b.data() + size - 4);
        return b;
    };
    // Overwrites in place with as many bytes as it is given, so the file keeps its length and the
    // trailer stays at the end.
    auto patched = [&](qint64 at, const QByteArray& bytes) {
        QByteArray b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    const QString invalid = "Invalid menu address.";
    const QString noPack = "Could not retrieve packed files";
    // The count byte follows "FPAK" (4), the version (3) and the reserved records (5 and 6), 18
    // bytes in.
    const qint32 countAt = kPlayer.size() + 18;
    // An entry is a 256-byte name followed by its 4-byte offset.
    const qint32 offsetAt = PlayerTest::EntryOffset(kPlayer.size(), 0) + 256;
    // The first two trailer rows and the two-byte file expect the address message, the others the
    // packed-files one. The trailer is 1-based: size - 2 is 1291, offset 1290, with three bytes
    // left, too few for "FPAK"; size - 3 is offset 1289, where four bytes can be read but are the
    // trailer itself. A count of 5 needs a directory up to 1019 + 1300 = 2319, beyond the 1293
    // bytes.
    const struct {
        const char* label;
        QByteArray bytes;
        QString message;
    } rows[] = {
        {"trailer 1 points at offset 0", withTrailer(1), invalid},
        {"trailer past the last four bytes", withTrailer(size - 2), invalid},
        {"trailer at the last four bytes", withTrailer(size - 3), noPack},
        {"trailer 0 (negative start)", withTrailer(0), noPack},
        {"trailer far negative", withTrailer(INT32_MIN), noPack},
        {"file shorter than a trailer", QByteArray("\x01\x00", 2), invalid},
        {"magic in lower case", patched(kPlayer.size(), "fpak"), noPack},
        {"more than 100 entries", patched(countAt, QByteArray(1, char(101))), noPack},
        {"count beyond the directory", patched(countAt, QByteArray(1, char(5))), noPack},
        {"reserved record of the wrong kind", patched(kPlayer.size() + 7, QByteArray(1, char(2))), noPack},
        {"entry offset past the end", patched(offsetAt, QByteArray("\xff\xff\xff\x00", 4)), noPack},
        {"entry offset 0", patched(offsetAt, QByteArray(4, '\0')), noPack},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        box.asked.clear();
        // BinError stays set after a failure, so without this reset a row that was wrongly
        // accepted would still seem refused.
        BinError = 0;
        WriteFile(path("Disc"), row.bytes);
        OpenPackage("Disc");
        EXPECT_EQ(BinError, 1);
        EXPECT_FALSE(MenuStream);
        EXPECT_EQ(Messages(), QStringList{row.message});
        if (!box.asked.empty()) {
            EXPECT_EQ(box.asked[0].type, Platform::mtError);
            EXPECT_EQ(box.asked[0].caption, "Test Title");
        }
        // Rows with a bad entry offset fail after the header has been passed, so this also checks
        // that no half-read directory remains.
        EXPECT_EQ(PackageNames[0], "");
    }
}

// Every length the file could be cut to: the reader refuses or reads, and
// never runs past the end.
TEST_F(PackageReader, CutAtEveryLengthFailsCleanly) {
    const QByteArray good = Autorun(QByteArray(8, 'P'), {{"start.qmf", "abc"}});
    // The full length, 294, is left out because that file is valid. A cut moves other bytes into
    // the trailer's place: at 293 the last four are "c", 9, 0, 0, which read as 2403, far past the
    // end.
    for (int cut = 0; cut < good.size(); ++cut) {
        box.asked.clear();
        BinError = 0;
        WriteFile(path("Disc"), good.left(cut));
        OpenPackage("Disc");
        EXPECT_EQ(BinError, 1) << cut;
        EXPECT_EQ(box.asked.size(), 1u) << cut;
    }
}

TEST_F(PackageReader, UnreadableProgramFileIsAnError) {
    // A missing program file is reported by an exception, not through BinError and a message box
    // like a damaged package.
    EXPECT_THROW(OpenPackage("no such program"), std::runtime_error);
}

// The builder's output read back: what the editor writes, the player finds.
TEST_F(PackageReader, PackageMadeByTheBuilder) {
    // A stand-in editor file carrying a player after "MnEX".
    QByteArray editor("editor program bytes");
    // The editor file's trailer is the 0-based offset of "MnEX", here 20, whereas a package's
    // trailer is 1-based.
    const qint32 marker = editor.size();
    editor += "MnEX";
    editor += kPlayer;
    PlayerTest::AppendLE32(editor, marker);
    WriteFile(path(EditorExeName), editor);

    WriteFile(path("Main Menu.qmf"), "main menu bytes");
    WriteFile(path("Products.qmf"), "products");
    PackageMenuList.fill(QString());
    // The menu list is filled from slot 1, but the first menu comes back as directory entry 0.
    PackageMenuList[1] = path("Main Menu.qmf");
    PackageMenuList[2] = path("Products.qmf");
    BuildAutorunExe(dir(), "Autorun");
    BinFileClose();
    PackageMenuList.fill(QString());
    ASSERT_EQ(BinError, 0);

    OpenPackage("Autorun");
    ASSERT_EQ(BinError, 0);
    EXPECT_EQ(PackageNames[0], "main menu.qmf");
    EXPECT_EQ(PackageNames[1], "products.qmf");
    EXPECT_EQ(PackageNames[2], "");
    // Two entries put the first menu at 1000 + 19 + 520 = 1539, which holds only if the builder
    // copied exactly the player bytes, without "MnEX" or the editor's trailer.
    EXPECT_EQ(PackageOffsets[0], kPlayer.size() + 19 + 2 * 260);

    ASSERT_TRUE(BinFileOpen("Autorun", dir(), 0, false));
    QString name = "Products.qmf";
    SeekPackageFile(name);
    EXPECT_EQ(MenuStream->read(8), "products");
}

// Borrows the scratch folder and AppPath, where err.txt is looked for; no package is involved.
class ErrorSwitches : public PackageReader {};

TEST_F(ErrorSwitches, LinesSetTheTwoSwitches) {
    // The first line sets notFound and the second noViewer; the third sets neither, yet must be a
    // boolean too. Words match in either letter case, numbers other than 0 count as true, and the
    // last line may lack its line end.
    const struct {
        const char* text; // nullptr: no file
        bool notFound, noViewer;
    } rows[] = {
        {nullptr, true, true},
        {"false\n0\nTrue\n", false, false},
        {"TRUE\r\nFalse\r\n1\r\n", true, false},
        {"-1\n7\n0", true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text ? row.text : "no file");
        QFile::remove(path("err.txt"));
        if (row.text) WriteFile(path("err.txt"), row.text);
        // Both switches start at the opposite of the expected value, so a switch that was not
        // written fails the row, the one without a file included.
        ButtonCommand::ShowNotFoundMessage = !row.notFound;
        ButtonCommand::ShowNoViewerMessage = !row.noViewer;
        ButtonCommand::ReadErrorSwitches();
        EXPECT_EQ(ButtonCommand::ShowNotFoundMessage, row.notFound);
        EXPECT_EQ(ButtonCommand::ShowNoViewerMessage, row.noViewer);
    }
}

TEST_F(ErrorSwitches, ALineThatIsNoBooleanIsAnError) {
    // In turn: the third line is missing, the second is no boolean, the first is empty.
    for (const char* text : {"true\nfalse\n", "true\nyes\nfalse\n", "\ntrue\ntrue\n"}) {
        SCOPED_TRACE(text);
        WriteFile(path("err.txt"), text);
        EXPECT_THROW(ButtonCommand::ReadErrorSwitches(), std::runtime_error);
    }
    // The lines before the bad one took effect.
    WriteFile(path("err.txt"), "false\nfalse\n");
    EXPECT_THROW(ButtonCommand::ReadErrorSwitches(), std::runtime_error);
    EXPECT_FALSE(ButtonCommand::ShowNotFoundMessage);
    EXPECT_FALSE(ButtonCommand::ShowNoViewerMessage);
    // The switches are global, so they are put back to true for the tests that follow.
    ButtonCommand::ShowNotFoundMessage = ButtonCommand::ShowNoViewerMessage = true;
}

} // namespace

namespace {

// The fuzzing seeds of the start-up path are the packages of programs the
// editor built (the player bytes cut down to a stub): they must stay
// packages the player reads in full, or the fuzzer starts from nothing.
TEST_F(PackageReader, FuzzSeedsAreReadablePackages) {
    const QDir seeds(QStringLiteral(QS_TEST_DATA_DIR) + "/fuzz-seeds/fuzz_package");
    const QStringList files = seeds.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    Utils::AppPath = dir();
    ExeName = "Disc";
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        WriteFile(path("Disc"), ReadFile(seeds.filePath(file)));
        OpenPackage("Disc");
        ASSERT_EQ(BinError, 0);
        int menus = 0;
        for (const QString& name : PackageNames) {
            if (name.isEmpty()) continue;
            ASSERT_TRUE(BinFileOpen(ExeName, dir(), 0, false));
            // SeekPackageFile lower-cases its argument in place, so it gets a copy rather than the
            // directory's own entry.
            QString seekName = name;
            SeekPackageFile(seekName);
            MenuFileFields f;
            EXPECT_TRUE(ReadMenuFile(f, true).ok()) << name.toStdString();
            EXPECT_FALSE(f.Buttons[0].Pics[0].isNull());
            BinFileClose();
            ++menus;
        }
        // Without this a seed with an empty directory would pass, as the loop would have checked
        // nothing.
        EXPECT_GE(menus, 1);
        ClearPackage();
    }
}

} // namespace
