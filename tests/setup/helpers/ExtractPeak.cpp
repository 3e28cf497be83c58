// Run by the payload tests as a child process: extracts the payload of the
// setup file argv[1] into the folder argv[2] and prints the highest resident
// memory this process had, in KiB. Exit code 1 with the message on standard
// error when the extraction fails.
#include "setup/Payload.h"

#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    try {
        Payload::ExtractPayload(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    } catch (const Payload::PayloadError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 3;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            std::printf("%s\n", line.mid(6).trimmed().split(' ').value(0).constData());
            return 0;
        }
    }
    return 3;
}
