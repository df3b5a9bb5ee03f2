// The real window back end on SDL's offscreen screen: what the window shows after it was covered.

#include "platform/display/Backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace display {
std::unique_ptr<Backend> MakeWindowBackend(); // WindowBackend.cpp
}

namespace {

Uint32 PixelAt(SDL_Surface* surface, int x, int y)
{
    const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    return reinterpret_cast<const Uint32*>(row)[x] & 0xFFFFFF;
}

// The real window back end in a 64 x 48 mode on SDL's offscreen screen.
class WindowBackend : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        backend = display::MakeWindowBackend();
        if (!backend)
            GTEST_SKIP() << "no offscreen video driver";
        ASSERT_TRUE(backend->SetMode({ 64, 48, 32 }, false));
    }
    void TearDown() override
    {
        backend.reset();
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_RENDER_DRIVER");
    }

    // Presents 0x00RRGGBB pixels of the size and returns what the mode's window shows.
    SDL_Surface* PresentAndShow(std::vector<std::uint32_t>& pixels, int width, int height)
    {
        gdi::PixelView frame;
        frame.bits = reinterpret_cast<std::uint8_t*>(pixels.data());
        frame.width = width;
        frame.height = height;
        frame.pitch = width * 4;
        frame.format = gdi::PixelFormat::Xrgb8888();
        backend->Present(frame);
        SDL_Window* window = nullptr;
        for (Uint32 id = 1; id < 64 && window == nullptr; ++id)
            window = SDL_GetWindowFromID(id);
        return window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    }

    std::unique_ptr<display::Backend> backend;
};

// Another program's window lay over the mode's window and went: the X server keeps no picture of
// what was beneath, so the window must show its last frame again by itself, also while the program
// waits in a dialog and draws nothing new.
TEST_F(WindowBackend, TheModesWindowShowsItsLastFrameAgainWhenUncovered)
{
    std::vector<std::uint32_t> red(64 * 48, 0xFF0000);
    SDL_Surface* shown = PresentAndShow(red, 64, 48);
    ASSERT_NE(shown, nullptr);
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 64 && window == nullptr; ++id)
        window = SDL_GetWindowFromID(id);
    ASSERT_EQ(shown->format->BytesPerPixel, 4);
    EXPECT_EQ(PixelAt(shown, 10, 10), 0xFF0000u);

    SDL_FillRect(shown, nullptr, 0); // what the covering window left
    SDL_Event exposed {};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&exposed);
    while (backend->NextEvent()) { }
    EXPECT_EQ(PixelAt(shown, 10, 10), 0xFF0000u);
    EXPECT_EQ(PixelAt(shown, 63, 47), 0xFF0000u);
}

// A picture larger than the window (800 x 600 on a 640 x 480 screen) is shrunk filtered: with
// whole pixels dropped, one-pixel strokes (the letters of the map labels) would vanish or stay
// whole at random. Alternating black and white columns come out as greys.
TEST_F(WindowBackend, APictureShrunkToTheWindowIsFiltered)
{
    constexpr int kWidth = 80;
    constexpr int kHeight = 60;
    std::vector<std::uint32_t> stripes(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            stripes[std::size_t(y * kWidth + x)] = x % 2 == 0 ? 0xFFFFFF : 0;
    SDL_Surface* shown = PresentAndShow(stripes, kWidth, kHeight);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->w, 64);
    int greys = 0;
    for (int x = 0; x < 64; ++x) {
        const Uint32 pixel = PixelAt(shown, x, 24);
        greys += pixel != 0 && pixel != 0xFFFFFF ? 1 : 0;
    }
    EXPECT_GT(greys, 32) << "the shrunk picture dropped whole columns";
}

void PushWindowEvent(SDL_Window* window, Uint8 what)
{
    SDL_Event e {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&e);
}

std::vector<display::EventType> DrainedEvents(display::Backend& backend)
{
    std::vector<display::EventType> seen;
    while (auto e = backend.NextEvent())
        seen.push_back(e->type);
    return seen;
}

// The program waited for another one without reading its queue; that program's window took the
// focus and went, and the program took the focus back. The loss read only now is old: the window
// system answers the program's own request after it, so the return is no deactivation (the program
// activated itself as it took the focus), while a loss after that answer still is one.
TEST_F(WindowBackend, ALossReadAfterTheProgramTookTheFocusBackIsNoDeactivation)
{
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 64 && window == nullptr; ++id)
        window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    DrainedEvents(*backend);

    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST); // while the other program ran
    backend->FocusWindow(0);
    EXPECT_EQ(DrainedEvents(*backend), std::vector<display::EventType> {});
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED); // the answer to the request
    EXPECT_EQ(DrainedEvents(*backend), std::vector<display::EventType> {});

    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST); // the user went to another program
    EXPECT_EQ(DrainedEvents(*backend), std::vector<display::EventType> { display::EventType::Deactivate });

    // A request that is never answered failed: the loss stands, a moment late.
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    DrainedEvents(*backend);
    backend->FocusWindow(0);
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(DrainedEvents(*backend), std::vector<display::EventType> {});
    SDL_Delay(1000);
    EXPECT_EQ(DrainedEvents(*backend), std::vector<display::EventType> { display::EventType::Deactivate });
}

// The mode's window carries the title the program gives it, also when given before the window is
// made (the window manager names a window as it maps it).
TEST_F(WindowBackend, TheModesWindowCarriesItsTitle)
{
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 64 && window == nullptr; ++id)
        window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    backend->RetitleWindow(0, "A program");
    EXPECT_STREQ(SDL_GetWindowTitle(window), "A program");

    backend.reset();
    backend = display::MakeWindowBackend();
    ASSERT_NE(backend, nullptr);
    backend->RetitleWindow(0, "Named before");
    ASSERT_TRUE(backend->SetMode({ 64, 48, 32 }, false));
    window = nullptr;
    for (Uint32 id = 1; id < 64 && window == nullptr; ++id)
        window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Named before");
}

} // namespace
