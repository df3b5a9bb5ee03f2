#pragma once

// The lift lobby: the small hall in front of the lift on each floor, with its entrance door from
// the floor's lobby, the sliding lift door, the call button and a poster. With two floors to a
// lobby it has two levels one above the other, one per drive of the floor pair. It is rebuilt
// when the user goes to a pair it does not show; its entrance doors survive the rebuild, so the
// lobby keeps seeing them.

#include "zolt/building/Forward.h"
#include "zolt/shell/Places.h"

#include "zolt/world/Forward.h"
#include "zolt/world/ObList.h"

#include "platform/win32/Types.h"

#include <array>

class zoltElevatorAnteroom : public zoltElevatorAnteroomPlace {
public:
    static constexpr int kElementKind = 7;
    static constexpr int kPickWall = 1;
    static constexpr int kPickCarpet = 2;
    static constexpr int kPickCeiling = 3;
    static constexpr int kPickCallButton = 22;
    static constexpr int kPickFoyerPassage = 24;
    static constexpr int kPickFoyerSign = 25;
    static constexpr int kPickFitting = 26;
    static constexpr int kPosterSlot = 2;
    static constexpr int kTutorialPage = 41;

    zoltElevatorAnteroom();
    // Clears the entrance doors' kept marks and destroys everything.
    ~zoltElevatorAnteroom() override;

    // Keeps them; no floor yet; two levels by the configuration. True.
    bool Init(zoltMessageTarget* owner, zoltElevatorPlace* lift, float x, float y, float z) override;
    // Builds the models and doors of the levels, hidden.
    void Build();
    // Changes to the drive's floor and uses the level that holds it.
    void SetFloor(LONG driveKey) override;
    // The level of the drive's floor, rebuilding for the drive's pair when this lobby does not
    // show it; false (nothing changed) for a key that is no floor it can show.
    bool ChangeToFloor(LONG driveKey, int& level);
    void Rebuild();
    void DestroyAll();
    // The main object always passes 1: the lift lobby takes its levels from the configuration
    // instead, as the lobby does, so the two always agree.
    void SetTwoLevels(int flag) override;
    // The entrance doors alone, seen from the lobby while the rest is hidden.
    void ShowDoors() override;
    void HideDoors() override;
    // The lift arrived, departs, or is left: the lift door and the car's doors follow.
    void OpenLift() override;
    void CloseLift() override;
    void CloseLiftOnLeave() override;
    // The call button, or the user walking into a lift door.
    void CallButton();

    void Hide() override;
    void Show() override;
    bool CollideProps(zoltUser* user, zoltProp*& prop, CObList*& list) override;
    void DoorMessage(int doorId, int event, zoltDoor* door) override;
    void Tick() override;
    bool OnPick(rtzyPropElement* element, int pointerMode) override;
    void SetCarpet(int style) override;
    void SetWall(int style) override;

    zoltObList groundProps;
    zoltObList upperProps;
    zoltObList doors;
    zoltObList groundModels;
    zoltObList upperModels;
    zoltMessageTarget* owner = nullptr;
    zoltElevator* lift = nullptr;
    float x = 0;
    float y = 0;
    float z = 0;
    bool built = false;
    bool twoLevels = false;
    bool callPending = false;
    std::array<zoltDoor*, 2> entranceDoors {};
    std::array<zoltDoor*, 2> liftDoors {};
    LONG floorKey1 = -1;
    LONG floorKey2 = -1;
    bool atGroundLevel = true;
    zoltObList* currentProps = &groundProps;
    zoltObList* currentModels = &groundModels;
    std::array<zoltModel*, 2> levelCarpets {};
    std::array<std::array<zoltModel*, 2>, 2> wallModels {};
    zoltModel* foyerSign = nullptr;
    zoltModel* foyerPlug = nullptr;

private:
    void Send(int message, int data);
    void BuildLevel(int level);
    zoltDoor* MakeDoor(int style, int id, float atX, float atY, float atZ, zoltObList* props);
    void PlaceCarpet(int level, LONG floorKey);
    void SetLevelWall(int level, LONG floorKey);
    void SetCallButton(int level, const char* texture);
    int LevelInUse() const { return atGroundLevel ? 0 : 1; }
    zoltObList& ModelsOf(int level) { return level == 0 ? groundModels : upperModels; }
    zoltObList& PropsOf(int level) { return level == 0 ? groundProps : upperProps; }
};
