#pragma once

#include "fslib/PlatformTypes.h"

// The folders the system and its programs rely on, and the question asked before one of them is
// changed.

#include "platform/core/CString.h"

#include <span>
#include <vector>

#include "fslib/Forward.h"

// 0 go on, 1 refused. Asks through the host's protected-folder dialog when the path is, or lies
// in, a protected folder; with `inside`, also when a protected folder lies inside the path. The
// tables are the program's (its first root's), whichever root is given. The suite's own folders
// count only as the path or a folder above it: a folder that merely holds one somewhere below (the
// home folder holds the data root) is the person's to change things in.
int CheckProtectedPath(const CString& path, FileSystemRoot* root, int inside);

// 0 go on, 1 refused: the item at the path, deleted, moved or renamed whole, would take one of the
// suite's own folders with it (links followed); the protected-folder question is asked about the
// item. The file operations ask it for their source.
int CheckHoldsSuiteFolder(const CString& path, FileSystemRoot* root);

// 0 go on, 1 refused: deleting, moving or renaming the path itself would take what the running
// suite holds (a running program's folder, a database; see fslib::LibraryHost::HeldBySuite), at
// every user level and without the protected-folder question. The host is told why. The file
// operations ask it for their source; a program may ask before it asks the user anything.
int CheckHeldBySuite(const CString& path);

// What a copy or move reaches below its drop target: a folder already there that it merges into,
// one it moves aside (`replaced`) for a file of the same name, or the first item it makes where
// nothing was (`made`: judged by its name alone, a folder of the same name in another letter case
// being the same folder where the disk ignores case).
struct ReachedFolder {
    CString path;
    bool replaced = false;
    bool made = false;
};

// 0 go on, 1 refused: the protected folders among those a copy or move reaches below its drop
// target, asked about as the drop target is (a folder moved aside as a delete is), each at most
// once in a group of file operations. What the drop target's own question covers is left to it.
int CheckReachedFolders(std::span<const ReachedFolder> folders, const CString& dropTarget, FileSystemRoot* root);
// Forgets the folders the group was let into (at the start and end of each group).
void ForgetReachedFolderAnswers();

// The suite's own folders as the drives show them: its data root (which holds drive C:'s folder,
// the databases and the drive table) and every drive's folder that lies inside another drive.
// Guarded as the Windows folder is, and not listed below the expert level. Without a trailing
// backslash; the bare drives are left out.
std::vector<CString> SuiteOwnFolders();

// The Windows folder, read once per program, without a trailing backslash.
CString GetWindowsFolder();

// The order of the program-folder table: without regard to case.
int CompareNamesNoCase(const CString& a, const CString& b);
