#pragma once

// A program's string table, menus and accelerator tables as a resource script ("res/resources.rc"):
// plain text in the layout of the time's resource scripts, for the window system's tables to load
// (STRINGTABLE, MENU with POPUP and MENUITEM, ACCELERATORS; texts in double quotes with \n, \t, \"
// and \\ escapes).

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

struct ResourceTables {
    std::vector<StringEntry> strings;
    std::vector<Menu> menus;
    std::vector<AcceleratorTable> accelerators;
};

std::string ResourceScript(ResourceTables const& tables);
// Writes res/resources.rc of the program.
void WriteResourceScript(ArtOutput const& out, ResourceTables const& tables);

} // namespace artgen::flat
