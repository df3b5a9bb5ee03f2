#pragma once

#include "fslib/PlatformTypes.h"

// One node of the file tree: a drive, a folder, a file, a clipboard entry, or (through its
// subclasses) an entry of a virtual or categorised drive. Every element belongs to one root, is
// registered there under its key, finds its parent through the parent's key, and owns an
// optional children container.

#include "fslib/tree/FileElementConfig.h"

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/Types.h"
#include "platform/imaging/Kit.h"
#include "platform/win32/Files.h"
#include "platform/win32/Memory.h"

#include <cstdint>
#include <memory>

#include "fslib/Forward.h"
#include "platform/core/Forward.h"

// Element kinds (GetKind).
enum FileElementKind : int {
    kKindDrive = 1,
    kKindFile = 2,
    kKindCopyClip = 3,
    kKindCategorised = 4,
    kKindVirtual = 5,
    kKindMoveClip = 6,
};

class CFileElement : public CObject {
    DECLARE_SERIAL(CFileElement)

public:
    // Empty names, kind 0, parent key -1, no container; the key is set when the record loads.
    CFileElement();
    // From a directory entry: kind 2, registered under the root's next free key.
    CFileElement(const WIN32_FIND_DATA& find, CFileElement* parent, FileSystemRoot* root);
    // Of a kind, named by the text (a drive root for kind 1, a name for 2, 4 and 5, a full path
    // for the clipboard kinds), registered under the root's next free key.
    CFileElement(int kind, const CString& text, CFileElement* parent, FileSystemRoot* root);
    ~CFileElement() override;

    // Elements come from a pool: a tree holds a great many of them.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* block, std::size_t bytes) noexcept;

    void Serialize(CArchive& ar) override;

    // The tree-facing virtual operations.
    virtual FileElementList* GetChildList() const { return m_children; }
    virtual FileElementList* GetChildren();
    virtual int ExpandChildren();
    virtual int Refresh();
    virtual int AlwaysTrue() { return 1; }
    virtual void MarkForRefresh() { m_refresh = true; }
    // A folder's own step of an update (Cmd::Update): it is read again (a drive's name too), the
    // folders below not. False when its drive did not answer, so nothing below is to be read.
    bool UpdateListing();
    virtual int RemoveAndDelete();
    virtual const CString& GetDisplayNameRef() const { return m_extras && !m_extras->displayName.IsEmpty() ? m_extras->displayName : m_name; }
    virtual const CString& GetNameRef() const { return m_name; }
    virtual CString GetDisplayName() const { return GetDisplayNameRef(); }
    // Icons: the host's own for virtual and categorised folders, else the association cache's.
    virtual std::uintptr_t GetLargeIcon();
    virtual std::uintptr_t GetSmallIcon();
    virtual void ReleaseIcon(std::uintptr_t icon);
    virtual int GetDepth() const;
    virtual CFileElement* GetParent() const;
    virtual CString GetPath(bool trailingBackslash = false, const CFileElement* start = nullptr) const;
    virtual CString GetExtension() const;
    virtual LONG GetKey() const { return m_key; }
    virtual CString GetAccessDateText() const;
    virtual CString GetCreationTimeText() const;
    virtual CString GetWriteTimeText() const;
    virtual FILETIME GetAccessTime() const { return m_access; }
    virtual FILETIME GetCreationTime() const { return m_creation; }
    virtual FILETIME GetWriteTime() const { return m_write; }
    virtual FILETIME GetFileTime(int selector) const;
    virtual ULONGLONG GetSize() const { return (ULONGLONG(m_sizeHigh) << 32) | m_sizeLow; }
    virtual int GetKind() const { return m_kind; }
    virtual UINT GetDriveType() const;
    virtual CFileFilter* GetFilter() const;
    virtual DWORD GetKindColour(int unused = 0) const;
    virtual BOOL IsDirectory() const { return (m_attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    virtual BOOL IsHidden() const { return (m_attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0; }
    virtual BOOL IsArchive() const { return (m_attributes & FILE_ATTRIBUTE_ARCHIVE) != 0; }
    virtual BOOL IsCompressed() const { return (m_attributes & FILE_ATTRIBUTE_COMPRESSED) != 0; }
    virtual BOOL IsReadOnly() const { return (m_attributes & FILE_ATTRIBUTE_READONLY) != 0; }
    virtual BOOL IsSystem() const { return (m_attributes & FILE_ATTRIBUTE_SYSTEM) != 0; }
    virtual BOOL PathStartsWith(const CString& text) const;
    virtual BOOL IsInside(const CFileElement* ancestor) const;
    virtual BOOL HasSubfolders();
    virtual BOOL HasChildList() const { return m_children != nullptr; }
    // The four-character commands; see FileElementList.
    virtual int Command(DWORD code, INT_PTR first, INT_PTR second);
    virtual POSITION GetFirstChildPosition() const;
    virtual POSITION GetLastChildPosition() const;
    virtual POSITION NextPosition(POSITION position) const;
    virtual POSITION PrevPosition(POSITION position) const;
    virtual int CopyElementAt(POSITION position, CFileElement* into);
    virtual CFileElement* AddChild(CFileElement* element);

    // Disk actions through the file-operation engine, keeping the tree in step with the disk.
    // Copies or moves the item at the source path into this folder (or this file's folder):
    // the new element, or none when nothing was copied (a source that is not in the tree is a
    // failure too). A cancel sets the answer state to -1.
    virtual CFileElement* CopyHere(int* answerState, const CString& sourcePath, INT_PTR extra1, INT_PTR extra2);
    virtual CFileElement* MoveHere(int* answerState, const CString& sourcePath, INT_PTR extra1, INT_PTR extra2);
    // Moves the item into its drive's scrapyard and destroys this element: 0 when done, else
    // the engine's result (the element stays).
    virtual int Delete(int* answerState, INT_PTR extra1, INT_PTR extra2);
    // 1 after a successful rename, 0 when it was refused or failed (the names stay).
    virtual int Rename(const CString& newName);
    // Asks before this item is changed when it is, or lies in, a protected folder (with
    // `inside`, also when one lies inside it): 0 go on, 1 refused.
    int CheckProtected(int inside);
    // Opens the item with the desktop's opener, in its folder: greater than 32 on success, else
    // the error (2 not found, 31 no opener could start).
    virtual INT_PTR Open();
    // 1 when the item's display name holds ".doc" and the file holds "Microsoft Word 8".
    virtual int IsWord8Document();
    // Draws a preview of the file into the rectangle: a picture through the imaging kit (copied
    // into `picture`, whose earlier picture is freed), else a document through the viewer
    // (`viewerShowing` set). 0 when shown.
    virtual int DrawPreview(HDC dc, HWND window, const RECT& rect, BITMAPHANDLE* picture, int* viewerShowing);
    // Drags this element alone with the effects copy and move: the drop effect (2: it was moved).
    virtual DWORD BeginDrag();
    // Drop-file lists (a 20-byte header, NUL-ended names, one more NUL).
    static HGLOBAL NewDropFiles();
    // Appends this element's path: the grown list, or the old one when it could not grow.
    virtual HGLOBAL AddToDropFiles(HGLOBAL list);
    // Drags the list (taken, and freed when the drag ends) under this element's clipboard format
    // with the allowed effects: the drop effect, 0 when nothing was dropped.
    virtual DWORD DoDragDrop(HGLOBAL list, DWORD effects);
    // Appends a path to a drop-file list: the grown list, or the old one when it could not grow
    // or is no list.
    static HGLOBAL AppendToDropFiles(HGLOBAL list, const CString& path);

    // Copies another element's fields (not its configuration) without owning anything.
    void ShallowCopy(const CFileElement& other);
    // Replaces attributes, times and size with what the disk reports for the path, if found;
    // false when it is not.
    bool ReadFindData(const CString& path);
    void MakeDisplayName();
    // On a virtual entry: makes the folders of its path below the user folder and enters them
    // in the drives tree. 0, or 1 when a level cannot be entered in the tree.
    int MakeUserFolders();
    FileSystemRoot* GetRoot() const { return m_root; }

    DWORD GetAttributes() const { return m_attributes; }
    int GetSubfolderState() const { return m_subfolderState; }
    void ResetSubfolderState() { m_subfolderState = 0; }
    LONG GetParentKey() const { return m_parentKey; }
    bool IsShallowCopy() const { return m_shallowCopy; }
    bool IsMarkedForRefresh() const { return m_refresh; }
    // Made at the first use of the writable one; an element without settings has unset ones.
    CFileElementConfig& GetConfig() { return MadeExtras().config; }
    const CFileElementConfig& GetConfig() const;
    // The container whose children list holds this element, or none.
    FileElementList* GetOwningList() const { return m_list; }

    // An empty children container without scanning the disk (builders of trees that are not
    // read from disk: tests, benchmarks, the library's own entries). Answers the container.
    FileElementList* MakeChildList(int kind = 2);

    // The class tag that stands before this element's record in a container record.
    virtual DWORD GetRecordTag() const { return 0; }

    // Reading a record through the root's archive (also used by the subclasses' records).
    virtual void Load(ZyArchive& ar);
    virtual void Store(CArchive& ar) const;

protected:
    // Registers this element in its root under a new key.
    void RegisterNew();
    // Tells the tree's listeners of a change of this element.
    void NoteChange(fslib::TreeChange change) const;
    // Loads the part of the record common to every element class.
    void LoadBase(ZyArchive& ar);
    void StoreBase(CArchive& ar) const;
    // The display-name rule for names that are not drives.
    static CString TitleCaseName(const CString& name);
    // The name shown when it differs from the name; an empty or equal one is dropped.
    void SetDisplayName(const CString& display);

    // A tree holds a great many elements: the fields are ordered so that none pads another.
    DWORD m_attributes = 0;
    FILETIME m_creation {};
    FILETIME m_access {};
    FILETIME m_write {};
    DWORD m_sizeLow = 0;
    DWORD m_sizeHigh = 0;
    LONG m_key = -1;
    CString m_name;
    FileSystemRoot* m_root = nullptr;
    LONG m_parentKey = -1;
    int m_kind = 0;
    int m_subfolderState = 0;
    bool m_shallowCopy = false;
    bool m_refresh = false;
    FileElementList* m_children = nullptr;

private:
    friend class FileElementList;
    friend class FileSystemRoot;
    friend struct ElementBuilder;

    // Direct setters, reached by the library's own builders through ElementBuilder.
    void SetKind(int kind) { m_kind = kind; }
    void SetAttributes(DWORD attributes) { m_attributes = attributes; }
    void SetTimes(FILETIME creation, FILETIME access, FILETIME write);
    void SetSize(ULONGLONG size);
    void SetName(const CString& name);
    void SetParentKey(LONG key) { m_parentKey = key; }

    // What few elements have: a display name other than the name (upper-case names, drives,
    // entries standing for another element) and the program's settings.
    struct Extras {
        CString displayName;
        CFileElementConfig config;
    };
    Extras& MadeExtras();

    std::unique_ptr<Extras> m_extras;
    // The children list this element is linked into.
    FileElementList* m_list = nullptr;
    CFileElement* m_prev = nullptr;
    CFileElement* m_next = nullptr;
};

// The key of an element, -1 when there is none.
inline LONG GetKeyOf(const CFileElement* element)
{
    return element ? element->GetKey() : -1;
}

namespace fslib {

// A drive of the tree itself: a disk, or its categorised copy (the user's virtual drives are
// theirs to delete). Never deleted, neither by the library nor by a program before it asks.
bool IsWholeDrive(const CFileElement& element);

} // namespace fslib

// A link to a folder: listed, but never walked into (it may lead off the drive or back up the
// tree) and moved or deleted as the link itself.
inline bool IsFolderLink(DWORD attributes)
{
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}
