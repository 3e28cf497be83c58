// Writing and reading the install log.
#include "setup/InstallLog.h"

#include "menudoc/SafeFile.h"
#include "setup/Payload.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <optional>

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Setup {

namespace {
// A log lists one line per file and folder placed: far below this.
constexpr qint64 kMaxLogBytes = 64 * 1024 * 1024;
} // namespace

QString CreatedFileKey(int n) {
    return QStringLiteral("Created file (%1):").arg(n);
}

QString CreatedFolderKey(int n) {
    return QStringLiteral("Created folder (%1):").arg(n);
}

// Afterwards the writer stands as after openPrivate and moveTo: the log is open at path and the
// private file is gone.
void InstallLogWriter::open(const QString& path) {
    // Made as every log is made: privately, then placed under its name.
    openPrivate();
    try {
        moveTo(path);
    } catch (const InstallLogError&) {
        // moveTo can fail before or after the log has its final name; file_ names whichever one is
        // current, so discard removes the right file.
        discard();
        throw;
    }
}

// A log that has been moved stays, since moveTo clears private_; one that is still private is
// deleted.
InstallLogWriter::~InstallLogWriter() {
    close();
    releasePrivate();
}

// The name goes before the lock does, so no other setup finds the file unheld. Calling it again,
// or with no private file, does nothing.
void InstallLogWriter::releasePrivate() {
    if (!private_.isEmpty()) QFile::remove(private_);
    private_.clear();
    if (privateLock_ >= 0) ::close(privateLock_);
    privateLock_ = -1;
}

void InstallLogWriter::openPrivate() {
    close();
    releasePrivate();
    RemoveAbandonedLogs();
    FileLogCount = 0;
    FolderLogCount = 0;
    QByteArray name = QFile::encodeName(QDir::tempPath() + QStringLiteral("/quorlin-setup-XXXXXX.log"));
    // The 4 is the length of ".log", which follows the six X characters. The call fills those in
    // within name, and RemoveAbandonedLogs matches the resulting pattern, so the two must change
    // together.
    const int fd = ::mkstemps(name.data(), 4); // mode 0600
    if (fd < 0)
        throw InstallLogError("The install log could not be created in \"" + QDir::tempPath().toStdString() +
                              "\".");
    // Held until the log has moved or gone: a file no setup holds is one
    // that a stopped setup left.
    ::flock(fd, LOCK_EX | LOCK_NB);
    privateLock_ = fd;
    private_ = QFile::decodeName(name);
    file_.setFileName(private_);
    // This opens the file a second time, for writing; fd serves only as the lock. An flock lock
    // belongs to its own open file, so closing file_ later does not release it.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        releasePrivate();
        throw InstallLogError("The install log \"" + file_.fileName().toStdString() +
                              "\" could not be created: " + file_.errorString().toStdString());
    }
}

// The private file is released only after its bytes are placed at path, so a failed read or
// placement leaves every entry where it was.
void InstallLogWriter::moveTo(const QString& path) {
    const QString from = file_.fileName();
    close();
    const std::optional<QByteArray> bytes = SafeFile::ReadWhole(from, kMaxLogBytes);
    if (!bytes) throw InstallLogError("The install log \"" + from.toStdString() + "\" could not be read.");
    try {
        Payload::PlaceFile(path, *bytes);
    } catch (const Payload::PayloadError& e) {
        throw InstallLogError("The install log could not be moved: " + std::string(e.what()));
    }
    releasePrivate();
    file_.setFileName(path);
    // Append keeps the entries just copied; new ones follow them.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append))
        throw InstallLogError("The install log \"" + path.toStdString() +
                              "\" could not be written: " + file_.errorString().toStdString());
}

// Removes the log under its current name, which after moveTo is the one in the install folder.
void InstallLogWriter::discard() {
    const QString name = file_.fileName();
    close();
    if (!name.isEmpty()) QFile::remove(name);
    releasePrivate();
}

void RemoveAbandonedLogs() {
    static const QRegularExpression ours(QStringLiteral("^quorlin-setup-[A-Za-z0-9]{6}\\.log$"));
    const QDir temp(QDir::tempPath());
    for (const QString& name : temp.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!ours.match(name).hasMatch()) continue;
        const QString path = temp.filePath(name);
        const QByteArray native = QFile::encodeName(path);
        // O_NOFOLLOW refuses a link, and O_NONBLOCK keeps a pipe of that name from hanging the
        // open.
        const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st {};
        // Only a plain file of this user's that no running setup holds.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid() ||
            ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        // Stays empty when the log cannot be read; value(0) below then gives an empty string and
        // the file does not count as ours.
        QStringList lines;
        try {
            lines = LoadInstallLog(path);
        } catch (const InstallLogError&) {
        }
        // A file of that name that is not a log of ours stays; one left
        // empty (stopped as it was made) holds nothing to lose.
        const bool ourLog = lines.value(0).startsWith(QLatin1String(LogText::SetupStart));
        if (ourLog) {
            QStringList folders;
            // This entry is written before the folder is made, so it also finds a folder whose
            // numbered entry was never reached. A folder listed twice does no harm: the second
            // rmdir just fails.
            const QString creating = QString::fromLatin1(LogText::CreatingFolder);
            for (const QString& line : lines) {
                if (line.startsWith(creating))
                    folders << line.mid(creating.size());
                else if (line.startsWith(QStringLiteral("Created folder (")) && line.contains(QStringLiteral("): ")))
                    folders << line.mid(line.indexOf(QStringLiteral("): ")) + 3);
            }
            // A parent can go only after its children. Depth is the number of slashes in the
            // cleaned path, so a trailing one does not count: "/a/b/c/" has 3 and comes before
            // "/a/b" with 2.
            std::stable_sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) {
                return QDir::cleanPath(a).count('/') > QDir::cleanPath(b).count('/');
            });
            for (const QString& f : folders)
                if (QDir::isAbsolutePath(f)) QDir().rmdir(f); // only empty ones go
        }
        if (ourLog || st.st_size == 0) ::unlink(native.constData());
        ::close(fd);
    }
}

void InstallLogWriter::write(const QString& entry) {
    if (!file_.isOpen()) throw InstallLogError("The install log is not open.");
    // An entry must not contain a line feed: LoadInstallLog splits there and would read it back as
    // two entries.
    const QByteArray line = entry.toUtf8() + "\r\n";
    // The entry must be on disk before the step it records goes on, so that a
    // crash or a power cut still leaves a log the uninstaller can follow.
    if (file_.write(line) != line.size() || !file_.flush() || ::fsync(file_.handle()) != 0)
        throw InstallLogError("The install log \"" + file_.fileName().toStdString() +
                              "\" could not be written: " + file_.errorString().toStdString());
    if (entryWritten) entryWritten();
}

// Readers count up from 1 and stop at the first number they do not find, so the numbers must run
// without a gap or later entries are missed.
void InstallLogWriter::LogCreatedFile(const QString& path) {
    write(CreatedFileKey(++FileLogCount) + ' ' + path);
}

void InstallLogWriter::LogCreatedFolder(const QString& path) {
    write(CreatedFolderKey(++FolderLogCount) + ' ' + path);
}

// Keeps the file name, which moveTo and discard rely on, and may be called when nothing is open.
void InstallLogWriter::close() {
    if (file_.isOpen()) file_.close();
}

QStringList LoadInstallLog(const QString& path) {
    QString why;
    const std::optional<QByteArray> bytes = SafeFile::ReadWhole(path, kMaxLogBytes, &why);
    if (!bytes)
        throw InstallLogError("The install log \"" + path.toStdString() +
                              "\" could not be read: " + why.toStdString());
    QStringList lines;
    // The line end of the last entry yields one more, empty line: "A", CR LF, "B", CR LF reads as
    // "A", "B" and "". Code that appends entries has to drop it first.
    for (const QByteArray& raw : bytes->split('\n')) {
        QByteArray line = raw;
        if (line.endsWith('\r')) line.chop(1);
        lines << QString::fromUtf8(line);
    }
    return lines;
}

namespace {
bool IsBlankOrControl(QChar c) {
    return c.unicode() <= 0x20 || c.unicode() == 0x7F;
}
} // namespace

bool IsOurLog(const QStringList& lines, const QString& installFolder) {
    if (lines.isEmpty() || !lines.first().startsWith(QLatin1String(LogText::SetupStart))) return false;
    const QString logged = ReadLogValue(lines, QString::fromLatin1(LogText::InstallPath));
    // Also turns away a log without a path entry, for which ReadLogValue returns an empty string.
    if (!logged.startsWith(u'/')) return false;
    // Links are resolved, so a folder reached through a link equals its real path. A folder that
    // does not exist has no canonical path and is compared by its cleaned text; both forms drop a
    // trailing slash.
    const auto onDisk = [](const QString& folder) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
    };
    return onDisk(logged) == onDisk(installFolder);
}

QString ReadLogValue(const QStringList& lines, const QString& key) {
    for (const QString& line : lines) {
        if (!line.startsWith(key, Qt::CaseInsensitive)) continue;
        // For "Installation Path: /opt/q/" the key has 18 characters, so the value starts at index
        // 19 with "/opt/q/". A key passed here must leave out the blank, or the value loses its
        // first character. A line with nothing after the key gives an empty value, just like a
        // missing line.
        QString value = line.mid(key.size() + 1);
        qsizetype b = 0, e = value.size();
        while (b < e && IsBlankOrControl(value[b])) ++b;
        while (e > b && IsBlankOrControl(value[e - 1])) --e;
        return value.mid(b, e - b);
    }
    return {};
}

// The text varies with the user's locale, so it is for people to read; IsOurLog checks only the
// words in front of it.
QString LogTimestamp() {
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    return locale.toString(now.date(), QLocale::ShortFormat) + ' ' +
           locale.toString(now.time(), QLocale::LongFormat);
}

} // namespace Setup
