#pragma once

// A program's string table, menus, accelerator tables and dialog templates as a resource script
// ("res/resources.rc"): plain text in the layout of the time's resource scripts, for the window
// system's tables to load (STRINGTABLE, MENU with POPUP and MENUITEM, ACCELERATORS, DIALOGEX with
// STYLE, EXSTYLE, CAPTION, FONT and generic CONTROL lines; texts in double quotes with \n, \t, \"
// and \\ escapes; styles as the window system's flag names joined by "|", "NOT WS_VISIBLE" for a
// control that starts hidden).

#include "tools/artgen/ArtOutput.h"

#include <string>
#include <vector>

namespace artgen::flat {

struct MenuEntry {
    std::string text; // empty with id 0: a separator
    int id { 0 };
    std::vector<MenuEntry> popup; // entries of a pop-up (then id is unused)
};

struct Menu {
    int id;
    std::vector<MenuEntry> popups;
};

struct Accelerator {
    std::string key; // a letter ("C") or a virtual key name ("VK_DELETE")
    int command;
    bool control { false };
    bool shift { false };
    bool alt { false };
};

struct AcceleratorTable {
    int id;
    std::vector<Accelerator> entries; // in table order (the first entry for a key wins)
};

struct StringEntry {
    int id;
    std::string text;
};

// A control of a dialog template, in dialog units.
struct DialogControl {
    std::string text; // "#<id>" on a picture names its bitmap
    int id;
    std::string className; // "Button", "Static", "Edit", "ListBox", "ComboBox", "msctls_progress32", ...
    std::string style; // flag names joined by "|", e.g. "BS_BITMAP|WS_TABSTOP"
    int x, y, cx, cy;
};

struct DialogResource {
    int id;
    int cx, cy; // dialog units
    std::string style;
    std::string caption; // none when empty
    std::vector<DialogControl> controls;
    std::string exStyle {};
};

struct ResourceTables {
    std::vector<StringEntry> strings;
    std::vector<Menu> menus;
    std::vector<AcceleratorTable> accelerators;
    std::vector<DialogResource> dialogs;
};

std::string ResourceScript(ResourceTables const& tables);
// Writes res/resources.rc of the program.
void WriteResourceScript(ArtOutput const& out, ResourceTables const& tables);

} // namespace artgen::flat
