/*
 * Wraps GDI handles in class-library style objects: CGdiObject with its font, bitmap, pen and
 * brush kinds, and CDC for device contexts. Three process-wide maps tie handles to wrappers:
 * Attach registers the wrapper owning a handle, CGdiObject::FromHandle otherwise builds and keeps
 * a temporary wrapper that only borrows it, and CDC::FromHandle caches a non-owning CDC per HDC.
 * SelectObject goes through FromHandle, so the object it hands back is the owning wrapper when one
 * is attached and a borrowed one otherwise. Owned handles are freed by DeleteObject or DeleteDC;
 * borrowed ones are not.
 */
#include "platform/gdi/Cdc.h"

#include <cstring>
#include <memory>
#include <unordered_map>

namespace {

// Wrappers for handles that no object owns (what SelectObject hands back). The maps live until the
// process ends, so that global font and bitmap objects can still be destroyed at exit.
std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>>& TemporaryObjects()
{
    static auto* map = new std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>>();
    return *map;
}

std::unordered_map<HGDIOBJ, CGdiObject*>& PermanentObjects()
{
    static auto* map = new std::unordered_map<HGDIOBJ, CGdiObject*>();
    return *map;
}

std::unordered_map<HDC, std::unique_ptr<CDC>>& TemporaryContexts()
{
    static auto* map = new std::unordered_map<HDC, std::unique_ptr<CDC>>();
    return *map;
}

// Borrowing wrapper of type T; m_temporary makes DeleteObject let go of the handle without
// deleting it.
template<typename T>
struct Temporary final : T {
    explicit Temporary(HGDIOBJ handle)
    {
        this->m_hObject = handle;
        this->m_temporary = true;
    }
};

// A temporary wrapper never deletes its handle.
template<typename T>
CGdiObject* MakeTemporary(HGDIOBJ handle)
{
    auto wrapper = std::make_unique<Temporary<T>>(handle);
    CGdiObject* raw = wrapper.get();
    // Assigning over an existing entry destroys the wrapper stored before for this handle.
    TemporaryObjects()[handle] = std::move(wrapper);
    return raw;
}

} // namespace

// A null handle changes nothing; otherwise the handle held so far is deleted first, and the new
// one is registered so FromHandle returns this wrapper.
BOOL CGdiObject::Attach(HGDIOBJ object)
{
    if (object == nullptr)
        return FALSE;
    DeleteObject();
    m_hObject = object;
    PermanentObjects()[object] = this;
    return TRUE;
}

// Unregisters the handle and hands it back without deleting it.
HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ handle = m_hObject;
    if (handle != nullptr)
        PermanentObjects().erase(handle);
    m_hObject = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr)
        return FALSE;
    if (m_temporary) { // only borrows its handle
        m_hObject = nullptr;
        return FALSE;
    }
    // Also drops any borrowing wrapper for the handle before deleting it, so a reused handle value
    // cannot find a stale wrapper.
    HGDIOBJ handle = Detach();
    TemporaryObjects().erase(handle);
    return ::DeleteObject(handle);
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object)
{
    if (object == nullptr)
        return nullptr;
    // An owning wrapper takes precedence over a borrowed one.
    if (auto it = PermanentObjects().find(object); it != PermanentObjects().end())
        return it->second;
    const DWORD type = GetObjectType(object);
    if (auto it = TemporaryObjects().find(object); it != TemporaryObjects().end()) {
        // A handle value can come back for an object of another kind once the first is deleted.
        CGdiObject* existing = it->second.get();
        // Handles of kinds other than the four wrapper classes reuse the existing wrapper
        // unchecked.
        const bool same = (type == OBJ_FONT && dynamic_cast<CFont*>(existing))
            || (type == OBJ_BITMAP && dynamic_cast<CBitmap*>(existing)) || (type == OBJ_PEN && dynamic_cast<CPen*>(existing))
            || (type == OBJ_BRUSH && dynamic_cast<CBrush*>(existing))
            || (type != OBJ_FONT && type != OBJ_BITMAP && type != OBJ_PEN && type != OBJ_BRUSH);
        if (same)
            return existing;
        TemporaryObjects().erase(it);
    }
    switch (type) {
    case OBJ_FONT:
        return MakeTemporary<CFont>(object);
    case OBJ_BITMAP:
        return MakeTemporary<CBitmap>(object);
    case OBJ_PEN:
        return MakeTemporary<CPen>(object);
    case OBJ_BRUSH:
        return MakeTemporary<CBrush>(object);
    default:
        return MakeTemporary<CGdiObject>(object);
    }
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR faceName, CDC* dc)
{
    const int dpi = dc && dc->m_hDC ? ::GetDeviceCaps(dc->m_hDC, LOGPIXELSY) : 96;
    LOGFONTA lf {};
    // pointSize is in tenths of a point: 120 at 96 dpi gives 120 * 96 / 720 = 16, and the negative
    // height requests a 16-pixel character height. Without a context 96 dpi is assumed.
    lf.lfHeight = -std::abs(MulDiv(pointSize, dpi, 720));
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, sizeof(lf.lfFaceName) - 1);
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

CDC::~CDC()
{
    DeleteDC();
}

// An attached context is borrowed; DeleteDC and the destructor leave it alone.
BOOL CDC::Attach(HDC hdc)
{
    if (hdc == nullptr)
        return FALSE;
    m_hDC = hdc;
    m_owned = false;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hdc = m_hDC;
    m_hDC = nullptr;
    m_owned = false;
    return hdc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    // The new context is made before the old one is released, so a failure keeps the current one.
    HDC made = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
    if (made == nullptr)
        return FALSE;
    DeleteDC();
    m_hDC = made;
    m_owned = true;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr || !m_owned)
        return FALSE;
    const BOOL done = ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    m_owned = false;
    return done;
}

// One non-owning wrapper per HDC, created on first use and kept in the map for the rest of the
// process.
CDC* CDC::FromHandle(HDC hdc)
{
    if (hdc == nullptr)
        return nullptr;
    auto& map = TemporaryContexts();
    auto it = map.find(hdc);
    if (it == map.end()) {
        auto dc = std::make_unique<CDC>();
        dc->Attach(hdc);
        it = map.emplace(hdc, std::move(dc)).first;
    }
    return it->second.get();
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    if (object == nullptr || m_hDC == nullptr)
        return nullptr;
    return CGdiObject::FromHandle(::SelectObject(m_hDC, object->m_hObject));
}

CGdiObject* CDC::SelectStockObject(int which)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(which)));
}

BOOL CDC::TextOut(int x, int y, LPCSTR text)
{
    return ::TextOutA(m_hDC, x, y, text, text ? static_cast<int>(std::strlen(text)) : 0);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, LPCSTR text, const INT* dx)
{
    return ::ExtTextOutA(m_hDC, x, y, options, rect, text, text ? static_cast<UINT>(std::strlen(text)) : 0, dx);
}

SIZE CDC::GetTextExtent(LPCSTR text, int count) const
{
    SIZE size { 0, 0 };
    ::GetTextExtentPoint32A(m_hDC, text, count, &size);
    return size;
}

SIZE CDC::GetTextExtent(LPCSTR text) const
{
    return GetTextExtent(text, text ? static_cast<int>(std::strlen(text)) : 0);
}

POINT CDC::MoveTo(int x, int y)
{
    POINT previous { 0, 0 };
    ::MoveToEx(m_hDC, x, y, &previous);
    return previous;
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color)
{
    // Fills with the colour through the background colour, which it leaves set, as the class
    // library does.
    ::SetBkColor(m_hDC, color);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int w, int h, COLORREF color)
{
    const RECT r { x, y, x + w, y + h };
    FillSolidRect(&r, color);
}

POINT CDC::SetViewportOrg(int x, int y)
{
    POINT previous { 0, 0 };
    ::SetViewportOrgEx(m_hDC, x, y, &previous);
    return previous;
}

SIZE CDC::SetWindowExt(int cx, int cy)
{
    SIZE previous { 0, 0 };
    ::SetWindowExtEx(m_hDC, cx, cy, &previous);
    return previous;
}

SIZE CDC::SetViewportExt(int cx, int cy)
{
    SIZE previous { 0, 0 };
    ::SetViewportExtEx(m_hDC, cx, cy, &previous);
    return previous;
}

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    // Top and left edges stop one pixel short, so the right and bottom edges, drawn full length in
    // bottomRight, take the top-right and bottom-left corners.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

POINT CDC::SetWindowOrg(int x, int y)
{
    POINT previous { 0, 0 };
    ::SetWindowOrgEx(m_hDC, x, y, &previous);
    return previous;
}
