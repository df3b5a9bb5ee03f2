/*
 * Win32-style key and pointer calls, each answered by asking the process's display::Get() object;
 * they hold no state of their own beyond what the display keeps.
 */
#include "platform/display/Input.h"

#include "platform/display/Display.h"

SHORT GetAsyncKeyState(int virtualKey)
{
    // Virtual-key codes are one byte, so anything outside 0..255 reads as up and never pressed.
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    display::Display& d = display::Get();
    const UINT vk = static_cast<UINT>(virtualKey);
    const bool pressed = d.KeyPressedSince(vk);
    // A key down now and pressed since the last poll gives 0x8000 | 1 = 0x8001.
    return static_cast<SHORT>((d.KeyDownForPoll(vk) ? 0x8000 : 0) | (pressed ? 1 : 0));
}

SHORT GetKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    return static_cast<SHORT>(display::Get().KeyDown(static_cast<UINT>(virtualKey)) ? 0x8000 : 0);
}

BOOL GetCursorPos(LPPOINT point)
{
    if (point == nullptr)
        return FALSE;
    *point = display::Get().PointerPosition();
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    display::Get().SetPointerPosition(x, y);
    return TRUE;
}

int ShowCursor(BOOL show)
{
    return display::Get().ShowPointer(show != FALSE);
}

BOOL ClipCursor(const RECT* area)
{
    display::Get().ConfinePointer(area);
    return TRUE;
}

BOOL GetClipCursor(LPRECT area)
{
    if (area == nullptr)
        return FALSE;
    const auto confine = display::Get().PointerArea();
    if (confine) {
        *area = *confine;
    } else {
        // With no confinement the whole current mode is reported, e.g. an 800x600 mode gives {0,
        // 0, 800, 600}.
        const display::Mode mode = display::Get().CurrentMode();
        *area = { 0, 0, mode.width, mode.height };
    }
    return TRUE;
}

UINT GetDoubleClickTime()
{
    return display::Get().doubleClickTime;
}
