// Shows the window system on the real screen: a frame window with a few controls, then a message
// box over it. `--answer-after <ms>` answers the box by itself and closes, for unattended runs.

#include "platform/ui/Script.h"
#include "platform/ui/afx/AfxControls.h"
#include "platform/ui/afx/AfxDialog.h"

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// Milliseconds before the message box answers itself; 0 leaves the box to the user and keeps the
// window open.
DWORD g_answerAfter = 0;

// The frame owns its controls as members, so they last as long as the frame, and OnCreate makes
// them its children.
class DemoFrame : public CFrameWnd {
public:
    CButton ask;
    CButton check;
    CEdit edit;
    CProgressCtrl progress;
    CStatic label;

protected:
    int OnCreate(LPCREATESTRUCT create)
    {
        // Controls are built only after the base frame has been created; -1 abandons window
        // creation.
        if (CFrameWnd::OnCreate(create) == -1)
            return -1;
        label.Create("A window of the suite, drawn by the window system.", WS_VISIBLE | SS_LEFT, CRect(12, 12, 360, 30), this);
        edit.Create(WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, CRect(12, 40, 200, 60), this, 101);
        edit.SetWindowText("Hotel lobby");
        check.Create("Walk through the corridors", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(12, 70, 240, 88), this, 102);
        check.SetCheck(BST_CHECKED);
        progress.Create(WS_VISIBLE, CRect(12, 98, 240, 114), this, 103);
        progress.SetPos(40);
        ask.Create("Ask...", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(260, 40, 340, 64), this, 104);
        // The label, edit box, check box and button get the stock GUI font through WM_SETFONT.
        for (CWnd* control : { static_cast<CWnd*>(&label), static_cast<CWnd*>(&edit), static_cast<CWnd*>(&check),
                 static_cast<CWnd*>(&ask) })
            control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)));
        // Timer 1 opens the box 300 ms after creation, so the frame is already on screen when the
        // box appears.
        SetTimer(1, 300, nullptr);
        return 0;
    }
    void OnTimer(UINT_PTR id)
    {
        // Killed first so it fires once; otherwise a later tick during the modal box could open a
        // second box.
        KillTimer(id);
        OnAsk();
        // Only unattended runs close the frame, and only after the box has been answered.
        if (g_answerAfter != 0)
            PostMessage(WM_CLOSE);
    }
    void OnAsk()
    {
        MessageBox("Your last session did not end properly.\nReset the file database?", "QUIB Zolt(tm)",
            MB_YESNO | MB_ICONWARNING);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DemoFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_TIMER()
ON_BN_CLICKED(104, OnAsk)
END_MESSAGE_MAP()

class DemoApp : public CWinApp {
public:
    DemoApp()
        : CWinApp("Window system")
    {
    }
    BOOL InitInstance() override
    {
        auto* frame = new DemoFrame;
        // COLOR_BTNFACE + 1 is the Win32 way to give a system colour as a class background brush.
        const LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
        if (!frame->CreateEx(0, cls, "Window system", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 200, nullptr, nullptr))
            return FALSE;
        // Set only after creation succeeds, which makes this frame the application's main window.
        m_pMainWnd = frame;
        return TRUE;
    }
};

// The one application object, at namespace scope so it exists before main runs.
DemoApp theApp;

} // namespace

int main(int argc, char** argv)
{
    // A flag without a following value is ignored, a repeated flag keeps its last value, and text
    // atoi cannot read gives 0, which turns answering off. For example, "--answer-after 1500"
    // answers after 1.5 s.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--answer-after") == 0)
            g_answerAfter = static_cast<DWORD>(std::atoi(argv[i + 1]));
    if (g_answerAfter != 0) {
        // The box stays up for the time given (to be looked at), then says No.
        ui::SetModalResponder([](const ui::ModalRequest& request) -> std::optional<int> {
            ::SetTimer(request.window, 77, g_answerAfter, [](HWND box, UINT, UINT_PTR, DWORD) {
                ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
            });
            // The responder itself returns no answer; the No comes from the WM_COMMAND with IDNO
            // and BN_CLICKED that timer 77 posts to the box window.
            return std::nullopt;
        });
    }
    // The responder is installed before the framework starts, so the first box the frame opens
    // already uses it.
    return AfxWinMain(argc, argv);
}
