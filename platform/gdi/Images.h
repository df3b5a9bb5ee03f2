#pragma once
// Pictures from files and resources: LoadImage of bitmap (.bmp) and icon (.ico) files, icons and
// DrawIcon/DrawIconEx.

#include "platform/gdi/Gdi.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gdi {

struct Icon {
    int width { 0 };
    int height { 0 };
    std::vector<std::uint32_t> color; // 0xAARRGGBB, top-down; alpha 0 where the mask is transparent
    std::vector<std::uint8_t> mask; // 1 where the screen shows through (one byte per pixel)
    std::vector<std::uint8_t> invert; // 1 where the screen is inverted (mask set and colour not black)
    bool isIcon { true };
    POINT hotSpot { 0, 0 };
};

} // namespace gdi

using HICON = gdi::Icon*;
using HCURSOR = HICON;

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT IMAGE_CURSOR = 2;
inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_MONOCHROME = 0x0001;
inline constexpr UINT LR_LOADFROMFILE = 0x0010;
inline constexpr UINT LR_LOADTRANSPARENT = 0x0020;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;
inline constexpr UINT LR_LOADMAP3DCOLORS = 0x1000;
inline constexpr UINT LR_CREATEDIBSECTION = 0x2000;
inline constexpr UINT LR_SHARED = 0x8000;
inline constexpr UINT DI_MASK = 0x0001;
inline constexpr UINT DI_IMAGE = 0x0002;
inline constexpr UINT DI_NORMAL = 0x0003;
inline constexpr UINT DI_DEFAULTSIZE = 0x0008;

struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};

// A resource named by number: the number in the low word of the name pointer.
inline LPCSTR MAKEINTRESOURCEA(WORD id)
{
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}
inline bool IS_INTRESOURCE(LPCSTR name)
{
    return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}

// Returns an HBITMAP or HICON as a handle, or null (the last error tells why when the file is
// missing). With LR_LOADFROMFILE the name is a path: a Windows path through the drive table, or a
// host path when it starts with "/".
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
inline HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags)
{
    return LoadImageA(instance, name, type, cx, cy, flags);
}
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flickerFree, UINT flags);
BOOL DestroyIcon(HICON icon);
HICON CopyIcon(HICON icon);
HICON CreateIconIndirect(ICONINFO* info);
BOOL GetIconInfo(HICON icon, ICONINFO* info);

namespace gdi {

// A bitmap from the bytes of a .bmp file (a DIB section of the file's depth, or a bitmap in the
// screen's 32-bit format); null with a reason for damaged or truncated data.
HBITMAP BitmapFromFile(std::span<const std::uint8_t> file, bool dibSection, std::string* error = nullptr);
// An icon drawn in memory (its colour, mask and invert pixels filled in), as a handle.
HICON AdoptIcon(Icon icon);
// Marks an icon as shared by many holders: DestroyIcon leaves it alone and it lives to the end
// of the process. Returns the icon, or null when it is not a live icon.
HICON ShareIcon(HICON icon);
// The icon of an .ico file closest to the size asked (0: the first one's size).
HICON IconFromFile(std::span<const std::uint8_t> file, int cx, int cy, std::string* error = nullptr);

// Bitmaps and icons named by resource: the window layer installs a loader that returns the
// bytes of the .bmp or .ico file for an instance and a name (or a number, see IS_INTRESOURCE).
using ResourceLoader = std::function<std::optional<std::vector<std::uint8_t>>(HINSTANCE, LPCSTR, UINT type)>;
void SetResourceLoader(ResourceLoader loader);

// The bytes of a picture file: the one place that turns a program's path into a host path.
std::optional<std::vector<std::uint8_t>> ReadImageFile(std::string_view path);

} // namespace gdi
