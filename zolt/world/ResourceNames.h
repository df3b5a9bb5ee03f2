#pragma once

// What the resourcer loads at start-up, in loading order: the DIBs, sprite sheets and textures of
// the two artwork stores, the prop-group files and the model files.

#include "fslib/PlatformTypes.h"

#include <span>

namespace zolt {

struct SpriteSheetName {
    const char* name;
    int frames;
    DWORD colourKey; // 0xRRGGBB
};

inline constexpr DWORD kKeyRed = 0xff0000;
inline constexpr DWORD kKeyBlue = 0x0000ff;
inline constexpr DWORD kKeyBlack = 0x000000;
inline constexpr DWORD kKeyGrey = 0xb7bbb7;
inline constexpr DWORD kKeyDarkGrey = 0x636363;

inline constexpr UINT kNoPreviewBitmap = 175;
inline constexpr const char* kNoPreviewDibName = "IDB_MISC_NO_PREVIEW";

std::span<const char* const> ArtworkDibNames();
std::span<const SpriteSheetName> ArtworkSprites();
std::span<const char* const> ArtworkTextures();
inline constexpr const char* kTableTexture = "nopreview1.bmp";
std::span<const char* const> PropGroupFiles();
std::span<const char* const> ModelFiles();
std::span<const char* const> Artwork1Textures();
std::span<const SpriteSheetName> Artwork1Sprites();

} // namespace zolt
