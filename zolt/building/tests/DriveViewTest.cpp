#include "fslib/PlatformTypes.h"

#include "MapViewFixture.h"

#include "zolt/building/DriveView.h"

#include "zolt/world/DatabaseManager.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "fslib/virtual/VirtualFileElement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zolt::test {
namespace {

class DriveViewTest : public MapViewFixture {
protected:
    // Keys of the items from the first drive to the roof (-1).
    std::vector<LONG> ItemKeys() const
    {
        std::vector<LONG> keys;
        for (int i = 0; i < m_view.GetCount(); ++i)
            keys.push_back(m_view.GetItem(i).driveKey);
        return keys;
    }
    static std::vector<LONG> DriveKeys(int count)
    {
        std::vector<LONG> keys;
        for (int i = 0; i < count; ++i)
            keys.push_back(TheDatabaseManager().GetDriveKey(i));
        return keys;
    }

    zoltDriveView m_view;
};

struct StoreyCase {
    const char* letters;
    int drives;
    bool roof;
};

class DriveViewStoreys : public DriveViewTest, public ::testing::WithParamInterface<StoreyCase> { };

TEST_P(DriveViewStoreys, FromTheBasementUpToARoofFromTheThirdDriveOn)
{
    const StoreyCase& c = GetParam();
    StartDrives(c.letters);
    ASSERT_EQ(TheDatabaseManager().GetDriveCount(), c.drives);
    EXPECT_EQ(m_view.Build(TheDatabaseManager().GetDrive(0), true), 1);
    std::vector<LONG> expected = DriveKeys(c.drives);
    if (c.roof)
        expected.push_back(-1);
    EXPECT_EQ(ItemKeys(), expected);
    if (!m_haveArt)
        GTEST_SKIP() << "no generated artwork";
    // Basement, ground floor, middle floors and the roof by their heights.
    std::vector<int> heights;
    for (int i = 0; i < m_view.GetCount(); ++i)
        heights.push_back(m_view.GetItem(i).picture->GetHeight());
    std::vector<int> storeys { 21, 58, 29, 29, 29, 29, 29, 29, 29, 29 };
    storeys.resize(std::size_t(c.drives));
    if (c.roof)
        storeys.push_back(58);
    EXPECT_EQ(heights, storeys);
}

INSTANTIATE_TEST_SUITE_P(Drives, DriveViewStoreys,
    ::testing::Values(StoreyCase { "", 1, false }, StoreyCase { "D", 2, false }, StoreyCase { "DE", 3, true },
        StoreyCase { "DEFGHIJKL", 10, true }));

TEST_F(DriveViewTest, TheCurrentDrivesStoreyIsLitForAnElementDeepInside)
{
    StartDrives("DE");
    MakeFolder("E:\\a\\b\\c");
    CFileElement* deep = Element("E:\\a\\b\\c");
    ASSERT_NE(deep, nullptr);
    m_view.Build(deep, false);
    EXPECT_EQ(m_view.currentDriveKey, TheDatabaseManager().GetDriveKey(2));
    EXPECT_EQ(m_view.currentIndex, 2);
    if (!m_haveArt)
        GTEST_SKIP() << "no generated artwork";
    DrawSurface surface(128, 256);
    m_view.Draw(surface.dc(), 0, 0);
    // Roof, then E: (8 to 37), D: (37 to 95), C: (95 to 116); lit windows are yellow.
    constexpr std::uint32_t kLitWindow = 0xFFE070;
    EXPECT_TRUE(surface.Has(RECT { 0, 8, 60, 37 }, kLitWindow));
    EXPECT_FALSE(surface.Has(RECT { 0, 37, 60, 116 }, kLitWindow));
    EXPECT_EQ(m_view.GetItemAt(20), TheDatabaseManager().GetDrive(2));
}

TEST_F(DriveViewTest, NamesAreLetteredInTheDrivesKindColour)
{
    StartDrives("DE");
    CVirtualFileElement* mine = TheDatabaseManager().GetRoot()->AddVirtualDrive("Mine");
    ASSERT_NE(mine, nullptr);
    m_view.Build(TheDatabaseManager().GetDrive(1), false);
    DrawSurface surface(128, 256);
    surface.Fill(0xFFFFFF);
    m_view.Draw(surface.dc(), 0, 0);
    // Every row where the virtual drive's blue lettering shows is its storey (D14: a click on the
    // map lands on the row drawn under it), and the other drives are lettered dark grey.
    int blueRows = 0;
    for (int y = 0; y < 256; ++y) {
        if (surface.Has(RECT { 70, y, 128, y + 1 }, 0x0000FF)) {
            ++blueRows;
            EXPECT_EQ(m_view.GetItemAt(y), static_cast<CFileElement*>(mine)) << "row " << y;
        }
    }
    EXPECT_GT(blueRows, 4);
    EXPECT_TRUE(surface.Has(RECT { 70, 0, 128, 256 }, 0x282828));
}

TEST_F(DriveViewTest, ScrollingToTheFirstDriveStopsAtTheLimitWithTheBasementLowest)
{
    StartDrives("DEFGHIJKL");
    m_view.Build(TheDatabaseManager().GetDrive(0), true);
    // Eleven items, eight to a window: the limit is three rows.
    EXPECT_EQ(m_view.scrollOffset, 3 * 29);
    // Seven middle floors from -21, the ground floor 153 to 211, the basement 211 to 232.
    m_view.verticalSlide = 0;
    EXPECT_EQ(m_view.GetItemAt(220), TheDatabaseManager().GetDrive(0));
    EXPECT_EQ(m_view.GetItemAt(180), TheDatabaseManager().GetDrive(1));
    EXPECT_EQ(m_view.GetItemAt(240), nullptr);
    // Further down does not go.
    m_view.ScrollDown();
    EXPECT_EQ(m_view.scrollOffset, 3 * 29);
    EXPECT_EQ(m_view.verticalSlide, 0);
}

TEST_F(DriveViewTest, VisibleItemsByRowAndScrollOffset)
{
    StartDrives("DEF"); // C: D: E: F: and the roof
    m_view.Build(TheDatabaseManager().GetDrive(0), false);
    auto drive = [](int floor) { return TheDatabaseManager().GetDrive(floor); };
    struct Case {
        int offset;
        int row;
        CFileElement* item;
    };
    const Case cases[] = {
        { -29, 0, nullptr }, // the roof
        { -29, 1, drive(3) },
        { -29, 4, drive(1) }, // positions below 1 are raised by 1
        { -29, 5, drive(0) },
        { 0, 0, drive(3) },
        { 0, 2, drive(1) },
        { 0, 3, drive(1) }, // the ground floor is two rows high
        { 0, 4, drive(0) },
        { 0, 5, nullptr }, // below the basement
        { 29, 0, drive(2) },
        { 29, 2, drive(1) },
        { 29, 3, drive(0) },
    };
    for (const Case& c : cases) {
        m_view.scrollOffset = c.offset;
        EXPECT_EQ(m_view.GetVisibleItem(c.row), c.item) << "offset " << c.offset << " row " << c.row;
    }
}

TEST_F(DriveViewTest, ScrollStepsSlideOrJumpWithinTheirLimits)
{
    StartDrives("DEFGHIJKL");
    m_view.Build(TheDatabaseManager().GetDrive(9), true);
    m_view.verticalSlide = 0;
    m_view.scrollOffset = 0;
    // Animated: one row with a slide; nothing more while it runs; clamped at the roof.
    m_view.ScrollUp();
    EXPECT_EQ(m_view.scrollOffset, -29);
    EXPECT_EQ(m_view.verticalSlide, 29);
    m_view.ScrollUp();
    EXPECT_EQ(m_view.scrollOffset, -29);
    m_view.verticalSlide = 0;
    m_view.ScrollUp();
    EXPECT_EQ(m_view.scrollOffset, -29);
    EXPECT_EQ(m_view.verticalSlide, 0);
    m_view.ScrollDown();
    EXPECT_EQ(m_view.scrollOffset, 0);
    EXPECT_EQ(m_view.verticalSlide, -29);
    // Sideways: 20 pixels, never past 0, the slide shortened to what was possible.
    m_view.horizontalOffset = -10;
    m_view.ScrollLeft();
    EXPECT_EQ(m_view.horizontalOffset, 0);
    EXPECT_EQ(m_view.horizontalSlide, -10);
    m_view.horizontalSlide = 0;
    m_view.ScrollRight();
    EXPECT_EQ(m_view.horizontalOffset, -20);
    EXPECT_EQ(m_view.horizontalSlide, 20);

    // Without animation: jumps of four rows and 32 pixels, no slides.
    zoltDriveView still;
    still.Build(TheDatabaseManager().GetDrive(9), false);
    still.scrollOffset = 0;
    still.ScrollDown();
    EXPECT_EQ(still.scrollOffset, 3 * 29); // clamped at the limit
    still.ScrollUp();
    EXPECT_EQ(still.scrollOffset, -29);
    EXPECT_EQ(still.verticalSlide, 0);
    still.ScrollLeft();
    EXPECT_EQ(still.horizontalOffset, -8);
    still.ScrollLeft();
    EXPECT_EQ(still.horizontalOffset, 0);
    EXPECT_EQ(still.horizontalSlide, 0);
}

} // namespace
} // namespace zolt::test
