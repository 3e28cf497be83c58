// Speed of the setup's payload extraction (the setup's installed copy and
// each block inflated in pieces straight into its file, every file synced
// under a temporary name and renamed into place) against a plain extraction
// that writes the same files and syncs each one: the whole setup file read
// into memory, the installed copy written in one go, each block inflated
// whole by zlib's uncompress and written in one go. What the extraction does
// beyond that (temporary names, renames, the folder's sync) is what the
// ratio shows. Goal: the extraction at least 0.7 of the plain speed.
//
// Usage: bench_payload [setup file] [scratch folder]
// Without a setup file, a payload of 96 MB (programs-like bytes, text and
// pictures-like runs) is built; the scratch folder defaults to the system's
// temporary folder.
#include "bench/BenchSupport.h"
#include "setup/Payload.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <unistd.h>
#include <zlib.h>

namespace {

constexpr int kRuns = 7;

[[noreturn]] void die(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

// Bytes that compress about as well as programs: runs of few values mixed
// with noise, and repeated text.
QByteArray mixedBytes(qint64 size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray b(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size;) {
        const qint64 run = std::min<qint64>(size - i, 64 + random.bounded(4096));
        switch (random.bounded(3)) {
        case 0:
            for (qint64 k = 0; k < run; ++k) b[i + k] = char(random.bounded(256));
            break;
        case 1: std::fill(b.begin() + i, b.begin() + i + run, char(random.bounded(4))); break;
        default:
            for (qint64 k = 0; k < run; ++k) b[i + k] = "setup payload text "[k % 19];
        }
        i += run;
    }
    return b;
}

quint32 le32(const QByteArray& b, qint64 at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// Writes bytes as the file `name` in folder and syncs it to disc.
void writeSynced(const QString& folder, const QString& name, const QByteArray& bytes) {
    QFile f(folder + '/' + name);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush() ||
        ::fsync(f.handle()) != 0)
        die("plain write failed");
}

void plainExtract(const QString& setupFile, const QString& folder) {
    QFile in(setupFile);
    if (!in.open(QIODevice::ReadOnly)) die("cannot read the setup file");
    const QByteArray file = in.readAll();
    const Payload::Directory dir = Payload::ReadDirectory(file);
    writeSynced(folder, dir.name0, file.left(dir.programSize) + QByteArray(Payload::InstalledMarker));
    for (const Payload::Entry& e : dir.entries) {
        const quint32 size = le32(file, e.blockOffset);
        QByteArray out(qsizetype(size), Qt::Uninitialized);
        uLongf n = size;
        if (uncompress(reinterpret_cast<Bytef*>(out.data()), &n,
                       reinterpret_cast<const Bytef*>(file.constData() + e.blockOffset + 4),
                       uLong(e.blockSize - 4)) != Z_OK ||
            n != size)
            die("plain inflate failed");
        writeSynced(folder, e.name, out);
    }
}

} // namespace

int main(int argc, char** argv) {
    const QString scratchBase = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    QTemporaryDir scratch(scratchBase + QStringLiteral("/bench_payload-XXXXXX"));
    if (!scratch.isValid()) die("no scratch folder");
    QString setupFile = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (setupFile.isEmpty()) {
        setupFile = scratch.filePath(QStringLiteral("setup"));
        std::vector<Payload::PackedFile> files;
        files.push_back({QStringLiteral("editor"), mixedBytes(40 << 20, 1)});
        files.push_back({QStringLiteral("player"), mixedBytes(30 << 20, 2)});
        files.push_back({QStringLiteral("help.html"), mixedBytes(16 << 20, 3)});
        files.push_back({QStringLiteral("pictures"), mixedBytes(10 << 20, 4)});
        QFile f(setupFile);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(Payload::BuildSetupFile(mixedBytes(8 << 20, 5), QStringLiteral("setup copy"), files)) < 0)
            die("cannot write the setup file");
    }
    qint64 unpacked = 0;
    {
        QFile f(setupFile);
        if (!f.open(QIODevice::ReadOnly)) die("cannot read the setup file");
        for (const Payload::Entry& e : Payload::ReadDirectory(f).entries) unpacked += e.uncompressedSize;
    }
    // Warm the page cache.
    plainExtract(setupFile, (QDir().mkpath(scratch.filePath("warm")), scratch.filePath("warm")));

    std::vector<double> plain, extract;
    for (int run = 0; run < kRuns; ++run) {
        const QString a = scratch.filePath(QStringLiteral("plain%1").arg(run));
        const QString b = scratch.filePath(QStringLiteral("extract%1").arg(run));
        QDir().mkpath(a);
        QDir().mkpath(b);
        QElapsedTimer t;
        t.start();
        plainExtract(setupFile, a);
        plain.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        Payload::ExtractPayload(setupFile, b);
        extract.push_back(t.nsecsElapsed() / 1e6);
        QDir(a).removeRecursively();
        QDir(b).removeRecursively();
    }
    const double p = Bench::Median(plain), e = Bench::Median(extract);
    std::printf("payload: %.1f MB unpacked\n", unpacked / 1e6);
    std::printf("plain inflate + write + sync: %.1f ms (median of %d)\n", p, kRuns);
    std::printf("extraction:                   %.1f ms (median of %d)\n", e, kRuns);
    std::printf("extraction speed / plain speed: %.2f (goal >= 0.70) %s\n", p / e,
                p / e >= 0.7 ? "met" : "NOT MET");
    return p / e >= 0.7 ? 0 : 2;
}
