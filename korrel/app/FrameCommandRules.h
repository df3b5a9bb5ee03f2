#pragma once

// The rules behind the main frame's commands that need no window: the flashing buttons'
// countdown, what each view style sets, the drive an undone step touched, and the help id of a
// menu item.

#include "platform/core/CString.h"
#include "platform/core/Types.h"

#include <optional>

namespace korrel {

// What one interface update does with a flashing button (Feedback, Overview, Launch): its next
// countdown, and the picture to show, if any. A click sets the countdown to 1.
struct FlashStep {
    int next;
    std::optional<bool> showSecond;
};
FlashStep StepFlash(int countdown);
inline constexpr int kFlashStart = 1;
inline constexpr int kFlashIdle = -1;

// The display switches of a view style: 0 graphic panes with the room, 1 graphic drive and folder
// panes with the file list, 2 plain panes everywhere.
struct ViewStyleSwitches {
    bool standardView;
    std::optional<bool> graphicStyle; // unchanged when none
    bool refreshFiles; // the file pane refreshed from disk
};
ViewStyleSwitches SwitchesOfViewStyle(int style);
inline constexpr int kViewStyleCount = 3;

// The drive part ("C:\") of the path an undone step touched; empty when it has no backslash.
CString DrivePartOfPath(const CString& path);

// The help id of a menu item: the item's command in the main menu (its four pop-ups and the
// menu itself are 1000), or the item of a pane's context menu offset by that menu.
LONG MenuHelpId(UINT contextMenu, LONG item);

} // namespace korrel
