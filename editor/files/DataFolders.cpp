/*
 * Works out where a named data folder lies and which candidates to read or save into. The
 * overloads taking only a name probe the disk for write access and pass the result to the
 * overloads that decide from their arguments alone. Nothing here creates a folder.
 */
#include "editor/files/DataFolders.h"

#include "menudoc/Utils.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace DataFolders {

namespace {

// Callers append a file name directly, so the separator is added when absent: "x/buttons" becomes
// "x/buttons/", and "x/buttons/" stays as it is.
QString WithSeparator(QString folder) {
    folder = QDir::toNativeSeparators(folder);
    if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
    return folder;
}

} // namespace

QStringList RegularFiles(const QString& folder, const QString& pattern) {
    QStringList names;
    const QFileInfoList entries =
        QDir(folder).entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    // The directory filter alone can let special entries through; isFile() follows links, so a
    // link to a regular file stays and a broken one drops out.
    for (const QFileInfo& entry : entries)
        if (entry.isFile()) names.append(entry.fileName());
    return names;
}

// AppPath is joined as it stands, so it must already end with a separator.
QString ProgramFolder(const QString& name) {
    return WithSeparator(Utils::AppPath + name);
}

QString UserFolder(const QString& name) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return WithSeparator(base + QDir::separator() + QStringLiteral("Quorlin Studio") + QDir::separator() +
                         name);
}

bool ProgramFolderWritable(const QString& name) {
    const QFileInfo folder(ProgramFolder(name));
    // An existing entry decides by itself: a plain file of that name gives false, even when the
    // parent is writable.
    if (folder.exists()) return folder.isDir() && folder.isWritable();
    const QFileInfo parent(Utils::AppPath);
    return parent.isDir() && parent.isWritable();
}

QStringList FoldersForReading(const QString& programFolder, const QString& userFolder, bool programWritable) {
    QStringList folders{programFolder};
    // The comparison keeps one folder from being listed twice when both paths are equal.
    if (!programWritable && userFolder != programFolder) folders << userFolder;
    return folders;
}

QString FolderForSaving(const QString& programFolder, const QString& userFolder, bool programWritable) {
    return programWritable ? programFolder : userFolder;
}

QStringList FoldersForReading(const QString& name) {
    return FoldersForReading(ProgramFolder(name), UserFolder(name), ProgramFolderWritable(name));
}

QString FolderForSaving(const QString& name) {
    return FolderForSaving(ProgramFolder(name), UserFolder(name), ProgramFolderWritable(name));
}

} // namespace DataFolders
