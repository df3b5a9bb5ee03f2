#pragma once
// Interfaces that later substitutes add to the DirectDraw object and to surfaces.

#include "platform/ddraw/DDraw.h"

namespace ddraw {

IUnknown* MakeExtension(const IID& iid, IDirectDraw4* object);
IUnknown* MakeSurfaceExtension(const IID& iid, IDirectDrawSurface4* surface);

} // namespace ddraw
