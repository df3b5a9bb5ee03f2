#pragma once
// Lights and materials. A light shines on the whole scene once a frame of that scene holds it; it
// sits at that frame's origin and points along that frame's z axis.

#include "platform/d3drm/RMObject.h"

class IDirect3DRMLight : public IDirect3DRMObject {
public:
    IDirect3DRMLight(D3DRMLIGHTTYPE type, D3DCOLOR color)
        : type_(type)
        , color_(color)
    {
    }

    HRESULT SetType(D3DRMLIGHTTYPE type);
    D3DRMLIGHTTYPE GetType() const { return type_; }
    HRESULT SetColor(D3DCOLOR color)
    {
        color_ = color;
        return D3DRM_OK;
    }
    HRESULT SetColorRGB(D3DVALUE r, D3DVALUE g, D3DVALUE b) { return SetColor(D3DRMCreateColorRGB(r, g, b)); }
    D3DCOLOR GetColor() const { return color_; }
    // Point and spot lights reach no further than the range.
    HRESULT SetRange(D3DVALUE range);
    D3DVALUE GetRange() const { return range_; }
    // Spot cones, as angles in radians from the axis: fully lit inside the umbra, dark outside the penumbra.
    HRESULT SetUmbra(D3DVALUE angle);
    D3DVALUE GetUmbra() const { return umbra_; }
    HRESULT SetPenumbra(D3DVALUE angle);
    D3DVALUE GetPenumbra() const { return penumbra_; }
    // Intensity at distance d is colour / (constant + linear * d + quadratic * d * d).
    HRESULT SetConstantAttenuation(D3DVALUE v);
    HRESULT SetLinearAttenuation(D3DVALUE v);
    HRESULT SetQuadraticAttenuation(D3DVALUE v);
    D3DVALUE GetConstantAttenuation() const { return constant_; }
    D3DVALUE GetLinearAttenuation() const { return linear_; }
    D3DVALUE GetQuadraticAttenuation() const { return quadratic_; }

protected:
    void* FindInterface(REFIID iid) override;

private:
    D3DRMLIGHTTYPE type_;
    D3DCOLOR color_;
    D3DVALUE range_ = 256.0f;
    D3DVALUE umbra_ = 0.4f;
    D3DVALUE penumbra_ = 0.5f;
    D3DVALUE constant_ = 1.0f, linear_ = 0.0f, quadratic_ = 0.0f;
};

// Surface properties beyond the colour: emitted light and a specular highlight of some power.
class IDirect3DRMMaterial2 : public IDirect3DRMObject {
public:
    explicit IDirect3DRMMaterial2(D3DVALUE power)
        : power_(power)
    {
    }
    HRESULT SetPower(D3DVALUE power)
    {
        power_ = power;
        return D3DRM_OK;
    }
    D3DVALUE GetPower() const { return power_; }
    HRESULT SetSpecular(D3DVALUE r, D3DVALUE g, D3DVALUE b)
    {
        specular_[0] = r, specular_[1] = g, specular_[2] = b;
        return D3DRM_OK;
    }
    HRESULT GetSpecular(D3DVALUE* r, D3DVALUE* g, D3DVALUE* b) const;
    HRESULT SetEmissive(D3DVALUE r, D3DVALUE g, D3DVALUE b)
    {
        emissive_[0] = r, emissive_[1] = g, emissive_[2] = b;
        return D3DRM_OK;
    }
    HRESULT GetEmissive(D3DVALUE* r, D3DVALUE* g, D3DVALUE* b) const;
    const float* Specular() const { return specular_; }
    const float* Emissive() const { return emissive_; }

protected:
    void* FindInterface(REFIID iid) override;

private:
    D3DVALUE power_;
    float specular_[3] = { 0, 0, 0 };
    float emissive_[3] = { 0, 0, 0 };
};
