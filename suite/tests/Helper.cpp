// Other copies of a guarded program for the guard's tests. Modes:
//   first <name> <class> <ready> store|nostore|minimised
//       claims the guard, opens a window of that class on the headless display
//       (storing its class or not; minimised stores it and minimises the window),
//       writes <ready>, writes <ready>.restore when asked to come forward and
//       <ready>.restored when its window comes back from minimised, ends with 0
//       when its window is closed
//   second <name> <C: folder>
//       starts in C:\ and claims the guard: a second copy ends with 0 there;
//       a copy that got the guard ends with 7
// Every wait is bounded.

#include "suite/instance/SingleInstanceGuard.h"

#include "platform/ui/testing/HelperWindow.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"

#include <cstdlib>
#include <string>

namespace {

int First(const char* name, const char* className, const std::string& ready, const std::string& how)
{
    setenv("TARVIK_DISPLAY", "headless", 1);
    SingleInstanceGuard guard(name);
    if (!guard.IsGuarding())
        return 11;
    return ui::test::RunHelperWindow(className, "First copy", ready, [&](HWND window) {
        if (how != "nostore")
            guard.StoreWindowClass(window);
        if (how == "minimised")
            ShowWindow(window, SW_MINIMIZE);
    });
}

int Second(const char* name, const char* folder)
{
    win32::SetDriveTable({ win32::DriveInfo { 'C', folder, DRIVE_FIXED, "", 0 } });
    SetCurrentDirectory("C:\\");
    SingleInstanceGuard guard(name);
    return 7;
}

}

int main(int argc, char** argv)
{
    if (argc == 6 && std::string(argv[1]) == "first")
        return First(argv[2], argv[3], argv[4], argv[5]);
    if (argc == 4 && std::string(argv[1]) == "second")
        return Second(argv[2], argv[3]);
    return 64;
}
