// The button style designer window, driven through its controls: the
// defaults of a fresh window, a style built, saved and reopened, the sample
// under the mouse, picture loads (fitted, grey for masks, refused when
// unreadable or huge), the clipboard tools, the bitmap and style file name
// rules, the photo toggle, the save prompt, the pickers and help; then the
// designer opened from the main window: a saved style joins the Button Style
// list and renders the menu's buttons, and every opening starts afresh.
#include "editor/designer/ButtonStyleDesigner.h"

#include "editor/files/ButtonStyleFile.h"
#include "editor/dialogs/ColorPicker.h"
#include "editor/render/CoreGraphics.h"
#include "editor/window/MainWindow.h"
#include "editor/dialogs/ShadowDepthPicker.h"
#include "platform/FileDialog.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/HangDeadline.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Reads one pixel straight from the scan line as a 32-bit word and masks off the top byte, so what
// remains is 0xRRGGBB. The image must therefore be of a 32-bit format, and the point must lie
// inside it, since constScanLine and the index are used as they come.
quint32 Word(const QImage& image, int x, int y) {
    return reinterpret_cast<const quint32*>(image.constScanLine(y))[x] & 0x00FFFFFFu;
}

// Builds an opaque test picture whose channels follow different formulas, wrapped to 0..255. Pixel
// (20, 9) has red 260 & 255 = 4, green 261 & 255 = 5 and blue 180. Because the channels differ, a
// mask made from this picture passes IsGrey only if it really was converted.
QImage Colourful(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 13) & 0xFF, (y * 29) & 0xFF, (x * y) & 0xFF));
    return image;
}

// Compares blue with green and blue with red through Word, stopping at the first pixel that
// differs: 0x646464 passes, 0x0D0000 fails. An image without pixels counts as grey, so callers
// check the size separately.
bool IsGrey(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const quint32 w = Word(image, x, y);
            if ((w & 0xFF) != ((w >> 8) & 0xFF) || (w & 0xFF) != ((w >> 16) & 0xFF)) return false;
        }
    return true;
}

// Gives each test a new designer whose program folder is the test's own folder, with the redraw
// countdown under the test's control. File dialogs are answered from `dialog`, and message boxes
// from the base fixture's `box`.
class ButtonStyleDesignerTest : public TestSupport::QsTest {
protected:
    void SetUp() override {
        QsTest::SetUp();
        Editor::ResetEditorGlobals();
        CoreGraphics::ResetResizeCache();
        // Set before the designer is created, because a new window is expected to have its
        // "buttons" folder under this path already.
        Utils::AppPath = dir();
        designer = std::make_unique<ButtonStyleDesigner>();
        // With the timer stopped, processing events cannot advance the countdown, so tests can
        // assert the exact value that a change left in RedrawCountdown.
        designer->Timer1->stop(); // ticked by hand
        // Uses up the countdown of the new window, so that a test starts with the sample pictures
        // and strips already drawn.
        Draw(*designer);
    }
    void TearDown() override {
        // The window goes first, while the program folder and the test folder it works with are
        // still in place.
        designer.reset();
        Utils::AppPath.clear();
        QsTest::TearDown();
    }

    // Runs the redraw countdown to its end; true when the sample was drawn.
    static bool Draw(ButtonStyleDesigner& d) {
        // A countdown of -1 means that no redraw is pending; called in that state, the loop does
        // not run and the result is false. The limit of ten ticks turns a countdown that does not
        // end into a false result instead of an endless loop.
        bool drew = false;
        for (int i = 0; i < 10 && d.RedrawCountdown > -1; ++i) {
            d.Timer1Timer();
            drew = drew || d.RedrawCountdown == -1;
        }
        return drew;
    }

    // Ends with a separator, because tests append a bare file name and compare the whole string
    // with the designer's Folder.
    QString ButtonsFolder() const { return dir() + QStringLiteral("buttons") + QDir::separator(); }

    // In the colour picker the designer has opened: red 10, green 20, blue 30
    // typed into the colour lab's edits, then OK.
    static void ConfirmLabColour(ButtonStyleDesigner& d) {
        // The picker is found as a child of the designer, so the tool button must have been
        // clicked first. The ASSERT leaves this helper alone; the calling test is marked as failed
        // but runs on.
        auto* picker = d.findChild<Editor::ColorPicker*>();
        ASSERT_NE(picker, nullptr);
        picker->Command1Click(); // the colour lab
        picker->Text1002->setText(QStringLiteral("10"));
        picker->Text1001->setText(QStringLiteral("20"));
        picker->Text1000->setText(QStringLiteral("30"));
        picker->Command3Click(true);
        // Handles what the confirmation has posted before the caller looks at the designer's
        // colours and samples.
        QCoreApplication::processEvents();
    }

    // Holds the answers queued for file dialogs. Declared before the designer, so it is still
    // there when the designer is destroyed.
    Platform::ScriptedFileDialog dialog;
    std::unique_ptr<ButtonStyleDesigner> designer;
};

// The help's section on the designer names only what the designer has: each
// "Menu, Item" in bold is an item of that menu, any other bold name a menu or
// a tool button.
TEST_F(ButtonStyleDesignerTest, HelpNamesTheDesignersOwnMenusAndTools) {
    // Works from the help text towards the window: it cuts out the designer's section, collects
    // the real menu items and tool tips, then looks up each bold name among them. Renaming a menu
    // item or a tool tip that the help mentions makes this test fail until the help is changed as
    // well.
    const QString help = QString::fromUtf8(TestSupport::ReadFile(
        QStringLiteral(QS_TEST_DATA_DIR "/../../resources/help/Quorlin Studio Help.html")));
    const qsizetype from = help.indexOf(QStringLiteral("<a name=\"cstbtn\">"));
    ASSERT_GE(from, 0);
    const QString section = help.mid(from, help.indexOf(QStringLiteral("<h2>"), from + 1) - from);
    // Brings menu captions and help names to one form by dropping the mnemonic "&", the trailing
    // dots and outer blanks: "Save &As..." becomes "Save As". The string is taken by value because
    // remove() changes it.
    const auto plain = [](QString t) { return t.remove(u'&').remove(QStringLiteral("...")).trimmed(); };
    QMap<QString, QStringList> menus;
    for (QAction* a : designer->MainMenu1->actions())
        if (QMenu* m = a->menu())
            for (QAction* item : m->actions()) menus[plain(a->text())] += plain(item->text());
    QStringList tools;
    // Tool buttons are known by their tool tips, taken as they are; a tip containing "&" or "..."
    // would not match a help name, which has passed through `plain`.
    for (QToolButton* t : designer->findChildren<QToolButton*>()) tools += t->toolTip();
    // Names of the main window (where the designer is opened from) that the text also gives.
    const QStringList editor = {"Add New", "Tools, Custom Button Style", "Button Style"};
    // The pattern accepts no "<" inside the bold text, so a bold name with another tag nested in
    // it is not seen by this test.
    static const QRegularExpression bold(QStringLiteral("<b>([^<]*)</b>"));
    int named = 0;
    for (auto it = bold.globalMatch(section); it.hasNext();) {
        // simplified() joins a name that is broken over two lines in the HTML source, so that it
        // compares equal to the caption.
        const QString name = plain(it.next().captured(1).simplified());
        if (editor.contains(name)) continue;
        ++named;
        // "File, Open" splits into two parts and is looked up as item "Open" of menu "File". A
        // menu that does not exist yields an empty list from value(), which fails the check
        // without adding a key to the map.
        const QStringList parts = name.split(QStringLiteral(", "));
        if (parts.size() == 2)
            EXPECT_TRUE(menus.value(parts[0]).contains(parts[1])) << "no menu item " << name.toStdString();
        else
            EXPECT_TRUE(menus.contains(name) || tools.contains(name))
                << "no menu or tool " << name.toStdString();
    }
    // Guards against an empty pass: had the pattern or the section matched nothing, the loop would
    // have checked no name at all.
    EXPECT_GE(named, 5);
}

// Pins the state that the other tests build on, such as the nudge of 14 and -1, size 9 and
// selected frame 1. A changed default has to be followed in the tests that count from it.
TEST_F(ButtonStyleDesignerTest, FreshWindowStartsFromTheDefaults) {
    ButtonStyleDesigner& d = *designer;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Custom Button Style"));
    EXPECT_EQ(d.Client->size(), QSize(521, 389));
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("MyStyle"));
    EXPECT_EQ(d.SelectedFrame, 1);
    EXPECT_EQ(d.NudgeLeft, 14);
    EXPECT_EQ(d.NudgeTop, -1);
    EXPECT_EQ(d.ShadowDepth, 1);
    // The lowest byte of these colours is red, so 65535 (0x00FFFF) is red 255, green 255, blue 0.
    EXPECT_EQ(d.lblButtonShd->Color(), 65535u);
    EXPECT_EQ(d.lblBtn->Color(), 0xFF000008u);
    // The alignment codes do not run in the order of the buttons: ToolButton57 gives 0,
    // ToolButton58 gives 2 and ToolButton59 gives 1. The checked ToolButton58 below belongs to
    // this 2.
    EXPECT_EQ(d.lblBtn->AlignmentCode(), 2);
    EXPECT_TRUE(d.lblBtn->StoredFont().Bold);
    EXPECT_EQ(d.lblBtn->StoredFont().Size, 9);
    EXPECT_EQ(d.cmbTB001->currentText(), QStringLiteral("9"));
    EXPECT_TRUE(d.ToolButton32->isChecked());
    EXPECT_TRUE(d.ToolButton58->isChecked());
    EXPECT_EQ(d.ComboBox3->count(), 15);
    EXPECT_EQ(d.ComboBox3->currentIndex(), 0);
    EXPECT_EQ(d.Modified, 0);
    EXPECT_TRUE(QDir(ButtonsFolder()).exists());
    // The built-in pictures, the masks copied from the first.
    EXPECT_EQ(d.BtnImg01->Picture(),
              QImage(QStringLiteral(":/designer/frame1.png")).convertToFormat(QImage::Format_RGB32));
    // The resource is converted to RGB32 first, because QImage's comparison also takes the pixel
    // format into account.
    EXPECT_EQ(d.BtnImg03->Picture(),
              QImage(QStringLiteral(":/designer/frame3.png")).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(d.MskImg02->Picture(), d.MskImg01->Picture());
    EXPECT_EQ(d.MskImg03->Picture(), d.MskImg01->Picture());
    EXPECT_EQ(d.PhotoBackground.size(), QSize(189, 137));
    // The first countdown drew the sample: normal state shown, strips made.
    EXPECT_EQ(d.Image8->Picture(), d.Samples[3]);
    EXPECT_EQ(d.Image8->geometry(), QRect(26, 54, 140, 32));
    // Three cells of 32 x 32 side by side, one for each button state; the cell of state s starts
    // at x = 32 * s.
    EXPECT_EQ(d.SknImg->Picture().size(), QSize(96, 32));
}

// Follows the sample through enter, press, release and leave, where Samples[3] is the normal
// picture, [4] the highlighted and [5] the pressed one. Enter and leave are sent to the control
// directly, so the place of the real mouse pointer does not matter.
TEST_F(ButtonStyleDesignerTest, SampleFollowsTheMouse) {
    ButtonStyleDesigner& d = *designer;
    d.show();
    auto shows = [&](int index) { return d.Image8->Picture() == d.Samples[size_t(index)]; };
    ASSERT_TRUE(shows(3));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(d.Image8, &enter);
    EXPECT_TRUE(shows(4)) << "enter: highlighted";
    QTest::mousePress(d.Image8, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(shows(5)) << "press: pressed";
    // The release happens over the sample, so it returns to the highlighted picture; the normal
    // one comes back only with the leave event.
    QTest::mouseRelease(d.Image8, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(shows(4)) << "release: highlighted";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(d.Image8, &leave);
    EXPECT_TRUE(shows(3)) << "leave: normal";
    // The three states differ (frames, caption offset).
    EXPECT_NE(d.Samples[3], d.Samples[4]);
    EXPECT_NE(d.Samples[3], d.Samples[5]);
}

// Round trip through a real file: one designer builds and saves a style, a second one opens it,
// and both must then agree in fields, frames, masks, strips and samples. Values are chosen to
// differ from the defaults where possible, so that a field lost on the way shows up.
TEST_F(ButtonStyleDesignerTest, StyleSavedAndReopenedGivesTheSameStripsAndFields) {
    ButtonStyleDesigner& d = *designer;
    // Build a style through the controls.
    d.Edit1->setText(QStringLiteral("Glass Pill"));
    d.ComboBox3->setCurrentIndex(7);
    // Selects row 2; the paste, copy, load and save tools act on the selected row.
    d.BtnImg01Click(2);
    QGuiApplication::clipboard()->setImage(Colourful(32, 32));
    d.ToolButton12->click(); // paste into frame 2
    d.ToolButton2->click();  // and, grey, into mask 2
    d.ToolButton54->click(); // italic on
    d.ToolButton59->click(); // align right
    d.ShadowDepth = 3;
    d.lblButtonShd->SetColor(0x00112233);
    // Runs the pending redraw so that the strips and samples of `d` show the edits; they are
    // compared with those of the second designer at the end.
    Draw(d);
    ASSERT_EQ(d.Modified, 1);

    const QString path = ButtonsFolder() + QStringLiteral("glass");
    dialog.answer(path);
    d.ToolButton14->click(); // no file yet: Save As
    ASSERT_TRUE(QFileInfo::exists(path + QStringLiteral(".qstbtn")))
        << Messages().join(QLatin1Char('|')).toStdString();
    // The name was given without an extension, so ".qstbtn" has been added. FileName holds the
    // bare name and Folder the path with its closing separator.
    EXPECT_EQ(d.FileName, QStringLiteral("glass.qstbtn"));
    EXPECT_EQ(d.Folder, ButtonsFolder());
    EXPECT_EQ(d.Modified, 0);
    EXPECT_EQ(Editor::LastMenuDir, ButtonsFolder());
    EXPECT_EQ(d.lblBtn->Color(), 0xFF000008u);

    // A second designer opens it.
    ButtonStyleDesigner e;
    e.Timer1->stop();
    Draw(e);
    dialog.answer(path + QStringLiteral(".qstbtn"));
    e.ToolButton13->click();
    // Opening leaves the redraw to the countdown, so it is run to its end before the strips and
    // samples are compared.
    Draw(e);
    EXPECT_EQ(e.Edit1->text(), QStringLiteral("Glass Pill"));
    EXPECT_EQ(e.ComboBox3->currentIndex(), 7);
    EXPECT_TRUE(e.lblBtn->StoredFont().Italic);
    EXPECT_TRUE(e.lblBtn->StoredFont().Bold);
    EXPECT_TRUE(e.ToolButton54->isChecked());
    EXPECT_EQ(e.lblBtn->AlignmentCode(), 1);
    EXPECT_TRUE(e.ToolButton59->isChecked());
    EXPECT_EQ(e.lblBtn->Color(), 0xFF000008u);
    EXPECT_EQ(e.ShadowDepth, 3);
    EXPECT_EQ(e.lblButtonShd->Color(), 0x00112233u);
    EXPECT_TRUE(e.ToolButton32->isChecked());
    EXPECT_EQ(e.HasFile, 1);
    EXPECT_EQ(e.Modified, 0);
    EXPECT_EQ(e.SknImg->Picture(), d.SknImg->Picture());
    EXPECT_EQ(e.SknMsk->Picture(), d.SknMsk->Picture());
    // Indices 1 to 3 are the frames and 4 to 6 the masks of the same rows; index 0 is not
    // compared.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(e.FrameImages[size_t(i)]->Picture(), d.FrameImages[size_t(i)]->Picture()) << i;
    for (int s = 0; s < 6; ++s) EXPECT_EQ(e.Samples[size_t(s)], d.Samples[size_t(s)]) << s;
}

// Loads one picture larger than a cell into a frame and one into a mask. Both must come out as 32
// x 32; the frame keeps its colours and the mask must be grey.
TEST_F(ButtonStyleDesignerTest, LoadedPicturesAreFittedAndMasksTurnGrey) {
    ButtonStyleDesigner& d = *designer;
    const QString jpeg = path(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(Colourful(100, 60).save(jpeg, "JPEG"));
    const QString bmp = path(QStringLiteral("art.bmp"));
    ASSERT_TRUE(Colourful(40, 40).save(bmp, "BMP"));
    const struct {
        QString file;
        int row;
        bool mask;
        const char* label;
    } rows[] = {{jpeg, 2, false, "100 x 60 JPEG into frame 2"}, {bmp, 3, true, "colour BMP into mask 3"}};
    for (const auto& row : rows) {
        // Cleared for each row, so that the 1 expected below can come only from this load.
        d.Modified = 0;
        d.BtnImg01Click(row.row);
        const QImage before = d.FrameImages[size_t(row.row)]->Picture();
        dialog.answer(row.file);
        (row.mask ? d.ToolButton9 : d.ToolButton29)->click();
        // The mask of a row lies three places after its frame: frame 2 is index 2, mask 3 is index
        // 3 + 3 = 6.
        const QImage& cell = d.FrameImages[size_t(row.row + (row.mask ? 3 : 0))]->Picture();
        EXPECT_EQ(cell.size(), QSize(32, 32)) << row.label;
        // Checked in both directions: the mask has to be grey, and the frame must not be.
        EXPECT_EQ(IsGrey(cell), row.mask) << row.label;
        // `before` is the picture of the frame, not of the mask, so the comparison makes sense
        // only for a load into a frame.
        if (!row.mask) {
            EXPECT_NE(d.FrameImages[size_t(row.row)]->Picture(), before) << row.label;
        }
        EXPECT_EQ(d.Modified, 1) << row.label;
        // A load does not draw at once but starts the countdown at 2; the stopped timer leaves it
        // there to be read.
        EXPECT_EQ(d.RedrawCountdown, 2) << row.label;
        EXPECT_EQ(d.LastImageDir, QDir::toNativeSeparators(tmp.path())) << row.label;
    }
    EXPECT_TRUE(box.asked.empty()) << Messages().join(QLatin1Char('|')).toStdString();
}

// Feeds the frame loader files that it must turn down, each for a stated reason. For every row the
// frame and Modified stay as they were and exactly one message appears, so a refusal is neither
// silent nor reported twice.
TEST_F(ButtonStyleDesignerTest, UnreadableOrHugePicturesAreRefusedAndChangeNothing) {
    ButtonStyleDesigner& d = *designer;
    const QString garbage = path(QStringLiteral("garbage.bmp"));
    TestSupport::WriteFile(garbage, QByteArray("this is not a picture at all"));
    // A BMP header promising 10000 x 10000 pixels (100 megapixels).
    QByteArray huge = TestSupport::Hex("42 4D 36 00 00 00 00 00 00 00 36 00 00 00 28 00 00 00"
                                       "10 27 00 00 10 27 00 00 01 00 18 00 00 00 00 00 00 00 00 00"
                                       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    // This file ends where its pixel data should begin, yet the expected message is the one on
    // size, not the one on missing data. The stated dimensions therefore have to be judged before
    // any data is read.
    const QString big = path(QStringLiteral("big.bmp"));
    TestSupport::WriteFile(big, huge);
    // Pictures cut short (a 32 x 32 header, seven eighths of the data): the BMP
    // would show leftover memory, the JPEG made-up grey.
    const QString cutBmp = path(QStringLiteral("cut.bmp")), cutJpeg = path(QStringLiteral("cut.jpg")),
                  cutPng = path(QStringLiteral("cut.png"));
    // The three cut files do not share one message: for BMP and JPEG the missing data is reported,
    // while the cut PNG counts as a picture that cannot be read.
    TestSupport::WriteFile(cutBmp, EditorTest::CutPictureFile("BMP"));
    TestSupport::WriteFile(cutJpeg, EditorTest::CutPictureFile("JPG"));
    TestSupport::WriteFile(cutPng, EditorTest::CutPictureFile("PNG"));
    // A named pipe is not read at all (reading one waits for a writer).
    const QString pipePath = path(QStringLiteral("pipe.bmp"));
    // Lives until the end of the test, beyond the loop, so its watcher thread can let go a reader
    // that opens the pipe, and the last check can ask whether one did.
    EditorTest::WatchedPipe pipe(pipePath);
    // Needed for the first row to mean anything: if the pipe had not been created, a missing file
    // could also lead to "cannot be opened".
    ASSERT_TRUE(pipe.Made());
    const struct {
        QString file;
        const char* why;
    } rows[] = {{pipePath, "the file cannot be opened"},
                {garbage, "it is not a picture that can be read"},
                {big, "it has more than 64 megapixels, or as a progressive JPEG needs more memory than that "
                      "to decode"},
                {cutBmp, "its data ends before the whole picture"},
                {cutJpeg, "its data ends before the whole picture"},
                {cutPng, "it is not a picture that can be read"}};
    for (const auto& row : rows) {
        // Cleared for each row, so that the count of one message below belongs to this file alone.
        box.asked.clear();
        const QImage before = d.BtnImg01->Picture();
        d.RedrawCountdown = -1;
        dialog.answer(row.file);
        d.ToolButton29->click();
        EXPECT_EQ(d.BtnImg01->Picture(), before) << row.why;
        EXPECT_EQ(d.Modified, 0) << row.why;
        ASSERT_EQ(box.asked.size(), 1u) << row.why;
        // The reason is only a part of the message, hence contains() rather than a comparison of
        // the whole text.
        EXPECT_TRUE(box.lastText().contains(QString::fromLatin1(row.why))) << box.lastText().toStdString();
    }
    EXPECT_FALSE(pipe.OpenedByReader());
}

// Runs one clipboard through three uses: a mask copied out, a paste refused because there is only
// text, and the button map copied out. The text replaces the copied mask first; otherwise the
// paste would have a picture to take.
TEST_F(ButtonStyleDesignerTest, ClipboardToolsCopyAndPasteOnlyPictures) {
    ButtonStyleDesigner& d = *designer;
    // Copy Mask right after creation: the built-in grey mask of row 1.
    d.BtnImg01Click(1);
    d.ToolButton11->click();
    // DefaultFrames is numbered like the frames and masks, so index 4 is the built-in mask of row
    // 1. The clipboard's picture is converted first, because its format may differ.
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              d.DefaultFrames[4]);
    // Text only on the clipboard: paste does nothing and marks nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("no picture"));
    const QImage before = d.BtnImg01->Picture();
    d.ToolButton12->click();
    EXPECT_EQ(d.BtnImg01->Picture(), before);
    EXPECT_EQ(d.Modified, 0);
    // The button map goes to the clipboard with its message.
    d.ToolButton15->click();
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              QImage(QStringLiteral(":/designer/buttonmap.png")).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(box.lastText(),
              QStringLiteral("The button map, showing the cut points, has been placed in the clipboard."));
}

// Another program's clipboard: it offers a picture as the bytes of a picture
// file, which Qt decodes when asked for the picture itself.
class ForeignPicture : public QMimeData {
public:
    // Keeps the MIME name and the file bytes exactly as given, so the bytes may be those of a
    // damaged file.
    ForeignPicture(const QString& type, const QByteArray& bytes) : type_(type), bytes_(bytes) {}
    // Qt's own picture type is listed too, so hasImage() is true although this object holds no
    // decoded QImage.
    QStringList formats() const override { return {QStringLiteral("application/x-qt-image"), type_}; }

protected:
    // Answers the type's own name with the untouched file bytes and Qt's picture type with
    // whatever QImage makes of them. A reader of the clipboard can thus compare the file itself
    // with the decoded picture. Other types get an empty variant.
    QVariant retrieveData(const QString& mime, QMetaType) const override {
        if (mime == type_) return bytes_;
        if (mime == QLatin1String("application/x-qt-image")) return QImage::fromData(bytes_);
        return {};
    }

private:
    QString type_;
    QByteArray bytes_;
};

// Pastes three cut picture files and one whole BMP. The whole one is the counter-check: it arrives
// by the same ForeignPicture path, so the refusals are due to the cut and not to the way the
// picture is offered.
TEST_F(ButtonStyleDesignerTest, PastedPictureCutShortIsRefusedAndChangesNothing) {
    ButtonStyleDesigner& d = *designer;
    QByteArray whole;
    QBuffer buffer(&whole);
    buffer.open(QIODevice::WriteOnly);
    Colourful(40, 40).save(&buffer, "BMP");
    const struct {
        const char* type;
        QByteArray bytes;
        bool pasted;
    } rows[] = {{"image/bmp", EditorTest::CutPictureFile("BMP"), false},
                {"image/png", EditorTest::CutPictureFile("PNG"), false},
                {"image/jpeg", EditorTest::CutPictureFile("JPG"), false},
                {"image/bmp", whole, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        box.asked.clear();
        // Cleared for each row, so a mark left by one paste cannot hide or fake the result of the
        // next.
        d.Modified = 0;
        d.BtnImg01Click(1);
        const QImage before = d.BtnImg01->Picture();
        // The clipboard takes ownership of the object, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(
            new ForeignPicture(QString::fromLatin1(row.type), row.bytes));
        d.ToolButton12->click();
        if (row.pasted) {
            EXPECT_NE(d.BtnImg01->Picture(), before);
            EXPECT_TRUE(box.asked.empty()) << Messages().join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_EQ(d.BtnImg01->Picture(), before);
            EXPECT_EQ(d.Modified, 0);
            ASSERT_EQ(box.asked.size(), 1u);
            EXPECT_TRUE(
                box.lastText().startsWith(QStringLiteral("The picture on the clipboard was not pasted")))
                << box.lastText().toStdString();
        }
    }
}

// Checks the name a bitmap is written under: a missing extension is added and a wrong one
// replaced, so "pic.png" becomes "pic.bmp". The last part relies on "ok.bmp" having been written
// by the loop.
TEST_F(ButtonStyleDesignerTest, SavedBitmapNamesEndInBmp) {
    ButtonStyleDesigner& d = *designer;
    // The dot in the folder name is deliberate: a search for the extension over the whole path
    // would cut "a.folder/frame" inside the folder's name.
    QDir(tmp.path()).mkdir(QStringLiteral("a.folder"));
    const QString folder = dir() + QStringLiteral("a.folder") + QDir::separator();
    const struct {
        QString chosen, written;
    } rows[] = {{folder + QStringLiteral("frame"), folder + QStringLiteral("frame.bmp")},
                {folder + QStringLiteral("pic.png"), folder + QStringLiteral("pic.bmp")},
                {folder + QStringLiteral("ok.bmp"), folder + QStringLiteral("ok.bmp")}};
    for (const auto& row : rows) {
        dialog.answer(row.chosen);
        d.ToolButton30->click();
        const QImage written(row.written, "BMP");
        EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), d.BtnImg01->Picture())
            << row.written.toStdString();
    }
    // An existing file is replaced only after Yes.
    dialog.answer(folder + QStringLiteral("ok.bmp"));
    box.answer(Utils::mrNo);
    // Row 2 is selected before saving, so an overwrite would put the picture of frame 2 into the
    // file. The final comparison with frame 1 shows that the answer No left the file alone.
    d.BtnImg01Click(2);
    d.ToolButton30->click();
    EXPECT_TRUE(
        box.lastText().startsWith(QStringLiteral("Are you sure you wish to overwrite the existing ")));
    EXPECT_EQ(QImage(folder + QStringLiteral("ok.bmp")).convertToFormat(QImage::Format_RGB32),
              d.BtnImg01->Picture());
}

// The extension is replaced, not appended: "round.txt" becomes "round.qstbtn". The dot in
// "my.styles" must not be taken for the start of an extension.
TEST_F(ButtonStyleDesignerTest, SaveAsKeepsADottedFolderAndFixesTheExtension) {
    ButtonStyleDesigner& d = *designer;
    QDir(tmp.path()).mkdir(QStringLiteral("my.styles"));
    const QString folder = dir() + QStringLiteral("my.styles") + QDir::separator();
    dialog.answer(folder + QStringLiteral("round.txt"));
    d.SaveAs1Click();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("round.qstbtn")));
    EXPECT_EQ(d.FileName, QStringLiteral("round.qstbtn"));
    EXPECT_EQ(d.Folder, folder);
}

TEST_F(ButtonStyleDesignerTest, PhotoToggleHidesTheMaskColumnAndMarksTheStyle) {
    ButtonStyleDesigner& d = *designer;
    // The window has to be shown, since isVisible() is false for the children of a hidden window
    // whatever the toggle does.
    d.show();
    d.ToolButton32->click(); // up
    EXPECT_FALSE(d.MskImg01->isVisible());
    EXPECT_FALSE(d.Label9->isVisible());
    EXPECT_FALSE(d.Shape4->isVisible());
    EXPECT_FALSE(d.ToolButton9->isEnabled());
    // Without the mask column this label moves 40 pixels to the left, from x = 100 to 60; the
    // second click moves it back.
    EXPECT_EQ(d.lblbtn02->x(), 60);
    EXPECT_EQ(d.Modified, 1); // the toggle is stored in the file
    EXPECT_EQ(d.RedrawCountdown, 2);
    d.ToolButton32->click(); // down again
    EXPECT_TRUE(d.MskImg01->isVisible());
    EXPECT_EQ(d.lblbtn02->x(), 100);
}

// Changes the caption's font, alignment, inset and size through the tools, then uses New to show
// that they return to the defaults. The steps build on each other, so their order matters for the
// expected values.
TEST_F(ButtonStyleDesignerTest, TextSettingsChangeTheCaptionCarrier) {
    ButtonStyleDesigner& d = *designer;
    d.ToolButton53->click(); // bold off
    EXPECT_FALSE(d.lblBtn->StoredFont().Bold);
    d.ToolButton57->click();
    EXPECT_EQ(d.lblBtn->AlignmentCode(), 0);
    d.ToolButton5->click(); // nudge left lowers the inset
    d.ToolButton4->click(); // nudge down
    // One click each from the defaults: 14 - 1 = 13 and -1 + 1 = 0.
    EXPECT_EQ(d.NudgeLeft, 13);
    EXPECT_EQ(d.NudgeTop, 0);
    d.N81Click(d.SizeItems[0]); // Format > Size > 8
    EXPECT_EQ(d.lblBtn->StoredFont().Size, 8);
    d.cmbTB001->setCurrentText(QStringLiteral("big"));
    // The handler is called directly after the text is set. One message in total is expected for
    // the two lines.
    d.cmbTB001Change();
    EXPECT_EQ(d.lblBtn->StoredFont().Size, 8) << "a size that is no number changes nothing";
    EXPECT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(d.Modified, 1);
    // New goes back to the defaults after the prompt (No).
    box.answer(Utils::mrNo);
    // The bold, size and nudge changes have set Modified, so New asks before discarding them; the
    // answer therefore has to be queued before this click.
    d.ToolButton16->click();
    EXPECT_TRUE(d.lblBtn->StoredFont().Bold);
    EXPECT_EQ(d.lblBtn->StoredFont().Size, 9);
    EXPECT_EQ(d.lblBtn->AlignmentCode(), 2);
    EXPECT_EQ(d.lblBtn->Color(), 0u) << "New sets black, unlike creation";
    EXPECT_EQ(d.NudgeLeft, 14);
    EXPECT_EQ(d.Modified, 0);
}

// Walks Close through its outcomes: nothing to save, then Cancel, No, Yes with the file dialog
// cancelled, and Yes with a file name. The window may close only when the changes were saved or
// given up on purpose.
TEST_F(ButtonStyleDesignerTest, SavePromptGuardsUnsavedChanges) {
    // A new style saved, then closed: no prompt.
    {
        ButtonStyleDesigner& d = *designer;
        d.show();
        d.ToolButton4->click();
        dialog.answer(ButtonsFolder() + QStringLiteral("a.qstbtn"));
        d.ToolButton14->click();
        // Forgets whatever was asked during the save, so that the check after Close sees only what
        // Close itself asked.
        box.asked.clear();
        d.Command3001->click();
        EXPECT_TRUE(box.asked.empty());
        EXPECT_FALSE(d.isVisible());
    }
    const struct {
        int answer;
        bool saveAsCancelled;
        bool staysOpen;
        const char* label;
    } rows[] = {{Utils::mrCancel, false, true, "Cancel keeps the window"},
                {Utils::mrNo, false, false, "No closes without saving"},
                {Utils::mrYes, true, true, "Yes with a cancelled Save As keeps the changes"},
                {Utils::mrYes, false, false, "Yes saves and closes"}};
    for (const auto& row : rows) {
        // A new designer for each row, because some rows close the window; having no file yet, it
        // is led to Save As when the answer is Yes.
        ButtonStyleDesigner d;
        d.Timer1->stop();
        d.show();
        // One nudge is enough to mark the style as changed, without which Close would not ask.
        d.ToolButton6->click();
        box.asked.clear();
        box.answer(row.answer);
        if (row.answer == Utils::mrYes)
            dialog.answer(row.saveAsCancelled
                              ? std::nullopt
                              : std::optional<QString>(ButtonsFolder() + QStringLiteral("b.qstbtn")));
        d.Command3001->click();
        ASSERT_FALSE(box.asked.empty()) << row.label;
        // The text ends after "to " because this style has no file name yet; with an opened file
        // its name follows.
        EXPECT_EQ(box.asked.front().text, QStringLiteral("Do you want to save the changes you made to "))
            << row.label;
        EXPECT_EQ(d.isVisible(), row.staysOpen) << row.label;
    }
    // Cancel, No and a cancelled dialog write nothing, so this file can only come from the last
    // row.
    EXPECT_TRUE(QFileInfo::exists(ButtonsFolder() + QStringLiteral("b.qstbtn")));
}

// Every change that Save would write marks the style, so Close asks before
// dropping it; Cancel keeps the window and the change.
TEST_F(ButtonStyleDesignerTest, CloseAsksAfterEveryKindOfChange) {
    // Opens the picker with `tool`, confirms the fixed lab colour and deletes the picker. Deleting
    // is harmless when the picker is gone already, as findChild then returns null.
    const auto pickColour = [](ButtonStyleDesigner& d, QToolButton* tool) {
        tool->click();
        ConfirmLabColour(d);
        delete d.findChild<Editor::ColorPicker*>();
    };
    const struct {
        const char* label;
        std::function<void(ButtonStyleDesigner&)> change;
    } rows[] = {
        {"name", [](ButtonStyleDesigner& d) { QTest::keyClicks(d.Edit1, QStringLiteral("X")); }},
        {"animation", [](ButtonStyleDesigner& d) { QTest::keyClick(d.ComboBox3, Qt::Key_Down); }},
        {"photo toggle", [](ButtonStyleDesigner& d) { d.ToolButton32->click(); }},
        {"font colour", [&](ButtonStyleDesigner& d) { pickColour(d, d.ToolButton51); }},
        {"shadow colour", [&](ButtonStyleDesigner& d) { pickColour(d, d.ToolButton61); }},
        {"shadow depth",
         [](ButtonStyleDesigner& d) {
             d.ToolButton62->click();
             auto* depth = d.findChild<Editor::ShadowDepthPicker*>();
             ASSERT_NE(depth, nullptr);
             depth->ApplyDepth(depth->Labels[4]);
             QCoreApplication::processEvents();
             delete d.findChild<Editor::ShadowDepthPicker*>();
         }},
        {"bold", [](ButtonStyleDesigner& d) { d.ToolButton53->click(); }},
        {"nudge", [](ButtonStyleDesigner& d) { d.ToolButton33->click(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        ButtonStyleDesigner d;
        d.Timer1->stop();
        d.show();
        // Makes sure that the 1 after the change is the work of this change, not a leftover of
        // creating or showing the window.
        ASSERT_EQ(d.Modified, 0);
        row.change(d);
        EXPECT_EQ(d.Modified, 1);
        box.asked.clear();
        box.answer(Utils::mrCancel);
        d.Command3001->click();
        ASSERT_EQ(box.asked.size(), 1u);
        EXPECT_EQ(box.asked[0].text, QStringLiteral("Do you want to save the changes you made to "));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.Modified, 1);
    }
}

// Save As adds ".qstbtn" after the dialog, which asked about the name as
// typed: an existing file of the final name is replaced only after its own
// question.
TEST_F(ButtonStyleDesignerTest, SaveAsWithoutExtensionAsksBeforeReplacing) {
    ButtonStyleDesigner& d = *designer;
    const QString victim = ButtonsFolder() + QStringLiteral("victim.qstbtn");
    // No and Cancel must have the same effect: the file keeps its content, and the style stays
    // unnamed and changed. Yes replaces the file and clears the mark.
    for (const int answer : {Utils::mrNo, Utils::mrCancel, Utils::mrYes}) {
        SCOPED_TRACE(answer);
        TestSupport::WriteFile(victim, "keep me");
        // Puts the designer back to an unnamed, changed style for each answer, so that a name or a
        // cleared mark afterwards can only come from this save.
        d.FileName.clear();
        d.Modified = 1;
        box.asked.clear();
        box.answer(answer);
        dialog.answer(ButtonsFolder() + QStringLiteral("victim"));
        d.SaveAs1Click();
        // Compares the whole list of messages, so a second question about the same file would fail
        // here too.
        ASSERT_EQ(Messages(), QStringList({QStringLiteral("File exists, do you wish to overwrite it?")}));
        if (answer == Utils::mrYes) {
            EXPECT_NE(TestSupport::ReadFile(victim), QByteArray("keep me"));
            EXPECT_EQ(d.FileName, QStringLiteral("victim.qstbtn"));
            EXPECT_EQ(d.Modified, 0);
        } else {
            EXPECT_EQ(TestSupport::ReadFile(victim), QByteArray("keep me"));
            EXPECT_TRUE(d.FileName.isEmpty());
            EXPECT_EQ(d.Modified, 1);
        }
    }
}

// A save that does not write the file (a read-only file the author will not
// replace, a full disc) keeps the window open with the change at Close, and
// the style keeps the name of the file it came from.
TEST_F(ButtonStyleDesignerTest, CloseAfterAFailedSaveKeepsTheChanges) {
    const QString opened = ButtonsFolder() + QStringLiteral("opened.qstbtn");
    {
        ButtonStyleDesigner first;
        first.Timer1->stop();
        // Writes a valid style file for the later steps to open; a separate designer does it so
        // that it leaves no state in the one under test.
        ASSERT_EQ(first.SaveButtonFile(QStringLiteral("opened.qstbtn"), ButtonsFolder()), SaveFlow::Result::Saved);
    }
    const QString target = ButtonsFolder() + QStringLiteral("target.qstbtn");
    // Each pass makes two saves fail by the same cause: first Save As to another file, then the
    // save that Close starts into the opened file.
    for (const bool fullDisc : {false, true}) {
        SCOPED_TRACE(fullDisc ? "full disc" : "read-only file");
        // The first pass leaves the target read-only; removing it lets the second pass create it
        // again with normal permissions.
        QFile::remove(target);
        TestSupport::WriteFile(target, "old");
        if (!fullDisc) QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup);
        ButtonStyleDesigner d;
        d.Timer1->stop();
        d.show();
        d.OpenButtonFile(QStringLiteral("opened.qstbtn"), ButtonsFolder());
        ASSERT_EQ(d.HasFile, 1);
        d.ToolButton6->click(); // a nudge: a change
        box.asked.clear();
        box.answer(Utils::mrNo); // read-only: replace it anyway? (unused on a full disc)
        dialog.answer(target);
        {
            // The block limits the full disc to the save itself: the object is destroyed at its
            // end, before the files are read and the next steps prepared.
            std::unique_ptr<TestSupport::FullDisc> full;
            if (fullDisc) full = std::make_unique<TestSupport::FullDisc>(16);
            d.SaveAs1Click();
        }
        EXPECT_EQ(TestSupport::ReadFile(target), QByteArray("old"));
        // The name must not move to the target of the failed save; otherwise a later Save would go
        // to a file that the style was never written to.
        EXPECT_EQ(d.FileName, QStringLiteral("opened.qstbtn"));
        EXPECT_EQ(d.Folder, ButtonsFolder());
        EXPECT_EQ(d.Modified, 1);

        // Close, Yes: the save into the opened file fails the same way.
        QFile::setPermissions(opened, QFile::ReadOwner | QFile::ReadGroup);
        box.asked.clear();
        box.answer(Utils::mrYes); // save the changes?
        // The answers are used in the order they were queued: first the save prompt of Close, then
        // the question about the read-only file.
        box.answer(Utils::mrNo);  // read-only: replace it anyway?
        {
            std::unique_ptr<TestSupport::FullDisc> full;
            if (fullDisc) {
                // Makes the file writable again in this pass, so that the save fails because of
                // the full disc and not because of its permissions.
                QFile::setPermissions(opened, QFile::ReadOwner | QFile::WriteOwner);
                full = std::make_unique<TestSupport::FullDisc>(16);
            }
            d.Command3001->click();
        }
        // Restores write permission before the next pass and before the test folder is cleaned up.
        QFile::setPermissions(opened, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_FALSE(box.asked.empty());
        // Looks at the first message only, because the failed save may add its own after the
        // prompt.
        EXPECT_EQ(box.asked[0].text,
                  QStringLiteral("Do you want to save the changes you made to opened.qstbtn"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.Modified, 1);
        // The file is longer than the 16 given to FullDisc, so it has not been replaced by a piece
        // that ended there.
        EXPECT_TRUE(TestSupport::ReadFile(opened).size() > 16);
    }
}

TEST_F(ButtonStyleDesignerTest, OpeningAForeignFileLeavesTheDesignerAsItWas) {
    ButtonStyleDesigner& d = *designer;
    const QString file = ButtonsFolder() + QStringLiteral("old.qstbtn");
    // The length 11 is passed because the data contains zero bytes; without it QByteArray would
    // stop at the first one. The file carries the right extension, so the refusal has to come from
    // its content.
    TestSupport::WriteFile(file, QByteArray("\x04\x05\x00\x00\x00hello\x00", 11));
    dialog.answer(file);
    d.ToolButton13->click();
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("MyStyle"));
    EXPECT_EQ(d.HasFile, 0);
    EXPECT_TRUE(Messages().contains(
        QStringLiteral("The opened file contained a button style in an unrecognized format.")));
}

// Goes through the designer's three pickers. ColorTarget tells them apart: -2 is the caption
// colour, -3 the shadow colour and -4 the shadow depth.
TEST_F(ButtonStyleDesignerTest, ColourAndDepthPickersApplyToTheDesigner) {
    ButtonStyleDesigner& d = *designer;
    d.show();
    const struct {
        QToolButton* tool;
        qint32 target;
        quint32 colour;
        const char* label;
    } rows[] = {{d.ToolButton51, -2, d.lblBtn->Color(), "Font Color"},
                {d.ToolButton61, -3, d.lblButtonShd->Color(), "Shadow Color"}};
    for (const auto& row : rows) {
        // A value that neither label holds, so the comparison below shows that the click loaded
        // the current colour into PickedColor.
        Editor::PickedColor = 12345;
        row.tool->click();
        EXPECT_EQ(Editor::ColorTarget, row.target) << row.label;
        EXPECT_EQ(Editor::PickedColor, row.colour) << row.label;
        ASSERT_NE(d.findChild<Editor::ColorPicker*>(), nullptr) << row.label;
        // Confirming a colour typed into the red, green and blue edits
        // applies it to the designer and redraws the sample at once.
        const SampleButton::SamplePictures before = d.Samples;
        ConfirmLabColour(d);
        // Red is in the lowest byte: red 10 is 0x0A, green 20 is 0x14 and blue 30 is 0x1E, which
        // gives 0x1E140A.
        const quint32 chosen = 0x001E140A;
        EXPECT_EQ(row.target == -2 ? d.lblBtn->Color() : d.lblButtonShd->Color(), chosen) << row.label;
        EXPECT_NE(d.Samples[3], before[3]) << row.label;
        // The confirmation draws at once and leaves no countdown pending, unlike the depth below,
        // which waits with the countdown at 5.
        EXPECT_EQ(d.RedrawCountdown, -1) << row.label;
        // Removes this picker, so that findChild in the next row cannot return the old one.
        delete d.findChild<Editor::ColorPicker*>();
    }
    d.ToolButton62->click();
    EXPECT_EQ(Editor::ColorTarget, -4);
    auto* depth = d.findChild<Editor::ShadowDepthPicker*>();
    ASSERT_NE(depth, nullptr);
    depth->ApplyDepth(depth->Labels[3]);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.ShadowDepth, 3);
    EXPECT_EQ(d.RedrawCountdown, 5);
    delete d.findChild<Editor::ShadowDepthPicker*>();
    EXPECT_EQ(d.Modified, 1) << "colours and depth from the pickers are changes of the style";
}

// Replaces the global help hook by one that notes the requested topic, so no help window opens.
// "cstbtn" is also the anchor where the test of the help's wording begins.
TEST_F(ButtonStyleDesignerTest, HelpOpensItsTopics) {
    ButtonStyleDesigner& d = *designer;
    QStringList opened;
    Editor::ShowHelpTopic = [&](QWidget*, const QString& page) { opened << page; };
    d.Button1->click();
    d.CreatingButtons1->trigger();
    d.ContentsandIndex1->trigger();
    // The hook refers to the local list `opened`, so it has to be cleared before the test ends.
    Editor::ShowHelpTopic = nullptr;
    EXPECT_EQ(opened,
              (QStringList{QStringLiteral("cstbtn"), QStringLiteral("cstbtn"), QStringLiteral("sorv6vxq")}));
    EXPECT_EQ(d.ContentsandIndex1->shortcut(), QKeySequence(Qt::Key_F1));
}

// ---- Opened from the main window --------------------------------------------

class DesignerFromMainWindowTest : public EditorTest::EditorWindowTest {
protected:
    void TearDown() override {
        // The base fixture closes the main window first; the program path is cleared once the
        // window no longer needs it.
        EditorWindowTest::TearDown();
        Utils::AppPath.clear();
    }

    // Opens the designer through Tools > "Custom Button Style..." and runs
    // `work` on it while it is up; `work` closes it.
    void WithDesigner(const std::function<void(ButtonStyleDesigner&)>& work) {
        // trigger() returns only after the modal designer has closed, so `work` has to run from a
        // timer inside the designer's own event loop. `ran` tells whether it did.
        bool ran = false;
        // The main window lets pending events run before the designer is
        // shown, so wait (briefly) for the modal designer to be up.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* d = qobject_cast<ButtonStyleDesigner*>(QApplication::activeModalWidget());
            // While no designer is up, or another modal window is in front, this tick does nothing
            // and the next one looks again.
            if (!d || ran) return;
            ran = true;
            // Stopped before `work` runs, because `work` may process events and would otherwise be
            // interrupted by further ticks.
            poll.stop();
            d->Timer1->stop();
            while (d->RedrawCountdown > -1) d->Timer1Timer();
            work(*d);
            // Ends the modal loop when `work` has left the designer open, so that trigger() can
            // return.
            if (d->isVisible()) d->reject();
        });
        poll.start();
        // Whatever happens, the designer closes (unsaved changes dropped).
        QTimer::singleShot(TestSupport::kHangMs, [&] {
            // This may fire after the function has returned, so it looks the designer up afresh
            // and must not touch the function's locals. Modified is cleared because reject() could
            // otherwise stop at the save prompt.
            if (auto* d = qobject_cast<ButtonStyleDesigner*>(QApplication::activeModalWidget())) {
                d->Modified = 0;
                d->reject();
            }
        });
        form->AddButtonStyle1->trigger();
        poll.stop();
        ASSERT_TRUE(ran);
    }

    Platform::ScriptedFileDialog dialog;
};

// Draws a checkerboard of 4 x 4 squares: the sum of the two square numbers decides, odd gives `a`
// and even gives `b`. Pixel (0, 0) is `b`, (4, 0) is `a` and (4, 4) is `b` again.
QImage Stripes(int w, int h, QRgb a, QRgb b) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, ((x / 4 + y / 4) & 1) ? a : b);
    return image;
}

// Follows a style from the designer to the menu: saved, listed in the main window, chosen, and
// found again in the pictures of a menu button. A second opening then shows that nothing of the
// first is carried over.
TEST_F(DesignerFromMainWindowTest, SavedStyleJoinsTheListAndRendersTheButtons) {
    form = std::make_unique<MainWindow>();
    ASSERT_TRUE(EditorTest::StartUp(*form, false));
    // Has to come after the window is created and before the designer is opened, so that the style
    // is saved in the test's folder.
    Utils::AppPath = dir(); // the window set its own folder
    const QString buttons = dir() + QStringLiteral("buttons") + QDir::separator();

    // A copy taken out of the designer while it is open, since its controls are not available
    // after it closes.
    QImage savedArt;
    WithDesigner([&](ButtonStyleDesigner& d) {
        d.Edit1->setText(QStringLiteral("Striped"));
        d.ToolButton32->click(); // not a photo style
        // A different pair of colours for each state, so that mixed-up cells of the strip would be
        // noticed.
        const QRgb colours[3][2] = {{qRgb(200, 0, 0), qRgb(0, 0, 200)},
                                    {qRgb(0, 200, 0), qRgb(200, 200, 0)},
                                    {qRgb(0, 200, 200), qRgb(90, 90, 90)}};
        for (int row = 1; row <= 3; ++row) {
            d.BtnImg01Click(row);
            QGuiApplication::clipboard()->setImage(Stripes(32, 32, colours[row - 1][0], colours[row - 1][1]));
            d.ToolButton12->click();
        }
        dialog.answer(buttons + QStringLiteral("striped"));
        d.ToolButton14->click();
        savedArt = d.SknImg->Picture();
    });
    ASSERT_TRUE(QFileInfo::exists(buttons + QStringLiteral("striped.qstbtn")));

    // Listed between "[Style Default]" and "Add New...", with its strips.
    ASSERT_EQ(form->ComboBox2->count(), 3);
    EXPECT_EQ(form->ComboBox2->itemText(1), QStringLiteral("Striped"));
    EXPECT_EQ(form->ComboBox2->itemText(2), QStringLiteral("Add New..."));
    // The position in the list is also the index into CustomButtons: entry 1 of both is the new
    // style.
    EXPECT_EQ(form->CustomButtons[1].Pic.convertToFormat(QImage::Format_RGB32), savedArt);

    // Applied, it renders the menu's buttons from those strips.
    const QImage before = form->Doc.Buttons[1].Pics[0];
    form->ComboBox2->setCurrentIndex(1);
    // Called by hand, because QComboBox does not emit its activated signal when the index is set
    // by code.
    form->ComboBox2Select();
    EXPECT_EQ(form->UsingCustomButtons, 1);
    EXPECT_NE(form->Doc.Buttons[1].Pics[0], before);
    // The corner pixel of each state comes 1:1 from its cell of the strip.
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(form->Doc.Buttons[1].Pics[s].pixel(0, 0) & 0xFFFFFF, savedArt.pixel(32 * s, 0) & 0xFFFFFF)
            << s;

    // A second opening starts from the defaults again.
    WithDesigner([&](ButtonStyleDesigner& d) {
        EXPECT_EQ(d.Edit1->text(), QStringLiteral("MyStyle"));
        // The first opening switched this toggle off; finding it on shows that the setting was not
        // kept.
        EXPECT_TRUE(d.ToolButton32->isChecked());
        EXPECT_EQ(d.BtnImg01->Picture(), d.DefaultFrames[1]);
        EXPECT_EQ(d.FileName, QString());
    });
}

} // namespace
