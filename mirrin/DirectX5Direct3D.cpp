/*
 * Wraps the DirectX 5 Direct3D object and its devices. Building rtzyDirect3D2 enumerates devices
 * through AddDirect3DDevice2 into m_devices and logs each one. CreateDevice later picks one of
 * those records by index and makes an IDirect3DDevice2 that renders to a given surface. Each
 * wrapper owns one interface reference and releases it in its destructor.
 */
#include "mirrin/DirectX5.h"

#include <cstddef>
#include <cstring>

namespace mirrin {

// The memcpy below copies sizeof(D3DDeviceDesc5) bytes out of a D3DDEVICEDESC. This check,
// together with the size assert, keeps that copy a prefix of the later layout.
static_assert(offsetof(D3DDeviceDesc5, dwMaxStippleHeight) == offsetof(D3DDEVICEDESC, dwMaxStippleHeight));

namespace {

// Enumeration callback whose context is the device vector. A device counts as hardware only when
// its hardware description reports a non-zero colour model; otherwise the software description is
// kept.
HRESULT AddDirect3DDevice2(GUID* guid, char* description, char* name, D3DDEVICEDESC* hardware,
    D3DDEVICEDESC* software, void* context)
{
    auto device = std::make_unique<rtzyDirect3DDeviceInfo>();
    if (guid)
        device->m_guid = *guid;
    device->m_description = description ? description : "";
    device->m_name = name ? name : "";
    const bool isHardware = hardware != nullptr && hardware->dcmColorModel != 0;
    const D3DDEVICEDESC* kept = isHardware ? hardware : software;
    if (kept != nullptr) {
        std::memcpy(&device->m_desc, kept, sizeof device->m_desc);
        device->m_desc.dwSize = sizeof device->m_desc;
    }
    device->m_hardware = isHardware ? 1 : 0;
    rtzyDirectX::Log("\r\nDetected D3DDevice2: %s (%s)", device->m_description.c_str(), device->m_name.c_str());
    static_cast<std::vector<std::unique_ptr<rtzyDirect3DDeviceInfo>>*>(context)->push_back(std::move(device));
    return D3DENUMRET_OK;
}

} // namespace

rtzyDirect3DDevice2::rtzyDirect3DDevice2(IDirect3DDevice2* device)
    : m_pDevice(device)
{
}

rtzyDirect3DDevice2::~rtzyDirect3DDevice2()
{
    if (m_pDevice)
        m_pDevice->Release();
}

rtzyDirect3D2::rtzyDirect3D2(IDirect3D2* direct3D)
    : m_pD3D2(direct3D)
{
    // The count is taken from the vector even when EnumDevices fails, so any devices reported
    // before the failure can still be reached by index.
    const bool listed = Record(m_pD3D2->EnumDevices(AddDirect3DDevice2, &m_devices));
    m_deviceCount = int(m_devices.size());
    if (listed)
        rtzyDirectX::Log("\r\nD3DDevice2 enumeration completed okay.\r\n");
    else
        rtzyDirectX::Log("\r\nD3DDevice2 enumeration failed.\r\n");
}

rtzyDirect3D2::~rtzyDirect3D2()
{
    if (m_pD3D2)
        m_pD3D2->Release();
}

const rtzyDirect3DDeviceInfo* rtzyDirect3D2::GetDeviceInfo(int index) const
{
    if (index < 0 || index >= m_deviceCount)
        return nullptr;
    return m_devices[std::size_t(index)].get();
}

std::unique_ptr<rtzyDirect3DDevice2> rtzyDirect3D2::CreateDevice(int index, rtzyDirectDrawSurface3& renderSurface)
{
    const rtzyDirect3DDeviceInfo* info = GetDeviceInfo(index);
    if (info == nullptr)
        return nullptr;
    void* queried = nullptr;
    // Direct3D's CreateDevice takes the first surface interface, so the surface is queried down to
    // IDirectDrawSurface. That extra reference is released right after the call, whether or not
    // the call succeeded.
    if (!Record(renderSurface.GetInterface()->QueryInterface(IID_IDirectDrawSurface, &queried)) || queried == nullptr) {
        rtzyDirectX::Log("\r\nERROR: Couldn't query surface when creating Direct3DDevice2 Interface!");
        return nullptr;
    }
    auto* surface = static_cast<IDirectDrawSurface*>(queried);
    IDirect3DDevice2* made = nullptr;
    Record(m_pD3D2->CreateDevice(info->m_guid, surface, &made, nullptr));
    surface->Release();
    // LastSucceeded reads the CreateDevice result that Record just stored, and m_lastResult names
    // the failure.
    if (!LastSucceeded() || made == nullptr) {
        rtzyDirectX::Log("\r\nERROR: Couldn't create Direct3DDevice2 Interface!");
        rtzyDirectX::Log("\r\nReason: %s", ErrorName10(m_lastResult).c_str());
        return nullptr;
    }
    return std::make_unique<rtzyDirect3DDevice2>(made);
}

} // namespace mirrin
