#pragma once
// Golden bytes: a stored format is checked against bytes kept with the test, either as a fixture
// file (<folder>/tests/fixtures/<name>.bin, named "fixtures/<name>.bin": CTest runs each test in
// its <folder>/tests/ source folder) or as hex text in the test source (Hex("ff 01 0a")).
// A mismatch reports the first differing offset and a hexdump of both sides around it.
//
// TARVIK_UPDATE_GOLDEN=1 in the environment makes CompareGolden write the actual bytes into the
// fixture file instead of comparing (review the diff before committing it).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testkit {

struct BytesResult {
    bool ok = false;
    std::string message; // empty when ok
    explicit operator bool() const { return ok; }
};

// Hex text to bytes: pairs of hex digits; blanks, line breaks, ',' and ':' are ignored, and
// '#' starts a comment to the end of the line. Aborts on a stray character (a broken test).
std::vector<std::uint8_t> Hex(std::string_view text);

// Rows of 16 bytes with their offsets and printable characters.
std::string HexDump(std::span<const std::uint8_t> bytes, std::size_t from = 0, std::size_t count = SIZE_MAX);

BytesResult CompareBytes(std::span<const std::uint8_t> expected, std::span<const std::uint8_t> actual);

// Compares with (or, under TARVIK_UPDATE_GOLDEN=1, rewrites) a fixture file.
BytesResult CompareGolden(const std::filesystem::path& fixture, std::span<const std::uint8_t> actual);

bool UpdatingGolden();

} // namespace testkit

// For GoogleTest users; expands to EXPECT_TRUE, so the test kit itself needs no GoogleTest.
#define EXPECT_BYTES_EQ(expected, actual)                                                 \
    do {                                                                                  \
        ::testkit::BytesResult tarvikResult_ = ::testkit::CompareBytes(expected, actual); \
        EXPECT_TRUE(tarvikResult_.ok) << tarvikResult_.message;                           \
    } while (0)

#define EXPECT_GOLDEN(fixture, actual)                                                    \
    do {                                                                                  \
        ::testkit::BytesResult tarvikResult_ = ::testkit::CompareGolden(fixture, actual); \
        EXPECT_TRUE(tarvikResult_.ok) << tarvikResult_.message;                           \
    } while (0)
