#pragma once

// The person who walks through the building: a prop whose frame carries the camera. Each tick
// turns the keys held into speed, turning and tilt (zoltUserSteering), probes ahead for the
// props and elements of the scenes and the resources' collidable elements, backs off and slides
// along what it hits (zoltUserCollision), plays the collision sound and keeps the 3D listener at
// the user. The autopilot walks the user to a point straight ahead.

#include "zolt/world/UserCollision.h"
#include "zolt/world/UserSteering.h"

#include "zolt/common/DebugLog.h"

#include "rtzy/rtzyDirect3DRMObject.h"
#include "rtzy/rtzyProp.h"

#include <array>
#include <functional>
#include <memory>

#include "platform/core/Forward.h"
#include "rtzy/Forward.h"
#include "zolt/world/Forward.h"

// The profile values the movement reads (written by the settings program; missing keys read 0).
struct zoltUserSettings {
    float userAltitude = 0; // [Debug] UserAltitude: added to y by every SetPosition
    float cameraAltitude = 0; // [Debug] CameraAltitude: the camera above the user's frame
    std::array<double, 5> speed {}; // [Browser] Speed1..Speed5, metres per second
    std::array<double, 5> accel {}; // [Browser] Accel1..Accel5, metres per second squared
    double moveTo = 0; // [Browser] MoveTo: the autopilot's speed
    double friction = 0; // [Browser] Friction: 0 sticks to what was hit, 1 slides normally
};

// What the movement needs of the sound manager.
struct zoltUserSound {
    // Plays an effect once (owned by the manager, data word 178, not looped).
    std::function<void(const char* name)> playEffect;
    // Sets the 3D listener's position and orientation and commits them; empty without a listener.
    std::function<void(const D3DVECTOR& position, const D3DVECTOR& facing, const D3DVECTOR& up)> listener;
};

inline constexpr const char* kCollisionSound = "17_collide_22-16";

// The hooks over a sound manager: its Play with itself as owner, and its listener while it has one.
zoltUserSound UserSoundOf(zoltSoundManager& manager);

class zoltUser : public rtzyProp {
public:
    zoltUser();
    ~zoltUser() override;

    // The camera under the user's frame (looking along z, CameraAltitude up), the user's frame
    // under the scene frame, the autopilot speed, friction and sound taken. False, with a log
    // line and nothing added to the scene, when the camera cannot be made. The first form plays
    // through the program's sound manager.
    bool Create(rtzyDirect3DRMFrame3& scene, float x, float y, float z, const zoltUserSettings& settings);
    bool Create(rtzyDirect3DRMFrame3& scene, float x, float y, float z, const zoltUserSettings& settings,
        zoltUserSound sound);
    // Modes 2 to 5 take their own top speed and acceleration, any other mode those of mode 1.
    void SetSpeedMode(int mode);
    // 1 forward, 2 back, 3 turn left, 4 turn right (held this tick); 5 and 6 tilt the camera at
    // once; 7 up, 8 down. Other keys do nothing.
    void SetMoveKey(int key);
    // One tick with the scenes (zoltScene) in list order and the measured frame rate.
    void Tick(const CObList& scenes, float frameRate);
    // The first attached, collidable prop (element) of the list that this tick's motion runs
    // into, or null; on a hit the collision sound plays and the hit is logged. The scenes'
    // collide operations call these.
    zoltProp* CollideWithProps(const CObList& props);
    zoltPropElement* CollideWithElements(const CObList& elements);
    // The translation added in the user's own axes.
    void Move(float dx, float dy, float dz);
    // Places the user's frame at (x, y + UserAltitude, z) relative to its parent.
    void SetPosition(float x, float y, float z);
    void SetPosition(const D3DVECTOR& at) { SetPosition(at.x, at.y, at.z); }
    // 1 when the user's box and the box overlap, bounds included (doors' trigger zones).
    int IntersectsBox(const rtzyBox& box) const;
    // Walks to the target until arrival or a collision; result 1.
    int SetAutoPilotTarget(const D3DVECTOR& target);
    // The list of collidable mesh elements of every built place, probed each tick after the
    // scenes: the resources' list unless set otherwise (not owned; null for none).
    void SetElements(const CObList* elements) { m_elements = elements; }

    rtzyCamera* GetCamera() const { return m_camera.get(); }
    // The extents given to Create (the movement's box is fixed at ±0.25).
    const std::array<float, 3>& Extents() const { return m_extents; }
    const zoltUserSteering& Steering() const { return m_steering; }
    const zoltUserCollision& Collision() const { return m_collision; }
    bool Collided() const { return m_collision.collided != 0; }
    bool AutoPilot() const { return m_steering.autopilot; }
    int SpeedMode() const { return m_speedMode; }
    const D3DVECTOR& Motion() const { return m_motion; }

    int collisionsEnabled = 0;

private:
    // Steps before the scenes are asked: steering, rotation, the box at the start and the
    // motion's direction.
    void BeginTick(float frameRate);
    // After the scenes: the autopilot's end on a hit, or the move; then the listener.
    void EndTick(bool hit);
    // The user's frame at a position relative to its parent, exactly (no altitude added).
    void PlaceFrame(const D3DVECTOR& at);
    void StoreCollisionBox();
    // Sound and log line of a hit.
    void ReportHit(const char* what, const std::string& name, int kind, bool withPosition);
    void Resolve(const CObList& list, zoltUserCollision::ListOverlaps overlaps);
    template<class Item>
    Item* CollideWithList(const CObList& list, bool elements);
    static D3DVECTOR PositionOf(rtzyProp& prop);
    static D3DVECTOR PositionOf(rtzyPropElement& element);

    std::unique_ptr<rtzyCamera> m_camera;
    std::array<float, 3> m_extents {};
    zoltUserSettings m_settings;
    zoltUserSound m_sound;
    const CObList* m_elements;
    int m_speedMode = 0;
    D3DVECTOR m_motion {};
    zoltUserSteering m_steering;
    zoltUserCollision m_collision;
};
