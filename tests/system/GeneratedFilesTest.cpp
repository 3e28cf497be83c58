// The generators' output is committed: each generator, run over a scratch
// folder as its repository root, writes every file byte for byte as the
// repository holds it. A generator changed without its output committed, or
// one whose drawing depends on the build (optimisation, inlining) or on the
// processor's arithmetic, shows here as a named differing file.
#include "tests/support/TestSupport.h"
#include "tests/support/HangDeadline.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

class GeneratedFiles : public TestSupport::QsTest {};

QString RepositoryRoot() { return QDir::cleanPath(QStringLiteral(QS_TEST_DATA_DIR "/../..")); }

TEST_F(GeneratedFiles, EveryGeneratorRewritesTheCommittedFilesByteForByte) {
    const struct {
        const char* tool;
        QStringList inputs; // files the generator reads below the root
    } generators[] = {
        {"make_art", {}},
        {"make_styles", {}},
        {"make_screens", {}},
        {"make_help", {QStringLiteral("tools/make_help/help-source.html")}},
    };
    const QString root = RepositoryRoot();
    for (const auto& g : generators) {
        SCOPED_TRACE(g.tool);
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        for (const QString& input : g.inputs) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(scratch.filePath(input)).absolutePath()));
            ASSERT_TRUE(QFile::copy(root + QDir::separator() + input, scratch.filePath(input)));
        }
        QProcess tool;
        tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tool.start(QStringLiteral(QS_BIN_DIR "/") + QString::fromLatin1(g.tool), {scratch.path()});
        ASSERT_TRUE(tool.waitForFinished(TestSupport::kHangMs)) << "still running after a minute";
        ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(tool.exitCode(), 0);
        int written = 0;
        QStringList differing;
        QDirIterator it(scratch.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString name = QDir(scratch.path()).relativeFilePath(file);
            if (g.inputs.contains(name)) continue;
            ++written;
            if (TestSupport::ReadFile(file) != TestSupport::ReadFile(root + QDir::separator() + name))
                differing << name;
        }
        EXPECT_GT(written, 0);
        EXPECT_TRUE(differing.isEmpty()) << qPrintable(differing.join(QStringLiteral(", ")));
    }
}

} // namespace
