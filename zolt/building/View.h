#pragma once

// The base of the map views (drive, folder and corridor) that the 2D and 3D maps draw with, and
// the small drawing helpers they share. A view draws into any device context its map hands it,
// of the map's own size; it keeps element keys and looks the elements up on every use.

#include "fslib/PlatformTypes.h"

#include "fslib/drawing/MaskedBitmap.h"

#include "platform/core/Types.h"
#include "platform/gdi/Cdc.h"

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

private:
    bool MakePaperSheet(HDC dc, SIZE size, int bits);

    // The paper tiled once into a bitmap of the context's depth, the size of the last rectangle,
    // and copied whole on every frame: tiling it each time converted every pixel of the paper to
    // the context's format, most of a map's frame.
    CBitmap m_paperSheet;
    SIZE m_paperSheetSize {};
    int m_paperSheetBits = 0;
};

// Loads a picture of the program's bitmap resources, drawn with its top-left colour left out when
// transparent; false when the resource is missing.
bool zoltLoadPicture(MaskedBitmap& picture, UINT resourceId, bool transparent);
