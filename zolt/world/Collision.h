#pragma once

// Stateless collision geometry over points, planes and axis-aligned boxes, in single precision.
// The user's movement tests its box against props and elements with it, backs off from a hit,
// picks the face of the hit box and slides along it. Nothing allocates: corner and plane arrays
// live in the caller's object.

#include "rtzy/rtzyProp.h"
#include "zolt/world/Vec3.h"

#include <array>

#include "platform/core/Forward.h"

// A unit normal (a, b, c) and an offset d: p lies on the plane when a·x + b·y + c·z + d = 0.
struct zoltPlane {
    float a = 0, b = 0, c = 0, d = 0;
    D3DVECTOR Normal() const { return { a, b, c }; }
};

// Corners 0 to 7 of a box, and the planes of its six faces, in the order of kBoxFaces.
using zoltBoxCorners = std::array<D3DVECTOR, 8>;
using zoltBoxPlanes = std::array<zoltPlane, 6>;

struct zoltBoxFace {
    std::array<int, 4> corners; // the face's four corners
    std::array<int, 3> plane; // the corners the plane is made from; its normal points out
};
// Faces: 0 -y, 1 +y, 2 -z, 3 +x, 4 +z, 5 -x.
extern const std::array<zoltBoxFace, 6> kBoxFaces;

// The value a parallel ray gives as its hit point.
inline constexpr float kNoHit = -3.4028235e38f;

// --- Used by the movement ---

// Plane through three points, its normal (p0 - p1) × (p2 - p1) after normalising each edge.
void PlaneFromPoints(const D3DVECTOR& p0, const D3DVECTOR& p1, const D3DVECTOR& p2, zoltPlane& plane);
// 1 with hit and t (t < 0 when the plane lies behind the origin); 0 for a parallel ray, with hit
// set to kNoHit on every axis and t unchanged.
int IntersectRayPlane(const D3DVECTOR& origin, const D3DVECTOR& direction, const zoltPlane& plane, D3DVECTOR& hit,
    float& t);
// The part of b - a that lies in the plane.
void PlaneTangent(const D3DVECTOR& a, const D3DVECTOR& b, const zoltPlane& plane, D3DVECTOR& tangent);
// Gives a flat box 0.001 of thickness on each axis where its minimum equals its maximum.
void WidenFlatBox(rtzyBox& box);
// WidenFlatBox on the box itself, then its corners.
void BoxCorners(rtzyBox& box, zoltBoxCorners& corners);
void BoxPlanes(const zoltBoxCorners& corners, zoltBoxPlanes& planes);
// 1 when b, shrunk by margin on every side, overlaps a with closed intervals: touching overlaps.
int BoxesOverlap(const rtzyBox& a, const rtzyBox& b, float margin);
rtzyBox& MoveBox(rtzyBox& box, const D3DVECTOR& direction, float distance);
// Steps box and point back by 0.1 of the direction until the box clears other: 0 when it does,
// 1 after 1000 steps without a further test.
int BackOffBox(rtzyBox& box, const rtzyBox& other, const D3DVECTOR& direction, D3DVECTOR& point);
// 1 when the collision box of a prop (zoltProp) or an element (zoltPropElement) of the list that is
// both attached and collidable overlaps box; the others take no part.
int PropListOverlaps(const CObList& props, const rtzyBox& box);
int ElementListOverlaps(const CObList& elements, const rtzyBox& box);
// Best and second face whose outward normal points most towards point from the face's centre;
// 1 when some face scores above 0 (second is then best when no other does), else 0 with both
// indices unchanged. from takes no part.
int FacingFaces(const D3DVECTOR& from, const D3DVECTOR& point, const zoltBoxPlanes& planes, int& best, int& second,
    const zoltBoxCorners& corners);

// --- The rest of the kit ---

// Sets d so that the plane passes through the point.
zoltPlane& PlaneThroughPoint(zoltPlane& plane, const D3DVECTOR& point);
void TranslateCorners(zoltBoxCorners& corners, const D3DVECTOR& direction, float distance);
// Moves all corners by (dx, dy, dz) and rebuilds the planes.
void TranslateBoxCorners(zoltBoxCorners& corners, zoltBoxPlanes& planes, float dx, float dy, float dz);
// The box's corners (flat axes widened as in BoxCorners) moved by direction·distance, and their planes.
void MovedBoxPlanes(rtzyBox& box, zoltBoxCorners& corners, float distance, const D3DVECTOR& direction,
    zoltBoxPlanes& planes);
// Moves by direction·distance each corner c with (point - c)·direction ≥ 0.
void PushCornersAlong(zoltBoxCorners& corners, const D3DVECTOR& point, float distance, const D3DVECTOR& direction);
// 1 when p lies within the axis-aligned bounds of the four points on all axes, bounds included.
int PointInQuadBounds(const D3DVECTOR& p, const D3DVECTOR& q0, const D3DVECTOR& q1, const D3DVECTOR& q2,
    const D3DVECTOR& q3);
// The first face whose corners' bounds hold p: 1 with its index, else 0 with face 0.
int FindFaceOfPoint(const D3DVECTOR& p, const zoltBoxCorners& corners, int& face);
// Where the lines of face A's four edges meet plane B, then face B's edges plane A (kNoHit when parallel).
void FaceFaceHits(const std::array<D3DVECTOR, 4>& faceA, const zoltPlane& planeA, const std::array<D3DVECTOR, 4>& faceB,
    const zoltPlane& planeB, std::array<D3DVECTOR, 8>& hits);
// FaceFaceHits for all 36 face pairs, A's face major.
void BoxBoxHits(const zoltBoxCorners& cornersA, const zoltBoxPlanes& planesA, const zoltBoxCorners& cornersB,
    const zoltBoxPlanes& planesB, std::array<D3DVECTOR, 288>& hits);
// The face whose plane the ray meets nearest to the origin, ahead of it (t ≥ 0); 1 when it meets any.
int NearestPlaneHit(const D3DVECTOR& origin, const D3DVECTOR& direction, const zoltBoxPlanes& planes, int& face);
// The single best face of FacingFaces.
int FacingFace(const D3DVECTOR& from, const D3DVECTOR& point, const zoltBoxPlanes& planes, int& face,
    const zoltBoxCorners& corners);
// The corner array without widening.
void BoxCornersFromExtents(float x0, float y0, float z0, float x1, float y1, float z1, zoltBoxCorners& corners);
