/*
 * Lets the user pick one of fifteen built-in styles and hands its id to a callback that does the
 * actual copying. The constructor builds the fixed-size form and fills the list, then preselects
 * the entry held in Editor::CopyStyleIndex. OK runs the callback and closes the dialog as accepted
 * or rejected by its result. The shared index changes only after a successful copy, so the next
 * dialog opens on the last style copied.
 */
#include "editor/dialogs/CopyButtonStyleDialog.h"
#include "editor/dialogs/HelpViewer.h"
#include "editor/shared/EditorState.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Item i is the built-in style with id i.
const char* const kStyleNames[] = {"Professional",    "Classic Gamer",    "Neo-Tribal",
                                   "Underground",     "Panel Tablet",     "XP Style",
                                   "Blue Ribbon",     "Headlines",        "Forum",
                                   "My Photo Smooth", "My Photo Sharp",   "My Photo Bevelled",
                                   "My Photo Light",  "My Photo Fashion", "My Photo Frames"};

} // namespace

CopyButtonStyleDialog::CopyButtonStyleDialog(QWidget& owner, std::function<bool(int builtInId)> copy)
    : QDialog(&owner), copy_(std::move(copy)) {
    setObjectName(QStringLiteral("frmCopyCustom"));
    setWindowTitle(QStringLiteral("Custom Button Style"));
    setModal(true);
    setFixedSize(337, 221);
    // F1 opens the help at the anchor listed there as "Menu Enhancement Options".
    Help::AddHelpKey(*this, QStringLiteral("sorv4704"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setText(QStringLiteral(
        "This function allows you to copy the buttons from any menu style to the My Background style for use "
        "on "
        "your own background menus. The new button style will then be used until you restart the Menu Editor "
        "application."));
    Label1->setGeometry(12, 10, 313, 76);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setText(QStringLiteral("Which button style would you like to use with your custom background?"));
    Label2->setGeometry(12, 92, 313, 36);

    Label5 = new QLabel(QStringLiteral("Menu Style"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(12, 138, 80, 20);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Items go in array order, because the row number is later passed on as the style id.
    for (const char* name : kStyleNames) ComboBox1->addItem(QString::fromLatin1(name));
    ComboBox1->setGeometry(96, 136, 229, 24);

    Command3000 = new QPushButton(QStringLiteral("&OK"), this);
    Command3000->setObjectName(QStringLiteral("Command3000"));
    Command3000->setDefault(true);
    Command3000->setGeometry(160, 184, 80, 26);
    connect(Command3000, &QPushButton::clicked, this, [this] { Command3000Click(); });

    Command3001 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command3001->setObjectName(QStringLiteral("Command3001"));
    Command3001->setGeometry(245, 184, 80, 26);
    // Cancel goes straight to reject, so the callback does not run and the stored index stays as
    // it was.
    connect(Command3001, &QPushButton::clicked, this, &QDialog::reject);

    // Must come after the list is filled: the range check uses the item count, and on an empty box
    // the stored choice would be lost.
    FormCreate();
    // Centred on the main window.
    move(owner.geometry().center() - rect().center());
}

void CopyButtonStyleDialog::FormCreate() {
    const int index = Editor::CopyStyleIndex;
    // With fifteen items, a stored 14 is kept, while -1 or 15 falls back to row 0.
    ComboBox1->setCurrentIndex(index >= 0 && index < ComboBox1->count() ? index : 0);
}

// An empty callback ends the same way as one that returns false: the dialog is rejected.
void CopyButtonStyleDialog::Command3000Click() {
    const int index = ComboBox1->currentIndex();
    // The photo "My Background" needed was not chosen: nothing was copied.
    if (!copy_ || !copy_(index)) {
        reject();
        return;
    }
    // Stored only once the copy has succeeded, so a refused copy leaves the earlier choice in
    // place.
    Editor::CopyStyleIndex = index;
    accept();
}
