// The splash on a real X screen: it stands painted while the start-up holds the program, before
// any message of the program is handled.
#include "ScreenExplorer.h"

#include "korrel/app/SplashDialog.h"

#include "platform/ui/Windows.h"

namespace {

using korrel::test::ScreenExplorer;
using korrel::test::ScreenSize;

class SplashOnScreen : public ScreenExplorer { };

TEST_P(SplashOnScreen, TheSplashIsPaintedBeforeTheStartUpHandsTheProgramItsMessages)
{
    korrel::SplashDialog splash;
    ASSERT_TRUE(splash.CreateAndShow([](const korrel::DisplayWarning&) {}));
    RECT place {};
    ::GetWindowRect(splash.m_hWnd, &place);
    // No message is handled: the start-up would be reading the drives now. The X server is only
    // given time to show what it was sent.
    int lit = 0;
    const int area = (place.right - place.left) * (place.bottom - place.top);
    for (int tries = 0; tries < 50 && lit < area / 2; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (const auto screen = m_server->Screen())
            lit = screen->Lit(place.left, place.top, place.right, place.bottom);
    }
    EXPECT_GE(lit, area / 2) << "the splash stands black";
    splash.Close();
}

INSTANTIATE_TEST_SUITE_P(Screens, SplashOnScreen,
    ::testing::Values(ScreenSize { 1024, 768, false }, ScreenSize { 640, 480, true }),
    [](const ::testing::TestParamInfo<ScreenSize>& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height)
            + (info.param.windowManager ? "WithWindowManager" : "Bare");
    });

} // namespace
