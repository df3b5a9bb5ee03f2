#pragma once

// The building's doors by number, shared by the places that make them and the control panel that
// reads a picked one. A door's id says where it leads; a file door is not a door object but a mesh
// element of a corridor segment, told apart by its element kind.

// Door ids, as the owner scenes dispatch on them.
inline constexpr int kDoorIdLobbyFirst = 1; // 1 to 5: the lobby's doors to its anterooms
inline constexpr int kDoorIdLobbyFloor = 1; // into the floor's corridor anteroom
inline constexpr int kDoorIdLobbyStartMenu = 2;
inline constexpr int kDoorIdLobbyRecent = 3; // the passages, entered on side A
inline constexpr int kDoorIdLobbyFavorites = 4;
inline constexpr int kDoorIdLobbyLast = 5;
inline constexpr int kDoorIdAnteroom = 6; // an anteroom's own door into its corridor
inline constexpr int kDoorIdBatch = 7;
inline constexpr int kDoorIdBranch = 8;
inline constexpr int kDoorIdLiftGround = 9;
inline constexpr int kDoorIdLiftUpper = 10;
inline constexpr int kDoorIdFileFirst = 12; // 12 to 15: a corridor's file doors
inline constexpr int kDoorIdFileLast = 15;
inline constexpr int kDoorIdFoyer = 16;
inline constexpr int kDoorIdLiftLobbyGround = 18;
inline constexpr int kDoorIdLiftLobbyUpper = 19;

// The element kinds of a corridor segment's four file doors, one per door.
inline constexpr int kFileDoorKindFirst = 6;
inline constexpr int kFileDoorKindLast = 9;

constexpr bool IsFileDoorKind(int kind)
{
    return kind >= kFileDoorKindFirst && kind <= kFileDoorKindLast;
}
