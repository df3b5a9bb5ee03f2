/*
 * Wraps the Direct3D interface. At construction it enumerates the rendering devices into a list;
 * on request it appends a device's plain depth formats, and it creates the device that draws into
 * a DirectDraw surface, either from a GUID or from a position in that list. The enumeration
 * callbacks get this object as their context and pass each record to AddDevice or
 * AddZBufferFormat, which take ownership of it. Every platform result goes through Record, and
 * failures are logged with the error's name. rtzyDirect3DRMDevice3 holds one retained-mode device
 * reference and forwards its settings.
 */
#include "rtzy/rtzyDirect3D3.h"

#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyLog.h"

#include <cstring>

rtzyDirect3DDevice3::rtzyDirect3DDevice3(IDirect3DDevice3* device)
    : m_pDevice(device)
{
}

rtzyDirect3DDevice3::~rtzyDirect3DDevice3()
{
    if (m_pDevice)
        m_pDevice->Release();
}

rtzyDirect3D3::rtzyDirect3D3(IDirect3D3* direct3D)
    : m_pID3D3(direct3D)
{
    // The device list is filled here and nowhere else in this file, so GetDevice works on any
    // constructed object.
    EnumDevices();
}

rtzyDirect3D3::~rtzyDirect3D3()
{
    if (m_pID3D3)
        m_pID3D3->Release();
}

bool rtzyDirect3D3::EnumDevices()
{
    rtzyLog& log = rtzyLog::Library();
    // The failure branch covers both a missing interface and a failed enumeration; a missing
    // interface records D3DRMERR_BADOBJECT first, so the log line names a real error either way.
    if (m_pID3D3 == nullptr || !Record(m_pID3D3->EnumDevices(DeviceCallback, this))) {
        if (m_pID3D3 == nullptr)
            Record(D3DRMERR_BADOBJECT);
        log.Log("\r\nD3DDevice3 enumeration failed (%s).\r\n", RtzyErrorName(m_lastResult).c_str());
        return false;
    }
    log.Log("\r\nD3DDevice3 enumeration completed okay.\r\n");
    return true;
}

// Called once per device with this object as context. A null GUID leaves m_guid all zero.
HRESULT rtzyDirect3D3::DeviceCallback(GUID* guid, char* description, char* name, D3DDEVICEDESC* hardware,
    D3DDEVICEDESC* software, void* context)
{
    auto device = std::make_unique<rtzyDirect3DDeviceInfo>();
    if (guid)
        device->m_guid = *guid;
    device->m_description = description ? description : "";
    device->m_deviceName = name ? name : "";
    // A hardware description counts only when it names a colour model; otherwise the software
    // description is kept, and m_hardware stays false.
    if (hardware && hardware->dcmColorModel != 0) {
        device->m_hardware = true;
        device->m_desc = *hardware;
    } else if (software) {
        device->m_desc = *software;
    }
    static_cast<rtzyDirect3D3*>(context)->AddDevice(std::move(device));
    // Returning D3DENUMRET_OK keeps the enumeration going to the next device.
    return D3DENUMRET_OK;
}

void rtzyDirect3D3::AddDevice(std::unique_ptr<rtzyDirect3DDeviceInfo> device)
{
    if (!device)
        return;
    rtzyLog::Library().Log("\r\nDetected D3DDevice3: %s (%s)", device->m_description.c_str(),
        device->m_deviceName.c_str());
    m_devices.push_back(std::move(device));
    // Only non-null records reach this point, so m_deviceCount always equals the number of entries
    // in m_devices.
    ++m_deviceCount;
}

const rtzyDirect3DDeviceInfo* rtzyDirect3D3::GetDevice(int index) const
{
    // Negative or past-the-end indices give null rather than touching the vector.
    if (index < 0 || std::size_t(index) >= m_devices.size())
        return nullptr;
    return m_devices[std::size_t(index)].get();
}

bool rtzyDirect3D3::EnumZBufferFormats(const GUID& device)
{
    rtzyLog& log = rtzyLog::Library();
    if (m_pID3D3 == nullptr || !Record(m_pID3D3->EnumZBufferFormats(device, ZBufferCallback, this))) {
        if (m_pID3D3 == nullptr)
            Record(D3DRMERR_BADOBJECT);
        log.Log("\r\nD3DDevice3 z-buffer format enumeration failed (%s).\r\n", RtzyErrorName(m_lastResult).c_str());
        return false;
    }
    log.Log("\r\nD3DDevice3 z-buffer format enumeration completed okay.\r\n");
    return true;
}

// A null format is skipped, and the enumeration still continues.
HRESULT rtzyDirect3D3::ZBufferCallback(DDPIXELFORMAT* format, void* context)
{
    // Only a plain depth buffer: formats that carry stencil bits are passed over.
    if (format && format->dwFlags == DDPF_ZBUFFER) {
        auto record = std::make_unique<rtzyZBufferFormat>();
        record->m_format = *format;
        static_cast<rtzyDirect3D3*>(context)->AddZBufferFormat(std::move(record));
    }
    return D3DENUMRET_OK;
}

void rtzyDirect3D3::AddZBufferFormat(std::unique_ptr<rtzyZBufferFormat> format)
{
    if (!format)
        return;
    // Formats are appended, so calling EnumZBufferFormats for a second device adds that device's
    // formats after the first device's.
    m_zBufferFormats.push_back(std::move(format));
    rtzyLog::Library().Log("\r\nAdded Z-buffer format");
}

const rtzyZBufferFormat* rtzyDirect3D3::GetZBufferFormat(int index) const
{
    if (index < 0 || std::size_t(index) >= m_zBufferFormats.size())
        return nullptr;
    return m_zBufferFormats[std::size_t(index)].get();
}

std::unique_ptr<rtzyDirect3DDevice3> rtzyDirect3D3::CreateDevice(const GUID& device, rtzyDirectDrawSurface4& surface)
{
    rtzyLog& log = rtzyLog::Library();
    // The interfaces as numbers, for matching log lines with a debugger's view.
    log.Log("\r\nm_pID3D3 is:%d", int(reinterpret_cast<std::uintptr_t>(m_pID3D3)));
    log.Log("\r\npSurface is:%d", int(reinterpret_cast<std::uintptr_t>(&surface)));
    log.Log("\r\npSurface->GetInterface is:%d", int(reinterpret_cast<std::uintptr_t>(surface.GetInterface())));
    IDirect3DDevice3* created = nullptr;
    // With no interface, BADOBJECT is recorded so that the LastSucceeded check below fails and the
    // reason is logged.
    if (m_pID3D3 == nullptr)
        Record(D3DRMERR_BADOBJECT);
    else
        Record(m_pID3D3->CreateDevice(device, surface.GetInterface(), &created, nullptr));
    log.Log("\r\npID3DD3 is %d", int(reinterpret_cast<std::uintptr_t>(created)));
    if (!LastSucceeded() || created == nullptr) {
        log.Log("\r\nrtzyDirect3D3::CreateDevice couldn't create IDirect3DDevice3 (%s)",
            RtzyErrorName(m_lastResult).c_str());
        return nullptr;
    }
    // The new device owns the reference that CreateDevice returned.
    return std::make_unique<rtzyDirect3DDevice3>(created);
}

std::unique_ptr<rtzyDirect3DDevice3> rtzyDirect3D3::CreateDevice(int deviceIndex, rtzyDirectDrawSurface4& surface)
{
    const rtzyDirect3DDeviceInfo* device = GetDevice(deviceIndex);
    // No device at that index returns null without recording any result.
    if (device == nullptr)
        return nullptr;
    return CreateDevice(device->m_guid, surface);
}

rtzyDirect3DRMDevice3::rtzyDirect3DRMDevice3(IDirect3DRMDevice3* device)
    : m_pDevice(device)
{
    Bind(device);
}

rtzyDirect3DRMDevice3::~rtzyDirect3DRMDevice3()
{
    if (m_pDevice) {
        // The app data is cleared only if it still holds this wrapper's rtzyDirect3DRMObject
        // address, so a value that some other holder set on the device is left alone.
        if (m_pDevice->GetAppData() == reinterpret_cast<std::uintptr_t>(static_cast<rtzyDirect3DRMObject*>(this)))
            m_pDevice->SetAppData(0);
        m_pDevice->Release();
    }
    // The base's m_pObject is cleared after the release, so it keeps no released interface.
    m_pObject = nullptr;
}

int rtzyDirect3DRMDevice3::GetWidth()
{
    // Without a device the size reads as 0.
    return m_pDevice ? int(m_pDevice->GetWidth()) : 0;
}
int rtzyDirect3DRMDevice3::GetHeight()
{
    return m_pDevice ? int(m_pDevice->GetHeight()) : 0;
}

bool rtzyDirect3DRMDevice3::SetBufferCount(int count)
{
    // A negative count records D3DRMERR_BADVALUE when there is a device, and a missing device
    // records D3DRMERR_BADOBJECT. In both cases the method returns the result of Record.
    if (m_pDevice == nullptr || count < 0)
        return Record(m_pDevice ? D3DRMERR_BADVALUE : D3DRMERR_BADOBJECT);
    return Record(m_pDevice->SetBufferCount(std::uint32_t(count)));
}

bool rtzyDirect3DRMDevice3::SetQuality(D3DRMRENDERQUALITY quality)
{
    if (m_pDevice == nullptr)
        return Record(D3DRMERR_BADOBJECT);
    return Record(m_pDevice->SetQuality(quality));
}

bool rtzyDirect3DRMDevice3::SetTextureQuality(D3DRMTEXTUREQUALITY quality)
{
    if (m_pDevice == nullptr)
        return Record(D3DRMERR_BADOBJECT);
    return Record(m_pDevice->SetTextureQuality(quality));
}

bool rtzyDirect3DRMDevice3::SetDither(bool on)
{
    if (m_pDevice == nullptr)
        return Record(D3DRMERR_BADOBJECT);
    return Record(m_pDevice->SetDither(on ? 1 : 0));
}

bool rtzyDirect3DRMDevice3::Update()
{
    if (m_pDevice == nullptr)
        return Record(D3DRMERR_BADOBJECT);
    return Record(m_pDevice->Update());
}
