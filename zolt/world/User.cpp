/*
 * Moves the user's frame, the viewpoint with its camera child, through the scenes. Each Tick
 * begins with BeginTick, which advances steering, turns the frame and prepares the collision state
 * with the planned motion. It then tests the scene props and elements and the shared element list,
 * resolving any hit by placing the frame where the collision state puts it. EndTick applies the
 * motion only when nothing was hit, then hands the listener its position. Sounds go through the
 * callbacks Create receives, which UserSoundOf builds for the real manager.
 */
#include "zolt/world/User.h"

#include "zolt/world/Prop.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/Scene.h"
#include "zolt/world/Sound.h"
#include "zolt/world/SoundManager.h"

#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyPropSet.h"

#include "platform/core/CList.h"

#include <cmath>

zoltUser::zoltUser()
    : m_elements(&TheResourcer().elements)
{
}

zoltUser::~zoltUser()
{
    if (m_camera) {
        // The camera is detached from this frame before it is released.
        DeleteChild(m_camera.get());
        m_camera.reset();
    }
}

zoltUserSound UserSoundOf(zoltSoundManager& manager)
{
    zoltUserSound sound;
    // The manager is captured by reference, and TheSoundManager's manager is never destroyed. It
    // owns each effect sound, and its pump releases the sound when the stop notice comes.
    sound.playEffect = [&manager](const char* name) { manager.Play(name, &manager, CMDDATA_EFFECT_SOUND, false); };
    // Looked up on each tick: the manager may close its listener before the user goes.
    sound.listener = [&manager](const D3DVECTOR& position, const D3DVECTOR& facing, const D3DVECTOR& up) {
        if (zoltListener* listener = manager.listener.get()) {
            listener->SetPosition(position);
            listener->SetOrientation(facing, up);
            listener->CommitDeferredSettings();
        }
    };
    return sound;
}

bool zoltUser::Create(rtzyDirect3DRMFrame3& scene, float x, float y, float z, const zoltUserSettings& settings)
{
    return Create(scene, x, y, z, settings, UserSoundOf(TheSoundManager()));
}

bool zoltUser::Create(rtzyDirect3DRMFrame3& scene, float x, float y, float z, const zoltUserSettings& settings,
    zoltUserSound sound)
{
    rtzyDirectX* library = rtzyDirectX::Current();
    // A camera is made only when a library is current and this object has a frame.
    if (library && GetFrame())
        m_camera = library->CreateCamera(*this);
    if (!m_camera) {
        // Without a camera nobody can see through the user: the caller reports the failure.
        DebugLog("\r\nzoltUser::Create couldn't create the camera frame.");
        return false;
    }
    // The camera faces +z with +y up and sits cameraAltitude above the user's origin.
    m_camera->SetOrientation(0, 0, 1, 0, 1, 0);
    m_camera->SetPosition(0, settings.cameraAltitude, 0);
    m_extents = { x, y, z };
    scene.AddChild(this);
    m_settings = settings;
    m_steering.autopilotSpeed = settings.moveTo;
    m_collision.friction = settings.friction;
    m_sound = std::move(sound);
    collisionsEnabled = 1;
    return true;
}

void zoltUser::SetSpeedMode(int mode)
{
    m_speedMode = mode;
    // Modes 2 to 5 pick entries 1 to 4 of the speed and acceleration tables; any other mode, 0 and
    // 1 included, takes entry 0. Mode 3 gives entry 2.
    const int index = mode >= 2 && mode <= 5 ? mode - 1 : 0;
    m_steering.topSpeed = static_cast<float>(m_settings.speed[index]);
    m_steering.acceleration = m_settings.accel[index];
}

void zoltUser::SetMoveKey(int key)
{
    const float pitch = m_steering.SetMoveKey(key);
    // Only the camera pitches; the user frame, whose orientation steers the motion, stays level.
    if (pitch != 0.0f && m_camera)
        m_camera->AddRotation(D3DRMCOMBINE_BEFORE, 1, 0, 0, pitch);
}

void zoltUser::Move(float dx, float dy, float dz)
{
    // The translation is combined before the current transform, so the step is along the frame's
    // own axes.
    AddTranslation(D3DRMCOMBINE_BEFORE, dx, dy, dz);
}

void zoltUser::SetPosition(float x, float y, float z)
{
    // The user's altitude is added here; PlaceFrame sets a position as given.
    rtzyDirect3DRMFrame3::SetPosition(x, y + m_settings.userAltitude, z);
}

int zoltUser::IntersectsBox(const rtzyBox& box) const
{
    const rtzyBox& user = m_collision.userBox;
    const bool apart = user.max.x < box.min.x || user.min.x > box.max.x || user.max.y < box.min.y
        || user.min.y > box.max.y || user.max.z < box.min.z || user.min.z > box.max.z;
    return apart ? 0 : 1;
}

int zoltUser::SetAutoPilotTarget(const D3DVECTOR& target)
{
    m_steering.autopilotTarget = target;
    m_steering.autopilot = true;
    return 1;
}

void zoltUser::Tick(const CObList& scenes, float frameRate)
{
    BeginTick(frameRate);
    if (!collisionsEnabled) {
        EndTick(false);
        return;
    }
    // Scenes are tried in list order, props before elements; the first scene that reports a
    // collision ends the search, with or without a resolve.
    for (POSITION pos = scenes.GetHeadPosition(); pos;) {
        auto* scene = static_cast<zoltScene*>(scenes.GetNext(pos));
        if (!scene)
            continue;
        zoltProp* prop = nullptr;
        CObList* list = nullptr;
        if (scene->CollideProps(this, prop, list)) {
            if (m_collision.collided && list)
                Resolve(*list, &PropListOverlaps);
            break;
        }
        zoltPropElement* element = nullptr;
        list = nullptr;
        if (scene->CollideElements(this, element, list)) {
            if (m_collision.collided && list)
                Resolve(*list, &ElementListOverlaps);
            break;
        }
    }
    // The shared element list is tested only when no scene hit; an element whose value is
    // kElementValueCollide tells its owner even before the resolve.
    if (!m_collision.collided && m_elements) {
        zoltPropElement* element = CollideWithElements(*m_elements);
        if (element && element->value == kElementValueCollide && element->owner)
            element->owner->OnCollide(element);
        if (m_collision.collided)
            Resolve(*m_elements, &ElementListOverlaps);
    }
    EndTick(m_collision.collided != 0);
}

template<class Item>
Item* zoltUser::CollideWithList(const CObList& list, bool elements)
{
    zoltUserCollision::Hit hit;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* item = static_cast<Item*>(list.GetNext(pos));
        rtzyBox box {};
        // Items that are detached, not collidable or without a box are passed over.
        if (!item || !item->attached || !item->collidable || !item->GetCollisionBox(box))
            continue;
        if (!m_collision.Probe(box, hit))
            continue;
        m_collision.RecordHit(hit, PositionOf(*item));
        ReportHit(elements ? "element" : "prop", item->GetName(), item->kind, elements);
        // Only the first item hit, in list order, is recorded and returned.
        return item;
    }
    return nullptr;
}

zoltProp* zoltUser::CollideWithProps(const CObList& props)
{
    return CollideWithList<zoltProp>(props, false);
}

zoltPropElement* zoltUser::CollideWithElements(const CObList& elements)
{
    return CollideWithList<zoltPropElement>(elements, true);
}

void zoltUser::BeginTick(float frameRate)
{
    D3DVECTOR position {};
    GetPosition(&position);
    // Read before Advance: a tick that began under autopilot applies no turn.
    const bool piloted = m_steering.autopilot;
    const zoltUserSteering::Step step = m_steering.Advance(frameRate, position);
    m_motion = { 0, step.vertical, step.forward };
    if (!piloted)
        AddRotation(D3DRMCOMBINE_BEFORE, 0, 1, 0, static_cast<float>(step.turn));
    m_collision.Begin(position);
    StoreCollisionBox();
    if (!collisionsEnabled)
        return;
    D3DVECTOR facing {}, up {};
    GetOrientation(&facing, &up);
    // Motion is set only when collisions are on; otherwise EndTick just moves by m_motion.
    m_collision.SetMotion(m_motion, facing);
}

void zoltUser::EndTick(bool hit)
{
    // A hit ends any autopilot, and the planned motion is dropped for this tick.
    if (hit)
        m_steering.autopilot = false;
    else
        Move(m_motion.x, m_motion.y, m_motion.z);
    if (m_sound.listener) {
        D3DVECTOR position {}, facing {}, up {};
        GetPosition(&position);
        GetOrientation(&facing, &up);
        m_sound.listener(position, facing, up);
    }
}

void zoltUser::PlaceFrame(const D3DVECTOR& at)
{
    rtzyDirect3DRMFrame3::SetPosition(at);
}

void zoltUser::StoreCollisionBox()
{
    SetCollisionBox(m_collision.userBox);
}

void zoltUser::Resolve(const CObList& list, zoltUserCollision::ListOverlaps overlaps)
{
    // Speed is zeroed, then the frame is placed where the collision state resolved it, and its box
    // is stored again.
    m_steering.speed = 0;
    m_collision.Resolve(list, overlaps);
    PlaceFrame(m_collision.position);
    StoreCollisionBox();
}

void zoltUser::ReportHit(const char* what, const std::string& name, int kind, bool withPosition)
{
    if (m_sound.playEffect)
        m_sound.playEffect(kCollisionSound);
    if (!withPosition) {
        DebugLog("\r\nCollided with %s (name:%s) (Type:%u)", what, name.c_str(), static_cast<unsigned>(kind));
        return;
    }
    // The position is logged in thousandths as unsigned words, as the log always showed it.
    auto thousandths = [](float v) {
        const float scaled = v * 1000.0f;
        // Values that are not finite or lie outside the long long range log as 0; negatives wrap,
        // so -1.5 logs as 4294965796.
        return std::isfinite(scaled) && std::fabs(scaled) < 9.0e18f
            ? static_cast<unsigned>(static_cast<long long>(scaled))
            : 0u;
    };
    const D3DVECTOR& at = m_collision.hitPosition;
    DebugLog("\r\nCollided with %s (name:%s) (Type:%u) position: %u, %u, %u", what, name.c_str(),
        static_cast<unsigned>(kind), thousandths(at.x), thousandths(at.y), thousandths(at.z));
}

D3DVECTOR zoltUser::PositionOf(rtzyProp& prop)
{
    D3DVECTOR at {};
    prop.GetPosition(&at);
    return at;
}

D3DVECTOR zoltUser::PositionOf(rtzyPropElement& element)
{
    D3DVECTOR at {};
    element.GetPosition(at);
    return at;
}
