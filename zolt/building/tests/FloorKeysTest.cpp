// The floor pairs that two-level lift lobbies and lobbies share, and the keys the world build
// starts with, over five drives (C: is floor 0, D: the ground floor 1, up to G: at floor 4).
#include "fslib/PlatformTypes.h"

#include "PlacesFixture.h"

#include "zolt/building/FloorKeys.h"

#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"

namespace {

using zolt::test::PlacesFixture;

class FloorKeys : public PlacesFixture { };

TEST_F(FloorKeys, PairsOddFloorsWithTheFloorAbove)
{
    struct Case {
        int floor;
        int key1Floor;
        int key2Floor; // -1: no drive
        int level;
    };
    for (const Case& c : { Case { 1, 1, 2, 0 }, Case { 2, 1, 2, 1 }, Case { 3, 3, 4, 0 }, Case { 4, 3, 4, 1 } }) {
        zoltFloorPair pair;
        ASSERT_TRUE(FloorPairOf(c.floor, pair)) << c.floor;
        EXPECT_EQ(pair.key1, FloorKey(c.key1Floor)) << c.floor;
        EXPECT_EQ(pair.key2, c.key2Floor < 0 ? -1 : FloorKey(c.key2Floor)) << c.floor;
        EXPECT_EQ(pair.level, c.level) << c.floor;
    }
}

TEST_F(FloorKeys, NoPairHoldsFloorZeroOrAnUnknownKey)
{
    zoltFloorPair pair { 7, 8, 1 };
    EXPECT_FALSE(FloorPairOf(0, pair));
    EXPECT_FALSE(FloorPairOf(TheDatabaseManager().FindDriveIndex(123456), pair));
    EXPECT_FALSE(FloorPairOf(-5, pair));
    // Nothing is written on a refusal.
    EXPECT_EQ(pair.key1, 7);
    EXPECT_EQ(pair.key2, 8);
    EXPECT_EQ(pair.level, 1);
}

TEST_F(FloorKeys, OneSettingDecidesTwoLevels)
{
    for (auto [word, two] : { std::pair { 1, false }, { 2, true }, { 3, true }, { 0, false }, { -4, false } }) {
        zoltConfig.SetDrivesPerFloor(word);
        EXPECT_EQ(TwoLevelLobbies(), two) << word;
    }
}

} // namespace
