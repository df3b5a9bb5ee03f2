#pragma once

// The 3D browser's one owner of the file-system database ("..\Common Files\FileSystem.zydb"). It
// maps the building onto the tree (floor n is the drive at position n among the root's children,
// the ground floor the drive at position 1), chooses and keeps each floor's carpet and wall and
// the pictures on walls, makes the user's own files and folders for personal drives under
// "c:\QUIB Users\", and reads three shell-folder paths.

#include "zolt/world/FileProblem.h"

#include "suite/layout/CommonFiles.h"

#include "fslib/PlatformTypes.h"

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/Types.h"

#include <functional>
#include <memory>

#include "fslib/Forward.h"
#include "zolt/world/Forward.h"

class zoltDatabaseManager : public CObject {
public:
    static constexpr const char* kDatabaseName = suite::kFileSystemDatabase.base;

    // A source of rand()-like numbers (0 or more); the standard generator unless a test gives
    // its own.
    using RandomSource = std::function<int()>;

    explicit zoltDatabaseManager(CString databaseName = kDatabaseName);
    // Deletes the root, which writes the database.
    ~zoltDatabaseManager() override;

    // Creates the root (loading the database, or building the tree when there is none, which
    // empties the thumbnail store) and seeds the standard generator with the time. The root of a
    // read started ahead of this of the manager's database is taken instead of a new read.
    // Always true.
    bool Init(fslib::TreeReadAhead* readAhead = nullptr);
    // Starts the tree anew: deletes the database file, drops the root unwritten (its file would
    // come back), empties the thumbnail store (its records are keyed by element keys, which start
    // again), and creates a new root, in which the settings record of the old one is stored from
    // then on. None when the new tree stands. A file that cannot be deleted would only be read
    // again as the "new" tree: then why, with the tree, its file and the thumbnails left as they
    // were.
    zoltFileProblem Reset();

    FileSystemRoot* GetRoot() const { return m_root.get(); }
    // Deletes the root, which writes the database (the program's close).
    void Close();
    // Writes what a person changed in the tree since the last save, the settings record stored
    // first; nothing when the tree holds no such change (true). The main window calls it once each
    // call into the browser has returned (FileSystemRoot::SaveUserChanges). False when it could
    // not be written (the host was told).
    bool SaveUserChanges();
    void SetRandomSource(RandomSource source) { m_random = std::move(source); }
    // The record whose user name FindUserDrive looks for (the program's by default).
    void SetConfig(zoltConfigRecord* config) { m_config = config; }
    // The store the tree is used with, which a new tree empties (the program's by default).
    void SetThumbnailStore(zoltThumbDatabase* store) { m_thumbs = store; }
    // The world build keeps the ground floor's drive key here; until then the drive at floor 1.
    void SetGroundFloorKey(LONG key) { m_groundFloorKey = key; }
    LONG GetGroundFloorKey() const;

    // Floors.
    int GetDriveCount() const;
    // 0 or less gives the first drive's key; beyond the last, -1.
    LONG GetDriveKey(int floor) const;
    CFileElement* GetDrive(int floor) const;
    // The drive's full path with a trailing backslash: 1, or 0 beyond the last.
    int GetDrivePath(int floor, CString& path) const;
    int FindDriveIndex(LONG driveKey) const;
    // The key of the first drive whose display name is the record's user name (any case); -1.
    LONG FindUserDrive() const;
    // The name is the record's user name (any case) and that person's drive is there.
    bool IsOwnPersonalDrive(const CString& name) const;
    // A floor has the name (any case), or the users' folder holds an item of that name already:
    // a new personal drive of that name would take over another's floor and files.
    bool IsFloorNameInUse(const CString& name) const;

    // Decoration: the style 0 to 4 of the drive that holds the element, chosen on first use so
    // that it differs from the floor below, and kept in the drive's configuration.
    int GetCarpet(LONG key);
    int GetWall(LONG key);
    void SetCarpet(LONG key, int style);
    void SetWall(LONG key, int style);
    // Wall pictures 1 to 3 of the element; false when the slot is unset (or out of range).
    bool GetPicture(LONG key, int slot, int& value) const;
    void SetPicture(LONG key, int slot, int value);
    bool GetPictureByKey(LONG key, DWORD mapKey, int& value) const;
    void SetPictureByKey(LONG key, DWORD mapKey, int value);

    // A new empty file, or folder, named `name` in a folder of a personal drive: made under
    // "c:\QUIB Users\" + the folder's path, entered in the tree and in the virtual folder. The
    // key of the virtual entry; -1 when the name is no plain name, an item of that name exists
    // already (it is left as it is), or a step fails.
    LONG CreateUserFile(CVirtualFileElement* folder, const CString& name);
    LONG CreateUserFolder(CVirtualFileElement* folder, const CString& name);

    // The shell folders of the current user; empty when the registry does not give them.
    static CString GetFavoritesPath();
    static CString GetRecentPath();
    static CString GetStartMenuPath();

private:
    int GetStyle(LONG key, bool carpet);
    // The store told which database is in use; emptied with a tree started anew.
    void UseThumbnailsWithRoot(bool startedAnew);

    CString m_databaseName;
    std::unique_ptr<FileSystemRoot> m_root;
    RandomSource m_random;
    zoltConfigRecord* m_config;
    zoltThumbDatabase* m_thumbs = nullptr;
    LONG m_groundFloorKey = -1;
};

// The number of the element's children that are files, and that are folders.
int CountFiles(CFileElement* element);
int CountDirectories(CFileElement* element);

// The program's manager.
zoltDatabaseManager& TheDatabaseManager();

// The element of a key in the program's tree; none for a negative key, a key that is gone, or
// while there is no tree. Every element the browser keeps by key is found again here.
CFileElement* zoltLookupElement(LONG key);
