#pragma once
// What every fuzz entry for one of the kit's own readers checks: any bytes fail with a result
// code or give a picture of the size it states, which then survives shrinking and reduction to
// 16 colours.
#include "platform/imaging/Decoders.h"

#include <cstdlib>

namespace imaging {

using OwnReader = int (*)(Bytes file, Picture& picture);

inline int CheckOwnReader(OwnReader read, std::uint8_t const* data, std::size_t size)
{
    Picture picture;
    if (read({ data, size }, picture) != IMG_SUCCESS)
        return 0;
    if (picture.width <= 0 || picture.height <= 0
        || picture.bgr.size() != static_cast<std::size_t>(picture.width) * picture.height * 3)
        std::abort();
    if (static_cast<std::size_t>(picture.width) * picture.height <= 4096) {
        const Picture small = Resize(picture, 3, 2, true);
        const Indexed indexed = Reduce(small, 4, COLORRES_OPTIMIZED_PALETTE, {});
        for (std::uint8_t index : indexed.indices)
            if (index >= indexed.palette.size())
                std::abort();
    }
    return 0;
}

} // namespace imaging
