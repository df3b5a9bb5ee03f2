#pragma once

// Asks for a file type of the user's own and its description.

#include "platform/core/CString.h"
#include "platform/ui/afx/AfxDialog.h"

namespace korrel {

inline constexpr UINT kNewFileTypeTemplate = 158;
inline constexpr UINT kNewFileTypeType = 1037;
inline constexpr UINT kNewFileTypeDescription = 1055;

class NewFileTypeDialog : public CDialog {
public:
    explicit NewFileTypeDialog(CWnd* parent);

    CString m_type;
    CString m_description;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
};

} // namespace korrel
