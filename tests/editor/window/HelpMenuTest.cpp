// The Help menu: every topic opens in the help viewer at its anchor (menu,
// F1, the Help button's drop-down), the help file is looked for beside the
// running program, the web items ask the shell for their pages, and the Help
// button drops its menu at its left edge just below it.
#include "editor/designer/ButtonStyleDesigner.h"
#include "editor/dialogs/AutorunWizard.h"
#include "editor/dialogs/CommandWizard.h"
#include "editor/dialogs/CopyButtonStyleDialog.h"
#include "editor/dialogs/HelpViewer.h"
#include "editor/dialogs/SplashWindow.h"
#include "editor/dialogs/TipWindow.h"
#include "editor/window/MainWindow.h"
#include "platform/ShellScripted.h"
#include "tests/editor/EditorTestSupport.h"
#include "tools/make_help/PictureSpread.h"
#include "tests/support/HangDeadline.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMap>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <functional>

using namespace Editor;

namespace {

const QString kHelpSource = QStringLiteral(QS_TEST_DATA_DIR "/../../resources/help/Quorlin Studio Help.html");

class HelpTest : public EditorTest::EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        form = std::make_unique<MainWindow>();
        Utils::AppPath = dir();
        ASSERT_TRUE(QFile::copy(kHelpSource, dir() + QStringLiteral("Quorlin Studio Help.html")));
    }
    void TearDown() override {
        delete Help::OpenViewer();
        EditorWindowTest::TearDown();
    }
    // The anchors the shown document holds.
    static QStringList Anchors(QTextDocument* doc) {
        QStringList names;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) names += it.fragment().charFormat().anchorNames();
        return names;
    }
};

TEST_F(HelpTest, EachTopicOpensAtItsAnchor) {
    const struct {
        QAction* MainWindow::*item;
        const char* page;
    } items[] = {
        {&MainWindow::QuorlinStudioHelp1, "sorv6vxq"}, {&MainWindow::mnuMainHelp005, "sorv6vxq"},
        {&MainWindow::mnuMainHelp000, "sorv2bjj"},     {&MainWindow::mnuMainHelp001, "sorv8h7r"},
        {&MainWindow::mnuMainHelp002, "sorv7c32"},     {&MainWindow::mnuMainHelp003, "sorv4351"},
        {&MainWindow::mnuMainHelp004, "sorv4704"},     {&MainWindow::mnuMainHelp006, "sorv4jms"},
    };
    for (const auto& it : items) {
        (form.get()->*it.item)->trigger();
        HelpViewer* v = Help::OpenViewer();
        ASSERT_NE(v, nullptr) << it.page;
        EXPECT_TRUE(v->isVisible()) << it.page;
        EXPECT_EQ(v->CurrentTopic(), QString::fromLatin1(it.page));
        EXPECT_EQ(v->CurrentFile(), dir() + QStringLiteral("Quorlin Studio Help.html"));
        EXPECT_TRUE(Anchors(v->Browser->document()).contains(QString::fromLatin1(it.page))) << it.page;
        EXPECT_EQ(v->lstTopics->currentItem()->data(Qt::UserRole).toString(), QString::fromLatin1(it.page));
    }
    // The topics lie at different places in the one file.
    HelpViewer* v = Help::OpenViewer();
    v->resize(700, 400);
    v->ShowTopic(v->CurrentFile(), QStringLiteral("sorv2bjj"));
    const int intro = v->Browser->verticalScrollBar()->value();
    v->ShowTopic(v->CurrentFile(), QStringLiteral("sorv4jms"));
    EXPECT_GT(v->Browser->verticalScrollBar()->value(), intro);
}

// The viewer by keyboard: arrows in the contents show the topic they move
// to, Enter shows the marked topic again, the contents follow the page as it
// is scrolled, and Esc closes the viewer.
TEST_F(HelpTest, ViewerKeysAndContentsFollowThePage) {
    form->QuorlinStudioHelp1->trigger();
    HelpViewer* v = Help::OpenViewer();
    ASSERT_NE(v, nullptr);
    v->resize(700, 400);
    v->ShowTopic(v->CurrentFile(), QStringLiteral("sorv6vxq"));
    QScrollBar* bar = v->Browser->verticalScrollBar();
    v->lstTopics->setFocus();

    const struct {
        Qt::Key key;
        const char* topic;
    } keys[] = {{Qt::Key_Down, "sorv2bjj"},
                {Qt::Key_Down, "sorv8h7r"},
                {Qt::Key_End, "about"},
                {Qt::Key_Up, "sorv4jms"},
                {Qt::Key_Home, "sorv6vxq"}};
    int last = -1;
    for (const auto& k : keys) {
        QTest::keyClick(v->lstTopics, k.key);
        EXPECT_EQ(v->CurrentTopic(), QString::fromLatin1(k.topic)) << k.topic;
        EXPECT_NE(bar->value(), last) << "the page did not move to " << k.topic;
        last = bar->value();
    }
    // Enter shows the marked topic.
    {
        const QSignalBlocker quiet(v->lstTopics);
        v->lstTopics->setCurrentRow(3);
    }
    QTest::keyClick(v->lstTopics, Qt::Key_Return);
    EXPECT_EQ(v->CurrentTopic(), QStringLiteral("sorv7c32"));
    EXPECT_NE(bar->value(), 0);

    // Scrolling the page moves the mark: to the end, then back to where
    // "Creating your Autorun Application" begins.
    bar->setValue(bar->maximum());
    EXPECT_EQ(v->lstTopics->currentItem()->data(Qt::UserRole).toString(), QStringLiteral("about"));
    v->ShowTopic(v->CurrentFile(), QStringLiteral("sorv4351"));
    const int autorun = bar->value();
    bar->setValue(0);
    bar->setValue(autorun + 20);
    EXPECT_EQ(v->lstTopics->currentItem()->data(Qt::UserRole).toString(), QStringLiteral("sorv4351"));
    EXPECT_EQ(bar->value(), autorun + 20) << "following the page must not move it";

    // Esc closes it, from the contents and from the page.
    for (const bool onPage : {false, true}) {
        form->QuorlinStudioHelp1->trigger();
        v = Help::OpenViewer();
        ASSERT_NE(v, nullptr);
        QWidget* focus = onPage ? static_cast<QWidget*>(v->Browser) : v->lstTopics;
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Help::OpenViewer(), nullptr);
    }
}

// F1 anywhere in the window opens the contents.
TEST_F(HelpTest, F1OpensTheContents) {
    ASSERT_TRUE(EditorTest::StartUp(*form));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), TestSupport::kHangMs));
    QTest::keyClick(form.get(), Qt::Key_F1);
    HelpViewer* v = Help::OpenViewer();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->CurrentTopic(), QStringLiteral("sorv6vxq"));
}

// F1 opens the help in every window of the editor, each at its own topic,
// owned by the window where it was pressed.
TEST_F(HelpTest, F1OpensHelpInEveryWindow) {
    ASSERT_TRUE(EditorTest::StartUp(*form));
    MainWindow& f = *form;
    const struct {
        const char* window;
        std::function<QWidget*()> make;
        const char* topic;
    } windows[] = {
        {"main window", [&f]() -> QWidget* { return &f; }, "sorv6vxq"},
        {"first-use tip",
         [&f]() -> QWidget* {
             auto* tip = new TipWindow(&f);
             tip->LoadTip(0);
             return tip;
         },
         "sorv6vxq"},
        {"button style designer", [&f]() -> QWidget* { return new ButtonStyleDesigner(&f); }, "sorv6vxq"},
        {"command wizard", [&f]() -> QWidget* { return new CommandWizard(f, f.ButtonCommandFields()); }, "sorv7c32"},
        {"autorun wizard",
         [&f, this]() -> QWidget* { return new AutorunWizard(&f, QStringLiteral("menu.qmf"), dir()); },
         "sorv4351"},
        {"Copy Button Style", [&f]() -> QWidget* { return new CopyButtonStyleDialog(f, nullptr); }, "sorv4704"},
        {"About box",
         [&f]() -> QWidget* {
             auto* about = new SplashWindow(&f);
             about->MakeAboutBox();
             return about;
         },
         "about"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        delete Help::OpenViewer();
        QWidget* window = w.make();
        // Each window but the main one is modal, as the program opens it.
        if (window != &f) window->setWindowModality(Qt::ApplicationModal);
        window->show();
        // The offscreen platform activates no tool window (the tip) by itself.
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, TestSupport::kHangMs));
        ASSERT_EQ(QApplication::activeWindow(), window);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_F1);
        HelpViewer* v = Help::OpenViewer();
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->isVisible());
        EXPECT_EQ(v->CurrentTopic(), QString::fromLatin1(w.topic));
        if (window != &f) {
            // The window system's owner of the viewer is the window it was asked from.
            EXPECT_EQ(v->windowHandle()->transientParent(), window->windowHandle());
            window->hide();
            delete window;
        }
    }
}

// Every menu item the help names as "Menu, Item" is there under that menu, in
// the main window or in the button style designer, by the words it shows.
TEST_F(HelpTest, MenuItemsTheHelpNamesExist) {
    ButtonStyleDesigner designer(form.get());
    const auto plain = [](QString t) { return t.remove(u'&').trimmed(); };
    QMap<QString, QStringList> items; // menu title -> item captions
    for (QWidget* window : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(&designer)})
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            for (QAction* top : bar->actions())
                if (top->menu())
                    for (QAction* item : top->menu()->actions()) items[plain(top->text())] << plain(item->text());
    const QString help = QString::fromUtf8(TestSupport::ReadFile(kHelpSource));
    static const QRegularExpression named(QStringLiteral("<b>(File|Edit|View|Tools|Help|Format), ([^<]+)</b>"));
    int checked = 0;
    for (auto m = named.globalMatch(help); m.hasNext(); ++checked) {
        const QRegularExpressionMatch one = m.next();
        const QString item = one.captured(2).replace(QStringLiteral("&amp;"), QStringLiteral("&")).simplified();
        EXPECT_TRUE(items.value(one.captured(1)).contains(item))
            << "the help names " << one.captured(0).toStdString() << ", which no menu holds";
    }
    EXPECT_GT(checked, 0) << "the help names no menu item";
}

// The help is looked for beside the running program; without it the viewer
// says so.
TEST_F(HelpTest, HelpFileBesideTheProgram) {
    const QString other = dir() + QStringLiteral("moved") + QDir::separator();
    ASSERT_TRUE(QDir().mkpath(other));
    Utils::AppPath = other;
    form->QuorlinStudioHelp1->trigger();
    HelpViewer* v = Help::OpenViewer();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->CurrentFile(), other + QStringLiteral("Quorlin Studio Help.html"));
    EXPECT_TRUE(v->Browser->toPlainText().contains(QStringLiteral("could not be found")));
}

// The help is one self-contained file with every topic, and the build puts
// it beside the programs.
TEST_F(HelpTest, HelpFileIsOneFileBesideThePrograms) {
    const QByteArray source = TestSupport::ReadFile(kHelpSource);
    ASSERT_FALSE(source.isEmpty());
    EXPECT_EQ(TestSupport::ReadFile(QStringLiteral(QS_BIN_DIR "/Quorlin Studio Help.html")), source);
    for (const Help::Topic& t : Help::kTopics)
        EXPECT_TRUE(source.contains("name=\"" + QByteArray(t.Page) + "\"")) << t.Page;
    // Every picture is inside the file; nothing is fetched from elsewhere.
    const QString html = QString::fromUtf8(source);
    static const QRegularExpression src(QStringLiteral("(?:src|href)=\"([^\"]*)\""));
    int pictures = 0;
    for (auto it = src.globalMatch(html); it.hasNext();) {
        const QString target = it.next().captured(1);
        if (target.startsWith(QLatin1String("data:image/png;base64,"))) {
            ++pictures;
            // Each picture shows something: none is almost one colour.
            QImage picture;
            ASSERT_TRUE(picture.loadFromData(QByteArray::fromBase64(target.mid(22).toLatin1()), "PNG"));
            EXPECT_LT(HelpPictures::CommonestColourShare(picture), 0.9) << "picture " << pictures;
        } else
            EXPECT_TRUE(target.startsWith(u'#')) << target.left(60).toStdString();
    }
    EXPECT_GE(pictures, 5);
    EXPECT_FALSE(html.contains(QStringLiteral("{{shot:"))) << "a picture was not made";
}

TEST_F(HelpTest, WebItemsOpenTheirPages) {
    Platform::ScriptedShell shell;
    const struct {
        QAction* MainWindow::*item;
        const char* path;
    } items[] = {{&MainWindow::mnuOnline, "/autorun/faq/index.html"},
                 {&MainWindow::QuorlinStudioontheWeb1, "/autorun/quorstud.html"},
                 {&MainWindow::SubmitOnlieFeedback1, "/autorun/feedback.html"}};
    // Where no web browser is set up (no handler, or none installed), the
    // user is told so and given the address; a started browser says nothing.
    const struct {
        int shellResult;
        bool message;
    } results[] = {
        {Platform::seOk, false}, {Platform::seNoAssociation, true}, {Platform::seFileNotFound, true}};
    for (const auto& result : results) {
        for (const auto& it : items) {
            shell.requests.clear();
            box.asked.clear();
            shell.answer(result.shellResult);
            (form.get()->*it.item)->trigger();
            ASSERT_EQ(shell.requests.size(), 1u) << it.path;
            const QString address = QStringLiteral("https://" QS_WEB_HOST) + QString::fromLatin1(it.path);
            EXPECT_EQ(shell.requests[0].verb, QStringLiteral("open"));
            EXPECT_EQ(shell.requests[0].file, address);
            EXPECT_TRUE(shell.requests[0].arguments.isEmpty());
            if (result.message) {
                ASSERT_EQ(box.asked.size(), 1u) << it.path;
                EXPECT_TRUE(box.asked[0].text.startsWith(QStringLiteral("No web browser is set up")));
                EXPECT_TRUE(box.asked[0].text.endsWith(QStringLiteral("\r\r") + address));
                EXPECT_EQ(box.asked[0].buttons, unsigned(Platform::mbOK));
            } else {
                EXPECT_TRUE(box.asked.empty()) << it.path;
            }
        }
    }
}

TEST_F(HelpTest, HelpButtonDropsItsMenuBelowItsLeftEdge) {
    ASSERT_TRUE(EditorTest::StartUp(*form));
    QStringList captions;
    for (QAction* a : form->PopupMenu3->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions,
              (QStringList{"Contents", "-", "Introduction", "Getting Started", "Working with Buttons",
                           "Creating your Autorun Application", "Menu Enhancement Options",
                           "Setting Up Custom Sounds", "-", "Online Troubleshooter..."}));
    QToolButton* b = form->ToolButton28;
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
    ASSERT_TRUE(form->PopupMenu3->isVisible());
    const QPoint want = b->mapToGlobal(QPoint(0, b->height() + 1));
    EXPECT_EQ(form->PopupMenu3->pos().x(), want.x());
    EXPECT_EQ(form->PopupMenu3->pos().y(), want.y());
    form->PopupMenu3->close();
}

} // namespace
