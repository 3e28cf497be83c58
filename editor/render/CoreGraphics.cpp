// The editor's pixel operations on 32-bit scan lines. Each loop takes one row
// pointer per scan line and settles per row (or per rectangle) which parts of
// the row can be read, so the per-pixel work is arithmetic only. The floating
// types are chosen to reproduce the stored pictures bit for bit: scale factors
// and the blend sum in extended precision (long double on x87), the area
// average in double, with fused multiply-add switched off by the build.
#include "editor/render/CoreGraphics.h"
#include "menudoc/UsableCpus.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>

namespace CoreGraphics {

namespace {

constexpr quint32 kColourBits = 0x00FFFFFFu;

bool IsWords32(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

// The picture as raw pixel words: itself (shared) when it already has them,
// else converted. Callers keep the result alive while they hold row pointers.
QImage Words32(const QImage& image) {
    if (image.isNull() || IsWords32(image.format())) return image;
    return image.convertToFormat(QImage::Format_RGB32);
}

// A picture that the operations write becomes Format_RGB32 with its words
// unchanged (the other 32-bit layouts are the same words).
void MakeRGB32(QImage& image) {
    if (image.isNull() || image.format() == QImage::Format_RGB32) return;
    if (IsWords32(image.format()))
        image.reinterpretAsFormat(QImage::Format_RGB32);
    else
        image = image.convertToFormat(QImage::Format_RGB32);
}

// Gives target the size and Format_RGB32, reusing its memory when it already
// has both; a size below 1 leaves it empty.
void PrepareTarget(QImage& target, int width, int height) {
    if (width < 1 || height < 1) {
        target = QImage();
        return;
    }
    if (target.width() != width || target.height() != height || target.format() != QImage::Format_RGB32)
        target = QImage(width, height, QImage::Format_RGB32);
}

quint32* Row(QImage& image, int y) {
    return reinterpret_cast<quint32*>(image.scanLine(y));
}
const quint32* Row(const QImage& image, int y) {
    return reinterpret_cast<const quint32*>(image.constScanLine(y));
}

// Black with the top byte 0 (QImage::fill would set the top byte of RGB32).
void FillBlack(QImage& image) {
    for (int y = 0; y < image.height(); ++y) std::fill_n(Row(image, y), image.width(), 0u);
}

// A copy of a 32-bit picture as Format_RGB32, words unchanged.
QImage CopyAsRGB32(const QImage& words) {
    if (words.format() == QImage::Format_RGB32) return words;
    QImage copy = words.copy();
    copy.reinterpretAsFormat(QImage::Format_RGB32);
    return copy;
}

// fx = 1 / (NewSize / SourceSize): both divisions in extended precision, the
// result rounded to a double. 100 -> 300 gives the double just below 1/3.
double ScaleFactor(int newSize, int sourceSize) {
    const long double ratio = static_cast<long double>(newSize) / static_cast<long double>(sourceSize);
    const long double reciprocal = 1.0L / ratio;
    return static_cast<double>(reciprocal);
}

// Which picture ResizeCache was made from. QImage's cache
// key changes with every non-const access, so a key that still matches means
// the same pixels.
struct SourceIdentity {
    bool Valid = false;
    qint64 Key = 0;
    int Width = 0, Height = 0;
    bool Matches(const QImage& source) const {
        return Valid && Key == source.cacheKey() && Width == source.width() && Height == source.height();
    }
    void Set(const QImage& source) {
        Valid = true;
        Key = source.cacheKey();
        Width = source.width();
        Height = source.height();
    }
};
SourceIdentity CacheSource;

// The source span of every target column (or row) of the area average: the
// indices i visited in order and their weights. Target index t covers
// (t - 1) f .. t f, clamped to the source, and the walk stops after the first
// i that is not below the span's end.
struct Span {
    int First = 0; // into Spans::Index / Weight
    int Count = 0;
};
struct Spans {
    std::vector<Span> Of;
    std::vector<int> Index;
    std::vector<double> Weight;

    void Build(int targetSize, int sourceSize, double f) {
        Of.resize(targetSize);
        Index.clear();
        Weight.clear();
        for (int t = 0; t < targetSize; ++t) {
            double lo = static_cast<double>(t - 1) * f;
            double hi = static_cast<double>(t) * f;
            if (lo < 0) lo = 0;
            if (hi > sourceSize - 1) hi = sourceSize - 1;
            Span span{static_cast<int>(Index.size()), 0};
            for (int i = static_cast<int>(lo); i < sourceSize; ++i) {
                double w = 1;
                if (i < lo) w = 1 - (lo - i);
                if (i > hi) w = 1 - (i - hi);
                Index.push_back(i);
                Weight.push_back(w);
                ++span.Count;
                if (!(i < hi)) break;
            }
            Of[t] = span;
        }
    }
};

quint8 AverageByte(double sum, double total) {
    if (!(total > 0)) return 0;
    double v = sum / total;
    if (v > 255) v = 255;
    if (v < 0) v = 0;
    return static_cast<quint8>(v);
}

// Two doubles side by side: the running total and the three channel sums of
// one pixel advance as two such pairs. Each lane is one IEEE multiply and one
// add, as the scalar sums are (1 * w is w exactly), so the pairs give the same
// bits in fewer instructions.
typedef double DoublePair __attribute__((vector_size(16)));

struct ByteDoubles {
    std::array<double, 256> Of{};
    ByteDoubles() {
        for (int i = 0; i < 256; ++i) Of[size_t(i)] = i;
    }
};
const ByteDoubles kByte;

// Target rows [y0, y1) of the area average, read straight from the source
// words. For each pixel the samples are summed column span outermost and,
// within a column, row by row: the order the stored pictures were made in.
void AverageRows(const QImage& src, uchar* target, qsizetype targetLine, int nw, const Spans& cols,
                 const Spans& rows, int y0, int y1) {
    std::vector<const quint32*> rowWords;
    for (int y = y0; y < y1; ++y) {
        const Span rs = rows.Of[size_t(y)];
        const double* rowWeight = rows.Weight.data() + rs.First;
        rowWords.resize(size_t(rs.Count));
        for (int c = 0; c < rs.Count; ++c) rowWords[size_t(c)] = Row(src, rows.Index[size_t(rs.First + c)]);
        auto* d = reinterpret_cast<quint32*>(target + targetLine * y);
        for (int x = 0; x < nw; ++x) {
            const Span cs = cols.Of[size_t(x)];
            DoublePair totalRed = {0, 0}, greenBlue = {0, 0};
            for (int a = 0; a < cs.Count; ++a) {
                const double wx = cols.Weight[size_t(cs.First + a)];
                const int column = cols.Index[size_t(cs.First + a)];
                for (int c = 0; c < rs.Count; ++c) {
                    const double w = wx * rowWeight[c];
                    const quint32 p = rowWords[size_t(c)][column];
                    const DoublePair weight = {w, w};
                    const DoublePair tr = {1.0, kByte.Of[(p >> 16) & 0xFFu]};
                    const DoublePair gb = {kByte.Of[(p >> 8) & 0xFFu], kByte.Of[p & 0xFFu]};
                    totalRed += tr * weight;
                    greenBlue += gb * weight;
                }
            }
            const double total = totalRed[0];
            d[x] = (quint32(AverageByte(totalRed[1], total)) << 16) |
                   (quint32(AverageByte(greenBlue[0], total)) << 8) |
                   quint32(AverageByte(greenBlue[1], total));
        }
    }
}


// Per mask byte m: a = m / 255 rounded to a double, and 1 - a (exact in
// extended precision).
struct BlendWeights {
    std::array<long double, 256> A{}, OneMinusA{};
    BlendWeights() {
        for (int m = 0; m < 256; ++m) {
            const double a = static_cast<double>(m) / 255.0;
            A[m] = a;
            OneMinusA[m] = 1.0L - static_cast<long double>(a);
        }
    }
};
const BlendWeights kBlend;

inline quint32 BlendChannel(quint32 back, quint32 fore, int m, int shift) {
    const long double b = static_cast<long double>((back >> shift) & 0xFFu);
    const long double f = static_cast<long double>((fore >> shift) & 0xFFu);
    const long double sum = kBlend.OneMinusA[m] * b + f * kBlend.A[m];
    double v = static_cast<double>(sum);
    if (v > 255) v = 255;
    if (v < 0) v = 0;
    return static_cast<quint32>(v) << shift;
}

inline quint32 BlendWord(quint32 back, quint32 fore, int m) {
    if (m == 0) return back & kColourBits;
    if (m == 255) return fore & kColourBits;
    return BlendChannel(back, fore, m, 16) | BlendChannel(back, fore, m, 8) | BlendChannel(back, fore, m, 0);
}

// One axis of a stretching copy, clipped: destination steps k in
// [KFirst, KEnd) land inside the destination and read inside the source.
struct AxisMap {
    qint64 KFirst = 0, KEnd = 0;
    qint64 DestStart = 0, SourceStart = 0;
    int DestStep = 1, SourceStep = 1;
    qint64 N = 0, M = 0;

    qint64 Dest(qint64 k) const { return DestStart + k * DestStep; }
    qint64 Source(qint64 k) const {
        const __int128 s = (static_cast<__int128>(2 * k + 1) * M) / (2 * static_cast<__int128>(N));
        return SourceStart + static_cast<qint64>(s) * SourceStep;
    }
};

// Steps whose destination lies in [0, destSize) and whose source lies in
// [0, sourceSize). Both positions are monotone in k, so the valid steps form
// one interval.
bool BuildAxis(AxisMap& a, int destFrom, int destTo, int sourceFrom, int sourceTo, int destSize,
               int sourceSize) {
    a.DestStart = destFrom;
    a.SourceStart = sourceFrom;
    a.DestStep = destTo >= destFrom ? 1 : -1;
    a.SourceStep = sourceTo >= sourceFrom ? 1 : -1;
    a.N = std::abs(static_cast<qint64>(destTo) - destFrom);
    a.M = std::abs(static_cast<qint64>(sourceTo) - sourceFrom);
    if (a.N == 0 || a.M == 0 || destSize < 1 || sourceSize < 1) return false;
    // Destination clip.
    qint64 lo, hi;
    if (a.DestStep > 0) {
        lo = std::max<qint64>(0, -a.DestStart);
        hi = std::min<qint64>(a.N, destSize - a.DestStart);
    } else {
        lo = std::max<qint64>(0, a.DestStart - destSize + 1);
        hi = std::min<qint64>(a.N, a.DestStart + 1);
    }
    if (lo >= hi) return false;
    // Source clip: move the ends inward while they read outside the source.
    auto inside = [&](qint64 k) {
        const qint64 s = a.Source(k);
        return s >= 0 && s < sourceSize;
    };
    // The valid steps are an interval; find its ends by binary search around
    // any valid step, falling back to a scan when the source lies wholly off.
    auto firstInside = [&]() -> qint64 {
        // Source positions are monotone: find where they enter [0, sourceSize).
        const bool rising = a.SourceStep > 0;
        qint64 l = lo, h = hi; // first k with s >= 0 (rising) or s < sourceSize (falling)
        while (l < h) {
            const qint64 mid = l + (h - l) / 2;
            const qint64 s = a.Source(mid);
            if (rising ? s >= 0 : s < sourceSize)
                h = mid;
            else
                l = mid + 1;
        }
        return l;
    };
    auto endInside = [&](qint64 from) -> qint64 {
        const bool rising = a.SourceStep > 0;
        qint64 l = from, h = hi; // first k with s >= sourceSize (rising) or s < 0 (falling)
        while (l < h) {
            const qint64 mid = l + (h - l) / 2;
            const qint64 s = a.Source(mid);
            if (rising ? s >= sourceSize : s < 0)
                h = mid;
            else
                l = mid + 1;
        }
        return l;
    };
    const qint64 first = firstInside();
    if (first >= hi || !inside(first)) return false;
    const qint64 end = endInside(first);
    a.KFirst = first;
    a.KEnd = end;
    return a.KFirst < a.KEnd;
}

} // namespace

void ForRowBands(int rows, qint64 workPerRow, const std::function<void(int, int)>& body) {
    constexpr qint64 kWorkPerThread = 1 << 16; // samples below which a thread is not worth starting
    const qint64 work = std::max<qint64>(1, workPerRow) * rows;
    const int threads = static_cast<int>(
        std::clamp<qint64>(work / kWorkPerThread, 1, Cpus::Usable()));
    if (threads <= 1) {
        body(0, rows);
        return;
    }
    const int band = std::max(1, rows / (threads * 8));
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int y0 = next.fetch_add(band); y0 < rows; y0 = next.fetch_add(band))
            body(y0, std::min(rows, y0 + band));
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i) {
        try {
            helpers.emplace_back(worker);
        } catch (const std::system_error&) {
            break; // the threads already started and this one share the rows
        }
    }
    worker();
    for (std::thread& t : helpers) t.join();
}

void ResetResizeCache() {
    ResizeCache = QImage();
    ResizeCacheWidth = 0;
    ResizeCacheHeight = 0;
    ResizeCacheDirty = 0;
    CacheSource = SourceIdentity{};
}

void GrayscaleBitmap(QImage& Bitmap) {
    MakeRGB32(Bitmap);
    const int w = Bitmap.width(), h = Bitmap.height();
    for (int y = 0; y < h; ++y) {
        quint32* row = Row(Bitmap, y);
        for (int x = 0; x < w; ++x) {
            const quint32 p = row[x];
            const quint32 g = (3 * (p & 0xFFu) + 6 * ((p >> 8) & 0xFFu) + ((p >> 16) & 0xFFu)) / 10;
            row[x] = g * 65793u;
        }
    }
}

void ResizeBitmap(const QImage& Source, QImage& Target, int NewWidth, int NewHeight, bool Reload) {
    Q_UNUSED(Reload);
    const QImage src = Words32(Source); // held before Target changes, in case they are one picture
    PrepareTarget(Target, NewWidth, NewHeight);
    if (Target.isNull()) return;
    const int sw = src.width(), sh = src.height();
    if (sw < 1 || sh < 1) {
        FillBlack(Target);
        return;
    }
    const long double fx = ScaleFactor(NewWidth, sw);
    const long double fy = ScaleFactor(NewHeight, sh);
    std::vector<int> cols(NewWidth);
    for (int x = 0; x < NewWidth; ++x)
        cols[x] = std::min(sw - 1, static_cast<int>(static_cast<long double>(x) * fx));
    for (int y = 0; y < NewHeight; ++y) {
        const quint32* s = Row(src, std::min(sh - 1, static_cast<int>(static_cast<long double>(y) * fy)));
        quint32* d = Row(Target, y);
        for (int x = 0; x < NewWidth; ++x) d[x] = s[cols[x]] & kColourBits;
    }
}

void SmoothResize(const QImage& Source, QImage& Target, int NewWidth, int NewHeight, bool Reload) {
    if (NewWidth < 1 || NewHeight < 1) {
        Target = QImage();
        return;
    }
    const QImage src = Words32(Source);
    const int sw = src.width(), sh = src.height();
    if (sw < 1 || sh < 1) {
        PrepareTarget(Target, NewWidth, NewHeight);
        if (!Target.isNull()) FillBlack(Target);
        return;
    }
    // Cache hit.
    if (ResizeCacheDirty == 0 && !Reload && NewWidth == ResizeCacheWidth && NewHeight == ResizeCacheHeight &&
        !ResizeCache.isNull() && CacheSource.Matches(Source)) {
        Target = ResizeCache;
        return;
    }
    const double fx = ScaleFactor(NewWidth, sw);
    const double fy = ScaleFactor(NewHeight, sh);
    // The copy case: not cached, the flag untouched.
    if (fx == 1.0 && fy == 1.0) {
        Target = CopyAsRGB32(src);
        return;
    }
    PrepareTarget(Target, NewWidth, NewHeight);
    if (Target.isNull()) return;
    // The area average, every intermediate a double.
    Spans columns, rows;
    columns.Build(NewWidth, sw, fx);
    rows.Build(NewHeight, sh, fy);
    const qint64 samplesPerRow = static_cast<qint64>(columns.Index.size()) *
                                 static_cast<qint64>(rows.Index.size() / static_cast<size_t>(NewHeight) + 1);
    // Detached here, once: the workers only write through the pointer.
    uchar* bits = Target.bits();
    const qsizetype line = Target.bytesPerLine();
    ForRowBands(NewHeight, samplesPerRow,
                [&](int y0, int y1) { AverageRows(src, bits, line, NewWidth, columns, rows, y0, y1); });
    // Remember the result.
    ResizeCacheDirty = 0;
    ResizeCache = Target;
    ResizeCacheWidth = NewWidth;
    ResizeCacheHeight = NewHeight;
    CacheSource.Set(Source);
}

void AlphaBlendImage(const QImage& Background, const QImage& Foreground, const QImage& Mask, QImage& Target,
                     int X, int Y) {
    // Inputs are held before Target is written, so Target may be any of them.
    const QImage back = Words32(Background);
    const QImage fore = Words32(Foreground);
    const QImage mask = Words32(Mask);
    MakeRGB32(Target);
    const int w = std::min(fore.width(), Target.width());
    const int h = std::min(fore.height(), Target.height());
    if (w < 1 || h < 1) return;
    const int bw = back.width(), bh = back.height();
    // Columns x whose background column X + x exists: [bx0, bx1).
    const qint64 bx0 = std::clamp<qint64>(-static_cast<qint64>(X), 0, w);
    const qint64 bx1 = std::clamp<qint64>(static_cast<qint64>(bw) - X, bx0, w);
    const int mw = std::min(w, mask.width());
    for (int y = 0; y < h; ++y) {
        const quint32* f = Row(fore, y);
        quint32* d = Row(Target, y);
        const qint64 by = static_cast<qint64>(Y) + y;
        const quint32* b = (by >= 0 && by < bh) ? Row(back, static_cast<int>(by)) : nullptr;
        const quint32* m = y < mask.height() ? Row(mask, y) : nullptr;
        const int masked = m ? mw : 0; // columns [masked, w) have no mask: mask 0
        // Segments of the row by background presence; within each, the mask
        // decides per pixel.
        auto run = [&](int from, int to, const quint32* backRow) {
            const int split = std::clamp(masked, from, to);
            for (int x = from; x < split; ++x)
                d[x] = BlendWord(backRow ? backRow[x + X] : 0u, f[x], int(m[x] & 0xFFu));
            for (int x = split; x < to; ++x) d[x] = backRow ? (backRow[x + X] & kColourBits) : 0u;
        };
        if (!b) {
            run(0, w, nullptr);
            continue;
        }
        run(0, int(bx0), nullptr);
        run(int(bx0), int(bx1), b);
        run(int(bx1), w, nullptr);
    }
}

void StretchCopy(QImage& Dest, const Rect& DestRect, const QImage& Source, const Rect& SourceRect) {
    const QImage src = Words32(Source); // a share that survives Dest detaching when they are one picture
    if (Dest.isNull() || src.isNull()) return;
    if (!IsWords32(Dest.format())) Dest = Dest.convertToFormat(QImage::Format_RGB32);
    AxisMap ax, ay;
    if (!BuildAxis(ax, DestRect.Left, DestRect.Right, SourceRect.Left, SourceRect.Right, Dest.width(),
                   src.width()) ||
        !BuildAxis(ay, DestRect.Top, DestRect.Bottom, SourceRect.Top, SourceRect.Bottom, Dest.height(),
                   src.height()))
        return;
    // Columns once for all rows; an unmirrored 1:1 run is one memcpy per row.
    const int count = static_cast<int>(ax.KEnd - ax.KFirst); // at most Dest's width
    std::vector<int> cols(count);
    for (int k = 0; k < count; ++k) cols[k] = static_cast<int>(ax.Source(ax.KFirst + k));
    const bool straight = ax.N == ax.M && ax.DestStep == ax.SourceStep;
    const int firstDest = static_cast<int>(ax.Dest(ax.KFirst));
    const int leftDest = ax.DestStep > 0 ? firstDest : firstDest - count + 1;
    const int leftSource = ax.DestStep > 0 ? cols.front() : cols.back();
    for (qint64 k = ay.KFirst; k < ay.KEnd; ++k) {
        const quint32* s = Row(src, static_cast<int>(ay.Source(k)));
        quint32* d = Row(Dest, static_cast<int>(ay.Dest(k)));
        if (straight) {
            std::memcpy(d + leftDest, s + leftSource, sizeof(quint32) * static_cast<size_t>(count));
            continue;
        }
        quint32* out = d + firstDest;
        for (int c = 0; c < count; ++c, out += ax.DestStep) *out = s[cols[c]];
    }
}

} // namespace CoreGraphics
