#pragma once

// The wrappers of retained-mode objects. Each holds one platform object, records the result of
// its last platform call, and binds itself as that object's application data, so that an object
// met in a pick leads back to its wrapper. A wrapper unbinds itself when it goes, so a frame
// that outlives its wrapper (its parent still holds it) leads to nothing instead of to freed
// memory.
//
// Frames: rtzyDirect3DRMFrame3 forwards the frame operations; a null reference frame means the
// frame's parent, and at the root the world. rtzyFrame, rtzyScene and rtzyCamera own their
// frames. Deleting a frame wrapper does not detach the frame: its parent keeps it until the
// holder calls DeleteChild.

#include "rtzy/rtzyObject.h"

#include "platform/d3drm/D3DRM.h"

class rtzyDirect3DRMObject : public rtzyObject {
public:
    rtzyDirect3DRMObject() = default;
    ~rtzyDirect3DRMObject() override;
    rtzyDirect3DRMObject(const rtzyDirect3DRMObject&) = delete;
    rtzyDirect3DRMObject& operator=(const rtzyDirect3DRMObject&) = delete;

    // Binds the wrapper (or any value) as the platform object's application data.
    bool SetAppData(std::uintptr_t data);
    IDirect3DRMObject* GetObject() const { return m_pObject; }

    // The wrapper bound to a platform object, or null when the library did not wrap it.
    template<class Wrapper>
    static Wrapper* WrapperOf(const IDirect3DRMObject* object)
    {
        if (object == nullptr)
            return nullptr;
        return dynamic_cast<Wrapper*>(reinterpret_cast<rtzyDirect3DRMObject*>(object->GetAppData()));
    }

protected:
    // Takes the object (the reference stays with the derived class) and binds the wrapper to it.
    void Bind(IDirect3DRMObject* object);

    IDirect3DRMObject* m_pObject { nullptr };
};

class rtzyDirect3DRMVisual : public rtzyDirect3DRMObject {
public:
    // What a frame's AddVisual and DeleteVisual are given; null for the mesh builder.
    virtual IUnknown* GetVisual() const { return nullptr; }
};

#include "rtzy/Forward.h"

class rtzyDirect3DRMFrame3 : public rtzyDirect3DRMVisual {
public:
    rtzyDirect3DRMFrame3() = default;
    // Takes the frame's reference; owns releases it with the wrapper.
    rtzyDirect3DRMFrame3(IDirect3DRMFrame3* frame, bool owns);
    ~rtzyDirect3DRMFrame3() override;

    IUnknown* GetVisual() const override { return m_pFrame; }
    IDirect3DRMFrame3* GetFrame() const { return m_pFrame; }
    bool IsPropSet() const { return m_isPropSet; }
    bool OwnsFrame() const { return m_ownsFrame; }

    bool AddChild(rtzyDirect3DRMFrame3* child);
    bool AddLight(rtzyDirect3DRMLight* light);
    bool AddRotation(D3DRMCOMBINETYPE type, float x, float y, float z, float angle);
    bool AddTransform(D3DRMCOMBINETYPE type, const D3DRMMATRIX4D matrix);
    bool AddTranslation(D3DRMCOMBINETYPE type, float x, float y, float z);
    bool AddVisual(rtzyDirect3DRMVisual* visual);
    bool DeleteChild(rtzyDirect3DRMFrame3* child);
    bool DeleteVisual(rtzyDirect3DRMVisual* visual);
    bool GetOrientation(D3DVECTOR* direction, D3DVECTOR* up, rtzyDirect3DRMFrame3* reference = nullptr);
    // The parent's wrapper; null at the root, when the parent has no wrapper, or on failure.
    rtzyDirect3DRMFrame3* GetParent();
    bool GetPosition(D3DVECTOR* position, rtzyDirect3DRMFrame3* reference = nullptr);
    // Relative to the world.
    bool GetTransform(D3DRMMATRIX4D matrix);
    bool Move(float delta);
    bool SetColor(D3DCOLOR color);
    bool SetMaterialMode(D3DRMMATERIALMODE mode);
    bool SetOrientation(float dx, float dy, float dz, float ux, float uy, float uz,
        rtzyDirect3DRMFrame3* reference = nullptr);
    bool SetPosition(float x, float y, float z, rtzyDirect3DRMFrame3* reference = nullptr);
    bool SetPosition(const D3DVECTOR& position, rtzyDirect3DRMFrame3* reference = nullptr);
    // Null removes the frame's texture.
    bool SetTexture(rtzyDirect3DRMTexture3* texture);
    bool SetZbufferMode(D3DRMZBUFFERMODE mode);
    // Frame coordinates to world coordinates.
    bool Transform(D3DVECTOR* world, const D3DVECTOR* local);
    // The reference's frame, else the parent's frame, else null (the world).
    IDirect3DRMFrame3* GetReference(rtzyDirect3DRMFrame3* reference) const;

protected:
    // Takes a frame after default construction (the prop and prop-set constructors).
    void TakeFrame(IDirect3DRMFrame3* frame, bool owns);

    bool m_isPropSet { false };
    IDirect3DRMFrame3* m_pFrame { nullptr };
    bool m_ownsFrame { false };
};

// A frame of its own, made parentless; the holder attaches it where it belongs.
class rtzyFrame : public rtzyDirect3DRMFrame3 {
public:
    rtzyFrame();
};

class rtzyScene : public rtzyDirect3DRMFrame3 {
public:
    using rtzyDirect3DRMFrame3::rtzyDirect3DRMFrame3;
};

class rtzyCamera : public rtzyDirect3DRMFrame3 {
public:
    using rtzyDirect3DRMFrame3::rtzyDirect3DRMFrame3;
};

class rtzyDirect3DRMLight : public rtzyDirect3DRMObject {
public:
    // Takes the reference.
    explicit rtzyDirect3DRMLight(IDirect3DRMLight* light);
    ~rtzyDirect3DRMLight() override;

    bool SetColor(D3DCOLOR color);
    IDirect3DRMLight* GetLight() const { return m_pLight; }

private:
    IDirect3DRMLight* m_pLight;
};

class rtzyDirect3DRMWrap : public rtzyDirect3DRMObject {
public:
    // Takes the reference.
    explicit rtzyDirect3DRMWrap(IDirect3DRMWrap* wrap);
    ~rtzyDirect3DRMWrap() override;

    // Computes the texture coordinates of the object's visuals.
    bool Apply(rtzyDirect3DRMObject* object);
    IDirect3DRMWrap* GetWrap() const { return m_pWrap; }

private:
    IDirect3DRMWrap* m_pWrap;
};
