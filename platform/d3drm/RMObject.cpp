/*
 * Interface lookup, name copying and the reference handling of frame arrays and pick results.
 * QueryInterface asks the virtual FindInterface for a pointer, and each subclass's FindInterface
 * checks its own id before deferring to its base, so a visual answers for its own id, the object
 * id and IUnknown. Frame arrays take a reference to every frame appended and release them all when
 * destroyed, while GetElement and GetPick add a reference to each pointer they hand out.
 */
#include "platform/d3drm/RMObject.h"

#include "platform/d3drm/Frame.h"

HRESULT IDirect3DRMObject::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = FindInterface(iid);
    if (!*out)
        return E_NOINTERFACE;
    // A reference is taken only when an interface was found, so a failed query leaves the count
    // unchanged.
    AddRef();
    return D3DRM_OK;
}

void* IDirect3DRMObject::FindInterface(REFIID iid)
{
    if (iid == IID_IUnknown)
        return static_cast<IUnknown*>(this);
    if (iid == IID_IDirect3DRMObject)
        return this;
    return nullptr;
}

HRESULT IDirect3DRMObject::GetName(std::uint32_t* size, char* name) const
{
    if (!size)
        return D3DRMERR_BADVALUE;
    // The size includes the terminator, so an empty name still needs 1 byte.
    std::uint32_t needed = static_cast<std::uint32_t>(m_name.size() + 1);
    // With a null name only the size is reported, so a caller can ask first and then allocate; a
    // buffer that is too small fails and leaves size unchanged.
    if (name) {
        if (*size < needed)
            return D3DRMERR_BADVALUE;
        std::memcpy(name, m_name.c_str(), needed);
    }
    *size = needed;
    return D3DRM_OK;
}

void* IDirect3DRMVisual::FindInterface(REFIID iid)
{
    if (iid == IID_IDirect3DRMVisual)
        return this;
    return IDirect3DRMObject::FindInterface(iid);
}

HRESULT IDirect3DRMFrameArray::GetElement(std::uint32_t index, IDirect3DRMFrame3** out) const
{
    if (!out)
        return D3DRMERR_BADVALUE;
    *out = nullptr;
    if (index >= m_frames.size())
        return D3DRMERR_BADVALUE;
    *out = m_frames[index];
    (*out)->AddRef();
    return D3DRM_OK;
}

void IDirect3DRMFrameArray::Append(IDirect3DRMFrame3* frame)
{
    frame->AddRef();
    m_frames.push_back(frame);
}

IDirect3DRMFrameArray::~IDirect3DRMFrameArray()
{
    for (auto* f : m_frames)
        f->Release();
}

void* IDirect3DRMFrameArray::FindInterface(REFIID iid)
{
    if (iid == IID_IDirect3DRMFrameArray)
        return this;
    return IDirect3DRMObject::FindInterface(iid);
}

HRESULT IDirect3DRMPickedArray::GetPick(std::uint32_t index, IDirect3DRMVisual** visual,
    IDirect3DRMFrameArray** frames, D3DRMPICKDESC* desc) const
{
    if (index >= m_picks.size())
        return D3DRMERR_BADVALUE;
    const Record& r = m_picks[index];
    // Each output is optional; the visual and frames returned carry a reference the caller must
    // release.
    if (visual) {
        *visual = r.visual.get();
        (*visual)->AddRef();
    }
    if (frames) {
        *frames = r.frames.get();
        (*frames)->AddRef();
    }
    if (desc)
        *desc = r.desc;
    return D3DRM_OK;
}

void* IDirect3DRMPickedArray::FindInterface(REFIID iid)
{
    if (iid == IID_IDirect3DRMPickedArray)
        return this;
    return IDirect3DRMObject::FindInterface(iid);
}
