/*
 * Loads bitmaps, icons and cursors from file bytes, read either from a path or through a pluggable
 * resource loader, and turns each icon image into per-pixel ARGB colour, mask and invert arrays
 * that are scaled and blended when drawn into a device context. Icon handles are raw Icon pointers
 * registered in a set under a mutex. Every entry point checks a handle against that set before
 * use, and DestroyIcon unregisters and deletes it. An icon marked shared stays registered and is
 * never deleted. CreateIconIndirect builds an icon from mask and colour bitmaps, and GetIconInfo
 * turns one back into new bitmaps.
 */
#include "platform/gdi/Images.h"

#include "platform/gdi/Dib.h"
#include "platform/gdi/Internal.h"
#include "platform/win32/Errors.h"
#include "platform/win32/Paths.h"
#include "platform/win32/WholeFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <mutex>
#include <unordered_set>

namespace gdi {
namespace {

// The upper limit on the size of an image file read from disk.
constexpr std::size_t kMaxImageFile = 256u * 1024 * 1024;

// Empty until SetResourceLoader is called, so LoadImageA returns null for resource names until
// then.
ResourceLoader& Loader()
{
    static ResourceLoader loader;
    return loader;
}

std::mutex& IconLock()
{
    static std::mutex lock;
    return lock;
}

std::unordered_set<const Icon*>& LiveIcons()
{
    static std::unordered_set<const Icon*> icons;
    return icons;
}

// Icons handed out to many holders (stock icons, icons loaded by resource id): never freed, so a
// holder that destroys its copy cannot pull the picture from under the others. The set is never
// destroyed, so they stay reachable to the end of the process.
std::unordered_set<const Icon*>& SharedIcons()
{
    static auto* icons = new std::unordered_set<const Icon*>;
    return *icons;
}

// Hands the pointer back as the handle, so the registry owns the icon from here on.
HICON Register(Icon* icon)
{
    std::lock_guard guard(IconLock());
    LiveIcons().insert(icon);
    return icon;
}

// Returns null for a null handle and for any pointer that is not registered, including one already
// destroyed.
Icon* LiveIcon(HICON icon)
{
    std::lock_guard guard(IconLock());
    return icon != nullptr && LiveIcons().count(icon) ? icon : nullptr;
}

// memcpy allows an unaligned offset and reads in host byte order. The caller must check that
// offset + sizeof(T) lies inside data.
template<typename T>
T ReadAt(std::span<const std::uint8_t> data, std::size_t offset)
{
    T value;
    std::memcpy(&value, data.data() + offset, sizeof(T));
    return value;
}

// An icon image: a DIB whose height counts the colour rows and the mask rows.
bool DecodeIconImage(std::span<const std::uint8_t> image, Icon& icon, std::string* error)
{
    // A PNG-compressed entry fails with an error instead of being parsed as a DIB.
    if (image.size() >= 8 && std::memcmp(image.data(), "\x89PNG", 4) == 0) {
        if (error)
            *error = "PNG icon images are not read";
        return false;
    }
    auto layout = ReadDibLayout(image, error);
    if (!layout)
        return false;
    // The header height covers the colour rows and then the mask rows, so it must be even and
    // bottom-up. For example, a 32×64 header means 32×32 colour plus a 32×32 mask.
    if (layout->height % 2 != 0 || layout->topDown) {
        if (error)
            *error = "icon image height is not doubled";
        return false;
    }
    DibLayout colorLayout = *layout;
    colorLayout.height = layout->height / 2;
    // The image size is recomputed for the halved height so DecodeDib reads only the colour rows.
    colorLayout.imageBytes = colorLayout.stride * static_cast<std::size_t>(colorLayout.height);
    const auto pixels = image.subspan(layout->headerBytes);
    auto color = DecodeDib(colorLayout, pixels, error);
    if (!color)
        return false;
    // The mask is one bit per pixel with its own padded stride, and it starts right after the
    // colour rows.
    const std::size_t maskStride = StrideFor(colorLayout.width, 1);
    const std::size_t maskBytes = maskStride * static_cast<std::size_t>(colorLayout.height);
    const auto maskData = pixels.size() >= colorLayout.imageBytes ? pixels.subspan(colorLayout.imageBytes)
                                                                  : std::span<const std::uint8_t> {};
    // Some files leave the mask out when the colour has alpha; treat it as opaque then.
    const bool haveMask = maskData.size() >= maskBytes;
    icon.width = colorLayout.width;
    icon.height = colorLayout.height;
    icon.color.assign(static_cast<std::size_t>(icon.width) * icon.height, 0);
    icon.mask.assign(icon.color.size(), 0);
    icon.invert.assign(icon.color.size(), 0);
    PixelView view { color->rows.data(), icon.width, icon.height, static_cast<std::ptrdiff_t>(colorLayout.stride),
        colorLayout.format, color->layout.palette };
    // Per-pixel alpha is used only for 32-bit images that have at least one non-zero alpha byte.
    // An all-zero alpha channel would otherwise make the whole icon invisible, so the mask decides
    // instead.
    const bool hasAlpha = colorLayout.format.bitCount == 32;
    bool anyAlpha = false;
    if (hasAlpha)
        for (int y = 0; y < icon.height && !anyAlpha; ++y)
            for (int x = 0; x < icon.width; ++x)
                if (ReadPixel(view, x, y) >> 24) {
                    anyAlpha = true;
                    break;
                }
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * icon.width + x;
            const std::uint32_t raw = ReadPixel(view, x, y);
            const COLORREF c = ColorFromPixel(view.format, view.palette, raw);
            bool transparent = false;
            if (haveMask) {
                // Mask rows are stored bottom-up, so row y is read from height - 1 - y, with the
                // leftmost pixel in the top bit of each byte.
                const std::uint8_t* row = maskData.data() + static_cast<std::size_t>(icon.height - 1 - y) * maskStride;
                transparent = (row[x >> 3] >> (7 - (x & 7))) & 1;
            }
            std::uint32_t alpha = anyAlpha ? (raw >> 24) : (transparent ? 0 : 255);
            // A set mask bit wins over an opaque alpha value.
            if (anyAlpha && transparent && alpha == 255)
                alpha = 0;
            icon.mask[at] = transparent ? 1 : 0;
            // A transparent pixel with a non-zero colour is an inverting pixel in the AND/XOR
            // model; this applies only when there is no alpha.
            icon.invert[at] = transparent && !anyAlpha && c != 0 ? 1 : 0;
            // Stored as 0xAARRGGBB, whereas COLORREF keeps red in the low byte.
            icon.color[at] = (alpha << 24) | (static_cast<std::uint32_t>(GetRValue(c)) << 16)
                | (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
        }
    return true;
}

// Scales by nearest neighbour. Source indices are taken from the unclipped destination, so
// clipping cuts the image without shifting it. For example, a 32-wide icon drawn 64 wide maps dx -
// left = 10 to sx = 5.
void DrawIconPixels(DeviceContext& dc, const Icon& icon, int x, int y, int cx, int cy, UINT flags)
{
    RECT box = ToDevice(dc, RECT { x, y, x + cx, y + cy });
    const RECT dest = box;
    if (!ClipToDrawable(dc, box))
        return;
    const PixelView& out = dc.target;
    // Keeps the inverted value within the target's pixel bits.
    const std::uint32_t mask = PixelMask(out.format);
    for (int dy = box.top; dy < box.bottom; ++dy) {
        const int sy = static_cast<int>((static_cast<long long>(dy - dest.top) * icon.height) / cy);
        for (int dx = box.left; dx < box.right; ++dx) {
            const int sx = static_cast<int>((static_cast<long long>(dx - dest.left) * icon.width) / cx);
            const std::size_t at = static_cast<std::size_t>(sy) * icon.width + sx;
            const std::uint32_t argb = icon.color[at];
            const std::uint32_t alpha = argb >> 24;
            if ((flags & DI_IMAGE) == 0) {
                // The mask alone: black where the icon is, white where the screen shows.
                WritePixel(out, dx, dy, PixelFor(dc, icon.mask[at] ? RGB(255, 255, 255) : 0));
                continue;
            }
            // Inverting pixels flip the destination instead of drawing a colour.
            if ((flags & DI_MASK) && icon.invert[at]) {
                WritePixel(out, dx, dy, ~ReadPixel(out, dx, dy) & mask);
                continue;
            }
            // With the mask applied, fully transparent pixels leave the destination untouched.
            if ((flags & DI_MASK) && alpha == 0)
                continue;
            const COLORREF color = RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
            // Without the mask, colour is written opaque whatever its alpha.
            if (!(flags & DI_MASK) || alpha == 255) {
                WritePixel(out, dx, dy, PixelFor(dc, color));
                continue;
            }
            const COLORREF under = ColorFromPixel(out.format, out.palette, ReadPixel(out, dx, dy));
            // Rounded blend. For example, alpha 128 over 0 with colour 255 gives (255 × 128 + 127)
            // / 255 = 128.
            auto mix = [alpha](int a, int b) { return static_cast<int>((a * (255 - alpha) + b * alpha + 127) / 255); };
            WritePixel(out, dx, dy,
                PixelFor(dc, RGB(mix(GetRValue(under), GetRValue(color)), mix(GetGValue(under), GetGValue(color)), mix(GetBValue(under), GetBValue(color)))));
        }
    }
}

} // namespace

// A DIB section keeps the file's format, palette and bottom-up order. Any other bitmap is
// converted to 32-bit XRGB, top-down, by CopyPixels. When CreateBitmapOfFormat returns null, that
// is reported as too large.
HBITMAP BitmapFromFile(std::span<const std::uint8_t> file, bool dibSection, std::string* error)
{
    auto pixels = DecodeBmpFile(file, error);
    if (!pixels)
        return nullptr;
    const DibLayout& layout = pixels->layout;
    HBITMAP bitmap = dibSection
        ? CreateBitmapOfFormat(layout.width, layout.height, layout.format, true, false)
        : CreateBitmapOfFormat(layout.width, layout.height, PixelFormat::Xrgb8888(), false, true);
    if (bitmap == nullptr) {
        if (error)
            *error = "bitmap too large";
        return nullptr;
    }
    if (layout.format.IsIndexed() && dibSection)
        bitmap->palette = layout.palette;
    PixelView from { pixels->rows.data(), layout.width, layout.height, static_cast<std::ptrdiff_t>(layout.stride),
        layout.format, layout.palette };
    CopyPixels(bitmap->View(), 0, 0, from, 0, 0, layout.width, layout.height);
    return bitmap;
}

HICON IconFromFile(std::span<const std::uint8_t> file, int cx, int cy, std::string* error)
{
    auto fail = [error](const char* why) -> HICON {
        if (error)
            *error = why;
        return nullptr;
    };
    if (file.size() < 6)
        return fail("icon file header missing");
    const WORD reserved = ReadAt<WORD>(file, 0), type = ReadAt<WORD>(file, 2), count = ReadAt<WORD>(file, 4);
    // Type 1 is an icon file and type 2 a cursor file; an empty directory is rejected.
    if (reserved != 0 || (type != 1 && type != 2) || count == 0)
        return fail("not an icon file");
    // A 6-byte header is followed by one 16-byte entry per image.
    if (file.size() < 6 + static_cast<std::size_t>(count) * 16)
        return fail("icon directory truncated");
    // The entry nearest the size asked; for equal sizes the deepest colour.
    int best = -1;
    long bestScore = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = 6 + static_cast<std::size_t>(i) * 16;
        // A size byte of 0 stands for 256.
        const int w = file[at] ? file[at] : 256, h = file[at + 1] ? file[at + 1] : 256;
        const int bits = ReadAt<WORD>(file, at + 6);
        // Each pixel of size difference costs 1000 and each bit of depth subtracts 1, so depth
        // breaks ties between equal sizes. For a 32×32 request, 16×16 at 32 bits scores 31968,
        // 32×32 at 8 bits scores -8, and 32×32 at 32 bits scores -32 and is chosen. With cx not
        // positive, the loop breaks on its second pass and keeps the first entry.
        const long wantW = cx > 0 ? cx : (best < 0 ? w : 0), wantH = cy > 0 ? cy : (best < 0 ? h : 0);
        if (cx <= 0 && best >= 0)
            break; // no size asked: the first entry
        const long score = std::abs(w - wantW) * 1000 + std::abs(h - wantH) * 1000 - bits;
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    const std::size_t entry = 6 + static_cast<std::size_t>(best) * 16;
    const DWORD size = ReadAt<DWORD>(file, entry + 8), offset = ReadAt<DWORD>(file, entry + 12);
    // The bounds are checked by subtraction, so offset + size cannot overflow.
    if (offset > file.size() || size > file.size() - offset || size == 0)
        return fail("icon image outside the file");
    auto icon = std::make_unique<Icon>();
    icon->isIcon = type == 1;
    // For cursor files the two WORDs after the size bytes are read as the hot spot.
    if (type == 2)
        icon->hotSpot = { ReadAt<WORD>(file, entry + 4), ReadAt<WORD>(file, entry + 6) };
    if (!DecodeIconImage(file.subspan(offset, size), *icon, error))
        return nullptr;
    return Register(icon.release());
}

void SetResourceLoader(ResourceLoader loader)
{
    Loader() = std::move(loader);
}

// A path starting with '/' is used as a host path directly. Any other path goes through the win32
// path mapping, which sets the last error when it fails.
std::optional<std::vector<std::uint8_t>> ReadImageFile(std::string_view path)
{
    std::string host;
    if (!path.empty() && path.front() == '/') {
        host = std::string(path);
    } else {
        auto mapped = win32::HostPathOf(path, win32::PathAccess::Read);
        if (!mapped)
            return std::nullopt; // the last error says why
        host = *mapped;
    }
    return win32::ReadWholeHostFile(host, kMaxImageFile);
}

} // namespace gdi

using namespace gdi;

// The file mode needs a string name, not a resource ID. Bitmaps ignore cx and cy. LR_DEFAULTSIZE
// turns a zero size into 32.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags)
{
    if (name == nullptr || (type != IMAGE_BITMAP && type != IMAGE_ICON && type != IMAGE_CURSOR))
        return nullptr;
    std::optional<std::vector<std::uint8_t>> bytes;
    if (flags & LR_LOADFROMFILE) {
        if (IS_INTRESOURCE(name))
            return nullptr;
        bytes = ReadImageFile(name);
    } else if (Loader()) {
        bytes = Loader()(instance, name, type);
    }
    if (!bytes)
        return nullptr;
    if (type == IMAGE_BITMAP)
        return reinterpret_cast<HANDLE>(BitmapFromFile(*bytes, (flags & LR_CREATEDIBSECTION) != 0));
    if ((flags & LR_DEFAULTSIZE) && cx == 0)
        cx = 32;
    if ((flags & LR_DEFAULTSIZE) && cy == 0)
        cy = 32;
    HICON icon = IconFromFile(*bytes, cx, cy);
    // The scaled copy is made before the original is destroyed, because it copies and indexes the
    // original's arrays.
    if (icon && cx > 0 && cy > 0 && (icon->width != cx || icon->height != cy)) {
        // Scaled to the size asked, as the loader does.
        auto scaled = std::make_unique<Icon>(*icon);
        scaled->width = cx;
        scaled->height = cy;
        const std::size_t n = static_cast<std::size_t>(cx) * cy;
        scaled->color.resize(n);
        scaled->mask.resize(n);
        scaled->invert.resize(n);
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x) {
                // Nearest neighbour. For example, scaling 16 to 32 reads source row y × 16 / 32,
                // so rows 0 and 1 both read row 0.
                const std::size_t from = static_cast<std::size_t>(y * icon->height / cy) * icon->width + x * icon->width / cx;
                const std::size_t to = static_cast<std::size_t>(y) * cx + x;
                scaled->color[to] = icon->color[from];
                scaled->mask[to] = icon->mask[from];
                scaled->invert[to] = icon->invert[from];
            }
        DestroyIcon(icon);
        icon = Register(scaled.release());
    }
    return reinterpret_cast<HANDLE>(icon);
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON handle, int cx, int cy, UINT, HBRUSH, UINT flags)
{
    DeviceContext* dc = Context(hdc);
    Icon* icon = LiveIcon(handle);
    if (dc == nullptr || icon == nullptr || icon->width == 0)
        return FALSE;
    // A zero size means the icon's own size, or 32 with DI_DEFAULTSIZE.
    if (cx == 0)
        cx = (flags & DI_DEFAULTSIZE) ? 32 : icon->width;
    if (cy == 0)
        cy = (flags & DI_DEFAULTSIZE) ? 32 : icon->height;
    if (cx < 0 || cy < 0)
        return FALSE;
    // When neither DI_NORMAL bit is set, all of them are added, so an empty flags value draws
    // normally.
    if ((flags & DI_NORMAL) == 0)
        flags |= DI_NORMAL;
    DrawIconPixels(*dc, *icon, x, y, cx, cy, flags);
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon)
{
    Icon* live = LiveIcon(icon);
    if (live == nullptr)
        return FALSE;
    // Always draws at 32×32, whatever the icon's size.
    return DrawIconEx(hdc, x, y, icon, 32, 32, 0, nullptr, DI_NORMAL);
}

BOOL DestroyIcon(HICON icon)
{
    {
        std::lock_guard guard(IconLock());
        if (icon == nullptr || !LiveIcons().contains(icon))
            return FALSE;
        // A shared icon reports success but stays alive for its other holders.
        if (SharedIcons().contains(icon))
            return TRUE;
        LiveIcons().erase(icon);
    }
    // Deleted outside the lock. It was already unregistered, so no other lookup can return it.
    delete icon;
    return TRUE;
}

HICON gdi::AdoptIcon(Icon icon)
{
    return Register(new Icon(std::move(icon)));
}

HICON gdi::ShareIcon(HICON icon)
{
    std::lock_guard guard(IconLock());
    if (icon == nullptr || !LiveIcons().contains(icon))
        return nullptr;
    SharedIcons().insert(icon);
    return icon;
}

// A deep copy with its own handle; it is not shared even if the source is.
HICON CopyIcon(HICON icon)
{
    Icon* live = LiveIcon(icon);
    return live ? Register(new Icon(*live)) : nullptr;
}

HICON CreateIconIndirect(ICONINFO* info)
{
    if (info == nullptr)
        return nullptr;
    // The mask bitmap is required; the colour bitmap is optional.
    Bitmap* mask = AsBitmap(info->hbmMask);
    Bitmap* color = AsBitmap(info->hbmColor);
    if (mask == nullptr)
        return nullptr;
    auto icon = std::make_unique<Icon>();
    icon->isIcon = info->fIcon != FALSE;
    icon->hotSpot = { static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot) };
    icon->width = mask->width;
    // Without a colour bitmap the mask holds the AND rows over the XOR rows.
    icon->height = color ? mask->height : mask->height / 2;
    // The colour bitmap must match the mask's width and be at least as tall as the icon.
    if (color && (color->width != mask->width || color->height < icon->height))
        return nullptr;
    const std::size_t n = static_cast<std::size_t>(icon->width) * icon->height;
    icon->color.assign(n, 0);
    icon->mask.assign(n, 0);
    icon->invert.assign(n, 0);
    const PixelView maskView = mask->View();
    const PixelView colorView = color ? color->View() : PixelView {};
    const bool alphaColor = color && color->format.bitCount == 32 && color->format.alphaMask != 0;
    for (int y = 0; y < icon->height; ++y)
        for (int x = 0; x < icon->width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * icon->width + x;
            // Any non-black mask pixel counts as transparent.
            const bool transparent = ColorFromPixel(maskView.format, maskView.palette, ReadPixel(maskView, x, y)) != 0;
            COLORREF c = 0;
            std::uint32_t alpha = transparent ? 0 : 255;
            if (color) {
                const std::uint32_t raw = ReadPixel(colorView, x, y);
                c = ColorFromPixel(colorView.format, colorView.palette, raw);
                // Alpha comes from the colour bitmap only when it has an alpha mask and this
                // pixel's alpha is non-zero; a set mask bit still forces 0.
                if (alphaColor && (raw >> 24))
                    alpha = transparent ? 0 : raw >> 24;
            } else {
                // Without a colour bitmap, the XOR rows lie below the AND rows in the same mask
                // bitmap.
                c = ColorFromPixel(maskView.format, maskView.palette, ReadPixel(maskView, x, y + icon->height));
            }
            icon->mask[at] = transparent ? 1 : 0;
            icon->invert[at] = transparent && c != 0 ? 1 : 0;
            icon->color[at] = (alpha << 24) | (static_cast<std::uint32_t>(GetRValue(c)) << 16)
                | (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
        }
    return Register(icon.release());
}

BOOL GetIconInfo(HICON handle, ICONINFO* info)
{
    Icon* icon = LiveIcon(handle);
    if (icon == nullptr || info == nullptr)
        return FALSE;
    info->fIcon = icon->isIcon ? TRUE : FALSE;
    // Icons report their centre as the hot spot; cursors report their stored one.
    info->xHotspot = static_cast<DWORD>(icon->isIcon ? icon->width / 2 : icon->hotSpot.x);
    info->yHotspot = static_cast<DWORD>(icon->isIcon ? icon->height / 2 : icon->hotSpot.y);
    // Both bitmaps are new and belong to the caller. The mask is 1-bit and receives the raw 0/1
    // mask index; the colour bitmap is a 32-bit ARGB DIB section and receives the stored ARGB
    // values.
    HBITMAP mask = CreateBitmapOfFormat(icon->width, icon->height, PixelFormat::Indexed(1), false, true);
    HBITMAP color = CreateBitmapOfFormat(icon->width, icon->height, PixelFormat::Argb8888(), true, true);
    if (mask == nullptr || color == nullptr) {
        DeleteObject(mask);
        DeleteObject(color);
        return FALSE;
    }
    const PixelView m = mask->View(), c = color->View();
    for (int y = 0; y < icon->height; ++y)
        for (int x = 0; x < icon->width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * icon->width + x;
            WritePixel(m, x, y, icon->mask[at]);
            WritePixel(c, x, y, icon->color[at]);
        }
    info->hbmMask = mask;
    info->hbmColor = color;
    return TRUE;
}
