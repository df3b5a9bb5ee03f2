// The map panel in the running program: opened as the panel's map button opens it, it slides in
// over the foyer (a picture is kept to be looked at), and a folder double-clicked on it takes the
// user into that folder's corridor.

#include "zolt/app/testing/RunningBrowser.h"

#include "zolt/building/Foyer.h"
#include "zolt/building/MapControl.h"
#include "zolt/building/MapControl3D.h"
#include "zolt/shell/ControlPanel.h"
#include "zolt/shell/ControlPanelPage.h"
#include "zolt/shell/ControlPanelPicker.h"
#include "zolt/shell/ControlPanelTables.h"
#include "zolt/shell/FloorKeys.h"
#include "zolt/shell/Places.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/MediaCheck.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/testing/HeldDriveRoots.h"
#include "fslib/tree/DriveRootFacts.h"
#include "fslib/tree/FileElement.h"

#include "platform/display/Display.h"
#include "platform/win32/Paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace zolt::apptest;

TEST(MapPanel, AFolderDoubleClickedOnTheMapTakesTheUserIntoItsCorridor)
{
    RunningBrowser zolt({
        { 'D', "HOME", { "diary.txt", "Letters/to-anna.txt", "Letters/to-ben.txt", "Photos/2019/beach.txt" } },
        { 'E', "WORK", { "readme.txt", "Projects/plan.txt" } },
        { 'F', "GAMES", { "chess.txt" } },
    });
    ASSERT_TRUE(zolt.Started());
    zoltMain& main = zolt.Main();
    main.overlayState.skillModeDialogPending = false;
    zolt.Pass(5);
    ASSERT_NE(main.controlPanel, nullptr);
    auto* map = dynamic_cast<zoltMapControl*>(main.controlPanel->MapControl());
    ASSERT_NE(map, nullptr);
    // As the panel's map button leaves it: the main object handed over, held open.
    map->SetMain(&main);
    map->SetShown(true);
    ASSERT_TRUE(zolt.PassUntil([&] { return map->y == zoltMapControl::kShownY; }, 100));
    zolt.Pass(1);
    EXPECT_TRUE(zolt.WriteFrame(PictureFolder(MAP_PICTURES_DIR) / "map-panel-running.png"));

    CFileElement* letters = nullptr;
    ASSERT_EQ(TheDatabaseManager().GetRoot()->FindPath("D:\\Letters", letters), 0);
    ASSERT_NE(letters, nullptr);
    int row = -1;
    for (int r = 0; r < 14; ++r)
        if (map->folderMap.view.GetNodeElement(r) == letters)
            row = r;
    ASSERT_GE(row, 0);
    const ScreenPoint at { map->x + 128 + 70, map->y + row * 18 + 6 };
    zolt.Click(at);
    zolt.DoubleClick(at);
    ASSERT_TRUE(zolt.PassUntil([&] { return main.building.browser != nullptr && main.building.browser->GetCurrentCorridor() != nullptr; }, 200));
    EXPECT_EQ(main.building.browser->GetCurrentCorridor()->GetKey(), letters->GetKey());
    EXPECT_EQ(TheFloorKeys().current, TheDatabaseManager().GetDriveKey(1));
    // The map has gone up again.
    EXPECT_TRUE(zolt.PassUntil([&] { return map->y == zoltMapControl::kHiddenY; }, 100));
}

TEST(MapPanel, TheMapButtonClickedWhileThePickerIsOutOpensTheMap)
{
    RunningBrowser zolt({ { 'D', "HOME", { "diary.txt" } } });
    ASSERT_TRUE(zolt.Started());
    zoltMain& main = zolt.Main();
    main.overlayState.skillModeDialogPending = false;
    zolt.Pass(5);
    zoltControlPanel& panel = *main.controlPanel;
    auto* map = dynamic_cast<zoltMapControl*>(panel.MapControl());
    ASSERT_NE(map, nullptr);
    zoltControlPanelButton* button = panel.GetCurrentPage()->FindButton(zolt::panel::kCmdMap);
    ASSERT_NE(button, nullptr);
    // The moves of the system pointer reach the program as mouse moves, as the window hears them
    // (the pointer's glide towards the map moves it on every pass).
    const auto heardMoves = [&] {
        while (const auto event = display::Get().NextEvent())
            if (event->type == display::EventType::MouseMove)
                main.OnMouseMove(0, event->x, event->y);
    };
    const ScreenPoint at { panel.x + button->x + 14, panel.y + button->y + 5 };
    // The pointer rests on the panel: the picker comes out.
    main.OnMouseMove(0, at.x, at.y);
    ASSERT_TRUE(zolt.PassUntil([&] { return panel.Picker()->IsOut(); }, 100));
    zolt.Click(at);
    ASSERT_TRUE(button->lit);
    EXPECT_TRUE(zolt.PassUntil(
        [&] {
            heardMoves();
            return map->y == zoltMapControl::kShownY;
        },
        400));
    EXPECT_FALSE(panel.Picker()->IsOut());
}

// The started program's map panel, past the first passes and with the main object handed over as
// the panel's map button hands it; none when the program has no such panel.
zoltMapControl* PanelMapOf(RunningBrowser& zolt)
{
    zoltMain& main = zolt.Main();
    main.overlayState.skillModeDialogPending = false;
    zolt.Pass(5);
    auto* map = dynamic_cast<zoltMapControl*>(main.controlPanel->MapControl());
    if (map != nullptr)
        map->SetMain(&main);
    return map;
}

// A drive that stopped answering after the start (a network mount that died), clicked on the map
// panel in the running program: the pass that takes the click waits at most the bounded time for
// the drive, the passes after it do not wait at all, the maps stay where they were and the drive
// is not ready. Once it answers, a click opens it and its folders are read.
TEST(MapPanel, ADriveThatHangsHoldsUpNoPassBeyondTheWaitAndOpensOnceItAnswers)
{
    RunningBrowser zolt({ { 'D', "HOME", { "diary.txt" } }, { 'E', "SHARE", { "Shared/plan.txt" } } });
    ASSERT_TRUE(zolt.Started());
    zoltMapControl* map = PanelMapOf(zolt);
    ASSERT_NE(map, nullptr);
    map->SetShown(true);
    ASSERT_TRUE(zolt.PassUntil([&] { return map->y == zoltMapControl::kShownY; }, 100));
    CFileElement* share = nullptr;
    ASSERT_EQ(TheDatabaseManager().GetRoot()->FindPath("E:\\", share), 0);
    ASSERT_NE(share, nullptr);
    int row = -1;
    for (int at = 0; at < 256 && row < 0; ++at)
        if (map->driveMap.view.GetItemAt(at) == share)
            row = at;
    ASSERT_GE(row, 0);
    // The drive map is the panel's first, at its top left.
    const ScreenPoint onShare { map->x + 60, map->y + row };
    const LONG shownBefore = map->folderMap.view.rootKey;

    // What a pass costs on a clock that moves as it is read, before anything hangs.
    zolt.MoveClockOnRead(10);
    DWORD before = zolt.Now();
    zolt.Pass();
    const DWORD plainPass = zolt.Now() - before;

    fslib::testing::HeldDriveRoots heldE("E");
    before = zolt.Now();
    zolt.Click(onShare);
    EXPECT_LT(zolt.Now() - before, plainPass + 2 * kDriveRootPatience);
    for (int pass = 0; pass < 10; ++pass) {
        before = zolt.Now();
        zolt.Pass();
        EXPECT_LT(zolt.Now() - before, plainPass + kDriveRootPatience / 2) << "pass " << pass;
    }
    zolt.MoveClockOnRead(0);
    EXPECT_EQ(heldE.Count(), 1u);
    EXPECT_EQ(TheMediaCheck().StateOf('E'), zoltMediaCheck::State::NotReady);
    EXPECT_EQ(map->folderMap.view.rootKey, shownBefore);

    heldE.AnswerFirst();
    zolt.Click(onShare);
    zolt.Pass(2);
    EXPECT_EQ(map->folderMap.view.rootKey, share->GetKey());
    CFileElement* shared = nullptr;
    EXPECT_EQ(TheDatabaseManager().GetRoot()->FindPath("E:\\Shared\\plan.txt", shared), 0);
}

// The names of the folders a folder view lists, in its order; a row whose folder is gone from the
// tree shows as "(gone)": it would be drawn as an empty row.
std::vector<std::string> ListedFolders(const zoltFolderView& view)
{
    std::vector<std::string> names;
    for (int i = 0; i < view.GetCount(); ++i) {
        CFileElement* folder = zoltLookupElement(view.GetNode(i).folderKey);
        names.emplace_back(folder != nullptr ? static_cast<const char*>(folder->GetNameRef()) : "(gone)");
    }
    return names;
}

// The home drive changed while the program was not running: one folder removed, one added. At the
// next start the maps list the folders as they are now, before any check of the files has run.
TEST(MapPanel, TheMapsOfAStartAfterTheHomeDriveChangedListItsFoldersAsTheyAreNow)
{
    // The database as the drive C: of the run that is starting holds it.
    const auto storedDatabase = [] {
        return std::filesystem::path(
            win32::HostPathOf("C:\\Program Files\\Tarvik\\Common Files\\FileSystem.zydb").value_or(""));
    };
    const std::filesystem::path database = std::filesystem::temp_directory_path()
        / ("zolt_map_database_" + std::to_string(::getpid()) + ".zydb");
    {
        RunningBrowser before({ { 'D', "HOME", { "Alpha/a.txt", "Music/m.txt", "Zeta/z.txt" } } });
        ASSERT_TRUE(before.Started());
        before.Main().overlayState.skillModeDialogPending = false;
        before.Pass(5);
        ASSERT_TRUE(TheDatabaseManager().GetRoot()->SaveDatabase());
        std::filesystem::copy_file(storedDatabase(), database, std::filesystem::copy_options::overwrite_existing);
    }
    RunningBrowser zolt({ { 'D', "HOME", { "Documents/d.txt", "Music/m.txt", "Zeta/z.txt" } } }, {},
        [&] { std::filesystem::copy_file(database, storedDatabase(), std::filesystem::copy_options::overwrite_existing); });
    std::filesystem::remove(database);
    ASSERT_TRUE(zolt.Started());
    ASSERT_EQ(TheDatabaseManager().GetRoot()->GetLoadState(), FileSystemRoot::LoadState::Loaded);
    zoltMain& main = zolt.Main();
    auto* map = dynamic_cast<zoltMapControl*>(main.controlPanel->MapControl());
    ASSERT_NE(map, nullptr);
    auto* foyer = dynamic_cast<zoltFoyer*>(main.building.foyer);
    ASSERT_TRUE(foyer != nullptr && foyer->mapControl != nullptr);
    // Top row first: the folders from the last by name, the drive in the bottom row.
    const std::vector<std::string> now { "Zeta", "Music", "Documents", "D:\\" };
    EXPECT_EQ(ListedFolders(map->folderMap.view), now);
    EXPECT_EQ(ListedFolders(foyer->mapControl->FolderMap().View()), now);
}

// The maps were built for a drive while it hung (the user arrived on its floor): it shows no
// folders, left to be read. Opened again while it still hangs, the panel waits for nothing; opened
// once the drive has answered, the folder map lists its folders, read within the bounded wait.
TEST(MapPanel, MapsBuiltWhileADriveHungListItsFoldersWhenThePanelOpensAfterItAnswered)
{
    RunningBrowser zolt({ { 'D', "HOME", { "diary.txt" } }, { 'E', "SHARE", { "Old/", "Shared/plan.txt" } } });
    ASSERT_TRUE(zolt.Started());
    zoltMain& main = zolt.Main();
    zoltMapControl* map = PanelMapOf(zolt);
    ASSERT_NE(map, nullptr);
    CFileElement* share = nullptr;
    ASSERT_EQ(TheDatabaseManager().GetRoot()->FindPath("E:\\", share), 0);
    ASSERT_NE(share, nullptr);
    // The panel slid in or out pass by pass; the clock the longest pass took, 0 when it never got there.
    const auto slidePanel = [&](bool shown) {
        map->SetShown(shown);
        const int target = shown ? zoltMapControl::kShownY : zoltMapControl::kHiddenY;
        DWORD longest = 1;
        for (int pass = 0; pass < 100 && map->y != target; ++pass) {
            const DWORD before = zolt.Now();
            zolt.Pass();
            longest = std::max(longest, zolt.Now() - before);
        }
        return map->y == target ? longest : 0;
    };

    zolt.MoveClockOnRead(10);
    const DWORD plainPass = std::max(slidePanel(true), slidePanel(false));
    ASSERT_NE(plainPass, 0u);

    fslib::testing::HeldDriveRoots heldE("E");
    main.controlPanel->RefreshMap(share->GetKey());
    ASSERT_EQ(ListedFolders(map->folderMap.view), std::vector<std::string> { "E:\\" });
    ASSERT_TRUE(DriveRootIsNotAnswering('E'));

    const DWORD opening = slidePanel(true);
    ASSERT_NE(opening, 0u);
    EXPECT_LT(opening, plainPass + kDriveRootPatience / 2) << "the panel waited for the drive again";
    EXPECT_EQ(ListedFolders(map->folderMap.view), std::vector<std::string> { "E:\\" });
    ASSERT_NE(slidePanel(false), 0u);

    heldE.AnswerFirst();
    ASSERT_NE(slidePanel(true), 0u);
    EXPECT_EQ(ListedFolders(map->folderMap.view), (std::vector<std::string> { "Shared", "Old", "E:\\" }));
    EXPECT_EQ(heldE.Count(), 1u);
    zolt.MoveClockOnRead(0);
}

// The foyer's maps were built for a drive while it hung: it shows no folders, left to be read. The
// user comes back to the foyer while the drive still hangs: the maps wait for nothing. Once the
// drive has answered, coming back shows its folders, read within the bounded wait.
TEST(MapPanel, FoyerMapsBuiltWhileADriveHungListItsFoldersWhenTheUserComesBackAfterItAnswered)
{
    RunningBrowser zolt({ { 'D', "HOME", { "diary.txt" } }, { 'E', "SHARE", { "Old/", "Shared/plan.txt" } } });
    ASSERT_TRUE(zolt.Started());
    zoltMain& main = zolt.Main();
    main.overlayState.skillModeDialogPending = false;
    zolt.Pass(5);
    auto* foyer = dynamic_cast<zoltFoyer*>(main.building.foyer);
    ASSERT_TRUE(foyer != nullptr && foyer->mapControl != nullptr);
    zoltMapControl3D& maps = *foyer->mapControl;
    CFileElement* share = nullptr;
    ASSERT_EQ(TheDatabaseManager().GetRoot()->FindPath("E:\\", share), 0);
    ASSERT_NE(share, nullptr);
    // The user leaves the foyer and comes back; the clock the return took.
    const auto comeBack = [&] {
        foyer->Hide();
        const DWORD before = zolt.Now();
        foyer->Show();
        return zolt.Now() - before;
    };

    zolt.MoveClockOnRead(10);
    const DWORD plainReturn = comeBack();

    fslib::testing::HeldDriveRoots heldE("E");
    ASSERT_EQ(maps.SetElement(share->GetKey(), true), 1);
    ASSERT_EQ(ListedFolders(maps.FolderMap().View()), std::vector<std::string> { "E:\\" });
    ASSERT_TRUE(DriveRootIsNotAnswering('E'));

    EXPECT_LT(comeBack(), plainReturn + kDriveRootPatience / 2) << "the maps waited for the drive again";
    EXPECT_EQ(ListedFolders(maps.FolderMap().View()), std::vector<std::string> { "E:\\" });

    heldE.AnswerFirst();
    comeBack();
    EXPECT_EQ(ListedFolders(maps.FolderMap().View()), (std::vector<std::string> { "Shared", "Old", "E:\\" }));
    EXPECT_EQ(heldE.Count(), 1u);
    zolt.MoveClockOnRead(0);
}

} // namespace
