#pragma once

// The user's steering: the movement keys held this tick turned into speed, turning, tilt and this
// tick's motion, or the autopilot's walk to a point. The user applies the result to its frames
// and then probes for collisions. Speeds and friction are doubles, motion floats.

#include "platform/d3drm/D3DRMTypes.h"

// Key bits of SetMoveKey.
inline constexpr int kMoveForward = 0x01;
inline constexpr int kMoveBackward = 0x02;
inline constexpr int kTurnDown = 0x04;
inline constexpr int kTurnUp = 0x08;
inline constexpr int kMoveUp = 0x10;
inline constexpr int kMoveDown = 0x20;

inline constexpr float kTiltStep = 0.05f;
inline constexpr float kTiltLimit = 1.05f;
inline constexpr double kTurnStep = 0.01;
inline constexpr double kTurnLimit = 0.05;
inline constexpr float kMinFrameRate = 5.0f;

struct zoltUserSteering {
    // This tick's translation in the user's own axes, and the turn about its y axis.
    struct Step {
        float vertical = 0;
        float forward = 0;
        double turn = 0;
    };

    // Keys 1 to 4, 7 and 8 set key bits; 5 and 6 tilt at once and give the camera's pitch change
    // (0 when the tilt is at its limit or for any other key).
    float SetMoveKey(int key);
    // The forward step towards a target remaining metres ahead; true on arrival. A target more
    // than one step behind gives a step forward unless allowBack.
    bool ClampSpeed(float& out, float remaining, bool allowBack) const;
    // Keeps the frame rate (at least 5), then runs the autopilot or the manual keys; clears the
    // key bits.
    Step Advance(float rate, const D3DVECTOR& position);

    int keyBits = 0;
    float topSpeed = 0;
    double acceleration = 0;
    double speed = 0;
    double turnRate = 0;
    bool autopilot = false;
    D3DVECTOR autopilotTarget {};
    double autopilotSpeed = 0;
    float tilt = 0;
    float frameRate = kMinFrameRate;
};
