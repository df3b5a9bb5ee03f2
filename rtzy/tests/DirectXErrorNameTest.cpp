/*
 * Tests GetDirectXErrorName and the table behind it. It checks named codes from the DirectDraw,
 * Direct3D and retained-mode ranges and from general Windows codes, and the fallback text for
 * codes the table lacks. The table is checked for its entry count and for having no repeated code
 * or name.
 */
#include "rtzy/DirectXErrorNames.h"

#include <gtest/gtest.h>
#include <set>

namespace {

TEST(DirectXErrorNames, NamesOfKnownAndUnknownCodes)
{
    struct Case {
        std::uint32_t code;
        const char* name;
    };
    // Codes missing from the table are named "Unknown Error #" plus their low 16 bits in decimal.
    // For example, 0x887602C3 gives 0x2C3, which is 707, and 0x80070005 gives 5.
    const Case cases[] {
        { 0, "DD_OK" },
        { 0x887602CD, "D3DERR_CLIPPED_FAILED" },
        { 0x8876030D, "D3DRMERR_BADOBJECT" },
        { 0x88760318, "D3DRMERR_BADMINORVERSION" },
        { 0x887602D5, "D3DERR_LOAD_FAILED" },
        { 0x887602D6, "D3DERR_SWAP_FAILED" },
        { 0x887602DD, "D3DERR_MAXTRIX_GETDATA_FAILED" },
        { 0x88760096, "DDERR_INVALIDRECT" },
        { 0x887601C2, "DDERR_SURFACELOST" },
        { 0x8876021C, "DDERR_WASSTILLDRAWING" },
        { 0x8007000E, "DDERR_OUTOFMEMORY" },
        { 0x80070057, "DDERR_INVALIDPARAMS" },
        { 0x80004001, "DDERR_UNSUPPORTED" },
        { 0x80004005, "DDERR_GENERIC" },
        { 0x887602B7, "DDERR_VIDEONOTACTIVE" },
        { 0x80070005, "Unknown Error #5" }, // E_ACCESSDENIED
        { 0x887602C3, "Unknown Error #707" }, // D3DERR_DEVICEAGGREGATED is left out
        { 0x887602E3, "Unknown Error #739" }, // D3DERR_INVALIDRAMPTEXTURE
        { 0x887602E7, "D3DERR_MATERIAL_GETDATA_FAILED" },
        { 0x88760307, "Unknown Error #775" }, // D3DERR_NOCURRENTVIEWPORT
        { 0x88760800, "Unknown Error #2048" },
        { 1, "Unknown Error #1" },
    };
    std::string name;
    for (const auto& c : cases) {
        // The function takes a signed 32-bit code, so codes with the high bit set are cast.
        GetDirectXErrorName(std::int32_t(c.code), name);
        EXPECT_EQ(name, c.name) << std::hex << c.code;
    }
}

TEST(DirectXErrorNames, TableHoldsDistinctCodesAndNames)
{
    const auto table = DirectXErrorTable();
    EXPECT_EQ(table.size(), 167u);
    std::set<std::uint32_t> codes;
    std::set<std::string_view> names;
    for (const auto& entry : table) {
        codes.insert(entry.code);
        names.insert(entry.name);
    }
    // Each set has the table's size only if no code and no name repeats.
    EXPECT_EQ(codes.size(), table.size());
    EXPECT_EQ(names.size(), table.size());
}

}
