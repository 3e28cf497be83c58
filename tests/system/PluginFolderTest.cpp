// The programs never load a shared library from their own folder: "styles"
// beside a program holds style files traded between authors (and beside the
// player, a disc someone else made), not Qt style plugins. Each program is
// copied into a scratch folder with a real style plugin (style key "x") saved
// as "styles/x.qststy" and started offscreen with that style asked for; the
// plugin writes a marker file when it is loaded.
#include "tests/support/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

namespace {

class PluginFolder : public TestSupport::QsTest {};

TEST_F(PluginFolder, StylePluginInStylesFolderIsNeverLoaded) {
    const char* const programs[] = {"Quorlin Studio Menu Editor", "Quorlin Studio",
                                    "Quorlin Studio Software Setup"};
    for (const char* name : programs) {
        SCOPED_TRACE(name);
        const QString folder = path(QString::fromUtf8(name).remove(QLatin1Char(' ')));
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/styles")));
        const QString program = folder + QLatin1Char('/') + QString::fromUtf8(name);
        ASSERT_TRUE(QFile::copy(QStringLiteral(QS_BIN_DIR "/") + QString::fromUtf8(name), program));
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(QS_MARKER_STYLE_PLUGIN), folder + QStringLiteral("/styles/x.qststy")));
        const QString marker = folder + QStringLiteral("/loaded");

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_STYLE_OVERRIDE"), QStringLiteral("x"));
        env.insert(QStringLiteral("QS_PLUGIN_MARKER"), marker);
        env.insert(QStringLiteral("HOME"), folder);
        env.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
        QProcess run;
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(folder);
        run.start(program, {});
        ASSERT_TRUE(run.waitForStarted(10000));

        // The application object reports the style it could not find once it
        // has looked for it; a loaded plugin writes its marker at once.
        QByteArray errors;
        const QByteArray refused("invalid style override 'x'");
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired() && !errors.contains(refused) && !QFileInfo::exists(marker) &&
               run.state() == QProcess::Running) {
            run.waitForReadyRead(100);
            errors += run.readAllStandardError();
        }
        run.kill();
        run.waitForFinished(10000);
        errors += run.readAllStandardError();
        EXPECT_FALSE(QFileInfo::exists(marker));
        EXPECT_TRUE(errors.contains(refused)) << errors.toStdString();
    }
}

} // namespace
