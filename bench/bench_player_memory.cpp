// Memory of the menu player: the peak resident set (VmHWM) of a fresh
// process that runs the player's menu window on an autorun program made by
// the real builder, in five cases: one 4096 x 4096 background; a menu of four
// one-colour 4096 x 4096 pictures (the background and the three state
// pictures of its button); the switch from that menu to another such menu;
// and both again with photo-like pictures (noise), whose compressed blocks are
// nearly as large as the pictures themselves.
// Goal: at most 1.5 x the pixel bytes of the menu shown + the window's back
// buffer + 35 MB, the switch included; and for any package of 1 MB or less at
// most 400 MB. The back buffer is the window-sized picture Qt's backing store
// keeps for every shown window (as large as the background, so a second copy
// of it the player cannot do without); the child measures it on its window.
//
// Switching: two photo-like menus of the same size (1536 x 1152, and
// 2800 x 2800) switched back and forth 100 times. Goal: the resident set
// after the last switch within 20 MB of the one after the first, so the
// player holds what the menu shown needs, not what earlier menus left behind.
//
// Usage: bench_player_memory [scratch folder] (default: the system's temporary
// folder). The child processes use QT_QPA_PLATFORM as set, offscreen when unset.
// Internally: bench_player_memory --child <autorun program> [menu to switch to]
//             bench_player_memory --switching <autorun program> <menu> <other menu> <switches>
#include "menudoc/MenuFile.h"
#include "menudoc/Package.h"
#include "menudoc/Utils.h"
#include "platform/MessageBoxScripted.h"
#include "player/MenuWindow.h"

#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace RecordStream;

namespace {

constexpr int kSide = 4096;
constexpr double kMB = 1e6;

// The peak resident set of this process in bytes, from /proc/self/status.
qint64 peakResident() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

QImage oneColour(int w, int h, quint32 colour) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// A photo-like picture: every pixel a random colour (seeded, so every run
// packs the same bytes).
QImage noise(int w, int h, quint32 seed) {
    QImage img(w, h, QImage::Format_RGB32);
    quint32 x = seed * 2654435761u + 1;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int i = 0; i < w; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            line[i] = 0xFF000000u | (x & 0xFFFFFFu);
        }
    }
    return img;
}

// A menu of one button; `big` gives it the four large pictures, otherwise
// only its background is large.
MenuFileFields menu(bool big, quint32 colour, const QString& next, bool photoLike = false) {
    MenuFileFields f;
    f.Title = QStringLiteral("Memory");
    f.ButtonCount = 1;
    f.Animation = 0;
    f.PhotoStyleFlag = -1; // no box pictures: four large pictures fill the file's picture budget
    f.TextFont.Name = QStringLiteral("DejaVu Sans");
    f.TextFont.Size = 9;
    f.Buttons[0].Pics[0] = photoLike ? noise(kSide, kSide, colour) : oneColour(kSide, kSide, colour);
    auto& b = f.Buttons[1];
    b.Caption = QStringLiteral("&Next");
    b.Command = next;
    b.Left = 10;
    b.Top = 10;
    for (int s = 0; s < 3; ++s)
        b.Pics[size_t(s)] = !big        ? oneColour(40, 20, colour + quint32(s + 1))
                            : photoLike ? noise(kSide, kSide, colour + quint32(s + 1))
                                        : oneColour(kSide, kSide, colour + quint32(s + 1) * 0x101010);
    return f;
}

// Builds the autorun program `name` in folder from these menus (the first is the start menu).
QString buildDisc(const QString& folder, const QString& name,
                  const QList<QPair<QString, MenuFileFields>>& menus) {
    PackageMenuList.fill(QString());
    for (int i = 0; i < menus.size(); ++i) {
        MenuFileFields f = menus[i].second;
        const QString path = folder + menus[i].first;
        if (!SaveMenuFile(path, f, false)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
        PackageMenuList[size_t(i + 1)] = path;
    }
    Utils::AppPath =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")) + u'/';
    BuildAutorunExe(folder, name);
    BinFileClose();
    PackageMenuList.fill(QString());
    if (BinError) {
        std::fprintf(stderr, "the builder could not make %s (is the editor built in %s?)\n", qPrintable(name),
                     qPrintable(Utils::AppPath));
        std::exit(1);
    }
    return folder + name;
}

// The bytes of the back buffer Qt's backing store holds for the window.
qint64 backBufferBytes(QWidget& window) {
    QBackingStore* store = window.backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    return device ? qint64(device->width()) * device->height() * device->depth() / 8 : 0;
}

// The child: the player's window on the program, the switch when asked, then
// its peak and its window's back buffer.
int child(const QString& program, const QString& switchTo) {
    Platform::ScriptedMessageBox box; // a message would be a failure: recorded, printed
    Platform::setMessageBox(&box);
    QCoreApplication::setApplicationName(QStringLiteral("Quorlin Studio"));
    MenuWindow window;
    window.Form_Load(program);
    if (window.StartupFailed) return 2;
    auto settle = [] {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    settle();
    if (!switchTo.isEmpty() && (!window.LoadMenu(switchTo) || window.CurrentMenuName != switchTo)) return 3;
    settle();
    for (const auto& asked : box.asked) std::fprintf(stderr, "message: %s\n", qPrintable(asked.text));
    std::printf("%lld %lld\n", peakResident(), backBufferBytes(window));
    return box.asked.empty() ? 0 : 4;
}

// The switching child: the start menu shown, then `switches` switches between
// the two menus; prints the resident set after the first switch and after the last.
int switchingChild(const QString& program, const QString& first, const QString& second, int switches) {
    Platform::ScriptedMessageBox box;
    Platform::setMessageBox(&box);
    QCoreApplication::setApplicationName(QStringLiteral("Quorlin Studio"));
    MenuWindow window;
    window.Form_Load(program);
    if (window.StartupFailed) return 2;
    const auto resident = [] {
        QFile f(QStringLiteral("/proc/self/status"));
        if (!f.open(QIODevice::ReadOnly)) return qint64(-1);
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
        return qint64(-1);
    };
    qint64 afterFirst = 0;
    for (int i = 1; i <= switches; ++i) {
        const QString& to = i % 2 ? second : first;
        if (!window.LoadMenu(to) || window.CurrentMenuName != to) return 3;
        QCoreApplication::processEvents();
        if (i == 1) afterFirst = resident();
    }
    for (const auto& asked : box.asked) std::fprintf(stderr, "message: %s\n", qPrintable(asked.text));
    std::printf("%lld %lld\n", afterFirst, resident());
    return box.asked.empty() ? 0 : 4;
}

// A photo-like menu of w x h whose one small button switches to `next`.
MenuFileFields photoMenu(int w, int h, quint32 seed, const QString& next) {
    MenuFileFields f = menu(false, seed, next);
    f.Buttons[0].Pics[0] = noise(w, h, seed);
    return f;
}

struct Case {
    const char* label;
    QString program;
    QString switchTo;
    qint64 shownPixelBytes;
};

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && QByteArray(argv[1]) == "--child") {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return child(QString::fromLocal8Bit(argv[2]), argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    }
    if (argc == 6 && QByteArray(argv[1]) == "--switching") {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return switchingChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                              QString::fromLocal8Bit(argv[4]), QByteArray(argv[5]).toInt());
    }
    QCoreApplication app(argc, argv);
    Platform::ScriptedMessageBox box;
    Platform::setMessageBox(&box);
    QTemporaryDir scratch(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/memory-XXXXXX")
                                   : QDir::tempPath() + QStringLiteral("/memory-XXXXXX"));
    if (!scratch.isValid()) return 1;
    const QString folder = scratch.path() + u'/';

    const QString four =
        buildDisc(folder, QStringLiteral("Four"),
                  {{QStringLiteral("big0.qmf"), menu(true, 0x996633, QStringLiteral("big1.qmf"))},
                   {QStringLiteral("big1.qmf"), menu(true, 0x336699, QStringLiteral("big0.qmf"))}});
    const QString photos =
        buildDisc(folder, QStringLiteral("Photos"),
                  {{QStringLiteral("photo0.qmf"), menu(true, 0x996633, QStringLiteral("photo1.qmf"), true)},
                   {QStringLiteral("photo1.qmf"), menu(true, 0x336699, QStringLiteral("photo0.qmf"), true)}});
    const QString single = buildDisc(folder, QStringLiteral("Single"),
                                     {{QStringLiteral("single.qmf"), menu(false, 0x669933, "")}});
    const qint64 picture = qint64(kSide) * kSide * 4;
    const qint64 player = QFileInfo(Utils::AppPath + QStringLiteral("Quorlin Studio")).size();
    const Case cases[] = {
        {"one 4096 x 4096 background", single, QString(), picture},
        {"four 4096 x 4096 pictures", four, QString(), 4 * picture},
        {"four 4096 x 4096 pictures, switched to four others", four, QStringLiteral("big1.qmf"), 4 * picture},
        {"four photo-like 4096 x 4096 pictures", photos, QString(), 4 * picture},
        {"four photo-like pictures, switched to four others", photos, QStringLiteral("photo1.qmf"),
         4 * picture},
    };
    std::printf("platform %s\n",
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("goal: peak at most 1.5 x the pixels of the menu shown + the window's back buffer + 35 MB "
                "(at most 400 MB for a package of 1 MB or less)\n");
    bool allMet = true;
    for (const Case& c : cases) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{QStringLiteral("--child"), c.program};
        if (!c.switchTo.isEmpty()) args << c.switchTo;
        p.start(QCoreApplication::applicationFilePath(), args);
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            std::printf("%-55s child failed (exit %d)\n", c.label, p.exitCode());
            allMet = false;
            continue;
        }
        const QList<QByteArray> figures = p.readAllStandardOutput().trimmed().split(' ');
        const qint64 peak = figures.value(0).toLongLong(), backBuffer = figures.value(1).toLongLong();
        const qint64 package = QFileInfo(c.program).size() - player;
        double goal = 1.5 * double(c.shownPixelBytes) + double(backBuffer) + 35 * kMB;
        if (package <= 1000000) goal = std::min(goal, 400 * kMB);
        const bool met = double(peak) <= goal;
        allMet = allMet && met;
        std::printf("%-55s package %7.3f MB  pixels %6.1f MB  back buffer %5.1f MB  peak %6.1f MB (%5.1f MiB)  "
                    "goal %6.1f MB  %s\n",
                    c.label, double(package) / kMB, double(c.shownPixelBytes) / kMB, double(backBuffer) / kMB,
                    double(peak) / kMB, double(peak) / 1048576.0, goal / kMB, met ? "met" : "NOT MET");
    }

    const struct {
        const char* label;
        int w, h;
    } switching[] = {{"two 1536 x 1152 photo-like menus, 100 switches", 1536, 1152},
                     {"two 2800 x 2800 photo-like menus, 100 switches", 2800, 2800}};
    for (const auto& c : switching) {
        const QString name = QStringLiteral("Switch%1").arg(c.w);
        const QString program =
            buildDisc(folder, name,
                      {{QStringLiteral("a.qmf"), photoMenu(c.w, c.h, 0x996633, QStringLiteral("b.qmf"))},
                       {QStringLiteral("b.qmf"), photoMenu(c.w, c.h, 0x336699, QStringLiteral("a.qmf"))}});
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--switching"), program, QStringLiteral("a.qmf"), QStringLiteral("b.qmf"),
                 QStringLiteral("100")});
        const QList<QByteArray> figures = p.waitForFinished(300000) && p.exitCode() == 0
                                              ? p.readAllStandardOutput().trimmed().split(' ')
                                              : QList<QByteArray>();
        if (figures.size() != 2) {
            std::printf("%-55s child failed (exit %d)\n", c.label, p.exitCode());
            allMet = false;
            continue;
        }
        const double first = figures[0].toDouble(), last = figures[1].toDouble();
        const double goal = first + 20 * kMB;
        const bool met = last <= goal;
        allMet = allMet && met;
        std::printf("%-55s resident after the first %6.1f MB, after the last %6.1f MB  goal %6.1f MB  %s\n",
                    c.label, first / kMB, last / kMB, goal / kMB, met ? "met" : "NOT MET");
    }
    return allMet ? 0 : 1;
}
