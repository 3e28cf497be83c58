// Qt and fake text engines of the skin renderer (see SkinText.h). The Qt
// engine keeps one QFont per font description in use; the installed fonts do
// not change while the editor runs, so the cache needs no invalidation.
#include "editor/render/SkinText.h"

#include "menudoc/FontMap.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace SkinText {

namespace {

QColor ColourOf(quint32 colour) {
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

} // namespace

QFont QtFont(const FontInfo& font) {
    // Shared with the player, which shows the accessory text in the same font.
    return FontMap::PixelFont(font);
}

const QtTextEngine::Entry& QtTextEngine::Lookup(const FontInfo& font) {
    for (const Entry& e : cache_)
        if (e.Key.Name == font.Name && e.Key.Size == font.Size && e.Key.Bold == font.Bold &&
            e.Key.Italic == font.Italic && e.Key.Underline == font.Underline)
            return e;
    if (cache_.size() >= 64) // fonts tried one after another while editing: start over
        cache_.clear();
    Entry e;
    e.Key = font;
    e.Font = QtFont(font);
    const QFontMetrics fm(e.Font);
    e.Ascent = fm.ascent();
    e.Height = fm.ascent() + fm.descent();
    cache_.push_back(e);
    return cache_.back();
}

TextExtent QtTextEngine::Measure(const FontInfo& font, const QString& text) {
    const Entry& e = Lookup(font);
    return TextExtent{text.isEmpty() ? 0 : QFontMetrics(e.Font).horizontalAdvance(text), e.Height};
}

void QtTextEngine::Draw(QImage& target, int x, int y, const FontInfo& font, quint32 colour,
                        const QString& text) {
    if (text.isEmpty() || target.isNull()) return;
    const Entry& e = Lookup(font);
    QPainter p(&target);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(e.Font);
    p.setPen(ColourOf(colour));
    p.setBrush(Qt::NoBrush);
    // The cell's top-left corner is given; Qt wants the baseline.
    p.drawText(QPoint(x, y + e.Ascent), text);
}

TextExtent FakeTextEngine::Measure(const FontInfo& font, const QString& text) {
    const int advance = AdvanceOverride > 0 ? AdvanceOverride : font.Size + (font.Bold ? 1 : 0);
    const int height = HeightOverride > 0 ? HeightOverride : font.Size + 3;
    return TextExtent{int(text.size()) * advance, height};
}

void FakeTextEngine::Draw(QImage& target, int x, int y, const FontInfo& font, quint32 colour,
                          const QString& text) {
    Calls.push_back(DrawCall{x, y, font, colour, text});
    if (!FillCells || text.isEmpty() || target.isNull()) return;
    const TextExtent e = Measure(font, text);
    const QRect cell = QRect(x, y, e.Width, e.Height).intersected(target.rect());
    const QRgb rgb = ColourOf(colour).rgb();
    for (int row = cell.top(); row <= cell.bottom(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(target.scanLine(row));
        std::fill(line + cell.left(), line + cell.left() + cell.width(), rgb);
    }
}

} // namespace SkinText
