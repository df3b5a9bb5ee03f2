#pragma once

// An anteroom: the small room between a lobby door and a corridor. Its kind decides what its own
// door opens: the floor's corridor, the Start Menu's, or (for the passages on the lobby's far
// side) a transport to the far anteroom, which opens the Recent or the Favorites corridor by the
// passage the user came from.

#include "zolt/building/Forward.h"
#include "zolt/world/ObList.h"
#include "zolt/world/Scene.h"

#include "platform/win32/Types.h"

// The anteroom ids: the kind of an anteroom.
inline constexpr int ANTEROOM_FLOOR = 1;
inline constexpr int ANTEROOM_FLOOR_UPPER = 2;
inline constexpr int ANTEROOM_STARTMENU = 3;
inline constexpr int ANTEROOM_STARTMENU_UPPER = 4;
inline constexpr int ANTEROOM_RECENT_PASSAGE = 5;
inline constexpr int ANTEROOM_RECENT_PASSAGE_UPPER = 6;
inline constexpr int ANTEROOM_FAVORITES_PASSAGE = 7;
inline constexpr int ANTEROOM_FAVORITES_PASSAGE_UPPER = 8;
inline constexpr int ANTEROOM_FAR = 9;

class zoltAnteroom : public zoltScene {
public:
    static constexpr int kElementKind = 1;
    static constexpr float kDepth = 5.0f;

    zoltAnteroom();
    // Deletes the own door, the props and the models, taking their parts out of the world's list.
    ~zoltAnteroom() override;

    // Side flag 0: the anteroom lies beyond its lobby door in +z; 1: in -z, its own door locked
    // until the user is inside. 1.
    int Create(zoltLobby* lobby, zoltDoor* lobbyDoor, int kind, float x, float y, float z, int sideFlag,
        int atGroundLevel);
    // The floor the anteroom's corridor belongs to: the lobby's ground drive for kind 1, its upper
    // drive for kind 2, else -1.
    LONG GetFloorKey() const;

    void Hide() override;
    void Show() override;
    bool CollideProps(zoltUser* user, zoltProp*& prop, CObList*& list) override;
    void DoorMessage(int doorId, int event, zoltDoor* door) override;
    void Tick() override;
    void SetCarpet(int style) override;
    void SetWall(int style) override;

    zoltDoor* lobbyDoor = nullptr;
    zoltLobby* lobby = nullptr;
    float x = 0;
    float y = 0;
    float z = 0;
    zoltObList props;
    zoltDoor* ownDoor = nullptr; // owned
    int kind = 0;
    int returnId = 0;
    int sideFlag = 0;
    int returnKind = 0;
    int atGroundLevel = 1;
    zoltObList models;
    zoltModel* wallModels[2] {};
    zoltModel* carpetModel = nullptr;

private:
    // The key of a shell folder's element in the tree; -1 when the path is empty or not in it.
    static LONG ShellFolderKey(const CString& path);
    void Ask(int request, int id, LONG key);
};

// The lobby's anterooms; deleting the list deletes them.
class zoltAnteroomGroupList : public zoltObList {
public:
    ~zoltAnteroomGroupList();
    // The first anteroom of that kind; none (logged) when there is none.
    zoltAnteroom* Find(int anteroomId) const;
};
