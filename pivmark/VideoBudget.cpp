/*
 * Estimates the video memory of candidate modes.
 */
#include "pivmark/VideoBudget.h"

#include "platform/d3drm/D3D.h"

namespace {

constexpr std::int64_t kMegabyte = 1048576;

} // namespace

int ZDepthOf(DWORD depthFlags)
{
    if (depthFlags & DDBD_32)
        return 32;
    if (depthFlags & DDBD_24)
        return 24;
    if (depthFlags & DDBD_16)
        return 16;
    if (depthFlags & DDBD_8)
        return 8;
    return static_cast<int>(depthFlags);
}

std::int64_t TextureBudget(bool primaryHardware, const ScreenFacts& screen, DWORD textureMemory)
{
    if (!primaryHardware)
        return textureMemory;
    // For example, a 16-bit 1024 x 768 desktop and 2 MB of texture memory make 3.5 MB, rounded up
    // to 4, so the budget is 2 MB.
    const std::int64_t card = std::int64_t(screen.bpp / 8) * screen.width * screen.height + textureMemory;
    const std::int64_t megabytes = (card + kMegabyte - 1) / kMegabyte;
    if (megabytes < 4)
        return kMegabyte;
    if (megabytes < 8)
        return 2 * kMegabyte;
    return 4 * kMegabyte;
}

std::int64_t NeededVideoMemory(int zDepth, const DisplayModeFacts& mode)
{
    // For example, 16-bit depth and colour at 640 x 480 need (2 + 4) x 307200 = 1843200 bytes.
    return std::int64_t(zDepth / 8 + mode.bpp * 2 / 8) * mode.width * mode.height;
}
