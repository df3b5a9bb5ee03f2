/*
 * Implements the settings program's device and benchmark services by forwarding to the global
 * theDirectX object and to the pivmark library's free functions.
 */
#include "quibsettings/LibrarySettings.h"

#include "pivmark/Pivmark.h"

#include "rtzy/rtzyDeviceInfo.h"
#include "rtzy/rtzyDirectX.h"

LibrarySettingsDevices::LibrarySettingsDevices()
    : m_devices(theDirectX)
{
}

void LibrarySettingsDevices::Initialise()
{
    theDirectX.Initialise();
}

std::vector<std::string> LibrarySettingsDevices::DirectDrawNames()
{
    std::vector<std::string> names;
    // Entries for which GetDirectDrawDevice returns null are skipped, so there can be fewer names
    // than the count. Each name reads "description(driver)" with no space.
    for (int i = 0; i < theDirectX.GetDirectDrawDeviceCount(); ++i)
        if (const rtzyDirectDrawDeviceInfo* info = theDirectX.GetDirectDrawDevice(i))
            names.push_back(info->m_description + "(" + info->m_driverName + ")");
    return names;
}

int LibrarySettingsDevices::DirectSoundCount()
{
    return theDirectX.GetDirectSoundDeviceCount();
}

void PivmarkBenchmark::Initialise()
{
    InitialisePivmark();
}

void PivmarkBenchmark::StartAutomatic()
{
    Start();
}

void PivmarkBenchmark::StartOne(int dd, int d3d, int width, int height, int bpp, bool bilinear)
{
    Start(dd, d3d, width, height, bpp, bilinear);
}

bool PivmarkBenchmark::Idle()
{
    // The :: prefix reaches the library function. Without it Idle, GetConfiguration and CleanUp
    // would call themselves. Start needs no prefix because the class has no member of that name.
    return ::Idle();
}

bool PivmarkBenchmark::GetConfiguration(BenchmarkAnswer& answer)
{
    return ::GetConfiguration(answer.dd, answer.d3d, answer.width, answer.height, answer.bpp, answer.bilinear,
        answer.hardware, answer.fps);
}

void PivmarkBenchmark::CleanUp()
{
    ::CleanUp();
}
