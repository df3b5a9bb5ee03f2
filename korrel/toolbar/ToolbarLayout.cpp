/*
 * Turns the slot table into the toolbar's geometry. While the bar is filled, each non-separator
 * slot becomes a hit-list record whose left edge is the running sum of the widths before it. A
 * relayout ignores the table's positions and instead places each group at a fixed offset plus a
 * multiple of a gap derived from the client width. RelaidRecords and RelaidSeparatorWidths take
 * the same gap, so the placeholder separators line up with the moved buttons. HitIndex searches
 * whichever record list the caller holds.
 */
#include "korrel/toolbar/ToolbarLayout.h"

#include <algorithm>

namespace korrel {

namespace {

constexpr int kToolButtonWidth = 25;
constexpr int kLaunchWidth = 68;
constexpr int kToolSeparatorWidth = 8;
// The narrowest client width that gets a wider gap than the narrowest one.
constexpr int kRelayoutBase = 763;
constexpr int kGapGroups = 6;
constexpr int kSmallestGap = 5;
constexpr int kLargestGap = 10;

// A button's record at a left edge is 68 pixels wide for the launch button and 25 for the rest,
// from top 2 to bottom 27; HitIndex treats these rectangles as half-open.
ToolRecord ButtonRecord(int left, int index)
{
    const int width = index == kLaunchIndex ? kLaunchWidth : kToolButtonWidth;
    return { left, kToolButtonTop, left + width, kToolButtonBottom, index };
}

} // namespace

// The table's order is the bar's left-to-right order: 18 slots with index 0 to 17 and six
// separators (index -1) between groups, with the panel (index 14) in slot 19;
// RelaidSeparatorWidths refers to these positions.
const std::array<ToolSlot, kToolSlotCount> kToolSlots { {
    { 40995, 0, 25, 200, 201 }, // Delete
    { 40997, 1, 25, 210, 211 }, // Properties
    { 32834, 2, 25, 214, 215 }, // Undo
    { 0, -1, 8, 0, 0 },
    { 32802, 3, 25, 218, 219 }, // preview font larger
    { 32803, 4, 25, 220, 221 }, // preview font smaller
    { 32804, 5, 25, 202, 203 }, // choose preview font
    { 0, -1, 8, 0, 0 },
    { 32856, 6, 25, 265, 264 }, // Remove Categorization
    { 32817, 7, 25, 198, 199 }, // Categorize
    { 32805, 8, 25, 216, 217 }, // New Virtual Drive
    { 32818, 9, 25, 208, 209 }, // Inclusion List
    { 32826, 10, 25, 212, 213 }, // View Style
    { 32829, 11, 25, 204, 205 }, // Floor Gaps
    { 0, -1, 8, 0, 0 },
    { 32806, 12, 25, 257, 256 }, // Skill: beginner, expert
    { 0, -1, 8, 0, 0 },
    { 32849, 13, 25, 206, 207 }, // Toggle Omvar Help
    { 0, -1, 8, 0, 0 },
    { kScorePanelId, kScorePanelIndex, 288, 0, 0 },
    { 0, -1, 8, 0, 0 },
    { 120, 15, 25, 274, 273 }, // Feedback
    { 32862, 16, 25, 292, 291 }, // Overview
    { 32863, 17, 68, 294, 293 }, // Launch the 3D browser
} };

const ToolSlot& SlotOfIndex(int index)
{
    // An index that no slot has falls back to the first slot, while -1 matches the first
    // separator, whose command is 0.
    const auto found = std::find_if(kToolSlots.begin(), kToolSlots.end(), [index](const ToolSlot& s) { return s.index == index; });
    return found != kToolSlots.end() ? *found : kToolSlots.front();
}

std::vector<ToolRecord> CreationRecords()
{
    std::vector<ToolRecord> records;
    int x = 0;
    for (const ToolSlot& slot : kToolSlots) {
        if (slot.index == kScorePanelIndex)
            records.push_back({ x, kToolButtonTop, x + slot.width, kScorePanelBottom, slot.index });
        else if (slot.index >= 0)
            records.push_back(ButtonRecord(x, slot.index));
        // Trace: the first group sits at 0, 25 and 50, and the separator at 75 moves x to 83, so
        // the second group starts at 83 and the panel ends up at 390.
        x += slot.index >= 0 ? slot.width : kToolSeparatorWidth;
    }
    return records;
}

int RelayoutGap(int width)
{
    // Division truncates toward zero before the clamp: width 800 gives 37 / 6 = 6 and 823 gives
    // 10, while anything up to 798, including widths below 763, gives 5.
    return std::clamp((width - kRelayoutBase) / kGapGroups, kSmallestGap, kLargestGap);
}

std::vector<ToolRecord> RelaidRecords(int gap)
{
    const int g = gap;
    std::vector<ToolRecord> records;
    for (int i = 0; i < 3; ++i)
        records.push_back(ButtonRecord(i * kToolButtonWidth, i));
    for (int i = 3; i < 6; ++i)
        records.push_back(ButtonRecord(g + 75 + (i - 3) * kToolButtonWidth, i));
    for (int i = 6; i < 12; ++i)
        records.push_back(ButtonRecord(2 * g + 150 + (i - 6) * kToolButtonWidth, i));
    records.push_back(ButtonRecord(3 * g + 300, 12));
    records.push_back(ButtonRecord(4 * g + 325, 13));
    // The panel spans 288 pixels, and the last three buttons start one gap after its right edge.
    records.push_back({ 5 * g + 347, kToolButtonTop, 5 * g + 635, kScorePanelBottom, kScorePanelIndex });
    records.push_back(ButtonRecord(6 * g + 635, 15));
    records.push_back(ButtonRecord(6 * g + 660, 16));
    records.push_back(ButtonRecord(6 * g + 685, 17));
    return records;
}

std::array<int, kToolSlotCount> RelaidSeparatorWidths(int gap)
{
    std::array<int, kToolSlotCount> widths {};
    // Slots 3, 7, 14, 16, 18 and 20 are the six separators, and button slots stay 0.
    for (int slot : { 3, 7, 14, 16, 20 })
        widths[static_cast<std::size_t>(slot)] = gap;
    // The panel's slot sits three pixels further left than the other groups' gaps would put it.
    widths[18] = gap - 3;
    return widths;
}

int HitIndex(std::span<const ToolRecord> records, POINT point)
{
    int index = -1;
    // Every record is checked and the last one containing the point wins; right and bottom edges
    // are excluded.
    for (const ToolRecord& r : records)
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            index = r.index;
    return index;
}

} // namespace korrel
