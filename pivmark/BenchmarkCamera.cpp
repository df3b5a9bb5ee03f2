/*
 * Moves a prop through the scene one step at a time using the browser's walking controls.
 * SetPreset picks a top speed and an acceleration, and SetInput gives one step's keys. Update
 * turns those keys into a speed and a turn rate that ramp toward their caps and decay once
 * released, then applies them as a rotation and a translation in the prop's own frame. Place must
 * run first: it makes the eye frame as a child of this prop, builds the prop's box and adds the
 * prop to the scene.
 */
#include "pivmark/BenchmarkCamera.h"

#include <algorithm>

namespace {

constexpr float kEyeHeight = 0.4f;
constexpr double kTurnAcceleration = 0.01;
constexpr double kMaxTurnRate = 0.05;

struct CameraPreset {
    float maxSpeed;
    double acceleration;
};

// The browser's walking speeds (metres per second) and accelerations, by preset.
CameraPreset PresetOf(int type)
{
    switch (type) {
    case 2:
        return { 4.470389f, 26.822334 };
    case 3:
        return { 5.364467f, 32.186802 };
    case 4:
        return { 6.258544f, 37.551264 };
    case 5:
        return { 8.940778f, 53.644668 };
    default:
        return { 3.129272f, 18.775632 };
    }
}

} // namespace

BenchmarkCamera::~BenchmarkCamera()
{
    m_eye.reset();
}

bool BenchmarkCamera::Place(rtzyDirect3DRMFrame3& scene, float sizeX, float sizeY, float sizeZ)
{
    m_eye = std::make_unique<rtzyFrame>();
    if (m_eye->GetFrame() == nullptr || !AddChild(m_eye.get()))
        return false;
    m_eye->SetOrientation(0, 0, 1, 0, 1, 0, this);
    m_eye->SetPosition(0, kEyeHeight, 0, this);
    m_sizeX = sizeX;
    m_sizeY = sizeY;
    m_sizeZ = sizeZ;
    if (!CreateBox(sizeX, sizeY, sizeZ, 0xFFFFFFFF))
        return false;
    return scene.AddChild(this);
}

void BenchmarkCamera::SetPreset(int type)
{
    m_preset = type;
    const CameraPreset preset = PresetOf(type);
    m_maxSpeed = preset.maxSpeed;
    m_acceleration = preset.acceleration;
}

void BenchmarkCamera::Update(double rate)
{
    GetPosition(&m_lastPosition);
    m_velocityX = m_velocityY = m_velocityZ = 0;
    // With preset 2 at rate 20, step = 26.822334 / 20 ≈ 1.341; one forward step from rest gives
    // speed 1.341 and velocityZ = 1.341 / 20 ≈ 0.067 along the prop's own z axis.
    const double step = m_acceleration / rate;
    if (!(m_input & (kForward | kBackward)))
        m_speed = m_speed > 0 ? std::max(0.0, m_speed - step) : std::min(0.0, m_speed + step);
    // Turning ramps by a fixed 0.01 per call, capped at ±0.05, and eases back to 0 by 0.01 per
    // call once neither turn key is held.
    if (!(m_input & (kTurnLeft | kTurnRight)))
        m_turnRate = m_turnRate > 0 ? std::max(0.0, m_turnRate - kTurnAcceleration)
                                    : std::min(0.0, m_turnRate + kTurnAcceleration);
    if (m_input & kForward)
        m_speed = std::min(m_speed + step, double(m_maxSpeed));
    if (m_input & kBackward)
        m_speed = std::max(m_speed - step, -double(m_maxSpeed));
    if (m_speed != 0)
        m_velocityZ = float(m_speed / rate);
    if (m_input & kUp)
        m_velocityY = float(step / rate);
    if (m_input & kDown)
        m_velocityY -= float(step / rate);
    if (m_input & kTurnLeft)
        m_turnRate = std::max(m_turnRate - kTurnAcceleration, -kMaxTurnRate);
    if (m_input & kTurnRight)
        m_turnRate = std::min(m_turnRate + kTurnAcceleration, kMaxTurnRate);
    AddRotation(D3DRMCOMBINE_BEFORE, 0, 1, 0, float(m_turnRate));
    AddTranslation(D3DRMCOMBINE_BEFORE, m_velocityX, m_velocityY, m_velocityZ);
    // Input lasts a single step, so SetInput has to be called again before every Update that
    // should see keys.
    m_input = 0;
}
