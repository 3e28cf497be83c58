// The editor's settings file: the defaults of a first start, every value
// through a write and a read, the line format (43 lines, CR LF, one empty
// line), Boolean and damaged lines, text after line 43, a renamed program, a
// program folder that cannot be written, and a write that fails at close.
#include "editor/window/MainWindow.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Editor;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace {

class SettingsTest : public EditorTest::EditorWindowTest {
protected:
    MainWindow& Start() {
        form = std::make_unique<MainWindow>();
        EXPECT_TRUE(EditorTest::StartUp(*form, false)) << "start-up did not finish";
        return *form;
    }
    // Closes the window as the author does (no unsaved changes asked about).
    void Close() {
        form->Modified = 0;
        form->close();
        form.reset();
    }
    QString IniPath() const { return path(QStringLiteral("Quorlin Studio Menu Editor.ini")); }

    // A settings text from its lines, each ended by CR LF.
    static QByteArray Lines(const QList<QByteArray>& lines) {
        QByteArray out;
        for (const QByteArray& l : lines) out += l + "\r\n";
        return out;
    }
    // The 43 lines of a file with every value off its default.
    static QList<QByteArray> Changed(const QString& folder) {
        QList<QByteArray> l;
        for (int i = 0; i < 7; ++i) l << QByteArray::number(0x102030 + i);
        l << folder.toLatin1() << QByteArray("/second/folder/");
        for (int i = 0; i <= 20; ++i) l << QByteArray(i % 3 == 0 ? "1" : "0");
        l << "1"
          << "1"
          << "0"
          << "0"
          << "0"; // palettes 1 and 2 open
        l << "0"
          << "11"
          << "-12"
          << "800"
          << "600"
          << "37"
          << "0"
          << "0";
        return l;
    }
};

// A first start: Menu Style and Button Properties open, the menu list at the
// program folder, no tip dismissed, low-quality scaling, the grey colours.
TEST_F(SettingsTest, NoFileGivesTheDefaults) {
    ASSERT_FALSE(QFile::exists(IniPath()));
    MainWindow& f = Start();
    EXPECT_EQ((std::array<qint32, 6>{0, 0, 0, 1, 0, 1}), PalState);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(f.ViewItems[n]->isChecked(), PalState[n] == 1) << n;
    EXPECT_EQ(LastMenuDir, Utils::AppPath);
    EXPECT_EQ(SecondFolder, Utils::AppPath);
    for (qint32 t : TipDismissed) EXPECT_EQ(t, 0);
    EXPECT_TRUE(FastScaling);
    EXPECT_FALSE(f.HighQualityPhotoScaling1->isChecked());
    EXPECT_EQ(f.OnePaletteAtATime, 0);
    const quint32 greys[7] = {255, 212, 170, 127, 85, 42, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(CustomColors[i], greys[i] * 0x010101u) << i;
    EXPECT_EQ(GradientSaturation, 100);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(BoxLeft, (screen.width() - 640) / 2);
    EXPECT_EQ(BoxTop, (screen.height() - 360) / 2);
    EXPECT_EQ(BoxWidth, 640);
    EXPECT_EQ(BoxHeight, 360);
    EXPECT_TRUE(StoredFlag);
}

// Every value written at close comes back at the next start; the file is 43
// lines with CR LF and one empty line.
TEST_F(SettingsTest, EveryValueSurvivesAWriteAndARead) {
    const QString menus = dir() + QStringLiteral("menus") + QDir::separator();
    ASSERT_TRUE(QDir().mkpath(menus));
    WriteFile(IniPath(), Lines(Changed(menus)));
    MainWindow& f = Start();
    EXPECT_EQ((std::array<qint32, 6>{0, 1, 1, 0, 0, 1}), PalState) << "5 opened by the first button";
    EXPECT_EQ(LastMenuDir, menus);
    EXPECT_FALSE(FastScaling);
    EXPECT_TRUE(f.HighQualityPhotoScaling1->isChecked());
    EXPECT_EQ(GradientSaturation, 37);
    EXPECT_EQ(BoxTop, -12);
    EXPECT_FALSE(StoredFlag);
    Close();

    const QByteArray text = ReadFile(IniPath());
    ASSERT_TRUE(text.endsWith("\r\n\r\n"));
    QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.size(), 45); // 43 lines, the empty one, nothing after its CR LF
    for (int i = 0; i < 44; ++i) EXPECT_TRUE(lines[i].endsWith('\r')) << i;
    QList<QByteArray> expected = Changed(menus);
    expected[30 + 5 - 1] = "1"; // palette 5 was opened by the first button
    expected[9 + 1] = "1";      // tip 1 came up at start-up, silenced by OK
    expected[35] = "0";         // Booleans are written -1 / 0
    expected[41] = "0";
    expected[42] = "0";
    for (int i = 0; i < 43; ++i) EXPECT_EQ(lines[i].chopped(1), expected[i]) << "line " << i + 1;

    // And read again by a new window: the same values.
    ResetEditorGlobals();
    Start();
    EXPECT_EQ((std::array<qint32, 6>{0, 1, 1, 0, 0, 1}), PalState);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(CustomColors[i], quint32(0x102030 + i));
    for (int i = 0; i <= 20; ++i) EXPECT_EQ(TipDismissed[i], i % 3 == 0 || i == 1 ? 1 : 0) << i;
    EXPECT_EQ(SecondFolder, QStringLiteral("/second/folder/"));
    EXPECT_EQ(BoxLeft, 11);
    EXPECT_EQ(BoxWidth, 800);
    EXPECT_EQ(BoxHeight, 600);
}

// Lines are read as their kind allows: Booleans as numbers or words, damaged
// or missing lines keep their defaults, and a path that Windows-1252 cannot
// hold is kept whole.
TEST_F(SettingsTest, LinesReadByKindAndDamagedOnesKeepTheirDefaults) {
    struct Case {
        const char* label;
        QByteArray line42; // FastScaling
        QByteArray line43; // OnePaletteAtATime
        bool fast;
        quint8 one;
    };
    const Case cases[] = {
        {"MinusOneAndZero", "-1", "0", true, 0},   {"Words", "False", "True", false, 1},
        {"LowerWords", "false", "true", false, 1}, {"AnyNumberIsTrue", "0", "5", false, 1},
        {"NotANumber", "yes", "x", true, 0},       {"Blank", "", "", true, 0},
    };
    for (const Case& c : cases) {
        QList<QByteArray> l = Changed(dir());
        l[41] = c.line42;
        l[42] = c.line43;
        l[0] = "red";  // not a number: the default grey
        l[40] = "250"; // above the range: held at 100
        WriteFile(IniPath(), Lines(l));
        ResetEditorGlobals();
        quint8 one = 9;
        ASSERT_TRUE(ReadSettingsFile(IniPath(), one)) << c.label;
        EXPECT_EQ(FastScaling, c.fast) << c.label;
        EXPECT_EQ(one, c.one) << c.label;
        EXPECT_EQ(CustomColors[0], 0xFFFFFFu) << c.label;
        EXPECT_EQ(CustomColors[1], 0x102031u) << c.label;
        EXPECT_EQ(GradientSaturation, 100) << c.label;
    }

    // A short file: what it holds is read, the rest keeps its default.
    WriteFile(IniPath(), Lines({"1", "2", "3"}));
    ResetEditorGlobals();
    quint8 one = 0;
    ASSERT_TRUE(ReadSettingsFile(IniPath(), one));
    EXPECT_EQ(CustomColors[2], 3u);
    EXPECT_EQ(CustomColors[3], 127u * 0x010101u);
    EXPECT_EQ((std::array<qint32, 6>{0, 0, 0, 1, 0, 1}), PalState);
    EXPECT_TRUE(FastScaling);

    // A folder with a character outside Windows-1252 goes through unchanged.
    LastMenuDir = QStringLiteral("/menus/\u0416\u0443\u0440\u043d\u0430\u043b/");
    SecondFolder = QStringLiteral("/caf\u00e9/");
    const QByteArray text = SettingsText(0);
    EXPECT_TRUE(text.contains("/caf\xe9/\r\n")) << "Windows-1252 where it can hold the path";
    WriteFile(IniPath(), text);
    ResetEditorGlobals();
    ASSERT_TRUE(ReadSettingsFile(IniPath(), one));
    EXPECT_EQ(LastMenuDir,
              QDir::toNativeSeparators(QStringLiteral("/menus/\u0416\u0443\u0440\u043d\u0430\u043b/")));
    EXPECT_EQ(SecondFolder, QStringLiteral("/caf\u00e9/"));
}

// A menu folder whose name holds a line break: written as it was, it moved
// every later value a line down. Its line stays empty instead (read back as
// the program's folder) and every other value reads back in its place.
TEST_F(SettingsTest, AFolderWithALineBreakKeepsTheFileAtItsLines) {
    const char* const breaks[] = {"\n", "\r\n", "\r"};
    for (const char* lineBreak : breaks) {
        SCOPED_TRACE(QByteArray(lineBreak).toHex().toStdString());
        ResetEditorGlobals();
        SetSettingsDefaults();
        const QString folder = QStringLiteral("/menus/two") + QString::fromLatin1(lineBreak) + "lines/";
        LastMenuDir = folder;
        SecondFolder = folder;
        PalState = {0, 1, 0, 0, 1, 0};
        GradientSaturation = 37;
        FastScaling = false;
        const QByteArray text = SettingsText(1);
        EXPECT_EQ(text.count('\n'), 44);
        EXPECT_EQ(text.count('\r'), 44);
        WriteFile(IniPath(), text);

        ResetEditorGlobals();
        quint8 one = 0;
        ASSERT_TRUE(ReadSettingsFile(IniPath(), one));
        EXPECT_EQ(LastMenuDir, Utils::AppPath);
        EXPECT_EQ(SecondFolder, Utils::AppPath);
        EXPECT_EQ((std::array<qint32, 6>{0, 1, 0, 0, 1, 0}), PalState);
        EXPECT_EQ(GradientSaturation, 37);
        EXPECT_FALSE(FastScaling);
        EXPECT_EQ(one, 1);
    }
}

// Text after line 43 is not read, and the next write leaves it out.
TEST_F(SettingsTest, TextAfterLine43IsIgnoredAndDropped) {
    QList<QByteArray> l = Changed(dir());
    l << "1"
      << "garbage after the last line"
      << "-1";
    WriteFile(IniPath(), Lines(l));
    Start();
    EXPECT_EQ(GradientSaturation, 37);
    Close();
    const QByteArray text = ReadFile(IniPath());
    EXPECT_EQ(text.count("\r\n"), 44);
    EXPECT_FALSE(text.contains("garbage"));
}

// A renamed program starts with defaults and writes under its new name.
TEST_F(SettingsTest, RenamedProgramHasItsOwnFile) {
    WriteFile(IniPath(), Lines(Changed(dir())));
    ProgramFile = path(QStringLiteral("Renamed Editor"));
    Start();
    EXPECT_EQ((std::array<qint32, 6>{0, 0, 0, 1, 0, 1}), PalState);
    EXPECT_TRUE(FastScaling);
    Close();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Renamed Editor.ini"))));
    EXPECT_EQ(ReadFile(IniPath()), Lines(Changed(dir()))) << "the old program's file is left alone";
}

// A program folder that cannot be written: the file under the config folder.
TEST_F(SettingsTest, UnwritableProgramFolderUsesTheConfigFolder) {
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString config = dir() + QStringLiteral("config");
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    // A file stands where the program's folder would be, so nothing can be
    // created in it (whatever rights the tests run with).
    WriteFile(path(QStringLiteral("blocked")), "not a folder");
    ProgramFile = path(QStringLiteral("blocked/Quorlin Studio Menu Editor"));
    const QString expected =
        QDir::toNativeSeparators(config + QStringLiteral("/Quorlin Studio/Quorlin Studio Menu Editor.ini"));
    EXPECT_EQ(SettingsFilePath(), expected);
    Start();
    form->OpenPalette(1);
    Close();
    EXPECT_TRUE(QFile::exists(expected));
    EXPECT_TRUE(box.asked.empty()) << box.lastText().toStdString();
    ResetEditorGlobals();
    Start();
    EXPECT_EQ(PalState[1], 1);
    Close();
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

// A write that fails at close is reported, and the window closes all the same.
TEST_F(SettingsTest, FailedWriteIsReportedAndTheEditorCloses) {
    ASSERT_TRUE(QDir().mkpath(IniPath())); // a folder in the file's place
    MainWindow& f = Start();
    box.asked.clear();
    f.Modified = 0;
    EXPECT_TRUE(f.close());
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_TRUE(box.lastText().contains(QStringLiteral("settings could not be saved")));
    EXPECT_FALSE(f.isVisible());
}

// What may stand at the settings file's name: read, it gives the defaults
// without waiting (a pipe, a device, a folder) or the table's defaults for
// what it lacks; written, the name is replaced, never written through, and a
// full disc keeps the old file with a message.
TEST_F(SettingsTest, TheSettingsFileIsReadOnlyAsAFileAndReplacedAsAName) {
    const QString outside = path(QStringLiteral("outside.ini"));
    const QByteArray changed = Lines(Changed(dir()));
    const QByteArray name = QFile::encodeName(IniPath());
    struct Row {
        const char* label;
        std::function<void()> make;
        bool readsChanged; // the start-up takes the changed values
        bool fullDisc;
    } rows[] = {
        {"a link to a file elsewhere",
         [&] { ::symlink(QFile::encodeName(outside).constData(), name.constData()); }, true, false},
        {"a named pipe", [&] { ::mkfifo(name.constData(), 0600); }, false, false},
        {"a link to /dev/zero", [&] { ::symlink("/dev/zero", name.constData()); }, false, false},
        {"a sparse file of 2 GiB",
         [&] {
             TestSupport::WriteFile(IniPath(), "1\r\n");
             ::truncate(name.constData(), off_t(2) * 1024 * 1024 * 1024);
         },
         false, false},
        {"cut short", [&] { TestSupport::WriteFile(IniPath(), changed.left(20)); }, true, false},
        {"a full disc", [&] { TestSupport::WriteFile(IniPath(), changed); }, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        QFile::remove(IniPath());
        TestSupport::WriteFile(outside, changed);
        row.make();
        MainWindow& f = Start();
        EXPECT_EQ(Editor::CustomColors[0] == 0x102030, row.readsChanged);
        box.asked.clear();
        f.Modified = 0;
        {
            std::unique_ptr<TestSupport::FullDisc> full;
            if (row.fullDisc) full = std::make_unique<TestSupport::FullDisc>(64);
            EXPECT_TRUE(f.close());
        }
        form.reset();
        EXPECT_EQ(TestSupport::ReadFile(outside), changed) << "the file a link named stays as it was";
        if (row.fullDisc) {
            ASSERT_EQ(box.asked.size(), 1u);
            EXPECT_TRUE(box.lastText().contains(IniPath())) << box.lastText().toStdString();
            EXPECT_EQ(TestSupport::ReadFile(IniPath()), changed);
        } else {
            EXPECT_TRUE(box.asked.empty()) << Messages().join("\n").toStdString();
            EXPECT_TRUE(QFileInfo(IniPath()).isFile() && !QFileInfo(IniPath()).isSymLink());
            EXPECT_EQ(TestSupport::ReadFile(IniPath()).count('\n'), 44);
        }
    }
}

} // namespace
