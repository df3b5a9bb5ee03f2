#include "fslib/PlatformTypes.h"

#include "MapViewFixture.h"

#include "zolt/building/FolderView.h"

#include "zolt/world/DatabaseManager.h"

#include "fslib/tree/FileElement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zolt::test {
namespace {

constexpr std::uint32_t kGrey = 0x808080;

class FolderViewTest : public MapViewFixture {
protected:
    void SetUp() override
    {
        MapViewFixture::SetUp();
        // D:\a\b, D:\a\c\d, D:\e and a file that is no folder.
        MakeFolder("D:\\a\\b");
        MakeFolder("D:\\a\\c\\d");
        MakeFolder("D:\\e");
        MakeFile("D:\\a\\note.txt");
        StartDrives("D");
        m_drive = Element("D:\\");
        ASSERT_NE(m_drive, nullptr);
    }

    std::string Order() const
    {
        std::string order;
        for (int i = 0; i < m_view.GetCount(); ++i) {
            const zoltFolderView::FolderNode& node = m_view.GetNode(i);
            CFileElement* folder = zoltLookupElement(node.folderKey);
            order += node.root ? std::string("root") : std::string(folder->GetNameRef());
            order += node.lastSibling ? "*" : "";
            order += " ";
        }
        return order;
    }

    CFileElement* m_drive = nullptr;
    zoltFolderView m_view;
};

TEST_F(FolderViewTest, NodesRunFromTheLastSubtreeDownToTheRoot)
{
    ASSERT_EQ(m_view.Create(m_drive, Element("D:\\a\\c\\d"), true, false), 1);
    // Sub-folders last to first, each after its own sub-folders; the first met is last-sibling.
    EXPECT_EQ(Order(), "e* d* c* b a root* ");
    const auto& d = m_view.GetNode(1);
    ASSERT_NE(d.parent, nullptr);
    EXPECT_EQ(d.parent, &m_view.GetNode(2));
    EXPECT_EQ(m_view.GetNode(2).parent, &m_view.GetNode(4));
    EXPECT_EQ(m_view.GetNode(4).parent, nullptr);
    EXPECT_TRUE(m_view.GetNode(4).expanded);
}

TEST_F(FolderViewTest, OnlyTheWayDownToTheBranchIsOpened)
{
    // Every folder of the drive read once: the list still opens only towards the branch.
    for (const char* path : { "D:\\a\\b", "D:\\a\\c\\d", "D:\\e" })
        ASSERT_NE(Element(path), nullptr);
    struct Case {
        const char* branch;
        const char* order;
        int selected;
    };
    const Case cases[] {
        { "D:\\", "e* a root* ", 2 }, // a branch that is the root selects the root row, the bottom one
        { "D:\\e", "e* a root* ", 0 },
        { "D:\\a", "e* c* b a root* ", 3 },
        { "D:\\a\\c\\d", "e* d* c* b a root* ", 1 },
    };
    for (const Case& c : cases) {
        zoltFolderView view;
        ASSERT_EQ(view.Create(m_drive, Element(c.branch), true, false), 1);
        EXPECT_EQ(view.selectedIndex, c.selected) << c.branch;
        EXPECT_EQ(view.bottomIndex, c.selected) << c.branch;
        std::string order;
        for (int i = 0; i < view.GetCount(); ++i) {
            const zoltFolderView::FolderNode& node = view.GetNode(i);
            order += node.root ? std::string("root") : std::string(zoltLookupElement(node.folderKey)->GetNameRef());
            order += node.lastSibling ? "*" : "";
            order += " ";
            // A folder is drawn open exactly when it is on the way to the branch.
            bool onTheWay = false;
            for (CFileElement* folder = Element(c.branch); folder != nullptr; folder = folder->GetParent())
                onTheWay = onTheWay || folder->GetKey() == node.folderKey;
            if (!node.root) {
                EXPECT_EQ(node.expanded, onTheWay) << c.branch << " row " << i;
            }
        }
        EXPECT_EQ(order, c.order) << c.branch;
    }
}

TEST_F(FolderViewTest, RowsMapToNodesAboveTheBottomIndex)
{
    m_view.Create(m_drive, Element("D:\\a\\c\\d"), true, false);
    EXPECT_EQ(m_view.selectedIndex, 1);
    EXPECT_EQ(m_view.bottomIndex, 1);
    struct Case {
        int bottom;
        int row;
        const char* path; // null: none
    };
    const Case cases[] = {
        { 5, 13, "D:\\" },
        { 5, 12, "D:\\a" },
        { 5, 8, "D:\\e" },
        { 5, 7, nullptr }, // above the list
        { 5, 14, nullptr }, // below the window
        { 1, 13, "D:\\a\\c\\d" },
        { 1, 12, "D:\\e" },
        { 0, 13, "D:\\e" },
    };
    for (const Case& c : cases) {
        m_view.bottomIndex = c.bottom;
        EXPECT_EQ(m_view.GetNodeElement(c.row), c.path ? Element(c.path) : nullptr)
            << "bottom " << c.bottom << " row " << c.row;
    }
}

// A folder picked on its row stays on that row as its sub-folders open above it and the folders
// opened before close, so a second click there picks it again, not a sub-folder that took its row.
TEST_F(FolderViewTest, APickedFolderStaysOnItsRow)
{
    ASSERT_EQ(m_view.Create(m_drive, m_drive, true, false), 1);
    for (const char* picked : { "D:\\a", "D:\\a\\c", "D:\\a\\c\\d", "D:\\a\\b" }) {
        SCOPED_TRACE(picked);
        int row = -1;
        for (int r = 0; r < 14 && row < 0; ++r)
            if (m_view.GetNodeElement(r) == Element(picked))
                row = r;
        ASSERT_GE(row, 0) << "not shown";
        // As the maps pick a folder: the view cleared and made again on it, not reset.
        m_view.Clear();
        ASSERT_EQ(m_view.Create(nullptr, Element(picked), false, false), 1);
        EXPECT_EQ(m_view.GetNodeElement(row), Element(picked)) << Order();
        EXPECT_EQ(m_view.selectedIndex, m_view.bottomIndex + row - 13);
    }
}

TEST_F(FolderViewTest, ARootWithoutSubfoldersIsOneRowAtTheBottom)
{
    CFileElement* leaf = Element("D:\\e");
    ASSERT_EQ(m_view.Create(leaf, leaf, true, false), 1);
    ASSERT_EQ(m_view.GetCount(), 1);
    EXPECT_TRUE(m_view.GetNode(0).root);
    EXPECT_EQ(m_view.GetNodeElement(13), leaf);
    EXPECT_EQ(m_view.GetNodeElement(12), nullptr);
}

TEST_F(FolderViewTest, WithoutANewOrAKeptRootThereIsNothingToShow)
{
    EXPECT_EQ(m_view.Create(nullptr, nullptr, true, false), 0);
    ASSERT_EQ(m_view.Create(m_drive, nullptr, true, false), 1);
    m_view.Clear();
    // The kept root serves again; without reset the bottom row stays where it was.
    m_view.bottomIndex = 3;
    EXPECT_EQ(m_view.Create(nullptr, Element("D:\\a\\c"), false, false), 1);
    EXPECT_EQ(m_view.GetCount(), 6);
    EXPECT_EQ(m_view.bottomIndex, 3);
}

TEST_F(FolderViewTest, ScrollingStopsAtBothEnds)
{
    m_view.Create(m_drive, Element("D:\\a\\c"), true, true);
    m_view.bottomIndex = 0;
    m_view.ScrollUp();
    EXPECT_EQ(m_view.bottomIndex, 0);
    EXPECT_EQ(m_view.verticalSlide, 0);
    m_view.ScrollDown();
    EXPECT_EQ(m_view.bottomIndex, 1);
    EXPECT_EQ(m_view.verticalSlide, -18);
    m_view.ScrollDown(); // the slide still runs
    EXPECT_EQ(m_view.bottomIndex, 1);
    m_view.verticalSlide = 0;
    m_view.bottomIndex = 5;
    m_view.ScrollDown();
    EXPECT_EQ(m_view.bottomIndex, 5);
    EXPECT_EQ(m_view.verticalSlide, 0);

    zoltFolderView still;
    still.Create(m_drive, Element("D:\\a\\c"), true, false);
    still.bottomIndex = 2;
    still.ScrollDown();
    EXPECT_EQ(still.bottomIndex, 5); // seven rows, not past the last
    still.ScrollUp();
    EXPECT_EQ(still.bottomIndex, 0);
    still.ScrollLeft();
    EXPECT_EQ(still.horizontalOffset, 32);
    m_view.ScrollRight();
    EXPECT_EQ(m_view.horizontalOffset, -204);
    EXPECT_EQ(m_view.horizontalSlide, 204);
    m_view.horizontalSlide = 0;
    m_view.ScrollLeft();
    EXPECT_EQ(m_view.horizontalOffset, 0);
    EXPECT_EQ(m_view.horizontalSlide, -204);
}

TEST_F(FolderViewTest, LinesStopAtALastSiblingAndTheSelectedNameIsBlue)
{
    m_view.Create(m_drive, Element("D:\\a\\c"), true, false);
    m_view.bottomIndex = 5;
    DrawSurface surface(256, 256);
    surface.Fill(0xFFFFFF);
    m_view.Draw(surface.dc());
    // Rows from the top: e 144, d 162, c 180, b 198, a 216, root 234.
    auto grey = [&](int x, int y) { return surface.At(x, y) == kGrey; };
    // e is last among the root's folders: its connector starts at mid-row.
    EXPECT_FALSE(grey(27, 144 + 3));
    EXPECT_TRUE(grey(27, 144 + 12));
    // a is not: its connector runs the whole row, and the root's runs on up from its icon.
    EXPECT_TRUE(grey(27, 216 + 3));
    // d (depth 3): a's column goes on past it, c's (c is last-sibling) does not.
    EXPECT_TRUE(grey(27, 162 + 3));
    EXPECT_FALSE(grey(45, 162 + 3));
    // b (depth 2, not last) has its own connector through the whole row.
    EXPECT_TRUE(grey(45, 198 + 3));
    // c is selected: its name is lettered blue, nobody else's.
    EXPECT_TRUE(surface.Has(RECT { 60, 180, 256, 198 }, 0x0080FF));
    EXPECT_FALSE(surface.Has(RECT { 60, 198, 256, 256 }, 0x0080FF));
    EXPECT_FALSE(surface.Has(RECT { 0, 0, 256, 140 }, kGrey)); // nothing above the tree
}

} // namespace
} // namespace zolt::test
