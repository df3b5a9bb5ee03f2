#include "suite/host/ShellIconExtractor.h"

#include "platform/gdi/Images.h"
#include "platform/shell/FileIcons.h"

#include <string>

namespace suite {

fslib::IconHandle ShellIconExtractor::ExtractSmall(const CString& path)
{
    HICON small = nullptr;
    ExtractIconEx(path.c_str(), 0, nullptr, &small, 1);
    return reinterpret_cast<fslib::IconHandle>(small);
}

fslib::IconHandle ShellIconExtractor::ExtractAssociated(const CString& path)
{
    std::string writable(path.view());
    WORD index = 0;
    return reinterpret_cast<fslib::IconHandle>(ExtractAssociatedIcon(nullptr, writable.data(), &index));
}

void ShellIconExtractor::Destroy(fslib::IconHandle icon)
{
    DestroyIcon(reinterpret_cast<HICON>(icon));
}

} // namespace suite
