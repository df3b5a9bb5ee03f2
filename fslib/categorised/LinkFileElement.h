#pragma once

#include "fslib/PlatformTypes.h"

// An entry of a categorised drive, standing for a real folder or file. Its path is the real
// item's, so opening, previews and drags reach the real file; deleting or renaming it changes
// only the categorised drive, never the disk.

#include "fslib/tree/FileElement.h"

class CLinkFileElement : public CFileElement {
    DECLARE_SERIAL(CLinkFileElement)

public:
    // Loading: the record gives everything.
    CLinkFileElement() = default;
    // An entry for the element (which stays as it is): its attributes, times, size, names and
    // parent key, kind 4, registered under a new key of the same root. A folder gets an empty
    // children container of kind 4.
    static CLinkFileElement* CLinkFileElementFrom(const CFileElement& element);

    DWORD GetRecordTag() const override { return 2; }
    void Load(ZyArchive& ar) override;
    void Store(CArchive& ar) const override;

    // Never scans the disk: an expansion only checks whether the disk still matches.
    int ExpandChildren() override;
    // The out-of-date check of a mirrored folder; always 0.
    int Refresh() override;
    // Takes the entry out of the folder its own path names and destroys it: what the removal
    // answered, or 1 (and the entry stays) when that folder is not found.
    int RemoveAndDelete() override;
    // The real item's path; empty when the real item is not in the tree.
    CString GetPath(bool trailingBackslash = false, const CFileElement* start = nullptr) const override;
    DWORD GetKindColour(int unused = 0) const override;
    int Command(DWORD code, INT_PTR first, INT_PTR second) override;
    // Nothing is copied or moved into a categorised drive.
    CFileElement* CopyHere(int* answerState, const CString& sourcePath, INT_PTR extra1, INT_PTR extra2) override;
    CFileElement* MoveHere(int* answerState, const CString& sourcePath, INT_PTR extra1, INT_PTR extra2) override;
    // Removes the entry (and, for a folder, its entries) from the categorised drive; the real
    // items stay on disk. `view` is the asking view's window or none, `progress` the
    // CDialogConfirmProgressInt to tell (the host's when none). 1 when refused or cancelled.
    int Delete(int* answerState, INT_PTR view, INT_PTR progress) override;
    // Entries keep the real item's name: always 0.
    int Rename(const CString& newName) override;
    // A folder entry adds its own path, any other entry the real path.
    HGLOBAL AddToDropFiles(HGLOBAL list) override;
    // A new entry for the element, made a child of this entry.
    CFileElement* AddChild(CFileElement* element) override;
    // Its own path in the categorised drive (".TXT\2001\C:\Docs\a.txt"); empty when it is not
    // registered.
    virtual CString GetOwnPath(bool trailingBackslash = false) const;

    // The key of the real element this entry stands for.
    LONG GetTargetKey() const { return m_targetKey; }
    void SetTargetKey(LONG key) { m_targetKey = key; }

protected:
    LONG m_targetKey = -1;
};
