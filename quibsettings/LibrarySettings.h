/*
 * LibrarySettingsDevices answers the name and sound queries itself and forwards the count, open
 * and screen queries to its LibraryDevices member, which its constructor builds over theDirectX.
 * PivmarkBenchmark holds no state and only forwards calls.
 */
#pragma once

// The settings program's services on this machine: the 3D library's devices and the benchmark
// library.

#include "quibsettings/SettingsServices.h"

#include "pivmark/LibraryDevices.h"

class LibrarySettingsDevices final : public SettingsDevices {
public:
    LibrarySettingsDevices();
    void Initialise() override;
    std::vector<std::string> DirectDrawNames() override;
    int DirectSoundCount() override;
    int DirectDrawCount() override { return m_devices.DirectDrawCount(); }
    DeviceOpening Open(int dd, DirectDrawFacts& facts) override { return m_devices.Open(dd, facts); }
    ScreenFacts Screen() override { return m_devices.Screen(); }

private:
    // Wraps the same theDirectX object that the methods in the .cpp file query directly.
    LibraryDevices m_devices;
};

class PivmarkBenchmark final : public SettingsBenchmark {
public:
    void Initialise() override;
    void StartAutomatic() override;
    void StartOne(int dd, int d3d, int width, int height, int bpp, bool bilinear) override;
    bool Idle() override;
    bool GetConfiguration(BenchmarkAnswer& answer) override;
    void CleanUp() override;
};
