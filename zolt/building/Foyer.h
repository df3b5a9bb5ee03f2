#pragma once

// The foyer: the room the user starts in. A fireplace with an animated fire and its crackle,
// windows with crickets, a poster, the 3D maps of the drives, the information screen, an animated exit sign over the exit
// door (walking into it or picking it asks to leave the program) and the door to the lift lobby
// of floor 1.

#include "zolt/building/Forward.h"
#include "zolt/shell/Places.h"

#include "zolt/world/Forward.h"
#include "zolt/world/ObList.h"

#include "platform/win32/Types.h"

#include <memory>

class zoltFoyer : public zoltFoyerPlace {
public:
    static constexpr int kDoorStyle = 2;
    static constexpr int kPickExit = 23;
    static constexpr int kPickWall = 1;
    static constexpr int kPickCarpet = 2;
    static constexpr int kPickCeiling = 3;
    static constexpr int kPickWindow = 4;
    static constexpr int kPickFire = 20;
    static constexpr int kPickFitting = 26;
    // Every model's elements tell the foyer when the user walks into them.
    static constexpr int kElementKind = 6;
    static constexpr DWORD kFireFrameTime = 100;
    static constexpr DWORD kExitSignFrameTime = 5000;
    static constexpr float kSoundNear = 2.25f;
    static constexpr float kSoundFar = 3.0f;

    // The poster's number from the configuration.
    zoltFoyer();
    // Writes the poster's number back, takes the elements out of the world's list and deletes
    // the screen, the doors, the props and the models.
    ~zoltFoyer() override;

    // Builds the foyer at (x, y, z), hidden. True.
    bool Create(zoltMessageTarget* owner, float x, float y, float z) override;

    void Hide() override;
    void Show() override;
    bool CollideProps(zoltUser* user, zoltProp*& prop, CObList*& list) override;
    void DoorMessage(int doorId, int event, zoltDoor* door) override;
    void Tick() override;
    bool OnPick(rtzyPropElement* element, int pointerMode) override;
    bool OnPick(zoltProp* prop, int pointerMode) override;
    bool OnPickDblClk(rtzyPropElement* element) override;
    bool OnPickDblClk(zoltProp* prop) override;
    void SetCarpet(int style) override;
    void SetWall(int style) override;
    void OnActivateApp() override;
    void Refresh() override;
    void OnCollide(zoltPropElement* element) override;

    // The doors on their own, seen from the lift lobby while the foyer is hidden.
    void ShowDoors() override;
    void HideDoors() override;

    zoltObList doors;
    zoltMessageTarget* owner = nullptr;
    float x = 0;
    float y = 0;
    float z = 0;
    zoltObList props;
    // The maps start on floor 1's drive; picks no other fitting takes go to them.
    std::unique_ptr<zoltMapControl3D> mapControl;
    LONG mapFloorKey = -1;
    int fireFrame = 0;
    DWORD fireTime = 0;
    zoltInfoScreen* infoScreen = nullptr; // owned
    int posterNumber = -1;
    zoltObList models;
    zoltModel* wallModel = nullptr;
    zoltModel* fireModel = nullptr;
    zoltPropElement* exitSign = nullptr;
    int exitSignFrame = 0;
    DWORD exitSignTime = 0;
    zoltModel* carpetModel = nullptr;

private:
    void Send(int message, int data);
    void StartLoopingSound(const char* name, const char* elementName, float dx, float dy, float dz, bool logPosition);
    void RegisterElements(zoltModel* model);
    void UnregisterElements(zoltModel* model);
};
