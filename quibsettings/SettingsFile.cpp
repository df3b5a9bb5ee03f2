#include "quibsettings/SettingsFile.h"

#include "suite/layout/BrowserSettings.h"

#include "platform/win32/Files.h"
#include "platform/win32/Drives.h"

#include <string>

std::string_view SettingsTemplate()
{
    return suite::BrowserSettingsTemplate();
}

std::string SettingsFilePath()
{
    char folder[MAX_PATH] {};
    GetWindowsDirectory(folder, sizeof folder);
    return std::string(folder) + "\\" + kSettingsFileName;
}

bool SettingsFileExists()
{
    return GetFileAttributes(SettingsFilePath().c_str()) != INVALID_FILE_ATTRIBUTES;
}

TemplateWrite WriteSettingsTemplate()
{
    const std::string path = SettingsFilePath();
    // Whatever stands there (a file, or a folder of that name) is never replaced.
    if (GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return TemplateWrite::Failed;
    // Written whole or not at all: a half-written file would pass for the settings next time.
    return ReplaceFileContents(path.c_str(), SettingsTemplate().data(), SettingsTemplate().size()) ? TemplateWrite::Written
                                                                                                   : TemplateWrite::Failed;
}
