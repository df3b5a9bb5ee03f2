#pragma once

#include "fslib/PlatformTypes.h"

// An entry of a virtual drive: a folder made in the drive, a reference to a real item, or an
// entry holding its own real file in the user folder ("c:\QUIB Users\" followed by the entry's
// path in the virtual drive).
//
//   sort of entry            target key                      hasRealFile  colour
//   folder made in a drive   its own key                     0            0xFF0000
//   reference                the real item's key             0            0xFF0000
//   entry with its own file  the copy's key in the user      1            0x282828
//                            folder (under the drives root)
//
// Only files and folders in the user folder that an entry owns are ever changed on disk: its own
// file (which goes into the scrapyard when the entry is deleted or replaced) and, for a folder,
// the folder that mirrors it (removed only when empty). A reference never touches its item.
//
// On a drive's top entry `hasRealFile` counts the entries of the drive that hold a file of their
// own; it is kept in step as such entries come and go, and counted afresh when a root loads.

#include "fslib/tree/FileElement.h"

#include <optional>

#include "fslib/Forward.h"

// What a copy or move into a virtual folder came to.
struct VirtualTransfer {
    enum class Outcome {
        Stopped, // the source is not in the tree, the user cancelled, or an item below stopped
        NothingAdded, // answered No, refused or failed: nothing was added or moved
        Added, // `entry` now stands for the item (a new entry, or the folder merged into)
    };
    Outcome outcome = Outcome::NothingAdded;
    CFileElement* entry = nullptr;

    static VirtualTransfer Stop() { return { Outcome::Stopped, nullptr }; }
    static VirtualTransfer Nothing() { return { Outcome::NothingAdded, nullptr }; }
    static VirtualTransfer Added(CFileElement* entry) { return { Outcome::Added, entry }; }
    bool Stopped() const { return outcome == Outcome::Stopped; }
};

class CVirtualFileElement : public CFileElement {
    DECLARE_SERIAL(CVirtualFileElement)

public:
    // Used when loading: own key -1, no real file; the target comes from the record.
    CVirtualFileElement() = default;
    // An entry standing for the element: its attributes, times, size and names; its target is
    // the element; a folder (or an element with children) gets an empty container of kind 5 and
    // the element is expanded. Registered under a new key in the element's root; the parent key
    // is provisional (the real parent's), AddChild sets it.
    static CVirtualFileElement* CVirtualFileElementFrom(CFileElement* element);
    // A folder of a virtual drive (or the drive itself without a parent): its times are now,
    // it has an empty children container of kind 5 and stands for itself.
    static CVirtualFileElement* CVirtualFileElementNamed(const CString& name, CFileElement* parent,
        FileSystemRoot* root);

    DWORD GetRecordTag() const override { return 1; }
    void Load(ZyArchive& ar) override;
    void Store(CArchive& ar) const override;

    // Takes the entry (and everything below it) out of the tree and destroys it; the drive's
    // count of own files drops by the ones that go with it. 1 when the parent's children held it.
    int RemoveAndDelete() override;
    CFileElement* GetParent() const override;
    // The path in the tree: the drive's name, then each folder ("Work\Letters\a.txt"). Empty
    // when the entry is not registered.
    CString GetPath(bool trailingBackslash = false, const CFileElement* start = nullptr) const override;
    // Folders show the program's icon 156; files the base icon.
    std::uintptr_t GetLargeIcon() override;
    void ReleaseIcon(std::uintptr_t icon) override;
    DWORD GetKindColour(int unused = 0) const override;
    // '+Dir' adds a virtual sub-folder (1 for a name that is no plain name, or on a file entry),
    // '?Drg' 1, '?Key' the own key, '?Mov' 1 for a folder made in the drive, '?Rky' the target,
    // '-Ded' 1 (what the user made is never pruned); every other code as any element.
    int Command(DWORD code, INT_PTR first, INT_PTR second) override;

    // Copy and move of the item at a tree path into this virtual folder; `view` (a window or
    // none) and `progress` (none: the host's) as the elements' operations take them. The full
    // answer tells a stop from nothing added.
    VirtualTransfer CopyInto(int* answerState, const CString& sourcePath, HWND view,
        CDialogConfirmProgressInt* progress);
    VirtualTransfer MoveInto(int* answerState, const CString& sourcePath, HWND view,
        CDialogConfirmProgressInt* progress);
    // The element operations: `extra1` the view window, `extra2` the progress interface. The
    // entry now standing for the item, or none; when none, an answer state of -1 tells that the
    // user cancelled (stop), any other that nothing was added. CopyInto/MoveInto say which.
    CFileElement* CopyHere(int* answerState, const CString& sourcePath, INT_PTR extra1, INT_PTR extra2) override;
    CFileElement* MoveHere(int* answerState, const CString& sourcePath, INT_PTR extra1, INT_PTR extra2) override;
    // Deletes the entry (a folder with its entries). 1 stops the caller's walk (cancelled, or a
    // top item left alone), else 0.
    int Delete(int* answerState, INT_PTR extra1, INT_PTR extra2) override;
    // 1 when renamed. 0, with nothing changed, for a name that is no plain name, a name a
    // sibling has, or when the entry's own file or folder cannot be renamed on disk.
    int Rename(const CString& newName) override;
    // A folder or an entry with its own file adds its own path, a reference its item's path.
    HGLOBAL AddToDropFiles(HGLOBAL list) override;
    // Adds an entry standing for the element. Unlike the base, the element is not taken: it
    // stays where it is. A folder made in a drive (or a category folder) gives a folder of its
    // name, without its contents; an entry with its own file gives a copy of that file in this
    // folder's user folder and an entry owning it; anything else a reference. A child of the
    // same name is replaced, a folder of the name kept. Answers the entry now in the children
    // (that folder), or none when nothing was added (only folders of virtual drives take any).
    CFileElement* AddChild(CFileElement* element) override;

    // Marks the entry as holding its own real file; answers the name.
    const CString& SetRealFile(const CString& name);
    // The path of the element this entry stands for; empty when it is unknown.
    CString GetTargetPath() const;
    // The target key, -1 for no entry.
    static LONG GetKeyOrNone(const CVirtualFileElement* entry) { return entry ? entry->m_targetKey : -1; }

    LONG GetTargetKey() const { return m_targetKey; }
    void SetTargetKey(LONG key) { m_targetKey = key; }
    // 1 when the entry holds a real file of its own; on a drive's top entry, the count of them.
    int GetHasRealFile() const { return m_hasRealFile; }
    void SetHasRealFileCount(int count) { m_hasRealFile = count; }
    // An entry (not a drive's top entry, whose word is a count) holding a file of its own.
    bool HoldsRealFile() const { return m_parentKey != -1 && m_hasRealFile == 1; }

    // The user folder, a fixed text.
    static constexpr const char* kUserFolder = "c:\\QUIB Users\\";
    // The user folder + the entry's path (with a trailing backslash when asked); none when some
    // part of that path is no plain name, so nothing outside the user folder is ever named.
    static std::optional<CString> UserFolderPath(const CFileElement* entry, bool trailingBackslash = false);
    // The drive's top entry of an entry (itself for a drive), or none.
    CVirtualFileElement* GetDriveEntry() const;
    // Counts afresh the entries with their own file below a drive's top entry.
    void RecountRealFiles();

    // The user's own new file or folder in this entry (a drive or a folder of a personal drive):
    // made under the user folder and owned by a new entry. The new entry's key; -1 for a name
    // that is no plain name (blanks only included), one an entry has already (whatever its
    // case), one that is there already on disk, or when the user folder cannot be made.
    LONG CreateUserFile(const CString& name);
    LONG CreateUserFolder(const CString& name);
    // The entry of this folder with that name, compared without case as the names of drives
    // are; none when there is none.
    CFileElement* EntryNamedNoCase(const CString& name) const;
    // The folder entry Cmd::AddFolder makes, without the person's mark: the refill from the user
    // folder makes entries for folders found there. 0 when the folder stands (made now or
    // before), 1 when refused.
    int AddFolderEntry(const CString& name);

protected:
    LONG CreateUserItem(const CString& name, bool directory);
    // Adds a virtual entry to the children by the element rules (same name replaced, a folder
    // kept); its parent becomes this entry.
    CFileElement* AddEntry(CVirtualFileElement* entry);

    LONG m_targetKey = -1;
    int m_hasRealFile = 0;
};
