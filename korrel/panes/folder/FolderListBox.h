#pragma once

// The owner-drawn list box that fills the folder pane: the outline of the opened drive's folders
// with connector lines, plus and minus boxes, folder pictures and names, drawn upside down over
// the wallpaper in the building style and top down in the list style. A click selects a folder
// and tells the other panes; the box or a double click opens and closes a level; a row can be
// dragged, and files, virtual drives and categorised drives can be dropped on a row.

#include "korrel/Forward.h"
#include "korrel/panes/folder/FolderOutline.h"

#include "fslib/drawing/MaskedBitmap.h"

#include "platform/ui/afx/AfxControls.h"
#include "platform/ui/afx/AfxOle.h"

namespace korrel {

class FolderListBox;

class CorridorDropTarget : public COleDropTarget {
public:
    explicit CorridorDropTarget(FolderListBox& box)
        : m_box(box)
    {
    }
    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keys, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keys, CPoint point) override;
    void OnDragLeave(CWnd* window) override;
    BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;

private:
    FolderListBox& m_box;
};

class FolderListBox : public CListBox, private FolderRows {
public:
    static constexpr UINT kControlId = 3333;

    FolderListBox(CWnd& pane, CExplorerDoc& document);
    ~FolderListBox() override;
    // Creates the window in the pane with its pictures, and registers the drop target.
    BOOL Create();

    // Shows an element and its sub-folders; none empties the box. Answers 1 when the element could
    // not be read (after saying so), else 0.
    int Fill(CFileElement* element);
    void RefreshTree();
    void ToggleExpand(int index);
    void RemoveDeadItems();
    // Places the box in the pane: in the building style it stands on the pane's bottom edge.
    void Relayout();

    CFileElement* GetItemElement(int index) const { return m_outline.GetItemElement(index); }
    int FindItem(const CFileElement* element) const { return m_outline.FindItem(element); }
    FileSystemRoot* Root() const { return m_outline.Root(); }
    FolderItem* Item(int index) const { return index >= 0 && index < Count() ? At(index) : nullptr; }
    bool GraphicStyle() const;
    // The row under a point of the box's client area, or -1.
    int RowAt(CPoint point) const;

    void DrawItem(LPDRAWITEMSTRUCT draw) override;
    void MeasureItem(LPMEASUREITEMSTRUCT measure) override;
    void DeleteItem(LPDELETEITEMSTRUCT item) override;

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnDoubleClick();
    DECLARE_MESSAGE_MAP()

private:
    friend class CorridorDropTarget;

    // The rows, kept as the list box's items.
    int Count() const override;
    FolderItem* At(int index) const override;
    void Insert(int index, std::unique_ptr<FolderItem> item) override;
    void Erase(int index) override;
    void Clear() override;
    int Top() const override;
    void SetTop(int index) override;
    int ViewHeight() const override;

    void DrawRowBackground(CDC& dc, int index, const RECT& row, bool lastRow);
    MaskedBitmap& FolderPicture(CFileElement& element, bool selected);
    void SetDropHighlight(int row);
    // A row picked as the folder to list: the other panes are told (hint 3).
    void PickRow(int row);

    CWnd& m_pane;
    CExplorerDoc& m_document;
    FolderOutline m_outline;
    CorridorDropTarget m_dropTarget;
    CFont m_font;
    MaskedBitmap m_folderClosed;
    MaskedBitmap m_folderOpen;
    MaskedBitmap m_folderGreyClosed;
    MaskedBitmap m_folderGreyOpen;
    CBitmap m_plusBox;
    CBitmap m_minusBox;
    int m_widest { 0 };
    int m_dropHighlight { -1 };
    bool m_drawingSuspended { false };
    // Set by a button-down on a row, cleared by one on a box: the next move with a button held drags.
    bool m_dragArmed { false };
};

} // namespace korrel
