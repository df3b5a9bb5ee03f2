/*
 * Tests the application-framework layer: message maps searched from the most derived class down to
 * its bases, the application's run loop with its idle calls and exit code, AfxMessageBox captions
 * and string-table prompts, and a window looked up before it is subclassed. Each frame logs its
 * handlers into a vector owned by the test, so the order of the calls can be compared whole.
 */
#include "UiFixture.h"

#include "platform/ui/afx/AfxWin.h"

namespace ui::test {
namespace {

using AppTest = UiTest;

class CountingFrame : public CFrameWnd {
public:
    // A reference to the test's vector, so the log survives after the frame has deleted itself.
    std::vector<std::string>& events;
    explicit CountingFrame(std::vector<std::string>& log)
        : events(log)
    {
    }

protected:
    int OnCreate(LPCREATESTRUCT create)
    {
        events.push_back("create");
        return CFrameWnd::OnCreate(create);
    }
    void OnTimer(UINT_PTR id)
    {
        events.push_back("timer " + std::to_string(id));
        // Killing the timer in its own handler makes it fire once, which is why the expected log
        // holds "timer 9" only once.
        KillTimer(id);
    }
    void OnHello() { events.push_back("command 40001"); }
    // Doubles the value here; LoudFrame's entry triples it, so an answer of 21 to 7 shows that the
    // derived map was searched first.
    LRESULT OnPing(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) * 2; }
    void OnDestroy()
    {
        events.push_back("destroy");
        CFrameWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CountingFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_COMMAND(40001, OnHello)
ON_MESSAGE(WM_USER + 5, OnPing)
END_MESSAGE_MAP()

// A class below it with a map of its own: its entries come first, the base's still answer.
class LoudFrame : public CountingFrame {
public:
    using CountingFrame::CountingFrame;

protected:
    LRESULT OnPing(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) * 3; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LoudFrame, CountingFrame)
ON_MESSAGE(WM_USER + 5, OnPing)
END_MESSAGE_MAP()

TEST_F(AppTest, MessageMapsDispatchByNumberFromTheMostDerivedClassDown)
{
    std::vector<std::string> events;
    // Made on the heap because the frame deletes itself when its window is destroyed.
    auto* frame = new LoudFrame(events);
    ASSERT_TRUE(frame->Create(nullptr, "Frame"));
    HWND window = frame->GetSafeHwnd();
    EXPECT_EQ(CWnd::FromHandlePermanent(window), frame);
    EXPECT_EQ(SendMessageA(window, WM_USER + 5, 7, 0), 21);
    SendMessageA(window, WM_COMMAND, 40001, 0);
    // Advance and Pump let the 50 ms timer come due and be delivered before the window goes.
    frame->SetTimer(9, 50, nullptr);
    Advance(50);
    Pump();
    // The frame deletes itself with its window.
    DestroyWindow(window);
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
    EXPECT_EQ(events, (std::vector<std::string> { "create", "command 40001", "timer 9", "destroy" }));
}

class IdleApp : public CWinApp {
public:
    std::vector<LONG> idleCounts;
    std::vector<std::string> events;

    BOOL InitInstance() override
    {
        auto* frame = new CountingFrame(events);
        if (!frame->Create(nullptr, "Idle", WS_OVERLAPPEDWINDOW | WS_VISIBLE))
            return FALSE;
        m_pMainWnd = frame;
        return TRUE;
    }
    BOOL OnIdle(LONG count) override
    {
        idleCounts.push_back(count);
        // Asks for more idle time at counts 0 and 1 and stops at 2, so each idle run logs 0, 1, 2.
        // The WM_USER posted at the first wait starts a second run from 0, and the WM_CLOSE posted
        // at the second wait ends the loop.
        return count < 2;
    }
    int ExitInstance() override
    {
        events.push_back("exit");
        // AfxWinMain returns this value, which is how the test sees that ExitInstance ran.
        return 7;
    }
};

TEST_F(AppTest, RunCallsOnIdleWhileTheQueueIsEmptyUntilItSaysStop)
{
    IdleApp app;
    int waits = 0;
    SetIdleHook([&] {
        // Each time the loop waits: first a message, then a close.
        ++waits;
        if (waits == 1)
            PostMessageA(app.m_pMainWnd->GetSafeHwnd(), WM_USER, 0, 0);
        else if (waits == 2)
            PostMessageA(app.m_pMainWnd->GetSafeHwnd(), WM_CLOSE, 0, 0);
    });
    char name[] = "idle";
    char* argv[] = { name };
    EXPECT_EQ(AfxWinMain(1, argv), 7);
    EXPECT_EQ(app.idleCounts, (std::vector<LONG> { 0, 1, 2, 0, 1, 2 }));
    EXPECT_EQ(app.events, (std::vector<std::string> { "create", "destroy", "exit" }));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    // The application name comes from argv[0] when no name was given.
    EXPECT_STREQ(app.m_pszAppName, "idle");
}

class FailingApp : public CWinApp {
public:
    BOOL InitInstance() override { return FALSE; }
    int ExitInstance() override { return 5; }
};

TEST_F(AppTest, AFailedStartGoesStraightToExitInstance)
{
    FailingApp app;
    // InitInstance fails, so no loop runs and ExitInstance's 5 is the result.
    EXPECT_EQ(AfxWinMain(0, nullptr), 5);
}

TEST_F(AppTest, AfxMessageBoxWorksBeforeAndWithTheApplicationObject)
{
    {
        // ScriptedAnswers answers the box and records what it was asked. With no application
        // object yet, the caption is empty.
        ScriptedAnswers answers { IDOK };
        EXPECT_EQ(AfxMessageBox("No application yet"), IDOK);
        EXPECT_EQ(answers.Asked().at(0).caption, "");
    }
    CWinApp app("Korrel");
    ScriptedAnswers answers { IDYES };
    EXPECT_EQ(AfxMessageBox("Empty the scrapyard?", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(answers.Asked().at(0).caption, "Korrel");
    // A number passed to AfxMessageBox is looked up in the string table, and the entry becomes the
    // box's text.
    AddString(61700, "A prompt from the string table");
    answers.Add(IDOK);
    EXPECT_EQ(AfxMessageBox(61700), IDOK);
    EXPECT_EQ(answers.Asked().at(1).text, "A prompt from the string table");
}

TEST_F(AppTest, AWindowLookedUpBeforeItIsSubclassedTakesItsObjectWithoutHanging)
{
    HWND window = CreateWindowExA(0, "Recorder", "Pane", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // A temporary object stands for the window until SubclassWindow attaches `pane`; after that,
    // lookups return `pane`.
    CWnd* temporary = CWnd::FromHandle(window);
    ASSERT_NE(temporary, nullptr);
    CWnd pane;
    ASSERT_TRUE(pane.SubclassWindow(window));
    EXPECT_EQ(CWnd::FromHandle(window), &pane);
    pane.DestroyWindow();
}

} // namespace
} // namespace ui::test
