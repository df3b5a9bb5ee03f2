/*
 * Runs one tick of the user's collision phase on a position held as a value. Begin resets the box
 * and the best hit, and SetMotion fixes the distance and direction. Probe walks a copy of the
 * user's box along the motion against each collidable box. RecordHit keeps the nearest hit and one
 * tie, and Resolve places the user at the best probe and tries slides along the faces that were
 * hit. Begin must run before the probes, and RecordHit before Resolve, because Resolve reads only
 * the best and second fields they fill.
 */
#include "zolt/world/UserCollision.h"

#include <cmath>

void zoltUserCollision::UpdateCollisionBox()
{
    const D3DVECTOR half { kUserBoxHalf, kUserBoxHalf, kUserBoxHalf };
    userBox = { position - half, position + half };
}

void zoltUserCollision::Begin(const D3DVECTOR& at)
{
    position = at;
    UpdateCollisionBox();
    collided = 0;
    bestSquaredDistance = kFarAway;
    tie = 0;
}

void zoltUserCollision::SetMotion(const D3DVECTOR& motion, const D3DVECTOR& facing)
{
    // The distance includes vertical motion, so a pure up or down move still probes; zero motion
    // makes Probe return false.
    distance = Length(motion);
    // With only vertical motion the previous horizontal direction is kept; negative z (walking
    // back) reverses the facing.
    if (motion.z != 0.0f || motion.x != 0.0f)
        direction = motion.z < 0.0f ? -facing : facing;
    direction.y = motion.y;
    direction = Normalize(direction);
}

bool zoltUserCollision::Probe(const rtzyBox& box, Hit& hit)
{
    if (!(distance > 0.0f))
        return false;
    hit.box = box;
    WidenFlatBox(hit.box);
    startPosition = position;
    // Probes fall every half metre, with the final probe just past the motion's end: for distance
    // 0.75, probes = 1 + floor(1.5) = 2, at 0.5 and last = floor(7.5) * 0.1 + 0.1 = 0.8.
    const int probes = 1 + static_cast<int>(std::floor(2.0f * distance));
    const float last = std::floor(distance / 0.1f) * 0.1f + 0.1f;
    for (int i = 0; i < probes; ++i) {
        hit.along = i == probes - 1 ? last : static_cast<float>(i + 1) * 0.5f;
        // Each probe moves a fresh copy of the start box, so the moved box always matches its own
        // along distance.
        hit.moved = userBox;
        MoveBox(hit.moved, direction, hit.along);
        if (BoxesOverlap(hit.moved, hit.box, 0.0f))
            return true;
    }
    return false;
}

void zoltUserCollision::RecordHit(Hit& hit, const D3DVECTOR& at)
{
    BoxCorners(hit.box, hitCorners);
    BoxPlanes(hitCorners, hitPlanes);
    hitPosition = at;
    probePoint = startPosition + direction * hit.along;
    BackOffBox(hit.moved, hit.box, direction, probePoint);
    collided = 1;
    // The hit whose backed-off probe point lies nearest the start wins, that is, the hit allowing
    // the shortest advance.
    const D3DVECTOR back = probePoint - startPosition;
    const float squared = Dot(back, back);
    if (squared < bestSquaredDistance) {
        bestSquaredDistance = squared;
        bestProbe = probePoint;
        bestHitPosition = hitPosition;
        bestCorners = hitCorners;
        bestPlanes = hitPlanes;
    } else if (squared == bestSquaredDistance) {
        tie = 1;
        secondProbe = probePoint;
        secondHitPosition = hitPosition;
        secondCorners = hitCorners;
        secondPlanes = hitPlanes;
    }
}

void zoltUserCollision::Resolve(const CObList& list, ListOverlaps overlaps)
{
    // Tries one slide from where the user stands; true when it leaves the user clear.
    auto slideClears = [&](const D3DVECTOR& probe, const zoltPlane& plane) {
        SlideAlongPlane(probe, plane);
        UpdateCollisionBox();
        return !overlaps(list, userBox);
    };

    // When no facing face is found, the user stays at the best probe, stopped short of the box.
    position = bestProbe;
    int face = 0;
    int second = 0;
    if (!FacingFaces(bestHitPosition, startPosition, bestPlanes, face, second, bestCorners))
        return;
    if (slideClears(bestProbe, bestPlanes[face]))
        return;
    // Each failed slide is undone by returning to the start, so slides never add up, and the next
    // slide moves from the start.
    position = startPosition;
    if (slideClears(bestProbe, bestPlanes[second]))
        return;
    position = startPosition;
    if (!tie || !FacingFaces(secondHitPosition, startPosition, secondPlanes, face, second, secondCorners))
        return;
    if (slideClears(secondProbe, secondPlanes[face]))
        return;
    position = startPosition;
    // When every slide fails, the user ends at the start rather than at the best probe.
    if (!slideClears(secondProbe, secondPlanes[second]))
        position = startPosition;
}

void zoltUserCollision::SlideAlongPlane(const D3DVECTOR& probe, const zoltPlane& plane)
{
    const D3DVECTOR d = direction;
    D3DVECTOR tangent {};
    PlaneTangent(probe - d, probe, plane, tangent);
    if (IsZero(tangent))
        return;
    const D3DVECTOR unit = Normalize(tangent);
    // The shift is distance × friction × twice the direction's part along the tangent; friction 0
    // gives no slide, while distance 0.5, friction 1 and k 1 give 0.5 along the tangent.
    const double k = 2.0 * Dot(d, unit);
    position = position + unit * static_cast<float>(distance * friction * k);
}
