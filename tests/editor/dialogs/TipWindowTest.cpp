// First-use tips: silencing by OK (with the box as the tip starts it, or as
// the author ticks it), Esc as OK, nothing while the editor is busy, the
// reset, the texts (pilcrows, "(&)"), the background grade and highlight
// arithmetic, F1 to the help, and the tip the start-up shows.
#include "editor/dialogs/TipWindow.h"
#include "editor/dialogs/CommandWizard.h"
#include "editor/dialogs/HelpViewer.h"
#include "editor/window/MainWindow.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/HangDeadline.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace Editor;

namespace {

class TipsTest : public EditorTest::EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        form = std::make_unique<MainWindow>();
        form->Timer3->stop();
        EditorBusy = 0; // as after the start-up
        modals.shown.clear();
    }
    // Shows tip n; what happens in the window is scripted by `action`
    // (nothing: OK pressed at once). Returns whether a window came up.
    bool Show(int n, Platform::ScriptedModalDialogs::Action action = nullptr) {
        const size_t before = modals.shown.size();
        if (action) modals.answer(std::move(action));
        form->ShowFirstUseTip(n);
        if (action && modals.shown.size() == before) modals.script.clear();
        return modals.shown.size() > before;
    }
    static TipWindow& Tip(QDialog& d) { return static_cast<TipWindow&>(d); }
};

TEST_F(TipsTest, OkSilencesATipAsItsBoxSays) {
    struct Case {
        const char* label;
        int tip;
        enum { Ok, TickThenOk, Esc, UntickThenOk } how;
        bool silenced;
    };
    const Case cases[] = {
        {"OneIsSilencedByOkAlone", 1, Case::Ok, true},
        {"OneByEscAlone", 5, Case::Esc, true},
        {"OneUntickedComesBack", 9, Case::UntickThenOk, false},
        {"ZeroComesBack", 0, Case::Ok, false},
        {"ZeroByEscComesBack", 7, Case::Esc, false},
        {"ZeroTickedIsSilenced", 13, Case::TickThenOk, true},
    };
    for (const Case& c : cases) {
        const bool startsTicked = QString::fromUtf8(Tips::kTipItems[c.tip]).startsWith(u'1');
        ASSERT_TRUE(Show(c.tip, [&](QDialog& d) {
            TipWindow& t = Tip(d);
            EXPECT_EQ(CurrentTip, c.tip) << c.label;
            EXPECT_EQ(t.CheckBox1->isChecked(), startsTicked) << c.label;
            switch (c.how) {
            case Case::Ok: QTest::mouseClick(t.Command1, Qt::LeftButton); break;
            case Case::Esc: QTest::keyClick(&t, Qt::Key_Escape); break;
            case Case::TickThenOk:
            case Case::UntickThenOk:
                QTest::mouseClick(t.CheckBox1, Qt::LeftButton, {}, QPoint(6, t.CheckBox1->height() / 2));
                QTest::keyClick(t.Command1, Qt::Key_Return);
                break;
            }
            EXPECT_FALSE(t.isVisible()) << c.label;
            EXPECT_EQ(t.result(), QDialog::Accepted) << c.label;
        })) << c.label;
        EXPECT_EQ(TipDismissed[c.tip], c.silenced ? 1 : 0) << c.label;
        EXPECT_EQ(Show(c.tip), !c.silenced) << c.label << ": at the next trigger";
    }
}

TEST_F(TipsTest, NothingWhileBusyAndResetBringsAllBack) {
    EditorBusy = 1;
    EXPECT_FALSE(Show(0)) << "busy: never dismissed, still not shown";
    EditorBusy = 0;
    for (int n = 0; n < 19; ++n) TipDismissed[n] = 1;
    TipDismissed[20] = 1;
    for (int n = 0; n < 19; ++n) EXPECT_FALSE(Show(n)) << n;
    EXPECT_FALSE(Show(19)) << "no such tip";
    EXPECT_FALSE(Show(-1));

    form->ResetFirstUseTips1->trigger();
    for (qint32 t : TipDismissed) EXPECT_EQ(t, 0);
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].text, QStringLiteral("Tips have now been reset."));
    EXPECT_EQ(box.asked[0].caption, QStringLiteral("Information")) << "the platform's own caption";
    for (int n = 0; n < 19; ++n) EXPECT_TRUE(Show(n)) << n;
}

TEST_F(TipsTest, TextsShowParagraphsAndOneAmpersand) {
    TipWindow t;
    EXPECT_EQ(t.lstTips->count(), 19);
    t.LoadTip(13);
    EXPECT_TRUE(
        t.Label1->text().contains(QStringLiteral("an ampersand (&) in your button caption.\n\nThe end")))
        << t.Label1->text().toStdString();
    t.LoadTip(0);
    EXPECT_TRUE(t.Label1->text().contains(QStringLiteral("autorun program.\n\nFor detailed help")));
    t.LoadTip(17);
    EXPECT_TRUE(t.Label1->text().contains(QStringLiteral("in the \"Buttons\" folder")));
    EXPECT_EQ(TipWindow::TipText(QStringLiteral("0|a && b &c\u00b6d")), QStringLiteral("a & b c\n\nd"));
    EXPECT_EQ(t.windowTitle(), QStringLiteral(" Tip"));
    EXPECT_EQ(t.size(), QSize(349, 169));
}

// What a Linux user reads names nothing of Windows: the tips, and the command
// wizard's actions.
TEST_F(TipsTest, TextsNameNoWindowsPlaces) {
    const QStringList windowsWords = {"Windows", "Explorer", "Start Menu"};
    QStringList texts;
    TipWindow t;
    for (int n = 0; n < t.lstTips->count(); ++n) {
        t.LoadTip(n);
        texts += t.Label1->text();
    }
    form = std::make_unique<MainWindow>();
    CommandWizard wizard(*form, form->ButtonCommandFields());
    for (QAbstractButton* b : wizard.findChildren<QAbstractButton*>()) texts += b->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Open a folder in the file manager.")));
    for (const QString& text : texts)
        for (const QString& word : windowsWords) EXPECT_FALSE(text.contains(word)) << text.toStdString();
}

TEST_F(TipsTest, BackgroundGradeAndHighlight) {
    const QColor a(255, 255, 255), b(255, 255, 225);
    const QImage g = TipWindow::BackgroundGrade(339, 123, a, b);
    ASSERT_EQ(g.size(), QSize(339, 123));
    struct Px {
        int x, y;
        QRgb expected;
    };
    // Row y: t = y / 123; blue = Trunc(255 (1 - t) + 225 t); the separator at
    // column 38 from row 7: Trunc(0.8 c u + (1 - u) c), u = 1 - t.
    const Px px[] = {
        {0, 0, qRgb(255, 255, 255)},    {38, 6, qRgb(255, 255, 253)},  {0, 61, qRgb(255, 255, 240)},
        {38, 7, qRgb(206, 206, 205)},   {38, 61, qRgb(229, 229, 215)}, {0, 122, qRgb(255, 255, 225)},
        {38, 122, qRgb(254, 254, 224)},
    };
    for (const Px& p : px) EXPECT_EQ(QColor(g.pixel(p.x, p.y)), QColor(p.expected)) << p.x << "," << p.y;

    QImage icon(3, 1, QImage::Format_RGB32);
    icon.setPixel(0, 0, qRgb(0, 0, 255));     // key: the background at (0, 1)
    icon.setPixel(1, 0, qRgb(10, 20, 128));   // shaded key: x 128 / 255
    icon.setPixel(2, 0, qRgb(200, 100, 150)); // blue not the greatest: kept
    QImage back(3, 2, QImage::Format_RGB32);
    back.fill(qRgb(0, 0, 0));
    back.setPixel(0, 1, qRgb(100, 150, 200));
    back.setPixel(1, 1, qRgb(1, 3, 255));
    const QImage out = TipWindow::DrawHiLite(icon, back);
    EXPECT_EQ(QColor(out.pixel(0, 0)), QColor(100, 150, 200));
    // 1 x 0.50196 = 0.502 -> 1; 3 x 0.50196 = 1.506 -> 2; 255 x 0.50196 = 128.
    EXPECT_EQ(QColor(out.pixel(1, 0)), QColor(1, 2, 128));
    EXPECT_EQ(QColor(out.pixel(2, 0)), QColor(200, 100, 150));
}

// F1 in a tip opens the help's contents.
TEST_F(TipsTest, F1OpensTheHelpContents) {
    Utils::AppPath = dir();
    ASSERT_TRUE(Show(0, [](QDialog& d) {
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d, TestSupport::kHangMs));
        QTest::keyClick(&d, Qt::Key_F1);
        d.accept();
    }));
    HelpViewer* viewer = Help::OpenViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->CurrentTopic(), QStringLiteral("sorv6vxq"));
    EXPECT_EQ(viewer->CurrentFile(), dir() + QStringLiteral("Quorlin Studio Help.html"));
    delete viewer;
}

// A start without a menu file shows tip 0, or tip 1 once tip 0 is silenced;
// a start with a file shows none.
TEST_F(TipsTest, StartUpShowsTheFirstTip) {
    form.reset();
    struct Case {
        const char* label;
        bool zeroDismissed;
        bool withFile;
        int shown; // -1 none
    };
    const Case cases[] = {
        {"Fresh", false, false, 0}, {"ZeroSilenced", true, false, 1}, {"WithFile", false, true, -1}};
    for (const Case& c : cases) {
        ResetEditorGlobals();
        TipDismissed[0] = c.zeroDismissed ? 1 : 0;
        modals.shown.clear();
        int seen = -1;
        modals.answer([&seen](QDialog& d) {
            seen = CurrentTip;
            d.accept();
        });
        form = std::make_unique<MainWindow>(c.withFile ? path(QStringLiteral("missing.qmf")) : QString());
        ASSERT_TRUE(EditorTest::StartUp(*form, false)) << c.label;
        EXPECT_EQ(seen, c.shown) << c.label;
        modals.script.clear();
        form.reset();
    }
}

} // namespace
