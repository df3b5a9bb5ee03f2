#pragma once

// The drive pane, left of the explorer: the drives as the storeys of a building (roof, floors,
// ground floor, basement; the selected one lit) or as a list of icons and names. A click selects
// a drive and tells the other panes; its commands create, rename and delete the user's drives,
// copy a drive onto the clipboard, make folders, categorise and choose the file types shown;
// files dropped on a drive are copied into its root folder.

#include "korrel/panes/DisplayPaneView.h"
#include "korrel/panes/drive/DriveStoreys.h"

#include "fslib/drawing/MaskedBitmap.h"

#include "platform/ui/afx/AfxOle.h"

#include <array>

namespace korrel {

class CDriveView;

class DriveDropTarget : public COleDropTarget {
public:
    explicit DriveDropTarget(CDriveView& pane)
        : m_pane(pane)
    {
    }
    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keys, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keys, CPoint point) override;
    BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;

private:
    CDriveView& m_pane;
};

class CDriveView : public CDisplayPaneView {
    DECLARE_DYNCREATE(CDriveView)

public:
    CDriveView();
    ~CDriveView() override;

    void OnInitialUpdate() override;
    // Hint 1 rebuilds the drives; an object with it keeps the selected drive selected.
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override;

    // The live drive under a point of the client area, or none.
    CFileElement* DriveAt(CPoint client);
    // A kind-11 fan-out of a drive command to every drive.
    int FanOut(int code);
    bool IsDragging() const { return m_dragging; }
    // The text the status bar shows for the selection.
    CString StatusText();

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnContextMenu(CWnd* window, CPoint point);

    void OnProperties();
    void OnUpdateProperties(CCmdUI* ui);
    // The toolbar's Properties and Delete buttons are always enabled; their pictures show
    // whether they would act, and they act only then.
    void OnUpdateToolbarProperties(CCmdUI* ui);
    void OnToolbarProperties();
    void OnToolbarDelete();
    void OnCopy();
    void OnDelete();
    void OnUpdateDelete(CCmdUI* ui);
    void OnRename();
    void OnUpdateRename(CCmdUI* ui);
    void OnNewFolder();
    void OnUpdateNewFolder(CCmdUI* ui);
    void OnNewVirtualDrive();
    void OnCategorize();
    void OnFileInclusion();
    // Takes the folders without files out of the tree (nothing on disk changes).
    void OnPruneEmpty();
    void OnLoadAllDrives();
    // Reads a folder and every folder below it, until the user cancels.
    static void ExpandWholeTree(CFileElement& folder, CDialogProgressInt& progress);
    // A toolbar button's second picture while its dialog is open.
    static void ShowToolbarButtonPressed(int index, bool pressed);
    void OnUpdateStatus(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    void BuildDrives(bool keepSelection);
    void SelectAt(UINT flags, CPoint point);
    MaskedBitmap* NormalPicture(Storey storey);
    MaskedBitmap* SelectedPicture(Storey storey);

    // Normal and selected pictures of the roof, floor, ground floor and basement.
    std::array<MaskedBitmap, 4> m_normal;
    std::array<MaskedBitmap, 4> m_selected;
    DriveDropTarget m_dropTarget;
    bool m_dragging { false };
    LONG m_statusElement { -1 };
    CString m_statusText;
};

} // namespace korrel
