// make_art: draws the programs' pictures other than the built-in menu styles
// (those come from make_styles). Run it from the build folder:
//   make_art <repo>              every family, into <repo>/resources/... and <repo>/docs
//   make_art <repo> <family>...  only the named families
//   make_art --list              the family names
// The drawing is deterministic: a run over an unchanged generator leaves the
// committed pictures byte for byte as they are.
#include "ArtRegistry.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace MakeArt {

std::map<QString, DrawFamily>& Families() {
    static std::map<QString, DrawFamily> families;
    return families;
}

QImage Canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

namespace {

// The canvas with straight alpha, pixel by pixel with qUnpremultiply (integer
// arithmetic, the same on every processor).
QImage Straight(const QImage& canvas) {
    QImage out(canvas.size(), QImage::Format_ARGB32);
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < canvas.width(); ++x) to[x] = qUnpremultiply(from[x]);
    }
    return out;
}

} // namespace

bool SavePng(const QImage& image, const QString& path) {
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied) {
        std::fprintf(stderr, "%s: not drawn on an opaque picture or a canvas\n", qPrintable(path));
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage out = image.format() == QImage::Format_RGB32 ? image : Straight(image);
    out.setText(QString(), QString());
    if (!out.save(path, "PNG", 0)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace MakeArt

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const auto& families = MakeArt::Families();
    if (argc == 2 && QString(argv[1]) == "--list") {
        for (const auto& [name, draw] : families) std::printf("%s\n", qPrintable(name));
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_art <repository root> [family...] | --list\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    if (argc == 2) {
        for (const auto& [name, draw] : families) ok &= draw(root);
    } else {
        for (int i = 2; i < argc; ++i) {
            const auto it = families.find(QString::fromLocal8Bit(argv[i]));
            if (it == families.end()) {
                std::fprintf(stderr, "no family %s (see --list)\n", argv[i]);
                ok = false;
                continue;
            }
            ok &= it->second(root);
        }
    }
    return ok ? 0 : 1;
}
