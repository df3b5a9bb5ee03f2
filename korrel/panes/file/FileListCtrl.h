#pragma once

// The file pane's list face: a report list of the shown folder's plain files with their size,
// type description and last-write time, sorted by whichever column header is clicked. Rows name
// their files by key, so a file gone from the tree meanwhile is simply skipped.

#include "korrel/panes/file/FileListRow.h"

#include "fslib/Forward.h"

#include "platform/ui/afx/AfxCmn.h"

#include <deque>

namespace korrel {

// What the list tells the pane it sits in.
class FileListOwner {
public:
    virtual ~FileListOwner() = default;
    // An item was clicked: the preview is to follow.
    virtual void OnFileListClick() = 0;
    virtual void OnFileListOpen() = 0;
    // The pointer moved over the list, over `item` (-1: none), with a button held or not.
    virtual void OnFileListMouseMove(int item, bool buttonHeld) = 0;
};

class FileListCtrl : public CListCtrl {
public:
    explicit FileListCtrl(FileListOwner& owner);
    ~FileListCtrl() override;

    // As a hidden child filling `rect` of the pane, with its four columns and its icons.
    BOOL Create(CWnd* pane, const RECT& rect);

    // Lists the folder's plain files (none: just empties the list): 1 when given none, else 0.
    int Fill(CFileElement* folder);
    // The row behind an item, none for an item that is not there.
    const FileListRow* GetRow(int item) const;
    // The file behind an item, looked up now by key in the root; none once it has gone.
    CFileElement* GetFile(int item, FileSystemRoot* root) const;
    bool IsItemSelected(int item) const;
    // The sort a click on a column header gives.
    void SortByColumn(int column);

    // The texts of the size and modified columns.
    static std::string SizeText(std::uint64_t size);
    static std::string ModifiedText(const FILETIME& time);

    // The list's control id in the pane, and the dead link's icon.
    static constexpr UINT kControlId = 1;
    static constexpr int kDeadLinkIcon = 235;

protected:
    void OnColumnClick(NMHDR* header, LRESULT* result);
    void OnClick(NMHDR* header, LRESULT* result);
    void OnDoubleClick(NMHDR* header, LRESULT* result);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void Insert(FileListRow row, int index, int image);
    int ItemAt(CPoint point) const;
    // Loaded at the first dead link and kept while the list lives.
    HICON DeadLinkIcon();

    FileListOwner& m_owner;
    std::deque<FileListRow> m_rows; // each item's parameter points at its row
    CImageList m_images;
    HICON m_deadLinkIcon { nullptr };
    // Set by a press on a selected row, kept while its button is held: only such a press drags.
    bool m_dragArmed { false };
};

} // namespace korrel
