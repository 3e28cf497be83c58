// Saving and opening menus in the editor, and the document commands: the
// structure of a saved file with and without pictures (walked byte by byte
// against the stored layout), the version 8 read, the stored shortcut kept on
// reading and recomputed on saving, the style id mapping, the style file
// import (right and wrong signature, full list), the Save As name rules and
// its overwrite question, the menu list, the save question of New and Open,
// the start-up with a saved file, and the mends: a pending countdown is
// rendered before a save, an autorun build or a close; "Menu Loaded." only
// after a successful open; no flag left set after a failed photo or an error.
// Commands are driven through their menu items and tool buttons; dialogs and
// message boxes are scripted.
#include "editor/designer/ButtonStyleDesigner.h"
#include "editor/files/ButtonStyleFile.h"
#include "editor/dialogs/AnimationPreview.h"
#include "editor/dialogs/AutorunWizard.h"
#include "editor/dialogs/ShadowDepthPicker.h"
#include "editor/dialogs/StatusToast.h"
#include "editor/render/CoreGraphics.h"
#include "editor/render/SkinText.h"
#include "editor/window/MainWindow.h"
#include "menudoc/BmpArray.h"
#include "menudoc/MenuFile.h"
#include "menudoc/PictureRecords.h"
#include "platform/FileDialog.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>
#include <functional>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using namespace Editor;
using namespace RecordStream;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace {

// ---- A menu file walked record by record -------------------------------------

struct Record {
    quint8 Kind = 0;
    QByteArray Payload;           // kinds 1 to 4
    quint8 Number = 0, State = 0; // kind 5
    qint32 Width = 0, Height = 0; // kind 5
};

struct Walked {
    QByteArray Header;
    std::vector<Record> Records;
    bool Closed = false;  // a closing byte 0 ended the records
    qsizetype After = -1; // bytes after the closing byte
    bool Ok = false;      // every record was whole
};

qint32 LE32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<qint32>(b.constData() + at);
}

Walked Walk(const QByteArray& b) {
    Walked w;
    if (b.size() < 11) return w;
    w.Header = b.left(11);
    qsizetype o = 11;
    while (o < b.size()) {
        Record r;
        r.Kind = quint8(b[o]);
        if (r.Kind == 0) {
            w.Closed = true;
            w.After = b.size() - o - 1;
            w.Ok = true;
            return w;
        }
        if (r.Kind >= 1 && r.Kind <= 4) {
            if (o + 5 > b.size()) return w;
            // Integer and long values take four bytes whatever the size word
            // says (an integer record's size word is 2).
            const qint32 size = (r.Kind == 2 || r.Kind == 3) ? 4 : LE32(b, o + 1);
            if (size < 0 || o + 5 + size > b.size()) return w;
            r.Payload = b.mid(o + 5, size);
            o += 5 + size;
        } else if (r.Kind == 5) {
            if (o + 20 > b.size()) return w;
            r.Number = quint8(b[o + 2]);
            r.State = quint8(b[o + 3]);
            r.Width = LE32(b, o + 8);
            r.Height = LE32(b, o + 12);
            const qint32 block = LE32(b, o + 16);
            if (block < 0 || o + 20 + block > b.size()) return w;
            o += 20 + block;
        } else {
            return w;
        }
        w.Records.push_back(r);
    }
    return w;
}

QString Text(const Record& r) {
    return QString::fromLatin1(r.Payload);
}
qint32 Int(const Record& r) {
    return r.Payload.size() == 4 ? LE32(r.Payload, 0) : -99999;
}

// Kinds of the 55 fixed records as the menu file stores them (4 string,
// 2 integer, 3 long); a font block is string, long, four integers, long.
const char* const kFont = "4322223";
QByteArray FixedKinds() {
    return QByteArray("4242232242222222") + "2" + kFont + kFont + kFont + "2323232222222" + "2224";
}
const QByteArray kButtonKinds = "4444224222";

// ---- The window ------------------------------------------------------------

class EditorFiles : public EditorTest::EditorWindowTest {
protected:
    void TearDown() override {
        forms.clear();
        EditorWindowTest::TearDown();
    }

    // A window with a command-line argument, its deferred start-up run to
    // its end; the countdown timer is stopped and ticked by hand.
    MainWindow& Start(const QString& argument = QString()) {
        forms.push_back(std::make_unique<MainWindow>(argument));
        MainWindow& f = *forms.back();
        EXPECT_TRUE(EditorTest::StartUp(f, false)) << "start-up did not finish";
        // Snapshots and imported styles stay in the scratch folder.
        Utils::AppPath = dir();
        box.asked.clear();
        return f;
    }

    // Saves the window's menu through Save As into the scratch folder.
    QString SaveAs(MainWindow& f, const QString& name) {
        dialogs.answer(path(name));
        f.SaveAs1->trigger();
        return path(name);
    }

    // The fields of a saved menu file (no pictures).
    MenuFileFields Fields(const QString& file) {
        MenuFileFields fields;
        EXPECT_TRUE(LoadMenuFile(file, fields, false).ok()) << file.toStdString();
        return fields;
    }

    static std::vector<StatusToast*> Toasts(MainWindow& f) {
        std::vector<StatusToast*> v;
        for (StatusToast* t : f.findChildren<StatusToast*>())
            if (t->isVisible()) v.push_back(t);
        return v;
    }

    static void CloseToasts(MainWindow& f) {
        for (StatusToast* t : f.findChildren<StatusToast*>()) t->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Closes the autorun wizard as soon as it shows (it runs modally); the
    // watch ends with the returned timer.
    std::unique_ptr<QTimer> CloseWizardWhenShown(QString* shownPath = nullptr) {
        auto timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, [shownPath] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<AutorunWizard*>(w); d && d->isVisible()) {
                    if (shownPath) *shownPath = d->Text11->text();
                    d->close();
                }
        });
        timer->start(10);
        return timer;
    }

    static void ExpectIdle(MainWindow& f) {
        EXPECT_EQ(f.Loading, 0);
        EXPECT_EQ(f.Updating, 0);
        EXPECT_EQ(f.AspectSync, 0);
        EXPECT_EQ(f.InUndo, 0);
        EXPECT_EQ(EditorBusy, 0);
        EXPECT_TRUE(f.pnlMenuBack->isVisible());
        EXPECT_TRUE(f.pnlMenuShd->isVisible());
        EXPECT_FALSE(MenuStream);
    }

    // A BMP photo in the scratch folder.
    QString WritePhoto(const QString& name) {
        QImage photo(80, 60, QImage::Format_RGB32);
        photo.fill(qRgb(30, 120, 200));
        EXPECT_TRUE(photo.save(path(name), "BMP"));
        return path(name);
    }

    // A style file: header, signature, name, note, animation, three font
    // blocks, title position, the template of a built-in style.
    void WriteStyleFile(const QString& file, const QString& signature, const QString& name,
                        const QString& note, int templatePosition = 2) {
        ASSERT_TRUE(BinFileOpenPath(file, 1, false));
        BinWriteHeader(1, 0);
        BinWriteRecord(rkString, 0, signature);
        BinWriteRecord(rkString, 0, name);
        BinWriteRecord(rkString, 0, note);
        BinWriteRecord(rkInteger, 4);
        FontInfo font;
        font.Name = QStringLiteral("Verdana");
        font.Size = 11;
        for (int i = 0; i < 3; ++i) BinWriteFont(font);
        BinWriteRecord(rkInteger, 30);
        BinWriteRecord(rkInteger, 20);
        SetRecordPic(1, 0, 0, 0, Styles::LoadBuiltInTemplate(templatePosition), file, false);
        BinFileClose();
        ASSERT_EQ(BinError, 0);
    }

    static QString Signature() {
        return QStringLiteral("QSTMENUSTYLEFILE VERSION %1.%2").arg(QS_VERSION_MAJOR).arg(QS_VERSION_MINOR);
    }

    Platform::ScriptedFileDialog dialogs;
    std::vector<std::unique_ptr<MainWindow>> forms;
};

// ---- Saving ----------------------------------------------------------------------

// Both modes, walked byte by byte: header, 55 fixed records, ten per button,
// then (with pictures) background, three states per button and the three
// box pictures, and the closing byte as the file's last byte.
TEST_F(EditorFiles, SavedFileHasTheStoredLayoutInBothModes) {
    MainWindow& f = Start();
    f.ToolButton35Click(); // "Button 2"
    f.Doc.Buttons[2].Command = QStringLiteral("readme.txt");
    f.CreateSkin();

    for (const bool pictures : {true, false}) {
        SCOPED_TRACE(pictures ? "with pictures" : "no pictures");
        const QString name = pictures ? QStringLiteral("golden.qmf") : QStringLiteral("UD001.und");
        ASSERT_TRUE(f.BinMenuSave(1, false, name, dir(), !pictures, false));
        const Walked w = Walk(ReadFile(path(name)));
        ASSERT_TRUE(w.Ok);
        EXPECT_EQ(w.Header.left(8), QByteArray("MENU\x03\x09\x00\x00", 8));
        EXPECT_EQ(quint8(w.Header[8]), 2);
        EXPECT_EQ(qFromLittleEndian<qint16>(w.Header.constData() + 9), pictures ? 7 : -1);
        EXPECT_TRUE(w.Closed);
        EXPECT_EQ(w.After, 0);

        QByteArray kinds;
        for (const Record& r : w.Records) kinds += char('0' + r.Kind);
        const QByteArray expected = FixedKinds() + kButtonKinds + kButtonKinds +
                                    (pictures ? QByteArray(1 + 3 * 2 + 3, '5') : QByteArray());
        EXPECT_EQ(kinds, expected);
        if (kinds != expected) continue;

        const auto& r = w.Records;
        EXPECT_EQ(Text(r[0]), QStringLiteral("My Disc Menu"));
        EXPECT_EQ(Text(r[2]),
                  QStringLiteral("Welcome to my menu, here you can access the contents of my disc."));
        EXPECT_EQ(Int(r[4]), 5); // "XP Style"
        EXPECT_EQ(Int(r[9]), 1); // Auto Size Menu, a check box flag
        EXPECT_EQ(Text(r[54]), QStringLiteral("[DefBtnSeld]"));
        // Buttons: caption, shortcut recomputed from it, exit flag, position.
        EXPECT_EQ(Text(r[55]), QStringLiteral("&Close Menu"));
        EXPECT_EQ(Text(r[55 + 6]), QStringLiteral("C"));
        EXPECT_NE(Int(r[55 + 5]), 0); // the exit flag
        EXPECT_EQ(Int(r[55 + 8]), f.Doc.Buttons[1].Left);
        EXPECT_EQ(Text(r[65 + 1]), QStringLiteral("readme.txt"));
        EXPECT_EQ(Text(r[65 + 6]), QString());
        if (pictures) {
            const int first = 75;
            EXPECT_EQ(r[first].Number, 0);
            EXPECT_EQ(QSize(r[first].Width, r[first].Height), f.MenuPicture.size());
            for (int i = 1; i <= 2; ++i)
                for (int s = 0; s < 3; ++s) {
                    const Record& p = r[size_t(first + 3 * (i - 1) + s + 1)];
                    EXPECT_EQ(p.Number, i);
                    EXPECT_EQ(p.State, s);
                    EXPECT_EQ(QSize(p.Width, p.Height), f.Doc.Buttons[i].Pics[size_t(s)].size());
                }
            for (int s = 0; s < 3; ++s) {
                const Record& p = r[size_t(first + 7 + s)];
                EXPECT_EQ(p.Number, 21);
                EXPECT_EQ(p.State, s);
                EXPECT_EQ(QSize(p.Width, p.Height), QSize(21, 9));
            }
        }
    }
}

// A quiet save (an undo snapshot) shows nothing, changes neither caption nor
// Modified, and stores no pictures even when asked to.
TEST_F(EditorFiles, QuietSaveIsSilentAndWithoutPictures) {
    MainWindow& f = Start();
    f.Modified = 1;
    const QString caption = f.windowTitle();
    ASSERT_TRUE(f.BinMenuSave(1, false, QStringLiteral("UD001.und"), dir(), true, false));
    EXPECT_TRUE(box.asked.empty());
    EXPECT_TRUE(Toasts(f).empty());
    EXPECT_EQ(f.windowTitle(), caption);
    EXPECT_EQ(f.Modified, 1);
    EXPECT_EQ(f.Doc.HasFile, 0);
    EXPECT_EQ(Fields(path("UD001.und")).ButtonCount, 1);
    EXPECT_EQ(HeaderPicCount, -1);
}

// The exit-button note, the caption, the toast and Modified after a save.
TEST_F(EditorFiles, SaveNotesAMissingExitButton) {
    struct Row {
        const char* label;
        QString command;
        qint32 exitMenu;
        bool note;
    };
    const Row rows[] = {{"CommandOnly", QStringLiteral("setup.exe"), 0, true},
                        {"CommandWithExitFlag", QStringLiteral("setup.exe"), 1, true},
                        {"NoCommandExitFlag", QString(), 1, false},
                        {"NoCommandNoFlag", QString(), 0, true}};
    MainWindow& f = Start();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        f.Doc.Buttons[1].Command = row.command;
        f.Doc.Buttons[1].ExitMenu = row.exitMenu;
        f.Modified = 1;
        box.asked.clear();
        ASSERT_TRUE(f.BinMenuSave(1, false, QStringLiteral("mymenu.qmf"), dir(), false, false));
        EXPECT_EQ(box.asked.size(), row.note ? 1u : 0u);
        if (row.note) {
            EXPECT_EQ(box.asked[0].text,
                      QStringLiteral("An exit button was not found on this menu.\r\r"
                                     "Remember to add a button with no command and \"Exit menu when this "
                                     "button clicked\" ticked to allow\r"
                                     "your users to close the menu without executing a command.\r"));
            // The check box it names is the one the palette shows.
            EXPECT_TRUE(box.asked[0].text.contains(u'"' + f.CheckBox3->text() + u'"'));
            EXPECT_EQ(box.asked[0].type, Platform::mtInformation);
        }
        EXPECT_EQ(f.Modified, 0);
        EXPECT_EQ(f.Doc.HasFile, 1);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("mymenu.qmf (My Disc Menu) - ") + Utils::AppTitle);
        const auto toasts = Toasts(f);
        ASSERT_FALSE(toasts.empty());
        EXPECT_EQ(toasts.back()->Text(), QStringLiteral("Saved!"));
        EXPECT_EQ(toasts.back()->Timer1->interval(), 600);
    }
}

// Texts Windows-1252 cannot hold are named before the menu is saved, with a
// way back: Cancel writes nothing, Yes stores them with "?". A menu whose
// texts it holds saves without that warning.
TEST_F(EditorFiles, SaveNamesTextsTheCodePageCannotHold) {
    MainWindow& f = Start();
    const struct {
        const char* label;
        QString fileName, title, command;
        QStringList named;
    } rows[] = {
        {"Latin texts", QStringLiteral("Menü €.qmf"), QStringLiteral("Café"), QStringLiteral("a.qmf"), {}},
        {"Cyrillic name, title and command",
         QStringLiteral("Файл.qmf"),
         QStringLiteral("Меню"),
         QStringLiteral("Файл2.qmf"),
         {QStringLiteral("the file name \"Файл.qmf\""), QStringLiteral("the title"),
          QStringLiteral("the command of button 1")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        f.Edit1->setText(row.title);
        f.Doc.Buttons[1].Command = row.command;
        if (!row.named.isEmpty()) {
            // Cancel: the warning comes first, nothing is written.
            box.asked.clear();
            box.answer(Platform::mrCancel);
            EXPECT_FALSE(f.BinMenuSave(1, false, row.fileName, dir(), false, false));
            ASSERT_EQ(box.asked.size(), 1u);
            EXPECT_EQ(box.asked[0].type, Platform::mtWarning);
            EXPECT_FALSE(QFileInfo::exists(path(row.fileName)));
            EXPECT_EQ(f.SaveDeclined, 1);
        }
        box.asked.clear();
        ASSERT_TRUE(f.BinMenuSave(1, false, row.fileName, dir(), false, false));
        QStringList warnings; // the exit-button note may follow
        for (const auto& asked : box.asked)
            if (asked.type == Platform::mtWarning) warnings << asked.text;
        if (row.named.isEmpty()) {
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
        } else {
            ASSERT_EQ(warnings.size(), 1);
            EXPECT_TRUE(warnings[0].contains(QStringLiteral("\r\r") + row.named.join(QStringLiteral("\r")) +
                                             QStringLiteral("\r\r")))
                << warnings[0].toStdString();
            EXPECT_EQ(box.asked[0].type, Platform::mtWarning); // before the save's own notes
        }
    }
}

// The "Saving..." toast is gone before a message that follows the save opens;
// both are centred, so a toast left open would cover the box.
TEST_F(EditorFiles, ToastClosesBeforeTheMessageThatFollowsASave) {
    MainWindow& f = Start();
    f.Doc.Buttons[1].Command = QStringLiteral("setup.exe");
    f.Doc.Buttons[1].ExitMenu = 0;
    struct Watching final : Platform::MessageBox {
        int shown = 0, toastsInTheWay = 0;
        int show(const Platform::MessageRequest&) override {
            ++shown;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<StatusToast*>(w) && w->isVisible()) ++toastsInTheWay;
            return Platform::mrOk;
        }
    } watching;
    Platform::setMessageBox(&watching);
    const bool saved = f.BinMenuSave(1, false, QStringLiteral("mymenu.qmf"), dir(), false, false);
    Platform::setMessageBox(&box);
    ASSERT_TRUE(saved);
    EXPECT_EQ(watching.shown, 1);
    EXPECT_EQ(watching.toastsInTheWay, 0);
}

// ---- Opening ---------------------------------------------------------------------

// What a saved menu holds comes back in the controls and the document; the
// opened menu is unmodified with empty undo stacks.
TEST_F(EditorFiles, SavedMenuOpensWithItsValues) {
    MainWindow& f = Start();
    f.Edit1->setText(QStringLiteral("Round Trip"));
    f.CheckBox7->setChecked(true);
    f.ToolButton35Click();
    f.Doc.Buttons[2].Caption = QStringLiteral("E&xit Now");
    f.Doc.Buttons[2].Description = QStringLiteral("Leaves");
    f.Doc.Buttons[2].MaximizeTarget = 1;
    f.ScrollBar3->setValue(12);
    f.ComboBox3->setCurrentIndex(7);
    f.DisableBuiltinSounds1->setChecked(true);
    f.CreateSkin();
    const QString file = SaveAs(f, QStringLiteral("trip.qmf"));
    const MenuFileFields saved = Fields(file);

    MainWindow& g = Start();
    g.Doc.UndoDepth = 3;
    ASSERT_TRUE(g.BinMenuOpen(QStringLiteral("trip.qmf"), dir(), false));
    ExpectIdle(g);
    EXPECT_EQ(g.Doc.FileName, QStringLiteral("trip.qmf"));
    EXPECT_EQ(g.Doc.Folder, dir());
    EXPECT_EQ(g.Doc.HasFile, 1);
    EXPECT_EQ(g.windowTitle(), QStringLiteral("trip.qmf (Round Trip) - ") + Utils::AppTitle);
    EXPECT_EQ(g.Edit1->text(), QStringLiteral("Round Trip"));
    EXPECT_TRUE(g.CheckBox7->isChecked());
    EXPECT_EQ(g.ScrollBar3->value(), 12);
    EXPECT_EQ(g.ComboBox3->currentIndex(), 7);
    EXPECT_TRUE(g.DisableBuiltinSounds1->isChecked());
    EXPECT_EQ(g.Doc.ButtonCount, 2);
    EXPECT_EQ(g.Doc.Buttons[2].Caption, QStringLiteral("E&xit Now"));
    EXPECT_EQ(g.Doc.Buttons[2].Shortcut, QStringLiteral("x"));
    EXPECT_EQ(g.Doc.Buttons[2].Description, QStringLiteral("Leaves"));
    EXPECT_EQ(g.Doc.Buttons[2].MaximizeTarget, 1);
    EXPECT_EQ(g.Modified, 0);
    EXPECT_EQ(g.Doc.UndoDepth, 0);
    EXPECT_EQ(g.Doc.Selection, 0);
    // Rendered again from the style: the same pictures as the saving window.
    EXPECT_EQ(g.MenuPicture, f.MenuPicture);
    EXPECT_EQ(g.Doc.Buttons[2].Pics[0], f.Doc.Buttons[2].Pics[0]);
    EXPECT_TRUE(g.Doc.Buttons[2].ImageControl->isVisible());

    // Saved again without a change, the file's values are the same.
    const QString again = SaveAs(g, QStringLiteral("again.qmf"));
    const MenuFileFields back = Fields(again);
    EXPECT_EQ(back.Title, saved.Title);
    EXPECT_EQ(back.StyleId, saved.StyleId);
    EXPECT_EQ(back.MenuColor, saved.MenuColor);
    EXPECT_EQ(back.TextFont.Name, saved.TextFont.Name);
    EXPECT_EQ(back.TitleFont.Color, saved.TitleFont.Color);
    EXPECT_EQ(back.MenuWidth, saved.MenuWidth);
    EXPECT_EQ(back.Buttons[2].Caption, saved.Buttons[2].Caption);

    // From an undo step the file identity and the depths stay.
    g.Doc.UndoDepth = 2;
    g.Modified = 1;
    ASSERT_TRUE(g.BinMenuOpen(QStringLiteral("trip.qmf"), dir(), true));
    EXPECT_EQ(g.Doc.FileName, QStringLiteral("again.qmf"));
    EXPECT_EQ(g.Doc.UndoDepth, 2);
    EXPECT_EQ(g.Modified, 0);
}

// A major version 8 file ends its fixed part with record 51: the sounds
// switch and the visibility bars stay, the button style list shows the
// style's own buttons, and a custom style left from the previous menu is
// dropped.
TEST_F(EditorFiles, Version8FileReads) {
    MainWindow& f = Start();
    f.Edit1->setText(QStringLiteral("Old Menu"));
    f.ToolButton35Click();
    f.Doc.Buttons[2].Caption = QStringLiteral("&Second");
    ASSERT_TRUE(f.BinMenuSave(1, false, QStringLiteral("v9.qmf"), dir(), true, true));

    // Cut records 52 to 55 out and mark the header version 8.
    QByteArray bytes = ReadFile(path("v9.qmf"));
    const Walked w = Walk(bytes);
    ASSERT_TRUE(w.Ok);
    qsizetype start = 11, end = 11;
    for (size_t i = 0; i < 55; ++i) {
        const qsizetype size = 5 + w.Records[i].Payload.size();
        if (i < 51) start += size;
        end += size;
    }
    bytes.remove(start, end - start);
    bytes[5] = 8;
    WriteFile(path("v8.qmf"), bytes);

    MainWindow& g = Start();
    g.DisableBuiltinSounds1->setChecked(true);
    g.ScrollBar6->setValue(33);
    g.ScrollBar7->setValue(44);
    g.UsingCustomButtons = 1; // as a custom style of the previous menu left it
    g.ComboBox2->setCurrentIndex(1);
    ASSERT_TRUE(g.BinMenuOpen(QStringLiteral("v8.qmf"), dir(), false));
    ExpectIdle(g);
    EXPECT_TRUE(box.asked.empty()) << Messages().join('\n').toStdString();
    EXPECT_EQ(g.Edit1->text(), QStringLiteral("Old Menu"));
    EXPECT_EQ(g.Doc.ButtonCount, 2);
    EXPECT_EQ(g.Doc.Buttons[2].Caption, QStringLiteral("&Second"));
    EXPECT_TRUE(g.DisableBuiltinSounds1->isChecked());
    EXPECT_EQ(g.ScrollBar6->value(), 33);
    EXPECT_EQ(g.ScrollBar7->value(), 44);
    EXPECT_EQ(g.ComboBox2->currentIndex(), 0);
    EXPECT_EQ(g.UsingCustomButtons, 0);
}

// The shortcut stored in the file is read as it is; the next save
// recomputes it from the caption.
TEST_F(EditorFiles, StoredShortcutIsKeptOnReadingAndRecomputedOnSaving) {
    MainWindow& f = Start();
    ASSERT_TRUE(f.BinMenuSave(1, false, QStringLiteral("base.und"), dir(), true, true));
    MenuFileFields base = Fields(path("base.und"));

    // Three buttons written record by record, button 3 "&Go" with shortcut "x".
    ASSERT_TRUE(BinFileOpenPath(path("go.qmf"), 1, false));
    BinWriteHeader(3, -1);
    WriteFixedRecords(base);
    const char* captions[3] = {"&Close Menu", "&Help", "&Go"};
    const char* shortcuts[3] = {"C", "H", "x"};
    for (int i = 0; i < 3; ++i) {
        BinWriteRecord(rkString, 0, QString::fromLatin1(captions[i]));
        BinWriteRecord(rkString, 0, QString()); // command
        BinWriteRecord(rkString, 0, QString()); // argument
        BinWriteRecord(rkString, 0, QString()); // description
        BinWriteRecord(rkInteger, 0);           // minimise
        BinWriteRecord(rkInteger, i == 0 ? -1 : 0);
        BinWriteRecord(rkString, 0, QString::fromLatin1(shortcuts[i]));
        BinWriteRecord(rkInteger, 0); // maximise
        BinWriteRecord(rkInteger, 0); // left
        BinWriteRecord(rkInteger, 0); // top
    }
    BinWriteEnd();
    BinFileClose();
    ASSERT_EQ(BinError, 0);

    ASSERT_TRUE(f.BinMenuOpen(QStringLiteral("go.qmf"), dir(), false));
    EXPECT_EQ(f.Doc.Buttons[3].Caption, QStringLiteral("&Go"));
    EXPECT_EQ(f.Doc.Buttons[3].Shortcut, QStringLiteral("x"));
    f.Save1->trigger(); // the name ends in ".qmf": written in place
    EXPECT_EQ(f.Doc.Buttons[3].Shortcut, QStringLiteral("G"));
    EXPECT_EQ(Fields(path("go.qmf")).Buttons[3].Shortcut, QStringLiteral("G"));
}

// Stored style ids select list positions through StyleIdToIndex: built-in
// ids their own places, a loaded style file its own id, every other id up to
// 50 the first style, and ids outside 0..50 leave the selection alone; an id
// whose style is not here is named in one message at open, and the menu then
// differs from its file. Saving stores the id shown.
TEST_F(EditorFiles, StyleIdsMapToListPositions) {
    struct Row {
        int id;
        int position; // -1: the selection stays
    };
    const Row rows[] = {{0, 0},   {5, 5},  {8, 8},  {9, 11},  {14, 16},  {16, 9}, {17, 10},
                        {18, 18}, {19, 0}, {50, 0}, {51, -1}, {120, -1}, {-1, -1}};
    MainWindow& f = Start();
    WriteStyleFile(path("extra.qststy"), Signature(), QStringLiteral("Extra"), QString());
    ASSERT_TRUE(f.OpenStyle(path("extra.qststy")));
    ASSERT_EQ(f.ComboBox1->count(), 19);
    f.Doc.PhotoPath = WritePhoto(QStringLiteral("photo.bmp")); // photo styles find their photo
    ASSERT_TRUE(f.BinMenuSave(1, false, QStringLiteral("base.und"), dir(), true, true));
    MenuFileFields base = Fields(path("base.und"));

    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        base.StyleId = row.id;
        ASSERT_TRUE(SaveMenuFile(path("id.qmf"), base, true));
        f.ComboBox1->setCurrentIndex(3);
        box.asked.clear();
        ASSERT_TRUE(f.BinMenuOpen(QStringLiteral("id.qmf"), dir(), false));
        const int position = row.position < 0 ? 3 : row.position;
        const bool found = Styles::IdOfPosition(f.StyleIdToIndex, position) == row.id;
        if (found) {
            EXPECT_TRUE(box.asked.empty()) << Messages().join('\n').toStdString();
        } else {
            ASSERT_EQ(box.asked.size(), 1u) << Messages().join('\n').toStdString();
            EXPECT_TRUE(box.lastText().contains(QStringLiteral("style number %1").arg(row.id)));
        }
        EXPECT_EQ(f.Modified, found ? 0 : 1);
        EXPECT_EQ(f.ComboBox1->currentIndex(), position);
        ASSERT_TRUE(f.BinMenuSave(1, false, QStringLiteral("back.und"), dir(), true, true));
        EXPECT_EQ(Fields(path("back.und")).StyleId, Styles::IdOfPosition(f.StyleIdToIndex, position));
    }
}

// ---- Style file opened as a menu ------------------------------------------------------

TEST_F(EditorFiles, StyleFileWithTheEditorsSignatureIsImported) {
    MainWindow& f = Start();
    WriteStyleFile(path("Sky.Blue.qststy"), Signature(), QStringLiteral("Sky Blue"),
                   QStringLiteral("Made for the tests."));
    dialogs.answer(path("Sky.Blue.qststy"));
    box.answer(Platform::mrYes); // keep it
    f.Open1->trigger();

    EXPECT_EQ(Messages(),
              QStringList({QStringLiteral("The opened file contained a new menu style (Sky Blue), which "
                                          "has been added to the Menu Style list. Do you wish to keep "
                                          "this style for use in other menus?"),
                           QStringLiteral("Made for the tests.")}));
    ASSERT_EQ(f.ComboBox1->count(), 19);
    EXPECT_EQ(f.ComboBox1->itemText(18), QStringLiteral("Sky Blue"));
    EXPECT_EQ(f.ComboBox1->currentIndex(), 18);
    EXPECT_EQ(f.StyleIdToIndex[18], 18);
    EXPECT_EQ(f.StyleAnimLabels[18].Caption, QStringLiteral("4"));
    EXPECT_EQ(f.StyleTitleLabels[18].Left, 30);
    EXPECT_EQ(f.StyleImages[18], Styles::LoadBuiltInTemplate(2).convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(QFileInfo::exists(dir() + "styles" + QDir::separator() + "Sky.Blue.qststy"));
    // A new menu in the imported style.
    EXPECT_EQ(f.Doc.FileName, QStringLiteral("New Menu"));
    EXPECT_EQ(f.Doc.HasFile, 0);
    ExpectIdle(f);
}

// Keeping an imported style writes it into "styles" under its own name: a
// different style file already kept there is replaced only after the
// overwrite question.
TEST_F(EditorFiles, KeptStyleReplacesAKeptFileOnlyAfterTheQuestion) {
    MainWindow& f = Start();
    const QString kept = dir() + "styles" + QDir::separator() + "Sea.qststy";
    ASSERT_TRUE(QDir().mkpath(dir() + "styles"));
    WriteStyleFile(path("Sea.qststy"), Signature(), QStringLiteral("Sea"), QString());
    for (const int answer : {Platform::mrNo, Platform::mrYes}) {
        SCOPED_TRACE(answer);
        WriteFile(kept, "another style");
        box.asked.clear();
        box.answer(Platform::mrYes); // keep it
        box.answer(answer);          // replace the one kept before?
        ASSERT_TRUE(f.BinMenuOpen(QStringLiteral("Sea.qststy"), dir(), false));
        ASSERT_EQ(Messages().size(), 2);
        EXPECT_EQ(Messages()[1], QStringLiteral("File exists, do you wish to overwrite it?"));
        EXPECT_EQ(ReadFile(kept) == ReadFile(path("Sea.qststy")), answer == Platform::mrYes);
    }
}

// Every file the editor writes (the menu, a kept style, a button style, a
// picture the designer saves, the settings file) with a link at its name (the
// file it points at stays as it was), a pipe at its name (replaced without
// waiting) and on a full disc (the old file stays and a message names it).
// A style kept on a full disc leaves the style kept before it in place.
TEST_F(EditorFiles, EveryFileItWritesIsReplacedAsANameAndKeptOnAFullDisc) {
    MainWindow& f = Start();
    const QString styles = dir() + "styles" + QDir::separator();
    ASSERT_TRUE(QDir().mkpath(styles));
    WriteStyleFile(path("Sea.qststy"), Signature(), QStringLiteral("Sea"), QString());
    const QString outside = path("outside");
    struct Writer {
        const char* label;
        QString target;
        std::function<void()> write;
    } writers[] = {
        {"menu", path("m.qmf"),
         [&] {
             f.Doc.FileName = QStringLiteral("m.qmf");
             f.Doc.Folder = dir();
             f.Doc.HasFile = 1;
             f.Modified = 1;
             QTest::mouseClick(f.ToolButton3, Qt::LeftButton);
         }},
        {"kept style", styles + "Sea.qststy",
         [&] {
             box.answer(Platform::mrYes); // keep it
             box.answer(Platform::mrYes); // replace the one there
             f.BinMenuOpen(QStringLiteral("Sea.qststy"), dir(), false);
         }},
        {"button style", path("b.qstbtn"),
         [&] {
             ButtonStyleDesigner d;
             d.Timer1->stop();
             dialogs.answer(path("b.qstbtn"));
             d.SaveAs1Click();
             d.Modified = 0;
         }},
        {"picture", path("p.bmp"),
         [&] {
             ButtonStyleDesigner d;
             d.Timer1->stop();
             dialogs.answer(path("p.bmp"));
             box.answer(Platform::mrYes); // overwrite the existing image?
             d.SaveImage(false);
         }},
        {"settings", SettingsFilePath(), [&] { f.INISave(); }},
    };
    enum Kind { Link, Pipe, Full };
    for (const Writer& w : writers) {
        for (const Kind kind : {Link, Pipe, Full}) {
            SCOPED_TRACE(std::string(w.label) + (kind == Link   ? ": a link"
                                                 : kind == Pipe ? ": a pipe"
                                                                : ": full disc"));
            QFile::remove(w.target);
            WriteFile(outside, "outside stays");
            const QByteArray name = QFile::encodeName(w.target);
            if (kind == Link) {
                ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), name.constData()), 0);
            }
            if (kind == Pipe) {
                ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
            }
            if (kind == Full) WriteFile(w.target, "old");
            box.asked.clear();
            {
                std::unique_ptr<TestSupport::FullDisc> full;
                if (kind == Full) full = std::make_unique<TestSupport::FullDisc>(2);
                w.write();
            }
            CloseToasts(f);
            EXPECT_EQ(ReadFile(outside), QByteArray("outside stays"));
            if (kind == Full) {
                EXPECT_EQ(ReadFile(w.target), QByteArray("old"));
                bool named = false;
                for (const QString& m : Messages()) named = named || m.contains(w.target);
                EXPECT_TRUE(named) << Messages().join("\n").toStdString();
            } else {
                const QFileInfo written(w.target);
                EXPECT_TRUE(written.isFile() && !written.isSymLink());
                EXPECT_GT(written.size(), 2);
            }
        }
    }
    f.Modified = 0;
}

// Every kind of file the editor reads (a menu, a style file, a button style
// file, a photo in either format) as it may stand where the author points it:
// a pipe, a device, a folder, a sparse file of 2 GiB, a file cut short, and for
// the record files one whose name claims 2 GiB. Each is refused at once, never
// waited on and never read whole.
TEST_F(EditorFiles, EveryFileItReadsIsRefusedWhenItIsNoWholeFile) {
    MainWindow& f = Start();
    const QString valid = dir() + "valid" + QDir::separator();
    ASSERT_TRUE(QDir().mkpath(valid));
    RecordStream::MenuFileFields menu;
    menu.ButtonCount = 1;
    menu.Buttons[0].Pics[0] = QImage(8, 6, QImage::Format_RGB32);
    menu.Buttons[0].Pics[0].fill(Qt::white);
    for (QImage& pic : menu.Buttons[1].Pics) pic = QImage(4, 2, QImage::Format_RGB32);
    ASSERT_TRUE(RecordStream::SaveMenuFile(valid + "m.qmf", menu, false));
    WriteStyleFile(valid + "s.qststy", Signature(), QStringLiteral("S"), QString());
    ButtonStyleFile::ButtonStyle button;
    button.StyleName = QStringLiteral("B");
    button.SkinPic = QImage(ButtonStyleFile::kStripWidth, ButtonStyleFile::kStripHeight, QImage::Format_RGB32);
    button.SkinPic.fill(Qt::gray);
    button.MaskPic = button.SkinPic;
    ASSERT_TRUE(ButtonStyleFile::WriteButtonStyle(valid + "b.qstbtn", button));
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::red);
    ASSERT_TRUE(photo.save(valid + "p.jpg", "JPG"));
    ASSERT_TRUE(photo.save(valid + "p.bmp", "BMP"));

    const auto stringRecord = [](const QString& text) {
        const QByteArray t = text.toLatin1();
        QByteArray r("\x04", 1);
        r += char(t.size());
        r += QByteArray(3, '\0');
        return r + t;
    };
    const struct {
        const char* label;
        const char* name;
        QByteArray nameClaim; // the file's start up to a name record, for the 2 GiB claim
        std::function<bool(const QString&)> reads;
    } readers[] = {
        {"menu", "m.qmf", {},
         // A menu that cannot be read is reported and a new menu takes its place.
         [&](const QString& p) {
             return f.BinMenuOpen(QFileInfo(p).fileName(), QFileInfo(p).path() + "/", false) &&
                    box.asked.empty();
         }},
        {"style file", "s.qststy", stringRecord(Signature()), [&](const QString& p) { return f.OpenStyle(p); }},
        {"button style", "b.qstbtn", stringRecord(ButtonStyleFile::Signature()),
         [&](const QString& p) {
             ButtonStyleFile::ButtonStyle read;
             return ButtonStyleFile::ReadButtonStyle(p, read, ButtonStyleFile::Signature()) ==
                    ButtonStyleFile::ReadStatus::Read;
         }},
        {"JPEG photo", "p.jpg", {}, [&](const QString& p) {
             QImage picture;
             return f.LoadPhotoPicture(p, picture);
         }},
        {"BMP photo", "p.bmp", {}, [&](const QString& p) {
             QImage picture;
             return f.LoadPhotoPicture(p, picture);
         }},
    };
    constexpr off_t k2GiB = off_t(2) * 1024 * 1024 * 1024;
    const struct {
        const char* label;
        std::function<bool(const QByteArray& name, const QByteArray& bytes, const QByteArray& claim)> make;
    } kinds[] = {
        {"a named pipe", [](const QByteArray& n, auto&, auto&) { return ::mkfifo(n.constData(), 0600) == 0; }},
        {"a link to /dev/zero", [](const QByteArray& n, auto&, auto&) { return ::symlink("/dev/zero", n.constData()) == 0; }},
        {"a folder", [](const QByteArray& n, auto&, auto&) { return QDir().mkpath(QFile::decodeName(n)); }},
        {"a sparse file of 2 GiB",
         [](const QByteArray& n, const QByteArray& bytes, auto&) {
             WriteFile(QFile::decodeName(n), bytes.left(64));
             return ::truncate(n.constData(), k2GiB) == 0;
         }},
        {"a name claiming 2 GiB in a sparse file",
         [](const QByteArray& n, auto&, const QByteArray& claim) {
             if (claim.isEmpty()) return false; // not a record file
             WriteFile(QFile::decodeName(n), claim + QByteArray("\x04\xF0\xFF\xFF\x7F", 5) + QByteArray(4000, 'x'));
             return ::truncate(n.constData(), k2GiB) == 0;
         }},
        {"cut short",
         [](const QByteArray& n, const QByteArray& bytes, auto&) {
             WriteFile(QFile::decodeName(n), bytes.left(bytes.size() / 2));
             return true;
         }},
    };
    const QString where = dir() + "bad" + QDir::separator();
    for (const auto& reader : readers) {
        ASSERT_TRUE(reader.reads(valid + reader.name)) << reader.label << ": the whole file is read";
        const QByteArray bytes = ReadFile(valid + reader.name);
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string(reader.label) + ": " + kind.label);
            QDir(where).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(where));
            const QString target = where + reader.name;
            if (!kind.make(QFile::encodeName(target), bytes, reader.nameClaim)) continue;
            box.asked.clear();
            // A file is judged by its length and content: a BMP's header with
            // zeros behind it to 2 GiB is a whole picture (its missing rows
            // are there, black), read without room for the 2 GiB.
            const bool whole = std::string(kind.label) == "a sparse file of 2 GiB" &&
                               std::string(reader.label) == "BMP photo";
            EXPECT_EQ(reader.reads(target), whole);
            EXPECT_FALSE(RecordStream::MenuStream);
        }
    }
    QDir(where).removeRecursively();
    f.Modified = 0;
}

TEST_F(EditorFiles, StyleFileWithAnotherSignatureGivesANewMenu) {
    MainWindow& f = Start();
    f.Edit1->setText(QStringLiteral("Before"));
    WriteStyleFile(path("old.qststy"), QStringLiteral("QSTMENUSTYLEFILE VERSION 8.5"), QStringLiteral("Old"),
                   QString());
    ASSERT_TRUE(f.BinMenuOpen(QStringLiteral("old.qststy"), dir(), false));
    EXPECT_EQ(Messages(), QStringList({QStringLiteral(
                              "The opened file contained a new menu style in an unrecognized format")}));
    EXPECT_EQ(box.asked[0].type, Platform::mtWarning);
    EXPECT_EQ(f.ComboBox1->count(), 18);
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("My Disc Menu"));
    ExpectIdle(f);
}

// The header's button count means nothing in a style file: a count of 0 or
// above 30 neither stops the style list loader nor the import through Open,
// while a menu file with such a count is still refused.
TEST_F(EditorFiles, StyleFileHeaderButtonCountIsNotChecked) {
    MainWindow& f = Start();
    const qint32 buttons = f.Doc.ButtonCount;
    for (const char count : {'\x00', '\xFF'}) {
        SCOPED_TRACE(int(quint8(count)));
        box.asked.clear();
        WriteStyleFile(path("Zero.qststy"), Signature(), QStringLiteral("Zero"), QString());
        QByteArray bytes = ReadFile(path("Zero.qststy"));
        bytes[8] = count;
        WriteFile(path("Zero.qststy"), bytes);
        const int before = f.ComboBox1->count();
        ASSERT_TRUE(f.OpenStyle(path("Zero.qststy")));
        EXPECT_EQ(f.ComboBox1->count(), before + 1);
        ASSERT_TRUE(f.BinMenuOpen(QStringLiteral("Zero.qststy"), dir(), false));
        QStringList asked{
            QStringLiteral("The opened file contained a new menu style (Zero), which has been added "
                           "to the Menu Style list. Do you wish to keep this style for use in other "
                           "menus?")};
        // The second round's file differs from the one the first round kept.
        if (count != '\x00') asked << QStringLiteral("File exists, do you wish to overwrite it?");
        EXPECT_EQ(Messages(), asked);
        EXPECT_EQ(f.ComboBox1->count(), before + 2);
        EXPECT_EQ(f.Doc.ButtonCount, buttons);
        ExpectIdle(f);
    }

    box.asked.clear();
    ASSERT_TRUE(f.BinMenuSave(1, false, QStringLiteral("zero.qmf"), dir(), true, true));
    QByteArray menu = ReadFile(path("zero.qmf"));
    menu[8] = 0;
    WriteFile(path("zero.qmf"), menu);
    EXPECT_FALSE(f.BinMenuOpen(QStringLiteral("zero.qmf"), dir(), false));
    EXPECT_EQ(Messages(), QStringList({NotVersion8Message, QStringLiteral("Menu file could not be read.\r\r") +
                                                               QDir::toNativeSeparators(path("zero.qmf"))}));
    EXPECT_EQ(f.Doc.ButtonCount, buttons);
    ExpectIdle(f);
}

// Thirteen style files fill positions 18 to 30; a fourteenth is refused,
// and importing one into the full list says so and takes no slot.
TEST_F(EditorFiles, FullStyleListRefusesAnImport) {
    MainWindow& f = Start();
    WriteStyleFile(path("s.qststy"), Signature(), QStringLiteral("S"), QString());
    for (int i = 0; i < 13; ++i) ASSERT_TRUE(f.OpenStyle(path("s.qststy")));
    EXPECT_EQ(f.ComboBox1->count(), 31);
    EXPECT_FALSE(f.OpenStyle(path("s.qststy")));
    EXPECT_EQ(f.ComboBox1->count(), 31);
    EXPECT_TRUE(box.asked.empty());

    ASSERT_TRUE(f.BinMenuOpen(QStringLiteral("s.qststy"), dir(), false));
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].text,
              QStringLiteral("The menu style (S) could not be added: the Menu Style list is full."));
    EXPECT_EQ(f.ComboBox1->count(), 31);
    EXPECT_EQ(f.Doc.FileName, QStringLiteral("New Menu"));
    ExpectIdle(f);
}

// ---- Failures while opening ------------------------------------------------------

// A missing file, a file that is not a menu, a photo that cannot be loaded
// and an error in the middle of the open: each leaves no flag set and the
// design surface shown.
// A menu whose body breaks off shows what could be read and says once that
// the rest is damaged, so the author does not save over the file unaware.
TEST_F(EditorFiles, DamagedBodyIsReportedOnce) {
    MainWindow& f = Start();
    f.Edit1->setText(QStringLiteral("Whole"));
    const QString whole = SaveAs(f, QStringLiteral("whole.qmf"));
    QFile in(whole);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    in.close();
    QFile out(path("cut.qmf"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.left(160)); // the header and the first records: the rest breaks off
    out.close();

    box.asked.clear();
    ASSERT_TRUE(f.BinMenuOpen(QStringLiteral("whole.qmf"), dir(), false));
    EXPECT_TRUE(box.asked.empty()) << box.lastText().toStdString();
    ASSERT_TRUE(f.BinMenuOpen(QStringLiteral("cut.qmf"), dir(), false));
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_TRUE(box.lastText().startsWith(QStringLiteral("Parts of this menu file are damaged")));
    EXPECT_EQ(box.asked[0].type, Platform::mtWarning);
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("Whole"));
    EXPECT_EQ(f.Modified, 0);
}

// A menu file from elsewhere whose fonts make the menu larger than the player
// shows (30000 points, held to 999 on reading, for the title and the captions
// of buttons sized to their captions) says so when opened; a menu that fits
// says nothing. The font size is taken as held.
TEST_F(EditorFiles, AMenuLargerThanThePlayerShowsSaysSoAtOpen) {
    MainWindow& f = Start();
    const struct {
        const char* file;
        qint32 titleSize;
        bool tooLarge;
    } cases[] = {{"fits.qmf", 22, false}, {"huge.qmf", 30000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        MenuFileFields m;
        m.Title = QStringLiteral("A Title Written Large Enough");
        m.TitleFont.Size = c.titleSize;
        m.ButtonFont.Size = c.titleSize;
        m.AutoSizeButtons = 1;
        m.AutoSizeMenu = 1;
        m.ButtonCount = 1;
        m.Buttons[1].Caption = QStringLiteral("Start the program on this disc");
        ASSERT_TRUE(SaveMenuFile(path(c.file), m, true));
        box.asked.clear();
        ASSERT_TRUE(f.BinMenuOpen(QString::fromLatin1(c.file), dir(), false));
        EXPECT_EQ(f.lblTitle->StoredFont().Size, std::min(c.titleSize, 999));
        if (c.tooLarge) {
            ASSERT_EQ(box.asked.size(), 1u);
            EXPECT_TRUE(box.lastText().startsWith(
                QStringLiteral("This menu is larger than the autorun application can show")))
                << box.lastText().toStdString();
            EXPECT_EQ(box.asked[0].type, Platform::mtWarning);
        } else {
            EXPECT_TRUE(box.asked.empty()) << box.lastText().toStdString();
        }
        ExpectIdle(f);
    }
}

TEST_F(EditorFiles, FailedOpensLeaveTheWindowUsable) {
    MainWindow& f = Start();
    EXPECT_FALSE(f.BinMenuOpen(QStringLiteral("gone.qmf"), dir(), false));
    EXPECT_EQ(Messages(), QStringList({QStringLiteral("Menu not found.\r\r") +
                                       QDir::toNativeSeparators(path("gone.qmf"))}));
    ExpectIdle(f);

    box.asked.clear();
    WriteFile(path("text.qmf"), "plain text, not a menu");
    EXPECT_FALSE(f.BinMenuOpen(QStringLiteral("text.qmf"), dir(), false));
    ASSERT_EQ(box.asked.size(), 2u);
    EXPECT_EQ(box.asked[0].text, NotVersion8Message);
    EXPECT_EQ(box.asked[1].text,
              QStringLiteral("Menu file could not be read.\r\r") + QDir::toNativeSeparators(path("text.qmf")));
    EXPECT_EQ(box.asked[1].type, Platform::mtError);
    EXPECT_EQ(f.Doc.FileName, QStringLiteral("New Menu"));
    ExpectIdle(f);

    // "MyPhoto Sharp" whose photo is not a picture: the message, the photo
    // command (cancelled), then the first style of the list.
    box.asked.clear();
    ASSERT_TRUE(f.BinMenuSave(1, false, QStringLiteral("base.und"), dir(), true, true));
    MenuFileFields photo = Fields(path("base.und"));
    photo.StyleId = 10;
    WriteFile(path("broken.jpg"), "not a jpeg");
    photo.PhotoPath = path("broken.jpg");
    ASSERT_TRUE(SaveMenuFile(path("photo.qmf"), photo, true));
    ASSERT_TRUE(f.PhotoBitmap.isNull());
    ASSERT_TRUE(f.BinMenuOpen(QStringLiteral("photo.qmf"), dir(), false));
    ASSERT_FALSE(box.asked.empty());
    EXPECT_TRUE(box.asked[0].text.contains(QStringLiteral("the photo \"") + path("broken.jpg") + "\""))
        << box.asked[0].text.toStdString();
    ASSERT_FALSE(dialogs.asked.empty());
    EXPECT_EQ(dialogs.asked[0].title, QStringLiteral("Open Photo..."));
    EXPECT_EQ(f.ComboBox1->currentIndex(), 0);
    EXPECT_EQ(f.PhotoStyle, 0);
    ExpectIdle(f);

    // An error raised while the opened menu is rendered.
    struct Throwing : SkinText::TextEngine {
        SkinText::TextExtent Measure(const FontInfo&, const QString&) override {
            throw std::runtime_error("render failed");
        }
        void Draw(QImage&, int, int, const FontInfo&, quint32, const QString&) override {}
    };
    f.TextEngine = std::make_unique<Throwing>();
    EXPECT_THROW(f.BinMenuOpen(QStringLiteral("base.und"), dir(), false), std::runtime_error);
    ExpectIdle(f);
    f.TextEngine = std::make_unique<SkinText::QtTextEngine>();
}

// ---- Commands --------------------------------------------------------------------

TEST_F(EditorFiles, SaveAsNameRules) {
    struct Row {
        const char* chosen;
        const char* result;
    };
    const Row rows[] = {{"menu", "menu.qmf"},
                        {"menu.txt", "menu.qmf"},
                        {"menu.QMF", "menu.qmf"},
                        {"test.old.qmf", "test.old.qmf"},
                        {"a.b.c", "a.qmf"},
                        {"C:\\my.menus\\test", "C:\\my.menus\\test.qmf"},
                        {"/home/me/my.menus/test", "/home/me/my.menus/test.qmf"}};
    for (const Row& row : rows)
        EXPECT_EQ(SaveAsFileName(QString::fromLatin1(row.chosen)), QString::fromLatin1(row.result))
            << row.chosen;

    // Through the command: the file written, the document named after it.
    MainWindow& f = Start();
    for (const Row& row : {rows[0], rows[1], rows[2], rows[3]}) {
        SCOPED_TRACE(row.chosen);
        QFile::remove(path(QString::fromLatin1(row.result)));
        dialogs.answer(path(QString::fromLatin1(row.chosen)));
        box.asked.clear();
        f.SaveAs1->trigger();
        EXPECT_TRUE(box.asked.empty()) << Messages().join('\n').toStdString();
        EXPECT_TRUE(QFileInfo::exists(path(QString::fromLatin1(row.result))));
        EXPECT_EQ(f.Doc.FileName, QString::fromLatin1(row.result));
        EXPECT_EQ(f.Doc.Folder, dir());
        EXPECT_EQ(LastMenuDir, dir());
        EXPECT_EQ(f.SaveCancelled, 0);
    }
    const Platform::FileDialogRequest& q = dialogs.asked.back();
    EXPECT_EQ(q.kind, Platform::FileDialogRequest::Save);
    EXPECT_EQ(q.title, QStringLiteral("Save Menu As..."));
    EXPECT_EQ(q.filter, QStringLiteral("Quorlin Menus (*.qmf)|*.QMF"));
    EXPECT_TRUE(q.overwritePrompt && q.pathMustExist && q.noReadOnly);
    EXPECT_TRUE(q.fileName.isEmpty());
}

// The dialog asked about the name chosen; when the rule turns it into the
// name of an existing file, that file is asked about too.
TEST_F(EditorFiles, SaveAsAsksBeforeReplacingTheChangedName) {
    MainWindow& f = Start();
    WriteFile(path("menu.qmf"), "keep me");
    for (const int answer : {Platform::mrNo, Platform::mrYes}) {
        dialogs.answer(path("menu.txt"));
        box.asked.clear();
        box.answer(answer);
        f.SaveAs1->trigger();
        ASSERT_FALSE(box.asked.empty());
        EXPECT_EQ(box.asked[0].text, QStringLiteral("File exists, do you wish to overwrite it?"));
        if (answer == Platform::mrNo) {
            EXPECT_EQ(ReadFile(path("menu.qmf")), QByteArray("keep me"));
            EXPECT_EQ(f.SaveCancelled, 1);
            EXPECT_EQ(f.Doc.FileName, QStringLiteral("New Menu"));
        } else {
            EXPECT_TRUE(ReadFile(path("menu.qmf")).startsWith("MENU"));
            EXPECT_EQ(f.Doc.FileName, QStringLiteral("menu.qmf"));
        }
    }
    // The name the dialog itself asked about is not asked again.
    dialogs.answer(path("menu.qmf"));
    box.asked.clear();
    f.SaveAs1->trigger();
    EXPECT_TRUE(box.asked.empty()) << Messages().join('\n').toStdString();
}

// Save writes in place when the name ends in ".qmf" in any case, and runs
// Save As otherwise; a failed write says so and leaves Modified set.
TEST_F(EditorFiles, SaveWritesInPlaceOrAsksForAName) {
    MainWindow& f = Start();
    f.Modified = 1;
    QTest::mouseClick(f.ToolButton3, Qt::LeftButton); // a new menu: Save As
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(f.SaveCancelled, 1);

    f.Doc.FileName = QStringLiteral("Upper.QMF");
    f.Doc.Folder = dir();
    f.Doc.HasFile = 1;
    QTest::mouseClick(f.ToolButton3, Qt::LeftButton);
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(path("Upper.QMF")));
    EXPECT_EQ(f.Modified, 0);

    f.Modified = 1;
    f.Doc.Folder = dir() + "missing" + QDir::separator();
    box.asked.clear();
    CloseToasts(f);
    f.SaveMenu1->trigger();
    // The problem, and what the file system said about the file.
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith(QStringLiteral("A problem occured when saving the menu.\r\r")));
    EXPECT_TRUE(Messages()[0].contains(dir() + "missing" + QDir::separator() + "Upper.QMF"))
        << Messages()[0].toStdString();
    EXPECT_EQ(f.Modified, 1);
    const auto toasts = Toasts(f);
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back()->Text(), QStringLiteral("Save cancelled..."));
}

// The save question of New and Open: Cancel stops; after Yes a failed save
// or a cancelled Save As stops both; No goes on.
TEST_F(EditorFiles, SaveQuestionOfNewAndOpen) {
    struct Row {
        const char* label;
        bool open; // Open, else New
        int answer;
        enum { SaveAsCancelled, SaveFails, SaveWorks, NoSave } save;
        bool goesOn;
    };
    const Row rows[] = {
        {"NewCancel", false, Platform::mrCancel, Row::NoSave, false},
        {"NewNo", false, Platform::mrNo, Row::NoSave, true},
        {"NewYesSaveAsCancelled", false, Platform::mrYes, Row::SaveAsCancelled, false},
        {"NewYesSaveFails", false, Platform::mrYes, Row::SaveFails, false},
        {"NewYesSaved", false, Platform::mrYes, Row::SaveWorks, true},
        {"OpenCancel", true, Platform::mrCancel, Row::NoSave, false},
        {"OpenYesSaveAsCancelled", true, Platform::mrYes, Row::SaveAsCancelled, false},
        {"OpenYesSaveFails", true, Platform::mrYes, Row::SaveFails, false},
        {"OpenYesSaved", true, Platform::mrYes, Row::SaveWorks, true},
    };
    MainWindow& f = Start();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A modified two-button document; a Save As cancelled earlier must
        // not count for this question.
        f.NewMenu();
        f.ToolButton35Click();
        f.Modified = 1;
        f.SaveCancelled = 1;
        f.Doc.HasFile = row.save == Row::SaveAsCancelled ? 0 : 1;
        f.Doc.FileName = QStringLiteral("doc.qmf");
        f.Doc.Folder = row.save == Row::SaveFails ? dir() + "missing" + QDir::separator() : dir();
        box.asked.clear();
        box.script.clear();
        dialogs.asked.clear();
        box.answer(row.answer);
        if (row.open)
            QTest::mouseClick(f.ToolButton2, Qt::LeftButton); // the open dialog is cancelled
        else
            f.New1->trigger();
        ASSERT_FALSE(box.asked.empty());
        EXPECT_EQ(box.asked[0].text, QStringLiteral("Do you want to save the changes you made to doc.qmf"));
        const bool saveAsShown = !dialogs.asked.empty() && dialogs.asked[0].title == "Save Menu As...";
        EXPECT_EQ(saveAsShown, row.save == Row::SaveAsCancelled);
        if (row.open) {
            const bool openShown = !dialogs.asked.empty() && dialogs.asked.back().title == "Open Menu...";
            EXPECT_EQ(openShown, row.goesOn);
        } else {
            EXPECT_EQ(f.Doc.ButtonCount, row.goesOn ? 1 : 2);
        }
    }
}

// Open: the dialog, "Menu Loaded." only after a successful open, the menu
// list refreshed, and the message for a name that does not exist.
TEST_F(EditorFiles, OpenCommand) {
    MainWindow& f = Start();
    SaveAs(f, QStringLiteral("one.qmf"));
    f.NewMenu();
    f.Modified = 0;
    LastMenuDir.clear();
    CloseToasts(f);

    dialogs.answer(path("one.qmf"));
    QTest::mouseClick(f.ToolButton2, Qt::LeftButton);
    const Platform::FileDialogRequest& q = dialogs.asked.back();
    EXPECT_EQ(q.kind, Platform::FileDialogRequest::Open);
    EXPECT_EQ(q.title, QStringLiteral("Open Menu..."));
    EXPECT_EQ(q.filter, QStringLiteral("Quorlin Studio Menu (*.qmf)|*.QMF"));
    EXPECT_TRUE(q.overwritePrompt && q.pathMustExist && q.noReadOnly);
    EXPECT_EQ(f.Doc.FileName, QStringLiteral("one.qmf"));
    EXPECT_EQ(LastMenuDir, dir());
    EXPECT_EQ(f.MenuNameItems[0]->text(), QStringLiteral("one.qmf"));
    auto toasts = Toasts(f);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->Text(), QStringLiteral("Menu Loaded."));
    EXPECT_EQ(toasts[0]->Timer1->interval(), 600);
    CloseToasts(f);

    WriteFile(path("bad.qmf"), "MENU\x02");
    dialogs.answer(path("bad.qmf"));
    f.Open1->trigger();
    EXPECT_TRUE(Toasts(f).empty()); // closed at once, never "Menu Loaded."
    EXPECT_EQ(f.Doc.FileName, QStringLiteral("one.qmf"));
    ExpectIdle(f);

    box.asked.clear();
    dialogs.answer(path("nothere.qmf"));
    f.Open1->trigger();
    EXPECT_EQ(Messages(), QStringList({QStringLiteral("The menu \"") + path("nothere.qmf") +
                                       QStringLiteral("\" could no be found.")}));
    EXPECT_TRUE(Toasts(f).empty());
}

// The menu list: the first twenty menus of the folder in name order, any
// letter case of ".qmf"; an empty folder shows the one disabled item; a
// click opens the menu at once, without the save question.
TEST_F(EditorFiles, MenuListOffersTwentyMenus) {
    MainWindow& f = Start();
    ASSERT_TRUE(f.BinMenuSave(1, false, QStringLiteral("seed.und"), dir(), true, true));
    const QByteArray menu = ReadFile(path("seed.und"));
    const QString folder = dir() + "menus" + QDir::separator();
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList names;
    for (int i = 24; i >= 0; --i) {
        const QString name =
            QStringLiteral("m%1.%2").arg(i, 2, 10, QLatin1Char('0')).arg(i % 3 ? "qmf" : "QMF");
        WriteFile(folder + name, menu);
        names.prepend(name);
    }
    WriteFile(folder + "notes.txt", "x");

    LastMenuDir = folder;
    f.GetMenus();
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(f.MenuNameItems[i]->isVisible()) << i;
        EXPECT_TRUE(f.MenuNameItems[i]->isEnabled()) << i;
        EXPECT_EQ(f.MenuNameItems[i]->text(), names[i]);
        EXPECT_EQ(MenuPaths[i], folder + names[i]);
    }
    EXPECT_EQ(f.FileListBox1->count(), 25);

    f.Modified = 1;
    box.answer(Platform::mrNo); // the save question, as Open asks it
    f.MenuNameItems[7]->trigger();
    EXPECT_EQ(Messages(),
              QStringList({QStringLiteral("Do you want to save the changes you made to New Menu")}));
    box.asked.clear();
    EXPECT_EQ(f.Doc.FileName, names[7]);
    EXPECT_EQ(f.Doc.Folder, folder);
    EXPECT_EQ(f.Modified, 0);

    QFile::remove(folder + names[3]);
    f.MenuNameItems[3]->trigger();
    EXPECT_EQ(Messages(),
              QStringList({QStringLiteral("The following menu could no be found:\r\r") + folder + names[3]}));

    LastMenuDir = dir() + "empty" + QDir::separator();
    ASSERT_TRUE(QDir().mkpath(LastMenuDir));
    f.GetMenus();
    EXPECT_EQ(f.MenuNameItems[0]->text(), QStringLiteral("No menus found"));
    EXPECT_FALSE(f.MenuNameItems[0]->isEnabled());
    for (int i = 1; i < 20; ++i) EXPECT_FALSE(f.MenuNameItems[i]->isVisible()) << i;
}

// Every value the menu file stores: changing it marks the menu, so closing
// asks; No leaves the file as it was, Yes writes the new value.
TEST_F(EditorFiles, EveryStoredFieldIsAskedAboutAtClose) {
    MainWindow& f = Start();
    for (int n = 1; n <= 5; ++n) f.OpenPalette(n);
    const QString file = SaveAs(f, QStringLiteral("fields.qmf"));
    ASSERT_EQ(f.Doc.HasFile, 1);
    const auto selectButton1 = [&f] {
        f.Doc.Selection = 0;
        f.ToolButton30Click(); // Next: button 1
    };
    const auto flag = [](bool b) { return QString::number(b ? 1 : 0); };
    const struct {
        const char* label;
        std::function<void()> change;
        std::function<QString()> value;
    } rows[] = {
        {"title", [&] { QTest::keyClicks(f.Edit1, QStringLiteral("X")); }, [&] { return f.Edit1->text(); }},
        {"default text", [&] { QTest::keyClicks(f.Memo1, QStringLiteral("Y")); },
         [&] { return MemoText(f.Memo1); }},
        {"animate title", [&] { f.CheckBox7->click(); }, [&] { return flag(f.CheckBox7->isChecked()); }},
        {"menu sounds", [&] { f.DisableBuiltinSounds1->trigger(); },
         [&] { return flag(f.DisableBuiltinSounds1->isChecked()); }},
        {"caption",
         [&] {
             selectButton1();
             QTest::keyClicks(f.Edit2, QStringLiteral("Z"));
         },
         [&] { return f.Doc.Buttons[1].Caption; }},
        {"command",
         [&] {
             selectButton1();
             QTest::keyClicks(f.Edit4, QStringLiteral("prog"));
         },
         [&] { return f.Doc.Buttons[1].Command; }},
        {"argument",
         [&] {
             selectButton1();
             QTest::keyClicks(f.Edit3, QStringLiteral("-a"));
         },
         [&] { return f.Doc.Buttons[1].Argument; }},
        {"description",
         [&] {
             selectButton1();
             QTest::keyClicks(f.Memo2, QStringLiteral("about"));
         },
         [&] { return f.Doc.Buttons[1].Description; }},
        {"minimise",
         [&] {
             selectButton1();
             f.CheckBox4->click();
         },
         [&] { return QString::number(f.Doc.Buttons[1].MinimizeMenu); }},
        {"exit",
         [&] {
             selectButton1();
             f.CheckBox3->click();
         },
         [&] { return flag(f.Doc.Buttons[1].ExitMenu != 0); }},
        {"maximise",
         [&] {
             selectButton1();
             f.CheckBox8->click();
         },
         [&] { return QString::number(f.Doc.Buttons[1].MaximizeTarget); }},
        {"display position", [&] { f.PositionOptions[6]->click(); },
         [&] { return QString::number(f.Doc.Placement); }},
        {"Auto Adjust", [&] { f.CheckBox1->click(); }, [&] { return flag(f.CheckBox1->isChecked()); }},
        {"Auto Size Menu", [&] { f.CheckBox5->click(); }, [&] { return flag(f.CheckBox5->isChecked()); }},
        {"Auto Size Buttons", [&] { f.CheckBox6->click(); }, [&] { return flag(f.CheckBox6->isChecked()); }},
        {"button gap", [&] { QTest::keyClick(f.ScrollBar3, Qt::Key_PageDown); },
         [&] { return QString::number(f.ScrollBar3->value()); }},
        {"menu colour",
         [&] {
             f.Panel8->SetColor(f.Panel5->Color() ^ 0x00FFFFFF);
             QTest::mouseClick(f.Panel8, Qt::LeftButton);
         },
         [&] { return QString::number(f.Panel5->Color()); }},
        {"menu style", [&] { QTest::keyClick(f.ComboBox1, Qt::Key_Home); },
         [&] { return f.ComboBox1->currentText(); }},
        {"animation",
         [&] {
             QTest::keyClick(f.ComboBox3, Qt::Key_Down);
             f.Preview->Stop();
         },
         [&] { return QString::number(f.ComboBox3->currentIndex()); }},
        {"bold text",
         [&] {
             f.lblMenuTextClick();
             f.ToolButton53->click();
         },
         [&] { return flag(f.lblMenuText->StoredFont().Bold); }},
        {"title alignment",
         [&] {
             f.imgTitleSelClick();
             f.ToolButton59->click();
         },
         [&] { return QString::number(f.lblTitle->StoredFont().Alignment); }},
        {"title shadow depth", [&] { EditorTest::PickShadowDepth(f, -1, 4); },
         [&] { return QString::number(f.Doc.TitleShadowDepth); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        ASSERT_TRUE(f.BinMenuOpen(QStringLiteral("fields.qmf"), dir(), false));
        const QString old = row.value();
        row.change();
        const QString changed = row.value();
        ASSERT_NE(changed, old) << "the change changed nothing";
        EXPECT_EQ(f.Modified, 1);
        // No: the file keeps the old value.
        box.asked.clear();
        box.answer(Platform::mrNo);
        EXPECT_TRUE(f.FormCloseQuery());
        ASSERT_FALSE(box.asked.empty());
        EXPECT_EQ(box.asked[0].text,
                  QStringLiteral("Do you want to save the changes you made to fields.qmf"));
        ASSERT_TRUE(f.BinMenuOpen(QStringLiteral("fields.qmf"), dir(), false));
        EXPECT_EQ(row.value(), old);
        // Yes: the file takes the new value.
        row.change();
        box.asked.clear();
        box.answer(Platform::mrYes);
        EXPECT_TRUE(f.FormCloseQuery());
        ASSERT_FALSE(box.asked.empty());
        EXPECT_EQ(f.Modified, 0);
        ASSERT_TRUE(f.BinMenuOpen(QStringLiteral("fields.qmf"), dir(), false));
        EXPECT_EQ(row.value(), changed);
    }
    EXPECT_TRUE(QFileInfo::exists(file));
}

// The menu list's click on a modified menu asks the save question of Open;
// Cancel keeps the document and its undo history, No opens the chosen menu,
// Yes saves first.
TEST_F(EditorFiles, MenuListAsksBeforeReplacingAModifiedMenu) {
    MainWindow& f = Start();
    const QString folder = dir() + "list" + QDir::separator();
    ASSERT_TRUE(QDir().mkpath(folder));
    f.Edit1->setText(QStringLiteral("Listed"));
    ASSERT_TRUE(f.BinMenuSave(1, false, QStringLiteral("listed.qmf"), folder, true, true));
    f.Edit1->setText(QStringLiteral("Mine"));
    SaveAs(f, QStringLiteral("mine.qmf"));
    LastMenuDir = folder;
    f.GetMenus();
    ASSERT_EQ(f.MenuNameItems[0]->text(), QStringLiteral("listed.qmf"));
    for (const int answer : {Platform::mrCancel, Platform::mrNo, Platform::mrYes}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(f.BinMenuOpen(QStringLiteral("mine.qmf"), dir(), false));
        f.Edit1->setFocus();
        f.UndoMake();
        QTest::keyClicks(f.Edit1, QStringLiteral(" edited"));
        box.asked.clear();
        box.answer(answer);
        f.MenuNameItems[0]->trigger();
        ASSERT_FALSE(box.asked.empty());
        EXPECT_EQ(box.asked[0].text, QStringLiteral("Do you want to save the changes you made to mine.qmf"));
        if (answer == Platform::mrCancel) {
            EXPECT_EQ(f.Edit1->text(), QStringLiteral("Mine edited"));
            EXPECT_EQ(f.Doc.FileName, QStringLiteral("mine.qmf"));
            EXPECT_EQ(f.Doc.UndoDepth, 1);
            EXPECT_EQ(f.Modified, 1);
        } else {
            EXPECT_EQ(f.Edit1->text(), QStringLiteral("Listed"));
            EXPECT_EQ(f.Doc.FileName, QStringLiteral("listed.qmf"));
            EXPECT_EQ(Fields(path("mine.qmf")).Title,
                      answer == Platform::mrYes ? QStringLiteral("Mine edited") : QStringLiteral("Mine"));
        }
    }
}

// A saved menu named on the command line opens at start-up.
TEST_F(EditorFiles, StartUpOpensTheMenuNamedOnTheCommandLine) {
    MainWindow& f = Start();
    f.Edit1->setText(QStringLiteral("From The Command Line"));
    f.CreateSkin();
    const QString file = SaveAs(f, QStringLiteral("start.qmf"));
    forms.clear();
    ResetEditorGlobals();

    MainWindow& g = Start(file);
    ExpectIdle(g);
    EXPECT_EQ(g.Doc.FileName, QStringLiteral("start.qmf"));
    EXPECT_EQ(g.Edit1->text(), QStringLiteral("From The Command Line"));
    EXPECT_EQ(g.windowTitle(), QStringLiteral("start.qmf (From The Command Line) - ") + Utils::AppTitle);
    EXPECT_EQ(g.Modified, 0);
    EXPECT_EQ(g.Doc.UndoDepth, 0);
    EXPECT_EQ(LastMenuDir, dir());
    EXPECT_EQ(g.MenuNameItems[0]->text(), QStringLiteral("start.qmf"));
    EXPECT_FALSE(g.MenuPicture.isNull());
}

// A countdown still running when the menu is saved (by Save, by the close
// question or by the autorun wizard's question) is rendered first, so the
// stored background shows the title as typed.
TEST_F(EditorFiles, PendingCountdownIsRenderedBeforeSaving) {
    enum Way { Save, Close, Autorun };
    for (const Way way : {Save, Close, Autorun}) {
        SCOPED_TRACE(int(way));
        MainWindow& f = Start();
        SaveAs(f, QStringLiteral("count.qmf"));
        const QImage before = f.MenuPicture;
        f.Edit1->setText(QStringLiteral("A Much Longer Title Typed Just Now"));
        ASSERT_GT(f.RedrawCountdown, 0);
        f.Modified = 1;
        box.asked.clear();
        switch (way) {
        case Save: f.Save1->trigger(); break;
        case Close:
            box.answer(Platform::mrYes);
            f.close();
            break;
        case Autorun: {
            box.answer(Platform::mrYes);
            const auto watch = CloseWizardWhenShown();
            f.ToolButton23->click();
            break;
        }
        }
        EXPECT_EQ(f.RedrawCountdown, -1);
        MenuFileFields stored;
        ASSERT_TRUE(LoadMenuFile(path("count.qmf"), stored, true).ok());
        EXPECT_EQ(stored.Title, QStringLiteral("A Much Longer Title Typed Just Now"));
        EXPECT_NE(stored.Buttons[0].Pics[0], before);
        if (way != Close) {
            EXPECT_EQ(stored.Buttons[0].Pics[0], f.MenuPicture.convertToFormat(QImage::Format_RGB32));
        }
        forms.clear();
    }
}

// Create Autorun Program: the question about a modified menu, Cancel ends
// there; the wizard opens for the saved menu.
TEST_F(EditorFiles, AutorunCommandAsksToSaveThenOpensTheWizard) {
    MainWindow& f = Start();
    SaveAs(f, QStringLiteral("disc.qmf"));
    f.Modified = 1;
    box.asked.clear();
    box.answer(Platform::mrCancel);
    QString shownPath;
    auto watch = CloseWizardWhenShown(&shownPath);
    f.CreateAutorunEXE1->trigger();
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].text,
              QStringLiteral("Your autorun application will be created using the last saved\r"
                             "copy of your menu, do you want to save your menu now?"));
    EXPECT_EQ(box.asked[0].type, Platform::mtConfirmation);
    QCoreApplication::sendPostedEvents(); // what the command queued has run
    EXPECT_TRUE(shownPath.isEmpty()); // Cancel: no wizard
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<AutorunWizard*>(w));

    // Yes, and the save fails: the failure is said and no wizard opens (it
    // would build from the older saved copy).
    const QString folder = f.Doc.Folder;
    f.Doc.Folder = dir() + "missing" + QDir::separator();
    box.asked.clear();
    box.answer(Platform::mrYes);
    f.CreateAutorunEXE1->trigger();
    ASSERT_EQ(box.asked.size(), 2u);
    EXPECT_TRUE(box.asked[1].text.startsWith(QStringLiteral("A problem occured when saving the menu."))) << box.asked[1].text.toStdString();
    EXPECT_TRUE(shownPath.isEmpty());
    f.Doc.Folder = folder;

    box.answer(Platform::mrNo);
    f.CreateAutorunEXE2->trigger();
    EXPECT_EQ(shownPath, dir() + "Autorun" + Autorun::ExeSuffix);
    EXPECT_EQ(f.Modified, 1); // No: nothing saved
}

} // namespace

namespace {

// Every dialog that may not take a read-only file says so, naming the file,
// and stays open: the next answer (here Cancel) is the author's choice, and
// the read-only file is neither opened nor written.
TEST_F(EditorFiles, EveryDialogThatRefusesAReadOnlyFileSaysWhy) {
    MainWindow& f = Start();
    const QString locked = SaveAs(f, QStringLiteral("locked.qmf"));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner));
    const QByteArray before = TestSupport::ReadFile(locked);
    f.NewMenu();
    CloseToasts(f);
    Utils::AppPath = dir();
    const struct {
        const char* dialog;
        std::function<void()> open;
    } rows[] = {
        {"File > Open", [&] { f.Open1->trigger(); }},
        {"File > Save As", [&] { f.SaveAs1->trigger(); }},
        {"autorun wizard's Browse",
         [&] {
             AutorunWizard wizard(&f, QString(), dir());
             QTest::mouseClick(wizard.Button3, Qt::LeftButton);
         }},
        {"designer's Save Image As",
         [&] {
             ButtonStyleDesigner designer;
             designer.Timer1->stop();
             designer.SaveImage(false);
         }},
        {"designer's Save Button File As",
         [&] {
             ButtonStyleDesigner designer;
             designer.Timer1->stop();
             designer.Modified = 0;
             designer.SaveButtonAs1->trigger();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dialog);
        f.Modified = 0;
        box.asked.clear();
        dialogs.asked.clear();
        dialogs.answer(locked);
        dialogs.answer(std::nullopt);
        row.open();
        ASSERT_EQ(dialogs.asked.size(), 1u) << "one dialog, still open after the refusal";
        EXPECT_TRUE(dialogs.asked[0].noReadOnly);
        EXPECT_TRUE(dialogs.script.empty()) << "Cancel came after the refusal";
        ASSERT_FALSE(box.asked.empty()) << "the refusal says why";
        const QString said = box.asked.front().text;
        EXPECT_TRUE(said.contains(locked)) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("read-only"))) << said.toStdString();
        EXPECT_EQ(TestSupport::ReadFile(locked), before);
        EXPECT_NE(f.Doc.FileName, QStringLiteral("locked.qmf"));
        dialogs.script.clear();
    }
}

} // namespace
