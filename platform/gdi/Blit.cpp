/*
 * Runs the pixel loops for copies, keyed copies, stretches and fills between PixelViews. When both
 * views share a format, and for indexed formats an identical palette, pixels move as raw values,
 * by whole rows where a pixel is at least a byte; otherwise each pixel is read, converted through
 * its colour and written. Most paths read the whole source block into a staging buffer before
 * writing, so shared memory cannot feed back into the copy. The keyed copies use SSE2 blends when
 * the compiler enables them, and BlitConversion keeps a table or a one-entry cache per call.
 */
#include "platform/gdi/Blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gdi {
namespace {

// Raw values mean the same colour in both views only when the formats match and, for indexed
// formats, the palettes are byte-for-byte equal; direct formats ignore their palettes.
bool SameLayout(const PixelView& a, const PixelView& b)
{
    if (a.format != b.format)
        return false;
    if (!a.format.IsIndexed())
        return true;
    return a.palette.size() == b.palette.size()
        && (a.palette.empty() || std::memcmp(a.palette.data(), b.palette.data(), a.palette.size_bytes()) == 0);
}

// Compares the byte ranges spanned by the h rows of each view; min and max handle negative
// pitches, and adding one pitch covers the last row. A view without memory never overlaps.
bool Overlaps(const PixelView& dst, int dy, const PixelView& src, int sy, int h)
{
    if (dst.bits == nullptr || src.bits == nullptr)
        return false;
    const std::uint8_t* d0 = dst.Row(dy);
    const std::uint8_t* d1 = dst.Row(dy + h - 1);
    const std::uint8_t* s0 = src.Row(sy);
    const std::uint8_t* s1 = src.Row(sy + h - 1);
    const auto dLo = std::min(d0, d1), dHi = std::max(d0, d1) + std::abs(dst.pitch);
    const auto sLo = std::min(s0, s1), sHi = std::max(s0, s1) + std::abs(src.pitch);
    return dLo < sHi && sLo < dHi;
}

void KeyedRow16(std::uint16_t* d, const std::uint16_t* s, int w, std::uint16_t key)
{
    int x = 0;
#if defined(__SSE2__)
    // Branch-free: the edges of sprites make per-block branches mispredict.
    const __m128i k = _mm_set1_epi16(static_cast<short>(key));
    // Sixteen pixels per pass as two vectors, then eight, then the scalar tail; each lane keeps
    // the destination where the source equals the key and takes the source elsewhere, so fully
    // keyed blocks are still stored back.
    for (; x + 16 <= w; x += 16) {
        const __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x + 8));
        const __m128i d0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        const __m128i d1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x + 8));
        const __m128i k0 = _mm_cmpeq_epi16(s0, k);
        const __m128i k1 = _mm_cmpeq_epi16(s1, k);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_or_si128(_mm_and_si128(k0, d0), _mm_andnot_si128(k0, s0)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x + 8), _mm_or_si128(_mm_and_si128(k1, d1), _mm_andnot_si128(k1, s1)));
    }
    for (; x + 8 <= w; x += 8) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        const __m128i isKey = _mm_cmpeq_epi16(sv, k);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_or_si128(_mm_and_si128(isKey, dv), _mm_andnot_si128(isKey, sv)));
    }
#endif
    for (; x < w; ++x)
        if (s[x] != key)
            d[x] = s[x];
}

void KeyedRow32(std::uint32_t* d, const std::uint32_t* s, int w, std::uint32_t key)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i k = _mm_set1_epi32(static_cast<int>(key));
    for (; x + 4 <= w; x += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i isKey = _mm_cmpeq_epi32(sv, k);
        // The mask has one bit per byte, so 0xFFFF means all four pixels are the key; the store is
        // skipped and the destination left untouched.
        const int keyed = _mm_movemask_epi8(isKey);
        if (keyed == 0xFFFF)
            continue;
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        const __m128i out = _mm_or_si128(_mm_and_si128(isKey, dv), _mm_andnot_si128(isKey, sv));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
    }
#endif
    for (; x < w; ++x)
        if (s[x] != key)
            d[x] = s[x];
}

} // namespace

std::uint32_t ConvertPixel(const PixelView& from, std::uint32_t pixel, const PixelView& to)
{
    return PixelFromColor(to.format, to.palette, ColorFromPixel(from.format, from.palette, pixel));
}

namespace {

// A conversion of one picture's pixels: through a table of every value where the source has few
// (palettes), else reusing the last result, as pictures repeat their colours in runs. Converting
// each pixel on its own went through a colour and back, a palette search included.
class BlitConversion {
public:
    // With same set the conversion is the identity and nothing is built. Sources of at most 8 bits
    // get a table of every possible value, e.g. 256 entries at 8 bits and 2 at 1 bit.
    BlitConversion(const PixelView& from, const PixelView& to, bool same)
        : m_from(from)
        , m_to(to)
        , m_same(same)
    {
        if (same)
            return;
        if (from.format.bitCount <= 8) {
            m_table.resize(std::size_t { 1 } << from.format.bitCount);
            for (std::size_t i = 0; i < m_table.size(); ++i)
                m_table[i] = ConvertPixel(from, static_cast<std::uint32_t>(i), to);
        }
        // Primes the one-entry cache with the result for m_lastIn's initial value 0, so the cache
        // is consistent from the first call.
        m_lastOut = ConvertPixel(from, m_lastIn, to);
    }

    std::uint32_t operator()(std::uint32_t pixel)
    {
        if (m_same)
            return pixel;
        // The table is empty for sources above 8 bits, so only indexed or small sources are
        // answered here.
        if (pixel < m_table.size())
            return m_table[pixel];
        // Deeper sources reuse the last result while a run of equal values lasts and convert once
        // per change.
        if (pixel != m_lastIn) {
            m_lastIn = pixel;
            m_lastOut = ConvertPixel(m_from, pixel, m_to);
        }
        return m_lastOut;
    }

private:
    // Held by reference, so a BlitConversion must not outlive the views it was made from;
    // CopyPixels keeps it local.
    const PixelView& m_from;
    const PixelView& m_to;
    bool m_same;
    std::vector<std::uint32_t> m_table;
    std::uint32_t m_lastIn { 0 };
    std::uint32_t m_lastOut { 0 };
};

} // namespace

void CopyPixels(const PixelView& dst, int dx, int dy, const PixelView& src, int sx, int sy, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    // The byte copy needs whole-byte pixels, since dx in a 1- or 4-bit view need not start on a
    // byte.
    if (SameLayout(dst, src) && dst.format.bitCount >= 8) {
        const std::size_t bpp = static_cast<std::size_t>(dst.format.BytesPerPixel());
        const std::size_t bytes = static_cast<std::size_t>(w) * bpp;
        const bool overlap = Overlaps(dst, dy, src, sy, h);
        // Copy rows in the order that never reads a row already overwritten.
        const bool backwards = overlap && dst.Row(dy) > src.Row(sy);
        for (int i = 0; i < h; ++i) {
            const int row = backwards ? h - 1 - i : i;
            std::uint8_t* d = dst.Row(dy + row) + static_cast<std::size_t>(dx) * bpp;
            const std::uint8_t* s = src.Row(sy + row) + static_cast<std::size_t>(sx) * bpp;
            // memmove also covers horizontal overlap inside a row; memcpy serves the disjoint
            // case.
            if (overlap)
                std::memmove(d, s, bytes);
            else
                std::memcpy(d, s, bytes);
        }
        return;
    }
    const bool same = SameLayout(dst, src);
    // Sub-byte formats or conversions go pixel by pixel; an overlapping block goes through a copy.
    std::vector<std::uint32_t> staging(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            staging[static_cast<std::size_t>(y) * w + x] = ReadPixel(src, sx + x, sy + y);
    BlitConversion convert(src, dst, same);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            WritePixel(dst, dx + x, dy + y, convert(staging[static_cast<std::size_t>(y) * w + x]));
}

void CopyPixelsKeyed(const PixelView& dst, int dx, int dy, const PixelView& src, int sx, int sy, int w, int h,
    ColorKeyRange key)
{
    if (w <= 0 || h <= 0)
        return;
    // The vector paths need a single key value, the same layout, 16 or 32 bits and no overlap;
    // everything else falls through to the staged loop.
    const bool single = key.low == key.high;
    const bool overlap = Overlaps(dst, dy, src, sy, h);
    if (!overlap && single && SameLayout(dst, src) && dst.format.bitCount == 16) {
        for (int y = 0; y < h; ++y)
            KeyedRow16(reinterpret_cast<std::uint16_t*>(dst.Row(dy + y)) + dx,
                reinterpret_cast<const std::uint16_t*>(src.Row(sy + y)) + sx, w, static_cast<std::uint16_t>(key.low));
        return;
    }
    if (!overlap && single && SameLayout(dst, src) && dst.format.bitCount == 32) {
        for (int y = 0; y < h; ++y)
            KeyedRow32(reinterpret_cast<std::uint32_t*>(dst.Row(dy + y)) + dx,
                reinterpret_cast<const std::uint32_t*>(src.Row(sy + y)) + sx, w, key.low);
        return;
    }
    const bool same = SameLayout(dst, src);
    std::vector<std::uint32_t> staging(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            staging[static_cast<std::size_t>(y) * w + x] = ReadPixel(src, sx + x, sy + y);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = staging[static_cast<std::size_t>(y) * w + x];
            // The key is compared with the raw source value, before conversion into the
            // destination format.
            if (!key.Matches(p))
                WritePixel(dst, dx + x, dy + y, same ? p : ConvertPixel(src, p, dst));
        }
}

void CopyPixelsDestKeyed(const PixelView& dst, int dx, int dy, const PixelView& src, int sx, int sy, int w, int h,
    ColorKeyRange destKey)
{
    const bool same = SameLayout(dst, src);
    // There is no early return here; a negative w or h gives an empty buffer and loops that do not
    // run.
    std::vector<std::uint32_t> staging(static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            staging[static_cast<std::size_t>(y) * w + x] = ReadPixel(src, sx + x, sy + y);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (destKey.Matches(ReadPixel(dst, dx + x, dy + y))) {
                const std::uint32_t p = staging[static_cast<std::size_t>(y) * w + x];
                WritePixel(dst, dx + x, dy + y, same ? p : ConvertPixel(src, p, dst));
            }
}

void StretchPixels(const PixelView& dst, const RECT& dstRect, const RECT& dstClip, const PixelView& src,
    const RECT& srcRect, std::optional<ColorKeyRange> srcKey)
{
    const long dw = dstRect.right - dstRect.left;
    const long dh = dstRect.bottom - dstRect.top;
    const long sw = srcRect.right - srcRect.left;
    const long sh = srcRect.bottom - srcRect.top;
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0)
        return;
    const bool same = SameLayout(dst, src);
    // Clips the destination rectangle, normalised for either direction, to dstClip, so
    // clipped-away pixels are never sampled.
    const int x0 = std::max<long>(std::min(dstRect.left, dstRect.right), dstClip.left);
    const int x1 = std::min<long>(std::max(dstRect.left, dstRect.right), dstClip.right);
    const int y0 = std::max<long>(std::min(dstRect.top, dstRect.bottom), dstClip.top);
    const int y1 = std::min<long>(std::max(dstRect.top, dstRect.bottom), dstClip.bottom);
    if (x0 >= x1 || y0 >= y1)
        return;
    // Source column of destination column x: map pixel centres, so that the sampling is even.
    std::vector<int> columns(static_cast<std::size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x) {
        // Offset from the rectangle's starting edge; with a negative width it counts leftward from
        // left - 1, which mirrors the picture.
        const long long offset = dw > 0 ? x - dstRect.left : dstRect.left - 1 - x;
        const long long num = (2 * offset + 1) * sw;
        // Computes floor((2 * offset + 1) * sw / (2 * |dw|)), the negative branch rounding toward
        // minus infinity: with dw 4 and sw 2 the offsets 0..3 give 0, 0, 1, 1; with sw -2 they
        // give -1, -1, -2, -2, walking leftward from srcRect.left.
        long long sx = num >= 0 ? num / (2 * std::abs(dw)) : -((-num + 2 * std::abs(dw) - 1) / (2 * std::abs(dw)));
        sx = srcRect.left + sx;
        columns[static_cast<std::size_t>(x - x0)] = static_cast<int>(sx);
    }
    std::vector<std::uint32_t> row(static_cast<std::size_t>(x1 - x0));
    // Shared memory is recognised only as the same base pointer; then every sample is taken before
    // any write.
    const bool overlap = dst.bits == src.bits;
    std::vector<std::uint32_t> staging;
    if (overlap) {
        // Sample everything first when source and destination share memory.
        staging.resize(static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(y1 - y0));
    }
    auto sourceRow = [&](int y) {
        const long long offset = dh > 0 ? y - dstRect.top : dstRect.top - 1 - y;
        const long long num = (2 * offset + 1) * sh;
        long long sy = num >= 0 ? num / (2 * std::abs(dh)) : -((-num + 2 * std::abs(dh) - 1) / (2 * std::abs(dh)));
        sy = srcRect.top + sy;
        return static_cast<int>(sy);
    };
    for (int y = y0; y < y1; ++y) {
        const int sy = sourceRow(y);
        for (int x = x0; x < x1; ++x) {
            const int sx = columns[static_cast<std::size_t>(x - x0)];
            // Samples falling outside the source read as pixel value 0.
            const std::uint32_t p = src.Contains(sx, sy) ? ReadPixel(src, sx, sy) : 0;
            if (overlap)
                staging[static_cast<std::size_t>(y - y0) * (x1 - x0) + (x - x0)] = p;
            else if (!srcKey || !srcKey->Matches(p))
                WritePixel(dst, x, y, same ? p : ConvertPixel(src, p, dst));
        }
    }
    if (overlap) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t p = staging[static_cast<std::size_t>(y - y0) * (x1 - x0) + (x - x0)];
                if (!srcKey || !srcKey->Matches(p))
                    WritePixel(dst, x, y, same ? p : ConvertPixel(src, p, dst));
            }
    }
}

void FillPixels(const PixelView& view, const RECT& rect, std::uint32_t pixel)
{
    // Clips to the view itself; the rectangle may stick out on any side.
    const int x0 = std::max<LONG>(rect.left, 0), x1 = std::min<LONG>(rect.right, view.width);
    const int y0 = std::max<LONG>(rect.top, 0), y1 = std::min<LONG>(rect.bottom, view.height);
    if (x0 >= x1 || y0 >= y1)
        return;
    switch (view.format.bitCount) {
    // 8-, 16- and 32-bit rows are filled directly with the value truncated to the pixel size;
    // other depths go pixel by pixel.
    case 8:
        for (int y = y0; y < y1; ++y)
            std::memset(view.Row(y) + x0, static_cast<int>(pixel & 0xFF), static_cast<std::size_t>(x1 - x0));
        return;
    case 16:
        for (int y = y0; y < y1; ++y)
            std::fill_n(reinterpret_cast<std::uint16_t*>(view.Row(y)) + x0, x1 - x0, static_cast<std::uint16_t>(pixel));
        return;
    case 32:
        for (int y = y0; y < y1; ++y)
            std::fill_n(reinterpret_cast<std::uint32_t*>(view.Row(y)) + x0, x1 - x0, pixel);
        return;
    default:
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                WritePixel(view, x, y, pixel);
    }
}

} // namespace gdi
