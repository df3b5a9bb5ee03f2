// The host ends the program (a logout, `kill`) while something is typed: the close question stays
// for the grace the user has to answer it, and the program then ends on that one request. A binary
// of its own: once the host asked, every later question in the process answers itself.
#include "feedback/app/FeedbackDlg.h"

#include "suite/resources/ResourceScript.h"

#include "platform/display/HostQuit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Script.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

TEST(FeedbackHostEnd, WithTypedTextOneRequestToEndEndsTheProgramWithinTheGrace)
{
    setenv("TARVIK_DISPLAY", "headless", 1);
    win32::test::TempDrive drive;
    std::string error;
    ASSERT_TRUE(suite::AddProgramResources(std::string(FEEDBACK_ART) + "/res", &error)) << error;
    ASSERT_TRUE(win32::MakeSuiteDriveLayout(drive.C()));
    ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Feedback"));

    CFeedbackDlg dialog;
    bool asked = false;
    Clock::time_point askedAt;
    const auto deadline = Clock::now() + std::chrono::seconds(40);
    ui::SetIdleHook([&] {
        const HWND window = dialog.GetSafeHwnd();
        if (window == nullptr)
            return;
        if (Clock::now() > deadline) {
            ::EndDialog(window, -1);
            return;
        }
        if (!asked && ::IsWindowVisible(window)) {
            asked = true;
            ::SetDlgItemTextA(dialog.Container().General().GetSafeHwnd(), CGeneralFeedbackPage::kNameEdit, "hello");
            askedAt = Clock::now();
            std::raise(SIGTERM);
        }
    });
    const INT_PTR result = dialog.DoModal();
    const auto took = Clock::now() - askedAt;
    ui::SetIdleHook(nullptr);
    ui::ClearResources();
    ASSERT_TRUE(asked);
    EXPECT_EQ(result, IDCANCEL) << "it ran on";
    // The question stayed for the user's grace, and the program ended soon after it.
    EXPECT_GE(took, display::kAnswerGraceAfterQuit - std::chrono::milliseconds(100));
    EXPECT_LT(took, display::kAnswerGraceAfterQuit + std::chrono::seconds(5))
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
}

} // namespace
