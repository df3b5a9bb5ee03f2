#pragma once

// The preview pane: the file another pane reports as selected (update hint 4), shown through one
// preview element: its icon and name, and below them a picture painted by the imaging kit or a
// page shown by the file viewer. The last picture the kit loaded is kept so that a repaint does
// not load it again; the preview-font buttons act while the viewer shows a document.

#include "korrel/panes/DisplayPaneView.h"

#include "fslib/Forward.h"

#include "platform/core/CString.h"
#include "platform/imaging/Kit.h"

namespace korrel {

class CDetailView : public CDisplayPaneView {
    DECLARE_DYNCREATE(CDetailView)

public:
    CDetailView();
    ~CDetailView() override;

    // Shows the element, as the file and clipboard panes' hint 4 asks.
    void ShowElement(CFileElement& element);

    // What the preview element shares with its pane.
    FileSystemRoot* Root() const { return m_root; }
    LONG CurrentKey() const { return m_key; }
    int& ViewerShown() { return m_viewerShown; }
    BITMAPHANDLE& CachedPicture() { return m_cachedPicture; }
    bool HasLastPreview() const { return m_hasLastPreview; }
    const CString& LastPreviewPath() const { return m_lastPreviewPath; }
    void SetLastPreview(const CString& path);
    // The preview-font buttons act while the viewer shows the selected element's file, which is
    // still in the tree.
    bool FontButtonsActive();
    // The element goes: the viewer is no longer showing it and the next element loads afresh.
    void ForgetPreview();

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override;
    void OnDraw(CDC* dc) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnOpen();
    void OnUpdateOpen(CCmdUI* ui);
    void OnDelete() { }
    void OnUpdateDelete(CCmdUI* ui);
    void OnUpdateAlways(CCmdUI* ui);
    void OnRename();
    void OnUpdateRename(CCmdUI* ui);
    void OnProperties();
    void OnToolbarProperties();
    void OnUpdateToolbarProperties(CCmdUI* ui);
    void OnUpdateSelected(CCmdUI* ui);
    void OnCopy();
    void OnMove();
    void OnFontLarger();
    void OnFontSmaller();
    void OnFontChoose();
    void OnUpdateFontLarger(CCmdUI* ui);
    void OnUpdateFontSmaller(CCmdUI* ui);
    void OnUpdateFontChoose(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    void RemoveElement();
    void BlankFor(CFileElement* element);
    // The shown element's file, looked up by key; none when nothing is shown or it is gone.
    CFileElement* ShownFile() const;
    bool ElementSelected();
    void Click(UINT flags, CPoint point);
    int SendCommand(int code);

    LONG m_key { -1 };
    FileSystemRoot* m_root { nullptr };
    int m_viewerShown { 0 };
    BITMAPHANDLE m_cachedPicture {};
    bool m_hasLastPreview { false };
    CString m_lastPreviewPath;
};

} // namespace korrel
