#pragma once
// A millisecond clock that moves only when a test says so. Hand it to code that takes a time
// source: `std::function<uint32_t()> source = clock;` or clock.Source().

#include <cstdint>
#include <functional>

namespace testkit {

class FakeClock {
public:
    explicit FakeClock(std::uint32_t startMs = 0)
        : m_now(startMs)
    {
    }

    std::uint32_t Now() const { return m_now; }
    // Wraps at 2^32 like the system's millisecond counter.
    void Advance(std::uint32_t ms) { m_now += ms; }
    void Set(std::uint32_t ms) { m_now = ms; }

    // A source that reads this clock; the clock must outlive it.
    std::function<std::uint32_t()> Source() const
    {
        return [this] { return m_now; };
    }
    operator std::function<std::uint32_t()>() const { return Source(); } // NOLINT: meant to convert

private:
    std::uint32_t m_now;
};

} // namespace testkit
