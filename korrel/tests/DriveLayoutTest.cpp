// How the drive pane stacks its drives, and the refusals of a drop on a drive or a folder row.
#include "korrel/panes/drive/DriveStoreys.h"
#include "korrel/panes/file/RoomDropRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korrel::Storey;

namespace {

// One letter per storey, top down: R roof, F floor, G ground floor, B basement, L list row;
// the number is the element's top.
std::string Stack(std::vector<int> kinds, bool graphic, bool gaps)
{
    std::string out;
    for (const korrel::StoreyPlace& place : korrel::StackDrives(kinds, graphic, gaps)) {
        const char letter[] = { 'R', 'F', 'G', 'B', 'L' };
        out += letter[static_cast<int>(place.storey)];
        out += std::to_string(place.child) + "@" + std::to_string(place.y) + " ";
    }
    return out;
}

TEST(DriveStoreys, TheLastDriveIsTheRoofTheSecondTheGroundFloorAndTheFirstTheBasement)
{
    struct Case {
        std::vector<int> kinds;
        bool graphic;
        bool gaps;
        const char* expected;
    };
    const Case cases[] = {
        { {}, true, false, "" },
        { { 1 }, true, false, "R0@10 " },
        { { 1, 1 }, true, false, "R1@10 B0@76 " },
        { { 1, 1, 1 }, true, false, "R2@10 G1@76 B0@131 " },
        { { 1, 1, 1, 1, 1 }, true, false, "R4@10 F3@76 F2@105 G1@134 B0@189 " },
        // Kind groups: physical, categorised, virtual; a gap where the kind changes.
        { { 1, 1, 5 }, true, true, "R2@10 G1@86 B0@141 " },
        { { 1, 1, 5 }, true, false, "R2@10 G1@76 B0@131 " },
        { { 1, 4, 5, 5 }, true, true, "R3@10 F2@76 G1@115 B0@180 " },
        { { 1, 1, 1 }, false, false, "L0@10 L1@50 L2@90 " },
        { { 1, 5, 5 }, false, true, "L0@10 L1@60 L2@100 " },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Stack(c.kinds, c.graphic, c.gaps), c.expected) << c.kinds.size() << " drives";
}

TEST(DriveStoreys, EachStoreyHasItsPairOfPictures)
{
    EXPECT_EQ(korrel::PictureOf(Storey::Roof)->normal, 137);
    EXPECT_EQ(korrel::PictureOf(Storey::Roof)->selected, 134);
    EXPECT_TRUE(korrel::PictureOf(Storey::Roof)->transparent);
    EXPECT_EQ(korrel::PictureOf(Storey::GroundFloor)->selected, 151);
    EXPECT_FALSE(korrel::PictureOf(Storey::Basement)->transparent);
    EXPECT_EQ(korrel::PictureOf(Storey::ListRow), nullptr);
}

TEST(DropChecks, AnItemDroppedWhereItLiesOrIntoItselfIsRefusedOnDrivesAndFolderRowsAlike)
{
    using korrel::DroppedFileAction;
    struct Case {
        const char* folder;
        const char* dropped;
        DroppedFileAction expected;
    };
    const Case cases[] = {
        { "C:\\", "C:\\notes.txt", DroppedFileAction::SameFolder }, // a drive's root folder
        { "C:\\Docs", "C:\\Docs\\notes.txt", DroppedFileAction::SameFolder },
        { "C:\\Docs", "C:\\Docs\\Letters\\", DroppedFileAction::SameFolder },
        { "C:\\Docs", "C:\\Docs", DroppedFileAction::SameFolder }, // a folder onto itself
        { "c:\\docs\\", "C:\\Docs", DroppedFileAction::SameFolder },
        { "C:\\Docs\\Letters", "C:\\Docs", DroppedFileAction::IntoOwnChild },
        { "C:\\docs\\Letters\\Old", "C:\\Docs\\", DroppedFileAction::IntoOwnChild },
        { "E:\\", "C:\\Docs\\notes.txt", DroppedFileAction::Copy },
        { "C:\\Docs", "C:\\Other\\notes.txt", DroppedFileAction::Copy },
        // A folder whose name merely starts like the source is no child of it.
        { "C:\\Docs Old\\Letters", "C:\\Docs", DroppedFileAction::Copy },
    };
    for (const Case& c : cases)
        EXPECT_EQ(korrel::ClassifyDroppedFile(c.folder, c.dropped, {}), c.expected) << c.dropped << " on " << c.folder;
}

} // namespace
