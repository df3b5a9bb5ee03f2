// Image lists: pictures of one size, each kept as an icon (colour and transparency mask) so that
// drawing one is drawing an icon.

#include "platform/ui/CommCtrl.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

// One list holds its picture size, whether its pictures get transparency (ILC_MASK), and its
// pictures. Each picture is an icon owned by the list and destroyed when it is replaced or
// removed.
struct ImageListTag {
    int cx { 0 };
    int cy { 0 };
    bool masked { false };
    std::vector<HICON> images;
};

namespace {

// Lists alive: a list destroyed twice (by a control and again by its owner) is refused, not freed twice.
std::mutex& ImageListLock()
{
    static std::mutex lock;
    return lock;
}

std::set<HIMAGELIST>& LiveImageLists()
{
    static std::set<HIMAGELIST> lists;
    return lists;
}

// Every public function passes its handle through here, so a destroyed or unknown handle acts as
// nullptr instead of being dereferenced.
HIMAGELIST Live(HIMAGELIST list)
{
    std::lock_guard guard(ImageListLock());
    return LiveImageLists().count(list) != 0 ? list : nullptr;
}

// Reads a strip of pictures out of a bitmap through a memory context.
class BitmapReader {
public:
    // Selects the bitmap into a fresh memory context so that GetPixel can read it. width and
    // height stay 0 when bitmap is null or not a bitmap, and AddStrip then refuses the strip.
    explicit BitmapReader(HBITMAP bitmap)
        : m_dc(CreateCompatibleDC(nullptr))
    {
        if (m_dc != nullptr && bitmap != nullptr)
            m_old = SelectObject(m_dc, bitmap);
        BITMAP info {};
        if (bitmap != nullptr && GetObject(bitmap, sizeof info, &info) != 0) {
            width = info.bmWidth;
            height = info.bmHeight;
        }
    }
    // Puts the context's original bitmap back before deleting the context, so the caller's bitmap
    // is no longer selected into it.
    ~BitmapReader()
    {
        if (m_dc != nullptr) {
            if (m_old != nullptr)
                SelectObject(m_dc, m_old);
            DeleteDC(m_dc);
        }
    }
    BitmapReader(const BitmapReader&) = delete;
    BitmapReader& operator=(const BitmapReader&) = delete;

    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }

    int width { 0 };
    int height { 0 };

private:
    HDC m_dc { nullptr };
    HGDIOBJ m_old { nullptr };
};

// Opaque ARGB: alpha 0xFF, then red, green and blue; RGB(0x12, 0x34, 0x56) becomes 0xFF123456.
std::uint32_t ArgbOf(COLORREF c)
{
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8)
        | GetBValue(c);
}

// A picture of the list's size, all pixels at zero.
gdi::Icon BlankImage(HIMAGELIST list)
{
    // Colour and mask are value-initialised to zero, so every pixel starts black and not
    // transparent.
    gdi::Icon icon;
    icon.width = list->cx;
    icon.height = list->cy;
    icon.color.resize(static_cast<std::size_t>(list->cx * list->cy));
    icon.mask.resize(icon.color.size());
    icon.invert.assign(icon.color.size(), 0);
    return icon;
}

// Cuts the strip into pictures of the list's size; `transparent` says which pixels show through.
template<typename Transparent>
int AddStrip(HIMAGELIST list, const BitmapReader& strip, Transparent transparent)
{
    // A null list, or a strip smaller than one picture, adds nothing and gives -1.
    if (list == nullptr || strip.width < list->cx || strip.height < list->cy || list->cx <= 0)
        return -1;
    const int first = static_cast<int>(list->images.size());
    // Pictures are cut left to right: a 40-pixel-wide strip with cx 16 gives pictures at 0 and 16,
    // and its last 8 columns are dropped.
    for (int left = 0; left + list->cx <= strip.width; left += list->cx) {
        gdi::Icon icon = BlankImage(list);
        for (int y = 0; y < list->cy; ++y)
            for (int x = 0; x < list->cx; ++x) {
                const auto at = static_cast<std::size_t>(y * list->cx + x);
                // Transparency is asked only for masked lists; a clear pixel gets colour 0 and
                // mask 1.
                const bool clear = list->masked && transparent(left + x, y);
                icon.color[at] = clear ? 0 : ArgbOf(strip.At(left + x, y));
                icon.mask[at] = clear ? 1 : 0;
            }
        list->images.push_back(gdi::AdoptIcon(std::move(icon)));
    }
    // The index of the first picture added.
    return first;
}

// The icon at the list's size (nearest pixel), as a picture of the list's own.
HICON ResizedCopy(HIMAGELIST list, HICON source)
{
    ICONINFO info {};
    if (!GetIconInfo(source, &info))
        return nullptr;
    // An HICON dereferences to gdi::Icon here, so the source pixels are read directly. GetIconInfo
    // above only checks the handle, and its bitmaps are deleted below.
    const gdi::Icon& from = *source;
    gdi::Icon icon = BlankImage(list);
    for (int y = 0; y < list->cy; ++y)
        for (int x = 0; x < list->cx; ++x) {
            const auto at = static_cast<std::size_t>(y * list->cx + x);
            // Nearest pixel: scaling a 32×32 source to 16×16 reads source column 2x and row 2y, so
            // x 5 takes column 10.
            const auto src = static_cast<std::size_t>((y * from.height / list->cy) * from.width + x * from.width / list->cx);
            icon.color[at] = src < from.color.size() ? from.color[src] : 0;
            // Pixels outside the source's arrays become transparent.
            icon.mask[at] = src < from.mask.size() ? from.mask[src] : 1;
        }
    if (info.hbmMask != nullptr)
        DeleteObject(info.hbmMask);
    if (info.hbmColor != nullptr)
        DeleteObject(info.hbmColor);
    return gdi::AdoptIcon(std::move(icon));
}

} // namespace

// The last parameter is unused; initial only reserves room, and the list starts empty.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int)
{
    if (cx <= 0 || cy <= 0)
        return nullptr;
    auto* list = new ImageListTag;
    list->cx = cx;
    list->cy = cy;
    list->masked = (flags & ILC_MASK) != 0;
    list->images.reserve(static_cast<std::size_t>(std::max(0, initial)));
    std::lock_guard guard(ImageListLock());
    LiveImageLists().insert(list);
    return list;
}

BOOL ImageList_Destroy(HIMAGELIST list)
{
    if (Live(list) == nullptr)
        return FALSE;
    // Every icon is destroyed before the list leaves the live set and is freed.
    ImageList_Remove(list, -1);
    {
        std::lock_guard guard(ImageListLock());
        LiveImageLists().erase(list);
    }
    delete list;
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list)
{
    list = Live(list);
    return list != nullptr ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy)
{
    list = Live(list);
    if (list == nullptr)
        return FALSE;
    if (cx != nullptr)
        *cx = list->cx;
    if (cy != nullptr)
        *cy = list->cy;
    return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask)
{
    list = Live(list);
    const BitmapReader strip(image);
    if (mask == nullptr)
        return AddStrip(list, strip, [](int, int) { return false; });
    const BitmapReader maskStrip(mask);
    // Non-black mask pixels are the transparent ones.
    return AddStrip(list, strip, [&](int x, int y) { return (maskStrip.At(x, y) & 0xFFFFFF) != 0; });
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF key)
{
    list = Live(list);
    const BitmapReader strip(image);
    // Pixels whose low 24 bits match the key show through.
    return AddStrip(list, strip, [&](int x, int y) { return (strip.At(x, y) & 0xFFFFFF) == (key & 0xFFFFFF); });
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon)
{
    list = Live(list);
    // -1 appends; any other index must already exist.
    if (list == nullptr || icon == nullptr || index < -1 || index >= static_cast<int>(list->images.size()))
        return -1;
    HICON copy = ResizedCopy(list, icon);
    if (copy == nullptr)
        return -1;
    if (index == -1) {
        list->images.push_back(copy);
        return static_cast<int>(list->images.size()) - 1;
    }
    // The replaced icon is destroyed. The list keeps only the resized copy, never the caller's
    // icon.
    DestroyIcon(list->images[static_cast<std::size_t>(index)]);
    list->images[static_cast<std::size_t>(index)] = copy;
    return index;
}

BOOL ImageList_Remove(HIMAGELIST list, int index)
{
    list = Live(list);
    if (list == nullptr || index < -1 || index >= static_cast<int>(list->images.size()))
        return FALSE;
    // -1 empties the whole list.
    if (index == -1) {
        for (HICON icon : list->images)
            DestroyIcon(icon);
        list->images.clear();
        return TRUE;
    }
    DestroyIcon(list->images[static_cast<std::size_t>(index)]);
    // Later pictures each move down one index.
    list->images.erase(list->images.begin() + index);
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT)
{
    list = Live(list);
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->images.size()))
        return FALSE;
    // Always drawn at the list's size; the style flags are ignored.
    return DrawIconEx(hdc, x, y, list->images[static_cast<std::size_t>(index)], list->cx, list->cy, 0, nullptr, DI_NORMAL);
}
