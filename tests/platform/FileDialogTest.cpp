// The file dialog seam: the editor's filters in their "Description|*.A;*.B"
// form become Qt name filters offering each pattern in both letter cases, and
// the scripted double answers in order and cancels once its script is empty.
#include "platform/FileDialog.h"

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
