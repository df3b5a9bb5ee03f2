// Resizing: each output pixel averages the source area it covers when shrinking (so thumbnails
// of photos do not shimmer), bilinear when enlarging, or the nearest source pixel.

#include "platform/imaging/Picture.h"

#include <algorithm>
#include <cmath>

namespace imaging {
namespace {

// Weights of source columns (or rows) for each output column: a run of source positions with
// fixed-point weights that sum to 1 << 14.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int> weights; // count[i] entries per output position, in order
    std::vector<int> offset;
};

Taps MakeTaps(int source, int target, bool smooth)
{
    Taps taps;
    taps.first.resize(target);
    taps.count.resize(target);
    taps.offset.resize(target);
    const double scale = static_cast<double>(source) / target;
    for (int i = 0; i < target; ++i) {
        taps.offset[i] = static_cast<int>(taps.weights.size());
        std::vector<double> w;
        int first = 0;
        if (!smooth) {
            first = std::min(source - 1, static_cast<int>((i + 0.5) * scale));
            w = { 1.0 };
        } else if (scale >= 1.0) {
            const double lo = i * scale, hi = (i + 1) * scale;
            first = static_cast<int>(lo);
            const int last = std::min(source - 1, static_cast<int>(std::ceil(hi)) - 1);
            for (int s = first; s <= last; ++s)
                w.push_back(std::min<double>(hi, s + 1) - std::max<double>(lo, s));
        } else {
            const double centre = (i + 0.5) * scale - 0.5;
            const int left = static_cast<int>(std::floor(centre));
            const double frac = centre - left;
            first = std::clamp(left, 0, source - 1);
            const int second = std::clamp(left + 1, 0, source - 1);
            if (second == first)
                w = { 1.0 };
            else
                w = { 1.0 - frac, frac };
        }
        double total = 0;
        for (double v : w)
            total += v;
        int sum = 0;
        for (std::size_t k = 0; k < w.size(); ++k) {
            int q = static_cast<int>(std::lround(w[k] / total * 16384.0));
            if (k + 1 == w.size())
                q = 16384 - sum;
            sum += q;
            taps.weights.push_back(q);
        }
        taps.first[i] = first;
        taps.count[i] = static_cast<int>(w.size());
    }
    return taps;
}

} // namespace

Picture Resize(const Picture& source, int width, int height, bool smooth)
{
    Picture out;
    out.format = source.format;
    out.sourceBits = source.sourceBits;
    if (source.bgr.empty() || !Allocate(out, width, height))
        return out;
    const Taps columns = MakeTaps(source.width, width, smooth);
    const Taps rows = MakeTaps(source.height, height, smooth);
    // Horizontal pass into 32-bit sums for one source row at a time, then the vertical pass.
    std::vector<std::uint32_t> horizontal(static_cast<std::size_t>(width) * 3 * source.height);
    std::vector<bool> done(source.height, false);
    auto makeRow = [&](int sy) {
        if (done[sy])
            return;
        done[sy] = true;
        const std::uint8_t* in = source.Row(sy);
        std::uint32_t* o = horizontal.data() + static_cast<std::size_t>(sy) * width * 3;
        for (int x = 0; x < width; ++x) {
            std::uint32_t b = 0, g = 0, r = 0;
            const int* w = columns.weights.data() + columns.offset[x];
            const std::uint8_t* p = in + static_cast<std::size_t>(columns.first[x]) * 3;
            for (int k = 0; k < columns.count[x]; ++k, p += 3) {
                b += p[0] * static_cast<std::uint32_t>(w[k]);
                g += p[1] * static_cast<std::uint32_t>(w[k]);
                r += p[2] * static_cast<std::uint32_t>(w[k]);
            }
            o[3 * x] = b;
            o[3 * x + 1] = g;
            o[3 * x + 2] = r;
        }
    };
    for (int y = 0; y < height; ++y) {
        std::uint8_t* o = out.Row(y);
        const int* w = rows.weights.data() + rows.offset[y];
        for (int k = 0; k < rows.count[y]; ++k)
            makeRow(rows.first[y] + k);
        for (int c = 0; c < width * 3; ++c) {
            std::uint64_t sum = 0;
            for (int k = 0; k < rows.count[y]; ++k)
                sum += static_cast<std::uint64_t>(
                           horizontal[static_cast<std::size_t>(rows.first[y] + k) * width * 3 + c])
                    * static_cast<std::uint64_t>(w[k]);
            o[c] = static_cast<std::uint8_t>(std::min<std::uint64_t>(255, (sum + (1ull << 27)) >> 28));
        }
    }
    return out;
}

} // namespace imaging
