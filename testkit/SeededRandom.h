#pragma once
// A random source that gives the same numbers for the same seed on every machine (splitmix64;
// no standard distribution, whose results differ between libraries).

#include <cstdint>
#include <vector>

namespace testkit {

class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed)
        : m_state(seed)
    {
    }

    std::uint64_t Next64()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint32_t Next() { return static_cast<std::uint32_t>(Next64() >> 32); }
    // A whole number in [low, high] (both included); low when high < low.
    std::int64_t Uniform(std::int64_t low, std::int64_t high)
    {
        if (high <= low)
            return low;
        std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
        if (span == 0)
            return static_cast<std::int64_t>(Next64());
        return low + static_cast<std::int64_t>(Next64() % span);
    }
    // A number in [0, 1).
    double Unit() { return static_cast<double>(Next64() >> 11) * (1.0 / 9007199254740992.0); }
    bool Chance(double probability) { return Unit() < probability; }
    std::vector<std::uint8_t> Bytes(std::size_t count)
    {
        std::vector<std::uint8_t> out(count);
        for (auto& b : out)
            b = static_cast<std::uint8_t>(Next() >> 24);
        return out;
    }

private:
    std::uint64_t m_state;
};

} // namespace testkit
