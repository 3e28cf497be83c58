// Autorun program builder: the package layout behind a fake editor file made
// here (editor bytes, "MnEX", player bytes, marker offset), every refusal with
// its exact message and no output, failures that leave an earlier program
// whole, and overwriting with a shorter result.
#include "menudoc/Package.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <stdexcept>

using namespace RecordStream;
using TestSupport::Hex;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace {

// Drives BuildAutorunExe through a fixture that works on shared globals: the application path, the
// list of files to pack, the stream, the error flag and the recorded message boxes. fresh() puts
// these and the scratch folders into a known state, list() adds a file, and build() runs the
// builder, closes the stream and hands back the bytes written. The tests compare those bytes with
// offsets worked out by hand, or check which box was shown and what stayed on disk. Tests that
// loop over cases which damage their input call fresh() before each case, then arrange the damage,
// then build.
qint32 le32At(const QByteArray& bytes, qint64 offset) {
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

// Gives the four bytes as an array so that they can be appended to a fake file: 37 becomes 25 00
// 00 00, and -5 becomes FB FF FF FF.
QByteArray le32(qint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Neighbouring bytes differ by 31, so content shifted by one byte does not compare equal. The seed
// moves the starting value: seed 1 begins 7, 38, 69 and seed 2 begins 14, 45, 76. The array starts
// uninitialized, and the loop writes every byte of it.
QByteArray pattern(qint64 size, int seed) {
    QByteArray b(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) b[i] = char((i * 31 + seed * 7) & 0xFF);
    return b;
}

class Package : public TestSupport::QsTest {
protected:
    void SetUp() override {
        QsTest::SetUp();
        // Kept before the path is redirected, because the application path is a global that
        // outlives this fixture; TearDown puts it back.
        savedAppPath = Utils::AppPath;
        Utils::AppPath = dir() + "app" + QDir::separator();
        // Must be set before fresh(), which embeds these bytes in the fake editor file.
        player = pattern(1000, 1);
        fresh();
    }
    void TearDown() override {
        PackageMenuList.fill(QString());
        Utils::AppPath = savedAppPath;
        QsTest::TearDown();
    }

    // Starting state of each case: the fake editor file, an empty output
    // folder, an empty list, no boxes, no error.
    void fresh() {
        // Closing comes first, so that no stream is still held on a file in the output folder when
        // that folder is deleted below.
        BinFileClose();
        BinError = 0;
        box.asked.clear();
        box.script.clear();
        PackageMenuList.fill(QString());
        PackageStart = 0;
        QDir(dir() + "out").removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir() + "out"));
        // A case may have left a folder at the editor's path, and writeEditor could not open a
        // file there. When the path holds a plain file this call does nothing, and writeEditor
        // replaces the content.
        QDir(editorPath()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Utils::AppPath));
        // Editor bytes fill 0 to 36, the marker 37 to 40, the player 41 to 1040 and the trailer
        // 1041 to 1044. The trailer holds 37, the zero-based offset of the marker.
        writeEditor(pattern(37, 2) + "MnEX" + player + le32(37));
    }

    QString editorPath() const { return Utils::AppPath + EditorExeName; }
    void writeEditor(const QByteArray& bytes) const { WriteFile(editorPath(), bytes); }
    QString outDir() const { return dir() + "out" + QDir::separator(); }
    QString outPath() const { return outDir() + "Autorun"; }

    // Writes a listed file into the scratch folder and puts it in entry k.
    QString list(int k, const QString& name, const QByteArray& bytes) {
        const QString p = path(name);
        WriteFile(p, bytes);
        PackageMenuList[k] = p;
        return p;
    }

    // Builds out/Autorun and closes the stream as the wizard does.
    QByteArray build(const BuildProgress& progress = {}) {
        BuildAutorunExe(outDir(), "Autorun", progress);
        BinFileClose();
        return ReadFile(outPath());
    }

    // The output folder holds exactly these names (no temporary leftovers).
    QStringList outFiles() const {
        // Hidden and System are included so that dot files and broken links would show up as well.
        return QDir(outDir()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    void expectOneError(const QString& text) {
        // The lines below index the first box, so a wrong count has to stop here. An ASSERT leaves
        // only this helper; the calling test goes on.
        ASSERT_EQ(box.asked.size(), 1u);
        EXPECT_EQ(box.asked[0].text, text);
        EXPECT_EQ(box.asked[0].type, Utils::mtError);
        EXPECT_EQ(box.asked[0].buttons, Utils::mbOK);
        EXPECT_EQ(box.asked[0].caption, "Test Title");
        // Callers close the stream before coming here, so this also shows that closing does not
        // clear the error.
        EXPECT_EQ(BinError, 1);
        EXPECT_EQ(MenuStream, nullptr);
    }

    QByteArray player;
    QString savedAppPath;
};

TEST_F(Package, OneMenuBehindThePlayer) {
    const QByteArray menu = pattern(123, 3);
    list(1, "Sample.qmf", menu);
    const QByteArray out = build();
    ASSERT_EQ(BinError, 0);
    EXPECT_TRUE(box.asked.empty());

    // With a player of 1000 bytes, "FPAK" is at 1000, the three version bytes at 1004, the string
    // record (5 bytes) at 1007, the byte record (6 bytes) at 1012 and the entry count at 1018.
    // Entries start at 1019 and take 260 bytes each: a 256-byte name padded with blanks, then a
    // 4-byte offset.
    const qint64 P = player.size();
    // Fatal on a mismatch, because the checks below read at fixed offsets without testing the
    // length. Here the sum is 1000 + 19 + 260 + 123 + 4 = 1406.
    ASSERT_EQ(out.size(), P + 19 + 260 + menu.size() + 4);
    EXPECT_EQ(out.left(P), player);
    EXPECT_EQ(out.mid(P, 4), "FPAK");
    // Version bytes, empty string record, byte record 0.
    EXPECT_EQ(out.mid(P + 4, 14).toHex(), Hex("020000 0400000000 010100000000").toHex());
    EXPECT_EQ(quint8(out[P + 18]), 1);
    EXPECT_EQ(out.mid(P + 19, 256), QByteArray("Sample.qmf").leftJustified(256, ' '));
    // Stored positions count from 1: the menu starts at zero-based byte 1279 and the entry says
    // 1280. The trailer follows the same rule, giving 1001 for "FPAK" at byte 1000.
    EXPECT_EQ(le32At(out, P + 19 + 256), P + 280);
    EXPECT_EQ(out.mid(P + 279, menu.size()), menu);
    EXPECT_EQ(le32At(out, out.size() - 4), P + 1);
    EXPECT_EQ(PackageStart, P + 1);

    const QFile::Permissions exec755 = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                       QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                       QFile::ExeOther;
    // Besides the owner's rights, Qt reports those of the user running the test. They are masked
    // out so that the comparison depends on the file mode alone.
    EXPECT_EQ(QFile::permissions(outPath()) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              exec755);
    EXPECT_EQ(outFiles(), QStringList{"Autorun"});

    // The reserved records are valid typed records for the record readers.
    ASSERT_TRUE(BinFileOpen("Autorun", outDir(), 0, false));
    // Skips "FPAK" and the three version bytes. Reading 5 and then 6 bytes of records must end
    // exactly on the entry count at P + 18.
    ASSERT_TRUE(MenuStream->seek(P + 7));
    EXPECT_EQ(BinReadString(), "");
    EXPECT_EQ(BinReadByte(), 0);
    EXPECT_EQ(MenuStream->pos(), P + 18);
    EXPECT_EQ(BinError, 0);
}

TEST_F(Package, HundredEntriesChainTheirOffsets) {
    // All 100 entries filled: no empty entry ends the list. Sizes include 0,
    // and one name has the longest length a name can have here.
    std::vector<QByteArray> contents;
    QStringList names;
    for (int k = 1; k <= PackageListSize; ++k) {
        // 251 letters and the four of ".qmf" make 255 characters, which leaves one blank in the
        // 256-byte field.
        QString name = k == 50 ? QString(251, QLatin1Char('n')) + ".qmf" : QStringLiteral("m%1.qmf").arg(k);
        if (k == 7)
            name = QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC.qmf"); // one byte per character in 1252
        names << name;
        // Sizes vary with k: 37 bytes for entry 1, 74 for entry 2, 18 for entry 14 (518 % 500).
        // Each multiple of 11 gives an empty file, so nine entries share their offset with the
        // entry after them.
        contents.push_back(pattern((k * 37) % 11 == 0 ? 0 : (k * 37) % 500, k));
        list(k, name, contents.back());
    }
    std::vector<std::pair<qint64, qint64>> calls;
    const QByteArray out = build([&](qint64 done, qint64 total) { calls.emplace_back(done, total); });
    ASSERT_EQ(BinError, 0);

    const qint64 P = player.size();
    EXPECT_EQ(quint8(out[P + 18]), 100);
    // One-based position of the first content: 1000 + 19 + 26000 + 1 = 27020. Each pass adds the
    // size of its content, so entry 2 must say 27057.
    qint64 expected = P + 19 + 260 * 100 + 1;
    for (int k = 0; k < PackageListSize; ++k) {
        SCOPED_TRACE(k + 1);
        const qint64 entry = P + 19 + 260 * k;
        // The loop counts from 0, so index 6 is entry 7. Its bytes are spelled out because Latin-1
        // has no euro sign, while Windows-1252 stores it as 80.
        const QByteArray name = k == 6 ? QByteArray("Caf\xE9 \x80.qmf") : names[k].toLatin1();
        EXPECT_EQ(out.mid(entry, 256), name.leftJustified(256, ' '));
        EXPECT_EQ(le32At(out, entry + 256), expected);
        EXPECT_EQ(out.mid(expected - 1, contents[k].size()), contents[k]);
        expected += contents[k].size();
    }
    EXPECT_EQ(out.size(), expected - 1 + 4);

    // Progress grows to the whole file.
    ASSERT_FALSE(calls.empty());
    // Strictly greater: even an empty file may not cause a second report of the same position.
    for (size_t i = 1; i < calls.size(); ++i) EXPECT_GT(calls[i].first, calls[i - 1].first);
    EXPECT_EQ(calls.back(), std::make_pair(qint64(out.size()), qint64(out.size())));
}

TEST_F(Package, FirstEmptyEntryEndsTheList) {
    list(1, "a.qmf", "A");
    list(2, "b.qmf", "B");
    // Entry 3 stays empty, so this file must be neither counted nor stored, although it exists and
    // is listed.
    list(4, "d.qmf", "D");
    const QByteArray out = build();
    ASSERT_EQ(BinError, 0);
    const qint64 P = player.size();
    EXPECT_EQ(quint8(out[P + 18]), 2);
    EXPECT_EQ(out.size(), P + 19 + 2 * 260 + 2 + 4);
    EXPECT_EQ(out.mid(P + 19 + 520, 2), "AB");
}

TEST_F(Package, DamagedOverlayGivesNoOutput) {
    const QByteArray editorCode = pattern(37, 2);
    // A sound trailer here would say 37. The overlap case says 1042, which falls inside the
    // trailer starting at 1041, so four marker bytes cannot fit before it. The first case has a
    // correct offset but differs in the case of the last marker letter.
    struct Case {
        const char* label;
        QByteArray editor;
    } cases[] = {
        {"wrong marker", editorCode + "MnEx" + player + le32(37)},
        {"marker offset negative", editorCode + "MnEX" + player + le32(-5)},
        {"marker offset far negative", editorCode + "MnEX" + player + le32(qint32(0x80000000u))},
        {"marker overlaps the trailer", editorCode + "MnEX" + player + le32(37 + 4 + 1000 + 1)},
        {"marker offset past the end", editorCode + "MnEX" + player + le32(0x7FFFFFF0)},
        {"shorter than a trailer", QByteArray("MnE")},
        {"empty file", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fresh();
        list(1, "Sample.qmf", "menu");
        writeEditor(c.editor);
        build();
        expectOneError("Could not retrieve menu executable");
        EXPECT_TRUE(outFiles().isEmpty());
    }
}

TEST_F(Package, RefusalsShowTheirMessageAndWriteNothing) {
    // Called here for the path, which the table and the checks below use. The loop writes the file
    // anew for each case.
    const QString sample = list(1, "Sample.qmf", "menu");
    const QString tooLarge = "The autorun application would be larger than 2 GB, which it cannot hold. "
                             "Please include fewer or smaller files.";
    struct Case {
        const char* label;
        std::function<void()> arrange;
        QString folder, name; // empty: out/Autorun
        QString message;
    } cases[] = {
        {"editor file missing",
         [&] { QFile::remove(editorPath()); },
         {},
         {},
         "The wizard cannot locate the Menu Editor (Quorlin Studio Menu Editor) which is required to create "
         "the "
         "autorun application."},
        {"listed file deleted after listing",
         [&] {
             list(2, "b.qmf", "b");
             QFile::remove(path("b.qmf"));
         },
         {},
         {},
         "Could not find all files."},
        {"listed folder", [&] { PackageMenuList[2] = dir() + "out"; }, {}, {}, "Could not find all files."},
        {"output is the editor file", [] {}, Utils::AppPath, EditorExeName,
         "The autorun application cannot be saved over the Menu Editor (Quorlin Studio Menu Editor)."},
        {"output is the editor by another spelling", [] {},
         dir() + "out" + QDir::separator() + ".." + QDir::separator() + "app" + QDir::separator(),
         EditorExeName,
         "The autorun application cannot be saved over the Menu Editor (Quorlin Studio Menu Editor)."},
        {"output is a listed file", [] {}, dir(), "Sample.qmf",
         "The autorun application cannot be saved over \"Sample.qmf\", which it includes."},
        {"output is a link to a listed file",
         [&] { QFile::link(sample, outPath()); },
         {},
         {},
         "The autorun application cannot be saved over \"Sample.qmf\", which it includes."},
        // Names the player could not tell apart, or that Windows-1252 cannot
        // store ("Файл.qmf" would be stored as "????.qmf").
        {"name outside Windows-1252",
         [&] { list(2, QStringLiteral("Файл.qmf"), "b"); },
         {},
         {},
         QStringLiteral(
             "The file name \"Файл.qmf\" holds characters the autorun application cannot store (it "
             "stores names in Windows-1252); rename the file.")},
        {"names differing in case",
         [&] { list(2, "sample.qmf", "b"); },
         {},
         {},
         "The file names \"Sample.qmf\" and \"sample.qmf\" would be one name in the autorun application; "
         "rename one of them."},
        {"names differing in a trailing blank",
         [&] { list(2, "Sample.qmf ", "b"); },
         {},
         {},
         "The file names \"Sample.qmf\" and \"Sample.qmf \" would be one name in the autorun application; "
         "rename one of them."},
        {"package over 2 GiB",
         [&] {
             // Sparse: only the size is looked at before the build is refused.
             QFile big(list(2, "big.bin", {}));
             ASSERT_TRUE(big.open(QIODevice::ReadWrite));
             // Adds up to one byte over the limit: player, 19 header bytes, two entries of 260,
             // the 4 bytes of "menu", the big file and the 4-byte trailer.
             ASSERT_TRUE(big.resize(PackageSizeLimit - player.size() - 19 - 2 * 260 - 4 - 4 + 1));
         },
         {},
         {},
         tooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fresh();
        list(1, "Sample.qmf", "menu");
        // Runs last, since cases remove or replace what fresh() and list() have just set up.
        c.arrange();
        const QString folder = c.folder.isEmpty() ? outDir() : c.folder;
        const QString name = c.name.isEmpty() ? QStringLiteral("Autorun") : c.name;
        // Read after arrange, so that the comparison shows what the build changed and not what the
        // case changed.
        const QByteArray editorBefore = ReadFile(editorPath());
        const QByteArray sampleBefore = ReadFile(sample);
        // Called directly because build() always writes to out/Autorun, while some cases name
        // another target.
        BuildAutorunExe(folder, name);
        BinFileClose();
        expectOneError(c.message);
        EXPECT_EQ(ReadFile(editorPath()), editorBefore);
        EXPECT_EQ(ReadFile(sample), sampleBefore);
        QFile::remove(outPath()); // the link of one case
        EXPECT_TRUE(outFiles().isEmpty());
    }
}

TEST_F(Package, JustUnderTwoGiBIsAccepted) {
    // The limit is on the whole program: one byte less than the refused size
    // passes the check. The build is cut short by a declined overwrite, so no
    // 2 GiB are written.
    list(1, "Sample.qmf", "menu");
    QFile big(list(2, "big.bin", {}));
    ASSERT_TRUE(big.open(QIODevice::ReadWrite));
    // The same sum without the extra byte, so the whole program comes to exactly PackageSizeLimit.
    ASSERT_TRUE(big.resize(PackageSizeLimit - player.size() - 19 - 2 * 260 - 4 - 4));
    WriteFile(outPath(), "old");
    box.answer(Utils::mrNo);
    build();
    // The overwrite question being the only box proves that the size check let the list through; a
    // refusal would have shown its own message instead.
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].text, "File exists, do you wish to overwrite it?");
}

TEST_F(Package, OverwriteQuestion) {
    list(1, "Sample.qmf", pattern(5000, 4));
    struct Case {
        const char* label;
        int answer;
    } declined[] = {{"No", Utils::mrNo}, {"Cancel", Utils::mrCancel}};
    const QByteArray old = pattern(100000, 9);
    for (const Case& c : declined) {
        SCOPED_TRACE(c.label);
        WriteFile(outPath(), old);
        // This loop does not call fresh(), so boxes and the error flag left by the previous answer
        // are cleared by hand. Otherwise the count of one and the error check below could reflect
        // the earlier pass.
        box.asked.clear();
        box.answer(c.answer);
        BinError = 0;
        EXPECT_EQ(build(), old);
        ASSERT_EQ(box.asked.size(), 1u);
        EXPECT_EQ(box.asked[0].text, "File exists, do you wish to overwrite it?");
        EXPECT_EQ(box.asked[0].type, Utils::mtConfirmation);
        EXPECT_EQ(box.asked[0].buttons, Utils::mbYesNoCancel);
        EXPECT_EQ(box.asked[0].caption, "Test Title");
        EXPECT_EQ(BinError, 1);
        EXPECT_EQ(outFiles(), QStringList{"Autorun"});
    }

    // Yes replaces the longer old file completely: no stale tail.
    box.asked.clear();
    box.answer(Utils::mrYes);
    BinError = 0;
    // The 100000 old bytes are still on disk after the declined passes, and the new program needs
    // only 1000 + 19 + 260 + 5000 + 4 = 6283.
    const QByteArray out = build();
    EXPECT_EQ(BinError, 0);
    EXPECT_EQ(out.size(), player.size() + 19 + 260 + 5000 + 4);
    EXPECT_EQ(le32At(out, out.size() - 4), player.size() + 1);
    EXPECT_EQ(outFiles(), QStringList{"Autorun"});
}

TEST_F(Package, ReadErrorsKeepTheEarlierProgram) {
    const QByteArray old = pattern(3000, 5);
    struct Case {
        const char* label;
        std::function<void()> arrange;
    } cases[] = {
        // The kernel refuses to read address 0 of a process's memory: a file
        // that opens but fails on read, even for root.
        {"listed file fails on read", [] { PackageMenuList[2] = "/proc/self/mem"; }},
        {"editor file unreadable",
         [&] {
             QFile::remove(editorPath());
             // A folder now stands where the editor file was: the path exists but cannot be read
             // as a file, so an exception is expected here and not the message for a missing
             // editor.
             QDir().mkpath(editorPath());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fresh();
        list(1, "Sample.qmf", "menu");
        WriteFile(outPath(), old);
        // Agrees to the overwrite, so the earlier program has to survive a failure that comes
        // after consent.
        box.answer(Utils::mrYes);
        c.arrange();
        EXPECT_THROW(BuildAutorunExe(outDir(), "Autorun"), std::runtime_error);
        EXPECT_EQ(BinError, 1);
        // Checked before BinFileClose, so the failing build itself must have let go of the stream.
        EXPECT_EQ(MenuStream, nullptr);
        BinFileClose();
        EXPECT_EQ(ReadFile(outPath()), old);
        EXPECT_EQ(outFiles(), QStringList{"Autorun"});
    }
}

} // namespace
