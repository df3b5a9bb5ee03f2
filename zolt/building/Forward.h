#pragma once

// The building's types by name, for headers that only pass them around.

class zoltElevator;
class zoltFoyer;
class zoltInfoScreen;
class zoltLobby;
