#pragma once

// The building's places as the main object makes them: the foyer, the lobby and the lift of
// zolt/building. The places the building does not offer yet are stand-ins: an empty lift lobby (the
// lift is then reached from the lobby alone) and no corridor browser (a door into a corridor
// leads nowhere and is logged).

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
