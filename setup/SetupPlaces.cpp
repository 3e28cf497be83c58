// The freedesktop places of the install and the helper-program runner.
#include "setup/SetupPlaces.h"

#include "menudoc/Utils.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace Setup {

SetupPlaces SetupPlaces::fromEnvironment() {
    const Platform::XdgDirs dirs = Platform::XdgDirs::fromEnvironment();
    SetupPlaces p;
    p.home = QDir::cleanPath(QDir::homePath());
    p.dataHome = dirs.dataHome;
    p.configHome = dirs.configHome;
    p.desktop = DesktopFolder();
    return p;
}

QString DesktopFolder() {
    QString out;
    if (RunHelper(QStringLiteral("xdg-user-dir"), {QStringLiteral("DESKTOP")}, &out, 10000)) {
        const QString folder = out.trimmed();
        // xdg-user-dir may exit with 0 and still answer an empty line, which is not an absolute
        // path, so it ends in the fallback below.
        if (QDir::isAbsolutePath(folder)) return WithoutSlash(QDir::cleanPath(folder));
    }
    return QDir::cleanPath(QDir::homePath()) + QStringLiteral("/Desktop");
}

bool RunHelper(const QString& program, const QStringList& arguments, QString* output, int timeoutMs) {
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    // Reading from the null device gives a helper the end of its input at once, so one that asks a
    // question cannot sit waiting until the timeout.
    p.setStandardInputFile(QProcess::nullDevice());
    if (!output) p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(timeoutMs)) {
        Utils::DebugMsg("Helper not started: " + program);
        return false;
    }
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        // kill() returns at once; this short second wait lets the process end before p is
        // destroyed.
        p.waitForFinished(2000);
        Utils::DebugMsg("Helper timed out: " + program);
        return false;
    }
    if (output) *output = QString::fromLocal8Bit(p.readAllStandardOutput());
    const bool ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok) Utils::DebugMsg("Helper failed: " + program);
    return ok;
}

QString OnDisk(const QString& path) {
    QString p = QDir::cleanPath(path);
    QString rest;
    // For /home/u/link/a/b where just the link exists, rest grows from "/b" to "/a/b" and p ends
    // at the link, whose target then gets rest appended.
    while (!QFileInfo::exists(p)) {
        const QString parent = QFileInfo(p).path();
        if (parent == p) return QDir::cleanPath(path);
        rest = '/' + QFileInfo(p).fileName() + rest;
        p = parent;
    }
    const QString canonical = QFileInfo(p).canonicalFilePath();
    // When the nearest existing parent is the root, the join gives "//a/b", which cleanPath folds
    // to "/a/b".
    return QDir::cleanPath((canonical.isEmpty() ? p : canonical) + rest);
}

QString WithSlash(const QString& folder) {
    return folder.endsWith('/') ? folder : folder + '/';
}

QString WithoutSlash(const QString& path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith('/')) p.chop(1);
    return p;
}

} // namespace Setup

namespace Setup {

bool MakeFolders(const QString& folder, const FolderCreated& created) {
    const QString target = QDir::cleanPath(folder);
    QStringList missing;
    // Walking up while prepending leaves the parents first: with just /a there, /a/b/c gives /a/b,
    // then /a/b/c.
    for (QString p = target; !QFileInfo(p).isDir(); p = QFileInfo(p).path()) {
        if (QFileInfo::exists(p) || p == QFileInfo(p).path()) return false; // a file, or no root
        missing.prepend(p);
    }
    for (const QString& p : missing) {
        // mkdir makes one level per call, so created has already heard of the earlier folders when
        // a later one fails.
        if (!QDir().mkdir(p)) return false;
        if (created) created(p);
    }
    return true;
}

} // namespace Setup
