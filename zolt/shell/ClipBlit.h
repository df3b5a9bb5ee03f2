#pragma once

// Cuts a copy's destination rectangle to the surface it is drawn on and its source rectangle by
// the same amounts, since a blit whose destination leaves the surface is refused.

#include "platform/win32/Types.h"

namespace zolt {

// False when nothing of the copy is left.
inline bool ClipToSurface(RECT& destination, RECT& source, int surfaceWidth, int surfaceHeight)
{
    if (destination.left < 0) {
        source.left -= destination.left;
        destination.left = 0;
    }
    if (destination.top < 0) {
        source.top -= destination.top;
        destination.top = 0;
    }
    if (destination.right > surfaceWidth) {
        source.right -= destination.right - surfaceWidth;
        destination.right = surfaceWidth;
    }
    if (destination.bottom > surfaceHeight) {
        source.bottom -= destination.bottom - surfaceHeight;
        destination.bottom = surfaceHeight;
    }
    return source.right > source.left && source.bottom > source.top;
}

}
