#pragma once

// The lift car and its floor selector. A ride is staged: the building shows one floor at a
// time, so the car rises or sinks one level (3.3) with the user inside, and at each floor
// boundary the car and the user are put back a level while the whole building switches to the
// next floor's drive. With a two-level lift lobby the car rides between the pair's two levels
// before it jumps. The car can also be called to the user's floor: it then glides in from one
// level away with its doors shut.

#include "zolt/building/Forward.h"
#include "zolt/shell/Places.h"

#include "zolt/world/Forward.h"
#include "zolt/world/MessageTarget.h"
#include "zolt/world/ObList.h"

#include "platform/win32/Types.h"

#include <memory>

// The floor selector on the car's wall: a 3D drive map of its own on the parts named "edr_"; a
// pick on a drive's row rides there.
class zoltElevatorControl : public zoltControl3D {
public:
    static constexpr const char* kPrefix = "edr_";

    zoltElevatorControl();
    ~zoltElevatorControl() override;

    // The drive map on the model's parts, on the drive of *floorKey.
    bool Create(zoltElevator* lift, zoltModel* model, LONG* floorKey);
    void Show();
    void Hide();
    // Shows the floor key's drive as current, and draws the map again.
    void Refresh();
    // The map lets go of its parts (before the model goes).
    void Release();
    bool OnPick(rtzyPropElement* element, int pointerMode) override;
    bool OnPick(zoltProp* prop, int pointerMode) override;
    bool OnPickDblClk(rtzyPropElement* element) override;
    bool OnPickDblClk(zoltProp* prop) override;
    // Data 200 (sender: a drive's element) asks the lift to ride there, 201 (sender: a drive's
    // key) to transport there; the message number is not looked at.
    int MessagePump(int message, int data, MsgObject sender) override;
    void Tick() override;

    zoltDriveMap3D* GetMap() const { return map.get(); }

    zoltElevator* lift = nullptr;
    zoltModel* model = nullptr;
    LONG* floorKey = nullptr;
    bool shown = false;

private:
    std::unique_ptr<zoltDriveMap3D> map;
};

class zoltElevator : public zoltElevatorPlace {
public:
    static constexpr float kLevel = 3.3f;
    static constexpr float kTwoLevels = 6.6f;
    static constexpr float kSpeed = 0.033f;
    static constexpr DWORD kStartDelay = 1000;
    static constexpr int kPickWall = 1;
    static constexpr int kPickCarpet = 2;
    static constexpr int kPickCar = 5;
    static constexpr int kPickSelector = 26;
    static constexpr int kElementKind = 8;
    static constexpr int kCarDoorKind = 8;
    // The lift's own requests through MessagePump (message 1).
    static constexpr int kRequestMove = 1;
    static constexpr int kRequestTransport = 2;

    zoltElevator();
    ~zoltElevator() override;

    // Builds the car at the origin, then moves it to (x, y, z). 1.
    bool Create(zoltMessageTarget* owner, zoltLobbyPlace* lobby, double x, double y, double z) override;
    void Open();
    void Close(bool showTip);
    // Rides to the drive's floor (see the ride in the source).
    void MoveToFloor(LONG driveKey);
    // The call button: the car comes to the user's floor, to the ground level or the upper one.
    void Call(bool toGroundLevel);
    // The run-start sound has ended: the run loop follows.
    void OnSoundStopped(int message, int data, MsgObject sound) override;
    // The car at the level of the lift floor after the lobby's levels changed.
    void ResetLevel() override;
    void MoveTo(float x, float y, float z);
    bool IsMoving() const { return currentY != targetY; }
    bool CarDoorsMoving() const;

    void Hide() override;
    void Show() override;
    void Tick() override;
    bool OnPick(rtzyPropElement* element, int pointerMode) override;
    bool OnPick(zoltProp* prop, int pointerMode) override;
    bool OnPickDblClk(rtzyPropElement* element) override;
    bool OnPickDblClk(zoltProp* prop) override;
    // Message 1 with data 1 (ride) or 2 (transport, logged only); the object is the drive key.
    int MessagePump(int message, int data, MsgObject object) override;
    void SetCarpet(int style) override;
    void SetWall(int style) override;
    void Refresh() override;

    zoltObList carDoors;
    zoltMessageTarget* owner = nullptr;
    zoltLobbyPlace* lobby = nullptr;
    float baseX = 0;
    float baseY = 0;
    float baseZ = 0;
    float currentX = 0;
    float currentY = 0;
    float currentZ = 0;
    float targetY = 0;
    float speed = 0;
    bool carryUser = false;
    int levelsLeft = 0;
    bool goingUp = false;
    bool atGroundLevel = true;
    int floorIndex = 0;
    bool moving = false;
    bool carDoorsOpen = false;
    int requestedState = 0;
    int state = 0;
    DWORD startTime = 0;
    LONG selectorFloorKey = -1;
    zoltElevatorControl selector;
    zolt3DSound* runSound = nullptr;
    zoltObList models;
    zoltModel* carModel = nullptr;
    zoltModel* carpetModel = nullptr;
    zoltModel* selectorModel = nullptr;

private:
    void Send(int message, int data, MsgObject object = nullptr);
    // Moves the car by dy; with carry user the user rides along.
    void Step(float dy, bool carry);
    void PassFloor();
    void Arrive(bool sendArrived);
    void ApplyStyles(LONG key);
    void PlayAtDoor(const char* name, float near, float far, bool loop);
    void RunCarDoors(bool open);
    bool TwoLevels() const;
};
