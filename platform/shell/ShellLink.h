#pragma once
// The shell-link object: loads a ".lnk" file and answers for its target, as the IPersistFile and
// IShellLinkA calls do (Load, GetPath, Resolve, GetArguments). Results are COM result codes.

#include "platform/shell/LinkFile.h"
#include "platform/win32/Files.h"
#include "platform/win32/Types.h"

#include <optional>
#include <string>
#include <string_view>

inline constexpr DWORD STGM_READ = 0x00000000;
inline constexpr DWORD STGM_SHARE_DENY_NONE = 0x00000040;
inline constexpr DWORD SLGP_SHORTPATH = 0x1;
inline constexpr DWORD SLGP_UNCPRIORITY = 0x2;
inline constexpr DWORD SLGP_RAWPATH = 0x4;
inline constexpr DWORD SLR_NO_UI = 0x1;
inline constexpr DWORD SLR_UPDATE = 0x4;

namespace shell {

// The result codes this object gives (the same numbers as the system's).
inline constexpr HRESULT kOk = 0; // S_OK
inline constexpr HRESULT kFalse = 1; // S_FALSE
inline constexpr HRESULT kFail = static_cast<HRESULT>(0x80004005u); // E_FAIL
inline constexpr HRESULT kInvalidArg = static_cast<HRESULT>(0x80070057u); // E_INVALIDARG
inline constexpr HRESULT kFileNotFound = static_cast<HRESULT>(0x80030002u); // STG_E_FILENOTFOUND
inline constexpr HRESULT kNotInitialised = static_cast<HRESULT>(0x8000FFFFu); // E_UNEXPECTED

class ShellLink {
public:
    // Reads the link file (a Windows path; UTF-16 as the interface takes it, or UTF-8). The file
    // is read whole and closed; a damaged one fails and leaves nothing loaded.
    HRESULT Load(std::u16string_view path, DWORD mode);
    HRESULT LoadUtf8(std::string_view path, DWORD mode);

    // The target's Windows path into `buffer` (cut to fit, always terminated). S_FALSE with an
    // empty text when the link names no path. The find data, when asked, is the target's.
    HRESULT GetPath(char* buffer, int size, WIN32_FIND_DATA* findData, DWORD flags) const;
    // S_OK when the target exists; links are never searched for, nor any window shown.
    HRESULT Resolve(HWND window, DWORD flags) const;
    HRESULT GetArguments(char* buffer, int size) const;
    HRESULT GetWorkingDirectory(char* buffer, int size) const;
    HRESULT GetDescription(char* buffer, int size) const;

    bool IsLoaded() const { return m_loaded; }
    const LinkData& Data() const { return m_link; }
    // The target's Windows path (empty when none).
    const std::string& Target() const { return m_target; }
    const std::string& Error() const { return m_error; }

private:
    HRESULT CopyOut(const std::string& text, char* buffer, int size) const;

    bool m_loaded { false };
    LinkData m_link;
    std::string m_target;
    std::string m_error;
};

// The address of an Internet shortcut file (a Windows path); nothing when the file cannot be read
// or names no address.
std::optional<std::string> ReadInternetShortcut(std::string_view path);

} // namespace shell
