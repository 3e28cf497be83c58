// ALSA behaviour of the sound layer. Every sound, synchronous or not, is
// played by one worker thread that owns the PCM device while a sound plays;
// a new request stops the current sound (the device is dropped, not drained)
// and a synchronous caller waits for its own sound to end. The samples are
// written in slices of about 20 ms so that a stop takes effect quickly. ALSA's
// own error printing is muted once for the process, so a machine without a
// sound card stays silent on stderr too.
#include "platform/Sound.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace Platform {

namespace {

quint32 le32(const char* p) {
    return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16 |
           quint32(quint8(p[3])) << 24;
}
quint16 le16(const char* p) {
    return quint16(quint8(p[0]) | quint8(p[1]) << 8);
}

snd_pcm_format_t AlsaFormat(const WaveData& w) {
    if (w.FormatTag == 3) {
        if (w.BitsPerSample == 32) return SND_PCM_FORMAT_FLOAT_LE;
        if (w.BitsPerSample == 64) return SND_PCM_FORMAT_FLOAT64_LE;
        return SND_PCM_FORMAT_UNKNOWN;
    }
    switch (w.BitsPerSample) {
    case 8: return SND_PCM_FORMAT_U8; // 8-bit WAVE samples are unsigned
    case 16: return SND_PCM_FORMAT_S16_LE;
    case 24: return SND_PCM_FORMAT_S24_3LE;
    case 32: return SND_PCM_FORMAT_S32_LE;
    default: return SND_PCM_FORMAT_UNKNOWN;
    }
}

void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

// One sound on its way through the worker.
struct Job {
    WaveData wave;
    std::atomic<bool> stop{false};
    bool done = false; // guarded by the player's mutex
};

class AlsaSound final : public Sound {
public:
    explicit AlsaSound(QByteArray device) : device_(std::move(device)) {
        static std::once_flag muted;
        std::call_once(muted, [] { snd_lib_error_set_handler(&SilentAlsaErrors); });
    }

    ~AlsaSound() override {
        std::unique_lock lock(m_);
        dropPending();
        // Let a short sound under way (the exit sound) finish, within reason.
        cv_.wait_for(lock, std::chrono::seconds(2), [this] { return !current_; });
        if (current_) current_->stop = true;
        quit_ = true;
        cv_.notify_all();
        lock.unlock();
        if (worker_.joinable()) worker_.join();
    }

    bool playData(const QByteArray& wave, bool synchronous) override { return play(wave, synchronous); }

    void stop() override {
        std::lock_guard lock(m_);
        dropPending();
        if (current_) current_->stop = true;
        cv_.notify_all();
    }

private:
    // A sound replaced or stopped before it started counts as played, which
    // releases a synchronous caller waiting for it. Called with the mutex held.
    void dropPending() {
        if (pending_) pending_->done = true;
        pending_.reset();
    }

    bool play(const QByteArray& bytes, bool synchronous) {
        auto job = std::make_shared<Job>();
        if (!ParseWave(bytes, job->wave)) return false;
        std::unique_lock lock(m_);
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
        if (current_) current_->stop = true;
        dropPending();
        pending_ = job;
        cv_.notify_all();
        if (synchronous) cv_.wait(lock, [&] { return job->done; });
        return true;
    }

    void run() {
        std::unique_lock lock(m_);
        for (;;) {
            cv_.wait(lock, [this] { return quit_ || pending_; });
            if (quit_) return;
            current_ = std::move(pending_);
            lock.unlock();
            output(*current_);
            lock.lock();
            current_->done = true;
            current_.reset();
            cv_.notify_all();
        }
    }

    // Plays one sound to the end or until it is stopped; any device failure
    // simply ends it.
    void output(Job& job) {
        const WaveData& w = job.wave;
        if (w.Samples.isEmpty()) return;
        snd_pcm_t* pcm = nullptr;
        if (snd_pcm_open(&pcm, device_.constData(), SND_PCM_STREAM_PLAYBACK, 0) < 0) return;
        if (snd_pcm_set_params(pcm, AlsaFormat(w), SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(w.Channels),
                               unsigned(w.SampleRate), 1, 200000) < 0) {
            snd_pcm_close(pcm);
            return;
        }
        const int frameBytes = w.FrameBytes();
        const snd_pcm_uframes_t total = snd_pcm_uframes_t(w.Samples.size() / frameBytes);
        const snd_pcm_uframes_t slice = std::max<snd_pcm_uframes_t>(64, snd_pcm_uframes_t(w.SampleRate / 50));
        snd_pcm_uframes_t done = 0;
        while (done < total && !job.stop) {
            const char* at = w.Samples.constData() + done * frameBytes;
            snd_pcm_sframes_t n = snd_pcm_writei(pcm, at, std::min(slice, total - done));
            if (n == 0 || n == -EAGAIN) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            if (n < 0) {
                if (snd_pcm_recover(pcm, int(n), 1) < 0) break;
                continue;
            }
            done += snd_pcm_uframes_t(n);
        }
        // A sound shorter than the device buffer has not started yet.
        if (!job.stop && snd_pcm_state(pcm) == SND_PCM_STATE_PREPARED) snd_pcm_start(pcm);
        // Wait for the tail in small steps so that a stop still cuts it short.
        while (!job.stop && snd_pcm_state(pcm) == SND_PCM_STATE_RUNNING) {
            snd_pcm_sframes_t delay = 0;
            if (snd_pcm_delay(pcm, &delay) < 0 || delay <= 0) break;
            const long ms = std::clamp<long>(long(delay) * 1000 / w.SampleRate, 1, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
        if (job.stop)
            snd_pcm_drop(pcm);
        else
            snd_pcm_drain(pcm);
        snd_pcm_close(pcm);
    }

    const QByteArray device_;
    std::mutex m_;
    std::condition_variable cv_;
    std::shared_ptr<Job> pending_;
    std::shared_ptr<Job> current_;
    bool quit_ = false;
    std::thread worker_;
};

Sound* g_sound = nullptr;

} // namespace

bool ParseWave(const QByteArray& bytes, WaveData& out) {
    const char* p = bytes.constData();
    const qint64 size = bytes.size();
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return false;
    bool haveFormat = false, haveData = false;
    qint64 pos = 12;
    while (pos + 8 <= size && !(haveFormat && haveData)) {
        const char* id = p + pos;
        const qint64 chunk = le32(p + pos + 4);
        const qint64 body = pos + 8;
        const qint64 avail = std::min(chunk, size - body);
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (avail < 16) return false;
            out.FormatTag = le16(p + body); // 1 PCM, 3 float, 0xFFFE extensible
            out.Channels = le16(p + body + 2);
            out.SampleRate = int(le32(p + body + 4));
            out.BitsPerSample = le16(p + body + 14); // after byte rate (4) and block align (2)
            if (out.FormatTag == 0xFFFE) {
                if (avail < 40) return false;
                out.FormatTag = le16(p + body + 24); // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            out.Samples = bytes.mid(body, avail);
            haveData = true;
        }
        pos = body + chunk + (chunk & 1);
    }
    if (!haveFormat || !haveData) return false;
    if (out.FormatTag != 1 && out.FormatTag != 3) return false;
    if (out.Channels < 1 || out.Channels > 8) return false;
    if (out.SampleRate < 1000 || out.SampleRate > 384000) return false;
    if (AlsaFormat(out) == SND_PCM_FORMAT_UNKNOWN) return false;
    out.Samples.truncate(out.Samples.size() - out.Samples.size() % out.FrameBytes());
    return true;
}

Sound& sound() {
    static const std::unique_ptr<Sound> alsa = makeAlsaSound(QStringLiteral("default"));
    return g_sound ? *g_sound : *alsa;
}

void setSound(Sound* player) {
    g_sound = player;
}

std::unique_ptr<Sound> makeAlsaSound(const QString& device) {
    return std::make_unique<AlsaSound>(device.toLocal8Bit());
}

} // namespace Platform
