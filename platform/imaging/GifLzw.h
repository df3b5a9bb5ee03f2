#pragma once
// The kit's own reader of a GIF image's LZW codes, for streams giflib refuses although they are
// well formed (a minimum code size of 11, whose codes are 12 bits wide from the first). It is
// strict: a code not in the table, or the end code or the end of the data before the last pixel
// is wanted, fails it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace imaging {

class GifLzwReader {
public:
    // `data` starts at the first sub-block, right after the minimum code size.
    GifLzwReader(std::span<const std::uint8_t> data, int minimumCodeSize);

    // Fills `pixels` with the next indices; false when the stream is broken.
    bool Read(std::span<std::uint16_t> pixels);

private:
    bool NextCode(int& code);
    bool Expand(int code);

    static constexpr int kCodes = 4096; // 12 bits at most
    static constexpr std::uint16_t kNoPrefix = 0xFFFF;

    std::span<const std::uint8_t> m_data;
    std::size_t m_at { 0 };
    std::size_t m_blockLeft { 0 };
    std::uint32_t m_bits { 0 };
    int m_bitCount { 0 };
    int m_minimumCodeSize;
    int m_clear;
    int m_width;
    int m_next;
    int m_previous { -1 };
    bool m_broken;
    // Each code's string: the code before its last pixel, its first and its last pixel.
    std::array<std::uint16_t, kCodes> m_prefix {};
    std::array<std::uint16_t, kCodes> m_first {};
    std::array<std::uint16_t, kCodes> m_last {};
    // The current string, last pixel first; what a line could not take waits here.
    std::array<std::uint16_t, kCodes> m_string {};
    int m_stringLeft { 0 };
};

} // namespace imaging
