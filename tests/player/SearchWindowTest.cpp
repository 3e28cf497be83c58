// The missing-target search: the candidates of passes 1 to 3, the walks of
// passes 4 and 5 on scratch trees (hidden folders, links, breadth first), the
// search window from the 21st folder and its Cancel button.
#include "player/SearchWindow.h"
#include "player/DiscRoot.h"
#include "tests/player/MouseClick.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace Search;
using TestSupport::QsTest;

namespace {

// Notes every search window that is shown.
class SearchWindowSpy : public QObject {
public:
    SearchWindowSpy() { qApp->installEventFilter(this); }
    ~SearchWindowSpy() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show)
            if (auto* w = qobject_cast<SearchWindow*>(o)) {
                ++shows;
                window = w;
            }
        return false;
    }
    int shows = 0;
    QPointer<SearchWindow> window;
};

class SearchTest : public QsTest {
protected:
    // Scratch paths with "/" and no doubled separators.
    QString root() const { return QDir(tmp.path()).absolutePath() + QLatin1Char('/'); }
    void MakeDir(const QString& rel) { ASSERT_TRUE(QDir().mkpath(root() + rel)); }
    void Touch(const QString& rel) {
        QDir().mkpath(QFileInfo(root() + rel).path());
        TestSupport::WriteFile(root() + rel, "x");
    }
    void MakeFolders(const QString& under, int count) {
        for (int i = 0; i < count; ++i)
            MakeDir(under + QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0')));
    }
};

} // namespace

TEST(SearchLastPos, FindsTheLastOccurrenceBelowStart) {
    const struct {
        int start;
        const char* s;
        const char* sub;
        int expected;
    } rows[] = {
        {-1, "C:\\Apps\\Tool\\x.exe", "\\", 13},
        {13, "C:\\Apps\\Tool\\x.exe", "\\", 8},
        {8, "C:\\Apps\\Tool\\x.exe", "\\", 3},
        {3, "C:\\Apps\\Tool\\x.exe", "\\", 0},
        {-1, "abcABC", "bc", 5}, // letter case of A to Z ignored
        {5, "abcABC", "BC", 2},  // p must lie below start
        {-1, "abc\\", "\\", 0},  // start -1 is the length: the last character is not looked at
        {-1, "abc", "", 0},
        {-1, "", "\\", 0},
        {100, "a\\b", "\\", 2},
    };
    for (const auto& r : rows)
        EXPECT_EQ(LastPos(r.start, QString::fromLatin1(r.s), QString::fromLatin1(r.sub)), r.expected)
            << r.s << " " << r.start;
}

TEST(SearchCandidates, PassesOneToThreeInOrder) {
    const struct {
        const char* label;
        const char* path;
        const char* appPath;
        const char* drive;
        QStringList expected;
    } rows[] = {
        {"a command from another machine",
         "C:\\Apps\\Tool\\X.exe",
         "/media/disc/",
         "/media/disc",
         {"/media/disc/x.exe",                                                          // pass 1
          "/media/disc/apps/tool/x.exe", "/media/disc/tool/x.exe", "/media/disc/x.exe", // pass 2
          "C:/Apps/Tool/x.exe", "C:/Apps/x.exe", "C:/x.exe"}},                          // pass 3
        {"a Linux path off the disc: pass 3 never leaves the disc",
         "/home/me/disc/Docs/a.pdf",
         "/media/cd/bin/",
         "/media/cd",
         {"/media/cd/bin/a.pdf", "/media/cd/home/me/disc/docs/a.pdf", "/media/cd/me/disc/docs/a.pdf",
          "/media/cd/disc/docs/a.pdf", "/media/cd/docs/a.pdf", "/media/cd/a.pdf"}},
        {"a target on the disc: pass 3 stops at the disc's root",
         "/media/My Disc/Docs/a.pdf",
         "/media/My Disc/",
         "/media/My Disc",
         {"/media/My Disc/a.pdf", "/media/My Disc/media/my disc/docs/a.pdf",
          "/media/My Disc/my disc/docs/a.pdf", "/media/My Disc/docs/a.pdf", "/media/My Disc/a.pdf",
          "/media/My Disc/Docs/a.pdf", "/media/My Disc/a.pdf"}},
        {"a path that climbs with \"..\" stays below the disc's root",
         "/media/cd/../x.sh",
         "/media/cd/",
         "/media/cd",
         {"/media/cd/x.sh", "/media/cd/media/cd/../x.sh", "/media/cd/cd/../x.sh", "/media/cd/x.sh",
          "/media/cd/x.sh"}},
        {"a mount point whose name holds a backslash keeps it",
         "/media/my\\disc/Docs/a.pdf",
         "/media/my\\disc/",
         "/media/my\\disc",
         {"/media/my\\disc/a.pdf", "/media/my\\disc/media/my\\disc/docs/a.pdf",
          "/media/my\\disc/my\\disc/docs/a.pdf", "/media/my\\disc/docs/a.pdf", "/media/my\\disc/a.pdf",
          "/media/my\\disc/Docs/a.pdf", "/media/my\\disc/a.pdf"}},
        {"a target at the root, player on the root file system",
         "/x.exe",
         "/opt/p/",
         "",
         {"/opt/p/x.exe", "/x.exe", "/x.exe"}},
        {"a player on a share (doubled separator): only pass 3",
         "C:\\A\\x.exe",
         "//srv/share/",
         "//srv/share",
         {"C:/A/x.exe", "C:/x.exe"}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CandidatePaths(QString::fromLatin1(r.path), QString::fromLatin1(r.appPath),
                                 QString::fromLatin1(r.drive)),
                  r.expected)
            << r.label;
}

TEST_F(SearchTest, PassTwoFindsTheDiscCopyWhateverTheCase) {
    // The disc (drive) holds Apps/Tool/x.exe; the command was written as C:\Apps\Tool\x.exe.
    Touch(QStringLiteral("Apps/Tool/x.exe"));
    MakeDir(QStringLiteral("player"));
    const QString drive = root().chopped(1);
    const QString appPath = root() + QStringLiteral("player/");
    EXPECT_EQ(FindMissingTarget(QStringLiteral("C:\\Apps\\Tool\\X.EXE"), appPath, drive),
              root() + QStringLiteral("Apps/Tool/x.exe"));
    // A hidden file or a folder of that name does not count in passes 1 to 3;
    // a plain file beside the player comes first.
    MakeDir(QStringLiteral("player/x.exe"));
    EXPECT_EQ(FindMissingTarget(QStringLiteral("C:\\Apps\\Tool\\x.exe"), appPath, drive),
              root() + QStringLiteral("Apps/Tool/x.exe"));
    Touch(QStringLiteral("player/Tool.exe"));
    EXPECT_EQ(FindMissingTarget(QStringLiteral("C:\\elsewhere\\TOOL.exe"), appPath, drive),
              appPath + QStringLiteral("Tool.exe"));
}

// A disc mounted at a folder with a blank in its name: a missing "\x.sh" or
// "\docs\manual.pdf" is never answered by a file of that name beside the
// mount point, above the disc.
TEST_F(SearchTest, NothingAboveTheDiscsRootIsFound) {
    Touch(QStringLiteral("x.sh"));
    Touch(QStringLiteral("manual.pdf"));
    MakeDir(QStringLiteral("My Disc/docs"));
    const QString drive = root() + QStringLiteral("My Disc");
    for (const QString& missing :
         {drive + QStringLiteral("/x.sh"), drive + QStringLiteral("/docs/manual.pdf"),
          drive + QStringLiteral("/../x.sh")}) {
        SCOPED_TRACE(missing.toStdString());
        EXPECT_EQ(FindMissingTarget(missing, drive + QLatin1Char('/'), drive), missing);
    }
    // On the disc itself the folders above the target are still tried.
    Touch(QStringLiteral("My Disc/manual.pdf"));
    EXPECT_EQ(FindMissingTarget(drive + QStringLiteral("/docs/manual.pdf"), drive + QStringLiteral("/docs/"),
                                drive),
              drive + QStringLiteral("/manual.pdf"));
}

// A disc ejected while the menu runs: its root, fixed at start, is renamed
// away and a folder of the same name holds the target where each pass would
// find it. With the disc in place each pass finds its copy; once it is gone no
// pass reads or finds anything, the walk of the player's folder and of the
// whole disc (with its window) included.
TEST_F(SearchTest, NoPassFindsAnythingOnceTheDiscIsGone) {
    struct Unfix {
        ~Unfix() { DiscRoot::Clear(); }
    } unfix;
    const QString drive = root() + QStringLiteral("My Disc");
    const QString appPath = drive + QStringLiteral("/player/");
    const struct {
        const char* pass;
        const char* where;
    } rows[] = {
        {"1: beside the player", "player/x.sh"},
        {"2: the command's folders on the disc", "apps/x.sh"},
        {"4: the walk of the player's folder", "player/deep/x.sh"},
        {"5: the walk of the whole disc", "other/deep/x.sh"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.pass);
        MakeDir(QStringLiteral("My Disc/player"));
        Touch(QStringLiteral("My Disc/") + QLatin1String(r.where));
        DiscRoot::FixAt(drive);
        const QString missing = QStringLiteral("C:\\apps\\x.sh");
        EXPECT_EQ(FindMissingTarget(missing, appPath, drive), drive + u'/' + QLatin1String(r.where));

        ASSERT_TRUE(QDir().rename(drive, root() + QStringLiteral("ejected")));
        MakeDir(QStringLiteral("My Disc/player"));
        Touch(QStringLiteral("My Disc/") + QLatin1String(r.where));
        EXPECT_EQ(FindMissingTarget(missing, appPath, drive), missing);
        EXPECT_EQ(SearchTree(QStringLiteral("x.sh"), false, appPath), QStringLiteral("-1"));
        EXPECT_EQ(SearchTree(QStringLiteral("x.sh"), true, drive + u'/'), QStringLiteral("-1"));
        ASSERT_TRUE(QDir(drive).removeRecursively());
        ASSERT_TRUE(QDir(root() + QStringLiteral("ejected")).removeRecursively());
    }
}

TEST_F(SearchTest, PassFourFindsASubFolderFileWithoutTheWindow) {
    SearchWindowSpy spy;
    MakeFolders(QStringLiteral("player/"), 25);
    Touch(QStringLiteral("player/f24/deep/Target.EXE"));
    MakeDir(QStringLiteral("disc"));
    const QString found = FindMissingTarget(QStringLiteral("/nowhere/at/all/target.exe"), root() + "player/",
                                            root() + QStringLiteral("disc"));
    EXPECT_EQ(found, root() + QStringLiteral("player/f24/deep/Target.EXE"));
    EXPECT_EQ(spy.shows, 0);
}

TEST_F(SearchTest, WalkSkipsHiddenEntriesAndLinksAndGoesBreadthFirst) {
    Touch(QStringLiteral("t/.config/target.exe"));
    Touch(QStringLiteral("outside/target.exe"));
    ASSERT_TRUE(QFile::link(root() + QStringLiteral("outside"), root() + QStringLiteral("t/linked")));
    ASSERT_TRUE(
        QFile::link(root() + QStringLiteral("outside/target.exe"), root() + QStringLiteral("t/target.exe")));
    const QString t = root() + QStringLiteral("t/");
    EXPECT_EQ(SearchTree(QStringLiteral("target.exe"), false, t), QStringLiteral("-1"));
    EXPECT_EQ(SearchTree(QStringLiteral(".config"), false, t), QStringLiteral("-1"))
        << "a hidden folder never matches";

    // A folder named like the target matches; a shallower match wins over a deeper one.
    Touch(QStringLiteral("b/a/deeper/target.exe"));
    Touch(QStringLiteral("b/c/Target.exe"));
    EXPECT_EQ(SearchTree(QStringLiteral("target.exe"), false, root() + "b/"),
              root() + QStringLiteral("b/c/Target.exe"));
    MakeDir(QStringLiteral("d/x/Target.exe"));
    EXPECT_EQ(SearchTree(QStringLiteral("target.exe"), false, root() + "d/"),
              root() + QStringLiteral("d/x/Target.exe"));
}

TEST_F(SearchTest, WindowAppearsFromTheTwentyFirstFolderAndGoesAway) {
    // Root plus 19 folders: 20 folders taken, no window.
    MakeFolders(QStringLiteral("small/"), 19);
    {
        SearchWindowSpy spy;
        EXPECT_EQ(SearchTree(QStringLiteral("none.exe"), true, root() + "small/"), QStringLiteral("-1"));
        EXPECT_EQ(spy.shows, 0);
    }
    // Root plus 20 folders: the 21st shows the window, which is freed at the end.
    MakeFolders(QStringLiteral("big/"), 20);
    SearchWindowSpy spy;
    QString shownDir, caption;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (spy.window) {
            shownDir = spy.window->lblDir->text();
            caption = spy.window->windowTitle();
        }
    });
    watch.start(0);
    EXPECT_EQ(SearchTree(QStringLiteral("none.exe"), true, root() + "big/"), QStringLiteral("-1"));
    EXPECT_EQ(spy.shows, 1);
    EXPECT_TRUE(spy.window.isNull());
    EXPECT_EQ(caption, QStringLiteral(" Target not found... searching:"));
    EXPECT_TRUE(shownDir.startsWith(root() + QStringLiteral("big/f"))) << shownDir.toStdString();
}

// The search window stands over the menu that started the search, centred on it.
TEST(SearchWindowPlace, CentredOverTheMenu) {
    QWidget menu(nullptr, Qt::FramelessWindowHint);
    menu.setGeometry(300, 200, 400, 300);
    SearchWindow window(&menu);
    // Within the pixel that halving an even size leaves.
    EXPECT_LE((window.geometry().center() - menu.geometry().center()).manhattanLength(), 2)
        << window.geometry().x() << "," << window.geometry().y();
}

TEST_F(SearchTest, CancelGivesNotFoundAndRunsNothing) {
    MakeDir(QStringLiteral("player"));
    MakeFolders(QStringLiteral("disc/"), 40);
    SearchWindowSpy spy;
    bool clicked = false;
    QString buttonText;
    bool buttonEnabled = true;
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        if (spy.window && !clicked) {
            clicked = true;
            EXPECT_EQ(spy.window->Command1->text(), QStringLiteral("&Cancel"));
            PlayerTest::LeftClick(spy.window->Command1);
            buttonText = spy.window->Command1->text();
            buttonEnabled = spy.window->Command1->isEnabled();
        }
    });
    clicker.start(0);
    const QString missing = QStringLiteral("C:\\Setup\\setup.exe");
    // Not found anywhere; the cancelled drive search gives the path back unchanged, not the bare name.
    EXPECT_EQ(FindMissingTarget(missing, root() + "player/", root() + QStringLiteral("disc")), missing);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(buttonText, QStringLiteral("Wait..."));
    EXPECT_FALSE(buttonEnabled);
    EXPECT_EQ(SearchCancelled, 1);
    EXPECT_TRUE(spy.window.isNull());
    // The walk itself answers the bare name after a cancel.
    clicked = false;
    EXPECT_EQ(SearchTree(QStringLiteral("setup.exe"), true, root() + QStringLiteral("disc/")),
              QStringLiteral("setup.exe"));
}

namespace {

// The search window is a tool window with a close box but no minimise or
// maximise box; closing it cancels the search like Cancel.
TEST_F(SearchTest, ClosingTheWindowCancelsTheSearch) {
    MakeDir(QStringLiteral("player"));
    MakeFolders(QStringLiteral("disc/"), 40);
    SearchWindowSpy spy;
    bool closed = false;
    Qt::WindowFlags flags;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (spy.window && !closed) {
            closed = true;
            flags = spy.window->windowFlags();
            spy.window->close();
            EXPECT_TRUE(spy.window->isVisible()) << "it stays until the walk has stopped";
            EXPECT_EQ(spy.window->Command1->text(), QStringLiteral("Wait..."));
        }
    });
    closer.start(0);
    EXPECT_EQ(SearchTree(QStringLiteral("setup.exe"), true, root() + QStringLiteral("disc/")),
              QStringLiteral("setup.exe"));
    EXPECT_TRUE(closed);
    EXPECT_EQ(SearchCancelled, 1);
    EXPECT_TRUE(spy.window.isNull()) << "freed when the walk ends";
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

} // namespace
