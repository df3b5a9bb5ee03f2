// The panel drawn as a person sees it, on every page, from the generated artwork when it is
// built (else from the synthetic sheets). SHELL_PICTURES=<folder> keeps the pictures.

#include "PanelFixture.h"

#include "zolt/shell/ControlPanelTables.h"

#include "rtzy/ZyDataStore.h"

#include <filesystem>

namespace zolt::test {
namespace {

#ifdef ARTGEN_OUTPUT
const std::filesystem::path kPanelArt = ARTGEN_OUTPUT;
#else
const std::filesystem::path kPanelArt;
#endif

class PanelPicture : public PanelTest {
protected:
    // The panel's sheets from the artwork store with the keys they were made with; false when
    // the artwork is not built.
    bool LoadArt()
    {
        if (kPanelArt.empty() || !std::filesystem::exists(kPanelArt / "Zolt" / "Artwork.zybf"))
            return false;
        ZyDataStore store;
        if (store.Open((kPanelArt / "Zolt" / "Artwork").string(), true) != 1)
            return false;
        struct Sheet {
            const char* name;
            int frames;
            DWORD key;
        };
        static constexpr Sheet kSheets[] { { "lcd_slide.bmp", 8, 0xFF0000 }, { "panel_interior_cover.bmp", 8, 0xFF0000 },
            { "flip-up.bmp", 8, 0xFF0000 }, { "panel_exterior_cover.bmp", 8, 0xFF0000 }, { "Panels.bmp", 2, 0xFF0000 },
            { "Carousel.bmp", 8, 0xFF0000 }, { "labels_menu.bmp", 10, 0 }, { "labels_menu_inv.bmp", 10, 0 },
            { "Buttons.bmp", 18, 0x0000FF }, { "labels_button.bmp", 46, 0 }, { "panpick.bmp", 1, 0 } };
        for (const Sheet& sheet : kSheets) {
            auto sprite = std::make_unique<rtzySprite>();
            if (!sprite->CreateFromBMP(*m_directDraw, store, sheet.name, sheet.frames, sheet.key, false))
                return false;
            m_sprites.AddTail(sprite.release());
        }
        store.Close();
        return true;
    }

    bool Make()
    {
        m_generated = LoadArt();
        if (m_generated)
            return m_panel.Create(&m_owner, nullptr, {}, m_sounds) == 1;
        m_sprites.DeleteAll();
        return MakePanel();
    }

    void Backdrop(rtzyDirectDrawSurface4& screen)
    {
        screen.FillRect(0xC8B48C, 0, 0, 640, 300);
        screen.FillRect(0x6E2832, 0, 300, 640, 480);
    }

    bool m_generated = false;
};

TEST_F(PanelPicture, EveryPage)
{
    ASSERT_TRUE(Make());
    auto screen = MakeSurface(640, 480);
    constexpr int kCellW = 330;
    constexpr int kCellH = 230;
    auto sheet = MakeSurface(kCellW * 6, kCellH * 3);
    sheet->Fill(0xFFFFFF, nullptr);
    int cell = 0;
    for (const auto& page : zolt::panel::Pages()) {
        m_panel.display.flipPageShown = page.nextId == -1;
        m_panel.SetCurrentPage(page.id);
        if (page.lcdPage)
            m_panel.art.lcd->m_currentFrame = m_panel.art.lcd->GetFrameCount() - 1;
        else
            m_panel.art.lcd->m_currentFrame = -1;
        m_panel.SetLcdText("Page " + std::to_string(page.id) + " of the panel: /nthe words wrap at the edge of the strip ");
        Backdrop(*screen);
        m_panel.Draw(screen.get(), 0, 0);
        RECT source { 0, 480 - kCellH, kCellW, 480 };
        RECT destination { (cell % 6) * kCellW, (cell / 6) * kCellH, (cell % 6 + 1) * kCellW, (cell / 6 + 1) * kCellH };
        ASSERT_TRUE(sheet->Blt(&destination, *screen, &source, DDBLT_WAIT, nullptr));
        ++cell;
    }
    // The body is drawn where it belongs and the key colour never shows.
    EXPECT_NE(ColourAt(*screen, m_panel.x + 118, m_panel.y + 44), 0x6E2832u);
    for (int y = m_panel.y - 100; y < 480; y += 3)
        for (int x = 0; x < 330; x += 3)
            EXPECT_NE(ColourAt(*screen, x, y), 0xFF0000u) << x << "," << y;
    EXPECT_TRUE(SavePng(*sheet, PictureFolder() + "/panel-pages.png"));
}

// A face flipped up by its button shows its flip page's buttons with nothing over them, and the
// raised lid behind the words of the LCD strip; flipped down and up again it looks the same.
TEST_F(PanelPicture, AFlippedUpFaceShowsItsButtonsAndTheScreenBehindItsWords)
{
    ASSERT_TRUE(Make());
    if (!m_generated)
        GTEST_SKIP() << "the generated artwork is not built";
    auto screen = MakeSurface(640, 480);
    auto bare = MakeSurface(640, 480);
    auto film = MakeSurface(330 * 10, 230);
    int shot = 0;
    // Pixels of the current page's buttons that differ from the body with only the buttons drawn
    // on it (something covers them), and the panel kept in the film.
    auto coveredButtons = [&] {
        m_panel.SetLcdText("Please click on the door of the file you'd like to rename. ");
        Backdrop(*screen);
        m_panel.Draw(screen.get(), 0, 0);
        Backdrop(*bare);
        m_panel.art.body->SetPosition(m_panel.x, m_panel.y);
        m_panel.art.body->Draw(*bare, true);
        int covered = 0;
        auto* page = m_panel.GetCurrentPage();
        for (POSITION pos = page->buttons.GetHeadPosition(); pos != nullptr;) {
            auto* button = static_cast<zoltControlPanelButton*>(page->buttons.GetNext(pos));
            if (!button->hasSprite)
                continue;
            button->DrawWithLabel(bare.get(), m_panel.x, m_panel.y, m_panel.art.buttonLabels);
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 32; ++x) {
                    const int sx = m_panel.x + button->x + x;
                    const int sy = m_panel.y + button->y + y;
                    covered += ColourAt(*screen, sx, sy) != ColourAt(*bare, sx, sy);
                }
        }
        RECT source { 0, 480 - 230, 330, 480 };
        RECT destination { shot * 330, 0, shot * 330 + 330, 230 };
        film->Blt(&destination, *screen, &source, DDBLT_WAIT, nullptr);
        ++shot;
        return covered;
    };
    // Where the LCD strip writes: the words stand on a screen, not on the view behind the panel.
    auto screenBehindWords = [&] {
        int ground = 0;
        for (int y = m_panel.y - 78; y < m_panel.y - 20; y += 4)
            for (int x = m_panel.x + 10; x < m_panel.x + 160; x += 4)
                ground += ColourAt(*screen, x, y) == 0xC8B48Cu;
        return ground == 0;
    };
    for (const auto& [front, flip] : { std::pair { 3, 4 }, std::pair { 12, 13 } }) {
        m_panel.SetCurrentPage(front);
        EXPECT_EQ(coveredButtons(), 0) << front;
        for (int round = 0; round < 2; ++round) {
            Press(zolt::panel::kCmdFlipUp);
            RunToIdle(5);
            ASSERT_EQ(m_panel.CurrentPageId(), flip);
            EXPECT_EQ(coveredButtons(), 0) << flip << " round " << round;
            EXPECT_TRUE(screenBehindWords()) << flip << " round " << round;
            Press(zolt::panel::kCmdFlipDown);
            RunToIdle(5);
            ASSERT_EQ(m_panel.CurrentPageId(), front);
            EXPECT_FALSE(m_panel.lcdStrip.Shown()) << "the words of the flip page stay without their screen";
            EXPECT_EQ(coveredButtons(), 0) << front << " round " << round;
        }
    }
    EXPECT_TRUE(SavePng(*film, PictureFolder() + "/panel-flips.png"));
}

// The panel's longest instructions stand wholly on the raised lid's glass, above the body.
TEST_F(PanelPicture, TheLongestInstructionsFitOnTheLid)
{
    ASSERT_TRUE(Make());
    if (!m_generated)
        GTEST_SKIP() << "the generated artwork is not built";
    m_panel.SetCurrentPage(12);
    Press(zolt::panel::kCmdFlipUp);
    RunToIdle(5);
    ASSERT_TRUE(m_panel.display.flipPageShown);
    auto screen = MakeSurface(640, 480);
    auto film = MakeSurface(330 * 4, 230);
    int shot = 0;
    for (const char* text : { "Please go to the lobby of the floor you'd like to rename, and click on the doors leading to "
                              "the drive corridor. Press 'ESC' to cancel. ",
             "Please click a room, branch or floor to see it's properties. <Press the ESC (escape) button on keyboard "
             "to cancel> ",
             "The Windows Calculator. To return to Quib, click the 'x' in the top right corner, then push the 'quib' "
             "button in the helper box. ",
             "Please click on the doors at the start of the corridor you'd like to rename. Push 'ESC' on your keyboard "
             "to cancel. " }) {
        m_panel.SetLcdText(text);
        Backdrop(*screen);
        m_panel.Draw(screen.get(), 0, 0);
        int below = 0;
        for (int y = m_panel.y - 6; y < m_panel.y + 12; ++y)
            for (int x = m_panel.x; x < m_panel.x + 170; ++x)
                below += ColourAt(*screen, x, y) == 0xFFFFFFu;
        EXPECT_EQ(below, 0) << text;
        RECT source { 0, 480 - 230, 330, 480 };
        RECT destination { shot * 330, 0, shot * 330 + 330, 230 };
        film->Blt(&destination, *screen, &source, DDBLT_WAIT, nullptr);
        ++shot;
    }
    EXPECT_TRUE(SavePng(*film, PictureFolder() + "/panel-lcd-words.png"));
}

TEST_F(PanelPicture, PickerOutAndASpin)
{
    ASSERT_TRUE(Make());
    auto screen = MakeSurface(640, 480);
    m_panel.OnMouseMove(m_panel.x + 100, m_panel.y + 40);
    for (int i = 0; i < 30; ++i)
        Tick();
    ASSERT_TRUE(m_panel.IsPickerOut());
    Backdrop(*screen);
    m_panel.Draw(screen.get(), 0, 0);
    EXPECT_TRUE(SavePng(*screen, PictureFolder() + "/panel-picker.png"));
    if (m_generated) {
        // The current face's title heads the drum; its box shows whole beside the panel's rim,
        // its first column included.
        const zoltControlPanelPicker& picker = *m_panel.Picker();
        const int left = m_panel.x + picker.x + zoltControlPanelPicker::kLabelX;
        const int top = m_panel.y + picker.y + zoltControlPanelPicker::kWindowTop + 1;
        EXPECT_EQ(ColourAt(*screen, left, top), ColourAt(*screen, left + 1, top));
    }
    // Half way through a spin: the cover closes, the carousel turns.
    Press(zolt::panel::kCmdSpin);
    auto film = MakeSurface(640 * 4, 240);
    for (int frame = 0; frame < 4; ++frame) {
        for (int i = 0; i < 6; ++i)
            Tick();
        Backdrop(*screen);
        m_panel.Draw(screen.get(), 0, 0);
        RECT source { 0, 240, 640, 480 };
        RECT destination { frame * 640, 0, frame * 640 + 640, 240 };
        film->Blt(&destination, *screen, &source, DDBLT_WAIT, nullptr);
    }
    EXPECT_TRUE(SavePng(*film, PictureFolder() + "/panel-spin.png"));
}

}
}
