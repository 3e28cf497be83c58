// Art of the editor's small windows: the splash (392 x 212, lime where the
// desktop shows through), the first-use tip's light bulb (36 x 54, pure blue
// where the tip's background shows through, darker blue where it is shaded)
// and the status toast's icon (32 x 32). Written to resources/dialogs/.
#include "ArtRegistry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

const QColor kLime(0, 255, 0);

void DrawDisc(QPainter& p, const QPointF& c, double r) {
    QRadialGradient shine(c, r, c - QPointF(r * 0.4, r * 0.5));
    shine.setColorAt(0, QColor(250, 250, 255));
    shine.setColorAt(0.5, QColor(196, 208, 226));
    shine.setColorAt(1, QColor(138, 156, 190));
    p.setPen(QPen(QColor(70, 84, 120), 1.2));
    p.setBrush(shine);
    p.drawEllipse(c, r, r);
    // Rainbow sheen and the hub.
    QConicalGradient sheen(c, 30);
    sheen.setColorAt(0, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.12, QColor(255, 190, 120, 120));
    sheen.setColorAt(0.22, QColor(140, 220, 255, 120));
    sheen.setColorAt(0.34, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.62, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.72, QColor(190, 150, 255, 110));
    sheen.setColorAt(0.84, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawEllipse(c, r - 1, r - 1);
    p.setPen(QPen(QColor(90, 100, 130), 1));
    p.setBrush(QColor(226, 230, 238));
    p.drawEllipse(c, r * 0.3, r * 0.3);
    p.setBrush(QColor(20, 40, 90));
    p.drawEllipse(c, r * 0.12, r * 0.12);
}

QImage Splash() {
    QImage img(392, 212, QImage::Format_RGB32);
    img.fill(kLime);
    QPainter p(&img);
    // The card, with hard edges so no pixel mixes with the lime around it.
    QPainterPath card;
    card.addRoundedRect(QRectF(0, 0, 392, 212), 14, 14);
    p.setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient sky(0, 0, 0, 116);
    sky.setColorAt(0, QColor(36, 70, 140));
    sky.setColorAt(1, QColor(14, 30, 74));
    p.fillPath(card, QColor(242, 244, 248));
    p.save();
    p.setClipPath(card);
    p.fillRect(QRect(0, 0, 392, 116), sky);
    p.fillRect(QRect(0, 116, 392, 3), QColor(246, 178, 52));
    p.restore();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.save();
    p.setClipRect(QRect(2, 2, 388, 113));
    DrawDisc(p, QPointF(330, 60), 44);
    p.restore();
    // The product's name.
    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(29);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(8, 16, 40));
    p.drawText(QRect(22, 26, 280, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorlin Studio"));
    p.setPen(Qt::white);
    p.drawText(QRect(20, 24, 280, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorlin Studio"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(15);
    p.setFont(sub);
    p.setPen(QColor(250, 196, 90));
    p.drawText(QRect(22, 70, 280, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Menu Editor"));
    QFont tag(QStringLiteral("DejaVu Sans"));
    tag.setPixelSize(11);
    p.setFont(tag);
    p.setPen(QColor(190, 206, 236));
    p.drawText(QRect(22, 94, 280, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Start-up menus for your discs"));
    // The card's edge.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(14, 30, 74));
    p.setBrush(Qt::NoBrush);
    p.drawPath(card);
    p.end();
    // Whatever lies outside the card is lime again (the edge drawing may
    // have reached it).
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (!card.contains(QPointF(x + 0.5, y + 0.5))) img.setPixel(x, y, kLime.rgb());
    return img;
}

QImage TipIcon() {
    QImage img(36, 54, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 255)); // the tip's background shows through
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A soft shadow: darker blue, so the background shows there, shaded.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 200));
    p.drawEllipse(QPointF(20, 20), 14, 14);
    p.drawRoundedRect(QRectF(13, 30, 14, 18), 3, 3);
    // The bulb.
    QRadialGradient glass(QPointF(15, 14), 15, QPointF(12, 10));
    glass.setColorAt(0, QColor(255, 255, 230));
    glass.setColorAt(0.6, QColor(255, 226, 90));
    glass.setColorAt(1, QColor(226, 168, 20));
    p.setPen(QPen(QColor(120, 84, 10), 1.2));
    p.setBrush(glass);
    QPainterPath bulb;
    bulb.addEllipse(QPointF(18, 17), 13, 13);
    QPainterPath neck;
    neck.addRoundedRect(QRectF(12, 24, 12, 12), 2, 2);
    p.drawPath(bulb.united(neck));
    // The filament.
    p.setPen(QPen(QColor(200, 90, 10), 1.2));
    p.drawLine(QPointF(15, 31), QPointF(15, 21));
    p.drawLine(QPointF(21, 31), QPointF(21, 21));
    p.drawArc(QRectF(15, 17, 6, 6), 0, 180 * 16);
    // The screw base.
    QLinearGradient metal(12, 0, 24, 0);
    metal.setColorAt(0, QColor(120, 120, 110));
    metal.setColorAt(0.5, QColor(232, 232, 220));
    metal.setColorAt(1, QColor(110, 110, 100));
    p.setPen(QPen(QColor(70, 70, 60), 1));
    p.setBrush(metal);
    p.drawRoundedRect(QRectF(12, 36, 12, 9), 2, 2);
    p.drawLine(QPointF(12.5, 39), QPointF(23.5, 39));
    p.drawLine(QPointF(12.5, 42), QPointF(23.5, 42));
    p.setBrush(QColor(60, 60, 50));
    p.drawRoundedRect(QRectF(15, 45, 6, 3), 1, 1);
    p.end();
    return img;
}

QImage ToastIcon() {
    QImage img = MakeArt::Canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    DrawDisc(p, QPointF(14, 16), 12.5);
    // A small arrow into the disc: writing.
    QPainterPath arrow;
    arrow.moveTo(24, 14);
    arrow.lineTo(30, 14);
    arrow.lineTo(30, 22);
    arrow.lineTo(31.5, 22);
    arrow.lineTo(27, 29);
    arrow.lineTo(22.5, 22);
    arrow.lineTo(24, 22);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(20, 70, 20), 1));
    p.setBrush(QColor(70, 180, 60));
    p.drawPath(arrow);
    p.end();
    return img;
}

bool Draw(const QDir& root) {
    const QString dir = root.filePath(QStringLiteral("resources/dialogs/"));
    bool ok = MakeArt::SavePng(Splash(), dir + QStringLiteral("splash.png"));
    ok &= MakeArt::SavePng(TipIcon(), dir + QStringLiteral("tip-icon.png"));
    ok &= MakeArt::SavePng(ToastIcon(), dir + QStringLiteral("toast-icon.png"));
    return ok;
}

const MakeArt::ArtRegistrar registrar(QStringLiteral("editor-dialogs"), Draw);

} // namespace
