// The dialog templates of the preview generator, the settings program, Feedback and the watchdog,
// as each program's resource script.
#include "tools/artgen/programs/ProgramArt.h"
#include "tools/artgen/programs/ResourceScript.h"

namespace artgen::flat {

namespace small_tables {

constexpr char const* kBitmapButton = "BS_PUSHBUTTON|BS_BITMAP|WS_TABSTOP";

} // namespace small_tables

void MakePixmillTables(ArtOutput& out)
{
    using namespace small_tables;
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
        { 130, 313, 167, "WS_CHILD|WS_BORDER|WS_VSCROLL", "", {} },
    };
    WriteResourceScript(out, { {}, {}, {}, dialogs });
}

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
