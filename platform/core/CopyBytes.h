#pragma once
// Copies a few bytes without a library call: short texts of varying length are the archive's
// most common values, and a call per text costs more than the copy.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tarvik::detail {

inline void CopyBytes(void* to, const void* from, std::size_t n)
{
    auto* d = static_cast<unsigned char*>(to);
    auto* s = static_cast<const unsigned char*>(from);
    if (n > 16) {
        std::memcpy(d, s, n);
    } else if (n >= 8) {
        // Two overlapping 8-byte moves cover 8 to 16 bytes.
        std::uint64_t a;
        std::uint64_t b;
        std::memcpy(&a, s, 8);
        std::memcpy(&b, s + n - 8, 8);
        std::memcpy(d, &a, 8);
        std::memcpy(d + n - 8, &b, 8);
    } else if (n >= 4) {
        std::uint32_t a;
        std::uint32_t b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + n - 4, 4);
        std::memcpy(d, &a, 4);
        std::memcpy(d + n - 4, &b, 4);
    } else if (n > 0) {
        d[0] = s[0];
        d[n / 2] = s[n / 2];
        d[n - 1] = s[n - 1];
    }
}

} // namespace tarvik::detail
