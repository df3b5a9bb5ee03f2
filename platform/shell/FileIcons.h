#pragma once
// File icons by type and the shell's file information: a small set of drawn icons (document,
// text, picture, web page, program, folder, drive; shortcuts carry an arrow), handed out as
// icons of the drawing layer, and ExtractIconEx, ExtractAssociatedIcon and SHGetFileInfo over
// them. Each call makes a new icon; the caller frees it with DestroyIcon.

#include "platform/gdi/Images.h"
#include "platform/win32/Types.h"

#include <string>
#include <string_view>

inline constexpr UINT SHGFI_LARGEICON = 0x000;
inline constexpr UINT SHGFI_SMALLICON = 0x001;
inline constexpr UINT SHGFI_USEFILEATTRIBUTES = 0x010;
inline constexpr UINT SHGFI_ICON = 0x100;
inline constexpr UINT SHGFI_DISPLAYNAME = 0x200;
inline constexpr UINT SHGFI_TYPENAME = 0x400;
inline constexpr UINT SHGFI_ATTRIBUTES = 0x800;

inline constexpr DWORD SFGAO_CANCOPY = 0x00000001;
inline constexpr DWORD SFGAO_CANMOVE = 0x00000002;
inline constexpr DWORD SFGAO_CANRENAME = 0x00000010;
inline constexpr DWORD SFGAO_CANDELETE = 0x00000020;
inline constexpr DWORD SFGAO_LINK = 0x00010000;
inline constexpr DWORD SFGAO_READONLY = 0x00040000;
inline constexpr DWORD SFGAO_HIDDEN = 0x00080000;
inline constexpr DWORD SFGAO_FOLDER = 0x20000000;
inline constexpr DWORD SFGAO_FILESYSTEM = 0x40000000;

struct SHFILEINFOA {
    HICON hIcon;
    int iIcon;
    DWORD dwAttributes;
    CHAR szDisplayName[MAX_PATH];
    CHAR szTypeName[80];
};
using SHFILEINFO = SHFILEINFOA;

// The number of icons extracted (1, or 0 when the file does not exist or the index is not 0);
// index -1 with no outputs asks for the number the file holds.
UINT ExtractIconEx(LPCSTR file, int index, HICON* large, HICON* small, UINT count);
// The large icon for an existing file or folder; null when there is none.
HICON ExtractAssociatedIcon(HINSTANCE instance, LPSTR path, WORD* index);
// Non-zero on success. With SHGFI_USEFILEATTRIBUTES the disk is not looked at (the attributes
// given stand for the file's, a drive's label is the drive table's); otherwise the path must exist.
DWORD_PTR SHGetFileInfo(LPCSTR path, DWORD fileAttributes, SHFILEINFOA* info, UINT infoSize, UINT flags);

namespace shell {

enum class IconKind { Document,
    Text,
    Picture,
    WebPage,
    Program,
    Folder,
    Drive };

// The kind of icon for a path with the given attributes (FILE_ATTRIBUTE_DIRECTORY for folders).
IconKind IconKindOf(std::string_view path, DWORD attributes);
// A new icon of the kind, `size` pixels square, with the shortcut arrow when asked.
HICON CreateFileIcon(IconKind kind, int size, bool shortcut);

// A new icon for a path on disk: a shortcut shows its target's kind with the arrow.
HICON IconForPath(std::string_view path, DWORD attributes, int size);

// The shell's description of a file type: the registered one, else the extension in capitals
// followed by " File" ("File" without an extension).
std::string TypeNameOf(std::string_view path, DWORD attributes);

} // namespace shell
