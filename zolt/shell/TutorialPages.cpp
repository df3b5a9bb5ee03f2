/*
 * Holds the fixed tables of tutorial pages and follow-ups, searched by a linear scan in table
 * order.
 */
#include "zolt/shell/TutorialPages.h"

#include <array>

namespace zolt {
namespace {

// Each row holds id, previous, next and picture name. Lookups go by id rather than index because
// id 17 is absent: from index 17 onward the index is one less than the id (index 17 holds page
// 18). Each id appears once, so the first match is the only one.
constexpr std::array<zoltTutorialPage, 46> kTutorialPages { {
    { 0, -1, -1, "mouse_p1_plain.png" },
    { 1, -1, -1, "dialog_p1_plain.png" },
    { 2, -1, 3, "cpanl_p1_plain.png" },
    { 3, 2, 4, "cpanl_p2_plain.png" },
    { 4, 3, 5, "cpanl_p3_plain.png" },
    { 5, 4, 6, "cpanl_p4_plain.png" },
    { 6, 5, -1, "cpanl_p5_plain.png" },
    { 7, -1, -1, "foyer_p1_plain.png" },
    { 8, -1, -1, "keys_p1_plain.png" },
    { 9, -1, -1, "tutorial_p1_plain.png" },
    { 10, -1, 11, "lobby_p1_plain.png" },
    { 11, 10, 12, "lobby_p2_plain.png" },
    { 12, 11, 13, "lobby_p3_plain.png" },
    { 13, 12, -1, "lobby_p4_plain.png" },
    { 14, -1, 15, "int_design_p1_plain.png" },
    { 15, 14, 16, "int_design_p2_plain.png" },
    { 16, 15, -1, "int_design_p3_plain.png" },
    { 18, -1, 19, "corridor_p1_plain.png" },
    { 19, 18, -1, "corridor_p2_plain.png" },
    { 20, -1, 21, "branch_p1_plain.png" },
    { 21, 20, -1, "branch_p2_plain.png" },
    { 22, -1, 23, "snapshot_p1_plain.png" },
    { 23, 22, 24, "snapshot_p2_plain.png" },
    { 24, 23, 25, "snapshot_p3_plain.png" },
    { 25, 24, 26, "snapshot_p4_plain.png" },
    { 26, 25, 27, "snapshot_p5_plain.png" },
    { 27, 26, -1, "snapshot_p6_plain.png" },
    { 28, -1, 29, "delete_p1_plain.png" },
    { 29, 28, 30, "delete_p2_plain.png" },
    { 30, 29, 31, "delete_p3_plain.png" },
    { 31, 30, -1, "delete_p4_plain.png" },
    { 32, -1, 33, "filter_p1_plain.png" },
    { 33, 32, -1, "filter_p2_plain.png" },
    { 34, -1, 35, "map_p1_plain.png" },
    { 35, 34, 36, "map_p2_plain.png" },
    { 36, 35, 37, "map_p3_plain.png" },
    { 37, 36, 38, "map_p4_plain.png" },
    { 38, 37, 39, "map_p5_plain.png" },
    { 39, 38, 40, "map_p6_plain.png" },
    { 40, 39, -1, "map_p7_plain.png" },
    { 41, -1, -1, "elev_ant_p1_plain.png" },
    { 42, -1, 43, "elev_p1_plain.png" },
    { 43, 42, 44, "elev_p2_plain.png" },
    { 44, 43, -1, "elev_p3_plain.png" },
    { 45, -1, -1, "vdrive_p1.png" },
    { 46, -1, -1, "new_p1_plain.png" },
} };

// One follow-up rule: the page just closed, the page to show next, and whether the rule applies
// only to beginners.
struct TutorialFollowUpRow {
    int closed;
    int next;
    bool beginnersOnly;
};
// Closing page 45 leads to page 2 for everyone; closing page 0 leads to page 1 only for beginners.
// Each closed page appears in at most one row.
constexpr std::array<TutorialFollowUpRow, 6> kTutorialFollowUps { {
    { 0, 1, true },
    { 6, 7, false },
    { 7, 8, false },
    { 8, 9, false },
    { 13, 14, true },
    { 45, 2, false },
} };

}

// Covers all 46 records in id order.
std::span<const zoltTutorialPage> TutorialPages()
{
    return kTutorialPages;
}

const zoltTutorialPage* FindTutorialPage(int id)
{
    for (const auto& page : kTutorialPages)
        if (page.id == id)
            return &page;
    return nullptr;
}

// A non-beginner skips the beginners-only rows, so for them closing page 0 or 13 gives -1.
int TutorialFollowUp(int closedPage, bool beginner)
{
    for (const auto& row : kTutorialFollowUps)
        if (row.closed == closedPage && (beginner || !row.beginnersOnly))
            return row.next;
    return -1;
}

}
