/*
 * Implements the DirectDraw object and its two exported entry points, one that enumerates devices
 * and one that creates the object. Each IDirectDraw4 owns a shared ddraw::Device, which its
 * surfaces also hold, and starts from the desktop mode. SetCooperativeLevel must succeed before
 * SetDisplayMode. Later mode queries, capabilities and video-memory figures are answered from that
 * Device. Setting or restoring a mode, or a deactivate or minimise event while exclusive, marks
 * each video-memory surface lost; RestoreAllSurfaces then calls Restore on each registered
 * surface.
 */
#include "platform/ddraw/Device.h"
#include "platform/ddraw/Extensions.h"
#include "platform/display/Display.h"

#include <cstring>

namespace {

// Only these ids return the object itself; any other id goes to the extension registry in
// QueryInterface.
bool IsDirectDrawIid(REFIID iid)
{
    return iid == IID_IUnknown || iid == IID_IDirectDraw || iid == IID_IDirectDraw2 || iid == IID_IDirectDraw4;
}

// The pitch and pixel layout come from the format chosen for the mode's depth, so a 16-bit mode is
// described as 5:6:5.
DDSURFACEDESC2 DescribeMode(const display::Mode& mode)
{
    DDSURFACEDESC2 d {};
    d.dwSize = sizeof(d);
    d.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    d.dwWidth = static_cast<DWORD>(mode.width);
    d.dwHeight = static_cast<DWORD>(mode.height);
    const gdi::PixelFormat format = ddraw::FormatForDepth(mode.bitsPerPixel);
    d.lPitch = static_cast<LONG>(gdi::StrideFor(mode.width, format.bitCount));
    d.ddpfPixelFormat = ddraw::FromPixelFormat(format);
    d.dwRefreshRate = 60;
    return d;
}

} // namespace

namespace {

// Whether enumeration lists the second device and creation accepts its GUID; written only through
// OfferSecondDevice.
bool g_secondDeviceOffered = false;

} // namespace

void ddraw::OfferSecondDevice(bool offered)
{
    g_secondDeviceOffered = offered;
}

// The primary driver is reported first with a null GUID. The second device follows only when it is
// offered and the callback returned nonzero for the primary, because a zero return stops
// enumeration.
HRESULT DirectDrawEnumerateA(LPDDENUMCALLBACKA callback, void* context)
{
    if (callback == nullptr)
        return DDERR_INVALIDPARAMS;
    // The strings sit in writable arrays because the callback takes non-const char pointers.
    char description[] = "Primary Display Driver";
    char name[] = "display";
    if (!callback(nullptr, description, name, context) || !g_secondDeviceOffered)
        return DD_OK;
    char secondDescription[] = "Second Display Driver";
    char secondName[] = "display2";
    // A local copy, so the callback gets a non-const pointer without touching the constant.
    GUID second = ddraw::kSecondDeviceGuid;
    callback(&second, secondDescription, secondName, context);
    return DD_OK;
}

// *out is cleared before the later checks, so every failure after the null test leaves it null.
// Aggregation through outer is refused.
HRESULT DirectDrawCreate(GUID* guid, IDirectDraw4** out, IUnknown* outer)
{
    if (out == nullptr)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (outer != nullptr)
        return DDERR_INVALIDPARAMS;
    // Besides the primary driver only the second device exists, and only while it is offered.
    if (guid != nullptr && !(g_secondDeviceOffered && *guid == ddraw::kSecondDeviceGuid))
        return DDERR_INVALIDDIRECTDRAWGUID;
    *out = new IDirectDraw4();
    return DD_OK;
}

// Starting from the desktop mode lets GetDisplayMode answer before any SetDisplayMode. The watcher
// captures this, so the destructor must unwatch it.
IDirectDraw4::IDirectDraw4()
    : m_device(std::make_shared<ddraw::Device>())
{
    const display::Mode desktop = display::Get().backend().DesktopMode();
    m_device->width = desktop.width;
    m_device->height = desktop.height;
    m_device->format = ddraw::FormatForDepth(desktop.bitsPerPixel);
    // Remembered so the destructor unwatches only if display::Get() still returns the display it
    // registered with.
    m_watchedDisplay = &display::Get();
    // Deactivate and minimise lose video-memory surfaces only under exclusive cooperation; a
    // normal-level object keeps them.
    m_watch = display::Get().Watch([this](const display::Event& e) {
        if ((e.type == display::EventType::Deactivate || e.type == display::EventType::Minimise) && m_device->Exclusive())
            LoseSurfaces();
    });
}

// A mode this object set is put back on destruction, as RestoreDisplayMode does, but no surfaces
// are marked lost here.
IDirectDraw4::~IDirectDraw4()
{
    if (m_watchedDisplay == &display::Get())
        display::Get().Unwatch(m_watch);
    if (m_device->modeSet)
        display::Get().RestoreMode();
}

// Objects returned by extension factories are handed out as returned, with no AddRef made here.
HRESULT IDirectDraw4::QueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (IsDirectDrawIid(iid)) {
        AddRef();
        *out = this;
        return S_OK;
    }
    if (IUnknown* extension = ddraw::MakeExtension(iid, this)) {
        *out = extension;
        return S_OK;
    }
    return E_NOINTERFACE;
}

ULONG IDirectDraw4::AddRef()
{
    return ++m_references;
}

ULONG IDirectDraw4::Release()
{
    // The count is kept in a local because the member no longer exists after delete.
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

// Only two combinations pass: NORMAL alone, or EXCLUSIVE with FULLSCREEN and a window.
// NORMAL|FULLSCREEN fails because exclusive differs from fullScreen, and 0 fails because neither
// NORMAL nor EXCLUSIVE is set.
HRESULT IDirectDraw4::SetCooperativeLevel(HWND window, DWORD flags)
{
    const bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
    const bool fullScreen = (flags & DDSCL_FULLSCREEN) != 0;
    const bool normal = (flags & DDSCL_NORMAL) != 0;
    if (exclusive != fullScreen || (normal && exclusive) || (!normal && !exclusive))
        return DDERR_INVALIDPARAMS;
    if (exclusive && window == nullptr)
        return DDERR_INVALIDPARAMS;
    // Other bits the caller passes are stored unfiltered.
    m_device->cooperativeFlags = flags;
    m_device->window = window;
    return DD_OK;
}

// Refresh rate and flags are ignored. The request must equal one of the display's listed modes
// exactly.
HRESULT IDirectDraw4::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD, DWORD)
{
    if (m_device->cooperativeFlags == 0)
        return DDERR_NOCOOPERATIVELEVELSET;
    const display::Mode wanted { static_cast<int>(width), static_cast<int>(height), static_cast<int>(bitsPerPixel) };
    bool known = false;
    // No early exit; known stays true once any mode matches.
    for (const display::Mode& mode : display::Get().Modes())
        known = known || mode == wanted;
    if (!known)
        return DDERR_INVALIDMODE;
    if (!display::Get().SetMode(wanted, m_device->Exclusive()))
        return DDERR_GENERIC;
    // Only an exclusive object claims the screen, identified by its window handle narrowed to a
    // DWORD.
    if (m_device->Exclusive())
        display::Get().SetScreenOwner(static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(m_device->window)));
    m_device->modeSet = true;
    m_device->width = wanted.width;
    m_device->height = wanted.height;
    m_device->format = ddraw::FormatForDepth(wanted.bitsPerPixel);
    LoseSurfaces();
    return DD_OK;
}

// Does nothing unless this object set a mode. Otherwise it rereads the desktop's size and depth
// and loses video-memory surfaces, just as SetDisplayMode does.
HRESULT IDirectDraw4::RestoreDisplayMode()
{
    if (m_device->modeSet) {
        display::Get().RestoreMode();
        m_device->modeSet = false;
        const display::Mode desktop = display::Get().backend().DesktopMode();
        m_device->width = desktop.width;
        m_device->height = desktop.height;
        m_device->format = ddraw::FormatForDepth(desktop.bitsPerPixel);
        LoseSurfaces();
    }
    return DD_OK;
}

HRESULT IDirectDraw4::GetDisplayMode(LPDDSURFACEDESC2 desc)
{
    if (desc == nullptr)
        return DDERR_INVALIDPARAMS;
    // The caller's dwSize survives the overwrite by DescribeMode.
    const DWORD size = desc->dwSize;
    *desc = DescribeMode({ m_device->width, m_device->height, m_device->format.bitCount });
    desc->ddpfPixelFormat = ddraw::FromPixelFormat(m_device->format);
    desc->dwSize = size;
    return DD_OK;
}

// A filter field counts only when its DDSD flag is set, and DDSD_PIXELFORMAT compares just the RGB
// bit count. A cancel from the callback ends the loop, but the call still returns DD_OK.
HRESULT IDirectDraw4::EnumDisplayModes(DWORD, LPDDSURFACEDESC2 filter, void* context, LPDDENUMMODESCALLBACK2 callback)
{
    if (callback == nullptr)
        return DDERR_INVALIDPARAMS;
    for (const display::Mode& mode : display::Get().Modes()) {
        if (filter != nullptr) {
            if ((filter->dwFlags & DDSD_WIDTH) && filter->dwWidth != static_cast<DWORD>(mode.width))
                continue;
            if ((filter->dwFlags & DDSD_HEIGHT) && filter->dwHeight != static_cast<DWORD>(mode.height))
                continue;
            if ((filter->dwFlags & DDSD_PIXELFORMAT)
                && filter->ddpfPixelFormat.dwRGBBitCount != static_cast<DWORD>(mode.bitsPerPixel))
                continue;
        }
        DDSURFACEDESC2 desc = DescribeMode(mode);
        if (callback(&desc, context) == DDENUMRET_CANCEL)
            break;
    }
    return DD_OK;
}

// caps must be non-null but is not inspected; total and free may each be null.
HRESULT IDirectDraw4::GetAvailableVidMem(LPDDSCAPS2 caps, DWORD* total, DWORD* free)
{
    if (caps == nullptr)
        return DDERR_INVALIDPARAMS;
    if (total)
        *total = ddraw::kVideoMemoryBytes;
    if (free) {
        // Use beyond the budget is clamped, so free bottoms out at 0 instead of wrapping.
        const std::uint64_t used = std::min<std::uint64_t>(m_device->videoMemoryUsed, ddraw::kVideoMemoryBytes);
        *free = static_cast<DWORD>(ddraw::kVideoMemoryBytes - used);
    }
    return DD_OK;
}

// Each structure given receives the same values and keeps its caller's dwSize.
HRESULT IDirectDraw4::GetCaps(LPDDCAPS driverCaps, LPDDCAPS emulationCaps)
{
    if (driverCaps == nullptr && emulationCaps == nullptr)
        return DDERR_INVALIDPARAMS;
    for (LPDDCAPS caps : { driverCaps, emulationCaps }) {
        if (caps == nullptr)
            continue;
        const DWORD size = caps->dwSize;
        // The clear always covers sizeof(DDCAPS), whatever dwSize says, so the caller's buffer
        // must hold a full DDCAPS.
        std::memset(caps, 0, sizeof(DDCAPS));
        caps->dwSize = size;
        caps->dwCaps = DDCAPS_BLT | DDCAPS_BLTSTRETCH | DDCAPS_COLORKEY | DDCAPS_BLTCOLORFILL | DDCAPS_3D;
        caps->dwCKeyCaps = DDCKEYCAPS_SRCBLT;
        caps->dwZBufferBitDepths = 0x400 | 0x100; // 16 and 32 bits (DDBD_16 | DDBD_32)
        caps->dwVidMemTotal = ddraw::kVideoMemoryBytes;
        const std::uint64_t used = std::min<std::uint64_t>(m_device->videoMemoryUsed, ddraw::kVideoMemoryBytes);
        caps->dwVidMemFree = static_cast<DWORD>(ddraw::kVideoMemoryBytes - used);
        caps->ddsCaps.dwCaps = DDSCAPS_BACKBUFFER | DDSCAPS_COMPLEX | DDSCAPS_FLIP | DDSCAPS_OFFSCREENPLAIN
            | DDSCAPS_PRIMARYSURFACE | DDSCAPS_SYSTEMMEMORY | DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY
            | DDSCAPS_ZBUFFER;
    }
    return DD_OK;
}

// Copies the older description into a DDSURFACEDESC2 and forwards to the overload that takes it.
HRESULT IDirectDraw4::CreateSurface(LPDDSURFACEDESC desc, IDirectDrawSurface4** out, IUnknown* outer)
{
    if (desc == nullptr)
        return DDERR_INVALIDPARAMS;
    DDSURFACEDESC2 wide {};
    wide.dwSize = sizeof(wide);
    wide.dwFlags = desc->dwFlags;
    wide.dwWidth = desc->dwWidth;
    wide.dwHeight = desc->dwHeight;
    wide.dwBackBufferCount = desc->dwBackBufferCount;
    wide.ddckCKSrcBlt = desc->ddckCKSrcBlt;
    wide.ddckCKDestBlt = desc->ddckCKDestBlt;
    wide.ddpfPixelFormat = desc->ddpfPixelFormat;
    wide.ddsCaps.dwCaps = desc->ddsCaps.dwCaps;
    // A depth given through DDSD_ZBUFFERBITDEPTH becomes a DDPF_ZBUFFER pixel format and replaces
    // any pixel format passed.
    if (desc->dwFlags & DDSD_ZBUFFERBITDEPTH) {
        wide.dwFlags |= DDSD_PIXELFORMAT;
        wide.ddpfPixelFormat = {};
        wide.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
        wide.ddpfPixelFormat.dwFlags = DDPF_ZBUFFER;
        wide.ddpfPixelFormat.dwZBufferBitDepth = desc->dwZBufferBitDepth;
    }
    return CreateSurface(&wide, out, outer);
}

// Returns DD_OK whatever each Restore reports, including a primary that stays lost with
// DDERR_WRONGMODE.
HRESULT IDirectDraw4::RestoreAllSurfaces()
{
    for (IDirectDrawSurface4* surface : m_device->surfaces)
        surface->Restore();
    return DD_OK;
}

HRESULT IDirectDraw4::TestCooperativeLevel()
{
    if (m_device->cooperativeFlags == 0)
        return DDERR_NOCOOPERATIVELEVELSET;
    return DD_OK;
}

// System-memory surfaces survive. MarkLost also loses the implicit attachments of each surface it
// marks.
void IDirectDraw4::LoseSurfaces()
{
    for (IDirectDrawSurface4* surface : m_device->surfaces)
        if (surface->Caps() & DDSCAPS_VIDEOMEMORY)
            surface->MarkLost();
}

gdi::PixelFormat IDirectDraw4::DisplayFormat() const
{
    return m_device->format;
}
