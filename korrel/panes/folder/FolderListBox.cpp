/*
 * Shows a drive's folders as an owner-drawn outline in a list box and handles the mouse, keys and
 * OLE drops on its rows. FolderOutline (m_outline) owns the row logic: Fill, RefreshTree,
 * ToggleExpand and RemoveDeadItems change the rows through it and then call Relayout, which in the
 * graphic style moves the window down so short outlines stand at the pane's bottom. DrawItem
 * paints each row and stores the box and text rectangles on its FolderItem; the mouse handlers
 * later hit-test those. A picked row goes through PickRow, which updates the shared help object
 * and hints the other views. CorridorDropTarget turns drags over rows into help regions, drop
 * effects and DropOnFolder calls.
 */
#include "korrel/panes/folder/FolderListBox.h"

#include "korrel/display/ShownName.h"

#include "korrel/panes/DroppedPaths.h"

#include "korrel/app/ExplorerDoc.h"
#include "korrel/app/ExplorerHint.h"
#include "korrel/help/OVHelp.h"
#include "korrel/panes/DropFiles.h"
#include "korrel/panes/folder/FolderRowGeometry.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/drawing/ResourceBitmap.h"
#include "fslib/host/ClipboardFormats.h"
#include "fslib/host/HostServices.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"

#include "platform/display/Events.h"
#include "platform/gdi/Images.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "platform/win32/Files.h"

#include <algorithm>
#include <vector>

namespace korrel {

namespace {

// Pictures of the outline (bitmap resources).
constexpr UINT kFolderClosedPicture = 138;
constexpr UINT kPlusBoxPicture = 143;
constexpr UINT kMinusBoxPicture = 144;
constexpr UINT kFolderGreyClosedPicture = 226;
constexpr UINT kFolderGreyOpenPicture = 227;
constexpr UINT kFolderOpenPicture = 224;
constexpr UINT kOutlineWallpaper = 159;
constexpr int kOutlineWallpaperWidth = 64;
constexpr int kOutlineWallpaperHeight = 72;

constexpr COLORREF kDropHighlightText = 0x0020FF;
constexpr COLORREF kSelectedFolderText = 0xFF8000;
constexpr COLORREF kConnectorGrey = 0x808080;
constexpr int kOpenedIconWidth = 16;
constexpr int kOpenedIconHeight = FolderOutline::kRowHeight;

// Help regions of the outline, and the regions a drag over a row leads the help to, by the
// range of the topic saved when the drag began.
constexpr LONG kHelpOutsideRows = -500;
constexpr LONG kHelpOnRow = -501;
constexpr LONG kHelpOnBox = -509;
constexpr LONG kHelpDraggingRow = -510;

// A drag over a row of this kind, while the saved help topic lies in [firstTopic, firstTopic +
// 100), sends the help to this region.
struct DragHelpRegion {
    int kind;
    LONG firstTopic;
    LONG region;
};
// For each kind the four topic ranges (200-299, 400-499, 500-599, 700-799) do not overlap, so at
// most one entry matches a drag; a topic outside them leaves the help region unchanged.
constexpr DragHelpRegion kFolderDragRegions[] = {
    { kKindVirtual, 200, -215 },
    { kKindVirtual, 400, -416 },
    { kKindVirtual, 500, -516 },
    { kKindVirtual, 700, -712 },
    // A drive's own row is the top folder of that drive: a release there puts the item in it.
    { kKindDrive, 200, -214 },
    { kKindDrive, 400, -415 },
    { kKindDrive, 500, -515 },
    { kKindDrive, 700, -711 },
    { kKindFile, 200, -214 },
    { kKindFile, 400, -415 },
    { kKindFile, 500, -515 },
    { kKindFile, 700, -711 },
};

// The id is narrowed to WORD because MAKEINTRESOURCE takes a 16-bit resource number; the loaded
// handle is attached, so the CBitmap owns it.
void LoadOutlinePicture(CBitmap& bitmap, UINT id)
{
    bitmap.Attach(::LoadBitmapA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(id))));
}

// Any path whose attributes cannot be read counts as absent.
bool ExistsOnDisk(const CString& path)
{
    return ::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

// A virtual or categorised entry whose real item is gone shows grey.
bool StandsForMissingItem(CFileElement& element)
{
    // Only virtual and categorised entries refer to another item; every other kind always draws in
    // normal colours.
    const int kind = element.GetKind();
    if (kind != kKindVirtual && kind != kKindCategorised)
        return false;
    FileSystemRoot* root = element.GetRoot();
    // The entry's referred key is looked up in the same root; no root, no entry or a null entry
    // means the referred item is gone.
    const auto key = static_cast<LONG>(element.Command(fslib::Cmd::GetReferredKey, 0, 0));
    CFileElement* target = nullptr;
    if (root == nullptr || !root->Lookup(key, target) || target == nullptr)
        return true;
    // An entry that refers to another virtual or categorised entry is not followed further and
    // shows normal.
    if (target->GetKind() == kKindVirtual || target->GetKind() == kKindCategorised)
        return false;
    // Only a real referred item is checked on disk.
    return !ExistsOnDisk(target->GetPath());
}

} // namespace

// The double-click notification is reflected back to this control, which needs LBS_NOTIFY in
// Create.
BEGIN_MESSAGE_MAP(FolderListBox, CListBox)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_KEYDOWN()
ON_CONTROL_REFLECT(LBN_DBLCLK, OnDoubleClick)
END_MESSAGE_MAP()

FolderListBox::FolderListBox(CWnd& pane, CExplorerDoc& document)
    : m_pane(pane)
    , m_document(document)
    , m_outline(*this)
    , m_dropTarget(*this)
{
}

// The drop target is revoked before the window is destroyed, so OLE stops routing drags to this
// box.
FolderListBox::~FolderListBox()
{
    m_dropTarget.Revoke();
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

// The 10 x 10 rectangle only lets the window exist; Relayout sizes it to the pane. Owner-drawn
// fixed rows without LBS_HASSTRINGS let each row carry its FolderItem pointer.
BOOL FolderListBox::Create()
{
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_NOTIFY;
    // No sunken edge: the rows reach the pane's edges, and the building stands on its bottom.
    if (!CWnd::CreateEx(0, "ListBox", "", style, RECT { 0, 0, 10, 10 }, &m_pane, kControlId))
        return FALSE;
    LoadOutlinePicture(m_folderClosed, kFolderClosedPicture);
    LoadOutlinePicture(m_folderOpen, kFolderOpenPicture);
    LoadOutlinePicture(m_folderGreyClosed, kFolderGreyClosedPicture);
    LoadOutlinePicture(m_folderGreyOpen, kFolderGreyOpenPicture);
    for (MaskedBitmap* picture : { &m_folderClosed, &m_folderOpen, &m_folderGreyClosed, &m_folderGreyOpen })
        picture->SetTransparent(1);
    LoadOutlinePicture(m_plusBox, kPlusBoxPicture);
    LoadOutlinePicture(m_minusBox, kMinusBoxPicture);
    // CreatePointFont takes tenths of a point, so 100 gives 10-point Arial.
    m_font.CreatePointFont(100, "Arial");
    // A failed registration is only reported: the box still counts as created, but without drops.
    if (!m_dropTarget.Register(this))
        ::MessageBox(m_hWnd, "Ole Register Drop Target Failed", "", MB_OK);
    return TRUE;
}

bool FolderListBox::GraphicStyle() const
{
    return m_document.GraphicStyle();
}

int FolderListBox::Count() const
{
    // Before the window exists the count is 0, so SetTop, RowAt and Relayout can run early without
    // touching a missing list box.
    return GetSafeHwnd() != nullptr ? GetCount() : 0;
}

FolderItem* FolderListBox::At(int index) const
{
    return static_cast<FolderItem*>(GetItemDataPtr(index));
}

// Without LBS_HASSTRINGS the pointer passed as the string is stored as the row's data. From here
// the list box owns it until DeleteItem; an index at or past the end appends (-1).
void FolderListBox::Insert(int index, std::unique_ptr<FolderItem> item)
{
    // The list box keeps the row as its item's data and gives it back to DeleteItem.
    InsertString(index >= Count() ? -1 : index, reinterpret_cast<LPCSTR>(item.release()));
}

void FolderListBox::Erase(int index)
{
    DeleteString(static_cast<UINT>(index));
}

void FolderListBox::Clear()
{
    ResetContent();
}

int FolderListBox::Top() const
{
    return GetTopIndex();
}

// The index is clamped into the rows, e.g. 12 with five rows becomes 4; an empty box is left
// alone.
void FolderListBox::SetTop(int index)
{
    if (Count() > 0)
        SetTopIndex(std::clamp(index, 0, Count() - 1));
}

// The pane's height, not the box's, because in the graphic style the box may be shorter than the
// pane.
int FolderListBox::ViewHeight() const
{
    RECT client {};
    m_pane.GetClientRect(&client);
    return client.bottom - client.top;
}

void FolderListBox::MeasureItem(LPMEASUREITEMSTRUCT measure)
{
    measure->itemHeight = FolderOutline::kRowHeight;
}

void FolderListBox::DeleteItem(LPDELETEITEMSTRUCT item)
{
    // Runs for every removed row, from DeleteString and ResetContent alike, so each FolderItem is
    // freed once.
    delete reinterpret_cast<FolderItem*>(item->itemData);
}

// Returns 0 on success and 1 when the outline could not be filled. The widest name and horizontal
// extent restart at 0 because DrawItem measures the names again as it paints.
int FolderListBox::Fill(CFileElement* element)
{
    m_outline.SetGraphicStyle(GraphicStyle());
    m_widest = 0;
    SetHorizontalExtent(0);
    if (!m_outline.Fill(element)) {
        Relayout();
        ::MessageBox(m_hWnd, element->GetPath() + " is not accesible.\n\nThe device is not ready.", "Error", MB_ICONERROR);
        return 1;
    }
    Relayout();
    // The graphic style shows the last row, the ground of the building; the plain style starts at
    // the top.
    SetTop(GraphicStyle() ? Count() - 1 : 0);
    return 0;
}

void FolderListBox::RefreshTree()
{
    m_widest = 0;
    m_outline.SetGraphicStyle(GraphicStyle());
    m_outline.RefreshTree();
    Relayout();
}

// Drawing is suspended while the outline inserts or erases rows, so DrawItem returns early instead
// of painting half-changed rows; afterwards each row from the top one down stores the current
// horizontal scroll position.
void FolderListBox::ToggleExpand(int index)
{
    m_drawingSuspended = true;
    m_outline.ToggleExpand(index);
    m_drawingSuspended = false;
    Invalidate(FALSE);
    const int scroll = GetScrollPos(SB_HORZ);
    for (int i = std::max(0, Top()); i < Count(); ++i)
        At(i)->scrollPosition = scroll;
    Relayout();
}

void FolderListBox::RemoveDeadItems()
{
    m_outline.RemoveDeadItems();
    Relayout();
}

// In the graphic style rows shorter than the pane are pushed down: with rows 20 high, a 300-high
// pane and ten rows, the box starts at 300 - 200 = 100. Otherwise the box fills the pane.
void FolderListBox::Relayout()
{
    if (GetSafeHwnd() == nullptr)
        return;
    RECT client {};
    m_pane.GetClientRect(&client);
    RECT place = client;
    const int rowsHeight = Count() * FolderOutline::kRowHeight;
    if (GraphicStyle() && rowsHeight < client.bottom)
        place.top = client.bottom - rowsHeight;
    MoveWindow(&place, TRUE);
}

// Returns -1 for an empty box and for a point below the last row, which ItemFromPoint flags as
// outside.
int FolderListBox::RowAt(CPoint point) const
{
    if (Count() == 0)
        return -1;
    BOOL outside = FALSE;
    const UINT row = ItemFromPoint(point, outside);
    return outside ? -1 : static_cast<int>(row);
}

MaskedBitmap& FolderListBox::FolderPicture(CFileElement& element, bool selected)
{
    if (StandsForMissingItem(element))
        return selected ? m_folderGreyOpen : m_folderGreyClosed;
    return selected ? m_folderOpen : m_folderClosed;
}

// The plain style fills the row with the window colour; the last row also fills one row height
// below it. The graphic style tiles the wallpaper across the row and takes the band of the row's
// index modulo the band count.
void FolderListBox::DrawRowBackground(CDC& dc, int index, const RECT& row, bool lastRow)
{
    if (!GraphicStyle()) {
        RECT fill = row;
        if (lastRow)
            fill.bottom += FolderOutline::kRowHeight;
        ::FillRect(dc.GetSafeHdc(), &fill, ::GetSysColorBrush(COLOR_WINDOW));
        return;
    }
    // The wallpaper in bands of a row's height, so the rows stack into the pattern.
    CDC source;
    source.CreateCompatibleDC(&dc);
    CBitmap* previous = source.SelectObject(&GetBackgroundBitmap(kOutlineWallpaper));
    constexpr int bands = kOutlineWallpaperHeight / FolderOutline::kRowHeight;
    for (int band = 0; band < (lastRow ? 2 : 1); ++band) {
        // With four bands, row 6 copies band 6 % 4 = 2; if it is the last row, the extra band
        // below it is (6 + 1) % 4 = 3.
        const int sourceTop = ((index + band) % bands) * FolderOutline::kRowHeight;
        const int top = row.top + band * FolderOutline::kRowHeight;
        for (int x = 0; x < row.right; x += kOutlineWallpaperWidth)
            dc.StretchBlt(x, top, kOutlineWallpaperWidth, FolderOutline::kRowHeight, &source, 0, sourceTop,
                kOutlineWallpaperWidth, FolderOutline::kRowHeight, SRCCOPY);
    }
    source.SelectObject(previous);
}

void FolderListBox::DrawItem(LPDRAWITEMSTRUCT draw)
{
    const auto index = static_cast<int>(draw->itemID);
    // Skips painting while rows are changing, for an empty box's focus item (itemID -1) and for
    // rows without data.
    if (m_drawingSuspended || index < 0 || draw->itemData == 0)
        return;
    FolderItem* item = reinterpret_cast<FolderItem*>(draw->itemData);
    CFileElement* element = m_outline.GetItemElement(index);
    // A folder gone from the tree or from the disk loses its row here.
    if (element == nullptr
        || (element->GetKind() == kKindFile && !ExistsOnDisk(element->GetPath()) && !ExistsOnDisk(element->GetPath(true)))) {
        // A row whose element left the tree, or a file-kind row whose path and GetPath(true) are
        // both absent on disk, is removed while painting and the box is laid out again.
        m_outline.DeleteRow(index);
        Relayout();
        return;
    }
    CDC* dc = CDC::FromHandle(draw->hDC);
    const RECT row = draw->rcItem;
    const bool graphic = GraphicStyle();
    const bool selected = (draw->itemState & ODS_SELECTED) != 0;
    DrawRowBackground(*dc, index, row, index == Count() - 1);

    // A drop highlight beats selection, and selection beats the kind's own colour.
    COLORREF colour = element->GetKindColour();
    if (index == m_dropHighlight)
        colour = kDropHighlightText;
    else if (selected)
        colour = kSelectedFolderText;
    dc->SetTextColor(colour);
    dc->SetBkMode(TRANSPARENT);
    CFont* previousFont = dc->SelectObject(&m_font);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, kConnectorGrey);
    CPen* previousPen = dc->SelectObject(&pen);

    FolderRowShape shape;
    shape.depth = element->GetDepth();
    shape.graphic = graphic;
    shape.opened = item->opened;
    shape.last = item->last;
    shape.expanded = item->expanded;
    shape.hasSubfolders = element->HasSubfolders() != 0;
    shape.ancestorGoesOn.assign(static_cast<std::size_t>(std::max(0, shape.depth)), false);
    // For each ancestor at depth d above this row, ancestorGoesOn[d] is true when that ancestor
    // has later siblings, so its vertical connector runs on past this row. Ancestors that no
    // longer look up keep false.
    for (const FolderItem* above = item->parent; above; above = above->parent) {
        CFileElement* aboveElement = nullptr;
        if (m_outline.Root() == nullptr || !m_outline.Root()->Lookup(above->key, aboveElement))
            continue;
        const int depth = aboveElement->GetDepth();
        if (depth >= 0 && depth < shape.depth)
            shape.ancestorGoesOn[static_cast<std::size_t>(depth)] = !above->last;
    }
    MaskedBitmap& picture = FolderPicture(*element, selected);
    shape.pictureWidth = picture.GetWidth();
    // The layout gives the connector lines, an optional expand box, the picture position and where
    // the text starts.
    const FolderRowLayout layout = LayOutFolderRow(shape, row);
    for (const OutlineLine& line : layout.lines) {
        dc->MoveTo(line.x1, line.y1);
        dc->LineTo(line.x2, line.y2);
    }
    if (layout.box) {
        CDC boxSource;
        boxSource.CreateCompatibleDC(dc);
        CBitmap* previous = boxSource.SelectObject(item->expanded ? &m_minusBox : &m_plusBox);
        dc->BitBlt(layout.box->left, layout.box->top, layout.box->right - layout.box->left,
            layout.box->bottom - layout.box->top, &boxSource, 0, 0, SRCCOPY);
        boxSource.SelectObject(previous);
        // The box is stored so that clicks and pointer moves can hit-test it later.
        item->box = *layout.box;
    }
    // An opened row shows the element's own large icon scaled to 16 by a row height; the icon is
    // handed back to the element right after drawing.
    if (item->opened) {
        const std::uintptr_t icon = element->GetLargeIcon();
        ::DrawIconEx(draw->hDC, layout.picture.x, layout.picture.y, reinterpret_cast<HICON>(icon), kOpenedIconWidth,
            kOpenedIconHeight, 0, nullptr, DI_NORMAL);
        element->ReleaseIcon(icon);
    } else {
        picture.Draw(dc, layout.picture.x, layout.picture.y);
    }
    const CString name = ShownName(element->GetDisplayName());
    dc->TextOut(layout.textLeft, row.top, name, name.GetLength());
    const CSize extent = dc->GetTextExtent(name, name.GetLength());
    // The text rectangle is kept for the focus frame and for SetDropHighlight's repaint.
    item->text = RECT { layout.textLeft, row.top, layout.textLeft + extent.cx, row.top + extent.cy };
    // The extent counts in scrolled content: text ending at 180 with the scroll at 40 needs 220.
    // It only grows until Fill or RefreshTree resets it.
    const int right = item->text.right + GetScrollPos(SB_HORZ);
    if (right > m_widest) {
        m_widest = right;
        SetHorizontalExtent(m_widest);
    }
    if (draw->itemState & ODS_FOCUS) {
        RECT focus { item->text.left, row.top, item->text.right, row.bottom };
        dc->DrawFocusRect(&focus);
    }
    dc->SelectObject(previousPen);
    dc->SelectObject(previousFont);
}

// The click's x, shifted by the horizontal scroll, is tested against the box stored at drawing. A
// hit toggles the row and skips Default, so the selection does not move and no drag is armed;
// otherwise the row is picked, a drag is armed and the list box selects it.
void FolderListBox::OnLButtonDown(UINT flags, CPoint point)
{
    if (Count() == 0)
        return;
    const int row = RowAt(point);
    if (row < 0) {
        Default();
        return;
    }
    FolderItem* item = At(row);
    const int x = point.x + GetScrollPos(SB_HORZ);
    if (item->box.right > item->box.left && x >= item->box.left && x <= item->box.right) {
        ToggleExpand(row);
        m_dragArmed = false;
        return;
    }
    m_dragArmed = true;
    PickRow(row);
    Default();
}

// Records the picked key in the help, loads and refreshes the folder's children, then hints every
// other view with this pane as sender; MFC's UpdateAllViews leaves the sender out.
void FolderListBox::PickRow(int row)
{
    CFileElement* element = m_outline.GetItemElement(row);
    if (element == nullptr)
        return;
    COVHelp& help = TheHelp();
    help.m_pickedElement = element->GetKey();
    element->ExpandChildren();
    element->Refresh();
    help.SetPicked(true);
    help.SetSelectedFile(nullptr);
    ExplorerHint hint(*element);
    m_document.UpdateAllViews(dynamic_cast<CView*>(&m_pane), kHintFolderSelected, &hint);
}

void FolderListBox::OnKeyDown(UINT, UINT, UINT)
{
    // The list box's own keys move the selection: the folder moved to is listed, as a click on
    // it lists it, so the row drawn chosen is the folder whose files are listed.
    const int before = GetCurSel();
    // Default first lets the list box move the selection, so the row before and after can be
    // compared.
    Default();
    if (const int row = GetCurSel(); row != before && row >= 0)
        PickRow(row);
}

void FolderListBox::OnLButtonUp(UINT flags, CPoint point)
{
    // Only the press that picked the row drags it: a later drag from another pane over the rows
    // must not take the folder picked before.
    m_dragArmed = false;
    Invalidate();
    Default();
}

void FolderListBox::OnRButtonUp(UINT flags, CPoint point)
{
    // The menu that opens next is for the row under the point; the pane draws it picked then.
    if (RowAt(point) >= 0)
        TheHelp().SetPicked(true);
    Default();
}

// Sets the help region for outside the rows, a row or its box, and tells the help which folder is
// under the pointer. A drag starts only when a press armed it, a button is still down and the
// pointer is off the box.
void FolderListBox::OnMouseMove(UINT flags, CPoint point)
{
    Default();
    const int row = RowAt(point);
    LONG region = kHelpOutsideRows;
    bool onBox = false;
    COVHelp& help = TheHelp();
    if (row >= 0) {
        const FolderItem* item = At(row);
        const int x = point.x + GetScrollPos(SB_HORZ);
        onBox = item->box.right > item->box.left && x >= item->box.left && x <= item->box.right;
        region = onBox ? kHelpOnBox : kHelpOnRow;
        if (CFileElement* element = m_outline.GetItemElement(row)) {
            help.SetFolder(element, !item->expanded);
            help.SetSelectedFolder(element);
        }
    }
    help.SetControl(region);
    help.Update();
    // A press let go outside the box ends here, when the pointer comes back without a button.
    if ((flags & (display::MK_LBUTTON | display::MK_RBUTTON)) == 0)
        m_dragArmed = false;
    if (m_dragArmed && (flags & (display::MK_LBUTTON | display::MK_RBUTTON)) != 0 && !onBox) {
        help.SetControl(kHelpDraggingRow);
        help.Update();
        // OnDragOver chooses its help region from this saved topic through kFolderDragRegions.
        help.m_savedTopic = help.m_currentTopic;
        // Disarmed before BeginDrag, so moves arriving during the drag cannot start a second one.
        m_dragArmed = false;
        if (CFileElement* dragged = m_outline.GetItemElement(GetCurSel())) {
            // After a move the tree is refreshed, since the dragged folder has left its place.
            if (dragged->BeginDrag() == DROPEFFECT_MOVE)
                RefreshTree();
        }
    }
}

void FolderListBox::OnDoubleClick()
{
    ToggleExpand(GetCurSel());
}

// Repaints the text of the old and new rows, as Item finds them, then the whole box without
// erasing.
void FolderListBox::SetDropHighlight(int row)
{
    if (row == m_dropHighlight)
        return;
    for (const int changed : { m_dropHighlight, row }) {
        if (const FolderItem* item = Item(changed))
            InvalidateRect(&item->text, FALSE);
    }
    m_dropHighlight = row;
    Invalidate(FALSE);
}

// Outside the rows Ctrl means copy and otherwise move; categorised rows refuse drops; any other
// row lets its element decide, with 1 passed when Ctrl is held.
DROPEFFECT CorridorDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD keys, CPoint point)
{
    const bool ctrl = (keys & display::MK_CONTROL) != 0;
    CFileElement* element = m_box.GetItemElement(m_box.RowAt(point));
    if (element == nullptr)
        return ctrl ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    if (element->GetKind() == kKindCategorised)
        return DROPEFFECT_NONE;
    return static_cast<DROPEFFECT>(element->Command(fslib::Cmd::DragEffect, ctrl ? 1 : 0, 0));
}

// Data without droppable files gets no effect and a verdict of -1. Over a row the help region
// follows the saved topic and the row's kind. Data from a virtual drive keeps the plain Ctrl rule
// and does not ask the element.
DROPEFFECT CorridorDropTarget::OnDragOver(CWnd*, COleDataObject* data, DWORD keys, CPoint point)
{
    COVHelp& help = TheHelp();
    if (data == nullptr || !OffersDroppedFiles(*data)) {
        help.SetDropVerdict(-1);
        return DROPEFFECT_NONE;
    }
    const bool ctrl = (keys & display::MK_CONTROL) != 0;
    const int row = m_box.RowAt(point);
    m_box.SetDropHighlight(row);
    CFileElement* element = m_box.GetItemElement(row);
    const bool virtualDrive = data->IsDataAvailable(fslib::VirtualDriveClipboardFormat());
    if (element != nullptr) {
        if (element->GetKind() == kKindCategorised) {
            help.SetDropVerdict(-1);
            return DROPEFFECT_NONE;
        }
        for (const DragHelpRegion& lead : kFolderDragRegions) {
            if (lead.kind == element->GetKind() && help.m_savedTopic >= lead.firstTopic
                && help.m_savedTopic < lead.firstTopic + 100)
                help.SetControl(lead.region);
        }
        help.SetFolder(element, false);
    }
    DROPEFFECT effect = ctrl ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    if (element != nullptr && !virtualDrive)
        effect = static_cast<DROPEFFECT>(element->Command(fslib::Cmd::DragEffect, ctrl ? 1 : 0, 0));
    // The verdict before the help's sentence is made of it.
    help.SetDropVerdict(effect == DROPEFFECT_COPY ? 1 : effect == DROPEFFECT_MOVE ? 0
                                                                                  : -1);
    if (element != nullptr)
        help.Update();
    return effect;
}

// Clears the drop highlight once the drag leaves the box.
void CorridorDropTarget::OnDragLeave(CWnd* window)
{
    COleDropTarget::OnDragLeave(window);
    m_box.SetDropHighlight(-1);
}

// Without a data block nothing is dropped. The block is freed whether or not a row was under the
// point. Returns TRUE only when the outcome reports a move.
BOOL CorridorDropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point)
{
    if (data == nullptr)
        return FALSE;
    HGLOBAL block = nullptr;
    const std::vector<CString> paths = DroppedPaths(*data, block);
    if (block == nullptr)
        return FALSE;
    const int row = m_box.RowAt(point);
    m_box.SetDropHighlight(-1);
    CFileElement* target = m_box.GetItemElement(row);
    bool moved = false;
    if (target != nullptr) {
        CDialogConfirmProgressInt& progress = fslib::Host().ConfirmProgress();
        progress.ShowWindow(SW_SHOW);
        progress.SetProgress(1, 0);
        DropContext context;
        context.owner = m_box.m_hWnd;
        context.clipboards = &m_box.m_document.Clipboards();
        context.progress = &progress;
        context.askBeforeDrop = &m_box.m_document.m_askBeforeDrop;
        context.helpMostlyKnown = TheHelp().IsMostlyKnown();
        // Collapses the source folder's row before it moves, so its child rows leave the outline
        // first.
        context.beforeMove = [this](CFileElement& source) {
            const int sourceRow = m_box.FindItem(&source);
            if (const FolderItem* item = m_box.Item(sourceRow); item != nullptr && item->expanded)
                m_box.ToggleExpand(sourceRow);
        };
        // Afterwards the rows of moved items are removed and the help no longer counts a row as
        // picked.
        context.afterMove = [this] {
            m_box.RemoveDeadItems();
            TheHelp().SetPicked(false);
        };
        const DropOutcome outcome = DropOnFolder(*target, paths, effect == DROPEFFECT_MOVE, context);
        moved = outcome.moved;
        // Every view is refreshed unless the drop was stopped part way.
        if (!outcome.stopped) {
            m_box.m_document.UpdateAllViews(nullptr, kHintRefreshAfterOperation);
            m_box.Invalidate();
        }
        progress.ShowWindow(SW_HIDE);
    }
    ::GlobalFree(block);
    return moved ? TRUE : FALSE;
}

} // namespace korrel
