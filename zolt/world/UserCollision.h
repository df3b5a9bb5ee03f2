#pragma once

// The user's collision state for one tick: this tick's motion, the probes along it, the hit with
// the smallest step back from the start and the slide along the face that was hit. It works on
// the user's position as a value; the user reads its frame into it before probing and writes the
// result back after resolving.
//
// How the movement keeps the user on the floor and sliding along walls:
// - A placement during resolution (the best probe, the start, a slide) sets the position exactly
//   as computed: the user's altitude above the floor is added only when somebody places the user
//   from outside (zoltUser::SetPosition), never here, or every collision would lift the user.
// - Each probe moves a fresh copy of the user's box (the box at the start position) by its own
//   distance, so the probe point and the probed box always agree; the back-off steps that copy
//   with the probe point. The user's own box stays at the start until the user is placed.
// - The motion direction is taken in the space of the user's position (relative to its parent),
//   the space of the boxes it is tested against, from the user's frame and not the camera: a
//   tilted camera never steers the user into the floor or the ceiling.

#include "zolt/world/Collision.h"

#include "platform/core/Forward.h"

// The user's box: the position ± this on every axis.
inline constexpr float kUserBoxHalf = 0.25f;
inline constexpr float kFarAway = 3.4028235e38f;

struct zoltUserCollision {
    // A list's overlap test of the kit: PropListOverlaps or ElementListOverlaps.
    using ListOverlaps = int (*)(const CObList& list, const rtzyBox& box);

    // The user box from the position.
    void UpdateCollisionBox();
    // Starts a tick's collision phase at the position: box updated, nothing hit, no best yet.
    void Begin(const D3DVECTOR& at);
    // Distance and unit direction of this tick's motion (lateral, vertical, forward in the user's
    // axes); facing is the user frame's direction in its parent's space. Without forward or
    // lateral motion the previous direction is kept; either way its y becomes the vertical motion.
    void SetMotion(const D3DVECTOR& motion, const D3DVECTOR& facing);
    // Where a probe along the motion met a box: the probe's distance from the start, the box
    // (flat axes widened as BoxCorners does) and the user's box moved to the probe.
    struct Hit {
        float along = 0;
        rtzyBox box {};
        rtzyBox moved {};
    };
    // Probes one collidable box along the motion from the position, nearest probe first: true
    // with the first probe that overlaps it; never while standing still.
    bool Probe(const rtzyBox& box, Hit& hit);
    // Builds the box's corners and planes, backs the probe off the box and keeps the hit when it
    // is the nearest to the start so far (or ties with it). Sets collided.
    void RecordHit(Hit& hit, const D3DVECTOR& hitPosition);
    // Places the user at the best probe, then tries the slides along the faces that were hit
    // until one leaves the user clear of everything in the list; back at the start when none does.
    void Resolve(const CObList& list, ListOverlaps overlaps);
    // Moves the position along the plane by the in-plane part of the motion direction.
    void SlideAlongPlane(const D3DVECTOR& probe, const zoltPlane& plane);

    double friction = 0;
    int collided = 0;
    D3DVECTOR position {};
    rtzyBox userBox {};
    D3DVECTOR hitPosition {};
    D3DVECTOR probePoint {};
    D3DVECTOR bestProbe {};
    D3DVECTOR secondProbe {};
    D3DVECTOR startPosition {};
    D3DVECTOR direction { 0, 0, 1 };
    zoltBoxCorners hitCorners {};
    zoltBoxPlanes hitPlanes {};
    float distance = 0;
    D3DVECTOR bestHitPosition {};
    D3DVECTOR secondHitPosition {};
    int tie = 0;
    zoltBoxPlanes bestPlanes {};
    zoltBoxPlanes secondPlanes {};
    zoltBoxCorners bestCorners {};
    zoltBoxCorners secondCorners {};
    float bestSquaredDistance = kFarAway;
};
