/*
 * Binds each retained-mode wrapper to its platform object through the object's application data,
 * and forwards frame, light and wrap calls while recording every platform result. Bind stores the
 * wrapper's base-class address and WrapperOf reads it back. Each destructor clears that data only
 * while it still names the same wrapper, so a platform object that outlives its wrapper leads
 * nowhere. Derived destructors first unbind and release their own object, then null m_pObject so
 * the base destructor has nothing left to touch. Frame calls pass through a guard that fails with
 * a bad-object result while the wrapper holds no frame.
 */
#include "rtzy/rtzyDirect3DRMObject.h"

#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyTexture.h"

namespace {

// The conversion to the base-class pointer matters: a derived this is adjusted to its
// rtzyDirect3DRMObject part here, which is the same address Bind stored and the one WrapperOf
// casts the application data back to.
std::uintptr_t AppDataOf(const rtzyDirect3DRMObject* wrapper)
{
    return reinterpret_cast<std::uintptr_t>(wrapper);
}

}

rtzyDirect3DRMObject::~rtzyDirect3DRMObject()
{
    // A platform object may outlive its wrapper (a parent frame, a mesh group still holds it).
    if (m_pObject && m_pObject->GetAppData() == AppDataOf(this))
        m_pObject->SetAppData(0);
}

bool rtzyDirect3DRMObject::SetAppData(std::uintptr_t data)
{
    if (m_pObject == nullptr)
        return Record(D3DRMERR_BADOBJECT);
    return Record(m_pObject->SetAppData(data));
}

void rtzyDirect3DRMObject::Bind(IDirect3DRMObject* object)
{
    // The object is stored before binding so that SetAppData below has something to call; a null
    // object leaves the wrapper unbound and its calls failing.
    m_pObject = object;
    if (object)
        SetAppData(AppDataOf(this));
}

rtzyDirect3DRMFrame3::rtzyDirect3DRMFrame3(IDirect3DRMFrame3* frame, bool owns)
{
    TakeFrame(frame, owns);
}

void rtzyDirect3DRMFrame3::TakeFrame(IDirect3DRMFrame3* frame, bool owns)
{
    m_pFrame = frame;
    m_ownsFrame = owns;
    // Binding through the base makes this wrapper what WrapperOf finds for the frame; owns only
    // decides whether the destructor releases the reference.
    Bind(frame);
}

rtzyDirect3DRMFrame3::~rtzyDirect3DRMFrame3()
{
    if (m_pFrame) {
        if (m_pFrame->GetAppData() == AppDataOf(this))
            m_pFrame->SetAppData(0);
        // A borrowed frame is left alive; only a reference the wrapper owns is released.
        if (m_ownsFrame)
            m_pFrame->Release();
    }
    // Nulling both pointers keeps the base destructor from reading the application data of a frame
    // that may have been released just above.
    m_pObject = nullptr;
    m_pFrame = nullptr;
}

IDirect3DRMFrame3* rtzyDirect3DRMFrame3::GetReference(rtzyDirect3DRMFrame3* reference) const
{
    if (reference)
        return reference->m_pFrame;
    return m_pFrame ? m_pFrame->Parent() : nullptr;
}

// The macro leaves early with the recorded bad-object result, so every forwarder below reports
// failure on a frameless wrapper instead of calling through null.
#define RTZY_NEED_FRAME()                      \
    do {                                       \
        if (m_pFrame == nullptr)               \
            return Record(D3DRMERR_BADOBJECT); \
    } while (0)

bool rtzyDirect3DRMFrame3::AddChild(rtzyDirect3DRMFrame3* child)
{
    RTZY_NEED_FRAME();
    // A null child is passed on as a null frame, so the platform's own error is what gets
    // recorded.
    return Record(m_pFrame->AddChild(child ? child->m_pFrame : nullptr));
}

bool rtzyDirect3DRMFrame3::AddLight(rtzyDirect3DRMLight* light)
{
    RTZY_NEED_FRAME();
    return Record(m_pFrame->AddLight(light ? light->GetLight() : nullptr));
}

bool rtzyDirect3DRMFrame3::AddRotation(D3DRMCOMBINETYPE type, float x, float y, float z, float angle)
{
    RTZY_NEED_FRAME();
    return Record(m_pFrame->AddRotation(type, x, y, z, angle));
}

bool rtzyDirect3DRMFrame3::AddTransform(D3DRMCOMBINETYPE type, const D3DRMMATRIX4D matrix)
{
    RTZY_NEED_FRAME();
    return Record(m_pFrame->AddTransform(type, matrix));
}

bool rtzyDirect3DRMFrame3::AddTranslation(D3DRMCOMBINETYPE type, float x, float y, float z)
{
    RTZY_NEED_FRAME();
    return Record(m_pFrame->AddTranslation(type, x, y, z));
}

bool rtzyDirect3DRMFrame3::AddVisual(rtzyDirect3DRMVisual* visual)
{
    RTZY_NEED_FRAME();
    return Record(m_pFrame->AddVisual(visual ? visual->GetVisual() : nullptr));
}

bool rtzyDirect3DRMFrame3::DeleteChild(rtzyDirect3DRMFrame3* child)
{
    RTZY_NEED_FRAME();
    return Record(m_pFrame->DeleteChild(child ? child->m_pFrame : nullptr));
}

bool rtzyDirect3DRMFrame3::DeleteVisual(rtzyDirect3DRMVisual* visual)
{
    RTZY_NEED_FRAME();
    return Record(m_pFrame->DeleteVisual(visual ? visual->GetVisual() : nullptr));
}

bool rtzyDirect3DRMFrame3::GetOrientation(D3DVECTOR* direction, D3DVECTOR* up, rtzyDirect3DRMFrame3* reference)
{
    RTZY_NEED_FRAME();
    return Record(m_pFrame->GetOrientation(GetReference(reference), direction, up));
}

rtzyDirect3DRMFrame3* rtzyDirect3DRMFrame3::GetParent()
{
    if (m_pFrame == nullptr) {
        Record(D3DRMERR_BADOBJECT);
        return nullptr;
    }
    IDirect3DRMFrame3* parent = nullptr;
    // A failed call and a root frame both return null here; only the failure is recorded as an
    // error.
    if (!Record(m_pFrame->GetParent(&parent)) || parent == nullptr)
        return nullptr;
    auto* wrapper = WrapperOf<rtzyDirect3DRMFrame3>(parent);
    // The reference GetParent handed out is dropped at once; the returned wrapper carries none.
    parent->Release();
    return wrapper;
}

bool rtzyDirect3DRMFrame3::GetPosition(D3DVECTOR* position, rtzyDirect3DRMFrame3* reference)
{
    RTZY_NEED_FRAME();
    return Record(m_pFrame->GetPosition(GetReference(reference), position));
}

bool rtzyDirect3DRMFrame3::GetTransform(D3DRMMATRIX4D matrix)
{
    RTZY_NEED_FRAME();
    // Unlike GetPosition and GetOrientation, this call does not go through GetReference.
    return Record(m_pFrame->GetTransform(nullptr, matrix));
}

bool rtzyDirect3DRMFrame3::Move(float delta)
{
    RTZY_NEED_FRAME();
    return Record(m_pFrame->Move(delta));
}

bool rtzyDirect3DRMFrame3::SetColor(D3DCOLOR color)
{
    RTZY_NEED_FRAME();
    return Record(m_pFrame->SetColor(color));
}

bool rtzyDirect3DRMFrame3::SetMaterialMode(D3DRMMATERIALMODE mode)
{
    RTZY_NEED_FRAME();
    return Record(m_pFrame->SetMaterialMode(mode));
}

bool rtzyDirect3DRMFrame3::SetOrientation(float dx, float dy, float dz, float ux, float uy, float uz,
    rtzyDirect3DRMFrame3* reference)
{
    RTZY_NEED_FRAME();
    return Record(m_pFrame->SetOrientation(GetReference(reference), dx, dy, dz, ux, uy, uz));
}

bool rtzyDirect3DRMFrame3::SetPosition(float x, float y, float z, rtzyDirect3DRMFrame3* reference)
{
    RTZY_NEED_FRAME();
    return Record(m_pFrame->SetPosition(GetReference(reference), x, y, z));
}

bool rtzyDirect3DRMFrame3::SetPosition(const D3DVECTOR& position, rtzyDirect3DRMFrame3* reference)
{
    return SetPosition(position.x, position.y, position.z, reference);
}

bool rtzyDirect3DRMFrame3::SetTexture(rtzyDirect3DRMTexture3* texture)
{
    RTZY_NEED_FRAME();
    return Record(m_pFrame->SetTexture(texture ? texture->GetTexture() : nullptr));
}

bool rtzyDirect3DRMFrame3::SetZbufferMode(D3DRMZBUFFERMODE mode)
{
    RTZY_NEED_FRAME();
    return Record(m_pFrame->SetZbufferMode(mode));
}

bool rtzyDirect3DRMFrame3::Transform(D3DVECTOR* world, const D3DVECTOR* local)
{
    RTZY_NEED_FRAME();
    return Record(m_pFrame->Transform(world, local));
}

rtzyFrame::rtzyFrame()
{
    rtzyDirectX* library = rtzyDirectX::Current();
    // When there is no current library or creation fails, the wrapper stays frameless, and every
    // frame call then records a bad-object result.
    IDirect3DRMFrame3* frame = library ? library->CreateFrameInterface(nullptr) : nullptr;
    if (frame)
        TakeFrame(frame, true);
}

rtzyDirect3DRMLight::rtzyDirect3DRMLight(IDirect3DRMLight* light)
    : m_pLight(light)
{
    Bind(light);
}

rtzyDirect3DRMLight::~rtzyDirect3DRMLight()
{
    if (m_pLight) {
        if (m_pLight->GetAppData() == AppDataOf(this))
            m_pLight->SetAppData(0);
        // The light's reference always belongs to the wrapper, so it is released unconditionally
        // once the wrapper is unbound.
        m_pLight->Release();
    }
    m_pObject = nullptr;
}

bool rtzyDirect3DRMLight::SetColor(D3DCOLOR color)
{
    if (m_pLight == nullptr)
        return Record(D3DRMERR_BADOBJECT);
    return Record(m_pLight->SetColor(color));
}

rtzyDirect3DRMWrap::rtzyDirect3DRMWrap(IDirect3DRMWrap* wrap)
    : m_pWrap(wrap)
{
    Bind(wrap);
}

rtzyDirect3DRMWrap::~rtzyDirect3DRMWrap()
{
    if (m_pWrap) {
        if (m_pWrap->GetAppData() == AppDataOf(this))
            m_pWrap->SetAppData(0);
        m_pWrap->Release();
    }
    m_pObject = nullptr;
}

bool rtzyDirect3DRMWrap::Apply(rtzyDirect3DRMObject* object)
{
    // The target must have a platform object bound; an unbound or frameless wrapper fails here
    // without any platform call.
    if (m_pWrap == nullptr || object == nullptr || object->GetObject() == nullptr)
        return Record(D3DRMERR_BADOBJECT);
    return Record(m_pWrap->Apply(object->GetObject()));
}
