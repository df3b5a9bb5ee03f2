// Corridors of the generated artwork: drawn headless (rooms behind file doors, a batch door, an
// open branch; the pictures are kept when ZOLT_PICTURES names a folder), walked through by the
// user on the autopilot, picked and restyled.
#include "CorridorFixture.h"

#include "zolt/building/Browser.h"
#include "zolt/building/Corridor.h"
#include "zolt/building/CorridorSegment.h"
#include "zolt/building/Door.h"
#include "zolt/shell/ControlPanel.h"
#include "zolt/shell/ControlPanelTables.h"
#include "zolt/shell/Dialog.h"
#include "zolt/shell/PanelSounds.h"
#include "zolt/shell/MainGlobals.h"

#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Model.h"
#include "zolt/world/PreparedNameBoards.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/Sign.h"
#include "zolt/world/User.h"
#include "zolt/world/WorldResources.h"
#include "zolt/world/testing/SceneKitFixture.h"

#include "platform/ui/Resources.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "rtzy/rtzyTexture.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"

#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

namespace zolt::test {
namespace {

// The generated artwork loaded, a small tree on C: in the database manager, and a view.
class CorridorArt : public SceneKitFixture {
protected:
    // Closes the database manager before the resourcer, then clears the two draw pointers that
    // LoadArt set to the fixture's own objects, so the resourcer keeps no pointer to them once the
    // base teardown runs.
    void TearDown() override
    {
        TheDatabaseManager().Close();
        zoltResourcer& resources = TheResourcer();
        resources.Close();
        resources.directDraw = nullptr;
        resources.backSurface = nullptr;
        ui::ClearResources();
        SceneKitFixture::TearDown();
    }

    // False (and skipped) without the generator's artwork.
    bool LoadArt()
    {
#ifndef ZOLT_ARTWORK_DIR
        // Without the generator's folder the tests call GTEST_SKIP on this false return rather
        // than fail.
        return false;
#else
        // The art folder counts as usable only if it holds Artwork.zybf; any other content is not
        // checked here.
        const std::string art = ZOLT_ARTWORK_DIR;
        if (!std::filesystem::exists(art + "/Artwork.zybf"))
            return false;
        // A fake drive C under the temp folder: Home with six one-byte files, a Music folder of
        // three files and an empty Pictures folder. The tests that count doors and rooms rely on
        // exactly this tree.
        const std::filesystem::path drive = m_temp / "C";
        std::filesystem::create_directories(drive / "Home" / "Music");
        std::filesystem::create_directories(drive / "Home" / "Pictures");
        for (const char* name : { "Letter.txt", "Notes.txt", "Photo.bmp", "Plan.doc", "Budget.xls", "Song.wav" })
            std::ofstream(drive / "Home" / name) << "x";
        for (const char* name : { "a.txt", "b.txt", "c.txt" })
            std::ofstream(drive / "Home" / "Music" / name) << "x";
        // Drive C maps to the temp tree and drive E to the art folder, both fixed drives, so the
        // code under test reads paths through these letters.
        win32::SetDriveTable({ win32::DriveInfo { 'C', drive.string(), DRIVE_FIXED, "HARD DISK", 0x1234 },
            win32::DriveInfo { 'E', art, DRIVE_FIXED, "ART", 0x5678 } });
        // The current directory is switched between steps; if any switch, the view or the resource
        // load fails, the whole load reports false and the test skips.
        if (!::SetCurrentDirectory("E:\\") || !BuildView())
            return false;
        // The resourcer draws through the fixture's DirectDraw object and back surface, so these
        // must be set before Load.
        zoltResourcer& resources = TheResourcer();
        resources.directDraw = m_directDraw.get();
        resources.backSurface = m_back.get();
        zoltAddWorldResources(art);
        if (!resources.Load() || !::SetCurrentDirectory("C:\\Program Files\\Tarvik\\Zolt"))
            return false;
        // Config is reset and set before Init: skill mode 0, corridor batches of two, and a random
        // source that always returns 1, so every run lays out the same corridor with the same
        // segment numbers.
        zoltConfig.Reset();
        zoltConfig.SetSkillMode(0);
        zoltConfig.SetCorridorBatchSize(2);
        TheDatabaseManager().SetRandomSource([] { return 1; });
        TheDatabaseManager().Init();
        return ::SetCurrentDirectory("E:\\");
#endif
    }

    // Returns the element's key, or -1 when FindPath reports a non-zero result or gives no
    // element.
    LONG Key(const char* path)
    {
        CFileElement* element = nullptr;
        return TheDatabaseManager().GetRoot()->FindPath(path, element) == 0 && element ? element->GetKey() : -1;
    }
};

// Adds no members; it only puts the rendering tests under their own suite name.
class CorridorRender : public CorridorArt { };

TEST_F(CorridorRender, ACorridorWithRoomsAndAnOpenBranch)
{
    if (!LoadArt())
        GTEST_SKIP() << "built without the artwork generator";
    // Home's corridor is built; segment 1 is expected to be a file segment with more than four
    // models.
    zoltBrowser browser;
    ASSERT_TRUE(browser.Create(nullptr, { 0, 0, 0 }, Key("C:\\Home"), true, false));
    zoltCorridor* corridor = browser.GetCurrentCorridor();
    ASSERT_NE(corridor->GetSegment(1), nullptr);
    EXPECT_GT(corridor->GetSegment(1)->models.GetCount(), 4);
    // Walk through the batch door so the branches' batch is built, then open the first branch.
    for (POSITION p = corridor->doors.GetHeadPosition(); p;) {
        auto* door = static_cast<zoltDoor*>(corridor->doors.GetNext(p));
        if (door->id == kDoorIdBatch) {
            corridor->DoorMessage(kDoorIdBatch, DOORMSG_OPEN_A, door);
            break;
        }
    }
    // The first divider's door is opened, so the browser then holds two corridors: Home's and the
    // branch.
    ASSERT_NE(corridor->dividers.GetCount(), 0);
    auto* divider = static_cast<zoltBranchDivider*>(corridor->dividers.GetHead());
    corridor->DoorMessage(kDoorIdBranch, DOORMSG_OPEN_A, divider->door);
    EXPECT_EQ(browser.corridors.GetCount(), 2);
    // The browser joins the world only after both corridors are built, so the render shows the
    // finished scene.
    ASSERT_TRUE(m_world->AddChild(&browser));

    // One ambient and one directional light in a tilted child frame. The scene background is
    // black, which the background count below treats as the value 0.
    auto ambient = m_library->CreateLight(D3DRMLIGHT_AMBIENT, 0xFFA0A0A0);
    auto sun = m_library->CreateLight(D3DRMLIGHT_DIRECTIONAL, 0xFF606060);
    ASSERT_TRUE(ambient && sun);
    rtzyFrame sunFrame;
    ASSERT_TRUE(m_world->AddChild(&sunFrame));
    ASSERT_TRUE(sunFrame.SetOrientation(0.3f, -0.8f, 1, 0, 1, 0));
    ASSERT_TRUE(m_world->AddLight(ambient.get()));
    ASSERT_TRUE(sunFrame.AddLight(sun.get()));
    m_world->GetFrame()->SetSceneBackground(0xFF000000);
    ASSERT_TRUE(m_camera->SetPosition(1.25f, 1.4f, 1.0f));
    ASSERT_TRUE(m_camera->SetOrientation(0.0f, -0.05f, 1, 0, 1, 0));
    ASSERT_TRUE(m_viewport->Clear(D3DRMCLEAR_ALL));
    ASSERT_TRUE(m_viewport->Render(m_world.get()));
    ASSERT_TRUE(m_rmDevice->Update());

    // Pictures go to the folder named by ZOLT_PICTURES when it is set, otherwise into a temp
    // folder.
    testkit::TempFolder pictures("zoltcorridor");
    const char* keep = std::getenv("ZOLT_PICTURES");
    const std::filesystem::path folder = keep ? std::filesystem::path(keep) : pictures.Path();
    EXPECT_TRUE(SavePng(folder / "zolt_corridor.png"));

    // The corridor fills the view: hardly any background shows.
    int background = 0;
    // Samples every fourth pixel in each direction; fewer than a tenth of the samples may read 0
    // (background).
    for (int y = 0; y < kHeight; y += 4)
        for (int x = 0; x < kWidth; x += 4)
            background += ColorAt(x, y) == 0 ? 1 : 0;
    EXPECT_LT(background, (kWidth / 4) * (kHeight / 4) / 10);

    // At the open branch, looking into its side passage: the branch corridor lies beyond.
    ASSERT_TRUE(m_camera->SetPosition(1.25f, 1.4f, divider->GetPosition().z - 2.5f));
    ASSERT_TRUE(m_camera->SetOrientation(1.0f, -0.05f, 0.35f, 0, 1, 0));
    ASSERT_TRUE(m_viewport->Clear(D3DRMCLEAR_ALL));
    ASSERT_TRUE(m_viewport->Render(m_world.get()));
    ASSERT_TRUE(m_rmDevice->Update());
    EXPECT_TRUE(SavePng(folder / "zolt_corridor_branch.png"));
    // The browser is a local, so it leaves the world before it is destroyed.
    m_world->DeleteChild(&browser);
}

// The user walks down the corridor on the autopilot, through the batch door: the next batch
// appears as the door opens and the batch behind goes once it has closed behind the user.
TEST_F(CorridorArt, WalkingThroughTheBatchDoorSwapsTheBatches)
{
    if (!LoadArt())
        GTEST_SKIP() << "built without the artwork generator";
    // The owner records the browser's messages; this test only needs it present.
    CorridorOwner owner;
    zoltBrowser browser;
    ASSERT_TRUE(browser.Create(&owner, { 0, 0, 0 }, Key("C:\\Home"), true, false));
    ASSERT_TRUE(m_world->AddChild(&browser));
    zoltCorridor* corridor = browser.GetCurrentCorridor();
    // Before walking, segment 0 is built and segment 5, which lies beyond the batch door, is not.
    ASSERT_NE(corridor->GetSegment(0), nullptr);
    ASSERT_EQ(corridor->GetSegment(5), nullptr);

    // Five speed and acceleration values; the test does not depend on which one the autopilot
    // uses.
    zoltUserSettings settings;
    settings.userAltitude = 0.3f;
    settings.cameraAltitude = 1.2f;
    settings.speed = { 3.0, 4.0, 5.0, 6.0, 8.0 };
    settings.accel = { 18.0, 26.0, 32.0, 37.0, 53.0 };
    settings.moveTo = 5.0;
    settings.friction = 1.0;
    zoltUser user;
    // The two callbacks do nothing; the user only needs them to exist.
    ASSERT_TRUE(user.Create(*m_world, 0.25f, 0.25f, 0.25f, settings, { [](const char*) {}, [](auto&, auto&, auto&) {} }));
    // x = 1.25 is the corridor's middle line, the same x the wall pick's autopilot target uses
    // below, and the user faces +z down the corridor.
    user.SetPosition(1.25f, 0, 2.5f);
    user.SetOrientation(0, 0, 1, 0, 1, 0);
    user.collisionsEnabled = 1;
    // The user is published globally for the browser's use; it is reset to null at the end because
    // the user is a local.
    user.SetElements(nullptr);
    TheUser() = &user;
    CObList scenes;
    scenes.AddTail(&browser);

    // Sets the autopilot target at the user's altitude, then runs up to 400 ticks of 40 while the
    // autopilot stays active, ticking the user before the browser each time. It returns the
    // reached z, which the callers compare to the target within 0.3.
    auto walkTo = [&](float z) {
        user.SetAutoPilotTarget({ 1.25f, 0.3f, z });
        for (int tick = 0; tick < 400 && user.AutoPilot(); ++tick) {
            user.Tick(scenes, 40);
            browser.Tick();
        }
        D3DVECTOR at {};
        user.GetPosition(&at);
        return at.z;
    };
    // Into the zone of the batch door at 22.5 (1.5 before its leaves): it opens, and the far
    // batch is built.
    EXPECT_NEAR(walkTo(21.5f), 21.5f, 0.3f);
    // Twenty more browser ticks give the opening door time to move and the far batch time to be
    // built.
    for (int tick = 0; tick < 20; ++tick)
        browser.Tick();
    EXPECT_NE(corridor->GetSegment(5), nullptr);
    EXPECT_NE(corridor->GetSegment(0), nullptr);
    // Through, and on until the door has closed behind: the first batch is gone.
    EXPECT_NEAR(walkTo(27.5f), 27.5f, 0.3f);
    // After passing through, 40 ticks let the door close behind the user. Segments 0 to 3 are then
    // dropped while the batch door segment 4 and segment 5 stay.
    for (int tick = 0; tick < 40; ++tick) {
        user.Tick(scenes, 40);
        browser.Tick();
    }
    EXPECT_EQ(corridor->GetSegment(0), nullptr);
    EXPECT_EQ(corridor->GetSegment(3), nullptr);
    EXPECT_NE(corridor->GetSegment(4), nullptr);
    EXPECT_NE(corridor->GetSegment(5), nullptr);
    EXPECT_EQ(corridor->doors.GetCount(), 3); // the batch door and the two branch doors
    TheUser() = nullptr;
    m_world->DeleteChild(&browser);
}

// While the user walks to the closing batch door, the name boards of the batch beyond it are
// lettered one a tick; opening the door puts them up. A file renamed meanwhile shows its new name.
TEST_F(CorridorArt, TheNextBatchsNameBoardsAreLetteredAheadOneATick)
{
    // The ten files are created before LoadArt so they already exist when the database manager is
    // initialised there.
    std::filesystem::create_directories(m_temp / "C" / "Ten");
    for (int i = 0; i < 10; ++i)
        std::ofstream(m_temp / "C" / "Ten" / ("f" + std::to_string(i) + ".txt")) << "x";
    if (!LoadArt())
        GTEST_SKIP() << "built without the artwork generator";
    zoltBrowser browser;
    ASSERT_TRUE(browser.Create(nullptr, { 0, 0, 0 }, Key("C:\\Ten"), true, false));
    zoltCorridor& corridor = *browser.GetCurrentCorridor();
    // Ten files with batches of two give seven records; record 5, a file segment beyond the batch
    // door, has no built segment yet.
    ASSERT_EQ(corridor.GetDesc().GetCount(), 7); // start, file, plain, file, batch door, file, end
    ASSERT_EQ(corridor.GetSegment(5), nullptr);
    const SegmentRecord& record = corridor.GetDesc().GetRecord(5);
    ASSERT_EQ(record.kind, kSegmentFile);
    // One board for the folder plus one per door slot with a key. For example, with two keyed
    // doors boards is 3, and the tick loop below expects counts 1, 2, 3, 3, 3.
    std::size_t boards = 1; // the folder's
    for (int door = 1; door <= 4; ++door)
        boards += record.Key(door) != -1 ? 1 : 0;
    EXPECT_EQ(ThePreparedNameBoards().Count(), 0u);
    // Two ticks beyond boards show that the count stops at boards instead of growing.
    for (std::size_t tick = 1; tick <= boards + 2; ++tick) {
        corridor.Tick();
        EXPECT_EQ(ThePreparedNameBoards().Count(), std::min(tick, boards)) << "tick " << tick;
    }
    // Door 1's file is renamed after its board was lettered, so opening the door must letter the
    // new name.
    CFileElement* renamed = nullptr;
    ASSERT_TRUE(TheDatabaseManager().GetRoot()->Lookup(record.Key(1), renamed) && renamed);
    ASSERT_EQ(renamed->Rename("renamed.txt"), 1);

    auto* doorSegment = dynamic_cast<zoltBatchDoorSegment*>(corridor.GetSegment(4));
    ASSERT_TRUE(doorSegment && doorSegment->door);
    // Opening the batch door builds segment 5 and uses up the prepared boards, so the count drops
    // back to 0.
    corridor.DoorMessage(kDoorIdBatch, DOORMSG_OPEN_A, doorSegment->door);
    auto* file = dynamic_cast<zoltFileSegment*>(corridor.GetSegment(5));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ThePreparedNameBoards().Count(), 0u);
    // Copies bytes_per_line × height bytes of the texture's image, or yields an empty vector when
    // there is no texture or image, so two signs compare byte for byte.
    const auto pixels = [](const rtzyTexture* texture) {
        const rtzyD3DRMIMAGE* image = texture ? texture->GetImage() : nullptr;
        if (image == nullptr)
            return std::vector<std::uint8_t>();
        const auto* bytes = static_cast<const std::uint8_t*>(image->buffer1);
        return std::vector<std::uint8_t>(bytes, bytes + std::size_t(image->bytes_per_line) * image->height);
    };
    EXPECT_EQ(zolt::NameBoardName(record.Key(1)), "renamed.txt");
    // Slots 1 to 4 are the door name signs and slot 5 is the folder sign; slots whose key is -1
    // are skipped.
    for (int door = 1; door <= 5; ++door) {
        zoltNameSign* sign = door <= 4 ? file->nameSigns[std::size_t(door - 1)] : file->folderSign;
        const int key = door <= 4 ? int(record.Key(door)) : int(corridor.folderKey);
        if (key == -1)
            continue;
        ASSERT_NE(sign, nullptr);
        ASSERT_TRUE(sign->shown && sign->texture) << "sign " << door;
        // Letters the current name again with the sign's own colour and style; equal pixels show
        // the sign carries the renamed name.
        const auto lettered = zolt::LetterNameBoard(zolt::NameBoardName(key), sign->textColour, sign->style);
        ASSERT_NE(lettered, nullptr);
        EXPECT_EQ(pixels(sign->texture), pixels(lettered.get())) << "sign " << door;
    }
}

TEST_F(CorridorArt, PicksOnDoorsAndWalls)
{
    if (!LoadArt())
        GTEST_SKIP() << "built without the artwork generator";
    CorridorOwner owner;
    zoltBrowser browser;
    ASSERT_TRUE(browser.Create(&owner, { 0, 0, 0 }, Key("C:\\Home"), true, false));
    zoltCorridor* corridor = browser.GetCurrentCorridor();
    // Segment 1 is the first file segment after the start, as the rendering test also expects.
    auto* file = dynamic_cast<zoltFileSegment*>(corridor->GetSegment(1));
    ASSERT_NE(file, nullptr);
    zoltPropElement* door3 = nullptr;
    zoltPropElement* wall = nullptr;
    // Keeps the first element picked as the third file door (kPickFileDoor1 + 2) and the first
    // wall element.
    for (POSITION p = file->elements.GetHeadPosition(); p;) {
        auto* element = static_cast<zoltPropElement*>(file->elements.GetNext(p));
        if (element->kind == kPickFileDoor1 + 2 && !door3)
            door3 = element;
        if (element->kind == kPickWall && !wall)
            wall = element;
    }
    ASSERT_NE(door3, nullptr);
    ASSERT_NE(wall, nullptr);
    // Drains any messages sent during building, so each later Take sees only what one pick sent.
    owner.Take();

    // A double click on door 3 asks to open its file; on a wall it asks nothing.
    EXPECT_TRUE(browser.OnPickDblClk(door3));
    auto messages = owner.Take();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, CMDMSG_CONFIRM_OPEN);
    EXPECT_EQ(messages[0].object.AsKey(), file->keys[2]);
    EXPECT_FALSE(browser.OnPickDblClk(wall));
    EXPECT_TRUE(owner.Take().empty());

    // A single pick on the door shows its file's name; the pick is not taken.
    EXPECT_FALSE(browser.OnPick(door3, 0));
    messages = owner.Take();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, CMDMSG_SHOW_LABEL);
    EXPECT_EQ(messages[0].object.AsKey(), file->keys[2]);

    // The board of a door's name sign shows that file's name too.
    ASSERT_NE(file->nameSigns[0], nullptr);
    ASSERT_FALSE(file->nameSigns[0]->props.IsEmpty());
    // The head prop of door 1's name sign stands for its board; the label names keys[0].
    EXPECT_FALSE(browser.OnPick(static_cast<zoltProp*>(file->nameSigns[0]->props.GetHead()), 0));
    messages = owner.Take();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, CMDMSG_SHOW_LABEL);
    EXPECT_EQ(messages[0].object.AsKey(), file->keys[0]);

    // A preview frame picked is shown large; picking another puts the first back.
    zoltPreviewSign* first = file->previewSigns[0];
    zoltPreviewSign* second = file->previewSigns[1];
    ASSERT_TRUE(first && second && !first->props.IsEmpty() && !second->props.IsEmpty());
    EXPECT_TRUE(browser.OnPick(static_cast<zoltProp*>(first->props.GetHead()), 0));
    EXPECT_TRUE(first->fullSize);
    EXPECT_TRUE(browser.OnPick(static_cast<zoltProp*>(second->props.GetHead()), 0));
    EXPECT_FALSE(first->fullSize);
    EXPECT_TRUE(second->fullSize);
    EXPECT_EQ(zoltCorridor::selectedPreviewSign, second);
    owner.Take();

    // The autopilot pointer on a wall walks the user to the middle of that segment.
    EXPECT_TRUE(browser.OnPick(wall, 3));
    messages = owner.Take();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, CMDMSG_USER_AUTOPILOT);
    EXPECT_FLOAT_EQ(messages[0].vector[0], 1.25f);
    EXPECT_FLOAT_EQ(messages[0].vector[2], 7.5f);
}

// The keys behind the file doors of the corridor's built segments.
std::set<LONG> DoorKeys(const zoltCorridor& corridor)
{
    std::set<LONG> keys;
    for (POSITION s = corridor.segments.GetHeadPosition(); s;) {
        if (auto* file = dynamic_cast<zoltFileSegment*>(static_cast<zoltCorridorSegment*>(corridor.segments.GetNext(s))))
            for (LONG key : file->keys)
                if (key >= 0)
                    keys.insert(key);
    }
    return keys;
}

TEST_F(CorridorArt, AFileDoorPickedForThePanelNamesTheFileBehindIt)
{
    if (!LoadArt())
        GTEST_SKIP() << "built without the artwork generator";
    CorridorOwner owner;
    zoltBrowser browser;
    ASSERT_TRUE(browser.Create(&owner, { 0, 0, 0 }, Key("C:\\Home"), true, false));
    zoltCorridor* corridor = browser.GetCurrentCorridor();
    zoltControlPanel panel;
    // Collects every key read through a file-door element, to compare with DoorKeys afterwards.
    std::set<LONG> files;
    for (POSITION s = corridor->segments.GetHeadPosition(); s;) {
        auto* file = dynamic_cast<zoltFileSegment*>(static_cast<zoltCorridorSegment*>(corridor->segments.GetNext(s)));
        if (file == nullptr)
            continue;
        for (POSITION p = file->elements.GetHeadPosition(); p;) {
            auto* element = static_cast<zoltPropElement*>(file->elements.GetNext(p));
            // Only the four file-door kinds map to a key, taken from keys at the kind's offset
            // from kPickFileDoor1; every other element must yield -1 from both the corridor and
            // the panel.
            LONG expected = -1;
            if (element->kind >= kPickFileDoor1 && element->kind <= kPickFileDoor1 + 3) {
                expected = file->keys[std::size_t(element->kind - kPickFileDoor1)];
                EXPECT_GE(expected, 0);
                files.insert(expected);
            }
            EXPECT_EQ(corridor->GetFileDoorKey(*element), expected) << element->kind;
            // The panel is reset to waiting with no key before each pick, so a key left over from
            // an earlier element cannot make a check pass.
            panel.pick.waitingForPick = true;
            panel.pick.pickedKey = -1;
            EXPECT_EQ(panel.OnPickElement(element, 0), expected >= 0) << element->kind;
            EXPECT_EQ(panel.pick.pickedKey, expected) << element->kind;
        }
    }
    // Every door of the shown batch is read through its elements.
    EXPECT_EQ(files, DoorKeys(*corridor));
    EXPECT_GE(files.size(), 4u);

    // Another corridor's scene does not read this one's doors.
    zoltCorridor other;
    for (POSITION s = corridor->segments.GetHeadPosition(); s;) {
        auto* file = dynamic_cast<zoltFileSegment*>(static_cast<zoltCorridorSegment*>(corridor->segments.GetNext(s)));
        if (file == nullptr || file->elements.IsEmpty())
            continue;
        EXPECT_EQ(other.GetFileDoorKey(*static_cast<zoltPropElement*>(file->elements.GetHead())), -1);
        break;
    }
    TheUser() = nullptr;
    m_world->DeleteChild(&browser);
}

// Do-nothing sounds, so the panel can be created without playing audio.
class SilentSounds : public zoltPanelSounds {
public:
    void Play(std::string_view, zoltMessageTarget*, int, bool) override { }
    void Stop(std::string_view) override { }
    void Release(MsgObject) override { }
};

// The whole way of a deletion in the building: the panel's delete command, a file door picked
// in the rendered view, the question answered, the room gone from the rebuilt corridor, and Undo
// bringing it back.
TEST_F(CorridorRender, APickedRoomIsDeletedAndUndoBringsItBack)
{
    if (!LoadArt())
        GTEST_SKIP() << "built without the artwork generator";
    CorridorOwner owner;
    zoltBrowser browser;
    ASSERT_TRUE(browser.Create(&owner, { 0, 0, 0 }, Key("C:\\Home"), true, false));
    ASSERT_TRUE(m_world->AddChild(&browser));
    auto ambient = m_library->CreateLight(D3DRMLIGHT_AMBIENT, 0xFFA0A0A0);
    auto sun = m_library->CreateLight(D3DRMLIGHT_DIRECTIONAL, 0xFF606060);
    ASSERT_TRUE(ambient && sun);
    rtzyFrame sunFrame;
    ASSERT_TRUE(m_world->AddChild(&sunFrame));
    ASSERT_TRUE(sunFrame.SetOrientation(0.3f, -0.8f, 1, 0, 1, 0));
    ASSERT_TRUE(m_world->AddLight(ambient.get()));
    ASSERT_TRUE(sunFrame.AddLight(sun.get()));
    m_world->GetFrame()->SetSceneBackground(0xFF000000);
    // The batch's last file segment has doors left over: looking along the corridor at it.
    zoltFileSegment* last = nullptr;
    for (POSITION s = browser.GetCurrentCorridor()->segments.GetHeadPosition(); s;)
        if (auto* file = dynamic_cast<zoltFileSegment*>(
                static_cast<zoltCorridorSegment*>(browser.GetCurrentCorridor()->segments.GetNext(s))))
            if (last == nullptr || file->GetPosition().z > last->GetPosition().z)
                last = file;
    ASSERT_NE(last, nullptr);
    // The camera stands 3 units before that segment and tilts slightly down, so its doors fill the
    // view for the pixel picks.
    ASSERT_TRUE(m_camera->SetPosition(1.25f, 1.5f, last->GetPosition().z - 3.0f));
    ASSERT_TRUE(m_camera->SetOrientation(0.0f, -0.12f, 1, 0, 1, 0));
    testkit::TempFolder pictures("zoltdelete");
    const char* keep = std::getenv("ZOLT_PICTURES");
    const std::filesystem::path folder = keep ? std::filesystem::path(keep) : pictures.Path();
    // Clears, renders and saves one picture; the ASSERTs inside the lambda leave only the lambda,
    // not the test.
    const auto frame = [&](const char* name) {
        ASSERT_TRUE(m_viewport->Clear(D3DRMCLEAR_ALL));
        ASSERT_TRUE(m_viewport->Render(m_world.get()));
        ASSERT_TRUE(m_rmDevice->Update());
        EXPECT_TRUE(SavePng(folder / name));
    };
    frame("delete-1-before.png");
    // The door count before deletion, checked again after the delete and after Undo.
    const std::size_t doors = DoorKeys(*browser.GetCurrentCorridor()).size();

    SilentSounds sounds;
    zoltControlPanel panel;
    ASSERT_EQ(panel.Create(&owner, nullptr, {}, sounds), 1);
    panel.hooks.browser = [&browser]() -> zoltBrowserPlace* { return &browser; };
    panel.hooks.escapePressed = [] { return false; };
    // Runs up to 200 pending operations until the machine's pending state equals the wanted one.
    // It returns the state it stopped at, so a failed assert shows where the panel got stuck.
    const auto run = [&panel](PanelState until) {
        for (int pass = 0; pass < 200 && panel.machine.PendingState() != until; ++pass)
            panel.RunPendingOperation();
        return panel.machine.PendingState();
    };
    // The delete command moves the panel to waiting for an item to be picked.
    panel.MessagePump(CMDMSG_PANEL_COMMAND, zolt::panel::kCmdDelete, nullptr);
    ASSERT_EQ(run(PanelState::DeleteWaitForItem), PanelState::DeleteWaitForItem);

    // The user clicks a door of that segment in the view, as the main object offers picks.
    const std::set<LONG> lastKeys(last->keys.begin(), last->keys.end());
    zoltPropElement* picked = nullptr;
    LONG key = -1;
    for (int y = 40; y < kHeight && picked == nullptr; y += 8) {
        for (int x = 8; x < kWidth && picked == nullptr; x += 8) {
            auto* element = dynamic_cast<zoltPropElement*>(m_viewport->Pick(unsigned(x), unsigned(y)));
            if (element == nullptr)
                continue;
            key = browser.GetCurrentCorridor()->GetFileDoorKey(*element);
            if (key >= 0 && lastKeys.count(key))
                picked = element;
        }
    }
    ASSERT_NE(picked, nullptr);
    // The path and display name are saved before the file is deleted, for the disk check and the
    // lookup after Undo.
    CFileElement* file = nullptr;
    ASSERT_TRUE(TheDatabaseManager().GetRoot()->Lookup(key, file));
    const CString path = file->GetPath();
    const std::string name = file->GetDisplayName().c_str();
    ASSERT_TRUE(panel.OnPickElement(picked, 0));
    ASSERT_EQ(run(PanelState::DeleteAnswer), PanelState::DeleteAnswer);
    zoltDialog* question = nullptr;
    // The question is the last dialog of kind 2 among the panel controls; its second line must
    // show the file's name.
    for (POSITION p = panel.controls.GetHeadPosition(); p;)
        if (auto* dialog = dynamic_cast<zoltDialog*>(panel.controls.GetNext(p)); dialog && dialog->Kind() == 2)
            question = dialog;
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Line(1).value_or(""), name);
    // Answering yes lets the machine finish the deletion and return to Idle with the done outcome.
    panel.MessagePump(CMDMSG_DLG_DELETE, CMDDATA_YES, MsgObject(question));
    ASSERT_EQ(run(PanelState::Idle), PanelState::Idle);
    EXPECT_EQ(panel.deletion.deleteOutcome, zoltControlPanel::kDeleteDone);

    // The room is gone from the disk, the tree and the rebuilt corridor.
    const std::filesystem::path onDisk = m_temp / "C" / "Home" / name;
    EXPECT_FALSE(std::filesystem::exists(onDisk));
    EXPECT_EQ(DoorKeys(*browser.GetCurrentCorridor()).count(key), 0u);
    // Exactly one door fewer after the rebuild, and not the deleted key.
    EXPECT_EQ(DoorKeys(*browser.GetCurrentCorridor()).size(), doors - 1);
    frame("delete-2-deleted.png");

    // Undo puts it back; the folder read again, the corridor shows its room once more.
    ASSERT_TRUE(CanUndoFileOperation());
    // UndoFileOperation fills this folder string; the test does not read it.
    CString firstFolder;
    UndoFileOperation(&firstFolder);
    EXPECT_TRUE(std::filesystem::exists(onDisk));
    CFileElement* home = nullptr;
    // Home is refreshed from disk and the corridor rebuilt before the checks. The restored file is
    // found again by its saved path, and its current key is the one checked.
    ASSERT_EQ(TheDatabaseManager().GetRoot()->FindPath("C:\\Home", home), 0);
    home->Refresh();
    browser.RebuildCurrentCorridor();
    CFileElement* back = nullptr;
    ASSERT_EQ(TheDatabaseManager().GetRoot()->FindPath(path, back), 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(DoorKeys(*browser.GetCurrentCorridor()).count(back->GetKey()), 1u);
    EXPECT_EQ(DoorKeys(*browser.GetCurrentCorridor()).size(), doors);
    frame("delete-3-undone.png");
    TheUser() = nullptr;
    m_world->DeleteChild(&browser);
}

TEST_F(CorridorArt, RestylingSwapsOneCarpetPerSegmentAndRetexturesTheWalls)
{
    if (!LoadArt())
        GTEST_SKIP() << "built without the artwork generator";
    zoltBrowser browser;
    ASSERT_TRUE(browser.Create(nullptr, { 0, 0, 0 }, Key("C:\\Home"), true, false));
    zoltCorridor* corridor = browser.GetCurrentCorridor();
    // Opening the batch door builds the dividers, so restyling also covers branch segments.
    corridor->DoorMessage(kDoorIdBatch, DOORMSG_OPEN_A, static_cast<zoltBatchDoorSegment*>(corridor->GetSegment(4))->door);
    ASSERT_GT(corridor->dividers.GetCount(), 0);
    // Segments and dividers are checked together, each with its model count from before the
    // restyle.
    std::vector<zoltCorridorSegment*> all;
    for (const CObList* list : { &corridor->segments, &corridor->dividers })
        for (POSITION p = list->GetHeadPosition(); p;)
            all.push_back(static_cast<zoltCorridorSegment*>(list->GetNext(p)));
    std::vector<INT_PTR> models;
    for (auto* segment : all)
        models.push_back(segment->models.GetCount());

    // Carpet and wall style 3 are stored per folder key in the database manager.
    browser.SetCarpet(3);
    browser.SetWall(3);
    EXPECT_EQ(TheDatabaseManager().GetCarpet(corridor->folderKey), 3);
    EXPECT_EQ(TheDatabaseManager().GetWall(corridor->folderKey), 3);
    rtzyTexture* wall4 = TheResourcer().textures.Find("wall4.bmp", false);
    ASSERT_NE(wall4, nullptr);
    // Every segment keeps its model count, and its carpet model is renamed to the style 3 name for
    // its kind, so exactly one model is swapped. All of its wall elements use the wall4.bmp
    // texture.
    for (std::size_t i = 0; i < all.size(); ++i) {
        zoltCorridorSegment* segment = all[i];
        EXPECT_EQ(segment->models.GetCount(), models[i]) << segment->index;
        ASSERT_NE(segment->carpetModel, nullptr) << segment->index;
        EXPECT_EQ(segment->carpetModel->GetName(), zoltCorridorSegment::CarpetModelName(segment->kind, 3));
        for (POSITION p = segment->elements.GetHeadPosition(); p;) {
            auto* element = static_cast<zoltPropElement*>(segment->elements.GetNext(p));
            if (element->kind == kPickWall) {
                EXPECT_EQ(element->GetTexture(), wall4) << segment->index;
            }
        }
    }
}

// The branch door closing behind the user empties the parent corridor from inside the parent's
// own door loop: the loop stops there, and the doors the emptying deleted are never touched.
TEST_F(CorridorArt, ABranchDoorClosingBehindTheUserEmptiesTheParentInItsDoorLoop)
{
    if (!LoadArt())
        GTEST_SKIP() << "built without the artwork generator";
    zoltBrowser browser;
    ASSERT_TRUE(browser.Create(nullptr, { 0, 0, 0 }, Key("C:\\Home"), true, false));
    zoltCorridor* parent = browser.GetCurrentCorridor();
    // Opening the batch door gives this corridor two branch dividers.
    parent->DoorMessage(kDoorIdBatch, DOORMSG_OPEN_A, static_cast<zoltBatchDoorSegment*>(parent->GetSegment(4))->door);
    ASSERT_EQ(parent->dividers.GetCount(), 2);
    // The branch door first in the list, so the loop has doors left to visit after it.
    zoltDoor* door = static_cast<zoltBranchDivider*>(parent->dividers.GetHead())->door;
    parent->doors.Remove(door);
    parent->doors.AddHead(door);
    ASSERT_EQ(parent->doors.GetCount(), 3);

    // Opening makes the branch the browser's current corridor; the parent stays as a separate
    // corridor.
    ASSERT_EQ(door->RequestOpen(true), 1);
    zoltCorridor* branch = browser.GetCurrentCorridor();
    ASSERT_NE(branch, parent);
    // Up to 30 ticks for the door to finish opening, then it is asked to close and ticked until it
    // stops again.
    for (int tick = 0; tick < 30 && door->moving; ++tick)
        browser.Tick();
    ASSERT_EQ(door->moving, 0);
    ASSERT_EQ(door->RequestClose(false), 1);
    for (int tick = 0; tick < 30 && door->moving; ++tick)
        browser.Tick();
    EXPECT_EQ(door->moving, 0);
    // The closing door emptied the parent: no segments, dividers or doors. The door now belongs to
    // the branch as its entrance, and the browser still counts two corridors.
    EXPECT_EQ(parent->segments.GetCount(), 0);
    EXPECT_EQ(parent->dividers.GetCount(), 0);
    EXPECT_EQ(parent->doors.GetCount(), 0);
    EXPECT_EQ(branch->entranceDoor, door);
    EXPECT_EQ(door->owner, branch);
    EXPECT_EQ(browser.corridors.GetCount(), 2);
    // After one more tick the door is found in the branch's own door list.
    browser.Tick();
    EXPECT_EQ(branch->doors.Find(door) != nullptr, true);
}

// A beginner who walks into a branch segment is offered the branch tutorial, once.
TEST_F(CorridorArt, TheBranchTutorialComesOnceInABranchSegment)
{
    if (!LoadArt())
        GTEST_SKIP() << "built without the artwork generator";
    // Beginner mode with the corridor tutorial already marked shown, so only the branch tutorial
    // can be offered.
    zoltConfig.SetSkillMode(1);
    zoltConfig.SetTutorialShown(zoltBrowser::kTutorialCorridor, true);
    CorridorOwner owner;
    zoltBrowser browser;
    ASSERT_TRUE(browser.Create(&owner, { 0, 0, 0 }, Key("C:\\Home"), true, false));
    zoltCorridor* corridor = browser.GetCurrentCorridor();
    corridor->DoorMessage(kDoorIdBatch, DOORMSG_OPEN_A, static_cast<zoltBatchDoorSegment*>(corridor->GetSegment(4))->door);
    // After the batch door opens, segment 5 is the branch segment.
    ASSERT_EQ(corridor->GetSegment(5)->kind, kSegmentBranch);
    ASSERT_TRUE(m_world->AddChild(&browser));

    // Only the altitudes and friction are set; the user is placed directly and never uses the
    // autopilot here.
    zoltUserSettings settings;
    settings.userAltitude = 0.3f;
    settings.cameraAltitude = 1.2f;
    settings.friction = 1.0;
    zoltUser user;
    ASSERT_TRUE(user.Create(*m_world, 0.25f, 0.25f, 0.25f, settings, { [](const char*) {}, [](auto&, auto&, auto&) {} }));
    CObList scenes;
    scenes.AddTail(&browser);
    // In the plain segment before it: nothing.
    user.SetPosition(1.25f, 0, 17.5f);
    user.Tick(scenes, 40);
    EXPECT_TRUE(owner.Of(CMDMSG_SHOW_TUTORIAL).empty());
    user.SetPosition(1.25f, 0, 27.5f);
    // Two ticks inside the branch segment still give one tutorial message, and the config then
    // records it as shown.
    user.Tick(scenes, 40);
    user.Tick(scenes, 40);
    auto const tutorial = owner.Of(CMDMSG_SHOW_TUTORIAL);
    ASSERT_EQ(tutorial.size(), 1u);
    EXPECT_EQ(tutorial[0].data, zoltBrowser::kTutorialBranch);
    EXPECT_TRUE(zoltConfig.TutorialShown(zoltBrowser::kTutorialBranch));
    m_world->DeleteChild(&browser);
}

} // namespace
} // namespace zolt::test
