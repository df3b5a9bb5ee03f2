#pragma once
// The objects behind the drawing handles. A handle is a pointer to one of these; the drawing
// functions check the kind before using it, so a wrong or stale-typed handle fails cleanly.

#include "platform/gdi/PixelFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gdi {

class FontFace;

enum class ObjectKind { Bitmap,
    Pen,
    Brush,
    Font,
    Region,
    Palette };

struct Object {
    explicit Object(ObjectKind k)
        : kind(k)
    {
    }
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectKind kind;
    bool stock { false }; // stock objects are never deleted
    int selections { 0 }; // device contexts (and their saved states) holding it
    bool pendingDelete { false }; // deleted while selected: freed when the last context lets go
};

struct Bitmap final : Object {
    Bitmap()
        : Object(ObjectKind::Bitmap)
    {
    }
    std::vector<std::uint8_t> storage;
    std::vector<RGBQUAD> palette;
    PixelFormat format;
    int width { 0 };
    int height { 0 };
    std::size_t stride { 0 };
    bool dibSection { false };
    bool topDown { false }; // a DIB section whose rows are stored top row first

    PixelView View()
    {
        PixelView v;
        v.width = width;
        v.height = height;
        v.format = format;
        v.palette = palette;
        if (storage.empty())
            return v;
        const auto pitch = static_cast<std::ptrdiff_t>(stride);
        v.bits = topDown || !dibSection ? storage.data() : storage.data() + (height - 1) * pitch;
        v.pitch = topDown || !dibSection ? pitch : -pitch;
        return v;
    }
};

struct Pen final : Object {
    Pen()
        : Object(ObjectKind::Pen)
    {
    }
    int style { 0 };
    int width { 1 };
    COLORREF color { 0 };
};

struct Brush final : Object {
    Brush()
        : Object(ObjectKind::Brush)
    {
    }
    int style { 0 }; // BS_SOLID, BS_NULL
    COLORREF color { 0 };
};

struct LogFont {
    LONG height { 0 };
    LONG width { 0 };
    LONG escapement { 0 };
    LONG orientation { 0 };
    LONG weight { 400 };
    bool italic { false };
    bool underline { false };
    bool strikeOut { false };
    BYTE charSet { 0 };
    BYTE quality { 0 };
    std::string faceName;
};

struct Font final : Object {
    Font()
        : Object(ObjectKind::Font)
    {
    }
    LogFont logFont;
    std::shared_ptr<FontFace> face; // resolved when created
};

struct Region final : Object {
    Region()
        : Object(ObjectKind::Region)
    {
    }
    RECT rect {}; // rectangular regions only
};

struct Palette final : Object {
    Palette()
        : Object(ObjectKind::Palette)
    {
    }
    std::vector<PALETTEENTRY> entries;
};

struct DeviceState {
    Bitmap* bitmap { nullptr };
    Pen* pen { nullptr };
    Brush* brush { nullptr };
    Font* font { nullptr };
    COLORREF textColor { 0 };
    COLORREF bkColor { 0xFFFFFF };
    int bkMode { 2 }; // OPAQUE
    UINT textAlign { 0 };
    int rop2 { 13 }; // R2_COPYPEN
    int stretchMode { 1 };
    int mapMode { 1 }; // MM_TEXT
    POINT position { 0, 0 }; // current position for LineTo
    POINT viewportOrigin { 0, 0 };
    POINT windowOrigin { 0, 0 };
    SIZE windowExtent { 1, 1 }; // used by the point conversions in the scaling modes
    SIZE viewportExtent { 1, 1 };
    bool hasClip { false };
    RECT clip {}; // in device coordinates
};

struct DeviceContext {
    PixelView target; // where drawing lands (the selected bitmap or a surface)
    bool memory { false }; // CreateCompatibleDC: takes bitmaps
    PixelFormat deviceFormat; // the format compatible bitmaps get
    Palette* palette { nullptr };
    DeviceState state;
    std::vector<DeviceState> saved; // SaveDC levels
};

} // namespace gdi
