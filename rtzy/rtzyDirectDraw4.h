#pragma once

// The DirectDraw object of the chosen display device: cooperative level, display mode, video
// memory, surface creation, and surfaces loaded from bitmap records of an artwork store or from
// bitmap files.

#include "rtzy/rtzyObject.h"

#include "platform/ddraw/DDraw.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "rtzy/Forward.h"

class rtzyDirectDraw4 : public rtzyObject {
public:
    // Takes over the reference.
    explicit rtzyDirectDraw4(IDirectDraw4* directDraw);
    ~rtzyDirectDraw4() override;
    rtzyDirectDraw4(const rtzyDirectDraw4&) = delete;
    rtzyDirectDraw4& operator=(const rtzyDirectDraw4&) = delete;

    bool SetCooperativeLevel(HWND window, DWORD flags);
    bool SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate, DWORD flags);
    bool RestoreDisplayMode();
    bool GetAvailableVidMem(DDSCAPS2* caps, DWORD* total, DWORD* free);

    // The bare surface (the caller owns the reference), or null after logging.
    IDirectDrawSurface4* CreateSurfaceInterface(DDSURFACEDESC2& desc);
    // A new owning wrapper, or null after logging.
    std::unique_ptr<rtzyDirectDrawSurface4> CreateSurface(DDSURFACEDESC2& desc);

    // A surface holding a bitmap record of the store. The record is the name up to its first "."
    // in lower case ("STACK.BMP" reads "stack"); its payload is a packed DIB. A missing record
    // gives a 1 by 1 surface. The description's width and height are set to the bitmap's.
    // Null when the surface cannot be made, when the record is not a whole DIB, or when the
    // bitmap cannot be copied (logged).
    std::unique_ptr<rtzyDirectDrawSurface4> CreateSurfaceFromBMP(ZyDataStore& store, std::string_view name,
        DDSURFACEDESC2& desc);
    // The same from a bitmap file (a Windows path through the drive table, or a host path that
    // starts with "/"). A missing or damaged file gives null.
    std::unique_ptr<rtzyDirectDrawSurface4> CreateSurfaceFromBMP(std::string_view path, DDSURFACEDESC2& desc);
    // The same from the bytes of a packed DIB.
    std::unique_ptr<rtzyDirectDrawSurface4> CreateSurfaceFromDIB(std::span<const std::uint8_t> dib,
        DDSURFACEDESC2& desc);

    // The Direct3D object of this DirectDraw object, its devices listed; null (logged) when the
    // platform has none.
    std::unique_ptr<rtzyDirect3D3> CreateDirect3D3();

    // The raw interface, for callers that enumerate display modes themselves.
    IDirectDraw4* GetInterface() const { return m_pIDD4; }

private:
    // Copies the bitmap to (0, 0) of the surface, making a surface of its size first when none
    // is given. Null (logged) when a step fails; the surface is deleted then.
    std::unique_ptr<rtzyDirectDrawSurface4> CopyBitmapToSurface(HBITMAP bitmap, int width, int height,
        DDSURFACEDESC2& desc, std::unique_ptr<rtzyDirectDrawSurface4> surface = nullptr);

    IDirectDraw4* m_pIDD4 { nullptr };
};

// The record name a bitmap name is stored under: the text before its first "." in lower case;
// empty when the name has no ".".
std::string RtzyBitmapRecordName(std::string_view name);
