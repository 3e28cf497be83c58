// Build step that makes the deliverable setup program: the freshly linked
// setup program followed by the payload of the given files (each packed under
// its own file name, in the order given), with the output's own file name as
// the name of the installed copy. The result is then extracted into a scratch
// folder through the setup's own reader and compared byte for byte with the
// linked program and every input; any mismatch fails the build and leaves no
// deliverable behind, so the next build runs the step again.
//
// Usage: pack_setup <linked setup> <output> <file>...
#include "setup/Payload.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw Payload::PayloadError(("cannot open " + path).toStdString());
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) throw Payload::PayloadError(("cannot read " + path).toStdString());
    return bytes;
}

void pack(const QString& linked, const QString& output, const QStringList& inputs) {
    if (QFileInfo(linked).canonicalFilePath() == QFileInfo(output).absoluteFilePath())
        throw Payload::PayloadError("the output must not be the linked setup program itself");
    QFile::remove(output);
    const QByteArray program = readAll(linked);
    std::vector<Payload::PackedFile> files;
    for (const QString& in : inputs) files.push_back({QFileInfo(in).fileName(), readAll(in)});
    const QString name0 = QFileInfo(output).fileName();
    const QByteArray setup = Payload::BuildSetupFile(program, name0, files);

    QSaveFile out(output);
    if (!out.open(QIODevice::WriteOnly) || out.write(setup) != setup.size() || !out.commit())
        throw Payload::PayloadError(("cannot write " + output).toStdString());
    QFile::setPermissions(output,
                          QFile::permissions(output) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);

    // Read back through the setup's own reader.
    auto check = [&](bool ok, const QString& what) {
        if (!ok) {
            QFile::remove(output);
            throw Payload::PayloadError(("read-back failed: " + what).toStdString());
        }
    };
    check(Payload::ReadTrailerMarker(output) == QLatin1String(Payload::InstallMarker), "marker");
    QTemporaryDir scratch;
    check(scratch.isValid(), "no scratch folder");
    std::vector<QString> written;
    try {
        written = Payload::ExtractPayload(output, scratch.path());
    } catch (const Payload::PayloadError& e) {
        check(false, QString::fromStdString(e.what()));
    }
    check(written.size() == files.size() + 1, "file count");
    check(readAll(written[0]) == program + QByteArray(Payload::InstalledMarker), "installed copy");
    for (size_t i = 0; i < files.size(); ++i)
        check(QFileInfo(written[i + 1]).fileName() == files[i].name &&
                  readAll(written[i + 1]) == files[i].data,
              files[i].name);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: pack_setup <linked setup> <output> <file>...\n");
        return 2;
    }
    try {
        pack(args[1], args[2], args.mid(3));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pack_setup: %s\n", e.what());
        return 1;
    }
    return 0;
}
