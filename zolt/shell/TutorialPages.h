#pragma once

// The picture tutorials' page table: 46 fixed records of 44 bytes (id, previous page, next page,
// picture name), short sequences chained by their previous and next ids. There is no page 17.

#include <cstdint>
#include <span>

namespace zolt {

struct zoltTutorialPage {
    std::int32_t id;
    std::int32_t previous; // -1: none
    std::int32_t next; // -1: none
    char picture[32]; // zero-terminated
};
static_assert(sizeof(zoltTutorialPage) == 44);

std::span<const zoltTutorialPage> TutorialPages();
// The record of a page id, scanning the table in order; null for an id not in it.
const zoltTutorialPage* FindTutorialPage(int id);

// The page an automatic tutorial shows once after its last page, or -1: pages 0 and 13 lead on only
// for beginners.
int TutorialFollowUp(int closedPage, bool beginner);

}
