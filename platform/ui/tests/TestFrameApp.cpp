#include "TestFrameApp.h"

#include "platform/ui/Resources.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/menus/MenuLook.h"

namespace ui::test {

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
    AddMenu(kTestContextMenu, { Popup("", { MenuItem("&Open", ID_CTX_OPEN), MenuItem("&Delete", ID_CTX_DELETE) }) });
    AddAccelerators(kTestFrameResource,
        {
            ACCEL { FVIRTKEY | FCONTROL, 'X', static_cast<WORD>(ID_EDIT_CUT_T) },
            ACCEL { FVIRTKEY | FCONTROL, 'V', static_cast<WORD>(ID_EDIT_PASTE_T) },
            ACCEL { FVIRTKEY, VK_F6, static_cast<WORD>(ID_NEXT_PANE) },
            ACCEL { FVIRTKEY | FSHIFT, VK_F6, static_cast<WORD>(ID_PREV_PANE) },
        });
}

InputSteps::InputSteps(display::HeadlessBackend& headless)
    : m_headless(headless)
{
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
    SetIdleHook(nullptr);
}

RECT OpenPopupBox()
{
    RECT r {};
    if (HWND box = FindWindowA("#32768", nullptr))
        GetWindowRect(box, &r);
    return r;
}

POINT PopupItemPoint(HMENU menu, int index)
{
    const RECT box = OpenPopupBox();
    const RECT item = MenuPopupItemRects(menu).at(static_cast<std::size_t>(index));
    return POINT { box.left + (item.left + item.right) / 2, box.top + (item.top + item.bottom) / 2 };
}

POINT BarItemPoint(HWND window, int index)
{
    WindowPtr w = Find(window);
    const RECT item = MenuBarItemRects(w->menu, MenuBarRect(*w)).at(static_cast<std::size_t>(index));
    return POINT { w->rect.left + (item.left + item.right) / 2, w->rect.top + (item.top + item.bottom) / 2 };
}

} // namespace ui::test
