#pragma once

// Vector helpers of the collision kit and the user's movement, over the platform's vector
// operators. Normalising divides by the length, as the kit's results are compared exactly.

#include "platform/d3drm/Math3D.h"

#include <cmath>

inline float Dot(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float Length(const D3DVECTOR& v)
{
    return std::sqrt(Dot(v, v));
}
inline bool IsZero(const D3DVECTOR& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// Divides by the length; the zero vector stays zero.
inline D3DVECTOR Normalize(const D3DVECTOR& v)
{
    const float length = Length(v);
    return length == 0.0f ? v : D3DVECTOR { v.x / length, v.y / length, v.z / length };
}
