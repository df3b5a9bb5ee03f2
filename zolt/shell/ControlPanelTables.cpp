/*
 * Holds the fixed page table and builds each page's button list from it. Every front page names
 * the page its spin steps to (nextId) and its flip page (otherId). A flip page has nextId -1 and
 * points back to its front page. ButtonsOf builds all the lists on its first call: each page's own
 * buttons in columns 0–2 are joined by column-3 navigation buttons, and the list is sorted by row,
 * then by column. Flip pages get flip-down and flip-then-spin; other pages get flip-up only when
 * they have a flip page, and a plain spin.
 */
#include "zolt/shell/ControlPanelTables.h"

#include <algorithm>
#include <vector>

namespace zolt::panel {

namespace {

// Front pages come first and flip pages 1, 4, 6, 8, 10, 13 and 17 follow. Pages 2, 11 and 14 have
// otherId -1 and so get no flip-up button. The face field agrees with kPageToItem, for example
// page 13 belongs to face 7.
constexpr std::array<PageSpec, kPageCount> kPages { {
    { 0, 2, 1, 0, true, false },
    { 2, 3, -1, 1, false, false },
    { 3, 5, 4, 2, false, false },
    { 5, 7, 6, 3, false, false },
    { 7, 9, 8, 4, false, false },
    { 9, 11, 10, 5, false, false },
    { 11, 12, -1, 6, false, false },
    { 12, 14, 13, 7, false, false },
    { 14, 16, -1, 8, false, false },
    { 16, 0, 17, 9, false, false },
    { 1, -1, 0, 0, false, false },
    { 4, -1, 3, 2, false, false },
    { 6, -1, 5, 3, false, false },
    { 8, -1, 7, 4, false, true },
    { 10, -1, 9, 5, false, true },
    { 13, -1, 12, 7, false, false },
    { 17, -1, 16, 9, false, false },
} };

// The command and tip of the help button in column 3, row 1.
struct HelpSpec {
    int command;
    int tip;
};

// A front page and its flip page share one entry, so pages 3 and 4 both give {40, 17}. Pages 16
// and 17 fall to the default.
HelpSpec HelpOf(int page)
{
    switch (page) {
    case 0:
    case 1:
        return { 38, 8 };
    case 2:
        return { 39, 12 };
    case 3:
    case 4:
        return { 40, 17 };
    case 5:
    case 6:
        return { 81, 73 };
    case 7:
    case 8:
        return { 41, 20 };
    case 9:
    case 10:
        return { 25, 27 };
    case 11:
        return { 42, 33 };
    case 12:
    case 13:
        return { 43, 37 };
    case 14:
        return { 44, 41 };
    default:
        return { 45, 47 };
    }
}

// Names the eighth ButtonSpec field, delayed, where it appears in the lists below.
constexpr bool kDelayed = true;

// The fields run column, row, command, normalFrame, litFrame, labelFrame, tip. Page 1's first two
// entries are label-only (command 0). Pages 0, 3, 5, 7, 12 and 16 have no own buttons and get only
// the column-3 set.
std::vector<ButtonSpec> OwnButtons(int page)
{
    switch (page) {
    case 1:
        return {
            { 0, 0, 0, 0, 0, 10, -1, false, true },
            { 1, 0, 0, 0, 0, 36, -1, false, true },
            { 0, 1, 46, 0, 1, 6, 7 },
            { 1, 1, 47, 6, 7, 6, 7 },
            { 2, 1, 53, 10, 11, 40, 83, kDelayed },
            { 0, 2, 48, 0, 1, 39, 11 },
            { 1, 2, 49, 6, 7, 39, 11 },
            { 0, 3, 50, 0, 1, 18, 9 },
            { 1, 3, 51, 6, 7, 18, 9 },
            { 2, 3, 52, 2, 3, 4, 6 },
        };
    case 2:
        return { { 0, 1, 26, 2, 3, 15, 13, kDelayed } };
    case 4:
        return { { 0, 0, 59, 4, 5, 7, 16 }, { 0, 3, 80, 6, 7, 40, 18, kDelayed } };
    case 6:
        return { { 2, 0, 35, 0, 1, 1, 84 }, { 2, 1, 36, 0, 1, 0, 85 }, { 0, 2, 71, 2, 3, 31, 76 },
            { 2, 2, 72, 8, 9, 5, 75 } };
    case 8:
        return { { 0, 1, 27, 0, 1, 3, 19 }, { 1, 1, 28, 0, 1, 43, 22 }, { 2, 1, 29, 0, 1, 25, 21 },
            { 1, 2, 69, 0, 1, 24, 3 }, { 1, 3, 70, 0, 1, 23, 2 } };
    case 9:
        return { { 0, 0, 22, 4, 5, 9, 25, kDelayed }, { 1, 0, 23, 6, 7, 37, 31 }, { 0, 2, 24, 0, 1, 13, 26 },
            { 0, 3, 76, 12, 13, -1, 82 }, { 1, 3, 77, 14, 15, -1, 79 }, { 2, 3, 78, 16, 17, -1, 80 } };
    case 10:
        return { { 0, 0, 79, 6, 7, 42, 32, kDelayed }, { 0, 1, 37, 4, 5, 30, 30, kDelayed },
            { 1, 2, 74, 0, 1, 24, 3 }, { 0, 3, 73, 10, 11, 38, 81 }, { 1, 3, 75, 0, 1, 23, 2 },
            { 2, 3, 67, 0, 1, 26, 29 } };
    case 11:
        return { { 0, 1, 61, 6, 7, 20, 35, kDelayed }, { 1, 1, 62, 6, 7, 19, 34, kDelayed },
            { 2, 1, 63, 6, 7, 21, 36, kDelayed } };
    case 13:
        return { { 0, 1, 64, 2, 3, 28, 39 }, { 1, 1, 65, 2, 3, 27, 38 }, { 2, 1, 66, 2, 3, 29, 40 } };
    case 14:
        return { { 0, 1, 32, 6, 7, 33, 43 }, { 1, 1, 33, 0, 1, 32, 42 }, { 2, 1, 34, 6, 7, 34, 44 },
            { 0, 3, 80, 6, 7, 40, 18, kDelayed } };
    case 17:
        return { { 0, 1, 56, 0, 1, 8, 45 }, { 1, 1, 57, 0, 1, 44, 78 }, { 2, 1, 54, 2, 3, 17, 48 },
            { 0, 2, 58, 6, 7, 2, 77 }, { 2, 2, 55, 2, 3, 45, 49 } };
    default:
        return {};
    }
}

std::vector<ButtonSpec> BuildButtons(const PageSpec& page)
{
    std::vector<ButtonSpec> buttons = OwnButtons(page.id);
    // nextId -1 marks a flip page. The same test chooses kCmdFlipSpin over kCmdSpin below.
    const bool flipPage = page.nextId == -1;
    if (flipPage)
        buttons.push_back({ 3, 0, kCmdFlipDown, 8, 9, 11, 1 });
    else if (page.otherId != -1)
        buttons.push_back({ 3, 0, kCmdFlipUp, 8, 9, 12, 4 });
    const HelpSpec help = HelpOf(page.id);
    buttons.push_back({ 3, 1, help.command, 0, 1, 14, help.tip });
    buttons.push_back({ 3, 2, kCmdMap, 2, 3, 22, 28 });
    buttons.push_back({ 3, 3, flipPage ? kCmdFlipSpin : kCmdSpin, 8, 9, 35, kTipSpin });
    // The sort is stable, so entries at the same position keep their order. For page 4 this gives:
    // row 0 with column 0, then column 3 (flip-down); row 1 with help; row 2 with map; row 3 with
    // column 0, then column 3 (flip-spin).
    std::stable_sort(buttons.begin(), buttons.end(),
        [](const ButtonSpec& a, const ButtonSpec& b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });
    return buttons;
}

}

std::span<const PageSpec> Pages()
{
    return kPages;
}

// Built once, on the first call, and kept for the rest of the program, so returned spans stay
// valid. The array has 18 slots, indexed by id. Id 15 has no page and, like out-of-range ids,
// gives an empty span.
std::span<const ButtonSpec> ButtonsOf(int pageId)
{
    static auto* tables = [] {
        auto* all = new std::array<std::vector<ButtonSpec>, 18>;
        for (const auto& page : kPages)
            (*all)[size_t(page.id)] = BuildButtons(page);
        return all;
    }();
    if (pageId < 0 || pageId >= int(tables->size()))
        return {};
    return (*tables)[size_t(pageId)];
}

}
