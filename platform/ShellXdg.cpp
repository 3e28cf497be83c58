// Linux behaviour of the shell layer: freedesktop MIME types, mimeapps.list
// defaults and desktop entries, started with QProcess::startDetached. Only the
// parts of the specifications a launcher needs are read: [Default
// Applications], [Added Associations] and [Removed Associations] of the
// mimeapps.list files, [MIME Cache] of mimeinfo.cache, and Type, Exec,
// TryExec, Path, Hidden, Terminal, Name and Icon of an entry. Nothing is cached, so a
// handler installed while the program runs is found at the next call.
#include "platform/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace Platform {
namespace {

using IniGroups = QMap<QString, QMap<QString, QString>>;

// Reads a freedesktop key file; localised keys ("Name[de]") and comments are
// skipped. A missing file gives no groups.
IniGroups readKeyFile(const QString& path) {
    IniGroups groups;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return groups;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QString group;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0 || group.isEmpty()) continue;
        const QString key = line.left(eq).trimmed();
        if (key.contains(u'[')) continue;
        if (!groups[group].contains(key)) groups[group].insert(key, line.mid(eq + 1).trimmed());
    }
    return groups;
}

QStringList splitIdList(const QString& value) {
    QStringList ids;
    for (const QString& id : value.split(u';', Qt::SkipEmptyParts))
        if (!id.trimmed().isEmpty()) ids << id.trimmed();
    return ids;
}

// Undoes the string escapes of a key file value (\s \n \t \r \\).
QString unescapeValue(const QString& v) {
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v.at(i) != u'\\' || i + 1 >= v.size()) {
            out += v.at(i);
            continue;
        }
        const QChar c = v.at(++i);
        if (c == u's')
            out += u' ';
        else if (c == u'n')
            out += u'\n';
        else if (c == u't')
            out += u'\t';
        else if (c == u'r')
            out += u'\r';
        else if (c == u'\\')
            out += u'\\';
        else {
            out += u'\\';
            out += c;
        }
    }
    return out;
}

struct ExecToken {
    QString text;
    bool quoted = false;
};

// Splits an Exec value (string escapes already undone) at blanks; double
// quotes group and inside them a backslash escapes the next character.
// Returns false for an unterminated quote.
bool tokenizeExec(const QString& exec, std::vector<ExecToken>& tokens) {
    tokens.clear();
    qsizetype i = 0;
    const qsizetype n = exec.size();
    while (i < n) {
        while (i < n && exec.at(i).isSpace()) ++i;
        if (i >= n) break;
        ExecToken t;
        while (i < n && !exec.at(i).isSpace()) {
            if (exec.at(i) == u'"') {
                t.quoted = true;
                ++i;
                bool closed = false;
                while (i < n) {
                    const QChar c = exec.at(i);
                    if (c == u'\\' && i + 1 < n) {
                        t.text += exec.at(i + 1);
                        i += 2;
                    } else if (c == u'"') {
                        closed = true;
                        ++i;
                        break;
                    } else {
                        t.text += c;
                        ++i;
                    }
                }
                if (!closed) return false;
            } else {
                t.text += exec.at(i++);
            }
        }
        tokens.push_back(t);
    }
    return true;
}

// Resolves a program name the way the desktop would: absolute as it is,
// otherwise through PATH. Empty when it cannot be run.
QString resolveProgram(const QString& program) {
    if (program.isEmpty()) return {};
    if (QDir::isAbsolutePath(program)) {
        QFileInfo fi(program);
        return fi.isFile() && fi.isExecutable() ? program : QString();
    }
    return QStandardPaths::findExecutable(program);
}

// "www." and "ftp." without a scheme are addresses as browsers take them; a
// scheme needs two letters or more so that "C:" stays a path.
bool parseAddress(const QString& target, QUrl& url) {
    if (target.startsWith(u'/')) return false;
    if (target.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) {
        url = QUrl(QStringLiteral("http://") + target, QUrl::TolerantMode);
        return url.isValid();
    }
    if (target.startsWith(QLatin1String("ftp."), Qt::CaseInsensitive)) {
        url = QUrl(QStringLiteral("ftp://") + target, QUrl::TolerantMode);
        return url.isValid();
    }
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (!scheme.match(target).hasMatch()) return false;
    url = QUrl(target, QUrl::TolerantMode);
    return url.isValid() && !url.scheme().isEmpty();
}

// A program file of this platform: executable and either an ELF image or a
// script with "#!". A document on a medium that marks every file executable
// stays a document.
bool isProgramFile(const QFileInfo& fi) {
    if (!fi.isFile() || !fi.isExecutable()) return false;
    QFile f(fi.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(4);
    return head == QByteArray("\x7f"
                              "ELF",
                              4) ||
           head.startsWith("#!");
}

struct DesktopEntry {
    QString path, exec, name, icon, workDir;
    QString terminal; // the terminal that runs an entry marked Terminal=true; empty for the rest
};

// The user's terminal emulator: Debian's x-terminal-emulator, which the
// desktop points at its preferred terminal. Empty when there is none.
QString terminalProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
}

// Loads an entry that can be launched: Type=Application, not Hidden, an Exec
// whose program exists, a TryExec (when given) that exists, and for an entry
// marked Terminal=true a terminal to run it in. Without one such a handler
// would run with no window at all, unseen, holding its file (and the disc)
// open: it counts as unusable, so the next handler is tried.
bool loadUsableEntry(const QString& path, DesktopEntry& e) {
    const IniGroups g = readKeyFile(path);
    auto it = g.find(QStringLiteral("Desktop Entry"));
    if (it == g.end()) return false;
    const auto& kv = it.value();
    if (kv.value(QStringLiteral("Type")) != QLatin1String("Application")) return false;
    if (kv.value(QStringLiteral("Hidden")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return false;
    const QString tryExec = unescapeValue(kv.value(QStringLiteral("TryExec")));
    if (!tryExec.isEmpty() && resolveProgram(tryExec).isEmpty()) return false;
    e.path = path;
    e.exec = unescapeValue(kv.value(QStringLiteral("Exec")));
    e.name = unescapeValue(kv.value(QStringLiteral("Name")));
    e.icon = unescapeValue(kv.value(QStringLiteral("Icon")));
    e.workDir = unescapeValue(kv.value(QStringLiteral("Path")));
    e.terminal.clear();
    if (kv.value(QStringLiteral("Terminal")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        e.terminal = terminalProgram();
        if (e.terminal.isEmpty()) return false;
    }
    const QStringList args = XdgShell::execArguments(e.exec, {}, e.path, e.name, e.icon);
    return !args.isEmpty() && !resolveProgram(args.first()).isEmpty();
}

QStringList applicationDirs(const XdgDirs& d) {
    QStringList dirs;
    if (!d.dataHome.isEmpty()) dirs << d.dataHome + QStringLiteral("/applications");
    for (const QString& base : d.dataDirs) dirs << base + QStringLiteral("/applications");
    return dirs;
}

QStringList mimeappsLists(const XdgDirs& d) {
    QStringList bases;
    if (!d.configHome.isEmpty()) bases << d.configHome;
    bases << d.configDirs;
    bases << applicationDirs(d);
    QStringList lists;
    for (const QString& base : bases) {
        for (const QString& desktop : d.desktops)
            lists << base + u'/' + desktop + QStringLiteral("-mimeapps.list");
        lists << base + QStringLiteral("/mimeapps.list");
    }
    return lists;
}

// The file of a desktop-file ID: "vendor-app.desktop" may also live at
// vendor/app.desktop under an applications folder.
QString findEntryFile(const XdgDirs& d, const QString& id) {
    if (id.contains(u'/') || id.contains(QLatin1String(".."))) return {};
    const QStringList dirs = applicationDirs(d);
    const QStringList parts = id.split(u'-');
    const int joints = std::min<int>(int(parts.size()) - 1, 6);
    for (const QString& dir : dirs) {
        // Every way of turning the first `joints` hyphens into folder levels, plain name first.
        for (int mask = 0; mask < (1 << joints); ++mask) {
            QString rel = parts.first();
            for (int i = 1; i < parts.size(); ++i) {
                const bool slash = i - 1 < joints && (mask & (1 << (i - 1)));
                rel += (slash ? u'/' : u'-') + parts.at(i);
            }
            const QString path = dir + u'/' + rel;
            if (QFileInfo(path).isFile()) return path;
        }
    }
    return {};
}

bool isInstalledEntry(const XdgDirs& d, const QString& path) {
    const QString canon = QFileInfo(path).canonicalFilePath();
    if (canon.isEmpty() || !canon.endsWith(QLatin1String(".desktop"))) return false;
    for (const QString& dir : applicationDirs(d)) {
        const QString base = QFileInfo(dir).canonicalFilePath();
        if (!base.isEmpty() && canon.startsWith(base + u'/')) return true;
    }
    return false;
}

// The working folder of a started program that has none of its own: the
// user's home. Inheriting the player's would keep the disc busy for as long
// as a browser, mail program or viewer runs, and the disc could not be ejected.
QString folderOrHome(const QString& dir) {
    return dir.isEmpty() ? QDir::homePath() : dir;
}

// A handler (browser, mail program, viewer, file manager) runs in its entry's
// own folder (Path) or else in the home folder, never in the folder of what
// it opens: that may be the disc. An entry that needs a terminal runs as
// "<terminal> -e <program> <arguments>".
int planEntry(const DesktopEntry& e, const QStringList& targets, LaunchPlan& out) {
    QStringList args = XdgShell::execArguments(e.exec, targets, e.path, e.name, e.icon);
    if (args.isEmpty()) return seNoAssociation;
    const QString program = resolveProgram(args.takeFirst());
    if (program.isEmpty()) return seNoAssociation;
    if (e.terminal.isEmpty()) {
        out.program = program;
        out.arguments = args;
    } else {
        out.program = e.terminal;
        out.arguments = QStringList{QStringLiteral("-e"), program} + args;
    }
    out.directory = folderOrHome(e.workDir);
    return seOk;
}

} // namespace

XdgDirs XdgDirs::fromEnvironment() {
    auto absOnly = [](const QString& p) { return QDir::isAbsolutePath(p) ? QDir::cleanPath(p) : QString(); };
    auto list = [&](const char* var, const QString& def) {
        QStringList out;
        QString v = qEnvironmentVariable(var);
        if (v.isEmpty()) v = def;
        for (const QString& p : v.split(u':', Qt::SkipEmptyParts))
            if (!absOnly(p).isEmpty()) out << absOnly(p);
        return out;
    };
    const QString home = QDir::homePath();
    XdgDirs d;
    d.configHome = absOnly(qEnvironmentVariable("XDG_CONFIG_HOME"));
    if (d.configHome.isEmpty()) d.configHome = home + QStringLiteral("/.config");
    d.dataHome = absOnly(qEnvironmentVariable("XDG_DATA_HOME"));
    if (d.dataHome.isEmpty()) d.dataHome = home + QStringLiteral("/.local/share");
    d.configDirs = list("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    d.dataDirs = list("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        d.desktops << desktop.toLower();
    return d;
}

QStringList XdgShell::execArguments(const QString& exec, const QStringList& targets, const QString& entryPath,
                                    const QString& name, const QString& icon) {
    std::vector<ExecToken> tokens;
    if (!tokenizeExec(exec, tokens) || tokens.empty()) return {};
    QStringList args;
    bool targetPlaced = false;
    for (const ExecToken& t : tokens) {
        if (t.quoted) {
            args << t.text;
            continue;
        }
        if (t.text == QLatin1String("%f") || t.text == QLatin1String("%u")) {
            if (!targets.isEmpty()) args << targets.first();
            targetPlaced = true;
        } else if (t.text == QLatin1String("%F") || t.text == QLatin1String("%U")) {
            args << targets;
            targetPlaced = true;
        } else if (t.text == QLatin1String("%i")) {
            if (!icon.isEmpty()) args << QStringLiteral("--icon") << icon;
        } else {
            QString a;
            for (qsizetype i = 0; i < t.text.size(); ++i) {
                const QChar c = t.text.at(i);
                if (c != u'%' || i + 1 >= t.text.size()) {
                    a += c;
                    continue;
                }
                const QChar code = t.text.at(++i);
                if (code == u'%')
                    a += u'%';
                else if (code == u'f' || code == u'u') {
                    if (!targets.isEmpty()) a += targets.first();
                    targetPlaced = true;
                } else if (code == u'c')
                    a += name;
                else if (code == u'k')
                    a += entryPath;
                // Other and deprecated codes are dropped.
            }
            if (!a.isEmpty() || t.text.isEmpty()) args << a;
        }
    }
    if (!targetPlaced) args << targets;
    return args;
}

QString XdgShell::mimeTypeOf(const QString& target) {
    QUrl url;
    if (parseAddress(target, url)) {
        if (url.isLocalFile()) return mimeTypeOf(url.toLocalFile());
        return QStringLiteral("x-scheme-handler/") + url.scheme().toLower();
    }
    const QFileInfo fi(target);
    if (fi.isDir()) return QStringLiteral("inode/directory");
    QMimeDatabase db;
    return db.mimeTypeForFile(fi, fi.exists() ? QMimeDatabase::MatchDefault : QMimeDatabase::MatchExtension)
        .name();
}

QString XdgShell::defaultEntryFor(const QString& mimeType) const {
    QStringList types{mimeType};
    QMimeDatabase db;
    const QMimeType mt = db.mimeTypeForName(mimeType);
    if (mt.isValid()) {
        if (mt.name() != mimeType) types << mt.name();
        types << mt.allAncestors();
    }
    const QStringList lists = mimeappsLists(dirs_);
    QList<IniGroups> parsed;
    for (const QString& l : lists) parsed << readKeyFile(l);
    QList<IniGroups> caches;
    for (const QString& dir : applicationDirs(dirs_))
        caches << readKeyFile(dir + QStringLiteral("/mimeinfo.cache"));

    auto usable = [&](const QString& id) -> QString {
        const QString path = findEntryFile(dirs_, id);
        DesktopEntry e;
        return !path.isEmpty() && loadUsableEntry(path, e) ? path : QString();
    };
    for (const QString& type : types) {
        // The first installed default of the first list that names one.
        for (const IniGroups& g : parsed)
            for (const QString& id : splitIdList(g.value(QStringLiteral("Default Applications")).value(type)))
                if (QString p = usable(id); !p.isEmpty()) return p;
        // Otherwise the most preferred associated application.
        QStringList removed;
        for (const IniGroups& g : parsed)
            removed << splitIdList(g.value(QStringLiteral("Removed Associations")).value(type));
        QStringList candidates;
        for (const IniGroups& g : parsed)
            candidates << splitIdList(g.value(QStringLiteral("Added Associations")).value(type));
        for (const IniGroups& g : caches)
            candidates << splitIdList(g.value(QStringLiteral("MIME Cache")).value(type));
        for (const QString& id : candidates)
            if (!removed.contains(id))
                if (QString p = usable(id); !p.isEmpty()) return p;
    }
    return {};
}

int XdgShell::plan(const ShellRequest& request, LaunchPlan& out) const {
    const int rc = planTarget(request, out);
    // The window state: only a hidden start changes anything (see Shell.h).
    if (rc == seOk) out.withoutDisplay = request.show == shHide;
    return rc;
}

int XdgShell::planTarget(const ShellRequest& request, LaunchPlan& out) const {
    out = LaunchPlan{};
    const QString& target = request.file;
    if (target.isEmpty()) return seFileNotFound;
    QUrl url;
    if (parseAddress(target, url) && !url.isLocalFile()) {
        const QString entry = defaultEntryFor(mimeTypeOf(target));
        DesktopEntry e;
        if (entry.isEmpty() || !loadUsableEntry(entry, e)) return seNoAssociation;
        return planEntry(e, {url.toString()}, out);
    }
    const QString path = url.isLocalFile() ? url.toLocalFile() : target;
    const QFileInfo fi(path);
    if (!fi.exists()) return seFileNotFound;
    if (request.verb.compare(QLatin1String("explore"), Qt::CaseInsensitive) == 0 && !fi.isDir())
        return seFileNotFound;
    const QString abs = QDir::cleanPath(fi.absoluteFilePath());
    const QStringList& params = request.arguments;
    if (fi.isFile() && isInstalledEntry(dirs_, abs)) {
        // An installed desktop entry is a program: the arguments are its targets.
        DesktopEntry e;
        if (!loadUsableEntry(abs, e)) return seNoAssociation;
        return planEntry(e, params, out);
    }
    if (isProgramFile(fi)) {
        // A program keeps the folder the request gives (its own, on the disc).
        out.program = abs;
        out.arguments = params;
        out.directory = folderOrHome(request.directory);
        return seOk;
    }
    // A hidden start runs only programs: a document's or a folder's handler
    // would get no display (a script without its execute bit lands here).
    if (request.show == shHide) return seCannotRun;
    const QString entry = defaultEntryFor(mimeTypeOf(abs));
    DesktopEntry e;
    if (entry.isEmpty() || !loadUsableEntry(entry, e)) return seNoAssociation;
    // A document takes no arguments of its own; its handler gets the path.
    return planEntry(e, {abs}, out);
}

int XdgShell::execute(const ShellRequest& request) {
    LaunchPlan p;
    const int rc = plan(request, p);
    if (rc != seOk) return rc;
    QProcess process;
    process.setProgram(p.program);
    process.setArguments(p.arguments);
    // A folder that is gone is no reason to inherit the player's.
    process.setWorkingDirectory(QFileInfo(p.directory).isDir() ? p.directory : QDir::homePath());
    if (p.withoutDisplay) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        process.setProcessEnvironment(env);
    }
    return process.startDetached() ? int(seOk) : int(seStartFailed);
}

QString XdgShell::associatedProgram(const QString& fileOrExtension) {
    QString probe = fileOrExtension;
    if (probe.startsWith(u'.')) probe = QStringLiteral("x") + probe;
    QString type;
    if (QFileInfo(probe).isFile()) {
        type = mimeTypeOf(probe);
    } else {
        QMimeDatabase db;
        type = db.mimeTypeForFile(probe, QMimeDatabase::MatchExtension).name();
    }
    return defaultEntryFor(type);
}

namespace {
Shell* g_shell = nullptr;
}

Shell& shell() {
    static XdgShell xdg;
    return g_shell ? *g_shell : xdg;
}

void setShell(Shell* s) {
    g_shell = s;
}

} // namespace Platform
