#pragma once
// A small single-document program for the frame tests: a document, views, a frame with a menu
// bar and accelerators, and an application object; each records the commands it handles. Tests
// drive it by input pushed into the headless display, step by step from the idle hook.

#include "UiFixture.h"

#include "platform/ui/afx/AfxControls.h"
#include "platform/ui/afx/AfxDialog.h"
#include "platform/ui/afx/AfxExt.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace ui::test {

inline constexpr UINT kTestFrameResource = 128;
inline constexpr UINT kTestContextMenu = 129;
// Commands: handled by the view, document, frame and application as the names say.
inline constexpr UINT ID_ALL = 32771; // everyone
inline constexpr UINT ID_DOC_FRAME_APP = 32772;
inline constexpr UINT ID_FRAME_APP = 32773;
inline constexpr UINT ID_APP_ONLY = 32774;
inline constexpr UINT ID_SHAPE_FIRST = 32780; // a range in the frame
inline constexpr UINT ID_SHAPE_LAST = 32782;
inline constexpr UINT ID_EDIT_CUT_T = 32790; // disabled by update-UI
inline constexpr UINT ID_EDIT_PASTE_T = 32791;
inline constexpr UINT ID_VIEW_GRID = 32792; // checked by update-UI
inline constexpr UINT ID_ORPHAN = 32793; // nobody handles it
inline constexpr UINT ID_CTX_OPEN = 32800;
inline constexpr UINT ID_CTX_DELETE = 32801;

inline std::vector<std::string>& CommandLog()
{
    static std::vector<std::string> log;
    return log;
}

class TestDoc : public CDocument {
    DECLARE_DYNCREATE(TestDoc)
public:
    int value { 0 };

protected:
    void OnAll() { CommandLog().push_back("doc all"); }
    void OnDocFrameApp() { CommandLog().push_back("doc dfa"); }
    DECLARE_MESSAGE_MAP()
};

class TestView : public CView {
    DECLARE_DYNCREATE(TestView)
public:
    struct Update {
        CView* sender;
        LPARAM hint;
        CObject* object;
    };
    std::vector<Update> updates;
    UINT contextResult { 0 };
    bool gridOn { true };
    void OnDraw(CDC* dc) override
    {
        CRect r;
        GetClientRect(&r);
        dc->FillSolidRect(&r, RGB(255, 255, 255));
    }
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override
    {
        updates.push_back({ sender, hint, object });
        CView::OnUpdate(sender, hint, object);
    }

protected:
    void OnAll() { CommandLog().push_back("view all"); }
    void OnPaste() { CommandLog().push_back("view paste"); }
    void OnCut() { CommandLog().push_back("view cut"); }
    void OnGrid() { gridOn = !gridOn; }
    void OnUpdateCut(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnUpdateGrid(CCmdUI* ui) { ui->SetCheck(gridOn ? 1 : 0); }
    void OnItemDoubleClick(NMHDR* header, LRESULT* result)
    {
        CommandLog().push_back("view notify " + std::to_string(header->idFrom));
        *result = 5;
    }
    void OnContextMenu(CWnd*, CPoint point)
    {
        CMenu menu;
        menu.LoadMenu(kTestContextMenu);
        contextResult = static_cast<UINT>(
            menu.GetSubMenu(0)->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, this));
    }
    DECLARE_MESSAGE_MAP()
};

class TestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(TestFrame)
public:
    std::vector<std::string> prompts;

protected:
    void OnAll() { CommandLog().push_back("frame all"); }
    void OnDocFrameApp() { CommandLog().push_back("frame dfa"); }
    void OnFrameApp() { CommandLog().push_back("frame fa"); }
    void OnShape(UINT id) { CommandLog().push_back("frame shape " + std::to_string(id - ID_SHAPE_FIRST)); }
    DECLARE_MESSAGE_MAP()
};

class TestApp : public CWinApp {
public:
    TestApp()
        : CWinApp("Tester")
    {
    }
    BOOL InitInstance() override
    {
        AddDocTemplate(new CSingleDocTemplate(kTestFrameResource, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame),
            RUNTIME_CLASS(TestView)));
        CCommandLineInfo info;
        ParseCommandLine(info);
        return ProcessShellCommand(info);
    }

protected:
    void OnAll() { CommandLog().push_back("app all"); }
    void OnAppOnly() { CommandLog().push_back("app only"); }
    DECLARE_MESSAGE_MAP()
};

// The program's resource tables: the frame's title string, menu and accelerators.
void AddTestFrameResources();

// The same program with the frame's furniture: a toolbar with a bitmap button and a child dialog
// in placeholder slots, a status bar, a 1 x 2 static splitter with a plain view and a scroll view.
inline constexpr UINT kToolImages = 140;
inline constexpr UINT kToolBitmapButton = 141;
inline constexpr int kToolDialog = 142;
inline constexpr UINT kToolDialogEdit = 1001;

// The plan drawn 800 x 600 with a grid, scrolled in the second pane.
class PlanScrollView : public CScrollView {
    DECLARE_DYNCREATE(PlanScrollView)
public:
    std::vector<LPARAM> hints;
    void OnInitialUpdate() override
    {
        SetScrollSizes(MM_TEXT, CSize(800, 600));
        CScrollView::OnInitialUpdate();
    }
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override
    {
        hints.push_back(hint);
        CScrollView::OnUpdate(sender, hint, object);
    }
    void OnDraw(CDC* dc) override
    {
        CRect all(0, 0, 800, 600);
        dc->FillSolidRect(&all, RGB(255, 255, 255));
        for (int x = 0; x < 800; x += 50)
            dc->FillSolidRect(x, 0, 1, 600, RGB(0, 0, 160));
        for (int y = 0; y < 600; y += 50)
            dc->FillSolidRect(0, y, 800, 1, RGB(0, 0, 160));
    }
};

class SplitFrame : public CFrameWnd {
    DECLARE_DYNCREATE(SplitFrame)
public:
    CToolBar toolBar;
    CStatusBar statusBar;
    CSplitterWnd splitter;
    CButton bitmapButton;
    CBitmap buttonPicture; // the button shows it; the frame owns it
    CDialog toolDialog;

protected:
    int OnCreate(LPCREATESTRUCT create);
    BOOL OnCreateClient(LPCREATESTRUCT create, CCreateContext* context) override;
    void OnBitmapButton() { CommandLog().push_back("frame bitmap button"); }
    DECLARE_MESSAGE_MAP()
};

class SplitApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        AddDocTemplate(new CSingleDocTemplate(kTestFrameResource, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(SplitFrame),
            RUNTIME_CLASS(TestView)));
        CCommandLineInfo info;
        return ProcessShellCommand(info);
    }
};

// The toolbar's images, the child dialog's template and the indicator's text.
void AddSplitFrameResources();

// Input pushed step by step: each step runs once the display has taken the previous one's input
// and the loop that runs (the program's, a menu's) waits.
class InputSteps {
public:
    explicit InputSteps(display::HeadlessBackend& headless);
    ~InputSteps();
    void Add(std::function<void()> step) { m_steps.push_back(std::move(step)); }
    bool Done() const { return m_steps.empty(); }

private:
    display::HeadlessBackend& m_headless;
    std::deque<std::function<void()>> m_steps;
};

// Runs the program's loop as its Run would (its windows and the frame's accelerators look at each
// message first, the idle pass runs when the queue is empty) until every step ran and its input
// was taken.
void RunProgramSteps(CWinApp& app, InputSteps& steps, display::HeadlessBackend& headless);

// The screen rectangle of an open popup box (the topmost), or an empty one.
RECT OpenPopupBox();
// A point in the middle of item `index` of the open popup box showing `menu`.
POINT PopupItemPoint(HMENU menu, int index);
// A point in the middle of item `index` of a window's menu bar (screen).
POINT BarItemPoint(HWND window, int index);

} // namespace ui::test
