#pragma once

// The building's maker of places for the main object: the program hands it to the main object,
// which creates the foyer, the lobby, the lift, the lift lobby and the corridor browsers through
// it, and reaches the doors through it.

#include "zolt/shell/Places.h"

#include <functional>

class zoltBuildingPlaces : public zoltPlaceFactory {
public:
    std::unique_ptr<zoltFoyerPlace> NewFoyer() override;
    std::unique_ptr<zoltLobbyPlace> NewLobby() override;
    std::unique_ptr<zoltElevatorPlace> NewElevator() override;
    std::unique_ptr<zoltElevatorAnteroomPlace> NewElevatorAnteroom() override;
    // The corridor browser, made by `newBrowser`; none until one is given.
    std::unique_ptr<zoltBrowserPlace> NewBrowser() override;
    // The leaf's door opens or closes by the click; a leaf of no door is left alone.
    void PickDoor(zoltProp* leaf, const D3DVECTOR& userPosition) override;
    void ResetOpenDoorCount() override;

    std::function<std::unique_ptr<zoltBrowserPlace>()> newBrowser;
};
