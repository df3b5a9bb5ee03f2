// Where the room face puts its files, and the pane's status text.
#include "korrel/panes/file/FileListRow.h"
#include "korrel/panes/file/RoomLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using korrel::RoomSlot;

// Slots come back in file order, with top 0 as the highest row. With 34-pixel rows, n files fill
// ceil(n/2) rows. The first pair sits in the lowest row at (rows-1)*34, for example 68 for 5
// files, and each later pair moves one row up. With an odd count, the last file is alone in the
// left column.
TEST(RoomLayout, FirstFileBottomLeftSecondBottomRightThirdAboveTheFirst)
{
    struct Case {
        int count;
        std::vector<std::pair<int, bool>> slots; // top, right column
    };
    const Case cases[] = {
        { 0, {} },
        { 1, { { 0, false } } },
        { 2, { { 0, false }, { 0, true } } },
        { 3, { { 34, false }, { 34, true }, { 0, false } } },
        { 4, { { 34, false }, { 34, true }, { 0, false }, { 0, true } } },
        { 5, { { 68, false }, { 68, true }, { 34, false }, { 34, true }, { 0, false } } },
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, bool>> got;
        for (const RoomSlot& slot : korrel::LayOutRoom(c.count, korrel::kFileElementHeight))
            got.emplace_back(slot.top, slot.right);
        EXPECT_EQ(got, c.slots) << c.count << " files";
    }
}

TEST(RoomLayout, ColumnsMeetAtOneSpineAndLongNamesAreClampedToTheirColumn)
{
    // The left column is 200 wide with a 50-wide, 16-high name: icon at 200-34=166, name at
    // 166-50=116, text top at 68+34/2-16/2.
    const auto left = korrel::MeasureFileElement(0, 68, 200, 50, 16);
    EXPECT_EQ(left.rect.left, 0);
    EXPECT_EQ(left.rect.right, 200);
    EXPECT_EQ(left.rect.bottom - left.rect.top, 34);
    EXPECT_EQ(left.iconX, 166);
    EXPECT_EQ(left.textLeft, 116) << "the name ends where the icon begins";
    EXPECT_EQ(left.textTop, 68 + 17 - 8);
    EXPECT_EQ(korrel::FileNameRoom(left, false), 50);

    // In the right column the icon sits at 200+20=220 and the name follows it at 220+34=254,
    // leaving 400-254=146 for the name.
    const auto right = korrel::MeasureFileElement(200, 68, 200, 50, 16);
    EXPECT_EQ(right.rect.left, 200);
    EXPECT_EQ(right.rect.right, 400);
    EXPECT_EQ(right.iconX, 220);
    EXPECT_EQ(right.textLeft, 254);
    EXPECT_EQ(right.spineX, left.spineX) << "both columns hang on the pane's one vertical line";
    EXPECT_EQ(korrel::FileNameRoom(right, true), 146);

    // The 900-wide name is clamped, so its left edge lands at 3, inside the column.
    const auto wide = korrel::MeasureFileElement(0, 0, 200, 900, 16);
    EXPECT_EQ(wide.textLeft, 200 - 163 - 34) << "a name never runs out of its column";

    // The pane grew: the right column moves over, top and text top stay.
    const auto moved = korrel::RemeasureFileElement(right, true, 300, 50);
    EXPECT_EQ(moved.rect.left, 300);
    EXPECT_EQ(moved.rect.top, 68);
    EXPECT_EQ(moved.textTop, right.textTop);
    EXPECT_EQ(moved.spineX, korrel::RemeasureFileElement(left, false, 300, 50).spineX);
}

// Bytes stay in bytes below 1024, in KB below 1048576, and in MB from there on, each with one
// decimal. 1048575/1024 is 1023.999, which rounds to "1024.0 KB". 5368709120 is 5*2^30, giving
// 5120 MB, so the size must travel in 64 bits.
TEST(FilePaneStatusText, CountsAndSizesInBytesKilobytesAndMegabytes)
{
    struct Case {
        int count;
        std::uint64_t bytes;
        bool selection;
        const char* text;
    };
    const Case cases[] = {
        { 0, 0, false, "0 object(s)  0.0 bytes" },
        { 3, 1023, false, "3 object(s)  1023.0 bytes" },
        { 1, 1024, true, "1 object(s) selected  1.0 KB" },
        { 2, 1048575, true, "2 object(s) selected  1024.0 KB" },
        { 4, 1048576, false, "4 object(s)  1.0 MB" },
        { 1, 5368709120ULL, true, "1 object(s) selected  5120.0 MB" }, // beyond 32 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(korrel::FilePaneStatusText(c.count, c.bytes, c.selection), c.text);
}

} // namespace
