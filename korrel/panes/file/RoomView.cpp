/*
 * Shows the plain files of the current folder in one of two faces. The room face is made of
 * CFileDisplayElement objects placed by LayOutRoom, and the list face uses a FileListCtrl.
 * OnUpdate reacts to drive, folder and refresh hints by looking the folder up again by key and
 * handing it to ShowFolder, which picks the face. Mouse handlers convert points to logical
 * coordinates and feed the display list. They also arm drags, keep the help current and start the
 * preview timer. SendEvent and SelectedCount route to the room's elements or the list, whichever
 * face is shown.
 */
#include "korrel/panes/file/RoomView.h"

#include "korrel/app/CommandState.h"
#include "korrel/app/ExplorerDoc.h"
#include "korrel/app/ExplorerHint.h"
#include "korrel/help/OVHelp.h"
#include "korrel/panes/PaneCommands.h"
#include "korrel/panes/PaneProfile.h"
#include "korrel/panes/file/FileDisplayElement.h"
#include "korrel/panes/file/FileLinkTarget.h"
#include "korrel/panes/file/RoomLayout.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/drawing/ResourceBitmap.h"
#include "fslib/preview/PreviewBindings.h"
#include "fslib/preview/QuickViewHost.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"

#include "platform/display/Events.h"
#include "platform/win32/Time.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace korrel {

namespace {

// Shared by every CRoomView through the static EnableDrawing and IsDrawingEnabled. OnDraw paints
// nothing while it is false.
std::atomic<bool> g_filePaneDrawing { true };

constexpr UINT kFilePaneMenu = 104;
constexpr UINT kFileBackgroundBitmap = 159;
// Codes handed to COVHelp::SetControl for the pointer over the floor, over a file, during a drag
// and over a dead link.
constexpr LONG kHelpOverFloor = -400;
constexpr LONG kHelpOverFile = -401;
constexpr LONG kHelpDragging = -410;
constexpr LONG kHelpOverDeadLink = -417;

} // namespace

IMPLEMENT_DYNCREATE(CRoomView, CDisplayPaneView)

BEGIN_MESSAGE_MAP(CRoomView, CDisplayPaneView)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_CONTEXTMENU()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_TIMER()
ON_COMMAND(kCmdOpen, OnOpen)
ON_UPDATE_COMMAND_UI(kCmdOpen, OnUpdateSelected)
ON_COMMAND(kCmdDelete, OnDelete)
ON_UPDATE_COMMAND_UI(kCmdDelete, OnUpdateDelete)
ON_COMMAND(kCmdToolbarDelete, OnToolbarDelete)
ON_UPDATE_COMMAND_UI(kCmdToolbarDelete, OnUpdateToolbarDelete)
ON_COMMAND(kCmdRename, OnRename)
ON_UPDATE_COMMAND_UI(kCmdRename, OnUpdateRename)
ON_COMMAND(kCmdToolbarRename, OnRename)
ON_UPDATE_COMMAND_UI(kCmdToolbarRename, OnUpdateRename)
ON_COMMAND(kCmdProperties, OnProperties)
ON_UPDATE_COMMAND_UI(kCmdProperties, OnUpdateSelected)
ON_COMMAND(kCmdToolbarProperties, OnToolbarProperties)
ON_UPDATE_COMMAND_UI(kCmdToolbarProperties, OnUpdateToolbarProperties)
ON_COMMAND(kCmdCopy, OnCopy)
ON_UPDATE_COMMAND_UI(kCmdCopy, OnUpdateSelected)
ON_COMMAND(kCmdCopyToolbar, OnCopy)
ON_UPDATE_COMMAND_UI(kCmdCopyToolbar, OnUpdateSelected)
ON_COMMAND(kCmdMove, OnMove)
ON_UPDATE_COMMAND_UI(kCmdMove, OnUpdateSelected)
ON_COMMAND(kCmdMoveToolbar, OnMove)
ON_UPDATE_COMMAND_UI(kCmdMoveToolbar, OnUpdateSelected)
ON_COMMAND(kCmdNewFile, OnNewFile)
ON_UPDATE_COMMAND_UI(kCmdNewFile, OnUpdateNewFile)
ON_COMMAND(kCmdRefreshView, OnRefreshView)
ON_COMMAND(kCmdShowAsStandardView, OnShowAsStandardView)
ON_UPDATE_COMMAND_UI(kCmdShowAsStandardView, OnUpdateShowAsStandardView)
END_MESSAGE_MAP()

CRoomView::CRoomView()
    : CDisplayPaneView(kFileSection)
    , m_fileList(std::make_unique<FileListCtrl>(*this))
{
}

CRoomView::~CRoomView()
{
    if (m_deadLinkIcon != nullptr)
        DestroyIcon(m_deadLinkIcon);
}

// Loads the icon only on the first call. Later calls return that same icon whatever resourceId
// they pass.
HICON CRoomView::DeadLinkIcon(int resourceId)
{
    if (m_deadLinkIcon == nullptr)
        m_deadLinkIcon = ::LoadIconA(nullptr, MAKEINTRESOURCEA(static_cast<WORD>(resourceId)));
    return m_deadLinkIcon;
}

void CRoomView::EnableDrawing(bool enabled)
{
    g_filePaneDrawing = enabled;
}

bool CRoomView::IsDrawingEnabled()
{
    return g_filePaneDrawing;
}

// Returns null when no folder has been shown, when ShowNothing cleared the key, or when the key is
// no longer in the root. Because of this, no element pointer has to outlive a refresh.
CFileElement* CRoomView::GetCurrentFolder() const
{
    CFileElement* folder = nullptr;
    if (m_root == nullptr || m_folderKey == -1 || !m_root->Lookup(m_folderKey, folder))
        return nullptr;
    return folder;
}

bool CRoomView::IsListShown() const
{
    // The list face is used when the document asks for the standard view or the graphic style is
    // off. Otherwise the room is shown.
    return m_standardView || !m_graphicStyle;
}

int CRoomView::HalfWidth() const
{
    CRect client;
    GetClientRect(&client);
    // The width of one room column. An odd client width drops a pixel, so 401 gives 200.
    return client.Width() / 2;
}

void CRoomView::Notify(LPARAM hint, const CFileElement* element)
{
    CExplorerDoc* document = GetExplorerDoc();
    if (document == nullptr)
        return;
    // The element goes to the other views wrapped in an ExplorerHint. Because this pane is passed
    // as the sender, UpdateAllViews skips this pane.
    if (element != nullptr) {
        ExplorerHint object(*element);
        document->UpdateAllViews(this, hint, &object);
    } else {
        document->UpdateAllViews(this, hint, nullptr);
    }
}

void CRoomView::Warn(const char* text)
{
    MessageBox(text, "Korrel", MB_OK | MB_ICONWARNING);
}

bool CRoomView::FolderIsPlain(const CFileElement* folder) const
{
    return folder != nullptr && folder->GetKind() != kKindCategorised;
}

// ---- life ----

void CRoomView::OnInitialUpdate()
{
    CDisplayPaneView::OnInitialUpdate();
    CExplorerDoc* document = GetExplorerDoc();
    // Registers this pane as the document's file pane.
    if (document != nullptr)
        document->m_filePane = this;
    CRect client;
    GetClientRect(&client);
    m_fileList->Create(this, client);
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    // Without a document the room face is assumed.
    m_graphicStyle = document == nullptr || document->GraphicStyle();
    m_standardView = false;
    // A failed registration is only reported. The pane then works without taking drops.
    if (!m_dropTarget.Register(this))
        MessageBox("Ole Register Drop Target Failed");
}

void CRoomView::OnUpdate(CView*, LPARAM hint, CObject* object)
{
    // The face flags are refreshed from the document on every hint, including hints that change
    // nothing else, so the list is hidden as soon as the room face applies.
    CExplorerDoc* document = GetExplorerDoc();
    if (document != nullptr) {
        m_graphicStyle = document->GraphicStyle();
        m_standardView = document->m_standardView;
    }
    if (!IsListShown() && m_fileList->GetSafeHwnd() != nullptr)
        m_fileList->ShowWindow(SW_HIDE);
    // Only these four hints change what is shown. Every other hint stops here.
    if (hint != kHintDriveSelected && hint != kHintFolderSelected && hint != kHintRefreshAfterOperation
        && hint != kHintFullRefresh)
        return;
    CFileElement* folder = nullptr;
    // A selection hint takes its folder from the hint. An ExplorerHint whose element has gone
    // leaves the folder null, so a folder selection then empties the pane, while any other kind of
    // object ends the update.
    if (hint != kHintRefreshAfterOperation && object != nullptr) {
        folder = HintElement(object);
        if (folder == nullptr && dynamic_cast<ExplorerHint*>(object) == nullptr)
            return; // not an element at all
    }
    if (hint == kHintFullRefresh || hint == kHintRefreshAfterOperation) {
        // On a refresh, the remembered folder takes priority over the hint's element. If the
        // remembered folder has vanished, the pane is emptied.
        if (m_root != nullptr && m_folderKey != -1) {
            CFileElement* found = GetCurrentFolder();
            if (found == nullptr) {
                ShowNothing();
                return;
            }
            folder = found;
        }
        Invalidate();
        if (hint == kHintRefreshAfterOperation && folder != nullptr) {
            const LONG key = folder->GetKey();
            FileSystemRoot* root = folder->GetRoot();
            folder->Refresh();
            // The refresh may replace elements: the folder again by key.
            folder = nullptr;
            if (root != nullptr)
                root->Lookup(key, folder);
        }
    }
    // Without a folder, only a folder selection clears the pane. Drive selections and refreshes
    // leave the current contents in place.
    if (folder == nullptr) {
        if (hint == kHintFolderSelected)
            ShowNothing();
        return;
    }
    ShowFolder(folder, hint);
}

void CRoomView::ShowNothing()
{
    // Clearing the key makes later refreshes skip the lookup. m_root stays set.
    m_folderKey = -1;
    List().RemoveAll();
    m_fileList->Fill(nullptr);
    // An empty pane has nothing to scroll to: the room's scroll bar goes with it.
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    Invalidate();
}

void CRoomView::ShowFolder(CFileElement* folder, LPARAM hint)
{
    folder->ExpandChildren();
    m_root = folder->GetRoot();
    // Only the root and key are kept, for GetCurrentFolder to look the folder up later.
    m_folderKey = folder->GetKey();
    m_notCategorised = folder->GetKind() != kKindCategorised;
    List().RemoveAll();
    CRect client;
    GetClientRect(&client);
    if (IsListShown()) {
        // A scroll size as tall as the client gives the list face no scroll bar.
        SetScrollSizes(MM_TEXT, CSize(0, client.Height()));
        ScrollToPosition(CPoint(0, 0));
        // Scrolling back from the bottom of a tall room moved the list down with the room's
        // contents: it is put back over the whole pane, which has no scroll bar now.
        GetClientRect(&client);
        m_fileList->MoveWindow(0, 0, client.Width(), client.Height());
        m_fileList->Fill(folder);
        m_fileList->ShowWindow(SW_SHOW);
        return;
    }
    m_fileList->ShowWindow(SW_HIDE);
    // The room is built at the current half width, and its extent height sets the scroll range.
    BuildRoom(*folder, client.Width() / 2);
    const int height = List().GetExtentHeight();
    SetRoomExtent(height);
    if (hint != kHintRefreshAfterOperation)
        ScrollToPosition(CPoint(0, height > client.Height() ? height : 0));
    Invalidate();
}

void CRoomView::BuildRoom(CFileElement& folder, int half)
{
    std::vector<CFileElement*> files;
    // Directories are left out. Files keep the order of the folder's child list, and file i gets
    // slot i.
    if (FileElementList* children = folder.GetChildren()) {
        for (POSITION at = children->GetHeadPosition(); at != nullptr;) {
            CFileElement* child = children->GetNext(at);
            if (child != nullptr && !child->IsDirectory())
                files.push_back(child);
        }
    }
    const auto slots = LayOutRoom(static_cast<int>(files.size()), kFileElementHeight);
    for (std::size_t i = 0; i < files.size(); ++i)
        List().AddElement(new CFileDisplayElement(*this, slots[i].top, *files[i], slots[i].right ? half : 0, half));
}

void CRoomView::SetRoomExtent(int height)
{
    // A page is what the pane shows and a line one row of files, however tall the room.
    CRect client;
    GetClientRect(&client);
    // max(1, ...) keeps the page height positive when the pane has no height. Example: a 300-pixel
    // client pages by 300 and lines by 34.
    SetScrollSizes(MM_TEXT, CSize(0, height), CSize(client.Width(), std::max(1, client.Height())),
        CSize(1, kFileElementHeight));
}

void CRoomView::OnDraw(CDC* dc)
{
    // Drawing is skipped in the list face, where the list window covers the pane, and while
    // drawing is disabled.
    if (!IsDrawingEnabled() || IsListShown())
        return;
    CDisplayPaneView::OnDraw(dc);
}

BOOL CRoomView::OnEraseBkgnd(CDC* dc)
{
    if (IsListShown())
        return CDisplayPaneView::OnEraseBkgnd(dc);
    CRect client;
    GetClientRect(&client);
    const CPoint scroll = GetScrollPosition();
    // The area starts at minus the scroll position, so the floor pattern moves with the files.
    // Example: scrolled to y 100, the tiling starts at -100.
    const RECT area { -scroll.x, -scroll.y, client.right, client.bottom };
    DrawTiledBitmap(dc->GetSafeHdc(), area, kFileBackgroundBitmap);
    return TRUE;
}

void CRoomView::OnSize(UINT type, int cx, int cy)
{
    CDisplayPaneView::OnSize(type, cx, cy);
    // The first two size messages (m_sizesToIgnore starts at 2) skip the remeasure. Every later
    // one sends each element the remeasure event.
    if (m_sizesToIgnore > 0) {
        --m_sizesToIgnore;
    } else {
        DisplayEvent remeasure = DisplayEvent::DisplayEventCode(kFileCommandRemeasure);
        // Iterates over a copy of the element vector, so an element that changes the list during
        // its event does not disturb the loop.
        for (CDisplayElement* element : std::vector<CDisplayElement*>(List().Elements()))
            element->OnEvent(remeasure);
    }
    if (m_fileList->GetSafeHwnd() != nullptr)
        m_fileList->MoveWindow(0, 0, cx, cy);
    if (IsListShown()) {
        SetScrollSizes(MM_TEXT, CSize(0, cy));
        ScrollToPosition(CPoint(0, 0));
    } else {
        SetRoomExtent(List().GetExtentHeight());
    }
}

void CRoomView::OnTimer(UINT_PTR id)
{
    // Other timer ids are ignored.
    if (id != kPreviewTimer)
        return;
    CheckPreviewDue();
    // Nothing to watch until the next click: a waiting explorer is not woken every 20 ms.
    if (m_watch.GetState() == ClickHoldWatch::State::Idle)
        KillTimer(kPreviewTimer);
}

void CRoomView::WatchClick()
{
    // Calling SetTimer again with the same id restarts the 20 ms timer instead of adding a second
    // one.
    m_watch.Press(timeGetTime());
    SetTimer(kPreviewTimer, kPreviewTimerMs, nullptr);
}

void CRoomView::CheckPreviewDue()
{
    // Nothing happens until the watch reports the click due. The preview event then goes through
    // SendEvent, so it reaches the shown files in either face.
    if (!m_watch.TakeDue(timeGetTime()))
        return;
    DisplayEvent show = DisplayEvent::DisplayEventCode(kFileCommandShowInPreview);
    SendEvent(show);
}

BOOL CRoomView::PreTranslateMessage(MSG* message)
{
    // The high bit of GetKeyState is set while Shift is down. Shift+F10 then opens the menu 5
    // pixels inside the client's top-left corner, and the key goes no further.
    if (message->message == WM_KEYDOWN && message->wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000) != 0) {
        CRect client;
        GetClientRect(&client);
        CPoint corner(client.left + 5, client.top + 5);
        ClientToScreen(&corner);
        OnContextMenu(this, corner);
        return TRUE;
    }
    return CDisplayPaneView::PreTranslateMessage(message);
}

// ---- mouse ----

void CRoomView::OnLButtonDown(UINT flags, CPoint point)
{
    WatchClick();
    // Room elements live in scrolled logical coordinates, so the client point is converted first.
    const CPoint at = Logical(point);
    List().OnLButtonDown(flags, at.x, at.y);
    ArmDragAt(at);
    // Help counts a file as picked when any element answers after the press.
    if (List().CountAnswering() > 0)
        TheHelp().SetPicked(true);
    // The dead-link warning comes after the press, so the element is already picked when the
    // message box appears.
    if (auto* element = dynamic_cast<CFileDisplayElement*>(List().HitTest(flags, at.x, at.y)); element && element->IsDeadLink())
        Warn(kDeadLinkText);
}

void CRoomView::OnLButtonUp(UINT flags, CPoint point)
{
    DisarmDrag();
    m_watch.Release();
    List().OnLUpClick(flags, point.x, point.y);
    Notify(kHintClipboards, nullptr);
}

void CRoomView::OnLButtonDblClk(UINT flags, CPoint point)
{
    Default();
    ViewerHost().ShowBlank();
    Notify(kHintRefreshAfterOperation, nullptr);
    const CPoint at = Logical(point);
    if (CDisplayElement* element = List().HitTest(flags, at.x, at.y)) {
        DisplayEvent open(kDisplayOpen);
        element->OnEvent(open);
    }
    if (List().CountAnswering() > 0)
        TheHelp().SetPicked(true);
}

void CRoomView::OnRButtonDown(UINT flags, CPoint point)
{
    // A right press picks files the same way a left press does, so the menu acts on what is under
    // the pointer. No preview watch is started for it.
    Default();
    const CPoint at = Logical(point);
    List().OnLButtonDown(flags, at.x, at.y);
    ArmDragAt(at);
    if (List().CountAnswering() > 0)
        TheHelp().SetPicked(true);
}

void CRoomView::OnRButtonUp(UINT flags, CPoint point)
{
    DisarmDrag();
    PickForMenuAt(flags, point);
    Default();
    Notify(kHintClipboards, nullptr);
}

void CRoomView::PointerHelp(CFileElement* file, bool deadLink)
{
    COVHelp& help = TheHelp();
    if (file != nullptr) {
        // several is true when more than one file is selected. It decides both how the file is
        // described and the selection count shown by help.
        const bool several = SelectedCount() > 1;
        help.SetFile(file, several);
        help.SetSelectionCount(several);
    }
    help.SetControl(file == nullptr ? kHelpOverFloor : (deadLink ? kHelpOverDeadLink : kHelpOverFile));
    help.Update();
}

void CRoomView::OnMouseMove(UINT flags, CPoint point)
{
    // Help follows the pointer on every move. The drag part below runs only once TakeArmedDrag
    // hands over an armed drag.
    Default();
    const CPoint at = Logical(point);
    auto* element = dynamic_cast<CFileDisplayElement*>(List().HitTest(flags, at.x, at.y));
    PointerHelp(element != nullptr ? element->GetFileElement() : nullptr, element != nullptr && element->IsDeadLink());
    if (!TakeArmedDrag(flags))
        return;
    COVHelp& help = TheHelp();
    help.SetControl(kHelpDragging);
    help.Update();
    // The dragging topic is saved as the current one.
    help.m_savedTopic = help.m_currentTopic;
    if (List().OnMouseMove() != 0)
        Invalidate();
}

void CRoomView::OnContextMenu(CWnd*, CPoint point)
{
    CMenu menu;
    if (!menu.LoadMenu(kFilePaneMenu))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr)
        return;
    CWnd* owner = this;
    // Walks up to the first window that is not a child. Its command routing then receives the
    // menu's commands.
    while ((owner->GetStyle() & WS_CHILD) != 0 && owner->GetParent() != nullptr)
        owner = owner->GetParent();
    // The menu help reads which pane's menu is open.
    TheCommandState().currentPopup = kFilePaneMenu;
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, owner);
}

// ---- the list face ----

void CRoomView::OnFileListClick()
{
    WatchClick();
}

void CRoomView::OnFileListOpen()
{
    // In the list face, this event reaches the selected items through ListDispatch.
    DisplayEvent open(kDisplayOpen);
    SendEvent(open);
}

void CRoomView::OnFileListMouseMove(int item, bool buttonHeld)
{
    // An item of -1 means the pointer is over no item. The list face has no dead-link state, so
    // false is always passed.
    CFileElement* file = item >= 0 ? m_fileList->GetFile(item, m_root) : nullptr;
    PointerHelp(file, false);
    if (!buttonHeld)
        return;
    COVHelp& help = TheHelp();
    help.SetControl(kHelpDragging);
    help.Update();
    help.m_savedTopic = help.m_currentTopic;
    Drag();
}

void CRoomView::Drag()
{
    // A drag takes two steps on the same event. First the selection fills value; a null value
    // means there is nothing to drag.
    DisplayEvent collect(kDisplayCollectDragData);
    SendEvent(collect);
    if (collect.value == nullptr)
        return;
    collect.kind = kDisplayPerformDrag;
    // Only a move refreshes the other panes, because UpdateAllViews skips this sender.
    if (SendEvent(collect) == kDisplayAnswerMoved)
        Notify(kHintRefreshAfterOperation, nullptr);
}

int CRoomView::SelectedCount()
{
    // The room counts answering elements, and the list counts its selected items.
    if (!IsListShown())
        return List().CountAnswering();
    return static_cast<int>(m_fileList->GetSelectedCount());
}

int CRoomView::SendEvent(DisplayEvent& event)
{
    if (!IsListShown())
        return List().SendEvent(event);
    return ListDispatch(event);
}

} // namespace korrel
