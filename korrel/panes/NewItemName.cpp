/*
 * Asks for a new folder's or virtual drive's name in the string input dialog, refusing names with
 * barred characters or no plain name. It then makes a folder under a parent that is looked up
 * again by key. A name already listed in the tree, or, under a non-virtual parent, present on
 * disk, is refused before anything is made. A failed creation is told either as a name in use or
 * with the system's error text.
 */
#include "korrel/panes/NewItemName.h"

#include "korrel/app/ExplorerDoc.h"
#include "korrel/app/ExplorerHint.h"
#include "korrel/dialogs/NameRules.h"
#include "korrel/dialogs/StringInputDialog.h"

#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"

#include "fslib/database/FileSystemRoot.h"

#include "platform/ui/MessageBox.h"
#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"

namespace korrel {

namespace {

constexpr const char* kNameInUseText = "The name %s is already in use in this folder.\nPlease choose another name.";
constexpr const char* kNotCreatedText = "%s could not be created.\n%s";

bool AskPlainName(CWnd& owner, const char* caption, const char* prompt, const char* refused, CString& name)
{
    StringInputDialog ask(&owner);
    // Each refusal shows a box owned by `owner` and returns false just as a cancel does, so
    // callers cannot tell them apart.
    if (!ask.Ask(caption, prompt, name))
        return false;
    if (HasCallerRefusedCharacter(name.view())) {
        owner.MessageBox(refused, nullptr, MB_OK);
        return false;
    }
    // "." and ".." pass the character check but name no new item.
    if (const char* problem = PlainNameProblem(name.view())) {
        owner.MessageBox(problem, nullptr, MB_OK);
        return false;
    }
    return true;
}

} // namespace

bool AskNewFolderName(CWnd& owner, bool virtualFolder, CString& name)
{
    return AskPlainName(owner, virtualFolder ? "New Virtual Folder" : "New Folder",
        virtualFolder ? "Please enter the name for the new virtual folder" : "Please enter the name for the new folder",
        "A Folder cannot be created if the name of the\nfolder contains any of the following characters: ':\\/*?;'", name);
}

void MakeNewFolderAsked(CWnd& owner, CExplorerDoc& document, CFileElement& parent)
{
    const LONG key = parent.GetKey();
    CString name;
    if (!AskNewFolderName(owner, parent.GetKind() == kKindVirtual, name))
        return;
    CFileElement* live = nullptr;
    // If the parent has gone by the time the dialog ends, nothing is made and nothing is said.
    if (!document.Drives().Lookup(key, live))
        return;
    // A name in use, as the tree shows it or on the disk (an entry filtered out, made since), is
    // refused aloud: the folder asked for is not made, and nothing else happens either.
    const CString path = live->GetPath(true) + name;
    CFileElement* existing = nullptr;
    const bool listed = live->GetRoot() != nullptr && live->GetRoot()->FindPath(path, existing) == 0 && existing != nullptr;
    // For a virtual parent the disk check is skipped, so only the tree decides.
    if (listed || (live->GetKind() != kKindVirtual && ::GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES)) {
        TellNameInUse(owner, name);
        return;
    }
    ::SetLastError(ERROR_SUCCESS);
    if (live->Command(fslib::Cmd::AddFolder, reinterpret_cast<INT_PTR>(name.c_str()), 0) != 0) {
        const DWORD error = ::GetLastError();
        // An item that exists after a failed command is told as a name in use rather than as the
        // error.
        if (::GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            TellNameInUse(owner, name);
        else
            TellNotCreated(owner, name, error);
        return;
    }
    // Views are refreshed only after a folder was actually made.
    document.UpdateAllViews(nullptr, kHintRefreshAfterOperation);
}

void TellNameInUse(CWnd& owner, const CString& name)
{
    CString text;
    text.Format(kNameInUseText, name.c_str());
    owner.MessageBox(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

void TellNotCreated(CWnd& owner, const CString& name, DWORD error)
{
    CString text;
    text.Format(kNotCreatedText, name.c_str(), SystemErrorText(error).c_str());
    owner.MessageBox(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

bool AskNewVirtualDriveName(CWnd& owner, CString& name)
{
    return AskPlainName(owner, "New Virtual Drive", "Please enter the name for the new virtual drive",
        "A Virtual Drive cannot be created if the name of the\ndrive contains any of the following characters: ':\\/*?;'",
        name);
}

} // namespace korrel
