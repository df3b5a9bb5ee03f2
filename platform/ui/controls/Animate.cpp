// The animation control ("SysAnimate32"). The programs create it and never give it a clip it can
// open, so it opens nothing, plays nothing and draws nothing: the parent shows through.

#include "platform/ui/CommCtrl.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Windows.h"

namespace ui {

LRESULT AnimateProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (BeginPaint(window, &ps) != nullptr)
            EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return TRUE;
    case ACM_OPENA:
        // Closing (no clip named) succeeds; any clip is one this control cannot read.
        return lParam == 0 ? TRUE : FALSE;
    case ACM_PLAY:
        return FALSE;
    case ACM_STOP:
        return TRUE;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace ui
