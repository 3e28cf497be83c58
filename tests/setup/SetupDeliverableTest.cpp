// The built setup program: its payload holds the editor byte for byte, the
// sample menu, the help page, the web link and the icons, and extracting it
// gives the installed copy (the program part + "INSTSTAT").
#include "menudoc/Package.h"
#include "setup/InstallActions.h"
#include "setup/Payload.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

using namespace TestSupport;

namespace {

class SetupDeliverableTest : public QsTest {};

const QString kBin = QStringLiteral(QS_BIN_DIR "/");

} // namespace

TEST_F(SetupDeliverableTest, ExtractingTheBuiltSetupGivesEveryFileWhole) {
    const QString setupFile = kBin + Setup::SetupProgramName;
    ASSERT_TRUE(QFileInfo::exists(setupFile)) << setupFile.toStdString();
    ASSERT_EQ(Payload::ReadTrailerMarker(setupFile), "INSREADY");
    const QByteArray setup = ReadFile(setupFile);
    const Payload::Directory d = Payload::ReadDirectory(setup);
    EXPECT_EQ(d.name0, Setup::SetupProgramName);

    QStringList names;
    for (const auto& e : d.entries) names << e.name;
    EXPECT_EQ(names, (QStringList{Setup::EditorProgramName, Setup::SampleMenuName, Setup::HelpFileName,
                                  Setup::WebLinkName, Setup::EditorIconName, Setup::PlayerIconName,
                                  Setup::MenuFileIconName}));

    const auto written = Payload::ExtractPayload(setupFile, dir());
    ASSERT_EQ(written.size(), d.entries.size() + 1);
    const QByteArray copy = ReadFile(path(Setup::SetupProgramName));
    EXPECT_EQ(copy.size(), qsizetype(d.programSize) + 8);
    EXPECT_TRUE(copy.endsWith("INSTSTAT"));
    EXPECT_EQ(copy.left(d.programSize), setup.left(d.programSize));
    for (const auto& e : d.entries)
        EXPECT_EQ(QFileInfo(path(e.name)).size(), qint64(e.uncompressedSize)) << e.name.toStdString();

    // The editor is the deliverable byte for byte and still carries the player.
    EXPECT_EQ(ReadFile(path(Setup::EditorProgramName)), ReadFile(kBin + Setup::EditorProgramName));
    QByteArray player;
    EXPECT_TRUE(RecordStream::ReadPlayerOverlay(path(Setup::EditorProgramName), player));
    EXPECT_FALSE(player.isEmpty());
    EXPECT_TRUE(QFileInfo(path(Setup::EditorProgramName)).isExecutable());
    EXPECT_TRUE(QFileInfo(path(Setup::SampleMenuName)).isExecutable());

    // The sample menu is an autorun program: the player with a package.
    const QByteArray sample = ReadFile(path(Setup::SampleMenuName));
    EXPECT_TRUE(sample.startsWith("\x7F"
                                  "ELF"));
    EXPECT_TRUE(sample.contains("Sample Menu.qmf"));

    // The web link opens the web page.
    const QByteArray link = ReadFile(path(Setup::WebLinkName));
    EXPECT_TRUE(link.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(link.contains("\nType=Link\n"));
    EXPECT_TRUE(link.contains("\nURL=https://" QS_WEB_HOST "/\n"));
    EXPECT_TRUE(ReadFile(path(Setup::HelpFileName)).contains("<title>Quorlin Studio Help</title>"));
    EXPECT_TRUE(ReadFile(path(Setup::EditorIconName)).startsWith("\x89PNG"));
}
