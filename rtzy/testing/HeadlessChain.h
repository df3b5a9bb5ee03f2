#pragma once

// The device chain a 3D program builds, run headless: DirectDraw in a 640 x 480 16-bit full-screen
// mode, the Direct3D object, a flipping primary surface and its back buffer, a depth buffer of the
// first depth format the device offers (none when it offers none), the Direct3D device and the
// retained-mode device over it. The 3D test fixtures and the artwork's stage derive from it and
// add their own scene, camera and viewport.

#include "rtzy/rtzyDirect3D3.h"
#include "rtzy/rtzyDirect3DRMObject.h"
#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyDirectX.h"

#include <memory>
#include <string_view>

namespace rtzy::test {

class HeadlessChain {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr std::string_view kNoSuchDevice = "no such device";

    // Empty when the chain stands, else the step that failed (kNoSuchDevice when the Direct3D
    // object has no device of the index, where a program logs it and stops).
    std::string_view BuildDeviceChain(rtzyDirectX& library, rtzyDirectDraw4& directDraw, int deviceIndex = 0);
    // Lets go of the chain, the devices before the surfaces they draw on.
    void ResetDeviceChain();

    std::unique_ptr<rtzyDirect3D3> m_d3d;
    std::unique_ptr<rtzyDirectDrawSurface4> m_primary;
    std::unique_ptr<rtzyDirectDrawSurface4> m_back;
    std::unique_ptr<rtzyDirectDrawSurface4> m_zbuffer;
    std::unique_ptr<rtzyDirect3DDevice3> m_device;
    std::unique_ptr<rtzyDirect3DRMDevice3> m_rmDevice;
};

} // namespace rtzy::test
