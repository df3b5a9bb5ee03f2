// Colour reduction: a palette chosen from the picture by median cut over a 15-bit histogram (or a
// fixed or given palette), then Floyd-Steinberg error diffusion, or nearest colours without it.

#include "platform/imaging/Picture.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <unordered_set>

namespace imaging {
namespace {

// A region of the 15-bit colour cube (32 levels per channel), with count giving the pixels inside
// it.
struct Box {
    int lo[3];
    int hi[3]; // inclusive bounds in 5-bit units: blue, green, red
    std::uint64_t count { 0 };
};

// Packs three 5-bit levels into a 15-bit index with blue highest: (1, 2, 3) gives 1024 + 64 + 3 =
// 1091.
int Bin(int b, int g, int r)
{
    return (b << 10) | (g << 5) | r;
}

// Tightens the bounds to the occupied bins and recounts the pixels; an empty box gets a count of 0
// and keeps its old bounds.
void Shrink(Box& box, const std::vector<std::uint32_t>& histogram)
{
    int lo[3] = { 31, 31, 31 }, hi[3] = { 0, 0, 0 };
    std::uint64_t count = 0;
    for (int b = box.lo[0]; b <= box.hi[0]; ++b)
        for (int g = box.lo[1]; g <= box.hi[1]; ++g)
            for (int r = box.lo[2]; r <= box.hi[2]; ++r)
                if (const std::uint32_t n = histogram[Bin(b, g, r)]) {
                    count += n;
                    const int v[3] = { b, g, r };
                    for (int c = 0; c < 3; ++c) {
                        lo[c] = std::min(lo[c], v[c]);
                        hi[c] = std::max(hi[c], v[c]);
                    }
                }
    box.count = count;
    if (count)
        for (int c = 0; c < 3; ++c) {
            box.lo[c] = lo[c];
            box.hi[c] = hi[c];
        }
}

// The picture's own colours when it has no more than `colors` of them.
std::optional<std::vector<RGBQUAD>> ExactColours(const Picture& picture, int colors)
{
    // Colours are listed in order of first appearance. The scan stops as soon as a colour beyond
    // the limit appears, so with colors = 2, the run red, blue, red, green gives nullopt at green.
    std::unordered_set<std::uint32_t> seen;
    std::vector<RGBQUAD> palette;
    for (std::size_t i = 0; i + 2 < picture.bgr.size(); i += 3) {
        const std::uint32_t c = picture.bgr[i] | (picture.bgr[i + 1] << 8) | (picture.bgr[i + 2] << 16);
        if (seen.insert(c).second) {
            if (static_cast<int>(palette.size()) == colors)
                return std::nullopt;
            palette.push_back(RGBQUAD { picture.bgr[i], picture.bgr[i + 1], picture.bgr[i + 2], 0 });
        }
    }
    return palette;
}

std::vector<RGBQUAD> MedianCut(const Picture& picture, int colors)
{
    if (auto exact = ExactColours(picture, colors))
        return *exact;
    // Each pixel's bin comes from the top five bits of each channel.
    std::vector<std::uint32_t> histogram(1 << 15, 0);
    // Sums of the real colours in each bin, so palette entries are true averages.
    std::vector<std::array<std::uint64_t, 3>> sums(1 << 15, { 0, 0, 0 });
    for (std::size_t i = 0; i + 2 < picture.bgr.size(); i += 3) {
        const int bin = Bin(picture.bgr[i] >> 3, picture.bgr[i + 1] >> 3, picture.bgr[i + 2] >> 3);
        ++histogram[bin];
        for (int c = 0; c < 3; ++c)
            sums[bin][c] += picture.bgr[i + c];
    }
    // Starts from one box over the whole cube, shrunk to the colours the picture uses.
    std::vector<Box> boxes { Box { { 0, 0, 0 }, { 31, 31, 31 } } };
    Shrink(boxes[0], histogram);
    while (static_cast<int>(boxes.size()) < colors) {
        // Split the box with the most pixels times its longest side.
        int best = -1;
        std::uint64_t bestScore = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& box = boxes[i];
            const int side = std::max({ box.hi[0] - box.lo[0], box.hi[1] - box.lo[1], box.hi[2] - box.lo[2] });
            const std::uint64_t score = box.count * static_cast<std::uint64_t>(side);
            // A box whose every side is 0 is never split; when none can be split the loop stops,
            // so the palette may have fewer than colors entries.
            if (side > 0 && score > bestScore) {
                bestScore = score;
                best = static_cast<int>(i);
            }
        }
        if (best < 0)
            break;
        Box& box = boxes[best];
        // The cut is made along the longest side, and ties go to the earlier channel, blue first.
        int axis = 0;
        for (int c = 1; c < 3; ++c)
            if (box.hi[c] - box.lo[c] > box.hi[axis] - box.lo[axis])
                axis = c;
        std::vector<std::uint64_t> slice(32, 0);
        for (int b = box.lo[0]; b <= box.hi[0]; ++b)
            for (int g = box.lo[1]; g <= box.hi[1]; ++g)
                for (int r = box.lo[2]; r <= box.hi[2]; ++r) {
                    const int v[3] = { b, g, r };
                    slice[v[axis]] += histogram[Bin(b, g, r)];
                }
        // The cut is the first level where the running count reaches half, stopping below hi so
        // the upper part is never empty. For example, counts 10, 0, 30 on levels 0..2 give cut 1:
        // lower 0..1 holds 10 pixels and upper 2 holds 30.
        std::uint64_t running = 0;
        int cut = box.lo[axis];
        for (int s = box.lo[axis]; s < box.hi[axis]; ++s) {
            running += slice[s];
            cut = s;
            if (running * 2 >= box.count)
                break;
        }
        Box upper = box;
        upper.lo[axis] = cut + 1;
        box.hi[axis] = cut;
        Shrink(box, histogram);
        Shrink(upper, histogram);
        if (upper.count)
            boxes.push_back(upper);
    }
    // Each entry averages the true 8-bit colours of the box's pixels rather than bin centres, and
    // a box with no pixels gives no entry.
    std::vector<RGBQUAD> palette;
    for (const Box& box : boxes) {
        std::uint64_t sum[3] = { 0, 0, 0 }, count = 0;
        for (int b = box.lo[0]; b <= box.hi[0]; ++b)
            for (int g = box.lo[1]; g <= box.hi[1]; ++g)
                for (int r = box.lo[2]; r <= box.hi[2]; ++r)
                    if (const std::uint32_t n = histogram[Bin(b, g, r)]) {
                        for (int c = 0; c < 3; ++c)
                            sum[c] += sums[Bin(b, g, r)][c];
                        count += n;
                    }
        if (!count)
            continue;
        palette.push_back(RGBQUAD { static_cast<BYTE>(sum[0] / count), static_cast<BYTE>(sum[1] / count),
            static_cast<BYTE>(sum[2] / count), 0 });
    }
    return palette;
}

// 1 bit gives black and white and 4 bits the 16-entry table. Any other depth gets a 6 x 6 x 6 cube
// in steps of 51 plus 40 greys, 256 entries in all; the greys run from 1*255/41 = 6 to 40*255/41 =
// 248, leaving out the 0 and 255 the cube already holds.
std::vector<RGBQUAD> FixedPalette(int bits)
{
    std::vector<RGBQUAD> palette;
    if (bits == 1)
        return { RGBQUAD { 0, 0, 0, 0 }, RGBQUAD { 255, 255, 255, 0 } };
    if (bits == 4) {
        static constexpr std::array<std::uint32_t, 16> vga { 0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
            0x800080, 0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF,
            0xFFFFFF };
        for (std::uint32_t rgb : vga)
            palette.push_back(RGBQUAD { static_cast<BYTE>(rgb), static_cast<BYTE>(rgb >> 8),
                static_cast<BYTE>(rgb >> 16), 0 });
        return palette;
    }
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette.push_back(RGBQUAD { static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 51),
                    static_cast<BYTE>(r * 51), 0 });
    for (int i = 1; i <= 40; ++i) {
        const auto v = static_cast<BYTE>(i * 255 / 41);
        palette.push_back(RGBQUAD { v, v, v, 0 });
    }
    return palette;
}

// Squared distance weighted green 4, blue 3, red 2; on a tie the lower index wins, and an empty
// palette gives 0.
int Nearest(const std::vector<RGBQUAD>& palette, int b, int g, int r)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int db = palette[i].rgbBlue - b, dg = palette[i].rgbGreen - g, dr = palette[i].rgbRed - r;
        const int d = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

} // namespace

Indexed Reduce(const Picture& picture, int bits, std::uint32_t flags, std::span<const RGBQUAD> userPalette)
{
    Indexed out;
    // A user palette longer than 2^bits entries is cut down to that size.
    const int colors = 1 << bits;
    if ((flags & COLORRES_USER_PALETTE) && !userPalette.empty())
        out.palette.assign(userPalette.begin(), userPalette.begin() + std::min<std::size_t>(userPalette.size(), colors));
    else if (flags & COLORRES_FIXED_PALETTE)
        out.palette = FixedPalette(bits);
    else
        out.palette = MedianCut(picture, colors);
    // A palette chosen from the picture holds exactly its colours when they number no more than
    // colors; fixed and user palettes never count as exact.
    const bool exactPalette = !(flags & (COLORRES_USER_PALETTE | COLORRES_FIXED_PALETTE))
        && ExactColours(picture, colors).has_value();
    // At least one entry is kept, so every index written below refers to a palette entry.
    if (out.palette.empty())
        out.palette.push_back(RGBQUAD { 0, 0, 0, 0 });

    // Nearest palette entry for each 15-bit colour, filled on first use.
    std::vector<std::int16_t> lookup(1 << 15, -1);
    // With few colours (or exact ones) the search is direct, so exact colours map to themselves.
    const bool direct = out.palette.size() <= 16 || exactPalette;
    auto nearest = [&](int b, int g, int r) -> int {
        if (direct)
            return Nearest(out.palette, b, g, r);
        const int bin = Bin(b >> 3, g >> 3, r >> 3);
        if (lookup[bin] < 0)
            lookup[bin] = static_cast<std::int16_t>(Nearest(out.palette, (b & ~7) | 4, (g & ~7) | 4, (r & ~7) | 4));
        return lookup[bin];
    };

    const int width = picture.width;
    out.indices.resize(static_cast<std::size_t>(width) * picture.height);
    const bool dither = !(flags & COLORRES_NO_DITHERING);
    // Errors of this row and the next, in 1/16 units, with a pixel of margin on each side.
    std::vector<int> current((width + 2) * 3, 0), next((width + 2) * 3, 0);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* in = picture.Row(y);
        std::uint8_t* o = out.indices.data() + static_cast<std::size_t>(y) * width;
        std::fill(next.begin(), next.end(), 0);
        // Serpentine scan so the diffusion has no drift to one side.
        const bool reverse = dither && (y & 1);
        for (int i = 0; i < width; ++i) {
            const int x = reverse ? width - 1 - i : i;
            int value[3];
            for (int c = 0; c < 3; ++c)
                value[c] = std::clamp(in[3 * x + c] + (dither ? (current[(x + 1) * 3 + c] + 8) / 16 : 0), 0, 255);
            const int index = nearest(value[0], value[1], value[2]);
            o[x] = static_cast<std::uint8_t>(index);
            if (!dither)
                continue;
            const RGBQUAD& p = out.palette[index];
            const int chosen[3] = { p.rgbBlue, p.rgbGreen, p.rgbRed };
            const int ahead = reverse ? -1 : 1;
            for (int c = 0; c < 3; ++c) {
                const int error = value[c] - chosen[c];
                // The error is spread 7/16 to the next pixel in scan order, and 3/16, 5/16 and
                // 1/16 to the pixels behind, below and ahead in the row below.
                current[(x + 1 + ahead) * 3 + c] += error * 7;
                next[(x + 1 - ahead) * 3 + c] += error * 3;
                next[(x + 1) * 3 + c] += error * 5;
                next[(x + 1 + ahead) * 3 + c] += error * 1;
            }
        }
        // The next row's errors become the current ones; the old buffer is cleared at the top of
        // the following row.
        std::swap(current, next);
    }
    return out;
}

} // namespace imaging
