/*
 * Builds and draws a drive's folder tree upside down. The nodes vector runs from the top row to
 * the bottom. Create walks each child list from tail to head and appends a folder's open
 * sub-folders before the folder itself, so sub-folders land above their parent and the root comes
 * last, in the bottom row. bottomIndex is the node in the bottom window row, and selectedIndex is
 * the node drawn selected. Clear saves the keys last shown so the next Create can keep the picked
 * folder on its row. The four scroll methods either start a one-step slide, when animated, or
 * jump.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/building/FolderView.h"

#include "zolt/common/DebugLog.h"
#include "zolt/world/DatabaseManager.h"

#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Images.h"
#include "platform/gdi/Text.h"
#include "platform/shell/FileIcons.h"
#include "platform/ui/Resources.h"

#include <algorithm>
#include <string>
#include <unordered_set>

zoltFolderView::zoltFolderView()
{
    zoltLoadPicture(closedFolder, kClosedFolder, true);
    zoltLoadPicture(openFolder, kOpenFolder, true);
    zoltLoadPicture(closedSelected, kClosedFolderSelected, true);
    zoltLoadPicture(openSelected, kOpenFolderSelected, true);
    zoltLoadPicture(plusBox, kPlusBox, false);
    zoltLoadPicture(minusBox, kMinusBox, false);
    categorisedIcon = LoadIcon(nullptr, MAKEINTRESOURCEA(kCategorisedIcon));
    virtualIcon = LoadIcon(nullptr, MAKEINTRESOURCEA(kVirtualIcon));
    // The size is given in tenths of a point, so this is a 10-point font.
    font.CreatePointFont(100, "Arial");
}

zoltFolderView::~zoltFolderView()
{
    // The node list is emptied before the icons go.
    Clear();
    if (categorisedIcon)
        DestroyIcon(categorisedIcon);
    if (virtualIcon)
        DestroyIcon(virtualIcon);
}

void zoltFolderView::Clear()
{
    // When the list is already empty, the saved keys are left alone. Clearing twice in a row
    // therefore keeps the last shown list.
    if (!nodes.empty()) {
        shownKeys.clear();
        for (const auto& node : nodes)
            shownKeys.push_back(node->folderKey);
    }
    nodes.clear();
}

void zoltFolderView::Append(std::unique_ptr<FolderNode> node, LONG branchKey)
{
    // The key is read before the move, because the node is empty afterwards.
    const bool isBranch = branchKey != -1 && node->folderKey == branchKey;
    nodes.push_back(std::move(node));
    // The new node's index is final, since nodes are only ever added at the end. The branch
    // becomes both selected and the bottom row.
    if (isBranch)
        bottomIndex = selectedIndex = GetCount() - 1;
}

int zoltFolderView::Create(CFileElement* root, CFileElement* branch, bool reset, bool animate)
{
    if (reset)
        bottomIndex = selectedIndex = 0;
    // Once animation is on, a later Create with animate false does not turn it off.
    if (!animated)
        animated = animate;
    if (root != nullptr)
        rootKey = root->GetKey();
    // The root is always found again through its key, whether it was just given or kept from
    // before.
    root = zoltLookupElement(rootKey);
    if (root == nullptr)
        return 0;
    DebugLog("\r\nzoltFolderView::Create - root is %s", static_cast<const char*>(root->GetPath()));
    DebugLog("\r\nzoltFolderView::Create - branch is %s",
        branch ? static_cast<const char*>(branch->GetPath()) : "");
    const LONG branchKey = GetKeyOf(branch);
    horizontalOffset = 0;
    // The root's children are expanded before its child list is read.
    root->ExpandChildren();
    // Only the way down to the branch is opened, and the branch itself: a drive whose other
    // folders were all read once would otherwise open as one long list of every folder.
    std::unordered_set<LONG> opened;
    // The walk runs from the branch up to the root, leaving out the root. For example, a branch at
    // C:\a\b opens a and b. A branch that is the root, or not under it, opens nothing.
    for (CFileElement* folder = zoltLookupElement(branchKey); folder != nullptr && folder != root;
         folder = folder->GetParent())
        opened.insert(folder->GetKey());
    const int oldBottom = bottomIndex;
    // Where the branch stood in the list shown before (the caller may have cleared it already).
    int oldBranchIndex = -1;
    for (int i = 0; i < GetCount() && oldBranchIndex < 0; ++i)
        if (nodes[std::size_t(i)]->folderKey == branchKey)
            oldBranchIndex = i;
    // The saved keys are searched only when the list was cleared before this call.
    for (int i = 0; nodes.empty() && i < int(shownKeys.size()) && oldBranchIndex < 0; ++i)
        if (shownKeys[std::size_t(i)] == branchKey)
            oldBranchIndex = i;
    if (FileElementList* children = root->GetChildList()) {
        bool first = true;
        // The list is walked from tail to head. The tail folder is appended first, so it lands at
        // the top and is marked as the last sibling.
        for (POSITION pos = children->GetTailPosition(); pos != nullptr;) {
            CFileElement* folder = children->GetAt(pos);
            pos = FileElementList::PrevPosition(pos);
            // Files and empty entries are skipped, so only the first directory found is marked as
            // the last sibling.
            if (folder == nullptr || !folder->IsDirectory())
                continue;
            auto node = std::make_unique<FolderNode>();
            node->folderKey = folder->GetKey();
            node->lastSibling = first;
            first = false;
            if (opened.contains(node->folderKey))
                AddBranch(folder, node.get(), branchKey, opened);
            Append(std::move(node), branchKey);
        }
    }
    auto rootNode = std::make_unique<FolderNode>();
    rootNode->folderKey = root->GetKey();
    rootNode->root = true;
    rootNode->lastSibling = true;
    // The root is appended last, so it is the bottom row of the list.
    Append(std::move(rootNode), branchKey);
    int branchIndex = -1;
    for (int i = 0; i < GetCount() && branchIndex < 0; ++i)
        if (nodes[std::size_t(i)]->folderKey == branchKey)
            branchIndex = i;
    // For example, say the branch stood at index 5 with the bottom at 8, three rows below it. If
    // the branch is now at index 9, the bottom becomes 12, clamped to the list.
    if (!reset && branchKey != -1 && oldBranchIndex >= 0 && branchIndex >= 0) {
        // The folder picked on a row stays on that row: its sub-folders open above it and another
        // folder's close, so the same bottom index would put a neighbour under the pointer (a
        // second click on the row chose a sub-folder, and the file list showed that one's files).
        bottomIndex = std::clamp(branchIndex + (oldBottom - oldBranchIndex), 0, GetCount() - 1);
    } else if (!reset) {
        // An old bottom of 0, or one past the new list, falls back to the last node, which is the
        // root.
        bottomIndex = oldBottom > 0 && oldBottom < GetCount() ? oldBottom : GetCount() - 1;
    }
    DebugLog("\r\nzoltFolderView::Create passed");
    return 1;
}

void zoltFolderView::AddBranch(CFileElement* folder, FolderNode* parent, LONG branchKey, const std::unordered_set<LONG>& opened)
{
    if (FileElementList* children = folder->GetChildren()) {
        bool first = true;
        for (POSITION pos = children->GetTailPosition(); pos != nullptr;) {
            CFileElement* child = children->GetAt(pos);
            pos = FileElementList::PrevPosition(pos);
            if (child == nullptr || !child->IsDirectory())
                continue;
            auto node = std::make_unique<FolderNode>();
            node->parent = parent;
            node->folderKey = child->GetKey();
            node->lastSibling = first;
            first = false;
            if (opened.contains(node->folderKey))
                AddBranch(child, node.get(), branchKey, opened);
            Append(std::move(node), branchKey);
        }
    }
    // The parent is marked expanded even when it has no child list.
    parent->expanded = true;
}

void zoltFolderView::Draw(HDC dc)
{
    // Sixteen rows are drawn: the 14 in the window, one above and one below. During a slide, the
    // rows moving in then show. With bottomIndex 3, first is -11. Drawing starts at y 180 with 5
    // rows, and node 3 lands at y 234, the bottom row.
    int first = bottomIndex - kWindowRows;
    int y = -kRowHeight - verticalSlide;
    int rows = 16;
    if (first < 0) {
        y += -first * kRowHeight;
        rows -= -first;
        first = 0;
    }
    for (int i = first; i < first + rows && i < GetCount(); ++i) {
        const RECT rect { 0, y, 256, y + 2 * kRowHeight };
        DrawNode(kDrawEntire, rect, *nodes[std::size_t(i)], dc, false, i == selectedIndex);
        y += kRowHeight;
    }
}

CFileElement* zoltFolderView::GetNodeElement(int row) const
{
    // Row 13 is bottomIndex, and row 0 is 13 nodes above it.
    const int index = bottomIndex + row - (kWindowRows - 1);
    if (index < 0 || index >= GetCount())
        return nullptr;
    return zoltLookupElement(nodes[std::size_t(index)]->folderKey);
}

CFileElement* zoltFolderView::LeftToBeRead() const
{
    CFileElement* root = zoltLookupElement(rootKey);
    // A root that has been read returns none, whatever is selected.
    if (root == nullptr || !root->IsMarkedForRefresh())
        return nullptr;
    CFileElement* selected
        = selectedIndex >= 0 && selectedIndex < GetCount() ? zoltLookupElement(GetNode(selectedIndex).folderKey) : nullptr;
    return selected != nullptr ? selected : root;
}

void zoltFolderView::DrawNode(int action, const RECT& rect, FolderNode& node, HDC dc, bool fill, bool selected)
{
    CFileElement* folder = zoltLookupElement(node.folderKey);
    if (folder == nullptr)
        return;
    // Every x below is shifted by the scroll offset plus the slide in progress.
    const int xs = horizontalOffset + horizontalSlide;
    const int d = folder->GetDepth();
    const int left = rect.left + kIndent * d;
    const int top = rect.top;
    if (action & (kDrawEntire | kSelect)) {
        MaskedBitmap* picture = selected ? (node.expanded ? &openSelected : &closedSelected)
                                         : (node.expanded ? &openFolder : &closedFolder);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, selected ? kSelectedColour : folder->GetKindColour());
        HGDIOBJ oldFont = SelectObject(dc, static_cast<HFONT>(font));
        HPEN pen = CreatePen(PS_SOLID, 1, kLineColour);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        if (fill) {
            HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
            FillRect(dc, &rect, white);
            DeleteObject(white);
        }
        // The lines of the ancestors whose sub-folders go on below this row.
        const FolderNode* ancestor = node.parent;
        // The walk climbs one ancestor per level, from depth d-1 to 0. A vertical line is drawn in
        // an ancestor's column only when that ancestor is not a last sibling.
        for (int j = d - 1; j >= 0; --j) {
            if (ancestor != nullptr && !ancestor->lastSibling) {
                const int x = rect.left + kIndent * j + 9 + xs;
                MoveToEx(dc, x, top, nullptr);
                LineTo(dc, x, top + kRowHeight);
            }
            ancestor = ancestor ? ancestor->parent : nullptr;
        }
        const int lineX = left + 9 + xs;
        // A last sibling's line starts at the row's middle, so nothing runs up past it.
        MoveToEx(dc, lineX, node.lastSibling ? top + 9 : top, nullptr);
        LineTo(dc, lineX, top + kRowHeight);
        if (node.root)
            LineTo(dc, xs, top + kRowHeight);
        MoveToEx(dc, lineX, top + 9, nullptr);
        LineTo(dc, left + kIndent + xs, top + 9);
        if (!node.root && folder->HasSubfolders()) {
            MaskedBitmap& box = node.expanded ? minusBox : plusBox;
            const int bx = left + 4 + xs;
            box.Draw(CDC::FromHandle(dc), bx, top + 4);
            node.boxRect = RECT { bx, top + 4, bx + box.GetWidth(), top + 4 + box.GetHeight() };
        }
        int nameX = 0;
        if (node.root) {
            MoveToEx(dc, left + 27 + xs, top + 9, nullptr);
            LineTo(dc, left + 27 + xs, top - 1);
            HICON icon = nullptr;
            // own holds an icon from GetLargeIcon, so it is released after drawing. The
            // categorised and virtual icons belong to the view and are destroyed in its
            // destructor.
            std::uintptr_t own = 0;
            if (folder->GetKind() == kKindCategorised)
                icon = categorisedIcon;
            else if (folder->GetKind() == kKindVirtual)
                icon = virtualIcon;
            else
                icon = reinterpret_cast<HICON>(own = folder->GetLargeIcon());
            // A drive the file associations have no icon for shows the shell's drive icon, made
            // without asking the drive (one that hangs would hold the drawing).
            HICON shell = nullptr;
            if (icon == nullptr) {
                SHFILEINFOA info {};
                if (SHGetFileInfo(folder->GetPath(true).c_str(), folder->GetAttributes(), &info, sizeof info,
                        SHGFI_ICON | SHGFI_USEFILEATTRIBUTES))
                    icon = shell = info.hIcon;
            }
            if (icon != nullptr)
                DrawIconEx(dc, left + kIndent + xs, top, icon, 18, 18, 0, nullptr, DI_NORMAL);
            if (own != 0)
                folder->ReleaseIcon(own);
            if (shell != nullptr)
                DestroyIcon(shell);
            nameX = left + kIndent + 18 + 4;
        } else {
            picture->Draw(CDC::FromHandle(dc), left + kIndent + xs, top);
            nameX = left + kIndent + picture->GetWidth() + 4;
        }
        const CString name = folder->GetDisplayName();
        TextOut(dc, nameX + xs, top, name, name.GetLength());
        SIZE extent {};
        GetTextExtentPoint32(dc, name, name.GetLength(), &extent);
        // The name's box is kept for the kFocus path, which draws the focus rectangle around it.
        node.nameRect = RECT { nameX + xs, top, nameX + xs + extent.cx, top + extent.cy };
        // The pen is deselected before it is deleted, because GDI must not delete a pen still
        // selected into a DC.
        SelectObject(dc, oldPen);
        DeleteObject(pen);
        SelectObject(dc, oldFont);
    }
    if (action & kFocus) {
        RECT focus = node.nameRect;
        focus.top = rect.top;
        focus.bottom = rect.top + kRowHeight;
        DrawFocusRect(dc, &focus);
    }
}

void zoltFolderView::ScrollUp()
{
    // Only one vertical slide runs at a time. A nonzero verticalSlide means a slide is still in
    // progress.
    if (verticalSlide != 0 || bottomIndex <= 0)
        return;
    if (animated) {
        --bottomIndex;
        // The index moves at once. Draw subtracts the slide from y, so the rows are first drawn
        // where they stood and move into place as the slide returns to 0.
        verticalSlide = kRowHeight;
        return;
    }
    // Without animation the view jumps 7 rows, stopping at 0.
    bottomIndex = std::max(bottomIndex - kJumpRows, 0);
}

void zoltFolderView::ScrollDown()
{
    if (verticalSlide != 0 || bottomIndex + 1 >= GetCount())
        return;
    if (animated) {
        ++bottomIndex;
        verticalSlide = -kRowHeight;
        return;
    }
    bottomIndex = std::min(bottomIndex + kJumpRows, GetCount() - 1);
}

void zoltFolderView::ScrollLeft()
{
    if (horizontalSlide != 0)
        return;
    if (animated) {
        // For example, an offset of -100 gives 104. That is past 0, so the offset becomes 0 and
        // the slide -100, and the drawing starts where it was. An offset of -300 gives -95 with a
        // slide of -204, since 204.8 is truncated.
        const int result = int(horizontalOffset + kSideStep);
        horizontalOffset = result;
        horizontalSlide = -int(kSideStep);
        if (result > 0) {
            horizontalOffset = 0;
            horizontalSlide = result - int(kSideStep);
        }
        return;
    }
    // Without animation, nothing stops the offset from going past 0.
    horizontalOffset += kSideJump;
}

void zoltFolderView::ScrollRight()
{
    if (horizontalSlide != 0)
        return;
    if (animated) {
        // For example, an offset of 0 becomes -204 with a slide of +204, so it starts where it
        // was. There is no lower limit.
        horizontalOffset = int(horizontalOffset - kSideStep);
        horizontalSlide = int(kSideStep);
        return;
    }
    horizontalOffset -= kSideJump;
}
