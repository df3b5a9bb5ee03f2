/*
 * Serves as the room pane's OLE drop target. Entering picks copy or move from the Ctrl key;
 * hovering also sets the help's drop verdict and, for some help topics, its control, then lets the
 * help update. A drop reads the dropped paths, fills a DropContext with the pane's clipboards,
 * progress dialog, confirm question and after-move step, and hands everything to DropOnFolder
 * under the progress dialog, after which the pane fully refreshes.
 */
#include "korrel/panes/file/RoomDropTarget.h"

#include "korrel/app/ExplorerDoc.h"
#include "korrel/dialogs/ConfirmDragDialog.h"
#include "korrel/help/OVHelp.h"
#include "korrel/panes/DropFiles.h"
#include "korrel/panes/DroppedPaths.h"
#include "korrel/panes/file/RoomDropRules.h"
#include "korrel/panes/file/RoomView.h"

#include "fslib/host/HostServices.h"
#include "fslib/tree/FileElement.h"
#include "fslib/util/PathText.h"

#include "platform/display/Events.h"
#include "platform/ui/DragDrop.h"

#include <string>
#include <vector>

namespace korrel {

DROPEFFECT RoomDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD keys, CPoint)
{
    return RoomDragEnterEffect((keys & display::MK_CONTROL) != 0);
}

DROPEFFECT RoomDropTarget::OnDragOver(CWnd* window, COleDataObject* data, DWORD keys, CPoint)
{
    auto* pane = dynamic_cast<CRoomView*>(window);
    COVHelp& help = TheHelp();
    bool categorised = false;
    // Only a positive folder key counts as a folder being shown; otherwise the help is only given
    // the verdict and is not updated.
    const bool overFolder = pane != nullptr && pane->GetCurrentFolderKey() > 0;
    if (overFolder) {
        if (CFileElement* folder = pane->GetCurrentFolder()) {
            // A categorised folder refuses at once and sets the verdict -1 directly.
            if (folder->GetKind() == kKindCategorised) {
                help.SetDropVerdict(-1);
                return DROPEFFECT_NONE;
            }
            help.SetFile(folder, help.IsMultipleSelection());
            const LONG topic = help.m_savedTopic;
            // Only help topics in these two ranges change the help's control; a virtual folder
            // gets one value of each pair and any other folder the other.
            const bool clipboardTopic = topic >= 200 && topic < 300;
            const bool previewTopic = topic >= 700 && topic < 800;
            if (folder->GetKind() == kKindVirtual) {
                if (clipboardTopic || previewTopic)
                    help.SetControl(clipboardTopic ? -216 : -713);
            } else if (clipboardTopic || previewTopic) {
                help.SetControl(clipboardTopic ? -217 : -714);
            }
        }
    }
    const RoomDragAnswer answer
        = RoomDragOverAnswer(data != nullptr && data->IsDataAvailable(CF_HDROP), (keys & display::MK_CONTROL) != 0, categorised);
    // The verdict before the help's sentence is made of it.
    help.SetDropVerdict(answer.verdict);
    if (overFolder)
        help.Update();
    return answer.effect;
}

void RoomDropTarget::OnDragLeave(CWnd* window)
{
    COleDropTarget::OnDragLeave(window);
}

BOOL RoomDropTarget::OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint)
{
    auto* pane = dynamic_cast<CRoomView*>(window);
    // The pane takes plain file lists only.
    if (pane == nullptr || data == nullptr || !data->IsDataAvailable(CF_HDROP))
        return FALSE;
    HGLOBAL block = nullptr;
    // The paths are read into strings before the drop block is freed, so freeing it does not
    // affect them.
    const std::vector<CString> paths = DroppedPaths(*data, block);
    if (block != nullptr)
        GlobalFree(block);
    CFileElement* folder = pane->GetCurrentFolder();
    // With no folder shown, the drop does nothing, after the block has already been freed.
    if (folder == nullptr)
        return FALSE;

    CExplorerDoc* document = pane->GetExplorerDoc();
    CDialogConfirmProgressInt& progress = fslib::Host().ConfirmProgress();
    DropContext context;
    context.owner = pane->GetSafeHwnd();
    // Without a document, the drop gets no clipboards and no ask-before-drop setting.
    context.clipboards = document != nullptr ? &document->Clipboards() : nullptr;
    context.progress = &progress;
    context.askBeforeDrop = document != nullptr ? &document->m_askBeforeDrop : nullptr;
    context.helpMostlyKnown = TheHelp().IsMostlyKnown();
    // The confirm question shows only the dropped file's own name and returns the dialog's answer.
    context.confirm = [pane](const CString& name, const CString& destination, bool move, bool several, bool offerDontAsk) {
        ConfirmDragDialog question(pane);
        question.SetTexts(GetFileNameFromPath(name), destination, move, several, offerDontAsk);
        return static_cast<int>(question.DoModal());
    };
    context.afterMove = [] { TheHelp().SetPicked(false); };

    progress.ShowWindow(SW_SHOW);
    progress.SetProgress(1, 0);
    // The effect is a move only when it is exactly DROPEFFECT_MOVE; any other effect copies.
    const DropOutcome outcome = DropOnFolder(*folder, paths, effect == DROPEFFECT_MOVE, context);
    progress.ShowWindow(SW_HIDE);
    // The pane fully refreshes whatever the outcome, including a stopped drop.
    pane->UpdateSelf(kHintFullRefresh);
    // Only a move tells the drag source its files have gone; each source element still checks
    // the disk, so a file copied instead (into a virtual folder) stays where it was.
    return outcome.moved && !outcome.stopped ? TRUE : FALSE;
}

} // namespace korrel
