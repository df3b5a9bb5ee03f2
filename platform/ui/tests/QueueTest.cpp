#include "UiFixture.h"

#include "platform/display/VirtualKeys.h"
#include "platform/ui/ThreadQueue.h"

#include <atomic>
#include <cctype>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace ui::test {
namespace {

using QueueTest = UiTest;

std::vector<Recorded> Only(UINT message)
{
    std::vector<Recorded> out;
    for (const auto& r : Log())
        if (r.message == message)
            out.push_back(r);
    return out;
}

TEST_F(QueueTest, PostedMessagesComeOutInOrderBeforeRepaintsAndTimers)
{
    HWND w = MakeWindow();
    SetTimer(w, 1, 10, nullptr);
    Advance(10);
    PostMessageA(w, WM_USER + 1, 0, 0);
    PostMessageA(w, WM_USER + 2, 0, 0);
    Log().clear();
    Pump();
    std::vector<UINT> seen;
    for (UINT m : MessagesOf(w))
        if (m == WM_USER + 1 || m == WM_USER + 2 || m == WM_PAINT || m == WM_TIMER)
            seen.push_back(m);
    EXPECT_EQ(seen, (std::vector<UINT> { WM_USER + 1, WM_USER + 2, WM_PAINT, WM_TIMER }));
}

TEST_F(QueueTest, TimersFireOnTheClockAndStopWhenKilledOrTheirWindowGoes)
{
    HWND w = MakeWindow();
    Pump();
    ASSERT_EQ(SetTimer(w, 7, 100, nullptr), 7u);
    Log().clear();
    Advance(99);
    Pump();
    EXPECT_TRUE(Only(WM_TIMER).empty());
    Advance(1);
    Pump();
    ASSERT_EQ(Only(WM_TIMER).size(), 1u);
    EXPECT_EQ(Only(WM_TIMER)[0].wParam, 7u);
    // A late queue gets one WM_TIMER, not one per missed interval.
    Advance(1000);
    Pump();
    EXPECT_EQ(Only(WM_TIMER).size(), 2u);
    KillTimer(w, 7);
    Advance(1000);
    Pump();
    EXPECT_EQ(Only(WM_TIMER).size(), 2u);

    SetTimer(w, 8, 50, nullptr);
    DestroyWindow(w);
    Advance(1000);
    Pump();
    EXPECT_EQ(Only(WM_TIMER).size(), 2u);
}

TEST_F(QueueTest, TimerIntervalsSurviveTheClockWrapping)
{
    now = 0xFFFFFFF0u;
    HWND w = MakeWindow();
    Pump();
    SetTimer(w, 1, 100, nullptr);
    Log().clear();
    Advance(50); // past the wrap, not yet due
    Pump();
    EXPECT_TRUE(Only(WM_TIMER).empty());
    Advance(50);
    Pump();
    EXPECT_EQ(Only(WM_TIMER).size(), 1u);
}

std::atomic<int> g_timerProcCalls { 0 };
void CountingTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    ++g_timerProcCalls;
}

TEST_F(QueueTest, ATimerWithoutAWindowCallsItsProcedure)
{
    g_timerProcCalls = 0;
    const UINT_PTR id = SetTimer(nullptr, 0, 20, CountingTimerProc);
    ASSERT_NE(id, 0u);
    Advance(20);
    Pump();
    EXPECT_EQ(g_timerProcCalls, 1);
    KillTimer(nullptr, id);
}

// Timers of different periods started at different moments wake a waiting thread once for those
// due close together, not once each: a 10 ms timer and five 100 ms ones started between its ticks
// wake it about as often as the 10 ms one fires, not once more for each of the others, and no timer
// fires more often than its period says.
TEST(QueueTimers, TimersDueCloseTogetherWakeAWaitingThreadOnce)
{
    IsDisplayThread(); // the test's own thread is the display's, the waiting one a worker
    struct Counts {
        long long wakeups { 0 };
        long long milliseconds { 0 };
        int fast { 0 };
        int slow[5] {};
    } counts;
    // Until every 100 ms timer fired this often: on a loaded machine that takes longer than a second.
    constexpr int kSlowFires = 10;
    std::thread worker([&counts] {
        static thread_local Counts* t_counts = nullptr;
        t_counts = &counts;
        const auto switches = [] {
            std::ifstream status("/proc/thread-self/status");
            std::string line;
            while (std::getline(status, line))
                if (line.starts_with("voluntary_ctxt_switches:"))
                    return std::stoll(line.substr(line.find(':') + 1));
            return 0LL;
        };
        SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++t_counts->fast; });
        const TIMERPROC slow[] = {
            [](HWND, UINT, UINT_PTR, DWORD) { ++t_counts->slow[0]; },
            [](HWND, UINT, UINT_PTR, DWORD) { ++t_counts->slow[1]; },
            [](HWND, UINT, UINT_PTR, DWORD) { ++t_counts->slow[2]; },
            [](HWND, UINT, UINT_PTR, DWORD) { ++t_counts->slow[3]; },
            [](HWND, UINT, UINT_PTR, DWORD) { ++t_counts->slow[4]; },
        };
        const auto start = std::chrono::steady_clock::now();
        for (const TIMERPROC proc : slow) {
            std::this_thread::sleep_for(std::chrono::microseconds(1600));
            SetTimer(nullptr, 0, 100, proc);
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        const long long before = switches();
        MSG msg;
        while (std::chrono::steady_clock::now() < end && *std::min_element(t_counts->slow, t_counts->slow + 5) < kSlowFires
            && GetMessageA(&msg, nullptr, 0, 0))
            DispatchMessageA(&msg);
        counts.wakeups = switches() - before;
        counts.milliseconds
            = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    });
    worker.join();
    int slowFires = 0;
    for (const int fired : counts.slow) {
        EXPECT_GE(fired, kSlowFires) << "a 100 ms timer stopped";
        // A loaded machine only delays timers: one that went early would fire more often.
        EXPECT_LE(fired, counts.milliseconds / 100 + 1) << "in " << counts.milliseconds << " ms";
        slowFires += fired;
    }
    EXPECT_GE(counts.fast, kSlowFires) << "the 10 ms timer stopped";
    EXPECT_LE(counts.fast, counts.milliseconds / 10 + 1) << "in " << counts.milliseconds << " ms";
    // Woken about once for each of the 10 ms timer's messages (within 3 either way, also on a loaded
    // machine); a 100 ms timer that does not wait for the next one due wakes the thread on its own
    // until a late wake-up sets it again in step (7 to 11 more were seen).
    EXPECT_LT(counts.wakeups, counts.fast + slowFires / 5)
        << counts.fast << " and " << slowFires << " timer messages in " << counts.milliseconds << " ms";
}

// Each row: the clicks of one pair (time and place of the second press after the first), and
// what the second press becomes in a class with and without CS_DBLCLKS.
TEST_F(QueueTest, ASecondQuickClickInPlaceBecomesADoubleClickInClassesThatAskForIt)
{
    struct Row {
        DWORD gap;
        int dx;
        int dy;
        UINT withDoubleClicks;
    };
    const Row rows[] = {
        { 100, 0, 0, WM_LBUTTONDBLCLK },
        { 500, 0, 0, WM_LBUTTONDBLCLK }, // the limit is inclusive
        { 501, 0, 0, WM_LBUTTONDOWN },
        { 100, 2, 2, WM_LBUTTONDBLCLK }, // within the 4 x 4 square
        { 100, 3, 0, WM_LBUTTONDOWN },
        { 100, 0, -3, WM_LBUTTONDOWN },
    };
    HWND dbl = MakeWindow("Recorder", WS_POPUP | WS_VISIBLE, { 0, 0, 200, 200 });
    HWND plain = MakeWindow("PlainRecorder", WS_POPUP | WS_VISIBLE, { 300, 0, 500, 200 });
    for (const Row& row : rows) {
        for (HWND target : { dbl, plain }) {
            const int x = target == dbl ? 50 : 350;
            Advance(2000); // far from any earlier click
            headless->Click(display::Button::Left, x, 50);
            Advance(row.gap);
            headless->Press(display::Button::Left, x + row.dx, 50 + row.dy);
            headless->ReleaseButton(display::Button::Left, x + row.dx, 50 + row.dy);
            Log().clear();
            Pump();
            std::vector<UINT> presses;
            for (UINT m : MessagesOf(target))
                if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK)
                    presses.push_back(m);
            ASSERT_EQ(presses.size(), 2u) << "gap " << row.gap;
            EXPECT_EQ(presses[1], target == dbl ? row.withDoubleClicks : WM_LBUTTONDOWN)
                << "gap " << row.gap << " dx " << row.dx << " dy " << row.dy;
        }
    }
}

TEST_F(QueueTest, MouseMessagesCarryClientCoordinatesAndButtonFlags)
{
    HWND w = MakeWindow("Recorder", WS_POPUP | WS_VISIBLE, { 100, 50, 300, 250 });
    Pump();
    Log().clear();
    headless->Press(display::Button::Left, 110, 70);
    headless->MoveMouse(120, 90);
    Pump();
    auto moves = Only(WM_MOUSEMOVE);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(GET_X_LPARAM(moves.back().lParam), 20);
    EXPECT_EQ(GET_Y_LPARAM(moves.back().lParam), 40);
    EXPECT_EQ(moves.back().wParam & display::MK_LBUTTON, display::MK_LBUTTON);
    EXPECT_FALSE(Only(WM_SETCURSOR).empty());
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0x8000);
    (void)w;
}

// Keys pressed (with Shift or Control held) and the WM_CHAR that TranslateMessage makes.
TEST_F(QueueTest, TranslateMessageMakesCharactersFromKeys)
{
    struct Row {
        UINT key;
        bool shift;
        bool control;
        UINT character; // 0: none
    };
    const Row rows[] = {
        { 'A', false, false, 'a' },
        { 'A', true, false, 'A' },
        { 'Z', false, true, 26 },
        { '1', false, false, '1' },
        { '1', true, false, '!' },
        { '0', true, false, ')' },
        { VK_SPACE, false, false, ' ' },
        { VK_RETURN, false, false, 13 },
        { VK_ESCAPE, false, false, 27 },
        { VK_BACK, false, false, 8 },
        { VK_TAB, false, false, 9 },
        { VK_OEM_MINUS, true, false, '_' },
        { VK_OEM_2, false, false, '/' },
        { VK_OEM_7, true, false, '"' },
        { VK_NUMPAD7, false, false, '7' },
        { VK_MULTIPLY, false, false, '*' },
        { VK_F1, false, false, 0 },
        { VK_LEFT, false, false, 0 },
        { VK_SHIFT, false, false, 0 },
    };
    HWND w = MakeWindow();
    Pump();
    for (const Row& row : rows) {
        if (row.shift)
            headless->KeyDown(VK_SHIFT);
        if (row.control)
            headless->KeyDown(VK_CONTROL);
        headless->Key(row.key);
        if (row.control)
            headless->KeyUp(VK_CONTROL);
        if (row.shift)
            headless->KeyUp(VK_SHIFT);
        Log().clear();
        Pump();
        auto chars = Only(WM_CHAR);
        if (row.character == 0) {
            EXPECT_TRUE(chars.empty()) << "key " << row.key;
        } else {
            ASSERT_EQ(chars.size(), 1u) << "key " << row.key;
            EXPECT_EQ(chars[0].wParam, row.character) << "key " << row.key;
            EXPECT_EQ(chars[0].window, w);
        }
    }
}

// Keys typed faster than the program reads them (all waiting at once): each character takes the
// Shift state of its own key's moment, with Shift let go before the letter as quick typists and
// typing tools do.
TEST_F(QueueTest, KeysTypedAheadOfTheProgramKeepTheirShift)
{
    MakeWindow();
    Pump();
    Log().clear();
    for (const char key : std::string("aBcDe FgH")) {
        const bool shifted = key >= 'A' && key <= 'Z';
        const UINT virtualKey = key == ' ' ? VK_SPACE : static_cast<UINT>(std::toupper(key));
        if (shifted)
            headless->KeyDown(VK_SHIFT);
        headless->KeyDown(virtualKey);
        if (shifted)
            headless->KeyUp(VK_SHIFT);
        headless->KeyUp(virtualKey);
    }
    Pump();
    std::string typed;
    for (const auto& character : Only(WM_CHAR))
        typed += static_cast<char>(character.wParam);
    EXPECT_EQ(typed, "aBcDe FgH");
}

TEST_F(QueueTest, KeyMessagesGoToTheFocusWithTheirVirtualKey)
{
    HWND w = MakeWindow();
    HWND child = MakeWindow("Recorder", WS_CHILD | WS_VISIBLE, { 0, 0, 20, 20 }, w, 1);
    SetFocus(child);
    Pump();
    Log().clear();
    headless->KeyDown(VK_UP);
    headless->KeyDown(VK_UP, true);
    headless->KeyUp(VK_UP);
    Pump();
    auto downs = Only(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].window, child);
    EXPECT_EQ(downs[0].wParam, VK_UP);
    EXPECT_EQ(downs[0].lParam & (1 << 30), 0);
    EXPECT_NE(downs[1].lParam & (1 << 30), 0); // held: the key was down already
    ASSERT_EQ(Only(WM_KEYUP).size(), 1u);
}

TEST_F(QueueTest, LosingAndRegainingTheUserActivatesTheProgramAgain)
{
    HWND w = MakeWindow();
    Pump();
    Log().clear();
    headless->Push(display::Event { display::EventType::Deactivate });
    Pump();
    EXPECT_EQ(GetActiveWindow(), nullptr);
    headless->Push(display::Event { display::EventType::Activate });
    Pump();
    EXPECT_EQ(GetActiveWindow(), w);
    std::vector<WPARAM> apps;
    for (const auto& m : Only(WM_ACTIVATEAPP))
        apps.push_back(m.wParam);
    EXPECT_EQ(apps, (std::vector<WPARAM> { FALSE, TRUE }));
}

TEST_F(QueueTest, SendingToAWindowOfAnotherThreadWaitsForItsAnswer)
{
    std::atomic<HWND> worker { nullptr };
    std::atomic<bool> stop { false };
    std::thread thread([&] {
        HWND w = CreateWindowExA(0, "Recorder", "worker", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        worker = w;
        MSG msg;
        while (!stop) {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            WaitMessage();
        }
        DestroyWindow(w);
    });
    while (worker.load() == nullptr)
        std::this_thread::yield();
    EXPECT_EQ(SendMessageA(worker, WM_GETTEXTLENGTH, 0, 0), 6);
    char text[16];
    EXPECT_EQ(GetWindowTextA(worker, text, sizeof text), 6);
    EXPECT_STREQ(text, "worker");
    stop = true;
    PostMessageA(worker, WM_NULL, 0, 0);
    thread.join();
}

TEST_F(QueueTest, QuitComesAfterThePostedMessages)
{
    HWND w = MakeWindow();
    Pump();
    PostQuitMessage(3);
    PostMessageA(w, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

} // namespace
} // namespace ui::test
