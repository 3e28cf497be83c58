// The programs never load a shared library from their own folder: "styles"
// beside a program holds style files traded between authors, and beside the
// player the folder is a disc someone else made. Qt looks there for plugins
// of every kind, and loads platform themes, input contexts and widget styles
// while the application object is built. Each program is copied into a
// scratch folder with a real plugin of each of those kinds beside it (the
// style plugin saved as "styles/x.qststy", the way a style file lies there)
// and started offscreen with the environment that asks for each: the GNOME
// desktop, the fcitx input method, the style "x". A "qt.conf" beside it names
// a "plugins" folder there that holds the theme again, beside a copy of Qt's
// own offscreen platform plugin. Each plugin writes a marker file when it is
// loaded.
#include "tests/support/TestSupport.h"
#include "tests/support/HangDeadline.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

class PluginFolder : public TestSupport::QsTest {};

TEST_F(PluginFolder, NoPluginBesideAProgramIsEverLoaded) {
    const char* const programs[] = {"Quorlin Studio Menu Editor", "Quorlin Studio",
                                    "Quorlin Studio Software Setup"};
    const struct {
        const char* library;
        const char* placed; // where it lies beside the program
        const char* marker; // what the plugin appends to QS_PLUGIN_MARKER
    } plugins[] = {
        {QS_MARKER_STYLE_PLUGIN, "styles/x.qststy", ".style"},
        {QS_MARKER_THEME_PLUGIN, "platformthemes/libgnome.so", ".theme"},
        {QS_MARKER_IM_PLUGIN, "platforminputcontexts/libfcitx.so", ".im"},
        {QS_MARKER_THEME_PLUGIN, "plugins/platformthemes/libgnome.so", ".theme"},
    };
    const QString offscreen =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqoffscreen.so");
    ASSERT_TRUE(QFileInfo::exists(offscreen)) << offscreen.toStdString();
    for (const char* name : programs) {
        SCOPED_TRACE(name);
        const QString folder = path(QString::fromUtf8(name).remove(QLatin1Char(' ')));
        const QString program = folder + QLatin1Char('/') + QString::fromUtf8(name);
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QS_BIN_DIR "/") + QString::fromUtf8(name), program));
        for (const auto& plugin : plugins) {
            const QString placed = folder + QLatin1Char('/') + QString::fromUtf8(plugin.placed);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(placed).path()));
            ASSERT_TRUE(QFile::copy(QString::fromUtf8(plugin.library), placed)) << plugin.placed;
        }
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/plugins/platforms")));
        ASSERT_TRUE(QFile::copy(offscreen, folder + QStringLiteral("/plugins/platforms/libqoffscreen.so")));
        TestSupport::WriteFile(folder + QStringLiteral("/qt.conf"), "[Paths]\nPlugins=plugins\n");
        const QString marker = folder + QStringLiteral("/loaded");

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_STYLE_OVERRIDE"), QStringLiteral("x"));
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
        env.insert(QStringLiteral("QT_IM_MODULE"), QStringLiteral("fcitx"));
        env.insert(QStringLiteral("QS_PLUGIN_MARKER"), marker);
        env.insert(QStringLiteral("HOME"), folder);
        env.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
        QProcess run;
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(folder);
        run.start(program, {});
        ASSERT_TRUE(run.waitForStarted(TestSupport::kHangMs));

        // The application object reports the style it could not find once it
        // has looked for it, after the theme and the input context were made;
        // a loaded plugin writes its marker at once.
        const auto anyMarker = [&] {
            for (const auto& plugin : plugins)
                if (QFileInfo::exists(marker + QString::fromUtf8(plugin.marker))) return true;
            return false;
        };
        QByteArray errors;
        const QByteArray refused("invalid style override 'x'");
        QDeadlineTimer deadline(TestSupport::kHangMs);
        while (!deadline.hasExpired() && !errors.contains(refused) && !anyMarker() &&
               run.state() == QProcess::Running) {
            run.waitForReadyRead(100);
            errors += run.readAllStandardError();
        }
        run.kill();
        run.waitForFinished(TestSupport::kHangMs);
        errors += run.readAllStandardError();
        for (const auto& plugin : plugins)
            EXPECT_FALSE(QFileInfo::exists(marker + QString::fromUtf8(plugin.marker))) << plugin.placed;
        EXPECT_TRUE(errors.contains(refused)) << errors.toStdString();
    }
}

} // namespace
