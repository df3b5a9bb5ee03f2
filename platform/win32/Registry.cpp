/*
 * Serves read-only registry calls from a store parsed once from Registry.ini in the Windows
 * folder. A file that reads as empty is first filled with DefaultRegistryText. The store maps each
 * upper-cased key path to its Key, and EnsureKey creates every missing ancestor, so enumerating
 * from a root reaches every key. A handle is either one of the four fixed root values or a counter
 * in g_open mapped to a path, and every call resolves that path against the store again. Public
 * entries take g_registryMutex; helpers ending in Locked take no lock, so their callers must hold
 * it.
 */
#include "platform/win32/Registry.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Errors.h"
#include "platform/win32/HostFile.h"
#include "platform/win32/Paths.h"
#include "platform/win32/TextUtil.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace win32 {

namespace {

// One text value of a key, kept in file order. Repeated names are all kept: RegQueryValueEx
// returns the first match, while RegQueryValue takes the last default.
struct Value {
    std::string name; // "" for the default value
    std::string data;
};

// Subkey names are appended only when EnsureKey first creates the child, so a path repeated in any
// case appears once, spelled as first written.
struct Key {
    std::string path; // as written, "HKEY_LOCAL_MACHINE\Software\Tarvik"
    std::vector<Value> values;
    std::vector<std::string> subkeys; // names as written, in file order
};

// Lookups upper-case the requested path, so "hkey_users\x" and "HKEY_USERS\X" reach the same Key.
struct Store {
    std::map<std::string, Key> keys; // by upper-cased path
};

std::mutex g_registryMutex;
std::optional<Store> g_store;
// RegOpenKeyEx stores the key's path as written, and KeyOfHandleLocked upper-cases it again before
// each lookup.
std::unordered_map<std::uintptr_t, std::string> g_open; // handle -> upper-cased path
// Counts up from here and is never reused, so a closed handle stays invalid.
std::uintptr_t g_nextKey = 0x1000;
// Bumped by ReloadRegistry under the mutex.
std::uint64_t g_registryGeneration = 0;

// Indexed by the root handle value minus 0x80000000, so the order must match the header's HKEY_*
// constants.
constexpr const char* kRootNames[] = { "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
    "HKEY_USERS" };

// Dropping a trailing '\r' lets CRLF files parse like LF ones.
std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Example: for "HKEY_USERS\A\B" with no "HKEY_USERS\A" yet, this first creates "HKEY_USERS\A" and
// adds "B" to its subkeys. References held across the recursive insert stay valid because std::map
// never moves its nodes.
Key& EnsureKey(Store& store, const std::string& path)
{
    std::string upper = ToAsciiUpper(path);
    auto found = store.keys.find(upper);
    if (found != store.keys.end())
        return found->second;
    auto slash = path.find_last_of('\\');
    if (slash != std::string::npos) {
        Key& parent = EnsureKey(store, path.substr(0, slash));
        parent.subkeys.push_back(path.substr(slash + 1));
    }
    return store.keys.emplace(upper, Key { path, {}, {} }).first->second;
}

Store ParseStore(std::string_view text)
{
    Store store;
    // Roots exist even when the text is empty or the file is missing.
    for (const char* root : kRootNames)
        EnsureKey(store, root);
    Key* current = nullptr;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = TrimBlanks(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            auto close = line.rfind(']');
            // "[HKEY_USERS\X\]" yields "HKEY_USERS\X" once the trailing backslashes are removed.
            // With no ']', the rest of the line is used.
            std::string path(TrimBlanks(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
            while (!path.empty() && path.back() == '\\')
                path.pop_back();
            // An empty header clears the current key, so the values after it are skipped, as are
            // values before any header.
            current = path.empty() ? nullptr : &EnsureKey(store, path);
            continue;
        }
        auto equals = line.find('=');
        if (current == nullptr || equals == std::string_view::npos)
            continue;
        std::string name(TrimBlanks(line.substr(0, equals)));
        if (name == "@")
            name.clear();
        current->values.push_back(Value { name, std::string(TrimBlanks(line.substr(equals + 1))) });
    }
    return store;
}

// Returns the text of the first <comment> element, or empty when the file is missing or the text
// holds markup characters or line breaks that would break an INI line.
std::string MimeComment(const std::string& type)
{
    std::string xml;
    if (!ReadHostFile("/usr/share/mime/" + type + ".xml", xml))
        return {};
    auto start = xml.find("<comment>");
    if (start == std::string::npos)
        return {};
    // Skips the nine characters of "<comment>".
    start += 9;
    auto end = xml.find("</comment>", start);
    if (end == std::string::npos)
        return {};
    std::string comment = xml.substr(start, end - start);
    if (comment.find_first_of("<>&\r\n") != std::string::npos)
        return {};
    return comment;
}

// File-type classes from the host's MIME database: ".ext" -> "extfile" with a
// description.
std::string FileTypeSections()
{
    // Each line has ':'-separated fields, with the MIME type second and the glob third; any fourth
    // field holds flags.
    std::string globs;
    if (!ReadHostFile("/usr/share/mime/globs2", globs) || globs.empty())
        return {};
    std::map<std::string, std::string> typeOfExtension;
    std::string_view text = globs;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        auto first = line.find(':');
        auto second = line.find(':', first + 1);
        if (first == std::string_view::npos || second == std::string_view::npos)
            continue;
        std::string_view type = line.substr(first + 1, second - first - 1);
        std::string_view glob = line.substr(second + 1);
        if (auto flags = glob.find(':'); flags != std::string_view::npos)
            glob = glob.substr(0, flags);
        // Only "*.ext" globs of 3 to 12 characters qualify, so the extension part is 1 to 10
        // characters.
        if (!glob.starts_with("*.") || glob.size() < 3 || glob.size() > 12)
            continue;
        std::string extension(glob.substr(1));
        // Characters after the dot must be lowercase letters or digits; "*.tar.gz" is refused at
        // its second dot.
        bool plain = std::all_of(extension.begin() + 1, extension.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        });
        // The first line naming an extension wins.
        if (plain && !typeOfExtension.contains(extension))
            typeOfExtension.emplace(extension, std::string(type));
    }
    std::string sections;
    std::map<std::string, std::string> comments;
    // Output is sorted by extension. Example: ".pdf" of type "application/pdf" writes "@=pdffile"
    // with its Content Type, then a "pdffile" key whose default is the MIME comment or, failing
    // that, "PDF File". Comments are cached so each type's XML is read once.
    for (const auto& [extension, type] : typeOfExtension) {
        std::string className = extension.substr(1) + "file";
        auto comment = comments.find(type);
        if (comment == comments.end())
            comment = comments.emplace(type, MimeComment(type)).first;
        std::string description = comment->second.empty() ? ToAsciiUpper(extension.substr(1)) + " File" : comment->second;
        sections += "[HKEY_CLASSES_ROOT\\" + extension + "]\r\n@=" + className + "\r\nContent Type=" + type + "\r\n";
        sections += "[HKEY_CLASSES_ROOT\\" + className + "]\r\n@=" + description + "\r\n";
    }
    return sections;
}

// Caller holds g_registryMutex. Later calls return the same store until ReloadRegistry resets it.
Store& LoadedLocked()
{
    if (g_store)
        return *g_store;
    std::string text;
    char windows[MAX_PATH];
    GetWindowsDirectory(windows, sizeof windows);
    auto hostPath = HostPathOf(std::string(windows) + "\\Registry.ini");
    // A missing or unreadable file leaves the text empty and gives a store of bare roots. The
    // default is written back only when a writable path exists, but it is parsed either way.
    if (hostPath && ReadHostFile(*hostPath, text) && text.empty()) {
        text = DefaultRegistryText();
        if (auto writable = HostPathOf(std::string(windows) + "\\Registry.ini", PathAccess::Write))
            ReplaceHostFile(*writable, text.data(), text.size());
    }
    g_store = ParseStore(text);
    return *g_store;
}

// Returns nullopt for an unknown handle, which callers use to tell a bad handle from a missing
// subkey.
std::optional<std::string> PathOfHandle(HKEY key)
{
    auto value = reinterpret_cast<std::uintptr_t>(key);
    if (value >= 0x80000000u && value <= 0x80000003u)
        return std::string(kRootNames[value - 0x80000000u]);
    auto found = g_open.find(value);
    if (found == g_open.end())
        return std::nullopt;
    return found->second;
}

// Also gives nullptr when a handle's path is no longer in a store that was reloaded.
const Key* KeyOfHandleLocked(HKEY key)
{
    auto path = PathOfHandle(key);
    if (!path)
        return nullptr;
    Store& store = LoadedLocked();
    auto found = store.keys.find(ToAsciiUpper(*path));
    return found == store.keys.end() ? nullptr : &found->second;
}

// Example: base "HKEY_CURRENT_USER" with "\Software\" looks up "HKEY_CURRENT_USER\Software". A
// null or all-backslash subKey returns the base itself.
const Key* SubKeyLocked(HKEY key, LPCSTR subKey)
{
    const Key* base = KeyOfHandleLocked(key);
    if (base == nullptr)
        return nullptr;
    std::string_view sub = subKey ? subKey : "";
    while (!sub.empty() && sub.front() == '\\')
        sub.remove_prefix(1);
    while (!sub.empty() && sub.back() == '\\')
        sub.remove_suffix(1);
    if (sub.empty())
        return base;
    auto found = LoadedLocked().keys.find(ToAsciiUpper(base->path + "\\" + std::string(sub)));
    // g_store is loaded here, since KeyOfHandleLocked already went through LoadedLocked.
    return found == g_store->keys.end() ? nullptr : &found->second;
}

// Sizes count the terminator: "abc" needs 4. Null data asks for the size only. A short buffer or
// null size copies nothing and reports the size needed.
LSTATUS CopyText(const std::string& text, BYTE* data, LPDWORD size)
{
    DWORD needed = static_cast<DWORD>(text.size() + 1);
    if (data == nullptr) {
        if (size)
            *size = needed;
        return ERROR_SUCCESS;
    }
    if (size == nullptr || *size < needed) {
        if (size)
            *size = needed;
        return static_cast<LSTATUS>(ERROR_MORE_DATA);
    }
    std::memcpy(data, text.c_str(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

}

// Open handles in g_open are kept and resolve by path against the next store read.
void ReloadRegistry()
{
    std::lock_guard lock(g_registryMutex);
    g_store.reset();
    ++g_registryGeneration;
}

std::uint64_t RegistryGeneration()
{
    std::lock_guard lock(g_registryMutex);
    return g_registryGeneration;
}

// Without a readable globs2 file, only these fixed keys are produced.
std::string DefaultRegistryText()
{
    std::string text = "; Registry store: one section per key, one line per text value (\"@\" is the default value).\r\n"
                       "[HKEY_LOCAL_MACHINE\\Software\\Tarvik\\Zolt]\r\n"
                       "InstallPath=C:\\Program Files\\Tarvik\\\r\n"
                       "[HKEY_LOCAL_MACHINE\\Software\\Tarvik\\Korrel]\r\n"
                       "InstallPath=C:\\Program Files\\Tarvik\\Korrel\\\r\n"
                       "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders]\r\n"
                       "Favorites=C:\\Windows\\Favorites\r\n"
                       "Recent=C:\\Windows\\Recent\r\n"
                       "Start Menu=C:\\Windows\\Start Menu\r\n";
    return text + FileTypeSections();
}

}

using namespace win32;

// Options are ignored. The mask drops the standard-rights bit shared with KEY_READ: KEY_READ
// 0x20019 passes, while KEY_ALL_ACCESS 0xF003F keeps 0x6 and is refused.
LSTATUS RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    if (result == nullptr)
        return static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
    *result = nullptr;
    if (access & (KEY_WRITE & 0xFFFF))
        return static_cast<LSTATUS>(ERROR_ACCESS_DENIED);
    std::lock_guard lock(g_registryMutex);
    const Key* found = SubKeyLocked(key, subKey);
    // A known handle whose key or subkey is missing gives ERROR_FILE_NOT_FOUND.
    if (found == nullptr)
        return static_cast<LSTATUS>(PathOfHandle(key) ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_HANDLE);
    // Each open returns a new handle, even for the same key, and each must be closed.
    std::uintptr_t value = g_nextKey++;
    g_open.emplace(value, found->path);
    *result = reinterpret_cast<HKEY>(value);
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result)
{
    return RegOpenKeyEx(key, subKey, 0, KEY_READ, result);
}

// Root handles are never entered in g_open, so closing them always succeeds. A second close of
// another handle fails.
LSTATUS RegCloseKey(HKEY key)
{
    auto value = reinterpret_cast<std::uintptr_t>(key);
    if (value >= 0x80000000u && value <= 0x80000003u)
        return ERROR_SUCCESS;
    std::lock_guard lock(g_registryMutex);
    return g_open.erase(value) ? ERROR_SUCCESS : static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
}

// A null or empty name means the default value. Names match ignoring case, and every value reports
// REG_SZ.
LSTATUS RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, BYTE* data, LPDWORD size)
{
    std::lock_guard lock(g_registryMutex);
    const Key* found = KeyOfHandleLocked(key);
    if (found == nullptr)
        return static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
    std::string_view name = valueName ? valueName : "";
    for (const auto& value : found->values) {
        if (EqualsIgnoringCase(value.name, name)) {
            if (type)
                *type = REG_SZ;
            return CopyText(value.data, data, size);
        }
    }
    return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
}

// A key with no "@" line returns "", which needs 1 byte.
LSTATUS RegQueryValue(HKEY key, LPCSTR subKey, LPSTR data, LONG* size)
{
    std::lock_guard lock(g_registryMutex);
    const Key* found = SubKeyLocked(key, subKey);
    if (found == nullptr)
        return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
    std::string text;
    for (const auto& value : found->values) {
        if (value.name.empty())
            text = value.data;
    }
    // A null size passes 0, so a non-null buffer then gets ERROR_MORE_DATA.
    DWORD bytes = size ? static_cast<DWORD>(*size) : 0;
    LSTATUS status = CopyText(text, reinterpret_cast<BYTE*>(data), &bytes);
    if (size)
        *size = static_cast<LONG>(bytes);
    return status;
}

// On input nameSize counts the terminator; on success it excludes it. On ERROR_MORE_DATA it is
// left unchanged. Subkeys come in file order.
LSTATUS RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPSTR className,
    LPDWORD classSize, FILETIME* lastWriteTime)
{
    std::lock_guard lock(g_registryMutex);
    const Key* found = KeyOfHandleLocked(key);
    if (found == nullptr)
        return static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
    if (index >= found->subkeys.size())
        return static_cast<LSTATUS>(ERROR_NO_MORE_ITEMS);
    const std::string& subkey = found->subkeys[index];
    if (name == nullptr || nameSize == nullptr || *nameSize < subkey.size() + 1)
        return static_cast<LSTATUS>(ERROR_MORE_DATA);
    std::memcpy(name, subkey.c_str(), subkey.size() + 1);
    *nameSize = static_cast<DWORD>(subkey.size());
    if (className != nullptr && classSize != nullptr && *classSize > 0) {
        className[0] = '\0';
        *classSize = 0;
    }
    if (lastWriteTime)
        *lastWriteTime = FILETIME { 0, 0 };
    return ERROR_SUCCESS;
}

// Works on a copy, so nameSize is only an input here.
LSTATUS RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD nameSize)
{
    DWORD size = nameSize;
    return RegEnumKeyEx(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
}

// The default value enumerates with an empty name. With both data and dataSize null, only the name
// and type are returned.
LSTATUS RegEnumValue(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize, LPDWORD, LPDWORD type,
    BYTE* data, LPDWORD dataSize)
{
    std::lock_guard lock(g_registryMutex);
    const Key* found = KeyOfHandleLocked(key);
    if (found == nullptr)
        return static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
    if (index >= found->values.size())
        return static_cast<LSTATUS>(ERROR_NO_MORE_ITEMS);
    const Value& value = found->values[index];
    if (valueName == nullptr || valueNameSize == nullptr || *valueNameSize < value.name.size() + 1)
        return static_cast<LSTATUS>(ERROR_MORE_DATA);
    std::memcpy(valueName, value.name.c_str(), value.name.size() + 1);
    *valueNameSize = static_cast<DWORD>(value.name.size());
    if (type)
        *type = REG_SZ;
    if (data == nullptr && dataSize == nullptr)
        return ERROR_SUCCESS;
    return CopyText(value.data, data, dataSize);
}
