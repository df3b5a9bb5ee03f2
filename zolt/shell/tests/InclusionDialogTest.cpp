/*
 * Tests the inclusion dialog, which shows every registered file type in an upper list and the
 * drive filter's extensions in a lower list, each row with a check box. The fixture builds the
 * dialog's art, including a check picture whose upper half is painted green while the lower half
 * keeps its grey fill. It places the dialog at (kLeft, kTop) and works it only through clicks,
 * held arrows and button presses under the fake clock. Each test calls Create first, then checks
 * the two lists, what OK or Cancel writes into the filter, the scroll offsets or the drawn pixels.
 */
#include "ShellFixture.h"
#include "TemporaryDrive.h"

#include "zolt/shell/InclusionDialog.h"

#include "zolt/world/SpriteButton.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/types/FileFilter.h"

#include <algorithm>
#include <strings.h>

namespace zolt::test {
namespace {

// The first test asserts RowHeight equals this, and every row position and scroll amount below is
// built from it.
constexpr int kRow = 12; // half the check picture's height
// Dialog origin given to Create; every click below is an offset from these two values.
constexpr int kLeft = 32;
constexpr int kTop = 120;

class Inclusion : public ShellTest {
protected:
    Inclusion()
    {
        AddDialogArt();
        // 0x283040 is the back colour the drawing test expects wherever no row is drawn.
        AddSprite("DialogInclusionBack.bmp", 300, 315, 1, 0x283040);
        AddSprite("DialogInclusionType.bmp", 34, 10, 2, 0x806040);
        AddSprite("DialogInclusionDescription.bmp", 200, 10, 2, 0x806040);
        // Upper half: the ticked box (green); lower half: the empty box (grey).
        AddDib("DialogInclusionCheck.bmp", 14, 2 * kRow, 0x808080, [](HDC dc, int, const RECT& area) {
            // Only the upper kRow lines are filled, so the lower half keeps the 0x808080 fill that
            // the drawing test reads as an empty box.
            const RECT ticked { area.left, area.top, area.right, area.top + kRow };
            HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
            FillRect(dc, &ticked, green);
            DeleteObject(green);
        });
        m_drive.Root();
    }

    // The dialog reads its lower list from this same filter object and OK writes into it, so tests
    // can check both sides through it.
    CFileFilter& Filter() { return *m_drive.Root().GetFilter(); }
    // Walks the filter from its start position, giving the extensions in the filter's own order
    // and spelling.
    std::vector<std::string> FilterList()
    {
        std::vector<std::string> list;
        for (POSITION pos = Filter().GetStartPosition(); pos != nullptr; pos = Filter().GetNextPosition(pos))
            list.push_back(Filter().GetElementAt(pos)->GetExtensionRef().c_str());
        return list;
    }
    static std::vector<std::string> Extensions(const std::vector<zoltInclusionEntry>& list)
    {
        std::vector<std::string> out;
        for (const auto& entry : list)
            out.push_back(entry.extension);
        return out;
    }
    // Matches ignoring case, so ".txt" also finds ".TXT"; gives -1 when no entry matches.
    static int IndexOf(const std::vector<zoltInclusionEntry>& list, const char* extension)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (strcasecmp(list[i].extension.c_str(), extension) == 0)
                return int(i);
        return -1;
    }
    // A click on the check box of a row of the upper or lower list, as it is scrolled now.
    void ClickRow(bool upper, int index)
    {
        // The scroll of the list being clicked is read now so the click lands on the row as it is
        // currently shown.
        const int scroll = upper ? m_dialog.UpperScroll() : m_dialog.LowerScroll();
        // Upper rows start 64 below the dialog top and lower rows 204 below; half a row is added
        // to hit mid-row. Example: upper, index 2, scroll 0 gives 120 + 64 + 24 + 6 = 214.
        const int y = kTop + (upper ? 64 : 204) + index * kRow - scroll + kRow / 2;
        ASSERT_TRUE(m_dialog.OnLButtonDown(0, kLeft + 10, y, 0, 0));
    }
    void Press(int data)
    {
        zoltSpriteButton* button = m_dialog.Button(data);
        ASSERT_NE(button, nullptr);
        // Clicks 2 pixels inside the button's top-left corner, measured from the dialog origin.
        ASSERT_TRUE(m_dialog.OnLButtonDown(0, kLeft + button->x + 2, kTop + button->y + 2, 0, 0));
        // The clock moves on by the button's delay and the dialog is ticked, so the tests look at
        // the press's effect only after both steps.
        m_clock.Advance(zoltSpriteButton::kDelay);
        m_dialog.Tick();
    }
    // Holds an arrow for that many passes of the loop.
    void HoldArrow(int y, int passes)
    {
        // Each pass calls LButtonDown and expects false. The tests use y 54, 66, 138 and 150 for
        // the upper list's row-up, pixel-up, pixel-down and row-down arrows, and 259 and 271 for
        // the lower list.
        for (int i = 0; i < passes; ++i)
            EXPECT_FALSE(m_dialog.LButtonDown(kLeft + 290, kTop + y, 0, 0));
    }

    // The drive lives under the test's temporary folder, so every test starts from the same filter
    // and registry.
    TemporaryDrive m_drive { m_temp.Path() };
    // Records every message the dialog sends its owner, for the OK, Cancel and reload checks.
    RecordingTarget m_owner;
    zoltInclusionDialog m_dialog;
};

// The upper list holds exactly the four registered types, each ticked just when the filter accepts
// it, and the lower list equals the filter in the filter's order.
TEST_F(Inclusion, ListsShowTheRegistryAndTheFilter)
{
    ASSERT_EQ(m_dialog.Create(&m_owner, kLeft, kTop), 1);
    EXPECT_EQ(m_dialog.RowHeight(), kRow);
    std::vector<std::string> upper = Extensions(m_dialog.AllTypes());
    std::sort(upper.begin(), upper.end());
    EXPECT_EQ(upper, (std::vector<std::string> { ".BMP", ".abc", ".txt", ".zip" }));
    for (const auto& entry : m_dialog.AllTypes())
        EXPECT_EQ(entry.included, Filter().Accepts(entry.extension.c_str()) != 0) << entry.extension;
    const auto& txt = m_dialog.AllTypes()[std::size_t(IndexOf(m_dialog.AllTypes(), ".txt"))];
    EXPECT_EQ(txt.description, "Text Document");
    EXPECT_TRUE(txt.included);
    EXPECT_EQ(Extensions(m_dialog.IncludedTypes()), FilterList());
    EXPECT_TRUE(std::all_of(m_dialog.IncludedTypes().begin(), m_dialog.IncludedTypes().end(),
        [](const zoltInclusionEntry& e) { return e.included; }));
}

// Toggling a row in either list keeps the other list in step, matching extensions without regard
// to case.
TEST_F(Inclusion, TogglesKeepBothListsTogetherIgnoringCase)
{
    ASSERT_EQ(m_dialog.Create(&m_owner, kLeft, kTop), 1);
    const std::size_t filtered = m_dialog.IncludedTypes().size();
    const int txt = IndexOf(m_dialog.AllTypes(), ".txt");
    const int abc = IndexOf(m_dialog.AllTypes(), ".abc");

    // ".txt" above removes ".TXT" below.
    ClickRow(true, txt);
    EXPECT_FALSE(m_dialog.AllTypes()[std::size_t(txt)].included);
    EXPECT_EQ(IndexOf(m_dialog.IncludedTypes(), ".txt"), -1);
    EXPECT_EQ(m_dialog.IncludedTypes().size(), filtered - 1);

    // Ticking appends at the end, with the description.
    ClickRow(true, abc);
    ASSERT_TRUE(m_dialog.AllTypes()[std::size_t(abc)].included);
    EXPECT_EQ(m_dialog.IncludedTypes().back().extension, ".abc");
    EXPECT_EQ(m_dialog.IncludedTypes().back().description, "Alphabet Score");

    // The lower list's box removes it and unticks it above.
    const int lowerAbc = int(m_dialog.IncludedTypes().size()) - 1;
    HoldArrow(271, 100); // one row down per pass, up to the last entry on the top row
    // The lower list stops scrolling when the last entry is on the top row, that is lowerAbc rows
    // times kRow.
    EXPECT_EQ(m_dialog.LowerScroll(), kRow * lowerAbc);
    ClickRow(false, lowerAbc);
    EXPECT_FALSE(m_dialog.AllTypes()[std::size_t(abc)].included);
    EXPECT_EQ(IndexOf(m_dialog.IncludedTypes(), ".abc"), -1);

    // A click on a row beside the check box is taken and changes nothing.
    const auto before = Extensions(m_dialog.IncludedTypes());
    // x kLeft + 100 lies beside the check box, and y falls inside the .txt row since the upper
    // list is not scrolled.
    EXPECT_TRUE(m_dialog.OnLButtonDown(0, kLeft + 100, kTop + 64 + kRow * txt + 2, 0, 0));
    EXPECT_FALSE(m_dialog.AllTypes()[std::size_t(txt)].included);
    EXPECT_EQ(Extensions(m_dialog.IncludedTypes()), before);
}

// Cancel leaves the filter as it was; OK replaces it with the lower list, in order and uppercased,
// and clears accept-all.
TEST_F(Inclusion, OkWritesTheLowerListInOrderAndCancelWritesNothing)
{
    ASSERT_EQ(m_dialog.Create(&m_owner, kLeft, kTop), 1);
    const auto original = FilterList();
    ClickRow(true, IndexOf(m_dialog.AllTypes(), ".abc"));
    ClickRow(true, IndexOf(m_dialog.AllTypes(), ".txt"));
    Press(CMDDATA_CANCEL);
    EXPECT_EQ(m_owner.received, (std::vector<Received> { { CMDMSG_DLG_INCLUSION, CMDDATA_CANCEL, &m_dialog } }));
    EXPECT_EQ(FilterList(), original);

    // A fresh dialog reads the filter again, which shows that Cancel wrote nothing.
    zoltInclusionDialog reopened;
    ASSERT_EQ(reopened.Create(&m_owner, kLeft, kTop), 1);
    EXPECT_EQ(Extensions(reopened.IncludedTypes()), original);

    // After this third toggle, .abc is ticked and .txt and .BMP are unticked, as the three Accepts
    // checks at the end show.
    ClickRow(true, IndexOf(m_dialog.AllTypes(), ".BMP"));
    // Accept-all is set behind the dialog's back; after OK it must be back to 0.
    Filter().SetAcceptAll(1);
    m_owner.received.clear();
    Press(CMDDATA_OK);
    EXPECT_EQ(m_owner.received, (std::vector<Received> { { CMDMSG_DLG_INCLUSION, CMDDATA_OK, &m_dialog } }));
    std::vector<std::string> expected;
    for (const auto& entry : m_dialog.IncludedTypes())
        expected.push_back(entry.extension);
    // The filter is expected to hold the lower list's extensions in upper case.
    for (auto& e : expected)
        std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    EXPECT_EQ(FilterList(), expected);
    EXPECT_EQ(Filter().GetAcceptAll(), 0);
    EXPECT_EQ(Filter().Accepts("a.abc"), 1);
    EXPECT_EQ(Filter().Accepts("a.txt"), 0);
    EXPECT_EQ(Filter().Accepts("a.bmp"), 0);
}

// With accept-all set, every row starts ticked, and OK without changes keeps accept-all, so even
// the unregistered ".zzz" is still accepted.
TEST_F(Inclusion, OkUntouchedKeepsAFilterThatTakesEveryType)
{
    Filter().SetAcceptAll(1);
    ASSERT_EQ(m_dialog.Create(&m_owner, kLeft, kTop), 1);
    for (const auto& entry : m_dialog.AllTypes())
        EXPECT_TRUE(entry.included) << entry.extension;
    Press(CMDDATA_OK);
    EXPECT_EQ(Filter().GetAcceptAll(), 1);
    EXPECT_EQ(Filter().Accepts("a.zzz"), 1);
    EXPECT_EQ(m_owner.Count(CMDMSG_DLG_INCLUSION), 1);
}

// Reload rebuilds both lists as Create made them, resets the upper scroll, unlights every sort
// button and sends the owner nothing.
TEST_F(Inclusion, ReloadDiscardsChangesAndUnlightsTheSortButtons)
{
    ASSERT_EQ(m_dialog.Create(&m_owner, kLeft, kTop), 1);
    const auto upper = Extensions(m_dialog.AllTypes());
    const auto lower = Extensions(m_dialog.IncludedTypes());
    ClickRow(true, IndexOf(m_dialog.AllTypes(), ".abc"));
    ClickRow(true, IndexOf(m_dialog.AllTypes(), ".txt"));
    Press(CMDDATA_SORT_INCLUDED_BY_DESCRIPTION);
    Press(CMDDATA_SORT_ALL_BY_TYPE);
    // Scrolls the upper list two rows down so that reload's reset to 0 can be seen.
    HoldArrow(150, 2);
    Press(CMDDATA_INCLUSION_RELOAD);
    EXPECT_EQ(Extensions(m_dialog.AllTypes()), upper);
    EXPECT_EQ(Extensions(m_dialog.IncludedTypes()), lower);
    EXPECT_EQ(m_dialog.UpperScroll(), 0);
    for (int data : { 88, 89, 90, 91, 92 })
        EXPECT_FALSE(m_dialog.Button(data)->lit) << data;
    EXPECT_TRUE(m_owner.received.empty());
}

TEST_F(Inclusion, SortButtonsSortTheirListAndOneStaysLit)
{
    ASSERT_EQ(m_dialog.Create(&m_owner, kLeft, kTop), 1);
    auto byType = Extensions(m_dialog.AllTypes());
    // Case-blind order puts ".BMP" between ".abc" and ".txt".
    std::sort(byType.begin(), byType.end(),
        [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    const auto lower = Extensions(m_dialog.IncludedTypes());

    // One row of scroll beforehand shows that sorting resets the upper scroll to 0.
    HoldArrow(150, 1);
    Press(CMDDATA_SORT_ALL_BY_TYPE);
    EXPECT_EQ(Extensions(m_dialog.AllTypes()), byType); // .abc .BMP .txt .zip
    EXPECT_EQ(m_dialog.UpperScroll(), 0);
    EXPECT_TRUE(m_dialog.Button(CMDDATA_SORT_ALL_BY_TYPE)->lit);
    EXPECT_EQ(Extensions(m_dialog.IncludedTypes()), lower) << "the other list is not sorted";

    // A lit header clicked again stays lit.
    Press(CMDDATA_SORT_ALL_BY_TYPE);
    EXPECT_TRUE(m_dialog.Button(CMDDATA_SORT_ALL_BY_TYPE)->lit);

    // The other header of the list sorts by description and unlights the first.
    Press(CMDDATA_SORT_ALL_BY_DESCRIPTION);
    std::vector<std::string> descriptions;
    for (const auto& entry : m_dialog.AllTypes())
        descriptions.push_back(entry.description);
    EXPECT_EQ(descriptions,
        (std::vector<std::string> { "Alphabet Score", "Bitmap Image", "Compressed Folder", "Text Document" }));
    EXPECT_TRUE(m_dialog.Button(CMDDATA_SORT_ALL_BY_DESCRIPTION)->lit);
    EXPECT_FALSE(m_dialog.Button(CMDDATA_SORT_ALL_BY_TYPE)->lit);
    EXPECT_FALSE(m_dialog.Button(CMDDATA_SORT_INCLUDED_BY_TYPE)->lit);
}

TEST_F(Inclusion, ScrollingStopsAtTheEndsAndClicksFollowIt)
{
    // One entry below: nothing to scroll.
    Filter().RemoveAll();
    Filter().AddExtension(".txt", "");
    ASSERT_EQ(m_dialog.Create(&m_owner, kLeft, kTop), 1);
    // With a single lower entry, neither lower arrow moves the list.
    HoldArrow(259, 5);
    HoldArrow(271, 5);
    EXPECT_EQ(m_dialog.LowerScroll(), 0);

    // Four above: pixels and rows, never above 0 nor past the last entry on the top row.
    HoldArrow(66, 3);
    EXPECT_EQ(m_dialog.UpperScroll(), 0);
    // Five pixel-down passes give 5; one row-down pass then gives 5 + 12 = 17.
    HoldArrow(138, 5);
    EXPECT_EQ(m_dialog.UpperScroll(), 5);
    HoldArrow(150, 1);
    EXPECT_EQ(m_dialog.UpperScroll(), 5 + kRow);
    // Ten more rows stop at 3 * 12 = 36, the fourth entry on the top row.
    HoldArrow(150, 10);
    EXPECT_EQ(m_dialog.UpperScroll(), 3 * kRow);
    // Row-up gives 36 - 12 = 24, then three pixel-up passes give 21.
    HoldArrow(54, 1);
    EXPECT_EQ(m_dialog.UpperScroll(), 2 * kRow);
    HoldArrow(66, 3);
    EXPECT_EQ(m_dialog.UpperScroll(), 2 * kRow - 3);

    // Scrolled 21 pixels: the top row shows entry 1 cut by 9; a click 4 pixels into the list
    // hits entry 1, 3 pixels into the next row entry 2.
    const std::string one = m_dialog.AllTypes()[1].extension;
    const bool oneWas = m_dialog.AllTypes()[1].included;
    // 21 + 2 = 23 pixels down the list, 23 / 12 = 1, so entry 1 is toggled.
    ASSERT_TRUE(m_dialog.OnLButtonDown(0, kLeft + 10, kTop + 64 + 2, 0, 0));
    EXPECT_NE(m_dialog.AllTypes()[1].included, oneWas) << one;
    const bool twoWas = m_dialog.AllTypes()[2].included;
    // 21 + 6 = 27, 27 / 12 = 2, so entry 2 is toggled.
    ASSERT_TRUE(m_dialog.OnLButtonDown(0, kLeft + 10, kTop + 64 + 3 + 3, 0, 0));
    EXPECT_NE(m_dialog.AllTypes()[2].included, twoWas);

    // An empty list cannot scroll.
    ClickRow(false, 0);
    // The earlier clicks leave at most two lower rows; the loop then clears row 0 until the list
    // is empty.
    ASSERT_TRUE(m_dialog.IncludedTypes().size() <= 2u);
    while (!m_dialog.IncludedTypes().empty())
        ClickRow(false, 0);
    HoldArrow(271, 3);
    EXPECT_EQ(m_dialog.LowerScroll(), 0);
}

TEST_F(Inclusion, DrawsTickedAndEmptyBoxesAndCutsRowsAtTheListEdges)
{
    Filter().RemoveAll();
    Filter().AddExtension(".txt", "");
    ASSERT_EQ(m_dialog.Create(&m_owner, kLeft, kTop), 1);
    auto screen = MakeSurface(640, 480);
    HoldArrow(138, 4); // the first row cut by 4
    m_dialog.Draw(screen.get(), 0, 0);
    const int txt = IndexOf(m_dialog.AllTypes(), ".txt");
    const int abc = IndexOf(m_dialog.AllTypes(), ".abc");
    // x lands 5 pixels inside the check box; y is the row top, minus the 4-pixel scroll, plus 6.
    // Index 0 thus lands 2 pixels into the cut first row.
    auto boxAt = [&](int index) { return ColourAt(*screen, kLeft + 7 + 5, kTop + 64 + index * kRow - 4 + 6); };
    // 0x00C800 is the RGB(0, 200, 0) fill of the ticked half.
    EXPECT_EQ(boxAt(txt), 0x00C800u) << "ticked";
    EXPECT_EQ(boxAt(abc), 0x808080u) << "empty";
    // Nothing of the cut first row is drawn above the list.
    EXPECT_EQ(ColourAt(*screen, kLeft + 12, kTop + 63), 0x283040u);
    // The lower list holds one ticked row.
    EXPECT_EQ(ColourAt(*screen, kLeft + 12, kTop + 204 + 3), 0x00C800u);
    // The row below the only lower entry shows just the back colour.
    EXPECT_EQ(ColourAt(*screen, kLeft + 12, kTop + 204 + kRow + 3), 0x283040u);
}

TEST_F(Inclusion, UnbuiltDialogAnswersCancel)
{
    // Without the check picture Create returns 0; two Ticks must still give exactly one Cancel
    // message.
    zoltDIB* check = m_dibs.Find("DialogInclusionCheck.bmp");
    m_dibs.Remove(check);
    delete check;
    EXPECT_EQ(m_dialog.Create(&m_owner, kLeft, kTop), 0);
    m_dialog.Tick();
    m_dialog.Tick();
    EXPECT_EQ(m_owner.received, (std::vector<Received> { { CMDMSG_DLG_INCLUSION, CMDDATA_CANCEL, &m_dialog } }));
}

}
}
