#include "platform/win32/Paths.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Errors.h"
#include "platform/win32/TextUtil.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace win32 {

namespace {

std::mutex g_currentMutex;
std::string g_currentFolder; // Windows form; empty until first used

constexpr bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Characters a Windows name cannot hold but a host name can.
constexpr bool IsMappedCharacter(unsigned char c)
{
    return c < 0x20 || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>'
        || c == '|';
}

constexpr unsigned kPrivateUseBase = 0xF000;

// The private-use code point (U+E000..U+FFFF, three UTF-8 bytes) at `at`, or 0.
unsigned PrivateUseAt(std::string_view text, size_t at)
{
    if (at + 2 >= text.size() || static_cast<unsigned char>(text[at]) != 0xEF)
        return 0;
    auto b1 = static_cast<unsigned char>(text[at + 1]);
    auto b2 = static_cast<unsigned char>(text[at + 2]);
    if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80)
        return 0;
    return 0xF000u | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
}

// A host name that looks like an alias shows its last "~" as this stand-in, so that no alias
// is ever taken for it.
constexpr unsigned kTildeStandIn = kPrivateUseBase + '~';

// Code points that stand for something in a Windows name: the escape itself, and the
// stand-ins of characters a Windows name cannot hold (and of an alias-like name's "~").
constexpr bool IsSpecialCodePoint(unsigned codePoint)
{
    return codePoint == kPrivateUseBase || codePoint == kTildeStandIn
        || (codePoint > kPrivateUseBase && codePoint < kPrivateUseBase + 0x80
            && IsMappedCharacter(static_cast<unsigned char>(codePoint - kPrivateUseBase)));
}

void AppendCodePoint(std::string& out, unsigned codePoint)
{
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
}

// U+F000 not followed by a special code point: no host name is shown so.
bool HasLoneEscape(std::string_view name)
{
    for (size_t i = 0; i < name.size(); ++i) {
        if (PrivateUseAt(name, i) != kPrivateUseBase)
            continue;
        if (!IsSpecialCodePoint(PrivateUseAt(name, i + 3)))
            return true;
        i += 5;
    }
    return false;
}

struct ParsedPath {
    char drive { 0 };
    std::vector<std::string> names; // Windows names, normalised
};

std::string CurrentFolderLocked();

std::vector<std::string> SplitNames(std::string_view text)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && !IsSeparator(text[end]))
            ++end;
        if (end > start)
            names.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

void AppendNormalised(std::vector<std::string>& stack, const std::vector<std::string>& names)
{
    for (const auto& name : names) {
        if (name == ".")
            continue;
        if (name == "..") {
            // ".." at a drive root stays at the root.
            if (!stack.empty())
                stack.pop_back();
            continue;
        }
        stack.push_back(name);
    }
}

// Parses without touching the disk. `wildcardLast` lets the final name hold "*"
// and "?".
std::optional<ParsedPath> ParseWindowsPath(std::string_view path, bool wildcardLast = false)
{
    if (path.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        // Network and device paths do not exist here.
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    ParsedPath parsed;
    std::string_view rest = path;
    bool absolute = false;
    if (path.size() >= 2 && path[1] == ':') {
        char letter = AsciiUpper(path[0]);
        if (letter < 'A' || letter > 'Z') {
            SetLastError(ERROR_INVALID_NAME);
            return std::nullopt;
        }
        parsed.drive = letter;
        rest = path.substr(2);
        absolute = !rest.empty() && IsSeparator(rest[0]);
    } else if (IsSeparator(path[0])) {
        absolute = true;
    }
    std::string current;
    {
        std::lock_guard lock(g_currentMutex);
        current = CurrentFolderLocked();
    }
    if (parsed.drive == 0)
        parsed.drive = current[0];
    if (!absolute && parsed.drive == current[0])
        AppendNormalised(parsed.names, SplitNames(std::string_view(current).substr(2)));
    std::vector<std::string> names = SplitNames(rest);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (name == "." || name == "..")
            continue;
        bool last = i + 1 == names.size();
        for (unsigned char c : name) {
            bool wildcard = c == '*' || c == '?';
            if (IsMappedCharacter(c) && !(wildcard && last && wildcardLast)) {
                SetLastError(ERROR_INVALID_NAME);
                return std::nullopt;
            }
        }
        if (HasLoneEscape(name)) {
            SetLastError(ERROR_INVALID_NAME);
            return std::nullopt;
        }
    }
    AppendNormalised(parsed.names, names);
    return parsed;
}

std::string JoinWindows(char drive, const std::vector<std::string>& names)
{
    std::string path { drive, ':', '\\' };
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            path += '\\';
        path += names[i];
    }
    return path;
}

std::string RealPathOf(const std::string& hostPath)
{
    char resolved[PATH_MAX];
    if (realpath(hostPath.c_str(), resolved) == nullptr)
        return {};
    return resolved;
}

std::string HostParentOf(const std::string& hostPath)
{
    auto slash = hostPath.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

std::string CurrentFolderLocked()
{
    if (!g_currentFolder.empty())
        return g_currentFolder;
    char host[PATH_MAX];
    if (getcwd(host, sizeof host) != nullptr) {
        if (auto windows = WindowsPathOfHost(host)) {
            g_currentFolder = *windows;
            return g_currentFolder;
        }
    }
    auto drives = DriveTable();
    for (const auto& drive : drives) {
        if (drive.letter == 'C')
            return "C:\\";
    }
    return drives.empty() ? std::string("C:\\") : std::string { drives.front().letter, ':', '\\' };
}

}

namespace {

std::string FullWindowsName(std::string_view hostName)
{
    std::string name;
    name.reserve(hostName.size());
    for (size_t i = 0; i < hostName.size(); ++i) {
        auto c = static_cast<unsigned char>(hostName[i]);
        if (IsMappedCharacter(c)) {
            AppendCodePoint(name, kPrivateUseBase + c);
            continue;
        }
        // A code point that would be read back as a stand-in goes behind the escape.
        if (IsSpecialCodePoint(PrivateUseAt(hostName, i))) {
            AppendCodePoint(name, kPrivateUseBase);
            name.append(hostName.substr(i, 3));
            i += 2;
            continue;
        }
        name += static_cast<char>(c);
    }
    return name;
}

// A name whose Windows form does not fit a find record is shown as an alias: its
// start, "~", 16 hex digits of a hash of the whole host name, and its extension
// when that is short. The alias maps back by looking in the folder.
constexpr size_t kAliasLength = 96;
constexpr size_t kAliasHashDigits = 16;
constexpr size_t kAliasExtension = 16;

std::string AliasOf(std::string_view hostName, const std::string& windowsName)
{
    // FNV-1a, 64 bits.
    unsigned long long hash = 14695981039346656037ull;
    for (unsigned char c : hostName)
        hash = (hash ^ c) * 1099511628211ull;
    char digits[kAliasHashDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", hash);
    std::string extension;
    auto dot = windowsName.find_last_of('.');
    if (dot != std::string::npos && dot > 0 && windowsName.size() - dot <= kAliasExtension)
        extension = windowsName.substr(dot);
    size_t stemLength = kAliasLength - 1 - kAliasHashDigits - extension.size();
    // Cut on a character boundary.
    while (stemLength > 0 && (static_cast<unsigned char>(windowsName[stemLength]) & 0xC0) == 0x80)
        --stemLength;
    return windowsName.substr(0, stemLength) + "~" + digits + extension;
}

bool MayBeAlias(std::string_view name)
{
    auto tilde = name.find_last_of('~');
    if (tilde == std::string_view::npos || name.size() - tilde - 1 < kAliasHashDigits)
        return false;
    for (size_t i = tilde + 1; i <= tilde + kAliasHashDigits; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(name[i])) || std::isupper(static_cast<unsigned char>(name[i])))
            return false;
    }
    size_t end = tilde + 1 + kAliasHashDigits;
    return end == name.size() || name[end] == '.';
}

// The host name of one Windows name inside a host folder: an alias is looked up
// among the folder's long names (an entry really named like an alias is shown
// otherwise); a name found nowhere is taken as it is, for a new entry.
std::string HostNameIn(const std::string& hostFolder, const std::string& windowsName)
{
    std::string hostName = WindowsNameToHost(windowsName);
    if (!MayBeAlias(windowsName))
        return hostName;
    DIR* folder = opendir(hostFolder.c_str());
    if (folder == nullptr)
        return hostName;
    while (const dirent* entry = readdir(folder)) {
        if (HostNameToWindows(entry->d_name) == windowsName) {
            hostName = entry->d_name;
            break;
        }
    }
    closedir(folder);
    return hostName;
}

}

std::string HostNameToWindows(std::string_view hostName)
{
    std::string name = FullWindowsName(hostName);
    if (name.size() >= MAX_PATH)
        return AliasOf(hostName, name);
    if (!MayBeAlias(name))
        return name;
    std::string shown = name;
    size_t tilde = shown.find_last_of('~');
    shown.erase(tilde, 1);
    std::string standIn;
    AppendCodePoint(standIn, kTildeStandIn);
    shown.insert(tilde, standIn);
    return shown.size() < MAX_PATH ? shown : AliasOf(hostName, name);
}

std::string WindowsNameToHost(std::string_view windowsName)
{
    std::string name;
    name.reserve(windowsName.size());
    for (size_t i = 0; i < windowsName.size(); ++i) {
        unsigned codePoint = PrivateUseAt(windowsName, i);
        if (codePoint == kPrivateUseBase && IsSpecialCodePoint(PrivateUseAt(windowsName, i + 3))) {
            // The escape: the code point after it is the host's own.
            name.append(windowsName.substr(i + 3, 3));
            i += 5;
            continue;
        }
        // Never to NUL: a name must not be cut short into another file's name.
        if (codePoint != kPrivateUseBase && IsSpecialCodePoint(codePoint)) {
            name += static_cast<char>(codePoint - kPrivateUseBase);
            i += 2;
            continue;
        }
        name += windowsName[i];
    }
    return name;
}

namespace {

// What one byte of a Windows name is: allowed, refused, or the lead byte of a private-use code
// point, which may be an escape.
enum class NameByte : unsigned char { Plain,
    Refused,
    PrivateUseLead };

constexpr std::array<NameByte, 256> kNameBytes = [] {
    std::array<NameByte, 256> table {};
    for (unsigned c = 0; c < 256; ++c) {
        if (c == '/' || IsMappedCharacter(static_cast<unsigned char>(c)))
            table[c] = NameByte::Refused;
        else if (c == 0xEF)
            table[c] = NameByte::PrivateUseLead;
    }
    return table;
}();

} // namespace

bool IsValidWindowsName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // One pass, plain bytes skipped in a tight loop: a database load checks every stored name.
    size_t i = 0;
    for (;;) {
        while (i < name.size() && kNameBytes[static_cast<unsigned char>(name[i])] == NameByte::Plain)
            ++i;
        if (i == name.size())
            return true;
        if (kNameBytes[static_cast<unsigned char>(name[i])] == NameByte::Refused)
            return false;
        if (PrivateUseAt(name, i) != kPrivateUseBase) {
            ++i;
            continue;
        }
        if (!IsSpecialCodePoint(PrivateUseAt(name, i + 3)))
            return false;
        i += 6; // the escape and the code point it keeps
    }
}

bool IsValidNewWindowsName(std::string_view name)
{
    return IsValidWindowsName(name) && name.find_first_not_of(' ') != std::string_view::npos;
}

bool HostPathIsInside(std::string_view inner, std::string_view outer)
{
    if (outer == "/")
        return !inner.empty() && inner[0] == '/';
    if (!inner.starts_with(outer))
        return false;
    return inner.size() == outer.size() || inner[outer.size()] == '/';
}

namespace {

std::optional<ResolvedPath> ResolveParsed(const ParsedPath& parsed, PathAccess access)
{
    auto drive = FindDrive(parsed.drive);
    if (!drive) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    ResolvedPath resolved;
    resolved.drive = parsed.drive;
    resolved.windowsPath = JoinWindows(parsed.drive, parsed.names);
    resolved.isRoot = parsed.names.empty();
    resolved.hostPath = drive->hostRoot;
    for (const auto& name : parsed.names) {
        std::string hostName = HostNameIn(resolved.hostPath, name);
        if (resolved.hostPath.back() != '/')
            resolved.hostPath += '/';
        resolved.hostPath += hostName;
    }
    if (access == PathAccess::Read)
        return resolved;

    // Writing: the folder holding the final name (and, when the write goes
    // through it, the final name itself) must lie inside the drive's folder once
    // links are followed.
    if (resolved.isRoot && access == PathAccess::Write) {
        SetLastError(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    std::string root = RealPathOf(drive->hostRoot);
    if (root.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    auto checkInside = [&](const std::string& hostPath) {
        std::string real = RealPathOf(hostPath);
        if (real.empty())
            return errno == ENOENT || errno == ENOTDIR; // the operation itself will fail
        return HostPathIsInside(real, root);
    };
    // A dangling link as the final name would be created wherever it points.
    auto danglingLink = [](const std::string& hostPath) {
        struct stat info { };
        return lstat(hostPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && RealPathOf(hostPath).empty();
    };
    std::string folder = resolved.isRoot ? resolved.hostPath : HostParentOf(resolved.hostPath);
    if (!checkInside(folder)
        || (access == PathAccess::WriteThrough && (!checkInside(resolved.hostPath) || danglingLink(resolved.hostPath)))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    return resolved;
}

}

std::optional<ResolvedPath> ResolvePath(std::string_view windowsPath, PathAccess access)
{
    auto parsed = ParseWindowsPath(windowsPath);
    if (!parsed)
        return std::nullopt;
    return ResolveParsed(*parsed, access);
}

std::optional<ResolvedPath> ResolvePattern(std::string_view windowsPattern)
{
    auto parsed = ParseWindowsPath(windowsPattern, true);
    if (!parsed)
        return std::nullopt;
    return ResolveParsed(*parsed, PathAccess::Read);
}

std::string CanonicalHostPath(std::string_view windowsPath, bool followLast)
{
    auto resolved = ResolvePath(windowsPath);
    if (!resolved)
        return {};
    if (followLast || resolved->isRoot)
        return RealPathOf(resolved->hostPath);
    std::string folder = RealPathOf(HostParentOf(resolved->hostPath));
    if (folder.empty())
        return {};
    std::string name = resolved->hostPath.substr(resolved->hostPath.find_last_of('/') + 1);
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string RealHostPath(const std::string& hostPath)
{
    return RealPathOf(hostPath);
}

std::optional<std::string> HostPathOf(std::string_view windowsPath, PathAccess access)
{
    auto resolved = ResolvePath(windowsPath, access);
    if (!resolved)
        return std::nullopt;
    return std::move(resolved->hostPath);
}

std::optional<std::string> HostPathForOpen(std::string_view windowsPath, bool forWriting)
{
    return HostPathOf(windowsPath, forWriting ? PathAccess::WriteThrough : PathAccess::Read);
}

namespace {

std::string WindowsPathInDrive(const DriveInfo& drive, std::string_view hostPath)
{
    std::string_view rest = hostPath.substr(drive.hostRoot == "/" ? 0 : drive.hostRoot.size());
    std::vector<std::string> names;
    for (auto& name : SplitNames(rest))
        names.push_back(HostNameToWindows(name));
    std::vector<std::string> normalised;
    AppendNormalised(normalised, names);
    return JoinWindows(drive.letter, normalised);
}

}

std::vector<std::string> WindowsPathsOfHost(std::string_view hostPath)
{
    std::vector<std::string> paths;
    for (const auto& drive : DriveTable()) {
        if (HostPathIsInside(hostPath, drive.hostRoot))
            paths.push_back(WindowsPathInDrive(drive, hostPath));
    }
    return paths;
}

std::optional<std::string> WindowsPathOfHost(std::string_view hostPath)
{
    const DriveInfo* best = nullptr;
    auto drives = DriveTable();
    for (const auto& drive : drives) {
        if (HostPathIsInside(hostPath, drive.hostRoot) && (!best || drive.hostRoot.size() > best->hostRoot.size()))
            best = &drive;
    }
    if (!best)
        return std::nullopt;
    return WindowsPathInDrive(*best, hostPath);
}

std::optional<std::string> FullWindowsPath(std::string_view windowsPath)
{
    auto parsed = ParseWindowsPath(windowsPath, true);
    if (!parsed)
        return std::nullopt;
    return JoinWindows(parsed->drive, parsed->names);
}

std::string CurrentWindowsFolder()
{
    std::lock_guard lock(g_currentMutex);
    return CurrentFolderLocked();
}

void ResetCurrentFolder()
{
    std::lock_guard lock(g_currentMutex);
    g_currentFolder.clear();
}

}

DWORD GetCurrentDirectory(DWORD size, LPSTR buffer)
{
    std::string current = win32::CurrentWindowsFolder();
    if (buffer == nullptr || current.size() + 1 > size)
        return static_cast<DWORD>(current.size() + 1);
    std::memcpy(buffer, current.c_str(), current.size() + 1);
    return static_cast<DWORD>(current.size());
}

BOOL SetCurrentDirectory(LPCSTR path)
{
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto resolved = win32::ResolvePath(path);
    if (!resolved)
        return FALSE;
    struct stat info { };
    if (stat(resolved->hostPath.c_str(), &info) != 0) {
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno));
        return FALSE;
    }
    if (!S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    {
        std::lock_guard lock(win32::g_currentMutex);
        win32::g_currentFolder = resolved->windowsPath;
    }
    // Best effort: programs started from here inherit the folder.
    if (chdir(resolved->hostPath.c_str()) != 0) {
    }
    return TRUE;
}

DWORD GetFullPathName(LPCSTR path, DWORD size, LPSTR buffer, LPSTR* filePart)
{
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto full = win32::FullWindowsPath(path);
    if (!full)
        return 0;
    if (buffer == nullptr || full->size() + 1 > size)
        return static_cast<DWORD>(full->size() + 1);
    std::memcpy(buffer, full->c_str(), full->size() + 1);
    if (filePart != nullptr) {
        auto slash = full->find_last_of('\\');
        *filePart = (slash + 1 < full->size()) ? buffer + slash + 1 : nullptr;
    }
    return static_cast<DWORD>(full->size());
}
