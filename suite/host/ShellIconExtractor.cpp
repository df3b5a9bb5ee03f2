/*
 * Answers each icon request with a single shell call, passing on its icon handle, or 0, as the
 * library's handle.
 */
#include "suite/host/ShellIconExtractor.h"

#include "platform/gdi/Images.h"
#include "platform/shell/FileIcons.h"
#include "platform/win32/Files.h"

#include <string>

namespace suite {

fslib::IconHandle ShellIconExtractor::ExtractSmall(const CString& path)
{
    HICON small = nullptr;
    // Asks for only the first icon's small form; no large one is wanted.
    ExtractIconEx(path.c_str(), 0, nullptr, &small, 1);
    return reinterpret_cast<fslib::IconHandle>(small);
}

fslib::IconHandle ShellIconExtractor::ExtractAssociated(const CString& path)
{
    // ExtractAssociatedIcon takes a writable path buffer it may write into, so the text is copied
    // first.
    std::string writable(path.view());
    WORD index = 0;
    return reinterpret_cast<fslib::IconHandle>(ExtractAssociatedIcon(nullptr, writable.data(), &index));
}

fslib::IconHandle ShellIconExtractor::ExtractByKind(const CString& path, bool folder, bool small)
{
    SHFILEINFOA info {};
    const UINT flags = SHGFI_ICON | SHGFI_USEFILEATTRIBUTES | (small ? SHGFI_SMALLICON : SHGFI_LARGEICON);
    if (::SHGetFileInfo(path.c_str(), folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL, &info, sizeof info, flags) == 0)
        return 0;
    return reinterpret_cast<fslib::IconHandle>(info.hIcon);
}

void ShellIconExtractor::Destroy(fslib::IconHandle icon)
{
    DestroyIcon(reinterpret_cast<HICON>(icon));
}

} // namespace suite
