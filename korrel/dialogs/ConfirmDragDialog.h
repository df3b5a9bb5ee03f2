#pragma once

// The question before a drop (template 239): "Are you sure you want to copy|move <what> to
// <where> ?". Yes answers 5, No 6, "Don't ask Again" 4 (offered only to users who know most of
// the help), closing the box 2.

#include "platform/ui/afx/AfxDialog.h"

namespace korrel {

inline constexpr UINT kConfirmDragTemplate = 239;
inline constexpr int kConfirmDragText = 1093;
inline constexpr int kConfirmDragYes = 1091;
inline constexpr int kConfirmDragNo = 1092;
inline constexpr int kConfirmDragDontAsk = 1090;
inline constexpr int kDragAnswerDontAsk = 4;
inline constexpr int kDragAnswerYes = 5;
inline constexpr int kDragAnswerNo = 6;

class ConfirmDragDialog : public CDialog {
public:
    explicit ConfirmDragDialog(CWnd* parent = nullptr);

    void SetTexts(const CString& objectName, const CString& destinationName, BOOL move, BOOL several, BOOL offerDontAsk);
    // The question as the box shows it, once it has opened.
    const CString& Question() const { return m_question; }

protected:
    BOOL OnInitDialog() override;
    void OnYes();
    void OnNo();
    void OnDontAsk();
    DECLARE_MESSAGE_MAP()

private:
    CString m_objectName;
    CString m_destinationName;
    BOOL m_move { FALSE };
    BOOL m_several { FALSE };
    BOOL m_offerDontAsk { FALSE };
    CString m_question;
};

} // namespace korrel
