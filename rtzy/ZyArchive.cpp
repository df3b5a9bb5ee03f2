/*
 * Implements the byte-level reader and writer of the archive layout. Every typed read goes through
 * ReadBytes, which checks what remains and clears m_ok on a short read, so later reads return zero
 * or empty without moving the position. ReadString first reads its length prefix through
 * ReadStringLength, then checks the size with CanRead before copying, and turns 16-bit text into
 * UTF-8. The writer appends little-endian bytes to a growing vector and writes strings only in the
 * 8-bit form.
 */
#include "rtzy/ZyArchive.h"

#include <bit>
#include <cstring>

// Once m_ok is false, every read returns empty here and m_position stays where the failing read
// began.
std::span<std::uint8_t const> ZyArchiveReader::ReadBytes(std::size_t count)
{
    if (!m_ok || count > Remaining()) {
        m_ok = false;
        return {};
    }
    auto bytes = m_bytes.subspan(m_position, count);
    m_position += count;
    return bytes;
}

bool ZyArchiveReader::CanRead(std::uint64_t count, std::size_t itemSize) const
{
    // Divides instead of multiplying, so a huge count from the input cannot overflow; with 10
    // bytes left and itemSize 2, a count of 5 passes and 6 fails.
    return m_ok && count <= Remaining() / itemSize;
}

std::uint8_t ZyArchiveReader::ReadByte()
{
    auto bytes = ReadBytes(1);
    return bytes.empty() ? 0 : bytes[0];
}

std::uint16_t ZyArchiveReader::ReadWord()
{
    auto bytes = ReadBytes(2);
    // Low byte first: the bytes 0x34, 0x12 give 0x1234.
    return bytes.empty() ? 0 : std::uint16_t(bytes[0] | bytes[1] << 8);
}

std::uint32_t ZyArchiveReader::ReadDword()
{
    auto bytes = ReadBytes(4);
    if (bytes.empty())
        return 0;
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16
        | std::uint32_t(bytes[3]) << 24;
}

float ZyArchiveReader::ReadFloat()
{
    // The four bytes are taken as the float's bit pattern with no numeric conversion; a short read
    // gives 0.0f.
    return std::bit_cast<float>(ReadDword());
}

std::uint64_t ZyArchiveReader::ReadStringLength(bool& wide)
{
    // Byte 0x10 gives 16; 0xFF then word 0x0100 gives 256; 0xFF, 0xFFFF then a dword gives a
    // 32-bit length; 0xFF, 0xFFFE sets wide and loops to read the real prefix.
    wide = false;
    // One marker at most: a second 0xFFFE is not a length.
    for (int prefix = 0; prefix < 2; ++prefix) {
        std::uint8_t const shortLength = ReadByte();
        if (shortLength < 0xFF)
            return shortLength;
        std::uint16_t const wordLength = ReadWord();
        if (wordLength == 0xFFFE && !wide) {
            wide = true;
            continue;
        }
        // A second 0xFFFE leaves the loop and reaches the failure below.
        if (wordLength == 0xFFFE)
            break;
        if (wordLength < 0xFFFF)
            return wordLength;
        return ReadDword();
    }
    m_ok = false;
    return 0;
}

namespace {

// Uses 1 to 4 bytes by range; U+00E9 becomes 0xC3 (0xC0 | 3), 0xA9 (0x80 | 0x29).
void AppendUtf8(std::string& text, std::uint32_t codePoint)
{
    if (codePoint < 0x80) {
        text += char(codePoint);
    } else if (codePoint < 0x800) {
        text += char(0xC0 | codePoint >> 6);
        text += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += char(0xE0 | codePoint >> 12);
        text += char(0x80 | (codePoint >> 6 & 0x3F));
        text += char(0x80 | (codePoint & 0x3F));
    } else {
        text += char(0xF0 | codePoint >> 18);
        text += char(0x80 | (codePoint >> 12 & 0x3F));
        text += char(0x80 | (codePoint >> 6 & 0x3F));
        text += char(0x80 | (codePoint & 0x3F));
    }
}

}

std::string ZyArchiveReader::ReadString()
{
    bool wide = false;
    std::uint64_t const length = ReadStringLength(wide);
    // The length counts characters, so a wide string needs twice the bytes; checking first means
    // an oversized prefix fails before anything is read or allocated.
    if (!CanRead(length, wide ? 2 : 1)) {
        m_ok = false;
        return {};
    }
    auto bytes = ReadBytes(std::size_t(length) * (wide ? 2 : 1));
    if (!wide)
        return std::string(reinterpret_cast<char const*>(bytes.data()), bytes.size());

    // 16-bit characters become the UTF-8 text that strings hold; a lone surrogate becomes U+FFFD.
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        std::uint32_t unit = bytes[i] | bytes[i + 1] << 8;
        // i + 3 < size makes sure a whole second unit follows before it is read.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            std::uint32_t const low = bytes[i + 2] | bytes[i + 3] << 8;
            if (low >= 0xDC00 && low < 0xE000) {
                // D83D, DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // Catches a high surrogate without a valid low one as well as a stray low surrogate.
        if (unit >= 0xD800 && unit < 0xE000)
            unit = 0xFFFD;
        AppendUtf8(text, unit);
    }
    return text;
}

void ZyArchiveWriter::WriteByte(std::uint8_t value)
{
    m_bytes.push_back(value);
}

void ZyArchiveWriter::WriteWord(std::uint16_t value)
{
    m_bytes.push_back(std::uint8_t(value));
    m_bytes.push_back(std::uint8_t(value >> 8));
}

void ZyArchiveWriter::WriteDword(std::uint32_t value)
{
    // Lowest byte first, matching ReadDword.
    for (int i = 0; i < 4; ++i)
        m_bytes.push_back(std::uint8_t(value >> (8 * i)));
}

void ZyArchiveWriter::WriteFloat(float value)
{
    WriteDword(std::bit_cast<std::uint32_t>(value));
}

void ZyArchiveWriter::WriteString(std::string_view text)
{
    // The 16-bit band stops below 0xFFFE because a word of 0xFFFE or 0xFFFF is read back as a
    // marker, so those lengths take the 32-bit form.
    if (text.size() < 0xFF) {
        WriteByte(std::uint8_t(text.size()));
    } else if (text.size() < 0xFFFE) {
        WriteByte(0xFF);
        WriteWord(std::uint16_t(text.size()));
    } else {
        WriteByte(0xFF);
        WriteWord(0xFFFF);
        WriteDword(std::uint32_t(text.size()));
    }
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
}

void ZyArchiveWriter::WriteBytes(std::span<std::uint8_t const> bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}
