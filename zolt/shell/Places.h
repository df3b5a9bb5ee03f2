#pragma once

// The places of the building as the main object sees them. The shell sits below the building, so
// the main object never names the building's classes: it creates the places through a
// zoltPlaceFactory handed to it by the program, and calls them through the abstract places below.
// The building's own places (foyer, lobby, lift, lift lobby, corridor browser) derive from these;
// the shell's tests use fakes of them (zolt/shell/testing/FakePlaces.h).
//
// A place is a zoltScene: the main object hangs its frame under the world's scene frame, keeps it
// in its scenes list (which owns it and deletes it through the virtual destructor) and calls the
// scene slots (Show, Hide, Tick, picks, carpet and wall, Refresh, OnActivateApp) like any scene's.
// Only the calls that go beyond the scene slots are listed here. Keys are the file-system
// database's element keys; -1 means none.

#include "zolt/world/Scene.h"

#include "platform/core/CString.h"

#include <memory>

class zoltMessageTarget;
class zoltProp;

// The foyer, where the user starts.
class zoltFoyerPlace : public zoltScene {
public:
    // Builds the foyer (doors, information screen, 3D map control) at the position; false on
    // failure. The owner receives the foyer's messages (the exit prop sends 77).
    virtual bool Create(zoltMessageTarget* owner, float x, float y, float z) = 0;
    // Detach or attach every door of the foyer (message 46, data 193 and 194).
    virtual void HideDoors() = 0;
    virtual void ShowDoors() = 0;
};

// The lobby of the floor the user is on.
class zoltLobbyPlace : public zoltScene {
public:
    // Keeps the owner and takes the keys of the drives of floors 1 and 2 as its floor keys; 1.
    virtual int Init(zoltMessageTarget* owner, zoltMessageTarget* mainObject) = 0;
    // Builds the geometry, anterooms, screens and pictures (also done by the first Show); true.
    virtual bool Create() = 0;
    virtual bool IsBuilt() const = 0;
    // Switches to the floor of the drive; false when the drive has no floor. `level` is 0 for the
    // ground level, 1 for the upper level.
    virtual bool ChangeToFloor(LONG driveKey, int& level) = 0;
    // Does nothing in the building; kept because the display command calls it.
    virtual void SetTwoLevels(int flag) = 0;
    // Shows the floor's corridor anteroom and attaches its lobby door (of the ground level for
    // level 0, of the upper level for level 1), so a corridor opened by teleport has its way back.
    virtual void ShowCorridorDoor(int level) = 0;
};

class zoltElevatorPlace;

// The small lobby in front of the lift.
class zoltElevatorAnteroomPlace : public zoltScene {
public:
    // Keeps the owner and the lift, clears both floor keys; false on failure.
    virtual bool Init(zoltMessageTarget* owner, zoltElevatorPlace* lift, float x, float y, float z) = 0;
    virtual void SetFloor(LONG driveKey) = 0;
    // One level (0) or two levels (1) one above the other; applies the current floor again.
    virtual void SetTwoLevels(int flag) = 0;
    // Builds the lift lobby on first use (left hidden) and attaches its two entrance doors, so
    // they are seen from the lobby; HideDoors detaches them once built.
    virtual void ShowDoors() = 0;
    virtual void HideDoors() = 0;
    // Messages 103, 104, 105: the lift has arrived, is departing, closes as the user leaves.
    virtual void OpenLift() = 0;
    virtual void CloseLift() = 0;
    virtual void CloseLiftOnLeave() = 0;
};

// The lift car with its floor selector.
class zoltElevatorPlace : public zoltScene {
public:
    // Builds the car at the first floor; the result is not used by the main object.
    virtual bool Create(zoltMessageTarget* owner, zoltLobbyPlace* lobby, double x, double y, double z) = 0;
    // Places the car at the level of the current floor.
    virtual void ResetLevel() = 0;
    // Message 45 with data 188: a sound of the car's run has stopped.
    virtual void OnSoundStopped(int message, int data, MsgObject sound) = 0;
};

// A corridor of the browser: the folder it was built for.
class zoltCorridorPlace {
public:
    virtual LONG GetKey() const = 0;
    // The folder's path, ending with a backslash.
    virtual CString GetPath() const = 0;

protected:
    ~zoltCorridorPlace() = default;
};

// The corridor browser: exists while the user is in a corridor.
class zoltBrowserPlace : public zoltScene {
public:
    // Builds the root corridor of the element at the position; false on failure. Teleports pass
    // false for both flags, so the first batch is built once, by the teleport.
    virtual bool Create(zoltMessageTarget* owner, const D3DVECTOR& position, LONG rootKey, bool showFirstBatch,
        bool floorStyle)
        = 0;
    // Opens the branch corridors down to the folder, or down to the file's folder, and puts the
    // user at the folder's start or before the file's door.
    virtual void TeleportToFolder(LONG folderKey) = 0;
    virtual void TeleportToFile(LONG fileKey) = 0;
    // The scene slots restyle the current corridor (style 0 to 4); the main object calls them for
    // messages 66 and 67 while a browser exists, instead of storing the drive's style.
    void SetWall(int style) override = 0;
    void SetCarpet(int style) override = 0;
    // The corridor the user is in; null before the first corridor.
    virtual zoltCorridorPlace* GetCurrentCorridor() = 0;
    // Rebuilds the corridor from its folder's children and shows the batch that holds the
    // element (-1, or a key not in it: the first batch); 1.
    virtual int RebuildCorridor(zoltCorridorPlace* corridor, LONG elementKey) = 0;
    // Rebuilds the current corridor and puts the user at its start facing into it.
    virtual void RebuildCurrentCorridor() = 0;
    // Puts the user before the segment of the element (-1: the first segment).
    virtual void MoveUserToElement(LONG elementKey) = 0;
};

// What a picked prop leads to, answered by the building's owners of the props: the owner of a
// corridor's four file doors (props of kinds 6 to 9, in that order) and the owner of a door leaf
// (kind 0). The control panel asks them when the user picks an item for a file operation.
class zoltFileDoorsOwner {
public:
    // The element key behind file door 0 to 3; -1 for none.
    virtual LONG GetFileDoorKey(int index) const = 0;

protected:
    ~zoltFileDoorsOwner() = default;
};

class zoltDoorLeafOwner {
public:
    // The door's id (DoorIds.h): the lobby's floor door and an anteroom's own door lead into a
    // floor's corridor anteroom, a branch door into a branch corridor.
    virtual int GetDoorId() const = 0;
    // The drive of the anteroom the door serves (-1 without an anteroom).
    virtual LONG GetFloorKey() const = 0;
    // The folder a branch door leads into (-1 for other doors).
    virtual LONG GetFolderKey() const = 0;

protected:
    ~zoltDoorLeafOwner() = default;
};

// What the program hands the main object: a maker of each place, and the two door calls the
// main object makes on the building's doors.
class zoltPlaceFactory {
public:
    virtual ~zoltPlaceFactory() = default;

    // Each constructed with no arguments; the main object creates or initialises it and keeps it.
    virtual std::unique_ptr<zoltFoyerPlace> NewFoyer() = 0;
    virtual std::unique_ptr<zoltLobbyPlace> NewLobby() = 0;
    virtual std::unique_ptr<zoltElevatorPlace> NewElevator() = 0;
    virtual std::unique_ptr<zoltElevatorAnteroomPlace> NewElevatorAnteroom() = 0;
    virtual std::unique_ptr<zoltBrowserPlace> NewBrowser() = 0;

    // A picked door leaf (a prop of kind 0, its owner a door) that no scene took: the door
    // toggles, opening from the side the user stands on.
    virtual void PickDoor(zoltProp* leaf, const D3DVECTOR& userPosition) = 0;
    // The doors' shared count of open doors starts at 0 with every new world.
    virtual void ResetOpenDoorCount() = 0;
};
