// The setup payload: marker, directory checks, extraction and the installed copy.
#include "setup/Payload.h"
#include "tests/support/TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <zlib.h>

using namespace TestSupport;
using namespace Payload;

namespace {

quint32 le32(const QByteArray& b, qint64 at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
void setLe32(QByteArray& b, qint64 at, quint32 v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i) & 0xFF);
}

const QByteArray program = QByteArray("\x7F"
                                      "ELF-program-bytes",
                                      21) +
                           QByteArray(300, 'p');

std::vector<PackedFile> sampleFiles() {
    QByteArray big;
    for (int i = 0; i < 5000; ++i) big.append(char(i * 7 % 251));
    return {{"Quorlin Studio Menu Editor", QByteArray("\x7F"
                                                      "ELF editor",
                                                      10) +
                                               big},
            {"Sample Menu", QByteArray("\x7F"
                                       "ELF sample",
                                       10)},
            {"Quorlin Studio Help.html", "<html>help</html>"},
            {"Quorlin Studio Online.desktop", "[Desktop Entry]\n"},
            {"empty.txt", QByteArray()}};
}

// Names of everything below folder, relative, sorted.
QStringList listTree(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

class PayloadTest : public QsTest {};

} // namespace

TEST_F(PayloadTest, TrailerMarkerIsTheLastEightBytes) {
    struct Row {
        const char* label;
        QByteArray bytes;
        QString marker;
    } rows[] = {
        {"install", "programINSREADY", "INSREADY"},
        {"installed copy", "programINSTSTAT", "INSTSTAT"},
        {"lower case", "programinsready", "insready"},
        {"other bytes", QByteArray("prog\0\1\2\3\4\5\6\7", 12), QString::fromLatin1("\0\1\2\3\4\5\6\7", 8)},
        {"exactly eight", "INSREADY", "INSREADY"},
        {"too short", "INSREAD", ""},
        {"empty", "", ""},
    };
    for (const Row& r : rows) {
        WriteFile(path("f"), r.bytes);
        EXPECT_EQ(ReadTrailerMarker(path("f")), r.marker) << r.label;
    }
    EXPECT_EQ(ReadTrailerMarker(path("missing")), QString());
}

TEST_F(PayloadTest, ExtractWritesTheInstalledCopyAndEveryFileWithItsSize) {
    const QByteArray setup = BuildSetupFile(program, "Quorlin Studio Software Setup", sampleFiles());
    // The block is level 9 zlib: header bytes 78 DA after UncompressedSize.
    const Directory dir = ReadDirectory(setup);
    ASSERT_EQ(dir.entries.size(), 5u);
    EXPECT_EQ(dir.programSize, quint32(program.size()));
    EXPECT_EQ(setup.mid(dir.entries[0].blockOffset + 4, 2), QByteArray("\x78\xDA"));
    WriteFile(path("setup"), setup);
    QDir().mkpath(path("out"));

    QStringList logged;
    const auto written = ExtractPayload(path("setup"), path("out"), [&](const QString& p) { logged << p; });
    ASSERT_EQ(written.size(), 6u);
    ASSERT_EQ(logged.size(), 6);
    EXPECT_EQ(QFileInfo(logged[0]).fileName(), "Quorlin Studio Software Setup");
    const QByteArray copy = ReadFile(path("out/Quorlin Studio Software Setup"));
    EXPECT_EQ(copy, program + "INSTSTAT");
    EXPECT_EQ(copy, InstalledCopy(setup));
    EXPECT_EQ(ReadTrailerMarker(path("out/Quorlin Studio Software Setup")), "INSTSTAT");
    EXPECT_TRUE(QFileInfo(path("out/Quorlin Studio Software Setup")).isExecutable());
    int i = 1;
    for (const PackedFile& f : sampleFiles()) {
        EXPECT_EQ(QFileInfo(logged[i++]).fileName(), f.name);
        EXPECT_EQ(ReadFile(path("out/") + f.name), f.data) << f.name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(path("out/Sample Menu")).isExecutable());
    EXPECT_FALSE(QFileInfo(path("out/Quorlin Studio Help.html")).isExecutable());
    // No temporary files are left behind.
    EXPECT_EQ(listTree(path("out")).size(), 6);

    // The installed copy carries no payload: extracting it again is refused.
    EXPECT_THROW(ExtractPayload(path("out/Quorlin Studio Software Setup"), path("out")), PayloadError);
}

TEST_F(PayloadTest, ExtractReplacesTheRunningProgramsOwnName) {
    // Extract Only beside the setup program writes the installed copy over the
    // setup file itself; the rename leaves a whole file.
    const QByteArray setup = BuildSetupFile(program, "setup", sampleFiles());
    WriteFile(path("setup"), setup);
    QFile::setPermissions(path("setup"), QFile::permissions(path("setup")) | QFile::ExeOwner);
    ExtractPayload(path("setup"), dir());
    EXPECT_EQ(ReadFile(path("setup")), program + "INSTSTAT");
    EXPECT_EQ(ReadFile(path("Sample Menu")), sampleFiles()[1].data);
}

TEST_F(PayloadTest, HostileNamesAreRefusedAndWriteNothing) {
    for (const char* name : {"../x", "a/b", "a\\b", "..", ".", "", "tab\tname", "\x01"}) {
        QByteArray setup = BuildSetupFile(program, "setup", {{"good", "ok"}, {"placeholder", "evil"}});
        // Patch the second entry's name to the hostile one.
        const Directory dir = ReadDirectory(setup);
        const qint64 nameAt = dir.entries[1].blockOffset - 11; // "placeholder" is 11 bytes
        ASSERT_EQ(setup.mid(nameAt, 11), "placeholder");
        const qint64 headerAt = nameAt - 8;
        QByteArray hostile = setup.left(headerAt + 4);
        hostile.append(char(strlen(name))).append(3, '\0').append(name);
        hostile.append(setup.mid(dir.entries[1].blockOffset));
        WriteFile(path("setup"), hostile);
        QDir(path("out")).removeRecursively();
        QDir().mkpath(path("out/inner"));
        EXPECT_THROW(ExtractPayload(path("setup"), path("out/inner")), PayloadError) << name;
        EXPECT_EQ(listTree(path("out")), QStringList{"inner"}) << name;
        EXPECT_FALSE(QFile::exists(path("x")));
    }
    // Name0 too.
    QByteArray setup = BuildSetupFile(program, "abcd", {{"good", "ok"}});
    const qint64 n0 = program.size() + 4;
    setup.replace(n0, 4, "../a");
    WriteFile(path("setup"), setup);
    EXPECT_THROW(ExtractPayload(path("setup"), path("out/inner")), PayloadError);
    EXPECT_FALSE(QFile::exists(path("out/a")));
}

TEST_F(PayloadTest, DamagedFieldsAreRefusedBeforeAnythingIsWritten) {
    const QByteArray good =
        BuildSetupFile(program, "setup", {{"one", QByteArray(2000, 'a')}, {"two", "second"}});
    const qint64 S = good.size();
    const qint64 P = program.size();
    const Directory dir = ReadDirectory(good);
    const qint64 block1 = dir.entries[0].blockOffset;
    const qint64 header2 = block1 + dir.entries[0].blockSize;
    struct Row {
        const char* label;
        std::function<void(QByteArray&)> patch;
    } rows[] = {
        {"P past the end", [&](QByteArray& b) { setLe32(b, S - 12, quint32(S)); }},
        {"P huge", [&](QByteArray& b) { setLe32(b, S - 12, 0xFFFFFFFFu); }},
        {"P at the trailer", [&](QByteArray& b) { setLe32(b, S - 12, quint32(S - 12)); }},
        {"Name0Length huge", [&](QByteArray& b) { setLe32(b, P, 0xFFFFFFF0u); }},
        {"Name0Length past the end", [&](QByteArray& b) { setLe32(b, P, quint32(S)); }},
        {"BlockSize huge", [&](QByteArray& b) { setLe32(b, block1 - 11, 0xFFFFFFFFu); }},
        {"BlockSize below 4", [&](QByteArray& b) { setLe32(b, block1 - 11, 3); }},
        {"NameLength huge", [&](QByteArray& b) { setLe32(b, block1 - 7, 0x7FFFFFFFu); }},
        {"UncompressedSize huge", [&](QByteArray& b) { setLe32(b, block1, 0xFFFFFFFFu); }},
        {"last entry short of the trailer", [&](QByteArray& b) { b.insert(S - 12, "xx"); }},
        {"entry cut at its header", [&](QByteArray& b) { b.remove(header2, S - 12 - header2 - 4); }},
        {"marker lower case", [&](QByteArray& b) { b.replace(S - 8, 8, "insready"); }},
        {"a name packed twice", [&](QByteArray& b) { b.replace(header2 + 8, 3, "one"); }},
    };
    for (const Row& r : rows) {
        QByteArray bad = good;
        r.patch(bad);
        WriteFile(path("setup"), bad);
        QDir(path("out")).removeRecursively();
        QDir().mkpath(path("out"));
        try {
            ExtractPayload(path("setup"), path("out"));
            ADD_FAILURE() << r.label << ": accepted";
        } catch (const PayloadError& e) {
            EXPECT_FALSE(QString::fromStdString(e.what()).isEmpty()) << r.label;
        }
        EXPECT_TRUE(listTree(path("out")).isEmpty()) << r.label;
    }
    // Cut at every length: always refused cleanly, never a crash.
    for (qint64 n = 0; n < S; ++n) EXPECT_THROW(ReadDirectory(good.left(n)), PayloadError) << n;
}

TEST_F(PayloadTest, DamagedStreamStopsAtThatFileAndKeepsTheEarlierOnes) {
    const QByteArray good =
        BuildSetupFile(program, "setup", {{"one", QByteArray(2000, 'a')}, {"two", QByteArray(3000, 'b')}});
    const Directory dir = ReadDirectory(good);
    const qint64 second = dir.entries[1].blockOffset;
    struct Row {
        const char* label;
        std::function<void(QByteArray&)> patch;
    } rows[] = {
        {"stream bytes flipped", [&](QByteArray& b) { b[second + 10] = char(b[second + 10] ^ 0x55); }},
        {"size one more than the stream", [&](QByteArray& b) { setLe32(b, second, 3001); }},
        {"size one less than the stream", [&](QByteArray& b) { setLe32(b, second, 2999); }},
        {"zlib header broken", [&](QByteArray& b) { b[second + 4] = 0; }},
    };
    for (const Row& r : rows) {
        QByteArray bad = good;
        r.patch(bad);
        WriteFile(path("setup"), bad);
        QDir(path("out")).removeRecursively();
        QDir().mkpath(path("out"));
        WriteFile(path("out/two"), "old");
        EXPECT_THROW(ExtractPayload(path("setup"), path("out")), PayloadError) << r.label;
        EXPECT_EQ(ReadFile(path("out/one")), QByteArray(2000, 'a')) << r.label;
        // The failed file leaves the old one of that name untouched and no temporary.
        EXPECT_EQ(ReadFile(path("out/two")), "old") << r.label;
        EXPECT_EQ(listTree(path("out")), (QStringList{"one", "setup", "two"})) << r.label;
    }
}

TEST_F(PayloadTest, WriterRefusesNamesTheReaderWouldRefuseOrChange) {
    for (const QString& name :
         {QStringLiteral("a/b"), QStringLiteral(".."), QString(), QStringLiteral("\u4E2D")}) {
        EXPECT_THROW(BuildSetupFile(program, name, {{"f", "x"}}), PayloadError) << name.toStdString();
        EXPECT_THROW(BuildSetupFile(program, "setup", {{name, "x"}}), PayloadError) << name.toStdString();
    }
    EXPECT_THROW(BuildSetupFile(program, "setup", {}), PayloadError);
    // Windows-1252 names go through unchanged.
    const QByteArray setup = BuildSetupFile(program, "setup", {{QStringLiteral("Men\u00FC \u20AC"), "x"}});
    EXPECT_EQ(ReadDirectory(setup).entries[0].name, QStringLiteral("Men\u00FC \u20AC"));
}

TEST_F(PayloadTest, DecompressBlockMatchesSystemZlib) {
    const QByteArray data = QByteArray("hello, setup ").repeated(100);
    uLongf n = compressBound(uLong(data.size()));
    QByteArray z(qsizetype(n), '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(z.data()), &n,
                        reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), 9),
              Z_OK);
    z.resize(qsizetype(n));
    QByteArray block(4, '\0');
    setLe32(block, 0, quint32(data.size()));
    EXPECT_EQ(DecompressBlock(block + z), data);
    EXPECT_THROW(DecompressBlock(block.left(3)), PayloadError);
    EXPECT_THROW(DecompressBlock(block + z.left(z.size() - 5)), PayloadError);
    EXPECT_EQ(le32(block, 0), quint32(data.size()));
}

TEST_F(PayloadTest, UnreadableSetupFileGivesAClearError) {
    try {
        ExtractPayload(path("missing"), dir());
        ADD_FAILURE();
    } catch (const PayloadError& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains("missing"));
    }
    WriteFile(path("setup"), BuildSetupFile(program, "setup", {{"f", "x"}}));
    EXPECT_THROW(ExtractPayload(path("setup"), path("no/such/folder")), PayloadError);
}
