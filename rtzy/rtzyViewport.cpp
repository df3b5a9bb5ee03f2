/*
 * Wraps a retained-mode viewport so that each call records its result, and a missing viewport or
 * frame records a bad-object error instead of making the call. It also turns a device pixel into a
 * prop element. The pick goes from the picked array to the nearest visual, checks that it is a
 * mesh, and takes the last frame of its frame array. It then looks up that frame's wrapper as a
 * prop set and finds the element bound to the picked group. Each platform reference taken along
 * the way sits in a Held, so it is released on every early return.
 */
#include "rtzy/rtzyViewport.h"

#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyLog.h"
#include "rtzy/rtzyPropSet.h"

namespace {

// Releases a platform reference when it goes.
template<class T>
struct Held {
    // Stays null until a platform getter fills it through &p, and only a non-null pointer is
    // released.
    T* p { nullptr };
    Held() = default;
    // Copying is deleted so that the one reference is released exactly once.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held()
    {
        if (p)
            p->Release();
    }
};

}

rtzyDirect3DRMViewport::rtzyDirect3DRMViewport(IDirect3DRMViewport2* viewport)
    : m_pViewport(viewport)
{
    Bind(viewport);
}

rtzyDirect3DRMViewport::~rtzyDirect3DRMViewport()
{
    if (m_pViewport) {
        // Clears the application data only while it still names this wrapper, so a binding made by
        // another wrapper survives.
        if (m_pViewport->GetAppData() == reinterpret_cast<std::uintptr_t>(static_cast<rtzyDirect3DRMObject*>(this)))
            m_pViewport->SetAppData(0);
        m_pViewport->Release();
    }
    m_pObject = nullptr;
}

bool rtzyDirect3DRMViewport::Clear(std::uint32_t flags)
{
    // This check and those in the setters below record D3DRMERR_BADOBJECT without calling the
    // platform; otherwise the platform's own result is recorded and Record's answer returned.
    if (m_pViewport == nullptr)
        return Record(D3DRMERR_BADOBJECT);
    return Record(m_pViewport->Clear(flags));
}

bool rtzyDirect3DRMViewport::Render(rtzyDirect3DRMFrame3* frame)
{
    if (m_pViewport == nullptr || frame == nullptr || frame->GetFrame() == nullptr)
        return Record(D3DRMERR_BADOBJECT);
    return Record(m_pViewport->Render(frame->GetFrame()));
}

bool rtzyDirect3DRMViewport::SetFront(float front)
{
    if (m_pViewport == nullptr)
        return Record(D3DRMERR_BADOBJECT);
    return Record(m_pViewport->SetFront(front));
}

bool rtzyDirect3DRMViewport::SetBack(float back)
{
    if (m_pViewport == nullptr)
        return Record(D3DRMERR_BADOBJECT);
    return Record(m_pViewport->SetBack(back));
}

bool rtzyDirect3DRMViewport::SetField(float field)
{
    if (m_pViewport == nullptr)
        return Record(D3DRMERR_BADOBJECT);
    return Record(m_pViewport->SetField(field));
}

float rtzyDirect3DRMViewport::GetFront()
{
    // Without a viewport this gives 0 and, unlike the other calls, records nothing.
    return m_pViewport ? m_pViewport->GetFront() : 0.0f;
}

bool rtzyDirect3DRMViewport::Pick(int x, int y, IDirect3DRMPickedArray** picked)
{
    if (m_pViewport == nullptr)
        return Record(D3DRMERR_BADOBJECT);
    return Record(m_pViewport->Pick(x, y, picked));
}

rtzyPropElement* rtzyViewport::Pick(unsigned x, unsigned y)
{
    rtzyLog& log = rtzyLog::Library();
    log.Log("\r\nrtzyViewport::Pick -- x coord:%u, y coord:%u", x, y);
    Held<IDirect3DRMPickedArray> picked;
    // A call that reports success but leaves the array null is treated as a failure too.
    if (!rtzyDirect3DRMViewport::Pick(int(x), int(y), &picked.p) || picked.p == nullptr) {
        log.Log("\r\nrtzyViewport::Pick failed (%s)", RtzyErrorName(m_lastResult).c_str());
        return nullptr;
    }
    // An empty array means the point is over the background.
    if (picked.p->GetSize() == 0)
        return nullptr;

    Held<IDirect3DRMVisual> visual;
    Held<IDirect3DRMFrameArray> frames;
    D3DRMPICKDESC desc {};
    // Only entry 0, the nearest pick, is used, and its visual and frame array must both be
    // present.
    if (!Record(picked.p->GetPick(0, &visual.p, &frames.p, &desc)) || visual.p == nullptr || frames.p == nullptr)
        return nullptr;
    log.Log("\r\nrtzyViewport::Pick -- group idx:%u, face idx:%u", unsigned(desc.lGroupIdx), unsigned(desc.ulFaceIdx));

    Held<IUnknown> mesh;
    void* queried = nullptr;
    // A visual that is not a mesh gives null; the mesh is held only so that the reference taken by
    // the query is released.
    if (visual.p->QueryInterface(IID_IDirect3DRMMesh, &queried) < 0 || queried == nullptr)
        return nullptr;
    mesh.p = static_cast<IUnknown*>(static_cast<IDirect3DRMMesh*>(queried));

    const std::uint32_t count = frames.p->GetSize();
    // Guards count - 1 below, which would wrap around for an empty array; with count 3, element 2
    // is taken.
    if (count == 0)
        return nullptr;
    Held<IDirect3DRMFrame3> frame;
    if (frames.p->GetElement(count - 1, &frame.p) < 0 || frame.p == nullptr)
        return nullptr;
    Held<IDirect3DRMFrame3> frame3;
    queried = nullptr;
    // The query gives a reference of its own, released by frame3 apart from the one frame holds.
    if (frame.p->QueryInterface(IID_IDirect3DRMFrame3, &queried) < 0 || queried == nullptr)
        return nullptr;
    frame3.p = static_cast<IDirect3DRMFrame3*>(queried);

    // A nearer visual that is not part of a prop set hides everything behind it.
    auto* wrapper = WrapperOf<rtzyDirect3DRMFrame3>(frame3.p);
    if (wrapper == nullptr || !wrapper->IsPropSet())
        return nullptr;
    // The static cast depends on IsPropSet having been checked just above.
    auto* set = static_cast<rtzyPropSet*>(wrapper);
    // Looks the element up by the picked group index; null when no element is bound to that group.
    rtzyPropElement* element = set->GetElements().Find(desc.lGroupIdx);
    if (element)
        log.Log("\r\nrtzyViewport::Pick -- element found '%s' in propset '%s'", element->GetName().c_str(),
            set->GetName().c_str());
    return element;
}
