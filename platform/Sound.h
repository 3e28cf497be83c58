// Playing WAVE sounds: the stand-in for the multimedia library's one-sound
// player. One sound plays at a time: a new one stops the sound playing. The
// Linux behaviour plays through ALSA (the "default" device reaches PulseAudio
// and PipeWire through their ALSA plugins) on one worker thread; where no
// sound device exists it plays nothing and says nothing. Tests install the
// recording double. A file that cannot be played gives no fallback sound.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace Platform {

// The playable content of a WAVE file: PCM (8, 16, 24 or 32 bits) or IEEE
// float (32 or 64 bits), 1 to 8 channels, interleaved as stored.
struct WaveData {
    int FormatTag = 0; // 1 PCM, 3 IEEE float (an extensible header gives its sub-format)
    int Channels = 0;
    int SampleRate = 0;
    int BitsPerSample = 0;
    QByteArray Samples; // whole frames only
    int FrameBytes() const { return Channels * (BitsPerSample / 8); }
};

// Reads the RIFF/WAVE structure: "fmt " and "data" chunks in any order,
// other chunks skipped (odd sizes padded). A data chunk longer than the file
// is cut to what is there. Returns false, leaving `out` unspecified, when the
// bytes are no WAVE file or use a format the layer cannot play.
bool ParseWave(const QByteArray& bytes, WaveData& out);

// Larger sound files are refused rather than read into memory.
constexpr qint64 kMaxWaveBytes = 64 * 1024 * 1024;

class Sound {
public:
    virtual ~Sound() = default;
    // Plays a whole WAVE file held in memory (the bytes are copied);
    // `synchronous` returns only once it has played. False when the bytes are
    // no playable WAVE (the sound playing goes on then). A missing sound
    // device is not a failure. Files are read by their callers, through the
    // programs' one reader check, at most kMaxWaveBytes.
    virtual bool playData(const QByteArray& wave, bool synchronous) = 0;
    // Stops the sound playing, if any.
    virtual void stop() = 0;
};

// The player in use: the ALSA behaviour on "default" unless a test installed another.
Sound& sound();
// Installs a player (not owned); nullptr restores the ALSA behaviour.
void setSound(Sound* player);

// An ALSA player on the named PCM device ("default"; "null" swallows
// everything at once, which lets tests run the whole path without a card).
std::unique_ptr<Sound> makeAlsaSound(const QString& device);

// Test double: records every request and plays nothing. Installs itself
// while it lives.
class RecordingSound final : public Sound {
public:
    struct Call {
        QByteArray Data;
        bool Synchronous = false;
    };
    RecordingSound() { setSound(this); }
    ~RecordingSound() override { setSound(nullptr); }
    bool playData(const QByteArray& wave, bool synchronous) override {
        calls.push_back({wave, synchronous});
        return true;
    }
    void stop() override { ++stops; }

    std::vector<Call> calls;
    int stops = 0;
};

} // namespace Platform
