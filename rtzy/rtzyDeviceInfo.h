#pragma once

// One enumerated DirectDraw driver or DirectSound device. The primary flag is 1 when the
// enumeration gave no GUID (the primary display driver or the default sound device); the GUID
// means nothing then.

#include "platform/core/CObject.h"
#include "platform/ddraw/Com.h"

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
