// A second process for the two-process tests. Modes:
//   exit <code>                         exits with the code
//   sleep <ms>                          sleeps, then exits 0
//   args <file> <arguments...>          writes its arguments, one per line
//   pwd <file>                          writes its host folder
//   hold-mapping <name> <ready>         holds a 512-byte mapping holding "child"
//   create-stalled <name> <ready>       stops for good half-way through creating a mapping
//   watchdog <name> <ready>             opens a 4096-byte block, beats, waits for "closed"
//   window <class> <title> <ready> [exitprocess]
//                                       registers a window, waits for WM_CLOSE, then
//                                       returns from main (or calls ExitProcess)
//   post <class>                        posts WM_CLOSE to the window of that class
//   profile-writer <C:> <file> <id> <n> writes keys w<id>k0..k<n-1> of [Keys] in C:\<file>
//   copy-killed <C:> <from> <to>        copies C:\<from> to C:\<to> and is killed (SIGKILL)
//                                       half-way through
// Anything else (an opened document) is appended to $WIN32_TEST_OPENED.
// With $WIN32_TEST_DESCRIPTORS set, every mode first appends the descriptors it was started with,
// as one line of numbers.
// Every wait is bounded; the ready file appears once the process is set up.

#include "platform/win32/Drives.h"
#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"
#include "platform/win32/Process.h"
#include "platform/win32/Profile.h"
#include "platform/win32/SharedMemory.h"
#include "platform/win32/Threads.h"
#include "platform/win32/WindowRegistry.h"

#include <atomic>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Whole files appear at once (written aside, then renamed), so a waiting test
// never reads half of one.
void WriteFile(const std::string& path, const std::string& text, const char* mode = "w")
{
    bool append = mode[0] == 'a';
    std::string written = append ? path : path + ".part";
    std::FILE* file = std::fopen(written.c_str(), mode);
    if (file == nullptr)
        std::exit(90);
    std::fputs(text.c_str(), file);
    std::fclose(file);
    if (!append && std::rename(written.c_str(), path.c_str()) != 0)
        std::exit(91);
}

// The descriptors this process holds, but for the one that lists them.
std::string DescriptorsHeld()
{
    std::string held;
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr)
        return "?";
    while (dirent* entry = readdir(folder)) {
        if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != dirfd(folder))
            held += std::string(held.empty() ? "" : " ") + entry->d_name;
    }
    closedir(folder);
    return held;
}

std::string g_stalledReady;

void StallCreation(const char*)
{
    WriteFile(g_stalledReady, "ready");
    std::this_thread::sleep_for(std::chrono::seconds(20));
    std::exit(4);
}

std::int32_t& Field(void* block, std::size_t offset)
{
    return *reinterpret_cast<std::int32_t*>(static_cast<char*>(block) + offset);
}

}

int main(int argc, char** argv)
{
    if (const char* descriptors = std::getenv("WIN32_TEST_DESCRIPTORS"))
        WriteFile(descriptors, DescriptorsHeld() + "\n", "a");
    if (argc < 2)
        return 64;
    std::string mode = argv[1];
    if (mode == "exit" && argc == 3)
        return std::atoi(argv[2]);
    if (mode == "copy-killed" && argc == 5) {
        win32::SetDriveTable({ win32::DriveInfo { 'C', argv[2], DRIVE_FIXED, "", 0 } });
        auto dieHalfWay = [](LARGE_INTEGER total, LARGE_INTEGER copied, LARGE_INTEGER, LARGE_INTEGER, DWORD, DWORD,
                              HANDLE, HANDLE, LPVOID) -> DWORD {
            if (copied.QuadPart * 2 >= total.QuadPart && copied.QuadPart > 0)
                std::raise(SIGKILL);
            return PROGRESS_CONTINUE;
        };
        const std::string from = std::string("C:\\") + argv[3];
        const std::string to = std::string("C:\\") + argv[4];
        CopyFileEx(from.c_str(), to.c_str(), dieHalfWay, nullptr, nullptr, 0);
        return 5; // the copy should not have ended
    }
    if (mode == "sleep" && argc == 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
        return 0;
    }
    if (mode == "args" && argc >= 3) {
        std::string text;
        for (int i = 3; i < argc; ++i)
            text += std::string(argv[i]) + "\n";
        WriteFile(argv[2], text);
        return 0;
    }
    if (mode == "pwd" && argc == 3) {
        char folder[4096];
        WriteFile(argv[2], getcwd(folder, sizeof folder) ? folder : "?");
        return 0;
    }
    if (mode == "hold-mapping" && argc == 4) {
        HANDLE mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 512, argv[2]);
        if (mapping == nullptr)
            return 10;
        auto* block = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
        if (block == nullptr)
            return 11;
        std::strcpy(block, "child");
        WriteFile(argv[3], "ready");
        std::this_thread::sleep_for(std::chrono::seconds(20));
        return 0;
    }
    if (mode == "create-stalled" && argc == 4) {
        g_stalledReady = argv[3];
        win32::SetMappingCreatedHook(StallCreation);
        CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 512, argv[2]);
        return 5;
    }
    if (mode == "watchdog" && argc == 4) {
        HANDLE mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, argv[2]);
        bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
        void* block = mapping ? MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0) : nullptr;
        if (block == nullptr)
            return 10;
        std::atomic_ref<std::int32_t>(Field(block, 0)).fetch_add(1);
        std::atomic_ref<std::int32_t>(Field(block, 4 + 120)).store(static_cast<std::int32_t>(getpid()));
        std::atomic_ref<std::int32_t>(Field(block, 4 + 124)).store(1);
        WriteFile(argv[3], existed ? "existing" : "new");
        for (int i = 0; i < 1000; ++i) {
            if (std::atomic_ref<std::int32_t>(Field(block, 4 + 116)).load() == 1)
                return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 3;
    }
    if (mode == "window" && (argc == 5 || (argc == 6 && std::strcmp(argv[5], "exitprocess") == 0))) {
        HWND window = win32::NewWindowHandle();
        if (!win32::RegisterTopLevelWindow(window, argv[2], argv[3]))
            return 10;
        WriteFile(argv[4], "ready");
        win32::WindowMessage message;
        while (win32::ReceiveWindowMessage(message, 10000)) {
            if (message.window != window)
                return 12;
            if (message.message == WM_BRING_FORWARD_REQUEST)
                WriteFile(std::string(argv[4]) + ".forward", "forward");
            if (message.message == WM_CLOSE) {
                if (argc == 6)
                    ExitProcess(0); // the window is left registered: ending takes it away
                win32::UnregisterTopLevelWindow(window);
                return 0;
            }
        }
        return 3;
    }
    if (mode == "post" && argc == 3) {
        HWND window = win32::FindRegisteredWindow(argv[2], nullptr);
        if (window == nullptr)
            return 20;
        return win32::PostWindowMessage(window, WM_CLOSE, 5, 6) ? 0 : 21;
    }
    if (mode == "profile-writer" && argc == 6) {
        win32::SetDriveTable({ win32::DriveInfo { 'C', argv[2], DRIVE_FIXED, "", 0 } });
        const std::string file = std::string("C:\\") + argv[3];
        const int count = std::atoi(argv[5]);
        for (int key = 0; key < count; ++key) {
            const std::string name = std::string("w") + argv[4] + "k" + std::to_string(key);
            if (!WritePrivateProfileString("Keys", name.c_str(), std::to_string(key).c_str(), file.c_str()))
                return 10;
        }
        return 0;
    }
    const char* opened = std::getenv("WIN32_TEST_OPENED");
    if (opened == nullptr)
        return 65;
    std::string text;
    for (int i = 1; i < argc; ++i)
        text += std::string(argv[i]) + "\n";
    WriteFile(opened, text, "a");
    return 0;
}
