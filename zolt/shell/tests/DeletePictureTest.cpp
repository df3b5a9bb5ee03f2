// The delete sequence's mascot drawn from the generated artwork by the sprite player, at four
// moments a person would notice: the walker aiming, the blast, the tarpaulin coming down with
// the workman pulling, and the drilling while it goes up. SHELL_PICTURES=<folder> keeps them.

#include "PanelFixture.h"
#include "TemporaryDrive.h"

#include "zolt/shell/ControlPanelTables.h"
#include "zolt/shell/Cursor.h"
#include "zolt/shell/Dialog.h"
#include "zolt/shell/DialogKinds.h"
#include "zolt/shell/Places.h"

#include "zolt/world/Prop.h"
#include "zolt/world/ResourceNames.h"
#include "zolt/world/SpritePlayer.h"

#include "fslib/types/FileFilter.h"

#include "rtzy/ZyDataStore.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace zolt::test {
namespace {

#ifdef ARTGEN_OUTPUT
// Built with the artwork generator's output folder, the mascot stores are read from there.
const std::filesystem::path kMascotArt = ARTGEN_OUTPUT;
#else
// With no output folder the path stays empty, so LoadMascot returns false and both tests skip.
const std::filesystem::path kMascotArt;
#endif

// Owner for the picked prop: GetFileDoorKey ignores its argument and returns key, which starts at
// -1 and is set from the temporary drive's file before the pick.
class MascotDoor : public CObject, public zoltFileDoorsOwner {
public:
    LONG GetFileDoorKey(int) const override { return key; }
    LONG key = -1;
};

// Loads the mascot sheets into m_sprites and moves the sprite player and the panel forward on one
// shared clock, so the pictures and the panel's states stay in step.
class DeletePicture : public PanelTest {
protected:
    // The sprite player's sheets from the stores, with the frames and keys the resources use.
    bool LoadMascot()
    {
        // Either a missing folder or a missing Artwork1 store makes the caller skip rather than
        // fail.
        if (kMascotArt.empty() || !std::filesystem::exists(kMascotArt / "Zolt" / "Artwork1.zybf"))
            return false;
        // Each store name is paired with the sheet list for that store, and both stores are read
        // in turn.
        for (const auto& [storeName, specs] : { std::pair { "Artwork", zolt::ArtworkSprites() },
                 std::pair { "Artwork1", zolt::Artwork1Sprites() } }) {
            ZyDataStore store;
            // Only a return of 1 counts as opened; any other value abandons the whole load.
            if (store.Open((kMascotArt / "Zolt" / storeName).string(), true) != 1)
                return false;
            for (const SpriteSheetName& spec : specs) {
                const auto& names = zoltSpritePlayer::kSheetNames;
                // Sheets that the player does not name in kSheetNames are passed over, so only its
                // own sheets get built.
                if (std::find(names.begin(), names.end(), std::string_view(spec.name)) == names.end())
                    continue;
                auto sprite = std::make_unique<rtzySprite>();
                if (!sprite->CreateFromBMP(*m_directDraw, store, spec.name, spec.frames, spec.colourKey, false))
                    return false;
                // The list takes the sprite only once it has been built; on failure the unique_ptr
                // frees it.
                m_sprites.AddTail(sprite.release());
            }
        }
        // The player's own frame loading decides the result, after every sheet is in the list.
        return m_player.LoadFrames(m_sprites);
    }
    int Step()
    {
        // Each step is 25 ms; the player ticks before the panel, and the panel's Tick result is
        // returned.
        m_clock.Advance(25);
        m_player.Tick();
        return Tick();
    }
    bool RunUntil(const std::function<bool()>& done, int limit = 3000)
    {
        // The limit of 3000 steps is 75 s of clock time; returning done() afterwards gives false
        // on a timeout, so the caller's ASSERT fails instead of looping.
        for (int pass = 0; pass < limit && !done(); ++pass)
            Step();
        return done();
    }
    // The corridor behind, the mascot over it.
    void Keep(const char* name)
    {
        // The top 300 rows take one colour and the rest the other, so BackdropShowing can count
        // whatever the mascot leaves uncovered.
        m_screen->FillRect(0xC8B48C, 0, 0, 640, 300);
        m_screen->FillRect(0x2A3A8C, 0, 300, 640, 480);
        m_player.Draw(m_screen.get());
        EXPECT_TRUE(SavePng(*m_screen, PictureFolder() + "/" + name));
    }
    // Pixels of the backdrop's two colours left showing.
    int BackdropShowing() const
    {
        int showing = 0;
        // Samples every 8th pixel each way: 80 by 60 gives 4800 points, the same grid that `all`
        // counts.
        for (int y = 0; y < 480; y += 8)
            for (int x = 0; x < 640; x += 8) {
                const std::uint32_t colour = ColourAt(*m_screen, x, y);
                showing += colour == 0xC8B48C || colour == 0x2A3A8C;
            }
        return showing;
    }

    zoltSpritePlayer m_player;
    zoltCursor m_pointer;
    std::unique_ptr<rtzyDirectDrawSurface4> m_screen = MakeSurface(640, 480);
};

TEST_F(DeletePicture, TheMascotAsTheUserSeesIt)
{
    if (!LoadMascot())
        GTEST_SKIP() << "built without the artwork generator";
    ASSERT_TRUE(MakePanel());
    AddDialogArt();
    TemporaryDrive drive(m_temp.Path());
    drive.MakeFile("Work\\a.txt", 3);
    drive.Root().GetFilter()->SetAcceptAll(1);
    m_player.SetScreenSize(640, 480);
    m_panel.hooks.spritePlayer = &m_player;
    m_panel.cursor = &m_pointer;
    // Escape never reads as pressed, so nothing cuts the sequence short.
    m_panel.hooks.escapePressed = [] { return false; };
    // The pointer stands where the blast is later checked, at (420, 220).
    m_pointer.SetPosition(420, 220);
    // 4800 sample points, matching BackdropShowing's grid.
    const int all = (640 / 8) * (480 / 8);

    m_panel.MessagePump(CMDMSG_PANEL_COMMAND, zolt::panel::kCmdDelete, nullptr);
    ASSERT_TRUE(RunUntil([&] { return m_panel.machine.PendingState() == PanelState::DeleteWaitForItem; }));
    Keep("delete-1-aiming.png");
    // More than 4320 of the 4800 samples must still show backdrop.
    EXPECT_GT(BackdropShowing(), all * 9 / 10); // only the walker, in the lower left

    MascotDoor door;
    door.key = drive.Find("C:\\Work\\a.txt")->GetKey();
    zoltProp prop;
    prop.kind = 6;
    prop.owner = &door;
    ASSERT_TRUE(m_panel.OnPickProp(&prop, 0));
    ASSERT_TRUE(RunUntil([&] { return m_panel.machine.PendingState() == PanelState::DeleteAnswer; }));
    zoltDialog* question = nullptr;
    // Keeps the last control that is a dialog of kind 2; the yes answer below goes to that dialog.
    for (POSITION pos = m_panel.controls.GetHeadPosition(); pos != nullptr;)
        if (auto* dialog = dynamic_cast<zoltDialog*>(m_panel.controls.GetNext(pos)); dialog && dialog->Kind() == 2)
            question = dialog;
    ASSERT_NE(question, nullptr);
    m_panel.MessagePump(CMDMSG_DLG_DELETE, CMDDATA_YES, MsgObject(question));
    ASSERT_TRUE(RunUntil([&] { return m_panel.machine.PendingState() == PanelState::DeleteBlastGoes; }));
    // 14 steps, 350 ms of clock time, after the blast state is reached.
    for (int pass = 0; pass < 14; ++pass) // the dust has come up behind the blast
        Step();
    Keep("delete-2-blast.png");
    // Fewer than 4080 samples may show backdrop once the dust is up.
    EXPECT_LT(BackdropShowing(), all * 85 / 100); // the dust around the edges
    EXPECT_NE(ColourAt(*m_screen, 420, 220), 0xC8B48Cu); // the blast where the item was

    // Both conditions must hold, the state and the tarpaulin lower than 240, so the picture
    // catches it part way down.
    ASSERT_TRUE(RunUntil([&] { return m_panel.machine.PendingState() == PanelState::DeleteTarpIsDown && m_player.tarpY > 240; }));
    Keep("delete-3-tarpaulin.png");
    EXPECT_NE(ColourAt(*m_screen, 320, 100), 0xC8B48Cu);
    EXPECT_EQ(ColourAt(*m_screen, 200, 295), 0xC8B48Cu); // not yet down to there
    ASSERT_TRUE(RunUntil([&] { return m_panel.machine.PendingState() == PanelState::DeleteTarpIsUp && m_player.tarpY < 300; }));
    Keep("delete-4-drilling.png");
    // While the tarpaulin goes back up, the file is already gone from the temporary drive.
    EXPECT_FALSE(std::filesystem::exists(m_temp.Path() / "C" / "Work" / "a.txt"));
    ASSERT_TRUE(RunUntil([&] { return m_panel.machine.PendingState() == PanelState::Idle; }));
    Keep("delete-5-done.png");
    // When the panel is idle again, every one of the 4800 samples shows backdrop.
    EXPECT_EQ(BackdropShowing(), all);
}

// The dust's picture is drawn for the smaller picture size; at 800 x 600 it still reaches every
// edge of the screen (it stood in the upper left 640 x 480 only).
TEST_F(DeletePicture, TheDustReachesTheEdgesOfALargerPicture)
{
    if (!LoadMascot())
        GTEST_SKIP() << "built without the artwork generator";
    ASSERT_TRUE(MakePanel());
    AddDialogArt();
    TemporaryDrive drive(m_temp.Path());
    drive.MakeFile("Work\\a.txt", 3);
    drive.Root().GetFilter()->SetAcceptAll(1);
    constexpr int kWidth = 800, kHeight = 600;
    // The fixture's 640 by 480 surface is replaced, and the player is given the same size.
    m_screen = MakeSurface(kWidth, kHeight);
    m_player.SetScreenSize(kWidth, kHeight);
    m_panel.hooks.spritePlayer = &m_player;
    m_panel.cursor = &m_pointer;
    m_panel.hooks.escapePressed = [] { return false; };
    m_pointer.SetPosition(420, 220);

    m_panel.MessagePump(CMDMSG_PANEL_COMMAND, zolt::panel::kCmdDelete, nullptr);
    ASSERT_TRUE(RunUntil([&] { return m_panel.machine.PendingState() == PanelState::DeleteWaitForItem; }));
    MascotDoor door;
    door.key = drive.Find("C:\\Work\\a.txt")->GetKey();
    zoltProp prop;
    prop.kind = 6;
    prop.owner = &door;
    ASSERT_TRUE(m_panel.OnPickProp(&prop, 0));
    ASSERT_TRUE(RunUntil([&] { return m_panel.machine.PendingState() == PanelState::DeleteAnswer; }));
    zoltDialog* question = nullptr;
    for (POSITION pos = m_panel.controls.GetHeadPosition(); pos != nullptr;)
        if (auto* dialog = dynamic_cast<zoltDialog*>(m_panel.controls.GetNext(pos)); dialog && dialog->Kind() == 2)
            question = dialog;
    ASSERT_NE(question, nullptr);
    m_panel.MessagePump(CMDMSG_DLG_DELETE, CMDDATA_YES, MsgObject(question));
    ASSERT_TRUE(RunUntil([&] { return m_panel.machine.PendingState() == PanelState::DeleteBlastGoes; }));
    for (int pass = 0; pass < 14; ++pass)
        Step();
    // A single fill colour here, so any sample of another colour counts as dust.
    m_screen->FillRect(0x2A3A8C, 0, 0, kWidth, kHeight);
    m_player.Draw(m_screen.get());
    if (const char* folder = std::getenv("SHELL_PICTURES"))
        SavePng(*m_screen, std::string(folder) + "/delete-dust-800.png");
    // Dust in the bands beyond 640 x 480: along the right edge and the bottom.
    struct Band {
        const char* name;
        int left, top, right, bottom;
    };
    // Both bands lie outside the 640 by 480 area: columns from 720, and rows from 540.
    const Band bands[] = { { "right edge", 720, 0, kWidth, kHeight }, { "bottom", 0, 540, kWidth, kHeight } };
    for (const Band& band : bands) {
        SCOPED_TRACE(band.name);
        int dust = 0;
        // Every 4th pixel each way: the right band gives 20 by 150 samples and the bottom band 200
        // by 15, 3000 each, of which more than 20 must differ.
        for (int y = band.top; y < band.bottom; y += 4)
            for (int x = band.left; x < band.right; x += 4)
                dust += ColourAt(*m_screen, x, y) != 0x2A3A8Cu;
        EXPECT_GT(dust, 20);
    }
}

}
}
