/*
 * Puts the record stream's global state back to a known start around each test. Its helpers read
 * and write whole files, put unusual things at a file's name and cap the size of the files this
 * process may write. The cap and its signal handling belong to the whole process, so FullDisc
 * objects that overlap must end in reverse order of their creation.
 */
#include "tests/support/TestSupport.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace TestSupport {

void QsTest::SetUp() {
    RecordStream::BinFileClose();
    RecordStream::BinError = 0;
    Utils::AppTitle = QStringLiteral("Test Title");
    ASSERT_TRUE(tmp.isValid());
}

void QsTest::TearDown() {
    RecordStream::BinFileClose();
    RecordStream::BinError = 0;
}

QStringList QsTest::Messages() const {
    QStringList t;
    for (const auto& r : box.asked) t << r.text;
    return t;
}

// The lambdas copy start and cut, since the returned list may outlive both parameters.
std::vector<NotAWholeFile> NotWholeFiles(const QByteArray& start, const QByteArray& cut) {
    return {
        {"a named pipe", [](const QByteArray& p) { ::mkfifo(p.constData(), 0600); }},
        {"a link to /dev/zero", [](const QByteArray& p) { ::symlink("/dev/zero", p.constData()); }},
        {"a folder", [](const QByteArray& p) { QDir().mkpath(QFile::decodeName(p)); }},
        {"a sparse file of 2 GiB",
         [start](const QByteArray& p) {
             WriteFile(QFile::decodeName(p), start);
             ::truncate(p.constData(), off_t(2) * 1024 * 1024 * 1024);
         }},
        {"cut short", [cut](const QByteArray& p) { WriteFile(QFile::decodeName(p), cut); }},
    };
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    // A file that can't be opened gives the same empty result as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QByteArray Hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

FullDisc::FullDisc(qint64 bytes) {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    savedCurrent_ = qint64(old.rlim_cur);
    savedMax_ = qint64(old.rlim_max);
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    // Just the soft limit drops; the hard one stays, so the destructor can raise the soft limit
    // again without special rights.
    limit.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FullDisc::~FullDisc() {
    rlimit limit{};
    limit.rlim_cur = rlim_t(savedCurrent_);
    limit.rlim_max = rlim_t(savedMax_);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, savedHandler_);
}

} // namespace TestSupport
