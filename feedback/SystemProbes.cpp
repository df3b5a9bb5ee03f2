/*
 * Gathers the PC texts from the registry, the version record, the drive strings and the kernel's
 * free-space calls. Each probe either overwrites its text or leaves it unchanged on failure, and
 * it never shows a message. GetFreeDiskSpace returns raw bytes, with kFreeSpaceUnknown as its
 * failure value. FreeDiskSpaceText turns those bytes into the text the document shows.
 */
#include "feedback/PcProbes.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Modules.h"
#include "platform/win32/Registry.h"
#include "suite/system/SystemTexts.h"

#include <string>

namespace feedback {

namespace {

constexpr const char* kInstallKeyBase = "Software\\Tarvik\\";
constexpr const char* kInstallValue = "InstallPath";
// On Windows 95/98 the build is the low word; the high word repeats the version.
constexpr DWORD kFreeSpaceExFirstBuild = 1000;

// The program's recorded install folder, or empty.
std::string InstallPathOf(const char* program)
{
    HKEY key = nullptr;
    const std::string name = std::string(kInstallKeyBase) + program;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, name.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return {};
    std::string folder;
    DWORD size = 0;
    // Two queries: the first gets the size, which counts the terminator, and the second reads the
    // value, which is cut at its first NUL or kept whole when it has none. A missing or empty
    // value gives an empty folder.
    if (RegQueryValueEx(key, kInstallValue, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS && size > 0) {
        folder.resize(size);
        if (RegQueryValueEx(key, kInstallValue, nullptr, nullptr, reinterpret_cast<BYTE*>(folder.data()), &size)
            == ERROR_SUCCESS)
            folder.resize(folder.find('\0') == std::string::npos ? size : folder.find('\0'));
        else
            folder.clear();
    }
    // Once the open has succeeded, the key is closed on every path.
    RegCloseKey(key);
    return folder;
}

bool FreeSpaceExUsable(const OSVERSIONINFO& info)
{
    if (info.dwPlatformId == VER_PLATFORM_WIN32_NT)
        return true;
    // NT always qualifies; Windows 95/98 qualifies only when the build word is above
    // kFreeSpaceExFirstBuild, so a build word of 950 falls back to the older call.
    return info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && (info.dwBuildNumber & 0xFFFF) > kFreeSpaceExFirstBuild;
}

using FreeSpaceExFunction = BOOL (*)(LPCSTR, ULARGE_INTEGER*, ULARGE_INTEGER*, ULARGE_INTEGER*);

} // namespace

void ReadInstallPath(CString& folder)
{
    std::string found = InstallPathOf("Korrel");
    // Read second so that a recorded "Zolt" folder overrides "Korrel".
    if (std::string browser = InstallPathOf("Zolt"); !browser.empty())
        found = std::move(browser);
    // Only one trailing "/" goes; a trailing backslash stays.
    if (!found.empty() && found.back() == '/')
        found.pop_back();
    folder = std::move(found);
}

CString WindowsVersionText(const OSVERSIONINFO& info)
{
    const char* name = "Windows ";
    if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
        name = info.dwMajorVersion == 4 && info.dwMinorVersion == 0 ? "Windows 95 " : "Windows 98 ";
    else if (info.dwPlatformId == VER_PLATFORM_WIN32_NT)
        name = "Windows NT ";
    // strnlen stops at the array's size, so the text is read safely even when no NUL is present.
    const std::string servicePack(info.szCSDVersion, strnlen(info.szCSDVersion, sizeof info.szCSDVersion));
    CString text;
    // The name's own trailing blank plus the format's blank give "Windows 98  4.10 " when the
    // service-pack text is empty.
    text.Format("%s %d.%d %s", name, static_cast<int>(info.dwMajorVersion), static_cast<int>(info.dwMinorVersion),
        servicePack.c_str());
    return text;
}

void GetWindowsVersion(CString& text)
{
    OSVERSIONINFO info {};
    info.dwOSVersionInfoSize = sizeof info;
    if (GetVersionEx(&info))
        text = WindowsVersionText(info);
}

void GetRamSize(CString& text)
{
    GetMemoryDescription(text);
}

void GetDriveList(CString& text)
{
    const DWORD needed = GetLogicalDriveStrings(0, nullptr);
    std::string roots(needed + 1, '\0');
    const DWORD written = GetLogicalDriveStrings(static_cast<DWORD>(roots.size()), roots.data());
    // If the call fails, or drives were added after the size was read so the buffer is too small,
    // the list becomes empty.
    if (written == 0 || written > roots.size()) {
        text = "";
        return;
    }
    roots.resize(written);
    // "A:\<NUL>C:\<NUL>" becomes "A:\ C:\".
    while (!roots.empty() && roots.back() == '\0')
        roots.pop_back();
    for (char& c : roots)
        if (c == '\0')
            c = ' ';
    text = std::move(roots);
}

ULONGLONG GetFreeDiskSpace(const CString& drive)
{
    OSVERSIONINFO info {};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionEx(&info))
        return kFreeSpaceUnknown;
    FreeSpaceExFunction freeSpaceEx = nullptr;
    if (HMODULE kernel = GetModuleHandle("KERNEL32"); kernel != nullptr)
        freeSpaceEx = reinterpret_cast<FreeSpaceExFunction>(GetProcAddress(kernel, "GetDiskFreeSpaceExA"));
    if (freeSpaceEx != nullptr && FreeSpaceExUsable(info)) {
        ULARGE_INTEGER available {};
        ULARGE_INTEGER total {};
        ULARGE_INTEGER free {};
        if (!freeSpaceEx(drive, &available, &total, &free))
            return kFreeSpaceUnknown;
        // The bytes available to the caller, which can be fewer than the disk's free bytes.
        return available.QuadPart;
    }
    const CString root = drive + "\\";
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD clusters = 0;
    if (!GetDiskFreeSpace(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
        return kFreeSpaceUnknown;
    // The first factor is widened, so 64 × 512 × 200000 = 6,553,600,000 does not wrap at 32 bits.
    return ULONGLONG { sectorsPerCluster } * bytesPerSector * freeClusters;
}

CString FreeDiskSpaceText(ULONGLONG bytes)
{
    // The sentinel is tested before dividing; otherwise it would print as an enormous number.
    if (bytes == kFreeSpaceUnknown)
        return "Not Available";
    CString text;
    // Integer division rounds down, so 1,572,864 bytes shows as "1 MB".
    text.Format("%llu MB", static_cast<unsigned long long>(bytes / 1048576));
    return text;
}

} // namespace feedback
