#pragma once

// The rename box (template 149): the element's name to edit, OK only while the name is not empty.
// OK with a name that is no plain name of a folder says why and keeps the box open, so the caller
// gets only a name it can use.

#include "platform/ui/afx/AfxDialog.h"

#include "fslib/Forward.h"

namespace korrel {

inline constexpr UINT kRenameFileTemplate = 149;
inline constexpr int kNamePromptControl = 1037;
inline constexpr int kNameEditControl = 1036;
inline constexpr int kLongestName = 255;

class RenameFileDialog : public CDialog {
public:
    RenameFileDialog(CWnd* parent, const CFileElement& element);

    // The name typed, after IDOK.
    const CString& NewName() const { return m_newName; }
    const CString& Prompt() const { return m_prompt; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    void OnOK() override;
    void OnNameChange();
    DECLARE_MESSAGE_MAP()

private:
    CString m_newName;
    // The name itself, and as the box shows it: a name left as shown keeps its own bytes.
    CString m_oldName;
    CString m_shownName;
    CString m_prompt;
};

} // namespace korrel
