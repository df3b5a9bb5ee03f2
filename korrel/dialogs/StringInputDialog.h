#pragma once

// The one-line text input (template 153) the explorer asks new names with: the caller's caption
// and prompt, OK only while the text is not empty. The callers refuse the characters : \ / * ? ;
// with their own messages; the box refuses at OK what those checks let through and no plain name
// may hold (" < > |, "." and ".."), saying why and staying open.

#include "platform/ui/afx/AfxDialog.h"

namespace korrel {

inline constexpr UINT kStringInputTemplate = 153;

class StringInputDialog : public CDialog {
public:
    explicit StringInputDialog(CWnd* parent = nullptr);

    // 1 with the text in `result` when the user pressed OK, else 0 (`result` unchanged).
    int Ask(const CString& caption, const CString& prompt, CString& result);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    void OnOK() override;
    void OnTextChange();
    DECLARE_MESSAGE_MAP()

private:
    CString m_text;
    CString m_prompt;
    CString m_caption;
};

} // namespace korrel
