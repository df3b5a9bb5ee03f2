#include "UiFixture.h"

#include "platform/ddraw/DDraw.h"
#include "platform/ui/MessageBox.h"
#include "platform/win32/WindowRegistry.h"

#include <cstdlib>
#include <functional>

namespace ui::test {
namespace {

class FullScreenTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // As the 3D browser starts: a 2 x 2 popup, then exclusive full screen at 640 x 480 x 16.
        browser = CreateWindowExA(0, "Recorder", "QUIB Zolt(tm)", WS_POPUPWINDOW | WS_VISIBLE, 0, 0, 2, 2, nullptr,
            nullptr, nullptr, nullptr);
        ASSERT_EQ(DirectDrawCreate(nullptr, dd.out(), nullptr), DD_OK);
        ASSERT_EQ(dd->SetCooperativeLevel(browser, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
        ASSERT_EQ(dd->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
        DDSURFACEDESC2 desc {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        desc.dwBackBufferCount = 1;
        ASSERT_EQ(dd->CreateSurface(&desc, primary.out(), nullptr), DD_OK);
        DDSCAPS2 caps { DDSCAPS_BACKBUFFER, 0, 0, 0 };
        ASSERT_EQ(primary->GetAttachedSurface(&caps, back.out()), DD_OK);
        DDBLTFX fx {};
        fx.dwSize = sizeof(fx);
        fx.dwFillColor = 0x07E0; // green in 5:6:5
        ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
        ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
        Pump();
    }
    void TearDown() override
    {
        back = {};
        primary = {};
        dd = {};
        UiTest::TearDown();
    }

    std::uint32_t ScreenAt(int x, int y) const
    {
        return display::Get().LastFrame()[static_cast<std::size_t>(y) * 640 + x];
    }

    HWND browser { nullptr };
    com::Ptr<IDirectDraw4> dd;
    com::Ptr<IDirectDrawSurface4> primary;
    com::Ptr<IDirectDrawSurface4> back;
};

// The window holding the screen covers the mode's picture, so a click anywhere on the picture is its
// own, at the same point.
void ExpectThePictureIsTheWindows(HWND browser, display::HeadlessBackend& headless, const std::function<void()>& pump)
{
    RECT client;
    GetClientRect(browser, &client);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    POINT origin { 0, 0 };
    ClientToScreen(browser, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    Log().clear();
    headless.MoveMouse(310, 210);
    headless.Click(display::Button::Left, 300, 200);
    pump();
    bool moved = false;
    bool clicked = false;
    for (const auto& r : Log()) {
        if (r.window == browser && r.message == WM_MOUSEMOVE)
            moved = moved || (GET_X_LPARAM(r.lParam) == 310 && GET_Y_LPARAM(r.lParam) == 210);
        if (r.window == browser && r.message == WM_LBUTTONDOWN)
            clicked = GET_X_LPARAM(r.lParam) == 300 && GET_Y_LPARAM(r.lParam) == 200;
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(clicked);
}

TEST_F(FullScreenTest, TheWindowHoldingTheScreenCoversIt)
{
    EXPECT_EQ(ScreenAt(320, 240), 0x00FF00u);
    ExpectThePictureIsTheWindows(browser, *headless, [this] { Pump(); });
}

// The same program asked for a window instead of the full screen (--windowed).
class WindowedScreenTest : public FullScreenTest {
protected:
    void SetUp() override
    {
        setenv("TARVIK_WINDOWED", "1", 1);
        FullScreenTest::SetUp();
    }
    void TearDown() override
    {
        FullScreenTest::TearDown();
        unsetenv("TARVIK_WINDOWED");
    }
};

TEST_F(WindowedScreenTest, ThePictureInAWindowIsStillTheWindowHoldingTheScreen)
{
    ASSERT_FALSE(display::Get().FullScreen());
    ExpectThePictureIsTheWindows(browser, *headless, [this] { Pump(); });
}

TEST_F(FullScreenTest, AMessageBoxAppearsWithinTheFullScreenPicture)
{
    bool seen = false;
    SetModalResponder([](const ModalRequest&) -> std::optional<int> { return std::nullopt; });
    SetIdleHook([&] {
        if (seen)
            return;
        // The box is drawn over the picture, in the middle; the picture shows around it.
        seen = true;
        EXPECT_EQ(ScreenAt(5, 5), 0x00FF00u);
        int navy = 0;
        for (int x = 200; x < 440; ++x)
            for (int y = 180; y < 300; ++y)
                navy += ScreenAt(x, y) == 0x000080u ? 1 : 0;
        EXPECT_GT(navy, 500); // its caption
        if (const char* folder = std::getenv("TARVIK_UI_SHOTS"))
            display::Get().Screenshot(std::string(folder) + "/fullscreen.png");
        headless->Key(VK_RETURN);
    });
    EXPECT_EQ(MessageBoxA(browser, "About to open \"Letter.doc\"", "QUIB Zolt(tm)", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_TRUE(seen);
    SetIdleHook(nullptr);
    Pump();
    // Gone again: the next flip shows the picture alone.
    DDBLTFX fx {};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0x07E0;
    ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(ScreenAt(320, 240), 0x00FF00u);
}

TEST_F(FullScreenTest, LosingTheUserDeactivatesTheProgramAndLosesSurfacesUntilItComesBack)
{
    Log().clear();
    headless->Push(display::Event { display::EventType::Deactivate });
    Pump();
    EXPECT_EQ(back->IsLost(), DDERR_SURFACELOST);
    headless->Push(display::Event { display::EventType::Activate });
    Pump();
    EXPECT_EQ(primary->Restore(), DD_OK);
    EXPECT_EQ(back->IsLost(), DD_OK);
    std::vector<WPARAM> apps;
    for (const auto& r : Log())
        if (r.window == browser && r.message == WM_ACTIVATEAPP)
            apps.push_back(r.wParam);
    EXPECT_EQ(apps, (std::vector<WPARAM> { FALSE, TRUE }));
}

// As the display benchmark cleans up over the settings dialog: the mode is restored, then the
// window that held the screen is hidden and destroyed. No picture of it is left on the desktop, in
// a window of its own or as the mode's window, and the dialog beneath is still shown.
void ExpectNothingOfTheScreenHolderIsLeft(HWND browser, display::HeadlessBackend& headless,
    IDirectDraw4& dd, const std::function<void()>& pump)
{
    HWND dialog = CreateWindowExA(0, "Recorder", "Settings", WS_POPUPWINDOW | WS_VISIBLE, 100, 100, 300, 200,
        nullptr, nullptr, nullptr, nullptr);
    pump();
    ASSERT_EQ(dd.RestoreDisplayMode(), DD_OK);
    ShowWindow(browser, SW_HIDE);
    DestroyWindow(browser);
    pump();
    EXPECT_FALSE(headless.modeWindowShown());
    int left = 0;
    bool dialogShown = false;
    for (int id = 1; id < 256; ++id)
        if (const auto* p = display::Get().WindowPictureOf(id); p != nullptr) {
            left += p->key == win32::WindowId(browser);
            dialogShown = dialogShown || p->key == win32::WindowId(dialog);
        }
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(dialogShown);
    DestroyWindow(dialog);
}

TEST_F(FullScreenTest, NothingOfTheWindowThatHeldTheScreenIsLeftOnceItIsDestroyed)
{
    ExpectNothingOfTheScreenHolderIsLeft(browser, *headless, *dd, [this] { Pump(); });
}

TEST_F(WindowedScreenTest, NothingOfTheWindowThatHeldTheScreenIsLeftOnceItIsDestroyed)
{
    ExpectNothingOfTheScreenHolderIsLeft(browser, *headless, *dd, [this] { Pump(); });
}

// The window system makes the window that holds the screen as large as the mode. When the mode is
// restored that window shows on the desktop again, with what it painted (its class's black), never
// with the unpainted picture its resize left (a grey rectangle over the last frame at exit).
class RestoredScreenTest : public UiTest { };

TEST_F(RestoredScreenTest, TheWindowThatHeldTheScreenShowsWhatItPaintedOnceTheModeIsRestored)
{
    WNDCLASSA wc {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "BlackScreenHolder";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RegisterClassA(&wc);
    HWND holder = CreateWindowExA(0, "BlackScreenHolder", "QUIB Zolt(tm)", WS_POPUPWINDOW | WS_VISIBLE, 0, 0, 2, 2,
        nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(holder, nullptr);
    Pump();
    com::Ptr<IDirectDraw4> dd;
    ASSERT_EQ(DirectDrawCreate(nullptr, dd.out(), nullptr), DD_OK);
    ASSERT_EQ(dd->SetCooperativeLevel(holder, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(dd->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
    Pump();
    RECT client;
    GetClientRect(holder, &client);
    ASSERT_EQ(client.right, 640);
    ASSERT_EQ(dd->RestoreDisplayMode(), DD_OK);
    Pump();

    const display::Display::WindowPicture* picture = nullptr;
    for (int id = 1; id < 256 && picture == nullptr; ++id)
        if (const auto* p = display::Get().WindowPictureOf(id); p != nullptr && p->key == win32::WindowId(holder))
            picture = p;
    ASSERT_NE(picture, nullptr);
    ASSERT_FALSE(picture->pixels.empty());
    const int width = picture->rect.right - picture->rect.left;
    EXPECT_GE(width, 640);
    int unpainted = 0;
    for (std::uint32_t pixel : picture->pixels)
        unpainted += (pixel & 0xFFFFFF) == 0xC0C0C0;
    EXPECT_EQ(unpainted, 0);
    dd = {};
}

} // namespace
} // namespace ui::test
