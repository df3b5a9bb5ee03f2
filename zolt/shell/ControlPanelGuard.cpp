// Whether the panel may change an item: the library's protected-folder check (decided by where
// the item really leads) before anything is asked or done, and the reason shown when not.

#include "zolt/shell/ControlPanel.h"

#include "zolt/shell/Dialog.h"
#include "zolt/shell/DialogKinds.h"

#include "zolt/world/DatabaseManager.h"
#include "zolt/world/LibraryServices.h"

#include "fslib/host/HostServices.h"
#include "fslib/scan/ProtectedFolders.h"
#include "fslib/tree/FileElement.h"

namespace {

zoltLibraryHost* GuardLibraryHost()
{
    return dynamic_cast<zoltLibraryHost*>(&fslib::Host());
}

} // namespace

bool zoltControlPanel::RefusedAsProtected(const CString& itemPath, const CString& checkedPath, const CString& name,
    int inside, int reply)
{
    zoltLibraryHost* host = GuardLibraryHost();
    if (host != nullptr)
        host->TakeProblem();
    // What the running suite holds is judged by the item itself, the rest by its folder.
    const bool held = inside != 0 && CheckHeldBySuite(itemPath) != 0;
    if (!held && CheckProtectedPath(checkedPath, TheDatabaseManager().GetRoot(), inside) == 0)
        return false;
    const bool inUse = host != nullptr && host->TakeProblem() == zoltFileProblem::InUse;
    auto* dialog = new zoltDialog;
    if (inUse)
        dialog->Create(this, reply, DIALOG_GENERIC, -1, -1, "Sorry! Quib can't change", name.c_str(),
            "The suite's running programs", "need it where it is.");
    else
        dialog->Create(this, reply, DIALOG_B_STOP, -1, -1, "", "", "", "");
    controls.AddTail(dialog);
    return true;
}

bool zoltControlPanel::RefusedAsProtected(CFileElement& element, int inside, int reply)
{
    // A file is judged by the folder that holds it.
    const CFileElement* checked = &element;
    if (!element.IsDirectory() && element.GetParent() != nullptr)
        checked = element.GetParent();
    return RefusedAsProtected(element.GetPath(), checked->GetPath(), element.GetDisplayName(), inside, reply);
}
