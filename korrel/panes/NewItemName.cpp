#include "korrel/panes/NewItemName.h"

#include "korrel/app/ExplorerDoc.h"
#include "korrel/app/ExplorerHint.h"
#include "korrel/dialogs/NameRules.h"
#include "korrel/dialogs/StringInputDialog.h"

#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"

#include "platform/ui/MessageBox.h"

namespace korrel {

namespace {

bool AskPlainName(CWnd& owner, const char* caption, const char* prompt, const char* refused, CString& name)
{
    StringInputDialog ask(&owner);
    if (!ask.Ask(caption, prompt, name))
        return false;
    if (HasCallerRefusedCharacter(name.view())) {
        ::MessageBox(owner.GetSafeHwnd(), refused, "", MB_OK);
        return false;
    }
    // "." and ".." pass the character check but name no new item.
    if (const char* problem = PlainNameProblem(name.view())) {
        ::MessageBox(owner.GetSafeHwnd(), problem, "", MB_OK);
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
    if (!document.Drives().Lookup(key, live))
        return;
    live->Command(fslib::Cmd::AddFolder, reinterpret_cast<INT_PTR>(name.c_str()), 0);
    // On disk before the panes show it.
    document.Drives().SaveUserChange();
    document.UpdateAllViews(nullptr, kHintRefreshAfterOperation);
}

bool AskNewVirtualDriveName(CWnd& owner, CString& name)
{
    return AskPlainName(owner, "New Virtual Drive", "Please enter the name for the new virtual drive",
        "A Virtual Drive cannot be created if the name of the\ndrive contains any of the following characters: ':\\/*?;'",
        name);
}

} // namespace korrel
