// The author's accessory text looks the same on the disc as in the editor:
// for every font of the built-in styles, the editor's text label and the
// player's, given the same text, font record and bounds, break the text into
// the same lines and cover the same pixels.
#include "editor/shared/Controls.h"
#include "editor/render/Styles.h"
#include "menudoc/FontMap.h"
#include "player/MenuWindow.h"
#include "player/PackageReader.h"
#include "tests/player/PlayerTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QLabel>
#include <QSet>
#include <memory>

using namespace RecordStream;

namespace {

class TextLayout : public TestSupport::QsTest {
protected:
    void TearDown() override {
        ClearPackage();
        QsTest::TearDown();
    }
};

// What a label draws over a black ground, at its own size.
QImage rendered(QLabel* label) {
    QImage img(label->size(), QImage::Format_RGB32);
    img.fill(Qt::black);
    label->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// Rows of the picture that hold any lit pixel, as (first, last) runs: one
// run a line of text.
int litLines(const QImage& img) {
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < img.height(); ++y) {
        bool lit = false;
        for (int x = 0; x < img.width() && !lit; ++x) lit = (img.pixel(x, y) & 0xFFFFFF) != 0;
        if (lit && !inLine) ++lines;
        inLine = lit;
    }
    return lines;
}

TEST_F(TextLayout, EditorAndPlayerBreakTheTextAlike) {
    const QString text = QStringLiteral(
        "Welcome to the disc. Choose a button on the right to install the software, read the manual "
        "or browse the extras.");
    QSet<QString> seen;
    std::vector<FontInfo> fonts;
    for (const Styles::BuiltInStyle& s : Styles::kBuiltIn) {
        for (const Styles::FontSpec& styleFont : {s.TitleFont, s.TextFont, s.ButtonFont}) {
            FontInfo f;
            f.Name = QString::fromLatin1(styleFont.Name);
            f.Size = styleFont.Size;
            f.Bold = styleFont.Bold;
            f.Italic = styleFont.Italic;
            f.Color = 0xFFFFFF;
            const QString key =
                QStringLiteral("%1/%2/%3/%4").arg(f.Name).arg(f.Size).arg(f.Bold).arg(f.Italic);
            if (seen.contains(key)) continue;
            seen.insert(key);
            fonts.push_back(f);
        }
    }
    for (const char* extra : {"Segoe UI", "Tahoma", "Trebuchet MS"}) fonts.push_back({extra, 10, false});
    ASSERT_GT(fonts.size(), 4u);

    Utils::AppPath = dir();
    ExeName = "Disc";
    for (FontInfo font : fonts) {
        font.Color = 0xFFFFFF;
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(font.Name).arg(font.Size).toStdString());
        const QRect bounds(10, 20, 180, 120);

        // The player: a menu with this text font, loaded from a package.
        auto menu = PlayerTest::MakeMenu(1, 220, 160);
        menu.DefaultText = text;
        menu.TextFont = font;
        menu.TextBoundsLeft = bounds.left();
        menu.TextBoundsTop = bounds.top();
        menu.TextBoundsWidth = bounds.width();
        menu.TextBoundsHeight = bounds.height();
        TestSupport::WriteFile(
            path("Disc"), PlayerTest::Autorun(QByteArray(16, 'P'), {{"a.qmf", PlayerTest::MenuBytes(menu)}}));
        OpenPackage("Disc");
        ASSERT_EQ(BinError, 0);
        auto player = std::make_unique<MenuWindow>();
        player->CreateButtonControls();
        ASSERT_TRUE(player->LoadMenu("a.qmf"));
        ASSERT_EQ(player->lblMenuText->geometry(), bounds);

        // The editor: its text label with the same font record and bounds.
        QWidget surface;
        Editor::FontLabel editorLabel(&surface, QStringLiteral("lblMenuText"));
        editorLabel.setWordWrap(true);
        editorLabel.SetFontInfo(font);
        editorLabel.setGeometry(bounds);
        editorLabel.setText(text);

        const QFont p = player->lblMenuText->font();
        const QFont e = editorLabel.font();
        EXPECT_EQ(QFontInfo(p).family(), QFontInfo(e).family());
        EXPECT_EQ(QFontInfo(p).pixelSize(), QFontInfo(e).pixelSize());
        EXPECT_EQ(player->lblMenuText->heightForWidth(bounds.width()),
                  editorLabel.heightForWidth(bounds.width()));
        const QImage fromPlayer = rendered(player->lblMenuText);
        const QImage fromEditor = rendered(&editorLabel);
        EXPECT_GE(litLines(fromEditor), 2) << "the text wraps in its box";
        EXPECT_EQ(litLines(fromPlayer), litLines(fromEditor));
        EXPECT_TRUE(fromPlayer == fromEditor) << "the same pixels";
        ClearPackage();
    }
}

} // namespace
