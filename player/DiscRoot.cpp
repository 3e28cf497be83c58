// The disc's root, fixed once; see DiscRoot.h.
#include "player/DiscRoot.h"

#include "menudoc/Utils.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DiscRoot {

namespace {

struct Fixed {
    bool set = false;
    QString root;   // no trailing separator; "" for "/"
    int fd = -1;    // held open, so the folder cannot go and its inode be reused
    dev_t dev = 0;
    ino_t ino = 0;
};

Fixed& fixed() {
    static Fixed f;
    return f;
}

QByteArray nativeRoot(const QString& root) {
    return QFile::encodeName(root.isEmpty() ? QStringLiteral("/") : root);
}

// Fixed from the player's folder when start-up did not fix it.
const Fixed& ensured() {
    if (!fixed().set) FixFor(Utils::AppPath);
    return fixed();
}

} // namespace

void FixAt(const QString& root) {
    Clear();
    Fixed& f = fixed();
    f.set = true;
    f.root = root;
    while (f.root.endsWith(QDir::separator())) f.root.chop(1);
    f.fd = ::open(nativeRoot(f.root).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat st;
    if (f.fd >= 0 && ::fstat(f.fd, &st) == 0) {
        f.dev = st.st_dev;
        f.ino = st.st_ino;
    } else if (f.fd >= 0) {
        ::close(f.fd);
        f.fd = -1;
    }
}

void FixFor(const QString& folder) {
    const QStorageInfo info(folder);
    QString root = info.isValid() ? info.rootPath() : QDir::rootPath();
    FixAt(QDir::toNativeSeparators(root));
}

void Clear() {
    Fixed& f = fixed();
    if (f.fd >= 0) ::close(f.fd);
    f = Fixed();
}

QString Root() {
    return ensured().root;
}

dev_t Device() {
    return ensured().dev;
}

bool Present() {
    const Fixed& f = ensured();
    // A root that could not be opened at start is never there.
    if (f.fd < 0) return false;
    struct stat st;
    return ::stat(nativeRoot(f.root).constData(), &st) == 0 && st.st_dev == f.dev && st.st_ino == f.ino;
}

bool Holds(const QString& path) {
    const QString root = Root();
    const QChar sep = QDir::separator();
    const bool below = root.isEmpty() ? path.startsWith(sep) : (path == root || path.startsWith(root + sep));
    return below && Present();
}

} // namespace DiscRoot
