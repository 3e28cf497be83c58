// Text measuring and drawing for the skin renderer. The renderer places a text
// by the top-left corner of its cell (the box as tall as the font's ascent plus
// descent), as the menu's layout rules are written; Qt draws from the baseline,
// so the Qt behaviour shifts every text down by the font's ascent. Fonts are
// the menu file's font descriptions (FontInfo): point sizes are turned into
// pixels at 96 dots per inch, so a menu measures and draws the same on every
// screen and the pictures the renderer leaves do not depend on the display.
// A fake with fixed metrics lets the layout and caption rules be tested
// without any installed font.
#pragma once

#include "menudoc/MenuModel.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <vector>

namespace SkinText {

// Width and height of a text in a font, in pixels.
struct TextExtent {
    int Width = 0;
    int Height = 0;
};

// What the renderer needs of a text engine. Colours are colour values (red in
// the low byte), as menu files and font descriptions hold them.
class TextEngine {
public:
    virtual ~TextEngine() = default;
    // Width of text on one line (CR and LF measured as ordinary characters
    // would be) and the height of the font's text cell. The height does not
    // depend on the text; an empty text has width 0.
    virtual TextExtent Measure(const FontInfo& font, const QString& text) = 0;
    // Draws text on one line into target with its cell's top-left corner at
    // (x, y), in font (its Bold, Italic and Underline as given) and colour,
    // leaving every pixel outside the glyphs untouched (a clear brush).
    // Parts of the text outside target are cut off.
    virtual void Draw(QImage& target, int x, int y, const FontInfo& font, quint32 colour,
                      const QString& text) = 0;
};

// The Qt font for a font description: the installed stand-in of its name
// (FontMap), pixel size = point size at 96 dots per inch. Needs a
// QGuiApplication.
QFont QtFont(const FontInfo& font);

// Qt's font metrics and QPainter. Text is drawn antialiased (grey levels
// only, never sub-pixel colour), which depends only on the font files, so
// equal inputs give equal pictures.
class QtTextEngine final : public TextEngine {
public:
    TextExtent Measure(const FontInfo& font, const QString& text) override;
    void Draw(QImage& target, int x, int y, const FontInfo& font, quint32 colour,
              const QString& text) override;

private:
    struct Entry {
        FontInfo Key;
        QFont Font;
        int Ascent = 0;
        int Height = 0;
    };
    // Fonts of the descriptions met so far (a menu uses a handful).
    std::vector<Entry> cache_;
    const Entry& Lookup(const FontInfo& font);
};

// Fixed metrics for tests: every character is font.Size + Bold pixels wide
// (AdvanceOverride when set), the cell is font.Size + 3 pixels high
// (HeightOverride when set). Draw records the call and fills the text's cell
// (clipped) with the colour, so pictures show where text went.
class FakeTextEngine final : public TextEngine {
public:
    struct DrawCall {
        int X = 0;
        int Y = 0;
        FontInfo Font;
        quint32 Colour = 0;
        QString Text;
    };
    int AdvanceOverride = 0;
    int HeightOverride = 0;
    bool FillCells = true;
    std::vector<DrawCall> Calls;

    TextExtent Measure(const FontInfo& font, const QString& text) override;
    void Draw(QImage& target, int x, int y, const FontInfo& font, quint32 colour,
              const QString& text) override;
};

} // namespace SkinText
