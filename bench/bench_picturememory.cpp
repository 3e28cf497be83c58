// Peak memory of the editor reading small picture files that describe large
// pictures (the baseline JPEGs come out larger than 1 MiB; their figures are
// printed without a goal). Every input is read through each way
// an author brings a picture in (the button style designer's "Load Button
// Image" for a 32 x 32 cell, the designer's paste, Open Photo for the menu
// background), each in a fresh child process that starts the main window as
// the program does (offscreen unless a platform is set). Prints the file
// size, the outcome and the peak resident memory. Goal: at most 400 MB for
// every input of 1 MiB or less.
//
//   bench_picturememory [side]          (default 8192)
#include "bench/BenchSupport.h"
#include "editor/designer/ButtonStyleDesigner.h"
#include "editor/render/CoreGraphics.h"
#include "editor/window/MainWindow.h"
#include "platform/FileDialog.h"
#include "platform/MessageBoxScripted.h"
#include "platform/ModalDialogScripted.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr double kGoalMb = 400;

// A JPEG of side x side pixels in flat colour (so the file stays small):
// CMYK or YCbCr, progressive or baseline.
QByteArray Jpeg(int side, bool cmyk, bool progressive) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = JDIMENSION(side);
    cinfo.image_height = JDIMENSION(side);
    cinfo.input_components = cmyk ? 4 : 3;
    cinfo.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 50, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(side) * size_t(cinfo.input_components), JSAMPLE(120));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(outSize));
    free(out);
    return bytes;
}

// An 8-bit run-length BMP of side x side pixels: runs of 255 pixels.
QByteArray RleBmp(int side) {
    QByteArray codes;
    for (int y = 0; y < side; ++y) {
        for (int left = side; left > 0; left -= 255) codes += char(std::min(left, 255)), codes += char(1);
        codes += QByteArray("\0\0", 2);
    }
    QByteArray b(14 + 40 + 8, '\0');
    b[0] = 'B';
    b[1] = 'M';
    qToLittleEndian<quint32>(quint32(b.size() + codes.size()), b.data() + 2);
    qToLittleEndian<quint32>(14 + 40 + 8, b.data() + 10);
    qToLittleEndian<quint32>(40, b.data() + 14);
    qToLittleEndian<qint32>(side, b.data() + 18);
    qToLittleEndian<qint32>(side, b.data() + 22);
    qToLittleEndian<quint16>(1, b.data() + 26);
    qToLittleEndian<quint16>(8, b.data() + 28);
    qToLittleEndian<quint32>(1, b.data() + 30); // RLE8
    qToLittleEndian<quint32>(quint32(codes.size()), b.data() + 34);
    qToLittleEndian<quint32>(2, b.data() + 46); // two colours
    b[58] = char(0xFF);                         // colour 1: blue
    return b + codes;
}

// A PNG of side x side pixels in one colour.
QByteArray Png(int side) {
    QImage p(side, side, QImage::Format_Indexed8);
    p.setColorTable({qRgb(10, 120, 200)});
    p.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    p.save(&buffer, "PNG");
    return bytes;
}

// Child: starts the main window, reads `file` the way `how` says, prints the
// outcome and the peak resident memory.
int Child(const QString& how, const QString& file) {
    Platform::ScriptedFileDialog dialogs;
    Platform::ScriptedMessageBox box;
    Platform::ScriptedModalDialogs modals;
    Bench::ResetEditor();
    MainWindow f;
    Bench::ShowStarted(f);
    const double startMb = Bench::StatusMb("VmRSS:");
    dialogs.answer(file);
    if (how == QLatin1String("photo")) {
        f.Button1->click();
    } else {
        ButtonStyleDesigner d(&f);
        if (how == QLatin1String("designer")) {
            d.LoadButtonImage(false);
        } else {
            QFile in(file);
            in.open(QIODevice::ReadOnly);
            // Another program's picture: a picture for hasImage() and the
            // file's bytes, which the designer reads.
            auto* data = new QMimeData;
            data->setImageData(QImage(1, 1, QImage::Format_RGB32));
            const QString suffix = QFileInfo(file).suffix();
            data->setData(suffix == QLatin1String("jpg") ? QStringLiteral("image/jpeg")
                                                         : QStringLiteral("image/") + suffix,
                          in.readAll());
            QGuiApplication::clipboard()->setMimeData(data);
            d.PasteImage(false);
        }
    }
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const QString outcome =
        box.asked.empty()
            ? QStringLiteral("read")
            : QStringLiteral("refused: ") + box.asked.back().text.section(QLatin1Char('"'), 2).left(90);
    std::printf("%.0f %.0f %s\n", startMb, Bench::StatusMb("VmHWM:"), outcome.toUtf8().constData());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--child")
        return Child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const int side = argc > 1 ? std::max(64, atoi(argv[1])) : 8192;

    QTemporaryDir tmp;
    Editor::ProgramFile = tmp.filePath(QStringLiteral("Quorlin Studio Menu Editor"));
    const struct {
        const char* name;
        QByteArray bytes;
    } inputs[] = {
        {"progressive-cmyk.jpg", Jpeg(side, true, true)},
        {"baseline-cmyk.jpg", Jpeg(side, true, false)},
        {"progressive-ycc.jpg", Jpeg(side, false, true)},
        {"baseline-ycc.jpg", Jpeg(side, false, false)},
        {"rle8.bmp", RleBmp(side)},
        {"flat.png", Png(side)},
    };
    bool allWithin = true;
    std::printf("%d x %d pictures; goal: peak at most %.0f MB for inputs of 1 MiB or less\n", side, side,
                kGoalMb);
    for (const auto& in : inputs) {
        const QString file = tmp.filePath(QString::fromLatin1(in.name));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(in.bytes) != in.bytes.size()) return 1;
        out.close();
        for (const char* how : {"designer", "paste", "photo"}) {
            if (QByteArray(how) == "photo" && QByteArray(in.name).endsWith(".png")) continue; // not offered
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--child"), QString::fromLatin1(how), file});
            child.waitForFinished(-1);
            const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
            // The child's figures are in MiB; the goal is in MB.
            const bool measured = child.exitCode() == 0 && words.size() >= 2;
            const double peak = words.value(1).toDouble() * 1.048576;
            const bool small = in.bytes.size() <= 1024 * 1024;
            const bool met = measured && peak <= kGoalMb;
            if (small && !met) allWithin = false;
            std::printf("%-22s %6.3f MiB  %-9s start %4.0f MB  peak %5.0f MB  %-30s %s\n", in.name,
                        double(in.bytes.size()) / (1024 * 1024), how, words.value(0).toDouble() * 1.048576, peak,
                        measured ? words.mid(2).join(' ').constData() : "child failed",
                        !small ? "no goal (over 1 MiB)" : met ? "met" : "NOT MET");
        }
    }
    std::printf("%s\n", allWithin ? "every input of 1 MiB or less within the goal: met" : "goal NOT MET");
    return allWithin ? 0 : 2;
}
