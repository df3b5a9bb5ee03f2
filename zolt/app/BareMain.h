#pragma once

// The main object of a browser whose building is not there yet: the display chain, the splash
// over the artwork load, and a loop of frames showing only the clock, paced at 25 ms, that the
// Escape key ends.

#include "zolt/app/MainObject.h"

#include <memory>

class rtzyDirectDraw4;
class rtzyDirectDrawSurface4;
class zoltClock;

class zoltBareMain : public zoltMainObject {
public:
    static constexpr DWORD kPass = 25;

    zoltBareMain();
    ~zoltBareMain() override;

    unsigned Start(HWND window) override;
    void Tick() override;
    void OnMouseMove(UINT, int, int) override { }
    void OnLButtonDown(UINT, int, int) override { }
    void OnLButtonDblClk(UINT, int, int) override { }
    void OnLButtonUp(UINT, int, int) override { }
    void OnRButtonDown(UINT, int, int) override { }
    void OnKeyDown(UINT character, UINT repeat, UINT flags) override;
    void OnChar(UINT, UINT, UINT) override { }
    void OnActivateApp() override;
    void OnDeactivateApp() override { m_rendering = false; }
    void Close() override;
    void NotifyLinkNotFound() override { }

    int Frames() const { return m_frames; }

private:
    HWND m_window { nullptr };
    std::unique_ptr<rtzyDirectDraw4> m_directDraw;
    std::unique_ptr<rtzyDirectDrawSurface4> m_front;
    std::unique_ptr<rtzyDirectDrawSurface4> m_back;
    std::unique_ptr<zoltClock> m_clock;
    bool m_modeSet { false };
    bool m_rendering { false };
    DWORD m_lastTick { 0 };
    int m_frames { 0 };
};
