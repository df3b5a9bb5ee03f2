#include "zolt/app/MainWindow.h"

#include "zolt/app/BackDialog.h"

#include "zolt/common/DebugLog.h"
#include "zolt/world/DatabaseManager.h"

#include "platform/display/Input.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/Windows.h"

// clang-format off
BEGIN_MESSAGE_MAP(zoltMainWindow, CWnd)
    ON_WM_CLOSE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_ACTIVATEAPP()
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()
// clang-format on

zoltMainWindow::zoltMainWindow(zoltMainObjectFactory factory)
    : m_factory(std::move(factory))
{
}

zoltMainWindow::~zoltMainWindow()
{
    // The main object releases its devices before the window goes.
    m_main.reset();
}

unsigned zoltMainWindow::Create()
{
    GetClipCursor(&m_savedClip);
    CWinApp* app = AfxGetApp();
    HICON icon = app != nullptr ? app->LoadIcon(kIconId) : nullptr;
    LPCSTR className = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr,
        static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), icon);
    if (!CreateEx(0, className, kTitle, WS_POPUPWINDOW | WS_VISIBLE, 0, 0, 2, 2, nullptr, nullptr))
        return kNoWindow;
    m_main = m_factory ? m_factory() : nullptr;
    if (!m_main) {
        PostMessage(WM_CLOSE);
        return kNoWindow;
    }
    const unsigned code = m_main->Start(m_hWnd);
    if (code != 0) {
        PostMessage(WM_CLOSE);
        return code;
    }
    m_ready = 1;
    m_active = 1;
    // The window is activated as it is shown, before the main object has started; that
    // activation is acted on now, so the start-up runs its check of the files for changes.
    if (m_activatedBeforeReady) {
        DebugLog("\r\n--->>>Activating Zolt");
        m_main->OnActivateApp();
    }
    return 0;
}

int zoltMainWindow::Tick()
{
    if (m_active == 0 || !m_main)
        return 0;
    // Sleeps to the next pass instead of spinning; input that comes meanwhile is handled first.
    if (const DWORD wait = m_main->TimeToNextTick(); wait > 0 && ui::WaitMessageFor(wait))
        return 1;
    {
        const InMainObject call(*this);
        m_main->Tick();
    }
    return 1;
}

zoltMainWindow::InMainObject::InMainObject(zoltMainWindow& window)
    : m_window(window)
{
    ++m_window.m_callsUnderWay;
}

zoltMainWindow::InMainObject::~InMainObject()
{
    if (--m_window.m_callsUnderWay != 0)
        return;
    // What a person changed in the call (a floor, a rename, a delete, a name) is on disk once it
    // has returned: a kill after it loses none of it. A dialog's loop inside the call runs its
    // calls nested, so nothing is saved while its question is up.
    TheDatabaseManager().SaveUserChanges();
    // The close that came meanwhile is made now that nothing of the main object is on the stack.
    if (m_window.m_closeHeld) {
        m_window.m_closeHeld = false;
        m_window.PostMessage(WM_CLOSE);
    }
}

void zoltMainWindow::OnClose()
{
    // A dialog's loop inside one of the main object's calls (the back dialog its desktop command
    // opens) runs this window's messages: freeing the main object's parts now would pull them from
    // under the call it returns to. The dialog is ended, and the close made once the call returned.
    if (m_callsUnderWay > 0) {
        m_closeHeld = true;
        zoltBackDialog::EndOpenDialog();
        return;
    }
    m_active = 0;
    if (m_main)
        m_main->Close();
    ClipCursor(&m_savedClip);
    Default();
}

void zoltMainWindow::OnMouseMove(UINT flags, CPoint point)
{
    if (m_active != 0 && m_main) {
        const InMainObject inMain(*this);
        m_main->OnMouseMove(flags, point.x, point.y);
    }
}

void zoltMainWindow::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_active != 0 && m_main) {
        const InMainObject inMain(*this);
        m_main->OnLButtonDown(flags, point.x, point.y);
    }
}

void zoltMainWindow::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (m_active != 0 && m_main) {
        const InMainObject inMain(*this);
        m_main->OnLButtonDblClk(flags, point.x, point.y);
    }
}

void zoltMainWindow::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_active != 0 && m_main) {
        const InMainObject inMain(*this);
        m_main->OnLButtonUp(flags, point.x, point.y);
    }
}

void zoltMainWindow::OnRButtonDown(UINT flags, CPoint point)
{
    if (m_active != 0 && m_main) {
        const InMainObject inMain(*this);
        m_main->OnRButtonDown(flags, point.x, point.y);
    }
}

void zoltMainWindow::OnKeyDown(UINT character, UINT repeat, UINT flags)
{
    if (m_active != 0 && m_main) {
        const InMainObject inMain(*this);
        m_main->OnKeyDown(character, repeat, flags);
    }
}

void zoltMainWindow::OnChar(UINT character, UINT repeat, UINT flags)
{
    if (m_active != 0 && m_main) {
        const InMainObject inMain(*this);
        m_main->OnChar(character, repeat, flags);
    }
}

void zoltMainWindow::OnActivateApp(BOOL active, DWORD)
{
    const int flag = active ? 1 : 0;
    if (flag == 1 && m_active == 1)
        return;
    // Written as it stands: the text holds percent signs that are no conversions.
    DebugLog("%s", "\r\n%%%WM_ACTIVATEAPP!");
    if (m_ready == 0 || !m_main) {
        m_activatedBeforeReady = flag == 1;
        return;
    }
    const InMainObject inMain(*this);
    if (flag == 1) {
        DebugLog("\r\n--->>>Activating Zolt");
        m_main->OnActivateApp();
    } else {
        DebugLog("\r\n--->>>Deactivating Zolt");
        m_main->OnDeactivateApp();
        ClipCursor(&m_savedClip);
    }
    m_active = flag;
}

void zoltMainWindow::OnSysCommand(UINT, LPARAM)
{
    Default();
}
