#pragma once

// The benchmark's camera: a prop with an eye frame above its centre and the browser's motion
// controls (speed presets, acceleration, turning). The benchmark sets no input, so only the
// turn it adds itself moves it.

#include "rtzy/rtzyDirect3DRMObject.h"
#include "rtzy/rtzyProp.h"

#include <memory>

class BenchmarkCamera : public rtzyProp {
public:
    static constexpr int kForward = 0x1;
    static constexpr int kBackward = 0x2;
    static constexpr int kTurnLeft = 0x4;
    static constexpr int kTurnRight = 0x8;
    static constexpr int kUp = 0x10;
    static constexpr int kDown = 0x20;

    BenchmarkCamera() = default;
    ~BenchmarkCamera() override;

    // The eye frame, the box of these sizes and the camera's place in the scene.
    bool Place(rtzyDirect3DRMFrame3& scene, float sizeX, float sizeY, float sizeZ);
    void SetPreset(int type);
    // One step of the motion at `rate` steps per second; clears the input.
    void Update(double rate);

    rtzyFrame* EyeFrame() const { return m_eye.get(); }
    void SetInput(int flags) { m_input = flags; }
    double Speed() const { return m_speed; }
    float MaxSpeed() const { return m_maxSpeed; }
    double Acceleration() const { return m_acceleration; }
    double TurnRate() const { return m_turnRate; }

private:
    std::unique_ptr<rtzyFrame> m_eye;
    float m_sizeX { 0 }, m_sizeY { 0 }, m_sizeZ { 0 };
    int m_preset { 0 };
    double m_speed { 0 };
    float m_maxSpeed { 0 };
    double m_acceleration { 0 };
    float m_velocityX { 0 }, m_velocityY { 0 }, m_velocityZ { 0 };
    double m_turnRate { 0 };
    int m_input { 0 };
    D3DVECTOR m_lastPosition {};
};
