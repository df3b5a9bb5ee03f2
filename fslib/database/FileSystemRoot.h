#pragma once

#include "fslib/PlatformTypes.h"

// The top of one persisted tree: the map from keys to elements, the next free key, the drives
// tree's inclusion filter, the exclusion list, the user level and the protected-folder tables.
// The root reads "<name>.zydb" whole when it is constructed and writes it whole when it is
// destroyed.
//
// The layout of "<name>.zydb". All integers are little-endian; "text" is the class library's
// string (length in 1 byte below 255, else 0xFF and 2 bytes below 0xFFFE, else 0xFF 0xFFFF and
// 4 bytes; the characters follow unterminated); "count" is the class library's count (2 bytes,
// or 0xFFFF and 4 bytes from 0xFFFF on).
//
//   File
//   offset  size  field
//        0     4  next free key (never negative)
//        4     *  the top container record
//        *     *  the inclusion filter (drives trees only; the kind is the program's, not stored)
//        *     4  user level (0 expert)
//        *     4  program folder count n, then n times: path (text), never-ask-again marker (4)
//   Nothing may follow; a file that does not read to its end exactly is damaged.
//   The top container's configuration block "TVK_USER_EDIT" (version 1, 16 characters) marks the
//   last save that held a person's change; a save that only refreshed the tree carries it as
//   read. A file without it was never saved with one.
//
//   Container record
//        0     *  child count (count), then per child: class tag (4: 0 plain, 1 virtual, 2 link)
//                 and the element record
//        *     *  configuration blocks: a class-library object list (count, then each block with
//                 its class header or class tag)
//        *     4  categoriser flag (0 or 1); when 1: mode (4), sub-mode (4), date selector (4),
//                 then the categoriser record
//
//   Element record (kind 1 drive, 2 file or folder, 3 copy clipboard, 4 categorised, 5 virtual,
//   6 move clipboard)
//        0     4  kind
//        4     4  key
//        8     4  attributes
//       12     8  creation time (FILETIME, low word first)
//       20     8  last access time
//       28     8  last write time
//       36     4  size, low word
//       40     4  size, high word
//       44     *  name (text)
//        *     4  sub-folder state (0, 1 or 2; cached, 0 until known)
//        *     4  parent key (-1 none, else below the element's own key)
//        *     *  element configuration: pair count n (4), n times key (4) and value (4), then
//                 five slots (4 each, -1 unset)
//        *     4  children flag (0 or 1); when 1, a container record follows
//        *     8  virtual entries only: target key (4), has-own-file flag (4)
//        *     4  link entries only: target key
//
//   Configuration block (class CFileConfigElement, schema 1)
//        0     *  name (text)
//        *     4  version
//        *     4  size in bytes
//        *     4  data flag (0 or 1); when 1, size bytes follow
//
//   Inclusion filter
//        0     4  accept everything (0 or 1)
//        4     4  entry count n, then n times: extension (text), description (text)
//
//   Categoriser record
//        0   4*k  chosen drive types, each 4 bytes, ended by 0xFFFFFFFF
//        *     *  category count (count), then per category: class tag (4), the category
//                 folder's element record again, category name (text)

#include "fslib/tree/FileElementList.h"
#include "fslib/database/DatabaseStamp.h"
#include "fslib/database/KeyMap.h"
#include "fslib/database/ProgressMarker.h"
#include "fslib/database/TreeNotices.h"

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/win32/Registry.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "fslib/Forward.h"
#include "platform/core/Forward.h"

// One path of the exclusion list ("Exclusion.txt"); a cleared entry keeps an empty text.
class ExclusionEntry : public CObject {
public:
    enum class Lasting { Stored,
        ThisRunOnly };
    explicit ExclusionEntry(const CString& path, Lasting lasting = Lasting::Stored)
        : m_path(path)
        , m_lasting(lasting)
    {
    }
    CString m_path;
    Lasting m_lasting;
    // The file's last write (Unix seconds) when it was excluded; the entry lapses once the file's
    // differs. Unknown for entries written without one: the element's stored time stands in.
    std::optional<std::int64_t> m_excludedWriteTime;
};

// One folder that the protected-folder check guards.
struct ProgramFolderEntry {
    CString path;
    int runMarker = 0; // do not ask again while the program runs
    int lastingMarker = 0; // never ask again (stored)
};

class FileSystemRoot : public FileElementList {
public:
    // How the database was found when the root was made.
    enum class LoadState {
        Loaded, // read from the file
        NoFile, // no file: a new tree
        Damaged, // the file (or whatever stands in its place) could not be read: kept aside
        // under a free name ("<name>.zydb.bad", "<name>.zydb.2.bad", ...; GetAsidePath), a new
        // tree that is saved in its place
        Unreadable, // it could not be read nor kept aside: a new tree that is never saved over
        // it unless the user starts anew (the host was told so at the start)
    };

    // Kind 1 (drives) or 3 (clipboard); the name is the database path without ".zydb". The store
    // name is what the file is called where a person reads of it ("film-clip store"); a drives
    // tree's is "file-system database", and a clipboard tree's owner says what it holds.
    FileSystemRoot(int kind, const CString& name, const CString& storeName = {});
    FileSystemRoot(const FileSystemRoot&) = delete;
    FileSystemRoot& operator=(const FileSystemRoot&) = delete;
    // Saves the database, then destroys the tree.
    ~FileSystemRoot() override;

    // A root read from database bytes and bound to no file (it saves nothing when destroyed):
    // checking and converting databases.
    static std::unique_ptr<FileSystemRoot> FromBytes(int kind, std::span<const BYTE> bytes);

    int Command(DWORD code, INT_PTR first, INT_PTR second) override;

    // Non-zero and the element when the key is registered, 0 when not.
    BOOL Lookup(LONG key, CFileElement*& element) const;
    CFileElement* FindRegistered(LONG key) const { return m_keys.Find(key); }
    // With -1 the element gets the next free key; otherwise it is entered under the key it
    // holds. Answers the key.
    LONG RegisterElement(CFileElement* element, LONG key);
    // Takes the key out of the map: the element is gone from the tree (told to the listeners).
    void RemoveKey(LONG key);
    std::size_t GetRegisteredCount() const { return m_keys.GetCount(); }
    LONG GetNextFreeKey() const { return m_nextFreeKey; }
    // The key counter as the database file holds it (loaded or saved last): a run that loads the
    // file after this one was killed gives every key from here on again.
    LONG GetLastingNextFreeKey() const { return m_lastingNextFreeKey; }
    std::size_t GetKeyTableBytes() const { return m_keys.GetTableBytes(); }

    CFileFilter* GetFilter() const;
    // 0 and the element when the path leads to an element of this tree; 1 and none when not. A
    // folder whose listing lacks a name the disk holds is read again before the name is missing.
    int FindPath(const CString& path, CFileElement*& element);
    // The views of the tree: each is told what changed at every delivery (TreeNotices.h). A
    // listener must leave before it goes; the tree keeps no notes while none listens.
    void AddTreeListener(fslib::TreeListener* listener);
    void RemoveTreeListener(fslib::TreeListener* listener);
    // Notes a change of an element (the library's own calls).
    void NoteTreeChange(fslib::TreeChange change, LONG key, LONG parentKey);
    // Tells every listener what changed since the last delivery, on the caller's thread: the
    // program's main thread, once an operation is over. True when anything had changed.
    bool DeliverTreeNotices();

    // A new virtual drive appended at the top level, a person's change; none when the name is
    // taken or is no valid name.
    CVirtualFileElement* AddVirtualDrive(const CString& name);

    // Writes the whole database (next free key, tree, filter, user level, program folders)
    // when the archive is storing; does nothing when it is loading.
    void WriteDatabase(CArchive& ar);
    // Writes "<name>.zydb" now (a temporary file renamed over the old one), unless it holds
    // exactly what would be written (then true without writing). False, with the
    // old file kept and the host told (once, until a save succeeds), when it could not be
    // written; false without writing while an unreadable file is kept.
    // A file another program saved after this root read it (or saved it last) is left as it is,
    // without a word, while this tree holds no change a person made since (a refresh); it is
    // written over without a word when it holds no person's change either (its writer only
    // refreshed what this root read); otherwise it is kept under a free name ("<name>.zydb.other",
    // "<name>.zydb.2.other", ...; never one kept before) and the host is told where.
    bool SaveDatabase();
    // What the last SaveDatabase did.
    enum class SaveOutcome {
        None, // not saved yet
        Unchanged, // the file held the tree's bytes
        Written,
        LeftOthers, // another program's file left in place: this tree held no person's change
        Failed,
    };
    SaveOutcome GetLastSaveOutcome() const { return m_lastSave; }
    // Where the last save kept another program's file before writing over it; empty when it kept
    // none.
    const CString& GetKeptOtherPath() const { return m_keptOtherPath; }
    // The tree now holds a change a person made (a drive, a floor, a name, a setting), saved as
    // theirs: it is never left unsaved for another program's file, and a file saved by another
    // program meanwhile with a person's change of its own is kept beside.
    // The library marks every change it makes for a person; a program marks only what it changes
    // in the tree itself.
    void NoteUserChange()
    {
        m_userChange = true;
        m_userChangeUntried = true;
    }
    bool HoldsUserChange() const { return m_userChange; }
    // Reaches the root from what may outlive it (an undo step): empty once the root is gone.
    std::weak_ptr<FileSystemRoot> Handle() const { return m_handle; }
    // Writes what a person changed since the last save; writes nothing (true) when the tree holds
    // no such change. Each program calls it in one place: once the command (the message, the call)
    // that made the change has returned, with no question of it still up, so a kill after it loses
    // none. A save that failed is tried again at the next change or at the end, not at every call.
    bool SaveUserChanges();
    // The program ends without having done anything: the database file is left as it is.
    void EndWithoutSaving() { m_bound = false; }
    // The user chose to replace an unreadable database with this tree: their change.
    void StartAnew()
    {
        m_keepUnreadable = false;
        NoteUserChange();
    }
    // The database bytes as SaveDatabase writes them.
    std::vector<BYTE> DatabaseBytes();

    LoadState GetLoadState() const { return m_loadState; }
    // Why the database could not be read, or saved.
    const CString& GetProblem() const { return m_problem; }
    // Where the file that could not be read was kept (LoadState::Damaged); empty otherwise.
    const CString& GetAsidePath() const { return m_asidePath; }
    const CString& GetName() const { return m_name; }
    CString GetDatabasePath() const { return m_name + ".zydb"; }

    int GetUserLevel() const { return m_userLevel; }
    void SetUserLevel(int level) { m_userLevel = level; }
    bool GetProgressFlag() const { return m_progress; }
    void SetProgressFlag(bool on) { m_progress = on; }
    // Whether a walk with the progress flag names each element it visits in "Progress" (the
    // exclusions apply either way); off, the program names what it works on itself.
    bool GetWalkNamesProgress() const { return m_walkNamesProgress; }
    void SetWalkNamesProgress(bool on) { m_walkNamesProgress = on; }

    std::vector<ProgramFolderEntry>& GetProgramFolders() { return m_programFolders; }
    const std::vector<ProgramFolderEntry>& GetStoredProgramFolders() const { return m_storedProgramFolders; }
    std::vector<std::unique_ptr<ExclusionEntry>>& GetExclusions() { return m_exclusions; }

    // Refills the virtual drives from their own files.
    void ScanUserFolder(CFileElement* entry, FileElementList* list);
    // While the progress flag is set: "Progress" in the current folder names the element
    // being visited.
    void WriteProgress(const CString& path);
    // 1 when a walk may visit the element, 0 when it is excluded.
    int PassesExclusion(CFileElement* element);

    // The exclusion list ("Exclusion.txt" in the current folder at every call site).
    void ReadExclusions(const char* fileName);
    void WriteExclusions(const char* fileName);
    // Adds a stored entry for a file to be passed over until it changes from what is on disk now.
    void ExcludeUntilChanged(const CString& path);

    // The protected-folder tables: program folders named by the registry (with the markers
    // the database remembered) and the fixed system folders.
    void BuildProgramTable();
    static void ReadProgramKeys(HKEY key, std::vector<CString>& paths);
    const std::vector<ProgramFolderEntry>& GetFixedFolders() const { return m_fixedFolders; }
    static CString GetFavoritesFolder();
    static CString GetRecentFolder();
    // The root whose tables guard the whole program (its first root, or the first made after that
    // one went), or none.
    static FileSystemRoot* ProtectionRoot();

    // Enters an element read from the database under its stored key, after checking it.
    bool RegisterLoaded(CFileElement* element, ZyArchive& ar);
    // Asks for the slot of a key being read ahead of RegisterLoaded (a load enters keys in the
    // file's order, all over the map).
    void PrefetchKey(LONG key) const { m_keys.Prefetch(key); }

    // The first root a program makes builds the protected-folder tables and reads the
    // exclusions, and so does the next one made once that root is gone; a program that starts
    // over (tests) forgets the one it has.
    static void ForgetFirstRoot();

private:
    friend class fslib::TreeReadAhead;
    struct Detached { };
    FileSystemRoot(int kind, std::span<const BYTE> bytes, Detached);
    // Only the read of the database, on any thread: nothing is told and nothing on disk changes,
    // and the root saves nothing until FinishOpening. A read whose `stop` turns true ends early,
    // its tree dropped, as a damaged one.
    struct ReadOnly {
        const std::atomic<bool>* stop = nullptr;
    };
    FileSystemRoot(int kind, const CString& name, ReadOnly read, const CString& storeName = {});
    // "The <store name> "<path>"", as a sentence about the file begins.
    CString StoreNamed(const CString& path) const;
    // What follows the read, on the program's thread: a file that could not be read set aside and
    // told, a new tree in its place, the first root's tables, the user folder's scan.
    void FinishOpening();
    bool LoadDatabase(const CString& path);
    // AddVirtualDrive without the person's mark: a drive for a folder the user folder holds.
    CVirtualFileElement* AppendVirtualDrive(const CString& name);
    bool LoadBytes(std::span<const BYTE> bytes);
    bool LoadFrom(CFile& file, ULONGLONG size, int bufferBytes);
    // `mostElements`: more than the file can hold, for the key table.
    void ReadDatabase(ZyArchive& ar, int kind, std::size_t mostElements);
    void StartOver();
    bool KeepAside(const CString& path);
    // The mark of the last person's save the tree holds (empty when none).
    CString EditMark() const;
    // The mark of the database file on disk now; none when it cannot be read.
    std::optional<CString> EditMarkOnDisk() const;

    fslib::KeyMap m_keys;
    LONG m_nextFreeKey = 0;
    LONG m_lastingNextFreeKey = 0;
    // The database file as this root read it or saved it last; none while it has neither.
    std::optional<fslib::DatabaseStamp> m_diskStamp;
    // The edit mark of that file: which person's save it holds last.
    CString m_diskEditMark;
    bool m_userChange = false; // a person's change not saved yet
    bool m_userChangeUntried = false; // ... and not tried since it was made
    std::shared_ptr<FileSystemRoot> m_handle { this, [](FileSystemRoot*) {} }; // owns nothing
    SaveOutcome m_lastSave = SaveOutcome::None;
    CString m_keptOtherPath;
    // Another program's file kept beside by a save, and where.
    std::optional<fslib::DatabaseStamp> m_keptStamp;
    CString m_keptStampPath;
    CString m_name;
    CString m_storeName;
    std::unique_ptr<CFileFilter> m_filter;
    std::vector<std::unique_ptr<ExclusionEntry>> m_exclusions;
    int m_userLevel = 1;
    bool m_progress = false;
    bool m_walkNamesProgress = true;
    fslib::ProgressMarker m_progressMarker;
    bool m_firstRoot = false;
    std::vector<ProgramFolderEntry> m_programFolders;
    std::vector<ProgramFolderEntry> m_storedProgramFolders;
    std::vector<ProgramFolderEntry> m_fixedFolders;
    LoadState m_loadState = LoadState::NoFile;
    CString m_problem;
    CString m_asidePath;
    int m_givenKind;
    bool m_bound = true; // saved to "<name>.zydb" when destroyed
    bool m_keepUnreadable = false; // the file on disk could not be read: never save over it
    bool m_toldSaveFailed = false;
    const std::atomic<bool>* m_stopReading = nullptr; // while a read may be stopped
    std::size_t m_elementsRead = 0;
    std::vector<fslib::TreeListener*> m_treeListeners;
    fslib::TreeNoticeQueue m_treeNotices;
};
