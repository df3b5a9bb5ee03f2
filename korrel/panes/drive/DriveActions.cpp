/*
 * Deletes the user's categorised and virtual drives and pins drives to the copy clipboard,
 * changing the library's root and lists but sending no hints. DeleteUserDrive finds the drive's
 * clipboard entry, hands the drive to DeleteTopLevelDrive, and drops the entry only once the drive
 * has gone; the caller turns the returned DriveDeletion into hints.
 */
#include "korrel/panes/drive/DriveActions.h"

#include "korrel/panes/clipboard/ClipboardEntries.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/host/HostServices.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"

#include "platform/core/CString.h"
#include "platform/win32/TextUtil.h"

namespace korrel {

CFileElement* FindClipboardEntry(FileSystemRoot& clipboards, const CString& path)
{
    // A linear walk where the first entry whose path matches wins, so later entries with the same
    // path are never returned.
    for (POSITION pos = clipboards.GetHeadPosition(); pos;) {
        CFileElement* entry = clipboards.GetNext(pos);
        if (win32::EqualsIgnoringCase(entry->GetPath().view(), path.view()))
            return entry;
    }
    return nullptr;
}

bool DeleteTopLevelDrive(CFileElement& drive, HWND owner, CDialogConfirmProgressInt* progress)
{
    FileSystemRoot* drives = drive.GetRoot();
    FileElementList* list = drive.GetOwningList();
    if (drives == nullptr || list == nullptr)
        return false;
    // Its place among the drives, to put it back there when the deletion fails.
    LONG nextKey = -1;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        if (list->GetNext(pos) == &drive) {
            // nextKey becomes the key of the drive's follower, or -1 when the drive is last or is
            // not found in the list.
            nextKey = pos ? list->GetAt(pos)->GetKey() : -1;
            break;
        }
    }
    const LONG key = drive.GetKey();
    list->RemoveChild(key);
    int answer = 0;
    // Only a result of 0 counts as deleted. Otherwise the drive is looked up again by key rather
    // than through the reference, and it is reinserted before nextKey only if it is still
    // registered and belongs to no list.
    if (drive.Delete(&answer, reinterpret_cast<INT_PTR>(owner), reinterpret_cast<INT_PTR>(progress)) == 0)
        return true;
    // The element is still there when the library refused or failed.
    if (CFileElement* kept = drives->FindRegistered(key); kept != nullptr && kept->GetOwningList() == nullptr)
        list->InsertChild(nextKey, kept);
    return false;
}

DriveDeletion DeleteUserDrive(CFileElement& drive, FileSystemRoot& clipboards, HWND owner,
    CDialogConfirmProgressInt* progress)
{
    DriveDeletion result;
    CFileElement* entry = FindClipboardEntry(clipboards, drive.GetPath());
    if (entry != nullptr)
        AnnounceClipboardRemoval(owner, *entry);
    // The entry's key is taken before the deletion and looked up again afterwards, so the entry is
    // deleted only if it is still registered then.
    const LONG entryKey = GetKeyOf(entry);
    const int kind = drive.GetKind();
    if (kind != kKindCategorised && kind != kKindVirtual)
        return result;
    if (!DeleteTopLevelDrive(drive, owner, progress))
        return result;
    result.deleted = true;
    CFileElement* stillThere = nullptr;
    if (entryKey != -1 && clipboards.Lookup(entryKey, stillThere)) {
        clipboards.RemoveChild(entryKey);
        delete stillThere;
        result.clipboardChanged = true;
    }
    return result;
}

int CopyDriveToClipboard(const CFileElement& drive, FileSystemRoot& clipboards, bool& added)
{
    return PinToClipboard(clipboards, drive.GetPath(), kKindCopyClip, -1, added);
}

} // namespace korrel
