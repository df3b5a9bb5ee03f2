#pragma once

// The display devices as the 3D library finds them on this machine.

#include "pivmark/DeviceFacts.h"

#include "rtzy/Forward.h"

class LibraryDevices final : public BenchmarkDevices {
public:
    explicit LibraryDevices(rtzyDirectX& library);
    int DirectDrawCount() override;
    DeviceOpening Open(int dd, DirectDrawFacts& facts) override;
    ScreenFacts Screen() override;

private:
    rtzyDirectX& m_library;
};
