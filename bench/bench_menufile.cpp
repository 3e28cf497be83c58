// Speed of the menu file with the largest menu the editor makes: 30 buttons,
// a 1024 x 768 background, 240 x 120 button pictures in three states and the
// box pictures, with gradients and photo-like areas. In paired rounds (each
// round times both sides one after the other; the machine is shared, so the
// median of the rounds' ratios is what counts) it measures:
// - the full save against single-thread zlib level 9 over the same pictures,
//   and against the same pieces (runs of whole scan lines of at most 256 KiB,
//   each deflated alone) deflated at level 9 on as many threads as the save
//   uses: the save's own work without the writing;
// - the full load against a one-thread inflate of the same streams (the
//   speed-up), and against the work the load cannot avoid: the file read
//   whole, then the same runs the load inflates (a picture stored as runs
//   inflated run by run, each run's Adler-32 taken as a zlib inflate takes
//   it; the others, and every picture on one CPU, inflated whole) on as many
//   threads as the load uses.
// The side-by-side references run on threads started before the first
// round, as the product's pool keeps its threads: neither side starts
// threads inside a round. CPU time is the whole process's over each side.
// Then checks that every stored picture is one zlib stream starting 78 DA
// that system zlib inflates to the original words. Goals: save at most 1.05x
// the same deflate on the same threads and load at most 1.05x the same
// inflate on the same threads with the file read, on any number of CPUs; on
// one CPU (taskset -c 0) save at most 1.05x the one-thread reference, on 8
// CPUs or more at least 8x faster than it. Usage: bench_menufile [rounds]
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
#include <ctime>
#include <vector>

using namespace RecordStream;

namespace {

using Clock = std::chrono::steady_clock;

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Timed {
    double Ms, CpuMs;
};
Timed timed(const std::function<void()>& body) {
    const double c0 = cpuMs();
    const auto t0 = Clock::now();
    body();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    return {ms, cpuMs() - c0};
}

// Paired rounds of a measured body against its reference: the medians of
// both times, of both CPU times and of the per-round ratio body / reference.
struct Paired {
    double RefMs = 0, Ms = 0, Ratio = 0, RefCpuMs = 0, CpuMs = 0;
};
Paired paired(int rounds, const std::function<void()>& reference, const std::function<void()>& body) {
    std::vector<double> ref, ms, ratio, refCpu, cpu;
    for (int i = 0; i < rounds; ++i) {
        const Timed r = timed(reference);
        const Timed b = timed(body);
        ref.push_back(r.Ms);
        ms.push_back(b.Ms);
        refCpu.push_back(r.CpuMs);
        cpu.push_back(b.CpuMs);
        ratio.push_back(b.Ms / r.Ms);
    }
    return {Bench::Median(ref), Bench::Median(ms), Bench::Median(ratio), Bench::Median(refCpu),
            Bench::Median(cpu)};
}

// "met" or "NOT MET".
const char* met(bool yes) {
    return yes ? "met" : "NOT MET";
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

    QTemporaryDir tmp;
    const QString file = tmp.filePath("largest.qmf");
    bool saved = true;
    const auto saveBody = [&] { saved = SaveMenuFile(file, f, false) && saved; };
    const Paired save = paired(rounds, reference, saveBody);
    const Paired saveSame = paired(rounds, sameDeflate, saveBody);

    // Where each picture's zlib stream lies in the file, found by reading the
    // header, fixed and button records again.
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    in.close();
    qint64 at = 0;
    {
        BinFileOpenPath(file, 0, false);
        MenuFileFields scratch;
        ReadMenuFile(scratch, false);
        at = MenuStream->pos();
        BinFileClose();
    }
    struct Stream {
        qint64 At = 0, Size = 0; // the zlib stream (after the block's 4-byte size)
    };
    std::vector<Stream> streams;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (at + 20 > bytes.size() || bytes[at] != 5) break;
        const qint32 l = qFromLittleEndian<qint32>(bytes.constData() + at + 16);
        streams.push_back({at + 24, l - 4});
        at += 20 + l;
    }
    const bool found = streams.size() == raw.size();

    // The runs the load inflates: with more than one thread, a picture of
    // more than one piece is inflated piece by piece (each piece's data is
    // where the save put it: after the 2-byte zlib header, one after the
    // other); otherwise the picture's whole stream.
    struct RunTask {
        size_t Pic;
        qsizetype OutBegin, OutEnd; // in the picture's words
        qint64 InBegin, InEnd;      // in the file
        bool Whole, Last;
    };
    std::vector<RunTask> runTasks;
    bool runsFound = found;
    if (found) {
        size_t k = 0;
        for (size_t i = 0; i < raw.size(); ++i) {
            size_t n = 0;
            while (k + n < pieces.size() && pieces[k + n].Words == &raw[i]) ++n;
            if (threads == 1 || n < 2) {
                runTasks.push_back({i, 0, raw[i].size(), streams[i].At, streams[i].At + streams[i].Size, true, true});
            } else {
                qint64 in = streams[i].At + 2;
                for (size_t r = 0; r < n; ++r) {
                    const Piece& p = pieces[k + r];
                    const QByteArray data = DeflatePiece(p);
                    if (in + data.size() > bytes.size() || bytes.mid(in, data.size()) != data) runsFound = false;
                    runTasks.push_back({i, p.Begin, p.End, in, in + data.size(), false, p.Last});
                    in += data.size();
                }
                if (in != streams[i].At + streams[i].Size - 4) runsFound = false;
            }
            k += n;
        }
    }
    // One round of the reference: the file read whole, every picture's words
    // allocated (uninitialised, as the load's pictures are), the runs
    // inflated on the crew, the largest picture's first. Every picture is
    // kept until the next round has made its own, as the load's pictures are
    // kept in the fields it fills until the next load replaces them.
    bool inflatedOk = true;
    std::vector<QByteArray> kept(raw.size());
    auto sameRunsRead = [&] {
        QFile whole(file);
        whole.open(QIODevice::ReadOnly);
        const QByteArray data = whole.readAll();
        std::vector<QByteArray> outs(raw.size());
        for (size_t i = 0; i < raw.size(); ++i) outs[i] = QByteArray(raw[i].size(), Qt::Uninitialized);
        std::vector<uLong> adler(runTasks.size(), 1);
        std::atomic<bool> ok{true};
        crew.Run(runTasks.size(), [&](size_t t) {
            const RunTask& r = runTasks[t];
            auto* out = reinterpret_cast<Bytef*>(outs[r.Pic].data()) + r.OutBegin;
            const auto* src = reinterpret_cast<const Bytef*>(data.constData()) + r.InBegin;
            const uLong len = uLong(r.OutEnd - r.OutBegin);
            if (r.Whole) {
                uLongf n = len;
                if (uncompress(out, &n, src, uLong(r.InEnd - r.InBegin)) != Z_OK || n != len) ok = false;
                return;
            }
            z_stream z{};
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = const_cast<Bytef*>(src);
            z.avail_in = uInt(r.InEnd - r.InBegin);
            z.next_out = out;
            z.avail_out = uInt(len);
            inflate(&z, r.Last ? Z_FINISH : Z_SYNC_FLUSH);
            if (z.avail_out != 0) ok = false;
            inflateEnd(&z);
            adler[t] = adler32_z(1, out, len);
        });
        inflatedOk = inflatedOk && ok.load();
        kept.swap(outs);
    };

    MenuFileFields g;
    bool loaded = true;
    const auto loadBody = [&] { loaded = LoadMenuFile(file, g, true).ok() && loaded; };
    const Paired load = paired(rounds, pureInflate, loadBody);
    const Paired loadSame = runsFound ? paired(rounds, sameRunsRead, loadBody) : Paired{};
    const double refMs = save.RefMs, saveMs = save.Ms, inflateMs = load.RefMs, loadMs = load.Ms;

    // Validity: every picture record holds one zlib stream (78 DA) of exactly
    // the original words, by system zlib; and the loader gave the same pixels.
    int valid = 0;
    qint64 storedBytes = 0;
    for (size_t i = 0; i < streams.size(); ++i) {
        const QByteArray block = bytes.mid(streams[i].At, streams[i].Size);
        storedBytes += streams[i].Size + 4;
        if (block.size() < 2 || uchar(block[0]) != 0x78 || uchar(block[1]) != 0xDA) continue;
        QByteArray out(raw[i].size(), Qt::Uninitialized);
        uLongf n = uLongf(out.size());
        if (uncompress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(block.constData()),
                       uLong(block.size())) == Z_OK &&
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
    // The one-thread goals hold where the save has one CPU, the speed-up
    // where it has at least 8: elsewhere neither can be measured.
    std::printf("full save (SaveMenuFile, write, sync):  %8.1f ms  (%.2f MB compressed)  ratio %.3f, speed-up "
                "%.2fx",
                saveMs, double(storedBytes) / 1e6, save.Ratio, 1 / save.Ratio);
    if (threads == 1)
        std::printf("  goal ratio <= 1.05: %s\n", met(save.Ratio <= 1.05));
    else if (threads >= 8)
        std::printf("  goal speed-up >= 8: %s\n", met(1 / save.Ratio >= 8));
    else
        std::printf("  (no goal on %d CPUs: ratio <= 1.05 on one, speed-up >= 8 on 8 or more)\n", threads);
    std::printf("same pieces at level 9 on %2d threads:   %8.1f ms  save / it: ratio %.3f  goal <= 1.05: %s\n",
                threads, saveSame.RefMs, saveSame.Ratio, met(saveSame.Ratio <= 1.05));
    std::printf("pure inflate, one thread, no file read: %8.1f ms  (for scale, no goal)\n", inflateMs);
    std::printf("full load (LoadMenuFile):               %8.1f ms  speed-up over it %.2fx\n", loadMs,
                1 / load.Ratio);
    if (runsFound) {
        std::printf("file read + same runs on %2d threads:    %8.1f ms  load / it: ratio %.3f  goal <= 1.05: %s\n",
                    threads, loadSame.RefMs, loadSame.Ratio, met(loadSame.Ratio <= 1.05 && inflatedOk));
        std::printf("  CPU time: load %.1f ms, reference %.1f ms (load / it %.3f)%s\n", loadSame.CpuMs,
                    loadSame.RefCpuMs, loadSame.CpuMs / loadSame.RefCpuMs,
                    inflatedOk ? "" : "; the reference's inflate FAILED");
    } else {
        std::printf("file read + same runs: NOT MEASURED, the stored streams are not the save's pieces\n");
    }
    std::printf("valid level-9 streams: %d of %zu; loaded pictures identical: %d of %zu; save %s, load %s\n",
                valid, raw.size(), samePixels, raw.size(), saved ? "ok" : "FAILED", loaded ? "ok" : "FAILED");
    const bool ok = saved && loaded && runsFound && inflatedOk && valid == int(raw.size()) &&
                    samePixels == int(raw.size());
    return ok ? 0 : 1;
}
