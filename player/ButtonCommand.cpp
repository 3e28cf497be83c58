// Carrying out a button's command (see ButtonCommand.h). The shell layer reports its
// failures as the numbers the messages depend on: 2 (not found) and 31 (no
// program for the type); any other failure is treated like a start.
#include "player/ButtonCommand.h"

#include "menudoc/SafeFile.h"

#include "menudoc/FlagGuard.h"
#include "menudoc/Package.h"
#include "menudoc/Utils.h"
#include "platform/Shell.h"
#include "player/DiscRoot.h"
#include "player/MenuWindow.h"
#include "player/PackageReader.h"
#include "player/Sounds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <stdexcept>

namespace ButtonCommand {

using Utils::AppPath;
using Utils::AppTitle;
using Utils::ShowMessageDlg;

namespace {

void pumpMessages() {
    QCoreApplication::processEvents();
}

// True, false, or throws the conversion error of the switch text.
bool toBoolean(const QString& line) {
    if (line.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (line.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    qint32 n = 0;
    if (Utils::ParseInt32(line, n)) return n != 0;
    bool ok = false;
    const double d = line.trimmed().isEmpty() ? 0.0 : line.toDouble(&ok);
    if (ok) return d != 0.0;
    throw std::runtime_error(
        QStringLiteral("'%1' is not a valid boolean value").arg(line).toLocal8Bit().constData());
}

bool startsWithCi(const QString& s, const char* prefix) {
    return s.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// The path up to and including its last separator; "" when there is none.
QString folderOf(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return cut < 0 ? QString() : path.left(cut + 1);
}

QString findTarget(const QString& path) {
    return FindMissingTargetHook ? FindMissingTargetHook(path) : FindMissingTarget(path);
}

// Exit or minimise after a command, as the button's flags ask.
void applyMenuFlags(const MenuButton& b, MenuWindow& form) {
    pumpMessages();
    if (b.ExitMenu != 0) {
        form.hide();
        pumpMessages();
        LaunchBusy = 0;
        form.Timer2->start(200); // its first tick ends the application
        form.close();
    } else if (b.MinimizeMenu != 0) {
        form.showMinimized();
        pumpMessages();
        LaunchBusy = 0;
    }
}

// Switches to a packaged menu after a command led there.
void switchMenu(MenuWindow& form, const QString& name) {
    form.LoadMenu(name);
    pumpMessages();
    PlayChangeSound(name);
}

} // namespace

void ReadErrorSwitches() {
    ShowNotFoundMessage = true;
    ShowNoViewerMessage = true;
    const QString path = AppPath + QStringLiteral("err.txt");
    if (!QFileInfo::exists(path)) return;
    QFile f;
    QString why;
    if (!SafeFile::OpenForReading(f, path, &why)) throw std::runtime_error(why.toLocal8Bit().constData());
    // Three short lines are all it holds.
    const QByteArray head = f.read(64 * 1024);
    QTextStream in(head);
    auto nextLine = [&in] { return in.atEnd() ? QString() : in.readLine(); };
    ShowNotFoundMessage = toBoolean(nextLine());
    ShowNoViewerMessage = toBoolean(nextLine());
    toBoolean(nextLine());
}

QString DecodeMessageBreaks(const QString& text) {
    QString out = text;
    out.replace(QChar(0x00B6), QChar(13));
    return out;
}

QString SlashesToBackslashes(const QString& path) {
    QString out = path;
    out.replace(u'\\', QDir::separator());
    out.replace(u'/', QDir::separator());
    return out;
}

QString PlayerDrive() {
    return DiscRoot::Root();
}

QString ReplaceDrive(const QString& text) {
    if (!text.contains(QLatin1String("%CD%"))) return text;
    const QString drive = PlayerDrive();
    QString out = text;
    out.replace(QLatin1String("%CD%:"), drive);
    out.replace(QLatin1String("%CD%"), drive);
    return out;
}

QString DiscPath(const QString& path, const QString& folder, const QString& drive) {
    const QChar sep = QDir::separator();
    const QString full = QDir::isAbsolutePath(path) ? path : folder + path;
    // The part below the disc's root; a path elsewhere stops at the tree's root.
    const bool onDrive = !drive.isEmpty() && (full == drive || full.startsWith(drive + sep));
    const QString top = onDrive ? drive : QString();
    QStringList parts;
    for (const QString& part : full.mid(top.size()).split(sep, Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty()) parts.removeLast();
            continue;
        }
        parts << part;
    }
    QString out = top + sep + parts.join(sep);
    if (full.endsWith(sep) && !parts.isEmpty()) out += sep;
    return out;
}

QString DiscPath(const QString& path) {
    return DiscPath(path, AppPath, PlayerDrive());
}

QString ExpandArgument(const QString& text) {
    const qsizetype at = text.indexOf(QLatin1String("%CD%"));
    if (at < 0) return text;
    // The author's text gets the platform's separators before the mount
    // point goes in, so a "\" in the mount point's name stays as it is.
    QString tail = text.mid(at);
    tail.replace(u'\\', QDir::separator());
    tail.replace(u'/', QDir::separator());
    const QString drive = PlayerDrive();
    QString out = text.left(at);
    const QStringList pieces = tail.split(QLatin1String("%CD%"));
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QString piece = pieces[i];
        if (piece.startsWith(u':')) piece.remove(0, 1);
        // The path behind the drive stays on the disc.
        if (piece.startsWith(QDir::separator()))
            piece = DiscPath(drive + piece, AppPath, drive).mid(drive.size());
        out += drive + piece;
    }
    return out;
}

QStringList ArgumentList(const QString& argument) {
    if (argument.isEmpty()) return {};
    const bool switches = argument.startsWith(u'\\') || argument.startsWith(u'/') ||
                          argument.startsWith(u' ') || argument.startsWith(u'-');
    if (!switches) return {ExpandArgument(argument)};
    QStringList out;
    QString current;
    bool inToken = false;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const QChar c = argument.at(i);
        if (c == u' ' || c == u'\t') {
            if (inToken) out << ExpandArgument(current);
            current.clear();
            inToken = false;
            continue;
        }
        inToken = true;
        const qsizetype close = c == u'"' ? argument.indexOf(u'"', i + 1) : -1;
        if (close > i) {
            current += argument.mid(i + 1, close - i - 1);
            i = close;
        } else {
            current += c;
        }
    }
    if (inToken) out << ExpandArgument(current);
    return out;
}

QString GetBrowserExe() {
    return Platform::shell().associatedProgram(QStringLiteral(".htm"));
}

QString GetAssociatedExe(const QString& file) {
    return Platform::shell().associatedProgram(file);
}

void LaunchButton(int n, MenuWindow& form) {
    // One command at a time.
    pumpMessages();
    if (LaunchBusy) return;
    if (n < 1 || n > form.Menu.ButtonCount || n > kMaxButtons) return;
    FlagGuard<quint8> busy(LaunchBusy, 1);
    ClickPlayed = 0;
    const MenuButton& b = form.Menu.Buttons[n];
    const QString C = b.Command;
    const QString menuName = form.CurrentMenuName;

    Platform::ShellRequest req;
    bool fileTarget = false;
    // The path on the disc that the command starts or hands on, and whether
    // its arguments name the disc: a disc that is gone has neither.
    QString discTarget;
    bool argumentOnDisc = false;

    if (C.startsWith(QLatin1String("%NOPROC%"))) {
        // Form 1: the rest is the target, started without a window. A
        // leading "\" (or "/") is on the player's drive, as in form 6.
        // The command's separators are converted before the mount point goes
        // in; a target named without a folder is beside the player, and it
        // starts in its own folder on the disc.
        const QString rest = SlashesToBackslashes(C.mid(8));
        QString target = ReplaceDrive(rest);
        if (rest.startsWith(QDir::separator())) target = PlayerDrive() + target;
        req.file = DiscPath(target);
        req.directory = folderOf(req.file);
        req.show = Platform::shHide;
        fileTarget = true;
        discTarget = req.file;
    } else if (C == QLatin1String("*")) {
        // Form 2: no action but the no-action sound; no menu flags.
        Sounds::PlayNoActionSound(AppPath);
        return;
    } else if (C.startsWith(u'$')) {
        // Form 3: a message.
        const QString text = DecodeMessageBreaks(C).mid(1);
        PlayClickSound(menuName, n, true);
        ShowMessageDlg(text, Utils::mtInformation, Utils::mbOK, AppTitle, -1, 0);
        applyMenuFlags(b, form);
        return;
    } else if (!RecordStream::CommandMenuKey(C).isEmpty()) {
        // Form 4: another packaged menu; no menu flags.
        PlayClickSound(menuName, n, true);
        QString name = C;
        if (RecordStream::PackageHasFile(name)) {
            form.LoadMenu(name);
            LaunchBusy = 0;
            pumpMessages();
            PlayChangeSound(name);
        } else {
            ShowMessageDlg(QStringLiteral("Could not find menu:\r") + name, Utils::mtWarning, Utils::mbOK,
                           AppTitle, -1, 0);
        }
        return;
    } else if (C.isEmpty()) {
        // Form 5: nothing but the click sound and the menu flags.
        PlayClickSound(menuName, n, false);
        applyMenuFlags(b, form);
        return;
    } else {
        // Form 6: a target for the shell.
        QString P = b.Argument;
        QString T = C;
        QString F;
        bool targetAsParameter = false; // P is a target path or address, not the author's argument
        // A leading "\" (or "/", which stands for it) is on the player's drive.
        const bool onPlayerDrive = C.startsWith(u'\\') || C.startsWith(u'/');
        // "%" + path: beside the player (the player's folder is not converted).
        const bool besidePlayer = T.startsWith(u'%');
        if (besidePlayer) T = AppPath + SlashesToBackslashes(T.mid(1));
        // Anything but an address is a file target.
        fileTarget = besidePlayer || !(startsWithCi(T, "http") || startsWithCi(T, "www") ||
                                       startsWithCi(T, "mailto") || startsWithCi(T, "ftp"));
        if (fileTarget && !besidePlayer) T = SlashesToBackslashes(T);
        // A target on the player's drive gets that drive in front.
        if (fileTarget && onPlayerDrive) T = PlayerDrive() + T;
        // A missing file is searched for (folders never are).
        // A target on the disc, with or without a folder, starts in its own
        // folder there; "." and ".." never lead off the disc.
        // A disc that is gone is neither looked at nor searched.
        if (fileTarget) {
            const QString onDisc = DiscPath(T);
            if (DiscRoot::Holds(onDisc) && !T.endsWith(QDir::separator()) && !QFileInfo(onDisc).isFile()) {
                PlayClickSound(menuName, n, true);
                T = findTarget(T);
                // A close during the search ends the command: nothing starts.
                if (form.ExitAsked()) return;
                T = DiscPath(T);
            } else {
                T = onDisc;
            }
            F = folderOf(T);
            discTarget = T;
        }
        // A web address goes to the browser when one is registered.
        if (startsWithCi(T, "http") || startsWithCi(T, "www") || startsWithCi(T, "ftp")) {
            const QString B = GetBrowserExe();
            if (!B.isEmpty()) {
                P = T;
                targetAsParameter = true;
                T = B;
                F.clear();
            } else {
                P.clear();
            }
        }
        // A ".pdx" document goes to the program associated with it.
        if (T.right(3).compare(QLatin1String("pdx"), Qt::CaseInsensitive) == 0) {
            const QString A = GetAssociatedExe(T);
            if (!A.isEmpty()) {
                P = T;
                targetAsParameter = true;
                T = A;
                F = folderOf(A);
            } else {
                P.clear();
            }
        }
        // Arguments go to the program as a list, never as a command line
        // to be split again. A target handed on (an address, a file for its
        // viewer) is one argument as it stands; the author's text is one
        // argument unless it holds switches (ArgumentList). Whether it does
        // is judged on the text as written: "%CD%" stands for a drive letter
        // there, while the disc's root here begins with "/".
        const bool folder = T.endsWith(u'\\') || (fileTarget && T.endsWith(QDir::separator()));
        req.verb = folder ? QStringLiteral("explore") : QStringLiteral("open");
        req.file = T;
        if (targetAsParameter) {
            req.arguments = QStringList{P};
        } else {
            req.arguments = ArgumentList(P);
            argumentOnDisc = P.contains(QLatin1String("%CD%"));
        }
        req.directory = F;
        req.show = b.MaximizeTarget == 0                               ? Platform::shNormal
                   : (b.MaximizeTarget == 1 || b.MaximizeTarget == -1) ? Platform::shMaximized
                                                                       : Platform::shHide;
    }

    // Start it, unless the menu was closed while the command ran. A close
    // that the window system has delivered but that has not been handled yet
    // (it came while the search listed a folder) runs first, so it wins.
    pumpMessages();
    if (form.ExitAsked()) return;
    // Once the disc is gone its paths are not found, and nothing of the same
    // name elsewhere starts in their place.
    const bool discGone = (!discTarget.isEmpty() && !DiscRoot::Holds(discTarget)) ||
                          (argumentOnDisc && !DiscRoot::Present());
    const int rc = discGone ? Platform::seFileNotFound : Platform::shell().execute(req);
    pumpMessages();
    PlayClickSound(menuName, n, true);

    // Failures that the user is told about; no menu flags after them.
    if (rc == Platform::seFileNotFound) {
        if (ShowNotFoundMessage)
            ShowMessageDlg(AppTitle + QStringLiteral(" cannot find the specified file:\r\r") + C,
                           Utils::mtInformation, Utils::mbOK, AppTitle, -1, 0);
        return;
    }
    if (rc == Platform::seCannotRun) {
        // A hidden start of something that is no program: said like a missing file.
        if (ShowNotFoundMessage)
            ShowMessageDlg(AppTitle + QStringLiteral(" cannot run the specified file:\r\r") + C,
                           Utils::mtInformation, Utils::mbOK, AppTitle, -1, 0);
        return;
    }
    if (rc == Platform::seNoAssociation) {
        const QString& T = req.file;
        const qsizetype dot = T.lastIndexOf(u'.');
        QString name = (dot < 0 ? T.mid(1) : T.mid(dot + 1)) + QStringLiteral(".qmf");
        if (RecordStream::PackageHasFile(name)) {
            switchMenu(form, name);
        } else if (ShowNoViewerMessage) {
            ShowMessageDlg(QStringLiteral("You do not appear to have a suitable viewer (or version) able to "
                                          "open the file:\r\n\r\n") +
                               C,
                           Utils::mtWarning, Utils::mbOK, AppTitle, -1, 0);
        }
        return;
    }
    // The menu flags of the button (minimise, exit).
    applyMenuFlags(b, form);
}

} // namespace ButtonCommand
