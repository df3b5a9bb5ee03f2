// Keys typed while the program still handles earlier input take the characters of the keyboard
// layout they were typed with: typing tools put each character the keyboard lacks on a spare key
// just for its press and take it off right after, and the X server only ever tells the layout of
// the moment a key is read.

#include "XServerFixture.h"

#include <string>

namespace ui::test {
namespace {

// The characters the window was sent, in order.
std::u32string g_readAheadTyped;

LRESULT ReadAheadWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR)
        g_readAheadTyped += static_cast<char32_t>(wParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

class ReadAheadXTest : public XServerTest {
protected:
    void SetUp() override
    {
        XServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        static const bool registered = [] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = ReadAheadWindowProc;
            wc.lpszClassName = "ReadAheadXWindow";
            return RegisterClassA(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        window = CreateWindowExA(0, "ReadAheadXWindow", "Typed into", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
            300, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        SetForegroundWindow(window);
        // Keys go to the window that has the keyboard.
        ASSERT_TRUE(HandleUntil([&] { return input->FocusedWindowName() == "Typed into"; }, kInputLimit));
        g_readAheadTyped.clear();
    }

    // Takes one message, as a program's loop does, and handles it.
    void TakeOne()
    {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    HWND window { nullptr };
};

TEST_F(ReadAheadXTest, AKeyTypedWhileEarlierInputIsHandledKeepsTheLayoutItWasTypedWith)
{
    // A plain key, handled as far as its key message: its character and its release still wait.
    ASSERT_TRUE(input->Keys("a"));
    bool keyTaken = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!keyTaken && std::chrono::steady_clock::now() < end) {
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessageFor(5);
            continue;
        }
        keyTaken = msg.message == WM_KEYDOWN && msg.wParam == 'A';
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    ASSERT_TRUE(keyTaken) << "the key did not arrive";

    // A character no key makes, on a spare key while the program looks at its queue once; then the
    // key is taken off, before the program comes to that key.
    ASSERT_TRUE(input->Type("\xD0\x96")); // Ж
    TakeOne();
    input.reset();

    EXPECT_TRUE(HandleUntil([] { return g_readAheadTyped.size() >= 2; }, std::chrono::seconds(10)));
    Handle(std::chrono::milliseconds(100));
    EXPECT_EQ(g_readAheadTyped, U"a\u0416");
}

} // namespace
} // namespace ui::test
