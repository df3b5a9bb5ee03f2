#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/display/Png.h"
#include "platform/display/VirtualKeys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

namespace {

class DisplayTest : public testing::Test {
protected:
    DisplayTest()
    {
        auto backend = std::make_unique<display::HeadlessBackend>();
        script = backend.get();
        display::Install(std::move(backend));
    }
    display::Display& screen() { return display::Get(); }
    std::vector<display::Event> Drain()
    {
        std::vector<display::Event> events;
        while (auto e = screen().NextEvent())
            events.push_back(*e);
        return events;
    }
    display::HeadlessBackend* script;
};

TEST_F(DisplayTest, SecondQuickClickBecomesADoubleClick)
{
    struct Case {
        DWORD gap;
        int dx;
        bool doubled;
    } cases[] = { { 100, 0, true }, { 500, 2, true }, { 501, 0, false }, { 100, 3, false } };
    for (const Case& c : cases) {
        script->Advance(10000); // far from any earlier click
        script->Click(display::Button::Left, 100, 100);
        script->Advance(c.gap);
        script->Click(display::Button::Left, 100 + c.dx, 100);
        const auto events = Drain();
        ASSERT_EQ(events.size(), 4u);
        EXPECT_EQ(events[0].type, display::EventType::ButtonDown);
        EXPECT_EQ(events[2].type, c.doubled ? display::EventType::DoubleClick : display::EventType::ButtonDown)
            << "gap " << c.gap << " dx " << c.dx;
    }
}

TEST_F(DisplayTest, ThirdClickStartsANewPair)
{
    for (int i = 0; i < 3; ++i) {
        script->Click(display::Button::Left, 5, 5);
        script->Advance(50);
    }
    const auto events = Drain();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[2].type, display::EventType::DoubleClick);
    EXPECT_EQ(events[4].type, display::EventType::ButtonDown);
}

TEST_F(DisplayTest, KeyStateFollowsEventsAndRemembersPresses)
{
    script->KeyDown(VK_SHIFT);
    script->KeyDown(VK_ESCAPE);
    script->KeyUp(VK_ESCAPE);
    Drain();
    EXPECT_TRUE(screen().KeyDown(VK_SHIFT));
    EXPECT_FALSE(screen().KeyDown(VK_ESCAPE));
    EXPECT_TRUE(screen().KeyPressedSince(VK_ESCAPE));
    EXPECT_FALSE(screen().KeyPressedSince(VK_ESCAPE));
    script->Push({ display::EventType::Deactivate });
    Drain();
    EXPECT_FALSE(screen().KeyDown(VK_SHIFT)); // nothing stays held across a deactivation
}

TEST_F(DisplayTest, MouseFlagsAndConfinedPointer)
{
    const RECT area { 0, 0, 640, 480 };
    screen().ConfinePointer(&area);
    script->KeyDown(VK_CONTROL);
    script->Press(display::Button::Right, 900, -5);
    const auto events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].x, 639);
    EXPECT_EQ(events[1].y, 0);
    EXPECT_EQ(events[1].keyFlags, display::MK_RBUTTON | display::MK_CONTROL);
    screen().SetPointerPosition(1000, 1000);
    EXPECT_EQ(screen().PointerPosition().x, 639);
    EXPECT_EQ(script->mouse().y, 479);
    EXPECT_EQ(screen().ShowPointer(false), -1);
    EXPECT_FALSE(script->pointerVisible());
    EXPECT_EQ(screen().ShowPointer(true), 0);
    EXPECT_TRUE(script->pointerVisible());
}

TEST_F(DisplayTest, ThePointerIsKeptInScreenPixelsAlsoWhenAWindowTellsWhereItIs)
{
    const int window = screen().OpenWindow({ 100, 50, 300, 250 }, "box");
    display::Event move;
    move.type = display::EventType::MouseMove;
    move.window = window;
    move.x = 10;
    move.y = 20;
    script->Push(move);
    Drain();
    EXPECT_EQ(screen().PointerPosition().x, 110);
    EXPECT_EQ(screen().PointerPosition().y, 70);
    move.window = 0;
    script->Push(move);
    Drain();
    EXPECT_EQ(screen().PointerPosition().x, 10);
    screen().CloseWindow(window);
}

// The desktop stacks windows only as they open: a window raised later must be raised there too,
// the owner's face when the mode stands in a window for it, and nothing while the full-screen
// picture holds the windows.
TEST_F(DisplayTest, RaisingAWindowRestacksItOnTheDesktop)
{
    const DWORD ownerKey = 7;
    const int owner = screen().OpenWindow({ 0, 0, 100, 100 }, "frame", ownerKey);
    const int box = screen().OpenWindow({ 10, 10, 50, 50 }, "box");
    screen().RaiseWindow(owner);
    EXPECT_EQ(script->stacking(), (std::vector<int> { box, owner }));
    screen().RaiseWindow(box);
    EXPECT_EQ(script->stacking(), (std::vector<int> { owner, box }));

    setenv("TARVIK_WINDOWED", "1", 1);
    screen().SetScreenOwner(ownerKey);
    ASSERT_TRUE(screen().SetMode({ 640, 480, 16 }, true));
    unsetenv("TARVIK_WINDOWED");
    screen().RaiseWindow(owner);
    EXPECT_EQ(script->stacking(), (std::vector<int> { box, 0 }));
    screen().RaiseWindow(box);
    EXPECT_EQ(script->stacking(), (std::vector<int> { 0, box }));

    ASSERT_TRUE(screen().SetMode({ 640, 480, 16 }, true));
    const std::vector<int> underThePicture = script->stacking();
    screen().RaiseWindow(box);
    EXPECT_EQ(script->stacking(), underThePicture);
    screen().RestoreMode();
}

// Minimising the full screen's owner (switching to the desktop) steps the full screen down: the
// program's other windows show on the desktop, the owner's is minimised there. Placing the owner
// again (Back to Quib maximises it) brings the full screen back; another window changes nothing.
TEST_F(DisplayTest, TheFullScreenStepsDownToTheDesktopWithItsOwnerAndComesBack)
{
    const DWORD ownerKey = 7;
    const int owner = screen().OpenWindow({ 0, 0, 100, 100 }, "browser", ownerKey);
    const int box = screen().OpenWindow({ 10, 10, 50, 50 }, "Back to Quib");
    screen().SetScreenOwner(ownerKey);
    ASSERT_TRUE(screen().SetMode({ 640, 480, 16 }, true));
    screen().MinimiseWindow(box, SIZE { 160, 20 });
    EXPECT_TRUE(script->minimised().empty());
    EXPECT_TRUE(screen().FullScreen());

    screen().MinimiseWindow(owner, SIZE { 160, 20 });
    EXPECT_FALSE(screen().FullScreen());
    EXPECT_FALSE(script->fullScreen());
    EXPECT_EQ(script->minimised(), (std::vector<int> { owner }));
    EXPECT_NE(std::find(script->stacking().begin(), script->stacking().end(), box), script->stacking().end())
        << "the other window shows on the desktop";

    screen().PlaceWindow(box, { 20, 20, 60, 60 });
    EXPECT_FALSE(screen().FullScreen());
    screen().PlaceWindow(owner, { 0, 0, 1024, 768 });
    EXPECT_TRUE(screen().FullScreen());
    EXPECT_TRUE(script->fullScreen());
    EXPECT_EQ(script->mode().width, 640);
    EXPECT_EQ(screen().ScreenOwner(), ownerKey);
    // The owner's own window, minimised on the desktop a moment before, reports it only now: the
    // full screen stays, and the program is not told.
    display::Event late;
    late.type = display::EventType::Minimise;
    late.window = owner;
    script->Push(late);
    script->Key('A');
    const std::optional<display::Event> next = screen().NextEvent();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->type, display::EventType::KeyDown);
    EXPECT_TRUE(screen().FullScreen());
    screen().RestoreMode();
}

TEST_F(DisplayTest, PresentedFramesConvertAndSaveAsPng)
{
    std::vector<std::uint16_t> pixels { 0xF800, 0x07E0, 0x001F, 0xFFFF };
    gdi::PixelView frame { reinterpret_cast<std::uint8_t*>(pixels.data()), 2, 2, 4, gdi::PixelFormat::Rgb565(), {} };
    screen().Present(frame);
    ASSERT_EQ(screen().LastFrame().size(), 4u);
    EXPECT_EQ(screen().LastFrame()[0], 0xFF0000u);
    EXPECT_EQ(screen().LastFrame()[3], 0xFFFFFFu);
    const auto path = std::filesystem::path(testing::TempDir()) / "display_frame.png";
    ASSERT_TRUE(screen().Screenshot(path.string()));
    display::PngImage image;
    ASSERT_TRUE(display::ReadPng(path.string(), image));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.pixels, screen().LastFrame());
    std::filesystem::remove(path);
    EXPECT_FALSE(display::ReadPng(path.string(), image));
}

// Every 16-bit value of both layouts shows as the colour the rest of the system reads from it,
// windowed and as the full-screen picture.
TEST_F(DisplayTest, EverySixteenBitPixelShowsItsOwnColour)
{
    std::vector<std::uint16_t> pixels(65536);
    for (std::size_t v = 0; v < pixels.size(); ++v)
        pixels[v] = static_cast<std::uint16_t>(v);
    for (const bool fullScreen : { false, true }) {
        if (fullScreen) {
            ASSERT_TRUE(screen().SetMode({ 256, 256, 16 }, true));
        }
        for (const gdi::PixelFormat format : { gdi::PixelFormat::Rgb565(), gdi::PixelFormat::Rgb555() }) {
            SCOPED_TRACE(testing::Message() << (fullScreen ? "full screen " : "windowed ") << format.redMask);
            screen().Present({ reinterpret_cast<std::uint8_t*>(pixels.data()), 256, 256, 512, format, {} });
            const std::vector<std::uint32_t>& shown = screen().LastFrame();
            ASSERT_EQ(shown.size(), pixels.size());
            for (std::uint32_t v = 0; v < 65536; ++v) {
                const COLORREF c = gdi::ColorFromPixel(format, {}, v);
                ASSERT_EQ(shown[v], static_cast<std::uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c))
                    << std::hex << v;
            }
        }
    }
    screen().RestoreMode();
}

TEST_F(DisplayTest, ModesComeFromTheBackEnd)
{
    EXPECT_FALSE(screen().ModeChanged());
    ASSERT_TRUE(screen().SetMode({ 640, 480, 16 }, true));
    EXPECT_TRUE(script->fullScreen());
    screen().RestoreMode();
    EXPECT_FALSE(script->fullScreen());
    EXPECT_EQ(screen().CurrentMode(), (display::Mode { 1024, 768, 32 }));
}

} // namespace

#include "platform/display/Input.h"

namespace {

TEST_F(DisplayTest, Win32KeyAndPointerCalls)
{
    script->KeyDown(VK_F1);
    Drain();
    EXPECT_EQ(GetAsyncKeyState(VK_F1) & 0xFFFF, 0x8001);
    EXPECT_EQ(GetAsyncKeyState(VK_F1) & 0xFFFF, 0x8000); // the pressed bit is read once
    EXPECT_EQ(GetKeyState(VK_ESCAPE), 0);
    ASSERT_TRUE(SetCursorPos(30, 40));
    const auto events = Drain();
    ASSERT_EQ(events.size(), 1u); // the move comes back as a mouse move
    EXPECT_EQ(events[0].type, display::EventType::MouseMove);
    POINT p {};
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 30);
    RECT area { 0, 0, 100, 100 };
    ClipCursor(&area);
    RECT got {};
    GetClipCursor(&got);
    EXPECT_EQ(got.right, 100);
    ClipCursor(nullptr);
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
}

// Clipping the cursor to the whole screen, as a program gives back the clip it found, clips
// nothing: held, the pointer's clicks would never reach another program's window.
TEST_F(DisplayTest, OnlyAClipSmallerThanTheScreenHoldsThePointer)
{
    ASSERT_TRUE(screen().SetMode({ 640, 480, 16 }, true));
    const struct {
        RECT area;
        bool held;
    } cases[] = {
        { { 0, 0, 640, 480 }, false },
        { { 0, 0, 1024, 768 }, false }, // the desktop's, found before the mode was set
        { { -5, -5, 700, 500 }, false },
        { { 0, 0, 639, 479 }, true },
        { { 10, 0, 640, 480 }, true },
    };
    for (const auto& c : cases) {
        ClipCursor(&c.area);
        EXPECT_EQ(script->pointerHeld(), c.held) << c.area.left << "," << c.area.right;
        RECT got {};
        GetClipCursor(&got);
        EXPECT_EQ(got.right, c.held ? c.area.right : 640);
        SetCursorPos(700, 600);
        EXPECT_EQ(screen().PointerPosition().x, c.held ? c.area.right - 1 : 700);
        ClipCursor(nullptr);
        EXPECT_FALSE(script->pointerHeld());
    }
}

// Another program's window took the keyboard and closed, leaving it nowhere: a window of the
// program that becomes active under the full-screen picture takes it back for the picture.
TEST_F(DisplayTest, AWindowFocusedUnderTheFullScreenPictureGivesThePictureTheKeyboard)
{
    ASSERT_TRUE(screen().SetMode({ 640, 480, 16 }, true));
    const int dialog = screen().OpenWindow({ 400, 380, 620, 470 }, "Back to Quib");
    EXPECT_FALSE(script->focused().has_value());
    screen().FocusWindow(dialog);
    EXPECT_EQ(script->focused(), 0);
    screen().CloseWindow(dialog);
    screen().FocusWindow(dialog); // gone: nothing to focus
}

} // namespace

namespace {

// A desktop whose windows are kept by id with their places; the mode's window stands at (192, 144).
class DesktopBackend final : public display::Backend {
public:
    bool SetMode(const display::Mode&, bool) override
    {
        titleAtMode = modeTitle;
        return true;
    }
    void RestoreMode() override { }
    void Present(const gdi::PixelView&) override { }
    std::optional<display::Event> NextEvent() override { return std::nullopt; }
    std::vector<display::Mode> Modes() const override { return { { 640, 480, 16 } }; }
    display::Mode DesktopMode() const override { return { 1024, 768, 32 }; }
    void ShowPointer(bool) override { }
    void WarpPointer(int, int) override { }
    void ConfinePointer(const RECT*) override { }
    DWORD Milliseconds() const override { return 0; }
    POINT ModeWindowOrigin() const override { return { 192, 144 }; }
    void HideModeWindow() override { modeShown = false; }
    bool OpenWindow(int id, const RECT& rect, std::string_view, display::Opening, const display::WindowRole&) override
    {
        shown[id] = rect;
        return true;
    }
    void CloseWindow(int id) override { shown.erase(id); }
    void RetitleWindow(int id, std::string_view title) override
    {
        if (id == 0)
            modeTitle = title;
    }
    void PlaceWindow(int id, const RECT& rect) override
    {
        if (auto it = shown.find(id); it != shown.end())
            it->second = rect;
    }

    std::map<int, RECT> shown;
    bool modeShown { true };
    std::string modeTitle; // the mode's window's
    std::string titleAtMode; // the mode's window's as the last mode was set
};

// The mode's window stands for the window that owns the screen, so the desktop (a task bar, a
// window list) names it as that window is named, whenever the owner is made known or shown; a
// program that draws on the mode without such a window names it itself.
TEST(ModeInAWindow, TheModesWindowIsNamedAsItsOwner)
{
    enum class Order { OwnerShownFirst,
        OwnerShownAfterTheMode,
        NoOwner };
    const struct {
        Order order;
        const char* titleAtMode; // as the back end made the mode's window
        const char* title; // afterwards
    } cases[] = {
        { Order::OwnerShownFirst, "The owner", "The owner" },
        { Order::OwnerShownAfterTheMode, "", "The owner" },
        { Order::NoOwner, "The program", "The program" },
    };
    setenv("TARVIK_WINDOWED", "1", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.order));
        auto made = std::make_unique<DesktopBackend>();
        DesktopBackend& desktop = *made;
        display::Display screen(std::move(made));
        const DWORD ownerKey = 7;
        int owner = 0;
        if (c.order == Order::NoOwner)
            screen.SetModeTitle("The program");
        if (c.order == Order::OwnerShownFirst) {
            owner = screen.OpenWindow({ 0, 0, 2, 2 }, "The owner", ownerKey);
            screen.SetScreenOwner(ownerKey);
        }
        ASSERT_TRUE(screen.SetMode({ 640, 480, 16 }, true));
        if (c.order == Order::OwnerShownAfterTheMode) {
            screen.SetScreenOwner(ownerKey);
            owner = screen.OpenWindow({ 0, 0, 2, 2 }, "The owner", ownerKey);
        }
        screen.OpenWindow({ 10, 10, 50, 50 }, "A box");
        EXPECT_EQ(desktop.titleAtMode, c.titleAtMode);
        EXPECT_EQ(desktop.modeTitle, c.title);
        if (owner != 0) {
            screen.RetitleWindow(owner, "The owner, renamed");
            EXPECT_EQ(desktop.modeTitle, "The owner, renamed");
        }
    }
    unsetenv("TARVIK_WINDOWED");
}

// A full-screen mode shown in a window of the desktop: the window that owns the screen is that
// window (no second one of its own, however it is moved or sized), and the other windows stand
// where they would stand on the screen, from the mode window's corner.
TEST(ModeInAWindow, TheOwnerShowsOnlyAsTheModesWindowAndOtherWindowsArePlacedFromItsCorner)
{
    setenv("TARVIK_WINDOWED", "1", 1);
    auto made = std::make_unique<DesktopBackend>();
    DesktopBackend& desktop = *made;
    display::Display screen(std::move(made));
    const DWORD ownerKey = 7;
    const int owner = screen.OpenWindow({ 0, 0, 2, 2 }, "browser", ownerKey);
    const int before = screen.OpenWindow({ 10, 10, 50, 50 }, "box");
    ASSERT_TRUE(desktop.shown.contains(owner));
    EXPECT_EQ(desktop.shown[before].left, 10); // no mode yet: the desktop's own place

    screen.SetScreenOwner(ownerKey);
    ASSERT_TRUE(screen.SetMode({ 640, 480, 16 }, true));
    EXPECT_FALSE(screen.FullScreen());
    screen.PlaceWindow(owner, { -1, -1, 641, 481 });
    EXPECT_FALSE(desktop.shown.contains(owner));

    const int back = screen.OpenWindow({ 420, 375, 625, 465 }, "Back to Quib");
    ASSERT_TRUE(desktop.shown.contains(back));
    EXPECT_EQ(desktop.shown[back].left, 612);
    EXPECT_EQ(desktop.shown[back].top, 519);
    EXPECT_EQ(desktop.shown[back].right, 817);
    EXPECT_EQ(desktop.shown[back].bottom, 609);
    screen.PlaceWindow(before, { 20, 30, 60, 70 });
    EXPECT_EQ(desktop.shown[before].left, 212);
    EXPECT_EQ(desktop.shown[before].top, 174);

    screen.RestoreMode();
    screen.PlaceWindow(before, { 20, 30, 60, 70 });
    EXPECT_EQ(desktop.shown[before].left, 20);
    EXPECT_TRUE(desktop.modeShown); // still the owner's face

    // The owner goes: its face goes with it, or it stood over the windows beneath with its last frame.
    screen.CloseWindow(owner);
    EXPECT_FALSE(desktop.modeShown);
    EXPECT_TRUE(desktop.shown.contains(before));
    desktop.modeShown = true;
    ASSERT_TRUE(screen.SetMode({ 640, 480, 16 }, true));
    screen.RestoreMode(); // no owner left: nothing for the mode's window to stand for
    EXPECT_FALSE(desktop.modeShown);
    unsetenv("TARVIK_WINDOWED");
}

} // namespace
