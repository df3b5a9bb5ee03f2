/*
 * Turns ResourceTables into resource-script text and writes it to res/resources.rc. ResourceScript
 * writes its blocks in a fixed order: the string table, then each menu, each accelerator table and
 * each dialog, each closed by END and a blank line. Empty vectors produce no block, so empty
 * tables give an empty file. Every quoted text passes through Quoted, and PutEntries recurses into
 * nested pop-ups.
 */
#include "tools/artgen/programs/ResourceScript.h"

namespace artgen::flat {

namespace {

// Only newline, tab, double quote and backslash are escaped. Any other byte, a carriage return
// included, is copied unchanged. For example, a"b comes out as "a\"b".
std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

void PutEntries(std::string& out, std::vector<MenuEntry> const& entries, int depth)
{
    std::string const indent(std::size_t(depth) * 4, ' ');
    for (MenuEntry const& e : entries) {
        // A non-empty popup is tested first, so its id is never written. An entry with empty text
        // and no popup becomes a separator whatever its id. The indent is four spaces per depth,
        // and top-level menus start at depth 1.
        if (!e.popup.empty()) {
            out += indent + "POPUP " + Quoted(e.text) + "\n" + indent + "BEGIN\n";
            PutEntries(out, e.popup, depth + 1);
            out += indent + "END\n";
        } else if (e.text.empty()) {
            out += indent + "MENUITEM SEPARATOR\n";
        } else {
            out += indent + "MENUITEM " + Quoted(e.text) + ", " + std::to_string(e.id) + "\n";
        }
    }
}

} // namespace

std::string ResourceScript(ResourceTables const& tables)
{
    std::string out;
    if (!tables.strings.empty()) {
        out += "STRINGTABLE\nBEGIN\n";
        for (StringEntry const& s : tables.strings)
            out += "    " + std::to_string(s.id) + ", " + Quoted(s.text) + "\n";
        out += "END\n\n";
    }
    for (Menu const& menu : tables.menus) {
        out += std::to_string(menu.id) + " MENU\nBEGIN\n";
        PutEntries(out, menu.popups, 1);
        out += "END\n\n";
    }
    for (AcceleratorTable const& table : tables.accelerators) {
        out += std::to_string(table.id) + " ACCELERATORS\nBEGIN\n";
        for (Accelerator const& a : table.entries) {
            // A one-character key is quoted, and a longer one is written bare. Every entry is
            // VIRTKEY, and modifiers follow in the order CONTROL, SHIFT, ALT. Example: key C,
            // command 100 with control gives "C", 100, VIRTKEY, CONTROL.
            bool const letter = a.key.size() == 1;
            out += "    " + (letter ? Quoted(a.key) : a.key) + ", " + std::to_string(a.command) + ", VIRTKEY";
            if (a.control)
                out += ", CONTROL";
            if (a.shift)
                out += ", SHIFT";
            if (a.alt)
                out += ", ALT";
            out += "\n";
        }
        out += "END\n\n";
    }
    for (DialogResource const& d : tables.dialogs) {
        out += std::to_string(d.id) + " DIALOGEX 0, 0, " + std::to_string(d.cx) + ", " + std::to_string(d.cy) + "\n";
        out += "STYLE " + d.style + "\n";
        if (!d.exStyle.empty())
            out += "EXSTYLE " + d.exStyle + "\n";
        if (!d.caption.empty())
            out += "CAPTION " + Quoted(d.caption) + "\n";
        // Every dialog gets this same font line and is placed at 0, 0. A control with an empty
        // style writes 0.
        out += "FONT 8, \"MS Sans Serif\"\nBEGIN\n";
        for (DialogControl const& c : d.controls)
            out += "    CONTROL " + Quoted(c.text) + ", " + std::to_string(c.id) + ", " + Quoted(c.className) + ", "
                + (c.style.empty() ? std::string("0") : c.style) + ", " + std::to_string(c.x) + ", " + std::to_string(c.y)
                + ", " + std::to_string(c.cx) + ", " + std::to_string(c.cy) + "\n";
        out += "END\n\n";
    }
    return out;
}

void WriteResourceScript(ArtOutput const& out, ResourceTables const& tables)
{
    std::string const text = ResourceScript(tables);
    // The text is written byte for byte, so lines end in a bare newline.
    WriteFile(out.ResourceFolder() / "resources.rc", std::vector<std::uint8_t>(text.begin(), text.end()));
}

} // namespace artgen::flat
