#pragma once

#include "fslib/PlatformTypes.h"

// The children of one element, or (as the base of FileSystemRoot) the top level of a tree: an
// ordered list of owned elements, the named configuration blocks, and an optional attached
// categoriser. Most work on the tree is done by sending four-character commands down it.

#include "fslib/scan/FolderListing.h"

#include "platform/core/CString.h"
#include "platform/core/Types.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "fslib/Forward.h"
#include "platform/core/Forward.h"

// Container kinds.
enum FileElementListKind : int {
    kListCategoriser = 0,
    kListDrives = 1,
    kListFolder = 2,
    kListClipboard = 3,
    kListCategorised = 4,
    kListVirtual = 5,
};

// Sort modes.
enum FileElementSortMode : int {
    kSortByName = 1,
    kSortByDate = 2,
    kSortByKindThenName = 3,
};

class FileElementList {
public:
    FileElementList();
    FileElementList(int kind, FileSystemRoot* root, CFileElement* owner);
    virtual ~FileElementList();
    FileElementList(const FileElementList&) = delete;
    FileElementList& operator=(const FileElementList&) = delete;

    virtual int Attach(FileCategoriser* categoriser);
    virtual FileCategoriser* GetAttachment() const { return m_attachment.get(); }
    // Keeps a categoriser as the attachment without building anything (a loaded database shows
    // the category folders it saved).
    void KeepAttachment(std::unique_ptr<FileCategoriser> categoriser);
    virtual int Command(DWORD code, INT_PTR first, INT_PTR second);
    virtual void Serialize(CArchive& ar);
    virtual int StoreConfig(const CFileConfigElement& block);
    virtual int LoadConfig(CFileConfigElement& block) const;
    virtual int GetCount() const { return int(m_count); }
    virtual POSITION GetHeadPosition() const;
    virtual POSITION GetTailPosition() const;
    virtual CFileElement* GetNext(POSITION& position) const;
    virtual CFileElement* GetAt(POSITION position) const;
    virtual int CopyElementAt(POSITION position, CFileElement* into);
    virtual int RemoveChild(LONG key);
    // Both mark a person's change on the top list of a clipboard's root.
    virtual int InsertChild(LONG key, CFileElement* element);
    virtual CFileElement* FindChildByMessage(INT_PTR value, DWORD code) const;
    // The child of exactly this name (a drive's letter in either case), or none.
    virtual CFileElement* FindChildByName(const CString& name) const;

    static POSITION NextPosition(POSITION position);
    static POSITION PrevPosition(POSITION position);

    void Init(int kind, FileSystemRoot* root, CFileElement* owner);
    void AddDrives();
    // Adds the system's drives the list lacks (a drive added since the tree was saved), each after
    // the drives of lower letters and before the user's own drives; the drives it has stay, also
    // one the system no longer lists. The number added.
    int AddDrivesNotListed();
    CFileElement* GetOwner() const;
    LONG GetOwnerKey() const { return m_ownerKey; }
    CFileFilter* GetFilter() const;
    FileSystemRoot* GetRoot() const { return m_root; }
    int GetKind() const { return m_kind; }
    int GetSortMode() const { return m_sortMode; }
    int GetDateSelector() const { return m_dateSelector; }
    void Sort(int mode);
    int CountFolders() const;
    int HasNoRealFiles();
    ULONGLONG GetTotalSize();

    // Filling from disk. A rescan reads the folder again only when it may have changed since the
    // children were last read from it (see FolderListing); true when it added or removed a child.
    int ScanFolder(const CString& folderPath);
    bool RescanFolder(const CString& folderPath);
    // The children no longer stand for the folder's last listing: the next rescan reads it.
    void ForgetListing() { m_listing.reset(); }

    // Appends an element at the end of the children (the list owns it from now on).
    void Append(CFileElement* element);
    // Inserts before another child of this list.
    void InsertBefore(CFileElement* before, CFileElement* element);
    // Takes the element out of the children without destroying it.
    void Unlink(CFileElement* element);
    void NoteLinked(CFileElement* element) const;
    // Destroys every child.
    void DeleteAllChildren();

    // The configuration blocks, in order.
    const std::vector<std::unique_ptr<CFileConfigElement>>& GetConfigBlocks() const { return m_configs; }

    // The container record.
    void Store(CArchive& ar) const;
    void Load(ZyArchive& ar);

protected:
    // Hands a walk command to every child, in order (see the progress log).
    int Forward(DWORD code, INT_PTR first, INT_PTR second);
    void SetKind(int kind) { m_kind = kind; }

    FileSystemRoot* m_root = nullptr;
    LONG m_ownerKey = -1;
    std::vector<std::unique_ptr<CFileConfigElement>> m_configs;
    std::unique_ptr<FileCategoriser> m_attachment;
    int m_kind = kListCategoriser;
    int m_sortMode = kSortByName;
    int m_dateSelector = 0;

private:
    void NoteBoardChange();
    // Remembers the listing just read into the children, when it can be trusted.
    void KeepListing(const FolderStamp& stamp, ULONGLONG readStart, std::uint64_t rules, bool sawLinks);

    CFileElement* m_head = nullptr;
    CFileElement* m_tail = nullptr;
    std::size_t m_count = 0;
    // The folder as the children were last read from it, while nothing else changed them.
    std::optional<fslib::FolderListing> m_listing;
};
