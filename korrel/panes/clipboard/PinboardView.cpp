/*
 * Runs the clipboard pane. It paints a board of tiled bitmaps with a sign at the top, lists the
 * shown clipboard's entries as ClipboardDisplayElement objects, and takes dropped files through
 * its OLE drop target. Rebuild is the one place the element list is made, from the document's
 * clipboard tree and the shown kind, and every change to the entries ends there. Clicks on the
 * sign's halves switch between the copy and the move clipboard. Other mouse input, menu commands
 * and the toolbar reach the entries as display events, and mouse moves keep the help told what
 * lies under the pointer.
 */
#include "korrel/panes/clipboard/PinboardView.h"

#include "korrel/app/CommandState.h"
#include "korrel/app/ExplorerDoc.h"
#include "korrel/display/PaneFont.h"
#include "korrel/help/OVHelp.h"
#include "korrel/panes/DroppedPaths.h"
#include "korrel/panes/PaneProfile.h"
#include "korrel/panes/clipboard/ClipboardDisplayElement.h"
#include "korrel/panes/clipboard/ClipboardEntries.h"
#include "korrel/panes/clipboard/ClipboardRules.h"
#include "korrel/dialogs/DrivePropertiesDialog.h"
#include "korrel/dialogs/FilePropertiesDialog.h"
#include "korrel/toolbar/ZyToolBar.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/host/ClipboardFormats.h"
#include "fslib/preview/PreviewBindings.h"
#include "fslib/scan/ProtectedFolders.h"
#include "fslib/tree/FileElement.h"

#include "platform/display/Events.h"
#include "platform/display/VirtualKeys.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Messages.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "platform/ui/afx/AfxExt.h"
#include "platform/win32/Files.h"
#include "platform/win32/Time.h"

#include <algorithm>
#include <cstdio>

namespace korrel {

namespace {

// These equal kCmdOpen to kCmdProperties and the kCmdToolbar ids of PaneCommands.h.
constexpr UINT kBoardOpen = 32796;
constexpr UINT kBoardDelete = 32797;
constexpr UINT kBoardRename = 32798;
constexpr UINT kBoardProperties = 32799;
constexpr UINT kBoardSendToMove = 32830;
constexpr UINT kBoardSendToCopy = 32831;
constexpr UINT kBoardShowCopy = 32832;
constexpr UINT kBoardShowMove = 32833;
constexpr UINT kBoardToolbarDelete = 40995;
constexpr UINT kBoardToolbarRename = 40996;
constexpr UINT kBoardToolbarProperties = 40997;
constexpr UINT kBoardMenu = 113;
// The click watch's timer is set at every left click and killed once the watch is idle again.
constexpr UINT kBoardTimer = 4;
constexpr UINT kBoardTimerMilliseconds = 20;
constexpr COLORREF kBoardColour = RGB(0xD6, 0xD6, 0xD6);
constexpr int kBoardMargin = 10;
// The scroll extent is 60 wide and reaches 40 below the lowest entry.
constexpr int kBoardExtentWidth = 60;
constexpr int kBoardExtentBelow = 40;
constexpr LONG kBoardHelpEntry = -201;
constexpr LONG kBoardHelpDeadEntry = -218;
constexpr LONG kBoardHelpDragging = -211;
constexpr const char* kBoardDeadLinkText = "The file this link refers to can no longer be found.";

// The board's pieces, in the order of their bitmap ids.
constexpr std::array<UINT, 12> kBoardPieceIds { 170, 171, 172, 173, 174, 175, 176, 177, 179, 180, 181, 182 };
// Indexes into m_pieces follow kBoardPieceIds: kLeftTile is index 8 and loads bitmap 179, since
// 178 is not in the list.
enum BoardPiece : std::size_t {
    kBottomTile,
    kBottomLeft,
    kBottomRight,
    kRightPen,
    kTopPen,
    kTopTile,
    kTopLeft,
    kTopRight,
    kLeftTile,
    kRightTile,
    kCopySign,
    kMoveSign,
};

// The block that DroppedPaths may return beside the paths is freed here; only the paths are kept.
std::vector<CString> BoardDroppedPaths(COleDataObject& data)
{
    HGLOBAL block = nullptr;
    std::vector<CString> paths = DroppedPaths(data, block);
    if (block != nullptr)
        ::GlobalFree(block);
    return paths;
}

// No document, or a toolbar of another class, gives null, and the toolbar handlers then act
// without checking the button's image.
ZyToolBar* BoardToolBar(CExplorerDoc* document)
{
    return document != nullptr ? dynamic_cast<ZyToolBar*>(document->m_toolBar) : nullptr;
}

} // namespace

DROPEFFECT PinboardDropTarget::OnDragEnter(CWnd*, COleDataObject* data, DWORD keys, CPoint)
{
    // A drag started by this pane itself is refused, as is data that offers no file list.
    if (m_pane.IsDragging() || data == nullptr || !OffersDroppedFiles(*data))
        return DROPEFFECT_NONE;
    if (!m_pane.CanPin(BoardDroppedPaths(*data)))
        return DROPEFFECT_NONE;
    // Ctrl asks for a copy; otherwise the effect offered is a move.
    return (keys & display::MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DROPEFFECT PinboardDropTarget::OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint)
{
    COVHelp& help = TheHelp();
    const LONG topic = help.m_currentTopic;
    // The help's control id depends on which hundred the current topic falls in, and the move or
    // copy variant follows the shown clipboard.
    if (topic >= 300 && topic < 400)
        help.SetControl(-311);
    else if (topic >= 400 && topic < 500)
        help.SetControl(m_pane.ShowsMoveClipboard() ? -412 : -411);
    else if (topic >= 500 && topic < 600)
        help.SetControl(m_pane.ShowsMoveClipboard() ? -512 : -511);
    // The help says what a release here does, not what the last pane over which it passed said.
    const bool pins = !m_pane.IsDragging() && data != nullptr && OffersDroppedFiles(*data) && m_pane.CanPin(BoardDroppedPaths(*data));
    help.SetDropVerdict(pins ? 1 : -1);
    help.Update();
    // Unlike OnDragEnter, this does not read the keys: a drag that can be pinned always shows a
    // copy.
    return pins ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

BOOL PinboardDropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint point)
{
    if (data == nullptr || m_pane.IsDragging())
        return FALSE;
    m_pane.PinDropped(BoardDroppedPaths(*data), point);
    // FALSE is returned even when paths were pinned; pinning never moves the files themselves.
    return FALSE;
}

IMPLEMENT_DYNCREATE(CPinboardView, CDisplayPaneView)

BEGIN_MESSAGE_MAP(CPinboardView, CDisplayPaneView)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_CONTEXTMENU()
ON_WM_TIMER()
ON_COMMAND(kBoardOpen, OnOpen)
ON_UPDATE_COMMAND_UI(kBoardOpen, OnUpdateSelected)
ON_COMMAND(kBoardDelete, OnDelete)
ON_UPDATE_COMMAND_UI(kBoardDelete, OnUpdateSelected)
ON_COMMAND(kBoardToolbarDelete, OnToolbarDelete)
ON_UPDATE_COMMAND_UI(kBoardToolbarDelete, OnUpdateToolbarDelete)
ON_COMMAND(kBoardRename, OnRename)
ON_UPDATE_COMMAND_UI(kBoardRename, OnUpdateRename)
ON_COMMAND(kBoardToolbarRename, OnRename)
ON_UPDATE_COMMAND_UI(kBoardToolbarRename, OnUpdateRename)
ON_COMMAND(kBoardProperties, OnProperties)
ON_UPDATE_COMMAND_UI(kBoardProperties, OnUpdateSelected)
ON_COMMAND(kBoardToolbarProperties, OnToolbarProperties)
ON_UPDATE_COMMAND_UI(kBoardToolbarProperties, OnUpdateToolbarProperties)
ON_COMMAND(kBoardShowCopy, OnShowCopy)
ON_UPDATE_COMMAND_UI(kBoardShowCopy, OnUpdateShowCopy)
ON_COMMAND(kBoardShowMove, OnShowMove)
ON_UPDATE_COMMAND_UI(kBoardShowMove, OnUpdateShowMove)
ON_COMMAND(kBoardSendToCopy, OnSendToCopy)
ON_UPDATE_COMMAND_UI(kBoardSendToCopy, OnUpdateSendToCopy)
ON_COMMAND(kBoardSendToMove, OnSendToMove)
ON_UPDATE_COMMAND_UI(kBoardSendToMove, OnUpdateSendToMove)
END_MESSAGE_MAP()

CPinboardView::CPinboardView()
    : CDisplayPaneView(kClipboardSection)
    , m_dropTarget(*this)
{
}

CPinboardView::~CPinboardView()
{
    // The elements point back at this pane, so they go before the view does.
    List().RemoveAll();
}

void CPinboardView::LoadBoard()
{
    if (m_boardLoaded)
        return;
    // The flag is set before loading, so a bitmap that fails is not tried again and its piece
    // stays empty.
    m_boardLoaded = true;
    for (std::size_t i = 0; i < kBoardPieceIds.size(); ++i)
        if (HBITMAP bitmap = ::LoadBitmap(nullptr, MAKEINTRESOURCEA(WORD(kBoardPieceIds[i]))))
            m_pieces[i].Attach(bitmap);
}

int CPinboardView::ShownKind() const
{
    return m_moveShown ? kKindMoveClip : kKindCopyClip;
}

void CPinboardView::ShowClipboard(bool move)
{
    m_moveShown = move;
    Rebuild();
}

void CPinboardView::Rebuild()
{
    List().RemoveAll();
    CExplorerDoc* document = GetExplorerDoc();
    if (document != nullptr) {
        FileSystemRoot& clipboards = document->Clipboards();
        // Entries stack down from y 82 by their height; at 34 each, the first three stand at 82,
        // 116 and 150.
        int y = kClipboardFirstEntryY;
        const int kind = ShownKind();
        for (POSITION at = clipboards.GetHeadPosition(); at != nullptr;) {
            CFileElement* entry = clipboards.GetNext(at);
            if (entry->GetKind() != kind)
                continue;
            auto element = std::make_unique<ClipboardDisplayElement>(this, kClipboardEntryX, y, *entry);
            y += element->GetHeight();
            List().AddElement(std::move(element));
        }
    }
    // The extent is the lowest entry's bottom plus 40: three entries end at 184, giving 224, and
    // with none it is 40.
    int bottom = 0;
    for (CDisplayElement* element : List().Elements())
        bottom = std::max(bottom, element->GetTop() + element->GetHeight());
    // Before the window exists only the list is built; OnInitialUpdate calls this again once it
    // does.
    if (GetSafeHwnd() != nullptr) {
        SetScrollSizes(MM_TEXT, CSize(kBoardExtentWidth, bottom + kBoardExtentBelow));
        Invalidate(TRUE);
    }
}

void CPinboardView::ShowInPreview(CFileElement& entry)
{
    if (CExplorerDoc* document = GetExplorerDoc()) {
        ExplorerHint hint(entry);
        // Every view but this one receives the entry as the selected item.
        document->UpdateAllViews(this, kHintItemSelected, &hint);
    }
}

bool CPinboardView::CanPin(const std::vector<CString>& paths)
{
    CExplorerDoc* document = GetExplorerDoc();
    if (document == nullptr)
        return false;
    FileSystemRoot& clipboards = document->Clipboards();
    const bool anyNew
        = std::any_of(paths.begin(), paths.end(), [&](const CString& path) { return IsOffClipboards(clipboards, path); });
    // No document or no paths means no drop; otherwise the shown clipboard needs room, and at
    // least one path must be on neither clipboard.
    return CanPinDrop(!paths.empty(), CountClipboardEntries(clipboards, ShownKind()), anyNew);
}

int CPinboardView::PinDropped(const std::vector<CString>& paths, CPoint client)
{
    CExplorerDoc* document = GetExplorerDoc();
    if (document == nullptr)
        return 0;
    FileSystemRoot& clipboards = document->Clipboards();
    // Drop points arrive in client coordinates while entry rects are logical, so the scroll
    // position is added first.
    const CPoint at = ClientToLogical(client);
    const auto pin = [&](const CString& path) {
        if (!IsOffClipboards(clipboards, path))
            return PinResult::kSkipped;
        const DWORD attributes = GetFileAttributes(path);
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            // An existing folder is checked itself, and then any existing path whose parent folder
            // exists is checked too; either refusal ends the whole drop.
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                && CheckProtectedPath(path, &document->Drives(), 1) != 0)
                return PinResult::kRefused;
            const int slash = path.ReverseFind('\\');
            if (slash > 0 && GetFileAttributes(path.Left(slash)) != INVALID_FILE_ATTRIBUTES
                && CheckProtectedPath(path, &document->Drives(), 1) != 0)
                return PinResult::kRefused;
        }
        // In front of the entry at the drop point's height, else at the end.
        std::vector<RECT> rects;
        // The rects are gathered again for each path, since each pin that succeeds rebuilds the
        // list and shifts the entries below it down.
        for (CDisplayElement* element : List().Elements())
            rects.push_back(element->m_rect);
        const int index = ClipboardInsertionIndex(rects, POINT { at.x, at.y });
        LONG before = -1;
        if (index >= 0) {
            DisplayEvent give(kDisplayGiveFileElement);
            if (List().Elements()[static_cast<std::size_t>(index)]->OnEvent(give) == 1 && give.FileElement() != nullptr)
                before = give.FileElement()->GetKey();
        }
        bool added = false;
        // The refusal codes are not read: a path that was not added counts as skipped, and the
        // drop goes on.
        PinToClipboard(clipboards, path, ShownKind(), before, added);
        if (added)
            Rebuild();
        return added ? PinResult::kAdded : PinResult::kSkipped;
    };
    const ClipboardDropOutcome outcome = DropOntoClipboard(CountClipboardEntries(clipboards, ShownKind()), paths, pin);
    // Only a drop cut off by capacity is reported, with how many paths made it.
    if (outcome.full)
        AfxMessageBox(ClipboardFullText(outcome).c_str(), MB_OK);
    return outcome.added;
}

void CPinboardView::OnInitialUpdate()
{
    LoadBoard();
    // The extent stays zero until Rebuild measures the entries.
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    if (!m_dropTarget.Register(this))
        MessageBoxA(m_hWnd, "Ole Register Drop Target Failed", "", MB_OK);
    Rebuild();
    // The base runs last, once the drop target and the entries exist.
    CDisplayPaneView::OnInitialUpdate();
}

void CPinboardView::OnUpdate(CView*, LPARAM hint, CObject*)
{
    // Only the clipboards hint rebuilds; every other hint leaves the board as it is.
    if (hint == kHintClipboards)
        Rebuild();
}

void CPinboardView::PaintBoard(CDC& dc)
{
    LoadBoard();
    auto width = [this](BoardPiece piece) { return m_pieces[piece].GetWidth(); };
    auto height = [this](BoardPiece piece) { return m_pieces[piece].GetHeight(); };
    CRect client;
    GetClientRect(&client);
    // The board leaves 10 pixels free at the right. Its height is the window's or the scroll
    // extent's, whichever is larger, so the frame reaches the lowest entry.
    const int boardWidth = client.Width() - kBoardMargin;
    const int boardHeight = std::max<int>(client.Height(), GetTotalSize().cy);
    const int bottomY = boardHeight - height(kBottomLeft);

    m_pieces[kTopLeft].Draw(&dc, 0, 0);
    // Every tile loop steps by at least 1, so a piece with zero width or height cannot stall the
    // paint.
    for (int y = height(kTopRight); y < bottomY; y += std::max(1, height(kLeftTile)))
        m_pieces[kLeftTile].Draw(&dc, 0, y);

    // The sign rect is worked out at each paint and kept for the mouse handlers, so their hits use
    // the layout last drawn.
    m_sign = ClipboardSignRect(client.Width(), { width(kTopLeft), height(kTopLeft) }, { width(kTopTile), height(kTopTile) },
        height(kMoveSign));
    dc.FillSolidRect(&m_sign, kBoardColour);
    m_pieces[m_moveShown ? kMoveSign : kCopySign].Draw(&dc, m_sign.left, m_sign.top);

    int x = width(kTopLeft);
    // Top tiles run while the right corner still fits inside the board. The corner goes where the
    // next tile would have gone, and the right column uses the same x.
    for (; x + width(kTopRight) < boardWidth; x += std::max(1, width(kTopTile)))
        m_pieces[kTopTile].Draw(&dc, x, 0);
    const int rightX = x;
    m_pieces[kTopRight].Draw(&dc, rightX, 0);
    m_pieces[kTopPen].Draw(&dc, width(kLeftTile), 4);

    for (int y = height(kTopRight); y < bottomY; y += std::max(1, height(kRightTile)))
        m_pieces[kRightTile].Draw(&dc, rightX, y);
    m_pieces[kRightPen].Draw(&dc, rightX + 20, height(kTopRight) + 5);

    m_pieces[kBottomLeft].Draw(&dc, 0, bottomY);
    x = width(kBottomLeft);
    for (; x + width(kBottomRight) < boardWidth; x += std::max(1, width(kBottomTile)))
        m_pieces[kBottomTile].Draw(&dc, x, bottomY);
    const int bottomRightX = x;
    m_pieces[kBottomRight].Draw(&dc, bottomRightX, bottomY);

    // The paper fill covers the area the pieces frame, from below the sign down to the bottom row.
    const RECT paper { width(kTopLeft), m_sign.bottom, bottomRightX, bottomY };
    dc.FillSolidRect(&paper, kBoardColour);

    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    CFont* previous = SelectPaneFont(dc);
    const CPoint scroll = GetScrollPosition();
    // Entries are drawn against a clip shifted by the scroll position and bounded by the right
    // corner and the bottom row.
    List().Broadcast(&dc, RECT { scroll.x, scroll.y, scroll.x + bottomRightX, scroll.y + bottomY });
    if (previous != nullptr)
        dc.SelectObject(previous);
}

void CPinboardView::OnDraw(CDC* dc)
{
    if (dc != nullptr)
        PaintBoard(*dc);
}

BOOL CPinboardView::PreTranslateMessage(MSG* msg)
{
    // Shift+F10 opens the menu from the keyboard at (5, 5) in the pane; both key messages are
    // caught, since F10 arrives as a system key.
    if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && msg->wParam == VK_F10
        && (GetKeyState(VK_SHIFT) & 0x8000) != 0) {
        CPoint corner(5, 5);
        ClientToScreen(&corner);
        ShowContextMenu(corner);
        return TRUE;
    }
    return CDisplayPaneView::PreTranslateMessage(msg);
}

void CPinboardView::ShowContextMenu(CPoint screen)
{
    CMenu menu;
    if (!menu.LoadMenu(kBoardMenu))
        return;
    // The menu help reads which pane's menu is open.
    TheCommandState().currentPopup = kBoardMenu;
    // The menu's commands are sent to the main window.
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, AfxGetMainWnd());
}

void CPinboardView::OnContextMenu(CWnd*, CPoint point)
{
    ShowContextMenu(point);
}

void CPinboardView::TellHelpPicked()
{
    // This only ever sets the pick; delete and the toolbar update clear it.
    if (SelectedCount() > 0)
        TheHelp().SetPicked(true);
}

int CPinboardView::SelectedCount()
{
    return List().CountAnswering();
}

void CPinboardView::OnLButtonDown(UINT flags, CPoint point)
{
    // The click watch starts before the sign check, so a click on the sign starts its timer too.
    WatchClick();
    const CPoint at = ClientToLogical(point);
    const SignHalf half = SignHalfAt(m_sign, POINT { at.x, at.y }, m_pieces[kMoveSign].GetWidth());
    // A click on the active part of the sign switches clipboards and selects nothing.
    if (half != SignHalf::kNone) {
        ShowClipboard(half == SignHalf::kMove);
        return;
    }
    CDisplayPaneView::OnLButtonDown(flags, point);
    List().OnLButtonDown(flags, at.x, at.y);
    // A drag is armed at the logical point, and OnMouseMove takes it once the mouse moves with the
    // left button down.
    ArmDragAt(at);
    TellHelpPicked();
    // A click on a dead entry warns at once, after the entry has been selected.
    if (auto* element = dynamic_cast<ClipboardDisplayElement*>(List().HitTest(flags, at.x, at.y));
        element != nullptr && element->IsDeadLink())
        MessageBoxA(m_hWnd, kBoardDeadLinkText, "", MB_OK | MB_ICONWARNING);
}

void CPinboardView::OnLButtonUp(UINT flags, CPoint point)
{
    DisarmDrag();
    CDisplayPaneView::OnLButtonUp(flags, point);
    m_clickWatch.Release();
    List().OnLUpClick(flags, point.x, point.y);
    if (CExplorerDoc* document = GetExplorerDoc())
        document->UpdateAllViews(this, kHintRefreshAfterOperation, nullptr);
    ViewerHost().ShowBlank();
}

void CPinboardView::OnLButtonDblClk(UINT flags, CPoint point)
{
    CDisplayPaneView::OnLButtonDblClk(flags, point);
    ViewerHost().ShowBlank();
    const CPoint at = ClientToLogical(point);
    if (CDisplayElement* element = List().HitTest(flags, at.x, at.y)) {
        DisplayEvent open(kDisplayOpen);
        // Opening a dead entry shows its warning instead.
        element->OnEvent(open);
    }
    TellHelpPicked();
}

void CPinboardView::OnRButtonDown(UINT flags, CPoint point)
{
    CDisplayPaneView::OnRButtonDown(flags, point);
    const CPoint at = ClientToLogical(point);
    // The right button selects through the left-button path, so the menu then acts on the clicked
    // entry.
    List().OnLButtonDown(flags, at.x, at.y);
    TellHelpPicked();
}

void CPinboardView::OnRButtonUp(UINT flags, CPoint point)
{
    PickForMenuAt(flags, point);
    CDisplayPaneView::OnRButtonUp(flags, point);
}

void CPinboardView::OnMouseMove(UINT flags, CPoint point)
{
    CDisplayPaneView::OnMouseMove(flags, point);
    COVHelp& help = TheHelp();
    const CPoint at = ClientToLogical(point);
    // Entries are dragged out with the left button only.
    if (TakeArmedDrag(flags & display::MK_LBUTTON)) {
        help.SetControl(kBoardHelpDragging);
        help.m_savedTopic = help.m_currentTopic;
        // While the drag runs IsDragging is true, so the pane's own drop target refuses these
        // entries.
        m_dragging = true;
        const int moved = List().OnMouseMove();
        m_dragging = false;
        // A nonzero answer means the drag changed something: the views refresh and the list is
        // rebuilt.
        if (moved != 0) {
            Invalidate(TRUE);
            if (CExplorerDoc* document = GetExplorerDoc())
                document->UpdateAllViews(this, kHintRefreshAfterOperation, nullptr);
            Rebuild();
        }
        help.Update();
        return;
    }
    if (auto* element = dynamic_cast<ClipboardDisplayElement*>(List().HitTest(flags, at.x, at.y))) {
        CFileElement* entry = element->GetFileElement();
        CExplorerDoc* document = GetExplorerDoc();
        CFileElement* file = nullptr;
        // The file part of the help is set only when the entry's path is found in the drives tree.
        if (entry != nullptr && document != nullptr && document->Drives().FindPath(entry->GetPath(), file) == 0)
            help.SetFile(file, SelectedCount() > 1);
        help.SetClipboardEntry(entry, m_moveShown);
        help.SetControl(element->IsDeadLink() ? kBoardHelpDeadEntry : kBoardHelpEntry);
    } else {
        // Over the active sign the help drops its entry but keeps the shown clipboard.
        if (SignHalfAt(m_sign, POINT { at.x, at.y }, m_pieces[kMoveSign].GetWidth()) != SignHalf::kNone)
            help.SetClipboardEntry(nullptr, m_moveShown);
        help.SetControl(SignHelpControlAt(m_sign, POINT { at.x, at.y }, m_pieces[kMoveSign].GetWidth()));
    }
    help.Update();
}

void CPinboardView::OnTimer(UINT_PTR id)
{
    if (id != kBoardTimer) {
        CDisplayPaneView::OnTimer(id);
        return;
    }
    // When the watch is due, code 3 goes to the elements, and each selected one passes its entry
    // to ShowInPreview.
    if (m_clickWatch.TakeDue(timeGetTime())) {
        DisplayEvent show = DisplayEvent::DisplayEventCode(3);
        List().SendEvent(show);
    }
    // Nothing to watch until the next click: a waiting explorer is not woken every 20 ms.
    if (m_clickWatch.GetState() == ClickHoldWatch::State::Idle)
        KillTimer(kBoardTimer);
}

void CPinboardView::WatchClick()
{
    m_clickWatch.Press(timeGetTime());
    SetTimer(kBoardTimer, kBoardTimerMilliseconds, nullptr);
}

void CPinboardView::OnOpen()
{
    ViewerHost().ShowBlank();
    DisplayEvent open(kDisplayOpen);
    List().SendEvent(open);
}

void CPinboardView::OnDelete()
{
    DisplayEvent remove(kDisplayDelete);
    // A nonzero answer means an entry was taken off after its question was answered yes.
    if (List().SendEvent(remove) != 0) {
        ViewerHost().ShowBlank();
        Rebuild();
        TheHelp().SetPicked(false);
    }
    if (CExplorerDoc* document = GetExplorerDoc())
        document->UpdateAllViews(this, kHintRefreshAfterOperation, nullptr);
}

void CPinboardView::OnToolbarDelete()
{
    ZyToolBar* bar = BoardToolBar(GetExplorerDoc());
    // The toolbar button stays enabled; its image state, set in the update handler, decides
    // whether it acts.
    if (bar == nullptr || bar->ImageState(kImageDelete))
        OnDelete();
}

void CPinboardView::OnUpdateToolbarDelete(CCmdUI* ui)
{
    ui->Enable(TRUE);
    const int selected = SelectedCount();
    if (ZyToolBar* bar = BoardToolBar(GetExplorerDoc()))
        bar->SetImageState(kImageDelete, selected > 0);
    if (selected == 0)
        TheHelp().SetPicked(false);
    CExplorerDoc* document = GetExplorerDoc();
    if (auto* status = document != nullptr ? dynamic_cast<CStatusBar*>(document->m_statusBar) : nullptr) {
        char text[48];
        // 48 bytes hold the fixed text together with any int.
        std::snprintf(text, sizeof text, "%d Object(s) selected", selected);
        status->SetPaneText(0, text);
    }
}

void CPinboardView::OnRename()
{
    // Renaming here only sends the refresh hint.
    if (CExplorerDoc* document = GetExplorerDoc())
        document->UpdateAllViews(this, kHintRefreshAfterOperation, nullptr);
}

void CPinboardView::OnUpdateRename(CCmdUI* ui)
{
    ui->Enable(SelectedCount() == 1);
}

void CPinboardView::OnProperties()
{
    ULONGLONG total = 0;
    int several = 0;
    // GetSelection gives one selected element, the selection's total size and whether more than
    // one element is selected.
    CDisplayElement* last = List().GetSelection(total, several);
    CFileElement* entry = last != nullptr ? last->GetFileElement() : nullptr;
    CExplorerDoc* document = GetExplorerDoc();
    if (entry == nullptr || document == nullptr)
        return;
    CFileElement* shown = entry;
    CFileElement* found = nullptr;
    // The drives tree's element is preferred, expanded first when it is a folder; otherwise the
    // clipboard entry itself is shown.
    if (document->Drives().FindPath(entry->GetPath(), found) == 0 && found != nullptr) {
        if (found->IsDirectory())
            found->ExpandChildren();
        shown = found;
    }
    // A single drive, or an element with no parent, gets the drive dialog; anything else gets the
    // file dialog with the total.
    if (!several && (shown->GetKind() == kKindDrive || shown->GetParent() == nullptr)) {
        DrivePropertiesDialog dialog(this, *shown);
        dialog.DoModal();
    } else {
        FilePropertiesDialog dialog(this, *shown, several ? TRUE : FALSE, total);
        dialog.DoModal();
    }
}

void CPinboardView::OnToolbarProperties()
{
    ZyToolBar* bar = BoardToolBar(GetExplorerDoc());
    if (bar == nullptr || bar->ImageState(kImageProperties))
        OnProperties();
}

void CPinboardView::OnUpdateToolbarProperties(CCmdUI* ui)
{
    ui->Enable(TRUE);
    if (ZyToolBar* bar = BoardToolBar(GetExplorerDoc()))
        bar->SetImageState(kImageProperties, SelectedCount() == 1);
}

void CPinboardView::OnUpdateSelected(CCmdUI* ui)
{
    ui->Enable(SelectedCount() > 0);
}

void CPinboardView::OnShowCopy()
{
    ShowClipboard(false);
}

void CPinboardView::OnShowMove()
{
    ShowClipboard(true);
}

void CPinboardView::OnUpdateShowCopy(CCmdUI* ui)
{
    // Each show command is enabled only while the other clipboard is shown.
    ui->Enable(m_moveShown);
}

void CPinboardView::OnUpdateShowMove(CCmdUI* ui)
{
    ui->Enable(!m_moveShown);
}

void CPinboardView::OnSendToCopy()
{
    // Code 4 reaches DoCommand's send to the copy clipboard, and any element that reports a change
    // rebuilds the list.
    DisplayEvent send = DisplayEvent::DisplayEventCode(4);
    if (List().SendEvent(send) != 0)
        Rebuild();
}

void CPinboardView::OnSendToMove()
{
    DisplayEvent send = DisplayEvent::DisplayEventCode(2);
    if (List().SendEvent(send) != 0)
        Rebuild();
}

void CPinboardView::OnUpdateSendToCopy(CCmdUI* ui)
{
    CExplorerDoc* document = GetExplorerDoc();
    // With the move clipboard shown, 2 selected and 9 on the copy clipboard, the total of 11
    // exceeds 10, so the command is disabled.
    ui->Enable(m_moveShown && document != nullptr
        && CanSendToOtherClipboard(SelectedCount(), CountClipboardEntries(document->Clipboards(), kKindCopyClip)));
}

void CPinboardView::OnUpdateSendToMove(CCmdUI* ui)
{
    CExplorerDoc* document = GetExplorerDoc();
    ui->Enable(!m_moveShown && document != nullptr
        && CanSendToOtherClipboard(SelectedCount(), CountClipboardEntries(document->Clipboards(), kKindMoveClip)));
}

} // namespace korrel
