#pragma once

// The folder pane's outline: one row per folder shown, opened and closed level by level, kept in
// step with the disk. In the building style the outline stands upside down (the opened element
// is the bottom row and its sub-folders rise above it); in the list style it reads top down.
// The rows live wherever the caller keeps them (the list box of the pane, a vector in tests).

#include "fslib/PlatformTypes.h"

#include "platform/gdi/GdiTypes.h"

#include "fslib/Forward.h"

#include <memory>

namespace korrel {

// One row. It names its element by key and looks it up on every use, so a folder that left the
// tree never leaves a dangling row.
struct FolderItem {
    FolderItem(FolderItem* parentRow, const CFileElement& element);

    LONG key { -1 };
    bool expanded { false };
    bool last { false }; // the last of its siblings: its connector ends at the row's middle
    bool opened { false }; // the opened element itself
    int scrollPosition { 0 };
    RECT text {};
    RECT box {};
    // The row of the parent folder; none for the opened row and the rows filled directly below it.
    // Always a row still in the outline: a row goes together with the rows below it.
    FolderItem* parent { nullptr };
};

// Where the rows are kept. Insert at Count() appends; Erase destroys the row.
class FolderRows {
public:
    virtual ~FolderRows() = default;
    virtual int Count() const = 0;
    virtual FolderItem* At(int index) const = 0;
    virtual void Insert(int index, std::unique_ptr<FolderItem> item) = 0;
    virtual void Erase(int index) = 0;
    virtual void Clear() = 0;
    virtual int Top() const = 0;
    virtual void SetTop(int index) = 0;
    // The height of the pane the rows are shown in, in pixels.
    virtual int ViewHeight() const = 0;
};

class FolderOutline {
public:
    static constexpr int kRowHeight = 18;
    static constexpr int kIndent = 25;

    explicit FolderOutline(FolderRows& rows);

    void SetGraphicStyle(bool graphic) { m_graphic = graphic; }
    bool GraphicStyle() const { return m_graphic; }

    // Shows an element (expanded, refreshed) and its direct sub-folders; none empties the outline.
    // False when the element could not be read: the outline is then empty.
    bool Fill(CFileElement* element);
    // Opens or closes a row; a drive's own row (depth 0) stays open.
    void ToggleExpand(int index);
    // Re-reads every shown level: new sub-folders get rows, rows of folders gone are deleted.
    void RefreshTree();
    // Deletes every row whose element left the tree (with the rows below it).
    void RemoveDeadItems();
    // Deletes one row and the rows below it, keeping the siblings' last flags and the top row.
    void DeleteRow(int index);

    FileSystemRoot* Root() const { return m_root; }
    // The row's live element; none when the row does not exist or its element left the tree.
    CFileElement* GetItemElement(int index) const;
    // The row of this element (compared by key), or -1.
    int FindItem(const CFileElement* element) const;

private:
    CFileElement* ElementOf(const FolderItem* item) const;
    bool IsBelow(const FolderItem* item, const FolderItem* ancestor) const;
    // The index range [first, first + count) of the rows below the row at index.
    void DescendantRange(int index, int& first, int& count) const;
    bool HasRowFor(LONG key, int from, int step) const;
    void RecomputeLastFlags();
    void ScrollAfterToggle(int index, int top, int delta);

    FolderRows& m_rows;
    FileSystemRoot* m_root { nullptr };
    bool m_graphic { true };
};

// Whether the folder at a path can be listed now (a folder removed or shut off reads as not).
bool CanListFolder(const CFileElement& element);

} // namespace korrel
