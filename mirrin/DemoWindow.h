#pragma once

// The demonstration's window object: a 2 by 2 pop-up that takes the second display device full
// screen (640 by 480, 16 bits, a flipping pair with a z-buffer, the Direct3D and retained-mode
// devices) and shows the slide "vexaslide.bmp" from the current folder once. It owns every object
// of that chain; its end releases them, in a fixed order, after a line in "Mirrin.log".

#include "mirrin/DirectX5.h"

#include "platform/ui/afx/AfxWin.h"

#include <memory>

namespace mirrin {

class zoltMain : public CWnd {
public:
    explicit zoltMain(rtzyDirectX& library);
    ~zoltMain() override;

    // The window of the demonstration's own class; false when it cannot be made.
    bool CreateDemoWindow();
    // Builds the chain and shows the slide; false at the first step that fails.
    bool CreateDisplay();

    static constexpr const char* kSlideFile = "vexaslide.bmp";
    static constexpr const char* kTitle = "QUIB ZOLT(tm)";
    static constexpr UINT kIconId = 128;

private:
    rtzyDirectX& m_library;
    std::unique_ptr<rtzyDirectDraw2> m_directDraw;
    std::unique_ptr<rtzyDirect3D2> m_direct3D;
    std::unique_ptr<rtzyDirectDrawSurface3> m_primary;
    std::unique_ptr<rtzyDirectDrawSurface3> m_backBuffer;
    std::unique_ptr<rtzyDirectDrawSurface3> m_zBuffer;
    std::unique_ptr<rtzyDirect3DDevice2> m_device;
    std::unique_ptr<rtzyDirect3DRMDevice2> m_rmDevice;
    std::unique_ptr<rtzySprite> m_slide;
};

// The z-buffer depth for a device's depth flags: 32, 24, 16 or 8 bits, the first allowed in that
// order; 0 when none is.
DWORD ZBufferDepthFor(DWORD depthFlags);

// Where a picture of that size stands centred on the 640 by 480 screen.
POINT CentredOnScreen(int width, int height);

} // namespace mirrin
