/*
 * Tests the resource script reader. A fixture script with a string table, a menu with a separator
 * and a nested popup, accelerators and two dialog templates must read into its tables. Damaged
 * scripts must be refused with an error starting with their line. AddProgramResources must load a
 * folder's resources.rc into the window system's tables and add nothing from a script it refuses.
 */
#include "suite/resources/ResourceScript.h"

#include "platform/display/VirtualKeys.h"
#include "platform/ui/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

constexpr const char* kScriptFixture = R"(STRINGTABLE
BEGIN
    128, "Korrel\nKorrelMan\n\n\n\nKorrel.Document\nKorrelMan Document"
    61446, "Say \"no\" \\ twice"
END

128 MENU
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "E&xit", 57665
        MENUITEM SEPARATOR
        POPUP "New"
        BEGIN
            MENUITEM "&Folder", 32822
        END
    END
END

128 ACCELERATORS
BEGIN
    VK_F6, 57681, VIRTKEY, SHIFT
    "X", 57635, VIRTKEY, CONTROL
END

237 DIALOGEX 0, 0, 300, 219
STYLE WS_POPUP|WS_BORDER|DS_CENTER
EXSTYLE WS_EX_APPWINDOW
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL "", 1088, "msctls_progress32", WS_BORDER, 185, 197, 99, 14
    CONTROL "", 1100, "Static", SS_LEFT|NOT WS_VISIBLE, 7, 50, 157, 30
END

288 DIALOGEX 0, 0, 200, 260
STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU
CAPTION "Dialog"
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL "OK", 1, "Button", BS_DEFPUSHBUTTON|WS_TABSTOP, 75, 240, 50, 14
END
)";

TEST(ResourceScript, EveryKindOfTableReads)
{
    std::string error;
    const auto script = suite::ParseResourceScript(kScriptFixture, &error);
    ASSERT_TRUE(script.has_value()) << error;

    ASSERT_EQ(script->strings.size(), 2u);
    // Each \n escape becomes a newline, and the empty fields between them are kept.
    EXPECT_EQ(script->strings[0].second, "Korrel\nKorrelMan\n\n\n\nKorrel.Document\nKorrelMan Document");
    EXPECT_EQ(script->strings[1], (std::pair<UINT, std::string> { 61446, "Say \"no\" \\ twice" }));

    ASSERT_EQ(script->menus.size(), 1u);
    // Menus are (id, popups) pairs; at(0) is the File popup, whose three items include the
    // separator and the New popup.
    const auto& file = script->menus[0].second.at(0);
    EXPECT_EQ(file.text, "&File");
    ASSERT_EQ(file.items.size(), 3u);
    EXPECT_EQ(file.items[0].id, 57665u);
    // A separator is kept as an item with empty text.
    EXPECT_TRUE(file.items[1].text.empty());
    EXPECT_EQ(file.items[2].items.at(0).id, 32822u);

    ASSERT_EQ(script->accelerators.size(), 1u);
    const auto& keys = script->accelerators[0].second;
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].key, VK_F6);
    // Flag words combine: VIRTKEY and SHIFT give FVIRTKEY | FSHIFT.
    EXPECT_EQ(keys[0].fVirt, FVIRTKEY | FSHIFT);
    // A quoted letter gives that character's code as the key.
    EXPECT_EQ(keys[1].key, 'X');
    EXPECT_EQ(keys[1].cmd, 57635);
    EXPECT_EQ(keys[1].fVirt, FVIRTKEY | FCONTROL);

    ASSERT_EQ(script->dialogs.size(), 2u);
    // Dialogs come in script order, so 237 is first and 288 second.
    const auto& splash = script->dialogs[0];
    EXPECT_EQ(splash.id, 237);
    EXPECT_EQ(splash.cx, 300);
    EXPECT_EQ(splash.style, WS_POPUP | WS_BORDER | DS_CENTER);
    EXPECT_EQ(splash.exStyle, WS_EX_APPWINDOW);
    // A template with no CAPTION line has an empty caption.
    EXPECT_TRUE(splash.caption.empty());
    const auto& progress = splash.items.at(0);
    EXPECT_EQ(progress.className, "msctls_progress32");
    // Compared as one vector so a mismatch shows all five numbers at once.
    EXPECT_EQ((std::vector<int> { progress.id, progress.x, progress.y, progress.cx, progress.cy }),
        (std::vector<int> { 1088, 185, 197, 99, 14 }));
    EXPECT_EQ(script->dialogs[1].caption, "Dialog");
    EXPECT_EQ(script->dialogs[1].items.at(0).style, BS_DEFPUSHBUTTON | WS_TABSTOP);
}

TEST(ResourceScript, ADamagedScriptIsRefusedWithItsLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        { "STRINGTABLE\nBEGIN\n    1, \"open\n", "line 3" },
        { "STRINGTABLE\nBEGIN\n    1, \"a\"\n", "line 4: the string table has no END" },
        { "12 MENU\nBEGIN\n    MENUITEM \"x\", 70000\nEND\n", "line 3" },
        { "12 BITMAP \"a.bmp\"\n", "line 1" },
        { "12 ACCELERATORS\nBEGIN\n    VK_NOSUCH, 1, VIRTKEY\nEND\n", "line 3" },
        { "12 ACCELERATORS\nBEGIN\n    \"x\", 1, VIRTKEY, HYPER\nEND\n", "line 3" },
        { "5 DIALOGEX 0, 0, 10\n", "line 1" },
        { "5 DIALOGEX 0, 0, 10, 10\nSTYLE WS_POPUP|WS_NOSUCH\nBEGIN\nEND\n", "line 2" },
        { "5 DIALOGEX 0, 0, 10, 10\nSTYLE WS_POPUP\nBEGIN\n    CONTROL \"a\", 1, \"Button\", 0, 1, 2, 3\nEND\n", "line 4" },
        { "5 DIALOGEX 0, 0, 10, 10\nSTYLE WS_POPUP\nBEGIN\n", "line 4: a dialog has no END" },
        { "STRINGTABLE\nBEGIN\n    1, \"bad \\q escape\"\nEND\n", "line 3" },
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(suite::ParseResourceScript(c.text, &error).has_value()) << c.text;
        EXPECT_TRUE(error.starts_with(c.error)) << c.text << " -> " << error;
    }
    // Fifty BEGIN and POPUP pairs nested without any END; the reader must refuse them.
    std::string deep = "1 MENU\n";
    for (int i = 0; i < 50; ++i)
        deep += "BEGIN\nPOPUP \"a\"\n";
    EXPECT_FALSE(suite::ParseResourceScript(deep).has_value());
    EXPECT_TRUE(suite::ParseResourceScript("").has_value()) << "an empty script has empty tables";
}

TEST(ResourceScript, AProgramsResourcesFillTheWindowSystemsTables)
{
    // Named with the process id so runs in parallel use separate folders.
    const auto folder = std::filesystem::temp_directory_path() / ("tarvik-res-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "resources.rc") << kScriptFixture;
    // Two bitmap files, one named with a number and one without; the load must still succeed with
    // both there.
    std::ofstream(folder / "bitmap_238.bmp") << "BM";
    std::ofstream(folder / "bitmap_x.bmp") << "BM";
    // Cleared first so that what is found below can only come from this load.
    ui::ClearResources();
    std::string error;
    ASSERT_TRUE(suite::AddProgramResources(folder.string(), &error)) << error;
    ASSERT_NE(ui::FindDialog(237), nullptr);
    EXPECT_EQ(ui::FindDialog(237)->items.size(), 2u);
    ASSERT_NE(ui::FindString(128), nullptr);
    EXPECT_EQ(*ui::FindString(128), "Korrel\nKorrelMan\n\n\n\nKorrel.Document\nKorrelMan Document");
    // Menu 128 must also be reachable through LoadMenuA by its number.
    EXPECT_NE(LoadMenuA(nullptr, MAKEINTRESOURCEA(128)), nullptr);

    std::ofstream(folder / "resources.rc") << "\n12 BITMAP\n";
    ui::ClearResources();
    EXPECT_FALSE(suite::AddProgramResources(folder.string(), &error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_EQ(ui::FindDialog(237), nullptr) << "nothing of a damaged script is added";
    // A folder that does not exist is refused too.
    EXPECT_FALSE(suite::AddProgramResources((folder / "none").string(), &error));
    std::filesystem::remove_all(folder);
    ui::ClearResources();
}

} // namespace
