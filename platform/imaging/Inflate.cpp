#include "platform/imaging/Inflate.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace imaging {
namespace {

// The window: 32 KB of history, the area blocks are inflated into, and room for what one step
// of the hot loop writes past the area: a few literals, the longest match and the bytes a word
// copy writes past a match's end.
constexpr std::size_t kHistory = 32768;
constexpr std::size_t kArea = std::size_t { 1 } << 18;
constexpr std::size_t kMaxMatch = 258;
constexpr std::size_t kCopySlack = 16;
constexpr std::size_t kLiteralsPerTopUp = 3;
constexpr std::size_t kWindowBytes = kHistory + kArea + kLiteralsPerTopUp + kMaxMatch + kCopySlack;

// The input buffer, and the zeros put after the data's last byte so that a refill never tests
// for the end; bits taken from them mean the stream was cut (PastTheEnd).
constexpr std::size_t kInput = std::size_t { 1 } << 16;
constexpr std::size_t kPadding = 32;
constexpr std::size_t kFillAtLeast = 16; // two top-ups' worth

// Decoding tables: a primary table indexed by the next bits, and for codes longer than it a
// subtable per distinct prefix, each of 2^(longest code - primary bits) entries.
constexpr unsigned kLitBits = 11, kDistBits = 8, kPrecodeBits = 7;
constexpr std::size_t kLitCapacity = (std::size_t { 1 } << kLitBits) + 288 * (std::size_t { 1 } << (15 - kLitBits));
constexpr std::size_t kDistCapacity = (std::size_t { 1 } << kDistBits) + 32 * (std::size_t { 1 } << (15 - kDistBits));
constexpr std::size_t kPrecodeCapacity = std::size_t { 1 } << kPrecodeBits;

// A table entry: bits 0-7 the bits the code takes, 8-11 the extra bits that follow it, 12-15
// the kind, 16-31 the value (the byte, a base length or distance, or a subtable's offset).
enum Kind : std::uint32_t { kLiteral = 0,
    kLength = 1,
    kEndOfBlock = 2,
    kSubtable = 3,
    kInvalid = 4 };

constexpr std::uint32_t MakeEntry(Kind kind, std::uint32_t value, std::uint32_t extra = 0, std::uint32_t bits = 0)
{
    return value << 16 | static_cast<std::uint32_t>(kind) << 12 | extra << 8 | bits;
}
constexpr unsigned BitsOf(std::uint32_t entry)
{
    return entry & 0xFF;
}
constexpr unsigned ExtraOf(std::uint32_t entry)
{
    return (entry >> 8) & 0xF;
}
constexpr Kind KindOf(std::uint32_t entry)
{
    return static_cast<Kind>((entry >> 12) & 0xF);
}
constexpr std::uint32_t ValueOf(std::uint32_t entry)
{
    return entry >> 16;
}
constexpr std::uint32_t kInvalidEntry = MakeEntry(kInvalid, 0);

constexpr std::uint16_t kLengthBase[29] = { 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67,
    83, 99, 115, 131, 163, 195, 227, 258 };
constexpr std::uint8_t kLengthExtra[29] = { 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5,
    5, 5, 0 };
constexpr std::uint16_t kDistanceBase[30] = { 1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513,
    769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577 };
constexpr std::uint8_t kDistanceExtra[30] = { 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10,
    11, 11, 12, 12, 13, 13 };
constexpr std::uint8_t kPrecodeOrder[19] = { 16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15 };

std::uint32_t LiteralLengthEntry(unsigned symbol)
{
    if (symbol < 256)
        return MakeEntry(kLiteral, symbol);
    if (symbol == 256)
        return MakeEntry(kEndOfBlock, 0);
    if (symbol < 286)
        return MakeEntry(kLength, kLengthBase[symbol - 257], kLengthExtra[symbol - 257]);
    return kInvalidEntry; // 286 and 287 have fixed codes but mean nothing
}

std::uint32_t DistanceEntry(unsigned symbol)
{
    return symbol < 30 ? MakeEntry(kLength, kDistanceBase[symbol], kDistanceExtra[symbol]) : kInvalidEntry;
}

std::uint32_t PrecodeEntry(unsigned symbol)
{
    return MakeEntry(kLiteral, symbol);
}

unsigned Reversed(unsigned code, unsigned length)
{
    unsigned reversed = 0;
    for (unsigned i = 0; i < length; ++i, code >>= 1)
        reversed = reversed << 1 | (code & 1);
    return reversed;
}

// Fills a decoding table from code lengths (0: the symbol is not used). A set that leaves codes
// unused is taken and those codes decode as invalid; an over-subscribed set is refused.
bool BuildTable(std::span<const std::uint8_t> lengths, std::uint32_t (*entryOf)(unsigned), std::uint32_t* table,
    unsigned primaryBits)
{
    unsigned count[16] {};
    for (const std::uint8_t length : lengths)
        ++count[length];
    count[0] = 0;
    int left = 1;
    unsigned longest = 0;
    for (unsigned length = 1; length < 16; ++length) {
        left = 2 * left - static_cast<int>(count[length]);
        if (left < 0)
            return false;
        if (count[length] != 0)
            longest = length;
    }
    unsigned offset[16] {};
    for (unsigned length = 1; length < 15; ++length)
        offset[length + 1] = offset[length] + count[length];
    std::uint16_t sorted[288];
    for (unsigned symbol = 0; symbol < lengths.size(); ++symbol)
        if (lengths[symbol] != 0)
            sorted[offset[lengths[symbol]]++] = static_cast<std::uint16_t>(symbol);

    const std::uint32_t primarySize = 1u << primaryBits;
    std::fill(table, table + primarySize, kInvalidEntry);
    const unsigned subBits = longest > primaryBits ? longest - primaryBits : 0;
    std::uint32_t nextSubtable = primarySize;
    unsigned code = 0, i = 0;
    for (unsigned length = 1; length <= longest; ++length, code <<= 1) {
        for (unsigned k = 0; k < count[length]; ++k, ++code, ++i) {
            const std::uint32_t entry = entryOf(sorted[i]);
            const unsigned reversed = Reversed(code, length);
            if (length <= primaryBits) {
                for (unsigned at = reversed; at < primarySize; at += 1u << length)
                    table[at] = entry | length;
                continue;
            }
            std::uint32_t& link = table[reversed & (primarySize - 1)];
            if (KindOf(link) != kSubtable) {
                std::fill(table + nextSubtable, table + nextSubtable + (1u << subBits), kInvalidEntry);
                link = MakeEntry(kSubtable, nextSubtable, subBits, primaryBits);
                nextSubtable += 1u << subBits;
            }
            const unsigned rest = length - primaryBits;
            for (unsigned at = reversed >> primaryBits; at < (1u << subBits); at += 1u << rest)
                table[ValueOf(link) + at] = entry | rest;
        }
    }
    return true;
}

// Decodes one code; the caller has made sure the bit buffer holds the longest code.
inline std::uint32_t DecodeSymbol(const std::uint32_t* table, unsigned primaryBits, std::uint64_t& bits, unsigned& count)
{
    std::uint32_t entry = table[bits & ((1u << primaryBits) - 1)];
    if (KindOf(entry) == kSubtable) [[unlikely]] {
        bits >>= primaryBits;
        count -= primaryBits;
        entry = table[ValueOf(entry) + (bits & ((1u << ExtraOf(entry)) - 1))];
    }
    bits >>= BitsOf(entry);
    count -= BitsOf(entry);
    return entry;
}

inline unsigned TakeBits(std::uint64_t& bits, unsigned& count, unsigned wanted)
{
    const auto value = static_cast<unsigned>(bits & ((std::uint64_t { 1 } << wanted) - 1));
    bits >>= wanted;
    count -= wanted;
    return value;
}

inline std::uint64_t LoadLittleEndian64(const std::uint8_t* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// Tops the bit buffer up to at least 56 bits from eight readable bytes. Bits above the count
// are always the stream's next bits, so loading them again changes nothing.
inline void TopUp(std::uint64_t& bits, unsigned& count, const std::uint8_t*& next)
{
    bits |= LoadLittleEndian64(next) << count;
    const unsigned taken = (63 - count) >> 3;
    next += taken;
    count += taken << 3;
}

} // namespace

Inflater::Inflater(ReadFunction read)
    : m_read(std::move(read))
    , m_input(std::make_unique_for_overwrite<std::uint8_t[]>(kInput + kPadding))
    , m_window(std::make_unique_for_overwrite<std::uint8_t[]>(kWindowBytes))
    , m_tables(std::make_unique_for_overwrite<std::uint32_t[]>(kLitCapacity + kDistCapacity + kPrecodeCapacity))
{
    m_next = m_end = m_realEnd = m_input.get();
}

bool Inflater::Ended() const
{
    return m_state == State::Done && m_handed == m_pos;
}

long Inflater::Inflate(std::span<std::uint8_t> out)
{
    std::size_t done = 0;
    while (done < out.size()) {
        if (m_state == State::Failed)
            return -1;
        if (m_handed < m_pos) {
            const std::size_t count = std::min(out.size() - done, m_pos - m_handed);
            std::memcpy(out.data() + done, m_window.get() + m_handed, count);
            m_handed += count;
            done += count;
            continue;
        }
        if (m_state == State::Done)
            break;
        if (m_pos >= kHistory + kArea) {
            // Everything is handed out: keep the last 32 KB as history.
            std::memmove(m_window.get(), m_window.get() + m_pos - kHistory, kHistory);
            m_start = m_start > m_pos - kHistory ? m_start - (m_pos - kHistory) : 0;
            m_pos = m_handed = kHistory;
        }
        if (!Decode()) {
            m_state = State::Failed;
            return -1;
        }
    }
    return static_cast<long>(done);
}

// Inflates until the window's area is full or the stream ends.
bool Inflater::Decode()
{
    while (m_pos < kHistory + kArea) {
        bool going = true;
        switch (m_state) {
        case State::Start:
            going = ReadHeader();
            break;
        case State::BlockHeader:
            going = ReadBlockHeader();
            break;
        case State::Stored:
            going = CopyStored();
            break;
        case State::Huffman:
            going = DecodeHuffman();
            break;
        case State::Done:
            return !PastTheEnd();
        case State::Failed:
            return false;
        }
        if (!going)
            return false;
    }
    return !PastTheEnd();
}

bool Inflater::FillInput()
{
    if (m_inputEnded)
        return false;
    const auto kept = static_cast<std::size_t>(m_end - m_next);
    std::memmove(m_input.get(), m_next, kept);
    std::size_t filled = kept;
    while (filled < kFillAtLeast) {
        const long got = m_read(m_input.get() + filled, kInput - filled);
        if (got < 0)
            return false;
        if (got == 0) {
            m_inputEnded = true;
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    m_next = m_input.get();
    m_realEnd = m_end = m_input.get() + filled;
    if (m_inputEnded) {
        std::memset(m_input.get() + filled, 0, kPadding);
        m_end += kPadding;
    }
    return true;
}

bool Inflater::Refill()
{
    if (m_end - m_next < 8 && (!FillInput() || m_end - m_next < 8))
        return false;
    TopUp(m_bits, m_count, m_next);
    return true;
}

// Bits have been taken from the zeros after the data's end: the stream was cut short.
bool Inflater::PastTheEnd() const
{
    return m_inputEnded && (m_next - m_realEnd) * 8 > static_cast<std::ptrdiff_t>(m_count);
}

bool Inflater::ReadHeader()
{
    if (!Refill())
        return false;
    const unsigned method = TakeBits(m_bits, m_count, 8), flags = TakeBits(m_bits, m_count, 8);
    if ((method & 15) != 8 || (method >> 4) > 7 || (method << 8 | flags) % 31 != 0 || (flags & 0x20) != 0)
        return false; // not deflate, a window past 32 KB, a bad header check, or a preset dictionary
    m_windowSize = std::size_t { 1 } << ((method >> 4) + 8);
    m_state = State::BlockHeader;
    return true;
}

bool Inflater::ReadBlockHeader()
{
    if (!Refill())
        return false;
    m_lastBlock = TakeBits(m_bits, m_count, 1) != 0;
    switch (TakeBits(m_bits, m_count, 2)) {
    case 0: {
        TakeBits(m_bits, m_count, m_count & 7); // stored data starts on a byte
        const unsigned length = TakeBits(m_bits, m_count, 16), complement = TakeBits(m_bits, m_count, 16);
        if ((length ^ 0xFFFF) != complement)
            return false;
        m_storedLeft = length;
        m_state = State::Stored;
        return true;
    }
    case 1: {
        std::uint8_t lengths[288 + 32];
        std::fill(lengths, lengths + 144, 8);
        std::fill(lengths + 144, lengths + 256, 9);
        std::fill(lengths + 256, lengths + 280, 7);
        std::fill(lengths + 280, lengths + 288, 8);
        std::fill(lengths + 288, lengths + 320, 5);
        std::uint32_t* table = m_tables.get();
        BuildTable({ lengths, 288 }, LiteralLengthEntry, table, kLitBits);
        BuildTable({ lengths + 288, 32 }, DistanceEntry, table + kLitCapacity, kDistBits);
        m_state = State::Huffman;
        return true;
    }
    case 2:
        if (!ReadDynamicTables())
            return false;
        m_state = State::Huffman;
        return true;
    default:
        return false;
    }
}

bool Inflater::ReadDynamicTables()
{
    const unsigned literals = TakeBits(m_bits, m_count, 5) + 257, distances = TakeBits(m_bits, m_count, 5) + 1,
                   precodes = TakeBits(m_bits, m_count, 4) + 4;
    if (literals > 286 || distances > 30)
        return false;
    std::uint8_t precodeLengths[19] {};
    for (unsigned i = 0; i < precodes; ++i) {
        if (m_count < 3 && !Refill())
            return false;
        precodeLengths[kPrecodeOrder[i]] = static_cast<std::uint8_t>(TakeBits(m_bits, m_count, 3));
    }
    std::uint32_t* precode = m_tables.get() + kLitCapacity + kDistCapacity;
    if (!BuildTable(precodeLengths, PrecodeEntry, precode, kPrecodeBits))
        return false;

    std::uint8_t lengths[286 + 30];
    const unsigned total = literals + distances;
    for (unsigned n = 0; n < total;) {
        if (m_count < 14 && !Refill()) // a code of at most 7 bits and at most 7 extra bits
            return false;
        const std::uint32_t entry = DecodeSymbol(precode, kPrecodeBits, m_bits, m_count);
        if (KindOf(entry) == kInvalid)
            return false;
        const unsigned symbol = ValueOf(entry);
        if (symbol < 16) {
            lengths[n++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        unsigned repeat = 0;
        std::uint8_t value = 0;
        if (symbol == 16) {
            if (n == 0)
                return false;
            value = lengths[n - 1];
            repeat = 3 + TakeBits(m_bits, m_count, 2);
        } else if (symbol == 17) {
            repeat = 3 + TakeBits(m_bits, m_count, 3);
        } else {
            repeat = 11 + TakeBits(m_bits, m_count, 7);
        }
        if (repeat > total - n)
            return false;
        std::fill(lengths + n, lengths + n + repeat, value);
        n += repeat;
    }
    if (lengths[256] == 0)
        return false; // a block that cannot end
    std::uint32_t* table = m_tables.get();
    return BuildTable({ lengths, literals }, LiteralLengthEntry, table, kLitBits)
        && BuildTable({ lengths + literals, distances }, DistanceEntry, table + kLitCapacity, kDistBits);
}

bool Inflater::CopyStored()
{
    std::uint8_t* const window = m_window.get();
    std::uint8_t* out = window + m_pos;
    std::uint8_t* const limit = window + kHistory + kArea;
    bool going = true;
    while (m_storedLeft > 0 && out < limit) {
        if (m_count >= 8) { // bytes already in the bit buffer come first
            *out++ = static_cast<std::uint8_t>(TakeBits(m_bits, m_count, 8));
            --m_storedLeft;
            continue;
        }
        m_bits = 0; // the count is 0 here; the bits above it are the bytes copied next
        m_count = 0;
        const std::uint8_t* dataEnd = m_inputEnded ? m_realEnd : m_end;
        if (dataEnd <= m_next) {
            if (!FillInput()) {
                going = false;
                break;
            }
            continue;
        }
        const std::size_t count = std::min({ m_storedLeft, static_cast<std::size_t>(limit - out),
            static_cast<std::size_t>(dataEnd - m_next) });
        std::memcpy(out, m_next, count);
        out += count;
        m_next += count;
        m_storedLeft -= count;
    }
    m_pos = static_cast<std::size_t>(out - window);
    if (going && m_storedLeft == 0)
        m_state = m_lastBlock ? State::Done : State::BlockHeader;
    return going;
}

// The hot loop: state in locals, since every byte written could otherwise alias the members.
bool Inflater::DecodeHuffman()
{
    const std::uint32_t* const literalTable = m_tables.get();
    const std::uint32_t* const distanceTable = literalTable + kLitCapacity;
    std::uint8_t* const window = m_window.get();
    const std::uint8_t* const start = window + m_start;
    std::uint8_t* const limit = window + kHistory + kArea;
    const std::size_t windowSize = m_windowSize;
    std::uint8_t* out = window + m_pos;
    std::uint64_t bits = m_bits;
    unsigned count = m_count;
    const std::uint8_t* next = m_next;
    const std::uint8_t* end = m_end;
    bool going = true;

    while (out < limit) {
        if (end - next < static_cast<std::ptrdiff_t>(kFillAtLeast)) {
            m_bits = bits;
            m_count = count;
            m_next = next;
            if (!FillInput() || m_end - m_next < static_cast<std::ptrdiff_t>(kFillAtLeast)) {
                going = false;
                break;
            }
            next = m_next;
            end = m_end;
        }
        // A top-up gives at least 56 bits: three literal codes of at most 15 bits each, or a
        // length code (15 bits), its extra bits (5), a distance code (15) and its extra bits (13).
        TopUp(bits, count, next);
        std::uint32_t entry = DecodeSymbol(literalTable, kLitBits, bits, count);
        if (KindOf(entry) == kLiteral) {
            *out++ = static_cast<std::uint8_t>(ValueOf(entry));
            entry = DecodeSymbol(literalTable, kLitBits, bits, count);
            if (KindOf(entry) == kLiteral) {
                *out++ = static_cast<std::uint8_t>(ValueOf(entry));
                entry = DecodeSymbol(literalTable, kLitBits, bits, count);
                if (KindOf(entry) == kLiteral) {
                    *out++ = static_cast<std::uint8_t>(ValueOf(entry));
                    continue;
                }
            }
            if (count < 5 + 15 + 13)
                TopUp(bits, count, next);
        }
        if (KindOf(entry) != kLength) {
            if (KindOf(entry) == kEndOfBlock)
                m_state = m_lastBlock ? State::Done : State::BlockHeader;
            else
                going = false;
            break;
        }
        const std::size_t length = ValueOf(entry) + TakeBits(bits, count, ExtraOf(entry));
        entry = DecodeSymbol(distanceTable, kDistBits, bits, count);
        if (KindOf(entry) != kLength) {
            going = false;
            break;
        }
        const std::size_t distance = ValueOf(entry) + TakeBits(bits, count, ExtraOf(entry));
        if (distance > static_cast<std::size_t>(out - start) || distance > windowSize) {
            going = false;
            break;
        }
        std::uint8_t* const to = out + length;
        const std::uint8_t* from = out - distance;
        // Copies a word or two at a time, writing up to 15 bytes past the match: the window has
        // room for them.
        if (distance >= 16) {
            do {
                std::memcpy(out, from, 16);
                out += 16;
                from += 16;
            } while (out < to);
        } else if (distance >= 8) {
            do {
                std::memcpy(out, from, 8);
                out += 8;
                from += 8;
            } while (out < to);
        } else if (distance == 1) {
            std::memset(out, out[-1], length);
        } else {
            // A short repeat: one word of the pattern, stored at steps of whole repeats.
            std::uint8_t pattern[8];
            for (std::size_t i = 0; i < 8; ++i)
                pattern[i] = from[i % distance];
            const std::size_t step = 8 - 8 % distance;
            do {
                std::memcpy(out, pattern, 8);
                out += step;
            } while (out < to);
        }
        out = to;
    }
    m_bits = bits;
    m_count = count;
    m_next = next;
    m_pos = static_cast<std::size_t>(out - window);
    return going;
}

} // namespace imaging
