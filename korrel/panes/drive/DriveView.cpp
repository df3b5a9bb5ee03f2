/*
 * The drive pane. On each drive-list hint it rebuilds one DriveDisplayElement per child of the
 * document's drive root, placed by StackDrives. Mouse input picks drives through the element list
 * and keeps the help told what is under the pointer. Commands either fan a numbered event out to
 * the elements (properties, may-delete, delete, copy) or act on the selected drive, then broadcast
 * hints so every pane rebuilds. DriveDropTarget takes file lists dropped on a drive. "Load all
 * drives" reads every drive folder by folder, finding each folder again by key after each read.
 */
#include "korrel/panes/drive/DriveView.h"

#include "korrel/app/CommandState.h"
#include "korrel/app/ExplorerDoc.h"
#include "korrel/app/ExplorerHint.h"
#include "korrel/dialogs/CategorizeDialog.h"
#include "korrel/dialogs/OmvarFilterDialog.h"
#include "korrel/dialogs/RenameFileDialog.h"
#include "korrel/help/OVHelp.h"
#include "korrel/panes/DropFiles.h"
#include "korrel/panes/DroppedPaths.h"
#include "korrel/panes/NewItemName.h"
#include "korrel/panes/PaneCommands.h"
#include "korrel/panes/PaneProfile.h"
#include "korrel/panes/clipboard/ClipboardEntries.h"
#include "korrel/panes/drive/DriveActions.h"
#include "korrel/panes/drive/DriveDisplayElement.h"
#include "korrel/panes/drive/DriveStatus.h"
#include "korrel/panes/file/RoomView.h"
#include "korrel/toolbar/ZyToolBar.h"

#include "suite/host/ShellIconExtractor.h"

#include "fslib/categorised/FileCategoriser.h"
#include "fslib/types/FileAssociation.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/drawing/ResourceBitmap.h"
#include "fslib/host/HostServices.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"

#include "platform/display/Events.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Windows.h"
#include "platform/ui/afx/AfxExt.h"
#include "platform/win32/Drives.h"

#include <memory>
#include <vector>

namespace korrel {

namespace {

// The picture tiled behind the drives in the building style only (see OnEraseBkgnd).
constexpr UINT kDriveWallpaper = 159;

// The storeys' pictures, in the order of the Storey values.
constexpr Storey kPictureStoreys[] = { Storey::Roof, Storey::Floor, Storey::GroundFloor, Storey::Basement };

// Help regions of the drive pane.
constexpr LONG kHelpDrivePane = -300;
constexpr LONG kHelpDriveDragging = -310;

// A folder the whole-tree read goes into: a link to a folder is listed but not followed, as it
// may lead off the drive or back up the tree, where the walk would read the same folders again.
bool WalkedInto(const CFileElement* element)
{
    return element != nullptr && element->IsDirectory() && !IsFolderLink(element->GetAttributes());
}

// Kinds without a region of their own fall back to the whole pane's region.
LONG HelpRegionOfDrive(int kind)
{
    switch (kind) {
    case kKindDrive:
        return -301;
    case kKindCategorised:
        return -302;
    case kKindVirtual:
        return -303;
    default:
        return kHelpDrivePane;
    }
}

// Where a drag over a drive leads the help, by the range of the topic saved when it began.
struct DriveDragRegion {
    // True for rows that apply over a virtual drive; false for rows that apply over a drive of the
    // disk or file kind.
    bool virtualDrive;
    // A row matches saved topics from firstTopic up to, but not including, firstTopic + 100.
    LONG firstTopic;
    LONG region;
};
// Within each side the ranges do not overlap. A saved topic of 412 over a virtual drive therefore
// matches only the 400 row and sets -413; over a disk it sets -414.
constexpr DriveDragRegion kDriveDragRegions[] = {
    { true, 200, -212 },
    { true, 300, -312 },
    { true, 400, -413 },
    { true, 500, -513 },
    { true, 700, -709 },
    { false, 200, -213 },
    { false, 400, -414 },
    { false, 500, -514 },
    { false, 700, -710 },
};

} // namespace

// kCmdDeleteUserDrives shares OnDelete. The toolbar delete's update handler is OnUpdateStatus,
// which also refreshes the toolbar image and the status bar on each update pass.
IMPLEMENT_DYNCREATE(CDriveView, CDisplayPaneView)

BEGIN_MESSAGE_MAP(CDriveView, CDisplayPaneView)
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_CONTEXTMENU()
ON_COMMAND(kCmdProperties, OnProperties)
ON_COMMAND(kCmdToolbarProperties, OnToolbarProperties)
ON_UPDATE_COMMAND_UI(kCmdProperties, OnUpdateProperties)
ON_UPDATE_COMMAND_UI(kCmdToolbarProperties, OnUpdateToolbarProperties)
ON_UPDATE_COMMAND_UI(kCmdCopy, OnUpdateProperties)
ON_COMMAND(kCmdCopy, OnCopy)
ON_COMMAND(kCmdDelete, OnDelete)
ON_COMMAND(kCmdDeleteUserDrives, OnDelete)
ON_COMMAND(kCmdToolbarDelete, OnToolbarDelete)
ON_UPDATE_COMMAND_UI(kCmdDelete, OnUpdateDelete)
ON_UPDATE_COMMAND_UI(kCmdDeleteUserDrives, OnUpdateDelete)
ON_UPDATE_COMMAND_UI(kCmdToolbarDelete, OnUpdateStatus)
ON_COMMAND(kCmdRename, OnRename)
ON_COMMAND(kCmdToolbarRename, OnRename)
ON_UPDATE_COMMAND_UI(kCmdRename, OnUpdateRename)
ON_UPDATE_COMMAND_UI(kCmdToolbarRename, OnUpdateRename)
ON_COMMAND(kCmdNewFolder, OnNewFolder)
ON_UPDATE_COMMAND_UI(kCmdNewFolder, OnUpdateNewFolder)
ON_COMMAND(kCmdNewVirtualDrive, OnNewVirtualDrive)
ON_COMMAND(kCmdCategorize, OnCategorize)
ON_COMMAND(kCmdCategorizeToo, OnCategorize)
ON_COMMAND(kCmdFileInclusion, OnFileInclusion)
ON_COMMAND(kCmdPruneEmpty, OnPruneEmpty)
ON_COMMAND(kCmdLoadAllDrives, OnLoadAllDrives)
END_MESSAGE_MAP()

CDriveView::CDriveView()
    : CDisplayPaneView(kDriveSection)
    , m_dropTarget(*this)
{
    // Index i follows the Storey values from Roof to Basement, which lets NormalPicture and
    // SelectedPicture index the arrays by storey. The roof's pictures alone are marked
    // transparent.
    for (std::size_t i = 0; i < std::size(kPictureStoreys); ++i) {
        const StoreyPicture* picture = PictureOf(kPictureStoreys[i]);
        m_normal[i].Attach(::LoadBitmapA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(picture->normal))));
        m_selected[i].Attach(::LoadBitmapA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(picture->selected))));
        m_normal[i].SetTransparent(picture->transparent ? 1 : 0);
        m_selected[i].SetTransparent(picture->transparent ? 1 : 0);
    }
}

CDriveView::~CDriveView()
{
    // The drop target was built on this view and reaches its list and document, so it is revoked
    // before the elements are removed.
    m_dropTarget.Revoke();
    List().RemoveAll();
}

MaskedBitmap* CDriveView::NormalPicture(Storey storey)
{
    const auto index = static_cast<std::size_t>(storey);
    // ListRow lies past the four loaded pictures, so it gets none. So does a storey whose bitmap
    // failed to load; the element then draws without a picture.
    return index < m_normal.size() && m_normal[index].m_hObject != nullptr ? &m_normal[index] : nullptr;
}

MaskedBitmap* CDriveView::SelectedPicture(Storey storey)
{
    const auto index = static_cast<std::size_t>(storey);
    return index < m_selected.size() && m_selected[index].m_hObject != nullptr ? &m_selected[index] : nullptr;
}

void CDriveView::OnInitialUpdate()
{
    CDisplayPaneView::OnInitialUpdate();
    // A zero extent until BuildDrives measures the elements.
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    // A failed registration is only reported; the pane still works without drops.
    if (!m_dropTarget.Register(this))
        ::MessageBox(m_hWnd, "Ole Register Drop Target Failed", "", MB_OK);
    // Drives and folders show the shell's icons, unless the program chose icons of its own.
    if (TheFileAssociation().GetExtractor() == nullptr) {
        static auto* shellIcons = new suite::ShellIconExtractor; // outlives the icons cached to the end
        TheFileAssociation().SetExtractor(shellIcons);
    }
    // A null object means the first build keeps no selection.
    OnUpdate(nullptr, kHintDriveList, nullptr);
    if (CExplorerDoc* document = GetExplorerDoc()) {
        TheHelp().AttachDocument(document);
        // The score panel needs the document to know when the panes are ready for its
        // congratulation.
        if (ZyToolBar* bar = ToolBarOf(document))
            bar->SetDocument(document);
    }
    TheHelp().Update();
}

void CDriveView::OnUpdate(CView*, LPARAM hint, CObject* object)
{
    // Only a non-null object asks the rebuild to keep the selected drive; every other hint is
    // ignored by this pane.
    if (hint == kHintDriveList)
        BuildDrives(object != nullptr);
}

void CDriveView::BuildDrives(bool keepSelection)
{
    CExplorerDoc* document = GetExplorerDoc();
    if (document == nullptr)
        return;
    FileSystemRoot& drives = document->Drives();
    // Sorting by kind first keeps drives of one kind together, so StackDrives adds one gap per
    // change of kind rather than one per drive.
    drives.Sort(kSortByKindThenName);
    LONG remembered = -1;
    // The first selected drive's key is remembered even when the selection is not kept, because it
    // also decides which removable drive is read in full below.
    for (CDisplayElement* element : List().Elements()) {
        if (element->IsSelected() && remembered == -1) {
            if (CFileElement* drive = element->GetFileElement())
                remembered = drive->GetKey();
        }
    }
    List().RemoveAll();

    // Positions are kept in root order so that each place's child index leads back to its drive
    // after StackDrives reorders the walk.
    std::vector<POSITION> positions;
    std::vector<int> kinds;
    for (POSITION pos = drives.GetHeadPosition(); pos;) {
        positions.push_back(pos);
        kinds.push_back(drives.GetNext(pos)->GetKind());
    }
    const bool graphic = document->GraphicStyle();
    for (const StoreyPlace& place : StackDrives(kinds, graphic, document->FloorGaps())) {
        const POSITION at = positions[static_cast<std::size_t>(place.child)];
        CFileElement* child = drives.GetAt(at);
        CFileElement copy;
        // A removable medium is read only for the drive the user has selected. The type comes from
        // the drive's bounded reading: a drive that hangs does not hold up the pane.
        if (child->GetDriveType() == DRIVE_REMOVABLE && child->GetKey() != remembered)
            copy.ShallowCopy(*child);
        else
            drives.CopyElementAt(at, &copy);
        auto element = std::make_unique<DriveDisplayElement>(*this, *document, kDrivePaneMargin, place.y,
            NormalPicture(place.storey), SelectedPicture(place.storey), copy);
        // The selection is restored only when asked and only on the drive with the remembered key.
        element->SetSelected(keepSelection && remembered != -1 && copy.GetKey() == remembered ? 1 : 0);
        List().AddElement(std::move(element));
    }
    // Extent of the placed elements plus the margin.
    SetScrollSizesToExtent(0, kDrivePaneMargin);
    // The building's ground floor and basement are at the bottom, so that style scrolls to the end
    // and the list style to the start. Because the message is posted, it runs after this rebuild
    // has returned.
    PostMessage(WM_VSCROLL, graphic ? SB_BOTTOM : SB_TOP);
    Invalidate(TRUE);
}

BOOL CDriveView::OnEraseBkgnd(CDC* dc)
{
    CExplorerDoc* document = GetExplorerDoc();
    if (document == nullptr || !document->GraphicStyle())
        return CDisplayPaneView::OnEraseBkgnd(dc);
    CRect client;
    GetClientRect(&client);
    const CPoint scroll = GetScrollPosition();
    // The pattern moves with the drives.
    client.left -= scroll.x;
    client.top -= scroll.y;
    DrawTiledBitmap(dc->GetSafeHdc(), client, kDriveWallpaper);
    return TRUE;
}

void CDriveView::SelectAt(UINT flags, CPoint point)
{
    const CPoint logical = ClientToLogical(point);
    List().OnLButtonDown(flags, logical.x, logical.y);
    // Forgetting the status drive makes the next status update ask the system again, even for the
    // same drive.
    m_statusElement = -1;
    // The help counts a drive as picked only when the click left one answering element.
    if (List().CountAnswering() != 0)
        TheHelp().SetPicked(true);
}

void CDriveView::OnLButtonDown(UINT flags, CPoint point)
{
    // The left button picks on press and may start a drag on the next move.
    SelectAt(flags, point);
    ArmDragAt(ClientToLogical(point));
    Default();
}

void CDriveView::OnLButtonUp(UINT, CPoint)
{
    DisarmDrag();
    Default();
}

void CDriveView::OnRButtonDown(UINT, CPoint point)
{
    // The right button picks on its release; a right drag takes a drive already picked.
    ArmDragAt(ClientToLogical(point));
    Default();
}

void CDriveView::OnRButtonUp(UINT flags, CPoint point)
{
    // The drag is disarmed before the pick, so the release cannot start a drag.
    DisarmDrag();
    SelectAt(flags, point);
    Default();
}

CFileElement* CDriveView::DriveAt(CPoint client)
{
    // Takes client coordinates; the drop target uses it with the points it is given.
    const CPoint logical = ClientToLogical(client);
    CDisplayElement* hit = List().HitTest(0, logical.x, logical.y);
    return hit != nullptr ? hit->GetFileElement() : nullptr;
}

void CDriveView::OnMouseMove(UINT flags, CPoint point)
{
    COVHelp& help = TheHelp();
    const CPoint logical = ClientToLogical(point);
    LONG region = kHelpDrivePane;
    if (CDisplayElement* hit = List().HitTest(0, logical.x, logical.y)) {
        if (CFileElement* drive = hit->GetFileElement()) {
            // The hovered drive replaces any file or folder the help was showing.
            help.SetFile(nullptr, false);
            help.SetFolder(nullptr, false);
            help.SetSelectedFile(nullptr);
            help.SetSelectedFolder(nullptr);
            help.SetDrive(drive);
            region = HelpRegionOfDrive(drive->GetKind());
        } else {
            ::MessageBeep(0);
        }
    }
    help.SetControl(region);
    help.Update();
    // While the list runs its drag, m_dragging makes this pane's own drop target refuse the drag
    // (OnDragEnter, OnDragOver).
    if (TakeArmedDrag(flags)) {
        help.SetControl(kHelpDriveDragging);
        help.Update();
        m_dragging = true;
        // A result of 1 means something changed. The other views are told, while this one only
        // repaints, because UpdateAllViews skips the sender.
        if (List().OnMouseMove() == 1) {
            Invalidate();
            if (CExplorerDoc* document = GetExplorerDoc())
                document->UpdateAllViews(this, kHintRefreshAfterOperation);
        }
        m_dragging = false;
    }
    Default();
}

void CDriveView::OnContextMenu(CWnd*, CPoint point)
{
    CMenu menu;
    if (!menu.LoadMenu(kDriveContextMenu))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr)
        return;
    // (-1, -1) comes from the keyboard, so the menu opens near the pane's top left corner instead.
    if (point.x == -1 && point.y == -1) {
        point = CPoint(5, 5);
        ClientToScreen(&point);
    }
    // The menu help reads which pane's menu is open.
    TheCommandState().currentPopup = kDriveContextMenu;
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, GetTopLevelParent());
}

int CDriveView::FanOut(int code)
{
    // The result is whatever the list's SendEvent returns over all elements; the codes are the
    // kDrive constants.
    DisplayEvent event = DisplayEvent::DisplayEventCode(code);
    return List().SendEvent(event);
}

void CDriveView::OnUpdateProperties(CCmdUI* ui)
{
    // Properties apply to exactly one answering drive; none, or several, disable it.
    ui->Enable(List().CountAnswering() == 1);
}

void CDriveView::OnProperties()
{
    if (List().CountAnswering() == 1)
        FanOut(kDriveProperties);
}

void CDriveView::OnUpdateToolbarProperties(CCmdUI* ui)
{
    // The toolbar button stays enabled; its image shows whether properties apply, and
    // OnToolbarProperties checks that image before acting.
    ui->Enable(TRUE);
    if (ZyToolBar* bar = ToolBarOf(GetExplorerDoc()))
        bar->SetImageState(kImageProperties, List().CountAnswering() == 1);
}

void CDriveView::OnToolbarProperties()
{
    if (ToolImageActive(GetExplorerDoc(), kImageProperties))
        OnProperties();
}

void CDriveView::OnToolbarDelete()
{
    if (ToolImageActive(GetExplorerDoc(), kImageDelete))
        OnDelete();
}

void CDriveView::OnCopy()
{
    if (List().CountAnswering() == 1)
        FanOut(kDriveCopyToClipboard);
}

void CDriveView::OnUpdateDelete(CCmdUI* ui)
{
    // Enabled when some element answers that its drive may be deleted.
    ui->Enable(FanOut(kDriveMayDelete) != 0);
}

void CDriveView::OnDelete()
{
    CExplorerDoc* document = GetExplorerDoc();
    CFileElement* drive = List().GetSelectedElement();
    if (document == nullptr || drive == nullptr || FanOut(kDriveMayDelete) == 0)
        return;
    // A top-level virtual drive still holding real files or shortcuts is refused, so nothing real
    // is lost with it.
    if (drive->GetParent() == nullptr && drive->GetKind() == kKindVirtual && drive->GetChildList() != nullptr
        && drive->GetChildList()->HasNoRealFiles() == 0) {
        ::MessageBox(m_hWnd,
            "You cannot delete this virtual drive because,\nit contains real files and shortcuts.\nYou must move them "
            "to a safe location first.",
            "Virtual Drive", MB_ICONWARNING);
        return;
    }
    CDialogConfirmProgressInt& progress = fslib::Host().ConfirmProgress();
    progress.ShowWindow(SW_SHOW);
    // The file pane is not drawn while the drive and its elements go.
    CRoomView::EnableDrawing(false);
    // The views are told only when some element reports a deletion. Drawing and the progress
    // window are restored in either case.
    if (FanOut(kDriveDelete) != 0) {
        document->UpdateAllViews(nullptr, kHintDriveList);
        document->UpdateAllViews(nullptr, kHintRefreshAfterOperation);
        TheHelp().SetPicked(false);
    }
    CRoomView::EnableDrawing(true);
    progress.ShowWindow(SW_HIDE);
}

void CDriveView::OnUpdateRename(CCmdUI* ui)
{
    CFileElement* drive = List().GetSelectedElement();
    ui->Enable(drive != nullptr && drive->GetKind() == kKindVirtual);
}

void CDriveView::OnRename()
{
    CExplorerDoc* document = GetExplorerDoc();
    CFileElement* drive = List().GetSelectedElement();
    if (document == nullptr || drive == nullptr || drive->GetKind() != kKindVirtual)
        return;
    // The drive is looked up again by this key after the modal dialog rather than used through the
    // earlier pointer.
    const LONG key = drive->GetKey();
    CFileElement* entry = FindClipboardEntry(document->Clipboards(), drive->GetPath());
    // The user is told before the dialog that the drive's clipboard entry will go.
    if (entry != nullptr)
        AnnounceClipboardRemoval(m_hWnd, *entry);
    const LONG entryKey = GetKeyOf(entry);
    RenameFileDialog rename(this, *drive);
    if (rename.DoModal() != IDOK)
        return;
    CFileElement* live = nullptr;
    if (!document->Drives().Lookup(key, live) || live->Rename(rename.NewName()) == 0)
        return;
    // The entry goes only once the drive has its new name.
    CFileElement* stale = nullptr;
    // An entry key of -1 means there was no entry. One that has vanished during the dialog is
    // skipped too.
    if (entryKey != -1 && document->Clipboards().Lookup(entryKey, stale)) {
        // The entry is taken out of the clipboards' list before it is freed, so the list never
        // holds a freed element.
        document->Clipboards().RemoveChild(entryKey);
        delete stale;
        document->UpdateAllViews(nullptr, kHintClipboards);
    }
    document->UpdateAllViews(nullptr, kHintDriveList);
    document->UpdateAllViews(nullptr, kHintRefreshAfterOperation);
}

void CDriveView::OnUpdateNewFolder(CCmdUI* ui)
{
    CFileElement* drive = List().GetSelectedElement();
    // With no selected drive the command's state is left unchanged.
    if (drive != nullptr)
        ui->Enable(drive->GetKind() != kKindCategorised);
}

void CDriveView::OnNewFolder()
{
    CExplorerDoc* document = GetExplorerDoc();
    CFileElement* drive = List().GetSelectedElement();
    // A protected drive (nonzero CheckProtected) gets no new folder.
    if (document == nullptr || drive == nullptr || drive->CheckProtected(0) != 0)
        return;
    MakeNewFolderAsked(*this, *document, *drive);
}

void CDriveView::OnNewVirtualDrive()
{
    CExplorerDoc* document = GetExplorerDoc();
    if (document == nullptr)
        return;
    CString name;
    // The toolbar button shows pressed only while the name is asked for.
    ShowToolbarButtonPressed(kNewVirtualDriveIndex, true);
    const bool asked = AskNewVirtualDriveName(*this, name);
    ShowToolbarButtonPressed(kNewVirtualDriveIndex, false);
    if (!asked)
        return;
    document->Drives().AddVirtualDrive(name);
    document->UpdateAllViews(nullptr, kHintDriveList);
}

void CDriveView::OnCategorize()
{
    CExplorerDoc* document = GetExplorerDoc();
    if (document == nullptr)
        return;
    COVHelp& help = TheHelp();
    help.SuspendHover(true);
    ShowToolbarButtonPressed(kCategorizeIndex, true);
    std::unique_ptr<FileCategoriser> categoriser;
    // The root takes ownership of the categoriser through release; on cancel the unique_ptr frees
    // it.
    if (AskForCategoriser(this, categoriser)) {
        help.SetPicked(false);
        CRoomView::EnableDrawing(false);
        document->Drives().Attach(categoriser.release());
        // The hints go out in this order: the selected drive, the drive list, the selected folder,
        // then a full refresh, all while the file pane does not draw.
        for (const LPARAM hint : { kHintDriveSelected, kHintDriveList, kHintFolderSelected, kHintFullRefresh })
            document->UpdateAllViews(nullptr, hint);
        CRoomView::EnableDrawing(true);
    }
    help.SuspendHover(false);
    ShowToolbarButtonPressed(kCategorizeIndex, false);
}

void CDriveView::OnFileInclusion()
{
    CExplorerDoc* document = GetExplorerDoc();
    CFileFilter* filter = document != nullptr ? document->Drives().GetFilter() : nullptr;
    if (filter == nullptr)
        return;
    COVHelp& help = TheHelp();
    help.SuspendHover(true);
    ShowToolbarButtonPressed(kInclusionListIndex, true);
    ZyToolBar* bar = TheToolBar();
    // Toolbar hover is suspended for the dialog, and it is restored only if the same toolbar is
    // still current afterwards.
    if (bar != nullptr)
        bar->m_hoverSuspended = true;
    OmvarFilterDialog dialog(*filter, this);
    const INT_PTR answer = dialog.DoModal();
    if (bar != nullptr && TheToolBar() == bar)
        bar->m_hoverSuspended = false;
    ShowToolbarButtonPressed(kInclusionListIndex, false);
    if (answer == IDOK) {
        document->UpdateAllViews(nullptr, kHintRefreshAfterOperation);
        FileSystemRoot& drives = document->Drives();
        // The root's current attachment is attached again after the filter has been edited; then a
        // full refresh follows and the drive list is rebuilt.
        drives.Attach(drives.GetAttachment());
        document->UpdateAllViews(nullptr, kHintFullRefresh);
        document->UpdateAllViews(nullptr, kHintDriveList);
    }
    help.SuspendHover(false);
}

void CDriveView::ShowToolbarButtonPressed(int index, bool pressed)
{
    // Without a toolbar nothing is shown.
    if (ZyToolBar* bar = TheToolBar())
        bar->ShowImage(index, pressed);
}

void CDriveView::OnLoadAllDrives()
{
    CExplorerDoc* document = GetExplorerDoc();
    if (document == nullptr)
        return;
    CDialogProgressInt progress;
    progress.Create(this);
    progress.SetStatus("Loading Drives", nullptr);
    FileSystemRoot& drives = document->Drives();
    // Cancelling stops both this loop over the drives and the loop over a drive's top folders.
    for (POSITION at = drives.GetHeadPosition(); at != nullptr && !progress.IsCancelled();) {
        CFileElement* drive = drives.GetNext(at);
        // CD drives are skipped.
        if (drive == nullptr || drive->GetDriveType() == DRIVE_CDROM)
            continue;
        progress.SetStatus(CString("Loading: ") + drive->GetDisplayName(), nullptr);
        drive->ExpandChildren();
        std::vector<LONG> tops;
        // The top folders are gathered as keys, because reading a folder may replace the elements
        // a pointer would refer to.
        if (FileElementList* children = drive->GetChildren())
            for (POSITION child = children->GetHeadPosition(); child != nullptr;)
                if (CFileElement* folder = children->GetNext(child); WalkedInto(folder))
                    tops.push_back(folder->GetKey());
        // The bar counts top folders per drive: a drive with 3 of them has range 0 to 3 and moves
        // through positions 0, 1 and 2.
        progress.SetRange(0, static_cast<int>(tops.size()));
        for (std::size_t i = 0; i < tops.size() && !progress.IsCancelled(); ++i) {
            CFileElement* folder = nullptr;
            if (!drives.Lookup(tops[i], folder))
                continue;
            progress.SetPos(static_cast<int>(i));
            progress.SetStatus(CString("Loading: ") + folder->GetPath(), nullptr);
            ExpandWholeTree(*folder, progress);
        }
    }
}

void CDriveView::ExpandWholeTree(CFileElement& folder, CDialogProgressInt& progress)
{
    // Each level is read, then each of its folders in turn, by key: a level read may replace
    // elements below it.
    folder.ExpandChildren();
    std::vector<LONG> below;
    if (FileElementList* children = folder.GetChildren())
        for (POSITION at = children->GetHeadPosition(); at != nullptr;)
            if (CFileElement* child = children->GetNext(at); WalkedInto(child))
                below.push_back(child->GetKey());
    // Keys are looked up in the folder's own root. A key that is gone after the read is skipped,
    // and the recursion goes as deep as the folder tree.
    FileSystemRoot* root = folder.GetRoot();
    for (LONG key : below) {
        if (progress.IsCancelled())
            return;
        CFileElement* child = nullptr;
        if (root != nullptr && root->Lookup(key, child))
            ExpandWholeTree(*child, progress);
    }
}

void CDriveView::OnPruneEmpty()
{
    CExplorerDoc* document = GetExplorerDoc();
    if (document == nullptr)
        return;
    // The root prunes itself, and the drive list is rebuilt afterwards.
    document->Drives().Command(fslib::Cmd::PruneEmpty, 0, 0);
    document->UpdateAllViews(nullptr, kHintDriveList);
}

CString CDriveView::StatusText()
{
    CFileElement* drive = List().GetSelectedElement();
    if (drive == nullptr) {
        m_statusElement = -1;
        return DriveStatusText(nullptr, std::nullopt);
    }
    // The text is cached by drive key, so repeated updates on one disk ask the system once.
    if (drive->GetKey() == m_statusElement)
        return m_statusText;
    // Other kinds are not cached and leave the cache as it is. Going from disk A to a virtual
    // drive and back to A therefore reuses A's text without asking again.
    if (drive->GetKind() != kKindDrive)
        return DriveStatusText(drive, std::nullopt);
    m_statusElement = drive->GetKey();
    m_statusText = DriveStatusText(drive, QueryDriveSpace(drive->GetPath(true)));
    return m_statusText;
}

void CDriveView::OnUpdateStatus(CCmdUI* ui)
{
    // As the toolbar delete's update handler it also sets the delete image and the status bar's
    // first pane.
    const bool deletable = FanOut(kDriveMayDelete) != 0;
    ui->Enable(TRUE);
    if (ZyToolBar* bar = ToolBarOf(GetExplorerDoc()))
        bar->SetImageState(kImageDelete, deletable);
    if (!deletable)
        TheHelp().SetPicked(false);
    CExplorerDoc* document = GetExplorerDoc();
    if (auto* bar = document != nullptr ? dynamic_cast<CStatusBar*>(document->m_statusBar) : nullptr)
        bar->SetPaneText(0, StatusText(), TRUE);
}

DROPEFFECT DriveDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD keys, CPoint point)
{
    // A drag that started in this pane is refused here.
    if (m_pane.IsDragging())
        return DROPEFFECT_NONE;
    // The point as it comes, as the drag began.
    CDisplayElement* hit = m_pane.List().HitTest(0, point.x, point.y);
    CFileElement* drive = hit != nullptr ? hit->GetFileElement() : nullptr;
    if (drive == nullptr || drive->GetKind() == kKindCategorised)
        return DROPEFFECT_NONE;
    // Ctrl asks for a copy; otherwise the drop is a move.
    return (keys & display::MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DROPEFFECT DriveDropTarget::OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint point)
{
    COVHelp& help = TheHelp();
    CFileElement* drive = m_pane.DriveAt(point);
    if (drive != nullptr) {
        help.SetDrive(drive);
        const int kind = drive->GetKind();
        for (const DriveDragRegion& lead : kDriveDragRegions) {
            // Rows for virtual drives match only virtual drives; the others match drives of the
            // disk or file kind.
            const bool matches = lead.virtualDrive ? kind == kKindVirtual : (kind == kKindDrive || kind == kKindFile);
            if (matches && help.m_savedTopic >= lead.firstTopic && help.m_savedTopic < lead.firstTopic + 100)
                help.SetControl(lead.region);
        }
    }
    const bool takesFiles = drive != nullptr && drive->GetKind() != kKindCategorised;
    // Only a file list from outside this pane, over a drive that is not categorised, is accepted,
    // and always as a copy.
    if (!m_pane.IsDragging() && data != nullptr && data->IsDataAvailable(CF_HDROP) && takesFiles) {
        help.SetDropVerdict(1);
        help.Update();
        return DROPEFFECT_COPY;
    }
    help.SetDropVerdict(-1);
    help.Update();
    return DROPEFFECT_NONE;
}

BOOL DriveDropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point)
{
    // A drive takes plain file lists only.
    if (data == nullptr || !data->IsDataAvailable(CF_HDROP))
        return FALSE;
    HGLOBAL block = nullptr;
    const std::vector<CString> paths = DroppedPaths(*data, block);
    // Without a block there is nothing to free and nothing to drop.
    if (block == nullptr)
        return FALSE;
    CExplorerDoc* document = m_pane.GetExplorerDoc();
    CFileElement* drive = m_pane.DriveAt(point);
    if (document != nullptr && drive != nullptr) {
        CDialogConfirmProgressInt& progress = fslib::Host().ConfirmProgress();
        progress.ShowWindow(SW_SHOW);
        progress.SetProgress(1, 0);
        DropContext context;
        context.owner = m_pane.m_hWnd;
        context.clipboards = &document->Clipboards();
        context.progress = &progress;
        context.askBeforeDrop = &document->m_askBeforeDrop;
        context.helpMostlyKnown = TheHelp().IsMostlyKnown();
        // Only a move effect makes the drop a move.
        DropOnDrive(*drive, paths, effect == DROPEFFECT_MOVE, context);
        progress.ShowWindow(SW_HIDE);
    }
    ::GlobalFree(block);
    return FALSE;
}

} // namespace korrel
