/*
 * Builds and queries box geometry for collision. BoxCorners turns a box into eight corners, and
 * BoxPlanes turns those into six outward planes using the corner triples in kBoxFaces. Ray, face
 * and overlap queries then work on those arrays. IntersectRayPlane underlies the plane tangent,
 * the edge hits and the nearest-plane search. The overlap and back-off functions work directly on
 * rtzyBox extents, while the face queries need corners and planes rebuilt after every move, as
 * TranslateBoxCorners and MovedBoxPlanes do.
 */
#include "zolt/world/Collision.h"

#include "zolt/world/Prop.h"
#include "zolt/world/PropElement.h"

#include "platform/core/CList.h"

#include <algorithm>
#include <limits>

// Each plane triple is ordered so that the cross product in PlaneFromPoints points outward: for
// face 0, corners 0, 1, 2 give edges +x and -z, whose product is -y.
const std::array<zoltBoxFace, 6> kBoxFaces { {
    { { 0, 1, 2, 3 }, { 0, 1, 2 } },
    { { 4, 5, 6, 7 }, { 5, 4, 7 } },
    { { 0, 3, 7, 4 }, { 4, 0, 3 } },
    { { 2, 3, 7, 6 }, { 7, 3, 2 } },
    { { 5, 6, 2, 1 }, { 5, 6, 2 } },
    { { 0, 1, 5, 4 }, { 5, 1, 0 } },
} };

namespace {

D3DVECTOR FaceCentre(const zoltBoxCorners& corners, int face)
{
    // The centre is the mean of the face's four corners.
    D3DVECTOR sum {};
    for (int index : kBoxFaces[face].corners)
        sum = sum + corners[index];
    return sum * 0.25f;
}

std::array<D3DVECTOR, 4> FaceCorners(const zoltBoxCorners& corners, int face)
{
    const auto& f = kBoxFaces[face].corners;
    return { corners[f[0]], corners[f[1]], corners[f[2]], corners[f[3]] };
}

void EdgeHits(const std::array<D3DVECTOR, 4>& face, const zoltPlane& plane, D3DVECTOR* hits)
{
    // Edge i runs from corner i to corner i + 1, and the last edge wraps to corner 0. t is not
    // checked, so hits on the edge's line beyond its ends are kept.
    for (int i = 0; i < 4; ++i) {
        float t = 0;
        IntersectRayPlane(face[i], face[(i + 1) % 4] - face[i], plane, hits[i], t);
    }
}

} // namespace

void PlaneFromPoints(const D3DVECTOR& p0, const D3DVECTOR& p1, const D3DVECTOR& p2, zoltPlane& plane)
{
    const D3DVECTOR e1 = Normalize(p2 - p1);
    const D3DVECTOR e2 = Normalize(p0 - p1);
    const D3DVECTOR n = Normalize(
        { e2.y * e1.z - e2.z * e1.y, e2.z * e1.x - e2.x * e1.z, e2.x * e1.y - e2.y * e1.x });
    // d = -n·p0 makes p0 satisfy the plane equation; p1 and p2 lie on the plane too, since both
    // edges are perpendicular to n.
    plane = { n.x, n.y, n.z, -Dot(n, p0) };
}

int IntersectRayPlane(const D3DVECTOR& origin, const D3DVECTOR& direction, const zoltPlane& plane, D3DVECTOR& hit,
    float& t)
{
    const float denominator = Dot(direction, plane.Normal());
    if (denominator == 0.0f) {
        hit = { kNoHit, kNoHit, kNoHit };
        return 0;
    }
    // This solves n·(origin + t·direction) + d = 0: origin (0, 5, 0), direction (0, -1, 0) and the
    // plane y = 0 give t = 5 and hit (0, 0, 0). Only an exact zero denominator counts as parallel.
    t = -(Dot(plane.Normal(), origin) + plane.d) / denominator;
    hit = origin + direction * t;
    return 1;
}

void PlaneTangent(const D3DVECTOR& a, const D3DVECTOR& b, const zoltPlane& plane, D3DVECTOR& tangent)
{
    D3DVECTOR onA {}, onB {};
    float t = 0;
    // Each point is dropped onto the plane along the normal, a ray never parallel to it, so the
    // difference of the two feet keeps only the in-plane part.
    IntersectRayPlane(a, plane.Normal(), plane, onA, t);
    IntersectRayPlane(b, plane.Normal(), plane, onB, t);
    tangent = onB - onA;
}

void WidenFlatBox(rtzyBox& box)
{
    // Only the maximum grows: a box with min.x = max.x = 2 becomes 2 to 2.001, so opposite faces
    // get distinct planes.
    if (box.min.x == box.max.x)
        box.max.x += 0.001f;
    if (box.min.y == box.max.y)
        box.max.y += 0.001f;
    if (box.min.z == box.max.z)
        box.max.z += 0.001f;
}

void BoxCorners(rtzyBox& box, zoltBoxCorners& corners)
{
    // The caller's box is widened in place, not only the corners derived from it.
    WidenFlatBox(box);
    BoxCornersFromExtents(box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z, corners);
}

void BoxPlanes(const zoltBoxCorners& corners, zoltBoxPlanes& planes)
{
    for (int face = 0; face < 6; ++face) {
        const auto& from = kBoxFaces[face].plane;
        PlaneFromPoints(corners[from[0]], corners[from[1]], corners[from[2]], planes[face]);
    }
}

int BoxesOverlap(const rtzyBox& a, const rtzyBox& b, float margin)
{
    // With margin 0.5, a.max.x 10 and b.min.x 9.6, 9.6 + 0.5 exceeds 10 and there is no overlap; a
    // negative margin grows b instead.
    if (b.min.x + margin > a.max.x || b.min.y + margin > a.max.y || b.min.z + margin > a.max.z)
        return 0;
    if (b.max.x - margin < a.min.x || b.max.y - margin < a.min.y || b.max.z - margin < a.min.z)
        return 0;
    return 1;
}

rtzyBox& MoveBox(rtzyBox& box, const D3DVECTOR& direction, float distance)
{
    const D3DVECTOR step = direction * distance;
    box.min = box.min + step;
    box.max = box.max + step;
    return box;
}

int BackOffBox(rtzyBox& box, const rtzyBox& other, const D3DVECTOR& direction, D3DVECTOR& point)
{
    const D3DVECTOR step = direction * 0.1f;
    // Box and point move together, so the point keeps its place relative to the box; the loop caps
    // the back-off at 100 lengths of direction.
    for (int i = 0; i < 1000; ++i) {
        if (!BoxesOverlap(box, other, 0.0f))
            return 0;
        point = point - step;
        box.min = box.min - step;
        box.max = box.max - step;
    }
    return 1;
}

int PropListOverlaps(const CObList& props, const rtzyBox& box)
{
    for (POSITION pos = props.GetHeadPosition(); pos;) {
        // Every entry is taken as a zoltProp, and a null entry is skipped.
        const auto* prop = static_cast<const zoltProp*>(props.GetNext(pos));
        rtzyBox propBox {};
        // Only what the probes collide with: a passable prop (an open door's blocker spans its
        // doorway) or a detached one would refuse every slide past it and hold the user there.
        if (prop && prop->attached && prop->collidable && prop->GetCollisionBox(propBox)
            && BoxesOverlap(box, propBox, 0.0f))
            return 1;
    }
    return 0;
}

int ElementListOverlaps(const CObList& elements, const rtzyBox& box)
{
    for (POSITION pos = elements.GetHeadPosition(); pos;) {
        const auto* element = static_cast<const zoltPropElement*>(elements.GetNext(pos));
        rtzyBox elementBox {};
        if (element && element->attached && element->collidable && element->GetCollisionBox(elementBox)
            && BoxesOverlap(box, elementBox, 0.0f))
            return 1;
    }
    return 0;
}

int FacingFaces(const D3DVECTOR& /*from*/, const D3DVECTOR& point, const zoltBoxPlanes& planes, int& best,
    int& second, const zoltBoxCorners& corners)
{
    // Scores are cosines in [-1, 1], so -2 starts below any of them; only positive scores are
    // ranked.
    float bestScore = -2.0f;
    float secondScore = -2.0f;
    int bestFace = -1;
    int secondFace = -1;
    for (int face = 0; face < 6; ++face) {
        const float s = Dot(planes[face].Normal(), Normalize(point - FaceCentre(corners, face)));
        // A new best pushes the old best down to second, so the pair always holds the top two
        // positive scores seen so far.
        if (s > 0.0f && s > bestScore) {
            secondScore = bestScore;
            secondFace = bestFace;
            bestScore = s;
            bestFace = face;
        } else if (s > 0.0f && s > secondScore) {
            secondScore = s;
            secondFace = face;
        }
    }
    if (bestFace < 0)
        return 0;
    best = bestFace;
    second = secondFace < 0 ? bestFace : secondFace;
    return 1;
}

zoltPlane& PlaneThroughPoint(zoltPlane& plane, const D3DVECTOR& point)
{
    plane.d = -Dot(plane.Normal(), point);
    return plane;
}

void TranslateCorners(zoltBoxCorners& corners, const D3DVECTOR& direction, float distance)
{
    const D3DVECTOR step = direction * distance;
    for (auto& corner : corners)
        corner = corner + step;
}

void TranslateBoxCorners(zoltBoxCorners& corners, zoltBoxPlanes& planes, float dx, float dy, float dz)
{
    TranslateCorners(corners, { dx, dy, dz }, 1.0f);
    BoxPlanes(corners, planes);
}

void MovedBoxPlanes(rtzyBox& box, zoltBoxCorners& corners, float distance, const D3DVECTOR& direction,
    zoltBoxPlanes& planes)
{
    BoxCorners(box, corners);
    TranslateCorners(corners, direction, distance);
    BoxPlanes(corners, planes);
}

void PushCornersAlong(zoltBoxCorners& corners, const D3DVECTOR& point, float distance, const D3DVECTOR& direction)
{
    const D3DVECTOR step = direction * distance;
    for (auto& corner : corners) {
        // Only corners level with or behind point along direction move; those ahead of it stay
        // put.
        if (Dot(point - corner, direction) >= 0.0f)
            corner = corner + step;
    }
}

int PointInQuadBounds(const D3DVECTOR& p, const D3DVECTOR& q0, const D3DVECTOR& q1, const D3DVECTOR& q2,
    const D3DVECTOR& q3)
{
    auto within = [](float v, float a, float b, float c, float d) {
        const float low = std::min(std::min(a, b), std::min(c, d));
        const float high = std::max(std::max(a, b), std::max(c, d));
        return v >= low && v <= high;
    };
    return within(p.x, q0.x, q1.x, q2.x, q3.x) && within(p.y, q0.y, q1.y, q2.y, q3.y)
            && within(p.z, q0.z, q1.z, q2.z, q3.z)
        ? 1
        : 0;
}

int FindFaceOfPoint(const D3DVECTOR& p, const zoltBoxCorners& corners, int& face)
{
    for (int f = 0; f < 6; ++f) {
        const auto q = FaceCorners(corners, f);
        // Each face's corners share one coordinate, so p must equal it exactly on that axis; a
        // point on an edge is given the lower-numbered face.
        if (PointInQuadBounds(p, q[0], q[1], q[2], q[3])) {
            face = f;
            return 1;
        }
    }
    face = 0;
    return 0;
}

void FaceFaceHits(const std::array<D3DVECTOR, 4>& faceA, const zoltPlane& planeA, const std::array<D3DVECTOR, 4>& faceB,
    const zoltPlane& planeB, std::array<D3DVECTOR, 8>& hits)
{
    EdgeHits(faceA, planeB, hits.data());
    EdgeHits(faceB, planeA, hits.data() + 4);
}

void BoxBoxHits(const zoltBoxCorners& cornersA, const zoltBoxPlanes& planesA, const zoltBoxCorners& cornersB,
    const zoltBoxPlanes& planesB, std::array<D3DVECTOR, 288>& hits)
{
    std::array<D3DVECTOR, 8> pair {};
    for (int a = 0; a < 6; ++a) {
        for (int b = 0; b < 6; ++b) {
            FaceFaceHits(FaceCorners(cornersA, a), planesA[a], FaceCorners(cornersB, b), planesB[b], pair);
            // Pair (a, b) lands at (a·6 + b)·8: a = 2, b = 3 fills entries 120 to 127 of the 288.
            std::copy(pair.begin(), pair.end(), hits.begin() + (a * 6 + b) * 8);
        }
    }
}

int NearestPlaneHit(const D3DVECTOR& origin, const D3DVECTOR& direction, const zoltBoxPlanes& planes, int& face)
{
    float nearest = std::numeric_limits<float>::max();
    int found = -1;
    for (int f = 0; f < 6; ++f) {
        D3DVECTOR hit {};
        float t = 0;
        // Parallel planes and planes behind the origin are skipped; for a fixed direction,
        // comparing squared distances picks the same face as the smallest t.
        if (!IntersectRayPlane(origin, direction, planes[f], hit, t) || t < 0.0f)
            continue;
        const D3DVECTOR offset = hit - origin;
        const float squared = Dot(offset, offset);
        if (squared < nearest) {
            nearest = squared;
            found = f;
        }
    }
    if (found < 0)
        return 0;
    face = found;
    return 1;
}

int FacingFace(const D3DVECTOR& from, const D3DVECTOR& point, const zoltBoxPlanes& planes, int& face,
    const zoltBoxCorners& corners)
{
    int second = 0;
    return FacingFaces(from, point, planes, face, second, corners);
}

void BoxCornersFromExtents(float x0, float y0, float z0, float x1, float y1, float z1, zoltBoxCorners& corners)
{
    // Corners 0 to 3 lie at y0 and corners 4 to 7 at y1, each group in the same x and z order;
    // kBoxFaces indexes into this layout.
    corners = { { { x0, y0, z0 }, { x0, y0, z1 }, { x1, y0, z1 }, { x1, y0, z0 }, { x0, y1, z0 }, { x0, y1, z1 },
        { x1, y1, z1 }, { x1, y1, z0 } } };
}
