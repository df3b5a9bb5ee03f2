#include "zolt/world/Collision.h"

#include "zolt/world/ObList.h"

#include "zolt/world/Prop.h"
#include "zolt/world/PropElement.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

rtzyBox Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return { { x0, y0, z0 }, { x1, y1, z1 } };
}

void ExpectVector(const D3DVECTOR& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

float Side(const zoltPlane& plane, const D3DVECTOR& p)
{
    return Dot(plane.Normal(), p) + plane.d;
}

TEST(CollisionGeometry, FacePlanesPointOutAndHoldTheirCorners)
{
    rtzyBox box = Box(-1, 2, 3, 4, 5, 9);
    zoltBoxCorners corners {};
    zoltBoxPlanes planes {};
    BoxCorners(box, corners);
    BoxPlanes(corners, planes);

    const D3DVECTOR outward[6] = { { 0, -1, 0 }, { 0, 1, 0 }, { 0, 0, -1 }, { 1, 0, 0 }, { 0, 0, 1 }, { -1, 0, 0 } };
    const D3DVECTOR centre { 1.5f, 3.5f, 6 };
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        ExpectVector(planes[face].Normal(), outward[face].x, outward[face].y, outward[face].z);
        for (int corner : kBoxFaces[face].corners)
            EXPECT_NEAR(Side(planes[face], corners[corner]), 0.0f, 1e-5f);
        EXPECT_LT(Side(planes[face], centre), 0.0f);
    }
    ExpectVector(corners[2], 4, 2, 9);
    ExpectVector(corners[4], -1, 5, 3);
}

TEST(CollisionGeometry, FlatBoxGetsThicknessInTheGivenBox)
{
    rtzyBox box = Box(1, 2, 3, 1, 5, 3);
    zoltBoxCorners corners {};
    BoxCorners(box, corners);
    EXPECT_FLOAT_EQ(box.max.x, 1.001f);
    EXPECT_FLOAT_EQ(box.max.y, 5.0f);
    EXPECT_FLOAT_EQ(box.max.z, 3.001f);
    ExpectVector(corners[6], 1.001f, 5, 3.001f);

    // A zero-size box still gives six usable planes.
    rtzyBox point = Box(0, 0, 0, 0, 0, 0);
    zoltBoxPlanes planes {};
    BoxCorners(point, corners);
    BoxPlanes(corners, planes);
    ExpectVector(planes[3].Normal(), 1, 0, 0);
    ExpectVector(planes[1].Normal(), 0, 1, 0);
}

TEST(CollisionGeometry, BoxesOverlapWithClosedIntervals)
{
    const rtzyBox a = Box(0, 0, 0, 1, 1, 1);
    struct Case {
        rtzyBox b;
        float margin;
        int expected;
    } cases[] = {
        { Box(1, 0, 0, 2, 1, 1), 0, 1 }, // touching on x
        { Box(-1, -1, 1, 0, 0, 2), 0, 1 }, // touching at one corner
        { Box(1.0001f, 0, 0, 2, 1, 1), 0, 0 },
        { Box(0, 0, -2, 1, 1, -0.0001f), 0, 0 },
        { Box(0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f), 0, 1 }, // a point inside
        { Box(-1, -1, -1, 2, 2, 2), 0, 1 }, // around a
        { Box(1, 0, 0, 2, 1, 1), 0.1f, 0 }, // the margin shrinks b off a
        { Box(0.9f, 0, 0, 2, 1, 1), 0.05f, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b.min.x << "," << c.b.min.z << " margin " << c.margin);
        EXPECT_EQ(BoxesOverlap(a, c.b, c.margin), c.expected);
    }
}

TEST(CollisionGeometry, RayPlaneIntersectionAndTangent)
{
    zoltPlane wall {};
    PlaneFromPoints({ 0, 1, 5 }, { 0, 0, 5 }, { 1, 0, 5 }, wall); // z = 5, normal -z
    ExpectVector(wall.Normal(), 0, 0, -1);
    EXPECT_FLOAT_EQ(wall.d, 5.0f);

    D3DVECTOR hit {};
    float t = 42;
    EXPECT_EQ(IntersectRayPlane({ 0, 0, 0 }, { 1, 0, 0 }, wall, hit, t), 0); // parallel
    EXPECT_EQ(hit.x, kNoHit);
    EXPECT_EQ(hit.y, kNoHit);
    EXPECT_EQ(hit.z, kNoHit);
    EXPECT_EQ(t, 42);

    EXPECT_EQ(IntersectRayPlane({ 1, 2, 3 }, { 0, 0, 2 }, wall, hit, t), 1);
    EXPECT_FLOAT_EQ(t, 1.0f);
    ExpectVector(hit, 1, 2, 5);
    EXPECT_EQ(IntersectRayPlane({ 1, 2, 7 }, { 0, 0, 1 }, wall, hit, t), 1);
    EXPECT_FLOAT_EQ(t, -2.0f); // behind the origin
    ExpectVector(hit, 1, 2, 5);

    D3DVECTOR tangent {};
    PlaneTangent({ 0, 0, 4 }, { 0.6f, 0, 4.8f }, wall, tangent); // oblique: keeps the in-plane part
    ExpectVector(tangent, 0.6f, 0, 0);
    PlaneTangent({ 0, 0, 4 }, { 0, 0, 5 }, wall, tangent); // head on: nothing left
    EXPECT_TRUE(IsZero(tangent));
}

TEST(CollisionGeometry, BackOffStepsUntilClear)
{
    rtzyBox user = Box(-0.25f, -0.25f, 0.75f, 0.25f, 0.25f, 1.25f);
    const rtzyBox wall = Box(-5, -5, 1, 5, 5, 2);
    D3DVECTOR point { 0, 0, 1 };
    EXPECT_EQ(BackOffBox(user, wall, { 0, 0, 1 }, point), 0);
    EXPECT_NEAR(point.z, 0.7f, 1e-5f);
    EXPECT_LT(user.max.z, 1.0f);
    EXPECT_NEAR(user.min.z, 0.45f, 1e-5f);

    rtzyBox clear = Box(0, 0, 0, 0.5f, 0.5f, 0.5f);
    D3DVECTOR untouched { 3, 3, 3 };
    EXPECT_EQ(BackOffBox(clear, wall, { 0, 0, 1 }, untouched), 0);
    ExpectVector(untouched, 3, 3, 3);

    // A zero direction never clears: every step is taken and the result is 1.
    rtzyBox stuck = Box(0, 0, 1, 1, 1, 2);
    D3DVECTOR p { 0, 0, 1.5f };
    EXPECT_EQ(BackOffBox(stuck, wall, { 0, 0, 0 }, p), 1);
    ExpectVector(p, 0, 0, 1.5f);

    // Backing straight away along z from inside a deep box takes the full 100 units.
    rtzyBox deep = Box(0, 0, 0, 1, 1, 1);
    D3DVECTOR q { 0, 0, 0 };
    EXPECT_EQ(BackOffBox(deep, Box(-1, -1, -1000, 2, 2, 2), { 0, 0, 1 }, q), 1);
    EXPECT_NEAR(q.z, -100.0f, 0.01f);
}

TEST(CollisionGeometry, MoveBoxMovesBothCorners)
{
    rtzyBox box = Box(0, 0, 0, 1, 1, 1);
    rtzyBox& moved = MoveBox(box, { 0, 0.6f, 0.8f }, 2);
    EXPECT_EQ(&moved, &box);
    ExpectVector(box.min, 0, 1.2f, 1.6f);
    ExpectVector(box.max, 1, 2.2f, 2.6f);
}

TEST(CollisionGeometry, FacingFacesScoresFromTheFaceCentres)
{
    rtzyBox box = Box(0, 0, 0, 2, 2, 2);
    zoltBoxCorners corners {};
    zoltBoxPlanes planes {};
    BoxCorners(box, corners);
    BoxPlanes(corners, planes);
    const D3DVECTOR from { 99, 99, 99 }; // takes no part

    struct Case {
        D3DVECTOR point;
        int result, best, second;
    } cases[] = {
        { { 5, 1, 1 }, 1, 3, 3 }, // straight out of +x: no second face
        { { 3, 1, 1.5f }, 1, 3, 3 }, // off +x but short of +z: the +z face looks away
        { { 3, 1, 2.5f }, 1, 3, 4 }, // off +x, beyond +z
        { { 2.5f, 1, 3 }, 1, 4, 3 }, // off +z, beyond +x
        { { 3, 1, 3 }, 1, 3, 4 }, // the diagonal: a tie keeps the earlier face first
        { { 1, -4, 1 }, 1, 0, 0 },
        { { 1, 1, 1 }, 0, 7, 8 }, // inside: nothing scores above 0, indices kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z);
        int best = 7;
        int second = 8;
        EXPECT_EQ(FacingFaces(from, c.point, planes, best, second, corners), c.result);
        EXPECT_EQ(best, c.best);
        EXPECT_EQ(second, c.second);
    }
}

TEST(CollisionGeometry, PropListTestsOnlyAttachedCollidableProps)
{
    zoltObList props;
    zoltProp* touched = nullptr;
    for (const rtzyBox& b : { Box(5, 0, 0, 6, 1, 1), Box(0, 0, 2, 1, 1, 3) }) {
        auto* prop = new zoltProp();
        prop->attached = 1;
        prop->SetCollisionBox(b);
        props.AddTail(prop);
        touched = prop;
    }
    props.AddTail(nullptr);
    EXPECT_EQ(PropListOverlaps(props, Box(0, 0, 0, 1, 1, 1)), 0);
    EXPECT_EQ(PropListOverlaps(props, Box(0, 0, 0, 1, 1, 2)), 1); // touches the second
    EXPECT_EQ(PropListOverlaps(zoltObList {}, Box(0, 0, 0, 1, 1, 1)), 0);
    // As for the probes: a passable prop (an open door's blocker) or a detached one is no obstacle.
    const struct {
        int attached;
        int collidable;
        int expected;
    } cases[] = { { 1, 1, 1 }, { 0, 1, 0 }, { 1, 0, 0 }, { 0, 0, 0 } };
    for (const auto& c : cases) {
        touched->attached = c.attached;
        touched->collidable = c.collidable;
        EXPECT_EQ(PropListOverlaps(props, Box(0, 0, 0, 1, 1, 2)), c.expected);
    }
    props.DeleteAll();
}

TEST(CollisionGeometry, ElementListTestsOnlyAttachedCollidableElements)
{
    zoltObList elements;
    auto* element = new zoltPropElement;
    element->SetCollisionBox(Box(1, 0, 0, 2, 1, 1)); // touches the probed box
    elements.AddTail(element);
    elements.AddTail(nullptr);
    const rtzyBox probe = Box(0, 0, 0, 1, 1, 1);
    const struct {
        bool attached;
        bool collidable;
        int expected;
    } cases[] = { { true, true, 1 }, { false, true, 0 }, { true, false, 0 }, { false, false, 0 } };
    for (const auto& c : cases) {
        element->attached = c.attached;
        element->collidable = c.collidable;
        EXPECT_EQ(ElementListOverlaps(elements, probe), c.expected);
    }
    // A zero-size element still counts where it lies.
    element->attached = true;
    element->collidable = true;
    element->SetCollisionBox(Box(0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(ElementListOverlaps(elements, probe), 1);
    EXPECT_EQ(ElementListOverlaps(elements, Box(0.6f, 0, 0, 1, 1, 1)), 0);
    elements.DeleteAll();
}

TEST(CollisionGeometry, RestOfTheKit)
{
    rtzyBox box = Box(0, 0, 0, 1, 1, 1);
    zoltBoxCorners corners {};
    zoltBoxPlanes planes {};
    BoxCorners(box, corners);
    BoxPlanes(corners, planes);

    int face = -1;
    EXPECT_EQ(NearestPlaneHit({ 0.5f, 0.5f, -3 }, { 0, 0, 1 }, planes, face), 1);
    EXPECT_EQ(face, 2); // the -z face comes before the +z face
    EXPECT_EQ(NearestPlaneHit({ 0.5f, 0.5f, -3 }, { 0, 0, -1 }, planes, face), 0); // both behind

    EXPECT_EQ(FindFaceOfPoint({ 1, 0.5f, 0.5f }, corners, face), 1);
    EXPECT_EQ(face, 3);
    EXPECT_EQ(FindFaceOfPoint({ 0.5f, 0.5f, 0.5f }, corners, face), 0);
    EXPECT_EQ(face, 0);

    EXPECT_EQ(FacingFace({}, { 0.5f, 0.5f, 4 }, planes, face, corners), 1);
    EXPECT_EQ(face, 4);

    zoltPlane plane = planes[3];
    PlaneThroughPoint(plane, { 3, 0, 0 });
    EXPECT_NEAR(Side(plane, { 3, 7, -2 }), 0.0f, 1e-5f);

    // Only the corners at or behind the point along the direction move.
    zoltBoxCorners pushed = corners;
    PushCornersAlong(pushed, { 0, 0, 0.5f }, 2, { 0, 0, 1 });
    ExpectVector(pushed[0], 0, 0, 2);
    ExpectVector(pushed[1], 0, 0, 1);

    zoltBoxCorners moved = corners;
    zoltBoxPlanes movedPlanes {};
    TranslateBoxCorners(moved, movedPlanes, 1, 0, 0);
    ExpectVector(moved[6], 2, 1, 1);
    EXPECT_NEAR(Side(movedPlanes[3], { 2, 0, 0 }), 0.0f, 1e-5f);

    rtzyBox flat = Box(0, 0, 0, 1, 0, 1);
    MovedBoxPlanes(flat, moved, 2, { 0, 1, 0 }, movedPlanes);
    EXPECT_FLOAT_EQ(flat.max.y, 0.001f);
    ExpectVector(moved[4], 0, 2.001f, 0);

    // Face 0 (y = 0) of a unit box against the plane x = 0.5: two edges cross it, two are parallel.
    std::array<D3DVECTOR, 4> faceA { corners[0], corners[1], corners[2], corners[3] };
    std::array<D3DVECTOR, 8> hits {};
    zoltPlane half = planes[3];
    PlaneThroughPoint(half, { 0.5f, 0, 0 });
    FaceFaceHits(faceA, planes[0], faceA, half, hits);
    EXPECT_EQ(hits[0].x, kNoHit); // 0 -> 1 runs along z
    ExpectVector(hits[1], 0.5f, 0, 1);
    ExpectVector(hits[3], 0.5f, 0, 0);

    std::array<D3DVECTOR, 288> all {};
    BoxBoxHits(corners, planes, corners, planes, all);
    EXPECT_EQ(all[(3 * 6 + 3) * 8].x, kNoHit); // a face's edges lie in its own plane
    ExpectVector(all[(3 * 6 + 0) * 8 + 1], 1, 0, 0); // face 3's edge 3 -> 7 meets y = 0 at corner 3
}

} // namespace
