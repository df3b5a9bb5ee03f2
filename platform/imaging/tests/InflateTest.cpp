// The kit's inflater against zlib: every kind of block zlib writes, read in every size of piece,
// handed out in every size of piece; cut and damaged streams; hand-made hostile streams.
#include "platform/imaging/Inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Compress(const Bytes& data, int level, int strategy, int windowBits)
{
    z_stream z {};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, windowBits, 8, strategy), Z_OK);
    Bytes out(deflateBound(&z, static_cast<uLong>(data.size())) + 16);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// What zlib makes of a stream without testing its Adler-32 (the kit does not test it either):
// the bytes and whether the stream ended properly.
struct ZlibResult {
    Bytes bytes;
    bool ended { false };
};

ZlibResult ZlibInflate(const Bytes& stream)
{
    ZlibResult result;
    z_stream z {};
    if (inflateInit(&z) != Z_OK)
        return result;
    inflateValidate(&z, 0);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    std::uint8_t buffer[4096];
    for (;;) {
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        const int status = inflate(&z, Z_NO_FLUSH);
        result.bytes.insert(result.bytes.end(), buffer, buffer + (sizeof buffer - z.avail_out));
        if (status == Z_STREAM_END)
            result.ended = true;
        if (status != Z_OK)
            break;
    }
    inflateEnd(&z);
    return result;
}

struct OwnResult {
    Bytes bytes;
    bool failed { false };
    bool ended { false };
};

// Inflates `stream` handed over `readPiece` bytes at a time, taking `outPiece` bytes per call.
OwnResult OwnInflate(const Bytes& stream, std::size_t readPiece, std::size_t outPiece)
{
    std::size_t at = 0;
    imaging::Inflater inflater([&](std::uint8_t* buffer, std::size_t capacity) {
        const std::size_t count = std::min({ capacity, readPiece, stream.size() - at });
        std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(at), count, buffer);
        at += count;
        return static_cast<long>(count);
    });
    OwnResult result;
    Bytes piece(outPiece);
    for (;;) {
        const long got = inflater.Inflate(piece);
        if (got < 0) {
            result.failed = true;
            break;
        }
        result.bytes.insert(result.bytes.end(), piece.begin(), piece.begin() + got);
        if (static_cast<std::size_t>(got) < outPiece)
            break;
    }
    result.ended = inflater.Ended();
    return result;
}

Bytes Noise(std::size_t size, std::uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

// Rows like a filtered picture's: runs, short repeats of 2 to 7 bytes, gradients and noise.
Bytes PictureLike(std::size_t size, std::uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes bytes;
    while (bytes.size() < size) {
        const unsigned kind = random() % 4, length = 1 + random() % 600;
        if (kind == 0) {
            bytes.insert(bytes.end(), length, static_cast<std::uint8_t>(random()));
        } else if (kind == 1) {
            const unsigned period = 2 + random() % 6;
            Bytes pattern(period);
            for (auto& byte : pattern)
                byte = static_cast<std::uint8_t>(random());
            for (unsigned i = 0; i < length; ++i)
                bytes.push_back(pattern[i % period]);
        } else if (kind == 2) {
            for (unsigned i = 0; i < length; ++i)
                bytes.push_back(static_cast<std::uint8_t>(i / 3));
        } else {
            for (unsigned i = 0; i < length; ++i)
                bytes.push_back(static_cast<std::uint8_t>(random() % 9));
        }
    }
    bytes.resize(size);
    return bytes;
}

struct Setting {
    const char* name;
    int level, strategy, windowBits;
};

constexpr Setting kSettings[] = {
    { "stored", 0, Z_DEFAULT_STRATEGY, 15 },
    { "fast", 1, Z_DEFAULT_STRATEGY, 15 },
    { "default", 6, Z_DEFAULT_STRATEGY, 15 },
    { "best", 9, Z_DEFAULT_STRATEGY, 15 },
    { "filtered", 6, Z_FILTERED, 15 },
    { "huffman only", 6, Z_HUFFMAN_ONLY, 15 },
    { "runs", 6, Z_RLE, 15 },
    { "fixed codes", 6, Z_FIXED, 15 },
    { "small window", 9, Z_DEFAULT_STRATEGY, 9 },
};

TEST(Inflater, InflatesWhatZlibWritesInAnyPieces)
{
    const std::vector<std::pair<std::string, Bytes>> inputs = {
        { "empty", {} },
        { "one byte", { 42 } },
        { "noise", Noise(70000, 1) },
        { "picture rows", PictureLike(900000, 2) }, // past the window's area: it slides
        { "one run", Bytes(600000, 7) },
        { "text", [] {
             std::string text;
             for (int i = 0; i < 3000; ++i)
                 text += "the porter walks the corridor " + std::to_string(i * 7919 % 1000) + "\n";
             return Bytes(text.begin(), text.end());
         }() },
    };
    const std::pair<std::size_t, std::size_t> pieces[] = { { 65536, 1 << 20 }, { 1, 4096 }, { 7, 1 }, { 4093, 333 } };
    for (const auto& [inputName, input] : inputs)
        for (const Setting& setting : kSettings) {
            const Bytes stream = Compress(input, setting.level, setting.strategy, setting.windowBits);
            for (const auto& [readPiece, outPiece] : pieces) {
                if (input.size() > 100000 && (readPiece < 16 || outPiece < 16))
                    continue; // byte-sized pieces of the large inputs add time, not cases
                SCOPED_TRACE(inputName + ", " + setting.name + ", read " + std::to_string(readPiece) + ", out "
                    + std::to_string(outPiece));
                const OwnResult own = OwnInflate(stream, readPiece, outPiece);
                EXPECT_FALSE(own.failed);
                EXPECT_TRUE(own.ended);
                EXPECT_TRUE(own.bytes == input);
            }
        }
}

TEST(Inflater, EveryCutOfTheDeflateDataFails)
{
    for (const Setting& setting : { kSettings[0], kSettings[2], kSettings[5], kSettings[7] }) { // each kind of block
        const Bytes input = PictureLike(1500, 3);
        const Bytes stream = Compress(input, setting.level, setting.strategy, setting.windowBits);
        for (std::size_t cut = 0; cut + 4 < stream.size(); ++cut) { // the last 4 bytes are the unchecked Adler-32
            const OwnResult own = OwnInflate(Bytes(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut)),
                65536, 1 << 16);
            EXPECT_TRUE(own.failed) << setting.name << ", cut at " << cut << " of " << stream.size();
            EXPECT_FALSE(own.ended);
        }
    }
}

// Damaged streams: whatever zlib inflates whole, the kit inflates the same; where zlib stops,
// the kit has given out the same bytes so far; nothing reads or writes out of bounds (the
// sanitizer build runs this too).
TEST(Inflater, DamagedStreamsAgreeWithZlib)
{
    std::mt19937 random(4);
    const Bytes sources[] = { PictureLike(20000, 5), Noise(3000, 6) };
    int zlibWhole = 0, kitFailed = 0;
    for (const Bytes& input : sources)
        for (const Setting& setting : kSettings) {
            const Bytes stream = Compress(input, setting.level, setting.strategy, setting.windowBits);
            for (int round = 0; round < 150; ++round) {
                Bytes damaged = stream;
                const int flips = 1 + static_cast<int>(random() % 3);
                for (int i = 0; i < flips; ++i) {
                    // Mostly near the start, where the block headers and code tables are.
                    const std::size_t limit = random() % 2 ? std::min<std::size_t>(damaged.size(), 200) : damaged.size();
                    damaged[random() % limit] ^= static_cast<std::uint8_t>(1u << (random() % 8));
                }
                const ZlibResult zlib = ZlibInflate(damaged);
                const OwnResult own = OwnInflate(damaged, 65536, 1 << 16);
                const std::size_t common = std::min(zlib.bytes.size(), own.bytes.size());
                ASSERT_TRUE(std::equal(zlib.bytes.begin(), zlib.bytes.begin() + static_cast<std::ptrdiff_t>(common),
                    own.bytes.begin()))
                    << setting.name << ", round " << round;
                if (zlib.ended) {
                    ++zlibWhole;
                    EXPECT_FALSE(own.failed) << setting.name << ", round " << round;
                    EXPECT_TRUE(own.bytes == zlib.bytes) << setting.name << ", round " << round;
                }
                kitFailed += own.failed ? 1 : 0;
            }
        }
    EXPECT_GT(kitFailed, 0); // the damage did reach the decoder
    EXPECT_GT(zlibWhole, 0); // and some of it was harmless
}

TEST(Inflater, RefusesHostileStreams)
{
    // Each a zlib header and deflate bits written by hand.
    const struct {
        const char* name;
        Bytes stream;
    } cases[] = {
        { "not deflate", { 0x79, 0x9C, 0x01, 0x00, 0x00, 0xFF, 0xFF } },
        { "header check wrong", { 0x78, 0x9D, 0x01, 0x00, 0x00, 0xFF, 0xFF } },
        { "preset dictionary", { 0x78, 0xBB, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xFF } },
        { "window past 32 KB", { 0x88, 0x98, 0x01, 0x00, 0x00, 0xFF, 0xFF } },
        { "block type 3", { 0x78, 0x9C, 0x07, 0x00 } },
        { "stored length without its complement", { 0x78, 0x9C, 0x01, 0x05, 0x00, 0xFA, 0xFE, 1, 2, 3, 4, 5 } },
        { "stored block cut", { 0x78, 0x9C, 0x01, 0x05, 0x00, 0xFA, 0xFF, 1, 2, 3 } },
        // Fixed codes: a length code straight away, reaching back before the start.
        { "distance before the start", { 0x78, 0x9C, 0x03, 0x02, 0x00 } },
        // Dynamic block headers: HLIT 287 and 288; a repeat code with nothing to repeat.
        { "too many literal codes", { 0x78, 0x9C, 0xF5, 0x1F, 0x00, 0x00 } },
        { "repeat before any length", { 0x78, 0x9C, 0x05, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 } },
        { "only a header", { 0x78, 0x9C } },
        { "nothing", {} },
    };
    for (const auto& hostile : cases) {
        const OwnResult own = OwnInflate(hostile.stream, 65536, 4096);
        EXPECT_TRUE(own.failed) << hostile.name;
        EXPECT_FALSE(own.ended) << hostile.name;
        EXPECT_FALSE(ZlibInflate(hostile.stream).ended) << hostile.name;
    }
}

TEST(Inflater, AReadErrorFailsAndStaysFailed)
{
    const Bytes stream = Compress(PictureLike(200000, 7), 6, Z_DEFAULT_STRATEGY, 15);
    std::size_t at = 0;
    imaging::Inflater inflater([&](std::uint8_t* buffer, std::size_t capacity) -> long {
        if (at >= stream.size() / 2)
            return -1;
        const std::size_t count = std::min<std::size_t>(capacity, 1000);
        std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(at), count, buffer);
        at += count;
        return static_cast<long>(count);
    });
    Bytes out(200000);
    EXPECT_EQ(inflater.Inflate(out), -1);
    EXPECT_EQ(inflater.Inflate(out), -1);
    EXPECT_FALSE(inflater.Ended());
}

} // namespace
