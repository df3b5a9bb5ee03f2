/*
 * Checks zoltUserSteering's per-tick arithmetic on its own. Each test sets fields directly,
 * presses keys through SetMoveKey and calls Advance with a frame rate. It then reads the step
 * Advance returns and the speed, turn rate, tilt and autopilot state left behind.
 */
#include "zolt/world/UserSteering.h"

#include <gtest/gtest.h>

namespace {

TEST(UserSteering, SpeedDecaysToZeroAfterTheKeyIsReleased)
{
    zoltUserSteering s;
    s.acceleration = 18;
    s.topSpeed = 5;
    s.speed = 3;
    // With no key held, speed falls by acceleration over frame rate each tick, 18 / 25 = 0.72: 3,
    // 2.28, 1.56, 0.84, 0.12, then 0 rather than -0.6.
    const double expected[] = { 2.28, 1.56, 0.84, 0.12, 0 };
    for (double e : expected) {
        s.Advance(25, {});
        EXPECT_NEAR(s.speed, e, 1e-9);
    }
    EXPECT_EQ(s.Advance(25, {}).forward, 0.0f);
}

TEST(UserSteering, FrameRateFloorAndTopSpeed)
{
    zoltUserSteering s;
    s.acceleration = 20;
    s.topSpeed = 3;
    s.SetMoveKey(1);
    auto step = s.Advance(2, {}); // treated as 5
    EXPECT_EQ(s.frameRate, 5.0f);
    EXPECT_DOUBLE_EQ(s.speed, 3.0); // 20 / 5 capped at the top speed
    EXPECT_FLOAT_EQ(step.forward, 0.6f);
    // Advance clears the pressed keys, so a key counts for one tick only and must be pressed again
    // before each Advance.
    EXPECT_EQ(s.keyBits, 0);
    s.SetMoveKey(7);
    EXPECT_FLOAT_EQ(s.Advance(5, {}).vertical, 0.8f);
}

TEST(UserSteering, TurnRateLimits)
{
    zoltUserSteering s;
    for (int i = 0; i < 8; ++i) {
        s.SetMoveKey(3);
        s.Advance(25, {});
    }
    EXPECT_DOUBLE_EQ(s.turnRate, -0.05);
    for (int i = 0; i < 3; ++i) {
        s.SetMoveKey(3);
        s.SetMoveKey(4);
        s.Advance(25, {});
        EXPECT_NEAR(s.turnRate, -0.04, 1e-12); // left and right together: -0.05 moves to -0.04 and stays
    }
    for (int i = 0; i < 4; ++i)
        s.Advance(25, {});
    EXPECT_EQ(s.turnRate, 0.0);
}

TEST(UserSteering, TwentyOneTiltStepsEachWay)
{
    for (int key : { 5, 6 }) {
        zoltUserSteering s;
        int taken = 0;
        // SetMoveKey returns 0 once the tilt is at its limit; 21 taken steps reach 1.05, so each
        // step is 0.05.
        for (int i = 0; i < 22; ++i)
            taken += s.SetMoveKey(key) != 0.0f;
        EXPECT_EQ(taken, 21);
        EXPECT_NEAR(s.tilt, key == 5 ? -1.05f : 1.05f, 1e-5f);
    }
}

TEST(UserSteering, AutopilotArrivesAndWalksOnForATargetBehind)
{
    zoltUserSteering s;
    s.autopilotSpeed = 5;
    s.autopilot = true;
    s.autopilotTarget = { 0, 0, 0.5f };
    EXPECT_FLOAT_EQ(s.Advance(25, { 0, 0, 0 }).forward, 0.2f);
    EXPECT_TRUE(s.autopilot);
    // From 0.4 only 0.1 remains to the target, so the step is cut short and the autopilot switches
    // off.
    EXPECT_FLOAT_EQ(s.Advance(25, { 0, 0, 0.4f }).forward, 0.1f);
    EXPECT_FALSE(s.autopilot);

    s.autopilot = true;
    s.autopilotTarget = { 0, 0, -3 };
    EXPECT_FLOAT_EQ(s.Advance(25, { 0, 0, 0 }).forward, 0.2f); // forward, not back
    EXPECT_TRUE(s.autopilot);

    float out = 7;
    EXPECT_TRUE(s.ClampSpeed(out, 0, false));
    EXPECT_EQ(out, 7.0f);
    EXPECT_TRUE(s.ClampSpeed(out, -0.1f, false));
    EXPECT_FLOAT_EQ(out, -0.1f);
    EXPECT_FALSE(s.ClampSpeed(out, -3, true));
    EXPECT_FLOAT_EQ(out, -0.2f);
}

} // namespace
