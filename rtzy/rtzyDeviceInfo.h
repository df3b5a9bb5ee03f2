#pragma once

// One enumerated DirectDraw driver or DirectSound device. The primary flag is 1 when the
// enumeration gave no GUID (the primary display driver or the default sound device); the GUID
// means nothing then.

#include "platform/core/CObject.h"
#include "platform/ddraw/Com.h"

#include <memory>
#include <string>

struct rtzyDirectDrawDeviceInfo : CObject {
    GUID m_guid {};
    std::string m_description;
    std::string m_driverName;
    int m_primary { 0 };
};

struct rtzyDirectSoundDeviceInfo : CObject {
    GUID m_guid {};
    std::string m_description;
    std::string m_moduleName;
    int m_primary { 0 };
};

// The records the enumeration callbacks make of what they are told; a null GUID means primary.
inline std::unique_ptr<rtzyDirectDrawDeviceInfo> MakeDirectDrawDeviceInfo(
    const GUID* guid, const char* description, const char* driverName)
{
    auto device = std::make_unique<rtzyDirectDrawDeviceInfo>();
    device->m_primary = guid == nullptr ? 1 : 0;
    if (guid)
        device->m_guid = *guid;
    device->m_description = description ? description : "";
    device->m_driverName = driverName ? driverName : "";
    return device;
}

inline std::unique_ptr<rtzyDirectSoundDeviceInfo> MakeDirectSoundDeviceInfo(
    const GUID* guid, const char* description, const char* module)
{
    auto device = std::make_unique<rtzyDirectSoundDeviceInfo>();
    device->m_primary = guid == nullptr ? 1 : 0;
    if (guid)
        device->m_guid = *guid;
    device->m_description = description ? description : "";
    device->m_moduleName = module ? module : "";
    return device;
}
