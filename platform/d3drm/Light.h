#pragma once
// Lights and materials. A light shines on the whole scene once a frame of that scene holds it; it
// sits at that frame's origin and points along that frame's z axis.

#include "platform/d3drm/RMObject.h"

class IDirect3DRMLight : public IDirect3DRMObject {
public:
    IDirect3DRMLight(D3DRMLIGHTTYPE type, D3DCOLOR color)
        : m_type(type)
        , m_color(color)
    {
    }

    HRESULT SetType(D3DRMLIGHTTYPE type);
    D3DRMLIGHTTYPE GetType() const { return m_type; }
    HRESULT SetColor(D3DCOLOR color)
    {
        m_color = color;
        return D3DRM_OK;
    }
    HRESULT SetColorRGB(D3DVALUE r, D3DVALUE g, D3DVALUE b) { return SetColor(D3DRMCreateColorRGB(r, g, b)); }
    D3DCOLOR GetColor() const { return m_color; }
    // Point and spot lights reach no further than the range.
    HRESULT SetRange(D3DVALUE range);
    D3DVALUE GetRange() const { return m_range; }
    // Spot cones, as angles in radians from the axis: fully lit inside the umbra, dark outside the penumbra.
    HRESULT SetUmbra(D3DVALUE angle);
    D3DVALUE GetUmbra() const { return m_umbra; }
    HRESULT SetPenumbra(D3DVALUE angle);
    D3DVALUE GetPenumbra() const { return m_penumbra; }
    // Intensity at distance d is colour / (constant + linear * d + quadratic * d * d).
    HRESULT SetConstantAttenuation(D3DVALUE v);
    HRESULT SetLinearAttenuation(D3DVALUE v);
    HRESULT SetQuadraticAttenuation(D3DVALUE v);
    D3DVALUE GetConstantAttenuation() const { return m_constant; }
    D3DVALUE GetLinearAttenuation() const { return m_linear; }
    D3DVALUE GetQuadraticAttenuation() const { return m_quadratic; }

protected:
    void* FindInterface(REFIID iid) override;

private:
    D3DRMLIGHTTYPE m_type;
    D3DCOLOR m_color;
    D3DVALUE m_range = 256.0f;
    D3DVALUE m_umbra = 0.4f;
    D3DVALUE m_penumbra = 0.5f;
    D3DVALUE m_constant = 1.0f, m_linear = 0.0f, m_quadratic = 0.0f;
};

// Surface properties beyond the colour: emitted light and a specular highlight of some power.
class IDirect3DRMMaterial2 : public IDirect3DRMObject {
public:
    explicit IDirect3DRMMaterial2(D3DVALUE power)
        : m_power(power)
    {
    }
    HRESULT SetPower(D3DVALUE power)
    {
        m_power = power;
        return D3DRM_OK;
    }
    D3DVALUE GetPower() const { return m_power; }
    HRESULT SetSpecular(D3DVALUE r, D3DVALUE g, D3DVALUE b)
    {
        m_specular[0] = r, m_specular[1] = g, m_specular[2] = b;
        return D3DRM_OK;
    }
    HRESULT GetSpecular(D3DVALUE* r, D3DVALUE* g, D3DVALUE* b) const;
    HRESULT SetEmissive(D3DVALUE r, D3DVALUE g, D3DVALUE b)
    {
        m_emissive[0] = r, m_emissive[1] = g, m_emissive[2] = b;
        return D3DRM_OK;
    }
    HRESULT GetEmissive(D3DVALUE* r, D3DVALUE* g, D3DVALUE* b) const;
    const float* Specular() const { return m_specular; }
    const float* Emissive() const { return m_emissive; }

protected:
    void* FindInterface(REFIID iid) override;

private:
    D3DVALUE m_power;
    float m_specular[3] = { 0, 0, 0 };
    float m_emissive[3] = { 0, 0, 0 };
};
