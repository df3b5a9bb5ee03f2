/*
 * Lists a folder's files by key and draws them two to a row on either side of a vertical line,
 * each with an icon and a fitted name. Build fills the list and Clear empties it. Icons and text
 * sizes are made on an item's first draw and destroyed by Clear. StepBack and StepForward move the
 * first shown item by four and set a vertical slide for the owner to animate, and GetItem turns a
 * cell of the six-row grid back into a file.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/building/CorridorView.h"

#include "zolt/building/LabelFit.h"

#include "zolt/world/Resourcer.h"
#include "zolt/world/DatabaseManager.h"

#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/DriveRootFacts.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Images.h"
#include "platform/gdi/Text.h"
#include "platform/shell/FileIcons.h"

#include <string>

namespace {

// The icon of a file, or of the file an entry of a virtual or categorised drive stands for.
HICON IconOf(CFileElement* file)
{
    CFileElement* target = file;
    if (file->GetKind() == kKindVirtual || file->GetKind() == kKindCategorised) {
        // A virtual or categorised entry takes the icon of the element it refers to; when that
        // lookup fails, it takes its own.
        if (CFileElement* referred = zoltLookupElement(LONG(file->Command(fslib::Cmd::GetReferredKey, 0, 0))))
            target = referred;
    }
    std::string path(static_cast<const char*>(target->GetPath()));
    // A file on a drive that does not answer gets the icon of its kind; the disk is not asked.
    if (!DriveRootAnswers(target->GetPath())) {
        SHFILEINFOA info {};
        const DWORD attributes = target->GetAttributes();
        return SHGetFileInfo(path.c_str(), attributes, &info, sizeof info, SHGFI_ICON | SHGFI_USEFILEATTRIBUTES) ? info.hIcon : nullptr;
    }
    WORD index = 0;
    // Either icon returned here is stored in the item and destroyed by Clear.
    return ExtractAssociatedIcon(nullptr, path.data(), &index);
}

} // namespace

zoltCorridorView::~zoltCorridorView()
{
    Clear();
}

int zoltCorridorView::Build(CFileElement* folder, bool animate)
{
    // The animate flag only turns on: once it is set, later builds with false keep it.
    if (!animated)
        animated = animate;
    if (folder == nullptr)
        return 1;
    // Only the first folder built is kept, so Refresh rebuilds that folder even after another one
    // has been built.
    if (keptFolderKey == -1)
        keptFolderKey = folder->GetKey();
    Clear();
    folder->Refresh();
    if (FileElementList* children = folder->GetChildren()) {
        items.reserve(std::size_t(children->GetCount()));
        for (POSITION pos = children->GetHeadPosition(); pos != nullptr;) {
            CFileElement* child = children->GetNext(pos);
            // Sub-folders are left out; only files become items, and only their keys are stored.
            if (child == nullptr || child->IsDirectory())
                continue;
            CorridorItem item;
            item.fileKey = child->GetKey();
            items.push_back(item);
        }
    }
    firstIndex = 0;
    centreX = kCentre;
    return 1;
}

void zoltCorridorView::Prepare(CorridorItem& item, CFileElement* file, HDC dc)
{
    if (item.prepared)
        return;
    item.prepared = true;
    item.icon = IconOf(file);
    const CString name = file->GetDisplayName();
    SIZE extent {};
    GetTextExtentPoint32(dc, name, name.GetLength(), &extent);
    item.nameWidth = extent.cx;
    item.nameHeight = extent.cy;
}

int zoltCorridorView::Draw(HDC dc, int x, int y)
{
    // Drawing starts one group of four before the first item. Example: firstIndex 8 draws from
    // item 4 with the bottom row at y + 316; firstIndex 0 draws from item 0 at y + 230.
    const int s = firstIndex >= 4 ? firstIndex - 4 : firstIndex;
    int rowY = firstIndex >= 4 ? y + 316 : y + 230;
    const int centre = centreX + x;
    HGDIOBJ oldFont = TheResourcer().fontNormal ? SelectObject(dc, TheResourcer().fontNormal) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, black);
    const int count = GetCount();
    for (int p = 0; p < kPlaces; ++p) {
        const int index = s + p;
        if (index < count)
            DrawItem(items[std::size_t(index)], dc, rowY + verticalSlide, index % 2 != 0, centre);
        // The line from the top reaches the first row only when item s + 8 exists.
        if (p == 0 && s + 8 < count) {
            MoveToEx(dc, centre, 0, nullptr);
            LineTo(dc, centre, rowY + verticalSlide);
        }
        const int i = s + p + 1;
        // The row rises after every second item, plus an extra row after every fourth, which
        // leaves a gap between groups.
        if (i % 2 == 0)
            rowY -= kRowHeight;
        if (i % 4 == 0) {
            // Every eighth place gets a cross tick and a line from the bottom. Example: at i 8 the
            // test i + 1 < 10 holds; at i 16, item 8 must exist.
            if (i % 8 == 0 && count > 0 && (i + 1 < 10 || i - 8 < count)) {
                MoveToEx(dc, centre - 7, rowY + verticalSlide, nullptr);
                LineTo(dc, centre + 7, rowY + verticalSlide);
                MoveToEx(dc, centre, 255, nullptr);
                LineTo(dc, centre, rowY + verticalSlide);
            }
            rowY -= kRowHeight;
        }
    }
    SelectObject(dc, oldPen);
    DeleteObject(black);
    if (oldFont)
        SelectObject(dc, oldFont);
    return 1;
}

void zoltCorridorView::DrawItem(CorridorItem& item, HDC dc, int y, bool right, int centre)
{
    CFileElement* file = zoltLookupElement(item.fileKey);
    if (file == nullptr)
        return;
    Prepare(item, file, dc);
    SetTextColor(dc, file->GetKindColour());
    // Example: with the line at 128, a right-hand name gets 77 pixels and a left-hand one 78.
    const int maxWidth = right ? 205 - centre : centre - 50;
    const std::string name(static_cast<const char*>(file->GetDisplayName()));
    std::string label = zoltFitLabel(name, maxWidth, [dc](std::string_view text) {
        SIZE extent {};
        GetTextExtentPoint32(dc, text.data(), int(text.size()), &extent);
        return int(extent.cx);
    });
    // A name is text: an "&" in it is shown, never taken as a mnemonic.
    if (right) {
        RECT rect { centre + 48, y - 10, 255, y + 20 };
        // The shortened text is written back into the label's own characters.
        DrawText(dc, label.data(), int(label.size()), &rect, DT_WORDBREAK | DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_NOPREFIX);
    } else {
        RECT rect { 0, y - 10, centre - 48, y + 20 };
        DrawText(dc, label.c_str(), int(label.size()), &rect, DT_RIGHT | DT_WORDBREAK | DT_NOPREFIX);
    }
    MoveToEx(dc, centre, y + 8, nullptr);
    LineTo(dc, right ? centre + 15 : centre - 43, y + 8);
    if (item.icon != nullptr)
        DrawIcon(dc, right ? centre + 15 : centre - 47, y - 10, item.icon);
}

void zoltCorridorView::StepBack()
{
    // A step is refused while a slide is still running, or when the first group is shown.
    if (verticalSlide != 0 || firstIndex - 4 < 0)
        return;
    firstIndex -= 4;
    // Landing on the first group slides by kFirstStep and any other step by kStep; a view that is
    // not animated jumps at once.
    verticalSlide = animated ? (firstIndex == 0 ? kFirstStep : kStep) : 0;
}

void zoltCorridorView::StepForward()
{
    // Example: with 6 items, index 0 steps to 4, but 4 cannot step to 8.
    if (verticalSlide != 0 || firstIndex + 4 >= GetCount())
        return;
    const int old = firstIndex;
    firstIndex += 4;
    verticalSlide = animated ? (old == 0 ? -kFirstStep : -kStep) : 0;
}

void zoltCorridorView::Refresh()
{
    if (CFileElement* folder = zoltLookupElement(keptFolderKey))
        Build(folder, false);
}

void zoltCorridorView::Clear()
{
    for (CorridorItem& item : items)
        if (item.icon != nullptr)
            DestroyIcon(item.icon);
    items.clear();
    firstIndex = 0;
}

CFileElement* zoltCorridorView::GetItem(int cell) const
{
    // Cells count from the bottom row, two to a row. Past the first group they shift down by two;
    // cells 4, 5, 10 and 11 give no item, and cells past 3 drop by two. Example: firstIndex 4 and
    // cell 8 become 6, then 4, giving item 8.
    if (firstIndex != 0)
        cell -= 2;
    if (cell < 0 || cell == 4 || cell == 5 || cell == 10 || cell == 11)
        return nullptr;
    if (cell > 3)
        cell -= 2;
    const int index = firstIndex + cell;
    if (index < 0 || index >= GetCount())
        return nullptr;
    return zoltLookupElement(items[std::size_t(index)].fileKey);
}
