#include "fslib/PlatformTypes.h"
// The check that a mirrored folder of a categorised drive still matches the disk: run when the
// folder is expanded after it was marked for refresh. It only raises the out-of-date notice; the
// categorised drive changes only when it is built again.

#include "fslib/tree/CommandCodes.h"
#include "fslib/categorised/FileCategoriser.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/host/HostServices.h"
#include "fslib/categorised/LinkFileElement.h"
#include "fslib/scan/ScanRules.h"
#include "fslib/util/TextCase.h"

#include "platform/win32/Files.h"

#include <string>

namespace {

// The category part of the entry's own path: what stands before the mirrored real path.
bool CategoryOfEntry(const CString& ownPath, const CString& realPath, std::string& category)
{
    std::string own = fslib::ToUpperAscii(ownPath.view());
    std::string real = "\\" + fslib::ToUpperAscii(realPath.view());
    if (realPath.IsEmpty() || own.size() <= real.size() || !own.ends_with(real))
        return false;
    category = own.substr(0, own.size() - real.size());
    return true;
}

// The category path a file of the folder would be placed under, upper-cased.
std::string CategoryOfFile(const FileCategoriser& categoriser, const WIN32_FIND_DATA& find)
{
    std::time_t time = FileCategoriser::TimeOf(find.ftCreationTime, find.ftLastAccessTime, find.ftLastWriteTime,
        categoriser.GetDateSelector());
    std::string path;
    for (int level : FileCategoriser::LevelsFor(categoriser.GetMode(), categoriser.GetSubMode(), time)) {
        if (!path.empty())
            path += '\\';
        path += FileCategoriser::LevelName(level, find.cFileName, find.cFileName, time).view();
    }
    return fslib::ToUpperAscii(path);
}

} // namespace

int CLinkFileElement::Refresh()
{
    m_refresh = false;
    m_subfolderState = 0;
    FileSystemRoot* root = m_root;
    FileCategoriser* categoriser = root ? root->GetAttachment() : nullptr;
    if (!categoriser || !m_children || !IsDirectory())
        return 0;
    std::string category;
    CString realPath = GetPath();
    if (!CategoryOfEntry(GetOwnPath(), realPath, category))
        return 0;

    CString pattern = realPath;
    if (!pattern.IsEmpty() && pattern.GetAt(pattern.GetLength() - 1) != '\\')
        pattern += '\\';
    pattern += "*.*";
    WIN32_FIND_DATA find {};
    HANDLE search = ::FindFirstFile(pattern, &find);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    // Only files the drives tree would show count.
    const fslib::EntryRules rules = fslib::EntryRules::For(*root);
    const CString folder = pattern.Left(pattern.GetLength() - 3);
    do {
        if ((find.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !rules.Takes(find, folder))
            continue;
        CFileElement* listed = nullptr;
        m_children->Command(fslib::Cmd::FindByDisplayName, reinterpret_cast<INT_PTR>(&listed),
            reinterpret_cast<INT_PTR>(find.cFileName));
        bool belongsHere = CategoryOfFile(*categoriser, find) == category;
        if (belongsHere != (listed != nullptr)) {
            RaiseOutOfDateNotice();
            break;
        }
    } while (::FindNextFile(search, &find));
    ::FindClose(search);
    return 0;
}
