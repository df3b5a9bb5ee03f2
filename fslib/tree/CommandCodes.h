#pragma once

#include "fslib/PlatformTypes.h"

// The four-character command codes sent down the file tree. The first character is the most
// significant byte, so '+Dir' packs to 0x2B446972.

#include <cstdint>
#include <string>

namespace fslib {

consteval std::uint32_t FourCC(const char (&text)[5])
{
    return (std::uint32_t(std::uint8_t(text[0])) << 24) | (std::uint32_t(std::uint8_t(text[1])) << 16)
        | (std::uint32_t(std::uint8_t(text[2])) << 8) | std::uint32_t(std::uint8_t(text[3]));
}

// The code as its four characters, for logs and test messages.
inline std::string FourCCText(std::uint32_t code)
{
    return { char(code >> 24), char(code >> 16), char(code >> 8), char(code) };
}

namespace Cmd {
inline constexpr std::uint32_t AddFolder = FourCC("+Dir");
inline constexpr std::uint32_t PruneEmpty = FourCC("-Ded");
inline constexpr std::uint32_t Categorise = FourCC(">Cat");
inline constexpr std::uint32_t AddToCategory = FourCC("+Cat");
inline constexpr std::uint32_t CategoriseFolders = FourCC("Cdir");
inline constexpr std::uint32_t ToCopyClipboard = FourCC("Cpin");
inline constexpr std::uint32_t ToMoveClipboard = FourCC("Mpin");
inline constexpr std::uint32_t DoIt = FourCC("DoIt");
inline constexpr std::uint32_t Sort = FourCC("Sort");
inline constexpr std::uint32_t SetSort = FourCC(">Srt");
inline constexpr std::uint32_t Update = FourCC("UpdC");
inline constexpr std::uint32_t IsCategorised = FourCC("?Cat");
inline constexpr std::uint32_t DragEffect = FourCC("?Drg");
inline constexpr std::uint32_t GetKey = FourCC("?Key");
inline constexpr std::uint32_t GetReferredKey = FourCC("?Rky");
inline constexpr std::uint32_t CanMove = FourCC("?Mov");
inline constexpr std::uint32_t FindByDisplayName = FourCC("?Nam");
inline constexpr std::uint32_t DeleteCategories = FourCC("-Del");
} // namespace Cmd

// Answers of walk commands.
inline constexpr int WalkGoOn = 0;
inline constexpr int WalkNotHandled = 1;
inline constexpr int WalkStop = 2;

} // namespace fslib
