#pragma once

// The lobby of every floor: the hall between the lift lobby and the corridors, with the floor's
// drive name on a sign, posters, the video wall and five doors into anterooms: the floor's own
// corridor, the Start Menu's, and two passages to a far anteroom for Recent and Favorites. It
// keeps the pair of floors the building shows (floors 1 and 2 share one lobby with a ground and
// an upper level, then 3 and 4, and so on) and turns its anterooms' requests into the main
// object's messages.

#include "zolt/building/Anteroom.h"
#include "zolt/building/Forward.h"

#include "zolt/shell/Places.h"

#include "zolt/world/Forward.h"
#include "zolt/world/ObList.h"

#include "platform/win32/Types.h"

#include <memory>

class zoltLobby : public zoltLobbyPlace {
public:
    static constexpr int kElementKind = 0;
    static constexpr int kPickWall = 1;
    static constexpr int kPickCarpet = 2;
    static constexpr int kPickGlass = 4;
    static constexpr int kPickFitting = 26;
    static constexpr int kTutorialPage = 10;
    static constexpr COLORREF kSignColour = 65280;
    static constexpr int kSignStyle = 1;

    zoltLobby();
    ~zoltLobby() override;

    // Keeps the main object; the lobby's floors are floors 1 and 2. 1.
    int Init(zoltMessageTarget* owner, zoltMessageTarget* alsoOwner) override;
    // Builds the models, doors, anterooms, the video wall and the posters. True.
    bool Create() override;
    bool IsBuilt() const override { return built; }
    // Two levels when the configuration's floor word is above 1.
    bool HasTwoFloors() const;
    // The level (0 ground, 1 upper) of the drive's floor, taking the floor's pair when the lobby
    // does not show it; false for a key that is no floor the lobby can show.
    bool ChangeToFloor(LONG driveKey, int& level) override;
    // The main object's level switch; the lobby reads the configuration instead.
    void SetTwoLevels(int) override { }
    // The floor's corridor anteroom shown with its lobby door, for a corridor opened by teleport.
    void ShowCorridorDoor(int level) override;
    // Moves the user from one anteroom into another (the passages and the far anteroom).
    void Transport(zoltAnteroom* anteroom, int anteroomId);
    void Transport(zoltAnteroom* source, zoltAnteroom* destination);

    void Hide() override;
    void Show() override;
    bool CollideProps(zoltUser* user, zoltProp*& prop, CObList*& list) override;
    void DoorMessage(int doorId, int event, zoltDoor* door) override;
    void Tick() override;
    bool OnPick(rtzyPropElement* element, int pointerMode) override;
    bool OnPick(zoltProp* prop, int pointerMode) override;
    bool OnPickDblClk(rtzyPropElement* element) override;
    bool OnPickDblClk(zoltProp* prop) override;
    // The anterooms' requests (0 sponsor, 2 transport, 3 to 6 corridors, 7 close the browser).
    int MessagePump(int request, int id, MsgObject object) override;
    void SetCarpet(int style) override;
    void SetWall(int style) override;
    void OnActivateApp() override;
    void Refresh() override;

    zoltAnteroomGroupList anterooms;
    zoltObList doors;
    zoltObList screens;
    zoltAnteroom* floorAnteroom = nullptr;
    zoltMessageTarget* owner = nullptr;
    zoltMessageTarget* owner2 = nullptr;
    bool built = false;
    bool initialised = false;
    bool atGroundLevel = true;
    zoltNameSign* nameSign = nullptr; // owned
    // The maps of the floor's drive on "gnd_map2"; they follow the floor at the next tick after a
    // floor change.
    std::unique_ptr<zoltMapControl3D> mapControl;
    bool mapsNeedRefresh = false;
    zoltObList models;
    zoltModel* wallModel = nullptr;
    zoltModel* carpetModel = nullptr;
    // Shell folders missing when the lobby was built: their doors stay locked.
    bool startMenuMissing = false;
    bool recentMissing = false;
    bool favoritesMissing = false;

private:
    void Send(int message, int data, MsgObject object = nullptr);
    LONG StyleFloor() const;
};
