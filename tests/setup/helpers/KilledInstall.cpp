// Run by the setup tests as a child process: installs the setup file argv[1]
// into the folder argv[2] with the session's places, and kills itself with
// SIGKILL half way through the payload, in the middle of writing a file, as
// a power cut or "kill -9" stops a setup. Never returns normally.
#include "setup/Installer.h"
#include "setup/Payload.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <csignal>
#include <unistd.h>

namespace {

struct Quiet final : Setup::InstallProgress {
    void setProgress(double) override {}
    void setStatus(const QString&) override {}
    void processMessages() override {}
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    Setup::InstallChoices c;
    c.setupProgram = QString::fromLocal8Bit(argv[1]);
    c.installPath = QString::fromLocal8Bit(argv[2]);
    c.groupName = QStringLiteral("Quorlin Studio");
    c.desktopCopies[1] = c.desktopCopies[2] = true;
    c.setupFolder = QFileInfo(c.setupProgram).absolutePath() + '/';
    Quiet progress;
    int files = 0;
    Setup::RunInstall(c, progress, Setup::SetupPlaces::fromEnvironment(),
                      [&](const QString& folder, const std::function<void(const QString&)>& logFile) {
                          Payload::ExtractPayload(c.setupProgram, folder, [&](const QString& file) {
                              logFile(file);
                              if (++files < 3) return;
                              // The next file is being written when the end comes.
                              Payload::PlacedFile half(folder + QStringLiteral("Big Data"));
                              half.write(QByteArray(64 * 1024, 'x'));
                              ::kill(::getpid(), SIGKILL);
                              ::pause();
                          });
                      });
    return 3; // not reached: the kill came first
}
