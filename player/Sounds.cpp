// Menu sounds of the player: which file beside the program replaces which
// built-in sound, and when a sound is played at all. A file that exists but
// cannot be played is not reported, and the built-in sound does not stand in
// for it.
#include "player/Sounds.h"

#include "menudoc/SafeFile.h"
#include "platform/Sound.h"
#include "player/ButtonCommand.h"
#include "player/DiscRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QResource>

#include <optional>
#include <stdexcept>

namespace Sounds {

namespace {

constexpr const char* kResourceNames[5] = {"start_wav", "select_wav", "click_wav", "change_wav", "exit_wav"};

bool Hidden(const QString& name) {
    return name.startsWith(QLatin1Char('.'));
}

// Plays the first file of `names` found in `folder`, else the built-in sound
// `kind` (if any). The built-in one always plays asynchronously.
void PlayFileOrBuiltIn(const QString& folder, const QStringList& names, bool hiddenCounts, bool synchronous,
                       int kind) {
    const QString file = FindSoundFile(folder, names, hiddenCounts);
    if (!file.isEmpty())
        PlayFile(file, synchronous);
    else if (kind > 0)
        PlayMenuSound(kind);
}

} // namespace

bool PlayFile(const QString& path, bool synchronous) {
    const std::optional<QByteArray> wave = SafeFile::ReadWhole(path, Platform::kMaxWaveBytes);
    if (!wave) return false;
    Platform::sound().playData(*wave, synchronous);
    return true;
}

QByteArray LoadResourceData(const QString& name, const QString& type) {
    const QString path = QStringLiteral(":/%1/%2").arg(type.toLower(), name.toLower());
    QResource res(path);
    if (!res.isValid())
        throw std::runtime_error(QStringLiteral("The resource %1 of type %2 cannot be found in the program.")
                                     .arg(name, type)
                                     .toStdString());
    // Uncompressed resources come back as a view of the program's own image.
    const QByteArray data = res.uncompressedData();
    if (data.isEmpty())
        throw std::runtime_error(
            QStringLiteral("The resource %1 of type %2 is empty.").arg(name, type).toStdString());
    return data;
}

void LoadMenuSounds() {
    for (int i = 0; i < 5; ++i)
        MenuSounds[i] = LoadResourceData(QLatin1String(kResourceNames[i]), QStringLiteral("WAVE"));
}

void PlayMenuSound(int kind) {
    int index = 1; // select
    switch (kind) {
    case kStart: index = 0; break;
    case kClick: index = 2; break;
    case kChange: index = 3; break;
    case kExit: index = 4; break;
    }
    if (!MenuSounds[index].isEmpty()) Platform::sound().playData(MenuSounds[index], false);
}

QString MenuBase(const QString& menuName) {
    const int dot = menuName.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : menuName.left(dot);
}

QString FindSoundFile(const QString& folder, const QStringList& names, bool hiddenCounts) {
    QStringList listing;
    bool listed = false;
    // Sound files lie in the folder itself: a name never leads above it.
    QString top = folder;
    while (top.endsWith(QDir::separator())) top.chop(1);
    // A disc that is gone has no sound files: the built-in sounds play.
    if (!DiscRoot::Holds(QDir::cleanPath(folder))) return {};
    for (const QString& name : names) {
        if (name.isEmpty() || (!hiddenCounts && Hidden(name))) continue;
        const QString file = ButtonCommand::DiscPath(name, folder, top);
        if (QFileInfo(file).isFile()) return file;
        if (!listed) {
            listing = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
            listed = true;
        }
        for (const QString& entry : listing) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0 && (hiddenCounts || !Hidden(entry)))
                return folder + entry;
        }
    }
    return {};
}

QStringList SelectSoundFiles(const QString& menuName, int n) {
    const QString num = QString::number(n);
    return {MenuBase(menuName) + QLatin1Char('s') + num + QStringLiteral(".wav"),
            QStringLiteral("select") + num + QStringLiteral(".wav"), QStringLiteral("select.wav")};
}

QStringList ClickSoundFiles(const QString& menuName, int n) {
    const QString num = QString::number(n);
    return {MenuBase(menuName) + QLatin1Char('c') + num + QStringLiteral(".wav"),
            QStringLiteral("click") + num + QStringLiteral(".wav"), QStringLiteral("click.wav")};
}

QStringList ChangeSoundFiles(const QString& menuName) {
    return {MenuBase(menuName) + QStringLiteral(".wav"), QStringLiteral("change.wav")};
}

void PlayStartSound(const QString& folder, bool soundsOn) {
    if (!soundsOn) return;
    PlayFileOrBuiltIn(folder, {QStringLiteral("start.wav")}, true, false, kStart);
}

void PlaySelectSound(const QString& folder, const QString& menuName, int n, bool soundsOn) {
    if (!soundsOn) return;
    PlayFileOrBuiltIn(folder, SelectSoundFiles(menuName, n), true, false, kSelect);
}

void PlayClickSound(const QString& folder, const QString& menuName, int n, bool synchronous, bool soundsOn,
                    quint8& clickPlayed) {
    if (!soundsOn || clickPlayed) return;
    clickPlayed = 1;
    PlayFileOrBuiltIn(folder, ClickSoundFiles(menuName, n), false, synchronous, kClick);
    for (int i = 0; i < 100; ++i) QCoreApplication::processEvents();
}

void PlayChangeSound(const QString& folder, const QString& menuName) {
    PlayFileOrBuiltIn(folder, ChangeSoundFiles(menuName), false, true, kChange);
}

bool PlayNoActionSound(const QString& folder) {
    const QString file = FindSoundFile(folder, {QStringLiteral("noaction.wav")}, false);
    if (file.isEmpty()) return false;
    PlayFile(file, true);
    return true;
}

void PlayExitSound(const QString& folder, bool soundsOn) {
    if (!soundsOn) return;
    PlayFileOrBuiltIn(folder, {QStringLiteral("exit.wav")}, true, true, kExit);
}

} // namespace Sounds
