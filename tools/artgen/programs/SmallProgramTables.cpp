// The dialog templates of the preview generator, the settings program, Feedback and the watchdog,
// as each program's resource script.
#include "tools/artgen/programs/ProgramArt.h"
#include "tools/artgen/programs/ResourceScript.h"

#include <array>
#include <initializer_list>

namespace artgen::flat {

namespace small_tables {

// Style shared by every bitmap push button in these dialogs; a hidden variant is made by appending
// "|NOT WS_VISIBLE" to it.
constexpr char const* kBitmapButton = "BS_PUSHBUTTON|BS_BITMAP|WS_TABSTOP";
constexpr char const* kFeedbackEdit = "ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP";
constexpr char const* kFeedbackNotes = "ES_MULTILINE|ES_AUTOVSCROLL|ES_WANTRETURN|WS_VSCROLL|WS_BORDER|WS_TABSTOP";
constexpr char const* kFeedbackList = "CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP";
// Serves both as the width of each Feedback page resource and as the width of every full-width
// rule, so the rules always span the page exactly.
constexpr int kFeedbackPageWidth = 303;

// The two page choices every Feedback page starts with.
void FeedbackPageChoice(std::vector<DialogControl>& controls, int height)
{
    // Only the first radio button carries WS_GROUP, so the two choices form one group that the
    // arrow keys move between. Both sit at x 133, 13 units apart; the page passes its own height.
    controls.push_back({ "", 1097, "Button", "BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP", 133, 76, 9, height });
    controls.push_back({ "", 1098, "Button", "BS_AUTORADIOBUTTON", 133, 89, 9, height });
}

// Each value in fullWidth becomes a one-unit etched line from x 0 across the whole page. Each
// underline triple is x, y and width, so { 4, 351, 51 } gives a 51-wide line at (4, 351). All
// rules take id -1.
void FeedbackRules(std::vector<DialogControl>& controls, std::initializer_list<int> fullWidth,
    std::initializer_list<std::array<int, 3>> underlines)
{
    for (int y : fullWidth)
        controls.push_back({ "", -1, "Static", "SS_ETCHEDHORZ", 0, y, kFeedbackPageWidth, 1 });
    for (auto const& [x, y, cx] : underlines)
        controls.push_back({ "", -1, "Static", "SS_ETCHEDHORZ", x, y, cx, 1 });
}

// Controls are pushed in the order the dialog template lists them, which in a resource script is
// also their Tab order. Moving a push_back therefore changes how Tab walks the page.
DialogResource FeedbackGeneralPage()
{
    std::vector<DialogControl> c;
    FeedbackPageChoice(c, 10);
    c.push_back({ "", 1019, "Edit", kFeedbackEdit, 88, 379, 197, 12 });
    c.push_back({ "", 1020, "Edit", kFeedbackNotes, 88, 400, 197, 29 });
    struct List {
        int id, y, cx;
    };
    // Every combo box shares x 88; only y and width vary. Its last value of 100 is the height
    // including the dropped-down list, not the closed box.
    for (List l : { List { 1142, 437, 84 }, { 1143, 457, 84 }, { 1008, 477, 84 }, { 1010, 497, 197 }, { 1011, 517, 197 },
             { 1012, 537, 197 } })
        c.push_back({ "", l.id, "ComboBox", kFeedbackList, 88, l.y, l.cx, 100 });
    c.push_back({ "", 1034, "Edit", kFeedbackEdit, 88, 556, 122, 12 });
    for (List l : { List { 1144, 620, 120 }, { 1013, 639, 120 }, { 1015, 660, 197 }, { 1016, 679, 197 } })
        c.push_back({ "", l.id, "ComboBox", kFeedbackList, 88, l.y, l.cx, 100 });
    // Thirteen multi-line notes with ids 1021 to 1033, stopping just short of the 1034 edit above.
    // Each is 44 units below the last: k = 12 lands at 742 + 528 = 1270 and ends at 1298, above
    // the rule at 1307.
    for (int k = 0; k < 13; ++k)
        c.push_back({ "", 1021 + k, "Edit", kFeedbackNotes, 66, 742 + 44 * k, 217, 28 });
    // The three send buttons share the row at y 1337 and end at 1353, inside the page's 1383-unit
    // height.
    c.push_back({ "Post", 1103, "Button", kBitmapButton, 12, 1337, 100, 16 });
    c.push_back({ "Email", 1100, "Button", kBitmapButton, 123, 1337, 47, 16 });
    c.push_back({ "Fax", 1102, "Button", kBitmapButton, 181, 1337, 100, 16 });
    FeedbackRules(c, { 60, 101, 297, 339, 572, 701, 1307 }, { { 4, 351, 51 }, { 4, 584, 68 }, { 4, 713, 76 } });
    return { 142, kFeedbackPageWidth, 1383, "WS_CHILD", "", c, "WS_EX_CONTROLPARENT" };
}

// Follows the same steps as the general page, with its own control order, rules and a shorter page
// height of 1066.
DialogResource FeedbackBugPage()
{
    std::vector<DialogControl> c;
    FeedbackPageChoice(c, 8);
    c.push_back({ "", 1151, "Edit", kFeedbackNotes, 85, 383, 197, 68 });
    struct Field {
        int id, x, y, cx;
    };
    // Seven single-line edits. Ids 1133 and 1137 share row 570 as left and right columns at x 81
    // and 207.
    for (Field f : { Field { 1129, 82, 490, 74 }, { 1130, 82, 510, 74 }, { 1131, 82, 530, 115 }, { 1132, 82, 550, 115 },
             { 1133, 81, 570, 74 }, { 1137, 207, 570, 74 }, { 1134, 82, 590, 46 } })
        c.push_back({ "", f.id, "Edit", kFeedbackEdit, f.x, f.y, f.cx, 12 });
    c.push_back({ "", 1106, "ComboBox", kFeedbackList, 207, 590, 74, 100 });
    c.push_back({ "", 1135, "Edit", kFeedbackEdit, 82, 610, 74, 12 });
    c.push_back({ "", 1138, "Edit", kFeedbackEdit, 207, 610, 74, 12 });
    // Wide enough for its text in the focused button's bold face, and below the three lines of the
    // hint above it.
    c.push_back({ "Push to test", 1146, "Button", "BS_PUSHBUTTON|WS_TABSTOP", 5, 664, 50, 15 });
    // Parallel arrays: switches[i] is placed at rows[i], so i = 3 puts 1043 at y 735. The loop's
    // count of 10 must match both lengths.
    int const switches[] = { 1147, 1148, 1149, 1043, 1045, 1046, 1047, 1048, 1049, 1050 };
    int const rows[] = { 682, 697, 712, 735, 750, 765, 781, 796, 818, 834 };
    for (int i = 0; i < 10; ++i)
        c.push_back({ "", switches[i], "Button", "BS_AUTOCHECKBOX|WS_TABSTOP", 80, rows[i], 8, 8 });
    // Created hidden and without WS_TABSTOP, so it takes no focus. It still appears in the
    // template between the visible check boxes' entries.
    c.push_back({ "", 1044, "Button", "BS_AUTOCHECKBOX|NOT WS_VISIBLE", 68, 727, 8, 8 });
    c.push_back({ "", 1152, "Edit", kFeedbackNotes, 101, 867, 178, 66 });
    c.push_back({ "", 1153, "Edit", kFeedbackEdit, 101, 953, 38, 12 });
    // Far enough right that their captions keep clear of them.
    c.push_back({ "", 1154, "Edit", kFeedbackEdit, 178, 953, 38, 13 });
    c.push_back({ "", 1155, "Edit", kFeedbackEdit, 252, 953, 38, 12 });
    // Lower than the layout's 1022 so that the thank-you line above them shows whole with this
    // platform's fonts.
    c.push_back({ "Post", 1003, "Button", kBitmapButton, 11, 1031, 100, 16 });
    c.push_back({ "Email", 1150, "Button", kBitmapButton, 121, 1031, 47, 16 });
    c.push_back({ "Fax", 1004, "Button", kBitmapButton, 179, 1031, 100, 16 });
    // The PC section's rules stand close under the phone row, so that its heading and the hint with
    // its three lines fit between them and the test button.
    FeedbackRules(c, { 60, 101, 308, 349, 460, 624, 848, 1013 },
        { { 4, 70, 162 }, { 4, 361, 69 }, { 3, 472, 52 }, { 4, 636, 70 } });
    // The send row ends at 1031 + 16 = 1047, below the last rule at 1013 and within the 1066
    // height.
    return { 143, kFeedbackPageWidth, 1066, "WS_CHILD", "", c, "WS_EX_CONTROLPARENT" };
}

} // namespace small_tables

// Builds a single dialog and hands it to the script writer in the fourth slot of the argument,
// leaving the first three empty.
void MakePixmillTables(ArtOutput& out)
{
    using namespace small_tables;
    // Abort has exactly Scan's rectangle but starts invisible, so the two occupy one place.
    DialogResource scan { 102, 336, 284, "WS_POPUP|WS_CAPTION|WS_SYSMENU|WS_MINIMIZEBOX", "Quib Pixmill",
        {
            { "&Font...", 1009, "Button", kBitmapButton, 162, 208, 44, 14 },
            { "Zoom &In", 1011, "Button", kBitmapButton, 210, 208, 44, 14 },
            { "Zoom &Out", 1012, "Button", kBitmapButton, 257, 208, 44, 14 },
            { "Scan", 1005, "Button", "BS_DEFPUSHBUTTON|BS_BITMAP|WS_TABSTOP", 14, 231, 82, 42 },
            { "Quit", 2, "Button", kBitmapButton, 135, 231, 191, 42 },
            { "Abort", 5, "Button", std::string(kBitmapButton) + "|NOT WS_VISIBLE", 14, 231, 82, 42 },
            { "", 1014, "Static", "SS_WHITEFRAME|SS_SUNKEN", 134, 28, 190, 174 },
        },
        "WS_EX_APPWINDOW" };
    WriteResourceScript(out, { {}, {}, {}, { scan } });
}

void MakeSettingsTables(ArtOutput& out)
{
    using namespace small_tables;
    // The radio pair and check boxes carry only small sizes such as 9 by 8, so their captions are
    // not drawn beside them.
    DialogResource settings { 193, 300, 249, "WS_POPUP|WS_CAPTION|WS_SYSMENU|WS_MINIMIZEBOX|DS_CENTER", "QUIB 3D Pivmark",
        {
            { "", 1002, "ComboBox", "CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP", 52, 74, 195, 77 },
            { "m_800x600", 1007, "Button", "BS_AUTORADIOBUTTON", 155, 130, 9, 8 },
            { "m_640x480", 1000, "Button", "BS_AUTORADIOBUTTON|WS_GROUP", 155, 144, 9, 8 },
            { "Dithering", 1005, "Button", "BS_AUTOCHECKBOX|NOT WS_VISIBLE", 5, 147, 44, 10 },
            { "Check1", 1008, "Button", "BS_AUTOCHECKBOX|WS_TABSTOP", 151, 163, 9, 9 },
            { "Bilinear Filtering", 1003, "Button", "BS_AUTOCHECKBOX|WS_TABSTOP", 133, 185, 9, 9 },
            { "Sound Effects", 1004, "Button", "BS_AUTOCHECKBOX|WS_TABSTOP", 118, 204, 9, 9 },
            { "Look", 1010, "Button", kBitmapButton, 6, 218, 53, 14 },
            { "Launch Overview", 1001, "Button", kBitmapButton, 6, 234, 53, 14 },
            { "Auto", 1009, "Button", kBitmapButton, 65, 232, 85, 16 },
            { "OK", 1, "Button", "BS_DEFPUSHBUTTON|BS_BITMAP|WS_TABSTOP", 150, 232, 86, 16 },
            { "Quit", 2, "Button", kBitmapButton, 242, 232, 53, 16 },
        } };
    WriteResourceScript(out, { {}, {}, {}, { settings } });
}

// Every resource of the program goes into one script. The two pages come from the helpers above;
// the other child templates are written with empty control lists.
void MakeFeedbackTables(ArtOutput& out)
{
    using namespace small_tables;
    std::vector<DialogResource> dialogs = {
        { 102, 421, 279, "DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU", "Feedback",
            {
                { "", -1, "Static", "SS_ETCHEDHORZ", 4, 8, 178, 1 },
                { "Tell Us", 1002, "Button", kBitmapButton, 59, 225, 46, 16 },
                { "Cancel", 2, "Button", kBitmapButton, 4, 260, 46, 16 },
                { "Print", 1000, "Button", std::string(kBitmapButton) + "|NOT WS_VISIBLE", 59, 260, 46, 16 },
            },
            "WS_EX_APPWINDOW" },
        { 131, 426, 87, "WS_CHILD|WS_VSCROLL", "", {} },
        { 132, 186, 219, "WS_CHILD", "", {} },
        // The container and the pages are control parents: Tab goes through the shown page's fields.
        { 130, 313, 167, "WS_CHILD|WS_BORDER|WS_VSCROLL", "", {}, "WS_EX_CONTROLPARENT" },
        FeedbackGeneralPage(),
        FeedbackBugPage(),
        { 105, 129, 169, "DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU", "Dialog",
            { { "OK", 1, "Button", "BS_DEFPUSHBUTTON|WS_TABSTOP", 37, 148, 50, 14 } } },
        { 104, 107, 134, "WS_CHILD", "", {} },
    };
    WriteResourceScript(out, { {}, {}, {}, dialogs });
}

// Three 96-wide buttons 106 apart at x 16, 122 and 228. The last ends at 324, leaving 16 units at
// each side of the 340-wide dialog.
void MakeOstrelTables(ArtOutput& out)
{
    DialogResource monitor { 102, 340, 201, "DS_CENTER|WS_POPUP|WS_CAPTION", "QUIB OVMonitor",
        {
            { "Restart the Program", 1001, "Button", "BS_PUSHBUTTON|WS_TABSTOP", 16, 178, 96, 16 },
            { "File a Bug Report", 1002, "Button", "BS_PUSHBUTTON|WS_TABSTOP", 122, 178, 96, 16 },
            { "&Wait", 1003, "Button", "BS_DEFPUSHBUTTON|WS_TABSTOP", 228, 178, 96, 16 },
        },
        "WS_EX_APPWINDOW" };
    WriteResourceScript(out, { {}, {}, {}, { monitor } });
}

} // namespace artgen::flat
