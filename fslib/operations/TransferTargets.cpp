/*
 * Finds out, before a copy or move writes anything, which existing items on the target side it
 * would write into, replace or merge into, and whether the first of these is one that HeldPlaces
 * reports as held. ReadTransferTargets names the top target from the destination and the source's
 * last name component. It asks which held item the destination is or lies in, then hands both to
 * TargetWalk::Item. Item recurses through Entries only for folders that are merged into. The whole
 * walk stops once `result.held` is set, and `reached` collects the folders in the order they were
 * met.
 */
#include "fslib/PlatformTypes.h"
#include "fslib/operations/TransferTargets.h"

#include "fslib/scan/HeldBySuite.h"

#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"

#include <string>
#include <string_view>

#include <sys/stat.h>

namespace fslib {

namespace {

// A backslash is added only when the folder does not already end in a separator: "C:\" and "a"
// give "C:\a", while "D:\x" and "a" give "D:\x\a".
CString JoinTarget(const CString& folder, std::string_view name)
{
    std::string_view text = folder.view();
    if (!text.empty() && (text.back() == '\\' || text.back() == '/'))
        return folder + CString(name);
    return folder + "\\" + CString(name);
}

// The item's own name: what the engine puts after the destination.
std::string_view ItemName(std::string_view source)
{
    // Trailing separators are dropped but one character is always kept, so "C:\dir\" yields "dir"
    // and a lone "\" stays "\".
    while (source.size() > 1 && (source.back() == '\\' || source.back() == '/'))
        source.remove_suffix(1);
    const std::size_t separator = source.find_last_of("\\/");
    return separator == std::string_view::npos ? source : source.substr(separator + 1);
}

class TargetWalk {
public:
    explicit TargetWalk(TransferTargets& result)
        : m_result(result)
    {
    }

    // `writtenInto`: the held item the folder receiving this one is, or lies in.
    void Item(const CString& source, const CString& target, const HeldItem* writtenInto)
    {
        // Once a held item has been found, every later call returns at once, which also ends the
        // loop in Entries.
        if (m_result.held)
            return;
        const DWORD attributes = ::GetFileAttributes(source);
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return; // the engine tells of it
        // A source link to a folder counts as a non-folder here, so it replaces the target rather
        // than being merged into it.
        const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
        const std::optional<std::string> host = win32::HostPathOf(target.view());
        if (!host)
            return;
        struct stat entry { };
        // lstat, not stat, so a link at the target is looked at as the link itself.
        if (::lstat(host->c_str(), &entry) != 0) {
            // A new item: nothing below it is there yet.
            if (writtenInto)
                m_result.held = *writtenInto;
            else
                m_result.reached.push_back({ target, false, true });
            return;
        }
        const HostFileIdentity identity { std::uint64_t(entry.st_dev), std::uint64_t(entry.st_ino) };
        if (folder) {
            // Merged into, through a link to wherever it leads.
            const HeldItem* entered = writtenInto;
            // With no held folder above it, a link is resolved to its canonical path and checked
            // for lying at or inside a held place, while a real folder is matched by device and
            // inode.
            if (!entered)
                entered = S_ISLNK(entry.st_mode) ? m_held.AtOrInside(win32::CanonicalHostPath(target.view(), true))
                                                 : m_held.Itself(identity);
            if (entered) {
                m_result.held = *entered;
                return;
            }
            struct stat followed { };
            // stat follows a link, and merging goes on only when the target ends in a directory.
            if (::stat(host->c_str(), &followed) != 0 || !S_ISDIR(followed.st_mode))
                return; // nothing can be merged into a file
            m_result.reached.push_back({ target, false, false });
            Entries(source, target);
            return;
        }
        // Replaced: the entry itself, a link as the link; a folder in the way goes aside whole.
        const HeldItem* taken = writtenInto ? writtenInto : m_held.Itself(identity);
        // A directory standing where a file goes is set aside whole, so anything held within it
        // counts as taken.
        if (!taken && S_ISDIR(entry.st_mode))
            taken = m_held.Within(identity);
        if (taken) {
            m_result.held = *taken;
            return;
        }
        // Pushed with true, unlike merged folders, to mark a directory set aside for a file.
        if (S_ISDIR(entry.st_mode))
            m_result.reached.push_back({ target, true, false });
    }

    // Gives the held item that the destination folder itself is or lies in, by canonical path.
    const HeldItem* Receiving(const CString& destination) const
    {
        return m_held.AtOrInside(win32::CanonicalHostPath(destination.view(), true));
    }

private:
    void Entries(const CString& source, const CString& target)
    {
        WIN32_FIND_DATA found {};
        HANDLE search = ::FindFirstFile(source + "\\*.*", &found);
        if (search == INVALID_HANDLE_VALUE)
            return;
        do {
            const std::string_view name = found.cFileName;
            if (name != "." && name != "..")
                Item(JoinTarget(source, name), JoinTarget(target, name), nullptr);
        } while (!m_result.held && ::FindNextFile(search, &found));
        ::FindClose(search);
    }

    TransferTargets& m_result;
    HeldPlaces m_held;
};

} // namespace

TransferTargets ReadTransferTargets(const CString& source, const CString& destination)
{
    TransferTargets result;
    TargetWalk walk(result);
    // The top item gets the held item receiving the destination as `writtenInto`, so anything
    // written into a held folder counts as held.
    walk.Item(source, JoinTarget(destination, ItemName(source.view())), walk.Receiving(destination));
    return result;
}

} // namespace fslib
