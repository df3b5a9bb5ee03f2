#include "UiFixture.h"

#include "platform/display/Png.h"
#include "platform/ui/Look.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"

#include <cstdlib>

namespace ui::test {
namespace {

using PaintTest = UiTest;

std::uint32_t Rgb(int r, int g, int b)
{
    return static_cast<std::uint32_t>((r << 16) | (g << 8) | b);
}

// Set TARVIK_UI_SHOTS to a folder to keep the pictures for a person to look at.
void Keep(HWND window, const char* name)
{
    if (const char* folder = std::getenv("TARVIK_UI_SHOTS"))
        SaveWindowPng(window, std::string(folder) + "/" + name);
}

DialogTemplate SettingsTemplate()
{
    DialogTemplate t;
    t.id = 193;
    t.cx = 220;
    t.cy = 140;
    t.caption = "Quib Settings";
    t.items = {
        GroupBox("Display", IDC_STATIC, 7, 7, 206, 58),
        LText("Screen size:", IDC_STATIC, 14, 21, 50, 8),
        DropDownList(1000, 70, 19, 80, 60),
        CheckBox("Bilinear filtering", 1001, 14, 37, 90, 10),
        RadioButton("16-bit colour", 1002, 110, 37, 70, 10, WS_GROUP | WS_TABSTOP),
        RadioButton("32-bit colour", 1003, 110, 49, 70, 10),
        LText("Name:", IDC_STATIC, 7, 74, 30, 8),
        EditText(1004, 40, 72, 100, 12),
        ListBox(1005, 150, 72, 63, 30),
        Progress(1006, 7, 92, 133, 9),
        DefPushButton("OK", IDOK, 108, 119, 50, 14),
        PushButton("Cancel", IDCANCEL, 163, 119, 50, 14),
    };
    return t;
}

TEST_F(PaintTest, ADialogLooksLikeADialogOfTheTime)
{
    AddDialog(SettingsTemplate());
    HWND d = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(193), nullptr, nullptr, 0);
    ASSERT_NE(d, nullptr);
    SendDlgItemMessageA(d, 1000, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("640 x 480"));
    SendDlgItemMessageA(d, 1000, CB_SETCURSEL, 0, 0);
    CheckDlgButton(d, 1001, BST_CHECKED);
    CheckDlgButton(d, 1002, BST_CHECKED);
    SetDlgItemTextA(d, 1004, "Hotel");
    for (const char* item : { "Carpet", "Wall", "Poster" })
        SendDlgItemMessageA(d, 1005, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendDlgItemMessageA(d, 1005, LB_SETCURSEL, 1, 0);
    SendDlgItemMessageA(d, 1006, PBM_SETPOS, 60, 0);
    ShowWindow(d, SW_SHOW);
    const WindowPicture p = CaptureWindow(d);
    Keep(d, "dialog.png");
    ASSERT_GT(p.width, 300);
    // A raised frame: light grey, then white, at the top left; black at the bottom right.
    EXPECT_EQ(p.At(0, 0), Rgb(223, 223, 223));
    EXPECT_EQ(p.At(1, 1), Rgb(255, 255, 255));
    EXPECT_EQ(p.At(p.width - 1, p.height - 1), Rgb(0, 0, 0));
    // The active caption is navy, the face grey.
    EXPECT_EQ(p.At(p.width / 2, 8), Rgb(0, 0, 128));
    POINT origin { 0, 0 };
    ClientToScreen(d, &origin);
    RECT window;
    GetWindowRect(d, &window);
    const int cx = origin.x - window.left;
    const int cy = origin.y - window.top;
    EXPECT_EQ(p.At(cx + 2, cy + 2), Rgb(192, 192, 192));
    // The edit is white inside its sunken edge; the selected list row is navy.
    RECT edit;
    GetWindowRect(GetDlgItem(d, 1004), &edit);
    EXPECT_EQ(p.At(edit.left - window.left + 1, edit.top - window.top), Rgb(128, 128, 128));
    EXPECT_EQ(p.At(edit.right - window.left - 4, edit.top - window.top + 4), Rgb(255, 255, 255));
    RECT list;
    GetWindowRect(GetDlgItem(d, 1005), &list);
    const int row = DialogBaseUnits().cy;
    EXPECT_EQ(p.At(list.right - window.left - 10, list.top - window.top + 2 + row + row / 2), Rgb(0, 0, 128));
    // The default button has a black outline.
    RECT ok;
    GetWindowRect(GetDlgItem(d, IDOK), &ok);
    EXPECT_EQ(p.At(ok.left - window.left + 5, ok.top - window.top), Rgb(0, 0, 0));
    // Some of the progress bar is filled, not all.
    RECT bar;
    GetWindowRect(GetDlgItem(d, 1006), &bar);
    const int barY = (bar.top + bar.bottom) / 2 - window.top;
    EXPECT_EQ(p.At(bar.left - window.left + 3, barY), Rgb(0, 0, 128));
    EXPECT_EQ(p.At(bar.right - window.left - 4, barY), Rgb(192, 192, 192));
    DestroyWindow(d);
}

TEST_F(PaintTest, AMessageBoxShowsItsIconTextAndButtons)
{
    HWND box = nullptr;
    WindowPicture picture;
    SetModalResponder([&](const ModalRequest& request) -> std::optional<int> {
        box = request.window;
        picture = CaptureWindow(box);
        Keep(box, "messagebox.png");
        return IDNO;
    });
    EXPECT_EQ(MessageBoxA(nullptr, "Your last session did not end properly.\nReset the file database?", "Zolt",
                  MB_YESNO | MB_ICONWARNING),
        IDNO);
    ASSERT_GT(picture.width, 200);
    // The warning triangle is yellow somewhere near the top left of the client area.
    int yellow = 0;
    for (int y = 25; y < 70; ++y)
        for (int x = 0; x < 60; ++x)
            yellow += picture.At(x, y) == Rgb(255, 255, 0) ? 1 : 0;
    EXPECT_GT(yellow, 100);
    // Text is drawn in black somewhere right of the icon.
    int black = 0;
    for (int y = 25; y < 60; ++y)
        for (int x = 60; x < picture.width - 10; ++x)
            black += picture.At(x, y) == 0 ? 1 : 0;
    EXPECT_GT(black, 50);
}

} // namespace
} // namespace ui::test

namespace ui::test {
namespace {

// The number of text lines the box's label holds.
int LabelLines(HWND box)
{
    HWND label = GetDlgItem(box, 0xFFFF);
    RECT area {};
    GetWindowRect(label, &area);
    HDC measure = CreateCompatibleDC(nullptr);
    SelectObject(measure, DialogFont());
    RECT line { 0, 0, 0, 0 };
    DrawTextA(measure, "Xy", -1, &line, DT_CALCRECT | DT_SINGLELINE);
    DeleteDC(measure);
    return (area.bottom - area.top) / std::max<int>(1, line.bottom);
}

// Lines the writer broke for a wide box stay whole while the box fits the screen; wrapping them
// again at a narrower width left a word or two alone on a line. A line wider than the screen
// still wraps, at word boundaries.
TEST_F(PaintTest, AMessageBoxKeepsTheLinesOfItsTextWholeWhileTheyFitTheScreen)
{
    const std::string wide = "Quib has been unable to successfully initialize DirectX on your PC. This is most\n"
                             "likely due to corrupted or out of date DirectX driver(s), or video hardware which\n"
                             "is not DX compatible.";
    struct Case {
        const char* name;
        std::string text;
        int lines;
    };
    std::string words;
    for (int i = 0; i < 60; ++i)
        words += "word ";
    const Case cases[] = {
        { "lines wider than the old box", wide, 3 },
        { "one line wider than the screen", words, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int lines = -1;
        RECT boxArea {};
        SetModalResponder([&](const ModalRequest& request) -> std::optional<int> {
            lines = LabelLines(request.window);
            GetWindowRect(request.window, &boxArea);
            return IDOK;
        });
        MessageBoxA(nullptr, c.text.c_str(), "QUIB Zolt", MB_OK | MB_ICONERROR);
        RECT desk {};
        GetWindowRect(GetDesktopWindow(), &desk);
        EXPECT_LE(boxArea.right - boxArea.left, desk.right - desk.left);
        if (c.lines > 0)
            EXPECT_EQ(lines, c.lines);
        else
            EXPECT_GT(lines, 1);
    }
}

// A window without a caption (the 3D browser's full-screen picture, parked while the user is on the
// desktop) shows a caption with its title as its icon, not the black corner of its picture.
TEST_F(PaintTest, AnIconOfAWindowWithoutACaptionNamesTheWindow)
{
    HWND picture = CreateWindowExA(0, "Recorder", "QUIB Zolt(tm)", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
        nullptr, nullptr, nullptr);
    ASSERT_NE(picture, nullptr);
    Pump();
    ShowWindow(picture, SW_MINIMIZE);
    Pump();
    const WindowPicture icon = CaptureWindow(picture);
    Keep(picture, "parked-picture.png");
    ASSERT_GE(icon.width, 160);
    int caption = 0, text = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 160; ++x) {
            const std::uint32_t p = icon.pixels[static_cast<std::size_t>(y) * icon.width + x];
            caption += p == 0x000080;
            text += p == 0xFFFFFF;
        }
    EXPECT_GT(caption, 160 * 22 / 2) << "no caption on the icon";
    EXPECT_GT(text, 20) << "no title on the icon";
    DestroyWindow(picture);
}

} // namespace
} // namespace ui::test
