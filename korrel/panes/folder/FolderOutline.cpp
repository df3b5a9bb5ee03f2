#include "korrel/panes/folder/FolderOutline.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"

#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace korrel {

FolderItem::FolderItem(FolderItem* parentRow, const CFileElement& element)
    : key(element.GetKey())
    , parent(parentRow)
{
}

bool CanListFolder(const CFileElement& element)
{
    // Only drives and real folders stand for a folder on disk.
    if (element.GetKind() != kKindDrive && element.GetKind() != kKindFile)
        return true;
    WIN32_FIND_DATA find {};
    HANDLE search = ::FindFirstFile(element.GetPath(true) + "*.*", &find);
    if (search != INVALID_HANDLE_VALUE) {
        ::FindClose(search);
        return true;
    }
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES;
}

namespace {

// Whether the folder of a row is still there, listed or not: one shut to its user keeps its row.
bool FolderStillThere(const CFileElement& element)
{
    if (CanListFolder(element))
        return true;
    const DWORD attributes = ::GetFileAttributes(element.GetPath());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

FolderOutline::FolderOutline(FolderRows& rows)
    : m_rows(rows)
{
}

CFileElement* FolderOutline::ElementOf(const FolderItem* item) const
{
    if (item == nullptr || m_root == nullptr)
        return nullptr;
    CFileElement* element = nullptr;
    return m_root->Lookup(item->key, element) ? element : nullptr;
}

CFileElement* FolderOutline::GetItemElement(int index) const
{
    if (index < 0 || index >= m_rows.Count())
        return nullptr;
    return ElementOf(m_rows.At(index));
}

int FolderOutline::FindItem(const CFileElement* element) const
{
    if (element == nullptr)
        return -1;
    for (int i = 0; i < m_rows.Count(); ++i) {
        if (m_rows.At(i)->key == element->GetKey() && ElementOf(m_rows.At(i)) != nullptr)
            return i;
    }
    return -1;
}

bool FolderOutline::IsBelow(const FolderItem* item, const FolderItem* ancestor) const
{
    for (const FolderItem* up = item->parent; up; up = up->parent) {
        if (up == ancestor)
            return true;
    }
    // The rows filled directly below the opened row name no parent row; their elements tell.
    const CFileElement* element = ElementOf(item);
    const CFileElement* above = ElementOf(ancestor);
    return element != nullptr && above != nullptr && element->IsInside(above);
}

void FolderOutline::DescendantRange(int index, int& first, int& count) const
{
    const FolderItem* row = m_rows.At(index);
    count = 0;
    if (m_graphic) {
        first = index;
        while (first > 0 && IsBelow(m_rows.At(first - 1), row))
            --first;
        count = index - first;
    } else {
        first = index + 1;
        while (first + count < m_rows.Count() && IsBelow(m_rows.At(first + count), row))
            ++count;
    }
}

void FolderOutline::DeleteRow(int index)
{
    if (index < 0 || index >= m_rows.Count())
        return;
    int first = 0;
    int count = 0;
    DescendantRange(index, first, count);
    const int from = std::min(first, index);
    const int total = count + 1;
    const int top = m_rows.Top();
    // The rows below it go first, so no row ever names a parent row that is gone.
    for (int i = 0; i < count; ++i)
        m_rows.Erase(first);
    m_rows.Erase(m_graphic ? index - count : index);
    const int gone = std::clamp(top - from, 0, total);
    if (gone > 0)
        m_rows.SetTop(std::max(0, top - gone));
    RecomputeLastFlags();
}

bool FolderOutline::Fill(CFileElement* element)
{
    m_rows.Clear();
    m_root = nullptr;
    if (element == nullptr)
        return true;
    element->ExpandChildren();
    if (!CanListFolder(*element) || element->Refresh() == 1)
        return false;
    m_root = element->GetRoot();

    if (!m_graphic) {
        auto own = std::make_unique<FolderItem>(nullptr, *element);
        own->opened = true;
        m_rows.Insert(m_rows.Count(), std::move(own));
    }
    FileElementList* children = element->GetChildList();
    FolderItem* lastAppended = nullptr;
    if (children != nullptr) {
        POSITION pos = m_graphic ? children->GetTailPosition() : children->GetHeadPosition();
        while (pos) {
            CFileElement* child = children->GetAt(pos);
            pos = m_graphic ? FileElementList::PrevPosition(pos) : FileElementList::NextPosition(pos);
            if (!child->IsDirectory())
                continue;
            auto row = std::make_unique<FolderItem>(nullptr, *child);
            if (m_graphic && lastAppended == nullptr)
                row->last = true;
            lastAppended = row.get();
            m_rows.Insert(m_rows.Count(), std::move(row));
        }
    }
    if (m_graphic) {
        auto own = std::make_unique<FolderItem>(nullptr, *element);
        own->opened = true;
        own->last = true;
        m_rows.Insert(m_rows.Count(), std::move(own));
        m_rows.SetTop(m_rows.Count() - 1);
    } else {
        m_rows.At(m_rows.Count() - 1)->last = true;
        m_rows.SetTop(0);
    }
    return true;
}

void FolderOutline::ToggleExpand(int index)
{
    if (index < 0 || index >= m_rows.Count())
        return;
    FolderItem* item = m_rows.At(index);
    CFileElement* element = ElementOf(item);
    if (element == nullptr)
        return;
    element->ExpandChildren();
    if (element->GetDepth() == 0)
        return;
    const int top = m_rows.Top();
    int delta = 0;
    if (item->expanded) {
        int first = 0;
        int count = 0;
        DescendantRange(index, first, count);
        for (int i = 0; i < count; ++i)
            m_rows.Erase(first);
        delta = -count;
        item->expanded = false;
    } else {
        element->Refresh();
        FolderItem* lastChild = nullptr;
        if (FileElementList* children = element->GetChildList()) {
            POSITION pos = m_graphic ? children->GetHeadPosition() : children->GetTailPosition();
            while (pos) {
                CFileElement* child = children->GetAt(pos);
                pos = m_graphic ? FileElementList::NextPosition(pos) : FileElementList::PrevPosition(pos);
                if (!child->IsDirectory())
                    continue;
                auto row = std::make_unique<FolderItem>(item, *child);
                // Graphic style walks up to the last child, list style starts from it.
                if (m_graphic || lastChild == nullptr)
                    lastChild = row.get();
                m_rows.Insert(m_graphic ? index : index + 1, std::move(row));
                ++delta;
            }
        }
        if (m_graphic && lastChild != nullptr) {
            for (int i = index; i < index + delta; ++i)
                m_rows.At(i)->last = false;
        }
        if (lastChild != nullptr)
            lastChild->last = true;
        item->expanded = delta > 0;
    }
    ScrollAfterToggle(index, top, delta);
}

void FolderOutline::ScrollAfterToggle(int index, int top, int delta)
{
    // The rows below the top row that the view shows: rows top .. top + fit are in view. A top
    // row of `index + delta - fit` therefore puts row index + delta (the opened row in the
    // building style, the last new row in the list style) on the view's last line; one row
    // higher (`index + delta - fit - 1`) would leave that row just below the view.
    const int fit = m_rows.ViewHeight() / kRowHeight - 1;
    int newTop = top;
    if (m_graphic) {
        // Rows rising above the view: the opened row goes to the bottom of the view, or the
        // new rows start at the top when they all fit.
        if (index - top < delta)
            newTop = fit < delta ? index + delta - fit : index;
        else
            newTop = top + delta < 0 ? index + delta : top + delta;
    } else if (delta > 0 && fit < index + delta - top) {
        // The last new row would fall below the view: it goes to the bottom, or the opened row
        // to the top (below the row above it) when they do not all fit.
        newTop = delta < fit ? index + delta - fit : index - 1;
    }
    m_rows.SetTop(std::max(0, newTop));
}

bool FolderOutline::HasRowFor(LONG key, int from, int step) const
{
    for (int i = from; i >= 0 && i < m_rows.Count(); i += step) {
        if (m_rows.At(i)->key == key)
            return true;
    }
    return false;
}

void FolderOutline::RefreshTree()
{
    bool changed = false;
    for (int r = 0; r < m_rows.Count(); ++r) {
        FolderItem* item = m_rows.At(r);
        CFileElement* element = ElementOf(item);
        // Only the rows of folders that are gone go: a row dropped and made again would come back
        // out of its place among its sisters.
        if (element == nullptr || !FolderStillThere(*element)) {
            int first = 0;
            int count = 0;
            DescendantRange(r, first, count);
            DeleteRow(r);
            // The next row to look at now stands where the first deleted row stood.
            r = std::min(first, r) - 1;
            changed = true;
            continue;
        }
        bool refreshed = false;
        if (item->expanded && element->HasChildList()) {
            refreshed = true;
            if (element->Refresh() == 0 && !element->HasSubfolders()) {
                int first = 0;
                int count = 0;
                DescendantRange(r, first, count);
                for (int i = 0; i < count; ++i)
                    m_rows.Erase(first);
                if (m_graphic)
                    r -= count;
                item->expanded = false;
                changed = changed || count > 0;
            }
        }
        if (element->GetDepth() != 0 && !item->expanded)
            continue;
        if (!refreshed)
            element->Refresh();
        FileElementList* children = element->GetChildList();
        if (children == nullptr)
            continue;
        std::unordered_set<LONG> shown;
        const int step = m_graphic ? -1 : 1;
        for (int i = r; i >= 0 && i < m_rows.Count(); i += step)
            shown.insert(m_rows.At(i)->key);
        // List style keeps new rows in the tree's own order below the row.
        int insertAt = r + 1;
        POSITION pos = m_graphic ? children->GetTailPosition() : children->GetHeadPosition();
        while (pos) {
            CFileElement* child = children->GetAt(pos);
            pos = m_graphic ? FileElementList::PrevPosition(pos) : FileElementList::NextPosition(pos);
            if (!child->IsDirectory() || shown.contains(child->GetKey()))
                continue;
            auto row = std::make_unique<FolderItem>(item, *child);
            if (m_graphic) {
                m_rows.Insert(r, std::move(row));
                ++r;
            } else {
                m_rows.Insert(insertAt++, std::move(row));
            }
            changed = true;
        }
    }
    if (changed)
        RecomputeLastFlags();
}

void FolderOutline::RemoveDeadItems()
{
    for (int r = 0; r < m_rows.Count(); ++r) {
        if (ElementOf(m_rows.At(r)) != nullptr)
            continue;
        int first = 0;
        int count = 0;
        DescendantRange(r, first, count);
        DeleteRow(r);
        r = std::min(first, r) - 1;
    }
}

void FolderOutline::RecomputeLastFlags()
{
    const int count = m_rows.Count();
    std::vector<int> depth(static_cast<std::size_t>(count), -1);
    for (int i = 0; i < count; ++i) {
        if (const CFileElement* element = ElementOf(m_rows.At(i)))
            depth[static_cast<std::size_t>(i)] = element->GetDepth();
    }
    const int step = m_graphic ? -1 : 1;
    for (int i = 0; i < count; ++i) {
        FolderItem* item = m_rows.At(i);
        const int own = depth[static_cast<std::size_t>(i)];
        if (item->opened || own < 0)
            continue;
        // The last sibling: no row of the same depth follows before the outline climbs out.
        bool last = true;
        for (int j = i + step; j >= 0 && j < count; j += step) {
            const int other = depth[static_cast<std::size_t>(j)];
            if (other < 0 || other > own)
                continue;
            last = other < own || m_rows.At(j)->opened;
            break;
        }
        item->last = last;
    }
}

} // namespace korrel
