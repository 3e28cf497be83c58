// A private home for install tests: HOME and every XDG variable point into the
// test's scratch folder (restored afterwards), and a setup program with a
// small payload stands in a "disc" folder. Nothing reaches the machine's own
// folders.
#pragma once

#include "setup/InstallActions.h"
#include "setup/Installer.h"
#include "setup/Payload.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QImage>
#include <map>
#include <ostream>
#include <vector>

// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace SetupTest {

struct RecordingProgress final : Setup::InstallProgress {
    void setProgress(double percent) override { values.push_back(int(percent + 0.5)); }
    void setStatus(const QString&) override {}
    void processMessages() override {}
    // Answers "cancel" from the (cancelAfter + 1)-th question on; never when negative.
    bool cancelRequested() override { return cancelAfter >= 0 && ++asked > cancelAfter; }
    std::vector<int> values;
    int cancelAfter = -1;
    int asked = 0;
};

struct RecordingPage final : Setup::UninstallPage {
    void markRowDone(int row) override { marks.push_back(row); }
    void addError(const QString& line) override { errors << line; }
    void processMessages() override {}
    std::vector<int> marks;
    QStringList errors;
};

inline QByteArray Png(QRgb colour) {
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

class PrivateHome : public TestSupport::QsTest {
protected:
    void SetUp() override {
        QsTest::SetUp();
        home = dir() + "home";
        QDir().mkpath(home);
        for (const char* v : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                              "XDG_CURRENT_DESKTOP", "PATH", "TMPDIR", "XDG_RUNTIME_DIR"})
            saved[v] = qgetenv(v);
        // Temporary files (the log before the install folder exists, the
        // locks) stay in the test's folder, where tests can see them.
        QDir().mkpath(tempFolder());
        qputenv("TMPDIR", tempFolder().toLocal8Bit());
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", configHome().toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (home + "/.cache").toLocal8Bit());
        qputenv("XDG_STATE_HOME", (home + "/.local/state").toLocal8Bit());
        qunsetenv("XDG_CURRENT_DESKTOP");
        disc = dir() + "disc/";
        QDir().mkpath(disc);
        setupProgram = disc + "Quorlin Studio Software Setup";
        TestSupport::WriteFile(
            setupProgram, Payload::BuildSetupFile(program, "Quorlin Studio Software Setup", payloadFiles()));
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value.isNull())
                qunsetenv(name.c_str());
            else
                qputenv(name.c_str(), value);
        }
        QsTest::TearDown();
    }

    QString tempFolder() const { return dir() + "tmp"; }
    QString dataHome() const { return home + "/.local/share"; }
    QString configHome() const { return home + "/.config"; }
    QString installFolder() const { return dataHome() + "/Quorlin Studio 9/"; }
    QString groupFolder() const { return dataHome() + "/applications/Quorlin Studio/"; }

    // A home as most users have it: data and config folders, applications
    // folder and a desktop.
    void makeUsualHome() {
        for (const QString& f : {dataHome() + "/applications", configHome(), home + "/Desktop"})
            QDir().mkpath(f);
    }

    static std::vector<Payload::PackedFile> payloadFiles() {
        return {{"Quorlin Studio Menu Editor", "#!/bin/sh\nexit 0\n"},
                {"Sample Menu", "#!/bin/sh\nexit 0\n"},
                {"Quorlin Studio Help.html", "<html><body>Help</body></html>"},
                {"Quorlin Studio Online.desktop", "[Desktop Entry]\nType=Link\nName=Quorlin Studio Online\n"
                                                  "URL=https://www.example.com/quorlin-studio\n"},
                {"Quorlin Studio Menu Editor.png", Png(0xff3060c0)},
                {"Quorlin Studio.png", Png(0xff30c060)},
                {"Quorlin Studio Menu.png", Png(0xffc06030)}};
    }

    Setup::InstallChoices choices() const {
        Setup::InstallChoices c;
        c.installPath = installFolder();
        c.groupName = "Quorlin Studio";
        for (int i = 1; i <= Setup::ShortcutCount; ++i)
            c.desktopCopies[i] = Setup::Shortcuts[i].desktopAllowed && Setup::Shortcuts[i].desktopByDefault;
        c.associateMenus = true;
        c.setupProgram = setupProgram;
        c.setupFolder = disc;
        return c;
    }

    Setup::InstallResult install(const Setup::InstallChoices& c) {
        Setup::InstalledActions actions;
        return actions.install(c, progress);
    }
    Setup::UninstallResult uninstall(const QString& folder) {
        Setup::InstalledActions actions;
        return actions.uninstall(folder, page);
    }

    // Everything below folder, relative, sorted; folders end with "/".
    static QStringList Tree(const QString& folder) {
        QStringList out;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            out << QDir(folder).relativeFilePath(p) + (it.fileInfo().isDir() ? "/" : "");
        }
        out.sort();
        return out;
    }

    // Everything below folder as it is: each path (relative, sorted) with its
    // kind and mode, a link's target, a file's bytes. Equal snapshots mean
    // nothing was added, removed, replaced or changed.
    static QStringList Snapshot(const QString& folder) {
        QStringList out;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            const QFileInfo info = it.fileInfo();
            QString line = QDir(folder).relativeFilePath(p);
            if (info.isSymLink()) {
                line += " -> " + info.symLinkTarget();
            } else if (info.isDir()) {
                line += "/";
            } else {
                line += QString(" mode %1 ").arg(int(info.permissions()), 0, 16);
                QFile f(p);
                if (info.isFile() && f.open(QIODevice::ReadOnly))
                    line += QString::fromLatin1(
                        QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex());
                else
                    line += "(not a plain file)";
            }
            out << line;
        }
        out.sort();
        return out;
    }

    QString home;
    QString disc;
    QString setupProgram;
    QByteArray program = QByteArray("\x7F"
                                    "ELF setup program",
                                    18) +
                         QByteArray(200, 's');
    RecordingProgress progress;
    RecordingPage page;
    std::map<std::string, QByteArray> saved;
};

} // namespace SetupTest
