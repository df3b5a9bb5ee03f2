// Device contexts, object selection and lifetime, stock objects and context attributes.

#include "platform/gdi/Internal.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace gdi {
namespace {

// Contexts and objects are used from the main thread; the registry lock only keeps the sets sound
// when a worker thread makes bitmaps.
std::mutex& RegistryLock()
{
    // Function-local statics are built on first use, so no other static's initializer can see them
    // before they are constructed.
    static std::mutex lock;
    return lock;
}

// Holds every context handed out as an HDC. Context() looks handles up here, so a deleted or
// unknown HDC resolves to null.
std::unordered_set<const DeviceContext*>& LiveContexts()
{
    static std::unordered_set<const DeviceContext*> set;
    return set;
}

// Holds every registered object. IsLiveObject tests handles against this set before anything reads
// their fields.
std::unordered_set<const Object*>& LiveObjects()
{
    static std::unordered_set<const Object*> set;
    return set;
}

Bitmap* StockMonoBitmap()
{
    // A 1×1 one-bit bitmap whose row is padded to 4 bytes, with a two-entry black and white
    // palette. Each new memory context starts with it selected. Because it is stock, DeleteObject
    // leaves it alone, and any number of contexts may select it at once.
    static Bitmap* bitmap = [] {
        auto* b = new Bitmap();
        b->stock = true;
        b->format = PixelFormat::Indexed(1);
        b->width = 1;
        b->height = 1;
        b->stride = 4;
        b->storage.assign(4, 0);
        b->palette = { { 0, 0, 0, 0 }, { 255, 255, 255, 0 } };
        RegisterObject(b);
        return b;
    }();
    return bitmap;
}

// Builds the object for one stock index and marks it stock before registering it. An unknown index
// returns null before `made` is touched.
Object* MakeStock(int which)
{
    Object* made = nullptr;
    auto brush = [](int style, COLORREF color) {
        auto* b = new Brush();
        b->style = style;
        b->color = color;
        return b;
    };
    auto pen = [](int style, COLORREF color) {
        auto* p = new Pen();
        p->style = style;
        p->color = color;
        return p;
    };
    auto font = [](const char* face, LONG height, LONG weight) {
        auto* f = new Font();
        f->logFont.faceName = face;
        f->logFont.height = height;
        f->logFont.weight = weight;
        return f;
    };
    switch (which) {
    case WHITE_BRUSH:
        made = brush(BS_SOLID, RGB(255, 255, 255));
        break;
    case LTGRAY_BRUSH:
        made = brush(BS_SOLID, RGB(192, 192, 192));
        break;
    case GRAY_BRUSH:
        made = brush(BS_SOLID, RGB(128, 128, 128));
        break;
    case DKGRAY_BRUSH:
        made = brush(BS_SOLID, RGB(64, 64, 64));
        break;
    case BLACK_BRUSH:
        made = brush(BS_SOLID, RGB(0, 0, 0));
        break;
    case NULL_BRUSH:
        made = brush(BS_NULL, 0);
        break;
    case WHITE_PEN:
        made = pen(PS_SOLID, RGB(255, 255, 255));
        break;
    case BLACK_PEN:
        made = pen(PS_SOLID, RGB(0, 0, 0));
        break;
    case NULL_PEN:
        made = pen(PS_NULL, 0);
        break;
    case SYSTEM_FONT:
        made = font("MS Sans Serif", 16, 700);
        break;
    case DEFAULT_GUI_FONT:
        made = font("MS Sans Serif", -11, 400);
        break;
    // This has the same settings as DEFAULT_GUI_FONT, but because GetStockObject caches per index,
    // it is a separate object.
    case ANSI_VAR_FONT:
        made = font("MS Sans Serif", -11, 400);
        break;
    case OEM_FIXED_FONT:
    // Each of these four indices gets its own object with the same settings.
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
    case DEVICE_DEFAULT_FONT:
        made = font("Courier New", -13, 400);
        break;
    default:
        return nullptr;
    }
    made->stock = true;
    RegisterObject(made);
    return made;
}

void DestroyIfDone(Object* object)
{
    // Frees an object only once DeleteObject has marked it and no current or saved context state
    // counts it. It is erased from the set first, so the set never holds a freed pointer.
    if (object != nullptr && object->pendingDelete && object->selections == 0) {
        {
            std::lock_guard guard(RegistryLock());
            LiveObjects().erase(object);
        }
        delete object;
    }
}

void HoldState(const DeviceState& s)
{
    // Adds one hold for each object in a state. Null slots, such as the bitmap of a context that
    // is not a memory context, are skipped by Hold.
    Hold(s.bitmap);
    Hold(s.pen);
    Hold(s.brush);
    Hold(s.font);
}

void LetGoState(const DeviceState& s)
{
    // Reverses HoldState. Any object left at zero holds after being marked for deletion is
    // destroyed here.
    LetGo(s.bitmap);
    LetGo(s.pen);
    LetGo(s.brush);
    LetGo(s.font);
}

void Retarget(DeviceContext& dc)
{
    // A memory context draws into its selected bitmap's pixels. After a bitmap swap or a restore
    // the view must be refreshed, or drawing would still go to the old pixels.
    if (dc.memory && dc.state.bitmap != nullptr)
        dc.target = dc.state.bitmap->View();
}

} // namespace

void RegisterObject(Object* object)
{
    std::lock_guard guard(RegistryLock());
    LiveObjects().insert(object);
}

bool IsLiveObject(HGDIOBJ handle)
{
    std::lock_guard guard(RegistryLock());
    // A null handle is rejected before the lookup.
    return handle != nullptr && LiveObjects().count(handle) != 0;
}

template<typename T>
T* ObjectAs(HGDIOBJ handle, ObjectKind kind)
{
    // A handle resolves only when it is registered, of the asked kind and not marked for deletion.
    // A deleted object that is still selected no longer resolves.
    if (!IsLiveObject(handle) || handle->kind != kind || handle->pendingDelete)
        return nullptr;
    return static_cast<T*>(handle);
}

Bitmap* AsBitmap(HGDIOBJ h)
{
    return ObjectAs<Bitmap>(h, ObjectKind::Bitmap);
}
Pen* AsPen(HGDIOBJ h)
{
    return ObjectAs<Pen>(h, ObjectKind::Pen);
}
Brush* AsBrush(HGDIOBJ h)
{
    return ObjectAs<Brush>(h, ObjectKind::Brush);
}
Font* AsFont(HGDIOBJ h)
{
    return ObjectAs<Font>(h, ObjectKind::Font);
}

DeviceContext* Context(HDC hdc)
{
    std::lock_guard guard(RegistryLock());
    // The HDC is the DeviceContext pointer itself; membership in the set is the only validity
    // check.
    return hdc != nullptr && LiveContexts().count(hdc) ? hdc : nullptr;
}

void Hold(Object* object)
{
    // `selections` counts references from contexts' current and saved states, not from callers.
    if (object != nullptr)
        ++object->selections;
}

void LetGo(Object* object)
{
    if (object == nullptr)
        return;
    // Decrements first, then destroys the object if it is marked and this was its last hold.
    --object->selections;
    DestroyIfDone(object);
}

Font* DefaultFont()
{
    // The default font of every new context is the stock SYSTEM_FONT object.
    return static_cast<Font*>(GetStockObject(SYSTEM_FONT));
}

POINT ToDevice(const DeviceContext& dc, int x, int y)
{
    // This is a translation only; extents and map mode are ignored. Example: with a window origin
    // of (10,0) and a viewport origin of (0,5), the logical point (15,3) maps to (5,8).
    return { x - dc.state.windowOrigin.x + dc.state.viewportOrigin.x,
        y - dc.state.windowOrigin.y + dc.state.viewportOrigin.y };
}

RECT ToDevice(const DeviceContext& dc, const RECT& r)
{
    const POINT a = ToDevice(dc, r.left, r.top);
    const POINT b = ToDevice(dc, r.right, r.bottom);
    return { a.x, a.y, b.x, b.y };
}

RECT DrawableArea(const DeviceContext& dc)
{
    // A target without bits yields an empty area. Otherwise the area is the whole target, cut to
    // the clip, which is kept in device coordinates.
    RECT area { 0, 0, dc.target.width, dc.target.height };
    if (dc.target.bits == nullptr)
        return { 0, 0, 0, 0 };
    if (dc.state.hasClip)
        IntersectRect(&area, &area, &dc.state.clip);
    return area;
}

bool ClipToDrawable(const DeviceContext& dc, RECT& r)
{
    const RECT area = DrawableArea(dc);
    // Narrows r in place and returns false when nothing of it is left to draw.
    return IntersectRect(&r, &r, &area) != FALSE;
}

std::uint32_t PixelFor(const DeviceContext& dc, COLORREF color)
{
    // Only the low 24 bits of red, green and blue reach the pixel conversion.
    return PixelFromColor(dc.target.format, dc.target.palette, color & 0xFFFFFF);
}

void FillDeviceRect(const DeviceContext& dc, const RECT& r, COLORREF color)
{
    FillPixels(dc.target, r, PixelFor(dc, color));
}

HDC CreateViewDC(const PixelView& view)
{
    // A new context starts with the stock black pen, the stock white brush and the default font,
    // each held once. It is registered last, so Context() cannot find it half set up.
    auto* dc = new DeviceContext();
    dc->target = view;
    dc->deviceFormat = view.format;
    dc->state.pen = static_cast<Pen*>(GetStockObject(BLACK_PEN));
    dc->state.brush = static_cast<Brush*>(GetStockObject(WHITE_BRUSH));
    dc->state.font = DefaultFont();
    HoldState(dc->state);
    std::lock_guard guard(RegistryLock());
    LiveContexts().insert(dc);
    return dc;
}

PixelView TargetOf(HDC hdc)
{
    // An unknown HDC yields an empty view rather than failing.
    DeviceContext* dc = Context(hdc);
    return dc ? dc->target : PixelView {};
}

PixelView ViewOf(HBITMAP bitmap)
{
    Bitmap* b = AsBitmap(bitmap);
    return b ? b->View() : PixelView {};
}

} // namespace gdi

using namespace gdi;

HDC CreateCompatibleDC(HDC hdc)
{
    // A null reference gives a 32-bit XRGB device format; an unknown non-null reference fails.
    // Either way the target stays the 1×1 mono bitmap until a bitmap is selected.
    PixelFormat format = PixelFormat::Xrgb8888();
    if (hdc != nullptr) {
        DeviceContext* other = Context(hdc);
        if (other == nullptr)
            return nullptr;
        format = other->deviceFormat;
    }
    Bitmap* mono = StockMonoBitmap();
    HDC dc = CreateViewDC(mono->View());
    dc->memory = true;
    dc->deviceFormat = format;
    dc->state.bitmap = mono;
    // HoldState ran inside CreateViewDC before the bitmap slot was set, so the mono bitmap is held
    // here.
    Hold(mono);
    return dc;
}

BOOL DeleteDC(HDC hdc)
{
    // The context leaves the registry first, so Context() fails for it from then on. Then the
    // holds of every saved state and of the current state are released, which may free objects
    // already marked for deletion.
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return FALSE;
    {
        std::lock_guard guard(RegistryLock());
        LiveContexts().erase(dc);
    }
    for (const DeviceState& s : dc->saved)
        LetGoState(s);
    LetGoState(dc->state);
    delete dc;
    return TRUE;
}

HGDIOBJ GetStockObject(int which)
{
    // Each stock object is built lazily on first request under its own lock and is kept for the
    // life of the process.
    static std::mutex lock;
    static Object* stock[DEFAULT_GUI_FONT + 1] = {};
    if (which < 0 || which > DEFAULT_GUI_FONT)
        return nullptr;
    std::lock_guard guard(lock);
    if (stock[which] == nullptr)
        stock[which] = MakeStock(which);
    return stock[which];
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr || !IsLiveObject(object) || object->pendingDelete)
        return nullptr;
    DeviceState& s = dc->state;
    // The new object is held before the old one is let go, so reselecting the same object never
    // lets its count touch zero.
    auto swap = [](auto*& slot, auto* next) -> HGDIOBJ {
        auto* previous = slot;
        Hold(next);
        slot = next;
        // The previous object is handed back; one deleted while selected goes now.
        LetGo(previous);
        return previous;
    };
    switch (object->kind) {
    case ObjectKind::Bitmap: {
        auto* bitmap = static_cast<Bitmap*>(object);
        // Bitmaps go only into memory contexts made by CreateCompatibleDC.
        if (!dc->memory)
            return nullptr;
        if (bitmap == s.bitmap)
            return bitmap;
        // A bitmap is selected into one memory context at a time.
        if (bitmap->selections > 0 && !bitmap->stock)
            return nullptr;
        HGDIOBJ previous = swap(s.bitmap, bitmap);
        Retarget(*dc);
        return previous;
    }
    case ObjectKind::Pen:
        return swap(s.pen, static_cast<Pen*>(object));
    case ObjectKind::Brush:
        return swap(s.brush, static_cast<Brush*>(object));
    case ObjectKind::Font:
        return swap(s.font, static_cast<Font*>(object));
    case ObjectKind::Region: {
        // A region is not held. Its rectangle is copied into the clip, and the region kind is
        // returned packed into the handle value.
        const int kind = SelectClipRgn(hdc, static_cast<Region*>(object));
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(kind));
    }
    case ObjectKind::Palette:
        // Palettes take the SelectPalette path instead.
        return nullptr;
    }
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ object)
{
    // A dead or already marked handle fails. A stock object reports success and is left alone. Any
    // other object is marked, and it is freed now if no state holds it, or later by the last
    // LetGo.
    if (!IsLiveObject(object) || object->pendingDelete)
        return FALSE;
    if (object->stock)
        return TRUE;
    object->pendingDelete = true;
    if (object->selections == 0) {
        {
            std::lock_guard guard(RegistryLock());
            LiveObjects().erase(object);
        }
        delete object;
    }
    return TRUE;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
        // The bitmap slot is null for contexts that are not memory contexts.
        return dc->state.pen;
    case OBJ_BRUSH:
        return dc->state.brush;
    case OBJ_FONT:
        return dc->state.font;
    case OBJ_BITMAP:
        return dc->state.bitmap;
    default:
        return nullptr;
    }
}

DWORD GetObjectType(HGDIOBJ object)
{
    // Unlike ObjectAs, this still reports the kind of an object that is marked for deletion but
    // still selected.
    if (!IsLiveObject(object))
        return 0;
    switch (object->kind) {
    case ObjectKind::Bitmap:
        return OBJ_BITMAP;
    case ObjectKind::Pen:
        return OBJ_PEN;
    case ObjectKind::Brush:
        return OBJ_BRUSH;
    case ObjectKind::Font:
        return OBJ_FONT;
    case ObjectKind::Region:
        return OBJ_REGION;
    case ObjectKind::Palette:
        return OBJ_PAL;
    }
    return 0;
}

int GetDeviceCaps(HDC hdc, int index)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return 0;
    // Sizes come from the current target, so a memory context reports its selected bitmap.
    // Example: an 8-bit indexed format gives 1 << 8 = 256 for NUMCOLORS and SIZEPALETTE. Formats
    // that are not indexed give -1 and 0.
    switch (index) {
    case HORZRES:
        return dc->target.width;
    case VERTRES:
        return dc->target.height;
    case BITSPIXEL:
        return dc->deviceFormat.bitCount;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return dc->deviceFormat.IsIndexed() ? (1 << dc->deviceFormat.bitCount) : -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_STRETCHBLT | RC_DIBTODEV | RC_STRETCHDIB;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case SIZEPALETTE:
        return dc->deviceFormat.IsIndexed() ? (1 << dc->deviceFormat.bitCount) : 0;
    default:
        return 0;
    }
}

int SaveDC(HDC hdc)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return 0;
    // The copy and the current state each hold the objects, so a later restore or delete can
    // release them independently. The result is the new depth, 1 for the first save.
    dc->saved.push_back(dc->state);
    HoldState(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int level)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return FALSE;
    const int count = static_cast<int>(dc->saved.size());
    // A negative level counts back from the top. Example: with 3 saved, -1 gives 3 and -2 gives 2.
    // States above the target are popped and released, and then the target replaces the current
    // state.
    const int target = level < 0 ? count + level + 1 : level;
    if (target < 1 || target > count)
        return FALSE;
    while (static_cast<int>(dc->saved.size()) > target) {
        LetGoState(dc->saved.back());
        dc->saved.pop_back();
    }
    LetGoState(dc->state);
    dc->state = dc->saved.back(); // the saved state's holds pass to the context
    dc->saved.pop_back();
    Retarget(*dc);
    return TRUE;
}

// Each expansion defines a setter that swaps one state field and returns the old value, or 0 for
// an unknown context.
#define ATTRIBUTE(setter, getter, type, field) \
    type setter(HDC hdc, type value)           \
    {                                          \
        DeviceContext* dc = Context(hdc);      \
        if (dc == nullptr)                     \
            return 0;                          \
        const type previous = dc->state.field; \
        dc->state.field = value;               \
        return previous;                       \
    }

ATTRIBUTE(SetTextColor, GetTextColor, COLORREF, textColor)
ATTRIBUTE(SetBkColor, GetBkColor, COLORREF, bkColor)
ATTRIBUTE(SetROP2, GetROP2, int, rop2)
ATTRIBUTE(SetStretchBltMode, GetStretchBltMode, int, stretchMode)
#undef ATTRIBUTE

COLORREF GetTextColor(HDC hdc)
{
    DeviceContext* dc = Context(hdc);
    // CLR_INVALID marks an unknown context, since 0 is black and so a valid color.
    return dc ? dc->state.textColor : CLR_INVALID;
}

COLORREF GetBkColor(HDC hdc)
{
    DeviceContext* dc = Context(hdc);
    return dc ? dc->state.bkColor : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode)
{
    DeviceContext* dc = Context(hdc);
    // Modes other than the two named are refused with 0, and the state is left unchanged.
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    const int previous = dc->state.bkMode;
    dc->state.bkMode = mode;
    return previous;
}

int GetBkMode(HDC hdc)
{
    DeviceContext* dc = Context(hdc);
    return dc ? dc->state.bkMode : 0;
}

int SetMapMode(HDC hdc, int mode)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return 0;
    const int previous = dc->state.mapMode;
    dc->state.mapMode = mode; // drawing stays one logical unit per pixel
    return previous;
}

// A pointer to a member picks which origin changes. The old value is copied out before the change,
// and `offset` adds to the origin instead of replacing it.
static BOOL SetOrigin(HDC hdc, POINT DeviceState::*field, int x, int y, LPPOINT previous, bool offset)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return FALSE;
    POINT& origin = dc->state.*field;
    if (previous)
        *previous = origin;
    origin = offset ? POINT { origin.x + x, origin.y + y } : POINT { x, y };
    return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous)
{
    return SetOrigin(hdc, &DeviceState::viewportOrigin, x, y, previous, false);
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous)
{
    return SetOrigin(hdc, &DeviceState::viewportOrigin, dx, dy, previous, true);
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous)
{
    return SetOrigin(hdc, &DeviceState::windowOrigin, x, y, previous, false);
}

static BOOL SetExtent(HDC hdc, SIZE DeviceState::*field, int cx, int cy, LPSIZE previous)
{
    DeviceContext* dc = Context(hdc);
    // Zero extents are refused because MapPoints divides by them. In other map modes the old value
    // is still reported and TRUE is returned, but nothing is stored.
    if (dc == nullptr || cx == 0 || cy == 0)
        return FALSE;
    if (previous)
        *previous = dc->state.*field;
    // MM_TEXT keeps its one-to-one extents.
    if (dc->state.mapMode == MM_ISOTROPIC || dc->state.mapMode == MM_ANISOTROPIC)
        dc->state.*field = SIZE { cx, cy };
    return TRUE;
}

BOOL SetWindowExtEx(HDC hdc, int cx, int cy, LPSIZE previous)
{
    return SetExtent(hdc, &DeviceState::windowExtent, cx, cy, previous);
}

BOOL SetViewportExtEx(HDC hdc, int cx, int cy, LPSIZE previous)
{
    return SetExtent(hdc, &DeviceState::viewportExtent, cx, cy, previous);
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE out)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr || out == nullptr)
        return FALSE;
    *out = dc->state.windowExtent;
    return TRUE;
}

BOOL GetViewportExtEx(HDC hdc, LPSIZE out)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr || out == nullptr)
        return FALSE;
    *out = dc->state.viewportExtent;
    return TRUE;
}

// Device = (logical - window origin) * viewport extent / window extent + viewport origin.
static BOOL MapPoints(HDC hdc, LPPOINT points, int count, bool toDevice)
{
    // Null points are allowed only with a count of 0. Outside the scaled modes the extents count
    // as 1:1. The product is formed in 64 bits, and the division truncates toward zero. Example:
    // window extent 100 and viewport extent 50 with zero origins map logical 30 to device 15, and
    // 15 back to 30.
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr || (points == nullptr && count > 0))
        return FALSE;
    const DeviceState& s = dc->state;
    const bool scaled = s.mapMode == MM_ISOTROPIC || s.mapMode == MM_ANISOTROPIC;
    const SIZE w = scaled ? s.windowExtent : SIZE { 1, 1 };
    const SIZE v = scaled ? s.viewportExtent : SIZE { 1, 1 };
    for (int i = 0; i < count; ++i) {
        POINT& p = points[i];
        if (toDevice) {
            p.x = static_cast<LONG>(static_cast<long long>(p.x - s.windowOrigin.x) * v.cx / w.cx + s.viewportOrigin.x);
            p.y = static_cast<LONG>(static_cast<long long>(p.y - s.windowOrigin.y) * v.cy / w.cy + s.viewportOrigin.y);
        } else {
            p.x = static_cast<LONG>(static_cast<long long>(p.x - s.viewportOrigin.x) * w.cx / v.cx + s.windowOrigin.x);
            p.y = static_cast<LONG>(static_cast<long long>(p.y - s.viewportOrigin.y) * w.cy / v.cy + s.windowOrigin.y);
        }
    }
    return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT points, int count)
{
    return MapPoints(hdc, points, count, false);
}

BOOL LPtoDP(HDC hdc, LPPOINT points, int count)
{
    return MapPoints(hdc, points, count, true);
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT out)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr || out == nullptr)
        return FALSE;
    *out = dc->state.viewportOrigin;
    return TRUE;
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT out)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr || out == nullptr)
        return FALSE;
    *out = dc->state.windowOrigin;
    return TRUE;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    auto* region = new Region();
    // The corners are reordered, so the stored rectangle always has left ≤ right and top ≤ bottom.
    region->rect = { std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom) };
    RegisterObject(region);
    return region;
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    // A null rect yields a null region without creating anything.
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

int SelectClipRgn(HDC hdc, HRGN region)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return 0;
    // A null region removes the clip, so the whole target becomes drawable again.
    if (region == nullptr) {
        dc->state.hasClip = false;
        return SIMPLEREGION;
    }
    if (!IsLiveObject(region) || region->kind != ObjectKind::Region)
        return 0;
    // Region coordinates are device coordinates; the context keeps a copy.
    dc->state.hasClip = true;
    dc->state.clip = static_cast<Region*>(region)->rect;
    return IsRectEmpty(&dc->state.clip) ? NULLREGION : SIMPLEREGION;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return 0;
    // The rectangle is moved to device coordinates and cut from the current clip, or from the full
    // target when there is none. An empty result still sets the clip, so later drawing reaches
    // nothing until the clip is reset or restored.
    const RECT r = ToDevice(*dc, RECT { left, top, right, bottom });
    RECT clip = dc->state.hasClip ? dc->state.clip : RECT { 0, 0, dc->target.width, dc->target.height };
    if (!IntersectRect(&clip, &clip, &r))
        SetRectEmpty(&clip);
    dc->state.hasClip = true;
    dc->state.clip = clip;
    return IsRectEmpty(&clip) ? NULLREGION : SIMPLEREGION;
}

int GetClipBox(HDC hdc, LPRECT out)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr || out == nullptr)
        return 0;
    // Example: with a window origin of (10,0), a viewport origin of 0 and a 100×50 target, the box
    // comes back as (10,0)-(110,50).
    RECT area = DrawableArea(*dc);
    // Back to logical coordinates.
    OffsetRect(&area, dc->state.windowOrigin.x - dc->state.viewportOrigin.x,
        dc->state.windowOrigin.y - dc->state.viewportOrigin.y);
    *out = area;
    return IsRectEmpty(&area) ? NULLREGION : SIMPLEREGION;
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return nullptr;
    // Only the handle is stored. No hold is counted, and the BOOL argument is ignored.
    HPALETTE previous = dc->palette;
    dc->palette = palette;
    return previous;
}

UINT RealizePalette(HDC hdc)
{
    // Returns 0 for a known context and the all-ones UINT for an unknown one.
    return Context(hdc) ? 0 : static_cast<UINT>(-1);
}
