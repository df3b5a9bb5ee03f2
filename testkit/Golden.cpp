/*
 * Turns hex text into bytes, prints hexdumps and compares byte buffers, reporting the first
 * differing offset with a dump of both sides around it. CompareGolden rewrites the fixture when
 * the update variable is 1; otherwise it reads the fixture and hands it to CompareBytes.
 */
#include "testkit/Golden.h"

#include "testkit/TempFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace testkit {

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::vector<std::uint8_t> Hex(std::string_view text)
{
    std::vector<std::uint8_t> out;
    int high = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '#') {
            // Stops on the newline or at the end, which the loop's ++i then steps past.
            while (i < text.size() && text[i] != '\n')
                ++i;
            continue;
        }
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == ',' || c == ':')
            continue;
        int d = HexDigit(c);
        if (d < 0) {
            std::fprintf(stderr, "testkit::Hex: stray character '%c' at %zu\n", c, i);
            std::abort();
        }
        // The first digit of a pair waits in high until its partner comes: "0a" gives 0 * 16 + 10
        // = 10.
        if (high < 0) {
            high = d;
        } else {
            out.push_back(static_cast<std::uint8_t>(high * 16 + d));
            high = -1;
        }
    }
    if (high >= 0) {
        std::fprintf(stderr, "testkit::Hex: odd number of digits\n");
        std::abort();
    }
    return out;
}

std::string HexDump(std::span<const std::uint8_t> bytes, std::size_t from, std::size_t count)
{
    std::string out;
    // The start is rounded down to a 16-byte row and kept within the buffer, so from 37 starts at
    // 32; count is measured from there.
    from = std::min(from - from % 16, bytes.size());
    std::size_t to = count == SIZE_MAX ? bytes.size() : std::min(bytes.size(), from + count);
    char line[100];
    for (std::size_t row = from; row < to; row += 16) {
        int n = std::snprintf(line, sizeof line, "%08zx ", row);
        out.append(line, static_cast<size_t>(n));
        for (std::size_t i = row; i < row + 16; ++i) {
            if (i < to) {
                n = std::snprintf(line, sizeof line, " %02x", bytes[i]);
                out.append(line, static_cast<size_t>(n));
            } else {
                // A short last row gets three spaces per missing byte so that the character column
                // lines up.
                out += "   ";
            }
        }
        out += "  |";
        for (std::size_t i = row; i < row + 16 && i < to; ++i) {
            out += (bytes[i] >= 0x20 && bytes[i] < 0x7F) ? static_cast<char>(bytes[i]) : '.';
        }
        out += "|\n";
    }
    return out;
}

BytesResult CompareBytes(std::span<const std::uint8_t> expected, std::span<const std::uint8_t> actual)
{
    std::size_t common = std::min(expected.size(), actual.size());
    std::size_t first = common;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < common; ++i) {
        if (expected[i] != actual[i]) {
            // first keeps the value common as a mark for no difference yet, and is set only at the
            // first mismatch.
            if (first == common)
                first = i;
            ++differing;
        }
    }
    // Equal prefixes of different lengths still fail, reporting the shorter length as the first
    // difference.
    if (first == common && expected.size() == actual.size())
        return { true, {} };
    char head[200];
    std::snprintf(head, sizeof head,
        "bytes differ: expected %zu bytes, actual %zu; first difference at offset %zu (0x%zx); "
        "%zu differing bytes in the common part\n",
        expected.size(), actual.size(), first, first, differing);
    // The dump starts up to 32 bytes before the difference and shows at most 96 bytes of each
    // side.
    std::size_t from = first >= 32 ? first - 32 : 0;
    std::string message = head;
    message += "expected:\n" + HexDump(expected, from, 96);
    message += "actual:\n" + HexDump(actual, from, 96);
    return { false, message };
}

bool UpdatingGolden()
{
    const char* v = std::getenv("TARVIK_UPDATE_GOLDEN");
    // Only exactly "1" turns updating on.
    return v && std::string_view(v) == "1";
}

BytesResult CompareGolden(const std::filesystem::path& fixture, std::span<const std::uint8_t> actual)
{
    if (UpdatingGolden()) {
        if (!WriteFileBytes(fixture, actual))
            return { false, "cannot write fixture " + fixture.string() };
        std::fprintf(stderr, "updated golden fixture %s (%zu bytes)\n", fixture.c_str(), actual.size());
        return { true, {} };
    }
    auto expected = ReadFileBytes(fixture);
    if (!expected) {
        return { false, "missing fixture " + fixture.string() + " (run the test with TARVIK_UPDATE_GOLDEN=1 to create it, then review it)" };
    }
    BytesResult r = CompareBytes(*expected, actual);
    if (!r.ok)
        r.message = "fixture " + fixture.string() + ": " + r.message;
    return r;
}

} // namespace testkit
