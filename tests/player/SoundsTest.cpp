// The player's sounds: the compiled-in sounds and their format, which file
// beside the player is played for which sound, SoundsOn, and the one click
// sound per command around a missing-target search.
#include "player/Sounds.h"
#include "platform/Sound.h"
#include "player/SearchWindow.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace Sounds;
using Platform::RecordingSound;
using TestSupport::QsTest;

namespace {

class PlayerSounds : public QsTest {
protected:
    void SetUp() override {
        QsTest::SetUp();
        LoadMenuSounds();
    }
    QString folder() const { return QDir(tmp.path()).absolutePath() + QLatin1Char('/'); }
    // Each sound file holds its own name, so what was played tells which.
    void Put(const QStringList& names) {
        for (const QString& n : names) TestSupport::WriteFile(folder() + n, n.toUtf8());
    }
    // What was played last: a file name, "built-in <kind>", or "" for nothing.
    QString Last(int* count = nullptr, bool* sync = nullptr) const {
        if (count) *count = int(rec.calls.size());
        if (rec.calls.empty()) return {};
        const auto& c = rec.calls.back();
        if (sync) *sync = c.Synchronous;
        for (int i = 0; i < 5; ++i)
            if (c.Data == MenuSounds[i]) return QStringLiteral("built-in %1").arg(i);
        return QString::fromUtf8(c.Data);
    }
    RecordingSound rec;
};

} // namespace

TEST(BuiltInSounds, FiveShortWaveResourcesInTheFormat) {
    LoadMenuSounds();
    for (const QByteArray& data : MenuSounds) {
        Platform::WaveData w;
        ASSERT_TRUE(Platform::ParseWave(data, w));
        EXPECT_EQ(w.FormatTag, 1);
        EXPECT_EQ(w.Channels, 1);
        EXPECT_EQ(w.BitsPerSample, 8);
        EXPECT_EQ(w.SampleRate, 12000);
        EXPECT_GT(w.Samples.size(), 100);
        EXPECT_LE(w.Samples.size(), 12000) << "at most a second";
        EXPECT_EQ(quint8(w.Samples.back()), 0x80) << "ends in silence";
    }
    // Looked up without regard to case; a missing one is an error.
    EXPECT_EQ(LoadResourceData(QStringLiteral("CLICK_WAV"), QStringLiteral("Wave")), MenuSounds[2]);
    EXPECT_THROW(LoadResourceData(QStringLiteral("bell_wav"), QStringLiteral("WAVE")), std::runtime_error);
}

TEST_F(PlayerSounds, FileLookupOrder) {
    using Play = std::function<void(const QString&)>;
    auto click = [](const QString& menu, int n) -> Play {
        return [=](const QString& f) {
            quint8 cp = 0;
            PlayClickSound(f, menu, n, true, true, cp);
        };
    };
    auto select = [](const QString& menu, int n) -> Play {
        return [=](const QString& f) { PlaySelectSound(f, menu, n, true); };
    };
    auto change = [](const QString& menu) -> Play {
        return [=](const QString& f) { PlayChangeSound(f, menu); };
    };
    const Play start = [](const QString& f) { PlayStartSound(f, true); };
    const Play exit = [](const QString& f) { PlayExitSound(f, true); };
    const QString intro = QStringLiteral("intro.qmf");
    const struct {
        const char* label;
        QStringList files;
        Play play;
        QString expected;
    } rows[] = {
        {"the menu's click sound of the button first",
         {"introc3.wav", "click3.wav", "click.wav"},
         click(intro, 3),
         "introc3.wav"},
        {"then the button's", {"click3.wav", "click.wav"}, click(intro, 3), "click3.wav"},
        {"then the common one", {"introc3.wav", "click.wav"}, click(intro, 4), "click.wav"},
        {"names match whatever their case", {"Click.WAV"}, click(intro, 4), "Click.WAV"},
        {"no file: the built-in click", {}, click(intro, 4), "built-in 2"},
        {"a menu name without a dot has an empty base", {"c5.wav", "click.wav"}, click("intro", 5), "c5.wav"},
        {"select: the button's file without the menu's",
         {"select2.wav", "select.wav"},
         select(intro, 2),
         "select2.wav"},
        {"select: the menu's first", {"intros2.wav", "select2.wav"}, select(intro, 2), "intros2.wav"},
        {"select: built-in", {}, select(intro, 2), "built-in 1"},
        {"change: the new menu's name",
         {"products.wav", "change.wav"},
         change("products.qmf"),
         "products.wav"},
        {"change: the common one", {"change.wav"}, change("products.qmf"), "change.wav"},
        {"change: a hidden \".wav\" does not count",
         {".wav", "change.wav"},
         change("products"),
         "change.wav"},
        {"change: built-in", {}, change("x.qmf"), "built-in 3"},
        {"start file", {"start.wav"}, start, "start.wav"},
        {"start built-in", {}, start, "built-in 0"},
        {"exit file", {"exit.wav"}, exit, "exit.wav"},
        {"exit built-in", {}, exit, "built-in 4"},
    };
    int n = 0;
    for (const auto& row : rows) {
        const QString sub = folder() + QString::number(n++) + QLatin1Char('/');
        QDir().mkpath(sub);
        for (const QString& f : row.files) TestSupport::WriteFile(sub + f, f.toUtf8());
        rec.calls.clear();
        row.play(sub);
        int count = 0;
        EXPECT_EQ(Last(&count), row.expected) << row.label;
        EXPECT_EQ(count, 1) << row.label;
    }
}

TEST_F(PlayerSounds, PlayModes) {
    // File sounds play as the table says; built-in ones are always asynchronous.
    Put({QStringLiteral("click.wav"), QStringLiteral("exit.wav"), QStringLiteral("start.wav"),
         QStringLiteral("select.wav"), QStringLiteral("change.wav")});
    bool sync = false;
    quint8 cp = 0;
    PlayClickSound(folder(), QStringLiteral("m.qmf"), 1, true, true, cp);
    Last(nullptr, &sync);
    EXPECT_TRUE(sync) << "click";
    cp = 0;
    PlayClickSound(folder(), QStringLiteral("m.qmf"), 1, false, true, cp);
    Last(nullptr, &sync);
    EXPECT_FALSE(sync) << "click of the empty command";
    PlayExitSound(folder(), true);
    Last(nullptr, &sync);
    EXPECT_TRUE(sync) << "exit";
    PlayChangeSound(folder(), QStringLiteral("m.qmf"));
    Last(nullptr, &sync);
    EXPECT_TRUE(sync) << "change";
    PlayStartSound(folder(), true);
    Last(nullptr, &sync);
    EXPECT_FALSE(sync) << "start";
    PlaySelectSound(folder(), QStringLiteral("m.qmf"), 1, true);
    Last(nullptr, &sync);
    EXPECT_FALSE(sync) << "select";
    for (const QString& f : QDir(folder()).entryList(QDir::Files)) QFile::remove(folder() + f);
    cp = 0;
    PlayClickSound(folder(), QStringLiteral("m.qmf"), 1, true, true, cp);
    PlayExitSound(folder(), true);
    for (size_t i = rec.calls.size() - 2; i < rec.calls.size(); ++i) {
        EXPECT_TRUE(rec.calls[i].Data == MenuSounds[2] || rec.calls[i].Data == MenuSounds[4]);
        EXPECT_FALSE(rec.calls[i].Synchronous);
    }
}

TEST_F(PlayerSounds, SoundsOffSilencesAllButChangeAndNoAction) {
    Put({QStringLiteral("start.wav"), QStringLiteral("select.wav"), QStringLiteral("click.wav"),
         QStringLiteral("exit.wav")});
    quint8 cp = 0;
    PlayStartSound(folder(), false);
    PlaySelectSound(folder(), QStringLiteral("m.qmf"), 1, false);
    PlayClickSound(folder(), QStringLiteral("m.qmf"), 1, true, false, cp);
    PlayExitSound(folder(), false);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(cp, 0) << "a silenced click does not count as played";

    PlayChangeSound(folder(), QStringLiteral("m.qmf"));
    EXPECT_EQ(Last(), QStringLiteral("built-in 3"));
    EXPECT_FALSE(PlayNoActionSound(folder())) << "no file, no built-in";
    EXPECT_EQ(rec.calls.size(), 1u);
    Put({QStringLiteral("noaction.wav")});
    bool sync = false;
    EXPECT_TRUE(PlayNoActionSound(folder()));
    EXPECT_EQ(Last(nullptr, &sync), QStringLiteral("noaction.wav"));
    EXPECT_TRUE(sync);
}

TEST_F(PlayerSounds, OneClickSoundAroundASearch) {
    // A command whose target is missing: the click sounds before the search,
    // and the launch after it asks again without a second sound.
    Put({QStringLiteral("setup.exe")});
    quint8 clickPlayed = 0; // cleared by the command as it starts
    PlayClickSound(folder(), QStringLiteral("m.qmf"), 2, true, true, clickPlayed);
    EXPECT_EQ(
        Search::FindMissingTarget(QStringLiteral("C:\\Setup\\setup.exe"), folder(), folder().chopped(1)),
        folder() + QStringLiteral("setup.exe"));
    PlayClickSound(folder(), QStringLiteral("m.qmf"), 2, true, true, clickPlayed);
    EXPECT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(clickPlayed, 1);
    // The next command plays its own.
    clickPlayed = 0;
    PlayClickSound(folder(), QStringLiteral("m.qmf"), 2, true, true, clickPlayed);
    EXPECT_EQ(rec.calls.size(), 2u);
}

// What may stand at a sound's name on a disc: a pipe or a device is never
// waited on or read, a folder is no sound file, a file larger than the
// player reads is refused whole (a sparse one costs nothing), a cut file is
// played as it is.
TEST_F(PlayerSounds, ASoundFileIsReadOnlyAsAFileOfBoundedSize) {
    using Play = std::function<void(const QString&)>;
    const struct {
        const char* name;
        Play play;
        const char* builtIn;
    } sounds[] = {
        {"start.wav", [](const QString& f) { PlayStartSound(f, true); }, "built-in 0"},
        {"select.wav", [](const QString& f) { PlaySelectSound(f, QStringLiteral("m.qmf"), 1, true); },
         "built-in 1"},
        {"exit.wav", [](const QString& f) { PlayExitSound(f, true); }, "built-in 4"},
    };
    const auto kinds = TestSupport::NotWholeFiles("RIFF", "RI");
    // What plays: nothing, but the built-in sound where a folder stands (no
    // file there) and the bytes a cut file holds.
    const std::map<std::string, const char*> played = {{"a folder", "built-in"}, {"cut short", "RI"}};
    int n = 0;
    for (const auto& sound : sounds) {
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string(sound.name) + ": " + kind.Label);
            const QString sub = folder() + QString::number(n++) + QLatin1Char('/');
            QDir().mkpath(sub);
            kind.Make(QFile::encodeName(sub + sound.name));
            rec.calls.clear();
            sound.play(sub);
            const auto outcome = played.find(kind.Label);
            const QString plays = QString::fromLatin1(outcome == played.end() ? "" : outcome->second);
            const QString expected =
                plays == QLatin1String("built-in") ? QString::fromLatin1(sound.builtIn) : plays;
            EXPECT_EQ(Last(), expected);
        }
    }
}
