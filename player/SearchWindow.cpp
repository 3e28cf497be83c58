// Missing-target search. Passes 1 to 3 try a handful of candidate paths; each
// candidate is resolved one folder at a time without regard to letter case,
// so a command written in another case on another system still finds its
// file. Passes 4 and 5 walk folders breadth first with the POSIX directory
// calls, which give the entries in the file system's own order; the first
// match in that order wins. Entries are examined with lstat, so a symbolic
// link is neither entered nor matched, and a folder on another file system
// (a mount point inside the walk) is skipped.
#include "player/SearchWindow.h"

#include "menudoc/Utils.h"
#include "platform/WindowKinds.h"
#include "player/ButtonCommand.h"
#include "player/DiscRoot.h"
#include "player/MenuWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <QCloseEvent>

#include <deque>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>

SearchWindow::SearchWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral(" Target not found... searching:"));
    // A tool window with a title and a close box, but no minimise or maximise box.
    Platform::MakeFixedWindow(*this, true, QSize(466, 58));
    lblDir = new QLabel(this);
    lblDir->setObjectName(QStringLiteral("lblDir"));
    lblDir->setGeometry(8, 8, 450, 16);
    Command1 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(357, 27, 101, 26);
    connect(Command1, &QPushButton::clicked, this, &SearchWindow::Command1_Click);
    // Over the menu that started the search, centred on it.
    if (parent) {
        const QRect menu = parent->window()->geometry();
        move(menu.center() - QPoint(width() / 2, height() / 2));
    }
}

void SearchWindow::Command1_Click() {
    Command1->setEnabled(false);
    Command1->setText(QStringLiteral("Wait..."));
    Search::SearchCancelled = 1;
}

void SearchWindow::closeEvent(QCloseEvent* event) {
    // The program is ending (the menu was closed): the walk stops at its next
    // folder by itself, and the window must not hold the exit up.
    if (Finished || (Player::frmMenu && Player::frmMenu->ExitAsked())) {
        event->accept();
        return;
    }
    if (Command1->isEnabled()) Command1_Click();
    event->ignore();
}

namespace Search {

namespace {

const QLatin1Char kSep('/');
const QLatin1String kDoubleSep("//");

bool Hidden(const QString& name) {
    return name.startsWith(QLatin1Char('.'));
}

// The menu was closed: the search ends at once and finds nothing.
bool ExitAsked() {
    return Player::frmMenu && Player::frmMenu->ExitAsked();
}

// The path with every "\" of a stored Windows-style command turned into "/";
// the disc's mount point at its start keeps its name, which may hold a "\".
QString Normalised(const QString& path, const QString& drive) {
    const qsizetype keep = !drive.isEmpty() && path.startsWith(drive + kSep) ? drive.size() : 0;
    QString p = path.mid(keep);
    p.replace(QLatin1Char('\\'), kSep);
    return path.left(keep) + p;
}

// A candidate lies on the player's drive (the disc): at or below its root
// once "." and ".." are resolved, a relative one taken from the player's
// folder, where the program runs. Nothing above the disc's root is ever
// tried, so a file beside the mount point is not run in a missing one's
// place. An empty drive is the root of the whole tree.
bool OnDrive(const QString& candidate, const QString& appPath, const QString& drive) {
    if (drive.isEmpty()) return true;
    const QString full = QDir::cleanPath(QDir::isAbsolutePath(candidate) ? candidate : appPath + candidate);
    const QString top = QDir::cleanPath(drive);
    return full.startsWith(top + kSep);
}

// The candidate as it stands on disk, each folder and the name matched
// without regard to case where the exact spelling does not exist; "" when
// some part is missing. Relative candidates are only tried as written.
QString ResolveNoCase(const QString& candidate) {
    if (QFileInfo::exists(candidate)) return candidate;
    if (!candidate.startsWith(kSep)) return {};
    const QStringList parts = candidate.split(kSep, Qt::SkipEmptyParts);
    QString current = QStringLiteral("/");
    for (int i = 0; i < parts.size(); ++i) {
        QString next = current + parts[i];
        if (!QFileInfo::exists(next)) {
            const QStringList entries = QDir(current).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            next.clear();
            for (const QString& entry : entries) {
                if (entry.compare(parts[i], Qt::CaseInsensitive) == 0) {
                    next = current + entry;
                    break;
                }
            }
            if (next.isEmpty()) return {};
        }
        current = i + 1 < parts.size() ? next + kSep : next;
    }
    return current;
}

// A candidate counts when it is a file (not a folder) and not hidden.
QString ExistingNormalFile(const QString& candidate) {
    const QString found = ResolveNoCase(candidate);
    if (found.isEmpty()) return {};
    const QFileInfo info(found);
    return info.isFile() && !Hidden(info.fileName()) ? found : QString();
}

// Lists one folder: the first entry named `name` gives the answer; folders on
// the starting file system join the queue.
bool ListFolder(const QString& folder, const QString& name, bool haveDev, dev_t dev,
                std::deque<QString>& queue, QString& answer) {
    DIR* d = ::opendir(QFile::encodeName(folder).constData());
    if (!d) return false;
    // The folder opened is the one on the disc, not what its path names after
    // an eject that came between the check and the opening.
    struct stat opened;
    if (haveDev && (::fstat(::dirfd(d), &opened) != 0 || opened.st_dev != dev)) {
        ::closedir(d);
        return false;
    }
    bool found = false;
    while (const dirent* e = ::readdir(d)) {
        const QString entry = QFile::decodeName(e->d_name);
        // Also skips "." and "..".
        if (entry.isEmpty() || Hidden(entry)) continue;
        const QString path = folder + entry;
        if (path.contains(kDoubleSep)) continue;
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
        if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue; // links and devices
        if (haveDev && st.st_dev != dev) continue;
        if (entry.toLower() == name) {
            answer = path;
            found = true;
            break;
        }
        if (S_ISDIR(st.st_mode)) queue.push_back(path + kSep);
    }
    ::closedir(d);
    return found;
}

} // namespace

int LastPos(int start, const QString& s, const QString& sub) {
    if (start == -1) start = int(s.size());
    if (sub.isEmpty()) return 0;
    for (int p = std::min<qsizetype>(start - 1, s.size() - sub.size() + 1); p >= 1; --p) {
        bool same = true;
        for (int k = 0; k < sub.size() && same; ++k) {
            QChar a = s[p - 1 + k], b = sub[k];
            if (a >= QLatin1Char('A') && a <= QLatin1Char('Z')) a = QChar(a.unicode() + 32);
            if (b >= QLatin1Char('A') && b <= QLatin1Char('Z')) b = QChar(b.unicode() + 32);
            same = a == b;
        }
        if (same) return p;
    }
    return 0;
}

QStringList CandidatePaths(const QString& path, const QString& appPath, const QString& drive) {
    const QString p = Normalised(path, drive);
    const int slash = int(p.lastIndexOf(kSep));
    const QString name = p.mid(slash + 1).toLower();
    // The folder keeps its separator only when it is a root ("/" or "c:/").
    QString dir = slash < 0 ? QString() : p.left(slash);
    if (slash >= 0 && (dir.isEmpty() || dir.endsWith(QLatin1Char(':')))) dir += kSep;
    const QString folder = dir.toLower() + kSep;

    QStringList all;
    all << appPath + name;                    // pass 1
    for (int i = 0; i < folder.size(); ++i) { // pass 2
        if (folder[i] == kSep) all << drive + folder.mid(i) + name;
    }
    for (int at = LastPos(-1, p, QStringLiteral("/")); at > 0; at = LastPos(at, p, QStringLiteral("/")))
        all << p.left(at) + name; // pass 3

    QStringList out;
    for (const QString& c : all)
        if (!c.contains(kDoubleSep) && OnDrive(c, appPath, drive)) out << c;
    return out;
}

QString SearchTree(const QString& name, bool showWindow, const QString& root) {
    SearchCancelled = 0;
    std::unique_ptr<SearchWindow> window;
    std::deque<QString> queue{root};
    struct stat st;
    const bool haveDev = ::stat(QFile::encodeName(root).constData(), &st) == 0;
    const dev_t dev = haveDev ? st.st_dev : 0;
    QString answer;
    // A cancel answers with the name (not found); a close of the program with
    // "-1" (nothing more happens).
    const auto stopped = [&] {
        if (SearchCancelled) answer = name;
        else if (ExitAsked()) answer = QStringLiteral("-1");
        else return false;
        return true;
    };
    for (int taken = 1;; ++taken) {
        if (queue.empty()) {
            answer = QStringLiteral("-1");
            break;
        }
        const QString folder = queue.front();
        queue.pop_front();
        if (stopped()) break;
        if (showWindow && taken >= 21) {
            if (!window) {
                // Owned by the menu window, so that the window manager treats it as
                // the menu's tool window rather than a program of its own.
                window = std::make_unique<SearchWindow>(Player::frmMenu);
                window->show();
                QCoreApplication::processEvents();
            }
            window->lblDir->setText(folder);
        }
        QCoreApplication::processEvents();
        // A cancel or a close while messages ran takes effect before the folder
        // is listed; a disc ejected meanwhile ends the walk: nothing is found.
        if (stopped()) break;
        if (!DiscRoot::Holds(folder)) {
            answer = QStringLiteral("-1");
            break;
        }
        if (ListFolder(folder, name, haveDev, dev, queue, answer)) break;
    }
    if (window) {
        window->Finished = true;
        window->close();
    }
    return answer;
}

QString FindMissingTarget(const QString& path, const QString& appPath, const QString& drive) {
    QCoreApplication::processEvents();
    for (const QString& candidate : CandidatePaths(path, appPath, drive)) {
        if (!DiscRoot::Holds(QDir::cleanPath(candidate))) continue; // not while the disc is gone
        const QString found = ExistingNormalFile(candidate);
        if (!found.isEmpty()) return found;
    }
    const QString p = Normalised(path, drive);
    const QString name = p.mid(p.lastIndexOf(kSep) + 1).toLower();
    if (name.isEmpty()) return path; // a folder is never searched for
    QString answer = SearchTree(name, false, appPath);
    if (answer != QLatin1String("-1")) return answer;
    if (ExitAsked()) return path;
    answer = SearchTree(name, true, drive + kSep);
    // A cancelled search counts as not found: the caller then reports the
    // missing file instead of handing the bare name to the shell.
    if (answer == QLatin1String("-1") || SearchCancelled) return path;
    return answer;
}

QString FindMissingTarget(const QString& path) {
    return FindMissingTarget(path, Utils::AppPath, ButtonCommand::PlayerDrive());
}

} // namespace Search
