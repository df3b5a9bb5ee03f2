#include "CorridorFixture.h"

#include "zolt/building/Browser.h"
#include "zolt/building/Corridor.h"
#include "zolt/building/CorridorSegment.h"
#include "zolt/building/Door.h"
#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "zolt/common/DebugLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zolt::test {
namespace {

class CorridorWalk : public CorridorFixture {
protected:
    zoltDoor* BatchDoorAt(zoltCorridor& corridor, int index)
    {
        auto* segment = dynamic_cast<zoltBatchDoorSegment*>(corridor.GetSegment(index));
        return segment ? segment->door : nullptr;
    }
    std::string Log()
    {
        std::ifstream in(m_temp / "log" / "zolt.log", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// Ten files in batches of two: start, file, plain, file, batch door, file, end.
TEST_F(CorridorWalk, BatchesComeAndGoAsTheUserPassesTheBatchDoor)
{
    for (int i = 0; i < 10; ++i)
        MakeFile("Ten\\f" + std::to_string(i) + ".txt");
    OpenTree(2);
    auto browser = MakeBrowser("C:\\Ten");
    zoltCorridor& corridor = *browser->GetCurrentCorridor();
    ASSERT_EQ(corridor.GetDesc().GetCount(), 7);
    // The first batch with its closing batch door.
    EXPECT_EQ(Built(corridor), "SFPFD..");
    zoltDoor* door = BatchDoorAt(corridor, 4);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->id, 7);
    EXPECT_EQ(DoorCount(corridor), 1);

    // Opening from the start side builds the next batch; turning back drops it again.
    corridor.DoorMessage(7, DOORMSG_OPEN_A, door);
    EXPECT_EQ(Built(corridor), "SFPFDFE");
    corridor.DoorMessage(7, DOORMSG_CLOSED_A, door);
    EXPECT_EQ(Built(corridor), "SFPFD..");

    // Walking through: the batch behind goes with its start, the door the user passed stays.
    corridor.DoorMessage(7, DOORMSG_OPEN_A, door);
    corridor.DoorMessage(7, DOORMSG_CLOSED_B, door);
    EXPECT_EQ(Built(corridor), "....DFE");
    // Opening it again from beyond brings the batch back, without a second door.
    corridor.DoorMessage(7, DOORMSG_OPEN_B, door);
    EXPECT_EQ(Built(corridor), "SFPFDFE");
    EXPECT_EQ(BatchDoorAt(corridor, 4), door);
    corridor.Tick();
    EXPECT_EQ(DoorCount(corridor), 1);
    // And letting it close with the user back at the start drops the far batch.
    corridor.DoorMessage(7, DOORMSG_CLOSED_A, door);
    EXPECT_EQ(Built(corridor), "SFPFD..");
}

TEST_F(CorridorWalk, ABatchDoorRemovedIsDeletedAtTheNextTick)
{
    for (int i = 0; i < 20; ++i)
        MakeFile("Many\\f" + std::to_string(i) + ".txt");
    OpenTree(1);
    auto browser = MakeBrowser("C:\\Many");
    zoltCorridor& corridor = *browser->GetCurrentCorridor();
    // S F D F D F D F D F E: the second batch brings its own closing door.
    zoltDoor* first = BatchDoorAt(corridor, 2);
    ASSERT_NE(first, nullptr);
    corridor.DoorMessage(7, DOORMSG_OPEN_A, first);
    EXPECT_EQ(DoorCount(corridor), 2);
    zoltDoor* second = BatchDoorAt(corridor, 4);
    ASSERT_NE(second, nullptr);
    corridor.DoorMessage(7, DOORMSG_CLOSED_A, first);
    // Still listed, marked; gone after the tick.
    EXPECT_EQ(DoorCount(corridor), 2);
    EXPECT_TRUE(second->markedForDeletion);
    corridor.Tick();
    EXPECT_EQ(DoorCount(corridor), 1);
    EXPECT_EQ(Built(corridor), "SFD........");
}

TEST_F(CorridorWalk, AFolderWithoutBatchDoorsIsBuiltWhole)
{
    MakeFile("Few\\a.txt");
    MakeFile("Few\\b.txt");
    MakeFolder("Few\\Sub");
    OpenTree(3);
    auto browser = MakeBrowser("C:\\Few");
    // Start, file (2), plain, plain, branch, end.
    EXPECT_EQ(Built(*browser->GetCurrentCorridor()), "SFPPRE");
}

TEST_F(CorridorWalk, ABranchOpensBesideTheParentAndGoesTheTickAfterTheUserCameBack)
{
    MakeFile("Top\\a.txt");
    MakeFolder("Top\\One");
    MakeFolder("Top\\Two");
    MakeFile("Top\\One\\inner.txt");
    OpenTree(3);
    auto browser = MakeBrowser("C:\\Top");
    zoltCorridor* parent = browser->GetCurrentCorridor();
    // Start, file, plain, plain, branch One, plain, plain, branch Two, end.
    ASSERT_EQ(Built(*parent), "SFPPRPPRE");
    LONG const one = Key("C:\\Top\\One");
    zoltBranchDivider* divider = parent->FindDivider(one);
    ASSERT_NE(divider, nullptr);
    zoltDoor* door = divider->door;
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(LONG(door->userDatum), one);
    auto other = [&] { return static_cast<zoltBranchSegment*>(parent->GetSegment(7)); };

    // Opening the branch door from the parent: the branch corridor starts beyond the door.
    parent->DoorMessage(8, DOORMSG_OPEN_A, door);
    zoltCorridor* branch = browser->GetCurrentCorridor();
    ASSERT_NE(branch, parent);
    EXPECT_EQ(browser->corridors.GetCount(), 2);
    EXPECT_EQ(branch->parent, parent);
    EXPECT_EQ(parent->openBranch, branch);
    EXPECT_EQ(Built(*branch), "SFE");
    D3DVECTOR const& at = divider->GetPosition();
    EXPECT_FLOAT_EQ(branch->origin.x, at.x);
    EXPECT_FLOAT_EQ(branch->origin.z, at.z + 5.0f);
    EXPECT_FLOAT_EQ(branch->origin.x - parent->origin.x, 7.5f);
    EXPECT_FLOAT_EQ(branch->origin.z - parent->GetSegment(4)->GetPosition().z, 10.0f);
    EXPECT_NE(branch->GetPath().Find("\\Top\\One\\"), -1);
    // The other branch passage is hidden while this one is open.
    EXPECT_TRUE(other()->hiddenForBranch);
    EXPECT_FALSE(other()->shown);
    EXPECT_TRUE(parent->GetSegment(4)->shown);
    EXPECT_TRUE(divider->shown);

    // Through the door and closed behind the user: the door moves in, the parent empties.
    parent->DoorMessage(8, DOORMSG_CLOSED_B, door);
    EXPECT_EQ(branch->entranceDoor, door);
    EXPECT_TRUE(door->kept);
    EXPECT_EQ(door->owner, branch);
    EXPECT_EQ(DoorCount(*parent), 0);
    EXPECT_EQ(Built(*parent), ".........");
    parent->Tick();
    branch->Tick();
    EXPECT_EQ(branch->doors.Find(door) != nullptr, true);

    // Opening it from inside rebuilds the parent around the branch, with this very door in
    // place of the one the rebuilt divider made.
    branch->DoorMessage(8, DOORMSG_OPEN_B, door);
    EXPECT_EQ(Built(*parent), "SFPPRPPRE");
    ASSERT_NE(parent->FindDivider(one), nullptr);
    EXPECT_EQ(parent->FindDivider(one)->door, door);
    EXPECT_EQ(DoorCount(*parent), 2);
    EXPECT_EQ(door->owner, parent);
    EXPECT_FALSE(door->kept);
    EXPECT_EQ(branch->doors.Find(door), nullptr);

    // Back in the parent, the door closes: the branch lives until the next tick.
    parent->DoorMessage(8, DOORMSG_CLOSED_A, door);
    EXPECT_EQ(browser->GetCurrentCorridor(), parent);
    EXPECT_EQ(browser->corridors.GetCount(), 2);
    EXPECT_FALSE(other()->hiddenForBranch);
    EXPECT_TRUE(other()->shown);
    browser->Tick();
    EXPECT_EQ(browser->corridors.GetCount(), 1);
    EXPECT_EQ(browser->FindCorridor(one), nullptr);
    EXPECT_EQ(parent->openBranch, nullptr);
    EXPECT_NE(Log().find("\r\nzoltBrowser::DELETING CORRIDOR "), std::string::npos);
    EXPECT_NE(Log().find("\r\nCorridorList::Remove okay"), std::string::npos);
}

TEST_F(CorridorWalk, BranchMessagesWithoutADividerAreLoggedAndIgnored)
{
    MakeFolder("Lone\\Sub");
    OpenTree(2);
    auto browser = MakeBrowser("C:\\Lone");
    zoltCorridor* corridor = browser->GetCurrentCorridor();
    zoltDoor stray;
    stray.userDatum = 424242;
    corridor->DoorMessage(8, DOORMSG_OPEN_A, &stray);
    EXPECT_EQ(browser->corridors.GetCount(), 1);
    EXPECT_NE(Log().find("\r\nzoltCorridor::DoorHandler_Branch couldn't find branch divider!"), std::string::npos);
    EXPECT_FALSE(browser->CloseBranch(424242));
    EXPECT_FALSE(browser->RebuildParent(424242, &stray));
}

TEST_F(CorridorWalk, SegmentAtFindsTheSidePassageOfTheBranchOneIndexBack)
{
    MakeFolder("Side\\A");
    MakeFolder("Side\\B");
    OpenTree(4);
    auto browser = MakeBrowser("C:\\Side");
    zoltCorridor& corridor = *browser->GetCurrentCorridor();
    // Start, branch A, plain, plain, branch B, end.
    ASSERT_EQ(Built(corridor), "SRPPRE");
    auto* branchA = static_cast<zoltBranchSegment*>(corridor.GetSegment(1));
    struct Case {
        float x, z;
        zoltCorridorSegment* expected;
    };
    Case const cases[] = {
        { 1.0f, 2.0f, corridor.GetSegment(0) },
        { 3.75f, 7.0f, corridor.GetSegment(1) },
        // A branch segment is itself wide.
        { 6.0f, 7.0f, corridor.GetSegment(1) },
        // Beside the plain segment after a branch: its side passage.
        { 4.0f, 12.0f, branchA->divider },
        { 4.0f, 17.0f, nullptr },
        { 1.0f, -0.5f, nullptr },
        { 1.0f, 30.5f, nullptr },
    };
    for (auto const& c : cases)
        EXPECT_EQ(corridor.SegmentAt({ c.x, 0, c.z }), c.expected) << c.x << ", " << c.z;
}

TEST_F(CorridorWalk, ReactivationRefreshesAndRebuildsTwoTicksLater)
{
    MakeFile("Live\\a.txt");
    OpenTree(2);
    auto browser = MakeBrowser("C:\\Live");
    zoltCorridor* corridor = browser->GetCurrentCorridor();
    ASSERT_EQ(Built(*corridor), "SFE");
    m_owner.Take();

    browser->OnActivateApp();
    auto messages = m_owner.Take();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, CMDMSG_SHOW_DBUPDATE);

    // A file arrives while the program is away.
    MakeFile("Live\\b.txt");
    browser->Tick();
    EXPECT_TRUE(m_owner.Take().empty());
    EXPECT_EQ(corridor->GetDesc().GetCount(), 3);
    browser->Tick();
    messages = m_owner.Take();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, CMDMSG_REFRESH);
    EXPECT_EQ(messages[0].object, MsgObject());
    EXPECT_EQ(messages[1].message, CMDMSG_USER_SET_POSITION);
    EXPECT_FLOAT_EQ(messages[1].vector[0], 1.25f);
    EXPECT_FLOAT_EQ(messages[1].vector[2], 2.5f);
    EXPECT_EQ(messages[2].message, CMDMSG_USER_SET_DIRECTION);
    EXPECT_FLOAT_EQ(messages[2].vector[2], 1.0f);
    auto* file = dynamic_cast<zoltFileSegment*>(corridor->GetSegment(1));
    ASSERT_NE(file, nullptr);
    EXPECT_NE(file->keys[1], -1);
    browser->Tick();
    EXPECT_TRUE(m_owner.Take().empty());
}

TEST_F(CorridorWalk, ACorridorsPathFollowsARenameOfItsFolderOrOneAbove)
{
    MakeFile("Top\\a.txt");
    MakeFile("Top\\One\\inner.txt");
    OpenTree(3);
    auto browser = MakeBrowser("C:\\Top");
    zoltCorridor* parent = browser->GetCurrentCorridor();
    zoltBranchDivider* divider = parent->FindDivider(Key("C:\\Top\\One"));
    ASSERT_NE(divider, nullptr);
    parent->DoorMessage(8, DOORMSG_OPEN_A, divider->door);
    zoltCorridor* branch = browser->GetCurrentCorridor();
    ASSERT_NE(branch, parent);

    CFileElement* top = TheDatabaseManager().GetRoot()->FindRegistered(Key("C:\\Top"));
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->Rename("Renamed"), 1);
    // New rooms and corridors are made under these paths.
    EXPECT_STREQ(parent->GetPath().c_str(), "C:\\Renamed\\");
    EXPECT_STREQ(branch->GetPath().c_str(), "C:\\Renamed\\One\\");
}

TEST_F(CorridorWalk, AFolderThatVanishedGivesAnEmptyCorridor)
{
    MakeFile("Gone\\a.txt");
    MakeFile("Gone\\b.txt");
    OpenTree(2);
    auto browser = MakeBrowser("C:\\Gone");
    zoltCorridor* corridor = browser->GetCurrentCorridor();
    ASSERT_EQ(Built(*corridor), "SFE");
    std::filesystem::remove_all(m_temp / "C" / "Gone");
    browser->OnActivateApp();
    browser->Tick();
    browser->Tick();
    EXPECT_EQ(browser->GetCurrentCorridor(), corridor);
    EXPECT_EQ(Built(*corridor), "SE");
    // Rebuilding or teleporting into it again stays empty.
    EXPECT_EQ(browser->RebuildCorridor(corridor, 12345), 1);
    EXPECT_EQ(Built(*corridor), "SE");
    browser->MoveUserToElement(12345);
    // A corridor for a key that is in no tree at all.
    zoltBrowser orphan;
    ASSERT_TRUE(orphan.Create(&m_owner, { 0, 0, 0 }, 987654, true, false));
    EXPECT_EQ(Built(*orphan.GetCurrentCorridor()), "SE");
    orphan.TeleportToFolder(987654);
    orphan.TeleportToFile(987655);
    EXPECT_EQ(orphan.corridors.GetCount(), 1);
}

TEST_F(CorridorWalk, RebuildShowsTheBatchHoldingTheKey)
{
    for (int i = 0; i < 10; ++i)
        MakeFile("Ten\\f" + std::to_string(i) + ".txt");
    OpenTree(2);
    auto browser = MakeBrowser("C:\\Ten");
    zoltCorridor* corridor = browser->GetCurrentCorridor();
    LONG const late = Key("C:\\Ten\\f9.txt");
    ASSERT_EQ(corridor->GetDesc().IndexOf(late), 5);
    EXPECT_EQ(browser->RebuildCorridor(corridor, late), 1);
    EXPECT_EQ(Built(*corridor), "....DFE");
    EXPECT_EQ(DoorCount(*corridor), 1);
    // A key in no segment shows the first batch.
    browser->RebuildCorridor(corridor, -1);
    EXPECT_EQ(Built(*corridor), "SFPFD..");
    EXPECT_EQ(DoorCount(*corridor), 1);
}

TEST_F(CorridorWalk, MoveUserToElementStandsBeforeTheDoorFacingIt)
{
    for (int i = 0; i < 4; ++i)
        MakeFile("Four\\f" + std::to_string(i) + ".txt");
    OpenTree(2);
    auto browser = MakeBrowser("C:\\Four");
    struct Case {
        const char* path;
        float directionX;
    };
    Case const cases[] = {
        { "C:\\Four\\f0.txt", -1 },
        { "C:\\Four\\f1.txt", 1 },
        { "C:\\Four\\f2.txt", -1 },
        { "C:\\Four\\f3.txt", 1 },
    };
    for (auto const& c : cases) {
        m_owner.Take();
        browser->MoveUserToElement(Key(c.path));
        auto const messages = m_owner.Take();
        ASSERT_EQ(messages.size(), 2u) << c.path;
        EXPECT_FLOAT_EQ(messages[0].vector[0], 1.25f);
        EXPECT_FLOAT_EQ(messages[0].vector[2], 7.5f);
        EXPECT_FLOAT_EQ(messages[1].vector[0], c.directionX) << c.path;
    }
    // The folder's own key is in no segment: the start, no turn.
    m_owner.Take();
    browser->MoveUserToElement(Key("C:\\Four"));
    auto const messages = m_owner.Take();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FLOAT_EQ(messages[0].vector[2], 2.5f);
}

// Teleports build the chain of corridors down to the target; the divider door of each
// corridor on the way becomes the next one's entrance door.
TEST_F(CorridorWalk, TeleportFiveLevelsDownBuildsFiveBranchCorridors)
{
    MakeFile("A\\B\\C\\D\\E\\x.txt");
    MakeFile("A\\B\\C\\D\\E\\y.txt");
    MakeFile("A\\B\\C\\D\\E\\z.txt");
    MakeFolder("Other");
    OpenTree(2);
    zoltBrowser browser;
    ASSERT_TRUE(browser.Create(&m_owner, { 2.5f, 3.3f, 20.5625f }, Key("C:\\"), false, false));
    m_owner.Take();
    LONG const target = Key("C:\\A\\B\\C\\D\\E");
    browser.TeleportToFolder(target);
    ASSERT_EQ(browser.corridors.GetCount(), 6);
    zoltCorridor* last = browser.GetCurrentCorridor();
    EXPECT_EQ(last->folderKey, target);
    EXPECT_EQ(Built(*last), "SFE");
    // Every corridor on the way has its batch built but not shown, and has given its door on.
    int shown = 0;
    for (zoltCorridor* at = last; at->parent; at = at->parent) {
        ASSERT_NE(at->entranceDoor, nullptr);
        EXPECT_EQ(at->entranceDoor->owner, at);
        EXPECT_TRUE(at->entranceDoor->kept);
        EXPECT_NE(at->doors.Find(at->entranceDoor), nullptr);
        EXPECT_EQ(at->parent->doors.Find(at->entranceDoor), nullptr);
        EXPECT_EQ(at->parent->FindDivider(at->folderKey)->door, at->entranceDoor);
        EXPECT_EQ(at->parent->openBranch, at);
        for (POSITION p = at->parent->segments.GetHeadPosition(); p;)
            shown += static_cast<zoltCorridorSegment*>(at->parent->segments.GetNext(p))->shown;
    }
    EXPECT_EQ(shown, 0);

    auto const refresh = m_owner.Of(CMDMSG_REFRESH);
    ASSERT_FALSE(refresh.empty());
    EXPECT_EQ(refresh[0].key, target);
    auto const position = m_owner.Of(CMDMSG_USER_SET_POSITION);
    ASSERT_EQ(position.size(), 1u);
    EXPECT_FLOAT_EQ(position[0].vector[0], last->origin.x + 1.25f);
    EXPECT_FLOAT_EQ(position[0].vector[1], 3.3f);
    EXPECT_FLOAT_EQ(position[0].vector[2], last->origin.z + 2.5f);
    auto const direction = m_owner.Of(CMDMSG_USER_SET_DIRECTION);
    ASSERT_EQ(direction.size(), 1u);
    EXPECT_FLOAT_EQ(direction[0].vector[2], 1.0f);
}

TEST_F(CorridorWalk, TeleportToAFileStandsBeforeItsDoor)
{
    for (int i = 0; i < 10; ++i)
        MakeFile("Docs\\f" + std::to_string(i) + ".txt");
    OpenTree(2);
    struct Case {
        const char* file;
        const char* built;
        float z, directionX;
    };
    Case const cases[] = {
        { "C:\\Docs\\f1.txt", "SFPFD..", 7.5f, 1 },
        { "C:\\Docs\\f6.txt", "SFPFD..", 17.5f, -1 },
        // The third batch: built from its batch door.
        { "C:\\Docs\\f8.txt", "....DFE", 27.5f, -1 },
        { "C:\\Docs\\f9.txt", "....DFE", 27.5f, 1 },
    };
    for (auto const& c : cases) {
        zoltBrowser browser;
        ASSERT_TRUE(browser.Create(&m_owner, { 0, 0, 0 }, Key("C:\\"), false, false));
        m_owner.Take();
        browser.TeleportToFile(Key(c.file));
        zoltCorridor* last = browser.GetCurrentCorridor();
        EXPECT_EQ(browser.corridors.GetCount(), 2) << c.file;
        EXPECT_EQ(Built(*last), c.built) << c.file;
        auto const refresh = m_owner.Of(CMDMSG_REFRESH);
        ASSERT_FALSE(refresh.empty());
        EXPECT_EQ(refresh[0].key, Key("C:\\Docs"));
        auto const position = m_owner.Of(CMDMSG_USER_SET_POSITION);
        ASSERT_EQ(position.size(), 1u);
        EXPECT_FLOAT_EQ(position[0].vector[2] - last->origin.z, c.z) << c.file;
        auto const direction = m_owner.Of(CMDMSG_USER_SET_DIRECTION);
        ASSERT_EQ(direction.size(), 1u);
        EXPECT_FLOAT_EQ(direction[0].vector[0], c.directionX) << c.file;
    }
}

TEST_F(CorridorWalk, BeginnersGetTheCorridorTutorialOnce)
{
    MakeFile("T\\a.txt");
    OpenTree(2);
    zoltConfig.SetSkillMode(1);
    auto first = MakeBrowser("C:\\T");
    auto tutorial = m_owner.Of(CMDMSG_SHOW_TUTORIAL);
    ASSERT_EQ(tutorial.size(), 1u);
    EXPECT_EQ(tutorial[0].data, 18);
    m_owner.Take();
    auto second = MakeBrowser("C:\\T");
    EXPECT_TRUE(m_owner.Of(CMDMSG_SHOW_TUTORIAL).empty());
}

} // namespace
} // namespace zolt::test
