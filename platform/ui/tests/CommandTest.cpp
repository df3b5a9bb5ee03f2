// Commands through the document/view program: routing, update-UI, notifications and their
// reflection, accelerators, menus opened by pointer and keys, and a context menu.

#include "TestFrameApp.h"

#include "platform/ui/ThreadQueue.h"

namespace ui::test {
namespace {

// Starts the program by calling InitInstance directly and keeps its frame, active view and
// document. Pump then handles the messages left over from startup before a test begins.
class CommandTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        AddTestFrameResources();
        CommandLog().clear();
        char name[] = "tester";
        char* argv[] = { name };
        app = std::make_unique<TestApp>();
        // The program starts as AfxWinMain would, without running its loop.
        ASSERT_TRUE(app->InitInstance()) << "no frame";
        frame = dynamic_cast<TestFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        view = dynamic_cast<TestView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        document = dynamic_cast<TestDoc*>(view->GetDocument());
        (void)argv;
        Pump();
    }
    void TearDown() override
    {
        // The application is destroyed before the base teardown runs.
        app.reset();
        UiTest::TearDown();
    }
    // Runs the program's loop until every step ran and the queue is empty, then closes it.
    void RunSteps(InputSteps& steps) { RunProgramSteps(*app, steps, *headless); }

    std::unique_ptr<TestApp> app;
    TestFrame* frame { nullptr };
    TestView* view { nullptr };
    TestDoc* document { nullptr };
};

TEST_F(CommandTest, TheShellCommandMakesTheDocumentItsFrameAndItsView)
{
    EXPECT_EQ(document->GetDocTemplate() != nullptr, true);
    EXPECT_EQ(document->Views().size(), 1u);
    CString title;
    frame->GetWindowText(title);
    // The title is the document's name, then a dash, then the application name.
    EXPECT_STREQ(title, "Plan - Tester");
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_NE(::GetMenu(frame->GetSafeHwnd()), nullptr);
    // The view fills the client area.
    CRect client, pane;
    frame->GetClientRect(&client);
    view->GetWindowRect(&pane);
    frame->ScreenToClient(&pane);
    EXPECT_EQ(pane, client);
}

TEST_F(CommandTest, ACommandGoesToTheViewThenTheDocumentThenTheFrameThenTheApplication)
{
    // Each id has its first handler in a different class along the route. ID_ORPHAN has none, so
    // it logs nothing, and six commands give five entries. ID_SHAPE_FIRST + 2 is caught by the
    // frame as part of a range, which logs the offset 2.
    for (UINT id : { ID_ALL, ID_DOC_FRAME_APP, ID_FRAME_APP, ID_APP_ONLY, ID_SHAPE_FIRST + 2, ID_ORPHAN })
        frame->SendMessage(WM_COMMAND, id, 0);
    EXPECT_EQ(CommandLog(), (std::vector<std::string> { "view all", "doc dfa", "frame fa", "app only", "frame shape 2" }));
}

// Each class's answer is remembered apart: asked again, in another order, every command takes the
// same route, a class that has no entry for it still passing it on.
TEST_F(CommandTest, ARouteFoundOnceIsTakenTheSameWayAgain)
{
    const std::vector<UINT> ids { ID_ALL, ID_DOC_FRAME_APP, ID_FRAME_APP, ID_APP_ONLY, ID_SHAPE_FIRST + 2, ID_ORPHAN };
    for (UINT id : ids)
        frame->SendMessage(WM_COMMAND, id, 0);
    const std::vector<std::string> first = CommandLog();
    CommandLog().clear();
    for (auto id = ids.rbegin(); id != ids.rend(); ++id)
        frame->SendMessage(WM_COMMAND, *id, 0);
    for (UINT id : ids)
        frame->SendMessage(WM_COMMAND, id, 0);
    // The reversed pass should log the first pass backwards, and the forward pass should log it
    // again unchanged.
    std::vector<std::string> expected(first.rbegin(), first.rend());
    expected.insert(expected.end(), first.begin(), first.end());
    EXPECT_EQ(CommandLog(), expected);
}

TEST_F(CommandTest, UpdateUiAsksTheSameRoute)
{
    // Records what an update handler asked for. Setting m_bEnableChanged in Enable marks that the
    // item was dealt with, as the base class would.
    struct Probe : CCmdUI {
        int enabled { -1 };
        int checked { -1 };
        void Enable(BOOL on) override
        {
            enabled = on;
            m_bEnableChanged = TRUE;
        }
        void SetCheck(int check) override { checked = check; }
    };
    Probe cut;
    cut.m_nID = ID_EDIT_CUT_T;
    // The second argument asks DoUpdate to disable items that have no handler. Cut has an update
    // handler that disables it, so DoUpdate returns TRUE with enabled 0.
    EXPECT_TRUE(cut.DoUpdate(frame, TRUE));
    EXPECT_EQ(cut.enabled, 0);
    Probe orphan;
    orphan.m_nID = ID_ORPHAN;
    // No class on the route handles ID_ORPHAN, so DoUpdate returns FALSE and the item is disabled.
    EXPECT_FALSE(orphan.DoUpdate(frame, TRUE));
    EXPECT_EQ(orphan.enabled, 0) << "no handler, no command";
    Probe appOnly;
    appOnly.m_nID = ID_APP_ONLY;
    // The application's command handler is enough for the item to be enabled, even with no update
    // handler.
    appOnly.DoUpdate(frame, TRUE);
    EXPECT_EQ(appOnly.enabled, 1) << "the application handles it";
}

// A control that answers one of its own notifications itself.
class ClickSelf : public CWnd {
public:
    int clicks { 0 };

protected:
    void OnClick(NMHDR*, LRESULT* result)
    {
        ++clicks;
        *result = 9;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ClickSelf, CWnd)
ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
END_MESSAGE_MAP()

TEST_F(CommandTest, NotificationsAreReflectedToTheControlFirstThenRoutedById)
{
    ClickSelf control;
    ASSERT_TRUE(control.Create(AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 10, 10), view, 600));
    NMHDR click { control.GetSafeHwnd(), 600, NM_CLICK };
    // The reflected NM_CLICK is answered by the control, and its 9 comes back to the sender.
    EXPECT_EQ(view->SendMessage(WM_NOTIFY, 600, reinterpret_cast<LPARAM>(&click)), 9);
    EXPECT_EQ(control.clicks, 1);
    NMHDR dbl { control.GetSafeHwnd(), 600, NM_DBLCLK };
    // The control has no reflect entry for NM_DBLCLK, so it goes on to the view's handler for id
    // 600, which answers 5 and logs.
    EXPECT_EQ(view->SendMessage(WM_NOTIFY, 600, reinterpret_cast<LPARAM>(&dbl)), 5);
    EXPECT_EQ(CommandLog(), (std::vector<std::string> { "view notify 600" }));
}

TEST_F(CommandTest, UpdateAllViewsTellsTheOtherViewsWithTheHint)
{
    CCreateContext context;
    context.m_pCurrentDoc = document;
    context.m_pNewViewClass = RUNTIME_CLASS(TestView);
    // A second view of the same document in the next pane id, so that UpdateAllViews has a view
    // other than the sender to tell.
    auto* second = dynamic_cast<TestView*>(frame->CreateView(&context, AFX_IDW_PANE_FIRST + 1));
    ASSERT_NE(second, nullptr);
    view->updates.clear();
    CObject* hintObject = document;
    // The sender `view` is skipped, and only `second` receives the hint 7 and the object.
    document->UpdateAllViews(view, 7, hintObject);
    EXPECT_TRUE(view->updates.empty());
    ASSERT_EQ(second->updates.size(), 1u);
    EXPECT_EQ(second->updates[0].sender, view);
    EXPECT_EQ(second->updates[0].hint, 7);
    EXPECT_EQ(second->updates[0].object, hintObject);
}

TEST_F(CommandTest, AMenuBarPopupIsUpdatedBeforeItOpensAndItsItemIsChosenByThePointer)
{
    HWND window = frame->GetSafeHwnd();
    HMENU edit = ::GetSubMenu(::GetMenu(window), 1);
    InputSteps steps(*headless);
    // The screen point of the second bar item, the Edit menu; clicking it opens the popup, whose
    // states are read in the next step while it is open.
    const POINT bar = BarItemPoint(window, 1);
    UINT cutState = 0, orphanState = 0, pasteState = 0;
    steps.Add([&] { headless->Click(display::Button::Left, bar.x, bar.y); });
    steps.Add([&] {
        cutState = GetMenuState(edit, ID_EDIT_CUT_T, MF_BYCOMMAND);
        orphanState = GetMenuState(edit, ID_ORPHAN, MF_BYCOMMAND);
        pasteState = GetMenuState(edit, ID_EDIT_PASTE_T, MF_BYCOMMAND);
        const POINT paste = PopupItemPoint(edit, 1);
        headless->MoveMouse(paste.x, paste.y);
        // Choosing Paste sends the one command logged. Cut was greyed by its update handler and
        // Orphan because nothing handles it.
        headless->Click(display::Button::Left, paste.x, paste.y);
    });
    RunSteps(steps);
    EXPECT_TRUE(cutState & MF_GRAYED);
    EXPECT_TRUE(orphanState & MF_GRAYED);
    EXPECT_FALSE(pasteState & MF_GRAYED);
    EXPECT_EQ(CommandLog(), (std::vector<std::string> { "view paste" }));
    // "#32768" is the window class of a popup menu; none should remain once an item is chosen.
    EXPECT_EQ(FindWindowA("#32768", nullptr), nullptr) << "the popup box went";
}

TEST_F(CommandTest, KeysOpenTheBarAndWalkIt)
{
    // Alt alone, Right to "Edit", Down opens it on its first item, Down skips nothing, Enter.
    HWND window = frame->GetSafeHwnd();
    HMENU viewMenu = ::GetSubMenu(::GetMenu(window), 2);
    UINT gridState = 0;
    InputSteps steps(*headless);
    steps.Add([&] {
        headless->KeyDown(VK_MENU);
        headless->KeyUp(VK_MENU);
    });
    steps.Add([&] {
        // Two steps right from the first item reach the third menu, the one `viewMenu` holds,
        // whose checked grid item is read in the next step.
        headless->Key(VK_RIGHT);
        headless->Key(VK_RIGHT);
        headless->Key(VK_DOWN);
    });
    steps.Add([&] {
        gridState = GetMenuState(viewMenu, ID_VIEW_GRID, MF_BYCOMMAND);
        headless->Key(VK_DOWN);
        headless->Key(VK_RETURN);
    });
    // Alt+E, then the mnemonic of Shape and of Square.
    steps.Add([&] {
        headless->KeyDown(VK_MENU);
        headless->Key('E');
        headless->KeyUp(VK_MENU);
    });
    steps.Add([&] {
        // The first S chooses the Shape submenu of Edit and the second chooses Square, which the
        // frame logs as shape 1.
        headless->Key('S');
        headless->Key('S');
    });
    // F10 then Escape twice leaves without a command.
    steps.Add([&] {
        // The first Escape closes the opened popup and the second leaves the bar, so nothing is
        // chosen.
        headless->Key(VK_F10);
        headless->Key(VK_DOWN);
        headless->Key(VK_ESCAPE);
        headless->Key(VK_ESCAPE);
    });
    RunSteps(steps);
    EXPECT_TRUE(gridState & MF_CHECKED);
    EXPECT_EQ(CommandLog(), (std::vector<std::string> { "view all", "frame shape 1" }));
}

TEST_F(CommandTest, AcceleratorsSendCommandsUnlessTheirItemIsDisabled)
{
    InputSteps steps(*headless);
    steps.Add([&] {
        // Ctrl+X is dropped because Cut's item is disabled, and Ctrl+V sends Paste. The log
        // therefore holds Paste alone.
        headless->KeyDown(VK_CONTROL);
        headless->Key('X');
        headless->Key('V');
        headless->KeyUp(VK_CONTROL);
    });
    RunSteps(steps);
    EXPECT_EQ(CommandLog(), (std::vector<std::string> { "view paste" }));
}

TEST_F(CommandTest, AContextMenuReturnsTheChosenCommandWithoutSendingIt)
{
    CRect r;
    view->GetWindowRect(&r);
    const POINT at = r.CenterPoint();
    HMENU shown = nullptr;
    InputSteps steps(*headless);
    steps.Add([&] { headless->Click(display::Button::Right, at.x, at.y); });
    steps.Add([&] {
        // The popup window keeps its menu handle in its user data, and that is how the test finds
        // the menu's items.
        shown = reinterpret_cast<HMENU>(GetWindowLongPtrA(FindWindowA("#32768", nullptr), GWLP_USERDATA));
        const POINT item = PopupItemPoint(shown, 1);
        headless->MoveMouse(item.x, item.y);
        // Choosing with the right button still chooses the item, and the id goes into
        // contextResult rather than out as WM_COMMAND.
        headless->Click(display::Button::Right, item.x, item.y);
    });
    RunSteps(steps);
    EXPECT_EQ(view->contextResult, ID_CTX_DELETE);
    const RECT box = OpenPopupBox();
    // A right edge of 0 means no popup box is left open.
    EXPECT_EQ(box.right, 0);
    EXPECT_TRUE(CommandLog().empty());
}

TEST_F(CommandTest, TheMenuKeyAsksForTheContextMenuOfTheFocus)
{
    InputSteps steps(*headless);
    bool shown = false;
    steps.Add([&] { headless->Key(VK_APPS); });
    steps.Add([&] {
        shown = FindWindowA("#32768", nullptr) != nullptr;
        // Down highlights the first item, the one for ID_CTX_OPEN, which Enter then chooses.
        headless->Key(VK_DOWN);
        headless->Key(VK_RETURN);
    });
    RunSteps(steps);
    EXPECT_TRUE(shown);
    EXPECT_EQ(view->contextResult, ID_CTX_OPEN);
}

} // namespace
} // namespace ui::test
