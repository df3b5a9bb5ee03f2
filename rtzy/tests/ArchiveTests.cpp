/*
 * Tests the archive reader and writer. They check the length prefix written for strings at each
 * size boundary and the 16-bit-character string form. They also check that malformed lengths fail
 * and that the failure stays for later reads, and that CanRead refuses element counts the input
 * cannot hold.
 */
#include "rtzy/ZyArchive.h"

#include <gtest/gtest.h>

namespace {

// The caller must ensure count is no more than bytes.size(); each caller asserts the size first.
std::vector<std::uint8_t> Prefix(std::vector<std::uint8_t> const& bytes, std::size_t count)
{
    return { bytes.begin(), bytes.begin() + std::ptrdiff_t(count) };
}

struct StringLengthCase {
    std::size_t length;
    std::vector<std::uint8_t> prefix;
};

class ArchiveStringLength : public testing::TestWithParam<StringLengthCase> { };

TEST_P(ArchiveStringLength, WritesThePrefixAndReadsBack)
{
    auto const& [length, prefix] = GetParam();
    // The last character differs from the rest, so a read that loses or shifts the final byte
    // fails the compare.
    std::string text(length, 'x');
    if (length > 0)
        text.back() = 'z';
    ZyArchiveWriter writer;
    writer.WriteString(text);
    auto bytes = writer.Take();
    ASSERT_EQ(bytes.size(), prefix.size() + length);
    EXPECT_EQ(Prefix(bytes, prefix.size()), prefix);

    ZyArchiveReader reader(bytes);
    EXPECT_EQ(reader.ReadString(), text);
    EXPECT_TRUE(reader.Ok());
    EXPECT_TRUE(reader.AtEnd());

    // The same bytes less the last character are a truncated string.
    bytes.pop_back();
    // For length 0, pop_back removed the prefix byte itself, so there is no string to truncate.
    if (length > 0) {
        ZyArchiveReader shortReader(bytes);
        EXPECT_EQ(shortReader.ReadString(), "");
        EXPECT_FALSE(shortReader.Ok());
    }
}

// The cases show the prefix rule. Below 255 the length is one byte. Up to 0xFFFD it is 0xFF and
// then a 16-bit little-endian length, so 300 is 0x012C, written FF 2C 01. From 0xFFFE up it is
// 0xFF, 0xFFFF and then a 32-bit length.
INSTANTIATE_TEST_SUITE_P(Boundaries, ArchiveStringLength,
    testing::Values(StringLengthCase { 0, { 0x00 } }, StringLengthCase { 254, { 0xFE } },
        StringLengthCase { 255, { 0xFF, 0xFF, 0x00 } }, StringLengthCase { 300, { 0xFF, 0x2C, 0x01 } },
        StringLengthCase { 0xFFFD, { 0xFF, 0xFD, 0xFF } },
        StringLengthCase { 0xFFFE, { 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00 } },
        StringLengthCase { 0x10000, { 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00 } }));

TEST(ArchiveReader, WideStringMarkerReadsSixteenBitCharactersAsUtf8)
{
    // 0xFF 0xFFFE, then the string's own prefix (3 characters): "Aé€".
    std::vector<std::uint8_t> const bytes { 0xFF, 0xFE, 0xFF, 0x03, 'A', 0x00, 0xE9, 0x00, 0xAC, 0x20 };
    // The marker is 0xFF followed by 0xFFFE. Then comes a one-byte count of characters, each two
    // bytes little-endian, which the reader turns into UTF-8.
    ZyArchiveReader reader(bytes);
    EXPECT_EQ(reader.ReadString(), "A\xC3\xA9\xE2\x82\xAC");
    EXPECT_TRUE(reader.Ok());
    EXPECT_TRUE(reader.AtEnd());
}

TEST(ArchiveReader, MalformedLengthsFailWithoutReadingPastTheEnd)
{
    std::vector<std::vector<std::uint8_t>> const inputs {
        {},                                         // no prefix at all
        { 0xFF, 0x01 },                             // half a 16-bit length
        { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F }, // 32-bit length far beyond the input
        { 0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0x00 }, // two wide markers
        { 0xFF, 0xFE, 0xFF, 0x02, 'A', 0x00, 'B' },   // wide string cut in its last character
    };
    for (auto const& bytes : inputs) {
        ZyArchiveReader reader(bytes);
        reader.ReadString();
        EXPECT_FALSE(reader.Ok()) << testing::PrintToString(bytes);
        EXPECT_EQ(reader.ReadDword(), 0u); // failure is sticky
    }
}

TEST(ArchiveReader, CanReadGuardsCountsBeforeAllocation)
{
    std::vector<std::uint8_t> const bytes(24);
    ZyArchiveReader reader(bytes);
    // With 24 bytes, 2 elements of 12 bytes take exactly 24 and fit, while 3 would need 36.
    EXPECT_TRUE(reader.CanRead(2, 12));
    EXPECT_FALSE(reader.CanRead(3, 12));
    EXPECT_FALSE(reader.CanRead(0xFFFFFFFFu, 12)); // 12 x 0xFFFFFFFF must not wrap
}

}
