#pragma once

// Where the toolbar's bitmap buttons and score panel sit: the 24 slots with the buttons' commands
// and pictures, the rectangles of the hit list at creation and after a relayout for the frame's
// width, and which button a point is over.

#include "platform/gdi/GdiTypes.h"
#include "platform/win32/Types.h"

#include <array>
#include <span>
#include <vector>

namespace korrel {

// A slot of the bar: a bitmap button (index 0 to 17, the panel 14), or a separator (index -1).
struct ToolSlot {
    UINT commandId;
    int index;
    int width;
    UINT normalBitmap;
    UINT secondBitmap;
};

// A hit-list record: the rectangle in the bar's client coordinates and the button's index.
struct ToolRecord {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
    LONG index;
    bool operator==(const ToolRecord&) const = default;
};

inline constexpr int kToolSlotCount = 24;
inline constexpr int kToolButtonCount = 17;
inline constexpr int kToolRecordCount = 18;
inline constexpr int kScorePanelIndex = 14;
inline constexpr int kLaunchIndex = 17;
// The buttons whose second picture shows while their dialogs are open.
inline constexpr int kCategorizeIndex = 7;
inline constexpr int kNewVirtualDriveIndex = 8;
inline constexpr int kInclusionListIndex = 9;
inline constexpr UINT kScorePanelId = 250;
// What the help is told when the pointer is over the bar but no button.
inline constexpr LONG kToolBarHelpControl = 128;
inline constexpr int kToolButtonTop = 2;
inline constexpr int kToolButtonBottom = 27;
inline constexpr int kScorePanelBottom = 32;
inline constexpr int kScorePanelWidth = 288;
inline constexpr int kScorePanelHeight = 30;

extern const std::array<ToolSlot, kToolSlotCount> kToolSlots;

// The slot holding a button or the panel.
const ToolSlot& SlotOfIndex(int index);
// The records as the bar is filled (the slots' widths as the table gives them).
std::vector<ToolRecord> CreationRecords();
// The gap between groups for a client width: (width - 763) / 6, kept within 5 to 10.
int RelayoutGap(int width);
// The records after a relayout with that gap.
std::vector<ToolRecord> RelaidRecords(int gap);
// The separators' widths after a relayout with that gap, by slot (0 for button slots).
std::array<int, kToolSlotCount> RelaidSeparatorWidths(int gap);
// The index of the last record holding the point, or -1.
int HitIndex(std::span<const ToolRecord> records, POINT point);

} // namespace korrel
