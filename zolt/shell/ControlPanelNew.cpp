// New floors, corridors and rooms from the panel: the type-in each command opens, and what the
// typed name makes on disk and in the tree, shown by the building once it is made.

#include "zolt/shell/ControlPanel.h"

#include "zolt/shell/ControlPanelTables.h"
#include "zolt/shell/Dialog.h"
#include "zolt/shell/DialogKinds.h"
#include "zolt/shell/NoticeLines.h"
#include "zolt/shell/Places.h"
#include "zolt/shell/ShellServices.h"
#include "zolt/shell/TextField.h"

#include "zolt/common/CmdMsg.h"
#include "zolt/common/DebugLog.h"
#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "fslib/types/FileFilter.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/win32/Files.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Paths.h"

using namespace zolt::panel;

namespace {

CVirtualFileElement* NewItemPersonalDrive()
{
    return dynamic_cast<CVirtualFileElement*>(zoltLookupElement(TheDatabaseManager().FindUserDrive()));
}

bool NewItemBeginner()
{
    // Skill mode 1 is the mode where new documents are allowed, and where NewItemTypeIn sends
    // every command except a new floor to the personal drive.
    return zoltConfig.SkillMode() == 1;
}

// The building shows a room only when the inclusion list takes its type.
bool NewRoomShown(const CString& name)
{
    // Without a root or filter, a file counts as not shown.
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    CFileFilter* filter = root != nullptr ? root->GetFilter() : nullptr;
    return filter != nullptr && filter->Accepts(name);
}

// A personal drive's entry and its real file's element leave the tree; the file stays on disk. The
// tree of the next start holds neither (its scan leaves out types the inclusion list does not take),
// so neither is shown now.
void ForgetUserEntry(CVirtualFileElement* entry, const CString& file)
{
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    if (entry == nullptr || root == nullptr)
        return;
    CFileElement* physical = nullptr;
    // A path that is not in the tree, or an empty one, removes no physical element; the entry is
    // still removed.
    if (!file.IsEmpty() && root->FindPath(file, physical) == 0 && physical != nullptr)
        physical->RemoveAndDelete();
    // The drive entry is fetched before the entry is deleted, then recounted once its child is
    // gone. The check skips the recount when the entry is its own drive entry.
    CVirtualFileElement* drive = entry->GetDriveEntry();
    entry->RemoveAndDelete();
    if (drive != nullptr && drive != entry)
        drive->RecountRealFiles();
}

}

void zoltControlPanel::NoticeRoomNotShown(const CString& file)
{
    // Measured in the font the notice is drawn in.
    HDC dc = CreateCompatibleDC(nullptr);
    // The previous font is kept so it can be put back before the DC is deleted. If there is no
    // tiny font, the DC's default font does the measuring.
    HGDIOBJ previous = zolt::Services().fontTiny != nullptr ? SelectObject(dc, zolt::Services().fontTiny) : nullptr;
    // RoomNotShownLines breaks the path using the width callback. The first four lines it returns
    // fill the notice.
    const auto lines = RoomNotShownLines(file.view(), [dc](std::string_view text) {
        SIZE size {};
        GetTextExtentPoint32A(dc, text.data(), int(text.size()), &size);
        return int(size.cx);
    });
    if (previous != nullptr)
        SelectObject(dc, previous);
    DeleteDC(dc);
    Notice(lines[0].c_str(), lines[1].c_str(), lines[2].c_str(), lines[3].c_str());
}

// Returns true when the new file's type is filtered out. By then its entry and element have been
// deleted, so the caller must not use key afterwards.
bool zoltControlPanel::UserFileNotShown(LONG key, const CString& name)
{
    if (NewRoomShown(name))
        return false;
    auto* entry = dynamic_cast<CVirtualFileElement*>(zoltLookupElement(key));
    const CString file = entry != nullptr ? entry->GetTargetPath() : CString();
    ForgetUserEntry(entry, file);
    NoticeRoomNotShown(file);
    return true;
}

void zoltControlPanel::PersonalTypeIn(int command, zoltControlPanelButton* button)
{
    // Picture and document commands are refused with the power-user dialog unless skill mode is 1.
    // That path unlights the whole page instead of just the button.
    const bool document = command == kCmdNewPicture || command == kCmdNewDocument;
    if (document && !NewItemBeginner()) {
        if (auto* page = GetCurrentPage())
            page->UnlightAll();
        Notice(nullptr, nullptr, nullptr, nullptr, DIALOG_POWERUSER);
        return;
    }
    if (document)
        lcdStrip.Hide();
    const LONG drive = TheDatabaseManager().FindUserDrive();
    // -1 means no personal drive was found. The button is still unlit below.
    if (drive == -1) {
        Notice("Sorry! Quib couldn't", "find your personal drive.", "Please re-create using the user",
            "level button on the main control.");
    } else {
        // The user is moved to the personal drive before the name dialog opens. The dialog's reply
        // comes back through NewItemReply's default branch to PersonalItem.
        if (owner != nullptr)
            owner->MessagePump(CMDMSG_TELEPORT, CMDDATA_TELEPORT_FOLDER, MsgObject::Key(drive));
        switch (command) {
        case kCmdNewPicture:
            OpenDialog(CMDMSG_DLG_NEWBITMAP, DIALOG_NEWBMP);
            break;
        case kCmdNewDocument:
            OpenDialog(CMDMSG_DLG_NEWWRITE, DIALOG_NEWWRI);
            break;
        case kCmdNewCorridor:
            OpenDialog(CMDMSG_DLG_NEWFOLDERS, DIALOG_NEWFOLDER);
            break;
        default:
            OpenDialog(CMDMSG_DLG_NEWFILES, DIALOG_NEWFILE);
            break;
        }
    }
    if (button != nullptr)
        button->SetState(false);
}

void zoltControlPanel::NewItemTypeIn(int command, zoltControlPanelButton* button)
{
    // In beginner mode, every command except a new floor makes its item on the personal drive.
    if (command != kCmdNewFloor && NewItemBeginner()) {
        PersonalTypeIn(command, button);
        return;
    }
    zoltBrowserPlace* place = hooks.Browser();
    const bool inCorridor = place != nullptr && place->GetCurrentCorridor() != nullptr;
    // Refused before the name is asked for.
    if (command != kCmdNewFloor && inCorridor && NewItemRefused()) {
        if (button != nullptr)
            button->SetState(false);
        return;
    }
    if (command == kCmdNewFloor)
        OpenDialog(CMDMSG_DLG_NEWFLOOR, DIALOG_TYPEIN, "Type in the name of the", "floor you wish to create.", "", "");
    else if (command == kCmdNewCorridor && inCorridor)
        OpenDialog(CMDMSG_DLG_NEWCORRIDOR, DIALOG_TYPEIN, "Type in the name of the", "corridor you wish to create.", "",
            "");
    else if (command == kCmdNewCorridor)
        Notice("", "Sorry! Quib can only create", "corridors within other corridors!", "");
    else if (inCorridor)
        OpenDialog(CMDMSG_DLG_NEWROOM, DIALOG_TYPEIN, "Type in the name of the file", "in the form 'Myfile.type'.", "",
            "");
    else
        Notice("", "Sorry! Quib can only create", "rooms in corridors!", "");
    if (button != nullptr)
        button->SetState(false);
}

bool zoltControlPanel::NewItemRefused()
{
    zoltBrowserPlace* place = hooks.Browser();
    zoltCorridorPlace* corridor = place != nullptr ? place->GetCurrentCorridor() : nullptr;
    CFileElement* folder = corridor != nullptr ? zoltLookupElement(corridor->GetKey()) : nullptr;
    // A personal drive's own files live in the user folder, which is no protected folder.
    if (folder == nullptr || folder->GetKind() == kKindVirtual || folder->GetKind() == kKindCategorised)
        return false;
    // inside is 0, so only the folder's protected-path check applies. The refusal dialog replies
    // with CMDMSG_DLG_MESSAGE.
    return RefusedAsProtected(*folder, 0, CMDMSG_DLG_MESSAGE);
}

void zoltControlPanel::NewItemReply(int message, const CString& name)
{
    switch (message) {
    case CMDMSG_DLG_NEWFLOOR:
        NewFloor(name);
        break;
    case CMDMSG_DLG_NEWCORRIDOR:
        NewCorridor(name);
        break;
    case CMDMSG_DLG_NEWROOM:
        NewRoom(name);
        break;
    default:
        PersonalItem(message, name);
        break;
    }
}

void zoltControlPanel::NewFloor(const CString& name)
{
    // A refused name stops before anything is added to the root.
    if (zoltTextField::HoldsFloorNameRefusal(name.view())) {
        Notice("", "Sorry! Quib can't use that", "name. Please choose another.", "");
        return;
    }
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    CVirtualFileElement* drive = root != nullptr ? root->AddVirtualDrive(name) : nullptr;
    if (drive == nullptr) {
        Notice("", "Sorry! Quib couldn't create the", "new floor!", "");
        return;
    }
    Notice("Your floor has been created,", "and Quib has moved you there", "automatically.", "");
    if (owner != nullptr) {
        // The refresh is sent before the teleport to the new drive's key.
        owner->MessagePump(CMDMSG_REFRESH, 0, nullptr);
        owner->MessagePump(CMDMSG_TELEPORT, CMDDATA_TELEPORT_FOLDER, MsgObject::Key(drive->GetKey()));
    }
}

void zoltControlPanel::NewCorridor(const CString& name)
{
    zoltBrowserPlace* place = hooks.Browser();
    zoltCorridorPlace* corridor = place != nullptr ? place->GetCurrentCorridor() : nullptr;
    if (corridor == nullptr)
        return;
    CFileElement* folder = zoltLookupElement(corridor->GetKey());
    if (folder == nullptr)
        return;
    const CString path = corridor->GetPath() + name;
    DebugLog("\r\nCMDMSG_DLG_NEWCORRIDOR: creating directory %s", path.c_str());
    auto refresh = [this] {
        if (owner != nullptr)
            owner->MessagePump(CMDMSG_REFRESH, 0, nullptr);
    };
    // This check comes before any name check, so categorised drives always get this notice.
    if (folder->GetKind() == kKindCategorised) {
        Notice("", "You cannot create new", "corridors in categorized drives.", "");
        return;
    }
    // A typed name is one name in this folder, never a path leading out of it.
    const bool plain = win32::IsValidNewWindowsName(name.view());
    if (folder->GetKind() == kKindVirtual) {
        // A name that is not a plain new name gives -1, the same as a failed create, and the same
        // notice.
        const LONG key = plain ? TheDatabaseManager().CreateUserFolder(static_cast<CVirtualFileElement*>(folder), name) : -1;
        if (key == -1) {
            Notice("", "Sorry! Quib couldn't create the", "new corridor in this corridor!", "");
            return;
        }
        refresh();
        place->RebuildCorridor(corridor, key);
        place->MoveUserToElement(key);
        return;
    }
    // Only real folders get the protected check, and it runs after the name is typed as well as
    // before.
    if (NewItemRefused())
        return;
    // CreateDirectory also fails when the name already exists, which gives the general failure
    // notice.
    if (!plain || !CreateDirectory(path.c_str(), nullptr)) {
        Notice("", "Sorry! Quib couldn't create the", "new corridor in this corridor!", "");
        return;
    }
    Notice("Your corridor has been created", "and you can either walk there", "or teleport by 'double-clicking'",
        "on that corridor on the Map.");
    folder->Refresh();
    // Read in by the refresh, not made by the library: marked as the person's.
    TheDatabaseManager().GetRoot()->NoteUserChange();
    refresh();
    CFileElement* made = nullptr;
    // If the new folder cannot be found in the tree, key 0 is used for the rebuild and the move.
    const LONG key = TheDatabaseManager().GetRoot()->FindPath(path, made) == 0 && made != nullptr ? made->GetKey() : 0;
    place->RebuildCorridor(corridor, key);
    place->MoveUserToElement(key);
}

void zoltControlPanel::NewRoom(const CString& name)
{
    zoltBrowserPlace* place = hooks.Browser();
    zoltCorridorPlace* corridor = place != nullptr ? place->GetCurrentCorridor() : nullptr;
    if (corridor == nullptr)
        return;
    CFileElement* folder = zoltLookupElement(corridor->GetKey());
    if (folder == nullptr)
        return;
    const CString path = corridor->GetPath() + name;
    DebugLog("\r\nCMDMSG_DLG_NEWROOM: creating file %s", path.c_str());
    auto refresh = [this] {
        if (owner != nullptr)
            owner->MessagePump(CMDMSG_REFRESH, 0, nullptr);
    };
    // Shared by the virtual and real branches, after the refresh. It tests the typed name's type
    // against the inclusion list.
    auto show = [&](LONG key) {
        // Made, but the building shows no room for it: the user is told where it went.
        if (!NewRoomShown(name)) {
            NoticeRoomNotShown(path);
            return;
        }
        place->RebuildCorridor(corridor, key);
        place->MoveUserToElement(key);
    };
    if (folder->GetKind() == kKindCategorised) {
        Notice("", "You cannot create new rooms", "in categorized drives.", "");
        return;
    }
    const bool plain = win32::IsValidNewWindowsName(name.view());
    if (folder->GetKind() == kKindVirtual) {
        const LONG key = plain ? TheDatabaseManager().CreateUserFile(static_cast<CVirtualFileElement*>(folder), name) : -1;
        if (key == -1) {
            Notice("", "Sorry! Quib couldn't create", "that room in this corridor!", "");
            return;
        }
        DebugLog("\r\nKey of new file is: %u", unsigned(key));
        // Checked before the refresh, so a filtered-out entry has already left the tree by then,
        // and the user is told through NoticeRoomNotShown.
        const bool hidden = UserFileNotShown(key, name);
        refresh();
        if (!hidden)
            show(key);
        return;
    }
    if (NewItemRefused())
        return;
    // CREATE_NEW fails on an existing name, which the attribute test below then reports as a name
    // already in use.
    HANDLE file = plain ? CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_NORMAL, nullptr)
                        : INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE) {
        if (plain && GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            Notice("That name is already being", "used in this corridor. Please", "choose another.", "");
        else
            Notice("", "Sorry! Quib couldn't create", "that room in this corridor!", "");
        return;
    }
    // The file stays empty. The handle is only needed to make it.
    CloseHandle(file);
    WIN32_FIND_DATA found {};
    // FindFirstFile supplies the WIN32_FIND_DATA that the new element is built from.
    HANDLE find = FindFirstFile(path.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) {
        Notice("", "Sorry! Quib couldn't create", "that room in this corridor!", "");
        return;
    }
    FindClose(find);
    auto* room = new CFileElement(found, folder, TheDatabaseManager().GetRoot());
    const LONG key = room->GetKey();
    DebugLog("\r\nKey of new file is: %u", unsigned(key));
    // The element is added by hand and the folder is then refreshed. Its key is taken before
    // either, for the move.
    folder->AddChild(room);
    folder->Refresh();
    // Entered here, not by the library: marked as the person's.
    TheDatabaseManager().GetRoot()->NoteUserChange();
    refresh();
    show(key);
}

namespace {

// A document made a moment ago for a program that then could not start: its file (still empty)
// and both its entries leave the tree and the disk.
void DiscardEmptyDocument(CVirtualFileElement* entry, const CString& file)
{
    // The file is removed only when it is still zero bytes and DeleteFile succeeds. Otherwise the
    // file and its entries are kept and only the log notes it.
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    if (entry == nullptr || file.IsEmpty() || root == nullptr)
        return;
    WIN32_FILE_ATTRIBUTE_DATA data {};
    // Both size halves are checked, so a file of exactly 4 GiB is not taken as empty.
    if (!GetFileAttributesEx(file.c_str(), GetFileExInfoStandard, &data) || data.nFileSizeLow != 0
        || data.nFileSizeHigh != 0 || !DeleteFile(file.c_str())) {
        DebugLog("\r\nThe new document %s is kept", file.c_str());
        return;
    }
    ForgetUserEntry(entry, file);
}

}

void zoltControlPanel::PersonalItem(int message, const CString& typed)
{
    CVirtualFileElement* drive = NewItemPersonalDrive();
    if (drive == nullptr)
        return;
    const bool picture = message == CMDMSG_DLG_NEWBITMAP;
    const bool document = picture || message == CMDMSG_DLG_NEWWRITE;
    // Documents get their extension from the dialog. For example, "Notes" typed in the WordPad
    // dialog becomes "Notes.wri", while other names are used as typed.
    const CString name = document ? typed + (picture ? ".bmp" : ".wri") : typed;
    // Only the folders dialog makes a folder. The file, bitmap and write dialogs all make a file
    // on the personal drive.
    const LONG key = message == CMDMSG_DLG_NEWFOLDERS ? TheDatabaseManager().CreateUserFolder(drive, name)
                                                      : TheDatabaseManager().CreateUserFile(drive, name);
    if (key == -1) {
        if (message == CMDMSG_DLG_NEWFOLDERS)
            Notice("", "Sorry! Quib couldn't create the", "new corridor in this corridor!", "");
        else
            Notice("", "Sorry! Quib couldn't create", "that room in this corridor!", "");
        return;
    }
    if (document) {
        auto* entry = dynamic_cast<CVirtualFileElement*>(zoltLookupElement(key));
        const CString file = entry != nullptr ? entry->GetTargetPath() : CString();
        // The path is one argument however it is spelt: the quotes keep its blanks in.
        if (file.IsEmpty() || !Launch(picture ? "mspaint" : "wordpad", "\"" + file + "\"", false)) {
            // Nothing can fill the new document: the empty file goes again, and the user is told.
            DiscardEmptyDocument(entry, file);
            Notice("Sorry! Quib couldn't start", picture ? "Paint for your new picture." : "WordPad for your document.",
                "The program cannot start", "on this computer.", DIALOG_SORRY);
            return;
        }
    }
    // Folders are always shown; a file only when the inclusion list takes its type.
    const bool hidden = message != CMDMSG_DLG_NEWFOLDERS && UserFileNotShown(key, name);
    if (hidden)
        return;
    if (zoltBrowserPlace* place = hooks.Browser()) {
        if (zoltCorridorPlace* corridor = place->GetCurrentCorridor()) {
            place->RebuildCorridor(corridor, key);
            // Documents rebuild the corridor but leave the user where they are, since the launched
            // program is where the user works on them.
            if (!document)
                place->MoveUserToElement(key);
        }
    }
}
