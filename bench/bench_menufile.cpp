// Speed of the menu file with the largest menu the editor makes: 30 buttons,
// a 1024 x 768 background, 240 x 120 button pictures in three states and the
// box pictures, with gradients and photo-like areas. In paired rounds (each
// round times both sides one after the other; the machine is shared, so the
// median of the rounds' ratios is what counts) it measures:
// - the full save against single-thread zlib level 9 over the same pictures,
//   and against the same pieces (runs of whole scan lines of at most 256 KiB,
//   each deflated alone) deflated at level 9 on as many threads as the save
//   uses: the save's own work without the writing;
// - the full load against a one-thread inflate of the same streams, and
//   against the same streams inflated on as many threads as the load uses.
// The side-by-side references run on threads started before the first
// round, as the product's pool keeps its threads: neither side starts
// threads inside a round.
// Then checks that every stored picture is one zlib stream starting 78 DA
// that system zlib inflates to the original words. Goals: on all the CPUs,
// save at least 8x the one-thread reference, at most 1.05x the same deflate
// on the same threads, load at most 1.0x the same inflate on the same
// threads; on one CPU (taskset -c 0), load and save at most 1.05x the
// one-thread references. Usage: bench_menufile [rounds]
#include "bench/BenchSupport.h"
#include "bench/LargestMenu.h"
#include "menudoc/MenuFile.h"
#include "menudoc/RecordStream.h"
#include "menudoc/UsableCpus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

using namespace RecordStream;

namespace {

using Clock = std::chrono::steady_clock;

double timeMs(const std::function<void()>& body) {
    const auto t0 = Clock::now();
    body();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Paired rounds of a measured body against its reference: the medians of
// both times and of the per-round ratio body / reference.
struct Paired {
    double RefMs = 0, Ms = 0, Ratio = 0;
};
Paired paired(int rounds, const std::function<void()>& reference, const std::function<void()>& body) {
    std::vector<double> ref, ms, ratio;
    for (int i = 0; i < rounds; ++i) {
        ref.push_back(timeMs(reference));
        ms.push_back(timeMs(body));
        ratio.push_back(ms.back() / ref.back());
    }
    return {Bench::Median(ref), Bench::Median(ms), Bench::Median(ratio)};
}

// Threads that run task(i) for i in [0, count) on `threads` threads (the
// calling one among them), each taking the next task as it comes free. The
// helpers are started once, before any round, as the product's pool keeps
// its threads for the program's run: neither side pays for starting threads
// inside a round.
class Crew {
public:
    explicit Crew(int threads) {
        for (int t = 1; t < threads; ++t) helpers_.emplace_back([this] { serve(); });
    }
    ~Crew() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            quit_ = true;
        }
        start_.notify_all();
        for (std::thread& t : helpers_) t.join();
    }
    void Run(size_t count, const std::function<void(size_t)>& task) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            task_ = &task;
            count_ = count;
            next_ = 0;
            busy_ = helpers_.size();
            ++job_;
        }
        start_.notify_all();
        work();
        std::unique_lock<std::mutex> hold(lock_);
        done_.wait(hold, [&] { return busy_ == 0; });
    }

private:
    void work() {
        for (size_t i = next_++; i < count_; i = next_++) (*task_)(i);
    }
    void serve() {
        unsigned seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> hold(lock_);
                start_.wait(hold, [&] { return quit_ || job_ != seen; });
                if (quit_) return;
                seen = job_;
            }
            work();
            std::lock_guard<std::mutex> hold(lock_);
            if (--busy_ == 0) done_.notify_one();
        }
    }

    std::vector<std::thread> helpers_;
    std::mutex lock_;
    std::condition_variable start_, done_;
    const std::function<void(size_t)>* task_ = nullptr;
    size_t count_ = 0;
    std::atomic<size_t> next_{0};
    size_t busy_ = 0;
    unsigned job_ = 0;
    bool quit_ = false;
};

// One piece of a picture's words deflated at level 9 as the save deflates
// it: raw deflate of the piece alone, ended with a sync flush (or finished,
// for a picture's last piece).
struct Piece {
    const QByteArray* Words;
    qsizetype Begin, End;
    bool Last;
};
QByteArray DeflatePiece(const Piece& p) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    const auto* data = reinterpret_cast<const Bytef*>(p.Words->constData());
    QByteArray out(qsizetype(deflateBound(&z, uLong(p.End - p.Begin)) + 64), Qt::Uninitialized);
    z.next_in = const_cast<Bytef*>(data + p.Begin);
    z.avail_in = uInt(p.End - p.Begin);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, p.Last ? Z_FINISH : Z_SYNC_FLUSH);
    out.resize(out.size() - qsizetype(z.avail_out));
    deflateEnd(&z);
    return out;
}

QByteArray words(const QImage& img) {
    QByteArray out;
    out.reserve(qsizetype(img.width()) * img.height() * 4);
    for (int y = 0; y < img.height(); ++y)
        out.append(reinterpret_cast<const char*>(img.constScanLine(y)), img.width() * 4);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    MenuFileFields f = LargestMenu::Fields();

    std::vector<QByteArray> raw;
    for (const PictureSlot& p : MenuPictureOrder(30, true))
        raw.push_back(words(f.Buttons[size_t(p.Slot)].Pics[p.State]));
    qint64 rawBytes = 0;
    for (const QByteArray& r : raw) rawBytes += r.size();

    // Reference: single-thread zlib level 9, picture after picture.
    std::vector<QByteArray> refStreams(raw.size());
    auto reference = [&] {
        for (size_t i = 0; i < raw.size(); ++i) {
            QByteArray out(qsizetype(compressBound(uLong(raw[i].size()))), Qt::Uninitialized);
            uLongf n = uLongf(out.size());
            compress2(reinterpret_cast<Bytef*>(out.data()), &n,
                      reinterpret_cast<const Bytef*>(raw[i].constData()), uLong(raw[i].size()), 9);
            out.resize(qsizetype(n));
            refStreams[i] = out;
        }
    };
    // The same pieces the save deflates side by side (runs of whole scan
    // lines up to 256 KiB), on as many threads as it uses.
    const int threads = Cpus::Usable();
    Crew crew(threads);
    std::vector<Piece> pieces;
    {
        size_t i = 0;
        for (const PictureSlot& p : MenuPictureOrder(30, true)) {
            const qsizetype row = qsizetype(f.Buttons[size_t(p.Slot)].Pics[p.State].width()) * 4;
            const qsizetype step = row > 0 ? std::max<qsizetype>(1, 256 * 1024 / row) * row : 1;
            const qsizetype size = raw[i].size();
            for (qsizetype b = 0; b < size; b += step)
                pieces.push_back({&raw[i], b, std::min(size, b + step), b + step >= size});
            ++i;
        }
    }
    // Like the save, each piece's output is kept until the round's end.
    auto sameDeflate = [&] {
        std::vector<QByteArray> outs(pieces.size());
        crew.Run(pieces.size(), [&](size_t i) { outs[i] = DeflatePiece(pieces[i]); });
    };
    auto pureInflate = [&] {
        for (size_t i = 0; i < raw.size(); ++i) {
            QByteArray out(raw[i].size(), Qt::Uninitialized);
            uLongf n = uLongf(out.size());
            uncompress(reinterpret_cast<Bytef*>(out.data()), &n,
                       reinterpret_cast<const Bytef*>(refStreams[i].constData()),
                       uLong(refStreams[i].size()));
        }
    };

    // The same streams inflated side by side, the largest first, on as many
    // threads as the load uses.
    std::vector<size_t> largestFirst(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) largestFirst[i] = i;
    // Like the load, every picture inflated is kept until the round's end.
    auto sameInflate = [&] {
        std::vector<QByteArray> outs(raw.size());
        crew.Run(raw.size(), [&](size_t t) {
            const size_t i = largestFirst[t];
            QByteArray& out = outs[i];
            out = QByteArray(raw[i].size(), Qt::Uninitialized);
            uLongf n = uLongf(out.size());
            uncompress(reinterpret_cast<Bytef*>(out.data()), &n,
                       reinterpret_cast<const Bytef*>(refStreams[i].constData()),
                       uLong(refStreams[i].size()));
        });
    };

    QTemporaryDir tmp;
    const QString file = tmp.filePath("largest.qmf");
    bool saved = true;
    const auto saveBody = [&] { saved = SaveMenuFile(file, f, false) && saved; };
    const Paired save = paired(rounds, reference, saveBody);
    std::stable_sort(largestFirst.begin(), largestFirst.end(),
                     [&](size_t a, size_t b) { return refStreams[a].size() > refStreams[b].size(); });
    const Paired saveSame = paired(rounds, sameDeflate, saveBody);
    MenuFileFields g;
    bool loaded = true;
    const auto loadBody = [&] { loaded = LoadMenuFile(file, g, true).ok() && loaded; };
    const Paired load = paired(rounds, pureInflate, loadBody);
    const Paired loadSame = paired(rounds, sameInflate, loadBody);
    const double refMs = save.RefMs, saveMs = save.Ms, inflateMs = load.RefMs, loadMs = load.Ms;

    // Validity: every picture record holds one zlib stream (78 DA) of exactly
    // the original words, by system zlib; and the loader gave the same pixels.
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    qint64 at = 0;
    {
        // Skip header, fixed and button records by reading them again.
        BinFileOpenPath(file, 0, false);
        MenuFileFields scratch;
        ReadMenuFile(scratch, false);
        at = MenuStream->pos();
        BinFileClose();
    }
    int valid = 0;
    qint64 storedBytes = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (at + 20 > bytes.size() || bytes[at] != 5) break;
        const qint32 l = qFromLittleEndian<qint32>(bytes.constData() + at + 16);
        const QByteArray block = bytes.mid(at + 20, l);
        at += 20 + l;
        storedBytes += l;
        if (block.size() < 6 || uchar(block[4]) != 0x78 || uchar(block[5]) != 0xDA) continue;
        QByteArray out(raw[i].size(), Qt::Uninitialized);
        uLongf n = uLongf(out.size());
        if (uncompress(reinterpret_cast<Bytef*>(out.data()), &n,
                       reinterpret_cast<const Bytef*>(block.constData() + 4),
                       uLong(block.size() - 4)) == Z_OK &&
            out == raw[i]) {
            ++valid;
        }
    }
    int samePixels = 0;
    for (const PictureSlot& p : MenuPictureOrder(30, true)) {
        if (words(g.Buttons[size_t(p.Slot)].Pics[p.State]) == words(f.Buttons[size_t(p.Slot)].Pics[p.State]))
            ++samePixels;
    }
    qint64 refBytes = 0;
    for (const QByteArray& s : refStreams) refBytes += s.size();

    std::printf("pictures: %zu, %.1f MB of pixel words, %u hardware threads, %d usable CPUs, medians of %d "
                "paired rounds\n",
                raw.size(), double(rawBytes) / 1e6, std::thread::hardware_concurrency(), threads, rounds);
    std::printf("reference zlib level 9, one thread:     %8.1f ms  (%.2f MB compressed)\n", refMs,
                double(refBytes) / 1e6);
    std::printf(
        "full save (SaveMenuFile, write, sync):  %8.1f ms  (%.2f MB compressed)  ratio %.3f, speed-up "
        "%.2fx (goals: <= 1.05 on one CPU, >= 8 on all)\n",
        saveMs, double(storedBytes) / 1e6, save.Ratio, 1 / save.Ratio);
    std::printf("same pieces at level 9 on %2d threads:   %8.1f ms  save / it: ratio %.3f (goal <= 1.05)\n",
                threads, saveSame.RefMs, saveSame.Ratio);
    std::printf("pure inflate, one thread:               %8.1f ms\n", inflateMs);
    std::printf("full load (LoadMenuFile):               %8.1f ms  ratio %.3f (goal <= 1.05 on one CPU)\n",
                loadMs, load.Ratio);
    std::printf("same streams inflated on %2d threads:    %8.1f ms  load / it: ratio %.3f (goal <= 1.0)\n",
                threads, loadSame.RefMs, loadSame.Ratio);
    std::printf("valid level-9 streams: %d of %zu; loaded pictures identical: %d of %zu; save %s, load %s\n",
                valid, raw.size(), samePixels, raw.size(), saved ? "ok" : "FAILED", loaded ? "ok" : "FAILED");
    const bool ok = saved && loaded && valid == int(raw.size()) && samePixels == int(raw.size());
    return ok ? 0 : 1;
}
