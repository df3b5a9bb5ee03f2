// The 3D map control on a generated carrier over real folders: the maps follow a picked drive or
// folder, double picks teleport with the element's key, prop picks count only near the user, the
// maps' tutorial page once, refreshes, and the maps' own edge cases (the roof, an empty folder
// row, the corridor map's up arrow).
#include "fslib/PlatformTypes.h"

#include "PlacesFixture.h"

#include "zolt/building/MapControl3D.h"
#include "zolt/building/Lobby.h"
#include "zolt/building/Foyer.h"
#include "zolt/building/FloorKeys.h"
#include "zolt/building/Browser.h"
#include "zolt/building/Corridor.h"
#include "zolt/building/CorridorSegment.h"

#include "zolt/shell/MainGlobals.h"

#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Model.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Scene.h"
#include "zolt/world/User.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using zolt::test::PlacesFixture;

// Fixture that puts a small D: tree on the host disk, then adds a map carrier model to its own
// scene. Each test builds a control over that carrier with Make and finds the carrier's parts by
// name through Part.
class MapBoard : public PlacesFixture {
protected:
    // The order matters. The base fixture comes first, then the skip, then the folders and files.
    // The key lookup runs after the files exist, and the carrier is added last.
    void SetUp() override
    {
        PlacesFixture::SetUp();
        // A skip here stops the test before its body runs. TearDown then copes with a null control
        // and an empty model list.
        if (!m_haveArtwork)
            GTEST_SKIP() << "built without the artwork generator";
        std::filesystem::create_directories(Host("D:\\Docs\\Letters"));
        std::filesystem::create_directories(Host("D:\\Music"));
        std::filesystem::create_directories(Host("D:\\Trips\\Rome"));
        // Rome holds one file. The branch test expects its corridor cell to teleport to it.
        std::ofstream(Host("D:\\Trips\\Rome\\colosseum.txt")) << "x";
        // Six files in Docs: the corridor map counts 6, the bottom cell holds a.txt and b.txt, and
        // a down step of four moves the first index from 0 to 4.
        for (const char* name : { "a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt" })
            std::ofstream(Host(std::string("D:\\Docs\\") + name)) << name;
        // Docs must be found in the database. Every test starts its control on this key.
        m_docs = Key("D:\\Docs");
        ASSERT_NE(m_docs, -1);
        // The carrier supplies the named parts (drv_NN, fold_NN, file_c..., drv_t, file_u, file_d)
        // that the picks are given.
        m_carrier = m_scene.AddModel(m_models, "4j2_map3", kPropKindDefault, 2, 0, 0, 0, false, false);
        ASSERT_NE(m_carrier, nullptr);
    }
    // The control is dropped before the models it was created over are deleted. The global user is
    // cleared so no test leaves a pointer to a stack object.
    void TearDown() override
    {
        m_control.reset();
        TheUser() = nullptr;
        m_models.DeleteAll();
        PlacesFixture::TearDown();
    }
    // Returns -1 in any of these cases: there is no root, FindPath reports non-zero, or it gives
    // no element. Otherwise it returns the element's key.
    static LONG Key(const char* windowsPath)
    {
        CFileElement* element = nullptr;
        FileSystemRoot* root = TheDatabaseManager().GetRoot();
        return root && root->FindPath(windowsPath, element) == 0 && element ? element->GetKey() : -1;
    }
    // The control is given the address of m_key, so the key lives in the fixture and outlives the
    // control. A second call replaces the first control.
    zoltMapControl3D& Make(LONG key)
    {
        m_key = key;
        m_control = std::make_unique<zoltMapControl3D>();
        m_control->Create(&m_owner, m_carrier, &m_key, { "drv_", "fold_", "file_" }, nullptr);
        return *m_control;
    }
    // Formats the part name and looks it up on the carrier. For example, ("drv_%02d", 3) gives
    // "drv_03" and ("file_c%dr", 5) gives "file_c5r". A format with no conversion ignores the
    // number. Returns whatever Find returns, so a missing part comes back as its result.
    rtzyPropElement* Part(const char* format, int number = 0)
    {
        char name[32];
        std::snprintf(name, sizeof name, format, number);
        return m_carrier->GetElements().Find(name);
    }
    // The drive map's row that shows the drive; -1 when none does.
    int DriveRow(LONG driveKey)
    {
        // The drive map is scanned over nine rows.
        for (int row = 0; row < 9; ++row)
            if (CFileElement* drive = m_control->DriveMap().View().GetVisibleItem(row); drive && drive->GetKey() == driveKey)
                return row;
        return -1;
    }
    // Like DriveRow, over the folder map's fourteen node rows.
    int FolderRow(LONG folderKey)
    {
        for (int row = 0; row < 14; ++row)
            if (CFileElement* folder = m_control->FolderMap().View().GetNodeElement(row); folder && folder->GetKey() == folderKey)
                return row;
        return -1;
    }
    // Only the teleport messages, in the order the owner received them.
    std::vector<zolt::test::RecordingOwner::Message> Teleports() const
    {
        std::vector<zolt::test::RecordingOwner::Message> out;
        for (const auto& m : m_owner.messages)
            if (m.message == CMDMSG_TELEPORT)
                out.push_back(m);
        return out;
    }

    zoltScene m_scene;
    // Holds the carrier; TearDown deletes all of it.
    zoltObList m_models;
    zoltModel* m_carrier = nullptr;
    LONG m_docs = -1;
    // Read by the control through the pointer handed over in Create.
    LONG m_key = -1;
    std::unique_ptr<zoltMapControl3D> m_control;
};

TEST_F(MapBoard, DoublePicksTeleportToTheDriveTheFolderAndTheFileShown)
{
    // The control starts on D:\Docs, so each map follows from that element.
    zoltMapControl3D& control = Make(m_docs);
    const LONG drive = Key("D:\\");
    // The drive map on the element's drive, the folder map on its tree, the corridor on its files.
    EXPECT_EQ(control.DriveMap().View().currentDriveKey, drive);
    const int driveRow = DriveRow(drive);
    ASSERT_GE(driveRow, 0);
    EXPECT_TRUE(control.OnPickDblClk(Part("drv_%02d", driveRow)));

    const int docsRow = FolderRow(m_docs);
    ASSERT_GE(docsRow, 0);
    // A single pick chooses the folder first. Without a chosen folder, a double pick sends nothing
    // (see the roof test).
    EXPECT_TRUE(control.OnPick(Part("fold_%02d", docsRow), 0));
    EXPECT_TRUE(control.OnPickDblClk(Part("fold_%02d", docsRow)));

    // The bottom row of cells holds the first two files, left then right.
    EXPECT_TRUE(control.OnPickDblClk(Part("file_c%02d", 5)));
    EXPECT_TRUE(control.OnPickDblClk(Part("file_c%dr", 5)));

    const auto teleports = Teleports();
    // One teleport for each double pick: drive, folder, then the two file cells.
    ASSERT_EQ(teleports.size(), 4u);
    const std::pair<int, LONG> expected[] = {
        { CMDDATA_TELEPORT_DRIVE, drive },
        { CMDDATA_TELEPORT_FOLDER, m_docs },
        { CMDDATA_TELEPORT_FILE, Key("D:\\Docs\\a.txt") },
        { CMDDATA_TELEPORT_FILE, Key("D:\\Docs\\b.txt") },
    };
    for (std::size_t i = 0; i < teleports.size(); ++i) {
        EXPECT_EQ(teleports[i].data, expected[i].first) << i;
        EXPECT_EQ(teleports[i].object.AsKey(), expected[i].second) << i;
    }
    // Double picks leave the remembered element alone.
    EXPECT_EQ(control.RememberedKey(), m_docs);
}

TEST_F(MapBoard, APickedDriveOrFolderIsFollowedByTheMapsToItsRight)
{
    zoltMapControl3D& control = Make(m_docs);
    // The maps are shown before any picks are made.
    control.Show();
    // Picking drive E: makes it current; the folder and corridor maps show it.
    const LONG e = Key("E:\\");
    const int row = DriveRow(e);
    ASSERT_GE(row, 0);
    // A single pick makes E: current but sends no teleport.
    EXPECT_TRUE(control.OnPick(Part("drv_%02d", row), 0));
    EXPECT_EQ(control.DriveMap().View().currentDriveKey, e);
    EXPECT_EQ(control.FolderMap().View().rootKey, e);
    // E: has no folder chosen, so the corridor map lists nothing.
    EXPECT_EQ(control.CorridorMap().View().GetCount(), 0);
    EXPECT_TRUE(Teleports().empty());

    // Back on D:, picking the folder Docs lists its six files in the corridor map.
    ASSERT_TRUE(control.OnPick(Part("drv_%02d", DriveRow(Key("D:\\"))), 0));
    const int docsRow = FolderRow(m_docs);
    ASSERT_GE(docsRow, 0);
    EXPECT_TRUE(control.OnPick(Part("fold_%02d", docsRow), 0));
    EXPECT_EQ(control.FolderMap().ChosenFolder(), m_docs);
    EXPECT_EQ(control.CorridorMap().View().GetCount(), 6);
    // The centre arrow goes back to the remembered element.
    EXPECT_TRUE(control.OnPick(Part("drv_t"), 0));
    EXPECT_EQ(control.DriveMap().View().currentDriveKey, Key("D:\\"));
}

// The prop row sits at (11, 1.5, 20), the same height as the user, so only x and z decide the
// distance. A pick counts when the squared distance is below 4.
TEST_F(MapBoard, PropPicksCountOnlyWithinTwoUnitsOfTheUser)
{
    zoltObList props;
    // The props list owns the row and deletes it at the end. The source frame also holds it as a
    // child until it is detached.
    auto* row = new zoltProp;
    row->SetName("drv_03");
    props.AddTail(row);
    rtzyFrame source;
    m_world->AddChild(&source);
    source.AddChild(row);
    source.SetPosition(10, 0, 20);
    row->SetPosition(1, 1.5f, 0); // at (11, 1.5, 20) with its source
    zoltUser user;
    m_world->AddChild(&user);
    TheUser() = &user;
    m_key = m_docs;
    auto control = std::make_unique<zoltMapControl3D>();
    // Made over a list of props and a source frame instead of the fixture's carrier.
    control->Create(&m_owner, props, &m_key, { "drv_", "fold_", "file_" }, &source);
    struct Case {
        float x, z;
        bool taken;
    };
    // Squared distances for the uncommented rows: 1.9^2 = 3.61 is taken, and 2.1^2 = 4.41 is not.
    const Case cases[] = {
        { 11.0f, 21.9f, true },
        { 12.2f, 21.2f, true }, // 1.2^2 + 1.2^2 = 2.88
        { 11.0f, 22.1f, false },
        { 9.5f, 18.5f, false }, // 1.5^2 + 1.5^2 = 4.5
    };
    for (const Case& c : cases) {
        user.SetPosition(c.x, 1.5f, c.z);
        EXPECT_EQ(control->OnPick(row, 0), c.taken) << c.x << ", " << c.z;
        // A double pick follows the same distance rule as a single pick.
        EXPECT_EQ(control->OnPickDblClk(row), c.taken) << c.x << ", " << c.z;
    }
    // A mesh element counts from anywhere.
    user.SetPosition(100, 0, 100);
    // A second control over the carrier shows that the carrier's mesh parts have no distance
    // limit.
    zoltMapControl3D elements;
    elements.Create(&m_owner, m_carrier, &m_key, { "drv_", "fold_", "file_" }, nullptr);
    EXPECT_TRUE(elements.OnPick(Part("drv_%02d", 3), 0));
    // The user and source live on the stack. The global pointer and the world must drop them, and
    // the row must leave source, before they are destroyed.
    TheUser() = nullptr;
    source.DeleteChild(row);
    m_world->DeleteChild(&user);
    m_world->DeleteChild(&source);
    control.reset(); // before its props
    props.DeleteAll();
}

TEST_F(MapBoard, ABeginnersFirstMapPickShowsTheMapsTutorialOnce)
{
    // The skill mode is set before the control is made.
    zoltConfig.SetSkillMode(1);
    zoltMapControl3D& control = Make(m_docs);
    EXPECT_FALSE(control.OnPick(Part("map_board"), 0)); // not a map part: no tutorial
    EXPECT_EQ(m_owner.Count(CMDMSG_SHOW_TUTORIAL), 0);
    // Three map picks in a row; only the first should bring the tutorial.
    EXPECT_TRUE(control.OnPick(Part("fold_%02d", 13), 0));
    EXPECT_TRUE(control.OnPick(Part("fold_%02d", 12), 0));
    EXPECT_TRUE(control.OnPickDblClk(Part("fold_%02d", 13)));
    ASSERT_EQ(m_owner.Count(CMDMSG_SHOW_TUTORIAL), 1);
    // The tutorial message is the first the owner received, and it names the maps' page.
    EXPECT_EQ(m_owner.messages.front().data, zoltMapControl3D::kTutorialPage);
    // The config records the page, which is what keeps it from showing again.
    EXPECT_TRUE(zoltConfig.TutorialShown(zoltMapControl3D::kTutorialPage));
}

TEST_F(MapBoard, RefreshShowsTheRememberedElementOrKeyOneWhenItHasGone)
{
    // Before Create, Refresh reports 0 and no key is remembered.
    zoltMapControl3D unmade;
    EXPECT_EQ(unmade.Refresh(), 0);
    EXPECT_EQ(unmade.RememberedKey(), -1);

    zoltMapControl3D& control = Make(m_docs);
    EXPECT_EQ(control.RememberedKey(), m_docs);
    // An unforced SetElement still returns 1, but the remembered key stays Docs. The Refresh then
    // brings the maps back to D:.
    EXPECT_EQ(control.SetElement(Key("E:\\"), false), 1); // not forced: not remembered
    EXPECT_EQ(control.RememberedKey(), m_docs);
    EXPECT_EQ(control.Refresh(), 1);
    EXPECT_EQ(control.DriveMap().View().currentDriveKey, Key("D:\\"));
    // A remembered element that has gone: key 1 is shown instead.
    EXPECT_EQ(control.SetElement(987654, true), 0);
    EXPECT_EQ(control.Refresh(), 1);
    CFileElement* first = zoltLookupElement(zoltMapControl3D::kFallbackKey);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(control.DriveMap().View().currentDriveKey, zoltTopAncestor(first)->GetKey());
}

TEST_F(MapBoard, TheLobbysMapsFollowItsFloorAndARefreshKeepsThem)
{
    // One drive per floor, so changing floor to E: changes the lobby's current drive.
    zoltConfig.SetDrivesPerFloor(1);
    zoltLobby lobby;
    lobby.Init(&m_owner, &m_owner);
    ASSERT_TRUE(lobby.Create());
    ASSERT_NE(lobby.mapControl, nullptr);
    EXPECT_EQ(lobby.mapControl->DriveMap().View().currentDriveKey, Key("D:\\"));
    int level = -1;
    ASSERT_TRUE(lobby.ChangeToFloor(Key("E:\\"), level));
    // The map is checked only after a Tick following the floor change.
    lobby.Tick();
    EXPECT_EQ(lobby.mapControl->DriveMap().View().currentDriveKey, Key("E:\\"));
    // Refresh keeps the floor's drive. It does not return to the drive the lobby was created on.
    lobby.Refresh();
    EXPECT_EQ(lobby.mapControl->DriveMap().View().currentDriveKey, Key("E:\\"));
    EXPECT_EQ(lobby.mapControl->FolderMap().View().rootKey, Key("E:\\"));
}

TEST_F(MapBoard, TheRoofAnEmptyFolderRowAndTheCorridorArrows)
{
    zoltConfig.SetSkillMode(0); // no tutorial page among the messages
    zoltMapControl3D& control = Make(m_docs);
    // A row without a drive (the roof, the paper above it) is taken and does nothing.
    int empty = -1;
    // Looks for the first of the nine drive rows that shows no drive.
    for (int row = 0; row < 9 && empty < 0; ++row)
        if (control.DriveMap().View().GetVisibleItem(row) == nullptr)
            empty = row;
    ASSERT_GE(empty, 0);
    const LONG current = control.DriveMap().View().currentDriveKey;
    // Both picks are taken even though the row is empty. The current drive must not change, and no
    // message may be sent.
    EXPECT_TRUE(control.OnPick(Part("drv_%02d", empty), 0));
    EXPECT_TRUE(control.OnPickDblClk(Part("drv_%02d", empty)));
    EXPECT_EQ(control.DriveMap().View().currentDriveKey, current);
    EXPECT_TRUE(m_owner.messages.empty());

    // A double pick on a folder after a pick on an empty row does nothing.
    ASSERT_EQ(control.FolderMap().View().GetNodeElement(0), nullptr);
    // Picking the empty folder row leaves no folder chosen (-1). That is why the next double pick
    // sends nothing.
    EXPECT_TRUE(control.OnPick(Part("fold_%02d", 0), 0));
    EXPECT_EQ(control.FolderMap().ChosenFolder(), -1);
    EXPECT_TRUE(control.OnPickDblClk(Part("fold_%02d", FolderRow(m_docs))));
    EXPECT_TRUE(m_owner.messages.empty());

    // Down steps forward a segment of four files, up back towards the corridor's start.
    EXPECT_EQ(control.CorridorMap().View().firstIndex, 0);
    // The down arrow moves the first shown file from index 0 to index 4.
    EXPECT_TRUE(control.OnPick(Part("file_d"), 0));
    EXPECT_EQ(control.CorridorMap().View().firstIndex, 4);
    // The up pick comes only after the control has ticked through the arrow's highlight.
    for (int tick = 0; tick < zoltScrollControl3D::kHighlightTicks; ++tick)
        control.Tick();
    EXPECT_TRUE(control.OnPick(Part("file_u"), 0));
    EXPECT_EQ(control.CorridorMap().View().firstIndex, 0);
}

TEST_F(MapBoard, TwoBranchesShowMapsOfTheirOwnFolders)
{
    // The segments are built into their own scene. The site points at locals that must outlive
    // them.
    zoltScene corridor;
    bool signs = false;
    zoltObList doors, dividers;
    zoltSegmentSite site;
    site.scene = &corridor;
    site.signs = &signs;
    site.doors = &doors;
    site.dividers = &dividers;
    site.mainObject = &m_owner;
    std::vector<std::unique_ptr<zoltCorridorSegment>> branches;
    for (LONG key : { m_docs, Key("D:\\Music") }) {
        SegmentRecord record;
        record.kind = kSegmentBranch;
        record.key1 = key;
        // Each branch is built 5 units further along z: the first at 0, the second at 5.
        branches.emplace_back(zoltBuildSegment(site, int(branches.size()), record, { 0, 0, 5.0f * float(branches.size()) }));
        auto* branch = dynamic_cast<zoltBranchSegment*>(branches.back().get());
        ASSERT_NE(branch, nullptr);
        ASSERT_NE(branch->mapControl, nullptr);
        branch->mapControl->Show();
    }
    auto cell = [](zoltCorridorSegment& segment) {
        // A branch's corridor cell shows its map control's corridor texture.
        return FindModelElement(segment.models, "file_c05")->GetTexture();
    };
    auto* first = static_cast<zoltBranchSegment*>(branches[0].get());
    auto* second = static_cast<zoltBranchSegment*>(branches[1].get());
    EXPECT_EQ(cell(*first), first->mapControl->CorridorMap().GetTexture());
    EXPECT_EQ(cell(*second), second->mapControl->CorridorMap().GetTexture());
    // Different textures prove each branch draws its own corridor map.
    EXPECT_NE(cell(*first), cell(*second));
    // Hiding one branch's maps leaves the other's on its board.
    second->mapControl->Hide();
    EXPECT_EQ(cell(*first), first->mapControl->CorridorMap().GetTexture());
    // The segments go first, then the door and divider lists they were given through the site.
    branches.clear();
    dividers.DeleteAll();
    doors.DeleteAll();
}

TEST_F(MapBoard, ABranchsMapsTeleportThroughItsCorridorToTheMainObject)
{
    zoltBrowser browser;
    // The browser's corridor starts at D:\Trips, whose only folder is Rome.
    ASSERT_TRUE(browser.Create(&m_owner, { 0, 0, 0 }, Key("D:\\Trips"), true, false));
    zoltCorridor* corridor = browser.GetCurrentCorridor();
    ASSERT_NE(corridor, nullptr);
    zoltBranchSegment* branch = nullptr;
    // Stops at the first branch segment; GetNext advances p on each pass.
    for (POSITION p = corridor->segments.GetHeadPosition(); p && !branch;) {
        auto* segment = static_cast<zoltCorridorSegment*>(corridor->segments.GetNext(p));
        if (segment->kind == kSegmentBranch)
            branch = static_cast<zoltBranchSegment*>(segment);
    }
    ASSERT_NE(branch, nullptr);
    ASSERT_NE(branch->mapControl, nullptr);
    // Shown with its segment: the maps are drawn and offered the corridor's picks.
    EXPECT_TRUE(corridor->controls.Find(branch->mapControl));
    EXPECT_NE(branch->mapControl->CorridorMap().GetTexture(), nullptr);
    // Cleared so that only this double pick's teleports are counted.
    m_owner.messages.clear();
    EXPECT_TRUE(corridor->OnPickDblClk(FindModelElement(branch->models, "file_c05")));
    const auto teleports = Teleports();
    ASSERT_EQ(teleports.size(), 1u);
    EXPECT_EQ(teleports[0].data, CMDDATA_TELEPORT_FILE);
    // The teleport carries the key of colosseum.txt, Rome's only file.
    EXPECT_EQ(teleports[0].object.AsKey(), Key("D:\\Trips\\Rome\\colosseum.txt"));
}

// What a person sees of the maps: the lobby's, the foyer's and a branch segment's, each from a
// step in front of it, written as pictures to look at.
TEST_F(MapBoard, PicturesOfTheMapsWhereTheyHang)
{
    const std::filesystem::path out = ZOLT_PICTURES_DIR;
    zoltConfig.SetDrivesPerFloor(1);
    // The lobby's first floor is set to D: before the lobby is created.
    TheFloorKeys().lobby1 = Key("D:\\");
    zoltLobby lobby;
    lobby.Init(&m_owner, &m_owner);
    ASSERT_TRUE(lobby.Create());
    // The lobby joins the world only to be rendered, and leaves before going out of scope.
    m_world->AddChild(&lobby);
    lobby.Show();
    ASSERT_NE(lobby.mapControl, nullptr);
    EXPECT_NE(lobby.mapControl->DriveMap().GetTexture(), nullptr);
    EXPECT_TRUE(Render({ 2.6f, 1.45f, 7.5f }, { 0.0f, 1.4f, 7.5f }, out / "map_lobby.png"));
    lobby.Hide();
    m_world->DeleteChild(&lobby);

    zoltFoyer foyer;
    ASSERT_TRUE(foyer.Create(&m_owner, 22.4375f, 0, 2.5f));
    // The foyer is shown in the world, rendered, then hidden and removed.
    m_world->AddChild(&foyer);
    foyer.Show();
    EXPECT_TRUE(Render({ 28.04f, 1.45f, 7.3f }, { 28.04f, 1.4f, 10.0f }, out / "map_foyer.png"));
    foyer.Hide();
    m_world->DeleteChild(&foyer);

    // A branch to D:\Docs, its maps on the folder, seen from the passage.
    zoltScene corridor;
    bool signs = false;
    zoltObList doors, dividers;
    zoltSegmentSite site;
    site.scene = &corridor;
    site.signs = &signs;
    site.doors = &doors;
    site.dividers = &dividers;
    site.mainObject = &m_owner;
    SegmentRecord record;
    record.kind = kSegmentBranch;
    record.key1 = m_docs;
    std::unique_ptr<zoltCorridorSegment> segment(zoltBuildSegment(site, 1, record, { 0, 0, 0 }));
    auto* branch = dynamic_cast<zoltBranchSegment*>(segment.get());
    ASSERT_NE(branch, nullptr);
    ASSERT_NE(branch->mapControl, nullptr);
    // A branch to Docs lists all six of the fixture's files.
    EXPECT_EQ(branch->mapControl->CorridorMap().View().GetCount(), 6);
    m_world->AddChild(segment.get());
    branch->mapControl->Show();
    EXPECT_TRUE(Render({ 7.3f, 1.4f, 2.5f }, { 10.0f, 1.35f, 2.5f }, out / "map_branch.png"));
    branch->mapControl->Hide();
    // Detached from the world before the segment is destroyed. The site's lists are deleted after
    // that.
    m_world->DeleteChild(segment.get());
    segment.reset();
    dividers.DeleteAll();
    doors.DeleteAll();
}

} // namespace
