/*
 * Draws file icons at run time and names file types. IconKindOf sorts a path into an IconKind by
 * drive root, folder attribute and extension. CreateFileIcon paints that kind through a Canvas
 * onto a 32-bit DIB pre-filled with a key colour, then turns key pixels into the transparent part
 * of a mask. IconForPath follows .lnk shortcuts to their target's kind and adds an arrow.
 * TypeNameOf takes names from the registry's class descriptions, and the exported ExtractIconEx,
 * ExtractAssociatedIcon and SHGetFileInfo build on these helpers after checking the file's
 * attributes.
 */
#include "platform/shell/FileIcons.h"

#include "platform/shell/ShellLink.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"
#include "platform/win32/Registry.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>

namespace shell {
namespace {

// Anything painted in exactly this colour ends up transparent, so the drawings use it to cut
// shapes such as the page's folded corner.
constexpr COLORREF kKey = RGB(255, 0, 255); // stands for "transparent" while drawing

bool IconEqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The match is case-insensitive. An empty extension matches no list here.
bool OneOf(std::string_view extension, std::initializer_list<std::string_view> list)
{
    return std::any_of(list.begin(), list.end(), [&](std::string_view e) { return IconEqualsNoCase(e, extension); });
}

std::string_view IconExtensionOf(std::string_view path)
{
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of("\\/");
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return path.substr(dot);
}

// Matches "C:", "C:\" or "C:/" and nothing longer.
bool IsDriveRoot(std::string_view path)
{
    return (path.size() == 2 || (path.size() == 3 && (path[2] == '\\' || path[2] == '/')))
        && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

// Draws in a 32-unit square scaled to the icon's size.
class Canvas {
public:
    // Maps the 32-unit design square onto the icon. For example, a 16-pixel icon has a scale of
    // 0.5.
    Canvas(HDC dc, int size)
        : m_dc(dc)
        , m_scale(size / 32.0)
    {
    }

    // Rounds half away from zero: at scale 0.5, S(21) is 10.5, which becomes 11.
    int S(int v) const { return static_cast<int>(std::lround(v * m_scale)); }

    // Outlines with a one-pixel pen. Right and bottom are kept at least one pixel past left and
    // top, so thin shapes still show at small sizes. The old objects are selected back before the
    // new ones are deleted.
    void Box(int l, int t, int r, int b, COLORREF fill, COLORREF edge) const
    {
        HBRUSH brush = CreateSolidBrush(fill);
        HPEN pen = CreatePen(PS_SOLID, 1, edge);
        HGDIOBJ oldBrush = SelectObject(m_dc, brush);
        HGDIOBJ oldPen = SelectObject(m_dc, pen);
        Rectangle(m_dc, S(l), S(t), std::max(S(r), S(l) + 1), std::max(S(b), S(t) + 1));
        SelectObject(m_dc, oldBrush);
        SelectObject(m_dc, oldPen);
        DeleteObject(brush);
        DeleteObject(pen);
    }
    // Fills with no outline. FillRect leaves out the right and bottom edge.
    void Fill(int l, int t, int r, int b, COLORREF fill) const
    {
        RECT rect { S(l), S(t), std::max(S(r), S(l) + 1), std::max(S(b), S(t) + 1) };
        HBRUSH brush = CreateSolidBrush(fill);
        FillRect(m_dc, &rect, brush);
        DeleteObject(brush);
    }
    // An ellipse inside the bounding box, with no minimum size.
    void Round(int l, int t, int r, int b, COLORREF fill, COLORREF edge) const
    {
        HBRUSH brush = CreateSolidBrush(fill);
        HPEN pen = CreatePen(PS_SOLID, 1, edge);
        HGDIOBJ oldBrush = SelectObject(m_dc, brush);
        HGDIOBJ oldPen = SelectObject(m_dc, pen);
        Ellipse(m_dc, S(l), S(t), S(r), S(b));
        SelectObject(m_dc, oldBrush);
        SelectObject(m_dc, oldPen);
        DeleteObject(brush);
        DeleteObject(pen);
    }
    // Drawing stays inside the rectangle until the returned state is restored.
    int Clip(int l, int t, int r, int b) const
    {
        // SaveDC is paired with RestoreDC in Unclip, which puts back the DC's earlier clip region.
        const int saved = SaveDC(m_dc);
        IntersectClipRect(m_dc, S(l), S(t), S(r), S(b));
        return saved;
    }
    void Unclip(int saved) const { RestoreDC(m_dc, saved); }

    // LineTo does not draw the end point itself.
    void Line(int x0, int y0, int x1, int y1, COLORREF colour) const
    {
        HPEN pen = CreatePen(PS_SOLID, 1, colour);
        HGDIOBJ old = SelectObject(m_dc, pen);
        MoveToEx(m_dc, S(x0), S(y0), nullptr);
        LineTo(m_dc, S(x1), S(y1));
        SelectObject(m_dc, old);
        DeleteObject(pen);
    }

private:
    HDC m_dc;
    double m_scale;
};

// A white sheet whose top-right corner is re-filled with the key colour so that it shows
// transparent. Three lines then draw the fold.
void DrawPage(const Canvas& c)
{
    c.Box(6, 2, 26, 30, RGB(255, 255, 255), RGB(0, 0, 0));
    c.Fill(21, 2, 26, 7, kKey); // the folded corner
    c.Line(20, 2, 20, 7, RGB(0, 0, 0));
    c.Line(20, 7, 25, 7, RGB(0, 0, 0));
    c.Line(20, 2, 26, 8, RGB(0, 0, 0));
}

// Folder, drive and program draw their own shapes and return. The other four kinds share the page
// and add a mark.
void DrawKind(const Canvas& c, IconKind kind)
{
    switch (kind) {
    case IconKind::Folder:
        c.Box(2, 6, 13, 10, RGB(230, 190, 60), RGB(120, 90, 0));
        c.Box(2, 9, 30, 27, RGB(250, 215, 90), RGB(120, 90, 0));
        return;
    case IconKind::Drive:
        c.Box(2, 11, 30, 23, RGB(200, 200, 200), RGB(0, 0, 0));
        c.Line(3, 20, 29, 20, RGB(128, 128, 128));
        c.Fill(23, 16, 27, 18, RGB(0, 200, 0));
        return;
    case IconKind::Program:
        c.Box(2, 5, 30, 27, RGB(192, 192, 192), RGB(0, 0, 0));
        c.Fill(3, 6, 29, 10, RGB(0, 0, 128));
        c.Fill(5, 12, 27, 25, RGB(255, 255, 255));
        return;
    case IconKind::Document:
    case IconKind::Text:
    case IconKind::Picture:
    case IconKind::WebPage:
        break;
    }
    DrawPage(c);
    if (kind == IconKind::Text || kind == IconKind::Document) {
        const COLORREF ink = kind == IconKind::Text ? RGB(0, 0, 128) : RGB(128, 128, 128);
        // Lines run at y = 10, 14, 18, 22 and 26, and the last one stops at 18, like a short final
        // line of text.
        for (int y = 10; y <= 26; y += 4)
            c.Line(9, y, y == 26 ? 18 : 23, y, ink);
    } else if (kind == IconKind::Picture) {
        // The clip cuts the hill ellipse (13 to 33, 18 to 38), which reaches past the picture
        // frame.
        const int saved = c.Clip(9, 10, 24, 26);
        c.Fill(9, 10, 24, 26, RGB(120, 180, 255));
        c.Round(13, 18, 33, 38, RGB(40, 160, 40), RGB(40, 160, 40));
        c.Round(11, 12, 15, 16, RGB(255, 220, 0), RGB(255, 220, 0));
        c.Unclip(saved);
    } else {
        c.Round(9, 11, 24, 26, RGB(70, 130, 220), RGB(0, 0, 128));
        c.Line(16, 11, 16, 26, RGB(255, 255, 255));
        c.Line(9, 18, 24, 18, RGB(255, 255, 255));
    }
}

// The shortcut badge: a 12-unit square in the bottom-left corner with an arrow pointing up and to
// the right.
void DrawArrow(const Canvas& c)
{
    c.Box(0, 20, 12, 32, RGB(255, 255, 255), RGB(0, 0, 0));
    c.Line(3, 28, 9, 22, RGB(0, 0, 0));
    c.Line(5, 22, 9, 22, RGB(0, 0, 0));
    c.Line(9, 22, 9, 26, RGB(0, 0, 0));
}

// bits points into the section's own memory and is valid only as long as bitmap.
struct Dib {
    HBITMAP bitmap { nullptr };
    std::uint32_t* bits { nullptr };
};

// The negative height makes rows run top-down, so bits[y * size + x] is pixel (x, y). Each 32-bit
// value reads as 0x00RRGGBB.
Dib MakeDib(int size)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    return { bitmap, static_cast<std::uint32_t*>(bits) };
}

// The default value of a key under HKEY_CLASSES_ROOT, or empty on failure. strnlen keeps the read
// inside the buffer even with no terminator.
std::string RegistryDefault(std::string_view key)
{
    char buffer[1000] = {};
    LONG size = sizeof buffer;
    const std::string name(key);
    if (RegQueryValue(HKEY_CLASSES_ROOT, name.c_str(), buffer, &size) != ERROR_SUCCESS)
        return {};
    return std::string(buffer, strnlen(buffer, sizeof buffer));
}

// Truncates to size - 1 bytes and always terminates, so size must be at least 1.
void CopyText(char* out, std::size_t size, std::string_view text)
{
    const std::size_t count = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
}

} // namespace

// Drive roots come first, then folders, then extensions. Invalid attributes never count as a
// folder, and an unknown or missing extension gives Document, while ".rtf" and ".doc" count as
// Text.
IconKind IconKindOf(std::string_view path, DWORD attributes)
{
    if (IsDriveRoot(path))
        return IconKind::Drive;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return IconKind::Folder;
    const std::string_view extension = IconExtensionOf(path);
    if (OneOf(extension, { ".exe", ".com", ".bat", ".dll" }))
        return IconKind::Program;
    if (OneOf(extension, { ".txt", ".ini", ".log", ".inf", ".csv", ".rtf", ".doc", ".wri", ".wpd", ".wps" }))
        return IconKind::Text;
    if (OneOf(extension, { ".bmp", ".dib", ".rle", ".gif", ".jpg", ".jpeg", ".png", ".tif", ".tiff", ".pcx", ".tga", ".ppm", ".wmf", ".ico", ".eps", ".cdr", ".drw" }))
        return IconKind::Picture;
    if (OneOf(extension, { ".htm", ".html", ".asp", ".url" }))
        return IconKind::WebPage;
    return IconKind::Document;
}

// Sizes outside 8 to 256 give no icon. Both bitmaps must exist before any drawing starts.
HICON CreateFileIcon(IconKind kind, int size, bool shortcut)
{
    if (size < 8 || size > 256)
        return nullptr;
    Dib colour = MakeDib(size);
    Dib mask = MakeDib(size);
    if (!colour.bitmap || !mask.bitmap) {
        DeleteObject(colour.bitmap);
        DeleteObject(mask.bitmap);
        return nullptr;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    // The whole square starts in the key colour, so whatever the drawing leaves untouched becomes
    // transparent. The bitmap is selected out before the DC is deleted.
    HGDIOBJ old = SelectObject(dc, colour.bitmap);
    RECT all { 0, 0, size, size };
    HBRUSH key = CreateSolidBrush(kKey);
    FillRect(dc, &all, key);
    DeleteObject(key);
    const Canvas canvas(dc, size);
    DrawKind(canvas, kind);
    if (shortcut)
        DrawArrow(canvas);
    SelectObject(dc, old);
    DeleteDC(dc);
    // Key-coloured pixels become transparent: white in the mask, black in the colour.
    const std::uint32_t keyPixel = 0xFF00FFu;
    // The top byte is ignored when comparing. A white mask bit over a black colour pixel leaves
    // the screen unchanged, which is what makes a pixel transparent in an AND/XOR icon.
    for (int i = 0; i < size * size; ++i) {
        const bool transparent = (colour.bits[i] & 0xFFFFFFu) == keyPixel;
        mask.bits[i] = transparent ? 0xFFFFFFu : 0;
        if (transparent)
            colour.bits[i] = 0;
    }
    // CreateIconIndirect copies the bitmaps, so both are deleted here whether or not the icon was
    // made.
    ICONINFO info { TRUE, 0, 0, mask.bitmap, colour.bitmap };
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(colour.bitmap);
    DeleteObject(mask.bitmap);
    return icon;
}

// Takes the extension's class name from its default value and then that class's description.
// Without them it falls back to the upper-case extension, so ".xyz" gives "XYZ File".
std::string TypeNameOf(std::string_view path, DWORD attributes)
{
    if (IsDriveRoot(path))
        return "Local Disk";
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return "File Folder";
    const std::string_view extension = IconExtensionOf(path);
    if (extension.empty())
        return "File";
    const std::string className = RegistryDefault(extension);
    if (!className.empty()) {
        std::string description = RegistryDefault(className);
        if (!description.empty())
            return description;
    }
    std::string upper;
    for (char c : extension.substr(1))
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper + " File";
}

// The icon of a path on disk: a shortcut shows its target's kind with an arrow.
HICON IconForPath(std::string_view path, DWORD attributes, int size)
{
    // If the link fails to load or has no target, it shows as a Document. The target's attributes
    // are read live, so a missing target is sorted by its extension alone.
    if (IconEqualsNoCase(IconExtensionOf(path), ".lnk") && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ShellLink link;
        IconKind kind = IconKind::Document;
        if (SUCCEEDED(link.LoadUtf8(path, STGM_SHARE_DENY_NONE)) && !link.Target().empty())
            kind = IconKindOf(link.Target(), GetFileAttributes(link.Target().c_str()));
        return CreateFileIcon(kind, size, true);
    }
    return CreateFileIcon(IconKindOf(path, attributes), size, false);
}

} // namespace shell

// With index -1 and no outputs, it answers the icon count of 1. Only index 0 gives icons: 32
// pixels for large and 16 for small.
UINT ExtractIconEx(LPCSTR file, int index, HICON* large, HICON* small, UINT count)
{
    if (large)
        *large = nullptr;
    if (small)
        *small = nullptr;
    const DWORD attributes = file ? GetFileAttributes(file) : INVALID_FILE_ATTRIBUTES;
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 0;
    if (index == -1 && !large && !small)
        return 1;
    if (index != 0 || count == 0)
        return 0;
    if (large)
        *large = shell::IconForPath(file, attributes, 32);
    if (small)
        *small = shell::IconForPath(file, attributes, 16);
    return 1;
}

// *index is always 0, and the icon is the 32-pixel one IconForPath draws.
HICON ExtractAssociatedIcon(HINSTANCE instance, LPSTR path, WORD* index)
{
    if (index)
        *index = 0;
    const DWORD attributes = path ? GetFileAttributes(path) : INVALID_FILE_ATTRIBUTES;
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return nullptr;
    return shell::IconForPath(path, attributes, 32);
}

// info is zeroed first. With SHGFI_USEFILEATTRIBUTES the caller's attributes stand in and the file
// is not looked up; otherwise a missing file answers 0.
DWORD_PTR SHGetFileInfo(LPCSTR path, DWORD fileAttributes, SHFILEINFOA* info, UINT infoSize, UINT flags)
{
    if (!path || !info || infoSize < sizeof(SHFILEINFOA))
        return 0;
    *info = SHFILEINFOA {};
    const std::string_view name = path;
    DWORD attributes = fileAttributes;
    if (!(flags & SHGFI_USEFILEATTRIBUTES)) {
        attributes = GetFileAttributes(path);
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return 0;
    }
    if (flags & SHGFI_DISPLAYNAME) {
        std::string display;
        if (shell::IsDriveRoot(name)) {
            char label[MAX_PATH] = {};
            const std::string root = std::string(name.substr(0, 2)) + "\\";
            // Without the disk, the label is the drive table's own.
            if (!(flags & SHGFI_USEFILEATTRIBUTES))
                GetVolumeInformation(root.c_str(), label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0);
            else if (const auto drive = win32::FindDrive(name[0]))
                shell::CopyText(label, sizeof label, drive->label);
            // Gives, for example, "Local Disk (C:)" when no label was found.
            display = std::string(label[0] ? label : "Local Disk") + " (" + std::string(name.substr(0, 2)) + ")";
        } else {
            // Trailing separators are dropped, though one character always stays. For example,
            // "C:\docs\" shows as "docs".
            std::string_view trimmed = name;
            while (trimmed.size() > 1 && (trimmed.back() == '\\' || trimmed.back() == '/'))
                trimmed.remove_suffix(1);
            const auto slash = trimmed.find_last_of("\\/");
            display = std::string(slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1));
        }
        shell::CopyText(info->szDisplayName, sizeof info->szDisplayName, display);
    }
    if (flags & SHGFI_TYPENAME)
        shell::CopyText(info->szTypeName, sizeof info->szTypeName, shell::TypeNameOf(name, attributes));
    if (flags & SHGFI_ATTRIBUTES) {
        DWORD sfgao = SFGAO_FILESYSTEM;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            sfgao |= SFGAO_FOLDER;
        if (attributes & FILE_ATTRIBUTE_READONLY)
            sfgao |= SFGAO_READONLY;
        if (attributes & FILE_ATTRIBUTE_HIDDEN)
            sfgao |= SFGAO_HIDDEN;
        if (shell::IconEqualsNoCase(shell::IconExtensionOf(name), ".lnk"))
            sfgao |= SFGAO_LINK;
        // Drive roots do not get the copy, move, rename and delete flags.
        if (!shell::IsDriveRoot(name))
            sfgao |= SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE;
        info->dwAttributes = sfgao;
    }
    if (flags & SHGFI_ICON) {
        // With SHGFI_USEFILEATTRIBUTES, shortcuts are not followed and get no arrow. iIcon holds
        // the IconKind's number.
        const int size = (flags & SHGFI_SMALLICON) ? 16 : 32;
        info->hIcon = (flags & SHGFI_USEFILEATTRIBUTES)
            ? shell::CreateFileIcon(shell::IconKindOf(name, attributes), size, false)
            : shell::IconForPath(name, attributes, size);
        info->iIcon = static_cast<int>(shell::IconKindOf(name, attributes));
    }
    return 1;
}
