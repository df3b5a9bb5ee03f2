#pragma once

// The command ids of the explorer's menus, keys and toolbar buttons that the main frame handles
// (those the panes handle too are in korrel/panes/PaneCommands.h).

#include "platform/win32/Types.h"

namespace korrel {

inline constexpr UINT kCommandFeedbackButton = 120;
inline constexpr UINT kCommandFontLarger = 32802;
inline constexpr UINT kCommandFontSmaller = 32803;
inline constexpr UINT kCommandFontChoose = 32804;
inline constexpr UINT kCommandNewVirtualDrive = 32805;
inline constexpr UINT kCommandSkill = 32806;
inline constexpr UINT kCommandInclusionList = 32818;
inline constexpr UINT kCommandUpdateDatabase = 32824;
inline constexpr UINT kCommandViewStyle = 32826;
inline constexpr UINT kCommandFloorGaps = 32829;
inline constexpr UINT kCommandToolbarUndo = 32834;
inline constexpr UINT kCommandHelpKey = 32848;
inline constexpr UINT kCommandToggleHelp = 32849;
inline constexpr UINT kCommandMenuRemoveCategorization = 32854;
inline constexpr UINT kCommandMenuUndo = 32855;
inline constexpr UINT kCommandToolbarRemoveCategorization = 32856;
inline constexpr UINT kCommandResetScore = 32858;
inline constexpr UINT kCommandFeedback = 32859;
inline constexpr UINT kCommandOverview = 32862;
inline constexpr UINT kCommandLaunchBrowser = 32863;
// The in-place accelerator table: F1 gives the help key.
inline constexpr UINT kHelpKeyAccelerators = 6;

} // namespace korrel
