/*
 * Checks that a window belonging to a separately started helper process can be found, activated
 * and closed from this one. The helper is started with a path and creates that file once its
 * window is up. It creates the same path with ".restore" appended after it brings itself forward.
 * Closing the helper must end it with exit code 0, and afterwards the dead window handle must fail
 * at once rather than block.
 */
#include "UiFixture.h"

#include "platform/ui/testing/HelperWindow.h"

#include "platform/win32/Errors.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Process.h"
#include "platform/win32/Threads.h"
#include "platform/win32/WindowRegistry.h"

#include <chrono>
#include <filesystem>

namespace ui::test {
namespace {

using CrossProcessTest = UiTest;

TEST_F(CrossProcessTest, AnotherProgramsWindowIsFoundAskedForwardAndClosed)
{
    testkit::TempFolder folder("ui-helper");
    const auto ready = folder / "ready";
    std::vector<std::string> arguments { UI_TEST_HELPER, ready.string() };
    DWORD childId = 0;
    HANDLE child = win32::StartProcess(arguments, {}, &childId);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(WaitForReadyFile(ready.string()));

    // The class name is matched regardless of case, so this spelling finds the class that
    // GetClassNameA reports below.
    HWND other = FindWindowA("uihelper_CLASS", nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(win32::WindowOwnerProcess(other), childId);
    char text[32];
    // 6 is the length of "Helper", without its terminator.
    EXPECT_EQ(GetWindowTextA(other, text, sizeof text), 6);
    EXPECT_STREQ(text, "Helper");
    char name[32];
    EXPECT_GT(GetClassNameA(other, name, sizeof name), 0);
    EXPECT_STREQ(name, "UiHelper_class");

    // Activation: the other program restores its window and brings it forward itself.
    EXPECT_TRUE(SetForegroundWindow(other));
    EXPECT_TRUE(WaitForReadyFile(ready.string() + ".restore"));

    EXPECT_TRUE(PostMessageA(other, WM_CLOSE, 0, 0));
    ASSERT_EQ(WaitForSingleObject(child, 15000), WAIT_OBJECT_0);
    // Starts at 99, not 0, so an exit code that is never written cannot pass as 0.
    DWORD code = 99;
    GetExitCodeProcess(child, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(child);

    // Gone: messages fail at once instead of waiting.
    const auto start = std::chrono::steady_clock::now();
    // Cleared so the error checked below comes from this PostMessageA alone.
    SetLastError(0);
    EXPECT_FALSE(PostMessageA(other, WM_CLOSE, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(SendMessageA(other, WM_USER, 0, 0), 0);
    EXPECT_EQ(FindWindowA("UiHelper_class", nullptr), nullptr);
    // A SendMessageA that waited for a reply from a dead thread would push this past two seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

} // namespace
} // namespace ui::test
