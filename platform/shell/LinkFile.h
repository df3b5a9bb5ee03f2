#pragma once
// Reading shortcut files: ".lnk" files in their binary layout (a 76-byte header, the link flags,
// an optional item-id list, the link information with the local base path, then the counted
// strings), and Internet shortcuts (".url", INI text with URL= in [InternetShortcut]).
//
// Every offset, size and count is checked against the bytes that are there; anything that does
// not fit fails the whole read with a reason.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace shell {

struct LinkData {
    std::uint32_t flags { 0 };
    std::uint32_t fileAttributes { 0 };
    std::uint32_t fileSize { 0 };
    std::int32_t iconIndex { 0 };
    std::uint32_t showCommand { 1 };
    std::string basePath; // from the link information: local base path + common suffix, or a network path
    std::string name; // description
    std::string relativePath; // relative to the link's own folder
    std::string workingFolder;
    std::string arguments;
    std::string iconLocation;
};

// Link flags.
inline constexpr std::uint32_t kHasLinkTargetIdList = 0x01;
inline constexpr std::uint32_t kHasLinkInfo = 0x02;
inline constexpr std::uint32_t kHasName = 0x04;
inline constexpr std::uint32_t kHasRelativePath = 0x08;
inline constexpr std::uint32_t kHasWorkingDir = 0x10;
inline constexpr std::uint32_t kHasArguments = 0x20;
inline constexpr std::uint32_t kHasIconLocation = 0x40;
inline constexpr std::uint32_t kIsUnicode = 0x80;
inline constexpr std::uint32_t kForceNoLinkInfo = 0x100;

// Link-information flags.
inline constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x1;
inline constexpr std::uint32_t kCommonNetworkRelativeLinkAndPathSuffix = 0x2;

inline constexpr std::size_t kLinkHeaderSize = 0x4C;
// Larger files are not shortcuts.
inline constexpr std::size_t kMaxLinkFileSize = 1024 * 1024;

// The parts of a ".lnk" file; nothing (with a reason) for a damaged or foreign one. Single-byte
// strings are read as Windows-1252 and every string comes out as UTF-8.
std::optional<LinkData> ParseLinkFile(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// The address of an Internet shortcut's text; nothing when it has none.
std::optional<std::string> ParseInternetShortcut(std::string_view text);

// The target of a link as a Windows path: the base path, else the relative path taken from the
// link's folder (`linkPath` is the link's own Windows path); empty when the link names none.
std::string LinkTargetPath(const LinkData& link, std::string_view linkPath);

} // namespace shell
