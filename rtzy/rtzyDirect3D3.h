#pragma once

// The Direct3D object of a DirectDraw object: its rendering devices (listed once, when it is
// made) and the plain depth formats of a device, and the device on a render surface. The
// retained-mode device over such a device (rtzyDirectX::CreateDeviceFromD3D) and its settings.
// Indices are 0-based positions in enumeration order; the 3D browser stores its device by index.

#include "rtzy/rtzyDirect3DRMObject.h"
#include "rtzy/rtzyObject.h"

#include "platform/d3drm/D3DRM.h"

#include <memory>
#include <string>
#include <vector>

#include "rtzy/Forward.h"

struct rtzyDirect3DDeviceInfo {
    GUID m_guid {};
    std::string m_description;
    std::string m_deviceName;
    D3DDEVICEDESC m_desc {};
    bool m_hardware { false };
};

struct rtzyZBufferFormat {
    DDPIXELFORMAT m_format {};
};

class rtzyDirect3DDevice3 : public rtzyObject {
public:
    // Takes the reference.
    explicit rtzyDirect3DDevice3(IDirect3DDevice3* device);
    ~rtzyDirect3DDevice3() override;
    rtzyDirect3DDevice3(const rtzyDirect3DDevice3&) = delete;
    rtzyDirect3DDevice3& operator=(const rtzyDirect3DDevice3&) = delete;

    IDirect3DDevice3* GetInterface() const { return m_pDevice; }

private:
    IDirect3DDevice3* m_pDevice;
};

class rtzyDirect3D3 : public rtzyObject {
public:
    // Takes the reference and lists the devices.
    explicit rtzyDirect3D3(IDirect3D3* direct3D);
    ~rtzyDirect3D3() override;
    rtzyDirect3D3(const rtzyDirect3D3&) = delete;
    rtzyDirect3D3& operator=(const rtzyDirect3D3&) = delete;

    bool EnumDevices();
    void AddDevice(std::unique_ptr<rtzyDirect3DDeviceInfo> device);
    const rtzyDirect3DDeviceInfo* GetDevice(int index) const;
    int GetDeviceCount() const { return m_deviceCount; }

    // Appends the device's plain depth formats (no stencil) to the list.
    bool EnumZBufferFormats(const GUID& device);
    void AddZBufferFormat(std::unique_ptr<rtzyZBufferFormat> format);
    const rtzyZBufferFormat* GetZBufferFormat(int index) const;
    int GetZBufferFormatCount() const { return int(m_zBufferFormats.size()); }

    // The device drawing into the surface, or null (logged).
    std::unique_ptr<rtzyDirect3DDevice3> CreateDevice(const GUID& device, rtzyDirectDrawSurface4& surface);
    // Null without a platform call when there is no device of that index.
    std::unique_ptr<rtzyDirect3DDevice3> CreateDevice(int deviceIndex, rtzyDirectDrawSurface4& surface);

    IDirect3D3* GetInterface() const { return m_pID3D3; }

private:
    static HRESULT DeviceCallback(GUID* guid, char* description, char* name, D3DDEVICEDESC* hardware,
        D3DDEVICEDESC* software, void* context);
    static HRESULT ZBufferCallback(DDPIXELFORMAT* format, void* context);

    IDirect3D3* m_pID3D3;
    int m_deviceCount { 0 };
    std::vector<std::unique_ptr<rtzyDirect3DDeviceInfo>> m_devices;
    std::vector<std::unique_ptr<rtzyZBufferFormat>> m_zBufferFormats;
};

class rtzyDirect3DRMDevice3 : public rtzyDirect3DRMObject {
public:
    // Takes the reference.
    explicit rtzyDirect3DRMDevice3(IDirect3DRMDevice3* device);
    ~rtzyDirect3DRMDevice3() override;

    int GetWidth();
    int GetHeight();
    bool SetBufferCount(int count);
    bool SetQuality(D3DRMRENDERQUALITY quality);
    bool SetTextureQuality(D3DRMTEXTUREQUALITY quality);
    bool SetDither(bool on);
    // Once per rendered frame, after the viewport has rendered.
    bool Update();

    IDirect3DRMDevice3* GetDevice() const { return m_pDevice; }

private:
    IDirect3DRMDevice3* m_pDevice;
};
