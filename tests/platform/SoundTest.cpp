// The sound layer: the WAVE reader on hand-built files, and the ALSA player
// driven through its whole path on the "null" device and on a device that
// does not exist (as on a machine without a sound card).
#include "platform/Sound.h"
#include "tests/support/TestSupport.h"

#include <QtEndian>

using namespace Platform;
using TestSupport::QsTest;

namespace {

QByteArray Le16(quint16 v) {
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray Le32(quint32 v) {
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Chunk(const char* id, const QByteArray& body, quint32 declared = 0xFFFFFFFF) {
    QByteArray c = QByteArray(id, 4) + Le32(declared == 0xFFFFFFFF ? quint32(body.size()) : declared) + body;
    if (body.size() & 1) c += '\0';
    return c;
}

QByteArray Fmt(quint16 tag, quint16 channels, quint32 rate, quint16 bits) {
    const quint16 align = quint16(channels * bits / 8);
    return Chunk("fmt ",
                 Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits));
}

QByteArray Riff(const QByteArray& chunks) {
    return "RIFF" + Le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

// A tenth of a second of 8-bit mono, the built-in sounds' format.
QByteArray ShortWave() {
    QByteArray samples(1200, char(0x80));
    for (int i = 0; i < samples.size(); i += 12) samples[i] = char(0xC0);
    return Riff(Fmt(1, 1, 12000, 8) + Chunk("data", samples));
}

} // namespace

TEST(Sound, ParseWaveFormatsAndDamage) {
    WaveData w;
    ASSERT_TRUE(ParseWave(ShortWave(), w));
    EXPECT_EQ(w.FormatTag, 1);
    EXPECT_EQ(w.Channels, 1);
    EXPECT_EQ(w.SampleRate, 12000);
    EXPECT_EQ(w.BitsPerSample, 8);
    EXPECT_EQ(w.Samples.size(), 1200);

    // Extensible header whose sub-format is PCM, with an odd-sized chunk before the data.
    QByteArray ext = Le16(0xFFFE) + Le16(2) + Le32(44100) + Le32(44100 * 4) + Le16(4) + Le16(16) + Le16(22) +
                     Le16(16) + Le32(3) + Le16(1) + QByteArray(14, 0);
    ASSERT_TRUE(
        ParseWave(Riff(Chunk("fmt ", ext) + Chunk("LIST", "abc") + Chunk("data", QByteArray(10, 1))), w));
    EXPECT_EQ(w.FormatTag, 1);
    EXPECT_EQ(w.Samples.size(), 8) << "only whole 4-byte frames";

    // A data chunk declared longer than the file is cut to what is there.
    ASSERT_TRUE(ParseWave(Riff(Fmt(1, 1, 8000, 16) + Chunk("data", QByteArray(6, 0), 1000)), w));
    EXPECT_EQ(w.Samples.size(), 6);

    const struct {
        const char* label;
        QByteArray bytes;
    } bad[] = {
        {"empty", {}},
        {"no RIFF", "RIFX" + ShortWave().mid(4)},
        {"no data chunk", Riff(Fmt(1, 1, 12000, 8))},
        {"no fmt chunk", Riff(Chunk("data", QByteArray(8, 0)))},
        {"short fmt", Riff(Chunk("fmt ", QByteArray(10, 0)) + Chunk("data", QByteArray(8, 0)))},
        {"ADPCM", Riff(Fmt(2, 1, 12000, 4) + Chunk("data", QByteArray(8, 0)))},
        {"12-bit PCM", Riff(Fmt(1, 1, 12000, 12) + Chunk("data", QByteArray(8, 0)))},
        {"no channels", Riff(Fmt(1, 0, 12000, 8) + Chunk("data", QByteArray(8, 0)))},
        {"rate 0", Riff(Fmt(1, 1, 0, 8) + Chunk("data", QByteArray(8, 0)))},
        {"8-bit float", Riff(Fmt(3, 1, 12000, 8) + Chunk("data", QByteArray(8, 0)))},
    };
    for (const auto& row : bad) EXPECT_FALSE(ParseWave(row.bytes, w)) << row.label;
    // Every cut of a valid file either parses or fails cleanly.
    const QByteArray full = ShortWave();
    for (int cut = 0; cut < 60; ++cut) ParseWave(full.left(cut), w);
}

class SoundDevice : public QsTest {};

TEST_F(SoundDevice, NullDevicePlaysSynchronouslyAsynchronouslyAndStops) {
    auto player = makeAlsaSound(QStringLiteral("null"));
    const QByteArray wave = ShortWave();
    EXPECT_TRUE(player->playData(wave, true));
    EXPECT_TRUE(player->playData(wave, false));
    EXPECT_TRUE(player->playData(wave, false)) << "a new sound replaces the one playing";
    player->stop();
    EXPECT_FALSE(player->playData("not a wave file", false));
    EXPECT_TRUE(player->playData(wave, false)); // still playing when the player goes away
}

TEST_F(SoundDevice, MissingDeviceIsSilent) {
    auto player = makeAlsaSound(QStringLiteral("qs_no_such_device"));
    EXPECT_TRUE(player->playData(ShortWave(), true));
    EXPECT_TRUE(player->playData(ShortWave(), false));
}

TEST(Sound, RecordingDoubleStandsInWhileItLives) {
    {
        RecordingSound rec;
        EXPECT_EQ(&sound(), &rec);
        sound().playData(QByteArray("RIFF"), true);
        ASSERT_EQ(rec.calls.size(), 1u);
        EXPECT_TRUE(rec.calls[0].Synchronous);
        EXPECT_EQ(rec.calls[0].Data, QByteArray("RIFF"));
    }
    EXPECT_EQ(dynamic_cast<RecordingSound*>(&sound()), nullptr);
}
