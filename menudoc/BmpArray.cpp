// Bitmap arrays and pixel payloads. Pixels move a whole scan line at a time;
// the compressed payload is one zlib stream at level 9 (78 DA). Large
// pictures are deflated as runs of whole scan lines, each run deflated alone
// and ended with a sync flush, then joined behind one zlib header with the
// combined Adler-32: still one ordinary level-9 zlib stream, which lets a save
// deflate many runs side by side and a load inflate them side by side. A
// picture of one run gives exactly the bytes of zlib's compress2 at level 9.
#include "menudoc/BmpArray.h"

#include "menudoc/SafeFile.h"
#include "menudoc/ThreadHandover.h"
#include "menudoc/UsableCpus.h"
#include "menudoc/Utils.h"

#include <QColor>
#include <QIODevice>
#include <QThreadPool>

#include <memory>
#include <QtEndian>
#include <zlib.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace BmpArrays {

namespace {

static_assert(sizeof(PixelWord) == 4);

// Bytes of picture data deflated as one run. Whole scan lines are added until
// the run reaches this size; a picture smaller than this is one run.
constexpr size_t kRunBytes = 256 * 1024;
// Deflate never makes more than about 1032 bytes out of one input byte (a
// 258-byte match in two bits), so a larger stored size cannot be honest.
constexpr quint64 kMaxInflateRatio = 1032;

// The helper threads of the side-by-side compression and inflation, one
// per usable CPU, kept for the program's run so no save or load starts threads.
QThreadPool& helperPool() {
    static QThreadPool pool;
    static const bool ready = [] {
        pool.setMaxThreadCount(Cpus::Usable());
        pool.setExpiryTimeout(-1);
        return true;
    }();
    Q_UNUSED(ready);
    return pool;
}

// Where a task's hand-over to a pool thread is marked for ThreadSanitizer.
char g_handover = 0;

// How a helper is handed to the pool; tests put a starter here that says yes
// and never runs the task, as the pool does when no thread can be created.
bool (*g_startHelper)(QThreadPool&, QRunnable*) = [](QThreadPool& pool, QRunnable* task) {
    return pool.tryStart(task);
};

// Up to `count` helpers of the pool running `work` (which takes its tasks
// from a shared counter until none is left). The destructor waits for every
// helper that began, on every way out; `started()` says whether the pool took
// any. The pool may take a helper and never run it (a thread that could not
// be created), so a helper counts only from the moment it begins: Wait()
// withdraws those not yet begun, which then end without touching the work.
// Callers therefore never count on a helper: they do whatever is left of the
// work themselves.
class HelperGroup {
public:
    HelperGroup(size_t count, const std::function<void()>& work) : work_(work) { Add(count); }
    ~HelperGroup() { Wait(); }
    HelperGroup(const HelperGroup&) = delete;
    HelperGroup& operator=(const HelperGroup&) = delete;
    // Starts up to `count` more helpers (any thread may; fewer when the pool
    // has no thread free).
    void Add(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            {
                std::lock_guard<std::mutex> hold(state_->Lock);
                if (state_->Closed) return;
            }
            QRunnable* helper = QRunnable::create([state = state_, work = &work_] {
                QS_HANDOVER_ACQUIRE(&g_handover);
                {
                    std::lock_guard<std::mutex> hold(state->Lock);
                    if (state->Closed) return; // withdrawn: the caller did the work
                    ++state->Running;
                }
                (*work)();
                std::lock_guard<std::mutex> hold(state->Lock);
                --state->Running;
                state->Done.notify_all();
            });
            QS_HANDOVER_RELEASE(&g_handover); // what this thread wrote before is seen by the helper
            if (!g_startHelper(helperPool(), helper)) {
                delete helper;
                break;
            }
            std::lock_guard<std::mutex> hold(state_->Lock);
            state_->Started = true;
        }
    }
    // Withdraws the helpers not yet begun and waits until those that began
    // have ended. No helper starts after it.
    void Wait() {
        std::unique_lock<std::mutex> hold(state_->Lock);
        state_->Closed = true;
        state_->Done.wait(hold, [&] { return state_->Running == 0; });
    }
    bool started() {
        std::lock_guard<std::mutex> hold(state_->Lock);
        return state_->Started;
    }

private:
    // Shared with the helpers handed over, which may outlive the group when
    // the pool runs them late or never.
    struct State {
        std::mutex Lock;
        std::condition_variable Done;
        size_t Running = 0;
        bool Started = false;
        bool Closed = false;
    };
    const std::function<void()>& work_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Reused by the readers and the single-thread writer (main thread only).
std::vector<PixelWord> g_flat;
PayloadBytes g_block;

bool fail(const QString& why) {
    LastPayloadError = why;
    return false;
}

qint64 bytesLeft(QIODevice& s) {
    return SafeFile::BytesLeft(s);
}

bool readExact(QIODevice& s, void* data, qint64 size) {
    if (size == 0) return true;
    return s.read(static_cast<char*>(data), size) == size;
}

bool writeAll(QIODevice& s, const void* data, qint64 size) {
    if (size == 0) return true;
    return s.write(static_cast<const char*>(data), size) == size;
}

void putLE32(unsigned char* p, quint32 v) {
    qToLittleEndian(v, p);
}
quint32 getLE32(const unsigned char* p) {
    return qFromLittleEndian<quint32>(p);
}

// The picture as 32-bit pixel words: the three formats whose scan lines are
// already B, G, R, x words are taken as they are (fourth byte untouched),
// any other depth is converted.
QImage as32(const QImage& img) {
    switch (img.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_Invalid: return img;
    default: return img.convertToFormat(QImage::Format_RGB32);
    }
}

// Little-endian pixel words of a picture, W x H, rows from the top, in one
// contiguous run. Uses the picture's own memory when it already is that run
// (the usual case), otherwise fills `copy`.
const unsigned char* pictureWords(const QImage& img32, std::vector<PixelWord>& copy) {
    const qsizetype rowBytes = qsizetype(img32.width()) * 4;
    if (img32.isNull() || rowBytes == 0) return nullptr;
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian && img32.bytesPerLine() == rowBytes) {
        return img32.constBits();
    }
    copy.resize(size_t(img32.width()) * size_t(img32.height()));
    for (int y = 0; y < img32.height(); ++y) {
        const auto* line = reinterpret_cast<const PixelWord*>(img32.constScanLine(y));
        PixelWord* out = copy.data() + size_t(y) * size_t(img32.width());
        for (int x = 0; x < img32.width(); ++x) out[x] = qToLittleEndian(line[x]);
    }
    return reinterpret_cast<const unsigned char*>(copy.data());
}

struct Run {
    size_t Begin = 0;
    size_t End = 0;
};

// Splits size bytes of rowBytes-long scan lines into runs of whole lines.
std::vector<Run> splitRuns(size_t size, size_t rowBytes) {
    std::vector<Run> runs;
    if (size == 0 || rowBytes == 0) {
        runs.push_back({0, 0});
        return runs;
    }
    const size_t linesPerRun = std::max<size_t>(1, kRunBytes / rowBytes);
    const size_t step = linesPerRun * rowBytes;
    for (size_t begin = 0; begin < size; begin += step) runs.push_back({begin, std::min(size, begin + step)});
    return runs;
}

struct RunOut {
    QByteArray Bytes; // raw deflate data of the run
    uLong Adler = 1;  // Adler-32 of the run's input
    bool Ok = false;
};

// Deflates one run as raw level-9 data that refers to nothing before it; the
// last run finishes the stream, the others end on a byte boundary with a sync
// flush (an empty stored block, 00 00 FF FF) so the runs can be joined, and
// found again by a reader that inflates them side by side.
RunOut deflateRun(const unsigned char* data, Run run, bool last) {
    RunOut out;
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return out;
    const size_t len = run.End - run.Begin;
    out.Bytes.resize(qsizetype(deflateBound(&z, uLong(len)) + 64));
    static const unsigned char kNothing = 0;
    z.next_in = const_cast<Bytef*>(len ? data + run.Begin : &kNothing);
    z.avail_in = uInt(len);
    z.next_out = reinterpret_cast<Bytef*>(out.Bytes.data());
    z.avail_out = uInt(out.Bytes.size());
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    int rc = Z_OK;
    while (true) {
        rc = deflate(&z, flush);
        if (last ? rc == Z_STREAM_END : (rc == Z_OK && z.avail_in == 0 && z.avail_out > 0)) break;
        if (rc != Z_OK && !(rc == Z_BUF_ERROR && z.avail_out == 0)) break;
        // Out of room (never expected with deflateBound): grow and go on.
        const qsizetype used = out.Bytes.size() - qsizetype(z.avail_out);
        out.Bytes.resize(out.Bytes.size() * 2);
        z.next_out = reinterpret_cast<Bytef*>(out.Bytes.data()) + used;
        z.avail_out = uInt(out.Bytes.size() - used);
    }
    out.Ok = last ? rc == Z_STREAM_END : rc == Z_OK;
    out.Bytes.resize(out.Bytes.size() - qsizetype(z.avail_out));
    deflateEnd(&z);
    out.Adler = adler32_z(1, len ? data + run.Begin : nullptr, len);
    return out;
}

qsizetype blockBytes(const std::vector<RunOut>& outs) {
    qsizetype total = 4 + 2 + 4;
    for (const RunOut& o : outs) total += o.Bytes.size();
    return total;
}

// Appends the block of the runs to `out`: U, the zlib header 78 DA (32 KiB
// window, level 9), the runs, the Adler-32 of all data (big-endian).
void appendBlock(QByteArray& out, quint32 size, const std::vector<Run>& runs,
                 const std::vector<RunOut>& outs) {
    unsigned char u[4];
    putLE32(u, size);
    out.append(reinterpret_cast<const char*>(u), 4);
    out.append(char(0x78));
    out.append(char(0xDA));
    uLong adler = 1;
    for (size_t i = 0; i < outs.size(); ++i) {
        out.append(outs[i].Bytes);
        adler = adler32_combine(adler, outs[i].Adler, z_off_t(runs[i].End - runs[i].Begin));
    }
    unsigned char a[4];
    qToBigEndian(quint32(adler), a);
    out.append(reinterpret_cast<const char*>(a), 4);
}

QByteArray joinBlock(quint32 size, const std::vector<Run>& runs, const std::vector<RunOut>& outs) {
    QByteArray block;
    block.reserve(blockBytes(outs));
    appendBlock(block, size, runs, outs);
    return block;
}

QByteArray payloadHead(qint32 w, qint32 h, qint32 blockLength) {
    unsigned char head[12];
    putLE32(head, quint32(w));
    putLE32(head + 4, quint32(h));
    putLE32(head + 8, quint32(blockLength));
    return QByteArray(reinterpret_cast<const char*>(head), 12);
}

// The whole payload of a W x H picture, head and block, put together once.
QByteArray joinPayload(qint32 w, qint32 h, quint32 size, const std::vector<Run>& runs,
                       const std::vector<RunOut>& outs) {
    const qsizetype block = blockBytes(outs);
    QByteArray payload;
    payload.reserve(12 + block);
    payload.append(payloadHead(w, h, qint32(block)));
    appendBlock(payload, size, runs, outs);
    return payload;
}

// The runs deflated one after the other on this thread.
std::vector<RunOut> deflateRuns(const unsigned char* data, const std::vector<Run>& runs) {
    std::vector<RunOut> outs;
    outs.reserve(runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        outs.push_back(deflateRun(data, runs[i], i + 1 == runs.size()));
        if (!outs.back().Ok) throw std::runtime_error("Picture compression failed.");
    }
    return outs;
}

// The compressed block of size bytes of scan lines (single thread).
QByteArray compressBlock(const unsigned char* data, size_t size, size_t rowBytes) {
    const std::vector<Run> runs = splitRuns(size, rowBytes);
    return joinBlock(quint32(size), runs, deflateRuns(data, runs));
}

// How inflating a stream into exactly u bytes ended.
enum class InflateEnd { Exact, Fewer, More, Early, Damaged, NotStarted };

// Inflates one zlib stream of inLen bytes into exactly u bytes at out.
// Touches no module state (the helpers call it side by side); zlib's own
// message of a damaged stream goes to `message` when asked for.
InflateEnd inflateWords(const unsigned char* in, size_t inLen, unsigned char* out, size_t u,
                        QString* message = nullptr) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return InflateEnd::NotStarted;
    unsigned char spare = 0;
    z.next_in = const_cast<Bytef*>(inLen ? in : &spare);
    z.avail_in = uInt(inLen);
    z.next_out = u ? out : &spare; // zlib refuses a null output even for 0 bytes
    z.avail_out = uInt(u);
    const int rc = inflate(&z, Z_FINISH);
    const bool full = z.avail_out == 0;
    if (message) *message = z.msg ? QString::fromLatin1(z.msg) : QString();
    inflateEnd(&z);
    if (rc == Z_STREAM_END) return full ? InflateEnd::Exact : InflateEnd::Fewer;
    if (rc == Z_BUF_ERROR) return full ? InflateEnd::More : InflateEnd::Early;
    return InflateEnd::Damaged;
}

// Gives the memory of block[from, to) back to the system: only whole pages
// inside the block's own memory, never its first one (the allocator's own
// words may follow the block's start once it is freed); those bytes read as
// zeros afterwards. Returns where the pages given back end (`from` when
// none was).
size_t releaseBlockPart(PayloadBytes& block, size_t from, size_t to) {
    const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t base = uintptr_t(block.data());
    const uintptr_t first = std::max((base + from + page - 1) / page * page, (base / page + 2) * page);
    const uintptr_t last = (base + to) / page * page;
    if (last <= first) return from;
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    return size_t(last - base);
}

// Inflates the zlib stream of a compressed block (its 4-byte size U first)
// into exactly u bytes at out, like inflateWords, and gives the input it has
// used back to the system as it goes (releaseBlockPart, a step of at least
// 1 MiB at a time): a large block is never held whole beside its whole picture.
InflateEnd inflateBlockReleasing(PayloadBytes& block, unsigned char* out, size_t u) {
    if (block.size() < 4) return InflateEnd::Early;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return InflateEnd::NotStarted;
    constexpr size_t kPiece = size_t(1) << 20;
    unsigned char* const begin = block.data();
    const size_t total = block.size();
    size_t released = 0; // the input given back so far ends here
    size_t fedEnd = 4;
    unsigned char spare = 0;
    z.next_out = u ? out : &spare;
    z.avail_out = uInt(u);
    z.next_in = &spare;
    z.avail_in = 0;
    int rc = Z_OK;
    for (;;) {
        if (z.avail_in == 0 && fedEnd < total) {
            const size_t n = std::min(kPiece, total - fedEnd);
            z.next_in = begin + fedEnd;
            z.avail_in = uInt(n);
            fedEnd += n;
        }
        rc = inflate(&z, Z_NO_FLUSH);
        const size_t used = fedEnd - z.avail_in;
        if (used >= released + kPiece) released = releaseBlockPart(block, released, used);
        if (rc != Z_OK) break;
    }
    const bool full = z.avail_out == 0;
    inflateEnd(&z);
    if (rc == Z_STREAM_END) return full ? InflateEnd::Exact : InflateEnd::Fewer;
    if (rc == Z_BUF_ERROR) return full ? InflateEnd::More : InflateEnd::Early;
    return InflateEnd::Damaged;
}

// The same, with the reason of a failure in LastPayloadError.
bool inflateExact(const unsigned char* in, size_t inLen, unsigned char* out, size_t u) {
    QString msg;
    switch (inflateWords(in, inLen, out, u, &msg)) {
    case InflateEnd::Exact: return true;
    case InflateEnd::NotStarted: return fail(QStringLiteral("picture data could not be unpacked"));
    case InflateEnd::Fewer:
        return fail(QStringLiteral("compressed picture data holds fewer bytes than its stored size"));
    case InflateEnd::More:
        return fail(QStringLiteral("compressed picture data holds more bytes than its stored size"));
    case InflateEnd::Early: return fail(QStringLiteral("compressed picture data ends early"));
    case InflateEnd::Damaged: break;
    }
    return fail(QStringLiteral("compressed picture data is damaged (%1)").arg(msg));
}

// Pixel words read from the little-endian words of a picture in place.
void fromLittleEndianPicture(QImage& img) {
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) return;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<PixelWord*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) line[x] = qFromLittleEndian(line[x]);
    }
}

// Grid words of the bitmap's size, rows from the top, little-endian, in one
// run: the grid itself when it is exactly that size, otherwise g_flat.
const unsigned char* gridWords(const BmpArray& a, qint32 w, qint32 h) {
    const bool exact = a.Pixels.Cols() == w && a.Pixels.Rows() >= h;
    if (exact && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        return reinterpret_cast<const unsigned char*>(a.Pixels.Row(0));
    }
    g_flat.assign(size_t(w) * size_t(h), 0);
    const qint32 cols = std::min(w, a.Pixels.Cols());
    const qint32 rows = std::min(h, a.Pixels.Rows());
    for (qint32 y = 0; y < rows; ++y) {
        PixelWord* out = g_flat.data() + size_t(y) * size_t(w);
        std::memcpy(out, a.Pixels.Row(y), size_t(cols) * 4);
        if (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
            for (qint32 x = 0; x < cols; ++x) out[x] = qToLittleEndian(out[x]);
        }
    }
    return reinterpret_cast<const unsigned char*>(g_flat.data());
}

bool sizeInRange(qint32 w, qint32 h, qint64 maxArea) {
    if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide) {
        return fail(QStringLiteral("picture size %1 x %2 is out of range").arg(w).arg(h));
    }
    if (qint64(w) * h > std::max<qint64>(0, maxArea)) {
        return fail(
            QStringLiteral("picture size %1 x %2 is more than the file's pictures may hold").arg(w).arg(h));
    }
    return true;
}

void fromLittleEndianWords(std::vector<PixelWord>& words) {
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) return;
    for (PixelWord& v : words) v = qFromLittleEndian(v);
}

} // namespace

void PixelGrid::SetSize(qint32 cols, qint32 rows) {
    cols_ = std::max(0, cols);
    rows_ = std::max(0, rows);
    words_.assign(size_t(cols_) * size_t(rows_), 0);
}

void PixelGrid::Adopt(std::vector<PixelWord>& words, qint32 cols, qint32 rows) {
    words_.swap(words);
    cols_ = cols;
    rows_ = rows;
}

std::vector<PixelWord> PixelGrid::Release() {
    std::vector<PixelWord> out;
    out.swap(words_);
    cols_ = rows_ = 0;
    return out;
}

void InitBmpArray(BmpArray& a) {
    a.Bitmap = QImage();
    if (a.Width > 0 && a.Height > 0) {
        a.Bitmap = QImage(a.Width, a.Height, QImage::Format_RGB32);
        a.Bitmap.fill(QColor(128, 128, 128));
        a.Pixels.SetSize(a.Width, a.Height);
    }
}

void BmpArrayToBitmap(BmpArray& a) {
    const qint32 w = std::max(0, a.Width);
    const qint32 h = std::max(0, a.Height);
    QImage img;
    if (w > 0 && h > 0) img = QImage(w, h, QImage::Format_RGB32);
    if (!img.isNull()) {
        const qint32 cols = std::min(w, a.Pixels.Cols());
        for (qint32 y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<PixelWord*>(img.scanLine(y));
            if (y < a.Pixels.Rows() && cols > 0) {
                std::memcpy(line, a.Pixels.Row(y), size_t(cols) * 4);
                std::fill(line + cols, line + w, 0);
            } else {
                std::fill(line, line + w, 0);
            }
        }
    }
    a.Bitmap = img;
    a.Width = img.width();
    a.Height = img.height();
}

QImage TakeBitmap(BmpArray& a) {
    const qint32 w = a.Width;
    const qint32 h = a.Height;
    if (w <= 0 || h <= 0 || a.Pixels.Cols() != w || a.Pixels.Rows() != h) {
        BmpArrayToBitmap(a);
        a.Pixels.Release();
        return std::exchange(a.Bitmap, QImage());
    }
    // The bitmap owns the words from here on and frees them with its last copy.
    auto* words = new std::vector<PixelWord>(a.Pixels.Release());
    a.Bitmap = QImage();
    return QImage(
        reinterpret_cast<uchar*>(words->data()), w, h, qsizetype(w) * 4, QImage::Format_RGB32,
        [](void* owned) { delete static_cast<std::vector<PixelWord>*>(owned); }, words);
}

void ReleaseWorkBuffers() {
    std::vector<PixelWord>().swap(g_flat);
    PayloadBytes().swap(g_block);
}

void BitmapToBmpArray(BmpArray& a) {
    const QImage src = as32(a.Bitmap);
    a.Width = src.width();
    a.Height = src.height();
    a.Pixels.SetSize(a.Width + 1, a.Height + 1);
    for (qint32 y = 0; y < a.Height; ++y) {
        std::memcpy(a.Pixels.Row(y), src.constScanLine(y), size_t(a.Width) * 4);
    }
}

bool BitmapBinaryWrite(QIODevice& s, const BmpArray& a) {
    const qint32 w = a.Bitmap.width();
    const qint32 h = a.Bitmap.height();
    unsigned char head[8];
    putLE32(head, quint32(w));
    putLE32(head + 4, quint32(h));
    if (!writeAll(s, head, 8)) return false;
    if (w == 0 || h == 0) return true;
    return writeAll(s, gridWords(a, w, h), qint64(w) * h * 4);
}

bool BitmapBinaryRead(QIODevice& s, BmpArray& a, qint64 maxArea) {
    LastPayloadError.clear();
    unsigned char head[8];
    if (!readExact(s, head, 8)) return fail(QStringLiteral("picture data is cut short"));
    const qint32 w = qint32(getLE32(head));
    const qint32 h = qint32(getLE32(head + 4));
    if (!sizeInRange(w, h, maxArea)) return false;
    const qint64 bytes = qint64(w) * h * 4;
    if (bytes > bytesLeft(s)) return fail(QStringLiteral("picture data is cut short"));
    g_flat.resize(size_t(w) * size_t(h));
    if (!readExact(s, g_flat.data(), bytes)) return fail(QStringLiteral("picture data is cut short"));
    fromLittleEndianWords(g_flat);
    a.Pixels.Adopt(g_flat, w, h);
    a.Width = w;
    a.Height = h;
    return true;
}

bool BitmapZipBinaryWrite(QIODevice& s, const BmpArray& a) {
    using Utils::DebugMsg;
    DebugMsg(QStringLiteral("BitmapZipBinaryWrite Called, Reading Width and Height"));
    const qint32 w = a.Bitmap.width();
    const qint32 h = a.Bitmap.height();
    DebugMsg(QStringLiteral("LWidth: ") + QString::number(w));
    DebugMsg(QStringLiteral("LHeight: ") + QString::number(h));
    const size_t size = size_t(w) * size_t(h) * 4;
    const QByteArray block = compressBlock(size ? gridWords(a, w, h) : nullptr, size, size_t(w) * 4);
    const QByteArray head = payloadHead(w, h, qint32(block.size()));
    return writeAll(s, head.constData(), head.size()) && writeAll(s, block.constData(), block.size());
}

namespace {

// Reads and checks a compressed payload's head and block: on true, `block`
// holds it, w and h the picture's size and u its word bytes.
bool readZipBlock(QIODevice& s, qint64 maxArea, PayloadBytes& block, qint32& w, qint32& h,
                  quint64& u) {
    LastPayloadError.clear();
    unsigned char head[12];
    if (!readExact(s, head, 12)) return fail(QStringLiteral("picture data is cut short"));
    w = qint32(getLE32(head));                  // width
    h = qint32(getLE32(head + 4));              // height
    const qint32 l = qint32(getLE32(head + 8)); // block length
    if (l < 4 || l > bytesLeft(s)) {
        if (!sizeInRange(w, h, maxArea)) return false;
        return fail(QStringLiteral("picture block length %1 does not fit the data").arg(l));
    }
    if (!sizeInRange(w, h, maxArea)) {
        // Refused for its size alone: the block is stepped over unread, so
        // the pictures after it are still found.
        const QString why = LastPayloadError;
        if (!s.seek(s.pos() + l)) return fail(QStringLiteral("picture data is cut short"));
        return fail(why);
    }
    // In steps, so memory grows only with the bytes really read.
    block.clear();
    for (qint64 got = 0; got < l;) {
        const qint64 step = std::min<qint64>(qint64(4) << 20, l - got);
        block.resize(size_t(got + step));
        if (!readExact(s, block.data() + got, step)) return fail(QStringLiteral("picture data is cut short"));
        got += step;
    }
    u = getLE32(block.data()); // uncompressed size
    const quint64 expected = quint64(w) * quint64(h) * 4;
    if (u != expected) {
        return fail(QStringLiteral("stored picture size %1 does not match %2 x %3").arg(u).arg(w).arg(h));
    }
    if (u > quint64(l) * kMaxInflateRatio + 1024) {
        return fail(QStringLiteral("stored picture size %1 is more than its data can hold").arg(u));
    }
    return true;
}

} // namespace

bool BitmapZipBinaryRead(QIODevice& s, BmpArray& a, qint64 maxArea) {
    qint32 w = 0, h = 0;
    quint64 u = 0;
    if (!readZipBlock(s, maxArea, g_block, w, h, u)) return false;
    g_flat.resize(size_t(w) * size_t(h));
    if (!inflateExact(g_block.data() + 4, g_block.size() - 4, reinterpret_cast<unsigned char*>(g_flat.data()),
                      size_t(u))) {
        return false;
    }
    fromLittleEndianWords(g_flat);
    a.Pixels.Adopt(g_flat, w, h);
    a.Width = w;
    a.Height = h;
    return true;
}

bool BitmapZipBinaryReadImage(QIODevice& s, QImage& picture, qint64 maxArea) {
    qint32 w = 0, h = 0;
    quint64 u = 0;
    if (!readZipBlock(s, maxArea, g_block, w, h, u)) return false;
    QImage img;
    if (w > 0 && h > 0) {
        img = QImage(w, h, QImage::Format_RGB32);
        if (img.isNull()) return fail(QStringLiteral("picture size %1 x %2 could not be held").arg(w).arg(h));
    }
    // A 32-bit picture's scan lines follow each other without gaps, so the
    // words inflate straight into its memory.
    if (!inflateExact(g_block.data() + 4, g_block.size() - 4, img.isNull() ? nullptr : img.bits(), size_t(u)))
        return false;
    fromLittleEndianPicture(img);
    picture = img;
    return true;
}

bool ReadPendingPayload(QIODevice& s, PendingPayload& p, qint64 maxArea) {
    quint64 u = 0;
    return readZipBlock(s, maxArea, p.Block, p.Width, p.Height, u);
}

namespace {

// Inflates a payload's block into its new picture, giving the block's memory
// back as it goes and freeing it after: the blocks and the pictures of a menu
// are not all held at once. True when the stream held exactly its bytes.
bool inflatePending(PendingPayload& p) {
    QImage img;
    if (p.Width > 0 && p.Height > 0) {
        img = QImage(p.Width, p.Height, QImage::Format_RGB32);
        if (img.isNull()) {
            PayloadBytes().swap(p.Block);
            return false;
        }
    }
    const size_t u = size_t(p.Width) * size_t(p.Height) * 4;
    const InflateEnd end = inflateBlockReleasing(p.Block, img.isNull() ? nullptr : img.bits(), u);
    PayloadBytes().swap(p.Block);
    if (end != InflateEnd::Exact) return false;
    fromLittleEndianPicture(img);
    p.Picture = img;
    return true;
}

// A block whose stream is made of runs as the save writes them (each run
// deflated alone, all but the last ended with a sync flush), inflated one run
// per task side by side.
struct RunSplit {
    size_t Payload = 0;
    std::vector<Run> Out;        // where each run's words go in the picture
    std::vector<size_t> InBegin; // where each run's data starts in the block; one more: the Adler-32's place
    std::vector<uLong> Adler;    // of each run's words, once inflated
    unsigned char* Words = nullptr;
    QImage Picture;
    std::atomic<size_t> Left{0}; // runs not yet done
    std::atomic<bool> Ok{true};
};

// Blocks from this size on give the input of each run back once it is
// inflated, as the one-stream inflate does; smaller ones are freed whole
// after (giving pages back costs every thread of the process a pause).
constexpr size_t kReleaseRunsFrom = size_t(4) << 20;

// The runs of a payload's stream when it is made the way the save makes it:
// a zlib header without a preset dictionary, then exactly one sync flush end
// (00 00 FF FF) after each run of scan lines but the last. None when not (a
// picture of one run, a stream written by other means, or bytes that only
// look like it: each run is checked again as it is inflated, and the whole by
// the stream's Adler-32).
std::unique_ptr<RunSplit> planRuns(const PendingPayload& p) {
    const size_t u = size_t(std::max(0, p.Width)) * size_t(std::max(0, p.Height)) * 4;
    const PayloadBytes& block = p.Block;
    if (u <= kRunBytes || block.size() < 4 + 2 + 4) return nullptr; // one run at most
    const std::vector<Run> runs = splitRuns(u, size_t(std::max(0, p.Width)) * 4);
    if (runs.size() < 2) return nullptr;
    const unsigned char* b = block.data();
    const unsigned cmf = b[4], flg = b[5];
    if ((cmf & 0x0F) != Z_DEFLATED || (cmf >> 4) > 7 || (cmf * 256 + flg) % 31 != 0 || (flg & 0x20) != 0)
        return nullptr;
    static const unsigned char kSyncEnd[4] = {0x00, 0x00, 0xFF, 0xFF};
    std::vector<size_t> starts{6};
    const unsigned char* const end = b + block.size() - 4; // the Adler-32 follows the data
    for (const unsigned char* at = b + 6; end - at >= 4;) {
        const auto* hit = static_cast<const unsigned char*>(std::memchr(at, 0x00, size_t(end - at) - 3));
        if (!hit) break;
        if (std::memcmp(hit, kSyncEnd, sizeof kSyncEnd) != 0) {
            at = hit + 1;
            continue;
        }
        if (starts.size() == runs.size()) return nullptr; // more ends than runs
        at = hit + sizeof kSyncEnd;
        starts.push_back(size_t(at - b));
    }
    if (starts.size() != runs.size()) return nullptr;
    starts.push_back(block.size() - 4);
    auto split = std::make_unique<RunSplit>();
    split->Out = runs;
    split->InBegin = std::move(starts);
    split->Adler.assign(runs.size(), 1);
    split->Left = runs.size();
    return split;
}

// Inflates run k of a split block into its place in the picture: raw data
// that must give exactly the run's words and end exactly where the next run
// starts, on the empty stored block of a sync flush (the last run: on the
// stream's final block, just before the Adler-32).
bool inflateRun(const PayloadBytes& block, RunSplit& split, size_t k) {
    const bool last = k + 1 == split.Out.size();
    const size_t len = split.Out[k].End - split.Out[k].Begin;
    unsigned char* const out = split.Words + split.Out[k].Begin;
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(block.data() + split.InBegin[k]);
    z.avail_in = uInt(split.InBegin[k + 1] - split.InBegin[k]);
    z.next_out = out;
    z.avail_out = uInt(len);
    const int rc = inflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    // Between blocks, no bit left over and not the final block: data_type 128.
    const bool ended = last ? rc == Z_STREAM_END : (rc == Z_OK || rc == Z_BUF_ERROR) && z.data_type == 128;
    const bool ok = ended && z.avail_in == 0 && z.avail_out == 0;
    inflateEnd(&z);
    if (ok) split.Adler[k] = adler32_z(1, out, len);
    return ok;
}

// Whether the runs inflated are the stream's data: their Adler-32s joined
// against the one stored after the stream.
bool runsMatchStream(const PayloadBytes& block, const RunSplit& split) {
    uLong adler = 1;
    for (size_t k = 0; k < split.Out.size(); ++k)
        adler = adler32_combine(adler, split.Adler[k], z_off_t(split.Out[k].End - split.Out[k].Begin));
    return quint32(adler) == qFromBigEndian<quint32>(block.data() + block.size() - 4);
}

} // namespace

struct PayloadInflater::State {
    explicit State(size_t capacity) : Capacity(capacity), Payloads(new PendingPayload[capacity]) {}

    // Takes tasks until Finish (or the destructor) says no more payloads come
    // and none is left: first the runs of a payload inflated in runs, then
    // the payloads handed over, in order.
    void Work() {
        for (;;) {
            RunSplit* split = nullptr;
            size_t k = 0;
            {
                std::unique_lock<std::mutex> hold(Lock);
                More.wait(hold, [&] { return !Runs.empty() || Taken < Added || Closed; });
                if (!Runs.empty()) {
                    split = Runs.front().first;
                    k = Runs.front().second;
                    Runs.pop_front();
                } else if (Taken < Added) {
                    k = Taken++;
                } else {
                    return;
                }
            }
            if (split)
                runTask(*split, k);
            else
                payloadTask(k);
        }
    }

    // A payload: inflated in runs side by side where its stream is made of
    // runs (the first run here, the others handed to the helpers), else
    // inflated whole here.
    void payloadTask(size_t i) {
        PendingPayload& p = Payloads[i];
        if (!Ok.load()) {
            PayloadBytes().swap(p.Block);
            return;
        }
        std::unique_ptr<RunSplit> split = Threads > 1 ? planRuns(p) : nullptr;
        if (!split) {
            if (!inflatePending(p)) Ok = false;
            return;
        }
        split->Payload = i;
        split->Picture = QImage(p.Width, p.Height, QImage::Format_RGB32);
        if (split->Picture.isNull()) {
            PayloadBytes().swap(p.Block);
            Ok = false;
            return;
        }
        split->Words = split->Picture.bits();
        RunSplit& s = *split;
        const size_t runs = s.Out.size();
        {
            std::lock_guard<std::mutex> hold(Lock);
            Splits.push_back(std::move(split));
            for (size_t k = 1; k < runs; ++k) Runs.emplace_back(&s, k);
        }
        More.notify_all();
        addHelpers(std::min(Threads - 1, runs - 1));
        runTask(s, 0);
    }

    // One run of a payload inflated in runs; the last run to end checks the
    // whole against the stream's Adler-32 and gives the payload its picture.
    void runTask(RunSplit& s, size_t k) {
        PendingPayload& p = Payloads[s.Payload];
        if (!Ok.load() || !s.Ok.load() || !inflateRun(p.Block, s, k))
            s.Ok = false;
        else if (p.Block.size() >= kReleaseRunsFrom)
            releaseBlockPart(p.Block, s.InBegin[k], s.InBegin[k + 1]);
        if (s.Left.fetch_sub(1) != 1) return;
        const bool good = s.Ok.load() && runsMatchStream(p.Block, s);
        PayloadBytes().swap(p.Block);
        if (good) {
            fromLittleEndianPicture(s.Picture);
            p.Picture = s.Picture;
        } else {
            Ok = false;
        }
        s.Picture = QImage();
    }

    // At least `count` helpers (the calling thread not counted) once any
    // thread asks; fewer when the pool has none free.
    void addHelpers(size_t count) {
        std::lock_guard<std::mutex> hold(HelpersLock);
        if (count <= Started) return;
        Helpers.Add(count - Started);
        Started = count;
    }

    // No more payloads come; with `skip`, the tasks not yet begun stay undone.
    void Close(bool skip) {
        {
            std::lock_guard<std::mutex> hold(Lock);
            Closed = true;
            if (skip) {
                Taken = Added;
                Runs.clear();
            }
        }
        More.notify_all();
    }

    const size_t Capacity;
    std::unique_ptr<PendingPayload[]> Payloads; // the first Added are handed over
    const size_t Threads = size_t(std::max(1, helperPool().maxThreadCount()));
    std::mutex Lock;
    std::condition_variable More;
    size_t Added = 0;                              // under Lock
    size_t Taken = 0;                              // under Lock
    bool Closed = false;                           // under Lock
    std::deque<std::pair<RunSplit*, size_t>> Runs; // under Lock: runs waiting for a thread
    std::vector<std::unique_ptr<RunSplit>> Splits; // under Lock: kept until the end
    std::atomic<bool> Ok{true};
    const std::function<void()> Task = [this] { Work(); };
    std::mutex HelpersLock;
    size_t Started = 0; // under HelpersLock
    // Declared last: destroyed (waited for) first.
    HelperGroup Helpers{0, Task};
};

PayloadInflater::PayloadInflater(size_t capacity) : d_(std::make_unique<State>(capacity)) {}

// One helper starts with the first payload (the file's largest, the
// background, comes first) and takes it up at once; where that payload's
// stream is made of runs, more helpers start to inflate them side by side.
// The others start at Finish, once everything is read, so the reading is not
// slowed by a crowd of threads waiting for each next small payload.
void PayloadInflater::handedOver() {
    {
        std::lock_guard<std::mutex> hold(d_->Lock);
        ++d_->Added;
    }
    d_->More.notify_one();
    if (d_->Added == 1 && d_->Threads > 1) d_->addHelpers(1);
}

PayloadInflater::~PayloadInflater() {
    d_->Close(true);
    d_->Helpers.Wait();
}

bool PayloadInflater::ReadNext(QIODevice& s, qint64 maxArea, qint64* area) {
    if (d_->Added >= d_->Capacity) return false; // Added changes on this thread only
    PendingPayload& p = d_->Payloads[d_->Added];
    if (!ReadPendingPayload(s, p, maxArea)) return false;
    if (area) *area = qint64(p.Width) * p.Height;
    handedOver();
    return true;
}

bool PayloadInflater::Add(PendingPayload&& payload) {
    if (d_->Added >= d_->Capacity) return false;
    d_->Payloads[d_->Added] = std::move(payload);
    handedOver();
    return true;
}

bool PayloadInflater::Finish() {
    d_->Close(false);
    if (d_->Added > 1) d_->addHelpers(std::min(d_->Threads, d_->Added) - 1);
    d_->Work();
    d_->Helpers.Wait();
    return d_->Ok;
}

size_t PayloadInflater::Count() const {
    return d_->Added;
}

PendingPayload& PayloadInflater::operator[](size_t i) {
    return d_->Payloads[i];
}

bool InflatePendingPayloads(std::vector<PendingPayload>& payloads) {
    if (payloads.empty()) return true;
    // The largest first, so no large one is left for the end.
    std::vector<size_t> order(payloads.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return payloads[a].Block.size() > payloads[b].Block.size(); });
    PayloadInflater inflater(payloads.size());
    for (size_t i : order) inflater.Add(std::move(payloads[i]));
    const bool ok = inflater.Finish();
    for (size_t t = 0; t < order.size(); ++t) payloads[order[t]] = std::move(inflater[t]);
    return ok;
}

bool CompressStream(QIODevice& source, QIODevice& dest) {
    if (!source.seek(0)) return false;
    const QByteArray data = source.readAll();
    const QByteArray block = compressBlock(reinterpret_cast<const unsigned char*>(data.constData()),
                                           size_t(data.size()), size_t(data.size()));
    return writeAll(dest, block.constData(), block.size());
}

bool DecompressStream(QIODevice& source, QIODevice& dest) {
    LastPayloadError.clear();
    if (!source.seek(0)) return fail(QStringLiteral("compressed data could not be read"));
    const QByteArray data = source.readAll();
    if (data.size() < 4) return fail(QStringLiteral("compressed data is cut short"));
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    const quint64 u = getLE32(p);
    if (u > quint64(data.size()) * kMaxInflateRatio + 1024) {
        return fail(QStringLiteral("stored size %1 is more than its data can hold").arg(u));
    }
    QByteArray out(qsizetype(u), Qt::Uninitialized);
    if (!inflateExact(p + 4, size_t(data.size()) - 4, reinterpret_cast<unsigned char*>(out.data()),
                      size_t(u))) {
        return false;
    }
    if (!writeAll(dest, out.constData(), out.size()))
        return fail(QStringLiteral("unpacked data could not be written"));
    return true;
}

QByteArray ZipPayload(const QImage& picture) {
    const QImage img = as32(picture);
    std::vector<PixelWord> copy;
    const unsigned char* words = pictureWords(img, copy);
    const size_t size = words ? size_t(img.width()) * size_t(img.height()) * 4 : 0;
    const std::vector<Run> runs = splitRuns(size, size_t(img.width()) * 4);
    const std::vector<RunOut> outs = deflateRuns(words, runs);
    const qint32 w = words ? img.width() : picture.width();
    const qint32 h = words ? img.height() : picture.height();
    return joinPayload(w, h, quint32(size), runs, outs);
}

void ZipPayloadsInOrder(const std::vector<QImage>& pictures,
                        const std::function<void(size_t, const QByteArray&)>& ready) {
    struct Picture {
        QImage Img;
        std::vector<PixelWord> Copy;
        const unsigned char* Words = nullptr;
        size_t Size = 0;
        std::vector<Run> Runs;
        std::vector<RunOut> Outs;
        std::atomic<size_t> Left{0}; // runs still to deflate
    };
    struct Task {
        size_t Pic;
        size_t Run;
    };
    std::vector<Picture> pics(pictures.size());
    std::vector<Task> tasks; // in file order, so the first pictures are done first
    for (size_t i = 0; i < pictures.size(); ++i) {
        Picture& p = pics[i];
        p.Img = as32(pictures[i]);
        p.Words = pictureWords(p.Img, p.Copy);
        p.Size = p.Words ? size_t(p.Img.width()) * size_t(p.Img.height()) * 4 : 0;
        p.Runs = splitRuns(p.Size, size_t(p.Img.width()) * 4);
        p.Outs.resize(p.Runs.size());
        p.Left = p.Runs.size();
        for (size_t r = 0; r < p.Runs.size(); ++r) tasks.push_back({i, r});
    }
    std::atomic<size_t> next{0};
    std::mutex doneLock;
    std::condition_variable doneSignal;
    auto deflateTask = [&](size_t t) {
        Picture& p = pics[tasks[t].Pic];
        const size_t r = tasks[t].Run;
        p.Outs[r] = deflateRun(p.Words, p.Runs[r], r + 1 == p.Runs.size());
        if (--p.Left == 0) {
            std::lock_guard<std::mutex> hold(doneLock);
            doneSignal.notify_one();
        }
    };
    auto work = [&] {
        for (size_t t = next++; t < tasks.size(); t = next++) deflateTask(t);
    };
    // Hands out the pictures done so far in order (with `wait`, all of them,
    // waiting for the helpers' last runs).
    size_t handed = 0;
    auto handOut = [&](bool wait) {
        for (; handed < pics.size(); ++handed) {
            Picture& p = pics[handed];
            if (p.Left.load() != 0) {
                if (!wait) return;
                // Runs no helper has taken are deflated here: a helper the
                // pool took may never run.
                while (p.Left.load() != 0) {
                    const size_t t = next++;
                    if (t >= tasks.size()) break;
                    deflateTask(t);
                }
                std::unique_lock<std::mutex> hold(doneLock);
                doneSignal.wait(hold, [&] { return p.Left.load() == 0; });
            }
            for (const RunOut& o : p.Outs) {
                if (!o.Ok) throw std::runtime_error("Picture compression failed.");
            }
            const qint32 w = p.Words ? p.Img.width() : pictures[handed].width();
            const qint32 h = p.Words ? p.Img.height() : pictures[handed].height();
            ready(handed, joinPayload(w, h, quint32(p.Size), p.Runs, p.Outs));
            p.Outs.clear(); // its memory is no longer needed
        }
    };
    // Helpers, one per usable CPU, deflate the runs; this thread hands the
    // finished pictures out in order meanwhile, so writing (which mostly
    // waits for the system) overlaps compressing. On one CPU a helper would
    // only take turns with this thread: it deflates the runs itself and
    // hands out the pictures done between them.
    struct StopTasks {
        std::atomic<size_t>& next;
        size_t count;
        ~StopTasks() { next = count; } // an early way out leaves the remaining tasks undone
    };
    const std::function<void()> task = work;
    const int usable = std::max(1, helperPool().maxThreadCount());
    HelperGroup helpers(usable > 1 ? std::min<size_t>(size_t(usable), tasks.size()) : 0, task);
    const StopTasks stop{next, tasks.size()}; // destroyed before the helpers are waited for
    if (!helpers.started()) {
        for (size_t t = next++; t < tasks.size(); t = next++) {
            deflateTask(t);
            handOut(false);
        }
    }
    handOut(true);
}

std::vector<QByteArray> ZipPayloads(const std::vector<QImage>& pictures) {
    std::vector<QByteArray> payloads(pictures.size());
    ZipPayloadsInOrder(pictures, [&](size_t i, const QByteArray& payload) { payloads[i] = payload; });
    return payloads;
}

void SetHelperStarterForTesting(bool (*start)(QThreadPool&, QRunnable*)) {
    static bool (*const pool)(QThreadPool&, QRunnable*) = g_startHelper;
    g_startHelper = start ? start : pool;
}

} // namespace BmpArrays
