/*
 * Wraps drawing handles in C++ objects. CGdiObject and its pen, brush, font and bitmap subclasses
 * each hold one HGDIOBJ, and CDC holds one HDC. The Create* methods pass the new handle straight
 * to Attach, so their result is Attach's result. The destructor calls the member DeleteObject.
 * CDC's drawing methods forward to the flat calls with m_hDC as the first argument. Every typed
 * SelectObject overload funnels into the one CGdiObject version and casts the wrapper it gets
 * back.
 */
#pragma once
// The class library's drawing classes over the handles: CDC around an HDC (attached or owned),
// CFont, CBitmap, CPen, CBrush. Text arguments take `const char*`, so a CString passes as it is.
// Objects handed back by SelectObject are wrappers kept per handle, as the class library's
// temporary objects are; like the drawing calls, these classes belong to the main thread.

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Images.h"

class CGdiObject {
public:
    CGdiObject() = default;
    // Copying is deleted because two wrappers would hold one handle, and both destructors would
    // call DeleteObject on it.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    // The destructor is virtual, so deleting through a CGdiObject pointer still works for the
    // subclasses; it calls the member DeleteObject, not the flat one.
    virtual ~CGdiObject() { DeleteObject(); }

    // This is null until Attach or a Create* call succeeds. The typed conversion operators of the
    // subclasses cast it.
    HGDIOBJ m_hObject { nullptr };

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    // Forwards to the flat GetObject with the caller's buffer size; the caller must size `out` for
    // the kind of object held.
    int GetObject(int size, void* out) const { return ::GetObject(m_hObject, size, out); }

    // The wrapper of a handle: a temporary one when no object owns it.
    static CGdiObject* FromHandle(HGDIOBJ object);

protected:
    bool m_temporary { false }; // borrows its handle
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    // The constructor drops CreatePen's result; check GetSafeHandle for null to learn whether a
    // pen was made.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
    // Lets a CPen go wherever an HPEN is taken; it yields null when nothing is attached.
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // Marked explicit so a plain COLORREF never turns into a brush object by implicit conversion.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

#include "platform/gdi/Forward.h"

class CFont : public CGdiObject {
public:
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
        BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
        LPCSTR faceName)
    {
        // The narrow-character variant is used, so faceName is read as a `const char*` string, as
        // the other text arguments are.
        return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
            outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
    }
    BOOL CreateFontIndirect(const LOGFONTA* logFont) { return Attach(::CreateFontIndirectA(logFont)); }
    // A font of `pointSize` tenths of a point at the context's (or the screen's) 96 dots per inch.
    BOOL CreatePointFont(int pointSize, LPCSTR faceName, CDC* dc = nullptr);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CBitmap : public CGdiObject {
public:
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits)
    {
        return Attach(::CreateBitmap(width, height, planes, bitCount, bits));
    }
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // Fills one BITMAP record through GetObject with sizeof(BITMAP) as the buffer size.
    int GetBitmap(BITMAP* out) const { return ::GetObject(m_hObject, sizeof(BITMAP), out); }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class CDC {
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    // Defined out of line; m_owned decides whether the handle is deleted or only dropped.
    virtual ~CDC();

    // This is null until Attach or CreateCompatibleDC succeeds. Every forwarding method passes it
    // unchanged, so calls on an empty CDC go to the flat API with a null HDC.
    HDC m_hDC { nullptr };

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    BOOL Attach(HDC hdc);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    static CDC* FromHandle(HDC hdc);

    CGdiObject* SelectObject(CGdiObject* object);
    // The static_cast does no checking. It holds up because selecting a font hands back the
    // previously selected font, and the same goes for each kind of object.
    CFont* SelectObject(CFont* font) { return static_cast<CFont*>(SelectObject(static_cast<CGdiObject*>(font))); }
    CBitmap* SelectObject(CBitmap* bitmap) { return static_cast<CBitmap*>(SelectObject(static_cast<CGdiObject*>(bitmap))); }
    CPen* SelectObject(CPen* pen) { return static_cast<CPen*>(SelectObject(static_cast<CGdiObject*>(pen))); }
    CBrush* SelectObject(CBrush* brush) { return static_cast<CBrush*>(SelectObject(static_cast<CGdiObject*>(brush))); }
    CGdiObject* SelectStockObject(int which);

    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
    BOOL TextOut(int x, int y, LPCSTR text, int count) { return ::TextOutA(m_hDC, x, y, text, count); }
    // This overload takes the whole zero-terminated string; the one above it takes an explicit
    // character count.
    BOOL TextOut(int x, int y, LPCSTR text);
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx)
    {
        return ::ExtTextOutA(m_hDC, x, y, options, rect, text, count, dx);
    }
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, LPCSTR text, const INT* dx);
    SIZE GetTextExtent(LPCSTR text, int count) const;
    SIZE GetTextExtent(LPCSTR text) const;
    BOOL GetTextMetrics(TEXTMETRICA* metrics) const { return ::GetTextMetricsA(m_hDC, metrics); }
    int DrawText(LPCSTR text, int count, LPRECT rect, UINT format) { return ::DrawTextA(m_hDC, text, count, rect, format); }
    // A count of -1 makes DrawTextA read up to the terminator.
    int DrawText(LPCSTR text, LPRECT rect, UINT format) { return ::DrawTextA(m_hDC, text, -1, rect, format); }

    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
    POINT MoveTo(int x, int y);
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    // Dereferences rect without a check, so rect must not be null.
    BOOL Rectangle(const RECT* rect) { return ::Rectangle(m_hDC, rect->left, rect->top, rect->right, rect->bottom); }
    // Dereferences brush for its handle, so a null brush is not allowed here; the same holds for
    // FrameRect.
    void FillRect(const RECT* rect, CBrush* brush) { ::FillRect(m_hDC, rect, static_cast<HBRUSH>(brush->GetSafeHandle())); }
    void FillSolidRect(const RECT* rect, COLORREF color);
    void FillSolidRect(int x, int y, int w, int h, COLORREF color);
    // A one-pixel frame: top and left in one colour, right and bottom (and their corners) in the other.
    void Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    void FrameRect(const RECT* rect, CBrush* brush) { ::FrameRect(m_hDC, rect, static_cast<HBRUSH>(brush->GetSafeHandle())); }
    void DrawFocusRect(const RECT* rect) { ::DrawFocusRect(m_hDC, rect); }
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop)
    {
        // A null source passes a null HDC, which only raster operations that never read a source
        // can use.
        return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
    }
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop)
    {
        return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, rop);
    }
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    // These setters return the previous origin or extent by value instead of through an out
    // pointer.
    POINT SetViewportOrg(int x, int y);
    SIZE SetWindowExt(int cx, int cy);
    SIZE SetViewportExt(int cx, int cy);
    void DPtoLP(LPPOINT points, int count = 1) const { ::DPtoLP(m_hDC, points, count); }
    void LPtoDP(LPPOINT points, int count = 1) const { ::LPtoDP(m_hDC, points, count); }
    POINT SetWindowOrg(int x, int y);

private:
    bool m_owned { false }; // made by CreateCompatibleDC: deleted with the object
};
