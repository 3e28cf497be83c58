// The editor's animation preview against the player's entrance animation:
// for each of the fifteen animations the editor saves its menu, the player
// loads it from a package and animates it, and the editor previews it; every
// move of every button picture is recorded in both programs. Apart from the
// first place outside the window (each program's own window width), the
// two lists must be the same, and both end with every button at its place.
#include "editor/dialogs/AnimationPreview.h"
#include "editor/window/MainWindow.h"
#include "menudoc/ButtonAnimation.h"
#include "player/ButtonCommand.h"
#include "player/MenuWindow.h"
#include "player/PackageReader.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/player/PlayerTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/HangDeadline.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QVector>
#include <memory>

namespace {

const QString S = QDir::separator();

// Records, in order, where each watched picture moves to.
class MoveRecorder : public QObject {
public:
    struct Move {
        int button;
        QPoint pos;
        bool operator==(const Move&) const = default;
    };
    void Watch(QWidget* w, int button) {
        buttons_[w] = button;
        w->installEventFilter(this);
    }
    void Unwatch() {
        for (auto it = buttons_.begin(); it != buttons_.end(); ++it) it.key()->removeEventFilter(this);
        buttons_.clear();
    }
    // The moves from the first start place on, without the start places
    // (x = startLeft, y = minus the picture's height).
    QVector<Move> Motion(int startLeft) const {
        QVector<Move> out;
        bool started = false;
        for (const Move& m : moves) {
            const bool start = m.pos.x() == startLeft && m.pos.y() < 0;
            started = started || start;
            if (started && !start) out << m;
        }
        return out;
    }
    QVector<Move> moves;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Move)
            if (auto* w = qobject_cast<QWidget*>(o); w && buttons_.contains(w))
                moves << Move{buttons_[w], w->pos()};
        return false;
    }

private:
    QHash<QWidget*, int> buttons_;
};

class PreviewAgainstPlayer : public EditorTest::EditorWindowTest {
protected:
    void TearDown() override {
        win.reset();
        RecordStream::ClearPackage();
        if (form) form->Modified = 0;
        Utils::AppPath = savedAppPath;
        EditorWindowTest::TearDown();
    }
    std::unique_ptr<MenuWindow> win;
    QString savedAppPath = Utils::AppPath;
};

TEST_F(PreviewAgainstPlayer, SameFramesForEveryAnimation) {
    form = std::make_unique<MainWindow>();
    ASSERT_TRUE(EditorTest::StartUp(*form)) << "the editor's start-up did not finish";
    MainWindow& f = *form;
    while (f.Doc.ButtonCount < 3) f.ToolButton35Click();
    f.CreateSkin();

    // One menu file per animation, saved by the editor.
    const QString menus = path("menus") + S;
    QDir().mkpath(menus);
    QVector<PlayerTest::PackedFile> files;
    for (int mode = 0; mode < ButtonAnimation::kModeCount; ++mode) {
        f.ComboBox3->setCurrentIndex(mode);
        const QString name = QStringLiteral("m%1.qmf").arg(mode);
        ASSERT_TRUE(f.BinMenuSave(1, false, name, menus, false, false));
        files.push_back({name, TestSupport::ReadFile(menus + name)});
    }
    const QString player = path("player") + S;
    QDir().mkpath(player);
    TestSupport::WriteFile(player + "Disc", PlayerTest::Autorun(QByteArray(32, 'P'), files));
    Utils::AppPath = player;
    RecordStream::ExeName = "Disc";
    RecordStream::OpenPackage("Disc");
    ASSERT_EQ(RecordStream::BinError, 0);
    win = std::make_unique<MenuWindow>();
    win->CreateButtonControls();

    for (int mode = 0; mode < ButtonAnimation::kModeCount; ++mode) {
        SCOPED_TRACE(ButtonAnimation::kModeNames[size_t(mode)]);
        // The player.
        MoveRecorder played;
        for (int n = 1; n <= 3; ++n) played.Watch(win->ImageControl(n), n);
        ASSERT_TRUE(win->LoadMenu(QStringLiteral("m%1.qmf").arg(mode)));
        played.Unwatch();
        ASSERT_EQ(win->Menu.Animation, mode);

        // The editor.
        MoveRecorder previewed;
        for (int n = 1; n <= 3; ++n) previewed.Watch(f.Doc.Buttons[n].ImageControl, n);
        f.ComboBox3->setCurrentIndex(mode);
        f.ButtAni();
        QElapsedTimer t;
        t.start();
        while (f.Preview->Running() && t.elapsed() < TestSupport::kHangMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_FALSE(f.Preview->Running());
        previewed.Unwatch();

        const QVector<MoveRecorder::Move> editorMoves = previewed.Motion(f.width());
        const QVector<MoveRecorder::Move> playerMoves = played.Motion(win->width());
        // Each picture first waited outside in both.
        for (int n = 1; n <= 3; ++n) {
            EXPECT_TRUE(previewed.moves.contains({n, QPoint(f.width(), -f.Doc.Buttons[n].Pics[0].height())}))
                << n;
            EXPECT_TRUE(
                played.moves.contains({n, QPoint(win->width(), -win->Menu.Buttons[n].Pics[0].height())}))
                << n;
        }
        EXPECT_EQ(editorMoves.size(), playerMoves.size());
        EXPECT_TRUE(editorMoves == playerMoves);
        for (int n = 1; n <= 3; ++n) {
            const QPoint place(f.Doc.Buttons[n].Left, f.Doc.Buttons[n].Top);
            EXPECT_EQ(win->ImageControl(n)->pos(), place) << n;
            EXPECT_EQ(f.Doc.Buttons[n].ImageControl->pos(), place) << n;
        }
        // Not a single frame for "Do Not Animate Buttons"; frames for all others.
        EXPECT_EQ(editorMoves.size() > 3, mode != 0);
    }
}

} // namespace
