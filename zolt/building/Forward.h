#pragma once

// The building's types by name, for headers that only pass them around.

class zoltAnteroom;
class zoltAnteroomGroupList;
class zoltDoor;
class zoltElevator;
class zoltElevatorAnteroom;
class zoltElevatorControl;
class zoltFoyer;
class zoltInfoScreen;
class zoltLobby;
class zoltVideoWall;
