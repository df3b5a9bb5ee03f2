#pragma once

// "Omvar Guardian" (template 252): the warning before something changes inside a folder the
// system or one of its programs relies on. An expert may go on (and stop the question for this
// folder); a beginner may go on only for a program's folder, never for a folder of the system.
// OK answers 5, or 3 with the box ticked; refused, cancelled or closed answers 6.

#include "platform/ui/afx/AfxDialog.h"

#include "fslib/drawing/MaskedBitmap.h"

namespace korrel {

inline constexpr UINT kGuardianTemplate = 252;
inline constexpr UINT kGuardianPicture = 287;
inline constexpr int kGuardianDontAsk = 1097;
inline constexpr int kGuardianWarning = 1100;
inline constexpr int kGuardianClosing = 1101;
inline constexpr int kCriticalToSystem = 1;
inline constexpr int kGuardianGoOn = 5;
inline constexpr int kGuardianGoOnDontAsk = 3;
inline constexpr int kGuardianRefused = 6;

class GuardianDialog : public CDialog {
public:
    // `kind` 1 for a folder critical to the system, 0 for a program's folder; `beginner` the
    // drives tree's beginner flag.
    GuardianDialog(const CString& folder, int kind, int beginner, CWnd* parent = nullptr);

    // Whether the tick box (with Cancel) is offered: not to a beginner before a system folder.
    bool OffersChoice() const { return !(m_beginner != 0 && m_kind == kCriticalToSystem); }
    const char* CheckLabel() const;
    const CString& ClosingSentence() const { return OffersChoice() ? m_question : m_refusal; }
    CString Warning() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void LayOut();
    void ShowChoice();

    CString m_warningTemplate;
    CString m_folder;
    int m_kind;
    int m_beginner;
    CString m_question;
    CString m_refusal;
    MaskedBitmap m_picture;
    RECT m_warningRect {};
    RECT m_closingRect {};
    RECT m_labelRect {};
};

} // namespace korrel
