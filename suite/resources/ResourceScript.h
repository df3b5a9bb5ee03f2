#pragma once

// A program's resource script ("res/resources.rc", written by the artwork generator): its string
// table, menus, accelerator tables and dialog templates, in the layout of the time's scripts:
//
//   STRINGTABLE / BEGIN / <id>, "<text>" ... / END
//   <id> MENU / BEGIN / POPUP "<text>" BEGIN ... END | MENUITEM "<text>", <id> | MENUITEM SEPARATOR / END
//   <id> ACCELERATORS / BEGIN / "<letter>" or VK_<name>, <command>, VIRTKEY[, CONTROL][, SHIFT][, ALT] / END
//   <id> DIALOGEX <x>, <y>, <cx>, <cy> / STYLE <flags> / [EXSTYLE <flags>] / [CAPTION "<text>"] /
//       FONT <size>, "<face>" / BEGIN / CONTROL "<text>", <id>, "<class>", <flags>, <x>, <y>, <cx>, <cy> / END
//
// Texts are in double quotes with \n, \t, \" and \\ escapes; flags are the window system's names
// joined by "|" ("NOT WS_VISIBLE" for a control that starts hidden), or 0.

#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace suite {

struct ResourceScript {
    std::vector<std::pair<UINT, std::string>> strings;
    std::vector<std::pair<UINT, std::vector<ui::MenuEntry>>> menus;
    std::vector<std::pair<UINT, std::vector<ACCEL>>> accelerators;
    std::vector<ui::DialogTemplate> dialogs;
};

// The script's tables; nothing when the text is not such a script, with the line number and
// what was wrong in `error`.
std::optional<ResourceScript> ParseResourceScript(std::string_view text, std::string* error = nullptr);

// Fills the window system's tables with a program's resources from its host folder "res": the
// script's tables and every "bitmap_<id>.bmp" and "icon_<id>.ico" (read when first loaded).
// False, with the reason in `error`, when the script is missing or damaged (nothing is added then).
bool AddProgramResources(const std::string& hostResourceFolder, std::string* error = nullptr);

} // namespace suite
