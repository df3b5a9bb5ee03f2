#pragma once

// The command ids the explorer's menus, keys and toolbar send to the active pane.

#include "platform/win32/Types.h"

namespace korrel {

inline constexpr UINT kCmdOpen = 32796;
inline constexpr UINT kCmdDelete = 32797;
inline constexpr UINT kCmdRename = 32798;
inline constexpr UINT kCmdProperties = 32799;
inline constexpr UINT kCmdPruneEmpty = 32810;
// Reads every drive but CD-ROMs whole, under a progress window; no menu or key sends it.
inline constexpr UINT kCmdLoadAllDrives = 32800;
inline constexpr UINT kCmdCategorize = 32812;
inline constexpr UINT kCmdFileInclusion = 32815;
inline constexpr UINT kCmdNewVirtualDrive = 32816;
inline constexpr UINT kCmdCategorizeToo = 32817;
inline constexpr UINT kCmdNewFolder = 32822;
inline constexpr UINT kCmdRefreshView = 32835;
inline constexpr UINT kCmdCopyToolbar = 32836;
inline constexpr UINT kCmdCopy = 32837;
inline constexpr UINT kCmdShowAsStandardView = 32840;
inline constexpr UINT kCmdDeleteUserDrives = 32841;
inline constexpr UINT kCmdMove = 32844;
inline constexpr UINT kCmdMoveToolbar = 32847;
inline constexpr UINT kCmdNewFile = 32864;
inline constexpr UINT kCmdToolbarDelete = 40995;
inline constexpr UINT kCmdToolbarRename = 40996;
inline constexpr UINT kCmdToolbarProperties = 40997;

// The context menus (menu resources) of the folder and the drive pane.
inline constexpr UINT kFolderContextMenu = 105;
inline constexpr UINT kDriveContextMenu = 114;

} // namespace korrel
