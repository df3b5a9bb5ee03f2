/*
 * Shows a folder's files, without its subfolders, as a report-mode list with name, size,
 * description and modified time. Fill rebuilds the list from scratch: each row's data is stored in
 * m_rows, and the item's lParam points at that stored row, which sorting and GetRow read back.
 * Files are found again by key at call time, through GetFile. Clicks, double-clicks and mouse
 * moves go to the owner. A press on an already selected row arms a drag, which the next mouse move
 * reports once.
 */
#include "korrel/panes/file/FileListCtrl.h"

#include "korrel/panes/file/FileLinkTarget.h"
#include "korrel/display/ShownName.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/types/FileTypeRegistry.h"
#include "fslib/util/PathText.h"

#include "platform/core/CTime.h"
#include "platform/gdi/Images.h"
#include "platform/display/Events.h"
#include "platform/ui/Resources.h"

#include <map>

namespace korrel {

namespace {

// SortItems hands over each item's lParam, which is the FileListRow pointer set at insertion, and
// the column arrives as the sort parameter.
int CompareFileListItems(LPARAM first, LPARAM second, LPARAM column)
{
    return CompareFileListRows(reinterpret_cast<const FileListRow*>(first), reinterpret_cast<const FileListRow*>(second),
        static_cast<int>(column));
}

// The four columns, each put in front of the ones before it, so they read Name, Size,
// Description, Modified.
struct FileListColumnSpec {
    const char* heading;
    int width;
    int subItem;
};
// The subItem numbers match the columns Insert fills: 1 size, 2 description, 3 modified.
constexpr FileListColumnSpec kFileListColumns[] = {
    { "Modified", 200, 3 },
    { "Description", 100, 2 },
    { "Size", 80, 1 },
    { "Name", 200, 0 },
};

constexpr int kFileListIconSize = 18;

// Stands in for a file whose icon cannot be had, so the images keep the files' order.
HICON NewBlankListIcon()
{
    gdi::Icon icon;
    icon.width = kFileListIconSize;
    icon.height = kFileListIconSize;
    icon.color.assign(static_cast<std::size_t>(kFileListIconSize * kFileListIconSize), 0);
    icon.mask.assign(icon.color.size(), 1);
    icon.invert.assign(icon.color.size(), 0);
    return gdi::AdoptIcon(std::move(icon));
}

} // namespace

BEGIN_MESSAGE_MAP(FileListCtrl, CListCtrl)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

FileListCtrl::FileListCtrl(FileListOwner& owner)
    : m_owner(owner)
{
}

// The window goes first, then the lazily loaded dead-link icon, if it was ever loaded.
FileListCtrl::~FileListCtrl()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    if (m_deadLinkIcon != nullptr)
        DestroyIcon(m_deadLinkIcon);
}

HICON FileListCtrl::DeadLinkIcon()
{
    // The icon is loaded on first use only and kept until the destructor.
    if (m_deadLinkIcon == nullptr)
        m_deadLinkIcon = ::LoadIconA(nullptr, MAKEINTRESOURCEA(kDeadLinkIcon));
    return m_deadLinkIcon;
}

BOOL FileListCtrl::Create(CWnd* pane, const RECT& rect)
{
    // With LVS_SORTASCENDING the control orders items by their label as they are inserted, so the
    // index given to InsertItem is only a request.
    if (!CListCtrl::Create(LVS_REPORT | LVS_SORTASCENDING, rect, pane, kControlId))
        return FALSE;
    for (const auto& column : kFileListColumns)
        InsertColumn(0, column.heading, LVCFMT_LEFT, column.width, column.subItem);
    // The image list starts empty and grows one image at a time.
    m_images.Create(kFileListIconSize, kFileListIconSize, ILC_MASK | ILC_COLORDDB, 0, 1);
    SetImageList(&m_images, LVSIL_SMALL);
    return TRUE;
}

std::string FileListCtrl::SizeText(std::uint64_t size)
{
    return FormatFileSize(static_cast<LONGLONG>(size)).c_str();
}

std::string FileListCtrl::ModifiedText(const FILETIME& time)
{
    return CTime(time).Format("%a, %b %d, %Y %H:%M:%S").c_str();
}

int FileListCtrl::Fill(CFileElement* folder)
{
    // Items, images and rows are all cleared before refilling. A null folder leaves the list empty
    // and answers 1; a folder without children leaves it empty and answers 0.
    DeleteAllItems();
    ImageList_Remove(m_images, -1);
    m_rows.clear();
    if (folder == nullptr)
        return 1;
    FileElementList* children = folder->GetChildren();
    if (children == nullptr)
        return 0;
    // The registry is opened once per Fill, and each extension is looked up in it only once.
    FileTypeRegistry registry;
    registry.Open();
    std::map<std::string, std::string> descriptions; // one registry look-up per extension
    // Icons go by type, one per extension (so each type's picture is made once); a dead link
    // has its own.
    std::map<std::string, int> pictures;
    HICON blank = nullptr;
    int index = 0;
    for (POSITION at = children->GetHeadPosition(); at != nullptr;) {
        CFileElement* file = children->GetNext(at);
        // Null entries and directories are skipped, so only files get rows.
        if (file == nullptr || file->IsDirectory())
            continue;
        FileListRow row;
        row.name = ShownName(file->GetDisplayName().view());
        const CString extension = file->GetExtension();
        // Descriptions are keyed by the extension exactly as written, while pictures are keyed by
        // the lowercased extension. So "a.TXT" and "b.txt" cost two registry look-ups but share
        // one picture.
        auto known = descriptions.find(extension.c_str());
        if (known == descriptions.end())
            known = descriptions.emplace(extension.c_str(), registry.GetDescription(extension).c_str()).first;
        row.description = known->second;
        row.size = file->GetSize();
        row.modified = file->GetWriteTime();
        row.key = file->GetKey();

        const LinkTarget link = ResolveLinkTarget(*file);
        // A link's picture follows its target's extension, not its own. All dead links share the
        // key "\\dead" and so share one picture.
        CString type = link.dead ? CString("\\dead") : link.target->GetExtension();
        type.MakeLower();
        const std::string pictureKey = type.c_str();
        auto picture = pictures.find(pictureKey);
        if (picture == pictures.end()) {
            int added = -1;
            if (link.dead) {
                added = ImageList_ReplaceIcon(m_images, -1, DeadLinkIcon());
            } else {
                const std::uintptr_t icon = link.target->GetLargeIcon();
                added = ImageList_ReplaceIcon(m_images, -1, reinterpret_cast<HICON>(icon));
                link.target->ReleaseIcon(icon);
            }
            // ImageList_ReplaceIcon with -1 appends and returns -1 on failure. The blank icon is
            // then appended instead, so every picture key still maps to a valid image. The list
            // copies the icon, so blank can be destroyed after the loop.
            if (added < 0) {
                if (blank == nullptr)
                    blank = NewBlankListIcon();
                added = ImageList_ReplaceIcon(m_images, -1, blank);
            }
            picture = pictures.emplace(pictureKey, added).first;
        }
        // index counts only the rows actually inserted.
        Insert(std::move(row), index++, picture->second);
    }
    if (blank != nullptr)
        DestroyIcon(blank);
    return 0;
}

void FileListCtrl::Insert(FileListRow row, int index, int image)
{
    // The row is stored first, so the item's lParam can point at the stored copy. The texts are
    // set on the item InsertItem returns, which may differ from index because of sorting.
    m_rows.push_back(std::move(row));
    FileListRow& kept = m_rows.back();
    // A state of 0 under LVIS_STATEIMAGEMASK gives the item no state image.
    const int item = InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE, index, kept.name.c_str(), 0,
        LVIS_STATEIMAGEMASK, image, reinterpret_cast<LPARAM>(&kept));
    if (item < 0)
        return;
    SetItemText(item, 1, SizeText(kept.size).c_str());
    SetItemText(item, 2, kept.description.c_str());
    SetItemText(item, 3, ModifiedText(kept.modified).c_str());
}

const FileListRow* FileListCtrl::GetRow(int item) const
{
    // Out-of-range items answer null without reading any item data.
    if (item < 0 || item >= GetItemCount())
        return nullptr;
    return reinterpret_cast<const FileListRow*>(GetItemData(item));
}

CFileElement* FileListCtrl::GetFile(int item, FileSystemRoot* root) const
{
    const FileListRow* row = GetRow(item);
    CFileElement* file = nullptr;
    // The file is looked up by the row's key when asked, so a file gone from the tree gives null.
    if (row == nullptr || root == nullptr || !root->Lookup(row->key, file))
        return nullptr;
    return file;
}

bool FileListCtrl::IsItemSelected(int item) const
{
    return (GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

void FileListCtrl::SortByColumn(int column)
{
    SortItems(&CompareFileListItems, static_cast<DWORD_PTR>(column));
}

void FileListCtrl::OnColumnClick(NMHDR* header, LRESULT* result)
{
    // Each column click sorts by that column in CompareFileListRows's order; clicking the same
    // column again does not reverse it.
    SortByColumn(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
    *result = 0;
}

void FileListCtrl::OnClick(NMHDR*, LRESULT* result)
{
    m_owner.OnFileListClick();
    *result = 0;
}

void FileListCtrl::OnDoubleClick(NMHDR*, LRESULT* result)
{
    m_owner.OnFileListOpen();
    *result = 0;
}

int FileListCtrl::ItemAt(CPoint point) const
{
    // The last item whose row holds the point.
    int found = -1;
    // Only the visible page plus one item past it is scanned. For example, top 10 with 20 per page
    // checks items 10 to 31.
    const int first = GetTopIndex();
    const int last = first + GetCountPerPage() + 1;
    for (int item = first < 0 ? 0 : first; item < GetItemCount() && item <= last; ++item) {
        RECT bounds {};
        if (GetItemRect(item, &bounds, LVIR_BOUNDS) && point.x >= bounds.left && point.x < bounds.right
            && point.y >= bounds.top && point.y < bounds.bottom)
            found = item;
    }
    return found;
}

void FileListCtrl::OnMouseMove(UINT flags, CPoint point)
{
    // A press let go outside the list ends here, when the pointer comes back without a button.
    if ((flags & (display::MK_LBUTTON | display::MK_RBUTTON)) == 0)
        m_dragArmed = false;
    // dragging is true only on the first move after a press on a selected row.
    const bool dragging = m_dragArmed;
    // The drag's loop takes the button's release: this press is spent.
    m_dragArmed = false;
    m_owner.OnFileListMouseMove(ItemAt(point), dragging);
    // The list control still gets its own handling of the move.
    Default();
}

void FileListCtrl::OnLButtonDown(UINT, CPoint point)
{
    // Default runs first so the control has updated the selection before the check. A drag is
    // armed only when the row under the press ends up selected.
    Default();
    // A press below the rows picks nothing: the rows picked before stay where they are.
    const int item = ItemAt(point);
    m_dragArmed = item >= 0 && IsItemSelected(item);
}

void FileListCtrl::OnRButtonDown(UINT flags, CPoint point)
{
    // Default handles the current message, here WM_RBUTTONDOWN, so a right press gets the
    // control's own handling and arms a drag exactly as a left press does.
    OnLButtonDown(flags, point);
}

void FileListCtrl::OnLButtonUp(UINT, CPoint)
{
    // A release ends any armed drag before the control handles it.
    m_dragArmed = false;
    Default();
}

void FileListCtrl::OnRButtonUp(UINT flags, CPoint point)
{
    m_dragArmed = false;
    // The menu this release opens is for the row under it: one not picked yet is picked as a
    // right press there picks it. The press may have begun in another pane or below the rows.
    if (const int item = ItemAt(point); item >= 0 && !IsItemSelected(item))
        DefWindowProc(WM_RBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
    // The control then handles the release itself, which may open the menu for the row now picked.
    Default();
}

} // namespace korrel
