#pragma once
// Vector and matrix arithmetic of the scene library. Row vectors: a point p becomes p * M, the
// translation sits in elements 12 to 14, and a frame's world matrix is local * parent-world.
// Coordinates are left-handed: x right, y up, z into the screen.

#include "platform/d3drm/D3DRMTypes.h"

#include <cmath>

// Vector arithmetic on the platform's vector type.
inline D3DVECTOR operator+(D3DVECTOR a, D3DVECTOR b)
{
    return { a.x + b.x, a.y + b.y, a.z + b.z };
}
inline D3DVECTOR operator-(D3DVECTOR a, D3DVECTOR b)
{
    return { a.x - b.x, a.y - b.y, a.z - b.z };
}
inline D3DVECTOR operator-(D3DVECTOR a)
{
    return { -a.x, -a.y, -a.z };
}
inline D3DVECTOR operator*(D3DVECTOR a, float s)
{
    return { a.x * s, a.y * s, a.z * s };
}

namespace d3drm {

using Vec3 = D3DVECTOR;

inline float Dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(Vec3 a, Vec3 b)
{
    return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}
inline float Length(Vec3 a)
{
    return std::sqrt(Dot(a, a));
}
inline Vec3 Normalize(Vec3 a)
{
    float len = Length(a);
    return len > 0 ? a * (1.0f / len) : Vec3 {};
}

struct Matrix {
    float m[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

    static Matrix Identity() { return {}; }
    static Matrix FromArray(const D3DRMMATRIX4D a);
    void ToArray(D3DRMMATRIX4D a) const;
    static Matrix Translation(float x, float y, float z);
    static Matrix Scale(float x, float y, float z);
    // Rotation by theta radians about an axis through the origin (the axis need not be unit length).
    static Matrix Rotation(Vec3 axis, float theta);
    // The orientation whose z axis is dir and whose y axis lies in the plane of dir and up.
    static Matrix Orientation(Vec3 dir, Vec3 up);

    Vec3 TransformPoint(Vec3 p) const
    {
        return { p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
            p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14] };
    }
    Vec3 TransformDirection(Vec3 p) const
    {
        return { p.x * m[0] + p.y * m[4] + p.z * m[8], p.x * m[1] + p.y * m[5] + p.z * m[9],
            p.x * m[2] + p.y * m[6] + p.z * m[10] };
    }
    Vec3 Row(int r) const { return { m[r * 4], m[r * 4 + 1], m[r * 4 + 2] }; }
    void SetRow(int r, Vec3 v)
    {
        m[r * 4] = v.x;
        m[r * 4 + 1] = v.y;
        m[r * 4 + 2] = v.z;
    }
    Vec3 Translation() const { return Row(3); }
    // General 4x4 inverse; a singular matrix yields the identity.
    Matrix Inverse() const;
};

Matrix operator*(const Matrix& a, const Matrix& b);

} // namespace d3drm
