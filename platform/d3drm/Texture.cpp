/*
 * Turns a D3DRMIMAGE into 32-bit texels as 0xAARRGGBB, with alpha 0 for pixels of the transparent
 * colour and 0xFF for all others. Each depth and channel layout is resolved once per image.
 * Convert also builds a 5:6:5 "spread" copy with a pair table after it, then BuildKeyed makes a
 * copy in which transparent texels take their neighbours' colour. Convert runs again on Changed
 * and when the key colour changes, while toggling transparency only rebuilds the keyed copy. Every
 * rebuild takes a new contents serial.
 */
#include "platform/d3drm/Texture.h"

#include <array>
#include <atomic>
#include <bit>

namespace {

constexpr int kMaxTextureSide = 8192;

std::atomic<std::uint64_t> g_textureContents { 0 };

std::uint32_t ReadPixel(const std::uint8_t* row, int x, int depth)
{
    switch (depth) {
    case 1:
        // Pixels narrower than a byte are packed with the leftmost first, so x = 0 sits in the
        // byte's high bits. At depth 4, even x reads the high nibble.
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 2:
        return (row[x >> 2] >> (6 - 2 * (x & 3))) & 3;
    case 4:
        return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
    case 8:
        return row[x];
    case 16:
        // Multi-byte pixels are read little-endian.
        return row[2 * x] | (row[2 * x + 1] << 8);
    case 24:
        return row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16);
    default:
        return row[4 * x] | (row[4 * x + 1] << 8) | (row[4 * x + 2] << 16) | (static_cast<std::uint32_t>(row[4 * x + 3]) << 24);
    }
}

// The 8-bit value of the channel that mask selects.
std::uint32_t Expand(std::uint32_t pixel, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    int shift = std::countr_zero(mask);
    int bits = std::popcount(mask);
    std::uint32_t v = (pixel & mask) >> shift;
    // A channel of 8 bits or more keeps its top 8 bits.
    if (bits >= 8)
        return v >> (bits - 8);
    // replicate the high bits into the low ones so that full scale maps to 255
    std::uint32_t out = 0;
    int filled = 0;
    // For a 5-bit mask at shift 10, v = 31 becomes 1023 after two rounds and then 1023 >> 2 = 255.
    // v = 16 becomes 528 and then 132.
    while (filled < 8) {
        out = (out << bits) | v;
        filled += bits;
    }
    return out >> (filled - 8);
}

// One colour channel of an image's pixels: Expand for every pixel value, with the mask's shift and
// width taken once per image rather than once per texel.
class Channel {
public:
    explicit Channel(std::uint32_t mask)
        : m_mask(mask)
        , m_shift(mask ? std::countr_zero(mask) : 0)
        , m_bits(std::popcount(mask))
    {
        // A table with 128 entries covers widths up to 7 bits. Wider channels skip it and use a
        // shift.
        if (m_bits > 0 && m_bits < 8) {
            for (std::uint32_t v = 0; v < (1u << m_bits); ++v)
                m_table[v] = static_cast<std::uint8_t>(Expand(v << m_shift, mask));
        }
    }
    std::uint32_t operator()(std::uint32_t pixel) const
    {
        if (m_mask == 0)
            return 0;
        const std::uint32_t v = (pixel & m_mask) >> m_shift;
        return m_bits >= 8 ? v >> (m_bits - 8) : m_table[v];
    }

private:
    std::uint32_t m_mask;
    int m_shift;
    int m_bits;
    std::array<std::uint8_t, 128> m_table {};
};

std::uint32_t Pack(std::uint32_t value8, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    int shift = std::countr_zero(mask);
    int bits = std::popcount(mask);
    // Narrowing keeps the value's high bits, so 255 in a 5-bit channel becomes 31.
    std::uint32_t v = bits >= 8 ? value8 << (bits - 8) : value8 >> (8 - bits);
    return (v << shift) & mask;
}

// The image's pixels as texels, one depth's reading made once per image rather than chosen again
// for every pixel: `colour` turns a pixel value into 0xRRGGBB, and the transparent colour `key`
// keeps alpha 0.
template<int Depth, class Colour>
void ReadTexelsOf(const D3DRMIMAGE& im, std::uint32_t key, std::uint32_t* texels, const Colour& colour)
{
    const auto* base = static_cast<const std::uint8_t*>(im.buffer1);
    for (int y = 0; y < im.height; ++y) {
        const std::uint8_t* row = base + static_cast<std::size_t>(y) * im.bytes_per_line;
        std::uint32_t* dst = texels + static_cast<std::size_t>(y) * im.width;
        for (int x = 0; x < im.width; ++x) {
            const std::uint32_t c = colour(ReadPixel(row, x, Depth));
            // A texel matches the key on its colour alone, and the top byte of a 32-bit pixel is
            // never used as alpha. Key texels get alpha 0 whether or not transparency is on.
            dst[x] = c == key ? c : (c | 0xFF000000u);
        }
    }
}

template<class Colour>
void ReadTexels(const D3DRMIMAGE& im, int depth, std::uint32_t key, std::uint32_t* texels, const Colour& colour)
{
    switch (depth) {
    case 1:
        return ReadTexelsOf<1>(im, key, texels, colour);
    case 2:
        return ReadTexelsOf<2>(im, key, texels, colour);
    case 4:
        return ReadTexelsOf<4>(im, key, texels, colour);
    case 8:
        return ReadTexelsOf<8>(im, key, texels, colour);
    case 16:
        return ReadTexelsOf<16>(im, key, texels, colour);
    case 24:
        return ReadTexelsOf<24>(im, key, texels, colour);
    default:
        return ReadTexelsOf<32>(im, key, texels, colour);
    }
}

} // namespace

HRESULT IDirect3DRMTexture3::Create(D3DRMIMAGE* image, IDirect3DRMTexture3** out)
{
    if (!out)
        return D3DRMERR_BADVALUE;
    *out = nullptr;
    auto* t = new IDirect3DRMTexture3(image);
    if (!t->Convert()) {
        t->Release();
        return D3DRMERR_BADVALUE;
    }
    *out = t;
    return D3DRM_OK;
}

bool IDirect3DRMTexture::Convert()
{
    const D3DRMIMAGE* im = m_image;
    if (!im || !im->buffer1)
        return false;
    // Each check fails before any member changes, so a rejected image leaves the previous texels
    // in place.
    if (im->width <= 0 || im->height <= 0 || im->width > kMaxTextureSide || im->height > kMaxTextureSide)
        return false;
    int d = im->depth;
    if (d != 1 && d != 2 && d != 4 && d != 8 && d != 16 && d != 24 && d != 32)
        return false;
    // Each row must hold width × depth bits. For example, 10 pixels at 4 bits need bytes_per_line
    // ≥ 5.
    if (static_cast<long long>(im->bytes_per_line) * 8 < static_cast<long long>(im->width) * d)
        return false;
    bool rgb = im->rgb != 0;
    if (!rgb && (im->palette == nullptr || im->palette_size <= 0))
        return false;
    if (rgb && d < 16)
        return false;

    m_width = im->width;
    m_height = im->height;
    m_texels.resize(static_cast<std::size_t>(m_width) * m_height);
    // The transparent colour as it reads back through this image's precision.
    std::uint32_t kr = (m_keyColor >> 16) & 255, kg = (m_keyColor >> 8) & 255, kb = m_keyColor & 255;
    if (rgb) {
        std::uint32_t packed = Pack(kr, im->red_mask) | Pack(kg, im->green_mask) | Pack(kb, im->blue_mask);
        kr = Expand(packed, im->red_mask), kg = Expand(packed, im->green_mask), kb = Expand(packed, im->blue_mask);
    }
    const std::uint32_t key = (kr << 16) | (kg << 8) | kb;
    if (rgb && im->red_mask == 0xFF0000 && im->green_mask == 0xFF00 && im->blue_mask == 0xFF) {
        // the usual 24- and 32-bit pictures: the pixel is the colour
        ReadTexels(*im, d, key, m_texels.data(), [](std::uint32_t p) { return p & 0xFFFFFF; });
    } else if (rgb) {
        const Channel red(im->red_mask), green(im->green_mask), blue(im->blue_mask);
        ReadTexels(*im, d, key, m_texels.data(),
            [&](std::uint32_t p) { return (red(p) << 16) | (green(p) << 8) | blue(p); });
    } else {
        ReadTexels(*im, d, key, m_texels.data(), [im](std::uint32_t p) {
            // A palette index past the palette's end reads as black.
            if (static_cast<int>(p) >= im->palette_size)
                return std::uint32_t { 0 };
            const D3DRMPALETTEENTRY& e = im->palette[p];
            return (std::uint32_t(e.red) << 16) | (std::uint32_t(e.green) << 8) | e.blue;
        });
    }
    const std::size_t count = m_texels.size();
    // The first count words hold the spread texels and the next count words hold the pairs.
    m_spread565.resize(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t c = m_texels[i];
        // Each channel keeps its top bits: green at bit 21 (6 bits), red at bit 11 and blue at bit
        // 0 (5 bits each). The empty bits between channels give a product room before it reaches
        // the next channel.
        m_spread565[i] = (((c >> 10) & 63) << 21) | (((c >> 19) & 31) << 11) | ((c >> 3) & 31);
    }
    // each texel with its right-hand neighbour (the row repeats), as plain 5:6:5 in one word
    const auto plain = [](std::uint32_t spread) { return (spread | (spread >> 16)) & 0xFFFF; };
    const int width = m_width;
    for (int y = 0; y < m_height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width;
        const std::uint32_t* spread = m_spread565.data() + row;
        std::uint32_t* pairs = m_spread565.data() + count + row;
        for (int x = 0; x + 1 < width; ++x)
            pairs[x] = plain(spread[x]) | (plain(spread[x + 1]) << 16);
        // The last texel of a row is paired with the first texel of the same row.
        pairs[width - 1] = plain(spread[width - 1]) | (plain(spread[0]) << 16);
    }
    BuildKeyed();
    return true;
}

void IDirect3DRMTexture::NoteNewContents()
{
    // The serial is 1 or more and unique across textures. Relaxed order is enough because only
    // distinct values are needed.
    m_contentsSerial = g_textureContents.fetch_add(1, std::memory_order_relaxed) + 1;
}

void IDirect3DRMTexture::BuildKeyed()
{
    NoteNewContents();
    m_keyed.clear();
    // With transparency off, m_keyed stays empty and KeyedTexels falls back to the plain texels.
    if (!m_transparency)
        return;
    m_keyed = m_texels;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            std::uint32_t& t = m_keyed[static_cast<std::size_t>(y) * m_width + x];
            // Opaque texels are copied unchanged.
            if (t >> 24)
                continue;
            std::uint32_t r = 0, g = 0, b = 0, n = 0;
            const int dx[4] = { -1, 1, 0, 0 }, dy[4] = { 0, 0, -1, 1 };
            for (int k = 0; k < 4; ++k) {
                int nx = x + dx[k], ny = y + dy[k];
                if (nx < 0 || ny < 0 || nx >= m_width || ny >= m_height)
                    continue;
                // Neighbours are read from m_texels, not from m_keyed, so filled texels do not
                // spread further.
                std::uint32_t o = m_texels[static_cast<std::size_t>(ny) * m_width + nx];
                if (!(o >> 24))
                    continue;
                r += (o >> 16) & 255, g += (o >> 8) & 255, b += o & 255, ++n;
            }
            // The fill is the average of the opaque neighbours, for example red 200 and 100 give
            // 150, and alpha stays 0. A texel with no opaque neighbour keeps its own colour.
            if (n)
                t = ((r / n) << 16) | ((g / n) << 8) | (b / n);
        }
}

HRESULT IDirect3DRMTexture::SetDecalTransparency(int on)
{
    m_transparency = on != 0;
    BuildKeyed();
    return D3DRM_OK;
}

HRESULT IDirect3DRMTexture::SetDecalTransparentColor(D3DCOLOR color)
{
    m_keyColor = color & 0xFFFFFF;
    // Changing the key changes which texels have alpha 0, so the whole image is converted again.
    return Convert() ? D3DRM_OK : D3DRMERR_BADVALUE;
}

HRESULT IDirect3DRMTexture::SetShades(std::uint32_t shades)
{
    if (shades == 0)
        return D3DRMERR_BADVALUE;
    m_shades = shades;
    return D3DRM_OK;
}

HRESULT IDirect3DRMTexture::SetColors(std::uint32_t colors)
{
    if (colors == 0)
        return D3DRMERR_BADVALUE;
    m_colors = colors;
    return D3DRM_OK;
}

HRESULT IDirect3DRMTexture::Changed(std::uint32_t, std::uint32_t, const void*)
{
    // The flags and rectangles are ignored, and the whole image is read again.
    return Convert() ? D3DRM_OK : D3DRMERR_BADVALUE;
}

void* IDirect3DRMTexture::FindInterface(REFIID iid)
{
    if (iid == IID_IDirect3DRMTexture)
        return this;
    // Interfaces are looked up from the most derived class down, each level answering its own IID
    // before asking its base.
    return IDirect3DRMVisual::FindInterface(iid);
}

void* IDirect3DRMTexture3::FindInterface(REFIID iid)
{
    if (iid == IID_IDirect3DRMTexture3)
        return this;
    return IDirect3DRMTexture::FindInterface(iid);
}
