// The whole building walked in the running program, as a user walks it: from the foyer into the lift
// lobby, the lift called and ridden to another floor, out through the lobby and an anteroom into
// the drive's corridor, a branch opened and a file door double-clicked until the request to open
// the file reaches the launcher. Only the arrow keys, clicks and double clicks at screen points drive
// it; what the test reads of the places is what a person sees (where a door stands, which row of
// the selector names a drive, which door's sign names a file). A picture of every place is kept
// (pictures/ beside the test, or TARVIK_KEEP_PICTURES) to be looked at.

#include "zolt/app/testing/RunningBrowser.h"

#include "zolt/building/Browser.h"
#include "zolt/building/Corridor.h"
#include "zolt/building/CorridorSegment.h"
#include "zolt/building/Door.h"
#include "zolt/building/DriveMap3D.h"
#include "zolt/building/Elevator.h"
#include "zolt/building/ElevatorAnteroom.h"
#include "zolt/building/Lobby.h"
#include "zolt/common/CmdMsg.h"
#include "zolt/shell/Dialog.h"
#include "zolt/shell/FloorKeys.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Prop.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/Scene.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace zolt::apptest;

// The ground floor D:, the floor ridden to E:, with a file at its root and a folder of two files;
// a third drive so that the selector has a floor below and above.
std::vector<TestDrive> Drives()
{
    return {
        { 'D', "HOME", { "diary.txt", "Letters/to-anna.txt", "Letters/to-ben.txt" } },
        { 'E', "WORK", { "readme.txt", "Projects/plan.txt", "Projects/budget.txt" } },
        { 'F', "GAMES", { "chess.txt" } },
    };
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

LONG KeyOf(const char* path)
{
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    CFileElement* element = nullptr;
    if (root == nullptr || root->FindPath(path, element) != 0 || element == nullptr)
        return -1;
    return element->GetKey();
}

// A part of a model whose kind is the given one.
PickTest KindIs(int kind)
{
    return [kind](rtzyPropElement* element, zoltProp* prop) {
        if (auto* part = dynamic_cast<zoltPropElement*>(element))
            return part->kind == kind;
        return prop != nullptr && prop->kind == kind;
    };
}

// The selector's row that shows the drive (its drive map's storeys, from the top).
int SelectorRowOf(zoltElevator* lift, LONG driveKey)
{
    zoltDriveMap3D* map = lift->selector.GetMap();
    for (int row = 0; map && row < 9; ++row)
        if (const CFileElement* drive = map->View().GetVisibleItem(row))
            if (drive->GetKey() == driveKey)
                return row;
    return -1;
}

// The selector's part of that row (its name tells the row).
PickTest SelectorRow(int row)
{
    char suffix[3];
    std::snprintf(suffix, sizeof suffix, "%02d", row);
    return [wanted = std::string(suffix)](rtzyPropElement* element, zoltProp*) {
        if (element == nullptr)
            return false;
        const std::string name = Lower(element->GetName());
        return name.starts_with("edr_") && name.ends_with(wanted);
    };
}

// A corridor's file door whose sign names the file.
PickTest FileDoorOf(LONG fileKey)
{
    return [fileKey](rtzyPropElement* element, zoltProp*) {
        auto* part = dynamic_cast<zoltPropElement*>(element);
        if (part == nullptr || part->kind < kPickFileDoor1 || part->kind > kPickFileDoor1 + 3
            || part->value != kSegmentElementValue)
            return false;
        auto* segment = dynamic_cast<zoltFileSegment*>(reinterpret_cast<zoltCorridorSegment*>(part->link));
        return segment != nullptr && segment->keys[std::size_t(part->kind - kPickFileDoor1)] == fileKey;
    };
}

// The part of the view a model element covers: the points that change when its texture does.
struct DrawnArea {
    std::vector<ScreenPoint> points;
    int left = 640;
    int top = 480;
    int right = -1;
    int bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    ScreenPoint Middle() const { return { (left + right) / 2, (top + bottom) / 2 }; }
};

// Frames with the element's own texture before and after one with another: the points that
// differ in the middle one alone (the view may still be settling).
DrawnArea AreaDrawnBy(RunningBrowser& zolt, zoltPropElement& element)
{
    rtzyTexture* own = element.GetTexture();
    rtzyTexture* other = TheResourcer().textures.Find("lift_steel.bmp", true);
    DrawnArea area;
    if (own == nullptr || other == nullptr)
        return area;
    auto frame = [&zolt] {
        zolt.Pass();
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                pixels.push_back(zolt.PixelAt(x, y));
        return pixels;
    };
    const auto before = frame();
    element.SetTexture(other);
    const auto changed = frame();
    element.SetTexture(own);
    const auto after = frame();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::size_t i = std::size_t(y) * 640 + std::size_t(x);
            if (before[i] != after[i] || changed[i] == before[i])
                continue;
            area.points.push_back({ x, y });
            area.left = std::min(area.left, x);
            area.right = std::max(area.right, x);
            area.top = std::min(area.top, y);
            area.bottom = std::max(area.bottom, y);
        }
    return area;
}

class BuildingWalk : public ::testing::Test {
protected:
    void Keep(RunningBrowser& zolt, const char* name)
    {
        EXPECT_TRUE(zolt.WriteFrame(m_pictures / (std::string("walk-") + name + ".png"))) << name;
        // The 3D view shows the place: most of the software viewport is drawn.
        EXPECT_GT(zolt.LitPixels(160, 120, 480, 360), 320 * 240 * 3 / 4) << name;
    }

    const std::filesystem::path m_pictures = PictureFolder(WALK_PICTURES_DIR);
};

TEST_F(BuildingWalk, FromTheFoyerByLiftThroughTheLobbyToAFileDoorThatAsksToOpenItsFile)
{
    RunningBrowser zolt(Drives());
    ASSERT_TRUE(zolt.Started());
    zoltMain& main = zolt.Main();
    // The first run's skill question would stand over the view.
    main.overlayState.skillModeDialogPending = false;
    const LONG floorD = TheDatabaseManager().GetDriveKey(1);
    const LONG floorE = TheDatabaseManager().GetDriveKey(2);
    ASSERT_EQ(floorE, KeyOf("E:\\"));
    zolt.Pass(10);
    Keep(zolt, "01-foyer");
    EXPECT_EQ(TheFloorKeys().current, floorD);

    // Through the foyer's door (it opens as the user comes) into the lift lobby.
    ASSERT_TRUE(zolt.WalkTo(21.9f, 6.25f));
    ASSERT_TRUE(zolt.WalkTo(19.0f, 6.25f));
    ASSERT_TRUE(zolt.WalkTo(17.4625f, 4.5f));
    ASSERT_TRUE(zolt.TurnTowards(17.4625f, 1.9f));
    zolt.Pass(2);
    Keep(zolt, "02-lift-lobby");

    // The call button beside the lift door: the car is here, so the doors open.
    auto* liftLobby = dynamic_cast<zoltElevatorAnteroom*>(main.building.liftLobby);
    auto* lift = dynamic_cast<zoltElevator*>(main.building.lift);
    ASSERT_NE(liftLobby, nullptr);
    ASSERT_NE(lift, nullptr);
    // Where the call button is drawn, as a user sees it: it is large enough to be clicked, and a
    // click anywhere on it picks the button, not the landing wall around it.
    zoltPropElement* callButton = FindModelElement(liftLobby->groundModels, "el_call");
    ASSERT_NE(callButton, nullptr);
    const DrawnArea call = AreaDrawnBy(zolt, *callButton);
    ASSERT_FALSE(call.points.empty()) << "the call button is not in sight";
    EXPECT_GE(call.Width(), 12) << "the call button is too small to click";
    EXPECT_GE(call.Height(), 12) << "the call button is too small to click";
    int elsewhere = 0;
    for (const ScreenPoint& at : call.points)
        elsewhere += !zolt.PicksAt(at, KindIs(zoltElevatorAnteroom::kPickCallButton));
    EXPECT_LE(elsewhere * 20, int(call.points.size())) << elsewhere << " of " << call.points.size()
                                                       << " drawn points of the call button pick something else";
    zolt.Click(call.Middle());
    ASSERT_TRUE(zolt.PassUntil([&] { return lift->carDoorsOpen && lift->state == 0; }, 300));
    zolt.Pass(2);
    Keep(zolt, "03-lift-open");

    // Into the car, facing the floor selector; the row of E: rides there.
    ASSERT_TRUE(zolt.WalkTo(17.2f, 1.0f));
    ASSERT_TRUE(zolt.TurnTowards(18.56f, 0.79f));
    zolt.Pass(60);
    Keep(zolt, "04-lift-selector");
    const ScreenPoint row = zolt.Find(SelectorRow(SelectorRowOf(lift, floorE)));
    ASSERT_TRUE(row.Found());
    // The row stands tall enough, where the keys leave the user, for a click to land on it.
    int rowHeight = 0;
    for (int y = row.y - 30; y <= row.y + 30; ++y)
        rowHeight += zolt.PicksAt({ row.x, y }, SelectorRow(SelectorRowOf(lift, floorE)));
    EXPECT_GE(rowHeight, 8) << "the selector's row of E: is too thin to click";
    zolt.Click(row);
    ASSERT_TRUE(zolt.PassUntil([&] { return lift->state != 0; }, 20)) << "the ride does not start";
    EXPECT_FALSE(main.walking.movement) << "the user walks on during the ride";
    ASSERT_TRUE(zolt.PassUntil([&] { return lift->state == 0 && lift->carDoorsOpen; }, 1500)) << "no arrival";
    EXPECT_EQ(TheFloorKeys().current, floorE);
    EXPECT_EQ(TheFloorKeys().lift, floorE);
    EXPECT_EQ(lift->selectorFloorKey, floorE);
    EXPECT_TRUE(main.walking.movement);
    zolt.Pass(2);
    Keep(zolt, "05-lift-arrived");

    // Out of the car. Away from the foyer's floor the passage to the foyer is walled up.
    ASSERT_TRUE(zolt.WalkTo(17.4625f, 4.5f));
    EXPECT_FALSE(zolt.WalkTo(23.0f, 6.25f, 0.4f, 300)) << "the foyer is reached from another floor";
    EXPECT_LT(zolt.Position().x, 19.5f);

    // Through the lift lobby's entrance into E:'s lobby.
    ASSERT_TRUE(zolt.WalkTo(17.4625f, 4.5f));
    ASSERT_TRUE(zolt.WalkTo(16.8f, 6.25f));
    ASSERT_TRUE(zolt.WalkTo(13.5f, 6.25f));
    EXPECT_EQ(TheFloorKeys().lobby1, floorE);
    ASSERT_TRUE(zolt.TurnTowards(3.75f, 13.0f));
    zolt.Pass(2);
    Keep(zolt, "06-lobby");

    // The floor's anteroom, whose far door opens the drive's corridor.
    ASSERT_TRUE(zolt.WalkTo(3.75f, 13.0f));
    ASSERT_TRUE(zolt.WalkTo(3.75f, 17.5f));
    ASSERT_TRUE(zolt.TurnTowards(3.75f, 30.0f));
    zolt.Pass(2);
    Keep(zolt, "07-anteroom");
    ASSERT_TRUE(zolt.WalkTo(3.75f, 23.5f));
    auto* browser = dynamic_cast<zoltBrowser*>(main.building.browser);
    ASSERT_NE(browser, nullptr) << "no corridor behind the anteroom";
    ASSERT_NE(browser->current, nullptr);
    EXPECT_EQ(browser->current->GetKey(), floorE);
    zolt.Pass(2);
    Keep(zolt, "08-corridor");

    // Back out through the anteroom: once its door shuts behind the user the corridor goes, and it
    // is built again when the user comes back in.
    ASSERT_TRUE(zolt.WalkTo(3.75f, 17.0f));
    ASSERT_TRUE(zolt.WalkTo(3.75f, 12.0f));
    ASSERT_TRUE(zolt.PassUntil([&] { return main.building.browser == nullptr; }, 100)) << "the corridor stays behind the user";
    ASSERT_TRUE(zolt.WalkTo(3.75f, 17.5f));
    ASSERT_TRUE(zolt.WalkTo(3.75f, 23.5f));
    browser = dynamic_cast<zoltBrowser*>(main.building.browser);
    ASSERT_NE(browser, nullptr) << "no corridor the second time";
    ASSERT_NE(browser->current, nullptr);
    EXPECT_EQ(browser->current->GetKey(), floorE);

    // Past the batch door, into the side passage of "Projects" and through its door.
    ASSERT_TRUE(zolt.WalkTo(3.75f, 37.0f));
    ASSERT_TRUE(zolt.WalkTo(7.5f, 38.0f));
    ASSERT_TRUE(zolt.WalkTo(11.25f, 38.5f));
    ASSERT_TRUE(zolt.TurnTowards(11.25f, 50.0f));
    zolt.Pass(2);
    Keep(zolt, "09-branch-door");
    ASSERT_TRUE(zolt.WalkTo(11.25f, 48.5f));
    const LONG projects = KeyOf("E:\\Projects");
    ASSERT_NE(projects, -1);
    EXPECT_EQ(browser->current->GetKey(), projects) << "the branch is not the corridor the user is in";

    // The door of plan.txt: a double click asks whether to open it, and Yes hands it to the launcher.
    const LONG plan = KeyOf("E:\\Projects\\plan.txt");
    ASSERT_NE(plan, -1);
    ASSERT_TRUE(zolt.WalkTo(11.25f, 49.0f));
    ScreenPoint door;
    for (const float x : { 10.0f, 12.5f }) {
        ASSERT_TRUE(zolt.TurnTowards(x, 53.0f, 2.0f));
        zolt.Pass(2);
        door = zolt.Find(FileDoorOf(plan), 4);
        if (door.Found())
            break;
    }
    ASSERT_TRUE(door.Found()) << "no door of plan.txt in sight";
    Keep(zolt, "10-file-door");
    zolt.DoubleClick(door);
    zolt.Pass(5);
    Keep(zolt, "11-open-request");
    const ScreenPoint yes = zolt.DialogButton(CMDDATA_YES);
    ASSERT_TRUE(yes.Found()) << "no question before opening";
    EXPECT_TRUE(zolt.Host().launches.empty());
    zolt.Click(yes);
    // The pressed button shows itself pressed for a moment before it answers.
    zolt.PassUntil([&] { return !zolt.Host().launches.empty(); }, 100);
    ASSERT_EQ(zolt.Host().launches.size(), 1u);
    EXPECT_EQ(zolt.Host().launches[0].file, "plan.txt");
    EXPECT_EQ(zolt.Host().launches[0].folder, "E:\\Projects");
}

TEST_F(BuildingWalk, WalkingIntoTheFoyersExitAsksBeforeLeavingAndYesClosesTheProgram)
{
    RunningBrowser zolt(Drives());
    ASSERT_TRUE(zolt.Started());
    zoltMain& main = zolt.Main();
    main.overlayState.skillModeDialogPending = false;
    zolt.Pass(10);

    // Into the exit at the foyer's far end: the question comes, once however long the user stays.
    ASSERT_TRUE(zolt.WalkTo(29.0f, 6.25f));
    for (int i = 0; i < 40 && !zolt.DialogButton(CMDDATA_NO).Found(); ++i) {
        zolt.SteerTowards(31.5f, 6.25f, 0.1f);
        zolt.Pass();
    }
    zolt.Host().held.clear();
    const ScreenPoint no = zolt.DialogButton(CMDDATA_NO);
    ASSERT_TRUE(no.Found()) << "walking into the exit asks nothing";
    zolt.Pass(5);
    Keep(zolt, "12-foyer-exit");
    EXPECT_TRUE(main.overlayState.exitDialogShown);

    // No: the user stays, and steps back into the foyer.
    zolt.Click(no);
    zolt.PassUntil([&] { return !main.overlayState.exitDialogShown; }, 100);
    EXPECT_FALSE(main.overlayState.exitDialogShown);
    ASSERT_TRUE(zolt.WalkTo(27.0f, 6.0f));
    zolt.Pass(20);
    EXPECT_FALSE(zolt.DialogButton(CMDDATA_NO).Found());
    EXPECT_EQ(zolt.Host().closeRequests, 0);

    // Back into the exit, and Yes: the program is asked to close.
    for (int i = 0; i < 200 && !zolt.DialogButton(CMDDATA_YES).Found(); ++i) {
        zolt.SteerTowards(31.5f, 6.25f, 0.1f);
        zolt.Pass();
    }
    zolt.Host().held.clear();
    const ScreenPoint yes = zolt.DialogButton(CMDDATA_YES);
    ASSERT_TRUE(yes.Found());
    zolt.Click(yes);
    ASSERT_TRUE(zolt.PassUntil([&] { return zolt.Host().closeRequests > 0; }, 200));
    EXPECT_EQ(zolt.Host().closeRequests, 1);
}

} // namespace
