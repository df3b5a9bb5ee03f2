#pragma once

// The clipboard pane: the copy clipboard or the move clipboard shown on a drawn board, with a
// sign whose halves switch between them. Entries come from the file and preview panes, from
// drops onto the board and from the other clipboard; they are pasted by dragging them out onto a
// folder, which copies (copy clipboard) or moves (move clipboard) their files there.

#include "korrel/panes/DisplayPaneView.h"
#include "korrel/panes/file/ClickHoldWatch.h"

#include "fslib/Forward.h"
#include "fslib/drawing/MaskedBitmap.h"

#include "platform/ui/afx/AfxOle.h"

#include <array>
#include <vector>

namespace korrel {

class CPinboardView;

// Takes files dropped onto the board.
class PinboardDropTarget : public COleDropTarget {
public:
    explicit PinboardDropTarget(CPinboardView& pane)
        : m_pane(pane)
    {
    }
    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keys, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keys, CPoint point) override;
    BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;

private:
    CPinboardView& m_pane;
};

class CPinboardView : public CDisplayPaneView {
    DECLARE_DYNCREATE(CPinboardView)

public:
    CPinboardView();
    ~CPinboardView() override;

    bool ShowsMoveClipboard() const { return m_moveShown; }
    // The entries' kind of the clipboard on show.
    int ShownKind() const;
    void ShowClipboard(bool move);
    // Rebuilds the list from the clipboards (update hint 6 on this pane).
    void Rebuild();
    // Hint 4 from this pane: the entry's file goes to the preview pane.
    void ShowInPreview(CFileElement& entry);

    // Dropping: whether the data can go on the shown clipboard, and adding its paths in front of
    // the entry at the point (client pixels). The number added.
    bool CanPin(const std::vector<CString>& paths);
    int PinDropped(const std::vector<CString>& paths, CPoint client);
    bool IsDragging() const { return m_dragging; }
    const RECT& SignRect() const { return m_sign; }

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override;
    void OnDraw(CDC* dc) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnContextMenu(CWnd* window, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnOpen();
    void OnDelete();
    void OnToolbarDelete();
    void OnUpdateToolbarDelete(CCmdUI* ui);
    void OnRename();
    void OnUpdateRename(CCmdUI* ui);
    void OnProperties();
    void OnToolbarProperties();
    void OnUpdateToolbarProperties(CCmdUI* ui);
    void OnUpdateSelected(CCmdUI* ui);
    void OnShowCopy();
    void OnShowMove();
    void OnUpdateShowCopy(CCmdUI* ui);
    void OnUpdateShowMove(CCmdUI* ui);
    void OnSendToCopy();
    void OnSendToMove();
    void OnUpdateSendToCopy(CCmdUI* ui);
    void OnUpdateSendToMove(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    void PaintBoard(CDC& dc);
    void TellHelpPicked();
    int SelectedCount();
    void ShowContextMenu(CPoint screen);
    void LoadBoard();

    RECT m_sign {};
    std::array<MaskedBitmap, 12> m_pieces;
    bool m_moveShown { false };
    PinboardDropTarget m_dropTarget;
    bool m_dragging { false };
    // A click whose preview is to follow: the board's timer runs until it has.
    void WatchClick();

    ClickHoldWatch m_clickWatch;
    bool m_boardLoaded { false };
};

} // namespace korrel
