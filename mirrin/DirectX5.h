#pragma once

// Version 1.0 of the 3D library, on the DirectX 5 interfaces, as only the demonstration program
// uses it. Its wrappers keep the result of their last call and write their failures to the
// library's log "rtZy.log"; what they share with the library of the other programs (surface
// colour matching and fills, the sprite's drawing rule, the retained-mode device's settings) they
// take from it. The DirectX 5 interfaces are the same objects as the later ones in the substitutes.

#include "rtzy/rtzyDeviceInfo.h"
#include "rtzy/rtzyDirect3D3.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzySprite.h"

#include "platform/d3drm/D3DRM.h"
#include "platform/ddraw/DDraw.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mirrin {

// The name of a result code in version 1.0's table: that of the later library without its twelve
// retained-mode names, which come out as "Unknown Error #<low 16 bits>".
std::string ErrorName10(HRESULT code);

// The Direct3D device description as DirectX 5 lays it out: the first 204 bytes of the later one.
struct D3DDeviceDesc5 {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dcmColorModel;
    DWORD dwDevCaps;
    D3DTRANSFORMCAPS dtcTransformCaps;
    BOOL bClipping;
    D3DLIGHTINGCAPS dlcLightingCaps;
    D3DPRIMCAPS dpcLineCaps;
    D3DPRIMCAPS dpcTriCaps;
    DWORD dwDeviceRenderBitDepth;
    DWORD dwDeviceZBufferBitDepth;
    DWORD dwMaxBufferSize;
    DWORD dwMaxVertexCount;
    DWORD dwMinTextureWidth, dwMinTextureHeight;
    DWORD dwMaxTextureWidth, dwMaxTextureHeight;
    DWORD dwMinStippleWidth, dwMaxStippleWidth;
    DWORD dwMinStippleHeight, dwMaxStippleHeight;
};
static_assert(sizeof(D3DDeviceDesc5) == 204);

class rtzyDirectDrawSurface3 : public rtzyDirectDrawSurface4 {
public:
    using rtzyDirectDrawSurface4::rtzyDirectDrawSurface4;
    // A non-owning wrapper of the attached surface (it goes with its flipping chain), or none.
    std::unique_ptr<rtzyDirectDrawSurface3> GetAttachedSurface(DDSCAPS& caps);
    bool GetSurfaceDesc(DDSURFACEDESC* desc);
};

struct rtzyDirect3DDeviceInfo {
    GUID m_guid {};
    std::string m_description;
    std::string m_name;
    D3DDeviceDesc5 m_desc {};
    int m_hardware { 0 };
};

class rtzyDirect3DDevice2 : public rtzyObject {
public:
    explicit rtzyDirect3DDevice2(IDirect3DDevice2* device); // takes the reference
    ~rtzyDirect3DDevice2() override;
    rtzyDirect3DDevice2(const rtzyDirect3DDevice2&) = delete;
    rtzyDirect3DDevice2& operator=(const rtzyDirect3DDevice2&) = delete;
    IDirect3DDevice2* GetInterface() const { return m_pDevice; }

private:
    IDirect3DDevice2* m_pDevice;
};

class rtzyDirect3D2 : public rtzyObject {
public:
    // Takes the reference and lists the devices.
    explicit rtzyDirect3D2(IDirect3D2* direct3D);
    ~rtzyDirect3D2() override;
    rtzyDirect3D2(const rtzyDirect3D2&) = delete;
    rtzyDirect3D2& operator=(const rtzyDirect3D2&) = delete;

    const rtzyDirect3DDeviceInfo* GetDeviceInfo(int index) const;
    int GetDeviceCount() const { return m_deviceCount; }
    std::unique_ptr<rtzyDirect3DDevice2> CreateDevice(int index, rtzyDirectDrawSurface3& renderSurface);
    IDirect3D2* GetInterface() const { return m_pD3D2; }

private:
    IDirect3D2* m_pD3D2;
    int m_deviceCount { 0 };
    std::vector<std::unique_ptr<rtzyDirect3DDeviceInfo>> m_devices;
};

// SetBufferCount, SetDither, SetQuality and SetTextureQuality pass straight to the device.
class rtzyDirect3DRMDevice2 : public rtzyDirect3DRMDevice3 {
public:
    using rtzyDirect3DRMDevice3::rtzyDirect3DRMDevice3;
};

class rtzyDirectDraw2 : public rtzyObject {
public:
    explicit rtzyDirectDraw2(IDirectDraw2* directDraw); // takes the reference
    ~rtzyDirectDraw2() override;
    rtzyDirectDraw2(const rtzyDirectDraw2&) = delete;
    rtzyDirectDraw2& operator=(const rtzyDirectDraw2&) = delete;

    bool SetCooperativeLevel(HWND window, DWORD flags);
    bool SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate, DWORD flags);
    std::unique_ptr<rtzyDirectDrawSurface3> CreateSurface(DDSURFACEDESC& desc);
    std::unique_ptr<rtzyDirect3D2> CreateDirect3D2();
    // The bitmap file copied into a new surface of its size; none when it cannot be loaded.
    std::unique_ptr<rtzyDirectDrawSurface3> CreateSurfaceFromBMP(const char* path, DDSURFACEDESC& desc);
    IDirectDraw2* GetInterface() const { return m_pDD2; }

private:
    IDirectDraw2* m_pDD2;
};

class rtzySprite : public ::rtzySprite {
public:
    // One sheet of frames from a bitmap file, keyed on the colour (0xRRGGBB).
    bool CreateFromBMP(rtzyDirectDraw2& directDraw, const char* path, int frameCount, DWORD colorKey, bool videoMemory);
};

// The library object: the device lists and the retained-mode interface. Its end writes the log's
// closing line.
class rtzyDirectX : public rtzyObject {
public:
    rtzyDirectX() = default;
    ~rtzyDirectX() override;
    rtzyDirectX(const rtzyDirectX&) = delete;
    rtzyDirectX& operator=(const rtzyDirectX&) = delete;

    bool Initialise();
    std::unique_ptr<rtzyDirectDraw2> CreateDirectDraw(int deviceIndex);
    std::unique_ptr<rtzyDirect3DRMDevice2> CreateDeviceFromD3D(rtzyDirect3D2& direct3D, rtzyDirect3DDevice2& device);

    int GetDirectDrawDeviceCount() const { return m_ddDeviceCount; }
    int GetDirectSoundDeviceCount() const { return m_dsDeviceCount; }
    IDirect3DRM2* GetInterface() const { return m_pD3DRM2; }

    static void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

private:
    static BOOL DirectDrawFound(GUID* guid, char* description, char* driverName, void* context);
    static BOOL DirectSoundFound(GUID* guid, const char* description, const char* module, void* context);

    IDirect3DRM2* m_pD3DRM2 { nullptr };
    int m_ddDeviceCount { 0 };
    std::vector<std::unique_ptr<rtzyDirectDrawDeviceInfo>> m_ddDevices;
    int m_dsDeviceCount { 0 };
    std::vector<std::unique_ptr<rtzyDirectSoundDeviceInfo>> m_dsDevices;
};

} // namespace mirrin
