// Where the editor keeps its "styles" and "buttons" folders. Both live beside
// the program file. Where that folder cannot be written (an install owned by
// root), the editor also uses the same folder names under the user's data
// folder ($XDG_DATA_HOME/Quorlin Studio/, by default ~/.local/share): readers
// look beside the program first, then there, and new files are saved there.
// QtCore only.
#pragma once

#include <QString>
#include <QStringList>

namespace DataFolders {

inline const QString kStyles = QStringLiteral("styles");
inline const QString kButtons = QStringLiteral("buttons");

// AppPath + name + separator: the folder beside the program.
QString ProgramFolder(const QString& name);
// $XDG_DATA_HOME/Quorlin Studio/ + name + separator.
QString UserFolder(const QString& name);
// True when files can be created in the folder beside the program: the folder
// is writable, or it does not exist yet and the program's folder is writable.
bool ProgramFolderWritable(const QString& name);

// The folders to read, in reading order: the program's folder, then (only when
// that one cannot be written) the user's. Each ends with a separator.
QStringList FoldersForReading(const QString& name);
// The folder new files of that kind are written to: the program's folder, or
// the user's when the program's cannot be written.
QString FolderForSaving(const QString& name);

// The names of the regular files in `folder` that match `pattern` (hidden
// ones too), in the order the file system lists them. Folders, named pipes,
// sockets and devices are left out, and so is a link to one of them: a pipe
// would block the reader that opens it.
QStringList RegularFiles(const QString& folder, const QString& pattern);

// The same rules as pure functions of their inputs (tests).
QStringList FoldersForReading(const QString& programFolder, const QString& userFolder, bool programWritable);
QString FolderForSaving(const QString& programFolder, const QString& userFolder, bool programWritable);

} // namespace DataFolders
