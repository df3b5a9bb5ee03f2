/*
 * Turns held keys into one tick's step. SetMoveKey collects key bits or tilts at once; Advance,
 * called once per tick, applies the bits to speed and turn rate or runs the autopilot, then clears
 * them, so held keys must be set again every tick. ClampSpeed limits the autopilot to
 * autopilotSpeed divided by the frame rate.
 */
#include "zolt/world/UserSteering.h"

float zoltUserSteering::SetMoveKey(int key)
{
    switch (key) {
    case 1:
        keyBits |= kMoveForward;
        break;
    case 2:
        keyBits |= kMoveBackward;
        break;
    case 3:
        keyBits |= kTurnDown;
        break;
    case 4:
        keyBits |= kTurnUp;
        break;
    case 5:
        // Tilt changes in steps of 0.05 within ±1.05, and the returned change lets the caller
        // pitch the camera by the same amount.
        if (tilt > -kTiltLimit) {
            tilt -= kTiltStep;
            return -kTiltStep;
        }
        break;
    case 6:
        if (tilt < kTiltLimit) {
            tilt += kTiltStep;
            return kTiltStep;
        }
        break;
    case 7:
        keyBits |= kMoveUp;
        break;
    case 8:
        keyBits |= kMoveDown;
        break;
    default:
        break;
    }
    return 0.0f;
}

bool zoltUserSteering::ClampSpeed(float& out, float remaining, bool allowBack) const
{
    // For example, autopilotSpeed 2 at 20 frames per second gives a step of 0.1: 0.35 remaining
    // gives 0.1 and false, and 0.05 remaining gives 0.05 and true.
    const float step = static_cast<float>(autopilotSpeed / frameRate);
    if (remaining > step) {
        out = step;
        return false;
    }
    if (remaining > 0.0f || (remaining < 0.0f && remaining >= -step)) {
        out = remaining;
        return true;
    }
    if (remaining == 0.0f)
        return true;
    out = allowBack ? -step : step;
    return false;
}

zoltUserSteering::Step zoltUserSteering::Advance(float rate, const D3DVECTOR& position)
{
    // A floor of 5 keeps every per-frame division finite and bounds a single tick's step when
    // frames are slow.
    frameRate = rate < kMinFrameRate ? kMinFrameRate : rate;
    const double f = frameRate;
    Step step;
    if (autopilot) {
        // The target is compared on the scene's z axis while the user walks along its facing
        // direction: the autopilot serves targets straight ahead.
        if (ClampSpeed(step.forward, autopilotTarget.z - position.z, false))
            autopilot = false;
        keyBits = 0;
        return step;
    }
    // gain is the speed change per tick; with no forward or back key, speed decays by it towards 0
    // and stops there instead of crossing it.
    const double gain = acceleration / f;
    if (!(keyBits & (kMoveForward | kMoveBackward))) {
        if (speed > 0 && (speed -= gain) <= 0)
            speed = 0;
        if (speed < 0 && (speed += gain) >= 0)
            speed = 0;
    }
    // With no turn key held, the turn rate decays towards 0 by 0.01 per tick.
    if (!(keyBits & (kTurnDown | kTurnUp))) {
        if (turnRate > 0) {
            if ((turnRate -= kTurnStep) <= 0)
                turnRate = 0;
        } else if ((turnRate += kTurnStep) >= 0) {
            turnRate = 0;
        }
    }
    // Speed saturates at ±topSpeed; the turn rate likewise saturates at ±0.05 below.
    if (keyBits & kMoveForward && (speed += gain) > topSpeed)
        speed = topSpeed;
    if (keyBits & kMoveBackward && (speed -= gain) < -topSpeed)
        speed = -topSpeed;
    if (speed != 0)
        step.forward = static_cast<float>(speed / f);
    // Vertical motion keeps no speed: each tick a key gives acceleration / f², for example 0.1 at
    // acceleration 10 and 10 frames per second, and up and down together cancel.
    if (keyBits & kMoveUp)
        step.vertical = static_cast<float>(acceleration / f / f);
    if (keyBits & kMoveDown)
        step.vertical -= static_cast<float>(acceleration / f / f);
    if (keyBits & kTurnDown && (turnRate -= kTurnStep) < -kTurnLimit)
        turnRate = -kTurnLimit;
    if (keyBits & kTurnUp && (turnRate += kTurnStep) > kTurnLimit)
        turnRate = kTurnLimit;
    step.turn = turnRate;
    keyBits = 0;
    return step;
}
