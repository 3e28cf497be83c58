// Message box, trace, integer test, folder browser, version blocks, records.
#include "menudoc/FlagGuard.h"
#include "menudoc/MenuModel.h"
#include "platform/FolderBrowser.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace Utils;
using TestSupport::WriteFile;

namespace {

// Checks small helpers by their results and side effects: trace lines, number parsing, message and
// folder boxes, version texts, button copying and the scoped flag. Tests on this fixture read what
// the calls left in its trace and box members, while plain TEST cases need neither. Some state
// outlives a call: the installed message box and FileVersionMajor, which a successful version read
// sets, so the order of steps inside those tests matters.
class Utils : public TestSupport::QsTest {};

TEST_F(Utils, DebugMsgFormat) {
    // The number is traced only when the text is empty; the second call passes 42 as well, yet its
    // line shows just the text.
    DebugMsg("", 42);
    DebugMsg("Loading", 42);
    ASSERT_EQ(trace.lines.size(), 2);
    EXPECT_EQ(trace.lines[0], "**** 42 **** ");
    EXPECT_EQ(trace.lines[1], "**** Loading **** ");
}

TEST(IsNumeric, Table) {
    struct Case {
        const char* text;
        bool numeric;
        qint32 value;
    };
    // Leading blanks are accepted and trailing ones refused. Both $ and 0x mark hexadecimal, so
    // $1F is 1 * 16 + 15 = 31. The range is that of qint32: 2147483647 passes, 2147483648 does
    // not.
    const Case cases[] = {
        {"", false, 0},           {"12 ", false, 0},
        {"12a", false, 0},        {"99999999999", false, 0},
        {"  12", true, 12},       {"-7", true, -7},
        {"$1F", true, 31},        {"0x1f", true, 31},
        {"+5", true, 5},          {"-", false, 0},
        {"$", false, 0},          {"2147483647", true, 2147483647},
        {"2147483648", false, 0}, {"-2147483648", true, INT32_MIN},
        {"1.5", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsNumeric(c.text), c.numeric);
        qint32 v = 0;
        // Values are compared for accepted texts only; what ParseInt32 leaves in v for a refused
        // one is not pinned down here.
        if (c.numeric) {
            EXPECT_TRUE(ParseInt32(c.text, v));
            EXPECT_EQ(v, c.value);
        }
    }
}

TEST_F(Utils, ShowMessageDlgPassesArgumentsAndCaptionRule) {
    // One answer serves two questions: the first takes mrNo, and the second, with OK as its sole
    // button, returns mrOk without a scripted answer.
    box.answer(mrNo);
    EXPECT_EQ(ShowMessageDlg("Save?", mtConfirmation, mbYesNoCancel, "Editor", 1, 0), mrNo);
    EXPECT_EQ(ShowMessageDlg("Oops", mtError, mbOK, "", -1, 0), mrOk);
    ASSERT_EQ(box.asked.size(), 2u);
    EXPECT_EQ(box.asked[0].caption, "Editor");
    EXPECT_EQ(box.asked[0].defaultIndex, 1);
    EXPECT_EQ(box.asked[1].caption, "Error");
}

// The real Qt box: index 1 of Yes + No + Cancel makes No the default button.
TEST(MessageBoxQt, DefaultIndexCountsYesNoCancel) {
    Platform::setMessageBox(nullptr);
    QString defaultText;
    // The box blocks inside ShowMessageDlg, so the click has to be queued beforehand; the timer
    // fires in the box's own event loop. The captured locals are still alive then, because the
    // call has not returned.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* mb = qobject_cast<QMessageBox*>(w)) {
                if (mb->defaultButton())
                    defaultText = mb->button(QMessageBox::No) == mb->defaultButton() ? "No" : "other";
                mb->defaultButton()->click();
            }
        }
    });
    const int result = ShowMessageDlg("Q", mtConfirmation, mbYesNoCancel, "T", 1, 0);
    EXPECT_EQ(defaultText, "No");
    EXPECT_EQ(result, mrNo);
}

TEST_F(Utils, BrowseForFolder) {
    Platform::ScriptedFolderBrowser browser;
    QString folder = "/start";
    EXPECT_FALSE(BrowseForFolder(nullptr, "Create Autorun Program in...", folder));
    EXPECT_EQ(folder, "/start");
    EXPECT_EQ(browser.lastInitial, "/start");
    // A trailing slash is cut from the chosen folder, but a lone "/" further down stays, since
    // cutting it would leave an empty path.
    browser.result = QString("/media/disc/");
    EXPECT_TRUE(BrowseForFolder(nullptr, "t", folder));
    EXPECT_EQ(folder, "/media/disc");
    browser.result = QString("/");
    EXPECT_TRUE(BrowseForFolder(nullptr, "t", folder));
    EXPECT_EQ(folder, "/");
}

TEST_F(Utils, GetFileVersionStr) {
    using namespace RecordStream;
    const QString self = QCoreApplication::applicationFilePath();
    struct Case {
        qint32 mode;
        const char* text;
    };
    const Case cases[] = {{1, "9.0.0.0"}, {2, "9"}, {3, "9.0"}, {4, "0"}, {0, ""}, {5, ""}};
    for (const Case& c : cases) {
        // The old text shows that the result is overwritten even when it is empty, as for modes 0
        // and 5.
        QString s = "stale";
        GetFileVersionStr(self, c.mode, s);
        EXPECT_EQ(s, c.text) << c.mode;
    }
    EXPECT_EQ(FileVersionMajor, 9);
    // A value no read here produces: if it is still 123 after a file without a version and a
    // missing file, failed reads leave the global alone.
    FileVersionMajor = 123;
    WriteFile(path("plain.bin"), QByteArray(100000, 'Q'));
    for (const QString& p : {path("plain.bin"), path("absent")}) {
        QString s = "stale";
        GetFileVersionStr(p, 1, s);
        EXPECT_EQ(s, "");
    }
    EXPECT_EQ(FileVersionMajor, 123);
}

TEST(MenuRecords, CopyButtonCopiesContentOnly) {
    MenuDocument menu;
    MenuButton& a = menu.Buttons[1];
    MenuButton& b = menu.Buttons[2];
    // Pictures 0 to 2 differ in width and colour, so a mixed-up index would show. Picture 3 is set
    // only in b and has to survive the copy.
    for (int i = 0; i < 3; ++i) {
        a.Pics[i] = QImage(4 + i, 3, QImage::Format_RGB32);
        a.Pics[i].fill(0xFF112233u + i);
    }
    a.Caption = "E&xit";
    a.Command = "*";
    a.Argument = "-q";
    a.Shortcut = "x";
    a.MinimizeMenu = 1;
    a.Description = "Leave";
    a.MaximizeTarget = -1;
    a.ExitMenu = -1;
    a.Left = 10;
    a.Top = 20;
    b.Left = 30;
    b.Top = 40;
    b.Pics[3] = QImage(1, 1, QImage::Format_RGB32);
    // Not a real widget: the pointer is only compared, never followed.
    QWidget* marker = reinterpret_cast<QWidget*>(0x1000);
    b.ImageControl = marker;

    MenuModel::CopyButton(a, b);
    EXPECT_EQ(b.Caption, "E&xit");
    EXPECT_EQ(b.Command, "*");
    EXPECT_EQ(b.Argument, "-q");
    EXPECT_EQ(b.Shortcut, "x");
    EXPECT_EQ(b.MinimizeMenu, 1);
    EXPECT_EQ(b.Description, "Leave");
    EXPECT_EQ(b.MaximizeTarget, -1);
    EXPECT_EQ(b.ExitMenu, -1);
    EXPECT_EQ(b.Left, 30);
    EXPECT_EQ(b.Top, 40);
    EXPECT_EQ(b.ImageControl, marker);
    EXPECT_EQ(b.Pics[3].size(), QSize(1, 1));
    EXPECT_EQ(b.Pics[1], a.Pics[1]);
    // Independent copies: drawing into the source leaves the destination alone.
    a.Pics[0].fill(0xFF000000u);
    EXPECT_EQ(b.Pics[0].pixel(0, 0), 0xFF112233u);
    // Onto itself: unchanged.
    MenuModel::CopyButton(a, a);
    EXPECT_EQ(a.Caption, "E&xit");
    EXPECT_EQ(a.Pics[0].pixel(0, 0), 0xFF000000u);
}

TEST(FlagGuard, RestoresOnEveryWayOut) {
    bool loading = false;
    try {
        FlagGuard<bool> guard(loading, true);
        EXPECT_TRUE(loading);
        // Unwinding destroys the guard before the handler runs, so the flag is already false again
        // after the catch.
        throw std::runtime_error("x");
    } catch (const std::exception&) {
    }
    EXPECT_FALSE(loading);
    int depth = 3;
    {
        // Starting from 3 shows that the guard brings back the earlier value, not zero.
        FlagGuard<int> g(depth, 9);
        EXPECT_EQ(depth, 9);
    }
    EXPECT_EQ(depth, 3);
}

} // namespace
