#pragma once

// Reading and writing the little-endian archive layout of the store index and the model files:
// 32-bit words, IEEE single floats and strings with the class library's length prefix (one byte
// below 255; 0xFF + 16-bit length below 0xFFFE; else 0xFF, 0xFFFF, 32-bit length; 0xFF, 0xFFFE
// on reading marks a string of 16-bit characters whose own prefix follows).
//
// The reader never reads past its input: a read that does not fit sets a sticky failure and
// returns zero or empty values, so a caller checks Ok() once after a group of reads.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ZyArchiveReader {
public:
    explicit ZyArchiveReader(std::span<std::uint8_t const> bytes)
        : m_bytes(bytes)
    {
    }

    std::uint8_t ReadByte();
    std::uint16_t ReadWord();
    std::uint32_t ReadDword();
    float ReadFloat();
    std::string ReadString();
    // Raw bytes; an empty span (and failure) when fewer remain.
    std::span<std::uint8_t const> ReadBytes(std::size_t count);

    // True when at least count items of itemSize bytes remain (checked before allocating).
    bool CanRead(std::uint64_t count, std::size_t itemSize) const;

    std::size_t Remaining() const { return m_bytes.size() - m_position; }
    bool AtEnd() const { return m_position == m_bytes.size(); }
    bool Ok() const { return m_ok; }
    void Fail() { m_ok = false; }

private:
    std::uint64_t ReadStringLength(bool& wide);

    std::span<std::uint8_t const> m_bytes;
    std::size_t m_position { 0 };
    bool m_ok { true };
};

class ZyArchiveWriter {
public:
    void WriteByte(std::uint8_t);
    void WriteWord(std::uint16_t);
    void WriteDword(std::uint32_t);
    void WriteFloat(float);
    void WriteString(std::string_view);
    void WriteBytes(std::span<std::uint8_t const>);

    std::vector<std::uint8_t> const& Bytes() const { return m_bytes; }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};
