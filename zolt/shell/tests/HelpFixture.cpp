/*
 * Prepares the help-overlay tests on generated artwork. SetUp skips unless that folder was built,
 * moves into it, creates the mini font, and puts the fake DirectDraw into 640 by 480 16-bit mode.
 * It then loads three sprite sheets and one background from the "Artwork" store into the fixture's
 * lists. TearDown frees the sprites, restores the display mode and font, and returns to the saved
 * folder only if SetUp changed it.
 */
#include "HelpFixture.h"

#include "zolt/world/Resourcer.h"

#include "rtzy/ZyDataStore.h"

#include "rtzy/rtzyDirectDraw4.h"

#include <cstdint>

namespace zolt::test {
namespace {

#ifdef ARTGEN_OUTPUT
const std::filesystem::path kHelpArt = ARTGEN_OUTPUT;
#else
// Left empty when ARTGEN_OUTPUT is not defined; SetUp then skips.
const std::filesystem::path kHelpArt;
#endif

}

void HelpTest::SetUp()
{
    ShellTest::SetUp();
    const std::filesystem::path folder = kHelpArt / "Zolt";
    // The empty check comes first, because an empty base would make the folder a relative path.
    if (kHelpArt.empty() || !std::filesystem::exists(folder / "Artwork.zybf"))
        GTEST_SKIP() << "the generated artwork is not built";
    // Saved only after the skip, so TearDown finds it empty and leaves the current folder alone
    // when the test skipped.
    m_previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    TheResourcer().fontMini.CreatePointFont(70, "Arial");
    // The program's display mode, so that every sheet and picture takes its format.
    const HWND window = reinterpret_cast<HWND>(std::uintptr_t(0x1000));
    ASSERT_TRUE(m_directDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
    ASSERT_TRUE(m_directDraw->SetDisplayMode(640, 480, 16, 0, 0));

    ZyDataStore store;
    // Opens the store in the current folder, which is why the folder change must come first.
    ASSERT_EQ(store.Open("Artwork", true), 1);
    struct Sheet {
        const char* name;
        int frames;
        DWORD key;
    };
    // Each entry gives a sheet name, its frame count and a colour key, passed as given to
    // CreateFromBMP.
    for (const Sheet& sheet : { Sheet { "walk_lcd.bmp", 1, 0 }, Sheet { "walk_buttons.bmp", 6, 0xFF0000 },
             Sheet { "TutorialButtons.bmp", 6, 0 } }) {
        // Held in unique_ptr until AddTail, so a failed ASSERT does not leak the sprite. release()
        // then hands ownership to the list, which TearDown empties.
        auto sprite = std::make_unique<rtzySprite>();
        ASSERT_TRUE(sprite->CreateFromBMP(*m_directDraw, store, sheet.name, sheet.frames, sheet.key, false));
        m_sprites.AddTail(sprite.release());
    }
    auto background = std::make_unique<zoltDIB>();
    ASSERT_TRUE(background->LoadFromDataStore(store, "mouse_bkgnd.png"));
    m_dibs.AddTail(background.release());
    store.Close();
}

void HelpTest::TearDown()
{
    m_sprites.DeleteAll();
    // A skipped SetUp may never have created m_directDraw, so the restore is guarded.
    if (m_directDraw)
        m_directDraw->RestoreDisplayMode();
    TheResourcer().fontMini.DeleteObject();
    // Empty when SetUp skipped before changing folder.
    if (!m_previousFolder.empty())
        std::filesystem::current_path(m_previousFolder);
    ShellTest::TearDown();
}

std::unique_ptr<rtzyDirectDrawSurface4> HelpTest::MakeScreen()
{
    // DDSURFACEDESC2 must carry its own size in dwSize. No pixel format is set, so the surface
    // takes the display's format.
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 640;
    desc.dwHeight = 480;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    return m_directDraw->CreateSurface(desc);
}

void HelpTest::Backdrop(rtzyDirectDrawSurface4& screen)
{
    // One colour down to y 300 and another below it, standing for the wall and the carpet.
    screen.FillRect(0xC8B48C, 0, 0, 640, 300);
    screen.FillRect(0x6E2832, 0, 300, 640, 480);
}

void HelpTest::Keep(rtzyDirectDrawSurface4& screen, const std::string& name)
{
    // Writes the PNG into the picture folder under the given file name. A failed save fails the
    // test without stopping it.
    EXPECT_TRUE(SavePng(screen, (std::filesystem::path(PictureFolder()) / name).string()));
}

}
