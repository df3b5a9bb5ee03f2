#include "fslib/PlatformTypes.h"
#include "fslib/scan/HeldBySuite.h"

#include "fslib/scan/WhereItLeads.h"

#include "platform/win32/Paths.h"

#include <string>

namespace fslib {

namespace {

CString LastNameOf(const CString& path)
{
    CString trimmed = path;
    trimmed.TrimRight('\\');
    const int slash = trimmed.ReverseFind('\\');
    return slash < 0 ? trimmed : trimmed.Mid(slash + 1);
}

} // namespace

std::optional<HeldItemTaken> HeldItemTakenBy(const CString& path)
{
    const std::string place = HostPlaceOf(path);
    if (place.empty())
        return std::nullopt;
    for (HeldItem& item : Host().HeldBySuite()) {
        // What is not there (yet) cannot be taken.
        const std::string held = win32::CanonicalHostPath(item.path.view(), true);
        if (held.empty() || !win32::HostPathIsInside(held, place))
            continue;
        const bool itself = held == place;
        return HeldItemTaken { std::move(item), itself };
    }
    return std::nullopt;
}

CString HeldItemRefusal(const CString& path, const HeldItemTaken& taken)
{
    const std::string held = "'" + LastNameOf(taken.item.path).str() + "'";
    const bool program = taken.item.kind == HeldItem::Kind::ProgramFolder;
    const char* what = program ? "the folder of a program of the suite that is running"
                               : "a database the suite's programs are using";
    const char* when = program ? "while the program runs." : "while they run.";
    std::string text;
    if (taken.itself)
        text = held + " is " + what + ". It cannot be deleted, moved or renamed " + when;
    else
        text = "'" + LastNameOf(path).str() + "' holds " + held + ", " + what
            + ", and cannot be deleted, moved or renamed " + when;
    return CString(text);
}

} // namespace fslib
