// The ".qmf" association, the freedesktop way: a shared-mime-info package that
// names the menu file type and its "*.qmf" pattern, the type's icon in the
// user's icon theme, the editor's desktop entry as the type's default in
// mimeapps.list, and the two caches rebuilt by update-mime-database and
// update-desktop-database where those programs are installed (a missing one
// is passed over: the files alone still make the association once the
// desktop rebuilds its caches).
//
// Removal touches only what is ours: our package, our icon and our entry in
// the type's default line of mimeapps.list. A mimeapps.list or a MIME
// database left holding nothing is removed with it (a mimeapps.list that is a
// link stays, its target cleaned).
#pragma once

#include "setup/SetupPlaces.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace Setup::FileAssociation {

inline constexpr char MenuExtension[] = ".qmf";
inline constexpr char MenuMimeType[] = "application/x-quorlin-studio-menu";
inline constexpr char MenuTypeComment[] = "Quorlin Studio Menu";
inline constexpr char PackageFileName[] = "quorlin-studio-menu.xml";
// The type's icon name; its file in the icon theme is this + ".png".
inline constexpr char MenuIconName[] = "application-x-quorlin-studio-menu";

// A file of the association cannot be written; what() is the message for the user.
class AssociationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The shared-mime-info package declaring type with its comment, icon name and
// the glob "*" + extension.
QByteArray MimePackageText(const QString& type, const QString& comment, const QString& extension,
                           const QString& iconName);

// mimeapps.list text with desktopId as the only default of type under
// "[Default Applications]" (the group is added when missing; other lines stay).
QString WithDefaultApplication(const QString& text, const QString& type, const QString& desktopId);
// mimeapps.list text with the ids of desktopIds taken out of type's default
// line under "[Default Applications]" (the line goes when nothing is left);
// `removed` tells whether one was found.
QString WithoutDefaultApplication(const QString& text, const QString& type, const QStringList& desktopIds,
                                  bool& removed);
// True when the text holds nothing but group headers and blank lines.
bool HoldsNothing(const QString& text);

// Associates files of extension with the editor's desktop entry (desktopId):
// writes the package (type MenuMimeType, comment description), copies
// iconFile (a PNG; empty or missing leaves the type without its own icon)
// into the icon theme, rebuilds the MIME database, makes the entry the
// type's default and rebuilds the desktop database of the applications
// folder. Folders it makes are reported to `created`, and `begun` is called
// as soon as the package is in place (from then on a removal has something
// to remove). Throws AssociationError when the package or mimeapps.list
// cannot be written.
void RegisterFileAssociation(const SetupPlaces& places, const QString& extension, const QString& desktopId,
                             const QString& description, const QString& iconFile,
                             const FolderCreated& created, const std::function<void()>& begun);

// Removes the association made by RegisterFileAssociation for the
// desktopIds: their ids in the type's default line and, unless another
// install of ours still uses the type (typeInUse), the package and the type
// icon. True means it failed: none of our files or lines was there to
// remove, or one could not be removed (each such file is added to
// notRemoved). A default naming other programs only stays as it is.
bool DeleteFileAssociation(const SetupPlaces& places, const QStringList& desktopIds, bool typeInUse,
                           QStringList* notRemoved = nullptr);

// Writes a file of the user's configuration: a link under its name stays a
// link (dotfile managers keep such files elsewhere) and its target takes the
// text; a plain file is replaced through the one writer. The file keeps the
// mode it had (a read-only list stays read-only). Throws AssociationError.
void WriteConfigFile(const QString& path, const QByteArray& bytes);

} // namespace Setup::FileAssociation
