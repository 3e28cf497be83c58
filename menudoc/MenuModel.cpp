#include "menudoc/MenuModel.h"

namespace MenuModel {

void CopyButton(const MenuButton& source, MenuButton& dest) {
    if (&source == &dest) return;
    for (int i = 0; i < 3; ++i) {
        // A deep copy, so drawing into one slot afterwards never shows in the other.
        dest.Pics[i] = source.Pics[i].copy();
    }
    dest.Caption = source.Caption;
    dest.Argument = source.Argument;
    dest.Command = source.Command;
    dest.Shortcut = source.Shortcut;
    dest.MinimizeMenu = source.MinimizeMenu;
    dest.Description = source.Description;
    dest.MaximizeTarget = source.MaximizeTarget;
    dest.ExitMenu = source.ExitMenu;
}

} // namespace MenuModel
