#pragma once

// The progress window of a long job of the library (template 106): caption, status line, a second
// line, the bar with its percentage and Cancel. Made modeless; its owner takes no input while it
// is up. Setting the position and asking for Cancel first handle the thread's waiting messages,
// so the window answers (and Cancel can be pressed) in the middle of the job.

#include "korrel/dialogs/ProgressText.h"

#include "platform/ui/afx/AfxDialog.h"

namespace korrel {

inline constexpr UINT kProgressTemplate = 106;
inline constexpr UINT kProcessingCaption = 107;
inline constexpr int kProgressStatus = 1005;
inline constexpr int kProgressSecondText = 1039;
inline constexpr int kProgressPercent = 1004;
inline constexpr int kProgressBar = 1003;

class CProgressDlg : public CDialog {
public:
    // 0 for the caption "Processing" (string 107).
    explicit CProgressDlg(UINT captionId = 0);
    ~CProgressDlg() override;

    // Disables the owner (the parent's top-level window, else the main window) when it was
    // enabled, and makes the window. False, with the owner enabled again, when it cannot be made.
    BOOL Create(CWnd* parent = nullptr);
    // Enables the owner again when Create disabled it.
    BOOL DestroyWindow() override;

    // At most once per 100 ms; a null second text keeps the last one.
    void SetStatus(const CString& status, const char* second = nullptr);
    void SetRange(int lower, int upper);
    // The bar's previous position.
    int SetPos(int position);
    BOOL IsCancelled();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    void OnCancel() override;

private:
    void PumpMessages();
    void UpdatePercent(int position);

    StatusThrottle m_throttle;
    CString m_secondText;
    UINT m_captionId;
    int m_lower { 0 };
    int m_upper { 100 };
    int m_step { 10 };
    BOOL m_cancelled { FALSE };
    HWND m_disabledOwner { nullptr };
};

} // namespace korrel
