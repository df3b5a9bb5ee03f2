/*
 * The folder pane: a view that creates a FolderListBox at its first update and keeps the shown
 * drive only as a key. Hints refill the box, refresh it, or rebuild it with the same rows still
 * open. Commands act on the selected row's element. They toggle rows, open properties, create
 * folders, delete and rename, and pin the element to the document's clipboards. Delete and rename
 * first go through PrepareToChange, which announces the clipboard entries under the element and
 * collapses its row. The entries are removed only once the change succeeds.
 */
#include "korrel/panes/folder/CorridorView.h"

#include "korrel/app/CommandState.h"
#include "korrel/app/ExplorerDoc.h"
#include "korrel/app/ExplorerHint.h"
#include "korrel/dialogs/DrivePropertiesDialog.h"
#include "korrel/dialogs/FilePropertiesDialog.h"
#include "korrel/dialogs/RenameFileDialog.h"
#include "korrel/help/OVHelp.h"
#include "korrel/panes/NewItemName.h"
#include "korrel/panes/PaneCommands.h"
#include "korrel/panes/PaneProfile.h"
#include "korrel/panes/clipboard/ClipboardEntries.h"
#include "korrel/panes/drive/DriveActions.h"
#include "korrel/panes/folder/FolderListBox.h"
#include "korrel/toolbar/ZyToolBar.h"

#include "fslib/scan/ProtectedFolders.h"
#include "fslib/categorised/LinkFileElement.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/drawing/ResourceBitmap.h"
#include "fslib/host/HostServices.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"

#include "platform/display/VirtualKeys.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/afx/AfxExt.h"

#include <algorithm>
#include <vector>

namespace korrel {

namespace {

// Resource ids: the tiled wallpaper bitmap, the help control for this pane, and the two clipboard
// message strings.
constexpr UINT kCorridorWallpaper = 159;
constexpr LONG kHelpFolderPane = -500;
constexpr UINT kStringFolderOnClipboard = 61450;
constexpr UINT kStringDriveOnClipboard = 61451;

} // namespace

IMPLEMENT_DYNCREATE(CCorridorView, CView)

BEGIN_MESSAGE_MAP(CCorridorView, CView)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_DESTROY()
ON_WM_CONTEXTMENU()
ON_COMMAND(kCmdOpen, OnOpen)
ON_UPDATE_COMMAND_UI(kCmdOpen, OnUpdateOpen)
ON_COMMAND(kCmdProperties, OnProperties)
ON_COMMAND(kCmdToolbarProperties, OnToolbarProperties)
ON_UPDATE_COMMAND_UI(kCmdProperties, OnUpdateProperties)
ON_UPDATE_COMMAND_UI(kCmdToolbarProperties, OnUpdateToolbarProperties)
ON_COMMAND(kCmdNewFolder, OnNewFolder)
ON_UPDATE_COMMAND_UI(kCmdNewFolder, OnUpdateNewFolder)
ON_COMMAND(kCmdDelete, OnDelete)
ON_COMMAND(kCmdToolbarDelete, OnToolbarDelete)
ON_UPDATE_COMMAND_UI(kCmdDelete, OnUpdateDelete)
ON_UPDATE_COMMAND_UI(kCmdToolbarDelete, OnUpdateToolDelete)
ON_COMMAND(kCmdRename, OnRename)
ON_COMMAND(kCmdToolbarRename, OnRename)
ON_UPDATE_COMMAND_UI(kCmdRename, OnUpdateRename)
ON_UPDATE_COMMAND_UI(kCmdToolbarRename, OnUpdateRename)
ON_COMMAND(kCmdCopy, OnCopy)
ON_COMMAND(kCmdCopyToolbar, OnCopy)
ON_UPDATE_COMMAND_UI(kCmdCopy, OnUpdateCopy)
ON_UPDATE_COMMAND_UI(kCmdCopyToolbar, OnUpdateCopy)
ON_COMMAND(kCmdMove, OnMove)
ON_COMMAND(kCmdMoveToolbar, OnMove)
ON_UPDATE_COMMAND_UI(kCmdMove, OnUpdateMove)
ON_UPDATE_COMMAND_UI(kCmdMoveToolbar, OnUpdateMove)
END_MESSAGE_MAP()

CCorridorView::CCorridorView() = default;

CCorridorView::~CCorridorView() = default;

CExplorerDoc* CCorridorView::GetExplorerDoc() const
{
    // Returns null when the view's document is not a CExplorerDoc.
    return dynamic_cast<CExplorerDoc*>(GetDocument());
}

void CCorridorView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    CExplorerDoc* document = GetExplorerDoc();
    // Without a document no box is created, and every handler that checks m_box then does nothing.
    if (document == nullptr)
        return;
    document->m_folderPane = this;
    m_box = std::make_unique<FolderListBox>(*this, *document);
    m_box->Create();
    m_box->Relayout();
}

void CCorridorView::OnUpdate(CView*, LPARAM hint, CObject* object)
{
    CExplorerDoc* document = GetExplorerDoc();
    if (m_box == nullptr || document == nullptr)
        return;
    // The hint names its element by key: the live one is looked up now.
    auto* named = dynamic_cast<ExplorerHint*>(object);
    CFileElement* element = named != nullptr ? named->Element() : nullptr;
    switch (hint) {
    case kHintDriveSelected:
        m_box->ShowWindow(SW_SHOW);
        // The drive is remembered by key, for refreshes to look it up again.
        m_driveKey = GetKeyOf(element);
        m_box->Fill(element);
        Invalidate(TRUE);
        break;
    case kHintRefreshAfterOperation:
    case kHintFullRefresh: {
        // Refreshes are ignored until a drive has been shown.
        if (m_driveKey == -1)
            break;
        if (element != nullptr) {
            // An expanded row named by the hint is collapsed first, so its children are rebuilt
            // from the current tree.
            const int row = m_box->FindItem(element);
            if (const FolderItem* item = m_box->Item(row); item != nullptr && item->expanded)
                m_box->ToggleExpand(row);
        }
        m_box->ShowWindow(SW_SHOW);
        CFileElement* drive = nullptr;
        // A drive that has gone empties the box. After an operation the tree is refreshed in
        // place. A keep-selection hint rebuilds with the same rows open, and anything else fills
        // the box afresh.
        if (!document->Drives().Lookup(m_driveKey, drive))
            m_box->Fill(nullptr);
        else if (hint == kHintRefreshAfterOperation)
            m_box->RefreshTree();
        else if (named != nullptr && named->IsKeepSelection())
            FillKeepingOpenRows(drive);
        else
            m_box->Fill(drive);
        Invalidate(TRUE);
        break;
    }
    case kHintFolderSelected:
        // A folder selection without an object clears the box's selection.
        if (object == nullptr)
            m_box->SetCurSel(-1);
        Invalidate(TRUE);
        break;
    default:
        break;
    }
}

void CCorridorView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    // The client rectangle is kept for OnEraseBkgnd to tile.
    m_client = RECT { 0, 0, cx, cy };
    if (m_box != nullptr)
        m_box->Relayout();
}

BOOL CCorridorView::OnEraseBkgnd(CDC* dc)
{
    CExplorerDoc* document = GetExplorerDoc();
    // The wallpaper is drawn only in the graphic style. Otherwise the default background is
    // erased.
    if (document == nullptr || !document->GraphicStyle())
        return CView::OnEraseBkgnd(dc);
    DrawTiledBitmap(dc->GetSafeHdc(), m_client, kCorridorWallpaper);
    return TRUE;
}

void CCorridorView::OnMouseMove(UINT flags, CPoint point)
{
    TheHelp().SetControl(kHelpFolderPane);
    TheHelp().Update();
    Default();
}

void CCorridorView::OnDestroy()
{
    CView::OnDestroy();
    WritePaneSize(kFolderSection, *this);
}

void CCorridorView::ShowContextMenu(CPoint screen, int row)
{
    CMenu menu;
    if (m_box == nullptr || !menu.LoadMenu(kFolderContextMenu))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr)
        return;
    // The selection from before the menu is remembered by key, so it can be restored after the
    // menu even if the rows changed meanwhile.
    const FolderItem* listed = m_box->Item(m_box->GetCurSel());
    const LONG listedKey = listed != nullptr ? listed->key : -1;
    // Row -1 (a keyboard menu) leaves the selection as it is.
    if (row >= 0)
        m_box->SetCurSel(row);
    // The menu help reads which pane's menu is open.
    TheCommandState().currentPopup = kFolderContextMenu;
    // The command runs here, while its row is the selected one; a posted command would find the
    // highlight given back already.
    CWnd* owner = GetTopLevelParent();
    // TPM_RETURNCMD returns the chosen command instead of posting it. The command is sent only
    // while the owner window still exists.
    if (const UINT command = popup->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, owner);
        command != 0 && ::IsWindow(owner->GetSafeHwnd()))
        owner->SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
    // Restores the earlier selection. A key that is no longer listed maps to -1, which clears the
    // selection.
    m_box->SetCurSel(RowOf(listedKey));
}

void CCorridorView::OnContextMenu(CWnd*, CPoint point)
{
    // A point of (-1, -1) marks a menu opened from the keyboard. The menu then opens 5 pixels
    // inside the client corner and no row is picked.
    if (point.x == -1 && point.y == -1) {
        point = CPoint(5, 5);
        ClientToScreen(&point);
        ShowContextMenu(point, -1);
        return;
    }
    // A right click on a row: the menu is for that row, whatever the press picked before.
    int row = -1;
    if (m_box != nullptr) {
        CPoint inBox = point;
        // The box works in its own client coordinates, so the screen point is converted before the
        // row is found.
        m_box->ScreenToClient(&inBox);
        row = m_box->RowAt(inBox);
    }
    ShowContextMenu(point, row);
}

BOOL CCorridorView::PreTranslateMessage(MSG* message)
{
    // Shift+F10 is caught both as a key and as a system key, and so is a context-menu message
    // passing through here. Each opens the menu at the corner with the selection unchanged.
    const bool shiftF10 = (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN)
        && message->wParam == VK_F10 && (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    if (shiftF10 || message->message == WM_CONTEXTMENU) {
        CPoint corner(5, 5);
        ClientToScreen(&corner);
        ShowContextMenu(corner, -1);
        return TRUE;
    }
    return CView::PreTranslateMessage(message);
}

int CCorridorView::RowOf(LONG key) const
{
    // A key of -1 and a key that is not listed both give -1.
    if (key == -1)
        return -1;
    for (int row = 0; row < m_box->GetCount(); ++row)
        if (const FolderItem* item = m_box->Item(row); item != nullptr && item->key == key)
            return row;
    return -1;
}

void CCorridorView::FillKeepingOpenRows(CFileElement* drive)
{
    struct OpenRow {
        int depth;
        LONG key;
    };
    std::vector<OpenRow> open;
    // Records the expanded rows whose opened flag is clear, by depth and key, since the rows
    // themselves do not survive the refill.
    for (int row = 0; row < m_box->GetCount(); ++row)
        if (const FolderItem* item = m_box->Item(row); item != nullptr && item->expanded && !item->opened)
            if (CFileElement* element = m_box->GetItemElement(row))
                open.push_back({ element->GetDepth(), item->key });
    const FolderItem* picked = m_box->Item(m_box->GetCurSel());
    const LONG pickedKey = picked != nullptr ? picked->key : -1;
    // Parents open before their children, so each row is there when its turn comes.
    std::stable_sort(open.begin(), open.end(), [](const OpenRow& a, const OpenRow& b) { return a.depth < b.depth; });
    m_box->Fill(drive);
    for (const OpenRow& row : open)
        if (const int at = RowOf(row.key); at >= 0 && !m_box->Item(at)->expanded)
            m_box->ToggleExpand(at);
    // With no earlier selection, the selection is whatever Fill left.
    if (pickedKey != -1)
        m_box->SetCurSel(RowOf(pickedKey));
}

CFileElement* CCorridorView::Selected() const
{
    // Null when there is no box, when no row is selected, or when the selected row has no element.
    return m_box != nullptr ? m_box->GetItemElement(m_box->GetCurSel()) : nullptr;
}

void CCorridorView::OnUpdateOpen(CCmdUI* ui)
{
    CFileElement* element = Selected();
    // Open applies only to a non-drive element that has subfolders.
    ui->Enable(element != nullptr && element->HasSubfolders() && element->GetKind() != kKindDrive);
}

void CCorridorView::OnOpen()
{
    if (Selected() != nullptr)
        m_box->ToggleExpand(m_box->GetCurSel());
}

void CCorridorView::OnUpdateProperties(CCmdUI* ui)
{
    ui->Enable(m_box != nullptr && m_box->GetCurSel() >= 0);
}

void CCorridorView::OnUpdateToolbarProperties(CCmdUI* ui)
{
    // The toolbar command always stays enabled. Its picture shows whether Properties applies, and
    // OnToolbarProperties acts only while that picture is the active one.
    ui->Enable(TRUE);
    if (ZyToolBar* bar = ToolBarOf(GetExplorerDoc()))
        bar->SetImageState(kImageProperties, m_box != nullptr && m_box->GetCurSel() >= 0);
}

void CCorridorView::OnToolbarProperties()
{
    if (ToolImageActive(GetExplorerDoc(), kImageProperties))
        OnProperties();
}

void CCorridorView::OnToolbarDelete()
{
    // As for Properties: the button works only while its Delete picture is active.
    if (ToolImageActive(GetExplorerDoc(), kImageDelete))
        OnDelete();
}

void CCorridorView::OnProperties()
{
    CFileElement* element = Selected();
    if (element == nullptr)
        return;
    // A drive gets the drive dialog, and every other element the file properties dialog.
    if (element->GetKind() == kKindDrive) {
        DrivePropertiesDialog properties(this, *element);
        properties.DoModal();
    } else {
        FilePropertiesDialog properties(this, *element, FALSE, 0);
        properties.DoModal();
    }
}

void CCorridorView::OnUpdateNewFolder(CCmdUI* ui)
{
    CFileElement* element = Selected();
    // Categorised entries cannot hold a new folder, and an empty box has no parent to offer.
    ui->Enable(m_box != nullptr && m_box->GetCount() > 0 && element != nullptr && element->GetKind() != kKindCategorised);
}

void CCorridorView::OnNewFolder()
{
    CExplorerDoc* document = GetExplorerDoc();
    CFileElement* drive = nullptr;
    CFileElement* element = Selected();
    // Nothing happens when the remembered drive has gone from the document.
    if (document == nullptr || element == nullptr || !document->Drives().Lookup(m_driveKey, drive))
        return;
    // A nonzero answer from the protected-folder check refuses the new folder.
    if (element->CheckProtected(0) != 0)
        return;
    MakeNewFolderAsked(*this, *document, *element);
}

bool CCorridorView::MayDelete(int row, CFileElement* element) const
{
    // The rule shared by the menu and toolbar Delete states. Example: no row gives false, and a
    // selected row without an element gives true.
    if (row < 0)
        return false;
    if (element == nullptr)
        return true;
    const int depth = element->GetDepth();
    const int kind = element->GetKind();
    // Below the top level (depth greater than 0), anything but a categorised entry may be deleted.
    // At depth 0, only virtual and categorised entries may be.
    if (depth > 0)
        return kind != kKindCategorised;
    return kind == kKindVirtual || kind == kKindCategorised;
}

void CCorridorView::OnUpdateDelete(CCmdUI* ui)
{
    if (m_box == nullptr)
        return;
    const int row = m_box->GetCurSel();
    // A selected row without an item leaves the command's state untouched.
    if (row >= 0 && m_box->Item(row) == nullptr)
        return;
    ui->Enable(MayDelete(row, Selected()));
}

void CCorridorView::OnUpdateToolDelete(CCmdUI* ui)
{
    const int row = m_box != nullptr ? m_box->GetCurSel() : -1;
    ui->Enable(TRUE);
    if (ZyToolBar* bar = ToolBarOf(GetExplorerDoc()))
        bar->SetImageState(kImageDelete, MayDelete(row, Selected()));
    // The folder pane selects at most one row, so the status text only says zero or one object.
    if (row < 0)
        TheHelp().SetPicked(false);
    CExplorerDoc* document = GetExplorerDoc();
    if (auto* bar = document != nullptr ? dynamic_cast<CStatusBar*>(document->m_statusBar) : nullptr)
        bar->SetPaneText(0, row < 0 ? "0 Objects selected" : "1 Object selected", TRUE);
}

CFileElement* CCorridorView::PrepareToChange(std::vector<LONG>& entries)
{
    CExplorerDoc* document = GetExplorerDoc();
    CFileElement* element = Selected();
    if (document == nullptr || element == nullptr)
        return nullptr;
    // What the running suite holds is refused before the protected-folder question; a drive is
    // never taken.
    if (element->GetDepth() > 0 && CheckHeldBySuite(element->GetPath()) != 0)
        return nullptr;
    // A nonzero answer from the protected-folder check stops the change before any clipboard entry
    // is announced.
    if (element->CheckProtected(1) != 0)
        return nullptr;
    const LONG key = element->GetKey();
    // Announces the clipboard entries under the element's path. The caller removes them only after
    // its change succeeds.
    entries = AnnounceClipboardEntriesWithin(document->Clipboards(), element->GetPath(), m_hWnd);
    const int row = m_box->FindItem(element);
    if (const FolderItem* item = m_box->Item(row); item != nullptr && item->expanded)
        m_box->ToggleExpand(row);
    // The element is looked up again by key after the box has changed, and null is returned if it
    // has gone.
    return document->Drives().Lookup(key, element) ? element : nullptr;
}

void CCorridorView::OnDelete()
{
    CExplorerDoc* document = GetExplorerDoc();
    std::vector<LONG> entries;
    CFileElement* element = PrepareToChange(entries);
    if (document == nullptr || element == nullptr)
        return;
    const int depth = element->GetDepth();
    const int kind = element->GetKind();
    // The same top-level rule as MayDelete, checked again on the element that is now live.
    if (depth == 0 && kind != kKindVirtual && kind != kKindCategorised)
        return;
    // The delete runs inside a file-operation group. The progress window is shown for it, and both
    // are closed on every path below.
    BeginFileOperationGroup(1);
    CDialogConfirmProgressInt& progress = fslib::Host().ConfirmProgress();
    progress.ShowWindow(SW_SHOW);
    progress.SetProgress(1, 0);
    bool deleted = false;
    if (depth == 0) {
        deleted = DeleteTopLevelDrive(*element, m_hWnd, &progress);
    } else {
        int answer = 0;
        // A nested element's Delete reports success with 0.
        deleted = element->Delete(&answer, reinterpret_cast<INT_PTR>(m_hWnd), reinterpret_cast<INT_PTR>(&progress)) == 0;
    }
    if (deleted) {
        // On success the clipboard entries go. Every view, this one included since the sender is
        // null, refreshes its clipboards and contents. Only a top-level delete also changes the
        // drive list.
        RemoveClipboardEntries(document->Clipboards(), entries);
        document->UpdateAllViews(nullptr, kHintClipboards);
        document->UpdateAllViews(nullptr, kHintRefreshAfterOperation);
        if (depth == 0)
            document->UpdateAllViews(nullptr, kHintDriveList);
        TheHelp().SetPicked(false);
    }
    progress.ShowWindow(SW_HIDE);
    EndFileOperationGroup();
}

void CCorridorView::OnUpdateRename(CCmdUI* ui)
{
    CFileElement* element = Selected();
    ui->Enable(element != nullptr && element->Command(fslib::Cmd::CanMove, 0, 0) != 0
        && element->GetKind() != kKindCategorised);
}

void CCorridorView::OnRename()
{
    CExplorerDoc* document = GetExplorerDoc();
    std::vector<LONG> entries;
    CFileElement* element = PrepareToChange(entries);
    if (document == nullptr || element == nullptr)
        return;
    // The key is kept so the element can be found again after the modal dialog. Cancelling the
    // dialog or losing the element ends the rename.
    const LONG key = element->GetKey();
    RenameFileDialog rename(this, *element);
    if (rename.DoModal() != IDOK || !document->Drives().Lookup(key, element))
        return;
    // The entries go only once the item has its new name.
    if (element->Rename(rename.NewName()) == 0)
        return;
    RemoveClipboardEntries(document->Clipboards(), entries);
    document->UpdateAllViews(nullptr, kHintClipboards);
    m_box->Invalidate();
}

void CCorridorView::OnUpdateCopy(CCmdUI* ui)
{
    // Copy needs only a selected row. Drives and categorised entries may be copied too.
    ui->Enable(m_box != nullptr && m_box->GetCount() > 0 && m_box->GetCurSel() >= 0);
}

void CCorridorView::OnCopy()
{
    PinSelected(kKindCopyClip);
}

void CCorridorView::OnUpdateMove(CCmdUI* ui)
{
    CFileElement* element = Selected();
    // Move needs an element with a parent, which excludes top-level entries, and excludes drives
    // and categorised entries.
    ui->Enable(element != nullptr && element->GetParent() != nullptr && element->GetKind() != kKindDrive
        && element->GetKind() != kKindCategorised);
}

void CCorridorView::OnMove()
{
    PinSelected(kKindMoveClip);
}

void CCorridorView::PinSelected(int kind)
{
    CExplorerDoc* document = GetExplorerDoc();
    CFileElement* element = Selected();
    if (document == nullptr || element == nullptr)
        return;
    CString path = element->GetPath();
    if (element->GetKind() == kKindCategorised) {
        // A categorised link that refers to another element is pinned by its own path, so the
        // clipboard holds the link rather than its target.
        const auto target = static_cast<LONG>(element->Command(fslib::Cmd::GetReferredKey, 0, 0));
        if (auto* link = dynamic_cast<CLinkFileElement*>(element); link != nullptr && target != element->GetKey())
            path = link->GetOwnPath();
    }
    // Only a move is checked against protected folders, since a copy leaves the source in place.
    if (kind == kKindMoveClip && element->CheckProtected(1) != 0)
        return;
    FileSystemRoot& clipboards = document->Clipboards();
    // A path already on the clipboards is refused. The drive message is used only when copying a
    // top-level element, and the folder message in every other case.
    if (!IsOffClipboards(clipboards, path)) {
        const bool drive = element->GetParent() == nullptr;
        AfxMessageBox(kind == kKindCopyClip && drive ? kStringDriveOnClipboard : kStringFolderOnClipboard, MB_OK);
        return;
    }
    bool added = false;
    // A result of 2 means the clipboards are full and nothing was pinned. The other views are
    // updated in either case, skipping this sender.
    if (PinToClipboard(clipboards, path, kind, -1, added) == 2)
        AfxMessageBox("Can't complete this operation\nbecause the clipboard is full.", MB_OK);
    document->UpdateAllViews(this, kHintClipboards);
}

} // namespace korrel
