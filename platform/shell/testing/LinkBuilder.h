/*
 * Assembles shortcut (".lnk") file images in memory so tests can feed exact bytes to the readers.
 * Put16, Put32, PutBytes and PutWide append little-endian numbers and raw text to a growing byte
 * vector. Set32 patches a word that was reserved earlier, which is how sizes and offsets get
 * filled in once the data they describe has been appended. LocalLinkInfo and NetworkLinkInfo each
 * return a finished link-information block for LinkBuilder::linkInfo. Build then writes the fixed
 * header, the optional item-id list, that block, the counted strings and the closing word, setting
 * each presence flag from what was filled in. Values are written as given and are not checked, so
 * tests can also damage the result afterwards.
 */
#pragma once
// Builds ".lnk" files byte by byte from their documented layout, for the tests.

#include "platform/shell/LinkFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shell::test {

using Bytes = std::vector<std::uint8_t>;

// Appends the low 16 bits, low byte first, and drops any higher bits: 0x12345 appends 0x45, 0x23.
inline void Put16(Bytes& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Builds a 32-bit little-endian value from two halves, so 0x4C appends 4C 00 00 00.
inline void Put32(Bytes& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Appends the characters as raw bytes with no terminator; callers push the zero byte themselves
// where the layout needs one.
inline void PutBytes(Bytes& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// ASCII text as UTF-16LE code units (tests use \u escapes through char16_t strings).
inline void PutWide(Bytes& out, std::u16string_view text)
{
    for (char16_t c : text)
        Put16(out, c);
}

// Overwrites four bytes already present at `at`, low byte first, without growing the vector, so at
// + 4 must not exceed its size.
inline void Set32(Bytes& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A link-information structure with a local base path (single-byte, and UTF-16 when given).
inline Bytes LocalLinkInfo(std::string_view basePath, std::string_view suffix = {}, std::u16string_view unicodeBase = {})
{
    const bool unicode = !unicodeBase.empty();
    Bytes info;
    // The two extra words at 0x1C and 0x20 hold the UTF-16 offsets, so the header grows from 0x1C
    // to 0x24 only when a UTF-16 base path is given.
    const std::uint32_t headerSize = unicode ? 0x24 : 0x1C;
    info.resize(headerSize);
    Set32(info, 4, headerSize);
    Set32(info, 8, kVolumeIdAndLocalBasePath);
    // The volume id follows straight after the header, so its offset equals the header size.
    Set32(info, 0xC, static_cast<std::uint32_t>(info.size()));
    // Volume id: size, drive type 3, serial, label offset 0x10, empty label.
    Put32(info, 0x11);
    Put32(info, 3);
    Put32(info, 0x1234ABCD);
    Put32(info, 0x10);
    info.push_back(0);
    // Each offset is info.size() taken just before the append, so offsets count from the
    // structure's first byte. Without a UTF-16 path, 0x1C + 0x11 puts the base path at 0x2D; for
    // "C:\docs\a.txt" its terminator lands at 0x3A, the empty suffix at 0x3B, and the total is
    // 0x3C.
    Set32(info, 0x10, static_cast<std::uint32_t>(info.size()));
    PutBytes(info, basePath);
    info.push_back(0);
    Set32(info, 0x18, static_cast<std::uint32_t>(info.size()));
    PutBytes(info, suffix);
    info.push_back(0);
    if (unicode) {
        Set32(info, 0x1C, static_cast<std::uint32_t>(info.size()));
        PutWide(info, unicodeBase);
        Put16(info, 0);
        Set32(info, 0x20, 0);
    }
    // The total size is written last because every append above changes it.
    Set32(info, 0, static_cast<std::uint32_t>(info.size()));
    return info;
}

// A link-information structure with a network share and a path below it.
inline Bytes NetworkLinkInfo(std::string_view share, std::string_view suffix)
{
    // Only the network flag is set here, so the volume-id and base-path offsets at 0xC and 0x10
    // stay zero.
    Bytes info(0x1C);
    Set32(info, 4, 0x1C);
    Set32(info, 8, kCommonNetworkRelativeLinkAndPathSuffix);
    Set32(info, 0x14, static_cast<std::uint32_t>(info.size()));
    // The network structure's name offset 0x14 points just past its own 20-byte header. For
    // "\\server\share" its size is 0x14 + 14 + 1 = 35, so the suffix starts at 0x1C + 35 = 63.
    Bytes network(0x14);
    Set32(network, 8, 0x14);
    PutBytes(network, share);
    network.push_back(0);
    Set32(network, 0, static_cast<std::uint32_t>(network.size()));
    info.insert(info.end(), network.begin(), network.end());
    Set32(info, 0x18, static_cast<std::uint32_t>(info.size()));
    PutBytes(info, suffix);
    info.push_back(0);
    Set32(info, 0, static_cast<std::uint32_t>(info.size()));
    return info;
}

// Each with… flag decides both whether its string is written and whether its flag bit is set, so
// the two agree unless extraFlags adds bits of its own.
struct LinkBuilder {
    std::uint32_t extraFlags { 0 };
    Bytes idList; // the items, without the size word (a terminal id is added)
    bool withIdList { false };
    Bytes linkInfo; // whole structure, or empty for none
    // When false, the strings are written one byte per code unit, keeping only the low byte of
    // each.
    bool unicode { true };
    std::u16string name, relativePath, workingFolder, arguments, iconLocation;
    bool withName { false }, withRelativePath { false }, withWorkingFolder { false }, withArguments { false },
        withIconLocation { false };

    // The header fields written below add up to 4 + 16 + 4 + 4 + 24 + 4 + 4 + 4 + 2 + 2 + 4 + 4 =
    // 0x4C bytes, matching the size word written first.
    Bytes Build() const
    {
        std::uint32_t flags = extraFlags;
        flags |= withIdList ? kHasLinkTargetIdList : 0;
        flags |= linkInfo.empty() ? 0 : kHasLinkInfo;
        flags |= withName ? kHasName : 0;
        flags |= withRelativePath ? kHasRelativePath : 0;
        flags |= withWorkingFolder ? kHasWorkingDir : 0;
        flags |= withArguments ? kHasArguments : 0;
        flags |= withIconLocation ? kHasIconLocation : 0;
        flags |= unicode ? kIsUnicode : 0;
        Bytes out;
        Put32(out, 0x4C);
        const std::uint8_t classId[16] = { 0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46 };
        out.insert(out.end(), std::begin(classId), std::end(classId));
        Put32(out, flags);
        Put32(out, 0x20); // archive
        for (int i = 0; i < 6; ++i)
            Put32(out, 0); // three file times
        Put32(out, 1234); // size
        Put32(out, 0); // icon index
        Put32(out, 1); // SW_SHOWNORMAL
        Put16(out, 0); // hot key
        Put16(out, 0);
        Put32(out, 0);
        Put32(out, 0);
        if (withIdList) {
            // The size word counts the items plus the two-byte zero terminator, so a 20-byte
            // idList is recorded as 22.
            Put16(out, static_cast<std::uint32_t>(idList.size() + 2));
            out.insert(out.end(), idList.begin(), idList.end());
            Put16(out, 0);
        }
        out.insert(out.end(), linkInfo.begin(), linkInfo.end());
        // The strings follow in this fixed order. Each is a 16-bit count of characters rather than
        // bytes, with no terminator.
        const std::pair<bool, const std::u16string*> strings[] {
            { withName, &name },
            { withRelativePath, &relativePath },
            { withWorkingFolder, &workingFolder },
            { withArguments, &arguments },
            { withIconLocation, &iconLocation },
        };
        for (const auto& [present, text] : strings) {
            if (!present)
                continue;
            Put16(out, static_cast<std::uint32_t>(text->size()));
            if (unicode) {
                PutWide(out, *text);
            } else {
                for (char16_t c : *text)
                    out.push_back(static_cast<std::uint8_t>(c));
            }
        }
        Put32(out, 0); // end of the extra data
        return out;
    }
};

} // namespace shell::test
