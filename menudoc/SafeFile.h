// The one way the programs write a file and the one check before they read
// one.
//
// Writing: the new content goes to a temporary file created beside the target
// (same folder, so the final rename stays on one file system) with
// O_EXCL|O_NOFOLLOW; every write and the close are checked, the data is
// synced, and only then is the temporary renamed over the target's name.
// Whatever stands under that name (a file, a symbolic link, a pipe, a device)
// is replaced as a name and never written through; a folder under the name is
// refused with a message that names it. On any failure the temporary is
// removed and the old file stays exactly as it was, mode included. The
// temporary is locked while it is written and renamed; each begin() removes
// the temporaries of a killed writer (those no running process holds) from
// the target's folder, never those of another writer at work.
//
// Reading: a file is opened without blocking (a named pipe would otherwise
// wait for a writer forever), kept only when fstat on the opened descriptor
// says it is a regular file (never a pipe, a device or a folder), and then
// read normally. Lengths that a file's own bytes claim are checked against
// BytesLeft, the file's length from the position on, and read with
// ReadClaimed, whose memory grows only with the bytes read.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>
#include <sys/types.h>

namespace SafeFile {

// ---- Reading ----

// Opens path for reading into file (which must not be open). False with a
// message naming the file in *error (when given) when it cannot be opened or
// is not a regular file; file is then closed.
bool OpenForReading(QFile& file, const QString& path, QString* error = nullptr);

// The whole file, when it is a regular file of at most maxBytes; otherwise
// nullopt with a message naming the file in *error (when given).
std::optional<QByteArray> ReadWhole(const QString& path, qint64 maxBytes, QString* error = nullptr);

// Bytes from the device's position to its end: for a file, its length less
// the position (holes of a sparse file are part of it: a file is judged by
// its length and content, never by how it is stored); for a sequential
// device, what is available; never negative. Every reader checks a length it
// read from a file against this before reading it.
qint64 BytesLeft(QIODevice& device);

// Reads `size` bytes a file claims into `bytes`, in steps, so memory grows
// only with the bytes really read. False (bytes emptied) when fewer come.
bool ReadClaimed(QIODevice& device, qint64 size, QByteArray& bytes);

// ---- Leftovers ----

// A lock held on a file or folder of this program while it is in use, so a
// later sweep (RemoveUnheld) knows it from one left by a killed process. Let
// go when destroyed. The lock goes with the process, however it ends.
class Hold {
public:
    Hold() = default;
    // Locks what is at path (no symbolic link followed); held() says whether
    // that worked.
    explicit Hold(const QString& path);
    ~Hold();
    Hold(Hold&& other) noexcept;
    Hold& operator=(Hold&& other) noexcept;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Removes the entries of folder whose names match `name` in full, files and
// folders (never through a symbolic link), that no running process holds (a
// Hold, or a Writer's temporary being written). Others are left alone.
void RemoveUnheld(const QString& folder, const QString& namePattern);

// Removes the Writer's temporaries in folder that no running writer holds
// (those of a killed process); every sweep of leftovers goes through here.
void RemoveUnheldTemporaries(const QString& folder);

// ---- Writing ----

// A file being written. Use write() (or any QIODevice writer) and then
// commit(); a Writer destroyed or cancelled without a commit leaves nothing
// behind. The device is unbuffered, so each write's result is final.
class Writer final : public QFile {
public:
    // How the finished file's permissions are chosen.
    enum class Permissions {
        KeepReplaced, // those of the regular file replaced; a new file as any new file of the user
        AsNewFile,    // as any new file of the user (0666 less the umask)
    };

    explicit Writer(const QString& path, Permissions permissions = Permissions::KeepReplaced);
    ~Writer() override;
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Creates the temporary file. False with failure() set when the target's
    // name is a folder or nothing can be created beside it.
    bool begin();
    // The exact permissions the finished file gets (overrides the policy).
    void setFinalMode(mode_t mode) { finalMode_ = mode; }
    // Permissions the finished file gets beyond those of the policy (e.g. write
    // permission for a read-only file the user chose to save anyway).
    void addFinalMode(mode_t bits) { addedMode_ = bits; }
    // Syncs, closes and renames over the target. False with failure() set
    // (the old file untouched) when anything failed since begin().
    bool commit();
    // Drops the temporary file; the target stays as it was.
    void cancel();

    // The target's path.
    const QString& target() const { return path_; }
    // What went wrong, naming the target; empty while nothing has.
    const QString& failure() const { return failure_; }
    bool failed() const { return !failure_.isEmpty(); }

protected:
    qint64 writeData(const char* data, qint64 size) override;

private:
    void fail(const QString& why);
    void releaseLock();
    QString path_;
    QString temporary_;
    Permissions permissions_;
    std::optional<mode_t> finalMode_;
    mode_t addedMode_ = 0;
    std::optional<mode_t> replacedMode_;
    int fd_ = -1;
    int lock_ = -1; // a second descriptor of the temporary: its lock lasts through the rename
    QString failure_;
};

// Writes bytes as the whole file at path through a Writer. False with a
// message naming the file in *error (when given); the old file is kept.
bool WriteWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                Writer::Permissions permissions = Writer::Permissions::KeepReplaced);

} // namespace SafeFile
