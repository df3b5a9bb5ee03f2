// The explorer's string table, menus and accelerator tables, written as its resource script.
#include "tools/artgen/programs/ProgramArt.h"
#include "tools/artgen/programs/ResourceScript.h"

namespace artgen::flat {

namespace korrel_tables {

// Status-bar prompt, then after "\n" the tool tip, for every command of the menus and toolbar.
std::vector<StringEntry> Strings()
{
    // Each id appears once, and the entries are not in id order (128 comes before 120). Several
    // commands share a prompt under separate ids, such as 32805 and 32816, or 32797 and 40995, so
    // that every command id used by the menus and accelerators has its own entry. Entry 117 is a
    // run of 130 spaces, built with the count-and-character constructor rather than written out.
    return {
        { 100, "OLE initialization failed.  Make sure that the OLE libraries are the correct version." },
        { 107, "Processing" },
        { 117, std::string(130, ' ') },
        { 128, "Korrel\nKorrelMan\n\n\n\nKorrel.Document\nKorrelMan Document" },
        { 120, "Display Feedback\nShow Feedback" },
        { 32796, "Open the selected item\nOpen" },
        { 32797, "Delete the selected items\nDelete" },
        { 32798, "Rename the selected item\nRename" },
        { 32799, "Show the properties of the selected item\nProperties" },
        { 32802, "Make the preview's text larger\nLarger Text" },
        { 32803, "Make the preview's text smaller\nSmaller Text" },
        { 32804, "Choose the font of the preview\nPreview Font" },
        { 32805, "Create a new virtual drive of your own\nNew Virtual Drive" },
        { 32806, "Switch between the Beginner and Expert levels\nSkill Level" },
        { 32812, "Regroup your files into categorized drives\nCategorize" },
        { 32815, "Choose the kinds of file Korrel shows\nFile Inclusion" },
        { 32816, "Create a new virtual drive of your own\nNew Virtual Drive" },
        { 32817, "Regroup your files into categorized drives\nCategorize" },
        { 32818, "Choose the kinds of file Korrel shows\nInclusion List" },
        { 32822, "Create a new folder in the selected folder\nNew Folder" },
        { 32826, "View Using Windows Style\nView Style" },
        { 32829, "Show or close the gaps between the floors\nFloor Gaps" },
        { 32830, "Send the selected entries to the move clipboard\nSend to Move Clipboard" },
        { 32831, "Send the selected entries to the copy clipboard\nSend to Copy Clipboard" },
        { 32832, "Show the copy clipboard\nCopy Clipboard" },
        { 32833, "Show the move clipboard\nMove Clipboard" },
        { 32834, "Undo the last file operation\nUndo" },
        { 32835, "Draw the view afresh\nRefresh View" },
        { 32837, "Put the selected items on the copy clipboard\nCopy" },
        { 32840, "Show the folder's files as a plain list\nStandard View" },
        { 32841, "Delete the selected virtual or categorized drives\nDelete Drive" },
        { 32844, "Put the selected items on the move clipboard\nMove (cut)" },
        { 32848, "Show Omvar Help\nOmvar Help" },
        { 32849, "Show or hide Omvar Help\nOmvar Help" },
        { 32853, "Empty the Scrapyard of every drive\nEmpty Scrapyard" },
        { 32854, "Remove the categorized drives\nRemove Categorization" },
        { 32855, "Undo the last file operation\nUndo" },
        { 32856, "Remove the categorized drives\nRemove Categorization" },
        { 32858, "Set your Omvar Help score back to zero\nReset Score" },
        { 32859, "Tell us what you think of Korrel\nFeedback" },
        { 32861, "Mark the shown topic as known\nI Know This" },
        { 32862, "Read the Korrel overview\nOverview" },
        { 32863, "Launch QUIB! Zolt\nLaunch QUIB! Zolt" },
        { 32864, "Create a new file in this folder\nNew File" },
        { 40995, "Delete the selected items\nDelete" },
        { 40996, "Rename the selected item\nRename" },
        { 40997, "Show the properties of the selected item\nProperties" },
        { 57664, "Show the program's version\nAbout" },
        { 57665, "Quit Korrel\nExit" },
        { 61446, "Cannot do this because the destination folder is a child of the source folder." },
        { 61447, "Cannot do this because the source and destination are the same" },
        { 61450, "This folder already exists on the Clipboard" },
        { 61451, "This drive already exists on the Clipboard" },
    };
}

// A command entry: its text and command id, with an empty list of sub-entries.
MenuEntry Item(std::string text, int id)
{
    // The text is moved into the entry, so the by-value parameter costs no second copy.
    return { std::move(text), id, {} };
}
// An entry with every field at its default, so it has no text, no id and no sub-entries. Only the
// missing text sets it apart from an Item.
MenuEntry Separator()
{
    return {};
}
MenuEntry Popup(std::string text, std::vector<MenuEntry> entries)
{
    // A pop-up carries id 0 because it issues no command itself; its sub-entries hold the
    // commands, and they may nest, as "New" does inside "&File".
    return { std::move(text), 0, std::move(entries) };
}

// Menu 128 is a bar of four pop-ups, while menus 104, 105, 113 and 114 each hold a single pop-up.
// A command may appear in several menus under the same id, as Delete (32797) does in four of them.
// Rename uses 40996 on the bar but 32798 in the context menus, and both ids have prompts in
// Strings.
std::vector<Menu> Menus()
{
    return {
        { 128,
            {
                Popup("&File",
                    { Popup("New", { Item("F&older", 32822), Item("&Virtual Drive", 32805) }), Separator(),
                        Item("&Delete", 32797), Item("Rena&me", 40996), Item("P&roperties", 32799), Separator(),
                        Item("&Copy", 32837), Item("&Move (cut)", 32844), Separator(), Item("&Launch QUIB! Zolt", 32863), Item("E&xit", 57665) }),
                Popup("&Edit", { Item("&Undo", 32855), Separator(), Item("Empty &Scrapyard", 32853), Item("&Remove Categorization", 32854) }),
                Popup("&View", { Item("Categorize...", 32817), Item("&Inclusion List...", 32818) }),
                Popup("&Help", { Item("&FeedBack", 32859), Item("&Overview", 32862), Item("&Reset Score to Zero", 32858), Separator(), Item("&About Korrel...", 57664) }),
            } },
        // The panes' context menus: each one pop-up.
        { 104,
            { Popup("File",
                { Item("&Open", 32796), Item("&Delete", 32797), Item("Re&name", 32798), Separator(), Item("&Copy", 32837),
                    Item("&Move (cut)", 32844), Separator(), Item("New &File", 32864), Item("P&roperties", 32799), Separator(),
                    Item("R&efresh View", 32835), Item("Show as &Standard View", 32840) }) } },
        { 105,
            { Popup("Folder",
                { Item("&Open", 32796), Separator(), Item("&New Folder", 32822), Item("Delete\tDel", 32797), Item("Rename", 32798),
                    Item("&Copy", 32837), Item("&Move (cut)", 32844), Separator(), Item("Properties", 32799) }) } },
        { 113,
            { Popup("Clipboard",
                { Item("&Open", 32796), Item("&Delete", 32797), Item("P&roperties", 32799), Separator(),
                    Item("Show &Copy Clipboard", 32832), Item("Send to Cop&y Clipboard", 32831), Item("Show &Move Clipboard", 32833),
                    Item("Send to Mo&ve Clipboard", 32830) }) } },
        { 114,
            { Popup("Drive",
                { Item("Categorize...", 32812), Item("File &Inclusion", 32815), Item("New &Virtual Drive", 32816),
                    Item("&New Folder", 32822), Item("&Copy", 32837), Item("&Delete Virtual / Categorized Drive(s)", 32841),
                    Item("R&ename Virtual Drive", 32798), Item("&Remove Categorization", 32854), Separator(),
                    Item("&Properties", 32799) }) } },
    };
}

std::vector<AcceleratorTable> Accelerators()
{
    // Each accelerator gives a key name, a command id and then positional flags; flags left out
    // keep their defaults. A key may appear more than once with different flags, so VK_DELETE
    // alone gives 32797 while VK_DELETE with its second flag set gives 57635. Likewise VK_INSERT
    // gives 57634 with the first flag and 57637 with the second.
    return {
        { 128,
            {
                { "C", 57634, true },
                { "N", 57600, true },
                { "O", 57601, true },
                { "O", 32796, true },
                { "P", 57607, true },
                { "S", 57603, true },
                { "V", 57637, true },
                { "VK_BACK", 57643, false, false, true },
                { "VK_DELETE", 32797 },
                { "VK_DELETE", 57635, false, true },
                { "VK_ESCAPE", 32768 },
                { "VK_F2", 32861 },
                { "VK_F6", 57680 },
                { "VK_F6", 57681, false, true },
                { "VK_INSERT", 57634, true },
                { "VK_INSERT", 57637, false, true },
                { "VK_RETURN", 32799, false, false, true },
                { "X", 57635, true },
                { "Z", 57643, true },
            } },
        // The in-place table: F1 asks for the help window.
        { 6, { { "VK_F1", 32848 } } },
    };
}

// A dialog of w by h pixels in dialog units, as the picture it shows needs.
int UnitsX(int pixels)
{
    // Ceiling division turns pixels into horizontal dialog units (4 per base width), so a picture
    // is never cut short by rounding down. With a baseX of 7, for example, 300 pixels gives (1200
    // + 6) / 7 = 172 units.
    return (pixels * 4 + DialogBase().baseX - 1) / DialogBase().baseX;
}
int UnitsY(int pixels)
{
    // The same rounding-up for height, at 8 units per base height: with a baseY of 16, 180 pixels
    // gives (1440 + 15) / 16 = 90 units.
    return (pixels * 8 + DialogBase().baseY - 1) / DialogBase().baseY;
}

// The style string shared by the modal dialogs. It is a plain char pointer, so the callers wrap it
// in std::string before appending "|DS_CENTER" or "|WS_VSCROLL".
constexpr char const* kModal = "DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU";

// A notice whose picture covers it, with its OK picture button at the bottom right.
DialogResource Notice(int id, char const* caption, int pictureW, int pictureH)
{
    // The dialog is exactly the picture's size, so the picture covers it with no margin.
    int const cx = UnitsX(pictureW), cy = UnitsY(pictureH);
    // The 50 by 14 OK button, with id 1, is placed at cx - 58 and cy - 20, which leaves 8 units to
    // its right and 6 below it whatever size the picture has.
    return { id, cx, cy, std::string(kModal) + "|DS_CENTER", caption,
        { { "OK", 1, "Button", "BS_DEFPUSHBUTTON|BS_BITMAP|WS_TABSTOP", cx - 58, cy - 20, 50, 14 } } };
}

std::vector<DialogResource> Dialogs()
{
    // Ids of -1 mark static controls that the program never looks up. Dialog 268 is a child pane
    // with no caption, and 237 is a borderless popup that holds only a progress bar.
    return {
        { 100, 232, 221, std::string(kModal) + "|WS_VSCROLL", "About Korrel", {} },
        { 268, 232, 1540, "WS_CHILD", "",
            {
                { "#128", -1, "Static", "SS_ICON", 10, 10, 21, 20 },
                { "Korrel", -1, "Static", "SS_LEFT", 40, 10, 180, 10 },
                { "Korrel Release Version 1.3b", 1056, "Static", "SS_LEFT", 40, 22, 180, 10 },
                { "The QUIB file explorer: your drives as the storeys of a building, your folders as its corridors and your files as its rooms.", -1, "Static", "SS_LEFT", 10, 40, 210, 40 },
                { "Omvar Help tells you about whatever the mouse points at; mark a topic as known with F2 to raise your score.", -1, "Static", "SS_LEFT", 10, 86, 210, 30 },
            } },
        { 237, 300, 219, "WS_POPUP|WS_BORDER|DS_CENTER", "", { { "", 1088, "msctls_progress32", "WS_BORDER", 185, 197, 99, 14 } } },
        { 252, 171, 154, kModal, "Omvar Guardian",
            {
                { "OK", 1, "Button", "BS_DEFPUSHBUTTON|WS_TABSTOP", 55, 133, 50, 14 },
                { "Cancel", 2, "Button", "BS_PUSHBUTTON|WS_TABSTOP", 111, 133, 50, 14 },
                { "", 1097, "Button", "BS_AUTOCHECKBOX|WS_TABSTOP", 7, 123, 8, 8 },
                { "", 1100, "Static", "SS_LEFT|NOT WS_VISIBLE", 7, 50, 157, 30 },
                { "", 1101, "Static", "SS_LEFT|NOT WS_VISIBLE", 7, 85, 157, 20 },
            } },
        { 296, UnitsX(300) + 14, UnitsY(180) + 30, std::string(kModal) + "|DS_CENTER", "Congratulations!",
            {
                { "#295", -1, "Static", "SS_BITMAP", 7, 7, UnitsX(300), UnitsY(180) },
                { "OK", 1, "Button", "BS_DEFPUSHBUTTON|WS_TABSTOP", UnitsX(300) / 2 - 18, UnitsY(180) + 12, 50, 14 },
            } },
        Notice(301, "Quib Zolt Not Found", DialogBase().X(200), DialogBase().Y(100)),
        Notice(304, "Korrel Overview Documents", DialogBase().X(200), DialogBase().Y(100)),
    };
}

} // namespace korrel_tables

// Builds the whole resource script for the explorer from the string, menu, accelerator and dialog
// tables.
void MakeKorrelTables(ArtOutput& out)
{
    using namespace korrel_tables;
    // The dialogs of this file come first; the ones from KorrelDialogs are appended after them,
    // and the script lists them in that order.
    auto dialogs = Dialogs();
    auto more = KorrelDialogs();
    dialogs.insert(dialogs.end(), more.begin(), more.end());
    // All four tables go into one call, so they are written together as a single resource script
    // into out.
    WriteResourceScript(out, { Strings(), Menus(), Accelerators(), dialogs });
}

} // namespace artgen::flat
