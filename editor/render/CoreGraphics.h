// Pixel operations of the editor on 32-bit pictures: turning a picture grey,
// the two photo scalers (nearest neighbour, and area averaging with a
// one-entry result cache), the blend of a foreground over a background through
// a grey mask, and the one nearest-neighbour stretching copy of a rectangle
// onto a rectangle of another size that every piece copy of the skin renderer
// and of the sample button goes through.
//
// Pictures are QImages whose scan lines hold pixel words (blue in the low
// byte, then green, red, and a top byte that carries no colour), that is
// QImage::Format_RGB32; ARGB32 and ARGB32_Premultiplied pictures are read as
// the same raw words, any other format is converted to Format_RGB32 first.
// Every pixel word the operations compute has the top byte 0, which is what
// the menu file stores; copies (the stretch, the scaler's copy case) keep the
// words as they are. The arithmetic is fixed to the bit: the menu file stores
// what the render leaves, so the same inputs must give the same pixels.
//
// QtGui only. Everything runs on the editor's user-interface thread: the
// unit-level state makes the operations non-reentrant.
#pragma once

#include <QImage>
#include <QtGlobal>
#include <concepts>
#include <functional>
#include <vector>

namespace CoreGraphics {

// A picture rectangle (left, top, right, bottom), right and bottom exclusive.
// A rectangle whose right lies left of its left (or bottom above its top) is
// reversed: it covers the columns right + 1 .. left, walked from left down to
// right + 1, and a copy into or out of it comes out mirrored on that axis.
// Converts implicitly from any rectangle type with the same four members
// (StyleTemplate::Rect among them).
struct Rect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;

    constexpr Rect() = default;
    constexpr Rect(int left, int top, int right, int bottom)
        : Left(left), Top(top), Right(right), Bottom(bottom) {}
    template <class R>
    requires requires(const R& r) {
        { r.Left } -> std::convertible_to<int>;
        { r.Top } -> std::convertible_to<int>;
        { r.Right } -> std::convertible_to<int>;
        { r.Bottom } -> std::convertible_to<int>;
    }
    constexpr Rect(const R& r) : Left(r.Left), Top(r.Top), Right(r.Right), Bottom(r.Bottom) {}

    constexpr bool operator==(const Rect&) const = default;
};

// ---- Unit-level state (alive for the editor's run) -----------------------

// The last result of SmoothResize and its size (0 x 0 at start).
inline QImage ResizeCache;
inline qint32 ResizeCacheWidth = 0;
inline qint32 ResizeCacheHeight = 0;
// Set to 1 by the editor whenever the photo is replaced or the photo scaling
// quality is switched; cleared by SmoothResize when it stores a result. While
// it is 1, SmoothResize never answers from the cache.
inline quint8 ResizeCacheDirty = 0;

// Forgets the cache, its size and the flag, as at start-up (tests, and a
// fresh start of the editor's state).
void ResetResizeCache();

// ---- The four operations -------------------------------------------------

// Turns every pixel of Bitmap grey in place: g = (3 B + 6 G + R) div 10 in
// each colour byte, top byte 0 (the weight 0.3 falls on blue, 0.1 on red). A
// picture of another format becomes Format_RGB32 first. Never fails.
void GrayscaleBitmap(QImage& Bitmap);

// Target := Source scaled to NewWidth x NewHeight by nearest neighbour,
// Format_RGB32: Target(x, y) = Source(Trunc(x fx), Trunc(y fy)) with
// fx = 1 / (NewWidth / SourceWidth) (extended division, rounded to a double)
// and the product taken in extended precision; top bytes 0. Reload is
// ignored (same argument list as SmoothResize); the resize cache is neither
// read nor changed. A size below 1 gives an empty Target; an empty Source a
// black one of the new size.
void ResizeBitmap(const QImage& Source, QImage& Target, int NewWidth, int NewHeight, bool Reload);

// Target := Source scaled to NewWidth x NewHeight by area averaging, in double
// precision, each channel truncated. The average reads Source's own words
// (no copy of the photo is kept) and splits the target rows across worker
// threads; every pixel sums its samples in the same order whatever the split.
// Cache hit: with ResizeCacheDirty 0, Reload false, the size equal to the
// cached size and Source the picture the cache was made from (identity by
// QImage::cacheKey(), so a photo that is only read keeps its identity, and so
// do its shallow copies; any non-const access to it, or a converted copy made
// anew for each call, counts as a new picture), Target becomes a copy of
// ResizeCache and nothing is computed. Same size as Source:
// Target becomes a copy of Source (as Format_RGB32, words unchanged) and the
// cache and flag stay as they were. Otherwise the result is stored in
// ResizeCache and ResizeCacheDirty cleared. A size below 1 gives an empty
// Target and an empty Source a black one; neither touches the cache.
void SmoothResize(const QImage& Source, QImage& Target, int NewWidth, int NewHeight, bool Reload);

// Runs body(y0, y1) over bands of [0, rows) on up to Cpus::Usable() threads,
// the calling thread included, as many as `workPerRow` * rows is worth;
// bands are handed out as threads come free, so a busy CPU holds up no more
// than one band. The photo scaling runs its rows through it.
void ForRowBands(int rows, qint64 workPerRow, const std::function<void(int, int)>& body);

// Target(x, y) := (1 - a) Background(X + x, Y + y) + a Foreground(x, y) for
// every pixel of Foreground, channel by channel, a = m / 255 (a double), m the
// blue byte of Mask(x, y); the sum is taken in extended precision, rounded to
// a double, held to 0..255 and truncated; top byte 0. Mask 0 gives the
// background exactly, 255 the foreground exactly. Target is not resized: the
// caller passes a 32-bit picture at least as large as Foreground; pixels
// outside Target are skipped. Outside the background (a button below a photo
// that is too short) the background counts as black; outside the mask the
// mask counts as 0. Target may be the same picture as any input.
void AlphaBlendImage(const QImage& Background, const QImage& Foreground, const QImage& Mask, QImage& Target,
                     int X, int Y);

// ---- The stretching copy --------------------------------------------------

// Copies SourceRect of Source onto DestRect of Dest, nearest neighbour, each
// axis on its own: destination step k of n (walked from the rectangle's
// first edge) takes source step (2k + 1) m div 2n of m, so equal sizes copy
// 1:1, whole-number enlargements repeat each pixel evenly, and shrinking keeps
// evenly spread pixels. Whole pixel words are copied. A reversed rectangle
// (see Rect) mirrors the copy on its axis; reversing both rectangles does not.
// Destination pixels outside Dest and those whose source pixel lies outside
// Source are left as they are: nothing is read or written out of bounds. An
// empty rectangle copies nothing. Dest keeps its size; a Dest of a format
// other than the 32-bit ones becomes Format_RGB32 first. Source and Dest may
// be the same picture.
void StretchCopy(QImage& Dest, const Rect& DestRect, const QImage& Source, const Rect& SourceRect);

} // namespace CoreGraphics
