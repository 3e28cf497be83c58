// Sample menus for the contact sheet. The cutting follows the editor's
// renderer: the frame pieces of the background composition, the nine pieces
// of each button cell, the box cells, the title at the style's position, the
// accessory text at (24, 109), recolouring toward the first preset, and for
// photo styles the mask blend over a generated photo.
#include "Preview.h"

#include "Paint.h"
#include "menudoc/FontMap.h"
#include "editor/render/Styles.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace Preview {
namespace {

using Paint::StretchCopy;

// A generated landscape standing in for the author's photo.
QImage MakePhoto(int w, int h) {
    // The new image holds no defined pixels, so sky and hill must cover it between them. The sky
    // ends at 0.62 h, exactly where the hill's outline starts at the left edge, and the outline
    // stays above that height further right.
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Paint::FillV(p, QRectF(0, 0, w, h * 0.62),
                 {{0, QColor(40, 90, 170)}, {0.7, QColor(250, 170, 90)}, {1, QColor(255, 215, 150)}});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 240, 200));
    p.drawEllipse(QPointF(w * 0.72, h * 0.5), h * 0.09, h * 0.09);
    QPainterPath hill;
    hill.moveTo(0, h * 0.62);
    hill.cubicTo(w * 0.3, h * 0.45, w * 0.55, h * 0.7, w, h * 0.55);
    hill.lineTo(w, h);
    hill.lineTo(0, h);
    p.fillPath(hill, Paint::VGrad(QRectF(0, h * 0.45, w, h * 0.55),
                                  {{0, QColor(60, 110, 70)}, {1, QColor(20, 45, 30)}}));
    QPainterPath lake;
    lake.addEllipse(QPointF(w * 0.35, h * 0.85), w * 0.3, h * 0.07);
    p.fillPath(lake, QColor(70, 110, 160));
    return img;
}

// W x H is the menu, BW x BH a button, G the gap between buttons and N their number. T is where
// the text panel's stretched middle ends: its right edge takes the next 33 pixels and the button
// column starts at T + 33. SampleMenu fills this once and uses it for both art and mask, so the
// two line up.
struct Layout {
    int W, H, T, BW, BH, G, N;
};

// Draws a caption as the button renderer does: the first "&" underlines the
// next character.
void DrawCaption(QPainter& p, int x, int y, const QString& caption, const QFont& font) {
    // "E&xit" splits at 1 into "E", an underlined "x" and "it". A second "&" would stay in the
    // last part and be drawn as it is.
    const int k = caption.indexOf('&');
    QFontMetrics fm(font);
    const int ascent = fm.ascent();
    if (k < 0) {
        p.setFont(font);
        // drawText expects the baseline, while y is the top of the line, hence the added ascent.
        p.drawText(x, y + ascent, caption);
        return;
    }
    const QString a = caption.left(k), b = caption.mid(k + 1, 1), c = caption.mid(k + 2);
    p.setFont(font);
    p.drawText(x, y + ascent, a);
    x += fm.horizontalAdvance(a);
    QFont u = font;
    u.setUnderline(true);
    p.setFont(u);
    p.drawText(x, y + ascent, b);
    x += QFontMetrics(u).horizontalAdvance(b);
    p.setFont(font);
    p.drawText(x, y + ascent, c);
}

// Cuts state s out of the template: the cells are 32 pixels wide and side by side from row 162, so
// state 1 starts at column 32 and its stretchable middle covers columns 43 to 52. The 11-pixel
// corners are copied unscaled, which needs a BW and BH of at least 22.
QImage CutButton(const QImage& t, int s, int BW, int BH) {
    QImage art(BW, BH, QImage::Format_RGB32);
    art.fill(Qt::black);
    const int c = 32 * s;
    struct Piece {
        int sl, st, sr, sb, dl, dt, dr, db;
    };
    // The order matters because the destinations overlap. The centre comes first and runs under
    // the top and bottom edges, the edges reach a pixel into the corners, and the corners come
    // last to restore their own pixels.
    const Piece pieces[9] = {
        {c + 11, 173, c + 21, 183, 11, 5, BW - 11, BH - 4},   {c + 11, 162, c + 21, 173, 11, 0, BW - 10, 11},
        {c + 11, 183, c + 21, 194, 11, BH - 11, BW - 10, BH}, {c, 173, c + 11, 183, 0, 10, 11, BH - 10},
        {c + 21, 173, c + 32, 183, BW - 11, 10, BW, BH - 10}, {c, 162, c + 11, 173, 0, 0, 11, 11},
        {c + 21, 162, c + 32, 173, BW - 11, 0, BW, 11},       {c, 183, c + 11, 194, 0, BH - 11, 11, BH},
        {c + 21, 183, c + 32, 194, BW - 11, BH - 11, BW, BH}};
    for (const auto& q : pieces) StretchCopy(t, q.sl, q.st, q.sr, q.sb, art, q.dl, q.dt, q.dr, q.db);
    return art;
}

// Builds the menu frame without buttons or text from any picture in the template layout, so the
// same call yields the recoloured art and its matching mask.
QImage Compose(const QImage& t, const Layout& L) {
    const int W = L.W, H = L.H, T = L.T, BH = L.BH, G = L.G, N = L.N;
    QImage m(W, H, QImage::Format_RGB32);
    m.fill(Qt::white);
    // Takes the destination first and the source second, the reverse of StretchCopy.
    auto cp = [&](int dl, int dt, int dr, int db, int sl, int st, int sr, int sb) {
        StretchCopy(t, sl, st, sr, sb, m, dl, dt, dr, db);
    };
    // The title band keeps its 76 rows. Its middle is laid from 8 to W - 8 first, and the two
    // 64-pixel corners then cover its ends.
    cp(8, 0, W - 8, 76, 64, 0, 72, 76);
    cp(0, 0, 64, 76, 0, 0, 64, 76);
    cp(W - 64, 0, W, 76, 72, 0, 136, 76);
    // The text panel has 33-pixel fixed corners at the left and right. Only columns 33 to 45 and
    // rows 117 to 128 stretch; with T = 128, those 13 columns fill 95 pixels.
    cp(33, 76, T, 117, 33, 76, 46, 117);
    cp(33, H - 33, T, H, 33, 129, 46, 162);
    cp(0, 117, 33, H - 33, 0, 117, 33, 129);
    cp(T, 117, T + 33, H - 33, 46, 117, 79, 129);
    cp(33, 117, T, H - 33, 33, 117, 46, 129);
    cp(0, 76, 33, 117, 0, 76, 33, 117);
    cp(0, H - 33, 33, H, 0, 129, 33, 162);
    cp(T, 76, T + 33, 117, 46, 76, 79, 117);
    cp(T, H - 33, T + 33, H, 46, 129, 79, 162);
    // The button column has 24-pixel fixed sides, and only source columns 103 to 111 stretch with
    // the button width. These three copies are the top piece, which ends at 92 where the first
    // button starts.
    cp(T + 57, 76, W - 24, 92, 103, 76, 112, 92);
    cp(T + 33, 76, T + 57, 92, 79, 76, 103, 92);
    cp(W - 24, 76, W, 92, 112, 76, 136, 92);
    for (int i = 1; i <= N; ++i) {
        // Must stay equal to the button position in SampleMenu, which counts from 0 where this
        // loop counts from 1; otherwise the buttons drift off their lanes.
        const int y = 92 + (i - 1) * (BH + G);
        cp(T + 57, y, W - 24, y + BH, 103, 92, 112, 124);
        cp(T + 33, y, T + 57, y + BH, 79, 92, 103, 124);
        cp(W - 24, y, W, y + BH, 112, 92, 136, 124);
        // Gaps lie only between buttons, so N buttons get N - 1 of them.
        if (i < N) {
            cp(T + 57, y + BH, W - 24, y + BH + G, 103, 124, 112, 140);
            cp(T + 33, y + BH, T + 57, y + BH + G, 79, 124, 103, 140);
            cp(W - 24, y + BH, W, y + BH + G, 112, 124, 136, 140);
        }
    }
    // The bottom of the last button: with BH = 30, G = 8 and N = 4 it is 92 + 152 - 8 = 236.
    // SampleMenu's height leaves at least 9 rows from here to the 16-row foot, so the filler below
    // is never reversed.
    const int e = 92 + N * (BH + G) - G;
    cp(T + 57, e, W - 24, H - 16, 103, 140, 112, 146);
    cp(T + 33, e, T + 57, H - 16, 79, 140, 103, 146);
    cp(W - 24, e, W, H - 16, 112, 140, 136, 146);
    cp(T + 57, H - 16, W - 24, H, 103, 146, 112, 162);
    cp(T + 33, H - 16, T + 57, H, 79, 146, 103, 162);
    cp(W - 24, H - 16, W, H, 112, 146, 136, 162);
    return m;
}

void Label(QPainter& p, int x, int y, const QString& text) {
    p.setPen(QColor(40, 40, 40));
    QFont f(FontMap::InstalledFamily("Arial"));
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.drawText(x, y, text);
}

} // namespace

// Measures the captions, title and text to get a Layout, composes the frame from it, then paints
// the buttons, box, title and text on top. The position must be a valid index into kBuiltIn, and
// pics must belong to that style.
QImage SampleMenu(int position, const StyleArt::Pictures& pics) {
    const auto& style = Styles::kBuiltIn[position];
    const QRgb menuColour = 0xFF000000u | style.Keys.Presets[0];
    // Recolouring works in place, so it runs on a copy. Text colours are later read from this copy
    // and so follow the menu colour where they are green-dominant, while the shadow depths are
    // read from the untouched template.
    QImage t = pics.Template.copy();
    Paint::Recolour(t, menuColour);
    const bool photo = style.Keys.Photo;

    const QFont titleFont = FontMap::MakeFont(style.TitleFont.Name, style.TitleFont.Size,
                                              style.TitleFont.Bold, style.TitleFont.Italic, false);
    const QFont textFont = FontMap::MakeFont(style.TextFont.Name, style.TextFont.Size, style.TextFont.Bold,
                                             style.TextFont.Italic, false);
    const QFont btnFont = FontMap::MakeFont(style.ButtonFont.Name, style.ButtonFont.Size,
                                            style.ButtonFont.Bold, style.ButtonFont.Italic, false);
    const QStringList captions{"&Install Software", "&Browse This CD", "&Read Me", "E&xit"};
    const QString title = "Sample Disc";
    const QString text = "Welcome to the sample disc. Choose one of the buttons to begin.";

    Layout L{};
    L.N = captions.size();
    L.G = 8;
    QFontMetrics bfm(btnFont);
    int M = 0;
    for (const auto& c : captions) M = std::max(M, bfm.horizontalAdvance(c));
    // Leaves 11 pixels on each side of the widest caption, the width of a fixed corner and the x
    // of a left-aligned caption. The 14 in the height likewise gives the 7 pixels above the
    // caption.
    L.BW = M + 22;
    L.BH = bfm.height() + 14;
    QFontMetrics tfm(titleFont);
    const int Wt = tfm.horizontalAdvance(title);
    // Widens the text panel when the title is long. With BW = 150, a 300-pixel title gives T = 174
    // and W = 396, while a 100-pixel title leaves T at its minimum of 128.
    L.T = std::max(128, Wt + 128 - (L.BW + 104));
    L.W = L.T + L.BW + 72;
    QFontMetrics xfm(textFont);
    // The taller of the button column and six text lines plus 40 decides the height; 109 is the
    // top of the accessory text.
    L.H = std::max((L.BH + L.G) * L.N, xfm.height() * 6 + 40) + 109;

    QImage menu = Compose(t, L);
    QImage photoImg;
    if (photo) {
        photoImg = MakePhoto(L.W, L.H);
        // The mask is composed with the same layout but never recoloured, since its greys are
        // blend weights and not art.
        const QImage maskFrame = Compose(pics.Mask, L);
        menu = Paint::Blend(photoImg, menu, maskFrame, 0, 0);
    }
    const auto key = [&](StyleTemplate::Pixel px) { return QColor(t.pixel(px.X, px.Y)); };
    const auto depths = Styles::ShadowDepthsOf(pics.Template);

    // Buttons.
    QPainter p(&menu);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (int i = 0; i < L.N; ++i) {
        const int s = i == 1 ? 1 : (i == 2 ? 2 : 0); // show all three states
        QImage art = CutButton(t, s, L.BW, L.BH);
        const int bx = L.T + 52, by = 92 + i * (L.BH + L.G);
        // The button is blended with the bare photo at its own place and then drawn over the
        // frame, so no panel art shows through it. The caption follows after the blend and is
        // therefore not thinned by the mask.
        if (photo) art = Paint::Blend(photoImg, art, CutButton(pics.Mask, s, L.BW, L.BH), bx, by);
        QPainter bp(&art);
        bp.setRenderHint(QPainter::TextAntialiasing);
        QString plain = captions[i];
        plain.remove('&');
        int x = 11;
        // Centres by the text without "&", because DrawCaption does not draw that character.
        if (style.ButtonFont.Alignment == Styles::alCenter) x = (L.BW - bfm.horizontalAdvance(plain)) / 2;
        // In the pressed state the caption moves one pixel down and right.
        int y = 7 + (s == 2 ? 1 : 0);
        if (s == 2) ++x;
        if (depths.Button > 0) {
            bp.setPen(key(StyleTemplate::kButtonShadowColorKey));
            DrawCaption(bp, x + depths.Button, y + depths.Button, captions[i], btnFont);
        }
        bp.setPen(key(StyleTemplate::kButtonColorKey));
        DrawCaption(bp, x, y, captions[i], btnFont);
        bp.end();
        p.drawImage(bx, by, art);
    }
    // Box.
    if (!photo) p.drawImage(L.W - 22, 5, t.copy(96, 162, 17, 9));
    // Title.
    if (position != 17) {
        int X = style.TitleLeft;
        // Centring uses the whole menu width and overrides the style's left position.
        if (style.TitleFont.Alignment == Styles::alCenter) X = (L.W - Wt) / 2;
        const int Y = style.TitleTop;
        p.setFont(titleFont);
        if (depths.Title > 0) {
            p.setPen(key(StyleTemplate::kTitleShadowColorKey));
            p.drawText(X + depths.Title, Y + depths.Title + tfm.ascent(), title);
        }
        p.setPen(key(StyleTemplate::kTitleColorKey));
        p.drawText(X, Y + tfm.ascent(), title);
    }
    // Accessory text.
    const QRect textBox(24, 109, L.T - 15, L.H - 135);
    p.setFont(textFont);
    if (depths.Text > 0) {
        p.setPen(key(StyleTemplate::kTextShadowColorKey));
        // The shadow uses a shifted box of the same size, so its lines wrap exactly like those of
        // the text drawn over it.
        p.drawText(textBox.translated(depths.Text, depths.Text), Qt::TextWordWrap | Qt::AlignLeft, text);
    }
    p.setPen(key(StyleTemplate::kTextColorKey));
    p.drawText(textBox, Qt::TextWordWrap | Qt::AlignLeft, text);
    return menu;
}

QImage ContactSheet(const std::array<StyleArt::Pictures, 18>& styles, const StyleArt::Pictures& canvas) {
    // Upper half: the 25 delivered pictures (and the canvas pair) at twice their size.
    const int cellW = 2 * 136 + 16, cellH = 2 * 194 + 28, cols = 9;
    // Filled in sheet order: all templates, then the masks of the styles that have one, then the
    // canvas pair.
    std::vector<std::pair<QString, QImage>> pics;
    for (int p = 0; p < 18; ++p) {
        const auto& s = Styles::kBuiltIn[p];
        pics.emplace_back(QString("%1  %2").arg(s.TemplateName, s.Name), styles[p].Template);
    }
    for (int p = 0; p < 18; ++p)
        if (Styles::kBuiltIn[p].MaskName)
            pics.emplace_back(QString(Styles::kBuiltIn[p].MaskName) + "  mask", styles[p].Mask);
    pics.emplace_back(QString("%1  canvas").arg(Styles::kCanvasName), canvas.Template);
    pics.emplace_back(QString("%1  canvas mask").arg(Styles::kCanvasMaskName), canvas.Mask);
    // Rounds up, so 27 pictures in 9 columns take 3 rows and a 28th would open a fourth.
    const int rows1 = int((pics.size() + cols - 1) / cols);

    // Lower half: the sample menus.
    std::vector<QImage> menus;
    // The menus are rendered before the sheet exists because the largest of them sets the cell
    // size for all.
    for (int p = 0; p < 18; ++p) menus.push_back(SampleMenu(p, styles[p]));
    const int menuCols = 6;
    int menuCellW = 0, menuCellH = 0;
    for (const auto& m : menus) {
        menuCellW = std::max(menuCellW, m.width() + 24);
        menuCellH = std::max(menuCellH, m.height() + 36);
    }
    const int rows2 = (18 + menuCols - 1) / menuCols;
    const int sheetW = std::max(cols * cellW, menuCols * menuCellW) + 16;
    const int sheetH = 16 + rows1 * cellH + 24 + rows2 * menuCellH + 16;
    QImage sheet(sheetW, sheetH, QImage::Format_RGB32);
    sheet.fill(QColor(226, 226, 226));
    QPainter p(&sheet);
    for (size_t i = 0; i < pics.size(); ++i) {
        const int x = 16 + int(i % cols) * cellW, y = 16 + int(i / cols) * cellH;
        Label(p, x, y + 12, pics[i].first);
        // 272 x 388 is exactly twice 136 x 194, so without smoothing each template pixel becomes a
        // clean 2 x 2 block.
        p.drawImage(QRect(x, y + 20, 272, 388), pics[i].second);
    }
    const int y0 = 16 + rows1 * cellH + 24;
    for (int i = 0; i < 18; ++i) {
        const int x = 16 + (i % menuCols) * menuCellW, y = y0 + (i / menuCols) * menuCellH;
        Label(p, x, y + 12, QString("%1 (position %2)").arg(Styles::kBuiltIn[i].Name).arg(i));
        // Drawn before the menu and offset by 4 pixels, so only a strip at the right and bottom
        // remains visible as a drop shadow.
        p.fillRect(QRect(x + 4, y + 24, menus[i].width(), menus[i].height()), QColor(150, 150, 150));
        p.drawImage(x, y + 20, menus[i]);
    }
    return sheet;
}

} // namespace Preview
