// The built programs: the editor in bin/ carries the player built beside it,
// appended once to the editor's link; an autorun program made from the real
// editor starts with the real player bytes, and the player's package reader
// finds what the builder packed.
#include "menudoc/Package.h"
#include "menudoc/PlayerOverlay.h"
#include "player/PackageReader.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

using namespace RecordStream;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace {

const QString kBin = QStringLiteral(QS_BIN_DIR);

class Overlay : public TestSupport::QsTest {
protected:
    QString editorFile() const { return kBin + "/" + EditorExeName; }
    QString playerFile() const { return kBin + "/Quorlin Studio"; }
};

TEST_F(Overlay, EditorCarriesTheBuiltPlayer) {
    const QByteArray playerBytes = ReadFile(playerFile());
    ASSERT_FALSE(playerBytes.isEmpty()) << playerFile().toStdString();

    QByteArray carried;
    ASSERT_TRUE(ReadPlayerOverlay(editorFile(), carried));
    EXPECT_TRUE(carried == playerBytes);

    // The build tool's reader agrees with the builder's.
    std::vector<char> viaTool;
    ASSERT_EQ(PlayerOverlay::Read(QFile::encodeName(editorFile()).toStdString(), viaTool),
              PlayerOverlay::Status::Ok);
    EXPECT_TRUE(QByteArray::fromRawData(viaTool.data(), qsizetype(viaTool.size())) == playerBytes);

    // Appended exactly once: everything before the marker is the editor's link.
    const QByteArray editor = ReadFile(editorFile());
    const qint32 m = qFromLittleEndian<qint32>(editor.constData() + editor.size() - 4);
    const QByteArray linked = ReadFile(kBin + "/../editor/linked/" + EditorExeName);
    ASSERT_FALSE(linked.isEmpty());
    EXPECT_EQ(m, linked.size());
    EXPECT_TRUE(editor.left(m) == linked);
    EXPECT_TRUE(QFileInfo(editorFile()).isExecutable());
}

TEST_F(Overlay, AutorunProgramFromTheRealEditor) {
    const QString saved = Utils::AppPath;
    Utils::AppPath = kBin + QDir::separator();
    PackageMenuList.fill(QString());
    WriteFile(path("Sample.qmf"), "menu bytes");
    PackageMenuList[1] = path("Sample.qmf");
    BuildAutorunExe(dir(), "Autorun");
    BinFileClose();
    Utils::AppPath = saved;
    PackageMenuList.fill(QString());

    ASSERT_EQ(BinError, 0);
    const QByteArray playerBytes = ReadFile(playerFile());
    const QByteArray out = ReadFile(path("Autorun"));
    const qint64 P = playerBytes.size();
    EXPECT_TRUE(out.left(P) == playerBytes);
    EXPECT_EQ(out.mid(P, 4), "FPAK");
    EXPECT_EQ(qFromLittleEndian<qint32>(out.constData() + out.size() - 4), P + 1);
    EXPECT_TRUE(QFileInfo(path("Autorun")).isExecutable());

    // The player's reader, on the program it would run as.
    Utils::AppPath = dir();
    OpenPackage("Autorun");
    Utils::AppPath = saved;
    EXPECT_EQ(BinError, 0);
    EXPECT_TRUE(box.asked.empty());
    EXPECT_EQ(PackageNames[0], "sample.qmf");
    EXPECT_EQ(PackageOffsets[0], P + 279);
    EXPECT_EQ(out.mid(PackageOffsets[0], 10), "menu bytes");
    ClearPackage();
}

} // namespace
