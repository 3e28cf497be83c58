// The association's text files: the MIME package and our line in mimeapps.list.
#include "setup/FileAssociation.h"
#include "tests/support/TestSupport.h"

using namespace Setup::FileAssociation;

namespace {

const QString Type = "application/x-quorlin-studio-menu";
// Has the shape of a desktop-file ID: the group folder, a dash, then the entry's file name.
const QString Id = "Quorlin Studio-Quorlin Studio Menu Editor.desktop";

// WithDefaultApplication works from text to text. A missing group is appended after a blank line,
// or without one when the text is empty. In an existing group a new line goes right below the
// header, while an old line for the type is replaced. The same key under another group is not a
// match.
TEST(FileAssociation, DefaultApplicationLineIsAddedOrReplaced) {
    const struct {
        const char* label;
        QString before;
        QString after;
    } rows[] = {
        {"empty file", "", "[Default Applications]\n" + Type + "=" + Id + ";\n"},
        {"other groups kept", "[Added Associations]\ntext/plain=ed.desktop;\n",
         "[Added Associations]\ntext/plain=ed.desktop;\n\n[Default Applications]\n" + Type + "=" + Id +
             ";\n"},
        {"inserted at the group's start", "[Default Applications]\ntext/plain=ed.desktop;\n[Other]\n",
         "[Default Applications]\n" + Type + "=" + Id + ";\ntext/plain=ed.desktop;\n[Other]\n"},
        {"old line replaced", "[Default Applications]\n" + Type + "=old.desktop;\n",
         "[Default Applications]\n" + Type + "=" + Id + ";\n"},
        {"same key in another group untouched", "[Added Associations]\n" + Type + "=x.desktop;\n",
         "[Added Associations]\n" + Type + "=x.desktop;\n\n[Default Applications]\n" + Type + "=" + Id +
             ";\n"},
    };
    for (const auto& r : rows) EXPECT_EQ(WithDefaultApplication(r.before, Type, Id), r.after) << r.label;
}

// The value is a list parted by semicolons, so only our ID is cut out: "other.desktop;" stays when
// ours followed it, and the whole line goes when ours was the only one.
TEST(FileAssociation, RemovalTakesOnlyOurIdOutOfOurLine) {
    const struct {
        const char* label;
        QString before;
        QString after;
        // True exactly in the rows where the text changes.
        bool removed;
    } rows[] = {
        {"our line goes", "[Default Applications]\ntext/plain=ed.desktop;\n" + Type + "=" + Id + ";\n",
         "[Default Applications]\ntext/plain=ed.desktop;\n", true},
        {"other ids stay", "[Default Applications]\n" + Type + "=other.desktop;" + Id + ";\n",
         "[Default Applications]\n" + Type + "=other.desktop;\n", true},
        {"someone else's default stays", "[Default Applications]\n" + Type + "=other.desktop;\n",
         "[Default Applications]\n" + Type + "=other.desktop;\n", false},
        {"our id elsewhere stays", "[Added Associations]\n" + Type + "=" + Id + ";\n",
         "[Added Associations]\n" + Type + "=" + Id + ";\n", false},
        {"nothing there", "", "", false},
    };
    for (const auto& r : rows) {
        // Starts as the opposite of the expected value, so the call must set it in both cases,
        // also when nothing was removed.
        bool removed = !r.removed;
        EXPECT_EQ(WithoutDefaultApplication(r.before, Type, {Id}, removed), r.after) << r.label;
        EXPECT_EQ(removed, r.removed) << r.label;
    }
    // Group headers and blank lines count as nothing, but a comment is content, so a file with a
    // note in it is not taken for empty.
    EXPECT_TRUE(HoldsNothing("[Default Applications]\n\n"));
    EXPECT_TRUE(HoldsNothing(""));
    EXPECT_FALSE(HoldsNothing("[Default Applications]\n# note\n"));
}

// The pieces are looked for one by one, so their order and the layout between them are left open.
TEST(FileAssociation, PackageDeclaresTypeCommentIconAndPattern) {
    const QString text =
        QString::fromUtf8(MimePackageText(Type, "Quorlin Studio Menu", ".qmf", MenuIconName));
    EXPECT_TRUE(text.contains("<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"));
    EXPECT_TRUE(text.contains("<mime-type type=\"application/x-quorlin-studio-menu\">"));
    EXPECT_TRUE(text.contains("<comment>Quorlin Studio Menu</comment>"));
    // The icon name is the MIME type with its slash turned into a dash.
    EXPECT_TRUE(text.contains("<icon name=\"application-x-quorlin-studio-menu\"/>"));
    // The bare suffix passed in gets its asterisk here.
    EXPECT_TRUE(text.contains("<glob pattern=\"*.qmf\"/>"));
}

} // namespace
