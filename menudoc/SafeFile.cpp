#include "menudoc/SafeFile.h"

#include "menudoc/ThreadHandover.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace SafeFile {

namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// The file about to be replaced under `target`, held without being opened
// for reading or writing (a pipe or a device there is not touched), or -1.
int holdReplaced(const QByteArray& target) {
#ifdef O_PATH
    return ::open(target.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
#else
    Q_UNUSED(target);
    return -1;
#endif
}

// Lets go of a replaced file held by holdReplaced on a pool thread: when that
// was its last name, the system frees its blocks then (milliseconds for a
// large file on a disc that trims what is freed), after the save has
// returned rather than inside its rename.
void releaseReplacedLater(int fd) {
    if (fd < 0) return;
    static char handover;
    QS_HANDOVER_RELEASE(&handover);
    QThreadPool* pool = QThreadPool::globalInstance();
    if (!pool || !pool->tryStart([fd] {
            QS_HANDOVER_ACQUIRE(&handover);
            ::close(fd);
        }))
        ::close(fd);
}

// The name pattern of the Writer's temporaries.
const QString kTemporaryPattern = QStringLiteral("\\.qs-[0-9a-f]{16}\\.tmp");

// Whether path names the file or folder open as fd (not replaced since).
bool stillNamed(int fd, const QByteArray& path) {
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

} // namespace

Hold::Hold(const QString& path) {
    fd_ = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

Hold::~Hold() {
    if (fd_ >= 0) ::close(fd_);
}

Hold::Hold(Hold&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Hold& Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void RemoveUnheld(const QString& folder, const QString& namePattern) {
    const QRegularExpression name(QRegularExpression::anchoredPattern(namePattern));
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!name.match(entry).hasMatch()) continue;
        const QByteArray path = native(dir.filePath(entry));
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) continue;
        // The lock is free only when no process holds it (the one that did has ended).
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, path)) {
            if (S_ISDIR(st.st_mode))
                QDir(dir.filePath(entry)).removeRecursively();
            else
                ::unlink(path.constData());
        }
        ::close(fd);
    }
}

void RemoveUnheldTemporaries(const QString& folder) {
    RemoveUnheld(folder, kTemporaryPattern);
}

bool OpenForReading(QFile& file, const QString& path, QString* error) {
    const auto refuse = [&](const QString& why) {
        if (error) *error = QStringLiteral("Cannot read \"%1\": %2").arg(path, why);
        return false;
    };
    const auto notAFile = [&](const struct stat& st) {
        return refuse(S_ISDIR(st.st_mode) ? QStringLiteral("it is a folder.") : QStringLiteral("it is not a file."));
    };
    // What is no file is not even opened: opening a named pipe's reading end
    // lets a writer waiting on it go on, and a device may act on an open.
    struct stat st {};
    if (::stat(native(path).constData(), &st) == 0 && !S_ISREG(st.st_mode)) return notAFile(st);
    // O_NONBLOCK: a pipe put at the name since would otherwise wait for a writer.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return refuse(systemError(errno));
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return refuse(systemError(e));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return notAFile(st);
    }
    // A regular file never blocks; reads are plain from here on.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int e = errno;
        ::close(fd);
        return refuse(systemError(e));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(file.errorString());
    }
    return true;
}

std::optional<QByteArray> ReadWhole(const QString& path, qint64 maxBytes, QString* error) {
    QFile file;
    if (!OpenForReading(file, path, error)) return std::nullopt;
    const qint64 size = file.size();
    if (size > maxBytes) {
        if (error) *error = QStringLiteral("Cannot read \"%1\": the file is too large.").arg(path);
        return std::nullopt;
    }
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(bytes.data() + got, size - got);
        if (n < 0) {
            if (error) *error = QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString());
            return std::nullopt;
        }
        if (n == 0) break; // cut short since it was measured
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

qint64 BytesLeft(QIODevice& device) {
    if (device.isSequential()) return std::max<qint64>(device.bytesAvailable(), 0);
    return std::max<qint64>(device.size() - device.pos(), 0);
}

bool ReadClaimed(QIODevice& device, qint64 size, QByteArray& bytes) {
    constexpr qint64 kStep = qint64(4) << 20;
    bytes.clear();
    if (size < 0 || size > BytesLeft(device)) return false;
    while (bytes.size() < size) {
        const qint64 step = std::min<qint64>(kStep, size - bytes.size());
        const qsizetype had = bytes.size();
        bytes.resize(had + qsizetype(step));
        if (device.read(bytes.data() + had, step) != step) {
            bytes.clear();
            return false;
        }
    }
    return true;
}

Writer::Writer(const QString& path, Permissions permissions) : path_(path), permissions_(permissions) {}

Writer::~Writer() {
    cancel();
}

void Writer::fail(const QString& why) {
    if (failure_.isEmpty()) failure_ = QStringLiteral("Cannot write \"%1\": %2").arg(path_, why);
}

bool Writer::begin() {
    if (fd_ >= 0 || isOpen()) return true;
    const QByteArray target = native(path_);
    struct stat st {};
    if (::lstat(target.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            fail(QStringLiteral("a folder has that name."));
            return false;
        }
        if (S_ISREG(st.st_mode) && permissions_ == Permissions::KeepReplaced)
            replacedMode_ = st.st_mode & 07777;
    }
    // A short name of our own beside the target: the target's own name may
    // already be as long as a name can be.
    const QString folder = QFileInfo(path_).path() + QLatin1Char('/');
    // Private while written when it takes another file's mode at the end;
    // otherwise the mode any new file of the user's gets.
    const mode_t createMode = replacedMode_ || finalMode_ ? 0600 : 0666;
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = folder + QStringLiteral(".qs-%1.tmp")
                                  .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        fd_ = ::open(native(temporary_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     createMode);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            fail(systemError(errno));
            return false;
        }
        // Locked at once, and still ours once locked: a sweep that came
        // between the creation and the lock takes it for a killed writer's
        // (and removes it). A file system without locks has no sweep either.
        if (fd_ >= 0) {
            const bool taken = ::flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            if (taken || !stillNamed(fd_, native(temporary_))) {
                ::close(fd_);
                fd_ = -1;
                if (attempt == 100) {
                    fail(QStringLiteral("no temporary file could be kept beside it."));
                    return false;
                }
            }
        }
    }
    lock_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    RemoveUnheldTemporaries(folder);
    if (!QFile::open(fd_, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
        fail(errorString());
        cancel();
        return false;
    }
    return true;
}

qint64 Writer::writeData(const char* data, qint64 size) {
    if (fd_ < 0) {
        fail(QStringLiteral("the file is not open."));
        return -1;
    }
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fail(n < 0 ? systemError(errno) : QStringLiteral("the disc is full."));
            return -1;
        }
        done += n;
    }
    return done;
}

bool Writer::commit() {
    if (fd_ < 0) {
        fail(QStringLiteral("the file is not open."));
        return false;
    }
    if (failed()) {
        cancel();
        return false;
    }
    std::optional<mode_t> mode = finalMode_ ? finalMode_ : replacedMode_;
    if (addedMode_) {
        struct stat st {};
        if (!mode && ::fstat(fd_, &st) == 0) mode = st.st_mode & 07777;
        if (mode) *mode |= addedMode_;
    }
    if (mode && ::fchmod(fd_, *mode) != 0) fail(systemError(errno));
    if (!failed() && ::fsync(fd_) != 0) fail(systemError(errno));
    QFile::close();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(systemError(errno));
    const QByteArray temporary = native(temporary_);
    const QByteArray target = native(path_);
    const int replaced = failed() ? -1 : holdReplaced(target);
    if (!failed() && ::rename(temporary.constData(), target.constData()) != 0) {
        const int e = errno;
        fail(e == EISDIR || e == ENOTEMPTY || e == EEXIST ? QStringLiteral("a folder has that name.")
                                                          : systemError(e));
    }
    if (failed()) {
        if (replaced >= 0) ::close(replaced);
        ::unlink(temporary.constData());
        releaseLock();
        return false;
    }
    releaseLock();
    // The rename itself is on the disc once the folder is synced.
    const int dir = ::open(native(QFileInfo(path_).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    releaseReplacedLater(replaced);
    return true;
}

void Writer::cancel() {
    if (isOpen()) QFile::close();
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(native(temporary_).constData());
    releaseLock();
}

void Writer::releaseLock() {
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
}

bool WriteWhole(const QString& path, const QByteArray& bytes, QString* error,
                Writer::Permissions permissions) {
    Writer out(path, permissions);
    if (out.begin()) {
        out.write(bytes);
        if (out.commit()) return true;
    }
    if (error) *error = out.failure();
    return false;
}

} // namespace SafeFile
