// The other programs of the watchdog's two-process tests. Every wait is bounded.
//   hang <C: folder> <ready>        registers as the preview generator in slot 0 with a window
//                                   "Quib Pixmill", writes <ready>, switches monitoring on once
//                                   the watch runs and stops answering (ends with 3 after a minute)
//   unregister <C: folder> <ready>  registers, writes <ready>, waits until a watch has started on
//                                   its slot, unregisters and ends with 0
//   window <ready>                  a stranger with a window "Quib Pixmill": writes its window id
//                                   into <ready> and waits (ends with 4 after a minute)
#include "pixmill/WatchdogLink.h"

#include "suite/watchdog/WatchdogBlock.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Threads.h"
#include "platform/win32/WindowRegistry.h"

#include <fstream>
#include <string>

namespace {

constexpr DWORD kHelperLife = 60000;

void WriteReady(const std::string& path, const std::string& text = "ready")
{
    std::ofstream(path + ".tmp") << text;
    std::rename((path + ".tmp").c_str(), path.c_str());
}

bool Register(WatchdogLink& link, const char* folder)
{
    win32::SetDriveTable({ win32::DriveInfo { 'C', folder, DRIVE_FIXED, "", 0 } });
    SetCurrentDirectory("C:\\Program Files\\Tarvik\\Pixmill");
    return link.Register(0, "Pixmill Application", "Pixmill.exe", 30000, 5000);
}

int Hang(const char* folder, const std::string& ready)
{
    WatchdogLink link(nullptr);
    if (!Register(link, folder))
        return 11;
    HWND window = win32::NewWindowHandle();
    win32::RegisterTopLevelWindow(window, "Pixmill_class", "Quib Pixmill");
    link.SetWindow(window);
    WriteReady(ready);
    // The preview pass starts once the watch runs (it switches monitoring off as it starts);
    // the beat it then consumes is the last.
    suite::WatchdogBlock block;
    if (!block.Attach())
        return 12;
    suite::WatchdogSlot slot = block.Slot(0);
    // The watch starts with a beat of its own and monitoring off; once that beat is consumed,
    // the watch has seen monitoring on after its start.
    bool started = false;
    for (int tries = 0; tries < 4000; ++tries) {
        if (slot.Load(suite::SlotWord::NewRegistration) == 0) {
            std::int32_t const beat = slot.Load(suite::SlotWord::Heartbeat);
            started = started || beat != 0;
            link.SetMonitoring(true);
            if (started && beat == 0)
                break;
        }
        ::Sleep(5);
    }
    ::Sleep(kHelperLife);
    return 3;
}

int Unregister(const char* folder, const std::string& ready)
{
    WatchdogLink link(nullptr);
    if (!Register(link, folder))
        return 11;
    WriteReady(ready);
    suite::WatchdogBlock block;
    if (!block.Attach())
        return 12;
    for (int tries = 0; tries < 1000 && block.Slot(0).Load(suite::SlotWord::NewRegistration) != 0; ++tries)
        ::Sleep(10);
    link.Unregister();
    return 0;
}

int Window(const std::string& ready)
{
    HWND window = win32::NewWindowHandle();
    win32::RegisterTopLevelWindow(window, "Pixmill_class", "Quib Pixmill");
    WriteReady(ready, std::to_string(win32::WindowId(window)));
    ::Sleep(kHelperLife);
    return 4;
}

} // namespace

int main(int argc, char** argv)
{
    std::string const mode = argc > 1 ? argv[1] : "";
    if (argc == 4 && mode == "hang")
        return Hang(argv[2], argv[3]);
    if (argc == 4 && mode == "unregister")
        return Unregister(argv[2], argv[3]);
    if (argc == 3 && mode == "window")
        return Window(argv[2]);
    return 64;
}
