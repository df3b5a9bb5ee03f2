/*
 * Setters for a light's type, range, spot cone angles and attenuation factors, each checking its
 * value before storing it, together with the interface lookups of lights and materials and the
 * material's specular and emissive getters.
 */
#include "platform/d3drm/Light.h"

HRESULT IDirect3DRMLight::SetType(D3DRMLIGHTTYPE type)
{
    // Values past D3DRMLIGHT_PARALLELPOINT are refused, and the stored type is left as it was.
    if (type > D3DRMLIGHT_PARALLELPOINT)
        return D3DRMERR_BADVALUE;
    m_type = type;
    return D3DRM_OK;
}

HRESULT IDirect3DRMLight::SetRange(D3DVALUE range)
{
    // Written as !(range >= 0) so that NaN is refused along with negatives, while zero is
    // accepted. The same test guards the cone angles and the three attenuation factors below.
    if (!(range >= 0))
        return D3DRMERR_BADVALUE;
    m_range = range;
    return D3DRM_OK;
}

HRESULT IDirect3DRMLight::SetUmbra(D3DVALUE angle)
{
    if (!(angle >= 0))
        return D3DRMERR_BADVALUE;
    m_umbra = angle;
    return D3DRM_OK;
}

HRESULT IDirect3DRMLight::SetPenumbra(D3DVALUE angle)
{
    if (!(angle >= 0))
        return D3DRMERR_BADVALUE;
    m_penumbra = angle;
    return D3DRM_OK;
}

HRESULT IDirect3DRMLight::SetConstantAttenuation(D3DVALUE v)
{
    if (!(v >= 0))
        return D3DRMERR_BADVALUE;
    m_constant = v;
    return D3DRM_OK;
}

HRESULT IDirect3DRMLight::SetLinearAttenuation(D3DVALUE v)
{
    if (!(v >= 0))
        return D3DRMERR_BADVALUE;
    m_linear = v;
    return D3DRM_OK;
}

HRESULT IDirect3DRMLight::SetQuadraticAttenuation(D3DVALUE v)
{
    if (!(v >= 0))
        return D3DRMERR_BADVALUE;
    m_quadratic = v;
    return D3DRM_OK;
}

void* IDirect3DRMLight::FindInterface(REFIID iid)
{
    // Only this class's own IID is answered here; every other IID goes to the base lookup.
    if (iid == IID_IDirect3DRMLight)
        return this;
    return IDirect3DRMObject::FindInterface(iid);
}

HRESULT IDirect3DRMMaterial2::GetSpecular(D3DVALUE* r, D3DVALUE* g, D3DVALUE* b) const
{
    // All three pointers are required; on failure none of them is written.
    if (!r || !g || !b)
        return D3DRMERR_BADVALUE;
    *r = m_specular[0], *g = m_specular[1], *b = m_specular[2];
    return D3DRM_OK;
}

HRESULT IDirect3DRMMaterial2::GetEmissive(D3DVALUE* r, D3DVALUE* g, D3DVALUE* b) const
{
    if (!r || !g || !b)
        return D3DRMERR_BADVALUE;
    *r = m_emissive[0], *g = m_emissive[1], *b = m_emissive[2];
    return D3DRM_OK;
}

void* IDirect3DRMMaterial2::FindInterface(REFIID iid)
{
    if (iid == IID_IDirect3DRMMaterial2)
        return this;
    return IDirect3DRMObject::FindInterface(iid);
}
