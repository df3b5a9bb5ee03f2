/*
 * Runs the library object's life cycle. Initialise starts the log, enumerates DirectDraw and then
 * DirectSound devices into owned records through static callbacks, and creates the retained-mode
 * interface. It then makes this object the one Current returns and registers a client GUID. The
 * device records are later looked up by index to create DirectDraw objects and owning surfaces.
 * Every platform result goes through Record, failures are logged to the shared library log with
 * GetErrorString naming the code, and the destructor unregisters itself, releases retained mode
 * and writes the closing log line.
 */
#include "rtzy/rtzyDirectX.h"

#include "rtzy/DirectXErrorNames.h"
#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyLog.h"
#include "rtzy/rtzyPlatform.h"
#include "rtzy/rtzyDirectDrawSurface4.h"

#include <cstdarg>
#include <ctime>

namespace {

// The %s receives RtzyTimeText; the ended line starts with blank lines to set it apart from the
// last entry.
constexpr const char* kStartedLine = "rtZy library version 1.1 (dx6 build) **DEBUG LOG** started: %s";
constexpr const char* kEndedLine = "\r\n\r\nrtZy library version 1.1 (dx6 build) **DEBUG LOG** ended: %s";

}

std::string RtzyTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    // The reentrant forms write into local storage instead of a shared static buffer.
    localtime_r(&now, &local);
    char text[32] {};
    // asctime text is 24 characters followed by a line feed and a terminator, which fit in the
    // 32-byte buffer; keeping the first 24 drops the line feed.
    if (asctime_r(&local, text) == nullptr)
        return {};
    return std::string(text, 24);
}

std::string RtzyErrorName(HRESULT code)
{
    std::string name;
    GetDirectXErrorName(code, name);
    return name;
}

namespace {

rtzyDirectX* g_current = nullptr;

}

rtzyDirectX* rtzyDirectX::Current()
{
    return g_current;
}

rtzyDirectX::rtzyDirectX() = default;

rtzyDirectX::~rtzyDirectX()
{
    // The global pointer is cleared only when this object is the registered one, so destroying a
    // test's object leaves another registered object current.
    if (g_current == this)
        g_current = nullptr;
    if (m_pD3DRM)
        m_pD3DRM->Release();
    m_pD3DRM = nullptr;
    m_ddDevices.clear();
    m_dsDevices.clear();
    // The log flag is forced on so the closing line is written even if the program had switched
    // logging off.
    SetLogOn(true);
    Log(kEndedLine, RtzyTimeText().c_str());
}

bool rtzyDirectX::Initialise()
{
    SetLogOn(true);
    Log(kStartedLine, RtzyTimeText().c_str());
    Log("\r\n\r\n");

    const rtzyPlatformCalls& platform = RtzyPlatform();
    // A second Initialise enumerates afresh instead of appending to the earlier records.
    m_ddDeviceCount = 0;
    m_ddDevices.clear();
    if (!Record(platform.directDrawEnumerate(DirectDrawCallback, this))) {
        Log("\r\nFATAL ERROR: Problem enumerating DirectDraw devices!");
        return false;
    }
    Log("\r\nDirectDraw enumeration completed okay.\r\n");

    // Setting the sound count to 0 here means GetDirectSoundDeviceCount stops being negative once
    // enumeration starts, even if no sound device is found.
    m_dsDeviceCount = 0;
    m_dsDevices.clear();
    if (!Record(platform.directSoundEnumerate(DirectSoundCallback, this))) {
        Log("\r\nFATAL ERROR: Problem enumerating DirectSound devices!");
        return false;
    }
    Log("\r\nDirectSound enumeration completed okay.\r\n");

    // Retained mode is created through its first interface and then upgraded. Only the queried
    // IDirect3DRM3 reference is kept, and the first one is released on either outcome.
    IDirect3DRM* first = nullptr;
    if (!Record(platform.direct3DRMCreate(&first)) || first == nullptr) {
        Log("\r\nFATAL ERROR: Couldn't create IDirect3DRM Interface!");
        return false;
    }
    void* queried = nullptr;
    const bool gotRM3 = Record(first->QueryInterface(IID_IDirect3DRM3, &queried)) && queried != nullptr;
    first->Release();
    if (!gotRM3) {
        Log("\r\nFATAL ERROR: Couldn't create IDirect3DRM3 Interface!");
        return false;
    }
    // A repeated Initialise releases the interface from the earlier run before storing the new
    // one.
    if (m_pD3DRM)
        m_pD3DRM->Release();
    m_pD3DRM = static_cast<IDirect3DRM3*>(queried);
    // The object becomes current only once it holds a retained-mode interface. This happens before
    // the GUID step, so a failure there still leaves it current.
    g_current = this;

    if (!Record(platform.coCreateGuid(&m_clientGuid))) {
        Log("\r\nFATAL ERROR: CoCreateGuid failure!");
        return false;
    }
    // The registration result is kept as the last result but does not make Initialise fail.
    Record(m_pD3DRM->RegisterClient(m_clientGuid, &m_clientId));

    Log("\r\nrtZy library Initialisation successful. \r\n\r\n");
    return true;
}

BOOL rtzyDirectX::DirectDrawCallback(GUID* guid, char* description, char* driverName, void* context)
{
    auto device = MakeDirectDrawDeviceInfo(guid, description, driverName);
    static_cast<rtzyDirectX*>(context)->AddDirectDrawDevice(std::move(device));
    // Returning TRUE asks the enumeration to go on to the next device.
    return TRUE;
}

BOOL rtzyDirectX::DirectSoundCallback(GUID* guid, const char* description, const char* module, void* context)
{
    auto device = MakeDirectSoundDeviceInfo(guid, description, module);
    static_cast<rtzyDirectX*>(context)->AddDirectSoundDevice(std::move(device));
    return TRUE;
}

void rtzyDirectX::AddDirectDrawDevice(std::unique_ptr<rtzyDirectDrawDeviceInfo> device)
{
    // A null record is skipped, so the count only counts stored devices.
    if (!device)
        return;
    Log("\r\nDetected DirectDrawDevice: %s (%s)", device->m_description.c_str(), device->m_driverName.c_str());
    m_ddDevices.push_back(std::move(device));
    ++m_ddDeviceCount;
}

void rtzyDirectX::AddDirectSoundDevice(std::unique_ptr<rtzyDirectSoundDeviceInfo> device)
{
    if (!device)
        return;
    Log("\r\nDetected DirectSoundDevice: %s (%s)", device->m_description.c_str(), device->m_moduleName.c_str());
    m_dsDevices.push_back(std::move(device));
    // The count starts at -1 to mean not enumerated; on that path the first device takes it from
    // -1 to 0 and then to 1.
    if (m_dsDeviceCount < 0)
        m_dsDeviceCount = 0;
    ++m_dsDeviceCount;
}

const rtzyDirectDrawDeviceInfo* rtzyDirectX::GetDirectDrawDevice(int index) const
{
    // Negative and too-large indices both give null; for example, with two devices, index 2 or -1
    // returns null.
    if (index < 0 || std::size_t(index) >= m_ddDevices.size())
        return nullptr;
    return m_ddDevices[std::size_t(index)].get();
}

const rtzyDirectSoundDeviceInfo* rtzyDirectX::GetDirectSoundDevice(int index) const
{
    if (index < 0 || std::size_t(index) >= m_dsDevices.size())
        return nullptr;
    return m_dsDevices[std::size_t(index)].get();
}

std::unique_ptr<rtzyDirectDraw4> rtzyDirectX::CreateDirectDraw(int deviceIndex)
{
    const rtzyDirectDrawDeviceInfo* device = GetDirectDrawDevice(deviceIndex);
    if (device == nullptr) {
        Log("No such direct draw device found!");
        return nullptr;
    }
    GUID guid = device->m_guid;
    IDirectDraw4* first = nullptr;
    // The primary device is created with a null GUID, which asks the platform for the default
    // display driver.
    if (!Record(RtzyPlatform().directDrawCreate(device->m_primary ? nullptr : &guid, &first, nullptr))
        || first == nullptr) {
        Log("Couldn't create DirectDraw Interface!");
        return nullptr;
    }
    void* queried = nullptr;
    // Only the IDirectDraw4 reference from the query is kept; the first interface is released
    // whether or not the query succeeded.
    const bool ok = Record(first->QueryInterface(IID_IDirectDraw4, &queried)) && queried != nullptr;
    first->Release();
    if (!ok) {
        Log("Couldn't create DirectDraw4 Interface!");
        return nullptr;
    }
    return std::make_unique<rtzyDirectDraw4>(static_cast<IDirectDraw4*>(queried));
}

std::unique_ptr<rtzySurface> rtzyDirectX::CreateSurface(rtzyDirectDraw4& directDraw, DDSURFACEDESC2& desc)
{
    IDirectDraw4* object = directDraw.GetInterface();
    IDirectDrawSurface4* surface = nullptr;
    // A DirectDraw wrapper with no interface is treated like a failed creation and logged the same
    // way.
    if (object == nullptr || !Record(object->CreateSurface(&desc, &surface, nullptr)) || surface == nullptr) {
        Log("\r\nrtzyDirectX::CreateSurface couldn't create new IDirectDrawSurface4");
        return nullptr;
    }
    return std::make_unique<rtzySurface>(surface);
}

IDirect3DRMFrame3* rtzyDirectX::CreateFrameInterface(IDirect3DRMFrame3* parent)
{
    IDirect3DRMFrame3* frame = nullptr;
    if (m_pD3DRM == nullptr) {
        // Recorded so that the log line below names a bad object rather than an older result.
        Record(D3DRMERR_BADOBJECT);
    } else if (Record(m_pD3DRM->CreateFrame(parent, &frame)) && frame != nullptr) {
        return frame;
    }
    Log("\r\nrtzyDirectX::CreateFrameInterface couldn't create IDirect3DRMFrame3 (%s)", GetErrorString(m_lastResult));
    return nullptr;
}

void rtzyDirectX::Log(const char* format, ...)
{
    rtzyLog& log = rtzyLog::Library();
    // The flag is checked before va_start, so nothing is formatted while logging is off.
    if (!log.LogOn())
        return;
    va_list arguments;
    va_start(arguments, format);
    log.Write(format, arguments);
    va_end(arguments);
}

void rtzyDirectX::LogVerbose(const char* format, ...)
{
    rtzyLog& log = rtzyLog::Library();
    if (!log.VerboseOn())
        return;
    va_list arguments;
    va_start(arguments, format);
    log.Write(format, arguments);
    va_end(arguments);
}

void rtzyDirectX::SetLogOn(bool on)
{
    rtzyLog::Library().SetLogOn(on);
}
void rtzyDirectX::SetVerboseLogOn(bool on)
{
    rtzyLog::Library().SetVerboseOn(on);
}
bool rtzyDirectX::IsLogOn() const
{
    return rtzyLog::Library().LogOn();
}
bool rtzyDirectX::IsVerboseLogOn() const
{
    return rtzyLog::Library().VerboseOn();
}

const char* rtzyDirectX::GetErrorString(HRESULT code)
{
    // The text lives in m_errorText, so the returned pointer stays valid only until the next
    // GetErrorString call on this object.
    GetDirectXErrorName(code, m_errorText);
    return m_errorText.c_str();
}
