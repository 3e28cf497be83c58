// The editor's tool bar and menu glyphs, drawn at 16 and 32 pixels from one
// description in a 16-unit grid, so both sizes match. One colour scheme for
// the whole set: dark outlines, paper white, folder yellow, action green and
// blue, red for removing. Written to resources/glyphs/<size>/<name>.png.
#include "ArtRegistry.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Namespace-scope objects are set up from top to bottom within a file, so these colours exist
// before the registrar at the end of the file hands over DrawGlyphs.
const QColor kInk(52, 58, 70);
const QColor kPaper(252, 252, 248);
const QColor kPaperShade(214, 220, 228);
const QColor kFolder(240, 196, 72);
const QColor kFolderDark(196, 146, 36);
const QColor kGreen(46, 150, 62);
const QColor kBlue(40, 104, 196);
const QColor kRed(204, 52, 44);
const QColor kButton(226, 232, 240);

using Draw = std::function<void(QPainter&)>;

// The default width of 1 unit is one pixel at size 16 and two at size 32. Outlines drawn with it
// mostly sit on half units such as 1.5, so the stroke fills whole pixels (1 to 2) instead of
// smearing over two.
QPen Ink(qreal width = 1.0) {
    QPen pen(kInk, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// The folded corner takes a fixed 3 units off the top right, so r must be wider and higher than
// that. Afterwards the painter still holds the ink pen and the shade brush, so a caller sets its
// own before drawing more.
void Page(QPainter& p, QRectF r) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 3, r.top());
    path.lineTo(r.right(), r.top() + 3);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(Ink());
    p.setBrush(kPaper);
    p.drawPath(path);
    p.setBrush(kPaperShade);
    // The ear is left open: filling closes it along the diagonal by itself, and that edge has
    // already been inked by the page outline.
    QPainterPath ear;
    ear.moveTo(r.right() - 3, r.top());
    ear.lineTo(r.right() - 3, r.top() + 3);
    ear.lineTo(r.right(), r.top() + 3);
    p.drawPath(ear);
}

// Lines are 2 units apart and nothing clips them to r, so the caller must pick a count that fits.
// With top 3.5 and three lines they lie at y 5, 7 and 9, inside a box that ends at 11.5.
void TextLines(QPainter& p, QRectF r, int lines) {
    p.setPen(QPen(kPaperShade.darker(130), 1.0));
    for (int i = 0; i < lines; ++i) {
        const qreal y = r.top() + 1.5 + 2.0 * i;
        p.drawLine(QPointF(r.left() + 1.5, y), QPointF(r.right() - 1.5, y));
    }
}

void Arrow(QPainter& p, QColor colour, qreal angleDegrees) {
    // A round button with a white arrow pointing right, turned by the angle.
    p.setPen(QPen(colour.darker(140), 1.0));
    // The highlight is placed before the painter is turned, so the light comes from the upper left
    // whichever way the arrow points.
    QRadialGradient shine(QPointF(6, 5), 9);
    shine.setColorAt(0, colour.lighter(150));
    shine.setColorAt(1, colour);
    p.setBrush(shine);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.save();
    // The origin moves to the centre of the button first, so the turn leaves the arrow in the
    // middle. The y axis points down, so positive angles turn clockwise: 90 takes the tip from (4,
    // 0) to (0, 4), which is down, and -90 takes it up.
    p.translate(8, 8);
    p.rotate(angleDegrees);
    QPainterPath head;
    head.moveTo(4, 0);
    head.lineTo(0, -4);
    head.lineTo(0, -1.6);
    head.lineTo(-4, -1.6);
    head.lineTo(-4, 1.6);
    head.lineTo(0, 1.6);
    head.lineTo(0, 4);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(head);
    p.restore();
}

void CurvedArrow(QPainter& p, bool mirrored) {
    p.save();
    if (mirrored) {
        // Together these map x to 16 - x, so the head's tip at 1.5 lands on 14.5. The move must
        // come before the flip; the other way round the drawing would end up left of the canvas.
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    QPainterPath bow;
    bow.moveTo(13, 12);
    bow.cubicTo(13, 5, 8, 3.5, 4.5, 6.5);
    QPen pen(kBlue, 2.4);
    // A flat cap ends the bow exactly at (4.5, 6.5), inside the head drawn next, so no line end
    // sticks out past the arrow.
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    // Without this a brush set earlier would fill the area between the curve and its chord.
    p.setBrush(Qt::NoBrush);
    p.drawPath(bow);
    QPainterPath head;
    head.moveTo(1.5, 4.5);
    head.lineTo(7.5, 3.5);
    head.lineTo(5.0, 10.0);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPath(head);
    p.restore();
}

void SmallButton(QPainter& p, QRectF r) {
    p.setPen(Ink());
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, Qt::white);
    face.setColorAt(1, kButton.darker(108));
    p.setBrush(face);
    p.drawRoundedRect(r, 2, 2);
}

// The place is fixed at the lower right, centred on (12, 11), and overlaps the small button, so it
// has to be drawn after it. Without the plus the single bar reads as a minus.
void Badge(QPainter& p, QColor colour, bool plus) {
    p.setPen(QPen(colour.darker(140), 1.0));
    p.setBrush(colour);
    p.drawEllipse(QRectF(8.5, 7.5, 7, 7));
    // Flat caps keep both bars at 3.6 units, leaving a rim of colour around the sign.
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(10.2, 11), QPointF(13.8, 11));
    if (plus) p.drawLine(QPointF(12, 9.2), QPointF(12, 12.8));
}

void Letter(QPainter& p, const QString& text, bool bold, bool italic, bool underline, QRectF box,
            QColor colour = kInk) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // The box height doubles as the font size, in grid units: a height of 12 gives 12 pixels at
    // size 16 and 24 at size 32, because the painter is already scaled. A pixel size also keeps
    // the result independent of the screen's resolution, which a point size would not.
    font.setPixelSize(int(box.height()));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStyleStrategy(QFont::PreferAntialias);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);
}

// The glyph set: name and drawing in the 16-unit grid.
std::vector<std::pair<QString, Draw>> Glyphs() {
    // Each name becomes a file name, so it must be unique or the later glyph overwrites the
    // earlier one. A drawing runs once per size with a fresh painter, so it can rely on no pen or
    // brush from another glyph and should stay within 0 to 16.
    return {
        {"new",
         [](QPainter& p) {
             Page(p, QRectF(3.5, 1.5, 9, 13));
             // The plus is centred on (12, 12), near the page's lower right corner, and reaches
             // past both edges so that it stands out from the paper.
             p.setPen(QPen(kFolder.darker(110), 1.2));
             p.drawLine(QPointF(12, 9), QPointF(12, 15));
             p.drawLine(QPointF(9, 12), QPointF(15, 12));
         }},
        {"open",
         [](QPainter& p) {
             p.setPen(Ink());
             p.setBrush(kFolderDark);
             QPainterPath back;
             back.moveTo(1.5, 13.5);
             back.lineTo(1.5, 3.5);
             back.lineTo(5.5, 3.5);
             back.lineTo(7, 5);
             back.lineTo(12.5, 5);
             back.lineTo(12.5, 13.5);
             back.closeSubpath();
             p.drawPath(back);
             // The front shares the back's two bottom corners but leans right to x 15, which makes
             // the folder look open. It is painted second to cover the back's lower part.
             QPainterPath front;
             front.moveTo(1.5, 13.5);
             front.lineTo(4, 7.5);
             front.lineTo(15, 7.5);
             front.lineTo(12.5, 13.5);
             front.closeSubpath();
             p.setBrush(kFolder);
             p.drawPath(front);
         }},
        {"save",
         [](QPainter& p) {
             p.setPen(Ink());
             p.setBrush(kBlue);
             p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
             p.setBrush(kPaper);
             p.drawRect(QRectF(4, 1.5, 8, 5.5));
             p.setBrush(kPaperShade);
             p.drawRect(QRectF(4.5, 9.5, 7, 5));
             p.setPen(Qt::NoPen);
             p.setBrush(kBlue.darker(130));
             p.drawRect(QRectF(9.5, 2.5, 1.5, 3.5));
         }},
        {"autorun",
         [](QPainter& p) {
             QRadialGradient disc(QPointF(6, 6), 9);
             disc.setColorAt(0, QColor(236, 240, 248));
             disc.setColorAt(0.6, QColor(176, 196, 226));
             disc.setColorAt(1, QColor(210, 190, 230));
             p.setPen(Ink());
             p.setBrush(disc);
             p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
             p.setBrush(Qt::white);
             p.drawEllipse(QRectF(6.5, 6.5, 3, 3));
             // The play sign comes last because it lies over the disc's lower right edge.
             QPainterPath play;
             play.moveTo(9.5, 8.5);
             play.lineTo(15.5, 12);
             play.lineTo(9.5, 15.5);
             play.closeSubpath();
             p.setPen(QPen(kGreen.darker(140), 0.8));
             p.setBrush(kGreen);
             p.drawPath(play);
         }},
        {"cut",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.4));
             // Each blade runs to the ring on the opposite side, so the two cross near y 6.6. They
             // stop at the rim of the rings, which are drawn afterwards and left unfilled.
             p.drawLine(QPointF(5, 1.5), QPointF(10, 10));
             p.drawLine(QPointF(11, 1.5), QPointF(6, 10));
             p.setBrush(Qt::NoBrush);
             p.setPen(QPen(kRed, 1.4));
             p.drawEllipse(QRectF(2, 9.5, 4.5, 4.5));
             p.drawEllipse(QRectF(9.5, 9.5, 4.5, 4.5));
         }},
        {"copy",
         [](QPainter& p) {
             // Back page first: its text lines end at x 6, just before the front page begins at
             // 6.5, and the front page then covers the overlap.
             Page(p, QRectF(1.5, 1.5, 8, 10));
             TextLines(p, QRectF(1.5, 3.5, 6, 8), 3);
             Page(p, QRectF(6.5, 4.5, 8, 10));
             TextLines(p, QRectF(6.5, 6.5, 6, 8), 3);
         }},
        {"paste",
         [](QPainter& p) {
             p.setPen(Ink());
             p.setBrush(kFolderDark);
             p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1, 1);
             p.setBrush(kPaperShade);
             p.drawRect(QRectF(4, 1.5, 5, 2.5));
             Page(p, QRectF(6.5, 5.5, 8, 9));
             TextLines(p, QRectF(6.5, 7.5, 6, 7), 3);
         }},
        {"undo", [](QPainter& p) { CurvedArrow(p, false); }},
        {"redo", [](QPainter& p) { CurvedArrow(p, true); }},
        {"help",
         [](QPainter& p) {
             p.setPen(QPen(kBlue.darker(140), 1.0));
             p.setBrush(kBlue);
             p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
             Letter(p, QStringLiteral("?"), true, false, false, QRectF(2, 2, 12, 12), Qt::white);
         }},
        {"previous", [](QPainter& p) { Arrow(p, kGreen, 180); }},
        {"next", [](QPainter& p) { Arrow(p, kGreen, 0); }},
        {"move-up", [](QPainter& p) { Arrow(p, kGreen, -90); }},
        {"move-down", [](QPainter& p) { Arrow(p, kGreen, 90); }},
        {"button-add",
         [](QPainter& p) {
             SmallButton(p, QRectF(0.5, 2.5, 12, 7));
             Badge(p, kGreen, true);
         }},
        {"button-delete",
         [](QPainter& p) {
             SmallButton(p, QRectF(0.5, 2.5, 12, 7));
             Badge(p, kRed, false);
         }},
        {"animate",
         [](QPainter& p) {
             SmallButton(p, QRectF(5.5, 4.5, 10, 7));
             p.setPen(QPen(kBlue, 1.2, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(0.8, 5.5), QPointF(3.8, 5.5));
             p.drawLine(QPointF(0.0, 8.0), QPointF(3.8, 8.0));
             p.drawLine(QPointF(0.8, 10.5), QPointF(3.8, 10.5));
         }},
        {"exit",
         [](QPainter& p) {
             p.setPen(Ink());
             p.setBrush(kFolderDark.darker(110));
             p.drawRect(QRectF(2.5, 1.5, 7, 13));
             // Arrow has a fixed place and size, so its disc covers the middle of the door and
             // leaves the door's corners showing.
             Arrow(p, kRed, 0);
         }},
    };
}

bool DrawGlyphs(const QDir& root) {
    bool ok = true;
    for (const auto& [name, draw] : Glyphs()) {
        for (int size : {16, 32}) {
            QImage image = MakeArt::Canvas(size, size);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            // Scaling by 1 or 2 turns grid units into pixels. It must precede the drawing, since
            // the glyphs add their own moves and turns on top of it.
            p.scale(size / 16.0, size / 16.0);
            draw(p);
            // The painter has to let go of the image before it is saved.
            p.end();
            // The &= does not short-circuit, so one failed save still lets the remaining glyphs be
            // written while the result stays false.
            ok &= MakeArt::SavePng(image,
                                   root.filePath(QStringLiteral("resources/glyphs/%1/%2.png").arg(size).arg(name)));
        }
    }
    return ok;
}

// Constructed at program start, this ties the name to DrawGlyphs; nothing else in this file calls
// that function.
const MakeArt::ArtRegistrar registrar(QStringLiteral("glyphs"), DrawGlyphs);

} // namespace
