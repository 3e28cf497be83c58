// The file dialog seam: the editor's filters in their "Description|*.A;*.B"
// form become Qt name filters offering each pattern in both letter cases, and
// the scripted double answers in order and cancels once its script is empty;
// a choice the request refuses is named in a message and the dialog stays.
#include "platform/FileDialog.h"
#include "platform/MessageBoxScripted.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct FilterCase {
    const char* filter;
    QStringList expected;
};

TEST(FileDialog, QtNameFilters) {
    const FilterCase cases[] = {
        {"Photo or Image (*.jpg;*.jpeg;*.bmp)|*.JPG;*.JPEG;*.BMP",
         {QStringLiteral("Photo or Image (*.JPG *.jpg *.JPEG *.jpeg *.BMP *.bmp)")}},
        {"Quorlin Studio Menu (*.qmf)|*.QMF", {QStringLiteral("Quorlin Studio Menu (*.QMF *.qmf)")}},
        {"Menus|*.qmf|All files|*.*", {QStringLiteral("Menus (*.qmf)"), QStringLiteral("All files (*.*)")}},
        {"", {}},
        {"Description without patterns", {}},
    };
    for (const FilterCase& c : cases)
        EXPECT_EQ(Platform::QtNameFilters(QString::fromLatin1(c.filter)), c.expected) << c.filter;
}

TEST(FileDialog, ScriptedDoubleAnswersInOrderThenCancels) {
    Platform::ScriptedFileDialog dialogs;
    dialogs.answer(QStringLiteral("/a/b.qmf"));
    dialogs.answer(std::nullopt);
    Platform::FileDialogRequest r;
    r.title = QStringLiteral("Open Menu...");
    EXPECT_EQ(Platform::fileDialog().show(nullptr, r), std::optional<QString>(QStringLiteral("/a/b.qmf")));
    EXPECT_EQ(Platform::fileDialog().show(nullptr, r), std::nullopt);
    EXPECT_EQ(Platform::fileDialog().show(nullptr, r), std::nullopt); // script empty: Cancel
    ASSERT_EQ(dialogs.asked.size(), 3u);
    EXPECT_EQ(dialogs.asked[0].title, QStringLiteral("Open Menu..."));
}

} // namespace

// The one check of every dialog: a read-only file where none may be chosen,
// or a folder that does not exist where it must, is refused with a message
// naming the file, after which the dialog takes the next answer.
TEST(FileDialog, RefusedChoicesAreNamedAndTheDialogStays) {
    QTemporaryDir tmp;
    const QString locked = tmp.filePath(QStringLiteral("locked.qmf"));
    const QString open = tmp.filePath(QStringLiteral("open.qmf"));
    for (const QString& p : {locked, open}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner));
    const QString nowhere = tmp.filePath(QStringLiteral("gone/menu.qmf"));
    Platform::FileDialogRequest noReadOnly, mustExist, plain;
    noReadOnly.noReadOnly = true;
    mustExist.pathMustExist = true;
    const struct {
        const Platform::FileDialogRequest& request;
        QString chosen;
        const char* refusal; // empty: taken
    } rows[] = {
        {noReadOnly, locked, "This file is set to read-only."},
        {noReadOnly, open, ""},
        {noReadOnly, tmp.filePath(QStringLiteral("new.qmf")), ""},
        {plain, locked, ""},
        {mustExist, nowhere, "Path does not exist."},
        {mustExist, open, ""},
        {plain, nowhere, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.chosen.toStdString());
        const QString why = Platform::RefusalOf(row.request, row.chosen);
        EXPECT_EQ(why.isEmpty(), !*row.refusal) << why.toStdString();
        if (*row.refusal) {
            EXPECT_TRUE(why.startsWith(row.chosen)) << why.toStdString();
            EXPECT_TRUE(why.contains(QLatin1String(row.refusal))) << why.toStdString();
        }
        // The double refuses as the real dialog does and takes the next answer.
        Platform::ScriptedMessageBox box;
        Platform::ScriptedFileDialog dialog;
        dialog.answer(row.chosen);
        dialog.answer(open);
        const std::optional<QString> got = dialog.show(nullptr, row.request);
        EXPECT_EQ(got, *row.refusal ? open : row.chosen);
        ASSERT_EQ(box.asked.size(), *row.refusal ? 1u : 0u);
        if (*row.refusal) {
            EXPECT_EQ(box.asked[0].text, why);
        }
    }
}
