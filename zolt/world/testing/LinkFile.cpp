/*
 * Builds an in-memory shortcut file: a fixed header written field by field in little-endian order,
 * then a link information block whose offsets and total size are patched in once the
 * variable-length parts after them have been appended.
 */
#include "zolt/world/testing/LinkFile.h"

namespace zolt::test {

std::vector<std::uint8_t> LinkFileTo(std::string_view target)
{
    std::vector<std::uint8_t> out;
    // Writes the low byte first, and put32 is built on it, so every multi-byte field in the file
    // is little-endian.
    auto put16 = [&](std::uint32_t v) {
        out.push_back(std::uint8_t(v));
        out.push_back(std::uint8_t(v >> 8));
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    put32(0x4C);
    const std::uint8_t classId[16] = { 0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46 };
    out.insert(out.end(), std::begin(classId), std::end(classId));
    put32(0x02); // link information only
    put32(0x20);
    for (int i = 0; i < 6; ++i)
        put32(0);
    put32(0);
    put32(0);
    put32(1);
    put16(0);
    put16(0);
    put32(0);
    put32(0);
    // Link information: header 0x1C, volume id, local base path, empty suffix.
    const std::size_t start = out.size();
    // The 0x1C header bytes are reserved as zeros here and filled in by set32 later, because three
    // of its fields depend on sizes not yet known.
    out.resize(start + 0x1C, 0);
    // Offsets given to set32 are counted from the start of the link information block, not from
    // the start of the file.
    auto set32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[start + at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    set32(4, 0x1C);
    set32(8, 1);
    set32(0xC, 0x1C);
    put32(0x11);
    put32(3);
    put32(0x1234);
    put32(0x10);
    out.push_back(0);
    // The volume id part is 0x11 bytes (four 32-bit fields and one zero byte), so the path starts
    // at 0x1C + 0x11 = 0x2D; for a 4-character target the suffix then lands at 0x32 and the size
    // set at offset 0 is 0x33.
    set32(0x10, std::uint32_t(out.size() - start));
    out.insert(out.end(), target.begin(), target.end());
    out.push_back(0);
    set32(0x18, std::uint32_t(out.size() - start));
    out.push_back(0);
    set32(0, std::uint32_t(out.size() - start));
    put32(0); // no extra data
    return out;
}

} // namespace zolt::test
