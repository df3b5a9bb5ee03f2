#pragma once

// The building's places as the main object makes them: the foyer, the lobby, the lift, the lift
// lobby and the corridor browser of zolt/building, and its doors' picks.

#include "zolt/shell/Places.h"

class zoltBuildingPlaces : public zoltPlaceFactory {
public:
    std::unique_ptr<zoltFoyerPlace> NewFoyer() override;
    std::unique_ptr<zoltLobbyPlace> NewLobby() override;
    std::unique_ptr<zoltElevatorPlace> NewElevator() override;
    std::unique_ptr<zoltElevatorAnteroomPlace> NewElevatorAnteroom() override;
    std::unique_ptr<zoltBrowserPlace> NewBrowser() override;
    void PickDoor(zoltProp* leaf, const D3DVECTOR& userPosition) override;
    void ResetOpenDoorCount() override;
};
