// Fuzz entry for the shortcut readers: the same bytes as a ".lnk" file and as an Internet
// shortcut. Each must fail cleanly or give strings no longer than the input allows.

#include "platform/shell/LinkFile.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    if (auto link = shell::ParseLinkFile(bytes)) {
        // UTF-8 of a string grows at most threefold over its stored form.
        const std::size_t bound = 3 * size;
        for (const auto* text : { &link->basePath, &link->name, &link->relativePath, &link->workingFolder,
                 &link->arguments, &link->iconLocation })
            if (text->size() > bound)
                __builtin_trap();
        if (shell::LinkTargetPath(*link, "C:\\links\\a.lnk").size() > bound + 16)
            __builtin_trap();
    }
    if (auto address = shell::ParseInternetShortcut(std::string_view(reinterpret_cast<const char*>(data), size)))
        if (address->size() > size)
            __builtin_trap();
    return 0;
}
