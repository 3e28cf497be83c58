// The setup payload: marker, directory checks, extraction and the installed copy.
#include "setup/Payload.h"
#include "tests/support/TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

using namespace TestSupport;
using namespace Payload;

namespace {

// Joins four bytes at the given offset, lowest first. The unsigned view matters: a plain char
// holding 0xFF may be negative and would set the upper bits after widening. No bounds check, so
// the caller must have four bytes from that offset on.
quint32 le32(const QByteArray& b, qint64 at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
// Overwrites four bytes in place, lowest first, and leaves the array's length alone. For example
// 3001 is 0x0BB9 and is stored as B9 0B 00 00.
void setLe32(QByteArray& b, qint64 at, quint32 v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i) & 0xFF);
}

// The literal is split after \x7F because the E of "ELF" is a hex digit and would be taken into
// the escape. 18 bytes plus 300 make a program part of 318 bytes.
const QByteArray program = QByteArray("\x7F"
                                      "ELF-program-bytes") +
                           QByteArray(300, 'p');

// Order and count matter to the tests: index 1 must stay "Sample Menu", and five files plus the
// installed copy give the six outputs they expect. The empty file covers an entry with no data.
std::vector<PackedFile> sampleFiles() {
    QByteArray big;
    // 7 and 251 share no factor, so the bytes run through 251 different values before they repeat,
    // which gives the editor entry varied content that spans many cycles.
    for (int i = 0; i < 5000; ++i) big.append(char(i * 7 % 251));
    return {{"Quorlin Studio Menu Editor", QByteArray("\x7F"
                                                      "ELF editor") +
                                               big},
            {"Sample Menu", QByteArray("\x7F"
                                       "ELF sample")},
            {"Quorlin Studio Help.html", "<html>help</html>"},
            {"Quorlin Studio Online.desktop", "[Desktop Entry]\n"},
            {"empty.txt", QByteArray()}};
}

// Names of everything below folder, relative, sorted.
QStringList listTree(const QString& folder) {
    // Hidden entries are included so that a leftover temporary file with a leading dot shows up.
    // Sorting is needed because QDirIterator promises no order and the tests compare whole lists.
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

class PayloadTest : public QsTest {};

} // namespace

// The marker comes back as it stands, whatever its case or bytes; judging it is left to the
// caller. Seven bytes give an empty text, not a partial marker.
TEST_F(PayloadTest, TrailerMarkerIsTheLastEightBytes) {
    // The row of other bytes passes explicit lengths, 4 + 8 = 12 and 8, because its marker begins
    // with a NUL that would otherwise end the literal.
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
    // A missing file gives the same empty text as one that is too short, with no exception, so a
    // caller can't tell the two apart by the result.
    EXPECT_EQ(ReadTrailerMarker(path("missing")), QString());
}

TEST_F(PayloadTest, ExtractWritesTheInstalledCopyAndEveryFileWithItsSize) {
    const QByteArray setup = BuildSetupFile(program, "Quorlin Studio Software Setup", sampleFiles());
    // The block is level 9 zlib: header bytes 78 DA after UncompressedSize.
    const Directory dir = ReadDirectory(setup);
    // An assertion that stops the test, since entries[0] is used below.
    ASSERT_EQ(dir.entries.size(), 5u);
    EXPECT_EQ(dir.programSize, quint32(program.size()));
    EXPECT_EQ(setup.mid(dir.entries[0].blockOffset + 4, 2), QByteArray("\x78\xDA"));
    WriteFile(path("setup"), setup);
    QDir().mkpath(path("out"));

    QStringList logged;
    // The callback gets the path of each file in the order of writing: the installed copy first,
    // then the packed files in directory order.
    const auto written = ExtractPayload(path("setup"), path("out"), [&](const QString& p) { logged << p; });
    ASSERT_EQ(written.size(), 6u);
    ASSERT_EQ(logged.size(), 6);
    EXPECT_EQ(QFileInfo(logged[0]).fileName(), "Quorlin Studio Software Setup");
    const QByteArray copy = ReadFile(path("out/Quorlin Studio Software Setup"));
    // The payload, the program size field and the old marker are all gone: 318 program bytes plus
    // the 8 of the new marker make 326.
    EXPECT_EQ(copy, program + "INSTSTAT");
    // The copy written to disc must equal the one InstalledCopy builds in memory from the same
    // setup bytes.
    EXPECT_EQ(copy, InstalledCopy(setup));
    EXPECT_EQ(ReadTrailerMarker(path("out/Quorlin Studio Software Setup")), "INSTSTAT");
    EXPECT_TRUE(QFileInfo(path("out/Quorlin Studio Software Setup")).isExecutable());
    // Starts at 1 because logged[0] is the installed copy, which is not among the sample files.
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

TEST_F(PayloadTest, ExtractNeverReplacesTheSetupFileItReads) {
    // Extract Only beside the setup program: whichever packed name is the
    // setup file itself is passed over and reported; a link of that name is
    // only a name and is replaced.
    struct Row {
        const char* label;
        QString setupName; // the setup file's name in the folder
        QString linkToIt;  // a link to the setup file under this name, or empty
        QString skipped;   // the name passed over, or empty
    } rows[] = {
        {"the installed copy's name", "Quorlin Studio Software Setup", "", "Quorlin Studio Software Setup"},
        {"a packed file's name", "Sample Menu", "", "Sample Menu"},
        {"another name", "setup (1)", "", ""},
        {"a link to the setup under the copy's name", "setup (1)", "Quorlin Studio Software Setup", ""},
    };
    const QByteArray setup = BuildSetupFile(program, "Quorlin Studio Software Setup", sampleFiles());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // The labels differ, so each row gets a folder of its own and needs no cleaning up after
        // the one before.
        const QString folder = path(r.label) + "/";
        QDir().mkpath(folder);
        WriteFile(folder + r.setupName, setup);
        if (!r.linkToIt.isEmpty()) {
            ASSERT_TRUE(QFile::link(folder + r.setupName, folder + r.linkToIt));
        }
        std::vector<QString> skipped;
        const auto written = ExtractPayload(folder + r.setupName, folder, {}, &skipped);
        EXPECT_EQ(ReadFile(folder + r.setupName), setup) << "the setup file is as it was";
        const std::vector<QString> expectedSkipped =
            r.skipped.isEmpty() ? std::vector<QString>{} : std::vector<QString>{folder + r.skipped};
        EXPECT_EQ(skipped, expectedSkipped);
        // Each name must end up in exactly one of the two lists. With the setup file under the
        // copy's name that is 5 written + 1 skipped = 6; in the rows without a skip it is 6 + 0.
        EXPECT_EQ(written.size() + skipped.size(), sampleFiles().size() + 1);
        // Where the setup file holds this name it still carries its whole payload, so the
        // comparison with the short installed copy applies only to the other rows.
        if (r.setupName != "Quorlin Studio Software Setup") {
            EXPECT_FALSE(QFileInfo(folder + "Quorlin Studio Software Setup").isSymLink());
            EXPECT_EQ(ReadFile(folder + "Quorlin Studio Software Setup"), program + "INSTSTAT");
        }
        // The same exception for the row in which the setup file is called "Sample Menu".
        if (r.setupName != "Sample Menu") {
            EXPECT_EQ(ReadFile(folder + "Sample Menu"), sampleFiles()[1].data);
        }
    }
}

TEST_F(PayloadTest, NamesInTheFolderAreReplacedNeverWrittenThrough) {
    // Whatever stands under a packed file's name in the folder is replaced as a
    // name; a file a link points at keeps its bytes and its mode.
    const QByteArray setup = BuildSetupFile(program, "Quorlin Studio Software Setup", sampleFiles());
    WriteFile(path("setup"), setup);
    const QString outside = path("outside/");
    // Qt reports the current user's rights in separate bits, 0x0700, beside the owner's. The mask
    // drops them, so the result can be compared with the owner flags alone.
    const QFile::Permissions modeBits(0x7077); // owner, group, others
    // Each make function puts one kind of obstacle under the name it is given, before the
    // extraction runs.
    struct Row {
        const char* label;
        std::function<void(const QString& name)> make;
    } rows[] = {
        {"link to a file", [&](const QString& n) { QFile::link(outside + "scratch.txt", n); }},
        {"link to nowhere", [&](const QString& n) { QFile::link(outside + "made-through-link", n); }},
        {"link to a folder", [&](const QString& n) { QFile::link(outside, n); }},
        {"empty folder", [&](const QString& n) { QDir().mkpath(n); }},
        {"pipe", [&](const QString& n) { ::mkfifo(QFile::encodeName(n).constData(), 0600); }},
        {"read-only file",
         [&](const QString& n) {
             // Opening this file for writing would fail for an ordinary user, so the row passes
             // only if the name is replaced instead of the old file being rewritten.
             WriteFile(n, "old");
             QFile::setPermissions(n, QFile::ReadOwner);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // Both folders are rebuilt for each row, so neither an obstacle nor a changed outside file
        // can carry over into the next.
        QDir(path("out")).removeRecursively();
        QDir(outside).removeRecursively();
        QDir().mkpath(path("out"));
        QDir().mkpath(outside);
        WriteFile(outside + "scratch.txt", "the user's file");
        // Owner read and write only: if the executable mode for "Sample Menu" were set through the
        // link, this file would gain bits and the permission check below would notice.
        QFile::setPermissions(outside + "scratch.txt", QFile::ReadOwner | QFile::WriteOwner);
        // One name that becomes executable, one that does not, and the installed copy, so that
        // each kind of output meets the obstacle.
        for (const char* name : {"Sample Menu", "Quorlin Studio Help.html", "Quorlin Studio Software Setup"})
            r.make(path("out/") + name);
        ExtractPayload(path("setup"), path("out"));
        // In the row with the link to nowhere, writing through it would create "made-through-link"
        // here; in the row with the linked folder, stray files would show up here too.
        EXPECT_EQ(listTree(outside), QStringList{"scratch.txt"});
        EXPECT_EQ(ReadFile(outside + "scratch.txt"), "the user's file");
        EXPECT_EQ(QFileInfo(outside + "scratch.txt").permissions() & modeBits,
                  QFile::ReadOwner | QFile::WriteOwner);
        for (const PackedFile& f : sampleFiles()) {
            const QFileInfo info(path("out/") + f.name);
            // isFile() follows links, so a link to a proper file would pass it; the second
            // condition rules that out.
            EXPECT_TRUE(info.isFile() && !info.isSymLink()) << f.name.toStdString();
            EXPECT_EQ(ReadFile(info.filePath()), f.data) << f.name.toStdString();
        }
        EXPECT_TRUE(QFileInfo(path("out/Sample Menu")).isExecutable());
        EXPECT_FALSE(QFileInfo(path("out/Quorlin Studio Help.html")).isExecutable());
        EXPECT_EQ(ReadFile(path("out/Quorlin Studio Software Setup")), program + "INSTSTAT");
        EXPECT_EQ(listTree(path("out")).size(), 6) << "no temporary file is left";
    }

    // A folder that holds files is not replaced: the extraction stops there
    // and the folder keeps its files.
    QDir(path("out")).removeRecursively();
    QDir().mkpath(path("out/Sample Menu"));
    WriteFile(path("out/Sample Menu/mine.txt"), "mine");
    EXPECT_THROW(ExtractPayload(path("setup"), path("out")), PayloadError);
    EXPECT_EQ(ReadFile(path("out/Sample Menu/mine.txt")), "mine");
    // What was placed before the stop stays: the installed copy and the editor come ahead of
    // "Sample Menu" in the order of writing. The files after it are absent, so there is neither a
    // rollback nor a carrying on.
    EXPECT_EQ(listTree(path("out")),
              (QStringList{"Quorlin Studio Menu Editor", "Quorlin Studio Software Setup", "Sample Menu",
                           "Sample Menu/mine.txt"}));
}

TEST_F(PayloadTest, ExtractionMemoryStaysSmallWhateverSizeAnEntryClaims) {
    // An entry of half a megabyte that truly holds the largest size an entry
    // may claim (512 MiB of zeros), measured in a child process.
    QByteArray zipped;
    {
        z_stream zs{};
        ASSERT_EQ(deflateInit(&zs, 9), Z_OK);
        const QByteArray zeros(1 << 20, '\0');
        QByteArray out(1 << 20, '\0');
        // Feeds the same megabyte of zeros again and again, 512 times for 512 MiB. The limit has
        // to be a whole multiple of the chunk, or the unsigned counter would wrap below zero. The
        // second condition keeps the loop going until the last chunk is consumed.
        for (quint32 left = MaxUncompressedSize; left > 0 || zs.avail_in > 0;) {
            if (zs.avail_in == 0) {
                zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
                zs.avail_in = uInt(zeros.size());
                left -= quint32(zeros.size());
            }
            zs.next_out = reinterpret_cast<Bytef*>(out.data());
            zs.avail_out = uInt(out.size());
            ASSERT_NE(deflate(&zs, Z_NO_FLUSH), Z_STREAM_ERROR);
            zipped.append(out.constData(), out.size() - zs.avail_out);
        }
        int rc = Z_OK;
        // One call may not have room for everything zlib still holds, so Z_FINISH is repeated with
        // an emptied buffer until the end of the stream is reported.
        while (rc != Z_STREAM_END) {
            zs.next_out = reinterpret_cast<Bytef*>(out.data());
            zs.avail_out = uInt(out.size());
            rc = deflate(&zs, Z_FINISH);
            ASSERT_NE(rc, Z_STREAM_ERROR);
            zipped.append(out.constData(), out.size() - zs.avail_out);
        }
        deflateEnd(&zs);
    }
    ASSERT_LT(zipped.size(), 1 << 20);
    // Put together by hand because BuildSetupFile takes each file's content as a byte array, which
    // would mean holding the full 512 MiB in this process.
    QByteArray setup = program;
    // Appends four zero bytes, then fills them with the value. The comma makes the append happen
    // first, so size() - 4 points at the new field.
    const auto put = [&](quint32 v) {
        setup.append(QByteArray(4, '\0')), setLe32(setup, setup.size() - 4, v);
    };
    put(5);
    setup.append("setup");
    // The block size counts the four-byte uncompressed size field as well as the stream, but not
    // the name.
    put(quint32(4 + zipped.size()));
    put(5);
    setup.append("zeros");
    put(MaxUncompressedSize);
    setup.append(zipped);
    // The trailer is 12 bytes: the length of the program part, which tells the reader where the
    // directory begins, then the marker.
    put(quint32(program.size()));
    setup.append(InstallMarker);
    WriteFile(path("setup"), setup);
    // Checks the handmade layout with the real reader first, so a mistake in it shows here and not
    // as a failure of the child.
    ASSERT_EQ(ReadDirectory(setup).entries[0].uncompressedSize, MaxUncompressedSize);
    QDir().mkpath(path("out"));

    QProcess child;
    // The peak has to come from a fresh process, because memory this test has already used would
    // count towards its own. The helper gets the setup file and the target folder, and prints the
    // peak in KiB.
    child.start(QStringLiteral(QS_EXTRACT_PEAK), {path("setup"), path("out")});
    ASSERT_TRUE(child.waitForFinished(300000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    const qint64 peakKiB = child.readAllStandardOutput().trimmed().toLongLong();
    // toLongLong() gives 0 for output that is no number, which would slip under the upper limit
    // unnoticed.
    EXPECT_GT(peakKiB, 0);
    // The limit is 100,000 KiB, while the unpacked entry alone is 524,288 KiB, so holding it whole
    // in memory can't pass.
    EXPECT_LT(peakKiB, 100 * 1000) << "peak memory of the extraction in KiB";
    EXPECT_EQ(QFileInfo(path("out/zeros")).size(), qint64(MaxUncompressedSize));
    QFile::remove(path("out/zeros"));
}

TEST_F(PayloadTest, HostileNamesAreRefusedAndWriteNothing) {
    for (const char* name : {"../x", "a/b", "a\\b", "..", ".", "", "tab\tname", "\x01"}) {
        // The writer refuses bad names itself, so a valid file is built first and its second name
        // is swapped afterwards. The valid first entry shows whether anything is written before
        // the bad name is found.
        QByteArray setup = BuildSetupFile(program, "setup", {{"good", "ok"}, {"placeholder", "evil"}});
        // Patch the second entry's name to the hostile one.
        const Directory dir = ReadDirectory(setup);
        const qint64 nameAt = dir.entries[1].blockOffset - 11; // "placeholder" is 11 bytes
        ASSERT_EQ(setup.mid(nameAt, 11), "placeholder");
        // Eight bytes stand before the name: the block size, then the name length, four bytes
        // each.
        const qint64 headerAt = nameAt - 8;
        // Keeps everything up to and including the block size, which stays right because it does
        // not count the name.
        QByteArray hostile = setup.left(headerAt + 4);
        // The new length as four bytes, lowest first; one byte is enough for these short names.
        // "../x" gives 04 00 00 00 and then its four characters.
        hostile.append(char(strlen(name))).append(3, '\0').append(name);
        hostile.append(setup.mid(dir.entries[1].blockOffset));
        WriteFile(path("setup"), hostile);
        QDir(path("out")).removeRecursively();
        // The target lies one level down, so that "../x" would land in "out", where the listing
        // below can see it.
        QDir().mkpath(path("out/inner"));
        EXPECT_THROW(ExtractPayload(path("setup"), path("out/inner")), PayloadError) << name;
        // Even the valid entry "good" is absent, so the names are checked before the first file is
        // written.
        EXPECT_EQ(listTree(path("out")), QStringList{"inner"}) << name;
        EXPECT_FALSE(QFile::exists(path("x")));
    }
    // Name0 too.
    QByteArray setup = BuildSetupFile(program, "abcd", {{"good", "ok"}});
    // The name of the installed copy follows the program part and its own four-byte length. "../a"
    // is as long as "abcd", so that length can stay.
    const qint64 n0 = program.size() + 4;
    setup.replace(n0, 4, "../a");
    WriteFile(path("setup"), setup);
    EXPECT_THROW(ExtractPayload(path("setup"), path("out/inner")), PayloadError);
    EXPECT_FALSE(QFile::exists(path("out/a")));
}

TEST_F(PayloadTest, DamagedFieldsAreRefusedBeforeAnythingIsWritten) {
    const QByteArray good =
        BuildSetupFile(program, "setup", {{"one", QByteArray(2000, 'a')}, {"two", "second"}});
    // The patches count from fixed points: the program size field is at S - 12 and the marker at S
    // - 8. "one" has three bytes, so the first entry's block size is at block1 - 11 and its name
    // length at block1 - 7.
    const qint64 S = good.size();
    const qint64 P = program.size();
    const Directory dir = ReadDirectory(good);
    const qint64 block1 = dir.entries[0].blockOffset;
    // The second entry begins right after the first block; its name follows eight bytes later. The
    // row that cuts the entry leaves just four bytes from this point to the trailer, too few for
    // the two length fields.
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
        // Each patch works on a fresh copy, since the offsets were measured in the undamaged file.
        QByteArray bad = good;
        r.patch(bad);
        WriteFile(path("setup"), bad);
        QDir(path("out")).removeRecursively();
        QDir().mkpath(path("out"));
        // A try block instead of EXPECT_THROW, because the message has to be checked too: it must
        // not be empty.
        try {
            ExtractPayload(path("setup"), path("out"));
            ADD_FAILURE() << r.label << ": accepted";
        } catch (const PayloadError& e) {
            EXPECT_FALSE(QString::fromStdString(e.what()).isEmpty()) << r.label;
        }
        // Holds even where only the second entry or the trailer is damaged, so the whole directory
        // must be read and checked before the first write.
        EXPECT_TRUE(listTree(path("out")).isEmpty()) << r.label;
    }
    // Cut at every length: always refused cleanly, never a crash.
    for (qint64 n = 0; n < S; ++n) EXPECT_THROW(ReadDirectory(good.left(n)), PayloadError) << n;
}

TEST_F(PayloadTest, DamagedStreamStopsAtThatFileAndKeepsTheEarlierOnes) {
    const QByteArray good =
        BuildSetupFile(program, "setup", {{"one", QByteArray(2000, 'a')}, {"two", QByteArray(3000, 'b')}});
    const Directory dir = ReadDirectory(good);
    // The block starts with the four-byte size, so second + 4 is the first byte of the zlib header
    // and second + 10 lies inside the compressed data.
    const qint64 second = dir.entries[1].blockOffset;
    // These faults leave the directory readable and come to light only while unpacking. The stream
    // yields 3000 bytes, and a claim of 3001 or 2999 must both fail: the size has to match
    // exactly.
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
        // The installed copy and "one" come earlier in the order and stay. The listing covers
        // hidden names, so a temporary file left by the failed entry would show.
        EXPECT_EQ(listTree(path("out")), (QStringList{"one", "setup", "two"})) << r.label;
    }
}

TEST_F(PayloadTest, WriterRefusesNamesTheReaderWouldRefuseOrChange) {
    // A path separator, a parent folder, an empty name, and a character that Windows-1252 can't
    // hold. Each is tried both as the name of the installed copy and as that of a packed file.
    for (const QString& name :
         {QStringLiteral("a/b"), QStringLiteral(".."), QString(), QStringLiteral("\u4E2D")}) {
        EXPECT_THROW(BuildSetupFile(program, name, {{"f", "x"}}), PayloadError) << name.toStdString();
        EXPECT_THROW(BuildSetupFile(program, "setup", {{name, "x"}}), PayloadError) << name.toStdString();
    }
    // A payload without a single file is refused too.
    EXPECT_THROW(BuildSetupFile(program, "setup", {}), PayloadError);
    // Windows-1252 names go through unchanged.
    const QByteArray setup = BuildSetupFile(program, "setup", {{QStringLiteral("Men\u00FC \u20AC"), "x"}});
    // The euro sign is the telling character: Windows-1252 stores it as byte 0x80, which Latin-1
    // would read back as a control character.
    EXPECT_EQ(ReadDirectory(setup).entries[0].name, QStringLiteral("Men\u00FC \u20AC"));
}

TEST_F(PayloadTest, DecompressBlockMatchesSystemZlib) {
    const QByteArray data = QByteArray("hello, setup ").repeated(100);
    // compressBound gives an upper limit for the buffer; compress2 then puts the real length into
    // n.
    uLongf n = compressBound(uLong(data.size()));
    QByteArray z(qsizetype(n), '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(z.data()), &n,
                        reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), 9),
              Z_OK);
    // Cuts off the unused end of the buffer, which would otherwise follow the stream as zero
    // bytes.
    z.resize(qsizetype(n));
    QByteArray block(4, '\0');
    // A block is the plain size and then the stream. Here 13 bytes times 100 make 1300, stored as
    // 14 05 00 00.
    setLe32(block, 0, quint32(data.size()));
    EXPECT_EQ(DecompressBlock(block + z), data);
    // Three bytes are too few even for the size field.
    EXPECT_THROW(DecompressBlock(block.left(3)), PayloadError);
    // A zlib stream ends with a four-byte checksum, so cutting five bytes also takes the last byte
    // of the compressed data.
    EXPECT_THROW(DecompressBlock(block + z.left(z.size() - 5)), PayloadError);
    EXPECT_EQ(le32(block, 0), quint32(data.size()));
}

// A full disc: the file being placed fails with a message naming it and the
// file already under its name keeps its bytes; nothing is left beside it.
TEST_F(PayloadTest, AFullDiscKeepsTheFileUnderItsName) {
    const QByteArray setup = BuildSetupFile(program, "Quorlin Studio Software Setup", sampleFiles());
    WriteFile(path("setup"), setup);
    QDir().mkpath(path("out"));
    const QStringList names{"Quorlin Studio Software Setup", "Sample Menu", "Quorlin Studio Help.html"};
    for (const QString& n : names) WriteFile(path("out/") + n, "old");
    try {
        // The object lives only inside the try block, so it is destroyed before the catch body and
        // the checks after it run.
        FullDisc full(16);
        ExtractPayload(path("setup"), path("out"));
        ADD_FAILURE() << "a full disc is no success";
    } catch (const PayloadError& e) {
        // The installed copy is the first file to be written, so it is the one the message must
        // name.
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(path("out/Quorlin Studio Software Setup")))
            << e.what();
    }
    for (const QString& n : names) EXPECT_EQ(ReadFile(path("out/") + n), "old") << n.toStdString();
    // Three files stood there before and three must remain: the packed files that had no earlier
    // version must not appear either.
    EXPECT_EQ(listTree(path("out")).size(), names.size()) << "no temporary file is left";
}

// The setup file it reads, as it may stand: a pipe, a device, a folder, a
// sparse or a cut file is refused with a message, never waited on or read whole.
TEST_F(PayloadTest, TheSetupFileIsReadOnlyAsAFile) {
    const QByteArray setup = BuildSetupFile(program, "setup", {{"f", "x"}});
    // Two damaged contents are passed in: the first 100 bytes, which end inside the 318-byte
    // program part, and a file that lacks the last three bytes of its marker.
    const auto kinds = TestSupport::NotWholeFiles(setup.left(100), setup.left(setup.size() - 3));
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.Label);
        const QString file = path(QString::fromLatin1(kind.Label));
        kind.Make(QFile::encodeName(file));
        QDir().mkpath(path("out"));
        EXPECT_THROW(ExtractPayload(file, path("out")), PayloadError);
        EXPECT_TRUE(listTree(path("out")).isEmpty());
        // Only for what is not a plain file. A cut file still has eight last bytes, which are
        // returned as they are.
        if (!QFileInfo(file).isFile()) {
            EXPECT_TRUE(ReadTrailerMarker(file).isEmpty());
        }
    }
}

TEST_F(PayloadTest, UnreadableSetupFileGivesAClearError) {
    try {
        ExtractPayload(path("missing"), dir());
        ADD_FAILURE();
    } catch (const PayloadError& e) {
        // The message has to name the file that could not be read.
        EXPECT_TRUE(QString::fromStdString(e.what()).contains("missing"));
    }
    WriteFile(path("setup"), BuildSetupFile(program, "setup", {{"f", "x"}}));
    // The setup file is sound here; it is the target that does not exist. Its absence must surface
    // as a PayloadError, so callers have to create the folder first.
    EXPECT_THROW(ExtractPayload(path("setup"), path("no/such/folder")), PayloadError);
}
