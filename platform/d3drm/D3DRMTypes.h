/*
 * Defines the value types, result codes, enumerations, flag constants and colour helpers that the
 * scene library's objects take and return. Colours pack as 32-bit ARGB, and render quality is a
 * bit field of three masked sub-fields that the device checks. The vertex layout is pinned by a
 * size check.
 */
#pragma once
// Plain types, result codes and enumerations of the retained-mode scene library. Names and numeric
// values are those the 3D programs pass and compare; layouts that programs fill field by field keep
// their field order.

#include <cstdint>

#include "platform/d3drm/ComBase.h"

using D3DVALUE = float;
using D3DCOLOR = std::uint32_t; // 0xAARRGGBB
using D3DRMGROUPINDEX = std::int32_t;
using D3DRMRENDERQUALITY = std::uint32_t;

// Result codes (facility 0x876, as the DirectX family numbers them).
inline constexpr HRESULT MakeDDHResult(std::uint32_t code)
{
    // The code is ORed into the low bits under the fixed high part; for example 781 is 0x30D,
    // giving 0x8876030D. Every code built here has the top bit set, so FAILED treats it as an
    // error.
    return static_cast<HRESULT>(0x88760000u | code);
}
// Success is zero under both names, so a caller may compare against either.
inline constexpr HRESULT D3DRM_OK = 0;
inline constexpr HRESULT D3D_OK = 0;
inline constexpr HRESULT D3DRMERR_BADOBJECT = MakeDDHResult(781);
inline constexpr HRESULT D3DRMERR_BADTYPE = MakeDDHResult(782);
inline constexpr HRESULT D3DRMERR_BADALLOC = MakeDDHResult(783);
inline constexpr HRESULT D3DRMERR_FACEUSED = MakeDDHResult(784);
inline constexpr HRESULT D3DRMERR_NOTFOUND = MakeDDHResult(785);
inline constexpr HRESULT D3DRMERR_NOTDONEYET = MakeDDHResult(786);
inline constexpr HRESULT D3DRMERR_FILENOTFOUND = MakeDDHResult(787);
inline constexpr HRESULT D3DRMERR_BADFILE = MakeDDHResult(788);
inline constexpr HRESULT D3DRMERR_BADDEVICE = MakeDDHResult(789);
inline constexpr HRESULT D3DRMERR_BADVALUE = MakeDDHResult(790);
inline constexpr HRESULT D3DRMERR_BADMAJORVERSION = MakeDDHResult(791);
inline constexpr HRESULT D3DRMERR_BADMINORVERSION = MakeDDHResult(792);
inline constexpr HRESULT D3DRMERR_UNABLETOEXECUTE = MakeDDHResult(793);
inline constexpr HRESULT D3DERR_INVALID_DEVICE = MakeDDHResult(705);
inline constexpr HRESULT D3DERR_INITFAILED = MakeDDHResult(706);

struct D3DVECTOR {
    D3DVALUE x = 0, y = 0, z = 0;
};
struct D3DRMVECTOR4D {
    D3DVALUE x = 0, y = 0, z = 0, w = 0;
};
using D3DRMMATRIX4D = D3DVALUE[4][4]; // row order; translation in row 3 (elements 12 to 14)

struct D3DRMBOX {
    D3DVECTOR min, max;
};

// One vertex of a mesh group (36 bytes).
struct D3DRMVERTEX {
    D3DVECTOR position;
    D3DVECTOR normal;
    D3DVALUE tu = 0, tv = 0;
    D3DCOLOR color = 0;
};
// Three position floats, three normal floats, two texture coordinates and a 32-bit colour make
// nine 4-byte fields with no padding; the check fails the build if a field change alters that
// size.
static_assert(sizeof(D3DRMVERTEX) == 36);

struct D3DRMPALETTEENTRY {
    unsigned char red, green, blue, flags;
};

// A picture in memory from which textures are made. The pixels stay the caller's.
struct D3DRMIMAGE {
    int width = 0, height = 0;
    int aspectx = 1, aspecty = 1;
    int depth = 0; // bits per pixel
    int rgb = 0; // non-zero: pixels are colours, else palette indices
    int bytes_per_line = 0;
    void* buffer1 = nullptr; // top row first
    void* buffer2 = nullptr;
    std::uint32_t red_mask = 0, green_mask = 0, blue_mask = 0, alpha_mask = 0;
    int palette_size = 0;
    D3DRMPALETTEENTRY* palette = nullptr;
};

struct D3DRMPICKDESC {
    std::uint32_t ulFaceIdx = 0;
    std::int32_t lGroupIdx = 0;
    D3DVECTOR vPosition; // the hit point in world coordinates
};

// Combine types for transforms.
enum D3DRMCOMBINETYPE : std::uint32_t { D3DRMCOMBINE_REPLACE = 0,
    // BEFORE puts the new matrix ahead of the frame's current one in the product and AFTER behind
    // it; Frame::Combine relies on these being 0 to 2, and the frame's transform methods reject
    // anything above AFTER.
    D3DRMCOMBINE_BEFORE = 1,
    D3DRMCOMBINE_AFTER = 2 };

enum D3DRMLIGHTTYPE : std::uint32_t {
    D3DRMLIGHT_AMBIENT = 0,
    D3DRMLIGHT_POINT = 1,
    D3DRMLIGHT_SPOT = 2,
    D3DRMLIGHT_DIRECTIONAL = 3,
    D3DRMLIGHT_PARALLELPOINT = 4,
};

enum D3DRMMATERIALMODE : std::uint32_t {
    D3DRMMATERIAL_FROMMESH = 0,
    D3DRMMATERIAL_FROMPARENT = 1,
    D3DRMMATERIAL_FROMFRAME = 2,
};

// Frame::SetZbufferMode and SetSortMode reject values above the last member of each enumeration.
enum D3DRMZBUFFERMODE : std::uint32_t {
    D3DRMZBUFFER_FROMPARENT = 0,
    D3DRMZBUFFER_ENABLE = 1,
    D3DRMZBUFFER_DISABLE = 2,
};

enum D3DRMSORTMODE : std::uint32_t {
    D3DRMSORT_FROMPARENT = 0,
    D3DRMSORT_NONE = 1,
    D3DRMSORT_FRONTTOBACK = 2,
    D3DRMSORT_BACKTOFRONT = 3,
};

// Device::SetTextureQuality rejects anything above LINEARMIPLINEAR, and Device::Bilinear treats
// every mode except NEAREST and MIPNEAREST as filtered.
enum D3DRMTEXTUREQUALITY : std::uint32_t {
    D3DRMTEXTURE_NEAREST = 0,
    D3DRMTEXTURE_LINEAR = 1,
    D3DRMTEXTURE_MIPNEAREST = 2,
    D3DRMTEXTURE_MIPLINEAR = 3,
    D3DRMTEXTURE_LINEARMIPNEAREST = 4,
    D3DRMTEXTURE_LINEARMIPLINEAR = 5,
};

enum D3DRMPROJECTIONTYPE : std::uint32_t {
    D3DRMPROJECT_PERSPECTIVE = 0,
    D3DRMPROJECT_ORTHOGRAPHIC = 1,
    D3DRMPROJECT_RIGHTHANDPERSPECTIVE = 2,
    D3DRMPROJECT_RIGHTHANDORTHOGRAPHIC = 3,
};

enum D3DRMWRAPTYPE : std::uint32_t {
    D3DRMWRAP_FLAT = 0,
    D3DRMWRAP_CYLINDER = 1,
    D3DRMWRAP_SPHERE = 2,
    D3DRMWRAP_CHROME = 3,
    D3DRMWRAP_SHEET = 4,
    D3DRMWRAP_BOX = 5,
};

using D3DRMMAPPING = std::uint32_t;
// Mapping flags are single bits and may be ORed together.
inline constexpr D3DRMMAPPING D3DRMMAP_WRAPU = 1;
inline constexpr D3DRMMAPPING D3DRMMAP_WRAPV = 2;
inline constexpr D3DRMMAPPING D3DRMMAP_PERSPCORRECT = 4;

inline constexpr std::uint32_t D3DRMGENERATENORMALS_PRECOMPACT = 1;
inline constexpr std::uint32_t D3DRMGENERATENORMALS_USECREASEANGLE = 2;

inline constexpr std::uint32_t D3DRMCLEAR_TARGET = 1;
inline constexpr std::uint32_t D3DRMCLEAR_ZBUFFER = 2;
inline constexpr std::uint32_t D3DRMCLEAR_DIRTYRECTS = 4;
// ALL is TARGET | ZBUFFER | DIRTYRECTS, that is 1 | 2 | 4.
inline constexpr std::uint32_t D3DRMCLEAR_ALL = 7;

// Render quality = shade mode | lighting | fill mode.
inline constexpr D3DRMRENDERQUALITY D3DRMSHADE_FLAT = 0;
// Shade mode takes bits 0 to 2, lighting bits 3 to 5 and fill bits 6 to 8, as the masks show.
// FLAT, LIGHT_OFF and POINTS are zero. Each named RENDER value combines one of each: GOURAUD 0x89
// is FILL_SOLID 0x80 | LIGHT_ON 0x08 | SHADE_GOURAUD 0x01.
inline constexpr D3DRMRENDERQUALITY D3DRMSHADE_GOURAUD = 1;
inline constexpr D3DRMRENDERQUALITY D3DRMSHADE_PHONG = 2;
inline constexpr D3DRMRENDERQUALITY D3DRMSHADE_MASK = 7;
inline constexpr D3DRMRENDERQUALITY D3DRMLIGHT_OFF = 0;
inline constexpr D3DRMRENDERQUALITY D3DRMLIGHT_ON = 8;
inline constexpr D3DRMRENDERQUALITY D3DRMLIGHT_MASK = 0x38;
inline constexpr D3DRMRENDERQUALITY D3DRMFILL_POINTS = 0;
inline constexpr D3DRMRENDERQUALITY D3DRMFILL_WIREFRAME = 0x40;
inline constexpr D3DRMRENDERQUALITY D3DRMFILL_SOLID = 0x80;
inline constexpr D3DRMRENDERQUALITY D3DRMFILL_MASK = 0x1C0;
inline constexpr D3DRMRENDERQUALITY D3DRMRENDER_WIREFRAME = 0x40;
inline constexpr D3DRMRENDERQUALITY D3DRMRENDER_UNLITFLAT = 0x80;
inline constexpr D3DRMRENDERQUALITY D3DRMRENDER_FLAT = 0x88;
inline constexpr D3DRMRENDERQUALITY D3DRMRENDER_GOURAUD = 0x89;
inline constexpr D3DRMRENDERQUALITY D3DRMRENDER_PHONG = 0x8A;

enum D3DRMCOLORSOURCE : std::uint32_t { D3DRMCOLOR_FROMFACE = 0,
    D3DRMCOLOR_FROMVERTEX = 1 };

inline constexpr D3DCOLOR D3DRMCreateColorRGBA(D3DVALUE r, D3DVALUE g, D3DVALUE b, D3DVALUE a)
{
    // Each channel is clamped to 0..1 and rounded to the nearest of 256 steps. For example, (r 1,
    // g 0.5, b 0, a 1) gives 255, 128 (from 127.5 + 0.5), 0 and 255, which packs to 0xFFFF8000. A
    // value of 1.3 clamps to 255 and -0.2 to 0.
    auto c = [](D3DVALUE v) -> std::uint32_t {
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<std::uint32_t>(v * 255.0f + 0.5f);
    };
    return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}
inline constexpr D3DCOLOR D3DRMCreateColorRGB(D3DVALUE r, D3DVALUE g, D3DVALUE b)
{
    // Alpha is always full, so the colour is opaque.
    return D3DRMCreateColorRGBA(r, g, b, 1.0f);
}
inline constexpr D3DCOLOR RGBA_MAKE(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
    // Components are shifted without masking, so each must already be 0 to 255; RGB_MAKE(255, 128,
    // 0) gives 0xFFFF8000, the same as the float form above.
    return (a << 24) | (r << 16) | (g << 8) | b;
}
inline constexpr D3DCOLOR RGB_MAKE(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return RGBA_MAKE(r, g, b, 255);
}
