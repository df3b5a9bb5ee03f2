#pragma once

// One DirectDraw surface: the primary surface, the back buffer, the z-buffer, a sprite sheet or
// an overlay. Blits, flips, colour keys, device contexts, colour matching and colour fills.
// Colours are 0xRRGGBB; rectangles have exclusive right and bottom edges.

#include "rtzy/rtzyObject.h"

#include "platform/ddraw/DDraw.h"
#include "platform/gdi/Cdc.h"

#include <memory>

class rtzyDirectDrawSurface4 : public rtzyObject {
public:
    // Takes over the reference when owns is set; else the surface belongs to someone else (the
    // back buffer of a flipping chain) and is only used.
    rtzyDirectDrawSurface4(IDirectDrawSurface4* surface, bool owns);
    ~rtzyDirectDrawSurface4() override;
    rtzyDirectDrawSurface4(const rtzyDirectDrawSurface4&) = delete;
    rtzyDirectDrawSurface4& operator=(const rtzyDirectDrawSurface4&) = delete;

    bool AddAttachedSurface(rtzyDirectDrawSurface4& surface);
    bool Blt(RECT* destRect, rtzyDirectDrawSurface4& source, RECT* sourceRect, DWORD flags, DDBLTFX* fx);
    bool BltFast(DWORD x, DWORD y, rtzyDirectDrawSurface4& source, RECT* sourceRect, DWORD flags);
    bool Flip(rtzyDirectDrawSurface4* target, DWORD flags);
    // A non-owning wrapper of the attached surface, or null after logging.
    std::unique_ptr<rtzyDirectDrawSurface4> GetAttachedSurface(DDSCAPS2& caps);
    bool GetDC(HDC* dc);
    bool ReleaseDC(HDC dc);
    // The surface's DC as a drawing object, or null after logging; hand it back to ReleaseDC.
    std::unique_ptr<CDC> GetDC();
    // Detaches the DC from the object, deletes the object and releases the DC to the surface.
    bool ReleaseDC(std::unique_ptr<CDC> dc);
    bool GetSurfaceDesc(DDSURFACEDESC2* desc);
    // True when the surface memory is lost.
    bool IsLost();
    bool Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE event);
    bool Unlock(RECT* rect);
    bool Restore();
    bool SetColorKey(DWORD flags, DDCOLORKEY* key);

    // From the surface description; 0 when it cannot be read or does not give the size.
    int GetWidth();
    int GetHeight();
    void GetRect(RECT* rect);

    // The surface's pixel value of a colour; -1 (all bits set) when the surface cannot be locked.
    DWORD MatchColor(DWORD color);
    // Fills the rectangle (null: the whole surface) with the pixel value of the colour.
    bool Fill(DWORD color, RECT* rect);
    bool FillRect(DWORD color, int left, int top, int right, int bottom);

    IDirectDrawSurface4* GetInterface() const { return m_pIDDS4; }
    bool OwnsSurface() const { return m_owns; }

protected:
    IDirectDrawSurface4* m_pIDDS4 { nullptr };
    bool m_owns { false };
};

// A surface made by the library object: always owning.
class rtzySurface : public rtzyDirectDrawSurface4 {
public:
    explicit rtzySurface(IDirectDrawSurface4* surface)
        : rtzyDirectDrawSurface4(surface, true)
    {
    }
};
