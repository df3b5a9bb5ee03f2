/*
 * Refuses a drop whose built target path equals the dropped path, and a destination folder that is
 * the dropped folder or lies below it. Both tests first strip trailing backslashes.
 */
#include "korrel/panes/DropChecks.h"

#include "platform/win32/TextUtil.h"

#include <string>

namespace korrel {

namespace {

std::string_view WithoutTrailingBackslash(std::string_view path)
{
    // Strips every trailing backslash: "C:\" becomes "C:", and a path of only backslashes becomes
    // empty.
    while (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    return path;
}

// Whether the folder at `path` is the folder `ancestor` or lies below it. Whole components only:
// "C:\Doc" holds "C:\Doc\Letters" but not "C:\Docs".
bool IsAtOrBelow(std::string_view path, std::string_view ancestor)
{
    path = WithoutTrailingBackslash(path);
    ancestor = WithoutTrailingBackslash(ancestor);
    if (ancestor.empty() || path.size() < ancestor.size())
        return false;
    if (!win32::EqualsIgnoringCase(path.substr(0, ancestor.size()), ancestor))
        return false;
    // The next character must be a separator. "C:\Docs" against "C:\Doc" fails on the 's'.
    return path.size() == ancestor.size() || path[ancestor.size()] == '\\';
}

} // namespace

DropRefusal CheckDrop(std::string_view folderPath, std::string_view dropped)
{
    const std::string_view name = LastPathComponent(dropped);
    std::string target(WithoutTrailingBackslash(folderPath));
    target += '\\';
    target += name;
    // Dropping "C:\A\f" on "C:\A\" builds "C:\A\f", equal to the source. This comparison is exact,
    // case included, unlike the below-itself test.
    if (target == dropped || target + '\\' == dropped)
        return DropRefusal::SamePlace;
    if (IsAtOrBelow(folderPath, dropped))
        return DropRefusal::IntoItself;
    return DropRefusal::None;
}

UINT RefusalString(DropRefusal refusal)
{
    switch (refusal) {
    case DropRefusal::SamePlace:
        return kStringSourceIsDestination;
    case DropRefusal::IntoItself:
        return kStringDestinationIsChild;
    case DropRefusal::None:
        break;
    }
    return 0;
}

std::string_view LastPathComponent(std::string_view path)
{
    path = WithoutTrailingBackslash(path);
    const auto slash = path.find_last_of('\\');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace korrel
