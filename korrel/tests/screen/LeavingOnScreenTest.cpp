// Leaving the explorer as a user does on a real X screen, also on a screen too small to show the
// window's close box: File > Exit and Alt+F4.
#include "ScreenExplorer.h"

#include "platform/ui/Windows.h"
#include "platform/ui/afx/AfxWin.h"

namespace {

using korrel::test::ScreenExplorer;
using korrel::test::ScreenSize;

class LeavingOnScreen : public ScreenExplorer {
protected:
    bool MainWindowGone(HWND main)
    {
        return PumpUntil([&] { return !::IsWindow(main); }, std::chrono::seconds(3));
    }
};

TEST_P(LeavingOnScreen, FileExitIsOfferedAndEndsTheExplorer)
{
    Start();
    const HWND main = m_frame->m_hWnd;
    EXPECT_EQ(Enabled(ID_APP_EXIT), true);
    ASSERT_TRUE(ChooseFromMenuOpenedBy([&] { Press("alt+f"); }, ID_APP_EXIT));
    EXPECT_TRUE(MainWindowGone(main));
}

TEST_P(LeavingOnScreen, AltF4EndsTheExplorer)
{
    Start();
    const HWND main = m_frame->m_hWnd;
    Press("alt+F4");
    EXPECT_TRUE(MainWindowGone(main));
}

INSTANTIATE_TEST_SUITE_P(Screens, LeavingOnScreen,
    ::testing::Values(ScreenSize { 640, 480, false }, ScreenSize { 1024, 768, true }),
    [](const ::testing::TestParamInfo<ScreenSize>& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height)
            + (info.param.windowManager ? "WithWindowManager" : "Bare");
    });

} // namespace
