// Speed of the autorun program builder: 100 MB of listed files behind a 10 MB
// player, against a plain copy of the same bytes into one file (a read/write
// loop ended by a sync, since the builder's temporary file is synced before it
// is put in place). Files are read once first so every run reads from the
// page cache. Goal: the builder at least half the speed of the copy with its
// sync. The copy without a sync is printed beside the builder's time before
// its sync and rename, as figures only.
//
// Usage: bench_package [scratch folder] (default: the system's temporary folder)
#include "bench/BenchSupport.h"
#include "menudoc/Package.h"
#include "menudoc/Utils.h"
#include "platform/MessageBoxScripted.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace RecordStream;

namespace {

constexpr int kFiles = 10;
constexpr qint64 kFileSize = 10 << 20;
constexpr qint64 kPlayerSize = 10 << 20;
constexpr int kRuns = 9;

QByteArray pattern(qint64 size, int seed) {
    QByteArray b(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) b[i] = char((i * 131 + seed) & 0xFF);
    return b;
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// Concatenates the sources into target through one 8 MiB buffer.
void plainCopy(const QStringList& sources, const QString& target, bool sync) {
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) std::exit(1);
    QByteArray buffer(8 << 20, Qt::Uninitialized);
    for (const QString& s : sources) {
        QFile in(s);
        if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) std::exit(1);
        qint64 n;
        while ((n = in.read(buffer.data(), buffer.size())) > 0)
            if (out.write(buffer.constData(), n) != n) std::exit(1);
    }
    if (sync) ::fdatasync(out.handle());
    out.close();
}

} // namespace

int main(int argc, char** argv) {
    Platform::ScriptedMessageBox box; // any refusal is recorded, never shown
    QTemporaryDir tmp(argc > 1 ? QString::fromLocal8Bit(argv[1]) + "/bench_package-XXXXXX" : QString());
    if (!tmp.isValid()) return 1;
    const QString dir = tmp.path() + "/";

    // A fake editor file: some code, the marker, the player, the marker offset.
    Utils::AppPath = dir;
    Utils::AppTitle = "bench";
    const QByteArray code = pattern(1 << 20, 1);
    QByteArray m(4, '\0');
    qToLittleEndian(qint32(code.size()), m.data());
    write(dir + EditorExeName, code + "MnEX" + pattern(kPlayerSize, 2) + m);
    write(dir + "player", pattern(kPlayerSize, 2));

    QStringList sources{dir + "player"};
    for (int k = 1; k <= kFiles; ++k) {
        const QString p = dir + QStringLiteral("menu%1.qmf").arg(k);
        write(p, pattern(kFileSize, 10 + k));
        PackageMenuList[k] = p;
        sources << p;
    }
    const double mb = double(kPlayerSize + kFiles * kFileSize) / (1 << 20);

    std::vector<double> build, close, copy, copySync;
    for (int run = 0; run < kRuns; ++run) {
        QFile::remove(dir + "Autorun");
        QElapsedTimer t;
        t.start();
        BinError = 0;
        BuildAutorunExe(dir, "Autorun");
        const qint64 written = t.nsecsElapsed();
        BinFileClose();
        build.push_back(t.nsecsElapsed() / 1e9);
        close.push_back((t.nsecsElapsed() - written) / 1e9);
        if (BinError || !box.asked.empty()) {
            std::fprintf(stderr, "build failed: %s\n", qPrintable(box.lastText()));
            return 1;
        }

        QFile::remove(dir + "copy");
        t.restart();
        plainCopy(sources, dir + "copy", false);
        copy.push_back(t.nsecsElapsed() / 1e9);

        QFile::remove(dir + "copy");
        t.restart();
        plainCopy(sources, dir + "copy", true);
        copySync.push_back(t.nsecsElapsed() / 1e9);
    }

    const double b = Bench::Median(build), c = Bench::Median(copy), cs = Bench::Median(copySync);
    std::printf("bytes moved per run: %.0f MB (10 MB player + 100 MB listed files), median of %d runs\n", mb,
                kRuns);
    std::printf("builder (synced, put in place): %7.3f s  %8.1f MB/s\n", b, mb / b);
    std::printf("  of which sync and rename:     %7.3f s\n", Bench::Median(close));
    std::printf("plain copy:                     %7.3f s  %8.1f MB/s\n", c, mb / c);
    std::printf("plain copy + sync:              %7.3f s  %8.1f MB/s\n", cs, mb / cs);
    std::printf("builder / plain copy + sync speed: %.2f (goal >= 0.50) %s\n", cs / b,
                cs / b >= 0.5 ? "met" : "NOT MET");
    std::printf("builder before its sync / plain copy speed: %.2f (figures only, no goal)\n",
                c / (b - Bench::Median(close)));
    return cs / b >= 0.5 ? 0 : 2;
}
