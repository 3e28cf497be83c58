// Bitmap arrays: a picture held twice, as a grid of 32-bit pixel words
// addressed by column and row and as the bitmap (QImage, 32 bits per pixel)
// that mirrors it, plus the pixel payloads of picture records, raw or as one
// zlib stream at level 9. The readers take sizes from other people's files,
// so every size is checked before anything is allocated: a damaged payload
// yields false and a description in LastPayloadError, never a crash or a huge
// allocation. Pixel words keep blue in the low byte (B, G, R, x in memory and
// in files), the byte order of QImage::Format_RGB32 scan lines; the fourth
// byte is carried through untouched.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>
#include <utility>

class QIODevice;
class QRunnable;
class QThreadPool;

namespace BmpArrays {

// A pixel as a 32-bit scan line holds it: B, G, R, x from the low byte. Not a
// colour value (those keep red in the low byte).
using PixelWord = quint32;

// The grid: addressed as (column, row) but stored row by row, so a whole scan
// line is one contiguous run of Cols() words.
class PixelGrid {
public:
    // Resizes to cols x rows words, all 0 (negative sizes count as 0).
    void SetSize(qint32 cols, qint32 rows);
    qint32 Cols() const { return cols_; }
    qint32 Rows() const { return rows_; }
    PixelWord& operator()(qint32 x, qint32 y) { return words_[size_t(y) * size_t(cols_) + size_t(x)]; }
    PixelWord operator()(qint32 x, qint32 y) const { return words_[size_t(y) * size_t(cols_) + size_t(x)]; }
    PixelWord* Row(qint32 y) { return words_.data() + size_t(y) * size_t(cols_); }
    const PixelWord* Row(qint32 y) const { return words_.data() + size_t(y) * size_t(cols_); }
    // Takes cols x rows words (row by row) by swapping storage with `words`,
    // which gets the old storage back for reuse.
    void Adopt(std::vector<PixelWord>& words, qint32 cols, qint32 rows);
    // Hands the words over (row by row) and leaves the grid 0 x 0.
    std::vector<PixelWord> Release();

private:
    std::vector<PixelWord> words_;
    qint32 cols_ = 0;
    qint32 rows_ = 0;
};

struct BmpArray {
    PixelGrid Pixels;  // column, row
    qint32 Width = 0;  // columns of picture data
    qint32 Height = 0; // rows of picture data
    QImage Bitmap;     // the mirrored picture, Format_RGB32
};

// Largest width or height a payload reader accepts. The editor never makes a
// picture near it (menus are at most 1024 x 768 by hand and about 1700 x 1200
// when sized automatically), so a larger one can only come from a damaged or
// hostile file asking for gigabytes from a few compressed bytes.
inline constexpr qint32 kMaxSide = 4096;
// Most pixels that all pictures of one file may hold together (64
// megapixels: four pictures of the largest side).
inline constexpr qint64 kMaxFileArea = qint64(64) * 1024 * 1024;

// Why the last payload reader returned false (empty after a success).
inline QString LastPayloadError;

// Creates A's bitmap. When Width > 0 it gets Width x Height pixels of mid
// grey (808080) and the grid exactly Width x Height words; otherwise the
// bitmap is empty.
void InitBmpArray(BmpArray& a);

// Builds A's bitmap from the grid: Width x Height pixels, each (x, y) from
// grid word (x, y). Grid words outside the grid read as 0.
void BmpArrayToBitmap(BmpArray& a);

// The same pixels as BmpArrayToBitmap gives, without a copy: the bitmap takes
// over the grid's words, which must be exactly Width x Height (as the payload
// readers leave them; otherwise they are copied). The grid is left 0 x 0 and
// A's bitmap null, so the array holds no picture afterwards.
QImage TakeBitmap(BmpArray& a);

// Frees the payload readers' work buffers (they grow to the largest picture
// read and are otherwise kept for the next one).
void ReleaseWorkBuffers();

// Fills the grid from A's bitmap (converted to 32 bits per pixel when it is
// another depth): Width and Height become the bitmap's size and the grid gets
// one spare column and row (Width + 1 by Height + 1, spare words 0).
void BitmapToBmpArray(BmpArray& a);

// Raw payload: W, H, then W x H words, rows from the top. False when the
// stream refused a write.
bool BitmapBinaryWrite(QIODevice& s, const BmpArray& a);
// Reads a raw payload into the grid (exactly W x H) with Width and Height. A
// size out of range (a side above kMaxSide or more than maxArea pixels) or
// more words than the stream holds: false, LastPayloadError set, the array
// unchanged.
bool BitmapBinaryRead(QIODevice& s, BmpArray& a, qint64 maxArea = kMaxFileArea);

// Compressed payload: W, H, block length L, then the block (U = 4 x W x H as
// 32 bits, then one zlib stream at level 9 of the words). Sends the three
// traces "BitmapZipBinaryWrite Called, Reading Width and Height",
// "LWidth: " + W and "LHeight: " + H. False when the stream refused a write.
bool BitmapZipBinaryWrite(QIODevice& s, const BmpArray& a);
// Reads a compressed payload into the grid (exactly W x H). Refused, with
// false and LastPayloadError: W or H negative or above kMaxSide, W x H above
// maxArea, L below 4 or past the end of the stream, U other than 4 x W x H (or
// larger than deflate can produce from L bytes), a zlib stream that is
// damaged, ends early, yields a byte count other than U or does not reach its
// own end. The array is then unchanged. Whenever L fits in the stream the
// whole block is consumed, refused or not, so the stream stands just behind
// the payload and the next record can still be read; only a head cut short
// or an L that does not fit leaves it inside the payload.
bool BitmapZipBinaryRead(QIODevice& s, BmpArray& a, qint64 maxArea = kMaxFileArea);
// The same payload inflated straight into a new Format_RGB32 picture (null for
// 0 x 0), which replaces `picture`: the picture BitmapZipBinaryRead and
// BmpArrayToBitmap give, without the grid in between. Refused in the same
// cases and with the same stream position; `picture` is then unchanged.
bool BitmapZipBinaryReadImage(QIODevice& s, QImage& picture, qint64 maxArea = kMaxFileArea);

// Bytes that a resize leaves as they are, not zeroed: a payload's block is
// read over at once, so zeroing it first would only cost time.
template <class T> struct UnzeroedAllocator : std::allocator<T> {
    UnzeroedAllocator() = default;
    template <class U> UnzeroedAllocator(const UnzeroedAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using PayloadBytes = std::vector<unsigned char, UnzeroedAllocator<unsigned char>>;

// A compressed payload read and checked, not yet inflated.
struct PendingPayload {
    qint32 Width = 0, Height = 0;
    PayloadBytes Block; // U, then the zlib stream
    QImage Picture;                   // the picture, once inflated
};
// Reads a compressed payload's head and block as BitmapZipBinaryRead does,
// with the same refusals (false, LastPayloadError) and the same stream
// position afterwards, but does not inflate it.
bool ReadPendingPayload(QIODevice& s, PendingPayload& p, qint64 maxArea = kMaxFileArea);
// Inflates the payloads side by side, each into a new Format_RGB32 picture
// (null for 0 x 0): the pictures BitmapZipBinaryReadImage gives. Each block
// is given back while it is inflated and emptied after it, so only the
// pictures stay (a failed call leaves no block to read again). True when
// every stream held exactly its stored bytes; false says only that one did
// not (LastPayloadError is not touched: reading them one by one gives the
// reasons).
bool InflatePendingPayloads(std::vector<PendingPayload>& payloads);
// Compressed payloads inflated side by side while the caller still reads the
// ones behind them: one helper thread takes up the first payload handed over
// (a menu file's largest, the background) at once and goes on with the next
// ones; a stream made of runs as the save writes them is inflated a run per
// helper, more helpers starting for it; at Finish the other helpers (one
// thread per usable CPU in all, the caller's included) start and the calling
// thread joins in. The pictures and
// the blocks' memory go as in InflatePendingPayloads.
class PayloadInflater {
public:
    // Room for `capacity` payloads.
    explicit PayloadInflater(size_t capacity);
    // Leaves the payloads not yet begun undone and waits for the helpers.
    ~PayloadInflater();
    PayloadInflater(const PayloadInflater&) = delete;
    PayloadInflater& operator=(const PayloadInflater&) = delete;
    // Reads the next payload as ReadPendingPayload does (the same refusals
    // and stream position) and hands it over, its W x H to *area when asked
    // for. False when refused, or when there is no room left.
    bool ReadNext(QIODevice& s, qint64 maxArea = kMaxFileArea, qint64* area = nullptr);
    // Hands over a payload read before; false when there is no room left.
    bool Add(PendingPayload&& payload);
    // Waits for every payload handed over: true when each stream held
    // exactly its stored bytes (LastPayloadError is not touched).
    bool Finish();
    // The payloads handed over, in their order (to be read after Finish).
    size_t Count() const;
    PendingPayload& operator[](size_t i);

private:
    void handedOver();
    struct State;
    std::unique_ptr<State> d_;
};

// Writes the source's size as 32 bits, then the whole source (from its start)
// as one zlib stream at level 9, to dest. False on a write failure.
bool CompressStream(QIODevice& source, QIODevice& dest);
// From the start of source reads U and inflates exactly U bytes from the zlib
// stream behind it into dest at its position. False (LastPayloadError set,
// nothing written) when the stream is damaged, ends early, holds more or
// fewer than U bytes, or U is larger than deflate can produce from the data.
bool DecompressStream(QIODevice& source, QIODevice& dest);

// The compressed payload of one picture (W, H, L, block) as bytes, from the
// picture's 32-bit words. Thread-safe: touches no module state.
QByteArray ZipPayload(const QImage& picture);
// The compressed payloads of many pictures, computed side by side on worker
// threads; element i belongs to pictures[i] and equals ZipPayload of it.
// Large pictures are split into runs of whole scan lines that are deflated
// in parallel and joined into one level-9 zlib stream.
std::vector<QByteArray> ZipPayloads(const std::vector<QImage>& pictures);
// The same, handing each payload to `ready` (on the calling thread, in the
// pictures' order) as soon as it and every one before it are done, so the
// caller can write while later pictures are still being compressed. An
// exception from `ready` stops the workers and passes on.
void ZipPayloadsInOrder(const std::vector<QImage>& pictures,
                        const std::function<void(size_t, const QByteArray&)>& ready);

// Tests only: how helpers are handed to the pool (nullptr: the pool's own
// tryStart). A starter that says yes and never runs the task stands for a
// thread that could not be created.
void SetHelperStarterForTesting(bool (*start)(QThreadPool&, QRunnable*));

} // namespace BmpArrays
