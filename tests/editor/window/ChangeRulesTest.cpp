// The three rules every path of the editor goes through, each proved by one
// table over its paths: a command that replaces or closes the menu (or the
// designer's style) asks one question, and Cancel, a cancelled Save As or a
// failed save keep the menu and its undo history; every change of a stored
// value is its own undo step; a dialog closed without a change changes
// nothing. Also: a menu whose style, button style or photo is missing says so
// at open and counts as differing from its file, and keys that edit text act
// on the text field that has the focus.
#include "editor/designer/ButtonStyleDesigner.h"
#include "editor/files/ButtonStyleFile.h"
#include "editor/window/MainWindow.h"
#include "menudoc/MenuFile.h"
#include "tests/editor/EditorTestSupport.h"

#include "platform/FileDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <qpa/qwindowsysteminterface.h>

using namespace Editor;
using TestSupport::ReadFile;

namespace {

class ChangeRulesTest : public EditorTest::EditorWindowTest {
protected:
    MainWindow& Start() {
        form = std::make_unique<MainWindow>();
        EXPECT_TRUE(EditorTest::StartUp(*form)) << "start-up did not finish";
        Utils::AppPath = dir();
        box.asked.clear();
        return *form;
    }
    RecordStream::MenuFileFields Fields(const QString& file) {
        RecordStream::MenuFileFields fields;
        EXPECT_TRUE(RecordStream::LoadMenuFile(file, fields, false).ok()) << file.toStdString();
        return fields;
    }
    // The stored values of the menu as a snapshot writes them (no pictures);
    // the window's state, Modified included, stays as it was.
    QByteArray Stored(MainWindow& f) {
        EXPECT_TRUE(f.BinMenuSave(1, false, QStringLiteral("stored.und"), dir(), true, true));
        return ReadFile(path(QStringLiteral("stored.und")));
    }
    // The stored values of a new menu (its window closed again), and a
    // photo file at `photoPath`.
    RecordStream::MenuFileFields NewMenuWithPhotoAt(const QString& photoPath) {
        MainWindow& f = Start();
        EXPECT_TRUE(f.BinMenuSave(1, false, QStringLiteral("base.und"), dir(), true, true));
        form.reset();
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(qRgb(10, 140, 70));
        EXPECT_TRUE(photo.save(photoPath, "BMP"));
        return Fields(path("base.und"));
    }
    static void Type(QWidget* field, const QString& text) {
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    Platform::ScriptedFileDialog dialogs;
};

enum class Answer { Cancel, YesSaveAsCancelled, YesSaveFails, No, YesSaved };

struct AnswerRow {
    const char* label;
    Answer answer;
};
const AnswerRow kAnswers[] = {{"Cancel", Answer::Cancel},
                              {"Yes, Save As cancelled", Answer::YesSaveAsCancelled},
                              {"Yes, the save fails", Answer::YesSaveFails},
                              {"No", Answer::No},
                              {"Yes, saved", Answer::YesSaved}};

bool GoesOn(Answer a) {
    return a == Answer::No || a == Answer::YesSaved;
}

// Every command that replaces or closes the menu, under every answer to the
// save question: it goes on after No and after a save; otherwise the window,
// the typed change, its undo step and Modified stay, and the file is as it
// was.
TEST_F(ChangeRulesTest, EveryCommandThatReplacesOrClosesTheMenuAsksTheOneQuestion) {
    // A menu the replacing commands open.
    const QString others = dir() + "others" + QDir::separator();
    ASSERT_TRUE(QDir().mkpath(others));
    struct Command {
        const char* label;
        bool closes;
        std::function<void(MainWindow&, Platform::ScriptedFileDialog&)> run;
    };
    const Command commands[] = {
        {"File > New", false, [](MainWindow& f, auto&) { f.New1->trigger(); }},
        {"New tool button", false, [](MainWindow& f, auto&) { QTest::mouseClick(f.ToolButton1, Qt::LeftButton); }},
        {"File > Open", false,
         [&](MainWindow& f, auto& d) {
             d.answer(others + "other.qmf");
             f.Open1->trigger();
         }},
        {"Open tool button", false,
         [&](MainWindow& f, auto& d) {
             d.answer(others + "other.qmf");
             QTest::mouseClick(f.ToolButton2, Qt::LeftButton);
         }},
        {"File menu list", false, [](MainWindow& f, auto&) { f.MenuNameItems[0]->trigger(); }},
        {"File > Exit", true, [](MainWindow& f, auto&) { f.Exit1->trigger(); }},
        {"close box", true, [](MainWindow& f, auto&) { f.close(); }},
        {"Alt+F4 (the window manager's close)", true,
         [](MainWindow& f, auto&) {
             QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
                 f.windowHandle());
         }},
    };
    bool otherWritten = false;
    for (const Command& command : commands) {
        for (const AnswerRow& row : kAnswers) {
            SCOPED_TRACE(std::string(command.label) + ", " + row.label);
            // One window serves every row until a command closes it.
            if (!form || !form->isVisible()) {
                form.reset();
                Start();
            }
            MainWindow& f = *form;
            if (!otherWritten) {
                f.Edit1->setText(QStringLiteral("Other"));
                ASSERT_TRUE(f.BinMenuSave(1, false, QStringLiteral("other.qmf"), others, true, true));
                otherWritten = true;
            }
            LastMenuDir = others;
            f.GetMenus();
            // The menu and its file: never saved for a Save As, else in a
            // folder of its own (removed again for a save that fails).
            const QString folder = dir() + "doc" + QDir::separator();
            QDir(folder).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(folder));
            f.Edit1->setText(QStringLiteral("Doc"));
            f.Doc.HasFile = 0;
            f.Doc.FileName = QStringLiteral("New Menu");
            f.Doc.Folder.clear();
            if (row.answer != Answer::YesSaveAsCancelled) {
                f.Doc.FileName = QStringLiteral("doc.qmf");
                f.Doc.Folder = folder;
                ASSERT_TRUE(f.BinMenuSave(1, false, f.Doc.FileName, folder, false, false));
                if (row.answer == Answer::YesSaveFails) QDir(folder).removeRecursively();
            }
            box.asked.clear();
            const QByteArray fileBefore = ReadFile(folder + "doc.qmf");
            Type(f.Edit1, QStringLiteral(" edited"));
            ASSERT_EQ(f.Modified, 1);
            const qint32 depth = f.Doc.UndoDepth;
            const QString name = f.Doc.FileName;

            box.answer(row.answer == Answer::Cancel ? Platform::mrCancel
                       : row.answer == Answer::No   ? Platform::mrNo
                                                    : Platform::mrYes);
            if (row.answer == Answer::YesSaveAsCancelled) dialogs.answer(std::nullopt);
            command.run(f, dialogs);
            dialogs.script.clear();

            ASSERT_FALSE(box.asked.empty());
            EXPECT_EQ(box.asked[0].text, QStringLiteral("Do you want to save the changes you made to ") + name);
            if (GoesOn(row.answer)) {
                if (command.closes)
                    EXPECT_FALSE(f.isVisible());
                else
                    EXPECT_NE(f.Edit1->text(), QStringLiteral("Doc edited"));
            } else {
                EXPECT_TRUE(f.isVisible());
                EXPECT_EQ(f.Edit1->text(), QStringLiteral("Doc edited"));
                EXPECT_EQ(f.Doc.FileName, name);
                EXPECT_EQ(f.Doc.UndoDepth, depth);
                EXPECT_EQ(f.Modified, 1);
            }
            if (row.answer == Answer::YesSaved)
                EXPECT_EQ(Fields(folder + "doc.qmf").Title, QStringLiteral("Doc edited"));
            else
                EXPECT_EQ(ReadFile(folder + "doc.qmf"), fileBefore);
            f.Modified = 0; // the next row, and the fixture's close, start unmodified
        }
    }
}

// New, from the menu or the tool bar, leaves the new menu counted as
// modified even on an unchanged menu (only start-up clears that): closing it
// right away asks the save question.
TEST_F(ChangeRulesTest, NewLeavesTheMenuCountedAsModified) {
    MainWindow& f = Start();
    ASSERT_EQ(f.Modified, 0);
    f.New1->trigger();
    EXPECT_TRUE(box.asked.empty()) << "an unchanged menu is replaced without a question";
    EXPECT_EQ(f.Modified, 1);
    QTest::mouseClick(f.ToolButton1, Qt::LeftButton);
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_TRUE(box.asked[0].text.startsWith(QStringLiteral("Do you want to save the changes")));
    EXPECT_EQ(f.Modified, 1);
    box.answer(Platform::mrNo);
    EXPECT_TRUE(f.close());
    EXPECT_EQ(box.asked.size(), 2u) << "closing asks";
}

// Tab in Menu Text and Description moves the focus, as in every other
// field: no tab character reaches the menu.
TEST_F(ChangeRulesTest, TabInTheMemoFieldsMovesTheFocus) {
    MainWindow& f = Start();
    for (QPlainTextEdit* memo : {f.Memo1, f.Memo2}) {
        SCOPED_TRACE(memo->objectName().toStdString());
        const QString before = memo->toPlainText();
        QTest::keyClick(memo, Qt::Key_Tab);
        EXPECT_EQ(memo->toPlainText(), before);
        EXPECT_FALSE(memo->toPlainText().contains(QLatin1Char('\t')));
        EXPECT_TRUE(memo->tabChangesFocus());
    }
}

// Every control that changes a stored value takes its own undo step, before
// the change: after another change first, Undo gives back exactly the menu
// after that first change, and Redo this control's change.
TEST_F(ChangeRulesTest, EveryStoredValueChangeIsItsOwnUndoStep) {
    MainWindow& f = Start();
    // Two buttons to edit; custom button styles to choose.
    f.ToolButton35Click();
    QDir().mkpath(dir() + "buttons");
    {
        ButtonStyleDesigner d(&f);
        d.Edit1->setText(QStringLiteral("Kept"));
        ASSERT_EQ(d.SaveButtonFile(QStringLiteral("kept.qstbtn"), dir() + "buttons" + QDir::separator()),
                  SaveFlow::Result::Saved);
    }
    f.LoadCustomButtons();
    ASSERT_GE(f.ComboBox2->count(), 3);
    const auto selectButton = [&f](int n) {
        QWidget* b = f.Doc.Buttons[n].ImageControl;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        ASSERT_EQ(f.Doc.Selection, n);
    };
    const struct {
        const char* label;
        std::function<void()> change;
    } rows[] = {
        {"Menu Title", [&] { Type(f.Edit1, QStringLiteral(" and more")); }},
        {"default text", [&] { Type(f.Memo1, QStringLiteral(" More.")); }},
        {"Caption",
         [&] {
             selectButton(2);
             Type(f.Edit2, QStringLiteral("Go"));
         }},
        {"Command",
         [&] {
             selectButton(2);
             Type(f.Edit4, QStringLiteral("setup"));
         }},
        {"Argument",
         [&] {
             selectButton(2);
             Type(f.Edit3, QStringLiteral("-x"));
         }},
        {"Description",
         [&] {
             selectButton(2);
             Type(f.Memo2, QStringLiteral("Starts it."));
         }},
        {"Exit menu box",
         [&] {
             selectButton(2);
             f.CheckBox3->click();
         }},
        {"Minimise box",
         [&] {
             selectButton(2);
             f.CheckBox4->click();
         }},
        {"Maximise box",
         [&] {
             selectButton(2);
             f.CheckBox8->click();
         }},
        {"Animate title", [&] { f.CheckBox7->click(); }},
        {"Disable Menu Sounds", [&] { f.DisableBuiltinSounds1->trigger(); }},
        {"Button Style list",
         [&] {
             const int k = f.ComboBox2->currentIndex() == 1 ? 0 : 1;
             f.ComboBox2->setCurrentIndex(k);
             emit f.ComboBox2->activated(k);
         }},
        {"bold", [&] { QTest::mouseClick(f.ToolButton53, Qt::LeftButton); }},
        {"align right", [&] { QTest::mouseClick(f.ToolButton59, Qt::LeftButton); }},
        {"font size typed", [&] {
             f.cmbTB001->lineEdit()->selectAll();
             Type(f.cmbTB001->lineEdit(), QStringLiteral("13"));
             QTest::keyClick(f.cmbTB001->lineEdit(), Qt::Key_Return);
         }},
        {"Auto Size Menu", [&] { f.CheckBox5->click(); }},
        {"Auto Adjust", [&] { f.CheckBox1->click(); }},
        {"Display Position", [&] { f.PositionOptions[size_t(f.Doc.Placement == 4 ? 3 : 4)]->click(); }},
        {"Menu Style list",
         [&] {
             const int k = f.ComboBox1->currentIndex() == 2 ? 3 : 2;
             f.ComboBox1->setCurrentIndex(k);
             emit f.ComboBox1->activated(k);
         }},
        {"Add New Button", [&] { QTest::mouseClick(f.ToolButton35, Qt::LeftButton); }},
    };
    int preset = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        f.FlushRedraw();
        // Another change first: a preset colour, clicked.
        ColorPanel* presets[2] = {f.Panel7, f.Panel8};
        ColorPanel* p = presets[preset++ % 2];
        QTest::mouseClick(p, Qt::LeftButton, {}, p->rect().center());
        const QByteArray first = Stored(f);
        const qint32 depth = f.Doc.UndoDepth;
        row.change();
        f.FlushRedraw();
        const QByteArray second = Stored(f);
        ASSERT_NE(second, first) << "the change changed nothing";
        EXPECT_EQ(f.Doc.UndoDepth, std::min(depth + 1, 30)) << "one undo step (30 kept)";
        f.Undo1->trigger();
        EXPECT_TRUE(Stored(f) == first) << "Undo gives the menu after the first change";
        f.Redo1->trigger();
        EXPECT_TRUE(Stored(f) == second) << "Redo gives this change";
        f.Edit1->clearFocus();
    }
}

// Typing in one field is one step, and Undo while the field still has the
// focus takes back exactly that typing.
TEST_F(ChangeRulesTest, TypingInOneFieldIsOneStep) {
    MainWindow& f = Start();
    QTest::mouseClick(f.ToolButton53, Qt::LeftButton); // a step before the typing
    const QString before = f.Edit1->text();
    const qint32 depth = f.Doc.UndoDepth;
    Type(f.Edit1, QStringLiteral(" typed"));
    EXPECT_EQ(f.Doc.UndoDepth, depth + 1);
    QTest::mouseClick(f.ToolButton9, Qt::LeftButton); // Undo, the focus still in the field
    EXPECT_EQ(f.Edit1->text(), before);
    EXPECT_EQ(f.Doc.UndoDepth, depth);
    // Leaving the field and coming back starts a new step.
    Type(f.Edit1, QStringLiteral("A"));
    f.Memo1->setFocus();
    Type(f.Edit1, QStringLiteral("B"));
    EXPECT_EQ(f.Doc.UndoDepth, depth + 2);
}

// A change refused as too large for the player takes back that change only:
// typing in another field that fits, not yet rendered, stays.
TEST_F(ChangeRulesTest, ARefusedChangeKeepsUnrelatedTypingThatFits) {
    MainWindow& f = Start();
    Type(f.Edit1, QStringLiteral(" kept"));
    const QString title = f.Edit1->text();
    f.lblMenuTextClick();
    const qint32 size = f.lblAcc->StoredFont().Size;
    f.cmbTB001->lineEdit()->setText(QStringLiteral("900"));
    QTest::keyClick(f.cmbTB001->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Messages().filter(QStringLiteral("This change would make the menu larger")).size(), 1)
        << Messages().join('\n').toStdString();
    EXPECT_EQ(f.lblAcc->StoredFont().Size, size);
    EXPECT_EQ(f.Edit1->text(), title);
    EXPECT_EQ(f.StoredTitle, title);
    f.Modified = 0;
}

// Dialogs opened from the editor and closed or cancelled without a change:
// the menu saves byte for byte as before and Modified stays.
TEST_F(ChangeRulesTest, DialogsClosedWithoutAChangeChangeNothing) {
    MainWindow& f = Start();
    const struct {
        const char* label;
        std::function<void()> open;
    } rows[] = {
        {"Custom Button Style (Tools)",
         [&] {
             Editor::ShowButtonDesigner = [](MainWindow&, const QString&) {};
             f.AddButtonStyle1->trigger();
         }},
        {"Add New... of the Button Style list",
         [&] {
             Editor::ShowButtonDesigner = [](MainWindow&, const QString&) {};
             const int k = f.ComboBox2->count() - 1;
             f.ComboBox2->setCurrentIndex(k);
             emit f.ComboBox2->activated(k);
         }},
        {"Copy Button Style, cancelled",
         [&] {
             EditorTest::WhileCopyDialogShows([](CopyButtonStyleDialog& d) {
                 QTest::mouseClick(d.Command3001, Qt::LeftButton);
             });
             f.CopyButtonStyle1->trigger();
         }},
        {"Open Photo, cancelled",
         [&] {
             dialogs.answer(std::nullopt);
             QTest::mouseClick(f.Button1, Qt::LeftButton);
         }},
        {"Open Photo, a cut file",
         [&] {
             TestSupport::WriteFile(path("cut.bmp"), EditorTest::CutPictureFile("BMP"));
             dialogs.answer(path("cut.bmp"));
             QTest::mouseClick(f.Button1, Qt::LeftButton);
         }},
        {"Copy Button Style, OK, then the photo it needs cancelled",
         [&] {
             EditorTest::WhileCopyDialogShows(
                 [](CopyButtonStyleDialog& d) { QTest::mouseClick(d.Command3000, Qt::LeftButton); });
             dialogs.answer(std::nullopt);
             f.CopyButtonStyle1->trigger();
         }},
        {"Open, cancelled", [&] { f.Open1->trigger(); }},
        {"Save As, cancelled", [&] { f.SaveAs1->trigger(); }},
    };
    for (const bool modified : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.label) + (modified ? ", modified" : ", unmodified"));
            if (modified) Type(f.Edit1, QStringLiteral("x"));
            f.FlushRedraw();
            const QByteArray before = Stored(f);
            const quint8 wasModified = f.Modified;
            const qint32 depth = f.Doc.UndoDepth;
            row.open();
            Editor::ShowButtonDesigner = nullptr;
            EXPECT_TRUE(Stored(f) == before);
            EXPECT_EQ(f.Modified, wasModified);
            EXPECT_EQ(f.Doc.UndoDepth, depth);
            dialogs.script.clear();
        }
    }
}

// A menu whose style file, button style or photo is not found here: one
// message names each, and the menu counts as differing from its file, so
// closing asks.
TEST_F(ChangeRulesTest, OpeningAMenuWithMissingPartsNamesThemAndCountsAsChanged) {
    MainWindow& f = Start();
    ASSERT_TRUE(f.BinMenuSave(1, false, QStringLiteral("base.und"), dir(), true, true));
    const QString gonePhoto = path("moved away.bmp");
    const QString goneButtons = path("gone.qstbtn");
    const int photoId = Styles::IdOfPosition(f.StyleIdToIndex, 12); // "MyPhoto Sharp"
    const struct {
        const char* label;
        int styleId;
        QString buttonStyle, photo;
        QStringList named;
    } rows[] = {
        {"style file", 19, RecordStream::DefaultButtonStyle, QString(), {"style number 19"}},
        {"button style", 5, goneButtons, QString(), {goneButtons}},
        {"photo", photoId, RecordStream::DefaultButtonStyle, gonePhoto, {gonePhoto}},
        {"button style and photo", photoId, goneButtons, gonePhoto, {goneButtons, gonePhoto}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        RecordStream::MenuFileFields fields = Fields(path("base.und"));
        fields.StyleId = row.styleId;
        fields.ButtonStyle = row.buttonStyle;
        fields.PhotoPath = row.photo;
        ASSERT_TRUE(RecordStream::SaveMenuFile(path("missing.qmf"), fields, true));
        box.asked.clear();
        dialogs.answer(std::nullopt); // the photo asked for again: cancelled
        ASSERT_TRUE(f.BinMenuOpen(QStringLiteral("missing.qmf"), dir(), false));
        dialogs.script.clear();
        ASSERT_EQ(box.asked.size(), 1u) << Messages().join('\n').toStdString();
        for (const QString& part : row.named)
            EXPECT_TRUE(box.asked[0].text.contains(part)) << part.toStdString();
        EXPECT_EQ(f.Modified, 1);
        box.asked.clear();
        box.answer(Platform::mrCancel);
        EXPECT_FALSE(f.close());
        ASSERT_EQ(box.asked.size(), 1u);
        EXPECT_TRUE(box.asked[0].text.startsWith(QStringLiteral("Do you want to save the changes")));
    }
    f.Modified = 0;
}

// Every replace of the photo whose file has moved since it was read: the
// new one refused (cut, not found) or taken and then undone. The menu keeps
// the photo it showed: after a change and a render, the saved file is the
// one saved before the attempt, pixels included.
TEST_F(ChangeRulesTest, ReplacingThePhotoWhoseFileIsGoneKeepsIt) {
    const struct {
        const char* label;
        QString chosen;
        bool undo; // the replacement is taken, then undone
    } rows[] = {
        {"cut JPEG", path("cut.jpg"), false},
        {"cut BMP", path("cut.bmp"), false},
        {"not found", path("nowhere.bmp"), false},
        {"taken, then undone", path("other.bmp"), true},
    };
    TestSupport::WriteFile(path("cut.jpg"), EditorTest::CutPictureFile("JPG"));
    TestSupport::WriteFile(path("cut.bmp"), EditorTest::CutPictureFile("BMP"));
    QImage other(40, 30, QImage::Format_RGB32);
    other.fill(qRgb(200, 20, 20));
    ASSERT_TRUE(other.save(path("other.bmp"), "BMP"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        MainWindow& f = Start();
        QImage photo(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) photo.setPixel(x, y, qRgb(x * 4, y * 5, 90));
        ASSERT_TRUE(photo.save(path("photo.bmp"), "BMP"));
        dialogs.answer(path("photo.bmp"));
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        ASSERT_EQ(f.Doc.PhotoPath, path("photo.bmp"));
        f.Edit1->setText(QStringLiteral("Photo Menu"));
        f.FlushRedraw();
        ASSERT_TRUE(f.BinMenuSave(1, false, QStringLiteral("before.qmf"), dir(), false, false));
        const QByteArray before = ReadFile(path("before.qmf"));
        ASSERT_TRUE(QFile::rename(path("photo.bmp"), path("moved.bmp")));

        box.asked.clear();
        dialogs.answer(row.chosen);
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        if (row.undo) {
            ASSERT_EQ(f.Doc.PhotoPath, row.chosen);
            f.Undo1->trigger();
        } else {
            ASSERT_EQ(box.asked.size(), 1u);
            EXPECT_TRUE(box.asked[0].text.contains(row.chosen)) << box.asked[0].text.toStdString();
        }
        // The next change renders the menu again; taken back, it is as before.
        Type(f.Edit1, QStringLiteral("x"));
        f.FlushRedraw();
        Type(f.Edit1, QStringLiteral("\b"));
        f.FlushRedraw();
        EXPECT_FALSE(f.PhotoBitmap.isNull());
        ASSERT_TRUE(f.BinMenuSave(1, false, QStringLiteral("after.qmf"), dir(), false, false));
        EXPECT_TRUE(ReadFile(path("after.qmf")) == before);
        f.Modified = 0;
        form.reset();
        QFile::remove(path("moved.bmp"));
    }
}

// Every way of opening a menu, for a menu whole and for one whose style,
// button style or photo is missing: the same messages and the same
// "differs from its file" state, and closing asks exactly when it differs.
TEST_F(ChangeRulesTest, EveryWayOfOpeningAMenuGivesTheSameMessagesAndState) {
    const RecordStream::MenuFileFields base = NewMenuWithPhotoAt(path("here.bmp"));
    const int photoId = 10; // "MyPhoto Sharp"
    const struct {
        const char* label;
        int styleId;
        QString buttonStyle, photo;
        bool whole;
    } cases[] = {
        {"whole", 5, RecordStream::DefaultButtonStyle, QString(), true},
        {"whole photo menu", photoId, RecordStream::DefaultButtonStyle, path("here.bmp"), true},
        {"style missing", 19, RecordStream::DefaultButtonStyle, QString(), false},
        {"button style missing", 5, path("gone.qstbtn"), QString(), false},
        {"photo missing", photoId, RecordStream::DefaultButtonStyle, path("moved away.bmp"), false},
    };
    const QString file = path("menu.qmf");
    const struct {
        const char* label;
        std::function<MainWindow&()> open;
    } ways[] = {
        {"command line",
         [&]() -> MainWindow& {
             form = std::make_unique<MainWindow>(file);
             EXPECT_TRUE(EditorTest::StartUp(*form));
             return *form;
         }},
        {"File > Open",
         [&]() -> MainWindow& {
             MainWindow& f = Start();
             dialogs.script.push_front(file); // before the photo's answer
             f.Open1->trigger();
             return f;
         }},
        {"the File list",
         [&]() -> MainWindow& {
             MainWindow& f = Start();
             Editor::LastMenuDir = dir();
             f.GetMenus();
             QAction* item = f.MenuNameItems[0];
             EXPECT_EQ(item->text(), QStringLiteral("menu.qmf"));
             item->trigger();
             return f;
         }},
    };
    for (const auto& c : cases) {
        RecordStream::MenuFileFields fields = base;
        fields.StyleId = c.styleId;
        fields.ButtonStyle = c.buttonStyle;
        fields.PhotoPath = c.photo;
        ASSERT_TRUE(RecordStream::SaveMenuFile(file, fields, true));
        QStringList firstMessages;
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(c.label) + ", " + way.label);
            box.asked.clear();
            dialogs.answer(std::nullopt); // a photo asked for again: cancelled
            MainWindow& f = way.open();
            dialogs.script.clear();
            QStringList messages = Messages();
            messages.removeAll(QStringLiteral("Menu Loaded."));
            if (&way == &ways[0])
                firstMessages = messages;
            else
                EXPECT_EQ(messages, firstMessages);
            EXPECT_EQ(messages.isEmpty(), c.whole) << messages.join('\n').toStdString();
            EXPECT_EQ(f.Doc.FileName, QStringLiteral("menu.qmf"));
            EXPECT_EQ(f.Modified, c.whole ? 0 : 1);
            box.asked.clear();
            box.answer(Platform::mrCancel);
            EXPECT_EQ(f.close(), c.whole);
            EXPECT_EQ(box.asked.size(), c.whole ? 0u : 1u);
            f.Modified = 0;
            form.reset();
        }
    }
}

// A photo that has moved, picked again at its new place while the menu
// opens, is the menu's photo from then on: the menu differs from its file,
// and the save stores the new place.
TEST_F(ChangeRulesTest, APhotoPickedAgainAtItsNewPlaceIsStored) {
    const RecordStream::MenuFileFields base = NewMenuWithPhotoAt(path("new place.bmp"));
    RecordStream::MenuFileFields fields = base;
    fields.StyleId = 10;
    fields.PhotoPath = path("old place.bmp");
    ASSERT_TRUE(RecordStream::SaveMenuFile(path("menu.qmf"), fields, true));
    dialogs.answer(path("new place.bmp"));
    form = std::make_unique<MainWindow>(path("menu.qmf"));
    ASSERT_TRUE(EditorTest::StartUp(*form));
    MainWindow& f = *form;
    EXPECT_EQ(f.Doc.PhotoPath, path("new place.bmp"));
    EXPECT_EQ(f.Modified, 1);
    f.SaveMenu();
    EXPECT_EQ(Fields(path("menu.qmf")).PhotoPath, path("new place.bmp"));
    EXPECT_EQ(f.Modified, 0);
}

// An open that fails part way (here the memory runs out while the photo is
// asked for again) leaves the menu the author had, its name, marks, photo
// and undo history, and says which file failed and why; by every way of
// opening that has a menu before it.
TEST_F(ChangeRulesTest, AFailedOpenLeavesTheMenuAsItWas) {
    // Installed for the open only; the scripted dialog is put back after it.
    struct OutOfMemory : Platform::FileDialog {
        explicit OutOfMemory(Platform::FileDialog& after) : after_(after) { Platform::setFileDialog(this); }
        ~OutOfMemory() override { Platform::setFileDialog(&after_); }
        Platform::FileDialog& after_;
        std::optional<QString> show(QWidget*, const Platform::FileDialogRequest& request) override {
            if (request.title == QStringLiteral("Open Photo...")) throw std::bad_alloc();
            return path;
        }
        QString path;
    };
    const struct {
        const char* label;
        std::function<void(MainWindow&)> open;
    } ways[] = {
        {"File > Open", [](MainWindow& f) { f.Open1->trigger(); }},
        {"the File list",
         [](MainWindow& f) {
             f.GetMenus();
             f.MenuNameItems[0]->trigger();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.label);
        MainWindow& f = Start();
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(qRgb(200, 100, 30));
        ASSERT_TRUE(photo.save(path("mine.bmp"), "BMP"));
        dialogs.answer(path("mine.bmp"));
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        dialogs.answer(path("a mine.qmf"));
        ASSERT_EQ(f.SaveMenuAs(), MainWindow::SaveResult::Saved);
        QFile::remove(path("mine.bmp")); // the photo is in memory only
        Type(f.Edit1, QStringLiteral(" typed"));
        f.FlushRedraw();
        const QByteArray stored = Stored(f);
        const qint32 depth = f.Doc.UndoDepth;
        const QString title = f.windowTitle();

        RecordStream::MenuFileFields other = Fields(path("a mine.qmf"));
        other.PhotoPath = path("gone.bmp");
        ASSERT_TRUE(RecordStream::SaveMenuFile(path("b other.qmf"), other, true));
        box.asked.clear();
        box.answer(Platform::mrNo); // the unsaved typing: not saved
        {
            OutOfMemory dialog(dialogs);
            dialog.path = path("b other.qmf");
            Editor::LastMenuDir = dir();
            // The File list offers "b other.qmf" first once "a mine.qmf" is gone from it.
            QFile::rename(path("a mine.qmf"), path("z mine.qmf"));
            way.open(f);
            QFile::rename(path("z mine.qmf"), path("a mine.qmf"));
        }
        ASSERT_FALSE(box.asked.empty());
        const QString last = box.asked.back().text;
        EXPECT_TRUE(last.contains(QDir::toNativeSeparators(path("b other.qmf")))) << last.toStdString();
        EXPECT_TRUE(last.contains(QStringLiteral("not enough memory"))) << last.toStdString();
        EXPECT_TRUE(Stored(f) == stored);
        EXPECT_EQ(f.Doc.FileName, QStringLiteral("a mine.qmf"));
        EXPECT_EQ(f.windowTitle(), title);
        EXPECT_EQ(f.Modified, 1);
        EXPECT_EQ(f.Doc.UndoDepth, depth);
        EXPECT_EQ(f.PhotoBitmap.pixel(0, 0), qRgb(200, 100, 30));
        f.Modified = 0;
        form.reset();
    }
}

// Keys that edit text act on the focused text field, not on the window's
// commands: Ctrl+Delete in Caption deletes a word, not the button; Ctrl+A
// selects, Ctrl+Z undoes the typing in the field.
TEST_F(ChangeRulesTest, KeysThatEditTextActOnTheFocusedField) {
    MainWindow& f = Start();
    f.ToolButton35Click();
    QWidget* b = f.Doc.Buttons[2].ImageControl;
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    ASSERT_EQ(f.Doc.Selection, 2);
    const struct {
        const char* label;
        QWidget* field;
        QKeySequence keys;
    } rows[] = {
        {"Ctrl+Delete in Caption", f.Edit2, QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {"Delete in Caption", f.Edit2, QKeySequence(Qt::Key_Delete)},
        {"Ctrl+Backspace in Command", f.Edit4, QKeySequence(Qt::CTRL | Qt::Key_Backspace)},
        {"Ctrl+A in the title", f.Edit1, QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"Ctrl+Z in Argument", f.Edit3, QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"Ctrl+Y in Caption", f.Edit2, QKeySequence(Qt::CTRL | Qt::Key_Y)},
        {"Ctrl+Delete in the description", f.Memo2, QKeySequence(Qt::CTRL | Qt::Key_Delete)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        auto* line = qobject_cast<QLineEdit*>(row.field);
        row.field->setFocus();
        if (line) {
            line->setText(QStringLiteral("one two"));
            line->setCursorPosition(0);
        } else {
            Type(row.field, QStringLiteral("one two"));
        }
        const int buttons = f.Doc.ButtonCount;
        const QString file = f.Doc.FileName;
        const int dialogsAsked = int(dialogs.asked.size());
        QTest::keySequence(row.field, row.keys);
        EXPECT_EQ(f.Doc.ButtonCount, buttons) << "a button was deleted";
        EXPECT_EQ(int(dialogs.asked.size()), dialogsAsked) << "Save As opened";
        EXPECT_EQ(f.Doc.FileName, file);
        if (row.keys == QKeySequence(Qt::CTRL | Qt::Key_A)) {
            EXPECT_EQ(line->selectedText(), line->text());
        }
        if (row.keys == QKeySequence(Qt::CTRL | Qt::Key_Delete) && line) {
            EXPECT_EQ(line->text().trimmed(), QStringLiteral("two"));
        }
    }
    f.Modified = 0;
}

// ---- The designer ------------------------------------------------------------------

class DesignerRulesTest : public TestSupport::QsTest {
protected:
    void SetUp() override {
        QsTest::SetUp();
        Editor::ResetEditorGlobals();
        Utils::AppPath = dir();
    }
    void TearDown() override {
        Utils::AppPath.clear();
        QsTest::TearDown();
    }
    QString Buttons() const { return dir() + QStringLiteral("buttons") + QDir::separator(); }
    Platform::ScriptedFileDialog dialogs;
};

// The designer's New, Open, Close Menu, Exit and close box under every answer:
// the same rule as the main window's. A style saved with Save As is saved to
// that name by the question's Yes, without asking for a name again.
TEST_F(DesignerRulesTest, EveryCommandThatReplacesOrClosesTheStyleAsksTheOneQuestion) {
    const struct {
        const char* label;
        bool closes;
        std::function<void(ButtonStyleDesigner&)> run;
    } commands[] = {
        {"New tool button", false, [](ButtonStyleDesigner& d) { d.ToolButton16->click(); }},
        {"File > New Menu", false, [](ButtonStyleDesigner& d) { d.NewMenu1->trigger(); }},
        {"File > Open Menu", false, [](ButtonStyleDesigner& d) { d.OpenMenu1->trigger(); }},
        {"File > Close Menu", false, [](ButtonStyleDesigner& d) { d.CloseMenu1->trigger(); }},
        {"File > Exit", true, [](ButtonStyleDesigner& d) { d.Exit1->trigger(); }},
        {"close box", true, [](ButtonStyleDesigner& d) { d.close(); }},
    };
    for (const auto& command : commands) {
        for (const AnswerRow& row : kAnswers) {
            SCOPED_TRACE(std::string(command.label) + ", " + row.label);
            ButtonStyleDesigner d;
            d.Timer1->stop();
            d.show();
            const QString file = Buttons() + "mine.qstbtn";
            QFile::remove(file);
            if (row.answer != Answer::YesSaveAsCancelled) {
                dialogs.answer(file);
                ASSERT_EQ(d.SaveAs1Click(), SaveFlow::Result::Saved);
                if (row.answer == Answer::YesSaveFails) {
                    // A folder has taken the file's name: the write fails.
                    QFile::remove(file);
                    ASSERT_TRUE(QDir().mkpath(file));
                }
            }
            const QByteArray fileBefore = ReadFile(file);
            d.Edit1->setFocus();
            QTest::keyClicks(d.Edit1, QStringLiteral(" edited"));
            ASSERT_EQ(d.Modified, 1);
            const QString name = d.Edit1->text();
            box.asked.clear();
            dialogs.asked.clear();
            box.answer(row.answer == Answer::Cancel ? Platform::mrCancel
                       : row.answer == Answer::No   ? Platform::mrNo
                                                    : Platform::mrYes);
            command.run(d); // Open's own dialog, and a Save As, are cancelled
            ASSERT_FALSE(box.asked.empty());
            EXPECT_TRUE(box.asked[0].text.startsWith(QStringLiteral("Do you want to save the changes")));
            // Yes on a style with a name never asks for a name again.
            const bool saveAsShown = !dialogs.asked.empty() && dialogs.asked[0].title == "Save Button File...";
            EXPECT_EQ(saveAsShown, row.answer == Answer::YesSaveAsCancelled);
            if (GoesOn(row.answer)) {
                if (command.closes) {
                    EXPECT_FALSE(d.isVisible());
                }
            } else {
                EXPECT_TRUE(d.isVisible());
                EXPECT_EQ(d.Edit1->text(), name);
                EXPECT_EQ(d.Modified, 1);
            }
            if (row.answer == Answer::YesSaved)
                EXPECT_NE(ReadFile(file), fileBefore);
            else
                EXPECT_EQ(ReadFile(file), fileBefore);
            QDir(file).removeRecursively();
            d.Modified = 0;
            dialogs.script.clear();
        }
    }
}

// What the designer saves is what the author sees: a size typed and not
// confirmed is applied before the save question and the save, sizes outside
// the text bar's limits are refused, and a name Windows-1252 cannot hold is
// named before anything is written.
TEST_F(DesignerRulesTest, SavingWritesWhatTheAuthorSees) {
    ButtonStyleDesigner d;
    d.Timer1->stop();
    d.show();
    // A typed size: the close asks, and Yes saves it.
    d.cmbTB001->lineEdit()->selectAll();
    d.cmbTB001->setFocus();
    QTest::keyClicks(d.cmbTB001->lineEdit(), QStringLiteral("31"));
    dialogs.answer(Buttons() + "sized.qstbtn");
    box.answer(Platform::mrYes);
    d.close();
    ASSERT_FALSE(box.asked.empty());
    EXPECT_TRUE(box.asked[0].text.startsWith(QStringLiteral("Do you want to save the changes")));
    ButtonStyleFile::ButtonStyle read;
    ASSERT_EQ(ButtonStyleFile::ReadButtonStyle(Buttons() + "sized.qstbtn", read), ButtonStyleFile::ReadStatus::Read);
    EXPECT_EQ(read.Font.Size, 31);

    // Sizes the text bar refuses.
    ButtonStyleDesigner e;
    e.Timer1->stop();
    for (const char* typed : {"0", "-5", "30000", "ten"}) {
        SCOPED_TRACE(typed);
        const qint32 size = e.lblBtn->StoredFont().Size;
        e.cmbTB001->setEditText(QString::fromLatin1(typed));
        e.cmbTB001Change();
        EXPECT_EQ(e.lblBtn->StoredFont().Size, size);
        EXPECT_EQ(e.cmbTB001->currentText(), QString::number(size));
    }

    // A name the file cannot hold: warned first; Cancel writes nothing.
    box.asked.clear();
    e.Edit1->setText(QStringLiteral("Кнопка"));
    box.answer(Platform::mrCancel);
    EXPECT_EQ(e.SaveButtonFile(QStringLiteral("named.qstbtn"), Buttons()), SaveFlow::Result::Cancelled);
    ASSERT_FALSE(box.asked.empty());
    EXPECT_TRUE(box.asked[0].text.contains(QStringLiteral("the button style's name")));
    EXPECT_FALSE(QFileInfo::exists(Buttons() + "named.qstbtn"));
    e.Modified = 0;
}

} // namespace

// The designer's Open Image for a frame and for a mask, cancelled or given a
// picture it refuses (cut, not found): the style saves byte for byte as
// before and is not marked as changed.
TEST_F(DesignerRulesTest, OpenImageCancelledOrRefusedChangesNothing) {
    TestSupport::WriteFile(path("cut.jpg"), EditorTest::CutPictureFile("JPG"));
    const struct {
        const char* label;
        std::optional<QString> chosen;
    } rows[] = {
        {"cancelled", std::nullopt},
        {"cut JPEG", path("cut.jpg")},
        {"not found", path("nowhere.bmp")},
    };
    ButtonStyleDesigner d;
    d.Timer1->stop();
    d.show();
    const QString file = Buttons() + "mine.qstbtn";
    dialogs.answer(file);
    ASSERT_EQ(d.SaveAs1Click(), SaveFlow::Result::Saved);
    const QByteArray before = ReadFile(file);
    for (QToolButton* command : {d.ToolButton29, d.ToolButton9}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.label) + ", " + command->objectName().toStdString());
            dialogs.answer(row.chosen);
            command->click();
            EXPECT_EQ(d.Modified, 0);
            ASSERT_EQ(d.SaveButtonFile(d.FileName, d.Folder), SaveFlow::Result::Saved);
            EXPECT_TRUE(ReadFile(file) == before);
            dialogs.script.clear();
        }
    }
}
