/*
 * Builds and combines the row-major 4x4 matrices of the scene library: conversion to and from the
 * platform's 4x4 array, translation, scale, axis rotation and look-direction matrices, the product
 * and a cofactor inverse. Each builder starts from the identity that Matrix's member initialiser
 * gives and sets only the elements it needs. Every other element keeps its identity value, so the
 * translation stays zero and m[15] stays 1.
 */
#include "platform/d3drm/Math3D.h"

namespace d3drm {

Matrix Matrix::FromArray(const D3DRMMATRIX4D a)
{
    Matrix r;
    // Element [i][j] of the array goes to m[i * 4 + j], so row 3 of the array is the translation
    // row.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i * 4 + j] = a[i][j];
    return r;
}

void Matrix::ToArray(D3DRMMATRIX4D a) const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            a[i][j] = m[i * 4 + j];
}

Matrix Matrix::Translation(float x, float y, float z)
{
    Matrix r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Matrix Matrix::Scale(float x, float y, float z)
{
    Matrix r;
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

Matrix Matrix::Rotation(Vec3 axis, float theta)
{
    // The axis is normalised first, so (0, 0, 5) acts like (0, 0, 1). For that axis and theta =
    // pi/2 (c = 0, s = 1, t = 1), the code sets m[1] = 1 and m[4] = -1, which turns the point (1,
    // 0, 0) into (0, 1, 0).
    Vec3 a = Normalize(axis);
    float c = std::cos(theta), s = std::sin(theta), t = 1 - c;
    Matrix r;
    r.m[0] = t * a.x * a.x + c;
    r.m[1] = t * a.x * a.y + s * a.z;
    r.m[2] = t * a.x * a.z - s * a.y;
    r.m[4] = t * a.x * a.y - s * a.z;
    r.m[5] = t * a.y * a.y + c;
    r.m[6] = t * a.y * a.z + s * a.x;
    r.m[8] = t * a.x * a.z + s * a.y;
    r.m[9] = t * a.y * a.z - s * a.x;
    r.m[10] = t * a.z * a.z + c;
    return r;
}

Matrix Matrix::Orientation(Vec3 dir, Vec3 up)
{
    Vec3 z = Normalize(dir);
    // The rows are built as x = up × z and y = z × x. With dir (0, 0, 1) and up (0, 1, 0) this
    // gives x = (1, 0, 0) and y = (0, 1, 0), which is the identity.
    Vec3 x = Normalize(Cross(up, z));
    if (Length(x) == 0) {
        // up parallel to dir: pick any perpendicular
        x = Normalize(Cross(Vec3 { 0, 1, 0 }, z));
        // When dir also lies along the world y axis, x falls back to (1, 0, 0) × z. For dir (0, 1,
        // 0) that is (0, 0, 1).
        if (Length(x) == 0)
            x = Normalize(Cross(Vec3 { 1, 0, 0 }, z));
    }
    Vec3 y = Cross(z, x);
    Matrix r;
    // Rows 0 to 2 hold the new axes, so TransformDirection maps local +z onto the normalised dir.
    r.SetRow(0, x);
    r.SetRow(1, y);
    r.SetRow(2, z);
    return r;
}

Matrix operator*(const Matrix& a, const Matrix& b)
{
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            // Row i of a times column j of b. With row vectors, p * (a * b) applies a first and
            // then b.
            for (int k = 0; k < 4; ++k)
                s += a.m[i * 4 + k] * b.m[k * 4 + j];
            r.m[i * 4 + j] = s;
        }
    return r;
}

Matrix Matrix::Inverse() const
{
    const float* a = m;
    float inv[16];
    // inv receives the adjugate, each entry a 3x3 cofactor. inv[0], inv[4], inv[8] and inv[12] are
    // the cofactors of row 0, which the determinant below expands along.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The determinant is summed in double. Only an exact zero counts as singular, so a nearly
    // singular matrix is still divided through.
    double det = double(a[0]) * inv[0] + double(a[1]) * inv[4] + double(a[2]) * inv[8] + double(a[3]) * inv[12];
    if (det == 0)
        return Identity();
    Matrix r;
    for (int i = 0; i < 16; ++i)
        r.m[i] = static_cast<float>(inv[i] / det);
    return r;
}

} // namespace d3drm
