// The frame's furniture in the document/view program: a toolbar with a bitmap button and a child
// dialog in placeholder slots, a status bar, and a 1 x 2 static splitter with two views over one
// document, driven by input alone.

#include "TestFrameApp.h"

#include "platform/ui/Resources.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/afx/AfxControls.h"
#include "platform/ui/afx/AfxDialog.h"
#include "platform/ui/afx/AfxExt.h"
#include "testkit/Bitmap.h"
#include "testkit/Png.h"

#include <cstdlib>

namespace ui::test {
namespace {

// Fixture that gives each test a fresh SplitApp with its split frame built by InitInstance, then
// moved to the same 640 x 420 rectangle at (40, 40). That way the pane, bar and slot geometry the
// tests assert comes out the same in every test.
class FrameTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        AddTestFrameResources();
        AddSplitFrameResources();
        // CommandLog is shared by every app and every test, so it is emptied before the app is
        // built; the tests then compare it against only their own commands.
        CommandLog().clear();
        app = std::make_unique<SplitApp>();
        ASSERT_TRUE(app->InitInstance());
        // The dynamic_cast gives null if the main window is not a SplitFrame, and ASSERT_NE then
        // ends the test before any member of frame is used.
        frame = dynamic_cast<SplitFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        // As the frame first shows, before anything moves it.
        toolBarAtStart = ScreenRectOf(&frame->toolBar);
        // Moving the frame lays the bars and splitter out again. Pump delivers the messages this
        // queues, and OnIdle(0) runs the idle pass that sets the toolbar's disabled and checked
        // button states checked below.
        frame->MoveWindow(40, 40, 640, 420);
        Pump();
        app->OnIdle(0);
    }
    void TearDown() override
    {
        // The app, and with it its frame and views, goes before the base fixture's own teardown
        // runs.
        app.reset();
        UiTest::TearDown();
    }
    void RunSteps(InputSteps& steps) { RunProgramSteps(*app, steps, *headless); }
    // The splitter has one row, so column 0 is the left pane and column 1 the right; the cast
    // yields null for a pane that is not a CView.
    CView* Pane(int column) { return dynamic_cast<CView*>(frame->splitter.GetPane(0, column)); }
    CRect ScreenRectOf(CWnd* w)
    {
        CRect r;
        w->GetWindowRect(&r);
        return r;
    }
    // Does nothing unless TARVIK_UI_SHOTS names a folder; name is used as the file name inside it.
    void Keep(const char* name, HWND window)
    {
        if (const char* folder = std::getenv("TARVIK_UI_SHOTS"))
            SaveWindowPng(window, std::string(folder) + "/" + name);
    }
    // Compares a window's picture with its fixture (TARVIK_UPDATE_GOLDEN writes it instead).
    void CheckPicture(HWND window, const std::string& name)
    {
        const WindowPicture p = CaptureWindow(window);
        ASSERT_FALSE(p.pixels.empty());
        std::vector<std::uint8_t> rgba;
        rgba.reserve(p.pixels.size() * 4);
        // Each pixel is read as 0x00RRGGBB and split into red, green and blue bytes with alpha
        // 255, so 0x00204080 becomes 0x20, 0x40, 0x80, 255.
        for (std::uint32_t px : p.pixels)
            rgba.insert(rgba.end(), { static_cast<std::uint8_t>(px >> 16), static_cast<std::uint8_t>(px >> 8), static_cast<std::uint8_t>(px), 255 });
        const std::string fixture = "tests/fixtures/" + name + ".png";
        if (std::getenv("TARVIK_UPDATE_GOLDEN")) {
            ASSERT_TRUE(testkit::WritePng(fixture, rgba, p.width, p.height));
            return;
        }
        // A tolerance of 0 means every pixel must equal the fixture; the diff picture's path lies
        // in the test's temporary directory, named after the fixture.
        const auto result = testkit::CompareRgbaToPng(rgba, p.width, p.height, fixture, 0, ::testing::TempDir() + name + "_diff.png");
        EXPECT_TRUE(result) << name << ": " << result.message;
    }
    CString StatusText()
    {
        return frame->statusBar.GetPaneText(0);
    }

    std::unique_ptr<SplitApp> app;
    SplitFrame* frame { nullptr };
    CRect toolBarAtStart;
};

TEST_F(FrameTest, BarsTakeTheEdgesAndTheSplitterTheRest)
{
    CRect client, tool, status, split;
    frame->GetClientRect(&client);
    frame->ClientToScreen(&client);
    tool = ScreenRectOf(&frame->toolBar);
    status = ScreenRectOf(&frame->statusBar);
    split = ScreenRectOf(&frame->splitter);
    EXPECT_EQ(tool.top, client.top);
    EXPECT_EQ(tool.Height(), 26);
    EXPECT_EQ(toolBarAtStart.Height(), 26) << "laid out before the frame was first shown";
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(split.top, tool.bottom);
    EXPECT_EQ(split.bottom, status.top);
    EXPECT_EQ(split.Width(), client.Width());
    // The first pane has its ideal width, the second the rest.
    EXPECT_EQ(ScreenRectOf(Pane(0)).Width(), 200 - 2 * CSplitterWnd::kPaneBorder);
    EXPECT_EQ(ScreenRectOf(Pane(1)).right, split.right - CSplitterWnd::kPaneBorder);
    // The placeholders hold their windows.
    CRect slot;
    // Toolbar item 5 is the placeholder slot, and the child dialog must fill exactly its rectangle
    // in screen coordinates.
    frame->toolBar.GetItemRect(5, &slot);
    frame->toolBar.ClientToScreen(&slot);
    EXPECT_EQ(ScreenRectOf(&frame->toolDialog), slot);
    EXPECT_EQ(StatusText(), CString("Ready"));
}

TEST_F(FrameTest, TheIdlePassUpdatesTheToolbarAndTheButtonsSendCommands)
{
    EXPECT_TRUE(frame->toolBar.GetButtonStyle(0) & TBBS_DISABLED) << "cut is disabled by the view";
    EXPECT_TRUE(frame->toolBar.GetButtonStyle(3) & TBBS_CHECKED) << "grid is checked";
    CRect paste, button;
    frame->toolBar.GetItemRect(1, &paste);
    frame->toolBar.ClientToScreen(&paste);
    button = ScreenRectOf(&frame->bitmapButton);
    InputSteps steps(*headless);
    // Each step reads state that the previous step's input produced, so the status text is read
    // only after the pointer has reached the paste button.
    steps.Add([&] { headless->MoveMouse(paste.CenterPoint().x, paste.CenterPoint().y); });
    CString flyBy;
    std::string tip;
    steps.Add([&] {
        flyBy = StatusText();
        Advance(600); // the pointer rests: the tip comes
    });
    steps.Add([&] {
        if (HWND window = FindWindowA("tooltips_class32", nullptr)) {
            CString text;
            CWnd::FromHandle(window)->GetWindowText(text);
            tip = text.str();
            Keep("toolbar-tip.png", window);
        }
        Keep("toolbar.png", frame->GetSafeHwnd());
        // Paste is clicked before the bitmap button, so the log must show the view's command first
        // and then the frame's.
        headless->Click(display::Button::Left, paste.CenterPoint().x, paste.CenterPoint().y);
        headless->Click(display::Button::Left, button.CenterPoint().x, button.CenterPoint().y);
    });
    RunSteps(steps);
    EXPECT_EQ(flyBy, CString("Inserts what the clipboard holds"));
    EXPECT_EQ(tip, "Paste");
    EXPECT_EQ(FindWindowA("tooltips_class32", nullptr), nullptr) << "a press takes the tip away";
    TOOLINFO info;
    // Point (1, 5) in toolbar client coordinates lies before the first button, so no tool is hit
    // and -1 comes back.
    EXPECT_EQ(frame->toolBar.OnToolHitTest(CPoint(1, 5), &info), -1) << "left of the first button";
    EXPECT_EQ(CommandLog(), (std::vector<std::string> { "view paste", "frame bitmap button" }));
}

TEST_F(FrameTest, TheStatusBarShowsThePromptWhileTheMenuIsOpenAndReadyAfter)
{
    HWND window = frame->GetSafeHwnd();
    // Menu bar item 1 is Edit, and item 1 of its popup is Paste, whose prompt is the same one the
    // toolbar's paste button shows.
    HMENU edit = ::GetSubMenu(::GetMenu(window), 1);
    const POINT bar = BarItemPoint(window, 1);
    CString whileOpen;
    InputSteps steps(*headless);
    steps.Add([&] { headless->Click(display::Button::Left, bar.x, bar.y); });
    steps.Add([&] {
        const POINT paste = PopupItemPoint(edit, 1);
        headless->MoveMouse(paste.x, paste.y);
    });
    steps.Add([&] {
        whileOpen = StatusText();
        // The bar's open item, the popup with a disabled, a hot and a popup item, the toolbar, the
        // splitter and the prompt in the status bar.
        CheckPicture(window, "frame_menu_open");
        CheckPicture(FindWindowA("#32768", nullptr), "menu_popup");
        // The first Escape closes the popup and the second leaves the menu bar. Only then does the
        // status bar go back to Ready.
        headless->Key(VK_ESCAPE);
        headless->Key(VK_ESCAPE);
    });
    RunSteps(steps);
    EXPECT_EQ(whileOpen, CString("Inserts what the clipboard holds"));
    EXPECT_EQ(StatusText(), CString("Ready"));
}

TEST_F(FrameTest, F6AndShiftF6MoveThroughThePanes)
{
    // The active view is recorded before each key. Starting on Pane(0), F6 goes to Pane(1), F6
    // again wraps back to Pane(0), and Shift+F6 goes back one, wrapping to Pane(1).
    std::vector<CView*> active;
    InputSteps steps(*headless);
    steps.Add([&] {
        active.push_back(frame->GetActiveView());
        headless->Key(VK_F6);
    });
    steps.Add([&] {
        active.push_back(frame->GetActiveView());
        headless->Key(VK_F6);
    });
    steps.Add([&] {
        active.push_back(frame->GetActiveView());
        headless->KeyDown(VK_SHIFT);
        headless->Key(VK_F6);
        headless->KeyUp(VK_SHIFT);
    });
    steps.Add([&] { active.push_back(frame->GetActiveView()); });
    RunSteps(steps);
    EXPECT_EQ(active, (std::vector<CView*> { Pane(0), Pane(1), Pane(0), Pane(1) }));
    EXPECT_EQ(::GetFocus(), Pane(1)->GetSafeHwnd());
}

TEST_F(FrameTest, DraggingTheBarResizesBothPanes)
{
    const CRect left = ScreenRectOf(Pane(0));
    const CRect right = ScreenRectOf(Pane(1));
    // The bar starts one pane border to the right of the left pane's window, so adding half of
    // kBarWidth presses the bar's middle.
    const int barX = left.right + CSplitterWnd::kPaneBorder + CSplitterWnd::kBarWidth / 2;
    const int y = left.CenterPoint().y;
    InputSteps steps(*headless);
    steps.Add([&] {
        // The drag is 40 pixels in two 20-pixel moves. The left pane must grow by 40 and the right
        // pane shrink by 40, while its right edge stays where it was.
        headless->Press(display::Button::Left, barX, y);
        headless->MoveMouse(barX + 20, y);
        headless->MoveMouse(barX + 40, y);
        headless->ReleaseButton(display::Button::Left, barX + 40, y);
    });
    RunSteps(steps);
    EXPECT_EQ(ScreenRectOf(Pane(0)).Width(), left.Width() + 40);
    EXPECT_EQ(ScreenRectOf(Pane(1)).Width(), right.Width() - 40);
    EXPECT_EQ(ScreenRectOf(Pane(1)).right, right.right);
    Keep("frame-splitter.png", frame->GetSafeHwnd());
}

TEST_F(FrameTest, UpdateAllViewsReachesTheOtherPaneWithItsHint)
{
    auto* first = dynamic_cast<TestView*>(Pane(0));
    auto* second = dynamic_cast<PlanScrollView*>(Pane(1));
    ASSERT_NE(second, nullptr);
    second->hints.clear();
    first->updates.clear();
    // The first pane is the sender and 3 is the hint. Only the other view records it, and the
    // sender's own update list stays empty.
    first->GetDocument()->UpdateAllViews(first, 3);
    EXPECT_EQ(second->hints, (std::vector<LPARAM> { 3 }));
    EXPECT_TRUE(first->updates.empty()) << "the sender is not told";
}

TEST_F(FrameTest, TheChildDialogInTheToolbarTakesTypedText)
{
    CWnd* edit = frame->toolDialog.GetDlgItem(static_cast<int>(kToolDialogEdit));
    ASSERT_NE(edit, nullptr);
    const CRect box = ScreenRectOf(edit);
    InputSteps steps(*headless);
    steps.Add([&] { headless->Click(display::Button::Left, box.CenterPoint().x, box.CenterPoint().y); });
    steps.Add([&] { headless->Type("lobby"); });
    RunSteps(steps);
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(text, CString("lobby"));
    // Typing into the dialog's edit box must not raise any frame or view command.
    EXPECT_TRUE(CommandLog().empty());
}

// A frame that refuses its window in WM_CREATE deletes itself as the window goes; the template
// that made it must not touch it afterwards.
class RefusingFrame : public CFrameWnd {
    DECLARE_DYNCREATE(RefusingFrame)

protected:
    // Returning -1 from WM_CREATE makes the frame's window creation fail.
    int OnCreate(LPCREATESTRUCT) { return -1; }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(RefusingFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(RefusingFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(UiTest, AFrameThatRefusesItsWindowFailsTheNewDocumentAndIsGone)
{
    AddTestFrameResources();
    CWinApp app("Refuser");
    // The template is allocated with new and handed to the app by AddDocTemplate; the test never
    // deletes it itself.
    auto* refusing = new CSingleDocTemplate(kTestFrameResource, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(RefusingFrame), RUNTIME_CLASS(TestView));
    app.AddDocTemplate(refusing);
    // A null path asks for a new document. Since the frame cannot get its window, nullptr comes
    // back, no main window is set and no top-level window remains.
    EXPECT_EQ(refusing->OpenDocumentFile(nullptr), nullptr);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(GetTopWindow(nullptr), nullptr);
}

} // namespace
} // namespace ui::test
