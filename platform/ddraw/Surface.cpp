/*
 * Implements DirectDraw surfaces. Each surface owns its pixels in a SurfaceMemory and registers
 * with the shared Device, which counts video memory and marks surfaces lost. Attachments hold
 * references, and the implicit ones form a flip chain, walked from the primary by following each
 * surface's first implicit attachment. Flip swaps memory objects along that chain and then
 * presents the front. Present shows the primary only when it is not lost and not locked, so the
 * screen updates at Unlock and ReleaseDC.
 */
#include "platform/ddraw/Device.h"
#include "platform/ddraw/Extensions.h"
#include "platform/display/Display.h"
#include "platform/gdi/Blit.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsSurfaceIid(REFIID iid)
{
    return iid == IID_IUnknown || iid == IID_IDirectDrawSurface || iid == IID_IDirectDrawSurface2
        || iid == IID_IDirectDrawSurface3 || iid == IID_IDirectDrawSurface4;
}

} // namespace

// The format arrives separately from desc, so the description's pixel format is not read here.
// Memory is pitch times height bytes, zero-filled.
IDirectDrawSurface4::IDirectDrawSurface4(std::shared_ptr<ddraw::Device> device, const DDSURFACEDESC2& desc,
    gdi::PixelFormat format)
    : m_device(std::move(device))
    , m_memory(std::make_unique<ddraw::SurfaceMemory>())
    , m_caps(desc.ddsCaps.dwCaps)
{
    m_caps2 = desc.ddsCaps.dwCaps2;
    m_memory->width = static_cast<int>(desc.dwWidth);
    m_memory->height = static_cast<int>(desc.dwHeight);
    m_memory->format = format;
    m_memory->pitch = gdi::StrideFor(m_memory->width, format.bitCount);
    m_memory->bytes.assign(m_memory->pitch * static_cast<std::size_t>(m_memory->height), 0);
    if (format.IsIndexed()) {
        // Until a palette is attached: the grey ramp of the bit depth.
        const int entries = 1 << format.bitCount;
        m_memory->palette.resize(static_cast<std::size_t>(entries));
        for (int i = 0; i < entries; ++i) {
            // With 4 bits there are 16 entries, i*255/15, giving 0, 17, 34 up to 255; with 1 bit,
            // just 0 and 255.
            const BYTE v = static_cast<BYTE>(i * 255 / (entries - 1));
            m_memory->palette[static_cast<std::size_t>(i)] = { v, v, v, 0 };
        }
    }
    if (desc.dwFlags & DDSD_CKSRCBLT) {
        m_hasSrcKey = true;
        m_srcKey = desc.ddckCKSrcBlt;
    }
    if (desc.dwFlags & DDSD_CKDESTBLT) {
        m_hasDestKey = true;
        m_destKey = desc.ddckCKDestBlt;
    }
    // Added to the device total, which GetCaps and GetAvailableVidMem report and the destructor
    // subtracts.
    if (m_caps & DDSCAPS_VIDEOMEMORY)
        m_device->videoMemoryUsed += m_memory->bytes.size();
    // Registration lets LoseSurfaces and RestoreAllSurfaces reach this surface; Forget in the
    // destructor removes it.
    m_device->surfaces.push_back(this);
}

IDirectDrawSurface4::~IDirectDrawSurface4()
{
    if (m_dc != nullptr)
        DeleteDC(m_dc);
    // Drops one reference for each attached surface, matching the one AddAttachedSurface takes.
    for (IDirectDrawSurface4* attached : m_attached)
        attached->Release();
    if (m_caps & DDSCAPS_VIDEOMEMORY)
        m_device->videoMemoryUsed -= std::min<std::uint64_t>(m_device->videoMemoryUsed, m_memory->bytes.size());
    m_device->Forget(this);
}

// Objects returned by surface extension factories are handed out as returned, with no AddRef made
// here.
HRESULT IDirectDrawSurface4::QueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (IsSurfaceIid(iid)) {
        AddRef();
        *out = this;
        return S_OK;
    }
    if (IUnknown* extension = ddraw::MakeSurfaceExtension(iid, this)) {
        *out = extension;
        return S_OK;
    }
    return E_NOINTERFACE;
}

ULONG IDirectDrawSurface4::AddRef()
{
    return ++m_references;
}

ULONG IDirectDrawSurface4::Release()
{
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

gdi::PixelView IDirectDrawSurface4::View() const
{
    // A lost surface yields a default-constructed view rather than its memory.
    if (m_lost)
        return {};
    return m_memory->View();
}

DWORD IDirectDrawSurface4::Caps() const
{
    return m_caps;
}
int IDirectDrawSurface4::Width() const
{
    return m_memory->width;
}
int IDirectDrawSurface4::Height() const
{
    return m_memory->height;
}

HRESULT IDirectDrawSurface4::CheckUsable() const
{
    return m_lost ? DDERR_SURFACELOST : DD_OK;
}

void IDirectDrawSurface4::MarkLost()
{
    m_lost = true;
    // Only direct implicit attachments are marked, one level deep; explicit ones such as a
    // z-buffer keep their state.
    for (IDirectDrawSurface4* attached : m_attached)
        if (attached->m_implicit)
            attached->m_lost = true;
}

void IDirectDrawSurface4::Present()
{
    // Only what is on the screen is shown: the primary surface (the front buffer of a chain).
    if ((m_caps & DDSCAPS_PRIMARYSURFACE) && !m_lost && m_locks == 0)
        display::Get().Present(m_memory->View());
}

// Only one z-buffer may be attached explicitly. It must come from the same device and be at least
// as large as this surface, so a 640x480 surface accepts an 800x600 z-buffer but refuses a 320x240
// one. The z-buffer keeps a reference until it is detached or this surface is destroyed.
HRESULT IDirectDrawSurface4::AddAttachedSurface(IDirectDrawSurface4* surface)
{
    if (surface == nullptr || surface == this)
        return DDERR_INVALIDPARAMS;
    if (std::find(m_attached.begin(), m_attached.end(), surface) != m_attached.end())
        return DDERR_SURFACEALREADYATTACHED;
    if (!(surface->m_caps & DDSCAPS_ZBUFFER) || surface->m_device != m_device)
        return DDERR_CANNOTATTACHSURFACE;
    if (surface->Width() < Width() || surface->Height() < Height())
        return DDERR_CANNOTATTACHSURFACE;
    for (IDirectDrawSurface4* attached : m_attached)
        if (attached->m_caps & DDSCAPS_ZBUFFER)
            return DDERR_SURFACEALREADYATTACHED;
    surface->AddRef();
    m_attached.push_back(surface);
    return DD_OK;
}

// A null surface detaches every explicit attachment and returns DD_OK even if there were none.
// Implicit attachments cannot be detached, and naming one returns DDERR_CANNOTDETACHSURFACE.
HRESULT IDirectDrawSurface4::DeleteAttachedSurface(DWORD, IDirectDrawSurface4* surface)
{
    bool found = false;
    for (auto it = m_attached.begin(); it != m_attached.end();) {
        if ((surface == nullptr || *it == surface) && !(*it)->m_implicit) {
            (*it)->Release();
            it = m_attached.erase(it);
            found = true;
        } else {
            if (*it == surface)
                return DDERR_CANNOTDETACHSURFACE;
            ++it;
        }
    }
    return found || surface == nullptr ? DD_OK : DDERR_SURFACENOTATTACHED;
}

// Returns the first attachment whose caps contain every requested bit, with a reference added for
// the caller. Zero caps match the first attachment.
HRESULT IDirectDrawSurface4::GetAttachedSurface(LPDDSCAPS2 caps, IDirectDrawSurface4** out)
{
    if (caps == nullptr || out == nullptr)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    for (IDirectDrawSurface4* attached : m_attached) {
        if ((attached->m_caps & caps->dwCaps) == caps->dwCaps) {
            attached->AddRef();
            *out = attached;
            return DD_OK;
        }
    }
    return DDERR_NOTFOUND;
}

HRESULT IDirectDrawSurface4::GetAttachedSurface(LPDDSCAPS caps, IDirectDrawSurface4** out)
{
    if (caps == nullptr)
        return DDERR_INVALIDPARAMS;
    // The older caps are widened with zeroed extended words.
    DDSCAPS2 wide { caps->dwCaps, 0, 0, 0 };
    return GetAttachedSurface(&wide, out);
}

// Only a flippable primary can flip, and the chain runs from it through each next implicit
// attachment.
HRESULT IDirectDrawSurface4::Flip(IDirectDrawSurface4* target, DWORD)
{
    if (!(m_caps & DDSCAPS_FLIP) || !(m_caps & DDSCAPS_PRIMARYSURFACE))
        return DDERR_NOTFLIPPABLE;
    std::vector<IDirectDrawSurface4*> chain { this };
    for (IDirectDrawSurface4* s = this;;) {
        auto next = std::find_if(s->m_attached.begin(), s->m_attached.end(),
            [](IDirectDrawSurface4* a) { return a->m_implicit; });
        if (next == s->m_attached.end())
            break;
        s = *next;
        chain.push_back(s);
    }
    // A lost, locked or DC-holding surface anywhere in the chain stops the flip before any memory
    // moves.
    for (IDirectDrawSurface4* s : chain) {
        if (s->m_lost)
            return DDERR_SURFACELOST;
        if (s->m_locks > 0 || s->m_dc != nullptr)
            return DDERR_SURFACEBUSY;
    }
    if (target != nullptr) {
        // The search starts after the front, so the primary cannot be its own target; a target
        // exchanges memory only with the front.
        auto it = std::find(chain.begin() + 1, chain.end(), target);
        if (it == chain.end())
            return DDERR_INVALIDPARAMS;
        // Whole memory objects swap, so pixels are not copied and each surface's size, pitch and
        // format travel with them.
        std::swap(m_memory, target->m_memory);
    } else {
        // The back buffer's memory comes to the front; the front's goes to the end of the chain.
        for (std::size_t i = 0; i + 1 < chain.size(); ++i)
            std::swap(chain[i]->m_memory, chain[i + 1]->m_memory);
    }
    // Runs on the front, which now holds the former back buffer's memory.
    Present();
    return DD_OK;
}

HRESULT IDirectDrawSurface4::GetCaps(LPDDSCAPS2 caps)
{
    if (caps == nullptr)
        return DDERR_INVALIDPARAMS;
    *caps = { m_caps, m_caps2, 0, 0 };
    return DD_OK;
}

HRESULT IDirectDrawSurface4::GetColorKey(DWORD flags, LPDDCOLORKEY key)
{
    if (key == nullptr)
        return DDERR_INVALIDPARAMS;
    // If both flags are given, the source key wins.
    if (flags & DDCKEY_SRCBLT) {
        if (!m_hasSrcKey)
            return DDERR_NOCOLORKEY;
        *key = m_srcKey;
        return DD_OK;
    }
    if (flags & DDCKEY_DESTBLT) {
        if (!m_hasDestKey)
            return DDERR_NOCOLORKEY;
        *key = m_destKey;
        return DD_OK;
    }
    return DDERR_INVALIDPARAMS;
}

// Exactly one of the source and destination blit flags must be set. With neither, overlay flags
// get DDERR_NOOVERLAYHW. A null key clears the chosen key.
HRESULT IDirectDrawSurface4::SetColorKey(DWORD flags, LPDDCOLORKEY key)
{
    if (HRESULT hr = CheckUsable(); FAILED(hr))
        return hr;
    const bool source = (flags & DDCKEY_SRCBLT) != 0;
    const bool dest = (flags & DDCKEY_DESTBLT) != 0;
    if (source == dest) {
        if (flags & (DDCKEY_SRCOVERLAY | DDCKEY_DESTOVERLAY))
            return DDERR_NOOVERLAYHW;
        return DDERR_INVALIDPARAMS;
    }
    DDCOLORKEY value {};
    if (key != nullptr) {
        value = *key;
        // Without the colour-space flag a key is one value.
        if (!(flags & DDCKEY_COLORSPACE))
            value.dwColorSpaceHighValue = value.dwColorSpaceLowValue;
    }
    (source ? m_hasSrcKey : m_hasDestKey) = key != nullptr;
    (source ? m_srcKey : m_destKey) = value;
    return DD_OK;
}

// One DC at a time, and z-buffers cannot get one. The DC stays until ReleaseDC and makes Flip fail
// with DDERR_SURFACEBUSY meanwhile.
HRESULT IDirectDrawSurface4::GetDC(HDC* out)
{
    if (out == nullptr)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (HRESULT hr = CheckUsable(); FAILED(hr))
        return hr;
    if (m_dc != nullptr)
        return DDERR_DCALREADYCREATED;
    if (m_caps & DDSCAPS_ZBUFFER)
        return DDERR_CANTCREATEDC;
    m_dc = gdi::CreateViewDC(m_memory->View());
    if (m_dc == nullptr)
        return DDERR_CANTCREATEDC;
    *out = m_dc;
    return DD_OK;
}

// Only the DC handed out can be released, and releasing it presents the primary's drawing.
HRESULT IDirectDrawSurface4::ReleaseDC(HDC hdc)
{
    if (m_dc == nullptr)
        return DDERR_NODC;
    if (hdc != m_dc)
        return DDERR_INVALIDPARAMS;
    DeleteDC(m_dc);
    m_dc = nullptr;
    Present();
    return DD_OK;
}

HRESULT IDirectDrawSurface4::GetPixelFormat(LPDDPIXELFORMAT format)
{
    if (format == nullptr)
        return DDERR_INVALIDPARAMS;
    *format = m_pixelFormat;
    return DD_OK;
}

// Keeps the caller's dwSize but clears a full DDSURFACEDESC2, so the buffer must be that large.
HRESULT IDirectDrawSurface4::GetSurfaceDesc(LPDDSURFACEDESC2 desc)
{
    if (desc == nullptr)
        return DDERR_INVALIDPARAMS;
    const DWORD size = desc->dwSize;
    std::memset(desc, 0, sizeof(DDSURFACEDESC2));
    desc->dwSize = size;
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc->dwWidth = static_cast<DWORD>(m_memory->width);
    desc->dwHeight = static_cast<DWORD>(m_memory->height);
    desc->lPitch = static_cast<LONG>(m_memory->pitch);
    desc->ddpfPixelFormat = m_pixelFormat;
    desc->ddsCaps = { m_caps, m_caps2, 0, 0 };
    if (m_hasSrcKey) {
        desc->dwFlags |= DDSD_CKSRCBLT;
        desc->ddckCKSrcBlt = m_srcKey;
    }
    if (m_hasDestKey) {
        desc->dwFlags |= DDSD_CKDESTBLT;
        desc->ddckCKDestBlt = m_destKey;
    }
    // The back buffer count is the length of the implicit chain after this surface, so a front
    // with two back buffers reports 2.
    if (m_caps & DDSCAPS_FLIP) {
        desc->dwFlags |= DDSD_BACKBUFFERCOUNT;
        DWORD count = 0;
        for (const IDirectDrawSurface4* s = this;;) {
            auto next = std::find_if(s->m_attached.begin(), s->m_attached.end(),
                [](IDirectDrawSurface4* a) { return a->m_implicit; });
            if (next == s->m_attached.end())
                break;
            s = *next;
            ++count;
        }
        desc->dwBackBufferCount = count;
    }
    return DD_OK;
}

// Fills a DDSURFACEDESC2, then copies the fields the older structure shares while keeping the
// caller's dwSize.
HRESULT IDirectDrawSurface4::GetSurfaceDesc(LPDDSURFACEDESC desc)
{
    if (desc == nullptr)
        return DDERR_INVALIDPARAMS;
    DDSURFACEDESC2 wide {};
    GetSurfaceDesc(&wide);
    const DWORD size = desc->dwSize;
    std::memset(desc, 0, sizeof(DDSURFACEDESC));
    desc->dwSize = size;
    desc->dwFlags = wide.dwFlags;
    desc->dwWidth = wide.dwWidth;
    desc->dwHeight = wide.dwHeight;
    desc->lPitch = wide.lPitch;
    desc->dwBackBufferCount = wide.dwBackBufferCount;
    desc->ddckCKSrcBlt = wide.ddckCKSrcBlt;
    desc->ddckCKDestBlt = wide.ddckCKDestBlt;
    desc->ddpfPixelFormat = wide.ddpfPixelFormat;
    desc->ddsCaps.dwCaps = wide.ddsCaps.dwCaps;
    return DD_OK;
}

HRESULT IDirectDrawSurface4::IsLost()
{
    return m_lost ? DDERR_SURFACELOST : DD_OK;
}

// A primary stays lost with DDERR_WRONGMODE while its size or format differs from the device's, as
// a 640x480 primary does after a switch to 800x600. Otherwise it is restored and then each
// attachment, whose results are ignored.
HRESULT IDirectDrawSurface4::Restore()
{
    if (!m_lost)
        return DD_OK;
    if ((m_caps & DDSCAPS_PRIMARYSURFACE)
        && (m_device->width != m_memory->width || m_device->height != m_memory->height
            || m_device->format != m_memory->format))
        return DDERR_WRONGMODE;
    m_lost = false;
    for (IDirectDrawSurface4* attached : m_attached)
        attached->Restore();
    return DD_OK;
}

// Flags and event are ignored. Locks nest, and each one must be undone by Unlock before Present or
// Flip proceed.
HRESULT IDirectDrawSurface4::Lock(const RECT* rect, LPDDSURFACEDESC2 desc, DWORD, HANDLE)
{
    if (desc == nullptr)
        return DDERR_INVALIDPARAMS;
    if (HRESULT hr = CheckUsable(); FAILED(hr))
        return hr;
    RECT area { 0, 0, m_memory->width, m_memory->height };
    if (rect != nullptr) {
        // The rectangle must lie inside the surface and be non-empty; right and bottom are
        // exclusive.
        if (rect->left < 0 || rect->top < 0 || rect->right > m_memory->width || rect->bottom > m_memory->height
            || rect->left >= rect->right || rect->top >= rect->bottom)
            return DDERR_INVALIDRECT;
        area = *rect;
    }
    GetSurfaceDesc(desc);
    desc->dwFlags |= DDSD_LPSURFACE;
    // Points at the rectangle's top-left byte: on a 32-bit surface with pitch 2560, left 10 and
    // top 2 give 2*2560 + 10*32/8 = 5160.
    desc->lpSurface = m_memory->bytes.data() + static_cast<std::size_t>(area.top) * m_memory->pitch
        + static_cast<std::size_t>(area.left) * static_cast<std::size_t>(m_memory->format.bitCount) / 8;
    ++m_locks;
    return DD_OK;
}

// Locks through the DDSURFACEDESC2 overload, then fills the older description and copies the
// pointer; a failed lock leaves desc untouched.
HRESULT IDirectDrawSurface4::Lock(const RECT* rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event)
{
    if (desc == nullptr)
        return DDERR_INVALIDPARAMS;
    DDSURFACEDESC2 wide {};
    const HRESULT hr = Lock(rect, &wide, flags, event);
    if (FAILED(hr))
        return hr;
    GetSurfaceDesc(desc);
    desc->dwFlags |= DDSD_LPSURFACE;
    desc->lpSurface = wide.lpSurface;
    return hr;
}

// The rectangle is ignored. Each call undoes one Lock, and the last one lets Present show the
// primary.
HRESULT IDirectDrawSurface4::Unlock(const RECT*)
{
    if (m_locks == 0)
        return DDERR_NOTLOCKED;
    --m_locks;
    Present();
    return DD_OK;
}
