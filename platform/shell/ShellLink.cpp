/*
 * Holds one parsed shortcut and answers the shell-link calls from it. Loading converts the path,
 * reads the file from the host side, parses it, and works out the target from the link's own
 * Windows path. The getters copy stored text into caller buffers through CopyOut, and the path and
 * resolve calls refuse with kNotInitialised until a load has succeeded.
 */
#include "platform/shell/ShellLink.h"

#include "platform/win32/Errors.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Text.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace shell {

HRESULT ShellLink::Load(std::u16string_view path, DWORD mode)
{
    const int wideLength = static_cast<int>(path.size());
    // Two passes: the first asks for the UTF-8 length, the second converts. A failed conversion
    // passes an empty path on.
    const int needed = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(path.data()), wideLength, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(std::max(needed, 0)), '\0');
    if (needed > 0)
        WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(path.data()), wideLength, narrow.data(), needed, nullptr, nullptr);
    return LoadUtf8(narrow, mode);
}

HRESULT ShellLink::LoadUtf8(std::string_view path, DWORD mode)
{
    // State is cleared before anything can fail, so a failed load never leaves an earlier link
    // answering.
    m_loaded = false;
    m_link = {};
    m_target.clear();
    m_error.clear();
    const auto host = win32::HostPathOf(path);
    std::error_code error;
    if (!host || !std::filesystem::is_regular_file(*host, error)) {
        m_error = "no such file";
        return kFileNotFound;
    }
    std::ifstream in(*host, std::ios::binary);
    // Reading one byte past the limit lets an oversized file reach ParseLinkFile over the limit,
    // where it is rejected, instead of being cut to size.
    std::vector<std::uint8_t> bytes(kMaxLinkFileSize + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short file sets both failbit and eofbit, which is normal here. Only a failure without end
    // of file is a read error.
    if (!in && !in.eof()) {
        m_error = "cannot be read";
        return kFail;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    auto link = ParseLinkFile(bytes, &m_error);
    if (!link)
        return kFail;
    m_link = std::move(*link);
    // The target is resolved against the Windows path given, not the host path, so relative
    // targets stay Windows paths.
    m_target = LinkTargetPath(m_link, path);
    m_loaded = true;
    return kOk;
}

HRESULT ShellLink::CopyOut(const std::string& text, char* buffer, int size) const
{
    if (!buffer || size <= 0)
        return kInvalidArg;
    // Text is cut to leave room for the terminator, and a cut still returns kOk. For example, size
    // 4 with "abcdef" gives "abc".
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return kOk;
}

HRESULT ShellLink::GetPath(char* buffer, int size, WIN32_FIND_DATA* findData, DWORD flags) const
{
    if (findData)
        *findData = WIN32_FIND_DATA {};
    if (!m_loaded) {
        CopyOut({}, buffer, size);
        return kNotInitialised;
    }
    // The copy comes before the empty check, so an empty target still leaves an empty, terminated
    // buffer with kFalse.
    const HRESULT copied = CopyOut(m_target, buffer, size);
    if (FAILED(copied))
        return copied;
    if (m_target.empty())
        return kFalse;
    if (findData) {
        WIN32_FILE_ATTRIBUTE_DATA data {};
        if (GetFileAttributesEx(m_target.c_str(), GetFileExInfoStandard, &data)) {
            findData->dwFileAttributes = data.dwFileAttributes;
            findData->ftCreationTime = data.ftCreationTime;
            findData->ftLastAccessTime = data.ftLastAccessTime;
            findData->ftLastWriteTime = data.ftLastWriteTime;
            findData->nFileSizeHigh = data.nFileSizeHigh;
            findData->nFileSizeLow = data.nFileSizeLow;
        } else {
            // When the target cannot be reached, the attributes and low size word recorded in the
            // link header stand in. The times stay zero.
            findData->dwFileAttributes = m_link.fileAttributes;
            findData->nFileSizeLow = m_link.fileSize;
        }
        const auto slash = m_target.find_last_of('\\');
        const std::string name = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
        lstrcpyn(findData->cFileName, name.c_str(), static_cast<int>(sizeof findData->cFileName));
    }
    return kOk;
}

HRESULT ShellLink::Resolve(HWND window, DWORD flags) const
{
    if (!m_loaded)
        return kNotInitialised;
    // Existence is the only test. Nothing is searched for or updated.
    if (m_target.empty() || GetFileAttributes(m_target.c_str()) == INVALID_FILE_ATTRIBUTES)
        return kFail;
    return kOk;
}

HRESULT ShellLink::GetArguments(char* buffer, int size) const
{
    return CopyOut(m_link.arguments, buffer, size);
}
HRESULT ShellLink::GetWorkingDirectory(char* buffer, int size) const
{
    return CopyOut(m_link.workingFolder, buffer, size);
}
HRESULT ShellLink::GetDescription(char* buffer, int size) const
{
    return CopyOut(m_link.name, buffer, size);
}

std::optional<std::string> ReadInternetShortcut(std::string_view path)
{
    constexpr std::size_t kMaxShortcutText = 64 * 1024;
    const auto host = win32::HostPathOf(path);
    std::error_code error;
    if (!host || !std::filesystem::is_regular_file(*host, error))
        return std::nullopt;
    std::ifstream in(*host, std::ios::binary);
    // Only the first 64 KiB are read, so a URL line beyond that is never seen.
    std::string text(kMaxShortcutText, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return ParseInternetShortcut(text);
}

} // namespace shell
