#pragma once

// The parts of the control panel's state, one job each. The panel owns one of each; the files of
// the panel's commands write them, the main loop and the tests read them.

#include "zolt/shell/PanelState.h"

#include "zolt/world/AnimatedSprite.h"

#include "platform/win32/Types.h"

#include <string>

class CFileElement;
class CObject;
class rtzyPropElement;
class rtzySprite;
class rtzySpriteAnimation;
class zoltControlPanelButton;
class zoltProp;

// The categorise page's choices; they go back to the page's defaults whenever it comes up.
struct zoltCategoriseSettings {
    int firstKey = 0;
    int secondKey = 0;
    int dateSelector = 0;
    int driveCdRom = 0;
    int driveFixed = 0;
    int driveRemote = 0;
    int driveRemovable = 0;

    // What the page shows each time it comes up: by date, then by name, fixed drives only.
    void Reset()
    {
        firstKey = 2;
        secondKey = 1;
        dateSelector = 0;
        driveCdRom = 0;
        driveFixed = 1;
        driveRemote = 0;
        driveRemovable = 0;
    }
};

// One run of the delete sequence: the mascot's animations under way (ids of the sprite player, -1
// none), where the pointer stood when the item was picked, and how the delete came out.
struct zoltPanelDeleteRun {
    POINT pointerPosition {};
    int flutterId = -1;
    int walkerId = -1;
    int blastId = -1;
    int backdropId = -1;
    int waitingId = -1;
    int workmanId = -1;
    // One of zoltControlPanel's kDeleteDone, kDeleteKept and kDeleteFailed.
    int deleteOutcome = 0;
    std::string deletedName;
};

// The pick that an operation waits for (the user clicks an item in the 3D view) and what it took.
struct zoltPanelPick {
    bool waitingForPick = false;
    bool pickHappened = false;
    LONG pickedKey = -1;
    zoltProp* pickedProp = nullptr;
    rtzyPropElement* pickedMeshElement = nullptr;
    CFileElement* pickedElement = nullptr;
    zoltProp* propertiesDoor = nullptr;
    LONG propertiesKey = -1; // a file-door element's file, kept for the properties box
};

// The poster pick: a poster of a wall or of the lobby chosen for a landscape or a portrait.
struct zoltPanelPoster {
    bool posterPickMode = false;
    bool posterLandscape = false;
    CObject* posterTarget = nullptr;
    bool posterInfoShown = false;
};
