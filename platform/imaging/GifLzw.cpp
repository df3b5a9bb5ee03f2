/*
 * Turns a GIF image's LZW codes into palette indices. Read hands out the pending string and then
 * pulls codes through NextCode, which unpacks bits low-first across length-prefixed sub-blocks;
 * Expand adds a table entry and stacks each code's pixels. A clear code resets the table and the
 * code width, and once the stream is marked broken every later Read fails.
 */
#include "platform/imaging/GifLzw.h"

namespace imaging {

GifLzwReader::GifLzwReader(std::span<const std::uint8_t> data, int minimumCodeSize)
    : m_data(data)
    , m_minimumCodeSize(minimumCodeSize)
    , m_clear(1 << minimumCodeSize)
    , m_width(minimumCodeSize + 1)
    , m_next(m_clear + 2)
    , m_broken(minimumCodeSize < 1 || minimumCodeSize > 11)
{
    if (m_broken)
        return;
    // Each root code is a single pixel with no prefix.
    for (int i = 0; i < m_clear; ++i) {
        m_prefix[i] = kNoPrefix;
        m_first[i] = m_last[i] = static_cast<std::uint16_t>(i);
    }
}

bool GifLzwReader::NextCode(int& code)
{
    while (m_bitCount < m_width) {
        if (m_blockLeft == 0) {
            // A zero-length sub-block ends the data.
            if (m_at >= m_data.size() || m_data[m_at] == 0)
                return false; // the data ends before the image does
            m_blockLeft = m_data[m_at++];
        }
        if (m_at >= m_data.size())
            return false;
        // New bytes go above the bits already held, so codes come out least significant bit first.
        m_bits |= static_cast<std::uint32_t>(m_data[m_at++]) << m_bitCount;
        m_bitCount += 8;
        --m_blockLeft;
    }
    code = static_cast<int>(m_bits & ((1u << m_width) - 1));
    m_bits >>= m_width;
    m_bitCount -= m_width;
    return true;
}

// Takes one code: adds the table's next entry and puts the code's string in m_string.
bool GifLzwReader::Expand(int code)
{
    const int end = m_clear + 1;
    const bool known = code < m_clear || (code > end && code < m_next);
    // A code one past the table stands for the previous string and its own first pixel.
    const bool following = code == m_next && m_previous >= 0;
    if (!known && !following)
        return false;
    // No previous code after a clear means no new entry; a full table of 4096 adds none and keeps
    // 12-bit codes.
    if (m_previous >= 0 && m_next < kCodes) {
        m_prefix[m_next] = static_cast<std::uint16_t>(m_previous);
        m_first[m_next] = m_first[m_previous];
        m_last[m_next] = following ? m_first[m_previous] : m_first[code];
        ++m_next;
        // With a minimum code size of 8, reaching entry 512 widens codes from 9 to 10 bits.
        if (m_next == (1 << m_width) && m_width < 12)
            ++m_width;
    }
    // Walking the prefix chain yields pixels last to first; Read pops them from the top.
    for (int c = code; c != kNoPrefix; c = m_prefix[c])
        m_string[m_stringLeft++] = m_last[c];
    m_previous = code;
    return true;
}

bool GifLzwReader::Read(std::span<std::uint16_t> pixels)
{
    std::size_t filled = 0;
    while (filled < pixels.size()) {
        if (m_broken)
            return false;
        while (m_stringLeft > 0 && filled < pixels.size())
            pixels[filled++] = m_string[--m_stringLeft];
        // Stopping here keeps the rest of the string for the next call.
        if (filled == pixels.size())
            break;
        int code = 0;
        if (!NextCode(code) || code == m_clear + 1) {
            m_broken = true;
            continue;
        }
        if (code == m_clear) {
            m_width = m_minimumCodeSize + 1;
            m_next = m_clear + 2;
            m_previous = -1;
        } else if (!Expand(code)) {
            m_broken = true;
        }
    }
    return true;
}

} // namespace imaging
