#include "fslib/PlatformTypes.h"

#include "MapViewFixture.h"

#include "zolt/building/CorridorView.h"
#include "zolt/world/DatabaseManager.h"

#include "fslib/testing/HeldDriveRoots.h"
#include "fslib/tree/DriveRootFacts.h"
#include "fslib/tree/FileElement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zolt::test {
namespace {

class CorridorViewTest : public MapViewFixture {
protected:
    // D:\docs with files f00 to f(n-1) and a sub-folder, and D:\empty with sub-folders only.
    void MakeCorridor(int files)
    {
        for (int i = 0; i < files; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "D:\\docs\\f%02d.txt", i);
            MakeFile(name);
        }
        MakeFolder("D:\\docs\\sub");
        MakeFolder("D:\\empty\\one");
        MakeFolder("D:\\empty\\two");
        StartDrives("D");
    }
    std::string FileName(CFileElement* file) const { return file ? std::string(file->GetDisplayName()) : "-"; }

    zoltCorridorView m_view;
};

TEST_F(CorridorViewTest, ItemsAreTheFolderFilesInOrder)
{
    MakeCorridor(5);
    ASSERT_EQ(m_view.Build(Element("D:\\docs"), false), 1);
    ASSERT_EQ(m_view.GetCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(FileName(zoltLookupElement(m_view.GetItemRecord(i).fileKey)), "f0" + std::to_string(i) + ".txt");
    // A file that appears later shows after a refresh of the folder the view was built for.
    MakeFile("D:\\docs\\f05.txt");
    m_view.Build(Element("D:\\empty"), false);
    EXPECT_EQ(m_view.GetCount(), 0);
    m_view.Refresh();
    EXPECT_EQ(m_view.GetCount(), 6);
}

// A folder of many files lists at once; icons and name extents are made only for the files drawn,
// as the corridor is stepped along.
TEST_F(CorridorViewTest, OnlyTheFilesDrawnGetIconsAndExtents)
{
    MakeCorridor(40);
    DrawSurface surface(256, 256);
    m_view.Build(Element("D:\\docs"), false);
    ASSERT_EQ(m_view.GetCount(), 40);
    auto measured = [&](int index) { return m_view.GetItemRecord(index).nameWidth > 0; };
    EXPECT_FALSE(measured(0));
    m_view.Draw(surface.dc(), 0, 0);
    EXPECT_TRUE(measured(0));
    EXPECT_TRUE(measured(zoltCorridorView::kPlaces - 1));
    EXPECT_FALSE(measured(zoltCorridorView::kPlaces));
    EXPECT_FALSE(measured(39));
    for (int step = 0; step < 10; ++step)
        m_view.StepForward();
    m_view.Draw(surface.dc(), 0, 0);
    EXPECT_TRUE(measured(39));
    if (m_haveArt) {
        EXPECT_NE(m_view.GetItemRecord(39).icon, nullptr);
    }
}

// The corridor map of a folder whose drive has stopped answering: the files known are drawn with
// the icons of their kinds, the drive is asked once within the bounded wait, and no file is.
TEST_F(CorridorViewTest, FilesOfADriveThatHangsAreDrawnWithTheIconsOfTheirKinds)
{
    MakeCorridor(2);
    DrawSurface surface(256, 256);
    m_view.Build(Element("D:\\docs"), false);
    ASSERT_EQ(m_view.GetCount(), 2);
    fslib::testing::HeldDriveRootsOnAMovingClock heldD("D");
    // Were the disk asked, the file that has gone from it would have no icon.
    std::filesystem::remove(Host("D:\\docs\\f00.txt"));
    m_view.Draw(surface.dc(), 0, 0);
    EXPECT_LT(heldD.Now(), 2 * kDriveRootPatience);
    EXPECT_EQ(heldD.Count(), 1u);
    EXPECT_NE(m_view.GetItemRecord(0).icon, nullptr);
}

TEST_F(CorridorViewTest, CellsMapToFilesAroundTheGaps)
{
    MakeCorridor(12);
    m_view.Build(Element("D:\\docs"), false);
    // Cells two to a row from the bottom; at first index 0 rows 0-1 hold files 0-3, row 2 is the
    // gap, rows 3-4 files 4-7, row 5 the next gap. Further on, the gap is the bottom row.
    const char* atStart[] = { "f00", "f01", "f02", "f03", "-", "-", "f04", "f05", "f06", "f07", "-", "-" };
    const char* atFour[] = { "-", "-", "f04", "f05", "f06", "f07", "-", "-", "f08", "f09", "f10", "f11" };
    for (int cell = 0; cell < 12; ++cell) {
        const std::string start = FileName(m_view.GetItem(cell));
        EXPECT_EQ(start.substr(0, 3), atStart[cell]) << "cell " << cell;
    }
    m_view.StepForward();
    ASSERT_EQ(m_view.firstIndex, 4);
    for (int cell = 0; cell < 12; ++cell) {
        const std::string four = FileName(m_view.GetItem(cell));
        EXPECT_EQ(four.substr(0, 3), atFour[cell]) << "cell " << cell;
    }
    EXPECT_EQ(m_view.GetItem(12), nullptr);
}

TEST_F(CorridorViewTest, StepsSlideBySegmentsAndStopAtBothEnds)
{
    MakeCorridor(9);
    m_view.Build(Element("D:\\docs"), true);
    m_view.StepBack();
    EXPECT_EQ(m_view.firstIndex, 0);
    EXPECT_EQ(m_view.verticalSlide, 0);
    m_view.StepForward();
    EXPECT_EQ(m_view.firstIndex, 4);
    EXPECT_EQ(m_view.verticalSlide, -86);
    m_view.StepForward(); // the slide still runs
    EXPECT_EQ(m_view.firstIndex, 4);
    m_view.verticalSlide = 0;
    m_view.StepForward();
    EXPECT_EQ(m_view.firstIndex, 8);
    EXPECT_EQ(m_view.verticalSlide, -129);
    m_view.verticalSlide = 0;
    m_view.StepForward(); // no file beyond the ninth
    EXPECT_EQ(m_view.firstIndex, 8);
    m_view.StepBack();
    EXPECT_EQ(m_view.firstIndex, 4);
    EXPECT_EQ(m_view.verticalSlide, 129);
    m_view.verticalSlide = 0;
    m_view.StepBack();
    EXPECT_EQ(m_view.firstIndex, 0);
    EXPECT_EQ(m_view.verticalSlide, 86);
}

TEST_F(CorridorViewTest, TheCorridorLineAndCrossShowOnlyWithFiles)
{
    MakeCorridor(3);
    DrawSurface surface(256, 256);
    auto blackOnCentre = [&](int top, int bottom) { return surface.Has(RECT { 128, top, 129, bottom }, 0x000000); };

    m_view.Build(Element("D:\\empty"), false);
    surface.Fill(0xFFFFFF);
    m_view.Draw(surface.dc(), 0, 0);
    EXPECT_FALSE(surface.Has(RECT { 0, 0, 256, 256 }, 0x000000));

    m_view.Clear();
    m_view.Build(Element("D:\\docs"), false);
    surface.Fill(0xFFFFFF);
    m_view.Draw(surface.dc(), 0, 0);
    // The line runs from the bottom up to the cross at y 15, the cross 14 wide.
    EXPECT_TRUE(blackOnCentre(200, 256));
    EXPECT_TRUE(blackOnCentre(16, 60));
    EXPECT_FALSE(blackOnCentre(0, 15));
    EXPECT_EQ(surface.At(121, 15), 0x000000u);
    EXPECT_EQ(surface.At(134, 15), 0x000000u);
    // Connectors of the first row: left to 85, right to 143, at y 238.
    EXPECT_EQ(surface.At(120, 238), 0x000000u);
    EXPECT_EQ(surface.At(140, 238), 0x000000u);
    if (m_haveArt)
        surface.SavePng(PicturesFolder() / "corridor-view.png");
}

} // namespace
} // namespace zolt::test
