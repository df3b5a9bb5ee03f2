#pragma once
// A view inside a splitter inside a frame, as the explorer holds its panes, on the headless display:
// for the library's calls that are handed a view's window.

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Windows.h"

#include <memory>

struct ViewWindows {
    ViewWindows()
    {
        display::Install(std::make_unique<display::HeadlessBackend>());
        frame = CreateWindowExA(0, "Static", "frame", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        splitter = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, frame, nullptr, nullptr, nullptr);
        view = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 150, 200, splitter, nullptr, nullptr, nullptr);
        ValidateRect(frame, nullptr);
    }
    ~ViewWindows() { DestroyWindow(frame); }
    INT_PTR View() const { return reinterpret_cast<INT_PTR>(view); }
    bool FrameToBePainted() const
    {
        RECT r {};
        return GetUpdateRect(frame, &r, FALSE) != FALSE;
    }

    HWND frame { nullptr };
    HWND splitter { nullptr };
    HWND view { nullptr };
};
