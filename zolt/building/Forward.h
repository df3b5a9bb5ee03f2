#pragma once

// The building's types by name, for headers that only pass them around.

class zoltAnteroom;
class zoltAnteroomGroupList;
class zoltDoor;
class zoltElevator;
class zoltElevatorAnteroom;
class zoltElevatorControl;
class zoltCorridorMap3D;
class zoltDriveMap3D;
class zoltFolderMap3D;
class zoltFoyer;
class zoltInfoScreen;
class zoltLobby;
class zoltMap3D;
class zoltMapControl3D;
class zoltScrollControl3D;
class zoltVideoWall;
