// The map panel over the generated artwork: its slide, the clicks and double clicks of its
// three maps with the teleports they send, the scroll arrows' repeat on the test's clock, the
// medium check of removable drives, and a picture of the panel for a person to look at.
#include "fslib/PlatformTypes.h"

#include "PlacesFixture.h"

#include "zolt/building/MapControl.h"
#include "zolt/building/MapResources.h"

#include "zolt/shell/ControlPanelPage.h"
#include "zolt/shell/Cursor.h"
#include "zolt/shell/PanelMap.h"

#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Resourcer.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"

#include "platform/win32/Drives.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using zolt::test::PlacesFixture;

class MapControl : public PlacesFixture {
protected:
    void SetUp() override
    {
        PlacesFixture::SetUp();
        if (!m_haveArtwork)
            GTEST_SKIP() << "built without the artwork generator";
        zoltAddMapResources(ZOLT_ARTWORK_DIR);
        // The fonts, as the program's start makes them.
        TheResourcer().ReadSettings();
        m_map = std::make_unique<zoltMapControl>();
        // The ground floor D: with folders and files.
        for (const char* folder : { "D:\\Docs\\Letters", "D:\\Docs\\Reports\\2019", "D:\\Music", "D:\\Photos" })
            std::filesystem::create_directories(Host(folder));
        for (int i = 0; i < 10; ++i)
            std::ofstream(Host("D:\\Docs\\file" + std::to_string(i) + ".txt")) << "x";
        std::ofstream(Host("D:\\Docs\\A rather long report name.doc")) << "x";
        std::ofstream(Host("D:\\Docs\\Letters\\to mum.txt")) << "x";
        std::ofstream(Host("D:\\readme.txt")) << "x";
        TheDatabaseManager().GetDrive(1)->Command(fslib::Cmd::Update, 0, 0);
        ASSERT_TRUE(m_map->Create(&m_owner, m_directDraw.get()));
    }

    CFileElement* Find(const std::string& windowsPath)
    {
        CFileElement* element = TheDatabaseManager().GetDrive(int(windowsPath[0] - 'C'));
        std::size_t start = 3;
        while (element != nullptr && start < windowsPath.size()) {
            std::size_t end = windowsPath.find('\\', start);
            if (end == std::string::npos)
                end = windowsPath.size();
            FileElementList* children = element->GetChildren();
            element = children ? children->FindChildByName(CString(windowsPath.substr(start, end - start).c_str())) : nullptr;
            start = end + 1;
        }
        return element;
    }
    // Draws until the panel is all the way in.
    void SlideIn()
    {
        m_map->open = true;
        for (int i = 0; i < 40 && m_map->y < zoltMapControl::kShownY; ++i)
            m_map->Draw(m_back.get(), 0, 0);
        ASSERT_EQ(m_map->y, zoltMapControl::kShownY);
    }
    // Teleports the owner was sent: (data, key).
    std::vector<std::pair<int, LONG>> Teleports() const
    {
        std::vector<std::pair<int, LONG>> teleports;
        for (const auto& m : m_owner.messages)
            if (m.message == CMDMSG_TELEPORT)
                teleports.emplace_back(m.data, m.object.AsKey());
        return teleports;
    }

    void TearDown() override
    {
        m_map.reset();
        PlacesFixture::TearDown();
    }

    std::unique_ptr<zoltMapControl> m_map;
};

TEST_F(MapControl, SlidesDownAndBackUpAndResumesRenderingOnce)
{
    EXPECT_EQ(m_map->x, 0);
    EXPECT_EQ(m_map->y, -310);
    m_map->Draw(m_back.get(), 0, 0);
    EXPECT_EQ(m_owner.Count(CMDMSG_RESUME_RENDERING), 0);
    // The pointer is held while the panel comes down and follows the mouse once it is in.
    zoltCursor pointer;
    pointer.SetLocked(true);
    m_map->cursor = &pointer;
    // The panel drives the map through the shell's interface.
    zoltPanelMap* panelMap = dynamic_cast<zoltPanelMap*>(static_cast<zoltControl*>(m_map.get()));
    ASSERT_NE(panelMap, nullptr);
    panelMap->SetShown(true);
    EXPECT_TRUE(panelMap->IsShown());
    int draws = 0;
    while (m_map->y < 10 && draws < 100) {
        EXPECT_TRUE(pointer.IsLocked());
        m_map->Draw(m_back.get(), 0, 0);
        ++draws;
    }
    EXPECT_EQ(draws, 32); // 10 pixels a draw
    EXPECT_FALSE(pointer.IsLocked());
    m_map->cursor = nullptr;
    panelMap->SetShown(false);
    for (int i = 0; i < 40; ++i)
        m_map->Draw(m_back.get(), 0, 0);
    EXPECT_EQ(m_map->y, -310);
    EXPECT_EQ(m_owner.Count(CMDMSG_RESUME_RENDERING), 1);
}

TEST_F(MapControl, ClicksAreIgnoredWhileTheMapIsClosedOrClosing)
{
    SlideIn();
    m_map->open = false;
    m_map->Draw(m_back.get(), 0, 0);
    const int x = 60, y = m_map->y + 100;
    EXPECT_FALSE(m_map->HitTest(x, y, 0, 0));
    EXPECT_FALSE(m_map->OnLButtonDown(0, x, y, 0, 0));
    EXPECT_FALSE(m_map->OnLButtonDblClk(0, x, y, 0, 0));
    EXPECT_FALSE(m_map->LButtonDown(x, y, 0, 0));
    EXPECT_TRUE(m_owner.messages.empty());
}

TEST_F(MapControl, AClickLandsOnTheStoreyDrawnUnderIt)
{
    SlideIn();
    // Floors C: to G: with a roof; the ground floor D: is current. Each storey, clicked through
    // the whole of its height, picks its own drive and makes the folder map follow it.
    for (int floor = 0; floor < 5; ++floor) {
        m_map->driveMap.SetCurrent(TheDatabaseManager().GetDrive(1));
        int hits = 0;
        for (int row = 0; row < 256; ++row) {
            if (m_map->driveMap.view.GetItemAt(row) != TheDatabaseManager().GetDrive(floor))
                continue;
            ASSERT_TRUE(m_map->OnLButtonDown(0, 60, m_map->y + row, 0, 0));
            EXPECT_EQ(m_map->folderMap.view.rootKey, TheDatabaseManager().GetDriveKey(floor)) << "row " << row;
            m_map->driveMap.SetCurrent(TheDatabaseManager().GetDrive(1));
            ++hits;
        }
        EXPECT_GT(hits, 10) << "floor " << floor;
    }
    // The roof takes the click and nothing follows.
    m_owner.messages.clear();
    m_map->driveMap.SetCurrent(TheDatabaseManager().GetDrive(1));
    EXPECT_EQ(m_map->driveMap.view.GetItemAt(2), nullptr);
    EXPECT_TRUE(m_map->OnLButtonDown(0, 60, m_map->y + 2, 0, 0));
    EXPECT_TRUE(m_owner.messages.empty());
}

TEST_F(MapControl, DoubleClicksTeleportAndTheCentreArrowShowsTheLastDriveOrFolder)
{
    SlideIn();
    CFileElement* drive = TheDatabaseManager().GetDrive(2); // E:
    int row = 0;
    while (row < 256 && m_map->driveMap.view.GetItemAt(row) != drive)
        ++row;
    ASSERT_LT(row, 256);
    EXPECT_TRUE(m_map->OnLButtonDblClk(0, 60, m_map->y + row, 0, 0));
    // Back to D: for the folder and corridor maps.
    ASSERT_EQ(m_map->SetElement(TheDatabaseManager().GetDriveKey(1), true), 1);
    // The folder map: a double click before any click does nothing; after a click on a folder
    // it teleports there.
    const int folderX = 128 + 60;
    EXPECT_TRUE(m_map->OnLButtonDblClk(0, folderX, m_map->y + 13 * 18 + 5, 0, 0));
    CFileElement* music = Find("D:\\Music");
    ASSERT_NE(music, nullptr);
    int folderRow = -1;
    for (int r = 0; r < 14; ++r)
        if (m_map->folderMap.view.GetNodeElement(r) == music)
            folderRow = r;
    ASSERT_GE(folderRow, 0);
    EXPECT_TRUE(m_map->OnLButtonDown(0, folderX, m_map->y + folderRow * 18 + 5, 0, 0));
    EXPECT_TRUE(m_map->OnLButtonDblClk(0, folderX, m_map->y + folderRow * 18 + 5, 0, 0));
    // The corridor map now shows Music (no files); show D:\Docs and double-click its first file.
    CFileElement* docs = Find("D:\\Docs");
    ASSERT_NE(docs, nullptr);
    m_map->MessagePump(CMDMSG_FOLDERMAP, CMDDATA_MAP_PICK, docs);
    CFileElement* first = m_map->corridorMap.view.GetItem(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(m_map->OnLButtonDblClk(0, 384 + 40, m_map->y + 230, 0, 0));
    const std::vector<std::pair<int, LONG>> expected {
        { CMDDATA_TELEPORT_DRIVE, drive->GetKey() },
        { CMDDATA_TELEPORT_FOLDER, music->GetKey() },
        { CMDDATA_TELEPORT_FILE, first->GetKey() },
    };
    EXPECT_EQ(Teleports(), expected);
    // The file did not become the remembered element: the centre arrow shows Music again.
    EXPECT_EQ(m_map->rememberedKey, music->GetKey());
    m_map->MessagePump(CMDMSG_MAPCONTROL, CMDDATA_SCROLL_CENTRE, nullptr);
    EXPECT_EQ(m_map->corridorMap.view.GetCount(), 0);
    EXPECT_EQ(m_map->driveMap.view.currentDriveKey, TheDatabaseManager().GetDriveKey(1));
}

TEST_F(MapControl, RefreshFallsBackToTheGroundFloorWhenTheElementIsGone)
{
    CFileElement* letters = Find("D:\\Docs\\Letters");
    ASSERT_NE(letters, nullptr);
    ASSERT_EQ(m_map->SetElement(Find("D:\\Docs")->GetKey(), true), 1);
    m_map->SetElement(letters->GetKey(), true);
    EXPECT_EQ(m_map->corridorMap.view.GetCount(), 1);
    EXPECT_EQ(m_map->SetElement(123456, false), 0);
    // Letters goes from the disk and from the tree.
    std::filesystem::remove_all(Host("D:\\Docs\\Letters"));
    Find("D:\\Docs")->Command(fslib::Cmd::Update, 0, 0);
    ASSERT_EQ(zoltLookupElement(m_map->rememberedKey), nullptr);
    m_map->Refresh();
    EXPECT_EQ(m_map->driveMap.view.currentDriveKey, TheDatabaseManager().GetDriveKey(1));
    EXPECT_EQ(m_map->folderMap.view.rootKey, TheDatabaseManager().GetDriveKey(1));
    EXPECT_EQ(m_map->corridorMap.view.GetCount(), 1); // D:\readme.txt
}

TEST_F(MapControl, TheOffButtonSwitchesOffAndAsksThePanelToClose)
{
    zoltControlPanelButton panelButton(nullptr, 60, 0, nullptr, 0, 0, 0, 1, 0, false);
    panelButton.SetState(true);
    m_map->SetButton(&panelButton);
    SlideIn();
    // The off button at (2, 257) of the panel, delayed a quarter second.
    EXPECT_TRUE(m_map->OnLButtonDown(0, 2 + 5, m_map->y + 257 + 5, 0, 0));
    EXPECT_EQ(m_owner.Count(CMDMSG_PANEL_COMMAND), 0);
    Advance(300);
    m_map->Draw(m_back.get(), 0, 0);
    ASSERT_EQ(m_owner.Count(CMDMSG_PANEL_COMMAND), 1);
    for (const auto& m : m_owner.messages)
        if (m.message == CMDMSG_PANEL_COMMAND) {
            EXPECT_EQ(m.data, 60);
            EXPECT_EQ(m.object, MsgObject(&panelButton));
        }
    EXPECT_FALSE(panelButton.lit);
    EXPECT_FALSE(m_map->offButton->lit);
}

TEST_F(MapControl, OnePressScrollsItsRowsAndASecondPressAddsNone)
{
    // Five rows below the roof's limit.
    zoltDriveMap& drives = m_map->driveMap;
    drives.view.scrollOffset = 29 * 5;
    drives.view.verticalSlide = 0;
    auto press = [&](int data) { drives.MessagePump(CMDMSG_SCROLL, data, nullptr); };
    auto runOut = [&](DWORD frame) {
        for (int i = 0; i < 400 && (drives.view.verticalSlide != 0 || drives.repeat != 0); ++i) {
            Advance(frame);
            drives.Draw(m_back.get(), 0, 0);
        }
    };
    press(CMDDATA_SCROLL_UP);
    press(CMDDATA_SCROLL_UP); // a second press while the first slides
    runOut(25);
    EXPECT_EQ(drives.view.scrollOffset, 0); // five rows, not ten
    EXPECT_EQ(drives.view.verticalSlide, 0);
    // The roof's limit ends a run early, and the next press starts a whole one.
    press(CMDDATA_SCROLL_UP);
    runOut(25);
    EXPECT_EQ(drives.view.scrollOffset, -29);
    EXPECT_EQ(drives.repeat, 0);

    // Frames quicker than a pixel's worth of time still end the slide.
    zoltFolderMap& folders = m_map->folderMap;
    folders.view.bottomIndex = folders.view.GetCount() - 1;
    const int bottom = folders.view.bottomIndex;
    folders.MessagePump(CMDMSG_SCROLL, CMDDATA_SCROLL_UP, nullptr);
    for (int i = 0; i < 4000 && (folders.view.verticalSlide != 0 || folders.repeat != 0); ++i) {
        Advance(1);
        folders.Draw(m_back.get(), 0, 0);
    }
    EXPECT_EQ(folders.view.verticalSlide, 0);
    EXPECT_EQ(folders.view.bottomIndex, std::max(bottom - 11, 0));
}

TEST_F(MapControl, SlidesRunOnTheClock)
{
    struct Case {
        zoltMap2D* map;
        int* slide;
        int start;
        DWORD elapsed;
        int left;
    };
    zoltDriveMap& drives = m_map->driveMap;
    zoltFolderMap& folders = m_map->folderMap;
    zoltCorridorMap& corridor = m_map->corridorMap;
    const Case cases[] = {
        { &drives, &drives.view.verticalSlide, 29, 100, 15 }, // 145 pixels a second
        { &drives, &drives.view.verticalSlide, -29, 100, -15 },
        { &drives, &drives.view.horizontalSlide, 20, 100, 10 }, // 102.4 a second
        { &folders, &folders.view.verticalSlide, 18, 15, 9 }, // 198 in 300 ms
        { &folders, &folders.view.horizontalSlide, -204, 500, -102 }, // 204.8 a second
        { &corridor, &corridor.view.verticalSlide, -129, 300, -43 }, // 86 in 300 ms
        { &corridor, &corridor.view.horizontalSlide, 20, 1, 16 }, // 4 pixels a frame
        { &drives, &drives.view.verticalSlide, 29, 1000, 0 }, // never past 0
    };
    for (const Case& c : cases) {
        c.map->Draw(m_back.get(), 0, 0); // the clock's time taken
        *c.slide = c.start;
        Advance(c.elapsed);
        c.map->Draw(m_back.get(), 0, 0);
        EXPECT_EQ(*c.slide, c.left) << c.start << " after " << c.elapsed << " ms";
        *c.slide = 0;
    }
}

TEST_F(MapControl, TheCorridorMapHasNoSideArrowsAndASingleClickPicksNothing)
{
    EXPECT_EQ(m_map->corridorMap.Arrows().ArrowCount(), 3);
    EXPECT_EQ(m_map->driveMap.Arrows().ArrowCount(), 5);
    EXPECT_EQ(m_map->folderMap.Arrows().ArrowCount(), 5);
    SlideIn();
    m_map->MessagePump(CMDMSG_FOLDERMAP, CMDDATA_MAP_PICK, Find("D:\\Docs"));
    EXPECT_TRUE(m_map->OnLButtonDown(0, 384 + 40, m_map->y + 230, 0, 0));
    EXPECT_TRUE(m_owner.messages.empty());
}

TEST_F(MapControl, ThePanelAsAPersonSeesIt)
{
    SlideIn();
    m_map->SetElement(Find("D:\\Docs")->GetKey(), true);
    // Over a plain scene, as a frame is drawn afresh under the overlays.
    HDC dc = nullptr;
    ASSERT_TRUE(m_back->GetDC(&dc));
    HBRUSH scene = CreateSolidBrush(RGB(64, 72, 80));
    const RECT all { 0, 0, 640, 480 };
    FillRect(dc, &all, scene);
    DeleteObject(scene);
    m_back->ReleaseDC(dc);
    m_map->Draw(m_back.get(), 0, 0);
    const std::filesystem::path png = std::filesystem::path(ZOLT_PICTURES_DIR) / "map-panel.png";
    std::filesystem::create_directories(png.parent_path());
    ASSERT_TRUE(SavePng(png));
    // The paper shows behind each map, and the arrows' red key never does.
    auto paperLike = [](std::uint32_t c) { return (c >> 16) > 0xDC && ((c >> 8) & 0xFF) > 0xD0 && (c & 0xFF) > 0xB8; };
    for (int mapX : { 0, 128, 384 }) {
        int paper = 0;
        for (int x = mapX + 2; x < mapX + 126; ++x)
            for (int y = 12; y < 264; ++y)
                paper += paperLike(ColorAt(x, y)) ? 1 : 0;
        EXPECT_GT(paper, 3000) << mapX;
    }
    for (int x = 0; x < 640; ++x)
        for (int y = 264; y < 320; ++y) {
            const std::uint32_t c = ColorAt(x, y);
            ASSERT_FALSE((c >> 16) > 0xF0 && ((c >> 8) & 0xFF) < 0x10 && (c & 0xFF) < 0x10) << x << "," << y;
        }
}

} // namespace
