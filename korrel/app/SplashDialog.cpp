/*
 * Shows the start-up splash and the display warnings. OnInitDialog measures the screen and hands
 * each warning from DisplayWarnings to the presenter that CreateAndShow set. Only then does it
 * load the picture and set up the progress bar. Advance uses only m_progressWindow. OnInitDialog
 * sets that handle last, and Close and OnDestroy clear it, so Advance does nothing before the bar
 * is ready or after the window has gone. OnPaint draws the picture and the version line in white.
 */
#include "korrel/app/SplashDialog.h"

#include "suite/dialogs/ScrollingMessageDialog.h"

#include "platform/gdi/Text.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Windows.h"

namespace korrel {

namespace {

constexpr int kLeastColourBits = 16;
constexpr int kLeastScreenWidth = 800;
constexpr int kLeastScreenHeight = 600;
// Only a horizontal resolution above this counts as large fonts: 120 pixels per inch earns the
// warning, but 96 exactly does not.
constexpr int kSmallFontsPixelsPerInch = 96;
constexpr int kVersionPointSize = 80;
constexpr const char* kSplashVersion = "1.3b";

constexpr const char* kColourWarning
    = "Your windows display is currently only delivering 256 colors to your monitor. As most modern monitors and video "
      "cards can easily support thousands or even millions of colors, and Korrel's display uses color extensively to "
      "enrich your experience, we recommend changing to a higher color palette.\n\nTo change the 'color depth' of your "
      "screen, right-click the Windows desktop and choose 'properties' from the menu which appears. A new window will "
      "open, with a number of tabs at the top. Click the one marked 'Settings', and then look at the control marked "
      "'Color Palette'.\n\nAdjust it by clicking it with the mouse pointer, and then clicking the next setting along "
      "from the list which opens. The setting you need is most likely to be identified as 'hi-color', '16 bit color', "
      "'thousands of colors' or similar.\n\nIf the list doesn't have any additional settings beyond the one currently "
      "set, then your video drivers have likely not been correctly installed. Please refer to your hardware supplier "
      "for further assistance.\n\nIn the unlikely even that, after adjusting the color depth, the display disappears or "
      "becomes garbled, just reboot your computer and hit the 'F8' key repeatedly as the PC resets. You will get a menu "
      "of options, one of which will be 'Safe Mode'. Choose to boot into Windows in Safe Mode. It may take a while, but "
      "your display will be restored. Once you see the desktop, change your display settings back to the previous value "
      "originally seen on the 'Color Palette' list, and then choose OK. When you reboot as normal, your display should "
      "be fine. Please contact your hardware supplier for assistance in obtaining higher color depths on your present "
      "hardware.\n\n(This will usually only happen with very old monitors). ";

constexpr const char* kSizeWarning
    = "Your windows display is currently set to 640x480 pixels. As most modern monitors can easily generate 800x600 or "
      "larger, and Korrel's display contains a great deal of information, for your own convenience we recommend "
      "changing to a higher resolution supported by your PC.\n\nTo change the screen resolution, right-click the "
      "Windows desktop and choose 'properties' from the menu which appears. A new window will open, with a number of "
      "tabs at the top. Click the one marked 'Settings', and then look at the control marked 'Display Area'. It will be "
      "set to 640x480. Adjust it by holding down the left mouse button whilst over the control, and slide it to 800x600 "
      "or higher. Then click 'OK' at the bottom of the window, and Windows should take care of the rest. \n\nIf you "
      "can't increase the display area beyond 640x480, then your PC's video drivers have likely not been correctly "
      "installed. Please refer to your hardware supplier for further assistance.\n\nIn the unlikely even that, after "
      "adjusting the screen resolution, the display disappears or becomes garbled, just reboot your computer and hit "
      "the 'F8' key repeatedly as the PC resets. You will get a menu of options, one of which will be 'Safe Mode'. "
      "Choose to boot into Windows in Safe Mode. It may take a while, but your display will be restored. Once you see "
      "the desktop, change your display settings back to the previous value of 640x480 and then choose OK. When you "
      "reboot as normal, your display should be fine. Please contact your hardware supplier for assistance in "
      "obtaining higher resolutions on your present hardware.\n\n(This will usually only happen with very old "
      "monitors). ";

constexpr const char* kFontWarning
    = "Your windows display is currently set to the 'Large Fonts' setting. As Korrel's display contains a great deal "
      "of information, and the use of excessively large screen fonts can cause certain areas to become crowded or "
      "difficult to read, for your own convenience we recommend changing to Small Fonts.\n\nTo change to the 'Small "
      "Fonts' setting, right-click the Windows desktop and choose 'properties' from the menu which appears. A new "
      "window will open, with a number of tabs at the top. Click the one marked 'Settings', and then look at the "
      "control marked 'Font Size'. It will be set to 'Large Fonts'. Adjust it by clicking the left mouse button whilst "
      "the pointer is over the control, and choose 'Small Fonts' from the list which appears. Then click 'OK' at the "
      "bottom of the window, and Windows should take care of the rest.\n\nIf you don't have a 'Small Fonts' setting, "
      "then your PC's video drivers have likely not been correctly installed. Please refer to your hardware supplier "
      "for further assistance.";

// The default presenter. DoModal blocks until the user dismisses the message, so the splash's
// set-up waits for each warning in turn.
void ShowScrollingWarning(const DisplayWarning& warning)
{
    suite::ScrollingMessageDialog dialog;
    dialog.SetMessage(warning.text, warning.caption);
    dialog.DoModal();
}

} // namespace

std::vector<DisplayWarning> DisplayWarnings(const ScreenFacts& screen)
{
    std::vector<DisplayWarning> warnings;
    // The checks run in a fixed order (colours, size, fonts), and that is the order the warnings
    // are shown in.
    if (screen.bitsPerPixel < kLeastColourBits)
        warnings.push_back({ "Color-Palette warning", kColourWarning });
    // One short side is enough: 1024x576 earns the warning, because 576 < 600.
    if (screen.width < kLeastScreenWidth || screen.height < kLeastScreenHeight)
        warnings.push_back({ "Screen Size Warning", kSizeWarning });
    if (screen.pixelsPerInchX > kSmallFontsPixelsPerInch)
        warnings.push_back({ "Large Fonts", kFontWarning });
    return warnings;
}

BEGIN_MESSAGE_MAP(SplashDialog, CDialog)
ON_WM_PAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

SplashDialog::~SplashDialog()
{
    // Closing here stops the window and the handle other threads read from outliving the object.
    Close();
}

BOOL SplashDialog::CreateAndShow(WarningPresenter present)
{
    // An empty presenter is replaced by the scrolling message. This way m_present holds something
    // callable by the time Create runs OnInitDialog.
    m_present = present ? std::move(present) : WarningPresenter(ShowScrollingWarning);
    // There is no parent, so the splash stands on its own. If creation fails, nothing is shown and
    // FALSE is returned.
    if (!Create(kSplashTemplate, nullptr))
        return FALSE;
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
    // The start-up holds the user-interface thread until the main window stands: the splash is
    // painted now, or the screen stays black meanwhile.
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return TRUE;
}

void SplashDialog::Advance(int steps)
{
    // The handle is read once, so the test and the post use the same value.
    if (HWND progress = m_progressWindow.load()) {
        // Posted: the bar belongs to the user-interface thread, which may be busy or waiting.
        PostMessageA(progress, PBM_DELTAPOS, static_cast<WPARAM>(steps), 0);
        ::InvalidateRect(progress, nullptr, TRUE);
    }
}

void SplashDialog::Close()
{
    // The handle is cleared before the window is destroyed, so other threads stop posting to the
    // bar first.
    m_progressWindow = nullptr;
    // Close can run twice, once when called and again from the destructor. These checks make it
    // destroy only a window that still exists.
    if (m_hWnd != nullptr && IsWindow(m_hWnd))
        DestroyWindow();
}

void SplashDialog::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    // This binds the progress control to m_progress as the base OnInitDialog exchanges data. That
    // is why the base call comes first in OnInitDialog.
    DDX_Control(exchange, kSplashProgressControl, m_progress);
}

BOOL SplashDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // These values stand in when no device context can be had, and they earn no warning: 32 ≥ 16,
    // 1024 ≥ 800, 768 ≥ 600, and 96 is not above 96.
    ScreenFacts screen { 32, 1024, 768, 96 };
    if (HDC dc = ::GetDC(m_hWnd)) {
        SetBkMode(dc, TRANSPARENT);
        RECT client {};
        GetClientRect(&client);
        // The client area is blacked out before any warning shows, because a modal warning can
        // hold the splash unpainted for a while.
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // The screen's size from the desktop: a window's context measures only the window.
        screen = { GetDeviceCaps(dc, BITSPIXEL), GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
            GetDeviceCaps(dc, LOGPIXELSX) };
        ::ReleaseDC(m_hWnd, dc);
    }
    // The warnings are shown before the picture and the bar exist, so with the default presenter
    // the splash stays blank until each one is dismissed.
    for (const DisplayWarning& warning : DisplayWarnings(screen))
        m_present(warning);
    // Loading can fail and leave no bitmap; OnPaint checks for this and then draws only the
    // version.
    m_picture.Attach(::LoadBitmapA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(kSplashPicture)));
    m_progress.SetRange(0, kSplashProgressSteps);
    // The handle is published last, after the range is set, so Advance only ever posts to a bar
    // that is ready.
    m_progressWindow = m_progress.m_hWnd;
    return TRUE;
}

void SplashDialog::OnPaint()
{
    CPaintDC dc(this);
    dc.SetBkMode(TRANSPARENT);
    dc.SetBkColor(RGB(0, 0, 0));
    if (m_picture.m_hObject != nullptr) {
        m_picture.SetTransparent(1);
        m_picture.Draw(&dc, 0, 0);
    }
    CFont font;
    // The size is given in tenths of a point, so 80 makes an 8-point font.
    font.CreatePointFont(kVersionPointSize, "Arial", &dc);
    CFont* previous = dc.SelectObject(&font);
    dc.SetTextColor(RGB(255, 255, 255));
    RECT client {};
    GetClientRect(&client);
    const CString version = CString(" v") + kSplashVersion + " Release";
    // The text's top edge sits kSplashVersionRise above the client area's bottom edge. With a
    // bottom of 300, the line starts at x 5, y 282.
    dc.ExtTextOut(kSplashVersionLeft, client.bottom - kSplashVersionRise, 0, nullptr, version.c_str(),
        static_cast<UINT>(version.GetLength()), nullptr);
    // The previous font goes back in before the local font is destroyed at the end of the scope.
    dc.SelectObject(previous);
}

void SplashDialog::OnDestroy()
{
    // Clearing the handle here covers destruction that does not go through Close.
    m_progressWindow = nullptr;
    CDialog::OnDestroy();
}

} // namespace korrel
