// The explorer's dialog templates beyond the splash and the notices: the confirmations of the
// file operations, the progress dialogs, the help window and its topic dialog, the score panel,
// the scrolling message, the filter, categorize and properties dialogs and the small ones. Sizes
// and places the explorer states are kept; the rest is laid out here.
#include "tools/artgen/programs/ProgramArt.h"
#include "tools/artgen/programs/ResourceScript.h"

namespace artgen::flat {

namespace korrel_dialogs {

// A modal frame with a caption and a system menu. Most dialogs here use it; the progress and
// notice dialogs spell out the same style without WS_SYSMENU.
constexpr char const* kModal = "DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU";
// A push button with a tab stop. kDefault is the same with the default-button style, and Push
// picks it when isDefault is set.
constexpr char const* kButton = "BS_PUSHBUTTON|WS_TABSTOP";
constexpr char const* kDefault = "BS_DEFPUSHBUTTON|WS_TABSTOP";
// A text filled in with names when the dialog shows: an "&" in a name is shown as it is.
constexpr char const* kNames = "SS_LEFT|SS_NOPREFIX";

// Builds a Static control. The fields go text, id, class, style, then x, y, width and height.
// Labels that are never addressed use id -1.
DialogControl Text(std::string text, int id, int x, int y, int cx, int cy, std::string style = "SS_LEFT")
{
    return { std::move(text), id, "Static", std::move(style), x, y, cx, cy };
}
// Push buttons default to 50 by 14, and isDefault chooses kDefault over kButton.
DialogControl Push(std::string text, int id, int x, int y, int cx = 50, int cy = 14, bool isDefault = false)
{
    return { std::move(text), id, "Button", isDefault ? kDefault : kButton, x, y, cx, cy };
}

// A file-operation confirmation: its icon at the top left, the question beside it, the answers
// along the bottom (Yes 6, Yes to All 12807, No 7, Cancel 2).
DialogResource Confirmation(int id, char const* caption, int icon, std::vector<DialogControl> texts, bool yesToAllAndCancel)
{
    // The icon comes first, as a Static with SS_ICON whose text is "#" followed by the icon's
    // number (for example "#142"). It always has id 12304 and sits at (10, 10).
    std::vector<DialogControl> controls { Text("#" + std::to_string(icon), 12304, 10, 10, 21, 20, "SS_ICON") };
    // The caller's texts follow the icon in the order they were given.
    controls.insert(controls.end(), texts.begin(), texts.end());
    // With all four answers, the buttons start at x 20, 75, 130 and 185: each is 50 wide with 5
    // between them, and all sit at y 76.
    if (yesToAllAndCancel) {
        // Only Yes is the default button, so pressing Enter answers Yes.
        controls.push_back(Push("&Yes", 6, 20, 76, 50, 14, true));
        controls.push_back(Push("Yes to &All", 12807, 75, 76));
        controls.push_back(Push("&No", 7, 130, 76));
        controls.push_back(Push("Cancel", 2, 185, 76));
    } else {
        // Without them, Yes and No keep the middle two places of the four-button row, so both
        // layouts line up.
        controls.push_back(Push("&Yes", 6, 75, 76, 50, 14, true));
        controls.push_back(Push("&No", 7, 130, 76));
    }
    // Every confirmation built here shares a 255 by 98 modal frame, and its buttons end at y 90.
    return { id, 255, 98, kModal, caption, std::move(controls) };
}

// Two texts in one place, the second hidden: the explorer shows the one that fits the case.
std::vector<DialogControl> OneOfTwo(int first, std::string a, int second, std::string b)
{
    // Both texts fill the same 205 by 40 rectangle at (40, 12). The second's style becomes
    // "SS_LEFT|SS_NOPREFIX|NOT WS_VISIBLE", so it starts hidden.
    return { Text(std::move(a), first, 40, 12, 205, 40, kNames),
        Text(std::move(b), second, 40, 12, 205, 40, std::string(kNames) + "|NOT WS_VISIBLE") };
}

// Most entries come from Confirmation with all four answers. 1013 passes false and so gets only
// Yes and No, and 1016 and 1017 share icon 148.
std::vector<DialogResource> Confirmations()
{
    // 1010 and 1014 are written out rather than built by Confirmation. 1010 is 120 high with three
    // label-and-edit rows; only the third edit (12803) is editable and has a tab stop, and its
    // buttons reuse ids 6, 12807, 7 and 2 for OK, Automatic, Skip and Cancel. 1014 is 140 high and
    // has the question, then two rows of icon and details (12300 with 12302, and 12301 with 12303)
    // whose icons name nothing in their text, and its four answers sit lower, at y 118.
    return {
        { 1010, 255, 120, kModal, "Select Filename",
            {
                Text("The destination does not support long file names. Please enter a name for this file.", -1, 10, 8, 235, 18),
                Text("Original path:", -1, 10, 30, 55, 9),
                { "", 12802, "Edit", "ES_AUTOHSCROLL|ES_READONLY", 70, 28, 175, 12 },
                Text("To folder:", -1, 10, 46, 55, 9),
                { "", 12801, "Edit", "ES_AUTOHSCROLL|ES_READONLY", 70, 44, 175, 12 },
                Text("&New name:", -1, 10, 62, 55, 9),
                { "", 12803, "Edit", "ES_AUTOHSCROLL|WS_TABSTOP", 70, 60, 175, 12 },
                Push("OK", 6, 20, 98, 50, 14, true),
                Push("&Automatic", 12807, 75, 98),
                Push("&Skip", 7, 130, 98),
                Push("Cancel", 2, 185, 98),
            } },
        Confirmation(1011, "Confirm File Delete", 142,
            OneOfTwo(12291, "Are you sure you want to send '%1' to the Scrapyard ?", 12295, "Are you sure you want to delete '%1'?"), true),
        Confirmation(1012, "Confirm Folder Delete", 143,
            { Text("Are you sure you want to send the folder '%1' and all its subfolders to the scrapyard? ", 12291, 40, 12, 205, 40, kNames) }, true),
        Confirmation(1013, "Confirm Multiple File Delete", 144,
            OneOfTwo(12291, "Are you sure you want to send these %1 items to the Recycle Bin?", 12295, "Are you sure you want to delete these %1 items?"), false),
        { 1014, 255, 140, kModal, "Confirm File Replace",
            {
                Text("#145", 12304, 10, 10, 21, 20, "SS_ICON"),
                Text("Folder '%1' already contains a file named '%2'.", 12291, 40, 10, 205, 18, kNames),
                Text("Would you like to replace the existing file", -1, 40, 30, 205, 9),
                Text("", 12300, 40, 42, 21, 20, "SS_ICON"),
                Text("(unknown date and size)", 12302, 66, 48, 180, 9),
                Text("with this one?", -1, 40, 68, 205, 9),
                Text("", 12301, 40, 80, 21, 20, "SS_ICON"),
                Text("(unknown date and size)", 12303, 66, 86, 180, 9),
                Push("&Yes", 6, 20, 118, 50, 14, true),
                Push("Yes to &All", 12807, 75, 118),
                Push("&No", 7, 130, 118),
                Push("Cancel", 2, 185, 118),
            } },
        Confirmation(1015, "Confirm Folder Replace", 146,
            { Text("Folder '%1' already contains a folder named '%2'.\n\nIf the files in the existing folder have the same name as files in the other folder, they will be replaced.  Do you want to continue ?",
                12291, 40, 8, 205, 60, kNames) },
            true),
        Confirmation(1016, "Confirm File Move", 148,
            OneOfTwo(12292, "Are you sure you want to move the read-only file '%2'?", 12293, "Are you sure you want to move the system file '%2'?"), true),
        Confirmation(1017, "Confirm Folder Move", 148,
            OneOfTwo(12292, "Are you sure you want to move the read-only folder '%2'?", 12293, "Are you sure you want to move the system folder '%2'?"), true),
        Confirmation(1018, "Confirm File Rename", 147,
            OneOfTwo(12292, "Are you sure you want to rename the read-only file '%1' to '%2'?", 12293, "Are you sure you want to rename the system file '%1' to '%2'?"), true),
        Confirmation(1019, "Confirm File Rename", 145,
            OneOfTwo(12292, "Are you sure you want to rename the read-only folder '%1' to '%2'?", 12293, "Are you sure you want to rename the system folder '%1' to '%2'?"), true),
    };
}

// Only the help window (186) gives a seventh field, WS_EX_TOOLWINDOW, and it alone has
// WS_THICKFRAME, so it can be resized. The drag confirmation (239) answers with its own ids 1091,
// 1092 and 1090 rather than 1 and 2. "Rename File" (149) and "String Input" (153) share one layout
// under different ids. In the two property dialogs, names and places use kNames, while sizes and
// dates keep plain SS_LEFT.
std::vector<DialogResource> Others()
{
    // 1020, 275 and 106 have a caption bar but no system menu, and an empty caption. 1020's Cancel
    // is kButton with "|NOT WS_VISIBLE" added, so it starts hidden. 250, 289 and 290 are WS_CHILD
    // templates with no controls, and 288 holds only an OK at (75, 240) in its 260 high frame. In
    // the categorize dialog, the WS_GROUP on each column's first radio button splits the columns
    // into two groups, so a choice in one does not clear the other; its OK and its date list both
    // start disabled. The property checkboxes are WS_DISABLED, so they only show the attributes.
    return {
        { 1020, 169, 92, "DS_MODALFRAME|WS_POPUP|WS_CAPTION", "",
            {
                { "", -1, "SysAnimate32", "ACS_CENTER|ACS_TRANSPARENT|ACS_AUTOPLAY", 7, 0, 155, 25 },
                Text("", 1096, 7, 38, 155, 10, kNames),
                Text("", -1, 7, 48, 155, 10),
                { "", 1095, "msctls_progress32", "WS_BORDER", 7, 63, 155, 8 },
                { "Cancel", 2, "Button", std::string(kButton) + "|NOT WS_VISIBLE", 59, 75, 50, 14 },
            } },
        { 275, 200, 78, "DS_MODALFRAME|WS_POPUP|WS_CAPTION", "",
            {
                Text("Your categorized drive is out of date, as some files have changed position or new files have been created since the categorized drive was built. Please recategorize to synchronise your data.",
                    1105, 10, 8, 180, 44),
                Push("OK", 1, 75, 56, 50, 14, true),
            } },
        { 106, 264, 77, "DS_MODALFRAME|WS_POPUP|WS_CAPTION", "",
            {
                Text("", 1005, 7, 7, 245, 9, "SS_LEFTNOWORDWRAP|SS_SUNKEN|SS_NOPREFIX"),
                Text("0", 1039, 7, 18, 250, 10, "SS_CENTER|SS_NOPREFIX"),
                Text(" 0 %", 1004, 7, 30, 250, 8, "SS_CENTER"),
                { "", 1003, "msctls_progress32", "WS_BORDER", 7, 40, 250, 13 },
                Push("Cancel", 2, 107, 56),
            } },
        // The help window lays out its panes, scroll bars and buttons itself when it is sized.
        { 186, 387, 152, "WS_POPUP|WS_CAPTION|WS_SYSMENU|WS_THICKFRAME", "Omvar Help",
            {
                { "", 1072, "ScrollBar", "SBS_VERT", 345, 4, 10, 95 },
                { "", 1073, "ScrollBar", "SBS_VERT", 345, 108, 10, 24 },
                { "", 1074, "Button", "BS_BITMAP", 147, 124, 15, 18 },
                { "", 1075, "Button", "BS_BITMAP", 3, 124, 15, 18 },
            },
            "WS_EX_TOOLWINDOW" },
        { 184, 240, 150, kModal, "Korrel Help",
            {
                { "", 1061, "SysTabControl32", "WS_TABSTOP", 7, 7, 226, 14 },
                { "", 1062, "Edit", "ES_MULTILINE|ES_READONLY|WS_VSCROLL", 7, 24, 226, 98 },
                Push("&Close", 2, 183, 128, 50, 14, true),
            } },
        { 250, 192, 20, "WS_CHILD", "", {} },
        { 288, 200, 260, kModal, "Dialog", { Push("OK", 1, 75, 240, 50, 14, true) } },
        { 289, 195, 235, "WS_CHILD", "", {} },
        { 290, 195, 235, "WS_CHILD", "", {} },
        // The filter's hover regions are pixels of the window as it was laid out (6 by 13 base, a
        // caption and frame 22 high above the client area). The dialog keeps its lists in order
        // itself (by extension, or by the column last clicked).
        { 152, 265, 294, kModal, "Omvar Filter",
            {
                Text("Click the checkboxes to choose which types to include in Korrel", -1, 10, 6, 245, 9),
                Text("File types supported by MS Windows", -1, 10, 20, 245, 9),
                { "", 1039, "SysListView32", "LVS_REPORT|LVS_SHOWSELALWAYS|WS_BORDER|WS_TABSTOP", 9, 31, 252, 141 },
                Text("Chosen Filetypes (including Custom Types)", -1, 10, 178, 245, 9),
                { "", 1040, "SysListView32", "LVS_REPORT|LVS_SHOWSELALWAYS|WS_BORDER|WS_TABSTOP", 9, 190, 252, 80 },
                Push("OK", 1, 9, 273, 34, 14, true),
                Push("&New Type...", 5, 55, 273, 44, 14),
                Push("&Reset to default", 6, 112, 273, 55, 14),
                Push("&Select All", 1063, 180, 273, 34, 14),
                Push("Cancel", 2, 226, 273, 34, 14),
            } },
        { 158, 200, 76, kModal, "New File Type",
            {
                Text("File Type", -1, 10, 10, 50, 9),
                { "", 1037, "Edit", "ES_AUTOHSCROLL|WS_TABSTOP", 65, 8, 125, 12 },
                Text("Description", -1, 10, 28, 50, 9),
                { "", 1055, "Edit", "ES_AUTOHSCROLL|WS_TABSTOP", 65, 26, 125, 12 },
                Push("OK", 1, 45, 52, 50, 14, true),
                Push("Cancel", 2, 105, 52),
            } },
        { 154, 208, 198, kModal, "Categorize Control",
            {
                { "Categorize by", -1, "Button", "BS_GROUPBOX", 7, 7, 95, 92 },
                { "&Filename", 1044, "Button", "BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP", 14, 19, 80, 10 },
                { "&Type", 1046, "Button", "BS_AUTORADIOBUTTON", 14, 32, 80, 10 },
                { "&Year", 1047, "Button", "BS_AUTORADIOBUTTON", 14, 45, 80, 10 },
                { "Year, &Month", 1051, "Button", "BS_AUTORADIOBUTTON", 14, 58, 80, 10 },
                { "Year, Month, &Week", 1052, "Button", "BS_AUTORADIOBUTTON", 14, 71, 80, 10 },
                { "N&one", 1054, "Button", "BS_AUTORADIOBUTTON", 14, 84, 80, 10 },
                { "Then by", -1, "Button", "BS_GROUPBOX", 106, 7, 95, 92 },
                { "&Filename", 1053, "Button", "BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP", 113, 19, 80, 10 },
                { "&Type", 1055, "Button", "BS_AUTORADIOBUTTON", 113, 32, 80, 10 },
                { "&Year", 1056, "Button", "BS_AUTORADIOBUTTON", 113, 45, 80, 10 },
                { "Year, &Month", 1057, "Button", "BS_AUTORADIOBUTTON", 113, 58, 80, 10 },
                { "Year, Month, &Week", 1060, "Button", "BS_AUTORADIOBUTTON", 113, 71, 80, 10 },
                { "N&one", 1061, "Button", "BS_AUTORADIOBUTTON", 113, 84, 80, 10 },
                Text("Using Date", 1058, 7, 108, 45, 9),
                { "", 1059, "ComboBox", "CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP|WS_DISABLED", 55, 106, 100, 60 },
                { "Include &CD-Roms", 1048, "Button", "BS_AUTOCHECKBOX|WS_TABSTOP", 7, 126, 95, 10 },
                { "Include &Local Drives", 1045, "Button", "BS_AUTOCHECKBOX|WS_TABSTOP", 7, 140, 95, 10 },
                { "Include &Network Drives", 1049, "Button", "BS_AUTOCHECKBOX|WS_TABSTOP", 106, 126, 95, 10 },
                { "Include &Removable", 1050, "Button", "BS_AUTOCHECKBOX|WS_TABSTOP", 106, 140, 95, 10 },
                { "OK", 1, "Button", std::string(kDefault) + "|WS_DISABLED", 45, 174, 50, 14 },
                Push("Cancel", 2, 112, 174),
            } },
        { 185, 233, 122, kModal, "Drive Properties",
            {
                Text("", 1028, 40, 14, 185, 9, kNames),
                Text("Type:", -1, 10, 40, 55, 9),
                Text("", 1005, 70, 40, 155, 9, kNames),
                Text("Location:", -1, 10, 54, 55, 9),
                Text("", 1007, 70, 54, 155, 9, kNames),
                Text("Used Space:", -1, 10, 68, 55, 9),
                Text("", 1006, 70, 68, 155, 9),
                Text("Free Space:", -1, 10, 82, 55, 9),
                Text("", 1008, 70, 82, 155, 9),
                Push("OK", 1, 91, 101, 50, 14, true),
            } },
        { 147, 239, 191, kModal, "Properties",
            {
                Text("", 1028, 40, 14, 190, 9, kNames),
                Text("Type:", -1, 10, 40, 55, 9),
                Text("", 1005, 70, 40, 160, 9, kNames),
                Text("Location:", -1, 10, 54, 55, 9),
                Text("", 1007, 70, 54, 160, 9, kNames),
                Text("Size:", -1, 10, 68, 55, 9),
                Text("", 1006, 70, 68, 160, 9),
                Text("Created:", -1, 10, 88, 55, 9),
                Text("", 1008, 70, 88, 160, 9),
                Text("Modified:", -1, 10, 102, 55, 9),
                Text("", 1009, 70, 102, 160, 9),
                Text("Accessed:", -1, 10, 116, 55, 9),
                Text("", 1010, 70, 116, 160, 9),
                { "&Read-only", 1011, "Button", "BS_AUTOCHECKBOX|WS_DISABLED", 10, 136, 60, 10 },
                { "Hi&dden", 1012, "Button", "BS_AUTOCHECKBOX|WS_DISABLED", 80, 136, 60, 10 },
                { "Ar&chive", 1013, "Button", "BS_AUTOCHECKBOX|WS_DISABLED", 10, 150, 60, 10 },
                { "System", 1014, "Button", "BS_AUTOCHECKBOX|WS_DISABLED", 80, 150, 60, 10 },
                Push("OK", 1, 94, 170, 50, 14, true),
            } },
        { 239, 220, 80, kModal, "Confirm Drag operation",
            {
                Text("Are you sure you want to %1 %2 to %3 ?", 1093, 10, 10, 200, 34, kNames),
                Push("Yes", 1091, 10, 56, 50, 14, true),
                Push("No", 1092, 65, 56),
                Push("Don't ask Again", 1090, 140, 56, 70, 14),
            } },
        { 149, 220, 70, kModal, "Rename File",
            {
                Text("", 1037, 10, 8, 200, 9, kNames),
                { "", 1036, "Edit", "ES_AUTOHSCROLL|WS_TABSTOP", 10, 22, 200, 12 },
                Push("OK", 1, 105, 46, 50, 14, true),
                Push("Cancel", 2, 160, 46),
            } },
        { 153, 220, 70, kModal, "String Input",
            {
                Text("", 1037, 10, 8, 200, 9, kNames),
                { "", 1036, "Edit", "ES_AUTOHSCROLL|WS_TABSTOP", 10, 22, 200, 12 },
                Push("OK", 1, 105, 46, 50, 14, true),
                Push("Cancel", 2, 160, 46),
            } },
    };
}

} // namespace korrel_dialogs

// Joins the two lists, with the confirmations first; the ids are not checked for duplicates here.
std::vector<DialogResource> KorrelDialogs()
{
    auto dialogs = korrel_dialogs::Confirmations();
    auto others = korrel_dialogs::Others();
    // The other dialogs are appended after the confirmations, so each list keeps its own order
    // within the result.
    dialogs.insert(dialogs.end(), others.begin(), others.end());
    return dialogs;
}

} // namespace artgen::flat
