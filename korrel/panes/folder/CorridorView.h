#pragma once

// The folder pane: the selected drive's folders as an outline in a list box that fills the pane.
// It follows the drive the drive pane selects, refreshes after file operations and rebuilds on a
// full refresh; its commands act on the selected folder row.

#include "korrel/Forward.h"

#include "fslib/Forward.h"

#include "platform/ui/afx/AfxDocView.h"

#include <memory>
#include <vector>

namespace korrel {

class FolderListBox;

class CCorridorView : public CView {
    DECLARE_DYNCREATE(CCorridorView)

public:
    CCorridorView();
    ~CCorridorView() override;

    void OnDraw(CDC* dc) override { }
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override;
    BOOL PreTranslateMessage(MSG* message) override;

    FolderListBox* ListBox() const { return m_box.get(); }
    LONG CurrentDriveKey() const { return m_driveKey; }
    CExplorerDoc* GetExplorerDoc() const;

protected:
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnDestroy();
    void OnContextMenu(CWnd* window, CPoint point);

    void OnOpen();
    void OnUpdateOpen(CCmdUI* ui);
    void OnProperties();
    void OnUpdateProperties(CCmdUI* ui);
    void OnNewFolder();
    void OnUpdateNewFolder(CCmdUI* ui);
    void OnDelete();
    void OnUpdateDelete(CCmdUI* ui);
    void OnUpdateToolDelete(CCmdUI* ui);
    // The toolbar's Properties and Delete buttons are always enabled; their pictures show
    // whether they would act, and they act only then.
    void OnUpdateToolbarProperties(CCmdUI* ui);
    void OnToolbarProperties();
    void OnToolbarDelete();
    void OnRename();
    void OnUpdateRename(CCmdUI* ui);
    void OnCopy();
    void OnUpdateCopy(CCmdUI* ui);
    void OnMove();
    void OnUpdateMove(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    // The selected row's live element, or none.
    CFileElement* Selected() const;
    bool MayDelete(int row, CFileElement* element) const;
    // Before the selected row's item is deleted or renamed: the protected-folder question, the
    // clipboard entries that will go announced (their keys), the row's open level closed. The
    // live item, or none when it is not to be changed.
    CFileElement* PrepareToChange(std::vector<LONG>& entries);
    void PinSelected(int kind);
    // Shows the drive again as the outline's orientation now asks, with the rows the user had
    // opened open again and the folder picked still picked.
    void FillKeepingOpenRows(CFileElement* drive);
    // The row of the folder of this key, or -1.
    int RowOf(LONG key) const;
    // The menu at a screen point for a row (-1: the selected one). The row is drawn picked while
    // the menu and its command last; then the folder whose files are listed, picked before,
    // gets the highlight back.
    void ShowContextMenu(CPoint screen, int row);

    LONG m_driveKey { -1 };
    std::unique_ptr<FolderListBox> m_box;
    RECT m_client {};
};

} // namespace korrel
