#pragma once
// The DirectDraw interface: one display device, its cooperative level and display mode, and
// surfaces in memory (primary with an attached back buffer, z-buffers, off-screen and texture
// surfaces) with Lock/Unlock, Blt/BltFast, colour keys, GetDC and Flip.
//
// Surfaces keep their pixels in memory in the requested format. Lock gives the address of the
// first pixel of the rectangle and the pitch (bytes from one row to the next, a multiple of four).
// Flip exchanges the memory of the front and back buffers and shows the front buffer through the
// display. Older interface names (IDirectDraw, IDirectDrawSurface3, ...) are the same objects.

#include "platform/ddraw/DDrawTypes.h"
#include "platform/gdi/Gdi.h"

#include <functional>
#include <memory>
#include <vector>

inline constexpr IID IID_IDirectDraw { 0x6C14DB80, 0xA733, 0x11CE, { 0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60 } };
inline constexpr IID IID_IDirectDraw2 { 0xB3A6F3E0, 0x2B43, 0x11CF, { 0xA2, 0xDE, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56 } };
inline constexpr IID IID_IDirectDraw4 { 0x9C59509A, 0x39BD, 0x11D1, { 0x8C, 0x4A, 0x00, 0xC0, 0x4F, 0xD9, 0x30, 0xC5 } };
inline constexpr IID IID_IDirectDrawSurface { 0x6C14DB81, 0xA733, 0x11CE, { 0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60 } };
inline constexpr IID IID_IDirectDrawSurface2 { 0x57805885, 0x6EEC, 0x11CF, { 0x94, 0x41, 0xA8, 0x23, 0x03, 0xC1, 0x0E, 0x27 } };
inline constexpr IID IID_IDirectDrawSurface3 { 0xDA044E00, 0x69B2, 0x11D0, { 0xA1, 0xD5, 0x00, 0xAA, 0x00, 0xB8, 0xDF, 0xBB } };
inline constexpr IID IID_IDirectDrawSurface4 { 0x0B2B8630, 0xAD35, 0x11D0, { 0x8E, 0xA6, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B } };

namespace ddraw {
struct Device;
struct SurfaceMemory;
} // namespace ddraw

struct IDirectDrawSurface4 : IUnknown {
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT AddAttachedSurface(IDirectDrawSurface4* surface);
    HRESULT DeleteAttachedSurface(DWORD flags, IDirectDrawSurface4* surface);
    HRESULT GetAttachedSurface(LPDDSCAPS2 caps, IDirectDrawSurface4** out);
    HRESULT GetAttachedSurface(LPDDSCAPS caps, IDirectDrawSurface4** out);
    HRESULT Blt(const RECT* destRect, IDirectDrawSurface4* source, const RECT* sourceRect, DWORD flags, LPDDBLTFX fx);
    HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface4* source, const RECT* sourceRect, DWORD trans);
    HRESULT Flip(IDirectDrawSurface4* target, DWORD flags);
    HRESULT GetCaps(LPDDSCAPS2 caps);
    HRESULT GetColorKey(DWORD flags, LPDDCOLORKEY key);
    HRESULT SetColorKey(DWORD flags, LPDDCOLORKEY key);
    HRESULT GetDC(HDC* out);
    HRESULT ReleaseDC(HDC hdc);
    HRESULT GetPixelFormat(LPDDPIXELFORMAT format);
    HRESULT GetSurfaceDesc(LPDDSURFACEDESC2 desc);
    HRESULT GetSurfaceDesc(LPDDSURFACEDESC desc);
    HRESULT IsLost();
    HRESULT Lock(const RECT* rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE event);
    HRESULT Lock(const RECT* rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event);
    HRESULT Unlock(const RECT* rect);
    HRESULT Restore();
    HRESULT PageLock(DWORD) { return DD_OK; }
    HRESULT PageUnlock(DWORD) { return DD_OK; }

    // ---- for the other substitutes (not part of the program-facing interface) ----
    // The pixels as they are now (changes with Flip). Empty while the surface is lost.
    gdi::PixelView View() const;
    DWORD Caps() const;
    int Width() const;
    int Height() const;

private:
    friend struct IDirectDraw4;
    IDirectDrawSurface4(std::shared_ptr<ddraw::Device> device, const DDSURFACEDESC2& desc, gdi::PixelFormat format);
    ~IDirectDrawSurface4() override;
    HRESULT CheckUsable() const;
    void Present();
    void MarkLost();

    std::shared_ptr<ddraw::Device> m_device;
    std::unique_ptr<ddraw::SurfaceMemory> m_memory;
    ULONG m_references { 1 };
    DWORD m_caps;
    DWORD m_caps2 { 0 };
    DDPIXELFORMAT m_pixelFormat {};
    bool m_hasSrcKey { false };
    bool m_hasDestKey { false };
    DDCOLORKEY m_srcKey {};
    DDCOLORKEY m_destKey {};
    bool m_lost { false };
    int m_locks { 0 };
    HDC m_dc { nullptr };
    std::vector<IDirectDrawSurface4*> m_attached; // holds a reference to each
    IDirectDrawSurface4* m_owner { nullptr }; // the primary of an implicitly made back buffer
    bool m_implicit { false };
};
using IDirectDrawSurface = IDirectDrawSurface4;
using IDirectDrawSurface2 = IDirectDrawSurface4;
using IDirectDrawSurface3 = IDirectDrawSurface4;
using LPDIRECTDRAWSURFACE = IDirectDrawSurface4*;
using LPDIRECTDRAWSURFACE3 = IDirectDrawSurface4*;
using LPDIRECTDRAWSURFACE4 = IDirectDrawSurface4*;

struct IDirectDraw4 : IUnknown {
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT SetCooperativeLevel(HWND window, DWORD flags);
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate = 0, DWORD flags = 0);
    HRESULT RestoreDisplayMode();
    HRESULT GetDisplayMode(LPDDSURFACEDESC2 desc);
    HRESULT EnumDisplayModes(DWORD flags, LPDDSURFACEDESC2 filter, void* context, LPDDENUMMODESCALLBACK2 callback);
    HRESULT GetAvailableVidMem(LPDDSCAPS2 caps, DWORD* total, DWORD* free);
    HRESULT GetCaps(LPDDCAPS driverCaps, LPDDCAPS emulationCaps);
    HRESULT CreateSurface(LPDDSURFACEDESC2 desc, IDirectDrawSurface4** out, IUnknown* outer);
    HRESULT CreateSurface(LPDDSURFACEDESC desc, IDirectDrawSurface4** out, IUnknown* outer);
    HRESULT RestoreAllSurfaces();
    HRESULT TestCooperativeLevel();
    HRESULT FlipToGDISurface() { return DD_OK; }
    HRESULT WaitForVerticalBlank(DWORD, HANDLE) { return DD_OK; }

    // ---- for the other substitutes and tests ----
    // Marks every video-memory surface lost, as a mode change does, or losing the screen in
    // exclusive mode (the display's deactivation and minimise events).
    void LoseSurfaces();
    // The pixel format of the current display mode.
    gdi::PixelFormat DisplayFormat() const;

private:
    friend HRESULT DirectDrawCreate(GUID*, IDirectDraw4**, IUnknown*);
    IDirectDraw4();
    ~IDirectDraw4() override;

    std::shared_ptr<ddraw::Device> m_device;
    ULONG m_references { 1 };
    void* m_watchedDisplay { nullptr };
    int m_watch { 0 };
};
using IDirectDraw = IDirectDraw4;
using IDirectDraw2 = IDirectDraw4;
using LPDIRECTDRAW = IDirectDraw4*;
using LPDIRECTDRAW2 = IDirectDraw4*;
using LPDIRECTDRAW4 = IDirectDraw4*;

// The primary display driver (reported without a GUID), then the second device when it is offered.
HRESULT DirectDrawEnumerateA(LPDDENUMCALLBACKA callback, void* context);
HRESULT DirectDrawCreate(GUID* guid, IDirectDraw4** out, IUnknown* outer);

namespace ddraw {

// A second display device (an add-on card sharing the monitor): the same screen under a GUID of its
// own, listed after the primary driver. Off by default, so programs that try every device see one;
// a program made for the second card turns it on.
inline constexpr GUID kSecondDeviceGuid { 0x3F1C2A90, 0x5B7E, 0x4D21, { 0x9A, 0x33, 0x6E, 0x10, 0x2C, 0x44, 0x58, 0x02 } };
void OfferSecondDevice(bool offered);

// Offers "DDRAW.DLL" to LoadLibrary with "DirectDrawCreate" and "DirectDrawEnumerateA".
void OfferLibrary();

// Later substitutes answer QueryInterface for their own interface ids on the DirectDraw object or
// on a surface (the Direct3D object, a texture): a factory gets the object and returns a new
// reference, or null.
using DirectDrawExtension = std::function<IUnknown*(IDirectDraw4*)>;
using SurfaceExtension = std::function<IUnknown*(IDirectDrawSurface4*)>;
void RegisterExtension(const IID& iid, DirectDrawExtension factory);
void RegisterSurfaceExtension(const IID& iid, SurfaceExtension factory);

// Converts between DirectDraw's pixel format record and the drawing layer's.
gdi::PixelFormat ToPixelFormat(const DDPIXELFORMAT& format);
DDPIXELFORMAT FromPixelFormat(const gdi::PixelFormat& format);

// Video memory the device reports and hands out (bytes).
inline constexpr DWORD kVideoMemoryBytes = 32u * 1024u * 1024u;

} // namespace ddraw
