/*
 * Sets up and tears down the version 1.0 library object. Initialise writes the log's started line,
 * fills the DirectDraw and DirectSound device lists through the two static callbacks, then creates
 * the retained-mode interface and keeps only its IDirect3DRM2 form. CreateDirectDraw and
 * CreateDeviceFromD3D build on those lists and that interface, and they return nothing while those
 * are empty or unset. Every message passes through Log, which writes only while the library log is
 * on.
 */
#include "mirrin/DirectX5.h"

#include "rtzy/DirectXErrorNames.h"
#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyLog.h"
#include "rtzy/rtzyPlatform.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <string_view>

namespace mirrin {

namespace {

// The retained-mode names version 1.0's table does not hold.
constexpr std::array<std::string_view, 12> kNamesNewerThan10 { "D3DRMERR_BADALLOC", "D3DRMERR_BADDEVICE",
    "D3DRMERR_BADFILE", "D3DRMERR_BADMAJORVERSION", "D3DRMERR_BADMINORVERSION", "D3DRMERR_BADOBJECT",
    "D3DRMERR_BADTYPE", "D3DRMERR_BADVALUE", "D3DRMERR_FACEUSED", "D3DRMERR_FILENOTFOUND", "D3DRMERR_NOTDONEYET",
    "D3DRMERR_NOTFOUND" };

constexpr const char* kStartedLine10 = "rtZy library version 1.0 **DEBUG LOG** started: %s";
constexpr const char* kEndedLine10 = "\r\n\r\nrtZy library version 1.0 **DEBUG LOG** ended: %s";

} // namespace

// Looks the code up in the shared table, then hides the twelve newer names. For example, a listed
// name's code 0x88760312 prints as "Unknown Error #786", which is its low 16 bits in decimal.
std::string ErrorName10(HRESULT code)
{
    std::string name;
    GetDirectXErrorName(code, name);
    if (std::find(kNamesNewerThan10.begin(), kNamesNewerThan10.end(), name) != kNamesNewerThan10.end())
        return "Unknown Error #" + std::to_string(std::uint32_t(code) & 0xFFFFu);
    return name;
}

void rtzyDirectX::Log(const char* format, ...)
{
    rtzyLog& log = rtzyLog::Library();
    // When the library log is off, Log returns before reading the variadic arguments.
    if (!log.LogOn())
        return;
    va_list arguments;
    va_start(arguments, format);
    log.Write(format, arguments);
    va_end(arguments);
}

// Releases the retained-mode interface and empties both lists first. Logging is then forced on, so
// the ended line is written even if something turned the log off.
rtzyDirectX::~rtzyDirectX()
{
    if (m_pD3DRM2)
        m_pD3DRM2->Release();
    m_pD3DRM2 = nullptr;
    m_ddDevices.clear();
    m_dsDevices.clear();
    rtzyLog::Library().SetLogOn(true);
    Log(kEndedLine10, RtzyTimeText().c_str());
}

bool rtzyDirectX::Initialise()
{
    rtzyLog::Library().SetLogOn(true);
    Log(kStartedLine10, RtzyTimeText().c_str());
    Log("\r\n\r\n");

    const rtzyPlatformCalls& platform = RtzyPlatform();
    // Count and list are reset before each enumeration, so a repeated Initialise does not append
    // to the devices found by the earlier call.
    m_ddDeviceCount = 0;
    m_ddDevices.clear();
    if (!Record(platform.directDrawEnumerate(DirectDrawFound, this))) {
        Log("\r\nFATAL ERROR: Problem enumerating DirectDraw devices!");
        return false;
    }
    Log("\r\nDirectDraw enumeration completed okay.\r\n");

    m_dsDeviceCount = 0;
    m_dsDevices.clear();
    if (!Record(platform.directSoundEnumerate(DirectSoundFound, this))) {
        Log("\r\nFATAL ERROR: Problem enumerating DirectSound devices!");
        return false;
    }
    Log("\r\nDirectSound enumeration completed okay.\r\n");

    // The first retained-mode interface only leads to IDirect3DRM2. It is released right after the
    // query, whatever the query returns, and only the queried reference is kept.
    IDirect3DRM* first = nullptr;
    if (!Record(platform.direct3DRMCreate(&first)) || first == nullptr) {
        Log("\r\nFATAL ERROR: Couldn't create IDirect3DRM Interface!");
        return false;
    }
    void* queried = nullptr;
    const bool gotRM2 = Record(first->QueryInterface(IID_IDirect3DRM2, &queried)) && queried != nullptr;
    first->Release();
    if (!gotRM2) {
        Log("\r\nFATAL ERROR: Couldn't create IDirect3DRM2 Interface!");
        return false;
    }
    // A repeated Initialise releases the IDirect3DRM2 kept by the earlier call before storing the
    // new one.
    if (m_pD3DRM2)
        m_pD3DRM2->Release();
    m_pD3DRM2 = static_cast<IDirect3DRM2*>(queried);
    Log("\r\nrtZy library Initialisation successful. \r\n\r\n");
    return true;
}

// Context is the rtzyDirectX handed to the enumerate call. Each device found is appended and
// counted, and returning TRUE continues enumeration, so every reported device is kept.
BOOL rtzyDirectX::DirectDrawFound(GUID* guid, char* description, char* driverName, void* context)
{
    auto device = MakeDirectDrawDeviceInfo(guid, description, driverName);
    Log("\r\nDetected DirectDrawDevice: %s (%s)", device->m_description.c_str(), device->m_driverName.c_str());
    auto* self = static_cast<rtzyDirectX*>(context);
    self->m_ddDevices.push_back(std::move(device));
    ++self->m_ddDeviceCount;
    return TRUE;
}

BOOL rtzyDirectX::DirectSoundFound(GUID* guid, const char* description, const char* module, void* context)
{
    auto device = MakeDirectSoundDeviceInfo(guid, description, module);
    Log("\r\nDetected DirectSoundDevice: %s (%s)", device->m_description.c_str(), device->m_moduleName.c_str());
    auto* self = static_cast<rtzyDirectX*>(context);
    self->m_dsDevices.push_back(std::move(device));
    ++self->m_dsDeviceCount;
    return TRUE;
}

std::unique_ptr<rtzyDirectDraw2> rtzyDirectX::CreateDirectDraw(int deviceIndex)
{
    // With only one display device, asking for index 1 fails here and writes the "No such" line.
    if (deviceIndex < 0 || std::size_t(deviceIndex) >= m_ddDevices.size()) {
        Log("No such direct draw device found!");
        return nullptr;
    }
    const rtzyDirectDrawDeviceInfo& device = *m_ddDevices[std::size_t(deviceIndex)];
    GUID guid = device.m_guid;
    IDirectDraw* first = nullptr;
    // A device flagged primary is created with a null GUID, which selects the default display
    // driver; any other device uses its own GUID.
    if (!Record(RtzyPlatform().directDrawCreate(device.m_primary ? nullptr : &guid, &first, nullptr))
        || first == nullptr) {
        Log("Couldn't create DirectDraw Interface!");
        return nullptr;
    }
    void* queried = nullptr;
    const bool ok = Record(first->QueryInterface(IID_IDirectDraw2, &queried)) && queried != nullptr;
    first->Release();
    if (!ok) {
        Log("Couldn't create DirectDraw2 Interface!");
        return nullptr;
    }
    return std::make_unique<rtzyDirectDraw2>(static_cast<IDirectDraw2*>(queried));
}

std::unique_ptr<rtzyDirect3DRMDevice2> rtzyDirectX::CreateDeviceFromD3D(rtzyDirect3D2& direct3D,
    rtzyDirect3DDevice2& device)
{
    // Fails without calling the retained-mode interface when Initialise never set it or when
    // either wrapper holds no interface.
    if (m_pD3DRM2 == nullptr || direct3D.GetInterface() == nullptr || device.GetInterface() == nullptr) {
        Log("\r\nNULL interface encountered when trying to create Direct3DRMDevice2.");
        return nullptr;
    }
    IDirect3DRMDevice2* made = nullptr;
    if (!Record(m_pD3DRM2->CreateDeviceFromD3D(direct3D.GetInterface(), device.GetInterface(), &made))
        || made == nullptr) {
        Log("\r\nCouldn't create IDirect3DRMDevice2.");
        return nullptr;
    }
    return std::make_unique<rtzyDirect3DRMDevice2>(made);
}

} // namespace mirrin
