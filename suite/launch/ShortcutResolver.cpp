/*
 * Turns a shortcut named in a folder into what it stands for: the extension picks the kind, a
 * ".lnk" file is loaded through the shell's link object, and a ".url" file gives its address as
 * the argument and the desktop's program for web pages as the target. Every failure after the
 * extension check still answers true, with the outputs left as they were.
 */
#include "fslib/PlatformTypes.h"

#include "suite/launch/ShortcutResolver.h"

#include "platform/shell/Execute.h"
#include "platform/shell/ShellLink.h"

#include <strings.h>

namespace {

constexpr DWORD kShareDenyNone = 0x40;
constexpr DWORD kShortPath = 0x1;
constexpr DWORD kNoUi = 0x1;
constexpr const char* kWebPage = "docs\\q3d_Index.htm";

// From the last "." unless that dot starts the name.
std::string_view Extension(std::string_view name)
{
    // e.g. "a.b.LNK" gives ".LNK", which Is matches whatever its case; a name such as ".lnk",
    // whose only dot starts it, gives nothing.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return name.substr(dot);
}

bool Is(std::string_view extension, const char* wanted)
{
    return extension.size() == std::char_traits<char>::length(wanted)
        && ::strncasecmp(extension.data(), wanted, extension.size()) == 0;
}

} // namespace

namespace suite {

bool ResolveShortcut(const CString& file, const CString& folder, CString& target, CString& arguments)
{
    const std::string_view extension = Extension(file.view());
    const bool link = Is(extension, ".lnk");
    if (!link && !Is(extension, ".url"))
        return false;
    const std::string path = std::string(folder.view()) + "\\" + std::string(file.view());

    if (link) {
        shell::ShellLink shellLink;
        // A link that cannot be loaded is still a shortcut: true, with nothing set.
        if (shellLink.LoadUtf8(path, kShareDenyNone) < 0)
            return true;
        char buffer[MAX_PATH + 1] {};
        if (shellLink.GetPath(buffer, MAX_PATH, nullptr, kShortPath) >= 0
            && shellLink.Resolve(nullptr, kNoUi) >= 0)
            target = buffer;
        char args[501] {};
        if (shellLink.GetArguments(args, 500) >= 0)
            arguments = args;
        return true;
    }

    if (auto address = shell::ReadInternetShortcut(path)) {
        arguments = address->c_str();
        char program[MAX_PATH + 1] {};
        // A result above 32 means a program was found; the one that opens the page at kWebPage,
        // relative to the current folder, becomes the target.
        if (reinterpret_cast<std::intptr_t>(::FindExecutable(kWebPage, nullptr, program)) > 32)
            target = program;
    }
    return true;
}

} // namespace suite
