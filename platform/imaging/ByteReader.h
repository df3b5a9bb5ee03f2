/*
 * Reads little-endian values from a span. Fail moves the cursor to the end, so every read after a
 * failure also fails and answers zero, and a caller can make a run of reads and test Overrun once.
 * Nothing clears the overrun flag.
 */
#pragma once
// A cursor over bytes that never reads past the end: a read beyond it fails and leaves the
// reader marked as overrun.

#include <cstddef>
#include <cstdint>
#include <span>

namespace imaging {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data)
        : m_data(data)
    {
    }

    std::size_t Position() const { return m_at; }
    std::size_t Remaining() const { return m_data.size() - m_at; }
    bool Overrun() const { return m_overrun; }

    bool Skip(std::size_t count)
    {
        if (count > Remaining())
            return Fail();
        m_at += count;
        return true;
    }
    bool Seek(std::size_t position)
    {
        // A position equal to the size is allowed and leaves nothing to read.
        if (position > m_data.size())
            return Fail();
        m_at = position;
        return true;
    }
    std::uint8_t U8()
    {
        if (Remaining() < 1) {
            Fail();
            return 0;
        }
        return m_data[m_at++];
    }
    std::uint16_t U16()
    {
        const std::uint16_t lo = U8();
        // The low byte is read first because the two reads are separate statements; bytes 0x34
        // 0x12 give 0x1234. If the first read fails, the second fails too and the result is 0.
        return static_cast<std::uint16_t>(lo | (U8() << 8));
    }
    std::span<const std::uint8_t> Take(std::size_t count)
    {
        if (count > Remaining()) {
            Fail();
            return {};
        }
        auto part = m_data.subspan(m_at, count);
        m_at += count;
        return part;
    }

private:
    bool Fail()
    {
        m_overrun = true;
        // With the cursor at the end, Remaining is zero, so each later Skip, U8 or Take fails as
        // well.
        m_at = m_data.size();
        return false;
    }

    std::span<const std::uint8_t> m_data;
    std::size_t m_at { 0 };
    bool m_overrun { false };
};

} // namespace imaging
