#pragma once
// The window system's own record of a menu (not for programs): its items in order. Drawing and the
// menu loop read it; the item calls of Menus.h change it.

#include "platform/ui/Menus.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

struct MenuItemRecord {
    std::string text; // with its '&' mnemonic and a tab before the accelerator text
    UINT id { 0 };
    UINT flags { 0 }; // MF_ state and type bits
    HMENU popup { nullptr };

    bool Separator() const { return (flags & MF_SEPARATOR) != 0; }
    bool Grayed() const { return (flags & (MF_GRAYED | MF_DISABLED)) != 0; }
    bool Checked() const { return (flags & MF_CHECKED) != 0; }
};

struct MenuRecord {
    bool bar { false };
    std::vector<MenuItemRecord> items;
};

// A copy of the menu's items (menus may change while one is shown), or nothing for a bad handle.
std::optional<MenuRecord> MenuCopy(HMENU menu);
// The character after '&' in lower case, or 0.
char MnemonicOf(const std::string& text);

} // namespace ui
