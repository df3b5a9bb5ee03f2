/*
 * Holds the clipboard pane's counting and geometry as plain functions of numbers, rectangles and
 * paths, so the pane only supplies its state. DropOntoClipboard drives a drop through a pin
 * function from the caller and stops at capacity or at a refusal. The sign functions map a logical
 * point to a clipboard half or to a help id.
 */
#include "korrel/panes/clipboard/ClipboardRules.h"

#include <cstdio>

namespace korrel {

namespace {

constexpr long kClipboardHelpBoard = -200;
constexpr long kClipboardHelpCopyHalf = -209;
constexpr long kClipboardHelpMoveHalf = -210;

bool ClipboardRectHolds(const RECT& rect, POINT point)
{
    // The right and bottom edges lie outside.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

bool OnActiveSign(const RECT& sign, POINT logical)
{
    return ClipboardRectHolds(sign, logical) && logical.x - sign.left < kClipboardSignActiveWidth;
}

} // namespace

bool CanSendToOtherClipboard(int selected, int onOther)
{
    // With 3 selected and 7 on the other clipboard, 10 fits; 4 and 7 do not, and a selection of 0
    // never does.
    return selected > 0 && selected + onOther <= kClipboardCapacity;
}

bool CanPinDrop(bool hasFileList, int shownCount, bool anyNewPath)
{
    return hasFileList && shownCount < kClipboardCapacity && anyNewPath;
}

ClipboardDropOutcome DropOntoClipboard(int shownCount, std::span<const CString> paths, const std::function<PinResult(const CString&)>& pin)
{
    ClipboardDropOutcome outcome;
    outcome.dropped = static_cast<int>(paths.size());
    for (const CString& path : paths) {
        // Capacity is checked before each path, so full is set only while paths remain: with 8
        // shown and three new paths, two go in and the text reads 2 of 3.
        if (shownCount >= kClipboardCapacity) {
            outcome.full = true;
            break;
        }
        const PinResult result = pin(path);
        // A refusal ends the drop without setting full, so no message follows.
        if (result == PinResult::kRefused)
            break;
        if (result == PinResult::kAdded) {
            ++outcome.added;
            ++shownCount;
        }
    }
    return outcome;
}

std::string ClipboardFullText(const ClipboardDropOutcome& outcome)
{
    char text[160];
    std::snprintf(text, sizeof text,
        "Can't complete this operation because the \nclipboard is full. %d of %d files were copied.", outcome.added,
        outcome.dropped);
    return text;
}

int ClipboardInsertionIndex(std::span<const RECT> entries, POINT logical)
{
    // Only the drop's y counts; the first entry holding (40, y) wins.
    const POINT probe { kClipboardDropProbeX, logical.y };
    for (std::size_t index = 0; index < entries.size(); ++index)
        if (ClipboardRectHolds(entries[index], probe))
            return static_cast<int>(index);
    return -1;
}

RECT ClipboardSignRect(int clientWidth, SIZE topLeftCorner, SIZE topEdgeTile, int signHeight)
{
    const int boardWidth = clientWidth - 10;
    return { topLeftCorner.cx, topLeftCorner.cy, boardWidth - topEdgeTile.cx, topLeftCorner.cy + signHeight };
}

SignHalf SignHalfAt(const RECT& sign, POINT logical, int moveSignWidth)
{
    if (!OnActiveSign(sign, logical))
        return SignHalf::kNone;
    return logical.x - sign.left < moveSignWidth / 2 ? SignHalf::kMove : SignHalf::kCopy;
}

long SignHelpControlAt(const RECT& sign, POINT logical, int moveSignWidth)
{
    if (!OnActiveSign(sign, logical))
        return kClipboardHelpBoard;
    // With a sign picture 160 wide the middle is 80: x below 80 is MOVE, x above 80 is COPY, and
    // 80 itself is the board.
    const int x = logical.x - sign.left, middle = moveSignWidth / 2;
    if (x < middle)
        return kClipboardHelpMoveHalf;
    if (x > middle)
        return kClipboardHelpCopyHalf;
    return kClipboardHelpBoard;
}

} // namespace korrel
