// Copy and cut with the clip camera and paste from the film strip in the running program, headless,
// as a user does it: the panel's copy command brings down the camera and the strip, a click on the
// lens photographs what it looks at, the camera's off button puts both away, the paste command
// brings the strip back, a click on a clip and one into the corridor ask the question, and Yes
// pastes into the corridor's folder. A refused paste of a cut clip keeps the clip. Pictures of the
// camera and the strip in the program are kept (pictures/ beside the test, or TARVIK_KEEP_PICTURES).

#include "zolt/app/testing/RunningBrowser.h"

#include "zolt/building/ClipCamera.h"
#include "zolt/building/CorridorSegment.h"
#include "zolt/building/FilmClip.h"
#include "zolt/building/FilmControl.h"
#include "zolt/common/CmdMsg.h"
#include "zolt/shell/ControlPanel.h"
#include "zolt/shell/Cursor.h"
#include "zolt/shell/ControlPanelTables.h"
#include "zolt/shell/Dialog.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/LibraryServices.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/SpriteButton.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/host/HostServices.h"
#include "fslib/tree/FileElement.h"

#include "platform/display/VirtualKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace zolt::apptest;

LONG KeyOf(const char* path)
{
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    CFileElement* element = nullptr;
    if (root == nullptr || root->FindPath(path, element) != 0 || element == nullptr)
        return -1;
    return element->GetKey();
}

// The middle of a button's picture.
ScreenPoint Middle(zoltSpriteButton& button, int originX, int originY)
{
    long sumX = 0;
    long sumY = 0;
    long count = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (button.HitTest(x, y, originX, originY)) {
                sumX += x;
                sumY += y;
                ++count;
            }
    if (count == 0)
        return {};
    return { int(sumX / count), int(sumY / count) };
}

ScreenPoint DialogButton(zoltDialog& dialog, int data)
{
    for (POSITION position = dialog.Children().GetHeadPosition(); position;)
        if (auto* button = dynamic_cast<zoltSpriteButton*>(dialog.Children().GetNext(position)))
            if (button->data == data)
                return Middle(*button, dialog.X(), dialog.Y());
    return {};
}

class FilmInTheProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(zolt.Started());
        zolt.Main().overlayState.skillModeDialogPending = false;
        panel = zolt.Main().controlPanel;
        ASSERT_NE(panel, nullptr);
        film = dynamic_cast<zoltFilmControl*>(panel->FilmControl());
        camera = dynamic_cast<zoltClipCamera*>(panel->ClipCamera());
        ASSERT_NE(film, nullptr);
        ASSERT_NE(camera, nullptr);
        ASSERT_EQ(camera->film, film);
    }

    // Into the corridor of the folder; true once the user stands in it.
    bool Teleport(const char* folder)
    {
        zolt.Main().MessagePump(CMDMSG_TELEPORT, 203, MsgObject::Key(KeyOf(folder)));
        zolt.Pass(20);
        return zolt.Main().building.browser != nullptr && zolt.Main().building.browser->GetCurrentCorridor() != nullptr;
    }

    void Command(int command)
    {
        panel->MessagePump(CMDMSG_PANEL_COMMAND, command, nullptr);
        ASSERT_TRUE(zolt.PassUntil([&] { return film->x == 0 && film->slideVelocity == 0; }, 400));
    }

    // A picture of whatever the lens shows now.
    void Photograph(LONG key)
    {
        ASSERT_TRUE(zolt.PassUntil([&] { return camera->velocity == 0 && camera->y > 0; }, 400));
        camera->lensPick = [this, key](int, int) {
            camera->photographed = key;
            return key != -1;
        };
        const POINT lens = camera->LensCentre();
        zolt.Click({ lens.x, lens.y });
        ASSERT_TRUE(zolt.PassUntil([&] { return camera->state == 0 && !film->IsScrolling(); }, 400));
        camera->lensPick = {};
    }

    void CameraOff()
    {
        zolt.Click(Middle(*camera->offButton, camera->x, camera->y));
        ASSERT_TRUE(zolt.PassUntil([&] { return !camera->visible && film->slideVelocity == 0; }, 400));
    }

    // The newest clip chosen, a click into the corridor and the answer to the question.
    void Paste(int answer)
    {
        zolt.Click({ film->x + film->scrollOffset + 40, film->y + 40 });
        ASSERT_TRUE(film->aiming);
        // The mascot takes the clip first; then the pointer follows the mouse again.
        zoltCursor& pointer = *zolt.Main().pointer;
        ASSERT_TRUE(zolt.PassUntil([&] { return !pointer.IsScriptRunning() && !pointer.IsLocked(); }, 400));
        zolt.Click({ 320, 130 });
        ASSERT_NE(film->dialog, nullptr) << pointer.GetHotSpot().x << "," << pointer.GetHotSpot().y;
        zolt.Pass();
        const ScreenPoint button = DialogButton(*film->dialog, answer);
        ASSERT_TRUE(button.Found());
        zolt.Click(button);
        zolt.Pass(5);
    }

    RunningBrowser zolt { { { 'D', "HOME", { "diary.txt", "Letters/to-anna.txt", "Work/plan.txt" } } } };
    zoltControlPanel* panel = nullptr;
    zoltFilmControl* film = nullptr;
    zoltClipCamera* camera = nullptr;
};

TEST_F(FilmInTheProgram, ACopiedFileIsPastedIntoTheCorridorAndItsClipStays)
{
    ASSERT_TRUE(Teleport("D:\\Letters"));
    Command(zolt::panel::kCmdCopy);
    Photograph(KeyOf("D:\\diary.txt"));
    ASSERT_EQ(film->CopyClips().size(), 1U);
    const auto pictures = PictureFolder(FILM_PICTURES_DIR);
    ASSERT_TRUE(zolt.WriteFrame(pictures / "film-camera-in-corridor.png"));
    EXPECT_GT(zolt.LitPixels(camera->x + 20, camera->y + 20, camera->x + 60, camera->y + 60), 1000);

    // Nothing under the lens: the notice says so and no clip is added; it is closed with OK.
    Photograph(-1);
    EXPECT_EQ(film->CopyClips().size(), 1U);
    zoltDialog* notice = nullptr;
    for (POSITION position = camera->children.GetHeadPosition(); position;)
        if (auto* dialog = dynamic_cast<zoltDialog*>(camera->children.GetNext(position)))
            notice = dialog;
    ASSERT_NE(notice, nullptr);
    zolt.Pass();
    ASSERT_TRUE(zolt.WriteFrame(pictures / "film-nothing-photographed.png"));
    // The notice lies over the OFF button: a click there is the notice's, and the camera stays.
    zolt.Click(Middle(*camera->offButton, camera->x, camera->y));
    zolt.Pass(20);
    EXPECT_TRUE(camera->visible);
    EXPECT_EQ(camera->velocity, 0);
    EXPECT_FALSE(notice->pendingDelete);
    zolt.Click(DialogButton(*notice, CMDDATA_OK));
    zolt.Pass();
    CameraOff();

    Command(zolt::panel::kCmdPaste);
    ASSERT_TRUE(zolt.WriteFrame(pictures / "film-paste-mode.png"));
    Paste(CMDDATA_YES);
    ASSERT_TRUE(zolt.PassUntil([&] { return std::filesystem::exists(zolt.DriveRoot('D') / "Letters" / "diary.txt"); },
        100));
    EXPECT_TRUE(std::filesystem::exists(zolt.DriveRoot('D') / "diary.txt"));
    EXPECT_EQ(film->CopyClips().size(), 1U);
    EXPECT_FALSE(film->CopyClips()[0]->selected);
}

TEST_F(FilmInTheProgram, ACutClipLeavesTheStripOnlyWhenItsFileMoved)
{
    ASSERT_TRUE(Teleport("D:\\Work"));
    Command(zolt::panel::kCmdCut);
    Photograph(KeyOf("D:\\Work\\plan.txt"));
    ASSERT_EQ(film->CutClips().size(), 1U);
    CameraOff();

    // Pasted where it lies already: the panel refuses (a file of that name is there), the clip stays.
    Command(zolt::panel::kCmdPaste);
    film->MessagePump(CMDMSG_FILM_BUTTON, CMDDATA_FILM_CUTTAB, nullptr);
    zolt.Pass();
    Paste(CMDDATA_YES);
    EXPECT_TRUE(std::filesystem::exists(zolt.DriveRoot('D') / "Work" / "plan.txt"));
    EXPECT_EQ(film->CutClips().size(), 1U);

    // In another corridor the move is made and the clip goes.
    panel->MessagePump(CMDMSG_FILM, CMDDATA_FILM_CLOSE, film);
    zolt.Pass(40);
    ASSERT_TRUE(Teleport("D:\\Letters"));
    Command(zolt::panel::kCmdPaste);
    film->MessagePump(CMDMSG_FILM_BUTTON, CMDDATA_FILM_CUTTAB, nullptr);
    zolt.Pass();
    Paste(CMDDATA_YES);
    ASSERT_TRUE(zolt.PassUntil([&] { return std::filesystem::exists(zolt.DriveRoot('D') / "Letters" / "plan.txt"); },
        100));
    EXPECT_FALSE(std::filesystem::exists(zolt.DriveRoot('D') / "Work" / "plan.txt"));
    EXPECT_TRUE(film->CutClips().empty());
}

// A paste into the running browser's own folder: refused with the reason before anything else is
// said (the folder is a protected one too), the clip kept, and the folder left as it was.
TEST_F(FilmInTheProgram, APasteIntoTheRunningBrowsersOwnFolderIsRefusedWithTheReason)
{
    const std::filesystem::path folder = zolt.Folder() / "C" / "Program Files" / "Tarvik" / "Zolt";
    auto names = [&folder] {
        std::vector<std::string> listed;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            listed.push_back(entry.path().filename().string());
        std::sort(listed.begin(), listed.end());
        return listed;
    };
    const std::vector<std::string> before = names();
    // The browser's own answers to the library, as the program installs them at its start.
    zoltLibraryHost host;
    fslib::ScopedLibraryHost installed(host);
    ASSERT_TRUE(Teleport("D:\\Letters"));
    Command(zolt::panel::kCmdCopy);
    Photograph(KeyOf("D:\\diary.txt"));
    CameraOff();
    ASSERT_TRUE(Teleport("C:\\Program Files\\Tarvik\\Zolt"));
    Command(zolt::panel::kCmdPaste);
    Paste(CMDDATA_YES);
    zolt.Pass(5);
    const zoltDialog* notice = nullptr;
    for (POSITION position = panel->controls.GetHeadPosition(); position;)
        if (auto* dialog = dynamic_cast<zoltDialog*>(panel->controls.GetNext(position)))
            notice = dialog;
    ASSERT_NE(notice, nullptr) << "no notice";
    EXPECT_EQ(notice->Line(0), std::optional<std::string>("Sorry! Quib can't paste"));
    EXPECT_EQ(notice->Line(1), std::optional<std::string>("diary.txt"));
    EXPECT_EQ(notice->Line(2), std::optional<std::string>("The suite's running programs"));
    EXPECT_EQ(notice->Line(3), std::optional<std::string>("need that folder as it is."));
    EXPECT_EQ(names(), before);
    EXPECT_EQ(film->CopyClips().size(), 1U);
}

// The camera is aimed by the view: the user turns until a door shows in the middle of the lens,
// sees it there through the shutter's clear middle, and a click on the lens takes that door.
TEST_F(FilmInTheProgram, TheViewShowsThroughTheLensAndASnapTakesTheDoorLinedUpThere)
{
    const LONG anna = KeyOf("D:\\Letters\\to-anna.txt");
    ASSERT_TRUE(Teleport("D:\\Letters"));
    Command(zolt::panel::kCmdCopy);
    ASSERT_TRUE(zolt.PassUntil([&] { return camera->velocity == 0 && camera->y > 0; }, 400));
    const POINT lens = camera->LensCentre();

    // Walking down the corridor a metre at a time and looking round, as a user looks for the
    // door, until the lens' middle lies on the door of to-anna.txt.
    const D3DVECTOR start = zolt.Position();
    bool lined = false;
    for (int metre = 1; metre < 12 && !lined; ++metre) {
        ASSERT_TRUE(zolt.WalkTo(start.x, start.z + float(metre), 0.3f, 300));
        for (int step = 0; step < 130 && !lined; ++step) {
            zolt.Host().held = { int(VK_LEFT) };
            zolt.Pass();
            zolt.Host().held.clear();
            zolt.Pass();
            camera->photographed = -1;
            lined = camera->PickAtLens(lens.x, lens.y) && camera->photographed == anna;
        }
    }
    ASSERT_TRUE(lined) << "no turn brings the door under the lens";
    zolt.Pass(2);
    ASSERT_TRUE(zolt.WriteFrame(PictureFolder(FILM_PICTURES_DIR) / "film-lens-on-a-door.png"));

    // Round the lens' middle (its cross-hairs aside) the frame shows what the view shows there.
    std::vector<std::uint32_t> through;
    std::vector<std::pair<int, int>> points;
    for (int dy = -18; dy <= 18; dy += 3)
        for (int dx = -18; dx <= 18; dx += 3)
            if (dx * dx + dy * dy <= 18 * 18 && std::abs(dx) > 2 && std::abs(dy) > 2)
                points.push_back({ lens.x + dx, lens.y + dy });
    for (const auto& [x, y] : points)
        through.push_back(zolt.PixelAt(x, y));
    camera->visible = false;
    zolt.Pass();
    int same = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        same += zolt.PixelAt(points[i].first, points[i].second) == through[i];
    camera->visible = true;
    EXPECT_GE(same * 10, int(points.size()) * 9) << same << " of " << points.size() << " show the view";

    zolt.Click({ lens.x, lens.y });
    ASSERT_TRUE(zolt.PassUntil([&] { return camera->state == 0 && !film->IsScrolling(); }, 400));
    ASSERT_EQ(film->CopyClips().size(), 1U);
    EXPECT_STREQ(film->CopyClips()[0]->Label().c_str(), "to-anna.txt");
}

// What the lens sees through the viewport: a file door of the corridor as the building made it,
// named by its model and standing in its segment, gives the file behind it.
TEST_F(FilmInTheProgram, TheLensFindsTheFileBehindADoorOfTheCorridor)
{
    const LONG anna = KeyOf("D:\\Letters\\to-anna.txt");
    ASSERT_TRUE(Teleport("D:\\Letters"));
    const ScreenPoint door = zolt.Find([anna](rtzyPropElement* element, zoltProp*) {
        auto* part = dynamic_cast<zoltPropElement*>(element);
        if (part == nullptr || part->value != kSegmentElementValue)
            return false;
        auto* segment = dynamic_cast<zoltFileSegment*>(reinterpret_cast<zoltCorridorSegment*>(part->link));
        return segment != nullptr && part->kind >= kPickFileDoor1 && part->kind <= kPickFileDoor1 + 3
            && segment->keys[std::size_t(part->kind - kPickFileDoor1)] == anna;
    });
    ASSERT_TRUE(door.Found());
    camera->photographed = -1;
    EXPECT_TRUE(camera->PickAtLens(door.x, door.y));
    EXPECT_EQ(camera->photographed, anna);
    // The ceiling above is no door.
    camera->photographed = -1;
    EXPECT_FALSE(camera->PickAtLens(320, 125));
    EXPECT_EQ(camera->photographed, -1);
}

} // namespace
