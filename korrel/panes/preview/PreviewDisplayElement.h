#pragma once

// The preview pane's one element: the file last selected in another pane, its icon and name at
// the top and its preview below them. It is looked up afresh by key whenever it draws or answers,
// so a file gone meanwhile simply draws nothing.

#include "korrel/display/DisplayElement.h"

#include "fslib/Forward.h"
#include "fslib/drawing/MaskedBitmap.h"

#include "platform/core/CString.h"

namespace korrel {

class CDetailView;

inline constexpr UINT kNoViewerPicture = 167;
inline constexpr UINT kOldSystemPicture = 299;
inline constexpr UINT kNoImagingKitPicture = 305;
inline constexpr UINT kDeadLinkIcon = 233;

class CPreviewDisplayElement : public CDisplayElement {
public:
    CPreviewDisplayElement(CDetailView* pane, int margin, int top, CFileElement& element, int offset, int width,
        int height);
    // Makes the pane forget what it last previewed, so a new element loads the preview again.
    ~CPreviewDisplayElement() override;

    int OnEvent(DisplayEvent& event) override;
    void DrawItem(int mode, CDC* dc, const RECT* clip) override;
    bool HitTest(UINT keyFlags, int x, int y) override { return Contains(x, y); }
    int IsSelected() override { return m_selected; }
    bool OnClick() override;
    // The element as it is now, copied into `into`; false when its key is gone.
    bool CopyFileElement(CFileElement& into);

    LONG Key() const { return m_key; }
    bool IsDeadLink() const { return m_deadLink; }
    int PreviewState() const { return m_previewState; }
    const RECT& PreviewRect() const { return m_previewRect; }

private:
    CFileElement* Live() const;
    // The file the preview is of: a virtual entry's target, a copy-clipboard entry's file.
    CFileElement* Resolved(CFileElement* element) const;
    void DrawFixedPicture(CDC& dc, MaskedBitmap& picture, int topAtLeast);
    void DrawNoPreview(CDC& dc, CFileElement& file);
    int DoCommand(CFileElement& element, int code);
    int Delete(CFileElement& element);
    int PinTo(CFileElement& element, int kind);

    MaskedBitmap m_noViewer;
    MaskedBitmap m_oldSystem;
    MaskedBitmap m_noImagingKit;
    LONG m_key;
    CDetailView* m_pane;
    int m_selected { 0 };
    int m_textHeight { 0 };
    int m_alignment;
    POINT m_icon {};
    POINT m_text {};
    RECT m_previewRect {};
    bool m_deadLink { false };
    int m_previewState { 0 };
    bool m_word8OnOldSystem { false };
};

} // namespace korrel
