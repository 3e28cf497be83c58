// The ".qmf" association: MIME package, type icon, default application and
// the desktop's caches.
#include "setup/FileAssociation.h"

#include "menudoc/SafeFile.h"
#include "menudoc/Utils.h"
#include "setup/Payload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace Setup::FileAssociation {

namespace {

// Configuration files and the type icon are small; a larger one is not ours.
constexpr qint64 kMaxTextBytes = 16 * 1024 * 1024;

const QString DefaultGroup = QStringLiteral("[Default Applications]");

bool IsGroupHeader(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith('[') && t.endsWith(']');
}

// The key of a "key=value" line, empty for other lines.
QString KeyOf(const QString& line) {
    const qsizetype eq = line.indexOf('=');
    if (eq < 0 || line.trimmed().startsWith('#')) return {};
    return line.left(eq).trimmed();
}

QStringList SplitLines(const QString& text) {
    QStringList lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QString JoinLines(const QStringList& lines) {
    return lines.isEmpty() ? QString() : lines.join('\n') + '\n';
}

// A file of our own name, replaced as a name (a link there is replaced, never
// written through).
void WriteWhole(const QString& path, const QByteArray& bytes) {
    try {
        Payload::PlaceFile(path, bytes);
    } catch (const Payload::PayloadError& e) {
        throw AssociationError(e.what());
    }
}

// A text file of the desktop's configuration, or nullopt with a message.
std::optional<QByteArray> ReadText(const QString& path, QString* why = nullptr) {
    return SafeFile::ReadWhole(path, kMaxTextBytes, why);
}

QString PackagePath(const SetupPlaces& places) {
    return places.mimePackages() + '/' + PackageFileName;
}

QString IconPath(const SetupPlaces& places) {
    return places.mimeIcons() + '/' + MenuIconName + QStringLiteral(".png");
}

// What update-mime-database writes beside the packages folder.
const char* const GeneratedIndexes[] = {"XMLnamespaces", "aliases",   "generic-icons", "globs",
                                        "globs2",        "icons",     "magic",         "mime.cache",
                                        "subclasses",    "treemagic", "types",         "version"};

// With no package left, the user's MIME database describes nothing: remove
// the indexes and the empty type folders update-mime-database made, so the
// folders the install made can go too.
void DropEmptyMimeDatabase(const SetupPlaces& places) {
    const QDir packages(places.mimePackages());
    if (!packages.exists() || !packages.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        return;
    const QDir db(places.mimeDatabase());
    for (const char* name : GeneratedIndexes) QFile::remove(db.filePath(QString::fromLatin1(name)));
    for (const QString& sub : db.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (sub != QStringLiteral("packages")) db.rmdir(sub); // only empty ones go
}

void UpdateDesktopDatabase(const SetupPlaces& places) {
    if (QFileInfo(places.applications()).isDir())
        RunHelper(QStringLiteral("update-desktop-database"), {places.applications()});
}

} // namespace

QByteArray MimePackageText(const QString& type, const QString& comment, const QString& extension,
                           const QString& iconName) {
    QString t =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    t += "  <mime-type type=\"" + type.toHtmlEscaped() + "\">\n";
    t += "    <comment>" + comment.toHtmlEscaped() + "</comment>\n";
    if (!iconName.isEmpty()) t += "    <icon name=\"" + iconName.toHtmlEscaped() + "\"/>\n";
    t += "    <glob pattern=\"*" + extension.toHtmlEscaped() + "\"/>\n";
    t += QStringLiteral("  </mime-type>\n</mime-info>\n");
    return t.toUtf8();
}

QString WithDefaultApplication(const QString& text, const QString& type, const QString& desktopId) {
    QStringList lines = SplitLines(text);
    const QString ours = type + '=' + desktopId + ';';
    qsizetype group = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed() == DefaultGroup) group = i;
    if (group < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
        lines << DefaultGroup << ours;
        return JoinLines(lines);
    }
    qsizetype end = group + 1;
    while (end < lines.size() && !IsGroupHeader(lines[end])) ++end;
    for (qsizetype i = group + 1; i < end; ++i) {
        if (KeyOf(lines[i]) == type) {
            lines[i] = ours;
            return JoinLines(lines);
        }
    }
    lines.insert(group + 1, ours);
    return JoinLines(lines);
}

QString WithoutDefaultApplication(const QString& text, const QString& type, const QStringList& desktopIds,
                                  bool& removed) {
    removed = false;
    QStringList lines = SplitLines(text);
    bool inGroup = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (IsGroupHeader(lines[i])) {
            inGroup = lines[i].trimmed() == DefaultGroup;
            continue;
        }
        if (!inGroup || KeyOf(lines[i]) != type) continue;
        const QString value = lines[i].mid(lines[i].indexOf('=') + 1).trimmed();
        QStringList kept;
        for (const QString& id : value.split(';', Qt::SkipEmptyParts)) {
            if (desktopIds.contains(id.trimmed()))
                removed = true;
            else
                kept << id.trimmed();
        }
        if (kept.isEmpty())
            lines.removeAt(i--);
        else
            lines[i] = type + '=' + kept.join(';') + ';';
    }
    if (removed) {
        // A group our line was all of goes with it, and the blank line that
        // set it apart, as the install added them.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].trimmed() != DefaultGroup) continue;
            qsizetype end = i + 1;
            while (end < lines.size() && lines[end].trimmed().isEmpty()) ++end;
            if (end < lines.size() && !IsGroupHeader(lines[end])) continue;
            if (i + 1 != end) continue; // blank lines of the user's stay as they were
            lines.removeAt(i);
            if (i > 0 && lines[i - 1].trimmed().isEmpty()) lines.removeAt(i - 1);
            break;
        }
    }
    return JoinLines(lines);
}

bool HoldsNothing(const QString& text) {
    for (const QString& line : SplitLines(text))
        if (!line.trimmed().isEmpty() && !IsGroupHeader(line)) return false;
    return true;
}

void RegisterFileAssociation(const SetupPlaces& places, const QString& extension, const QString& desktopId,
                             const QString& description, const QString& iconFile,
                             const FolderCreated& created, const std::function<void()>& begun) {
    if (!MakeFolders(places.mimePackages(), created))
        throw AssociationError("The folder \"" + places.mimePackages().toStdString() +
                               "\" could not be created.");
    const bool hasIcon = !iconFile.isEmpty() && QFileInfo(iconFile).isFile();
    WriteWhole(PackagePath(places), MimePackageText(QString::fromLatin1(MenuMimeType), description, extension,
                                                    hasIcon ? QString::fromLatin1(MenuIconName) : QString()));
    if (begun) begun();
    if (hasIcon) {
        // The icon is a nicety: a type without it still opens in the editor.
        if (MakeFolders(places.mimeIcons(), created)) {
            QString why;
            const std::optional<QByteArray> icon = SafeFile::ReadWhole(iconFile, kMaxTextBytes, &why);
            try {
                if (!icon) throw Payload::PayloadError(why.toStdString());
                Payload::PlaceFile(IconPath(places), *icon);
            } catch (const Payload::PayloadError& e) {
                Utils::DebugMsg("Type icon not copied: " + QString::fromUtf8(e.what()));
            }
        }
    }
    RunHelper(QStringLiteral("update-mime-database"), {places.mimeDatabase()});

    if (!MakeFolders(places.configHome, created))
        throw AssociationError("The folder \"" + places.configHome.toStdString() +
                               "\" could not be created.");
    QString list;
    // A link to a file not made yet (a dangling link) is written through
    // like any other link: only a list that exists is read.
    if (QFileInfo::exists(places.mimeAppsList())) {
        QString why;
        const std::optional<QByteArray> text = ReadText(places.mimeAppsList(), &why);
        if (!text) throw AssociationError(why.toStdString());
        list = QString::fromUtf8(*text);
    }
    WriteConfigFile(places.mimeAppsList(),
                    WithDefaultApplication(list, QString::fromLatin1(MenuMimeType), desktopId).toUtf8());
    UpdateDesktopDatabase(places);
}

void WriteConfigFile(const QString& path, const QByteArray& bytes) {
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        target = info.canonicalFilePath();
        if (target.isEmpty()) // a link to a file not made yet
            target = QDir(info.path()).absoluteFilePath(info.symLinkTarget());
    }
    QString why;
    if (!SafeFile::WriteWhole(target, bytes, &why, SafeFile::Writer::Permissions::KeepReplaced))
        throw AssociationError(why.toStdString());
}

bool DeleteFileAssociation(const SetupPlaces& places, const QStringList& desktopIds, bool typeInUse,
                           QStringList* notRemoved) {
    bool found = false;
    bool failed = false;
    const auto notGone = [&](const QString& path) {
        failed = true;
        if (notRemoved) *notRemoved << path;
    };
    const auto removeFile = [&](const QString& path) {
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return;
        found = true;
        if (!QFile::remove(path)) notGone(path);
    };
    // The type stays while another install of ours declares it; this
    // install's default goes either way.
    if (typeInUse) {
        found = true;
    } else {
        removeFile(PackagePath(places));
        removeFile(IconPath(places));
    }

    const QString listPath = places.mimeAppsList();
    if (QFileInfo(listPath).isFile()) {
        QString why;
        if (const std::optional<QByteArray> bytes = ReadText(listPath, &why)) {
            bool removed = false;
            const QString rest = WithoutDefaultApplication(QString::fromUtf8(*bytes),
                                                           QString::fromLatin1(MenuMimeType), desktopIds, removed);
            if (removed) {
                found = true;
                // A list left holding nothing goes; behind a link that is the
                // link's target, and the link stays as the user made it.
                const QFileInfo info(listPath);
                const QString file = info.isSymLink() ? info.canonicalFilePath() : listPath;
                if (HoldsNothing(rest)) {
                    if (!QFile::remove(file)) notGone(listPath);
                } else {
                    try {
                        WriteConfigFile(listPath, rest.toUtf8());
                    } catch (const AssociationError&) {
                        notGone(listPath);
                    }
                }
            }
        } else {
            Utils::DebugMsg(why);
            notGone(listPath);
        }
    }

    // The caches follow what is left (also when our files were removed by
    // hand), so that folders the install made can go with them.
    if (QFileInfo(places.mimePackages()).isDir()) {
        RunHelper(QStringLiteral("update-mime-database"), {places.mimeDatabase()});
        DropEmptyMimeDatabase(places);
    }
    UpdateDesktopDatabase(places);
    // A desktop database that lists no type at all is only its header.
    const QString cache = places.applications() + QStringLiteral("/mimeinfo.cache");
    if (const std::optional<QByteArray> bytes = ReadText(cache)) {
        if (HoldsNothing(QString::fromUtf8(*bytes))) QFile::remove(cache);
    }
    return failed || !found;
}

} // namespace Setup::FileAssociation
