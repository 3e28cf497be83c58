// Setup art: the two logos the setup wizard paints onto its side bar and
// banner (resources/setup), and the icons the setup installs beside the
// programs (resources/icons): editor, player and menu file. All drawn from
// shapes only, so every run gives the same bytes.
#include "ArtRegistry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// A disc seen from the front: silver with a coloured sheen, a clear hub.
void drawDisc(QPainter& p, const QRectF& r, int alpha, bool colour) {
    const QPointF c = r.center();
    const double R = r.width() / 2;
    QPainterPath disc;
    disc.addEllipse(c, R, R);
    disc.addEllipse(c, R * 0.18, R * 0.18);
    disc.setFillRule(Qt::OddEvenFill);
    if (colour) {
        QConicalGradient g(c, 30);
        g.setColorAt(0.00, QColor(220, 226, 236, alpha));
        g.setColorAt(0.15, QColor(140, 200, 255, alpha));
        g.setColorAt(0.30, QColor(236, 240, 246, alpha));
        g.setColorAt(0.55, QColor(255, 196, 120, alpha));
        g.setColorAt(0.70, QColor(230, 234, 242, alpha));
        g.setColorAt(0.85, QColor(170, 230, 190, alpha));
        g.setColorAt(1.00, QColor(220, 226, 236, alpha));
        p.fillPath(disc, g);
        p.setPen(QPen(QColor(60, 80, 120, alpha), std::max(1.0, R / 24)));
    } else {
        p.fillPath(disc, QColor(255, 255, 255, alpha));
        p.setPen(QPen(QColor(255, 255, 255, std::min(255, alpha * 2)), std::max(1.0, R / 40)));
    }
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, R - p.pen().widthF() / 2, R - p.pen().widthF() / 2);
    p.drawEllipse(c, R * 0.18, R * 0.18);
    p.drawEllipse(c, R * 0.34, R * 0.34);
}

// Three menu buttons stacked in the lower right, the product's sign.
void drawMenuBars(QPainter& p, const QRectF& r, int alpha) {
    const double h = r.height() / 5;
    for (int i = 0; i < 3; ++i) {
        QRectF bar(r.left(), r.top() + i * h * 1.6, r.width(), h);
        QLinearGradient g(bar.topLeft(), bar.bottomLeft());
        g.setColorAt(0, QColor(90, 170, 255, alpha));
        g.setColorAt(1, QColor(20, 80, 190, alpha));
        p.setPen(QPen(QColor(10, 40, 110, alpha), std::max(1.0, h / 10)));
        p.setBrush(g);
        p.drawRoundedRect(bar, h / 3, h / 3);
    }
}

QImage smallLogo() {
    QImage img = MakeArt::Canvas(50, 50);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawDisc(p, QRectF(1, 1, 40, 40), 255, true);
    drawMenuBars(p, QRectF(24, 22, 24, 22), 255);
    return img;
}

QImage largeLogo() {
    QImage img = MakeArt::Canvas(256, 256);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawDisc(p, QRectF(8, 8, 240, 240), 40, false);
    return img;
}

QImage programIcon(int kind) {
    QImage img = MakeArt::Canvas(64, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (kind == 2) {
        // Menu file: a page with a folded corner and the menu's buttons.
        QPainterPath page;
        page.moveTo(10, 3);
        page.lineTo(42, 3);
        page.lineTo(56, 17);
        page.lineTo(56, 61);
        page.lineTo(10, 61);
        page.closeSubpath();
        p.setPen(QPen(QColor(90, 100, 120), 2));
        p.setBrush(QColor(250, 250, 252));
        p.drawPath(page);
        p.setBrush(QColor(210, 216, 228));
        p.drawPolygon(QPolygonF({QPointF(42, 3), QPointF(42, 17), QPointF(56, 17)}));
        drawDisc(p, QRectF(15, 12, 22, 22), 255, true);
        drawMenuBars(p, QRectF(18, 38, 32, 20), 255);
        return img;
    }
    drawDisc(p, QRectF(2, 2, 52, 52), 255, true);
    if (kind == 0) {
        // Editor: a pencil across the disc.
        p.save();
        p.translate(44, 44);
        p.rotate(-45);
        p.setPen(QPen(QColor(80, 50, 10), 1.5));
        p.setBrush(QColor(250, 190, 40));
        p.drawRect(QRectF(-6, -30, 12, 34));
        p.setBrush(QColor(240, 210, 170));
        p.drawPolygon(QPolygonF({QPointF(-6, 4), QPointF(6, 4), QPointF(0, 16)}));
        p.setBrush(QColor(230, 110, 130));
        p.drawRect(QRectF(-6, -36, 12, 6));
        p.restore();
    } else {
        // Player: a play sign on a round button.
        p.setPen(QPen(QColor(10, 60, 20), 1.5));
        p.setBrush(QColor(40, 170, 70));
        p.drawEllipse(QPointF(46, 46), 16, 16);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(41, 37), QPointF(41, 55), QPointF(56, 46)}));
    }
    return img;
}

bool drawSetupArt(const QDir& root) {
    bool ok = MakeArt::SavePng(smallLogo(), root.filePath("resources/setup/logo_small.png"));
    ok &= MakeArt::SavePng(largeLogo(), root.filePath("resources/setup/logo_large.png"));
    ok &= MakeArt::SavePng(programIcon(0), root.filePath("resources/icons/Quorlin Studio Menu Editor.png"));
    ok &= MakeArt::SavePng(programIcon(1), root.filePath("resources/icons/Quorlin Studio.png"));
    ok &= MakeArt::SavePng(programIcon(2), root.filePath("resources/icons/Quorlin Studio Menu.png"));
    return ok;
}

const MakeArt::ArtRegistrar registrar(QStringLiteral("setup"), drawSetupArt);

} // namespace
