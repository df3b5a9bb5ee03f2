/*
 * Holds the main frame's window-free command rules and the single program-wide CommandState, made
 * on first use. The other functions depend only on their arguments; the frame feeds their results
 * to the toolbar, the document and the help.
 */
#include "korrel/app/FrameCommandRules.h"

#include "korrel/app/CommandState.h"

#include <array>
#include <string>

namespace korrel {

namespace {

constexpr int kFlashLast = 50;
constexpr LONG kMainMenuTopics = 1000;
constexpr LONG kTopLevelMenus = 3;

struct ContextMenuOffset {
    UINT menu;
    LONG offset;
};
// A context menu not listed here gives the item id unchanged.
constexpr std::array<ContextMenuOffset, 5> kContextMenuOffsets { {
    { 104, 400000 }, // the file pane
    { 105, 500000 }, // the folder pane
    { 112, 700000 },
    { 113, 200000 }, // the clipboard pane
    { 114, 300000 }, // the drive pane
} };

} // namespace

CommandState& TheCommandState()
{
    static CommandState state;
    return state;
}

// Example: a click sets 1, which gives 2 and shows the second picture; 2 to 49 count up silently;
// 50 or more go back to -1; -1 gives 0 and shows the first picture; 0 then stays 0.
FlashStep StepFlash(int countdown)
{
    if (countdown == kFlashStart)
        return { countdown + 1, true };
    if (countdown > kFlashStart && countdown < kFlashLast)
        return { countdown + 1, std::nullopt };
    if (countdown >= kFlashLast)
        return { kFlashIdle, std::nullopt };
    if (countdown == kFlashIdle)
        return { 0, false };
    return { countdown, std::nullopt };
}

ViewStyleSwitches SwitchesOfViewStyle(int style)
{
    switch (style) {
    case 1:
        return { true, std::nullopt, true };
    case 2:
        return { true, false, false };
    default:
        return { false, true, false };
    }
}

CString DrivePartOfPath(const CString& path)
{
    const std::string& text = path.str();
    const auto slash = text.find('\\');
    // For "C:\dir\f" the first backslash is at 2, so the result is "C:\".
    return slash == std::string::npos ? CString() : CString(text.substr(0, slash + 1).c_str());
}

LONG MenuHelpId(UINT contextMenu, LONG item)
{
    // In the main menu, -1 (a pop-up's own line) through 3 all map to topic 1000; other ids pass
    // through.
    if (contextMenu == 0)
        return item >= -1 && item <= kTopLevelMenus ? kMainMenuTopics : item;
    for (const ContextMenuOffset& menu : kContextMenuOffsets)
        if (menu.menu == contextMenu)
            return item + menu.offset;
    return item;
}

} // namespace korrel
