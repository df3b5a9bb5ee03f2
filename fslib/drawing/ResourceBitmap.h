#pragma once

#include "fslib/PlatformTypes.h"

// Bitmap resources with their standard greys, black and white shown in the system's colours, and
// the panes' tiled background.

#include "platform/gdi/Cdc.h"

class ResourceBitmap : public CBitmap {
public:
    explicit ResourceBitmap(UINT resourceId);
};

// The program's background bitmap, made from the id of the first call; later ids are ignored.
ResourceBitmap& GetBackgroundBitmap(UINT resourceId);

// Covers the rectangle with tiles of the background bitmap at its own size; the last row and
// column run past the edge.
void DrawTiledBitmap(HDC dc, const RECT& rect, UINT resourceId);
