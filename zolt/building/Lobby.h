#pragma once

// The lobby of every floor: the hall between the lift lobby and the corridors. It keeps the pair
// of floors the building shows (floors 1 and 2 share one lobby with a ground and an upper level,
// then 3 and 4, and so on) and turns its anterooms' requests into the main object's messages.

#include "zolt/shell/Places.h"

#include "zolt/world/ObList.h"

#include "platform/win32/Types.h"

class zoltMessageTarget;

class zoltLobby : public zoltLobbyPlace {
public:
    zoltLobby();
    ~zoltLobby() override;

    // Keeps the main object; the lobby's floors are floors 1 and 2. 1.
    int Init(zoltMessageTarget* owner, zoltMessageTarget* alsoOwner) override;
    // Two levels when the configuration's floor word is above 1.
    bool HasTwoFloors() const;
    // The level (0 ground, 1 upper) of the drive's floor, taking the floor's pair when the lobby
    // does not show it; false for a key that is no floor the lobby can show.
    bool ChangeToFloor(LONG driveKey, int& level) override;
    // The main object's level switch; the lobby reads the configuration instead.
    void SetTwoLevels(int) override { }
    bool Create() override;
    bool IsBuilt() const override { return built; }
    void ShowCorridorDoor(int level) override;

    zoltMessageTarget* owner = nullptr;
    zoltMessageTarget* owner2 = nullptr;
    bool built = false;
    bool initialised = false;
    bool atGroundLevel = true;
    bool mapsNeedRefresh = false;
};
