#pragma once

// The default settings file of the 3D browser, "zolt.ini" in the Windows folder: what the settings
// program writes when there is none (and what the browser's tests start from).

#include <string_view>

namespace suite {

// The whole file: lines separated by "\n", no line break after the last.
std::string_view BrowserSettingsTemplate();

// The settings program's first run is unfinished while "zolt.ini.unfinished" stands beside
// "zolt.ini": it is made before the default file is written and goes once the first benchmark has
// come to an end, so a run killed before then leaves the default file marked, and the settings are
// offered again at the browser's next start.
inline constexpr std::string_view kBrowserSettingsUnfinishedName = "zolt.ini.unfinished";
bool BrowserSettingsUnfinished();
// False when the marker could not be made.
bool MarkBrowserSettingsUnfinished();
void ClearBrowserSettingsUnfinished();

} // namespace suite
