#pragma once

// The 3D browser's settings file "zolt.ini" in the Windows folder: the complete file written
// when there is none, and its presence.

#include <string>
#include <string_view>

inline constexpr const char* kSettingsFileName = "zolt.ini";

// The whole default file: lines separated by "\n", no line break after the last.
std::string_view SettingsTemplate();

// The Windows path of "zolt.ini".
std::string SettingsFilePath();
// Whether anything named "zolt.ini" stands in the Windows folder.
bool SettingsFileExists();

enum class TemplateWrite { Written,
    Failed };
// Creates "zolt.ini" in the Windows folder with the template; never replaces an existing file.
TemplateWrite WriteSettingsTemplate();
