// Speed of the menu file with the largest menu the editor makes: 30 buttons,
// a 1024 x 768 background, 240 x 120 button pictures in three states and the
// box pictures, with gradients and photo-like areas. Measures the full save
// against single-thread zlib level 9 over the same pictures, and the full
// load against pure inflate of the same streams, in paired rounds (each
// round times both sides one after the other; the machine is shared, so the
// median of the rounds' ratios is what counts). Then checks that every
// stored picture is one zlib stream starting 78 DA that system zlib inflates
// to the original words. Goals: save at least 8x the reference, load at most
// 1.05x the pure inflate. Usage: bench_menufile [rounds]
#include "bench/LargestMenu.h"
#include "menudoc/MenuFile.h"
#include "menudoc/RecordStream.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>

using namespace RecordStream;

namespace {

using Clock = std::chrono::steady_clock;

double timeMs(const std::function<void()>& body) {
    const auto t0 = Clock::now();
    body();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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
    return {median(ref), median(ms), median(ratio)};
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
    const Paired save = paired(rounds, reference, [&] { saved = SaveMenuFile(file, f, false) && saved; });
    MenuFileFields g;
    bool loaded = true;
    const Paired load =
        paired(rounds, pureInflate, [&] { loaded = LoadMenuFile(file, g, true).ok() && loaded; });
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

    std::printf("pictures: %zu, %.1f MB of pixel words, %u hardware threads, medians of %d paired rounds\n",
                raw.size(), double(rawBytes) / 1e6, std::thread::hardware_concurrency(), rounds);
    std::printf("reference zlib level 9, one thread: %8.1f ms  (%.2f MB compressed)\n", refMs,
                double(refBytes) / 1e6);
    std::printf(
        "full save (SaveMenuFile):           %8.1f ms  (%.2f MB compressed)  speed-up %.2fx (goal >= 8)\n",
        saveMs, double(storedBytes) / 1e6, 1 / save.Ratio);
    std::printf("pure inflate, one thread:           %8.1f ms\n", inflateMs);
    std::printf("full load (LoadMenuFile):           %8.1f ms  ratio %.3f (goal <= 1.05)\n", loadMs,
                load.Ratio);
    std::printf("valid level-9 streams: %d of %zu; loaded pictures identical: %d of %zu; save %s, load %s\n",
                valid, raw.size(), samePixels, raw.size(), saved ? "ok" : "FAILED", loaded ? "ok" : "FAILED");
    const bool ok = saved && loaded && valid == int(raw.size()) && samePixels == int(raw.size());
    return ok ? 0 : 1;
}
