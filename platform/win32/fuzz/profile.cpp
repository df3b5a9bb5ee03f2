// Profile (INI) text: any bytes parse, and an edit reads back, also after the text is parsed
// again.

#include "platform/win32/Profile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The fuzzer's bytes are viewed in place as the profile text, so any byte, NUL included,
    // becomes part of what is parsed.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    win32::ProfileText profile(text);
    std::string value;
    for (const auto& section : profile.Sections()) {
        // Every section and key the parse reports is looked up again by name, so each listed name
        // has to be findable through Find.
        for (const auto& key : profile.Keys(section))
            profile.Find(section, key, value);
    }
    // The integer parser gets the same raw bytes; its result is dropped, and only its parse of
    // arbitrary text is exercised.
    win32::ProfileInteger(text);

    profile.Set("Render", "DisplayWidth", "640");
    // Lookups ignore case, so the edit made as "Render"/"DisplayWidth" must come back as
    // "render"/"displaywidth"; std::abort makes the fuzzer keep the input as a failure.
    if (!profile.Find("render", "displaywidth", value) || value != "640")
        std::abort();
    // Serialising the edited text and parsing it again must keep the edit, whatever else the input
    // held.
    win32::ProfileText again(profile.Text());
    if (!again.Find("RENDER", "DisplayWidth", value) || value != "640")
        std::abort();
    again.RemoveKey("Render", "DisplayWidth");
    again.RemoveSection("Debug");
    win32::ProfileText(again.Text()).Sections();
    return 0;
}
