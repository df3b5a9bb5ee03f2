// The open control panel drawn over a 640 x 480 16-bit frame: body, buttons with their labels,
// title strip, LCD lid and slide, the picker out with its drum, and two lines of LCD text
// (target: under 1 ms a frame). The sheets have the generated artwork's sizes and are filled
// with a pattern that has key-coloured holes, so the keyed blits do real work.
#include "zolt/shell/ControlPanel.h"
#include "zolt/shell/ControlPanelPicker.h"
#include "zolt/shell/ShellServices.h"

#include "zolt/world/Resourcer.h"

#include "zolt/common/DebugLog.h"

#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyLog.h"
#include "rtzy/rtzyPlatform.h"
#include "rtzy/rtzySprite.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PixelFormat.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

// Stands in for the panel's sounds with calls that do nothing, so each frame is timed without any
// sound device.
class Silent final : public zoltPanelSounds {
public:
    void Play(std::string_view, zoltMessageTarget*, int, bool) override { }
    void Stop(std::string_view) override { }
    void Release(MsgObject) override { }
};

// Makes a system-memory offscreen surface in RGB565, the same 16-bit format as the frame, for both
// the sprite sheets and the 640 x 480 target.
std::unique_ptr<rtzyDirectDrawSurface4> Surface(rtzyDirectDraw4& directDraw, int width, int height)
{
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.ddpfPixelFormat = ddraw::FromPixelFormat(gdi::PixelFormat::Rgb565());
    return directDraw.CreateSurface(desc);
}

// A sheet is one surface with its frames stacked vertically. For example, lcd_slide.bmp at 58 x 64
// with 8 frames becomes a 58 x 512 surface.
void AddSheet(rtzyDirectDraw4& directDraw, const char* name, int width, int height, int frames, DWORD key)
{
    auto sheet = Surface(directDraw, width, height * frames);
    sheet->Fill(0x707880, nullptr);
    // Paints key-coloured stripes 4 rows tall every 8 rows across the left third of the width (19
    // of 58 columns). Half the rows in that third are then transparent, so the keyed blits have to
    // skip pixels.
    for (int y = 0; y < height * frames; y += 8)
        sheet->FillRect(key, 0, y, width / 3, y + 4);
    DDCOLORKEY colourKey {};
    // The key is matched to the surface's own pixel value. Low and high are equal, so only that
    // one colour is transparent.
    colourKey.dwColorSpaceLowValue = colourKey.dwColorSpaceHighValue = sheet->MatchColor(key);
    sheet->SetColorKey(DDCKEY_SRCBLT, &colourKey);
    // The resourcer's list holds the sprite until the DeleteAll call at the end of the benchmark.
    auto* sprite = new rtzySprite;
    sprite->m_surface = std::move(sheet);
    sprite->m_frameCount = frames;
    sprite->m_width = width;
    sprite->m_frameHeight = height;
    sprite->m_name = name;
    TheResourcer().sprites.AddTail(sprite);
}

void BM_DrawOpenPanel(benchmark::State& state)
{
    // The folder name includes the process id so concurrent runs get separate log folders. It is
    // removed at the end.
    const auto folder = std::filesystem::temp_directory_path() / ("bench_zolt_panel_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    display::Install(std::make_unique<display::HeadlessBackend>());
    RtzyResetPlatform();
    zolt::DebugLogFile::Process().SetFolder(folder.string());
    rtzyLog::Library().SetFolder(folder.string());
    {
        // The inner scope ends the library, surfaces, sheets and panel before logging is switched
        // off and the folder is removed.
        rtzyDirectX library;
        library.Initialise();
        auto directDraw = library.CreateDirectDraw(0);
        // The resourcer needs this pointer while the panel is created. It is cleared before
        // directDraw goes out of scope.
        TheResourcer().directDraw = directDraw.get();
        HFONT font = CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
            CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH, "Arial");
        zolt::Services().fontSmall = font;
        struct Sheet {
            const char* name;
            int width, height, frames;
            DWORD key;
        };
        static constexpr Sheet kSheets[] { { "lcd_slide.bmp", 58, 64, 8, 0xFF0000 },
            { "panel_interior_cover.bmp", 236, 88, 8, 0xFF0000 }, { "flip-up.bmp", 308, 187, 8, 0xFF0000 },
            { "panel_exterior_cover.bmp", 236, 88, 8, 0xFF0000 }, { "Panels.bmp", 236, 88, 2, 0xFF0000 },
            { "Carousel.bmp", 246, 105, 8, 0xFF0000 }, { "labels_menu.bmp", 58, 9, 10, 0 },
            { "labels_menu_inv.bmp", 58, 9, 10, 0 }, { "Buttons.bmp", 32, 12, 18, 0x0000FF },
            { "labels_button.bmp", 32, 7, 44, 0 }, { "panpick.bmp", 80, 86, 1, 0 } };
        for (const Sheet& sheet : kSheets)
            AddSheet(*directDraw, sheet.name, sheet.width, sheet.height, sheet.frames, sheet.key);
        Silent sounds;
        auto frame = Surface(*directDraw, 640, 480);
        {
            zoltControlPanel panel;
            if (panel.Create(nullptr, nullptr, {}, sounds) != 1) {
                state.SkipWithError("the panel was not created");
            } else {
                // Open on the display page: LCD slide up, picker out, text shown.
                panel.SetCurrentPage(10);
                panel.display.flipPageShown = true;
                // Index 7 is the last of lcd_slide.bmp's 8 frames, so the slide is drawn fully up.
                panel.art.lcd->m_currentFrame = 7;
                panel.SetLcdText("Choose the size of the screen /nand press the button under it ");
                panel.Picker()->Extend();
                // Ticks the picker until it stops, so every timed frame draws it at rest and fully
                // out.
                while (panel.Picker()->IsMoving())
                    panel.Picker()->Tick();
                for (auto _ : state) {
                    // Refills the frame on every pass so each Draw starts from the same
                    // background. ClobberMemory keeps the drawing from being optimised away.
                    frame->Fill(0x6E2832, nullptr);
                    panel.Draw(frame.get(), 0, 0);
                    benchmark::ClobberMemory();
                }
            }
        }
        // The sprites hold surfaces made by directDraw, so they go first.
        TheResourcer().sprites.DeleteAll();
        TheResourcer().directDraw = nullptr;
        // Resets the services so fontSmall no longer names the font that DeleteObject frees next.
        zolt::Services() = zolt::ShellServices {};
        DeleteObject(font);
    }
    // Logging is stopped and unpointed from the folder before the folder is deleted.
    rtzyLog::Library().SetLogOn(false);
    rtzyLog::Library().SetFolder({});
    zolt::DebugLogFile::Process().SetFolder({});
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DrawOpenPanel)->Unit(benchmark::kMicrosecond);

}
