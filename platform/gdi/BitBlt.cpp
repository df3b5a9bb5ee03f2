// Block transfers between device contexts, with the raster operations, monochrome conversions
// (a 1-bit source paints the text colour for 0 and the background colour for 1; a colour source
// gives 1 where it has the source's background colour) and stretching by nearest pixel.

#include "platform/gdi/Dib.h"
#include "platform/gdi/Internal.h"

#include <algorithm>
#include <vector>

namespace gdi {
namespace {

// True when the ROP's result depends on the source. The truth-table index has bit k for pattern
// (k&4), source (k&2) and destination (k&1); shifting by 2 pairs each entry with the one whose
// source bit differs. For SRCCOPY, 0xCC: (0x33 ^ 0xCC) & 0x33 = 0x33, so the source is used.
bool UsesSource(DWORD rop)
{
    const DWORD index = (rop >> 16) & 0xFF;
    return (((index >> 2) ^ index) & 0x33) != 0;
}

// Shifting by 4 pairs entries that differ only in the pattern bit. For 0xCC: (0x0C ^ 0xCC) & 0x0F
// = 0, so no pattern is needed and the brush is not read.
bool UsesPattern(DWORD rop)
{
    const DWORD index = (rop >> 16) & 0xFF;
    return (((index >> 4) ^ index) & 0x0F) != 0;
}

std::uint32_t Rop3(DWORD rop, std::uint32_t p, std::uint32_t s, std::uint32_t d)
{
    const DWORD index = (rop >> 16) & 0xFF;
    // Common indices are computed directly; any other is built bitwise from its truth table below.
    switch (index) {
    case 0xCC:
        return s;
    case 0xF0:
        return p;
    case 0x00:
        return 0;
    case 0xFF:
        return ~0u;
    case 0x88:
        return s & d;
    case 0xEE:
        return s | d;
    case 0x66:
        return s ^ d;
    case 0x55:
        return ~d;
    case 0x5A:
        return p ^ d;
    default:
        break;
    }
    // Each set bit k of the index adds the pixels whose pattern, source and destination bits match
    // k. For 0xCC, bits 2, 3, 6 and 7 are set, all with k&2, so the sum reduces to s.
    std::uint32_t r = 0;
    for (int k = 0; k < 8; ++k)
        if (index & (1u << k))
            r |= ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
    return r;
}

struct Source {
    PixelView view;
    COLORREF bkColor { 0xFFFFFF }; // of the source context, for colour to monochrome
};

// A source pixel as a value of the destination's format.
std::uint32_t SourceToDest(const Source& src, std::uint32_t pixel, const DeviceContext& dst)
{
    // Two 1-bit formats pass the index through unchanged; a colour source converts through its
    // COLORREF.
    const bool srcMono = src.view.format.bitCount == 1;
    const bool dstMono = dst.target.format.bitCount == 1;
    if (srcMono && dstMono)
        return pixel;
    if (srcMono)
        return PixelFor(dst, pixel ? dst.state.bkColor : dst.state.textColor);
    const COLORREF color = ColorFromPixel(src.view.format, src.view.palette, pixel);
    if (dstMono)
        return color == (src.bkColor & 0xFFFFFF) ? 1u : 0u;
    // Identical non-indexed formats keep the raw pixel, which skips a round trip through COLORREF;
    // indexed formats go through colour because two palettes can differ.
    if (src.view.format == dst.target.format && !src.view.format.IsIndexed())
        return pixel;
    return PixelFor(dst, color);
}

std::uint32_t BrushPixel(const DeviceContext& dc)
{
    const Brush* brush = dc.state.brush;
    // A missing or hollow brush gives pattern 0.
    if (brush == nullptr || brush->style == BS_NULL)
        return 0;
    return PixelFor(dc, brush->color);
}

// The general path: every destination pixel in the clipped rectangle samples its source pixel.
void Transfer(DeviceContext& dst, const RECT& dstRect, const Source* src, const RECT& srcRect, DWORD rop,
    std::optional<std::uint32_t> srcKey)
{
    const long dw = dstRect.right - dstRect.left, dh = dstRect.bottom - dstRect.top;
    const long sw = srcRect.right - srcRect.left, sh = srcRect.bottom - srcRect.top;
    // An empty extent on either side draws nothing.
    if (dw == 0 || dh == 0 || (src && (sw == 0 || sh == 0)))
        return;
    // Negative extents mean a mirrored transfer; box is the same area with its edges put in order,
    // then cut to what can be drawn.
    RECT box { std::min(dstRect.left, dstRect.right), std::min(dstRect.top, dstRect.bottom),
        std::max(dstRect.left, dstRect.right), std::max(dstRect.top, dstRect.bottom) };
    if (!ClipToDrawable(dst, box))
        return;
    const PixelView& out = dst.target;
    const std::uint32_t mask = PixelMask(out.format);
    // Fast path: a plain copy of the same size and format.
    if (src && rop == SRCCOPY && !srcKey && dw == sw && dh == sh && dw > 0 && dh > 0
        && src->view.format == out.format && !out.format.IsIndexed()) {
        // sx and sy are the source pixel under the clipped box's top-left corner. With box.left 10
        // over dstRect.left 0 and srcRect.left -4, sx is 6; a negative sx would instead move cut
        // right by that amount.
        int sx = srcRect.left + (box.left - dstRect.left), sy = srcRect.top + (box.top - dstRect.top);
        RECT cut = box;
        // Keep to the source's own pixels.
        if (sx < 0) {
            cut.left -= sx;
            sx = 0;
        }
        if (sy < 0) {
            cut.top -= sy;
            sy = 0;
        }
        // The copy is also cut to the source's own width and height, so it never reads past the
        // source.
        cut.right = std::min<LONG>(cut.right, cut.left + (src->view.width - sx));
        cut.bottom = std::min<LONG>(cut.bottom, cut.top + (src->view.height - sy));
        if (cut.right > cut.left && cut.bottom > cut.top)
            CopyPixels(out, cut.left, cut.top, src->view, sx, sy, cut.right - cut.left, cut.bottom - cut.top);
        return;
    }
    const std::uint32_t pattern = UsesPattern(rop) ? BrushPixel(dst) : 0;
    const int w = box.right - box.left, h = box.bottom - box.top;
    // All results are staged and written only after every read, so a source that is the
    // destination itself is read as it was before the transfer.
    std::vector<std::uint32_t> staged(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    std::vector<std::uint8_t> skip(staged.size(), 0);
    // Maps the centre of destination pixel offset to a source coordinate with flooring division,
    // so a negative extent mirrors. For dExtent 2 and sExtent 4, offset 0 gives 1 and offset 1
    // gives 3; with sExtent -4, offset 0 gives -1.
    auto sample = [](long offset, long dExtent, long sStart, long sExtent) {
        // Centre of destination pixel `offset` mapped into the source.
        const long long ad = std::abs(dExtent);
        const long long num = (2LL * offset + 1) * sExtent;
        const long long q = num >= 0 ? num / (2 * ad) : -((-num + 2 * ad - 1) / (2 * ad));
        return static_cast<int>(sStart + q);
    };
    for (int y = 0; y < h; ++y) {
        const int dy = box.top + y;
        // For a mirrored destination, offsets count back from the first edge, so the row just
        // above dstRect.top is offset 0.
        const long oy = dh > 0 ? dy - dstRect.top : dstRect.top - 1 - dy;
        const int sy = src ? sample(oy, dh, srcRect.top, sh) : 0;
        for (int x = 0; x < w; ++x) {
            const int dx = box.left + x;
            const std::size_t at = static_cast<std::size_t>(y) * w + x;
            std::uint32_t s = 0;
            if (src) {
                const long ox = dw > 0 ? dx - dstRect.left : dstRect.left - 1 - dx;
                const int sx = sample(ox, dw, srcRect.left, sw);
                // Destination pixels whose source falls outside the source image, or on the
                // transparent key, are left untouched rather than drawn.
                if (!src->view.Contains(sx, sy)) {
                    skip[at] = 1;
                    continue;
                }
                const std::uint32_t raw = ReadPixel(src->view, sx, sy);
                if (srcKey && raw == *srcKey) {
                    skip[at] = 1;
                    continue;
                }
                s = SourceToDest(*src, raw, dst);
            }
            // The mask cuts the ROP result to the destination's bits, since ~p and similar terms
            // set bits above the pixel.
            staged[at] = Rop3(rop, pattern, s, ReadPixel(out, dx, dy)) & mask;
        }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * w + x;
            if (!skip[at])
                WritePixel(out, box.left + x, box.top + y, staged[at]);
        }
}

bool Blit(HDC hdcDst, int x, int y, int w, int h, HDC hdcSrc, int sx, int sy, int sw, int sh, DWORD rop,
    std::optional<COLORREF> transparent)
{
    DeviceContext* dst = Context(hdcDst);
    if (dst == nullptr)
        return false;
    const RECT dstRect = ToDevice(*dst, RECT { x, y, x + w, y + h });
    // A ROP that ignores the source, with no transparent colour, never reads hdcSrc, which is how
    // PatBlt's null source works.
    if (!UsesSource(rop) && !transparent) {
        Transfer(*dst, dstRect, nullptr, {}, rop, std::nullopt);
        return true;
    }
    DeviceContext* srcDc = Context(hdcSrc);
    if (srcDc == nullptr)
        return false;
    Source src { srcDc->target, srcDc->state.bkColor };
    const RECT srcRect = ToDevice(*srcDc, RECT { sx, sy, sx + sw, sy + sh });
    std::optional<std::uint32_t> key;
    // The colour is turned into a pixel of the source's format once, and compared with raw source
    // pixels before any conversion.
    if (transparent)
        key = PixelFromColor(src.view.format, src.view.palette, *transparent & 0xFFFFFF);
    Transfer(*dst, dstRect, &src, srcRect, rop, key);
    return true;
}

} // namespace
} // namespace gdi

using namespace gdi;

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop)
{
    return Blit(dst, x, y, width, height, src, sx, sy, width, height, rop, std::nullopt) ? TRUE : FALSE;
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw, int sh, DWORD rop)
{
    return Blit(dst, x, y, width, height, src, sx, sy, sw, sh, rop, std::nullopt) ? TRUE : FALSE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    // ROPs that need a source are refused, since there is none.
    if (UsesSource(rop))
        return FALSE;
    return Blit(hdc, x, y, width, height, nullptr, 0, 0, 0, 0, rop, std::nullopt) ? TRUE : FALSE;
}

BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw, int sh,
    UINT transparent)
{
    // Negative extents would mirror, which this call does not accept.
    if (width < 0 || height < 0 || sw < 0 || sh < 0)
        return FALSE;
    return Blit(dst, x, y, width, height, src, sx, sy, sw, sh, SRCCOPY, transparent) ? TRUE : FALSE;
}

// Source coordinates of a DIB count from its bottom row when it is stored bottom-up, as the
// interface defines them.
int StretchDIBits(HDC hdc, int x, int y, int width, int height, int sx, int sy, int sw, int sh, const void* bits,
    const BITMAPINFO* info, UINT, DWORD rop)
{
    DeviceContext* dc = Context(hdc);
    auto layout = LayoutOfInfo(info);
    if (dc == nullptr || !layout || bits == nullptr)
        return 0;
    const auto size = CallerImageBytes(*layout);
    // Images whose size cannot be worked out, or that fail to decode, draw nothing and return 0.
    auto pixels = size ? DecodeDib(*layout, { static_cast<const std::uint8_t*>(bits), *size }) : std::nullopt;
    if (!pixels)
        return 0;
    Source src;
    src.view.bits = pixels->rows.data();
    src.view.width = pixels->layout.width;
    src.view.height = pixels->layout.height;
    src.view.pitch = static_cast<std::ptrdiff_t>(pixels->layout.stride);
    src.view.format = pixels->layout.format;
    src.view.palette = pixels->layout.palette;
    src.bkColor = dc->state.bkColor;
    // Bottom-up source rows are turned into rows from the top: with height 100, sy 10 and sh 20,
    // top is 70, so rows 70 to 89.
    const int top = layout->topDown ? sy : layout->height - sy - sh;
    const RECT dstRect = ToDevice(*dc, RECT { x, y, x + width, y + height });
    Transfer(*dc, dstRect, &src, RECT { sx, top, sx + sw, top + sh }, rop, std::nullopt);
    // The row count is returned whatever clipping or skipped pixels cut off.
    return std::abs(height);
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int sx, int sy, UINT startScan, UINT lines,
    const void* bits, const BITMAPINFO* info, UINT)
{
    DeviceContext* dc = Context(hdc);
    auto layout = LayoutOfInfo(info);
    // Only uncompressed bits are accepted, and a zero line count draws nothing.
    if (dc == nullptr || !layout || bits == nullptr || lines == 0 || layout->compression != BI_RGB)
        return 0;
    const int pictureHeight = layout->height;
    if (startScan >= static_cast<UINT>(pictureHeight))
        return 0;
    // Lines past the picture's last scan line are dropped: startScan 90 with 30 lines in a 100-row
    // picture keeps 10.
    lines = std::min<UINT>(lines, static_cast<UINT>(pictureHeight) - startScan);
    // The bits hold scan lines startScan .. startScan + lines - 1 only.
    DibLayout band = *layout;
    band.height = static_cast<int>(lines);
    band.imageBytes = band.stride * lines;
    auto pixels = DecodeDib(band, { static_cast<const std::uint8_t*>(bits), band.imageBytes });
    if (!pixels)
        return 0;
    Source src;
    src.view.bits = pixels->rows.data();
    src.view.width = band.width;
    src.view.height = band.height;
    src.view.pitch = static_cast<std::ptrdiff_t>(band.stride);
    src.view.format = band.format;
    src.view.palette = pixels->layout.palette;
    // Picture rows from the top that the band holds start here.
    const int bandTop = layout->topDown ? static_cast<int>(startScan) : pictureHeight - static_cast<int>(startScan + lines);
    // The source rectangle is moved into the band's own rows, and rows outside the band are
    // skipped in Transfer. Bottom-up, height 100, startScan 20, 30 lines: bandTop is 50, and with
    // sy 0 srcTop is 0 - 50 = -50, so only destination rows 50 to 79 are drawn.
    const int srcTop = (layout->topDown ? sy : pictureHeight - sy - static_cast<int>(height)) - bandTop;
    const RECT dstRect = ToDevice(*dc, RECT { x, y, x + static_cast<int>(width), y + static_cast<int>(height) });
    Transfer(*dc, dstRect, &src, RECT { sx, srcTop, sx + static_cast<int>(width), srcTop + static_cast<int>(height) },
        SRCCOPY, std::nullopt);
    // The count returned is the lines after clamping to the picture.
    return static_cast<int>(lines);
}
