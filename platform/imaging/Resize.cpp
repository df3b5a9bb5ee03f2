// Resizing: each output pixel averages the source area it covers when shrinking (so thumbnails
// of photos do not shimmer), bilinear when enlarging, or the nearest source pixel. Rows go
// through the streaming resizer, which readers also feed directly while decoding.

#include "platform/imaging/RowResizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace imaging {
namespace {

// Builds, for each of `target` output positions, the run of source positions it reads and their
// weights. The runs are stored end to end in `weights`, with `offset` marking where each starts.
// Each run is scaled to sum to exactly 16384, and the last weight takes whatever rounding left.
// Example, 5 sources to 2 targets, smooth: output 0 covers 0 to 2.5, so weights 1, 1 and 0.5 of
// 2.5 become 6554, 6554 and 16384 - 13108 = 3276.
RowResizer::Taps MakeTaps(int source, int target, bool smooth)
{
    RowResizer::Taps taps;
    taps.first.resize(target);
    taps.count.resize(target);
    taps.offset.resize(target);
    const double scale = static_cast<double>(source) / target;
    std::vector<double> w;
    for (int i = 0; i < target; ++i) {
        taps.offset[i] = static_cast<int>(taps.weights.size());
        w.clear();
        int first = 0;
        if (!smooth) {
            // Nearest takes the source pixel under the output pixel's centre. For 3 sources to 2
            // targets, output 1 maps to 1.5 * 1.5 = 2.25, so source 2.
            first = std::min(source - 1, static_cast<int>((i + 0.5) * scale));
            w = { 1.0 };
        } else if (scale >= 1.0) {
            // Shrinking weighs each source pixel by how much it overlaps the output pixel's span,
            // with partial pixels at both ends.
            const double lo = i * scale, hi = (i + 1) * scale;
            first = static_cast<int>(lo);
            const int last = std::min(source - 1, static_cast<int>(std::ceil(hi)) - 1);
            for (int s = first; s <= last; ++s)
                w.push_back(std::min<double>(hi, s + 1) - std::max<double>(lo, s));
        } else {
            // Enlarging finds the output centre in source coordinates, shifted half a pixel so
            // centres line up. For 2 sources to 4 targets, output 1 has centre 0.25, giving
            // weights 0.75 and 0.25 on sources 0 and 1.
            const double centre = (i + 0.5) * scale - 0.5;
            const int left = static_cast<int>(std::floor(centre));
            const double frac = centre - left;
            first = std::clamp(left, 0, source - 1);
            const int second = std::clamp(left + 1, 0, source - 1);
            // At an edge both neighbours clamp to the same pixel, so it takes the full weight. For
            // example, output 0 above has centre -0.25.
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

bool RowResizer::Start(int sourceWidth, int sourceHeight, int width, int height, bool smooth, Picture& out)
{
    m_out = &out;
    m_sourceWidth = sourceWidth;
    m_width = width;
    m_height = height;
    // Rows are copied, and no taps are built, only when both dimensions match.
    m_copy = sourceWidth == width && sourceHeight == height;
    m_nextIn = m_nextOut = m_windowFirst = 0;
    m_window.clear();
    if (!Allocate(out, width, height))
        return false;
    if (m_copy)
        return true;
    // A failed allocation while building taps reports false, just like a failed picture
    // allocation.
    try {
        m_columns = MakeTaps(sourceWidth, width, smooth);
        m_rows = MakeTaps(sourceHeight, height, smooth);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Each row is first summed horizontally into 32-bit values; at most 255 * 16384 per channel, this
// stays well in range. `m_nextIn` counts the rows as they arrive in order.
void RowResizer::Put(const std::uint8_t* row)
{
    if (Done())
        return;
    const int sy = m_nextIn++;
    if (m_copy) {
        std::memcpy(m_out->Row(sy), row, static_cast<std::size_t>(m_width) * 3);
        m_nextOut = m_nextIn;
        return;
    }
    // Rows before the first one the next output row reads are never needed.
    if (sy < m_rows.first[m_nextOut])
        return;
    // Rows enter the window consecutively, so its first row number is set only when the window is
    // empty.
    if (m_window.empty())
        m_windowFirst = sy;
    std::vector<std::uint32_t> sums;
    // Buffers that EmitReadyRows released are reused, so no row needs a fresh allocation.
    if (!m_spare.empty()) {
        sums = std::move(m_spare.back());
        m_spare.pop_back();
    }
    sums.resize(static_cast<std::size_t>(m_width) * 3);
    for (int x = 0; x < m_width; ++x) {
        std::uint32_t b = 0, g = 0, r = 0;
        const int* w = m_columns.weights.data() + m_columns.offset[x];
        const std::uint8_t* p = row + static_cast<std::size_t>(m_columns.first[x]) * 3;
        for (int k = 0; k < m_columns.count[x]; ++k, p += 3) {
            b += p[0] * static_cast<std::uint32_t>(w[k]);
            g += p[1] * static_cast<std::uint32_t>(w[k]);
            r += p[2] * static_cast<std::uint32_t>(w[k]);
        }
        sums[3 * x] = b;
        sums[3 * x + 1] = g;
        sums[3 * x + 2] = r;
    }
    m_window.push_back(std::move(sums));
    EmitReadyRows();
}

// An output row is written once the last source row it reads has arrived. Horizontal and vertical
// weights each sum to 16384, so every product carries 28 fraction bits. Adding 1 << 27 before the
// shift rounds to nearest, and 64 bits hold 255 * 2^28.
void RowResizer::EmitReadyRows()
{
    const int lastIn = m_nextIn - 1;
    while (!Done() && m_rows.first[m_nextOut] + m_rows.count[m_nextOut] - 1 <= lastIn) {
        const int y = m_nextOut++;
        std::uint8_t* o = m_out->Row(y);
        const int* w = m_rows.weights.data() + m_rows.offset[y];
        const int first = m_rows.first[y] - m_windowFirst;
        for (int c = 0; c < m_width * 3; ++c) {
            std::uint64_t sum = 0;
            for (int k = 0; k < m_rows.count[y]; ++k)
                sum += static_cast<std::uint64_t>(m_window[first + k][c]) * static_cast<std::uint64_t>(w[k]);
            o[c] = static_cast<std::uint8_t>(std::min<std::uint64_t>(255, (sum + (1ull << 27)) >> 28));
        }
    }
    // Drop the rows no later output row reads.
    const int keepFrom = Done() ? m_nextIn : m_rows.first[m_nextOut];
    while (!m_window.empty() && m_windowFirst < keepFrom) {
        m_spare.push_back(std::move(m_window.front()));
        m_window.pop_front();
        ++m_windowFirst;
    }
}

// An empty source or a failed Start gives an empty picture. Rows stop being fed once every output
// row is written.
Picture Resize(const Picture& source, int width, int height, bool smooth)
{
    Picture out;
    RowResizer resizer;
    if (source.bgr.empty() || !resizer.Start(source.width, source.height, width, height, smooth, out))
        return Picture {};
    for (int y = 0; y < source.height && !resizer.Done(); ++y)
        resizer.Put(source.Row(y));
    out.format = source.format;
    out.sourceBits = source.sourceBits;
    out.sourceWidth = source.sourceWidth;
    out.sourceHeight = source.sourceHeight;
    return out;
}

} // namespace imaging
