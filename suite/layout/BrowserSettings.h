#pragma once

// The default settings file of the 3D browser, "zolt.ini" in the Windows folder: what the settings
// program writes when there is none (and what the browser's tests start from).

#include <string_view>

namespace suite {

// The whole file: lines separated by "\n", no line break after the last.
std::string_view BrowserSettingsTemplate();

} // namespace suite
