// The file pane's commands, their interface updates, and its events over the list face's items.

#include "korrel/panes/file/RoomView.h"
#include "korrel/panes/NewItemName.h"

#include "korrel/app/ExplorerDoc.h"
#include "korrel/app/ExplorerHint.h"
#include "korrel/dialogs/FilePropertiesDialog.h"
#include "korrel/dialogs/NameRules.h"
#include "korrel/dialogs/RenameFileDialog.h"
#include "korrel/dialogs/StringInputDialog.h"
#include "korrel/help/OVHelp.h"
#include "korrel/panes/DroppedPaths.h"
#include "korrel/panes/PaneCommands.h"
#include "korrel/panes/PaneProfile.h"
#include "korrel/panes/clipboard/ClipboardEntries.h"
#include "korrel/panes/file/FileDisplayElement.h"
#include "korrel/panes/file/FileLinkTarget.h"
#include "korrel/panes/file/RoomLayout.h"
#include "korrel/toolbar/ZyToolBar.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/drawing/ResourceBitmap.h"
#include "fslib/host/HostServices.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/preview/PreviewBindings.h"
#include "fslib/preview/QuickViewHost.h"
#include "fslib/scan/ProtectedFolders.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "platform/display/Events.h"
#include "platform/ui/afx/AfxExt.h"
#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Memory.h"
#include "platform/win32/Time.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace korrel {

namespace {

constexpr const char* kNewFileForbiddenText
    = "A File cannot be created if the name of the\nfile contains any of the following characters: ':\\/*?;'";
constexpr const char* kListClipboardFullCopied
    = "Can't complete this operation because the \nclipboard is full. %d of %d files were copied.";
constexpr const char* kListClipboardFullMoved
    = "Can't complete this operation because the \nclipboard is full. %d of %d files were moved.";

} // namespace

// Returns 1 when the file's path was newly pinned to the clipboards, 0 when nothing was added (no
// document, no path, or pinned already), and -1 when the clipboards refused it; the caller stops
// the walk on -1.
int CRoomView::ListCopyToClipboard(CFileElement& file, int kind, int done, int selected)
{
    CExplorerDoc* document = GetExplorerDoc();
    const CString path = ClipboardPathOf(file);
    if (document == nullptr || path.IsEmpty())
        return 0;
    bool added = false;
    const int refusal = PinToClipboard(document->Clipboards(), path, kind, -1, added);
    // A full clipboard tells the person how many of the selected files got in before it filled up;
    // `done` counts only files actually added.
    if (refusal == kDisplayAnswerClipboardFull) {
        CString text;
        text.Format(kind == kKindCopyClip ? kListClipboardFullCopied : kListClipboardFullMoved, done, selected);
        AfxMessageBox(text, MB_OK);
    }
    if (refusal != 0)
        return -1;
    // Other panes hear of a change to the clipboards only when an entry was really added.
    if (added)
        Notify(kHintClipboards, nullptr);
    return added ? 1 : 0;
}

// Gathers the clipboard entries lying within the file's path while the path still names it, so
// they can be taken off once the file is renamed or deleted.
std::vector<LONG> CRoomView::AnnounceListClipboardEntries(const CFileElement& file)
{
    CExplorerDoc* document = GetExplorerDoc();
    if (document == nullptr)
        return {};
    return AnnounceClipboardEntriesWithin(document->Clipboards(), file.GetPath(), GetSafeHwnd());
}

void CRoomView::TakeOffClipboards(const std::vector<LONG>& entries)
{
    CExplorerDoc* document = GetExplorerDoc();
    if (document == nullptr || entries.empty())
        return;
    RemoveClipboardEntries(document->Clipboards(), entries);
    Notify(kHintClipboards, nullptr);
}

// Walks every item of the list face and applies the event to the selected ones; items whose files
// have left the tree are skipped. Commands that gather (properties, preview) keep the sum and the
// last selected file and act once after the walk.
int CRoomView::ListDispatch(DisplayEvent& event)
{
    const int selected = static_cast<int>(m_fileList->GetSelectedCount());
    int result = 0;
    int answer = 0;
    int done = 0;
    CFileElement* last = nullptr;
    ULONGLONG sum = 0;
    // The index is advanced by hand at the loop's end, because a deleted item must not advance it.
    for (int item = 0; item < m_fileList->GetItemCount();) {
        CFileElement* file = m_fileList->GetFile(item, m_root);
        if (file == nullptr) {
            ++item;
            continue;
        }
        const bool s = m_fileList->IsItemSelected(item);
        switch (event.kind) {
        case kDisplayCollectDragData:
            if (s)
                event.CollectDragData(*file);
            break;
        case kDisplayPerformDrag:
            return static_cast<int>(file->DoDragDrop(event.DropFiles(), DROPEFFECT_COPY | DROPEFFECT_MOVE));
        case kDisplayMovedAway:
            // Only a selected file that the disk no longer has is taken out of the tree.
            if (s && GetFileAttributes(file->GetPath().c_str()) == INVALID_FILE_ATTRIBUTES)
                file->RemoveAndDelete();
            break;
        case kDisplayOpen:
            if (s) {
                // A shortcut is opened through its target; a link whose target has gone only
                // warns.
                const LinkTarget link = ResolveLinkTarget(*file);
                if (link.dead)
                    Warn(kDeadLinkText);
                else
                    link.target->Open();
            }
            break;
        case kDisplayDelete:
            if (s) {
                // Entries are gathered before the delete, while the path is still valid, and
                // removed only after the delete succeeded.
                const std::vector<LONG> entries = AnnounceListClipboardEntries(*file);
                const int deleted = DeleteElement(*file, &answer);
                // A nonzero answer from the delete stops the whole walk and is handed back as is.
                if (deleted != 0)
                    return deleted;
                TakeOffClipboards(entries);
                m_fileList->DeleteItem(item);
                result = 1;
                continue; // the same index holds the next item now
            }
            break;
        case kDisplayIsSelected:
            if (s)
                ++result;
            break;
        case kDisplayCommand:
            if (!s)
                break;
            switch (event.code) {
            case kFileCommandProperties:
                sum += file->GetSize();
                last = file;
                break;
            case kFileCommandRename: {
                const std::vector<LONG> entries = AnnounceListClipboardEntries(*file);
                RenameFileDialog dialog(this, *file);
                if (dialog.DoModal() == IDOK) {
                    // The file is looked up again by its key after the modal dialog, since the
                    // tree may have changed while it was open.
                    const LONG key = m_fileList->GetRow(item)->key;
                    CFileElement* again = nullptr;
                    result = m_root != nullptr && m_root->Lookup(key, again) ? again->Rename(dialog.NewName()) : 0;
                }
                // The entries go only once the file has its new name.
                if (result != 0)
                    TakeOffClipboards(entries);
                break;
            }
            case kFileCommandShowInPreview:
                last = file;
                break;
            case kFileCommandCopyToClipboard:
            case kFileCommandMoveToClipboard: {
                // With three files selected and the clipboard filling after the second, `done` is
                // 2 when the third is refused, so the message reads "2 of 3".
                const int added = ListCopyToClipboard(
                    *file, event.code == kFileCommandCopyToClipboard ? kKindCopyClip : kKindMoveClip, done, selected);
                if (added < 0)
                    return 1;
                done += added;
                break;
            }
            default:
                break;
            }
            break;
        default:
            break;
        }
        ++item;
    }
    // Several selected files give one properties dialog: it shows the last file, is flagged as
    // several when the selection is not exactly one, and carries the summed size.
    if (event.kind == kDisplayCommand && event.code == kFileCommandProperties && last != nullptr) {
        FilePropertiesDialog dialog(this, *last, selected != 1, sum);
        dialog.DoModal();
    }
    // The last selected file becomes the help's picked element and the other panes are told it was
    // selected.
    if (event.kind == kDisplayCommand && event.code == kFileCommandShowInPreview && last != nullptr) {
        TheHelp().m_pickedElement = last->GetKey();
        Notify(kHintItemSelected, last);
    }
    return result;
}

// ---- commands ----

void CRoomView::OnOpen()
{
    // The viewer is blanked and the other panes refreshed before the selected files are opened.
    ViewerHost().ShowBlank();
    Notify(kHintRefreshAfterOperation, nullptr);
    DisplayEvent open(kDisplayOpen);
    SendEvent(open);
}

int CRoomView::DeleteElement(CFileElement& file, int* answer)
{
    // The window handle and the progress dialog are handed to the delete as integer values.
    return file.Delete(answer, reinterpret_cast<INT_PTR>(m_hWnd), reinterpret_cast<INT_PTR>(&fslib::Host().ConfirmProgress()));
}

bool CRoomView::SelectedHeldBySuite()
{
    // Collecting drag data builds a drop list of the selected files' paths; it is freed here once
    // read, whenever one was made.
    DisplayEvent collect(kDisplayCollectDragData);
    SendEvent(collect);
    const std::vector<CString> paths = PathsOfDropList(collect.DropFiles());
    if (collect.value != nullptr)
        ::GlobalFree(collect.DropFiles());
    // True as soon as any selected path is held by the suite, which stops the delete or rename.
    return std::any_of(paths.begin(), paths.end(), [](const CString& path) { return CheckHeldBySuite(path) != 0; });
}

void CRoomView::OnDelete()
{
    Notify(kHintRefreshAfterOperation, nullptr);
    // Nothing is deleted while a selected file is held by the suite or the shown folder is
    // protected.
    if (SelectedHeldBySuite())
        return;
    if (CFileElement* folder = GetCurrentFolder()) {
        if (CheckProtectedPath(folder->GetPath(true), folder->GetRoot(), 1) != 0)
            return;
    }
    // The whole delete runs as one operation group with the progress dialog shown; the group is
    // ended only after the dialog is hidden and the panes are refreshed.
    BeginFileOperationGroup(1);
    CDialogConfirmProgressInt& progress = fslib::Host().ConfirmProgress();
    progress.ShowWindow(SW_SHOW);
    DisplayEvent remove(kDisplayDelete);
    // When any file went, the pane is redrawn and the help drops its pick.
    if (SendEvent(remove) != 0) {
        Invalidate();
        TheHelp().SetPicked(false);
    }
    progress.ShowWindow(SW_HIDE);
    Notify(kHintRefreshAfterOperation, nullptr);
    EndFileOperationGroup();
}

ZyToolBar* CRoomView::ToolBar() const
{
    CExplorerDoc* document = GetExplorerDoc();
    return document != nullptr ? dynamic_cast<ZyToolBar*>(document->m_toolBar) : nullptr;
}

// The state is also kept here, so it can still be read when the document has no toolbar.
void CRoomView::ShowToolImage(ToolImageState which, bool second)
{
    if (ZyToolBar* bar = ToolBar())
        bar->SetImageState(which, second);
    m_toolImages[which] = second;
}

bool CRoomView::ToolImageShown(ToolImageState which) const
{
    if (ZyToolBar* bar = ToolBar())
        return bar->ImageState(which);
    return m_toolImages[which];
}

// The toolbar button is always enabled; only its second image, set when deleting is possible, lets
// a click through.
void CRoomView::OnToolbarDelete()
{
    if (ToolImageShown(kImageDelete))
        OnDelete();
}

void CRoomView::OnRename()
{
    if (SelectedHeldBySuite())
        return;
    if (CFileElement* folder = GetCurrentFolder()) {
        if (folder->CheckProtected(1) != 0)
            return;
    }
    // Rename is handed to the shown face with a command event; a nonzero answer means a file was
    // renamed.
    DisplayEvent rename = DisplayEvent::DisplayEventCode(kFileCommandRename);
    if (SendEvent(rename) != 0) {
        Notify(kHintRefreshAfterOperation, nullptr);
        // The other panes are told; this one shows the new name too.
        OnUpdate(nullptr, kHintRefreshAfterOperation, nullptr);
    }
}

void CRoomView::OnProperties()
{
    // On the list face, properties go through the list's selected items; on the graphic face, the
    // display list gives the last selected element, the total size and whether several are
    // selected.
    if (IsListShown()) {
        DisplayEvent properties = DisplayEvent::DisplayEventCode(kFileCommandProperties);
        ListDispatch(properties);
        return;
    }
    ULONGLONG total = 0;
    int several = 0;
    CDisplayElement* last = List().GetSelection(total, several);
    CFileElement* file = last != nullptr ? last->GetFileElement() : nullptr;
    if (file == nullptr)
        return;
    FilePropertiesDialog dialog(this, *file, several, total);
    dialog.DoModal();
}

void CRoomView::OnToolbarProperties()
{
    if (ToolImageShown(kImageProperties))
        OnProperties();
}

void CRoomView::OnCopy()
{
    DisplayEvent copy = DisplayEvent::DisplayEventCode(kFileCommandCopyToClipboard);
    SendEvent(copy);
}

void CRoomView::OnMove()
{
    if (CFileElement* folder = GetCurrentFolder()) {
        if (folder->CheckProtected(1) != 0)
            return;
    }
    DisplayEvent move = DisplayEvent::DisplayEventCode(kFileCommandMoveToClipboard);
    SendEvent(move);
}

void CRoomView::OnNewFile()
{
    CFileElement* folder = GetCurrentFolder();
    if (folder != nullptr && folder->CheckProtected(1) != 0)
        return;
    // Whether the new file is virtual is decided from the folder shown before the dialog opens.
    const bool isVirtual = folder != nullptr && folder->GetKind() == kKindVirtual;
    CString name;
    StringInputDialog ask(this);
    if (ask.Ask(isVirtual ? "New Virtual File" : "New Physical File", "Please enter the name for the new file", name) != 1)
        return;
    // Refused characters are reported before anything else is checked; a name with another fault
    // is dropped without a word.
    if (HasCallerRefusedCharacter(name.view())) {
        MessageBox(kNewFileForbiddenText, nullptr, MB_OK);
        return;
    }
    folder = GetCurrentFolder(); // the box may have run a while
    if (folder == nullptr || PlainNameProblem(name.view()) != nullptr)
        return;
    const CString path = folder->GetPath(true) + name;
    CFileElement* existing = nullptr;
    // A name the tree already has under this folder is refused before anything is made on disk.
    if (folder->GetRoot() != nullptr && folder->GetRoot()->FindPath(path, existing) == 0 && existing != nullptr) {
        TellNameInUse(*this, name);
        return;
    }
    if (isVirtual) {
        // Made exclusively under the user folder: a file of that name already there stays as it is.
        if (static_cast<CVirtualFileElement*>(folder)->CreateUserFile(name) == -1)
            return;
    } else {
        // Exclusive: a file the tree does not show (filtered out, not yet scanned) is never truncated.
        HANDLE file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            // A name the tree does not show yet (hidden, left out by the filter, made since) is
            // taken all the same: the user is told, as for any other failure.
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS || GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES)
                TellNameInUse(*this, name);
            else
                TellNotCreated(*this, name, error);
            return;
        }
        CloseHandle(file);
        WIN32_FIND_DATA found {};
        // The find data read back from the disk is what the new tree element is built from;
        // without it the file just made is removed again.
        HANDLE find = FindFirstFile(path.c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) {
            DeleteFile(path.c_str()); // ours: made just now, empty
            return;
        }
        FindClose(find);
        folder->ExpandChildren();
        folder->AddChild(new CFileElement(found, folder, folder->GetRoot()));
        // Entered here, not by the library: marked as the person's.
        if (FileSystemRoot* root = folder->GetRoot())
            root->NoteUserChange();
    }
    Notify(kHintRefreshAfterOperation, nullptr);
    // The other panes are told first, then this pane refreshes itself with itself as the sender.
    OnUpdate(this, kHintRefreshAfterOperation, nullptr);
}

void CRoomView::OnRefreshView()
{
    OnUpdate(this, kHintFullRefresh, nullptr);
}

void CRoomView::OnShowAsStandardView()
{
    // The face choice is copied into the document, so the document holds the same choice as this
    // pane.
    m_standardView = !m_standardView;
    if (CExplorerDoc* document = GetExplorerDoc())
        document->m_standardView = m_standardView;
    OnUpdate(this, kHintFullRefresh, nullptr);
}

// ---- update handlers ----

void CRoomView::OnUpdateSelected(CCmdUI* ui)
{
    ui->Enable(SelectedCount() > 0);
}

void CRoomView::OnUpdateDelete(CCmdUI* ui)
{
    ui->Enable(SelectedCount() > 0 && FolderIsPlain(GetCurrentFolder()));
}

void CRoomView::OnUpdateToolbarDelete(CCmdUI* ui)
{
    // Besides the button's image, this update keeps the status bar text current and clears the
    // help's pick when nothing is selected.
    ui->Enable(TRUE);
    const int selected = SelectedCount();
    ShowToolImage(kImageDelete, selected > 0 && FolderIsPlain(GetCurrentFolder()));
    if (selected == 0)
        TheHelp().SetPicked(false);
    CExplorerDoc* document = GetExplorerDoc();
    if (auto* bar = document != nullptr ? dynamic_cast<CStatusBar*>(document->m_statusBar) : nullptr)
        bar->SetPaneText(0, StatusText().c_str());
}

void CRoomView::OnUpdateRename(CCmdUI* ui)
{
    // Renaming needs exactly one selected file, a folder that is not categorised, and a plain
    // folder.
    ui->Enable(m_notCategorised && SelectedCount() == 1 && FolderIsPlain(GetCurrentFolder()));
}

void CRoomView::OnUpdateToolbarProperties(CCmdUI* ui)
{
    ui->Enable(TRUE);
    ShowToolImage(kImageProperties, SelectedCount() > 0);
}

void CRoomView::OnUpdateNewFile(CCmdUI* ui)
{
    ui->Enable(FolderIsPlain(GetCurrentFolder()));
}

void CRoomView::OnUpdateShowAsStandardView(CCmdUI* ui)
{
    CExplorerDoc* document = GetExplorerDoc();
    // The face can be switched only in the graphic style; the check mark shows that the list face
    // is up.
    ui->Enable(document != nullptr && document->GraphicStyle());
    ui->SetCheck(IsListShown());
}

std::string CRoomView::StatusText()
{
    std::uint64_t total = 0;
    int count = 0;
    bool selection = false;
    // Graphic face: a selection gives the count of answering elements and the selected size,
    // otherwise the count and size of all of them.
    if (!IsListShown()) {
        ULONGLONG selectedSize = 0;
        int several = 0;
        if (List().GetSelection(selectedSize, several) != nullptr) {
            selection = true;
            count = List().CountAnswering();
            total = selectedSize;
        } else {
            count = List().GetCount();
            ULONGLONG all = 0;
            List().GetTotalSize(all);
            total = all;
        }
    } else {
        selection = m_fileList->GetSelectedCount() > 0;
        // On the list face, once any item is selected only the selected items are counted; files
        // that have gone count neither in number nor in size. E.g. one selected 2,048-byte file
        // gives "1 object(s) selected  2.0 KB".
        for (int item = 0; item < m_fileList->GetItemCount(); ++item) {
            if (selection && !m_fileList->IsItemSelected(item))
                continue;
            if (CFileElement* file = m_fileList->GetFile(item, m_root)) {
                ++count;
                total += file->GetSize();
            }
        }
    }
    return FilePaneStatusText(count, total, selection);
}

} // namespace korrel
