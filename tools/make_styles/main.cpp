// make_styles: draws the built-in menu style pictures of the editor. Run it
// from the build folder with the repository root as argument:
//   make_styles <repo>            writes <repo>/resources/styles/*.png and
//                                 <repo>/docs/contact-sheet-styles.png
//   make_styles --view <position> <file>
//                                 writes one style enlarged (template three
//                                 times, sample menu twice) for close looks
// The drawing is deterministic, so a run over an unchanged generator leaves
// the committed pictures byte for byte as they are.
#include "Preview.h"
#include "StyleArt.h"
#include "editor/render/Styles.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>

namespace {

bool SavePng(const QImage& img, const QString& path, bool grey) {
    const QImage out = grey ? img.convertToFormat(QImage::Format_Grayscale8) : img;
    if (!out.save(path, "PNG", 0)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_styles <repository root>\n");
        return 2;
    }
    if (argc == 4 && QString(argv[1]) == "--view") {
        const int position = QString(argv[2]).toInt();
        const StyleArt::Pictures pics = StyleArt::Draw(position);
        const QImage menu = Preview::SampleMenu(position, pics);
        const bool photo = !pics.Mask.isNull();
        QImage out(408 * (photo ? 2 : 1) + 16 + 2 * menu.width(), std::max(582, 2 * menu.height()),
                   QImage::Format_RGB32);
        out.fill(QColor(200, 200, 200));
        QPainter p(&out);
        p.drawImage(QRect(0, 0, 408, 582), pics.Template);
        if (photo) p.drawImage(QRect(408, 0, 408, 582), pics.Mask);
        p.drawImage(QRect(408 * (photo ? 2 : 1) + 16, 0, 2 * menu.width(), 2 * menu.height()), menu);
        p.end();
        return out.save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString stylesDir = root.filePath("resources/styles");
    QDir().mkpath(stylesDir);
    QDir().mkpath(root.filePath("docs"));

    std::array<StyleArt::Pictures, 18> all;
    bool ok = true;
    for (int p = 0; p < Styles::kBuiltInCount; ++p) {
        all[p] = StyleArt::Draw(p);
        const auto& style = Styles::kBuiltIn[p];
        ok &= SavePng(all[p].Template, stylesDir + "/" + style.TemplateName + ".png", false);
        if (style.MaskName) ok &= SavePng(all[p].Mask, stylesDir + "/" + style.MaskName + ".png", true);
    }
    const StyleArt::Pictures canvas = StyleArt::DrawCanvas();
    ok &= SavePng(canvas.Template, stylesDir + "/" + Styles::kCanvasName + ".png", false);
    ok &= SavePng(canvas.Mask, stylesDir + "/" + Styles::kCanvasMaskName + ".png", true);
    ok &= SavePng(Preview::ContactSheet(all, canvas), root.filePath("docs/contact-sheet-styles.png"), false);
    return ok ? 0 : 1;
}
