#pragma once

// The drawing layer's types by name, for headers that only pass them around.

class CBitmap;
class CBrush;
class CDC;
class CFont;
class CGdiObject;
class CPen;

namespace gdi {
class FontFace;
struct DeviceContext;
struct Font;
}
