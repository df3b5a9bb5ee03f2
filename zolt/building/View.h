#pragma once

// The base of the map views (drive, folder and corridor) that the 2D and 3D maps draw with, and
// the small drawing helpers they share. A view draws into any device context its map hands it,
// of the map's own size; it keeps element keys and looks the elements up on every use.

#include "fslib/PlatformTypes.h"

#include "fslib/drawing/MaskedBitmap.h"

#include "platform/core/Types.h"

#include "fslib/Forward.h"

class zoltView {
public:
    // The paper texture that fills every map's background.
    static constexpr UINT kPaperBitmap = 171;

    zoltView() = default;
    zoltView(const zoltView&) = delete;
    zoltView& operator=(const zoltView&) = delete;
    virtual ~zoltView() = default;

    // Tiles the paper over the rectangle from (0, 0) at its own size, the last tiles running past
    // the right and bottom edges.
    void DrawBackground(HDC dc, const RECT& rect);
};

// Loads a picture of the program's bitmap resources, drawn with its top-left colour left out when
// transparent; false when the resource is missing.
bool zoltLoadPicture(MaskedBitmap& picture, UINT resourceId, bool transparent);
