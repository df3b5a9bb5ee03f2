/*
 * Keeps one item per drive, in the database's drive order from index 0 upward, plus a roof item
 * when there are more than two drives, and draws them from the highest index down so the first
 * drive sits at the bottom. Build fills the list and scrolls the current drive into view. The
 * scroll methods change scrollOffset (whole 29-pixel rows) or horizontalOffset; when animated they
 * also set a slide, and the next step is refused until that slide is back at 0. Draw and GetItemAt
 * lay the rows out through FirstDrawn and FirstTop, while GetVisibleItem works its index out from
 * scrollOffset directly.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/building/DriveView.h"

#include "zolt/common/DebugLog.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Resourcer.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"

#include <algorithm>

// Items hold pointers to these members, so the list is only usable while this view lives.
zoltDriveView::zoltDriveView()
{
    zoltLoadPicture(middle, kMiddle, false);
    zoltLoadPicture(middleLit, kMiddleLit, false);
    zoltLoadPicture(ground, kGround, false);
    zoltLoadPicture(groundLit, kGroundLit, false);
    zoltLoadPicture(basement, kBasement, false);
    zoltLoadPicture(basementLit, kBasementLit, false);
    zoltLoadPicture(roof, kRoof, true);
}

int zoltDriveView::Build(CFileElement* element, bool animate)
{
    // Once animated is set it stays set: a later Build with false does not turn sliding off.
    if (!animated)
        animated = animate;
    // The drive is the element's topmost ancestor; an element with no parent is its own drive.
    CFileElement* drive = element;
    while (drive != nullptr && drive->GetParent() != nullptr)
        drive = drive->GetParent();
    currentDriveKey = GetKeyOf(drive);
    // currentIndex stays -1 when no listed drive has the current key.
    currentIndex = -1;
    horizontalOffset = kStartOffset;
    if (FileSystemRoot* root = TheDatabaseManager().GetRoot())
        root->Sort(kSortByKindThenName);
    items.clear();
    int index = 0;
    // The loop stops at the first index with no drive, leaving index equal to the drive count.
    for (CFileElement* floor = TheDatabaseManager().GetDrive(0); floor != nullptr;
         floor = TheDatabaseManager().GetDrive(++index)) {
        if (floor->GetKey() == currentDriveKey)
            currentIndex = index;
        if (index == 0)
            items.push_back({ floor->GetKey(), &basement, &basementLit });
        else if (index == 1)
            items.push_back({ floor->GetKey(), &ground, &groundLit });
        else
            items.push_back({ floor->GetKey(), &middle, &middleLit });
    }
    // The roof goes on only above three or more drives: with two drives the list is the basement
    // and the ground floor alone.
    if (index > 2)
        items.push_back({ -1, &roof, &roof });
    ScrollToCurrent();
    return 1;
}

int zoltDriveView::FirstDrawn() const
{
    // Rows are drawn from the top down, starting from the highest index. Example: 6 items and
    // scrollOffset 58 give k = 2, so the top row is index 3; a negative offset starts at the last
    // item.
    const int k = scrollOffset / kRowHeight;
    return scrollOffset < 0 ? GetCount() - 1 : GetCount() - 1 - k;
}

int zoltDriveView::FirstTop(int y) const
{
    // Integer division makes offsets -28..28 give k = 0 and a top edge 50 pixels above y; any
    // other k gives 21 pixels above, so the first row is partly cut off.
    const int k = scrollOffset / kRowHeight;
    return y + 8 - kRowHeight - (k == 0 ? kRowHeight : 0);
}

int zoltDriveView::Draw(HDC dc, int x, int y)
{
    zoltResourcer& resources = TheResourcer();
    int top = FirstTop(y);
    int drawn = 0;
    for (int i = FirstDrawn(); i >= 0 && i < GetCount() && drawn < kMaxItemsDrawn; --i, ++drawn) {
        const FloorItem& item = items[std::size_t(i)];
        // The roof's key -1 never counts as current, even while currentDriveKey is -1.
        MaskedBitmap* picture = item.driveKey != -1 && item.driveKey == currentDriveKey ? item.litPicture : item.picture;
        // The slides are added so that a row just stepped is drawn where it was and moves as the
        // slide returns to 0.
        const int x0 = x + horizontalOffset + horizontalSlide;
        const int shown = top - verticalSlide;
        picture->Draw(CDC::FromHandle(dc), x0 + 8, shown);
        if (CFileElement* drive = zoltLookupElement(item.driveKey)) {
            SetBkMode(dc, TRANSPARENT);
            // A virtual drive's kind colour is blue, a categorised drive's magenta.
            SetTextColor(dc, drive->GetKindColour());
            HGDIOBJ oldFont = resources.fontNormal ? SelectObject(dc, resources.fontNormal) : nullptr;
            const CString name = drive->GetDisplayName();
            RECT measure { 0, 0, 0, 0 };
            DrawText(dc, name, -1, &measure, DT_CALCRECT | DT_NOPREFIX);
            const int h = measure.bottom - measure.top;
            // The label sits 10 pixels right of the picture; for a 29-pixel storey and 14-pixel
            // text it starts (29 - 7) / 2 = 11 pixels below the storey's top.
            TextOut(dc, x0 + picture->GetWidth() + 10, shown + (picture->GetHeight() - h / 2) / 2, name,
                name.GetLength());
            if (oldFont)
                SelectObject(dc, oldFont);
        }
        // Rows stack by the drawn picture's height, so storeys of different heights keep their own
        // spacing.
        top += picture->GetHeight();
    }
    return 1;
}

void zoltDriveView::ScrollUp()
{
    // A step is refused until the previous slide is back at 0.
    if (verticalSlide != 0)
        return;
    if (animated) {
        // Up lowers the offset, which shows higher storeys. The floor is -29, and a step clamped
        // there gets no slide.
        scrollOffset -= kRowHeight;
        if (scrollOffset < -kRowHeight)
            scrollOffset = -kRowHeight;
        else
            verticalSlide = kRowHeight;
        return;
    }
    // Without animation the jump is 128 / 29 = 4 rows, 116 pixels: from 58 it would reach -58 and
    // is clamped to -29.
    scrollOffset = std::max(scrollOffset + kRowHeight * (-kJump / kRowHeight), -kRowHeight);
}

void zoltDriveView::ScrollDown()
{
    if (verticalSlide != 0)
        return;
    // The window holds 256 / 29 = 8 rows, so 11 items give a limit of (11 - 8) * 29 = 87.
    const int limit = (GetCount() - kWindowHeight / kRowHeight) * kRowHeight;
    if (animated) {
        scrollOffset += kRowHeight;
        if (scrollOffset > limit)
            scrollOffset = limit;
        else
            verticalSlide = -kRowHeight;
        return;
    }
    scrollOffset = std::min(scrollOffset + kRowHeight * (kJump / kRowHeight), limit);
}

void zoltDriveView::ScrollLeft()
{
    if (horizontalSlide != 0)
        return;
    if (animated) {
        // The slide is minus the real step, so offset plus slide starts where the row was. From
        // -40 the offset becomes -20 with slide -20; from -10 it becomes 0 with slide -10.
        const int moved = horizontalOffset + kSideStep;
        horizontalOffset = std::min(moved, 0);
        // Past 0 the slide is shortened to the part that was possible.
        horizontalSlide = moved > 0 ? moved - kSideStep : -kSideStep;
        return;
    }
    horizontalOffset = std::min(horizontalOffset + kSideJump, 0);
}

void zoltDriveView::ScrollRight()
{
    if (horizontalSlide != 0)
        return;
    if (animated) {
        // Rightward steps have no bound.
        horizontalOffset -= kSideStep;
        horizontalSlide = kSideStep;
        return;
    }
    horizontalOffset -= kSideJump;
}

void zoltDriveView::ScrollToCurrent()
{
    // v is the top row's index, one lower when the current drive is the basement. Example: 12
    // items, offset 0 and current index 2 give 2 < 11 - 6, so animated steps go down to 29, 58 and
    // 87, where 2 < 12 - 3 - 7 no longer holds.
    const int c = currentIndex;
    const int n = GetCount();
    int k = scrollOffset / kRowHeight;
    int v = n - k - 1;
    if (c == 0)
        --v;
    DebugLog("\r\nOffset val is %d, m_Index is %d", v, c);
    if (c > v - 1) {
        while (c > n - k - 2) {
            // Clearing the slide each turn keeps ScrollUp from refusing the next step. The loop
            // ends at the latest at offset -29, where k = -1 makes n - k - 2 the last index.
            verticalSlide = 0;
            ScrollUp();
            k = scrollOffset / kRowHeight;
        }
    } else if (c < v - 6) {
        while (c < n - k - 7) {
            verticalSlide = 0;
            const int before = scrollOffset;
            ScrollDown();
            k = scrollOffset / kRowHeight;
            // ScrollDown stops at its limit, so an unchanged offset ends the loop.
            if (scrollOffset == before)
                break;
        }
    }
    horizontalOffset = kStartOffset;
}

void zoltDriveView::Clear()
{
    items.clear();
}

CFileElement* zoltDriveView::GetVisibleItem(int row) const
{
    const int n = GetCount();
    int k = scrollOffset / kRowHeight;
    // k is pushed one further from zero. Example: offset 29 gives k = 2, so with 12 items row 0
    // maps to 12 - 0 - 2 - 1 = 9.
    if (k != 0)
        k += k / std::abs(k);
    int position = 0;
    if (k > 0)
        position = n - row - k - 1;
    else if (k == 0)
        position = n - row - 2;
    else
        position = n - row - 1;
    // Positions below 1 move up by one; anything still outside the list gives null.
    if (position < 1)
        ++position;
    DebugLog("\r\nzoltDriveView::GetVisibleItem - item position is %d, Number of items = %d", position, n);
    if (position < 0 || position >= n)
        return nullptr;
    return zoltLookupElement(items[std::size_t(position)].driveKey);
}

CFileElement* zoltDriveView::GetItemAt(int y) const
{
    // Uses the same layout as Draw at (0, 0), but takes each row's height from its unlit picture.
    int top = FirstTop(0);
    int drawn = 0;
    for (int i = FirstDrawn(); i >= 0 && i < GetCount() && drawn < kMaxItemsDrawn; --i, ++drawn) {
        const FloorItem& item = items[std::size_t(i)];
        const int height = item.picture->GetHeight();
        const int shown = top - verticalSlide;
        if (y >= shown && y < shown + height)
            return zoltLookupElement(item.driveKey);
        top += height;
    }
    return nullptr;
}
