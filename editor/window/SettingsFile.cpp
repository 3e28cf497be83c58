// The editor's settings file: 43 values, one a line, each line ended by CR LF,
// then one empty line; a value's meaning is its line number. It sits beside
// the program as the program's file name plus ".ini" ("Quorlin Studio Menu
// Editor.ini"), so a renamed program keeps settings of its own. Where the
// program's folder cannot be written, the same file name under
// $XDG_CONFIG_HOME/Quorlin Studio/ is read and written instead.
//
// Reading never fails: a file that is missing or cannot be read, a short file
// and a line that is not a number each leave the default of what they would
// have set. Lines after the 43rd are not read (and are dropped by the next
// write). A failed write at close is reported and the editor still closes.
#include "editor/window/MainWindow.h"

#include "menudoc/AnsiCodePage.h"
#include "menudoc/SafeFile.h"
#include "menudoc/Utils.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringDecoder>

#include <algorithm>

using Utils::AppPath;
using Utils::AppTitle;
using namespace Editor;

namespace {

constexpr int kSettingsLines = 43;

QString ConfigHome() {
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty() || QDir::isRelativePath(home)) home = QDir::homePath() + QStringLiteral("/.config");
    return home;
}

// A folder that exists and that this process may create files in.
bool FolderWritable(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

// Paths are kept in Windows-1252 like every stored text; a path that this
// code page cannot hold is written as UTF-8 instead, so it is not turned into
// question marks. Reading takes a line that is valid UTF-8 as UTF-8. A path
// holding a line break is not stored: its line stays empty, which reads back
// as the default (the program's folder). The break would move every later
// value to another's line, and no spelling of it reads back unambiguously.
QByteArray EncodePath(const QString& path) {
    if (path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r'))) return {};
    const QByteArray ansi = AnsiCodePage::FromUnicode(path);
    if (AnsiCodePage::ToUnicode(ansi) == path) return ansi;
    return path.toUtf8();
}

QString DecodePath(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return AnsiCodePage::ToUnicode(bytes);
}

// One integer line; false (value untouched) when the line is no number.
bool ReadInt(const QByteArray& line, qint64& value) {
    bool ok = false;
    const qint64 v = line.trimmed().toLongLong(&ok);
    if (ok) value = v;
    return ok;
}

// A Boolean line: a number (0 false, anything else true) or True/False.
bool ReadBool(const QByteArray& line, bool& value) {
    const QByteArray t = line.trimmed().toLower();
    if (t == "true") {
        value = true;
        return true;
    }
    if (t == "false") {
        value = false;
        return true;
    }
    qint64 n = 0;
    if (!ReadInt(t, n)) return false;
    value = n != 0;
    return true;
}

} // namespace

namespace Editor {

QString SettingsFilePath() {
    const QString program = ProgramFile.isEmpty() ? QCoreApplication::applicationFilePath() : ProgramFile;
    const QFileInfo info(program);
    const QString name = info.fileName() + QStringLiteral(".ini");
    const QString beside = info.absolutePath() + QLatin1Char('/') + name;
    const QFileInfo file(beside);
    if (FolderWritable(info.absolutePath()) && (!file.exists() || file.isWritable()))
        return QDir::toNativeSeparators(beside);
    return QDir::toNativeSeparators(ConfigHome() + QStringLiteral("/Quorlin Studio/") + name);
}

void SetSettingsDefaults() {
    for (int i = 0; i < 7; ++i) {
        const quint32 g = quint32((6 - i) * 42.5);
        CustomColors[i] = g | (g << 8) | (g << 16);
    }
    LastMenuDir = AppPath;
    SecondFolder = AppPath;
    PalState = {0, 0, 0, 1, 0, 1};
    StoredFlag = true;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize(640, 360);
    BoxLeft = (size.width() - 640) / 2;
    BoxTop = (size.height() - 360) / 2;
    BoxWidth = 640;
    BoxHeight = 360;
    GradientSaturation = 100;
}

bool ReadSettingsFile(const QString& path, quint8& onePaletteAtATime) {
    QFile file;
    if (!QFileInfo::exists(path)) return false;
    // Found: what cannot be read keeps the default of the table.
    SetSettingsDefaults();
    TipDismissed = {};
    FastScaling = true;
    onePaletteAtATime = 0;
    if (!SafeFile::OpenForReading(file, path)) return true;
    QList<QByteArray> lines = file.read(64 * 1024).split('\n');
    for (QByteArray& l : lines)
        if (l.endsWith('\r')) l.chop(1);
    auto line = [&lines](int n) -> const QByteArray* { // n counts from 1
        return n <= lines.size() ? &lines[n - 1] : nullptr;
    };
    qint64 v = 0;
    bool b = false;
    for (int i = 0; i < 7; ++i)
        if (const QByteArray* l = line(1 + i); l && ReadInt(*l, v) && v >= 0 && v <= 0xFFFFFFFFLL)
            CustomColors[i] = quint32(v);
    if (const QByteArray* l = line(8); l && !l->isEmpty()) {
        LastMenuDir = QDir::toNativeSeparators(DecodePath(*l));
        if (!LastMenuDir.endsWith(QDir::separator())) LastMenuDir += QDir::separator();
    }
    if (const QByteArray* l = line(9); l && !l->isEmpty()) SecondFolder = DecodePath(*l);
    for (int i = 0; i <= 20; ++i)
        if (const QByteArray* l = line(10 + i); l && ReadInt(*l, v)) TipDismissed[i] = v != 0 ? 1 : 0;
    for (int n = 1; n <= 5; ++n)
        if (const QByteArray* l = line(30 + n); l && ReadInt(*l, v)) PalState[n] = v != 0 ? 1 : 0;
    if (const QByteArray* l = line(36); l && ReadBool(*l, b)) StoredFlag = b;
    qint32* carried[4] = {&BoxLeft, &BoxTop, &BoxWidth, &BoxHeight};
    for (int i = 0; i < 4; ++i)
        if (const QByteArray* l = line(37 + i); l && ReadInt(*l, v) && v >= INT32_MIN && v <= INT32_MAX)
            *carried[i] = qint32(v);
    if (const QByteArray* l = line(41); l && ReadInt(*l, v))
        GradientSaturation = qint32(std::clamp<qint64>(v, 0, 100));
    if (const QByteArray* l = line(42); l && ReadBool(*l, b)) FastScaling = b;
    if (const QByteArray* l = line(43); l && ReadBool(*l, b)) onePaletteAtATime = b ? 1 : 0;
    return true;
}

QByteArray SettingsText(quint8 onePaletteAtATime) {
    QByteArray out;
    auto add = [&out](const QByteArray& value) { out += value + "\r\n"; };
    auto flag = [](bool b) { return b ? QByteArray("-1") : QByteArray("0"); };
    for (quint32 c : CustomColors) add(QByteArray::number(c));
    add(EncodePath(LastMenuDir));
    add(EncodePath(SecondFolder));
    for (qint32 t : TipDismissed) add(QByteArray::number(t));
    for (int n = 1; n <= 5; ++n) add(QByteArray::number(PalState[n]));
    add(flag(StoredFlag));
    for (qint32 v : {BoxLeft, BoxTop, BoxWidth, BoxHeight}) add(QByteArray::number(v));
    add(QByteArray::number(GradientSaturation));
    add(flag(FastScaling));
    add(flag(onePaletteAtATime != 0));
    out += "\r\n";
    Q_ASSERT(out.count('\n') == kSettingsLines + 1);
    return out;
}

} // namespace Editor

void MainWindow::INILoad() {
    // The file, or the defaults of the table when there is none; what
    // FormCreate set stands for the tips, the palettes but 3 and 5, the
    // scaling and the option.
    if (!ReadSettingsFile(SettingsFilePath(), OnePaletteAtATime)) SetSettingsDefaults();
    HighQualityPhotoScaling1->setChecked(!FastScaling);
    OnePaletteVisibleataTime1->setChecked(OnePaletteAtATime != 0);

    // The saved palettes open (with the option on, the first of them stays
    // open), the column at its top, the menu list at the menu folder.
    for (int n = 1; n <= 5; ++n) {
        if (PalState[n] != 1) continue;
        PalState[n] = 0;
        TogglePalState(n);
        CopyPalBtn(n, 0);
    }
    ScrollBox2->verticalScrollBar()->setValue(0);
}

void MainWindow::INISave() {
    const QString path = SettingsFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString why;
    if (SafeFile::WriteWhole(path, SettingsText(OnePaletteAtATime), &why)) return;
    Utils::ShowMessageDlg(QStringLiteral("The editor's settings could not be saved to \"") + path +
                              QStringLiteral("\".\r\r") + why,
                          Utils::mtWarning, Utils::mbOK, AppTitle);
}
