#include "fslib/PlatformTypes.h"

// The user's own files and folders of personal drives: real items under "c:\QUIB Users\" that
// the drive's entries own.

#include "fslib/virtual/VirtualFileElement.h"

#include "fslib/host/HostServices.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"
#include "fslib/database/FileSystemRoot.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace {

bool IsPlainUserItemName(std::string_view name)
{
    if (name.empty() || name == "." || name == ".." || name.find_first_not_of(' ') == std::string_view::npos)
        return false;
    return name.find_first_of("\\/:*?\"<>|") == std::string_view::npos;
}

// A new empty file; never opens one that is there already.
bool CreateNewUserFile(const CString& path)
{
    auto resolved = win32::ResolvePath(path.view(), win32::PathAccess::Write);
    if (!resolved)
        return false;
    int const fd = ::open(resolved->hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

LONG CVirtualFileElement::CreateUserFile(const CString& name)
{
    const LONG key = CreateUserItem(name, false);
    if (key != -1 && GetRoot())
        GetRoot()->NoteUserChange();
    return key;
}

LONG CVirtualFileElement::CreateUserFolder(const CString& name)
{
    const LONG key = CreateUserItem(name, true);
    if (key != -1 && GetRoot())
        GetRoot()->NoteUserChange();
    return key;
}

LONG CVirtualFileElement::CreateUserItem(const CString& name, bool directory)
{
    FileSystemRoot* root = GetRoot();
    // Nothing is made beside an entry whose name differs in case alone.
    if (!root || !IsPlainUserItemName(name.view()) || EntryNamedNoCase(name))
        return -1;
    if (MakeUserFolders() != 0)
        return -1;
    auto physicalPath = UserFolderPath(this, false);
    CFileElement* physical = nullptr;
    if (!physicalPath || root->FindPath(*physicalPath, physical) != 0 || !physical)
        return -1;

    CString const path = *physicalPath + "\\" + name;
    bool const made = directory ? ::CreateDirectory(path, nullptr) != 0 : CreateNewUserFile(path);
    if (!made) {
        TraceStream() << "could not create " << path.c_str() << "\n";
        return -1;
    }
    WIN32_FIND_DATA find {};
    HANDLE search = ::FindFirstFile(path, &find);
    if (search == INVALID_HANDLE_VALUE)
        return -1;
    ::FindClose(search);
    CFileElement* element = physical->AddChild(new CFileElement(find, physical, root));
    if (!element)
        return -1;

    if (directory) {
        // A folder of a personal drive is a virtual folder of that name, as the refill of the
        // drive from its user folder makes it.
        Command(fslib::Cmd::AddFolder, reinterpret_cast<INT_PTR>(name.c_str()), 0);
        FileElementList* children = GetChildList();
        CFileElement* entry = children ? children->FindChildByName(name) : nullptr;
        return entry ? entry->GetKey() : -1;
    }
    auto* entry = dynamic_cast<CVirtualFileElement*>(AddChild(element));
    if (!entry)
        return -1;
    if (!entry->HoldsRealFile()) {
        entry->SetRealFile(element->GetNameRef());
        CVirtualFileElement* drive = entry->GetDriveEntry();
        if (drive && drive->GetParentKey() == -1)
            drive->SetHasRealFileCount(drive->GetHasRealFile() + 1);
    }
    return entry->GetKey();
}
