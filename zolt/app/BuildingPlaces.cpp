/*
 * Answers the shell's place factory with the zolt/building kinds, giving each call a fresh object
 * owned by the caller. It also hands a picked leaf to the door that owns it and resets the doors'
 * shared count.
 */
#include "zolt/app/BuildingPlaces.h"

#include "zolt/building/Browser.h"
#include "zolt/building/Door.h"
#include "zolt/building/Elevator.h"
#include "zolt/building/ElevatorAnteroom.h"
#include "zolt/building/Foyer.h"
#include "zolt/building/Lobby.h"

std::unique_ptr<zoltFoyerPlace> zoltBuildingPlaces::NewFoyer()
{
    return std::make_unique<zoltFoyer>();
}

std::unique_ptr<zoltLobbyPlace> zoltBuildingPlaces::NewLobby()
{
    return std::make_unique<zoltLobby>();
}

std::unique_ptr<zoltElevatorPlace> zoltBuildingPlaces::NewElevator()
{
    return std::make_unique<zoltElevator>();
}

std::unique_ptr<zoltElevatorAnteroomPlace> zoltBuildingPlaces::NewElevatorAnteroom()
{
    return std::make_unique<zoltElevatorAnteroom>();
}

std::unique_ptr<zoltBrowserPlace> zoltBuildingPlaces::NewBrowser()
{
    return std::make_unique<zoltBrowser>();
}

void zoltBuildingPlaces::PickDoor(zoltProp* leaf, const D3DVECTOR& userPosition)
{
    // A null leaf, or a leaf whose owner is no door, is ignored.
    if (auto* door = leaf != nullptr ? dynamic_cast<zoltDoor*>(leaf->owner) : nullptr)
        door->OnPick(userPosition);
}

void zoltBuildingPlaces::ResetOpenDoorCount()
{
    // openDoorCount is static, shared by every door.
    zoltDoor::openDoorCount = 0;
}
