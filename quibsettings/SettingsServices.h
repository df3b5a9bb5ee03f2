#pragma once

// What the settings dialog asks of the machine: the display devices through the 3D library, the
// benchmark, and the shell that starts the browser (fakes in tests).

#include "pivmark/DeviceFacts.h"

#include "platform/display/HostQuit.h"
#include "platform/shell/Execute.h"

#include <functional>
#include <string>
#include <vector>

class SettingsDevices : public BenchmarkDevices {
public:
    // Starts the 3D library; afterwards the devices are known.
    virtual void Initialise() = 0;
    // "description(driver)" per DirectDraw device, in the library's order.
    virtual std::vector<std::string> DirectDrawNames() = 0;
    // Negative when sound devices could not be listed.
    virtual int DirectSoundCount() = 0;
};

struct BenchmarkAnswer {
    int dd { 0 };
    int d3d { 0 };
    int width { 0 };
    int height { 0 };
    int bpp { 0 };
    bool bilinear { false };
    bool hardware { false };
    double fps { 0.0 };
};

// The benchmark library's calls.
class SettingsBenchmark {
public:
    virtual ~SettingsBenchmark() = default;
    virtual void Initialise() = 0;
    virtual void StartAutomatic() = 0;
    virtual void StartOne(int dd, int d3d, int width, int height, int bpp, bool bilinear) = 0;
    virtual bool Idle() = 0;
    virtual bool GetConfiguration(BenchmarkAnswer& answer) = 0;
    virtual void CleanUp() = 0;
};

struct SettingsServices {
    SettingsDevices* devices { nullptr };
    SettingsBenchmark* benchmark { nullptr };
    std::function<BOOL(SHELLEXECUTEINFOA*)> execute = [](SHELLEXECUTEINFOA* info) { return ShellExecuteEx(info); };
    // Whether the host asked the program to end (a logout, `kill`): its request stops a running test
    // first, as it goes to the window that holds the screen.
    std::function<bool()> hostAskedToEnd = [] { return display::TimeLeftToAnswer().has_value(); };
};
