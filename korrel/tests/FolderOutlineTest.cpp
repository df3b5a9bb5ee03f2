// The folder outline over temporary trees on E:: filling, opening and closing levels, refreshing
// against the disk, in the building style (upside down) and the list style.
#include "korrel/panes/folder/FolderOutline.h"
#include "korrel/panes/folder/FolderRowGeometry.h"
#include "korrel/testing/VectorFolderRows.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "platform/core/CFile.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using korrel::FolderOutline;
using korrel::test::VectorFolderRows;
using win32::test::TempDrive;

namespace {

// Both styles run every test; in the building style the rows run upside down, which Expect allows
// for.
class FolderOutlineTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // Opened files are mapped to host paths, and the drive layout is made on C: before the
        // current folder is set there. DriveE names its folder relative to this current folder.
        CFile::SetPathMapper(win32::HostPathForOpen);
        ASSERT_TRUE(win32::MakeSuiteDriveLayout(m_drive.C()));
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Korrel"));
        FileSystemRoot::ForgetFirstRoot();
    }
    void TearDown() override { win32::ResetCurrentFolder(); }

    void MakeFolders(std::initializer_list<const char*> paths)
    {
        for (const char* path : paths)
            std::filesystem::create_directories(m_drive.E() + "/" + path);
    }
    // The drives tree, made after the folders so it reads them.
    CFileElement* DriveE()
    {
        // Each call builds a new tree and replaces, and so destroys, the earlier one. A test that
        // has changed the disk calls this again to read the change.
        m_tree = std::make_unique<FileSystemRoot>(1, "..\\Common Files\\FileSystem");
        CFileElement* drive = nullptr;
        // EXPECT rather than ASSERT, since the helper returns a value; on a failure it returns
        // nullptr.
        EXPECT_EQ(m_tree->FindPath("E:\\", drive), 0);
        return drive;
    }
    // The rows top down by name ("E:" for the opened row), with "+" after an expanded row and
    // "'" after a row flagged last.
    std::vector<std::string> Rows(const FolderOutline& outline, const VectorFolderRows& rows) const
    {
        // For example, after a list-style fill over alpha, beta and gamma this gives {"E:",
        // "alpha", "beta", "gamma'"}. A row whose element is null shows as "?", and the opened row
        // never takes the "'" mark.
        std::vector<std::string> names;
        for (int i = 0; i < rows.Count(); ++i) {
            const CFileElement* element = outline.GetItemElement(i);
            std::string name = element == nullptr ? "?" : (rows.At(i)->opened ? "E:" : element->GetNameRef().c_str());
            if (rows.At(i)->expanded)
                name += "+";
            if (rows.At(i)->last && !rows.At(i)->opened)
                name += "'";
            names.push_back(name);
        }
        return names;
    }
    int RowOf(const FolderOutline& outline, const char* path) const
    {
        CFileElement* element = nullptr;
        // Gives -1 when the path is not in the tree.
        return m_tree->FindPath(path, element) == 0 ? outline.FindItem(element) : -1;
    }
    bool Graphic() const { return GetParam(); }
    // The expected rows in list order, turned upside down for the building style.
    std::vector<std::string> Expect(std::vector<std::string> listOrder) const
    {
        // For example, {"E:", "alpha", "gamma'"} becomes {"gamma'", "alpha", "E:"} in the building
        // style.
        if (Graphic())
            std::reverse(listOrder.begin(), listOrder.end());
        return listOrder;
    }

    TempDrive m_drive;
    std::unique_ptr<FileSystemRoot> m_tree;
};

TEST_P(FolderOutlineTest, FillShowsTheDriveAndItsFoldersInTheStylesOrder)
{
    MakeFolders({ "alpha", "beta", "gamma" });
    // A plain file on the drive gets no row.
    TempDrive::WriteHostFile(m_drive.E() + "/notes.txt", "not a folder");
    CFileElement* drive = DriveE();
    VectorFolderRows rows;
    FolderOutline outline(rows);
    outline.SetGraphicStyle(Graphic());
    ASSERT_TRUE(outline.Fill(drive));
    EXPECT_EQ(Rows(outline, rows), Expect({ "E:", "alpha", "beta", "gamma'" }));
    // The opened drive row is last in the building style and first in the list style.
    EXPECT_TRUE(rows.At(Graphic() ? 3 : 0)->opened);
    EXPECT_EQ(rows.Top(), 0);

    // A fill with no element still succeeds but leaves no rows.
    EXPECT_TRUE(outline.Fill(nullptr));
    EXPECT_EQ(rows.Count(), 0) << "nothing shown without an element";

    VectorFolderRows emptyRows;
    FolderOutline empty(emptyRows);
    empty.SetGraphicStyle(Graphic());
    // The drive is emptied and the tree rebuilt, so the new outline sees a drive with no folders.
    std::filesystem::remove_all(m_drive.E());
    std::filesystem::create_directories(m_drive.E());
    ASSERT_TRUE(empty.Fill(DriveE()));
    ASSERT_EQ(emptyRows.Count(), 1) << "a drive without folders is its own row";
    EXPECT_TRUE(emptyRows.At(0)->opened);
}

TEST_P(FolderOutlineTest, OpeningALevelPutsItsFoldersOnTheFarSideOfTheRowAndClosingTakesThemAway)
{
    MakeFolders({ "alpha/a1", "alpha/a2/deep", "alpha/a3", "beta", "gamma" });
    CFileElement* drive = DriveE();
    VectorFolderRows rows;
    FolderOutline outline(rows);
    outline.SetGraphicStyle(Graphic());
    ASSERT_TRUE(outline.Fill(drive));
    // The rows before any opening, kept to compare with after the levels are closed again.
    const auto closed = Rows(outline, rows);

    outline.ToggleExpand(RowOf(outline, "E:\\alpha"));
    // The three sub-folders follow alpha in list order, with a3 flagged last; in the building
    // style they stand above alpha.
    EXPECT_EQ(Rows(outline, rows), Expect({ "E:", "alpha+", "a1", "a2", "a3'", "beta", "gamma'" }));

    // A level below an opened one, then closing the upper level takes both away.
    outline.ToggleExpand(RowOf(outline, "E:\\alpha\\a2"));
    EXPECT_EQ(Rows(outline, rows), Expect({ "E:", "alpha+", "a1", "a2+", "deep'", "a3'", "beta", "gamma'" }));
    // Closing alpha takes away a1, a2, a3 and also deep from the deeper open level.
    outline.ToggleExpand(RowOf(outline, "E:\\alpha"));
    EXPECT_EQ(Rows(outline, rows), closed);

    // The drive's own row never closes.
    const int driveRow = Graphic() ? rows.Count() - 1 : 0;
    outline.ToggleExpand(driveRow);
    EXPECT_EQ(Rows(outline, rows), closed);
    // Rows out of range, -1 or Count(), change nothing.
    outline.ToggleExpand(-1);
    outline.ToggleExpand(rows.Count());
    EXPECT_EQ(Rows(outline, rows), closed);
}

TEST_P(FolderOutlineTest, AnOpenedLevelTooTallForTheViewKeepsTheOpenedRowInView)
{
    struct Case {
        int children;
        int viewRows;
    };
    // Each case gives the number of sub-folders of d and the height of the view in rows. For
    // example, Case { 12, 3 } opens twelve rows into a view three rows high.
    for (const Case c : { Case { 2, 6 }, Case { 12, 6 }, Case { 12, 3 }, Case { 5, 6 } }) {
        SCOPED_TRACE(c.children);
        // Each case starts from an empty drive. The sub-folder names sub10 and up have two digits,
        // so their name order is also their number order.
        std::filesystem::remove_all(m_drive.E());
        MakeFolders({ "a", "b", "c", "d", "e", "f", "g" });
        for (int i = 0; i < c.children; ++i)
            MakeFolders({ ("d/sub" + std::to_string(10 + i)).c_str() });
        CFileElement* drive = DriveE();
        // The view is given its height in pixels: rows times kRowHeight.
        VectorFolderRows rows(c.viewRows * FolderOutline::kRowHeight);
        FolderOutline outline(rows);
        outline.SetGraphicStyle(Graphic());
        ASSERT_TRUE(outline.Fill(drive));
        CFileElement* folder = nullptr;
        ASSERT_EQ(m_tree->FindPath("E:\\d", folder), 0);
        outline.ToggleExpand(outline.FindItem(folder));
        // The row is looked up again, because opening the level can move it, as it does in the
        // building style.
        const int opened = outline.FindItem(folder);
        EXPECT_GE(opened, rows.Top());
        EXPECT_LT(opened, rows.Top() + c.viewRows);
        // Only in the building style, and only when the sub-folders fill the view, must the opened
        // row stand on the bottom line. In the other cases it need only be visible.
        if (Graphic() && c.children >= c.viewRows) {
            EXPECT_EQ(opened, rows.Top() + c.viewRows - 1) << "the opened row stands at the bottom of the view";
        }
    }
}

TEST_P(FolderOutlineTest, ARefreshShowsFoldersMadeAndDropsFoldersRemovedOnDiskKeepingOpenLevelsOpen)
{
    MakeFolders({ "alpha/a1", "beta", "gamma" });
    CFileElement* drive = DriveE();
    VectorFolderRows rows;
    FolderOutline outline(rows);
    outline.SetGraphicStyle(Graphic());
    ASSERT_TRUE(outline.Fill(drive));
    outline.ToggleExpand(RowOf(outline, "E:\\alpha"));
    ASSERT_EQ(Rows(outline, rows), Expect({ "E:", "alpha+", "a1'", "beta", "gamma'" }));

    MakeFolders({ "alpha/a2", "delta" });
    std::filesystem::remove_all(m_drive.E() + "/beta");
    // After the refresh, delta and a2 are shown and beta is gone, while alpha stays open.
    outline.RefreshTree();
    // New folders stand next to the row of their parent folder.
    EXPECT_EQ(Rows(outline, rows), Expect({ "E:", "delta", "alpha+", "a2", "a1'", "gamma'" }));

    // The last sub-folder of an opened level goes: the level closes.
    std::filesystem::remove_all(m_drive.E() + "/alpha/a1");
    std::filesystem::remove_all(m_drive.E() + "/alpha/a2");
    // With no sub-folders left, alpha's row loses its "+".
    outline.RefreshTree();
    EXPECT_EQ(Rows(outline, rows), Expect({ "E:", "delta", "alpha", "gamma'" }));

    // A folder removed together with its opened level.
    MakeFolders({ "gamma/g1/g2" });
    // The refresh lets the tree see g1 before gamma is opened.
    outline.RefreshTree();
    outline.ToggleExpand(RowOf(outline, "E:\\gamma"));
    ASSERT_EQ(Rows(outline, rows), Expect({ "E:", "delta", "alpha", "gamma+'", "g1'" }));
    outline.ToggleExpand(RowOf(outline, "E:\\gamma\\g1"));
    ASSERT_EQ(Rows(outline, rows), Expect({ "E:", "delta", "alpha", "gamma+'", "g1+'", "g2'" }));
    std::filesystem::remove_all(m_drive.E() + "/gamma");
    // Removing gamma drops the rows of g1 and g2 with it, and alpha becomes the last row.
    outline.RefreshTree();
    EXPECT_EQ(Rows(outline, rows), Expect({ "E:", "delta", "alpha'" }));
}

TEST_P(FolderOutlineTest, RowsOfFoldersThatLeftTheTreeGoWithTheRowsBelowThem)
{
    MakeFolders({ "alpha/a1", "beta" });
    CFileElement* drive = DriveE();
    VectorFolderRows rows;
    FolderOutline outline(rows);
    outline.SetGraphicStyle(Graphic());
    ASSERT_TRUE(outline.Fill(drive));
    outline.ToggleExpand(RowOf(outline, "E:\\alpha"));
    ASSERT_EQ(Rows(outline, rows), Expect({ "E:", "alpha+", "a1'", "beta'" }));

    CFileElement* alpha = nullptr;
    ASSERT_EQ(m_tree->FindPath("E:\\alpha", alpha), 0);
    const int row = outline.FindItem(alpha);
    // The element is deleted from the tree while the outline still has its row, so the row's
    // element reads as null.
    alpha->RemoveAndDelete();
    EXPECT_EQ(outline.GetItemElement(row), nullptr);
    // Both alpha and a1, the row below it, go; beta stays.
    outline.RemoveDeadItems();
    EXPECT_EQ(Rows(outline, rows), Expect({ "E:", "beta'" }));
}

TEST_P(FolderOutlineTest, AFolderThatCannotBeReadIsRefusedAndTheOutlineStaysEmpty)
{
    MakeFolders({ "alpha/a1" });
    CFileElement* drive = DriveE();
    CFileElement* alpha = nullptr;
    ASSERT_EQ(m_tree->FindPath("E:\\alpha", alpha), 0);
    // alpha stays in the tree but is removed from the disk before the outline is filled from it.
    std::filesystem::remove_all(m_drive.E() + "/alpha");
    VectorFolderRows rows;
    FolderOutline outline(rows);
    outline.SetGraphicStyle(Graphic());
    EXPECT_FALSE(outline.Fill(alpha));
    EXPECT_EQ(rows.Count(), 0);
    // Still usable: the drive fills as before.
    EXPECT_TRUE(outline.Fill(drive));
    EXPECT_EQ(Rows(outline, rows), Expect({ "E:" }));
}

TEST_P(FolderOutlineTest, AFolderThatCannotBeReadKeepsItsRowInItsPlaceThroughRefreshes)
{
    MakeFolders({ "Apps", "Documents", "Downloads/d1", "Private/p1" });
    CFileElement* drive = DriveE();
    VectorFolderRows rows;
    FolderOutline outline(rows);
    outline.SetGraphicStyle(Graphic());
    ASSERT_TRUE(outline.Fill(drive));
    const auto shown = Expect({ "E:", "Apps", "Documents", "Downloads", "Private'" });
    ASSERT_EQ(Rows(outline, rows), shown);

    // As for a user who may not read it; the root user of the tests reads every folder.
    win32::InjectListingFault(m_drive.E() + "/Private", EACCES);
    for (int refresh = 0; refresh < 2; ++refresh) {
        outline.RefreshTree();
        EXPECT_EQ(Rows(outline, rows), shown) << refresh;
    }
    // The fault is cleared first, so that the next refresh sees the folder really gone.
    win32::ClearFileFaults();
    // Gone from the disk, it goes.
    std::filesystem::remove_all(m_drive.E() + "/Private");
    outline.RefreshTree();
    EXPECT_EQ(Rows(outline, rows), Expect({ "E:", "Apps", "Documents", "Downloads'" }));
}

TEST_P(FolderOutlineTest, NamesAWindowsNameCannotHoldAreShownEscapedAndNotLost)
{
    // In C++ the second name holds a backslash, which the host allows in a folder name.
    MakeFolders({ "plain", "back\\slash" });
    // A raw byte in the name, with the folder made by mkdir directly.
    const std::string broken = m_drive.E() + "/bad\xff"
                                             "name";
    ASSERT_EQ(::mkdir(broken.c_str(), 0755), 0);
    CFileElement* drive = DriveE();
    VectorFolderRows rows;
    FolderOutline outline(rows);
    outline.SetGraphicStyle(Graphic());
    ASSERT_TRUE(outline.Fill(drive));
    // Four rows: the opened E: row plus the three folders.
    ASSERT_EQ(rows.Count(), 4) << "every folder has its row";
    for (int i = 0; i < rows.Count(); ++i) {
        const CFileElement* element = outline.GetItemElement(i);
        ASSERT_NE(element, nullptr);
        if (rows.At(i)->opened)
            continue;
        // No name shown in a row holds a backslash.
        EXPECT_EQ(element->GetNameRef().view().find('\\'), std::string_view::npos);
        // Opening such a folder reads the folder itself.
        EXPECT_TRUE(korrel::CanListFolder(*element)) << element->GetNameRef().c_str();
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, FolderOutlineTest, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Building" : "List"; });

} // namespace

namespace {

using korrel::OutlineLine;

TEST(FolderRowGeometry, ConnectorsRunDownwardsInTheListAndUpwardsInTheBuilding)
{
    struct Case {
        const char* name;
        korrel::FolderRowShape shape;
        std::vector<OutlineLine> lines;
        bool box;
        int textLeft;
    };
    // The row is 18 pixels high, from 36 to 54, so its middle is y 45, where the level connectors
    // cross.
    const RECT row { 0, 36, 200, 54 };
    // The worked numbers fit a depth step of 25. At depth 2, x0 is 30, the vertical line is at 42
    // and the text starts at 74; at depth 1 they are 17 and 50; at depth 0 the text starts at 34.
    // The opened level's line runs from 45 up to 35 in the building style and down to 54 in the
    // list style.
    const Case cases[] = {
        { "building, a sibling follows, opened level",
            { 2, true, false, false, true, true, { false, true }, 15 },
            { { 17, 36, 17, 54 }, { 42, 36, 42, 54 }, { 42, 45, 55, 45 }, { 67, 45, 67, 35 } }, true, 74 },
        { "building, the last sibling ends at the middle",
            { 2, true, false, true, false, false, { false, false }, 15 },
            { { 42, 45, 42, 54 }, { 42, 45, 55, 45 } }, false, 74 },
        { "list, the last sibling ends at the middle, opened level",
            { 2, false, false, true, true, true, { false, true }, 15 },
            { { 17, 36, 17, 54 }, { 42, 36, 42, 45 }, { 42, 45, 55, 45 }, { 67, 45, 67, 54 } }, true, 74 },
        { "list, a sibling follows",
            { 1, false, false, false, false, true, {}, 16 },
            { { 17, 36, 17, 54 }, { 17, 45, 30, 45 } }, true, 50 },
        { "list, the opened drive",
            { 0, false, true, false, false, true, {}, 15 },
            { { 5, 53, 0, 53 }, { -8, 45, 5, 45 }, { 17, 45, 17, 54 } }, false, 34 },
        { "building, the opened drive",
            { 0, true, true, true, false, true, {}, 15 },
            { { -8, 53, 0, 53 }, { -8, 45, 5, 45 }, { 17, 45, 17, 35 } }, false, 34 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const korrel::FolderRowLayout layout = korrel::LayOutFolderRow(c.shape, row);
        EXPECT_EQ(layout.lines, c.lines);
        EXPECT_EQ(layout.box.has_value(), c.box);
        if (layout.box) {
            // For depth 2, x0 = 5 + 25 = 30, so the box's left edge is at 36, it is 9 wide, and
            // its top is at 40.
            const int x0 = 5 + (c.shape.depth - 1) * 25;
            EXPECT_EQ(layout.box->left, x0 + 6);
            EXPECT_EQ(layout.box->top, 40);
            EXPECT_EQ(layout.box->right - layout.box->left, 9);
        }
        EXPECT_EQ(layout.textLeft, c.textLeft);
    }
}

} // namespace
