#pragma once
// Shared helpers of the drawing functions: handle checks, coordinate mapping and clipping.

#include "platform/gdi/Blit.h"
#include "platform/gdi/Gdi.h"

namespace gdi {

// The context behind a handle, or null for a handle that is not a live context.
DeviceContext* Context(HDC hdc);
// The object behind a handle when it is live and of the kind, else null.
template<typename T>
T* ObjectAs(HGDIOBJ handle, ObjectKind kind);
bool IsLiveObject(HGDIOBJ handle);
void RegisterObject(Object* object);

Bitmap* AsBitmap(HGDIOBJ handle);
Pen* AsPen(HGDIOBJ handle);
Brush* AsBrush(HGDIOBJ handle);
Font* AsFont(HGDIOBJ handle);

// Logical to device coordinates (origins only; the mapping is MM_TEXT).
POINT ToDevice(const DeviceContext& dc, int x, int y);
RECT ToDevice(const DeviceContext& dc, const RECT& r);
// The area drawing may touch, in device coordinates: the target, cut by the clip rectangle.
RECT DrawableArea(const DeviceContext& dc);
// Cuts r to the drawable area; false when nothing is left.
bool ClipToDrawable(const DeviceContext& dc, RECT& r);

// The pixel value of a colour on the context's target.
std::uint32_t PixelFor(const DeviceContext& dc, COLORREF color);
// Fills a device rectangle (already clipped) with a colour.
void FillDeviceRect(const DeviceContext& dc, const RECT& r, COLORREF color);

// Makes selection counts follow what a context holds.
void Hold(Object* object);
void LetGo(Object* object);

Font* DefaultFont();

} // namespace gdi

namespace gdi {
// GetObject for pens, brushes and fonts.
int GetObjectOfDrawingTool(HGDIOBJ object, int size, void* out);
} // namespace gdi
