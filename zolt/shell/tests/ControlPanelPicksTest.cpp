#include "PanelFixture.h"
#include "TemporaryDrive.h"

#include "zolt/shell/ControlPanelTables.h"
#include "zolt/shell/FileDoorElements.h"
#include "zolt/shell/Cursor.h"
#include "zolt/shell/Places.h"
#include "zolt/shell/PropertiesDialog.h"

#include "zolt/world/Prop.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Scene.h"

#include "fslib/tree/FileElement.h"

#include <array>

namespace zolt::test {
namespace {

// The building's owners of picked props, as the panel asks them.
class FileDoors : public CObject, public zoltFileDoorsOwner {
public:
    LONG GetFileDoorKey(int index) const override { return keys.at(std::size_t(index)); }
    std::array<LONG, 4> keys { -1, -1, -1, -1 };
};

// A corridor as the panel sees it: a scene whose file doors are its mesh elements.
class FileDoorScene : public zoltScene, public zoltFileDoorElementOwner {
public:
    LONG GetFileDoorKey(const zoltPropElement& door) const override
    {
        if (door.owner != this || !IsFileDoorKind(door.kind))
            return -1;
        return keys.at(std::size_t(door.kind - kFileDoorKindFirst));
    }
    std::array<LONG, 4> keys { -1, -1, -1, -1 };
};

class DoorLeaf : public CObject, public zoltDoorLeafOwner {
public:
    DoorLeaf(int id, LONG floor, LONG folder)
        : id(id)
        , floor(floor)
        , folder(folder)
    {
    }
    int GetDoorId() const override { return id; }
    LONG GetFloorKey() const override { return floor; }
    LONG GetFolderKey() const override { return folder; }
    int id;
    LONG floor;
    LONG folder;
};

class PanelPicksTest : public PanelTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakePanel());
        m_panel.hooks.escapePressed = [this] { return m_escape; };
    }
    zoltProp& Prop(int kind, CObject* owner)
    {
        auto& prop = m_props.emplace_back(std::make_unique<zoltProp>());
        prop->kind = kind;
        prop->owner = owner;
        return *prop;
    }
    zoltPropElement& Element(int kind, zoltScene* owner)
    {
        auto& element = m_elements.emplace_back(std::make_unique<zoltPropElement>());
        element->kind = kind;
        element->owner = owner;
        return *element;
    }
    int CountProperties() const
    {
        int count = 0;
        for (POSITION pos = m_panel.controls.GetHeadPosition(); pos != nullptr;)
            count += dynamic_cast<zoltPropertiesDialog*>(m_panel.controls.GetNext(pos)) != nullptr;
        return count;
    }

    bool m_escape = false;
    std::vector<std::unique_ptr<zoltProp>> m_props;
    std::vector<std::unique_ptr<zoltPropElement>> m_elements;
};

TEST_F(PanelPicksTest, APickWaitedForTakesTheKeyBehindFileAndDriveAndBranchDoors)
{
    FileDoors files;
    files.keys = { 11, 12, 13, 14 };
    DoorLeaf floorDoor(1, 21, -1), anteroomDoor(6, 22, -1), branchDoor(8, -1, 31), otherDoor(2, 23, 32),
        noAnteroom(1, -1, -1);
    struct Case {
        int kind;
        CObject* owner;
        LONG key; // -1: the pick is not taken
    };
    const Case cases[] {
        { 6, &files, 11 },
        { 7, &files, 12 },
        { 8, &files, 13 },
        { 9, &files, 14 },
        { kPropKindDoorLeaf, &floorDoor, 21 },
        { kPropKindDoorLeaf, &anteroomDoor, 22 },
        { kPropKindDoorLeaf, &branchDoor, 31 },
        { kPropKindDoorLeaf, &otherDoor, -1 },
        { kPropKindDoorLeaf, &noAnteroom, -1 },
        { kPropKindDefault, &files, -1 },
        { 6, nullptr, -1 },
        { 6, &floorDoor, -1 },
    };
    for (const Case& c : cases) {
        m_panel.pick.waitingForPick = true;
        m_panel.pick.pickHappened = false;
        m_panel.pick.pickedKey = -1;
        zoltProp& prop = Prop(c.kind, c.owner);
        EXPECT_EQ(m_panel.OnPickProp(&prop, 0), c.key >= 0) << c.kind;
        EXPECT_TRUE(m_panel.pick.pickHappened);
        EXPECT_EQ(m_panel.pick.pickedKey, c.key) << c.kind;
        EXPECT_EQ(m_panel.pick.waitingForPick, c.key < 0) << c.kind;
        EXPECT_EQ(m_panel.pick.pickedProp, c.key >= 0 ? &prop : nullptr) << c.kind;
        m_panel.pick.pickedProp = nullptr;
    }
}

TEST_F(PanelPicksTest, APickedFileDoorElementGivesTheKeyItsSceneKeepsForIt)
{
    FileDoorScene corridor;
    corridor.keys = { 41, -1, 43, 44 };
    zoltScene plainScene; // a scene that keeps no file doors
    struct Case {
        int kind;
        zoltScene* owner;
        LONG key; // -1: the pick is not taken
    };
    const Case cases[] {
        { 6, &corridor, 41 },
        { 7, &corridor, -1 }, // a door slot without a file
        { 8, &corridor, 43 },
        { 9, &corridor, 44 },
        { 2, &corridor, -1 }, // the carpet
        { 10, &corridor, -1 },
        { 6, &plainScene, -1 },
        { 6, nullptr, -1 },
    };
    for (const Case& c : cases) {
        m_panel.pick.waitingForPick = true;
        m_panel.pick.pickHappened = false;
        m_panel.pick.pickedKey = -1;
        m_panel.pick.pickedMeshElement = nullptr;
        zoltPropElement& element = Element(c.kind, c.owner);
        EXPECT_EQ(m_panel.OnPickElement(&element, 0), c.key >= 0) << c.kind;
        EXPECT_TRUE(m_panel.pick.pickHappened);
        EXPECT_EQ(m_panel.pick.pickedKey, c.key) << c.kind;
        EXPECT_EQ(m_panel.pick.waitingForPick, c.key < 0) << c.kind;
        EXPECT_EQ(m_panel.pick.pickedMeshElement, c.key >= 0 ? &element : nullptr) << c.kind;
    }
    // An element of the 3D library's own, with no kind, is no item.
    rtzyPropElement bare;
    m_panel.pick.waitingForPick = true;
    EXPECT_FALSE(m_panel.OnPickElement(&bare, 0));
    EXPECT_TRUE(m_panel.pick.waitingForPick);
}

TEST_F(PanelPicksTest, PropertiesShowTheFileOfAPickedFileDoorElement)
{
    TemporaryDrive drive(m_temp.Path());
    drive.MakeFile("Work\\b.txt", 3);
    drive.Root();
    CFileElement* file = drive.Find("C:\\Work\\b.txt");
    ASSERT_NE(file, nullptr);
    FileDoorScene corridor;
    corridor.keys = { -1, -1, file->GetKey(), -1 };

    // Outside the properties command the door is the building's to open.
    EXPECT_FALSE(m_panel.OnPickElement(&Element(8, &corridor), 0));

    m_panel.SetCurrentPage(10);
    Press(zolt::panel::kCmdProperties);
    EXPECT_EQ(Tick(), 49);
    EXPECT_FALSE(m_panel.OnPickElement(&Element(7, &corridor), 0)); // no file behind it
    EXPECT_EQ(Tick(), 49);
    EXPECT_TRUE(m_panel.OnPickElement(&Element(8, &corridor), 0));
    EXPECT_EQ(Tick(), 50);
    EXPECT_EQ(CountProperties(), 1);
    EXPECT_EQ(Tick(), -1);
    EXPECT_FALSE(m_panel.OnPickElement(&Element(8, &corridor), 0));
}

TEST_F(PanelPicksTest, AWallPictureElementIsThePostersTargetWhileOneIsChosen)
{
    zoltPropElement& picture = Element(kPropKindWallPicture, nullptr);
    m_panel.poster.posterPickMode = true;
    EXPECT_TRUE(m_panel.OnPickElement(&picture, 0));
    EXPECT_FALSE(m_panel.poster.posterPickMode);
    EXPECT_EQ(m_panel.poster.posterTarget, picture.GetWallPicture());
    // Outside that mode a picture without a texture has no credits to show, and is still taken.
    EXPECT_TRUE(m_panel.OnPickElement(&picture, 0));
    EXPECT_FALSE(m_panel.poster.posterInfoShown);
}

TEST_F(PanelPicksTest, AFileDoorIsLeftToTheBuildingUnlessThePropertiesCommandWaits)
{
    FileDoors files;
    files.keys = { 5, 6, 7, 8 };
    zoltProp& door = Prop(7, &files);
    // From start-up on, every click on a file door opens it: the first is not kept aside.
    for (int click = 0; click < 3; ++click)
        EXPECT_FALSE(m_panel.OnPickProp(&door, 0)) << click;
    EXPECT_EQ(m_panel.pick.propertiesDoor, nullptr);
    EXPECT_EQ(zoltControlPanel::GetDoorKey(door), 6);
}

TEST_F(PanelPicksTest, PropertiesShowThePickedFileDoorsFileUntilTheBoxAnswers)
{
    TemporaryDrive drive(m_temp.Path());
    drive.MakeFile("Work\\a.txt", 12);
    drive.Root();
    CFileElement* file = drive.Find("C:\\Work\\a.txt");
    ASSERT_NE(file, nullptr);
    FileDoors files;
    files.keys = { -1, file->GetKey(), -1, -1 };
    DoorLeaf branchDoor(8, -1, 31);

    m_panel.SetCurrentPage(10);
    Press(zolt::panel::kCmdProperties);
    EXPECT_EQ(m_panel.machine.PendingState(), PanelState::PickForProperties);
    EXPECT_FALSE(m_panel.interactive);
    EXPECT_TRUE(m_panel.GetCurrentPage()->IsButtonLit(zolt::panel::kCmdProperties));
    EXPECT_EQ(m_panel.lcdStrip.Text().rfind("Please click a room, branch or floor", 0), 0U);

    // Branch and floor doors are no file doors: the pick goes on to the building.
    EXPECT_FALSE(m_panel.OnPickProp(&Prop(kPropKindDoorLeaf, &branchDoor), 0));
    EXPECT_EQ(Tick(), 49);

    EXPECT_TRUE(m_panel.OnPickProp(&Prop(7, &files), 0));
    EXPECT_EQ(Tick(), 50);
    EXPECT_EQ(CountProperties(), 1);

    // Without its artwork the box answers at its first tick, so the panel never waits on it.
    EXPECT_EQ(Tick(), -1);
    EXPECT_EQ(m_panel.DialogReply(), CMDDATA_OK);
    Tick();
    EXPECT_EQ(CountProperties(), 0);
    EXPECT_TRUE(m_panel.interactive);
    EXPECT_FALSE(m_panel.GetCurrentPage()->IsButtonLit(zolt::panel::kCmdProperties));
    EXPECT_FALSE(m_panel.OnPickProp(&Prop(7, &files), 0)); // the next file door opens again
}

TEST_F(PanelPicksTest, EscapeEndsThePropertiesPick)
{
    m_panel.SetCurrentPage(10);
    Press(zolt::panel::kCmdProperties);
    EXPECT_EQ(Tick(), 49);
    m_escape = true;
    EXPECT_EQ(Tick(), -1);
    EXPECT_TRUE(m_panel.interactive);
    EXPECT_FALSE(m_panel.lcdStrip.Shown());
    EXPECT_FALSE(m_panel.GetCurrentPage()->IsButtonLit(zolt::panel::kCmdProperties));
}

TEST_F(PanelPicksTest, TheMapOpeningGlidesThePointerUpUntilThePickerIsIn)
{
    zoltCursor pointer;
    m_panel.cursor = &pointer;
    zoltControlPanelPicker* picker = m_panel.Picker();
    picker->Extend();
    picker->mapOpening = true;
    pointer.SetPosition(100, 300);

    // An eighth of the way to the top middle each tick, with integer division.
    m_panel.Tick();
    EXPECT_EQ(pointer.GetPosition().x, 127);
    EXPECT_EQ(pointer.GetPosition().y, 250);
    EXPECT_TRUE(pointer.IsLocked());
    m_panel.Tick();
    EXPECT_EQ(pointer.GetPosition().x, 151);
    EXPECT_EQ(pointer.GetPosition().y, 207);

    // Past the top while the picker is still out: the glide goes on and rendering goes on.
    for (int tick = 0; tick < 60 && !picker->IsOut(); ++tick)
        m_panel.Tick();
    ASSERT_TRUE(picker->IsOut());
    for (int tick = 0; tick < 40; ++tick)
        m_panel.Tick();
    EXPECT_LT(pointer.GetPosition().y, -80);
    EXPECT_LE(pointer.GetPosition().x, 320);
    EXPECT_EQ(m_owner.Count(CMDMSG_SUSPEND_RENDERING), 0);
    EXPECT_TRUE(picker->mapOpening);

    // Once it is in, the next tick stops rendering and ends the glide.
    picker->Retract();
    for (int tick = 0; tick < 400 && picker->mapOpening; ++tick)
        m_panel.Tick();
    EXPECT_FALSE(picker->mapOpening);
    EXPECT_TRUE(picker->IsRetracted());
    EXPECT_EQ(m_owner.Count(CMDMSG_SUSPEND_RENDERING), 1);
    const POINT last = pointer.GetPosition();
    m_panel.Tick();
    EXPECT_EQ(pointer.GetPosition().y, last.y);
}

}
}
