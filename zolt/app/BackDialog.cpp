#include "zolt/app/BackDialog.h"

#include "suite/drawing/DialogBackground.h"

#include "platform/display/Display.h"
#include "platform/display/Input.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Windows.h"
#include "platform/win32/KernelObjects.h"

#include <algorithm>
#include <string>

// clang-format off
BEGIN_MESSAGE_MAP(zoltBackDialog, CDialog)
    ON_WM_ERASEBKGND()
    ON_BN_CLICKED(zoltBackDialog::kButtonId, OnBack)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()
// clang-format on

zoltBackDialog::zoltBackDialog(CWnd* parent, HANDLE runningProgram)
    : CDialog(kTemplateId, parent)
    , m_parent(parent)
    , m_runningProgram(runningProgram)
{
}

namespace {

// The one back dialog open at a time (it is modal), for the window's close to end it.
zoltBackDialog* g_openBackDialog = nullptr;

bool BackDialogProgramEnded(HANDLE program)
{
    return WaitForSingleObject(program, 0) != WAIT_TIMEOUT;
}

} // namespace

void zoltBackDialog::EndOpenDialog()
{
    if (g_openBackDialog != nullptr)
        g_openBackDialog->Finish(false);
}

bool zoltBackDialog::BrowserCameBack() const
{
    const CWnd* browser = m_parent != nullptr ? m_parent : AfxGetMainWnd();
    const HWND window = browser != nullptr ? browser->GetSafeHwnd() : nullptr;
    return window != nullptr && ::IsWindowVisible(window) && !::IsIconic(window);
}

void zoltBackDialog::Finish(bool bringBack)
{
    if (g_openBackDialog == this)
        g_openBackDialog = nullptr;
    ShowCursor(FALSE);
    if (bringBack && m_parent != nullptr)
        m_parent->PostMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EndDialog(bringBack ? 0 : IDCANCEL);
}

BOOL zoltBackDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_countdown = 0;
    g_openBackDialog = this;
    ShowCursor(TRUE);
    // In the corner of the screen a window manager leaves free: its task bar or bar would cover the
    // dialog's lower edge.
    const RECT desktop = display::Get().WorkArea();
    RECT own {};
    GetWindowRect(&own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    MoveWindow(desktop.right - 15 - width, desktop.bottom - 15 - height, width, height);
    m_normal = LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCEA(kNormalBitmap));
    SendDlgItemMessage(kButtonId, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_normal));
    m_pressed = LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCEA(kPressedBitmap));
    SetTimer(kTimerId, kTimerPeriod);
    if (m_runningProgram != nullptr && !BackDialogProgramEnded(m_runningProgram)) {
        // Shown, but the user stays with the program, which may fill the screen: no activation
        // and no keyboard, which would bring the browser over it.
        ShowWindow(SW_SHOWNA);
        return FALSE;
    }
    m_runningProgram = nullptr;
    return TRUE;
}

BOOL zoltBackDialog::OnEraseBkgnd(CDC* dc)
{
    if (!suite::PaintDialogBackground(dc->GetSafeHdc(), kBackgroundBitmap))
        return CDialog::OnEraseBkgnd(dc);
    return TRUE;
}

void zoltBackDialog::OnBack()
{
    SendDlgItemMessage(kButtonId, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_pressed));
    // Counted from the first click: another click, or a held Enter key's repeats, would otherwise
    // start it again and keep the browser from coming back.
    if (m_countdown == 0)
        m_countdown = 1;
}

void zoltBackDialog::KeepWithinWorkArea()
{
    // A window manager may place it lower than asked (i3 puts its title above the place given, and
    // the box under its bar): moved back, a few times at most, so the two never fight.
    if (m_placings >= kMostPlacings)
        return;
    const RECT free = display::Get().WorkArea();
    RECT own {};
    GetWindowRect(&own);
    const int over = std::max<int>(0, own.bottom - free.bottom);
    const int beyond = std::max<int>(0, own.right - free.right);
    if (over == 0 && beyond == 0)
        return;
    ++m_placings;
    MoveWindow(own.left - beyond, own.top - over, own.right - own.left, own.bottom - own.top);
}

void zoltBackDialog::OnTimer(UINT_PTR id)
{
    KeepWithinWorkArea();
    // The program has ended: the dialog comes forward, as it does when it opens after the program.
    if (m_runningProgram != nullptr && BackDialogProgramEnded(m_runningProgram)) {
        m_runningProgram = nullptr;
        if (::GetActiveWindow() != m_hWnd)
            ::SetForegroundWindow(m_hWnd);
    }
    if (m_countdown == 0 && BrowserCameBack()) {
        Finish(true);
    } else if (m_countdown != 0) {
        if (m_countdown > 10)
            Finish(true);
        ++m_countdown;
    }
    CDialog::OnTimer(id);
}

void zoltBackDialog::OnDestroy()
{
    if (g_openBackDialog == this)
        g_openBackDialog = nullptr;
    if (m_normal != nullptr)
        DeleteObject(m_normal);
    if (m_pressed != nullptr)
        DeleteObject(m_pressed);
    m_normal = m_pressed = nullptr;
    CDialog::OnDestroy();
}

void zoltAddAppResources(const char* programHostFolder)
{
    ui::DialogTemplate back;
    back.id = zoltBackDialog::kTemplateId;
    back.cx = 128;
    back.cy = 47;
    back.style = WS_POPUP | WS_CAPTION | DS_CENTER | DS_SETFOREGROUND;
    back.exStyle = WS_EX_TOOLWINDOW;
    back.caption = "Back to Quib";
    back.items.push_back(ui::DefPushButton("OK", zoltBackDialog::kButtonId, 57, 25, 53, 15, BS_BITMAP | WS_TABSTOP));
    ui::AddDialog(std::move(back));
    const std::string folder = std::string(programHostFolder) + "/res/";
    for (UINT id : { zoltBackDialog::kBackgroundBitmap, zoltBackDialog::kPressedBitmap, zoltBackDialog::kNormalBitmap })
        ui::AddBitmapFile(id, folder + "bitmap_" + std::to_string(id) + ".bmp");
    ui::AddIconFile(128, folder + "icon_128.ico");
}
