#include "fslib/PlatformTypes.h"
// The user folder "c:\QUIB Users\": its folders mirror the virtual drives and their folders and
// hold the files that entries own. Making those folders for an entry, and refilling the virtual
// drives from what the folders hold (at every start of a drives tree, and whenever a virtual
// folder is refreshed).

#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/DriveRootFacts.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/scan/ScanRules.h"
#include "fslib/util/TextCase.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "platform/win32/Files.h"

#include <cstring>
#include <vector>

namespace {

// Set while a refill runs: adding folders expands them, which must not start another refill.
bool g_refilling = false;

bool HasChildNamed(FileElementList& list, const char* name)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        if (fslib::EqualsNoCase(list.GetNext(pos)->GetDisplayNameRef().view(), name))
            return true;
    }
    return false;
}

// The element of the found entry in its folder: the one already listed under that exact name,
// else a new one added there.
CFileElement* ElementInFolder(CFileElement* folder, const WIN32_FIND_DATA& find, FileSystemRoot* root)
{
    FileElementList* children = folder->GetChildren();
    CFileElement* known = children ? children->FindChildByName(find.cFileName) : nullptr;
    if (known && known->GetNameRef() == find.cFileName)
        return known;
    return folder->AddChild(new CFileElement(find, folder, root));
}

} // namespace

int CFileElement::MakeUserFolders()
{
    FileSystemRoot* root = m_root;
    if (!root)
        return 1;
    ::CreateDirectory(CVirtualFileElement::kUserFolder, nullptr);
    for (const char* level : { "c:\\", "c:\\QUIB Users" }) {
        CFileElement* element = nullptr;
        if (root->FindPath(level, element) != 0 || !element)
            continue;
        if (element->HasChildList())
            element->Refresh();
        else
            element->ExpandChildren();
    }
    auto own = CVirtualFileElement::UserFolderPath(this, true);
    if (!own)
        return 1;
    std::string_view full = own->view();
    for (std::size_t at = full.find('\\', std::strlen(CVirtualFileElement::kUserFolder));
         at != std::string_view::npos; at = full.find('\\', at + 1)) {
        CString folder(full.substr(0, at));
        ::CreateDirectory(folder, nullptr);
        CString name = folder.Mid(folder.ReverseFind('\\') + 1);
        CFileElement* known = nullptr;
        if (root->FindPath(folder, known) == 0 && known && known->GetNameRef() == name)
            continue;
        CFileElement* parent = nullptr;
        if (root->FindPath(folder.Left(folder.ReverseFind('\\')), parent) != 0 || !parent)
            return 1;
        WIN32_FIND_DATA find {};
        HANDLE search = ::FindFirstFile(folder, &find);
        if (search == INVALID_HANDLE_VALUE)
            return 1;
        ::FindClose(search);
        parent->AddChild(new CFileElement(find, parent, root));
    }
    return 0;
}

void FileSystemRoot::ScanUserFolder(CFileElement* entry, FileElementList* list)
{
    if (g_refilling || !list)
        return;
    auto* folderEntry = dynamic_cast<CVirtualFileElement*>(entry);
    if (entry && !folderEntry)
        return;
    g_refilling = true;
    struct Guard {
        ~Guard() { g_refilling = false; }
    } guard;

    CString folder = CVirtualFileElement::kUserFolder;
    if (entry) {
        auto own = CVirtualFileElement::UserFolderPath(entry, true);
        if (!own)
            return;
        folder = *own;
    }
    // Listed first: the refill itself makes folders.
    std::vector<WIN32_FIND_DATA> found;
    WIN32_FIND_DATA find {};
    HANDLE search = ::FindFirstFile(folder + "*.*", &find);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string_view name = find.cFileName;
        if (name != "." && name != "..")
            found.push_back(find);
    } while (::FindNextFile(search, &find));
    ::FindClose(search);

    bool drives = list == this || !entry;
    bool foldersMade = false;
    const fslib::EntryRules rules = fslib::EntryRules::For(*this);
    for (const WIN32_FIND_DATA& item : found) {
        bool directory = (item.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (!rules.Takes(item, folder) || HasChildNamed(*list, item.cFileName))
            continue;
        if (drives) {
            // The folders of the user folder are the drives; a file there is none.
            if (!directory)
                continue;
            if (CVirtualFileElement* drive = AppendVirtualDrive(item.cFileName))
                drive->MarkForRefresh(); // its entries come at its first expansion
            continue;
        }
        if (!foldersMade) {
            folderEntry->MakeUserFolders();
            foldersMade = true;
        }
        CFileElement* holder = nullptr;
        if (FindPath(folder, holder) != 0 || !holder)
            return; // the folder is not in the tree: nothing is removed either
        CFileElement* element = ElementInFolder(holder, item, this);
        if (!element)
            continue;
        if (directory) {
            folderEntry->AddFolderEntry(item.cFileName);
            if (FileElementList* children = folderEntry->GetChildList()) {
                if (CFileElement* sub = children->FindChildByName(item.cFileName); sub && sub->IsDirectory())
                    sub->MarkForRefresh();
            }
            continue;
        }
        auto* added = dynamic_cast<CVirtualFileElement*>(folderEntry->AddChild(element));
        if (added && added->GetTargetKey() == element->GetKey() && !added->HoldsRealFile()) {
            added->SetRealFile(element->GetNameRef());
            CVirtualFileElement* drive = added->GetDriveEntry();
            if (drive && drive->GetParentKey() == -1)
                drive->SetHasRealFileCount(drive->GetHasRealFile() + 1);
        }
    }

    if (entry) {
        // Entries whose file has gone leave.
        std::vector<LONG> gone;
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            auto* child = dynamic_cast<CVirtualFileElement*>(list->GetNext(pos));
            if (!child || child->IsDirectory())
                continue;
            CString target = child->GetTargetPath();
            // A file on a drive that does not answer is not known to be gone: its entry stays.
            if (!target.IsEmpty() && !DriveRootAnswers(target))
                continue;
            if (target.IsEmpty() || ::GetFileAttributes(target) == INVALID_FILE_ATTRIBUTES)
                gone.push_back(child->GetKey());
        }
        for (LONG key : gone) {
            if (CFileElement* child = FindRegistered(key))
                child->RemoveAndDelete();
        }
    } else {
        // The counts of own files, whatever the stored ones said.
        for (POSITION pos = GetHeadPosition(); pos;) {
            if (auto* drive = dynamic_cast<CVirtualFileElement*>(GetNext(pos)))
                drive->RecountRealFiles();
        }
    }
}
