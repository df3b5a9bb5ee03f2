#pragma once

// The two picture notices: the 3D browser could not be started (template 301) and the overview
// documents could not be opened (template 304). Each is its background picture tiled over the
// box, with the OK picture on its button; the pictures are loaded once and kept for the run.

#include "platform/ui/afx/AfxDialog.h"

namespace korrel {

inline constexpr UINT kNotFoundTemplate = 301;
inline constexpr UINT kOverviewNoticeTemplate = 304;
inline constexpr UINT kNotFoundBackground = 300;
inline constexpr UINT kOverviewNoticeBackground = 303;
inline constexpr UINT kNoticeOkPicture = 302;

class PictureNoticeDialog : public CDialog {
public:
    PictureNoticeDialog(UINT templateId, UINT backgroundId, CWnd* parent);

protected:
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    UINT m_backgroundId;
};

class NotFoundDialog : public PictureNoticeDialog {
public:
    explicit NotFoundDialog(CWnd* parent = nullptr)
        : PictureNoticeDialog(kNotFoundTemplate, kNotFoundBackground, parent)
    {
    }
};

class OverviewNoticeDialog : public PictureNoticeDialog {
public:
    explicit OverviewNoticeDialog(CWnd* parent = nullptr)
        : PictureNoticeDialog(kOverviewNoticeTemplate, kOverviewNoticeBackground, parent)
    {
    }
};

} // namespace korrel
