/*
 * Gives the test document, view, frame and application their runtime classes and command maps, and
 * registers the resources they load: strings, menus, accelerators, a toolbar bitmap and a child
 * dialog. SplitFrame builds a toolbar with two embedded child windows and a status bar, and splits
 * its client into a TestView and a PlanScrollView. InputSteps feeds queued input one step per idle
 * pass. RunProgramSteps pumps through the application's own pretranslation until the steps are
 * consumed, and the point helpers locate popup and menu bar items on screen.
 */
#include "TestFrameApp.h"

#include "platform/ui/Resources.h"
#include "platform/ui/ThreadQueue.h"
#include "testkit/Bitmap.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/menus/MenuLook.h"

namespace ui::test {

// ID_ALL is mapped in the document, view, frame and application, ID_DOC_FRAME_APP in the document,
// frame and application, ID_FRAME_APP in the frame and application, and ID_APP_ONLY only in the
// application. The command routing order therefore decides which handler runs.
IMPLEMENT_DYNCREATE(TestDoc, CDocument)
BEGIN_MESSAGE_MAP(TestDoc, CDocument)
ON_COMMAND(ID_ALL, OnAll)
ON_COMMAND(ID_DOC_FRAME_APP, OnDocFrameApp)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(TestView, CView)
BEGIN_MESSAGE_MAP(TestView, CView)
ON_COMMAND(ID_ALL, OnAll)
ON_COMMAND(ID_EDIT_PASTE_T, OnPaste)
ON_COMMAND(ID_EDIT_CUT_T, OnCut)
ON_COMMAND(ID_VIEW_GRID, OnGrid)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT_T, OnUpdateCut)
ON_UPDATE_COMMAND_UI(ID_VIEW_GRID, OnUpdateGrid)
ON_NOTIFY(NM_DBLCLK, 600, OnItemDoubleClick)
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(TestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
ON_COMMAND(ID_ALL, OnAll)
ON_COMMAND(ID_DOC_FRAME_APP, OnDocFrameApp)
ON_COMMAND(ID_FRAME_APP, OnFrameApp)
ON_COMMAND_RANGE(ID_SHAPE_FIRST, ID_SHAPE_LAST, OnShape)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND(ID_ALL, OnAll)
ON_COMMAND(ID_DOC_FRAME_APP, OnAll)
ON_COMMAND(ID_FRAME_APP, OnAll)
ON_COMMAND(ID_APP_ONLY, OnAppOnly)
END_MESSAGE_MAP()

void AddTestFrameResources()
{
    AddString(kTestFrameResource, "Tester\n\nPlan\n");
    // The text before the newline is the command's prompt, and the text after it is the short tip.
    AddString(ID_EDIT_CUT_T, "Moves the selection to the clipboard\nCut");
    AddString(ID_EDIT_PASTE_T, "Inserts what the clipboard holds\nPaste");
    AddString(ID_VIEW_GRID, "Shows or hides the grid\nGrid");
    AddMenu(kTestFrameResource,
        {
            Popup("&File", { MenuItem("&New\tCtrl+N", ID_FILE_NEW), MenuSeparator(), MenuItem("E&xit", ID_APP_EXIT) }),
            Popup("&Edit",
                { MenuItem("Cu&t\tCtrl+X", ID_EDIT_CUT_T), MenuItem("&Paste\tCtrl+V", ID_EDIT_PASTE_T),
                    MenuSeparator(), MenuItem("&Orphan", ID_ORPHAN),
                    Popup("&Shape", { MenuItem("&Circle", ID_SHAPE_FIRST), MenuItem("&Square", ID_SHAPE_FIRST + 1) }) }),
            Popup("&View", { MenuItem("&Grid", ID_VIEW_GRID), MenuItem("&Everyone", ID_ALL) }),
        });
    // The context menu is a single popup with no title holding two items.
    AddMenu(kTestContextMenu, { Popup("", { MenuItem("&Open", ID_CTX_OPEN), MenuItem("&Delete", ID_CTX_DELETE) }) });
    AddAccelerators(kTestFrameResource,
        {
            ACCEL { FVIRTKEY | FCONTROL, 'X', static_cast<WORD>(ID_EDIT_CUT_T) },
            ACCEL { FVIRTKEY | FCONTROL, 'V', static_cast<WORD>(ID_EDIT_PASTE_T) },
            ACCEL { FVIRTKEY, VK_F6, static_cast<WORD>(ID_NEXT_PANE) },
            ACCEL { FVIRTKEY | FSHIFT, VK_F6, static_cast<WORD>(ID_PREV_PANE) },
        });
}

namespace {

// There are six entries to match SetButtons(..., 6); the last two separators become slots 4 and 5
// for the embedded windows.
const UINT kToolButtons[] = { ID_EDIT_CUT_T, ID_EDIT_PASTE_T, ID_SEPARATOR, ID_VIEW_GRID, ID_SEPARATOR, ID_SEPARATOR };
const UINT kStatusPanes[] = { ID_SEPARATOR, ID_INDICATOR_CAPS };

} // namespace

IMPLEMENT_DYNCREATE(PlanScrollView, CScrollView)
IMPLEMENT_DYNCREATE(SplitFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(SplitFrame, CFrameWnd)
ON_WM_CREATE()
ON_BN_CLICKED(kToolBitmapButton, OnBitmapButton)
END_MESSAGE_MAP()

int SplitFrame::OnCreate(LPCREATESTRUCT create)
{
    // Returning -1 aborts the window's creation, both here and after each bar.
    if (CFrameWnd::OnCreate(create) == -1)
        return -1;
    if (!toolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_FLYBY | CBRS_TOOLTIPS) || !toolBar.LoadBitmap(kToolImages)
        || !toolBar.SetButtons(kToolButtons, 6))
        return -1;
    // Two placeholder slots: a bitmap button and a child dialog.
    toolBar.SetButtonInfo(4, kToolBitmapButton, TBBS_SEPARATOR, 26);
    // The separator widths reserve 26 and 120 pixels. GetItemRect then gives each slot's
    // rectangle, and the child window created for that slot fills it.
    toolBar.SetButtonInfo(5, static_cast<UINT>(kToolDialog), TBBS_SEPARATOR, 120);
    CRect slot;
    toolBar.GetItemRect(4, &slot);
    // The button is a child of the toolbar, so the slot's rectangle is in toolbar coordinates.
    bitmapButton.Create("", WS_CHILD | WS_VISIBLE | BS_BITMAP, slot, &toolBar, kToolBitmapButton);
    buttonPicture.Attach(::LoadBitmapA(nullptr, MAKEINTRESOURCEA(kToolImages)));
    bitmapButton.SetBitmap(static_cast<HBITMAP>(buttonPicture.GetSafeHandle()));
    toolDialog.Create(kToolDialog, &toolBar);
    toolBar.GetItemRect(5, &slot);
    toolDialog.MoveWindow(&slot);
    toolDialog.ShowWindow(SW_SHOW);
    // The status bar comes after the toolbar, and RecalcLayout then places both bars and the
    // client.
    if (!statusBar.Create(this) || !statusBar.SetIndicators(kStatusPanes, 2))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL SplitFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    // The splitter has one row and two columns: TestView on the left at 200 pixels, and
    // PlanScrollView on the right. Any failed step returns FALSE.
    return splitter.CreateStatic(this, 1, 2) && splitter.CreateView(0, 0, RUNTIME_CLASS(TestView), CSize(200, 0), context)
        && splitter.CreateView(0, 1, RUNTIME_CLASS(PlanScrollView), CSize(0, 0), context);
}

void AddSplitFrameResources()
{
    AddString(ID_INDICATOR_CAPS, "CAP");
    // Three 16 x 15 images: red, green, blue squares on the face colour.
    AddBitmap(kToolImages, testkit::Bmp24File(48, 15, [](int x, int y) -> std::uint32_t {
        // The strip is 48 x 15, three 16-pixel images, each with a 3-pixel face border on the
        // left, a 3-pixel one on the right and 2 pixels top and bottom. For example, (20, 5) gives
        // x % 16 = 4, which is inside, and x < 32, which makes it green.
        if (x % 16 < 3 || x % 16 > 12 || y < 2 || y > 12)
            return 0xC0C0C0;
        return x < 16 ? 0xC00000u : x < 32 ? 0x00A000u
                                           : 0x0000C0u;
    }));
    DialogTemplate t;
    t.id = kToolDialog;
    t.cx = 80;
    t.cy = 14;
    t.style = WS_CHILD | DS_CONTROL;
    // The positions and sizes are in dialog units, within the template's 80 x 14.
    t.items = { LText("Find:", IDC_STATIC, 2, 3, 20, 8), EditText(static_cast<int>(kToolDialogEdit), 24, 1, 52, 12) };
    AddDialog(t);
}

InputSteps::InputSteps(display::HeadlessBackend& headless)
    : m_headless(headless)
{
    // At most one step runs per idle pass, and only when the backend holds no input, so each
    // step's input is consumed before the next step runs.
    SetIdleHook([this] {
        if (m_headless.HasPendingEvents() || m_steps.empty())
            return;
        auto step = std::move(m_steps.front());
        m_steps.pop_front();
        step();
    });
}

InputSteps::~InputSteps()
{
    // The hook captures this, so it is removed before the object goes.
    SetIdleHook(nullptr);
}

void RunProgramSteps(CWinApp& app, InputSteps& steps, display::HeadlessBackend& headless)
{
    auto pump = [&] {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message != WM_QUIT && !app.PreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
    };
    steps.Add([] {}); // the last step's input is taken before this one runs
    // The idle call lets the application's idle work run every round. 2000 rounds of 5 ms bound
    // the wait.
    for (int guard = 0; guard < 2000 && !(steps.Done() && !headless.HasPendingEvents()); ++guard) {
        pump();
        app.OnIdle(0);
        WaitMessageFor(5);
    }
    pump();
}

RECT OpenPopupBox()
{
    RECT r {};
    // "#32768" is the system class of popup menu windows. With none open, the rectangle stays
    // empty.
    if (HWND box = FindWindowA("#32768", nullptr))
        GetWindowRect(box, &r);
    return r;
}

POINT PopupItemPoint(HMENU menu, int index)
{
    const RECT box = OpenPopupBox();
    // at() throws when the index is past the menu's items.
    const RECT item = MenuPopupItemRects(menu).at(static_cast<std::size_t>(index));
    return POINT { box.left + (item.left + item.right) / 2, box.top + (item.top + item.bottom) / 2 };
}

POINT BarItemPoint(HWND window, int index)
{
    WindowPtr w = Find(window);
    // The bar item rectangles are relative to the window, so the window's corner is added to them.
    const RECT item = MenuBarItemRects(w->menu, MenuBarRect(*w)).at(static_cast<std::size_t>(index));
    return POINT { w->rect.left + (item.left + item.right) / 2, w->rect.top + (item.top + item.bottom) / 2 };
}

} // namespace ui::test
