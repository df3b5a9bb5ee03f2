// Owned windows on a real X server: a box owned by a topmost window stands above it, on the
// screen as in the window system's order, and takes the person's clicks.

#include "XServerFixture.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Script.h"

#include <atomic>
#include <thread>

namespace ui::test {
namespace {

class OwnedWindowXTest : public XServerTest {
protected:
    void TearDown() override
    {
        SetModalResponder(nullptr);
        SetIdleHook(nullptr);
        XServerTest::TearDown();
    }
};

// A dialog kept above every other window asks a question in a box it owns (the preview
// generator's scan dialog asking about the low disk): a click on the box's button answers it.
TEST_F(OwnedWindowXTest, ABoxOwnedByATopmostWindowTakesTheClickOnItsButton)
{
    bool windowManager = false;
    struct Case {
        const char* owner;
        DWORD exStyle; // the owner made topmost as it is made
        bool madeTopmost; // ... or afterwards
        bool topmostAgainWhileAsking; // its timer makes it topmost again while the box is up
        bool managed; // under a window manager (it stays for the cases after)
    };
    const Case cases[] = {
        { "made topmost after it is shown", 0, true, false, false },
        { "made with the topmost style", WS_EX_TOPMOST, false, false, false },
        { "made topmost again while the box asks", 0, true, true, false },
        { "made topmost after it is shown, under a window manager", 0, true, false, true },
        { "made topmost again while the box asks, under a window manager", 0, true, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        if (c.managed && !windowManager) {
            ASSERT_TRUE(StartWindowManager());
            windowManager = true;
        }
        HWND owner = CreateWindowExA(c.exStyle, "#32770", "Scan", WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 150, 500,
            400, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        if (c.madeTopmost)
            SetWindowPos(owner, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(owner);

        // The box's No button, found as its loop starts; the person clicks it once the box shows
        // under the pointer, and presses Escape later in case the click was lost.
        std::atomic<bool> asking { false };
        std::atomic<bool> answered { false };
        std::atomic<bool> pointerOnNo { false };
        std::atomic<int> x { 0 }, y { 0 };
        SetModalResponder([&](const ModalRequest& request) -> std::optional<int> {
            if (c.topmostAgainWhileAsking)
                SetWindowPos(owner, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            RECT no {};
            GetWindowRect(GetDlgItem(request.window, IDNO), &no);
            x = (no.left + no.right) / 2;
            y = (no.top + no.bottom) / 2;
            asking = true;
            return std::nullopt;
        });
        // What the program sees of the pointer, looked at by its loop whenever it has handled its input.
        SetIdleHook([&] {
            if (asking)
                pointerOnNo = PointerSeenOnWindowAt({ x, y });
        });
        std::thread person([&] {
            WaitUntil([&] { return asking.load(); });
            input->MovePointer(x, y);
            WaitUntil([&] { return pointerOnNo.load(); });
            input->Click();
            if (!WaitUntil([&] { return answered.load(); }))
                input->Keys("Escape");
        });
        const int answer = MessageBoxA(owner, "Only 10 MB are free on drive C:. Go on?", "Pixmill",
            MB_YESNOCANCEL | MB_ICONQUESTION);
        answered = true;
        person.join();
        SetModalResponder(nullptr);
        SetIdleHook(nullptr);
        EXPECT_EQ(answer, IDNO) << "the click on No did not reach the box";
        DestroyWindow(owner);
        Handle(std::chrono::milliseconds(100));
    }
}

} // namespace
} // namespace ui::test
