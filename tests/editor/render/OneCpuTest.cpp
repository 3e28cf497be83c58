// Every path that works side by side sizes itself from the CPUs the process
// may use: run on one CPU (its affinity mask), the compression pool, the
// side-by-side inflate and the photo scaling bands start no more threads than
// one CPU is worth. Each row runs in a fresh child process of its own (the
// counts are worked out once per process), which first narrows its mask.
#include "editor/render/CoreGraphics.h"
#include "menudoc/BmpArray.h"
#include "menudoc/UsableCpus.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <sched.h>

namespace {

int LiveThreads() {
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// A picture worth several deflate runs, different per seed.
QImage Picture(int seed) {
    QImage img(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) row[x] = quint32((x * 7 + y * 13 + seed * 101) * 2654435761u);
    }
    return img;
}

struct PathCase {
    const char* label;
    // Runs the path; returns the threads beyond the calling one it used.
    std::function<int()> extraThreads;
};

TEST(OneCpu, EveryParallelPathKeepsToTheUsableCpus) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const PathCase cases[] = {
        {"photo scaling bands",
         [] {
             // Every helper is started before the calling thread takes its first band.
             const int before = LiveThreads();
             std::mutex lock;
             int most = before;
             CoreGraphics::ForRowBands(4000, 1 << 16, [&](int, int) {
                 const int live = LiveThreads();
                 std::lock_guard<std::mutex> hold(lock);
                 most = std::max(most, live);
             });
             return most - before;
         }},
        {"side-by-side inflate",
         [] {
             QByteArray bytes;
             for (int i = 0; i < 8; ++i) bytes += BmpArrays::ZipPayload(Picture(i));
             QBuffer in(&bytes);
             in.open(QIODevice::ReadOnly);
             std::vector<BmpArrays::PendingPayload> pending(8);
             for (auto& p : pending) {
                 if (!BmpArrays::ReadPendingPayload(in, p)) return -100;
             }
             const int before = LiveThreads();
             if (!BmpArrays::InflatePendingPayloads(pending)) return -100;
             return LiveThreads() - before; // the pool's threads stay for the program's run
         }},
        {"compression pool",
         [] {
             std::vector<QImage> pictures;
             for (int i = 0; i < 8; ++i) pictures.push_back(Picture(i));
             const int before = LiveThreads();
             const std::vector<QByteArray> payloads = BmpArrays::ZipPayloads(pictures);
             if (payloads.size() != pictures.size()) return -100;
             return LiveThreads() - before;
         }},
    };
    for (const PathCase& c : cases) {
        EXPECT_EXIT(
            {
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(sched_getcpu(), &one);
                if (sched_setaffinity(0, sizeof(one), &one) != 0) std::_Exit(3);
                const int usable = Cpus::Usable();
                const int extra = c.extraThreads();
                std::fprintf(stderr, "usable %d, extra threads %d\n", usable, extra);
                std::_Exit(usable == 1 && extra == 0 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "usable 1, extra threads 0")
            << c.label;
    }
}

} // namespace
